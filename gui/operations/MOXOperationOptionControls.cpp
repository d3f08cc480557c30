/*
 * Runs the changelist choice of a file-operation dialog, from its defaults to the id used at
 * accept. CMOXChangelistOptionGroup works on controls that the dialog passes in and keeps the
 * fetched list, the chosen id and any actions from a new changelist. SetUp has to come before
 * Load, because it clears the combo while Load fills it only once. Settle then turns the current
 * row into a result, going through CMOXOperationDialogs when a new changelist is wanted. The
 * registered openers are shared by the whole process.
 */
#include "gui/operations/MOXOperationOptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMessageBox>

#include <utility>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/QtRenamableFieldCodes.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXChangelistsRequiredText = "The server administrator has required the use of changelists.";
const char* const kMOXChangelistIntegrationConflictText =
    "You cannot attach the selected files because the Pelcor ALM integration settings conflict with %DFLP_L% that "
    "are currently attached to the changelist.";

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("OptionControls", text); }

// Returned by reference, so the setter and the caller work on the same object. As a function-local
// static it is built at first use, which lets registration happen at any point during start.
CMOXNewChangelistOpener& NewChangelistOpener() {
    static CMOXNewChangelistOpener opener;
    return opener;
}

CMOXChangelistsViewer& ChangelistsViewer() {
    static CMOXChangelistsViewer viewer;
    return viewer;
}

}  // namespace

void CMOXOperationDialogs::SetNewChangelistOpener(CMOXNewChangelistOpener opener) {
    NewChangelistOpener() = std::move(opener);
}

CMOXNewChangelistResult CMOXOperationDialogs::OpenNewChangelist(const CMOXNewChangelistRequest& request) {
    // Calling an empty std::function would throw. The default result has accepted false, so Settle
    // refuses the accept when no opener is registered.
    if (!NewChangelistOpener()) return CMOXNewChangelistResult();
    return NewChangelistOpener()(request);
}

void CMOXOperationDialogs::SetChangelistsViewer(CMOXChangelistsViewer viewer) {
    ChangelistsViewer() = std::move(viewer);
}

void CMOXOperationDialogs::ShowChangelists(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                           uint32_t selected) {
    if (ChangelistsViewer()) ChangelistsViewer()(doc, parent, mainline, selected);
}

CMOXChangelistOptionGroup::CMOXChangelistOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo,
                                                     QCheckBox* viewPending,
                                                     CMOXProgressiveDisclosureControl* section)
    : m_doc(doc), m_box(box), m_combo(combo), m_viewPending(viewPending), m_section(section) {}

CMOXChangelistOptionGroup::~CMOXChangelistOptionGroup() {
    // Deleting the list is preceded by deleting the changelists in it; pointers from GetList or
    // its entries end with this group.
    if (m_list) m_list->EmptyListAndDeleteContents();
    delete m_list;
}

// Gives 0 when there is no document or the options cannot be had, which the callers treat as
// neither required (1) nor disabled (2).
int16_t CMOXChangelistOptionGroup::ChangelistUse(const CZQString& mainline) const {
    if (!m_doc) return 0;
    const std::shared_ptr<CMOXMainlineOptions> options =
        m_doc->ClientCache()->GetMainlineOptions(mainline, true, m_box ? m_box->window() : nullptr);
    return options ? options->GetChangelistUseOption() : 0;
}

void CMOXChangelistOptionGroup::SetUp(const CZQString& mainline) {
    if (m_doc) {
        const CMOXDialogDefaults& defaults = m_doc->GetUserOptions().GetDialogDefaults();
        const bool use = defaults.GetFlag(CMOXDialogDefaults::kChangelistUse);
        // The user's own default wins: when it is set, the mainline is not asked at all, and its
        // option 2 cannot disable the section.
        const int16_t option = use ? 0 : ChangelistUse(mainline);
        if (use || option == 1) {
            m_box->setChecked(true);
            m_viewPending->setChecked(defaults.GetFlag(CMOXDialogDefaults::kChangelistViewPending));
        } else if (option == 2 && m_section && m_section->GetContentsBox()) {
            m_section->GetContentsBox()->setEnabled(false);
        }
        m_rememberLast = defaults.GetFlag(CMOXDialogDefaults::kChangelistRememberLast);
    }
    m_combo->clear();
    // This row stays at index 0 and carries kMOXNoChangelist as its data. Settle recognises it by
    // the index, Remember reads the data.
    m_combo->addItem(Tr("<New changelist>"), QVariant(uint(kMOXNoChangelist)));
}

