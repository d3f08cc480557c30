// The icon set: every global with its image and size, the composite
// file-state icons, failed loads against a collection lacking a few images,
// reloading and unloading, and a picture of the whole set for the eye.
#include <QtTest>

#include <QPainter>
#include <QSet>
#include <iterator>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtImageUtils.h"
#include "support/qt/QtTestMain.h"

namespace {

// One expected icon. The slot is the address of the global and not its present value, so the
// tables can be built before anything is loaded and stay valid while loads and unloads change the
// pointers. Read it through *slot at the moment of the check.
struct IconCase {
    QPixmap** slot;
    const char* name;
    int width;
    int height;
};

// The main set, one row for each global. Sizes are in image pixels, so a picture named with "@2x"
// is listed at its full size: ":/connectbanner" is 412 by 72 and ":/connectbanner@2x" is 824 by
// 144. The order of the rows has no effect on the checks, but their number is checked, so a new
// row also needs the count raised in the first test.
const IconCase kMainSetCases[] = {
    {&g_ppixmapAbout, ":/about", 16, 16},
    {&g_ppixmapAboutRegUtil, ":/aboutregutil", 32, 32},
    {&g_ppixmapAdd, ":/add", 16, 16},
    {&g_ppixmapAddBookmark, ":/addbookmark", 16, 16},
    {&g_ppixmapAddExistingMainlineBranch, ":/addexistingmainlinebranch", 16, 16},
    {&g_ppixmapAddFile, ":/addfile", 16, 16},
    {&g_ppixmapAddToShelf, ":/addto_shelf", 16, 16},
    {&g_ppixmapAdvancedFilter, ":/advancedfilter", 16, 16},
    {&g_ppixmapAnalyzeRisk, ":/analyze_risk", 16, 16},
    {&g_ppixmapAnalyzeRisk32, ":/analyze_risk_32x32", 32, 32},
    {&g_ppixmapAnalyzeUtil, ":/analyzeutil", 16, 16},
    {&g_ppixmapAnalyzeUtil32, ":/analyzeutil_32x32", 32, 32},
    {&g_ppixmapAnnotate, ":/annotate", 16, 16},
    {&g_ppixmapAnnotate32, ":/annotate_32x32", 32, 32},
    {&g_ppixmapAnnotatePositionMarker, ":/annotateposition", 15, 12},
    {&g_ppixmapAnnotatePositionMarkerClear, ":/annotatepositionclear", 15, 12},
    {&g_ppixmapArrowLeft, ":/arrowleft", 14, 14},
    {&g_ppixmapArrowRight, ":/arrowright", 14, 14},
    {&g_ppixmapAttachToExternal, ":/attach_to_external", 16, 16},
    {&g_ppixmapBaseRepoClosed, ":/baserepoclosed", 16, 16},
    {&g_ppixmapBaseRepoOpened, ":/baserepoopened", 16, 16},
    {&g_ppixmapBranch, ":/branch", 16, 16},
    {&g_ppixmapBranch2x, ":/branch@2x", 32, 32},
    {&g_ppixmapBranchAttributes, ":/branch_attributes", 16, 16},
    {&g_ppixmapBranchBaselineFrozen, ":/branchbaseline_frozen", 16, 16},
    {&g_ppixmapBranchBaselineIndexingOn, ":/baseline_branch_indexing_on", 16, 16},
    {&g_ppixmapBranchDeletedBaseline, ":/branchdeletedbaseline", 16, 16},
    {&g_ppixmapBranchDeletedSnapshot, ":/branchdeletedsnapshot", 16, 16},
    {&g_ppixmapBranchDeletedWorkspace, ":/branchdeletedworkspace", 16, 16},
    {&g_ppixmapBranchDiff, ":/branchdiff", 16, 16},
    {&g_ppixmapBranchError, ":/branchbaseline_error", 16, 16},
    {&g_ppixmapBranchFrozenIndexingOn, ":/frozen_branch_indexing_on", 16, 16},
    {&g_ppixmapBranchHiddenIndexingOn, ":/hidden_branch_indexing_on", 16, 16},
    {&g_ppixmapBranchInactiveBaseline, ":/branchinactivebaseline", 16, 16},
    {&g_ppixmapBranchInactiveMainline, ":/branchinactivemainline", 16, 16},
    {&g_ppixmapBranchInactiveSnapshot, ":/branchinactivesnapshot", 16, 16},
    {&g_ppixmapBranchInactiveWorkspace, ":/branchinactiveworkspace", 16, 16},
    {&g_ppixmapBranchIndexing, ":/branch_indexing", 16, 16},
    {&g_ppixmapBranchIndexCorrupted, ":/corrupted", 16, 16},
    {&g_ppixmapBranchIndexHealthy, ":/healthy", 16, 16},
    {&g_ppixmapBranchMainline, ":/branchmainline", 16, 16},
    {&g_ppixmapBranchMainline2x, ":/branchmainline@2x", 32, 32},
    {&g_ppixmapBranchMainlineFrozen, ":/branchmainline_frozen", 16, 16},
    {&g_ppixmapBranchMainlineIndexingOn, ":/mainline_branch_indexing_on", 16, 16},
    {&g_ppixmapBranchMaintenance, ":/branchmaintenance", 16, 16},
    {&g_ppixmapBranchSnapshot, ":/branchsnapshot", 16, 16},
    {&g_ppixmapBranchSnapshot2x, ":/branchsnapshot@2x", 32, 32},
    {&g_ppixmapBranchWorkspace, ":/branchworkspace", 16, 16},
    {&g_ppixmapBranchWorkspace2x, ":/branchworkspace@2x", 32, 32},
    {&g_ppixmapBranchWorkSpaceFrozen, ":/branchworkspace_frozen", 16, 16},
    {&g_ppixmapBreakShare, ":/breakshare", 16, 16},
    {&g_ppixmapBulkFieldChange, ":/bulkfields", 16, 16},
    {&g_ppixmapChangelist, ":/changelist", 16, 16},
    {&g_ppixmapChangelistCommit, ":/changelistcommit", 16, 16},
    {&g_ppixmapChangePassword, ":/changepassword", 16, 16},
    {&g_ppixmapChangePassword2x, ":/changepassword_32x32", 32, 32},
    {&g_ppixmapChangeState, ":/change_states", 16, 16},
    {&g_ppixmapCheck, ":/check", 16, 16},
    {&g_ppixmapCheckIn, ":/checkin", 16, 16},
    {&g_ppixmapCheckOut, ":/checkout", 16, 16},
    {&g_ppixmapClear, ":/clear", 16, 16},
    {&g_ppixmapClearFileSearch, ":/clearfilesearch", 16, 16},
    {&g_ppixmapClearList, ":/clearlist", 16, 16},
    {&g_ppixmapCloak, ":/cloak", 16, 16},
    {&g_ppixmapCloakedRepoClosed, ":/cloakedrepoclosed", 16, 16},
    {&g_ppixmapCloakedRepoOpened, ":/cloakedrepoopened", 16, 16},
    {&g_ppixmapCloakedBaseRepoClosed, ":/cloakbaserepoclosed_root", 16, 16},
    {&g_ppixmapCloakedBaseRepoOpened, ":/cloakbaserepoopened_root", 16, 16},
    {&g_ppixmapCodeReview, ":/code_review", 16, 16},
    {&g_ppixmapCodeReview32, ":/code_review_32x32", 32, 32},
    {&g_ppixmapChangeNext, ":/next_change", 16, 16},
    {&g_ppixmapChangePrevious, ":/previous_change", 16, 16},
    {&g_ppixmapAddToCodeReview, ":/add_to_code_review", 16, 16},
    {&g_ppixmapCodeReviewCreate, ":/create_code_review", 16, 16},
    {&g_ppixmapCodeReviewChanges, ":/review_changes", 16, 16},
    {&g_ppixmapCodeReviewCoverageReport, ":/codereviewcoverage_report", 350, 250},
    {&g_ppixmapCodeReviewFile, ":/review_files", 16, 16},
    {&g_ppixmapCodeReviewFile32, ":/review_files_32x32", 32, 32},
    {&g_ppixmapCodeReviewOpen, ":/open_code_review", 16, 16},
    {&g_ppixmapCodeReviewOpen32, ":/open_code_review_32x32", 32, 32},
    {&g_ppixmapCodeReviewStart, ":/start_code_review", 16, 16},
    {&g_ppixmapMarkAsComplete, ":/mark_complete", 16, 16},
    {&g_ppixmapTextDiffCombined, ":/textdiffcombined", 16, 16},
    {&g_ppixmapTextDiffSideBySide, ":/textdiffsidebyside", 16, 16},
    {&g_ppixmapTextDiffTopOverBottom, ":/textdifftopoverbottom", 16, 15},
    {&g_ppixmapViewUnaddressedComments, ":/view_unaddressed_comments", 16, 16},
    {&g_ppixmapViewUnaddressedComments32, ":/view_unaddressed_comments_32x32", 32, 32},
    {&g_ppixmapComment, ":/comment", 16, 16},
    {&g_ppixmapCommentFaded, ":/comment_faded", 16, 16},
    {&g_ppixmapCommentAdd, ":/add_comment", 16, 16},
    {&g_ppixmapCommentAddressed, ":/addressed_comment", 16, 16},
    {&g_ppixmapCommentAddressedFaded, ":/addressed_comment_faded", 16, 16},
    {&g_ppixmapCommentMultiple, ":/multiple_comments", 16, 16},
    {&g_ppixmapCommentMultipleFaded, ":/multiple_comments_faded", 16, 16},
    {&g_ppixmapCommentNext, ":/next_comment", 15, 15},
    {&g_ppixmapCommentPrevious, ":/previous_comment", 16, 16},
    {&g_ppixmapConnect, ":/connect", 48, 48},
    {&g_ppixmapConnectBanner, ":/connectbanner", 412, 72},
    {&g_ppixmapConnectBanner2x, ":/connectbanner@2x", 824, 144},
    {&g_ppixmapConvertMainlineBranch, ":/convert_maineline_branch", 16, 16},
    {&g_ppixmapCopy, ":/copy", 16, 16},
    {&g_ppixmapCreateBranch, ":/createbranch", 16, 16},
    {&g_ppixmapCreateLabel, ":/createlabel", 16, 16},
    {&g_ppixmapCreateMainlineBranch, ":/createmainlinebranch", 16, 16},
    {&g_ppixmapCreateRepo, ":/createrepo", 16, 16},
    {&g_ppixmapCreateShelf, ":/create_shelf", 16, 16},
    {&g_ppixmapCustomFields, ":/custom_fields", 16, 16},
    {&g_ppixmapCut, ":/cut", 16, 16},
    {&g_ppixmapDefaultUserOptions, ":/user_default_options", 16, 16},
    {&g_ppixmapDelete, ":/delete", 16, 16},
    {&g_ppixmapDeleteShelf, ":/delete_shelf", 16, 16},
    {&g_ppixmapDestroyMainline, ":/destroy_maineline_branch", 16, 16},
    {&g_ppixmapDifferences, ":/differences", 16, 16},
    {&g_ppixmapDiffReport, ":/diffreport", 16, 16},
    {&g_ppixmapDisconnect, ":/disconnect", 16, 16},
    {&g_ppixmapDriveWin, ":/drive_win", 16, 16},
    {&g_ppixmapDuplicate, ":/duplicate", 16, 16},
    {&g_ppixmapDuplicateChanges, ":/duplicatechanges", 16, 16},
    {&g_ppixmapEdit, ":/edit", 16, 16},
    {&g_ppixmapEditFile, ":/editfile", 16, 16},
    {&g_ppixmapEditShelf, ":/edit_shelf", 16, 16},
    {&g_ppixmapEmailNotifications, ":/emailnotifications", 16, 16},
    {&g_ppixmapEmailQueue, ":/emailqueue", 16, 16},
    {&g_ppixmapExcludedRepoClosed, ":/excludedrepoclosed", 16, 16},
    {&g_ppixmapExcludedRepoOpened, ":/excludedrepoopened", 16, 16},
    {&g_ppixmapOpenLocalFile, ":/openlocalfile", 16, 16},
    {&g_ppixmapExportRepositoryToMainline, ":/exportrepositorytomainline", 16, 16},
    {&g_ppixmapExternalReport, ":/external_report", 350, 250},
    {&g_ppixmapFile_Normal, ":/file_normal", 16, 16},
    {&g_ppixmapFileColumn, ":/filecolumn", 16, 16},
    {&g_ppixmapFileSearch, ":/filesearch", 20, 16},
    {&g_ppixmapFilters, ":/filters", 16, 16},
    {&g_ppixmapFind, ":/find", 16, 16},
    {&g_ppixmapFindInFiles, ":/find_in_files", 16, 16},
    {&g_ppixmapFindInFiles2x, ":/find_in_files_32x32", 32, 32},
    {&g_ppixmapFindInFilesResult1Split4GrayStars, ":/1split_4gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult1Yellow1Split3GrayStars, ":/1yllw_1split_3gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult1Yellow4GrayStars, ":/1yllw_4gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult2Yellow1Split2GrayStars, ":/2yllw_1split_2gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult2Yellow3GrayStars, ":/2yllw_3gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult3Yellow1Split1GrayStars, ":/3yllw_1split_1gray_star", 85, 15},
    {&g_ppixmapFindInFilesResult3Yellow2GrayStars, ":/3yllw_2gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult4Yellow1GrayStars, ":/4yllw_1gray_stars", 85, 15},
    {&g_ppixmapFindInFileResult4Yellow1SplitStars, ":/4yllw_1split_star", 85, 15},
    {&g_ppixmapFindInFilesResult5GrayStars, ":/5_gray_stars", 85, 15},
    {&g_ppixmapFindInFilesResult5YellowStars, ":/5_yllw_stars", 85, 15},
    {&g_ppixmapFindInFilesSmallWarning, ":/sml_warning", 14, 12},
    {&g_ppixmapFindInFilesSmallCorrupted, ":/corrupted_index", 14, 12},
    {&g_ppixmapFolderLinux, ":/folder_linux", 16, 16},
    {&g_ppixmapFolderMac, ":/folder_mac", 16, 16},
    {&g_ppixmapFolderSolaris, ":/folder_solaris", 16, 16},
    {&g_ppixmapFolderWin, ":/folder_win", 16, 16},
    {&g_ppixmapFreezeBranch, ":/freeze_branch", 16, 16},
    {&g_ppixmapGet, ":/get", 16, 16},
    {&g_ppixmapGoToDefect, ":/Go_To_Defect_Number", 16, 16},
    {&g_ppixmapGoToLocation, ":/goto", 16, 16},
    {&g_ppixmapGraphicalBranchTree, ":/graphicalbranchview", 16, 16},
    {&g_ppixmapGraphicalHistory, ":/graphicalrevisionhistory", 16, 16},
    {&g_ppixmapGraphicalHistoryLegend, ":/graphicalhistory_legend", 129, 70},
    {&g_ppixmapHeaderLeftCorner, ":/header_leftcorner", 11, 48},
    {&g_ppixmapHeaderRight, ":/header_right", 1, 48},
    {&g_ppixmapTavrinMOXHelp, ":/helpcontents", 16, 16},
    {&g_ppixmapHistory, ":/history", 16, 16},
    {&g_ppixmapHistory_Details, ":/history_details", 16, 16},
    {&g_ppixmapHistoryReport, ":/history_report", 350, 250},
    {&g_ppixmapImgDiffCombined, ":/imgdiffcombined", 16, 16},
    {&g_ppixmapImgDiffCombinedHC, ":/imgdiffcombinedhc", 16, 16},
    {&g_ppixmapImgDiffSideBySide, ":/imgdiffsidebyside", 16, 16},
    {&g_ppixmapImgDiffTopOverBottom, ":/imgdifftopoverbottom", 16, 16},
    {&g_ppixmapImgZoomActual, ":/imgzoomactual", 16, 16},
    {&g_ppixmapImgZoomIn, ":/imgzoomin", 16, 16},
    {&g_ppixmapImgZoomOut, ":/imgzoomout", 16, 16},
    {&g_ppixmapIndexingServerRunning, ":/indexserver_running", 14, 14},
    {&g_ppixmapIndexingServerStopped, ":/indexserver_stopped", 14, 14},
    {&g_ppixmapLargeFile, ":/largefile", 64, 64},
    {&g_ppixmapListError, ":/list_error", 16, 16},
    {&g_ppixmapListOk, ":/list_ok", 16, 16},
    {&g_ppixmapListOkPreview, ":/list_okpreview", 16, 16},
    {&g_ppixmapListReport, ":/list_report", 350, 250},
    {&g_ppixmapListWarning, ":/list_warning", 16, 16},
    {&g_ppixmapLockDatabase, ":/db_lock", 16, 16},
    {&g_ppixmapMain, ":/main", 16, 16},
    {&g_ppixmapMain32, ":/main_32x32", 32, 32},
    {&g_ppixmapMain48, ":/main_48x48", 48, 48},
    {&g_ppixmapMain128, ":/main_128x128", 128, 128},
    {&g_ppixmapMainlineError, ":/brancherror", 16, 16},
    {&g_ppixmapManageBookmarks, ":/managebookmarks", 16, 16},
    {&g_ppixmapManageLabels, ":/manage_labels", 16, 16},
    {&g_ppixmapMBExclamation, ":/mbexclamation", 16, 16},
    {&g_ppixmapMBExclamation32, ":/mbexclamation_32x32", 32, 32},
    {&g_ppixmapMerge, ":/merge", 16, 16},
    {&g_ppixmapMoveCLAction, ":/movefile", 16, 16},
    {&g_ppixmapMoveFiles, ":/move_files", 16, 16},
    {&g_ppixmapMoveRepository, ":/move_repository", 16, 16},
    {&g_ppixmapNewSourceView, ":/newsourceview", 16, 16},
    {&g_ppixmapOptions, ":/options", 16, 16},
    {&g_ppixmapPaste, ":/paste", 16, 16},
    {&g_ppixmapPrimarySortAscend, ":/primarysortascend", 9, 5},
    {&g_ppixmapPrimarySortDescend, ":/primarysortdescend", 9, 5},
    {&g_ppixmapPrint, ":/print", 16, 16},
    {&g_ppixmapPrintPreview, ":/printpreview", 16, 16},
    {&g_ppixmapProgDiscExpanded, ":/progdisc_expanded_mac", 13, 13},
    {&g_ppixmapProgDiscCollapsed, ":/progdisc_collapsed_mac", 13, 13},
    {&g_ppixmapPromoteBranch, ":/promotebranch", 16, 16},
    {&g_ppixmapPromoteFile, ":/promotefile", 16, 16},
    {&g_ppixmapProperties, ":/properties_mac", 16, 16},
    {&g_ppixmapProxyMaintenance, ":/proxy_maint", 16, 16},
    {&g_ppixmapPushToRepository, ":/push_to_repository", 16, 16},
    {&g_ppixmapRebaseBranch, ":/rebasebranch", 16, 16},
    {&g_ppixmapRebaseFile, ":/rebasefile", 16, 16},
    {&g_ppixmapRedo, ":/redo", 16, 16},
    {&g_ppixmapRefresh, ":/refresh", 16, 16},
    {&g_ppixmapRefreshFile, ":/refreshfile", 16, 16},
    {&g_ppixmapRegistryUtil, ":/registryutil_48x48", 48, 48},
    {&g_ppixmapRemoveBranch, ":/removebranch", 16, 16},
    {&g_ppixmapRemoveFiles, ":/removefiles", 16, 16},
    {&g_ppixmapRemoveMainlineBranch, ":/removemainlinebranch", 16, 16},
    {&g_ppixmapRemoveRepo, ":/removerepo", 16, 16},
    {&g_ppixmapRename, ":/rename", 16, 16},
    {&g_ppixmapRenameFile, ":/renamefile", 16, 16},
    {&g_ppixmapRepoClosed, ":/repoclosed", 16, 16},
    {&g_ppixmapRepoClosed2x, ":/repoclosed@2x", 32, 32},
    {&g_ppixmapRepoOpened, ":/repoopened", 16, 16},
    {&g_ppixmapReports, ":/reports", 16, 16},
    {&g_ppixmapReports32, ":/reports_32x32", 32, 32},
    {&g_ppixmapResolveMissing, ":/resolve_missing", 15, 16},
    {&g_ppixmapRestore, ":/restore", 16, 16},
    {&g_ppixmapRetrieve, ":/retrieveglobaluser", 16, 16},
    {&g_ppixmapRollback, ":/Rollback", 16, 16},
    {&g_ppixmapRollbackChanges, ":/RollbackChanges", 16, 16},
    {&g_ppixmapRollbackMulti, ":/RollbackMultipleFiles", 16, 16},
    {&g_ppixmapRollbackPromote, ":/RollbackPromote", 16, 16},
    {&g_ppixmapRollbackRebase, ":/RollbackRebase", 16, 16},
    {&g_ppixmapSave, ":/save", 16, 16},
    {&g_ppixmapMOXSplashScreen, ":/moxsplashscreen", 371, 310},
    {&g_ppixmapMOXSplashScreen2x, ":/moxsplashscreen@2x", 742, 620},
    {&g_ppixmapSecondarySortAscend, ":/secondarysortascend", 9, 10},
    {&g_ppixmapSecondarySortDescend, ":/secondarysortdescend", 9, 10},
    {&g_ppixmapSecondarySortAscSideBySide, ":/secondarysortascendSideBySide", 19, 5},
    {&g_ppixmapSecondarySortDesSideBySide, ":/secondarysortdescendSideBySide", 19, 5},
    {&g_ppixmapSecurityGroupReport, ":/security_group_report", 350, 250},
    {&g_ppixmapSecurityGroups, ":/securitygroups", 16, 16},
    {&g_ppixmapSecurityGroups32, ":/securitygroups_32x32", 32, 32},
    {&g_ppixmapSelectAll, ":/selectall", 16, 16},
    {&g_ppixmapServerLog, ":/serverlog", 16, 16},
    {&g_ppixmapServerOptions, ":/serveroptions", 16, 16},
    {&g_ppixmapSetWorkingDirectory, ":/setworkingdirectory", 16, 16},
    {&g_ppixmapShadowFolders, ":/shadowfolders", 16, 16},
    {&g_ppixmapShare, ":/share", 16, 16},
    {&g_ppixmapShelves, ":/shelves", 16, 16},
    {&g_ppixmapShelves32, ":/shelves_32x32", 32, 32},
    {&g_ppixmapSourceView, ":/sourceview", 16, 16},
    {&g_ppixmapSourceView32, ":/sourceview_32x32", 32, 32},
    {&g_ppixmapSplitterHorizontal, ":/splitter_horizontal", 45, 9},
    {&g_ppixmapVRTabDataActiveTop, ":/data_highlight_tab", 10, 5},
    {&g_ppixmapVRTabDataInactiveTop, ":/data_nonhighlight_tab", 10, 5},
    {&g_ppixmapVRTabDataActiveLeft, ":/data_highlight_verttab", 5, 10},
    {&g_ppixmapVRTabDataInactiveLeft, ":/data_nonhighlight_vertab", 5, 10},
    {&g_ppixmapVRTabDataActiveBottom, ":/data_highlight_bottomtab", 10, 5},
    {&g_ppixmapVRTabDataInactiveBottom, ":/data_nonhighlight_bottomtab", 10, 5},
    {&g_ppixmapSubHeader, ":/subheader", 1, 24},
    {&g_ppixmapTemplates, ":/templates", 16, 16},
    {&g_ppixmapThumbnails, ":/thumbnails", 16, 16},
    {&g_ppixmapTrackChanges, ":/trackchanges", 16, 16},
    {&g_ppixmapTrendReport, ":/trend_report", 350, 250},
    {&g_ppixmapTriggers, ":/triggers", 16, 16},
    {&g_ppixmapZQDefect, ":/defectwindow", 16, 16},
    {&g_ppixmapZQDefectAttached, ":/defectattached", 16, 16},
    {&g_ppixmapZQLogo, ":/vudur_client", 16, 16},
    {&g_ppixmapZQLogoAttached, ":/vudur_attached", 16, 16},
    {&g_ppixmapZQRequirement, ":/requirementwindow", 16, 16},
    {&g_ppixmapZQRequirementAttached, ":/requirementattached", 16, 16},
    {&g_ppixmapZQTestCase, ":/testcasewindow", 16, 16},
    {&g_ppixmapZQTestCaseAttached, ":/testcaseattached", 16, 16},
    {&g_ppixmapUndo, ":/undo", 16, 16},
    {&g_ppixmapUndoCheckOut, ":/undocheckout", 16, 16},
    {&g_ppixmapUnfreezeBranch, ":/unfreeze_branch", 16, 16},
    {&g_ppixmapUnresolvedFields, ":/unresolved_fields", 16, 16},
    {&g_ppixmapUnSelectAll, ":/unselectall", 16, 16},
    {&g_ppixmapUnshelf, ":/un_shelf", 16, 16},
    {&g_ppixmapUpFolderLinux, ":/upfolder_linux", 16, 16},
    {&g_ppixmapUpFolderMac, ":/upfolder_mac", 16, 16},
    {&g_ppixmapUpFolderSolaris, ":/upfolder_solaris", 16, 16},
    {&g_ppixmapUpFolderWin, ":/upfolder_win", 16, 16},
    {&g_ppixmapUpgradeLegacyLabel, ":/upgrade_legacy_label", 16, 16},
    {&g_ppixmapUpgradeMainlineBranch, ":/upgrademainlinebranch", 16, 16},
    {&g_ppixmapUsers, ":/users", 16, 16},
    {&g_ppixmapUsers32, ":/users_32x32", 32, 32},
    {&g_ppixmapView, ":/view", 16, 16},
    {&g_ppixmapViewFile, ":/viewfile", 16, 16},
    {&g_ppixmapViewSelect, ":/viewselect", 16, 16},
    {&g_ppixmapVirtualBaseRepoClosed, ":/virtualbaserepoclosed_root", 16, 16},
    {&g_ppixmapVirtualBaseRepoOpened, ":/virtualbaserepoopened_root", 16, 16},
    {&g_ppixmapVoidCheckOut, ":/voidcheckout", 16, 16},
    {&g_ppixmapWinCascade, ":/wincascade", 16, 16},
    {&g_ppixmapWinTileHoriz, ":/wintilehoriz", 16, 16},
    {&g_ppixmapWorkflow, ":/workflow", 16, 16},
    {&g_ppixmapWorkflowProgressReport, ":/workflow_progress_report", 350, 250},
    {&g_ppixmapEditWorkingDirectories, ":/workingdirectories", 16, 16},
    {&g_ppixmapWWWEmail, ":/wwwemail", 16, 16},
    {&g_ppixmapWWWHome, ":/wwwhome", 16, 16},
    {&g_ppixmapWWWKnowledgebase, ":/wwwknowledgebase", 16, 16},
    {&g_ppixmapWWWReportBug, ":/wwwreportbug", 16, 16},
    {&g_ppixmapWWWResourceCenter, ":/wwwresourcecenter", 16, 16},
    {&g_ppixmapWWWUpdates, ":/wwwupdates", 16, 16},
};

// The toolbar set, 32 by 32 throughout. Some images also serve a global of the main set, and
// ":/code_review_32x32" serves two globals in this table, yet each global must hold a pixmap of
// its own. An image name may therefore repeat, but a slot may not.
const IconCase kToolbarCases[] = {
    {&g_ppixmapAddBookmarkToolbar, ":/addbookmark_32x32", 32, 32},
    {&g_ppixmapAddFileToolbar, ":/addfile_32x32", 32, 32},
    {&g_ppixmapAddToShelfToolbar, ":/addto_shelf_32x32", 32, 32},
    {&g_ppixmapAdvancedFilterToolbar, ":/advancedfilter_32x32", 32, 32},
    {&g_ppixmapAnalyzeRiskToolbar, ":/analyze_risk_32x32", 32, 32},
    {&g_ppixmapAnalyzeUtilToolbar, ":/analyzeutil_32x32", 32, 32},
    {&g_ppixmapAnnotateToolbar, ":/annotate_32x32", 32, 32},
    {&g_ppixmapAttachToExternalToolbar, ":/attach_to_external_32x32", 32, 32},
    {&g_ppixmapBranchToolbar, ":/branch_32x32", 32, 32},
    {&g_ppixmapBranchDiffToolbar, ":/branchdiff_32x32", 32, 32},
    {&g_ppixmapBranchMainlineToolbar, ":/branchmainline_32x32", 32, 32},
    {&g_ppixmapBranchMaintenanceToolbar, ":/branchmaintenance_32x32", 32, 32},
    {&g_ppixmapBranchSnapshotToolbar, ":/branchsnapshot_32x32", 32, 32},
    {&g_ppixmapBranchWorkspaceToolbar, ":/branchworkspace_32x32", 32, 32},
    {&g_ppixmapBreakShareToolbar, ":/breakshare_32x32", 32, 32},
    {&g_ppixmapBulkFieldChangeToolbar, ":/bulkfields_32x32", 32, 32},
    {&g_ppixmapChangelistToolbar, ":/changelist_32x32", 32, 32},
    {&g_ppixmapChangePasswordToolbar, ":/changepassword_32x32", 32, 32},
    {&g_ppixmapChangeStateToolbar, ":/change_states_32x32", 32, 32},
    {&g_ppixmapCheckInToolbar, ":/checkin_32x32", 32, 32},
    {&g_ppixmapCheckOutToolbar, ":/checkout_32x32", 32, 32},
    {&g_ppixmapClearListToolbar, ":/clearlist_32x32", 32, 32},
    {&g_ppixmapCloakToolbar, ":/cloak_32x32", 32, 32},
    {&g_ppixmapCodeReviewToolbar, ":/code_review_32x32", 32, 32},
    {&g_ppixmapAddToCodeReviewToolbar, ":/add_to_code_review_32x32", 32, 32},
    {&g_ppixmapCodeReviewFileToolbar, ":/review_files_32x32", 32, 32},
    {&g_ppixmapCodeReviewOpenToolbar, ":/open_code_review_32x32", 32, 32},
    {&g_ppixmapViewUnaddressedCommentsToolbar, ":/code_review_32x32", 32, 32},
    {&g_ppixmapCreateBranchToolbar, ":/createbranch_32x32", 32, 32},
    {&g_ppixmapCreateLabelToolbar, ":/createlabel_32x32", 32, 32},
    {&g_ppixmapCreateMainlineBranchToolbar, ":/createmainlinebranch_32x32", 32, 32},
    {&g_ppixmapCreateRepoToolbar, ":/createrepo_32x32", 32, 32},
    {&g_ppixmapCustomFieldsToolbar, ":/custom_fields_32x32", 32, 32},
    {&g_ppixmapDefaultUserOptionsToolbar, ":/user_default_options_32x32", 32, 32},
    {&g_ppixmapDifferencesToolbar, ":/differences_32x32", 32, 32},
    {&g_ppixmapDuplicateChangesToolbar, ":/duplicatechanges_32x32", 32, 32},
    {&g_ppixmapEditFileToolbar, ":/editfile_32x32", 32, 32},
    {&g_ppixmapEmailNotificationsToolbar, ":/emailnotifications_32x32", 32, 32},
    {&g_ppixmapEmailQueueToolbar, ":/emailqueue_32x32", 32, 32},
    {&g_ppixmapOpenLocalFileToolbar, ":/openlocalfile_32x32", 32, 32},
    {&g_ppixmapFile_NormalToolbar, ":/file_normal_32x32", 32, 32},
    {&g_ppixmapFiltersToolbar, ":/filters_32x32", 32, 32},
    {&g_ppixmapFindInFilesToolbar, ":/find_in_files_32x32", 32, 32},
    {&g_ppixmapFreezeBranchToolbar, ":/freeze_branch_32x32", 32, 32},
    {&g_ppixmapGetToolbar, ":/get_32x32", 32, 32},
    {&g_ppixmapGraphicalBranchTreeToolbar, ":/graphicalbranchview_32x32", 32, 32},
    {&g_ppixmapGraphicalHistoryToolbar, ":/graphicalrevisionhistory_32x32", 32, 32},
    {&g_ppixmapHistoryToolbar, ":/history_32x32", 32, 32},
    {&g_ppixmapLockDatabaseToolbar, ":/db_lock_32x32", 32, 32},
    {&g_ppixmapManageBookmarksToolbar, ":/managebookmarks_32x32", 32, 32},
    {&g_ppixmapManageLabelsToolbar, ":/manage_labels_32x32", 32, 32},
    {&g_ppixmapMergeToolbar, ":/merge_32x32", 32, 32},
    {&g_ppixmapMoveFilesToolbar, ":/move_files_32x32", 32, 32},
    {&g_ppixmapMoveRepositoryToolbar, ":/move_repository_32x32", 32, 32},
    {&g_ppixmapOptionsToolbar, ":/options_32x32", 32, 32},
    {&g_ppixmapPromoteBranchToolbar, ":/promotebranch_32x32", 32, 32},
    {&g_ppixmapPromoteFileToolbar, ":/promotefile_32x32", 32, 32},
    {&g_ppixmapPropertiesToolbar, ":/properties_mac_32x32", 32, 32},
    {&g_ppixmapProxyMaintenanceToolbar, ":/proxy_maint_32x32", 32, 32},
    {&g_ppixmapRebaseBranchToolbar, ":/rebasebranch_32x32", 32, 32},
    {&g_ppixmapRebaseFileToolbar, ":/rebasefile_32x32", 32, 32},
    {&g_ppixmapRefreshToolbar, ":/refresh_32x32", 32, 32},
    {&g_ppixmapRemoveBranchToolbar, ":/removebranch_32x32", 32, 32},
    {&g_ppixmapRemoveFilesToolbar, ":/removefiles_32x32", 32, 32},
    {&g_ppixmapRemoveRepoToolbar, ":/removerepo_32x32", 32, 32},
    {&g_ppixmapRenameToolbar, ":/rename_32x32", 32, 32},
    {&g_ppixmapRepoClosedToolbar, ":/repoclosed_32x32", 32, 32},
    {&g_ppixmapReportsToolbar, ":/reports_32x32", 32, 32},
    {&g_ppixmapSecurityGroupsToolbar, ":/securitygroups_32x32", 32, 32},
    {&g_ppixmapSelectAllToolbar, ":/selectall_32x32", 32, 32},
    {&g_ppixmapServerLogToolbar, ":/serverlog_32x32", 32, 32},
    {&g_ppixmapServerOptionsToolbar, ":/serveroptions_32x32", 32, 32},
    {&g_ppixmapSetWorkingDirectoryToolbar, ":/setworkingdirectory_32x32", 32, 32},
    {&g_ppixmapShadowFoldersToolbar, ":/shadowfolders_32x32", 32, 32},
    {&g_ppixmapShareToolbar, ":/share_32x32", 32, 32},
    {&g_ppixmapShelvesToolbar, ":/shelves_32x32", 32, 32},
    {&g_ppixmapSourceViewToolbar, ":/sourceview_32x32", 32, 32},
    {&g_ppixmapTrackChangesToolbar, ":/trackchanges_32x32", 32, 32},
    {&g_ppixmapTriggersToolbar, ":/triggers_32x32", 32, 32},
    {&g_ppixmapZQLogoAttachedToolbar, ":/vudur_attached_32x32", 32, 32},
    {&g_ppixmapUndoCheckOutToolbar, ":/undocheckout_32x32", 32, 32},
    {&g_ppixmapUnfreezeBranchToolbar, ":/unfreeze_branch_32x32", 32, 32},
    {&g_ppixmapUnSelectAllToolbar, ":/unselectall_32x32", 32, 32},
    {&g_ppixmapUsersToolbar, ":/users_32x32", 32, 32},
    {&g_ppixmapViewFileToolbar, ":/viewfile_32x32", 32, 32},
    {&g_ppixmapVoidCheckOutToolbar, ":/voidcheckout_32x32", 32, 32},
    {&g_ppixmapWorkflowToolbar, ":/workflow_32x32", 32, 32},
    {&g_ppixmapEditWorkingDirectoriesToolbar, ":/workingdirectories_32x32", 32, 32},
};

// The position in this array is the bit number in the index of g_ppixmapFile. Index 20 is 16 + 4,
// so it carries entries 4 and 2, ":/filemask_mycheckout" and ":/filemask_othercheckout".
// Reordering the entries would change what each composite is compared with.
const char* const kMasks[] = {
    ":/filemask_exclusive",          ":/filemask_shared",     ":/filemask_othercheckout",
    ":/filemask_otherothercheckout", ":/filemask_mycheckout", ":/filemask_pendingchangelist",
};

// QImage's comparison also looks at the format, so both sides are brought to one format before
// they are compared. At four bytes a pixel the lines have no padding either, which lets the
// composite test use the raw bytes as a key.
QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Through a pixmap, as the set holds it.
QImage Resource(const char* name) { return Argb(QPixmap(QString::fromLatin1(name)).toImage()); }

// Builds the expected composite independently of the loader's own table: the plain file image with
// the masks of the set bits merged on it in the order given, later ones on top. The order must
// hold bit numbers from 0 to 5, since each one indexes kMasks. A bit that is set in the index but
// absent from the order is not drawn.
QImage Composite(int index, const QVector<int>& order) {
    QImage image(QStringLiteral(":/file_normal"));
    for (int bit : order) {
        // For index 20, binary 010100, bits 2 and 4 pass this test and the other four are skipped.
        if (index & (1 << bit)) QtMergeOntoImage(image, QImage(QString::fromLatin1(kMasks[bit])));
    }
    // Passes through a pixmap just as the loaded icons do, so that any change of pixels in that
    // conversion affects both sides alike.
    return Argb(QPixmap::fromImage(image).toImage());
}

// Taking the array by reference lets the compiler deduce the number of rows, so one function
// serves both tables. The check is a plain function pointer, which a lambda converts to only if it
// captures nothing; a check that needs local state has to be written as a loop instead. A failing
// QVERIFY inside the check leaves that one call, and the remaining rows are still visited.
template <size_t N>
void ForEachCase(const IconCase (&cases)[N], void (*check)(const IconCase&)) {
    for (const IconCase& row : cases) check(row);
}

}  // namespace

// Swaps the client's collection for the tests' one, which lacks ":/about",
// ":/filemask_shared" and ":/viewfile_32x32", and back.
static void UseTestCollection(bool on) {
    if (on) {
        // The client's collection has to go first. With both registered, an image absent from the
        // tests' collection would still be found in the client's, and no load would fail. The two
        // macros may not be used inside a namespace, which is why this function is static and
        // stands outside the unnamed one.
        Q_CLEANUP_RESOURCE(moxresources);
        Q_INIT_RESOURCE(iconset_test);
    } else {
        // The same exchange backwards. A test that switched the collection on must come through
        // here before it can return, because cleanup() unloads pixmaps and does not touch the
        // collections.
        Q_CLEANUP_RESOURCE(iconset_test);
        Q_INIT_RESOURCE(moxresources);
    }
}

// The tests share the icon globals and the registered collection, so each one depends on finding
// the globals unloaded and the client's collection in place. initTestCase() sets up that state and
// cleanup() brings the globals back to it.
class MOXIconSetTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests, and a failure here keeps them from running. That
    // suits a set that cannot load at all.
    void initTestCase() {
        // The first load registers the client's collection.
        QVERIFY(MOXLoadAllResources());
        // Drops the pixmaps again so that the first test's own load succeeds; the tests rely on
        // the collection still being registered after this.
        MOXUnloadAllResources();
    }

    // QtTest calls this after each test, also after one that failed halfway. Without it the
    // globals would stay loaded, the next MOXLoadAllResources() would return false as a second
    // load does, and the following test would fail for a reason that is not its own.
    void cleanup() { MOXUnloadAllResources(); }

    void everyGlobalHoldsItsOwnImageAtItsSize() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY(MOXLoadToolbarResources(true));
        // Gathers the pixmap addresses of both tables. A set drops duplicates, so two globals
        // sharing one pixmap would make it smaller than the number of rows.
        QSet<QPixmap*> seen;
        // The null check comes first because the lines after it dereference the pointer, and
        // QVERIFY2 returns from the lambda when it fails. The resource name is the message, since
        // the reported line is the same for all rows.
        auto check = [](const IconCase& row) {
            QVERIFY2(*row.slot != nullptr, row.name);
            QCOMPARE((*row.slot)->size(), QSize(row.width, row.height));
            // Comparing with a fresh load of the named resource catches two globals of equal size
            // whose images were exchanged, which the size check cannot see.
            QVERIFY2(Argb((*row.slot)->toImage()) == Resource(row.name), row.name);
        };
        ForEachCase(kMainSetCases, check);
        ForEachCase(kToolbarCases, check);
        // Written as loops and not through ForEachCase, because a lambda that captured the set
        // would not convert to the function pointer.
        for (const IconCase& row : kMainSetCases) seen.insert(*row.slot);
        for (const IconCase& row : kToolbarCases) seen.insert(*row.slot);
        // 305 and 88 rows must give 393 different addresses, so sharing is ruled out between the
        // two tables as well as within each.
        QCOMPARE(seen.size(), int(std::size(kMainSetCases) + std::size(kToolbarCases)));
        // The row counts are written out because the checks above follow the tables: a row lost
        // from a table would simply no longer be tested.
        QCOMPARE(int(std::size(kMainSetCases)), 305);
        QCOMPARE(int(std::size(kToolbarCases)), 88);
    }

