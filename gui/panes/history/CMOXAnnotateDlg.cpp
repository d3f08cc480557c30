/*
 * Turns two choices, the version to annotate and the point to show changes since, into one
 * parameters object. The constructor copies the file, BuildForm creates the widgets and
 * InitializeCtrls fills and connects them, in that order. Each choice is a combo of kinds beside a
 * stack of pages, and the combo's index picks the page. States and labels are fetched the first
 * time either side needs them, and one fetch fills both sides. accept goes through
 * BuildAndValidateAnnotationParameters, which stores its result in m_parameters, and then opens
 * the results or simply closes, leaving the parameters to the caller.
 */
#include "gui/panes/history/CMOXAnnotateDlg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// Each number is at once the entry's index in the combo, its page in the stack and, apart from
// kLatest, the parameter kind given to DataFor. Moving an entry therefore means moving it in the
// addItems list and in the page order of stackOf as well.
enum AnnotatedEntry { kLatest = 0, kAnnotatedHistoric, kAnnotatedTimestamp, kAnnotatedLabel, kAnnotatedState };
// The same kinds without a "latest" entry, so each number is one below its annotated counterpart.
// kStartingLabel is 2 and kAnnotatedLabel is 3, which is why the starting index gets 1 added
// before it is used as a parameter kind.
enum StartingEntry { kStartingHistoric = 0, kStartingTimestamp, kStartingLabel, kStartingState };
// This limit and the next are passed only by a greater value: 2000000 bytes at version 200 brings
// no question, 2000001 bytes or version 201 does.
constexpr int64_t kLargeFileBytes = 2000000;
constexpr uint32_t kLargeVersionCount = 200;
// The single entry of both label combos when the list comes back empty. The combos are disabled
// then and UpdateButtonEnables keeps Annotate off, so this text is not sent as a label name.
const char kNoLabels[] = "<This branch does not contain any labeled files>";

QComboBox* Combo(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(QString::fromUtf8(accessible));
    combo->setAccessibleDescription(QString::fromUtf8(description));
    return combo;
}

// Tells whether both ends name the same point, which would leave no range. A null end, as the
// latest version is passed, equals nothing, and ends of different kinds are never compared by what
// they resolve to: a label and a version number count as different even if they mean the same
// version. The casts rely on GetKind matching the concrete class.
bool SameData(const CMOXAnnotationParameterData* a, const CMOXAnnotationParameterData* b) {
    if (!a || !b || a->GetKind() != b->GetKind()) return false;
    switch (a->GetKind()) {
        case CMOXAnnotationParameterData::kHistoricVersion:
            return static_cast<const CMOXAnnotationParameterData_HistoricVersion*>(a)->m_version ==
                   static_cast<const CMOXAnnotationParameterData_HistoricVersion*>(b)->m_version;
        case CMOXAnnotationParameterData::kTimestamp:
            return static_cast<const CMOXAnnotationParameterData_Timestamp*>(a)->m_timestamp.CompareValues(
                       static_cast<const CMOXAnnotationParameterData_Timestamp*>(b)->m_timestamp, true) == 0;
        case CMOXAnnotationParameterData::kLabel:
            return static_cast<const CMOXAnnotationParameterData_Label*>(a)->m_label.Compare(
                       static_cast<const CMOXAnnotationParameterData_Label*>(b)->m_label, false) == 0;
        case CMOXAnnotationParameterData::kState:
            return static_cast<const CMOXAnnotationParameterData_State*>(a)->m_stateId ==
                   static_cast<const CMOXAnnotationParameterData_State*>(b)->m_stateId;
        default: return false;
    }
}

}  // namespace

