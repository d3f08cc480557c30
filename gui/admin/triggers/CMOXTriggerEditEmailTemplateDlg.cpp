/*
 * Lets the user edit the subject, body and per-file text of the email a trigger action sends, with
 * field codes inserted from two combo boxes. The constructor builds the widgets, then fills and
 * connects them, then loads the action, and each step relies on the one before. Edits stay in the
 * widgets until accept has checked the body length and written them back to the same action, so
 * cancelling leaves it alone. The focus slots note in m_lastEdited which of subject and body was
 * left last, and the first Insert button picks its target from that. The HTML check box sets a
 * flag of the action and also rewrites the line breaks in the body.
 */
#include "gui/admin/triggers/CMOXTriggerEditEmailTemplateDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerAction.h"

namespace {

// The functions here lie outside the class, so the translation context is given by hand. It has to
// match the context in the translation files, or the texts stay untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("TriggerEditEmailTemplate", text); }

// The field code ids offered (30 to 32 have no row and are skipped by the
// lookups).
constexpr int16_t kLastFieldCodeId = 46;
// The issue, test case and requirement numbers: their descriptions hold
// the tracker's renamable terms.
bool HasRenamableTerms(int16_t id) { return id >= 17 && id <= 19; }

// The two marks for m_lastEdited. The slots assign them and do not combine them, so at most one is
// set after a field was left.
constexpr uint16_t kBodyEditedLast = 0x0001;
constexpr uint16_t kSubjectEditedLast = 0x0100;

const char* const kFileListText =
    "The %TMOX_FILELIST% field code is replaced with the following file information. This information is used "
    "for each file in the file list.";
const char* const kCodeReviewFileListText =
    "The %TMOX_FILELIST% field code is replaced with the following file information. This information is used "
    "for each code review file in the list.";

// Sets what screen readers announce for a widget. Both texts are passed untranslated, as the
// translation happens here.
void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

}  // namespace

// The action is kept as a pointer and not copied, so it must stay alive until the dialog has been
// accepted or dismissed. The flags must be set before InitializeCtrls and the loading step, which
// read them.
CMOXTriggerEditEmailTemplateDlg::CMOXTriggerEditEmailTemplateDlg(CMOXClientDoc* doc, QWidget* parent,
                                                                 CMOXTriggerEmailAction* action, bool personal,
                                                                 bool codeReview)
    : CMOXDialog(doc, kMOXDialogType_TriggerEditEmailTemplateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_action(action),
      m_personal(personal),
      m_codeReview(codeReview) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
    GetTriggerEmailActionToDlg();
}

// Child widgets are deleted by the base class, after this body has run and the members of this
// class are gone. A focus signal sent at that point would otherwise reach slots of an object
// already half destroyed.
CMOXTriggerEditEmailTemplateDlg::~CMOXTriggerEditEmailTemplateDlg() {
    // The fields lose their focus as they go: nothing of this dialog may
    // answer that.
    m_editBody->removeEventFilter(this);
    disconnect(m_editSubject, nullptr, this, nullptr);
    disconnect(m_editBody, nullptr, this, nullptr);
}

