/*
 * Puts the shelf details pane above an OK and Cancel row and runs it for a new or an existing
 * shelf. Whether m_shelf is null decides the title, the icon, the pane's view mode, the record ID
 * that is sent and the wording of a failure. The constructor first builds the widgets, then fills
 * and connects them. On OK, accept() has the pane build a fresh record from its controls, sends it
 * through the document's comms and closes the dialog only when that succeeds.
 */
#include "gui/panes/shelves/CMOXEditShelfDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "records/CMOXShelf.h"
#include "records/MOXCmdStatus.h"

namespace {

// Sent as the record ID when a shelf is created, where an edit sends the ID of the shelf it was
// given.
constexpr uint32_t kNewRecord = 0xFFFFFFFFu;

QString FormText(const char* text) { return QCoreApplication::translate("EditShelf", text); }

}  // namespace

CMOXEditShelfDlg::CMOXEditShelfDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                   const CMOXShelf* shelf)
    : CMOXDialog(doc, shelf ? kMOXDialogType_EditShelf : kMOXDialogType_CreateShelf, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_shelf(shelf) {
    BuildForm();
    InitializeCtrls();
}

CMOXEditShelfDlg::~CMOXEditShelfDlg() = default;

void CMOXEditShelfDlg::BuildForm() {
    setObjectName(QStringLiteral("EditShelf"));
    setWindowTitle(FormText("Edit Shelf"));
    auto* layout = new QVBoxLayout(this);
    m_paneShelfDetails = new CMOXShelfDetailsPane(this);
    layout->addWidget(m_paneShelfDetails, 1);
    m_buttonOK = MOXRowButton(this, FormText("OK"), "m_buttonOK");
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, FormText("Cancel"), "m_buttonCancel");
    layout->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch));
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXEditShelfDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_shelf) {
        setWindowTitle(FormText("Edit Shelf"));
        // Init comes before SetShelfToDialog: it fills the owner list and the user list, in which
        // the shelf's owner and its shared users are then looked up.
        m_paneShelfDetails->Init(doc, CMOXShelfDetailsPane::ViewModeEditShelf);
        m_paneShelfDetails->SetShelfToDialog(m_mainline, *m_shelf);
        if (g_ppixmapEditShelf) setWindowIcon(*g_ppixmapEditShelf);
    } else {
        setWindowTitle(FormText("Create Shelf"));
        m_paneShelfDetails->Init(doc, CMOXShelfDetailsPane::ViewModeCreateShelf);
        if (g_ppixmapCreateShelf) setWindowIcon(*g_ppixmapCreateShelf);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    // The pane's signal goes to slotReturnAccepted and not to accept(), which would send the
    // pane's fields for a shelf that could no longer be fetched.
    connect(m_paneShelfDetails, &CMOXShelfDetailsPane::signalCloseParentDialog, this,
            &CMOXEditShelfDlg::slotReturnAccepted);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXEditShelfDlg::reject);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXEditShelfDlg::accept);
    m_requestedWidth = 600;
    m_requestedHeight = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

void CMOXEditShelfDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(),
             CMOXLayoutPart::Columns(m_paneShelfDetails->m_treewidgetFileContents),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size()})};
}

void CMOXEditShelfDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a document or its comms there is nothing to send to, so the dialog just closes as
    // accepted.
    if (!doc || !doc->Comms()) {
        QDialog::accept();
        return;
    }
    CZQString error;
    const std::unique_ptr<CMOXShelf> shelf(m_paneShelfDetails->GetShelfFromDialog());
    // The record built by the pane carries no ID of its own, so it is set here before the request;
    // it tells an edit from a new shelf.
    shelf->SetDBRecordID(m_shelf ? m_shelf->GetDBRecordID() : kNewRecord);
    const CMOXResult result = CMOXResult::Of(doc->Comms()->AddEditShelf(m_mainline, shelf.get(), error), error);
    if (!result.Ok()) {
        MOXShowFailure(this, m_shelf ? "Error editing shelf: " : "Error creating shelf: ", result,
                       m_shelf ? g_ppixmapEditShelf : g_ppixmapCreateShelf);
        // A name already in use is corrected in the name field, so the focus goes there once the
        // failure has been shown.
        if (result.status == kCmdStatusNameInUse) m_paneShelfDetails->setFocusOnNameControl();
        return;
    }
    QDialog::accept();
}

void CMOXEditShelfDlg::slotReturnAccepted() { QDialog::accept(); }
