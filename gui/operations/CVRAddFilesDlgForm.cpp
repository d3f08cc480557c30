// The add-files form: its controls, their set-up from the add defaults, the
// local file options, the issue-tracker check and the remembered layout.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/operations/CVRAddFilesDlg.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXState.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

// Builds the add-files dialog in two stages and then answers its controls. The constructor makes
// the widgets and the option groups that need nothing but those widgets and the document;
// InitializeCtrls then loads the user's defaults and the repository's settings, makes the label
// and code review groups, and connects the signals. From there most slots just pass the event to
// the group that runs the check box, combo and button concerned. SettleCustomFieldValues,
// ValidateRepositoryVUDurSettings and ProcessChangeListSelection return false when the add must
// not go on. The last part reads layouts of three versions, the two earlier ones through a table
// of segment numbers.
const char* const kMOXAddWrongConnectionText =
    "Unable to attach the selected files due to the Pelcor ALM settings for the repository. Attachments can only "
    "be made to the \"%s\" Pelcor ALM connection.";
const char* const kMOXAddAttachDisabledText =
    "You cannot attach the selected files because attaching to Pelcor ALM is disabled in the repository settings.";
const char* const kMOXAddFileTypeTexts[10] = {"Auto Detect", "Text",        "Text (CR/LF)",       "Text (LF)",
                                              "Binary",      "Mac Binary",  "UTF-8 Text",         "UTF-8 Text (CR/LF)",
                                              "UTF-8 Text (LF)", "UTF-16 Text"};
// Runs parallel to kMOXAddFileTypeTexts and is stored as each combo entry's item data: row 2,
// "Text (CR/LF)", carries 8 and row 9, "UTF-16 Text", carries 6. The numbers do not follow the
// rows, so the type has to be read from the entry's data and not from its index. A new type needs
// an entry at the same place in both arrays, and the bound of 10 in InitializeCtrls raised.
const int32_t kMOXAddFileTypeNumbers[10] = {1, 2, 8, 9, 3, 4, 5, 10, 11, 6};

namespace {

// Looks texts up under the fixed context "AddFiles", not the class name that QObject::tr would
// use, so translations must be filed under that context. A text without a translation comes back
// unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("AddFiles", text); }

// Returns the pointer with its own type, so that a widget can be created, named and assigned to
// its member in one expression.
template <typename W>
W* Named(W* widget, const char* object, const char* name, const char* description) {
    widget->setObjectName(QString::fromLatin1(object));
    return WithAccessibleTexts(widget, name, description);
}

// Tab focus alone lets the keyboard reach the section's header, while a mouse click on it does not
// take the focus from the field being edited.
CMOXProgressiveDisclosureControl* Section(QWidget* parent, const char* object, const char* title) {
    auto* section = new CMOXProgressiveDisclosureControl(parent, object, Tr(title));
    section->setObjectName(QString::fromLatin1(object));
    section->setFocusPolicy(Qt::TabFocus);
    return section;
}

// The section's own layout: polishing moves what it holds into the contents box.
QGridLayout* SectionGrid(CMOXProgressiveDisclosureControl* section) {
    auto* grid = new QGridLayout(section);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

// Blocks until the user closes the box, so a caller can return false right after it knowing the
// message was seen.
void Warn(QWidget* parent, const CZQString& text) {
    QMessageBox box(QMessageBox::Warning, Tr("Add Files"), ToQString(text), QMessageBox::Ok, parent);
    box.exec();
}

// Asks isHidden and not isVisible: before the dialog is on screen isVisible is false for every
// child, while isHidden tells whether the box itself was hidden. That keeps the answer right while
// a layout is restored. A missing section or contents box counts as collapsed.
bool Expanded(const CMOXProgressiveDisclosureControl* section) {
    return section && section->GetContentsBox() && !section->GetContentsBox()->isHidden();
}

}  // namespace

// ---- the form ----

CVRAddFilesDlg::CVRAddFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                               const CZQString& branch, const CZQString& repository)
    : CMOXDialog(doc, kMOXDialogType_AddFiles, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_repository(repository) {
    setModal(true);
    BuildForm();
    // The groups receive the widgets as pointers, so BuildForm has to come first. The label and
    // code review groups stay null until InitializeCtrls; that is why their slots test the
    // pointer, while m_changelist, m_state and m_attach, made here, are used without a test.
    m_changelist = new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                 m_checkShowPendingChangelistsAfter, m_frameChangelist);
    m_state.reset(new CMOXStateOptionGroup(m_widgetWorkflow, m_checkState, m_comboState));
    // The attach dialog is made at its first use and kept for the later ones.
    m_attach.reset(new CMOXAttachOptionGroup(doc, m_buttonAttachToDefect, true));
    setWindowTitle(Tr("Add Files"));
}

// m_changelist is a plain pointer that this class owns. It is deleted here, and the groups held by
// unique_ptr go right after the body, all before the base class destroys the child widgets they
// point to.
CVRAddFilesDlg::~CVRAddFilesDlg() { delete m_changelist; }

// The three accessors give references and not copies, so an action added through them is what
// ValidateRepositoryVUDurSettings later counts and checks.
CMOXAttachActionList& CVRAddFilesDlg::AttachActions() { return m_attach->AttachActions(); }

CMOXFixDefectActionList& CVRAddFilesDlg::FixActions() { return m_attach->FixActions(); }

