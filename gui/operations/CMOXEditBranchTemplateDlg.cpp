/*
 * Lets the user pick the repositories a branch includes or excludes, in a tree with Exclude and
 * Remove buttons, either for a new branch or for an existing one. One of the two setup methods
 * must run first: it stores the names and the starting template, and Initialize then fetches the
 * branch records, fills the tree and decides whether it may be edited. The controller holds the
 * choices, and getBranchTemplate reads them back as a template. OK closes the dialog only after
 * that template passes validation and, for an existing branch, after the user agrees to lose the
 * repositories it drops. The answer to the rebase question is kept in m_rebaseRequested until the
 * owner calls showRebaseDlg, so that call belongs after a successful validation.
 */
#include "gui/operations/CMOXEditBranchTemplateDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/dialogs/CMOXFileListingPrompt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOX_Constants.h"

namespace {

QString TrFrame(const char* text) { return QCoreApplication::translate("CMOXEditBranchTemplateFrame", text); }
// Qt finds a translation by the exact context string, so this name, which differs from the class
// name by its first letter, must match the translation files and not the class.
QString TrDlg(const char* text) { return QCoreApplication::translate("MOXEditBranchTemplateDlg", text); }

// Stands for a repository whose id is not known. Such entries are passed over when renamed
// repositories are looked for.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
constexpr uint32_t kRightAddFile = 25;
constexpr uint32_t kRightRemoveFile = 26;
constexpr uint32_t kRightDestroyFile = 49;
constexpr int16_t kSnapshotType = 2;

const char kNothingIncluded[] =
    "The branch template does not include any repositories. At least one repository must be included.";
const char kInvalidTemplate[] = "The branch template specified is invalid.";
const char kDestroyMessage[] = "The following existing repositories have been removed or excluded from the branch template:\n";
const char kDestroyQuestion[] =
    "All files and history in these repositories will be permanently destroyed.\nAre you sure you want to continue?";
const char kRebaseQuestion[] = "Additional repositories have been included in the branch. Do you want to rebase them now?";

// Compare takes the opposite flag, hence the negation.
bool SamePath(const CZQString& a, const CZQString& b, bool caseSensitive) { return a.Compare(b, !caseSensitive) == 0; }

CZQString MainlineOf(const CZQString& path) {
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    return mainline;
}

}  // namespace

// ---------------------------------------------------------------- frame form

