// The branch and repository picker over a devserver session: the spinner
// while the selected branch's tree loads, OK by the choice and the
// repository selection, the security note, the results of OK, presets, and
// the remembered layout.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "foundation/text/CZQString.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/browse/CMOXBranchRepoFileBrowser.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRSplitter.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

// Two mainlines; the browser shows mainline rows (record id 0).
struct Session {
    // Returns false both when the server does not start and when the login fails. The || keeps the
    // login from being tried against a server that never came up.
    bool Start() {
        std::vector<std::string> args;
        // Each text becomes one "--line" argument pair. Second gets a repository but no files,
        // while Main/src holds a.txt and b.txt. The tests name these paths literally, so a change
        // here has to be followed there.
        for (const char* line : {"mainline Main MID-1", "mainline Second MID-2", "repo Main/src", "repo Main/doc",
                                 "repo Second/web", "file Main/src/a.txt text 1 1000 one",
                                 "file Main/src/b.txt text 1 1000 two"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), {"--user", "ann:pw"});
        if (!server.Start(args) || !tmoxqtest::LogInToDevServer(doc, server)) return false;
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        return true;
    }
    // The manager is part of the document's client cache, so a setting made here before a browser
    // is opened applies to the fetches that browser starts.
    CMOXBranchRepoFileModelManager& Manager() { return doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>(); }

    // Members are destroyed in reverse order, so the document goes first, while the server object
    // still exists.
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
};

// The defaults describe the plain browser, with its options usable but not shown and no choice
// offered. A test sets just the fields it is about.
struct Options {
    bool optionsEnabled = true;
    bool showOptions = false;
    bool showChoice = false;
};

// The browser keeps working on the session's document through a pointer, so the session has to be
// declared before the browser and outlive it.
std::unique_ptr<CMOXBranchRepoBrowser> Open(Session& session, const Options& options) {
    return std::make_unique<CMOXBranchRepoBrowser>(nullptr, &session.doc, options.optionsEnabled, options.showOptions,
                                                   options.showChoice, CZQString(), false);
}

// Shown and active, as when the user presses OK.
bool ShowActive(QWidget& dialog) {
    // The window has to be shown before it can be activated. The wait runs the event loop and
    // returns false if the window system does not make the dialog active in time.
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

// Reads the live selection through the view controller. The GetLastSelected... getters are
// different: they stay unset until accept has stored a result.
QString SelectedRepoPath(const CMOXBranchRepoBrowser& browser) {
    return ToQString(browser.GetViewController()->GetSelectedRepoProjectPath());
}

}  // namespace

