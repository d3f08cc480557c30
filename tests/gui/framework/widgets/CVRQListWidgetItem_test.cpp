// List widget items sort by their typed sort value, else by text ignoring
// case first.
#include <QListWidget>
#include <QtTest>

#include "gui/framework/widgets/CVRQListWidgetItem.h"
#include "support/qt/QtTestMain.h"

// Fills a list widget from a data table, sorts it ascending and compares the order of the texts.
// Sort values of a comparable type decide the order; otherwise the texts do, first without regard
// to case and then with it.
class CVRQListWidgetItemTest : public QObject {
    Q_OBJECT

private slots:
    void ordering_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("int values, not the texts") << QStringList{"ten", "nine"} << QVariantList{10, 9}
                                                   << QStringList{"nine", "ten"};
        // Read as a signed 32-bit number, 4000000000 would be -294967296 and would sort before 3.
        QTest::newRow("unsigned above the signed range")
            << QStringList{"big", "small"} << QVariantList{4000000000u, 3u} << QStringList{"small", "big"};
        QTest::newRow("dates") << QStringList{"later", "earlier"}
                               << QVariantList{QDate(2024, 1, 2), QDate(2023, 5, 1)} << QStringList{"earlier", "later"};
        // The two values have different types and cannot be ranked against each other, so "a"
        // comes before "b".
        QTest::newRow("int beside a string value: texts decide")
            << QStringList{"b", "a"} << QVariantList{1, QStringLiteral("z")} << QStringList{"a", "b"};
        QTest::newRow("texts ignore case") << QStringList{"Gamma", "beta"} << QVariantList{QVariant(), QVariant()}
                                           << QStringList{"beta", "Gamma"};
        // Ignoring case the two are equal; the second comparison puts "B" first.
        QTest::newRow("upper case first on a tie") << QStringList{"beta", "Beta"}
                                                   << QVariantList{QVariant(), QVariant()} << QStringList{"Beta", "beta"};
    }
    void ordering() {
        QFETCH(QStringList, texts);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, sorted);
        QListWidget list;
        for (int i = 0; i < texts.size(); ++i) {
            auto* item = new CVRQListWidgetItem(texts.at(i), &list);
            // The sort value lives in the role after Qt::UserRole. An invalid value in the table
            // means that the item gets none.
            if (values.at(i).isValid()) item->setData(Qt::UserRole + 1, values.at(i));
        }
        list.sortItems(Qt::AscendingOrder);
        QStringList shown;
        for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
        QCOMPARE(shown, sorted);
    }
};
TMOX_QTEST_CLASS(CVRQListWidgetItemTest)

#include "CVRQListWidgetItem_test.moc"