CMOXExternalIssueAttachmentList& CVRAddFilesDlg::ExternalAttachments() { return m_attach->ExternalAttachments(); }

// Makes and places the controls only: no default is read and no signal connected here, so nothing
// can fire while the form is half built. The sections have to be built before the tab order at the
// end, which names their controls.
void CVRAddFilesDlg::BuildForm() {
    setObjectName(QStringLiteral("AddFiles"));
    setAccessibleName(Tr("Add files dialog"));
    setAccessibleDescription(Tr("Use this dialog to add files"));
    resize(647, 749);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);

    auto* grid = new QGridLayout();
    m_editBranch = Named(new QLineEdit(this), "m_editBranch", "Branch text", "display branch");
    m_editRepo = Named(new QLineEdit(this), "m_editRepo", "Repository text", "display repository");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelRepo = FormLabel(this, "Repository:", m_editRepo, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelRepo, 1, 0);
    grid->addWidget(m_editRepo, 1, 1);
    column->addLayout(grid);

    m_splitterVertical = new QSplitter(Qt::Vertical, this);
    m_splitterVertical->setObjectName(QStringLiteral("m_splitterVertical"));
    m_splitterVertical->setHandleWidth(5);
    // Dragging the handle can shrink the file selection or the option tabs to their minimum size
    // but not make either vanish.
    m_splitterVertical->setChildrenCollapsible(false);
    m_stackFileSelectionGroup = new QStackedWidget(m_splitterVertical);
    m_stackFileSelectionGroup->setObjectName(QStringLiteral("m_stackFileSelectionGroup"));
    m_pageFileSelection = new QWidget(m_stackFileSelectionGroup);
    m_pageFileSelection->setObjectName(QStringLiteral("m_pageFileSelection"));
    auto* pageColumn = new QVBoxLayout(m_pageFileSelection);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    auto* group = Named(new QGroupBox(m_pageFileSelection), "m_groupFileSelection", "File selection group",
                        "Select files to add");
    auto* groupColumn = new QVBoxLayout(group);
    m_paneDirectoryBrowser = new CMOXDirectoryBrowser(group);
    m_paneDirectoryBrowser->setObjectName(QStringLiteral("m_paneDirectoryBrowser"));
    groupColumn->addWidget(m_paneDirectoryBrowser);
    pageColumn->addWidget(group);
    m_stackFileSelectionGroup->addWidget(m_pageFileSelection);
    m_pageSpecificFiles = new QWidget(m_stackFileSelectionGroup);
    m_pageSpecificFiles->setObjectName(QStringLiteral("m_pageSpecificFiles"));
    auto* listColumn = new QVBoxLayout(m_pageSpecificFiles);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_listSpecificFilesToAdd = Named(new CMOXTreeWidget(m_pageSpecificFiles, true), "m_listSpecificFilesToAdd",
                                     "Files to add list", "The files to add");
    m_listSpecificFilesToAdd->setHeaderLabels({QStringLiteral("1")});
    listColumn->addWidget(m_listSpecificFilesToAdd);
    m_stackFileSelectionGroup->addWidget(m_pageSpecificFiles);
    // Pages are numbered by the addWidget calls above: 0 is the folder browser, 1 the explicit
    // list. Swapping those calls would swap what every index passed to this stack means.
    m_stackFileSelectionGroup->setCurrentIndex(0);

    m_tabwidgetAddOptions = Named(new QTabWidget(m_splitterVertical), "m_tabwidgetAddOptions", "Add options tabs",
                                  "Comments and custom fields");
    m_tabComments = new QWidget(m_tabwidgetAddOptions);
    m_tabComments->setObjectName(QStringLiteral("m_tabComments"));
    auto* commentColumn = new QVBoxLayout(m_tabComments);
    m_texteditComments = Named(new QTextEdit(m_tabComments), "m_texteditComments", "Comments text", "Enter comments");
    // Tab moves on to the next control instead of typing a tab character; without this the
    // keyboard would get stuck in the comments and never follow the tab order set below.
    m_texteditComments->setTabChangesFocus(true);
    commentColumn->addWidget(m_texteditComments);
    // Left empty here. The fields are filled in by InitializeCtrls, since they depend on the
    // document and on the user's rights.
    m_tabCustomFields = new QWidget(m_tabwidgetAddOptions);
    m_tabCustomFields->setObjectName(QStringLiteral("m_tabCustomFields"));
    m_tabwidgetAddOptions->addTab(m_tabComments, Tr("Comments"));
    m_tabwidgetAddOptions->addTab(m_tabCustomFields, Tr("Custom Fields"));
    m_tabwidgetAddOptions->setCurrentIndex(0);
    column->addWidget(m_splitterVertical);

    BuildSections(this);
    for (QWidget* section : {m_frameChangelist, m_frameCodeReview, m_frameHandleLocalFiles, m_frameAdvanced})
        column->addWidget(section);

    auto* bottom = new QHBoxLayout();
    m_checkRecursive = Named(FormCheckBox(this, "R&ecursive", "recursive check box", "recursive"), "m_checkRecursive",
                             "recursive check box", "recursive");
    bottom->addWidget(m_checkRecursive);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonAttachToDefect = Named(new QPushButton(Tr("Attach to %INTG_L%..."), this), "m_buttonAttachToDefect",
                                   "attach push button", "attach to an issue-tracker item");
    // The issue tracker's name in place of the code.
    QtReplaceIntegrationFieldCode(m_buttonAttachToDefect, GetClientDoc());
    m_buttonOK = Named(new QPushButton(Tr("OK"), this), "m_buttonOK", "ok push button", "Add the files");
    m_buttonOK->setDefault(true);
    m_buttonOK->setAutoDefault(true);
    m_buttonCancel = Named(new QPushButton(Tr("Cancel"), this), "m_buttonCancel", "cancel push button",
                           "cancel the add");
    m_buttonCancel->setAutoDefault(true);
    bottom->addWidget(m_buttonAttachToDefect);
    bottom->addWidget(m_buttonOK);
    bottom->addWidget(m_buttonCancel);
    column->addLayout(bottom);

    const QList<QWidget*> order = {
        m_editBranch,        m_editRepo,           m_listSpecificFilesToAdd, m_tabwidgetAddOptions,
        m_texteditComments,  m_frameChangelist,    m_checkCheckInChangelist, m_comboChangelistName,
        m_checkShowPendingChangelistsAfter,        m_frameCodeReview,        m_checkAddToCodeReview,
        m_comboCodeReview,   m_buttonSelectCodeReview, m_frameHandleLocalFiles, m_checkGetFiles,
        m_checkCheckOutFiles, m_checkMakeWritable, m_checkExclusive,         m_frameAdvanced,
        m_checkState,        m_comboState,         m_checkLabel,             m_comboLabel,
        m_buttonSelectLabel, m_checkReplaceLabel,  m_checkRestoreIfDeleted,  m_comboFileType,
        m_checkRecursive,    m_buttonAttachToDefect, m_buttonOK,             m_buttonCancel,
        m_listSpecificFilesToAdd};
    // Each call puts the second widget directly after the first, so the pairs have to be set from
    // the front of the list to its end; in another order a later call would pull apart a pair
    // already set. A new control belongs in the list at its place on the form.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Each section takes the same steps: make the section, fetch its contents box as parent for the
