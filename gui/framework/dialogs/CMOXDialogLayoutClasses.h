// The layout classes of the dialogs and document windows with a layout of
// their own, one per dialog (types that share one share its segment
// format and keep their own keys). Each reads and writes the parts its
// dialog or window declares (DeclareLayoutParts), as
// CMOXDialogConfiguration_Parts does; the factories of
// CMOXDialogConfigurationManager choose the class by the owner's type.
//
// Two live beside their owners, with layouts of their own making:
// CMOXDialogConfiguration_ChangelistsDlg (gui/changelists) and
// CMOXDialogConfiguration_ViewFileWindow (gui/panes/text).
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

// A dialog's layout class: made from the dialog.
#define TMOX_DIALOG_LAYOUT_CLASS(name)                                            \
    class CMOXDialogConfiguration_##name : public CMOXDialogConfiguration_Parts { \
    public:                                                                       \
        explicit CMOXDialogConfiguration_##name(CMOXDialog* dialog)               \
            : CMOXDialogConfiguration_Parts(dialog) {}                            \
    }
// A document window's layout class: made from the window.
#define TMOX_WINDOW_LAYOUT_CLASS(name)                                            \
    class CMOXDialogConfiguration_##name : public CMOXDialogConfiguration_Parts { \
    public:                                                                       \
        explicit CMOXDialogConfiguration_##name(CVRMDIWindow* window)             \
            : CMOXDialogConfiguration_Parts(window) {}                            \
    }