    void toolbarFlagLoadsTheSameImages() {
        // Just the toolbar set is loaded, which also shows that it does not need the main set.
        QVERIFY(MOXLoadToolbarResources(true));
        QVector<QImage> first;
        // The images are taken as values before the reload, so they keep the first pixels even if
        // the reload writes new ones into the same pixmaps.
        for (const IconCase& row : kToolbarCases) first.append((*row.slot)->toImage());
        QVector<QPixmap*> pointers;
        for (const IconCase& row : kToolbarCases) pointers.append(*row.slot);
        // Loading with the other flag succeeds although the globals are already filled, unlike a
        // second MOXLoadAllResources(), which returns false.
        QVERIFY(MOXLoadToolbarResources(false));
        for (size_t i = 0; i < std::size(kToolbarCases); ++i) {
            // The address must survive the reload, so that code holding a pointer from the first
            // load still points at a live pixmap. The line after it checks that the pixels are the
            // same for both values of the flag.
            QCOMPARE(*kToolbarCases[i].slot, pointers[int(i)]);
            QVERIFY(Argb((*kToolbarCases[i].slot)->toImage()) == Argb(first[int(i)]));
        }
        // Both globals take their image from ":/code_review_32x32", so the pictures match although
        // the pixmaps are separate objects.
        QCOMPARE(g_ppixmapViewUnaddressedCommentsToolbar->toImage(), g_ppixmapCodeReviewToolbar->toImage());
    }

