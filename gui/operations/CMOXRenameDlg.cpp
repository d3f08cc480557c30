/*
 * Builds the rename form by hand and runs it for four kinds of item, which a single kind value
 * tells apart. Both constructors create the validator, build the widgets and then run Init, which
 * fills the fields and wires the signals, so nothing may use the changelist group before Init.
 * Typing only switches OK on or off; the real checks and the server call happen in accept. From
 * there a branch or mainline goes straight to the server, while a file or repository either goes
 * the direct way or becomes an event in a changelist. The resulting status then decides whether
 * the dialog closes or stays open for another name.
 */
#include "gui/operations/CMOXRenameDlg.h"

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

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/MOXDesktopRename.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Every text here is looked up in the one translation context "Rename", so a string keeps its
// translation only while its source text stays exactly the same.
QString Tr(const char* text) { return QCoreApplication::translate("Rename", text); }

constexpr int kMaxNameLength = 255;
// accept shows no message for this status: it only puts the focus back on the new name and leaves
// the dialog open.
constexpr uint8_t kStatusSharedFile = 138;

// The %DFLP_L% codes are placeholders; RenameItem replaces them for the current document before
// the text is shown.
const char kAttachFixFailed[] =
    "Attaching the files to %DFLP_L% was successful, but there was an error attempting to fix %DFLP_L%:\n";

// Per kind (eRename order): the title, the first label and the characters
// the new name may not hold.
struct KindRow {
    const char* title;
    const char* firstLabel;
    const char* refused;
    MOXDialogType type;
};
// Init indexes this table with the eRename value itself, so the row order must follow the enum: 0
// branch, 1 repository, 2 file, 3 mainline. A new kind needs its row at the matching position.
const KindRow kKinds[] = {
    {"Rename Branch", "Branch:", ":/\\\"", kMOXDialogType_RenameBranch},
    {"Rename Repository", "Branch:", "/\\?*:", kMOXDialogType_RenameRepo},
    {"Rename File", "Branch:", "/\\?*", kMOXDialogType_RenameFile},
    {"Rename Mainline Branch", "Mainline:", ":/\\\"?*", kMOXDialogType_RenameBranch},
};

// Only the ends are trimmed. A name of blanks alone becomes empty, which accept refuses, while "my
// file" keeps its inner blank.
CZQString Stripped(const QString& text) {
    CZQString out = CZQStringFromQString(text.trimmed());
    return out;
}

// The first component of a path (the whole path without a "/").
CZQString FirstComponent(const CZQString& path) {
    // "Main/src/ui" gives "Main". A leading slash would give an empty component, which is why the
    // constructor for files and repositories strips slashes before it splits the path.
    const int slash = path.Find("/");
    return slash < 0 ? path : path.Left(slash);
}

QLineEdit* DisplayEdit(QWidget* parent, const char* name, const char* description) {
    return WithAccessibleTexts(new QLineEdit(parent), name, description);
}

}  // namespace

const char* const CMOXRenameDlg::kMainlineWarning =
    "When a mainline branch is renamed, the name of its root repository and the root repositories of any "
    "descendant branches (including snapshot branches) are also renamed.\n\nAre you sure you want to rename the "
    "mainline to '%MAINLINE%'?";

// ---------------------------------------------------------------- form