// A null file or a repository leaves m_file empty. The dialog can still be built then, but its
// historic lists stay empty and accept does nothing.
CMOXAnnotateDlg::CMOXAnnotateDlg(CMOXClientDoc* doc, const CMOXFileListObj* file, const CZQString& branch,
                                 QWidget* parent, uint32_t fixedVersion, bool launchResults)
    : CMOXDialog(doc, kMOXDialogType_Annotate, parent, kWindowFlags),
      m_launchResults(launchResults),
      m_fixedVersion(fixedVersion),
      m_branch(branch) {
    // The dialog keeps its own clone, so the caller's object need not live as long as the dialog.
    if (file && !file->IsRepository()) m_file.reset(file->Clone());
    setModal(true);
    setWindowTitle(QStringLiteral("Annotate"));
    if (g_ppixmapAnnotate) setWindowIcon(QIcon(*g_ppixmapAnnotate));
    setAccessibleName(QStringLiteral("Annotate dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to annotate"));
    // As high as its four rows and buttons need: a dialog this wide would
    // otherwise be made taller to keep the usual proportions, with an empty
    // band above the buttons.
    m_verticalResizeMode = kResizeRequested;
    // The widgets must exist before InitializeCtrls fills them, and the widening below measures
    // texts that InitializeCtrls has set.
    BuildForm();
    InitializeCtrls();
    // Where the screen has room the dialog shows the branch, the file and
    // the entries its lists fill in later (the labels, the states, or that
    // there are no labels) whole.
    VRQt_WidenWindowToShowTexts(this, {m_editBranch, m_editFile, m_comboAnnotatedLabel, m_comboStartingLabel,
                                       m_comboAnnotatedState, m_comboStartingState});
}

// Defined here because the unique_ptr members point to classes the header only declares; their
// deletion needs the full types included above.
CMOXAnnotateDlg::~CMOXAnnotateDlg() = default;

