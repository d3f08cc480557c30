// The sorting base of every list proxy: a proxy says how a column compares
// (CompareRows) and the base orders the rows by the view's keys (numbers,
// dates, names case-insensitively, empty values, the secondary key and its
// order, the fallback column, cells without an answer), keeping the source
// order of rows that stay equal (a re-sort keeps the order they had); and
// where the keys come from.
#include <QDate>
#include <QStandardItemModel>
#include <QtTest>

#include <limits>

#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"
#include "support/qt/QtTestMain.h"

namespace {

// The values double as column numbers of the source model and as positions in the fixture's value
// array, so a new column goes before kColumns, which is the count that sizes both.
enum Column { kName, kSize, kDate, kGroup, kNote, kColumns };

// Names case-insensitively, sizes (an empty one after every number), dates
// (an empty one first), groups exactly; the note has no answer of its own.
class ColumnProxy : public CMOXSortFilterProxyModel {
public:
    using CMOXSortFilterProxyModel::CMOXSortFilterProxyModel;

protected:
    // Returns the sign for ascending order and leaves the direction to the base. The siblings are
    // read in the asked column, so the result does not depend on the column of the indexes passed
    // in. No value for the note column makes the base fall back to Qt's own comparison.
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override {
        const QVariant a = left.sibling(left.row(), column).data(Qt::UserRole);
        const QVariant b = right.sibling(right.row(), column).data(Qt::UserRole);
        switch (column) {
            case kName: return CVRQAbstractModelItem::CompareByQString(a.toString(), b.toString(), Qt::CaseInsensitive);
            case kSize: return CompareByDouble(Size(a), Size(b));
            case kDate: {
                const QDate x = a.toDate(), y = b.toDate();
                // An invalid date has to be settled before the two dates are compared. Two invalid
                // dates tie with 0; against banana's date, cherry's missing one gives -1, so
                // cherry comes first in ascending order and last in descending order.
                if (!x.isValid() || !y.isValid()) return x.isValid() == y.isValid() ? 0 : (x.isValid() ? 1 : -1);
                return CVRQAbstractModelItem::CompareByQDate(x, y);
            }
            case kGroup: return CVRQAbstractModelItem::CompareByQString(a.toString(), b.toString(), Qt::CaseSensitive);
            default: return std::nullopt;
        }
    }

private:
    static double Size(const QVariant& value) {
        // An invalid variant would convert to 0 and sort before the size 2. As NaN it lands after
        // every number in CompareByDouble, so cherry follows the two rows of size 10.
        return value.isValid() ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
    }
};

// One source row. Size is a variant so that it can be left invalid, which is a different case from
// zero.
struct Row {
    const char* name;  // "" shows as "-"
    QVariant size;
    QDate date;
    const char* group;
    const char* note;
};

// In this source order; "Apple" and "apple" are one name to the name column.
const Row kRows[] = {
    {"banana", 10, QDate(2026, 3, 1), "x", "b"},
    {"Apple", 2, QDate(2026, 1, 5), "y", "B"},
    {"cherry", QVariant(), QDate(), "x", "a"},
    {"", 10, QDate(2026, 2, 1), "y", "c"},
    {"apple", 2.5, QDate(2026, 1, 5), "x", "A"},
};

// The proxy takes the view's address when it is built and the model's in the constructor body, so
// it is declared last: it is then the first to be destroyed, while both still exist.
struct Fixture {
    QStandardItemModel model{0, kColumns};
    CMOXTreeView view{nullptr, false};
    ColumnProxy proxy{nullptr, &view};

    Fixture() {
        for (const Row& row : kRows) {
            QList<QStandardItem*> cells;
            const QVariant values[kColumns] = {QString::fromLatin1(row.name), row.size, row.date,
                                               QString::fromLatin1(row.group), QString::fromLatin1(row.note)};
            for (const QVariant& value : values) {
                // Each cell holds its value twice. The text is what Qt's comparison and Sorted
                // read; the typed value under the user role is what CompareRows reads, so 10 and
                // 2.5 compare as numbers and not as text.
                auto* cell = new QStandardItem(value.toString());
                cell->setData(value, Qt::UserRole);
                cells << cell;
            }
            // The model takes ownership of the cells here, so nothing in the fixture deletes them.
            model.appendRow(cells);
        }
        proxy.setSourceModel(&model);
    }

    // The view sorts its new model by its header's keys, from the source
    // order.
    void Show() { view.setModel(&proxy); }

    // Reads the names through the proxy, so the result is the sorted order. An empty name is
    // written as a dash, or its place in the joined text could not be seen.
    QString Sorted() const {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QString name = proxy.index(row, kName).data().toString();
            names << (name.isEmpty() ? QStringLiteral("-") : name);
        }
        return names.join(QLatin1Char(' '));
    }
};

}  // namespace