void Ui_CMOXEditBranchTemplateFrame::setupUi(QFrame* frame) {
    frame->setObjectName(QStringLiteral("CMOXEditBranchTemplateFrame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    gridLayout = new QGridLayout(frame);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_pRepoTreeView = new CMOXRepoTreeView(frame);
    m_pRepoTreeView->setObjectName(QStringLiteral("m_pRepoTreeView"));
    m_pRepoTreeView->setAccessibleName(TrFrame("Repository Tree View"));
    m_buttonExclude = new QPushButton(frame);
    m_buttonExclude->setObjectName(QStringLiteral("m_buttonExclude"));
    m_buttonExclude->setAccessibleName(TrFrame("Exclude Button"));
    m_buttonRemove = new QPushButton(frame);
    m_buttonRemove->setObjectName(QStringLiteral("m_buttonRemove"));
    m_buttonRemove->setAccessibleName(TrFrame("Remove Button"));
    m_buttonRemove->setAccessibleDescription(TrFrame("Remove Root Repository"));
    // The tree spans four rows beside the button column, and the expanding spacer in row 2 keeps
    // the two buttons at the top.
    gridLayout->addWidget(m_pRepoTreeView, 0, 0, 4, 1);
    gridLayout->addWidget(m_buttonExclude, 0, 1);
    gridLayout->addWidget(m_buttonRemove, 1, 1);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    QWidget::setTabOrder(m_pRepoTreeView, m_buttonExclude);
    QWidget::setTabOrder(m_buttonExclude, m_buttonRemove);
    retranslateUi(frame);
}

void Ui_CMOXEditBranchTemplateFrame::retranslateUi(QFrame* frame) {
    frame->setWindowTitle(TrFrame("Frame"));
    m_buttonExclude->setText(TrFrame("Exclude"));
    m_buttonRemove->setText(TrFrame("Remove"));
}

// ---------------------------------------------------------------- frame

CMOXEditBranchTemplateFrame::CMOXEditBranchTemplateFrame(QWidget* parent) : QFrame(parent) {
    setupUi(this);
    m_pRepoTreeView->SetDragAndDropEnabled(false);
    SetQtMacSizeFix(m_buttonExclude);
    SetQtMacSizeFix(m_buttonRemove);
    // Everything stays disabled until Initialize has found out whether the branch may be edited. A
    // frame that is never set up accepts no input.
    m_pRepoTreeView->setEnabled(false);
    m_buttonExclude->setEnabled(false);
    m_buttonRemove->setEnabled(false);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXEditBranchTemplateFrame::slotRemoveRepository);
    connect(m_buttonExclude, &QPushButton::clicked, this, &CMOXEditBranchTemplateFrame::slotExcludeRepository);
}

CMOXEditBranchTemplateFrame::~CMOXEditBranchTemplateFrame() {
    // The controller works on the model manager of the document's client cache, which is not owned
    // by this frame, so its checks and marks are cleared while the controller still exists.
    if (m_controller) m_controller->ClearAllChecksAndMarks();
    m_controller.reset();
}

// Only the pointer to startingTemplate is kept, here and in setupFrameEditBranch, and validation
// reads it again. The caller must keep the template alive as long as the frame is in use. It may
// be null, which stands for the whole root repository.
void CMOXEditBranchTemplateFrame::setupFrameNewBranch(CMOXClientDoc* doc, const CZQString& parentBranch,
                                                      const CZQString& repositoryPath,
                                                      const CMOXBranchTemplate* startingTemplate) {
    m_doc = doc;
    m_parentBranch = parentBranch;
    m_branch = CZQString();
    m_mainline = MainlineOf(repositoryPath);
    m_startingTemplate = startingTemplate;
    Initialize();
}

// The parent branch is left empty because Initialize looks it up from the edited branch's record.
void CMOXEditBranchTemplateFrame::setupFrameEditBranch(CMOXClientDoc* doc, const CZQString& branch,
                                                       const CZQString& repositoryPath,
                                                       const CMOXBranchTemplate* currentTemplate) {
    m_doc = doc;
    m_parentBranch = CZQString();
    m_branch = branch;
    m_mainline = MainlineOf(repositoryPath);
    m_startingTemplate = currentTemplate;
    Initialize();
}

void CMOXEditBranchTemplateFrame::Initialize() {
    if (m_doc) {
        // A second setup replaces the controller, so the marks of the earlier one are cleared
        // first.
        if (m_controller) m_controller->ClearAllChecksAndMarks();
        m_controller.reset(new CMOXRepoTreeViewController(&m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>(),
                                                          m_pRepoTreeView, this));
    }
    m_editedRecord.reset();
    m_parentRecord.reset();
    m_editable = false;
    // Selection changes are ignored while the tree is filled, since the slot would work on
    // half-set state. If the document is null, a controller from an earlier setup remains, and
    // dropping its link here also keeps the connect below from doubling it.
    if (m_controller)
        disconnect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
                   &CMOXEditBranchTemplateFrame::slotRepoSelectionChanged);
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (comms) {
        // The caller owns the returned record. When the call fails, any record it still produced
        // is deleted and null is returned, so the code below only has to test for null.
        const auto fetch = [&](const CZQString& name) -> CMOXBranch* {
            CMOXBranch* record = nullptr;
            uint32_t security = 0;
            if (comms->GetBranchProperties(m_mainline, name, record, security, false) != 0) {
                delete record;
                return nullptr;
            }
            return record;
        };
        if (!IsEditMode()) {
            m_parentRecord.reset(fetch(m_parentBranch));
        } else {
            m_editedRecord.reset(fetch(m_branch));
            CMOXBranchTreeModel* tree =
                m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
            if (m_editedRecord && tree) {
                // The tree model hands over an object that has to be freed, and only its name is
                // used. The parent's full properties are then fetched from the server by that
                // name.
                std::unique_ptr<CMOXBranch> parent(
                    tree->FindMOXBranchByID(m_editedRecord->m_parentBranchID, m_editedRecord->m_rootRepositoryPath));
                if (parent) m_parentRecord.reset(fetch(parent->m_name));
            }
        }
        // For a new branch the parent record is enough to allow editing, and Remove is hidden. An
        // existing branch without a parent record shows no tree. One with a parent can be edited
        // only if the user has the add right and the branch is neither of the snapshot type nor
        // frozen. If the records could not be fetched, m_editable stays false.
        bool showTree = true;
        if (!IsEditMode() && m_parentRecord) {
            m_buttonRemove->hide();
            m_editable = true;
        } else if (IsEditMode() && m_editedRecord && !m_parentRecord) {
            showTree = false;
        } else if (IsEditMode() && m_editedRecord && m_parentRecord) {
            m_buttonRemove->show();
            m_editable = m_doc->ClientCache()->CanUserDo(kRightAddFile) && m_editedRecord->m_type != kSnapshotType &&
                         !(m_editedRecord->m_flags & CMOXBranch::kFlagFrozen);
        }
        if (showTree && m_parentRecord && m_controller) {
            // The parent's repositories are shown in edit mode too, so those the edited branch
            // lacks can also be seen and included.
            m_controller->SetRepoTreeOnView(m_parentRecord->m_name, m_parentRecord->m_rootRepositoryPath);
            m_controller->SetCheckboxesEnabled(true);
        }
        // A template with no inclusions is treated like a missing one and falls through to the
        // root repository.
        if (m_startingTemplate && m_startingTemplate->m_included.GetCount() > 0) {
            if (m_controller) m_controller->SetTemplatedRepositories(m_startingTemplate, IsEditMode(), true);
        } else if (m_controller) {
            // Without a template the branch carries its root repository whole.
            CMOXBranchTemplate fallback;
            // The root is taken from the branch being edited, or from the parent when the branch
            // does not exist yet.
            const CMOXBranch* owner = IsEditMode() ? m_editedRecord.get() : m_parentRecord.get();
            if (owner) {
                const CZQString root = owner->m_rootRepositoryPath;
                fallback.AddIncludedPath(root, RepositoryIdOn(owner->m_name, root));
                m_controller->SetTemplatedRepositories(&fallback, IsEditMode(), true);
            }
        }
    }
    m_pRepoTreeView->setEnabled(m_editable);
    m_pRepoTreeView->setRootIsDecorated(true);
    if (m_controller)
        connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
                &CMOXEditBranchTemplateFrame::slotRepoSelectionChanged);
    // The slot called below returns early when no repository is selected, so the buttons of a
    // read-only tree have to be disabled here.
    if (!m_editable) {
        m_buttonExclude->setEnabled(false);
        m_buttonRemove->setEnabled(false);
    }
    // The signal was disconnected while the tree was filled, so the buttons are brought up to date
    // by hand once.
    slotRepoSelectionChanged();
    m_pRepoTreeView->ResizeHeader();
    m_pRepoTreeView->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Gives kNoID when the document, the branch tree, the repository's item or its record is missing,