void CMOXTriggerEditEmailTemplateDlg::BuildForm() {
    setObjectName(QStringLiteral("TriggerEditEmailTemplate"));
    resize(431, 425);
    setSizeGripEnabled(true);
    Texts(this, "Edit email template dialog", "Use this dialog to edit the email the trigger sends");
    auto* column = new QVBoxLayout(this);

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("m_tab"));
    m_tabEmailTemplate = new QWidget(m_tab);
    auto* templateGrid = new QGridLayout(m_tabEmailTemplate);
    m_labelSubject = new QLabel(Tr("Subject:"), m_tabEmailTemplate);
    m_editSubject = new QLineEdit(m_tabEmailTemplate);
    m_editSubject->setObjectName(QStringLiteral("m_editSubject"));
    // QLineEdit enforces this limit itself and cuts off typed, pasted and inserted text. The body
    // has no such limit and is therefore checked in accept.
    m_editSubject->setMaxLength(1020);
    Texts(m_editSubject, "subject editable text", "The subject of the email");
    m_labelSubject->setBuddy(m_editSubject);
    m_labelBody = new QLabel(Tr("Body:"), m_tabEmailTemplate);
    m_editBody = new MOXTextEdit(m_tabEmailTemplate);
    m_editBody->setObjectName(QStringLiteral("m_editBody"));
    // Pasted text loses its formatting, so what the user sees is the plain template, with HTML
    // tags showing as text.
    m_editBody->setAcceptRichText(false);
    m_editBody->setFocusPolicy(Qt::WheelFocus);
    Texts(m_editBody, "body editable text", "The body of the email");
    m_labelBody->setBuddy(m_editBody);
    m_comboBodyFieldCodes = new QComboBox(m_tabEmailTemplate);
    m_comboBodyFieldCodes->setObjectName(QStringLiteral("m_comboBodyFieldCodes"));
    Texts(m_comboBodyFieldCodes, "body field codes combo box", "Field codes for the subject and the body");
    m_buttonInsertBody = new QPushButton(Tr("&Insert"), m_tabEmailTemplate);
    m_buttonInsertBody->setObjectName(QStringLiteral("m_buttonInsertBody"));
    // Push buttons in a dialog are auto-default, so a focused Insert button would take over the
    // Enter key from OK. The same is done for the Insert button of the file list.
    m_buttonInsertBody->setAutoDefault(false);
    Texts(m_buttonInsertBody, "insert push button", "Insert the field code into the text edited last");
    templateGrid->addWidget(m_labelSubject, 0, 0);
    templateGrid->addWidget(m_editSubject, 0, 1, 1, 2);
    templateGrid->addWidget(m_labelBody, 1, 0, Qt::AlignTop);
    templateGrid->addWidget(m_editBody, 1, 1, 1, 2);
    templateGrid->addWidget(m_comboBodyFieldCodes, 2, 1);
    templateGrid->addWidget(m_buttonInsertBody, 2, 2);
    templateGrid->setColumnStretch(1, 1);
    m_tab->addTab(m_tabEmailTemplate, Tr("Email Template"));

    m_tabFileList = new QWidget(m_tab);
    auto* fileGrid = new QGridLayout(m_tabFileList);
    m_labelFileList = new QLabel(Tr(kFileListText), m_tabFileList);
    m_labelFileList->setWordWrap(true);
    m_labelFileList->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_editFileList = new QTextEdit(m_tabFileList);
    m_editFileList->setObjectName(QStringLiteral("m_editFileList"));
    m_editFileList->setAcceptRichText(false);
    Texts(m_editFileList, "file list editable text", "The text repeated for every file of the email");
    m_labelFileList->setBuddy(m_editFileList);
    m_comboFileListFieldCodes = new QComboBox(m_tabFileList);
    m_comboFileListFieldCodes->setObjectName(QStringLiteral("m_comboFileListFieldCodes"));
    Texts(m_comboFileListFieldCodes, "file list field codes combo box", "Field codes for the file list");
    m_buttonInsertFileList = new QPushButton(Tr("&Insert"), m_tabFileList);
    m_buttonInsertFileList->setObjectName(QStringLiteral("m_buttonInsertFileList"));
    m_buttonInsertFileList->setAutoDefault(false);
    Texts(m_buttonInsertFileList, "insert push button", "Insert the field code into the file list");
    fileGrid->addWidget(m_labelFileList, 0, 0, 1, 2);
    fileGrid->addWidget(m_editFileList, 1, 0, 1, 2);
    fileGrid->addWidget(m_comboFileListFieldCodes, 2, 0);
    fileGrid->addWidget(m_buttonInsertFileList, 2, 1);
    fileGrid->setColumnStretch(0, 1);
    m_tab->addTab(m_tabFileList, Tr("File List"));
    m_tab->setCurrentIndex(0);
    column->addWidget(m_tab, 1);

    m_groupRecipientList = new QGroupBox(Tr("Recipient options"), this);
    m_groupRecipientList->setObjectName(QStringLiteral("m_groupRecipientList"));
    auto* recipients = new QVBoxLayout(m_groupRecipientList);
    // Both radio buttons have the group box as their parent, which makes them exclude each other
    // without a button group.
    m_radioMultipleRecipients =
        new QRadioButton(Tr("Email contains multiple recipients (can see who received email)"), m_groupRecipientList);
    m_radioMultipleRecipients->setObjectName(QStringLiteral("m_radioMultipleRecipients"));
    m_radioSingleRecipient = new QRadioButton(
        Tr("Each email has a single recipient (ensures privacy of email addresses)"), m_groupRecipientList);
    m_radioSingleRecipient->setObjectName(QStringLiteral("m_radioSingleRecipient"));
    recipients->addWidget(m_radioMultipleRecipients);
    recipients->addWidget(m_radioSingleRecipient);
    column->addWidget(m_groupRecipientList);

    m_checkSendAsHTML = new QCheckBox(Tr("Send email in HTML format"), this);
    m_checkSendAsHTML->setObjectName(QStringLiteral("m_checkSendAsHTML"));
    column->addWidget(m_checkSendAsHTML);

    m_buttonOk = MOXRowButton(this, Tr("OK"), "m_buttonOk", Tr("ok push button"), Tr("Keep the email template"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"),
                                  Tr("Leave the email template as it was"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch));
}

