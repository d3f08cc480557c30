/*
 * Owns the program's pictures as global QPixmap pointers that start null, are filled from the Qt
 * resource collection and are deleted again on request. Two tables pair the address of a slot with
 * a resource name and share one loading loop, while the 64 file-state pictures are composed from a
 * base image and six overlays. MOXLoadAllResources registers the collection and loads the main
 * set, so it comes before the separate call for the toolbar set. MOXUnloadAllResources empties
 * everything and makes a fresh load possible. As QPixmap needs a running QGuiApplication, loading
 * cannot happen during static start-up.
 */
#include "gui/framework/dialogs/MOXIconSet.h"

#include <QIcon>
#include <QImage>
#include <QWidget>
#include <QtGlobal>
#include <iterator>

#include "gui/framework/dialogs/VRQtImageUtils.h"

// The slots have constant initialisers, so they are already null before any constructor runs, and
// code that may run before loading has to test them. A new picture needs both a definition here
// and a row in kMainSet; without the row the slot stays null and nothing reports it.
QPixmap* g_ppixmapAbout = nullptr;
QPixmap* g_ppixmapAboutRegUtil = nullptr;
QPixmap* g_ppixmapAdd = nullptr;
QPixmap* g_ppixmapAddBookmark = nullptr;
QPixmap* g_ppixmapAddExistingMainlineBranch = nullptr;
QPixmap* g_ppixmapAddFile = nullptr;
QPixmap* g_ppixmapAddToShelf = nullptr;
QPixmap* g_ppixmapAdvancedFilter = nullptr;
QPixmap* g_ppixmapAnalyzeRisk = nullptr;
// Reads the same resource as g_ppixmapAnalyzeRiskToolbar, yet the two slots own separate QPixmap
// objects. Unloading or refilling one leaves the other as it was.
QPixmap* g_ppixmapAnalyzeRisk32 = nullptr;
QPixmap* g_ppixmapAnalyzeUtil = nullptr;
// Shares ":/analyzeutil_32x32" with g_ppixmapAnalyzeUtilToolbar, again as two separate objects.
QPixmap* g_ppixmapAnalyzeUtil32 = nullptr;
QPixmap* g_ppixmapAnnotate = nullptr;
// Available after the main load, whereas g_ppixmapAnnotateToolbar with the same picture needs the
// toolbar load. Code that runs without the toolbar set should use this slot.
QPixmap* g_ppixmapAnnotate32 = nullptr;
QPixmap* g_ppixmapAnnotatePositionMarker = nullptr;
QPixmap* g_ppixmapAnnotatePositionMarkerClear = nullptr;
QPixmap* g_ppixmapArrowLeft = nullptr;
QPixmap* g_ppixmapArrowRight = nullptr;
QPixmap* g_ppixmapAttachToExternal = nullptr;
QPixmap* g_ppixmapBaseRepoClosed = nullptr;
QPixmap* g_ppixmapBaseRepoOpened = nullptr;
QPixmap* g_ppixmapBranch = nullptr;
// Filled by its full name, ":/branch@2x", into a pixmap of its own. Nothing here links it to the
// plain slot, so the drawing code has to pick one of the two.
QPixmap* g_ppixmapBranch2x = nullptr;
QPixmap* g_ppixmapBranchAttributes = nullptr;
QPixmap* g_ppixmapBranchBaselineFrozen = nullptr;
// The resource is called ":/baseline_branch_indexing_on", with the words in another order than in
// the slot. The table row is the only link between a slot and its picture, so look there before
// renaming either side.
QPixmap* g_ppixmapBranchBaselineIndexingOn = nullptr;
QPixmap* g_ppixmapBranchDeletedBaseline = nullptr;
QPixmap* g_ppixmapBranchDeletedSnapshot = nullptr;
QPixmap* g_ppixmapBranchDeletedWorkspace = nullptr;
QPixmap* g_ppixmapBranchDiff = nullptr;
// Loads ":/branchbaseline_error". The resource called ":/brancherror" goes to
// g_ppixmapMainlineError, so the two are easy to mix up when artwork is replaced.
QPixmap* g_ppixmapBranchError = nullptr;
QPixmap* g_ppixmapBranchFrozenIndexingOn = nullptr;
QPixmap* g_ppixmapBranchHiddenIndexingOn = nullptr;
QPixmap* g_ppixmapBranchInactiveBaseline = nullptr;
QPixmap* g_ppixmapBranchInactiveMainline = nullptr;
QPixmap* g_ppixmapBranchInactiveSnapshot = nullptr;
QPixmap* g_ppixmapBranchInactiveWorkspace = nullptr;
QPixmap* g_ppixmapBranchIndexing = nullptr;
// Uses ":/corrupted", which is a different resource from the ":/corrupted_index" loaded for
// g_ppixmapFindInFilesSmallCorrupted.
QPixmap* g_ppixmapBranchIndexCorrupted = nullptr;
QPixmap* g_ppixmapBranchIndexHealthy = nullptr;
QPixmap* g_ppixmapBranchMainline = nullptr;
QPixmap* g_ppixmapBranchMainline2x = nullptr;
QPixmap* g_ppixmapBranchMainlineFrozen = nullptr;
QPixmap* g_ppixmapBranchMainlineIndexingOn = nullptr;
QPixmap* g_ppixmapBranchMaintenance = nullptr;
QPixmap* g_ppixmapBranchSnapshot = nullptr;
QPixmap* g_ppixmapBranchSnapshot2x = nullptr;
QPixmap* g_ppixmapBranchWorkspace = nullptr;
QPixmap* g_ppixmapBranchWorkspace2x = nullptr;
QPixmap* g_ppixmapBranchWorkSpaceFrozen = nullptr;
QPixmap* g_ppixmapBreakShare = nullptr;
QPixmap* g_ppixmapBulkFieldChange = nullptr;
QPixmap* g_ppixmapChangelist = nullptr;
QPixmap* g_ppixmapChangelistCommit = nullptr;
QPixmap* g_ppixmapChangePassword = nullptr;
// Unlike g_ppixmapBranch2x, this slot is filled from a _32x32 name, ":/changepassword_32x32", and
// not from an @2x one. The toolbar slot for the same command reads that resource too, so replacing
// the artwork changes both.
QPixmap* g_ppixmapChangePassword2x = nullptr;
QPixmap* g_ppixmapChangeState = nullptr;
QPixmap* g_ppixmapCheck = nullptr;
QPixmap* g_ppixmapCheckIn = nullptr;
QPixmap* g_ppixmapCheckOut = nullptr;
QPixmap* g_ppixmapClear = nullptr;
QPixmap* g_ppixmapClearFileSearch = nullptr;
QPixmap* g_ppixmapClearList = nullptr;
QPixmap* g_ppixmapCloak = nullptr;
QPixmap* g_ppixmapCloakedRepoClosed = nullptr;
QPixmap* g_ppixmapCloakedRepoOpened = nullptr;
// The base repository pair comes from names beginning with cloakbaserepo and ending in _root,
// while the plain pair above uses cloakedrepo. A name built by pattern from one pair would not
// find the other.
QPixmap* g_ppixmapCloakedBaseRepoClosed = nullptr;
QPixmap* g_ppixmapCloakedBaseRepoOpened = nullptr;
QPixmap* g_ppixmapCodeReview = nullptr;
// The same artwork also fills g_ppixmapCodeReviewToolbar, through a second QPixmap that has its
// own load and unload.
QPixmap* g_ppixmapCodeReview32 = nullptr;
QPixmap* g_ppixmapChangeNext = nullptr;
QPixmap* g_ppixmapChangePrevious = nullptr;
QPixmap* g_ppixmapAddToCodeReview = nullptr;
QPixmap* g_ppixmapCodeReviewCreate = nullptr;
QPixmap* g_ppixmapCodeReviewChanges = nullptr;
QPixmap* g_ppixmapCodeReviewCoverageReport = nullptr;
// The code review file pictures are stored under review_files, in the plural and without the code_
// prefix that ":/code_review" has.
QPixmap* g_ppixmapCodeReviewFile = nullptr;
QPixmap* g_ppixmapCodeReviewFile32 = nullptr;
QPixmap* g_ppixmapCodeReviewOpen = nullptr;
QPixmap* g_ppixmapCodeReviewOpen32 = nullptr;
QPixmap* g_ppixmapCodeReviewStart = nullptr;
QPixmap* g_ppixmapMarkAsComplete = nullptr;
QPixmap* g_ppixmapTextDiffCombined = nullptr;
QPixmap* g_ppixmapTextDiffSideBySide = nullptr;
QPixmap* g_ppixmapTextDiffTopOverBottom = nullptr;
QPixmap* g_ppixmapViewUnaddressedComments = nullptr;
QPixmap* g_ppixmapViewUnaddressedComments32 = nullptr;
QPixmap* g_ppixmapComment = nullptr;
// The faded look is separate artwork, ":/comment_faded", and is not computed from the normal
// picture. A change to one has to be repeated in the other; the same holds for the addressed and
// multiple pairs.
QPixmap* g_ppixmapCommentFaded = nullptr;
QPixmap* g_ppixmapCommentAdd = nullptr;
QPixmap* g_ppixmapCommentAddressed = nullptr;
QPixmap* g_ppixmapCommentAddressedFaded = nullptr;
QPixmap* g_ppixmapCommentMultiple = nullptr;
QPixmap* g_ppixmapCommentMultipleFaded = nullptr;
QPixmap* g_ppixmapCommentNext = nullptr;
QPixmap* g_ppixmapCommentPrevious = nullptr;
QPixmap* g_ppixmapConnect = nullptr;
QPixmap* g_ppixmapConnectBanner = nullptr;
QPixmap* g_ppixmapConnectBanner2x = nullptr;
// The resource name is spelled ":/convert_maineline_branch". Lookup is by exact text, so the
// spelling in the table and in the resource collection can only change together.
QPixmap* g_ppixmapConvertMainlineBranch = nullptr;
QPixmap* g_ppixmapCopy = nullptr;
QPixmap* g_ppixmapCreateBranch = nullptr;
QPixmap* g_ppixmapCreateLabel = nullptr;
QPixmap* g_ppixmapCreateMainlineBranch = nullptr;
QPixmap* g_ppixmapCreateRepo = nullptr;
QPixmap* g_ppixmapCreateShelf = nullptr;
QPixmap* g_ppixmapCustomFields = nullptr;
QPixmap* g_ppixmapCut = nullptr;
QPixmap* g_ppixmapDefaultUserOptions = nullptr;
QPixmap* g_ppixmapDelete = nullptr;
QPixmap* g_ppixmapDeleteShelf = nullptr;
// Stored as ":/destroy_maineline_branch", under the same spelling rule as the convert picture.
QPixmap* g_ppixmapDestroyMainline = nullptr;
QPixmap* g_ppixmapDifferences = nullptr;
QPixmap* g_ppixmapDiffReport = nullptr;
QPixmap* g_ppixmapDisconnect = nullptr;
QPixmap* g_ppixmapDriveWin = nullptr;
QPixmap* g_ppixmapDuplicate = nullptr;
QPixmap* g_ppixmapDuplicateChanges = nullptr;
QPixmap* g_ppixmapEdit = nullptr;
QPixmap* g_ppixmapEditFile = nullptr;
QPixmap* g_ppixmapEditShelf = nullptr;
QPixmap* g_ppixmapEmailNotifications = nullptr;
QPixmap* g_ppixmapEmailQueue = nullptr;
QPixmap* g_ppixmapExcludedRepoClosed = nullptr;
QPixmap* g_ppixmapExcludedRepoOpened = nullptr;
QPixmap* g_ppixmapOpenLocalFile = nullptr;
QPixmap* g_ppixmapExportRepositoryToMainline = nullptr;
QPixmap* g_ppixmapExternalReport = nullptr;
// Loaded from the resource that BuildFileStateIcons uses as its base, so it shows the same picture
// as g_ppixmapFile[0] through another object. A missing overlay leaves the whole state array null
// but does not affect this slot.
QPixmap* g_ppixmapFile_Normal = nullptr;
QPixmap* g_ppixmapFileColumn = nullptr;
QPixmap* g_ppixmapFileSearch = nullptr;
QPixmap* g_ppixmapFilters = nullptr;
QPixmap* g_ppixmapFind = nullptr;
QPixmap* g_ppixmapFindInFiles = nullptr;
// Another 2x slot that is filled from a _32x32 name, shared with g_ppixmapFindInFilesToolbar.
QPixmap* g_ppixmapFindInFiles2x = nullptr;
// The result pictures are single pointers listed by name and not by rating: the slot for five gray
// stars comes near the end, after the one for four yellow. Code that turns a rating into a picture
// has to name each slot, since stepping from one to the next would not follow the rating.
QPixmap* g_ppixmapFindInFilesResult1Split4GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult1Yellow1Split3GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult1Yellow4GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult2Yellow1Split2GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult2Yellow3GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult3Yellow1Split1GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult3Yellow2GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult4Yellow1GrayStars = nullptr;
// This name has FindInFile where its neighbours have FindInFiles, so a search for the common
// prefix misses it.
QPixmap* g_ppixmapFindInFileResult4Yellow1SplitStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult5GrayStars = nullptr;
QPixmap* g_ppixmapFindInFilesResult5YellowStars = nullptr;
QPixmap* g_ppixmapFindInFilesSmallWarning = nullptr;
QPixmap* g_ppixmapFindInFilesSmallCorrupted = nullptr;
// The folder pictures for all four systems are loaded on each platform, as the table has no
// conditional rows. Choosing the fitting one is left to the code that draws it.
QPixmap* g_ppixmapFolderLinux = nullptr;
QPixmap* g_ppixmapFolderMac = nullptr;
QPixmap* g_ppixmapFolderSolaris = nullptr;
QPixmap* g_ppixmapFolderWin = nullptr;
QPixmap* g_ppixmapFreezeBranch = nullptr;
QPixmap* g_ppixmapGet = nullptr;
// The name ":/Go_To_Defect_Number" is in mixed case. Qt resource paths are case-sensitive, so a
// lower-case version of it would fail to load.
QPixmap* g_ppixmapGoToDefect = nullptr;
QPixmap* g_ppixmapGoToLocation = nullptr;
// Stored as ":/graphicalbranchview", and the history slot below as ":/graphicalrevisionhistory";
// their toolbar versions follow the resource names and add _32x32.
QPixmap* g_ppixmapGraphicalBranchTree = nullptr;
QPixmap* g_ppixmapGraphicalHistory = nullptr;
QPixmap* g_ppixmapGraphicalHistoryLegend = nullptr;
QPixmap* g_ppixmapHeaderLeftCorner = nullptr;
QPixmap* g_ppixmapHeaderRight = nullptr;
QPixmap* g_ppixmapTavrinMOXHelp = nullptr;
QPixmap* g_ppixmapHistory = nullptr;
QPixmap* g_ppixmapHistory_Details = nullptr;
QPixmap* g_ppixmapHistoryReport = nullptr;
QPixmap* g_ppixmapImgDiffCombined = nullptr;
QPixmap* g_ppixmapImgDiffCombinedHC = nullptr;
QPixmap* g_ppixmapImgDiffSideBySide = nullptr;
QPixmap* g_ppixmapImgDiffTopOverBottom = nullptr;
QPixmap* g_ppixmapImgZoomActual = nullptr;
QPixmap* g_ppixmapImgZoomIn = nullptr;
QPixmap* g_ppixmapImgZoomOut = nullptr;
QPixmap* g_ppixmapIndexingServerRunning = nullptr;
QPixmap* g_ppixmapIndexingServerStopped = nullptr;
QPixmap* g_ppixmapLargeFile = nullptr;
QPixmap* g_ppixmapListError = nullptr;
QPixmap* g_ppixmapListOk = nullptr;
QPixmap* g_ppixmapListOkPreview = nullptr;
QPixmap* g_ppixmapListReport = nullptr;
QPixmap* g_ppixmapListWarning = nullptr;
// Found under ":/db_lock", so a search of the resources for the words of the slot name finds
// nothing.
QPixmap* g_ppixmapLockDatabase = nullptr;
// The one picture MOXSetMainProgramIcon cannot do without: while this pointer is null, that
// function refuses to set an icon.
QPixmap* g_ppixmapMain = nullptr;
// This slot and the two larger sizes below are optional extras for the window icon. Each is left
// out on its own when its pointer is null.
QPixmap* g_ppixmapMain32 = nullptr;
QPixmap* g_ppixmapMain48 = nullptr;
QPixmap* g_ppixmapMain128 = nullptr;
// Filled from ":/brancherror", while the slot with BranchError in its name takes
// ":/branchbaseline_error".
QPixmap* g_ppixmapMainlineError = nullptr;
QPixmap* g_ppixmapManageBookmarks = nullptr;
QPixmap* g_ppixmapManageLabels = nullptr;
QPixmap* g_ppixmapMBExclamation = nullptr;
QPixmap* g_ppixmapMBExclamation32 = nullptr;
QPixmap* g_ppixmapMerge = nullptr;
// Uses ":/movefile", whereas g_ppixmapMoveFiles uses ":/move_files". The two names differ only by
// an underscore and a plural, and a slip between them would load a valid but wrong picture without
// any error.
QPixmap* g_ppixmapMoveCLAction = nullptr;
QPixmap* g_ppixmapMoveFiles = nullptr;
QPixmap* g_ppixmapMoveRepository = nullptr;
QPixmap* g_ppixmapNewSourceView = nullptr;
QPixmap* g_ppixmapOptions = nullptr;
QPixmap* g_ppixmapPaste = nullptr;
QPixmap* g_ppixmapPrimarySortAscend = nullptr;
QPixmap* g_ppixmapPrimarySortDescend = nullptr;
QPixmap* g_ppixmapPrint = nullptr;
QPixmap* g_ppixmapPrintPreview = nullptr;
// Both disclosure pictures come from names ending in _mac, and so does g_ppixmapProperties. The
// suffix does not limit them to that platform, because the rows are loaded everywhere.
QPixmap* g_ppixmapProgDiscExpanded = nullptr;
QPixmap* g_ppixmapProgDiscCollapsed = nullptr;
QPixmap* g_ppixmapPromoteBranch = nullptr;
QPixmap* g_ppixmapPromoteFile = nullptr;
QPixmap* g_ppixmapProperties = nullptr;
QPixmap* g_ppixmapProxyMaintenance = nullptr;
QPixmap* g_ppixmapPushToRepository = nullptr;
QPixmap* g_ppixmapRebaseBranch = nullptr;
QPixmap* g_ppixmapRebaseFile = nullptr;
QPixmap* g_ppixmapRedo = nullptr;
QPixmap* g_ppixmapRefresh = nullptr;
QPixmap* g_ppixmapRefreshFile = nullptr;
// Here the 48x48 is part of the resource name but not of the slot name, so the slot name alone
// does not tell the size.
QPixmap* g_ppixmapRegistryUtil = nullptr;
QPixmap* g_ppixmapRemoveBranch = nullptr;
QPixmap* g_ppixmapRemoveFiles = nullptr;
QPixmap* g_ppixmapRemoveMainlineBranch = nullptr;
QPixmap* g_ppixmapRemoveRepo = nullptr;
QPixmap* g_ppixmapRename = nullptr;
QPixmap* g_ppixmapRenameFile = nullptr;
QPixmap* g_ppixmapRepoClosed = nullptr;
// Takes an @2x name, so it is not the same resource as the ":/repoclosed_32x32" used by the
// toolbar slot.
QPixmap* g_ppixmapRepoClosed2x = nullptr;
QPixmap* g_ppixmapRepoOpened = nullptr;
QPixmap* g_ppixmapReports = nullptr;
QPixmap* g_ppixmapReports32 = nullptr;
QPixmap* g_ppixmapResolveMissing = nullptr;
QPixmap* g_ppixmapRestore = nullptr;
QPixmap* g_ppixmapRetrieve = nullptr;
// The rollback pictures have resource names with capitals, such as ":/Rollback" and
// ":/RollbackMultipleFiles" for g_ppixmapRollbackMulti. The capitals must be kept, as the lookup
// is case-sensitive.
QPixmap* g_ppixmapRollback = nullptr;
QPixmap* g_ppixmapRollbackChanges = nullptr;
QPixmap* g_ppixmapRollbackMulti = nullptr;
QPixmap* g_ppixmapRollbackPromote = nullptr;
QPixmap* g_ppixmapRollbackRebase = nullptr;
QPixmap* g_ppixmapSave = nullptr;
// Part of the main set, so it is normally filled along with the rest. It can also be filled
// earlier through MOXLoadSingleResource; the full load then finds the slot taken and refills the
// same QPixmap instead of allocating another.
QPixmap* g_ppixmapMOXSplashScreen = nullptr;
QPixmap* g_ppixmapMOXSplashScreen2x = nullptr;
QPixmap* g_ppixmapSecondarySortAscend = nullptr;
QPixmap* g_ppixmapSecondarySortDescend = nullptr;
// The side-by-side names mix cases, as in ":/secondarysortascendSideBySide", and the slot shortens
// Ascend to Asc. Copy the name from the table instead of building it.
QPixmap* g_ppixmapSecondarySortAscSideBySide = nullptr;
QPixmap* g_ppixmapSecondarySortDesSideBySide = nullptr;
QPixmap* g_ppixmapSecurityGroupReport = nullptr;
QPixmap* g_ppixmapSecurityGroups = nullptr;
QPixmap* g_ppixmapSecurityGroups32 = nullptr;
QPixmap* g_ppixmapSelectAll = nullptr;
QPixmap* g_ppixmapServerLog = nullptr;
QPixmap* g_ppixmapServerOptions = nullptr;
QPixmap* g_ppixmapSetWorkingDirectory = nullptr;
QPixmap* g_ppixmapShadowFolders = nullptr;
QPixmap* g_ppixmapShare = nullptr;
QPixmap* g_ppixmapShelves = nullptr;
QPixmap* g_ppixmapShelves32 = nullptr;
QPixmap* g_ppixmapSourceView = nullptr;
QPixmap* g_ppixmapSourceView32 = nullptr;
QPixmap* g_ppixmapSplitterHorizontal = nullptr;
QPixmap* g_ppixmapVRTabDataActiveTop = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveTop = nullptr;
// The two pictures for the left side are spelled differently, ":/data_highlight_verttab" and
// ":/data_nonhighlight_vertab". Replacing one word in the first name does not give the second.
QPixmap* g_ppixmapVRTabDataActiveLeft = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveLeft = nullptr;
QPixmap* g_ppixmapVRTabDataActiveBottom = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveBottom = nullptr;
QPixmap* g_ppixmapSubHeader = nullptr;
QPixmap* g_ppixmapTemplates = nullptr;
QPixmap* g_ppixmapThumbnails = nullptr;
QPixmap* g_ppixmapTrackChanges = nullptr;
QPixmap* g_ppixmapTrendReport = nullptr;
QPixmap* g_ppixmapTriggers = nullptr;
QPixmap* g_ppixmapZQDefect = nullptr;
QPixmap* g_ppixmapZQDefectAttached = nullptr;
// The logo pictures are stored under vudur_client and vudur_attached. Only the attached one has a
// slot in the toolbar set.
QPixmap* g_ppixmapZQLogo = nullptr;
QPixmap* g_ppixmapZQLogoAttached = nullptr;
QPixmap* g_ppixmapZQRequirement = nullptr;
QPixmap* g_ppixmapZQRequirementAttached = nullptr;
QPixmap* g_ppixmapZQTestCase = nullptr;
QPixmap* g_ppixmapZQTestCaseAttached = nullptr;
QPixmap* g_ppixmapUndo = nullptr;
QPixmap* g_ppixmapUndoCheckOut = nullptr;
QPixmap* g_ppixmapUnfreezeBranch = nullptr;
QPixmap* g_ppixmapUnresolvedFields = nullptr;
QPixmap* g_ppixmapUnSelectAll = nullptr;
QPixmap* g_ppixmapUnshelf = nullptr;
QPixmap* g_ppixmapUpFolderLinux = nullptr;
QPixmap* g_ppixmapUpFolderMac = nullptr;
QPixmap* g_ppixmapUpFolderSolaris = nullptr;
QPixmap* g_ppixmapUpFolderWin = nullptr;
QPixmap* g_ppixmapUpgradeLegacyLabel = nullptr;
QPixmap* g_ppixmapUpgradeMainlineBranch = nullptr;
// Besides being a picture, this slot is the marker that the main set is loaded:
// MOXLoadAllResources returns at once when it is not null. Filling it alone through
// MOXLoadSingleResource would therefore block the full load, and taking its row out of kMainSet
// would switch the guard off.
QPixmap* g_ppixmapUsers = nullptr;
QPixmap* g_ppixmapUsers32 = nullptr;
QPixmap* g_ppixmapView = nullptr;
QPixmap* g_ppixmapViewFile = nullptr;
QPixmap* g_ppixmapViewSelect = nullptr;
QPixmap* g_ppixmapVirtualBaseRepoClosed = nullptr;
QPixmap* g_ppixmapVirtualBaseRepoOpened = nullptr;
QPixmap* g_ppixmapVoidCheckOut = nullptr;
QPixmap* g_ppixmapWinCascade = nullptr;
QPixmap* g_ppixmapWinTileHoriz = nullptr;
QPixmap* g_ppixmapWorkflow = nullptr;
QPixmap* g_ppixmapWorkflowProgressReport = nullptr;
// Loaded from ":/workingdirectories", without the Edit of the slot name.
QPixmap* g_ppixmapEditWorkingDirectories = nullptr;
QPixmap* g_ppixmapWWWEmail = nullptr;
QPixmap* g_ppixmapWWWHome = nullptr;
QPixmap* g_ppixmapWWWKnowledgebase = nullptr;
QPixmap* g_ppixmapWWWReportBug = nullptr;
QPixmap* g_ppixmapWWWResourceCenter = nullptr;
QPixmap* g_ppixmapWWWUpdates = nullptr;

