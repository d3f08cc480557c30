// The column header groups: checkable show/hide commands for the columns of
// a list, made from their text alone, unchecked, with no key sequence and no
// receiver. The list that owns the header checks them, stores each column's
// index in them and handles its menu's triggered(QAction *) itself; columns
// that must stay visible have their command disabled.
#include <QAction>

#include "gui/framework/commands/CMOXActionsGroups.h"
#include "protocol/VRLoginUtils.h"

using namespace MOXActionGroups;

namespace {

// One status tip serves all the columns, so the tip does not tell which column a command stands
// for; the text does.
constexpr const char* kTip = "Show/Hide Column";
// The flags are bits joined with OR, and a row adds kDisabled on top for a column that must stay.
// kToggled is left out because these commands have no handler of their own to receive a check
// state.
constexpr unsigned kColumn = kCheckable | kNoKeys;

// The number column is not filled, so a row's place in the table says nothing about the column's
// index in the list; the owner has to store that itself. Action is the row that cannot be switched
// off: Qt does not let the user trigger a disabled command, so its check mark stays as the owner
// set it.
const Row kHistoryHeader[] = {
    {&CMOXActions::actionHistoryColVersion, "Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColUser, "User", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColTimestamp, "Timestamp", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColAction, "Action", nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionHistoryColChangelist, "Changelist", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColComments, "Comments", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColBranch, "Branch", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColFileName, "File Name", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColDestinationBranch, "Destination Branch", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColSourceBranch, "Source Branch", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColBranchVersion, "Branch Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColState, "State", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColLabel, "Label", nullptr, kTip, kColumn},
    {&CMOXActions::actionHistoryColRepositoryPath, "Repository Path", nullptr, kTip, kColumn},
};

// Filename is the fixed column here, although it comes second, after Icon. Which column is fixed
// depends on the kDisabled flag alone and not on the row order.
const Row kListViewHeader[] = {
    {&CMOXActions::actionListColIcon, "Icon", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColFilename, "Filename", nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionListColVersion, "Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColStatus, "Status", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColSize, "Size", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColType, "Type", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColLastCheckIn, "Last Check In", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColCheckedOutBy, "Checked Out By", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColCheckOutLocation, "Check Out Location", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColCheckOutComputer, "Check Out Computer", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColCheckOutDate, "Check Out Date", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColLastModified, "Last Modified", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColRepository, "Repository", nullptr, kTip, kColumn},
    {&CMOXActions::actionListColState, "State", nullptr, kTip, kColumn},
};

// Content, the last row, is the fixed column. The sentinel is a different row, User, because a
// header's sentinel is its first row.
const Row kAnnotateHeader[] = {
    {&CMOXActions::actionAnnotateColUser, "User", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColTimestamp, "Timestamp", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColVersion, "Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColEventType, "Event Type", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColChangeType, "Change Type", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColLineNumber, "Line #", nullptr, kTip, kColumn},
    {&CMOXActions::actionAnnotateColContent, "Content", nullptr, kTip, kColumn | kDisabled},
};

// Shelf/File is both the first row and the fixed column.
const Row kShelvesHeader[] = {
    {&CMOXActions::actionShelvesColShelfFile, "Shelf/File", nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionShelvesColOwner, "Owner", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColBranch, "Branch", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColChange, "Change", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColDescription, "Description", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColSharedWith, "Shared with users", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColVersion, "Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionShelvesColDateShelved, "Date Shelved", nullptr, kTip, kColumn},
};

// The code review lists' headers take their texts from the models' column
// titles. The first-column, Filename, Repository, Versions, Status and Branch
// entries are shared by the two groups; the files header's sentinel is its
// Completed entry, so it builds over a list header on the same table.
const Row kCodeReviewListHeader[] = {
    {&CMOXActions::actionCRColReviewFile, CODEREVIEWCOL_REVIEWFILE, nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionCRColFilename, CODEREVIEWCOL_FILENAME, nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionCRColRepository, CODEREVIEWCOL_REPOSITORY, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColVersions, CODEREVIEWCOL_VERSIONS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColAuthors, CODEREVIEWCOL_AUTHORS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColReviewers, CODEREVIEWCOL_REVIEWERS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColStatus, CODEREVIEWCOL_STATUS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColDueDate, CODEREVIEWCOL_DUEDATE, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColNotes, CODEREVIEWCOL_NOTES, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColBranch, CODEREVIEWCOL_BRANCH, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColID, CODEREVIEWCOL_DBRECORDID, nullptr, kTip, kColumn},
};

// Completed has to stay the first row. Were Review File moved to the top, the sentinel would be an
// entry that the list header also fills, and the group would look built already on a table that
// holds a list header. The shared first-column entry takes CODEREVIEWCOL_FILE here but
// CODEREVIEWCOL_REVIEWFILE in the list's table, so its text depends on the group that made it.
// Three columns are fixed here, against two in the list's header.
const Row kCodeReviewFilesHeader[] = {
    {&CMOXActions::actionCRColCompleted, CODEREVIEWCOL_MARKASCOMPLETED, nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionCRColReviewFile, CODEREVIEWCOL_FILE, nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionCRColFilename, CODEREVIEWCOL_FILENAME, nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionCRColRepository, CODEREVIEWCOL_REPOSITORY, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColVersions, CODEREVIEWCOL_VERSIONS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColStatus, CODEREVIEWCOL_STATUS, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColBranch, CODEREVIEWCOL_BRANCH, nullptr, kTip, kColumn},
    {&CMOXActions::actionCRColUnaddressed, CODEREVIEWCOL_NUMBERUNADDRESSED, nullptr, kTip, kColumn},
};

// The rows are close to those of kListViewHeader, with Risk Score added and Check Out Date left
// out. They fill their own actionRiskCol entries, so a change to a column title that both lists
// show has to be made in both tables.
const Row kAnalyzeRiskHeader[] = {
    {&CMOXActions::actionRiskColIcon, "Icon", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColRiskScore, "Risk Score", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColFilename, "Filename", nullptr, kTip, kColumn | kDisabled},
    {&CMOXActions::actionRiskColVersion, "Version", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColStatus, "Status", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColSize, "Size", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColType, "Type", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColLastCheckIn, "Last Check In", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColCheckedOutBy, "Checked Out By", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColCheckOutLocation, "Check Out Location", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColCheckOutComputer, "Check Out Computer", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColLastModified, "Last Modified", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColRepository, "Repository", nullptr, kTip, kColumn},
    {&CMOXActions::actionRiskColState, "State", nullptr, kTip, kColumn},
};

}  // namespace

// The receiver's name is commented out because the argument is ignored: header commands have no
// slots, and BuildGroup gets a null receiver whatever the caller passes. MakeHeader makes a
// temporary group from the rows alone, and that temporary ends with the statement, so nothing may
// keep a pointer to it. The sentinel is Version.
bool CMOXActions::InitializeHistoryHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kHistoryHeader), {}, nullptr);
}

