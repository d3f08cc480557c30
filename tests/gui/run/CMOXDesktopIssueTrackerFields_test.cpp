// What the desktop client's check-ins and adds tell the server of their
// issue-tracker attachments, through the devserver: a check-in attached to
// issues names the cookie of the communications layer's last issue-tracker
// exchange, an add leaves the request's own, and only the integration
// library's check-in and link says that the caller links the files itself.
#include <QtTest>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/text/StringUtils.h"
#include "gui/run/MOXDesktopAdd.h"
#include "protocol/CMOXRequestAddFile.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXEventOptions.h"
#include "support/TestSupport.h"
#include "support/qt/DesktopRuns.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// One attach action for Main/name of Main.
void AttachTo(CMOXAttachActionList& list, const char* name) {
    // Made with new because the list keeps the pointer; the tests call EmptyListAndDeleteContents
    // after checking the request, and that call deletes the action.
    auto* action = new CMOXAttachAction();
    action->m_itemRecordID = 101;
    ConstructTavrinToVIZor5QualifiedFilename(CZQString("Main"), CZQString("Main"), CZQString(name),
                                             action->m_qualifiedFileName);
    list.AddAttachActionToList(action);
}

}  // namespace

// The tests run the real operation and read the last request of its type back from the session's
// record, so the fields checked are those that were sent, not the options passed in.
class CMOXDesktopIssueTrackerFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void checkinsNameTheTrackerExchange() {
        const struct {
            const char* name;
            bool attach;
            bool linkedByCaller;
            uint8_t attachToIssues;
            uint32_t cookie;
        } rows[] = {
            {"attached", true, false, 1, 77},
            {"not attached", false, false, 0, 0xFFFFFFFFu},
            {"linked by the caller", true, true, 1, 77},
        };
        // A session per row also gives a record per row: ReadLast cannot pick up an earlier row's
        // check-in if this row sent none.
        for (const auto& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            // The cookie is 77 in each row, also where nothing is attached. The 0xFFFFFFFF
            // expected there thus shows that the cookie was held back, not that the layer had
            // none.
            s.doc.Comms()->SetIssueTrackerServerCookie(77);
            CMOXAttachActionList actions;
            AttachTo(actions, "a.txt");
            CMOXCheckinOptions options;
            options.repository = "Main";
            options.branch = "Main";
            options.userName = "ann";
            options.comment = "work";
            // The list is filled in each row; only this pointer tells an attached check-in from
            // one that is not. The options borrow the list, so it must live until CheckinFiles
            // returns.
            if (row.attach) options.attachActions = &actions;
            options.linkedByCaller = row.linkedByCaller;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, options,
                                                           0xFFFFFFFFu, statuses, versions, s.errorText);
            QVERIFY2(status == 0, row.name);
            CMOXRequestCheckinFile sent;
            QVERIFY2(s.record.ReadLast(CMOXRequestCheckinFile::kType, sent), row.name);
            QVERIFY2(sent.m_attachToIssues == row.attachToIssues, row.name);
            QVERIFY2(sent.m_issueTrackerCookie == row.cookie, row.name);
            // This flag moves by itself: the first and third rows differ only in it, and both send
            // attachToIssues 1 and cookie 77.
            QVERIFY2(sent.m_linkedByCaller == (row.linkedByCaller ? 1 : 0), row.name);
            actions.EmptyListAndDeleteContents();
        }
    }

    void addsLeaveTheCookieAsItIs() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // With 77 in the layer, a cookie copied into the add would show up as 77 in the request.
        s.doc.Comms()->SetIssueTrackerServerCookie(77);
        const std::string file = s.work.write("new.txt", "new\n");
        // Parallel lists: the entries at one position describe one file, here repository Main, the
        // path on disk and the name new.txt.
        CZQStringList repositories, files, names;
        repositories.AddStringToList("Main");
        files.AddStringToList(CZQString::fromUTF8(file.c_str()));
        names.AddStringToList("new.txt");
        CMOXAttachActionList actions;
        AttachTo(actions, "new.txt");
        CMOXAddEventOptions options;
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = MOXDesktopAdd(nullptr, &s.doc, "Main", "Main", repositories, files, names, options,
                                             0xFFFFFFFFu, progress, &actions, nullptr, nullptr, true, nullptr, nullptr);
        QCOMPARE(int(status), 0);
        CMOXRequestAddFile sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAddFile::kType, sent));
        // The add announces its attachment although no cookie goes with it; in a check-in the two
        // are set together.
        QCOMPARE(int(sent.m_attachToIssues), 1);
        QCOMPARE(sent.m_issueTrackerCookie, 0xFFFFFFFFu);
        actions.EmptyListAndDeleteContents();
        repositories.EmptyListAndDeleteContents();
        files.EmptyListAndDeleteContents();
        names.EmptyListAndDeleteContents();
    }
};

// The Q_OBJECT class is declared in a source file, so moc's output for it has to be included after
// the class.
TMOX_QTEST_CLASS(CMOXDesktopIssueTrackerFieldsTest)
#include "CMOXDesktopIssueTrackerFields_test.moc"