// Lays out a three-column grid: captions, the combos of kinds, and the stacks that change with
// them. The branch and file fields span the last two columns. No entries are added here and no
// signals connected.
void CMOXAnnotateDlg::BuildForm() {
    auto* grid = new QGridLayout(this);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setObjectName(QStringLiteral("m_editBranch"));
    m_editBranch->setAccessibleName(QStringLiteral("Branch text"));
    m_editBranch->setAccessibleDescription(QStringLiteral("display branch"));
    m_editFile = new QLineEdit(this);
    m_editFile->setObjectName(QStringLiteral("m_editFile"));
    m_editFile->setAccessibleName(QStringLiteral("File editable text"));
    m_editFile->setAccessibleDescription(QStringLiteral("Enter file"));
    const auto caption = [this](const char* text, const char* name) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    grid->addWidget(caption("Branch:", "m_labelBranch"), 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 2);
    grid->addWidget(caption("File:", "m_labelFile"), 1, 0);
    grid->addWidget(m_editFile, 1, 1, 1, 2);

    // Builds the stack of one side and hands its widgets back through the reference parameters, so
    // one routine sets the members of both sides. The pages go in as historic, timestamp, label,
    // state, the order of the enums above.
    const auto stackOf = [&](QComboBox*& historic, QDateTimeEdit*& when, QComboBox*& label, QPushButton*& select,
                             QComboBox*& state, bool starting) {
        auto* stack = new QStackedWidget(this);
        stack->setObjectName(starting ? QStringLiteral("m_stackStartingVersion")
                                      : QStringLiteral("m_stackAnnotatedVersion"));
        // The blank page for "Latest version", which needs no further input. It shifts the
        // annotated pages by one so that page and combo index agree: historic is page 1 here and
        // page 0 in the starting stack.
        if (!starting) stack->addWidget(new QWidget);
        historic = starting ? Combo(stack, "m_comboStartingHistoric", "Starting historic combo box",
                                    "Select starting historic")
                            : Combo(stack, "m_comboAnnotatedHistoric", "Annotated historic combo box",
                                    "Select annotated historic");
        stack->addWidget(historic);
        when = new QDateTimeEdit(stack);
        when->setObjectName(starting ? QStringLiteral("m_dtStartingTimestamp") : QStringLiteral("m_dtAnnotatedTimestamp"));
        when->setCalendarPopup(true);
        stack->addWidget(when);
        // A label page holds two widgets, the combo and its Select button, so they share a
        // container and the stack sees one page.
        auto* labelPage = new QWidget;
        auto* labelRow = new QHBoxLayout(labelPage);
        labelRow->setContentsMargins(0, 0, 0, 0);
        label = starting ? Combo(labelPage, "m_comboStartingLabel", "Starting label combo box", "Select starting label")
                         : Combo(labelPage, "m_comboAnnotatedLabel", "Annotated label push button",
                                 "Select annotated label");
        select = new QPushButton(QStringLiteral("Select..."), labelPage);
        select->setObjectName(starting ? QStringLiteral("m_buttonStartingSelectLabel")
                                       : QStringLiteral("m_buttonAnnotatedSelectLabel"));
        select->setAccessibleName(QStringLiteral("Select push button"));
        select->setAccessibleDescription(QStringLiteral("Select"));
        labelRow->addWidget(label, 1);
        labelRow->addWidget(select);
        stack->addWidget(labelPage);
        state = starting ? Combo(stack, "m_comboStartingState", "Starting date combo box", "Select starting date")
                         : Combo(stack, "m_comboAnnotatedState", "Annotated State combo box", "Select annotated state");
        stack->addWidget(state);
        // One line high whichever page shows; the dialog's extra height goes
        // below the rows.
        stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return stack;
    };
    m_comboAnnotatedVersion = Combo(this, "m_comboAnnotatedVersion", "version to annotate combo box", "version to annotate");
    m_stackAnnotatedVersion = stackOf(m_comboAnnotatedHistoric, m_dtAnnotatedTimestamp, m_comboAnnotatedLabel,
                                      m_buttonAnnotatedSelectLabel, m_comboAnnotatedState, false);
    grid->addWidget(caption("Version to annotate:", "m_labelAnnotatedVersion"), 2, 0);
    grid->addWidget(m_comboAnnotatedVersion, 2, 1);
    grid->addWidget(m_stackAnnotatedVersion, 2, 2);
    m_comboStartingVersion = Combo(this, "m_comboStartingVersion", "version to start with combo box", "version to start with");
    m_stackStartingVersion = stackOf(m_comboStartingHistoric, m_dtStartingTimestamp, m_comboStartingLabel,
                                     m_buttonStartingSelectLabel, m_comboStartingState, true);
    grid->addWidget(caption("Show changes since:", "m_labelStartingVersion"), 3, 0);
    grid->addWidget(m_comboStartingVersion, 3, 1);
    grid->addWidget(m_stackStartingVersion, 3, 2);
    m_buttonCancel = MOXRowButton(this, QStringLiteral("Cancel"), nullptr, QStringLiteral("cancel push button"),
                                  QStringLiteral("cancel annotate"));
    m_buttonAnnotate = MOXRowButton(this, QStringLiteral("Annotate"), nullptr, QStringLiteral("annotate push button"),
                                    QStringLiteral("annotate"));
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonAnnotate->setObjectName(QStringLiteral("m_buttonAnnotate"));
    m_buttonAnnotate->setDefault(true);
    // Cancel stands first in the row; Tab still reaches Annotate first.
    setTabOrder(m_comboStartingState, m_buttonAnnotate);
    setTabOrder(m_buttonAnnotate, m_buttonCancel);
    // Row 4 holds nothing and takes all spare height, which keeps the four input rows together at
    // the top and the buttons in row 5 at the bottom.
    grid->setRowStretch(4, 1);
    grid->addLayout(MOXButtonRow({m_buttonCancel, m_buttonAnnotate}, MOXRowSpace::kStretch), 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

// Joins the file's repository path and name; without a file the result is empty.
CZQString CMOXAnnotateDlg::GetFullFilePath() const {
    CZQString path;
    if (m_file) GetFullFilePathnameFromDirectoryAndFilename(m_file->m_repositoryPath, m_file->m_name, path);
    return path;
}

// Fills the lists before connecting the signals, so that adding entries does not run the slots on
// a half-filled dialog.
void CMOXAnnotateDlg::InitializeCtrls() {
    // The root of the file's path is kept in m_mainline for the label requests, which want it
    // beside the branch.
    if (m_file) GetRootFromRepoPath(m_file->m_repositoryPath, m_mainline);
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, window, true);
    SetQtWidgetReadOnly(m_editFile, window, true);
    m_editBranch->setText(ToShownQString(m_branch));
    m_editFile->setText(ToShownQString(GetFullFilePath()));
    m_comboAnnotatedVersion->addItems({QStringLiteral("Latest version"), QStringLiteral("Historic version"),
                                       QStringLiteral("Timestamp"), QStringLiteral("Label"),
                                       QStringLiteral("Latest version in state")});
    m_comboStartingVersion->addItems({QStringLiteral("Historic version"), QStringLiteral("Timestamp"),
                                      QStringLiteral("Label"), QStringLiteral("Latest version in state")});
    // Has to come before the selections below, which count the entries of the historic combos.
    PopulateHistoricVersions();
    m_dtAnnotatedTimestamp->setDateTime(QDateTime::currentDateTime());
    m_dtStartingTimestamp->setDateTime(QDateTime::currentDateTime());
    connect(m_comboAnnotatedVersion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAnnotateDlg::slotAnnotatedTypeChanged);
    connect(m_comboStartingVersion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAnnotateDlg::slotStartingTypeChanged);
    connect(m_buttonAnnotatedSelectLabel, &QPushButton::clicked, this, &CMOXAnnotateDlg::slotSelectAnnotatedLabel);
    connect(m_buttonStartingSelectLabel, &QPushButton::clicked, this, &CMOXAnnotateDlg::slotSelectStartingLabel);
    connect(m_buttonAnnotate, &QPushButton::clicked, this, &CMOXAnnotateDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXAnnotateDlg::reject);
    m_comboAnnotatedVersion->setCurrentIndex(kLatest);
    m_comboStartingVersion->setCurrentIndex(kStartingHistoric);
    // The first entry was already current when the signals were connected, so setting index 0
    // emits nothing. The slots are called directly to set the pages and the state of the Annotate
    // button.
    slotAnnotatedTypeChanged(kLatest);
    slotStartingTypeChanged(kStartingHistoric);
    // The last starting entry is "All", so the dialog opens with the whole history selected.
    // Without entries the combo is left alone.
    if (m_comboStartingHistoric->count() > 0) m_comboStartingHistoric->setCurrentIndex(m_comboStartingHistoric->count() - 1);
    // With a fixed version the annotated side is switched to its historic page, where
    // PopulateHistoricVersions has put that one number, and both combos are locked. The starting
    // side stays free.
    if (m_fixedVersion) {
        m_comboAnnotatedVersion->setCurrentIndex(kAnnotatedHistoric);
        m_comboAnnotatedHistoric->setCurrentIndex(m_comboAnnotatedHistoric->count() - 1);
        m_comboAnnotatedVersion->setEnabled(false);
        m_comboAnnotatedHistoric->setEnabled(false);
    }
    m_comboAnnotatedVersion->setFocus();
}

// Fills both historic lists, newest first. For a file at version 4 the annotated list gets 4, 3, 2
// and the starting list 3, 2, 1, All. With version 3 fixed they get 3, and 2, 1, All.
void CMOXAnnotateDlg::PopulateHistoricVersions() {
    if (!m_file) return;
    m_comboAnnotatedHistoric->clear();
    m_comboStartingHistoric->clear();
    // One entry per version from the server's number down: a number past
    // the most a file can have is not listed.
    const int64_t given = m_fixedVersion ? int64_t(m_fixedVersion) : m_file->m_version.AtoI64();
    // Checked while the number is still 64 bits wide, since narrowing it first could turn a huge
    // number into a small one. Both lists stay empty and the number is kept for
    // TellVersionPastTheMost.
    if (given > int64_t(kMostListedVersions)) {
        m_versionPastTheMost = given;
        return;
    }
    // A zero or negative number gives 0: the loop does not run and the starting list holds only
    // "All".
    const uint32_t top = given > 0 ? uint32_t(given) : 0;
    QStringList annotated, starting;
    if (m_fixedVersion) annotated << QString::number(m_fixedVersion);
    for (uint32_t v = top; v >= 1; --v) {
        // Version 1 is not offered for annotating unless it is the fixed one, and the starting
        // list stops short of the top version, so it has no entry equal to the newest.
        if (!m_fixedVersion && v >= 2) annotated << QString::number(v);
        if (v < top) starting << QString::number(v);
    }
    // Must stay last: InitializeCtrls, DataFor and the large-file question all recognize "All" by
    // its position, not by its text.
    starting << QStringLiteral("All");
    m_comboAnnotatedHistoric->addItems(annotated);
    m_comboStartingHistoric->addItems(starting);
}

// Asked from exec and again while building the parameters, so a caller that builds them without
// running exec gets the same refusal.
bool CMOXAnnotateDlg::TellVersionPastTheMost() {
    if (!m_versionPastTheMost) return false;
    const QString text = QStringLiteral(
                             "The file cannot be annotated: the server gave its version as %1, more than "
                             "the %2 versions that can be listed.")
                             .arg(m_versionPastTheMost)
                             .arg(kMostListedVersions);
    VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning);
    return true;
}

