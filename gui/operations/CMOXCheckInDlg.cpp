/*
 * Checks in a selection of files, or the files checked out from a repository. exec decides whether
 * the dialog opens at all: it lists a repository's files, applies the server's policies and
 * refuses when nothing can go. accept then verifies the comment, settles code review, label and
 * changelist, turns the form into options and paths, runs the transfer and chooses by its status
 * between closing and staying open. m_fileList ties these steps together: its file entries, in
 * order, match the paths sent and the results returned, which is how finished files can be pruned
 * for another attempt.
 */
#include "gui/operations/CMOXCheckInDlg.h"

#include <QCheckBox>
#include <QIcon>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextEdit>

#include <algorithm>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXCheckinForm.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/CRepositoryObj.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

// Holds a renamable field code, so it has to pass through the document's replacement before it is
// shown.
const char* const kMOXCheckInAttachChangelistErrorPrefix = "Error attaching changelist to %DFLS_L%: ";

namespace {

// The security command of changing a file's workflow state.
constexpr uint32_t kMOXChangeStateCommand = 72;

// Gives paths one form for comparing and cutting: "main/src//" becomes "main/src", and a path of
// slashes alone becomes empty.
std::string WithoutTrailingSlashes(const CZQString& path) {
    std::string text = path.GetSafeStringPtr();
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// The repository path that holds every file of the list and the given
// repository: their longest common run of whole components.
std::string CommonRepository(const CMOXFileList* files, const CZQString& repository) {
    // The search starts from the given repository and shortens it per file. With "main/src/gui"
    // and a file in "main/src/comms", the last component is cut once, leaving "main/src", which
    // holds both.
    std::string common = WithoutTrailingSlashes(repository);
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item || !item->IsFile()) continue;
        const std::string path = WithoutTrailingSlashes(item->m_repositoryPath);
        if (common.empty()) {
            common = path;
            continue;
        }
        // Comparing with the slash added keeps the match on whole components: "main/src" holds
        // "main/src/gui" but not "main/src2".
        const auto holds = [&path](const std::string& folder) {
            return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
        };
        while (!common.empty() && !holds(common)) {
            const size_t slash = common.rfind('/');
            common = slash == std::string::npos ? std::string() : common.substr(0, slash);
        }
    }
    return common;
}

}  // namespace

// The form base class creates the widgets; this class connects the ones whose actions it supplies.
// The Attach button is wired just when attaching is offered.
CMOXCheckInDlg::CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                               const CMOXFileListObj* repositoryItem, bool multiRepository,
                               const CZQString& mainline)
    : CMOXCheckinForm(parent, doc, branch, repositoryItem, multiRepository, mainline) {
    if (AttachOffered())
        connect(m_buttonIntegrateWithZQ, &QPushButton::clicked, this, &CMOXCheckInDlg::slotIntegrateWithVUDur);
    connect(m_buttonSelectCodeReview, &QPushButton::clicked, this, &CMOXCheckInDlg::slotSelectCodeReview);
    connect(m_buttonDiff, &QPushButton::clicked, this, &CMOXCheckInDlg::slotDoDiff);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXCheckInDlg::slotRecursiveToggle);
}

CMOXCheckInDlg::~CMOXCheckInDlg() = default;

// The list is built first so that the count and the attach dialog see the same files. A false
// return from Attach rejects this dialog, which abandons the check-in.
void CMOXCheckInDlg::slotIntegrateWithVUDur() {
    BuildFileList();
    if (FileCount() == 0) {
        VRMessageBox(CZQString(kMOXCheckInNothingToAttachText), this, QMessageBox::NoIcon);
        return;
    }
    if (!m_attach->Attach(this, m_branch, Repository(), m_fileList, m_editComments, CZQString("Cancel Check In")))
        reject();
}

bool CMOXCheckInDlg::PrepareAttachAtCheckIn() {
    // A repository's list is fetched again, so that what goes is what the
    // attach dialog would now be given.
    BuildFileList();
    if (FileCount() > 0) return true;
    VRMessageBox(CZQString(kMOXCheckInNothingToAttachText), this, QMessageBox::NoIcon);
    return false;
}

