// Reading back what a command table made: the owner's commands in creation
// order, a command's menu action, the commands left without a handler, and
// whether an icon shows an icon-set picture.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"

namespace tmoxqtest {

// The owner's commands in creation order, without the action groups.
inline QList<QObject*> CommandsOf(QObject* owner) {
    QList<QObject*> commands;
    for (QObject* child : owner->children())
        if (!qobject_cast<QActionGroup*>(child)) commands.append(child);
    return commands;
}

inline QAction* MenuActionOf(QObject* command) {
    if (auto* dual = qobject_cast<CMOXAction*>(command)) return dual->m_pMenuAction;
    return qobject_cast<QAction*>(command);
}

// The texts of the commands of the table's groups that have no handler (the
// main window's not built, each disabled for good; then a window's left
// unconnected), in creation order; empty when the window gave a handler for
// every row.
inline QStringList CommandsWithoutHandler(const CMOXActions& table) {
    QStringList texts;
    for (QObject* command : table.NotBuiltCommands()) texts << MenuActionOf(command)->text();
    for (QObject* command : table.UnconnectedCommands()) texts << MenuActionOf(command)->text();
    return texts;
}

// True when the icon shows the picture of an icon-set global (null or an
// empty picture: the icon is null).
inline bool SameImage(const QIcon& icon, QPixmap** slot) {
    if (!slot || !*slot || (*slot)->isNull()) return icon.isNull();
    return icon.pixmap((*slot)->size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
           (*slot)->toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tmoxqtest
