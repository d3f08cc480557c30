// Differences and Merge from the main window's commands. On a fresh install
// the options name Guiffy for text files (the default every client shares);
// with its folder not set, both commands open the client's own windows in
// its place; once the folder is set, Guiffy runs, with its own messages
// where it cannot. With the client's own text windows as
// the file's tool, text files
// are compared in its comparison window (the local edit against the server's
// version, the changed lines counted and marked) and merged in its merge
// window (the server's change and the local edit both taken in a three-way
// merge; a conflict settled with Use Server; Cancel leaves the local file
// alone).
#include <QAbstractButton>
#include <QCheckBox>
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QDir>
#include <QScrollBar>
#include <QRegularExpression>
#include <QtTest>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"
#include "gui/panes/differences/CMOXTextDiffDlg.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The local copy of Demo/a.txt as got at the version (its metadata line)
// and edited since.
void PlaceLocalCopy(tmoxtest::TempDir& work, const std::string& original, const std::string& edited,
                    const char* got = "1") {
    work.write("a.txt", original);
    {
        CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
        metadata.CreateHiddenFile("Demo", "Demo", "MID-1", 1);
        const CZQString version(got);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(1600000000);
        metadata.UpdateServerFileInfo("a.txt", tmoxtest::FileCRC32(work.file("a.txt")), when, &version);
    }
    work.write("a.txt", edited);
}

std::vector<std::string> Seed(const tmoxtest::TempDir& work, bool checkedOut) {
    std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 one\\ntwo\\nthree\\n", "--line",
                                  "file Demo/a.txt text 2 0 one\\ntwo\\nTHREE\\n", "--line",
                                  "workdir demo Demo Demo " + work.path()};
    if (checkedOut) seed.insert(seed.end(), {"--line", "checkout demo Demo Demo/a.txt exclusive " + work.path()});
    return seed;
}

// The lines shown; the empty block after a last line end is none.
QStringList Lines(const QPlainTextEdit& edit) {
    QStringList lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) lines << block.text();
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The client's own text windows as the tool of text files, for Differences
// and for Merge (two and three ways).
void UseOwnWindows(CMOXClientDoc& doc) {
    CMOXDiffMergeSettingsList list;
    list.AddSettings(new CMOXDiffMergeSettings(CZQString("*.txt"), true, CMOXDiffMergeSettings::kIntegratedText,
                                               CMOXDiffMergeSettings::kNotSet));
    list.AddSettings(new CMOXDiffMergeSettings(CZQString("*.txt"), false, CMOXDiffMergeSettings::kIntegratedText,
                                               CMOXDiffMergeSettings::kIntegratedText));
    list.PopulateDefaultValues();
    doc.GetUserOptions().SetDiffMergeSettings(list);
}

}  // namespace

