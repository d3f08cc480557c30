// The rows of the command groups other than the main window's, built by
// CMOXActions::BuildGroup (inside the command table only). A group is its
// rows in creation order, the index of its sentinel row, the receiver's slot
// of each row and whether it is a column header: the builder creates
// nothing while the sentinel's entry is set, makes every row's command with
// the owner as parent, and then connects each row of a window's group to
// the receiver's slot of that row, by its signature, or to the handler its
// window gave. A row whose slot the receiver lacks, or given no handler, is
// left unconnected and enabled: it triggers nothing. A header's rows have no
// slots and stay as made. The main window's rows have a form of their own
// (MainRow): each names the slot it calls, fixed where the row is written.
#pragma once

#include <QIcon>
#include <cstddef>

#include "gui/framework/commands/CMOXActions.h"

class QPixmap;

namespace MOXActionGroups {

enum RowFlags : unsigned {
    kCheckable = 1,
    kDisabled = 2,  // disabled at creation
    kToggled = 4,   // its handler reached by toggled(bool) instead of triggered(bool)
    kNoKeys = 8,    // no key sequence set at all (not even an empty one)
};

// A context value of -1 leaves the toolkit's default shortcut context.
constexpr int kDefaultContext = -1;

struct Row {
    QAction* CMOXActions::*entry;
    const char* text;  // null: a command made from the parent alone
    QPixmap** icon;    // null: no icon
    const char* tip;   // null: no status tip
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
    bool header;
    // Per row, the signature of the receiver's slot it reaches ("slotGet()",
    // "slotIgnoreCaseToggled(bool)"); null for a member of an exclusive group
    // that reaches the receiver only through the group.
    const char* const* rowSlots;
    // The slot the exclusive group's triggered(QAction *) reaches; null for
    // none.
    const char* groupSlot;
};

template <std::size_t N>
constexpr Group MakeGroup(const Row (&rows)[N], std::size_t sentinel, const char* const (&rowSlots)[N],
                          const char* groupSlot = nullptr) {
    return Group{rows, N, sentinel, false, rowSlots, groupSlot};
}

template <std::size_t N>
constexpr Group MakeHeader(const Row (&rows)[N]) {
    return Group{rows, N, 0, true, nullptr, nullptr};
}

// The group of a window (neither the main window's nor a header's) a group
// value names; null for any other. One lookup per file of groups.
const Group* FileWindowGroup(CMOXActions::MOXActionGroup group);
const Group* ListWindowGroup(CMOXActions::MOXActionGroup group);
const Group* CodeReviewGroup(CMOXActions::MOXActionGroup group);

// The icon of an icon-set global; null for no global or an unloaded one.
QIcon IconOf(QPixmap** slot);

// One row of the main window's group: the command's pointer (a two-icon
// command or a plain action), handler, texts, icons, up to two keys
// (QKeySequence text, null for none), check behaviour and the exclusive
// group it joins. The rows are the main window's own (gui/commands/), which
// installs them on the table (CMOXActions::InstallMainWindowGroup).
struct MainRow {
    enum Kind { Dual, Icon, Text, Separator };
    Kind kind;
    CMOXAction* CMOXActions::*dual;
    QAction* CMOXActions::*plain;
    const char* name;  // the member's name, the action's object name
    // A call of one of the main window's slots on the window the table
    // connects to; null: the handler is not built yet, and the command
    // stays disabled.
    void (*handler)(QObject& window);
    const char* handlerName;  // the slot's name, for the table's listings
    const char* text;
    const char* tip;
    QPixmap** icon;
    QPixmap** toolbarIcon;
    const char* key;
    const char* secondKey;
    bool checkable;
    QActionGroup* CMOXActions::*group;
};

// The main window's group: its rows in creation order, the main window a
// receiver is (null for any other receiver, and for none: only the main
// window gets the commands' connections), and whether a row with a handler
// can work yet (null: every one can).
struct MainGroup {
    const MainRow* rows;
    std::size_t count;
    QObject* (*windowOf)(QObject* receiver);
    bool (*ready)(const MainRow& row);
};

}  // namespace MOXActionGroups