void Ui_Rename::setupUi(QDialog* dialog) {
    // Rows 0 to 3 hold the label and field pairs, row 4 the comments label, row 5 the comments,
    // row 6 the changelist section and row 7 the buttons. Qt's parent links own the widgets, so
    // the member pointers are never deleted by hand.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("Rename"));
    dialog->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    m_editBranch = DisplayEdit(dialog, "Branch text", "display branch");
    m_editRepository = DisplayEdit(dialog, "Repsository text", "display repository ");
    m_editCurrentName = DisplayEdit(dialog, "Current name text", "display current name");
    m_editNewName = DisplayEdit(dialog, "New name editable text", "Enter new name");
    m_editNewName->setObjectName(QStringLiteral("m_editNewName"));
    m_editBranch->setMinimumWidth(300);
    m_labelBranch = FormLabel(dialog, "Branch:", m_editBranch, Qt::AlignRight | Qt::AlignVCenter);
    m_labelRepository = FormLabel(dialog, "Repository:", m_editRepository, Qt::AlignRight | Qt::AlignVCenter);
    m_labelCurrentName = FormLabel(dialog, "Current Name:", m_editCurrentName, Qt::AlignRight | Qt::AlignVCenter);
    m_labelNewName = FormLabel(dialog, "&New Name:", m_editNewName, Qt::AlignRight | Qt::AlignVCenter);
    // The two arrays are read in step, so entry n of one must be the partner of entry n of the
    // other; the index is also the grid row.
    QLabel* labels[] = {m_labelBranch, m_labelRepository, m_labelCurrentName, m_labelNewName};
    QLineEdit* edits[] = {m_editBranch, m_editRepository, m_editCurrentName, m_editNewName};
    for (int row = 0; row < 4; ++row) {
        gridLayout->addWidget(labels[row], row, 0);
        gridLayout->addWidget(edits[row], row, 1);
    }
    m_editComments = WithAccessibleTexts(new QTextEdit(dialog), "Comments editable text", "Enter comments");
    m_editComments->setObjectName(QStringLiteral("m_editComments"));
    VRQT_SetTextEditForComments(m_editComments);
    m_labelComments = FormLabel(dialog, "&Comments:", m_editComments, Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(m_labelComments, 4, 0, 1, 2);
    gridLayout->addWidget(m_editComments, 5, 0, 1, 2);

    m_frameChangelist = new CMOXProgressiveDisclosureControl(dialog, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    // The changelist controls are children of the section, not of the dialog, so hiding the
    // section for a branch or mainline hides them all at once.
    QGridLayout* section = SectionGrid(m_frameChangelist, "gridLayoutChangelist");
    section->setColumnStretch(1, 1);
    m_checkRenameInChangelist = FormCheckBox(m_frameChangelist, "&Rename as part of the following changelist:",
                                             "rename as part of the following changelist check box",
                                             "Rename as part of the following changelist");
    m_checkRenameInChangelist->setShortcut(QKeySequence(Tr("Alt+R")));
    m_comboChangelist =
        WithAccessibleTexts(new CMOXComboBox(m_frameChangelist), "changelist combo box", "Select changelist");
    m_checkViewPending = FormCheckBox(m_frameChangelist, "&View pending changelists after rename",
                                      "view pending changelists after rename check box",
                                      "View pending changelists after rename");
    m_checkViewPending->setShortcut(QKeySequence(Tr("Alt+V")));
    section->addWidget(m_checkRenameInChangelist, 0, 0);
    section->addWidget(m_comboChangelist, 0, 1);
    section->addWidget(m_checkViewPending, 1, 0, 1, 2);
    gridLayout->addWidget(m_frameChangelist, 6, 0, 1, 2);

    auto* buttons = new QHBoxLayout();
    // The expanding spacer comes first and takes up the spare width, which keeps both buttons at
    // the right edge when the dialog is resized.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = WithAccessibleTexts(new QPushButton(dialog), "ok push button", "Save changes to rename");
    m_buttonOK->setDefault(true);
    m_buttonCancel = WithAccessibleTexts(new QPushButton(dialog), "cancel push button", "cancel changes to rename");
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    gridLayout->addLayout(buttons, 7, 0, 1, 2);
    // The tab order is chained pair by pair: the eleven widgets make ten calls, and the loop
    // condition i + 1 < 11 keeps order[i + 1] inside the array. A new control has to be put in
    // here at its place on screen.
    QWidget* order[] = {m_editBranch, m_editRepository, m_editCurrentName, m_editNewName, m_editComments,
                        m_frameChangelist, m_checkRenameInChangelist, m_comboChangelist, m_checkViewPending,
                        m_buttonOK, m_buttonCancel};
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    retranslateUi(dialog);
}

// Sets just the window and button texts; the labels and check boxes got theirs in setupUi. The
// plain title set here is replaced in Init by the title of the kind.
void Ui_Rename::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Rename"));
    dialog->setAccessibleName(Tr("Rename dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to rename"));
    m_buttonOK->setText(Tr("OK"));
    m_buttonCancel->setText(Tr("Cancel"));
}

// ---------------------------------------------------------------- dialog

CMOXRenameDlg::CMOXRenameDlg(QWidget* parent, CMOXClientDoc* doc, bool isMainline, const CZQString& mainline,
                             const CZQString& branch)
    : CMOXDialog(doc, kMOXDialogType_RenameBranch, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(isMainline ? eRenameMainline : eRenameBranch),
      m_comms(doc ? doc->Comms() : nullptr),
      m_mainline(mainline),
      m_branch(branch) {
    // The validator starts without restrictions because the forbidden characters depend on the
    // kind; Init sets them before it attaches the validator to the field. The dialog is its parent
    // and deletes it.
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxNameLength);
    setupUi(this);
    Init();
}

CMOXRenameDlg::CMOXRenameDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                             const CZQString& fullPath, bool isRepository)
    : CMOXDialog(doc, isRepository ? kMOXDialogType_RenameRepo : kMOXDialogType_RenameFile, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(isRepository ? eRenameRepository : eRenameFile),
      m_comms(doc ? doc->Comms() : nullptr),
      m_branch(branch) {
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxNameLength);
    setupUi(this);
    // Outer slashes are dropped so that the last slash left really separates parent and name.
    // "/Main/src/a.cpp/" becomes "Main/src/a.cpp", which gives parent "Main/src", name "a.cpp" and
    // mainline "Main".
    QString path = ToQString(fullPath);
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // A lone component such as "Main" has no parent to rename it in. Returning here skips Init, so
    // m_changelist stays null and the buttons are unconnected; m_usable makes exec refuse, and the
    // methods that can still be called on such a dialog test the group first.
    if (slash < 0) {
        m_usable = false;
        m_doNotShow = true;
        return;
    }
    m_parentPath = CZQStringFromQString(path.left(slash));
    m_currentName = CZQStringFromQString(path.mid(slash + 1));
    m_mainline = FirstComponent(m_parentPath);
    Init();
}

