/*
 * Implements a modal form that shows a review's name read-only, takes reviewers, a due date and
 * notes, and asks the server to start the review. The constructor builds the widgets and then
 * fills them from the review record and the cached user list; nothing is sent until accept runs.
 * accept checks the input in a fixed order (notes length, reviewers, unaddressed files) and calls
 * StartCodeReview only when each check has passed. A refused check or a failed request leaves the
 * form open with the user's entries in place. The review pointer is only read, so it must outlive
 * the dialog.
 */
#include "gui/review/CMOXCodeReviewStartDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewStart", text); }

// A record ID that FillReviewers leaves out of the reviewer list, whatever the state of that
// user's record.
constexpr uint32_t kPseudoUser = 0xFFFFFFFBu;

// The fixed horizontal policy keeps a label at the width of its text, so the extra width of a
// wider dialog goes to the field beside it.
QLabel* FixedLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(Tr(text), parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// These arrays count from 1, so the loop runs up to and including GetCount(); an empty array gives
// false.
bool HasID(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

}  // namespace

CMOXCodeReviewStartDlg::CMOXCodeReviewStartDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                               const CMOXCodeReview* review)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewStartDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_review(review) {
    BuildForm();
    if (g_ppixmapCodeReviewStart) setWindowIcon(*g_ppixmapCodeReviewStart);
    if (review) m_editName->setText(ToShownQString(review->m_name));
    // The name is shown for reference only: accept does not read it back, and the start request
    // identifies the review by its record ID.
    SetQtWidgetReadOnly(m_editName, palette().color(QPalette::Window), true);
    m_editDueDate->setIncludeTime(false);
    m_editDueDate->setCheckable(false);
    if (review) SetShownField(m_editNotes, review->m_notes);
    // Checkbox mode and multiple selection are set before the filling, because FillReviewers may
    // select several entries, one for each reviewer the review already has.
    m_comboReviewers->setControlMode(CVRQMultiFunctionComboBox::mode_Checkbox);
    m_comboReviewers->setMultiSelect(true);
    FillReviewers();
    SwapQtOkCancelButtonsOnMac(m_buttonStart, m_buttonCancel);
    SetQtMacSizeFix(m_buttonStart);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonStart, &QPushButton::clicked, this, &CMOXCodeReviewStartDlg::accept);
    m_requestedWidth = 600;
    m_requestedHeight = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

CMOXCodeReviewStartDlg::~CMOXCodeReviewStartDlg() = default;

void CMOXCodeReviewStartDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewStart"));
    setWindowTitle(Tr("Start Code Review"));
    resize(548, 323);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));

    auto* nameRow = new QHBoxLayout();
    nameRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_labelName = FixedLabel("Review name:", this);
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editName->setAccessibleName(Tr("review name editor"));
    m_editName->setAccessibleDescription(Tr("review name"));
    nameRow->addWidget(m_labelName);
    nameRow->addWidget(m_editName);
    column->addLayout(nameRow);

    auto* dueRow = new QHBoxLayout();
    dueRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_labelDueDate = FixedLabel("Due date:", this);
    m_editDueDate = new CVRQCalendarCtrl(this);
    m_editDueDate->setObjectName(QStringLiteral("m_editDueDate"));
    m_editDueDate->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_editDueDate->setFocusPolicy(Qt::WheelFocus);
    m_editDueDate->setAccessibleName(Tr("due date editor"));
    m_editDueDate->setAccessibleDescription(Tr("due date"));
    m_labelReviewers = FixedLabel("Reviewers:", this);
    m_comboReviewers = new CVRQMultiFunctionComboBox(this, "reviewers combo box", 0);
    m_comboReviewers->setObjectName(QStringLiteral("m_comboReviewers"));
    m_comboReviewers->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_comboReviewers->setFocusPolicy(Qt::WheelFocus);
    m_comboReviewers->setAccessibleName(Tr("reviewers combo box"));
    m_comboReviewers->setAccessibleDescription(Tr("reviewers"));
    // The reviewers box takes the room the row has left.
    m_comboReviewers->setMinimumWidth(180);
    dueRow->addWidget(m_labelDueDate);
    dueRow->addWidget(m_editDueDate);
    dueRow->addSpacing(20);
    dueRow->addWidget(m_labelReviewers);
    dueRow->addWidget(m_comboReviewers, 1);
    column->addLayout(dueRow);

    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_labelNotes = new QLabel(Tr("Notes:"), this);
    m_editNotes = new QTextEdit(this);
    m_editNotes->setObjectName(QStringLiteral("m_editNotes"));
    m_editNotes->setTabChangesFocus(true);
    m_editNotes->setAccessibleName(Tr("notes edit control"));
    m_editNotes->setAccessibleDescription(Tr("notes"));
    grid->addWidget(m_labelNotes, 0, 0);
    // The notes editor spans rows 0 and 1, while the label has only row 0. The expanding spacer in
    // row 1 takes the rest of the height, so the label stays at the top instead of being centred
    // beside the editor.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    grid->addWidget(m_editNotes, 0, 1, 2, 1);
    column->addLayout(grid);

    m_buttonStart = MOXRowButton(this, Tr("Start Review"), "m_buttonStart", Tr("start review push button"),
                                 Tr("start the code review"));
    // As the default button, Start Review also answers Enter in the name and date fields; the
    // notes editor keeps Enter for line breaks.
    m_buttonStart->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"), Tr("cancel"));
    auto* buttons = MOXButtonRow({m_buttonStart, m_buttonCancel}, MOXRowSpace::kStretch);
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    column->addLayout(buttons);
    setTabOrder(m_editName, m_editDueDate);
    setTabOrder(m_editDueDate, m_comboReviewers);
    setTabOrder(m_comboReviewers, m_editNotes);
    setTabOrder(m_editNotes, m_buttonStart);
    setTabOrder(m_buttonStart, m_buttonCancel);
}

