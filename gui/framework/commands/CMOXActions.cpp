/*
 * Builds the main window's commands from an installed row table, dispatches requests for the other
 * groups, and then answers questions about the resulting commands. Creation runs in two passes:
 * the first makes every command and records whether it is built and granted, the second connects
 * the built ones to the window. Three records keyed by object pointer carry state between the
 * methods: what is not built, what the rules grant, and which handler a command calls. Enabling
 * combines the first two, so a granted command without a handler stays disabled. The main window's
 * rows must be installed before its group is requested.
 */
#include "gui/framework/commands/CMOXActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

#include "gui/framework/commands/CMOXActionsGroups.h"

namespace {

// Ties a toolbar id to a member of the table rather than to an object. The member is resolved
// through this at lookup, so one constant array serves every CMOXActions, including one whose
// commands do not exist yet.
struct CustomToolbarRow {
    CMOXActions::MOXCustomToolbarActions id;
    CMOXAction* CMOXActions::*command;
};

// Rows are matched by id, so their order does not matter and the numbering may have gaps. A
// command can be listed only if its member is a CMOXAction pointer, since the lookup returns its
// toolbar half.
const CustomToolbarRow kCustomToolbar[] = {
    {CMOXActions::MOXCustomToolbarGet, &CMOXActions::actionGet},
    {CMOXActions::MOXCustomToolbarCheckIn, &CMOXActions::actionCheckIn},
    {CMOXActions::MOXCustomToolbarCheckOut, &CMOXActions::actionCheckOut},
    {CMOXActions::MOXCustomToolbarUndoCheckOut, &CMOXActions::actionUndoCheckOut},
    {CMOXActions::MOXCustomToolbarAddToLabel, &CMOXActions::actionAddToLabel},
    {CMOXActions::MOXCustomToolbarCreateShare, &CMOXActions::actionCreateShare},
    {CMOXActions::MOXCustomToolbarBreakShare, &CMOXActions::actionBreakShare},
    {CMOXActions::MOXCustomToolbarHistory, &CMOXActions::actionHistory},
    {CMOXActions::MOXCustomToolbarDifferences, &CMOXActions::actionDifferences},
    {CMOXActions::MOXCustomToolbarMerge, &CMOXActions::actionMerge},
    {CMOXActions::MOXCustomToolbarAddFile, &CMOXActions::actionAddFile},
    {CMOXActions::MOXCustomToolbarViewFile, &CMOXActions::actionViewFile},
    {CMOXActions::MOXCustomToolbarEditFile, &CMOXActions::actionEditFile},
    {CMOXActions::MOXCustomToolbarRemoveFile, &CMOXActions::actionRemoveFile},
    {CMOXActions::MOXCustomToolbarAttachToDefect, &CMOXActions::actionAttachToDefect},
    {CMOXActions::MOXCustomToolbarBulkFieldChange, &CMOXActions::actionBulkFieldChange},
    {CMOXActions::MOXCustomToolbarChangeState, &CMOXActions::actionChangeState},
    {CMOXActions::MOXCustomToolbarProperties, &CMOXActions::actionProperties},
    {CMOXActions::MOXCustomToolbarCreateBaseRepo, &CMOXActions::actionCreateBaseRepo},
    {CMOXActions::MOXCustomToolbarVoidCheckOut, &CMOXActions::actionVoidCheckOut},
    {CMOXActions::MOXCustomToolbarBranchMaintenance, &CMOXActions::actionBranchMaintenance},
    {CMOXActions::MOXCustomToolbarLockDatabase, &CMOXActions::actionLockDatabase},
    {CMOXActions::MOXCustomToolbarEditCustomFields, &CMOXActions::actionEditCustomFields},
    {CMOXActions::MOXCustomToolbarWorkflow, &CMOXActions::actionWorkflow},
    {CMOXActions::MOXCustomToolbarShadowFolders, &CMOXActions::actionShadowFolders},
    {CMOXActions::MOXCustomToolbarTriggers, &CMOXActions::actionTriggers},
    {CMOXActions::MOXCustomToolbarViewServerLog, &CMOXActions::actionViewServerLog},
    {CMOXActions::MOXCustomToolbarMailQueue, &CMOXActions::actionMailQueue},
    {CMOXActions::MOXCustomToolbarServerOptions, &CMOXActions::actionServerOptions},
    {CMOXActions::MOXCustomToolbarProxyMaintenance, &CMOXActions::actionProxyMaintenance},
    {CMOXActions::MOXCustomToolbarViewExistingSourceTree, &CMOXActions::actionViewExistingSourceTree},
    {CMOXActions::MOXCustomToolbarUsers, &CMOXActions::actionUsers},
    {CMOXActions::MOXCustomToolbarSecurityGroups, &CMOXActions::actionSecurityGroups},
    {CMOXActions::MOXCustomToolbarHardRefresh, &CMOXActions::actionHardRefresh},
    {CMOXActions::MOXCustomToolbarCreateRepo, &CMOXActions::actionCreateRepo},
    {CMOXActions::MOXCustomToolbarSetWorkingDir, &CMOXActions::actionSetWorkingDir},
    {CMOXActions::MOXCustomToolbarRemoveRepo, &CMOXActions::actionRemoveRepo},
    {CMOXActions::MOXCustomToolbarSelectAll, &CMOXActions::actionSelectAll},
    {CMOXActions::MOXCustomToolbarSelectNone, &CMOXActions::actionSelectNone},
    {CMOXActions::MOXCustomToolbarClearActivityLog, &CMOXActions::actionClearActivityLog},
    {CMOXActions::MOXCustomToolbarDoAdvancedFilter, &CMOXActions::actionDoAdvancedFilter},
    {CMOXActions::MOXCustomToolbarCreateBranch, &CMOXActions::actionCreateBranch},
    {CMOXActions::MOXCustomToolbarPromoteBranch, &CMOXActions::actionPromoteBranch},
    {CMOXActions::MOXCustomToolbarRebaseBranch, &CMOXActions::actionRebaseBranch},
    {CMOXActions::MOXCustomToolbarPromoteFile, &CMOXActions::actionPromoteFile},
    {CMOXActions::MOXCustomToolbarRebaseFile, &CMOXActions::actionRebaseFile},
    {CMOXActions::MOXCustomToolbarRemoveBranch, &CMOXActions::actionRemoveBranch},
    {CMOXActions::MOXCustomToolbarBranchDiff, &CMOXActions::actionBranchDiff},
    {CMOXActions::MOXCustomToolbarFreezeBranch, &CMOXActions::actionFreezeBranch},
    {CMOXActions::MOXCustomToolbarFilters, &CMOXActions::actionFilters},
    {CMOXActions::MOXCustomToolbarChangelists, &CMOXActions::actionChangelists},
    {CMOXActions::MOXCustomToolbarReports, &CMOXActions::actionReports},
    {CMOXActions::MOXCustomToolbarMyEmailNotif, &CMOXActions::actionMyEmailNotif},
    {CMOXActions::MOXCustomToolbarEditWorkingDirectories, &CMOXActions::actionEditWorkingDirectories},
    {CMOXActions::MOXCustomToolbarCloakedRepositories, &CMOXActions::actionCloakedRepositories},
    {CMOXActions::MOXCustomToolbarChangePassword, &CMOXActions::actionChangePassword},
    {CMOXActions::MOXCustomToolbarUserOptions, &CMOXActions::actionUserOptions},
    {CMOXActions::MOXCustomToolbarManageLabels, &CMOXActions::actionManageLabels},
    {CMOXActions::MOXCustomToolbarAnnotate, &CMOXActions::actionAnnotate},
    {CMOXActions::MOXCustomToolbarDuplicateChanges, &CMOXActions::actionDuplicateChanges},
    {CMOXActions::MOXCustomToolbarTrackChanges, &CMOXActions::actionTrackChanges},
    {CMOXActions::MOXCustomToolbarMoveFile, &CMOXActions::actionMoveFile},
    {CMOXActions::MOXCustomToolbarMoveRepo, &CMOXActions::actionMoveRepo},
    {CMOXActions::MOXCustomToolbarGraphicalHistory, &CMOXActions::actionGraphicalHistory},
    {CMOXActions::MOXCustomToolbarGraphicalBranchTree, &CMOXActions::actionGraphicalBranchTree},
    {CMOXActions::MOXCustomToolbarDefaultUserOptions, &CMOXActions::actionDefaultUserOptions},
    {CMOXActions::MOXCustomToolbarViewShelves, &CMOXActions::actionViewShelves},
    {CMOXActions::MOXCustomToolbarShelveFile, &CMOXActions::actionShelveFile},
    {CMOXActions::MOXCustomToolbarViewCodeReviews, &CMOXActions::actionViewCodeReviews},
    {CMOXActions::MOXCustomToolbarReviewFile, &CMOXActions::actionReviewFile},
    {CMOXActions::MOXCustomToolbarAddToCodeReview, &CMOXActions::actionAddToCodeReview},
    {CMOXActions::MOXCustomToolbarViewCodeReviewsForFile, &CMOXActions::actionViewCodeReviewsForFile},
    {CMOXActions::MOXCustomToolbarViewUnaddressedComments, &CMOXActions::actionViewUnaddressedComments},
    {CMOXActions::MOXCustomToolbarAnalyzeRisk, &CMOXActions::actionAnalyzeRisk},
    {CMOXActions::MOXCustomToolbarOpenLocalFile, &CMOXActions::actionOpenLocalFile},
    {CMOXActions::MOXCustomToolbarViewFindInFiles, &CMOXActions::actionViewFindInFiles},
};

using MOXActionGroups::IconOf;
using MOXActionGroups::MainGroup;
using MOXActionGroups::MainRow;

// A null text yields an empty sequence, which means no shortcut. PortableText makes the parsing of
// a row's key independent of the user's language, which native key names are not.
QKeySequence KeyOf(const char* text) {
    return text ? QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText) : QKeySequence();
}

