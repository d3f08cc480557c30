/*
 * Presents the dialog that gathers the options for removing or destroying files, repositories or
 * both, and asks for the final confirmation; the removal itself is not done here. The constructor
 * builds the widgets and then wraps the changelist controls in m_changelist, and InitializeCtrls
 * fits captions, icon and check boxes to m_removeType. ProcessChangeListSelection turns the
 * dialog's state into rules and lets m_changelist settle them, while Confirm asks the closing
 * question. Mainline, branch and remove type are set at construction and shared by these steps.
 */
#include "gui/operations/CVRRemoveFilesReposDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXItemChanges.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"
#include "gui/run/MOXDesktopRemove.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// All lookups use the context "RemoveFiles", which has to match the one in the translation files;
// a text without a translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("RemoveFiles", text); }

}  // namespace

CVRRemoveFilesReposDlg::CVRRemoveFilesReposDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                               const CZQString& branch, eRemoveType type, bool destroyAllowed,
                                               bool recursiveDefault, bool recursiveEnabled)
    : CMOXDialog(doc, kMOXDialogType_RemoveFilesAndRepos, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_removeType(type),
      m_destroyAllowed(destroyAllowed),
      m_recursiveDefault(recursiveDefault),
      m_recursiveEnabled(recursiveEnabled) {
    setModal(true);
    BuildForm();
    // The group is handed the widget pointers themselves, so it can be created only after
    // BuildForm has set them.
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    // The title and the dialog type passed to the base class start out as the combined case;
    // InitializeCtrls replaces both once it looks at the remove type.
    setWindowTitle(Tr("Remove Files and Repositories"));
}

CVRRemoveFilesReposDlg::~CVRRemoveFilesReposDlg() = default;

// Creates the widgets in a two-column grid: branch and files, the comment field, the check boxes,
// the changelist section and the buttons, from row 0 down to row 6. Captions that depend on the
// remove type are only placeholders here and are set again by InitializeCtrls.
void CVRRemoveFilesReposDlg::BuildForm() {
    setObjectName(QStringLiteral("RemoveFiles"));
    setWindowTitle(Tr("Remove Files"));
    setAccessibleName(Tr("Remove files dialog"));
    setAccessibleDescription(Tr("Use this dialog to remove files"));
    resize(544, 350);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* whatsThis, const char* name) {
        auto* field = new QLineEdit(this);
        field->setWhatsThis(Tr(whatsThis));
        field->setAccessibleName(Tr(name));
        field->setReadOnly(true);
        return field;
    };
    m_editBranch = edit("Branch text", "display branch");
    m_editFiles = edit("Files text", "display files");
    m_labelBranch = new QLabel(Tr("Branch:"), this);
    m_labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelBranch->setBuddy(m_editBranch);
    m_labelFiles = new QLabel(Tr("Files:"), this);
    m_labelFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    m_editComments = new QTextEdit(this);
    m_editComments->setWhatsThis(Tr("Comments editable text"));
    m_editComments->setAccessibleName(Tr("Enter comments"));
    // Tab moves on to the next control; by default a QTextEdit would insert a tab character into
    // the comment.
    m_editComments->setTabChangesFocus(true);
    m_labelComments = new QLabel(Tr("&Comments:"), this);
    m_labelComments->setBuddy(m_editComments);
    grid->addWidget(m_labelComments, 2, 0, 1, 2);
    grid->addWidget(m_editComments, 3, 0, 1, 2);
    auto* checks = new QHBoxLayout();
    m_checkRecursive = new QCheckBox(Tr("&Force recursive remove"), this);
    m_checkRecursive->setAccessibleName(Tr("force recursive remove check box"));
    m_checkRecursive->setAccessibleDescription(Tr("force recursive remove"));
    m_checkDestroy = new QCheckBox(Tr("&Permanently destroy items"), this);
    m_checkDestroy->setShortcut(QKeySequence(Tr("Alt+S")));
    m_checkDestroy->setAccessibleName(Tr("permanently destroy items check box"));
    m_checkDestroy->setAccessibleDescription(Tr("Permanently destroy items"));
    checks->addWidget(m_checkRecursive);
    checks->addWidget(m_checkDestroy);
    grid->addLayout(checks, 4, 0, 1, 2);

    m_frameChangelist =
        new CMOXProgressiveDisclosureControl(this, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    QGridLayout* changelistGrid = SectionGrid(m_frameChangelist, "gridLayout1");
    // The changelist combo box sits in column 1 and takes the section's spare width, leaving the
    // check box column at its natural size.
    changelistGrid->setColumnStretch(1, 1);
    m_checkCheckInChangelist = FormCheckBox(m_frameChangelist, "&Remove as part of the following changelist:",
                                            "remove as part of the following changelist check box",
                                            "Remove as part of the following changelist");
    m_checkCheckInChangelist->setShortcut(QKeySequence(Tr("Alt+R")));
    m_comboChangelistName = WithAccessibleTexts(new QComboBox(m_frameChangelist), "changelist combo box",
                                                "Select changelist");
    m_checkShowPendingChangelistsAfter =
        FormCheckBox(m_frameChangelist, "&View pending changelists after remove",
                     "view pending changelists after remove check box", "View pending changelists after remove");
    m_checkShowPendingChangelistsAfter->setShortcut(QKeySequence(Tr("Alt+V")));
    changelistGrid->addWidget(m_checkCheckInChangelist, 0, 0);
    changelistGrid->addWidget(m_comboChangelistName, 0, 1);
    changelistGrid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 5, 0, 1, 2);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("save changes to remove files"));
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"), Tr("cancel changes to remove files"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 6, 0, 1, 2);
}