// Dialogs, each with its types.
TMOX_DIALOG_LAYOUT_CLASS(AddExistingBaseRepo);              // 108
// Declaring a class here has no effect by itself. Until MOXMakeDialogLayoutOfType has a case that
// returns it, the manager goes on to the parts or size-only layout for that type.
TMOX_DIALOG_LAYOUT_CLASS(AddFiles);                         // 4
TMOX_DIALOG_LAYOUT_CLASS(AddStateToWorkflow);               // 150
TMOX_DIALOG_LAYOUT_CLASS(AddToShelf);                       // 74
// The type numbers beside these lines are notes for the reader; the compiler does not check them.
// The switch in MOXMakeDialogLayoutOfType decides, so change both together.
TMOX_DIALOG_LAYOUT_CLASS(AttachToBrindel);                  // 10
TMOX_DIALOG_LAYOUT_CLASS(AvailableServers);                 // 90
TMOX_DIALOG_LAYOUT_CLASS(BranchDiffResults);                // 16
TMOX_DIALOG_LAYOUT_CLASS(BranchMaintenance);                // 9
// Neither 14 nor 193 is in the manager's hosted sets, so this class is not built for them in a
// hosted build.
TMOX_DIALOG_LAYOUT_CLASS(BranchProperties);                 // 14, 193
TMOX_DIALOG_LAYOUT_CLASS(BranchRepoBrowser);                // 30
TMOX_DIALOG_LAYOUT_CLASS(BranchRepoFileBrowser);            // 31
TMOX_DIALOG_LAYOUT_CLASS(BranchTemplate);                   // 222
TMOX_DIALOG_LAYOUT_CLASS(BrindelBrowser);                   // 57
TMOX_DIALOG_LAYOUT_CLASS(ChangelistDetails);                // 127
// Both types pass the hosted filter. The class holds no type number of its own, so one definition
// can serve the two dialogs.
TMOX_DIALOG_LAYOUT_CLASS(CheckIn);                          // 2, 54
TMOX_DIALOG_LAYOUT_CLASS(CheckOut);                         // 3, 55
TMOX_DIALOG_LAYOUT_CLASS(CloakedRepositories);              // 77
TMOX_DIALOG_LAYOUT_CLASS(CodeReviewAddContainer);           // 216
// Type 200 passes the hosted filter, while 216, the type of CodeReviewAddContainer, does not.
TMOX_DIALOG_LAYOUT_CLASS(CodeReviewAddItem);                // 200
TMOX_DIALOG_LAYOUT_CLASS(CodeReviewFileDlg);                // 202
// Made from a dialog. The similarly named CodeReviewListWindow is made from a document window and
// serves other types, so the two cannot stand in for each other.
TMOX_DIALOG_LAYOUT_CLASS(CodeReviewListDlg);                // 201, 203
TMOX_DIALOG_LAYOUT_CLASS(CodeReviewReport);                 // 226
TMOX_DIALOG_LAYOUT_CLASS(CreateBaseRepository);             // 107
TMOX_DIALOG_LAYOUT_CLASS(CreateBranch);                     // 43
TMOX_DIALOG_LAYOUT_CLASS(CreateRepository);                 // 36
TMOX_DIALOG_LAYOUT_CLASS(CreateShare);                      // 99
TMOX_DIALOG_LAYOUT_CLASS(CustomFieldsDlg);                  // 28
TMOX_DIALOG_LAYOUT_CLASS(DestroyMainline);                  // 115
// Four types depend on this one class. Anything put into it beyond the shared base would change
// the saved form of all four at once.
TMOX_DIALOG_LAYOUT_CLASS(DiffMerge);                        // 19, 20, 21, 22
TMOX_DIALOG_LAYOUT_CLASS(DuplicateChanges);                 // 59
TMOX_DIALOG_LAYOUT_CLASS(EditBranchTemplate);               // 219
// Type 51 keeps its layout in a hosted build, as do the Labels types 47 and 48; the LabelDiff type
// 52 does not.
TMOX_DIALOG_LAYOUT_CLASS(EditLabel);                        // 51
TMOX_DIALOG_LAYOUT_CLASS(EditSecurityGroup);                // 96, 97
TMOX_DIALOG_LAYOUT_CLASS(EditShelf);                        // 71, 72
TMOX_DIALOG_LAYOUT_CLASS(EditWorkflow);                     // 151
TMOX_DIALOG_LAYOUT_CLASS(EditWorkingDirectories);           // 76
TMOX_DIALOG_LAYOUT_CLASS(ExportRepositoryToMainline);       // 217
TMOX_DIALOG_LAYOUT_CLASS(ExternalIssueFixDlg);              // 67
TMOX_DIALOG_LAYOUT_CLASS(ExternalIssueViewDetails);         // 66
TMOX_DIALOG_LAYOUT_CLASS(FileProperties);                   // 12
TMOX_DIALOG_LAYOUT_CLASS(FiltersDlg);                       // 23
TMOX_DIALOG_LAYOUT_CLASS(Get);                              // 1
TMOX_DIALOG_LAYOUT_CLASS(LabelDiff);                        // 52
TMOX_DIALOG_LAYOUT_CLASS(Labels);                           // 47, 48
TMOX_DIALOG_LAYOUT_CLASS(LegacyLabel);                      // 112
TMOX_DIALOG_LAYOUT_CLASS(LegacyLabelUpgrade);               // 113
TMOX_DIALOG_LAYOUT_CLASS(MailQueue);                        // 83
TMOX_DIALOG_LAYOUT_CLASS(MainlineDestination);              // 110
TMOX_DIALOG_LAYOUT_CLASS(ManageBookmarks);                  // 106
TMOX_DIALOG_LAYOUT_CLASS(Move);                             // 61, 62
TMOX_DIALOG_LAYOUT_CLASS(PromoteBranch);                    // 58
// The three types are returned by one group in the factory, where 63 is listed next to 32 and 33
// out of numeric order.
TMOX_DIALOG_LAYOUT_CLASS(PromoteRebaseResultsDlg);          // 32, 33, 63
TMOX_DIALOG_LAYOUT_CLASS(ProxyServerMaintenance);           // 80
TMOX_DIALOG_LAYOUT_CLASS(RDBMSAnalyzerDlg);                 // 81
TMOX_DIALOG_LAYOUT_CLASS(RebaseBranch);                     // 44
// Type 56 is the odd number of the group: 43 to 55 belong to other dialogs or windows, or have no
// class here.
TMOX_DIALOG_LAYOUT_CLASS(RemoveFilesRepos);                 // 40, 41, 42, 56
TMOX_DIALOG_LAYOUT_CLASS(Rename);                           // 37, 38, 39
TMOX_DIALOG_LAYOUT_CLASS(RepoProperties);                   // 13
TMOX_DIALOG_LAYOUT_CLASS(ReportsDlg);                       // 25
TMOX_DIALOG_LAYOUT_CLASS(ResolveCustomFieldsWorkflow);      // 111
TMOX_DIALOG_LAYOUT_CLASS(RetrieveUser);                     // 95
// Type 215 passes the hosted filter, whereas types 34 and 35 of the next class do not.
TMOX_DIALOG_LAYOUT_CLASS(RollbackChangesDlg);               // 215
TMOX_DIALOG_LAYOUT_CLASS(RollbackPromoteRebaseResultsDlg);  // 34, 35
TMOX_DIALOG_LAYOUT_CLASS(SelectBranch);                     // 160
TMOX_DIALOG_LAYOUT_CLASS(SelectBranchTemplate);             // 220
TMOX_DIALOG_LAYOUT_CLASS(SelectExternalReportOutputType);   // 161
TMOX_DIALOG_LAYOUT_CLASS(SelectExternalReports);            // 162
TMOX_DIALOG_LAYOUT_CLASS(SelectLabelFileList);              // 191
TMOX_DIALOG_LAYOUT_CLASS(ServerOptions);                    // 79
TMOX_DIALOG_LAYOUT_CLASS(ShadowFolders);                    // 84
TMOX_DIALOG_LAYOUT_CLASS(ShelfDiff);                        // 75
TMOX_DIALOG_LAYOUT_CLASS(ShelveFiles);                      // 70
TMOX_DIALOG_LAYOUT_CLASS(TrackChanges);                     // 60
TMOX_DIALOG_LAYOUT_CLASS(TriggersDlg);                      // 26, 27
TMOX_DIALOG_LAYOUT_CLASS(UnshelveFiles);                    // 73
TMOX_DIALOG_LAYOUT_CLASS(UpgradeRDBMS);                     // 109
// A saved layout is found by type, so 78 and 190 do not overwrite each other although they use the
// same class.
TMOX_DIALOG_LAYOUT_CLASS(UserOptions);                      // 78, 190
TMOX_DIALOG_LAYOUT_CLASS(ViewServerLog);                    // 11
TMOX_DIALOG_LAYOUT_CLASS(VoidCheckOut);                     // 82
TMOX_DIALOG_LAYOUT_CLASS(WorkflowDlg);                      // 29
// Type 53 gets this class in a hosted build but 192 does not, because just 53 is in the manager's
// set of own layouts.
TMOX_DIALOG_LAYOUT_CLASS(WorkingDirDiff);                   // 53, 192