// Works on a single file and silently does nothing when SingleFile gives none. The keyboard focus
// goes back to the comment afterwards.
void CMOXCheckInDlg::slotDoDiff() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXFileListObj* file = SingleFile();
    if (!doc || !file) return;
    // The current location, else the check-out folder, else the repository's.
    CZQString folder = file->GetCheckoutWorkDir() ? *file->GetCheckoutWorkDir() : file->m_checkoutLocation;
    if (folder.IsEmpty()) folder = MOXRepositoryWorkingDir(m_repositoryItem);
    CZQString serverPath = file->m_repositoryPath;
    serverPath += "/";
    serverPath += file->m_name;
    CZQString encoding;
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc->ClientCache()->GetMainlineOptions(MOXMainlineOf(file->m_repositoryPath), true, this);
    // Without mainline options the encoding is passed on as it was constructed.
    if (options) options->GetEncodingForFileType(file->m_fileType, encoding);
    CMOXAdvancedDiffDlg diff(doc, m_branch, serverPath, file->m_version, false, folder, false, file->m_fileType,
                             encoding, this);
    diff.DoQuickDiff();
    m_editComments->setFocus();
}

// Returning 0, the value of QDialog::Rejected, means the dialog was never shown. The checks run in
// a fixed order: the list must exist before it is shown or judged, and the refusals about missing
// folders and files come after the list has been built.
int CMOXCheckInDlg::exec() {
    const bool noFiles = !m_fileList || m_fileList->GetCount() == 0;
    if (noFiles && !m_repositoryItem) {
        const bool unmapped = m_missingWorkingDirectory && m_noFiles;
        VRMessageBox(CZQString(unmapped ? kMOXCheckInNoWorkingDirectoryText : kMOXCheckInNoFilesText), this,
                     QMessageBox::NoIcon);
        return 0;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (noFiles) {
        // The repository's check-outs are listed here (again when Recursive
        // turns on).
        m_recursiveMode = true;
        const bool recursive =
            doc && doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInRecursive);
        // setChecked below emits toggled only on a change of state. When Recursive is wanted and
        // the box is still off, that signal brings about the listing, so building here as well
        // would do it twice; in the other cases the list is built here.
        if (!recursive || m_checkRecursive->isChecked()) BuildFileList();
        m_checkRecursive->setEnabled(true);
        m_checkRecursive->setChecked(recursive);
    }
    ShowFiles();
    // Comes after the list is shown, so that a policy which disables Attach has the last word over
    // what the list enabled.
    if (!ApplyRepositoryPolicies()) return 0;
    CMOXBranchTreeModel* branches =
        doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    // The permission is asked for a branch the tree model knows in this mainline. If the user may
    // not change states there, the workflow controls are disabled as a group.
    if (branches && branches->FindBranchIDByName(m_branch, Mainline()) != 0xFFFFFFFFu &&
        !doc->ClientCache()->CanUserDo(Repository(), m_branch, kMOXChangeStateCommand)) {
        m_widgetWorkflow->setEnabled(false);
        m_stateFollowsBox = false;
    }
    // The two flags give three outcomes: both set refuses for lack of a working folder, a missing
    // folder alone asks whether to go on with the rest, and no files alone refuses plainly.
    if (m_missingWorkingDirectory && m_noFiles) {
        VRMessageBox(CZQString(kMOXCheckInNoWorkingDirectoryText), this, QMessageBox::NoIcon);
        return 0;
    }
    if (m_missingWorkingDirectory &&
        CMOXDesktopPrompt::Ask(this, CZQString(kMOXCheckInSomeWithoutWorkingDirectoryQuestion),
                                      {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) != CVRMessageBox::MBYes)
        return 0;
    if (m_noFiles) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        return 0;
    }
    // Runs after ApplyRepositoryPolicies, so a requirement found across all listed repositories is
    // applied over the one repository's policy.
    ApplyCodeReviewRequirement();
    return CMOXDialog::exec();
}

// A requirement that cannot be determined counts as disabled. kEnable leaves the code review group
// as it already is; the other two settings reconfigure it.
void CMOXCheckInDlg::ApplyCodeReviewRequirement() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQStringList repositories;
    ListedRepositories(repositories);
    int32_t requirement = CMOXCodeReviewRepoSettings::kEnable;
    if (!doc->DetermineCodeReviewRequirementForCheckIn(m_branch, repositories, requirement))
        requirement = CMOXCodeReviewRepoSettings::kDisable;
    if (requirement == CMOXCodeReviewRepoSettings::kDisable || requirement == CMOXCodeReviewRepoSettings::kRequire)
        m_codeReview->SetUp(requirement);
}

