/*
 * Fills a form from the caller's comment record, then on OK writes the edits back into that same
 * record and sends it to the server. The record's ID decides the path throughout: kNewRecord means
 * an add, with an empty text box and a fresh date, while other IDs mean an existing comment whose
 * right to edit is worked out once, in the constructor. That result is kept in the widgets
 * themselves, as the text box's read-only flag and the check box's hidden state, and accept reads
 * both back. The dialog closes as accepted when Send succeeds or when an existing comment was left
 * unchanged.
 */
#include "gui/review/CMOXCodeReviewCommentDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

// Looks texts up under the fixed context CodeReviewComment, not the class name, so translations
// have to be filed under that context.
QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewComment", text); }

// Stands for nobody: CurrentUserID returns it when no user is known, and it is stored as the
// addressed-by user of a comment that is not addressed.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;

}  // namespace

// The comment must not be null and must outlive the dialog, which keeps the bare pointer and
// writes through it in accept. A null doc is tolerated: the author then shows as unknown and an
// existing comment becomes read-only.
CMOXCodeReviewCommentDlg::CMOXCodeReviewCommentDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                   uint32_t reviewID, uint32_t reviewFileID, bool mayAddress,
                                                   CMOXCodeReviewComment* comment)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewCommentDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_reviewID(reviewID),
      m_reviewFileID(reviewFileID),
      m_mayAddress(mayAddress),
      m_comment(comment) {
    // Has to come first, as everything below works on the widgets it creates.
    BuildForm();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (m_comment->GetDBRecordID() != kNewRecord) {
        QString author = QStringLiteral("<Unknown user>");
        // The placeholder name stays when there is no cache, no user list or no user with the
        // author's ID.
        if (const auto users = cache ? cache->GetUserSummaryList(nullptr, false) : nullptr)
            for (const CMOXUserDetail* user : *users)
                if (user && user->GetDBRecordID() == m_comment->m_author) author = ToShownQString(user->m_userName);
        CZQString date;
        m_comment->m_date.GetShortDateTimeLocal(date);
        setWindowTitle(Tr("Comment - ") + author + QStringLiteral(" - ") + ToQString(date));
        if (g_ppixmapComment) setWindowIcon(*g_ppixmapComment);
        const CMOXCodeReview* review =
            cache ? cache->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewInModel(m_mainline, m_reviewID)
                  : nullptr;
        const uint32_t me = CurrentUserID();
        bool author_ = false;
        // The author array counts from 1. A review missing from the model ends the loop at once,
        // so author_ stays false and approved is false too; then the comment's own author alone
        // may edit.
        for (uint32_t i = 1; review && i <= review->m_authors.GetCount(); ++i)
            author_ = author_ || review->m_authors.GetUInt32At(i) == me;
        const bool approved = review && review->m_status == CMOXCodeReview::kApproved;
        // Approval overrides both kinds of author: once the review is approved, even the comment's
        // writer gets a read-only view.
        const bool editable = !approved && doc && (author_ || m_comment->m_author == me);
        SetShownField(m_editComment, m_comment->m_text);
        m_checkAddressed->setChecked(m_comment->m_addressed);
        if (!editable) {
            SetQtWidgetReadOnly(m_editComment, palette().color(QPalette::Window), true);
            m_checkAddressed->setEnabled(false);
            m_buttonOK->hide();
        }
    } else {
        setWindowTitle(Tr("Add Comment"));
        if (g_ppixmapCommentAdd) setWindowIcon(*g_ppixmapCommentAdd);
        // A hidden check box is more than cosmetic: accept tests for it and then leaves the
        // record's addressed fields as the caller set them.
        if (m_mayAddress) m_checkAddressed->setChecked(m_comment->m_addressed);
        else m_checkAddressed->hide();
    }
    m_editComment->setAcceptRichText(false);
    if (m_editComment->isReadOnly()) {
        m_labelCharCount->hide();
    } else {
        // The text was filled in before the signal is connected, so the counter needs this first
        // call. An existing comment of 100 letters shows 3996 rather than the label's initial
        // 4096.
        slotCommentChanged();
        connect(m_editComment, &QTextEdit::textChanged, this, &CMOXCodeReviewCommentDlg::slotCommentChanged);
    }
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    m_requestedWidth = 400;
    m_requestedHeight = 200;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

CMOXCodeReviewCommentDlg::~CMOXCodeReviewCommentDlg() = default;

void CMOXCodeReviewCommentDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewComment"));
    resize(559, 283);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_editComment = new QTextEdit(this);
    m_editComment->setObjectName(QStringLiteral("m_editComment"));
    // Tab leaves the text box instead of typing a tab character, which the tab order set at the
    // end of this method relies on.
    m_editComment->setTabChangesFocus(true);
    m_editComment->setAccessibleName(Tr("comment text box"));
    m_editComment->setAccessibleDescription(Tr("comment"));
    column->addWidget(m_editComment);
    auto* countRow = new QHBoxLayout();
    countRow->setObjectName(QStringLiteral("m_layoutCharCount"));
    countRow->addStretch();
    m_labelCharCount = new QLabel(QStringLiteral("4096"), this);
    m_labelCharCount->setObjectName(QStringLiteral("m_labelCharCount"));
    m_labelCharCount->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_labelCharCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    countRow->addWidget(m_labelCharCount);
    column->addLayout(countRow);
    m_checkAddressed = new QCheckBox(Tr("Comment addressed"), this);
    m_checkAddressed->setObjectName(QStringLiteral("m_checkAddressed"));
    m_checkAddressed->setAccessibleName(Tr("comment addressed check box"));
    m_checkAddressed->setAccessibleDescription(Tr("comment addressed"));
    m_buttonOK = MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("ok push button"), Tr("ok"));
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"), Tr("cancel"));
    auto* buttons = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch, {m_checkAddressed});
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    column->addLayout(buttons);
    setTabOrder(m_editComment, m_checkAddressed);
    setTabOrder(m_checkAddressed, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

bool CMOXCodeReviewCommentDlg::IsReadOnly() const { return m_editComment->isReadOnly(); }

uint32_t CMOXCodeReviewCommentDlg::CurrentUserID() const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    const std::shared_ptr<CMOXUserDetail> me = cache ? cache->GetCurrentUserSummary(nullptr) : nullptr;
    return me ? me->GetDBRecordID() : kNoUser;
}