    void compositesCarryTheOverlaysOfTheirBits() {
        QVERIFY(MOXLoadAllResources());
        // The lowest bit is merged first and the highest last, so where overlays meet, the one
        // with the higher bit covers the other.
        const QVector<int> ascending = {0, 1, 2, 3, 4, 5};
        QSet<QByteArray> distinct;
        // Six masks that are each on or off give 2 to the power of 6, or 64, composites.
        for (int index = 0; index < 64; ++index) {
            QVERIFY(g_ppixmapFile[index] != nullptr);
            const QImage got = Argb(g_ppixmapFile[index]->toImage());
            // The message is the index, whose binary form tells which overlays the failing icon
            // should carry.
            QVERIFY2(got == Composite(index, ascending), qPrintable(QString::number(index)));
            // The pixel bytes serve as the key: equal pictures give equal arrays and fall together
            // in the set. A 16 by 16 icon gives 16 * 16 * 4 = 1024 bytes.
            distinct.insert(
                QByteArray(reinterpret_cast<const char*>(got.constBits()), int(got.sizeInBytes())));
        }
        // All 64 being different means that each combination of overlays can be told from the
        // others; no overlay disappears completely beneath those merged after it.
        QCOMPARE(distinct.size(), 64);
        // Index 0 has no bit set, so it must look exactly like the plain file icon.
        QCOMPARE(Argb(g_ppixmapFile[0]->toImage()), Resource(":/file_normal"));
        // The current user's overlay lies over the other user's where they meet.
        QVERIFY(Argb(g_ppixmapFile[20]->toImage()) != Composite(20, {4, 2}));
    }

