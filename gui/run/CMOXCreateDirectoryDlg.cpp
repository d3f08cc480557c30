/*
 * Asks what to do about a missing local directory, offering four exclusive radio buttons under a
 * field that shows the path. The constructor builds the widgets and ends with InitializeCtrls,
 * which sets the title, the default choice and the sizing. A caller sets the path with
 * SetEditText, runs the dialog, and after OK reads the choice through GetSelectedRadio.
 */
#include "gui/run/CMOXCreateDirectoryDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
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

QString Tr(const char* text) { return QCoreApplication::translate("CreateDirectoryDlg", text); }

}  // namespace

CMOXCreateDirectoryDlg::CMOXCreateDirectoryDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateDirectoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("CreateDirectoryDlg"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Create local directory dialog"));
    setAccessibleDescription(Tr("Use this dialog to create local directory"));
    auto* layout = new QVBoxLayout(this);
    auto* folder = new QHBoxLayout();
    m_plabelText = new QLabel(Tr("Directory:"), this);
    m_peditDirectory = new QLineEdit(this);
    m_peditDirectory->setFocusPolicy(Qt::NoFocus);
    m_plabelText->setBuddy(m_peditDirectory);
    folder->addWidget(m_plabelText);
    folder->addWidget(m_peditDirectory, 1);
    layout->addLayout(folder);
    // The radio buttons get this box as their common parent, which makes them exclusive: checking
    // one clears the others.
    buttonGroup = new QGroupBox(Tr("The local directory does not exist:"), this);
    auto* radios = new QVBoxLayout(buttonGroup);
    // Each row points at the member that receives its button, and the row order is the order on
    // screen.
    const struct {
        QRadioButton** radio;
        const char* text;
        const char* shortcut;
    } kRadios[] = {
        {&m_pradioCreate, "C&reate directory", "Alt+R"},
        {&m_pradioCreateAll, "Create &all directories", "Alt+A"},
        {&m_pradioNo, "&Skip repository", "Alt+S"},
        {&m_pradioNoCloak, "Skip and c&loak repository", "Alt+L"},
    };
    // The shortcut is set after the text, since setting a button's text also sets its shortcut
    // from the mnemonic. Both strings are translated separately, so a translation that moves the
    // ampersand has to change the key too, as "C&reate" goes with Alt+R.
    for (const auto& row : kRadios) {
        *row.radio = new QRadioButton(Tr(row.text), buttonGroup);
        (*row.radio)->setShortcut(QKeySequence(Tr(row.shortcut)));
        radios->addWidget(*row.radio);
    }
    layout->addWidget(buttonGroup);
    // Both button members are null until this call, and the tab order and InitializeCtrls below
    // use them.
    layout->addLayout(MOXQuestionButtonRow(this, Tr("&OK"), Tr("&Cancel"), m_pbuttonOK, m_pbuttonCancel));
    // The array copies the pointers, so it has to follow their creation. Six entries make five
    // links, starting at index 1 with its predecessor; the path field takes no focus and is left
    // out.
    QWidget* order[] = {m_pradioCreate, m_pradioCreateAll, m_pradioNo, m_pradioNoCloak, m_pbuttonOK, m_pbuttonCancel};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // A virtual call from a constructor runs this class's version, even for a derived dialog.
    InitializeCtrls();
}

void CMOXCreateDirectoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Create Local Directory"));
    if (g_ppixmapGet) setWindowIcon(*g_ppixmapGet);
    // One button is checked from the start, so OK pressed at once means creating just this
    // directory.
    m_pradioCreate->setChecked(true);
    // The read-only look only: the field keeps the no-focus policy it was
    // built with, so neither a click nor Tab puts the focus there.
    SetQtWidgetReadOnly(m_peditDirectory, palette().color(QPalette::Window), false);
    for (QPushButton* button : {m_pbuttonOK, m_pbuttonCancel}) SetQtMinimumWidthToSizeHint(button, false);
    MOXSettleOkCancel(this, m_pbuttonOK, m_pbuttonCancel);
    m_requestedWidth = 375;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    m_fixedHeight = true;
}

// The path is for display only and does not affect the answer. On Windows "C:/work/a" is shown
// with backslashes; elsewhere slashes stay.
void CMOXCreateDirectoryDlg::SetEditText(const CZQString* directory) {
    m_peditDirectory->setText(directory ? QDir::toNativeSeparators(ToQString(*directory)) : QString());
}

// The last button needs no test, because one of the four is always checked. Cancel does not change
// the selection, so the caller checks the dialog's result first: an untouched dialog gives kCreate
// even when cancelled.
uint32_t CMOXCreateDirectoryDlg::GetSelectedRadio() const {
    if (m_pradioCreate->isChecked()) return CMOXCreateDirAnswer::kCreate;
    if (m_pradioCreateAll->isChecked()) return CMOXCreateDirAnswer::kCreateAll;
    if (m_pradioNo->isChecked()) return CMOXCreateDirAnswer::kSkip;
    return CMOXCreateDirAnswer::kSkipAndCloak;
}
