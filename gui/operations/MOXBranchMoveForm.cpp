/*
 * Builds and fills the widgets the promote and rebase dialogs share, then turns the user's choices
 * back into values for a move. BuildTop must run first, because it installs the dialog's layout
 * that BuildRest looks up and appends to. The fill methods and the readers (BasisIndex, Take,
 * Comments) dereference the widgets unchecked, so they come after BuildRest. The index of
 * comboBasis ties the parts together: the item order, the page order in the stacked widget and the
 * Basis enum have to stay the same. The two free functions at the end serve the run itself.
 */
#include "gui/operations/MOXBranchMoveForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"

const char* const kMOXNoLabelsForBranch = "<There are no labels for this branch>";

namespace {

// Compared with a branch's m_type when the snapshot combo is filled. MOXBranchMoveRun.cpp keeps
// its own constant of the same value for the same test, so a change has to be made in both.
constexpr int16_t kSnapshotBranchType = 2;

}  // namespace

// The dialog must not have a layout yet: constructing the QVBoxLayout on it installs that layout,
// and Qt refuses a second one.
void MOXBranchMoveForm::BuildTop(CMOXDialog* dialog) {
    auto* outer = new QVBoxLayout(dialog);
    grid = new QGridLayout();
    outer->addLayout(grid);
    labelBranch = new QLabel(QStringLiteral("Branch:"), dialog);
    editBranch = new QLineEdit(dialog);
    SetQtAccessibleNames(editBranch, "m_editBranch", "Branch");
    labelBranch->setBuddy(editBranch);
    labelFiles = new QLabel(QStringLiteral("Files:"), dialog);
    editFiles = new QLineEdit(dialog);
    SetQtAccessibleNames(editFiles, "m_editFiles", "Files");
    labelFiles->setBuddy(editFiles);
    grid->addWidget(labelBranch, 0, 0);
    grid->addWidget(editBranch, 0, 1);
    grid->addWidget(labelFiles, 1, 0);
    grid->addWidget(editFiles, 1, 1);
    firstFreeRow = 2;
}

