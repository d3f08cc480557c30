// The save and print file list dialog over a source view's file list: the
// columns it starts from, the button rules and moves, the three exports with
// their header lines against literal bytes (titles from custom fields
// escaped), Return pressing the default button, saving (a failed save keeps
// the file and the dialog), printing to PDF (a page range past the list's
// one page prints those pages blank with their numbers).
#include "gui/browse/CMOXSavePrintFileListDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/FileListFixture.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "support/FileSizeLimit.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::FileListBranch;
using tmoxtest::ListOn;

// Compared as a whole entry of the messages that the driver collects, so it must match the
// dialog's wording to the letter. A successful save must not produce it either.
const QString kSaveFailed = QStringLiteral(
    "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.");

// A file that cannot be opened reads as the text <missing>, so it cannot be mistaken for an empty
// file, and a failed comparison shows which of the two happened.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file pane showing Main/src's two files; the custom field (column 14) is
// named with a quote and markup.
struct Pane {
    // The field definitions reach the model before the file list does, and the column state is
    // restored last, when the custom column already exists. The definition list is a local that
    // ends with this constructor.
    Pane() : controller(&branch.m_manager, nullptr, nullptr, &view) {
        CMOXCustomFieldList fields;
        auto* field = new CMOXCustomTextField;
        field->SetDBRecordID(8);
        field->SetName("Say \"hi\" <b>");
        fields.AddCustomField(field);
        controller.GetFileListModel()->slotCustomFieldDefinitionsChanged(&fields);
        // The second file name carries a quote and angle brackets, so one row exercises both the
        // quote doubling of the CSV export and the entity escaping of the HTML export.
        list = ListOn(branch, branch.m_src, "Main/src", {{"a.c", "1", 2, 10}, {"b\"<x>.c", "2", 2, 20}});
        controller.GetFileListModel()->DisplayFileListChanged(list, false);
        // Filename, then Version, shown.
        view.RestoreColumnState("1,250;2,100;Sort1,0;");
    }
    // The controller is built from the addresses of the branch's manager and of the view, so both
    // are declared ahead of it. Members are destroyed in reverse order, which also lets the
    // controller go first.
    FileListBranch branch{nullptr};
    CMOXSourceFileListView view{nullptr, nullptr};
    CMOXCommonBranchRepoFileViewController controller;
    CMOXFileListContainerModelItem* list = nullptr;
};

// A PDF's pages read back as text (pdftotext), each page's non-empty lines.
QList<QStringList> PdfPageLines(const QString& pdf) {
    QProcess run;
    // The dash sends the text to standard output. If pdftotext cannot be started, waitForFinished
    // returns false and the result is an empty list, which fails the callers' page check because
    // each row there expects at least one page.
    run.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
    // A form feed ends each page, so two pages read as "1\f2\f" split into three pieces, and the
    // last, empty one is dropped. Just that one piece goes: a blank page earlier in the document
    // still counts as a page.
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    QList<QStringList> lines;
    for (const QString& page : pages) {
        // The page's entry is added before its lines are looked at, so a page without text yields
        // an empty list instead of vanishing and shifting the pages after it.
        lines << QStringList();
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) lines.last() << line.trimmed();
    }
    return lines;
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

QString Text(const CZQString& s) { return ToQString(s); }

// Selects exactly these rows of the list.
void Select(QListWidget* list, std::initializer_list<int> rows) {
    // The old selection is cleared first, so an empty row list leaves nothing selected.
    // setSelected does not move the current row, and the rows must exist, since item() returns
    // null for a row outside the list.
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
}

