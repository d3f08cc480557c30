// The annotate results window: selection by blocks from clicks and keys,
// the Go To Line dialog, the promote and rebase links, the header's column
// menu, the window's keys and its saved layout.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "gui/panes/history/CMOXAnnotateTreeView.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXEvent.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

Q_DECLARE_METATYPE(CZQString)

namespace {

using Model = CMOXAnnotateListModel;

CMOXAnnotationEventData* Event(int16_t type, const char* user, const char* version) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(type);
    event->SetUserName(CZQString(user));
    event->SetVersion(CZQString(version));
    if (type == 12) {
        event->SetBranchName(CZQString("Dev"));
        event->SetBranchVersion(CZQString("7"));
    }
    return new CMOXAnnotationEventData(event, true);
}

// Blocks by line: 1-2 version 1 (ann), 3 version 9 (no event), 4-5
// version 2 (bob, promoted from Dev), 6 version 1 (ann), then lines 7 to
// 60 of version 3 (ann), so that the list scrolls.
void Fill(CMOXAnnotateResultsWindow& window) {
    auto* lines = new CMOXAnnotationLineList;
    const uint32_t versions[] = {1, 1, 9, 2, 2, 1};
    for (uint32_t version : versions)
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("line"), version, 1));
    for (int i = 7; i <= 60; ++i)
        lines->AddAnnotationLineToList(
            new CMOXAnnotationLine(CZQStringFromQString(QStringLiteral("text %1").arg(i)), 3, 1));
    auto* events = new CMOXAnnotationEventDataList;
    events->AddAnnotationEventDataToList(Event(4, "ann", "1"));
    events->AddAnnotationEventDataToList(Event(12, "bob", "2"));
    events->AddAnnotationEventDataToList(Event(4, "ann", "3"));
    window.SetAnnotationData(CZQString("Main"), CZQString("Main/src/a.c"), lines, events);
}

// The 1-based lines whose rows are selected.
QList<int> SelectedLines(const CMOXAnnotateResultsWindow& window) {
    QList<int> out;
    QAbstractItemModel* model = window.m_list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (window.m_list->selectionModel()->isSelected(model->index(row, 0))) out << row + 1;
    return out;
}

QList<int> Range(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i) out << i;
    return out;
}

