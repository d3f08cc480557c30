/*
 * Shows which repositories a branch takes in, lets the user edit that choice as a template, and
 * sends the result through the client cache. setupFrame loads the branch and fills a read-only
 * tree; Modify then prepares the editor page and unlocks the two radio buttons. On OK the dialog
 * calls validateAndPromptForChanges, then submitTemplateChanges if something changed, then
 * showFinalPrompts, and the order matters because the first call fills the edited template that
 * the second sends. m_currentTemplate keeps what was fetched and serves as the base for
 * comparison, and it is null for a branch without a template.
 */
#include "gui/operations/CMOXBranchTemplateFrame.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/operations/CMOXEditBranchTemplateDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// The frame and the dialog use separate translation contexts, so a text must go through the helper
// of its own class to be found. Without a translation Qt returns the source text.
QString TrFrame(const char* text) { return QCoreApplication::translate("CMOXBranchTemplateFrame", text); }
QString TrDlg(const char* text) { return QCoreApplication::translate("CMOXBranchTemplateDlg", text); }

// The security command of adding files, which changing a template needs.
constexpr uint32_t kAddFileCommand = 25;
// ArchiveIdOf answers this when it finds no repository, and both EditBranchTemplate calls pass it.
constexpr uint32_t kNoArchiveId = 0xFFFFFFFFu;
// Reported by submitTemplateChanges itself when no root path is found. It must differ from
// kCmdStatusOK, or the dialog would close as if the change had been made.
constexpr uint8_t kStatusNoRootPath = 165;
const char* const kModifyError = "Error modifying branch template: ";

// Item views draw the Off pixmap for a collapsed item and the On pixmap for an expanded one. A
// null pixmap is left out, and with both null the icon is empty.
QIcon RepoIcon(QPixmap* closed, QPixmap* opened) {
    QIcon icon;
    if (closed) icon.addPixmap(*closed, QIcon::Normal, QIcon::Off);
    if (opened) icon.addPixmap(*opened, QIcon::Normal, QIcon::On);
    return icon;
}

}  // namespace

// ---------------------------------------------------------------- frame form

void Ui_CMOXBranchTemplateFrame::setupUi(QWidget* frame) {
    frame->setObjectName(QStringLiteral("CMOXBranchTemplateFrame"));
    frame->resize(847, 603);
    gridLayout = new QGridLayout(frame);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGroupUseTemplates = new QGroupBox(frame);
    m_pGroupUseTemplates->setObjectName(QStringLiteral("m_pGroupUseTemplates"));
    auto* radios = new QVBoxLayout(m_pGroupUseTemplates);
    m_radioNoTemplate = new QRadioButton(m_pGroupUseTemplates);
    m_radioNoTemplate->setObjectName(QStringLiteral("m_radioNoTemplate"));
    // Radio buttons with the same parent exclude each other, so checking one later clears this
    // one. The constructor has not connected toggled yet, so no slot runs here.
    m_radioNoTemplate->setChecked(true);
    m_radioUseTemplate = new QRadioButton(m_pGroupUseTemplates);
    m_radioUseTemplate->setObjectName(QStringLiteral("m_radioUseTemplate"));
    radios->addWidget(m_radioNoTemplate);
    radios->addWidget(m_radioUseTemplate);
    gridLayout->addWidget(m_pGroupUseTemplates, 0, 0);
    m_buttonModify = new QPushButton(frame);
    m_buttonModify->setObjectName(QStringLiteral("m_buttonModify"));
    m_buttonModify->setMaximumWidth(75);
    gridLayout->addWidget(m_buttonModify, 0, 1);
    m_stackTemplates = new QStackedWidget(frame);
    m_stackTemplates->setObjectName(QStringLiteral("m_stackTemplates"));
    m_stackTemplates->setLineWidth(0);
    m_stackpageViewTemplate = new QWidget(m_stackTemplates);
    m_stackpageViewTemplate->setObjectName(QStringLiteral("m_stackpageViewTemplate"));
    auto* viewLayout = new QGridLayout(m_stackpageViewTemplate);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_treeTemplateItems = new CMOXTreeWidget(m_stackpageViewTemplate, false);
    m_treeTemplateItems->setObjectName(QStringLiteral("m_treeTemplateItems"));
    m_treeTemplateItems->setColumnCount(1);
    m_treeTemplateItems->setSelectionMode(QAbstractItemView::NoSelection);
    m_treeTemplateItems->setItemsExpandable(false);
    m_treeTemplateItems->setSortingEnabled(true);
    m_treeTemplateItems->setProperty("showDropIndicator", true);
    viewLayout->addWidget(m_treeTemplateItems, 0, 0);
    // Added first and therefore page 0, the read-only view. The slots switch pages by literal
    // number, so the order of the two addWidget calls must hold.
    m_stackTemplates->addWidget(m_stackpageViewTemplate);
    m_stackpageModifyTemplate = new QWidget(m_stackTemplates);
    m_stackpageModifyTemplate->setObjectName(QStringLiteral("m_stackpageModifyTemplate"));
    m_layoutModifyTemplate = new QGridLayout(m_stackpageModifyTemplate);
    m_layoutModifyTemplate->setContentsMargins(0, 0, 0, 0);
    m_editBranchTemplateFrame = new CMOXEditBranchTemplateFrame(m_stackpageModifyTemplate);
    m_editBranchTemplateFrame->setObjectName(QStringLiteral("m_editBranchTemplateFrame"));
    m_editBranchTemplateFrame->setFrameShape(QFrame::NoFrame);
    m_editBranchTemplateFrame->setFrameShadow(QFrame::Plain);
    m_editBranchTemplateFrame->setLineWidth(0);
    m_layoutModifyTemplate->addWidget(m_editBranchTemplateFrame, 0, 0);
    // Page 1, the editor, which slotRadioSelectionChanged shows while a template is in use.
    m_stackTemplates->addWidget(m_stackpageModifyTemplate);
    gridLayout->addWidget(m_stackTemplates, 1, 0, 1, 2);
    m_stackTemplates->setCurrentIndex(0);
    // Comes last because it writes to widgets created above.
    retranslateUi(frame);
}

