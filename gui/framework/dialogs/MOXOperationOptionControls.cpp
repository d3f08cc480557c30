/*
 * Fills, enables and reads the check boxes and combos that file-operation dialogs share for
 * changelists, labels, workflow states, code reviews and issue-tracker attachments. A group is set
 * up when its dialog opens, reacts to its box through Toggled, and is read at accept through
 * Settle or StateId; Remember then writes the last choice back to the document's settings. Combo
 * entries carry their record as item data, while the fetched lists count from 1, so index
 * arithmetic between the two recurs. Dialogs from elsewhere in the client are reached through
 * MOXOpeners::Ask, and a refused one usually makes Settle return false so that the caller stays
 * open.
 */
#include "gui/framework/dialogs/MOXOperationOptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXState.h"
#include "foundation/records/CVREvent.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

// These texts are passed through Tr before they are shown or go through field-code replacement, so
// they are kept as plain literals here.
const char* const kMOXChangelistsRequiredText = "The server administrator has required the use of changelists.";
// %DFLP_L% is a renamable field code; the text must pass through
// QtReplaceRenamableFieldCodesInCZQString before it is shown, or the user sees the code itself.
const char* const kMOXChangelistIntegrationConflictText =
    "You cannot attach the selected files because the Pelcor ALM integration settings conflict with %DFLP_L% that "
    "are currently attached to the changelist.";
const char* const kMOXChangelistRepositoryIntegrationConflictText =
    "You cannot attach the selected repository because the Pelcor ALM integration settings conflict with %DFLP_L% "
    "that are currently attached to the changelist.";

namespace {

// The English text is itself the lookup key within the "OptionControls" context, so editing a
// literal detaches it from its translation. "<New label>" is also compared after translation, so
// its literal must be spelled alike wherever it is used.
QString Tr(const char* text) { return QCoreApplication::translate("OptionControls", text); }

}  // namespace

// The label selector takes ownership of the copy. With no selector to receive it, this fallback
// frees it and returns a choice with accepted and changed both false, so SelectLabel leaves its
// combo alone.
CMOXLabelChoice CMOXLabelSelector::NotDone(CMOXClientDoc*, QWidget*, const CZQString&, const CZQString&,
                                           CMOXEnhancedLabelList* copy) {
    delete copy;
    return CMOXLabelChoice();
}

CMOXChangelistOptionGroup::CMOXChangelistOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo,
                                                     QCheckBox* viewPending,
                                                     CMOXProgressiveDisclosureControl* section)
    : m_doc(doc), m_box(box), m_combo(combo), m_viewPending(viewPending), m_section(section) {}

// The list is held by a raw pointer, so the records are deleted first and the container after
// them. The controls and the document belong to the dialog and are not touched.
CMOXChangelistOptionGroup::~CMOXChangelistOptionGroup() {
    if (m_list) m_list->EmptyListAndDeleteContents();
    delete m_list;
}

// Gives 0, meaning neither required nor disabled, when there is no document or the options cannot
// be had. SetUp and Toggled act on 1 (changelists required), and SetUp also on 2 (changelists
// disabled).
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
        // The mainline's option is looked up only when the user's own default does not already
        // check the box, which spares a fetch. A user default of "use" therefore also wins over
        // option 2.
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
    // Entry 0 carries kMOXNoChangelist as its data, so Remember stores "none" when it is current.
    // Reload keeps this entry, and Settle relies on it being at index 0.
    m_combo->addItem(Tr("<New changelist>"), QVariant(uint(kMOXNoChangelist)));
}

uint32_t CMOXChangelistOptionGroup::FirstSelection() const {
    return m_rememberLast && m_doc ? m_doc->GetSettings().rememberLastChangelistID : kMOXNoChangelist;
}

bool CMOXChangelistOptionGroup::IsChecked() const { return m_box->isChecked(); }

