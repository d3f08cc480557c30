/*
 * Builds the form for choosing which version of some files to fetch and how local copies are
 * treated, and keeps its controls in step with each other. The constructor creates and names the
 * widgets; InitializeCtrls runs later, from a derived dialog, to fill the combo boxes, apply the
 * user's defaults and connect the signals. After that the row picked in m_comboGetByType drives
 * the form: slotGetBasedOnTypeChanged loads labels or states when needed and switches the stacked
 * pages. Label entries count from 1 and combo rows from 0, a pairing that PopulateLabelCombo sets
 * up and slotSelectLabel relies on.
 */
#include "gui/operations/CVRGetFilesDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXState.h"

// The row number is the kind that slotGetBasedOnTypeChanged receives, and it also selects a line
// of the page table there. Moving or adding a text needs the same change in that table, in the
// order of pages in m_stackGetByType and in the count passed to FillOptionCombo.
const char* const CVRGetFilesDlg::kGetByTypeTexts[4] = {"Latest version", "Timestamp", "Label",
                                                        "Latest version in state"};

namespace {

// Looks the text up under the context "Get", which has to match the context in the translation
// files. When no translation is loaded, translate returns the source text, so the dialog still
// shows its English captions.
QString Tr(const char* text) { return QCoreApplication::translate("Get", text); }

// The object, under the form's name for it.
template <typename T>
T* Named(T* object, const char* name) {
    // Handing the object back with its concrete type lets a widget be created, named and passed to
    // addWidget in a single expression.
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

}  // namespace

// InitializeCtrls is pure virtual and the derived part does not exist yet while this constructor
// runs, so it cannot be called from here. The derived dialog calls it once its own context is set.
CVRGetFilesDlg::CVRGetFilesDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_Get, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    // BuildForm has just set the title "Get", so this one has to come after it to stay.
    setWindowTitle(Tr("Get Files"));
}

CVRGetFilesDlg::~CVRGetFilesDlg() {
    // The elements are deleted through the list before the list itself, and that call needs a
    // list, hence the null test. Deleting a null pointer does nothing, so the two deletes need no
    // test. The widgets are left to Qt, which deletes a dialog's children along with it.
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    delete m_labelEntries;
}

