#include "gui/panes/text/CMOXSetTabWidthDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SetTabWidth", text); }

// Its kind lies beyond those whose layout is remembered.
constexpr auto kSetTabWidthDlg = static_cast<MOXDialogType>(230);

}  // namespace

CMOXSetTabWidthDlg::CMOXSetTabWidthDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kSetTabWidthDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SetTabWidth"));
    setAccessibleName(Tr("set tab width"));
    setAccessibleDescription(Tr("Use this dialog to set the tab width"));
    resize(277, 98);
    auto* grid = new QGridLayout(this);
    m_labelTabWidth = new QLabel(this);
    m_labelTabWidth->setObjectName(QStringLiteral("m_labelTabWidth"));
    grid->addWidget(m_labelTabWidth, 0, 0);
    m_spinTabWidth = new QSpinBox(this);
    m_spinTabWidth->setObjectName(QStringLiteral("m_spinTabWidth"));
    m_spinTabWidth->setAccessibleName(Tr("Tab width spinbox"));
    m_spinTabWidth->setAccessibleDescription(Tr("Enter a value between 1 and 99 for tab width"));
    grid->addWidget(m_spinTabWidth, 0, 1, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonOK = new QPushButton(Tr("&OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAccessibleName(Tr("OK push button"));
    m_buttonOK->setAccessibleDescription(Tr("save changes to the tab width"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(Tr("&Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to the tab width"));
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    grid->addLayout(buttons, 1, 0, 1, 3);
    setWindowTitle(Tr("Set Tab Width"));
    if (g_ppixmapOptions) setWindowIcon(QIcon(*g_ppixmapOptions));
    m_labelTabWidth->setText(Tr("Tab width:"));
    Init();
}

CMOXSetTabWidthDlg::~CMOXSetTabWidthDlg() = default;

void CMOXSetTabWidthDlg::Init() {
    m_spinTabWidth->setRange(1, 99);
    m_spinTabWidth->setSingleStep(1);
    m_spinTabWidth->setSuffix(Tr(" spaces"));
    m_spinTabWidth->setSpecialValueText(Tr("1 space"));
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_fixedHeight = true;
}

void CMOXSetTabWidthDlg::SetInitialTabWidth(int width) { m_spinTabWidth->setValue(width); }

int CMOXSetTabWidthDlg::GetTabWidth() const { return m_spinTabWidth->value(); }
