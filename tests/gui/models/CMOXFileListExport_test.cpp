// The view controller's file list export in its three forms (quotes,
// commas, "&", "<" and ">" in server texts) and the status bar's sizes.
#include <QLocale>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "support/qt/QtTestMain.h"

namespace {

typedef CMOXCommonBranchRepoFileViewController C;

// Two rows of three columns.
void Fill(QStandardItemModel& model) {
    // The empty cell in the second row reaches each format differently: a quoted empty field in
    // CSV, nothing before the tab in text, and &nbsp; in HTML.
    const char* cells[2][3] = {{"say \"hi\"", "a,b", "R&D <b>"}, {"", "9", "x>y"}};
    model.setColumnCount(3);
    for (auto& row : cells) {
        QList<QStandardItem*> items;
        for (const char* cell : row) items << new QStandardItem(QString::fromUtf8(cell));
        // The model takes ownership of the items here and deletes them with itself, so the bare
        // new needs no matching delete.
        model.appendRow(items);
    }
}

}  // namespace

class CMOXFileListExportTest : public QObject {
    Q_OBJECT

private slots:
    // The expected sizes group thousands with a comma, as in "1,024K", so the default locale is
    // fixed before any test runs instead of following the machine's.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void exportsEscapeServerTexts() {
        QStandardItemModel model;
        Fill(model);
        const struct {
            C::FileListExportFormat format;
            // Both picks the columns and sets their order: {2, 0} puts the third cell of each row
            // first and leaves the second out.
            QList<int> columns;
            const char* expected;
        } cases[] = {
            {C::kExportCSV, {0, 1, 2}, "\"say \"\"hi\"\"\",\"a,b\",\"R&D <b>\"\n\"\",\"9\",\"x>y\"\n"},
            {C::kExportCSV, {2, 0}, "\"R&D <b>\",\"say \"\"hi\"\"\"\n\"x>y\",\"\"\n"},
            {C::kExportText, {0, 1, 2}, "say \"hi\"\ta,b\tR&D <b>\n\t9\tx>y\n"},
            {C::kExportHTML,
             {0, 2},
             "<tr><td>say \"hi\"</td><td>R&amp;D "
             "&lt;b&gt;</td></tr>\n<tr><td>&nbsp;</td><td>x&gt;y</td></tr>\n"},
        };
        for (const auto& c : cases) {
            // Fresh for each case, because the rows are appended and an earlier case's text would
            // stay in front.
            CZQString out;
            C::WriteFileListRows(&model, c.columns, c.format, out);
            QCOMPARE(ToQString(out), QString::fromUtf8(c.expected));
        }
        // Appended to what is there; nothing for no rows or no model.
        CZQString out("head\n");
        C::WriteFileListRows(&model, {1}, C::kExportText, out);
        QCOMPARE(ToQString(out), QStringLiteral("head\na,b\n9\n"));
        QStandardItemModel empty;
        CZQString none;
        C::WriteFileListRows(&empty, {0}, C::kExportCSV, none);
        C::WriteFileListRows(nullptr, {0}, C::kExportCSV, none);
        // Both calls above share this string, so a write by either one fails the check.
        QVERIFY(none.IsEmpty());
    }

    void statusBarSizes() {
        const struct {
            int64_t bytes;
            const char* text;
        } cases[] = {
            {0, "0K"},
            {1, "1K"},
            {1024, "1K"},
            {1025, "2K"},
            {1048575, "1,024K"},
            {1023998976, "999,999K"},
            {1023998977, "977M"},
            {1024000000, "977M"},
        };
        // Kilobytes round up, so 1025 bytes give 2K. 1023998976 bytes are exactly 999,999K; one
        // byte more would round to 1,000,000K, and the text changes to megabytes: 976.56 becomes
        // 977M.
        for (const auto& c : cases) QCOMPARE(C::SelectionSizeText(c.bytes), QString::fromUtf8(c.text));
        QCOMPARE(C::StatusBarSelectionText(3, 12 * 1024, 10, 1024 * 1024),
                 QStringLiteral(" 3 selected files (12K), 10 files total (1,024K)"));
        // Each count picks its own singular or plural.
        QCOMPARE(C::StatusBarSelectionText(1, 1, 1, 1024),
                 QStringLiteral(" 1 selected file (1K), 1 file total (1K)"));
    }
};

TMOX_QTEST_CLASS(CMOXFileListExportTest)
#include "CMOXFileListExport_test.moc"
