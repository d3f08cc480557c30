/*
 * Sends break-share requests either for the shared files of a list or for one whole repository,
 * after showing what is affected and taking a comment. The constructor settles which of the two
 * applies; InitializeCtrls shows or hides the file field and the recursive box by it, and accept
 * builds its requests by it. BuildForm has to run before InitializeCtrls, which fills the widgets
 * made there. accept checks the comment before anything is sent, and closes the dialog only if
 * every request succeeded.
 */
#include "gui/operations/CMOXBreakShareDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

CMOXBreakShareDlg::CMOXBreakShareDlg(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* repository,
                                     const CMOXFileList* files, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_BreakShareDlg, parent), m_branch(branch), m_files(files) {
    // The path is copied, so the repository item is not needed after construction. The file list
    // is kept as a pointer and read again in accept, so it must stay alive until then.
    if (repository) m_repositoryPath = repository->m_repositoryPath;
    // Two conditions together: no files were given, and the repository has sub-repositories. A
    // null list with such a repository gives true; a list of two files gives false whatever the
    // repository is.
    m_wholeRepository = (!files || files->GetCount() == 0) && repository &&
                        (repository->m_flags & CMOXFileListObj::kFlagHasSubRepositories) != 0;
    setModal(true);
    BuildForm();
    // The method is virtual, but during construction the call reaches this class's version, not an
    // override in a derived class.
    InitializeCtrls();
}

CMOXBreakShareDlg::~CMOXBreakShareDlg() = default;

namespace {

// Serves both as the starting width and as the lower bound of the width requested at the end of
// InitializeCtrls.
constexpr int kFormWidth = 500;
constexpr int kWidestFieldText = 800;

}  // namespace

void CMOXBreakShareDlg::BuildForm() {
    setObjectName("BreakShare");
    resize(kFormWidth, 300);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_plabelBranch = new QLabel("Branch:", this);
    m_peditBranch = new QLineEdit(this);
    SetQtAccessibleNames(m_peditBranch, "m_peditBranch", "Branch");
    m_plabelSourceRepo = new QLabel("Source Repository:", this);
    m_peditSourceRepo = new QLineEdit(this);
    SetQtAccessibleNames(m_peditSourceRepo, "m_peditSourceRepo", "Source repository");
    m_plabelFiles = new QLabel("Files", this);
    m_peditFiles = new QLineEdit(this);
    SetQtAccessibleNames(m_peditFiles, "m_peditFiles", "Files whose shares are broken");
    m_plabelBranch->setBuddy(m_peditBranch);
    m_plabelSourceRepo->setBuddy(m_peditSourceRepo);
    m_plabelFiles->setBuddy(m_peditFiles);
    grid->addWidget(m_plabelBranch, 0, 0);
    grid->addWidget(m_peditBranch, 0, 1);
    grid->addWidget(m_plabelSourceRepo, 1, 0);
    grid->addWidget(m_peditSourceRepo, 1, 1);
    grid->addWidget(m_plabelFiles, 2, 0);
    grid->addWidget(m_peditFiles, 2, 1);
    outer->addLayout(grid);
    TextLabel1 = new QLabel("&Comments:", this);
    TextLabel1->setObjectName("TextLabel1");
    m_ptexteditComments = new QTextEdit(this);
    SetQtAccessibleNames(m_ptexteditComments, "m_ptexteditComments", "Comments");
    TextLabel1->setBuddy(m_ptexteditComments);
    outer->addWidget(TextLabel1);
    outer->addWidget(m_ptexteditComments);
    m_pcheckboxRecursive = new QCheckBox("Break shares &recursively", this);
    SetQtAccessibleNames(m_pcheckboxRecursive, "m_pcheckboxRecursive", "Break the shares of sub-repositories too");
    m_pbuttonOK = new QPushButton("OK", this);
    SetQtAccessibleNames(m_pbuttonOK, "m_pbuttonOK", "Break the shares");
    // Enter in one of the line edits presses OK; in the comment editor it starts a new line
    // instead.
    m_pbuttonOK->setDefault(true);
    m_pbuttonCancel = new QPushButton("Cancel", this);
    SetQtAccessibleNames(m_pbuttonCancel, "m_pbuttonCancel", "Close without breaking shares");
    outer->addLayout(MOXButtonRow({m_pbuttonOK, m_pbuttonCancel}, MOXRowSpace::kStretch, {m_pcheckboxRecursive}));
    // Each call places its second widget right after its first, so the pairs must stay chained in
    // this order to give one path from the branch field to Cancel.
    setTabOrder(m_peditBranch, m_peditSourceRepo);
    setTabOrder(m_peditSourceRepo, m_peditFiles);
    setTabOrder(m_peditFiles, m_ptexteditComments);
    setTabOrder(m_ptexteditComments, m_pcheckboxRecursive);
    setTabOrder(m_pcheckboxRecursive, m_pbuttonOK);
    setTabOrder(m_pbuttonOK, m_pbuttonCancel);
    connect(m_pbuttonOK, &QPushButton::clicked, this, &CMOXBreakShareDlg::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &CMOXBreakShareDlg::reject);
}