void CMOXChangelistOptionGroup::Load(const CZQString& branch, const CZQString& mainline, uint32_t select,
                                     bool byName) {
    // A list that is already held ends the call, so select has no effect on a second Load. LockTo
    // therefore looks its entry up separately, and Reload drops the list first.
    if (m_list || !m_doc || !m_doc->Comms()) return;
    CMOXChangelistList* fetched = nullptr;
    m_doc->Comms()->GetChangelistsForDialogCombo(fetched, branch, mainline, nullptr);
    // An empty list is kept when nothing came, so that later calls do not ask the server again.
    m_list = fetched ? fetched : new CMOXChangelistList();
    if (!fetched) return;
    // Sorting has to happen before the combo is filled, because Settle uses a combo index directly
    // as a position in this list.
    if (byName) {
        m_list->SetPrimarySort(CMOXChangelistList::kColumnName, CItemToTrackList::kAscending);
        m_list->Sort();
    }
    for (uint32_t i = 1; i <= m_list->GetCount(); ++i) {
        const CMOXChangelist* changelist = m_list->FetchChangelistAt(i);
        if (!changelist) continue;
        m_combo->addItem(ToShownQString(changelist->m_name), QVariant(uint(changelist->GetDBRecordID())));
        // The entry just appended is the last one, hence count() - 1. An id that is not listed,
        // such as kMOXNoChangelist, leaves the current entry as it is.
        if (changelist->GetDBRecordID() == select) m_combo->setCurrentIndex(m_combo->count() - 1);
    }
}

void CMOXChangelistOptionGroup::Reload(const CZQString& branch, const CZQString& mainline, uint32_t select) {
    if (m_list) m_list->EmptyListAndDeleteContents();
    delete m_list;
    // Load returns at once while m_list is set, so it must be null here. The entries are then
    // removed from the end down to "<New changelist>" at index 0, and Load appends the fresh ones
    // behind it.
    m_list = nullptr;
    while (m_combo->count() > 1) m_combo->removeItem(m_combo->count() - 1);
    Load(branch, mainline, select);
}

void CMOXChangelistOptionGroup::Toggled(bool refuseUncheck, const CZQString& mainline, QWidget* parent) {
    if (m_box->isChecked()) {
        m_viewPending->setEnabled(true);
        m_combo->setEnabled(true);
        return;
    }
    if (refuseUncheck) {
        if (!m_doc) return;
        // The option is asked for again at the moment of unchecking. On a refusal the method
        // returns before the disabling below, so the combo and the view box stay usable.
        if (ChangelistUse(mainline) == 1) {
            QMessageBox box(QMessageBox::Information, QString(), Tr(kMOXChangelistsRequiredText), QMessageBox::Ok,
                            parent);
            box.exec();
            m_box->setChecked(true);
            return;
        }
    }
    m_viewPending->setChecked(false);
    m_viewPending->setEnabled(false);
    m_combo->setEnabled(false);
}

// Compares the changelist's attach actions with the default tracker connection of the
// repositories' settings and stops at the first mismatch with a message. No integration, or no
// settings, allows everything. It uses m_doc and its Comms unchecked, so a caller must test both
// first, as Settle does.
bool CMOXChangelistOptionGroup::AttachActionsAllowed(const CMOXChangelist& changelist,
                                                     const CMOXChangelistSettleRules& rules) const {
    if (!m_doc->IsVUDurIntegrationEnabled()) return true;
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> fetched;
    // Settings the dialog read itself are borrowed from the rules; those fetched here are owned by
    // the local pointer and last until the method returns.
    if (!rules.settingsRead) {
        CZQStringList strings;
        CMOXZQProRepositoryIntegrationList* raw = nullptr;
        m_doc->Comms()->GetRepoVUDurIntegrationSettings(rules.branch, rules.integrationRepositories, strings, raw);
        fetched.reset(raw);
    }
    const CMOXZQProRepositoryIntegrationList* settings = rules.settingsRead ? rules.settings : fetched.get();
    if (!settings) return true;
    // Taking the smaller of 1 and the count keeps the loop from running on an empty list: 0
    // records give 0 passes, and 3 records give 1 pass, or 3 when every record is to be checked.
    const uint32_t records = rules.checkEveryRecord ? settings->GetCount() : std::min<uint32_t>(1, settings->GetCount());
    for (uint32_t r = 1; r <= records; ++r) {
        const CMOXZQProRepositoryIntegration* record = settings->GetAt(r);
        // A record that allows the default connection to be overridden accepts actions on other
        // connections, so it cannot conflict. For a stricter record whose default is "Main", an
        // action on "Test" raises the message while one on "Main" passes.
        if (!record || record->m_canOverrideDefaultConnection) continue;
        for (uint32_t a = 1; a <= changelist.m_attachActions.GetCount(); ++a) {
            const CMOXAttachAction* action = changelist.m_attachActions.GetAttachAction(a);
            if (!action || action->m_trackerDatabase.GetConnectionName() == record->m_defaultConnectionName)
                continue;
            CZQString text(rules.repositoryConflict ? kMOXChangelistRepositoryIntegrationConflictText
                                                    : kMOXChangelistIntegrationConflictText);
            QtReplaceRenamableFieldCodesInCZQString(text, m_doc);
            QMessageBox box(QMessageBox::Critical, ToQString(rules.conflictTitle), ToQString(text), QMessageBox::Ok,
                            rules.parent);
            box.exec();
            return false;
        }
    }
    return true;
}

