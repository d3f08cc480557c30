#include "gui/operations/CMOXCreateRepositoryDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/MOXDesktopCreateRepository.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXCreateRepoNoParentText = "You must specify a parent repository.";
const char* const kMOXCreateRepoNoNameText = "You must specify a repository name.";

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CreateRepository", text); }

constexpr int kMaxNameLength = 255;
constexpr int kMaxFolderLength = 2048;

const char kErrorPrefix[] = "Error creating repository: ";
const char kFixFailedText[] =
    "Attaching the files to %DFLP_L% was successful, but there was an error attempting to fix %DFLP_L%:\n";

bool EndsWithSeparator(const QString& path) { return path.endsWith('/') || path.endsWith('\\'); }

void WarnBox(QWidget* parent, const CZQString& text, QMessageBox::Icon icon = QMessageBox::Warning) {
    VRMessageBox(text, parent, icon, g_ppixmapCreateRepo);
}

}  // namespace

// ---------------------------------------------------------------- the form

CMOXCreateRepositoryDlg::CMOXCreateRepositoryDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                 const CZQString& parentRepository,
                                                 const CZQString& parentWorkingDir, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateRepository, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_parentRepository(parentRepository),
      m_parentWorkingDir(parentWorkingDir),
      m_mainline(MOXMainlineOf(parentRepository)) {
    setModal(true);
    m_nameValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, kMaxNameLength);
    m_folderValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxFolderLength);
    BuildForm();
    setWindowTitle(Tr("Create Repository"));
    m_nameValidator->SetCustomCharsToRestrict(CZQString(":/\\?*"));
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    InitializeCtrls();
}

CMOXCreateRepositoryDlg::~CMOXCreateRepositoryDlg() = default;

