/*
 * Shows message and question boxes, either as a CVRMessageBox with up to seven chosen buttons or
 * through free functions that build a dialog, run it and return the answer. CVRMessageBox keeps
 * its buttons in slots counted from 1; a click runs the handler of that slot, which takes off the
 * box's arrow cursor and ends the dialog with the button's id as its result. Both exec and show go
 * through PrepForDisplay first, which sets that cursor, wraps the text and fixes the size. The
 * functions that use a QMessageBox hold a cursor guard while they wait.
 */
#include "gui/framework/dialogs/CVRMessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/MOX_Constants.h"

const int g_ciMBButtonSpacing = 10;
const int g_ciMBButtonHeight = 25;
const int g_ciMBMaxTextWidth = 600;
const char* const kMOXProductName = "Tavrin MOX";

namespace {

constexpr uint8_t kStatusCancelled = 76;

// Indexed by slot number like m_ids and m_buttons, so entry 0 is only a filler.
// ConnectButtonToSlot needs the same pointers again to undo a connection.
void (CVRMessageBox::*const kButtonSlots[CVRMessageBox::kSlots + 1])() = {
    nullptr,
    &CVRMessageBox::slotButton1,
    &CVRMessageBox::slotButton2,
    &CVRMessageBox::slotButton3,
    &CVRMessageBox::slotButton4,
    &CVRMessageBox::slotButton5,
    &CVRMessageBox::slotButton6,
    &CVRMessageBox::slotButton7,
};

// A box's text as the last guard on its way to the screen: the names in it
// were shown already by whoever wrote it; whatever else came from outside
// (a server's error text) cannot hide or reorder its words. Its own lines
// stand, a line end of CR LF as it is; a carriage return alone shows.
QString BoxText(const CZQString& text) {
    if (text.Find(CZQString("\r")) < 0) return ToShownQText(text, true);
    const std::string all(text.GetSafeStringPtr(), text.GetLength());
    QString shown;
    size_t from = 0;
    // Each piece between CR LF pairs is converted by itself and the pair is put back between them:
    // "a\r\nb\rc" is handled as "a", the line end, then "b\rc", whose lone carriage return goes
    // through the conversion.
    for (size_t end = all.find("\r\n"); ; end = all.find("\r\n", from)) {
        const size_t stop = end == std::string::npos ? all.size() : end;
        shown += ToShownQText(all.data() + from, stop - from, true);
        if (end == std::string::npos) break;
        shown += QStringLiteral("\r\n");
        from = end + 2;
    }
    return shown;
}

// A title is one line.
QString BoxTitle(const CZQString& title) { return ToShownQText(title, false); }

// Measured in the box's own font, so it is an estimate: the window system draws the title bar. The
// callers add a margin to it.
int TitleWidth(const QWidget& box, const CZQString& title) { return QFontMetrics(box.font()).horizontalAdvance(BoxTitle(title)); }

// The window a box is centred on: the one asked for or, as for a dialog, its
// nearest shown ancestor; without one, the window the user is in (a box
// over a window not shown yet, or over none, would open at the screen's
// corner).
QWidget* BoxParent(QWidget* parent) {
    // What counts is the ancestor's top-level window, so a hidden widget inside a visible window
    // still qualifies.
    for (QWidget* shown = parent; shown; shown = shown->parentWidget())
        if (shown->window()->isVisible()) return shown;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return parent;
}

// The standard box of the free functions; its text is plain text.
std::unique_ptr<QMessageBox> MakeBox(const CZQString& title, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons, QWidget* parent, QPixmap* windowIcon) {
    auto box = std::make_unique<QMessageBox>(icon, BoxTitle(title), QString(), buttons, BoxParent(parent),
                                             Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The box is created with an empty text so that the format is set before the real text
    // arrives; under Qt's default automatic format, text that looks like markup would be rendered
    // as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    if (windowIcon) box->setWindowIcon(QIcon(*windowIcon));
    return box;
}

// One OK button, the default and the escape button.
std::unique_ptr<QMessageBox> MakeOkBox(const QString& text, QMessageBox::Icon icon, QWidget* parent,
                                       QPixmap* windowIcon) {
    auto box = MakeBox(CZQString(kMOXProductName), text, icon, QMessageBox::Ok, parent, windowIcon);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    box->setMinimumWidth(TitleWidth(*box, CZQString(kMOXProductName)) + 20);
    return box;
}

QString WithBlanks(const CZQString& text) { return BoxText(text) + QStringLiteral("  "); }

}  // namespace

CVRMessageBox::CVRMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon, ButtonId b1, ButtonId b2,
                             ButtonId b3, ButtonId b4, ButtonId b5, ButtonId b6, ButtonId b7, int defaultIndex,
                             const CZQString& title)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    const ButtonId given[kSlots] = {b1, b2, b3, b4, b5, b6, b7};
    // The arguments are stored in reverse, b1 in slot 7 and b7 in slot 1. The row below is filled
    // from slot 1 on, so in a left-to-right layout b1 ends up at the far right.
    for (int slot = 1; slot <= kSlots; ++slot) m_ids[slot] = given[kSlots - slot];
    setWindowTitle(BoxTitle(title));
    Build(text, windowIcon);

    m_textRow->setSpacing(10);
    m_iconLabel->setFixedSize(40, 32);
    m_iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The shared pixmap may be null; the label then stays empty but keeps its fixed size.
    if (g_ppixmapMBExclamation32) m_iconLabel->setPixmap(*g_ppixmapMBExclamation32);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_textRow->addWidget(m_iconLabel);
    m_textRow->addSpacing(10);
    m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_textRow->addWidget(m_textLabel);
    m_textRow->addSpacing(10);

    m_mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_mainLayout->addLayout(m_textRow);
    m_mainLayout->addSpacing(10);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSizeConstraint(QLayout::SetFixedSize);
    buttonRow->addStretch(10);
    for (int slot = 1; slot <= kSlots; ++slot) {
        // An id of MBNone gets no button, which is why the other methods test the m_buttons
        // pointer before using it.
        if (m_ids[slot] == MBNone) continue;
        buttonRow->addSpacing(g_ciMBButtonSpacing);
        auto* button = new QPushButton(ButtonTextById(m_ids[slot]), this);
        button->setDefault(false);
        // Qt makes push buttons in a dialog auto-default, so whichever has the focus would answer
        // the Enter key. With this off, only the button chosen through defaultIndex does.
        button->setAutoDefault(false);
        SetQtMacSizeFix(button);
        connect(button, &QPushButton::clicked, this, kButtonSlots[slot]);
        buttonRow->addWidget(button);
        m_buttons[slot] = button;
    }
    buttonRow->addStretch(10);
    buttonRow->addSpacing(g_ciMBButtonSpacing);
    m_mainLayout->addLayout(buttonRow);
    m_mainLayout->addSpacing(10);

    if (defaultIndex >= 1 && defaultIndex <= kSlots) {
        // defaultIndex counts the constructor's button arguments from 1 and is mirrored like the
        // ids: 1 means b1, in slot 8 - 1 = 7. If that argument was MBNone, the box has no default
        // button.
        if (QPushButton* button = m_buttons[kSlots + 1 - defaultIndex]) {
            button->setDefault(true);
            button->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Makes a box of text alone: no buttons, no title set, and an icon label of zero width. No click
// can end it, so that is left to reject or to the owner's code.
CVRMessageBox::CVRMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    Build(text, windowIcon);
    m_mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_textRow->setSpacing(10);
    m_iconLabel->setFixedSize(0, 32);
    m_textRow->addWidget(m_iconLabel);
    m_textRow->addSpacing(10);
    m_textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_textRow->addWidget(m_textLabel);
    m_textRow->addSpacing(20);
    m_mainLayout->addLayout(m_textRow);
}

CVRMessageBox::~CVRMessageBox() = default;

// Both constructors call this before arranging anything, because it creates the layouts and labels
// they use. m_textRow has no owner until the constructor adds it to the main layout.
void CVRMessageBox::Build(const CZQString& text, QPixmap* windowIcon) {
    setObjectName(QStringLiteral("CVRMessageBox"));
    setModal(true);
    if (windowIcon) setWindowIcon(QIcon(*windowIcon));
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(10);
    m_textRow = new QHBoxLayout;
    m_iconLabel = new QLabel(this);
    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setText(BoxText(text));
}

QString CVRMessageBox::ButtonTextById(int id) const {
    static const char* const kCaptions[] = {
        "&OK",      "&Cancel",     "&Yes",    "&No",         "&Abort",  "&Retry",    "&Ignore",
        "I&gnore All", "Ye&s All", "N&o All", "R&eplace",    "Re&place All", "D&elete", "&Delete All",
        "&Skip",    "S&kip All",   "&Differences", "&Merge", "Merge All", "&Overwrite",
    };
    // The id is the index into the table, so the captions must stay in the order of the ids; an id
    // outside it gives an empty caption.
    if (id < 0 || id >= int(sizeof(kCaptions) / sizeof(kCaptions[0]))) return QString();
    return QString::fromLatin1(kCaptions[id]);
}

int CVRMessageBox::GetNumButtons() const {
    int count = 0;
    for (int slot = 1; slot <= kSlots; ++slot)
        if (m_buttons[slot]) ++count;
    return count;
}

QPushButton* CVRMessageBox::ButtonAt(int slot) const { return slot >= 1 && slot <= kSlots ? m_buttons[slot] : nullptr; }

// The new text is not wrapped here; that happens at the next exec or show.
void CVRMessageBox::UpdateText(const CZQString& text) { m_textLabel->setText(BoxText(text)); }

// Reads the label back, so this is the converted text, and after PrepForDisplay the wrapped one,
// not necessarily the string that was passed in.
CZQString CVRMessageBox::text() { return CZQStringFromQString(m_textLabel->text()); }

// signal and slot are strings as made by SIGNAL and SLOT. With disconnectOwn a click no longer
// ends the dialog, and the receiver has to do it. Otherwise both handlers run on a click, the
// box's own first because it was connected first.
bool CVRMessageBox::ConnectButtonToSlot(ButtonId id, const char* signal, QObject* receiver, const char* slot,
                                        bool disconnectOwn) {
    for (int k = 1; k <= kSlots; ++k) {
        if (m_ids[k] != id) continue;
        QPushButton* button = m_buttons[k];
        if (!button) return false;
        if (disconnectOwn) disconnect(button, &QPushButton::clicked, this, kButtonSlots[k]);
        return bool(connect(button, signal, receiver, slot));
    }
    return false;
}

// Only the caption changes; the id, and with it the box's result, stays the same.
void CVRMessageBox::SetButtonText(ButtonId id, const CZQString& caption) {
    for (int k = 1; k <= kSlots; ++k) {
        if (m_ids[k] == id && m_buttons[k]) {
            m_buttons[k]->setText(ToQString(caption));
            return;
        }
    }
}

// An id without a button is ignored and the earlier choice stands, so Escape cannot return an
// answer the box does not offer.
void CVRMessageBox::SetEscapeButton(ButtonId id) {
    for (int k = 1; k <= kSlots; ++k)
        if (m_ids[k] == id && m_buttons[k]) m_escape = id;
}

// Qt comes here for the Escape key and when the window is closed. With an escape button set, the
// box ends just as if that button had been clicked.
void CVRMessageBox::reject() {
    if (m_escape == MBNone) return QDialog::reject();
    m_cursor.UnsetOverrideCursor();
    done(m_escape);
}

void CVRMessageBox::PrepForDisplay() {
    // Each display adds one arrow cursor; the end of the dialog takes one off, and the guard
    // removes what is left when the box is destroyed.
    m_cursor.SetOverrideCursor(Qt::ArrowCursor);
    m_iconLabel->adjustSize();
    m_textLabel->setText(QtWordWrapDisplayString(m_textLabel->text(), QFontMetrics(m_textLabel->font()), g_ciMBMaxTextWidth));
    // The width and height read next are the label's geometry, which would otherwise still be that
    // of the old text.
    m_textLabel->adjustSize();
    const int labelWidth = m_textLabel->geometry().width();
    const int labelHeight = m_textLabel->geometry().height();

    // With a style indicator of 0 this is 25 / 2 = 12 in whole pixels; a style with a wide
    // indicator falls back to 10.
    int border = g_ciMBButtonHeight / 2 - style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, this);
    if (border <= 0) border = 10;
    int spacing = g_ciMBButtonSpacing;
    if (style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, this) != 0) spacing = qMax(border, g_ciMBButtonSpacing);
    // One gap before each button and one after the last: three buttons with a spacing of 10 need
    // 40 pixels besides their widths.
    int buttonsWidth = spacing * (GetNumButtons() + 1);
    for (int slot = 1; slot <= kSlots; ++slot)
        if (m_buttons[slot]) buttonsWidth += m_buttons[slot]->width();
    // With a border of 12, a label 40 high gives 25 + 40 + 36 = 101, and an empty one 25 + 24 =
    // 49.
    int height = g_ciMBButtonHeight + (labelHeight > 0 ? labelHeight + 3 * border : 2 * border);
    int leftMargin = 0;
    // The width is 0 when no icon was set, and then no margin is reserved. With one, the label's
    // fixed 40 by 32 and a border of 12 give a margin of 52 and a height of at least 32 + 36 + 25
    // = 93.
    if (m_iconLabel->pixmap(Qt::ReturnByValue).width() != 0) {
        m_iconLabel->adjustSize();
        leftMargin = m_iconLabel->width() + border;
        height = qMax(height, m_iconLabel->height() + 3 * border + g_ciMBButtonHeight);
    }
    int width = qMax(buttonsWidth, labelWidth + leftMargin) + 2 * border;
    QScreen* screen = QGuiApplication::screenAt(pos());
    // screenAt finds nothing when the box's position is on no screen. If there is no primary
    // screen either, the width stays unlimited.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) width = qMin(width, screen->geometry().width());
    resize(width, height);
    setFixedSize(width, height);
}

