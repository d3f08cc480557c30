// The main window's bookmarks through the devserver: Add Bookmark stores the
// selected repository on the server and lists it under Ctrl+1, and its entry
// opens the place; the list empties at logout and comes back from the
// server at the next login; old local bookmarks of this server go up once
// (and stay local when the server refuses them); Manage Bookmarks saves the
// edited list.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXAddBookmarkDlg.h"
#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/admin/login/CMOXManageBookmarksDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXAuditLogEvent.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/DialogsFile.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

constexpr int kSetBookmarks = 1835;
constexpr int kAddEditBookmark = 1836;

QString BookmarksPath() { return QDir::homePath() + QStringLiteral("/.corvane/vrmoxbookmarks.conf"); }

void WriteBookmarks(const QString& text) {
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.corvane"));
    QFile file(BookmarksPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
}

QString ReadBookmarks() {
    QFile file(BookmarksPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The Bookmarks menu of the menu bar.
QMenu* BookmarksMenu(CMOXDocWindow& window) {
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("Bookmar&ks")) return action->menu();
    return nullptr;
}

// The bookmark entries of the menu, "text|shortcut".
QStringList Entries(CMOXDocWindow& window) {
    QStringList out;
    QMenu* menu = BookmarksMenu(window);
    if (!menu) return {"no menu"};
    const QList<QAction*> actions = menu->actions();
    for (int i = 2; i < actions.size(); ++i)
        if (!actions[i]->isSeparator()) out << actions[i]->text() + "|" + actions[i]->shortcut().toString();
    return out;
}

// The names the server keeps for demo.
QStringList ServerBookmarks(CMOXDocWindow& window) {
    CMOXBookmarkList* raw = nullptr;
    window.Comms()->GetBookmarks(raw);
    std::unique_ptr<CMOXBookmarkList> list(raw);
    QStringList names;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBookmarkAt(i)->m_name);
    return names;
}

// The window logged in with a source view at the repository, and active:
// its commands act on the pane that has the keyboard, which an inactive
// window gives to none (the platform activates a window some time after
// it shows, later still on a loaded machine). None when a step failed.
CMOXSourceView* LogInActive(CMOXDocWindow& window, const char* repository) {
    CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, repository);
    if (!view) return nullptr;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window) ? view : nullptr;
}

struct Session {
    explicit Session(std::vector<std::string> extra = {}) {
        record = dir.file("requests");
        std::vector<std::string> args{"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a",
                                      "--fault", "record=" + record};
        args.insert(args.end(), extra.begin(), extra.end());
        started = mainwintest::StartServer(server, args);
        if (started) mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }
    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(record), type); }
    QString Port() const { return QString::number(server.port()); }

    tmoxtest::TempDir dir;
    std::string record;
    tmoxtest::DevServer server;
    bool started = false;
};

}  // namespace

class CMOXDocWindowBookmarksTest : public QObject {
    Q_OBJECT

private slots:
    void addBookmarkListOpenAndReload() {
        Session session;
        QVERIFY2(session.started, session.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = LogInActive(window, "Demo/src");
        QVERIFY(view);
        QCOMPARE(Entries(window), QStringList());
        view->SetFocusToRepo();
        QTRY_VERIFY(view->RepoTreeHasFocus());
        CMOXAction* add = window.GetActions().actionAddBookmark;
        QTRY_VERIFY(add->isEnabled());
        QString proposed, notSwitching;
        Driver driver({On<CMOXAddBookmarkDlg>([&](CMOXAddBookmarkDlg& d) {
            proposed = ToQString(d.GetBookmarkName()) + " " + ToQString(d.GetBookmarkAddress());
            d.m_comboNavigation->setCurrentIndex(1);
            notSwitching = d.findChild<QLineEdit*>(QStringLiteral("m_lineeditAddress"))->text();
            d.m_comboNavigation->setCurrentIndex(0);
            d.m_buttonOk->click();
        })});
        QCOMPARE(driver.Run([&] { add->m_pMenuAction->trigger(); }), QStringList());
        QVERIFY(driver.Done());
        // Built from empty connection fields, though connected to
        // 127.0.0.1: the bookmark is the server's own record and opens in the
        // connection it is used from. "Do not switch branches" leaves a
        // single blank for the branch.
        QCOMPARE(proposed, QStringLiteral("Demo::src tmox:////Demo//Demo/src"));
        QCOMPARE(notSwitching, QStringLiteral("tmox://// //Demo/src"));
        QCOMPARE(session.Sent(kAddEditBookmark), 1);
        QCOMPARE(ServerBookmarks(window), QStringList{"Demo::src"});
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});
        QVERIFY(window.IsRefreshAllowed());

