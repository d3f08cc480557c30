/*
 * Shows one history event in a modal dialog, lets the user step through the rows of the pane's
 * view, and lets a permitted user edit the event's comment. A row index goes to the pane, which
 * gives back the event, branch and path; the event is cloned, and the common fields are filled
 * before those of its kind. Kinds share a few label and field pairs, which are hidden and then
 * retitled for each event. One flag, m_editing, decides what the two right-hand buttons do.
 * Attachment events carry the attached item's data inside their comment text, from which it is
 * read back.
 */
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstring>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The rights asked of the security record: the first for the user's own events, the second for
// those of others.
constexpr uint32_t kEditOwnComments = 88;
constexpr uint32_t kEditOthersComments = 89;
// The kinds of attached item. ShowAttachment and slotViewAttachment each derive one from the event
// type, 33 and 34 for the last two and this one otherwise; the two must agree, or the right
// checked would not be for the item opened.
constexpr uint32_t kDefectKind = 0x64666374u;
constexpr uint32_t kTestCaseKind = 0x74737463u;
constexpr uint32_t kRequirementKind = 0x72716d74u;

// The dialog works with event types as plain numbers in its switches and tests, so the conversion
// is kept in one place.
int TypeOf(const CMOXEvent& event) { return static_cast<int>(event.GetEventType()); }

QLineEdit* Field(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(QString::fromUtf8(accessible));
    edit->setAccessibleDescription(QString::fromUtf8(description));
    return edit;
}

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The bytes after marker up to the next ";" (empty without the marker).
CZQString ValueAfter(const std::string& text, const char* marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return CZQString();
    // In "Type Name: Bug; Number: 4" the marker "Type Name: " gives "Bug". The first marker in the
    // text counts, and without a semicolon the value runs to the end. A value that itself holds a
    // semicolon is cut there.
    const size_t start = at + std::strlen(marker);
    const size_t end = text.find(';', start);
    const std::string value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return RawNameFromBytes(QByteArray(value.data(), static_cast<int>(value.size())));
}

// Picks the action whose comment rule applies when an edited comment is saved. Types without a
// case use the check-in rule, among them 39, for which accept first looks at the resolution event.
VerifyCommentLengthOption CommentOptionFor(int type) {
    switch (type) {
        case 1: case 2: case 3: case 40: return kCommentForAdd;
        case 20: case 21: return kCommentForRename;
        case 36: case 37: return kCommentForMove;
        case 15: case 16: case 41: return kCommentForShare;
        case 10: case 23: case 24: return kCommentForRemove;
        case 11: return kCommentForRestore;
        case 5: case 6: case 7: case 12: case 13: case 14: case 27: case 28: return kCommentForPromoteRebase;
        case 35: return kCommentForDuplicateChanges;
        case 8: case 32: return kCommentForLabel;
        case 31: return kCommentForStateChange;
        case 17: case 18: case 19: case 22: case 25: case 26: return kCommentForBranchActions;
        default: return kCommentForCheckin;
    }
}

// A value as the custom field list shows it; localDate: dates in Qt's text
// form (the old values of fields without a new one).
QString ValueText(const CMOXCustomFieldValue* value, const CMOXCustomField& field, bool textDate) {
    // A missing value and one without data both give an empty text, so the callers, who compare
    // texts, see no change between them.
    if (!value || !value->HasDatum()) return QString();
    switch (static_cast<int>(value->GetType())) {
        case 2: return QString::number(value->GetInteger());
        case 3: {
            CZQString text;
            text.AppendDoubleWithSystemLocale(value->GetDouble());
            return ToQString(text);
        }
        case 6: {
            if (textDate) {
                QDateTime when;
                GetQDateTimeLocal(value->GetDateTime(), when);
                return when.toString(Qt::TextDate);
            }
            // The time is shown only when the field's definition says it has one. A definition of
            // another class gives the date alone.
            const auto* dated = dynamic_cast<const CMOXCustomDateTimeField*>(&field);
            CZQString text;
            if (dated && dated->IncludesTime())
                value->GetDateTime().GetShortDateTimeLocal(text, true, false);
            else
                value->GetDateTime().GetShortDateLocal(text);
            return ToQString(text);
        }
        // An unchecked box gives an empty text, not "No". A change from no value to unchecked
        // therefore shows as no change and gets no row.
        case 7: return value->IsChecked() ? QStringLiteral("Yes") : QString();
        case 1:
        case 4:
        case 5: return ToShownQText(value->GetText(), false);
        default: return QString();
    }
}

}  // namespace

