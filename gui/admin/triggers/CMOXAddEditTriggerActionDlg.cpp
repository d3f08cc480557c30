#include "gui/admin/triggers/CMOXAddEditTriggerActionDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "records/CMOXState.h"
#include "records/CMOXTriggerAction.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AddEditTriggerAction", text); }

constexpr int kTextLength = 1024;
constexpr int kExecutableLength = 1020;

}  // namespace

CMOXAddEditTriggerActionDlg::CMOXAddEditTriggerActionDlg(CMOXClientDoc* doc, QWidget* parent, bool beforeEvent,
                                                         bool personal, CMOXTriggerAction** action,
                                                         bool commitChangelist, bool moveRepository, bool preRebase,
                                                         bool prePromote, bool preRollbackRebase,
                                                         bool preRollbackPromote, bool codeReview, bool codeReviewFile)
    : CMOXDialog(doc, kMOXDialogType_AddEditTriggerActionDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_beforeEvent(beforeEvent), m_personal(personal), m_editedAction(action),
      m_numberLocale(QLocale::system()), m_commitChangelist(commitChangelist), m_moveRepository(moveRepository),
      m_preRebase(preRebase), m_prePromote(prePromote), m_preRollbackRebase(preRollbackRebase),
      m_preRollbackPromote(preRollbackPromote), m_codeReview(codeReview), m_codeReviewFile(codeReviewFile) {
    m_textValidator = new CQtLengthValidator(255, this);
    m_intValidator = new CVRLineEditNumericRangeValidator(this, -2147483647, 2147483647);
    m_decimalValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, 20);
    m_numberLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setModal(true);
    BuildForm();
    setWindowTitle(m_editedAction && *m_editedAction ? Tr("Edit Trigger Action") : Tr("Add Trigger Action"));
    m_horizontalResizeMode = kResizeRequested;
    m_requestedWidth = 520;
    Init();
}

CMOXAddEditTriggerActionDlg::~CMOXAddEditTriggerActionDlg() = default;

