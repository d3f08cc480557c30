// The shadow folders dialog from the main window's Shadow Folders command
// through the devserver: listing, adding (after a refusal that keeps the add
// dialog open), editing, deleting, forcing an update, searching across a
// refresh, and the server's refusals of each request.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/shadow/CShadowFoldersDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/admin/shadow/CAddEditShadowFolderDlg.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CShadowFolderStub.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver (its own three shadow folders below /srv/shadow/) recording
// its requests, and a main window logged in to it.
class Session {
public:
    // Starts the server, saves it as a known server, then builds and logs in the window. When the
    // server does not start, the window pointer stays null, so a test checks ok() before it calls
    // window(), Shadows() or Run().
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--line", "repo Demo/src", "--fault", "record=" + m_record};
        // The extra arguments come after the fixed ones, so a test can add a second --fault beside
        // the recording one.
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (!m_started) return;
        // The saved server has to be in place before the window is built and InitAfterShow() runs,
        // because nothing else here tells the window which port to log in to.
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Lives to the end of the constructor, so it is there while InitAfterShow() runs and is
        // gone before a test starts its own Driver.
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }

    bool ok() const { return m_started && m_loggedIn; }
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }

    // Counts from the record file over the whole session. Shadows() fetches the list itself, so a
    // test that counts list requests takes its number before calling it.
    int Requests(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }

    // The server's shadow folders as "path:branch:date:format:recursive".
    QStringList Shadows() {
        // The call fills a raw pointer, which the unique_ptr below takes over. If it stays null,
        // the loop does not run and the result is an empty list.
        CShadowFolderStubList* raw = nullptr;
        m_window->Comms()->GetShadowFolderStubList(nullptr, nullptr, raw);
        std::unique_ptr<CShadowFolderStubList> list(raw);
        QStringList out;
        // The list counts from 1, so the loop includes GetCount() itself.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CShadowFolderStub* s = list->FetchShadowFolderStubAt(i);
            out << QString("%1:%2:%3:%4:%5")
                       .arg(ToQString(s->m_shadowPath), ToQString(s->m_branch))
                       .arg(int(s->m_fileDate))
                       .arg(int(s->m_eolFormat))
                       .arg(int(s->m_recursive));
        }
        // Plain QString order is by character code, with capitals first: "/srv/shadow/New" comes
        // before "/srv/shadow/dev" here, while the dialog shows them the other way round.
        out.sort();
        return out;
    }

    // Triggers Shadow Folders while the steps drive the dialogs it opens;
    // the texts of the message boxes shown.
    QStringList Run(std::deque<tmoxqtest::Step> steps) {
        Driver driver(std::move(steps));
        // The command runs inside the driver's callback, so the steps act on the dialogs while
        // trigger() has not yet returned.
        return driver.Run([this] { m_window->GetActions().actionShadowFolders->m_pMenuAction->trigger(); });
    }

private:
    // Members are destroyed in reverse order: the window goes first, while the server object still
    // exists, and the directory with the record file goes last.
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

// The rows as shown, one "shadow path" per row, hidden ones left out.
QStringList Paths(CShadowFoldersDlg& d) {
    // Column 2 is the Shadow Path column. Leaving out hidden rows is what lets a test read the
    // result of a search, which hides rows instead of removing them.
    QStringList out;
    for (int i = 0; i < d.m_listShadowFolders->topLevelItemCount(); ++i)
        if (!d.m_listShadowFolders->topLevelItem(i)->isHidden()) out << d.m_listShadowFolders->topLevelItem(i)->text(2);
    return out;
}

// Compares the whole path with its letter case and also finds rows that a search has hidden.
// Returns null when no row has the path.
QTreeWidgetItem* RowOf(CShadowFoldersDlg& d, const QString& path) {
    for (int i = 0; i < d.m_listShadowFolders->topLevelItemCount(); ++i)
        if (d.m_listShadowFolders->topLevelItem(i)->text(2) == path) return d.m_listShadowFolders->topLevelItem(i);
    return nullptr;
}

