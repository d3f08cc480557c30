// The changelist name dialog through the devserver: a new changelist created
// (what the server holds, its id handed back, through the file dialogs'
// opener too), a changelist renamed, an empty name and failed requests
// refused with their texts while the dialog stays open, the name's length
// limit, when Attach shows, and the attach choices kept between openings,
// dropped on cancel and handed over once.
#include "gui/operations/CMOXChangelistRenameDlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dialog = CMOXChangelistRenameDlg;

// Main's pending changelists as the server lists them.
std::unique_ptr<CMOXChangelistList> ServerList(Session& s) {
    // Starts null so that a request that sets nothing gives the callers an empty pointer; both of
    // them test for that. A non-null list belongs to the returned unique_ptr.
    CMOXChangelistList* raw = nullptr;
    s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
    return std::unique_ptr<CMOXChangelistList>(raw);
}

// The pending changelists of Main on the server: "name|branch" each.
std::vector<std::string> ServerChangelists(Session& s, uint32_t* lastId = nullptr) {
    // A null list and an empty one both give an empty vector. In either case lastId keeps the
    // value the caller put there, which opener() relies on when nothing was made.
    const std::unique_ptr<CMOXChangelistList> list = ServerList(s);
    std::vector<std::string> out;
    // Positions in these lists run from 1 through GetCount(), so the last index is included.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* c = list->FetchChangelistAt(i);
        out.push_back(std::string(c->m_name.GetSafeStringPtr()) + "|" + c->m_branch.GetSafeStringPtr());
        // Overwritten for each entry, so the id of the last one listed remains. The callers that
        // use it expect a single changelist, and then it is that changelist's id.
        if (lastId) *lastId = c->GetDBRecordID();
    }
    return out;
}

// Main's one pending changelist as the server lists it.
std::unique_ptr<CMOXChangelist> ServerChangelist(Session& s) {
    const std::unique_ptr<CMOXChangelistList> list = ServerList(s);
    // Anything other than exactly one changelist gives null, so the caller's QVERIFY stops the
    // test instead of going on with the wrong record.
    if (!list || list->GetCount() != 1) return nullptr;
    // A copy, because the list itself is destroyed on return.
    return std::unique_ptr<CMOXChangelist>(list->FetchChangelistAt(1)->Clone());
}

// A running total for the session, so a test takes it before and after a step and uses the
// difference. Creating and renaming are both counted under this type, as the rows of refusals()
// show.
size_t NameRequests(const Session& s) { return s.record.Count(CMOXRequestNewNameChangelist::kType); }