class CMOXDocWindowTextDiffMergeTest : public QObject {
    Q_OBJECT

private slots:
    // Guiffy as the text files' tool (a fresh install's options). With its
    // folder not set, nothing here can run it, whatever Java runtime the
    // client found on its own: Differences and Merge open the client's own
    // windows, with no box. Once the user set the folder, Guiffy is what
    // runs, and where it cannot, its own message says so. The local copy is
    // left alone throughout.
    void guiffyOnAFreshInstallAndOnceSet_data() {
        QTest::addColumn<QString>("runtime");  // "=": as the client found it; "@": a missing folder
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");  // the one box; empty: the own window opens
        const QString configuration = QStringLiteral(
            "Unable to use Guiffy because the configuration options are incorrect.\n"
            "Please verify the settings in User Options.");
        QTest::newRow("fresh install") << "="
                                       << ""
                                       << "";
        QTest::newRow("no runtime, no folder") << ""
                                               << ""
                                               << "";
        QTest::newRow("folder only") << ""
                                     << "@/Guiffy" << configuration;
        QTest::newRow("missing runtime")
            << "@/jre"
            << "@/Guiffy"
            << "There was an error launching Guiffy:\nError lauching CorvaneGuiffy process.";
    }
    void guiffyOnAFreshInstallAndOnceSet() {
        QFETCH(QString, runtime);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        tmoxtest::TempDir work, nowhere;
        // An edit against the server's change: the merge cannot settle it unseen.
        PlaceLocalCopy(work, "one\ntwo\nthree\n", "one\ntwo\n3\n");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(work, true)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        const QString missing = QString::fromStdString(nowhere.path() + "/missing");
        CMOXUserOptions& options = window.GetUserOptions();
        if (runtime != "=")
            options.SetIntegratedJavaRuntimePath(CZQStringFromQString(runtime.replace("@", missing)));
        options.SetIntegratedGuiffyPath(CZQStringFromQString(folder.replace("@", missing)));
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        for (const bool merge : {false, true}) {
            QStringList inside;
            int opened = 0;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* diff = qobject_cast<CMOXAdvancedDiffDlg*>(dialog);
                if (!diff) return;
                tmoxqtest::Driver driver({[&](QWidget* modal) {
                    if (!qobject_cast<CMOXTextDiffDlg*>(modal) && !qobject_cast<CMOXTextMergeDlg*>(modal))
                        return false;
                    ++opened;
                    qobject_cast<QDialog*>(modal)->reject();
                    return true;
                }});
                inside << driver.Run([&] { (merge ? diff->m_buttonMerge : diff->m_buttonDiff)->click(); });
                if (diff->isVisible()) diff->reject();
            });
            window.activateWindow();
            CMOXAction* action = merge ? window.GetActions().actionMerge : window.GetActions().actionDifferences;
            QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
            action->m_pMenuAction->trigger();
            const QStringList shown = answers.messages() + inside;
            QVERIFY2(shown == (message.isEmpty() ? QStringList() : QStringList{message}),
                     qPrintable(shown.join(" | ")));
            QCOMPARE(opened, message.isEmpty() ? 1 : 0);
            QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("one\ntwo\n3\n"));
        }
    }

    // Merge with a fresh install's settings (Guiffy's auto-merge first,
    // the client's own window in its place), in either window mode, on a
    // checked-out copy the user edited: the merge window opens with both
    // sides' changes taken and nothing to settle, and Save writes them. A
    // copy got at the latest version merges nothing from the server: its
    // window still says so (it does not close unseen).
    void mergeOnAFreshInstallOpensItsWindow() {
        const struct {
            const char* name;
            bool docked;
            const char* got;
            const char* edited;
            const char* merged;
        } rows[] = {
            {"at the latest, docked", true, "2", "ONE\ntwo\nTHREE\n", "ONE\ntwo\nTHREE\n"},
            {"at the latest, top-level", false, "2", "ONE\ntwo\nTHREE\n", "ONE\ntwo\nTHREE\n"},
            {"one behind, docked", true, "1", "ONE\ntwo\nthree\n", "ONE\ntwo\nTHREE\n"},
            {"one behind, top-level", false, "1", "ONE\ntwo\nthree\n", "ONE\ntwo\nTHREE\n"},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir work;
            PlaceLocalCopy(work, std::string(row.got) == "2" ? "one\ntwo\nTHREE\n" : "one\ntwo\nthree\n",
                           row.edited, row.got);
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, Seed(work, true)), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo");
            if (!row.docked)
                mainwintest::WriteSettings(mainwintest::ReadSettings().replaceInStrings(
                    QStringLiteral("IsDockedUIMode:true"), QStringLiteral("IsDockedUIMode:false")));
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY2(view, row.name);
            QCOMPARE(window.IsDockedUIMode(), row.docked);
            bool autoFirst = false;
            int windows = 0, conflicts = -1;
            QStringList result, inside;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* diff = qobject_cast<CMOXAdvancedDiffDlg*>(dialog);
                if (!diff) return;
                autoFirst = diff->m_checkAutoMergeFirst->isChecked();
                tmoxqtest::Driver driver({[&](QWidget* modal) {
                    auto* merge = qobject_cast<CMOXTextMergeDlg*>(modal);
                    if (!merge) return false;
                    ++windows;
                    conflicts = merge->ConflictsLeft();
                    result = Lines(*merge->m_editResult);
                    merge->m_buttonSave->click();
                    return true;
                }});
                inside << driver.Run([&] { diff->m_buttonMerge->click(); });
                if (diff->isVisible()) diff->reject();
            });
            window.activateWindow();
            QVERIFY2(mainwintest::SelectFile(*view, "a.txt"), row.name);
            QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionMerge->isEnabled(), 5000);
            window.GetActions().actionMerge->m_pMenuAction->trigger();
            QVERIFY2((answers.messages() + inside).isEmpty(), qPrintable((answers.messages() + inside).join("|")));
            QVERIFY2(autoFirst, row.name);
            QVERIFY2(windows == 1, row.name);
            QCOMPARE(conflicts, 0);
            QCOMPARE(result.join('\n') + '\n', QString::fromUtf8(row.merged));
            QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string(row.merged));
        }
    }

    void differencesShowTheEditInTheClientsOwnWindow() {
        tmoxtest::TempDir work;
        PlaceLocalCopy(work, "one\ntwo\nthree\n", "one\n2\nTHREE\nfour\n");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(work, true)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        UseOwnWindows(window);
        QString summary, title;
        QStringList left, right;
        bool nextEnabled = true;
        int startLeft = -1, startRight = -1, scrolledLeft = -1, scrolledRight = -2;
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* diff = qobject_cast<CMOXAdvancedDiffDlg*>(dialog);
            if (!diff) return;
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                auto* text = qobject_cast<CMOXTextDiffDlg*>(modal);
                if (!text) return false;
                title = text->windowTitle();
                summary = text->m_labelSummary->text();
                left = Lines(*text->m_editLeft);
                right = Lines(*text->m_editRight);
                // Both panes start at the first difference, together.
                QCoreApplication::processEvents();
                startLeft = text->m_editLeft->textCursor().blockNumber();
                startRight = text->m_editRight->textCursor().blockNumber();
                scrolledLeft = text->m_editLeft->verticalScrollBar()->value();
                scrolledRight = text->m_editRight->verticalScrollBar()->value();
                text->slotNextDifference();
                nextEnabled = text->m_buttonNext->isEnabled();
                text->m_buttonClose->click();
                return true;
            }});
            inside << driver.Run([&] { diff->m_buttonDiff->click(); });
            diff->reject();
        });
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionDifferences->isEnabled(), 5000);
        window.GetActions().actionDifferences->m_pMenuAction->trigger();
        QCOMPARE(answers.messages() + inside, QStringList());
        QCOMPARE(title, QStringLiteral("Differences - a.txt"));
        QCOMPARE(summary, QStringLiteral("2 differences"));
        // Equal lines side by side; the server's latest version on the left.
        QCOMPARE(left, (QStringList{"one", "two", "THREE", ""}));
        QCOMPARE(right, (QStringList{"one", "2", "THREE", "four"}));
        QCOMPARE(startRight, 1);
        QCOMPARE(startLeft, 1);
        QCOMPARE(scrolledLeft, scrolledRight);
        QVERIFY(!nextEnabled);
        // The user's copy untouched.
        QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("one\n2\nTHREE\nfour\n"));
    }

    // Merge of the server's version 2 into the local copy edited from
    // version 1, three ways: apart changes merge by themselves; a conflict
    // is settled by Use Server; Cancel keeps the copy. With "auto-merge
    // first" the window opens all the same, nothing left to settle.
    void mergeTakesBothChangesInTheClientsOwnWindow_data() {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("autoFirst");
        QTest::addColumn<QString>("button");  // pressed before Save; "Cancel" ends it
        QTest::addColumn<int>("conflicts");   // shown at the start
        QTest::addColumn<QString>("merged");
        QTest::newRow("apart") << "ONE\ntwo\nthree\n" << false << "" << 0 << "ONE\ntwo\nTHREE\n";
        QTest::newRow("apart, auto-merge first") << "ONE\ntwo\nthree\n" << true << "" << 0 << "ONE\ntwo\nTHREE\n";
        QTest::newRow("conflict, Use Server") << "one\ntwo\n3\n" << false << "Use Ser&ver" << 1 << "one\ntwo\nTHREE\n";
        QTest::newRow("conflict, Use Local") << "one\ntwo\n3\n" << false << "Use &Local" << 1 << "one\ntwo\n3\n";
        QTest::newRow("conflict, auto-merge first, Use Server")
            << "one\ntwo\n3\n" << true << "Use Ser&ver" << 1 << "one\ntwo\nTHREE\n";
        QTest::newRow("cancel") << "ONE\ntwo\nthree\n" << false << "Cancel" << 0 << "ONE\ntwo\nthree\n";
    }
    void mergeTakesBothChangesInTheClientsOwnWindow() {
        QFETCH(QString, edited);
        QFETCH(bool, autoFirst);
        QFETCH(QString, button);
        QFETCH(int, conflicts);
        QFETCH(QString, merged);
        tmoxtest::TempDir work;
        PlaceLocalCopy(work, "one\ntwo\nthree\n", edited.toStdString());
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(work, true)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        UseOwnWindows(window);
        int shownConflicts = -1;
        QString label;
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* diff = qobject_cast<CMOXAdvancedDiffDlg*>(dialog);
            if (!diff) return;
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                auto* merge = qobject_cast<CMOXTextMergeDlg*>(modal);
                if (!merge) return false;
                shownConflicts = merge->ConflictsLeft();
                label = merge->m_labelServer->text();
                for (QPushButton* b : merge->findChildren<QPushButton*>())
                    if (!button.isEmpty() && b->text() == button) b->click();
                if (merge->isVisible()) merge->m_buttonSave->click();
                return true;
            }});
            diff->m_checkAutoMergeFirst->setChecked(autoFirst);
            inside << driver.Run([&] { diff->m_buttonMerge->click(); });
            if (diff->isVisible()) diff->reject();
        });
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionMerge->isEnabled(), 5000);
        window.GetActions().actionMerge->m_pMenuAction->trigger();
        QCOMPARE(answers.messages() + inside, QStringList());
        QCOMPARE(shownConflicts, conflicts);
        if (conflicts >= 0) QVERIFY2(label.startsWith("Merge from: Demo/a.txt, Branch Demo"), qPrintable(label));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(work.file("a.txt"))), merged);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowTextDiffMergeTest)
#include "CMOXDocWindowTextDiffMerge_test.moc"