// Gives the six column texts of a row. A null row gives an empty list, so the result of RowOf()
// can be passed straight in and a missing row shows up as a failed comparison.
QStringList Cells(QTreeWidgetItem* row) {
    QStringList out;
    for (int c = 0; row && c < 6; ++c) out << row->text(c);
    return out;
}

// Leaves exactly the given row selected, or nothing when the path is not listed. The row is made
// current as well as selected, so both notions agree before a button or key is used.
void Select(CShadowFoldersDlg& d, const QString& path) {
    d.m_listShadowFolders->clearSelection();
    if (QTreeWidgetItem* row = RowOf(d, path)) {
        d.m_listShadowFolders->setCurrentItem(row);
        row->setSelected(true);
    }
}

QStringList SelectedPaths(CShadowFoldersDlg& d) {
    QStringList out;
    for (QTreeWidgetItem* row : d.m_listShadowFolders->selectedItems()) out << row->text(2);
    return out;
}

// This and EditsDisabled() are not opposites: with one button on and another off both return
// false, so either check catches a button that does not follow the others.
bool EditsEnabled(CShadowFoldersDlg& d) {
    return d.m_buttonEdit->isEnabled() && d.m_buttonDelete->isEnabled() && d.m_buttonUpdate->isEnabled();
}
bool EditsDisabled(CShadowFoldersDlg& d) {
    return !d.m_buttonEdit->isEnabled() && !d.m_buttonDelete->isEnabled() && !d.m_buttonUpdate->isEnabled();
}

// Written in the order Shadows() sorts. "web2:" comes before "web:" because the digit 2 has a
// lower character code than the colon; in the dialog, where the path stands alone, web comes
// before web2.
const QStringList kSeeded{"/srv/shadow/dev:Dev:2:5:0", "/srv/shadow/web2:Demo:0:0:0", "/srv/shadow/web:Demo:1:1:1"};

}  // namespace

