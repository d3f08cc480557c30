// The selection facts for enabling: each fact from small selections (files
// free, checked out by the user or by another, exclusive, shared; folders;
// mixed), with the rights the devserver gives its administrator and a member
// of a group, no rights at all, the mainline's check-in without check-out,
// the workflow of the selected repository and what clears the facts.
#include "gui/commands/CMOXActionEnableVariables.h"

#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CPermissions.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using Facts = CMOXActionEnableVariables;
constexpr uint32_t kOut = CMOXFileListObj::kFlagCheckedOut;
// Both bits are set because an exclusive check-out is still a check-out: the facts for
// kDanasExclusive report some file as checked out while refusing a further check-out.
constexpr uint32_t kExclusive = CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagExclusiveCheckout;
constexpr uint32_t kShared = CMOXFileListObj::kFlagShared;

// One item of a selection: a file, or a repository (with its working
// directory when folder is given).
struct Item {
    bool repository;
    uint32_t flags;
    const char* checkedOutBy;
    const char* folder;
};

const Item kFree{false, 0, "", ""};
// The name is in capitals while the tests log in as ann. The rows that expect undo check-out for
// this item therefore also require user names to compare without regard to case.
const Item kMine{false, kOut, "ANN", ""};
const Item kMineShared{false, kOut | kShared, "ann", ""};
const Item kDanas{false, kOut, "Dana", ""};
const Item kDanasExclusive{false, kExclusive, "Dana", ""};
const Item kSharedFree{false, kShared, "", ""};
const Item kFolder{true, 0, "", ""};
const Item kMappedFolder{true, 0, "", "/home/ann/src"};

// The result is a raw heap object; the tests hand it to a list, to SetSelectedRepo or to a
// unique_ptr and do not delete it themselves. The index serves only to give the object a distinct
// name.
CMOXFileListObj* MakeItem(const Item& item, int index) {
    auto* obj = new CMOXFileListObj();
    obj->m_flags = item.flags | (item.repository ? CMOXFileListObj::kFlagRepository : 0);
    obj->m_repositoryPath = CZQString("Main/src");
    obj->m_name = CZQString(("item" + std::to_string(index)).c_str());
    obj->m_checkedOutBy = CZQString(item.checkedOutBy);
    obj->m_checkoutLocation = CZQString(item.folder);
    return obj;
}

// The items in the given order (not sorted).
std::unique_ptr<CMOXFileList> Selection(const std::vector<Item>& items) {
    auto list = std::make_unique<CMOXFileList>();
    int index = 0;
    // The index is raised before use, so names start at item1 and agree with the one-based
    // positions of FetchMOXFileListObjAt: the second item given is item2 at position 2.
    for (const Item& item : items) list->AddMOXFileListObjToList(MakeItem(item, ++index), false, false);
    return list;
}

// The facts as one comparable text, in field order.
QString Text(const Facts& f) {
    // Each getter takes one fixed position, and the expected texts rely on that order. For a
    // single file checked out by the user, 00011101111 reads: check in, some checked out, undo
    // check-out, get, edit, all modified and single file kept.
    const bool flags[] = {f.GetMultipleFilesSelected(),
                          f.GetMultipleReposSelected(),
                          f.GetMayCheckOut(),
                          f.GetMayCheckIn(),
                          f.GetSomeFileCheckedOut(),
                          f.GetMayUndoCheckOut(),
                          f.GetMayBreakShare(),
                          f.GetMayGet(),
                          f.GetMayEdit(),
                          f.GetAllModified(),
                          f.GetSingleSelectedFile() != nullptr};
    QString text;
    for (bool flag : flags) text += flag ? '1' : '0';
    return text;
}

// One zero for each of the eleven flags in Text. A flag added there needs another digit here and
// in every expected text, or the comparisons fail by length alone.
const QString kNothing = "00000000000";

// The options of mainline Main in the cache, allowing check-in without
// check-out or not (its own value, not the server's).
void CacheMainOptions(CMOXClientDoc& doc, bool allowWithoutCheckOut) {
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_allowCheckinWithoutCheckout = allowWithoutCheckOut;
    main->GetOverridesNonConst().Set(CMOXOptionsOverrides::kAllowCheckinWithoutCheckout, true);
    list->AddOptionsToList(main);
    doc.ClientCache()->SetMainlineOptionsCache(list, 1, tmoxqtest::CacheStamp(9));
}