// Indexed by a set of six state bits, which gives 2 to the power of 6, or 64, combinations. Index
// 0 is the plain file, and index 5, which is 1 + 4, carries the overlays of bits 0 and 2. The
// entries are in neither table; BuildFileStateIcons creates them. They are either all filled or
// all null.
QPixmap* g_ppixmapFile[64] = {};

// From here on the slots belong to the toolbar set and stay null after MOXLoadAllResources;
// MOXLoad32x32ToolbarIcons fills them. A new one needs a row in kToolbarSet, which serves both
// loading and unloading.
QPixmap* g_ppixmapAddBookmarkToolbar = nullptr;
QPixmap* g_ppixmapAddFileToolbar = nullptr;
QPixmap* g_ppixmapAddToShelfToolbar = nullptr;
QPixmap* g_ppixmapAdvancedFilterToolbar = nullptr;
QPixmap* g_ppixmapAnalyzeRiskToolbar = nullptr;
QPixmap* g_ppixmapAnalyzeUtilToolbar = nullptr;
QPixmap* g_ppixmapAnnotateToolbar = nullptr;
QPixmap* g_ppixmapAttachToExternalToolbar = nullptr;
QPixmap* g_ppixmapBranchToolbar = nullptr;
QPixmap* g_ppixmapBranchDiffToolbar = nullptr;
QPixmap* g_ppixmapBranchMainlineToolbar = nullptr;
QPixmap* g_ppixmapBranchMaintenanceToolbar = nullptr;
QPixmap* g_ppixmapBranchSnapshotToolbar = nullptr;
QPixmap* g_ppixmapBranchWorkspaceToolbar = nullptr;
QPixmap* g_ppixmapBreakShareToolbar = nullptr;
QPixmap* g_ppixmapBulkFieldChangeToolbar = nullptr;
QPixmap* g_ppixmapChangelistToolbar = nullptr;
// Has the same source as g_ppixmapChangePassword2x, so the picture is held in memory twice once
// both sets are loaded.
QPixmap* g_ppixmapChangePasswordToolbar = nullptr;
QPixmap* g_ppixmapChangeStateToolbar = nullptr;
QPixmap* g_ppixmapCheckInToolbar = nullptr;
QPixmap* g_ppixmapCheckOutToolbar = nullptr;
QPixmap* g_ppixmapClearListToolbar = nullptr;
QPixmap* g_ppixmapCloakToolbar = nullptr;
QPixmap* g_ppixmapCodeReviewToolbar = nullptr;
QPixmap* g_ppixmapAddToCodeReviewToolbar = nullptr;
QPixmap* g_ppixmapCodeReviewFileToolbar = nullptr;
QPixmap* g_ppixmapCodeReviewOpenToolbar = nullptr;
QPixmap* g_ppixmapViewUnaddressedCommentsToolbar = nullptr;
QPixmap* g_ppixmapCreateBranchToolbar = nullptr;
QPixmap* g_ppixmapCreateLabelToolbar = nullptr;
QPixmap* g_ppixmapCreateMainlineBranchToolbar = nullptr;
QPixmap* g_ppixmapCreateRepoToolbar = nullptr;
QPixmap* g_ppixmapCustomFieldsToolbar = nullptr;
QPixmap* g_ppixmapDefaultUserOptionsToolbar = nullptr;
QPixmap* g_ppixmapDifferencesToolbar = nullptr;
QPixmap* g_ppixmapDuplicateChangesToolbar = nullptr;
QPixmap* g_ppixmapEditFileToolbar = nullptr;
QPixmap* g_ppixmapEmailNotificationsToolbar = nullptr;
QPixmap* g_ppixmapEmailQueueToolbar = nullptr;
QPixmap* g_ppixmapOpenLocalFileToolbar = nullptr;
QPixmap* g_ppixmapFile_NormalToolbar = nullptr;
QPixmap* g_ppixmapFiltersToolbar = nullptr;
QPixmap* g_ppixmapFindInFilesToolbar = nullptr;
QPixmap* g_ppixmapFreezeBranchToolbar = nullptr;
QPixmap* g_ppixmapGetToolbar = nullptr;
QPixmap* g_ppixmapGraphicalBranchTreeToolbar = nullptr;
QPixmap* g_ppixmapGraphicalHistoryToolbar = nullptr;
QPixmap* g_ppixmapHistoryToolbar = nullptr;
QPixmap* g_ppixmapLockDatabaseToolbar = nullptr;
QPixmap* g_ppixmapManageBookmarksToolbar = nullptr;
QPixmap* g_ppixmapManageLabelsToolbar = nullptr;
QPixmap* g_ppixmapMergeToolbar = nullptr;
QPixmap* g_ppixmapMoveFilesToolbar = nullptr;
QPixmap* g_ppixmapMoveRepositoryToolbar = nullptr;
QPixmap* g_ppixmapOptionsToolbar = nullptr;
QPixmap* g_ppixmapPromoteBranchToolbar = nullptr;
QPixmap* g_ppixmapPromoteFileToolbar = nullptr;
// Keeps the _mac part of the main picture's name, giving ":/properties_mac_32x32" on all
// platforms.
QPixmap* g_ppixmapPropertiesToolbar = nullptr;
QPixmap* g_ppixmapProxyMaintenanceToolbar = nullptr;
QPixmap* g_ppixmapRebaseBranchToolbar = nullptr;
QPixmap* g_ppixmapRebaseFileToolbar = nullptr;
QPixmap* g_ppixmapRefreshToolbar = nullptr;
QPixmap* g_ppixmapRemoveBranchToolbar = nullptr;
QPixmap* g_ppixmapRemoveFilesToolbar = nullptr;
QPixmap* g_ppixmapRemoveRepoToolbar = nullptr;
QPixmap* g_ppixmapRenameToolbar = nullptr;
QPixmap* g_ppixmapRepoClosedToolbar = nullptr;
QPixmap* g_ppixmapReportsToolbar = nullptr;
QPixmap* g_ppixmapSecurityGroupsToolbar = nullptr;
QPixmap* g_ppixmapSelectAllToolbar = nullptr;
QPixmap* g_ppixmapServerLogToolbar = nullptr;
QPixmap* g_ppixmapServerOptionsToolbar = nullptr;
QPixmap* g_ppixmapSetWorkingDirectoryToolbar = nullptr;
QPixmap* g_ppixmapShadowFoldersToolbar = nullptr;
QPixmap* g_ppixmapShareToolbar = nullptr;
QPixmap* g_ppixmapShelvesToolbar = nullptr;
QPixmap* g_ppixmapSourceViewToolbar = nullptr;
QPixmap* g_ppixmapTrackChangesToolbar = nullptr;
QPixmap* g_ppixmapTriggersToolbar = nullptr;
QPixmap* g_ppixmapZQLogoAttachedToolbar = nullptr;
QPixmap* g_ppixmapUndoCheckOutToolbar = nullptr;
QPixmap* g_ppixmapUnfreezeBranchToolbar = nullptr;
QPixmap* g_ppixmapUnSelectAllToolbar = nullptr;
QPixmap* g_ppixmapUsersToolbar = nullptr;
QPixmap* g_ppixmapViewFileToolbar = nullptr;
QPixmap* g_ppixmapVoidCheckOutToolbar = nullptr;
QPixmap* g_ppixmapWorkflowToolbar = nullptr;
QPixmap* g_ppixmapEditWorkingDirectoriesToolbar = nullptr;

