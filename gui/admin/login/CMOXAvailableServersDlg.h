// CMOXAvailableServersDlg: the servers that answer on the local network,
// with address, computer name, port and the name of the saved connection
// that points at them; one can be added as a saved connection or its saved
// connection edited. A scan (at opening, Refresh, F5 and every change of the
// IPv6 box) runs on the interface thread, bounded by the discovery's timings
// and the host-name look-up budget, under the wait cursor; the first one
// runs while the dialog is built, so that it opens with its results.
#pragma once

#include <memory>

#include "gui/admin/login/CLSBroadcastHandler.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CFoundServerList;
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
    ~CMOXAvailableServersDlg() override;
    // The size and the server list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Where scans send their request (tests answer from loopback), and the
    // time within which host-name look-ups may start (5 seconds).
    static void SetDiscoveryTarget(const CLSDiscoveryTarget& target);
    static void SetLookupBudget(int milliseconds);

    void PopulateServersToListview();
    // Address "" and port -1 without a selected row.
    void GetSelectedServer(CZQString& address, int& port) const;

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
    CVRConnectionInfoList* m_list;
    // Null until the first scan; emptied by every later one.
    std::unique_ptr<CFoundServerList> m_found;
};
