// CMOXClientCacheManager: what one connection caches for its windows. So far
// it holds the connection's syntax highlighter factory, made with the client
// document when the manager is made and destroyed with it.
#pragma once

#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"

class CMOXClientDoc;

class CMOXClientCacheManager {
public:
    explicit CMOXClientCacheManager(CMOXClientDoc* clientDoc) : m_syntaxHighlighterFactory(clientDoc) {}
    virtual ~CMOXClientCacheManager() = default;
    CMOXClientCacheManager(const CMOXClientCacheManager&) = delete;
    CMOXClientCacheManager& operator=(const CMOXClientCacheManager&) = delete;

    CMOXSyntaxHighlighterFactory& GetSyntaxHighlighterFactory() { return m_syntaxHighlighterFactory; }

private:
    CMOXSyntaxHighlighterFactory m_syntaxHighlighterFactory;
};
