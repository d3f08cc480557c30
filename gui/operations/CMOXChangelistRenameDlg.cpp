/*
 * Asks for a changelist name in a small modal form and sends it to the server, as a rename or as a
 * new changelist depending on whether m_changelist is set. The constructor builds the widgets,
 * then fills and wires them; accept reads the name, sends it and closes the dialog once the server
 * agreed. Before that the attach slot may run repeatedly, working on lists the dialog owns. The
 * opener registered at the end runs the dialog on behalf of a request and moves the id and the
 * lists out before the dialog is destroyed.
 */
#include "gui/operations/CMOXChangelistRenameDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Translations are looked up under the fixed context "ChangelistRename", not under the class name
// that QObject's tr() would use, so the catalogue entries must be filed there.
QString Tr(const char* text) { return QCoreApplication::translate("ChangelistRename", text); }

const char kBlankNameText[] = "Please enter a non-blank name.";

// The title-bar hints are listed one by one, which leaves out the minimize, maximize and
// context-help buttons.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

// A null changelist selects the naming form, down to the dialog type given to the base class. The
// pointer is kept as it is, so a changelist passed in has to outlive the dialog.
CMOXChangelistRenameDlg::CMOXChangelistRenameDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent,
                                                 const CZQString& branch, bool attachAllowed,
                                                 CMOXChangelist* changelist)
    : CMOXDialog(doc, changelist ? kMOXDialogType_ChangelistRenameDlg : kMOXDialogType_ChangelistNameDlg, parent,
                 kWindowFlags),
      m_changelist(changelist), m_mainline(mainline), m_branch(branch), m_attachAllowed(attachAllowed) {
    // The width is requested, while the height follows the layout's size hint and stays fixed.
    m_requestedWidth = 375;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeSizeHint;
    m_fixedHeight = true;
    setModal(true);
    setWindowTitle(Tr("Rename Changelist"));
    // The order matters: SetUp writes to and connects the widgets that BuildForm creates.
    BuildForm();
    SetUp();
}

CMOXChangelistRenameDlg::~CMOXChangelistRenameDlg() = default;

void CMOXChangelistRenameDlg::BuildForm() {
    setObjectName(QStringLiteral("ChangelistRename"));
    setAccessibleName(Tr("Changelist name dialog"));
    setAccessibleDescription(Tr("Use this dialog to name a changelist"));
    auto* column = new QVBoxLayout(this);
    m_editName = new QLineEdit(this);
    m_editName->setAccessibleName(Tr("changelist name editable text"));
    m_editName->setAccessibleDescription(Tr("Enter the changelist name"));
    // The dialog is the validator's parent because QLineEdit does not take ownership of a
    // validator set on it.
    m_validator = new CQtLengthValidator(kMaxNameLength, this);
    m_editName->setValidator(m_validator);
    m_labelName = new QLabel(Tr("&New changelist name:"), this);
    m_labelName->setBuddy(m_editName);
    column->addWidget(m_labelName);
    column->addWidget(m_editName);
    m_buttonAttach = MOXRowButton(this, Tr("Attach to %INTG_L%..."), nullptr, Tr("attach push button"),
                                  Tr("attach the new changelist to issues"));
    // The caption still carries its %INTG_L% code at this point, so the button has to exist with
    // its text before the code can be replaced.
    QtReplaceIntegrationFieldCode(m_buttonAttach, GetClientDoc());
    m_buttonOk = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("save the changelist name"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"),
                                  Tr("close without naming the changelist"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_buttonAttach}));
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    for (QPushButton* button : {m_buttonOk, m_buttonCancel, m_buttonAttach}) SetQtMacSizeFix(button);
}

// Renaming starts from the current name and its known record id. Naming starts from a suggestion
// and leaves m_changelistID at 0xFFFFFFFF until the server call supplies one. Either way the text
// is selected, so typing replaces it.
void CMOXChangelistRenameDlg::SetUp() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_changelist) {
        setWindowTitle(Tr("Rename Changelist"));
        m_changelistID = m_changelist->GetDBRecordID();
        SetShownField(m_editName, m_changelist->m_name);
        m_editName->selectAll();
        m_editName->setFocus();
        m_buttonAttach->hide();
    } else {
        setWindowTitle(Tr("Name Changelist"));
        if (doc && doc->Comms()) {
            // The suggestion is the user name, " - " and the current time in the system locale's
            // short format. Without a connection object the field starts empty.
            const QString when = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
            m_editName->setText(ToQString(doc->Comms()->GetUserName()) + QStringLiteral(" - ") + when);
        }
        m_editName->selectAll();
        m_editName->setFocus();
        if (doc) {
            // Two separate cases: Attach stays visible but greyed when the caller does not allow
            // it, and disappears when neither the integration nor an external issue plugin is
            // active.
            if (!m_attachAllowed) m_buttonAttach->setEnabled(false);
            if (!doc->IsVUDurIntegrationEnabled() && !doc->IsExternalIssuePluginActive()) m_buttonAttach->hide();
        }
    }
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXChangelistRenameDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_attachAllowed)
        connect(m_buttonAttach, &QPushButton::clicked, this, &CMOXChangelistRenameDlg::slotAttachToDefect);
}

