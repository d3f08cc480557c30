// The client's menus: the entries of each menu kind (commands, separators,
// submenus, in order) taken from the command table, bar and context kinds
// alike, the refusals of CreateMenu, the menu bar of the main window with the
// View and Window menus updated before they show, the activity log's menu,
// and the version entries of the code review comment menu per comparison
// layout.
#include <QAction>
#include <QMenuBar>
#include <QSet>
#include <QTextCursor>
#include <QTimer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

#include "gui/mainframe/CMOXGUIPopupMenu.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXContextMenuItems.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// A menu as lines: a command's text, "---" for a separator, "> title" for a
// submenu followed by its entries indented by two blanks.
QStringList Layout(const QMenu* menu, const QString& indent = QString()) {
    // The walk goes depth first, so a submenu's entries follow its title at once, before the next
    // entry of the outer menu. Each level passes on its own indent plus two blanks: "&Details"
    // inside the top-level "Source &File List" comes out as "  &Details", and an entry one level
    // deeper would get four blanks. Texts are taken with their ampersands, so a changed mnemonic
    // counts as a changed layout.
    QStringList lines;
    for (QAction* action : menu->actions()) {
        // Separators and submenus are told apart before the plain case, because both are QActions
        // too. An entry with an empty text still gives a line, which is how the unnamed entries of
        // the comment menu appear as "" and "> ".
        if (action->isSeparator())
            lines << indent + QStringLiteral("---");
        else if (action->menu()) {
            // The title is the text of the action that opens the submenu; the recursion below then
            // lists that submenu's own actions, so an empty submenu gives its title line and
            // nothing more.
            lines << indent + QStringLiteral("> ") + action->text();
            lines << Layout(action->menu(), indent + QStringLiteral("  "));
        } else
            lines << indent + action->text();
    }
    return lines;
}

// Every command entry of the menu and its submenus.
QList<QAction*> Commands(const QMenu* menu) {
    // The result is flat and in menu order. The action that opens a submenu is not itself counted,
    // so a menu holding only separators and empty submenus gives an empty list; the check of menus
    // built from an empty table relies on that.
    QList<QAction*> commands;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            commands << Commands(action->menu());
        else if (!action->isSeparator())
            commands << action;
    }
    return commands;
}

// The menu actions of the table's commands, and their toolbar actions.
void TableActions(QObject* owner, QSet<QAction*>& menuActions, QSet<QAction*>& toolbarActions) {
    // Looks at direct children only and adds to the two sets without clearing them, so the caller
    // passes in empty sets. It has to run after InitializeActionGroup, which is what puts the
    // actions under the owner.
    for (QObject* child : owner->children()) {
        // This cast is tried first, so a child of this type contributes the actions it holds and
        // not itself. A plain QAction has no separate toolbar twin and goes in as it is.
        if (auto* dual = qobject_cast<CMOXAction*>(child)) {
            menuActions << dual->m_pMenuAction;
            // A command may have no toolbar action; leaving the null out keeps the toolbar set to
            // real pointers.
            if (dual->m_pToolbarAction) toolbarActions << dual->m_pToolbarAction;
        } else if (auto* action = qobject_cast<QAction*>(child)) {
            menuActions << action;
        }
    }
}

// One menu kind with the lines Layout must give for it.
struct KindRow {
    CMOXPopupMenu::MOXMenu kind;
    QStringList lines;
};

// The order of the rows matters: mainMenuBar compares row i with the i-th menu of the bar, so row
// 0 is File, row 7 Tools and row 9 Help. A new bar menu needs its row at the same position as in
// the bar.
const QList<KindRow>& BarRows() {
    // Built on the first call and kept, so callers can hold the reference. Blanks at the start of
    // a line are part of the expectation: "  ---" in the Tools row is a separator inside the
    // Administration submenu, while "---" stands in the Tools menu itself. The View row ends with
    // a separator that is expected as well.
    static const QList<KindRow> rows = {
        {CMOXPopupMenu::MenuFile,
         {"Co&nnect to Server...", "Logout and &Disconnect", "---", "&Save File List As...", "&Print File List...",
          "---", "&Go To Location...", "E&xit"}},
        {CMOXPopupMenu::MenuEdit,
         {"Select &All", "Select &None", "---", "C&lear Activity Log", "---", "&Find In Files",
          "Advanced &Find Files"}},
        {CMOXPopupMenu::MenuView,
         {"&New Source Tree", "&Existing Source Tree", "&Users", "&Security Groups", "Shel&ves", "Code Reviews",
          "---", "> Source &File List", "  &Details", "  &Thumbnails", "&Branch Tree", "File &Details Pane",
          "A&ctivity Log", "&Pending Changelists", "St&atus Bar", "---", "Hide Toolbar", "C&ustomize Toolbar...",
          "---", "> User &Interface Mode", "  &SDI", "  &MDI", "---", "&Refresh", "---"}},
        {CMOXPopupMenu::MenuActivities,
         {"&Get",
          "Check &Out",
          "Check &In",
          "Shelve Files...",
          "&Undo Check Out",
          "&Merge...",
          "---",
          "&History",
          "Graphical History",
          "&Differences...",
          "Anno&tate...",
          "---",
          "> &Code Review",
          "  Review File...",
          "  Add to Code Review...",
          "  View Code Reviews",
          "  View Unaddressed Comments",
          "---",
          "Add &Files...",
          "Vie&w File",
          "&Edit File",
          "Open &Local File",
          "Re&name File...",
          "&Remove File...",
          "Mo&ve Files...",
          "&Share Files...",
          "&Break Shares...",
          "---",
          "&Attach to Pelcor ALM...",
          "---",
          "> &Advanced",
          "  Add &Label...",
          "  Bul&k Custom Field Changes...",
          "  &Change State...",
          "&Info"}},
        {CMOXPopupMenu::MenuRepository,
         {"Create &Repository...", "Re&name Repository...", "Remo&ve Repository...", "&Move Repository...",
          "&Push to Repository...", "---", "Cloa&k Repository", "Set &Working Directory...",
          "W&orking Directory Differences..."}},
        {CMOXPopupMenu::MenuBranch,
         {"&Promote Branch...",
          "&Rebase Branch...",
          "---",
          "Rollback Pro&mote...",
          "Rollback Re&base...",
          "---",
          "Promote File...",
          "Rebase File...",
          "Duplicate Changes...",
          "---",
          "Cr&eate Branch...",
          "Re&name Branch...",
          "Remo&ve Branch...",
          "Bran&ch Differences...",
          "Graphical Branch Tree",
          "---",
          "> Branch &Attributes",
          "  &Frozen",
          "  &Active",
          "  &Cache On Demand",
          "  &Hidden",
          "> Branch &Indexing",
          "  &On",
          "  &Off",
          "---",
          "Branch &Info"}},
        {CMOXPopupMenu::MenuBookmarks, {"Add Bookmark...", "Manage Bookmarks..."}},
        {CMOXPopupMenu::MenuTools,
         {"> &Administration",
          "  &Create Mainline Branch...",
          "  &Export Repository to Mainline...",
          "  &Add Existing Mainline Branch...",
          "  Upgrade &Mainline Branch...",
          "  Co&nvert Mainline Branch...",
          "  Resolve C&ustom Fields/Workflow...",
          "  Upgrade Legacy Labels...",
          "  &Rename Mainline Branch...",
          "  &Remove Mainline Branch...",
          "  &Destroy Mainline Branch...",
          "  ---",
          "  &Void Check Out...",
          "  &Branch Maintenance...",
          "  &Database Lock...",
          "  ---",
          "  Custom F&ields...",
          "  &Workflow...",
          "  Shadow &Folders...",
          "  &Triggers...",
          "  Server &Log...",
          "  Mail &Queue...",
          "  Anal&yze/Repair Database...",
          "  &Proxy Maintenance...",
          "  Default User Options...",
          "  Server &Options...",
          "> &Pelcor ALM Integration",
          "  &User Settings...",
          "  &Connections...",
          "> &Issue Tracking Integration",
          "  &User Settings...",
          "---",
          "&Filters...",
          "&Changelists...",
          "&Labels...",
          "&Reports...",
          "> &Quick Report",
          "  Audit Trail...",
          "  Code Review Coverage...",
          "  History...",
          "  List...",
          "  Trend...",
          "  Workflow Progress...",
          "Analyze Risk",
          "&Track Changes...",
          "My &Email Notifications...",
          "&Working Directories...",
          "Cloa&ked Repositories...",
          "Change &Password...",
          "User &Options..."}},
        {CMOXPopupMenu::MenuWindow, {"Placeholder"}},
        {CMOXPopupMenu::MenuHelp,
         {"&Tavrin MOX Help", "What's &New...", "News and &Information...", "---", "&Email Technical Support",
          "> &WWW Resources", "  &Vorlane Software", "  Tavrin MOX &Updates", "  Resource &Center",
          "  &Knowledgebase", "&Generate Support File", "&About", "Pre&ferences"}},
    };
    return rows;
}