    void secondLoadReplacesNothing() {
        QVERIFY(MOXLoadAllResources());
        QVector<QPixmap*> pointers;
        // The address alone would not show a pixmap that was given new contents in place. Its
        // cache key changes when the contents do, so address and key together show that the icon
        // was left untouched.
        QVector<qint64> keys;
        for (const IconCase& row : kMainSetCases) {
            pointers.append(*row.slot);
            keys.append((*row.slot)->cacheKey());
        }
        // One composite stands for the array here. Index 33 is 32 + 1, which carries the first and
        // the last overlay.
        QPixmap* composite = g_ppixmapFile[33];
        // False from this call means that nothing was loaded this time and not that icons are
        // missing, as the comparisons after it show. A caller must not take it as a reason to
        // unload.
        QVERIFY(!MOXLoadAllResources());
        for (size_t i = 0; i < std::size(kMainSetCases); ++i) {
            QCOMPARE(*kMainSetCases[i].slot, pointers[int(i)]);
            QCOMPARE((*kMainSetCases[i].slot)->cacheKey(), keys[int(i)]);
        }
        QCOMPARE(g_ppixmapFile[33], composite);
    }

    // Here the collection lacks an image of each kind: a plain icon, one of the overlay masks and
    // a toolbar icon.
    void missingImagesLeaveEmptyPixmapsAndNullComposites() {
        UseTestCollection(true);
        // The results are only stored while the tests' collection is in place. A failing QVERIFY
        // returns at once, and if it stood here the swap back would be skipped and the later tests
        // would load from the wrong collection.
        const bool loaded = MOXLoadAllResources();
        const bool toolbar = MOXLoad32x32ToolbarIcons();
        UseTestCollection(false);
        QVERIFY(!loaded);
        QVERIFY(!toolbar);
        // A single missing mask leaves the whole array null, including entries that do not use it,
        // such as index 0. Code that reads g_ppixmapFile after a failed load therefore has to
        // check for null.
        for (QPixmap* entry : g_ppixmapFile) QVERIFY(entry == nullptr);
        // A plain global behaves differently from a composite: it still gets a pixmap, but an
        // empty one. The pointer can be dereferenced, and isNull() tells that the image is
        // missing. The pointer is tested first so that a null one fails the check instead of
        // crashing.
        QVERIFY(g_ppixmapAbout != nullptr && g_ppixmapAbout->isNull());
        QVERIFY(g_ppixmapViewFileToolbar != nullptr && g_ppixmapViewFileToolbar->isNull());
        // The images that are present must load in full size despite the failures, so a missing
        // name costs its own global and, for a mask, the composites, but not the rest of the set.
        QCOMPARE(g_ppixmapFile_Normal->size(), QSize(16, 16));
        QCOMPARE(g_ppixmapUsers->size(), QSize(16, 16));
        QCOMPARE(g_ppixmapWWWUpdates->size(), QSize(16, 16));
        QCOMPARE(g_ppixmapUsersToolbar->size(), QSize(32, 32));
    }

