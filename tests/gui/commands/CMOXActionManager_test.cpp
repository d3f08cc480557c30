// The main window's action manager: registrations, what a focus or
// selection report of a source view enables (branch, repository and file
// rules against the selection facts and the rights), the rights-only
// commands for the login, focus losses to popups and modal dialogs, and the
// shared models losing the server. A small fixture view reports selections
// the way the source view window does.
#include "gui/commands/CMOXActionManager.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// ---- the commands the rules set, by name ----

struct Named {
    // The type of the member pointer picks the constructor, so exactly one of plain and dual is
    // set and the other stays null. Menu relies on this to tell the two kinds apart.
    Named(const char* name, QAction* CMOXActions::*plain) : name(name), plain(plain) {}
    Named(const char* name, CMOXAction* CMOXActions::*dual) : name(name), dual(dual) {}
    const char* name;
    QAction* CMOXActions::*plain = nullptr;
    CMOXAction* CMOXActions::*dual = nullptr;

    // The member pointer is resolved against the window passed in, which lets the tables below be
    // built once and used for every window. A dual command is represented by its menu action.
    QAction* Menu(const CMOXActions& a) const {
        if (plain) return a.*plain;
        return a.*dual ? (a.*dual)->m_pMenuAction : nullptr;
    }
};

// CMD(CheckIn) pairs the text CheckIn with the member actionCheckIn, so the expected texts can
// leave out the action prefix.
#define CMD(n) Named(#n, &CMOXActions::action##n)

// The order of each table is part of the tests: Enabled returns names in table order and the
// result is compared as a list, so expected names must follow the same order. Moving an entry
// means moving its name in the expected texts as well.
const std::vector<Named> kBranchSet = {
    CMD(PromoteBranch), CMD(RebaseBranch), CMD(RemoveBranch), CMD(RenameBranch), CMD(RenameMainline),
    CMD(RollbackPromote), CMD(RollbackRebase), CMD(UpgradeBranch), CMD(ConvertMainline),
    CMD(ResolveCustomFieldsWorkflow), CMD(UpgradeLegacyLabels), CMD(BranchProperties), CMD(BranchDiff),
    CMD(Changelists), CMD(ManageLabels), CMD(FreezeBranch), CMD(BranchAttribFrozen), CMD(BranchAttribActive),
    CMD(BranchAttribCOD), CMD(BranchAttribHidden), CMD(BranchIndexOff), CMD(BranchIndexOn), CMD(RemoveBaseRepo),
    CMD(VoidCheckOut), CMD(DuplicateChanges), CMD(GraphicalBranchTree)};

const std::vector<Named> kRepositorySet = {
    CMD(CheckIn), CMD(CheckOut), CMD(CreateShare), CMD(BreakShare), CMD(BulkFieldChange), CMD(ChangeState),
    CMD(CreateRepo), CMD(RemoveRepo), CMD(MoveRepo), CMD(RenameRepo), CMD(PushToRepository), CMD(SetWorkingDir),
    CMD(RepoOpenWorkingDir), CMD(Get), CMD(UndoCheckOut), CMD(AddToLabel), CMD(ShelveFile), CMD(AddToCodeReview),
    CMD(History), CMD(Differences), CMD(WorkingDirDifferences), CMD(PromoteFile), CMD(RebaseFile),
    CMD(Properties), CMD(Cloak), CMD(AddBookmark), CMD(QuickReportAuditLog), CMD(QuickReportCodeReviewCoverage),
    CMD(QuickReportHistory), CMD(QuickReportList), CMD(QuickReportTrend), CMD(QuickReportWorkflowProgress),
    CMD(AddFile), CMD(CreateBranch), CMD(Reports), CMD(TrackChanges), CMD(DoAdvancedFilter)};

// Get, CheckIn, Properties and others also stand in the repository table. The tests for either
// table set the matching pane focus first, since the same command can be enabled by different
// rules.
const std::vector<Named> kFileSet = {
    CMD(Get), CMD(CheckIn), CMD(CheckOut), CMD(CreateShare), CMD(BreakShare), CMD(UndoCheckOut), CMD(AddToLabel),
    CMD(ShelveFile), CMD(AddToCodeReview), CMD(ViewFile), CMD(EditFile), CMD(OpenLocalFile), CMD(History),
    CMD(GraphicalHistory), CMD(Differences), CMD(Merge), CMD(Annotate), CMD(ReviewFile),
    CMD(ViewCodeReviewsForFile), CMD(ViewUnaddressedComments), CMD(BulkFieldChange), CMD(ChangeState),
    CMD(AttachToDefect), CMD(Properties), CMD(RenameFile), CMD(RemoveFile), CMD(MoveFile), CMD(PromoteFile),
    CMD(RebaseFile), CMD(SelectAll), CMD(SelectNone), CMD(AddBookmark), CMD(FileOpenWorkingDir)};

const std::vector<Named> kSecuritySet = {
    CMD(Disconnect), CMD(ManageBookmarks), CMD(ViewSourceTree), CMD(ViewExistingSourceTree), CMD(Users),
    CMD(SecurityGroups), CMD(ViewShelves), CMD(ViewCodeReviews), CMD(AnalyzeRisk), CMD(ExportRepoToMainline),
    CMD(ChangePassword), CMD(MyEmailNotif), CMD(Filters), CMD(LockDatabase), CMD(ShadowFolders), CMD(Triggers),
    CMD(CreateBaseRepo), CMD(AddExistingBaseRepo), CMD(DestroyMainline), CMD(EditCustomFields), CMD(Workflow),
    CMD(ViewServerLog), CMD(MailQueue), CMD(ServerOptions), CMD(ProxyMaintenance), CMD(RDBMSMaintenance),
    CMD(ZQUserSettings), CMD(ZQDBSettings), CMD(ExternalIssueUserSettings), CMD(UserOptions),
    CMD(DefaultUserOptions), CMD(EditWorkingDirectories), CMD(CloakedRepositories), CMD(BranchMaintenance),
    CMD(ViewPendingChangelists), CMD(GenerateSupportFile)};

// What the rules gave the command; a command is shown enabled exactly when
// they enabled it and its handler is built (a failure names the command).
// Every test ends with none recorded (cleanup()).
QStringList g_shownAgainstRules;

// Takes a plain action or a dual command; for the latter the menu action stands in. The return
// value is what the rules decided, not what the user sees: a granted command whose handler is not
// built returns true but must be shown disabled. A mismatch is collected, not checked on the spot,
// because QVERIFY cannot be used in a function that returns a value.
bool Granted(const CMOXActions& actions, const QObject* command) {
    const QAction* menu = qobject_cast<const QAction*>(command);
    if (auto* dual = qobject_cast<const CMOXAction*>(command)) menu = dual->m_pMenuAction;
    const bool granted = actions.IsGranted(command);
    if (menu->isEnabled() != (granted && actions.IsBuilt(command))) g_shownAgainstRules << menu->text();
    return granted;
}

// The names of the set's commands the rules enabled, in the set's order.
QStringList Enabled(const CMOXActions& actions, const std::vector<Named>& set) {
    QStringList names;
    // Each call also runs the shown-against-granted check on the whole table, including the
    // commands that end up absent from the result.
    for (const Named& command : set)
        if (Granted(actions, command.Menu(actions))) names << command.name;
    return names;
}

// Empty parts are skipped, so an empty expected text gives an empty list and stands for "no
// command enabled".
QStringList Words(const char* text) { return QString(text).split(' ', Qt::SkipEmptyParts); }

// The set's enabled commands are exactly the named ones (in the set's order).
#define VERIFY_ENABLED(actions, set, enabled, name)                 \
    QVERIFY2(Enabled(actions, set) == Words(enabled),               \
             qPrintable(QString(name) + ": " + Enabled(actions, set).join(' ')))

// ---- rights ----

// Repository list visible.
constexpr uint32_t kVisible = 43;