// Defined here and not in the header, because the header only forward-declares
// CMOXChangelistOptionGroup and the unique_ptr needs the complete type to delete it.
CMOXRenameDlg::~CMOXRenameDlg() = default;

uint8_t CMOXRenameDlg::RenameFileOrRepository(QWidget* parent, CMOXClientDoc* doc, const char* branch,
                                              const char* parentPath, const char* currentName, const char* newName,
                                              const char* comment, eRename kind) {
    // The kind shrinks to one flag: eRenameFile means a file and every other value counts as a
    // repository, so callers should pass only those two kinds.
    return MOXDesktopRename(parent, doc, branch, parentPath, currentName, newName, comment, kind == eRenameFile);
}

uint32_t CMOXRenameDlg::GetChosenChangelist() const {
    // The group is null when the path was refused in the constructor; the answer is then the same
    // as for a rename without a changelist.
    return m_changelist ? m_changelist->m_chosenId : kMOXNoChangelist;
}

void CMOXRenameDlg::Init() {
    // Needs the widgets from setupUi and the final values of m_kind, m_branch, m_mainline,
    // m_parentPath and m_currentName, since they are all read here and not followed later.
    const KindRow& kind = kKinds[m_kind];
    if (g_ppixmapRename) setWindowIcon(*g_ppixmapRename);
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_editBranch, m_editRepository, m_editCurrentName})
        SetQtWidgetReadOnly(edit, background, false);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    setWindowTitle(Tr(kind.title));
    m_labelBranch->setText(Tr(kind.firstLabel));
    // The type is switched first and the characters of the kind are given next. A repository name
    // refuses a colon where a file name does not; a mainline refuses ? and * where a plain branch
    // does not.
    m_validator->SetType(CVRLineEditValidator::TypeExcludeCustomChars);
    m_validator->SetCustomCharsToRestrict(CZQString(kind.refused));
    m_editBranch->setText(ToShownQString(m_branch));
    // A branch has no parent repository or separate current name: its first field already shows
    // the name being replaced, and slotNewNameTextChanged compares against that field.
    if (IsBranchKind()) {
        for (QWidget* hidden : {static_cast<QWidget*>(m_labelRepository), static_cast<QWidget*>(m_editRepository),
                                static_cast<QWidget*>(m_labelCurrentName),
                                static_cast<QWidget*>(m_editCurrentName)})
            hidden->hide();
    } else {
        m_editRepository->setText(ToShownQString(m_parentPath));
        m_editCurrentName->setText(ToShownQString(m_currentName));
    }
    m_editComments->setAcceptRichText(false);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    // OK starts disabled and is switched on by the text slot once the name differs from the
    // current one.
    m_buttonOK->setEnabled(false);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXRenameDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The group is made for every kind, but for a branch or mainline it is never set up or loaded.
    // Code that uses it therefore tests the kind as well as the pointer.
    m_changelist = std::make_unique<CMOXChangelistOptionGroup>(GetClientDoc(), m_checkRenameInChangelist,
                                                               m_comboChangelist, m_checkViewPending,
                                                               m_frameChangelist);
    if (IsBranchKind()) {
        m_frameChangelist->hide();
    } else {
        // The order matters: SetUp prepares the group for the mainline before it is asked for its
        // first selection. The direct slot call at the end makes the first load with that
        // selection, while a later click on the check box loads with no changelist preselected.
        m_changelist->SetUp(m_mainline);
        m_rememberLast = m_changelist->RemembersLast();
        connect(m_checkRenameInChangelist, &QCheckBox::toggled, this,
                [this](bool) { slotRenameChangelistToggled(kMOXNoChangelist); });
        slotRenameChangelistToggled(m_changelist->FirstSelection());
    }
    // The signal is connected before the text is set, and the field with the current name was
    // filled further up. The first textChanged thus compares equal texts and OK stays disabled
    // until the user edits the name.
    m_editNewName->setValidator(m_validator);
    connect(m_editNewName, &QLineEdit::textChanged, this, &CMOXRenameDlg::slotNewNameTextChanged);
    // The name as it shows: left as it is, it is no new name; whatever the
    // user types is taken as typed.
    m_editNewName->setText(ToShownQString(IsBranchKind() ? m_branch : m_currentName));
    m_editNewName->selectAll();
    m_editNewName->setFocus();
}

