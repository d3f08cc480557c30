// CMOXMainlineDestinationDlg: the server database connection a mainline is
// moved into, and the move itself. For an upgrade (a mainline kept outside
// a server database) the connection is tested, the mainline's conflicting
// custom fields, states and workflows are resolved, the upgrade is sent and
// then followed in the conversion progress dialog; for a conversion the
// server checks the destination first and the progress dialog starts the
// conversion. Accepted means the mainline changed (or may have).
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CMOXMainlineDestinationDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXMainlineDestinationDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, bool upgrade,
                               bool olderFormat, bool offerIgnoreErrors);
    ~CMOXMainlineDestinationDlg() override;

    CZQString GetF1HelpAlias() override;
    // The size and the connection list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The connection of the first selected row (the dialog's), or null.
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;
    // The first selected row's "Connection" text, or empty.
    void GetRDBMSConnectionName(CZQString& name) const;
    // Its record id, or 0xFFFFFFFF without a selection.
    uint32_t GetRDBMSConnectionRecordID() const;

    QLabel* m_labelSelectDestination = nullptr;
    QLabel* m_valueMainlineName = nullptr;
    QGroupBox* m_groupDestination = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QCheckBox* m_checkBoxIgnoreErrors = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotIgnoreErrors();

private:
    void BuildForm();
    void InitializeCtrls();
    void RebuildRDBMSConnectionList();
    // The steps after a working test; each ends the dialog or leaves it open.
    void Upgrade(CZQDbRDBMSConnection& connection);
    void Convert(CZQDbRDBMSConnection& connection);
    // The conversion progress dialog; 1 closes this dialog as accepted.
    void RunProgress(CZQDbRDBMSConnection& connection);

    CZQString m_mainline;
    bool m_upgrade = false;
    bool m_olderFormat = false;
    bool m_offerIgnoreErrors = false;
    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
};
