/*
 * Shows either a whole changelist with its attachments or a single file event of one, in the same
 * set of read-only fields. The widgets are built first, then given their fixed settings and
 * connections, and then filled by one of the two populate methods, which may run again on the same
 * dialog as the user steps through a pane's rows. Attachment rows carry raw pointers into the
 * shown changelist, so that changelist has to stay alive while its rows are in the list. Selecting
 * a row decides whether it can be viewed, and viewing it opens the tracker item or the external
 * issue.
 */
#include "gui/changelists/CMOXChangelistDetailsDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/MOXChangelistEventRows.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"

namespace {

// Naming the title bar hints explicitly limits the window to a title, a system menu and a close
// button.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The context string is part of the key for each translation, so changing it would make the
// existing translations of these texts unfindable.
QString Tr(const char* text) { return QCoreApplication::translate("ChangelistDetails", text); }

QLineEdit* NewField(QWidget* parent, const char* name, int minimumWidth) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

// The buddy is passed in as a finished widget, which is why setupUi creates the fields before
// their labels.
QLabel* NewLabel(QWidget* parent, const char* name, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The renamable term code of the Type column by tracker item kind.
const char* TermCodeForKind(uint32_t kind) {
    // Kinds other than requirement and test case, defects among them, get the defect code. The
    // result is a placeholder that the document replaces with the name in use, not text ready to
    // show.
    switch (kind) {
    case CMOXAttachAction::kItemKindRequirement:
        return "%RQUS_L%";
    case CMOXAttachAction::kItemKindTestCase:
        return "%TCUS_L%";
    default:
        return "%DFUS_L%";
    }
}

// Defects are left out on purpose of this test: both callers treat them separately, without the
// view right or the interface check that these two kinds need.
bool IsBrindelItemKind(uint32_t kind) {
    return kind == CMOXAttachAction::kItemKindRequirement || kind == CMOXAttachAction::kItemKindTestCase;
}

}  // namespace

// Must run before InitializeCtrls, which uses the widgets created here. They are all children of
// the dialog and are deleted with it. The outer grid holds, from row 0 to row 6, the fields, the
// attachment label, list and View button, the comments label and text, and the button row.
void Ui_ChangelistDetails::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("ChangelistDetails"));
    dialog->resize(575, 487);
    dialog->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(dialog);
    innerGrid = new QGridLayout();

    m_peditChangelist = NewField(dialog, "m_peditChangelist", 200);
    m_peditFile = NewField(dialog, "m_peditFile", 200);
    m_peditBranch = NewField(dialog, "m_peditBranch", 20);
    m_peditAction = NewField(dialog, "m_peditAction", 160);
    m_peditUser = NewField(dialog, "m_peditUser", 130);
    m_peditMachine = NewField(dialog, "m_peditMachine", 100);
    m_peditNewName = NewField(dialog, "m_peditNewName", 200);
    m_labelChangelist = NewLabel(dialog, "m_labelChangelist", m_peditChangelist);
    m_labelFile = NewLabel(dialog, "m_labelFile", m_peditFile);
    m_labelBranch = NewLabel(dialog, "m_labelBranch", m_peditBranch);
    m_labelAction = NewLabel(dialog, "m_labelAction", m_peditAction);
    m_labelUser = NewLabel(dialog, "m_labelUser", m_peditUser);
    m_labelMachine = NewLabel(dialog, "m_labelMachine", m_peditMachine);
    m_labelNewName = NewLabel(dialog, "m_labelNewName", m_peditNewName);
    innerGrid->addWidget(m_labelChangelist, 0, 0);
    // A field alone on its row spans columns 1 to 3, while paired fields sit in columns 1 and 3.
    // Those two columns share the extra width equally, so the labels keep their size when the
    // dialog grows.
    innerGrid->addWidget(m_peditChangelist, 0, 1, 1, 3);
    innerGrid->addWidget(m_labelFile, 1, 0);
    innerGrid->addWidget(m_peditFile, 1, 1, 1, 3);
    innerGrid->addWidget(m_labelBranch, 2, 0);
    innerGrid->addWidget(m_peditBranch, 2, 1);
    innerGrid->addWidget(m_labelAction, 2, 2);
    innerGrid->addWidget(m_peditAction, 2, 3);
    innerGrid->addWidget(m_labelUser, 3, 0);
    innerGrid->addWidget(m_peditUser, 3, 1);
    innerGrid->addWidget(m_labelMachine, 3, 2);
    innerGrid->addWidget(m_peditMachine, 3, 3);
    innerGrid->addWidget(m_labelNewName, 4, 0);
    innerGrid->addWidget(m_peditNewName, 4, 1, 1, 3);
    innerGrid->setColumnStretch(1, 1);
    innerGrid->setColumnStretch(3, 1);
    gridLayout->addLayout(innerGrid, 0, 0, 1, 2);

    m_pAttachmentsWidget = new CMOXTreeWidget(dialog, true);
    m_pAttachmentsWidget->setObjectName(QStringLiteral("m_pAttachmentsWidget"));
    m_labelDefects = new QLabel(dialog);
    m_labelDefects->setObjectName(QStringLiteral("m_labelDefects"));
    m_labelDefects->setBuddy(m_pAttachmentsWidget);
    gridLayout->addWidget(m_labelDefects, 1, 0, 1, 2);
    gridLayout->addWidget(m_pAttachmentsWidget, 2, 0, 1, 2);
    m_buttonViewAttachment = NewButton(dialog, "m_buttonViewAttachment");
    gridLayout->addWidget(m_buttonViewAttachment, 3, 1);

    m_peditComments = new QTextEdit(dialog);
    m_peditComments->setObjectName(QStringLiteral("m_peditComments"));
    // Without this the Tab key would be kept by the text box and keyboard users could not move on
    // to the buttons.
    m_peditComments->setTabChangesFocus(true);
    m_labelComments = new QLabel(dialog);
    m_labelComments->setObjectName(QStringLiteral("m_labelComments"));
    m_labelComments->setBuddy(m_peditComments);
    gridLayout->addWidget(m_labelComments, 4, 0, 1, 2);
    gridLayout->addWidget(m_peditComments, 5, 0, 1, 2);

    buttonRow = new QHBoxLayout();
    m_buttonPrevious = NewButton(dialog, "m_buttonPrevious");
    m_buttonNext = NewButton(dialog, "m_buttonNext");
    m_buttonClose = NewButton(dialog, "m_buttonClose");
    buttonRow->addWidget(m_buttonPrevious);
    buttonRow->addWidget(m_buttonNext);
    // The expanding spacer takes up the free width, which keeps Previous and Next at the left and
    // Close at the right.
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(m_buttonClose);
    gridLayout->addLayout(buttonRow, 6, 0, 1, 2);

    QWidget* order[] = {m_peditChangelist, m_peditFile,          m_peditBranch,   m_peditAction,
                        m_peditUser,       m_peditMachine,       m_peditNewName,  m_pAttachmentsWidget,
                        m_buttonViewAttachment, m_peditComments, m_buttonPrevious, m_buttonNext,
                        m_buttonClose};
    // Each call links one widget to the next, so the pairs have to be made in sequence to form a
    // single chain: 13 widgets give 12 links. A new widget needs a place in the array to be
    // reached in the intended order.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    retranslateUi(dialog);
    // Close ends the dialog through reject, so exec reports a rejected result even though there is
    // nothing to cancel.
    QObject::connect(m_buttonClose, &QPushButton::clicked, dialog, &QDialog::reject);
}