uint8_t CMOXCheckInDlg::SendNewChangelistActions() {
    return SendChangelistTrackerActions(this, GetClientDoc(), Mainline(), *m_changelist);
}

// Sends the attach and fix actions chosen while a new changelist was being named. With no
// changelist chosen, or either list absent, there is nothing to send and the result is OK.
uint8_t CMOXCheckInDlg::SendChangelistTrackerActions(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                     const CMOXChangelistOptionGroup& changelist) {
    CMOXAttachActionList* attach = changelist.GetNewAttachActions();
    CMOXFixDefectActionList* fix = changelist.GetNewFixActions();
    if (!doc || !doc->Comms() || changelist.m_chosenId == kMOXNoChangelist || !attach || !fix)
        return kCmdStatusOK;
    // The actions were picked before the changelist had an id, so each one is stamped with it
    // here, before they are sent.
    for (uint32_t i = 1; i <= attach->GetCount(); ++i)
        if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->m_changelistID = changelist.m_chosenId;
    // The attach actions go out on their own with an empty fix list; the fix actions follow in a
    // separate request, and the status returned is that request's.
    doc->ProcessPendingAttachments(parent, *attach, CMOXFixDefectActionList(), 0);
    CMOXComms* comms = doc->Comms();
    const CMOXResult result =
        comms->ResultOf(comms->SaveBrindelEventActionsToChangelist(fix, mainline, changelist.m_chosenId));
    CZQString prefix(kMOXCheckInAttachChangelistErrorPrefix);
    MOXShowFailure(parent, doc->ReplaceRenamableFieldCodesInCZQString(prefix), result);
    return result.status;
}

// Returns false when the policies could not be fetched, and exec then gives up. Without a document
// or connection object, it returns true and no policy is applied.
bool CMOXCheckInDlg::ApplyRepositoryPolicies() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return true;
    std::unique_ptr<CRepositoryObjStub> policies;
    CMOXConnectionScope connection(*doc);
    // The result starts as the outcome of connecting and is replaced by that of the request once
    // connected, so a single test below covers both failures.
    CMOXResult result = doc->Comms()->ResultOf(connection.Status());
    if (connection.IsConnected()) {
        result = doc->Comms()->GetRepositoryPolicies(Repository(), m_branch, policies);
        // Released before any failure is told, so the connection is not held while a message waits
        // for the user.
        connection.Release();
    }
    // The dialog does not open: its box, one an outage, else the status
    // bar, and the activity log say why.
    if (!result.Ok()) {
        MOXTellStatusFailure(doc, this, CZQString(kMOXCheckInErrorPrefix), result);
        return false;
    }
    const CRepositoryObjStub* repository = policies.get();
    // With several repositories, one repository's policies do not speak for the whole list and are
    // left unapplied.
    if (!repository || m_multiRepository) return true;
    const CMOXZQProRepositoryIntegration& integration = repository->GetVUDurIntegrationSettings();
    m_attachPoliciesAllDisabled = integration.m_defectMode == CMOXZQProRepositoryIntegration::kDisabled &&
                                  integration.m_testCaseMode == CMOXZQProRepositoryIntegration::kDisabled &&
                                  integration.m_requirementMode == CMOXZQProRepositoryIntegration::kDisabled;
    // Attaching disabled for every kind disables Attach, even where
    // Recursive (on by default) has just enabled it.
    if (m_attachPoliciesAllDisabled) m_buttonIntegrateWithZQ->setEnabled(false);
    const int32_t policy = repository->GetCodeReviewSettings().m_onCheckin;
    if (policy == CMOXCodeReviewRepoSettings::kDisable || policy == CMOXCodeReviewRepoSettings::kRequire)
        m_codeReview->SetUp(policy);
    return true;
}