void MOXBranchMoveForm::BuildRest(CMOXDialog* dialog, const char* sectionHeader, const char* skipAutoMergeCaption) {
    // Finds the layout BuildTop installed. Without that call the cast gives null and the first
    // addWidget below dereferences it.
    auto* outer = qobject_cast<QVBoxLayout*>(dialog->layout());
    labelComments = new QLabel(QStringLiteral("&Comments:"), dialog);
    editComments = new QTextEdit(dialog);
    SetQtAccessibleNames(editComments, "m_editComments", "Comments");
    editComments->setAcceptRichText(false);
    editComments->setTabChangesFocus(true);
    labelComments->setBuddy(editComments);
    outer->addWidget(labelComments);
    // The stretch of 1 gives the comments the spare height when the dialog grows.
    outer->addWidget(editComments, 1);

    section =
        new CMOXProgressiveDisclosureControl(dialog, "m_frameBasedOn", QString::fromUtf8(sectionHeader));
    section->setFocusPolicy(Qt::TabFocus);
    section->m_expandedByDefault = true;
    auto* sectionGrid = new QGridLayout(section);
    sectionGrid->setSpacing(6);
    sectionGrid->setContentsMargins(11, 11, 11, 11);
    comboBasis = new QComboBox(section);
    SetQtAccessibleNames(comboBasis, "m_comboBasedOn", "Based on");
    pages = new QStackedWidget(section);
    // The pages are added in the order of the Basis enum, so a basis index is also a page index: 0
    // is this empty page (latest needs no input), then 1 timestamp, 2 label, 3 state, 4 snapshot.
    // A new basis needs its page at the matching place.
    pages->addWidget(new QWidget(pages));
    editTimestamp = new QDateTimeEdit(pages);
    editTimestamp->setCalendarPopup(true);
    editTimestamp->setMinimumWidth(125);
    auto* timestampPage = new QWidget(pages);
    auto* timestampRow = new QHBoxLayout(timestampPage);
    timestampRow->setContentsMargins(0, 0, 0, 0);
    // Being a child of the stacked widget doesn't make the editor a page; only addWidget does. It
    // moves into timestampPage, which becomes page 1 and keeps the editor from stretching over the
    // full width.
    editTimestamp->setParent(timestampPage);
    timestampRow->addWidget(editTimestamp);
    timestampRow->addStretch();
    pages->addWidget(timestampPage);
    auto* labelPage = new QWidget(pages);
    auto* labelRow = new QHBoxLayout(labelPage);
    labelRow->setContentsMargins(0, 0, 0, 0);
    comboLabel = new QComboBox(labelPage);
    SetQtAccessibleNames(comboLabel, "m_comboLabel", "Label");
    buttonSelectLabel = new QPushButton(QStringLiteral("Select..."), labelPage);
    SetQtAccessibleNames(buttonSelectLabel, "m_buttonSelectLabel", "Select a label");
    labelRow->addWidget(comboLabel, 1);
    labelRow->addWidget(buttonSelectLabel);
    pages->addWidget(labelPage);
    auto* statePage = new QWidget(pages);
    auto* stateRow = new QHBoxLayout(statePage);
    stateRow->setContentsMargins(0, 0, 0, 0);
    comboState = new QComboBox(statePage);
    SetQtAccessibleNames(comboState, "m_comboState", "Workflow state");
    comboState->setMinimumWidth(140);
    stateRow->addWidget(comboState);
    stateRow->addStretch();
    pages->addWidget(statePage);
    auto* snapshotPage = new QWidget(pages);
    auto* snapshotRow = new QHBoxLayout(snapshotPage);
    snapshotRow->setContentsMargins(0, 0, 0, 0);
    comboSnapshot = new QComboBox(snapshotPage);
    SetQtAccessibleNames(comboSnapshot, "m_comboSnapshot", "Snapshot branch");
    comboSnapshot->setMinimumWidth(140);
    snapshotRow->addWidget(comboSnapshot);
    snapshotRow->addStretch();
    pages->addWidget(snapshotPage);
    sectionGrid->addWidget(comboBasis, 0, 0);
    sectionGrid->addWidget(pages, 0, 1);
    sectionGrid->setColumnStretch(1, 1);
    section->Init(QString::fromUtf8(sectionHeader), dialog);
    outer->addWidget(section);

    checkSkipAutoMerge = new QCheckBox(QString::fromUtf8(skipAutoMergeCaption), dialog);
    SetQtAccessibleNames(checkSkipAutoMerge, "m_checkSkipAutoMerge", "Skip server auto-merge");
    outer->addWidget(checkSkipAutoMerge);
    auto* bottom = new QHBoxLayout();
    checkRecursive = new QCheckBox(QStringLiteral("R&ecursive"), dialog);
    SetQtAccessibleNames(checkRecursive, "m_checkRecursive", "Recursive");
    buttonPreview = new QPushButton(QStringLiteral("Pre&view"), dialog);
    SetQtAccessibleNames(buttonPreview, "m_buttonPreview", "Preview");
    // Set explicitly because Qt doesn't turn the & mnemonic into a shortcut on macOS. A later
    // setText on the button would replace it.
    buttonPreview->setShortcut(QKeySequence(QStringLiteral("Alt+V")));
    buttonPreview->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    SetQtAccessibleNames(buttonCancel, "m_buttonCancel", "Cancel");
    bottom->addWidget(checkRecursive);
    bottom->addStretch();
    bottom->addWidget(buttonPreview);
    bottom->addWidget(buttonCancel);
    outer->addLayout(bottom);
    SwapQtOkCancelButtonsOnMac(buttonPreview, buttonCancel);
    SetQtMacSizeFix(buttonPreview);
    SetQtMacSizeFix(buttonCancel);
}

// The texts follow the Basis enum, since Take switches on the bare index. The items are appended,
// so a second call would list each basis twice.
void MOXBranchMoveForm::FillBasisItems() {
    comboBasis->addItems({QStringLiteral("Latest version"), QStringLiteral("Timestamp"),
                          QStringLiteral("Label"), QStringLiteral("Latest version in state"),
                          QStringLiteral("Snapshot")});
    comboBasis->setCurrentIndex(0);
    // Stands in until FillLabels runs, which clears the combo before anything else.
    comboLabel->addItem(QString::fromUtf8(kMOXNoLabelsForBranch), 0u);
    editTimestamp->setDateTime(QDateTime::currentDateTime());
    // Widens the editor to its size hint but never below 125: a hint of 160 gives 160, one of 100
    // gives 125.
    editTimestamp->setMinimumWidth(std::max(125, editTimestamp->sizeHint().width()));
}

// Appends without clearing, so it is meant to run once per form. A null branch list, document or
// cache leaves the matching combo empty.
void MOXBranchMoveForm::FillSnapshotsAndStates(CMOXClientDoc* doc, const CMOXBranchList* branches,
                                               uint32_t parentId) {
    for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i) {
        const CMOXBranch* branch = branches->FetchMOXBranchAt(i);
        // Takes direct children only; a snapshot further down the tree is left out. No record id
        // is attached, as a snapshot is passed on by name.
        if (branch && branch->m_parentBranchID == parentId && branch->m_type == kSnapshotBranchType)
            AddShownName(*comboSnapshot, branch->m_name);
    }
    if (comboSnapshot->count() > 0) comboSnapshot->setCurrentIndex(0);
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(nullptr) : nullptr;
    for (uint32_t i = 1; states && i <= states->GetCount(); ++i)
        if (const CMOXState* state = states->FetchStateAt(i))
            AddShownName(*comboState, state->GetName(), state->GetDBRecordID());
    if (comboState->count() > 0) comboState->setCurrentIndex(0);
}

