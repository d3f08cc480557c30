// The code review list and history controllers of one connection, which
// the code review lists and windows share. The connection's cache manager
// owns one of each and empties them at logout.
//
// CMOXCodeReviewListController holds the code review list model and attaches
// a proxy of the right kind to each view that registers (review lists, file
// lists, comment lists). When the refresh machinery of its base asks, it
// fetches what a view's proxy needs (a mainline's list through the proxy's
// filter, one review with its files, or a branch file's comments) and merges
// it into the model; after an operation elsewhere changed a review,
// RefreshDataForCodeReview fetches that review again, keeping the rows of
// what did not change (selection and expansion survive). It also marks
// review comments addressed on the server. Server calls are synchronous;
// the affected views stop painting while one runs. Main thread only.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <cstdint>

#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/review/CMOXCodeReviewHistoryModel.h"
#include "gui/review/CMOXCodeReviewListModel.h"

class CMOXBranch;
class CMOXClientCacheManager;
class CZQString;
class QWidget;

class CMOXCodeReviewListController : public CVRQAbstractController, public CMOXCachePart {
public:
    // The manager is not owned.
    explicit CMOXCodeReviewListController(CMOXClientCacheManager* cacheManager);
    ~CMOXCodeReviewListController() override;
    CMOXCodeReviewListController(const CMOXCodeReviewListController&) = delete;
    CMOXCodeReviewListController& operator=(const CMOXCodeReviewListController&) = delete;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    CMOXCodeReviewListModel& GetModel() { return m_model; }
    const CMOXCodeReviewListModel& GetModel() const { return m_model; }

    // ---- views ----
    // A review list: only a CMOXTreeView, which gets a review list proxy
    // with the current user's id; any other view is ignored.
    void RegisterView(QAbstractItemView* view) override;
    // A review's file list: the same with a file list proxy.
    void RegisterViewForCodeReviewFiles(QAbstractItemView* view);
    // A comment list (null ignored): a comment proxy.
    void RegisterViewForCodeReviewComments(QAbstractItemView* view);
    // Also removes the custom root of the view's proxy.
    void UnregisterView(QAbstractItemView* view) override;
    // Removes the custom root of the view's proxy; the view stays registered.
    void ClearModelDataForCustomView(QAbstractItemView* view);
    // The next refresh of a view showing the mainline fetches its list again.
    void ForceUpdateForMainline(const CZQString& mainline);
    // Fetches what the view's proxy needs; the root it worked on, or invalid.
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    // ---- refresh after a change ----
    // Fetches the review with its files again (view: the one asking, or
    // null; a review list with a "Find results" filter gets it into its own
    // list). True when the review is in the model afterwards.
    bool RefreshDataForCodeReview(const CZQString& mainline, uint32_t reviewID, QWidget* view);
    bool RefreshDataForCodeReview(const CMOXBranch& mainline, uint32_t reviewID, QWidget* view);
    // Removes the mainline and forgets the stored root of the views showing it.
    void ClearCodeReviewListForMainline(const CZQString& mainline);
    // Empties the model (at logout); the views stay registered.
    void ClearModel();
    void ClearForLogout() override { ClearModel(); }

    // ---- comments ----
    // The review file id is the record id of the file that holds the
    // comments. Failures are shown over parent's window when one is given.
    void MarkReviewCommentAddressed(const CZQString& mainline, uint32_t reviewFileID, const QModelIndex& comment,
                                    QWidget* parent);
    // Each index in order; the first failure shown ends the loop.
    void MarkAllCommentsAddressed(const CZQString& mainline, uint32_t reviewFileID, const QModelIndexList& comments,
                                  QWidget* parent);
    // A comment row whose comment is not addressed.
    bool IsUnaddressedComment(const QModelIndex& index) const;

private:
    // A tree view with a new proxy of the kind, which gets the user's id.
    template <class Proxy>
    void RegisterTreeView(QAbstractItemView* view);
    void RegisterItemView(QAbstractItemView* view);
    // One review with its files into the model (or into the view's own
    // list); the review's index, invalid on failure.
    QModelIndex UpdateDataForCodeReview_Private(const CZQString& mainline, uint32_t reviewID, QAbstractItemView* view);
    QModelIndex UpdateDataForCodeReview_Private(const CMOXBranch& mainline, uint32_t reviewID,
                                                QAbstractItemView* view);
    QModelIndex UpdateCommentsForView(QAbstractItemView* view);
    QModelIndex UpdateReviewListForView(QAbstractItemView* view);
    // Fetches again the reviews under the mainline that show files or await
    // review, so that file-level filter rules see their files.
    void RefreshReviewsWithFiles(const CMOXBranch& mainline, const QModelIndex& mainlineIndex);
    bool RefreshDataForCodeReviewWith(const CZQString& mainline, uint32_t reviewID, QAbstractItemView* view,
                                      const CMOXBranch* branch);
    // Step 2 to 5 of marking one comment; false when a failure was shown.
    bool MarkOneCommentAddressed(const CZQString& mainline, uint32_t reviewFileID, const QModelIndex& comment,
                                 uint32_t userID, QWidget* parent);
    // A copy of the mainline from the branch tree model (the caller frees
    // it); null when unknown.
    CMOXBranch* LookUpMainline(const CZQString& mainline) const;
    uint32_t CurrentUserID() const;

    CMOXClientCacheManager* m_cacheManager;
    CMOXCodeReviewListModel m_model;
};

// CMOXCodeReviewHistoryController holds the code review history model. A
// registered tree view gets a history proxy; its owner names the review on
// the proxy and refreshes the view. The first refresh of a review fetches
// its history; later ones only re-root the view unless the review was
// queued by ForceUpdateForCodeReview, and a fetch only adds new events. A
// failed fetch is silent: the view keeps what it showed.
class CMOXCodeReviewHistoryController : public CVRQAbstractController, public CMOXCachePart {
public:
    // The manager is not owned.
    explicit CMOXCodeReviewHistoryController(CMOXClientCacheManager* cacheManager) : m_cacheManager(cacheManager) {}
    ~CMOXCodeReviewHistoryController() override;
    CMOXCodeReviewHistoryController(const CMOXCodeReviewHistoryController&) = delete;
    CMOXCodeReviewHistoryController& operator=(const CMOXCodeReviewHistoryController&) = delete;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    CMOXCodeReviewHistoryModel& GetModel() { return m_model; }

    // Only a CMOXTreeView, which gets a history proxy; others are ignored.
    void RegisterView(QAbstractItemView* view) override;
    // Fetches the history of the review the view's proxy names; the review's
    // container, or invalid when nothing was loaded.
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;
    // The next refresh of a view showing the review fetches again.
    void ForceUpdateForCodeReview(const CZQString& mainline, uint32_t reviewID);
    // Removes the review's rows; the views showing it lose their root.
    void ClearHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID);
    // Empties the cached code review histories (at logout).
    void ClearModel() { m_model.InitializeModel(); }
    void ClearForLogout() override { ClearModel(); }

private:
    CMOXClientCacheManager* m_cacheManager;
    CMOXCodeReviewHistoryModel m_model;
};