// Lays the form out as a grid of six rows and three columns: branch, files and location in rows 0
// to 2, the two sections in rows 3 and 4, and recursion with the buttons in row 5. No signal is
// connected and no combo box is filled here, so the controls do not react to each other until
// InitializeCtrls has run.
void CVRGetFilesDlg::BuildForm() {
    // An object name that is already set is kept; "Get" is used only when there is none.
    if (objectName().isEmpty()) setObjectName(QStringLiteral("Get"));
    setWindowTitle(Tr("Get"));
    setAccessibleName(Tr("Get dialog"));
    setAccessibleDescription(Tr("Use this dialog to perform a get"));
    resize(542, 407);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display branch");
    m_editBranch->setReadOnly(true);
    m_editFiles = WithAccessibleTexts(new QLineEdit(this), "Files  text", "Display files");
    m_editFiles->setReadOnly(true);
    m_editLocation = WithAccessibleTexts(new QLineEdit(this), "Location editable text", "Enter location");
    m_buttonBrowse =
        WithAccessibleTexts(new QPushButton(Tr("Br&owse..."), this), "Browse push button", "Browse");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelFiles = FormLabel(this, "Files:", m_editFiles, Qt::AlignRight);
    m_labelLocation = FormLabel(this, "&Location:", m_editLocation, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 2);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1, 1, 2);
    grid->addWidget(m_labelLocation, 2, 0);
    grid->addWidget(m_editLocation, 2, 1);
    grid->addWidget(m_buttonBrowse, 2, 2);

    m_frameGetBasedOn = new CMOXProgressiveDisclosureControl(this, "m_frameGetBasedOn", Tr("Get based on"));
    m_frameGetBasedOn->setFocusPolicy(Qt::TabFocus);
    QWidget* basedOn = m_frameGetBasedOn;
    QGridLayout* basedOnGrid = SectionGrid(m_frameGetBasedOn, "gridLayout1");
    auto* typeFrame = new QFrame(basedOn);
    typeFrame->setObjectName(QStringLiteral("m_frameGetByType"));
    typeFrame->setFrameShape(QFrame::NoFrame);
    auto* typeBox = new QVBoxLayout(typeFrame);
    typeBox->setObjectName(QStringLiteral("vboxLayout"));
    m_comboGetByType =
        WithAccessibleTexts(new QComboBox(typeFrame), "get based on combo box", "select get based on");
    typeBox->addWidget(m_comboGetByType);
    basedOnGrid->addWidget(typeFrame, 0, 0);
    // Pages are added in the order of kGetByTypeTexts: 0 is empty for the latest version, 1 holds
    // the time stamp, 2 the label, 3 the state. The page table in slotGetBasedOnTypeChanged
    // addresses them by these numbers. The first page added becomes the current one, so the stack
    // starts on the empty page.
    m_stackGetByType = new QStackedWidget(basedOn);
    m_stackGetByType->addWidget(Named(new QWidget(m_stackGetByType), "m_pageLatestVersion"));
    auto* byTime = Named(new QWidget(m_stackGetByType), "m_pageByTimestamp");
    auto* timeRow = Named(new QHBoxLayout(byTime), "hboxLayout");
    m_dtTimestamp = WithAccessibleTexts(new QDateTimeEdit(byTime), "Timestamp date time edit", "Timestamp");
    m_dtTimestamp->setMinimumWidth(125);
    timeRow->addWidget(m_dtTimestamp);
    // The expanding spacer takes the spare width, so the field stays at the left instead of
    // stretching across the page.
    timeRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stackGetByType->addWidget(byTime);
    auto* byLabel = Named(new QWidget(m_stackGetByType), "m_pageByLabel");
    auto* labelRow = Named(new QHBoxLayout(byLabel), "hboxLayout1");
    m_comboLabel = WithAccessibleTexts(new QComboBox(byLabel), "label combo box", "Label");
    // The box is still empty here; with this policy its width follows the label names once they
    // are loaded.
    m_comboLabel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_buttonSelectLabel = WithAccessibleTexts(new QPushButton(Tr("Select..."), byLabel),
                                              "select label push button", "select label");
    labelRow->addWidget(m_comboLabel);
    labelRow->addWidget(m_buttonSelectLabel);
    m_stackGetByType->addWidget(byLabel);
    auto* byState = Named(new QWidget(m_stackGetByType), "m_pageByState");
    auto* stateRow = Named(new QHBoxLayout(byState), "hboxLayout2");
    m_comboState = WithAccessibleTexts(new QComboBox(byState), "latest version in state combo box",
                                       "Select Latest version in state");
    m_comboState->setMinimumWidth(140);
    m_comboState->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stateRow->addWidget(m_comboState);
    stateRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stackGetByType->addWidget(byState);
    basedOnGrid->addWidget(m_stackGetByType, 0, 1);
    // A stack of an empty page and one check box's page, with the names of
    // the pages and of the page's layout.
    auto checkPage = [&](QStackedWidget*& stack, QCheckBox*& check, const char* text, const char* name,
                         const char* description, int row, const char* const (&names)[3]) {
        // stack and check are references to the class members, so each call of the lambda sets two
        // of them. The empty page goes in first: index 0 hides the check box and index 1 shows it,
        // as the page table in slotGetBasedOnTypeChanged expects. A stack reserves room for its
        // largest page, so hiding the box this way does not make the rows below it jump.
        stack = new QStackedWidget(basedOn);
        stack->addWidget(Named(new QWidget(stack), names[0]));
        auto* page = Named(new QWidget(stack), names[1]);
        auto* column = Named(new QVBoxLayout(page), names[2]);
        check = FormCheckBox(page, text, name, description);
        column->addWidget(check);
        stack->addWidget(page);
        basedOnGrid->addWidget(stack, row, 1);
    };
    checkPage(m_stackIncludeRemoved, m_checkIncludeRemoved, "Include r&emoved files",
              "include removed files check box", "include removed files", 1,
              {"m_pageEmpty", "m_pageIncludeRemoved", "vboxLayout1"});
    checkPage(m_stackGetWithHistoricName, m_checkGetWithHistoricName, "Get w&ith historical filename",
              "get files with historical filename check box", "get with historical filename", 2,
              {"m_pageEmpty2", "m_pageGetWithHistoricName", "vboxLayout2"});
    grid->addWidget(m_frameGetBasedOn, 3, 0, 1, 3);

    m_frameAdvanced = new CMOXProgressiveDisclosureControl(this, "m_frameAdvanced", Tr("Advanced options"));
    m_frameAdvanced->setFocusPolicy(Qt::TabFocus);
    QWidget* advanced = m_frameAdvanced;
    QGridLayout* advancedGrid = SectionGrid(m_frameAdvanced, "gridLayout2");
    m_checkMakeWritable = FormCheckBox(advanced, "Make files &writable", "make files writable check box",
                                       "make files writable");
    m_checkForce =
        FormCheckBox(advanced, "&Force file retrieval from server",
                     "force file retrieval from server check box", "force file retrieval from server");
    m_checkAutoMergeFirst = FormCheckBox(advanced, "Merge should first attempt a&uto-merge",
                                         "merge should first attempt auto merge check box",
                                         "merge should first attempt auto merge");
    advancedGrid->addWidget(m_checkMakeWritable, 0, 0, 1, 3);
    advancedGrid->addWidget(m_checkForce, 1, 0, 1, 3);
    advancedGrid->addWidget(m_checkAutoMergeFirst, 2, 0, 1, 3);
    // The three check boxes take rows 0 to 2 of the section, so the helper starts at row 3. It is
    // handed the two labels and two combo boxes that nothing else in BuildForm creates, and
    // InitializeCtrls later fills those combo boxes.
    AddFileOptionRows(advanced, advancedGrid, 3, Qt::AlignRight, m_labelWritableFiles, m_comboWritableFiles,
                      m_labelFileTimestamp, m_comboFileTimestamp);
    grid->addWidget(m_frameAdvanced, 4, 0, 1, 3);

    m_checkRecursive = FormCheckBox(this, "&Recursive", "recursive check box", "recursive");
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, FormText("ok push button"), FormText("Save changes to get "));
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        MOXRowButton(this, Tr("Cancel"), nullptr, FormText("cancel push button"), FormText("cancel changes to get"));
    QHBoxLayout* bottom = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer, {m_checkRecursive});
    bottom->setObjectName(QStringLiteral("hboxLayout3"));
    grid->addLayout(bottom, 5, 0, 1, 3);

    const QList<QWidget*> order = {
        m_editBranch,         m_editFiles,          m_editLocation,        m_buttonBrowse,
        m_frameGetBasedOn,    m_comboGetByType,     m_dtTimestamp,         m_comboLabel,
        m_buttonSelectLabel,  m_comboState,         m_checkIncludeRemoved, m_checkGetWithHistoricName,
        m_frameAdvanced,      m_checkMakeWritable,  m_checkForce,          m_checkAutoMergeFirst,
        m_comboWritableFiles, m_comboFileTimestamp, m_checkRecursive,      m_buttonOK,
        m_buttonCancel};
    // setTabOrder links just two widgets, so the chain is built pair by pair: 21 widgets make 20
    // calls. Each call starts from the widget the previous one ended on; a gap would break the
    // sequence. Qt passes over widgets on hidden pages, so the controls of all the kinds can stand
    // in one list.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // The controls under the form's names.
    const std::pair<QWidget*, const char*> controls[] = {
        {m_labelBranch, "m_labelBranch"},
        {m_editBranch, "m_editBranch"},
        {m_labelFiles, "m_labelFiles"},
        {m_editFiles, "m_editFiles"},
        {m_labelLocation, "m_labelLocation"},
        {m_editLocation, "m_editLocation"},
        {m_buttonBrowse, "m_buttonBrowse"},
        {m_comboGetByType, "m_comboGetByType"},
        {m_stackGetByType, "m_stackGetByType"},
        {m_dtTimestamp, "m_dtTimestamp"},
        {m_comboLabel, "m_comboLabel"},
        {m_buttonSelectLabel, "m_buttonSelectLabel"},
        {m_comboState, "m_comboState"},
        {m_stackIncludeRemoved, "m_stackIncludeRemoved"},
        {m_checkIncludeRemoved, "m_checkIncludeRemoved"},
        {m_stackGetWithHistoricName, "m_stackGetWithHistoricName"},
        {m_checkGetWithHistoricName, "m_checkGetWithHistoricName"},
        {m_checkMakeWritable, "m_checkMakeWritable"},
        {m_checkForce, "m_checkForce"},
        {m_checkAutoMergeFirst, "m_checkAutoMergeFirst"},
        {m_labelWritableFiles, "m_labelWritableFiles"},
        {m_comboWritableFiles, "m_comboWritableFiles"},
        {m_labelFileTimestamp, "m_labelFileTimestamp"},
        {m_comboFileTimestamp, "m_comboFileTimestamp"},
        {m_checkRecursive, "m_checkRecursive"},
        {m_buttonOK, "m_buttonOK"},
        {m_buttonCancel, "m_buttonCancel"},
    };
    // The two section frames are missing from the table because they were given their names on
    // construction.
    for (const auto& control : controls)
        if (control.first) control.first->setObjectName(QString::fromLatin1(control.second));
}

