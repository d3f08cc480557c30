/*
 * Collects the input for a rollback: a comment and, for a promote, a branch picked in a combo box.
 * One class serves both kinds; the constructor that ran sets m_promote, which decides whether the
 * combo row is shown, what exec demands and which title appears. BuildForm runs once during
 * construction, InitializeControls at each exec that passes the checks. The combo entries point
 * into m_branches, so a caller must use GetSelectedBranch while the dialog is alive.
 */
#include "gui/operations/CRollbackPromoteRebaseDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"

namespace {

// The fixed context lets the free helpers and the class look up their texts in the same
// translation group.
QString Tr(const char* text) { return QCoreApplication::translate("RollbackPromoteRebase", text); }

constexpr uint32_t kRestrictedBranch = 0x00100000u;
constexpr int kMaxCommentBytes = 4096;

// Returns the widget it was given, so that creating, naming and assigning fit in one expression
// and the caller keeps the concrete type.
template <typename W>
W* Accessible(W* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
    return widget;
}

}  // namespace

// Takes ownership of branches and users through unique_ptr, even when exec later refuses to run;
// the caller must not delete them.
CRollbackPromoteRebaseDlg::CRollbackPromoteRebaseDlg(QWidget* parent, CMOXClientDoc* doc,
                                                     CMOXBranchList* branches, const CZQString& branch,
                                                     CMOXUserDetailList* users, uint32_t minimumComment)
    : CMOXDialog(doc, kMOXDialogType_RollbackPromoteDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_promote(true),
      m_branch(branch),
      m_branches(branches),
      m_users(users),
      m_minimumComment(minimumComment) {
    setModal(true);
    BuildForm();
}

CRollbackPromoteRebaseDlg::CRollbackPromoteRebaseDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                                     uint32_t minimumComment)
    : CMOXDialog(doc, kMOXDialogType_RollbackRebaseDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_promote(false),
      m_branch(branch),
      m_minimumComment(minimumComment) {
    setModal(true);
    BuildForm();
}

// Defined here and not in the header, where the list types are only declared: unique_ptr needs the
// complete types to delete them.
CRollbackPromoteRebaseDlg::~CRollbackPromoteRebaseDlg() = default;

void CRollbackPromoteRebaseDlg::BuildForm() {
    setObjectName(QStringLiteral("RollbackPromoteRebase"));
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Rollback Promote/Rebase"));
    Accessible(this, "Rollback promote or rebase dialog", "Use this dialog to rollback promote or rebase");
    auto* grid = new QGridLayout(this);
    m_editBranch = Accessible(new QLineEdit(this), "Branch text", "display branch to rollback promote or rebase to");
    auto* labelBranch = new QLabel(Tr("Branch:"), this);
    labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_comboPromoteFrom = Accessible(new CMOXComboBox(this), "Rollback last promote from combo box",
                                    "Select rollback last promote from ");
    m_labelPromoteFrom = new QLabel(Tr("Rollback last promote from:"), this);
    m_labelPromoteFrom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelPromoteFrom->setBuddy(m_comboPromoteFrom);
    m_editComments = Accessible(new QTextEdit(this), "Comments editable text", "Enter comments");
    VRQT_SetTextEditForComments(m_editComments);
    m_editComments->setAcceptRichText(false);
    auto* labelComments = new QLabel(Tr("&Comments:"), this);
    labelComments->setBuddy(m_editComments);
    grid->addWidget(labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelPromoteFrom, 1, 0);
    grid->addWidget(m_comboPromoteFrom, 1, 1, Qt::AlignLeft);
    grid->addWidget(labelComments, 2, 0, 1, 2);
    grid->addWidget(m_editComments, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonPreview = Accessible(new QPushButton(Tr("Preview"), this), "preview push button", "preview");
    m_buttonCancel =
        Accessible(new QPushButton(Tr("Cancel"), this), "cancel push button", "cancel rollback promote or rebase");
    for (QPushButton* button : {m_buttonPreview, m_buttonCancel}) {
        button->setMinimumSize(80, 25);
        // Without this, Enter in the read-only branch field could press one of the buttons, since
        // push buttons in a dialog are auto-default.
        button->setAutoDefault(false);
        SetQtMacSizeFix(button);
        buttons->addWidget(button);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonPreview, m_buttonCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    QWidget::setTabOrder(m_editBranch, m_comboPromoteFrom);
    QWidget::setTabOrder(m_comboPromoteFrom, m_editComments);
    QWidget::setTabOrder(m_editComments, m_buttonPreview);
    QWidget::setTabOrder(m_buttonPreview, m_buttonCancel);
    connect(m_buttonPreview, &QPushButton::clicked, this, &CRollbackPromoteRebaseDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A rebase has no branch to choose. The two widgets leave the grid but stay hidden children of
    // the dialog, so their pointers remain valid.
    if (!m_promote) {
        m_labelPromoteFrom->hide();
        m_comboPromoteFrom->hide();
        grid->removeWidget(m_labelPromoteFrom);
        grid->removeWidget(m_comboPromoteFrom);
    }
}

void CRollbackPromoteRebaseDlg::InitializeControls() {
    setWindowTitle(Tr(m_promote ? "Rollback Promote" : "Rollback Rebase"));
    if (QPixmap* icon = m_promote ? g_ppixmapRollbackPromote : g_ppixmapRollbackRebase) setWindowIcon(*icon);
    m_editBranch->setText(ToShownQString(m_branch));
    SetQtWidgetReadOnly(m_editBranch, palette().color(QPalette::Window), true);
    if (!m_promote) return;
    // Emptied first, because each exec comes through here and would otherwise add the branches a
    // second time.
    m_comboPromoteFrom->clear();
    for (uint32_t i = 1; i <= m_branches->GetCount(); ++i) {
        CMOXBranch* branch = m_branches->FetchMOXBranchAt(i);
        if (!branch || (branch->m_flags & kRestrictedBranch)) continue;
        QString text = ToShownQString(branch->m_name);
        // Branches of type 0 carry their owner in the text, since the name alone may not tell them
        // apart. The inner loop stops at the first user whose record ID matches.
        if (branch->m_type == 0) {
            const CMOXUserDetail* owner = nullptr;
            for (uint32_t u = 1; u <= m_users->GetCount() && !owner; ++u)
                if (const CMOXUserDetail* user = m_users->FetchMOXUserDetailAt(u))
                    if (user->GetDBRecordID() == branch->m_ownerUserID) owner = user;
            // A missing user record still gives a usable entry: branch "ws1" of user 12 becomes
            // "ws1 : User ID[12]".
            text = owner ? QStringLiteral("%1 : %2").arg(text, ToShownQString(owner->m_userName))
                         : QStringLiteral("%1 : User ID[%2]").arg(text).arg(branch->m_ownerUserID);
        }
        // The entry holds a raw pointer to the branch, so sorting cannot separate a text from its
        // branch. m_branches must not drop the branch while the entry exists.
        m_comboPromoteFrom->addItem(text, QVariant::fromValue(static_cast<void*>(branch)));
    }
    m_comboPromoteFrom->SetSortingEnabled(true);
    m_comboPromoteFrom->Sort(Qt::AscendingOrder);
    // Chosen after sorting, so the preselected entry is the first in the sorted order; -1 covers a
    // list whose branches were all left out.
    m_comboPromoteFrom->setCurrentIndex(m_comboPromoteFrom->count() > 0 ? 0 : -1);
    // UniqueConnection keeps a repeated exec from connecting the slot again and running it several
    // times per change.
    connect(m_comboPromoteFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CRollbackPromoteRebaseDlg::slotResizeBranchComboBox, Qt::UniqueConnection);
    slotResizeBranchComboBox();
}

// The promote checks must come before InitializeControls, which uses both lists without testing
// them. A rebase has neither list and skips the checks.
int CRollbackPromoteRebaseDlg::exec() {
    if (m_promote && (m_branch.IsEmpty() || !m_branches || m_branches->GetCount() == 0 || !m_users ||
                      m_users->GetCount() == 0))
        return QDialog::Rejected;
    InitializeControls();
    return CMOXDialog::exec();
}

void CRollbackPromoteRebaseDlg::slotResizeBranchComboBox() {
    // Changing the width limits can cause another layout pass and resize, so m_resizing blocks a
    // nested call.
    if (!m_promote || m_resizing) return;
    m_resizing = true;
    constexpr int kLeast = 150;
    const auto* grid = qobject_cast<const QGridLayout*>(layout());
    // Without a grid the spacing counts as 0, and a negative spacing from the layout is raised to
    // 0.
    const int spacing = grid ? std::max(0, grid->horizontalSpacing()) : 0;
    const int room = m_editComments->width() - m_labelPromoteFrom->width() - 2 * spacing;
    m_comboPromoteFrom->setMinimumWidth(kLeast);
    // With comments 500 wide, a label of 160 and spacing 6, room is 500 - 160 - 12 = 328. A width
    // hint of 400 is then cut to 328, 200 stays 200, and 90 is raised to 150. The outer max also
    // keeps the maximum from falling below the minimum in a narrow window.
    m_comboPromoteFrom->setMaximumWidth(std::max(kLeast, std::min(m_comboPromoteFrom->GetWidthHint(), room)));
    m_resizing = false;
}

void CRollbackPromoteRebaseDlg::resizeEvent(QResizeEvent* event) {
    CMOXDialog::resizeEvent(event);
    // The combo's limits depend only on widths, so a change of height alone is ignored.
    if (m_promote && event->size().width() != event->oldSize().width()) slotResizeBranchComboBox();
}

// Null for a rebase and for an empty combo, so callers of a promote must test the result too.
const CMOXBranch* CRollbackPromoteRebaseDlg::GetSelectedBranch() const {
    if (!m_promote || m_comboPromoteFrom->currentIndex() < 0) return nullptr;
    return static_cast<const CMOXBranch*>(m_comboPromoteFrom->currentData(Qt::UserRole).value<void*>());
}

// m_comment is overwritten at each attempt, including refused ones, so it is meaningful only after
// Accepted.
void CRollbackPromoteRebaseDlg::accept() {
    m_comment = CZQStringFromQString(m_editComments->toPlainText().trimmed());
    const int bytes = int(m_comment.GetLength());
    CZQString text;
    // The limits apply to the trimmed comment: with a minimum of 10, a length of 9 is refused and
    // 10 passes. At the upper end 4096 passes and 4097 is refused, which is why the message names
    // kMaxCommentBytes + 1 with "less than".
    if (bytes < int(m_minimumComment))
        text.SafeFormat("Comments must be at least %d characters long.", int(m_minimumComment));
    else if (bytes > kMaxCommentBytes)
        text.SafeFormat("Comments must be less than %d characters long.", kMaxCommentBytes + 1);
    if (!text.IsEmpty()) return VRMessageBox(text, this, QMessageBox::NoIcon);
    QDialog::accept();
}