// The resource collection lives in a static library: its registration object
// is only linked when something names it.
static void InitIconResources() { Q_INIT_RESOURCE(moxresources); }

namespace {

// Ties a global slot to its resource. Loading and unloading both walk rows of this type, so a slot
// entered in a table is filled and freed without further code.
struct IconRow {
    // Holds the address of the global pointer and not its value. The value is still null when the
    // tables are built, and loading has to store a new pointer into the global itself.
    QPixmap** slot;
    // The exact resource path, including its case and without a file extension. It is turned into
    // a QString by fromLatin1 at loading, so it should stay within Latin-1.
    const char* name;
};

// The main set in loading order.
const IconRow kMainSet[] = {
    {&g_ppixmapAbout, ":/about"},
    {&g_ppixmapAboutRegUtil, ":/aboutregutil"},
    {&g_ppixmapAdd, ":/add"},
    {&g_ppixmapAddBookmark, ":/addbookmark"},
    {&g_ppixmapAddExistingMainlineBranch, ":/addexistingmainlinebranch"},
    {&g_ppixmapAddFile, ":/addfile"},
    {&g_ppixmapAddToShelf, ":/addto_shelf"},
    {&g_ppixmapAdvancedFilter, ":/advancedfilter"},
    {&g_ppixmapAnalyzeRisk, ":/analyze_risk"},
    {&g_ppixmapAnalyzeRisk32, ":/analyze_risk_32x32"},
    {&g_ppixmapAnalyzeUtil, ":/analyzeutil"},
    {&g_ppixmapAnalyzeUtil32, ":/analyzeutil_32x32"},
    {&g_ppixmapAnnotate, ":/annotate"},
    {&g_ppixmapAnnotate32, ":/annotate_32x32"},
    {&g_ppixmapAnnotatePositionMarker, ":/annotateposition"},
    {&g_ppixmapAnnotatePositionMarkerClear, ":/annotatepositionclear"},
    {&g_ppixmapArrowLeft, ":/arrowleft"},
    {&g_ppixmapArrowRight, ":/arrowright"},
    {&g_ppixmapAttachToExternal, ":/attach_to_external"},
    {&g_ppixmapBaseRepoClosed, ":/baserepoclosed"},
    {&g_ppixmapBaseRepoOpened, ":/baserepoopened"},
    {&g_ppixmapBranch, ":/branch"},
    {&g_ppixmapBranch2x, ":/branch@2x"},
    {&g_ppixmapBranchAttributes, ":/branch_attributes"},
    {&g_ppixmapBranchBaselineFrozen, ":/branchbaseline_frozen"},
    {&g_ppixmapBranchBaselineIndexingOn, ":/baseline_branch_indexing_on"},
    {&g_ppixmapBranchDeletedBaseline, ":/branchdeletedbaseline"},
    {&g_ppixmapBranchDeletedSnapshot, ":/branchdeletedsnapshot"},
    {&g_ppixmapBranchDeletedWorkspace, ":/branchdeletedworkspace"},
    {&g_ppixmapBranchDiff, ":/branchdiff"},
    {&g_ppixmapBranchError, ":/branchbaseline_error"},
    {&g_ppixmapBranchFrozenIndexingOn, ":/frozen_branch_indexing_on"},
    {&g_ppixmapBranchHiddenIndexingOn, ":/hidden_branch_indexing_on"},
    {&g_ppixmapBranchInactiveBaseline, ":/branchinactivebaseline"},
    {&g_ppixmapBranchInactiveMainline, ":/branchinactivemainline"},
    {&g_ppixmapBranchInactiveSnapshot, ":/branchinactivesnapshot"},
    {&g_ppixmapBranchInactiveWorkspace, ":/branchinactiveworkspace"},
    {&g_ppixmapBranchIndexing, ":/branch_indexing"},
    {&g_ppixmapBranchIndexCorrupted, ":/corrupted"},
    {&g_ppixmapBranchIndexHealthy, ":/healthy"},
    {&g_ppixmapBranchMainline, ":/branchmainline"},
    {&g_ppixmapBranchMainline2x, ":/branchmainline@2x"},
    {&g_ppixmapBranchMainlineFrozen, ":/branchmainline_frozen"},
    {&g_ppixmapBranchMainlineIndexingOn, ":/mainline_branch_indexing_on"},
    {&g_ppixmapBranchMaintenance, ":/branchmaintenance"},
    {&g_ppixmapBranchSnapshot, ":/branchsnapshot"},
    {&g_ppixmapBranchSnapshot2x, ":/branchsnapshot@2x"},
    {&g_ppixmapBranchWorkspace, ":/branchworkspace"},
    {&g_ppixmapBranchWorkspace2x, ":/branchworkspace@2x"},
    {&g_ppixmapBranchWorkSpaceFrozen, ":/branchworkspace_frozen"},
    {&g_ppixmapBreakShare, ":/breakshare"},
    {&g_ppixmapBulkFieldChange, ":/bulkfields"},
    {&g_ppixmapChangelist, ":/changelist"},
    {&g_ppixmapChangelistCommit, ":/changelistcommit"},
    {&g_ppixmapChangePassword, ":/changepassword"},
    {&g_ppixmapChangePassword2x, ":/changepassword_32x32"},
    {&g_ppixmapChangeState, ":/change_states"},
    {&g_ppixmapCheck, ":/check"},
    {&g_ppixmapCheckIn, ":/checkin"},
    {&g_ppixmapCheckOut, ":/checkout"},
    {&g_ppixmapClear, ":/clear"},
    {&g_ppixmapClearFileSearch, ":/clearfilesearch"},
    {&g_ppixmapClearList, ":/clearlist"},
    {&g_ppixmapCloak, ":/cloak"},
    {&g_ppixmapCloakedRepoClosed, ":/cloakedrepoclosed"},
    {&g_ppixmapCloakedRepoOpened, ":/cloakedrepoopened"},
    {&g_ppixmapCloakedBaseRepoClosed, ":/cloakbaserepoclosed_root"},
    {&g_ppixmapCloakedBaseRepoOpened, ":/cloakbaserepoopened_root"},
    {&g_ppixmapCodeReview, ":/code_review"},
    {&g_ppixmapCodeReview32, ":/code_review_32x32"},
    {&g_ppixmapChangeNext, ":/next_change"},
    {&g_ppixmapChangePrevious, ":/previous_change"},
    {&g_ppixmapAddToCodeReview, ":/add_to_code_review"},
    {&g_ppixmapCodeReviewCreate, ":/create_code_review"},
    {&g_ppixmapCodeReviewChanges, ":/review_changes"},
    {&g_ppixmapCodeReviewCoverageReport, ":/codereviewcoverage_report"},
    {&g_ppixmapCodeReviewFile, ":/review_files"},
    {&g_ppixmapCodeReviewFile32, ":/review_files_32x32"},
    {&g_ppixmapCodeReviewOpen, ":/open_code_review"},
    {&g_ppixmapCodeReviewOpen32, ":/open_code_review_32x32"},
    {&g_ppixmapCodeReviewStart, ":/start_code_review"},
    {&g_ppixmapMarkAsComplete, ":/mark_complete"},
    {&g_ppixmapTextDiffCombined, ":/textdiffcombined"},
    {&g_ppixmapTextDiffSideBySide, ":/textdiffsidebyside"},
    {&g_ppixmapTextDiffTopOverBottom, ":/textdifftopoverbottom"},
    {&g_ppixmapViewUnaddressedComments, ":/view_unaddressed_comments"},
    {&g_ppixmapViewUnaddressedComments32, ":/view_unaddressed_comments_32x32"},
    {&g_ppixmapComment, ":/comment"},
    {&g_ppixmapCommentFaded, ":/comment_faded"},
    {&g_ppixmapCommentAdd, ":/add_comment"},
    {&g_ppixmapCommentAddressed, ":/addressed_comment"},
    {&g_ppixmapCommentAddressedFaded, ":/addressed_comment_faded"},
    {&g_ppixmapCommentMultiple, ":/multiple_comments"},
    {&g_ppixmapCommentMultipleFaded, ":/multiple_comments_faded"},
    {&g_ppixmapCommentNext, ":/next_comment"},
    {&g_ppixmapCommentPrevious, ":/previous_comment"},
    {&g_ppixmapConnect, ":/connect"},
    {&g_ppixmapConnectBanner, ":/connectbanner"},
    {&g_ppixmapConnectBanner2x, ":/connectbanner@2x"},
    {&g_ppixmapConvertMainlineBranch, ":/convert_maineline_branch"},
    {&g_ppixmapCopy, ":/copy"},
    {&g_ppixmapCreateBranch, ":/createbranch"},
    {&g_ppixmapCreateLabel, ":/createlabel"},
    {&g_ppixmapCreateMainlineBranch, ":/createmainlinebranch"},
    {&g_ppixmapCreateRepo, ":/createrepo"},
    {&g_ppixmapCreateShelf, ":/create_shelf"},
    {&g_ppixmapCustomFields, ":/custom_fields"},
    {&g_ppixmapCut, ":/cut"},
    {&g_ppixmapDefaultUserOptions, ":/user_default_options"},
    {&g_ppixmapDelete, ":/delete"},
    {&g_ppixmapDeleteShelf, ":/delete_shelf"},
    {&g_ppixmapDestroyMainline, ":/destroy_maineline_branch"},
    {&g_ppixmapDifferences, ":/differences"},
    {&g_ppixmapDiffReport, ":/diffreport"},
    {&g_ppixmapDisconnect, ":/disconnect"},
    {&g_ppixmapDriveWin, ":/drive_win"},
    {&g_ppixmapDuplicate, ":/duplicate"},
    {&g_ppixmapDuplicateChanges, ":/duplicatechanges"},
    {&g_ppixmapEdit, ":/edit"},
    {&g_ppixmapEditFile, ":/editfile"},
    {&g_ppixmapEditShelf, ":/edit_shelf"},
    {&g_ppixmapEmailNotifications, ":/emailnotifications"},
    {&g_ppixmapEmailQueue, ":/emailqueue"},
    {&g_ppixmapExcludedRepoClosed, ":/excludedrepoclosed"},
    {&g_ppixmapExcludedRepoOpened, ":/excludedrepoopened"},
    {&g_ppixmapOpenLocalFile, ":/openlocalfile"},
    {&g_ppixmapExportRepositoryToMainline, ":/exportrepositorytomainline"},
    {&g_ppixmapExternalReport, ":/external_report"},
    {&g_ppixmapFile_Normal, ":/file_normal"},
    {&g_ppixmapFileColumn, ":/filecolumn"},
    {&g_ppixmapFileSearch, ":/filesearch"},
    {&g_ppixmapFilters, ":/filters"},
    {&g_ppixmapFind, ":/find"},
    {&g_ppixmapFindInFiles, ":/find_in_files"},
    {&g_ppixmapFindInFiles2x, ":/find_in_files_32x32"},
    {&g_ppixmapFindInFilesResult1Split4GrayStars, ":/1split_4gray_stars"},
    {&g_ppixmapFindInFilesResult1Yellow1Split3GrayStars, ":/1yllw_1split_3gray_stars"},
    {&g_ppixmapFindInFilesResult1Yellow4GrayStars, ":/1yllw_4gray_stars"},
    {&g_ppixmapFindInFilesResult2Yellow1Split2GrayStars, ":/2yllw_1split_2gray_stars"},
    {&g_ppixmapFindInFilesResult2Yellow3GrayStars, ":/2yllw_3gray_stars"},
    {&g_ppixmapFindInFilesResult3Yellow1Split1GrayStars, ":/3yllw_1split_1gray_star"},
    {&g_ppixmapFindInFilesResult3Yellow2GrayStars, ":/3yllw_2gray_stars"},
    {&g_ppixmapFindInFilesResult4Yellow1GrayStars, ":/4yllw_1gray_stars"},
    {&g_ppixmapFindInFileResult4Yellow1SplitStars, ":/4yllw_1split_star"},
    {&g_ppixmapFindInFilesResult5GrayStars, ":/5_gray_stars"},
    {&g_ppixmapFindInFilesResult5YellowStars, ":/5_yllw_stars"},
    {&g_ppixmapFindInFilesSmallWarning, ":/sml_warning"},
    {&g_ppixmapFindInFilesSmallCorrupted, ":/corrupted_index"},
    {&g_ppixmapFolderLinux, ":/folder_linux"},
    {&g_ppixmapFolderMac, ":/folder_mac"},
    {&g_ppixmapFolderSolaris, ":/folder_solaris"},
    {&g_ppixmapFolderWin, ":/folder_win"},
    {&g_ppixmapFreezeBranch, ":/freeze_branch"},
    {&g_ppixmapGet, ":/get"},
    {&g_ppixmapGoToDefect, ":/Go_To_Defect_Number"},
    {&g_ppixmapGoToLocation, ":/goto"},
    {&g_ppixmapGraphicalBranchTree, ":/graphicalbranchview"},
    {&g_ppixmapGraphicalHistory, ":/graphicalrevisionhistory"},
    {&g_ppixmapGraphicalHistoryLegend, ":/graphicalhistory_legend"},
    {&g_ppixmapHeaderLeftCorner, ":/header_leftcorner"},
    {&g_ppixmapHeaderRight, ":/header_right"},
    {&g_ppixmapTavrinMOXHelp, ":/helpcontents"},
    {&g_ppixmapHistory, ":/history"},
    {&g_ppixmapHistory_Details, ":/history_details"},
    {&g_ppixmapHistoryReport, ":/history_report"},
    {&g_ppixmapImgDiffCombined, ":/imgdiffcombined"},
    {&g_ppixmapImgDiffCombinedHC, ":/imgdiffcombinedhc"},
    {&g_ppixmapImgDiffSideBySide, ":/imgdiffsidebyside"},
    {&g_ppixmapImgDiffTopOverBottom, ":/imgdifftopoverbottom"},
    {&g_ppixmapImgZoomActual, ":/imgzoomactual"},
    {&g_ppixmapImgZoomIn, ":/imgzoomin"},
    {&g_ppixmapImgZoomOut, ":/imgzoomout"},
    {&g_ppixmapIndexingServerRunning, ":/indexserver_running"},
    {&g_ppixmapIndexingServerStopped, ":/indexserver_stopped"},
    {&g_ppixmapLargeFile, ":/largefile"},
    {&g_ppixmapListError, ":/list_error"},
    {&g_ppixmapListOk, ":/list_ok"},
    {&g_ppixmapListOkPreview, ":/list_okpreview"},
    {&g_ppixmapListReport, ":/list_report"},
    {&g_ppixmapListWarning, ":/list_warning"},
    {&g_ppixmapLockDatabase, ":/db_lock"},
    {&g_ppixmapMain, ":/main"},
    {&g_ppixmapMain32, ":/main_32x32"},
    {&g_ppixmapMain48, ":/main_48x48"},
    {&g_ppixmapMain128, ":/main_128x128"},
    {&g_ppixmapMainlineError, ":/brancherror"},
    {&g_ppixmapManageBookmarks, ":/managebookmarks"},
    {&g_ppixmapManageLabels, ":/manage_labels"},
    {&g_ppixmapMBExclamation, ":/mbexclamation"},
    {&g_ppixmapMBExclamation32, ":/mbexclamation_32x32"},
    {&g_ppixmapMerge, ":/merge"},
    {&g_ppixmapMoveCLAction, ":/movefile"},
    {&g_ppixmapMoveFiles, ":/move_files"},
    {&g_ppixmapMoveRepository, ":/move_repository"},
    {&g_ppixmapNewSourceView, ":/newsourceview"},
    {&g_ppixmapOptions, ":/options"},
    {&g_ppixmapPaste, ":/paste"},
    {&g_ppixmapPrimarySortAscend, ":/primarysortascend"},
    {&g_ppixmapPrimarySortDescend, ":/primarysortdescend"},
    {&g_ppixmapPrint, ":/print"},
    {&g_ppixmapPrintPreview, ":/printpreview"},
    {&g_ppixmapProgDiscExpanded, ":/progdisc_expanded_mac"},
    {&g_ppixmapProgDiscCollapsed, ":/progdisc_collapsed_mac"},
    {&g_ppixmapPromoteBranch, ":/promotebranch"},
    {&g_ppixmapPromoteFile, ":/promotefile"},
    {&g_ppixmapProperties, ":/properties_mac"},
    {&g_ppixmapProxyMaintenance, ":/proxy_maint"},
    {&g_ppixmapPushToRepository, ":/push_to_repository"},
    {&g_ppixmapRebaseBranch, ":/rebasebranch"},
    {&g_ppixmapRebaseFile, ":/rebasefile"},
    {&g_ppixmapRedo, ":/redo"},
    {&g_ppixmapRefresh, ":/refresh"},
    {&g_ppixmapRefreshFile, ":/refreshfile"},
    {&g_ppixmapRegistryUtil, ":/registryutil_48x48"},
    {&g_ppixmapRemoveBranch, ":/removebranch"},
    {&g_ppixmapRemoveFiles, ":/removefiles"},
    {&g_ppixmapRemoveMainlineBranch, ":/removemainlinebranch"},
    {&g_ppixmapRemoveRepo, ":/removerepo"},
    {&g_ppixmapRename, ":/rename"},
    {&g_ppixmapRenameFile, ":/renamefile"},
    {&g_ppixmapRepoClosed, ":/repoclosed"},
    {&g_ppixmapRepoClosed2x, ":/repoclosed@2x"},
    {&g_ppixmapRepoOpened, ":/repoopened"},
    {&g_ppixmapReports, ":/reports"},
    {&g_ppixmapReports32, ":/reports_32x32"},
    {&g_ppixmapResolveMissing, ":/resolve_missing"},
    {&g_ppixmapRestore, ":/restore"},
    {&g_ppixmapRetrieve, ":/retrieveglobaluser"},
    {&g_ppixmapRollback, ":/Rollback"},
    {&g_ppixmapRollbackChanges, ":/RollbackChanges"},
    {&g_ppixmapRollbackMulti, ":/RollbackMultipleFiles"},
    {&g_ppixmapRollbackPromote, ":/RollbackPromote"},
    {&g_ppixmapRollbackRebase, ":/RollbackRebase"},
    {&g_ppixmapSave, ":/save"},
    {&g_ppixmapMOXSplashScreen, ":/moxsplashscreen"},
    {&g_ppixmapMOXSplashScreen2x, ":/moxsplashscreen@2x"},
    {&g_ppixmapSecondarySortAscend, ":/secondarysortascend"},
    {&g_ppixmapSecondarySortDescend, ":/secondarysortdescend"},
    {&g_ppixmapSecondarySortAscSideBySide, ":/secondarysortascendSideBySide"},
    {&g_ppixmapSecondarySortDesSideBySide, ":/secondarysortdescendSideBySide"},
    {&g_ppixmapSecurityGroupReport, ":/security_group_report"},
    {&g_ppixmapSecurityGroups, ":/securitygroups"},
    {&g_ppixmapSecurityGroups32, ":/securitygroups_32x32"},
    {&g_ppixmapSelectAll, ":/selectall"},
    {&g_ppixmapServerLog, ":/serverlog"},
    {&g_ppixmapServerOptions, ":/serveroptions"},
    {&g_ppixmapSetWorkingDirectory, ":/setworkingdirectory"},
    {&g_ppixmapShadowFolders, ":/shadowfolders"},
    {&g_ppixmapShare, ":/share"},
    {&g_ppixmapShelves, ":/shelves"},
    {&g_ppixmapShelves32, ":/shelves_32x32"},
    {&g_ppixmapSourceView, ":/sourceview"},
    {&g_ppixmapSourceView32, ":/sourceview_32x32"},
    {&g_ppixmapSplitterHorizontal, ":/splitter_horizontal"},
    {&g_ppixmapVRTabDataActiveTop, ":/data_highlight_tab"},
    {&g_ppixmapVRTabDataInactiveTop, ":/data_nonhighlight_tab"},
    {&g_ppixmapVRTabDataActiveLeft, ":/data_highlight_verttab"},
    {&g_ppixmapVRTabDataInactiveLeft, ":/data_nonhighlight_vertab"},
    {&g_ppixmapVRTabDataActiveBottom, ":/data_highlight_bottomtab"},
    {&g_ppixmapVRTabDataInactiveBottom, ":/data_nonhighlight_bottomtab"},
    {&g_ppixmapSubHeader, ":/subheader"},
    {&g_ppixmapTemplates, ":/templates"},
    {&g_ppixmapThumbnails, ":/thumbnails"},
    {&g_ppixmapTrackChanges, ":/trackchanges"},
    {&g_ppixmapTrendReport, ":/trend_report"},
    {&g_ppixmapTriggers, ":/triggers"},
    {&g_ppixmapZQDefect, ":/defectwindow"},
    {&g_ppixmapZQDefectAttached, ":/defectattached"},
    {&g_ppixmapZQLogo, ":/vudur_client"},
    {&g_ppixmapZQLogoAttached, ":/vudur_attached"},
    {&g_ppixmapZQRequirement, ":/requirementwindow"},
    {&g_ppixmapZQRequirementAttached, ":/requirementattached"},
    {&g_ppixmapZQTestCase, ":/testcasewindow"},
    {&g_ppixmapZQTestCaseAttached, ":/testcaseattached"},
    {&g_ppixmapUndo, ":/undo"},
    {&g_ppixmapUndoCheckOut, ":/undocheckout"},
    {&g_ppixmapUnfreezeBranch, ":/unfreeze_branch"},
    {&g_ppixmapUnresolvedFields, ":/unresolved_fields"},
    {&g_ppixmapUnSelectAll, ":/unselectall"},
    {&g_ppixmapUnshelf, ":/un_shelf"},
    {&g_ppixmapUpFolderLinux, ":/upfolder_linux"},
    {&g_ppixmapUpFolderMac, ":/upfolder_mac"},
    {&g_ppixmapUpFolderSolaris, ":/upfolder_solaris"},
    {&g_ppixmapUpFolderWin, ":/upfolder_win"},
    {&g_ppixmapUpgradeLegacyLabel, ":/upgrade_legacy_label"},
    {&g_ppixmapUpgradeMainlineBranch, ":/upgrademainlinebranch"},
    {&g_ppixmapUsers, ":/users"},
    {&g_ppixmapUsers32, ":/users_32x32"},
    {&g_ppixmapView, ":/view"},
    {&g_ppixmapViewFile, ":/viewfile"},
    {&g_ppixmapViewSelect, ":/viewselect"},
    {&g_ppixmapVirtualBaseRepoClosed, ":/virtualbaserepoclosed_root"},
    {&g_ppixmapVirtualBaseRepoOpened, ":/virtualbaserepoopened_root"},
    {&g_ppixmapVoidCheckOut, ":/voidcheckout"},
    {&g_ppixmapWinCascade, ":/wincascade"},
    {&g_ppixmapWinTileHoriz, ":/wintilehoriz"},
    {&g_ppixmapWorkflow, ":/workflow"},
    {&g_ppixmapWorkflowProgressReport, ":/workflow_progress_report"},
    {&g_ppixmapEditWorkingDirectories, ":/workingdirectories"},
    {&g_ppixmapWWWEmail, ":/wwwemail"},
    {&g_ppixmapWWWHome, ":/wwwhome"},
    {&g_ppixmapWWWKnowledgebase, ":/wwwknowledgebase"},
    {&g_ppixmapWWWReportBug, ":/wwwreportbug"},
    {&g_ppixmapWWWResourceCenter, ":/wwwresourcecenter"},
    {&g_ppixmapWWWUpdates, ":/wwwupdates"},
};

// The toolbar set in loading order.
const IconRow kToolbarSet[] = {
    {&g_ppixmapAddBookmarkToolbar, ":/addbookmark_32x32"},
    {&g_ppixmapAddFileToolbar, ":/addfile_32x32"},
    {&g_ppixmapAddToShelfToolbar, ":/addto_shelf_32x32"},
    {&g_ppixmapAdvancedFilterToolbar, ":/advancedfilter_32x32"},
    {&g_ppixmapAnalyzeRiskToolbar, ":/analyze_risk_32x32"},
    {&g_ppixmapAnalyzeUtilToolbar, ":/analyzeutil_32x32"},
    {&g_ppixmapAnnotateToolbar, ":/annotate_32x32"},
    {&g_ppixmapAttachToExternalToolbar, ":/attach_to_external_32x32"},
    {&g_ppixmapBranchToolbar, ":/branch_32x32"},
    {&g_ppixmapBranchDiffToolbar, ":/branchdiff_32x32"},
    {&g_ppixmapBranchMainlineToolbar, ":/branchmainline_32x32"},
    {&g_ppixmapBranchMaintenanceToolbar, ":/branchmaintenance_32x32"},
    {&g_ppixmapBranchSnapshotToolbar, ":/branchsnapshot_32x32"},
    {&g_ppixmapBranchWorkspaceToolbar, ":/branchworkspace_32x32"},
    {&g_ppixmapBreakShareToolbar, ":/breakshare_32x32"},
    {&g_ppixmapBulkFieldChangeToolbar, ":/bulkfields_32x32"},
    {&g_ppixmapChangelistToolbar, ":/changelist_32x32"},
    {&g_ppixmapChangePasswordToolbar, ":/changepassword_32x32"},
    {&g_ppixmapChangeStateToolbar, ":/change_states_32x32"},
    {&g_ppixmapCheckInToolbar, ":/checkin_32x32"},
    {&g_ppixmapCheckOutToolbar, ":/checkout_32x32"},
    {&g_ppixmapClearListToolbar, ":/clearlist_32x32"},
    {&g_ppixmapCloakToolbar, ":/cloak_32x32"},
    {&g_ppixmapCodeReviewToolbar, ":/code_review_32x32"},
    {&g_ppixmapAddToCodeReviewToolbar, ":/add_to_code_review_32x32"},
    {&g_ppixmapCodeReviewFileToolbar, ":/review_files_32x32"},
    {&g_ppixmapCodeReviewOpenToolbar, ":/open_code_review_32x32"},
    {&g_ppixmapViewUnaddressedCommentsToolbar, ":/code_review_32x32"},
    {&g_ppixmapCreateBranchToolbar, ":/createbranch_32x32"},
    {&g_ppixmapCreateLabelToolbar, ":/createlabel_32x32"},
    {&g_ppixmapCreateMainlineBranchToolbar, ":/createmainlinebranch_32x32"},
    {&g_ppixmapCreateRepoToolbar, ":/createrepo_32x32"},
    {&g_ppixmapCustomFieldsToolbar, ":/custom_fields_32x32"},
    {&g_ppixmapDefaultUserOptionsToolbar, ":/user_default_options_32x32"},
    {&g_ppixmapDifferencesToolbar, ":/differences_32x32"},
    {&g_ppixmapDuplicateChangesToolbar, ":/duplicatechanges_32x32"},
    {&g_ppixmapEditFileToolbar, ":/editfile_32x32"},
    {&g_ppixmapEmailNotificationsToolbar, ":/emailnotifications_32x32"},
    {&g_ppixmapEmailQueueToolbar, ":/emailqueue_32x32"},
    {&g_ppixmapOpenLocalFileToolbar, ":/openlocalfile_32x32"},
    {&g_ppixmapFile_NormalToolbar, ":/file_normal_32x32"},
    {&g_ppixmapFiltersToolbar, ":/filters_32x32"},
    {&g_ppixmapFindInFilesToolbar, ":/find_in_files_32x32"},
    {&g_ppixmapFreezeBranchToolbar, ":/freeze_branch_32x32"},
    {&g_ppixmapGetToolbar, ":/get_32x32"},
    {&g_ppixmapGraphicalBranchTreeToolbar, ":/graphicalbranchview_32x32"},
    {&g_ppixmapGraphicalHistoryToolbar, ":/graphicalrevisionhistory_32x32"},
    {&g_ppixmapHistoryToolbar, ":/history_32x32"},
    {&g_ppixmapLockDatabaseToolbar, ":/db_lock_32x32"},
    {&g_ppixmapManageBookmarksToolbar, ":/managebookmarks_32x32"},
    {&g_ppixmapManageLabelsToolbar, ":/manage_labels_32x32"},
    {&g_ppixmapMergeToolbar, ":/merge_32x32"},
    {&g_ppixmapMoveFilesToolbar, ":/move_files_32x32"},
    {&g_ppixmapMoveRepositoryToolbar, ":/move_repository_32x32"},
    {&g_ppixmapOptionsToolbar, ":/options_32x32"},
    {&g_ppixmapPromoteBranchToolbar, ":/promotebranch_32x32"},
    {&g_ppixmapPromoteFileToolbar, ":/promotefile_32x32"},
    {&g_ppixmapPropertiesToolbar, ":/properties_mac_32x32"},
    {&g_ppixmapProxyMaintenanceToolbar, ":/proxy_maint_32x32"},
    {&g_ppixmapRebaseBranchToolbar, ":/rebasebranch_32x32"},
    {&g_ppixmapRebaseFileToolbar, ":/rebasefile_32x32"},
    {&g_ppixmapRefreshToolbar, ":/refresh_32x32"},
    {&g_ppixmapRemoveBranchToolbar, ":/removebranch_32x32"},
    {&g_ppixmapRemoveFilesToolbar, ":/removefiles_32x32"},
    {&g_ppixmapRemoveRepoToolbar, ":/removerepo_32x32"},
    {&g_ppixmapRenameToolbar, ":/rename_32x32"},
    {&g_ppixmapRepoClosedToolbar, ":/repoclosed_32x32"},
    {&g_ppixmapReportsToolbar, ":/reports_32x32"},
    {&g_ppixmapSecurityGroupsToolbar, ":/securitygroups_32x32"},
    {&g_ppixmapSelectAllToolbar, ":/selectall_32x32"},
    {&g_ppixmapServerLogToolbar, ":/serverlog_32x32"},
    {&g_ppixmapServerOptionsToolbar, ":/serveroptions_32x32"},
    {&g_ppixmapSetWorkingDirectoryToolbar, ":/setworkingdirectory_32x32"},
    {&g_ppixmapShadowFoldersToolbar, ":/shadowfolders_32x32"},
    {&g_ppixmapShareToolbar, ":/share_32x32"},
    {&g_ppixmapShelvesToolbar, ":/shelves_32x32"},
    {&g_ppixmapSourceViewToolbar, ":/sourceview_32x32"},
    {&g_ppixmapTrackChangesToolbar, ":/trackchanges_32x32"},
    {&g_ppixmapTriggersToolbar, ":/triggers_32x32"},
    {&g_ppixmapZQLogoAttachedToolbar, ":/vudur_attached_32x32"},
    {&g_ppixmapUndoCheckOutToolbar, ":/undocheckout_32x32"},
    {&g_ppixmapUnfreezeBranchToolbar, ":/unfreeze_branch_32x32"},
    {&g_ppixmapUnSelectAllToolbar, ":/unselectall_32x32"},
    {&g_ppixmapUsersToolbar, ":/users_32x32"},
    {&g_ppixmapViewFileToolbar, ":/viewfile_32x32"},
    {&g_ppixmapVoidCheckOutToolbar, ":/voidcheckout_32x32"},
    {&g_ppixmapWorkflowToolbar, ":/workflow_32x32"},
    {&g_ppixmapEditWorkingDirectoriesToolbar, ":/workingdirectories_32x32"},
};

}  // namespace