void Ui_ChangelistDetails::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Changelist Details"));
    Describe(dialog, "Changelist Details dialog", "use this dialog to view Changelist Details");
    m_labelChangelist->setText(Tr("Changelist:"));
    Describe(m_peditChangelist, "Changelist  text", "display changelist");
    m_labelFile->setText(Tr("File:"));
    Describe(m_peditFile, "file text", "display file");
    m_labelBranch->setText(Tr("Branch:"));
    Describe(m_peditBranch, "Branch text", "display  branch");
    m_labelAction->setText(Tr("Action:"));
    Describe(m_peditAction, "Action text", "display Action");
    m_labelUser->setText(Tr("User:"));
    Describe(m_peditUser, "User text", "display user");
    m_labelMachine->setText(Tr("Computer:"));
    Describe(m_peditMachine, "Computer text", "display Computer");
    m_labelNewName->setText(Tr("New Name:"));
    Describe(m_peditNewName, "New Name text", "display new name");
    m_labelDefects->setText(Tr("Attached To:"));
    Describe(m_pAttachmentsWidget, "Attached to list", "Attached to");
    m_buttonViewAttachment->setText(Tr("View"));
    Describe(m_buttonViewAttachment, "view push button", "view");
    m_labelComments->setText(Tr("Comments:"));
    Describe(m_peditComments, "Comments text", "display comments");
    m_buttonPrevious->setText(Tr("&Previous"));
    // The shortcut is set after the text because setText on a button replaces its shortcut with
    // the one derived from the "&" in the text.
    m_buttonPrevious->setShortcut(QKeySequence(Tr("Alt+P")));
    Describe(m_buttonPrevious, "previous push button", "previous");
    m_buttonNext->setText(Tr("&Next"));
    m_buttonNext->setShortcut(QKeySequence(Tr("Alt+N")));
    Describe(m_buttonNext, "next push button", "next");
    m_buttonClose->setText(Tr("Close"));
    Describe(m_buttonClose, "close push button", "close Changelist details");
}

