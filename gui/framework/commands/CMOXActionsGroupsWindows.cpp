// The groups of the file, branch and history windows. Each owner keeps a
// private table whose commands reach its slots (or the handlers it gives);
// every command gets an empty key sequence and a status tip and keeps the
// default shortcut context.
#include <QAction>

#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

using namespace MOXActionGroups;

namespace {

// The repository browser's entries are the main window's, made here as
// one-icon commands without a toolbar action.
const Row kZazoRepoBrowserWindow[] = {
    {nullptr, "Create &Repository...", &g_ppixmapCreateRepo, "Create a new repository", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionCreateRepo},
    {nullptr, "Set &Working Directory...", &g_ppixmapSetWorkingDirectory, "Set the repository working directory", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionSetWorkingDir},
    {nullptr, "&Info", &g_ppixmapProperties, "Info", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionProperties},
};

// The rows leave the first column null and name their entry in the last one, but the pairing by
// position stays the same: the third slot, slotactionProperties(), belongs to the Info row.
const char* const kZazoRepoBrowserWindowSlots[] = {
    "slotactionCreateRepo()",
    "slotactionSetWorkingDir()",
    "slotactionProperties()",
};

// The marked letters are all different, so each works as a direct key in one menu: for example T
// for Details because D is taken by Differences, and P for the report. Rows without an ampersand
// have no such letter. In the attach row %INTG_L% follows "to" without a space, while the labels'
// table has a space before it, so the two texts are not interchangeable.
const Row kHistory[] = {
    {&CMOXActions::actionHistoryAddToCodeReview, "Add to Code Review...", &g_ppixmapAddToCodeReview, "Add the selected versions to code review"},
    {&CMOXActions::actionHistoryAttachToDefect, "&Attach to%INTG_L%...", &g_ppixmapZQLogoAttached, "Attach to%INTG_L%..."},
    {&CMOXActions::actionHistoryCheckOut, "Check &Out...", &g_ppixmapCheckOut, "Check out"},
    {&CMOXActions::actionHistoryCreateLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add to label"},
    {&CMOXActions::actionHistoryDetails, "De&tails", &g_ppixmapHistory_Details, "Details"},
    {&CMOXActions::actionHistoryDifferences, "&Differences", &g_ppixmapDifferences, "Differences"},
    {&CMOXActions::actionHistoryDifferencesReport, "Differences Re&port", &g_ppixmapDiffReport, "Differences report"},
    {&CMOXActions::actionHistoryEditFile, "&Edit File", &g_ppixmapEditFile, "Edit file"},
    {&CMOXActions::actionHistoryGet, "&Get...", &g_ppixmapGet, "Get"},
    {&CMOXActions::actionHistoryReviewChanges, "Review Changes", &g_ppixmapCodeReviewFile, "Review differences for the selected historic versions"},
    {&CMOXActions::actionHistoryRollbackFile, "&Rollback File...", &g_ppixmapRollback, "Rollback file"},
    {&CMOXActions::actionHistorySetState, "Set &State...", &g_ppixmapChangeState, "Set state"},
    {&CMOXActions::actionHistoryShowLabel, "Show La&bels", &g_ppixmapManageLabels, "Show labels"},
    {&CMOXActions::actionHistoryTrackChanges, "Track Changes", &g_ppixmapTrackChanges, "Track changes"},
    {&CMOXActions::actionHistoryViewChangelist, "View &Changelist", &g_ppixmapChangelist, "View changelist"},
    {&CMOXActions::actionHistoryViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews that contain the selected version"},
    {&CMOXActions::actionHistoryViewDefect, "V&iew Attached", &g_ppixmapZQDefect, "View Attached"},
    {&CMOXActions::actionHistoryViewFile, "&View File", &g_ppixmapViewFile, "View file"},
    {&CMOXActions::actionHistoryFileHistory, "View &File History", &g_ppixmapHistory, "View File History"},
};

// Nineteen signatures for nineteen rows, three to a line with the last alone. File history comes
// last here because actionHistoryFileHistory is the last row; the slot for Details is the fifth. A
// new row in the middle of the table needs its slot at the same place, not at the end.
const char* const kHistorySlots[] = {
    "slotAddToCodeReview()",   "slotAttachToDefect()", "slotCheckOut()",
    "slotCreateLabel()",       "slotDetails()",        "slotDifferences()",
    "slotDifferencesReport()", "slotEditFile()",       "slotGet()",
    "slotReviewChanges()",     "slotRollbackFile()",   "slotSetState()",
    "slotShowLabel()",         "slotTrackChanges()",   "slotViewChangelist()",
    "slotViewCodeReviews()",   "slotViewDefect()",     "slotViewFile()",
    "slotFileHistory()",
};

// One table serves a window that shows both changelists and the actions in them: some rows work on
// a whole changelist, such as Commit and Rename, others on one action or file, such as Move Action
// and Merge. The table says nothing about which apply to the current selection, and no row starts
// disabled, so the owner has to enable and disable them. The attach row has its product name
// written out, without the %INTG_L% marker that the history table uses.
const Row kChangelists[] = {
    {&CMOXActions::actionCLDetails, "View De&tails", &g_ppixmapHistory_Details, "View the details for a changelist or event"},
    {&CMOXActions::actionCLCommitCL, "&Commit Changelist", &g_ppixmapChangelistCommit, "Commit a changelist to the server"},
    {&CMOXActions::actionCLRenameCL, "Re&name Changelist", &g_ppixmapRename, "Rename a changelist"},
    {&CMOXActions::actionCLRemoveCL, "&Remove Changelist", &g_ppixmapDelete, "Remove a changelist"},
    {&CMOXActions::actionCLSetComment, "&Set Comment", &g_ppixmapComment, "Set the comments for files in a changelist"},
    {&CMOXActions::actionCLLinkWithDefects, "&Attach to Pelcor ALM", &g_ppixmapZQLogoAttached, "Attach files to Pelcor ALM"},
    {&CMOXActions::actionCLEditAction, "&Edit Action Details", &g_ppixmapProperties, "Edit details about the selected action"},
    {&CMOXActions::actionCLMoveAction, "M&ove Action", &g_ppixmapMoveCLAction, "Move an action to another changelist"},
    {&CMOXActions::actionCLRemoveAction, "Remo&ve Action", &g_ppixmapRemoveFiles, "Remove an action from a changelist"},
    {&CMOXActions::actionCLDifferences, "&Differences", &g_ppixmapDifferences, "Compare a file with another version"},
    {&CMOXActions::actionCLMerge, "&Merge", &g_ppixmapMerge, "Merge a file"},
    {&CMOXActions::actionCLGet, "&Get", &g_ppixmapGet, "Get a file"},
    {&CMOXActions::actionCLHistory, "&History", &g_ppixmapHistory, "Get history of a file"},
    {&CMOXActions::actionCLViewFile, "&View File", &g_ppixmapViewFile, "View a file"},
    {&CMOXActions::actionCLEditFile, "Edit &File", &g_ppixmapEditFile, "Edit file"},
    {&CMOXActions::actionCLLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add file to label"},
    {&CMOXActions::actionCLAddToCodeReview, "Add to Code Revie&w", &g_ppixmapAddToCodeReview, "Add changes to code review"},
    {&CMOXActions::actionCLDuplicateChanges, "&Duplicate Changes", &g_ppixmapDuplicateChanges, "Duplicate Changes"},
    {&CMOXActions::actionCLRollbackChanges, "Roll&back Changes", &g_ppixmapRollbackChanges, "Rollback changes made from changelist"},
};

// The seventeenth slot, slotAddToCodeReview(), does not have the slotactionCL prefix of the
// others. It is matched as written, so bringing it into line here would also need the receiver's
// slot renamed.
const char* const kChangelistsSlots[] = {
    "slotactionCLDetails()",         "slotactionCLCommitCL()",   "slotactionCLRenameCL()",
    "slotactionCLRemoveCL()",        "slotactionCLSetComment()", "slotactionCLLinkWithDefects()",
    "slotactionCLEditAction()",      "slotactionCLMoveAction()", "slotactionCLRemoveAction()",
    "slotactionCLDifferences()",     "slotactionCLMerge()",      "slotactionCLGet()",
    "slotactionCLHistory()",         "slotactionCLViewFile()",   "slotactionCLEditFile()",
    "slotactionCLLabel()",           "slotAddToCodeReview()",    "slotactionCLDuplicateChanges()",
    "slotactionCLRollbackChanges()",
};

// Destroy shows the icon that other tables use for removing files, and Info shows the properties
// icon. Icons are shared between groups through their global pointers, so replacing one of those
// images changes the commands of several windows.
const Row kRepositoryProperties[] = {
    {&CMOXActions::actionRepoPropRestore, "&Restore...", &g_ppixmapRestore, "Restore"},
    {&CMOXActions::actionRepoPropDestroy, "&Destroy...", &g_ppixmapRemoveFiles, "Destroy"},
    {&CMOXActions::actionRepoPropHistory, "&History", &g_ppixmapHistory, "History"},
    {&CMOXActions::actionRepoPropProperties, "&Info", &g_ppixmapProperties, "Info"},
};

// Four signatures in row order. The last part of each name follows its entry and not the text the
// user sees: the row called Info pairs with slotactionRepoPropProperties().
const char* const kRepositoryPropertiesSlots[] = {
    "slotactionRepoPropRestore()",
    "slotactionRepoPropDestroy()",
    "slotactionRepoPropHistory()",
    "slotactionRepoPropProperties()",
};

// The merge and copy commands come in pairs whose arrows tell the direction: "<<" goes with the
// entries ending in To1 and ">>" with those ending in To2. Text, entry and slot have to agree,
// since a swap of one alone would send files the opposite way to the arrow. In the copy texts the
// ampersand stands before the arrow sign, which leaves the letters free for other rows: C is
// unused, and O belongs to Remove.
const Row kBranchDiff[] = {
    {&CMOXActions::actionBranchDiffDifferences, "&Differences", &g_ppixmapDifferences, "File differences"},
    {&CMOXActions::actionBranchDiffDiffReport, "Diff &Report", &g_ppixmapDiffReport, "Get difference report"},
    {&CMOXActions::actionBranchDiffView, "&View", &g_ppixmapViewFile, "View file"},
    {&CMOXActions::actionBranchDiffHistory, "&History", &g_ppixmapHistory_Details, "View history"},
    {&CMOXActions::actionBranchDiffProperties, "&Info", &g_ppixmapProperties, "View Info"},
    {&CMOXActions::actionBranchDiffMergeTo1, "<< M&erge", &g_ppixmapMerge, "Merge file"},
    {&CMOXActions::actionBranchDiffMergeTo2, "Mer&ge >>", &g_ppixmapMerge, "Merge file"},
    {&CMOXActions::actionBranchDiffCopyTo1, "&<< Copy", &g_ppixmapCopy, "Copy files"},
    {&CMOXActions::actionBranchDiffCopyTo2, "Copy &>>", &g_ppixmapCopy, "Copy files"},
    {&CMOXActions::actionBranchDiffRemove, "Rem&ove", &g_ppixmapRemoveFiles, "Remove file or repository"},
    {&CMOXActions::actionBranchDiffRestore, "Res&tore", &g_ppixmapRollback, "Restore file or repository"},
    {&CMOXActions::actionBranchDiffRename, "Re&name", &g_ppixmapRename, "Rename file or repository"},
    {&CMOXActions::actionBranchDiffPromote, "Pro&mote", &g_ppixmapPromoteFile, "Promote file"},
    {&CMOXActions::actionBranchDiffRebase, "Re&base", &g_ppixmapRebaseFile, "Rebase file"},
    {&CMOXActions::actionBranchDiffExpandAll, "E&xpand All", &g_ppixmapRepoOpened, "Expand all repositories"},
    {&CMOXActions::actionBranchDiffCollapseAll, "Co&llapse All", &g_ppixmapRepoClosed, "Collapse all repositories"},
};

// The sixth to ninth signatures are the direction pairs, in the order merge to 1, merge to 2, copy
// to 1, copy to 2, as in the rows. They differ by one digit, so a mistake in their order is easy
// to overlook and gives no compile error.
const char* const kBranchDiffSlots[] = {
    "slotBranchDiffDifferences()", "slotBranchDiffDiffReport()", "slotBranchDiffView()",
    "slotBranchDiffHistory()",     "slotBranchDiffProperties()", "slotBranchDiffMergeTo1()",
    "slotBranchDiffMergeTo2()",    "slotBranchDiffCopyTo1()",    "slotBranchDiffCopyTo2()",
    "slotBranchDiffRemove()",      "slotBranchDiffRestore()",    "slotBranchDiffRename()",
    "slotBranchDiffPromote()",     "slotBranchDiffRebase()",     "slotBranchDiffExpandAll()",
    "slotBranchDiffCollapseAll()",
};

// The owner keeps List and Details exclusive itself; the last two share a slot.
const Row kAddFiles[] = {
    {&CMOXActions::actionViewList, "List", nullptr, "View files in a list", kCheckable},
    {&CMOXActions::actionViewDetails, "Details", nullptr, "View files with details", kCheckable},
    {&CMOXActions::actionShowAllFiles, "Show All Files", nullptr, "Show files already added to Tavrin MOX", kCheckable},
    {&CMOXActions::actionShowSymbolicLinks, "Show Symbolic Links", nullptr, "Show files that are symbolic links", kCheckable},
    {&CMOXActions::actionShowHiddenFiles, "Show Hidden Files", nullptr, "Show files that are marked as hidden", kCheckable},
};

// These slots take no argument, so they do not receive the check state and have to read it from
// the commands. QAction changes its check state before it emits triggered(), so a slot that calls
// isChecked() sees the new value. Because the two last options share slotResetFilterOptions(),
// that slot cannot tell from the call which of them changed and has to look at both.
const char* const kAddFilesSlots[] = {
    "slotactionViewList()",     "slotactionViewDetails()",  "slotactionShowAllFiles()",
    "slotResetFilterOptions()", "slotResetFilterOptions()",
};

// Delete covers shelves as well as shelved files, so the one slot behind it has to find out what
// is selected. The texts have no ampersand, so the commands have no mnemonic letters in a menu.
const Row kShelves[] = {
    {&CMOXActions::actionShelvesShelveFiles, "Shelve Files...", &g_ppixmapAddToShelf, "Add files to shelf"},
    {&CMOXActions::actionShelvesUnshelveFiles, "Unshelve Files...", &g_ppixmapUnshelf, "Get files from shelf"},
    {&CMOXActions::actionShelvesViewFile, "View File", &g_ppixmapViewFile, "View shelved file"},
    {&CMOXActions::actionShelvesDifferences, "Differences...", &g_ppixmapDifferences, "View differences for shelved file"},
    {&CMOXActions::actionShelvesCreateShelf, "Create Shelf...", &g_ppixmapCreateShelf, "Create a new shelf"},
    {&CMOXActions::actionShelvesEditShelf, "Edit Shelf...", &g_ppixmapEditShelf, "Edit an existing shelf"},
    {&CMOXActions::actionShelvesDelete, "Delete", &g_ppixmapDeleteShelf, "Delete selected shelves or shelved files"},
};

// Seven signatures in row order, four on the first line. slotViewFile() and slotDifferences() also
// occur in the history table; each group's receiver supplies its own.
const char* const kShelvesSlots[] = {
    "slotShelveFiles()", "slotUnshelveFiles()", "slotViewFile()", "slotDifferences()",
    "slotCreateShelf()", "slotEditShelf()",     "slotDelete()",
};

// The two view commands have the same icon, and just the text and tip separate the local file from
// the server's. View Server and Shelve have no mnemonic. The others use different letters, which
// is why Check In has K and Remove has E: a new row should take a letter not among D, M, V, H, O,
// G, A, K and E.
const Row kWorkingDirDiff[] = {
    {&CMOXActions::actionWDDiffDifferences, "&Differences...", &g_ppixmapDifferences, "Differences"},
    {&CMOXActions::actionWDDiffMerge, "&Merge...", &g_ppixmapMerge, "Merge"},
    {&CMOXActions::actionWDDiffViewLocal, "&View Local", &g_ppixmapViewFile, "View local file"},
    {&CMOXActions::actionWDDiffViewServer, "View Server", &g_ppixmapViewFile, "View server file"},
    {&CMOXActions::actionWDDiffHistory, "&History...", &g_ppixmapHistory, "History"},
    {&CMOXActions::actionWDDiffProperties, "Inf&o", &g_ppixmapProperties, "Info"},
    {&CMOXActions::actionWDDiffGet, "&Get...", &g_ppixmapGet, "Get"},
    {&CMOXActions::actionWDDiffAdd, "&Add...", &g_ppixmapAddFile, "Add"},
    {&CMOXActions::actionWDDiffCheckIn, "Chec&k In", &g_ppixmapCheckIn, "Check in"},
    {&CMOXActions::actionWDDiffShelve, "Shelve...", &g_ppixmapAddToShelf, "Shelve"},
    {&CMOXActions::actionWDDiffRemove, "R&emove...", &g_ppixmapDelete, "Remove"},
};

// Eleven signatures for eleven rows. The third and fourth must keep their order, or View Local
// would open the server's file and View Server the local one. The Info row pairs with
// slotProperties(), the sixth.
const char* const kWorkingDirDiffSlots[] = {
    "slotDifferences()", "slotMerge()",      "slotViewLocal()", "slotViewServer()",
    "slotHistory()",     "slotProperties()", "slotGet()",       "slotAdd()",
    "slotCheckIn()",     "slotShelve()",     "slotRemove()",
};

// The Properties row keeps that word as its text, where the repository, branch and working
// directory tables say Info with the same icon. The entries are the commands of the risk list; the
// show and hide commands for its columns form a separate group with actionRiskCol entries.
const Row kAnalyzeRisk[] = {
    {&CMOXActions::actionRiskHistory, "History", &g_ppixmapHistory, "History"},
    {&CMOXActions::actionRiskReviewFile, "Review File", &g_ppixmapCodeReviewFile, "Review the selected file"},
    {&CMOXActions::actionRiskAddToCodeReview, "Add to Code Review", &g_ppixmapAddToCodeReview, "Add the selected files to a code review"},
    {&CMOXActions::actionRiskViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews"},
    {&CMOXActions::actionRiskView, "View File", &g_ppixmapViewFile, "View file"},
    {&CMOXActions::actionRiskBulkCustomFields, "Bulk Custom Field Changes", &g_ppixmapBulkFieldChange, "Change custom fields for multiple files"},
    {&CMOXActions::actionRiskChangeState, "Change State", &g_ppixmapChangeState, "Change file workflow state"},
    {&CMOXActions::actionRiskProperties, "Properties", &g_ppixmapProperties, "Properties"},
};

// Eight signatures, four to a line, in row order. The fifth, slotView(), belongs to the row whose
// text is View File.
const char* const kAnalyzeRiskSlots[] = {
    "slotHistory()", "slotReviewFile()",       "slotAddToCodeReview()", "slotViewCodeReviews()",
    "slotView()",    "slotBulkCustomFields()", "slotChangeState()",     "slotProperties()",
};

// Index 0 names the Create Repository row, whose entry stands in the last column and not in the
// first.
const Group kZazoRepoBrowserWindowGroup = MakeGroup(kZazoRepoBrowserWindow, 0, kZazoRepoBrowserWindowSlots);
// The sentinel is actionHistoryAddToCodeReview, the first row. If rows are sorted anew, the index
// goes with the position, so another entry silently becomes the sentinel.
const Group kHistoryGroup = MakeGroup(kHistory, 0, kHistorySlots);
// The sentinel is the second entry, "&Commit Changelist".
const Group kChangelistsGroup = MakeGroup(kChangelists, 1, kChangelistsSlots);
// The sentinel is the Restore entry, actionRepoPropRestore.
const Group kRepositoryPropertiesGroup = MakeGroup(kRepositoryProperties, 0, kRepositoryPropertiesSlots);
// The sentinel is the Differences entry of the branch comparison, which is separate from the
// entries of the same text in the history, shelf and working directory groups.
const Group kBranchDiffGroup = MakeGroup(kBranchDiff, 0, kBranchDiffSlots);
// The sentinel is the List entry, actionViewList. It has to be an entry that no other group on the
// same object makes first.
const Group kAddFilesGroup = MakeGroup(kAddFiles, 0, kAddFilesSlots);
// The sentinel is the Shelve Files entry, actionShelvesShelveFiles.
const Group kShelvesGroup = MakeGroup(kShelves, 0, kShelvesSlots);
// The sentinel is actionWDDiffDifferences.
const Group kWorkingDirDiffGroup = MakeGroup(kWorkingDirDiff, 0, kWorkingDirDiffSlots);
// The sentinel is the History entry, actionRiskHistory. The column header group for the same list
// uses its own Icon entry, so both groups can be built on one object in either order.
const Group kAnalyzeRiskGroup = MakeGroup(kAnalyzeRisk, 0, kAnalyzeRiskSlots);

}  // namespace

// Maps an enumerator to the constant of a file, branch or history window's group, or to null if
// the group is of another family. The pointer stays valid for the life of the program and remains
// owned here. The lookup builds nothing and does not tell whether a window has built the group.
const Group* MOXActionGroups::FileWindowGroup(CMOXActions::MOXActionGroup group) {
    switch (group) {
        case CMOXActions::ZazoRepoBrowserWindow:
            return &kZazoRepoBrowserWindowGroup;
        case CMOXActions::History:
            return &kHistoryGroup;
        case CMOXActions::Changelists:
            return &kChangelistsGroup;
        case CMOXActions::RepositoryProperties:
            return &kRepositoryPropertiesGroup;
        case CMOXActions::BranchDiff:
            return &kBranchDiffGroup;
        case CMOXActions::AddFiles:
            return &kAddFilesGroup;
        case CMOXActions::Shelves:
            return &kShelvesGroup;
        case CMOXActions::WorkingDirDiff:
            return &kWorkingDirDiffGroup;
        case CMOXActions::AnalyzeRisk:
            return &kAnalyzeRiskGroup;
        // An enumerator with no case ends here without any report, so a new window group needs its
        // case above as well as its tables, its constant and its Initialize method.
        default:
            return nullptr;
    }
}

// The receiver needs the three slots of the repository browser's table. On an object whose Create
// Repository entry was already made by the main window, the sentinel is set before this call, so
// the browser needs an object of its own.
bool CMOXActions::InitializeZazoRepoBrowserWindowGroup(QObject* receiver) {
    return BuildGroup(kZazoRepoBrowserWindowGroup, {}, receiver);
}

// The receiver's class must declare the nineteen slots with exactly the signatures of
// kHistorySlots, since they are matched by text and not by type.
bool CMOXActions::InitializeHistoryGroup(QObject* receiver) {
    return BuildGroup(kHistoryGroup, {}, receiver);
}

// Details is not the sentinel, so an object that already has an actionCLDetails entry does not
// count as having this group.
bool CMOXActions::InitializeChangelistsGroup(QObject* receiver) {
    return BuildGroup(kChangelistsGroup, {}, receiver);
}

// The return value is BuildGroup's, passed on unchanged, as in the other methods of this family.
bool CMOXActions::InitializeRepositoryPropertiesGroup(QObject* receiver) {
    return BuildGroup(kRepositoryPropertiesGroup, {}, receiver);
}

// The receiver handles both directions of merge and copy through separate slots, so it does not
// have to find out which command was used.
bool CMOXActions::InitializeBranchDiffGroup(QObject* receiver) {
    return BuildGroup(kBranchDiffGroup, {}, receiver);
}

// The commands are checkable but start unchecked, so the caller has to check the current view and
// filter options after this call.
bool CMOXActions::InitializeAddFilesGroup(QObject* receiver) {
    return BuildGroup(kAddFilesGroup, {}, receiver);
}

// The receiver has to offer slotShelveFiles() and the other six slots of the shelf table.
bool CMOXActions::InitializeShelvesGroup(QObject* receiver) {
    return BuildGroup(kShelvesGroup, {}, receiver);
}

// The receiver has to offer the eleven slots of the working directory table, whose names do not
// mention the window.
bool CMOXActions::InitializeWorkingDirDiffGroup(QObject* receiver) {
    return BuildGroup(kWorkingDirDiffGroup, {}, receiver);
}

// Builds the file commands alone; the risk list's column commands come from
// InitializeAnalyzeRiskHeaderGroup, which takes no notice of its receiver.
bool CMOXActions::InitializeAnalyzeRiskGroup(QObject* receiver) {
    return BuildGroup(kAnalyzeRiskGroup, {}, receiver);
}