// Fills one slot and reports whether the picture could be read. The slot is taken by reference
// because an empty one gets a new QPixmap, which the slot then owns. That object is created before
// the load is tried, so after a failure on an empty slot the pointer is not null but refers to an
// empty pixmap. Callers can then dereference it without a crash, but a null test does not tell
// them whether the picture loaded.
bool MOXLoadSingleResource(QPixmap*& slot, const QString& name) {
    if (!slot) slot = new QPixmap;
    // Loading goes through a local pixmap because a failed QPixmap::load invalidates the object it
    // is called on. This way a failed reload keeps the picture the slot already had.
    QPixmap loaded;
    if (!loaded.load(name)) return false;
    *slot = loaded;
    // The assignment above replaces the contents and not the object, so pointers copied from the
    // slot before a reload remain valid and show the new picture.
    return true;
}

namespace {

// The overlay of bit 1 << i is kFileMasks[i].
const char* const kFileMasks[] = {
    ":/filemask_exclusive",          ":/filemask_shared",     ":/filemask_othercheckout",
    ":/filemask_otherothercheckout", ":/filemask_mycheckout", ":/filemask_pendingchangelist",
};

// Composes the 64 file-state pictures from one base and six overlays, which saves storing 64
// separate resources. The result is all or nothing: if one of the seven images is missing, no
// entry is built and false is returned. The array must hold no live pixmaps on entry, since the
// entries are overwritten without being deleted; MOXLoadAllResources takes care of this with its
// guard.
bool BuildFileStateIcons() {
    QImage base;
    bool all = base.load(QStringLiteral(":/file_normal"));
    // The count has to match the entries of kFileMasks, both loop limits of 6 and the 64 of the
    // array. A seventh overlay would need 128 entries.
    QImage masks[6];
    for (int bit = 0; bit < 6; ++bit) {
        // Only notes the failure and goes on with the other overlays; the flag is evaluated in the
        // loop below.
        if (!masks[bit].load(QString::fromLatin1(kFileMasks[bit]))) all = false;
    }
    for (int index = 0; index < 64; ++index) {
        // Runs before the test of the flag, so after a failure each entry is definitely null and
        // no half-built set is left behind.
        g_ppixmapFile[index] = nullptr;
        if (!all) continue;
        // A deep copy for each index, so overlays painted for one state do not reach the base
        // image or the next state.
        QImage composite = base.copy();
        // Overlays go on from the lowest bit to the highest, so where two of them cover the same
        // spot the later one is merged over the result of the earlier. Reordering kFileMasks would
        // change both the meaning of the bits and this stacking.
        for (int bit = 0; bit < 6; ++bit) {
            // For index 5 the test holds for bit 0 (1) and bit 2 (4), so filemask_exclusive is
            // merged first and filemask_othercheckout second. Index 0 passes no test and stays the
            // plain base, while index 63 receives all six.
            if (index & (1 << bit)) QtMergeOntoImage(composite, masks[bit]);
        }
        // Composing is done on QImage, which gives direct access to pixels; only the finished
        // picture becomes a QPixmap. The array owns it until MOXUnloadAllResources.
        g_ppixmapFile[index] = new QPixmap(QPixmap::fromImage(composite));
    }
    return all;
}

// Loads the rows from the first up to, but not including, end. A picture that fails does not stop
// the loop, so one missing resource costs one icon and not the rest of the set. The result is true
// only if all rows succeeded, and it does not tell which one failed. An empty range counts as
// success.
bool LoadRows(const IconRow* rows, const IconRow* end) {
    bool all = true;
    for (; rows != end; ++rows) {
        // Dereferencing the stored address yields the global pointer itself, so the QPixmap
        // allocated by MOXLoadSingleResource ends up in the global and not in a copy.
        if (!MOXLoadSingleResource(*rows->slot, QString::fromLatin1(rows->name))) all = false;
    }
    return all;
}

}  // namespace