int CMOXRenameDlg::exec() {
    // Nothing to rename with, or nothing named: rejected without showing.
    if (!m_usable || !m_comms || m_branch.IsEmpty() || m_mainline.IsEmpty()) return 0;
    // A file or repository needs its parent path and current name on top of the branch and
    // mainline. The 0 returned equals QDialog::Rejected, so callers need no special case.
    if (!IsBranchKind() && (m_parentPath.IsEmpty() || m_currentName.IsEmpty())) return 0;
    return CMOXDialog::exec();
}

void CMOXRenameDlg::slotNewNameTextChanged(const QString& text) {
    // The comparison uses the texts as displayed, not the stored names, because the shown form can
    // differ from the stored one. It is case-sensitive: "readme" to "README" enables OK. Blanks
    // alone also enable it, and accept then turns them down.
    const QString current = IsBranchKind() ? m_editBranch->text() : m_editCurrentName->text();
    m_buttonOK->setEnabled(!text.isEmpty() && text != current);
    if (!IsBranchKind()) m_buttonOK->setDefault(true);
}

void CMOXRenameDlg::slotRenameChangelistToggled(uint32_t select) {
    // Reloads the list for the branch and mainline on each toggle, then lets the group update its
    // controls. The group is used without a null test, so this may run only after Init has created
    // it.
    m_changelist->Load(m_branch, FirstComponent(m_parentPath), select);
    m_changelist->Toggled(false, CZQString(), this);
}

bool CMOXRenameDlg::event(QEvent* event) {
    // Hide arrives whether the dialog ends by OK, Cancel or the window's close button, so the
    // changelist choice is remembered on each of these ways out. The event still goes on to the
    // base class afterwards.
    if (event->type() == QEvent::Hide && GetConfiguration() && GetClientDoc() && !IsBranchKind() && m_changelist)
        m_changelist->Remember();
    return CMOXDialog::event(event);
}

void CMOXRenameDlg::SetEditChangelistEvent(uint32_t changelistId) {
    // A branch or mainline rename cannot be a changelist event, so the call is ignored for those
    // kinds, and also when the path was refused and no group exists.
    if (IsBranchKind() || !m_changelist) return;
    m_changelist->LockTo(changelistId, m_branch, FirstComponent(m_parentPath));
    // The text did not change, so no signal comes; the slot is called by hand to set OK again from
    // the name in the field.
    slotNewNameTextChanged(m_editNewName->text());
}

