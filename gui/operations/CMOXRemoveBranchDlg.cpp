/*
 * Runs two confirmation dialogs, one for removing a mainline and one for removing or destroying a
 * single branch, on the same form. SetUpForm connects OK to the dialog's own accept, which works
 * in a fixed order: check the comment against the mainline's rule, ask the question, send the
 * request. A comment that fails the rule or a request that fails leaves the dialog open with its
 * input, while answering No closes it as rejected. The mainline request goes through the client
 * cache, the branch request through CMOXComms.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RemoveBranch", text); }

constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowCloseButtonHint;

// The form's common set-up: the read-only fields, the Mac button order,
// OK to accept and Cancel to reject.
template <typename D>
void SetUpForm(D& dialog, QPixmap* icon) {
    if (icon) dialog.setWindowIcon(*icon);
    const QColor background = dialog.palette().color(QPalette::Window);
    SetQtWidgetReadOnly(dialog.m_peditBranch, background, true);
    SetQtWidgetReadOnly(dialog.m_peditFiles, background, true);
    // Keeps pasted text plain, so the field shows no formatting that toPlainText would later drop.
    dialog.m_peditComments->setAcceptRichText(false);
    for (QPushButton* button : {dialog.m_buttonOK, dialog.m_buttonCancel}) SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(dialog.m_buttonOK, dialog.m_buttonCancel);
    QObject::connect(dialog.m_buttonOK, &QPushButton::clicked, &dialog, &D::accept);
    QObject::connect(dialog.m_buttonCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// The mainline's root: the first component of a mainline or repository path.
CZQString RootOf(const CZQString& mainline) {
    CZQString root;
    GetRootFromRepoPath(mainline, root);
    return root;
}

CZQString CommentOf(const QTextEdit& edit) { return CZQStringFromQString(edit.toPlainText()); }

// Without a document or a cache there is no rule to ask, so the comment passes. With no document,
// the accept methods then end in kCmdStatusClientFailure and send nothing.
bool CommentPasses(CMOXClientDoc* doc, const CZQString& comment, QWidget* parent, const CZQString& root) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return !cache || cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), parent, root,
                                                            kCommentForBranchActions);
}

}  // namespace

// ---------------------------------------------------------------- mainline

const char* const CMOXRemoveBaseRepoDlg::kQuestion =
    "The selected mainline branch and all of its child branches, repositories, subrepositories, and files are "
    "about to be removed.\nAre you sure you want to remove the selected mainline branch?";

CMOXRemoveBaseRepoDlg::CMOXRemoveBaseRepoDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_RemoveBaseRepoDlg, parent, kFlags), m_mainline(mainline) {
    // setupUi creates the widgets that InitializeCtrls uses, so it has to run first. Because the
    // call below is made from a constructor, it runs this class's InitializeCtrls even when a
    // subclass overrides it.
    setupUi(this);
    setWindowTitle(Tr("Remove Mainline Branch"));
    InitializeCtrls();
}

CMOXRemoveBaseRepoDlg::~CMOXRemoveBaseRepoDlg() = default;

void CMOXRemoveBaseRepoDlg::InitializeCtrls() {
    SetUpForm(*this, g_ppixmapRemoveMainlineBranch);
    m_labelBranch->setText(Tr("Mainline Branch:"));
    m_peditBranch->setText(ToShownQString(m_mainline));
    m_labelFiles->hide();
    m_peditFiles->hide();
    m_pcheckboxOption->hide();
}

void CMOXRemoveBaseRepoDlg::accept() {
    const CZQString root = RootOf(m_mainline);
    // The rule sees the comment as typed; the request gets it without its
    // trailing blanks.
    CZQString comment = CommentOf(*m_peditComments);
    // A comment of three blanks reaches the rule as three blanks and, once trimmed below, goes out
    // empty.
    if (!CommentPasses(GetClientDoc(), comment, this, root)) return;
    if (!VRMessageBoxYesNo(CZQString(kQuestion), this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return QDialog::reject();
    comment.TrimRight();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const uint8_t status = cache ? cache->RemoveBaseRepo(m_mainline, comment) : uint8_t(kCmdStatusClientFailure);
    if (status == kCmdStatusOK) return QDialog::accept();
    const CMOXResult result = doc && doc->Comms() ? doc->Comms()->ResultOf(status) : CMOXResult::Of(status);
    // Text that came with the result is shown as it stands; without any, the status is told behind
    // a fixed prefix. Neither path closes the dialog.
    if (!result.text.IsEmpty())
        MOXTellFailureText(doc, this, result.text, result, QMessageBox::NoIcon);
    else
        MOXShowStatusFailure(this, CZQString("Error removing mainline branch: "), result);
}

// ---------------------------------------------------------------- branch

const char* const CMOXRemoveBranchDlg::kRemoveQuestion = "Are you sure you want to remove this branch?";
const char* const CMOXRemoveBranchDlg::kDestroyQuestion =
    "Are you sure you want to destroy this branch?\nThere is no undo available.";

CMOXRemoveBranchDlg::CMOXRemoveBranchDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                                         QWidget* parent, bool destroyAllowed)
    : CMOXDialog(doc, kMOXDialogType_RemoveBranchDlg, parent, kFlags),
      m_branch(branch),
      m_mainline(mainline),
      m_destroyAllowed(destroyAllowed) {
    setupUi(this);
    setWindowTitle(Tr("Remove Branch"));
    InitializeCtrls();
}

CMOXRemoveBranchDlg::~CMOXRemoveBranchDlg() = default;

void CMOXRemoveBranchDlg::InitializeCtrls() {
    SetUpForm(*this, g_ppixmapRemoveBranch);
    m_labelBranch->setText(Tr("From mainline branch:"));
    // The form's field names do not match their use here: m_peditBranch shows the mainline, and
    // m_peditFiles shows the branch to be removed.
    m_peditBranch->setText(ToShownQString(m_mainline));
    m_labelFiles->setText(Tr("Remove branch:"));
    m_peditFiles->setText(ToShownQString(m_branch));
    m_pcheckboxOption->setText(Tr("&Permanently destroy branch"));
    m_pcheckboxOption->setChecked(false);
    m_pcheckboxOption->setEnabled(m_destroyAllowed);
    m_pcheckboxOption->show();
}

void CMOXRemoveBranchDlg::accept() {
    // The permission is tested again beside the checkbox, so no destroy is requested while
    // m_destroyAllowed is false, whatever state the box is in.
    const bool destroy = m_destroyAllowed && m_pcheckboxOption->isChecked();
    const CZQString root = RootOf(m_mainline);
    CZQString comment = CommentOf(*m_peditComments);
    // Both ends are trimmed before the rule sees the comment, unlike for a mainline, so a comment
    // of blanks is judged as an empty one.
    comment.TrimLeft();
    comment.TrimRight();
    if (!CommentPasses(GetClientDoc(), comment, this, root)) return;
    if (!VRMessageBoxYesNo(CZQString(destroy ? kDestroyQuestion : kRemoveQuestion), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning))
        return QDialog::reject();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // The request carries m_mainline as the opener gave it, which may be a longer repository path;
    // root, its first component, serves the comment rule alone.
    const CMOXResult result = comms ? comms->RemoveBranch(m_mainline, m_branch, comment, destroy)
                                    : CMOXResult::Of(kCmdStatusClientFailure);
    // This call is reached after a success as well. The dialog closes on an Ok result, so after a
    // failure the user can try again or cancel.
    MOXShowFailure(this, CZQString(destroy ? "Error destroying branch: " : "Error removing branch: "), result);
    if (result.Ok()) QDialog::accept();
}