uint32_t CMOXChangelistOptionGroup::FirstSelection() const {
    return m_rememberLast && m_doc ? m_doc->GetSettings().rememberLastChangelistID : kMOXNoChangelist;
}

bool CMOXChangelistOptionGroup::IsChecked() const { return m_box->isChecked(); }

// A held list marks the fetch as done, even when it is empty, so a failed fetch is not repeated.
// Without a document or connection nothing is stored, and a later call may still fetch. Since
// later calls return at once, their branch, mainline and select have no effect.
void CMOXChangelistOptionGroup::Load(const CZQString& branch, const CZQString& mainline, uint32_t select) {
    if (m_list || !m_doc || !m_doc->Comms()) return;
    CMOXChangelistList* fetched = nullptr;
    m_doc->Comms()->GetChangelistsForDialogCombo(fetched, branch, mainline, nullptr);
    m_list = fetched ? fetched : new CMOXChangelistList();
    if (!fetched) return;
    m_list->SetPrimarySort(CMOXChangelistList::kColumnName, CItemToTrackList::kAscending);
    // Sorted before the rows are added, because Settle uses a row's index to find its changelist
    // in this list.
    m_list->Sort();
    for (uint32_t i = 1; i <= m_list->GetCount(); ++i) {
        const CMOXChangelist* changelist = m_list->FetchChangelistAt(i);
        if (!changelist) continue;
        m_combo->addItem(ToQString(changelist->m_name), QVariant(uint(changelist->GetDBRecordID())));
        // The entry just added is the last row, so with "<New changelist>" and two changelists
        // present its index is 2.
        if (changelist->GetDBRecordID() == select) m_combo->setCurrentIndex(m_combo->count() - 1);
    }
}

void CMOXChangelistOptionGroup::Toggled(bool refuseUncheck, const CZQString& mainline, QWidget* parent) {
    if (m_box->isChecked()) {
        m_viewPending->setEnabled(true);
        m_combo->setEnabled(true);
        return;
    }
    if (refuseUncheck) {
        // Without a document the requirement cannot be looked up, and the dependent controls keep
        // their state.
        if (!m_doc) return;
        if (ChangelistUse(mainline) == 1) {
            QMessageBox box(QMessageBox::Information, QString(), Tr(kMOXChangelistsRequiredText), QMessageBox::Ok,
                            parent);
            box.exec();
            // Returning here skips the disabling below, so the combo keeps its selection and stays
            // usable along with the box.
            m_box->setChecked(true);
            return;
        }
    }
    m_viewPending->setChecked(false);
    m_viewPending->setEnabled(false);
    m_combo->setEnabled(false);
}

// Reads m_doc and its connection without checking them; Settle does that before the call. The
// first action whose tracker connection differs from a record's default ends the check with one
// message. Missing settings, or records that may override the default connection, raise no
// conflict.
bool CMOXChangelistOptionGroup::AttachActionsAllowed(const CMOXChangelist& changelist,
                                                     const CMOXChangelistSettleRules& rules) const {
    if (!m_doc->IsVUDurIntegrationEnabled()) return true;
    CZQStringList strings;
    CMOXZQProRepositoryIntegrationList* raw = nullptr;
    m_doc->Comms()->GetRepoVUDurIntegrationSettings(rules.branch, rules.integrationRepositories, strings, raw);
    // The call fills a raw pointer that becomes this function's to delete on each return path.
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings(raw);
    if (!settings) return true;
    // With three records this gives 3 when all are to be checked and 1 otherwise. An empty list
    // gives 0, so the loop is skipped and the changelist allowed.
    const uint32_t records = rules.checkEveryRecord ? settings->GetCount() : std::min<uint32_t>(1, settings->GetCount());
    for (uint32_t r = 1; r <= records; ++r) {
        const CMOXZQProRepositoryIntegration* record = settings->GetAt(r);
        if (!record || record->m_canOverrideDefaultConnection) continue;
        for (uint32_t a = 1; a <= changelist.m_attachActions.GetCount(); ++a) {
            const CMOXAttachAction* action = changelist.m_attachActions.GetAttachAction(a);
            if (!action || action->m_trackerDatabase.GetConnectionName() == record->m_defaultConnectionName)
                continue;
            CZQString text(kMOXChangelistIntegrationConflictText);
            // Replaces field codes such as %DFLP_L% with the document's own terms before the text
            // is shown.
            QtReplaceRenamableFieldCodesInCZQString(text, m_doc);
            QMessageBox box(QMessageBox::Critical, ToQString(rules.conflictTitle), ToQString(text), QMessageBox::Ok,
                            rules.parent);
            box.exec();
            return false;
        }
    }
    return true;
}