int CMOXAnnotateDlg::exec() {
    if (TellVersionPastTheMost()) return QDialog::Rejected;
    return CMOXDialog::exec();
}

// The index needs no translation, because the blank first page lines the stack up with the combo.
void CMOXAnnotateDlg::slotAnnotatedTypeChanged(int index) {
    m_stackAnnotatedVersion->setCurrentIndex(index);
    // Loaded on first use. A failed fetch leaves m_statesLoaded false or m_labels null, so
    // choosing the entry again tries again. The button is updated last because it depends on the
    // labels just loaded.
    if (index == kAnnotatedState && !m_statesLoaded) PopulateStates();
    if (index == kAnnotatedLabel && !m_labels) PopulateLabels();
    UpdateButtonEnables();
}

// Works on the same lists as the annotated side: whichever side first asks for labels or states
// loads them for both.
void CMOXAnnotateDlg::slotStartingTypeChanged(int index) {
    m_stackStartingVersion->setCurrentIndex(index);
    if (index == kStartingState && !m_statesLoaded) PopulateStates();
    if (index == kStartingLabel && !m_labels) PopulateLabels();
    UpdateButtonEnables();
}

// Annotate is off only while either side asks for a label and no labels are loaded. Leaving the
// label entry on both sides turns it on again, even if the label request failed.
void CMOXAnnotateDlg::UpdateButtonEnables() {
    const bool label = m_comboAnnotatedVersion->currentIndex() == kAnnotatedLabel ||
                       m_comboStartingVersion->currentIndex() == kStartingLabel;
    m_buttonAnnotate->setEnabled(!label || (m_labels && m_labels->GetCount() > 0));
}

