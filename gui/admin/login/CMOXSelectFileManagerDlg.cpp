#include "gui/admin/login/CMOXSelectFileManagerDlg.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SelectFileManager", text); }

void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

}  // namespace

CMOXSelectFileManagerDlg::CMOXSelectFileManagerDlg(const CZQString& command, CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_SelectFileManagerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    InitializeCtrls(command);
}

CMOXSelectFileManagerDlg::~CMOXSelectFileManagerDlg() = default;

void CMOXSelectFileManagerDlg::BuildForm() {
    setObjectName(QStringLiteral("SelectFileManager"));
    resize(485, 134);
    setWindowTitle(Tr("File Manager Settings"));
    Texts(this, "File manager settings dialog", "use this dialog to set File manager settings");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    m_labelFileManagerInstructions =
        new QLabel(Tr("Provide the following information in order to open the working directory."), this);
    m_labelFileManagerInstructions->setObjectName(QStringLiteral("m_labelFileManagerInstructions"));
    Texts(m_labelFileManagerInstructions, "Instructions label",
          "Provide the following information in order to open the working directory.");
    column->addWidget(m_labelFileManagerInstructions);
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    m_labelFileManagerCommand = new QLabel(Tr("&File Manager Command:"), this);
    m_labelFileManagerCommand->setObjectName(QStringLiteral("m_labelFileManagerCommand"));
    Texts(m_labelFileManagerCommand, "File manager command label", "File manager command");
    m_peditFileManagerCommand = new QLineEdit(this);
    m_peditFileManagerCommand->setObjectName(QStringLiteral("m_peditFileManagerCommand"));
    Texts(m_peditFileManagerCommand, "File manager command editable text", "enter File manager command");
    m_labelFileManagerCommand->setBuddy(m_peditFileManagerCommand);
    m_buttonBrowseFileManager = new QPushButton(Tr("B&rowse..."), this);
    m_buttonBrowseFileManager->setObjectName(QStringLiteral("m_buttonBrowseFileManager"));
    m_buttonBrowseFileManager->setShortcut(QKeySequence(Tr("Alt+R")));
    Texts(m_buttonBrowseFileManager, "Browse button", "Browse");
    auto* field = new QHBoxLayout();
    field->addWidget(m_peditFileManagerCommand);
    field->addWidget(m_buttonBrowseFileManager);
    grid->addWidget(m_labelFileManagerCommand, 0, 0);
    grid->addLayout(field, 0, 1);
    m_labelFileManagerExample = new QLabel(
        Tr("%1 will be replaced with the working directory path\nExample: /usr/bin/konqueror %1"), this);
    m_labelFileManagerExample->setObjectName(QStringLiteral("m_labelFileManagerExample"));
    Texts(m_labelFileManagerExample, "Using %1", "%1 will be replaced with the working directory path");
    QFont italic = m_labelFileManagerExample->font();
    italic.setItalic(true);
    m_labelFileManagerExample->setFont(italic);
    grid->addWidget(m_labelFileManagerExample, 1, 1);
    column->addLayout(grid);
    m_ppushOk =
        MOXRowButton(this, Tr("OK"), "m_ppushOk", Tr("ok button"), Tr("save changes to file manager settings"));
    m_ppushOk->setDefault(true);
    m_ppushCancel = MOXRowButton(this, Tr("Cancel"), "m_ppushCancel", Tr("cancel button"),
                                 Tr("cancel changes to file manager settings"));
    m_buttonBrowseFileManager->setAutoDefault(true);
    auto* buttons = MOXButtonRow({m_ppushOk, m_ppushCancel}, MOXRowSpace::kStretch);
    buttons->setSpacing(6);
    column->addLayout(buttons);
    QWidget::setTabOrder(m_peditFileManagerCommand, m_buttonBrowseFileManager);
    QWidget::setTabOrder(m_buttonBrowseFileManager, m_ppushOk);
    QWidget::setTabOrder(m_ppushOk, m_ppushCancel);
}

void CMOXSelectFileManagerDlg::InitializeCtrls(const CZQString& command) {
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    MOXSettleOkCancel(this, m_ppushOk, m_ppushCancel);
    SetQtMacSizeFix(m_buttonBrowseFileManager);
    // Only the width changes between uses.
    const int height = sizeHint().height();
    setMinimumHeight(height);
    setMaximumHeight(height);
    m_peditFileManagerCommand->setText(ToQString(command));
    connect(m_buttonBrowseFileManager, &QPushButton::clicked, this,
            &CMOXSelectFileManagerDlg::slotBrowseForFileManager);
}

void CMOXSelectFileManagerDlg::slotBrowseForFileManager() {
    const QString path = QFileDialog::getOpenFileName(this, Tr("Select a file manager"),
                                                      m_peditFileManagerCommand->text(), QStringLiteral("*"));
    if (!path.isEmpty()) m_peditFileManagerCommand->setText(path);
}

CZQString CMOXSelectFileManagerDlg::GetFileManagerCommand() const {
    return CZQStringFromQString(m_peditFileManagerCommand->text());
}

void CMOXSelectFileManagerDlg::accept() { CMOXDialog::accept(); }
