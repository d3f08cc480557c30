// CMOXEditServerDlg: adds one saved server connection or edits one (name,
// address, port and the server's trusted public key, shown as its
// fingerprint). The key can be removed, or address, port and key imported
// from a server settings file. OK checks the fields and writes the
// connection into the working list, which stores it in the user settings at
// once; a failed write is reported and keeps the dialog open, and a key that
// does not load is never stored.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"

class CMOXClientDoc;
class CVRConnectionInfoList;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;

class Ui_ServerEdit {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelName = nullptr;
    QLineEdit* m_lineeditName = nullptr;
    QLabel* m_labelAddress = nullptr;
    QLineEdit* m_lineeditAddress = nullptr;
    QLabel* m_labelPort = nullptr;
    QLineEdit* m_lineeditPort = nullptr;
    QLabel* m_labelRSAKey = nullptr;
    QLineEdit* m_lineeditRSAKey = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonImport = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class ServerEdit : public Ui_ServerEdit {};
}  // namespace Ui

class CMOXEditServerDlg : public CMOXDialog, public Ui::ServerEdit {
    Q_OBJECT

public:
    // The row's cells: 0 address, 1 computer name, 2 port, 3 saved name.
    enum RowColumn { kColumnAddress = 0, kColumnComputerName = 1, kColumnPort = 2, kColumnSavedName = 3 };

    // position: the 1-based position of the edited connection in the working
    // list, 0 to add one; row: the available-servers row of the server (may
    // be null); list: the working list, the document's when null.
    CMOXEditServerDlg(CMOXClientDoc* doc, QWidget* parent, unsigned long position, QTreeWidgetItem* row,
                      CVRConnectionInfoList* list);

    virtual void InitializeCtrls();
    virtual bool IsConnectionNameDuplicate(const CZQString& name);

    void UpdateKeyFingerprint();
    const CZQString& GetTrustedKey() const { return m_trustedKey; }

    // Asks for a server settings file and reads it (ReadSettingsFile).
    static bool GetSettingsFromXML(QWidget* parent, QString& address, QString& port, QString& publicKey);
    // Reads the first "address", "port" and "publicKey" children of a
    // "tmoxserver" root, each as its character data. Messages are parented
    // to parent.
    static bool ReadSettingsFile(QWidget* parent, const QString& path, QString& address, QString& port,
                                 QString& publicKey);

public slots:
    void accept() override;
    void slotImport();
    void slotRemovePK();

private:
    CVRConnectionInfoList* WorkingList() const;
    void Refuse(const char* message, QWidget* field);

    unsigned long m_position;
    QTreeWidgetItem* m_row;
    CVRLineEditValidator m_nameValidator;
    CVRLineEditValidator m_addressValidator;
    CVRLineEditNumericRangeValidator m_portValidator;
    CVRConnectionInfoList* m_list;
    CZQString m_trustedKey;
};