void Ui_CMOXBranchTemplateFrame::retranslateUi(QWidget* frame) {
    frame->setWindowTitle(TrFrame("Form"));
    m_pGroupUseTemplates->setTitle(TrFrame("Template"));
    m_radioNoTemplate->setText(TrFrame("Do not use template"));
    m_radioUseTemplate->setText(TrFrame("Use template to define repositories in the branch"));
    m_buttonModify->setText(TrFrame("Modify"));
    m_treeTemplateItems->setHeaderLabels({TrFrame("Repositories")});
    m_treeTemplateItems->setAccessibleName(TrFrame("Branch Template Repositories"));
    m_treeTemplateItems->setAccessibleDescription(TrFrame("List of repositories defined in the branch template"));
}

// ---------------------------------------------------------------- frame

CMOXBranchTemplateFrame::CMOXBranchTemplateFrame(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    SetQtMacSizeFix(m_buttonModify);
    // Both controls stay off until InitializeData has learned what the user may do.
    m_buttonModify->setEnabled(false);
    m_pGroupUseTemplates->setEnabled(false);
    // One connection covers both buttons, since choosing either one toggles this one. The slot
    // ignores the signal's argument and reads the button itself, which lets slotModifyTemplate
    // call it directly.
    connect(m_radioUseTemplate, &QRadioButton::toggled, this, &CMOXBranchTemplateFrame::slotRadioSelectionChanged);
    connect(m_buttonModify, &QPushButton::clicked, this, &CMOXBranchTemplateFrame::slotModifyTemplate);
}

CMOXBranchTemplateFrame::~CMOXBranchTemplateFrame() = default;

CZQString CMOXBranchTemplateFrame::MainlineName() const {
    CZQString root;
    GetRootFromRepoPath(m_mainline, root);
    // When no root can be taken from m_mainline, the text is used as it was given.
    return root.IsEmpty() ? m_mainline : root;
}

void CMOXBranchTemplateFrame::setupFrame(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline) {
    m_doc = doc;
    m_branch = branch;
    m_mainline = mainline;
    // Runs after the three members are set, because MainlineName and RootOnly read them.
    InitializeData();
}

uint32_t CMOXBranchTemplateFrame::ArchiveIdOf(const CZQString& path) const {
    // Each step may yield null, and any missing link ends in kNoArchiveId. The answer thus depends
    // on what the branch tree model holds at the time.
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    CMOXBranchTreeModel* tree = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    const CMOXRepoTreeModelItem* item = tree ? tree->FindModelItemForRepo(m_branch, path) : nullptr;
    return item && item->GetRepository() ? item->GetRepository()->m_archiveID : kNoArchiveId;
}