// Creates every widget once, including the rows that only some events use; SetDetails hides and
// shows them later. All the pointers must be set here before InitializeCtrls runs, as it uses them
// without a test.
void Ui_HistoryDetails::setupUi(QDialog* dialog) {
    auto* outer = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // Adds one label and field pair as the next grid row. The field covers two columns because the
    // attachment row, built by hand below, needs the third for its View button.
    const auto add = [&](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* text,
                         const char* editName, const char* accessible, const char* description) {
        label = Label(dialog, labelName, text);
        edit = Field(dialog, editName, accessible, description);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        ++row;
    };
    add(m_labelBranch, m_peditBranch, "m_labelBranch", "Branch:", "m_peditBranch", "Branch text", "display branch");
    add(m_labelFile, m_peditFile, "m_labelFile", "File:", "m_peditFile", "File text", "display file");
    add(m_labelVersion, m_peditVersion, "m_labelVersion", "Version:", "m_peditVersion", "Version text",
        "display version ");
    add(m_labelTimestamp, m_peditTimestamp, "m_labelTimestamp", "Timestamp:", "m_peditTimestamp", "Timestamp text",
        "display timestamp");
    add(m_labelAction, m_peditAction, "m_labelAction", "Action:", "m_peditAction", "Action text", "display action");
    add(m_labelUser, m_peditUser, "m_labelUser", "User:", "m_peditUser", "User text", "display user");
    add(m_labelAddedTo, m_peditAddedTo, "m_labelAddedTo", "Added to:", "m_peditAddedTo", "Added to text",
        "display added to");
    add(m_labelBranchVersion, m_peditBranchVersion, "m_labelBranchVersion", "Branch version:",
        "m_peditBranchVersion", "Branch version text", "display branch version");
    add(m_labelSharedTo, m_peditSharedTo, "m_labelSharedTo", "Shared to:", "m_peditSharedTo", "Shared to text",
        "display shared to ");
    add(m_labelChangelist, m_peditChangelist, "m_labelChangelist", "Changelist:", "m_peditChangelist",
        "Changelist text", "display editable text");
    add(m_labelRBResolution, m_peditRBResolution, "m_labelRBResolution", "Rollback Resolution:",
        "m_peditRBResolution", "Rollback resolution text", "display editable text");
    add(m_labelRBVersion, m_peditRBVersion, "m_labelRBVersion", "Rolled Back Version:", "m_peditRBVersion",
        "Rolled Back Version", "display editable text");
    m_labelDefects = Label(dialog, "m_labelDefects", "Attached to:");
    m_peditDefects = Field(dialog, "m_peditDefects", "Attached totext", "display attached to");
    m_buttonViewAttachment = new QPushButton(QStringLiteral("View"), dialog);
    m_buttonViewAttachment->setObjectName(QStringLiteral("m_buttonViewAttachment"));
    m_buttonViewAttachment->setAccessibleName(QStringLiteral("view attachment push button"));
    m_buttonViewAttachment->setAccessibleDescription(QStringLiteral("view attachment"));
    grid->addWidget(m_labelDefects, row, 0);
    grid->addWidget(m_peditDefects, row, 1);
    grid->addWidget(m_buttonViewAttachment, row, 2);
    ++row;

    m_stackComments = new QStackedWidget(dialog);
    m_stackComments->setObjectName(QStringLiteral("m_stackComments"));
    // The two pages are made without a parent; adding them to the stack below gives them one, and
    // with it an owner.
    m_pageComments = new QWidget;
    m_pageComments->setObjectName(QStringLiteral("m_pageComments"));
    auto* comments = new QVBoxLayout(m_pageComments);
    comments->setContentsMargins(0, 0, 0, 0);
    m_labelComments = Label(m_pageComments, "m_labelComments", "Comments:");
    m_peditComments = new QTextEdit(m_pageComments);
    m_peditComments->setObjectName(QStringLiteral("m_peditComments"));
    m_peditComments->setAccessibleName(QStringLiteral("Comments text"));
    m_peditComments->setAccessibleDescription(QStringLiteral("display comments"));
    // Tab moves on to the next widget instead of putting a tab character into the comment.
    m_peditComments->setTabChangesFocus(true);
    comments->addWidget(m_labelComments);
    comments->addWidget(m_peditComments);
    m_pageCustomFields = new QWidget;
    m_pageCustomFields->setObjectName(QStringLiteral("m_pageCustomFields"));
    auto* fields = new QVBoxLayout(m_pageCustomFields);
    fields->setContentsMargins(0, 0, 0, 0);
    m_labelCustomFields = Label(m_pageCustomFields, "m_labelCustomFields", "Custom Field Values:");
    m_treeCustomFields = new CMOXTreeWidget(m_pageCustomFields, false);
    m_treeCustomFields->setObjectName(QStringLiteral("m_treeCustomFields"));
    m_treeCustomFields->setAccessibleName(QStringLiteral("Custom field values list"));
    m_treeCustomFields->setAccessibleDescription(QStringLiteral("Custom field values"));
    fields->addWidget(m_labelCustomFields);
    fields->addWidget(m_treeCustomFields);
    m_stackComments->addWidget(m_pageComments);
    m_stackComments->addWidget(m_pageCustomFields);
    // The stretch gives the spare height to the comments or custom fields, so the one-line rows
    // stay together at the top.
    outer->addWidget(m_stackComments, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text, const char* accessible, const char* description) {
        auto* b = new QPushButton(QString::fromUtf8(text), dialog);
        b->setObjectName(QString::fromLatin1(name));
        if (accessible) b->setAccessibleName(QString::fromUtf8(accessible));
        if (description) b->setAccessibleDescription(QString::fromUtf8(description));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of these while a field has the focus.
        b->setAutoDefault(false);
        return b;
    };
    m_buttonPrevious = button("m_buttonPrevious", "&Previous", "previous push button", "previous");
    m_buttonPrevious->setShortcut(QKeySequence(QStringLiteral("Alt+P")));
    m_buttonNext = button("m_buttonNext", "&Next", "next push button", "next");
    m_buttonNext->setShortcut(QKeySequence(QStringLiteral("Alt+N")));
    // No fixed accessible name is set, so assistive tools fall back on the button's text, which
    // changes between "Edit Comments" and "OK".
    m_buttonEditOK = button("m_buttonEditOK", "Edit Comments", nullptr, nullptr);
    m_buttonClose = button("m_buttonClose", "Close", "close push button", "Close history details");
    buttons->addWidget(m_buttonPrevious);
    buttons->addWidget(m_buttonNext);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonEditOK);
    buttons->addWidget(m_buttonClose);
    outer->addLayout(buttons);
}

