// CMOXAvailableServersDlg: the servers that answer on the local network,
// with address, computer name, port and the name of the saved connection
// that points at them; one can be added as a saved connection or its saved
// connection edited. A scan (at opening, Refresh, F5 and every change of the
// IPv6 box) runs on a worker thread under the busy cursor; the rows arrive
// by queued signal, and the dialog stays responsive meanwhile.
#pragma once

#include "gui/admin/login/CLSDiscoveryScan.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXClientDoc;
class CMOXTreeWidget;
class CVRConnectionInfoList;
class QCheckBox;
class QLabel;
class QPushButton;

class CMOXAvailableServersDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXAvailableServersDlg(CMOXClientDoc* doc, QWidget* parent, CVRConnectionInfoList* list);
    // The size and the server list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Where scans send their request (tests answer from loopback).
    static void SetDiscoveryTarget(const CLSDiscoveryTarget& target);
    static void SetLookupBudget(int milliseconds);

    void PopulateServersToListview();
    // Address "" and port -1 without a selected row.
    void GetSelectedServer(CZQString& address, int& port) const;
    CLSDiscoveryScan& Scan() { return m_scan; }

    QLabel* textLabel1 = nullptr;
    CMOXTreeWidget* m_listviewServers = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QCheckBox* m_checkboxIncludeIPv6 = nullptr;
    QPushButton* m_buttonRefresh = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotRefresh();
    void slotEnableButton();
    void slotAddEditServer();

protected:
    bool HandleF5Refresh() override;

private:
    void slotScanFinished(const QVector<CLSFoundServerRow>& rows);

    CVRConnectionInfoList* m_list;
    CLSDiscoveryScan m_scan;
    QVector<CLSFoundServerRow> m_found;
};
