// The column header groups: checkable show/hide commands for the columns of
// a list, made from their text alone, unchecked, with no key sequence and no
// receiver. The list that owns the header checks them, stores each column's
// index in them and handles its menu's triggered(QAction *) itself; columns
// that must stay visible have their command disabled.
#include <QAction>

#include "gui/commands/CMOXActionsGroups.h"
#include "protocol/VRLoginUtils.h"

using namespace MOXActionGroups;

namespace {

constexpr const char* kTip = "Show/Hide Column";
constexpr unsigned kColumn = kCheckable | kNoKeys;

const Row kHistoryHeader[] = {
    {&CMOXActions::actionHistoryColVersion, "Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColUser, "User", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColTimestamp, "Timestamp", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColAction, "Action", nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionHistoryColChangelist, "Changelist", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColComments, "Comments", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColBranch, "Branch", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColFileName, "File Name", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColDestinationBranch, "Destination Branch", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColSourceBranch, "Source Branch", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColBranchVersion, "Branch Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColState, "State", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColLabel, "Label", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionHistoryColRepositoryPath, "Repository Path", nullptr, kTip, nullptr, kColumn},
};

const Row kListViewHeader[] = {
    {&CMOXActions::actionListColIcon, "Icon", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColFilename, "Filename", nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionListColVersion, "Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColStatus, "Status", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColSize, "Size", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColType, "Type", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColLastCheckIn, "Last Check In", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColCheckedOutBy, "Checked Out By", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColCheckOutLocation, "Check Out Location", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColCheckOutComputer, "Check Out Computer", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColCheckOutDate, "Check Out Date", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColLastModified, "Last Modified", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColRepository, "Repository", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionListColState, "State", nullptr, kTip, nullptr, kColumn},
};

const Row kAnnotateHeader[] = {
    {&CMOXActions::actionAnnotateColUser, "User", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColTimestamp, "Timestamp", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColVersion, "Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColEventType, "Event Type", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColChangeType, "Change Type", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColLineNumber, "Line #", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionAnnotateColContent, "Content", nullptr, kTip, nullptr, kColumn | kDisabled},
};

const Row kShelvesHeader[] = {
    {&CMOXActions::actionShelvesColShelfFile, "Shelf/File", nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionShelvesColOwner, "Owner", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColBranch, "Branch", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColChange, "Change", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColDescription, "Description", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColSharedWith, "Shared with users", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColVersion, "Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionShelvesColDateShelved, "Date Shelved", nullptr, kTip, nullptr, kColumn},
};

// The code review lists' headers take their texts from the models' column
// titles. The first-column, Filename, Repository, Versions, Status and Branch
// entries are shared by the two groups; the files header's sentinel is its
// Completed entry, so it builds over a list header on the same table.
const Row kCodeReviewListHeader[] = {
    {&CMOXActions::actionCRColReviewFile, CODEREVIEWCOL_REVIEWFILE, nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionCRColFilename, CODEREVIEWCOL_FILENAME, nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionCRColRepository, CODEREVIEWCOL_REPOSITORY, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColVersions, CODEREVIEWCOL_VERSIONS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColAuthors, CODEREVIEWCOL_AUTHORS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColReviewers, CODEREVIEWCOL_REVIEWERS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColStatus, CODEREVIEWCOL_STATUS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColDueDate, CODEREVIEWCOL_DUEDATE, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColNotes, CODEREVIEWCOL_NOTES, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColBranch, CODEREVIEWCOL_BRANCH, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColID, CODEREVIEWCOL_DBRECORDID, nullptr, kTip, nullptr, kColumn},
};

const Row kCodeReviewFilesHeader[] = {
    {&CMOXActions::actionCRColCompleted, CODEREVIEWCOL_MARKASCOMPLETED, nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionCRColReviewFile, CODEREVIEWCOL_FILE, nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionCRColFilename, CODEREVIEWCOL_FILENAME, nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionCRColRepository, CODEREVIEWCOL_REPOSITORY, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColVersions, CODEREVIEWCOL_VERSIONS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColStatus, CODEREVIEWCOL_STATUS, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColBranch, CODEREVIEWCOL_BRANCH, nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionCRColUnaddressed, CODEREVIEWCOL_NUMBERUNADDRESSED, nullptr, kTip, nullptr, kColumn},
};

const Row kAnalyzeRiskHeader[] = {
    {&CMOXActions::actionRiskColIcon, "Icon", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColRiskScore, "Risk Score", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColFilename, "Filename", nullptr, kTip, nullptr, kColumn | kDisabled},
    {&CMOXActions::actionRiskColVersion, "Version", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColStatus, "Status", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColSize, "Size", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColType, "Type", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColLastCheckIn, "Last Check In", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColCheckedOutBy, "Checked Out By", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColCheckOutLocation, "Check Out Location", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColCheckOutComputer, "Check Out Computer", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColLastModified, "Last Modified", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColRepository, "Repository", nullptr, kTip, nullptr, kColumn},
    {&CMOXActions::actionRiskColState, "State", nullptr, kTip, nullptr, kColumn},
};

}  // namespace

bool CMOXActions::InitializeHistoryHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kHistoryHeader, 0), nullptr);
}

bool CMOXActions::InitializeListViewHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kListViewHeader, 0), nullptr);
}

bool CMOXActions::InitializeAnnotateHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kAnnotateHeader, 0), nullptr);
}

bool CMOXActions::InitializeShelvesHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kShelvesHeader, 0), nullptr);
}

bool CMOXActions::InitializeCodeReviewListHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kCodeReviewListHeader, 0), nullptr);
}

bool CMOXActions::InitializeCodeReviewFilesHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kCodeReviewFilesHeader, 0), nullptr);
}

bool CMOXActions::InitializeAnalyzeRiskHeaderGroup(QObject*) {
    return Build(*this, MakeGroup(kAnalyzeRiskHeader, 0), nullptr);
}
