/*
 * Changes a workspace branch (type 0) in one of two ways: into a baseline (type 1) or over to
 * another owner, optionally with a new name and a comment. The two combo boxes lock each other so
 * that a single kind of change can be chosen. On OK, accept gathers the fields into one request,
 * checks the comment rule and sends it. The caller's branch record is updated only after the
 * server has agreed, so a refusal or Cancel leaves it as it was.
 */
#include "gui/workdirs/CChangeBranchTypeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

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
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"
#include "records/MOX_Constants.h"

namespace {
// Marks a missing user: the owner when there is no branch, and the result of a lookup that finds
// nobody.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
// The statuses treated specially: 165 and 166 concern the new name and return the user to it, 106
// leaves the dialog open for another try, and 170 leads to the question about related branches.
constexpr uint8_t kStatusIllegalName = 165;
constexpr uint8_t kStatusNameNotUnique = 166;
constexpr uint8_t kStatusCacheBusy = 106;
constexpr uint8_t kStatusWorkspaceAncestors = 170;

QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// The branch's repository path, or its name when it has none.
CZQString FirstText(const CMOXBranch& branch) {
    return branch.m_rootRepositoryPath.IsEmpty() ? branch.m_name : branch.m_rootRepositoryPath;
}
}  // namespace

CChangeBranchTypeDlg::CChangeBranchTypeDlg(CMOXClientDoc* doc, QWidget* parent, CMOXBranch* branch)
    : CMOXDialog(doc, kMOXDialogType_ChangeBranchTypeDlg, parent), m_branch(branch) {
    setModal(true);
    setSizeGripEnabled(true);
    m_fixedHeight = true;
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Places a label and its field in one grid row. The field is also the label's buddy, so the
    // fields are created before the first call.
    auto label = [&](int at, const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(buddy);
        grid->addWidget(l, at, 0);
        grid->addWidget(buddy, at, 1);
    };
    m_editRepository = new QLineEdit(this);
    m_editBranch = new QLineEdit(this);
    m_editCurrentOwner = new QLineEdit(this);
    m_comboType = new QComboBox(this);
    m_comboOwner = new QComboBox(this);
    m_editNewName = new QLineEdit(this);
    label(0, "Repository:", m_editRepository);
    label(1, "Branch:", m_editBranch);
    label(2, "Current Owner:", m_editCurrentOwner);
    label(3, "Branch Type:", m_comboType);
    label(4, "New Owner:", m_comboOwner);
    label(5, "New Branch Name:", m_editNewName);
    auto* commentsLabel = new QLabel(QStringLiteral("Comments:"), this);
    m_editComments = new QTextEdit(this);
    commentsLabel->setBuddy(m_editComments);
    box->addWidget(commentsLabel);
    box->addWidget(m_editComments);
    m_buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_buttonOK = new QPushButton(QStringLiteral("OK"), this);
    m_buttonOK->setDefault(true);
    m_buttonOK->setFocusPolicy(Qt::StrongFocus);
    m_buttonCancel->setFocusPolicy(Qt::StrongFocus);
    row->addStretch();
    row->addWidget(m_buttonCancel);
    row->addWidget(m_buttonOK);
    outer->addLayout(grid);
    outer->addLayout(box);
    outer->addLayout(row);

    m_comboType->setEditable(false);
    m_comboOwner->setEditable(false);
    // The position in the list is the branch type: item 0 is a workspace, item 1 a baseline. The
    // slots and accept test the index directly, so the order must not change.
    m_comboType->addItem(IconOf(g_ppixmapBranchWorkspace), ToQString(GetBranchTypeNameFromType(0)));
    m_comboType->addItem(IconOf(g_ppixmapBranch), ToQString(GetBranchTypeNameFromType(1)));
    m_comboType->setCurrentIndex(0);
    // accept reads the comment as plain text, so pasted formatting is not taken in. With tab
    // changing the focus, the Tab key leaves the box instead of inserting a character.
    m_editComments->setAcceptRichText(false);
    m_editComments->setTabChangesFocus(true);
    m_editComments->setFocusPolicy(Qt::WheelFocus);
    SetQtWidgetReadOnly(m_editRepository, palette().color(QPalette::Window), true);
    m_editBranch->setReadOnly(true);
    m_editCurrentOwner->setReadOnly(true);
    SetQtWidgetReadOnly(m_editNewName, palette().color(QPalette::Window), true);
    if (m_branch) {
        m_editRepository->setText(ToShownQString(FirstText(*m_branch)));
        m_editBranch->setText(ToShownQString(m_branch->m_name));
        // accept reads this field with ShownFieldValue and compares it with m_name; a name left
        // alone must compare equal, or it would be sent as a rename.
        SetShownField(m_editNewName, m_branch->m_name);
    }
    FillOwners();
    setTabOrder(m_editRepository, m_editBranch);
    setTabOrder(m_editBranch, m_editCurrentOwner);
    setTabOrder(m_editCurrentOwner, m_comboType);
    setTabOrder(m_comboType, m_comboOwner);
    setTabOrder(m_comboOwner, m_editNewName);
    setTabOrder(m_editNewName, m_editComments);
    setTabOrder(m_editComments, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    languageChange();

    connect(m_buttonOK, &QPushButton::clicked, this, &CChangeBranchTypeDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CChangeBranchTypeDlg::reject);
    // activated is emitted for the user's choices only, so selecting an entry from code, as
    // FillOwners does, runs none of these slots. For each combo box the slots run in the order
    // connected.
    connect(m_comboType, QOverload<int>::of(&QComboBox::activated), this, &CChangeBranchTypeDlg::slotBranchTypeChanged);
    connect(m_comboType, QOverload<int>::of(&QComboBox::activated), this,
            &CChangeBranchTypeDlg::slotBranchTypeOrOwnerChanged);
    connect(m_comboOwner, QOverload<int>::of(&QComboBox::activated), this, &CChangeBranchTypeDlg::slotOwnerChanged);
    connect(m_comboOwner, QOverload<int>::of(&QComboBox::activated), this,
            &CChangeBranchTypeDlg::slotBranchTypeOrOwnerChanged);
}

CChangeBranchTypeDlg::~CChangeBranchTypeDlg() = default;

void CChangeBranchTypeDlg::languageChange() { setWindowTitle(QStringLiteral("Change Branch Type")); }

// The first pass finds the current owner's name, the second fills the list with active users and
// the owner, even when the owner is inactive. With user 4 active and 7 and 9 inactive, 9 being the
// owner, the list holds 4 and 9. Without a cache or user list both owner fields stay empty.
void CChangeBranchTypeDlg::FillOwners() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const auto users = cache ? cache->GetUserSummaryList(this, false) : nullptr;
    const uint32_t owner = m_branch ? m_branch->m_ownerUserID : kNoID;
    if (users)
        for (const CMOXUserDetail* user : *users)
            if (user && user->GetDBRecordID() == owner) m_currentOwner = user->m_userName;
    if (users)
        for (const CMOXUserDetail* user : *users)
            if (user && (user->m_active || user->GetDBRecordID() == owner))
                m_comboOwner->addItem(ToShownQString(user->m_userName));
    m_editCurrentOwner->setText(ToShownQString(m_currentOwner));
    // Preselects the current owner, so that the dialog opens with no change chosen.
    for (int i = 0; i < m_comboOwner->count(); ++i)
        if (m_comboOwner->itemText(i).compare(ToShownQString(m_currentOwner), Qt::CaseInsensitive) == 0) {
            m_comboOwner->setCurrentIndex(i);
            break;
        }
}

