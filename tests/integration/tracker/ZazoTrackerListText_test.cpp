// The changelist list texts of the tracker's add-in, written and read.
#include <QtTest>

#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZazoTrackerListText.h"
#include "support/qt/QtTestMain.h"

using namespace zazotest;

namespace {

// Checks the text form of a string list in both directions: a count, then ":*" and the items
// joined by "*:*". The write test fills a list and compares its text; the read test parses a pair
// of texts into two lists, which this helper copies out for comparison. List positions run from 1
// to the count, not from 0. Each test empties its lists through EmptyListAndDeleteContents once
// the comparisons are done.
QStringList Items(const CZQStringList& list) {
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out << Q(*list.GetStringAt(i));
    return out;
}

}  // namespace

class ZazoTrackerListTextTest : public QObject {
    Q_OBJECT

private slots:
    void write_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("two") << QStringList{"12", "15"} << "2:*12*:*15";
        QTest::newRow("one") << QStringList{"12"} << "1:*12";
        // An empty list is the bare count, with no colon after it.
        QTest::newRow("none") << QStringList{} << "0";
    }
    void write() {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        CZQStringList list;
        FillList(list, items);
        QCOMPARE(Q(ZazoListText(list)), text);
        list.EmptyListAndDeleteContents();
    }

    // Both lists are read only when their counts agree and are positive.
    void read_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("firstItems");
        QTest::addColumn<QStringList>("secondItems");
        QTest::newRow("two and two") << "2:*12*:*15" << "2:*Work*:*Fix" << QStringList{"12", "15"}
                                     << QStringList{"Work", "Fix"};
        QTest::newRow("one and one") << "1:*12" << "1:*Work" << QStringList{"12"} << QStringList{"Work"};
        // Each text is well formed alone, but 2 against 1 leaves both lists empty rather than
        // reading the one pair they share.
        QTest::newRow("two and one") << "2:*12*:*15" << "1:*Work" << QStringList{} << QStringList{};
        QTest::newRow("zero") << "0:" << "0:" << QStringList{} << QStringList{};
        // The fault is in the first text only, yet the sound second one is not read either.
        QTest::newRow("no colon") << "1*12" << "1:*Work" << QStringList{} << QStringList{};
        QTest::newRow("not a number") << "x:*12" << "x:*Work" << QStringList{} << QStringList{};
        // The counts compared are the stated ones, 3 and 3. Reading then stops at the items
        // present, so each list gets one entry and no empty fillers.
        QTest::newRow("fewer items than counted") << "3:*12" << "3:*Work" << QStringList{"12"}
                                                  << QStringList{"Work"};
    }
    void read() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, firstItems);
        QFETCH(QStringList, secondItems);
        CZQStringList a, b;
        ZazoReadListTexts(Z(first), Z(second), a, b);
        QCOMPARE(Items(a), firstItems);
        QCOMPARE(Items(b), secondItems);
        a.EmptyListAndDeleteContents();
        b.EmptyListAndDeleteContents();
    }
};

TMOX_QTEST_CLASS(ZazoTrackerListTextTest)
#include "ZazoTrackerListText_test.moc"