// Describes a branch without a template as a template with one included path and no exclusions, so
// the tree and the change prompt can treat both kinds alike.
std::unique_ptr<CMOXBranchTemplate> CMOXBranchTemplateFrame::RootOnly(const CZQString& path) const {
    auto only = std::make_unique<CMOXBranchTemplate>();
    only->m_name = m_branch;
    only->AddIncludedPath(path, ArchiveIdOf(path));
    return only;
}

void CMOXBranchTemplateFrame::InitializeData() {
    if (m_doc && m_doc->Comms()) {
        CMOXBranch* raw = nullptr;
        uint32_t security = 0;
        const uint8_t status = m_doc->Comms()->GetBranchProperties(MainlineName(), m_branch, raw, security, false);
        // Takes over the record before the status is looked at, so the early return frees it too.
        std::unique_ptr<CMOXBranch> branch(raw);
        // A record id of 0 counts as not found, just like a failed call or a null branch.
        // Everything is then locked, and validateAndPromptForChanges will report no change.
        if (status != kCmdStatusOK || !branch || branch->GetDBRecordID() == 0) {
            m_buttonModify->setEnabled(false);
            m_pGroupUseTemplates->setEnabled(false);
            m_mayModify = false;
            return;
        }
        CMOXClientCacheManager* cache = m_doc->ClientCache();
        // Needs the permission and a branch that is neither frozen nor inactive: a user with the
        // permission still gets false on a frozen branch.
        m_mayModify = cache && cache->CanUserDo(kAddFileCommand) &&
                      !(branch->m_flags & (CMOXBranch::kFlagFrozen | CMOXBranch::kFlagInactive));
        // For this type the button is hidden, not merely disabled, whatever the permission says.
        if (branch->m_type == 2) {
            m_mayModify = false;
            m_buttonModify->hide();
        }
        // The radio buttons stay locked even for a user who may modify; slotModifyTemplate unlocks
        // them.
        m_pGroupUseTemplates->setEnabled(false);
        m_buttonModify->setEnabled(m_mayModify);
        m_modifyStarted = false;
        if (branch->m_flags & CMOXBranch::kFlagTemplated) {
            // If this changes the button, toggled runs slotRadioSelectionChanged at once and
            // brings up the editor page. The switch to page 0 at the end of the method undoes
            // that.
            m_radioUseTemplate->setChecked(true);
            m_currentTemplate.reset();
            CMOXBranchTemplate* fetched = nullptr;
            // The branch goes by its record id alone.
            m_doc->Comms()->GetTemplateForBranch(MainlineName(), CZQString(), branch->GetDBRecordID(), fetched);
            // The fetched template may be null, in which case the tree keeps its rows, as
            // populateTemplatedItemList returns before clearing.
            m_currentTemplate.reset(fetched);
            populateTemplatedItemList(m_currentTemplate.get());
        } else {
            m_radioNoTemplate->setChecked(true);
            m_currentTemplate.reset();
            // The temporary template lives until the end of this statement, which is enough
            // because the call copies the paths into tree items and keeps no pointer.
            populateTemplatedItemList(RootOnly(branch->m_rootRepositoryPath).get());
        }
    }
    m_stackTemplates->setCurrentIndex(0);
}

void CMOXBranchTemplateFrame::populateTemplatedItemList(const CMOXBranchTemplate* branchTemplate) {
    if (!branchTemplate) return;
    m_treeTemplateItems->clear();
    const QIcon base = RepoIcon(g_ppixmapBaseRepoClosed, g_ppixmapBaseRepoOpened);
    const QIcon excluded = RepoIcon(g_ppixmapExcludedRepoClosed, g_ppixmapExcludedRepoOpened);
    auto add = [&](const CZQDropdownData& paths, const QIcon& icon) {
        CZQString path;
        uint32_t id = 0;
        // Entries count from 1. One that cannot be read or has an empty path is skipped without
        // ending the loop.
        for (uint32_t i = 1; i <= paths.GetCount(); ++i) {
            if (!paths.GetEntryAt(i, &id, path) || path.IsEmpty()) continue;
            // Passing the tree as parent both inserts the item and hands it over, so clear()
            // deletes it on the next fill.
            auto* item = new CMOXTreeWidgetItem(m_treeTemplateItems);
            item->setText(0, ToShownQString(path));
            item->setIcon(0, icon);
        }
    };
    add(branchTemplate->m_included, base);
    add(branchTemplate->m_excluded, excluded);
    // Sorts included and excluded paths together, so only the icon tells them apart: an excluded
    // "a" comes before an included "b".
    m_treeTemplateItems->sortItems(0, Qt::AscendingOrder);
}