    void failedToolbarReloadKeepsTheFirstImage() {
        // The first load runs against the client's collection, so the global starts with a real
        // image that the failing reload could destroy.
        QVERIFY(MOXLoad32x32ToolbarIcons());
        QPixmap* before = g_ppixmapViewFileToolbar;
        // Copied out before the reload, because the pixmap behind the pointer is the very thing
        // that might be changed.
        const QImage image = Argb(before->toImage());
        UseTestCollection(true);
        // Stored and checked after the swap back, for the same reason as in the test before: an
        // early return would leave the tests' collection registered.
        const bool again = MOXLoad32x32ToolbarIcons();
        UseTestCollection(false);
        QVERIFY(!again);
        QCOMPARE(g_ppixmapViewFileToolbar, before);
        // The unchanged address is not enough, since a failed load into the same pixmap would
        // leave it empty. The pixels have to be the first ones as well.
        QCOMPARE(Argb(g_ppixmapViewFileToolbar->toImage()), image);
    }

    void unloadResetsEveryPointer() {
        QVERIFY(MOXLoadAllResources());
        // Both sets are loaded so that the null checks after the unload cover pointers that really
        // held something.
        QVERIFY(MOXLoadToolbarResources(true));
        QVERIFY(MOXUnloadAllResources());
        // Captures nothing, so it can be handed to ForEachCase; the name in the message identifies
        // a global that the unload left set.
        auto null = [](const IconCase& row) { QVERIFY2(*row.slot == nullptr, row.name); };
        ForEachCase(kMainSetCases, null);
        ForEachCase(kToolbarCases, null);
        for (QPixmap* entry : g_ppixmapFile) QVERIFY(entry == nullptr);
        // Unloading with nothing loaded succeeds too. cleanup() depends on that, as it runs
        // whatever a test has loaded or already unloaded.
        QVERIFY(MOXUnloadAllResources());
        QPixmap* slot = nullptr;
        // A slot that is already null is accepted, reported as success and left null.
        QVERIFY(MOXUnloadSingleResource(slot));
        QVERIFY(slot == nullptr);
        // A load right after a load returns false, so true here shows that the unload cleared
        // whatever makes the loader refuse.
        QVERIFY(MOXLoadAllResources());
        // Index 63 has all six bits set, so this composite needs every mask to have loaded again.
        QVERIFY(g_ppixmapUsers != nullptr && g_ppixmapFile[63] != nullptr);
    }

