// The code review list and history controllers of one connection, which
// the code review lists and windows share. The connection's cache manager
// owns one of each and empties them at logout; their models come with the
// code review lists.
#pragma once

#include <cstdint>

class CMOXClientCacheManager;
class CZQString;
class QWidget;

class CMOXCodeReviewListController {
public:
    // The manager is not owned.
    explicit CMOXCodeReviewListController(CMOXClientCacheManager* cacheManager) : m_cacheManager(cacheManager) {}
    CMOXCodeReviewListController(const CMOXCodeReviewListController&) = delete;
    CMOXCodeReviewListController& operator=(const CMOXCodeReviewListController&) = delete;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    // Empties the cached code review list (none is held before a list view
    // registers).
    void ClearModel() {}
    // Reads one review of the mainline again into the cached list after an
    // operation changed it (view: the one asking, or null); without a list
    // there is nothing to refresh.
    void RefreshDataForCodeReview(const CZQString& mainline, uint32_t reviewId, QWidget* view) {
        (void)mainline, (void)reviewId, (void)view;
    }

private:
    CMOXClientCacheManager* m_cacheManager;
};

class CMOXCodeReviewHistoryController {
public:
    // The manager is not owned.
    explicit CMOXCodeReviewHistoryController(CMOXClientCacheManager* cacheManager) : m_cacheManager(cacheManager) {}
    CMOXCodeReviewHistoryController(const CMOXCodeReviewHistoryController&) = delete;
    CMOXCodeReviewHistoryController& operator=(const CMOXCodeReviewHistoryController&) = delete;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    // Empties the cached code review histories.
    void ClearModel() {}

private:
    CMOXClientCacheManager* m_cacheManager;
};
