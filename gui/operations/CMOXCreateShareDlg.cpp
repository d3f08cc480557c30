#include "gui/framework/document/MOXTellFailure.h"
#include "gui/operations/CMOXCreateShareDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Share", text); }

// The texts of the share's failures when the server sent none, and the
// status returned with each (141, some names already taken, is a success).
struct ShareFailure {
    uint8_t status;
    const char* text;
    uint8_t returned;
};
constexpr ShareFailure kShareFailures[] = {
    {kCmdStatusNoSecurityAccess,
     "Unable to share the selected files/repository because you do not have the required permissions. You must "
     "have permission to share from the source location and the ability to add to the destination location.",
     kCmdStatusNoSecurityAccess},
    {kCmdStatusFileAlreadyExists,
     "Sharing failed because one or more of the selected files conflicts with a file or repository name in the "
     "target repository.",
     kCmdStatusFileAlreadyExists},
    {kCmdStatusRepositoryAlreadyExists,
     "Sharing failed because the selected repository name conflicts with a removed repository in the target "
     "repository.",
     kCmdStatusRepositoryAlreadyExists},
    {kCmdStatusSnapshotBranchAction, "Creating new shared files is not allowed on a Snapshot branch",
     kCmdStatusSnapshotBranchAction},
    {kCmdStatusDestinationInsideSource, "A repository cannot be recursively shared into a descendant.",
     kCmdStatusDestinationInsideSource},
    {kCmdStatusShareConflictsWithDeleted, nullptr, kCmdStatusShareConflictsWithDeleted},
    {kCmdStatusFrozenBranchAction,
     "Unable to share the selected files or repositories because the branch is currently frozen.",
     kCmdStatusFrozenBranchAction},
    {kCmdStatusShareConflictsWithExisting,
     "Some files and repositories could not be shared because items with the same names already exist.", 0},
    {kCmdStatusDatabaseLocked,
     "Error sharing files: You cannot make any changes because the database is currently locked. Please try again "
     "later.",
     kCmdStatusDatabaseLocked},
};
constexpr const char* kShareFailed = "Unable to share the selected files or repositories.";

// The failure's text as the server sent it: empty when the result holds
// only the status's default text, which the connection puts in place of
// none.
CZQString ServerText(const CMOXResult& result) {
    CZQString fallback;
    MOXGetShownErrorTextForCmdStatus(result.status, fallback);
    return result.text == fallback ? CZQString() : result.text;
}

}  // namespace

CMOXCreateShareDlg::CMOXCreateShareDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CMOXFileListObj* source,
                                       const CMOXFileListObj* destination, const CMOXFileList* files,
                                       QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateShareDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch ? branch->Clone() : nullptr),
      m_source(source ? source->Clone() : nullptr),
      m_destination(destination ? destination->Clone() : nullptr),
      m_files(files ? files->Clone() : nullptr) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Share Files"));
    m_repositoryMode = m_source && (m_source->m_flags & CMOXFileListObj::kFlagHasSubRepositories) != 0;
    InitializeCtrls();
}

CMOXCreateShareDlg::~CMOXCreateShareDlg() = default;