void CMOXAddEditTriggerActionDlg::BuildForm() {
    setObjectName(QStringLiteral("AddEditTriggerAction"));
    auto* top = new QVBoxLayout(this);
    auto* actionRow = new QHBoxLayout();
    m_plabelAction = new QLabel(Tr("Action:"), this);
    m_pcomboAction = new QComboBox(this);
    m_pcomboAction->setObjectName(QStringLiteral("m_pcomboAction"));
    m_pcomboAction->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_plabelAction->setBuddy(m_pcomboAction);
    actionRow->addWidget(m_plabelAction);
    actionRow->addWidget(m_pcomboAction, 1);
    top->addLayout(actionRow);
    m_pgroupParameters = new QGroupBox(Tr("Parameters"), this);
    auto* groupLayout = new QVBoxLayout(m_pgroupParameters);
    m_pstackParameters = new QStackedWidget(m_pgroupParameters);
    groupLayout->addWidget(m_pstackParameters);
    top->addWidget(m_pgroupParameters, 1);

    // 0: deny
    auto* deny = new QWidget();
    deny->setObjectName(QStringLiteral("m_pageDenyEventChange"));
    auto* denyLayout = new QVBoxLayout(deny);
    m_plabelDenyInfo = new QLabel(deny);
    m_plabelDenyInfo->setWordWrap(true);
    m_peditDenyMessage = new CVRTextEdit(deny);
    m_peditDenyMessage->setTabChangesFocus(true);
    denyLayout->addWidget(m_plabelDenyInfo);
    denyLayout->addWidget(new QLabel(Tr("Message:"), deny));
    denyLayout->addWidget(m_peditDenyMessage);
    m_pstackParameters->addWidget(deny);
    // 1: comment
    auto* comment = new QWidget();
    comment->setObjectName(QStringLiteral("m_pageSetAppendComment"));
    auto* commentLayout = new QVBoxLayout(comment);
    auto* setRow = new QHBoxLayout();
    m_pcomboSetAppend = new QComboBox(comment);
    setRow->addWidget(m_pcomboSetAppend);
    setRow->addWidget(new QLabel(Tr("the following text to the event's comment."), comment), 1);
    m_peditActionComment = new CVRTextEdit(comment);
    m_peditActionComment->setTabChangesFocus(true);
    commentLayout->addLayout(setRow);
    commentLayout->addWidget(new QLabel(Tr("Comment:"), comment));
    commentLayout->addWidget(m_peditActionComment);
    m_pstackParameters->addWidget(comment);
    // 2: script
    auto* script = new QWidget();
    script->setObjectName(QStringLiteral("m_pageRunExecutable"));
    auto* scriptLayout = new QVBoxLayout(script);
    m_peditExecutable = new QLineEdit(script);
    m_peditExecutable->setObjectName(QStringLiteral("m_peditExecutable"));
    m_peditExecutable->setMaxLength(kExecutableLength);
    scriptLayout->addWidget(new QLabel(Tr("Executable location:"), script));
    scriptLayout->addWidget(m_peditExecutable);
    scriptLayout->addStretch();
    m_pstackParameters->addWidget(script);
    // 3 and 4
    m_pstackParameters->addWidget(BuildEmailPage());
    m_pstackParameters->addWidget(BuildCustomFieldPage());
    // 5: state
    auto* state = new QWidget();
    state->setObjectName(QStringLiteral("m_pageSetState"));
    auto* stateLayout = new QVBoxLayout(state);
    m_pcomboState = new QComboBox(state);
    m_pcomboState->setObjectName(QStringLiteral("m_pcomboState"));
    m_peditStateComment = new CVRTextEdit(state);
    m_peditStateComment->setTabChangesFocus(true);
    stateLayout->addWidget(new QLabel(Tr("State:"), state));
    stateLayout->addWidget(m_pcomboState);
    stateLayout->addWidget(new QLabel(Tr("Comment:"), state));
    stateLayout->addWidget(m_peditStateComment);
    m_pstackParameters->addWidget(state);
    m_pstackParameters->setCurrentIndex(kPageEmail);

    m_pbuttonOK = MOXRowButton(this, Tr("OK"));
    m_pbuttonOK->setDefault(true);
    m_pbuttonCancel = MOXRowButton(this, Tr("Cancel"));
    top->addLayout(MOXButtonRow({m_pbuttonOK, m_pbuttonCancel}, MOXRowSpace::kStretch));
}

void CMOXAddEditTriggerActionDlg::Init() {
    if (!GetClientDoc()) return;
    InitActionChoice();
    InitEmailPage();
    InitStateList();
    m_pcomboSetAppend->addItem(Tr("Set"));
    m_pcomboSetAppend->addItem(Tr("Append"));
    InitCustomFieldPage();
    for (CVRTextEdit* edit : {m_peditDenyMessage, m_peditActionComment, m_peditStateComment})
        edit->SetMaxLength(kTextLength);
    InitDenyHint();
    if (m_editedAction && *m_editedAction) PopulateActionToEditValues();
    MOXSettleOkCancel(this, m_pbuttonOK, m_pbuttonCancel);
    for (QRadioButton* radio : {m_radioDateSpecific, m_radioDateRelative, m_radioDateCurrent, m_radioDateNotSet})
        connect(radio, &QRadioButton::toggled, this, &CMOXAddEditTriggerActionDlg::slotToggleDateOptions);
    for (QRadioButton* radio : {m_radioTimeSpecific, m_radioTimeRelative, m_radioTimeCurrent})
        connect(radio, &QRadioButton::toggled, this, &CMOXAddEditTriggerActionDlg::slotToggleTimeOptions);
    slotToggleDateOptions();
    slotToggleTimeOptions();
}