// Turns the controls into m_chosenId, creating a changelist when the first entry is current. False
// means the accept must not go on: the new-changelist step was declined, no record is behind the
// entry, or its attach actions conflict.
bool CMOXChangelistOptionGroup::Settle(const CMOXChangelistSettleRules& rules) {
    if (!m_box->isChecked()) {
        m_chosenId = kMOXNoChangelist;
        return true;
    }
    const int entry = m_combo->currentIndex();
    // No current entry (-1) is treated like "<New changelist>" (0).
    if (entry <= 0) {
        if (rules.newNeedsLocalDirectory && !rules.hasLocalDirectory) return true;
        CMOXNewChangelistRequest request;
        request.doc = m_doc;
        request.mainline = rules.mainline;
        request.parent = rules.parent;
        request.branch = rules.branch;
        request.offerAttach = rules.offerAttach;
        request.files = rules.files;
        // The repository is handed over only along with the offer to attach, since it has no use
        // in the request otherwise.
        if (rules.offerAttach) request.attachRepository = rules.attachRepository;
        CMOXNewChangelistResult made = MOXOpeners::Ask<CMOXNewChangelistOpener>(request);
        // The result starts out as not accepted, so a declined dialog leaves the id and the action
        // lists of this group unchanged.
        if (!made.accepted) return false;
        m_chosenId = made.id;
        // The lists move into the group and stay there until the dialog picks them up through the
        // getters or SendNewActionsAtOnce sends them.
        m_newAttachActions = std::move(made.attachActions);
        m_newFixActions = std::move(made.fixActions);
        return true;
    }
    if (!m_list) {
        m_chosenId = kMOXNoChangelist;
        return false;
    }
    // No offset is needed: index 0 is "<New changelist>" and the list counts from 1, so combo
    // index 3 fetches the third changelist. Reordering the list after Load would pick the wrong
    // record.
    const CMOXChangelist* changelist = m_list->FetchChangelistAt(static_cast<uint32_t>(entry));
    if (!changelist) return false;
    // The tests run from cheap to costly: a changelist without attach actions cannot conflict, so
    // no settings are fetched for it. The document and Comms tests must precede
    // AttachActionsAllowed, which dereferences both.
    if (rules.checkAttachActions && changelist->m_attachActions.GetCount() > 0 && m_doc && m_doc->Comms() &&
        !AttachActionsAllowed(*changelist, rules)) {
        m_chosenId = kMOXNoChangelist;
        return false;
    }
    m_chosenId = changelist->GetDBRecordID();
    return true;
}

void CMOXChangelistOptionGroup::SendNewActionsAtOnce() {
    if (m_newAttachActions && m_newFixActions && m_doc && m_doc->Comms()) {
        // The actions were made before their changelist's id was known here, so each gets
        // m_chosenId before sending. This requires a Settle that has already stored the new id.
        for (uint32_t i = 1; i <= m_newAttachActions->GetCount(); ++i)
            if (CMOXAttachAction* action = m_newAttachActions->GetAttachAction(i)) action->m_changelistID = m_chosenId;
        uint8_t fixStatus = kCmdStatusOK;
        CZQString fixText;
        m_doc->Comms()->AttachToBrindel(*m_newAttachActions, *m_newFixActions, fixStatus, fixText, 0);
    }
    m_newAttachActions.reset();
    m_newFixActions.reset();
}

