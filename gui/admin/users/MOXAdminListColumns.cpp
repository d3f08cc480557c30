/*
 * Turns a list's column widths and sort keys into one text and applies such a text to a list
 * again. The writer walks the header sections, then the sort header's keys. The reader cuts the
 * text at the first "Sort", resizes sections from the front part, gathers the keys from the rest
 * and sorts once at the end. Both must agree on the order of the entries, since the reader takes
 * the first sort entry for the primary key and later ones for the secondary.
 */
#include "gui/admin/users/MOXAdminListColumns.h"

#include <QHeaderView>
#include <QStringList>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

namespace {

// The leading decimal integer of text (0 when it starts with none).
int LeadingInt(const QString& text) { return CZQString::AtoI(text.toUtf8().constData()); }

}  // namespace

CZQString MOXGetAdminListColumnText(const CMOXTreeWidget& tree) {
    QString text;
    const QHeaderView* header = tree.header();
    for (int column = 0; column < tree.columnCount(); ++column)
        text += QStringLiteral("%1-%2;").arg(column).arg(header ? header->sectionSize(column) : tree.columnWidth(column));
    if (const CVRQCustSortHeaderView* sort = tree.GetSortHeader()) {
        if (sort->m_primarySortCol >= 0) {
            text += QStringLiteral("Sort%1-%2;")
                        .arg(sort->m_primarySortCol)
                        .arg(sort->m_primarySortOrder == Qt::AscendingOrder ? 1 : 0);
            // Written only below a primary key: standing alone, it would be read back as the
            // primary.
            if (sort->m_secondarySortCol >= 0)
                text += QStringLiteral("Sort%1-%2;")
                            .arg(sort->m_secondarySortCol)
                            .arg(sort->m_secondarySortOrder == Qt::AscendingOrder ? 1 : 0);
        }
    }
    // Two columns of 120 and 80 pixels, sorted by column 1 descending, give "0-120;1-80;Sort1-0;".
    return CZQStringFromQString(text);
}

void MOXSetAdminListColumnText(CMOXTreeWidget& tree, const CZQString& saved, bool noKeySortsFirst) {
    const QString whole = ToQString(saved);
    if (whole.isEmpty()) {
        tree.Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        return;
    }
    // Only ";"-ended entries count: a last piece without its ";" is left out.
    const QString text = whole.left(whole.lastIndexOf(QLatin1Char(';')) + 1);
    const int sortAt = text.indexOf(QStringLiteral("Sort"));
    const QString columns = sortAt < 0 ? text : text.left(sortAt);
    for (const QString& entry : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int dash = entry.indexOf(QLatin1Char('-'));
        if (dash < 0) continue;
        const int column = LeadingInt(entry.left(dash));
        const int width = LeadingInt(entry.mid(dash + 1));
        if (column < 0 || column >= tree.columnCount() || width < 0) continue;
        tree.header()->resizeSection(column, width);
    }
    int primary = -1, secondary = -1;
    Qt::SortOrder primaryOrder = Qt::AscendingOrder, secondaryOrder = Qt::AscendingOrder;
    bool first = true;
    if (sortAt > 0) {
        for (const QString& entry : text.mid(sortAt).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!entry.startsWith(QStringLiteral("Sort"))) continue;
            // The last dash parts column and order, so that a negative column survives: in
            // "Sort-1-1" it is at 6, and mid(4, 2) gives "-1".
            const int dash = entry.lastIndexOf(QLatin1Char('-'));
            if (dash < 0) continue;
            const int column = LeadingInt(entry.mid(4, dash - 4));
            // Only 1 means ascending; 0, another number or no number at all gives descending.
            const Qt::SortOrder order = LeadingInt(entry.mid(dash + 1)) == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
            const bool known = column >= 0 && column < tree.columnCount();
            if (first) {
                // A first key naming no column restores no sort at all, but
                // for a list where -1 means its first column, ascending.
                if (!known && !(noKeySortsFirst && column == -1)) break;
                first = false;
                primary = known ? column : 0;
                primaryOrder = known ? order : Qt::AscendingOrder;
            } else if (known) {
                // With more than two sort entries, the last one that names a known column wins.
                secondary = column;
                secondaryOrder = order;
            }
        }
    }
    if (primary >= 0)
        tree.Sort(primary, primaryOrder, secondary, secondaryOrder);
    else
        tree.Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}