// so a caller can store the result without a check of its own.
uint32_t CMOXEditBranchTemplateFrame::RepositoryIdOn(const CZQString& branch, const CZQString& path) const {
    CMOXBranchTreeModel* tree =
        m_doc ? m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    const CMOXRepoTreeModelItem* item = tree ? tree->FindModelItemForRepo(branch, path) : nullptr;
    return item && item->GetRepository() ? item->GetRepository()->m_archiveID : kNoID;
}

// Gives null for a new branch, which makes ExistsOnEditedBranch answer false for every path in
// that mode.
const CMOXRepoTreeModelItem* CMOXEditBranchTemplateFrame::EditedBranchItem(const CZQString& path) const {
    CMOXBranchTreeModel* tree =
        m_doc ? m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return tree && IsEditMode() ? tree->FindModelItemForRepo(m_branch, path) : nullptr;
}

// A repository that is in the model but flagged as excluded counts as not existing on the branch.
// That is why including it again can lead to the rebase question, and why excluding it needs no
// destroy confirmation.
bool CMOXEditBranchTemplateFrame::ExistsOnEditedBranch(const CZQString& path) const {
    const CMOXRepoTreeModelItem* item = EditedBranchItem(path);
    return item && item->GetRepository() && !(item->GetRepository()->m_flags & CMOXFileListObj::kFlagExcluded);
}