// The pane supplies the events and the view supplies the row order; the dialog keeps plain
// pointers to both, so they must outlive it. No event is shown until SetDetails is called.
CMOXHistoryDetailsDlg::CMOXHistoryDetailsDlg(CMOXClientDoc* doc, CMOXAbstractHistoryPane* pane, QTreeView* view)
    : CMOXDialog(doc, kMOXDialogType_HistoryDetailsDlg, pane, kWindowFlags), m_pane(pane), m_view(view) {
    setupUi(this);
    setWindowTitle(QStringLiteral("History Details"));
    InitializeCtrls();
}

// Builds the widgets without a document, pane or view. InitializeCtrls is not run, so the buttons
// are not connected here, and the comment stays read-only.
CMOXHistoryDetailsDlg::CMOXHistoryDetailsDlg()
    : CMOXDialog(nullptr, kMOXDialogType_HistoryDetailsDlg, nullptr, kWindowFlags) {
    setupUi(this);
    m_buttonEditOK->setEnabled(false);
    m_peditComments->setReadOnly(true);
}

CMOXHistoryDetailsDlg::~CMOXHistoryDetailsDlg() = default;

void CMOXHistoryDetailsDlg::InitializeCtrls() {
    setModal(true);
    setSizeGripEnabled(true);
    setAccessibleName(QStringLiteral("History details dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to view history details"));
    if (g_ppixmapHistory_Details) setWindowIcon(QIcon(*g_ppixmapHistory_Details));
    m_treeCustomFields->setColumnCount(3);
    m_treeCustomFields->setHeaderLabels({QStringLiteral("Custom Field"), QStringLiteral("New Value"),
                                         QStringLiteral("Old Value")});
    m_treeCustomFields->setRootIsDecorated(false);
    m_treeCustomFields->setItemsExpandable(false);
    m_treeCustomFields->setSortingEnabled(false);
    m_treeCustomFields->header()->setSortIndicatorShown(false);
    const QColor window = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_peditBranch, m_peditFile, m_peditVersion, m_peditTimestamp, m_peditAction, m_peditUser,
                            m_peditAddedTo, m_peditBranchVersion, m_peditSharedTo, m_peditChangelist,
                            m_peditRBResolution, m_peditRBVersion, m_peditDefects})
        SetQtWidgetReadOnly(edit, window, false);
    SetQtWidgetReadOnly(m_peditComments, window, false);
    if (m_pane) m_labelFile->setText(m_pane->m_labelFile->text());
    // Only attachment events use this row. ShowAttachment brings it back.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_labelDefects, m_peditDefects, m_buttonViewAttachment})
        widget->hide();
    for (QPushButton* button : {m_buttonClose, m_buttonPrevious, m_buttonNext})
        button->setMinimumWidth(button->sizeHint().width());
    m_buttonEditOK->setEnabled(false);
    connect(m_buttonViewAttachment, &QPushButton::clicked, this, &CMOXHistoryDetailsDlg::slotViewAttachment);
    connect(m_buttonPrevious, &QPushButton::clicked, this, &CMOXHistoryDetailsDlg::slotButtonPrevious);
    connect(m_buttonNext, &QPushButton::clicked, this, &CMOXHistoryDetailsDlg::slotButtonNext);
    // One button starts the edit and saves it. m_editing is read at the click, so the connection
    // never has to change with the text.
    connect(m_buttonEditOK, &QPushButton::clicked, this, [this] {
        if (m_editing)
            accept();
        else
            slotEditComments();
    });
    // This button has two jobs as well: slotButtonCancel drops an edit in progress, and closes the
    // dialog only when there is none.
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXHistoryDetailsDlg::slotButtonCancel);
    m_buttonClose->setFocus();
}

