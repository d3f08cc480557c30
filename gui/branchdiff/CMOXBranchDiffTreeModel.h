// The data behind the two trees of a branch comparison: the server's flat
// list of comparison rows turned into a repository and file tree, every
// data request answered for side 1 (the first branch) or side 2 (the
// second). The model owns the rows' list and its items; an item points at
// its row and caches per side the difference text and the file icon, and
// per row the background colour and the expanded state.
//
// Roles: 0, 2, 3 a column's text; 1 the icon (column 0); 8 the colour; 256
// the item and 257 its row, as pointer values. Seven columns: "Repo/File",
// "Differences", "Version", "Last Check In", "Last Modified", "Size", "Type".
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXBranchDiffResultsObj.h"

class CMOXBranch;
class CMOXClientDoc;
class CMOXFileListObj;
class CMOXProgressTarget;

class CMOXBranchDiffTreeModelItem {
public:
    // Row flags this tree sets: differences below, matched during a refresh.
    static constexpr uint32_t kStateDifferencesBelow = 0x40;
    static constexpr uint32_t kStateMatched = 0x1000;

    // Computes the cached data and appends itself to the parent's children.
    CMOXBranchDiffTreeModelItem(CMOXBranchDiffTreeModelItem* parent, CMOXBranchDiffResultsObj* row);
    virtual ~CMOXBranchDiffTreeModelItem();
    CMOXBranchDiffTreeModelItem(const CMOXBranchDiffTreeModelItem&) = delete;
    CMOXBranchDiffTreeModelItem& operator=(const CMOXBranchDiffTreeModelItem&) = delete;

    // Side 1 or 2.
    QVariant data(int column, int role, int side) const;
    void RefreshCachedData();
    void SetHasChildrenWithDifferences(bool value);
    // A negative component removes the colour.
    void SetBackgroundColor(int red, int green, int blue);
    void SetExpandedInViews(bool expanded);
    // The filter rule of the comparison's show options.
    bool NeedToShowItem(bool& showIdentical, bool& showChanged, bool& showMissing, bool& showRenamed,
                        bool& showMoved, bool& showExcluded, bool& hideMissingOrRemovedInBoth);

    CMOXBranchDiffTreeModelItem* child(int i) const;
    int childCount() const { return m_children.size(); }
    // Among the parent's children; 0 for the root, -1 when not found.
    int row() const;
    bool hasChildren() const { return !m_children.isEmpty(); }
    void appendChild(CMOXBranchDiffTreeModelItem* item) { m_children.append(item); }
    // Replaces the pointer; the old item is not deleted.
    void replaceChild(int i, CMOXBranchDiffTreeModelItem* item);
    void removeChildAtRow(int i);
    void clearChildList();
    bool IsItemMyAncestor(const CMOXBranchDiffTreeModelItem* item) const;

    CMOXBranchDiffTreeModelItem* GetParent() const { return m_parent; }
    CMOXBranchDiffResultsObj* GetRow() const { return m_row; }
    void SetRow(CMOXBranchDiffResultsObj* row) { m_row = row; }
    const QColor* GetBackgroundColor() const { return m_color.get(); }
    const QString& GetDifferenceText(int side) const { return side == 2 ? m_difference2 : m_difference1; }
    bool IsExpandedInViews() const { return m_expanded; }

private:
    void ApplyExpandedColour();

    CMOXBranchDiffTreeModelItem* m_parent;
    QList<CMOXBranchDiffTreeModelItem*> m_children;
    CMOXBranchDiffResultsObj* m_row;
    std::unique_ptr<QColor> m_color;
    QIcon m_icon1;
    QIcon m_icon2;
    QString m_difference1;
    QString m_difference2;
    bool m_expanded = false;
};

// A row list that does not own its rows.
class CMOXBranchDiffResultsListShared : public CMOXBranchDiffResultsList {
public:
    CMOXBranchDiffResultsListShared() = default;
    ~CMOXBranchDiffResultsListShared() override;
};

class CMOXBranchDiffTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum { kItemRole = 256, kRowRole = 257 };
    static constexpr int kColumnCount = 7;

    // Takes the results list over and builds the tree.
    CMOXBranchDiffTreeModel(CMOXClientDoc* doc, CMOXBranch* branch1, CMOXBranch* branch2,
                            const CZQString& repositoryPath, bool recursive, CMOXBranchDiffResultsList* results,
                            QObject* parent = nullptr);
    ~CMOXBranchDiffTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    virtual QVariant data(const QModelIndex& index, int role, int side) const;

    void InitializeStructure();
    // 255 without both branches or a repository path; else the status of
    // the connection or of the comparison. The tree is updated in place on
    // success and left as it was otherwise.
    uint8_t FullRefresh(CMOXProgressTarget* progress);
    bool UpdateItemsWithNewResultsList(CMOXBranchDiffResultsList& rows, const QModelIndex& index);
    CMOXBranchDiffTreeModelItem* FindParentModelItemForResults(const CMOXBranchDiffResultsObj* row,
                                                               CMOXBranchDiffTreeModelItem* hint) const;
    CMOXBranchDiffTreeModelItem* FindParentModelItemForResultsBruteForce(CMOXBranchDiffTreeModelItem* start,
                                                                         const CZQString& key, bool side1) const;
    QModelIndex FindIndexOfItem(const CMOXBranchDiffTreeModelItem* item, const QModelIndex& start) const;
    QModelIndex FindLastIndexInModel() const;
    QModelIndex FindIndexForResultsObj(const CMOXBranchDiffResultsObj* row) const;
    QModelIndex FindIndexForResultsObjRecursively(const QModelIndex& parent, const CMOXBranchDiffResultsObj* row) const;
    CMOXBranchDiffTreeModelItem* FindItemForResultsObj(const CMOXBranchDiffResultsObj* row,
                                                       CMOXBranchDiffTreeModelItem* start = nullptr) const;
    void SetItemExpandedInViews(const QModelIndex& index, bool expanded);
    void SetAllReposExpandedInViews(bool expanded, CMOXBranchDiffTreeModelItem* start = nullptr);
    bool GetIsRepository(const QModelIndex& index) const;
    void EmptyModel();
    void ClearCachedItemsRecursively(const QModelIndex& index, CMOXBranchDiffTreeModelItem* item);

    CMOXBranchDiffTreeModelItem* GetRoot() const { return m_root.get(); }
    CMOXBranchDiffResultsList* GetResults() const { return m_results.get(); }
    static CMOXBranchDiffTreeModelItem* ItemOf(const QModelIndex& index);

private:
    CMOXBranchDiffTreeModelItem* ItemAt(const QModelIndex& index) const;
    bool IsOwn(const QModelIndex& index) const { return !index.isValid() || index.model() == this; }
    void AddNewRows(CMOXBranchDiffResultsListShared& rows);

    CMOXClientDoc* m_doc;
    std::unique_ptr<CMOXBranchDiffTreeModelItem> m_root;
    CMOXBranch* m_branch1;
    CMOXBranch* m_branch2;
    CZQString m_repositoryPath;
    bool m_recursive;
    std::unique_ptr<CMOXBranchDiffResultsList> m_results;
};