// Used when the dialog opens from a row of the pane. The index is that row's position, counted
// from 0, and the pane later supplies the file names and refills the dialog when the user steps to
// another row.
CMOXChangelistDetailsDlg::CMOXChangelistDetailsDlg(CMOXClientDoc* doc, CMOXChangelistsPane* pane, int navigationIndex)
    : CMOXDialog(doc, kMOXDialogType_ChangelistDetailsDlg, pane, kWindowFlags),
      m_navigationIndex(navigationIndex),
      m_pane(pane) {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Changelist Details"));
    InitializeCtrls();
}

// Used when another dialog is the parent. There are no rows to step through, so the index is -1
// and both navigation buttons are hidden; their slots also do nothing without a pane.
CMOXChangelistDetailsDlg::CMOXChangelistDetailsDlg(CMOXClientDoc* doc, QWidget* parentDialog)
    : CMOXDialog(doc, kMOXDialogType_ChangelistDetailsDlg, parentDialog, kWindowFlags),
      m_navigationIndex(-1),
      m_pane(nullptr) {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Changelist Details"));
    InitializeCtrls();
    m_buttonPrevious->hide();
    m_buttonNext->hide();
}

CMOXChangelistDetailsDlg::~CMOXChangelistDetailsDlg() = default;

// Holds the settings common to both constructors. The connections are made once here, while the
// populate methods change only content and visibility, so refilling the dialog never connects a
// slot twice.
void CMOXChangelistDetailsDlg::InitializeCtrls() {
    setWindowTitle(Tr("Changelist Details"));
    if (g_ppixmapHistory_Details) setWindowIcon(QIcon(*g_ppixmapHistory_Details));
    for (QLineEdit* edit :
         {m_peditChangelist, m_peditFile, m_peditBranch, m_peditAction, m_peditUser, m_peditMachine, m_peditNewName})
        SetQtWidgetReadOnly(edit, QColor(), true);
    SetQtWidgetReadOnly(m_peditComments, QColor(), true);
    for (QPushButton* button : {m_buttonClose, m_buttonPrevious, m_buttonNext})
        SetQtMinimumWidthToSizeHint(button, false);
    m_buttonClose->setFocus();
    m_pAttachmentsWidget->setHeaderLabels({Tr("Type"), Tr("Number"), Tr("Summary")});
    m_pAttachmentsWidget->setRootIsDecorated(false);
    m_pAttachmentsWidget->header()->setSectionsMovable(false);
    for (QPushButton* button : {m_buttonNext, m_buttonPrevious, m_buttonClose}) SetQtMacSizeFix(button);
    connect(m_pAttachmentsWidget, &QTreeWidget::itemSelectionChanged, this,
            &CMOXChangelistDetailsDlg::slotAttachmentSelectionChanged);
    connect(m_buttonViewAttachment, &QPushButton::clicked, this, &CMOXChangelistDetailsDlg::slotViewAttachment);
    connect(m_buttonPrevious, &QPushButton::clicked, this, &CMOXChangelistDetailsDlg::slotButtonPrevious);
    connect(m_buttonNext, &QPushButton::clicked, this, &CMOXChangelistDetailsDlg::slotButtonNext);
}