// Fills name even when it returns false, so callers go by the return value. The emptiness test
// looks at the field's text, not at the converted name.
bool CMOXChangelistRenameDlg::TakeName(CZQString& name) {
    name = ShownFieldValue(m_editName);
    if (!m_editName->text().isEmpty()) return true;
    VRMessageBox(CZQString(kBlankNameText), this, QMessageBox::NoIcon);
    return false;
}

// A missing document or connection object becomes a general error, which accept reports like a
// refusal from the server. A successful result therefore implies a document, and accept relies on
// that when it calls GetClientDoc() without a check.
CMOXResult CMOXChangelistRenameDlg::SendName(const CZQString& name) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return CMOXResult::Of(kCmdStatusGeneralError);
    return comms->ResultOf(m_changelist ? comms->RenameChangelist(m_mainline, m_changelistID, name, m_branch)
                                        : comms->NewChangelist(m_mainline, name, m_changelistID, m_branch));
}

void CMOXChangelistRenameDlg::accept() {
    CZQString name;
    if (!TakeName(name)) return;
    const CMOXResult result = SendName(name);
    if (!result.Ok()) {
        const CZQString prefix(m_changelist ? "Error renaming changelist: " : "Error creating changelist: ");
        MOXShowFailure(this, prefix, result);
        // Returning before the base class's accept keeps the dialog open, with the name and the
        // chosen lists intact for another try.
        return;
    }
    // This has to follow SendName, since a new changelist has no id to attach to before then.
    GetClientDoc()->ProcessExternalIssueAttachments(m_externalAttachments.get(), m_mainline, this, m_changelistID,
                                                     0);
    CMOXDialog::accept();
}

// Does nothing for a rename, where the button is hidden too. A name is required first because the
// attach dialog is given a changelist carrying it.
void CMOXChangelistRenameDlg::slotAttachToDefect() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || m_changelist) return;
    CZQString name;
    if (!TakeName(name)) return;
    // Each list is made on the first opening and reused afterwards, so reopening the attach dialog
    // continues with the earlier choices. After one opening the lists are non-null even if nothing
    // was picked.
    if (!m_attachActions) m_attachActions.reset(new CMOXAttachActionList());
    if (!m_fixActions) m_fixActions.reset(new CMOXFixDefectActionList());
    if (!m_externalAttachments) m_externalAttachments.reset(new CMOXExternalIssueAttachmentList());
    // The changelist about to be made, pending, with a check-in of each of
    // the caller's files (else of its one repository), so that what the
    // user picks links the changelist itself once it exists.
    CMOXChangelist changelist;
    changelist.m_name = name;
    changelist.m_branch = m_branch;
    changelist.m_pending = true;
    auto addCheckIn = [&](const CZQString& repository, const CZQString& file) {
        auto* event = new CMOXChangelistCheckInEvent();
        event->m_branch = m_branch;
        event->m_repository = repository;
        event->m_name = file;
        changelist.AddEventToList(event);
    };
    if (m_fileList) {
        // List positions start at 1, and a null entry ends the walk.
        for (uint32_t i = 1; i <= m_fileList->GetCount(); ++i) {
            const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
            if (!item) break;
            if (!item->m_name.IsEmpty()) addCheckIn(item->m_repositoryPath, item->m_name);
        }
    } else if (!m_repositoryPath.IsEmpty()) {
        addCheckIn(m_repositoryPath, CZQString());
    }
    // The request carries plain pointers to the local changelist and to lists this dialog keeps
    // owning, so they must not be used once this slot has returned, in the changelist's case, or
    // once the dialog is gone, in the lists' case.
    CMOXAttachRequest request;
    request.doc = doc;
    request.parent = this;
    request.branch = m_branch;
    request.changelist = &changelist;
    request.changelistText = m_mainline;
    request.attachActions = m_attachActions.get();
    request.fixActions = m_fixActions.get();
    request.externalAttachments = m_externalAttachments.get();
    MOXOpeners::Ask<CMOXAttachOpener>(request);
}

void CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener() {
    MOXOpeners::Install<CMOXNewChangelistOpener>([](const CMOXNewChangelistRequest& request) {
        CMOXChangelistRenameDlg dialog(request.doc, request.mainline, request.parent, request.branch,
                                       request.offerAttach, nullptr);
        // Both are set before exec because the attach slot reads them while the dialog is running.
        dialog.m_fileList = request.files;
        dialog.m_repositoryPath = request.attachRepository;
        CMOXNewChangelistResult result;
        result.accepted = dialog.exec() == QDialog::Accepted;
        // On rejection the lists stay with the dialog and are freed with it when the function
        // returns.
        if (!result.accepted) return result;
        result.id = dialog.m_changelistID;
        // The getter releases the list and reset takes it over, so the result owns it after the
        // dialog is destroyed.
        result.attachActions.reset(dialog.GetNewChangelistAttachActions());
        result.fixActions.reset(dialog.GetNewChangelistFixDefectActions());
        return result;
    });
}