// Fits the form to the remove type and wires it up. State is set before the matching signal is
// connected, and the slots are then called once by hand, so each runs a single time with the final
// state.
void CVRRemoveFilesReposDlg::InitializeCtrls() {
    // The lines are indexed by m_removeType, so their order has to follow eRemoveType: files,
    // repository, both. Confirm's question table depends on the same order.
    static const struct {
        const char* title;
        const char* label;
        MOXDialogType type;
    } kTypes[] = {
        {"Remove Files", "Files:", kMOXDialogType_RemoveFiles},
        {"Remove Repository", "Repository:", kMOXDialogType_RemoveRepos},
        {"Remove Files and Repositories", "Items:", kMOXDialogType_RemoveFilesAndRepos},
    };
    const auto& kind =
        kTypes[m_removeType >= kRemoveFiles && m_removeType <= kRemoveFilesAndRepos ? m_removeType : 0];
    setWindowTitle(Tr(kind.title));
    // The combined case shares the repository icon. Either pointer can be null, and the window
    // icon is then left alone.
    QPixmap* icon = m_removeType == kRemoveFiles ? g_ppixmapRemoveFiles : g_ppixmapRemoveRepo;
    if (icon) setWindowIcon(*icon);
    SetDialogType(kind.type);
    m_labelFiles->setText(Tr(kind.label));
    m_checkRecursive->setVisible(m_removeType != kRemoveFiles);
    // For plain files the box is hidden and stays unchecked, so the recursive default passed to
    // the constructor has no effect on them.
    if (m_removeType != kRemoveFiles) {
        m_checkRecursive->setChecked(m_recursiveDefault);
        m_checkRecursive->setEnabled(m_recursiveEnabled);
    }
    // Called directly because the toggled signal is not connected yet, and would not fire anyway
    // if the default equals the current state. This puts the right caption on the destroy check
    // box from the start.
    slotRecursiveToggle(m_checkRecursive->isChecked());
    m_checkDestroy->setEnabled(m_destroyAllowed);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    m_editBranch->setText(ToShownQString(m_branch));
    // Comments are plain text, so pasted formatting is dropped.
    m_editComments->setAcceptRichText(false);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CVRRemoveFilesReposDlg::slotRecursiveToggle);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    // SetUp runs before the toggled signal is connected, so a check mark it sets does not start a
    // load of its own. The call at the end then loads the changelists once, with the group's first
    // selection.
    if (GetClientDoc()) m_changelist->SetUp(m_mainline);
    // A toggle by the user names no changelist to preselect, so the bool is dropped and
    // kMOXNoChangelist is passed instead.
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotRemoveChangelistToggled(kMOXNoChangelist); });
    slotRemoveChangelistToggled(GetClientDoc() ? m_changelist->FirstSelection() : kMOXNoChangelist);
}