// The combo box stores names only, so the choice is turned back into a record id by comparing
// shown names without regard to case; the first match wins. kNoID is returned for an empty list or
// name, a missing cache or user list, or an unknown name.
uint32_t CChangeBranchTypeDlg::GetSelectedUserID() const {
    const QString name = m_comboOwner->currentText();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (m_comboOwner->count() == 0 || name.isEmpty() || !cache) return kNoID;
    const auto users = cache->GetUserSummaryList(nullptr, false);
    if (!users) return kNoID;
    for (const CMOXUserDetail* user : *users)
        if (user && ToShownQString(user->m_userName).compare(name, Qt::CaseInsensitive) == 0) return user->GetDBRecordID();
    return kNoID;
}

int CChangeBranchTypeDlg::exec() {
    // Only workspace branches can be changed here. For any other type the dialog is not shown, and
    // 0 reads as a cancel.
    if (!GetClientDoc() || !m_branch || m_branch->m_type != 0) return 0;
    return CMOXDialog::exec();
}

// A baseline gets no owner, so the owner can be chosen only while the type is still workspace.
void CChangeBranchTypeDlg::slotBranchTypeChanged(int index) { m_comboOwner->setEnabled(index == 0); }

// The counterpart for the type: picking another owner locks it at workspace, and going back to the
// current owner frees it again.
void CChangeBranchTypeDlg::slotOwnerChanged() {
    m_comboType->setEnabled(m_comboOwner->currentText().compare(ToShownQString(m_currentOwner), Qt::CaseInsensitive) == 0);
}

void CChangeBranchTypeDlg::slotBranchTypeOrOwnerChanged() {
    // Name and comment only accompany a type or owner change, so they are editable only while one
    // is chosen. Returning both boxes to their first state locks them again.
    const bool unchanged = m_comboType->currentIndex() == 0 &&
                           m_comboOwner->currentText().compare(ToShownQString(m_currentOwner), Qt::CaseInsensitive) == 0;
    if (unchanged) {
        SetQtWidgetReadOnly(m_editNewName, palette().color(QPalette::Window), true);
        SetQtWidgetReadOnly(m_editComments, palette().color(QPalette::Window), true);
        return;
    }
    SetQtWidgetEditable(m_editNewName, true);
    m_editNewName->setFocusPolicy(Qt::StrongFocus);
    SetQtWidgetEditable(m_editComments, true);
    m_editComments->setFocusPolicy(Qt::WheelFocus);
}