// Replaces the renamable field codes in the child widgets once, just before the dialog is shown.
// Texts set later, while stepping through events, have to replace their own codes, as
// ShowAttachment does.
int CMOXHistoryDetailsDlg::exec() {
    QtReplaceRenamableFieldCodesInChildren(this, GetClientDoc());
    return CMOXDialog::exec();
}

// Previous goes down the view and Next goes up, so each is enabled by whether a row exists on that
// side. Without a view, or with an invalid index, both are off.
void CMOXHistoryDetailsDlg::UpdateNavigation() {
    m_buttonPrevious->setEnabled(m_view && m_view->indexBelow(m_index).isValid());
    m_buttonNext->setEnabled(m_view && m_view->indexAbove(m_index).isValid());
}

// Moves the dialog to a row of the view. An index that is not valid is stored, but the fields keep
// the last event shown.
void CMOXHistoryDetailsDlg::SetDetails(const QModelIndex& index) {
    m_index = index;
    if (!m_pane || !m_view || !index.isValid()) return;
    UpdateNavigation();
    CZQString path, branch;
    const CMOXEvent* event = m_pane->GetEventDetailsForIndex(index, path, branch);
    SetDetails(event, branch, path);
}

// Fills and reveals one of the shared rows. The title is set each time because the same row may
// have had another meaning for the event before, such as "Added to:" and then "Renamed from:".
void CMOXHistoryDetailsDlg::ShowRow(QLabel* label, QLineEdit* edit, const char* title, const CZQString& text) {
    label->setText(QString::fromUtf8(title));
    edit->setText(ToShownQString(text));
    label->show();
    edit->show();
}

// Fills the whole dialog from one event. The order matters: clear and hide first, then the common
// fields, then those of the kind, which may replace what was set before. A null event leaves the
// dialog as it was.
void CMOXHistoryDetailsDlg::SetDetails(const CMOXEvent* given, const CZQString& branch, const CZQString& path) {
    if (!given) return;
    // The dialog keeps its own clone, so the event stays valid for editing and for View whatever
    // happens to the one it was given.
    m_event.reset(given->Clone());
    const CMOXEvent& event = *m_event;
    // This pointed into the clone just destroyed, so it must be cleared before anything can use
    // it.
    m_attachment = nullptr;
    const int type = TypeOf(event);
    bool editable = false;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // These types can't be edited. For 9, 33 and 34 the box shows only the user's part of the
    // comment, and saving that back would lose the item data stored behind it.
    if (type != 9 && type != 33 && type != 34 && type != 38 && type != 30 && cache) {
        const auto me = cache->GetCurrentUserSummary(this);
        const auto security = cache->GetSecurity(this, false);
        if (me && security) {
            // Ownership is decided by comparing the event's user name with the current user's.
            // Without a cache, a current user or a security record, editing stays off.
            const bool own = event.GetUserName().Compare(me->m_userName, false) == 0;
            editable = own ? security->CanUserDo(kEditOwnComments) : security->CanUserDo(kEditOthersComments);
        }
    }
    m_buttonEditOK->setEnabled(editable);

    m_branch = branch;
    m_path = path;
    // The root is kept for accept, which passes it to the check for required comments.
    GetRootFromRepoPath(path, m_mainline);
    m_peditBranch->setText(ToShownQString(branch));
    m_peditFile->setText(ToShownQString(path));
    m_peditVersion->setText(event.GetVersion() == "0" ? QString() : ToShownQString(event.GetVersion()));
    CZQString when;
    event.GetTimestamp().GetShortDateTimeLocal(when, false, false);
    m_peditTimestamp->setText(ToQString(when));
    m_peditUser->setText(ToShownQString(event.GetUserName()));
    m_peditChangelist->setText(ToShownQString(event.GetChangelistName()));
    SetShownField(m_peditComments, event.GetComment());
    m_peditDefects->clear();
    // Back to the comments page, since the event before may have left the custom fields page in
    // front.
    m_stackComments->setCurrentWidget(m_pageComments);
    m_treeCustomFields->clear();
    // Every row that depends on the kind starts hidden, so nothing of the event before stays
    // visible. ShowKindFields must come after this.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_labelAddedTo, m_peditAddedTo, m_labelBranchVersion, m_peditBranchVersion, m_labelSharedTo,
             m_peditSharedTo, m_labelDefects, m_peditDefects, m_buttonViewAttachment, m_labelRBResolution,
             m_peditRBResolution, m_labelRBVersion, m_peditRBVersion})
        widget->hide();
    m_labelChangelist->setText(QStringLiteral("Changelist:"));

    CZQString action(CMOXEvent::GetBasicDescription(event.GetEventType(), false));
    // The event whose kind decides the extra rows. It differs from the shown event only for a
    // rollback that holds a resolution event.
    const CMOXEvent* kind = &event;
    if (type == 39)
        if (const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(&event)) {
            rollback->GetBasicDescriptionWithSubDescription(action);
            CZQString resolution;
            rollback->GetResolutionText(resolution);
            ShowRow(m_labelRBResolution, m_peditRBResolution, "Rollback Resolution:", resolution);
            if (!rollback->GetRolledBackVersion().IsEmpty() && rollback->GetRolledBackVersion() != "0")
                ShowRow(m_labelRBVersion, m_peditRBVersion, "Rolled Back Version:", rollback->GetRolledBackVersion());
            m_labelChangelist->setText(QStringLiteral("Original Changelist:"));
            m_peditChangelist->setText(ToShownQString(rollback->GetOriginalChangelistName()));
            // Type 39 has no case of its own in ShowKindFields. A rollback resolved by a rename,
            // for example, shows the old and new names of that rename below its own rollback rows.
            if (rollback->GetResolutionEvent()) kind = rollback->GetResolutionEvent();
        }
    // Set before the fields of the kind, because ShowAttachment puts its own action text here.
    m_peditAction->setText(ToQString(action));
    ShowKindFields(*kind);
    // Version 0 marks an event on a repository, not on a file. The test uses the resolution event
    // of a rollback where there is one.
    m_labelFile->setText(kind->GetVersion() == "0" ? QStringLiteral("Repository:") : QStringLiteral("File:"));
    m_peditTimestamp->setMinimumWidth(m_peditTimestamp->sizeHint().width());
    m_peditAction->setMinimumWidth(m_peditAction->sizeHint().width());
    // Only the width follows the new contents. The height stays as the user left it while stepping
    // through events.
    resize(sizeHint().width(), height());
}