void CVRRemoveFilesReposDlg::slotRemoveChangelistToggled(uint32_t select) {
    // Loading comes before Toggled, so the group reacts to the check box with its list already
    // filled. Note the argument order: the group takes the branch before the mainline, the reverse
    // of this class's constructor, and since both are CZQString the compiler would accept them
    // swapped.
    if (GetClientDoc()) m_changelist->Load(m_branch, m_mainline, select);
    m_changelist->Toggled(false, CZQString(), this);
}

void CVRRemoveFilesReposDlg::SetEditChangelistEvent(uint32_t changelistId) {
    m_changelist->LockTo(changelistId, m_branch, m_mainline);
}

// Decides which changelist the removal goes into. True means the caller can go on: either no
// changelist is wanted or possible, and m_chosenId is reset so that an earlier choice does not
// linger, or Settle accepted the rules built here.
bool CVRRemoveFilesReposDlg::ProcessChangeListSelection() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_checkCheckInChangelist->isChecked()) {
        m_changelist->m_chosenId = kMOXNoChangelist;
        return true;
    }
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch;
    rules.parent = this;
    rules.files = m_items;
    rules.conflictTitle = "Remove Files";
    rules.repositoryConflict = m_removeType == kRemoveRepository;
    rules.checkEveryRecord = true;
    // The items' repositories, each once in item order, and the shortest
    // of them (the first on a tie).
    CZQString shortest;
    // With items in "Main/lib/b", "Main/a" and "Main/a" again, the list receives two paths and the
    // shortest is "Main/a". The strict comparison keeps the first of two equally long paths.
    // Without items the loop does not run and the path stays empty.
    for (uint32_t i = 1; m_items && i <= m_items->GetCount(); ++i) {
        const CMOXFileListObj* item = m_items->FetchMOXFileListObjAt(i);
        if (!item || rules.integrationRepositories.IsStringInList(item->m_repositoryPath, true)) continue;
        rules.integrationRepositories.AddStringToList(item->m_repositoryPath);
        if (shortest.IsEmpty() || item->m_repositoryPath.GetLength() < shortest.GetLength())
            shortest = item->m_repositoryPath;
    }
    // Their issue-tracker settings, read once: a repository that takes no
    // tracker item of any kind leaves the new changelist without attaching.
    bool integration = doc->IsVUDurIntegrationEnabled();
    // Declared outside the block because rules.settings only borrows the pointer: the records have
    // to live until Settle returns.
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings;
    if (integration && m_items && rules.integrationRepositories.GetCount() > 0) {
        CZQStringList strings;
        CMOXZQProRepositoryIntegrationList* raw = nullptr;
        doc->Comms()->GetRepoVUDurIntegrationSettings(m_branch, rules.integrationRepositories, strings, raw);
        // The server call fills a raw pointer, and the unique_ptr takes it over at once so that
        // every way out frees it. If it is null, the loop below is skipped and attaching stays on
        // offer.
        settings.reset(raw);
        // One repository with all three modes disabled is enough to switch attaching off for the
        // whole removal, even if the others accept items; the loop stops there.
        for (uint32_t r = 1; settings && integration && r <= settings->GetCount(); ++r) {
            const CMOXZQProRepositoryIntegration* record = settings->GetAt(r);
            if (record && record->m_defectMode == CMOXZQProRepositoryIntegration::kDisabled &&
                record->m_testCaseMode == CMOXZQProRepositoryIntegration::kDisabled &&
                record->m_requirementMode == CMOXZQProRepositoryIntegration::kDisabled)
                integration = false;
        }
        // Passing the records along with this flag tells the group that the settings have already
        // been read, even when the list is null.
        rules.settingsRead = true;
        rules.settings = settings.get();
    }
    rules.offerAttach = integration;
    // The attach repository is filled in only when attaching is offered; otherwise it keeps its
    // default.
    if (integration) rules.attachRepository = shortest;
    return m_changelist->Settle(rules);
}