// Checks the one comment against the rules of each operation the check-in will perform, stopping
// at the first refusal. For a single file with both the state and label boxes ticked, that means
// three checks: the check-in, the state change and the label.
bool CMOXCheckInDlg::CommentsAccepted(const CZQString& comment) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return true;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const char* text = comment.GetSafeStringPtr();
    const uint32_t files = FileCount();
    // With several files and the box off, the check-in rule is not tested here; the state and
    // label rules below still are.
    if (m_checkApplyCommentsToAll->isChecked() || files == 1) {
        VerifyCommentLengthOption operation = kCommentForCheckin;
        const CMOXFileListObj* single = SingleFile();
        // A single file's check-out of either marked kind takes the rules of
        // codes 8 (0x20000) and 9 (0x40000).
        if (single && (single->m_flags & CMOXFileListObj::kFlagUserCheckoutModified))
            operation = kCommentForPromoteRebase;
        else if (single && (single->m_flags & CMOXFileListObj::kFlagUserCheckoutFlag40))
            operation = kCommentForDuplicateChanges;
        if (!cache->VerifyAndReportRequiredComments(text, this, Mainline(), operation)) return false;
    }
    if (m_checkChangeState->isChecked() &&
        !cache->VerifyAndReportRequiredComments(text, this, Mainline(), kCommentForStateChange))
        return false;
    return !m_checkLabel->isChecked() || cache->VerifyAndReportRequiredComments(text, this, Mainline(), kCommentForLabel);
}

