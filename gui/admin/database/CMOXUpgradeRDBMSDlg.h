// CMOXUpgradeRDBMSDlg: every server database connection with the format of
// its tables and the mainlines it holds; the connections in the older
// format can be chosen and their tables upgraded (every mainline stored
// there with them) in the conversion progress dialog. Closing reports
// accepted once an upgrade has run.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QGroupBox;
class QLabel;
class QPushButton;

class CMOXUpgradeRDBMSDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXUpgradeRDBMSDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline);
    ~CMOXUpgradeRDBMSDlg() override;

    // The size and the list's columns and sort.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    CZQString GetF1HelpAlias() override;

    // The connection of the first selected row, or null.
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;
    uint32_t GetRDBMSConnectionRecordID() const;
    void GetRDBMSConnectionName(CZQString& name) const;
    bool HasUpgraded() const { return m_upgraded; }

    QGroupBox* m_groupLocation = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QLabel* m_labelNote = nullptr;
    QPushButton* m_buttonUpgrade = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    // Accepted once an upgrade has run, else rejected.
    void reject() override;
    void slotUpdateRDBMSEnables();
    void slotUpgrade();

private:
    void BuildForm();
    void InitializeCtrls();
    void RebuildRDBMSConnectionList();

    CZQString m_mainline;
    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
    bool m_upgraded = false;
};