int CVRMessageBox::exec() {
    PrepForDisplay();
    return QDialog::exec();
}

// QWidget::show is not virtual, so QDialog::exec does not come through here and PrepForDisplay
// runs once per exec.
void CVRMessageBox::show() {
    PrepForDisplay();
    activateWindow();
    QWidget::show();
}

// The arrow cursor goes back through the guard, so the box never takes off
// more override cursors than it set.
void CVRMessageBox::EndWithSlot(int slot) {
    m_cursor.UnsetOverrideCursor();
    done(m_ids[slot]);
}

void CVRMessageBox::slotButton1() { EndWithSlot(1); }
void CVRMessageBox::slotButton2() { EndWithSlot(2); }
void CVRMessageBox::slotButton3() { EndWithSlot(3); }
void CVRMessageBox::slotButton4() { EndWithSlot(4); }
void CVRMessageBox::slotButton5() { EndWithSlot(5); }
void CVRMessageBox::slotButton6() { EndWithSlot(6); }
void CVRMessageBox::slotButton7() { EndWithSlot(7); }

void VRErrorMessageBox(uint8_t status, QWidget* parent, QPixmap* windowIcon) {
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    // Lies on top of an override cursor the caller may have set, such as a wait cursor, which
    // shows again when the guard goes out of scope.
    CVRChangeCursor arrow(Qt::ArrowCursor);
    auto box = MakeOkBox(WithBlanks(text), QMessageBox::Warning, parent, windowIcon);
    box->activateWindow();
    box->exec();
}

void VRCriticalErrorMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    auto box = MakeOkBox(BoxText(text), QMessageBox::Critical, parent, windowIcon);
    box->activateWindow();
    box->exec();
}

// The given error text wins, and the status supplies one only when that is null or empty. Nothing
// is put between prefix and detail, so the prefix must bring its own separator.
CZQString VRErrorText(uint8_t status, const CZQString& prefix, const CZQString* errorText) {
    CZQString detail;
    if (errorText && !errorText->IsEmpty()) {
        detail = *errorText;
    } else {
        MOXGetShownErrorTextForCmdStatus(status, detail);
    }
    CZQString message(prefix);
    message += detail;
    return message;
}

uint8_t VRMessageIfErrorBox(uint8_t status, const CZQString& prefix, QWidget* parent, QPixmap* windowIcon,
                            const CZQString* errorText) {
    // These two show no box. The status comes back unchanged in either case, so the call can be
    // wrapped around the operation that produced it.
    if (status == 0 || status == kStatusCancelled) return status;
    const CZQString message = VRErrorText(status, prefix, errorText);
    CVRChangeCursor arrow(Qt::ArrowCursor);
    auto box = MakeOkBox(WithBlanks(message), QMessageBox::Warning, parent, windowIcon);
    box->setMinimumHeight(box->sizeHint().height());
    box->exec();
    return status;
}

