/*
 * Shows the report of a connection test in a dialog with a read-only text box and a Close button.
 * Both constructors go through BuildForm; the one that takes a report fills the box afterwards.
 */
#include "gui/admin/database/CMOXTestRDBMSConnectionResultsDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

// The context string is the key for looking up translations, so renaming it loses them. A text
// without a translation comes back as written.
QString Tr(const char* text) { return QCoreApplication::translate("TestRDBMSConnectionResults", text); }

}  // namespace

CMOXTestRDBMSConnectionResultsDlg::CMOXTestRDBMSConnectionResultsDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_TestRDBMSConnectionResultsDlg, parent) {
    BuildForm();
}

CMOXTestRDBMSConnectionResultsDlg::CMOXTestRDBMSConnectionResultsDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                     const CZQString& results)
    : CMOXTestRDBMSConnectionResultsDlg(parent, doc) {
    // The delegated constructor has already run BuildForm, so the text box exists here. Setting
    // plain text keeps angle brackets in a server message visible instead of having them read as
    // markup.
    m_peditResults->setPlainText(ToShownQText(results, true));
}

void CMOXTestRDBMSConnectionResultsDlg::BuildForm() {
    setObjectName(QStringLiteral("TestRDBMSConnectionResults"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(398, 459);
    // These repeat the 398 by 459 given to resize above, so change both pairs together.
    m_requestedWidth = 398;
    m_requestedHeight = 459;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setWindowTitle(Tr("Test Connection"));
    setAccessibleName(Tr("Test connection results dialog"));
    setAccessibleDescription(Tr("Shows the results of the connection test"));
    // The icon pointer may be null, in which case the window keeps its default icon.
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    auto* vbox = new QVBoxLayout(this);
    vbox->setSpacing(6);
    vbox->setContentsMargins(11, 11, 11, 11);
    auto* group = new QGroupBox(Tr("Connection Results"), this);
    group->setAccessibleName(Tr("Connection results group box"));
    group->setAccessibleDescription(Tr("The results of the connection test"));
    auto* groupBox = new QVBoxLayout(group);
    m_peditResults = new QPlainTextEdit(group);
    m_peditResults->setReadOnly(true);
    m_peditResults->setTabChangesFocus(true);
    m_peditResults->setAccessibleName(Tr("Connection results text"));
    m_peditResults->setAccessibleDescription(Tr("The server's report on the connection"));
    groupBox->addWidget(m_peditResults);
    vbox->addWidget(group);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_pbuttonClose = new QPushButton(Tr("&Close"), this);
    m_pbuttonClose->setMinimumSize(80, 25);
    m_pbuttonClose->setDefault(true);
    m_pbuttonClose->setAccessibleName(Tr("close push button"));
    m_pbuttonClose->setAccessibleDescription(Tr("Close the test results"));
    SetQtMacSizeFix(m_pbuttonClose);
    row->addWidget(m_pbuttonClose);
    vbox->addLayout(row);
    // Closing goes through reject, as Escape does, so exec returns QDialog::Rejected (0) and its
    // result carries no choice.
    connect(m_pbuttonClose, &QPushButton::clicked, this, &QDialog::reject);
}
