// The results tree of the find-in-files window: one row per matching file
// (name, repository, relevance stars) with one child row per matching line,
// drawn as rich text with the matched ranges in bold.
//
// The items point into the window's file match list and never own the
// matches; a file row deletes the preview copy of its file with itself. The
// proxy sorts relevance by star bands (scores of one band are equal, so the
// stable sort keeps their order), keeps line rows in file order whatever the
// direction and filters the file rows by name or repository. The view's
// header click re-sorts on the server while the server holds more results.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVariant>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXFindInFilesFileMatch;
class CMOXFindInFilesFileMatchList;
class CMOXFindInFilesLineMatch;
class CMOXFindInFilesWindow;
class QAction;
class QMenu;

// The sort-column codes a search request carries: the view column + 1.
enum enumFindInFilesColumnSort {
    kFindInFilesSortNone = 0,
    kFindInFilesSortFileName = 1,
    kFindInFilesSortRepository = 2,
    kFindInFilesSortRelevance = 3,
};

class CMOXFindInFilesTreeModelItem {
public:
    // The root (it answers the header texts).
    CMOXFindInFilesTreeModelItem();
    CMOXFindInFilesTreeModelItem(CMOXFindInFilesFileMatch* file, CMOXFindInFilesTreeModelItem* parent);
    // Builds the rich text of the line at once.
    CMOXFindInFilesTreeModelItem(CMOXFindInFilesLineMatch* line, CMOXFindInFilesTreeModelItem* parent);
    CMOXFindInFilesTreeModelItem(const CMOXFindInFilesTreeModelItem&) = delete;
    CMOXFindInFilesTreeModelItem& operator=(const CMOXFindInFilesTreeModelItem&) = delete;
    // Deletes the children (last first) and the preview copy, when there is one.
    virtual ~CMOXFindInFilesTreeModelItem();

    void appendChild(CMOXFindInFilesTreeModelItem* child);
    CMOXFindInFilesTreeModelItem* child(int row) const;
    int childCount() const { return m_children.size(); }
    int columnCount() const { return 3; }
    // 0 for the root; -1 when the parent does not list the item.
    int row() const;
    CMOXFindInFilesTreeModelItem* parent() const { return m_parent; }
    bool IsFileMatch() const { return m_fileMatch && !m_lineMatch; }
    bool IsLineMatch() const { return m_lineMatch && !m_fileMatch; }
    CMOXFindInFilesFileMatch* GetFileMatch() const { return m_fileMatch; }
    CMOXFindInFilesLineMatch* GetLineMatch() const { return m_lineMatch; }
    QVariant data(int column, int role) const;

    const CZQString& GetPreviewCopyPath() const { return m_previewCopyPath; }
    void SetPreviewCopyPath(const CZQString& path) { m_previewCopyPath = path; }

    // The picture of the score's band; no value below 0.
    static QVariant GetRelevanceImageForScore(int score);
    // "Line (N): " and the line with its matched ranges in bold, escaped.
    static QString GenerateDisplayText(const CMOXFindInFilesLineMatch& line);

private:
    QList<CMOXFindInFilesTreeModelItem*> m_children;
    CMOXFindInFilesFileMatch* m_fileMatch = nullptr;
    CMOXFindInFilesLineMatch* m_lineMatch = nullptr;
    CMOXFindInFilesTreeModelItem* m_parent = nullptr;
    CZQString m_previewCopyPath;
    QVariant m_displayValue;
};

class CMOXFindInFilesTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The list stays the caller's.
    CMOXFindInFilesTreeModel(const CZQString& branch, CMOXFindInFilesFileMatchList* matches, QObject* parent);
    ~CMOXFindInFilesTreeModel() override;

    // Moves the page's matches into the model's list (the page keeps only
    // empty slots) and adds their rows.
    void AppendItemsToModel(CMOXFindInFilesFileMatchList* page);
    const CZQString& GetBranchName() const { return m_branch; }
    CMOXFindInFilesFileMatchList* GetFileMatchList() const { return m_matches; }
    CMOXFindInFilesTreeModelItem* GetRootItem() const { return m_root; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void SetupModel(CMOXFindInFilesTreeModelItem* root);
    void AddFileRow(CMOXFindInFilesFileMatch* match);

    CZQString m_branch;
    CMOXFindInFilesFileMatchList* m_matches;
    CMOXFindInFilesTreeModelItem* m_root;
};

class CMOXFindInFilesTreeProxyModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMOXFindInFilesTreeProxyModel(QObject* parent);
    static float MapRelevanceToStarValue(int score);
    // The column Qt sorts by.
    int GetPrimarySortCol() const override { return sortColumn(); }

protected:
    // The relevance by its stars; the other columns as Qt compares the cells.
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

class CMOXFindInFilesTreeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CMOXFindInFilesTreeItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CMOXFindInFilesTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    explicit CMOXFindInFilesTreeView(QWidget* parent);

    void SetFindInFilesWindow(CMOXFindInFilesWindow* window) { m_window = window; }
    void UpdateActionEnables(bool open, bool goToFile);
    // The header's sort columns as request codes (0: none); the flag is left
    // alone without a header.
    int GetPrimarySortColumn(bool* ascending) const;
    int GetSecondarySortColumn(bool* ascending) const;
    static int MapSortColumnToEnum(int column);
    // The source item of a view index (the view's model is the proxy).
    CMOXFindInFilesTreeModelItem* ItemAt(const QModelIndex& index) const;

    QMenu* m_contextMenu = nullptr;
    QAction* m_actionOpen = nullptr;
    QAction* m_actionGoToFile = nullptr;

public slots:
    void slotOpenFile();
    void slotGoToFile();

protected slots:
    void slotSortIndicatorChanged(int column, Qt::SortOrder order) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CMOXFindInFilesWindow* m_window = nullptr;
};