void CMOXChangelistOptionGroup::LockTo(uint32_t id, const CZQString& branch, const CZQString& mainline) {
    m_box->setChecked(true);
    m_viewPending->setChecked(false);
    // Nothing is selected through Load, because it does nothing when the list was already fetched.
    // Searching the combo by id afterwards works in both cases, and an id not found leaves the
    // current entry unchanged.
    Load(branch, mainline, kMOXNoChangelist);
    const int row = m_combo->findData(QVariant(uint(id)));
    if (row >= 0) m_combo->setCurrentIndex(row);
    m_box->setEnabled(false);
    m_viewPending->setEnabled(false);
    m_combo->setEnabled(false);
}

void CMOXChangelistOptionGroup::Remember(bool chosenFirst) const {
    if (!m_doc) return;
    uint32_t id = chosenFirst ? m_chosenId : kMOXNoChangelist;
    // The combo decides when nothing was chosen or chosenFirst is false. For example, after a new
    // changelist 42 was made, Remember() stores 42, while Remember(false) with "<New changelist>"
    // still current stores kMOXNoChangelist.
    if (id == kMOXNoChangelist) id = m_combo->currentData(Qt::UserRole).toUInt();
    m_doc->GetSettings().rememberLastChangelistID = id;
}

// ---------------------------------------------------------------- labels

uint32_t AddHiddenLabelEntry(const CMOXEnhancedLabelList* labels, CZQDropdownData*& dropdown, QComboBox* combo,
                             const CZQString& name) {
    // Visible labels also give 0, since they are expected in the dropdown already; only a hidden
    // one needs adding.
    if (name.IsEmpty() || !labels) return 0;
    const CMOXEnhancedLabel* label = labels->FindMOXLabelByName(name, true);
    if (!label || !label->m_hidden) return 0;
    if (!dropdown) dropdown = new CZQDropdownData();
    // The label goes to the end of both the dropdown and the combo, which keeps dropdown index n
    // matched to combo index n - 1.
    dropdown->AddEntry(label->GetDBRecordID(), label->m_name);
    AddShownName(*combo, label->m_name);
    return dropdown->FindIndexOfData(label->GetDBRecordID());
}

void AddLabelNames(QComboBox* combo, const CZQDropdownData& entries, bool newLabel) {
    AddShownNames(combo, entries);
    // Clearing the raw name role marks entry 0 as no label. IsNewLabelEntry and FindLabelName both
    // read that null as the mark.
    if (newLabel && combo->count() > 0) combo->setItemData(0, QVariant(), kShownNameRawRole);
}

bool IsNewLabelEntry(const QComboBox& combo, const QString& newLabel) {
    // The missing raw name tells the box's own entry from a label with the same text. currentText
    // is compared as well because in an editable combo the typed text can differ from the current
    // item.
    const int at = combo.currentIndex();
    return at >= 0 && combo.itemData(at, kShownNameRawRole).isNull() && combo.itemText(at) == newLabel &&
           combo.currentText() == newLabel;
}

