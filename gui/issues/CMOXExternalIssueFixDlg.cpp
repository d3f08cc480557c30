/*
 * Shows the custom fields the server asks for when external issues are fixed, and closes with OK
 * only once the server accepts the answers. exec loads the fields, puts back any kept answers and
 * runs the dialog; accept sends the current answers for validation first. RestoreCustomFieldValues
 * has to be called before exec, because exec is where the kept copy is applied.
 * getCustomFieldsFromDialog reads the answers from the controls.
 */
#include "gui/issues/CMOXExternalIssueFixDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ExternalIssueFixDlg", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void ShowError(QWidget* parent, const CZQString& text) {
    CZQString message("Error: ");
    message += text;
    VRMessageBox(message, parent, QMessageBox::Critical);
}

}  // namespace

// The issue list is held by pointer and used again for loading and for validation, so it must
// outlive both. Null is accepted here but makes loading fail.
CMOXExternalIssueFixDlg::CMOXExternalIssueFixDlg(const CZQString& connection, const CZQStringList* issueIDs,
                                                 CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ExternalIssueFixDlg, parent, kWindowFlags),
      m_connection(connection),
      m_issueIDs(issueIDs) {
    setModal(true);
    // Comes first because InitializeCtrls connects the buttons created here.
    BuildForm();
    InitializeCtrls();
}

CMOXExternalIssueFixDlg::~CMOXExternalIssueFixDlg() = default;

void CMOXExternalIssueFixDlg::BuildForm() {
    setObjectName(QStringLiteral("ExternalIssueFixDlg"));
    resize(401, 303);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_CustomFieldsWidget = new CMOXExternalIssueCustomFieldWidget(this);
    m_CustomFieldsWidget->setObjectName(QStringLiteral("m_CustomFieldsWidget"));
    m_CustomFieldsWidget->setFocusPolicy(Qt::NoFocus);
    m_CustomFieldsWidget->setFrameShape(QFrame::StyledPanel);
    m_CustomFieldsWidget->setWidgetResizable(true);
    auto* placeholder = new QWidget();
    placeholder->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Only stands in until fields arrive: PopulateWidget clears the scroll area, which deletes
    // this widget, and sets the real form.
    m_CustomFieldsWidget->setWidget(placeholder);
    grid->addWidget(m_CustomFieldsWidget, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(207, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = new QPushButton(Tr("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAutoDefault(true);
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    row->addWidget(m_buttonOK);
    row->addWidget(m_buttonCancel);
    grid->addLayout(row, 1, 0);
    setTabOrder(m_CustomFieldsWidget, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXExternalIssueFixDlg::InitializeCtrls() {
    setWindowTitle(Tr("Fix"));
    if (g_ppixmapMain) setWindowIcon(QIcon(*g_ppixmapMain));
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    connect(m_buttonOK, &QPushButton::released, this, &CMOXExternalIssueFixDlg::accept);
    connect(m_buttonCancel, &QPushButton::released, this, &CMOXExternalIssueFixDlg::reject);
}

// Without a document or a cache both strings stay as the caller made them, and the callers go on
// with the request.
void CMOXExternalIssueFixDlg::Credentials(CZQString& user, CZQString& password) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    if (!cache) return;
    cache->GetExternalIssueUsername(user);
    cache->GetExternalIssuePassword(password);
}

bool CMOXExternalIssueFixDlg::LoadCustomFieldsFromServer() {
    CMOXClientDoc* doc = GetClientDoc();
    // This failure shows no message, unlike one reported by the server.
    if (!doc || !doc->Comms() || !m_issueIDs || !m_CustomFieldsWidget) return false;
    CZQString user, password, error;
    Credentials(user, password);
    // Both start as null, so the deletes below are harmless if the call sets neither. The issue
    // itself is not used here and is deleted whatever the status.
    CMOXExternalIssueItem* issue = nullptr;
    CMOXExternalIssueCustomFieldList* fields = nullptr;
    const uint8_t status = doc->Comms()->GetExternalIssueCustomFields(user, password, m_connection, m_issueIDs, false,
                                                                      issue, fields, error);
    delete issue;
    // An OK status without a field list also counts as a failure. On success the widget takes the
    // list over; on the other path it is deleted here.
    if (status == kCmdStatusOK && fields) {
        m_CustomFieldsWidget->PopulateWidget(fields, false);
        return true;
    }
    delete fields;
    ShowError(this, error);
    return false;
}

int CMOXExternalIssueFixDlg::exec() {
    const bool loaded = LoadCustomFieldsFromServer();
    // Has to follow the load, which replaces the controls the answers go into. The copy is not
    // dropped afterwards, so a later exec starts from the same answers.
    if (m_keptAnswers) m_CustomFieldsWidget->RestoreWidgetValues(m_keptAnswers.get());
    return loaded ? CMOXDialog::exec() : QDialog::Rejected;
}

void CMOXExternalIssueFixDlg::accept() {
    // On refusal the base accept is not called, so the dialog stays open with the entries as they
    // are.
    if (ValidateCustomFields()) CMOXDialog::accept();
}

bool CMOXExternalIssueFixDlg::ValidateCustomFields() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_issueIDs || !m_CustomFieldsWidget) return false;
    // The call only borrows the answers through get(); the unique_ptr frees them on every return.
    std::unique_ptr<CMOXExternalIssueCustomFieldList> answers(m_CustomFieldsWidget->GetCustomFieldList());
    CZQString user, password, message;
    Credentials(user, password);
    // Starts as false, so an answer that never sets it counts as a refusal.
    bool valid = false;
    const uint8_t status = doc->Comms()->ExternalIssueValidateFixWorkflow(user, password, m_connection, m_issueIDs,
                                                                          answers.get(), valid, message);
    // Two separate conditions: the command must succeed and the workflow must accept the answers.
    // An OK status with valid still false shows the message and returns false.
    if (status != kCmdStatusOK || !valid) {
        ShowError(this, message);
        return false;
    }
    return true;
}

// Each call builds a new list from the controls as they stand, and the caller must delete it.
CMOXExternalIssueCustomFieldList* CMOXExternalIssueFixDlg::getCustomFieldsFromDialog() const {
    return m_CustomFieldsWidget->GetCustomFieldList();
}

// Stores a copy, so the caller's list may be freed at once. The controls do not change until the
// next exec, and null leaves an earlier copy in place.
void CMOXExternalIssueFixDlg::RestoreCustomFieldValues(const CMOXExternalIssueCustomFieldList* answers) {
    if (!answers) return;
    m_keptAnswers.reset(answers->Clone());
}