// A plain run of ids from 1 to 100, used by the tests as full rights.
std::vector<uint32_t> Every() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= 100; ++id) ids.push_back(id);
    return ids;
}

// A security granting the ids (also on every repository of Main, which has
// no entries of its own).
CMOXNewSecurity* Granting(std::vector<uint32_t> ids) {
    auto* security = new CMOXNewSecurity();
    ids.push_back(kVisible);
    CAdvDynamicArray granted(4);
    // The unique add keeps an id from being stored twice: Every() already contains kVisible, which
    // the line above appends once more.
    for (uint32_t id : ids) granted.AddItemIfUnique(&id);
    security->MergeEnabledCmdsWithOR(granted);
    security->GetGroupSecurityList().Add(new CGroupSecurity(CZQString("Main")));
    return security;
}

void Grant(CMOXDocWindow& window, const std::vector<uint32_t>& ids) {
    // The stamp is static and grows with each call, so a later Grant does not reuse an earlier
    // stamp, whether in the same test or the next. sourceViewGainsAndLosesFocus depends on this
    // when it replaces full rights by a single one.
    static double stamp = 100;
    window.ClientCache()->SetSecurityCache(Granting(ids), tmoxqtest::CacheStamp(++stamp));
}

// ---- selections ----

constexpr uint32_t kBaseline = 1;
constexpr uint32_t kWorkspace = 0;
constexpr uint32_t kSnapshot = 2;

// The name is dev whatever the type, and that is the dev in the expected address texts. The caller
// owns the result.
CMOXBranch* MakeBranch(int16_t type, uint32_t flags) {
    auto* branch = new CMOXBranch();
    branch->m_name = CZQString("dev");
    branch->m_type = type;
    branch->m_flags = flags;
    branch->SetDBRecordID(7);
    return branch;
}

CMOXFileListObj* MakeRepo(const char* path, uint32_t flags = 0, const char* folder = "") {
    auto* repo = new CMOXFileListObj();
    repo->m_flags = CMOXFileListObj::kFlagRepository | flags;
    repo->m_repositoryPath = CZQString(path);
    repo->m_checkoutLocation = CZQString(folder);
    return repo;
}

struct File {
    uint32_t flags;
    int16_t type;
    const char* version;
};

// kText2 and kText1 differ only in the version, which decides Annotate on a baseline branch:
// offered for version 2, not for version 1. kBinary has a higher version and still gets no
// Annotate, so the file type counts too.
const File kText2{0, kMOXFileTypeText, "2"};
const File kText1{0, kMOXFileTypeText, "1"};
const File kBinary{0, kMOXFileTypeBinary, "4"};
const File kOut{CMOXFileListObj::kFlagCheckedOut, kMOXFileTypeText, "3"};
const File kFolder{CMOXFileListObj::kFlagRepository, 0, ""};

// A source view holding what the test selects; it reports focus and
// selection through the window's signals.
class FixtureView : public CMOXSourceView {
public:
    enum Pane { kNone, kBranches, kRepositories, kFiles };

    explicit FixtureView(CMOXClientDoc* doc) : CMOXSourceView(nullptr, doc) {}

    // The view owns what it reports as selected. A null pointer means nothing is selected, and
    // tests swap these objects between signals to play a change of selection.
    std::unique_ptr<CMOXBranch> branch;
    std::unique_ptr<CMOXFileListObj> repository;
    std::unique_ptr<CMOXFileListObj> parentRepository;
    std::unique_ptr<CMOXRepoTreeModelItem> parentItem;
    // Points into the tree held by parentItem, or is null; it owns nothing. The cloak test moves
    // it between the root and its child.
    CMOXRepoTreeModelItem* item = nullptr;
    std::vector<File> files;
    bool allModified = false;
    bool mainline = false;
    bool onlyVisible = false;
    int children = 1;
    Pane focus = kNone;
    // Lets a test take the keyboard focus off the file list while the list remains its window's
    // focus widget, the state a list is in behind a dialog.
    bool keepsWindowFocus = false;
    // Counts how often the manager fetched the file selection, which reveals whether a signal is
    // connected once, twice or not at all. It is mutable because the overridden getter is const.
    mutable int selectionsTaken = 0;

    // Hands out a copy, so the receiver may keep or delete it without touching the view's own
    // branch; with no branch the result is null. The parent repository below, by contrast, is lent
    // as a plain pointer and stays with the view.
    CMOXBranch* GetSelectedBranch() const override { return branch ? branch->Clone() : nullptr; }
    CMOXFileListObj* GetSelectedRepo() const override { return repository ? repository->Clone() : nullptr; }
    const CMOXFileListObj* GetCachedSelectedRepo() const override { return nullptr; }
    const CMOXFileListObj* GetParentOfCurrentRepository() const override { return parentRepository.get(); }
    int GetTopmostRepositoryChildCount() const override { return children; }
    CMOXRepoTreeModelItem* GetSelectedRepoModelItem() const override { return item; }
    CZQString GetCurrentBranchName() const override { return branch ? branch->m_name : CZQString(); }
    CZQString GetMainlineBranchName() const override { return CZQString("Main"); }
    bool IsMainlineBranchSelected() const override { return mainline; }
    bool IsCurrentBranchTheOnlyVisibleBranchForTheMainline() const override { return onlyVisible; }
    bool BranchPaneHasFocus() const override { return focus == kBranches; }
    bool RepoTreeHasFocus() const override { return focus == kRepositories; }
    bool FileContainerHasFocus() const override { return focus == kFiles; }
    // True with the keyboard focus on the files, and also without it when a test sets
    // keepsWindowFocus. FileContainerHasFocus answers only the first case, which is how the two
    // can differ.
    bool FileContainerKeepsWindowFocus() const override { return focus == kFiles || keepsWindowFocus; }

    bool GetActiveFileSelections(CMOXFileList& list, bool, bool*, bool, bool* modified) const override {
        ++selectionsTaken;
        // The caller may pass a list that still holds an earlier selection, so it is emptied
        // before the files are added.
        list.EmptyListAndDeleteContents();
        int index = 0;
        for (const File& file : files) {
            auto* obj = new CMOXFileListObj();
            obj->m_flags = file.flags;
            obj->m_fileType = file.type;
            obj->m_version = CZQString(file.version);
            // Dana is entered on every file, checked out or not. These tests use no login or the
            // name ann, so a checked-out file counts as somebody else's and Undo Check Out is not
            // expected in the file rows.
            obj->m_checkedOutBy = CZQString("Dana");
            obj->m_repositoryPath = CZQString("Main/src");
            // Files are named by position, starting at 1. The trailing 1 in the expected address
            // texts is this name.
            obj->m_name = CZQString(QByteArray::number(++index).constData());
            list.AddMOXFileListObjToList(obj, false, false);
        }
        // The flag is only ever cleared here. When allModified is true the caller's own starting
        // value stands, so the caller has to begin with true.
        if (modified && !allModified) *modified = false;
        return !files.empty();
    }

    void Show(int16_t type, uint32_t flags) { branch.reset(MakeBranch(type, flags)); }
    // The pane takes the focus and says so; then its selection changes.
    void Focus(Pane pane) {
        // The focus is recorded before the signal goes out, because the handlers ask the view
        // which pane has it while the signal is being delivered. The selection is not reported by
        // this call.
        focus = pane;
        if (pane == kBranches) emit signalBranchViewGainedFocus();
        if (pane == kRepositories) emit signalRepoViewGainedFocus();
        if (pane == kFiles) emit signalFileViewGainedFocus();
    }
    // The view reports each selection in turn, as when it is first shown.
    void ReportAll() {
        emit signalBranchSelectionChanged();
        emit signalRepoSelectionChanged();
        emit signalFileSelectionChanged();
    }
};

