// CMOXSortFilterProxyModel: the one sorting base of the client's model-based
// lists; every sort-filter proxy of the desktop stands on it.
//
// A proxy says how two rows compare on a column in one place, CompareRows
// (-1, 0 or 1, always ascending: Qt reverses the whole comparison for a
// descending sort; no answer: the rows have no records of their own and
// compare as Qt's proxy compares the cells). The base orders rows by the sort
// keys: the primary column, on a tie the secondary column (turned round when
// the two keys' orders differ), then the proxy's own tie-breaks (BreakTie;
// by default the fallback column).
//
// The keys come from the view's header: a two-level sort header's keys, a
// plain header's sort indicator; without a view (or while the header has no
// primary key) the keys the proxy was given (SetPrimarySortCol, by default
// column 0 ascending; no secondary key).
#pragma once

#include <optional>

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "gui/framework/widgets/CMOXTreeView.h"  // QPointer needs the complete type
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/MOXSortKeys.h"

class CVRDateTime;
class CZQString;

class CMOXSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXSortFilterProxyModel(QObject* parent, QTreeView* view);

    // Sorts by the view's primary key (no view or no two-level header:
    // column 0, ascending); does nothing while that key is -1. A second sort
    // with the same key re-sorts in place, so a changed secondary key or
    // changed data count.
    virtual void Sort();
    // Re-runs the row filter.
    virtual void InvalidateFilter() { invalidateFilter(); }

    void SetTreeView(QTreeView* view) { m_view = view; }
    // The view when it is one of the client's tree views, else null.
    CMOXTreeView* GetTreeView() const { return qobject_cast<CMOXTreeView*>(m_view.data()); }
    QTreeView* GetView() const { return m_view; }
    int GetLastSortColumn() const { return m_lastSortColumn; }
    Qt::SortOrder GetLastSortOrder() const { return m_lastSortOrder; }

    // The sort keys (see the top of this file).
    virtual int GetPrimarySortCol() const;
    virtual Qt::SortOrder GetPrimarySortOrder() const;
    virtual int GetSecondarySortCol() const;
    virtual Qt::SortOrder GetSecondarySortOrder() const;
    virtual void SetPrimarySortCol(int column) { m_primarySortCol = column; }
    virtual void SetPrimarySortOrder(Qt::SortOrder order) { m_primarySortOrder = order; }

    // How two rows compare on a column under the keys: -1, 0 or 1, with the
    // secondary key and the tie-breaks on a tie of the primary column. The
    // sort asks it for the primary column, and it asks itself again for the
    // secondary one, so a proxy that compares a column its own way overrides
    // this (the toolkit reverses the result for a descending sort).
    virtual int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const;

    // Ties of the primary column, after the secondary key; -1: none.
    int m_fallbackSortCol = -1;

    // The family of the widget library's model items: NaN sorts after every
    // number and equals itself; an unset date-time sorts first.
    static int CompareByString(const CZQString& a, const CZQString& b, bool ignoreCase) {
        return CVRQAbstractModelItem::CompareByString(a, b, ignoreCase);
    }
    static int CompareByUTF8Buffers(const unsigned char* a, const unsigned char* b, int maxChars, bool ignoreCase,
                                    unsigned lengthA, unsigned lengthB) {
        return CVRQAbstractModelItem::CompareByUTF8Buffers(a, b, maxChars, ignoreCase, lengthA, lengthB);
    }
    static int CompareByInteger(int a, int b) { return CVRQAbstractModelItem::CompareByInteger(a, b); }
    static int CompareByUnsignedInteger(unsigned a, unsigned b) {
        return CVRQAbstractModelItem::CompareByUnsignedInteger(a, b);
    }
    static int CompareByInteger64(qint64 a, qint64 b) { return CVRQAbstractModelItem::CompareByInteger64(a, b); }
    static int CompareByUnsignedInteger64(quint64 a, quint64 b) {
        return CVRQAbstractModelItem::CompareByUnsignedInteger64(a, b);
    }
    static int CompareByDouble(double a, double b) { return CVRQAbstractModelItem::CompareByDouble(a, b); }
    static int CompareByCVRDateTime(const CVRDateTime& a, const CVRDateTime& b, bool toTheSecond) {
        return CVRQAbstractModelItem::CompareByCVRDateTime(a, b, toTheSecond);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    // How two rows of the source compare on a column (0 or more): -1, 0 or
    // 1, ascending; the indexes may be of any column of their rows. None:
    // the rows compare as Qt's proxy compares the cells. None by default.
    virtual std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const;
    // Rows still equal on a column after the secondary key (primary: the
    // column is the primary key). By default the fallback column decides a
    // tie of the primary column.
    virtual int BreakTie(int column, bool primary, const QModelIndex& left, const QModelIndex& right) const;

private:
    struct ComparedRows;

    QPointer<QTreeView> m_view;
    int m_primarySortCol = 0;
    Qt::SortOrder m_primarySortOrder = Qt::AscendingOrder;
    int m_lastSortColumn = -1;
    Qt::SortOrder m_lastSortOrder = Qt::AscendingOrder;
};
