/*
 * Builds the name, description and bottom rows of the label forms and connects their branch choice
 * to the document. The combo's controller and the branch browser get the same mainline and the
 * same filter flags, so both offer branches under the same rules. Browsing starts from the combo's
 * selection and writes an accepted pick back to it.
 */
#include "gui/operations/MOXLabelBranchControls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"

const char kMOXLabelNeedsName[] = "The label must have a name.";

// The caller must have created vboxLayout first, as the finished grid is added to it. The two
// labels get no text here, but their buddies are already set, so a mnemonic in a later text moves
// the focus to the matching edit.
void MOXLabelFormControls::AddNameRows(QDialog* dialog, const QString& nameName, const QString& nameDescription,
                                       const QString& descriptionName, const QString& descriptionDescription) {
    gridLayoutFields = new QGridLayout();
    m_editName = new QLineEdit(dialog);
    m_editName->setAccessibleName(nameName);
    m_editName->setAccessibleDescription(nameDescription);
    m_labelName = new QLabel(dialog);
    m_labelName->setBuddy(m_editName);
    m_editDescription = new QLineEdit(dialog);
    m_editDescription->setAccessibleName(descriptionName);
    m_editDescription->setAccessibleDescription(descriptionDescription);
    m_labelDescription = new QLabel(dialog);
    m_labelDescription->setBuddy(m_editDescription);
    gridLayoutFields->addWidget(m_labelName, 0, 0);
    gridLayoutFields->addWidget(m_editName, 0, 1);
    gridLayoutFields->addWidget(m_labelDescription, 1, 0);
    gridLayoutFields->addWidget(m_editDescription, 1, 1);
    vboxLayout->addLayout(gridLayoutFields);
}

// The six texts are name and description pairs in the order Hidden, OK, Cancel. The parameter is a
// reference to an array of exactly six, so a shorter or longer one does not compile. vboxLayout
// must already exist, and rows appear in it in the order the Add methods are called.
void MOXLabelFormControls::AddBottomRow(QDialog* dialog, const QString (&accessible)[6]) {
    m_checkHidden = new QCheckBox(dialog);
    m_checkHidden->setAccessibleName(accessible[0]);
    m_checkHidden->setAccessibleDescription(accessible[1]);
    m_buttonOK = MOXRowButton(dialog, QString(), nullptr, accessible[2], accessible[3]);
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(dialog, QString(), nullptr, accessible[4], accessible[5]);
    hboxLayoutButtons = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch, {m_checkHidden});
    vboxLayout->addLayout(hboxLayoutButtons);
}

std::unique_ptr<CMOXCommonBranchRepoFileViewController> MOXBindLabelBranchCombo(CMOXClientDoc* doc,
                                                                                CMOXBranchComboBox* combo,
                                                                                const CZQString& mainline) {
    if (!doc) return nullptr;
    // The caller owns the controller. Of the view arguments only the combo is given; the others
    // stay null.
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
    // Keep these flags equal to those in MOXBindLabelBranchCombo, or the browser could offer a
    // branch that the combo does not list.
    browser->SetFilterOptions(true, false, true, true, false, false);
    return browser;
}

bool MOXBrowseLabelBranch(CMOXBranchBrowser* browser, CMOXBranchComboBox* combo, CZQString* chosen) {
    // GetSelectedBranch hands over an object that must be deleted here, as does the browser's call
    // below.
    std::unique_ptr<CMOXBranch> current(combo->GetSelectedBranch());
    if (!current || !browser) return false;
    browser->setWindowTitle(QCoreApplication::translate("LabelBranch", "Tavrin MOX Branch Browser"));
    // The browser is reused, so each run first moves it to the combo's present branch.
    browser->SetSelectedBranch(current->m_name, current->GetMainlineName(), true);
    if (browser->exec() != QDialog::Accepted) return false;
    std::unique_ptr<CMOXBranch> picked(browser->GetSelectedBranch());
    if (picked) {
        combo->SetSelectedBranch(picked->m_name, picked->GetMainlineName(), true, false);
        if (chosen) *chosen = picked->m_name;
    }
    // Also reached when the browser was accepted without a branch; the combo and chosen then keep
    // their values, so true does not prove that chosen was written.
    return true;
}