bool CVRRemoveFilesReposDlg::event(QEvent* event) {
    // Hiding is common to OK, Cancel and closing the window, so the changelist options are
    // remembered whichever way the dialog ends. The test of m_changelist covers events that arrive
    // before the constructor has created the group. The event goes on to the base class in every
    // case.
    if (GetClientDoc() && GetConfiguration() && event->type() == QEvent::Hide && m_changelist)
        m_changelist->Remember();
    return CMOXDialog::event(event);
}

// Rewords the destroy check box so that it states how much would be lost. For a repository,
// checking recursion changes "Permanently destroy repository" to "Permanently destroy repository
// and contents"; for plain files the state makes no difference.
void CVRRemoveFilesReposDlg::slotRecursiveToggle(bool checked) {
    const char* caption = "Permanently destroy files";
    if (m_removeType == kRemoveRepository)
        caption = checked ? "Permanently destroy repository and contents" : "Permanently destroy repository";
    else if (m_removeType == kRemoveFilesAndRepos)
        caption = checked ? "Permanently destroy files, repositories, and contents"
                          : "Permanently destroy files and repositories";
    m_checkDestroy->setText(Tr(caption));
}

// Asks the last question before a removal or destruction and returns one of the confirm codes, or
// the option chosen in the template question. In both tables the first index is 0 for remove and 1
// for destroy, and the second is the remove type.
int CVRRemoveFilesReposDlg::Confirm(bool destroy) {
    static const char* const kQuestions[2][3] = {
        {"Are you sure you want to remove the selected files?",
         "Are you sure you want to remove the selected repository?",
         "Are you sure you want to remove the selected items?"},
        {"Are you sure you want to destroy the selected files?",
         "Are you sure you want to destroy the selected repository?",
         "Are you sure you want to destroy the selected items?"},
    };
    static const char* const kTitles[2][2] = {{"Remove Files", "Remove Repository"},
                                              {"Destroy Files", "Destroy Repository"}};
    // An unknown type is treated as files, as in InitializeCtrls, so the tables are not read out
    // of range.
    const int type = m_removeType >= kRemoveFiles && m_removeType <= kRemoveFilesAndRepos ? m_removeType : 0;
    // kTitles has only two columns, so the combined type must not index it; that case reuses the
    // window title for both remove and destroy.
    const CZQString title = type == kRemoveFilesAndRepos ? CZQStringFromQString(windowTitle())
                                                         : CZQString(kTitles[destroy ? 1 : 0][type]);
    // A repository's destruction on a branch with a template asks whether
    // to exclude it from the template too.
    if (destroy && m_removeType == kRemoveRepository && MOXIsTemplatedBranch(GetClientDoc(), m_mainline, m_branch)) {
        MOXConfirmDestroyRepositoryDlg question(GetClientDoc(), this);
        // The selected radio value is returned as it is, so the caller has to expect more outcomes
        // here than yes or cancel.
        return question.exec() == QDialog::Accepted ? static_cast<int>(question.GetSelectedRadio()) : kConfirmCancel;
    }
    const int answer = VRAskBox(CZQString(kQuestions[destroy ? 1 : 0][type]), this, QMessageBox::Warning,
                                destroy ? "&Destroy" : "&Remove", "&Cancel", nullptr, title, 0, 1);
    // Only 0, the first button, counts as consent; any other answer is treated as a cancel, so an
    // unclear reply does not remove anything.
    return answer == 0 ? kConfirmYes : kConfirmCancel;
}

void CVRRemoveFilesReposDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The section pointer is set by BuildForm in the constructor, so the parts can be declared at
    // any time after construction.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist)};
}

CZQString CVRRemoveFilesReposDlg::GetF1HelpAlias() {
    // The combined dialog shares the help topic of "Remove Files"; the other types use the base
    // class's alias. The answer follows the type set by InitializeCtrls, and before that call it
    // is the combined one.
    return GetDialogType() == kMOXDialogType_RemoveFilesAndRepos ? CZQString("Remove Files")
                                                                 : CMOXDialog::GetF1HelpAlias();
}
