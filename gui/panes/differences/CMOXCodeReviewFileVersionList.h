// The versions of the file a review file pane shows, for the version boxes
// of its text differences pane: the versions under review and the one
// before the first of them (a review file), or every version of a plain
// branch file. Each version carries its history event as a tool-tip, a
// comment icon by the comment state of its comments, italics when the
// current user completed it and grey text when it is not under review.
//
// One model per pane, held by its controller; every registered view or
// combo box sees it through a proxy of its own. Setting a file marks the
// data stale: the next refresh of a registered view rebuilds it once (one
// history request); later refreshes only re-apply the comment states.
#pragma once

#include <QString>
#include <map>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXClientDoc;
class CMOXEvent;
class CMOXEventList;
class CMOXFileListObj;
class QComboBox;

// The comment state of a version.
enum enumVersionCommentState : int {
    kVersionNoComments = 0,
    kVersionHasUnaddressed = 1,
    kVersionAllAddressed = 2,
};

class CMOXCodeReviewFileVersionListModel;

class CMOXCodeReviewFileVersionListModelItem : public CVRQAbstractModelItem {
public:
    explicit CMOXCodeReviewFileVersionListModelItem(CVRQAbstractModelItem* parent) : CVRQAbstractModelItem(parent) {}

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    // Newest first in an ascending sort.
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    void SetVersionData(unsigned version, bool completed, bool underReview);
    // Without an event the tool-tip stays empty.
    void SetEventTooltip(const CMOXEvent* event, CMOXClientDoc* doc);
    // The event comment's line of a tool-tip, after "\n-" (exposed for tests).
    static QString CommentLine(const QString& comment);

    unsigned m_version = 0;
    bool m_completed = false;
    bool m_underReview = false;
    int m_commentState = kVersionNoComments;
    QString m_toolTip;
};

class CMOXCodeReviewFileVersionListModel : public CVRQAbstractModel {
public:
    CMOXCodeReviewFileVersionListModel() { InitializeModel(); }

    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Removes every item; the largest completed version stays.
    void EmptyModel();
    void AddFileVersionToModel(unsigned version, bool completed, bool underReview, const CMOXEvent* event,
                               CMOXClientDoc* doc);
    void UpdateIcons(const std::map<unsigned, int>& states);
    bool HasVersionBeenReviewed(unsigned version) const;
    bool IsVersionUnderReview(unsigned version) const;
    unsigned GetMaxVersion() const { return m_maxVersion; }
    unsigned GetMaxCompletedVersion() const { return m_maxCompletedVersion; }

private:
    const CMOXCodeReviewFileVersionListModelItem* ItemForVersion(unsigned version) const;

    unsigned m_maxVersion = 0;
    unsigned m_maxCompletedVersion = 0;
};

class CMOXCodeReviewFileVersionListSortFilterProxyModel : public CVRQAbstractSortFilterProxyModel {
public:
    CMOXCodeReviewFileVersionListSortFilterProxyModel(QObject* parent, QAbstractItemModel* source)
        : CVRQAbstractSortFilterProxyModel(parent, source) {}
    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }

    // Only the versions with an unaddressed comment and the newest one.
    bool m_viewUnaddressedComments = false;
};

class CMOXCodeReviewFileVersionListController : public CVRQAbstractController {
public:
    enum Mode { kModeNone = 0, kModeCodeReviewFile = 1, kModeBranchFile = 2 };
    static constexpr unsigned kNone = 0xFFFFFFFFu;

    explicit CMOXCodeReviewFileVersionListController(CMOXClientDoc* doc) : m_doc(doc) {}

    // Only a first, non-null document is taken.
    void SetClientDoc(CMOXClientDoc* doc);
    void RegisterView(QAbstractItemView* view) override;
    // The box gets a list view of its own with its own proxy.
    void RegisterComboBox(QComboBox* box);
    void SetCodeReviewFile(const CZQString& mainline, unsigned reviewID, unsigned reviewFileID);
    void SetBranchFile(unsigned branchID, const CMOXFileListObj& file);
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;
    // One comment on the version; an unaddressed one wins.
    void CacheCommentData(unsigned version, bool addressed);
    // Forgets the comment states (the list stays).
    void ClearCommentData() { m_commentStates.clear(); }
    // The comment states onto the listed versions, without rebuilding them.
    void ApplyCommentData() { m_model.UpdateIcons(m_commentStates); }
    // The file's history (owned by the caller), or null.
    CMOXEventList* GetHistoryForCurrentFile();

    unsigned GetMaxVersion() const { return m_model.GetMaxVersion(); }
    unsigned GetMaxCompletedVersion() const { return m_model.GetMaxCompletedVersion(); }
    bool IsVersionUnderReview(unsigned version) const { return m_model.IsVersionUnderReview(version); }
    bool HasVersionBeenReviewed(unsigned version) const { return m_model.HasVersionBeenReviewed(version); }
    CMOXCodeReviewFileVersionListModel& GetModel() { return m_model; }
    int GetMode() const { return m_mode; }

private:
    void UpdateDataForCodeReviewFile();
    void UpdateDataForBranchFile();
    CZQString BranchNameOf(unsigned branchID) const;
    // Version number to the position of its new-version event.
    static std::map<unsigned, const CMOXEvent*> EventsByVersion(const CMOXEventList* history);

    int m_mode = kModeNone;
    CMOXClientDoc* m_doc;
    CMOXCodeReviewFileVersionListModel m_model;
    CZQString m_mainline;
    unsigned m_reviewID = kNone;
    unsigned m_reviewFileID = kNone;
    CZQString m_branch;
    unsigned m_fileID = kNone;
    unsigned m_fileVersion = 0;
    bool m_needsRefresh = true;
    std::map<unsigned, int> m_commentStates;
};
