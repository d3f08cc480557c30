// The document's workflow state services over cached states and workflows,
// and its code review, attachment and tracker login services through the
// devserver.
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXWorkflow.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// States 1 to 4 live, 5 marked deleted. Workflow 1 takes 3, 1, 2 (initial
// 1; 1 to 2, 1 to 3, 2 to 3, 3 to 1). Workflow 2 takes 4, 2 (initial 4; 4 to
// 2, 2 to 4).
void CacheWorkflowGrid(CMOXClientDoc& doc) {
    // Both lists are created here with raw new, handed to the document's cache in the last
    // statement and not deleted here. The workflows are built from the same state list that is
    // cached with them.
    auto* states = new CMOXStateList();
    for (uint32_t id = 1; id <= 5; ++id) {
        auto* state = new CMOXState(id, CZQString(("S" + std::to_string(id)).c_str()));
        // State 5 stays in the list although it is marked deleted, so a row can still name it,
        // either as a file's state or as the given state.
        state->SetMarkedForDeletion(id == 5);
        states->AddState(state);
    }
    auto* workflows = new CMOXWorkflowList();
    struct Flow {
        uint32_t id, initial;
        std::vector<uint32_t> order;
        std::vector<std::pair<uint32_t, uint32_t>> moves;
    };
    // The orders are deliberately not ascending: moves from state 1 come out as "3,2" only if the
    // result follows the workflow's order, while an order by id would give "2,3".
    const Flow flows[] = {{1, 1, {3, 1, 2}, {{1, 2}, {1, 3}, {2, 3}, {3, 1}}}, {2, 4, {4, 2}, {{4, 2}, {2, 4}}}};
    for (const Flow& f : flows) {
        auto* flow = new CMOXWorkflow(states);
        flow->SetDBRecordID(f.id);
        flow->SetDefaultStateID(f.initial);
        // Emptied first, so that the workflow holds just the states of f.order, in that order,
        // whatever the constructor put there.
        flow->GetStates().EmptyListAndDeleteContents();
        for (uint32_t id : f.order) flow->GetStates().AddWorkflowState(new CMOXWorkflowState(id));
        // The pair reads from, to: {1, 2} permits the move from state 1 to state 2 and says
        // nothing of the way back.
        for (const auto& move : f.moves) flow->GetTransitions().SetGridKnotValue(move.first, move.second, true);
        workflows->AddWorkflow(flow);
    }
    doc.ClientCache()->SetWorkflowAndStateListsCache(states, workflows, tmoxqtest::CacheStamp(1000));
}

// "R<workflow>" is a repository row, a number a file in that state.
std::unique_ptr<CMOXFileList> Selection(const std::vector<std::string>& rows) {
    // The order of the rows matters: a repository row governs the file rows after it, up to the
    // next repository row.
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (const std::string& row : rows) {
        auto* item = new CMOXFileListObj();
        // One field serves both kinds of row. "R1" sets the repository flag and puts workflow id 1
        // in m_stateID; "1" leaves the flag unset and puts state id 1 there. Text that is no
        // number makes std::stoul throw.
        if (row[0] == 'R') {
            item->m_flags = CMOXFileListObj::kFlagRepository;
            item->m_stateID = static_cast<uint32_t>(std::stoul(row.substr(1)));
        } else {
            item->m_stateID = static_cast<uint32_t>(std::stoul(row));
        }
        item->m_name = CZQString(row.c_str());
        list->AddMOXFileListObjToList(item, false, false);
    }
    return list;
}

// The ids joined with "," (empty for an empty list), or "null".
QString Ids(CMOXStateList* raw) {
    // Takes ownership of the list, so a test can pass a service's result straight in without
    // freeing it.
    std::unique_ptr<CMOXStateList> list(raw);
    // Null and empty must stay apart, since the services give them different meanings. The loop
    // below counts from 1 because FetchStateAt is called with positions 1 to GetCount().
    if (!list) return "null";
    QStringList ids;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) ids << QString::number(list->FetchStateAt(i)->GetStateID());
    return ids.join(",");
}

