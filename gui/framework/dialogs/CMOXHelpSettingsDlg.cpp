/*
 * Runs the help settings dialog: the form builds a path row and the buttons, and accept decides
 * whether OK may close it. The path lives only in the line edit; the file chooser writes there,
 * and GetBrowserPath reads it for accept and for callers. The path row sits in a frame of its own,
 * and whether that shows decides if accept checks the path.
 */
#include "gui/framework/dialogs/CMOXHelpSettingsDlg.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

// Titles both the window and the error message box.
const char* const kTitle = "Browser Settings";

QString Tr(const char* text) { return QCoreApplication::translate("MOXHelpSettings", text); }

// Makes a button that Return presses while it has the focus.
QPushButton* AutoDefaultButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(true);
    return button;
}

}  // namespace

void Ui_MOXHelpSettings::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("MOXHelpSettings"));
    dialog->resize(512, 101);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_plabelDescription = new QLabel(dialog);
    m_plabelDescription->setObjectName(QStringLiteral("m_plabelDescription"));
    verticalLayout->addWidget(m_plabelDescription);
    // The label, edit and browse button are children of this frame, so hiding it hides all three.
    m_frameBrowserSettings = new QFrame(dialog);
    m_frameBrowserSettings->setObjectName(QStringLiteral("m_frameBrowserSettings"));
    m_frameBrowserSettings->setFrameShape(QFrame::NoFrame);
    m_frameBrowserSettings->setFrameShadow(QFrame::Plain);
    horizontalLayout_2 = new QHBoxLayout(m_frameBrowserSettings);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_plabelBrowserPath = new QLabel(m_frameBrowserSettings);
    m_plabelBrowserPath->setObjectName(QStringLiteral("m_plabelBrowserPath"));
    horizontalLayout_2->addWidget(m_plabelBrowserPath);
    m_peditBrowserPath = new QLineEdit(m_frameBrowserSettings);
    m_peditBrowserPath->setObjectName(QStringLiteral("m_peditBrowserPath"));
    horizontalLayout_2->addWidget(m_peditBrowserPath);
    m_ppushBrowserPath = AutoDefaultButton(m_frameBrowserSettings, "m_ppushBrowserPath");
    horizontalLayout_2->addWidget(m_ppushBrowserPath);
    verticalLayout->addWidget(m_frameBrowserSettings);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->addItem(new QSpacerItem(100, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ppushOk = AutoDefaultButton(dialog, "m_ppushOk");
    // Return falls to OK while the focus is on something other than an auto-default button, such
    // as the edit.
    m_ppushOk->setDefault(true);
    hboxLayout->addWidget(m_ppushOk);
    m_ppushCancel = AutoDefaultButton(dialog, "m_ppushCancel");
    hboxLayout->addWidget(m_ppushCancel);
    verticalLayout->addLayout(hboxLayout);
    // The label takes no input itself, so its Alt+B mnemonic moves the focus to the edit instead.
    m_plabelBrowserPath->setBuddy(m_peditBrowserPath);
    // Each call puts its second widget right after its first, so the chain is built from front to
    // back.
    QWidget::setTabOrder(m_peditBrowserPath, m_ppushBrowserPath);
    QWidget::setTabOrder(m_ppushBrowserPath, m_ppushOk);
    QWidget::setTabOrder(m_ppushOk, m_ppushCancel);
    retranslateUi(dialog);
}

void Ui_MOXHelpSettings::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Help Settings"));
    dialog->setAccessibleName(Tr("Help settings dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to set help settings"));
    m_plabelDescription->setText(Tr("Provide the following information in order to browse the help pages."));
    m_plabelBrowserPath->setText(Tr("&Browser Path:"));
    m_peditBrowserPath->setAccessibleName(Tr("Browse path editable text"));
    m_peditBrowserPath->setAccessibleDescription(Tr("Enter browse path"));
    m_ppushBrowserPath->setText(Tr("B&rowse..."));
    // setText replaces a button's shortcut with the one from its ampersand, or clears it, so each
    // setShortcut must follow its setText. OK and Cancel have no ampersand and get Alt+O and Alt+C
    // only from these calls.
    m_ppushBrowserPath->setShortcut(QKeySequence(Tr("Alt+R")));
    m_ppushBrowserPath->setAccessibleName(Tr("browse push button"));
    m_ppushBrowserPath->setAccessibleDescription(Tr("browse"));
    m_ppushOk->setText(Tr("OK"));
    m_ppushOk->setShortcut(QKeySequence(Tr("Alt+O")));
    m_ppushOk->setAccessibleName(Tr("ok button"));
    m_ppushOk->setAccessibleDescription(Tr("Save changes to help settings"));
    m_ppushCancel->setText(Tr("Cancel"));
    m_ppushCancel->setShortcut(QKeySequence(Tr("Alt+C")));
    m_ppushCancel->setAccessibleName(Tr("cancel push button"));
    m_ppushCancel->setAccessibleDescription(Tr("cancel changes to help settings"));
}

CMOXHelpSettingsDlg::CMOXHelpSettingsDlg(const CZQString&, CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_HelpSettingsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setupUi(this);
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    SwapQtOkCancelButtonsOnMac(m_ppushOk, m_ppushCancel);
    SetQtMacSizeFix(m_ppushBrowserPath);
    SetQtMacSizeFix(m_ppushOk);
    SetQtMacSizeFix(m_ppushCancel);
    // Hides the path row. accept then sees the edit as not visible and skips its check.
    m_frameBrowserSettings->hide();
    connect(m_ppushBrowserPath, &QPushButton::clicked, this, &CMOXHelpSettingsDlg::slotBrowserPath);
    connect(m_ppushOk, &QPushButton::clicked, this, &CMOXHelpSettingsDlg::accept);
    connect(m_ppushCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_fixedHeight = true;
    // Set after setupUi, whose retranslateUi call writes another title.
    setWindowTitle(QString::fromUtf8(kTitle));
}

// No trimming is done here, so stray blanks count as part of the path.
CZQString CMOXHelpSettingsDlg::GetBrowserPath() const {
    return m_peditBrowserPath ? CZQStringFromQString(m_peditBrowserPath->text()) : CZQString();
}

bool CMOXHelpSettingsDlg::IsBrowserPathValid(const CZQString& path) { return zq_isfile(path, 'x'); }

// The chooser opens from the path now in the edit. Cancelling it gives an empty string, and the
// edit keeps its text. The choice is not tested here; that waits for accept.
void CMOXHelpSettingsDlg::slotBrowserPath() {
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Choose a browser"),
                                                        m_peditBrowserPath->text(), QStringLiteral("All Files (*)"));
    if (!chosen.isEmpty()) m_peditBrowserPath->setText(chosen);
}

// isVisibleTo asks whether the edit would show if the dialog did, so the answer does not depend on
// the dialog being on screen. With the frame hidden it is false, though the edit itself was never
// hidden.
void CMOXHelpSettingsDlg::accept() {
    if (!m_peditBrowserPath->isVisibleTo(this)) return QDialog::accept();
    const CZQString path = GetBrowserPath();
    if (!path.IsEmpty() && IsBrowserPathValid(path)) return QDialog::accept();
    // Reached with an empty or unsuitable path. QDialog::accept is not called, so the dialog stays
    // open with the text still there to correct.
    VRMessageBox(CZQString("The browser path does not specify an executable file."), this, QMessageBox::Critical,
                 nullptr, CZQString(kTitle));
}