// The slot otherwise runs only when the selection changes, so this call gives View its proper
// state before the dialog first appears: disabled unless a viewable row is already selected.
int CMOXChangelistDetailsDlg::exec() {
    slotAttachmentSelectionChanged();
    return CMOXDialog::exec();
}

// Installs an opener so that other code can show these details without knowing this class. The
// dialog lives on the stack and exec blocks until it closes, so the caller's changelist and event
// are needed only for the length of the call. A given event selects the single file view.
void CMOXChangelistDetailsDlg::RegisterAsDetailsViewer() {
    MOXOpeners::Install<CMOXChangelistDetailsViewer>([](CMOXClientDoc* doc, QWidget* parent,
                                                        const CMOXChangelist& changelist,
                                                        const CMOXChangelistEvent* event, bool last) {
        CMOXChangelistDetailsDlg dialog(doc, parent);
        if (event)
            dialog.PopulateEventToDialog(&changelist, event, BuildDisplayText(changelist), last);
        else
            dialog.PopulateChangelistToDialog(&changelist, BuildDisplayText(changelist), last);
        dialog.exec();
    });
}

// A changelist named "Login work" with record id 42 gives "Login work (ID #42)".
CZQString CMOXChangelistDetailsDlg::BuildDisplayText(const CMOXChangelist& changelist) {
    CZQString text(changelist.m_name);
    text += " (ID #";
    text += static_cast<unsigned int>(changelist.GetDBRecordID());
    text += ")";
    return text;
}

// Reads the comment as entries of the form "key: value", each ended by ";", and returns the value
// of the first key that ends in "Summary". In "Type: Bug;Defect Summary: Crash on save;" the key
// "Type" fails, then "Defect Summary" matches and gives "Crash on save". Text after the last ";"
// is not examined, and with no match the result is empty.
CZQString CMOXChangelistDetailsDlg::GetSummaryFromComment(const CZQString& comment) {
    QString rest = ToQString(comment);
    QString entry;
    QString tail;
    QString key;
    QString value;
    while (!rest.isEmpty() && rest.contains(QLatin1Char(';'))) {
        const int end = rest.indexOf(QLatin1Char(';'));
        entry = rest.left(end);
        tail = rest.mid(end + 1);
        const int colon = entry.indexOf(QLatin1String(": "));
        // An entry without ": " leaves the key of an earlier entry in place. That key has already
        // failed the test below, or is still empty, so it cannot match now.
        if (colon >= 0) {
            key = entry.left(colon);
            value = entry.mid(colon + 2);
        }
        if (key.endsWith(QLatin1String("Summary"))) return CZQStringFromQString(value);
        rest = tail;
    }
    return CZQString();
}

CZQString CMOXChangelistDetailsDlg::GetActionText(const CMOXChangelistEvent& event) {
    CZQString text;
    switch (event.GetType()) {
    case kEventOptionsAdd:
    case kEventOptionsCheckIn:
        text = event.GetType() == kEventOptionsAdd ? "Add" : "Check In";
        // The version is added only when there is one: a check-in with version 5 reads "Check In
        // (Version: 5)", otherwise just "Check In".
        if (!event.m_version.IsEmpty()) {
            text += " (Version: ";
            text += event.m_version;
            text += ")";
        }
        break;
    case kEventOptionsRemove:
        text = "Remove";
        break;
    case kEventOptionsRename:
        text = "Rename";
        break;
    case kEventOptionsCreateRepository:
        text = "Create Repository";
        break;
    case kEventOptionsMove:
        text = "Move";
        break;
    default:
        text = "Unknown Action";
        break;
    }
    return text;
}