// A main window (its own document) without a login, and one registered view.
struct Setup {
    // The order of the members matters: the view is built on the window and the references point
    // into it. Destruction runs the other way, so the view is unregistered in the destructor body,
    // then destroyed, and the window goes last.
    CMOXDocWindow window;
    FixtureView view{&window};
    CMOXActionManager& manager = window.GetActionManager();
    CMOXActions& actions = window.GetActions();

    Setup() {
        manager.RegisterSourceView(&view);
        // Main/src is the selected repository by default; tests that need another one, or none,
        // replace it before they send a signal.
        view.repository.reset(MakeRepo("Main/src"));
    }
    ~Setup() { manager.UnregisterSourceView(&view); }
};

}  // namespace

class CMOXActionManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function, so mismatches noted by Granted fail the test
    // that caused them.
    void cleanup() {
        const QStringList wrong = g_shownAgainstRules;
        // The list is cleared before the check because QVERIFY returns on failure; otherwise the
        // same entries would be held against each following test.
        g_shownAgainstRules.clear();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }

    // Registering twice connects once; an unregistered view reports to
    // nobody; unregistering an unknown view changes nothing.
    void registrationConnectsOnce() {
        Setup s;
        s.manager.RegisterSourceView(&s.view);
        s.manager.RegisterSourceView(nullptr);
        QCOMPARE(s.manager.GetSourceViews().size(), 1);
        emit s.view.signalFileSelectionChanged();
        // One signal must lead to exactly one fetch. Had the second registration connected again,
        // the count would be 2.
        QCOMPARE(s.view.selectionsTaken, 1);
        FixtureView stranger(&s.window);
        s.manager.UnregisterSourceView(&stranger);
        QCOMPARE(s.manager.GetSourceViews().size(), 1);
        s.manager.UnregisterSourceView(&s.view);
        emit s.view.signalFileSelectionChanged();
        // The count stays at 1 although the signal was sent again, so the connection went away
        // together with the registration.
        QCOMPARE(s.view.selectionsTaken, 1);
        QVERIFY(s.manager.GetSourceViews().isEmpty());
        // Puts back the state Setup's constructor left, since its destructor unregisters this
        // view.
        s.manager.RegisterSourceView(&s.view);
    }

    // The branch commands after a branch selection, by branch and rights.
    void branchCommands() {
        struct Row {
            const char* name;
            // With false the view reports a null branch, and the type and flags of the row are not
            // used.
            bool held;
            int16_t type;
            uint32_t flags;
            bool mainline;
            bool onlyVisible;
            // An empty vector still grants visibility, which Granting adds on its own, so these
            // rows show what a user who merely sees the branch is offered.
            std::vector<uint32_t> rights;
            const char* enabled;
        };
        const std::vector<uint32_t> every = Every();
        // The rows are best read against "baseline". A frozen branch loses rebase, remove and both
        // rollbacks but keeps FreezeBranch, which then serves to unfreeze it. A mainline gets
        // RenameMainline in place of RenameBranch and has no promote, rebase or remove. While a
        // branch is still loading, only promote, rebase, remove and rename are left.
        const Row rows[] = {
            {"mainline", true, kBaseline, 0, true, false, every,
             "RenameMainline RollbackPromote ConvertMainline BranchProperties BranchDiff Changelists ManageLabels "
             "FreezeBranch BranchAttribFrozen BranchAttribActive BranchAttribHidden BranchIndexOff BranchIndexOn "
             "RemoveBaseRepo VoidCheckOut DuplicateChanges GraphicalBranchTree"},
            {"baseline", true, kBaseline, 0, false, false, every,
             "PromoteBranch RebaseBranch RemoveBranch RenameBranch RollbackPromote RollbackRebase BranchProperties "
             "BranchDiff Changelists ManageLabels FreezeBranch BranchAttribFrozen BranchAttribActive "
             "BranchAttribCOD BranchAttribHidden BranchIndexOff BranchIndexOn VoidCheckOut DuplicateChanges "
             "GraphicalBranchTree"},
            {"frozen", true, kBaseline, CMOXBranch::kFlagFrozen, false, false, every,
             "PromoteBranch RenameBranch BranchProperties BranchDiff Changelists ManageLabels FreezeBranch "
             "BranchAttribFrozen BranchAttribActive BranchAttribCOD BranchAttribHidden BranchIndexOff BranchIndexOn "
             "VoidCheckOut DuplicateChanges GraphicalBranchTree"},
            {"inactive", true, kBaseline, CMOXBranch::kFlagInactive, false, false, every,
             "RemoveBranch BranchAttribActive BranchAttribHidden"},
            {"restricted, old database", true, kBaseline, CMOXBranch::kFlagRestricted | CMOXBranch::kFlagOldDatabaseFormat,
             false, false, every, "UpgradeBranch"},
            {"workflow conflicts", true, kBaseline, CMOXBranch::kFlagWorkflowConflicts, false, false, every,
             "ResolveCustomFieldsWorkflow"},
            {"snapshot", true, kSnapshot, 0, false, false, every,
             "PromoteBranch RemoveBranch RenameBranch BranchProperties BranchDiff Changelists ManageLabels "
             "BranchAttribActive BranchAttribCOD BranchAttribHidden VoidCheckOut DuplicateChanges "
             "GraphicalBranchTree"},
            {"workspace with only Create Workspace", true, kWorkspace, 0, false, false, {35},
             "RemoveBranch RenameBranch BranchProperties BranchDiff Changelists ManageLabels GraphicalBranchTree"},
            {"only visible branch of its mainline", true, kBaseline, 0, false, true, {},
             "BranchProperties Changelists ManageLabels GraphicalBranchTree"},
            {"loading", true, kBaseline, CMOXBranch::kFlagCacheLoadPending, false, false, every,
             "PromoteBranch RebaseBranch RemoveBranch RenameBranch"},
            {"no branch, Delete Branch", false, kBaseline, 0, false, false, {37}, "RemoveBranch"},
            {"no branch, no rights", false, kBaseline, 0, false, false, {}, ""},
        };
        for (const Row& row : rows) {
            Setup s;
            // The rights must be in the cache before the signal, because the rules read them while
            // it is being handled.
            Grant(s.window, row.rights);
            if (row.held) s.view.Show(row.type, row.flags);
            s.view.mainline = row.mainline;
            s.view.onlyVisible = row.onlyVisible;
            emit s.view.signalBranchSelectionChanged();
            VERIFY_ENABLED(s.actions, kBranchSet, row.enabled, row.name);
        }
    }
    // The branch command's marks and texts follow the branch; a restricted
    // branch keeps the earlier ones; a mainline shows Rename Mainline.
    void branchMarksAndTexts() {
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, CMOXBranch::kFlagFrozen | CMOXBranch::kFlagHidden);
        emit s.view.signalBranchSelectionChanged();
        CMOXAction* freeze = s.actions.actionFreezeBranch;
        QCOMPARE(freeze->text(), QStringLiteral("&Unfreeze Branch"));
        // The command exists as a toolbar action and a menu action, and both have to change their
        // text together.
        QCOMPARE(freeze->m_pToolbarAction->text(), QStringLiteral("&Unfreeze Branch"));
        QCOMPARE(freeze->m_pMenuAction->toolTip(), QStringLiteral("Unfreeze branch"));
        QVERIFY(freeze->m_pMenuAction->shortcut().isEmpty());
        QVERIFY(s.actions.actionBranchAttribFrozen->isChecked());
        QVERIFY(s.actions.actionBranchAttribHidden->isChecked());
        // Neither this branch nor its flags say that indexing is on, and that absence is what
        // marks Index Off; the branch with kFlagIndexingOn below reverses the two marks.
        QVERIFY(s.actions.actionBranchIndexOff->isChecked());
        // These flags have no frozen bit, so "Unfreeze" and the frozen mark can only be left over
        // from the previous branch. This shows that a restricted branch updates neither.
        s.view.Show(kBaseline, CMOXBranch::kFlagRestricted);
        emit s.view.signalBranchSelectionChanged();
        QCOMPARE(freeze->text(), QStringLiteral("&Unfreeze Branch"));
        QVERIFY(s.actions.actionBranchAttribFrozen->isChecked());
        s.view.Show(kBaseline, CMOXBranch::kFlagIndexingOn);
        emit s.view.signalBranchSelectionChanged();
        QCOMPARE(freeze->text(), QStringLiteral("Free&ze Branch"));
        QCOMPARE(freeze->m_pMenuAction->toolTip(), QStringLiteral("Freeze Branch"));
        QVERIFY(!s.actions.actionBranchAttribFrozen->isChecked());
        QVERIFY(s.actions.actionBranchIndexOn->isChecked());
        QVERIFY(!s.actions.actionBranchIndexOff->isChecked());
        QVERIFY(s.actions.actionBranchAttribActive->isChecked());
        QVERIFY(s.actions.actionRenameBranch->isVisible());
        QVERIFY(!s.actions.actionRenameMainline->isVisible());
        // Only the mainline answer changes while the branch object stays the same, so the swap of
        // the two rename commands depends on that answer and not on the branch's flags.
        s.view.mainline = true;
        emit s.view.signalBranchSelectionChanged();
        QVERIFY(!s.actions.actionRenameBranch->isVisible());
        QVERIFY(s.actions.actionRenameMainline->isVisible());
        s.view.Show(kBaseline, CMOXBranch::kFlagInactive);
        emit s.view.signalBranchSelectionChanged();
        QVERIFY(!s.actions.actionBranchAttribActive->isChecked());
    }

    // A branch reported with no repository selected holds the root
    // repository the shared models have for it (a branch's root path, a
    // mainline's name); the address field then names that repository. The
    // view's own selection wins; a branch the models do not know, or no
    // branch, holds none.
    void aBranchWithoutARepositoryHoldsItsRoot() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "branch dev Main", "--line", "listbranch dev"}),
                 server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(tmoxqtest::LogInToDevServer(window, server));
        CMOXBranchRepoFileModelManager& models = window.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        // Makes the models fetch during the call. The lookups below use their results at once and
        // do not wait for a later delivery.
        models.SetForceSynchronousFetch(true);
        FixtureView view(&window);
        CMOXActionManager& manager = window.GetActionManager();
        manager.RegisterSourceView(&view);
        const QList<MOXQMacAddressLineEdit*> fields = window.findChildren<MOXQMacAddressLineEdit*>();
        QVERIFY(!fields.isEmpty());
        // The server picks its port at run time, so the start of the expected address is put
        // together here. For the first row the rest is dev//Main/, the branch followed by the held
        // repository.
        const QString at = QStringLiteral("tmox://127.0.0.1:%1//").arg(server.port());
        const struct {
            const char* name;
            const char* branch;  // "" none; "ghost" a branch the models do not know
            const char* selected;
            // Null means that no repository may be held, and the address field must then be empty.
            const char* held;
        } rows[] = {
            {"branch, no repository", "dev", nullptr, "Main"},
            {"mainline, no repository", "Main", nullptr, "Main"},
            {"branch, repository selected", "dev", "Main/src", "Main/src"},
            {"unknown branch", "ghost", nullptr, nullptr},
            {"no branch", "", nullptr, nullptr},
        };
        for (const auto& row : rows) {
            std::unique_ptr<CMOXBranch> branch(*row.branch ? models.FindBranchByName(CZQString(row.branch),
                                                                                     CZQString("Main"))
                                                           : nullptr);
            // The models have no such branch, so it is made by hand. Its root path is filled in on
            // purpose: the expected result is still none, which shows that the path stored on the
            // branch is not enough and the models must know the branch.
            if (QByteArray(row.branch) == "ghost") {
                branch.reset(MakeBranch(kBaseline, 0));
                branch->m_name = CZQString("ghost");
                branch->m_rootRepositoryPath = CZQString("Main");
            }
            // A named branch has to be found, or the row would pass through the "no branch" path
            // instead. Only the empty name may give null.
            QVERIFY2(branch || !*row.branch, row.name);
            view.branch = std::move(branch);
            view.repository.reset(row.selected ? MakeRepo(row.selected) : nullptr);
            view.focus = FixtureView::kBranches;
            emit view.signalBranchSelectionChanged();
            const CMOXFileListObj* held = manager.GetEnableVariables().GetSelectedRepo();
            // Compares presence only: both are null or neither is. The paths are compared further
            // down, once it is certain that there is an object.
            QVERIFY2(!held == !row.held, row.name);
            if (!row.held) {
                QVERIFY2(fields.front()->text().isEmpty(), row.name);
                continue;
            }
            QCOMPARE(ToQString(held->m_repositoryPath), QString::fromUtf8(row.held));
            QCOMPARE(fields.front()->text(), at + QString::fromUtf8(row.branch) + "//" + row.held + "/");
        }
        // This test registers its own view without Setup, so it has to withdraw it before the view
        // is destroyed.
        manager.UnregisterSourceView(&view);
    }

    // The repository commands when the repository tree has the focus.
    void repositoryCommands() {
        struct Row {
            const char* name;
            int16_t type;
            uint32_t branchFlags;
            uint32_t repoFlags;
            const char* folder;
            bool held;
            // Whether the view reports a parent repository. The top-level row leaves it out, in
            // keeping with its top-level flag.
            bool parent;
            std::vector<uint32_t> rights;
            // Points into the byte arrays built above the table, which therefore must outlive the
            // rows; a temporary in their place would leave a dangling pointer.
            const char* enabled;
        };
        const std::vector<uint32_t> every = Every();
        const char* const reports =
            "QuickReportAuditLog QuickReportCodeReviewCoverage QuickReportHistory QuickReportList QuickReportTrend "
            "QuickReportWorkflowProgress";
        QString all = QString(
            "CheckIn CheckOut CreateShare BreakShare BulkFieldChange ChangeState CreateRepo RemoveRepo MoveRepo "
            "RenameRepo SetWorkingDir Get UndoCheckOut AddToLabel ShelveFile AddToCodeReview History Properties "
            "AddBookmark %1 AddFile CreateBranch Reports TrackChanges DoAdvancedFilter").arg(reports);
        // Taken before the next statement, because QString::replace changes the string in place.
        // From then on only allText holds the list for a repository without a working directory,
        // and underExcluded is derived from it for that reason.
        const QByteArray allText = all.toUtf8();
        // A working directory adds PushToRepository, RepoOpenWorkingDir and the two difference
        // commands. Each replace needs the neighbouring names exactly as written, and inserts the
        // new ones where the table has them.
        const QByteArray mapped =
            all.replace("RenameRepo SetWorkingDir", "RenameRepo PushToRepository SetWorkingDir RepoOpenWorkingDir")
                .replace("History Properties", "History Differences WorkingDirDifferences Properties")
                .toUtf8();
        const QByteArray frozen = QString("SetWorkingDir Get UndoCheckOut ShelveFile AddToCodeReview History "
                                          "Properties AddBookmark %1 CreateBranch Reports TrackChanges "
                                          "DoAdvancedFilter").arg(reports).toUtf8();
        // Differs from the frozen branch in two names: a snapshot allows AddToLabel but not
        // UndoCheckOut, a frozen branch the reverse.
        const QByteArray snapshot = QString("SetWorkingDir Get AddToLabel ShelveFile AddToCodeReview History "
                                            "Properties AddBookmark %1 CreateBranch Reports TrackChanges "
                                            "DoAdvancedFilter").arg(reports).toUtf8();
        // Against the full list an excluded top repository loses CreateShare, CreateRepo,
        // RemoveRepo, MoveRepo, RenameRepo, Properties and AddFile.
        const QByteArray topExcluded = QString("CheckIn CheckOut BreakShare BulkFieldChange ChangeState "
                                               "SetWorkingDir Get UndoCheckOut AddToLabel ShelveFile "
                                               "AddToCodeReview History AddBookmark %1 CreateBranch Reports "
                                               "TrackChanges DoAdvancedFilter").arg(reports).toUtf8();
        // Below an excluded root just remove, move and rename go away. QString(allText) is a new
        // string, so the replace leaves allText as it was.
        const QByteArray underExcluded =
            QString(allText).replace("RemoveRepo MoveRepo RenameRepo ", "").toUtf8();
        const uint32_t topAndExcluded = CMOXFileListObj::kFlagTopLevel | CMOXFileListObj::kFlagExcluded;
        const Row rows[] = {
            {"baseline", kBaseline, 0, 0, "", true, true, every, allText.constData()},
            {"working directory", kBaseline, 0, 0, "/home/ann/src", true, true, every, mapped.constData()},
            {"frozen branch", kBaseline, CMOXBranch::kFlagFrozen, 0, "", true, true, every, frozen.constData()},
            {"snapshot branch", kSnapshot, 0, 0, "", true, true, every, snapshot.constData()},
            {"top repository excluded", kBaseline, 0, topAndExcluded, "", true, false, every, topExcluded.constData()},
            {"under an excluded root", kBaseline, 0, CMOXFileListObj::kFlagParentExcluded, "", true, true, every,
             underExcluded.constData()},
            {"no rights", kBaseline, 0, 0, "", true, true, {}, "SetWorkingDir Properties AddBookmark DoAdvancedFilter"},
            {"no repository selected", kBaseline, 0, 0, "", false, true, every,
             "SetWorkingDir AddToLabel ShelveFile AddBookmark Reports"},
        };
        for (const Row& row : rows) {
            Setup s;
            Grant(s.window, row.rights);
            s.view.Show(row.type, row.branchFlags);
            s.view.repository.reset(row.held ? MakeRepo("Main/src", row.repoFlags, row.folder) : nullptr);
            if (row.parent) s.view.parentRepository.reset(MakeRepo("Main"));
            // The focus is set directly and not through Focus(), so the selection signal is the
            // only report the manager receives.
            s.view.focus = FixtureView::kRepositories;
            emit s.view.signalRepoSelectionChanged();
            VERIFY_ENABLED(s.actions, kRepositorySet, row.enabled, row.name);
        }
    }

    // The cloak command from the selected repository-tree item; the address
    // field shows the repository's link, none without a repository.
    void cloakAndAddress() {
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, 0);
        s.view.focus = FixtureView::kRepositories;
        emit s.view.signalRepoSelectionChanged();
        // The view has a repository but no tree item yet, so a selected repository by itself does
        // not enable Cloak.
        QVERIFY(!Granted(s.actions, s.actions.actionCloak));
        QCOMPARE(s.actions.actionCloak->text(), QStringLiteral("Cloa&k Repository"));
        // A tree of two levels: the root Main and Main/src below it. Cloak is expected for the
        // child and refused for the root.
        auto* parent = new CMOXRepoTreeModelItem(nullptr, MakeRepo("Main"), nullptr);
        s.view.parentItem.reset(parent);
        auto* child = new CMOXRepoTreeModelItem(parent, MakeRepo("Main/src"), nullptr);
        parent->appendChild(child);
        s.view.item = child;
        emit s.view.signalRepoSelectionChanged();
        QVERIFY(Granted(s.actions, s.actions.actionCloak));
        QCOMPARE(s.actions.actionCloak->toolTip(), QStringLiteral("Cloak the selected repository"));
        s.view.item = parent;
        emit s.view.signalRepoSelectionChanged();
        QVERIFY(!Granted(s.actions, s.actions.actionCloak));

        const QList<MOXQMacAddressLineEdit*> fields = s.window.findChildren<MOXQMacAddressLineEdit*>();
        QVERIFY(!fields.isEmpty());
        // Sets the host and port that the address is built from; no connection is made. The
        // repository selection must be reported again before the field shows them.
        s.window.Comms()->SetConnectionParameters("127.0.0.1", 7000, CZQString(), "ann", "pw", "tests", false, false,
                                                  false);
        emit s.view.signalRepoSelectionChanged();
        QCOMPARE(fields.front()->text(), QStringLiteral("tmox://127.0.0.1:7000//dev//Main/src/"));
        s.view.files = {kText2};
        s.view.Focus(FixtureView::kFiles);
        // With the file list focused and one file selected, the file's name follows the repository
        // path. With the repository tree focused the address ends at the repository's slash.
        QCOMPARE(fields.front()->text(), QStringLiteral("tmox://127.0.0.1:7000//dev//Main/src/1"));
        s.view.focus = FixtureView::kRepositories;
        s.view.repository.reset();
        emit s.view.signalRepoSelectionChanged();
        QCOMPARE(fields.front()->text(), QString());
    }

    // The file commands when the file list has the focus, by selection.
    void fileCommands() {
        struct Row {
            const char* name;
            int16_t type;
            uint32_t branchFlags;
            std::vector<File> files;
            bool allModified;
            const char* folder;
            const char* enabled;
        };
        const char* const single = "ViewFile History GraphicalHistory Differences";
        const char* const comments = "ReviewFile ViewCodeReviewsForFile ViewUnaddressedComments";
        // Each part may hold several names. Splitting them all and joining again leaves exactly
        // one space between names, which the replacements below depend on.
        const auto join = [](std::initializer_list<const char*> parts) {
            QStringList words;
            for (const char* part : parts) words << Words(part);
            return words.join(' ').toUtf8();
        };
        const QByteArray textV2 = join({"Get CheckOut CreateShare AddToLabel AddToCodeReview", single, "EditFile",
                                        "Merge Annotate", comments,
                                        "BulkFieldChange ChangeState Properties RenameFile RemoveFile MoveFile "
                                        "SelectAll SelectNone AddBookmark"});
        const QByteArray noAnnotate = QString(textV2).replace(" Annotate", "").toUtf8();
        // The shared parts put EditFile after the history commands, while the table has it right
        // behind ViewFile. The replace restores table order on a copy, leaving textV2 as it is;
        // without it the list comparison would fail with the right names present.
        QByteArray reordered = textV2;
        reordered.replace("ViewFile History GraphicalHistory Differences EditFile",
                          "ViewFile EditFile History GraphicalHistory Differences");
        QByteArray noAnnotateOrdered = noAnnotate;
        noAnnotateOrdered.replace("ViewFile History GraphicalHistory Differences EditFile",
                                  "ViewFile EditFile History GraphicalHistory Differences");
        // What is left on a branch that takes no changes. A frozen branch has exactly this list; a
        // snapshot has AddToLabel as well, and offers Annotate even for version 1, which a
        // baseline does not.
        const QByteArray readOnly = join({"Get AddToCodeReview", single, "Annotate", comments,
                                          "BulkFieldChange ChangeState Properties SelectAll SelectNone AddBookmark"});
        const QByteArray frozen = QByteArray(readOnly);
        const QByteArray snapshot = QByteArray(readOnly).replace("Get AddToCodeReview", "Get AddToLabel AddToCodeReview");
        // Another user's check-out that is not exclusive leaves CheckOut enabled but takes away
        // rename, remove and move.
        const QByteArray checkedOut = QByteArray(reordered).replace(" RenameFile RemoveFile MoveFile", "");
        // A working directory and an all-modified selection together bring ShelveFile and
        // OpenLocalFile. FileOpenWorkingDir needs only the directory, as the row with two files of
        // one repository shows; it is last in the table and can simply be appended.
        const QByteArray modified = QByteArray(reordered)
                                        .replace("AddToLabel AddToCodeReview", "AddToLabel ShelveFile AddToCodeReview")
                                        .replace("EditFile History", "EditFile OpenLocalFile History")
                                        .append(" FileOpenWorkingDir");
        // In the row with two repositories the folder items mark where each file belongs. With two
        // of them CreateShare and FileOpenWorkingDir go away, although the working directory is
        // the same as in the one-repository row below it.
        const Row rows[] = {
            {"one text file, version 2", kBaseline, 0, {kText2}, false, "", reordered.constData()},
            {"version 1 on a baseline", kBaseline, 0, {kText1}, false, "", noAnnotateOrdered.constData()},
            {"version 1 on a snapshot", kSnapshot, 0, {kText1}, false, "", snapshot.constData()},
            {"one binary file", kBaseline, 0, {kBinary}, false, "", noAnnotateOrdered.constData()},
            {"two files", kBaseline, 0, {kText2, kText1}, false, "",
             "Get CheckOut CreateShare AddToLabel AddToCodeReview Merge BulkFieldChange ChangeState RemoveFile "
             "MoveFile SelectAll SelectNone"},
            {"two files of two repositories", kBaseline, 0, {kFolder, kText2, kFolder, kText1}, false, "/home/ann/src",
             "Get CheckOut AddToLabel AddToCodeReview Merge BulkFieldChange ChangeState RemoveFile MoveFile "
             "SelectAll SelectNone"},
            {"two files of one repository", kBaseline, 0, {kText2, kText1}, false, "/home/ann/src",
             "Get CheckOut CreateShare AddToLabel AddToCodeReview Merge BulkFieldChange ChangeState RemoveFile "
             "MoveFile SelectAll SelectNone FileOpenWorkingDir"},
            {"checked out by another", kBaseline, 0, {kOut}, false, "", checkedOut.constData()},
            {"all modified, working directory", kBaseline, 0, {kText2}, true, "/home/ann/src", modified.constData()},
            {"frozen branch", kBaseline, CMOXBranch::kFlagFrozen, {kText2}, false, "", frozen.constData()},
            {"no file items", kBaseline, 0, {}, false, "", "SelectAll SelectNone"},
        };
        for (const Row& row : rows) {
            Setup s;
            Grant(s.window, Every());
            s.view.Show(row.type, row.branchFlags);
            // The working directory is taken from the selected repository, not from the files, so
            // the row's folder goes here.
            s.view.repository.reset(MakeRepo("Main/src", 0, row.folder));
            s.view.files = row.files;
            s.view.allModified = row.allModified;
            s.view.focus = FixtureView::kFiles;
            emit s.view.signalFileSelectionChanged();
            VERIFY_ENABLED(s.actions, kFileSet, row.enabled, row.name);
        }
    }

    // A focus loss while a popup menu or a modal dialog is active keeps the
    // commands; the same loss afterwards withdraws them.
    void focusLossToPopupOrDialogKeepsTheState() {
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, 0);
        s.view.files = {kText2};
        s.view.Focus(FixtureView::kFiles);
        const QStringList before = Enabled(s.actions, kFileSet);
        // Guards the comparisons that follow: with an empty starting list, "unchanged" would hold
        // even if the commands had been withdrawn.
        QVERIFY(before.contains("CheckOut"));
        {
            QMenu menu;
            menu.addAction(QStringLiteral("entry"));
            // popup() returns at once, unlike exec(), so the test can go on with the menu open.
            // The QTRY check runs the event loop until Qt reports the menu as active.
            menu.popup(QPoint(10, 10));
            QTRY_VERIFY(QApplication::activePopupWidget());
            // Both losses are sent, first that of the file list and then that of the whole view,
            // and neither may withdraw commands while the menu is up.
            emit s.view.signalFileViewLostFocus();
            emit s.view.signalLostFocus();
            QCOMPARE(Enabled(s.actions, kFileSet), before);
            menu.close();
        }
        {
            QDialog dialog;
            dialog.setModal(true);
            // show() on a modal dialog does not block, so the focus loss can be sent while the
            // dialog is the active modal widget.
            dialog.show();
            QTRY_VERIFY(QApplication::activeModalWidget());
            emit s.view.signalLostFocus();
            QCOMPARE(Enabled(s.actions, kFileSet), before);
        }
        // The inner blocks have destroyed the menu and the dialog. This makes sure nothing is in
        // front any more, so the next loss is an ordinary one.
        QVERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
        emit s.view.signalLostFocus();
        QCOMPARE(Enabled(s.actions, kFileSet), QStringList());
        QVERIFY(!Granted(s.actions, s.actions.actionViewBranchTree));
    }

    // A dialog in front or a command running its dialogs: the list's focus
    // loss keeps the commands, and while the list keeps its window's focus
    // (the keys go back to it) the file commands follow its changes, from
    // none of them (the address shows the file). Nothing in front, or the
    // command ended: the loss withdraws them and a change sets none. The
    // window's focus elsewhere: a change sets nothing new. A menu open on the
    // focused list: a change also starts from none of them.
    void fileCommandsFollowTheListThatKeepsItsWindowFocus() {
        // What stands in front when the list loses the focus. kCommandEnded starts and ends a
        // command beforehand, so nothing may linger from it.
        enum Front { kNothing, kDialog, kCommand, kCommandEnded, kMenu };
        // Names the expected set of commands: none, those for one file, or those for two files.
        // The actual names are recorded from the live rules in each row.
        enum Shown { kNone, kOne, kTwo };
        const struct {
            const char* name;
            bool keeps;  // the list keeps its window's focus after the loss
            Front front;
            Shown afterLoss, afterChange;
        } rows[] = {
            {"kept, a dialog in front", true, kDialog, kOne, kTwo},
            {"kept, a command running its dialogs", true, kCommand, kOne, kTwo},
            {"kept, nothing in front", true, kNothing, kNone, kNone},
            {"kept, the command ended", true, kCommandEnded, kNone, kNone},
            {"not kept, a dialog in front", false, kDialog, kOne, kOne},
            {"not kept, a command running its dialogs", false, kCommand, kOne, kOne},
            {"a menu open on the focused list", true, kMenu, kOne, kTwo},
        };
        // A file held exclusively by another user. Added to kText2 it takes away RemoveFile, which
        // two free files would keep, so the lists for one and two files differ clearly.
        const File exclusive{CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagExclusiveCheckout,
                             kMOXFileTypeText, "3"};
        for (const auto& row : rows) {
            Setup s;
            Grant(s.window, Every());
            s.window.Comms()->SetConnectionParameters("127.0.0.1", 7000, CZQString(), "ann", "pw", "tests",
                                                      false, false, false);
            const QList<MOXQMacAddressLineEdit*> fields = s.window.findChildren<MOXQMacAddressLineEdit*>();
            QVERIFY2(!fields.isEmpty(), row.name);
            s.view.Show(kBaseline, 0);
            // What the focused list shows for the second selection, then
            // for the first.
            s.view.files = {kText2, exclusive};
            // The reference lists come from the focused view itself. The two-file selection is
            // measured first so that the one-file selection is the state in place when the focus
            // is lost.
            s.view.Focus(FixtureView::kFiles);
            const QStringList two = Enabled(s.actions, kFileSet);
            s.view.files = {kText2};
            emit s.view.signalFileSelectionChanged();
            const QStringList one = Enabled(s.actions, kFileSet);
            // The lists must differ in names that the change takes away. If the commands were only
            // added to and not rebuilt from none, EditFile and History would survive the change
            // and the comparison with the two-file list would fail.
            QVERIFY2(one.contains("EditFile") && one.contains("History") && !two.contains("EditFile") &&
                         !two.contains("History") && !two.contains("RemoveFile") && two.contains("Get"),
                     qPrintable(QString(row.name) + ": " + two.join(' ')));
            const auto shown = [&](Shown which) {
                return which == kOne ? one : which == kTwo ? two : QStringList();
            };

            QDialog dialog;
            QMenu menu;
            // The life of this object marks a command that is running its dialogs. It is declared
            // after Setup and so is destroyed before the manager it refers to.
            std::unique_ptr<CMOXActionManager::DialogRun> run;
            if (row.front == kCommand || row.front == kCommandEnded)
                run.reset(new CMOXActionManager::DialogRun(s.manager));
            // Ends the run before the focus loss is sent, so the loss is treated like one with
            // nothing in front.
            if (row.front == kCommandEnded) run.reset();
            if (row.front == kDialog) {
                dialog.setModal(true);
                dialog.show();
                QTRY_VERIFY2(QApplication::activeModalWidget(), row.name);
            }
            // With a menu the list keeps the keyboard focus and no loss is sent. The first check
            // then sees the one-file list untouched, and only the later change is of interest.
            if (row.front == kMenu) {
                menu.addAction(QStringLiteral("entry"));
                menu.popup(QPoint(10, 10));
                QTRY_VERIFY2(QApplication::activePopupWidget(), row.name);
            } else {
                // Else the list loses the keyboard focus (a menu leaves it).
                s.view.focus = FixtureView::kNone;
                // The pane focus is already none at this point, so FileContainerKeepsWindowFocus
                // now returns exactly what the row asks for.
                s.view.keepsWindowFocus = row.keeps;
                emit s.view.signalFileViewLostFocus();
                emit s.view.signalLostFocus();
            }
            const QStringList afterLoss = Enabled(s.actions, kFileSet);
            QVERIFY2(afterLoss == shown(row.afterLoss),
                     qPrintable(QString(row.name) + ": " + afterLoss.join(' ')));

            s.view.files = {kText2, exclusive};
            emit s.view.signalFileSelectionChanged();
            const QStringList afterChange = Enabled(s.actions, kFileSet);
            // A kept list must show the two-file commands after the change. In the rows with the
            // focus elsewhere the one-file commands stay, and where the loss had withdrawn them
            // they stay withdrawn.
            QVERIFY2(afterChange == shown(row.afterChange),
                     qPrintable(QString(row.name) + ": " + afterChange.join(' ')));
            // The address shows the one file again (after the two files,
            // their repository).
            s.view.files = {kText2};
            emit s.view.signalFileSelectionChanged();
            // The address is checked only in the rows where the change took effect; in the others
            // the manager is expected to ignore the report.
            if (row.afterChange == kTwo)
                QVERIFY2(fields.front()->text() == QStringLiteral("tmox://127.0.0.1:7000//dev//Main/src/1"),
                         qPrintable(QString(row.name) + ": " + fields.front()->text()));
            // The menu and the dialog are closed before the next row, which would otherwise find
            // them active in QApplication and take its focus loss for a covered one.
            menu.close();
            dialog.close();
            run.reset();
        }
    }

    // While the shared models lost the server every update stops after its
    // disabling step; a later update after a successful fetch enables again;
    // "too many items" is no loss.
    void modelsThatLostTheServer() {
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, 0);
        s.view.files = {kText2};
        s.view.focus = FixtureView::kFiles;
        CMOXBranchRepoFileModelManager& models = s.window.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        emit s.view.signalFileSelectionChanged();
        // The commands must be there first, so that the empty lists after the failure are known to
        // come from the failure.
        QVERIFY(!Enabled(s.actions, kFileSet).isEmpty());
        models.ReportServerFailure(kCmdStatusServerNotFound);
        // Called directly, not through a signal. The view still has its branch and its file, so
        // the empty sets can only result from the updates stopping after they disabled the
        // commands.
        s.manager.SourceViewGainedFocus(&s.view);
        QCOMPARE(Enabled(s.actions, kFileSet), QStringList());
        QCOMPARE(Enabled(s.actions, kBranchSet), QStringList());
        s.view.focus = FixtureView::kRepositories;
        emit s.view.signalRepoSelectionChanged();
        QCOMPARE(Enabled(s.actions, kRepositorySet), QStringList());
        // Becoming reachable does not bring the commands back by itself; the next selection report
        // runs the rules again and enables them.
        models.ReportServerReachable();
        emit s.view.signalRepoSelectionChanged();
        QVERIFY(Enabled(s.actions, kRepositorySet).contains("CheckIn"));
        // This status goes through the same call as a lost server, yet the branch report that
        // follows must enable the commands as usual.
        models.ReportServerFailure(kCmdStatusTooManyItems);
        emit s.view.signalBranchSelectionChanged();
        QVERIFY(Enabled(s.actions, kBranchSet).contains("PromoteBranch"));
    }

    // A source view gaining the focus runs the three rules and sets the view
    // commands; the reset clears them again.
    void sourceViewGainsAndLosesFocus() {
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, 0);
        // No pane has the focus here; the report of the view as a whole is enough to run the
        // branch and repository rules.
        emit s.view.signalGainedFocus();
        QVERIFY(Granted(s.actions, s.actions.actionViewBranchTree));
        QVERIFY(s.actions.actionViewSourceDetails->isChecked());
        QVERIFY(!s.actions.actionViewSourceThumbs->isChecked());
        QVERIFY(Granted(s.actions, s.actions.actionPrintFileList));
        // The list style commands show both sides: Details is marked as the current style, while
        // Thumbs is neither marked nor granted.
        QVERIFY(Granted(s.actions, s.actions.actionDoAdvancedFilter));
        QVERIFY(!Granted(s.actions, s.actions.actionViewSourceThumbs));
        QVERIFY(Granted(s.actions, s.actions.actionPromoteBranch));
        QVERIFY(Granted(s.actions, s.actions.actionAddFile));
        // The slot is called directly with no popup or dialog open, so the withdrawal is not held
        // back.
        s.manager.slotSourceViewLostFocus();
        QVERIFY(!Granted(s.actions, s.actions.actionViewBranchTree));
        QVERIFY(!Granted(s.actions, s.actions.actionPromoteBranch));
        QVERIFY(!Granted(s.actions, s.actions.actionPrintFileList));
        // Reports: Generate Reports and View Security Group both.
        QVERIFY(Granted(s.actions, s.actions.actionReports));
        Grant(s.window, {40});
        // After the first reset Reports was still enabled, because it hangs on rights and not on a
        // view. The rights are now narrower, and the same reset has to turn it off.
        s.manager.slotSourceViewLostFocus();
        QVERIFY(!Granted(s.actions, s.actions.actionReports));
    }

    // The commands of the rights alone, and the status bar's login text.
    void securityCommands() {
        // The two placeholders stand where the rows add a name. Each inserted name brings its own
        // trailing space, so an empty one leaves the words around it separated.
        const char* const always =
            "Disconnect ManageBookmarks ViewSourceTree ViewExistingSourceTree %1ViewShelves ViewCodeReviews "
            "ChangePassword UserOptions EditWorkingDirectories CloakedRepositories %2ViewPendingChangelists";
        struct Row {
            const char* name;
            bool security;
            std::vector<uint32_t> rights;
            QString enabled;
        };
        const Row rows[] = {
            {"no security", false, {}, "UserOptions"},
            {"View User only", true, {14}, QString(always).arg("Users ", "")},
            {"Create Snapshot Branch only", true, {36}, QString(always).arg("", "BranchMaintenance ")},
        };
        for (const Row& row : rows) {
            CMOXDocWindow window;
            // Without this call the cache holds no security at all, which is stricter than a
            // security with few rights: UserOptions alone is left.
            if (row.security) Grant(window, row.rights);
            window.GetActionManager().InitializeForSecurity();
            QStringList expected = row.enabled.split(' ', Qt::SkipEmptyParts);
            QStringList order;
            // The expected names are put into table order by walking the table, so the rows need
            // not keep to it. Enabled delivers the same order, and the lists can be compared
            // directly.
            for (const Named& command : kSecuritySet)
                if (expected.contains(command.name)) order << command.name;
            QVERIFY2(Enabled(window.GetActions(), kSecuritySet) == order,
                     qPrintable(QString(row.name) + ": " + Enabled(window.GetActions(), kSecuritySet).join(' ')));
            if (!row.security) QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Not logged in."));
        }
    }

    // Rights and login from the devserver: the administrator by SRP may
    // change the password; a logon that sent the password (the begin-logon
    // offered no SRP data, as single sign-on also counts) may not.
    void securityFromTheServer() {
        struct Row {
            const char* name;
            // Appended to the server's arguments, so the two rows differ only in how the logon
            // takes place.
            std::vector<std::string> fault;
            bool changePassword;
        };
        const Row rows[] = {
            {"SRP logon", {}, true},
            {"password sent without SRP", {"--fault", "no-srp"}, false},
        };
        for (const Row& row : rows) {
            tmoxtest::DevServer server;
            std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main"};
            args.insert(args.end(), row.fault.begin(), row.fault.end());
            QVERIFY2(server.Start(args), server.error().c_str());
            CMOXDocWindow window;
            // Permits the logon that sends the password, which is the path the no-srp row takes.
            // It does not change the SRP row, which still expects Change Password.
            window.Comms()->SetAllowInsecureDowngrade(true);
            QVERIFY2(tmoxqtest::LogInToDevServer(window, server), row.name);
            window.GetActionManager().InitializeForSecurity();
            const CMOXActions& a = window.GetActions();
            QVERIFY2(Granted(a, a.actionChangePassword) == row.changePassword, row.name);
            // The user and server commands are expected in both rows: the kind of logon affects
            // Change Password and leaves the administrator's other rights alone.
            QVERIFY2(Granted(a, a.actionUsers) && Granted(a, a.actionServerOptions), row.name);
            QVERIFY2(Granted(a, a.actionBranchMaintenance) && Granted(a, a.actionDisconnect), row.name);
            QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Logged in as: ann"));
        }
    }

    // Window modes: the marks, the Close Window key and the toolbar command
    // (docked: for the main window; top-level without an active source view:
    // off, reading "Hide Toolbar").
    void windowModeCommands() {
        for (bool docked : {true, false}) {
            // Written before the window is created, because the window takes its mode from the
            // settings; the check below confirms that it did.
            QVERIFY(tmoxqtest::WriteClientSettings(docked ? "IsDockedUIMode:true\n" : "IsDockedUIMode:false\n"));
            CMOXDocWindow window;
            QCOMPARE(window.IsDockedUIMode(), docked);
            CMOXActionManager& manager = window.GetActionManager();
            CMOXActions& a = window.GetActions();
            // The argument is the opposite of the window's own mode. Afterwards Semi SDI is
            // expected to be marked for a docked window and MDI for a top-level one.
            manager.SetIsDockedMode(!docked);
            QVERIFY(a.actionViewSemiSDI->isChecked() == docked && a.actionViewMDI->isChecked() == !docked);
            // The shortcut is removed first, so the check after enabling shows that it was really
            // put back and had not simply been there all along.
            manager.DisableWindowMenuShortcuts();
            QVERIFY(a.actionWindowClose->shortcut().isEmpty());
            manager.EnableWindowMenuShortcuts();
            QCOMPARE(a.actionWindowClose->shortcut(), QKeySequence(0x04000057));
            // A text the manager would not set itself. The update must replace it in both modes,
            // also in the top-level one where the command ends up disabled.
            a.actionToolbarHideShowMac->setText(QStringLiteral("stale"));
            manager.UpdateMacToolbarCommandEnabling();
            QCOMPARE(Granted(a, a.actionToolbarHideShowMac), docked);
            QCOMPARE(Granted(a, a.actionToolbarCustomizeMac), docked);
            if (!docked) QCOMPARE(a.actionToolbarHideShowMac->text(), QStringLiteral("Hide Toolbar"));
            QVERIFY(a.actionToolbarHideShowMac->text() != QStringLiteral("stale"));
        }
        // Empties the settings again so that the mode of the last pass does not reach windows
        // created by later tests.
        QVERIFY(tmoxqtest::WriteClientSettings(""));
    }

    // Activating a document window runs the reset, then reports the window:
    // a source view with its rules, the analyze-risk window its two commands.
    void documentWindowActivation() {
        QVERIFY(tmoxqtest::WriteClientSettings("IsDockedUIMode:true\n"));
        Setup s;
        Grant(s.window, Every());
        s.view.Show(kBaseline, 0);
        QMdiArea* area = s.window.GetMDIArea();
        QMdiSubWindow* viewFrame = nullptr;
        // QMdiArea wraps each widget in a subwindow, and the activation signal carries that frame.
        // The loop finds the frame around the test's view.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() == &s.view) viewFrame = sub;
        QVERIFY(viewFrame);
        // The area's signal is sent by hand, so the test does not depend on the window system
        // actually activating a window.
        emit area->subWindowActivated(viewFrame);
        QVERIFY(Granted(s.actions, s.actions.actionPromoteBranch));
        QVERIFY(Granted(s.actions, s.actions.actionViewBranchTree));
        auto* risk = new CVRMDIWindow(nullptr, &s.window, kMOXDialogType_AnalyzeRiskWindow);
        // subWindowList returns creation order by default, so the newest window is last; the next
        // line confirms that it is the right one.
        QMdiSubWindow* riskFrame = area->subWindowList().last();
        QCOMPARE(riskFrame->widget(), risk);
        // Switched off beforehand, so that it can only be on in the end because the activation
        // enabled it.
        s.actions.actionPrintFileList->setEnabled(false);
        emit area->subWindowActivated(riskFrame);
        // The source view still holds its branch, yet no branch command is left: the reset ran and
        // the analyze-risk window did not bring the branch rules back.
        QCOMPARE(Enabled(s.actions, kBranchSet), QStringList());
        QVERIFY(!Granted(s.actions, s.actions.actionViewBranchTree));
        QVERIFY(Granted(s.actions, s.actions.actionPrintFileList) && Granted(s.actions, s.actions.actionSaveFileList));
        QVERIFY(tmoxqtest::WriteClientSettings(""));
    }

    // The activity log and the pending changelists' file list.
    void paneFocus() {
        Setup s;
        CMOXActivityLog* log = s.window.GetActivityLogPane();
        QVERIFY(log);
        s.manager.RegisterActivityLog(log);
        // The second registration must not add a second connection. The single unregister below
        // has to be enough to cut the log off.
        s.manager.RegisterActivityLog(log);
        emit log->signalGainedFocus();
        QVERIFY(Granted(s.actions, s.actions.actionSelectAll) && Granted(s.actions, s.actions.actionSelectNone));
        emit log->signalLostFocus();
        QVERIFY(!Granted(s.actions, s.actions.actionSelectAll));
        CMOXChangelistsPane* pane = s.window.GetChangelistsPane();
        QVERIFY(pane);
        // The test does not register this pane, unlike the log: the window is expected to have
        // connected it to the manager already.
        emit pane->signalFileGainedFocus();
        QVERIFY(Granted(s.actions, s.actions.actionDifferences) && Granted(s.actions, s.actions.actionMerge));
        emit pane->signalFileLostFocus();
        QVERIFY(!Granted(s.actions, s.actions.actionDifferences) && !Granted(s.actions, s.actions.actionMerge));
        s.manager.AnalyzeRiskWindowActivated();
        QVERIFY(Granted(s.actions, s.actions.actionPrintFileList) && Granted(s.actions, s.actions.actionSaveFileList));
        s.manager.UnregisterActivityLog(log);
        // Turned on by hand, because a focus loss that still reached the manager would turn it
        // off. After unregistering it has to stay on.
        s.actions.Enable(s.actions.actionSelectAll, true);
        emit log->signalLostFocus();
        QVERIFY(Granted(s.actions, s.actions.actionSelectAll));
    }
};

TMOX_QTEST_CLASS(CMOXActionManagerTest)

#include "CMOXActionManager_test.moc"
