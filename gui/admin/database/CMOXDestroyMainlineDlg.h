// CMOXDestroyMainlineDlg: deletes for good a mainline removed from the
// server, chosen among those its RDBMS location still holds. The dialog
// stays open so that several can be destroyed one after the other.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CMOXDestroyMainlineDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXDestroyMainlineDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXDestroyMainlineDlg() override;

    CZQString GetF1HelpAlias() override;
    // The size and the connection list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void RebuildRDBMSConnectionList();
    // The connection of the first selected row, or null.
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;

    QGroupBox* m_groupLocation = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QLabel* m_labelSelectMainline = nullptr;
    QComboBox* m_comboMainlineName = nullptr;
    QPushButton* m_buttonDestroy = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotDestroySelectedMainline();
    void slotRDBMSConnectionSelectionChanged();

private:
    void BuildForm();
    void InitializeCtrls();

    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
};