// Loads the file-state pictures and the main set, but not the toolbar set. False has two meanings:
// the set was loaded already and nothing was done, or at least one picture failed while the others
// were loaded. A caller should not take false to mean that no icons are available.
bool MOXLoadAllResources() {
    // Keeps a second call from building the state array again, which would lose the 64 pixmaps it
    // points to. The users slot gets its object even when its picture fails to load, so after a
    // partial failure a retry also stops here until MOXUnloadAllResources has run.
    if (g_ppixmapUsers) return false;
    // Lasts for the whole process and is not reset by unloading, because unloading deletes pixmaps
    // and leaves the resource collection registered.
    static bool registered = false;
    if (!registered) {
        // Has to precede the first load, since the ":/" names can be resolved only once the
        // collection is registered. It is called through a function outside the unnamed namespace
        // because Qt does not allow Q_INIT_RESOURCE inside a namespace.
        InitIconResources();
        registered = true;
    }
    // The result is kept in a variable and not returned at once, so a missing overlay does not
    // prevent the main set from loading.
    bool all = BuildFileStateIcons();
    // LoadRows is the whole condition and is not joined to the flag by &&, so it runs whatever
    // happened before.
    if (!LoadRows(std::begin(kMainSet), std::end(kMainSet))) all = false;
    return all;
}