void CMOXAddEditTriggerActionDlg::InitActionChoice() {
    const CMOXTriggerAction* edited = m_editedAction ? *m_editedAction : nullptr;
    if (m_personal) {
        m_plabelAction->hide();
        m_pcomboAction->hide();
        m_pstackParameters->setCurrentIndex(kPageEmail);
        return;
    }
    if (m_beforeEvent) {
        m_pcomboAction->addItem(Tr("Prevent the event with [message]"), CMOXTriggerAction::kDeny);
        m_pcomboAction->addItem(Tr("[Set | Append] event's comment with [text]"), CMOXTriggerAction::kComment);
        if (!m_preRebase && !m_prePromote && !m_preRollbackRebase && !m_preRollbackPromote)
            m_pcomboAction->addItem(Tr("Run [executable]"), CMOXTriggerAction::kScript);
    } else {
        m_pcomboAction->addItem(Tr("Run [executable]"), CMOXTriggerAction::kScript);
        m_pcomboAction->addItem(
            Tr("Send an email to [addresses, users] [consolidating | sending individual mail for each file] using "
               "[template]"),
            CMOXTriggerAction::kEmail);
        if (!m_commitChangelist && !m_moveRepository) {
            m_pcomboAction->addItem(Tr("Set custom field to [value]"), CMOXTriggerAction::kCustomField);
            m_pcomboAction->addItem(Tr("Set state to [state] with comment [comment]"), CMOXTriggerAction::kState);
        }
    }
    // The entry of the edited action's kind; an action of a kind this
    // trigger no longer offers shows no entry, and OK keeps it as it was.
    int entry = 0;
    if (edited) entry = m_pcomboAction->findData(edited->GetType());
    m_pcomboAction->setCurrentIndex(entry);
    if (entry >= 0) m_pstackParameters->setCurrentIndex(m_pcomboAction->itemData(entry).toInt() - 1);
    connect(m_pcomboAction, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXAddEditTriggerActionDlg::slotSetCurrentStackIndex);
}

void CMOXAddEditTriggerActionDlg::slotSetCurrentStackIndex(int index) {
    m_pstackParameters->setCurrentIndex(m_beforeEvent ? index : index + 2);
}

void CMOXAddEditTriggerActionDlg::InitStateList() {
    m_pcomboState->addItem(Tr("<Default State>"));
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXStateList> states =
        doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(this) : nullptr;
    const auto* edited = dynamic_cast<const CMOXTriggerStateAction*>(m_editedAction ? *m_editedAction : nullptr);
    for (uint32_t i = 1; states && i <= states->GetCount(); ++i) {
        const CMOXState* state = states->FetchStateAt(i);
        if (!state) continue;
        const bool mine = edited && edited->m_stateID == state->GetDBRecordID();
        if ((state->IsMarkedForDeletion() || state->GetRequiresElectronicSignature()) && !mine) continue;
        m_pcomboState->addItem(ToShownQString(state->GetName()), state->GetDBRecordID());
        if (mine && edited->m_stateID != 0xFFFFFFFFu) m_pcomboState->setCurrentIndex(m_pcomboState->count() - 1);
    }
}

void CMOXAddEditTriggerActionDlg::InitDenyHint() {
    const char* hint = nullptr;
    if (m_preRebase)
        hint = "<b>Leave the message blank when preventing the [Rebase] event to silently skip the file.</b>";
    else if (m_prePromote)
        hint = "<b>Leave the message blank when preventing the [Promote from] event to silently skip the file.</b>";
    else if (m_preRollbackRebase)
        hint = "<b>Leave the message blank when preventing the [Rollback rebase] event to silently skip the file.</b>";
    else if (m_preRollbackPromote)
        hint = "<b>Leave the message blank when preventing the [Rollback promote] event to silently skip the file.</b>";
    if (hint) {
        m_plabelDenyInfo->setTextFormat(Qt::RichText);
        m_plabelDenyInfo->setText(Tr(hint));
        m_plabelDenyInfo->show();
    } else {
        m_plabelDenyInfo->hide();
    }
}

