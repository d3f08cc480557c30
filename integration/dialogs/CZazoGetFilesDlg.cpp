/*
 * Presets the get form from a CZazoGetOptions set and, after an accepted run, turns the widgets
 * back into the set's record. The get-by choice crosses twice: SelectGetBasedOn maps the record's
 * kind to a row of the list, and CopyTo maps the current row back to a kind, so both and the row
 * numbers must change together. The constructor does the presetting, and the static prompts
 * adjust, run and copy.
 */
#include "integration/dialogs/CZazoGetFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXState.h"

namespace H = ZazoHostOptionDialog;

namespace {

// The rows of the get-based-on list.
enum : int { kByLatest = 0, kByTimestamp = 1, kByLabel = 2, kByState = 3 };

}  // namespace

CZazoGetFilesDlg::CZazoGetFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoGetOptions* options,
                                   const CZQString& mainline, const CZQString& branch, const CZQStringList* files,
                                   const CZQString& filesText)
    : CVRGetFilesDlg(parent, doc), m_host(host), m_options(options), m_files(files), m_filesText(filesText) {
    // These are inherited members, so they cannot stand in the initializer list. They must be set
    // before InitializeCtrls, which shows the branch.
    m_mainline = mainline;
    m_branch = branch;
    InitializeCtrls();
}

void CZazoGetFilesDlg::InitializeCtrls() {
    CVRGetFilesDlg::InitializeCtrls();
    const CMOXGetEventOptions* get = m_options && m_options->IsValid() ? m_options->GetGetOptions() : nullptr;
    // A set without its record shows every box cleared.
    m_checkRecursive->setChecked(get && get->m_recursive);
    m_checkForce->setChecked(get && get->m_forceFetch);
    m_checkMakeWritable->setChecked(get && get->m_makeWritable);
    m_checkAutoMergeFirst->setChecked(get && get->m_autoMergeFirst);
    if (get) {
        // CopyTo reads the choice back by text from the same table; with a different table here
        // the stored value could change without the user touching it.
        H::SelectChoice(m_comboWritableFiles, kMOXWritableFileTexts, get->m_writableFileOperation);
        H::SelectChoice(m_comboFileTimestamp, kMOXFileDateTexts, get->m_fileTimestamp);
    }
    SelectGetBasedOn();
    // The location row is hidden for every host, and ApplyHostRules shows it again for Brindel, so
    // this has to come before that call.
    for (QWidget* widget : {static_cast<QWidget*>(m_labelLocation), static_cast<QWidget*>(m_editLocation),
                            static_cast<QWidget*>(m_buttonBrowse)})
        widget->hide();
    H::ShowBranch(m_labelBranch, m_editBranch, m_branch);
    H::ShowFiles(this, m_editFiles, m_filesText, m_files);
    // Connected before the host rules, which may take Cancel away again.
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept, Qt::UniqueConnection);
    // Qt::UniqueConnection makes either connect do nothing where the form already joined the same
    // signal and slot, so one click does not run the slot twice.
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject, Qt::UniqueConnection);
    ApplyHostRules();
    adjustSize();
}

void CZazoGetFilesDlg::SelectGetBasedOn() {
    const CMOXGetEventOptions* get = m_options && m_options->IsValid() ? m_options->GetGetOptions() : nullptr;
    // A missing record counts as kind 0, the value CopyTo writes for the latest version.
    const int32_t kind = get ? get->m_getBy : 0;
    if (kind == CMOXGetEventOptions::kGetByLabel) {
        m_comboGetByType->setCurrentIndex(kByLabel);
        m_checkIncludeRemoved->setChecked(get->m_historic);
        const int row = FindShownName(*m_comboLabel, get->m_label);
        if (row >= 0) {
            m_comboLabel->setCurrentIndex(row);
        } else if (m_comboLabel->currentIndex() >= 0) {
            // A stored label the list lacks takes over the current row, so an untouched dialog
            // hands the same label back. Shown text and raw name are replaced together, because
            // they must name the same label.
            const int at = m_comboLabel->currentIndex();
            m_comboLabel->setItemText(at, ToShownQString(get->m_label));
            m_comboLabel->setItemData(at, RawNameBytes(get->m_label), kShownNameRawRole);
        } else {
            AddShownName(*m_comboLabel, get->m_label);
            m_comboLabel->setCurrentIndex(0);
        }
    } else if (kind == CMOXGetEventOptions::kGetByTimestamp) {
        m_comboGetByType->setCurrentIndex(kByTimestamp);
        // The time field keeps the form's own time: the user picks the
        // time of each get anew.
        m_checkIncludeRemoved->setChecked(get->m_historic);
    } else if (kind == CMOXGetEventOptions::kGetByVersion) {
        m_comboGetByType->setCurrentIndex(kByState);
        m_checkIncludeRemoved->setChecked(get->m_historic);
        for (int row = 0; row < m_comboState->count(); ++row) {
            // Each row carries its CMOXState as a void pointer; a row without one is passed over.
            // If no id matches, the list keeps its current row.
            const auto* state = static_cast<const CMOXState*>(m_comboState->itemData(row).value<void*>());
            if (state && state->GetDBRecordID() == get->m_versionNumber) m_comboState->setCurrentIndex(row);
        }
    } else {
        m_comboGetByType->setCurrentIndex(kByLatest);
    }
}