// Has no guard of its own, so a repeated call reads the pictures again into the QPixmaps that
// already exist, without allocating new ones. It does not register the resource collection; that
// call is made in MOXLoadAllResources.
bool MOXLoad32x32ToolbarIcons() { return LoadRows(std::begin(kToolbarSet), std::end(kToolbarSet)); }

// The argument is ignored: true and false both load the 32x32 set.
bool MOXLoadToolbarResources(bool) { return MOXLoad32x32ToolbarIcons(); }

// Deletes the picture and clears the caller's slot, which is why the slot is passed by reference.
// Deleting null is allowed, so an empty slot or a second call is harmless, and the result is
// always true. A copy of the pointer kept elsewhere dangles afterwards.
bool MOXUnloadSingleResource(QPixmap*& slot) {
    delete slot;
    slot = nullptr;
    return true;
}

// Empties the state array and both tables, whether or not they were loaded, so it also cleans up
// after a partial load. Clearing the users slot along the way opens the guard in
// MOXLoadAllResources again. The toolbar pictures go too, and bringing them back takes a separate
// call.
bool MOXUnloadAllResources() {
    // The loop variable is a reference to the array entry; with a plain copy the pixmap would be
    // deleted while the array kept the old address.
    for (QPixmap*& entry : g_ppixmapFile) MOXUnloadSingleResource(entry);
    // Walks the same table that loading used, so the two cannot drift apart when rows are added or
    // removed.
    for (const IconRow& row : kMainSet) MOXUnloadSingleResource(*row.slot);
    for (const IconRow& row : kToolbarSet) MOXUnloadSingleResource(*row.slot);
    return true;
}

// Builds a multi-size window icon from the main pictures, so it belongs after MOXLoadAllResources.
// True means an icon was assigned to the window, not that each size was present.
bool MOXSetMainProgramIcon(QWidget* window) {
    // Tests the pointers only. A main picture whose load failed still has an allocated, empty
    // QPixmap and passes this test.
    if (!g_ppixmapMain || !window) return false;
    // QIcon keeps its own share of the pixmap data, so the window's icon survives a later
    // MOXUnloadAllResources.
    QIcon icon(*g_ppixmapMain);
    // Adds the larger sizes so that Qt can choose a fitting one for each place the icon is shown
    // instead of enlarging the small picture. With only the 48 slot filled, the icon would hold
    // two pictures: the base one and that one.
    for (QPixmap* size : {g_ppixmapMain32, g_ppixmapMain48, g_ppixmapMain128})
        if (size) icon.addPixmap(*size);
    window->setWindowIcon(icon);
    return true;
}
