// CMOXCodeReviewListModel: the one tree of every code review the client
// fetched on a connection, which every review list, review window, file list,
// comment list, dialog and report reads through the list controller's
// proxies. Under the root: one item per mainline (reviews, their files, the
// files' comments) and one custom root per proxy that keeps a private list
// (a "Find results" list of reviews, or the comments of one branch file).
//
// The model never talks to the server: the controller fetches records and
// hands them to the update operations, which consume them (entries taken
// over by items leave the caller's list, the rest are deleted). Each item
// owns the record it shows and caches its display texts when the record
// changes (BuildCachedData), never in Data. Removals always go through the
// model with notifications, so indexes of surviving rows stay valid; rows
// added inside a shown subtree become visible when the controller
// re-filters its views (only a new mainline, a new custom root and the first
// files of a review that showed no expander are announced).
//
// Roles: 256 (Qt::UserRole) the review record, 257 the review file record,
// 258 the comment record, each as a void pointer; items below a review also
// answer their ancestors' roles. Main thread only.
#pragma once

#include <QHash>
#include <QModelIndex>
#include <QSize>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

class CMOXBranch;
class CMOXClientCacheManager;
class CMOXCodeReview;
class CMOXCodeReviewComment;
class CMOXCodeReviewCommentList;
class CMOXCodeReviewFile;
class CMOXCodeReviewFileList;
class CMOXCodeReviewFileListShared;
class CMOXCodeReviewList;
class CMOXNamedFilter;
class CMOXAdvancedListRule;
class CMOXRecordIDListRule;
class CMOXRule;
class CMOXUserRule;
class CVRQAbstractSortFilterProxyModel;
class CVRWildcardExp;
class QPixmap;
class QRect;
class QStyleOptionViewItem;

// Column titles of the review lists and of the review history.
#define CODEREVIEWCOL_REVIEWFILE "Code Review/File"
#define CODEREVIEWCOL_FILE "File"
#define CODEREVIEWCOL_VERSIONS "Versions"
#define CODEREVIEWCOL_AUTHORS "Authors"
#define CODEREVIEWCOL_REVIEWERS "Reviewers"
#define CODEREVIEWCOL_STATUS "Status"
#define CODEREVIEWCOL_DUEDATE "Due Date"
#define CODEREVIEWCOL_NOTES "Notes"
#define CODEREVIEWCOL_BRANCH "Branch"
#define CODEREVIEWCOL_DBRECORDID "ID"
#define CODEREVIEWCOL_NUMBERUNADDRESSED "# Unaddressed"
#define CODEREVIEWCOL_MARKASCOMPLETED "Completed"
#define CODEREVIEWCOL_FILENAME "Filename"
#define CODEREVIEWCOL_REPOSITORY "Repository"
#define CODEREVIEWHISTORYCOL_TIMESTAMP "Timestamp"
#define CODEREVIEWHISTORYCOL_USER "User"
#define CODEREVIEWHISTORYCOL_ACTION "Action"
#define CODEREVIEWHISTORYCOL_DUEDATE "Due Date"
#define CODEREVIEWHISTORYCOL_NOTES "Notes"

// The context text of a comment while the user picks its new place.
extern const char* const sCommentBeingMoved;

class CMOXCodeReviewListModel;
class CMOXCodeReviewMainlineModelItem;
class CMOXCodeReviewModelItem;
class CMOXCodeReviewFileModelItem;
class CMOXCodeReviewCommentModelItem;
class CMOXCodeReviewCustomProxyRootModelItem;

// The model's columns.
enum enumCodeReviewListColumn : int {
    kCodeReviewColReviewFile = 0,
    kCodeReviewColVersions = 1,
    kCodeReviewColAuthors = 2,
    kCodeReviewColReviewers = 3,
    kCodeReviewColStatus = 4,
    kCodeReviewColDueDate = 5,
    kCodeReviewColNotes = 6,
    kCodeReviewColBranch = 7,
    kCodeReviewColID = 8,
    kCodeReviewColUnaddressed = 9,
    kCodeReviewColCompleted = 10,
    kCodeReviewColFilename = 11,
    kCodeReviewColRepository = 12,
    kCodeReviewColumnCount = 13,
};

// The record roles.
constexpr int kCodeReviewRecordRole = Qt::UserRole;
constexpr int kCodeReviewFileRecordRole = Qt::UserRole + 1;
constexpr int kCodeReviewCommentRecordRole = Qt::UserRole + 2;

