// CMOXSortFilterProxyModel: the base proxy of the client's model-based lists.
// It sorts by the primary key of its tree view's two-level sort header (no
// view or no such header: column 0, ascending); a second sort with the same
// key re-sorts in place, so a changed secondary key or changed data count.
// Subclasses compare rows with the three-way functions below (-1, 0, 1).
#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

#include "gui/framework/widgets/CMOXTreeView.h"  // QPointer needs the complete type
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

class CVRDateTime;
class CZQString;

class CMOXSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXSortFilterProxyModel(QObject* parent, CMOXTreeView* view);

    // Sorts by the view's primary key; does nothing while that key is -1.
    virtual void Sort();
    // Re-runs the row filter.
    virtual void InvalidateFilter() { invalidateFilter(); }

    void SetTreeView(CMOXTreeView* view) { m_treeView = view; }
    CMOXTreeView* GetTreeView() const { return m_treeView; }
    int GetLastSortColumn() const { return m_lastSortColumn; }
    Qt::SortOrder GetLastSortOrder() const { return m_lastSortOrder; }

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

private:
    QPointer<CMOXTreeView> m_treeView;
    int m_lastSortColumn = -1;
    Qt::SortOrder m_lastSortOrder = Qt::AscendingOrder;
};
