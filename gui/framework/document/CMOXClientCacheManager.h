// CMOXClientCacheManager: the owner of one document's connection and of its
// cached server data. It makes the communications object (whose cache
// target it is), the asynchronous query service (started at once, stopped
// when the manager ends), the shared branch, repository and file models,
// the shelves and code review controllers, the issue-tracker browser state
// and the syntax highlighter factory. It runs the first connect and the
// reconnects, applies the server's default user options at most once per
// connection, and empties everything at logout.
//
// Everything here belongs to the Qt main thread; the asynchronous service's
// completions are posted to it through this object.
#pragma once

#include <QObject>
#include <cstdint>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/issues/CMOXBrindelBrowserConfiguration.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/review/CMOXCodeReviewControllers.h"

class CMOXClientDoc;
class CMOXCustomFieldList;
class CMOXDefaultUserOptions;
class CMOXNamedFilterList;
class CMOXUserOptions;

class CMOXClientCacheManager : public QObject, public CMOXCommsCache, private CMOXMainThreadDispatcher {
    Q_OBJECT

public:
    // The asynchronous service's timers (tests shorten them).
    CMOXClientCacheManager(CMOXClientDoc* clientDoc, const CMOXAsyncCommsManager::Settings& asyncSettings);
    explicit CMOXClientCacheManager(CMOXClientDoc* clientDoc);
    // Stops the asynchronous service's thread, then frees everything.
    ~CMOXClientCacheManager() override;
    CMOXClientCacheManager(const CMOXClientCacheManager&) = delete;
    CMOXClientCacheManager& operator=(const CMOXClientCacheManager&) = delete;

    CMOXComms& GetComms() { return m_comms; }
    CMOXAsyncCommsManager& GetAsyncCommsManager() { return m_asyncComms; }
    CMOXBranchRepoFileModelManager& GetModelManager() { return m_modelManager; }
    CMOXSyntaxHighlighterFactory& GetSyntaxHighlighterFactory() { return m_syntaxHighlighterFactory; }
    CMOXShelvesController& GetShelvesController() { return m_shelvesController; }
    CMOXCodeReviewListController& GetCodeReviewListController() { return m_codeReviewListController; }
    CMOXCodeReviewHistoryController& GetCodeReviewHistoryController() { return m_codeReviewHistoryController; }
    CMOXBrindelBrowserConfiguration& GetBrindelBrowserConfiguration() { return m_brindelBrowserConfiguration; }
    CMOXClientCache& GetClientCache() { return m_cache; }
    // The communications object's logged-in flag.
    bool IsLoggedIn() const { return m_comms.IsLoggedOn(); }

    // ---- connection and logout ----
    // The first connect and logon of a session (client kind 0: the desktop
    // client's): seeds the branch model, the security and the user options
    // (the server's defaults, or only its required values when defaults were
    // applied to the options before). One use of the connection on success.
    uint8_t InitialServerConnect(bool force, CMOXUserOptions& options, uint16_t clientKind,
                                 const CZQString& logonText);
    // Makes sure the connection is up (force: a fresh connect and logon);
    // the server's defaults are asked for and applied only until they were
    // applied on this connection (applied tells). One use on success.
    uint8_t ServerConnect(bool force, CMOXUserOptions& options, bool& applied);
    // Wanted 1 applies the server's defaults, then its required values, and
    // stores the options; 2 only the required values. Options a server
    // required before are first read again from the settings file. True
    // when defaults were applied.
    bool ApplyDefaultUserOptionsWanted(CMOXUserOptions& options, const CMOXDefaultUserOptions* defaults,
                                       eDefaultUserOptionsWanted wanted);
    // Clears the logged-in flag and empties the controllers, the branch
    // model and the cache.
    void LogoutAndClearCache();
    // The mainline options and the security are read again on their next use.
    void ResetCacheForActivatedMainline() override;

    // ---- the communications object's way in ----
    void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) override {
        m_cache.UpdateCacheTimestamp(serverTimestamps);
    }
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime& when) override {
        m_cache.SetMainlineCache(names, timestamps, when);
    }
    // Takes the security; signalSecurityChanged when the stamp differs.
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) override;

signals:
    void signalUpdateFilterCombo(const CMOXNamedFilterList* visibleFilters);
    void signalCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);
    void signalSecurityChanged();

private:
    // The asynchronous service's completions run on this object's thread.
    void Post(std::function<void()> call) override;
    // 2 when the options say defaults were applied to them before, else 1.
    static eDefaultUserOptionsWanted DefaultsWanted(const CMOXUserOptions& options);

    CMOXClientCache m_cache;
    CMOXComms m_comms;
    CMOXSyntaxHighlighterFactory m_syntaxHighlighterFactory;
    CMOXShelvesController m_shelvesController;
    CMOXAsyncCommsManager m_asyncComms;
    CMOXBranchRepoFileModelManager m_modelManager;
    CMOXCodeReviewListController m_codeReviewListController;
    CMOXCodeReviewHistoryController m_codeReviewHistoryController;
    CMOXBrindelBrowserConfiguration m_brindelBrowserConfiguration;
};