// controls, lay a grid on the section itself, then place the controls. The variables box and grid
// are used again for every section and must be reassigned before its first control, or that
// control would land in the section before.
void CVRAddFilesDlg::BuildSections(QWidget* parent) {
    auto check = [](QWidget* in, const char* object, const char* text, const char* name) {
        return Named(FormCheckBox(in, text, name, name), object, name, name);
    };
    m_frameChangelist = Section(parent, "m_frameChangelist", "Changelist options");
    QWidget* box = m_frameChangelist->GetContentsBox();
    QGridLayout* grid = SectionGrid(m_frameChangelist);
    m_checkCheckInChangelist = check(box, "m_checkCheckInChangelist", "&Add as part of the following changelist:",
                                     "add as part of changelist check box");
    m_comboChangelistName = Named(new QComboBox(box), "m_comboChangelistName", "changelist combo box",
                                  "select changelist");
    m_checkShowPendingChangelistsAfter = check(box, "m_checkShowPendingChangelistsAfter",
                                               "View &pending changelists after add", "view pending changelists");
    grid->addWidget(m_checkCheckInChangelist, 0, 0);
    grid->addWidget(m_comboChangelistName, 0, 1);
    grid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);

    m_frameCodeReview = Section(parent, "m_frameCodeReview", "Code review options");
    box = m_frameCodeReview->GetContentsBox();
    grid = SectionGrid(m_frameCodeReview);
    m_checkAddToCodeReview = check(box, "m_checkAddToCodeReview", "Add to code review:", "add to code review");
    m_comboCodeReview = Named(new QComboBox(box), "m_comboCodeReview", "code review combo box", "select code review");
    m_buttonSelectCodeReview = Named(new QPushButton(Tr("Select..."), box), "m_buttonSelectCodeReview",
                                     "select code review push button", "select code review");
    grid->addWidget(m_checkAddToCodeReview, 0, 0);
    grid->addWidget(m_comboCodeReview, 0, 1);
    grid->addWidget(m_buttonSelectCodeReview, 0, 2);

    m_frameHandleLocalFiles = Section(parent, "m_frameHandleLocalFiles", "Local file options");
    box = m_frameHandleLocalFiles->GetContentsBox();
    grid = SectionGrid(m_frameHandleLocalFiles);
    m_checkGetFiles = check(box, "m_checkGetFiles", "Get files after add", "get files after add");
    m_checkCheckOutFiles = check(box, "m_checkCheckOutFiles", "Check out files after add", "check out after add");
    m_checkMakeWritable = check(box, "m_checkMakeWritable", "Make files &writable", "make files writable");
    m_checkExclusive = check(box, "m_checkExclusive", "Exclusive check out", "exclusive check out");
    grid->addWidget(m_checkGetFiles, 0, 0);
    grid->addWidget(m_checkCheckOutFiles, 0, 1);
    grid->addWidget(m_checkMakeWritable, 1, 0);
    grid->addWidget(m_checkExclusive, 1, 1);

    m_frameAdvanced = Section(parent, "m_frameAdvanced", "Advanced options");
    box = m_frameAdvanced->GetContentsBox();
    grid = SectionGrid(m_frameAdvanced);
    // The state box and its combo sit in a container of their own, which the constructor hands to
    // the state group together with the two controls.
    m_widgetWorkflow = new QWidget(box);
    m_widgetWorkflow->setObjectName(QStringLiteral("m_widgetWorkflow"));
    auto* row = new QHBoxLayout(m_widgetWorkflow);
    row->setContentsMargins(0, 0, 0, 0);
    m_checkState = check(m_widgetWorkflow, "m_checkState", "Set state when file added:", "set state check box");
    m_comboState = Named(new QComboBox(m_widgetWorkflow), "m_comboState", "state combo box", "select state");
    row->addWidget(m_checkState);
    row->addWidget(m_comboState);
    m_checkLabel = check(box, "m_checkLabel", "Label:", "label check box");
    m_comboLabel = Named(new QComboBox(box), "m_comboLabel", "label combo box", "select label");
    m_buttonSelectLabel =
        Named(new QPushButton(Tr("Select..."), box), "m_buttonSelectLabel", "select label push button", "select label");
    m_checkReplaceLabel = check(box, "m_checkReplaceLabel", "Update label with selected version", "update label");
    m_checkRestoreIfDeleted =
        check(box, "m_checkRestoreIfDeleted", "O&verwrite file if found removed", "overwrite if found removed");
    m_comboFileType = Named(new QComboBox(box), "m_comboFileType", "file type combo box", "select file type");
    m_labelFileType = FormLabel(box, "File &type:", m_comboFileType, Qt::AlignRight);
    grid->addWidget(m_widgetWorkflow, 0, 0, 1, 3);
    grid->addWidget(m_checkLabel, 1, 0);
    grid->addWidget(m_comboLabel, 1, 1);
    grid->addWidget(m_buttonSelectLabel, 1, 2);
    grid->addWidget(m_checkReplaceLabel, 2, 1, 1, 2);
    grid->addWidget(m_checkRestoreIfDeleted, 3, 0, 1, 3);
    grid->addWidget(m_labelFileType, 4, 0);
    grid->addWidget(m_comboFileType, 4, 1);
}

