#include "gui/run/CMOXCreateDirectoryDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/run/CMOXDesktopTransfer.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CreateDirectory", text); }

}  // namespace

CMOXCreateDirectoryDlg::CMOXCreateDirectoryDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateDirectoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("CreateDirectory"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("The local directory does not exist:"), this));
    m_editDirectory = new QLineEdit(this);
    layout->addWidget(m_editDirectory);
    m_radioCreate = new QRadioButton(Tr("C&reate directory"), this);
    m_radioCreateAll = new QRadioButton(Tr("Create &all directories"), this);
    m_radioSkip = new QRadioButton(Tr("&Skip repository"), this);
    m_radioSkipAndCloak = new QRadioButton(Tr("Skip and c&loak repository"), this);
    for (QRadioButton* radio : {m_radioCreate, m_radioCreateAll, m_radioSkip, m_radioSkipAndCloak})
        layout->addWidget(radio);
    m_buttonOK = MOXRowButton(this, Tr("OK"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"));
    layout->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch));
    InitializeCtrls();
}

void CMOXCreateDirectoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Create Local Directory"));
    if (g_ppixmapGet) setWindowIcon(*g_ppixmapGet);
    m_radioCreate->setChecked(true);
    m_editDirectory->setReadOnly(true);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_requestedWidth = 375;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    m_fixedHeight = true;
}

void CMOXCreateDirectoryDlg::SetEditText(const CZQString* directory) {
    m_editDirectory->setText(directory ? QDir::toNativeSeparators(ToQString(*directory)) : QString());
}

uint32_t CMOXCreateDirectoryDlg::GetSelectedRadio() const {
    if (m_radioCreate->isChecked()) return CMOXCreateDirAnswer::kCreate;
    if (m_radioCreateAll->isChecked()) return CMOXCreateDirAnswer::kCreateAll;
    if (m_radioSkip->isChecked()) return CMOXCreateDirAnswer::kSkip;
    return CMOXCreateDirAnswer::kSkipAndCloak;
}