void CMOXBranchTemplateFrame::slotModifyTemplate() {
    // Stays off until InitializeData runs again, so a second click cannot set up the editor anew
    // over edits in progress.
    m_buttonModify->setEnabled(false);
    m_editBranchTemplateFrame->setupFrameEditBranch(m_doc, m_branch, m_mainline, m_currentTemplate.get());
    m_pGroupUseTemplates->setEnabled(m_mayModify);
    // Called by hand because Modify toggles no radio button. The editor is already set up, so the
    // page it may bring up is ready.
    slotRadioSelectionChanged();
    // From here on validateAndPromptForChanges looks at the radio buttons; before this it reports
    // no change.
    m_modifyStarted = true;
}

void CMOXBranchTemplateFrame::slotRadioSelectionChanged() {
    if (m_radioUseTemplate->isChecked()) {
        if (m_currentTemplate) populateTemplatedItemList(m_currentTemplate.get());
        m_stackTemplates->setCurrentIndex(1);
        return;
    }
    // Previews the branch with its template dropped, showing only the root. Without a current
    // template the tree already holds just the root from InitializeData.
    if (m_currentTemplate) {
        CZQString root;
        m_currentTemplate->GetBranchRootPath(root);
        populateTemplatedItemList(RootOnly(root).get());
    }
    m_stackTemplates->setCurrentIndex(0);
}

// A false return keeps the dialog open, while changed says whether there is anything to submit.
// Closing without a submit is thus true with changed left false.
bool CMOXBranchTemplateFrame::validateAndPromptForChanges(bool& changed) {
    changed = false;
    if (!m_mayModify || !m_modifyStarted) return true;
    if (m_radioUseTemplate->isChecked()) {
        if (!m_editBranchTemplateFrame->validateAndPromptForChanges()) return false;
        m_editBranchTemplateFrame->getBranchTemplate(m_editedTemplate);
        m_editedTemplate.m_name = m_branch;
        // A branch that had no template counts as changed even if the new one includes nothing but
        // the root. Otherwise only the inclusions and exclusions are compared.
        changed = !m_currentTemplate || !m_editedTemplate.HasSameInclusionsAndExclusions(*m_currentTemplate);
        return true;
    }
    // There was no template and none is wanted, so nothing needs sending.
    if (!m_currentTemplate) return true;
    CZQString root;
    m_currentTemplate->GetBranchRootPath(root);
    // Dropping a template is put to the user as a change from the current one to the root alone. A
    // false answer leaves changed false and is also returned, which keeps the dialog open.
    changed = m_editBranchTemplateFrame->PromptForChanges(*m_currentTemplate, *RootOnly(root));
    if (changed) m_editedTemplate.m_name = m_branch;
    return changed;
}

uint8_t CMOXBranchTemplateFrame::submitTemplateChanges() {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    // Without a cache or a connection object nothing is sent, yet the status is OK, so the dialog
    // closes.
    if (!cache || !m_doc->Comms()) return kCmdStatusOK;
    uint8_t status = kCmdStatusOK;
    if (m_radioUseTemplate->isChecked()) {
        // Sends the template with an empty root path; the other branch below sends a root path
        // with a null template.
        status = cache->EditBranchTemplate(MainlineName(), m_branch, kNoArchiveId, CZQString(), &m_editedTemplate);
    } else if (m_radioNoTemplate->isChecked()) {
        CZQString root;
        // The root comes from the fetched template if that is valid. Failing that, it is looked up
        // in the branch tree model, which covers a missing or invalid template.
        if (m_currentTemplate && m_currentTemplate->IsValid()) m_currentTemplate->GetBranchRootPath(root);
        if (root.IsEmpty()) {
            CMOXBranchTreeModel* tree = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
            // The found branch is owned here and freed at the end of the block, after its root
            // path has been copied out.
            const std::unique_ptr<CMOXBranch> branch(tree ? tree->FindMOXBranchByName(m_branch, MainlineName())
                                                          : nullptr);
            if (branch) root = branch->m_rootRepositoryPath;
        }
        if (root.IsEmpty()) {
            CZQString text(kModifyError);
            text += "Unable to find branch to determine new root repository path.";
            VRMessageBox(text, this, QMessageBox::Warning);
            // The user has already been told and no request was made, so MOXShowFailure is passed
            // by.
            return kStatusNoRootPath;
        }
        status = cache->EditBranchTemplate(MainlineName(), m_branch, kNoArchiveId, root, nullptr);
    } else {
        return kCmdStatusOK;
    }
    if (status != kCmdStatusOK) MOXShowFailure(this, kModifyError, m_doc->Comms()->ResultOf(status));
    return status;
}