void CMOXCreateRepositoryDlg::BuildForm() {
    setObjectName(QStringLiteral("CreateRepository"));
    setAccessibleName(Tr("Create repository dialog"));
    setAccessibleDescription(Tr("Use this dialog to create repository"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display branch");
    m_editParent = WithAccessibleTexts(new QLineEdit(this), "Parent Repository text", "display parent repository");
    m_editRepoName =
        WithAccessibleTexts(new QLineEdit(this), "New repository editable text", "Enter new repository");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, right);
    m_labelParentRepo = FormLabel(this, "Parent repository:", m_editParent, right);
    m_labelRepo = FormLabel(this, "New &repository:", m_editRepoName, right);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelParentRepo, 1, 0);
    grid->addWidget(m_editParent, 1, 1);
    grid->addWidget(m_labelRepo, 2, 0);
    grid->addWidget(m_editRepoName, 2, 1);
    m_texteditComments = WithAccessibleTexts(new QTextEdit(this), "Comments editable text", "Enter comments");
    m_labelComments = FormLabel(this, "&Comments:", m_texteditComments, Qt::AlignLeft);
    grid->addWidget(m_labelComments, 3, 0, 1, 2);
    grid->addWidget(m_texteditComments, 4, 0, 1, 2);

    m_groupSetWorkingDir = new QGroupBox(Tr("Set Working Directory"), this);
    m_groupSetWorkingDir->setObjectName(QStringLiteral("m_groupSetWorkingDir"));
    auto* group = new QGridLayout(m_groupSetWorkingDir);
    m_editWorkingDir = WithAccessibleTexts(new QLineEdit(m_groupSetWorkingDir), "Working directory editable text",
                                           "Enter Working directory");
    m_labelWorkingDir = FormLabel(m_groupSetWorkingDir, "&Working directory:", m_editWorkingDir, right);
    m_buttonBrowse =
        WithAccessibleTexts(new QPushButton(Tr("Br&owse..."), m_groupSetWorkingDir), "browse push button", "browse");
    m_checkRecursive =
        FormCheckBox(m_groupSetWorkingDir, "&Allow child repositories to inherit this working directory",
                     "allow child repositories to inherit this working directory check box",
                     "Allow child repositories to inherit this working directory");
    m_checkInheritParent = FormCheckBox(m_groupSetWorkingDir, "&Inherit working directory from parent",
                                        "inherit working directory from parent check box",
                                        "Inherit working directory from parent");
    group->addWidget(m_labelWorkingDir, 0, 0);
    group->addWidget(m_editWorkingDir, 0, 1);
    group->addWidget(m_buttonBrowse, 0, 2);
    group->addWidget(m_checkRecursive, 1, 0, 1, 3);
    group->addWidget(m_checkInheritParent, 2, 0, 1, 3);
    grid->addWidget(m_groupSetWorkingDir, 5, 0, 1, 2);

    m_frameChangelist = new CMOXProgressiveDisclosureControl(this, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    auto* section = new QGridLayout(m_frameChangelist);
    m_checkCheckInChangelist = FormCheckBox(
        m_frameChangelist, "Cr&eate repository as part of the following changelist:",
        "create repository as part of the following changelist check box",
        "Create repository as part of the following changelist");
    m_checkCheckInChangelist->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    m_comboChangelistName = WithAccessibleTexts(new QComboBox(m_frameChangelist),
                                                "Create repository as part of the following changelist combo box",
                                                "Create repository as part of the following changelist");
    m_checkShowPendingChangelistsAfter = FormCheckBox(
        m_frameChangelist, "&View pending changelists after create repository",
        "view pending changelists after create repository check box",
        "View pending changelists after create repository");
    m_checkShowPendingChangelistsAfter->setShortcut(QKeySequence(QStringLiteral("Alt+V")));
    section->addWidget(m_checkCheckInChangelist, 0, 0);
    section->addWidget(m_comboChangelistName, 0, 1);
    section->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 6, 0, 1, 2);

    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, FormText("ok push button"),
                              FormText("Save changes to create repository"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, FormText("cancel push button"),
                                  FormText("cancel changes to create repository"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 7, 0, 1, 2);

    QWidget* order[] = {m_editBranch, m_editParent, m_editRepoName, m_texteditComments, m_editWorkingDir,
                        m_buttonBrowse, m_checkRecursive, m_checkInheritParent, m_frameChangelist,
                        m_checkCheckInChangelist, m_comboChangelistName, m_checkShowPendingChangelistsAfter,
                        m_buttonOK, m_buttonCancel};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void CMOXCreateRepositoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Create Repository"));
    if (g_ppixmapCreateRepo) setWindowIcon(QIcon(*g_ppixmapCreateRepo));
    m_frameChangelist->Init(Tr("Changelist options"), this);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editParent, background, false);
    SetQtWidgetReadOnly(m_editBranch, background, false);
    SetShownField(m_editParent, m_parentRepository);
    m_editBranch->setText(ToShownQString(m_branch));
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXCreateRepositoryDlg::slotBrowse);
    connect(m_checkInheritParent, &QCheckBox::clicked, this, &CMOXCreateRepositoryDlg::slotInheritFromParentClicked);
    connect(m_editRepoName, &QLineEdit::textChanged, this, &CMOXCreateRepositoryDlg::slotInheritFromParentClicked);
    m_checkInheritParent->setChecked(!m_parentWorkingDir.IsEmpty());
    m_editRepoName->setValidator(m_nameValidator);
    m_editWorkingDir->setValidator(m_folderValidator);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonBrowse}) SetQtMacSizeFix(button);
    // The box from the user's default or the mainline's rule, before the
    // toggle is connected; "<New changelist>" first.
    m_changelist->SetUp(m_mainline);
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this, [this] { slotCreateRepoChangelistToggled(); });
    slotCreateRepoChangelistToggled(GetClientDoc() ? m_changelist->FirstSelection() : kMOXNoChangelist);
    VRQT_SetTextEditForComments(m_texteditComments);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXCreateRepositoryDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotInheritFromParentClicked();
}

CZQString CMOXCreateRepositoryDlg::GetRepoName() const {
    return m_editRepoName ? CZQStringFromQString(m_editRepoName->text().trimmed()) : CZQString();
}

CZQString CMOXCreateRepositoryDlg::GetParentRepoName() const { return ShownFieldValue(m_editParent); }

CZQString CMOXCreateRepositoryDlg::GetRepoWorkingDirectory() const {
    return CZQStringFromQString(QDir::toNativeSeparators(ToQString(ShownFieldValue(m_editWorkingDir))));
}

CZQString CMOXCreateRepositoryDlg::GetComments() const {
    QString text = m_texteditComments->toPlainText();
    while (text.endsWith(' ')) text.chop(1);
    return CZQStringFromQString(text);
}

void CMOXCreateRepositoryDlg::slotInheritFromParentClicked() {
    if (m_checkInheritParent->isChecked()) {
        QString folder = ToQString(m_parentWorkingDir);
        if (!folder.isEmpty()) {
            if (!EndsWithSeparator(folder)) folder += '/';
            folder += m_editRepoName->text();
        }
        SetShownTextField(m_editWorkingDir, CZQStringFromQString(QDir::toNativeSeparators(folder)));
        m_editWorkingDir->setEnabled(false);
        m_buttonBrowse->setEnabled(false);
        m_checkRecursive->setChecked(false);
        m_checkRecursive->setEnabled(false);
    } else {
        m_editWorkingDir->setEnabled(true);
        m_buttonBrowse->setEnabled(true);
        m_checkRecursive->setEnabled(true);
        m_checkRecursive->setChecked(true);
    }
}