        // Its entry opens the place.
        view->SetDefaultRepositorySelection(CZQString("Demo"), true);
        QTRY_COMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"));
        BookmarksMenu(window)->actions().at(3)->trigger();
        QTRY_COMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"));

        // A window opened anew takes the entries afresh; one found open
        // leaves them.
        mainwintest::RegisterTestWindowMakers();
        QPointer<QAction> entry = BookmarksMenu(window)->actions().at(3);
        QVERIFY(window.ViewMOXShelves(false, false));
        QVERIFY(!entry);
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});
        entry = BookmarksMenu(window)->actions().at(3);
        QVERIFY(window.ViewMOXShelves(false, false));
        QVERIFY(entry);
        QVERIFY(window.ViewMOXSource(false, true));
        QVERIFY(!entry);
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});
        entry = BookmarksMenu(window)->actions().at(3);
        QVERIFY(window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(!entry);
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});

        // Logout empties the menu; the next login brings the server's back.
        window.slotactionDisconnect();
        QCOMPARE(Entries(window), QStringList());
        QCOMPARE(window.GetBookmarks()->GetCount(), 0u);
        {
            mainwintest::ModalAnswerer login;
            QCOMPARE(window.InitialConnect(false, true), uint8_t(0));
        }
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});
        QCOMPARE(window.GetBookmarks()->GetBookmarkInformation(1u)->m_type, CMOXBookmarkInformation::kTypeRepository);
        // The server keeps branch and path alone; the address is built from
        // them with empty connection fields, and opens in this connection.
        QCOMPARE(ToQString(window.GetBookmarks()->GetBookmarkInformation(1u)->m_address),
                 QStringLiteral("tmox:////Demo//Demo/src"));
        QCOMPARE(BookmarksMenu(window)->actions().at(3)->statusTip(), QStringLiteral("tmox:////Demo//Demo/src"));
        {
            mainwintest::ModalAnswerer none;
            BookmarksMenu(window)->actions().at(3)->trigger();
            QTRY_VERIFY(qobject_cast<CMOXSourceView*>(window.GetAnySourceView()) &&
                        ToQString(qobject_cast<CMOXSourceView*>(window.GetAnySourceView())
                                      ->GetCurrentRepositoryProjectPath()) == QStringLiteral("Demo/src"));
            QCOMPARE(none.messages(), QStringList());
        }
        QVERIFY(window.IsLoggedIn());
    }

    // A long address shows whole in the dialog's field where the screen
    // has the room.
    void aLongAddressShowsWholeInTheDialog() {
        // Its size not remembered (a saved size wins over the first show's).
        ResetDialogsFile();
        const std::string folder = "Demo/src/a-longer-folder-name";
        Session session({"--line", "repo " + folder});
        QVERIFY2(session.started, session.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = LogInActive(window, folder.c_str());
        QVERIFY(view);
        view->SetFocusToRepo();
        QTRY_VERIFY(view->RepoTreeHasFocus());
        CMOXAction* add = window.GetActions().actionAddBookmark;
        QTRY_VERIFY(add->isEnabled());
        QString address;
        int shown = 0, needed = 0;
        Driver driver({On<CMOXAddBookmarkDlg>([&](CMOXAddBookmarkDlg& d) {
            QLineEdit* field = d.findChild<QLineEdit*>(QStringLiteral("m_lineeditAddress"));
            QTRY_VERIFY(field && field->isVisible());
            address = field->text();
            const QFontMetrics metrics = field->fontMetrics();
            needed = metrics.horizontalAdvance(address);
            // The room for text: the field less what it keeps around it.
            shown = field->width() -
                    (field->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17);
            d.m_buttonCancel->click();
        })});
        QCOMPARE(driver.Run([&] { add->m_pMenuAction->trigger(); }), QStringList());
        QVERIFY(driver.Done());
        QVERIFY2(address.endsWith(QString::fromStdString(folder)), qPrintable(address));
        QVERIFY2(shown >= needed, qPrintable(QStringLiteral("%1 of %2 pixels").arg(shown).arg(needed)));
    }

    // Add Bookmark from a code review window keeps the review's detail link
    // (its own kind); from a source view with nothing chosen in it, the
    // branch's root as a branch bookmark. Both come back at the next login.
    void aReviewWindowAndABareBranchAreBookmarked() {
        Session session;
        QVERIFY2(session.started, session.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = LogInActive(window, "Demo/src");
        QVERIFY(view);
        CMOXCodeReview record;
        record.m_name = "Ready";
        record.m_authors.AddUInt32(2);
        uint32_t id = 0;
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, id), uint8_t(0));
        CMOXCodeReviewWindow* review = window.OpenCodeReviewWindow("Demo", id, false);
        QVERIFY(review);
        QMdiArea* area = window.GetMDIArea();
        const auto subOf = [&](QWidget* widget) -> QMdiSubWindow* {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() == widget) return sub;
            return nullptr;
        };
        const auto add = [&](QString& address, const std::function<void()>& start) {
            Driver driver({On<CMOXAddBookmarkDlg>([&](CMOXAddBookmarkDlg& d) {
                address = ToQString(d.GetBookmarkAddress());
                d.m_buttonOk->click();
            })});
            const QStringList shown = driver.Run(start);
            return shown.isEmpty() && driver.Done();
        };
        area->setActiveSubWindow(subOf(review));
        QTRY_VERIFY(area->activeSubWindow() == subOf(review));
        QTRY_VERIFY(window.GetActions().actionAddBookmark->isEnabled());
        QString reviewAddress;
        QVERIFY(add(reviewAddress, [&] { window.GetActions().actionAddBookmark->m_pMenuAction->trigger(); }));
        QVERIFY2(reviewAddress.contains(QStringLiteral("mode=detail")), qPrintable(reviewAddress));
        QCOMPARE(window.GetBookmarks()->GetCount(), 1u);
        QCOMPARE(window.GetBookmarks()->GetBookmarkInformation(1u)->m_type,
                 CMOXBookmarkInformation::kTypeCodeReviewDetail);

        // The window takes the keyboard back after the dialog some time
        // after it closed.
        area->setActiveSubWindow(subOf(view));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(area->activeSubWindow() == subOf(view));
        view->SetFocusToFiles();
        QTRY_VERIFY(view->FileContainerHasFocus());
        // The file list without a chosen file leaves the command disabled;
        // a call that still arrives (the focus moved on meanwhile) is
        // answered with the branch itself.
        QString branchAddress;
        QVERIFY(add(branchAddress, [&] { window.slotactionAddBookmark(); }));
        QCOMPARE(branchAddress, QStringLiteral("tmox:////Demo//Demo"));
        QCOMPARE(window.GetBookmarks()->GetCount(), 2u);
        QCOMPARE(window.GetBookmarks()->GetBookmarkInformation(2u)->m_type, CMOXBookmarkInformation::kTypeBranch);

        window.slotactionDisconnect();
        {
            mainwintest::ModalAnswerer login;
            QCOMPARE(window.InitialConnect(false, true), uint8_t(0));
        }
        QCOMPARE(window.GetBookmarks()->GetCount(), 2u);
        QCOMPARE(window.GetBookmarks()->GetBookmarkInformation(1u)->m_type,
                 CMOXBookmarkInformation::kTypeCodeReviewDetail);
        QCOMPARE(window.GetBookmarks()->GetBookmarkInformation(2u)->m_type, CMOXBookmarkInformation::kTypeBranch);
        // Both come back built from empty connection fields: the review's
        // without the server the dialog put in it.
        const QString server = QStringLiteral("127.0.0.1:%1").arg(session.server.port());
        QVERIFY2(reviewAddress.contains(server), qPrintable(reviewAddress));
        QCOMPARE(ToQString(window.GetBookmarks()->GetBookmarkInformation(1u)->m_address),
                 QString(reviewAddress).remove(server));
        QCOMPARE(ToQString(window.GetBookmarks()->GetBookmarkInformation(2u)->m_address), branchAddress);
    }

    // The old local bookmarks of this server (not those of another port) go
    // up in one request and leave the file; the next login sends nothing.
    void localBookmarksGoUpOnce() {
        Session session;
        QVERIFY2(session.started, session.server.error().c_str());
        const QString port = session.Port();
        WriteBookmarks("TotalBookmarks:3\n"
                       "BookmarkName1:here\nBookmarkAddress1:tmox://127.0.0.1:" + port + "//Demo//Demo/src\nBookmarkType1:5\n"
                       "BookmarkName2:elsewhere\nBookmarkAddress2:tmox://127.0.0.1:1//Demo//Demo\nBookmarkType2:1\n"
                       "BookmarkName3:root\nBookmarkAddress3:tmox://127.0.0.1:" + port + "//Demo//Demo\nBookmarkType3:1\n");
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
            QVERIFY(window.IsLoggedIn());
            QCOMPARE(login.messages(), QStringList());
        }
        QCOMPARE(session.Sent(kSetBookmarks), 1);
        QCOMPARE(ServerBookmarks(window), (QStringList{"here", "root"}));
        // The server keeps their local numbers as display order, and a
        // bookmark's number is its shortcut digit.
        QCOMPARE(Entries(window), (QStringList{"here|Ctrl+1", "root|Ctrl+3"}));
        const QString file = ReadBookmarks();
        QVERIFY2(file.contains("TotalBookmarks:1\n") && file.contains("BookmarkName1:elsewhere\n") &&
                     !file.contains("Demo/src") && !file.contains("BookmarkName2"),
                 qPrintable(file));
        window.slotactionDisconnect();
        {
            mainwintest::ModalAnswerer login;
            QCOMPARE(window.InitialConnect(false, true), uint8_t(0));
        }
        QCOMPARE(session.Sent(kSetBookmarks), 1);
        QCOMPARE(Entries(window), (QStringList{"here|Ctrl+1", "root|Ctrl+3"}));
    }

    // A login from the dialog to another server drops this server's
    // bookmarks first: their links name no server, and where the other
    // server's list cannot be read they would open there.
    void aLoginToAnotherServerDropsTheBookmarks() {
        Session session;
        QVERIFY2(session.started, session.server.error().c_str());
        tmoxtest::DevServer other;
        QVERIFY2(mainwintest::StartServer(other, {"--fault", "error-type=1834"}), other.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        view->SetFocusToRepo();
        CMOXAction* add = window.GetActions().actionAddBookmark;
        QTRY_VERIFY(add->isEnabled());
        Driver driver({On<CMOXAddBookmarkDlg>([](CMOXAddBookmarkDlg& d) { d.m_buttonOk->click(); })});
        QCOMPARE(driver.Run([&] { add->m_pMenuAction->trigger(); }), QStringList());
        QCOMPARE(Entries(window), QStringList{"Demo::src|Ctrl+1"});

        mainwintest::ModalAnswerer answerer([](QDialog* dialog) {
            auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
            QVERIFY(login);
            login->m_editUsername->setText(QStringLiteral("demo"));
            login->m_editPassword->setText(QStringLiteral("demo"));
            login->accept();
        });
        QVERIFY(window.ViewMOXConfigureConnection(CZQString("127.0.0.1"), other.port()));
        QCOMPARE(window.Comms()->GetServerPort(), int64_t(other.port()));
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(Entries(window), QStringList());
    }

    // Refused by the server, the local bookmarks stay in the file as they
    // were, and the login goes on.
    void refusedUploadKeepsTheFile() {
        Session session({"--fault", "error-type=1835"});
        QVERIFY2(session.started, session.server.error().c_str());
        const QString text = "TotalBookmarks:1\nBookmarkName1:here\nBookmarkAddress1:tmox://127.0.0.1:" +
                             session.Port() + "//Demo//Demo/src\nBookmarkType1:5\n";
        WriteBookmarks(text);
        CMOXDocWindow window;
        QStringList messages;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
            QVERIFY(window.IsLoggedIn());
            messages = login.messages();
        }
        QCOMPARE(session.Sent(kSetBookmarks), 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.at(0).startsWith(QStringLiteral("Error saving bookmarks to server: ")),
                 qPrintable(messages.at(0)));
        QCOMPARE(ReadBookmarks(), text);
        QCOMPARE(Entries(window), QStringList());
    }

    // Manage Bookmarks: its Shortcut column writes each key as the menu
    // entry does on this platform; a deletion and a move are saved as the
    // new list; closing without a change sends nothing.
    void manageBookmarksSavesTheList() {
        Session session;
        QVERIFY2(session.started, session.server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(LogInActive(window, "Demo/src"));
        for (const char* name : {"one", "two", "three"})
            QVERIFY(window.AddBookmarkToServer(CZQString(name), CZQString(), CZQString("tmox:////Demo//Demo/src"),
                                               CMOXBookmarkInformation::kTypeRepository));
        QCOMPARE(Entries(window), (QStringList{"one|Ctrl+1", "two|Ctrl+2", "three|Ctrl+3"}));
        // A switch of window mode and back makes the entries again, the same.
        for (QAction* mode : {window.GetActions().actionViewSemiSDI, window.GetActions().actionViewMDI}) {
            mode->trigger();
            QCOMPARE(Entries(window), (QStringList{"one|Ctrl+1", "two|Ctrl+2", "three|Ctrl+3"}));
        }
        QVERIFY(window.IsDockedUIMode());
        CMOXAction* manage = window.GetActions().actionManageBookmarks;
        QVERIFY(manage->isEnabled());
        QStringList listed;
        Driver unchanged({On<CMOXManageBookmarksDlg>([&](CMOXManageBookmarksDlg& d) {
            for (int i = 0; i < d.m_ptreewidgetBookmarks->topLevelItemCount(); ++i)
                listed << d.m_ptreewidgetBookmarks->topLevelItem(i)->text(1) + "|" +
                              d.m_ptreewidgetBookmarks->topLevelItem(i)->text(2);
            d.m_buttonClose->click();
        })});
        unchanged.Run([&] { manage->m_pMenuAction->trigger(); });
        QVERIFY(unchanged.Done());
        QCOMPARE(listed, (QStringList{"one|Ctrl+1", "two|Ctrl+2", "three|Ctrl+3"}));
        QMenu* menu = BookmarksMenu(window);
        QVERIFY(menu);
        QStringList shown;  // the menu's own words for its keys
        for (QAction* action : menu->actions())
            if (!action->shortcut().isEmpty() && action->text() != QStringLiteral("Add Bookmark...") &&
                action->text() != QStringLiteral("Manage Bookmarks..."))
                shown << action->text() + "|" + action->shortcut().toString(QKeySequence::NativeText);
        QCOMPARE(listed, shown);
        QCOMPARE(session.Sent(kSetBookmarks), 0);
        Driver edit({On<CMOXManageBookmarksDlg>([](CMOXManageBookmarksDlg& d) {
            d.m_ptreewidgetBookmarks->clearSelection();
            d.m_ptreewidgetBookmarks->topLevelItem(0)->setSelected(true);
            d.m_buttonDelete->click();
            d.m_ptreewidgetBookmarks->clearSelection();
            d.m_ptreewidgetBookmarks->topLevelItem(1)->setSelected(true);
            d.m_buttonTop->click();
            d.m_buttonClose->click();
        })});
        QCOMPARE(edit.Run([&] { manage->m_pMenuAction->trigger(); }), QStringList());
        QCOMPARE(session.Sent(kSetBookmarks), 1);
        QCOMPARE(Entries(window), (QStringList{"three|Ctrl+1", "two|Ctrl+2"}));
        QCOMPARE(ServerBookmarks(window), (QStringList{"three", "two"}));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowBookmarksTest)
#include "CMOXDocWindowBookmarks_test.moc"