// The type number picks the case, and a dynamic_cast then checks that the event has the class the
// case needs. An event whose class doesn't fit its type shows no extra rows instead of being read
// as something it is not.
void CMOXHistoryDetailsDlg::ShowKindFields(const CMOXEvent& event) {
    const int type = TypeOf(event);
    // Cast once because several cases use this class: 3, 5, 6, 12 to 14, 29 and 35. It is null for
    // events of other classes, so each case tests it.
    const auto* from = dynamic_cast<const CMOXEventAddedFromBranch*>(&event);
    switch (type) {
        case 2:
            if (const auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(&event))
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Added to:", to->GetBranchName());
            break;
        case 3:
            if (from) {
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Added from:", from->GetBranchName());
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Branch version:", from->GetBranchVersion());
            }
            break;
        case 5:
        case 6:
            // Branch and version are tested one by one, so a rebase event with only one of them
            // still shows that one.
            if (from && !from->GetBranchName().IsEmpty())
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Rebase from:", from->GetBranchName());
            if (from && !from->GetBranchVersion().IsEmpty())
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Branch version:", from->GetBranchVersion());
            break;
        case 8:
        case 32:
            // A label event has no row of its own; the changelist row is retitled and takes the
            // label. SetDetails puts the title back for the next event.
            m_labelChangelist->setText(QStringLiteral("Label:"));
            m_peditChangelist->setText(ToShownQString(event.GetLabel()));
            break;
        case 9:
        case 33:
        case 34:
            if (const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(&event))
                ShowAttachment(*attached);
            break;
        case 12:
        case 13:
        case 14:
            if (from) {
                // The three promote types share one case. Type 12 names the branch promoted to,
                // while 13 and 14 name the one promoted from.
                ShowRow(m_labelAddedTo, m_peditAddedTo, type == 12 ? "Promote to:" : "Promote from:",
                        from->GetBranchName());
                if (!from->GetBranchVersion().IsEmpty())
                    ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Branch version:", from->GetBranchVersion());
            }
            break;
        case 15:
        case 16:
        case 41:
            // The path reads "Shared from:" only for type 41 at version 0. The other types, and 41
            // at any other version, read "Shared to:".
            if (const auto* shared = dynamic_cast<const CMOXEventSharedFile*>(&event))
                if (!shared->GetSharePath().IsEmpty())
                    ShowRow(m_labelSharedTo, m_peditSharedTo,
                            type == 41 && event.GetVersion() == "0" ? "Shared from:" : "Shared to:",
                            shared->GetSharePath());
            break;
        case 20:
        case 21:
            if (const auto* renamed = dynamic_cast<const CMOXEventRenamed*>(&event)) {
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Renamed from:", renamed->GetOldName());
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Renamed to:", renamed->GetNewName());
            }
            break;
        case 22:
        case 23:
        case 24:
            if (const auto* destroyed = dynamic_cast<const CMOXEventDestroyed*>(&event))
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Name:", destroyed->GetDestroyedName());
            break;
        case 27:
        case 28:
            if (const auto* rollback = dynamic_cast<const CMOXEventRollbackPromoteRebase*>(&event)) {
                ShowRow(m_labelAddedTo, m_peditAddedTo, "From branch:", rollback->GetBranchName());
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Version rolled back:",
                        rollback->GetBranchVersion());
            }
            break;
        case 29:
            if (from) ShowRow(m_labelAddedTo, m_peditAddedTo, "Rollback to Version:", from->GetBranchVersion());
            break;
        case 30: PopulateCustomFieldValuesFromEvent(event); break;
        case 31:
            if (const auto* state = dynamic_cast<const CMOXEventStateChanged*>(&event))
                if (!state->GetStateName().IsEmpty()) {
                    // Change kind 2 puts a word before the name, so a state "Done" is shown as
                    // "Override: Done". The state before it has its own row, without the word.
                    CZQString text(state->GetChangeKind() == 2 ? "Override: " : "");
                    text += state->GetStateName();
                    ShowRow(m_labelAddedTo, m_peditAddedTo, "State:", text);
                    ShowRow(m_labelBranchVersion, m_peditBranchVersion, "From State:", state->GetPreviousStateName());
                }
            break;
        case 35:
            if (from) {
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Duplicated Changes from:", from->GetBranchName());
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Branch version:", from->GetBranchVersion());
            }
            break;
        case 36:
        case 37:
            if (const auto* moved = dynamic_cast<const CMOXEventMoved*>(&event)) {
                ShowRow(m_labelAddedTo, m_peditAddedTo, "Moved from:", moved->GetMovedFrom());
                ShowRow(m_labelBranchVersion, m_peditBranchVersion, "Moved to:", moved->GetMovedTo());
            }
            break;
        default: break;
    }
}