// The class is declared in a source file with Q_OBJECT, so the moc include at the end is needed
// for it to link. Qt Test runs each private slot as a test.
class CMOXSortFilterProxyModelTest : public QObject {
    Q_OBJECT

private slots:
    void columnsSortByWhatTheProxySays() {
        // One sort set-up and the row order it must give. A secondary or fallback column of -1
        // means that there is none.
        struct Case {
            const char* name;
            int primary;
            Qt::SortOrder primaryOrder;
            int secondary;
            Qt::SortOrder secondaryOrder;
            int fallback;
            const char* expected;
        };
        const Qt::SortOrder asc = Qt::AscendingOrder, desc = Qt::DescendingOrder;
        // The secondary key has its own direction, while the fallback follows the primary one.
        // Dates descending with the size fallback tie Apple (2) and apple (2.5), and the larger
        // size goes first. With the group as secondary key the same tie is settled before size is
        // asked: apple is in x and Apple in y, so apple leads although its size is larger.
        const Case cases[] = {
            {"names, case folded, empty first, a tie in source order", kName, asc, -1, asc, -1,
             "- Apple apple banana cherry"},
            {"names descending, the tie still in source order", kName, desc, -1, asc, -1,
             "cherry banana Apple apple -"},
            {"numbers, empty last, a tie in source order", kSize, asc, -1, asc, -1, "Apple apple banana - cherry"},
            {"numbers descending, empty first", kSize, desc, -1, asc, -1, "cherry banana - apple Apple"},
            {"dates, empty first", kDate, asc, -1, asc, -1, "cherry Apple apple - banana"},
            {"dates descending", kDate, desc, -1, asc, -1, "banana - Apple apple cherry"},
            {"groups alone: ties in source order", kGroup, asc, -1, asc, -1, "banana cherry apple Apple -"},
            {"groups descending alone: ties in source order", kGroup, desc, -1, asc, -1,
             "Apple - banana cherry apple"},
            {"groups, ties by name", kGroup, asc, kName, asc, -1, "apple banana cherry - Apple"},
            {"groups, ties by name descending", kGroup, asc, kName, desc, -1, "cherry banana apple Apple -"},
            {"groups descending, ties by name ascending", kGroup, desc, kName, asc, -1,
             "- Apple apple banana cherry"},
            {"secondary equal to primary: no effect", kName, asc, kName, desc, -1, "- Apple apple banana cherry"},
            {"groups, ties by the fallback column", kGroup, asc, -1, asc, kSize, "apple banana cherry Apple -"},
            {"dates descending, a tie by the fallback column in that order", kDate, desc, -1, asc, kSize,
             "banana - apple Apple cherry"},
            {"the secondary key before the fallback", kDate, asc, kGroup, asc, kSize, "cherry apple Apple - banana"},
            {"a column without an answer: Qt's comparison of the cells", kNote, asc, -1, asc, -1,
             "apple Apple cherry banana -"},
        };
        for (const Case& c : cases) {
            // A new fixture for each case, because rows that tie keep the order they had: a sort
            // left over from the case before would show in the ties of the next.
            Fixture f;
            CVRQCustSortHeaderView* header = f.view.GetSortHeader();
            header->SetPrimarySortCol(c.primary);
            header->m_primarySortOrder = c.primaryOrder;
            header->SetSecondarySortCol(c.secondary);
            header->m_secondarySortOrder = c.secondaryOrder;
            // The fallback is a plain member and assigning it sorts nothing, so it is set, like
            // the header's keys, before Show attaches the model and starts the sort.
            f.proxy.m_fallbackSortCol = c.fallback;
            f.Show();
            // The message carries the case name and the order actually found, since a failure in
            // the loop would otherwise not tell which case it came from.
            QVERIFY2(f.Sorted() == QLatin1String(c.expected), qPrintable(QStringLiteral("%1: %2").arg(c.name, f.Sorted())));
        }
    }

    // A two-level header's keys; a plain header's sort indicator; without a
    // view the proxy's own keys, and never a secondary key.
    void keysComeFromTheViewOrTheProxy() {
        // The model stays empty because this test reads the sort keys and never the rows.
        QStandardItemModel model(0, kColumns);
        QTreeView plain;
        ColumnProxy onPlain(nullptr, &plain);
        onPlain.setSourceModel(&model);
        plain.setModel(&onPlain);
        plain.header()->setSortIndicator(kDate, Qt::DescendingOrder);
        QCOMPARE(onPlain.GetPrimarySortCol(), int(kDate));
        QCOMPARE(onPlain.GetPrimarySortOrder(), Qt::DescendingOrder);
        // A plain Qt header has one sort indicator, which serves as the primary key, so no column
        // is left to report as the secondary one.
        QCOMPARE(onPlain.GetSecondarySortCol(), -1);

        // Show is not called here. The keys are reached through the view given to the proxy's
        // constructor, and each change to the header is seen at the next call without a sort in
        // between.
        Fixture f;
        CVRQCustSortHeaderView* header = f.view.GetSortHeader();
        header->SetPrimarySortCol(kSize);
        header->SetSecondarySortCol(kName);
        header->m_secondarySortOrder = Qt::DescendingOrder;
        QCOMPARE(f.proxy.GetPrimarySortCol(), int(kSize));
        QCOMPARE(f.proxy.GetSecondarySortCol(), int(kName));
        QCOMPARE(f.proxy.GetSecondarySortOrder(), Qt::DescendingOrder);
        // No primary key in the header: the proxy's own.
        header->SetPrimarySortCol(-1);
        // Qt's own indicator is cleared as well as the header's primary key, so that neither names
        // a column and the proxy's own key has to answer.
        f.view.header()->setSortIndicator(-1, Qt::AscendingOrder);
        f.proxy.SetPrimarySortCol(kGroup);
        QCOMPARE(f.proxy.GetPrimarySortCol(), int(kGroup));

        ColumnProxy alone(nullptr, nullptr);
        // Without a view the primary key starts at column 0, not at -1, so such a proxy has a sort
        // column before anyone sets one.
        QCOMPARE(alone.GetPrimarySortCol(), 0);
        alone.SetPrimarySortCol(kNote);
        alone.SetPrimarySortOrder(Qt::DescendingOrder);
        QCOMPARE(alone.GetPrimarySortCol(), int(kNote));
        QCOMPARE(alone.GetPrimarySortOrder(), Qt::DescendingOrder);
        QCOMPARE(alone.GetSecondarySortCol(), -1);
    }
};

TMOX_QTEST_CLASS(CMOXSortFilterProxyModelTest)
#include "CMOXSortFilterProxyModel_test.moc"