int FindLabelName(const QComboBox& combo, const CZQString& name) {
    // An exact match wins, so "release" and "Release" stay distinct when both are listed. Only
    // when that fails does the loop accept a difference in case, and it skips the "<New label>"
    // entry.
    const int at = FindShownName(combo, name);
    if (at >= 0) return at;
    const QString shown = ToShownQString(name);
    for (int i = 0; i < combo.count(); ++i)
        if (!combo.itemData(i, kShownNameRawRole).isNull() &&
            combo.itemText(i).compare(shown, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CMOXLabelOptionGroup::CMOXLabelOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo,
                                           QAbstractButton* select, QCheckBox* replace, const CZQString& mainline,
                                           const CZQString& branch)
    : m_doc(doc), m_box(box), m_combo(combo), m_select(select), m_replace(replace), m_mainline(mainline),
      m_branch(branch) {}

CMOXLabelOptionGroup::~CMOXLabelOptionGroup() {
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    delete m_dropdown;
}

void CMOXLabelOptionGroup::SetUp(QWidget* /*parent*/) {
    m_combo->addItem(Tr("<New label>"));
    // Brings the other controls in line with the box before the rights are looked at; the
    // disabling below must come afterwards or this call could undo it.
    Toggled();
    // Labelling is a command of the user's security rights, not a
    // repository permission.
    if (m_doc && !m_doc->ClientCache()->CanUserDo(kMOXLabelFilesCommand)) {
        m_box->setChecked(false);
        m_box->setEnabled(false);
        m_combo->setEnabled(false);
        m_select->setEnabled(false);
        m_replace->setChecked(false);
        m_replace->setEnabled(false);
    }
    m_replace->setChecked(true);
}

void CMOXLabelOptionGroup::Toggled() {
    const bool on = m_box->isChecked();
    // After a successful load the dropdown holds at least "<New label>", so even a mainline
    // without labels is fetched just once. Checking the box again later keeps the entries and the
    // current choice.
    if (on && !(m_dropdown && m_dropdown->GetCount() > 0)) PopulateLabelCombo(false);
    m_combo->setEnabled(on);
    m_select->setEnabled(on);
    m_replace->setEnabled(on);
}

bool CMOXLabelOptionGroup::PopulateLabelCombo(bool includeHidden) {
    m_combo->clear();
    // The old list is released before the fetch, because m_labels is passed as the output of the
    // call.
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    m_labels = nullptr;
    if (!m_doc || !m_doc->Comms()) return false;
    bool pending = false;
    const uint8_t status = m_doc->Comms()->GetEnhancedLabelList(m_labels, pending, m_mainline, m_branch, CZQString());
    if (status != kCmdStatusOK || !m_labels) return status == kCmdStatusOK;
    if (!m_dropdown) m_dropdown = new CZQDropdownData();
    m_dropdown->ClearEntries();
    for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
        if (label && (includeHidden || !label->m_hidden)) m_dropdown->AddEntry(label->GetDBRecordID(), label->m_name);
    }
    // Inserted at position 1 after the labels were added, with id 0 as it stands for no record.
    // The labels shift by one, so the first label has dropdown index 2 and combo index 1.
    m_dropdown->AddEntryAt(1, 0, CZQStringFromQString(Tr("<New label>")));
    AddLabelNames(m_combo, *m_dropdown, true);
    return true;
}

uint32_t CMOXLabelOptionGroup::AddHiddenLabelToCombo(const CZQString& name) {
    return AddHiddenLabelEntry(m_labels, m_dropdown, m_combo, name);
}

void CMOXLabelOptionGroup::SelectLabel(QWidget* parent) {
    // A clone is passed because the selector takes over what it gets, while m_labels must remain
    // with this group.
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelector>(m_doc, parent, m_mainline, m_branch,
                                                                     m_labels ? m_labels->Clone() : nullptr);
    // The refill comes before the lookup, so that a label just created or renamed in the dialog
    // can be found. It happens even when the dialog was not accepted, since the labels changed all
    // the same.
    if (choice.changed) PopulateLabelCombo(false);
    if (!choice.accepted || !m_dropdown) return;
    uint32_t index = m_dropdown->FindIndexOfText(choice.name);
    // The combo is filled without hidden labels, so a hidden choice is missing from the dropdown
    // and is appended here.
    if (index == 0) index = AddHiddenLabelToCombo(choice.name);
    // Dropdown positions count from 1 and combo positions from 0: index 4 makes entry 3 current,
    // and 0 (not found) becomes -1, which leaves no entry current.
    m_combo->setCurrentIndex(static_cast<int>(index) - 1);
}

bool CMOXLabelOptionGroup::Settle(QWidget* parent, CZQString& label, bool& replace) {
    label = CZQString();
    replace = m_replace->isChecked();
    // An unchecked box or an empty text is a valid answer: the operation goes on with an empty
    // label.
    if (!m_box->isChecked() || m_combo->currentText().isEmpty()) return true;
    if (IsNewLabelEntry(*m_combo, Tr("<New label>"))) {
        uint32_t id = 0;
        CZQString name;
        if (!MOXOpeners::Ask<CMOXLabelCreator>(m_doc, parent, m_mainline, m_branch, id, name)) return false;
        // The new label becomes the current entry, so its name is read below in the same way as
        // that of an existing one.
        AddShownName(*m_combo, name, QVariant(uint(id)));
        m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    // The raw name is taken, not the shown text, as the two forms can differ.
    label = CurrentRawName(*m_combo);
    return true;
}

void CMOXLabelOptionGroup::Preset(const CZQString& label, unsigned char replace) {
    if (!label.IsEmpty()) {
        m_box->setChecked(true);
        // Loads the labels if that has not happened yet; the search below needs a filled combo.
        Toggled();
        m_combo->setCurrentIndex(FindShownName(*m_combo, label));
    }
    m_replace->setChecked(replace != 0);
}

// ---------------------------------------------------------------- states

CMOXStateOptionGroup::CMOXStateOptionGroup(QWidget* row, QCheckBox* box, QComboBox* combo)
    : m_row(row), m_box(box), m_combo(combo) {}

void CMOXStateOptionGroup::SetUp(CMOXStateList* states, int defaultPosition) {
    // The group takes ownership, and the combo entries point at these state objects. The list must
    // therefore live as long as the entries do, and the combo is cleared before anything reads the
    // old pointers.
    m_states.reset(states);
    m_combo->clear();
    if (m_states && m_states->GetCount() > 0) {
        for (uint32_t i = 1; i <= m_states->GetCount(); ++i) {
            CMOXState* state = m_states->FetchStateAt(i);
            if (!state || state->IsMarkedForDeletion()) continue;
            m_combo->addItem(ToShownQString(state->GetName()), QVariant::fromValue(static_cast<void*>(state)));
            // The default is a position in the full list, including states marked for deletion, so
            // it is compared with i - 1 and not with the combo index. With the first of three
            // states deleted and default 2, the third state matches and becomes combo entry 1.
            if (static_cast<int>(i) - 1 == defaultPosition) m_combo->setCurrentIndex(m_combo->count() - 1);
        }
        // The combo waits for the box to be checked. StateId reads a disabled combo as no state,
        // so this also makes 0 the answer until then.
        m_combo->setEnabled(false);
        m_box->setEnabled(true);
        return;
    }
    m_combo->addItem(Tr("<No State>"));
    if (m_row) m_row->setEnabled(false);
}

void CMOXStateOptionGroup::Toggled() { m_combo->setEnabled(m_box->isChecked()); }

uint32_t CMOXStateOptionGroup::StateId() const {
    // isEnabled is also false when a parent widget is disabled, so a disabled row gives 0 too. The
    // "<No State>" entry has no state pointer and ends in 0 below.
    if (!m_combo->isEnabled() || m_combo->currentIndex() < 0) return 0;
    const auto* state = static_cast<const CMOXState*>(m_combo->currentData().value<void*>());
    return state ? state->GetDBRecordID() : 0;
}

void CMOXStateOptionGroup::Preset(uint32_t stateId) {
    // Both 0 and 0xFFFFFFFF stand for no state and uncheck the box.
    m_box->setChecked(stateId != 0 && stateId != 0xFFFFFFFFu);
    Toggled();
    if (!m_box->isChecked()) return;
    for (int i = 0; i < m_combo->count(); ++i) {
        const auto* state = static_cast<const CMOXState*>(m_combo->itemData(i).value<void*>());
        if (state && state->GetDBRecordID() == stateId) m_combo->setCurrentIndex(i);
    }
}

// ---------------------------------------------------------------- code reviews

CMOXCodeReviewOptionGroup::CMOXCodeReviewOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo,
                                                     QAbstractButton* select, const CZQString& mainline)
    : m_doc(doc), m_box(box), m_combo(combo), m_select(select), m_mainline(mainline) {
    if (m_doc)
        m_rememberLast =
            m_doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCodeReviewRememberLast);
}