// Called by both populate methods. The dialog knows its own index but not the number of rows, so
// the caller has to say whether this is the last one. Index 0 turns Previous off, and so does -1.
void CMOXChangelistDetailsDlg::SetNavigationEnables(bool isLast) {
    // Previous comes back once the dialog has stepped away from the first row.
    m_buttonPrevious->setEnabled(m_navigationIndex > 0);
    m_buttonNext->setEnabled(!isLast);
}

void CMOXChangelistDetailsDlg::PopulateChangelistToDialog(const CMOXChangelist* changelist,
                                                          const CZQString& displayText, bool isLast) {
    // The old rows go before the shown changelist changes, because their pointers are only
    // meaningful together with the changelist they came from.
    m_pAttachmentsWidget->clear();
    m_shownChangelist = changelist;
    if (changelist && m_pane) {
        // Visibility is set in full on each call, since the same dialog may have shown an event
        // before, which hides the attachment widgets and may show the new name.
        m_labelNewName->hide();
        m_peditNewName->hide();
        m_labelDefects->show();
        m_pAttachmentsWidget->show();
        m_buttonViewAttachment->show();
        SetNavigationEnables(isLast);
        m_peditChangelist->setText(ToShownQString(displayText));
        m_labelFile->setText(Tr("Files:"));
        m_peditFile->setText(changelist->GetEventCount() > 0
                                 ? ToShownQText(m_pane->GetFilenamesForChangelistDetails(m_navigationIndex), false)
                                 : QString());
        // Setting the text leaves the cursor at its end, which would scroll a long list of files
        // to its tail. Moving it to 0 shows the beginning.
        m_peditFile->setCursorPosition(0);

        m_peditBranch->setText(ToShownQString(changelist->m_branch));
        CZQString date;
        changelist->m_date.GetShortDateTimeLocal(date, false, false);
        // The action field does double duty: for a changelist it holds the creation or commit
        // date, and for an event the action. Each populate method therefore sets the label as
        // well.
        m_labelAction->setText(changelist->m_pending ? Tr("Created:") : Tr("Committed:"));
        m_peditAction->setText(ToQString(date));
        m_peditAction->setCursorPosition(0);
        m_peditUser->setText(ToShownQString(changelist->m_user));
        m_peditMachine->setText(ToShownQString(changelist->m_computer));
        CZQString comment(changelist->m_pending ? "Created " : "Committed ");
        comment += date;
        m_peditComments->setPlainText(ToQString(comment));

        for (uint32_t i = 1; i <= changelist->m_attachActions.GetCount(); ++i) {
            CMOXAttachAction* action = changelist->m_attachActions.GetAttachAction(i);
            if (!action) continue;
            // Passing the list as parent both adds the row and makes the list its owner. The
            // record behind the row stays with the changelist.
            auto* row = new CMOXTreeWidgetItem(m_pAttachmentsWidget);
            QString type = QString::fromLatin1(TermCodeForKind(action->m_itemKind));
            if (GetClientDoc()) GetClientDoc()->ReplaceRenamableFieldCodesInQString(type);
            row->setText(kColumnType, type);
            // An item number of 0 is shown as "-", though the numeric argument still carries 0.
            row->setText(kColumnNumber,
                         action->m_itemNumber == 0 ? QStringLiteral("-") : QString::number(action->m_itemNumber),
                         static_cast<int>(action->m_itemNumber));
            row->setText(kColumnSummary, ToShownQText(GetSummaryFromComment(action->m_comment), false));
            // The row keeps an untyped pointer, and external issue rows store theirs under the
            // same role. Nothing in the row tells the two apart, so readers must go through
            // AttachActionOfRow before casting.
            row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        }
        // The plug-in list is requested only when there are external attachments to match against
        // it.
        if (changelist->m_externalAttachments.GetCount() > 0) AddExternalIssueRows(*changelist);
    }
    m_pAttachmentsWidget->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Goes through the plug-ins and, for each, through all attachments, so rows are added grouped by
// plug-in. An attachment whose plug-in is not in the list gets no row, and neither does any
// attachment if the list cannot be obtained.
void CMOXChangelistDetailsDlg::AddExternalIssueRows(const CMOXChangelist& changelist) {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return;
    CMOXExternalIssuePluginList* raw = nullptr;
    const uint8_t status = comms->GetExternalIssuePluginList(false, raw);
    // Ownership is taken before the status is checked, so a list handed back along with a failure
    // is freed too.
    std::unique_ptr<CMOXExternalIssuePluginList> plugins(raw);
    if (status != 0 || !plugins) return;
    const CMOXExternalIssueAttachmentList& attachments = changelist.m_externalAttachments;
    for (uint32_t p = 1; p <= plugins->GetCount(); ++p) {
        const CMOXExternalIssuePlugin* plugin = plugins->FetchIssuePluginAt(p);
        if (!plugin) continue;
        for (uint32_t a = 1; a <= attachments.GetCount(); ++a) {
            CMOXExternalIssueAttachment* attachment = attachments.At(a);
            if (!attachment || attachment->m_pluginUUID.Compare(plugin->m_uuid) != 0) continue;
            auto* row = new CMOXTreeWidgetItem(m_pAttachmentsWidget);
            row->setText(kColumnType, ToShownQString(plugin->m_provider));
            row->setText(kColumnNumber, ToShownQString(attachment->m_issueID));
            row->setText(kColumnSummary, ToShownQText(attachment->m_summary, false));
            // The pointer refers to the changelist's attachment and not to the plug-in, whose list
            // is freed when this method returns.
            row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(attachment)));
        }
    }
}