// Callers dereference the returned temporary inside the call itself; it lives until the end of
// that full expression, long enough for the service to read the paths.
std::unique_ptr<CZQStringList> Paths(const std::vector<const char*>& paths) {
    std::unique_ptr<CZQStringList> list(new CZQStringList());
    for (const char* path : paths) list->AddStringToList(CZQString(path));
    return list;
}

// Issue ids run from ISS-1 and each entry has the same error, so the expected lines can be written
// out by position. The caller owns the returned list.
CMOXExternalIssueFailedAttachmentList* Failures(uint32_t count, const std::string& error) {
    auto* list = new CMOXExternalIssueFailedAttachmentList();
    for (uint32_t i = 1; i <= count; ++i) {
        auto* failed = new CMOXExternalIssueFailedAttachment();
        failed->m_connectionName = "Jira";
        failed->m_issueID = CZQString(("ISS-" + std::to_string(i)).c_str());
        failed->m_errorText = CZQString(error.c_str());
        list->AddFailedAttachmentToList(failed);
    }
    return list;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The workflow state slots need just a
// document whose cache is filled by CacheWorkflowGrid; the others open a Session, and those that
// use the tracker or the server's workflows log in before they call the document. A failing
// QVERIFY or QCOMPARE returns from its slot at once, so the remaining rows of a table are then not
// run.
class CMOXClientDocWorkflowTest : public QObject {
    Q_OBJECT

private slots:
    // The intersection of the moves each file may make in the workflow of
    // the repository row before it, in that workflow's order: an empty list
    // when it is empty, null ("no answer") only for a list too short, no
    // list, or no cached states and workflows.
    void validDestinationStates() {
        struct Row {
            const char* name;
            std::vector<std::string> rows;
            uint32_t state;
            bool keepCurrent;
            const char* expected;
            uint32_t lastState;  // the out state id
        };
        // These two values stand in place of a state id: the first takes the state from each file
        // row, the second ignores the files and starts from the workflow's initial state. Another
        // number is used as the current state of all the files.
        const uint32_t each = CMOXClientDoc::kStateOfEachFile, initial = CMOXClientDoc::kStateOfWorkflowInitial;
        // In workflow 1 a file in 1 may go to 3 or 2 and a file in 2 only to 3, so together they
        // give "3". Files in 3 and 2 give {1} and {3}, which share nothing; keeping each current
        // state makes that {3, 1} and {3, 2}, so "3" is left. With initial states, workflow 1
        // starts from 1 and workflow 2 from 4, giving {3, 2} and {2}, hence "2" and a last state
        // of 4.
        const Row rows[] = {
            {"one file", {"1"}, each, false, "null", 0},
            {"one file kept without a workflow", {"1"}, each, true, "1", 1},
            {"moves from one state in workflow order", {"R1", "1"}, each, false, "3,2", 1},
            {"two files in different states", {"R1", "1", "2"}, each, false, "3", 2},
            {"none valid", {"R1", "3", "2"}, each, false, "", 2},
            {"each file's own kept", {"R1", "3", "2"}, each, true, "3", 2},
            {"kept current state", {"R1", "3"}, each, true, "3,1", 3},
            {"two repositories with different workflows", {"R1", "1", "R2", "4"}, each, false, "2", 4},
            {"initial states", {"R1", "5", "R2", "2"}, initial, false, "2", 4},
            {"initial state without a workflow", {"R0", "1"}, initial, false, "", initial},
            {"given state", {"R1", "5", "4"}, 2, false, "3", 2},
            {"deleted given state kept", {"R1", "5"}, 5, true, "5", 5},
            {"deleted file state", {"R1", "5"}, each, true, "", 5},
            {"repository without a workflow", {"R0", "1"}, each, true, "1", 1},
            {"unknown workflow", {"R9", "1", "2"}, each, false, "", 1},
        };
        // One document serves all the rows, so the service must leave the cached states and
        // workflows as they were.
        CMOXClientDoc doc;
        CacheWorkflowGrid(doc);
        for (const Row& row : rows) {
            std::unique_ptr<CMOXFileList> list = Selection(row.rows);
            // Reset for each row; the single file without a kept state is expected to leave it at
            // 0.
            uint32_t last = 0;
            QVERIFY2(Ids(doc.GetValidDestStates(list.get(), row.state, &last, row.keepCurrent)) ==
                         QString(row.expected),
                     row.name);
            QVERIFY2(last == row.lastState, row.name);
        }
        // The out pointer is null here and in the last call: a caller that does not need the last
        // state may leave it out.
        QCOMPARE(Ids(doc.GetValidDestStates(nullptr, each, nullptr, true)), QString("null"));
        // A document whose cache was never filled answers null even for a list that is otherwise
        // long enough.
        CMOXClientDoc empty;
        std::unique_ptr<CMOXFileList> list = Selection({"R1", "1"});
        QCOMPARE(Ids(empty.GetValidDestStates(list.get(), each, nullptr, false)), QString("null"));
    }

    // The states the listed repositories' workflows take; a repository
    // without one stops at the given state.
    void overrideStates() {
        struct Row {
            std::vector<std::string> rows;
            uint32_t state;
            const char* expected;
        };
        const uint32_t each = CMOXClientDoc::kStateOfEachFile;
        // Transitions play no part here: workflow 1 alone gives all its states. Two workflows give
        // what they share, {3, 1, 2} and {4, 2} leaving 2, but the given state 4 is kept although
        // workflow 1 does not take it. A deleted given state such as 5 is not offered. The
        // uncached workflow 9 gives all the live states, where the destination service gave an
        // empty list.
        const Row rows[] = {
            {{"R1", "1"}, each, "3,1,2"},
            {{"R1", "R2"}, each, "2"},
            {{"R1", "R2"}, 4, "4,2"},
            {{"R0", "1"}, each, "null"},
            {{"R0"}, 2, "2"},
            {{"R0"}, 5, "null"},
            {{"R1", "R0"}, 4, "4"},
            {{"R1", "R0"}, 5, "null"},
            {{"R9", "2"}, each, "1,2,3,4"},
            {{}, each, "null"},
        };
        CMOXClientDoc doc;
        CacheWorkflowGrid(doc);
        for (const Row& row : rows) {
            std::unique_ptr<CMOXFileList> list = Selection(row.rows);
            QCOMPARE(Ids(doc.GetValidOverrideStates(list.get(), row.state)), QString(row.expected));
        }
    }

    // A repository the branch model does not hold gives an empty list.
    void statesForAnUnknownRepository() {
        CMOXClientDoc doc;
        CacheWorkflowGrid(doc);
        // A value the call would hardly produce by itself, so the last check shows that the index
        // is left alone when the repository is not found.
        int index = 7;
        std::unique_ptr<CMOXStateList> states(doc.GetValidStatesForRepo("Main", "Main/none", &index));
        QVERIFY(states);
        QCOMPARE(states->GetCount(), 0u);
        QCOMPARE(index, 7);
    }

    // The repositories' rules combined: a requirement or a refusal wins
    // over the user's choice, and the two together conflict (the first
    // kept).
    void codeReviewRequirement() {
        struct Row {
            const char* name;
            std::vector<int32_t> options;
            bool forAdd;
            int32_t expected;
            bool agreed;
        };
        // Option 1 leaves the choice to the user, so it gives way to a 2 or a 3 wherever it stands
        // in the list. For 3 then 2 the result stays 3 and the call returns false; for 2 then 3 it
        // stays 2, which shows that the order decides and not the larger number.
        const Row rows[] = {
            {"1, 3, 1", {1, 3, 1}, false, 3, true},
            {"3 and 2", {3, 2}, false, 3, false},
            {"2 and 3 for adds", {2, 3}, true, 2, false},
            {"2, 1, 2 for adds", {2, 1, 2}, true, 2, true},
            {"all the user's choice", {1, 1}, false, 1, true},
        };
        for (const Row& row : rows) {
            // A new session for each row keeps the options set for one row from reaching the next.
            // All three repositories exist, but just the first options.size() of them are
            // configured and asked about.
            Session s({"file Main/A/a.txt text 1 1000 a\\n", "file Main/B/b.txt text 1 1000 b\\n",
                       "file Main/C/c.txt text 1 1000 c\\n"});
            QVERIFY(s.ok);
            const char* repositories[] = {"Main/A", "Main/B", "Main/C"};
            std::vector<const char*> paths;
            for (size_t i = 0; i < row.options.size(); ++i) {
                paths.push_back(repositories[i]);
                // The check-in option comes before the option for adds. The one not under test is
                // set to 0, so reading the wrong one would not give the expected result.
                QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, repositories[i], row.forAdd ? 0 : row.options[i],
                                  row.forAdd ? row.options[i] : 0));
            }
            // 0 is none of the expected results, so the call has to write the option.
            int32_t option = 0;
            const bool agreed =
                row.forAdd ? s.doc.DetermineCodeReviewRequirementForAdd("Main", *Paths(paths), option)
                           : s.doc.DetermineCodeReviewRequirementForCheckIn("Main", *Paths(paths), option);
            QVERIFY2(agreed == row.agreed && option == row.expected, row.name);
        }
        // A request that fails leaves the user's choice.
        Session s({});
        QVERIFY(s.ok);
        int32_t option = 0;
        // The call also returns true here, so its result alone does not tell a caller that the
        // request failed.
        QVERIFY(s.doc.DetermineCodeReviewRequirementForCheckIn("Main", *Paths({"Main/missing"}), option));
        QCOMPARE(option, 1);
    }

    void repositorySettings() {
        Session s({"file Main/A/a.txt text 1 1000 a\\n"});
        QVERIFY(s.ok);
        // Two different values, so that mixing up the check-in and add settings would show.
        QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, "Main/A", 3, 2));
        CMOXZQProRepositoryIntegration* integration = nullptr;
        CMOXCodeReviewRepoSettings* review = nullptr;
        s.doc.GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings("Main", "Main/A", &integration, &review);
        // The caller owns both returned objects. They are wrapped before the check below, which
        // may leave the slot early.
        std::unique_ptr<CMOXZQProRepositoryIntegration> ownedIntegration(integration);
        std::unique_ptr<CMOXCodeReviewRepoSettings> ownedReview(review);
        QVERIFY(integration && review);
        QCOMPARE(review->m_onCheckin, 3);
        QCOMPARE(review->m_onAddFiles, 2);
        // Both calls must leave this null, the first for an unknown repository and the second for
        // an empty branch name. The null passed for the integration shows that a caller may ask
        // for the review settings alone.
        CMOXCodeReviewRepoSettings* untouched = nullptr;
        s.doc.GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings("Main", "Main/none", nullptr, &untouched);
        s.doc.GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings("", "Main/A", nullptr, &untouched);
        QVERIFY(!untouched);
    }

    // One failure in full; several as five lines of at most 80 bytes and
    // one count line.
    void externalFailureText() {
        // Eight failures less the five listed leave the 3 of the last line.
        std::unique_ptr<CMOXExternalIssueFailedAttachmentList> eight(Failures(8, "refused"));
        QCOMPARE(ToQString(MOXExternalAttachmentFailureText("Jira", *eight)),
                 QString("Jira failed to attach to the following items:\n"
                         "   ISS-1 on Jira: refused\n   ISS-2 on Jira: refused\n   ISS-3 on Jira: refused\n"
                         "   ISS-4 on Jira: refused\n   ISS-5 on Jira: refused\nand 3 more."));
        // Exactly five failures fill the lines with none left over, so the count line is dropped
        // rather than reading "and 0 more".
        std::unique_ptr<CMOXExternalIssueFailedAttachmentList> five(Failures(5, "refused"));
        QVERIFY(!ToQString(MOXExternalAttachmentFailureText("Jira", *five)).contains("more"));
        // A line of 80 bytes stays whole; a longer one keeps 77 and "...".
        const std::string lead = "   ISS-1 on Jira: ";
        // The lead is 18 bytes, so the errors are 62, 63 and 82 bytes long. Two failures are
        // needed because a single one takes the other form of text; lines[0] is the heading.
        for (size_t lineBytes : {80u, 81u, 100u}) {
            const std::string error(lineBytes - lead.size(), 'e');
            std::unique_ptr<CMOXExternalIssueFailedAttachmentList> two(Failures(2, error));
            const QStringList lines = ToQString(MOXExternalAttachmentFailureText("Jira", *two)).split('\n');
            const std::string full = lead + error;
            QCOMPARE(lines[1], QString::fromStdString(lineBytes <= 80 ? full : full.substr(0, 77) + "..."));
        }
        // The text before the error takes 75 of the 255 bytes, so 180 of the 300 letters remain.
        std::unique_ptr<CMOXExternalIssueFailedAttachmentList> one(Failures(1, std::string(300, 'x')));
        const CZQString single = MOXExternalAttachmentFailureText("Jira", *one);
        QCOMPARE(int(single.GetLength()), 255);
        QVERIFY(ToQString(single).startsWith("Jira reported the following error when trying to attach to ISS-1 on "
                                             "Jira:\n\nxxx"));
    }

    // Cuts across multi-byte characters keep whole characters: a failure
    // line's 77 bytes and the single failure's 255, with a two-byte "é" and
    // a three-byte "€" ending at, or straddling, the limit.
    void externalFailureTextCutsWholeCharacters() {
        const std::string lead = "   ISS-1 on Jira: ";  // 18 bytes
        // Written as UTF-8 bytes, so the lengths do not depend on how the source file is encoded.
        const std::string e2 = "\xc3\xa9", e3 = "\xe2\x82\xac";
        // The arithmetic against the 77 bytes: 18 + 57 + 2 = 77 keeps the "é", while 18 + 58 + 2 =
        // 78 drops it and leaves 76. For the "€", 18 + 56 + 3 = 77 fits; with 57 or 58 letters
        // before it, two or one of its bytes would fit, and it is dropped whole.
        const struct Row {
            const char* name;
            std::string error;
            std::string kept;  // the line's start before "..."
        } rows[] = {
            {"ends on the limit", std::string(57, 'a') + e2 + std::string(30, 'b'), lead + std::string(57, 'a') + e2},
            {"two bytes across", std::string(58, 'a') + e2 + std::string(30, 'b'), lead + std::string(58, 'a')},
            {"three bytes, one in", std::string(58, 'a') + e3 + std::string(30, 'b'), lead + std::string(58, 'a')},
            {"three bytes, two in", std::string(57, 'a') + e3 + std::string(30, 'b'), lead + std::string(57, 'a')},
            {"three bytes on the limit", std::string(56, 'a') + e3 + std::string(30, 'b'),
             lead + std::string(56, 'a') + e3},
        };
        for (const Row& row : rows) {
            // The second failure is there just to select the form with one line per item.
            std::unique_ptr<CMOXExternalIssueFailedAttachmentList> two(Failures(2, row.error));
            const CZQString text = MOXExternalAttachmentFailureText("Jira", *two);
            const std::string bytes = text.GetSafeStringPtr();
            // Takes the text between the first and second line breaks, the first item's line. It
            // works on bytes because the limit counts bytes, not characters.
            const size_t start = bytes.find('\n') + 1;
            const std::string line = bytes.substr(start, bytes.find('\n', start) - start);
            QVERIFY2(line == row.kept + "...", row.name);
            // A broken sequence would be decoded to a replacement character and come back as other
            // bytes, so an equal round trip proves that the line is valid UTF-8.
            QVERIFY2(QString::fromUtf8(line.c_str()).toUtf8() == QByteArray(line.c_str()), row.name);
        }
        // The single failure: its 255 bytes end inside a "€" (the text
        // before the error is 75 bytes): the "€" is left out whole.
        std::unique_ptr<CMOXExternalIssueFailedAttachmentList> one(Failures(1, std::string(179, 'x') + e3 + "tail"));
        const std::string single = MOXExternalAttachmentFailureText("Jira", *one).GetSafeStringPtr();
        // 75 + 179 = 254 leaves one byte, too few for the "€".
        QCOMPARE(single.size(), size_t(254));
        QCOMPARE(single.substr(single.size() - 3), std::string("xxx"));
        std::unique_ptr<CMOXExternalIssueFailedAttachmentList> fits(Failures(1, std::string(177, 'x') + e3 + "tail"));
        const std::string kept = MOXExternalAttachmentFailureText("Jira", *fits).GetSafeStringPtr();
        // 75 + 177 + 3 = 255: the "€" just fits and "tail" is cut. Unlike the item lines, this
        // form ends without "...".
        QCOMPARE(kept.size(), size_t(255));
        QCOMPARE(kept.substr(kept.size() - 3), e3);
    }

    // Eight refused attachments through the server: one message naming the
    // plug-in's provider, five lines and the count of the other three.
    void externalAttachmentsThroughTheServer() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The heading's "Jira" is expected because of this plug-in; the attachments themselves
        // name the connection "Nowhere", which appears just in the item lines.
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        CMOXExternalIssueAttachmentList attachments;
        for (int i = 1; i <= 8; ++i) {
            auto* a = new CMOXExternalIssueAttachment();
            a->m_connectionName = "Nowhere";
            a->m_issueID = CZQString(("N-" + std::to_string(i)).c_str());
            a->m_changelistAttachment = true;
            attachments.AddIssueAttachmentToList(a);
        }
        bool result = false;
        // No steps are scripted, as no question is expected; Run returns the texts of the boxes
        // shown during the call.
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run(
            [&]() { result = s.doc.ProcessExternalIssueAttachments(&attachments, "Main", nullptr, 7, 1); });
        // True although all eight were refused: the result does not tell a caller whether the
        // attachments were made, the message does.
        QVERIFY(result);
        QCOMPARE(shown.size(), 1);
        const QStringList lines = shown[0].split('\n');
        // The heading, five items and the count line.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString("Jira failed to attach to the following items:"));
        QCOMPARE(lines[1], QString("   N-1 on Nowhere: Not allowed to attach to external issue ID."));
        QCOMPARE(lines[6], QString("and 3 more."));
        // No list at all counts as success.
        QVERIFY(s.doc.ProcessExternalIssueAttachments(nullptr, "Main", nullptr, 7, 1));
    }

    // A fix of a defect the tracker lacks fails after the attach worked:
    // the second message, with the tracker's name for the defect term.
    void pendingAttachments() {
        struct Row {
            const char* name;
            uint32_t attachItem, fixItem;  // 0: no action
            bool result;
            const char* message;  // the start of the one message, "" for none
        };
        // Item 101 exists in the tracker; 555 and 999 do not. A failed fix still returns true
        // because the attach before it was done, and only a failed attach returns false. The
        // messages are compared by their start, so the error detail after it may vary.
        const Row rows[] = {
            {"nothing to do", 0, 0, true, ""},
            {"attached", 101, 0, true, ""},
            {"attached and fixed", 101, 101, true, ""},
            {"fix failing after the attach",
             101, 555, true,
             "Attaching the files to Pelcor ALM was successful, but there was an error attempting to fix defects:"},
            {"attach failing", 999, 0, false, "An error occurred while attaching the files to Pelcor ALM: "},
        };
        for (const Row& row : rows) {
            // Each row gets its own server session, so an attachment or fix made in one row cannot
            // affect another.
            Session s({"file Main/a.txt text 1 1000 a\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            // Gives the defect term a known wording, which the fix failure's message is expected
            // to end its opening sentence with.
            s.doc.ClientCache()->GetServerOptions(nullptr)->SetDisplayNameValue(26004, CZQString("defects"));
            CMOXAttachActionList attach;
            CMOXFixDefectActionList fix;
            // An item id of 0 leaves the list empty. With both lists empty the call succeeds and
            // shows nothing.
            if (row.attachItem) {
                auto* action = new CMOXAttachAction();
                action->m_itemRecordID = row.attachItem;
                action->m_qualifiedFileName = "Main/a.txt";
                action->m_mainline = "Main";
                attach.AddAttachActionToList(action);
            }
            if (row.fixItem) {
                auto* action = new CMOXFixDefectAction();
                action->m_itemRecordID = static_cast<int32_t>(row.fixItem);
                fix.AddFixDefectActionToList(action);
            }
            // Starts as the opposite of the expected result, so the check passes only if the call
            // sets it.
            bool result = !row.result;
            tmoxqtest::Driver driver({});
            const QStringList shown =
                driver.Run([&]() { result = s.doc.ProcessPendingAttachments(nullptr, attach, fix, 0); });
            QVERIFY2(result == row.result, row.name);
            // The message is never null; an empty one has a zero first character and so calls for
            // no box at all. On failure the texts that were shown are printed.
            QVERIFY2(shown.size() == (*row.message ? 1 : 0), qPrintable(shown.join("|")));
            if (*row.message) QVERIFY2(shown[0].startsWith(row.message), qPrintable(shown[0]));
        }
    }

    // The server's drawing of a workflow that is no image the viewer reads:
    // the viewer's failure is reported; no workflow shows nothing.
    void workflowDiagram() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The shared pointer keeps the list alive while the viewer uses the workflow taken from
        // it. Positions count from 1, hence the check for at least one entry.
        const std::shared_ptr<CMOXWorkflowList> workflows = s.doc.ClientCache()->GetWorkflowList(nullptr);
        QVERIFY(workflows && workflows->GetCount() > 0);
        tmoxqtest::Driver driver({});
        // Both calls share one run, so the single expected text also proves that the null workflow
        // added no box.
        const QStringList shown = driver.Run([&] {
            s.doc.LaunchWorkflowDiagramViewer(nullptr, workflows->FetchWorkflowAt(1));
            s.doc.LaunchWorkflowDiagramViewer(nullptr, nullptr);
        });
        QCOMPARE(shown, QStringList{"Error diagramming workflow: Could not launch internal viewer."});
    }

    // The user's tracker logins stored on the server, read back with the
    // user's details.
    void trackerLogins() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The two logins are stored apart. All four values differ, so a name or password read from
        // the wrong login would be noticed.
        QVERIFY(s.doc.SetBrindelLoginSettings("ann.alm", "secret1"));
        QVERIFY(s.doc.SetExternalIssueLoginSettings("ann.jira", "secret2"));
        CZQString name, password, external, externalPassword;
        s.doc.ClientCache()->GetBrindelUsername(name, false);
        s.doc.ClientCache()->GetBrindelPassword(password, false);
        s.doc.ClientCache()->GetExternalIssueUsername(external);
        s.doc.ClientCache()->GetExternalIssuePassword(externalPassword);
        QCOMPARE(ToQString(name), QString("ann.alm"));
        QCOMPARE(ToQString(password), QString("secret1"));
        QCOMPARE(ToQString(external), QString("ann.jira"));
        QCOMPARE(ToQString(externalPassword), QString("secret2"));
    }
};

// The .moc file included after this holds the meta-object code for the class. It is needed because
// the Q_OBJECT class is defined in a source file and not in a header.
TMOX_QTEST_CLASS(CMOXClientDocWorkflowTest)
#include "CMOXClientDocWorkflow_test.moc"