// Shows what is left of the limit. Typing is not stopped there, so the number can go negative:
// 4100 letters show -4, and accept then refuses the text.
void CMOXCodeReviewCommentDlg::slotCommentChanged() {
    m_labelCharCount->setText(QString::number(kCommentLimit - m_editComment->toPlainText().size()));
}

// Flag and user are set together, so clearing the box also resets the addressed-by user to
// kNoUser.
void CMOXCodeReviewCommentDlg::TakeAddressedState() {
    m_comment->m_addressed = m_checkAddressed->isChecked();
    m_comment->m_addressedBy = m_comment->m_addressed ? CurrentUserID() : kNoUser;
}

// Changes the record just before sending, so the checks that can refuse the text come first.
// Hiding OK does not stop other calls to this slot, hence the read-only test at the top.
void CMOXCodeReviewCommentDlg::accept() {
    if (IsReadOnly()) return;
    const QString text = m_editComment->toPlainText();
    // Characters, not UTF-16 units or bytes.
    if (text.toUcs4().size() > kCommentLimit) {
        CZQString message;
        // The limit itself is allowed: 4096 characters pass and 4097 are refused, so the message
        // says less than 4097.
        message.Format(128, "Comment must be less than %d characters long.", kCommentLimit + 1);
        VRMessageBox(message, this, QMessageBox::NoIcon);
        return;
    }
    // Left as it showed, the comment keeps its own bytes.
    const CZQString newText = ShownFieldValue(m_editComment);
    if (m_comment->GetDBRecordID() == kNewRecord) {
        // The date is the moment of OK, not of opening the dialog, and is held in GMT; the title
        // converts it to local time for display.
        m_comment->m_date = CVRDateTime(kDateTimeNowGMT);
        m_comment->m_text = newText;
        // isHidden reports an explicit hide, as the constructor does, and does not depend on
        // whether the dialog itself is on screen.
        if (!m_checkAddressed->isHidden()) TakeAddressedState();
        if (Send()) CMOXDialog::accept();
        return;
    }
    bool changed = false;
    // Taken over just when the tick differs from the record. Editing the text of an addressed
    // comment therefore keeps the user who addressed it, instead of replacing them with the
    // current one.
    if (!m_checkAddressed->isHidden() && m_checkAddressed->isChecked() != m_comment->m_addressed) {
        TakeAddressedState();
        changed = true;
    }
    if (!(newText == m_comment->m_text)) {
        m_comment->m_text = newText;
        changed = true;
    }
    // With nothing changed, the dialog closes as accepted without a call to the server.
    if (!changed || Send()) CMOXDialog::accept();
}

// Returns true when the server accepted the record, which is what lets accept close the dialog.
// Without a connection object it returns false and shows no message.
bool CMOXCodeReviewCommentDlg::Send() {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return false;
    const bool isNew = m_comment->GetDBRecordID() == kNewRecord;
    const uint8_t status = comms->AddEditCodeReviewComment(m_mainline, m_reviewFileID, *m_comment);
    MOXShowFailure(
        this, CZQString(isNew ? "Error adding code review comment: " : "Error editing code review comment: "),
        comms->ResultOf(status), g_ppixmapCommentAdd);
    return status == kCmdStatusOK;
}