// Shows an attached item from the data in the event's comment, then decides whether View may be
// used.
void CMOXHistoryDetailsDlg::ShowAttachment(const CMOXEventAttachedToBrindel& event) {
    // Points to the event being shown, which the dialog's clone keeps alive until the next
    // SetDetails. slotViewAttachment works from it.
    m_attachment = &event;
    m_labelDefects->show();
    m_peditDefects->show();
    m_buttonViewAttachment->show();
    // The comment's own words come before the item's data; they are cut
    // from the comment's bytes, so that the box gives back their bytes.
    const std::string comment(event.GetComment().GetSafeStringPtr(), event.GetComment().GetLength());
    CZQString userComment = event.GetComment(), typeName;
    const size_t at = comment.find("Type: ");
    // With "see this Type: 1; Type Name: Bug;" the marker is at 9, so the box shows the first nine
    // bytes and the type name is "Bug". The text is cut only if something stands before the marker
    // and at least one byte after its six; otherwise the whole comment is shown.
    if (at != std::string::npos && at > 0 && at + 6 < comment.size()) {
        userComment = RawNameFromBytes(QByteArray(comment.data(), static_cast<int>(at)));
        typeName = ValueAfter(comment, "Type Name: ");
    }
    SetShownField(m_peditComments, userComment);
    const int type = TypeOf(event);
    const uint32_t kind = type == 33 ? kTestCaseKind : (type == 34 ? kRequirementKind : kDefectKind);
    // Without a stored type name the general name for the kind is used, as a field code that the
    // call below turns into the shown word.
    if (typeName.IsEmpty())
        typeName = kind == kTestCaseKind ? "%TCUS_L%" : (kind == kRequirementKind ? "%RQUS_L%" : "%DFUS_L%");
    CZQString name = typeName;
    QtReplaceRenamableFieldCodesInCZQString(name, GetClientDoc());
    const CZQString summary = ValueAfter(comment, "Defect Summary: ");
    // The parts join as name, number and summary, for example "Bug #12 - Crash on start".
    m_peditDefects->setText(ToShownQString(name) + QStringLiteral(" #") +
                            ToShownQString(event.ReadZQItemNumberFromComments()) + QStringLiteral(" - ") +
                            ToShownQText(summary, false));
    // Replaces the action that SetDetails has already set, so this must run after it.
    CZQString action("Attached to ");
    action += kind == kTestCaseKind ? "%TCLS_L%" : (kind == kRequirementKind ? "%RQLS_L%" : "%DFLS_L%");
    QtReplaceRenamableFieldCodesInCZQString(action, GetClientDoc());
    m_peditAction->setText(ToQString(action));
    CMOXClientDoc* doc = GetClientDoc();
    const bool loaded =
        doc && doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
    if (!loaded) {
        // Without the interface only defects can be opened. slotViewAttachment applies the same
        // rule.
        m_buttonViewAttachment->setEnabled(kind == kDefectKind);
        return;
    }
    uint32_t id = 0;
    CMOXZQDatabaseConfiguration* stored = nullptr;
    event.ReadZQItemDataFromComments(id, stored);
    // Takes ownership of what the event handed out, so each return below frees it. A null pointer
    // here means there is no connection.
    std::unique_ptr<CMOXZQDatabaseConfiguration> connection(stored);
    CMOXZQDatabaseConfiguration* current = nullptr;
    // Exchanges the connection stored with the event for the one the server knows now. The stored
    // one is the argument of the call, so it can be released only afterwards; when the call fails
    // it stays in use.
    if (connection && doc->Comms() &&
        doc->Comms()->FetchZQDatabaseConfiguration(0xFFFFFFFFu, connection.get(), current) == 0 && current)
        connection.reset(current);
    bool add = false, edit = false, view = false;
    // Without a connection the flags keep their false values, and View stays disabled.
    if (connection) doc->GetBrindelIntegrationManager().GetBrindelItemSecurity(kind, 0, add, edit, view, *connection);
    m_buttonViewAttachment->setEnabled(view);
}