class CMOXCodeReviewListModelItem_Base : public CVRQAbstractModelItem {
public:
    enum enumCodeReviewListModelItemType : int {
        kItemMainline = 0,
        kItemCodeReview = 1,
        kItemCodeReviewFile = 2,
        kItemComment = 3,
        kItemCustomProxyRoot = 4,
    };

    CMOXCodeReviewListModelItem_Base(enumCodeReviewListModelItemType type, CVRQAbstractModelItem* parent)
        : CVRQAbstractModelItem(parent), m_itemType(type) {}

    enumCodeReviewListModelItemType GetModelItemType() const { return m_itemType; }
    // The kind behind an index of the model or of any proxy over it; -1 for
    // the invalid index, another model or a foreign item.
    static int GetModelItemTypeForIndex(const QModelIndex& index);
    // The review list model the item hangs in; null when detached.
    CMOXCodeReviewListModel* GetCodeReviewListModel() const;
    // The current user's record id through the model; 0xFFFFFFFF unknown.
    uint32_t GetCurrentUserID() const;
    // The nearest mainline above: true unless it is case-sensitive; false
    // without one.
    bool IsCaseInsensitiveMainline() const;
    // The nearest mainline item above (the item itself for a mainline).
    const CMOXCodeReviewMainlineModelItem* GetParentMainlineItem() const;

private:
    enumCodeReviewListModelItemType m_itemType;
};

class CMOXCodeReviewMainlineModelItem : public CMOXCodeReviewListModelItem_Base {
public:
    // Keeps a copy of the branch.
    CMOXCodeReviewMainlineModelItem(const CMOXBranch& branch, CVRQAbstractModelItem* parent);
    ~CMOXCodeReviewMainlineModelItem() override;

    QVariant Data(int, int) const override { return QVariant(); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int, const CVRQAbstractModelItem*) const override { return 0; }

    const CMOXBranch* GetBranch() const { return m_branch; }
    // The branch name (the mainline's name).
    const CZQString& GetMainlineName() const;
    bool IsCaseSensitive() const;
    CMOXCodeReviewModelItem* FindCodeReviewModelItem(uint32_t reviewID) const;
    // Merges the list (consumed) into the children; see the model's
    // UpdateCodeReviewListForMainline.
    void UpdateCodeReviewList(CMOXCodeReviewList& list, CMOXClientCacheManager* cacheManager, bool removeMissing,
                              const CMOXNamedFilter* filter, uint32_t userID);
    // A review item per entry (last entry first), ownership taken.
    void AddCodeReviews(CMOXCodeReviewList& list, CMOXClientCacheManager* cacheManager);

private:
    CMOXBranch* m_branch;
};

class CMOXCodeReviewModelItem : public CMOXCodeReviewListModelItem_Base {
public:
    // Takes the review.
    CMOXCodeReviewModelItem(CMOXCodeReview* review, CVRQAbstractModelItem* parent);
    ~CMOXCodeReviewModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;
    // Children, or files on the server not loaded yet.
    bool HasChildren() const override;

    const CMOXCodeReview* GetCodeReview() const { return m_review; }
    CMOXCodeReview* GetCodeReviewNonConst() { return m_review; }
    void CopyDataFromCodeReviewObject(const CMOXCodeReview& review, CMOXClientCacheManager* cacheManager);
    void SetCodeReviewObject(CMOXCodeReview* review, CMOXClientCacheManager* cacheManager);
    void BuildCachedData(CMOXClientCacheManager* cacheManager);
    // Copies the review in and merges the files (consumed): matched by record
    // id and copied, missing ones deleted through the model, the rest added.
    void UpdateCodeReview(const CMOXCodeReview& review, CMOXCodeReviewFileList& files,
                          CMOXClientCacheManager* cacheManager);
    // A file item per entry (last entry first), ownership taken.
    void AddCodeReviewFiles(CMOXCodeReviewFileList& files, CMOXClientCacheManager* cacheManager);

    CMOXCodeReviewFileModelItem* FindCodeReviewFileModelItem(uint32_t fileID) const;
    // byBranchFileID: the id is the branch file id, else the record id.
    CMOXCodeReviewFileModelItem* FindCodeReviewFileModelItem(uint32_t id, bool byBranchFileID) const;
    // The file of that branch file whose version list is non-empty exactly
    // when withVersions.
    CMOXCodeReviewFileModelItem* FindCodeReviewFileModelItemForFile(uint32_t branchFileID, bool withVersions) const;
    // Files on which the user is currently assigned.
    uint32_t GetAssignedFileCountForUser(uint32_t userID) const;
    int FileItemCount() const;