void CMOXBreakShareDlg::InitializeCtrls() {
    setWindowTitle("Break Shares");
    if (g_ppixmapBreakShare) setWindowIcon(*g_ppixmapBreakShare);
    // Read-only fields take the window's own colour, so they do not look like something to type
    // into.
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_peditBranch, background, true);
    SetQtWidgetReadOnly(m_peditSourceRepo, background, true);
    SetQtWidgetReadOnly(m_peditFiles, background, true);
    m_peditBranch->setText(ToShownQString(m_branch));
    m_peditSourceRepo->setText(ToShownQString(m_repositoryPath));
    const bool showFiles = !m_wholeRepository && m_files && m_files->GetCount() > 0;
    if (showFiles) PopulateFileListToEditor(m_files, m_peditFiles);
    m_plabelFiles->setVisible(showFiles);
    m_peditFiles->setVisible(showFiles);
    // accept reads this box without asking whether it is visible. It has to start unchecked, so
    // that a request for listed files, where the box is hidden, goes out as not recursive.
    m_pcheckboxRecursive->setChecked(false);
    m_pcheckboxRecursive->setVisible(m_wholeRepository);
    // Only the plain text is sent, so formatting pasted into the editor would be lost anyway.
    m_ptexteditComments->setAcceptRichText(false);
    // The form's width at least, and the fields' values whole where the
    // screen has the room.
    RequestWidthShowingFields({m_peditBranch, m_peditSourceRepo, m_peditFiles}, kFormWidth, kWidestFieldText);
}

void CMOXBreakShareDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CZQString mainline;
    GetRootFromRepoPath(m_repositoryPath, mainline);
    CZQString comment = CZQString::fromUTF8(m_ptexteditComments->toPlainText().toUtf8().constData());
    // Trimmed before the check below, so that a comment of nothing but blanks counts as empty
    // where the mainline requires one.
    comment.TrimRight();
    if (!doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline,
                                                             kCommentForShare))
        return;
    const bool recursive = m_pcheckboxRecursive->isChecked();
    CZQString repository = m_repositoryPath;
    CZQStringList batch;
    // One request per repository of the list; the first that fails is the
    // one reported, and the dialog stays open for the shares still there.
    CMOXResult result;
    // Captures by reference, so each call sends the repository and batch as they stand at that
    // moment. A failure does not stop later calls; it only keeps their results from replacing it.
    const auto send = [&]() {
        // Cleared first, so that the words of an earlier request are not taken for this one's.
        comms->SetLastErrorMessage(CZQString());
        const CMOXResult sent = comms->ResultOf(comms->BreakShare(m_branch, repository, batch, comment, recursive));
        if (result.Ok()) result = sent;
    };
    // Positions start at 1. For the list R1, a (shared), b (not shared), R2, c (shared), reaching
    // R2 sends a for R1 and empties the batch, b is passed over, and the call after the loop sends
    // c for R2. For a whole repository the loop does not run, and that last call sends the
    // repository with an empty batch.
    for (uint32_t i = 1; !m_wholeRepository && m_files && i <= m_files->GetCount(); ++i) {
        const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
        if (!item) continue;
        if (item->IsRepository()) {
            if (batch.GetCount() > 0) {
                send();
                batch.EmptyListAndDeleteContents();
            }
            repository = item->m_repositoryPath;
        } else if ((item->m_flags & CMOXFileListObj::kFlagShared) != 0) {
            batch.AddStringToList(item->m_name);
        }
    }
    send();
    const uint8_t status = result.status;
    // Set before the result is looked at, because some requests may have gone through even when
    // another failed.
    m_attempted = true;
    if (result.Ok()) return CMOXDialog::accept();
    // One box an outage, whatever words the failure came with: the status
    // bar tells the rest of it.
    const bool outOfReach = status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError;
    if (outOfReach && !CMOXServerOutage::Instance().ShouldTell(status)) return;
    // The most specific words win: the text that came with the failure, then the connection
    // message, then the checked-out case, then the general status message.
    if (!result.text.IsEmpty()) {
        VRMessageBox(result.text, this, QMessageBox::Warning);
    } else if (outOfReach) {
        VRMessageBox(MOXConnectFailedText(comms->GetServerAddress(), comms->GetServerPort()), this,
                     QMessageBox::Warning);
    } else if (status == kCmdStatusRemoveCheckedOutFile) {
        VRMessageBox("Unable to break the shares: Cannot break the share on a checked out file.", this,
                     QMessageBox::Warning);
    } else {
        MOXShowStatusFailure(this, CZQString("Error breaking shares: "), result);
    }
}