// Gives the built form its contents and behaviour. The order matters: combo boxes are filled
// before a default can select one of their rows, and signals are connected last, so that none of
// this setup triggers the slots.
void CVRGetFilesDlg::InitializeCtrls() {
    setWindowTitle(Tr("Get Files"));
    if (g_ppixmapGet) setWindowIcon(*g_ppixmapGet);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    // setValidator does not take ownership; the validator is freed because the dialog is its
    // parent.
    m_editLocation->setValidator(new CVRDirValidator(this, "location validator"));
    m_frameGetBasedOn->Init(Tr("Get based on"), this);
    m_frameAdvanced->Init(Tr("Advanced options"), this);
    FillOptionCombo(m_comboGetByType, kGetByTypeTexts, 4);
    FillOptionCombo(m_comboWritableFiles, kMOXWritableFileTexts, 3);
    FillOptionCombo(m_comboFileTimestamp, kMOXFileDateTexts, 3);
    // This state holds when there is no document to read defaults from; otherwise the saved flag
    // replaces the check mark below.
    m_checkAutoMergeFirst->setChecked(false);
    m_checkAutoMergeFirst->setEnabled(true);
    if (CMOXClientDoc* doc = GetClientDoc()) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        // A check box that was disabled beforehand keeps its state, so the saved default cannot
        // override a recursion setting the user is not allowed to change.
        if (m_checkRecursive->isEnabled())
            m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kGetRecursive));
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kGetMakeWritable));
        m_checkForce->setChecked(defaults.GetFlag(CMOXDialogDefaults::kGetForceFetch));
        m_checkAutoMergeFirst->setChecked(defaults.GetFlag(CMOXDialogDefaults::kGetAutoMergeFirst));
        // The table and count have to be the same as in the FillOptionCombo call above, so that
        // the saved value is matched against the texts the combo box really shows.
        PresetOptionCombo(m_comboWritableFiles, kMOXWritableFileTexts, 3,
                          defaults.GetValue(CMOXDialogDefaults::kGetReplaceWritable));
        PresetOptionCombo(m_comboFileTimestamp, kMOXFileDateTexts, 3,
                          defaults.GetValue(CMOXDialogDefaults::kGetFileTimestamp));
    }
    // The time stamp starts at the present moment, taken once here; it does not move on while the
    // dialog is open.
    m_dtTimestamp->setDateTime(QDateTime::currentDateTime());
    for (QPushButton* button : {m_buttonBrowse, m_buttonSelectLabel, m_buttonOK, m_buttonCancel})
        SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CVRGetFilesDlg::slotBrowse);
    connect(m_comboGetByType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CVRGetFilesDlg::slotGetBasedOnTypeChanged);
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, &CVRGetFilesDlg::slotSelectLabel);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // QComboBox signals only a real change, so if row 0 is already current the slot does not run.
    // The form is still right, because each stack starts on its page 0, which is what kind 0 asks
    // for.
    m_comboGetByType->setCurrentIndex(0);
    m_fixedHeight = true;
}