// Has to run once, after construction and after any change of the mainline. Stored values go into
// the controls before the signals are connected, so loading them does not set off the slots; the
// slots that settle dependent controls are then called by hand. A second run would connect each
// button again and make one click act twice. Without a document the form still comes up, with the
// custom fields disabled and "<No State>" as the only state.
void CVRAddFilesDlg::InitializeCtrls() {
    setWindowTitle(Tr("Add Files"));
    if (g_ppixmapAddFile) setWindowIcon(*g_ppixmapAddFile);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    m_frameCodeReview->Init(Tr("Code review options"), this);
    m_frameHandleLocalFiles->Init(Tr("Local file options"), this);
    m_frameAdvanced->Init(Tr("Advanced options"), this);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, false);
    SetQtWidgetReadOnly(m_editRepo, background, false);
    m_editBranch->setText(ToShownQString(m_branch));
    // This tick lasts only when there is no document; with one, the user's kAddOverwrite default
    // replaces it below.
    m_checkRestoreIfDeleted->setChecked(true);
    m_comboFileType->clear();
    for (int i = 0; i < 10; ++i) m_comboFileType->addItem(Tr(kMOXAddFileTypeTexts[i]), kMOXAddFileTypeNumbers[i]);

    CMOXClientDoc* doc = GetClientDoc();
    m_tabCustomFields->setEnabled(doc != nullptr);
    // The pane is made at most once, and not at all without a document. The custom field methods
    // further down therefore test the pointer before they use it.
    if (doc && !m_paneCustomFields) {
        auto* fieldsColumn = new QVBoxLayout(m_tabCustomFields);
        auto* scroll = new QScrollArea(m_tabCustomFields);
        scroll->setObjectName(QStringLiteral("m_scrollCustomFields"));
        scroll->setWidgetResizable(true);
        scroll->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        scroll->setFocusPolicy(Qt::NoFocus);
        fieldsColumn->addWidget(scroll);
        m_paneCustomFields =
            new CMOXSetCustomFieldValuesPane(doc, nullptr, scroll->viewport(), !MaySetCustomFieldValues(), true, false);
        if (m_paneCustomFields->layout()) m_paneCustomFields->layout()->setContentsMargins(5, 5, 5, 5);
        scroll->setWidget(m_paneCustomFields);
        // The tab's own background shows through the fields.
        scroll->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget, because QScrollArea switches the widget's automatic background
        // fill on when it takes it over; set earlier, this would be undone.
        m_paneCustomFields->setAutoFillBackground(false);
        // The field editors the user may fill come between the tabs and the
        // comments when tabbing.
        if (MaySetCustomFieldValues())
            m_paneCustomFields->SetTabOrderForDialog(this, m_tabwidgetAddOptions->tabBar(), m_texteditComments);
    }
    if (doc) {
        m_changelist->SetUp(m_mainline);
        m_tabwidgetAddOptions->setCurrentWidget(m_tabComments);
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkGetFiles->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddGetAfterAdd));
        // Writable means something only for files that are fetched, so its default is read only
        // when Get is on. With Get stored as off and Writable as on, Writable stays clear, which
        // is the rule slotGetAfterAddToggle keeps afterwards. Check out and Exclusive are paired
        // the same way below.
        if (m_checkGetFiles->isChecked())
            m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddMakeWritable));
        m_checkCheckOutFiles->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddCheckoutAfterAdd));
        if (m_checkCheckOutFiles->isChecked())
            m_checkExclusive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddExclusiveCheckout));
        m_checkRestoreIfDeleted->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddOverwrite));
        m_checkAddToCodeReview->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddCodeReview));
        m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kAddRecursive));
        m_rememberLastCodeReview = defaults.GetFlag(CMOXDialogDefaults::kCodeReviewRememberLast);
        m_rememberLastChangelist = defaults.GetFlag(CMOXDialogDefaults::kChangelistRememberLast);
        // Once at the start: the list (with the remembered changelist
        // current) and the controls by the box, also a box left unchecked.
        slotAddChangelistToggled(m_changelist->FirstSelection());
    }
    // The option groups: workflow state, label, attach, code review (which
    // needs the repository's code review settings). The label and code
    // review groups work in the mainline, which a subclass may set after
    // construction.
    m_label.reset(new CMOXLabelOptionGroup(doc, m_checkLabel, m_comboLabel, m_buttonSelectLabel, m_checkReplaceLabel,
                                           m_mainline, m_branch));
    m_codeReview.reset(new CMOXCodeReviewOptionGroup(doc, m_checkAddToCodeReview, m_comboCodeReview,
                                                     m_buttonSelectCodeReview, m_mainline));
    m_checkState->setChecked(false);
    if (doc) {
        int position = 0;
        // The position of the workflow's default state counts from 0, as
        // the group's entries do.
        CMOXStateList* states = doc->GetValidStatesForRepo(m_branch, m_repository, &position);
        m_state->SetUp(states, position);
    } else {
        m_comboState->addItem(Tr("<No State>"));
        m_comboState->setEnabled(false);
    }
    m_checkLabel->setChecked(false);
    m_label->SetUp(this);
    CMOXZQProRepositoryIntegration* integration = nullptr;
    CMOXCodeReviewRepoSettings* review = nullptr;
    if (doc) doc->GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings(m_branch, m_repository, &integration, &review);
    // Both records arrive as plain pointers that this method has to free, and the owners take them
    // at once so that every way out does so. The plain pointers are still used below, and either
    // may be null: without a document, or when nothing was returned.
    const std::unique_ptr<CMOXZQProRepositoryIntegration> ownedIntegration(integration);
    const std::unique_ptr<CMOXCodeReviewRepoSettings> ownedReview(review);
    if (doc && m_attach->SetUp(integration)) {
        connect(m_buttonAttachToDefect, &QPushButton::clicked, this, [this] { slotAttachToDefect(); });
        // Records that the click is connected. ProcessChangeListSelection may want to connect the
        // same button later and tests this flag first; a second connection would open the attach
        // dialog twice for one click.
        m_attachOffered = true;
    }
    // Two cases lead to the other branch: no settings came back, or the repository's setting for
    // added files is kDisable. Both set the group up with -1 and leave the check box and Select
    // button without connections.
    if (review && review->m_onAddFiles != CMOXCodeReviewRepoSettings::kDisable) {
        m_codeReview->SetUp(review->m_onAddFiles);
        connect(m_checkAddToCodeReview, &QCheckBox::toggled, this, [this] { slotAddToCodeReviewToggled(); });
        connect(m_buttonSelectCodeReview, &QPushButton::clicked, this, [this] { slotSelectCodeReview(); });
    } else {
        m_codeReview->SetUp(-1);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QWidget* button : {static_cast<QWidget*>(m_buttonSelectLabel), static_cast<QWidget*>(m_buttonOK),
                            static_cast<QWidget*>(m_buttonCancel)})
        SetQtMacSizeFix(button);

    // The browser decides when Recursive and OK can be used, and both start disabled at the end of
    // this method. A form that shows the explicit list instead has to enable OK itself.
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalHasDirectoryItemSelected, m_checkRecursive,
            &QWidget::setEnabled);
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalHasValidSelection, m_buttonOK, &QWidget::setEnabled);
    connect(m_checkCheckOutFiles, &QCheckBox::toggled, this, [this] { slotCheckOutToggle(); });
    connect(m_checkGetFiles, &QCheckBox::toggled, this, [this] { slotGetAfterAddToggle(); });
    connect(m_checkState, &QCheckBox::toggled, this, [this] { slotCheckSetState(); });
    connect(m_checkLabel, &QCheckBox::toggled, this, [this] { slotAddLabelToggled(); });
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, [this] { slotSelectLabel(); });
    // The lambda keeps the signal's bool away from the slot. Connected directly, the bool would
    // convert to the slot's number, and ticking the box would ask for changelist 1;
    // kMOXNoChangelist asks for none.
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this] { slotAddChangelistToggled(kMOXNoChangelist); });
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The defaults were loaded before the connections existed, and a box left unchecked would not
    // have signalled anyway. Calling both slots once gives Exclusive and Writable the right
    // enabled state from the start.
    slotCheckOutToggle();
    slotGetAfterAddToggle();
    m_checkRecursive->setEnabled(false);
    m_buttonOK->setEnabled(false);
}

