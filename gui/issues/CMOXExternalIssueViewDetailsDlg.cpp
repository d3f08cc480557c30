/*
 * Builds a modal, read-only form for one tracker issue and fills it from a single server request.
 * The constructor makes the widgets first and then wires and colours them, because the second step
 * uses the pointers the first one sets. LoadIssueDetails is a separate call that the owner of the
 * dialog makes: it collects the cached tracker login, asks for the issue and its custom fields
 * together, and writes to the form only when both have arrived. The small helpers before the class
 * give labels and line edits their object names and translated texts.
 */
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextEdit>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"

namespace {

// The context string is part of the translation lookup key; with another one, the texts passed
// through here would fall back to their source wording.
QString Tr(const char* text) { return QCoreApplication::translate("ExternalIssueViewDetails", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Read-only rather than disabled, since a read-only QLineEdit still lets its text be selected and
// copied.
QLineEdit* Line(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setAccessibleName(Tr(accessible));
    edit->setAccessibleDescription(Tr(description));
    return edit;
}

}  // namespace

CMOXExternalIssueViewDetailsDlg::CMOXExternalIssueViewDetailsDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ExternalIssueViewDetails, parent, kWindowFlags) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// The widgets get the dialog or the splitter as their Qt parent, or end up in it through a layout
// or scroll area, so the raw member pointers need no delete.
void CMOXExternalIssueViewDetailsDlg::BuildForm() {
    setObjectName(QStringLiteral("ExternalIssueViewDetails"));
    resize(446, 445);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(Label(this, "m_IdLabel", "ID:"), 0, 0);
    m_IdLineEdit = Line(this, "m_IdLineEdit", "issue id readonly text", "id of selected issue");
    grid->addWidget(m_IdLineEdit, 0, 1);
    grid->addWidget(Label(this, "m_TypeLabel", "Type:"), 0, 2);
    m_TypeLineEdit = Line(this, "m_TypeLineEdit", "issue type readonly text", "type of selected issue");
    grid->addWidget(m_TypeLineEdit, 0, 3);
    grid->addWidget(Label(this, "m_SummaryLabel", "Summary:"), 1, 0);
    m_SummaryLineEdit = Line(this, "m_SummaryLineEdit", "issue summary readonly text", "summary of selected issue");
    grid->addWidget(m_SummaryLineEdit, 1, 1, 1, 3);
    grid->addWidget(Label(this, "m_StatusLabel", "Status:"), 2, 0);
    m_StatusLineEdit = Line(this, "m_StatusLineEdit", "issue status readonly text", "status of selected issue");
    grid->addWidget(m_StatusLineEdit, 2, 1, 1, 3);
    grid->addWidget(Label(this, "m_DescriptionLabel", "Description:"), 3, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_DescriptionTextEdit = new QTextEdit(m_splitter);
    m_DescriptionTextEdit->setObjectName(QStringLiteral("m_DescriptionTextEdit"));
    m_DescriptionTextEdit->setReadOnly(true);
    m_DescriptionTextEdit->setAccessibleName(Tr("issue description readonly text"));
    m_DescriptionTextEdit->setAccessibleDescription(Tr("description of selected issue"));
    m_CustomFieldsWidget = new CMOXExternalIssueCustomFieldWidget(m_splitter);
    m_CustomFieldsWidget->setObjectName(QStringLiteral("m_CustomFieldsWidget"));
    m_CustomFieldsWidget->setWidgetResizable(true);
    // Stands in until PopulateWidget supplies real content. It is created without a parent because
    // setWidget hands it to the scroll area, which then owns it.
    auto* placeholder = new QWidget();
    placeholder->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_CustomFieldsWidget->setWidget(placeholder);
    // Both widgets are already children of the splitter; adding them again fixes their order,
    // description above and custom fields below.
    m_splitter->addWidget(m_DescriptionTextEdit);
    m_splitter->addWidget(m_CustomFieldsWidget);
    grid->addWidget(m_splitter, 4, 0, 1, 4);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    row->addWidget(m_buttonClose);
    grid->addLayout(row, 5, 0, 1, 4);
    // Each call only places the second widget right after the first, so the calls must follow the
    // chain from start to end.
    setTabOrder(m_buttonClose, m_IdLineEdit);
    setTabOrder(m_IdLineEdit, m_TypeLineEdit);
    setTabOrder(m_TypeLineEdit, m_SummaryLineEdit);
    setTabOrder(m_SummaryLineEdit, m_StatusLineEdit);
    setTabOrder(m_StatusLineEdit, m_DescriptionTextEdit);
    setTabOrder(m_DescriptionTextEdit, m_CustomFieldsWidget);
}

void CMOXExternalIssueViewDetailsDlg::InitializeCtrls() {
    setWindowTitle(Tr("View Details"));
    if (g_ppixmapMain) setWindowIcon(QIcon(*g_ppixmapMain));
    SetQtMacSizeFix(m_buttonClose);
    // Closing a visible QDialog goes through reject, so exec returns Rejected here just as it does
    // for the title bar button.
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXExternalIssueViewDetailsDlg::close);
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_DescriptionTextEdit, window, true);
    for (QLineEdit* edit : {m_IdLineEdit, m_TypeLineEdit, m_SummaryLineEdit, m_StatusLineEdit})
        SetQtWidgetReadOnly(edit, window, true);
}

// Without a document or a server connection this returns silently, with no message and the form
// untouched.
void CMOXExternalIssueViewDetailsDlg::LoadIssueDetails(const CZQString& issueID, const CZQString& connection) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CZQStringList ids;
    ids.AddStringToList(issueID);
    CZQString user, password, error;
    // With no cache the user and password stay empty and the request is still sent; the server's
    // status then decides.
    if (CMOXClientCacheManager* cache = doc->ClientCache()) {
        cache->GetExternalIssueUsername(user);
        cache->GetExternalIssuePassword(password);
    }
    CMOXExternalIssueItem* rawIssue = nullptr;
    CMOXExternalIssueCustomFieldList* rawFields = nullptr;
    const uint8_t status =
        doc->Comms()->GetExternalIssueCustomFields(user, password, connection, &ids, true, rawIssue, rawFields, error);
    // Both results are adopted before the status is looked at, so whatever came back is freed on
    // the error path too, even if only one of them was delivered.
    std::unique_ptr<CMOXExternalIssueItem> issue(rawIssue);
    std::unique_ptr<CMOXExternalIssueCustomFieldList> fields(rawFields);
    // An OK status alone is not enough: the issue is dereferenced below and the field list handed
    // on, so both must exist.
    if (status != kCmdStatusOK || !issue || !fields) {
        CZQString message("Error: ");
        message += ZQShownText(error, false);
        VRMessageBox(message, this, QMessageBox::Critical);
        return;
    }
    m_DescriptionTextEdit->setText(ToShownQText(issue->m_description, true));
    m_IdLineEdit->setText(ToShownQString(issue->m_issueID));
    m_StatusLineEdit->setText(ToShownQString(issue->m_status));
    m_SummaryLineEdit->setText(ToShownQText(issue->m_summary, false));
    m_TypeLineEdit->setText(ToShownQString(issue->m_type));
    // release gives the list up, so this method no longer frees it; fields is null from here on.
    m_CustomFieldsWidget->PopulateWidget(fields.release(), true);
}
