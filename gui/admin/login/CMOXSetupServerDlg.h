// CMOXSetupServerDlg: the saved server connections by name, in list order,
// to add, edit, delete and reorder. Every change goes to the working list
// (and so to the settings) at once; the one closing button is Close. Find
// opens the servers found on the local network.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class CVRConnectionInfoList;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class Ui_ServerSetup {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelDescription = nullptr;
    QListWidget* m_listwidgetServers = nullptr;
    QVBoxLayout* moveLayout = nullptr;
    QPushButton* m_buttonTop = nullptr;
    QPushButton* m_buttonUp = nullptr;
    QPushButton* m_buttonDown = nullptr;
    QPushButton* m_buttonBottom = nullptr;
    QHBoxLayout* editLayout = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonFind = nullptr;
    QPushButton* m_buttonClose = nullptr;
};

namespace Ui {
class ServerSetup : public Ui_ServerSetup {};
}  // namespace Ui

class CMOXSetupServerDlg : public CMOXDialog, public Ui::ServerSetup {
    Q_OBJECT

public:
    CMOXSetupServerDlg(CMOXClientDoc* doc, QWidget* parent, CVRConnectionInfoList* list);
    ~CMOXSetupServerDlg() override;

    void InitializeCtrls();
    void PopulateServersToList(int row);

public slots:
    void slotUpdateButtonEnables();
    void slotAddServer();
    void slotEditServer();
    void slotDeleteServer();
    void slotMoveTopServer();
    void slotMoveUpServer();
    void slotMoveDownServer();
    void slotMoveBottomServer();
    void slotFindServers();

private:
    CVRConnectionInfoList* WorkingList() const;
    void MoveRow(int from, int to);
    // A change the settings file did not take: the list is read again from
    // the file, row made current, and the message boxed.
    void NotSaved(const char* message, int row);

    CVRConnectionInfoList* m_list;
};