namespace {
// The security command of setting custom field values.
constexpr uint32_t kSetCustomFieldValues = 68;
}  // namespace

// Without a document or its client cache the answer is no, so the pane is then built read only and
// its editors stay out of the tab order.
bool CVRAddFilesDlg::MaySetCustomFieldValues() const {
    // A command of the user's security rights, whatever the repository's
    // permissions on the branch.
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->ClientCache() && doc->ClientCache()->CanUserDo(kSetCustomFieldValues);
}

// To be called before CopyCustomFieldValues: building the list here is what gives that method
// current values to copy. Without a pane there is nothing to refuse, and the answer is true. On a
// refused entry the tab is brought forward so that the user sees the field to correct.
bool CVRAddFilesDlg::SettleCustomFieldValues() {
    if (!m_paneCustomFields || m_paneCustomFields->BuildNewCustomFieldValueList()) return true;
    m_tabwidgetAddOptions->setCurrentWidget(m_tabCustomFields);
    return false;
}

void CVRAddFilesDlg::CopyCustomFieldValues(CMOXAddEventOptions& options) const {
    const CMOXCustomFieldValueList* values =
        m_paneCustomFields ? m_paneCustomFields->GetNewCustomFieldValueList() : nullptr;
    // With no pane or no list built, the options keep the custom field values they already hold.
    if (values) options.GetCustomFieldValues().CopyFrom(*values);
}

