// CMOXFileListSortFilterModel: the sort and filter proxy between a file list
// model and its views. Rows sort by the view's two-level sort header with a
// comparison per column and a fixed chain of tie-breaks; rows outside the
// selected repository, of cloaked sub-repositories in a recursive list,
// failing the named filter's local status rules or not matching the type-in
// name search are hidden.
#pragma once

#include <QReadWriteLock>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXFileListModel;
class CVRWildcardExp;

class CMOXFileListSortFilterModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXFileListSortFilterModel(QObject* parent, CMOXFileListModel* source, CMOXTreeView* view);
    ~CMOXFileListSortFilterModel() override;

    // "*" + text + "*" as a case-insensitive wildcard with backslash escapes;
    // empty text: no search. The caller re-runs the filter.
    void SetSimpleFilenameSearch(const CZQString& text);

    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    int BreakTie(int column, bool primary, const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The comparison of one column, before the tie-breaks.
    int CompareByColumn(int column, const QModelIndex& left, const QModelIndex& right) const;
    int CompareCustomField(int column, const QModelIndex& left, const QModelIndex& right) const;
    bool IgnoreCase() const;

    mutable QReadWriteLock m_searchLock;
    CZQString m_searchPattern;
    std::unique_ptr<CVRWildcardExp> m_searchExp;
    CMOXFileListModel* m_sourceModel;
};
