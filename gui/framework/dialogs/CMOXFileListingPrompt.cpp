#include "gui/framework/dialogs/CMOXFileListingPrompt.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CMOXFileListingPrompt", text); }

void SetTextOr(QLabel* label, const CZQString& text) {
    if (!text.IsEmpty()) label->setText(ToQString(text));
}

void SetTextOr(QPushButton* button, const CZQString& text) {
    if (!text.IsEmpty()) button->setText(ToQString(text));
}

}  // namespace

void Ui_CMOXFileListingPrompt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("CMOXFileListingPrompt"));
    dialog->resize(400, 300);
    dialog->setModal(true);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_labelPrompt1 = new QLabel(dialog);
    m_labelPrompt1->setObjectName(QStringLiteral("m_labelPrompt1"));
    gridLayout->addWidget(m_labelPrompt1, 0, 0, 1, 3);
    m_listFiles = new QListWidget(dialog);
    m_listFiles->setObjectName(QStringLiteral("m_listFiles"));
    m_listFiles->setDropIndicatorShown(false);
    m_listFiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_listFiles->setSortingEnabled(true);
    gridLayout->addWidget(m_listFiles, 1, 0, 1, 3);
    m_labelPrompt2 = new QLabel(dialog);
    m_labelPrompt2->setObjectName(QStringLiteral("m_labelPrompt2"));
    gridLayout->addWidget(m_labelPrompt2, 2, 0, 1, 3);
    gridLayout->addItem(new QSpacerItem(217, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    m_buttonConfirm = new QPushButton(dialog);
    m_buttonConfirm->setObjectName(QStringLiteral("m_buttonConfirm"));
    gridLayout->addWidget(m_buttonConfirm, 3, 1);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setDefault(true);
    gridLayout->addWidget(m_buttonCancel, 3, 2);
    QWidget::setTabOrder(m_listFiles, m_buttonConfirm);
    QWidget::setTabOrder(m_buttonConfirm, m_buttonCancel);
    retranslateUi(dialog);
}

void Ui_CMOXFileListingPrompt::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("File Listing Prompt"));
    dialog->setAccessibleName(Tr("File Listing Prompt"));
    dialog->setAccessibleDescription(Tr("Show a list of files/repositories and prompt for user input."));
    m_labelPrompt1->setText(Tr("The following files will be modified by your current action:"));
    m_listFiles->setAccessibleName(Tr("File and Repository list"));
    m_listFiles->setAccessibleDescription(Tr("A list of files and/or repositories that will be affected."));
    m_labelPrompt2->setText(Tr("Are you sure you want to continue?"));
    m_buttonConfirm->setText(Tr("&Ok"));
    m_buttonConfirm->setAccessibleName(Tr("Confirm Action button"));
    m_buttonConfirm->setAccessibleDescription(Tr("Confirm the action that this dialog is prompting for."));
    m_buttonCancel->setText(Tr("&Cancel"));
    m_buttonCancel->setAccessibleName(Tr("Cancel action button"));
    m_buttonCancel->setAccessibleDescription(Tr("Cancel the action this button is prompting for"));
}

CMOXFileListingPrompt::CMOXFileListingPrompt(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& files,
                                             const CZQString& message, const CZQString& question,
                                             const CZQString& confirmCaption, const CZQString& cancelCaption)
    : CMOXDialog(doc, kMOXDialogType_FileListingPrompt, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    ui.setupUi(this);
    setWindowTitle(QString::fromUtf8(kMOXProductName));
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    SetTextOr(ui.m_labelPrompt1, message);
    SetTextOr(ui.m_labelPrompt2, question);
    SetTextOr(ui.m_buttonConfirm, confirmCaption);
    SetTextOr(ui.m_buttonCancel, cancelCaption);
    for (uint32_t i = 1; i <= files.GetCount(); ++i) ui.m_listFiles->addItem(ToQString(*files.GetStringAt(i)));
    ui.m_listFiles->sortItems(Qt::AscendingOrder);
    SwapQtOkCancelButtonsOnMac(ui.m_buttonConfirm, ui.m_buttonCancel);
    SetQtMacSizeFix(ui.m_buttonConfirm);
    SetQtMacSizeFix(ui.m_buttonCancel);
    connect(ui.m_buttonConfirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}