void CZazoGetFilesDlg::ApplyHostRules() {
    switch (m_host) {
    case H::kHostBrindel:
        m_labelLocation->show();
        m_editLocation->show();
        m_buttonBrowse->show();
        m_checkRecursive->setChecked(false);
        m_checkRecursive->hide();
        break;
    case H::kHostHalvex:
    case H::kHostMicrosoft:
        m_labelFiles->hide();
        m_editFiles->hide();
        m_checkRecursive->setEnabled(false);
        if (m_host == H::kHostMicrosoft) H::RemoveCancel(this, m_buttonCancel);
        break;
    case H::kHostJBuilder:
    case H::kHostCodeWarrior:
        m_checkRecursive->setEnabled(false);
        break;
    case H::kHostEclipse:
        m_checkRecursive->setEnabled(true);
        break;
    case H::kHostDreamweaver:
        m_checkRecursive->setEnabled(false);
        H::RemoveCancel(this, m_buttonCancel);
        H::RemoveCloseButton(this);
        break;
    default:
        break;
    }
}

// Browsing is switched off as well, since it would be a second way to change the folder.
void CZazoGetFilesDlg::SetLocationReadOnly() {
    SetQtWidgetReadOnly(m_editLocation, palette().color(QPalette::Window), false);
    m_buttonBrowse->setEnabled(false);
}

bool CZazoGetFilesDlg::CopyTo(CZazoActionOptions* options) const {
    auto* set = dynamic_cast<CZazoGetOptions*>(options);
    CMOXGetEventOptions* get = set ? set->GetGetOptions() : nullptr;
    if (!set) return false;
    // A set of the right class without a record gives true with nothing written, so true alone
    // does not prove that choices were stored.
    if (!get) return true;
    get->m_recursive = m_checkRecursive->isChecked();
    get->m_forceFetch = m_checkForce->isChecked();
    get->m_makeWritable = m_checkMakeWritable->isChecked();
    get->m_autoMergeFirst = m_checkAutoMergeFirst->isChecked();
    // Values of the former kind are cleared before the new one is stored: a set that held label R1
    // and is now a get by timestamp ends with an empty label, the chosen time and version number
    // 0.
    get->m_label = "";
    get->m_timestamp = CVRDateTime();
    get->m_historic = m_checkIncludeRemoved->isChecked();
    const int chosen = m_comboGetByType->currentIndex();
    if (chosen == kByLabel) {
        get->m_getBy = CMOXGetEventOptions::kGetByLabel;
        get->m_label = CurrentRawName(*m_comboLabel);
    } else if (chosen == kByTimestamp) {
        get->m_getBy = CMOXGetEventOptions::kGetByTimestamp;
        QDateTime when = m_dtTimestamp->dateTime();
        // Rebuilt from hours, minutes and seconds to drop the milliseconds: 10:15:30.250 becomes
        // 10:15:30.000.
        when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
        SetFromLocalQDateTime(get->m_timestamp, when);
    } else if (chosen == kByState) {
        get->m_getBy = CMOXGetEventOptions::kGetByVersion;
    } else {
        get->m_getBy = 0;
        // A get of the latest version is stored as not historic, even if the include-removed box
        // was left ticked.
        get->m_historic = false;
    }
    if (chosen == kByState) {
        const int row = m_comboState->currentIndex();
        const auto* state =
            row >= 0 ? static_cast<const CMOXState*>(m_comboState->itemData(row).value<void*>()) : nullptr;
        if (state) get->m_versionNumber = state->GetDBRecordID();
    } else {
        get->m_versionNumber = 0;
    }
    get->m_writableFileOperation = H::ChoiceOfText(m_comboWritableFiles, kMOXWritableFileTexts);
    set->SetWritableFilesAnswer(get->m_writableFileOperation);
    get->m_fileTimestamp = H::ChoiceOfText(m_comboFileTimestamp, kMOXFileDateTexts);
    return true;
}

bool CZazoGetFilesDlg::PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& mainline,
                                        const CZQString& branch, const CZQStringList& files, int& result,
                                        CZazoActionOptions* options, bool recursiveEnabled) {
    if (!H::IsSetOf<CZazoGetOptions>(options)) return false;
    CZazoGetFilesDlg dialog(parent, doc, host, static_cast<CZazoGetOptions*>(options), mainline, branch, &files,
                            CZQString());
    // Runs after the constructor and so has the last word over the host rules: false greys the box
    // even for Eclipse, which enables it.
    dialog.m_checkRecursive->setEnabled(recursiveEnabled);
    result = H::Run(&dialog);
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

bool CZazoGetFilesDlg::ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc, const CZazoLocationDataList& locations,
                                          bool* showOnlyOnShift, CZQString& location, int& result,
                                          CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoGetOptions>(options)) return false;
    // Named rather than passed as a temporary, because the dialog keeps its address.
    const CZQStringList noFiles;
    CZazoGetFilesDlg dialog(parent, doc, H::kHostBrindel, static_cast<CZazoGetOptions*>(options),
                            locations.GetUniqueMainlineName(), locations.GetBranchNameForDisplay(), &noFiles,
                            H::FilesTextOf(locations));
    const CZQString shown = locations.GetLocalPathForDisplay();
    SetShownTextField(dialog.m_editLocation, shown);
    dialog.m_checkShowOnlyOnShift = H::AddShiftOnlyBox(&dialog, dialog.m_editLocation, showOnlyOnShift);
    result = H::Run(&dialog);
    if (result != QDialog::Accepted) return false;
    const bool copied = dialog.CopyTo(options);
    const CZQString typed = ShownFieldValue(dialog.m_editLocation);
    // The text is compared with the one first shown: with C:/work shown and left alone, location
    // keeps the caller's value; edited to C:/new, it receives C:/new.
    if (typed.Compare(shown) != 0) location = typed;
    // Written on every accept, whatever CopyTo returned; a null pointer is skipped.
    if (showOnlyOnShift) *showOnlyOnShift = dialog.m_checkShowOnlyOnShift->isChecked();
    return copied;
}
