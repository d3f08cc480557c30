// The rows of the command groups other than the main window's and the one
// builder they share (inside the command table only). A group is its rows in
// creation order and the index of its sentinel row: the builder creates
// nothing while the sentinel's entry is set, makes every row's command with
// the owner as parent, and then, for a non-null receiver, connects each row
// that names a slot, when the receiver has it (header groups pass none).
#pragma once

#include <QIcon>
#include <cstddef>

#include "gui/commands/CMOXActions.h"

class QPixmap;

namespace MOXActionGroups {

enum RowFlags : unsigned {
    kCheckable = 1,
    kDisabled = 2,  // disabled at creation
    kToggled = 4,   // connected by toggled(bool) instead of triggered(bool)
    kNoKeys = 8,    // no key sequence set at all (not even an empty one)
};

// A context value of -1 leaves the toolkit's default shortcut context.
constexpr int kDefaultContext = -1;

struct Row {
    QAction* CMOXActions::*entry;
    const char* text;  // null: a command made from the parent alone
    QPixmap** icon;    // null: no icon
    const char* tip;   // null: no status tip
    const char* slot;  // the receiver's slot signature; null: not connected
    unsigned flags = 0;
    int key = 0;
    int context = kDefaultContext;
    int data = -1;  // -1: no data
    const char* objectName = nullptr;
    QActionGroup* CMOXActions::*group = nullptr;  // the exclusive group it joins
    // A one-icon CMOXAction entry instead of a plain action (entry null).
    CMOXAction* CMOXActions::*command = nullptr;
};

struct Group {
    const Row* rows;
    std::size_t count;
    std::size_t sentinel;
};

template <std::size_t N>
constexpr Group MakeGroup(const Row (&rows)[N], std::size_t sentinel) {
    return Group{rows, N, sentinel};
}

// The icon of an icon-set global; null for no global or an unloaded one.
QIcon IconOf(QPixmap** slot);

// Builds a group on the table; false when its sentinel entry is set.
bool Build(CMOXActions& table, const Group& group, QObject* receiver);

// The sender's signal (SIGNAL() form) to the receiver's slot of that
// signature, when the receiver has the slot; false when it has none.
bool ConnectByName(QObject* sender, const char* signal, QObject* receiver, const char* slot);

}  // namespace MOXActionGroups