void CMOXRenameDlg::ForceNewName(const CZQString& name) {
    // The name is kept apart from the field because the field holds only its shown form; accept
    // sends this stored name instead of reading the text back.
    m_forcedNewName = name;
    m_newNameForced = true;
    m_editNewName->setText(ToShownQString(name));
    m_editNewName->setReadOnly(true);
    // Must come after setText: the text slot it triggers disables OK when the forced name looks
    // like the current one, and this line then decides by emptiness alone.
    m_buttonOK->setEnabled(!name.IsEmpty());
}

void CMOXRenameDlg::FocusNewName() {
    m_editNewName->setFocus();
    m_editNewName->selectAll();
}

void CMOXRenameDlg::accept() {
    // The name is stored in the member before any check, so GetNewName means something only after
    // Accepted. A forced name bypasses the field but is trimmed like a typed one.
    m_newName = Stripped(m_newNameForced ? ToQString(m_forcedNewName) : m_editNewName->text());
    const CZQString comment = Stripped(m_editComments->toPlainText());
    const CZQString root = FirstComponent(m_mainline);
    if (m_newName.IsEmpty()) {
        VRMessageBox(CZQString("Please enter a non-blank name."), this, QMessageBox::Warning, nullptr,
                     CZQStringFromQString(windowTitle()));
        return FocusNewName();
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // The comment rule is looked up for the mainline and differs between branch actions and
    // renames. Without a document or cache the check is skipped and the rename goes on. When it
    // fails, the focus moves to the comments and nothing has been sent yet.
    if (cache && !cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, root,
                                                         IsBranchKind() ? kCommentForBranchActions
                                                                        : kCommentForRename)) {
        m_editComments->setFocus();
        return;
    }
    if (IsBranchKind()) {
        bool asked = true;
        const CMOXResult result = RenameBranchOrMainline(comment, asked);
        const uint8_t status = result.status;
        // The user turned down the mainline warning: nothing was sent, so the dialog stays open
        // without an error. This test must precede the status tests, since the status is then a
        // cancellation and would close the dialog.
        if (!asked) return;
        if (status == kCmdStatusOK) return QDialog::accept();
        ShowErrorDialog(result);
        // These refusals can be cured by another name, so the dialog stays open with the name
        // selected. For the rest a new name would not help, and the dialog closes as Rejected
        // after the message.
        if (status == kCmdStatusMissingParameter || status == kCmdStatusBranchAlreadyExists ||
            status == kCmdStatusRemovedBranchExists)
            return FocusNewName();
        return QDialog::reject();
    }
    CMOXResult result;
    // False means the changelist was not settled. There is no status to show then, and the dialog
    // stays as it was.
    if (!RenameItem(comment, result)) return;
    switch (result.status) {
        case kCmdStatusOK:
            // The chosen id is tested too, because a direct rename leaves no pending changelist to
            // show even with the box ticked. The viewer is asked for before QDialog::accept, while
            // this dialog is still open as its parent.
            if (m_checkViewPending->isChecked() && m_changelist->m_chosenId != kMOXNoChangelist) {
                m_changelistsShown = true;
                MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, FirstComponent(m_parentPath),
                                                      m_changelist->m_chosenId);
            }
            return QDialog::accept();
        case kStatusSharedFile:
            return FocusNewName();
        // These statuses all concern the name: the user sees the message and can try again, with
        // the comment and changelist choice kept.
        case kCmdStatusMissingParameter:
        case kCmdStatusInvalidName:
        case kCmdStatusSameNameFile:
        case kCmdStatusSameNameRepository:
        case kCmdStatusSameNameFileOtherBranch:
        case kCmdStatusSameNameRepositoryOtherBranch:
            ShowErrorDialog(result);
            return FocusNewName();
        default:
            ShowErrorDialog(result);
            return QDialog::reject();
    }
}

