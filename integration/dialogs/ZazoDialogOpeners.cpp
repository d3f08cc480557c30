/*
 * Runs the registration function of each dialog that the host side reaches through an opener, once
 * per process. The calls do not use one another's results, and a later call finds the work done
 * and returns.
 */
#include "integration/dialogs/ZazoDialogOpeners.h"

#include "gui/changelists/CMOXChangelistDetailsDlg.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"

void ZazoRegisterDialogOpeners() {
    // C++ runs this initialiser on the first call only and makes concurrent first callers wait for
    // it. If a registration throws, the static stays unset and the next call runs the whole list
    // again.
    static const bool registered = [] {
        CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener();
        CMOXAttachToBrindelDlg::RegisterAsAttachOpener();
        CMOXCreateLabelDlg::RegisterAsLabelCreator();
        CMOXLabelsDlg::RegisterAsLabelSelector();
        CMOXCodeReviewCreateDlg::RegisterAsCodeReviewCreator();
        CMOXCodeReviewListDlg::RegisterAsCodeReviewSelector();
        CMOXAdvancedDiffDlg::RegisterAsAdvancedDiffOpener();
        CMOXChangelistsDlg::RegisterAsChangelistChooser();
        CMOXChangelistDetailsDlg::RegisterAsDetailsViewer();
        MOXRegisterPaneOperationDialogs();
        return true;
    }();
    (void)registered;
}
