#include "gui/operations/MOXLabelBranchControls.h"

#include <QCoreApplication>

#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"

const char kMOXLabelNeedsName[] = "The label must have a name.";

std::unique_ptr<CMOXCommonBranchRepoFileViewController> MOXBindLabelBranchCombo(CMOXClientDoc* doc,
                                                                                CMOXBranchComboBox* combo,
                                                                                const CZQString& mainline) {
    if (!doc) return nullptr;
    auto controller = std::make_unique<CMOXCommonBranchRepoFileViewController>(
        &doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, combo, nullptr);
    controller->SetBranchTreeViewFilterMainline(mainline);
    // Hidden branches shown, snapshots kept, only the mainline's branches.
    controller->SetBranchTreeViewFilterOptions(true, false, true, true, false, false);
    return controller;
}

CMOXBranchBrowser* MOXMakeLabelBranchBrowser(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline) {
    auto* browser = new CMOXBranchBrowser(parent, doc, nullptr);
    browser->SetCurrentMainline(mainline);
    browser->SetFilterOptions(true, false, true, true, false, false);
    return browser;
}

bool MOXBrowseLabelBranch(CMOXBranchBrowser* browser, CMOXBranchComboBox* combo, CZQString* chosen) {
    std::unique_ptr<CMOXBranch> current(combo->GetSelectedBranch());
    if (!current || !browser) return false;
    browser->setWindowTitle(QCoreApplication::translate("LabelBranch", "Tavrin MOX Branch Browser"));
    browser->SetSelectedBranch(current->m_name, current->GetMainlineName(), true);
    if (browser->exec() != QDialog::Accepted) return false;
    std::unique_ptr<CMOXBranch> picked(browser->GetSelectedBranch());
    if (picked) {
        combo->SetSelectedBranch(picked->m_name, picked->GetMainlineName(), true, false);
        if (chosen) *chosen = picked->m_name;
    }
    return true;
}