// Shows the failure and returns true when the dialog should stay open for another try. Status 166,
// a name already taken, puts the focus on the name and returns true; a status outside the three
// listed returns false, and accept then closes the dialog.
bool CChangeBranchTypeDlg::ReportFailure(const CMOXResult& result) {
    const uint8_t status = result.status;
    if (status == kStatusIllegalName || status == kStatusNameNotUnique) m_editNewName->setFocus();
    MOXShowFailure(this, CZQString("Error changing branch: "), result);
    return status == kStatusIllegalName || status == kStatusNameNotUnique || status == kStatusCacheBusy;
}

// Builds one request, sends it as a type change or an owner change, and copies the result into the
// branch record. Each failure returns before that copy.
void CChangeBranchTypeDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_branch) return;
    CMOXComms* comms = doc->Comms();
    CMOXBranchTypeChange change;
    // The branch and its owners go by record id; the names stay empty.
    change.repository = FirstText(*m_branch);
    change.branchId = m_branch->GetDBRecordID();
    change.currentOwnerId = m_branch->m_ownerUserID;
    QString comment = m_editComments->toPlainText();
    // Only leading white space is dropped: "  moved " is sent as "moved ". A comment of nothing
    // but spaces becomes empty and is judged as such by the required-comment check.
    int lead = 0;
    while (lead < comment.size() && comment.at(lead).isSpace()) ++lead;
    change.comment = CZQStringFromQString(comment.mid(lead));
    const CZQString newName = ShownFieldValue(m_editNewName);
    // An empty or unchanged name is no rename; the request's newName then stays empty and the
    // record keeps its name.
    const bool renamed = !newName.IsEmpty() && newName != m_branch->m_name;
    if (renamed) change.newName = newName;
    // The comment rule is looked up by the root of the branch's repository path. A branch without
    // such a path is its own root, so its name is used.
    CZQString mainline;
    GetRootFromRepoPath(m_branch->m_rootRepositoryPath, mainline);
    if (mainline.IsEmpty()) mainline = m_branch->m_name;
    // Checked before anything is sent. On failure the dialog stays open, so the user can add the
    // comment.
    if (!doc->ClientCache() ||
        !doc->ClientCache()->VerifyAndReportRequiredComments(change.comment.GetSafeStringPtr(), this, mainline,
                                                             kCommentForBranchActions))
        return;

    uint32_t newOwner = kNoID;
    if (m_comboType->currentIndex() == 1) {
        change.makeBaseline = true;
        CMOXResult result = comms->ChangeBranchType(change);
        // The server refuses while ancestors are workspaces too. After a Yes the same request goes
        // out again with includeRelated set; after a No the dialog closes with nothing changed.
        if (result.status == kStatusWorkspaceAncestors) {
            const bool yes = VRMessageBoxYesNo(
                CZQString("The selected branch has ancestors that are also workspace branches.\nThese branches will "
                          "also need to be made baselines.\n\nDo you want to make all related branches baselines?"),
                this, false);
            if (!yes) {
                reject();
                return;
            }
            change.includeRelated = true;
            result = comms->ChangeBranchType(change);
        }
        // Judges whichever result came last, the first request's or the repeat's.
        if (!result.Ok()) {
            if (!ReportFailure(result)) reject();
            return;
        }
    } else {
        newOwner = GetSelectedUserID();
        if (newOwner == kNoID) {
            VRMessageBox(CZQString("Could not find record id for user."), this, QMessageBox::Warning);
            reject();
            return;
        }
        // Reached when OK is pressed with type and owner as they were. A new name alone is not
        // enough, and the dialog stays open with the focus on the owner.
        if (newOwner == m_branch->m_ownerUserID) {
            VRMessageBox(CZQString("You did not make any changes.\nPlease select a new branch type or another owner, "
                                   "or click Cancel to make no changes."),
                         this, QMessageBox::Warning);
            m_comboOwner->setFocus();
            return;
        }
        change.newOwnerId = newOwner;
        const CMOXResult result = comms->ChangeBranchType(change);
        if (!result.Ok()) {
            if (!ReportFailure(result)) reject();
            return;
        }
    }
    // From here on the server has accepted the change, and the caller's record is brought into
    // line with it.
    if (renamed) m_branch->m_name = newName;
    if (m_comboType->currentIndex() == 1) {
        m_branch->m_type = 1;
        // A baseline is recorded with owner 0. newOwner is still kNoID on this path and must not
        // be stored.
        m_branch->m_ownerUserID = 0;
    } else {
        m_branch->m_ownerUserID = newOwner;
    }
    CMOXDialog::accept();
}

// Runs the dialog modally on the caller's record, which is updated in place when the change
// succeeds. Returns 0 when the user cancelled or the branch is not a workspace.
int MOXChangeBranchType(CMOXClientDoc* doc, QWidget* parent, CMOXBranch& branch) {
    CChangeBranchTypeDlg dialog(doc, parent, &branch);
    return dialog.exec();
}
