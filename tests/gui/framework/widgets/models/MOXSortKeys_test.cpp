// The one comparison of the sort keys, in the two orders the lists ask of it
// beyond the keys: rows that stand in an order of their own before any key
// (greyed rows last, whichever way the primary key runs, and that order not
// turned round with a secondary key of the other direction), and a column
// whose secondary key decides, tie or not (the changelists tree's columns a
// row kind has no value of its own in). The rows are sorted as Qt sorts:
// a descending sort asks with the operands exchanged.
#include <QtTest>

#include <algorithm>
#include <optional>
#include <vector>

#include "gui/framework/widgets/models/MOXSortKeys.h"
#include "support/qt/QtTestMain.h"

namespace {

struct Row {
    QString name;
    bool greyed;
    int values[2];  // columns 0 and 1
};

// Two rows as the comparison asks for them; greyed rows go last as the
// client's trees put them; with decidingColumn, the secondary key decides
// that column whatever its values say.
struct Rows {
    const Row& mine;
    const Row& theirs;
    Qt::SortOrder primaryOrder;
    int decidingColumn;

    std::optional<int> Ahead(int) const {
        if (mine.greyed && !theirs.greyed) return primaryOrder == Qt::DescendingOrder ? -1 : 1;
        if (theirs.greyed && !mine.greyed) return primaryOrder == Qt::AscendingOrder ? -1 : 1;
        return std::nullopt;
    }
    std::optional<MOXColumnOrder> Compare(int column, bool reversed) const {
        const int a = mine.values[column], b = theirs.values[column];
        const int r = a < b ? -1 : (a > b ? 1 : 0);
        return MOXColumnOrder{reversed ? -r : r, column == decidingColumn};
    }
    int BreakTie(int, bool) const { return 0; }
    int Unordered() const { return 0; }
};

QString Sorted(std::vector<Row> rows, const MOXSortKeys& keys, int decidingColumn) {
    const auto less = [&](const Row& a, const Row& b) {
        return MOXCompareByKeys(keys, keys.primary, Rows{a, b, keys.primaryOrder, decidingColumn}) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return keys.primaryOrder == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    QString names;
    for (const Row& row : rows) names += row.name;
    return names;
}

}  // namespace

class MOXSortKeysTest : public QObject {
    Q_OBJECT

private slots:
    void ordersBeyondTheKeys_data() {
        QTest::addColumn<int>("primaryOrder");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("secondaryOrder");
        QTest::addColumn<int>("decidingColumn");
        QTest::addColumn<QString>("order");
        const int up = Qt::AscendingOrder, down = Qt::DescendingOrder;
        // Rows: a greyed (1, 1), b (1, 2), c (1, 1), d greyed (0, 3), e (2, 0).
        QTest::newRow("greyed last, ascending, secondary the same way") << up << 1 << up << -1 << "cbeda";
        QTest::newRow("greyed last, ascending, secondary the other way") << up << 1 << down << -1 << "bceda";
        QTest::newRow("greyed last, descending, secondary the other way") << down << 1 << up << -1 << "ecbad";
        QTest::newRow("greyed last, descending, secondary the same way") << down << 1 << down << -1 << "ebcad";
        QTest::newRow("greyed last, no secondary key") << up << -1 << up << -1 << "bceda";
        QTest::newRow("the secondary key decides, tie or not") << up << 1 << up << 0 << "ecbad";
        QTest::newRow("the secondary key decides, the other way") << up << 1 << down << 0 << "bceda";
        QTest::newRow("a deciding column without a secondary key") << up << -1 << up << 0 << "bceda";
    }
    void ordersBeyondTheKeys() {
        QFETCH(int, primaryOrder);
        QFETCH(int, secondary);
        QFETCH(int, secondaryOrder);
        QFETCH(int, decidingColumn);
        QFETCH(QString, order);
        const std::vector<Row> rows = {{"a", true, {1, 1}}, {"b", false, {1, 2}}, {"c", false, {1, 1}},
                                       {"d", true, {0, 3}}, {"e", false, {2, 0}}};
        const MOXSortKeys keys{0, Qt::SortOrder(primaryOrder), secondary, Qt::SortOrder(secondaryOrder)};
        QCOMPARE(Sorted(rows, keys, decidingColumn), order);
    }
};

TMOX_QTEST_CLASS(MOXSortKeysTest)
#include "MOXSortKeys_test.moc"