// Refills both state combos from the client's cache. Without a document, a cache or a list they
// stay empty and unmarked, to be tried again.
void CMOXAnnotateDlg::PopulateStates() {
    m_comboAnnotatedState->clear();
    m_comboStartingState->clear();
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    const auto states = cache ? cache->GetStateList(this) : nullptr;
    if (!states) return;
    m_statesLoaded = true;
    // The list counts from 1, so the last index is GetCount itself.
    for (uint32_t i = 1; i <= states->GetCount(); ++i) {
        const CMOXState* state = states->FetchStateAt(i);
        if (!state || state->IsMarkedForDeletion()) continue;
        // The record ID travels as the entry's data; DataFor reads it back and sends the ID, not
        // the name.
        AddShownName(*m_comboAnnotatedState, state->GetName(), state->GetDBRecordID());
        AddShownName(*m_comboStartingState, state->GetName(), state->GetDBRecordID());
    }
}

// Fetches the labels for this root, branch and file into m_labels and refills both combos. Returns
// true only when the list holds at least one label; m_labels null means not loaded, an empty list
// means loaded with nothing in it.
bool CMOXAnnotateDlg::PopulateLabels() {
    m_comboAnnotatedLabel->clear();
    m_comboStartingLabel->clear();
    m_labels.reset();
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return false;
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    const uint8_t status =
        comms->GetEnhancedLabelList(raw, pending, m_mainline, m_branch, GetFullFilePath());
    // The list may have been allocated before the request failed, so it is deleted here; deleting
    // null does nothing.
    if (status != 0) {
        delete raw;
        return false;
    }
    // From here m_labels owns the list. A success without a list becomes an empty one, so that the
    // slots do not ask the server again each time.
    m_labels.reset(raw ? raw : new CMOXEnhancedLabelList);
    const bool none = m_labels->GetCount() == 0;
    // Set in both directions, because a later reload may find labels where there were none, or the
    // reverse.
    for (QComboBox* combo : {m_comboAnnotatedLabel, m_comboStartingLabel}) combo->setEnabled(!none);
    for (QPushButton* button : {m_buttonAnnotatedSelectLabel, m_buttonStartingSelectLabel}) button->setEnabled(!none);
    if (none) {
        for (QComboBox* combo : {m_comboAnnotatedLabel, m_comboStartingLabel}) {
            combo->addItem(QString::fromUtf8(kNoLabels));
            combo->setCurrentIndex(0);
        }
        return false;
    }
    for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
        // Hidden labels are kept in m_labels and counted, but not listed. SelectLabelInto can
        // still bring one into the combos when the user picks it.
        if (!label || label->m_hidden) continue;
        AddShownName(*m_comboAnnotatedLabel, label->m_name, label->GetDBRecordID());
        AddShownName(*m_comboStartingLabel, label->m_name, label->GetDBRecordID());
    }
    return true;
}