void CMOXCreateRepositoryDlg::slotCreateRepoChangelistToggled(uint32_t select) {
    m_changelist->Load(m_branch, m_mainline, select);
    if (m_checkCheckInChangelist->isChecked()) {
        m_checkShowPendingChangelistsAfter->setEnabled(true);
        m_comboChangelistName->setEnabled(true);
        // A repository made through a changelist gets no folder here.
        m_checkInheritParent->setChecked(true);
        slotInheritFromParentClicked();
        m_groupSetWorkingDir->setEnabled(false);
    } else {
        m_checkShowPendingChangelistsAfter->setEnabled(false);
        m_checkShowPendingChangelistsAfter->setChecked(false);
        m_comboChangelistName->setEnabled(false);
        m_groupSetWorkingDir->setEnabled(true);
        slotInheritFromParentClicked();
    }
}

void CMOXCreateRepositoryDlg::SetEditChangelistEvent(uint32_t changelistId) {
    m_changelist->LockTo(changelistId, m_branch, m_mainline);
    slotCreateRepoChangelistToggled();
    m_checkCheckInChangelist->setEnabled(false);
    m_checkShowPendingChangelistsAfter->setChecked(false);
    m_checkShowPendingChangelistsAfter->setEnabled(false);
    m_comboChangelistName->setEnabled(false);
    m_checkInheritParent->setChecked(true);
    slotInheritFromParentClicked();
    m_groupSetWorkingDir->setEnabled(false);
}

void CMOXCreateRepositoryDlg::SetEditedEvent(const CMOXChangelistEvent* event) {
    m_editedEvent.reset();
    if (!event) return;
    CMOXChangelistEvent* copy = event->Clone();
    if (copy) copy->CopyFrom(*event);
    m_editedEvent.reset(copy);
}

void CMOXCreateRepositoryDlg::slotBrowse() {
    const QString caption = Tr("Select Working Directory Folder");
    const QString start = ToQString(ShownFieldValue(m_editWorkingDir));
    CMOXClientDoc* doc = GetClientDoc();
    const QString chosen =
        doc ? doc->GetBrowsePathMgr().getExistingDirectory(CMOXBrowsePathMgr::kSetWorkingDirectoryBrowse, this,
                                                           caption, start)
            : QFileDialog::getExistingDirectory(this, caption, start);
    if (!chosen.isEmpty()) m_editWorkingDir->setText(QDir::toNativeSeparators(chosen));
}

void CMOXCreateRepositoryDlg::Warn(const char* text) { WarnBox(this, CZQString(text)); }

// ---------------------------------------------------------------- OK

void CMOXCreateRepositoryDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_editParent->text().isEmpty()) {
        Warn(kMOXCreateRepoNoParentText);
        return;
    }
    const CZQString comments = GetComments();
    const CZQString name = GetRepoName();
    if (name.IsEmpty()) {
        Warn(kMOXCreateRepoNoNameText);
        m_editRepoName->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool throughChangelist = m_checkCheckInChangelist->isChecked();
    const bool inherit = m_checkInheritParent->isChecked();
    if (!throughChangelist && !inherit && MOXIsRelativeWorkingFolder(GetRepoWorkingDirectory())) {
        Warn(kMOXCreateRepoRelativeFolderText);
        m_editWorkingDir->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!doc || !doc->ClientCache() || !doc->Comms() ||
        !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this, m_mainline,
                                                             kCommentForAdd))
        return;
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch;
    rules.parent = this;
    rules.offerAttach = true;
    rules.attachRepository = GetParentRepoName();
    rules.integrationRepositories.AddStringToList(GetParentRepoName());
    rules.conflictTitle = CZQStringFromQString(windowTitle());
    // A new repository attaches nothing: a changelist's tracker links are
    // not checked against the parent's connection.
    rules.checkAttachActions = false;
    if (!m_changelist->Settle(rules)) return;
    const uint32_t changelistId = throughChangelist ? m_changelist->m_chosenId : kMOXNoChangelist;
    if (!throughChangelist) m_changelist->m_chosenId = kMOXNoChangelist;

    uint8_t result = kCmdStatusClientFailure;
    bool created = false;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        QString full = ToQString(ShownFieldValue(m_editParent));
        if (!EndsWithSeparator(full)) full += '/';
        full += ToQString(name);
        const CZQString fullPath = CZQStringFromQString(full);
        CMOXComms* comms = doc->Comms();
        CMOXConnectionScope connection(*doc);
        const uint8_t connected = connection.Status();
        if (connected == kCmdStatusServerNotFound || connected == kCmdStatusCommunicationError) {
            MOXTellConnectFailed(this, *comms, connected, QMessageBox::NoIcon, g_ppixmapCreateRepo);
            result = connected;
        } else if (connected != kCmdStatusOK) {
            MOXShowFailure(this, CZQString(kErrorPrefix), comms->ResultOf(connected), g_ppixmapCreateRepo);
            result = connected;
        } else {
            if (changelistId == kMOXNoChangelist) {
                result = MOXDesktopCreateRepository(this, doc, m_branch, name, fullPath, GetParentRepoName(),
                                                    comments, GetRepoWorkingDirectory(), inherit,
                                                    m_checkRecursive->isChecked(),
                                                    doc->GetUserOptions().GetAlwaysCreateLocalDir(), true, nullptr,
                                                    false, &created);
            } else {
                result = HandleCreateRepositoryAsPartOfChangelist(
                    this, doc, m_branch, name, fullPath, GetParentRepoName(), comments, GetRepoWorkingDirectory(),
                    false, false, changelistId, m_changelist->GetNewAttachActions(), m_changelist->GetNewFixActions(),
                    m_editedEvent.get());
                if (result != kCmdStatusOK) {
                    MOXShowFailure(this, CZQString(kErrorPrefix), comms->ResultOf(result), g_ppixmapCreateRepo);
                }
                created = result == kCmdStatusOK;
            }
        }
    }
    // A repository that exists now is never offered for another try: that
    // could only fail as already existing.
    if (!created && result != kCmdStatusOK) return;
    if (result == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, m_mainline, changelistId);
    QDialog::accept();
}

bool CMOXCreateRepositoryDlg::event(QEvent* event) {
    if (event->type() == QEvent::Hide && GetClientDoc() && GetConfiguration() && m_changelist)
        m_changelist->Remember();
    return CMOXDialog::event(event);
}

// ---------------------------------------------------------------- the operations

uint8_t CMOXCreateRepositoryDlg::HandleCreateRepositoryAsPartOfChangelist(
    QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& name, const CZQString& fullPath,
    const CZQString& parentPath, const CZQString& comments, const CZQString& workingDir, bool, bool,
    uint32_t changelistId, CMOXAttachActionList* attachActions, const CMOXFixDefectActionList* fixActions,
    const CMOXChangelistEvent* replaces) {
    (void)fullPath;
    (void)workingDir;
    if (!doc || !doc->Comms()) return kCmdStatusClientFailure;
    CMOXComms& comms = *doc->Comms();
    uint8_t status;
    {
        CMOXChangelistEventList events;
        auto* event = new CMOXChangelistCreateRepositoryEvent();
        event->m_branch = branch;
        event->m_repository = parentPath;
        event->m_name = name;
        event->m_computer = comms.GetClientDescription();
        event->SetComment(comments);
        events.AddEvent(event);
        status = comms.AddEventsToChangelist(changelistId, &events);
    }
    // The edited event goes once its replacement is in; an event of the
    // same path was replaced by the add itself.
    if (status == kCmdStatusOK && replaces) {
        const QString before = ToQString(replaces->m_repository) + '/' + ToQString(replaces->m_name);
        const QString after = ToQString(parentPath) + '/' + ToQString(name);
        if (before.compare(after, Qt::CaseInsensitive) != 0) {
            CZQStringList names, paths;
            names.AddStringToList(replaces->m_name);
            paths.AddStringToList(replaces->m_repository);
            status = comms.RemoveActionsFromChangelist(MOXMainlineOf(parentPath), changelistId, names, paths);
        }
    }
    if (attachActions && fixActions) {
        for (uint32_t i = 1; i <= attachActions->GetCount(); ++i)
            if (CMOXAttachAction* action = attachActions->GetAttachAction(i)) action->SetChangelistID(changelistId);
        uint8_t fixStatus = kCmdStatusOK;
        CZQString fixError;
        comms.AttachToBrindel(*attachActions, *fixActions, fixStatus, fixError, 0);
        if (fixStatus != kCmdStatusOK) {
            CZQString prefix(kFixFailedText);
            QtReplaceRenamableFieldCodesInCZQString(prefix, doc);
            MOXShowFailure(parent, prefix, CMOXResult::Of(fixStatus, fixError));
        }
    }
    return status;
}

// ---------------------------------------------------------------- layout

void CMOXCreateRepositoryDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist)};
}