// Enabled buttons as letters: R remove, T top, U up, D down, B bottom.
QString MoveEnables(const CMOXSavePrintFileListDlg& d) {
    // The letters come out in the fixed order R, T, U, D, B whatever the state, so expected
    // strings have to be written in that order: the first of three items gives "RDB", not "RBD".
    QString out;
    const std::pair<QPushButton*, char> buttons[] = {{d.m_buttonRemove, 'R'}, {d.m_buttonTop, 'T'},
                                                     {d.m_buttonMoveUp, 'U'}, {d.m_buttonMoveDown, 'D'},
                                                     {d.m_buttonBottom, 'B'}};
    for (const auto& button : buttons)
        if (button.first->isEnabled()) out += QLatin1Char(button.second);
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each one builds its own dialogs, so no
// selection or column choice carries over. The tests call the dialog's slots and read its widgets
// directly.
class CMOXSavePrintFileListDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots and runs none of them if it fails, so no dialog is
    // built without its resources.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void startsFromWhatTheViewShows() {
        Pane pane;
        CMOXSavePrintFileListDlg save(nullptr, nullptr, &pane.controller, true);
        QCOMPARE(Texts(save.m_listSelectedColumns), (QStringList{"Filename", "Version"}));
        QStringList available = Texts(save.m_listAvailableColumns);
        QVERIFY(available.contains("Say \"hi\" <b>"));
        QStringList sorted = available;
        // The expected order ignores case, so a title starting with a small letter sorts among the
        // capitals. Sorting a copy avoids listing the model's whole set of column titles here.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(available, sorted);
        QCOMPARE(save.windowTitle(), QStringLiteral("Save File List"));
        QCOMPARE(save.m_buttonSavePrint->text(), QStringLiteral("&Save As"));
        QCOMPARE(save.m_comboOutputFormat->count(), 3);
        QCOMPARE(save.m_comboOutputFormat->currentText(), QStringLiteral("HTML"));
        // isHidden is asked instead of isVisible because the dialog is never shown: until then
        // isVisible is false for its children, whether or not the dialog hid them itself.
        QVERIFY(!save.m_frameOutputFormat->isHidden());

        // Without a controller there is no view to take columns from, so both lists start empty.
        // Other tests use such a dialog to fill the lists with items of their own.
        CMOXSavePrintFileListDlg print(nullptr, nullptr, nullptr, false);
        QCOMPARE(print.windowTitle(), QStringLiteral("Print File List"));
        QCOMPARE(print.m_buttonSavePrint->text(), QStringLiteral("&Print..."));
        QVERIFY(print.m_frameOutputFormat->isHidden());
        QCOMPARE(print.m_listSelectedColumns->count() + print.m_listAvailableColumns->count(), 0);
    }

    void buttonsFollowTheSelection() {
        CMOXSavePrintFileListDlg d(nullptr, nullptr, nullptr, true);
        for (const char* title : {"A", "B", "C"}) d.m_listSelectedColumns->addItem(QString::fromLatin1(title));
        d.m_listAvailableColumns->addItem(QStringLiteral("Z"));
        // The first row checks the state before anything was ever selected. With three items, the
        // first can go down but not up, the middle one both ways, the last up but not down. Two
        // selected items can be removed but not moved, even when they are neighbours.
        const struct {
            std::initializer_list<int> chosen;
            const char* enabled;
        } rows[] = {{{}, ""}, {{0}, "RDB"}, {{1}, "RTUDB"}, {{2}, "RTU"}, {{0, 1}, "R"}, {{1, 2}, "R"}};
        for (const auto& row : rows) {
            Select(d.m_listSelectedColumns, row.chosen);
            QCOMPARE(MoveEnables(d), QString::fromLatin1(row.enabled));
        }
        Select(d.m_listAvailableColumns, {0});
        QVERIFY(d.m_buttonAdd->isEnabled());
        d.m_listAvailableColumns->clearSelection();
        QVERIFY(!d.m_buttonAdd->isEnabled());
        // One chosen item, selected: no moves.
        CMOXSavePrintFileListDlg one(nullptr, nullptr, nullptr, true);
        // A sole item is first and last at once, so both limits apply together and Remove is what
        // remains.
        one.m_listSelectedColumns->addItem(QStringLiteral("A"));
        Select(one.m_listSelectedColumns, {0});
        QCOMPARE(MoveEnables(one), QStringLiteral("R"));
    }

    void movesAndFocus() {
        const struct {
            const char* name;
            void (CMOXSavePrintFileListDlg::*slot)();
            int selected;
            const char* order;
            const char* focus;
        } rows[] = {
            {"top", &CMOXSavePrintFileListDlg::slotTop, 2, "CABD", "m_buttonMoveDown"},
            {"up", &CMOXSavePrintFileListDlg::slotMoveUp, 2, "ACBD", "m_buttonMoveUp"},
            {"up to the top", &CMOXSavePrintFileListDlg::slotMoveUp, 1, "BACD", "m_buttonMoveDown"},
            {"down", &CMOXSavePrintFileListDlg::slotMoveDown, 1, "ACBD", "m_buttonMoveDown"},
            {"down to the end", &CMOXSavePrintFileListDlg::slotMoveDown, 2, "ABDC", "m_buttonMoveUp"},
            {"bottom", &CMOXSavePrintFileListDlg::slotBottom, 0, "BCDA", "m_buttonMoveUp"},
            {"top of the first", &CMOXSavePrintFileListDlg::slotTop, 0, "ABCD", ""},
        };
        for (const auto& row : rows) {
            CMOXSavePrintFileListDlg d(nullptr, nullptr, nullptr, true);
            d.show();
            // QApplication::focusWidget returns null while no window of the application is active,
            // so the focus checks below need the dialog to be active before the slot runs.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            for (const char* title : {"A", "B", "C", "D"}) d.m_listSelectedColumns->addItem(QString::fromLatin1(title));
            Select(d.m_listSelectedColumns, {row.selected});
            (d.*row.slot)();
            QCOMPARE(Texts(d.m_listSelectedColumns).join(QString()), QString::fromLatin1(row.order));
            // An empty focus name marks the row where the item is already on top: the order must
            // stay the same, and neither focus nor selection is checked.
            if (*row.focus) {
                QVERIFY2(QApplication::focusWidget() &&
                             QApplication::focusWidget()->objectName() == QLatin1String(row.focus),
                         row.name);
                QCOMPARE(d.m_listSelectedColumns->selectedItems().size(), 1);
            }
        }
    }

    // Removing puts the items back at their sorted places, selected; adding
    // appends them to the chosen list in the order met.
    void addAndRemove() {
        Pane pane;
        CMOXSavePrintFileListDlg d(nullptr, nullptr, &pane.controller, true);
        Select(d.m_listSelectedColumns, {0});
        d.slotRemove();
        QCOMPARE(Texts(d.m_listSelectedColumns), QStringList{"Version"});
        const QStringList available = Texts(d.m_listAvailableColumns);
        // Checked before use, since a missing title gives -1 and item(-1) is null. The index stays
        // valid for the selection below because the available list is not changed in between.
        const int at = available.indexOf("Filename");
        QVERIFY(at >= 0);
        QVERIFY(d.m_listAvailableColumns->item(at)->isSelected());
        QCOMPARE(d.m_listAvailableColumns->selectedItems().size(), 1);
        QCOMPARE(d.m_listAvailableColumns->currentRow(), at);
        Select(d.m_listAvailableColumns, {at, available.indexOf("Say \"hi\" <b>")});
        d.slotAdd();
        // Version was left alone in the chosen list, so the two added columns come after it: one
        // plus two makes three, and the two new ones are the selected ones.
        QCOMPARE(Texts(d.m_listSelectedColumns).first(), QStringLiteral("Version"));
        QCOMPARE(d.m_listSelectedColumns->count(), 3);
        QCOMPARE(d.m_listSelectedColumns->selectedItems().size(), 2);
        QVERIFY(d.m_listAvailableColumns->selectedItems().isEmpty());
    }

    void exportsAgainstTheirBytes() {
        Pane pane;
        CMOXSavePrintFileListDlg d(nullptr, nullptr, &pane.controller, true);
        const QStringList available = Texts(d.m_listAvailableColumns);
        Select(d.m_listAvailableColumns, {available.indexOf("Say \"hi\" <b>")});
        d.slotAdd();
        // The string starts with text in it and is then reused for each format, so an export that
        // appended instead of replacing would show up in the comparison.
        CZQString out("left over");
        d.GetListAsCSV(out);
        // Each value is quoted and a quote inside is doubled, so b"<x>.c becomes "b""<x>.c"; angle
        // brackets stay as they are. The files have no value for the custom field, which gives an
        // empty pair of quotes.
        QCOMPARE(Text(out), QStringLiteral("\"Filename\",\"Version\",\"Say \"\"hi\"\" <b>\"\n"
                                           "\"a.c\",\"1\",\"\"\n\"b\"\"<x>.c\",\"2\",\"\"\n"));
        // Tab-delimited text neither quotes nor escapes. The empty third value still keeps its
        // separator, so each file's line ends with a tab before the line feed.
        d.GetListAsText(out);
        QCOMPARE(Text(out), QStringLiteral("Filename\tVersion\tSay \"hi\" <b>\na.c\t1\t\nb\"<x>.c\t2\t\n"));
        // Angle brackets become entities while the quote stays plain, which is enough in element
        // text. An empty value is written as a non-breaking space, so its cell is not empty.
        d.GetListAsHTML(out);
        QCOMPARE(Text(out),
                 QStringLiteral(
                     "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                     "charset=UTF-8\"><title>Tavrin MOX File List Report</title></head><body>\n"
                     "<h1><center>Tavrin MOX File List Report</center></h1>\n<table border>\n"
                     "<tr><th>Filename</th><th>Version</th><th>Say \"hi\" &lt;b&gt;</th></tr>\n"
                     "<tr><td>a.c</td><td>1</td><td>&nbsp;</td></tr>\n"
                     "<tr><td>b\"&lt;x&gt;.c</td><td>2</td><td>&nbsp;</td></tr>\n"
                     "</table>\n\n</body></html>\n"));
        // Nothing chosen: empty header lines, an empty header row.
        CMOXSavePrintFileListDlg none(nullptr, nullptr, nullptr, true);
        // With no columns and no files the CSV is the header's line feed alone.
        none.GetListAsCSV(out);
        QCOMPARE(Text(out), QStringLiteral("\n"));
        none.GetListAsHTML(out);
        QVERIFY(Text(out).contains(QStringLiteral("<table border>\n<tr></tr>\n</table>")));
    }

    void returnPressesTheDefaultButton() {
        Pane pane;
        CMOXSavePrintFileListDlg d(nullptr, nullptr, &pane.controller, true);
        bool fileDialog = false;
        // Each step handles the next modal window while exec() is running: Return in the chosen
        // list, then the file dialog, then the dialog again. A column is selected first, so that a
        // Return that acted on the selection would be noticed.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXSavePrintFileListDlg>([&](CMOXSavePrintFileListDlg&) {
                                      Select(d.m_listSelectedColumns, {0});
                                      d.m_listSelectedColumns->setFocus();
                                      QTest::keyClick(d.m_listSelectedColumns, Qt::Key_Return);
                                  }),
                                  [&](QWidget* modal) {
                                      // Recorded before the window is dealt with, so the test can
                                      // tell a file dialog from some other modal window that
                                      // Return might have opened.
                                      fileDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
                                      return tmoxqtest::ChooseFile(QString())(modal);
                                  },
                                  tmoxqtest::On<CMOXSavePrintFileListDlg>(
                                      [](CMOXSavePrintFileListDlg& dialog) { dialog.reject(); })});
        driver.Run([&] { d.exec(); });
        QVERIFY(driver.Done());
        QVERIFY(fileDialog);
        // Filename was selected when Return was pressed and is still chosen, so the key did not
        // reach Remove.
        QCOMPARE(Texts(d.m_listSelectedColumns), (QStringList{"Filename", "Version"}));
    }

    // Saving writes the chosen format; a failed save shows the message,
    // keeps the dialog open and leaves the file as it was.
    void savesOrKeepsTheFile() {
        enum Target { kNew, kExisting, kReadOnly, kFullDisk };
        const struct {
            const char* name;
            Target target;
            int format;
            bool saved;
        } rows[] = {
            {"new, tab-delimited", kNew, 2, true},
            {"existing, comma-delimited", kExisting, 1, true},
            {"read-only file", kReadOnly, 0, false},
            {"full disk", kFullDisk, 0, false},
        };
        for (const auto& row : rows) {
            if (row.target == kReadOnly && ::geteuid() == 0) continue;  // root writes anywhere
            Pane pane;
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("list.out"));
            const QByteArray before("what was there before the save, long enough to matter\n");
            // The full-disk row has an existing file too. The old content is 54 bytes times 100,
            // or 5400, against 46 for the comma-delimited export, so a save that did not cut the
            // file would leave a tail. The inner scope closes the file before the dialog touches
            // it.
            if (row.target != kNew) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(before.repeated(100));
            }
            if (row.target == kReadOnly) ::chmod(path.toLocal8Bit().constData(), 0444);
            CMOXSavePrintFileListDlg d(nullptr, nullptr, &pane.controller, true);
            d.m_comboOutputFormat->setCurrentIndex(row.format);
            // The expected text comes from the dialog's own export, taken before the save. This
            // test is about what reaches the disk; the formats are held against literal bytes
            // elsewhere.
            CZQString expected;
            row.format == 2 ? d.GetListAsText(expected) : row.format == 1 ? d.GetListAsCSV(expected)
                                                                          : d.GetListAsHTML(expected);
            bool stayed = false;
            // The steps must match the windows in order: the dialog, the file dialog, the
            // overwrite question when the file exists, and, after a failed save, the dialog once
            // more. That last turn is the proof that it stayed open, and rejecting it lets exec()
            // return.
            std::deque<tmoxqtest::Step> steps{
                tmoxqtest::On<CMOXSavePrintFileListDlg>([](CMOXSavePrintFileListDlg& dialog) { dialog.slotSave(); }),
                tmoxqtest::ChooseFile(path)};
            if (row.target != kNew) steps.push_back(tmoxqtest::Answer(QStringLiteral("&Yes")));  // overwrite?
            if (!row.saved)
                steps.push_back(tmoxqtest::On<CMOXSavePrintFileListDlg>([&](CMOXSavePrintFileListDlg& dialog) {
                    stayed = true;
                    dialog.reject();
                }));
            tmoxqtest::Driver driver(steps);
            QStringList messages;
            int result = 0;
            {
                // The limit lives in its own block around exec(), so it covers neither the
                // preparation of the old file nor the reading and reporting afterwards. The other
                // rows hold a null pointer and run without a limit.
                std::unique_ptr<tmoxtest::FileSizeLimit> full(
                    row.target == kFullDisk ? new tmoxtest::FileSizeLimit(64) : nullptr);
                messages = driver.Run([&] { result = d.exec(); });
            }
            QVERIFY2(driver.Done(), qPrintable(QString::fromLatin1(row.name) + messages.join('|')));
            QCOMPARE(result, row.saved ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QCOMPARE(stayed, !row.saved);
            QVERIFY2(messages.contains(kSaveFailed) == !row.saved, row.name);
            // A failed save must leave all 5400 old bytes, so truncating the file before the write
            // is known to succeed would fail here.
            QCOMPARE(ReadAll(path), row.saved ? QByteArray(expected.GetSafeStringPtr(), int(expected.GetLength()))
                                              : before.repeated(100));
        }
    }

    // The list prints on one page; the page range prints as given, the
    // pages past the list blank but for their numbers, and the dialog
    // closes. "numbers" are the page numbers in the order printed.
    void printsAsHtmlToPdf() {
        const struct {
            const char* name;
            int from, to;
            bool lastFirst;
            QList<int> numbers;
        } rows[] = {
            {"all pages", 0, 0, false, {1}},
            {"its one page", 1, 1, false, {1}},
            {"to one past its page", 1, 2, false, {1, 2}},
            {"one past its page", 2, 2, false, {2}},
            {"wholly past its page", 5, 9, false, {5, 6, 7, 8, 9}},
            {"from its page past it", 1, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}},
            {"last page first, all pages", 0, 0, true, {1}},
            {"last page first, wholly past its page", 5, 9, true, {9, 8, 7, 6, 5}},
            {"last page first, from its page past it", 1, 8, true, {8, 7, 6, 5, 4, 3, 2, 1}},
        };
        for (const auto& row : rows) {
            Pane pane;
            CMOXClientDoc doc;
            QTemporaryDir folder;
            const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
            CMOXSavePrintFileListDlg d(&doc, nullptr, &pane.controller, false);
            const tmoxqtest::Step toPdf = tmoxqtest::PrintToPdf(pdf);
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXSavePrintFileListDlg>([&](CMOXSavePrintFileListDlg& dialog) {
                     // One picture is enough, so just the first row takes it. A failing QVERIFY
                     // returns from this lambda, not from the test, and would leave before the
                     // click on Print.
                     if (row.from == 0 && !row.lastFirst)
                         QVERIFY(dialog.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("print-file-list.png"))));
                     dialog.m_buttonSavePrint->click();
                 }),
                 [&](QWidget* modal) {
                     auto* print = qobject_cast<QPrintDialog*>(modal);
                     // Range and order are set on the print dialog's own printer before toPdf
                     // handles the dialog, so they are in place when printing starts.
                     if (print && row.from) {
                         print->printer()->setPrintRange(QPrinter::PageRange);
                         print->printer()->setFromTo(row.from, row.to);
                     }
                     if (print && row.lastFirst) print->printer()->setPageOrder(QPrinter::LastPageFirst);
                     return toPdf(modal);
                 }});
            int result = 0;
            driver.Run([&] { result = d.exec(); });
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(ReadAll(pdf).left(5), QByteArray("%PDF-"));
            // Each page shows its number; only page 1 holds the list.
            const QList<QStringList> pages = PdfPageLines(pdf);
            QList<int> numbers;
            for (const QStringList& lines : pages) {
                // The page number is the last line of text. A page without lines, or one that ends
                // in something else, gives 0, which no row expects.
                const int number = lines.isEmpty() ? 0 : lines.last().toInt();
                numbers << number;
                // Checked both ways: page 1 must hold the file name and the other pages must not.
                QVERIFY2(lines.contains(QStringLiteral("a.c")) == (number == 1), row.name);
                if (number != 1) QCOMPARE(lines, QStringList(QString::number(number)));
            }
            // The numbers are collected in the PDF's physical order, so this one comparison covers
            // the page count, the range and the direction.
            QVERIFY2(numbers == row.numbers, row.name);
        }
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this .cpp, so its
// meta-object code has to be compiled in here.
TMOX_QTEST_CLASS(CMOXSavePrintFileListDlgTest)
#include "CMOXSavePrintFileListDlg_test.moc"
