#include "gui/commands/CMOXActionsGroups.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMetaObject>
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

void Connect(CMOXActions& table, const Row& row, QObject* receiver) {
    if (!row.slot) return;
    QObject* sender = row.command ? static_cast<QObject*>(table.*row.command)
                                  : static_cast<QObject*>(table.*row.entry);
    ConnectByName(sender, row.flags & kToggled ? SIGNAL(toggled(bool)) : SIGNAL(triggered(bool)), receiver,
                  row.slot);
}

}  // namespace

bool Build(CMOXActions& table, const Group& group, QObject* receiver) {
    if (EntrySet(table, group.rows[group.sentinel])) return false;
    for (std::size_t i = 0; i < group.count; ++i) {
        const Row& row = group.rows[i];
        // An exclusive group exists before its first member.
        if (row.group && !(table.*row.group)) table.*row.group = new QActionGroup(table.m_pOwner);
        ApplySettings(table, row, MakeCommand(table, row));
    }
    if (!receiver) return true;
    for (std::size_t i = 0; i < group.count; ++i) Connect(table, group.rows[i], receiver);
    return true;
}

bool ConnectByName(QObject* sender, const char* signal, QObject* receiver, const char* slot) {
    const QByteArray normalized = QMetaObject::normalizedSignature(slot);
    if (receiver->metaObject()->indexOfSlot(normalized.constData()) < 0) return false;
    QObject::connect(sender, signal, receiver, (QByteArray("1") + normalized).constData(), Qt::AutoConnection);
    return true;
}

}  // namespace MOXActionGroups