// Most refusals return with the dialog still open. After the transfer, the status decides between
// closing, rejecting for an ended session, and staying open with the finished files removed.
void CMOXCheckInDlg::accept() {
    const CZQString comment = CZQStringFromQString(m_editComments->toPlainText().trimmed());
    // A repository's list that could not be read leaves nothing to check in.
    if (!m_fileList || (m_recursiveMode ? FileCount() == 0 : m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        reject();
        return;
    }
    if (!CommentsAccepted(comment)) return;
    // The question is asked when the box is both ticked and enabled, the same test that later sets
    // skipServerAutoMerge. Any answer but Yes returns to the dialog.
    if (m_checkSkipServerAutoMerge->isChecked() && m_checkSkipServerAutoMerge->isEnabled() &&
        CMOXDesktopPrompt::Ask(this, CZQString(kMOXCheckInSkipAutoMergeQuestion),
                                      {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) != CVRMessageBox::MBYes)
        return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXConnectionScope connection(*doc);
    CMOXResult result = doc->Comms()->ResultOf(connection.Status());
    // A reference into result, not a copy: assigning the transfer's result below also updates
    // status, and writing status changes what is reported at the end. Keep result one object
    // throughout.
    uint8_t& status = result.status;
    // Remembered now because the connection is released before the message is chosen.
    const bool connected = connection.IsConnected();
    std::vector<uint8_t> statuses;
    std::vector<bool> released;
    // This value stands for no code review; Settle may replace it, and the refresh at the end
    // tests for it.
    uint32_t codeReview = 0xFFFFFFFFu;
    if (status == kCmdStatusOK) {
        CZQString label;
        bool replaceLabel = false;
        CMOXChangelistSettleRules rules;
        rules.mainline = Mainline();
        rules.branch = m_branch;
        rules.parent = this;
        rules.files = m_fileList;
        rules.offerAttach = m_buttonIntegrateWithZQ->isVisibleTo(this) && m_buttonIntegrateWithZQ->isEnabled();
        rules.attachRepository = Repository();
        ListedRepositories(rules.integrationRepositories);
        rules.checkEveryRecord = true;
        rules.conflictTitle = "Check In Files";
        // The three are settled in this order and the first refusal skips the rest, so a
        // changelist is not settled for a check-in stopped at its review or label.
        if (!m_codeReview->Settle(this, comment, codeReview) || !m_label->Settle(this, label, replaceLabel) ||
            !m_changelist->Settle(rules))
            return;
        // Must precede the base path and item list below, since it builds m_fileList again and
        // those have to describe the list as it then stands.
        if (rules.offerAttach && !PrepareAttachAtCheckIn()) {
            connection.Release();
            VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
            reject();
            return;
        }
        // The index is compared with the kKeepCheckedOut family of constants, so the combo's
        // entries must stay in the order of those values.
        const int local = m_comboHandleLocalFiles->currentIndex();
        // Each file goes by its path below one repository that holds them
        // all: a recursive list's files are those listed here (cloaked
        // repositories and pending changes left out), and a selection's
        // files of several repositories each keep their own.
        const std::string base = CommonRepository(m_fileList, Repository());
        CMOXCheckinOptions options;
        options.branch = m_branch;
        options.repository = CZQString::fromUTF8(base.c_str());
        options.userName = doc->Comms()->GetUserName();
        options.comment = comment;
        options.checkinLabel = label;
        options.overwriteLabel = replaceLabel;
        options.keepCheckedOut = local == kKeepCheckedOut;
        // Keeping the files checked out also fetches them after the check-in, so that choice sets
        // both this flag and keepCheckedOut.
        options.getAfterCheckin = local == kGetAfterCheckIn || local == kKeepCheckedOut;
        options.removeLocalCopy = local == kRemoveLocalCopy;
        options.makeWritable = m_checkMakeWritable->isChecked();
        options.updateVersionIfUnchanged = m_checkAllowNULLCheckIn->isChecked();
        options.skipServerAutoMerge = m_checkSkipServerAutoMerge->isChecked() && m_checkSkipServerAutoMerge->isEnabled();
        options.stateId = m_checkChangeState->isChecked() ? m_state->StateId() : 0;
        options.codeReviewId = codeReview;
        const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
            doc->ClientCache()->GetMainlineOptions(Mainline(), true, this);
        // Stays false when the mainline's options could not be obtained.
        options.withoutCheckout = mainlineOptions && mainlineOptions->GetAllowCheckinWithoutCheckout();
        // The options point at lists owned by m_attach, which must stay unchanged until Run has
        // returned. An empty list is not passed at all.
        if (m_attach->AttachActions().GetCount() > 0) options.attachActions = &m_attach->AttachActions();
        if (m_attach->ExternalAttachments().GetCount() > 0)
            options.externalAttachments = &m_attach->ExternalAttachments();
        options.fromCheckoutFolders = true;
        std::vector<CZQString> items;
        // The attach dialog's entries name the files by record id.
        std::vector<uint32_t> recordIds;
        // Repository and null entries are skipped, so items and recordIds share their indexes.
        // PruneCheckedIn filters the list the same way, and the two must stay in step.
        for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i) {
            const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
            if (!item || !item->IsFile()) continue;
            const std::string repository = WithoutTrailingSlashes(item->m_repositoryPath);
            // With base "main/src" (8 characters) and a file a.cpp in "main/src/gui" (12),
            // substr(9) steps over the slash and gives "gui", so the item is "gui/a.cpp". A file
            // in base itself goes as "a.cpp".
            std::string below =
                repository.size() > base.size() ? repository.substr(base.size() + 1) + "/" : std::string();
            below += item->m_name.GetSafeStringPtr();
            items.push_back(CZQString::fromUTF8(below.c_str()));
            recordIds.push_back(item->m_recordID);
        }
        CMOXProgressDlg progress(this, CZQString("Checking In Files..."), true, g_ppixmapCheckIn);
        progress.SetLabelText(CZQString("Checking In Files..."));
        // One step per entry of the list, repository entries included.
        const int entries = m_fileList ? static_cast<int>(m_fileList->GetCount()) : 0;
        progress.SetRange(0, entries + (m_recursiveMode ? 1 : 0));
        progress.show();
        CMOXDesktopCheckin checkin(this, doc, &progress);
        checkin.options = options;
        checkin.changelistId = m_changelist->m_chosenId;
        checkin.applyCommentsToAll = m_checkApplyCommentsToAll->isChecked() || FileCount() == 1;
        checkin.fixActions = &m_attach->FixActions();
        checkin.recordIds = recordIds;
        result = checkin.Run(items);
        // The statuses say how each file fared; released says which files may leave the list. Both
        // keep the order of the items.
        for (const CMOXCheckinFileResult& file : checkin.Files()) {
            statuses.push_back(file.status);
            released.push_back(file.released);
        }
        progress.close();
        // Done before the tests below, so that a file left unrecorded turns an OK run into a
        // failure and keeps the dialog from closing as a success.
        if (status == kCmdStatusOK && m_editingPendingCheckin) MarkNotRecorded(statuses, status);
        // none_of is true for an empty vector, so a run that reports no files also counts as
        // having checked in none.
        const bool noneCheckedIn =
            std::none_of(statuses.begin(), statuses.end(), [](uint8_t file) { return file == kCmdStatusOK; });
        if (status == kCmdStatusOK && m_recursiveMode && checkin.NothingCheckedOut() && noneCheckedIn) {
            // The repository holds no file of the user's to check in.
            connection.Release();
            VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
            reject();
            return;
        }
        // A refused tracker action is told where it is sent.
        if (status == kCmdStatusOK) status = SendNewChangelistActions();
        // Released before the messages below, which may wait for the user.
        connection.Release();
    }
    // A check-in that came with the server's message shows it alone. A
    // session the server ended is told by the log-off that follows; a
    // connect that failed leaves the dialog open: in an outage already
    // boxed the status bar says why.
    const CZQString prefix(status == CMOXTransferEngine::kStatusCheckedInWithMessage ? "" : kMOXCheckInErrorPrefix);
    if (connected)
        MOXShowFailure(this, prefix, result, nullptr, kMOXLogOffTellsSessionEnd);
    else
        MOXTellFailure(doc, this, prefix, result, nullptr, kMOXLogOffTellsSessionEnd);
    // Recorded for an OK status alone; any other outcome clears it.
    m_keptCheckedOut = status == kCmdStatusOK && m_comboHandleLocalFiles->currentIndex() == kKeepCheckedOut;
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, Mainline(), m_changelist->m_chosenId);
    // These statuses close the dialog as accepted, although not all of them are full successes:
    // unresolved conflicts and a cancelled run close it too.
    if (status == kCmdStatusOK || status == kCmdStatusUnresolvedMergeConflicts || status == kCmdStatusCancelled ||
        status == kCmdStatusCannotEditHiddenFile || status == CMOXTransferEngine::kStatusCheckedInWithMessage) {
        if (codeReview != 0xFFFFFFFFu && doc->ClientCache())
            doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(Mainline(), codeReview,
                                                                                              nullptr);
        // Calls QDialog's accept directly, passing over the classes in between.
        QDialog::accept();
    } else if (status == kCmdStatusNotLoggedIn) {
        // Set before reject, so the flag is already in place when the dialog closes.
        m_sessionEnded = true;
        reject();
    } else if (PruneCheckedIn(released)) {
        m_filesRemoved = true;
        ShowFiles();
    }
}

