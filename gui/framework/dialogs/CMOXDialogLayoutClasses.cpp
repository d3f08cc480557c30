/*
 * Turns a type number into a new layout object for a dialog or a document window. Two switches do
 * the work, one for each sort of owner, and the chosen class is constructed from the owner passed
 * in. CMOXDialogConfigurationManager consults its registered makers first, so a registered maker
 * overrides a case here. A number without a case yields null, and the manager then falls back to a
 * layout of the declared parts or, for a dialog that declares just its size, to the size-only one.
 * Nothing is remembered between calls.
 */
#include "gui/framework/dialogs/CMOXDialogLayoutClasses.h"

// The dialog is not tested for null here; BuildConfigurationObjForDialog returns early for a null
// one. The new object passes through the manager to its caller, who has to delete it. The type
// must be the dialog's own, because nothing here compares the two.
CMOXDialogConfiguration* MOXMakeDialogLayoutOfType(int32_t type, CMOXDialog* dialog) {
    switch (type) {
        case 1:
            return new CMOXDialogConfiguration_Get(dialog);
        // Stacked labels share one class, but the object is made from the dialog itself, whose
        // type stays 2 or 54. Sharing a class therefore does not merge the saved layouts of the
        // two.
        case 2:
        case 54:
            return new CMOXDialogConfiguration_CheckIn(dialog);
        case 3:
        case 55:
            return new CMOXDialogConfiguration_CheckOut(dialog);
        case 4:
            return new CMOXDialogConfiguration_AddFiles(dialog);
        // A case can be present and still go unused in a hosted build: type 9 is in neither hosted
        // set, so the manager returns null before it calls this function.
        case 9:
            return new CMOXDialogConfiguration_BranchMaintenance(dialog);
        case 10:
            return new CMOXDialogConfiguration_AttachToBrindel(dialog);
        case 11:
            return new CMOXDialogConfiguration_ViewServerLog(dialog);
        case 12:
            return new CMOXDialogConfiguration_FileProperties(dialog);
        case 13:
            return new CMOXDialogConfiguration_RepoProperties(dialog);
        case 14:
        case 193:
            return new CMOXDialogConfiguration_BranchProperties(dialog);
        case 16:
            return new CMOXDialogConfiguration_BranchDiffResults(dialog);
        // These four types are also in the hosted set of own layouts, so the manager can reach
        // this case in both sorts of build.
        case 19:
        case 20:
        case 21:
        case 22:
            return new CMOXDialogConfiguration_DiffMerge(dialog);
        case 23:
            return new CMOXDialogConfiguration_FiltersDlg(dialog);
        case 25:
            return new CMOXDialogConfiguration_ReportsDlg(dialog);
        case 26:
        case 27:
            return new CMOXDialogConfiguration_TriggersDlg(dialog);
        case 28:
            return new CMOXDialogConfiguration_CustomFieldsDlg(dialog);
        case 29:
            return new CMOXDialogConfiguration_WorkflowDlg(dialog);
        case 30:
            return new CMOXDialogConfiguration_BranchRepoBrowser(dialog);
        case 31:
            return new CMOXDialogConfiguration_BranchRepoFileBrowser(dialog);
        // Groups are ordered by their lowest number. Type 63 is therefore found here beside 32 and
        // 33, not between 62 and 66; look for a number in the earlier groups before adding a case
        // for it.
        case 32:
        case 33:
        case 63:
            return new CMOXDialogConfiguration_PromoteRebaseResultsDlg(dialog);
        case 34:
        case 35:
            return new CMOXDialogConfiguration_RollbackPromoteRebaseResultsDlg(dialog);
        case 36:
            return new CMOXDialogConfiguration_CreateRepository(dialog);
        case 37:
        case 38:
        case 39:
            return new CMOXDialogConfiguration_Rename(dialog);
        case 40:
        // Type 56 belongs to this group too, although 43 to 53 follow further down. All four
        // numbers are in the hosted set of own layouts.
        case 41:
        case 42:
        case 56:
            return new CMOXDialogConfiguration_RemoveFilesRepos(dialog);
        case 43:
            return new CMOXDialogConfiguration_CreateBranch(dialog);
        case 44:
            return new CMOXDialogConfiguration_RebaseBranch(dialog);
        case 47:
        case 48:
            return new CMOXDialogConfiguration_Labels(dialog);
        case 51:
            return new CMOXDialogConfiguration_EditLabel(dialog);
        case 52:
            return new CMOXDialogConfiguration_LabelDiff(dialog);
        // The two types part ways in a hosted build: 53 is in the manager's set of own layouts and
        // gets this class, while 192 is in neither set and gets no layout.
        case 53:
        case 192:
            return new CMOXDialogConfiguration_WorkingDirDiff(dialog);
        case 57:
            return new CMOXDialogConfiguration_BrindelBrowser(dialog);
        case 58:
            return new CMOXDialogConfiguration_PromoteBranch(dialog);
        case 59:
            return new CMOXDialogConfiguration_DuplicateChanges(dialog);
        case 60:
            return new CMOXDialogConfiguration_TrackChanges(dialog);
        case 61:
        case 62:
            return new CMOXDialogConfiguration_Move(dialog);
        case 66:
            return new CMOXDialogConfiguration_ExternalIssueViewDetails(dialog);
        case 67:
            return new CMOXDialogConfiguration_ExternalIssueFixDlg(dialog);
        case 70:
            return new CMOXDialogConfiguration_ShelveFiles(dialog);
        case 71:
        case 72:
            return new CMOXDialogConfiguration_EditShelf(dialog);
        case 73:
            return new CMOXDialogConfiguration_UnshelveFiles(dialog);
        case 74:
            return new CMOXDialogConfiguration_AddToShelf(dialog);
        case 75:
            return new CMOXDialogConfiguration_ShelfDiff(dialog);
        case 76:
            return new CMOXDialogConfiguration_EditWorkingDirectories(dialog);
        case 77:
            return new CMOXDialogConfiguration_CloakedRepositories(dialog);
        case 78:
        // Type 190 shares the class of 78. Neither is in a hosted set, so a hosted build keeps no
        // layout for them.
        case 190:
            return new CMOXDialogConfiguration_UserOptions(dialog);
        case 79:
            return new CMOXDialogConfiguration_ServerOptions(dialog);
        case 80:
            return new CMOXDialogConfiguration_ProxyServerMaintenance(dialog);
        case 81:
            return new CMOXDialogConfiguration_RDBMSAnalyzerDlg(dialog);
        case 82:
            return new CMOXDialogConfiguration_VoidCheckOut(dialog);
        case 83:
            return new CMOXDialogConfiguration_MailQueue(dialog);
        case 84:
            return new CMOXDialogConfiguration_ShadowFolders(dialog);
        case 90:
            return new CMOXDialogConfiguration_AvailableServers(dialog);
        case 95:
            return new CMOXDialogConfiguration_RetrieveUser(dialog);
        case 96:
        case 97:
            return new CMOXDialogConfiguration_EditSecurityGroup(dialog);
        case 99:
            return new CMOXDialogConfiguration_CreateShare(dialog);
        case 106:
            return new CMOXDialogConfiguration_ManageBookmarks(dialog);
        case 107:
            return new CMOXDialogConfiguration_CreateBaseRepository(dialog);
        case 108:
            return new CMOXDialogConfiguration_AddExistingBaseRepo(dialog);
        case 109:
            return new CMOXDialogConfiguration_UpgradeRDBMS(dialog);
        case 110:
            return new CMOXDialogConfiguration_MainlineDestination(dialog);
        case 111:
            return new CMOXDialogConfiguration_ResolveCustomFieldsWorkflow(dialog);
        case 112:
            return new CMOXDialogConfiguration_LegacyLabel(dialog);
        case 113:
            return new CMOXDialogConfiguration_LegacyLabelUpgrade(dialog);
        case 115:
            return new CMOXDialogConfiguration_DestroyMainline(dialog);
        case 127:
            return new CMOXDialogConfiguration_ChangelistDetails(dialog);
        case 150:
            return new CMOXDialogConfiguration_AddStateToWorkflow(dialog);
        case 151:
            return new CMOXDialogConfiguration_EditWorkflow(dialog);
        case 160:
            return new CMOXDialogConfiguration_SelectBranch(dialog);
        case 161:
            return new CMOXDialogConfiguration_SelectExternalReportOutputType(dialog);
        case 162:
            return new CMOXDialogConfiguration_SelectExternalReports(dialog);
        case 191:
            return new CMOXDialogConfiguration_SelectLabelFileList(dialog);
        case 200:
            return new CMOXDialogConfiguration_CodeReviewAddItem(dialog);
        // The numbers interleave: 201 and 203 share this class while 202 between them has its own,
        // so the labels must not be merged into a range.
        case 201:
        case 203:
            return new CMOXDialogConfiguration_CodeReviewListDlg(dialog);
        case 202:
            return new CMOXDialogConfiguration_CodeReviewFileDlg(dialog);
        case 215:
            return new CMOXDialogConfiguration_RollbackChangesDlg(dialog);
        // Unlike 200, which adds an item, this type is not in the manager's hosted sets and so
        // gets no layout there.
        case 216:
            return new CMOXDialogConfiguration_CodeReviewAddContainer(dialog);
        case 217:
            return new CMOXDialogConfiguration_ExportRepositoryToMainline(dialog);
        case 219:
            return new CMOXDialogConfiguration_EditBranchTemplate(dialog);
        case 220:
            return new CMOXDialogConfiguration_SelectBranchTemplate(dialog);
        case 222:
            return new CMOXDialogConfiguration_BranchTemplate(dialog);
        case 226:
            return new CMOXDialogConfiguration_CodeReviewReport(dialog);
        // Null here is an ordinary answer, not an error. Type 24, for example, has no case; if its
        // kind is kOwnClass and no maker is registered, the manager looks at the parts the dialog
        // declares and picks the parts layout or the size-only one.
        default:
            return nullptr;
    }
}

