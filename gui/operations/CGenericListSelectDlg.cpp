#include "gui/operations/CGenericListSelectDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/dialogs/MOXDialogTypes.h"

void Ui_GenericListSelect::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("GenericListSelect"));
    dialog->resize(232, 269);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    m_labelSelect = new QLabel(dialog);
    m_labelSelect->setObjectName(QStringLiteral("m_labelSelect"));
    vboxLayout->addWidget(m_labelSelect);
    m_listSelect = new QListWidget(dialog);
    m_listSelect->setObjectName(QStringLiteral("m_listSelect"));
    vboxLayout->addWidget(m_listSelect);
    m_labelSelect->setBuddy(m_listSelect);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(30, 22, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    m_buttonOK = new QPushButton(dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setMinimumSize(80, 25);
    hboxLayout->addWidget(m_buttonOK);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setMinimumSize(80, 25);
    hboxLayout->addWidget(m_buttonCancel);
    vboxLayout->addLayout(hboxLayout);
    retranslateUi(dialog);
    m_buttonOK->setDefault(true);
}

void Ui_GenericListSelect::retranslateUi(QDialog* dialog) {
    auto tr = [](const char* text) { return QCoreApplication::translate("GenericListSelect", text); };
    dialog->setWindowTitle(tr("GenericListSelect"));
    dialog->setAccessibleName(tr("List select dialog"));
    dialog->setAccessibleDescription(tr("Use this dialog to select a list"));
    m_labelSelect->setText(tr("&Select:"));
    m_listSelect->setAccessibleName(tr("Select list"));
    m_listSelect->setAccessibleDescription(tr("Select"));
    m_buttonOK->setText(tr("OK"));
    m_buttonOK->setAccessibleName(tr("ok push button"));
    m_buttonOK->setAccessibleDescription(tr("Save changes to list select"));
    m_buttonCancel->setText(tr("Cancel"));
    m_buttonCancel->setAccessibleName(tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(tr("cancel changes to list select"));
}

CGenericListSelectDlg::CGenericListSelectDlg(CMOXClientDoc* doc, QWidget* parent, const char* /*name*/, bool modal,
                                             Qt::WindowFlags flags)
    : CMOXDialog(doc, kMOXDialogType_GenericListSelectDlg, parent, flags) {
    setupUi(this);
    setModal(modal);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CGenericListSelectDlg::~CGenericListSelectDlg() = default;