void CMOXCodeReviewOptionGroup::SetUp(int32_t policy) {
    // A negative policy means the repository has none, and it is handled like a disabled one.
    // Returning here also avoids fetching reviews that could not be used.
    if (policy < 0 || policy == CMOXCodeReviewRepoSettings::kDisable) {
        m_box->setChecked(false);
        m_box->setEnabled(false);
        m_combo->setEnabled(false);
        m_select->setEnabled(false);
        return;
    }
    // 0xFFFFFFFF matches no review when nothing is remembered, so "<New code review>" stays
    // current.
    PopulateCodeReviewComboBox(m_rememberLast && m_doc ? m_doc->GetSettings().rememberLastCodeReviewID
                                                       : 0xFFFFFFFFu);
    if (policy == CMOXCodeReviewRepoSettings::kRequire) {
        m_box->setChecked(true);
        m_box->setEnabled(false);
    }
    // Comes last, so that a required review, whose box was just checked and locked, still gets a
    // usable combo and select button.
    Toggled();
}

void CMOXCodeReviewOptionGroup::PopulateCodeReviewComboBox(uint32_t select) {
    m_combo->clear();
    m_combo->addItem(Tr("<New code review>"), QVariant(uint(0xFFFFFFFFu)));
    // Measured while only the first entry is present, which keeps that text fully visible without
    // letting long review names set the minimum.
    m_combo->setMinimumWidth(m_combo->sizeHint().width());
    if (!m_doc || !m_doc->Comms()) return;
    const std::shared_ptr<CMOXNamedFilterList> filters = m_doc->ClientCache()->GetCodeReviewFilterList();
    // Record 1 is the built-in filter that CMOXCodeReviewSelector names kFilterMine. Without it
    // the combo keeps just "<New code review>".
    const auto* filter = filters ? dynamic_cast<const CMOXNamedFilter*>(filters->FindItemByRecordID(1)) : nullptr;
    if (!filter) return;
    CMOXCodeReviewList* raw = nullptr;
    m_doc->Comms()->GetCodeReviewList(m_mainline, &filter->Rules(), raw);
    // The fetched list lasts only for this call; the combo keeps the names and ids, not the
    // records.
    std::unique_ptr<CMOXCodeReviewList> reviews(raw);
    if (!reviews) return;
    reviews->Sort();
    for (uint32_t i = 1; i <= reviews->GetCount(); ++i) {
        const CMOXCodeReview* review = reviews->FetchCodeReviewAtNonConst(i);
        if (!review) continue;
        m_combo->addItem(ToShownQString(review->m_name), QVariant(uint(review->GetDBRecordID())));
        if (review->GetDBRecordID() == select) m_combo->setCurrentIndex(m_combo->count() - 1);
    }
}

