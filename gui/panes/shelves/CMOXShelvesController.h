// CMOXShelvesController: the shelves of one connection, which every shelves
// view of it shares. The connection's cache manager owns it and empties it
// at logout; the shelves views and their model come with the shelves pane.
#pragma once

class CMOXClientCacheManager;

class CMOXShelvesController {
public:
    // The manager is not owned.
    explicit CMOXShelvesController(CMOXClientCacheManager* cacheManager) : m_cacheManager(cacheManager) {}
    CMOXShelvesController(const CMOXShelvesController&) = delete;
    CMOXShelvesController& operator=(const CMOXShelvesController&) = delete;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    // Empties the connection's shelves model (none is held before the pane
    // registers a view).
    void ClearModel() {}

private:
    CMOXClientCacheManager* m_cacheManager;
};
