// The main window's Labels command: the labels of the active source view's
// mainline in the labels dialog's manage mode, with the legacy-label
// warning for users who may manage labels. A list that cannot be fetched is
// told, and no dialog opens. Changes made there reload the branches and the
// views.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kNoSourceViewText[] = "Could not access active source view.";
const char kFetchFailedPrefix[] = "Error retrieving labels: ";

void Free(CMOXEnhancedLabelList* labels) {
    if (!labels) return;
    labels->EmptyListAndDeleteContents();
    delete labels;
}

}  // namespace

void CMOXDocWindow::slotactionManageLabels() {
    if (IsLoggedIn()) {
        CMOXSourceView* view = GetActiveSourceViewWindow();
        std::unique_ptr<CMOXFileListObj> repository(view && view->GetController() ? view->GetSelectedRepo()
                                                                                  : nullptr);
        if (!repository) {
            VRMessageBox(CZQString(kNoSourceViewText), this, QMessageBox::Warning);
            return;
        }
        // The path up to its first "/" (all of it without one).
        const QString path = ToQString(repository->m_repositoryPath);
        const int slash = path.indexOf('/');
        const CZQString mainline = CZQStringFromQString(slash < 0 ? path : path.left(slash));
        repository.reset();
        CMOXComms* comms = Comms();
        CMOXEnhancedLabelList* labels = nullptr;
        bool legacy = false;
        const uint8_t status =
            comms ? comms->GetEnhancedLabelList(labels, legacy, mainline, CZQString(), CZQString())
                  : uint8_t(kCmdStatusClientFailure);
        if (status != kCmdStatusOK) {
            Free(labels);
            if (comms) MOXShowFailure(this, CZQString(kFetchFailedPrefix), comms->ResultOf(status), g_ppixmapManageLabels);
        } else {
            bool changed = false;
            {
                CMOXLabelsDlg dialog(this, this, false, mainline, GetCurrentChosenBranch(), false, false);
                dialog.SetLabelList(labels);
                CMOXClientCacheManager* cache = ClientCache();
                dialog.ShowLegacyLabelWarning(legacy && cache &&
                                              cache->CanUserDo(CMOXLabelsDlg::kManageLabelsCommand));
                dialog.exec();
                changed = dialog.GetLabelsChanged();
            }
            if (changed) {
                ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
                slotactionRefreshViews();
            }
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