bool CVRGetFilesDlg::WasDoneRecursively() const { return m_checkRecursive->isChecked(); }

void CVRGetFilesDlg::SetGetToLocation(const CZQString& folder) { SetShownTextField(m_editLocation, folder); }

void CVRGetFilesDlg::SetMakeWritable(bool on) { m_checkMakeWritable->setChecked(on); }

void CVRGetFilesDlg::SetForce(bool on) { m_checkForce->setChecked(on); }

void CVRGetFilesDlg::slotExternalProcessComplete() {
    if (GetClientDoc()) GetClientDoc()->KillExternalProcess();
}

void CVRGetFilesDlg::slotBrowse() { OnBrowse(*m_editLocation); }

// Adapts the form to the chosen row of kGetByTypeTexts. Labels are fetched again each time row 2
// is chosen, while states are fetched once and then kept. OK is disabled only for a label get
// whose list could not be read or is empty, and choosing another kind enables it again.
void CVRGetFilesDlg::slotGetBasedOnTypeChanged(int kind) {
    bool enable = true;
    if (kind == 2) {
        enable = PopulateLabelCombo(false);
        m_checkGetWithHistoricName->setEnabled(enable);
    } else if (kind == 3 && !m_stateListLoaded) {
        FillStateCombo();
    }
    m_buttonOK->setEnabled(enable);
    m_checkIncludeRemoved->setEnabled(enable);
    // A cleared combo box reports -1, which would index outside the table; the pages then stay as
    // they were.
    if (kind < 0 || kind > 3) return;
    // Each line gives the page of the three stacks in the order set below. Kind 3, for example, is
    // {3, 1, 0}: the state page, the removed-files check box shown and the historical-name check
    // box hidden. Kind 0 leaves all three stacks on their empty pages.
    static const int kPages[4][3] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 0}};
    m_stackGetByType->setCurrentIndex(kPages[kind][0]);
    m_stackIncludeRemoved->setCurrentIndex(kPages[kind][1]);
    m_stackGetWithHistoricName->setCurrentIndex(kPages[kind][2]);
}