// Fills the combo boxes, adapts the form to the two flags and connects the signals. It runs once,
// after BuildForm, and before the action is loaded into the widgets.
void CMOXTriggerEditEmailTemplateDlg::InitializeCtrls() {
    setWindowTitle(Tr("Edit Email Template"));
    if (g_ppixmapEmailNotifications) setWindowIcon(QIcon(*g_ppixmapEmailNotifications));

    CMOXClientDoc* doc = GetClientDoc();
    // The last id is included. Ids that fit neither the body nor the file list are passed over, so
    // an id with no row adds no entry.
    for (int16_t id = 0; id <= kLastFieldCodeId; ++id) {
        const bool body = CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(id, m_codeReview);
        const bool fileList = CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(id, m_codeReview);
        if (!body && !fileList) continue;
        CZQString description;
        CMOXTrigger::GetFieldCodeDescriptionForEnum(id, description);
        // The combo boxes store nothing but the visible text. The insert slots later cut the field
        // code out of it, so an entry has to begin with its code.
        if (body) m_comboBodyFieldCodes->addItem(ToQString(description));
        if (fileList) {
            if (HasRenamableTerms(id)) QtReplaceRenamableFieldCodesInCZQString(description, doc);
            m_comboFileListFieldCodes->addItem(ToQString(description));
        }
    }
    if (doc && doc->ClientCache()) {
        const std::shared_ptr<CMOXCustomFieldList> fields = doc->ClientCache()->GetCustomFieldDefinitions(this);
        for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            // A field marked for deletion is still in the list but is no longer offered.
            if (!field || field->IsMarkedForDeletion()) continue;
            // Custom fields are added to the file list codes alone. The code comes first and the
            // name after it, which slotButtonInsertFileList depends on.
            m_comboFileListFieldCodes->addItem(ToQString(field->GetFieldCodeWithPrePostfix()) +
                                               Tr(" - The value of the ") + ToShownQString(field->GetName()) +
                                               Tr(" field"));
        }
    }

    // The group is hidden, not removed: its radio buttons are still loaded from the action and
    // read back, so the choice stored in the action survives an edit.
    if (m_personal) m_groupRecipientList->hide();
    if (m_codeReview) {
        // Index 1 is the file list, the second tab added in BuildForm; a tab put before it would
        // have to change this number.
        m_tab->setTabText(1, Tr("Code Review File List"));
        m_labelFileList->setText(Tr(kCodeReviewFileListText));
    }

    // Lets eventFilter see the keys of the body, where it handles Shift+Return. The destructor
    // takes the filter off again.
    m_editBody->installEventFilter(this);
    MOXSettleOkCancel(this, m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonInsertBody);
    SetQtMacSizeFix(m_buttonInsertFileList);
    connect(m_buttonInsertBody, &QPushButton::clicked, this, &CMOXTriggerEditEmailTemplateDlg::slotButtonInsertBody);
    connect(m_buttonInsertFileList, &QPushButton::clicked, this,
            &CMOXTriggerEditEmailTemplateDlg::slotButtonInsertFileList);
    // A line edit sends this when it loses the focus and also when Return is pressed in it. Either
    // way the subject becomes the target of the Insert button.
    connect(m_editSubject, &QLineEdit::editingFinished, this,
            &CMOXTriggerEditEmailTemplateDlg::slotEditSubjectLostFocus);
    connect(m_editBody, &MOXTextEdit::focusLost, this, &CMOXTriggerEditEmailTemplateDlg::slotEditBodyLostFocus);
    // The signal clicked comes from the user's own click and not from setChecked. With toggled,
    // loading an HTML template would run changeBodyFormat and add a second set of line break tags
    // to it.
    connect(m_checkSendAsHTML, &QCheckBox::clicked, this, &CMOXTriggerEditEmailTemplateDlg::changeBodyFormat);
}

// Loads the action into the widgets. m_codeReview is passed to each template getter here and to
// the matching setters on the way back, so both directions must use the same value. Without an
// action the fields stay empty.
void CMOXTriggerEditEmailTemplateDlg::GetTriggerEmailActionToDlg() {
    if (!m_action) return;
    // Left as they showed, the templates go back as their own bytes.
    SetShownTextField(m_editSubject, m_action->GetEmailSubjectTemplate(false, m_codeReview));
    SetShownField(m_editBody, m_action->GetEmailBodyTemplate(false, m_codeReview));
    SetShownField(m_editFileList, m_action->GetEmailBodyFileListTemplate(m_codeReview));
    // Any value other than 0 means one email to many recipients. Saving turns it into a plain 0 or
    // 1.
    const bool multiple = m_action->m_oneForAll != 0;
    m_radioSingleRecipient->setChecked(!multiple);
    m_radioMultipleRecipients->setChecked(multiple);
    m_checkSendAsHTML->setChecked(m_action->m_html != 0);
}

