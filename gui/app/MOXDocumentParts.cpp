/*
 * Connects the document layer to dialogs, panes and controllers that it reaches only through
 * registered functions. One group of functions makes the parts each connection's cache manager
 * holds; the other opens a dialog, fetches a file or builds a window when the document asks. The
 * single public function installs them all, once per process. The functions keep no state of their
 * own and work on the document, parent and cache passed to them.
 */
#include "gui/app/MOXDocumentParts.h"

#include <memory>
#include <typeinfo>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/issues/CMOXViewZQDefectDlg.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/run/CMOXDesktopGet.h"

namespace {

// The connection's parts, in the order each cache manager makes them.
void InstallCacheParts() {
    // A host's library shows no shelves pane: its connections keep no
    // shelves.
    CMOXDocumentParts::AddCachePart(
        typeid(CMOXShelvesController),
        [](CMOXClientDoc*, CMOXClientCacheManager* cache) -> std::unique_ptr<CMOXCachePart> {
            // Asked each time a cache manager makes its parts, not once at installation; null
            // means this connection gets no such part.
            if (MOXIsHostedLibrary()) return nullptr;
            return std::make_unique<CMOXShelvesController>(cache);
        });
    // Parts are made in the order they are added here, so a part that relies on another while
    // being built must come after it.
    CMOXDocumentParts::AddCachePart(typeid(CMOXBranchRepoFileModelManager),
                                    [](CMOXClientDoc* doc, CMOXClientCacheManager* cache) {
                                        return std::make_unique<CMOXBranchRepoFileModelManager>(doc, cache);
                                    });
    // The review file finder installed below fetches this part by its type, so removing this entry
    // would leave that lookup without its model.
    CMOXDocumentParts::AddCachePart(typeid(CMOXCodeReviewListController),
                                    [](CMOXClientDoc*, CMOXClientCacheManager* cache) {
                                        return std::make_unique<CMOXCodeReviewListController>(cache);
                                    });
    CMOXDocumentParts::AddCachePart(typeid(CMOXCodeReviewHistoryController),
                                    [](CMOXClientDoc*, CMOXClientCacheManager* cache) {
                                        return std::make_unique<CMOXCodeReviewHistoryController>(cache);
                                    });
}

// Copies the step's branch, version, comment and folder into the options before OneFile, which
// does the work with them.
CMOXResult CheckOutForEdit(CMOXClientDoc& doc, QWidget* parent, CMOXProgressDlg* progress, const CMOXEditFileStep& step,
                           CZQString& checkedOutVersion) {
    CMOXDesktopCheckout checkout(parent, &doc, progress);
    checkout.options.branch = step.branch;
    checkout.options.version = step.version;
    checkout.options.comment = step.comment;
    checkout.options.localDirectory = step.localDirectory;
    const CMOXResult result = checkout.OneFile(step.repositoryFilePath);
    // Set whatever the outcome, so the caller judges success by the result and not by this text.
    checkedOutVersion = checkout.CheckedOutVersion();
    return result;
}

// Fetches the file for editing without a check-out. Unlike CheckOutForEdit, it passes a full local
// path to OneFile and not a folder in the options.
CMOXResult GetForEdit(CMOXClientDoc& doc, QWidget* parent, const CMOXEditFileStep& step) {
    CMOXDesktopGet get(parent, &doc);
    get.options.branch = step.branch;
    get.options.version = step.version;
    get.options.fileDate = kFileDateCurrent;
    // No check-out takes place here, so the fetch itself has to be told that the copy is meant for
    // editing.
    get.options.editable = true;
    return get.OneFile(step.repositoryFilePath, step.localPath, kWritableFilePrompt, false);
}

// Blocks until the dialog closes, so the file and the checkedOut flag need to stay valid only for
// the length of the call. The dialog's own result is dropped.
void ShowInternalText(CMOXClientDoc& doc, QWidget* parent, const QString& text, bool view, const CZQString& branch,
                      const CMOXFileListObj* file, const CZQString& path, bool convertedFromLocal, CZQFile::fileBOM bom,
                      bool* checkedOut, const CZQString& title) {
    CMOXEditFileDlg dialog(parent, &doc, view, branch, file, path, convertedFromLocal, bom, checkedOut, title);
    // The text is put in before exec, which does not return until the user is done.
    dialog.GetPane()->setText(text);
    dialog.exec();
}

// The window has no parent and is returned without being shown: no Qt parent will delete it, so
// showing and disposing of it fall to the receiver.
QWidget* MakeAnnotateResults(CMOXClientDoc& doc, const CZQString& branch, const CZQString& filePath,
                             CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events) {
    auto* window = new CMOXAnnotateResultsWindow(nullptr, &doc);
    window->SetAnnotationData(branch, filePath, lines, events);
    return window;
}

// The dialog is returned ready but not run. If its forms or data cannot be set up, it is destroyed
// here and the caller gets null.
std::unique_ptr<QDialog> MakeItemView(CMOXClientDoc& doc, QWidget* parent, QBuffer* forms, QBuffer* data) {
    auto dialog = std::make_unique<CMOXViewZQDefectDlg>(parent, &doc);
    if (!dialog->InitializeUI(forms, data)) return nullptr;
    return dialog;
}

// True only when the user accepts; cancelling or closing the dialog gives false.
bool SetWorkingFolder(CMOXClientDoc& doc, QWidget* parent, const CZQString& branch, const CZQString& repositoryPath,
                      const CZQString& folder, bool inherited) {
    CMOXSetWorkingDirectoryDlg dialog(&doc, branch, repositoryPath, folder, inherited, true, CZQString(), nullptr,
                                      parent, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// The static's initializer runs on the first call only, even with several threads, so repeated
// calls do not add the cache parts twice.
void MOXInstallDocumentParts() {
    static const bool installed = [] {
        InstallCacheParts();
        MOXOpeners::Install<CMOXCheckOutForEditOpener>(&CheckOutForEdit);
        MOXOpeners::Install<CMOXGetForEditOpener>(&GetForEdit);
        MOXOpeners::Install<CMOXInternalTextOpener>(&ShowInternalText);
        MOXOpeners::Install<CMOXAnnotateResultsMaker>(&MakeAnnotateResults);
        MOXOpeners::Install<CMOXItemViewMaker>(&MakeItemView);
        MOXOpeners::Install<CMOXWorkingFolderOpener>(&SetWorkingFolder);
        CMOXCodeReviewFileVersionListController::SetReviewFileFinder(
            [](CMOXClientCacheManager& cache, const CZQString& mainline, uint32_t reviewID, uint32_t fileID) {
                // Searches only the given connection's review list. The static_cast makes no
                // run-time check, so the model must hold objects of this type; a null result stays
                // null.
                return static_cast<const CMOXCodeReviewFile*>(
                    cache.Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewFileInModel(mainline, reviewID,
                                                                                                   fileID));
            });
        return true;
    }();
    (void)installed;
}