// The sentinel is the Icon entry. The commands come back unchecked, so the list has to check the
// visible columns before it shows the menu.
bool CMOXActions::InitializeListViewHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kListViewHeader), {}, nullptr);
}

// Builds the seven annotate columns; Content is disabled from the start, so the owner has to check
// it in code.
bool CMOXActions::InitializeAnnotateHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kAnnotateHeader), {}, nullptr);
}

// Here the sentinel, Shelf/File, is also the disabled entry. Being disabled does not matter to the
// sentinel's role, which depends on the entry having been made.
bool CMOXActions::InitializeShelvesHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kShelvesHeader), {}, nullptr);
}

// The sentinel is Review File, an entry that the files header fills as well. The order of the two
// calls therefore matters on a shared table: the list header can come first, but after a files
// header its sentinel is already set.
bool CMOXActions::InitializeCodeReviewListHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kCodeReviewListHeader), {}, nullptr);
}

// Its sentinel, Completed, does not occur in the list header's table, so an earlier list header
// does not stop this group from being built.
bool CMOXActions::InitializeCodeReviewFilesHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kCodeReviewFilesHeader), {}, nullptr);
}

// The sentinel is the Icon entry of the risk list, which is a different entry from the file list's
// Icon, so the two headers do not block each other.
bool CMOXActions::InitializeAnalyzeRiskHeaderGroup(QObject* /*receiver*/) {
    return BuildGroup(MakeHeader(kAnalyzeRiskHeader), {}, nullptr);
}
