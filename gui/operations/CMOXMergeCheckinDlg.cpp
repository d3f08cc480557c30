/*
 * Asks what to do with a merged working file and carries out the answer. The constructor creates
 * the widgets, takes the mainline from the file's repository path and then fills and connects the
 * controls. Yes checks the comment, sends the check-in and closes by its status; No goes straight
 * to reject; Cancel undoes the check-out and then rejects. No, Cancel and a failed check-in
 * therefore all end as Rejected, and the result alone does not tell them apart. Both working slots
 * act on the branch, item and mainline stored at construction.
 */
#include "gui/operations/CMOXMergeCheckinDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXMergeCheckinErrorPrefix = "Error checking in merged file:";

namespace {

// "MergeCheckin" is the context under which the translations are looked up, so changing it
// detaches them; a text without a translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("MergeCheckin", text); }

}  // namespace

CMOXMergeCheckinDlg::CMOXMergeCheckinDlg(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* item,
                                         const CZQString& comment, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_MergeCheckInDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_item(item),
      m_comment(comment) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Merge Check In"));
    // Without an item the mainline stays empty, and the comment check and MainlineId are then
    // asked with an empty name.
    if (m_item) GetRootFromRepoPath(m_item->m_repositoryPath, m_mainline);
    InitializeCtrls();
}

CMOXMergeCheckinDlg::~CMOXMergeCheckinDlg() = default;