// A context kind, the one action group its commands come from, and the expected lines. Kinds may
// share a group, as the two changelist kinds do with different lines, so the kind and not the
// group decides what is listed.
struct ContextRow {
    CMOXPopupMenu::MOXMenu kind;
    CMOXActions::MOXActionGroup group;
    // True demands that each command of the menu is checkable, as for the column headers. False
    // demands nothing: the difference options are marked false although eight of their ten
    // commands are checkable, since Font and Tab width are not.
    bool allCheckable;
    QStringList lines;
};

// Unlike the rows of the menu bar, these are looked at one by one, so their order carries no
// meaning.
const QList<ContextRow>& ContextRows() {
    using M = CMOXPopupMenu;
    using G = CMOXActions;
    // Texts are those right after CreateMenu, before anything adapts them. That is why %INTG_L%
    // stands in some entries as it is, and why the comment menu ends in "", "> ", "", "> ": its
    // two version commands and two version submenus have no text until
    // UpdateCodeReviewCommentVersionItems gives them one.
    static const QList<ContextRow> rows = {
        {M::MenuUsers, G::User, false, {"&View", "&Add", "&Edit", "&Delete", "&Retrieve Global User"}},
        {M::MenuSecurityGroups, G::Security, false, {"&View", "&Add", "&Edit", "&Delete", "D&uplicate"}},
        {M::MenuRepositoryBrowser, G::ZazoRepoBrowserWindow, false,
         {"Create &Repository...", "Set &Working Directory...", "&Info"}},
        {M::MenuFileListHeader, G::ListViewHeader, true,
         {"Icon", "Filename", "Version", "Status", "Size", "Type", "Last Check In", "Checked Out By",
          "Check Out Date", "Check Out Location", "Check Out Computer", "Last Modified", "Repository", "State"}},
        {M::MenuHistory, G::History, false,
         {"De&tails", "&Differences", "Differences Re&port", "---", "&Get...", "Check &Out...", "&View File",
          "&Edit File", "&Rollback File...", "Track Changes", "---", "Review Changes", "Add to Code Review...",
          "View Code Reviews", "---", "&Attach to%INTG_L%...", "V&iew Attached", "View &Changelist",
          "Set &State...", "Add to &Label...", "Show La&bels", "View &File History"}},
        {M::MenuHistoryHeader, G::HistoryHeader, true,
         {"Version", "User", "Timestamp", "Action", "Changelist", "Comments", "Branch", "File Name",
          "Destination Branch", "Source Branch", "Branch Version", "State", "Label", "Repository Path"}},
        {M::MenuPendingChangelists, G::Changelists, false,
         {"View De&tails", "---", "&Commit Changelist", "Re&name Changelist", "&Remove Changelist", "---",
          "&Set Comment", "&Attach to Pelcor ALM", "&Edit Action Details", "M&ove Action", "Remo&ve Action",
          "&Differences", "Edit &File", "&Merge", "Add to Code Revie&w"}},
        {M::MenuCommittedChangelists, G::Changelists, false,
         {"View De&tails", "---", "&Get", "&History", "&Differences", "&View File", "Add to &Label...",
          "Add to Code Revie&w", "&Duplicate Changes", "Roll&back Changes"}},
        {M::MenuRepositoryProperties, G::RepositoryProperties, false,
         {"&History", "&Info", "&Restore...", "&Destroy..."}},
        {M::MenuActivityLog, G::MainWindow, false,
         {"&Copy", "Select &All", "Select &None", "C&lear Activity Log"}},
        {M::MenuBranchDiff, G::BranchDiff, false,
         {"&Differences", "Diff &Report", "&View", "&History", "&Info", "---", "Rem&ove", "Res&tore", "Re&name",
          "---", "Pro&mote", "Re&base", "Mer&ge >>", "<< M&erge", "Copy &>>", "&<< Copy"}},
        {M::MenuDirectoryBrowser, G::AddFiles, true,
         {"List", "Details", "---", "Show All Files", "Show Symbolic Links", "Show Hidden Files"}},
        {M::MenuAnnotateHeader, G::AnnotateHeader, true,
         {"User", "Timestamp", "Version", "Event Type", "Change Type", "Line #", "Content"}},
        {M::MenuShelves, G::Shelves, false,
         {"Shelve Files...", "Unshelve Files...", "View File", "Differences...", "Create Shelf...", "Edit Shelf...",
          "Delete"}},
        {M::MenuShelvesHeader, G::ShelvesHeader, true,
         {"Shelf/File", "Owner", "Branch", "Change", "Date Shelved", "Description", "Shared with users",
          "Version"}},
        {M::MenuLabels, G::Labels, false,
         {"Add...", "View...", "Edit...", "Delete", "Duplicate...", "Differences", "Attach to %INTG_L%...",
          "Add to Code Review...", "Toggle Hidden"}},
        {M::MenuWorkingDirDiff, G::WorkingDirDiff, false,
         {"&Differences...", "&Merge...", "&View Local", "View Server", "&History...", "Inf&o", "---", "&Get...",
          "&Add...", "Chec&k In", "Shelve...", "R&emove..."}},
        {M::MenuCodeReviewList, G::CodeReviewList, false,
         {"Create Review...", "Add Files", "Open Code Review...", "Start Code Review...", "Delete"}},
        {M::MenuCodeReviewListHeader, G::CodeReviewListHeader, true,
         {"Code Review/File", "Versions", "Authors", "Reviewers", "Status", "Due Date", "Notes", "Branch", "ID"}},
        {M::MenuCodeReviewFiles, G::CodeReviewFiles, false,
         {"Open", "Open in New Window", "> Open With", "  Configured application", "  Guiffy", "  Other...",
          "Go to File", "---", "Mark as Completed", "Mark as Not Completed", "---", "Delete"}},
        {M::MenuCodeReviewFilesHeader, G::CodeReviewFilesHeader, true,
         {"Completed", "Filename", "Repository", "Versions", "Status", "Branch", "# Unaddressed"}},
        {M::MenuCodeReviewComments, G::CodeReviewComments, false,
         {"Mark as Addressed", "Address All", "---", "Add", "Edit", "Move", "Delete", "---", "", "> ", "", "> "}},
        {M::MenuAnalyzeRisk, G::AnalyzeRisk, false,
         {"View File", "History", "Properties", "---", "Change State", "Bulk Custom Field Changes", "---",
          "Review File", "Add to Code Review", "View Code Reviews"}},
        {M::MenuAnalyzeRiskHeader, G::AnalyzeRiskHeader, true,
         {"Icon", "Risk Score", "Filename", "Version", "Status", "Size", "Type", "Last Check In", "Checked Out By",
          "Check Out Location", "Check Out Computer", "Last Modified", "Repository", "State"}},
        {M::MenuReports, G::Reports, false,
         {"Add...", "Edit...", "Delete", "Duplicate...", "Create Menu Item Plug-in", "Run"}},
        {M::MenuCodeReviewDiffOptions, G::CodeReviewDiffOptions, false,
         {"Show differences for versions not included in review", "---", "Ignore case differences",
          "Ignore white space", "Ignore white space changes", "---", "Normal differences", "Minimal differences",
          "Fast differences", "---", "Syntax highlighting", "Font...", "Tab width..."}},
        {M::MenuViewEditDisplayOptions, G::ViewEditDisplayOptions, false,
         {"Syntax highlighting", "Font...", "Tab width..."}},
        {M::MenuAnalyzerFile, G::MOXAnalyzer, false,
         {"Co&nnect to Server...", "Logout and &Disconnect", "---", "Connect Directly to &RDBMS...", "---",
          "E&xit"}},
        {M::MenuAnalyzerActions, G::MOXAnalyzer, false,
         {"&Options", "---", "&Analyze Database", "&Repair Database", "Cancel &Processing", "---",
          "Clear &Server Association"}},
        {M::MenuAnalyzerHelp, G::MOXAnalyzer, false,
         {"&Tavrin MOX Help", "&Email Technical Support", "&About"}},
        {M::MenuStarTeamConvert, G::StarTeam2TMOX, false, {"&Select Projects...", "E&xit"}},
    };
    return rows;
}