void CMOXCodeReviewOptionGroup::Toggled() {
    m_combo->setEnabled(m_box->isChecked());
    m_select->setEnabled(m_box->isChecked());
}

void CMOXCodeReviewOptionGroup::SelectCodeReview(QWidget* parent) {
    CZQString mainline;
    uint32_t id = 0xFFFFFFFFu;
    if (!MOXOpeners::Ask<CMOXCodeReviewSelector>(m_doc, parent, m_mainline, m_combo->currentData().toUInt(), mainline,
                                                id, CMOXCodeReviewSelector::kFilterMine))
        return;
    // A review picked from another mainline is dropped, since this group adds files to reviews of
    // its own mainline.
    if (mainline.Compare(m_mainline, false) == 0) PopulateCodeReviewComboBox(id);
}

bool CMOXCodeReviewOptionGroup::Settle(QWidget* parent, const CZQString& comment, uint32_t& id) {
    id = 0xFFFFFFFFu;
    if (!m_box->isChecked()) return true;
    id = m_combo->currentData().toUInt();
    // 0xFFFFFFFF is the data of "<New code review>", so any other id is an existing review and is
    // used as it is.
    if (id != 0xFFFFFFFFu) return true;
    if (!MOXOpeners::Ask<CMOXCodeReviewCreator>(m_doc, parent, m_mainline, comment, id)) return false;
    // The refill makes the new review current if the filter lists it, so that Remember can store
    // its id; the id returned to the caller is already set.
    PopulateCodeReviewComboBox(id);
    return true;
}

void CMOXCodeReviewOptionGroup::Preset(uint32_t id) {
    m_box->setChecked(id != 0 && id != 0xFFFFFFFFu);
    if (!m_box->isChecked()) return;
    const int row = m_combo->findData(QVariant(uint(id)));
    if (row >= 0) m_combo->setCurrentIndex(row);
}

void CMOXCodeReviewOptionGroup::Remember() const {
    // With "<New code review>" current this stores 0xFFFFFFFF, which selects no review the next
    // time.
    if (m_doc) m_doc->GetSettings().rememberLastCodeReviewID = m_combo->currentData().toUInt();
}

// ---------------------------------------------------------------- attach

CMOXAttachOptionGroup::CMOXAttachOptionGroup(CMOXClientDoc* doc, QAbstractButton* button, bool keepDialog)
    : m_doc(doc),
      m_button(button),
      m_attach(new CMOXAttachActionList()),
      m_fix(new CMOXFixDefectActionList()),
      m_external(new CMOXExternalIssueAttachmentList()),
      m_keepDialog(keepDialog) {}