// Without a controller the result is an empty template, which validateAndPromptForChanges then
// turns down for having no inclusions.
void CMOXEditBranchTemplateFrame::getBranchTemplate(CMOXBranchTemplate& out) const {
    if (m_controller) {
        m_controller->GetTemplatedRepositories(&out);
    } else {
        out.m_name = CZQString();
        out.m_id = kNoID;
        out.m_caseSensitive = false;
        out.m_included.ClearEntries();
        out.m_excluded.ClearEntries();
    }
    // Case sensitivity follows the parent branch when its record is known, and replaces whatever
    // the controller filled in.
    if (m_parentRecord) out.m_caseSensitive = (m_parentRecord->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
}

void CMOXEditBranchTemplateFrame::slotRepoSelectionChanged() {
    if (!m_controller) return;
    CMOXRepoTreeModelItem* item = m_controller->GetSelectedRepoModelItem();
    // With no repository selected, both buttons keep their last state.
    if (!item || !item->GetRepository()) return;
    const CZQString path = item->GetRepository()->m_repositoryPath;
    bool permitted = true;
    if (IsEditMode()) {
        // The remove and destroy rights matter only for a repository the edited branch already
        // carries, since dropping it destroys its files there. One that is not on the branch yet
        // can be taken out again without them.
        if (ExistsOnEditedBranch(path)) {
            CMOXClientCacheManager* cache = m_doc->ClientCache();
            permitted = cache->CanUserDo(path, m_branch, kRightRemoveFile) &&
                        cache->CanUserDo(path, m_branch, kRightDestroyFile);
        }
        if (!permitted || !m_editable) {
            m_buttonExclude->setText(TrFrame("&Exclude"));
            m_buttonExclude->setEnabled(false);
            m_buttonRemove->setEnabled(false);
            return;
        }
        // Remove is offered only for a row that has a checkbox which the view is not showing at
        // the moment.
        m_buttonRemove->setEnabled(item->hasCheckbox() && !m_controller->IsCheckboxVisible(item));
    } else {
        m_buttonRemove->setEnabled(false);
        if (!m_editable) return;
    }
    QString text = TrFrame("&Exclude");
    bool enabled = false;
    // A row with a checkbox leaves the button disabled. An unmarked row can be excluded. A marked
    // row can be included again only where its mark does not sit below another plain mark: if A/B
    // and A/B/C are both marked and neither has a checkbox, C stays disabled, while B offers
    // Include as long as A is unmarked.
    if (!item->hasCheckbox()) {
        if (item->IsMarked()) {
            const CMOXRepoTreeModelItem* parent = item->GetParent();
            if (!parent || !parent->IsMarked() || parent->hasCheckbox()) {
                text = TrFrame("&Include");
                enabled = true;
            }
        } else {
            enabled = true;
        }
    }
    m_buttonExclude->setText(text);
    m_buttonExclude->setEnabled(enabled);
}

void CMOXEditBranchTemplateFrame::slotExcludeRepository() {
    if (!m_controller) return;
    m_controller->ToggleSelectedRepositoryMarked();
    // The mark just changed decides the button's text and state, and the selected row is still the
    // same, so the refresh is called directly.
    slotRepoSelectionChanged();
}

void CMOXEditBranchTemplateFrame::slotRemoveRepository() {
    if (!m_controller) return;
    m_controller->SetSelectedTemplatedRepositoryUnchecked();
    slotRepoSelectionChanged();
}

// The two checks apply to new and existing branches alike. The empty template is tested first so
// that the user gets the more specific message.
bool CMOXEditBranchTemplateFrame::validateAndPromptForChanges() {
    CMOXBranchTemplate collected;
    getBranchTemplate(collected);
    if (collected.m_included.GetCount() == 0) {
        VRMessageBox(CZQString(kNothingIncluded), this, QMessageBox::Warning);
        return false;
    }
    if (!collected.IsValid()) {
        VRMessageBox(CZQString(kInvalidTemplate), this, QMessageBox::Warning);
        return false;
    }
    // A new branch has no repositories yet that could be destroyed or need a rebase, so it is
    // accepted after the checks.
    if (!IsEditMode() || !m_editedRecord) return true;
    CMOXBranchTemplate old;
    if (m_startingTemplate) {
        old.CopyFrom(*m_startingTemplate);
    } else {
        // This is the same root-only template Initialize falls back to. An untouched branch
        // without a template therefore compares equal and raises no prompt.
        const CZQString root = m_editedRecord->m_rootRepositoryPath;
        old.AddIncludedPath(root, RepositoryIdOn(m_branch, root));
        old.m_caseSensitive = (m_editedRecord->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
    }
    return PromptForChanges(old, collected);
}

// Matches repositories by id. If the old template recorded id 7 as Main/Lib and the tree now has
// id 7 at Main/Core, UpdateRepoPaths is called with Main/Core first and Main/Lib second. Entries
// are counted from 1. An id the tree no longer knows is skipped, as is an entry with an empty
// recorded path.
void CMOXEditBranchTemplateFrame::normalizeRenamedRepositories(const CMOXBranchTemplate& oldTemplate,
                                                               CMOXBranchTemplate& newTemplate) const {
    if (oldTemplate.HasSameInclusionsAndExclusions(newTemplate)) return;
    for (uint32_t i = 1; i <= oldTemplate.m_included.GetCount(); ++i) {
        uint32_t id = kNoID;
        CZQString recorded;
        // Only a known repository id tells a renamed repository apart.
        if (!oldTemplate.m_included.GetEntryAt(i, &id, recorded) || id == kNoID) continue;
        const CMOXFileListObj* now = m_pRepoTreeView->GetRepoFromRepoID(id);
        if (!now || recorded.IsEmpty()) continue;
        if (!SamePath(now->m_repositoryPath, recorded, oldTemplate.m_caseSensitive))
            newTemplate.UpdateRepoPaths(now->m_repositoryPath, recorded);
    }
}

bool CMOXEditBranchTemplateFrame::PromptForChanges(const CMOXBranchTemplate& oldTemplate,
                                                   const CMOXBranchTemplate& newTemplate) {
    // Equal templates end here, so pressing OK without a change asks nothing.
    if (oldTemplate.HasSameInclusionsAndExclusions(newTemplate)) return true;
    // The path changes for renamed repositories go into a copy that serves only the prompts. The
    // template the caller receives is read from the controller again.
    CMOXBranchTemplate copy;
    copy.CopyFrom(newTemplate);
    normalizeRenamedRepositories(oldTemplate, copy);
    bool result = true;
    CMOXBranchRepoFileModelManager* manager =
        m_doc ? &m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>() : nullptr;
    CMOXBranchTreeModelItem* branchItem =
        manager && m_editedRecord ? manager->FindBranchModelItemForBranch(m_editedRecord.get()) : nullptr;
    if (branchItem && branchItem->GetTopmostRepoTreeModelItem()) {
        CZQStringList destroyed;
        branchItem->GetTopmostRepoTreeModelItem()->GetReposDestroyedByTemplate(&copy, destroyed);
        if (destroyed.GetCount() > 0) result = showDestroyPrompt(destroyed);
    }
    // The destroy question comes first, and refusing it returns false without asking about a
    // rebase.
    if (result) {
        CZQStringList added;
        oldTemplate.ExcludesRepositoriesIncludedBy(copy, &added);
        for (uint32_t i = 1; i <= added.GetCount(); ++i) {
            const CZQString* path = added.GetStringAt(i);
            if (!path) continue;
            // One repository that is not yet on the branch is enough to ask, and the loop stops
            // there, so five added repositories still raise a single question. Declining the
            // rebase does not block the change: the result stays true and only m_rebaseRequested
            // records the answer.
            if (!m_doc || !ExistsOnEditedBranch(*path)) {
                m_rebaseRequested = showRebasePrompt(nullptr);
                break;
            }
        }
    }
    return result;
}

// Shortens the caller's list to the repositories that really exist on the edited branch. If none
// is left there is nothing to confirm, and the result is true without a dialog.
bool CMOXEditBranchTemplateFrame::showDestroyPrompt(CZQStringList& repositories) {
    // Runs from the end because a deletion shifts the later entries down. With three entries,
    // deleting number 2 moves number 3 into its place, and that one has already been checked. The
    // unsigned counter stops at 0, so an empty list is never entered.
    for (uint32_t i = repositories.GetCount(); i >= 1; --i) {
        const CZQString* path = repositories.GetStringAt(i);
        if (!m_doc || !path || !ExistsOnEditedBranch(*path)) repositories.DeleteStringAt(i);
    }
    if (repositories.GetCount() == 0) return true;
    CMOXFileListingPrompt prompt(this, m_doc, repositories, CZQString(kDestroyMessage), CZQString(kDestroyQuestion),
                                 CZQString("&Destroy"), CZQString("&Cancel"));
    return prompt.exec() == QDialog::Accepted;
}

bool CMOXEditBranchTemplateFrame::showRebasePrompt(QWidget* parent) {
    // The first button, Rebase, answers 0, so any other answer means no rebase.
    return VRAskBox(CZQString(kRebaseQuestion), parent ? parent : this, QMessageBox::NoIcon, "&Rebase",
                    "Do &Not Rebase", nullptr, CZQString(kMOXProductName), 0, 1) == 0;
}

// Depends on the answer stored during validation. The result is true when no rebase was asked for
// or when the rebase dialog was accepted, and false when one was wanted but was cancelled or could
// not be started.
bool CMOXEditBranchTemplateFrame::showRebaseDlg(QWidget* parent) {
    bool result = !m_rebaseRequested;
    if (!m_rebaseRequested || !m_doc || !IsEditMode()) return result;
    // The caller may have a wait cursor set, and the rebase dialog needs the normal one.
    CVRChangeCursor cursor(Qt::ArrowCursor);
    if (!m_editedRecord) return result;
    CMOXRebaseBranchDlg dialog(m_doc, m_editedRecord.get(), m_mainline, false, parent ? parent : this);
    if (dialog.exec() == QDialog::Accepted) {
        // The rebase changes what the cached models should show, so the mainline is reloaded once
        // the dialog is accepted.
        m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshMainline(m_mainline);
        result = true;
    }
    return result;
}

void CMOXEditBranchTemplateFrame::resizeEvent(QResizeEvent* event) {
    // The header is fitted again on each resize so that the columns follow the new width.
    m_pRepoTreeView->ResizeHeader();
    QFrame::resizeEvent(event);
}

// ---------------------------------------------------------------- dialog form

void Ui_MOXEditBranchTemplateDlg::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("MOXEditBranchTemplateDlg"));
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);
    dialog->setMinimumSize(300, 300);
    vboxLayout = new QVBoxLayout(dialog);
    m_editBranchTemplateFrame = new CMOXEditBranchTemplateFrame(dialog);
    m_editBranchTemplateFrame->setObjectName(QStringLiteral("m_editBranchTemplateFrame"));
    // The frame alone has a stretch factor, so it takes the extra height when the dialog grows and
    // the button row keeps its own.
    vboxLayout->addWidget(m_editBranchTemplateFrame, 1);
    hboxLayout = new QHBoxLayout();
    hboxLayout->addStretch(1);
    m_buttonOK = new QPushButton(dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAccessibleName(TrDlg("ok push button"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(TrDlg("cancel push button"));
    hboxLayout->addWidget(m_buttonOK);
    hboxLayout->addWidget(m_buttonCancel);
    vboxLayout->addLayout(hboxLayout);
    retranslateUi(dialog);
}

void Ui_MOXEditBranchTemplateDlg::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(TrDlg("Branch Template"));
    dialog->setAccessibleName(TrDlg("Branch Template"));
    dialog->setAccessibleDescription(TrDlg("Edit Branch Template dialog"));
    m_buttonOK->setText(TrDlg("OK"));
    m_buttonCancel->setText(TrDlg("Cancel"));
}

// ---------------------------------------------------------------- dialog

CMOXEditBranchTemplateDlg::CMOXEditBranchTemplateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                                     const CZQString& repositoryPath, bool edit,
                                                     const CMOXBranchTemplate* startingTemplate)
    : CMOXDialog(doc, kMOXDialogType_EditBranchTemplateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The form has to be built first, because InitializeCtrls sets up the frame and connects the
    // buttons it creates.
    setupUi(this);
    if (g_ppixmapTemplates) setWindowIcon(*g_ppixmapTemplates);
    InitializeCtrls(branch, repositoryPath, edit, startingTemplate);
}

