// A client document prepared for a test: server options put into its cache
// as if the server had sent them (the cache owns them; a reply whose
// timestamps differ drops them again), and its connection pointed at a
// running devserver as ann or another user (it connects on its first
// request), or logged in.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "protocol/CMOXRequestProperty.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace tmoxqtest {

// The identifier of the one plug-in the devserver lists (provider "Jira").
constexpr const char* kDevPluginUUID = "9d1e0c55-jira";

// The client settings file of the test's HOME and its folder.
inline std::string ClientSettingsFolder() { return std::string(TempHomePath()) + "/.corvane"; }
inline std::string ClientSettingsPath() { return ClientSettingsFolder() + "/vrmoxclient.conf"; }

// A fresh client settings file holding exactly these lines (none: no file).
inline bool WriteClientSettings(const std::string& text) {
    tmoxtest::RemoveTree(ClientSettingsPath());
    ::mkdir(ClientSettingsFolder().c_str(), 0700);
    if (text.empty()) return true;
    std::ofstream(ClientSettingsPath(), std::ios::binary) << text;
    return ::chmod(ClientSettingsPath().c_str(), 0600) == 0;
}

// A cache timestamp of the given seconds.
inline CVRDateTime CacheStamp(double seconds) {
    CVRDateTime stamp;
    stamp.SetBaseDateTimeFromDouble(seconds);
    return stamp;
}

inline CMOXOptions* CacheServerOptions(CMOXClientDoc& doc) {
    auto* options = new CMOXOptions();
    doc.ClientCache()->GetClientCache().SetServerOptions(options, 1, CVRDateTime());
    return options;
}

// Mainline Main's own options, as edit leaves them, put into the cache.
inline void CacheMainMainlineOptions(CMOXClientDoc& doc, const std::function<void(CMOXMainlineOptions&)>& edit) {
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    edit(*main);
    list->AddOptionsToList(main);
    doc.ClientCache()->GetClientCache().SetMainlineOptions(list, CVRDateTime());
}

// As the user (password "pw"). The background connections are told, as the
// main window tells them after every connect: a pane's background query
// then reaches the same server, as in the client.
inline uint8_t PointAtDevServer(CMOXClientDoc& doc, const tmoxtest::DevServer& server, const char* user = "ann") {
    doc.Comms()->SetReplyWaitSeconds(10);
    const uint8_t status = doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), user, "pw",
                                                                "tests", false, false, false);
    if (CMOXAsyncCommsManager* async = doc.AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
    return status;
}

// A document that can lose its connection object: once dropped, Comms()
// gives none, as a document whose connection object is gone does. The cache
// manager's connection stays, for the test to look at (KeptComms) and to
// take back (DropComms(false)).
class DroppingCommsDoc : public CMOXClientDoc {
public:
    CMOXComms* Comms() override { return m_dropped ? nullptr : CMOXClientDoc::Comms(); }
    void DropComms(bool dropped = true) { m_dropped = dropped; }
    CMOXComms& KeptComms() { return ClientCache()->GetComms(); }

private:
    bool m_dropped = false;
};

// Pointed at the devserver and logged in as the user, the connection given back.
inline bool LogInToDevServer(CMOXClientDoc& doc, const tmoxtest::DevServer& server, const char* user = "ann") {
    if (PointAtDevServer(doc, server, user) != 0) return false;
    if (doc.ClientCache()->InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString()) != 0) return false;
    doc.Comms()->ServerDisconnect(false);
    return true;
}

// A repository of Main given its own code review options (0 leaves one as
// it is); true when the server took them.
inline bool SetCodeReviewOptions(CMOXClientDoc& doc, const char* repository, int32_t onCheckin, int32_t onAdd) {
    CMOXRequestProperty set;
    set.m_location = repository;
    set.m_branch = "Main";
    set.m_itemName = "/";
    set.m_setCodeReview = 1;
    set.m_codeReviewUsesParent = 0;
    set.m_onCheckinGiven = onCheckin != 0;
    set.m_onAddGiven = onAdd != 0;
    set.m_codeReview.m_onCheckin = onCheckin ? onCheckin : 1;
    set.m_codeReview.m_onAddFiles = onAdd ? onAdd : 1;
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = doc.Comms()->GetOrSetProperties(set, raw);
    delete raw;
    return status == 0;
}

// Another client's write that moves the custom field stamp on the server:
// the first two definitions swap their order.
inline bool SwapCustomFieldOrder(CMOXComms& comms) {
    CMOXCustomFieldList* raw = nullptr;
    CVRDateTime when;
    if (comms.GetCustomFieldDefinitions(raw, when) != 0) return false;
    std::unique_ptr<CMOXCustomFieldList> fields(raw);
    if (fields->GetCount() < 2) return false;
    CMOXCustomField* first = fields->FetchCustomFieldAtNonConst(1);
    CMOXCustomField* second = fields->FetchCustomFieldAtNonConst(2);
    const uint32_t order = first->GetOrderNumber();
    first->SetOrderNumber(second->GetOrderNumber());
    second->SetOrderNumber(order);
    return comms.SetCustomFieldDefinitionsOrder(fields.get()) == 0;
}

}  // namespace tmoxqtest