void CVRGetFilesDlg::FillStateCombo() {
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXStateList> states = doc ? doc->ClientCache()->GetStateList(this) : nullptr;
    // The loaded flag is still false at this point, so a failed fetch is tried again the next time
    // the state row is chosen. Once it is set, the slot does not call this method again, which
    // keeps the rows from being added twice.
    if (!states) return;
    m_stateListLoaded = true;
    for (uint32_t i = 1; i <= states->GetCount(); ++i) {
        CMOXState* state = states->FetchStateAt(i);
        // Skipped states make row numbers differ from positions in the list, so a row has to be
        // resolved through its data, not its index.
        if (!state || state->IsMarkedForDeletion()) continue;
        // The row carries the state's address as a void*, so a reader casts it back to CMOXState*.
        // The row does not own the state.
        AddShownName(*m_comboState, state->GetName(), QVariant::fromValue(static_cast<void*>(state)));
    }
}

// Reloads the label list from the server and rebuilds the combo box from it. False means no label
// get is possible: there is no document or connection, the call failed, or the list is empty. A
// successful call that yields no list at all still returns true.
bool CVRGetFilesDlg::PopulateLabelCombo(bool includeHidden) {
    m_comboLabel->clear();
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    // The call below receives this pointer by reference. Clearing it first lets the later null
    // test tell "no list" from the one just deleted.
    m_labels = nullptr;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    bool pending = false;
    if (doc->Comms()->GetEnhancedLabelList(m_labels, pending, m_mainline, m_branch, m_filePath) != 0)
        return false;
    if (!m_labels) return true;
    if (m_labels->GetCount() == 0) {
        // The only row is now an explanation, not a label. The combo box and Select button are
        // disabled so that it cannot be taken for one, and the false result makes
        // slotGetBasedOnTypeChanged disable OK.
        m_comboLabel->addItem(m_filePath.IsEmpty() ? Tr("<This branch does not contain any labeled files>")
                                                   : Tr("<This file has not been labeled>"));
        m_comboLabel->setCurrentIndex(0);
        m_comboLabel->setEnabled(false);
        m_buttonSelectLabel->setEnabled(false);
        return false;
    }
    // An earlier empty list may have disabled both controls.
    m_comboLabel->setEnabled(true);
    m_buttonSelectLabel->setEnabled(true);
    if (!m_labelEntries) m_labelEntries = new CZQDropdownData();
    m_labelEntries->ClearEntries();
    for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
        // Hidden labels leave no gap in the entries: with three labels and the second one hidden,
        // the entries are 1 and 2 and the rows 0 and 1. A position in m_labels is therefore not a
        // position in the combo box.
        if (label && (includeHidden || !label->m_hidden))
            m_labelEntries->AddEntry(label->GetDBRecordID(), label->m_name);
    }
    AddShownNames(m_comboLabel, *m_labelEntries);
    return true;
}