CMOXAttachOptionGroup::~CMOXAttachOptionGroup() {
    // The kept dialog refers to the lists and the placeholder: it goes first.
    m_dialog.reset();
    if (m_placeholder) m_placeholder->EmptyListAndDeleteContents();
}

bool CMOXAttachOptionGroup::SetUp(const CMOXZQProRepositoryIntegration* record) {
    if (!m_doc) return false;
    if (record) m_record.reset(new CMOXZQProRepositoryIntegration(*record));
    // One policy other than 2 is enough to keep the button: modes 2, 2 and 1 still offer it, while
    // 2, 2 and 2 do not unless an external plug-in is active.
    const bool allDisabled = record && record->m_defectMode == 2 && record->m_testCaseMode == 2 &&
                             record->m_requirementMode == 2;
    m_offered = (record && m_doc->IsVUDurIntegrationEnabled() && !allDisabled) || m_doc->IsExternalIssuePluginActive();
    if (!m_offered) {
        m_button->setEnabled(false);
        m_button->hide();
    }
    return m_offered;
}

QString CMOXAttachOptionGroup::FixActionParagraphs(const CMOXFixDefectActionList& actions, CMOXClientDoc* doc) {
    CZQString term("%DFUS_L% #: ");
    QtReplaceRenamableFieldCodesInCZQString(term, doc);
    QString html;
    const uint32_t count = actions.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFixDefectAction* action = actions.GetFixDefectAction(i);
        if (!action || !action->m_event) continue;
        html += QStringLiteral("<p>") + ToQString(term).toHtmlEscaped() + QString::number(action->m_itemNumber) +
                QStringLiteral("</p>");
        // The fix text reads as it was typed, rich-looking or plain.
        const QString text = ToQString(action->m_event->m_eventText);
        // Escaping comes before the line breaks are inserted; the other way round the break tags
        // would be escaped and shown as text. "a<b" followed by a new line and "c" becomes
        // "a&lt;b<br />c".
        html += QStringLiteral("<p>") + text.toHtmlEscaped().replace('\n', QStringLiteral("<br />")) +
                QStringLiteral("</p>");
        // An empty paragraph separates an action with text from the next one. With three such
        // actions it follows the first and the second, but not the last.
        if (!text.isEmpty() && i < count) html += QStringLiteral("<p><br /></p>");
    }
    return html;
}

bool CMOXAttachOptionGroup::Attach(QWidget* parent, const CZQString& branch, const CZQString& repository,
                                   CMOXFileList* files, QTextEdit* comment, const CZQString& cancelText) {
    // The attach dialog needs a subject even when no files are listed, so a single entry stands
    // for all files to be added. It is made once and kept, as a kept dialog may still refer to it.
    if ((!files || files->GetCount() == 0) && !m_placeholder) {
        m_placeholder.reset(new CMOXFileList());
        auto* all = new CMOXFileListObj();
        all->m_name = "<all added files>";
        all->m_repositoryPath = repository;
        m_placeholder->AddMOXFileListObjToList(all, false, false);
    }
    CMOXAttachRequest request;
    request.doc = m_doc;
    request.parent = parent;
    request.branch = branch;
    request.files = files && files->GetCount() > 0 ? files : m_placeholder.get();
    request.attachActions = m_attach.get();
    request.fixActions = m_fix.get();
    request.externalAttachments = m_external.get();
    request.cancelText = cancelText;
    // The opener gets the address of m_dialog, so it can store a new dialog there or run the
    // stored one again.
    if (m_keepDialog) request.keptDialog = &m_dialog;
    const CMOXAttachOutcome outcome = MOXOpeners::Ask<CMOXAttachOpener>(request);
    // Only cancelling the whole operation returns false. A plain rejection returns true, so the
    // calling dialog stays open, and its comment is not filled.
    if (outcome == CMOXAttachOutcome::kCancelOperation) return false;
    // Text the user has already typed is never replaced; the fix actions go in only when the
    // comment is empty.
    if (outcome == CMOXAttachOutcome::kAccepted && comment && comment->toPlainText().isEmpty())
        comment->setHtml(FixActionParagraphs(*m_fix, m_doc));
    return true;
}