void ClickCell(CMOXAnnotateResultsWindow& window, int row, int column) {
    const QRect cell = window.m_list->visualRect(window.m_list->model()->index(row, column));
    QTest::mouseClick(window.m_list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

struct Shown {
    Shown() : window(nullptr, nullptr) {
        Fill(window);
        window.resize(700, 300);
        window.show();
        for (int column = 0; column < Model::kColumnCount; ++column) window.m_list->setColumnHidden(column, false);
        window.m_list->header()->resizeSections(QHeaderView::ResizeToContents);
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    CMOXAnnotateResultsWindow window;
    bool exposed = false;
};

}  // namespace

class CMOXAnnotateResultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        qRegisterMetaType<CZQString>();
    }

    // A click selects by its column; the same column of a selected cell
    // keeps the selection; below the last row clears it.
    void clicksSelectBlocks_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("user of line 1: every block of ann") << 0 << int(Model::kUser)
                                                             << (QList<int>{1, 2, 6} + Range(7, 60));
        QTest::newRow("version of line 4: its version") << 3 << int(Model::kVersion) << QList<int>{4, 5};
        QTest::newRow("timestamp of line 1: its version") << 0 << int(Model::kTimestamp) << QList<int>{1, 2, 6};
        QTest::newRow("event type of line 1: every check-in block") << 0 << int(Model::kEventType)
                                                                    << (QList<int>{1, 2, 6} + Range(7, 60));
        QTest::newRow("content of line 2: its block") << 1 << int(Model::kContent) << QList<int>{1, 2};
        QTest::newRow("line # of line 6: its block") << 5 << int(Model::kLineNumber) << QList<int>{6};
        QTest::newRow("user of line 3, no event: its block") << 2 << int(Model::kUser) << QList<int>{3};
    }
    void clicksSelectBlocks() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<int>, selected);
        Shown shown;
        QVERIFY(shown.exposed);
        ClickCell(shown.window, row, column);
        QCOMPARE(SelectedLines(shown.window), selected);
        QCOMPARE(shown.window.GetController().GetMarkedLine(), uint32_t(row + 1));
        QCOMPARE(shown.window.m_list->currentIndex().row(), row);
    }

    void clickAgainKeepsOrRebuilds() {
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateResultsWindow& window = shown.window;
        ClickCell(window, 0, Model::kContent);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        // The same column of a selected line: kept.
        ClickCell(window, 1, Model::kContent);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        QCOMPARE(window.GetController().GetMarkedLine(), 2u);
        // Another column of the same line: rebuilt for that column.
        ClickCell(window, 1, Model::kVersion);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2, 6}));
        // Below the last row (the list scrolled to its end): cleared, the
        // marker stays.
        window.m_list->scrollToBottom();
        const QRect last = window.m_list->visualRect(window.m_list->model()->index(59, 0));
        const QPoint below(last.center().x(), last.bottom() + 5);
        QVERIFY(below.y() < window.m_list->viewport()->height());
        QTest::mouseClick(window.m_list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
        QCOMPARE(SelectedLines(window), QList<int>());
        QCOMPARE(window.GetController().GetMarkedLine(), 2u);
    }

    // Control+Down and Control+Up walk the annotated blocks; Up and Down
    // only scroll.
    void keysWalkBlocks() {
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateResultsWindow& window = shown.window;
        CMOXAnnotateTreeView* list = window.m_list;
        list->setFocus();
        // First marked: line 1 (the first annotated line).
        QCOMPARE(window.GetController().GetMarkedLine(), 1u);
        list->SelectFirstAnnotatedBlock();
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        // Down: line 3 has no event, so the next annotated block is 4-5.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), (QList<int>{4, 5}));
        QCOMPARE(list->currentIndex().row(), 3);
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), QList<int>{6});
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), Range(7, 60));
        // The line above the block is the view's top line.
        QCOMPARE(list->indexAt(QPoint(5, 1)).row(), 5);
        // The last block: nothing changes.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), Range(7, 60));
        // Up lands on the last line of the block above.
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), QList<int>{6});
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), (QList<int>{4, 5}));
        QCOMPARE(list->currentIndex().row(), 4);
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        // The first block: nothing changes.
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        // Plain Down scrolls; the current line, selection and marker stay.
        const uint32_t marked = window.GetController().GetMarkedLine();
        const int before = list->verticalScrollBar()->value();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->verticalScrollBar()->value() > before);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        QCOMPARE(window.GetController().GetMarkedLine(), marked);
        // From a line outside the selection, its own block counts.
        list->SelectNextAnnotatedBlockFromIndex(list->model()->index(5, 0));
        QCOMPARE(SelectedLines(window), QList<int>{6});
        QCOMPARE(list->LocateNextAnnotatedBlockFromIndex(list->model()->index(2, 0)).row(), 3);
    }

    // The promote cell is a link; a click asks for the related branch with
    // the link's three pieces, a link that does not split in three asks
    // nothing.
    void promoteLinks() {
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateTreeView* list = shown.window.m_list;
        QCOMPARE(CMOXAnnotateTreeView::BuildPromoteRebaseHyperlinkString(CZQString("Dev"), CZQString("7"),
                                                                         CZQString("2")),
                 CZQString("Dev:7:2:"));
        auto* cell = dynamic_cast<CVRQHyperlinkTreeViewCell*>(
            list->indexWidget(list->model()->index(3, Model::kEventType)));
        QVERIFY(cell);
        QCOMPARE(cell->GetLink(), CZQString("Dev:7:2:"));
        QCOMPARE(cell->GetDisplayText(), CZQString(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(12), false)));
        QVERIFY(!list->indexWidget(list->model()->index(0, Model::kEventType)));
        QVERIFY(!list->indexWidget(list->model()->index(4, Model::kEventType)));
        QSignalSpy asked(list, &CMOXAnnotateTreeView::annotateFileInRelatedBranch);
        emit cell->linkActivated(QStringLiteral("Dev:7:2:"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].value<CZQString>(), CZQString("Dev"));
        QCOMPARE(asked[0][1].value<CZQString>(), CZQString("7"));
        QCOMPARE(asked[0][2].value<CZQString>(), CZQString("2"));
        for (const char* bad : {"Dev:7:", "De:v:7:2:", "::7:2:", ""}) emit cell->linkActivated(QString::fromUtf8(bad));
        QCOMPARE(asked.count(), 1);
    }

    // The dialog's number: a whole number from 1 to the last line (typing
    // more gives the last); 0 or no number cancels.
    void goToLineDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<uint>("line");
        QTest::newRow("1, the first") << "1" << true << 1u;
        QTest::newRow("60, the last") << "60" << true << 60u;
        QTest::newRow("61, one past: the last") << "61" << true << 60u;
        QTest::newRow("0") << "0" << false << 5u;
        QTest::newRow("empty") << "" << false << 5u;
        QTest::newRow("letters") << "ab" << false << 5u;
    }
    void goToLineDialog() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(uint, line);
        uint32_t chosen = 5;
        CMOXAnnotateGoToLineDlg dialog(60, &chosen, nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Go To Line"));
        QCOMPARE(dialog.m_labelLineNumber->text(), QStringLiteral("Line number (1 - 60):"));
        QCOMPARE(dialog.m_editLineNumber->text(), QStringLiteral("5"));
        QCOMPARE(dialog.m_editLineNumber->selectedText(), QStringLiteral("5"));
        dialog.m_editLineNumber->clear();
        QTest::keyClicks(dialog.m_editLineNumber, typed);
        dialog.m_buttonOK->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(chosen, uint32_t(line));
    }

    // Go To from the window: the marked line first, the chosen one marked
    // after; the selection stays.
    void goToFromTheWindow() {
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateResultsWindow& window = shown.window;
        ClickCell(window, 1, Model::kContent);
        QString first;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAnnotateGoToLineDlg>([&](CMOXAnnotateGoToLineDlg& dialog) {
            first = dialog.m_editLineNumber->text();
            dialog.m_editLineNumber->setText(QStringLiteral("42"));
            dialog.m_buttonOK->click();
        })});
        QCOMPARE(driver.Run([&] { window.m_buttonGoTo->click(); }), QStringList());
        QCOMPARE(first, QStringLiteral("2"));
        QCOMPARE(window.GetController().GetMarkedLine(), 42u);
        QCOMPARE(SelectedLines(window), (QList<int>{1, 2}));
        const QRect shownRow = window.m_list->visualRect(window.m_list->model()->index(41, 0));
        QVERIFY(window.m_list->viewport()->rect().contains(shownRow.center()));
        // Control+G opens it too; Cancel moves nothing.
        tmoxqtest::Driver cancel({tmoxqtest::On<CMOXAnnotateGoToLineDlg>(
            [&](CMOXAnnotateGoToLineDlg& dialog) { dialog.m_buttonCancel->click(); })});
        cancel.Run([&] { QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier); });
        QVERIFY(cancel.Done());
        QCOMPARE(window.GetController().GetMarkedLine(), 42u);
    }

    // Control+F goes to the search field, F3 and Shift+F3 search on; the
    // window names itself to assistive tools.
    void windowKeys() {
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateResultsWindow& window = shown.window;
        QCOMPARE(window.accessibleName(), QStringLiteral("Annotate Results dialog"));
        QCOMPARE(window.accessibleDescription(), QStringLiteral("Use this dialog to view annotate results"));
        window.activateWindow();
        window.m_list->setFocus();
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(window.m_editFind->hasFocus());
        window.m_editFind->setText(QStringLiteral("TEXT 1"));
        QTest::keyClick(&window, Qt::Key_F3);
        QCOMPARE(window.GetController().GetMarkedLine(), 10u);
        QTest::keyClick(&window, Qt::Key_F3);
        QCOMPARE(window.GetController().GetMarkedLine(), 11u);
        QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(window.GetController().GetMarkedLine(), 10u);
        // F3 with another modifier: nothing.
        QTest::keyClick(&window, Qt::Key_F3, Qt::AltModifier);
        QCOMPARE(window.GetController().GetMarkedLine(), 10u);
        // Return in the search field finds forward.
        window.m_editFind->setFocus();
        QTest::keyClick(window.m_editFind, Qt::Key_Return);
        QCOMPARE(window.GetController().GetMarkedLine(), 11u);
    }

    // The search field starts from the document's last search and recent
    // searches, takes "*" and "?" as typed, and a search stores both in the
    // document again.
    void searchFieldFollowsTheDocument() {
        CMOXClientDoc doc;
        doc.SetLastFindText(QStringLiteral("text 1"));
        doc.SetFindHistory({QStringLiteral("text 1"), QStringLiteral("older")});
        CMOXAnnotateResultsWindow window(nullptr, &doc);
        Fill(window);
        QCOMPARE(window.m_editFind->text(), QStringLiteral("text 1"));
        QCOMPARE(window.m_editFind->GetRecentSearches(), (QStringList{"text 1", "older"}));
        QVERIFY(window.m_buttonFind->isEnabled());
        // Emptied, Find stays as it was until the field sends its search.
        QSignalSpy searched(window.m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered);
        window.m_editFind->clear();
        QVERIFY(window.m_buttonFind->isEnabled());
        QTest::keyClicks(window.m_editFind, QStringLiteral("a*b?"));
        QCOMPARE(window.m_editFind->text(), QStringLiteral("a*b?"));
        QVERIFY(searched.wait());
        QCOMPARE(searched.takeFirst().at(0).toString(), QStringLiteral("a*b?"));
        QVERIFY(window.m_buttonFind->isEnabled());
        window.m_editFind->SetRecentSearches({QStringLiteral("a*b?"), QStringLiteral("text 1")});
        window.m_editFind->setText(QStringLiteral("TEXT 2"));
        window.m_buttonFind->click();
        QCOMPARE(window.GetController().GetMarkedLine(), 20u);
        QCOMPARE(doc.GetLastFindText(), QStringLiteral("TEXT 2"));
        QCOMPARE(doc.GetFindHistory(), (QStringList{"a*b?", "text 1"}));
    }

    // Find is enabled once the user has stopped typing: a typed character,
    // or a pasted text cut at its line break, leaves it disabled until the
    // field sends its search; Return finds at once all the same, and the
    // clear button disables Find at once.
    void findWaitsForTheTypingToStop_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("field");
        QTest::newRow("one character typed") << QString() << "t";
        QTest::newRow("pasted with a line break") << "text 2\nmore" << "text 2";
    }
    void findWaitsForTheTypingToStop() {
        QFETCH(QString, pasted);
        QFETCH(QString, field);
        Shown shown;
        QVERIFY(shown.exposed);
        CMOXAnnotateResultsWindow& window = shown.window;
        QVERIFY(!window.m_buttonFind->isEnabled());
        window.activateWindow();
        window.m_editFind->setFocus();
        QTRY_VERIFY(window.m_editFind->hasFocus());
        QSignalSpy searched(window.m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered);
        if (pasted.isEmpty()) {
            QTest::keyClicks(window.m_editFind, field);
        } else {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(window.m_editFind, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(window.m_editFind->text(), field);
        QVERIFY(!window.m_buttonFind->isEnabled());
        // Return does not wait for the field.
        QTest::keyClick(window.m_editFind, Qt::Key_Return);
        QCOMPARE(window.GetController().GetMarkedLine(), pasted.isEmpty() ? 7u : 20u);
        QVERIFY(searched.isEmpty());
        QVERIFY(!window.m_buttonFind->isEnabled());
        QVERIFY(searched.wait());
        QCOMPARE(searched.takeFirst().at(0).toString(), field);
        QVERIFY(window.m_buttonFind->isEnabled());
        window.m_editFind->GetClearButton()->click();
        QCOMPARE(window.m_editFind->text(), QString());
        QVERIFY(!window.m_buttonFind->isEnabled());
    }

    // Save As adds the chosen kind's extension to a name without one.
    void saveAsAddsTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("start");
        const QString text = QStringLiteral("Space Delimited (*.txt)");
        const QString html = QStringLiteral("HTML Formatted (*.html *.htm)");
        QTest::newRow("text") << "report" << text << "report.txt" << "User";
        QTest::newRow("html") << "report" << html << "report.html" << "<html>";
        QTest::newRow("a dot: as chosen") << "a.b" << text << "a.b" << "User";
    }
    void saveAsAddsTheExtension() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, start);
        tmoxtest::TempDir dir;
        CMOXClientDoc doc;
        CMOXAnnotateResultsWindow window(nullptr, &doc);
        Fill(window);
        const QString folder = QString::fromStdString(dir.path());
        tmoxqtest::Driver driver({tmoxqtest::ChooseFileWithFilter(folder + "/" + name, filter)});
        QCOMPARE(driver.Run([&] { window.m_buttonSaveAs->click(); }), QStringList());
        QVERIFY(driver.Done());
        QFile file(folder + "/" + written);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(start));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
    }

    // Save As over a file the user answers Yes for writes that file's
    // contents: a second name for it (a hard link) sees the export, an
    // extended attribute on it (an access list is one) and its mode stay.
    void saveAsOverAFileKeepsTheFile_data() {
        QTest::addColumn<bool>("secondName");
        QTest::addColumn<bool>("attribute");
        QTest::newRow("a second name") << true << false;
        QTest::newRow("an attribute") << false << true;
    }
    void saveAsOverAFileKeepsTheFile() {
        QFETCH(bool, secondName);
        QFETCH(bool, attribute);
        tmoxtest::TempDir dir;
        const std::string old = dir.write("report.txt", "the user's old export\n");
        const std::string other = dir.file("other.txt");
        QCOMPARE(::chmod(old.c_str(), 0640), 0);
        if (secondName) QCOMPARE(::link(old.c_str(), other.c_str()), 0);
        if (attribute && ::setxattr(old.c_str(), "user.note", "kept", 4, 0) != 0)
            QSKIP("the file system refuses user attributes");
        struct stat before, after;
        QCOMPARE(::stat(old.c_str(), &before), 0);
        CMOXClientDoc doc;
        CMOXAnnotateResultsWindow window(nullptr, &doc);
        Fill(window);
        tmoxqtest::Driver driver({tmoxqtest::ChooseFileWithFilter(QString::fromStdString(old),
                                                                  QStringLiteral("Space Delimited (*.txt)")),
                                  tmoxqtest::Answer(QStringLiteral("&Yes"))});
        QCOMPARE(driver.Run([&] { window.m_buttonSaveAs->click(); }),
                 QStringList{QString::fromStdString(old) + " already exists.\nDo you want to replace it?"});
        QVERIFY(driver.Done());
        const std::string written = tmoxtest::TempDir::read(old);
        QVERIFY2(written.find("User") != std::string::npos, written.c_str());
        if (secondName) QCOMPARE(tmoxtest::TempDir::read(other), written);
        QCOMPARE(::stat(old.c_str(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(int(after.st_mode & 0777), 0640);
        if (attribute) {
            char got[16] = {};
            const ssize_t n = ::getxattr(old.c_str(), "user.note", got, sizeof got);
            QCOMPARE(QByteArray(got, n > 0 ? int(n) : 0), QByteArray("kept"));
        }
        QCOMPARE(tmoxtest::Names(dir.path()).size(), size_t(secondName ? 2 : 1));
    }

    // The header menu: Timestamp hidden at first; hiding every optional
    // column leaves Content; a column shown again is 100 wide.
    void headerMenu() {
        CMOXAnnotateResultsWindow window(nullptr, nullptr);
        Fill(window);
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = window.m_list->header();
        QVERIFY(header->isSectionHidden(Model::kTimestamp));
        CMOXActions* actions = window.m_list->GetHeaderActions();
        QVERIFY(actions && actions->actionAnnotateColContent && !actions->actionAnnotateColContent->isEnabled());
        window.m_list->UpdateCustomContextMenuForHeader();
        QVERIFY(!actions->actionAnnotateColTimestamp->isChecked());
        QVERIFY(actions->actionAnnotateColUser->isChecked());
        // The menu opened over the left of "Version" shows Timestamp at that
        // position, 100 wide.
        bool timestampOffered = true;
        QTimer::singleShot(0, [&] {
            timestampOffered = actions->actionAnnotateColTimestamp->isChecked();
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        const int openedAt = header->visualIndex(Model::kVersion);
        emit header->customContextMenuRequested(QPoint(header->sectionPosition(Model::kVersion) + 2, 2));
        QVERIFY(!timestampOffered);
        actions->actionAnnotateColTimestamp->setChecked(true);
        window.m_list->slotCustomColumnActionClicked(actions->actionAnnotateColTimestamp);
        QVERIFY(!header->isSectionHidden(Model::kTimestamp));
        QCOMPARE(header->sectionSize(Model::kTimestamp), 100);
        QCOMPARE(header->visualIndex(Model::kTimestamp), openedAt);
        // Every optional column hidden: Content stays, and cannot go.
        for (QAction* action : {actions->actionAnnotateColUser, actions->actionAnnotateColTimestamp,
                                actions->actionAnnotateColVersion, actions->actionAnnotateColEventType,
                                actions->actionAnnotateColChangeType, actions->actionAnnotateColLineNumber}) {
            action->setChecked(false);
            window.m_list->slotCustomColumnActionClicked(action);
        }
        for (int column = 0; column < Model::kContent; ++column) QVERIFY(header->isSectionHidden(column));
        QVERIFY(!header->isSectionHidden(Model::kContent));
        actions->actionAnnotateColContent->setChecked(false);
        window.m_list->slotCustomColumnActionClicked(actions->actionAnnotateColContent);
        QVERIFY(!header->isSectionHidden(Model::kContent));
        actions->actionAnnotateColVersion->setChecked(true);
        window.m_list->slotCustomColumnActionClicked(actions->actionAnnotateColVersion);
        // The exports follow the shown columns.
        QString text;
        window.GetController().GetModel().FormatAnnotationAsText(CZQString("B"), CZQString("P"), text, window.m_list);
        QStringList heads = text.split('\n')[3].split(' ', Qt::SkipEmptyParts);
        heads.sort();
        QCOMPARE(heads, (QStringList{"Content", "Version"}));
    }

    // The saved layout: "1|size|position|columns|"; a version 0 text has no
    // position; another version or piece count restores nothing.
    void savedLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("timestampShown");
        QTest::newRow("version 1") << "1|640,320|10,20|0,50;1,60;6,200;|" << true << QSize(640, 320) << true;
        QTest::newRow("version 0") << "0|610,330|6,200;1,60;|" << true << QSize(610, 330) << true;
        QTest::newRow("version 1, two pieces") << "1|640,320|0,50;1,60;|" << true << QSize(500, 250) << false;
        QTest::newRow("version 0, three pieces") << "0|640,320|1,2|1,60;|" << true << QSize(500, 250) << false;
        QTest::newRow("version 2") << "2|640,320|10,20|1,60;|" << true << QSize(500, 250) << false;
        QTest::newRow("empty") << "" << false << QSize(500, 250) << false;
    }
    void savedLayout() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QSize, size);
        QFETCH(bool, timestampShown);
        CMOXAnnotateResultsWindow window(nullptr, nullptr);
        Fill(window);
        window.resize(500, 250);
        CMOXDialogConfiguration_Parts layout(&window);
        QCOMPARE(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text)), read);
        QCOMPARE(window.size(), size);
        QCOMPARE(!window.m_list->header()->isSectionHidden(Model::kTimestamp), timestampShown);
        const QString built = ToQString(layout.BuildCurrentConfiguration());
        QVERIFY2(built.startsWith(QStringLiteral("1|%1,%2|").arg(size.width()).arg(size.height())), qPrintable(built));
        QCOMPARE(built.count(QLatin1Char('|')), 4);
        if (text.startsWith(QLatin1String("1|640,320|10,20|"))) {
            QVERIFY2(built.endsWith(QStringLiteral("|0,50;1,60;6,200;Sort5,0;|")), qPrintable(built));
            // Written back, read again: the same text.
            CMOXAnnotateResultsWindow again(nullptr, nullptr);
            Fill(again);
            CMOXDialogConfiguration_Parts second(&again);
            QVERIFY(second.RestoreConfigurationFromRegistryString(CZQStringFromQString(built)));
            QCOMPARE(ToQString(second.BuildCurrentConfiguration()).section('|', 3), built.section('|', 3));
        }
    }
};

TMOX_QTEST_CLASS(CMOXAnnotateResultsTest)
#include "CMOXAnnotateResults_test.moc"