// The key (or keys, in order) of a row, application-wide, on the menu action.
void SetKeys(QAction* action, const MainRow& row) {
    // Only the menu action is ever given keys. If the toolbar action carried the same ones, Qt
    // would see two claimants for one key, treat it as ambiguous and trigger neither.
    if (!action) return;
    // With two keys, the first in the list is the primary one, which is the one menus display. A
    // row with neither key sets an empty shortcut.
    if (row.secondKey)
        action->setShortcuts({KeyOf(row.key), KeyOf(row.secondKey)});
    else
        action->setShortcut(KeyOf(row.key));
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// True when the row's handler is built and its command can work (the
// main window's commands tell: one opening a document window needs a maker
// of the window's kind registered).
bool RowBuilt(const MainGroup& group, const MainRow& row) {
    // A null handler settles the answer without consulting ready, and a group without a ready
    // function counts each row that has a handler as built.
    return row.handler && (!group.ready || group.ready(row));
}

// The main window's group as its commands installed it; null before.
const MainGroup*& InstalledMainGroup() {
    // One pointer shared by every table in the program, returned by reference so that the same
    // function serves reading and installing. Only the address is kept, so the installed MainGroup
    // and its rows must stay alive as long as tables are built from them.
    static const MainGroup* group = nullptr;
    return group;
}

}  // namespace