// The manager calls this after it has found that the window declares at least one part, so a
// window that declares none gets no object even when its type has a case below. A dialog's number
// does not belong here, since the manager asks just for types of the kWindow kind.
CMOXDialogConfiguration* MOXMakeWindowLayoutOfType(int32_t type, CVRMDIWindow* window) {
    switch (type) {
        // This is the one case that a hosted build can reach, as the manager turns away other
        // window types before the call.
        case 46:
            return new CMOXDialogConfiguration_AnnotateResults(window);
        case 64:
            return new CMOXDialogConfiguration_GraphicalHistoryWindow(window);
        case 65:
            return new CMOXDialogConfiguration_GraphicalBranchTreeWindow(window);
        // Types 68 and 69 have class names ending in Dlg, yet their owners are document windows
        // and their constructors take a CVRMDIWindow.
        case 68:
            return new CMOXDialogConfiguration_NewsAndInfoDlg(window);
        case 69:
            return new CMOXDialogConfiguration_WhatsNewDlg(window);
        case 196:
            return new CMOXDialogConfiguration_SourceView(window);
        case 205:
            return new CMOXDialogConfiguration_CodeReviewWindow(window);
        case 206:
            return new CMOXDialogConfiguration_AnalyzeRiskWindow(window);
        case 207:
            return new CMOXDialogConfiguration_UserListWindow(window);
        case 208:
            return new CMOXDialogConfiguration_SecurityGroupListWindow(window);
        case 209:
            return new CMOXDialogConfiguration_ShelfListWindow(window);
        // These are the window counterparts of the dialog types 201 and 203. The classes are
        // separate because a layout object is built from one sort of owner.
        case 210:
        case 211:
            return new CMOXDialogConfiguration_CodeReviewListWindow(window);
        case 212:
        case 213:
            return new CMOXDialogConfiguration_CodeReviewFileWindow(window);
        case 214:
            return new CMOXDialogConfiguration_PreviewView(window);
        case 225:
            return new CMOXDialogConfiguration_FindInFilesWindow(window);
        // After null the manager uses CMOXDialogConfiguration_Parts directly. There is no
        // size-only fallback for a window.
        default:
            return nullptr;
    }
}