uint32_t CVRGetFilesDlg::AddHiddenLabelToCombo(const CZQString& name) {
    // The helper gets both the entries and the combo box because a label added to one must be in
    // the other for the index arithmetic in slotSelectLabel to hold.
    return AddHiddenLabelEntry(m_labels, m_labelEntries, m_comboLabel, name);
}

void CVRGetFilesDlg::slotSelectLabel() {
    // Only the part before the first slash is kept: "Main/lib" has its slash at 4 and becomes
    // "Main". The member itself is shortened, so later label fetches use the short form as well.
    const int slash = m_mainline.Find(CZQString("/"));
    if (slash >= 0) m_mainline = m_mainline.Left(slash);
    // The picker offers no Add: a get takes a label that exists.
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelectorWithoutAdd>(
        GetClientDoc(), this, m_mainline, m_branch, m_labels ? m_labels->Clone() : nullptr);
    // Labels may have been made, changed or removed there.
    if (choice.changed) PopulateLabelCombo(false);
    // The refresh above runs even if the picker was cancelled, because changes made there stand
    // either way. The entries are null until a list with at least one label has been loaded.
    if (!choice.accepted || !m_labelEntries) return;
    uint32_t index = m_labelEntries->FindIndexOfText(choice.name);
    // A name that is not among the entries can be a hidden label, since the list was filled
    // without those; it is appended so that it can be selected.
    if (index == 0) index = AddHiddenLabelToCombo(choice.name);
    // Entries count from 1 and rows from 0, so entry 3 is row 2. An index still at 0 gives row -1,
    // which leaves nothing selected.
    m_comboLabel->setCurrentIndex(static_cast<int>(index) - 1);
}

void CVRGetFilesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The assignment replaces whatever the caller's vector held, so a derived class that adds
    // parts has to do so after calling this method.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameGetBasedOn),
             CMOXLayoutPart::Section(m_frameAdvanced)};
}
