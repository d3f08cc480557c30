// The three sort-filter proxies through which views see the code review list
// model; the list controller makes one per registered view. Each carries its
// view's context, which the view's owner sets before asking the controller
// to refresh the view: the mainline, the named filter and search text of a
// review list; the review and the file filter of a file list; the review
// file, or the branch file, of a comment list. GetSourceRootIndex names the
// model row the view shows as root; rows pass through the items'
// NeedToShowItem.
//
// The review list proxy lets file lists be dropped onto a review its user
// may change (reported as signalDroppedData, the model unchanged). The file
// list proxy adds the "Completed" check box, which only asks its owner to
// mark or unmark the file (signalMarkAsComplete, signalUnmarkAsComplete),
// and greys approved files when asked. The comment proxy hands out the
// comment record behind a row.
#pragma once

#include <QStringList>
#include <cstdint>
#include <memory>

#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXCodeReviewComment;
class CMOXCodeReviewListModel;
class CMOXNamedFilter;

// A record id in the signals of the file list proxy.
typedef uint32_t RecordID;

// The request-buffer file list formats dropped from other views (the second
// is the analyze-risk window's).
extern const char* const kCodeReviewDropMimeFileList;
extern const char* const kCodeReviewDropMimeAnalyzeRiskFileList;

class CMOXCodeReviewListSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    // view is the Qt parent and the tree view whose header sorts.
    CMOXCodeReviewListSortFilterProxyModel(QTreeView* view, QAbstractItemModel* source);
    // Removes the proxy's custom root.
    ~CMOXCodeReviewListSortFilterProxyModel() override;

    // The mainline child of the proxy's custom root; invalid while a "Find
    // results" filter (record id 0) has no custom root yet; else the shared
    // mainline.
    QModelIndex GetSourceRootIndex() override;
    // A non-empty text becomes "*text*" (ignoring case, backslash escapes);
    // an empty one removes the expression. Re-filters either way.
    void SetCodeReviewSearch(const CZQString& text);
    // The review list model behind the proxy, or null.
    CMOXCodeReviewListModel* GetCodeReviewListModel() const;
    // The filter is a per-view result list.
    bool HasCustomResultFilter() const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The view's context, set by its owner.
    uint32_t m_userID = 0xFFFFFFFFu;
    CZQString m_mainlineName;
    // Not owned.
    const CMOXNamedFilter* m_namedFilter = nullptr;
    std::unique_ptr<CVRWildcardExp> m_searchExpression;
    // The pattern the expression refers to.
    CZQString m_searchText;
};

class CMOXCodeReviewFileListSortFilterProxyModel : public CMOXCodeReviewListSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXCodeReviewFileListSortFilterProxyModel(QTreeView* view, QAbstractItemModel* source);

    // The review item of (mainline, review id).
    QModelIndex GetSourceRootIndex() override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The check box of column 10 asks for a mark or an unmark; the proxy
    // changes nothing itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override { return QStringList(); }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override { return false; }

    bool m_greyApproved = false;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    // Not owned.
    const CMOXNamedFilter* m_fileFilter = nullptr;

signals:
    void signalMarkAsComplete(const QString& mainline, const RecordID reviewID, const RecordID fileID);
    void signalUnmarkAsComplete(const QString& mainline, const RecordID reviewID, const RecordID fileID);

protected:
    // No rows at all without a review.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

class CMOXCodeReviewCommentSortFilterProxyModel : public CVRQAbstractSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXCodeReviewCommentSortFilterProxyModel(QObject* parent, QAbstractItemModel* source);
    // Removes the proxy's custom root.
    ~CMOXCodeReviewCommentSortFilterProxyModel() override;

    // The custom root (a branch file's fetched comments) when there is one,
    // else the file item of (mainline, review id, file id).
    QModelIndex GetSourceRootIndex() override;
    // The comment behind an index of this proxy or of the model; null
    // otherwise.
    CMOXCodeReviewComment* GetCodeReviewCommentForIndex(const QModelIndex& index) const;
    CMOXCodeReviewListModel* GetCodeReviewListModel() const;
    // The branch name, repository path and file name are all set.
    bool IsBranchFileMode() const;

    CZQString m_mainlineName;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint32_t m_fileID = 0xFFFFFFFFu;
    bool m_showAddressed = false;
    CZQString m_branchName;
    CZQString m_repositoryPath;
    CZQString m_fileName;
};