// Document windows.
TMOX_WINDOW_LAYOUT_CLASS(AnalyzeRiskWindow);          // 206
// Type 46 equals kHostedWindowWithLayout, which makes this the one window class from this list
// that the manager builds in a hosted build.
TMOX_WINDOW_LAYOUT_CLASS(AnnotateResults);            // 46
// The constructor takes a CVRMDIWindow, so this class belongs in the window factory; the dialog of
// type 202 uses CodeReviewFileDlg instead.
TMOX_WINDOW_LAYOUT_CLASS(CodeReviewFileWindow);       // 212, 213
TMOX_WINDOW_LAYOUT_CLASS(CodeReviewListWindow);       // 210, 211
TMOX_WINDOW_LAYOUT_CLASS(CodeReviewWindow);           // 205
TMOX_WINDOW_LAYOUT_CLASS(FindInFilesWindow);          // 225
TMOX_WINDOW_LAYOUT_CLASS(GraphicalBranchTreeWindow);  // 65
TMOX_WINDOW_LAYOUT_CLASS(GraphicalHistoryWindow);     // 64
// Despite the Dlg ending this is a window class, as is WhatsNewDlg below. Returning either from
// the dialog factory would pass the constructor the wrong sort of owner.
TMOX_WINDOW_LAYOUT_CLASS(NewsAndInfoDlg);             // 68
TMOX_WINDOW_LAYOUT_CLASS(PreviewView);                // 214
TMOX_WINDOW_LAYOUT_CLASS(SecurityGroupListWindow);    // 208
TMOX_WINDOW_LAYOUT_CLASS(ShelfListWindow);            // 209
TMOX_WINDOW_LAYOUT_CLASS(SourceView);                 // 196
TMOX_WINDOW_LAYOUT_CLASS(UserListWindow);             // 207
// The helper macros are undefined right after this list, so a further class made with them has to
// be added above that point.
TMOX_WINDOW_LAYOUT_CLASS(WhatsNewDlg);                // 69

#undef TMOX_DIALOG_LAYOUT_CLASS
#undef TMOX_WINDOW_LAYOUT_CLASS

// The layout class of a dialog (a window) of the type, made from it; null
// for a type whose class is not one of these.
CMOXDialogConfiguration* MOXMakeDialogLayoutOfType(int32_t type, CMOXDialog* dialog);
// The window must not be null, and the caller owns the object returned. For null the manager
// builds a plain CMOXDialogConfiguration_Parts, so a window type needs a case here just when it
// has a class of its own.
CMOXDialogConfiguration* MOXMakeWindowLayoutOfType(int32_t type, CVRMDIWindow* window);
