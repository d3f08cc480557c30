/*
 * Hosts a line edit in a fixed-margin widget and forwards the text operations to it. Return
 * travels from the field's returnPressed through enterKeyDetected to ReturnKeyPressed, which emits
 * the host's own signal. The field also replaces the standard context menu's choice of entries and
 * handles the basic Control shortcuts before QLineEdit sees them.
 */
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>

namespace {

// An entry's title as the user reads it: no mnemonic, no shortcut.
QString Title(const QAction* action) {
    // A text of "Cu&t", a tab and "Ctrl+X" becomes "Cut": first everything from the tab on is
    // dropped, then the ampersand.
    QString title = action->text();
    title = title.left(title.indexOf(QLatin1Char('\t')) < 0 ? title.size() : title.indexOf(QLatin1Char('\t')));
    return title.remove(QLatin1Char('&'));
}

}  // namespace

MOXNSTextField::MOXNSTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::returnPressed, this, &MOXNSTextField::enterKeyDetected);
}

void MOXNSTextField::enterKeyDetected() {
    // The host is held by a QPointer, so a field without one, or whose host is gone, ignores the
    // key here.
    if (m_lineEditParent) m_lineEditParent->ReturnKeyPressed();
}

// Setting the text also clears the undo history, so undo cannot bring the old text back.
void MOXNSTextField::deleteAll() { setText(QString()); }

QMenu* MOXNSTextField::TrimContextMenu(QMenu* menu) {
    QList<QAction*> actions = menu->actions();
    int paste = -1;
    for (int i = actions.size() - 1; i >= 0; --i) {
        QAction* action = actions[i];
        const QString title = Title(action);
        const bool kept = !action->menu() && (title.startsWith(QLatin1String("Cut")) ||
                                              title.startsWith(QLatin1String("Copy")) ||
                                              title.startsWith(QLatin1String("Paste")));
        // Entries are hidden, not removed, so the indexes counted here stay valid for the
        // insertions below.
        if (!kept) action->setVisible(false);
        if (title == QLatin1String("Paste")) paste = i;
    }
    // The action list is read anew each time because every insertion lengthens it; an index past
    // the end appends.
    auto insertAt = [&](int index, QAction* action) {
        QList<QAction*> now = menu->actions();
        menu->insertAction(index < now.size() ? now[index] : nullptr, action);
    };
    auto* erase = new QAction(QStringLiteral("Delete"), menu);
    connect(erase, &QAction::triggered, this, &MOXNSTextField::deleteAll);
    // With "Paste" at index 5, Delete, separator, Select All and separator land at 6, 7, 8 and 9.
    // Without it, paste is -1 and they start at 0.
    insertAt(paste + 1, erase);
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    insertAt(paste + 2, separator);
    auto* all = new QAction(QStringLiteral("Select All"), menu);
    connect(all, &QAction::triggered, this, &QLineEdit::selectAll);
    insertAt(paste + 3, all);
    separator = new QAction(menu);
    separator->setSeparator(true);
    insertAt(paste + 4, separator);
    return menu;
}

void MOXNSTextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = TrimContextMenu(QLineEdit::createStandardContextMenu());
    // popup() returns at once, so the menu cannot be deleted here and must delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool MOXNSTextField::PerformKeyEquivalent(QKeyEvent* event) {
    // The keypad flag is masked out so that it does not spoil the exact match; Control with Shift,
    // for one, is left to QLineEdit.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier) return false;
    switch (event->key()) {
    case Qt::Key_X: cut(); return true;
    case Qt::Key_C: copy(); return true;
    case Qt::Key_V: paste(); return true;
    case Qt::Key_A: selectAll(); return true;
    default: return false;
    }
}

void MOXNSTextField::keyPressEvent(QKeyEvent* event) {
    if (!PerformKeyEquivalent(event)) QLineEdit::keyPressEvent(event);
}

MOXQMacAddressLineEdit::MOXQMacAddressLineEdit(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(28);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    auto* field = new MOXNSTextField(this);
    field->setLineEditParent(this);
    // 500 plus the two side margins of 10 gives the 520 of the initial size.
    field->setMinimumWidth(500);
    layout->addWidget(field);
    resize(520, 28);
}

MOXQMacAddressLineEdit::~MOXQMacAddressLineEdit() = default;

MOXNSTextField* MOXQMacAddressLineEdit::TextField() const {
    // The field is found as the first item of the layout and not stored, so nothing may be
    // inserted before it. Callers must expect null.
    return layout() && layout()->count() > 0 ? qobject_cast<MOXNSTextField*>(layout()->itemAt(0)->widget()) : nullptr;
}

void MOXQMacAddressLineEdit::setText(const QString& text) {
    if (MOXNSTextField* field = TextField()) field->setText(text);
}

void MOXQMacAddressLineEdit::SetAddressToolbarText(const QString& text) { setText(text); }

void MOXQMacAddressLineEdit::clear() { setText(QString()); }

QString MOXQMacAddressLineEdit::text() const {
    MOXNSTextField* field = TextField();
    return field ? field->text() : QString();
}

void MOXQMacAddressLineEdit::insert(const QString& text) {
    // Going through setText also drops the selection and puts the cursor at the end.
    if (MOXNSTextField* field = TextField()) field->setText(field->text() + text);
}

void MOXQMacAddressLineEdit::ReturnKeyPressed() { emit returnPressed(); }