// The four version entries of a comment menu, as the comment pane finds
// them by name.
struct VersionEntries {
    // Each side, from and to, has two entries of which at most one shows: a plain command for a
    // single version and a submenu to pick from several. A member is null when the menu has no
    // entry of that name.
    QAction* fromCommand;
    QAction* fromEntry;
    QAction* toCommand;
    QAction* toEntry;
};

VersionEntries FindVersionEntries(const CMOXPopupMenu& menu) {
    // The cast of a null result is null again, so a missing entry leads to a null member here and
    // not to a crash; callers check the members before they use them.
    return {qobject_cast<QAction*>(menu.FindAction(QStringLiteral("FromVersionAction"))),
            qobject_cast<QAction*>(menu.FindAction(QStringLiteral("FromVersionSubmenu"))),
            qobject_cast<QAction*>(menu.FindAction(QStringLiteral("ToVersionAction"))),
            qobject_cast<QAction*>(menu.FindAction(QStringLiteral("ToVersionSubmenu")))};
}

// An entry as "text", with " hidden" or " disabled" where so; a submenu
// entry adds its entries' texts and data after ":".
QString State(QAction* action) {
    // Puts everything an update may change into one string, so a single comparison covers text,
    // visibility, enabling and submenu contents. A submenu with two versions reads "Show Version
    // on Top: Version 1=1 Version 2=2".
    QString state = action->text();
    // A hidden action always reads disabled.
    if (!action->isVisible())
        state += QStringLiteral(" hidden");
    else if (!action->isEnabled())
        state += QStringLiteral(" disabled");
    // The colon is added even when the submenu is empty, so "Show Version on Left hidden:" is a
    // submenu without entries and "Show Version on Left hidden" is the plain command. Data is read
    // as an unsigned number, so an entry without data would show as 0.
    if (QMenu* submenu = action->menu()) {
        state += QStringLiteral(":");
        for (QAction* entry : submenu->actions())
            state += QStringLiteral(" %1=%2").arg(entry->text()).arg(entry->data().toUInt());
    }
    return state;
}

// Handlers that do nothing, for the entries given and for the algorithm
// group, so those commands are not disabled for good.
CMOXActions::Handlers IdleHandlers(QObject* context, std::initializer_list<QAction* CMOXActions::*> entries) {
    // The entries are pointers to members of CMOXActions, not actions. The list can therefore be
    // written before the table has created its actions, and the table finds each command through
    // its own member.
    CMOXActions::Handlers handlers;
    for (QAction* CMOXActions::*entry : entries) {
        CMOXActions::Handler handler;
        handler.entry = entry;
        // The context is the object the handler is tied to; the callers pass the parent widget,
        // which is declared before the table and so outlives it.
        handler.window = context;
        handler.run = [](bool) {};
        handlers.push_back(handler);
    }
    return handlers;
}