// True lets the dialog go on, with m_chosenId holding the changelist or kMOXNoChangelist; false
// keeps it open. A new changelist is made during this call, so it already exists when the
// operation itself starts.
bool CMOXChangelistOptionGroup::Settle(const CMOXChangelistSettleRules& rules) {
    if (!m_box->isChecked()) {
        m_chosenId = kMOXNoChangelist;
        return true;
    }
    const int entry = m_combo->currentIndex();
    // Covers row 0, "<New changelist>", and -1, which Qt returns when no row is current.
    if (entry <= 0) {
        if (rules.newNeedsLocalDirectory && !rules.hasLocalDirectory) return true;
        CMOXNewChangelistRequest request;
        request.doc = m_doc;
        request.mainline = rules.mainline;
        request.parent = rules.parent;
        request.branch = rules.branch;
        request.offerAttach = rules.offerAttach;
        request.files = rules.files;
        if (rules.offerAttach) request.attachRepository = rules.attachRepository;
        CMOXNewChangelistResult made = CMOXOperationDialogs::OpenNewChangelist(request);
        // Cancelling the new changelist leaves m_chosenId and the actions of an earlier one
        // untouched.
        if (!made.accepted) return false;
        m_chosenId = made.id;
        // The result's lists move into the group, which owns them from here; the getters lend
        // plain pointers that may be null.
        m_newAttachActions = std::move(made.attachActions);
        m_newFixActions = std::move(made.fixActions);
        return true;
    }
    // The list counts from 1 and row 0 is the fixed entry, so the numbers match without an offset:
    // row 3 is the list's entry 3. Any further fixed row would break this.
    const CMOXChangelist* changelist = m_list ? m_list->FetchChangelistAt(static_cast<uint32_t>(entry)) : nullptr;
    if (!changelist) return false;
    if (changelist->m_attachActions.GetCount() > 0 && m_doc && m_doc->Comms() &&
        !AttachActionsAllowed(*changelist, rules)) {
        // Drops an id left from an earlier attempt, so a refused changelist is not taken for the
        // chosen one.
        m_chosenId = kMOXNoChangelist;
        return false;
    }
    m_chosenId = changelist->GetDBRecordID();
    return true;
}

void CMOXChangelistOptionGroup::LockTo(uint32_t id, const CZQString& branch, const CZQString& mainline) {
    m_box->setChecked(true);
    m_viewPending->setChecked(false);
    Load(branch, mainline, kMOXNoChangelist);
    // Looked up by record id in a separate step, because Load does nothing when the list was
    // fetched before and would ignore an id passed to it.
    const int row = m_combo->findData(QVariant(uint(id)));
    if (row >= 0) m_combo->setCurrentIndex(row);
    m_box->setEnabled(false);
    m_viewPending->setEnabled(false);
    m_combo->setEnabled(false);
}

void CMOXChangelistOptionGroup::Remember() const {
    if (!m_doc) return;
    uint32_t id = m_chosenId;
    // Covers a dialog where Settle chose nothing. On "<New changelist>" the row's data is
    // kMOXNoChangelist again, so that is what gets remembered.
    if (id == kMOXNoChangelist) id = m_combo->currentData(Qt::UserRole).toUInt();
    m_doc->GetSettings().rememberLastChangelistID = id;
}