// Each slot starts its own server and document, so nothing fetched or selected carries over. All
// but the spinner test force synchronous fetching before they open the browser, which lets them
// read the trees at once without waiting.
class CMOXBranchRepoBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // Fetching is left asynchronous here, since a forced synchronous fetch would fill the tree
    // before the spinner could be seen.
    void theSpinnerStandsInWhileTheBranchTreeLoads() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        std::unique_ptr<CMOXBranchRepoBrowser> browser = Open(session, Options());
        QCOMPARE(browser->windowTitle(), QStringLiteral("Tavrin MOX Repository Browser"));
        // The first mainline is selected by default; its tree is on its way.
        QCOMPARE(ToQString(browser->GetCurrentBranchName()), QStringLiteral("Main"));
        // Page 1 is the spinner and page 0 the trees. This check and the next have to stay ahead
        // of the first QTRY macro, which runs the event loop and so lets the load finish.
        QCOMPARE(browser->GetShownPage(), 1);
        QVERIFY(!browser->GetOKButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(browser->GetShownPage(), 0, 20000);
        // OK gets a wait of its own, so the test does not demand that it is enabled in the same
        // turn of the event loop as the page change.
        QTRY_VERIFY(browser->GetOKButton()->isEnabled());
        QCOMPARE(SelectedRepoPath(*browser), QStringLiteral("Main"));
    }

    // Goes from the selected choice to the current one and back with no repository selected. OK
    // needs a repository under the first and none under the second, and the return shows that
    // nothing of the current choice sticks.
    void okFollowsTheChoiceAndTheRepository() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        Options options;
        options.showChoice = true;
        options.showOptions = true;
        std::unique_ptr<CMOXBranchRepoBrowser> browser = Open(session, options);
        QVERIFY(browser->GetSelectedChoice()->isChecked());
        QVERIFY(!browser->GetCurrentChoice()->isChecked());
        QVERIFY(browser->GetOKButton()->isEnabled());
        // A repository is selected by default, which is why OK was enabled just above. Without
        // clearing it, the two "selected" rows of the table would find OK enabled.
        browser->GetRepoTreeView()->selectionModel()->clearSelection();
        const struct {
            const char* what;
            bool current;
            bool okEnabled;
            bool treesEnabled;
        } rows[] = {
            {"selected, no repository", false, false, true},
            {"current, no repository", true, true, false},
            {"selected again", false, false, true},
        };
        for (const auto& row : rows) {
            browser->SetIsCurrentBranchRepo(row.current);
            // Called directly, so that the states below are worked out for this row whatever
            // signal the setter raises.
            browser->slotCurrentSelectedRadioChanged();
            QVERIFY2(browser->GetOKButton()->isEnabled() == row.okEnabled, row.what);
            QVERIFY2(browser->GetBranchTreeView()->isEnabled() == row.treesEnabled, row.what);
            QVERIFY2(browser->GetRepoTreeView()->isEnabled() == row.treesEnabled, row.what);
            QVERIFY2(browser->GetIncludeAllCheckBox()->isEnabled() == row.treesEnabled, row.what);
            // The recursive box stays usable either way.
            QVERIFY2(browser->GetRecursiveCheckBox()->isEnabled(), row.what);
        }
        // The last row left the selected choice active and OK disabled, so it is the repository
        // alone that enables OK here.
        browser->SetCurrentRepository("Main/doc");
        QVERIFY(browser->GetOKButton()->isEnabled());
    }

    void theSecurityNoteShowsOnlyWhenTheOptionsAreFixed() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        // The second row matters most: the include-all box is checked there too, yet no note
        // appears. So the note depends on the options being fixed and not on the box.
        const struct {
            bool optionsEnabled;
            bool includeAll;
            bool note;
        } rows[] = {{false, true, true}, {true, true, false}, {true, false, false}};
        for (const auto& row : rows) {
            Options options;
            options.showOptions = true;
            options.optionsEnabled = row.optionsEnabled;
            std::unique_ptr<CMOXBranchRepoBrowser> browser = Open(session, options);
            // Fixed options start checked and disabled.
            QCOMPARE(browser->GetIncludeAllCheckBox()->isEnabled(), row.optionsEnabled);
            // With optionsEnabled false both boxes have to be checked, and with true both start
            // clear.
            QCOMPARE(browser->GetIncludeAllCheckBox()->isChecked(), !row.optionsEnabled);
            QCOMPARE(browser->GetRecursiveCheckBox()->isChecked(), !row.optionsEnabled);
            // A fixed box is left alone, and its includeAll value of true in the table simply
            // repeats the state it starts in.
            if (row.optionsEnabled) browser->GetIncludeAllCheckBox()->setChecked(row.includeAll);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { browser->accept(); });
            const QStringList expected =
                row.note ? QStringList{QStringLiteral("These security settings will apply to the selected repository "
                                                      "across all branches in this mainline.")}
                         : QStringList();
            QCOMPARE(shown, expected);
            // The note informs and does not block, so the dialog is accepted in all three rows.
            QCOMPARE(browser->result(), int(QDialog::Accepted));
        }
    }

    void okKeepsThePresetBranchAndRepository() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        std::unique_ptr<CMOXBranchRepoBrowser> browser = Open(session, Options());
        // Before the first OK the id is 0xFFFFFFFF. That has to differ from 0, which is a real
        // answer further down: the record id of a mainline.
        QCOMPARE(browser->GetLastSelectedBranchID(), 0xFFFFFFFFu);
        QVERIFY(browser->GetLastSelectedRepoProjectPath().IsEmpty());
        QVERIFY(!browser->GetLastSelectedRepo());
        // An empty mainline: the name is a mainline.
        browser->SetCurrentBranch("Second", CZQString());
        QCOMPARE(ToQString(browser->GetCurrentBranchName()), QStringLiteral("Second"));
        // The branch has to be set first, because Second/web belongs to the tree of Second and the
        // browser opened on Main.
        browser->SetCurrentRepository("Second/web");
        QCOMPARE(SelectedRepoPath(*browser), QStringLiteral("Second/web"));

        QVERIFY(ShowActive(*browser));
        // The getter hands over an object that the caller has to delete, as GetLastSelectedBranch
        // does below.
        std::unique_ptr<CMOXFileListObj> current(browser->GetCurrentRepository());
        QVERIFY(current && current->m_repositoryPath == "Second/web");
        browser->accept();
        QCOMPARE(ToQString(browser->GetLastSelectedRepoProjectPath()), QStringLiteral("Second/web"));
        QCOMPARE(ToQString(browser->GetLastSelectedBranchName()), QStringLiteral("Second"));
        QCOMPARE(browser->GetLastSelectedBranchID(), 0u);
        std::unique_ptr<CMOXBranch> branch(browser->GetLastSelectedBranch());
        QVERIFY(branch && branch->m_name == "Second");
        const QString picture = tmoxqtest::TestOutputPath(QStringLiteral("branch-repo-browser.png"));
        // Accepting hid the dialog, so it is shown again before its picture is taken.
        browser->show();
        QVERIFY(browser->grab().save(picture));
    }

    // The saved text has a leading 0, the size, then the splitter sizes with a comma after each. A
    // dialog of 700 by 400 split into 200 and 495 would give "0|700,400|200,495,|".
    void theLayoutKeepsSizeAndSplitter() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        std::unique_ptr<CMOXBranchRepoBrowser> browser = Open(session, Options());
        browser->resize(700, 400);
        browser->show();
        CMOXDialogConfiguration_Parts layout(browser.get());
        const QList<int> sizes = browser->GetSplitter()->sizes();
        const QString saved = ToQString(layout.BuildCurrentConfiguration());
        // The expected text is built from the live sizes and not from 700 and 400, since a minimum
        // size or the window system may have changed what resize asked for.
        QCOMPARE(saved, QStringLiteral("0|%1,%2|%3,%4,|")
                            .arg(browser->width())
                            .arg(browser->height())
                            .arg(sizes.at(0))
                            .arg(sizes.at(1)));
        // The return value and the effect are separate. Another leading number, a missing splitter
        // part and an extra part all return true but leave the size alone, so true does not mean
        // that the layout was applied. Just the empty text returns false.
        const struct {
            const char* text;
            bool read;
            bool applied;
        } rows[] = {
            {"0|650,380|150,480,|", true, true},
            {"1|600,300|100,480,|", true, false},
            {"0|600,300|", true, false},
            {"0|600,300|100,480,|5|", true, false},
            {"", false, false},
        };
        for (const auto& row : rows) {
            // Puts back a common starting size, as the first row leaves the dialog at another one.
            // Each size in the table differs from 700 by 400, so an applied row is bound to show.
            browser->resize(700, 400);
            const QSize before = browser->size();
            QCOMPARE(layout.RestoreConfigurationFromRegistryString(row.text), row.read);
            QVERIFY2((browser->size() != before) == row.applied, row.text);
        }
    }
};

