// The results of rolling back a promote, without a server: the selection
// as the dialog's members give it (the count, the first selected row and its
// record, and the one selected row that holds a record), and the size it
// first opens at with a long path in its list.
#include "gui/operations/CRollbackPromoteRebaseResultsDlg.h"

#include <QCoreApplication>
#include <QtTest>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/CRollbackFileResult.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

CRollbackFileResult* Result(const char* repository, const char* name) {
    auto* record = new CRollbackFileResult();
    record->m_repositoryPath = CZQString(repository);
    record->m_name = CZQString(name);
    record->m_version = "2";
    record->m_status = kRollbackChanges;
    return record;
}

}  // namespace

class CRollbackPromoteRebaseResultsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theSelectionAndTheFirstSize() {
        CMOXClientDoc doc(true);
        auto* results = new CRollbackFileResultList();
        results->AddMOXFileListObjToList(Result("Main", "a.txt"), false, false);
        results->AddMOXFileListObjToList(Result("Main", "b.txt"), false, false);
        results->AddMOXFileListObjToList(
            Result("Main/projects/tavrin/desktop-client/source/widgets/difference-views/text",
                   "a-file-whose-name-is-long-enough-to-need-more-room-than-the-window.txt"),
            false, false);
        CRollbackPromoteRebaseResultsDlg dialog(
            nullptr, &doc, CRollbackPromoteRebaseResultsDlg::kRollbackPromote, CZQString("Dev"),
            CZQString("Main"), results, CZQString("c"), 0, nullptr);
        QStringList failures;
        QSize shown;
        const auto check = [&](bool ok, const char* what) {
            if (!ok) failures << QString::fromUtf8(what);
        };
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CRollbackPromoteRebaseResultsDlg>([&](CRollbackPromoteRebaseResultsDlg& d) {
                for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                shown = d.size();
                QTreeWidget* list = d.m_listResults;
                const auto select = [&](std::initializer_list<int> rows) {
                    list->clearSelection();
                    for (int row : rows) list->topLevelItem(row)->setSelected(true);
                };
                const auto row = [&](int i) {
                    return static_cast<CRollbackPromotRebaseResultsListItem*>(list->topLevelItem(i));
                };
                CRollbackPromotRebaseResultsListItem* outRow = row(0);
                CRollbackFileResult* outRecord = row(0)->Record();
                // Two rows: the first in list order, no single row.
                select({1, 0});
                check(d.GetSelectedCount() == 2, "count of two");
                check(d.GetSingleSelectedItem() == row(0), "first of two");
                check(d.GetSingleSelectedItemData() == row(0)->Record(), "first record of two");
                check(!d.GetSingleSelectedItemLVItemAndData(outRow, outRecord) && !outRow && !outRecord,
                      "two rows");
                // One row that holds a record.
                select({1});
                check(d.GetSelectedCount() == 1, "count of one");
                check(d.GetSingleSelectedItemLVItemAndData(outRow, outRecord) && outRow == row(1) &&
                          outRecord == row(1)->Record() && outRecord,
                      "one row");
                // One row whose record is gone (rolled back).
                row(2)->SetRecord(nullptr);
                select({2});
                check(d.GetSelectedCount() == 1, "count of a row without record");
                check(d.GetSingleSelectedItem() == row(2), "the row without record");
                check(!d.GetSingleSelectedItemData(), "no record");
                check(!d.GetSingleSelectedItemLVItemAndData(outRow, outRecord) && !outRow && !outRecord,
                      "a row without record");
                select({});
                check(
                    d.GetSelectedCount() == 0 && !d.GetSingleSelectedItem() && !d.GetSingleSelectedItemData(),
                    "none");
                d.reject();
            })});
        driver.Run([&] { dialog.exec(); });
        QVERIFY(driver.Done());
        // No layout remembered: the first-show size, not widened to the
        // long path (the list scrolls).
        QCOMPARE(shown, QSize(600, 400));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(" | ")));
    }
};

TMOX_QTEST_CLASS(CRollbackPromoteRebaseResultsDlgTest)
#include "CRollbackPromoteRebaseResultsDlg_test.moc"
