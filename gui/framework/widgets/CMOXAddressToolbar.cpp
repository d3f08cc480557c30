/*
 * Lays out the address bar and routes what is entered in it. The three constructors share Init,
 * which builds the label, field and Go button, puts the bar in a tool bar of its own when asked,
 * and wires both Return and Go to slotHandleGoToAddress. That slot sorts the text by its prefix
 * and hands it to the main window, reached through DocWindow() so that a destroyed window is
 * skipped. The field rewrites text on its way to and from the clipboard, and uses m_openMenu as
 * the sign that its context menu is running.
 */
#include "gui/framework/widgets/CMOXAddressToolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXHyperlink.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CMOXAddressToolbar", text); }

bool StartsWithNoCase(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}  // namespace

// ---- CMOXAddressLineEdit ----

CMOXAddressLineEdit::CMOXAddressLineEdit(QWidget* parent) : MOXQMacAddressLineEdit(parent) {}

CMOXAddressLineEdit::~CMOXAddressLineEdit() { FreeContextMenu(); }

// Deleting null does nothing, and the pointer is cleared, so the destructor and contextMenuEvent
// can both call this in any order.
void CMOXAddressLineEdit::FreeContextMenu() {
    delete m_openMenu;
    m_openMenu = nullptr;
}

void CMOXAddressLineEdit::copy() {
    QString text = selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (text.isEmpty()) return;
    // Only these two characters are rewritten: "a b@c" goes out as "a%20b%40c".
    text.replace(QLatin1Char(' '), QStringLiteral("%20"));
    text.replace(QLatin1Char('@'), QStringLiteral("%40"));
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void CMOXAddressLineEdit::paste() {
    // insert() would change a read-only field too, since QLineEdit applies that setting to user
    // input only, so the check is made here.
    if (isReadOnly()) return;
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    text.replace(QStringLiteral("%20"), QStringLiteral(" "));
    text.replace(QStringLiteral("%40"), QStringLiteral("@"));
    insert(text);
}

void CMOXAddressLineEdit::keyPressEvent(QKeyEvent* event) {
    // Copy and paste are caught before the base class, because QLineEdit's key handling would run
    // its own non-virtual versions, without the rewriting.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    MOXQMacAddressLineEdit::keyPressEvent(event);
}

void CMOXAddressLineEdit::focusInEvent(QFocusEvent* event) {
    // Opening a popup takes the focus and closing it gives it back. While m_openMenu is set, both
    // changes are kept from listeners and from the base class.
    if (m_openMenu) return;
    emit signalFocusIn();
    MOXQMacAddressLineEdit::focusInEvent(event);
}

void CMOXAddressLineEdit::focusOutEvent(QFocusEvent* event) {
    if (m_openMenu) return;
    emit signalFocusOut();
    MOXQMacAddressLineEdit::focusOutEvent(event);
}

void CMOXAddressLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (m_openMenu) return;
    // Set for as long as exec() runs its nested event loop; the focus handlers and a second
    // context menu request test it.
    m_openMenu = createStandardContextMenu();
    if (m_openMenu) {
        m_openMenu->exec(event->globalPos());
        FreeContextMenu();
    }
    m_openMenu = nullptr;
    // m_openMenu has to be null by now, or focusInEvent would drop the focus this call brings
    // back.
    setFocus(Qt::PopupFocusReason);
}

// ---- CMOXAddressToolbar ----

CMOXAddressToolbar::CMOXAddressToolbar(MOXMainWindowHost* docWindow, QMainWindow* mainWindow)
    : QFrame(mainWindow), m_docWindow(docWindow), m_docWindowAlive(docWindow ? docWindow->HostWindow() : nullptr) {
    // m_docWindowAlive is a QPointer, which Qt clears when the host window is destroyed;
    // DocWindow() tests it before handing out the raw m_docWindow.
    Init(true, mainWindow);
}

CMOXAddressToolbar::CMOXAddressToolbar(MOXMainWindowHost* docWindow, QWidget* customToolbar)
    : QFrame(customToolbar), m_docWindow(docWindow), m_docWindowAlive(docWindow ? docWindow->HostWindow() : nullptr) {
    Init(false, nullptr);
}