// To be called after InitializeCtrls, which makes the pane; while there is no pane the call does
// nothing.
void CVRAddFilesDlg::SetCustomFieldValues(const CMOXCustomFieldValueList& values) {
    if (m_paneCustomFields) m_paneCustomFields->SetCustomFieldValuesPaneFromList(&values);
}

// Keeps the rule that Writable is never ticked while Get is off. Turning Get off clears and
// disables it; turning Get on again only enables it, so an earlier tick does not come back.
void CVRAddFilesDlg::slotGetAfterAddToggle() {
    const bool on = m_checkGetFiles->isChecked();
    if (!on) m_checkMakeWritable->setChecked(false);
    m_checkMakeWritable->setEnabled(on);
}

// The same rule for the other pair: Exclusive can be ticked only while Check out is, and loses its
// tick when Check out is turned off.
void CVRAddFilesDlg::slotCheckOutToggle() {
    const bool on = m_checkCheckOutFiles->isChecked();
    if (!on) m_checkExclusive->setChecked(false);
    m_checkExclusive->setEnabled(on);
}

void CVRAddFilesDlg::slotAddChangelistToggled(uint32_t select) {
    // The list is loaded before the group reacts to the box, so that the combo already has its
    // entries when the controls are settled.
    m_changelist->Load(m_branch, m_mainline, select);
    m_changelist->Toggled(true, m_mainline, this);
}

void CVRAddFilesDlg::slotCheckSetState() { m_state->Toggled(); }

void CVRAddFilesDlg::slotAddLabelToggled() {
    if (m_label) m_label->Toggled();
}

void CVRAddFilesDlg::slotSelectLabel() {
    if (m_label) m_label->SelectLabel(this);
}

void CVRAddFilesDlg::slotAddToCodeReviewToggled() {
    if (m_codeReview) m_codeReview->Toggled();
}

void CVRAddFilesDlg::slotSelectCodeReview() {
    if (m_codeReview) m_codeReview->SelectCodeReview(this);
}

// The attach dialog over the files to add ("<all added files>" while none
// is listed); its Cancel Add closes this dialog too.
void CVRAddFilesDlg::slotAttachToDefect() {
    if (!m_attach->Attach(this, m_branch, m_repository, nullptr, m_texteditComments, CZQString("Cancel Add")))
        reject();
}

void CVRAddFilesDlg::SetStateControls(uint32_t stateId) { m_state->Preset(stateId); }

// The review list and Select follow the box through its toggled connection,
// which the set-up makes only where the repository's adds may go into code
// reviews: where they may not, both stay disabled.
void CVRAddFilesDlg::SetCodeReviewControls(uint32_t id) {
    if (m_codeReview) m_codeReview->Preset(id);
}

void CVRAddFilesDlg::SetLabelControls(const CZQString& label, unsigned char replace) {
    if (m_label) m_label->Preset(label, replace);
}

// Settles which changelist the files go into; on false the add must not go on. A current combo
// index of 0 or -1 counts as a new changelist, 1 and above as an existing one. Only the hosted
// case with a new changelist goes on past Settle, to send the links collected with it.
bool CVRAddFilesDlg::ProcessChangeListSelection() {
    CMOXClientDoc* doc = GetClientDoc();
    // Hosted, a new changelist's issue links are made at once: there is no
    // later step of the host's add that would send them.
    const bool hostedNew = MOXIsHostedLibrary() && m_checkCheckInChangelist->isChecked() &&
                           m_comboChangelistName->currentIndex() <= 0;
    // The set-up did not offer attaching for this repository, but the document's integration is
    // enabled, so the button is connected now. This has to happen before the rules are filled in,
    // because offerAttach copies the flag.
    if (hostedNew && !m_attachOffered && doc && doc->IsVUDurIntegrationEnabled()) {
        connect(m_buttonAttachToDefect, &QPushButton::clicked, this, [this] { slotAttachToDefect(); });
        m_attachOffered = true;
    }
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch;
    rules.parent = this;
    rules.offerAttach = m_attachOffered;
    rules.attachRepository = m_repository;
    rules.integrationRepositories.AddStringToList(m_repository);
    rules.conflictTitle = "Add Files";
    if (!m_changelist->Settle(rules)) return false;
    if (!hostedNew || !doc) return true;
    CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
    CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
    if (!attach || !fix || attach->GetCount() == 0) return true;
    // The list counts from 1, so the loop runs up to and including GetCount. The changelist's
    // number is known only after Settle, which is why the actions get it here, just before they
    // are sent.
    for (uint32_t i = 1; i <= attach->GetCount(); ++i)
        if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->SetChangelistID(m_changelist->m_chosenId);
    doc->ProcessPendingAttachments(this, *attach, *fix, 0);
    return true;
}