void CMOXCreateShareDlg::BuildForm() {
    setObjectName(QStringLiteral("Share"));
    setAccessibleName(Tr("Share files dialog"));
    setAccessibleDescription(Tr("Use this dialog to view share files"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_peditBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display branch");
    m_peditSourceRepo = WithAccessibleTexts(new QLineEdit(this), "Source repository text", "display source repository");
    m_peditFiles = WithAccessibleTexts(new QLineEdit(this), "Files text", "display files");
    m_plabelBranch = FormLabel(this, "Branch:", m_peditBranch, Qt::AlignRight | Qt::AlignVCenter);
    m_plabelSourceRepo = FormLabel(this, "Source Repository:", m_peditSourceRepo, Qt::AlignRight | Qt::AlignVCenter);
    m_plabelFiles = FormLabel(this, "Files:", m_peditFiles, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_plabelBranch, 0, 0);
    grid->addWidget(m_peditBranch, 0, 1);
    grid->addWidget(m_plabelSourceRepo, 1, 0);
    grid->addWidget(m_peditSourceRepo, 1, 1);
    grid->addWidget(m_plabelFiles, 2, 0);
    grid->addWidget(m_peditFiles, 2, 1);
    m_ptreeviewDestination = WithAccessibleTexts(new CMOXRepoTreeView(this), "Destination repository list",
                                                 "Destination repository");
    m_ptreeviewDestination->setObjectName(QStringLiteral("m_ptreeviewDestination"));
    m_ptreeviewDestination->setMinimumSize(300, 150);
    m_plabelDestination = FormLabel(this, "Destination Repository:", m_ptreeviewDestination, Qt::AlignLeft);
    m_plabelDestination->setObjectName(QStringLiteral("TextLabel7"));
    grid->addWidget(m_plabelDestination, 3, 0, 1, 2);
    grid->addWidget(m_ptreeviewDestination, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    m_ptexteditComments = WithAccessibleTexts(new QTextEdit(this), "Comments editable text", "Enter comments");
    m_ptexteditComments->setObjectName(QStringLiteral("m_ptexteditComments"));
    m_plabelComments = FormLabel(this, "&Comments:", m_ptexteditComments, Qt::AlignLeft);
    m_plabelComments->setObjectName(QStringLiteral("TextLabel1"));
    grid->addWidget(m_plabelComments, 5, 0, 1, 2);
    grid->addWidget(m_ptexteditComments, 6, 0, 1, 2);
    m_pcheckboxRecursive = FormCheckBox(this, "Share files &recursively", "share files recursively check box",
                                        "share files recursively");
    m_pcheckboxRecursive->setObjectName(QStringLiteral("m_pcheckboxRecursive"));
    m_pcheckboxRecursive->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    m_pbuttonOK = MOXRowButton(this, Tr("OK"), "m_pbuttonOK", FormText("ok  push button"),
                               FormText("Save changes to share files dialog"));
    m_pbuttonOK->setDefault(true);
    m_pbuttonCancel = MOXRowButton(this, Tr("Cancel"), "m_pbuttonCancel", FormText("cancel push button"),
                                   FormText("cancel changes to share files dialog"));
    grid->addLayout(MOXButtonRow({m_pbuttonOK, m_pbuttonCancel}, MOXRowSpace::kSpacer, {m_pcheckboxRecursive}), 7, 0,
                    1, 2);
    QWidget* order[] = {m_peditBranch,       m_peditSourceRepo,    m_peditFiles, m_ptreeviewDestination,
                        m_ptexteditComments, m_pcheckboxRecursive, m_pbuttonOK,  m_pbuttonCancel};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void CMOXCreateShareDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_source) return;
    if (doc->ClientCache())
        m_treeController.reset(new CMOXRepoTreeViewController(
            &doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>(), m_ptreeviewDestination, this));
    setWindowTitle(Tr("Share Files"));
    if (g_ppixmapShare) setWindowIcon(*g_ppixmapShare);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_peditBranch, background, true);
    m_peditBranch->setText(m_branch ? ToShownQString(m_branch->m_name) : QString());
    SetQtWidgetReadOnly(m_peditSourceRepo, background, true);
    m_peditSourceRepo->setText(ToShownQString(m_source->m_repositoryPath));
    VRQT_SetTextEditForComments(m_ptexteditComments);
    const CMOXFileListObj* first = m_files ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    if (first && !first->IsRepository()) m_repositoryMode = false;
    if (!m_repositoryMode) {
        SetQtWidgetReadOnly(m_peditFiles, background, true);
        PopulateMOXFilesList();
    } else {
        m_plabelFiles->hide();
        m_peditFiles->hide();
    }
    m_pcheckboxRecursive->setVisible(m_repositoryMode);
    m_pbuttonOK->setEnabled(false);
    m_ptreeviewDestination->SetDragAndDropEnabled(false);
    if (m_treeController) {
        CZQString mainline;
        GetRootFromRepoPath(m_source->m_repositoryPath, mainline);
        if (m_branch) m_treeController->SetRepoTreeOnView(m_branch->m_name, mainline);
        connect(m_treeController.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
                &CMOXCreateShareDlg::slotDestinationChanged);
    }
    if (!m_destination || !m_destination->IsRepository() ||
        !m_ptreeviewDestination->SetSelectedRepo(m_destination->m_repositoryPath))
        m_ptreeviewDestination->clearSelection();
    SwapQtOkCancelButtonsOnMac(m_pbuttonOK, m_pbuttonCancel);
    SetQtMacSizeFix(m_pbuttonOK);
    SetQtMacSizeFix(m_pbuttonCancel);
    connect(m_pbuttonOK, &QPushButton::clicked, this, &CMOXCreateShareDlg::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &CMOXCreateShareDlg::reject);
    slotDestinationChanged();
}

void CMOXCreateShareDlg::PopulateMOXFilesList() {
    if (!m_files) return;
    m_peditFiles->clear();
    CZQStringList paths;
    for (uint32_t i = 1; i <= m_files->GetCount(); ++i) {
        const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
        if (!item || item->IsRepository()) continue;
        CZQString path;
        GetFullFilePathnameFromDirectoryAndFilename(item->m_repositoryPath, item->m_name, path, '/');
        paths.AddStringToList(path);
    }
    CZQString text;
    paths.MakeCommaStringFromElements(text, false);
    text.ReplaceChar('\\', '/');
    m_peditFiles->setText(ToShownQString(text));
    m_peditFiles->setCursorPosition(0);
}

void CMOXCreateShareDlg::slotDestinationChanged() {
    m_pbuttonOK->setEnabled(m_treeController && m_treeController->HasRepoSelected());
}

void CMOXCreateShareDlg::slotResizeHeader() { m_ptreeviewDestination->ResizeHeader(); }

void CMOXCreateShareDlg::resizeEvent(QResizeEvent* event) {
    CMOXDialog::resizeEvent(event);
    m_ptreeviewDestination->ResizeHeader();
}

int CMOXCreateShareDlg::exec() {
    m_ptreeviewDestination->ResizeHeader();
    return CMOXDialog::exec();
}

void CMOXCreateShareDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(0), CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_ptreeviewDestination)};
}

void CMOXCreateShareDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString comment = CZQStringFromQString(m_ptexteditComments->toPlainText());
    comment.TrimRightAscii(" ");
    m_destination.reset();
    if (!doc || !m_source || !m_treeController || !m_treeController->HasRepoSelected()) return;
    m_destination.reset(m_treeController->GetSelectedRepo());
    if (!m_destination) return;
    CZQString mainline;
    GetRootFromRepoPath(m_source->m_repositoryPath, mainline);
    if (doc->ClientCache() &&
        !doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline,
                                                             kCommentForShare))
        return;
    const bool recursive = !m_pcheckboxRecursive->isHidden() && m_pcheckboxRecursive->isChecked();
    const uint8_t status = ShareFiles(doc, m_branch ? m_branch->m_name : CZQString(), m_source.get(),
                                      *m_destination, m_files.get(), comment, recursive, this);
    if (status == kCmdStatusOK) QDialog::accept();
}

uint8_t CMOXCreateShareDlg::ShareFiles(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* source,
                                       const CMOXFileListObj& destination, const CMOXFileList* files,
                                       const CZQString& comment, bool recursive, QWidget* parent) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return kCmdStatusClientFailure;
    uint8_t status = kCmdStatusOK;
    CMOXResult result;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        CZQString repository = source ? source->m_repositoryPath : CZQString();
        CZQStringList names;
        CMOXProgressDlg progress(parent, CZQString("Sharing Files"), false, g_ppixmapShare);
        // A group whose names are partly taken (141) was shared for the rest:
        // the groups after it are still sent, and 141 is told at the end.
        bool taken = false;
        CMOXResult takenResult;
        const auto send = [&]() {
            comms->SetLastErrorMessage(CZQString());
            result = comms->ResultOf(
                comms->CreateShare(branch, repository, destination.m_repositoryPath, names, comment, recursive));
            status = result.status;
            if (status == kCmdStatusShareConflictsWithExisting) {
                if (!taken) takenResult = result;
                taken = true;
                status = kCmdStatusOK;
            }
        };
        if (files && !recursive) {
            progress.setRange(0, static_cast<int>(files->GetCount()) + 1);
            progress.show();
            for (uint32_t i = 1; i <= files->GetCount() && status == kCmdStatusOK; ++i) {
                const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
                if (item && !item->IsRepository()) {
                    names.AddStringToList(item->m_name);
                } else if (item) {
                    if (names.GetCount() > 0) {
                        send();
                        names.EmptyListAndDeleteContents();
                    }
                    repository = item->m_repositoryPath;
                }
                progress.setValue(progress.value() + 1);
            }
        }
        if (status == kCmdStatusOK) send();
        if (status == kCmdStatusOK && taken) {
            status = kCmdStatusShareConflictsWithExisting;
            result = takenResult;
        }
        if (progress.isVisible()) {
            progress.setValue(progress.maximum());
            progress.close();
        }
    }
    if (status == kCmdStatusOK) return status;
    const CZQString serverText = ServerText(result);
    if (!serverText.IsEmpty()) {
        MOXTellFailureText(doc, parent, serverText, CMOXResult::Of(status, serverText), QMessageBox::NoIcon,
                           g_ppixmapShare);
        return status;
    }
    const char* text = kShareFailed;
    uint8_t returned = status;
    CZQString defaultText;
    for (const ShareFailure& failure : kShareFailures)
        if (failure.status == status) {
            returned = failure.returned;
            if (failure.text) {
                text = failure.text;
            } else {
                MOXGetDefaultErrorTextForCmdStatus(status, defaultText);
                text = defaultText.GetSafeStringPtr();
            }
        }
    VRMessageBox(CZQString(text), parent, QMessageBox::NoIcon, g_ppixmapShare);
    return returned;
}