CMOXAddressToolbar::CMOXAddressToolbar(MOXMainWindowHost* docWindow)
    : QFrame(docWindow ? docWindow->HostWindow() : nullptr),
      m_docWindow(docWindow),
      m_docWindowAlive(docWindow ? docWindow->HostWindow() : nullptr) {
    Init(false, nullptr);
}

void CMOXAddressToolbar::Init(bool ownToolBar, QMainWindow* mainWindow) {
    if (ownToolBar) {
        m_toolBar = new QToolBar(mainWindow);
        m_toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        m_toolBar->setObjectName(QStringLiteral("toolbarAddress"));
        m_toolBar->setWindowTitle(Tr("Address"));
        m_toolBar->setFloatable(false);
        setParent(m_toolBar);
    } else {
        setObjectName(QStringLiteral("frameAddress"));
    }
    setContentsMargins(3, 3, 3, 3);
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    auto* label = new QLabel(Tr("Address:"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(label);
    m_lineEdit = new CMOXAddressLineEdit(this);
    layout->addWidget(m_lineEdit);
    m_goButton = new QPushButton(this);
    if (g_ppixmapGoToLocation) m_goButton->setIcon(QIcon(*g_ppixmapGoToLocation));
    m_goButton->setText(Tr("Go"));
    m_goButton->setToolTip(Tr("Go to address"));
    m_goButton->setFlat(true);
    m_goButton->setFixedSize(42, 20);
    layout->addWidget(m_goButton);

    if (m_toolBar) {
        m_toolBar->addWidget(this);
        m_toolBar->hide();
        if (mainWindow) mainWindow->addToolBar(m_toolBar);
    }
    setMinimumWidth(300);

    connect(m_lineEdit, &CMOXAddressLineEdit::signalFocusIn, this, &CMOXAddressToolbar::signalFocusIn);
    connect(m_lineEdit, &CMOXAddressLineEdit::signalFocusOut, this, &CMOXAddressToolbar::signalFocusOut);
    connect(m_lineEdit, &MOXQMacAddressLineEdit::returnPressed, this, &CMOXAddressToolbar::slotHandleGoToAddress);
    connect(m_goButton, &QPushButton::clicked, this, &CMOXAddressToolbar::slotHandleGoToAddress);
    // Focus given to the bar as a whole lands in the text field.
    setFocusProxy(m_lineEdit);
}

void CMOXAddressToolbar::SetAddressToolbarText(const QString& text) {
    if (!m_lineEdit) return;
    if (CMOXHyperlink::IsHyperlink(CZQStringFromQString(text)))
        m_lineEdit->SetAddressToolbarText(text);
    else
        m_lineEdit->clear();
}

void CMOXAddressToolbar::SetDragMode(bool on) {
    m_dragMode = on;
    setFrameStyle(on ? (QFrame::StyledPanel | QFrame::Plain) : (QFrame::NoFrame | QFrame::Plain));
    if (m_lineEdit) m_lineEdit->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void CMOXAddressToolbar::slotHandleGoToAddress() {
    if (!m_lineEdit || m_dragMode) return;
    QString text = m_lineEdit->text();
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
    if (text.startsWith(QLatin1String("//"))) text.prepend(QStringLiteral("tmox:"));
    if (text.isEmpty()) return;
    if (text.startsWith(QLatin1String("tmox://"))) {
        if (MOXMainWindowHost* window = DocWindow())
            window->GotoHyperlinkAddress(CZQStringFromQString(text), false, false, false, false);
        // A client link ends here even when the main window is gone, so it never reaches the
        // message about an invalid address.
        return;
    }
    if (StartsWithNoCase(text, "zerodedu://") || StartsWithNoCase(text, "www.") || StartsWithNoCase(text, "http://") ||
        StartsWithNoCase(text, "https://")) {
        if (MOXMainWindowHost* window = DocWindow())
            window->OpenBrowserToAddress(CZQStringFromQString(text), window->HostWindow());
        return;
    }
    VRMessageBox(CZQString("Invalid address: Expecting URL format of: \"tmox://server:port//branch//repository\"."),
                 this, QMessageBox::Warning);
}
