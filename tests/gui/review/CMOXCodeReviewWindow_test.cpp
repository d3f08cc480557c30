// The code review window and the start dialog through the devserver: the
// file commands enabled by selection, branch file id and oldest version;
// tab tool tips with version runs; the Ctrl+Tab order; a refresh that
// leaves the current tab; closing with unsaved properties; the saved layout
// (the built-in default, other versions and piece counts ignored, a short
// version 0 text still putting Filename and Repository in File's place); the
// start dialog's notes and reviewer checks, its question for a review
// that needs attention, and the start read back from the server.
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <cstring>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewStartDlg.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewListSession.h"

namespace {

using tmoxqtest::ReviewListSession;

// Selects the rows of the files named (none: clears the selection).
void SelectFiles(CMOXCodeReviewWindow& window, const QStringList& names) {
    CMOXTreeView& tree = *window.m_treeviewFiles;
    tree.clearSelection();
    QAbstractItemModel* model = tree.model();
    for (int row = 0; model && row < model->rowCount(tree.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, kCodeReviewColFilename, tree.rootIndex());
        if (names.contains(index.data().toString()))
            tree.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The names of the files the window lists, in its order.
QStringList ListedFiles(CMOXCodeReviewWindow& window) {
    CMOXTreeView& tree = *window.m_treeviewFiles;
    QStringList names;
    QAbstractItemModel* model = tree.model();
    for (int row = 0; model && row < model->rowCount(tree.rootIndex()); ++row)
        names << model->index(row, kCodeReviewColFilename, tree.rootIndex()).data().toString();
    return names;
}

// The enabled file commands, in the menu's order, as letters: O open, W
// new window, C configured, G Guiffy, T other, F go to file, D delete.
QString Enabled(CMOXCodeReviewWindow& window) {
    const CMOXActions& a = *window.GetFileActions();
    QString flags;
    const struct {
        QAction* action;
        char letter;
    } entries[] = {{a.actionCRFilesOpenInTabs, 'O'},          {a.actionCRFilesOpenInWindow, 'W'},
                   {a.actionCRFilesOpenWithConfigured, 'C'},  {a.actionCRFilesOpenWithGuiffy, 'G'},
                   {a.actionCRFilesOpenWithOther, 'T'},       {a.actionCRFilesGoToFile, 'F'},
                   {a.actionCRFilesDelete, 'D'}};
    for (const auto& entry : entries) flags += entry.action->isEnabled() ? QChar(entry.letter) : QChar('-');
    return flags;
}

// The titles of the file list's shown columns, in their order on screen.
QStringList ShownColumns(CMOXCodeReviewWindow& window) {
    QHeaderView* header = window.m_treeviewFiles->header();
    QStringList titles;
    for (int place = 0; place < header->count(); ++place) {
        const int column = header->logicalIndex(place);
        if (!header->isSectionHidden(column))
            titles << header->model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// Types text into the review's name as the user does (an empty text: the
// name is erased).
void EditName(CMOXCodeReviewWindow& window, const QString& text) {
    QLineEdit* name = window.m_widgetProperties->m_editName;
    name->selectAll();
    if (text.isEmpty())
        QTest::keyClick(name, Qt::Key_Backspace);
    else
        QTest::keyClicks(name, text);
}

// F5 pressed in the window.
void PressF5(CMOXCodeReviewWindow& window) {
    QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
}

}  // namespace

class CMOXCodeReviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void commandsFollowTheSelection_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("nothing") << QStringList() << "-------";
        QTest::newRow("version 1 alone: no Guiffy") << QStringList{"a.txt"} << "OWC-TFD";
        QTest::newRow("versions 2 and 3: Guiffy") << QStringList{"b.txt"} << "OWCGTFD";
        QTest::newRow("binary, versions 2 and 3: no Guiffy") << QStringList{"d.bin"} << "OWC-TFD";
        QTest::newRow("no branch file id: no opening") << QStringList{"c.txt"} << "-----FD";
        QTest::newRow("two files: Open and Delete") << QStringList{"a.txt", "b.txt"} << "O----" "-D";
    }
    void commandsFollowTheSelection() {
        QFETCH(QStringList, selected);
        QFETCH(QString, enabled);
        // The review file records carry the server's reserved 0: Guiffy
        // follows the file's type on the branch.
        ReviewListSession s({"file Main/b.txt text 2 0 b2", "file Main/b.txt text 3 0 b3",
                             "file Main/d.bin binary 1 0 d1", "file Main/d.bin binary 2 0 d2",
                             "file Main/d.bin binary 3 0 d3"});
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Files", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {2, 3}));
        QVERIFY(s.AddFile(id, "c.txt", 0xFFFFFFFFu, {1}));
        QVERIFY(s.AddFile(id, "d.bin", tmoxqtest::kFileC + 1, {2, 3}));
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        QCOMPARE(window.windowTitle(), QStringLiteral("Code Review - Files"));
        SelectFiles(window, selected);
        QCOMPARE(Enabled(window), enabled);
        // Completion needs a reviewer: ann is none here.
        QVERIFY(!window.GetFileActions()->actionCRFilesMarkAsComplete->isEnabled());
        QVERIFY(!window.IsFilesColumnVisible(kCodeReviewColCompleted));
    }

    // Guiffy's command follows the file's type: the branch's record the
    // client holds is taken without asking (here binary, where the server
    // says text); a branch the client does not list (77) counts as text.
    void typeForGuiffy() {
        ReviewListSession s({"file Main/b.txt text 2 0 b2", "file Main/b.txt text 3 0 b3"});
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Types", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {2, 3}));
        CAdvDynamicArray versions(4);
        versions.AddUInt32(2);
        versions.AddUInt32(3);
        QCOMPARE(s.Comms().AddFileToCodeReview("Main", id, 77, tmoxqtest::kFileA, "Main", "a.txt", versions),
                 uint8_t(0));
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        SelectFiles(window, {"b.txt"});
        QCOMPARE(Enabled(window), QStringLiteral("OWCGTFD"));
        SelectFiles(window, {"a.txt"});
        QCOMPARE(Enabled(window), QStringLiteral("OWCGTFD"));
        CMOXBranchRepoFileModelManager& models =
            s.session.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        std::unique_ptr<CMOXFileListObj> held = tmoxqtest::MainFile("b.txt", tmoxqtest::kFileB);
        held->m_fileType = kMOXFileTypeBinary;
        models.StoreFileListObjInDataStore(
            ToQString(models.GetBranchTreeModel()->FindMainlineUUIDByName("Main")), 0, held.get());
        SelectFiles(window, {"b.txt"});
        QCOMPARE(Enabled(window), QStringLiteral("OWC-TFD"));
    }

    // Mark as Not Completed on files this user does not review: the
    // request goes out with no files and the window reloads the review
    // (here a file added behind its back shows up).
    void unmarkWithoutOwnFilesStillAsksAndRefreshes() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        ReviewListSession s({}, {"--fault", "record=" + record});
        QVERIFY(s.ok);
        CMOXCodeReview review;
        review.m_name = "Others";
        review.m_status = CMOXCodeReview::kWorkInProgress;
        review.m_authors.AddUInt32(tmoxqtest::kAnnID);
        review.m_reviewers.AddUInt32(tmoxqtest::kAnnID);
        uint32_t id = 0;
        QCOMPARE(s.Comms().CreateCodeReview("Main", review, id), uint8_t(0));
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
        // Carl alone reviews the files added from now on.
        CMOXCodeReview edited;
        edited.SetDBRecordID(id);
        edited.m_name = review.m_name;
        edited.m_status = review.m_status;
        edited.m_authors.AddUInt32(tmoxqtest::kAnnID);
        edited.m_reviewers.AddUInt32(tmoxqtest::kCarlID);
        QCOMPARE(s.Comms().EditCodeReview("Main", edited), uint8_t(0));
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        SelectFiles(window, {"b.txt"});
        QAction* unmark = window.GetFileActions()->actionCRFilesUnmarkAsComplete;
        QVERIFY(unmark->isEnabled());
        QVERIFY(s.AddFile(id, "c.txt", tmoxqtest::kFileC, {1}));
        const auto marks = [&record] {
            int count = 0;
            for (const std::string& line : tmoxtest::EndedLines(tmoxtest::TempDir::read(record)))
                if (line.rfind(std::to_string(CMOXRequestMarkFileReviewComplete::kType) + " ", 0) == 0) ++count;
            return count;
        };
        tmoxqtest::Driver driver({});
        QCOMPARE(driver.Run([&] { unmark->trigger(); }), QStringList());
        QCOMPARE(marks(), 1);
        QCOMPARE(ListedFiles(window), (QStringList{"a.txt", "b.txt", "c.txt"}));
    }

    // Deleting three files in one bundle: a refused file's reason is told
    // once, the others are deleted, and the refreshed list keeps the refused.
    void deleteFiles() {
        const QString type = QString::number(CMOXRequestDeleteCodeReviewFile::kType);
        const struct {
            const char* name;
            QString fault;
            QStringList held;
        } rows[] = {
            {"none refused", QString(), {}},
            {"the middle one refused", "member-error-at=" + type + ":2", {"b.txt"}},
            {"all refused", "member-error-type=" + type, {"a.txt", "b.txt", "c.txt"}},
        };
        for (const auto& row : rows) {
            std::vector<std::string> options;
            if (!row.fault.isEmpty()) options = {"--fault", row.fault.toStdString()};
            ReviewListSession s({}, options);
            QVERIFY2(s.ok, row.name);
            const uint32_t id = s.MakeReview("Files", CMOXCodeReview::kWorkInProgress);
            QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
            QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
            QVERIFY(s.AddFile(id, "c.txt", tmoxqtest::kFileC, {1}));
            CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
            SelectFiles(window, {"a.txt", "b.txt", "c.txt"});
            tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
            const QStringList shown =
                driver.Run([&] { window.GetFileActions()->actionCRFilesDelete->trigger(); });
            QStringList expected = {"Are you sure you want to delete the selected code review files?\nThere is "
                                    "no undo available."};
            if (!row.held.isEmpty())
                expected << "Error deleting code review files: Fault switch: error reply for member type " + type + ".";
            QCOMPARE(shown, expected);
            QCOMPARE(s.HeldFiles(id), row.held);
            QCOMPARE(ListedFiles(window), row.held);
        }
    }

    // Tabs: tool tips with runs of versions, only the last opened current,
    // Ctrl+Tab round the tabs, Ctrl+F4 only on file tabs, a file tab
    // reached by selecting its row.
    void tabs() {
        ReviewListSession s({"file Main/a.txt text 3 0 three", "file Main/a.txt text 4 0 four",
                             "file Main/a.txt text 5 0 five"});
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Tabs", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1, 2, 3, 5}));
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*window.GetFileActions()), QStringList());
        SelectFiles(window, {"a.txt", "b.txt"});
        window.GetFileActions()->actionCRFilesOpenInTabs->trigger();
        CVRQTabWidget& tabs = *window.m_tabwidgetContent;
        QCOMPARE(tabs.count(), 4);
        QCOMPARE(tabs.tabToolTip(2), QStringLiteral("Main/a.txt (versions: 1-3,5)"));
        QCOMPARE(tabs.tabToolTip(3), QStringLiteral("Main/b.txt (version: 1)"));
        QCOMPARE(tabs.currentIndex(), 3);
        window.slotNextTab();
        QCOMPARE(tabs.currentIndex(), 0);
        window.slotPreviousTab();
        QCOMPARE(tabs.currentIndex(), 3);
        tabs.setCurrentIndex(1);
        window.slotCloseCurrentTab();
        QCOMPARE(tabs.count(), 4);
        // One selected file open in a tab brings its tab; another file
        // while a file tab is current goes back to Properties.
        SelectFiles(window, {"a.txt"});
        QCOMPARE(tabs.currentIndex(), 2);
        window.slotCloseCurrentTab();
        QCOMPARE(tabs.count(), 3);
        SelectFiles(window, {"b.txt"});
        QCOMPARE(tabs.currentIndex(), 2);
        SelectFiles(window, {"a.txt"});
        QCOMPARE(tabs.currentIndex(), 0);
        // Deleted on the server: the refresh drops its tab.
        CMOXCodeReviewFilePane* b = window.FilePaneAt(2);
        QVERIFY(b);
        QCOMPARE(s.Comms().DeleteCodeReviewFile("Main", id, b->GetCodeReviewFileID()), uint8_t(0));
        window.RefreshView();
        QCOMPARE(tabs.count(), 2);
    }

    // A refresh (F5, or the one after a successful Apply) leaves the tab
    // the user chose, though the selected file has a tab of its own.
    void aRefreshLeavesTheCurrentTab() {
        const struct {
            const char* name;
            int tab;
            bool apply;
        } rows[] = {{"F5 on Properties", 0, false}, {"F5 on History", 1, false}, {"Apply", 0, true}};
        for (const auto& row : rows) {
            ReviewListSession s;
            QVERIFY(s.ok);
            const uint32_t id = s.MakeReview("Refresh", CMOXCodeReview::kWorkInProgress);
            QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
            CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
            SelectFiles(window, {"a.txt"});
            window.GetFileActions()->actionCRFilesOpenInTabs->trigger();
            CVRQTabWidget& tabs = *window.m_tabwidgetContent;
            QCOMPARE(tabs.currentIndex(), 2);
            tabs.setCurrentIndex(row.tab);
            if (row.apply) {
                EditName(window, "Refreshed");
                window.m_buttonApplyProperties->click();
                QCOMPARE(s.Held(), QStringList{"Refreshed"});
                QVERIFY2(!window.m_buttonApplyProperties->isEnabled(), row.name);
            } else {
                PressF5(window);
            }
            QVERIFY2(tabs.currentIndex() == row.tab, row.name);
            QVERIFY2(window.m_treeviewFiles->selectionModel()->selectedRows().size() == 1, row.name);
        }
    }

    // Closing with unsaved properties asks (titled "Code Review"): Yes
    // saves them and closes, No closes and leaves the server's review as it
    // was, Cancel keeps the window; Yes with an empty name says so and
    // keeps it.
    void closingWithUnsavedProperties() {
        const QString question = QStringLiteral("Changes have been made. Do you want to save the changes?");
        const struct {
            const char* answer;
            QString typed;
            QStringList shown;
            bool closed;
            QString held;
        } rows[] = {
            {"Yes", "Renamed", {question}, true, "Renamed"},
            {"No", "Renamed", {question}, true, "Close"},
            {"Cancel", "Renamed", {question}, false, "Close"},
            {"Yes", "", {question, "You must enter a valid name for the code review."}, false, "Close"},
        };
        for (const auto& row : rows) {
            ReviewListSession s;
            QVERIFY(s.ok);
            const uint32_t id = s.MakeReview("Close", CMOXCodeReview::kWorkInProgress);
            QPointer<CMOXCodeReviewWindow> window = new CMOXCodeReviewWindow(nullptr, &s.session.doc, "Main", id);
            window->show();
            EditName(*window, row.typed);
            QVERIFY(window->m_buttonApplyProperties->isEnabled());
            QString title;
            const QString answer = row.answer;
            tmoxqtest::Driver driver({[&title, answer](QWidget* modal) {
                title = modal->windowTitle();
                return tmoxqtest::Answer(answer)(modal);
            }});
            bool closed = false;
            const QStringList shown = driver.Run([&] { closed = window->close(); });
            const QString name = QString("%1 with \"%2\"").arg(row.answer, row.typed);
            QVERIFY2(shown == row.shown, qPrintable(name + ": " + shown.join("|")));
            QCOMPARE(title, QStringLiteral("Code Review"));
            QVERIFY2(closed == row.closed, qPrintable(name));
            QVERIFY2(s.Held() == QStringList{row.held}, qPrintable(name + ": " + s.Held().join("|")));
            if (closed) {
                QTRY_VERIFY(!window);
            } else {
                QVERIFY(window->isVisible());
                QVERIFY(window->m_buttonApplyProperties->isEnabled());
                delete window.data();
            }
        }
    }

    // The saved layout: the built-in default read (its file-tab splitter
    // kept), other versions and piece counts ignored, version 1 written.
    void layout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("splitter");
        QTest::newRow("default") << QString() << "335,96,|";
        QTest::newRow("version 2 ignored") << "2|989,590|10,0;Sort0,1;|0,100;Sort0,1;|274,672,|11,22,|" << "|";
        QTest::newRow("four pieces ignored") << "1|989,590|10,0;Sort0,1;|0,100;Sort0,1;|274,672,|" << "|";
        QTest::newRow("version 0 read") << "0|989,590|10,0;Sort0,1;|0,100;Sort0,1;|274,672,|11,22,|" << "11,22,|";
    }
    void layout() {
        QFETCH(QString, text);
        QFETCH(QString, splitter);
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Layout", CMOXCodeReview::kWorkInProgress);
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        window.BuildDialogConfigurationIfNeeded();
        CMOXDialogConfiguration* layout = window.GetConfiguration();
        QVERIFY(layout);
        CZQString stored = CZQStringFromQString(text);
        if (text.isEmpty()) CMOXDialogConfigurationManager::GetDefaultConfiguration(kMOXDialogType_CodeReviewWindow, stored);
        layout->RestoreConfigurationFromRegistryString(stored);
        QCOMPARE(ToQString(window.GetTabSplitterText()), splitter);
        const QString written = ToQString(layout->BuildCurrentConfiguration());
        QVERIFY2(written.startsWith("1|"), qPrintable(written));
        // The shared file-tab splitter text closes the string as it stands,
        // "|" alone included.
        QVERIFY2(written.endsWith(",|" + splitter), qPrintable(written));
        // Written with the Completed column, hidden or not (after the entry
        // that marks widths of the list's own fitting, which readers skip:
        // no layout of the user's was restored).
        QString columns = written.section('|', 2, 2);
        if (VRQt_MarksFittedWidths(columns)) columns = columns.mid(int(strlen(kVRQtFittedWidthsEntry)));
        QVERIFY2(columns.startsWith("10,"), qPrintable(written));
    }

    // A version 0 text puts Filename in the place File had and Repository
    // after it, and hides File, whether or not its pieces could be read.
    void versionZeroPutsTheNamesInFilesPlace() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Layout", CMOXCodeReview::kWorkInProgress);
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        QCOMPARE(ShownColumns(window), (QStringList{"Filename", "Repository", "Versions", "Status"}));
        window.BuildDialogConfigurationIfNeeded();
        CMOXDialogConfiguration* layout = window.GetConfiguration();
        QVERIFY(layout);
        layout->RestoreConfigurationFromRegistryString(CZQString("0|1,2|3|"));
        QCOMPARE(ShownColumns(window), (QStringList{"Filename", "Versions", "Repository", "Status"}));
        // Version 1 with as few pieces restores nothing.
        CMOXCodeReviewWindow other(nullptr, &s.session.doc, "Main", id);
        other.BuildDialogConfigurationIfNeeded();
        other.GetConfiguration()->RestoreConfigurationFromRegistryString(CZQString("1|1,2|3|"));
        QCOMPARE(ShownColumns(other), (QStringList{"Filename", "Repository", "Versions", "Status"}));
    }

    // Open With > Other... on a file of a branch the window cannot name:
    // the version is fetched by branch id, and the program started reads
    // the copy after it started (here half a second later), so the copy is
    // kept for it rather than removed as the call returns.
    void openWithOtherKeepsTheCopy() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Other", CMOXCodeReview::kWorkInProgress);
        // Branch 77: none of the branches the client lists.
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        QCOMPARE(s.Comms().AddFileToCodeReview("Main", id, 77, tmoxqtest::kFileA, "Main", "a.txt", versions),
                 uint8_t(0));
        tmoxtest::TempDir dir;
        const std::string copy = dir.file("copy"), done = dir.file("done");
        const std::string program = dir.write("late viewer", "#!/bin/sh\nsleep 0.5\ncp \"$1\" '" + copy +
                                                                 "'\necho $? > '" + done + "'\n");
        QVERIFY(::chmod(program.c_str(), 0700) == 0);
        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        SelectFiles(window, {"a.txt"});
        QVERIFY(window.GetFileActions()->actionCRFilesOpenWithOther->isEnabled());
        tmoxqtest::Driver driver({tmoxqtest::ChooseFile(QString::fromStdString(program))});
        const QStringList shown =
            driver.Run([&] { window.GetFileActions()->actionCRFilesOpenWithOther->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QTRY_VERIFY_WITH_TIMEOUT(!tmoxtest::TempDir::read(done).empty(), 20000);
        QCOMPARE(tmoxtest::TempDir::read(done), std::string("0\n"));
        QCOMPARE(tmoxtest::TempDir::read(copy), std::string("one"));
        QCOMPARE(s.session.doc.GetKeptTransferCount(), size_t(1));
        // The document's last tool gone: the copy goes too.
        s.session.doc.KillExternalProcess();
        QCOMPARE(s.session.doc.GetKeptTransferCount(), size_t(0));
    }

    // Open With > Configured compares the version before the review with the
    // last one (the records' reserved number is 0): the tool is the one set
    // for the type the server sent with the first version (text: Guiffy,
    // not set up here; binary: the binary comparison), on a branch the
    // window names or on one it cannot (77).
    void openWithConfiguredTakesTheType() {
        const QString guiffy = QStringLiteral(
            "Unable to use Guiffy because the configuration options are incorrect.\nPlease verify the settings in "
            "User Options.");
        const QString binary = QStringLiteral("The selected binary files are different.");
        const struct {
            const char* name;
            uint32_t branch;
            QString shown;
        } rows[] = {{"a.txt", 0, guiffy}, {"a.txt", 77, guiffy}, {"d.bin", 0, binary}, {"d.bin", 77, binary}};
        for (const auto& row : rows) {
            ReviewListSession s({"file Main/d.bin binary 1 0 d1", "file Main/d.bin binary 2 0 d2"});
            QVERIFY(s.ok);
            const uint32_t id = s.MakeReview("Configured", CMOXCodeReview::kWorkInProgress);
            CAdvDynamicArray versions(4);
            versions.AddUInt32(2);
            QCOMPARE(s.Comms().AddFileToCodeReview("Main", id, row.branch, tmoxqtest::kFileA, "Main", row.name,
                                                   versions),
                     uint8_t(0));
            CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
            SelectFiles(window, {row.name});
            QVERIFY(window.GetFileActions()->actionCRFilesOpenWithConfigured->isEnabled());
            tmoxqtest::Driver driver({});
            const QStringList shown =
                driver.Run([&] { window.GetFileActions()->actionCRFilesOpenWithConfigured->trigger(); });
            QVERIFY2(shown == QStringList{row.shown},
                     qPrintable(QString("%1 on %2: %3").arg(row.name).arg(row.branch).arg(shown.join("|"))));
        }
    }

    void startDialog() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Start", CMOXCodeReview::kNeedsAttention);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
        CMOXCodeReview* read = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(s.Comms().GetCodeReview("Main", id, read, files), uint8_t(0));
        std::unique_ptr<CMOXCodeReview> review(read);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        CMOXCodeReviewComment comment;
        comment.m_text = "fix this";
        comment.m_version = 1;
        comment.m_startLine = 1;
        comment.m_endLine = 1;
        comment.m_startColumn = 1;
        comment.m_endColumn = 2;
        QCOMPARE(s.Comms().AddEditCodeReviewComment("Main", files->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID(),
                                                    comment),
                 uint8_t(0));

        CMOXCodeReviewStartDlg dialog(nullptr, &s.session.doc, "Main", review.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Start Code Review"));
        QCOMPARE(dialog.m_editName->text(), QStringLiteral("Start"));
        QVERIFY(dialog.m_editName->isReadOnly());
        // Notes: 1025 refused before the reviewers are looked at; 1024
        // characters pass, also beyond the 16-bit range.
        dialog.m_editNotes->setPlainText(QString(1025, 'n'));
        tmoxqtest::Driver tooLong({});
        QCOMPARE(tooLong.Run([&] { dialog.accept(); }),
                 QStringList{"Notes must be less than 1025 characters long."});
        const std::u32string wide(1024, U'\U0001F600');
        dialog.m_editNotes->setPlainText(QString::fromUcs4(wide.data(), int(wide.size())));
        tmoxqtest::Driver noReviewer({});
        QCOMPARE(noReviewer.Run([&] { dialog.accept(); }),
                 QStringList{"You must select at least one reviewer before starting the code review."});
        QVERIFY(dialog.result() != QDialog::Accepted);
        dialog.m_comboReviewers->SetSelByData(tmoxqtest::kCarlID, false);
        // Unaddressed comments: asked; Cancel closes the dialog, nothing sent.
        tmoxqtest::Driver cancel({tmoxqtest::Answer("Cancel")});
        QCOMPARE(cancel.Run([&] { dialog.accept(); }),
                 QStringList{"The review has 1 file with unaddressed comments. Do you want to start the review "
                             "anyway?"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(s.Comms().GetCodeReview("Main", id, read, files), uint8_t(0));
        std::unique_ptr<CMOXCodeReview> held(read);
        std::unique_ptr<CMOXCodeReviewFileList> heldFiles(files);
        QCOMPARE(held->m_status, int32_t(CMOXCodeReview::kNeedsAttention));
        // Start anyway: sent, the review awaits Carl.
        tmoxqtest::Driver start({tmoxqtest::Answer("Start")});
        start.Run([&] { dialog.accept(); });
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.Comms().GetCodeReview("Main", id, read, files), uint8_t(0));
        held.reset(read);
        heldFiles.reset(files);
        QCOMPARE(held->m_status, int32_t(CMOXCodeReview::kAwaitingReview));
        QCOMPARE(held->m_reviewers.GetCount(), 1u);
        QCOMPARE(held->m_reviewers.GetUInt32At(1), tmoxqtest::kCarlID);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewWindowTest)
#include "CMOXCodeReviewWindow_test.moc"