void VRMessageBox(const CZQString& text, QWidget* parent, QMessageBox::Icon icon, QPixmap* windowIcon,
                  const CZQString& title) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    auto box = MakeBox(CZQString(), WithBlanks(text), icon, QMessageBox::Ok, parent, windowIcon);
    box->setWindowTitle(QStringLiteral(" ") + BoxTitle(title));
    const int titleWidth = TitleWidth(*box, title);
    const QSize hint = box->sizeHint();
    // A text clearly wider than the title gets 75 pixels more, otherwise the title decides: a hint
    // of 300 with a title of 100 gives 375, a hint of 110 gives 120.
    box->setMinimumWidth(hint.width() > titleWidth + 20 ? hint.width() + 75 : titleWidth + 20);
    box->setMinimumHeight(hint.height());
    box->setMaximumHeight(hint.height());
    box->setSizeGripEnabled(false);
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
}

int VRAskBox(const CZQString& text, QWidget* parent, QMessageBox::Icon icon, const char* caption0,
             const char* caption1, const char* caption2, const CZQString& title, int defaultButton, int escapeButton,
             QPixmap* windowIcon, QPixmap* iconPixmap) {
    // The three standard buttons only carry the captions, by position. Qt places them by their
    // roles, so their order on screen follows the platform.
    const QMessageBox::StandardButton kinds[3] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    // Without a second caption the third is dropped too, so the buttons in use are the first count
    // entries.
    const char* captions[3] = {caption0, caption1, caption1 ? caption2 : nullptr};
    const int count = !caption1 ? 1 : (!caption2 ? 2 : 3);
    QMessageBox::StandardButtons buttons;
    for (int i = 0; i < count; ++i) buttons |= kinds[i];
    CVRChangeCursor arrow(Qt::ArrowCursor);
    auto box = MakeBox(title, WithBlanks(text), icon, buttons, parent, windowIcon);
    box->setWindowTitle(BoxTitle(title));
    for (int i = 0; i < count; ++i) box->button(kinds[i])->setText(QString::fromUtf8(captions[i] ? captions[i] : ""));
    if (defaultButton >= 0 && defaultButton < count) box->setDefaultButton(kinds[defaultButton]);
    // An escape index of 2 becomes 1 when there are only two buttons. An index still out of range
    // sets no escape button and leaves the choice to Qt.
    int escape = escapeButton == 2 && count < 3 ? 1 : escapeButton;
    if (escape >= 0 && escape < count) box->setEscapeButton(kinds[escape]);
    if (iconPixmap) box->setIconPixmap(*iconPixmap);
    box->setMinimumWidth(TitleWidth(*box, title) + 85);
    box->setMinimumSize(box->sizeHint());
    box->setMaximumSize(box->sizeHint());
    box->activateWindow();
    if (defaultButton >= 0 && defaultButton < count) box->button(kinds[defaultButton])->setFocus(Qt::OtherFocusReason);
    const int answer = box->exec();
    // Turns the standard button back into the caption's index; any other result counts as 2.
    if (answer == QMessageBox::Yes) return 0;
    if (answer == QMessageBox::No) return 1;
    return 2;
}

