// CMOXClientCacheManager: what one connection caches for its windows: the
// client cache of server data and the connection's syntax highlighter
// factory, made with the client document when the manager is made and
// destroyed with it. It is the cache target of the document's own
// communications object, which hands it every reply's server timestamps
// and the mainlines and security it fetched.
#pragma once

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"

class CMOXClientDoc;

class CMOXClientCacheManager : public CMOXCommsCache {
public:
    explicit CMOXClientCacheManager(CMOXClientDoc* clientDoc) : m_syntaxHighlighterFactory(clientDoc) {}
    ~CMOXClientCacheManager() override = default;
    CMOXClientCacheManager(const CMOXClientCacheManager&) = delete;
    CMOXClientCacheManager& operator=(const CMOXClientCacheManager&) = delete;

    CMOXSyntaxHighlighterFactory& GetSyntaxHighlighterFactory() { return m_syntaxHighlighterFactory; }
    CMOXClientCache& GetClientCache() { return m_cache; }

    void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) override {
        m_cache.UpdateCacheTimestamp(serverTimestamps);
    }
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime& when) override {
        m_cache.SetMainlineCache(names, timestamps, when);
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) override {
        m_cache.SetSecurity(security, when);
    }

private:
    CMOXClientCache m_cache;
    CMOXSyntaxHighlighterFactory m_syntaxHighlighterFactory;
};
