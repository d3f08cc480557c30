#include "gui/framework/commands/CMOXActionsGroups.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QHash>
#include <QKeySequence>
#include <QPixmap>

namespace MOXActionGroups {

QIcon IconOf(QPixmap** slot) { return slot && *slot ? QIcon(**slot) : QIcon(); }

namespace {

bool EntrySet(const CMOXActions& table, const Row& row) {
    return row.command ? table.*row.command != nullptr : table.*row.entry != nullptr;
}

// The plain action of a row, made from its icon and text (or the parent
// alone), or the menu action of its one-icon CMOXAction.
QAction* MakeCommand(CMOXActions& table, const Row& row) {
    QObject* owner = table.m_pOwner;
    const QString text = QString::fromUtf8(row.text);
    if (row.command) {
        auto* command = new CMOXAction(IconOf(row.icon), text, owner);
        table.*row.command = command;
        if (row.tip) command->setStatusTip(QString::fromUtf8(row.tip));
        return command->m_pMenuAction;
    }
    QAction* action = !row.text ? new QAction(owner)
                      : row.icon ? new QAction(IconOf(row.icon), text, owner)
                                 : new QAction(text, owner);
    table.*row.entry = action;
    if (row.tip) action->setStatusTip(QString::fromUtf8(row.tip));
    return action;
}

void ApplySettings(CMOXActions& table, const Row& row, QAction* action) {
    if (!(row.flags & kNoKeys)) action->setShortcut(row.key ? QKeySequence(row.key) : QKeySequence());
    if (row.context != kDefaultContext) action->setShortcutContext(Qt::ShortcutContext(row.context));
    if (row.flags & kCheckable) action->setCheckable(true);
    if (row.data >= 0) action->setData(row.data);
    if (row.group) action->setActionGroup(table.*row.group);
    if (row.flags & kDisabled) action->setEnabled(false);
    if (row.objectName) action->setObjectName(QString::fromUtf8(row.objectName));
}

// The handler given for a row itself (its entry or one-icon command), or
// null.
const CMOXActions::Handler* HandlerOf(const Row& row, const CMOXActions::Handlers& handlers) {
    for (const CMOXActions::Handler& handler : handlers) {
        if (row.command ? handler.command == row.command : (handler.entry && handler.entry == row.entry))
            return &handler;
    }
    return nullptr;
}

// The handler given for the exclusive group a row joins, or null.
const CMOXActions::Handler* GroupHandlerOf(const Row& row, const CMOXActions::Handlers& handlers) {
    if (!row.group) return nullptr;
    for (const CMOXActions::Handler& handler : handlers)
        if (handler.group == row.group) return &handler;
    return nullptr;
}

// True when every handler has its window and its call and names a row of
// the group or the exclusive group one of its rows joins.
bool HandlersNameRows(const Group& group, const CMOXActions::Handlers& handlers) {
    for (const CMOXActions::Handler& handler : handlers) {
        if (!handler.window || !(handler.group ? bool(handler.choose) : bool(handler.run))) return false;
        bool found = false;
        for (std::size_t i = 0; i < group.count && !found; ++i) {
            const Row& row = group.rows[i];
            found = handler.group ? row.group == handler.group
                    : row.command ? handler.command == row.command
                                  : handler.entry && handler.entry == row.entry;
        }
        if (!found) return false;
    }
    return true;
}

// Connects the sender's signal to the receiver's slot of that signature, by
// name, with the toolkit's automatic type. A receiver without the slot
// refuses the connection, and the toolkit warns: false.
bool ConnectToSlot(const QObject* sender, const char* signal, QObject* receiver, const char* slot) {
    const QByteArray method = QByteArray::number(QSLOT_CODE) + slot;
    return QObject::connect(sender, signal, receiver, method.constData());
}

// A slot's name without its arguments: "slotGet" of "slotGet()".
QByteArray SlotName(const char* signature) {
    const QByteArray text(signature);
    const int open = text.indexOf('(');
    return open < 0 ? text : text.left(open);
}

}  // namespace

}  // namespace MOXActionGroups

using namespace MOXActionGroups;

bool CMOXActions::BuildGroup(const Group& group, const Handlers& handlers, QObject* receiver) {
    if (EntrySet(*this, group.rows[group.sentinel])) return false;
    if (group.header && !handlers.empty()) return false;
    if (!HandlersNameRows(group, handlers)) return false;
    for (std::size_t i = 0; i < group.count; ++i) {
        const Row& row = group.rows[i];
        // An exclusive group exists before its first member.
        if (row.group && !(this->*row.group)) this->*row.group = new QActionGroup(m_pOwner);
        ApplySettings(*this, row, MakeCommand(*this, row));
    }
    if (group.header) return true;
    QList<QActionGroup*> chosen;
    QHash<const QActionGroup*, QByteArray> groupSlots;
    for (std::size_t i = 0; i < group.count; ++i) {
        const Row& row = group.rows[i];
        QAction* action = row.command ? (this->*row.command)->m_pMenuAction : this->*row.entry;
        QObject* command = row.command ? static_cast<QObject*>(this->*row.command) : action;
        if (receiver) {
            if (const char* slot = group.rowSlots[i]) {
                const char* signal = row.flags & kToggled ? SIGNAL(toggled(bool)) : SIGNAL(triggered(bool));
                if (ConnectToSlot(command, signal, receiver, slot))
                    m_handlerNames.insert(command, SlotName(slot));
                else
                    m_unconnected.insert(command);
                continue;
            }
            // A member of an exclusive group reaches the group's slot through
            // the group, connected once.
            QActionGroup* exclusive = row.group ? this->*row.group : nullptr;
            if (exclusive && !chosen.contains(exclusive)) {
                chosen.append(exclusive);
                if (group.groupSlot &&
                    ConnectToSlot(exclusive, SIGNAL(triggered(QAction*)), receiver, group.groupSlot))
                    groupSlots.insert(exclusive, SlotName(group.groupSlot));
            }
            if (groupSlots.contains(exclusive))
                m_handlerNames.insert(command, groupSlots.value(exclusive));
            else
                m_unconnected.insert(command);
            continue;
        }
        if (const Handler* handler = HandlerOf(row, handlers)) {
            m_handlerNames.insert(command, handler->name);
            if (row.command)
                connect(this->*row.command, &CMOXAction::triggered, handler->window, handler->run);
            else if (row.flags & kToggled)
                connect(action, &QAction::toggled, handler->window, handler->run);
            else
                connect(action, &QAction::triggered, handler->window, handler->run);
            continue;
        }
        if (const Handler* handler = GroupHandlerOf(row, handlers)) {
            m_handlerNames.insert(command, handler->name);
            QActionGroup* exclusive = this->*row.group;
            if (chosen.contains(exclusive)) continue;
            chosen.append(exclusive);
            connect(exclusive, &QActionGroup::triggered, handler->window, handler->choose);
            continue;
        }
        // Given no handler: it exists and triggers nothing.
        m_unconnected.insert(command);
    }
    return true;
}