void CMOXChangelistDetailsDlg::PopulateEventToDialog(const CMOXChangelist* changelist,
                                                     const CMOXChangelistEvent* event, const CZQString& displayText,
                                                     bool isLast) {
    m_pAttachmentsWidget->clear();
    // No changelist is remembered because the attachment list is empty and hidden in this view. A
    // null event stops here, with the list cleared and the other fields as they were.
    m_shownChangelist = nullptr;
    if (!event) return;
    m_labelNewName->hide();
    m_peditNewName->hide();
    m_labelDefects->hide();
    m_pAttachmentsWidget->hide();
    m_buttonViewAttachment->hide();
    SetNavigationEnables(isLast);
    // An event may come without a changelist. It then counts as pending when its path is chosen,
    // and the user and computer fields are left blank.
    const bool pending = changelist ? changelist->m_pending : true;
    m_peditChangelist->setText(ToShownQString(displayText));
    m_labelFile->setText(Tr("File:"));
    m_peditFile->setText(ToShownQString(MOXChangelistEventShownPath(event, pending)));
    m_peditFile->setCursorPosition(0);
    m_peditBranch->setText(ToShownQString(event->m_branch));
    m_peditUser->setText(changelist ? ToShownQString(changelist->m_user) : QString());
    m_peditMachine->setText(changelist ? ToShownQString(changelist->m_computer) : QString());
    m_peditComments->setPlainText(ToShownQText(event->GetComment(), true));
    m_labelAction->setText(Tr("Action:"));
    m_peditAction->setText(ToShownQText(GetActionText(*event), false));
    if (event->GetType() == kEventOptionsRename) {
        m_labelNewName->show();
        m_peditNewName->show();
        // The cast gives null when the options are missing or of another type, and the new name is
        // then shown empty.
        const auto* rename = dynamic_cast<const CMOXRenameEventOptions*>(event->GetOptions());
        m_peditNewName->setText(rename ? ToShownQString(rename->m_text) : QString());
    }
}

// Finds out whether a row stands for an attach action by comparing its pointer with those of the
// shown changelist. Only a match makes the cast valid. Null means that the row has no record, or
// that its record is an external attachment.
CMOXAttachAction* CMOXChangelistDetailsDlg::AttachActionOfRow(const QTreeWidgetItem* row) const {
    void* record = row ? ZQQt_GetTreeItemDataVoidPtr(row) : nullptr;
    for (uint32_t i = 1; record && m_shownChangelist && i <= m_shownChangelist->m_attachActions.GetCount(); ++i)
        if (m_shownChangelist->m_attachActions.GetAttachAction(i) == record)
            return static_cast<CMOXAttachAction*>(record);
    return nullptr;
}