CMOXResult CMOXRenameDlg::RenameBranchOrMainline(const CZQString& comment, bool& asked) {
    // asked becomes false only when the user declines the mainline warning; on every other way out
    // the returned status counts.
    asked = true;
    const bool mainline = m_kind == eRenameMainline;
    // Stays null for a plain branch, which is renamed without a progress window. For a mainline it
    // lives until the method returns, and so outlasts the server call that is given its pointer.
    std::unique_ptr<CVRProgressDlg> progress;
    if (mainline) {
        CZQString warning(kMainlineWarning);
        // The placeholder takes the new name, not the old one, so the question reads: rename the
        // mainline to 'Main2'.
        warning.ReplaceCharSequence("%MAINLINE%", m_newName.GetSafeStringPtr());
        // Button 0 is "Rename Mainline"; any other answer counts as a refusal.
        if (VRAskBox(warning, this, QMessageBox::Warning, "Rename Mainline", "Cancel", nullptr,
                     CZQString(kMOXProductName), 0, 1) != 0) {
            asked = false;
            return CMOXResult::Of(kCmdStatusCancelled);
        }
        progress = std::make_unique<CVRProgressDlg>(this, CZQString("Rename mainline"), CZQString("Rename mainline"),
                                                    false, nullptr, g_ppixmapRename, true);
        progress->setRange(0, 10);
        progress->setValue(0);
    }
    if (!m_comms) return CMOXResult::Of(kCmdStatusClientFailure);
    return m_comms->ResultOf(m_comms->RenameBranch(m_mainline.GetSafeStringPtr(), m_branch.GetSafeStringPtr(),
                                                   m_newName.GetSafeStringPtr(), comment.GetSafeStringPtr(),
                                                   mainline, progress.get()));
}

namespace {

// The first link of the settings takes tracker items unless it refuses all
// three kinds.
bool LinkActive(const CMOXZQProRepositoryIntegrationList* settings) {
    // GetAt counts from 1, so index 1 is the first link; the count test comes first so that an
    // empty list is never indexed. Modes 2, 2, 0 still make the link active, modes 2, 2, 2 do not.
    const CMOXZQProRepositoryIntegration* link = settings && settings->GetCount() > 0 ? settings->GetAt(1) : nullptr;
    return link && !(link->m_defectMode == 2 && link->m_testCaseMode == 2 && link->m_requirementMode == 2);
}

}  // namespace

std::unique_ptr<CMOXZQProRepositoryIntegrationList> CMOXRenameDlg::RepositoryIntegrationSettings() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_comms || !doc->IsVUDurIntegrationEnabled()) return nullptr;
    CZQStringList repositories, strings;
    repositories.AddStringToList(m_parentPath);
    // The call hands the list back through a raw pointer, which is wrapped on return so that the
    // caller owns it. Whether settings came is judged by that pointer alone.
    CMOXZQProRepositoryIntegrationList* raw = nullptr;
    m_comms->GetRepoVUDurIntegrationSettings(m_branch, repositories, strings, raw);
    return std::unique_ptr<CMOXZQProRepositoryIntegrationList>(raw);
}