    // Filtering (CMOXCodeReviewFilter.cpp). No record: passes. Category 5
    // rules in order, the first failure fails; then the search expression
    // must match one of the name, the notes, the id, the authors, the
    // reviewers, the due date or the status text.
    bool DoesPassFilter(const CMOXNamedFilter* filter, uint32_t userID, const CVRWildcardExp* search) const;
    bool DoesPassRule(const CMOXRule* rule, uint32_t userID) const;
    bool DoesPassUserRule(const CMOXRule* rule, uint32_t userID) const;
    bool DoesPassAdvancedListRule(const CMOXRule* rule, uint32_t userID) const;
    bool DoesPassRecordIDListRule(const CMOXRule* rule) const;

    const QString& GetCachedNotesLine() const { return m_notesLine; }
    const QString& GetCachedNotesTooltip() const { return m_notesTooltip; }
    const QString& GetCachedDueDate() const { return m_dueDate; }
    const QString& GetCachedAuthors() const { return m_authors; }
    const QString& GetCachedReviewers() const { return m_reviewers; }

private:
    CMOXCodeReview* m_review;
    QString m_notesLine;
    QString m_notesTooltip;
    QString m_dueDate;
    QString m_authors;
    QString m_reviewers;
};

class CMOXCodeReviewFileModelItem : public CMOXCodeReviewListModelItem_Base {
public:
    // Takes the file.
    CMOXCodeReviewFileModelItem(CMOXCodeReviewFile* file, CVRQAbstractModelItem* parent);
    ~CMOXCodeReviewFileModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;
    // Comments never show as children of a list; comment views root here.
    bool HasChildren() const override { return false; }

    const CMOXCodeReviewFile* GetCodeReviewFile() const { return m_file; }
    CMOXCodeReviewFile* GetCodeReviewFileNonConst() { return m_file; }
    void CopyDataFromCodeReviewFileObject(const CMOXCodeReviewFile& file, CMOXClientCacheManager* cacheManager);
    void UpdateCodeReviewFile(const CMOXCodeReviewFile& file, CMOXClientCacheManager* cacheManager) {
        CopyDataFromCodeReviewFileObject(file, cacheManager);
    }
    void SetCodeReviewFileObject(CMOXCodeReviewFile* file, CMOXClientCacheManager* cacheManager);
    // Texts, then the comment children from the record's comments (which
    // leave the record), the unaddressed count and the icon.
    void BuildCachedData(CMOXClientCacheManager* cacheManager);
    void RebuildCommentList(CMOXClientCacheManager* cacheManager);

    CMOXCodeReviewCommentModelItem* FindCodeReviewCommentModelItem(uint32_t commentID) const;
    // The user is currently assigned (an entry not complete).
    bool UserNeedsToReview(uint32_t userID) const;
    // Not every reviewer has completed the file.
    bool AnyUserNeedsToReview() const;
    uint32_t GetAssignedFileCountForUser(uint32_t userID) const;
    CZQString GetFilename() const;
    CZQString GetRepository() const;
    const CMOXCodeReviewModelItem* GetParentReviewItem() const;

    const QString& GetCachedFullPath() const { return m_fullPath; }
    const QString& GetCachedVersions() const { return m_versions; }
    const QString& GetCachedReviewers() const { return m_reviewers; }
    const QString& GetCachedBranch() const { return m_branch; }
    const QPixmap* GetIcon() const { return m_icon; }
    uint32_t GetUnaddressedCount() const { return m_unaddressed; }

private:
    // Check state of column 10 for the current user; invalid for none.
    QVariant CompletedState() const;
    // 0 entry not complete, 1 complete, 2 no entry.
    int CompletionRank(uint32_t userID) const;

    CMOXCodeReviewFile* m_file;
    QString m_fullPath;
    QString m_versions;
    QString m_reviewers;
    QString m_branch;
    const QPixmap* m_icon = nullptr;
    uint32_t m_unaddressed = 0;
};

class CMOXCodeReviewCommentModelItem : public CMOXCodeReviewListModelItem_Base {
public:
    // Takes the comment.
    CMOXCodeReviewCommentModelItem(CMOXCodeReviewComment* comment, CVRQAbstractModelItem* parent);
    ~CMOXCodeReviewCommentModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    const CMOXCodeReviewComment* GetCodeReviewComment() const { return m_comment; }
    CMOXCodeReviewComment* GetCodeReviewCommentNonConst() { return m_comment; }
    void CopyDataFromCodeReviewCommentObject(const CMOXCodeReviewComment& comment,
                                             CMOXClientCacheManager* cacheManager);
    void SetCodeReviewCommentObject(CMOXCodeReviewComment* comment, CMOXClientCacheManager* cacheManager);
    // Clears the move flag, the texts, the widths and the size cache first.
    void BuildCachedData(CMOXClientCacheManager* cacheManager);