void CMOXMergeCheckinDlg::BuildForm() {
    setObjectName(QStringLiteral("MergeCheckin"));
    setAccessibleName(Tr("Merge check in dialog"));
    setAccessibleDescription(Tr("Check in, keep checked out or give up a merged file"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    mmpixmapWarning = WithAccessibleTexts(new QLabel(this), "Warning icon", "warning");
    mplabelWarning = WithAccessibleTexts(new QLabel(Tr("Have all merge conflicts been resolved?"), this),
                                         "Question text", "have all merge conflicts been resolved");
    mpeditBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display branch");
    mpeditFile = WithAccessibleTexts(new QLineEdit(this), "File text", "display file");
    mpeditComments = WithAccessibleTexts(new QTextEdit(this), "Comments text", "Enter comments");
    mplblBranchFrom = FormLabel(this, "Branch:", mpeditBranch, Qt::AlignRight);
    mplabelFileTo = FormLabel(this, "File:", mpeditFile, Qt::AlignRight);
    mplblComments = FormLabel(this, "Comments:", mpeditComments, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(mmpixmapWarning, 0, 0);
    grid->addWidget(mplabelWarning, 0, 1);
    grid->addWidget(mplblBranchFrom, 1, 0);
    grid->addWidget(mpeditBranch, 1, 1);
    grid->addWidget(mplabelFileTo, 2, 0);
    grid->addWidget(mpeditFile, 2, 1);
    grid->addWidget(mplblComments, 3, 0);
    grid->addWidget(mpeditComments, 3, 1);
    auto* buttons = new QHBoxLayout();
    m_buttonYes = WithAccessibleTexts(new QPushButton(this), "yes push button", "check in the merged file");
    m_buttonNo = WithAccessibleTexts(new QPushButton(this), "no push button", "keep the file checked out");
    m_buttonCancel = WithAccessibleTexts(new QPushButton(this), "cancel push button", "give up the merge");
    for (QPushButton* button : {m_buttonYes, m_buttonNo, m_buttonCancel}) buttons->addWidget(button);
    grid->addLayout(buttons, 4, 0, 1, 2);
    const QList<QWidget*> order = {mpeditBranch, mpeditFile, mpeditComments, m_buttonYes, m_buttonNo,
                                   m_buttonCancel};
    // Each call links one neighbouring pair, so the six widgets need five calls in this order.
    // InitializeCtrls disables the branch and file fields, which makes the comments the first stop
    // a user reaches.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Needs the widgets from BuildForm, which it uses without testing them. Meant to run once, from
// the constructor: a second call would connect the buttons again, and one click on Yes would then
// run slotDoMergeCheckin twice.
void CMOXMergeCheckinDlg::InitializeCtrls() {
    if (g_ppixmapCheckIn) setWindowIcon(*g_ppixmapCheckIn);
    mmpixmapWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    m_buttonYes->setText(Tr("Yes, check in file"));
    m_buttonNo->setText(Tr("No, keep file checked out"));
    m_buttonCancel->setText(Tr("Cancel"));
    for (QPushButton* button : {m_buttonYes, m_buttonNo, m_buttonCancel})
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SwapQtOkCancelButtonsOnMac(m_buttonNo, m_buttonYes);
    SwapQtOkCancelButtonsOnMac(m_buttonCancel, m_buttonNo);
    mpeditBranch->setText(ToShownQString(m_branch));
    mpeditBranch->setEnabled(false);
    if (m_item) mpeditFile->setText(ToShownQString(m_item->m_repositoryPath) + '/' + ToShownQString(m_item->m_name));
    mpeditFile->setEnabled(false);
    VRQT_SetTextEditForComments(mpeditComments);
    // Written with SetShownField and read back with ShownFieldValue in slotDoMergeCheckin; keep
    // the two helpers paired when changing either side.
    SetShownField(mpeditComments, m_comment);
    connect(m_buttonYes, &QPushButton::clicked, this, &CMOXMergeCheckinDlg::slotDoMergeCheckin);
    // Connected to reject directly, so neither the server nor the working file is touched. By
    // QDialog's default Escape and the window's close button also end in reject, which makes them
    // act as No and not as Cancel.
    connect(m_buttonNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXMergeCheckinDlg::slotCancel);
}

namespace {

// The mainline's unique id from the branch tree the cache holds; empty
// while it is not loaded or does not list the mainline.
CZQString MainlineId(CMOXClientDoc* doc, const CZQString& mainline) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const CMOXBranchTreeModel* model =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return model ? model->FindMainlineUUIDByName(mainline) : CZQString();
}

}  // namespace

// Sends the check-in and closes the dialog with its outcome. The one path that leaves the dialog
// open is a comment refused by the cache's check, so that the user can complete the text and press
// Yes again.
void CMOXMergeCheckinDlg::slotDoMergeCheckin() {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString comment = ShownFieldValue(mpeditComments);
    // Trimmed before the check below, so a comment of nothing but blanks is judged as empty and
    // the same trimmed text is what gets sent.
    comment.TrimRight();
    if (doc && doc->ClientCache() &&
        !doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_mainline,
                                                             kCommentForCheckin))
        return;
    // One check-in request, the local copy left as the check-in leaves it:
    // its metadata line stays only where the server keeps it.
    uint8_t status = kCmdStatusInvalidParameter;
    // When the document, its connection or the item is missing, nothing is sent and the status
    // keeps its starting value, kCmdStatusInvalidParameter, so this case runs through the same
    // failure report and ends as Rejected.
    if (doc && doc->Comms() && m_item)
        status = MOXDesktopCheckinOneFile(this, doc, m_item, m_branch, comment, MainlineId(doc, m_mainline), true);
    // The failure is told by its status's own text (nothing for 0 and 76).
    MOXShowStatusFailure(this, CZQString(kMOXMergeCheckinErrorPrefix), CMOXResult::Of(status),
                         g_ppixmapCheckIn, kMOXTellPartlyFailed);
    // Closes whatever the status was, so a failed check-in cannot be tried again from the same
    // dialog. Only kCmdStatusOK gives Accepted; a status for which no message is shown can still
    // give Rejected.
    done(status == kCmdStatusOK ? QDialog::Accepted : QDialog::Rejected);
}

// Undoes the check-out of the one file in the one branch, then closes through reject whatever came
// of the undo. Without a document or an item it just closes.
void CMOXMergeCheckinDlg::slotCancel() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && m_item) {
        CZQStringList branches;
        branches.AddStringToList(m_branch);
        // The list borrows the item and lets it go again.
        CMOXFileList files;
        // The list takes a pointer to a non-const object, hence the cast; the item stays the
        // property of the dialog's opener.
        files.AddMOXFileListObjToList(const_cast<CMOXFileListObj*>(m_item), false, false);
        const CZQString mainlineId = MainlineId(doc, m_mainline);
        CMOXCachedClientHiddenFile* metadata = nullptr;
        // kFileOverwriteOriginal lets the undo replace the working file, so the merged result is
        // given up together with the check-out.
        MOXDesktopUndoCheckout(this, doc, branches, &files, metadata, mainlineId,
                               kFileOverwriteOriginal, false, false, true, nullptr, nullptr, false,
                               nullptr, nullptr, false);
        // Still null when the undo handed nothing back, which delete accepts. The loop that
        // follows removes position 1, the first one, until the list is empty, before the list
        // itself is destroyed.
        delete metadata;
        while (files.GetCount() > 0) files.RemoveItemsAt(1, 1);
    }
    reject();
}