bool CMOXRenameDlg::RenameItem(const CZQString& comment, CMOXResult& result) {
    CMOXClientDoc* doc = GetClientDoc();
    const bool isRepository = m_kind == eRenameRepository;
    if (m_checkRenameInChangelist->isChecked()) {
        // Asked once: the same answer offers attaching to a new changelist
        // and checks a chosen one's attachments.
        const std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings = RepositoryIntegrationSettings();
        // rules.settings only borrows the list, so settings must live until Settle has returned.
        // settingsRead is set even when the pointer is null: the question was asked and simply
        // brought no settings.
        CMOXChangelistSettleRules rules;
        rules.mainline = FirstComponent(m_parentPath);
        rules.branch = m_branch;
        rules.parent = this;
        rules.offerAttach = LinkActive(settings.get());
        rules.settingsRead = true;
        rules.settings = settings.get();
        rules.attachRepository = m_parentPath;
        rules.integrationRepositories.AddStringToList(m_parentPath);
        rules.conflictTitle = isRepository ? "Rename Repository" : "Rename File";
        rules.repositoryConflict = isRepository;
        // Settling comes before anything is sent, so giving up here leaves the item unrenamed and
        // result untouched.
        if (!m_changelist->Settle(rules)) return false;
    } else {
        // Clears the choice of an earlier attempt. If a first try with a changelist was refused
        // and the user then unticks the box, the old id would otherwise still send the rename into
        // that changelist.
        m_changelist->m_chosenId = kMOXNoChangelist;
    }
    const uint32_t chosen = m_changelist->m_chosenId;
    if (chosen == kMOXNoChangelist) {
        const uint8_t status = RenameFileOrRepository(
            this, doc, m_branch.GetSafeStringPtr(), m_parentPath.GetSafeStringPtr(), m_currentName.GetSafeStringPtr(),
            m_newName.GetSafeStringPtr(), comment.GetSafeStringPtr(), m_kind);
        // Without a connection object only the bare status can be given.
        result = m_comms ? m_comms->ResultOf(status) : CMOXResult::Of(status);
        return true;
    }
    if (!m_comms) {
        result = CMOXResult::Of(kCmdStatusClientFailure);
        return true;
    }
    {
        CMOXChangelistEventList events;
        // The event carries both names: m_name finds the item as it is now, m_text is the name it
        // will get. AddEvent takes the pointer and nothing here deletes it.
        auto* event = new CMOXChangelistRenameEvent();
        event->m_computer = m_comms->GetClientDescription();
        event->m_branch = m_branch;
        event->m_repository = m_parentPath;
        event->m_name = m_currentName;
        event->m_isRepository = isRepository;
        event->m_text = m_newName;
        event->SetComment(comment);
        event->m_firstFlag = true;
        events.AddEvent(event);
        result = m_comms->ResultOf(m_comms->AddEventsToChangelist(chosen, &events));
    }
    CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
    CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
    if (attach && fix) {
        // Each action names the item by its current name (its file field).
        for (uint32_t i = 1; i <= attach->GetCount(); ++i) {
            // The list counts from 1, hence the <= in the loop, and null entries are skipped. The
            // changelist id is filled in only now because a new changelist gets its id in Settle.
            if (CMOXAttachAction* action = attach->GetAttachAction(i)) {
                action->m_qualifiedFileName = m_currentName;
                action->m_changelistID = chosen;
            }
        }
        uint8_t fixStatus = kCmdStatusOK;
        CZQString fixText;
        m_comms->AttachToBrindel(*attach, *fix, fixStatus, fixText, 0);
        // A failure here is shown but does not touch result: accept goes on by the status of the
        // rename event alone.
        if (fixStatus != kCmdStatusOK) {
            CZQString prefix(kAttachFixFailed);
            QtReplaceRenamableFieldCodesInCZQString(prefix, doc);
            MOXShowFailure(this, prefix, CMOXResult::Of(fixStatus, fixText));
        }
    }
    return true;
}

void CMOXRenameDlg::ShowErrorDialog(const CMOXResult& result) {
    const uint8_t status = result.status;
    const CZQString& last = result.text;
    // A branch or mainline gets the general failure box for every status; the special texts below
    // concern files and repositories.
    if (IsBranchKind()) {
        MOXShowFailure(this,
                       CZQString(m_kind == eRenameMainline ? "Error renaming mainline branch: "
                                                           : "Error renaming branch: "),
                       result);
        return;
    }
    const bool file = m_kind == eRenameFile;
    // The range test relies on the numeric order of the status values: a status numbered between
    // these two would be treated as a name conflict as well.
    if (status >= kCmdStatusSameNameFile && status <= kCmdStatusSameNameRepositoryOtherBranch) {
        CZQString text = last;
        if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, text);
        VRMessageBox(text, this, QMessageBox::Warning);
    } else if (status == kCmdStatusInvalidName) {
        // The server's own text wins, and the fixed one is used only when none came. The
        // characters it lists must stay in step with the file and repository rows of kKinds.
        CZQString text = last;
        if (text.IsEmpty())
            text = file ? "Invalid filename. A filename cannot be empty or contain the following characters: / \\ * ?"
                        : "Invalid repository name. A repository name cannot be empty or contain the following "
                          "characters: / \\ * ? :";
        VRMessageBox(text, this, QMessageBox::Warning);
    } else {
        MOXShowFailure(this, CZQString(file ? "Error renaming file: " : "Error renaming repository: "), result);
    }
}

void CMOXRenameDlg::RegisterAsRenameOnServerOpener() {
    MOXOpeners::Install<CMOXRenameOnServerOpener>([](const CMOXRenameOnServerRequest& request) {
        // The dialog lives on the stack for one request, and a name is forced only if the request
        // brings one. A path without a parent makes exec return 0, so the opener gets false just
        // as it does after Cancel.
        CMOXRenameDlg dialog(request.parent, request.doc, request.branch, request.path, request.isRepository);
        if (!request.newName.IsEmpty()) dialog.ForceNewName(request.newName);
        return dialog.exec() == QDialog::Accepted;
    });
}

// ---------------------------------------------------------------- layout

void CMOXRenameDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist)};
}