bool VRMessageBoxYesNo(const CZQString& text, QWidget* parent, bool defaultYes, const CZQString& title,
                       QMessageBox::Icon icon) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // Escape is tied to index 1, so dismissing the box means No and only the first button gives
    // true.
    return VRAskBox(text, parent, icon, "&Yes", "&No", nullptr, title, defaultYes ? 0 : 1, 1) == 0;
}

int VRMessageBoxYesNoCancel(const CZQString& text, QWidget* parent, int defaultButton, const CZQString& title) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // VRAskBox works with indexes, so the QMessageBox constants are translated on the way in and
    // on the way out; an unknown default counts as Yes.
    const int byDefault = defaultButton == QMessageBox::Cancel ? 2 : (defaultButton == QMessageBox::No ? 1 : 0);
    switch (VRAskBox(text, parent, QMessageBox::Warning, "Yes", "No", "Cancel", title, byDefault, 2)) {
        case 0: return QMessageBox::Yes;
        case 1: return QMessageBox::No;
        default: return QMessageBox::Cancel;
    }
}

bool VRMessageBoxYesNoList(QWidget* parent, const CZQString& message, const CZQStringList& items,
                           const CZQString& question, const QPixmap& picture, bool defaultYes, const CZQString& title) {
    // The labels, list, buttons and grid below are children of this dialog and are deleted with
    // it.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(BoxTitle(title));
    auto* pictureLabel = new QLabel(dialog.get());
    pictureLabel->setPixmap(picture);
    auto* messageLabel = new QLabel(dialog.get());
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setText(BoxText(message));
    auto* list = new QListWidget(dialog.get());
    // List positions count from 1, and each item is converted as a single line, unlike the message
    // and the question.
    for (uint32_t i = 1; i <= items.GetCount(); ++i) list->addItem(ToShownQText(*items.GetStringAt(i), false));
    list->setMinimumWidth(list->sizeHint().width() + 100);
    auto* questionLabel = new QLabel(dialog.get());
    questionLabel->setTextFormat(Qt::PlainText);
    questionLabel->setText(BoxText(question));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, dialog.get());
    buttons->button(defaultYes ? QDialogButtonBox::Yes : QDialogButtonBox::No)->setDefault(true);
    auto* grid = new QGridLayout(dialog.get());
    grid->addWidget(pictureLabel, 0, 0);
    grid->addWidget(messageLabel, 0, 1);
    grid->addWidget(list, 1, 1, Qt::AlignHCenter);
    grid->addWidget(questionLabel, 2, 1, Qt::AlignHCenter);
    grid->addWidget(buttons, 3, 1, Qt::AlignHCenter);
    // The size hint must be taken after the grid is filled, or the fixed size would not cover the
    // contents.
    dialog->setFixedSize(dialog->sizeHint());
    dialog->setSizeGripEnabled(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // Escape or closing the window rejects the dialog, so both count as No.
    return dialog->exec() == QDialog::Accepted;
}