// The branch, repository and file picker over the same session.
class CMOXBranchRepoFileBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing is loaded until SetCurrentBranch is called, unlike in the repository browser, which
    // starts on the first mainline by itself.
    void theSpinnerStandsInWhileTheBranchTreeLoads() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileBrowser browser(nullptr, &session.doc, false);
        QCOMPARE(browser.windowTitle(), QStringLiteral("Tavrin MOX Repository/File Browser"));
        // OK is not held back before anything is selected; it follows the
        // file selection once the branch's change empties the file list.
        QVERIFY(browser.GetOKButton()->isEnabled());
        browser.SetCurrentBranch("Main", "Main");
        QCOMPARE(browser.GetShownPage(), 1);
        QVERIFY(!browser.GetOKButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(browser.GetShownPage(), 0, 20000);
        // No file has been selected by the end of the load, so OK stays off even though the trees
        // are shown.
        QVERIFY(!browser.GetOKButton()->isEnabled());
    }

    void okNeedsAFileOfARepositoryTheServerLists() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        CMOXBranchRepoFileBrowser browser(nullptr, &session.doc, false);
        browser.SetCurrentBranch("Main", "Main");
        browser.SetCurrentRepository("Main/src");
        // The slot is called by hand after clearing, so OK is worked out for an empty file
        // selection even if nothing had been selected and clearing raised no signal.
        browser.GetFileListView()->GetDetailsView()->selectionModel()->clearSelection();
        browser.slotFileItemSelectionChanged();
        QVERIFY(!browser.GetOKButton()->isEnabled());
        browser.SetCurrentFile("b.txt");
        QVERIFY(browser.GetOKButton()->isEnabled());
        QVERIFY(browser.GetSelectedFile() && browser.GetSelectedFile()->m_name == "b.txt");
        // The repository and the branch come back as objects the caller deletes. GetSelectedFile
        // above is just looked through and stays with the browser.
        std::unique_ptr<CMOXFileListObj> repository(browser.GetSelectedRepo());
        QVERIFY(repository && repository->m_repositoryPath == "Main/src");
        QCOMPARE(ToQString(browser.GetSelectedBranchName()), QStringLiteral("Main"));
        std::unique_ptr<CMOXBranch> branch(browser.GetSelectedBranch());
        QVERIFY(branch && branch->GetDBRecordID() == 0);

        // A double click goes through OK's checks: the server is gone, so
        // the repository is refused and the dialog stays open.
        session.server.Stop();
        const QStringList refused =
            tmoxqtest::MessagesDuring([&] { emit browser.GetFileListView()->signalFileListViewDoubleClicked(); });
        QCOMPARE(refused, QStringList({QStringLiteral("The selected repository is invalid, since it does not exist "
                                                      "on the Tavrin Server.")}));
        // Rejected is also the result a QDialog starts with, so this shows that OK did not go
        // through and not that the dialog was closed.
        QCOMPARE(browser.result(), int(QDialog::Rejected));
    }

    void okAcceptsAListedRepositoryAndFlagsTheBranch() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        for (bool flag : {false, true}) {
            CMOXBranchRepoFileBrowser browser(nullptr, &session.doc, flag);
            browser.SetCurrentBranch("Main", "Main");
            browser.SetCurrentRepository("Main/src");
            browser.SetCurrentFile("a.txt");
            std::unique_ptr<CMOXBranch> branch(browser.GetSelectedBranch());
            QVERIFY(branch);
            // With the flag set, the branch carries 0xFFFFFFFE in place of its own id 0. An owner
            // that sets the flag therefore cannot use this id as a record id.
            QCOMPARE(branch->GetDBRecordID(), flag ? 0xFFFFFFFEu : 0u);
            QVERIFY(tmoxqtest::MessagesDuring([&] { browser.accept(); }).isEmpty());
            QCOMPARE(browser.result(), int(QDialog::Accepted));
        }
    }

    void theLayoutAndTheColumns() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        session.Manager().SetForceSynchronousFetch(true);
        CMOXBranchRepoFileBrowser browser(nullptr, &session.doc, false);
        browser.show();
        // The requested 800 by 350, fitted to the screen.
        QCOMPARE(browser.height(), 350);
        // The width is a range because a narrow screen may cut it down, while the height of 350 is
        // expected in full.
        QVERIFY(browser.width() > 700 && browser.width() <= 800);
        CMOXDialogConfiguration_Parts layout(&browser);
        const QList<int> sizes = browser.GetSplitter()->sizes();
        QCOMPARE(ToQString(layout.BuildCurrentConfiguration()), QStringLiteral("0|%1,350|%2,%3,|")
                                                                     .arg(browser.width())
                                                                     .arg(sizes.at(0))
                                                                     .arg(sizes.at(1)));
        QVERIFY(layout.RestoreConfigurationFromRegistryString("0|700,300|150,500,|"));
        QCOMPARE(browser.size(), QSize(700, 300));
        // The caller's column layout goes into the picker's file list.
        const CZQString columns = browser.GetDefaultFileListColumnSettings();
        QVERIFY(!columns.IsEmpty());
        // A second picker shows that the text from one dialog can be given to another and read
        // back unchanged.
        CMOXBranchRepoFileBrowser again(nullptr, &session.doc, false);
        again.SetDefaultFileListColumnSettings(columns);
        QVERIFY(again.GetDefaultFileListColumnSettings() == columns);
        browser.SetCurrentBranch("Main", "Main");
        browser.SetCurrentRepository("Main/src");
        browser.SetCurrentFile("a.txt");
        QVERIFY(browser.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("branch-repo-file-browser.png"))));
    }
};

// Each class needs its own registration line to be run. The .moc include below has to stay last,
// because the Q_OBJECT classes are defined in a .cpp and the generated code needs their full
// definitions.
TMOX_QTEST_CLASS(CMOXBranchRepoBrowserTest)
TMOX_QTEST_CLASS(CMOXBranchRepoFileBrowserTest)
#include "CMOXBranchRepoBrowser_test.moc"