// Offers the users from the cache, and leaves the box empty when there is no document, cache or
// user list. Users marked for deletion are skipped even if the review names them.
void CMOXCodeReviewStartDlg::FillReviewers() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    const auto users = cache->GetUserSummaryList(nullptr, false);
    if (!users) return;
    for (const CMOXUserDetail* user : *users) {
        if (!user || user->GetDBRecordID() == kPseudoUser || user->IsMarkedForDeletion()) continue;
        const uint32_t id = user->GetDBRecordID();
        // Someone who already reviews this review is listed and selected even when no longer
        // active, so a restart keeps that reviewer. Other users are offered only while active, and
        // start unselected.
        if (m_review && HasID(m_review->m_reviewers, id))
            m_comboReviewers->AddItemAndSel(user->m_userName, id, true);
        else if (user->m_active)
            m_comboReviewers->AddEntry(id, user->m_userName, -1, QIcon());
    }
}

// Asks the server rather than relying on the caller's record, whose comments may have been
// addressed since it was loaded. m_review must not be null here; accept has tested it before
// calling.
uint32_t CMOXCodeReviewStartDlg::CountUnaddressedFiles() const {
    CMOXCodeReview* read = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return 0;
    const uint8_t status = comms->GetCodeReview(m_mainline, m_review->GetDBRecordID(), read, files);
    // The call hands back two objects through its reference parameters. Both are taken into owners
    // before the status is looked at, so the early return on a failure frees them too.
    std::unique_ptr<CMOXCodeReview> ownedReview(read);
    std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
    if (status != kCmdStatusOK || !files) return 0;
    uint32_t count = 0;
    for (uint32_t i = 1; i <= files->GetCount(); ++i)
        if (!files->FetchCodeReviewFileAtNonConst(i)->AreAllCommentsAddressed()) ++count;
    return count;
}

void CMOXCodeReviewStartDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_review) return QDialog::accept();
    const QString notes = m_editNotes->toPlainText();
    // The limit counts Unicode characters, not UTF-16 units: an emoji stored as two QChars counts
    // as one. With the limit at 1025, 1024 characters pass and 1025 are refused, which matches the
    // "less than" in the message.
    if (notes.toUcs4().size() >= kNotesLimit) {
        CZQString text;
        text.Format(64, "Notes must be less than %d characters long.", kNotesLimit);
        VRMessageBox(text, this, QMessageBox::NoIcon);
        return;
    }
    CAdvDynamicArray reviewers(4);
    m_comboReviewers->GetArrayOfSelectedItems(reviewers, true);
    if (reviewers.GetCount() == 0) {
        VRMessageBox(CZQString("You must select at least one reviewer before starting the code review."), this,
                     QMessageBox::Warning, g_ppixmapCodeReviewStart);
        return;
    }
    // Only a review that needs attention and has files costs this extra server read. A failed read
    // counts as 0 files, so it does not hold up the start.
    if (m_review->m_hasFiles && m_review->m_status == CMOXCodeReview::kNeedsAttention) {
        const uint32_t count = CountUnaddressedFiles();
        if (count > 0) {
            CZQString text;
            if (count == 1)
                text = "The review has 1 file with unaddressed comments. Do you want to start the review anyway?";
            else
                text.Format(160,
                            "The review has %u files with unaddressed comments. Do you want to start the review "
                            "anyway?",
                            count);
            // Button 0 is Start and button 1 is Cancel. Cancel closes the whole dialog as
            // rejected, an answer other than these two returns to the form, and Start goes on to
            // the request.
            const int answer = VRAskBox(text, this, QMessageBox::Question, "Start", "Cancel", nullptr,
                                        CZQString("Start Code Review"), 0, 1);
            if (answer == 1) return reject();
            if (answer != 0) return;
        }
    }
    CVRDateTime due;
    m_editDueDate->GetDateTime(due);
    CMOXComms* comms = doc->Comms();
    const uint8_t status =
        comms->StartCodeReview(m_mainline, m_review->GetDBRecordID(), due, reviewers, ShownFieldValue(m_editNotes));
    // The dialog closes as accepted only when the server took the request. On any other status the
    // reason is shown and the form stays open for another try.
    if (status == kCmdStatusOK) return QDialog::accept();
    MOXShowFailure(this, CZQString("Error starting code review: "), comms->ResultOf(status),
                   g_ppixmapCodeReviewStart);
}

void CMOXCodeReviewStartDlg::RegisterAsCodeReviewStarter() {
    MOXOpeners::Install<CMOXCodeReviewStartOpener>(
        [](QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CMOXCodeReview& review) {
            // The dialog lives on the stack and exec blocks until it closes, so the address of the
            // caller's review stays valid for as long as the dialog uses it. True tells the caller
            // that the dialog was accepted.
            CMOXCodeReviewStartDlg dialog(parent, doc, mainline, &review);
            return dialog.exec() == QDialog::Accepted;
        });
}