bool CMOXBranchTemplateFrame::showFinalPrompts() { return m_editBranchTemplateFrame->showRebaseDlg(this); }

// ---------------------------------------------------------------- dialog

void Ui_CMOXBranchTemplateDlg::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("CMOXBranchTemplateDlg"));
    dialog->resize(400, 300);
    gridLayout = new QGridLayout(dialog);
    m_branchTemplateFrame = new CMOXBranchTemplateFrame(dialog);
    m_branchTemplateFrame->setObjectName(QStringLiteral("m_branchTemplateFrame"));
    gridLayout->addWidget(m_branchTemplateFrame, 0, 0, 1, 3);
    // The expanding spacer takes the spare width of column 0 and pushes both buttons to the right.
    // The frame above spans all three columns.
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_buttonOk = new QPushButton(dialog);
    m_buttonOk->setObjectName(QStringLiteral("m_buttonOk"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setCheckable(false);
    gridLayout->addWidget(m_buttonOk, 1, 1);
    gridLayout->addWidget(m_buttonCancel, 1, 2);
    QWidget::setTabOrder(m_buttonOk, m_buttonCancel);
    retranslateUi(dialog);
}

void Ui_CMOXBranchTemplateDlg::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(TrDlg("Branch Template"));
    dialog->setAccessibleName(TrDlg("Branch Template dialog"));
    dialog->setAccessibleDescription(TrDlg("View and edit the branch template"));
    // The ampersand marks the shortcut letter and is not shown, so the accessible name is set
    // separately without it.
    m_buttonOk->setText(TrDlg("&OK"));
    m_buttonOk->setAccessibleName(TrDlg("Ok button"));
    m_buttonOk->setAccessibleDescription(TrDlg("Confirm changes to template"));
    m_buttonCancel->setText(TrDlg("&Cancel"));
    m_buttonCancel->setAccessibleName(TrDlg("Cancel Button"));
    m_buttonCancel->setAccessibleDescription(TrDlg("Cancel changes to template"));
}

// The window flags are listed in full, so the title bar gets just the hints named here.
CMOXBranchTemplateDlg::CMOXBranchTemplateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                             const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_BranchTemplateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setupUi(this);
    if (g_ppixmapTemplates) setWindowIcon(*g_ppixmapTemplates);
    InitializeCtrls(branch, mainline);
}

CMOXBranchTemplateDlg::~CMOXBranchTemplateDlg() = default;

void CMOXBranchTemplateDlg::InitializeCtrls(const CZQString& branch, const CZQString& mainline) {
    // Queries the branch while the dialog is still being constructed, so the frame is filled
    // before the window is first shown.
    m_branchTemplateFrame->setupFrame(GetClientDoc(), branch, mainline);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXBranchTemplateDlg::accept);
    // Cancel submits nothing; edits live only in the frame and go with it.
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXBranchTemplateDlg::reject);
}

void CMOXBranchTemplateDlg::accept() {
    bool changed = false;
    if (!m_branchTemplateFrame->validateAndPromptForChanges(changed)) return;
    if (changed) {
        // On failure the dialog stays open with the edits in place, so the user can try again or
        // cancel.
        if (m_branchTemplateFrame->submitTemplateChanges() != kCmdStatusOK) return;
        // Reached only after a successful submit. Its answer is ignored, since the template has
        // been changed by then and the dialog closes either way.
        m_branchTemplateFrame->showFinalPrompts();
    }
    CMOXDialog::accept();
}
