#include "gui/framework/document/CMOXClientCacheManager.h"

#include <QMetaObject>
#include <memory>

#include "foundation/files/CZQRegistry.h"
#include "records/CMOXBranch.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXUserOptions.h"

CMOXClientCacheManager::CMOXClientCacheManager(CMOXClientDoc* clientDoc)
    : CMOXClientCacheManager(clientDoc, CMOXAsyncCommsManager::Settings()) {}

CMOXClientCacheManager::CMOXClientCacheManager(CMOXClientDoc* clientDoc,
                                               const CMOXAsyncCommsManager::Settings& asyncSettings)
    : m_comms(this),
      m_syntaxHighlighterFactory(clientDoc),
      m_shelvesController(this),
      m_asyncComms(&m_comms, *this, asyncSettings),
      m_modelManager(clientDoc, this),
      m_codeReviewListController(this),
      m_codeReviewHistoryController(this) {}

// The asynchronous service stops its thread and waits for its queries as it
// ends, before the connection it copies from goes.
CMOXClientCacheManager::~CMOXClientCacheManager() { m_asyncComms.RequestStop(); }

void CMOXClientCacheManager::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

eDefaultUserOptionsWanted CMOXClientCacheManager::DefaultsWanted(const CMOXUserOptions& options) {
    return options.GetReceivedDefaultUserOptions() ? 2 : 1;
}

uint8_t CMOXClientCacheManager::InitialServerConnect(bool force, CMOXUserOptions& options, uint16_t clientKind,
                                                     const CZQString& logonText) {
    m_cache.SetDefaultUserOptionsApplied(false);
    m_cache.FreeSecurityObjectOnly();
    CMOXBranchListList* branchLists = nullptr;
    CVRDateTimeList* mainlineTimestamps = nullptr;
    CMOXNewSecurity* security = nullptr;
    CMOXDefaultUserOptions* defaults = nullptr;
    const uint8_t status = m_comms.InitialServerConnect(force, clientKind, logonText, branchLists,
                                                        mainlineTimestamps, security, defaults,
                                                        DefaultsWanted(options));
    std::unique_ptr<CMOXNewSecurity> untaken(security);
    std::unique_ptr<CMOXDefaultUserOptions> ownedDefaults(defaults);
    if (status != CMOXCommsStatus::kOK) {
        delete branchLists;
        delete mainlineTimestamps;
        return status;
    }
    if (CMOXBranchTreeModel* model = m_modelManager.GetBranchTreeModel())
        model->CacheInitializationTempObjects(branchLists, mainlineTimestamps);
    else {
        delete branchLists;
        delete mainlineTimestamps;
    }
    m_modelManager.InitializeStructure();
    ApplyDefaultUserOptionsWanted(options, ownedDefaults.get(), DefaultsWanted(options));
    return status;
}

uint8_t CMOXClientCacheManager::ServerConnect(bool force, CMOXUserOptions& options, bool& applied) {
    applied = false;
    if (m_cache.GetDefaultUserOptionsApplied()) return m_comms.ServerConnect(force);
    const eDefaultUserOptionsWanted wanted = DefaultsWanted(options);
    CMOXDefaultUserOptions* defaults = nullptr;
    const uint8_t status = m_comms.ServerConnect(force, defaults, wanted);
    std::unique_ptr<CMOXDefaultUserOptions> ownedDefaults(defaults);
    if (status == CMOXCommsStatus::kOK) applied = ApplyDefaultUserOptionsWanted(options, defaults, wanted);
    return status;
}

bool CMOXClientCacheManager::ApplyDefaultUserOptionsWanted(CMOXUserOptions& options,
                                                           const CMOXDefaultUserOptions* defaults,
                                                           eDefaultUserOptionsWanted wanted) {
    m_cache.SetDefaultUserOptionsApplied(true);
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    if (options.GetRequiredOptions().ExistAnyRequiredOptions()) options.DeleteRequiredsAndReadFromRegistry(settings);
    if (!defaults || wanted == 0) return false;
    if (wanted == 1) {
        options.ApplyDefaultUserOptions(defaults, kUserOptionDefault);
        options.ApplyDefaultUserOptions(defaults, kUserOptionRequired);
        options.SetReceivedDefaultUserOptions(true);
        options.WriteToRegistry(settings, true);
    } else if (wanted == 2) {
        options.ApplyDefaultUserOptions(defaults, kUserOptionRequired);
    }
    return true;
}

void CMOXClientCacheManager::LogoutAndClearCache() {
    m_comms.ClearLoggedOn();
    m_shelvesController.ClearModel();
    m_codeReviewListController.ClearModel();
    m_codeReviewHistoryController.ClearModel();
    m_brindelBrowserConfiguration.Reset();
    m_modelManager.EmptyModel();
    m_cache.ClearCache();
}

void CMOXClientCacheManager::ResetCacheForActivatedMainline() {
    m_cache.FreeMainlineOptions();
    m_cache.FreeSecurity();
}

void CMOXClientCacheManager::SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) {
    const bool changed = CMOXClientCache::StampsDiffer(when, m_cache.GetStamp(CMOXClientCache::kSecuritySlot));
    m_cache.SetSecurity(security, when);
    if (changed) emit signalSecurityChanged();
}