// The value means something only once ProcessChangeListSelection has returned true, as the
// settling there decides the number.
uint32_t CVRAddFilesDlg::GetChosenChangelistId() const { return m_changelist->m_chosenId; }

// A Hide event comes whether the dialog ends with OK, Cancel or its close button, so the last
// choices are remembered in each case. Without a configuration nothing is remembered. The code
// review group may still be null if the form was never initialized. The event goes on to the base
// class in any case, which has its own handling.
bool CVRAddFilesDlg::event(QEvent* event) {
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) {
        m_changelist->Remember();
        if (m_codeReview) m_codeReview->Remember();
    }
    return CMOXDialog::event(event);
}

// ---- the issue-tracker check ----

bool CVRAddFilesDlg::ValidateRepositoryVUDurSettings() {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a document, a connection or a repository there are no rules to check against, so the
    // add is let through.
    if (!doc || !doc->Comms() || m_repository.IsEmpty()) return true;
    CZQStringList repositories, strings;
    repositories.AddStringToList(m_repository);
    CMOXZQProRepositoryIntegrationList* raw = nullptr;
    const uint8_t status = doc->Comms()->GetRepoVUDurIntegrationSettings(m_branch, repositories, strings, raw);
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings(raw);
    // One repository was asked about, so only the first entry matters; the list counts from 1.
    const CMOXZQProRepositoryIntegration* record = settings && settings->GetCount() ? settings->GetAt(1) : nullptr;
    if (status != kCmdStatusOK || !record) return true;
    using Policy = CMOXZQProRepositoryIntegration;
    // The check splits here. With nothing attached, only the kinds the repository requires matter;
    // with at least one action, the required kinds are no longer looked at, and each action is
    // checked for its connection and for a disabled kind.
    if (AttachActions().GetCount() == 0) {
        CZQStringList singular, plural;
        const struct {
            uint32_t mode;
            const char* one;
            const char* many;
        } kinds[] = {{record->m_defectMode, "%DFLS_L%", "%DFLP_L%"},
                     {record->m_testCaseMode, "%TCLS_L%", "%TCLP_L%"},
                     {record->m_requirementMode, "%RQLS_L%", "%RQLP_L%"}};
        for (const auto& kind : kinds) {
            if (kind.mode != Policy::kRequired) continue;
            singular.AddStringToList(kind.one);
            plural.AddStringToList(kind.many);
        }
        // A ticked changelist box also lifts the requirement at this point, even when some kind is
        // required.
        if (singular.GetCount() == 0 || m_checkCheckInChangelist->isChecked()) return true;
        // With two kinds a plain space gives "X and Y"; with three the comma gives "X, Y, and Z".
        // For a single kind the separator does not come into play.
        const char* separator = singular.GetCount() == 2 ? " " : ", ";
        CZQString one, many;
        singular.MakeStringFromElements(one, separator, nullptr, nullptr, false, "and ");
        plural.MakeStringFromElements(many, separator, nullptr, nullptr, false, "and ");
        // The codes have to be replaced before the article is chosen below: until then the text
        // starts with '%' and would get "a" whatever the name is. A name starting with "i" gives
        // "an", one starting with "t" gives "a".
        QtReplaceRenamableFieldCodesInCZQString(one, doc);
        QtReplaceRenamableFieldCodesInCZQString(many, doc);
        const char first = one.IsEmpty() ? '\0' : one.GetSafeStringPtr()[0];
        CZQGrowString text;
        text += "You must attach the files to ";
        text += (first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u') ? "an " : "a ";
        text += one;
        text += " before continuing. Attaching to ";
        text += many;
        text += " is required for this operation.";
        Warn(this, text);
        return false;
    }
    // Stops at the first action that breaks a rule, so the user gets one message at a time. For
    // each action the connection is tested before the kind, and a null entry is skipped.
    for (uint32_t i = 1; i <= AttachActions().GetCount(); ++i) {
        const CMOXAttachAction* action = AttachActions().GetAttachAction(i);
        if (!action) continue;
        // The connection names are compared only when the repository insists on its default; where
        // overriding is allowed, any connection passes.
        if (!record->m_canOverrideDefaultConnection &&
            action->m_trackerDatabase.GetConnectionName() != record->m_defaultConnectionName) {
            const std::string text = ZQFillPlaceholders(kMOXAddWrongConnectionText,
                                                        {record->m_defaultConnectionName.GetSafeStringPtr()});
            Warn(this, CZQString::fromUTF8(text.c_str()));
            return false;
        }
        // Each of the three kinds is held against its own mode, so a disabled test case mode does
        // not stop a defect. An item of some other kind is not stopped here.
        const bool disabled =
            (action->m_itemKind == CMOXAttachAction::kItemKindTestCase && record->m_testCaseMode == Policy::kDisabled) ||
            (action->m_itemKind == CMOXAttachAction::kItemKindRequirement &&
             record->m_requirementMode == Policy::kDisabled) ||
            (action->m_itemKind == CMOXAttachAction::kItemKindDefect && record->m_defectMode == Policy::kDisabled);
        if (disabled) {
            Warn(this, CZQString(kMOXAddAttachDisabledText));
            return false;
        }
    }
    return true;
}

// ---- the remembered layout ----

namespace {

// Segment numbers (1-based) of each part of a layout, by version; 0: absent.
struct AddLayout {
    int list, changelist, codeReview, localFiles, advanced, former, paneList, page, all, links, hidden;
};
// The row is the version, and numbers count the size as segment 1 and the splitter as 2, which is
// why the columns start at 3. Segment 5 shows how the meaning moved: the page in version 0, the
// former section in version 1 and code review in version 2. A wrong number here would not fail but
// restore one control from another's text.
constexpr AddLayout kAddLayouts[3] = {
    {4, 9, 0, 11, 12, 10, 3, 5, 6, 7, 8},   // version 0
    {3, 4, 0, 6, 7, 5, 8, 9, 10, 11, 12},   // version 1
    {3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12},   // version 2
};

// Segment index (1-based, the size first) of a version 0 or 1 layout, from
// the segments after the size; empty for 0.
const CZQString& At(const std::vector<const CZQString*>& afterSize, int index) {
    // The vector starts after the size, so segment 2 is element 0 and segment 9 is element 7; with
    // 11 elements, 2 to 12 can be reached. The lower bound is tested first, since a negative
    // difference would turn into a huge size_t. The empty string is static because a reference to
    // it is returned.
    static const CZQString empty;
    return index >= 2 && size_t(index - 2) < afterSize.size() ? *afterSize[size_t(index - 2)] : empty;
}

// Only the exact text "1" counts as expanded; an absent or empty segment reads as collapsed.
bool Reads1(const std::vector<const CZQString*>& afterSize, int index) {
    return index > 0 && At(afterSize, index).Compare("1") == 0;
}

// Compares first, so SetExpanded is called only for a real change and a section already in the
// wanted state is left alone.
void Expand(CMOXProgressiveDisclosureControl* section, bool on) {
    if (section && Expanded(section) != on) section->SetExpanded(on);
}

}  // namespace

// The version indexes kAddLayouts directly, so it has to be a row of that table;
// DeclareLayoutParts passes 1 and 0. The size is not handled here, as a part of its own restores
// it.
void CVRAddFilesDlg::RestoreEarlierLayout(int version, const std::vector<const CZQString*>& segments) {
    const AddLayout& layout = kAddLayouts[version];
    CMOXDialogConfiguration::RestoreConfigurationToQSplitter(At(segments, 2), m_splitterVertical);
    CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeWidget(At(segments, layout.list),
                                                                  m_listSpecificFilesToAdd);
    Expand(m_frameChangelist, Reads1(segments, layout.changelist));
    // Both earlier versions hold 0 here, so the section keeps the state it has. Without the test,
    // an absent segment would read as "not 1" and collapse it.
    if (layout.codeReview) Expand(m_frameCodeReview, Reads1(segments, layout.codeReview));
    Expand(m_frameHandleLocalFiles, Reads1(segments, layout.localFiles));
    // Either segment opens the advanced section: for version 1 that is segment 7 or segment 5, so
    // options the user had open under the former section stay in sight.
    Expand(m_frameAdvanced, Reads1(segments, layout.advanced) || Reads1(segments, layout.former));
    int page = std::atoi(At(segments, layout.page).GetSafeStringPtr());
    // Version 0 numbered its later pages two higher: a saved 2 becomes 0 and a saved 3 becomes 1,
    // while 0 and 1 stay as they are. An empty segment gives 0 from atoi.
    if (version == 0 && page > 1) page -= 2;
    CZQString pageText;
    pageText += page;
    m_paneDirectoryBrowser->RestoreConfiguration(At(segments, layout.paneList), pageText,
                                                 At(segments, layout.all), At(segments, layout.links),
                                                 At(segments, layout.hidden));
}

void CVRAddFilesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Describes an earlier layout as the size and 11 more segments, 12 in all, as the table counts
    // them. The version is captured by value because the inner function runs later, when this call
    // has ended.
    const auto earlier = [this](int version) {
        return CMOXLayoutPart::Earlier(
            version, {CMOXLayoutPart::Size(),
                      CMOXLayoutPart::Segments(
                          11, nullptr, [this, version](const std::vector<const CZQString*>& segments) {
                              RestoreEarlierLayout(version, segments);
                          })});
    };
    // The order of the parts is the order of the segments in a version 2 layout: size 1, splitter
    // 2, columns 3, the four sections 4 to 7, and the browser from 8. Moving, adding or removing a
    // part changes what saved segments mean, so it needs a new version number and an earlier entry
    // for the old order. The assignment replaces whatever the vector held.
    parts = {CMOXLayoutPart::Version(2),
             CMOXLayoutPart::Size(),
             CMOXLayoutPart::Splitter(m_splitterVertical),
             CMOXLayoutPart::Columns(m_listSpecificFilesToAdd),
             CMOXLayoutPart::Section(m_frameChangelist),
             CMOXLayoutPart::Section(m_frameCodeReview),
             CMOXLayoutPart::Section(m_frameHandleLocalFiles),
             CMOXLayoutPart::Section(m_frameAdvanced),
             CMOXLayoutPart::Browser(m_paneDirectoryBrowser),
             earlier(1),
             earlier(0)};
}