void CMOXChangelistDetailsDlg::slotAttachmentSelectionChanged() {
    // Disabled first, so that each early return below leaves View off. Only a single selected row
    // with a record behind it can turn it on again.
    m_buttonViewAttachment->setEnabled(false);
    if (!GetClientDoc()) return;
    const QList<QTreeWidgetItem*> selected = m_pAttachmentsWidget->selectedItems();
    if (selected.size() != 1 || !ZQQt_GetTreeItemDataVoidPtr(selected.first())) return;
    bool enable = false;
    if (CMOXAttachAction* action = AttachActionOfRow(selected.first())) {
        if (IsBrindelItemKind(action->m_itemKind)) {
            bool add = false;
            bool edit = false;
            bool view = false;
            // Only the view right matters here; the add and edit results are taken because the
            // call reports all three. Defects skip this query and are enabled by their kind alone.
            GetClientDoc()->GetBrindelIntegrationManager().GetBrindelItemSecurity(action->m_itemKind, 0, add, edit, view,
                                                                         action->m_trackerDatabase);
            enable = view;
        } else {
            enable = action->m_itemKind == CMOXAttachAction::kItemKindDefect;
        }
    } else {
        // Rows are given just two kinds of record, so one that is not an attach action is an
        // external attachment.
        const auto* attachment =
            static_cast<const CMOXExternalIssueAttachment*>(ZQQt_GetTreeItemDataVoidPtr(selected.first()));
        enable = GetClientDoc()->GetExternalIssuePluginUUID().Compare(attachment->m_pluginUUID, true) == 0;
    }
    m_buttonViewAttachment->setEnabled(enable);
}

void CMOXChangelistDetailsDlg::slotViewAttachment() {
    QTreeWidgetItem* row = m_pAttachmentsWidget->currentItem();
    if (!GetClientDoc() || !row || !ZQQt_GetTreeItemDataVoidPtr(row)) return;
    CMOXBrindelIntegrationManager& manager = GetClientDoc()->GetBrindelIntegrationManager();
    if (CMOXAttachAction* action = AttachActionOfRow(row)) {
        if (action->m_itemKind == CMOXAttachAction::kItemKindDefect) {
            manager.ViewBrindelItem(this, action->m_itemKind, action->m_itemRecordID, action->m_trackerDatabase);
        } else if (IsBrindelItemKind(action->m_itemKind)) {
            // Requirements and test cases open only when the session has an interface, and
            // otherwise the click does nothing. Defects are passed on without this condition.
            if (manager.GetSessionManager().GetInterface().HasInterface())
                manager.ViewBrindelItem(this, action->m_itemKind, action->m_itemRecordID, action->m_trackerDatabase);
        }
        // Ends the handling of attach actions whether or not one was opened, so that such a record
        // never reaches the cast to an external attachment below.
        return;
    }
    // View is enabled for the active plug-in in any letters; the issue opens
    // only for the plug-in's id exactly as the document holds it.
    const auto* attachment = static_cast<const CMOXExternalIssueAttachment*>(ZQQt_GetTreeItemDataVoidPtr(row));
    if (!attachment || GetClientDoc()->GetExternalIssuePluginUUID().Compare(attachment->m_pluginUUID) != 0) return;
    CMOXExternalIssueViewDetailsDlg details(GetClientDoc(), this);
    details.LoadIssueDetails(attachment->m_issueID, attachment->m_connectionName);
    details.exec();
}

void CMOXChangelistDetailsDlg::slotButtonPrevious() {
    if (!m_pane) return;
    // The index moves before the pane refills the dialog, because the file name lookup and the
    // button states both read it. Nothing here checks for 0; the lower limit is kept by Previous
    // being disabled on the first row.
    --m_navigationIndex;
    m_pane->ResetDetails(m_navigationIndex, this);
}

void CMOXChangelistDetailsDlg::slotButtonNext() {
    if (!m_pane) return;
    // The upper limit likewise rests on Next being disabled when the last fill was told it showed
    // the last row.
    ++m_navigationIndex;
    m_pane->ResetDetails(m_navigationIndex, this);
}

// Keeps the dialog size and the attachment list's columns, but not the position. The list has to
// exist by the time this is called, so setupUi must have run.
void CMOXChangelistDetailsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_pAttachmentsWidget)};
}