// Lets the user pick a label in the selector dialog and makes it current in the given combo. The
// other combo keeps its selection unless the lists are reloaded.
void CMOXAnnotateDlg::SelectLabelInto(QComboBox* combo) {
    CMOXEnhancedLabelList* copy = nullptr;
    if (m_labels) {
        copy = new CMOXEnhancedLabelList;
        copy->CopyFrom(*m_labels);
    }
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelector>(GetClientDoc(), this, m_mainline, m_branch, copy);
    // Handled before the check for acceptance: a selector that was cancelled may still have
    // changed labels, and the combos must show that.
    if (choice.changed) PopulateLabels();
    if (!choice.accepted) return;
    int at = FindShownName(*combo, choice.name);
    // A name missing from the combo may belong to a hidden label. It is added to both combos,
    // which keeps their entries alike, and the new entry is the last one, hence count less one. If
    // nothing matches, the selection stays.
    if (at < 0 && m_labels) {
        for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
            const CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
            if (!label || !label->m_hidden || label->m_name.Compare(choice.name, true) != 0) continue;
            AddShownName(*m_comboAnnotatedLabel, label->m_name, label->GetDBRecordID());
            AddShownName(*m_comboStartingLabel, label->m_name, label->GetDBRecordID());
            at = combo->count() - 1;
            break;
        }
    }
    if (at >= 0) combo->setCurrentIndex(at);
}

void CMOXAnnotateDlg::slotSelectAnnotatedLabel() { SelectLabelInto(m_comboAnnotatedLabel); }
void CMOXAnnotateDlg::slotSelectStartingLabel() { SelectLabelInto(m_comboStartingLabel); }

// Turns the visible page of one side into parameter data. The caller owns the object returned; an
// unknown kind gives null.
CMOXAnnotationParameterData* CMOXAnnotateDlg::DataFor(int kind, QComboBox* historic, QDateTimeEdit* when,
                                                      QComboBox* label, QComboBox* state, bool starting) const {
    switch (kind) {
        case CMOXAnnotationParameterData::kHistoricVersion: {
            // "All" is passed on as version 0. Only the starting list has that entry, so on the
            // annotated side the last entry is read as an ordinary number.
            const bool all = starting && historic->currentIndex() == historic->count() - 1;
            return new CMOXAnnotationParameterData_HistoricVersion(all ? 0u : historic->currentText().toUInt());
        }
        case CMOXAnnotationParameterData::kTimestamp: {
            CVRDateTime at;
            SetFromLocalQDateTime(at, when->dateTime());
            return new CMOXAnnotationParameterData_Timestamp(&at);
        }
        case CMOXAnnotationParameterData::kLabel:
            // Takes the name behind the entry, as the text shown may differ from it.
            return new CMOXAnnotationParameterData_Label(CurrentRawName(*label));
        case CMOXAnnotationParameterData::kState: {
            // With no state selected, as when the list is empty, the ID is 0.
            const uint32_t id = state->currentIndex() >= 0 ? state->currentData().toUInt() : 0u;
            return new CMOXAnnotationParameterData_State(id);
        }
        default: return nullptr;
    }
}