// Lists the changed fields in two passes: first each new value beside its old one, then the old
// values that have no new one. If the class, the cache or the definitions are missing, it returns
// early and the comments page stays in front.
void CMOXHistoryDetailsDlg::PopulateCustomFieldValuesFromEvent(const CMOXEvent& event) {
    const auto* change = dynamic_cast<const CMOXEventCustomFieldChanged*>(&event);
    CMOXClientDoc* doc = GetClientDoc();
    if (!change || !doc || !doc->ClientCache()) return;
    const auto definitions = doc->ClientCache()->GetCustomFieldDefinitions(this);
    if (!definitions) return;
    const CMOXCustomFieldValueList* now = change->GetNewValues();
    const CMOXCustomFieldValueList* before = change->GetOldValues();
    const auto addRow = [&](const CMOXCustomField& field, const QString& newText, const QString& oldText) {
        auto* row = new CMOXTreeWidgetItem(m_treeCustomFields);
        row->setText(0, ToShownQString(field.GetName()));
        row->setText(1, newText);
        row->setText(2, oldText);
    };
    for (uint32_t i = 1; now && i <= now->GetCount(); ++i) {
        const CMOXCustomFieldValue* value = now->FetchCustomFieldValueAt(i);
        const CMOXCustomField* field = value ? definitions->FindCustomFieldWithFieldID(value->GetFieldID()) : nullptr;
        // The definition supplies the name and the way to show a value. A value whose field is no
        // longer defined gets no row.
        if (!field) continue;
        const CMOXCustomFieldValue* old = before ? before->FindCustomFieldValueWithFieldID(value->GetFieldID()) : nullptr;
        const QString newText = ValueText(value, *field, false);
        const QString oldText = ValueText(old, *field, false);
        // What counts as a change is the text the user would see, not the stored value. Two values
        // that look the same get no row.
        if (newText.toUtf8() != oldText.toUtf8()) addRow(*field, newText, oldText);
    }
    for (uint32_t i = 1; before && i <= before->GetCount(); ++i) {
        const CMOXCustomFieldValue* old = before->FetchCustomFieldValueAt(i);
        const CMOXCustomField* field = old ? definitions->FindCustomFieldWithFieldID(old->GetFieldID()) : nullptr;
        // A field with a new value was handled by the first pass, and a second row for it would
        // repeat the change.
        if (!field || (now && now->FindCustomFieldValueWithFieldID(old->GetFieldID()))) continue;
        const QString oldText = ValueText(old, *field, true);
        // Here the new value is always empty, so an old value without visible text would give a
        // blank row.
        if (!oldText.isEmpty()) addRow(*field, QString(), oldText);
    }
    m_stackComments->setCurrentWidget(m_pageCustomFields);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeCustomFields, -1);
}

// Starts the edit. It tests the button again, so a call from elsewhere can't get round the rights
// found in SetDetails.
void CMOXHistoryDetailsDlg::slotEditComments() {
    if (!m_event || !m_buttonEditOK->isEnabled()) return;
    m_editing = true;
    m_peditComments->setReadOnly(false);
    // Pasted text loses its formatting, since the comment is saved as plain text.
    m_peditComments->setAcceptRichText(false);
    m_peditComments->setFocus();
    // Moving to another row would replace the text being edited, so both buttons stay off until
    // the edit ends.
    m_buttonPrevious->setEnabled(false);
    m_buttonNext->setEnabled(false);
    m_buttonEditOK->setText(QStringLiteral("OK"));
    m_buttonClose->setText(QStringLiteral("Cancel"));
}

// Puts back the flag, the box and the two button texts. Navigation and the comment itself are not
// touched, so the caller restores those: by hand when cancelling, through SetDetails when moving.
void CMOXHistoryDetailsDlg::PutCommentsBackToRODefault() {
    m_editing = false;
    m_peditComments->setReadOnly(true);
    m_buttonEditOK->setText(QStringLiteral("Edit Comments"));
    m_buttonClose->setText(QStringLiteral("Close"));
}