// Stops at the first step that fails and returns false. The connection parameters must be in place
// before InitialServerConnect, which logs on with them.
bool LogInAs(CMOXClientDoc& doc, const tmoxtest::DevServer& server, const char* user) {
    if (tmoxqtest::PointAtDevServer(doc, server) != 0) return false;
    doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), user, "pw", "tests", false,
                                         false, false);
    if (doc.ClientCache()->InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString()) != 0)
        return false;
    // The tests work with what the logon left in the document and its cache, so the connection is
    // dropped before any fact is asked for.
    doc.Comms()->ServerDisconnect(false);
    return true;
}

// The view's branch (the mainline) and repository (Main/src), which the
// rights are asked for.
void SelectMainSrc(Facts& facts) {
    auto* branch = new CMOXBranch();
    branch->SetDBRecordID(CMOXBranch::kMainlineRecordID);
    // The branch goes in before the repository because setting a branch clears the selected
    // repository. In the reverse order the facts would have no repository to ask the rights for.
    facts.SetSelectedBranch(branch);
    facts.SetSelectedRepo(MakeItem(kFolder, 0));
}

// Security command 43: the repository list is visible.
constexpr uint32_t kVisible = 43;

// A security whose one entry, on Main for the mainline, grants the commands.
CMOXNewSecurity* SecurityOnMain(const std::vector<uint32_t>& commands) {
    auto* security = new CMOXNewSecurity();
    auto* group = new CGroupSecurity(CZQString("Main"));
    auto* entry = new CGroupSecurity::CBranchSecurity();
    // The entry stands on Main while the selection lies in Main/src, so rows that expect a granted
    // right also depend on the entry reaching the repositories below its path.
    entry->m_path = CZQString("Main");
    entry->m_branchId = CMOXBranch::kMainlineRecordID;
    uint32_t bits = 0;
    // The converted masks are joined with OR, so the order of the commands and repeated ones make
    // no difference, and an empty vector leaves the mask at 0.
    for (uint32_t command : commands) bits |= CPermissions::ConvertMOXPermToCPerms(command);
    entry->m_permissions = CPermissions(bits);
    group->AddSecurityItem(entry);
    security->GetGroupSecurityList().Add(group);
    return security;
}

// A document whose communications object is missing.
class NoCommsDoc : public CMOXClientDoc {
public:
    CMOXComms* Comms() override { return nullptr; }
};

}  // namespace