// An attach dialog that adds one tracker action of each kind per opening
// and records what the changelist is for.
struct AttachStandIn {
    AttachStandIn() {
        // The handler captures this, so the object must stay where it is for as long as the opener
        // is installed. The tests declare it before the dialog, which therefore goes first.
        MOXOpeners::Install<CMOXAttachOpener>([this](const CMOXAttachRequest& request) {
            // Counted before anything else, so the attach action added below carries 1 on the
            // first opening and 2 on the second.
            ++openings;
            // The files are optional in the request. The paths pile up over all openings, so a
            // test that finds the vector empty knows that no opening was given files.
            for (uint32_t i = 1; request.files && i <= request.files->GetCount(); ++i)
                shownPaths.push_back(request.files->FetchMOXFileListObjAt(i)->m_repositoryPath.GetSafeStringPtr());
            branch = request.branch.GetSafeStringPtr();
            mainline = request.changelistText.GetSafeStringPtr();
            // Unlike shownPaths this is started afresh, so after two openings it describes the
            // second one only.
            changelist.clear();
            if (const CMOXChangelist* c = request.changelist) {
                changelist.push_back(std::string(c->m_name.GetSafeStringPtr()) + "|" + c->m_branch.GetSafeStringPtr() +
                                     (c->m_pending ? "|pending" : "|committed"));
                // One entry per action, after the name entry. A check-in of a.c in Main/src on
                // branch Main reads "checkin Main:Main/src/a.c"; a check-in of a whole repository
                // has no name and ends in the slash, as in "checkin Rel:Main/sub/".
                for (uint32_t i = 1; i <= c->GetEventCount(); ++i) {
                    const CMOXChangelistEvent* e = c->GetEventAt(i);
                    changelist.push_back(std::string(e->GetType() == kEventOptionsCheckIn ? "checkin " : "other ") +
                                         e->m_branch.GetSafeStringPtr() + ":" + e->m_repository.GetSafeStringPtr() +
                                         "/" + e->m_name.GetSafeStringPtr());
                }
            }
            // The choices go into the lists the request brings, one of each kind per opening, so
            // the counts at the end tell whether the dialog kept what earlier openings added.
            request.attachActions->AddAttachActionToList(new CMOXAttachAction(0xFFFFFFFFu, openings, "Main"));
            request.fixActions->AddFixDefectActionToList(new CMOXFixDefectAction());
            if (external) {
                auto* attachment = new CMOXExternalIssueAttachment();
                attachment->m_connectionName = "Nowhere";
                attachment->m_issueID = "N-1";
                request.externalAttachments->AddIssueAttachmentToList(attachment);
            }
            return CMOXAttachOutcome::kAccepted;
        });
    }
    // The opener outlives the test function, so it is emptied here; otherwise a later Attach click
    // would call into a destroyed object.
    ~AttachStandIn() { MOXOpeners::Install<CMOXAttachOpener>({}); }
    bool external = false;  // each opening also adds an external issue
    int openings = 0;
    std::vector<std::string> shownPaths;  // the files given, for files
    std::string branch;
    // The changelist the dialog is for ("name|branch|pending", then one
    // "kind branch:repository/name" per action) and its mainline.
    std::vector<std::string> changelist;
    std::string mainline;
};