void CMOXHistoryDetailsDlg::slotButtonCancel() {
    if (!m_editing) {
        reject();
        return;
    }
    // Undoes the edit and keeps the dialog open. The navigation buttons are worked out afresh from
    // the row, and the text comes from the event, which an edit never changes before it is saved.
    UpdateNavigation();
    if (m_event) SetShownField(m_peditComments, m_event->GetComment());
    PutCommentsBackToRODefault();
}

void CMOXHistoryDetailsDlg::slotButtonPrevious() {
    if (!m_view) return;
    SetDetails(m_view->indexBelow(m_index));
    // After a move the dialog is always in its read-only state, whatever it was before.
    PutCommentsBackToRODefault();
}

void CMOXHistoryDetailsDlg::slotButtonNext() {
    if (!m_view) return;
    SetDetails(m_view->indexAbove(m_index));
    PutCommentsBackToRODefault();
}

// Saves the edited comment, and is reached through the OK button. The dialog closes only when
// nothing was changed or the server took the new text.
void CMOXHistoryDetailsDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || !m_event) return;
    // Left as it showed, the comment is the event's own.
    const CZQString text = ShownFieldValue(m_peditComments);
    if (text.Compare(m_event->GetComment(), false) == 0) {
        // Ends as a cancel, so no server call is made and m_commentsChanged stays as it was.
        reject();
        return;
    }
    // A rollback follows the comment rule of what it was resolved to. One whose resolution event
    // has type 10 must meet the rule for removals; type 39 by itself would fall to the check-in
    // rule.
    int type = TypeOf(*m_event);
    if (type == 39)
        if (const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(m_event.get()))
            if (rollback->GetRollbackResolution() != 0 && rollback->GetResolutionEvent())
                type = TypeOf(*rollback->GetResolutionEvent());
    const VerifyCommentLengthOption option = type >= 1 && type <= 41 ? CommentOptionFor(type) : kCommentForCheckin;
    if (!doc->ClientCache() ||
        !doc->ClientCache()->VerifyAndReportRequiredComments(text.GetSafeStringPtr(), this, m_mainline, option)) {
        // The rule was not met, so the dialog stays in the edit with the typed text in place. A
        // missing cache stops the save in the same way, as the rule can't be checked.
        m_peditComments->setFocus();
        return;
    }
    CZQString folder, name;
    GetPathFromFullRepoPath(m_path, folder, false);
    GetFilenameFromFullFilePathname(m_path, name);
    // The event's own type is sent together with its record number, so for a rollback this is 39
    // and not the resolution type used for the rule above.
    const uint8_t status = comms->UpdateComments(m_branch, folder, name, text,
                                                 static_cast<int16_t>(m_event->GetEventType()),
                                                 m_event->GetDBRecordID());
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error updating comments: "), comms->ResultOf(status));
        // The typed text is kept, so the user can try again or cancel.
        return;
    }
    // Set before the dialog closes, so whoever opened it can tell a saved comment from a plain
    // close. The base class is called by name, because plain accept would call this method again.
    m_commentsChanged = true;
    CMOXDialog::accept();
}

// Opens the attached item. The connection is read from the event again at each click, as
// ShowAttachment keeps nothing but the event pointer.
void CMOXHistoryDetailsDlg::slotViewAttachment() {
    if (!m_attachment) return;
    const int type = TypeOf(*m_attachment);
    const uint32_t kind = type == 34 ? kRequirementKind : (type == 33 ? kTestCaseKind : kDefectKind);
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const bool loaded = doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
    if (!loaded && kind != kDefectKind) return;
    uint32_t id = 0;
    CMOXZQDatabaseConfiguration* stored = nullptr;
    m_attachment->ReadZQItemDataFromComments(id, stored);
    // Owned from here on, so the early returns below free it. An event without connection data
    // opens nothing.
    std::unique_ptr<CMOXZQDatabaseConfiguration> connection(stored);
    if (!connection) return;
    CMOXZQDatabaseConfiguration* current = nullptr;
    // The server's present record replaces the stored one when it can be fetched. Otherwise the
    // stored one goes on to the test below.
    if (doc->Comms() && doc->Comms()->FetchZQDatabaseConfiguration(0xFFFFFFFFu, connection.get(), current) == 0 &&
        current)
        connection.reset(current);
    // This number marks a connection without a usable database, so the user gets a warning and no
    // attempt is made to open the item.
    if (connection->GetZQDatabaseID() == 0xFFFFFFFFu) {
        CZQString text("Error viewing %DFLS_L%: Unable to connect to the Pelcor ALM database using the Pelcor ALM "
                       "Connection information stored in the selected history event.");
        QtReplaceRenamableFieldCodesInCZQString(text, doc);
        VRMessageBox(text, this, QMessageBox::Warning);
        return;
    }
    // The connection is passed by reference and freed when this slot returns, so it lasts for the
    // whole call.
    doc->GetBrindelIntegrationManager().ViewBrindelItem(this, kind, id, *connection);
}
