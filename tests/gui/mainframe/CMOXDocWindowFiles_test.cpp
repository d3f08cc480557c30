// The main window's Get, Check Out and Check In through the devserver, from
// where the user starts: the command's action over the source view's
// selection, the dialog answered, the files on disk and the server's
// records after it; a forced Get's question about an edited copy; and the
// selections that open no dialog.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

#include <deque>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "records/CMOXFileListObj.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSession.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

QByteArray ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

using mainwintest::SelectFile;

// The server's version text of one file of Demo.
QString ServerVersion(CMOXDocWindow& window, const char* name) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetFile("Demo", "Demo", name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    // The file follows its repository's entry.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (entry && !entry->IsRepository()) return ToQString(entry->m_version);
    }
    return QString();
}

// The files of Demo checked out by demo.
int CheckedOutCount(CMOXDocWindow& window) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetCheckedOutFileList("Demo", "Demo", "demo", false, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    int files = 0;  // the list puts each file's repository ahead of it
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i)) files += entry->IsRepository() ? 0 : 1;
    return files;
}

// Clicks the dialog's button with an answerer of its own, so that a message
// box the click opens is recorded and closed too (an answerer's timer does
// not fire inside its own handler).
void Click(QPushButton* button, QStringList& messages) {
    mainwintest::ModalAnswerer inner;
    button->click();
    messages << inner.messages();
}

// Clicks a button of the dialog `own`, answering the message boxes and
// other dialogs the click opens (recorded in messages) but never `own`
// itself, which is the active modal widget between them.
void ClickIn(QDialog* own, QPushButton* button, QStringList& messages) {
    tmoxqtest::Driver driver({});
    driver.Otherwise([&](QWidget* modal) {
        if (modal == own) return false;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text().trimmed();
            box->reject();
        } else if (auto* ours = qobject_cast<CVRMessageBox*>(modal)) {
            messages << ToQString(ours->text()).trimmed();
            ours->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            messages << QString::fromUtf8(dialog->metaObject()->className());
            dialog->reject();
        } else {
            return false;
        }
        return true;
    });
    // own waits for its click's work, not for an answer.
    tmoxqtest::ActingOn acting(own);
    driver.Run([&] { button->click(); });
}

}  // namespace

class CMOXDocWindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Get from the repository tree, then check out one file, edit it and
    // check it in with a comment: each through its command's action.
    void getCheckOutAndCheckIn() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "file Demo/b.txt text 1 0 beta", "--line",
                                                          "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList opened;
        bool refreshHeld = false;
        std::string location;  // where the get dialog puts the files
        QStringList inside;    // the message boxes the dialogs showed
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            refreshHeld = refreshHeld || !window.IsRefreshAllowed();
            if (auto* get = qobject_cast<CMOXGetFilesDlg*>(dialog)) {
                location = get->m_editLocation->text().toStdString();
                Click(get->m_buttonOK, inside);
            }
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) Click(out->m_buttonOK, inside);
            if (auto* in = qobject_cast<CMOXCheckInDlg*>(dialog)) {
                in->m_editComments->setPlainText(QStringLiteral("edited"));
                Click(in->m_buttonOK, inside);
            }
        });

        // Get one file from the file list: it arrives, the other does not.
        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("b.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        actions.actionGet->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXGetFilesDlg"});
        QVERIFY(refreshHeld);
        QVERIFY(window.IsRefreshAllowed());
        // The get goes to the repository's working directory.
        QCOMPARE(location, work.path());
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(ReadFile(location + "/b.txt"), QByteArray("beta"));
        QCOMPARE(ReadFile(location + "/a.txt"), QByteArray("<missing>"));

        // Check out a.txt from the file list.
        QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
        actions.actionCheckOut->m_pToolbarAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXGetFilesDlg", "CMOXCheckoutFilesDlg"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(ReadFile(work.file("a.txt")), QByteArray("alpha"));
        QCOMPARE(CheckedOutCount(window), 1);
        QVERIFY(window.IsRefreshAllowed());

        // Edit it and check it in: the server has version 2 with the edit.
        {
            QFile file(QString::fromStdString(work.file("a.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("alpha, edited");
        }
        QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckIn->isEnabled(), 5000);
        actions.actionCheckIn->m_pMenuAction->trigger();
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.last(), QStringLiteral("CMOXCheckInDlg"));
        QCOMPARE(CheckedOutCount(window), 0);
        QCOMPARE(ServerVersion(window, "a.txt"), QStringLiteral("2"));
        QCOMPARE(ServerVersion(window, "b.txt"), QStringLiteral("1"));
        QVERIFY(window.IsRefreshAllowed());
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
    }

    // Get with Force ticked over a local copy the user edited: the file is
    // fetched again, but the copy is asked about first (Prompt): Skip keeps
    // the edit, Replace takes the server's file; with the overwrite option
    // Skip nothing is asked and the edit stays. The window refreshes again
    // after each run.
    void forcedGetAsksAboutAnEditedCopy() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        const std::string path = work.file("a.txt");
        // Runs Get with Force ticked and the overwrite option, answering the
        // question with answer when one is given; the boxes shown.
        const auto get = [&](bool force, const char* overwrite, const QString& answer) {
            std::deque<tmoxqtest::Step> steps = {tmoxqtest::On<CMOXGetFilesDlg>([=](CMOXGetFilesDlg& d) {
                d.m_checkForce->setChecked(force);
                d.m_comboWritableFiles->setCurrentText(QString::fromUtf8(overwrite));
                d.m_buttonOK->click();
            })};
            if (!answer.isEmpty()) steps.push_back(tmoxqtest::Answer(answer));
            tmoxqtest::Driver driver(std::move(steps));
            return driver.Run([&] { actions.actionGet->m_pMenuAction->trigger(); });
        };
        // Got once, then edited.
        QStringList shown = get(false, "Prompt", QString());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(ReadFile(path), QByteArray("alpha"));
        QVERIFY(tmoxtest::IsReadOnly(path));
        ::chmod(path.c_str(), 0644);
        work.write("a.txt", "alpha, mine");
        tmoxtest::SetFileTime(path, 5000);  // not the second it was got in
        const QString question =
            QStringLiteral("The following file is modified: \n") + QString::fromStdString(path) +
            QStringLiteral(" \nDo you want to replace it with the file from the repository?");
        const struct {
            const char* overwrite;
            const char* answer;  // "": no question
            const char* after;
        } rows[] = {
            {"Prompt", "&Skip", "alpha, mine"}, {"Skip", "", "alpha, mine"}, {"Prompt", "R&eplace", "alpha"}};
        for (const auto& row : rows) {
            const QString name = QString("%1 %2").arg(row.overwrite, row.answer);
            shown = get(true, row.overwrite, QString::fromUtf8(row.answer));
            QCOMPARE(shown, *row.answer ? QStringList{question} : QStringList());
            QVERIFY2(ReadFile(path) == row.after, qPrintable(name));
            QVERIFY2(tmoxtest::IsReadOnly(path) == (std::string(row.after) == "alpha"), qPrintable(name));
            QVERIFY2(window.IsRefreshAllowed(), qPrintable(name));
        }
    }

    // Get's Browse... remembers the folder chosen: without a working
    // directory the next Get starts there, and the settings keep it after
    // the client closes. A cancelled browse remembers nothing.
    void getRemembersTheBrowsedFolder() {
        tmoxtest::TempDir chosen;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        const QString folder = QString::fromStdString(chosen.path());
        {
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY(view);
            CMOXActions& actions = window.GetActions();
            window.activateWindow();
            QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
            QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
            QString first, browsed, second;
            const auto get = [&](std::deque<tmoxqtest::Step> steps) {
                tmoxqtest::Driver driver(std::move(steps));
                return driver.Run([&] { actions.actionGet->m_pMenuAction->trigger(); });
            };
            // Browse... cancelled, then a folder chosen; the dialog cancelled.
            QStringList shown = get({tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& d) {
                                         first = d.m_editLocation->text();
                                         d.m_buttonBrowse->click();
                                     }),
                                     tmoxqtest::ChooseFile(QString()),
                                     tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& d) {
                                         QCOMPARE(d.m_editLocation->text(), first);
                                         d.m_buttonBrowse->click();
                                     }),
                                     tmoxqtest::ChooseFile(folder),
                                     tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& d) {
                                         browsed = d.m_editLocation->text();
                                         d.reject();
                                     })});
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY(first != folder);
            QCOMPARE(browsed, folder);
            shown = get({tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& d) {
                second = d.m_editLocation->text();
                d.reject();
            })});
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(second, folder);
            window.close();
        }
        QFile paths(QDir::homePath() + QStringLiteral("/.corvane/vrmoxbrowsepaths.conf"));
        QVERIFY(paths.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(paths.readAll()).split(QLatin1Char('\n')).contains(
            QStringLiteral("BrowsePath_GetFileBrowse:") + folder));
    }

    // The server ends the session while Check In's dialog is open, after a
    // first OK that checked a.txt in and kept b.txt listed (the server
    // refused its check-in): the second OK closes the dialog, the window is
    // told to log off once, and nothing is refreshed.
    void checkInAfterTheSessionEnded() {
        tmoxtest::TempDir work;
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> args = record.ServerArgs();
        // The first check-in of a bundle goes through, the later ones are refused.
        args.insert(args.end(),
                    {"--fault", "member-error-type=" + std::to_string(CMOXRequestCheckinFile::kType) + ":1"});
        for (const std::string& line : {std::string("file Demo/a.txt text 1 0 alpha"),
                                        std::string("file Demo/b.txt text 1 0 beta"),
                                        "workdir demo Demo Demo " + work.path()})
            args.insert(args.end(), {"--line", line});
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QSignalSpy logoffs(&window, &CMOXDocWindow::signalForceServerDisconnectAndLogoff);
        QStringList opened, inside, versions;
        size_t listingsBefore = 0;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) Click(out->m_buttonOK, inside);
            if (auto* in = qobject_cast<CMOXCheckInDlg*>(dialog)) {
                in->m_editComments->setPlainText(QStringLiteral("edited"));
                ClickIn(in, in->m_buttonOK, inside);
                opened << QStringLiteral("open: %1").arg(in->isVisible());
                if (!in->isVisible()) return;
                versions << ServerVersion(window, "a.txt") << ServerVersion(window, "b.txt");
                opened << QStringLiteral("left: %1").arg(in->GetFileList() ? int(in->GetFileList()->GetCount()) : -1);
                // The session ends on the server; the client does not know.
                CMOXRequestLogoff logoff;
                window.Comms()->ProcessRequest(&logoff);
                ClickIn(in, in->m_buttonOK, inside);
                opened << QStringLiteral("open: %1").arg(in->isVisible());
                // What the dialog listed is its own; a listing after it closed is a refresh.
                listingsBefore = record.All(CMOXRequestGetFileList::kType).size();
            }
        });
        window.activateWindow();
        const QStringList both{QStringLiteral("a.txt"), QStringLiteral("b.txt")};
        QVERIFY(mainwintest::SelectFiles(*view, both));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
        actions.actionCheckOut->m_pMenuAction->trigger();
        QVERIFY2(CheckedOutCount(window) == 2, qPrintable(inside.join("|")));
        {
            QFile file(QString::fromStdString(work.file("a.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("alpha, edited");
        }
        {
            QFile file(QString::fromStdString(work.file("b.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("beta, edited");
        }
        // Both rows selected once the refreshed list shows them checked out.
        const auto checkedOut = [&] {
            if (!mainwintest::SelectFiles(*view, both)) return 0;
            CMOXFileList selected;
            view->GetActiveFileSelections(selected, false, nullptr, false, nullptr);
            int count = 0;
            for (uint32_t i = 1; i <= selected.GetCount(); ++i)
                count += (selected.FetchMOXFileListObjAt(i)->m_flags & CMOXFileListObj::kFlagCheckedOut) ? 1 : 0;
            selected.EmptyListAndDeleteContents();
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(checkedOut(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckIn->isEnabled(), 5000);
        opened.clear();
        inside.clear();
        actions.actionCheckIn->m_pMenuAction->trigger();
        QVERIFY2(opened == (QStringList{"CMOXCheckInDlg", "open: 1", "left: 1", "open: 0"}),
                 qPrintable(opened.join("|") + " / " + inside.join("|") + " / " + answers.messages().join("|")));
        // a.txt went in; b.txt was refused and is the one file left listed.
        QCOMPARE(versions, (QStringList{"2", "1"}));
        QCOMPARE(inside.size(), 1);
        QVERIFY2(inside.first().contains(QStringLiteral("Fault switch")), qPrintable(inside.first()));
        QCOMPARE(logoffs.count(), 1);
        QCOMPARE(record.All(CMOXRequestGetFileList::kType).size(), listingsBefore);
        QVERIFY(window.IsRefreshAllowed());
    }

    // With the branch tree focused there is no selection: Get and Check Out
    // say so, Check In does nothing; none opens a dialog. Logged out, none
    // does anything.
    void selectionsThatOpenNothing() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            dialog->reject();
        });
        window.activateWindow();
        view->ShowBranchTree();
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(view->BranchPaneHasFocus(), 5000);
        const QString none = QStringLiteral("You must select one file or repository before continuing.");
        struct Row {
            const char* name;
            void (CMOXDocWindow::*handler)();
            QStringList messages;
        };
        const Row rows[] = {
            {"get", &CMOXDocWindow::slotactionGet, {none}},
            {"check out", &CMOXDocWindow::slotactionCheckOut, {none}},
            {"check in", &CMOXDocWindow::slotactionCheckIn, {}},
        };
        int shown = 0;
        for (const Row& row : rows) {
            (window.*row.handler)();
            QVERIFY2(answers.messages().mid(shown) == row.messages, row.name);
            shown = answers.messages().size();
            QVERIFY2(window.IsRefreshAllowed(), row.name);
        }
        QCOMPARE(opened, QStringList());
        window.slotactionDisconnect();
        QVERIFY(!window.IsLoggedIn());
        for (const Row& row : rows) (window.*row.handler)();
        QCOMPARE(answers.messages().size(), shown);
        QCOMPARE(opened, QStringList());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFilesTest)
#include "CMOXDocWindowFiles_test.moc"