// The counterpart of GetTriggerEmailActionToDlg, called from accept once the length check has
// passed. ShownFieldValue reads the fields that the SetShown functions filled, so a field filled
// another way should not be read through it.
void CMOXTriggerEditEmailTemplateDlg::GetTriggerEmailActionFromDlg() {
    if (!m_action) return;
    m_action->SetEmailSubjectTemplate(ShownFieldValue(m_editSubject), m_codeReview);
    m_action->SetEmailBodyTemplate(ShownFieldValue(m_editBody), m_codeReview);
    m_action->SetEmailBodyFileListTemplate(ShownFieldValue(m_editFileList), m_codeReview);
    m_action->m_oneForAll = m_radioMultipleRecipients->isChecked() ? 1 : 0;
    m_action->m_html = m_checkSendAsHTML->isChecked() ? 1 : 0;
}

// The length is tested before anything is written. On a body that is too long the method returns
// without calling the base class, so the dialog stays open with the text in it and the action is
// unchanged.
void CMOXTriggerEditEmailTemplateDlg::accept() {
    // QString counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two.
    if (m_editBody->toPlainText().size() > kMaxBodyLength) {
        VRMessageBox(CZQStringFromQString(Tr("The email body must be less than %1 characters.").arg(kMaxBodyLength)),
                     this, QMessageBox::NoIcon);
        return;
    }
    GetTriggerEmailActionFromDlg();
    CMOXDialog::accept();
}

// Runs after the box has changed, so isChecked gives the new format. Ticking it turns "a\nb" into
// "a<br />\nb", and clearing it turns that back. A tag in the middle of a line, as in "a<br />b",
// has no newline behind it and stays when the box is cleared.
void CMOXTriggerEditEmailTemplateDlg::changeBodyFormat() {
    QString text = m_editBody->toPlainText();
    if (m_checkSendAsHTML->isChecked())
        text.replace(QLatin1String("\n"), QLatin1String("<br />\n"));
    else
        text.replace(QLatin1String("<br />\n"), QLatin1String("\n"));
    // Replacing the whole text also clears the undo history of the field and moves the cursor to
    // the start.
    m_editBody->setPlainText(text);
}

// Inserts the chosen code at the cursor of the subject or the body, replacing a selection there.
// If m_lastEdited holds neither mark, nothing is inserted.
void CMOXTriggerEditEmailTemplateDlg::slotButtonInsertBody() {
    QString code = m_comboBodyFieldCodes->currentText();
    // The code runs from the start of the entry to its last percent sign. For an entry that begins
    // with "%TMOX_FILELIST%" and has no later percent sign, last is 14 and the first 15 characters
    // are kept.
    const int last = code.lastIndexOf(QLatin1Char('%'));
    code = last < 0 ? QString() : code.left(last + 1);
    // Choosing a code in the combo box takes the focus from the text, so the current focus can no
    // longer tell which field was meant.
    if (m_lastEdited & kBodyEditedLast)
        m_editBody->textCursor().insertText(code);
    else if (m_lastEdited & kSubjectEditedLast)
        m_editSubject->insert(code);
}

void CMOXTriggerEditEmailTemplateDlg::slotButtonInsertFileList() {
    QString code = m_comboFileListFieldCodes->currentText();
    // Looks for the first percent sign from index 3 on, past the opening one, and not for the
    // last, because the name of a custom field follows the code and may hold a percent sign. In
    // "%ABC% - The value of the Done % field" it finds index 4 and keeps "%ABC%".
    const int end = code.indexOf(QLatin1Char('%'), 3);
    code = end < 0 ? QString() : code.left(end + 1);
    m_editFileList->textCursor().insertText(code);
}

// Assigning replaces the mark of the body, so the field left last wins.
void CMOXTriggerEditEmailTemplateDlg::slotEditSubjectLostFocus() { m_lastEdited = kSubjectEditedLast; }

void CMOXTriggerEditEmailTemplateDlg::slotEditBodyLostFocus() { m_lastEdited = kBodyEditedLast; }

// With HTML switched on, Shift+Return in the body also puts in a line break tag. Other events go
// on to the base class.
bool CMOXTriggerEditEmailTemplateDlg::eventFilter(QObject* watched, QEvent* event) {
    // The release is used because the editor has handled the key press by then and made its own
    // line break, so the tag is added to text that already holds it.
    if (watched == m_editBody && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Shift alone, so Ctrl+Shift+Return does nothing special. The Enter
        // key of the number pad has its own key code in Qt and does not match either.
        if (key->key() == Qt::Key_Return && key->modifiers() == Qt::ShiftModifier && m_editBody->hasFocus() &&
            m_checkSendAsHTML->isChecked()) {
            m_editBody->textCursor().insertText(QStringLiteral("<br />"));
            return true;
        }
    }
    return CMOXDialog::eventFilter(watched, event);
}
