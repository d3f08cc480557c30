// The filtered search progress dialog: its label and bar from the server's
// texts, the files found so far joined in arrival order, and the arrow
// cursor set once and restored once.
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXAdvancedFilterProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// A list that tells when it is deleted.
struct WatchedList : CMOXFileList {
    // The flag belongs to the test and has to outlive the list, because the destructor writes
    // through this pointer.
    explicit WatchedList(bool* deleted) : m_deleted(deleted) {}
    ~WatchedList() override { *m_deleted = true; }
    bool* m_deleted;
};

// Fills the list it is given and hands it back, so the call can sit inside the one that passes the
// list on. With nullAfterFirst an empty slot follows the first row: {"e", "d"} becomes e, null, d.
// Positions count from 1, so GetCount() + 1 is the place behind the last row.
CMOXFileList* Files(CMOXFileList* list, std::initializer_list<const char*> names, bool nullAfterFirst = false) {
    bool first = true;
    for (const char* name : names) {
        auto* row = new CMOXFileListObj();
        row->m_name = name;
        list->AddMOXFileListObjToList(row, false, false);
        if (first && nullAfterFirst) {
            CMOXFileListObj* none = nullptr;
            list->InsertItemsAt(1, list->GetCount() + 1, &none);
        }
        first = false;
    }
    return list;
}

// A null list gives an empty string, as the loop condition tests the pointer first. A null row is
// spelled out, so an empty slot that survives a join shows in the comparison.
QString Names(const CMOXFileList* list) {
    QStringList names;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        names << (row ? ToQString(row->m_name) : QStringLiteral("<null>"));
    }
    return names.join(' ');
}

// The Stop button, as the user clicks it.
void Stop(CMOXAdvancedFilterProgressDlg& dialog) { dialog.findChild<QPushButton*>()->click(); }

// BitmapCursor stands for "no override cursor"; the tests expect only the wait and arrow shapes,
// so the two cases cannot be confused.
Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

}  // namespace

class CMOXAdvancedFilterProgressDlgTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot first and skips the tests if it fails, so no dialog is built without
    // the resources.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void construction() {
        CMOXAdvancedFilterProgressDlg dialog(CZQString("Working..."), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tavrin MOX"));
        QCOMPARE(dialog.labelText(), QStringLiteral("Working..."));
        QCOMPARE(dialog.minimumDuration(), 3500);
        QPushButton* stop = dialog.findChild<QPushButton*>();
        QVERIFY(stop);
        QCOMPARE(stop->text(), QStringLiteral("Stop"));
        // Construction alone neither shows the dialog nor touches the cursor; both happen at the
        // first UpdateProgressText, which progressText() checks.
        QVERIFY(!dialog.isVisible());
        QVERIFY(!QApplication::overrideCursor());
        std::unique_ptr<CMOXFileList> none(dialog.TakeAsyncResults());
        QVERIFY(!none);
    }

    // The server's text counts only when it holds two numbers above zero: "120 of 4000" sets the
    // bar to 120 of 4000 and the count of 25 is ignored. Otherwise the label falls back to the
    // count, and the bar keeps QProgressDialog's untouched state, maximum 100 and value -1.
    void progressText_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        const QString counted = QStringLiteral("     Searched 25 files...");
        QTest::newRow("no server text") << 25 << "" << counted << 100 << -1;
        QTest::newRow("done of total") << 25 << "120 of 4000" << "Searched 120 of 4000 files..." << 4000 << 120;
        QTest::newRow("none done") << 25 << "0 of 4000" << counted << 100 << -1;
        QTest::newRow("no total") << 25 << "120 of 0" << counted << 100 << -1;
        QTest::newRow("one number") << 25 << "120" << counted << 100 << -1;
        QTest::newRow("no numbers") << 25 << "Searching" << counted << 100 << -1;
        QTest::newRow("negative count") << -3 << "" << "     Searched -3 files..." << 100 << -1;
    }
    void progressText() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(int, maximum);
        QFETCH(int, value);
        CMOXAdvancedFilterProgressDlg dialog(CZQString("Working..."), nullptr);
        dialog.UpdateProgressText(count, CZQString(text.toUtf8().constData()));
        QCOMPARE(dialog.labelText(), label);
        QCOMPARE(dialog.minimum(), 0);
        QCOMPARE(dialog.maximum(), maximum);
        QCOMPARE(dialog.value(), value);
        // Visible at once, although the minimum duration is 3500 ms: the update shows the dialog
        // without waiting for it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(OverrideShape(), Qt::ArrowCursor);
    }

    void resultsJoinInOrder() {
        CMOXAdvancedFilterProgressDlg dialog(CZQString("Working..."), nullptr);
        dialog.AddToListOfAsyncResults(nullptr);
        bool firstDeleted = false;
        bool secondDeleted = false;
        auto* first = new WatchedList(&firstDeleted);
        dialog.AddToListOfAsyncResults(Files(first, {"a", "b", "c"}));
        // The names are out of alphabetical order, so a join that sorted them would fail below,
        // and the null slot between them must not reach the joined list.
        dialog.AddToListOfAsyncResults(Files(new WatchedList(&secondDeleted), {"e", "d"}, true));
        QVERIFY(!firstDeleted);
        // The first list becomes the collection itself; a later one gives up its rows and is
        // deleted.
        QVERIFY(secondDeleted);
        // Files that arrive after Stop are still collected.
        Stop(dialog);
        QVERIFY(dialog.wasCanceled());
        dialog.AddToListOfAsyncResults(nullptr);
        dialog.AddToListOfAsyncResults(Files(new CMOXFileList(), {"f"}));
        std::unique_ptr<CMOXFileList> held(dialog.TakeAsyncResults());
        QVERIFY(held.get() == first);
        QCOMPARE(Names(held.get()), QStringLiteral("a b c e d f"));
        // Taking the results passes ownership to the caller and leaves the dialog with none, so a
        // second call gives null.
        std::unique_ptr<CMOXFileList> none(dialog.TakeAsyncResults());
        QVERIFY(!none);
        held->EmptyListAndDeleteContents();
    }

    // The arrow replaces whatever cursor was overridden before, and the
    // dialog hands that one back exactly once however it ends.
    void cursorSetOnceRestoredOnce_data() {
        QTest::addColumn<int>("updates");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("one update, cancelled") << 1 << true;
        QTest::newRow("two updates, cancelled") << 2 << true;
        QTest::newRow("one update, destroyed") << 1 << false;
        QTest::newRow("three updates, destroyed") << 3 << false;
        QTest::newRow("no update, cancelled") << 0 << true;
    }
    void cursorSetOnceRestoredOnce() {
        QFETCH(int, updates);
        QFETCH(bool, cancel);
        // The test's own wait cursor lies under the dialog's arrow on Qt's override stack. An
        // arrow pushed twice would still be on top after one restore, and a restore too many would
        // take the wait cursor off.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        {
            CMOXAdvancedFilterProgressDlg dialog(CZQString("Working..."), nullptr);
            for (int i = 0; i < updates; ++i) {
                dialog.UpdateProgressText(i, CZQString());
                QCOMPARE(OverrideShape(), Qt::ArrowCursor);
            }
            if (cancel) {
                Stop(dialog);
                QCOMPARE(OverrideShape(), Qt::WaitCursor);
                // The second click, and the destructor after it, must not restore again.
                Stop(dialog);
            }
        }
        // The inner scope has ended, so the dialog's destructor has run before this check.
        QCOMPARE(OverrideShape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }
};

TMOX_QTEST_CLASS(CMOXAdvancedFilterProgressDlgTest)
#include "CMOXAdvancedFilterProgressDlg_test.moc"