// Changes the options object held by the client cache, which the dialog reads. The tests call it
// after logging in and before they build the dialog.
void EnableTracker(Session& s) { s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true; }

}  // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around it. Tests that need
// the server build their own Session, so changelists made in one test are not there in the next.
class CMOXChangelistRenameDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The opener registration is global, so it is made before each test and taken back in
    // cleanup(), which Qt Test runs after a failed test as well.
    void init() { Dialog::RegisterAsNewChangelistOpener(); }
    void cleanup() { MOXOpeners::Install<CMOXNewChangelistOpener>({}); }

    // The name starts as the user and the date, all selected; what is typed
    // replaces it and goes to the server as it stands (blanks around it, or
    // blanks only, too).
    void create() {
        // The last name is blanks only: the dialog refuses just the empty text, as refusals()
        // shows, and does not trim.
        const char* const names[] = {"Release work", "  padded ", "   "};
        for (const char* name : names) {
            // A new session for each name, so the server list compared below holds exactly the one
            // changelist of this pass.
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            // The last argument decides the kind of dialog: null creates a changelist, a given one
            // is renamed, as in rename().
            Dialog dialog(&s.doc, "Main", nullptr, "Main", true, nullptr);
            QCOMPARE(dialog.windowTitle(), QString("Name Changelist"));
            QCOMPARE(dialog.GetDialogType(), kMOXDialogType_ChangelistNameDlg);
            // Stands for "no changelist yet" until accept() puts the server's id in its place.
            QCOMPARE(dialog.m_changelistID, 0xFFFFFFFFu);
            // Only the user part is compared, since the rest depends on the day the test runs.
            QVERIFY(dialog.m_editName->text().startsWith("ann - "));
            QCOMPARE(dialog.m_editName->selectedText(), dialog.m_editName->text());
            QCOMPARE(dialog.m_labelName->text(), QString("&New changelist name:"));
            dialog.show();
            // Typed rather than set, so that the keys replace the selected default name. Were it
            // not selected, the name would be added to the default text and the next check would
            // fail.
            QTest::keyClicks(dialog.m_editName, name);
            QCOMPARE(dialog.m_editName->text(), QString(name));
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            // QDialog's result codes: 1 is Accepted, 0 is Rejected.
            QCOMPARE(dialog.result(), 1);
            uint32_t id = 0;
            QVERIFY(ServerChangelists(s, &id) == std::vector<std::string>{std::string(name) + "|Main"});
            // The id comes from a fresh listing, so the dialog must hold the id under which the
            // server knows the changelist.
            QCOMPARE(dialog.m_changelistID, id);
            // Attach was not used, so there is no list to hand over and both getters give null.
            QVERIFY(!dialog.GetNewChangelistAttachActions());
            QVERIFY(!dialog.GetNewChangelistFixDefectActions());
        }
    }

    // A new name, blanks only included, goes as typed.
    void rename() {
        for (const char* name : {"second", " \t "}) {
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            uint32_t id = 0;
            // Made directly through the connection, without the dialog; 0 is success.
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "first", id, "Main")), 0);
            // The dialog gets a plain pointer to this record, which is declared first and so
            // outlives it.
            const std::unique_ptr<CMOXChangelist> changelist = ServerChangelist(s);
            QVERIFY(changelist);
            // With the tracker on, a dialog for a new changelist shows Attach (see
            // attachButton()), so the hidden button below is due to the renaming alone.
            EnableTracker(s);
            Dialog dialog(&s.doc, "Main", nullptr, "", true, changelist.get());
            QCOMPARE(dialog.windowTitle(), QString("Rename Changelist"));
            QCOMPARE(dialog.GetDialogType(), kMOXDialogType_ChangelistRenameDlg);
            QCOMPARE(dialog.m_changelistID, id);
            QCOMPARE(dialog.m_editName->text(), QString("first"));
            QCOMPARE(dialog.m_editName->selectedText(), QString("first"));
            QVERIFY(dialog.m_buttonAttach->isHidden());
            // Set rather than typed, because a Tab key press would move the focus instead of
            // entering a tab.
            dialog.m_editName->setText(name);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), 1);
            // Still one entry: the changelist was renamed in place and no second one was made
            // beside it.
            QVERIFY(ServerChangelists(s) == std::vector<std::string>{std::string(name) + "|Main"});
        }
    }

    // Refusals: the text shown, nothing made, the dialog open with its name.
    void refusals() {
        // The sent column is the number of name requests that accept() may cause: 0 where the
        // dialog refuses by itself or has no connection, 1 where the server gives the refusal.
        const struct Row {
            const char* name;
            bool logIn;
            bool renaming;
            const char* mainline;
            const char* text;
            const char* shown;
            size_t sent;
        } rows[] = {
            {"empty name", true, false, "Main", "", "Please enter a non-blank name.", 0},
            {"empty rename", true, true, "Main", "", "Please enter a non-blank name.", 0},
            {"unknown mainline", true, false, "Nope", "x", "Error creating changelist: Mainline not found: Nope", 1},
            {"changelist gone", true, true, "Main", "x", "Error renaming changelist: No such pending changelist.", 1},
            {"no connection", false, false, "Main", "x", "Error creating changelist: General error.", 0},
        };
        for (const Row& row : rows) {
            Session s({});
            QVERIFY(s.ok);
            if (row.logIn) QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            CMOXChangelist gone;
            // The session is new and holds no changelists, so the server cannot find this id when
            // a row renames it.
            gone.SetDBRecordID(77);
            gone.m_name = "old";
            // The row without a login has no document at all, which is how it comes to have no
            // connection.
            Dialog dialog(row.logIn ? &s.doc : nullptr, row.mainline, nullptr, "Main", true,
                          row.renaming ? &gone : nullptr);
            dialog.m_editName->setText(row.text);
            const size_t before = NameRequests(s);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown == QStringList{row.shown}, qPrintable(QString(row.name) + ": " + shown.join("|")));
            // 0 is also the value before any closing, so this shows that accept() did not go
            // through.
            QVERIFY2(dialog.result() == 0, row.name);
            QVERIFY2(NameRequests(s) - before == row.sent, row.name);
            QCOMPARE(dialog.m_editName->text(), QString(row.text));
            // Asking the server needs a login, so the row without one is left out.
            if (row.logIn) QVERIFY2(ServerChangelists(s).empty(), row.name);
        }
    }

    // At most 255 UTF-16 code units can be typed.
    void nameLimit() {
        // The limit lies in the edit field itself, so neither a document nor a session is needed.
        Dialog dialog(nullptr, "Main", nullptr, "Main", false, nullptr);
        dialog.show();
        dialog.m_editName->clear();
        // 254 characters, then "b" as the 255th, which must still be taken; "c" would be the 256th
        // and is dropped, leaving the text ending in "b".
        QTest::keyClicks(dialog.m_editName, QString(254, 'a'));
        QTest::keyClicks(dialog.m_editName, "b");
        QCOMPARE(dialog.m_editName->text().size(), Dialog::kMaxNameLength);
        QTest::keyClicks(dialog.m_editName, "c");
        QCOMPARE(dialog.m_editName->text(), QString(254, 'a') + "b");
    }

    void attachButton() {
        // Shown and enabled are separate: without an integration the button is hidden but stays
        // enabled, while a tracker with attaching not allowed leaves it visible and disabled.
        const struct Row {
            const char* name;
            bool tracker;
            bool plugin;
            bool allowed;
            bool shown;
            bool enabled;
        } rows[] = {
            {"no integration", false, false, true, false, true},
            {"tracker", true, false, true, true, true},
            {"external plug-in", false, true, true, true, true},
            {"tracker, attaching not allowed", true, false, false, true, false},
        };
        for (const Row& row : rows) {
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const std::shared_ptr<CMOXOptions> options = s.doc.ClientCache()->GetServerOptions(nullptr);
            options->m_enableVUDurIntegration = row.tracker;
            if (row.plugin) options->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
            Dialog dialog(&s.doc, "Main", nullptr, "Main", row.allowed, nullptr);
            // isHidden() tells whether the button itself was hidden. The dialog is not shown here,
            // so isVisible() would be false in every row.
            QVERIFY2(dialog.m_buttonAttach->isHidden() == !row.shown, row.name);
            QVERIFY2(dialog.m_buttonAttach->isEnabled() == row.enabled, row.name);
            // The caption's placeholder must have been replaced, even where the button is hidden.
            QVERIFY2(!dialog.m_buttonAttach->text().contains("%INTG_L%"), row.name);
        }
    }

    // Two openings add up; the getters hand each list over once; Cancel
    // leaves the changelist unmade; an empty name opens nothing.
    void attachChoices() {
        // Both passes make the same choices and part only at the end, one accepting and one
        // cancelling.
        for (const bool cancel : {false, true}) {
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            EnableTracker(s);
            AttachStandIn attach;
            // Mainline and branch differ here, so the checks below would notice if the dialog
            // mixed them up.
            Dialog dialog(&s.doc, "Main", nullptr, "Rel", true, nullptr);
            // With no file list set, the changelist given to the attach dialog has one check-in,
            // of this repository and without a file name.
            dialog.m_repositoryPath = "Main/sub";
            // The dialog starts with a default name, so the empty case has to be made.
            dialog.m_editName->clear();
            QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonAttach->click(); });
            QVERIFY(shown == QStringList{"Please enter a non-blank name."});
            QCOMPARE(attach.openings, 0);
            dialog.m_editName->setText("fixes");
            // Each click adds one attach action and one fix action, hence the counts of 2 further
            // down.
            dialog.m_buttonAttach->click();
            dialog.m_buttonAttach->click();
            QCOMPARE(attach.openings, 2);
            // The choices are the new changelist's, not files' of their own.
            QVERIFY(attach.shownPaths.empty());
            QVERIFY(attach.changelist == (std::vector<std::string>{"fixes|Rel|pending", "checkin Rel:Main/sub/"}));
            QCOMPARE(attach.mainline, std::string("Main"));
            QCOMPARE(attach.branch, std::string("Rel"));
            if (cancel) {
                dialog.m_buttonCancel->click();
                QCOMPARE(dialog.result(), 0);
                QVERIFY(ServerChangelists(s).empty());
                continue;
            }
            shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), 1);
            QVERIFY(ServerChangelists(s) == std::vector<std::string>{"fixes|Rel"});
            // The caller owns what the getters return. They give it up once, so the second calls
            // below must return null.
            std::unique_ptr<CMOXAttachActionList> actions(dialog.GetNewChangelistAttachActions());
            std::unique_ptr<CMOXFixDefectActionList> fixes(dialog.GetNewChangelistFixDefectActions());
            QVERIFY(actions && fixes);
            QCOMPARE(actions->GetCount(), 2u);
            QCOMPARE(fixes->GetCount(), 2u);
            QVERIFY(!dialog.GetNewChangelistAttachActions());
            QVERIFY(!dialog.GetNewChangelistFixDefectActions());
        }
    }

    // Files the new changelist is for: one check-in of each named file (an
    // item without a name passed over), the list's order kept.
    void attachForFiles() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        EnableTracker(s);
        AttachStandIn attach;
        CMOXFileList files;
        // The middle item has no name and must leave no trace: two check-ins are expected from
        // three items.
        for (auto [repository, name] : {std::pair<const char*, const char*>{"Main/src", "a.c"}, {"Main", ""},
                                        {"Main/doc", "b.txt"}}) {
            auto* item = new CMOXFileListObj();
            item->m_repositoryPath = repository;
            item->m_name = name;
            files.AddMOXFileListObjToList(item, false, false);
        }
        Dialog dialog(&s.doc, "Main", nullptr, "Main", true, nullptr);
        // The dialog only points at the list, which is declared before it and therefore outlives
        // it.
        dialog.m_fileList = &files;
        dialog.m_editName->setText("two files");
        dialog.m_buttonAttach->click();
        QCOMPARE(attach.openings, 1);
        // The files arrive as check-in actions of the changelist, not as the request's own file
        // list.
        QVERIFY(attach.shownPaths.empty());
        QVERIFY(attach.changelist == (std::vector<std::string>{"two files|Main|pending", "checkin Main:Main/src/a.c",
                                                               "checkin Main:Main/doc/b.txt"}));
        QCOMPARE(attach.mainline, std::string("Main"));
    }

    // Attaching before the changelist exists asks the tracker settings of
    // the files' repositories: files of two repositories whose settings
    // conflict are refused, as the changelist would be once made.
    void attachHonoursTheFilesRepositories() {
        // The two integration lines differ in the first number after "override", and that makes
        // the settings conflict.
        Session s({"file Main/A/a.txt text 1 1000 one\\n", "file Main/B/c.txt text 1 1000 three\\n",
                   "integration Main/A override 3 1 1", "integration Main/B override 2 1 1"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        EnableTracker(s);
        CMOXAttachToBrindelDlg::RegisterAsAttachOpener();
        CMOXFileList files;
        for (auto [repository, name] : {std::pair<const char*, const char*>{"Main/A", "a.txt"}, {"Main/B", "c.txt"}}) {
            auto* item = new CMOXFileListObj();
            item->m_repositoryPath = repository;
            item->m_name = name;
            files.AddMOXFileListObjToList(item, false, false);
        }
        Dialog dialog(&s.doc, "Main", nullptr, "Main", true, nullptr);
        dialog.m_fileList = &files;
        dialog.m_editName->setText("two repositories");
        bool browserShown = false;
        // This step is not expected to run. Should the browser open after all, it is closed at
        // once, so the test fails on the flag instead of waiting in a modal dialog.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
            browserShown = true;
            b.reject();
        })});
        const QStringList boxes = driver.Run([&] { dialog.m_buttonAttach->click(); });
        // There is no AttachStandIn to do this, and cleanup() resets only the other opener. It
        // comes before the checks because a failed check returns from the function.
        MOXOpeners::Install<CMOXAttachOpener>({});
        QCOMPARE(boxes, QStringList{"You cannot attach the changelist because it contains files that have "
                                    "conflicting Pelcor ALM integration settings."});
        QVERIFY(!browserShown);
    }

    // The external issues chosen go to the plug-in for the new changelist
    // once it exists; the one it refuses is reported and the changelist
    // stands. Rejected: nothing goes.
    void externalAttachments() {
        for (const bool cancel : {false, true}) {
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            // Only the plug-in is active, without the tracker; that is enough for Attach to be
            // offered.
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
            AttachStandIn attach;
            attach.external = true;
            Dialog dialog(&s.doc, "Main", nullptr, "Main", true, nullptr);
            dialog.m_editName->setText("external");
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&] {
                // The click only collects the choice. The request to the plug-in belongs to
                // accept(), so the cancelled pass must record none.
                dialog.m_buttonAttach->click();
                if (cancel)
                    dialog.reject();
                else
                    dialog.accept();
            });
            // Accepted even though an error box appears: the plug-in's refusal does not undo the
            // changelist already made.
            QCOMPARE(dialog.result(), cancel ? 0 : 1);
            if (cancel) {
                QVERIFY(shown.isEmpty());
                QCOMPARE(s.record.Count(CMOXRequestExternalIssueProcessAttachments::kType), size_t(0));
                continue;
            }
            QCOMPARE(shown, QStringList{"Jira reported the following error when trying to attach to N-1 on Nowhere:"
                                        "\n\nNot allowed to attach to external issue ID."});
            uint32_t id = 0;
            QVERIFY(ServerChangelists(s, &id) == std::vector<std::string>{"external|Main"});
            CMOXRequestExternalIssueProcessAttachments sent;
            QVERIFY(s.record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent));
            // The request carries the id the server gave, so it can only have been sent after the
            // changelist was created.
            QCOMPARE(sent.m_changelist, id);
            QCOMPARE(sent.m_branch, CZQString("Main"));
            QVERIFY(sent.m_attachments.Get() && sent.m_attachments.Get()->GetCount() == 1);
        }
    }

    // The file dialogs' "<New changelist>" opens this dialog: accepted, the
    // new id and the files it is for come through.
    void opener() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        EnableTracker(s);
        AttachStandIn attach;
        CMOXFileList files;
        files.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", 0), false, false);
        CMOXNewChangelistRequest request;
        request.doc = &s.doc;
        request.mainline = "Main";
        request.branch = "Main";
        request.offerAttach = true;
        request.files = &files;
        // Cancel comes first because both passes share one session: the server must hold nothing
        // after the first and one changelist after the second. The other way round, the cancelled
        // pass would find the earlier one.
        for (const bool accept : {false, true}) {
            tmoxqtest::Driver driver({tmoxqtest::On<Dialog>([accept](Dialog& dialog) {
                dialog.m_editName->setText("from opener");
                dialog.m_buttonAttach->click();
                (accept ? dialog.m_buttonOk : dialog.m_buttonCancel)->click();
            })});
            CMOXNewChangelistResult made;
            driver.Run([&] { made = MOXOpeners::Ask<CMOXNewChangelistOpener>(request); });
            // Done() makes sure the step was used, that is, that the opener really brought up this
            // dialog.
            QVERIFY(driver.Done());
            QCOMPARE(made.accepted, accept);
            // Preset to the value that means no changelist. The cancelled pass lists nothing and
            // leaves it so, and the result must hold the same; the accepted pass replaces it with
            // the server's id.
            uint32_t id = 0xFFFFFFFFu;
            QCOMPARE(ServerChangelists(s, &id).size(), size_t(accept ? 1 : 0));
            QCOMPARE(made.id, id);
            // Attach was clicked in both passes, but the chosen actions come back only when the
            // dialog was accepted.
            QCOMPARE(made.attachActions != nullptr, accept);
            QCOMPARE(made.fixActions != nullptr, accept);
        }
        // The attach dialog was for the new changelist, of the file given.
        QVERIFY(attach.shownPaths.empty());
        QVERIFY(attach.changelist == (std::vector<std::string>{"from opener|Main|pending", "checkin Main:Main/a.txt"}));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        EnableTracker(s);
        Dialog dialog(&s.doc, "Main", nullptr, "Main", true, nullptr);
        dialog.show();
        // save() gives false when the file cannot be written, for instance if the folder does not
        // exist, and the test then fails.
        QVERIFY(dialog.grab().save(QDir(folder).filePath("changelist-name.png")));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below,
// after the class.
TMOX_QTEST_CLASS(CMOXChangelistRenameDlgTest)
#include "CMOXChangelistRenameDlg_test.moc"