// Turns each skipped file into one not checked out and gives the whole run that status. {OK,
// skipped} becomes {OK, not checked out}, and accept sees its own result change, because status
// refers to it there.
void CMOXCheckInDlg::MarkNotRecorded(std::vector<uint8_t>& statuses, uint8_t& status) {
    // Into a changelist every file the run reached is recorded; one still
    // skipped is one the user does not hold checked out.
    for (uint8_t& file : statuses) {
        if (file != kCmdStatusFileSkipped) continue;
        file = kCmdStatusNotCheckedOut;
        status = kCmdStatusNotCheckedOut;
    }
}

// Removes the released files and then repositories left without files; returns whether anything
// went. With rows A, f1, B, f2 and released {false, true}, f2 goes first, then B, which has
// nothing after it, leaving A and f1.
bool CMOXCheckInDlg::PruneCheckedIn(const std::vector<bool>& released) {
    // A repository's own list went file by file like a selection; one that
    // could not be read went as a whole, and nothing is known of its files.
    if (!m_fileList) return false;
    // released has one position per file item, in list order. A file the
    // run left alone (missing locally, refused at a question, skipped) is
    // still checked out and stays for another attempt.
    std::vector<uint32_t> fileRows;
    for (uint32_t i = 1; i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile()) fileRows.push_back(i);
    bool removed = false;
    // Going backwards keeps the remaining row numbers valid, as a removal shifts just the rows
    // after it. Files beyond the end of released have no result and stay.
    for (size_t k = fileRows.size(); k-- > 0;) {
        if (k >= released.size() || !released[k]) continue;
        // The item is freed explicitly and its slot then taken out, so the list must not be read
        // at this row in between.
        delete m_fileList->FetchMOXFileListObjAt(fileRows[k]);
        m_fileList->RemoveItemsAt(1, fileRows[k]);
        removed = true;
    }
    // Also backwards, so emptied neighbours fall in turn: once the last repository is gone, the
    // one before it has no successor and goes next. Row 1 is outside the loop and is kept.
    for (uint32_t i = m_fileList->GetCount(); i > 1; --i) {
        const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
        const CMOXFileListObj* next = i < m_fileList->GetCount() ? m_fileList->FetchMOXFileListObjAt(i + 1) : nullptr;
        if (item && item->IsRepository() && (!next || next->IsRepository())) {
            delete item;
            m_fileList->RemoveItemsAt(1, i);
            removed = true;
        }
    }
    return removed;
}