bool CMOXAnnotateDlg::BuildAndValidateAnnotationParameters() {
    // Cleared first, so that after a refusal GetParameters returns null and not the result of an
    // earlier try.
    m_parameters.reset();
    if (TellVersionPastTheMost()) return false;
    // The entries of both combos follow the parameter kinds (the annotated
    // one with "Latest version" first).
    const int annotatedKind = m_comboAnnotatedVersion->currentIndex();
    // The starting combo lacks the "latest" entry, so its index 0, historic, is kind 1.
    const int startingKind = m_comboStartingVersion->currentIndex() + 1;
    std::unique_ptr<CMOXAnnotationParameterData> annotated(
        annotatedKind == kLatest ? nullptr
                                 : DataFor(annotatedKind, m_comboAnnotatedHistoric, m_dtAnnotatedTimestamp,
                                           m_comboAnnotatedLabel, m_comboAnnotatedState, false));
    std::unique_ptr<CMOXAnnotationParameterData> starting(DataFor(
        startingKind, m_comboStartingHistoric, m_dtStartingTimestamp, m_comboStartingLabel, m_comboStartingState, true));
    if (SameData(annotated.get(), starting.get())) {
        VRMessageBox(CZQString("The annotation cannot be performed because the version to annotate is the same as the "
                               "show changes since version. Please select a range."),
                     this, QMessageBox::NoIcon);
        return false;
    }
    // True when the latest version is annotated against "All", the one choice that covers the
    // whole history. A historic version with "All" does not bring up the question below.
    const bool everything =
        annotatedKind == kLatest && startingKind == CMOXAnnotationParameterData::kHistoricVersion &&
        m_comboStartingHistoric->currentIndex() == m_comboStartingHistoric->count() - 1;
    // Size or version number alone is enough to ask. The test runs left to right, so the question
    // appears only once a limit is passed, and a "no" ends here with m_parameters still empty.
    if (everything && m_file &&
        (m_file->m_size > kLargeFileBytes || static_cast<uint64_t>(m_file->m_version.AtoI64()) > kLargeVersionCount) &&
        !VRMessageBoxYesNo(CZQString("Annotating a large file or all versions of a file with a large number of versions "
                                     "may take a long time.\nAre you sure you want to continue?"),
                           this, true, CZQString(kMOXProductName), QMessageBox::Warning))
        return false;
    // release gives both objects over to the parameters; the annotated one is null for the latest
    // version.
    m_parameters.reset(
        new CMOXAnnotationParameters(m_fixedVersion ? 0 : 1, annotated.release(), starting.release()));
    return true;
}

// Each early return leaves the dialog open with the user's choices in place.
void CMOXAnnotateDlg::accept() {
    // Both buttons stay silent until this method returns. Message boxes and the launch can process
    // events, and a second click then would start accept again or reject the dialog midway.
    const QSignalBlocker annotate(m_buttonAnnotate);
    const QSignalBlocker cancel(m_buttonCancel);
    if (!m_file || !BuildAndValidateAnnotationParameters()) return;
    // When the caller asked for no launch, the dialog closes at once and the caller reads
    // GetParameters. Otherwise it closes only if the results window could be opened.
    if (m_launchResults &&
        !(GetClientDoc() && GetClientDoc()->LaunchAnnotateResultsWindow(this, m_branch, GetFullFilePath(),
                                                                        m_parameters.get())))
        return;
    CMOXDialog::accept();
}