// True means the list held at least one label, hidden ones included. An empty list gives false
// just as a failed fetch does, but then labels is set and the combo shows the no-labels entry.
bool MOXBranchMoveForm::FillLabels(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                                   bool includeHidden, CMOXEnhancedLabelList*& labels) {
    comboLabel->clear();
    // The caller owns labels, which must be null or a deletable list on entry. Pointers into the
    // old list die here, even if the fetch then fails and labels stays null.
    delete labels;
    labels = nullptr;
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return false;
    bool pending = false;
    CMOXEnhancedLabelList* list = nullptr;
    const uint8_t status = comms->GetEnhancedLabelList(list, pending, mainline, branch, CZQString());
    if (status != 0 || !list) {
        // A failed call may still have produced a list; it was not handed to the caller, so it is
        // freed here.
        delete list;
        return false;
    }
    labels = list;
    int added = 0;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = list->FetchMOXLabelAt(i);
        if (!label) continue;
        // Counted before the hidden test: with three labels, all hidden and not asked for, added
        // is 3, so the no-labels entry isn't shown and the controls stay enabled.
        ++added;
        if (label->m_hidden && !includeHidden) continue;
        AddShownName(*comboLabel, label->m_name, label->GetDBRecordID());
    }
    if (added == 0) {
        comboLabel->addItem(QString::fromUtf8(kMOXNoLabelsForBranch), 0u);
        comboLabel->setCurrentIndex(0);
        comboLabel->setEnabled(false);
        buttonSelectLabel->setEnabled(false);
    } else {
        // Undoes the disabling by an earlier call that found no labels.
        comboLabel->setEnabled(true);
        buttonSelectLabel->setEnabled(true);
    }
    return added > 0;
}

int MOXBranchMoveForm::BasisIndex() const { return comboBasis->currentIndex(); }

// Fills only the chosen basis's field and leaves the others at their defaults. A label picked
// before switching to Timestamp is therefore not sent; Latest version, or no selection (-1),
// leaves all four unset.
MOXBranchMoveBasis MOXBranchMoveForm::Take() const {
    MOXBranchMoveBasis basis;
    switch (BasisIndex()) {
        case kTimestamp: {
            const QDateTime local = editTimestamp->dateTime();
            const QDate d = local.date();
            const QTime t = local.time();
            // The editor holds local time, handed over in whole seconds; milliseconds are dropped.
            basis.timestamp.SetGMTDateTimeFromLocal(
                static_cast<short>(d.year()), static_cast<short>(d.month()), static_cast<short>(d.day()),
                static_cast<short>(t.hour()), static_cast<short>(t.minute()), static_cast<short>(t.second()));
            break;
        }
        case kLabel:
            // The label travels by name, not by the record id kept as item data.
            basis.label = CurrentRawName(*comboLabel);
            break;
        case kState:
            // With no state selected this gives 0, the value the other bases leave too.
            basis.stateId = comboState->currentIndex() >= 0 ? comboState->currentData().toUInt() : 0;
            break;
        case kSnapshot:
            basis.snapshot = CurrentRawName(*comboSnapshot);
            break;
        default:
            break;
    }
    return basis;
}

// Blanks are cut at the end only: "done  " gives "done", while leading blanks stay.
CZQString MOXBranchMoveForm::Comments() const {
    CZQString text = CZQStringFromQString(editComments->toPlainText());
    text.TrimRightAscii(" ");
    return text;
}

// The full repository paths of the list's items.
void MOXFillBranchMovePaths(const CMOXFileList* files, CZQStringList& paths) {
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        // Skipped items leave no gap, so positions in paths need not match those in files.
        if (!item) continue;
        if (item->IsRepository()) {
            paths.AddStringToList(item->m_repositoryPath);
        } else {
            CZQString full;
            GetFullFilePathnameFromDirectoryAndFilename(item->m_repositoryPath, item->m_name, full);
            paths.AddStringToList(full);
        }
    }
}

// Closes the progress dialog of a promote or rebase run.
void MOXCloseBranchMoveProgress(CVRProgressDlg& progress) {
    // MOXRunBranchMove calls this whatever the outcome, before it opens a results dialog or
    // message.
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
}