    // Draws every icon on a grid and keeps the picture in test-output/.
    void pictureOfTheWholeSet() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY(MOXLoadToolbarResources(true));
        // A cell of 36 pixels leaves a 32 pixel toolbar icon a margin of 2 on each side, and 24
        // columns make the sheet 864 pixels wide.
        const int cell = 36;
        const int columns = 24;
        // The pointers are borrowed from the globals, so nothing may be unloaded before the
        // drawing is done. The composites go in first and fill the first 64 cells.
        QVector<const QPixmap*> icons;
        for (const QPixmap* entry : g_ppixmapFile) icons.append(entry);
        for (const IconCase& row : kMainSetCases) {
            // Larger pictures, such as the banners, the report images and the splash screens,
            // would cover neighbouring cells. They stay out of the grid, and three of them are
            // drawn below it.
            if (row.width <= 48 && row.height <= 48) icons.append(*row.slot);
        }
        for (const IconCase& row : kToolbarCases) icons.append(*row.slot);
        // Rounds up so that a last row that is only partly filled still gets its height: 64 icons
        // would need (64 + 23) / 24 = 3 rows, where plain division gives 2.
        const int rows = (icons.size() + columns - 1) / columns;
        // The extra 330 pixels hold the large pictures. The splash screen, 310 high, ends at 4 +
        // 310 = 314, and the banner, 72 high, ends exactly at 258 + 72 = 330.
        QImage sheet(columns * cell, rows * cell + 330, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it must be filled before anything is drawn. The
        // opaque grey also lets the transparent parts of the icons be seen.
        sheet.fill(QColor(236, 236, 236));
        QPainter painter(&sheet);
        for (int i = 0; i < icons.size(); ++i) {
            const QPixmap& icon = *icons[i];
            // The remainder gives the column and the quotient the row, and half of the spare space
            // centres the icon. Icon 25 at 16 by 16 is in column 1 of row 1, so it is drawn at 36
            // + 10 = 46 both ways.
            const int x = (i % columns) * cell + (cell - icon.width()) / 2;
            const int y = (i / columns) * cell + (cell - icon.height()) / 2;
            painter.drawPixmap(x, y, icon);
        }
        painter.drawPixmap(4, rows * cell + 4, *g_ppixmapMOXSplashScreen);
        // The splash screen beside it ends at 4 + 371 = 375, so 380 keeps clear of it. This report
        // is 250 high and ends at 254, just above the banner at 258.
        painter.drawPixmap(380, rows * cell + 4, *g_ppixmapHistoryReport);
        painter.drawPixmap(380, rows * cell + 258, *g_ppixmapConnectBanner);
        // Painting has to be finished before the image is saved; the painter would otherwise stay
        // active on it until the end of the function.
        painter.end();
        const QString path = tmoxqtest::TestOutputPath(QStringLiteral("icon-set.png"));
        QVERIFY(sheet.save(path));
        // Reading the file back shows that a whole picture of the right size was written. Whether
        // the icons look right is left to the person who opens it.
        QVERIFY(QImage(path).size() == sheet.size());
    }
};
TMOX_QTEST_CLASS(MOXIconSetTest)

#include "MOXIconSet_test.moc"