CMOXEditBranchTemplateDlg::~CMOXEditBranchTemplateDlg() = default;

// The branch name means the edited branch when edit is true and the parent of the new branch
// otherwise. Without a document the frame is never set up: the tree stays disabled, and OK ends in
// the warning about a template with no repositories.
void CMOXEditBranchTemplateDlg::InitializeCtrls(const CZQString& branch, const CZQString& repositoryPath, bool edit,
                                                const CMOXBranchTemplate* startingTemplate) {
    if (CMOXClientDoc* doc = GetClientDoc()) {
        if (edit)
            m_editBranchTemplateFrame->setupFrameEditBranch(doc, branch, repositoryPath, startingTemplate);
        else
            m_editBranchTemplateFrame->setupFrameNewBranch(doc, branch, repositoryPath, startingTemplate);
    }
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXEditBranchTemplateDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    m_horizontalResizeMode = kResizeSizeHint;
}

// Replaces the plain accept so that the dialog stays open, with the user's choices kept, when
// validation fails or the destroy prompt is refused.
void CMOXEditBranchTemplateDlg::accept() {
    if (m_editBranchTemplateFrame->validateAndPromptForChanges()) QDialog::accept();
}

// Reads the current state of the tree and not a result saved by accept, so the dialog must still
// exist when this is called.
void CMOXEditBranchTemplateDlg::GetBranchTemplate(CMOXBranchTemplate& out) const {
    m_editBranchTemplateFrame->getBranchTemplate(out);
}

CZQString CMOXEditBranchTemplateDlg::GetF1HelpAlias() { return CZQString("BranchTemplateCreateBranch"); }
