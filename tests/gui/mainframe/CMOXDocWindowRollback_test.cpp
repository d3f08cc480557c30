// The main window's Rollback Promote and Rollback Rebase through the
// devserver, from the commands' actions: another client promotes Dev into
// Demo (a changed file, and a file Demo changed again since),
// then Rollback Promote on Demo offers Dev, previews the three files and
// Rollback All rolls back the two it can (the one changed since is left with
// the warning that it needs a manual merge). Rollback Rebase after Dev took
// Demo's change rolls Dev's file back. The results dialog's texts, warnings
// and reports are checked on their own too, and its Save As with the
// user's file as it was when the report cannot be written.
#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QMessageBox>
#include <QtTest>
#include <csignal>
#include <deque>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/operations/CRollbackPromoteRebaseDlg.h"
#include "gui/operations/CRollbackPromoteRebaseResultsDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CRollbackFileResult.h"
#include "protocol/CMOXRequestSession.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/SignatureSteps.h"

// CMOXDocWindowRollbackInfo_test.cpp
void MOXRollbackTestPropertiesStandIn(QStringList* asked, bool logOff);

namespace {

// demo on a connection of its own.
struct OtherClient {
    explicit OtherClient(const tmoxtest::DevServer& server) {
        comms.SetReplyWaitSeconds(10);
        comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                      false);
    }
    ~OtherClient() { comms.ServerDisconnect(true); }
    // A baseline branch (type 1), or demo's workspace branch (type 0).
    uint8_t CreateBranch(const char* name, int16_t type = 1) {
        CMOXRequestAddBranch add(name);
        add.m_repository = "Demo";
        add.m_branchType = type;
        return comms.CreateBranch(add, nullptr);
    }
    uint8_t CheckIn(const char* branch, const char* name, const std::string& text) {
        const std::string path = folder.write(name, text);
        CMOXRequestCheckinFile request;
        request.SetLocalFilename(path.c_str());
        request.SetFileName(name);
        CMOXChangelistCheckInEvent& event = request.m_event;
        event.m_branch = branch;
        event.m_repository = "Demo";
        event.m_name = name;
        event.m_localFilePath = path.c_str();
        event.SetComment("elsewhere");
        event.m_doNotGet = true;
        CMOXRequestCheckinFileResp* reply = nullptr;
        const uint8_t status = comms.CheckinFile(request, reply);
        delete reply;
        return status;
    }
    bool Promote(const char* branch) {
        CMOXRequestPromoteBranch promote;
        promote.m_childBranch = branch;
        promote.m_repository = "Demo";
        promote.m_comment = "up";
        CMOXRequestPromoteBranchResp* reply = nullptr;
        const uint8_t status = comms.PromoteBranch(promote, reply, nullptr);
        delete reply;
        return status == 0;
    }
    bool Rebase(const char* branch) {
        CMOXRequestRebaseBranch rebase;
        rebase.m_childBranch = branch;
        rebase.m_repository = "Demo";
        rebase.m_comment = "down";
        CMOXRequestRebaseBranchResp* reply = nullptr;
        const uint8_t status = comms.RebaseBranch(rebase, reply, nullptr);
        delete reply;
        return status == 0;
    }
    // The file checked out to this user (its copy in this client's folder).
    uint8_t CheckOut(const char* branch, const char* path) {
        const std::string local = folder.path() + "/held.txt";
        CMOXRequestCheckoutFileResp* reply = nullptr;
        const uint8_t status = comms.CheckoutFile(CZQString(branch), CZQString(path), kEOLUnix, CZQString(),
                                                  CZQString(local.c_str()), kFileDateCurrent, false,
                                                  CZQString(), false, CZQString("held"), reply);
        delete reply;
        return status;
    }
    // The file's text as the branch sees it.
    QByteArray FileIn(const char* branch, const char* path) {
        const std::string local = folder.path() + "/got.txt";
        CMOXRequestGetFileResp* reply = nullptr;
        comms.GetFile(CZQString(branch), CZQString(path), kEOLUnix, CZQString(local.c_str()), kFileDateCurrent,
                      reply);
        delete reply;
        QFile file(QString::fromStdString(local));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        file.close();
        QFile::remove(QString::fromStdString(local));
        return text;
    }
    tmoxtest::TempDir folder;
    CMOXComms comms;
};

bool SelectBranch(CMOXSourceView& view, const char* branch) {
    return QTest::qWaitFor(
        [&] {
            if (ToQString(view.GetCurrentBranchName()) == QString::fromUtf8(branch)) return true;
            view.SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
            return false;
        },
        20000);
}

// With TMOX_TEST_PICTURES set (a folder), the dialog as shown, for a look.
void SavePicture(QWidget& dialog, const char* name) {
    const QByteArray folder = qgetenv("TMOX_TEST_PICTURES");
    if (folder.isEmpty()) return;
    // Drawn once its window shows.
    if (!QTest::qWaitForWindowExposed(dialog.window())) return;
    dialog.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// "file | version | reason" of every row, disabled rows marked.
QStringList Rows(const CRollbackPromoteRebaseResultsDlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.m_listResults->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog.m_listResults->topLevelItem(i);
        rows << row->text(1) + " | " + row->text(2) + " | " + row->text(4) + (row->isDisabled() ? " (done)" : "");
    }
    return rows;
}

}  // namespace

class CMOXDocWindowRollbackTest : public QObject {
    Q_OBJECT

private slots:
    // The icons of the status column.
    void initTestCase() { MOXLoadAllResources(); }

