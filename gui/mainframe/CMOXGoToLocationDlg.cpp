/*
 * Builds a small modal dialog that asks for one address and decides on OK whether it names
 * anything new. The constructor lays out the edit and the two buttons and, where the document has
 * a connection, composes that server's link, keeps it in m_serverLink and shows it in the edit.
 * SetLocation can replace the shown text later but leaves m_serverLink alone, so accept still
 * compares against the link built at construction.
 */
#include "gui/mainframe/CMOXGoToLocationDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXHyperlink.h"

CMOXGoToLocationDlg::CMOXGoToLocationDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_GoToLocationDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("GoToLocation"));
    setAccessibleName(QStringLiteral("Go to location dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to go to location"));
    resize(403, 90);
    auto* outer = new QVBoxLayout(this);
    auto* addressRow = new QHBoxLayout;
    m_plabelAddress = new QLabel(QStringLiteral("Address:"), this);
    m_plabelAddress->setObjectName(QStringLiteral("m_plabelAddress"));
    m_peditAddress = new QLineEdit(this);
    m_peditAddress->setObjectName(QStringLiteral("m_peditAddress"));
    m_plabelAddress->setBuddy(m_peditAddress);
    addressRow->addWidget(m_plabelAddress);
    addressRow->addWidget(m_peditAddress);
    outer->addLayout(addressRow);
    m_buttonOK = MOXRowButton(this, QStringLiteral("OK"), "m_buttonOK", QStringLiteral("ok push button"),
                              QStringLiteral("save changes to go to location"));
    m_buttonCancel = MOXRowButton(this, QStringLiteral("Cancel"), "m_buttonCancel", QStringLiteral("cancel push button"),
                                  QStringLiteral("cancel changes to go to location"));
    outer->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch));
    m_buttonOK->setDefault(true);

    setWindowTitle(QStringLiteral("Go To Location"));
    if (g_ppixmapGoToLocation) setWindowIcon(QIcon(*g_ppixmapGoToLocation));
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);

    // The connection's own link; one with no server address yet gives the
    // bare "tmox:////".
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Without a connection m_serverLink stays empty and the edit starts blank; accept's comparison
    // with it then adds nothing to its test for an empty address.
    if (comms) {
        CZQString port;
        port += static_cast<long long>(comms->GetServerPort());
        const CMOXHyperlinkData_SourceView server(CZQString(), comms->GetServerAddress(), port, CZQString(),
                                                  CZQString(), CZQString());
        CMOXHyperlink::Build(m_serverLink, server);
        m_peditAddress->setText(ToQString(m_serverLink));
    }

    m_requestedWidth = 450;
    m_requestedHeight = 0;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    m_fixedHeight = true;
}

CMOXGoToLocationDlg::~CMOXGoToLocationDlg() = default;

// Does not touch m_serverLink. GetLocation answers this value until accept replaces it with the
// text of the edit.
void CMOXGoToLocationDlg::SetLocation(const CZQString& location) {
    m_location = location;
    m_peditAddress->setText(ToQString(location));
}

void CMOXGoToLocationDlg::accept() {
    // Trimming comes before both tests, so the prefill with a blank typed after it still counts as
    // unchanged, and the caller gets the address without outer blanks.
    m_location = CZQStringFromQString(m_peditAddress->text().trimmed());
    if (!m_location.IsEmpty() && !(m_location == m_serverLink)) {
        QDialog::accept();
        return;
    }
    // Cleared before the rejection, so that a caller reading GetLocation afterwards does not find
    // the unusable text.
    m_location = "";
    QDialog::reject();
}