// The table takes no QObject parent, so the owner does not delete it as a child. The owner must
// not be null: commands are created as its children, and the listing methods walk them.
CMOXActions::CMOXActions(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

bool CMOXActions::InitializeActionGroup(MOXActionGroup group, QObject* receiver) {
    // An enum variable can hold a number outside its listed values through a cast, so the range is
    // checked before it is used as an index. For example, 28 is refused because the last group is
    // 27.
    if (group < MainWindow || group > ViewEditDisplayOptions) return false;
    using Initializer = bool (CMOXActions::*)(QObject*);
    // Indexed by group.
    static const Initializer kInitializers[] = {
        &CMOXActions::InitializeMainWindowGroup,
        &CMOXActions::InitializeZazoRepoBrowserWindowGroup,
        &CMOXActions::InitializeUser,
        &CMOXActions::InitializeHistoryGroup,
        &CMOXActions::InitializeHistoryHeaderGroup,
        &CMOXActions::InitializeChangelistsGroup,
        &CMOXActions::InitializeRepositoryPropertiesGroup,
        &CMOXActions::InitializeListViewHeaderGroup,
        &CMOXActions::InitializeMOXAnalyzerGroup,
        &CMOXActions::InitializeStarTeam2TMOXGroup,
        &CMOXActions::InitializeBranchDiffGroup,
        &CMOXActions::InitializeAddFilesGroup,
        &CMOXActions::InitializeAnnotateHeaderGroup,
        &CMOXActions::InitializeShelvesGroup,
        &CMOXActions::InitializeShelvesHeaderGroup,
        &CMOXActions::InitializeSecurityGroup,
        &CMOXActions::InitializeLabelsGroup,
        &CMOXActions::InitializeWorkingDirDiffGroup,
        &CMOXActions::InitializeCodeReviewListGroup,
        &CMOXActions::InitializeCodeReviewListHeaderGroup,
        &CMOXActions::InitializeCodeReviewFilesGroup,
        &CMOXActions::InitializeCodeReviewFilesHeaderGroup,
        &CMOXActions::InitializeCodeReviewCommentsGroup,
        &CMOXActions::InitializeAnalyzeRiskGroup,
        &CMOXActions::InitializeAnalyzeRiskHeaderGroup,
        &CMOXActions::InitializeReportsGroup,
        &CMOXActions::InitializeCodeReviewDiffOptionsGroup,
        &CMOXActions::InitializeViewEditDisplayOptionsGroup,
    };
    // This checks the count only: ViewEditDisplayOptions is 27, so 28 entries are required. It
    // does not check the order, so a group inserted in the middle of the enum needs its
    // initialiser at the same position here, or later groups would run their neighbour's.
    static_assert(sizeof kInitializers / sizeof kInitializers[0] == ViewEditDisplayOptions + 1,
                  "one entry per group");
    return (this->*kInitializers[group])(receiver);
}

// Only a window's group takes handlers: the main window's and the headers'
// are found by none of the lookups.
bool CMOXActions::InitializeActionGroup(MOXActionGroup group, const Handlers& handlers) {
    // The lookups are tried in turn until one knows the group. If none does, rows stays null and
    // the call returns false before anything is created.
    const MOXActionGroups::Group* rows = MOXActionGroups::FileWindowGroup(group);
    if (!rows) rows = MOXActionGroups::ListWindowGroup(group);
    if (!rows) rows = MOXActionGroups::CodeReviewGroup(group);
    return rows && BuildGroup(*rows, handlers, nullptr);
}

// Affects only groups built afterwards; a table that already has its main-window commands keeps
// them.
void CMOXActions::InstallMainWindowGroup(const MainGroup* group) { InstalledMainGroup() = group; }

// Returns false, creating nothing, when no rows are installed or actionConnect is already set. A
// receiver that yields no window still gives true: the commands exist, but none is connected.
bool CMOXActions::InitializeMainWindowGroup(QObject* receiver) {
    const MainGroup* group = InstalledMainGroup();
    if (!group || actionConnect) return false;
    QList<QAction*> notBuilt;
    for (std::size_t i = 0; i < group->count; ++i) {
        const MainRow& row = group->rows[i];
        // A separator gets no name, keys, grant or handler, and the connecting pass skips it too.
        if (row.kind == MainRow::Separator) {
            auto* separator = new QAction(m_pOwner);
            separator->setSeparator(true);
            this->*row.plain = separator;
            continue;
        }
        const QString text = QString::fromUtf8(row.text);
        const QString tip = QString::fromUtf8(row.tip);
        QAction* menuAction = nullptr;
        QObject* command = nullptr;
        if (row.kind == MainRow::Dual) {
            // The two-icon constructor is used, so a Dual row has a toolbar action as well as a
            // menu action, and the code below relies on both.
            auto* dual = new CMOXAction(IconOf(row.icon), IconOf(row.toolbarIcon), text, m_pOwner);
            dual->setStatusTip(tip);
            this->*row.dual = dual;
            menuAction = dual->m_pMenuAction;
            command = dual;
        } else {
            menuAction = row.kind == MainRow::Icon ? new QAction(IconOf(row.icon), text, m_pOwner)
                                                   : new QAction(text, m_pOwner);
            menuAction->setStatusTip(tip);
            this->*row.plain = menuAction;
            command = menuAction;
        }
        // Found by its member's name (findChild), as scripts and tests name it.
        menuAction->setObjectName(QString::fromLatin1(row.name));
        SetKeys(menuAction, row);
        if (row.checkable) menuAction->setCheckable(true);
        if (row.group) {
            // A reference to the table's own member, so the first row naming a group creates it
            // and later rows join the same one. Inside this block the name hides the MainGroup
            // pointer called group, which the rest of the method uses.
            QActionGroup*& group = this->*row.group;
            if (!group) group = new QActionGroup(m_pOwner);
            menuAction->setActionGroup(group);
        }
        // Enabled at creation, as far as the rules go.
        m_granted.insert(command);
        // For a plain row this is the same object as command, and the set ignores the repeat. For
        // a Dual row it lets IsGranted answer for the menu action as well as for the CMOXAction.
        m_granted.insert(menuAction);
        if (row.kind == MainRow::Dual) m_granted.insert((this->*row.dual)->m_pToolbarAction);
        if (RowBuilt(*group, row)) {
            // Recorded under command only, so for a Dual row HandlerName answers for the
            // CMOXAction and is empty for its menu and toolbar actions.
            m_handlerNames.insert(command, row.handlerName);
            continue;
        }
        m_notBuilt.insert(command);
        notBuilt.append(menuAction);
        if (row.kind == MainRow::Dual) {
            m_notBuilt.insert(menuAction);
            m_notBuilt.insert((this->*row.dual)->m_pToolbarAction);
            notBuilt.append((this->*row.dual)->m_pToolbarAction);
        }
    }
    // Must follow the whole loop: deciding whether an exclusive group has any built member needs
    // all its members joined and m_notBuilt complete.
    DisableForGood(notBuilt);
    QObject* window = group->windowOf ? group->windowOf(receiver) : nullptr;
    if (!window) return true;
    // RowBuilt is asked again here, so its answer for a row has to be the same as in the first
    // pass; otherwise a command's recorded state and its connection would disagree.
    for (std::size_t i = 0; i < group->count; ++i) {
        const MainRow& row = group->rows[i];
        if (row.kind == MainRow::Separator || !RowBuilt(*group, row)) continue;
        const auto handler = row.handler;
        // The handler pointer is copied into the lambda and the signal's checked argument is
        // dropped. Passing window as the connection's context makes Qt cut the connection when the
        // window is destroyed, so the captured pointer is not used after that.
        const auto call = [window, handler] { handler(*window); };
        if (row.kind == MainRow::Dual)
            connect(this->*row.dual, &CMOXAction::triggered, window, call);
        else
            connect(this->*row.plain, &QAction::triggered, window, call);
    }
    return true;
}

// A command without its handler is disabled for good: it joins a disabled
// group, which no enabling of its own overrides. One in an exclusive group
// disables that group when none of its members is built (the action
// manager's enabling passes the others by). The main window's table makes
// its disabled group even when every command is built.
void CMOXActions::DisableForGood(const QList<QAction*>& actions) {
    if (!m_pNotBuilt) {
        m_pNotBuilt = new QActionGroup(m_pOwner);
        // Action groups are exclusive by default, which would make unrelated checkable commands
        // gathered here uncheck one another.
        m_pNotBuilt->setExclusive(false);
    }
    for (QAction* action : actions) {
        QActionGroup* exclusive = action->actionGroup();
        // An action belongs to one group at a time, so moving a member of an exclusive group here
        // would take it out of its set of choices. Such a member stays where it is and is disabled
        // on its own; Enable keeps it so through IsBuilt.
        if (!exclusive || exclusive == m_pNotBuilt) {
            action->setActionGroup(m_pNotBuilt);
            continue;
        }
        action->setEnabled(false);
        bool anyBuilt = false;
        // Take a group of three: if one member is built, the group stays enabled and only the
        // other two are disabled; if none is, the whole group is disabled.
        for (QAction* member : exclusive->actions()) anyBuilt = anyBuilt || IsBuilt(member);
        if (!anyBuilt) exclusive->setEnabled(false);
    }
    m_pNotBuilt->setEnabled(false);
}

// Works by exclusion: null gives false, and any object not recorded as unbuilt gives true, even
// one this table did not create.
bool CMOXActions::IsBuilt(const QObject* command) const { return command && !m_notBuilt.contains(command); }

// Records the answer for this one action only. Passing half of a CMOXAction leaves the grant of
// the CMOXAction and of its other half unchanged; the overload below updates all three together.
void CMOXActions::Enable(QAction* command, bool on) {
    if (!command) return;
    if (on)
        m_granted.insert(command);
    else
        m_granted.remove(command);
    // Asking for an unbuilt command with on true leaves it disabled, yet IsGranted then reports
    // true.
    command->setEnabled(on && IsBuilt(command));
}

void CMOXActions::Enable(CMOXAction* command, bool on) {
    if (!command) return;
    // The casts give the list a single element type, which the braced loop needs because
    // CMOXAction and QAction pointers differ.
    for (const QObject* part : {static_cast<const QObject*>(command), static_cast<const QObject*>(command->m_pMenuAction),
                                static_cast<const QObject*>(command->m_pToolbarAction)}) {
        // A command made with one icon has no toolbar action, and a null must not enter the set.
        if (!part) continue;
        if (on)
            m_granted.insert(part);
        else
            m_granted.remove(part);
    }
    command->setEnabled(on && IsBuilt(command));
}

QString CMOXActions::HandlerName(const QObject* command) const {
    return QString::fromLatin1(m_handlerNames.value(command));
}

bool CMOXActions::IsGranted(const QObject* command) const { return command && m_granted.contains(command); }

// Walks the owner's direct children because the set has no order, while the children stand in
// creation order. An unbuilt Dual command is listed once, as its CMOXAction: its two actions are
// also in the set, but they are children of the CMOXAction, not of the owner.
QList<QObject*> CMOXActions::NotBuiltCommands() const {
    QList<QObject*> commands;
    for (QObject* child : m_pOwner->children())
        if (m_notBuilt.contains(child)) commands.append(child);
    return commands;
}

QList<QObject*> CMOXActions::UnconnectedCommands() const {
    QList<QObject*> commands;
    for (QObject* child : m_pOwner->children())
        if (m_unconnected.contains(child)) commands.append(child);
    return commands;
}

// Scans the rows for the id. An unlisted number such as 23 matches no row and gives null, while a
// listed id whose command has not been created gives null through the check on command.
QAction* CMOXActions::GetActionForCustomToolbar(MOXCustomToolbarActions id) const {
    for (const CustomToolbarRow& row : kCustomToolbar) {
        if (row.id != id) continue;
        const CMOXAction* command = this->*row.command;
        return command ? command->m_pToolbarAction : nullptr;
    }
    return nullptr;
}