    void rollbackPromote() {
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        std::vector<std::string> seed = {"--line", "file Demo/a.txt text 1 0 one\\n", "--line",
                                         "file Demo/c.txt text 1 0 sea\\n", "--line",
                                         "allow checkin-without-checkout"};
        for (const std::string& arg : record.ServerArgs()) seed.push_back(arg);
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev")), 0);
        QCOMPARE(int(other.CheckIn("Dev", "a.txt", "dev\n")), 0);
        QCOMPARE(int(other.CheckIn("Dev", "c.txt", "dev c\n")), 0);
        QVERIFY(other.Promote("Dev"));
        // Demo changes c.txt again after the promote.
        QCOMPARE(int(other.CheckIn("Demo", "c.txt", "later\n")), 0);
        QCOMPARE(other.FileIn("Demo", "Demo/a.txt"), QByteArray("dev\n"));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Demo"));
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* first = qobject_cast<CRollbackPromoteRebaseDlg*>(dialog)) {
                seen << first->windowTitle() + " " + first->m_editBranch->text() + " " +
                            first->m_comboPromoteFrom->currentText();
                // The source combo: 150 pixels at least, however short its
                // entries, and no wider than its row leaves it.
                QTRY_VERIFY_WITH_TIMEOUT(first->isVisible(), 5000);
                const int room = first->m_editComments->width() - first->m_labelPromoteFrom->width();
                QCOMPARE(first->m_comboPromoteFrom->minimumWidth(), 150);
                QVERIFY(first->m_comboPromoteFrom->width() >= 150);
                QVERIFY2(first->m_comboPromoteFrom->maximumWidth() <= std::max(150, room),
                         qPrintable(QString("%1 > %2").arg(first->m_comboPromoteFrom->maximumWidth()).arg(room)));
                first->m_editComments->setPlainText(QStringLiteral("  undo  "));
                first->m_buttonPreview->click();
                return;
            }
            auto* results = qobject_cast<CRollbackPromoteRebaseResultsDlg*>(dialog);
            if (!results) return;
            seen << results->windowTitle();
            seen << Rows(*results);
            seen << QString("rollback all %1").arg(results->m_buttonRollbackAll->isEnabled());
            // Every button takes the focus by tab, click and wheel.
            for (QPushButton* button : results->findChildren<QPushButton*>())
                QVERIFY2(button->focusPolicy() == Qt::WheelFocus, qPrintable(button->text()));
            // Within the screen; a list wider than the window scrolls.
            const int screenWidth = results->screen()->availableGeometry().width();
            QVERIFY(results->width() <= screenWidth);
            SavePicture(*results, "rollback-promote-results");
            tmoxqtest::Driver driver({});
            seen << driver.Run([&] { results->m_buttonRollbackAll->click(); });
            seen << Rows(*results);
            seen << QString("rollback all %1").arg(results->m_buttonRollbackAll->isEnabled());
            results->m_buttonClose->click();
        });
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRollbackPromote->isEnabled(), 5000);
        actions.actionRollbackPromote->trigger();
        const QStringList expected{
            "Rollback Promote Demo Dev",
            "Rollback Promote from Dev to Demo",
            "Demo/a.txt | 2 | Changes need to be rolled out",
            "Demo/c.txt | 2 | Manual merge required",
            "rollback all 1",
            "Some of the files cannot be rolled back because they require a manual merge.",
            "Demo/a.txt | 2 | Changes need to be rolled out (done)",
            "Demo/c.txt | 2 | Manual merge required",
            "rollback all 0",
        };
        QCOMPARE(seen, expected);
        QCOMPARE(other.FileIn("Demo", "Demo/a.txt"), QByteArray("one\n"));
        QCOMPARE(other.FileIn("Demo", "Demo/c.txt"), QByteArray("later\n"));
        QCOMPARE(other.FileIn("Dev", "Demo/a.txt"), QByteArray("dev\n"));
        QVERIFY(window.IsRefreshAllowed());
        // The files are asked for with the branch the promote came from and
        // its record's owner id (Dev, a baseline branch, has none), then the
        // branch it went into and that one's mainline; the file's rollback
        // names the first two alike, then the branch it went into.
        QCOMPARE(record.Last(CMOXRequestGetFilesChangedDuringPromote::kType),
                 tmoxtest::TextHex("Dev") + "00000000" + tmoxtest::TextHex("Demo") + tmoxtest::TextHex("Demo"));
        QCOMPARE(record.Count(CMOXRequestRollbackPromoteOfFile::kType), size_t(1));
        const std::string sent = record.Last(CMOXRequestRollbackPromoteOfFile::kType);
        const std::string branches = tmoxtest::TextHex("Dev") + "00000000" + tmoxtest::TextHex("Demo");
        QCOMPARE(sent.substr(0, branches.size()), branches);
    }

    // c.txt changed in Demo since the promote of demo's workspace branch Dev
    // (Manual merge required). Merge Locally checks it out into Demo's
    // working directory, the merge
    // tool gets the version before the promote, the local copy and the
    // promoted version, and the merged file goes in; the row leaves the
    // commands. Without a working directory the user is asked for one (No
    // ends the merge with nothing changed); a local copy the user edited is
    // asked about before the check-out replaces it, and Skip keeps it as the
    // copy the tool merges into. A check-out that fails (the user holds the
    // file already and its local copy is a symbolic link) says so and ends
    // the merge, the user's file behind the link as it was.
    void rollbackPromoteMergedLocally_data() {
        QTest::addColumn<bool>("workingDir");
        QTest::addColumn<QString>("localCopy");  // empty: none
        QTest::addColumn<bool>("linked");        // held already, the local copy a link to localCopy's file
        QTest::addColumn<QString>("answer");     // the button for the first question; empty: none comes
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("saves");  // the merge tool saves its result
        QTest::newRow("merged") << true << QString() << false << QString() << true << true;
        QTest::newRow("no working directory, No")
            << false << QString() << false << QString("&No") << false << true;
        QTest::newRow("edited local copy, Skip")
            << true << QString("mine\n") << false << QString("&Skip") << true << true;
        // The tool closed without saving: nothing goes in, the row stays.
        QTest::newRow("merge not saved") << true << QString() << false << QString() << true << false;
        QTest::newRow("held, a linked local copy")
            << true << QString("mine\n") << true << QString() << false << true;
    }
    void rollbackPromoteMergedLocally() {
        QFETCH(bool, workingDir);
        QFETCH(QString, localCopy);
        QFETCH(bool, linked);
        QFETCH(QString, answer);
        QFETCH(bool, merged);
        QFETCH(bool, saves);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        std::vector<std::string> seed = {"--line", "file Demo/a.txt text 1 0 one\\n", "--line",
                                         "file Demo/c.txt text 1 0 sea\\n", "--line",
                                         "allow checkin-without-checkout"};
        if (workingDir) seed.insert(seed.end(), {"--line", "workdir demo Demo Demo " + work.path()});
        tmoxtest::RequestRecord record;
        for (const std::string& arg : record.ServerArgs()) seed.push_back(arg);
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev", 0)), 0);
        QCOMPARE(int(other.CheckIn("Dev", "c.txt", "dev c\n")), 0);
        QVERIFY(other.Promote("Dev"));
        QCOMPARE(int(other.CheckIn("Demo", "c.txt", "later\n")), 0);
        tmoxtest::TempDir elsewhere;
        const std::string target = elsewhere.path() + "/c.txt";
        if (linked) {
            QCOMPARE(int(other.CheckOut("Demo", "Demo/c.txt")), 0);
            elsewhere.write("c.txt", localCopy.toStdString());
            QCOMPARE(::symlink(target.c_str(), (work.path() + "/c.txt").c_str()), 0);
        } else if (!localCopy.isEmpty()) {
            work.write("c.txt", localCopy.toStdString());
        }

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Demo"));
        tmoxqtest::ScriptTool two, three;
        tmoxqtest::UseMergeTools(window, two, three, saves);
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        bool mergeEnabled = false, answered = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* first = qobject_cast<CRollbackPromoteRebaseDlg*>(dialog)) {
                first->m_buttonPreview->click();
                return;
            }
            auto* results = qobject_cast<CRollbackPromoteRebaseResultsDlg*>(dialog);
            if (!results) return;
            results->m_listResults->clearSelection();
            for (int i = 0; i < results->m_listResults->topLevelItemCount(); ++i)
                if (results->m_listResults->topLevelItem(i)->text(1) == "Demo/c.txt")
                    results->m_listResults->topLevelItem(i)->setSelected(true);
            mergeEnabled = results->m_buttonMergeLocally->isEnabled();
            std::deque<tmoxqtest::Step> steps;
            if (!answer.isEmpty()) steps.push_back(tmoxqtest::Answer(answer));
            tmoxqtest::Driver driver(std::move(steps));
            seen << driver.Run([&] { results->m_buttonMergeLocally->click(); });
            answered = driver.Done();
            seen << Rows(*results);
            results->m_buttonClose->click();
        });
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRollbackPromote->isEnabled(), 5000);
        const size_t checkInsBefore = record.All(CMOXRequestCheckinFile::kType).size();
        actions.actionRollbackPromote->trigger();
        QVERIFY(mergeEnabled);
        const QString trace = seen.join(" / ");
        QVERIFY2(answered, qPrintable(trace));
        QVERIFY2(three.Ran() == merged, qPrintable(trace));
        if (merged && !saves) {
            QVERIFY2(seen.contains("Demo/c.txt | 2 | Manual merge required"), qPrintable(trace));
            QCOMPARE(other.FileIn("Demo", "Demo/c.txt"), QByteArray("later\n"));
            QCOMPARE(record.All(CMOXRequestCheckinFile::kType).size(), checkInsBefore);
        } else if (merged) {
            // The check-in goes in at once: the merge was made against the
            // version before the promote on purpose, and is not taken for a
            // merge with an out-of-date version to be merged again; the
            // file's line names no merged-against version afterwards.
            QVERIFY2(seen.filter(QRegularExpression("locally merge again")).isEmpty(), qPrintable(trace));
            CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
            uint64_t crc = 0;
            CZQString version, mergedWith;
            QVERIFY(metadata.GetMOXFileInfo("c.txt", crc, nullptr, &version, &mergedWith));
            QCOMPARE(ToQString(version), QString("4"));
            QVERIFY2(mergedWith.IsEmpty(), mergedWith.GetSafeStringPtr());
            QCOMPARE(three.FileAt(1), std::string("sea\n"));    // theirs: before the promote
            // The local copy: Demo now, or the user's own when kept.
            QCOMPARE(three.FileAt(2), localCopy.isEmpty() ? std::string("later\n") : localCopy.toStdString());
            QCOMPARE(three.FileAt(3), std::string("dev c\n"));  // the ancestor: the promoted version
            QVERIFY2(seen.contains("Demo/c.txt | 2 | Manual merge required (done)"), qPrintable(trace));
            QCOMPARE(other.FileIn("Demo", "Demo/c.txt"), QByteArray("merged by the tool\n"));
            // The versions are asked for the branch the rollback changes,
            // Demo, then the workspace branch the promote came from, Dev,
            // with the owner id its record carries: the one the files were
            // asked with.
            CMOXRequestGetVersionInfoForManualPromoteRebaseRollback asked;
            QVERIFY(record.ReadLast(CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::kType, asked));
            QCOMPARE(int(asked.m_rebase), 0);
            QCOMPARE(ToQString(asked.m_branch), QString("Demo"));
            QCOMPARE(ToQString(asked.m_file), QString("Demo/c.txt"));
            QCOMPARE(ToQString(asked.m_destination), QString("Dev"));
            CMOXRequestGetFilesChangedDuringPromote files;
            QVERIFY(record.ReadLast(CMOXRequestGetFilesChangedDuringPromote::kType, files));
            QCOMPARE(ToQString(files.m_destination), QString("Dev"));
            QCOMPARE(ToQString(files.m_source), QString("Demo"));
            QVERIFY(files.m_destinationOwnerId != 0u);
            QCOMPARE(asked.m_destinationOwnerId, files.m_destinationOwnerId);
            // The check-out is for a promote's rollback and names where the
            // change came from: Dev's version 2 of the file.
            CMOXRequestCheckoutFile checkedOut;
            QVERIFY(record.ReadLast(CMOXRequestCheckoutFile::kType, checkedOut));
            QCOMPARE(int(checkedOut.m_checkoutType), 4);
            QCOMPARE(ToQString(checkedOut.m_branch), QString("Demo"));
            QCOMPARE(ToQString(checkedOut.m_sourceBranch), QString("Dev"));
            QCOMPARE(ToQString(checkedOut.m_sourceVersion), QString("2"));
            // The merged file goes in as merged against the version before
            // the promote.
            CMOXRequestCheckinFile checkedIn;
            record.ReadLast(CMOXRequestCheckinFile::kType, checkedIn);
            QCOMPARE(ToQString(checkedIn.m_event.m_unnamedText1), QString("1"));
        } else {
            QVERIFY2(seen.contains("Demo/c.txt | 2 | Manual merge required"), qPrintable(trace));
            QCOMPARE(other.FileIn("Demo", "Demo/c.txt"), QByteArray("later\n"));
        }
        if (linked) {
            QVERIFY2(seen.filter(QRegularExpression("^Unable to retrieve the file\\.")).size() == 1,
                     qPrintable(trace));
            QCOMPARE(record.All(CMOXRequestCheckinFile::kType).size(), checkInsBefore);
            // The link and the user's file behind it as they were.
            struct stat link {};
            QCOMPARE(::lstat((work.path() + "/c.txt").c_str(), &link), 0);
            QVERIFY(S_ISLNK(link.st_mode));
            QFile file(QString::fromStdString(target));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), localCopy.toUtf8());
        }
        QVERIFY(tmoxqtest::ToolsEnded(window));
    }

    void rollbackRebase() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/b.txt text 1 0 bee\\n", "--line",
                                                   "allow checkin-without-checkout"}),
                 server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev")), 0);
        QCOMPARE(int(other.CheckIn("Dev", "b.txt", "dev b\n")), 0);
        QVERIFY(other.Promote("Dev"));
        QCOMPARE(int(other.CheckIn("Demo", "b.txt", "two\n")), 0);
        QVERIFY(other.Rebase("Dev"));
        QCOMPARE(other.FileIn("Dev", "Demo/b.txt"), QByteArray("two\n"));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Dev"));
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* first = qobject_cast<CRollbackPromoteRebaseDlg*>(dialog)) {
                seen << first->windowTitle() + (first->m_comboPromoteFrom->isVisibleTo(first) ? " +from" : "");
                first->m_buttonPreview->click();
                return;
            }
            auto* results = qobject_cast<CRollbackPromoteRebaseResultsDlg*>(dialog);
            if (!results) return;
            seen << results->windowTitle();
            seen << Rows(*results);
            results->m_listResults->topLevelItem(0)->setSelected(true);
            tmoxqtest::Driver driver({});
            seen << driver.Run([&] { results->m_buttonRollback->click(); });
            seen << Rows(*results);
            results->m_buttonClose->click();
        });
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRollbackRebase->isEnabled(), 5000);
        actions.actionRollbackRebase->trigger();
        QCOMPARE(seen.join("\n"), (QStringList{"Rollback Rebase", "Rollback Rebase from Demo to Dev",
                                    "Demo/b.txt | 1.2 | Changes need to be rolled out",
                                    "Demo/b.txt | 1.2 | Changes need to be rolled out (done)"}).join("\n"));
        QCOMPARE(other.FileIn("Dev", "Demo/b.txt"), QByteArray("dev b\n"));
        // Nothing is left to roll back.
        seen.clear();
        actions.actionRollbackRebase->trigger();
        QCOMPARE(seen, QStringList());
        QCOMPARE(answers.messages().last(), QStringLiteral("There were no rebases to branch Dev to rollback"));
    }

    // A branch that no promote reached and that was never rebased: Rollback
    // Promote and Rollback Rebase each say there is nothing to roll back,
    // alike, in an information box, and open nothing.
    void nothingToRollBackIsToldAlike() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/b.txt text 1 0 bee\\n"}),
                 server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev")), 0);
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Dev"));
        CMOXActions& actions = window.GetActions();
        for (QAction* command : {actions.actionRollbackPromote, actions.actionRollbackRebase}) {
            // Back in the main window, as a user comes back to it after the
            // box: the branch's commands follow the window's focus.
            window.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 20000);
            mainwintest::ModalAnswerer answers;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 20000);
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 0);
            QCOMPARE(answers.messages().size(), 1);
            QCOMPARE(answers.icons(), QList<QMessageBox::Icon>{QMessageBox::Information});
            QVERIFY2(answers.messages().front().startsWith("There were no "),
                     qPrintable(answers.messages().front()));
        }
    }

    // Rollback Rebase of a branch takes the comment rule of the options
    // bearing the branch's own name: Dev is no mainline's name, so the
    // server's default mainline options give it, whatever Demo's own ask.
    // A view closed while the dialogs run is not used afterwards: only the
    // activity log is refreshed.
    void rollbackRebaseOfABranch_data() {
        QTest::addColumn<int>("mainlineAsks");
        QTest::addColumn<int>("defaultAsks");
        QTest::addColumn<bool>("closeTheView");
        QTest::newRow("the mainline asks more") << 10 << 0 << false;
        QTest::newRow("the default asks more") << 0 << 10 << false;
        QTest::newRow("the view closed meanwhile") << 10 << 0 << true;
    }
    void rollbackRebaseOfABranch() {
        QFETCH(int, mainlineAsks);
        QFETCH(int, defaultAsks);
        QFETCH(bool, closeTheView);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/b.txt text 1 0 bee\\n", "--line",
                                                   "allow checkin-without-checkout", "--line",
                                                   "mainlineoptions Demo"}),
                 server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev")), 0);
        QCOMPARE(int(other.CheckIn("Dev", "b.txt", "dev b\n")), 0);
        QVERIFY(other.Promote("Dev"));
        QCOMPARE(int(other.CheckIn("Demo", "b.txt", "two\n")), 0);
        QVERIFY(other.Rebase("Dev"));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QPointer<CMOXSourceView> view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Dev"));
        // Demo's own options and the server's default ones (those of a name
        // no mainline bears).
        const std::shared_ptr<CMOXMainlineOptions> demo =
            window.ClientCache()->GetMainlineOptions(CZQString("Demo"), false, nullptr);
        const std::shared_ptr<CMOXMainlineOptions> defaults =
            window.ClientCache()->GetMainlineOptions(CZQString("NoSuchMainline"), true, nullptr);
        QVERIFY(demo && defaults && demo != defaults);
        for (const auto& [options, asks] : {std::pair(demo, mainlineAsks), std::pair(defaults, defaultAsks)}) {
            options->GetOverridesNonConst().Set(CMOXOptionsOverrides::kMinCommentLengthForPromoteRebase, true);
            options->m_minCommentLengthForPromoteRebase = int16_t(asks);
        }
        QStringList seen;
        const auto onResults = [&](CRollbackPromoteRebaseResultsDlg& results) {
            seen << "results";
            results.m_listResults->topLevelItem(0)->setSelected(true);
            tmoxqtest::Driver driver({});
            seen << driver.Run([&] { results.m_buttonRollback->click(); });
            seen << Rows(results);
            if (closeTheView) {
                view->close();
                QTRY_VERIFY(!view);
            }
            results.m_buttonClose->click();
        };
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* results = qobject_cast<CRollbackPromoteRebaseResultsDlg*>(dialog)) return onResults(*results);
            auto* first = qobject_cast<CRollbackPromoteRebaseDlg*>(dialog);
            if (!first) return;
            for (const char* comment : {"undo", "undo the rebase"}) {
                seen << QString("preview: ") + comment;
                first->m_editComments->setPlainText(QString::fromLatin1(comment));
                // A refused comment's box.
                tmoxqtest::Driver driver({});
                seen << driver.Run([&] { first->m_buttonPreview->click(); });
                if (!first->isVisible()) return;
            }
        });
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionRollbackRebase->isEnabled(), 5000);
        window.GetActions().actionRollbackRebase->trigger();
        // "undo" (4 characters) passes only a rule asking 4 or fewer.
        QStringList expected{"preview: undo"};
        if (defaultAsks > 4)
            expected << "Comments must be at least 10 characters long." << "preview: undo the rebase";
        expected << "results" << "Demo/b.txt | 1.2 | Changes need to be rolled out (done)";
        QCOMPARE(seen.join("\n"), expected.join("\n"));
        QCOMPARE(other.FileIn("Dev", "Demo/b.txt"), QByteArray("dev b\n"));
        QCOMPARE(bool(view), !closeTheView);
        QVERIFY(window.IsRefreshAllowed());
    }

    // A rollback the server refuses is told and leaves the row as it was;
    // every connection use the command and the results dialog take is given
    // back, on the refused path as on the good one.
    void rollbackRefusedGivesBackItsConnection() {
        QFETCH(bool, refused);
        tmoxtest::DevServer server;
        tmoxtest::TempDir records;
        const QString record = QString::fromStdString(records.path() + "/requests.txt");
        std::vector<std::string> lines{"--line", "file Demo/b.txt text 1 0 bee\\n", "--line",
                                       "allow checkin-without-checkout", "--fault",
                                       "record=" + record.toStdString()};
        if (refused) lines.insert(lines.end(), {"--fault", "error-type=1643"});
        const auto ends = [&] {
            return mainwintest::RecordedRequests(record, CMOXRequestDoneWithMultipleTransactions::kType);
        };
        int endsBefore = -1, endsAtBox = -1, endsAfter = -1;
        QVERIFY2(mainwintest::StartServer(server, lines), server.error().c_str());
        OtherClient other(server);
        QCOMPARE(int(other.CreateBranch("Dev")), 0);
        QCOMPARE(int(other.CheckIn("Dev", "b.txt", "dev b\n")), 0);
        QVERIFY(other.Promote("Dev"));
        QCOMPARE(int(other.CheckIn("Demo", "b.txt", "two\n")), 0);
        QVERIFY(other.Rebase("Dev"));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Dev"));
        const int32_t uses = window.Comms()->GetUseCount();
        QStringList seen;
        int32_t usesInDialog = -1, usesAfterRollback = -1, usesAfterForce = -1;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* first = qobject_cast<CRollbackPromoteRebaseDlg*>(dialog)) {
                first->m_buttonPreview->click();
                return;
            }
            auto* results = qobject_cast<CRollbackPromoteRebaseResultsDlg*>(dialog);
            if (!results) return;
            usesInDialog = window.Comms()->GetUseCount();
            results->m_listResults->topLevelItem(0)->setSelected(true);
            tmoxqtest::Driver driver({});
            endsBefore = ends();
            // The box of the bundle's failure comes before the end of the
            // run of transactions is sent.
            driver.Start([&](const QString& told) {
                if (endsAtBox < 0) endsAtBox = ends();
                seen << told.section(':', 0, 0);
            });
            results->m_buttonRollback->click();
            driver.Stop();
            endsAfter = ends();
            usesAfterRollback = window.Comms()->GetUseCount();
            // Force Remove with no row it applies to: connected, nothing sent.
            results->m_listResults->clearSelection();
            results->slotForceRemove();
            usesAfterForce = window.Comms()->GetUseCount();
            seen << Rows(*results);
            results->m_buttonClose->click();
        });
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionRollbackRebase->isEnabled(), 5000);
        window.GetActions().actionRollbackRebase->trigger();
        const QStringList expected =
            refused ? QStringList{"Error rolling back changes", "Demo/b.txt | 1.2 | Changes need to be rolled out"}
                    : QStringList{"Demo/b.txt | 1.2 | Changes need to be rolled out (done)"};
        QCOMPARE(seen, expected);
        QCOMPARE(endsAfter, endsBefore + 1);
        if (refused) QCOMPARE(endsAtBox, endsBefore);
        QCOMPARE(usesAfterRollback, usesInDialog);
        QCOMPARE(usesAfterForce, usesInDialog);
        QCOMPARE(window.Comms()->GetUseCount(), uses);
        QCOMPARE(other.FileIn("Dev", "Demo/b.txt"), refused ? QByteArray("two\n") : QByteArray("dev b\n"));
    }
    void rollbackRefusedGivesBackItsConnection_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("rolled back") << false;
        QTest::newRow("refused") << true;
    }

    // The warnings of Rollback and Rollback All by the rows left out.
    void leftOutTexts_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("some");
        QTest::addColumn<QString>("counts");  // errors, merges, forced, triggers
        QTest::addColumn<QString>("text");
        QTest::newRow("merge") << true << true << "0100"
                               << "Some of the selected files cannot be rolled back because they require a manual merge.";
        QTest::newRow("errors only") << true << false << "1000" << "None of the selected files can be rolled back due to errors.";
        QTest::newRow("forced and trigger")
            << false << true << "0011"
            << "Some of the files cannot be rolled back because they need to be forcefully removed, or were denied by a trigger.";
        QTest::newRow("all four") << false << false << "1111"
                                  << "The files cannot be rolled back due to errors, require a manual merge, were "
                                     "denied by a trigger, or need to be forcefully removed.";
        QTest::newRow("none") << false << true << "0000" << "";
    }
    void leftOutTexts() {
        QFETCH(bool, selected);
        QFETCH(bool, some);
        QFETCH(QString, counts);
        QFETCH(QString, text);
        const auto n = [&](int i) { return counts.at(i).digitValue(); };
        QCOMPARE(ToQString(CRollbackPromoteRebaseResultsDlg::LeftOutText(selected, some, n(0), n(1), n(2), n(3))), text);
    }

    // The Reason texts of each status, and the reports: HTML cells escaped.
    void reasonsAndReports() {
        auto* list = new CRollbackFileResultList();
        const struct {
            int32_t status;
            const char* name;
        } kRows[] = {{0, "zero.txt"}, {2, "done.txt"}, {9, "flag.txt"}, {10, "t&<x>.txt"}, {11, "odd.txt"}};
        for (const auto& row : kRows) {
            auto* r = new CRollbackFileResult();
            r->m_repositoryPath = "Demo";
            r->m_name = row.name;
            r->m_status = static_cast<eRollbackResult>(row.status);
            r->m_version = "4";
            if (row.status == 10) r->SetCheckoutWorkDir(CZQString("no <way>"));
            list->AddMOXFileListObjToList(r, true, false);
        }
        CMOXDocWindow window;
        CRollbackPromoteRebaseResultsDlg dialog(nullptr, &window, CRollbackPromoteRebaseResultsDlg::kRollbackRebase,
                                                CZQString("Demo"), CZQString("Dev"), list, CZQString(), 0, nullptr);
        tmoxqtest::ExecWith(dialog, [&] { dialog.reject(); });
        QStringList reasons;
        for (int i = 0; i < dialog.m_listResults->topLevelItemCount(); ++i)
            reasons << dialog.m_listResults->topLevelItem(i)->text(4);
        QCOMPARE(reasons, (QStringList{"File rebase rolled back successfully", "File needs rebase flag reset", "",
                                       "Denied by trigger: no <way>", ""}));
        CZQGrowString html;
        dialog.GetListAsHTML(html);
        const QString page = ToQString(CZQString(html));
        QVERIFY2(page.contains("<tr><td>Demo/t&amp;&lt;x&gt;.txt</td><td align=\"right\">4</td>"), qPrintable(page));
        QVERIFY(page.contains("Denied by trigger: no &lt;way&gt;"));
        QVERIFY(page.startsWith("<!DOCTYPE html><html><head>"));
        QVERIFY(page.endsWith("</body></html>"));
        CZQGrowString text;
        dialog.GetListAsText(text);
        QVERIFY(ToQString(CZQString(text)).startsWith("Tavrin MOX Rollback Rebase Report\n\nRollback Rebase from Demo to Dev\n\n"));
    }

    // Info over a row: a file's properties dialog that ended the session (a
    // state change the server refused until it logged the user off) closes
    // the results and asks the opener to log off; a repository's row opens
    // the repository's properties, which cannot end it.
    void infoHandsTheLogOffOn() {
        const struct Row {
            const char* name;
            bool repository;
            bool logOff;
            bool closed;
        } rows[] = {
            {"file, logged off", false, true, true},
            {"file, still logged in", false, false, false},
            {"repository", true, true, false},
        };
        CMOXDocWindow window;
        for (const Row& row : rows) {
            auto* list = new CRollbackFileResultList();
            auto* r = new CRollbackFileResult();
            r->m_repositoryPath = row.repository ? "Demo/lib" : "Demo";
            r->m_name = row.repository ? "" : "a.txt";
            if (row.repository) r->m_flags |= 0x1;
            r->m_status = kRollbackNotSet;
            r->m_version = "4";
            list->AddMOXFileListObjToList(r, true, false);
            QStringList asked;
            MOXRollbackTestPropertiesStandIn(&asked, row.logOff);
            CRollbackPromoteRebaseResultsDlg dialog(nullptr, &window, CRollbackPromoteRebaseResultsDlg::kRollbackRebase,
                                                    CZQString("Demo"), CZQString("Dev"), list, CZQString(), 0, nullptr);
            bool open = false;
            tmoxqtest::ExecWith(dialog, [&] {
                dialog.m_listResults->topLevelItem(0)->setSelected(true);
                dialog.m_buttonProperties->click();
                open = dialog.isVisible();
                if (open) dialog.reject();
            });
            MOXRollbackTestPropertiesStandIn(nullptr, false);
            QVERIFY2(asked == (row.repository ? QStringList{"repository", ""} : QStringList{"file", "may log off"}),
                     qPrintable(QString(row.name) + ": " + asked.join("|")));
            QVERIFY2(dialog.IsLogoffRequested() == row.closed, row.name);
            QVERIFY2(open == !row.closed, row.name);
        }
    }

    // Info over a row of the Rollback Promote preview opens the file's
    // properties dialog (the registered one); a state change there that
    // needs a signature, refused until the server ended the session, closes
    // the properties and the results, and the main window logs off. A state
    // change signed leaves the results open and the user logged in.
    void infoEndingTheSessionLogsOff() {
        const struct {
            const char* name;
            std::vector<const char*> passwords;
            bool loggedOff;
        } rows[] = {
            {"signature refused until logged off", {"bad", "bad", "bad"}, true},
            {"signed", {"demo"}, false},
        };
        for (const auto& row : rows) {
            tmoxqtest::SignatureStates states;
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one\\n", "--line",
                                                       "allow checkin-without-checkout"}),
                     server.error().c_str());
            OtherClient other(server);
            QCOMPARE(int(other.CreateBranch("Dev")), 0);
            QCOMPARE(int(other.CheckIn("Dev", "a.txt", "dev\n")), 0);
            QVERIFY(other.Promote("Dev"));
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY(view);
            QVERIFY(SelectBranch(*view, "Demo"));
            CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
            struct Uninstall {
                ~Uninstall() { MOXRollbackTestPropertiesStandIn(nullptr, false); }
            } uninstall;
            QStringList seen;
            bool resultsOpen = false;
            std::deque<tmoxqtest::Step> steps{
                tmoxqtest::On<CRollbackPromoteRebaseDlg>([&](CRollbackPromoteRebaseDlg& d) {
                    d.m_editComments->setPlainText(QStringLiteral("undo"));
                    d.m_buttonPreview->click();
                    if (d.isVisible()) d.reject();
                }),
                tmoxqtest::On<CRollbackPromoteRebaseResultsDlg>([&](CRollbackPromoteRebaseResultsDlg& d) {
                    d.m_listResults->topLevelItem(0)->setSelected(true);
                    d.m_buttonProperties->click();
                    resultsOpen = d.isVisible();
                    if (resultsOpen) d.reject();
                }),
                tmoxqtest::On<CMOXPropertiesFileDlg>([&](CMOXPropertiesFileDlg& p) {
                    seen << p.m_editFile->text();
                    // The row names no workflow: the states are offered past it.
                    p.m_checkOverrideWorkflow->click();
                    p.m_comboState->setCurrentIndex(p.m_comboState->findText(QStringLiteral("Approved")));
                    seen << p.m_comboState->currentText();
                    p.m_buttonOK->click();
                    if (p.isVisible()) p.reject();
                }),
                tmoxqtest::On<CMOXChangeStateDlg>([&](CMOXChangeStateDlg& c) { c.m_buttonOk->click(); }),
            };
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::SignAs("demo", password));
            window.activateWindow();
            CMOXActions& actions = window.GetActions();
            QTRY_VERIFY_WITH_TIMEOUT(actions.actionRollbackPromote->isEnabled(), 5000);
            tmoxqtest::Driver driver(steps);
            const QStringList boxes = driver.Run([&] { actions.actionRollbackPromote->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(seen == (QStringList{"Demo/a.txt", "Approved"}), qPrintable(seen.join("|")));
            QVERIFY2(resultsOpen == !row.loggedOff, row.name);
            QTRY_VERIFY2(window.IsLoggedIn() == !row.loggedOff, row.name);
            // The signature dialog's refusals, the last one ending the session.
            QVERIFY2(boxes.size() == (row.loggedOff ? 3 : 0), qPrintable(boxes.join(" / ")));
            if (row.loggedOff)
                QVERIFY2(boxes.last().endsWith("you have been logged off."), qPrintable(boxes.last()));
        }
    }

    // Save As: a new file, or a file of the user's (edited, writable or
    // not) replaced once the user says so; a folder that does not exist is
    // "Unable to open the file for writing. ..."; a write cut short (the
    // process's file size limit) is "An error occurred while attempting to
    // write to the file." and leaves the user's file as it was.
    void saveAsFailures_data() {
        QTest::addColumn<QString>("target");  // new, mine, readonly, nofolder
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("saved");
        const QString open = "Unable to open the file for writing. Ensure that the file is writable and that you "
                             "have permission to access it.";
        const QString write = "An error occurred while attempting to write to the file.";
        QTest::newRow("new file") << "new" << false << "" << true;
        QTest::newRow("the user's file") << "mine" << false << "" << true;
        QTest::newRow("the user's read-only file") << "readonly" << false << "" << true;
        QTest::newRow("no such folder") << "nofolder" << false << open << false;
        QTest::newRow("the user's file, write cut short") << "mine" << true << write << false;
        QTest::newRow("the user's read-only file, write cut short") << "readonly" << true << write << false;
        QTest::newRow("new file, write cut short") << "new" << true << write << false;
    }
    void saveAsFailures() {
        QFETCH(QString, target);
        QFETCH(bool, cutShort);
        QFETCH(QString, shown);
        QFETCH(bool, saved);
        auto* list = new CRollbackFileResultList();
        for (const char* name : {"a.txt", "b.txt"}) {
            auto* r = new CRollbackFileResult();
            r->m_repositoryPath = "Demo";
            r->m_name = name;
            r->m_status = kRollbackRemove;
            r->m_version = "3";
            list->AddMOXFileListObjToList(r, true, false);
        }
        CMOXDocWindow window;
        CRollbackPromoteRebaseResultsDlg dialog(nullptr, &window, CRollbackPromoteRebaseResultsDlg::kRollbackPromote,
                                                CZQString("Dev"), CZQString("Demo"), list, CZQString(), 0, nullptr);
        tmoxtest::TempDir dir;
        const std::string mine = "the user's own report, edited\n";
        std::string path = dir.file("report.txt");
        if (target == "nofolder") path = dir.file("missing/report.txt");
        if (target == "mine" || target == "readonly") dir.write("report.txt", mine);
        if (target == "readonly") ::chmod(path.c_str(), 0444);
        std::deque<tmoxqtest::Step> steps{tmoxqtest::ChooseFileWithFilter(QString::fromStdString(path),
                                                                          "Tab Delimited (*.txt)")};
        if (target == "mine" || target == "readonly") steps.push_back(tmoxqtest::Answer("&Yes"));
        QStringList boxes;
        tmoxqtest::ExecWith(dialog, [&] {
            // A file size limit below the report's length: the write stops short.
            struct rlimit before {};
            ::getrlimit(RLIMIT_FSIZE, &before);
            void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
            if (cutShort) {
                struct rlimit small = before;
                small.rlim_cur = 16;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            tmoxqtest::Driver driver(steps);
            boxes = driver.Run([&] { dialog.m_buttonSaveAs->click(); });
            ::setrlimit(RLIMIT_FSIZE, &before);
            ::signal(SIGXFSZ, handler);
            dialog.reject();
        });
        // The replace question aside, the failure's box alone.
        const QStringList failures = boxes.filter(QRegularExpression("^(Unable|An error)"));
        QCOMPARE(failures, shown.isEmpty() ? QStringList{} : QStringList{shown});
        QCOMPARE(boxes.size(), failures.size() + (target == "mine" || target == "readonly" ? 1 : 0));
        const std::string now = tmoxtest::TempDir::read(path);
        if (saved) {
            QVERIFY2(now.rfind("Tavrin MOX Rollback Promote Report\n\nRollback Promote from Dev to Demo\n\n"
                               "Demo/a.txt\t3\t",
                               0) == 0,
                     now.c_str());
        } else {
            QCOMPARE(now, target == "new" || target == "nofolder" ? std::string() : mine);
        }
        // No temporary file is left beside it.
        QDir folder(QString::fromStdString(dir.path()));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(),
                 (target == "new" && !saved) || target == "nofolder" ? 0 : 1);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowRollbackTest)
#include "CMOXDocWindowRollback_test.moc"