CMOXActions::Handlers IdleAlgorithms(QObject* context) {
    // A group handler sets group and choose where a command handler sets entry and run. One such
    // handler covers the whole choice of algorithms, since choose receives the action that was
    // picked.
    CMOXActions::Handler handler;
    handler.group = &CMOXActions::actionGroupDiffAlgorithm;
    handler.window = context;
    handler.choose = [](QAction*) {};
    return {handler};
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before them.
// Each test builds its own parent widget or window and its own tables, so no menu passes from one
// test to the next. What they share is the resources loaded at the start and the client settings,
// which viewAndWindowMenusUpdateBeforeShowing writes and empties again at its end. Parents are
// declared before the tables and menus that use them, so they are destroyed last.
class CMOXPopupMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests and skips them all if the check here fails, so a
    // resource problem shows up once and not as a row of odd failures.
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        MOXLoadToolbarResources(true);
    }

    // All bar kinds draw on the MainWindow group, so one table serves the whole loop and each kind
    // gets a fresh menu.
    void barKindsListTheirCommands() {
        QWidget parent;
        CMOXActions table(&parent);
        // Null stands for no handlers. The commands are created all the same, which is enough for
        // a test that looks at entries and pointers and triggers nothing.
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        QSet<QAction*> menuActions, toolbarActions;
        // Collected before the first menu is built, so the sets hold what the table put under the
        // parent and nothing that CreateMenu adds there later.
        TableActions(&parent, menuActions, toolbarActions);
        for (const KindRow& row : BarRows()) {
            // The kind's number labels a failure, since the loop runs the same checks for each
            // kind.
            const QByteArray where = QByteArray::number(int(row.kind));
            CMOXPopupMenu menu(&parent, nullptr);
            QVERIFY2(menu.CreateMenu(row.kind, &table), where.constData());
            QCOMPARE(Layout(&menu), row.lines);
            for (QAction* command : Commands(&menu)) {
                if (row.kind == CMOXPopupMenu::MenuWindow) continue;
                QVERIFY2(menuActions.contains(command), (where + " " + command->text().toUtf8()).constData());
                // A command with both actions must be represented by its menu action; the toolbar
                // action would show the same text in Layout, so only this pointer check tells them
                // apart.
                QVERIFY(!toolbarActions.contains(command));
            }
            // Submenus belong to the menu's widget, not to the menu.
            for (QAction* action : menu.actions())
                if (action->menu()) {
                    // With this parent Qt ties the submenus' lifetime to the widget and not to the
                    // menu that shows them. The widget stands outside the loop, so submenus of
                    // earlier kinds may still be its children while later kinds are built.
                    QCOMPARE(action->menu()->parent(), &parent);
                    QVERIFY(qobject_cast<CMOXPopupMenu*>(action->menu()));
                }
        }
    }

    // Checks twice per kind: with the kind's group initialized the full list appears, and with an
    // uninitialized table the commands drop out while CreateMenu still succeeds.
    void contextKindsListTheirGroupsCommands() {
        for (const ContextRow& row : ContextRows()) {
            const QByteArray where = QByteArray::number(int(row.kind));
            // Parent and table are new for each row, because the rows need different groups and
            // the sets below must hold the actions of this row's group alone.
            QWidget parent;
            CMOXActions table(&parent);
            QVERIFY2(table.InitializeActionGroup(row.group, nullptr), where.constData());
            QSet<QAction*> menuActions, toolbarActions;
            TableActions(&parent, menuActions, toolbarActions);
            CMOXPopupMenu menu(&parent, nullptr);
            QVERIFY2(menu.CreateMenu(row.kind, &table), where.constData());
            // Compared by hand so that the failure message can carry the kind and the complete
            // layout on one line, its entries joined by " | ".
            QVERIFY2(Layout(&menu) == row.lines,
                     (where + ": " + Layout(&menu).join(QStringLiteral(" | ")).toUtf8()).constData());
            for (QAction* command : Commands(&menu)) {
                const QByteArray entry = where + " " + command->text().toUtf8();
                QVERIFY2(menuActions.contains(command), entry.constData());
                QVERIFY2(!toolbarActions.contains(command), entry.constData());
                // Checked in one direction only; a row marked false may still contain checkable
                // commands.
                if (row.allCheckable) QVERIFY2(command->isCheckable(), entry.constData());
            }
            // Built from a table without the group: separators and empty
            // submenus only.
            QWidget other;
            // InitializeActionGroup is left out on purpose here. CreateMenu must take a command
            // that was not created as absent, not as an error, and still return true.
            CMOXActions empty(&other);
            CMOXPopupMenu bare(&other, nullptr);
            QVERIFY(bare.CreateMenu(row.kind, &empty));
            QVERIFY2(Commands(&bare).isEmpty(), where.constData());
        }
    }

    // The difference options' algorithm choices exclude each other; the
    // switches around them are checkable on their own.
    void diffOptionChoices() {
        // Uses the one kind whose commands mix independent switches, an exclusive choice and plain
        // commands.
        QWidget parent;
        CMOXActions table(&parent);
        // The algorithm handler is what makes the triggers below count: QAction::trigger does
        // nothing on a disabled action, and commands without a handler are disabled.
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewDiffOptions, IdleAlgorithms(&parent)));
        CMOXPopupMenu menu(&parent, nullptr);
        menu.CreateMenu(CMOXPopupMenu::MenuCodeReviewDiffOptions, &table);
        // One letter per command in menu order, separators left out: the versions switch and three
        // ignore switches (4), the three algorithms (7), syntax highlighting (8), then Font and
        // Tab width as the two dots. That gives "cccccccc..".
        QString checkable;
        for (QAction* command : Commands(&menu)) checkable += command->isCheckable() ? QLatin1Char('c') : QLatin1Char('.');
        QCOMPARE(checkable, QStringLiteral("cccccccc.."));
        // Two picks in a row are needed: the second must clear the first, which a single trigger
        // could not show.
        table.actionDiffAlgorithmMinimal->trigger();
        table.actionDiffAlgorithmFast->trigger();
        QVERIFY(!table.actionDiffAlgorithmMinimal->isChecked());
        QVERIFY(table.actionDiffAlgorithmFast->isChecked());
    }

    // Two commands may run the same handler, so a look at the handler cannot tell which entry was
    // used. The test therefore follows the command itself, from the menu entry to the signal of
    // its table member.
    void sharedHandlersReachTheRightCommand() {
        QWidget parent;
        CMOXActions table(&parent);
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        CMOXPopupMenu repository(&parent, nullptr), help(&parent, nullptr);
        repository.CreateMenu(CMOXPopupMenu::MenuRepository, &table);
        help.CreateMenu(CMOXPopupMenu::MenuHelp, &table);
        // The two last entries are of different sorts: the repository one is the menu action held
        // by a CMOXAction, the help one is a plain QAction that stands in the menu directly.
        QCOMPARE(repository.actions().last(), table.actionWorkingDirDifferences->m_pMenuAction);
        QCOMPARE(help.actions().last(), table.actionPreferences);
        // The spy listens to the CMOXAction while the trigger goes to its menu action. A count of
        // 1 shows that the signal is passed on, and passed on once only.
        QSignalSpy differences(table.actionWorkingDirDifferences, &CMOXAction::triggered);
        repository.actions().last()->trigger();
        QCOMPARE(differences.count(), 1);
        // Confirms the premise: both commands name the same handler, so it is the spy above that
        // proves the right one fired.
        QCOMPARE(table.HandlerName(table.actionWorkingDirDifferences), table.HandlerName(table.actionDifferences));
    }

    // The source view's three menus: the built-in defaults, carrying the
    // menu bar's own commands (so the same enabling), and the "S&tate"
    // submenu kept for the source view.
    void sourceViewDefaultMenus() {
        // No layout is set in m_pContextMenuItems for these menus, so CreateMenu takes the
        // built-in lists. sourceViewConfiguredMenus covers the other case.
        QWidget parent;
        CMOXActions table(&parent);
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        CMOXPopupMenu branches(&parent, nullptr), repositories(&parent, nullptr), files(&parent, nullptr);
        QVERIFY(branches.CreateMenu(CMOXPopupMenu::MenuBranchTree, &table));
        QVERIFY(repositories.CreateMenu(CMOXPopupMenu::MenuRepositoryTree, &table));
        QVERIFY(files.CreateMenu(CMOXPopupMenu::MenuFileList, &table));
        // The branch menu is not a copy of the bar's Branch menu: it leaves out the file commands,
        // adds the mainline rename after the plain rename, and ends in "&Info" instead of "Branch
        // &Info".
        QCOMPARE(Layout(&branches),
                 (QStringList{"&Promote Branch...", "&Rebase Branch...", "---", "Rollback Pro&mote...",
                              "Rollback Re&base...", "---", "Cr&eate Branch...", "Re&name Branch...",
                              "&Rename Mainline Branch...", "Remo&ve Branch...", "Bran&ch Differences...",
                              "Graphical Branch Tree", "---", "> Branch &Attributes", "  &Frozen", "  &Active",
                              "  &Cache On Demand", "  &Hidden", "> Branch &Indexing", "  &On", "  &Off", "---",
                              "&Info"}));
        QCOMPARE(Layout(&repositories),
                 (QStringList{"&Get", "Check &Out", "Check &In", "Shelve Files...", "&Undo Check Out", "---",
                              "&History", "W&orking Directory Differences...", "---", "Add &Files...",
                              "Create &Repository...", "Re&name Repository...", "Remo&ve Repository...",
                              "Set &Working Directory...", "Show in File Manager", "---", "Cr&eate Branch...",
                              "Bran&ch Differences...", "---", "&Info"}));
        QCOMPARE(Layout(&files),
                 (QStringList{"&Get", "Check &Out", "Check &In", "Shelve Files...", "&Undo Check Out", "&Merge...",
                              "---", "&History", "Graphical History", "&Differences...", "Anno&tate...",
                              "Review File...", "---", "Vie&w File", "&Edit File", "Re&name File...",
                              "&Remove File...", "Mo&ve Files...", "Show in File Manager", "---",
                              "&Attach to Pelcor ALM...", "---", "> S&tate", "&Info"}));
        // Positions count top-level entries from 0, separators included and submenu contents not.
        // Both menus show the text "Show in File Manager", at 14 for repositories and 18 for
        // files, but each must carry its own command, which only the pointers reveal.
        QCOMPARE(repositories.actions().at(14), table.actionRepoOpenWorkingDir);
        QCOMPARE(files.actions().at(18), table.actionFileOpenWorkingDir);
        // The very commands of the menu bar.
        CMOXPopupMenu activities(&parent, nullptr);
        activities.CreateMenu(CMOXPopupMenu::MenuActivities, &table);
        // Compares the pointers, not the texts. Qt lets one QAction stand in several menus, so a
        // change of text or enabling made once is seen in both.
        QCOMPARE(files.actions().first(), activities.actions().first());
        QCOMPARE(files.actions().first(), table.actionGet->m_pMenuAction);
        // The submenu is created together with the file menu but has no entries yet; m_pStateMenu
        // is the way to reach it afterwards. Entry 22 of the file menu must open this same object.
        QVERIFY(files.m_pStateMenu);
        QVERIFY(files.m_pStateMenu->actions().isEmpty());
        QCOMPARE(files.actions().at(22)->menu(), static_cast<QMenu*>(files.m_pStateMenu));
        // The other two kinds have no state submenu, so code that uses the member has to expect
        // null.
        QVERIFY(!branches.m_pStateMenu && !repositories.m_pStateMenu);
        // Entry 13 is "Branch &Attributes", so this checks that the entry of a submenu gets an
        // icon as well.
        QVERIFY(!branches.actions().at(13)->icon().isNull());
    }

    // The user's layouts: numbers in the user's order, separators, the
    // double entry of item 10, numbers outside the tables (plug-in items
    // included) adding nothing, an empty list falling back to the default.
    void sourceViewConfiguredMenus() {
        // One configured list and the menu it must give. The numbers belong to the table of the
        // row's kind: "&Get" is 4 for repositories and 3 for files, so a list cannot be moved from
        // one kind to another.
        struct Row {
            const char* name;
            CMOXPopupMenu::MOXMenu kind;
            std::vector<int32_t> items;
            QStringList lines;
            bool stateMenu;
        };
        // Traced for the first row, {10, 0, 0, 14, 1}: 10 gives the plain and the mainline rename,
        // each 0 a separator with neighbours not merged, 14 the attributes submenu and 1 branch
        // maintenance. In the second row only 21 is known, so 22, -1, 100 and 101 vanish without a
        // gap. In {4, 5, 4} the second 4 adds an action the menu already has; Qt then moves it to
        // the end, which leaves "Check &In", "&Get".
        const Row rows[] = {
            {"branch item 10 and the attributes", CMOXPopupMenu::MenuBranchTree, {10, 0, 0, 14, 1},
             {"Re&name Branch...", "&Rename Mainline Branch...", "---", "---", "> Branch &Attributes", "  &Frozen",
              "  &Active", "  &Cache On Demand", "  &Hidden", "&Branch Maintenance..."},
             false},
            {"past the branch table", CMOXPopupMenu::MenuBranchTree, {22, 21, -1, 100, 101},
             {"> Branch &Indexing", "  &On", "  &Off"}, false},
            {"repository, the last item and one past it", CMOXPopupMenu::MenuRepositoryTree, {29, 30, 4, 24},
             {"&Find In Files", "&Get", "Show in File Manager"}, false},
            {"a command listed twice shows at its last place", CMOXPopupMenu::MenuRepositoryTree, {4, 5, 4},
             {"Check &In", "&Get"}, false},
            {"file, the last item and one past it, without a state menu", CMOXPopupMenu::MenuFileList,
             {32, 33, 3, 21}, {"Open &Local File", "&Get", "Show in File Manager"}, false},
            {"file with the state menu twice", CMOXPopupMenu::MenuFileList, {18, 11, 18},
             {"> S&tate", "&Differences...", "> S&tate"}, true},
        };
        QWidget parent;
        CMOXActions table(&parent);
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        for (const Row& row : rows) {
            CMOXContextMenuItems layout;
            // A reference, so the items inserted below go into the layout object itself and not
            // into a copy.
            LArray& list = row.kind == CMOXPopupMenu::MenuBranchTree       ? layout.GetBranchItems()
                           : row.kind == CMOXPopupMenu::MenuRepositoryTree ? layout.GetRepositoryItems()
                                                                           : layout.GetFileItems();
            // Each number is added behind the last one, so the list keeps the order of the row.
            for (int32_t item : row.items) list.InsertItemsAt(1, LArray::index_Last, &item);
            // The other lists configured, this one's default unaffected.
            int32_t get = 4;
            // The extra item shows that a kind reads its own list only. Repository rows skip it
            // because it would lengthen the very list under test: {29, 30, 4, 24} would get a
            // second 4, and "&Get" would move to the end.
            if (row.kind != CMOXPopupMenu::MenuRepositoryTree)
                layout.GetRepositoryItems().InsertItemsAt(1, LArray::index_Last, &get);
            CMOXPopupMenu menu(&parent, nullptr);
            // Has to be set before CreateMenu, which picks the list. The menu holds a plain
            // pointer to the layout, and the layout is declared first, so it outlives the menu.
            menu.m_pContextMenuItems = &layout;
            QVERIFY(menu.CreateMenu(row.kind, &table));
            QVERIFY2(Layout(&menu) == row.lines, (QByteArray(row.name) + ": " +
                                                  Layout(&menu).join(QStringLiteral(" | ")).toUtf8()).constData());
            // The state submenu exists only if its number is in the list; the file row without 18
            // must leave the member null.
            QVERIFY2(bool(menu.m_pStateMenu) == row.stateMenu, row.name);
            // With 18 listed twice there are two separate submenus, since a shared one would have
            // moved to the end like a repeated command. The member points to the later of the two.
            if (row.stateMenu) QCOMPARE(menu.actions().last()->menu(), static_cast<QMenu*>(menu.m_pStateMenu));
        }
        // An empty list of its own: the default menu, though the others are set.
        CMOXContextMenuItems layout;
        int32_t item = 4;
        layout.GetRepositoryItems().InsertItemsAt(1, LArray::index_Last, &item);
        CMOXPopupMenu configured(&parent, nullptr), fallback(&parent, nullptr);
        configured.m_pContextMenuItems = &layout;
        QVERIFY(configured.CreateMenu(CMOXPopupMenu::MenuBranchTree, &table));
        QVERIFY(fallback.CreateMenu(CMOXPopupMenu::MenuBranchTree, &table));
        // The two menus reach the default by different ways, one through a layout whose branch
        // list is empty and one with no layout at all, and must not differ.
        QCOMPARE(Layout(&configured), Layout(&fallback));
    }

    // Each refused call must return false and leave the target as it was. The accepted rows mark
    // the edges of the valid range, 1 and 44, next to the refused 0 and 45.
    void refusalsAddNothing() {
        QWidget parent;
        CMOXActions table(&parent);
        table.InitializeActionGroup(CMOXActions::MainWindow, nullptr);
        CMOXPopupMenu menu(&parent, nullptr);
        // This menu only makes the calls; the entries belong in the target passed to CreateMenu.
        // Its own entry is there to show, after the loop, that no call wrote to the caller
        // instead.
        menu.addAction(QStringLiteral("kept"));
        struct Row {
            const char* name;
            // A plain int, so that rows can hold numbers outside the range of kinds; the cast
            // happens at the call.
            int kind;
            const CMOXActions* table;
            // False passes a null target. The row's target menu exists even then, and the checks
            // show that it stayed untouched.
            bool target;
            bool result;
        };
        const Row rows[] = {
            {"kind 0", 0, &table, true, false},         {"kind 45", 45, &table, true, false},
            {"no table", 1, nullptr, true, false},      {"no target", 1, &table, false, false},
            {"kind 1 appends", 1, &table, true, true}, {"kind 44 appends", 44, &table, true, true},
        };
        for (const Row& row : rows) {
            CMOXPopupMenu target(&parent, nullptr);
            target.addAction(QStringLiteral("kept"));
            const bool result = menu.CreateMenu(CMOXPopupMenu::MOXMenu(row.kind), row.table,
                                                row.target ? &target : nullptr);
            QVERIFY2(result == row.result, row.name);
            // Holds for accepted rows too: CreateMenu appends behind what a menu already contains
            // and does not clear it first.
            QCOMPARE(target.actions().first()->text(), QStringLiteral("kept"));
            if (!row.result) QVERIFY2(target.actions().size() == 1, row.name);
        }
        // Six calls have gone through this menu, two of them successful, and it still has just the
        // entry it started with.
        QCOMPARE(Layout(&menu), QStringList{"kept"});
        // A table without the main-window group gives a bar menu without
        // commands.
        CMOXActions empty(&parent);
        CMOXPopupMenu file(&parent, nullptr);
        QVERIFY(file.CreateMenu(CMOXPopupMenu::MenuFile, &empty));
        // The File menu has eight lines, two of them separators. With the commands gone those two
        // remain, side by side.
        QCOMPARE(Layout(&file), (QStringList{"---", "---"}));
    }

    // Goes from a refused build through a full one to the changes made to a finished bar. The
    // window builds a bar of its own in the same way, so both are at hand for comparison.
    void mainMenuBar() {
        CMOXDocWindow window;
        CMOXGUIPopupMenu builder(&window);
        // Counted after the builder exists, because the builder is a CMOXPopupMenu itself, and the
        // window has menus already. Only a difference against this number would show that the
        // refused call left a menu behind.
        const int menusBefore = window.findChildren<CMOXPopupMenu*>().size();
        QVERIFY(!builder.CreateMainMenu(nullptr));
        QCOMPARE(window.findChildren<CMOXPopupMenu*>().size(), menusBefore);
        QVERIFY(!builder.m_pFileMenu && !builder.GetIntegrationMenu());

        // The bar comes without a parent, so the caller owns it and the smart pointer has to
        // delete it. Its menus are children of the window instead and are not deleted along with
        // the bar.
        std::unique_ptr<QMenuBar> bar(builder.CreateMainMenu(&window.GetActions()));
        QVERIFY(bar);
        QVERIFY(!bar->parent());
        QStringList titles;
        for (QAction* action : bar->actions()) titles << action->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Activities", "&Repository", "&Branch",
                                      "Bookmar&ks", "&Tools", "&Window", "&Help"}));
        // Listed in the order of the titles, so one index serves the field, the entry of the bar
        // and the row of BarRows.
        CMOXPopupMenu* fields[] = {builder.m_pFileMenu,       builder.m_pEditMenu,   builder.m_pViewMenu,
                                   builder.m_pActivitiesMenu, builder.m_pRepositoryMenu,
                                   builder.m_pBranchMenu,     builder.m_pBookmarksMenu,
                                   builder.m_pToolsMenu,      builder.m_pWindowMenu, builder.m_pHelpMenu};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(bar->actions().at(i)->menu(), static_cast<QMenu*>(fields[i]));
            // The menus of the bar are of the builder's own, more derived class, while the fields
            // are typed as the base class.
            QVERIFY(qobject_cast<CMOXGUIPopupMenu*>(fields[i]));
            QCOMPARE(fields[i]->parent(), &window);
            QCOMPARE(Layout(fields[i]), BarRows().at(i).lines);
        }
        // This submenu sits inside Tools and so is not among the ten menus checked above; the
        // builder hands it out separately.
        QCOMPARE(builder.GetIntegrationMenu()->title(), QStringLiteral("&Issue Tracking Integration"));
        QCOMPARE(builder.GetIntegrationMenu()->actions(),
                 QList<QAction*>{window.GetActions().actionExternalIssueUserSettings});
        // The bar of the window itself is built the same way.
        QStringList windowTitles;
        for (QAction* action : window.menuBar()->actions()) windowTitles << action->text();
        QCOMPARE(windowTitles, titles);
        // Without a tracker plug-in the tracker texts hide the window's
        // integration submenu.
        QAction* integration = nullptr;
        // Position 7 is Tools. The entry is searched by its text, which leaves the order of the
        // Tools menu free to change.
        for (QAction* action : window.menuBar()->actions().at(7)->menu()->actions())
            if (action->text() == QStringLiteral("&Issue Tracking Integration")) integration = action;
        // Visible beforehand, so that the hidden state after the next call is known to come from
        // that call.
        QVERIFY(integration && integration->isVisible());
        window.SetExternalIssueStrings();
        QVERIFY(!integration->isVisible());

        // A menu inserted in front of the last one lands between Window and
        // Help, where the plug-in menus without a path go.
        QMenu plugin(QStringLiteral("Plug-in"));
        // The new menu takes position 9 and moves Help from 9 to 10, while Window keeps 8. It is
        // declared after the bar and therefore destroyed first, which also takes its action out of
        // the bar.
        bar->insertMenu(bar->actions().last(), &plugin);
        QCOMPARE(bar->actions().at(9)->text(), QStringLiteral("Plug-in"));
        QCOMPARE(bar->actions().at(8)->text(), QStringLiteral("&Window"));
        QCOMPARE(bar->actions().at(10)->text(), QStringLiteral("&Help"));
    }

    // Before the View menu shows, the full-screen and toolbar commands are
    // set for the window in force; the Window menu is refilled.
    void viewAndWindowMenusUpdateBeforeShowing() {
        // Expected state for a window mode. The two flags also choose the starting state, which is
        // set to their opposite.
        struct Row {
            const char* name;
            bool docked;
            bool fullScreenEnabled;
            bool toolbarEnabled;
        };
        const Row rows[] = {
            {"docked", true, true, true},
            {"top-level without an active window", false, false, false},
        };
        for (const Row& row : rows) {
            // Written before the window is constructed; the comparison after it makes sure that
            // the new window really is in the mode the row needs.
            QVERIFY(tmoxqtest::WriteClientSettings(row.docked ? "IsDockedUIMode:true\n" : "IsDockedUIMode:false\n"));
            CMOXDocWindow window;
            QCOMPARE(window.IsDockedUIMode(), row.docked);
            CMOXActions& actions = window.GetActions();
            // Menus are picked by their place in the bar, 2 for View and 8 for Window, so a menu
            // inserted before them would shift these numbers.
            QMenu* viewMenu = window.menuBar()->actions().at(2)->menu();
            QMenu* windowMenu = window.menuBar()->actions().at(8)->menu();
            // The text and both commands are first put in a state the row does not expect.
            // Otherwise a value that was right from the start would pass without any update having
            // run.
            actions.actionViewFullScreen->setText(QStringLiteral("stale"));
            actions.actionViewFullScreen->setEnabled(!row.fullScreenEnabled);
            actions.actionToolbarHideShowMac->setEnabled(!row.toolbarEnabled);
            // The signal is emitted by hand, which runs the update without opening a menu on the
            // screen.
            emit viewMenu->aboutToShow();
            QVERIFY2(actions.actionViewFullScreen->text() == QLatin1String("Enter Full Screen"), row.name);
            // Grant and enabling are read separately: the first is what the table has recorded for
            // the command, the second what the action shows. They can differ, as activityLogMenu
            // shows for Copy, where the command also has to be built.
            QVERIFY2(actions.IsGranted(actions.actionViewFullScreen) == row.fullScreenEnabled, row.name);
            QVERIFY2(actions.actionViewFullScreen->isEnabled() == row.fullScreenEnabled, row.name);
            // Only the grant is checked for the toolbar command, and only for the docked window.
            if (row.docked) QVERIFY2(actions.IsGranted(actions.actionToolbarHideShowMac), row.name);

            // The entry is still there after the View menu's update, so it is the Window menu's
            // own signal that replaces it.
            QCOMPARE(Layout(windowMenu), QStringList{"Placeholder"});
            emit windowMenu->aboutToShow();
            QVERIFY2(!Layout(windowMenu).contains(QStringLiteral("Placeholder")), row.name);
        }
        // Leaves the settings without a mode, so the tests that follow do not inherit the last
        // row's.
        QVERIFY(tmoxqtest::WriteClientSettings(""));
    }

    // Covers the three known layouts and one number on either side of them. The expected strings
    // are those State gives for the four entries.
    void versionEntriesPerLayout() {
        struct Row {
            const char* name;
            // 0 words the entries as left and right, 1 as top and bottom, 2 as old and new. With
            // any other value here, 3 or -1, the from side stays hidden and the to side reads just
            // "Show Version".
            int16_t layout;
            // The version numbers offered for each side; their count decides which entry of the
            // side shows.
            QList<quint32> from, to;
            const char* fromCommand;
            const char* fromEntry;
            const char* toCommand;
            const char* toEntry;
        };
        // For a known layout the count decides: one version shows the command, several show the
        // submenu, and none leaves the command visible but disabled. So {9} and {10, 11} show "Use
        // Version as Old" as a command and "Use Version as New" as a submenu with 10 and 11. The
        // submenu is filled only for two or more versions, even when it stays hidden: in the last
        // row {1, 2} fills the from submenu, while {1} in the row before leaves it empty.
        const Row rows[] = {
            {"left and right, one each", 0, {4}, {7}, "Show Version on Left", "Show Version on Left hidden:",
             "Show Version on Right", "Show Version on Right hidden:"},
            {"top and bottom, several", 1, {1, 2}, {3, 5, 8}, "Show Version on Top hidden",
             "Show Version on Top: Version 1=1 Version 2=2", "Show Version on Bottom hidden",
             "Show Version on Bottom: Version 3=3 Version 5=5 Version 8=8"},
            {"old and new", 2, {9}, {10, 11}, "Use Version as Old", "Use Version as Old hidden:",
             "Use Version as New hidden", "Use Version as New: Version 10=10 Version 11=11"},
            {"no versions", 0, {}, {}, "Show Version on Left disabled", "Show Version on Left hidden:",
             "Show Version on Right disabled", "Show Version on Right hidden:"},
            {"other layout", 3, {1}, {2, 3, 4}, "Show Version on Left hidden", "Show Version on Left hidden:",
             "Show Version hidden", "Show Version: Version 2=2 Version 3=3 Version 4=4"},
            {"negative layout", -1, {1, 2}, {6}, "Show Version on Left hidden",
             "Show Version on Left hidden: Version 1=1 Version 2=2", "Show Version", "Show Version hidden:"},
        };
        QWidget parent;
        CMOXActions table(&parent);
        // The two commands need handlers, or they would read " disabled" in each visible case and
        // the row without versions could not be told from a row with one.
        QVERIFY(table.InitializeActionGroup(
            CMOXActions::CodeReviewComments,
            IdleHandlers(&parent, {&CMOXActions::actionCommentFromVersion, &CMOXActions::actionCommentToVersion})));
        // One menu serves all rows, so each starts from what the previous one left. The row
        // without versions, for one, must clear versions 10 and 11 out of the to submenu.
        CMOXPopupMenu menu(&parent, nullptr);
        menu.CreateMenu(CMOXPopupMenu::MenuCodeReviewComments, &table);
        // Looked up once before the loop: an update changes the four entries in place and must not
        // replace them, or these pointers would go stale.
        const VersionEntries entries = FindVersionEntries(menu);
        QCOMPARE(entries.fromCommand, table.actionCommentFromVersion);
        QCOMPARE(entries.toCommand, table.actionCommentToVersion);
        QVERIFY(entries.fromCommand && entries.fromEntry && entries.toCommand && entries.toEntry);
        // The first row sets the texts the other layouts' hidden entries keep;
        // each call replaces the submenus' entries of the one before.
        for (const Row& row : rows) {
            menu.UpdateCodeReviewCommentVersionItems(row.layout, row.from, row.to);
            QCOMPARE(State(entries.fromCommand), QString::fromLatin1(row.fromCommand));
            QCOMPARE(State(entries.fromEntry), QString::fromLatin1(row.fromEntry));
            QCOMPARE(State(entries.toCommand), QString::fromLatin1(row.toCommand));
            QCOMPARE(State(entries.toEntry), QString::fromLatin1(row.toEntry));
            // The entries belong to their submenu, so they are deleted with it at the latest.
            for (QAction* entry : entries.fromEntry->menu()->actions())
                QCOMPARE(entry->parent(), static_cast<QObject*>(entries.fromEntry->menu()));
        }
    }

    // Without all four entries (a table without the comments group, or one
    // entry unnamed) the update changes nothing.
    void versionEntriesNeedAllFour() {
        QWidget parent;
        // Both tables sit under one parent, but only the first gets the comments group. The second
        // stands for a menu whose commands were never created.
        CMOXActions table(&parent), empty(&parent);
        QVERIFY(table.InitializeActionGroup(
            CMOXActions::CodeReviewComments,
            IdleHandlers(&parent, {&CMOXActions::actionCommentFromVersion, &CMOXActions::actionCommentToVersion})));
        CMOXPopupMenu bare(&parent, nullptr), unnamed(&parent, nullptr);
        bare.CreateMenu(CMOXPopupMenu::MenuCodeReviewComments, &empty);
        unnamed.CreateMenu(CMOXPopupMenu::MenuCodeReviewComments, &table);
        // The two submenu entries come from CreateMenu itself and the two commands from the table,
        // so without the group half of the four names are still found.
        QVERIFY(!bare.FindAction(QStringLiteral("FromVersionAction")));
        QVERIFY(bare.FindAction(QStringLiteral("FromVersionSubmenu")));
        // Taking away one name is enough to make the entry unfindable while it stays in the menu,
        // which gives three of four.
        qobject_cast<QAction*>(unnamed.FindAction(QStringLiteral("ToVersionSubmenu")))->setObjectName(QString());
        for (CMOXPopupMenu* menu : {&bare, &unnamed}) {
            // The states before and after are compared as a whole, so a half-done update would
            // show even if only one entry had changed.
            QStringList before;
            for (QAction* action : menu->actions()) before << State(action);
            // With layout 0 and two versions per side a full update would hide both commands, set
            // all the texts and fill both submenus, so none of the four entries could pass as
            // unchanged.
            menu->UpdateCodeReviewCommentVersionItems(0, {1, 2}, {3, 4});
            QStringList after;
            for (QAction* action : menu->actions()) after << State(action);
            QCOMPARE(after, before);
        }
        // Names are matched exactly, and only among the menu's own entries.
        QMenu* submenu = qobject_cast<QAction*>(unnamed.FindAction(QStringLiteral("FromVersionSubmenu")))->menu();
        // The named action is put one level down, in the submenu. That FindAction does not return
        // it shows that the search stops at the menu's own actions.
        submenu->addAction(QStringLiteral("inner"))->setObjectName(QStringLiteral("Inner"));
        QVERIFY(!unnamed.FindAction(QStringLiteral("Inner")));
        QVERIFY(!unnamed.FindAction(QStringLiteral("fromversionaction")));
        QCOMPARE(unnamed.FindAction(QStringLiteral("FromVersionAction")), table.actionCommentFromVersion);
    }

    // The activity log's menu, built once with the log as parent; Copy
    // follows the log's selection each time the menu is asked for.
    void activityLogMenu() {
        // Works on a complete window, since the menu belongs to the window's log pane and its
        // request arrives through the log's signal.
        CMOXDocWindow window;
        CMOXPopupMenu* menu = window.GetActivityLogMenu();
        QVERIFY(menu);
        CMOXActivityLog* log = window.GetActivityLogPane();
        QCOMPARE(menu->parent(), static_cast<QObject*>(log));
        QCOMPARE(Layout(menu), (QStringList{"&Copy", "Select &All", "Select &None", "C&lear Activity Log"}));
        QAction* copy = window.GetActions().actionCopy;
        QCOMPARE(menu->actions().first(), copy);
        // Some text is needed, because selecting a whole empty document selects nothing and Copy
        // could not become available.
        log->setPlainText(QStringLiteral("Connected."));
        // Runs the change in both directions, so a Copy command that is switched once and then
        // stays that way would fail.
        for (bool selected : {true, false, true}) {
            QTextCursor cursor = log->textCursor();
            if (selected)
                cursor.select(QTextCursor::Document);
            else
                cursor.clearSelection();
            // textCursor returns a copy, so the changed selection takes effect only when the
            // cursor is set back.
            log->setTextCursor(cursor);
            bool shown = false;
            // Has to be queued before the signal is emitted. The menu runs its own event loop
            // while it is open, so the emit below returns only once something closes it; the timer
            // fires inside that loop, notes that the menu is visible and closes it.
            QTimer::singleShot(0, menu, [menu, &shown] {
                shown = menu->isVisible();
                menu->close();
            });
            emit log->customContextMenuRequested(QPoint(2, 2));
            // The flag is set by the timer alone, so this also proves that the menu was open while
            // the emit was still running.
            QVERIFY(shown);
            // The grant follows the selection directly. The action itself is enabled only if the
            // command is built as well, so the next check combines both.
            QCOMPARE(window.GetActions().IsGranted(copy), selected);
            QCOMPARE(copy->isEnabled(), selected && window.GetActions().IsBuilt(copy));
        }
    }
};

TMOX_QTEST_CLASS(CMOXPopupMenuTest)

#include "CMOXPopupMenu_test.moc"