void CMOXAddEditTriggerActionDlg::PopulateActionToEditValues() {
    CMOXTriggerAction* action = m_editedAction ? *m_editedAction : nullptr;
    if (!action || m_pcomboAction->currentIndex() < 0 || m_personal) return;
    switch (m_pcomboAction->currentData().toInt()) {
        case CMOXTriggerAction::kDeny:
            if (auto* deny = dynamic_cast<CMOXTriggerDenyAction*>(action))
                SetShownField(m_peditDenyMessage, deny->m_message);
            break;
        case CMOXTriggerAction::kComment:
            if (auto* comment = dynamic_cast<CMOXTriggerCommentAction*>(action)) {
                m_pcomboSetAppend->setCurrentIndex(comment->m_set ? 0 : 1);
                SetShownField(m_peditActionComment, comment->m_text);
            }
            break;
        case CMOXTriggerAction::kScript:
            if (auto* script = dynamic_cast<CMOXTriggerScriptAction*>(action))
                SetShownTextField(m_peditExecutable, script->m_path);
            break;
        case CMOXTriggerAction::kEmail:
            if (auto* email = dynamic_cast<CMOXTriggerEmailAction*>(action)) PopulateEmailPage(*email);
            break;
        case CMOXTriggerAction::kCustomField:
            if (auto* field = dynamic_cast<CMOXTriggerCustomFieldAction*>(action)) PopulateCustomFieldPage(*field);
            break;
        case CMOXTriggerAction::kState:
            if (auto* state = dynamic_cast<CMOXTriggerStateAction*>(action))
                SetShownField(m_peditStateComment, state->m_comment);
            break;
        default:
            break;
    }
}

void CMOXAddEditTriggerActionDlg::accept() {
    CMOXTriggerAction* built = nullptr;
    if (m_personal) {
        built = BuildPersonalEmailAction();
    } else {
        if (m_pcomboAction->currentIndex() < 0) {
            // A kind this trigger does not offer: the action stays as it was.
            QDialog::reject();
            return;
        }
        switch (m_pcomboAction->currentData().toInt()) {
            case CMOXTriggerAction::kDeny: {
                auto* deny = new CMOXTriggerDenyAction();
                deny->m_message = ShownFieldValue(m_peditDenyMessage);
                built = deny;
                break;
            }
            case CMOXTriggerAction::kComment: {
                auto* comment = new CMOXTriggerCommentAction();
                comment->m_set = m_pcomboSetAppend->currentText() == QLatin1String("Set") ? 1 : 0;
                comment->m_text = ShownFieldValue(m_peditActionComment);
                built = comment;
                break;
            }
            case CMOXTriggerAction::kScript: {
                // Left as it showed, the path is the action's own bytes,
                // white space stripped at both ends as a typed one.
                CZQString path = ShownFieldValue(m_peditExecutable, true);
                path.StripWhiteSpace();
                if (path.IsEmpty()) {
                    VRMessageBox(CZQString("Executable location cannot be blank."), this, QMessageBox::NoIcon);
                    m_peditExecutable->setFocus();
                    return;
                }
                auto* script = new CMOXTriggerScriptAction();
                script->m_path = path;
                built = script;
                break;
            }
            case CMOXTriggerAction::kEmail:
                built = BuildEmailAction();
                break;
            case CMOXTriggerAction::kCustomField:
                built = BuildCustomFieldAction();
                break;
            case CMOXTriggerAction::kState: {
                auto* state = new CMOXTriggerStateAction();
                const QVariant data = m_pcomboState->currentIndex() > 0 ? m_pcomboState->currentData() : QVariant();
                state->m_stateID = data.isValid() ? data.toUInt() : 0xFFFFFFFFu;
                state->m_comment = ShownFieldValue(m_peditStateComment);
                built = state;
                break;
            }
            default:
                return;
        }
    }
    m_pNewTriggerAction = built;
    if (!built) return;
    if (m_editedAction) {
        delete *m_editedAction;
        *m_editedAction = built;
    }
    QDialog::accept();
}