// Qt Test runs the private slots as tests, with initTestCase before the others; if it fails, the
// others are not run. As the class has Q_OBJECT inside a .cpp file, its .moc output must be
// included after the class.
class CMOXActionEnableVariablesTest : public QObject {
    Q_OBJECT

private:
    // One server is shared by all tests of the class, while each test that needs a login performs
    // it on its own document.
    tmoxtest::DevServer m_server;

private slots:
    void initTestCase() {
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--user", "Carl:pw", "--line", "mainline Main"}),
                 m_server.error().c_str());
    }

    // Facts of selections for the administrator (every right), check-in
    // without check-out not allowed. Columns: several files, several
    // repositories, check out, check in, some checked out, undo check-out,
    // break share, get, edit, all modified, single file kept.
    void selectionsWithEveryRight() {
        struct Row {
            const char* name;
            // Order counts. A folder without a working directory at the front turns check-in off:
            // {kFolder, kMine} has 0 as its fourth digit. Putting kMine first, or adding
            // kMappedFolder, makes it 1 again.
            std::vector<Item> items;
            // Handed to SetSelectedFileList as it stands and expected back as the tenth digit,
            // even when the list is empty.
            bool allModified;
            const char* facts;
        };
        // Files add to the facts, so one suitable file is enough: {kMine, kFree} allows check-in
        // and undo through the first file and check-out through the second. Edit and the kept copy
        // need a single file and fall back to 0. In the last row two files already set every fact
        // that files can add, yet both folders behind them must still be counted for the second
        // digit.
        const Row rows[] = {
            {"empty list keeps all-modified", {}, true, "00000000010"},
            {"free file", {kFree}, false, "00100001101"},
            {"mine, not exclusive", {kMine}, true, "00011101111"},
            {"another's, exclusive", {kDanasExclusive}, false, "00001001001"},
            {"another's, not exclusive", {kDanas}, false, "00101001101"},
            {"shared, free", {kSharedFree}, false, "00100011101"},
            {"second file drops the single copy", {kMine, kFree}, false, "10111101000"},
            {"only repositories", {kFolder, kFolder}, false, "01000000000"},
            {"one repository", {kFolder}, false, "00000000000"},
            {"first a folder without working directory", {kFolder, kMine}, false, "00001101101"},
            {"another folder has one", {kFolder, kMappedFolder, kMine}, false, "01011101101"},
            {"first a file", {kMine, kFolder}, false, "00011101101"},
            {"repositories after a saturated walk",
             {kMineShared, kFree, kFolder, kFolder},
             false,
             "11111111000"},
        };
        CMOXClientDoc doc;
        QVERIFY(LogInAs(doc, m_server, "ann"));
        // With the option off, the check-in digit comes from the user's own check-outs alone. With
        // it on, a free file would set the digit too, as checkInWithoutCheckOut shows.
        CacheMainOptions(doc, false);
        // All rows share this object, so each also shows that a new selection replaces the earlier
        // facts: "only repositories" sets the second digit and "one repository" right after it
        // expects 0.
        Facts facts(&doc);
        SelectMainSrc(facts);
        for (const Row& row : rows) {
            const std::unique_ptr<CMOXFileList> list = Selection(row.items);
            facts.SetSelectedFileList(list.get(), row.allModified);
            QVERIFY2(Text(facts) == row.facts, qPrintable(QString(row.name) + ": " + Text(facts)));
        }
        // The kept copy is the selected file, not the list's item.
        const std::unique_ptr<CMOXFileList> list = Selection({kFolder, kMine});
        facts.SetSelectedFileList(list.get(), false);
        QVERIFY(facts.GetSingleSelectedFile() != list->FetchMOXFileListObjAt(2));
        QCOMPARE(QString(facts.GetSingleSelectedFile()->m_name.GetSafeStringPtr()), QString("item2"));
    }

    // The rights combined into the facts, after the devserver's logon gave
    // every right: a security granting Get and Check In/Out on Main but not
    // Break Shares, one granting nothing, none at all (not logged in).
    void rightsLimitTheFacts() {
        struct Row {
            const char* name;
            bool loggedIn;
            std::vector<uint32_t> granted;  // empty: the logon's security
            Item item;
            const char* facts;
        };
        const std::vector<uint32_t> noBreakShares = {kVisible, Facts::kGetFileCommand,
                                                     Facts::kCheckInOutFileCommand};
        // A row cannot ask for "nothing granted" with an empty vector, since that keeps the
        // logon's security. Visibility alone takes its place, and only the kept single file, which
        // needs no right, remains in the facts.
        const std::vector<uint32_t> onlyVisible = {kVisible};
        const Row rows[] = {
            {"every right", true, {}, kSharedFree, "00100011101"},
            {"no Break Shares", true, noBreakShares, kSharedFree, "00100001101"},
            {"nothing granted", true, onlyVisible, kSharedFree, "00000000001"},
            {"no security object", false, {}, kSharedFree, "00000000001"},
        };
        for (const Row& row : rows) {
            // A fresh document for each row keeps a security cached by one row from reaching the
            // next, which matters most for the last row, where none may exist.
            CMOXClientDoc doc;
            if (row.loggedIn) QVERIFY2(LogInAs(doc, m_server, "ann"), row.name);
            if (!row.granted.empty())
                doc.ClientCache()->SetSecurityCache(SecurityOnMain(row.granted), tmoxqtest::CacheStamp(3));
            CacheMainOptions(doc, false);
            Facts facts(&doc);
            SelectMainSrc(facts);
            const std::unique_ptr<CMOXFileList> list = Selection({row.item});
            facts.SetSelectedFileList(list.get(), false);
            QVERIFY2(Text(facts) == row.facts, qPrintable(QString(row.name) + ": " + Text(facts)));
        }
    }

    // Check-in without check-out: the mainline's option, right 28, and a
    // mainline without options.
    void checkInWithoutCheckOut() {
        struct Row {
            const char* name;
            bool allow;
            bool emptySecurity;
            const char* repository;
            Item item;
            bool mayCheckIn;
        };
        // With the option and the right present, even a file that Dana holds exclusively may be
        // checked in, so the check-out state does not matter on this path. Taking away either the
        // option or the right is enough to refuse.
        const Row rows[] = {
            {"allowed, with the right", true, false, "Main/src", kFree, true},
            {"allowed, without the right", true, true, "Main/src", kFree, false},
            {"not allowed", false, false, "Main/src", kFree, false},
            {"another's check-out, allowed", true, false, "Main/src", kDanasExclusive, true},
            {"mainline without options", true, false, "Other/src", kFree, false},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            QVERIFY(LogInAs(doc, m_server, "ann"));
            if (row.emptySecurity)
                doc.ClientCache()->SetSecurityCache(SecurityOnMain({kVisible}), tmoxqtest::CacheStamp(3));
            CacheMainOptions(doc, row.allow);
            Facts facts(&doc);
            SelectMainSrc(facts);
            const std::unique_ptr<CMOXFileList> list = Selection({row.item});
            // The option is looked up through the file's own repository path: with Other/src the
            // answer turns to false although Main/src stays the selected repository and Main's
            // options are cached.
            list->FetchMOXFileListObjAt(1)->m_repositoryPath = CZQString(row.repository);
            facts.SetSelectedFileList(list.get(), false);
            QVERIFY2(facts.GetMayCheckIn() == row.mayCheckIn, row.name);
            std::unique_ptr<CMOXFileListObj> item(MakeItem(row.item, 1));
            item->m_repositoryPath = CZQString(row.repository);
            // Here the caller supplies the right, while SetSelectedFileList above finds it from
            // the cached security. Both routes must give the same answer for the row.
            QVERIFY2(facts.AllowCheckInForFile(item.get(), !row.emptySecurity) == row.mayCheckIn, row.name);
        }
    }

    // The per-file rules on their own, null included.
    void perFileRules() {
        struct Row {
            const char* name;
            Item item;
            bool edit, checkOut, undo, breakShare;
        };
        // Another user's check-out blocks editing and a further check-out only when it is
        // exclusive. The user's own check-out, exclusive or not, keeps edit and allows undo but no
        // second check-out.
        const Row rows[] = {
            {"free", kFree, true, true, false, false},
            {"mine", kMine, true, false, true, false},
            {"mine, exclusive", {false, kExclusive, "ann", ""}, true, false, true, false},
            {"another's", kDanas, true, true, false, false},
            {"another's, exclusive", kDanasExclusive, false, false, false, false},
            {"shared", kSharedFree, true, true, false, true},
        };
        CMOXClientDoc doc;
        QVERIFY(LogInAs(doc, m_server, "ann"));
        // No selection is made: the rules get just the item, and the document tells them who is
        // logged in.
        Facts facts(&doc);
        for (const Row& row : rows) {
            std::unique_ptr<CMOXFileListObj> item(MakeItem(row.item, 1));
            QVERIFY2(facts.AllowEditForFile(item.get()) == row.edit, row.name);
            QVERIFY2(facts.AllowCheckOutForFile(item.get()) == row.checkOut, row.name);
            QVERIFY2(facts.AllowUndoCheckOutForFile(item.get()) == row.undo, row.name);
            QVERIFY2(facts.AllowBreakShareForFile(item.get()) == row.breakShare, row.name);
            QVERIFY2(facts.AllowMergeForFile(item.get()), row.name);
        }
        QVERIFY(!facts.AllowMergeForFile(nullptr));
        QVERIFY(!facts.AllowCheckInForFile(nullptr, true));
        QVERIFY(!facts.AllowUndoCheckOutForFile(nullptr));
        QVERIFY(!facts.AllowBreakShareForFile(nullptr));
    }

    void repositoryWorkflow() {
        CMOXClientDoc doc;
        auto* workflows = new CMOXWorkflowList();
        auto* workflow = new CMOXWorkflow();
        workflow->SetDBRecordID(5);
        workflows->AddWorkflow(workflow);
        // The lists are put straight into the cache, so this test needs no login. Workflow 5 is
        // the only one known.
        doc.ClientCache()->SetWorkflowAndStateListsCache(new CMOXStateList(), workflows,
                                                         tmoxqtest::CacheStamp(4));
        struct Row {
            const char* name;
            bool repository;
            uint32_t workflowId;
            bool valid;
        };
        const Row rows[] = {
            {"no repository", false, 5, false},
            {"no workflow", true, 0, false},
            {"known workflow", true, 5, true},
            {"unknown workflow", true, 6, false},
        };
        Facts facts(&doc);
        for (const Row& row : rows) {
            CMOXFileListObj* repository = nullptr;
            if (row.repository) {
                repository = MakeItem(kFolder, 1);
                // The workflow id of a repository is read from m_stateID. An id of 0 means none, 5
                // is found in the cached list and 6 is not, so only 5 is valid.
                repository->m_stateID = row.workflowId;
            }
            facts.SetSelectedRepo(repository);
            QVERIFY2(facts.RepoHasValidWorkflow() == row.valid, row.name);
        }
        Facts noDocument(nullptr);
        noDocument.SetSelectedRepo(MakeItem(kFolder, 1));
        QVERIFY(!noDocument.RepoHasValidWorkflow());
    }

    // A new branch clears the repository and the facts, a new repository the
    // facts; Reset empties everything.
    void selectionChangesClearTheFacts() {
        CMOXClientDoc doc;
        QVERIFY(LogInAs(doc, m_server, "ann"));
        CacheMainOptions(doc, false);
        Facts facts(&doc);
        const std::unique_ptr<CMOXFileList> list = Selection({kMine});
        auto* branch = new CMOXBranch();
        branch->SetDBRecordID(0);
        facts.SetSelectedBranch(branch);
        facts.SetSelectedRepo(MakeItem(kFolder, 1));
        facts.SetSelectedFileList(list.get(), true);
        QCOMPARE(Text(facts), QString("00011101111"));
        facts.SetSelectedRepo(MakeItem(kFolder, 2));
        QCOMPARE(Text(facts), kNothing);
        QVERIFY(facts.GetSelectedBranch() == branch);
        // The facts are filled again first; they were already empty after the repository change,
        // so without this the check after the branch change would prove nothing.
        facts.SetSelectedFileList(list.get(), true);
        facts.SetSelectedBranch(nullptr);
        QCOMPARE(Text(facts), kNothing);
        QVERIFY(!facts.GetSelectedRepo());
        auto* next = new CMOXBranch();
        next->SetDBRecordID(0);
        facts.SetSelectedBranch(next);
        facts.SetSelectedRepo(MakeItem(kFolder, 3));
        facts.SetSelectedFileList(list.get(), true);
        facts.Reset();
        QCOMPARE(Text(facts), kNothing);
        QVERIFY(!facts.GetSelectedBranch() && !facts.GetSelectedRepo());
    }

    // Without a document or its communications object a selection changes
    // nothing.
    void noDocumentChangesNothing() {
        const std::unique_ptr<CMOXFileList> list = Selection({kFree});
        Facts noDocument(nullptr);
        // The flag passed is true, yet the tenth digit must stay 0. This differs from an empty
        // list with a working document, where the flag is kept: without a document the call has to
        // return before it stores anything.
        noDocument.SetSelectedFileList(list.get(), true);
        QCOMPARE(Text(noDocument), kNothing);
        NoCommsDoc doc;
        Facts noComms(&doc);
        noComms.SetSelectedFileList(list.get(), true);
        QCOMPARE(Text(noComms), kNothing);
        noComms.SetSelectedFileList(nullptr, true);
        QCOMPARE(Text(noComms), kNothing);
    }
};

TMOX_QTEST_CLASS(CMOXActionEnableVariablesTest)
#include "CMOXActionEnableVariables_test.moc"