// Each test that needs a server builds its own Session, so changes to the shadow folders in one
// test do not reach the next.
class CShadowFoldersDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }

    // The command lists the server's shadow folders sorted by shadow path;
    // Add (after the server refused a relative path, the add dialog staying
    // open with its text), Edit and Delete reach the server and the list.
    void listAddEditDelete() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        // Fixes the starting state, so that the final comparison shows only what the dialog
        // changed.
        QCOMPARE(session.Shadows(), kSeeded);
        // The steps only collect values, and the checks follow after Run(). A failing QVERIFY or
        // QCOMPARE returns from the function it stands in, so inside a step it would leave just
        // the lambda, with the dialog still open.
        QStringList shown, headers, webCells, addSelected, afterEdit, afterNo, afterYes, editSelected;
        QString title, refusedStillOpen, webEOLAfterEdit;
        bool disabledAtStart = false, enabledOnSelect = false, refreshHeld = false, addOpenAfterRefusal = false;
        const QStringList messages = session.Run({
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                title = d.windowTitle();
                // The main window must not refresh while the dialog is open. The same question is
                // asked again after Run(), when refreshing has to be allowed once more.
                refreshHeld = !session.window().IsRefreshAllowed();
                shown = Paths(d);
                for (int c = 0; c < 6; ++c) headers << d.m_listShadowFolders->headerItem()->text(c);
                webCells = Cells(RowOf(d, "/srv/shadow/web"));
                // Add needs no selection, unlike the other three buttons.
                disabledAtStart = EditsDisabled(d) && d.m_buttonAdd->isEnabled();
                Select(d, "/srv/shadow/web");
                enabledOnSelect = EditsEnabled(d);
                // Add is pressed with web still selected, so finding only the new folder selected
                // afterwards proves that the selection moved.
                d.m_buttonAdd->click();
            }),
            On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) {
                d.m_editBranch->setText("Demo");
                d.m_editRepository->setText("Demo/src");
                d.m_editShadowFolder->setText("relative/path");
                // EOL index 4 and the recursive box come back as the 4 and the last 1 of
                // "/srv/shadow/New:Demo:0:4:1"; the 0 is the timestamp choice, which is left
                // alone.
                d.m_comboEOLFormat->setCurrentIndex(4);
                d.m_checkRecursive->setChecked(true);
                d.m_buttonOK->click();
            }),
            Answer("OK"),
            On<CAddEditShadowFolderDlg>([&](CAddEditShadowFolderDlg& d) {
                addOpenAfterRefusal = d.isVisible();
                // Only the path is typed again. Branch, EOL format and recursion must have
                // survived the refusal for the server to end up with the expected entry.
                d.m_editShadowFolder->setText("/srv/shadow/New");
                d.m_buttonOK->click();
            }),
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                addSelected = SelectedPaths(d);
                Select(d, "/srv/shadow/web");
                d.m_buttonEdit->click();
            }),
            On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) {
                // Index 2 in both boxes turns the server's entry for web from "1:1:1" into
                // "2:2:1", and the list then shows the EOL format as "Mac (CR)".
                d.m_comboEOLFormat->setCurrentIndex(2);
                d.m_comboTimestamp->setCurrentIndex(2);
                d.m_buttonOK->click();
            }),
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                afterEdit = Paths(d);
                editSelected = SelectedPaths(d);
                webEOLAfterEdit = RowOf(d, "/srv/shadow/web")->text(5);
                Select(d, "/srv/shadow/web2");
                d.m_buttonDelete->click();
            }),
            Answer("&No"),
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                afterNo = Paths(d);
                // Delete is pressed again without selecting anew, so this also relies on web2
                // staying selected after the No.
                d.m_buttonDelete->click();
            }),
            Answer("&Yes"),
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                afterYes = Paths(d);
                d.m_buttonClose->click();
            }),
        });
        QCOMPARE(title, QStringLiteral("Shadow Folders"));
        QVERIFY(refreshHeld);
        QVERIFY(session.window().IsRefreshAllowed());
        QCOMPARE(headers, (QStringList{"Branch", "Repository", "Shadow Path", "Recursive", "Timestamp", "EOL Format"}));
        QCOMPARE(shown, (QStringList{"/srv/shadow/dev", "/srv/shadow/web", "/srv/shadow/web2"}));
        // The cells of the seeded entry "web:Demo:1:1:1": recursive 1 reads "Yes" and EOL format 1
        // reads "Unix (LF)". The timestamp text comes from GetFileDateString() instead of being
        // written out here.
        QCOMPARE(webCells, (QStringList{"Demo", "Demo", "/srv/shadow/web", "Yes", ToQString(GetFileDateString(kFileDateModified)),
                                        "Unix (LF)"}));
        QVERIFY(disabledAtStart);
        QVERIFY(enabledOnSelect);
        QVERIFY(addOpenAfterRefusal);
        // value() gives an empty string when there are fewer messages, so a missing box fails the
        // comparison instead of reading past the end.
        QCOMPARE(messages.value(0), QStringLiteral("Error adding shadow folder: The shadow folder path must be a full "
                                                   "path on the server."));
        QCOMPARE(addSelected, QStringList{"/srv/shadow/New"});
        // The list sorts ignoring letter case.
        QCOMPARE(afterEdit,
                 (QStringList{"/srv/shadow/dev", "/srv/shadow/New", "/srv/shadow/web", "/srv/shadow/web2"}));
        QCOMPARE(editSelected, QStringList{"/srv/shadow/web"});
        QCOMPARE(webEOLAfterEdit, QStringLiteral("Mac (CR)"));
        QCOMPARE(messages.value(1), QStringLiteral("Are you sure you want to delete this shadow folder?\nThere is no "
                                                   "undo available."));
        QCOMPARE(afterNo, afterEdit);
        QCOMPARE(afterYes, (QStringList{"/srv/shadow/dev", "/srv/shadow/New", "/srv/shadow/web"}));
        // One refusal and the delete question twice; the successful add, edit and delete show no
        // box.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(session.Shadows(), (QStringList{"/srv/shadow/New:Demo:0:4:1", "/srv/shadow/dev:Dev:2:5:0",
                                                 "/srv/shadow/web:Demo:2:2:1"}));
        // Delete was pressed twice but only the Yes may send a request.
        QCOMPARE(session.Requests(CMOXRequestRemoveShadowFolder::kType), 1);
    }

    // Force Update asks the server and tells that the update runs; the
    // list is not fetched again.
    void forceUpdate() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QStringList before, after;
        const QStringList messages = session.Run({
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                Select(d, "/srv/shadow/dev");
                before = Cells(RowOf(d, "/srv/shadow/dev"));
                d.m_buttonUpdate->click();
            }),
            Answer("OK"),
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                after = Cells(RowOf(d, "/srv/shadow/dev"));
                d.reject();
            }),
        });
        QCOMPARE(messages, QStringList{"The selected shadow folder is currently being updated. This may take some time "
                                       "to complete."});
        QCOMPARE(after, before);
        QCOMPARE(session.Requests(CMOXRequestUpdateShadowFolder::kType), 1);
        // The one fetch is the load at opening. Shadows() is not called in this test because it
        // would add another.
        QCOMPARE(session.Requests(CMOXRequestGetShadowFolderStubList::kType), 1);
    }

    // A refused refresh (F5) is told in a box that the dialog's parent
    // window owns, as at the first load.
    void refusedRefreshOwnedByTheParent() {
        // With ":1" the first list request still succeeds, so the dialog opens, and the one made
        // by F5 is refused. Without it, as in refusals(), already the first request fails.
        Session session({"--fault", "error-type=" + std::to_string(CMOXRequestGetShadowFolderStubList::kType) + ":1"});
        QVERIFY2(session.ok(), session.error().c_str());
        QWidget* expected = nullptr;
        QWidget* owner = nullptr;
        bool boxSeen = false;
        session.Run({
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                expected = d.parentWidget();
                // The refusal box opens during this key press, and the next step closes it before
                // reject() is reached.
                QTest::keyClick(&d, Qt::Key_F5);
                d.reject();
            }),
            [&](QWidget* modal) {
                // Written by hand instead of using Answer(), because the test needs the box itself
                // to ask for its parent. A modal window that is no message box is turned down with
                // false.
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) return false;
                boxSeen = true;
                // Read before accept(), since the box may be gone once it has been closed.
                owner = box->parentWidget();
                box->accept();
                return true;
            },
        });
        QVERIFY(boxSeen);
        // Without this check two null pointers would compare equal and the test would pass with no
        // owner at all.
        QVERIFY(expected);
        QCOMPARE(owner, expected);
    }

    // A refused list fetch shows the server's text and no dialog; refused
    // deletes and updates keep the rows.
    void refusals_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("list") << int(CMOXRequestGetShadowFolderStubList::kType)
                              << "Error retrieving shadow folder list: ";
        QTest::newRow("delete") << int(CMOXRequestRemoveShadowFolder::kType) << "Error deleting shadow folder: ";
        QTest::newRow("update") << int(CMOXRequestUpdateShadowFolder::kType) << "Error updating shadow folder: ";
    }
    void refusals() {
        QFETCH(int, type);
        QFETCH(QString, prefix);
        Session session({"--fault", "error-type=" + std::to_string(type)});
        QVERIFY2(session.ok(), session.error().c_str());
        const bool list = type == CMOXRequestGetShadowFolderStubList::kType;
        bool shown = false;
        QStringList after;
        std::deque<tmoxqtest::Step> steps;
        // For the list request there are no steps, as the dialog must not appear. Run() still
        // returns the text of the box that was shown.
        if (!list) {
            steps.push_back(On<CShadowFoldersDlg>([&, type](CShadowFoldersDlg& d) {
                shown = true;
                Select(d, "/srv/shadow/web");
                if (type == CMOXRequestRemoveShadowFolder::kType) {
                    d.m_buttonDelete->click();
                } else {
                    d.m_buttonUpdate->click();
                }
            }));
            // Deleting asks for confirmation before the request is sent, whereas updating goes
            // straight to the server, so only the delete row has this extra step.
            if (type == CMOXRequestRemoveShadowFolder::kType) steps.push_back(Answer("&Yes"));
            steps.push_back(Answer("OK"));
            steps.push_back(On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                after = Paths(d);
                d.reject();
            }));
        }
        const QStringList messages = session.Run(steps);
        QVERIFY(!messages.isEmpty());
        // The message must be longer than its prefix: the part after it is the server's own text.
        QVERIFY2(messages.last().startsWith(prefix) && messages.last().size() > prefix.size(),
                 qPrintable(messages.last()));
        QCOMPARE(shown, !list);
        if (!list) QCOMPARE(after, (QStringList{"/srv/shadow/dev", "/srv/shadow/web", "/srv/shadow/web2"}));
        QVERIFY(session.window().IsRefreshAllowed());
        // Left out for the list row, because Shadows() sends the same request and would be refused
        // as well.
        if (!list) QCOMPARE(session.Shadows(), kSeeded);
    }

    // The search (any letter case, any column) stays applied after F5,
    // which fetches the list again; the Delete key deletes only from the
    // focused list with a selection.
    void searchRefreshAndKeys() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QStringList searched, afterF5, afterRefreshAll;
        // Both start as true, the failing value, so the test cannot pass if the step never runs.
        bool deleteKeyWithoutSelection = true, deleteKeyInSearch = true;
        int fetchesAfterF5 = 0;
        const QStringList messages = session.Run({
            On<CShadowFoldersDlg>([&](CShadowFoldersDlg& d) {
                d.m_editSearch->setFocus();
                d.m_editSearch->setText("UNIX");
                // setText() does not emit textEdited, so the slots that typing would reach are
                // called directly; the second one stands for the pause after typing, which saves
                // waiting for it.
                d.m_editSearch->slotTextEdited("UNIX");
                d.m_editSearch->slotUserStoppedInteraction();
                // "UNIX" matches only web, through its "Unix (LF)" cell, which shows both that
                // letter case is ignored and that a column other than the path is searched.
                searched = Paths(d);
                QTest::keyClick(&d, Qt::Key_F5);
                afterF5 = Paths(d);
                fetchesAfterF5 = session.Requests(CMOXRequestGetShadowFolderStubList::kType);
                // Delete in the search field: nothing is deleted.
                Select(d, "/srv/shadow/web");
                // A row is selected at this point, so only the focus being in the search field can
                // keep the key from deleting.
                QTest::keyClick(d.m_editSearch, Qt::Key_Delete);
                deleteKeyInSearch = session.Requests(CMOXRequestRemoveShadowFolder::kType) != 0;
                // Clearing the search brings the hidden rows back, which the list of paths taken
                // below confirms.
                d.m_editSearch->slotResetSearchText();
                d.m_listShadowFolders->setFocus();
                d.m_listShadowFolders->clearSelection();
                QTest::keyClick(d.m_listShadowFolders, Qt::Key_Delete);
                deleteKeyWithoutSelection = session.Requests(CMOXRequestRemoveShadowFolder::kType) != 0;
                afterRefreshAll = Paths(d);
                Select(d, "/srv/shadow/web2");
                d.m_listShadowFolders->setFocus();
                // Focus and selection are both there now, so the delete question appears. It must
                // be the only box of the whole test, which also shows that the two earlier key
                // presses did not ask.
                QTest::keyClick(d.m_listShadowFolders, Qt::Key_Delete);
            }),
            Answer("&No"),
            On<CShadowFoldersDlg>([](CShadowFoldersDlg& d) { d.reject(); }),
        });
        QCOMPARE(searched, QStringList{"/srv/shadow/web"});
        QCOMPARE(afterF5, QStringList{"/srv/shadow/web"});
        QCOMPARE(fetchesAfterF5, 2);
        QVERIFY(!deleteKeyInSearch);
        QVERIFY(!deleteKeyWithoutSelection);
        QCOMPARE(afterRefreshAll, (QStringList{"/srv/shadow/dev", "/srv/shadow/web", "/srv/shadow/web2"}));
        QCOMPARE(messages, QStringList{"Are you sure you want to delete this shadow folder?\nThere is no undo available."});
        QCOMPARE(session.Shadows(), kSeeded);
    }

    // Without a connection the dialog is never shown.
    void nothingWithoutADocument() {
        CShadowFoldersDlg dialog(nullptr, nullptr);
        // exec() must return 0, the value of QDialog::Rejected, without waiting for input; no
        // steps are set up here to close a dialog.
        QCOMPARE(dialog.exec(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
TMOX_QTEST_CLASS(CShadowFoldersDlgTest)
#include "CShadowFoldersDlg_test.moc"