    bool IsParentReviewFileAssignedToUser(uint32_t userID) const;
    bool WasCommentLeftByUser(uint32_t userID) const;
    // Only sets the flag; the next rebuild clears it.
    void SetMoveInProgress(bool moving) { m_moveInProgress = moving; }
    bool IsMoveInProgress() const { return m_moveInProgress; }
    // sCommentBeingMoved while a move is in progress.
    QString GetCachedContext() const;
    const QString& GetCachedHeader() const { return m_header; }
    const QString& GetCachedAddressedBy() const { return m_addressedBy; }
    const QString& GetCachedText() const { return m_text; }

    // Painting geometry (rectangles inclusive, in the option's coordinates).
    void RecacheTextWidthsIfNecessary(const QStyleOptionViewItem& option);
    QSize GetSizeHintForContent(const QStyleOptionViewItem& option);
    void GetContentLocations(const QStyleOptionViewItem& option, QRect& icon, QRect& header, QRect& addressedBy,
                             QRect& context, QRect& text);

private:
    int AvailableWidth(const QStyleOptionViewItem& option) const;
    int MinimumWidth() const { return m_contextWidth + m_headerWidth + m_addressedWidth + 12; }
    QSize LookUpTextSize(int available) const;

    CMOXCodeReviewComment* m_comment;
    QString m_header;
    QString m_addressedBy;
    QString m_context;
    QString m_text;
    int m_headerWidth = 0;
    int m_addressedWidth = 0;
    int m_contextWidth = 0;
    QHash<int, QSize> m_textSizes;
    bool m_moveInProgress = false;
};

class CMOXCodeReviewCustomProxyRootModelItem : public CMOXCodeReviewListModelItem_Base {
public:
    // The proxy is not owned.
    CMOXCodeReviewCustomProxyRootModelItem(CVRQAbstractSortFilterProxyModel* proxy, CVRQAbstractModelItem* parent)
        : CMOXCodeReviewListModelItem_Base(kItemCustomProxyRoot, parent), m_proxy(proxy) {}

    QVariant Data(int, int) const override { return QVariant(); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int, const CVRQAbstractModelItem*) const override { return 0; }

    CVRQAbstractSortFilterProxyModel* GetProxyModel() const { return m_proxy; }
    CMOXCodeReviewMainlineModelItem* FindMainlineRootModelItem(const CZQString& mainline) const;
    CMOXCodeReviewCommentModelItem* FindCodeReviewCommentModelItem(uint32_t commentID) const;
    // The list becomes exactly the mainline child's reviews (created when
    // missing).
    CMOXCodeReviewMainlineModelItem* UpdateCodeReviewListForMainline(const CMOXBranch& mainline,
                                                                     CMOXCodeReviewList& list,
                                                                     CMOXClientCacheManager* cacheManager);
    CMOXCodeReviewModelItem* UpdateCodeReviewForMainline(const CMOXBranch& mainline, const CMOXCodeReview& review,
                                                         CMOXCodeReviewFileList& files,
                                                         CMOXClientCacheManager* cacheManager);
    // Merges the comments into the comment children.
    void UpdateCodeReviewCommentList(CMOXCodeReviewCommentList& comments, CMOXClientCacheManager* cacheManager);

private:
    CVRQAbstractSortFilterProxyModel* m_proxy;
};

class CMOXCodeReviewListModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    // The manager is not owned; it may be null (no names, rights or branches).
    explicit CMOXCodeReviewListModel(CMOXClientCacheManager* cacheManager, QObject* parent = nullptr);
    ~CMOXCodeReviewListModel() override;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // ---- lookups (null or an invalid index when missing) ----
    CMOXCodeReviewMainlineModelItem* FindMainlineRootModelItem(const CZQString& mainline) const;
    QModelIndex GetRootIndexForMainline(const CZQString& mainline) const;
    QModelIndex GetRootIndexForCodeReview(const CZQString& mainline, uint32_t reviewID) const;
    QModelIndex GetRootIndexForComments(const CZQString& mainline, uint32_t reviewID, uint32_t fileID) const;
    // The proxy's custom root for an empty name, else its mainline child.
    QModelIndex GetRootIndexForProxyModel(const CVRQAbstractSortFilterProxyModel* proxy,
                                          const CZQString& mainline) const;
    CMOXCodeReviewCustomProxyRootModelItem* FindCustomProxyRootModelItem(
        const CVRQAbstractSortFilterProxyModel* proxy) const;
    void RemoveCustomRootModelItemForProxyModel(const CVRQAbstractSortFilterProxyModel* proxy);
    QModelIndex FindModelIndexForCodeReview(const CZQString& mainline, uint32_t reviewID) const;
    QModelIndex FindModelIndexForCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t fileID) const;
    CMOXCodeReviewModelItem* FindCodeReviewModelItem(const CZQString& mainline, uint32_t reviewID) const;
    CMOXCodeReview* FindCodeReviewInModel(const CZQString& mainline, uint32_t reviewID) const;
    // byBranchFileID false: the id is the file's record id; true: its branch
    // file id.
    CMOXCodeReviewFileModelItem* FindCodeReviewFileModelItem(const CZQString& mainline, uint32_t reviewID,
                                                             uint32_t id, bool byBranchFileID = false) const;
    CMOXCodeReviewFile* FindCodeReviewFileInModel(const CZQString& mainline, uint32_t reviewID, uint32_t id,
                                                  bool byBranchFileID = false) const;
    CMOXCodeReviewFileModelItem* FindCodeReviewFileModelItemForFile(const CZQString& mainline, uint32_t reviewID,
                                                                    uint32_t branchFileID, bool withVersions) const;
    CMOXCodeReviewFile* FindCodeReviewFileInModelForFile(const CZQString& mainline, uint32_t reviewID,
                                                         uint32_t branchFileID, bool withVersions) const;
    // Appends the review's file records (not owned by the list); false when
    // the review is not in the model.
    bool GetCodeReviewFileListForCodeReview(const CZQString& mainline, uint32_t reviewID,
                                            CMOXCodeReviewFileListShared& files) const;
    CMOXCodeReviewModelItem* GetCodeReviewModelItemForIndex(const QModelIndex& index) const;

    // ---- the user ----
    uint32_t GetCurrentUserID() const;
    // Security command 93, "EditOtherAuthorsCodeReviews".
    bool CanCurrentUserEditOthersReviews() const;
    uint32_t GetAssignedFileCountForCurrentUser(const CZQString& mainline, uint32_t reviewID) const;
    // The user's name by record id; empty when unknown.
    bool GetUserName(uint32_t userID, QString& name) const;

    // ---- updates (the lists are consumed) ----
    // A known mainline merges with the missing reviews that pass the filter
    // removed; a new one is appended with all reviews. The mainline's index.
    QModelIndex UpdateCodeReviewListForMainline(const CMOXBranch& mainline, CMOXCodeReviewList& list,
                                                const CMOXNamedFilter* filter);
    // The review item's index.
    QModelIndex UpdateCodeReview(const CMOXBranch& mainline, const CMOXCodeReview& review,
                                 CMOXCodeReviewFileList& files);
    QModelIndex UpdateCustomCodeReviewListForProxyModel(CVRQAbstractSortFilterProxyModel* proxy,
                                                        const CMOXBranch& mainline, CMOXCodeReviewList& list);
    QModelIndex UpdateCustomCodeReviewForProxyModel(CVRQAbstractSortFilterProxyModel* proxy,
                                                    const CMOXBranch& mainline, const CMOXCodeReview& review,
                                                    CMOXCodeReviewFileList& files);
    QModelIndex UpdateCustomCodeReviewCommentListForProxyModel(CVRQAbstractSortFilterProxyModel* proxy,
                                                               CMOXCodeReviewCommentList& comments);
    // The index the mainline had before it was removed; invalid for an
    // empty or unknown name.
    QModelIndex ClearCodeReviewListForMainline(const CZQString& mainline);

    // The items' row notifications: one child appended under parent (a
    // node of this model), and a changed row.
    void BeginAppendChild(CVRQAbstractModelItem* parent);
    void EndAppendChild();
    void NotifyItemChanged(const CVRQAbstractModelItem* item);

private:
    CMOXCodeReviewMainlineModelItem* AppendMainline(const CMOXBranch& mainline);
    CMOXCodeReviewCustomProxyRootModelItem* AppendCustomRoot(CVRQAbstractSortFilterProxyModel* proxy);

    CMOXClientCacheManager* m_cacheManager;
};
