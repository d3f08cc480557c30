// The command groups of the windows, lists, code reviews and column headers:
// per group the commands in order with their entries, texts, tips, icons,
// keys, contexts and check behaviour; the receiver's slot of each row,
// connected by name, or the handler each row's window gives, run by the
// command, and a row reaching neither left enabled and unconnected;
// handlers made from a window's member functions; handlers that name no row
// of the group refused; sentinels; the entries that groups share; the
// exclusive difference algorithms; a key that works only while its widget
// has focus; header commands that have no handlers.
#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

// What the handlers a test hands over saw: the name of each handler run, in
// order, with its checked flag, and the command an exclusive group's
// handler was given.
class Seen : public QObject {
    Q_OBJECT

public:
    // Tests compare the whole list, so an extra or a repeated call fails as surely as a missing
    // one. Clear it before a trigger whose effect is checked alone.
    QStringList hits;
    // HandlersFor appends one flag for each hit, so equal indexes belong together; the algorithm
    // handler has no flag to pass and appends false to keep the lists in step.
    QList<bool> flags;
    // Clearing the hits does not reset this, so a check of it means something only after the
    // algorithm handler has just run.
    QAction* chosen = nullptr;
};

// A window with member functions of its own and of its base.
class WindowBase : public QObject {
    Q_OBJECT

public:
    QStringList hits;
    // An ordinary member, not declared as a slot: a connection by name could not find it, while a
    // handler made from the member itself can.
    void slotFromBase() { hits.append(QStringLiteral("base")); }
};

// Its members differ in signature and in access, so that one handler list covers a call with a
// flag, one without arguments, an inherited one and one that receives the chosen action. The hits
// are inherited, which puts calls to both classes in one order.
class Window : public WindowBase {
    Q_OBJECT

public:
    // Filled by slotToggled alone, so it is not parallel to the hits here.
    QList<bool> flags;
    QAction* chosen = nullptr;

    // The list is made inside the class because the members it names are private. It covers six of
    // the ten rows: three directly and the three algorithm rows through their group. The other
    // four rows must end up unconnected.
    CMOXActions::Handlers Handlers() {
        return {
            MOX_HANDLER(actionDiffIgnoreCase, slotToggled),
            MOX_HANDLER(actionDiffSelectFont, slotPlain),
            MOX_HANDLER(actionDiffSetTabWidth, slotFromBase),
            MOX_HANDLER(actionGroupDiffAlgorithm, slotChosen),
        };
    }

private:
    // Takes no argument although a triggered action reports a checked flag; the handler has to
    // drop the flag.
    void slotPlain() { hits.append(QStringLiteral("plain")); }
    void slotToggled(bool on) {
        hits.append(QStringLiteral("toggled"));
        flags.append(on);
    }
    void slotChosen(QAction* action) {
        hits.append(QStringLiteral("chosen"));
        chosen = action;
    }
};

// A receiver of the review comparison's display options with every slot
// but the tab width's (DiffOptionsReceiver adds it): what each slot saw, in
// order, with its flag, and the command the algorithm slot was given.
class DiffOptionsWithoutTabWidth : public QObject {
    Q_OBJECT

public:
    // Holds full signatures such as "slotIgnoreCaseToggled(bool)", the same text as the rows'
    // handler column, so both can be compared directly.
    QStringList hits;
    QList<bool> flags;
    QAction* chosen = nullptr;

public slots:
    void slotShowDifferencesNotInReviewToggled(bool on) {
        Hit("slotShowDifferencesNotInReviewToggled(bool)", on);
    }
    void slotIgnoreCaseToggled(bool on) { Hit("slotIgnoreCaseToggled(bool)", on); }
    void slotIgnoreWSToggled(bool on) { Hit("slotIgnoreWSToggled(bool)", on); }
    void slotIgnoreWSAmountToggled(bool on) { Hit("slotIgnoreWSAmountToggled(bool)", on); }
    // The false flag is a filler that keeps the flags as long as the hits; the result that counts
    // is the chosen action.
    void slotDiffAlgorithmChanged(QAction* action) {
        Hit("slotDiffAlgorithmChanged(QAction*)", false);
        chosen = action;
    }
    void slotSyntaxHighlightToggled(bool on) { Hit("slotSyntaxHighlightToggled(bool)", on); }
    // Its command is not checkable, so the flag it receives on a trigger is false.
    void slotSelectFont(bool on) { Hit("slotSelectFont(bool)", on); }

protected:
    // Protected so that the derived receiver can record into the same lists. The text given must
    // repeat the slot's own signature exactly, because nothing ties the two together.
    void Hit(const char* slot, bool on) {
        hits.append(QString::fromLatin1(slot));
        flags.append(on);
    }
};

// A connection by name looks the slot up in the object's own meta-object, so this added slot is
// found even when the receiver is passed as a pointer to its base class.
class DiffOptionsReceiver : public DiffOptionsWithoutTabWidth {
    Q_OBJECT

public slots:
    void slotSetTabWidth(bool on) { Hit("slotSetTabWidth(bool)", on); }
};

// The repository browser's three slots.
class BrowserReceiver : public QObject {
    Q_OBJECT

public:
    QStringList hits;

public slots:
    // These slots take no argument and can still be connected to triggered(bool), since Qt lets a
    // slot accept fewer arguments than the signal sends.
    void slotactionCreateRepo() { hits.append(QStringLiteral("slotactionCreateRepo()")); }
    void slotactionSetWorkingDir() { hits.append(QStringLiteral("slotactionSetWorkingDir()")); }
    void slotactionProperties() { hits.append(QStringLiteral("slotactionProperties()")); }
};

// The slots the toolkit refused to connect while it lived, from its
// warnings ("No such slot Class::slotGet()"), in order; every other message
// goes on to the handler before it.
class RefusedSlots {
public:
    // The toolkit's message handler is a plain function without an object, so the list and the
    // former handler are static. Keep one instance alive at a time: a second would empty the first
    // one's list and record Note itself as its predecessor.
    RefusedSlots() {
        Seen().clear();
        Previous() = qInstallMessageHandler(&RefusedSlots::Note);
    }
    // Puts the former handler back at the end of the scope, so declare the object before the build
    // whose warnings it should collect.
    ~RefusedSlots() { qInstallMessageHandler(Previous()); }
    QStringList slotNames() const { return Seen(); }

private:
    static QStringList& Seen() {
        static QStringList seen;
        return seen;
    }
    static QtMessageHandler& Previous() {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QString marker = QStringLiteral("No such slot ");
        // Looks for the marker anywhere in the text, because the toolkit puts the name of the
        // connecting function in front of it.
        const int at = text.indexOf(marker);
        if (at < 0) {
            // Unrelated messages go on to the former handler, which keeps the test framework's own
            // output working while a RefusedSlots exists.
            if (Previous()) Previous()(type, context, text);
            return;
        }
        // Cuts the class name off at the first "::": from "Class::slotSetTabWidth(bool)" it keeps
        // "slotSetTabWidth(bool)". What follows is kept to the end of the message, so the entries
        // compare equal to the signatures in the tables.
        const QString slot = text.mid(at + marker.size());
        Seen().append(slot.mid(slot.indexOf(QStringLiteral("::")) + 2));
    }
};

// Bit flags, combined with "|". A row with the first bit alone is checkable but does not promise
// its handler the new state; the tests check the flag just for rows that have the second.
enum : unsigned { kCheck = 1, kToggle = 2 };  // checkable; reached by toggled(bool)
constexpr int kNone = Qt::WindowShortcut;     // the toolkit's default context
// The key works while a widget that has the action, or a child of that widget, has focus.
constexpr int kWidget = Qt::WidgetWithChildrenShortcut;
constexpr int kApp = Qt::ApplicationShortcut;

// One row of a group as it must come out of the build. Either entry or command is set, never both;
// EntryOf and CommandOf turn the two forms into one. The defaults let a row state just what
// departs from a plain, keyless, uncheckable command.
struct Expect {
    // A pointer to member, so one static row can be applied to each test's own table.
    QAction* CMOXActions::*entry;
    const char* text;
    // The address of the global pixmap pointer, not its value: the rows are set up before
    // initTestCase loads the resources. Null means that the action must have no icon.
    QPixmap** icon;
    const char* tip;
    // Written as a full slot signature, because everyRowNamesItsSlot compares it with the
    // toolkit's warnings. HandlersFor uses the same text as the handler's name.
    const char* handler;  // the name of its handler; null: its algorithm group's
    unsigned flags = 0;
    int key = 0;
    int context = kNone;
    CMOXAction* CMOXActions::*command = nullptr;  // a one-icon CMOXAction entry
    const char* objectName = nullptr;
    // Minus one means that the action carries no data; zero is a real value, that of the first
    // algorithm.
    int data = -1;
};

// The one group whose rows are CMOXAction entries. They are checked through their menu action, and
// their toolbar action must be null, unlike on the main window's table.
const Expect kZazoRepoBrowserWindow[] = {
    {nullptr, "Create &Repository...", &g_ppixmapCreateRepo, "Create a new repository", "slotactionCreateRepo()", 0, 0, kNone, &CMOXActions::actionCreateRepo},
    {nullptr, "Set &Working Directory...", &g_ppixmapSetWorkingDirectory, "Set the repository working directory", "slotactionSetWorkingDir()", 0, 0, kNone, &CMOXActions::actionSetWorkingDir},
    {nullptr, "&Info", &g_ppixmapProperties, "Info", "slotactionProperties()", 0, 0, kNone, &CMOXActions::actionProperties},
};

// Row order matters in all these tables, because commandsAsListed compares each row with the
// command made at the same position. The %INTG_L% in a text is expected literally: the build does
// not replace it.
const Expect kHistory[] = {
    {&CMOXActions::actionHistoryAddToCodeReview, "Add to Code Review...", &g_ppixmapAddToCodeReview, "Add the selected versions to code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionHistoryAttachToDefect, "&Attach to%INTG_L%...", &g_ppixmapZQLogoAttached, "Attach to%INTG_L%...", "slotAttachToDefect()"},
    {&CMOXActions::actionHistoryCheckOut, "Check &Out...", &g_ppixmapCheckOut, "Check out", "slotCheckOut()"},
    {&CMOXActions::actionHistoryCreateLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add to label", "slotCreateLabel()"},
    {&CMOXActions::actionHistoryDetails, "De&tails", &g_ppixmapHistory_Details, "Details", "slotDetails()"},
    {&CMOXActions::actionHistoryDifferences, "&Differences", &g_ppixmapDifferences, "Differences", "slotDifferences()"},
    {&CMOXActions::actionHistoryDifferencesReport, "Differences Re&port", &g_ppixmapDiffReport, "Differences report", "slotDifferencesReport()"},
    {&CMOXActions::actionHistoryEditFile, "&Edit File", &g_ppixmapEditFile, "Edit file", "slotEditFile()"},
    {&CMOXActions::actionHistoryGet, "&Get...", &g_ppixmapGet, "Get", "slotGet()"},
    {&CMOXActions::actionHistoryReviewChanges, "Review Changes", &g_ppixmapCodeReviewFile, "Review differences for the selected historic versions", "slotReviewChanges()"},
    {&CMOXActions::actionHistoryRollbackFile, "&Rollback File...", &g_ppixmapRollback, "Rollback file", "slotRollbackFile()"},
    {&CMOXActions::actionHistorySetState, "Set &State...", &g_ppixmapChangeState, "Set state", "slotSetState()"},
    {&CMOXActions::actionHistoryShowLabel, "Show La&bels", &g_ppixmapManageLabels, "Show labels", "slotShowLabel()"},
    {&CMOXActions::actionHistoryTrackChanges, "Track Changes", &g_ppixmapTrackChanges, "Track changes", "slotTrackChanges()"},
    {&CMOXActions::actionHistoryViewChangelist, "View &Changelist", &g_ppixmapChangelist, "View changelist", "slotViewChangelist()"},
    {&CMOXActions::actionHistoryViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews that contain the selected version", "slotViewCodeReviews()"},
    {&CMOXActions::actionHistoryViewDefect, "V&iew Attached", &g_ppixmapZQDefect, "View Attached", "slotViewDefect()"},
    {&CMOXActions::actionHistoryViewFile, "&View File", &g_ppixmapViewFile, "View file", "slotViewFile()"},
    {&CMOXActions::actionHistoryFileHistory, "View &File History", &g_ppixmapHistory, "View File History", "slotFileHistory()"},
};

// The second row, not the first, is this group's sentinel, as its entry in kGroups says; moving
// rows means adjusting that index. The code review row names a slot without the prefix the others
// have.
const Expect kChangelists[] = {
    {&CMOXActions::actionCLDetails, "View De&tails", &g_ppixmapHistory_Details, "View the details for a changelist or event", "slotactionCLDetails()"},
    {&CMOXActions::actionCLCommitCL, "&Commit Changelist", &g_ppixmapChangelistCommit, "Commit a changelist to the server", "slotactionCLCommitCL()"},
    {&CMOXActions::actionCLRenameCL, "Re&name Changelist", &g_ppixmapRename, "Rename a changelist", "slotactionCLRenameCL()"},
    {&CMOXActions::actionCLRemoveCL, "&Remove Changelist", &g_ppixmapDelete, "Remove a changelist", "slotactionCLRemoveCL()"},
    {&CMOXActions::actionCLSetComment, "&Set Comment", &g_ppixmapComment, "Set the comments for files in a changelist", "slotactionCLSetComment()"},
    {&CMOXActions::actionCLLinkWithDefects, "&Attach to Pelcor ALM", &g_ppixmapZQLogoAttached, "Attach files to Pelcor ALM", "slotactionCLLinkWithDefects()"},
    {&CMOXActions::actionCLEditAction, "&Edit Action Details", &g_ppixmapProperties, "Edit details about the selected action", "slotactionCLEditAction()"},
    {&CMOXActions::actionCLMoveAction, "M&ove Action", &g_ppixmapMoveCLAction, "Move an action to another changelist", "slotactionCLMoveAction()"},
    {&CMOXActions::actionCLRemoveAction, "Remo&ve Action", &g_ppixmapRemoveFiles, "Remove an action from a changelist", "slotactionCLRemoveAction()"},
    {&CMOXActions::actionCLDifferences, "&Differences", &g_ppixmapDifferences, "Compare a file with another version", "slotactionCLDifferences()"},
    {&CMOXActions::actionCLMerge, "&Merge", &g_ppixmapMerge, "Merge a file", "slotactionCLMerge()"},
    {&CMOXActions::actionCLGet, "&Get", &g_ppixmapGet, "Get a file", "slotactionCLGet()"},
    {&CMOXActions::actionCLHistory, "&History", &g_ppixmapHistory, "Get history of a file", "slotactionCLHistory()"},
    {&CMOXActions::actionCLViewFile, "&View File", &g_ppixmapViewFile, "View a file", "slotactionCLViewFile()"},
    {&CMOXActions::actionCLEditFile, "Edit &File", &g_ppixmapEditFile, "Edit file", "slotactionCLEditFile()"},
    {&CMOXActions::actionCLLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add file to label", "slotactionCLLabel()"},
    {&CMOXActions::actionCLAddToCodeReview, "Add to Code Revie&w", &g_ppixmapAddToCodeReview, "Add changes to code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionCLDuplicateChanges, "&Duplicate Changes", &g_ppixmapDuplicateChanges, "Duplicate Changes", "slotactionCLDuplicateChanges()"},
    {&CMOXActions::actionCLRollbackChanges, "Roll&back Changes", &g_ppixmapRollbackChanges, "Rollback changes made from changelist", "slotactionCLRollbackChanges()"},
};

const Expect kRepositoryProperties[] = {
    {&CMOXActions::actionRepoPropRestore, "&Restore...", &g_ppixmapRestore, "Restore", "slotactionRepoPropRestore()"},
    {&CMOXActions::actionRepoPropDestroy, "&Destroy...", &g_ppixmapRemoveFiles, "Destroy", "slotactionRepoPropDestroy()"},
    {&CMOXActions::actionRepoPropHistory, "&History", &g_ppixmapHistory, "History", "slotactionRepoPropHistory()"},
    {&CMOXActions::actionRepoPropProperties, "&Info", &g_ppixmapProperties, "Info", "slotactionRepoPropProperties()"},
};

// The merge and copy commands come in pairs with the same icon and tip, so the text and the slot
// alone show a mix-up of the two directions.
const Expect kBranchDiff[] = {
    {&CMOXActions::actionBranchDiffDifferences, "&Differences", &g_ppixmapDifferences, "File differences", "slotBranchDiffDifferences()"},
    {&CMOXActions::actionBranchDiffDiffReport, "Diff &Report", &g_ppixmapDiffReport, "Get difference report", "slotBranchDiffDiffReport()"},
    {&CMOXActions::actionBranchDiffView, "&View", &g_ppixmapViewFile, "View file", "slotBranchDiffView()"},
    {&CMOXActions::actionBranchDiffHistory, "&History", &g_ppixmapHistory_Details, "View history", "slotBranchDiffHistory()"},
    {&CMOXActions::actionBranchDiffProperties, "&Info", &g_ppixmapProperties, "View Info", "slotBranchDiffProperties()"},
    {&CMOXActions::actionBranchDiffMergeTo1, "<< M&erge", &g_ppixmapMerge, "Merge file", "slotBranchDiffMergeTo1()"},
    {&CMOXActions::actionBranchDiffMergeTo2, "Mer&ge >>", &g_ppixmapMerge, "Merge file", "slotBranchDiffMergeTo2()"},
    {&CMOXActions::actionBranchDiffCopyTo1, "&<< Copy", &g_ppixmapCopy, "Copy files", "slotBranchDiffCopyTo1()"},
    {&CMOXActions::actionBranchDiffCopyTo2, "Copy &>>", &g_ppixmapCopy, "Copy files", "slotBranchDiffCopyTo2()"},
    {&CMOXActions::actionBranchDiffRemove, "Rem&ove", &g_ppixmapRemoveFiles, "Remove file or repository", "slotBranchDiffRemove()"},
    {&CMOXActions::actionBranchDiffRestore, "Res&tore", &g_ppixmapRollback, "Restore file or repository", "slotBranchDiffRestore()"},
    {&CMOXActions::actionBranchDiffRename, "Re&name", &g_ppixmapRename, "Rename file or repository", "slotBranchDiffRename()"},
    {&CMOXActions::actionBranchDiffPromote, "Pro&mote", &g_ppixmapPromoteFile, "Promote file", "slotBranchDiffPromote()"},
    {&CMOXActions::actionBranchDiffRebase, "Re&base", &g_ppixmapRebaseFile, "Rebase file", "slotBranchDiffRebase()"},
    {&CMOXActions::actionBranchDiffExpandAll, "E&xpand All", &g_ppixmapRepoOpened, "Expand all repositories", "slotBranchDiffExpandAll()"},
    {&CMOXActions::actionBranchDiffCollapseAll, "Co&llapse All", &g_ppixmapRepoClosed, "Collapse all repositories", "slotBranchDiffCollapseAll()"},
};

// The last two rows name the same slot, so the receiver is asked for it twice and both filters end
// in one call. The rows are checkable but not reached through toggled(bool), hence the single
// flag.
const Expect kAddFiles[] = {
    {&CMOXActions::actionViewList, "List", nullptr, "View files in a list", "slotactionViewList()", kCheck},
    {&CMOXActions::actionViewDetails, "Details", nullptr, "View files with details", "slotactionViewDetails()", kCheck},
    {&CMOXActions::actionShowAllFiles, "Show All Files", nullptr, "Show files already added to Tavrin MOX", "slotactionShowAllFiles()", kCheck},
    {&CMOXActions::actionShowSymbolicLinks, "Show Symbolic Links", nullptr, "Show files that are symbolic links", "slotResetFilterOptions()", kCheck},
    {&CMOXActions::actionShowHiddenFiles, "Show Hidden Files", nullptr, "Show files that are marked as hidden", "slotResetFilterOptions()", kCheck},
};

const Expect kShelves[] = {
    {&CMOXActions::actionShelvesShelveFiles, "Shelve Files...", &g_ppixmapAddToShelf, "Add files to shelf", "slotShelveFiles()"},
    {&CMOXActions::actionShelvesUnshelveFiles, "Unshelve Files...", &g_ppixmapUnshelf, "Get files from shelf", "slotUnshelveFiles()"},
    {&CMOXActions::actionShelvesViewFile, "View File", &g_ppixmapViewFile, "View shelved file", "slotViewFile()"},
    {&CMOXActions::actionShelvesDifferences, "Differences...", &g_ppixmapDifferences, "View differences for shelved file", "slotDifferences()"},
    {&CMOXActions::actionShelvesCreateShelf, "Create Shelf...", &g_ppixmapCreateShelf, "Create a new shelf", "slotCreateShelf()"},
    {&CMOXActions::actionShelvesEditShelf, "Edit Shelf...", &g_ppixmapEditShelf, "Edit an existing shelf", "slotEditShelf()"},
    {&CMOXActions::actionShelvesDelete, "Delete", &g_ppixmapDeleteShelf, "Delete selected shelves or shelved files", "slotDelete()"},
};

// The two view commands share an icon and differ by text, tip and slot.
const Expect kWorkingDirDiff[] = {
    {&CMOXActions::actionWDDiffDifferences, "&Differences...", &g_ppixmapDifferences, "Differences", "slotDifferences()"},
    {&CMOXActions::actionWDDiffMerge, "&Merge...", &g_ppixmapMerge, "Merge", "slotMerge()"},
    {&CMOXActions::actionWDDiffViewLocal, "&View Local", &g_ppixmapViewFile, "View local file", "slotViewLocal()"},
    {&CMOXActions::actionWDDiffViewServer, "View Server", &g_ppixmapViewFile, "View server file", "slotViewServer()"},
    {&CMOXActions::actionWDDiffHistory, "&History...", &g_ppixmapHistory, "History", "slotHistory()"},
    {&CMOXActions::actionWDDiffProperties, "Inf&o", &g_ppixmapProperties, "Info", "slotProperties()"},
    {&CMOXActions::actionWDDiffGet, "&Get...", &g_ppixmapGet, "Get", "slotGet()"},
    {&CMOXActions::actionWDDiffAdd, "&Add...", &g_ppixmapAddFile, "Add", "slotAdd()"},
    {&CMOXActions::actionWDDiffCheckIn, "Chec&k In", &g_ppixmapCheckIn, "Check in", "slotCheckIn()"},
    {&CMOXActions::actionWDDiffShelve, "Shelve...", &g_ppixmapAddToShelf, "Shelve", "slotShelve()"},
    {&CMOXActions::actionWDDiffRemove, "R&emove...", &g_ppixmapDelete, "Remove", "slotRemove()"},
};

const Expect kAnalyzeRisk[] = {
    {&CMOXActions::actionRiskHistory, "History", &g_ppixmapHistory, "History", "slotHistory()"},
    {&CMOXActions::actionRiskReviewFile, "Review File", &g_ppixmapCodeReviewFile, "Review the selected file", "slotReviewFile()"},
    {&CMOXActions::actionRiskAddToCodeReview, "Add to Code Review", &g_ppixmapAddToCodeReview, "Add the selected files to a code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionRiskViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews", "slotViewCodeReviews()"},
    {&CMOXActions::actionRiskView, "View File", &g_ppixmapViewFile, "View file", "slotView()"},
    {&CMOXActions::actionRiskBulkCustomFields, "Bulk Custom Field Changes", &g_ppixmapBulkFieldChange, "Change custom fields for multiple files", "slotBulkCustomFields()"},
    {&CMOXActions::actionRiskChangeState, "Change State", &g_ppixmapChangeState, "Change file workflow state", "slotChangeState()"},
    {&CMOXActions::actionRiskProperties, "Properties", &g_ppixmapProperties, "Properties", "slotProperties()"},
};

// The first four entries are those of kSecurity too, with the same texts and slots; the fifth is
// this group's own. Since the shared first entry is the sentinel of both groups, one table can
// hold just one of them.
const Expect kUser[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View", "slotactionContextView()"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add", "slotactionContextAdd()"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit", "slotactionContextEdit()"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete", "slotactionContextDelete()"},
    {&CMOXActions::actionContextRetrieve, "&Retrieve Global User", &g_ppixmapRetrieve, "Retrieve Global User", "slotactionContextRetrieve()"},
};

const Expect kSecurity[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View", "slotactionContextView()"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add", "slotactionContextAdd()"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit", "slotactionContextEdit()"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete", "slotactionContextDelete()"},
    {&CMOXActions::actionContextDuplicate, "D&uplicate", &g_ppixmapDuplicate, "Duplicate", "slotactionContextDuplicate()"},
};

// The last command has no icon and, despite its text, is not checkable: it runs its handler like
// the others and holds no state.
const Expect kLabels[] = {
    {&CMOXActions::actionLabelsAdd, "Add...", &g_ppixmapAdd, "Create a label", "slotAddLabel()"},
    {&CMOXActions::actionLabelsView, "View...", &g_ppixmapView, "View the selected label", "slotViewLabel()"},
    {&CMOXActions::actionLabelsEdit, "Edit...", &g_ppixmapEdit, "Edit the selected label", "slotEditLabel()"},
    {&CMOXActions::actionLabelsDelete, "Delete", &g_ppixmapDelete, "Delete the selected labels", "slotDeleteLabel()"},
    {&CMOXActions::actionLabelsDuplicate, "Duplicate...", &g_ppixmapDuplicate, "Duplicate the selected label", "slotDuplicateLabel()"},
    {&CMOXActions::actionLabelsDiff, "Differences", &g_ppixmapDifferences, "Show label differences", "slotDiffLabels()"},
    {&CMOXActions::actionLabelsAttach, "Attach to %INTG_L%...", &g_ppixmapZQLogo, "Attach files in the label to an issue", "slotAttachLabel()"},
    {&CMOXActions::actionLabelsAddToCodeReview, "Add to Code Review...", &g_ppixmapAddToCodeReview, "Add files in the label to code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionLabelsToggleHidden, "Toggle Hidden", nullptr, "Toggle label hidden or shown", "slotToggleHiddenLabel()"},
};

const Expect kReports[] = {
    {&CMOXActions::actionReportsAdd, "Add...", &g_ppixmapAdd, "Create a report", "slotAdd()"},
    {&CMOXActions::actionReportsEdit, "Edit...", &g_ppixmapEdit, "Edit the selected report", "slotEdit()"},
    {&CMOXActions::actionReportsDelete, "Delete", &g_ppixmapDelete, "Delete the selected reports", "slotDelete()"},
    {&CMOXActions::actionReportsDuplicate, "Duplicate...", &g_ppixmapDuplicate, "Duplicate the selected report", "slotDuplicate()"},
    {&CMOXActions::actionReportsRun, "Run", nullptr, "Run selected report", "slotRun()"},
    {&CMOXActions::actionReportsMakePlugin, "Create Menu Item Plug-in", nullptr, "Create custom menu item plug-in for selected report", "slotMakePlugin()"},
};

// The sentinel is the third row. Closing and exiting name the same slot, so that slot is expected
// twice in the list of refused ones. The ampersand in the closing command's tip is compared as it
// stands.
const Expect kMOXAnalyzer[] = {
    {&CMOXActions::actionConnect, "Co&nnect to Server...", &g_ppixmapConnect, "Connect to a new server", "slotactionConnect()", 0, 0, kApp},
    {&CMOXActions::actionDisconnect, "Logout and &Disconnect", &g_ppixmapDisconnect, "Logout of current server", "slotactionDisconnect()", 0, 0, kApp},
    {&CMOXActions::actionConnectToRDBMS, "Connect Directly to &RDBMS...", &g_ppixmapSourceView, "Connect Directly to an RDBMS", "slotactionConnectToRDBMS()"},
    {&CMOXActions::actionClose, "&Close", nullptr, "&Close Tavrin MOX Analyze Utility", "slotactionExit()", 0, Qt::CTRL + Qt::Key_W},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application", "slotactionExit()"},
    {&CMOXActions::actionConfigureAnalyzeOptions, "&Options", nullptr, "Configure options for analyzing databases", "slotactionConfigureAnalyzeOptions()"},
    {&CMOXActions::actionAnalyze, "&Analyze Database", nullptr, "Analyze the database", "slotactionAnalyze()"},
    {&CMOXActions::actionRepair, "&Repair Database", nullptr, "Repair the database", "slotactionRepair()"},
    {&CMOXActions::actionCancelProcessing, "Cancel &Processing", nullptr, "Cancel processing", "slotactionCancelProcessing()"},
    {&CMOXActions::actionClearServerAssociation, "Clear &Server Association", nullptr, "Clear server association information", "slotactionClearServerAssociation()"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", "slotactionTavrinMOXHelp()", 0, Qt::Key_F1},
    {&CMOXActions::actionEmailTechSupport, "&Email Technical Support", &g_ppixmapWWWEmail, "Send an email to Vorlane technical support", "slotactionEmailTechSupport()", 0, 0, kApp},
    {&CMOXActions::actionHelpAbout, "&About", &g_ppixmapAbout, "View information about the Tavrin MOX Analyze Utility", "slotactionHelpAbout()"},
};

// Three of these entries also occur in kMOXAnalyzer, but not with equal contents: here the help
// command names another slot and the about command has no icon.
const Expect kStarTeam2TMOX[] = {
    {&CMOXActions::actionSelectProjects, "&Select Projects...", nullptr, "Select Projects To Convert", "slotSelectProjects()"},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application", "slotactionExit()"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", "slotactionTavrinMOXContents()", 0, Qt::Key_F1},
    {&CMOXActions::actionHelpAbout, "&About", nullptr, "About Tavrin MOX", "slotactionHelpAbout()"},
};

const Expect kCodeReviewList[] = {
    {&CMOXActions::actionCRCreateCodeReview, "Create Review...", &g_ppixmapCodeReviewCreate, "Create a new code review", "slotCreateCodeReview()"},
    {&CMOXActions::actionCROpenCodeReview, "Open Code Review...", &g_ppixmapCodeReviewOpen, "Open the selected code review", "slotOpenCodeReview()"},
    {&CMOXActions::actionCRStartCodeReview, "Start Code Review...", &g_ppixmapCodeReviewStart, "Start a code review", "slotStartCodeReview()"},
    {&CMOXActions::actionCRDelete, "Delete", &g_ppixmapDelete, "Delete the selected items", "slotDelete()"},
    {&CMOXActions::actionCRAddFiles, "Add Files", &g_ppixmapAddToCodeReview, "Add files to the selected code review", "slotAddFiles()"},
};

// The first row is the only one with a key, and its context confines that key to the file list;
// openKeyFollowsTheFileList presses it in both places.
const Expect kCodeReviewFiles[] = {
    {&CMOXActions::actionCRFilesOpenInTabs, "Open", nullptr, "Open code review file", "slotOpenFilesInTabs()", 0, Qt::CTRL + Qt::Key_O, kWidget},
    {&CMOXActions::actionCRFilesOpenInWindow, "Open in New Window", nullptr, "Open code review file in new window", "slotOpenFileInWindow()"},
    {&CMOXActions::actionCRFilesOpenWithConfigured, "Configured application", nullptr, "Open code review file with configured application", "slotOpenFilesWithConfigured()"},
    {&CMOXActions::actionCRFilesOpenWithGuiffy, "Guiffy", nullptr, "Open code review file with Guiffy", "slotOpenFilesWithGuiffy()"},
    {&CMOXActions::actionCRFilesOpenWithOther, "Other...", nullptr, "Open code review file with...", "slotOpenFilesWithOther()"},
    {&CMOXActions::actionCRFilesMarkAsComplete, "Mark as Completed", nullptr, "Mark code review as complete for selected files", "slotMarkAsComplete()"},
    {&CMOXActions::actionCRFilesUnmarkAsComplete, "Mark as Not Completed", nullptr, "Mark code review as not completed for selected files", "slotUnmarkAsComplete()"},
    {&CMOXActions::actionCRFilesDelete, "Delete", nullptr, "Delete code review file", "slotDeleteFiles()"},
    {&CMOXActions::actionCRFilesGoToFile, "Go to File", nullptr, "Open a source view window with this file selected", "slotGoToFile()"},
};

// Each row has the widget context although none has a key. The last two are made without text or
// tip, so their object names are what identifies them.
const Expect kCodeReviewComments[] = {
    {&CMOXActions::actionCommentAdd, "Add", nullptr, "Add comment", "slotAddComment()", 0, 0, kWidget},
    {&CMOXActions::actionCommentEdit, "Edit", nullptr, "Edit comment", "slotEditComment()", 0, 0, kWidget},
    {&CMOXActions::actionCommentMove, "Move", nullptr, "Move comment", "slotMoveComment()", 0, 0, kWidget},
    {&CMOXActions::actionCommentDelete, "Delete", nullptr, "Delete comment", "slotDeleteComment()", 0, 0, kWidget},
    {&CMOXActions::actionCommentAddress, "Mark as Addressed", nullptr, "Mark comment as addressed", "slotAddressComment()", 0, 0, kWidget},
    {&CMOXActions::actionCommentAddressAll, "Address All", nullptr, "Mark all comments as addressed", "slotAddressAllComments()", 0, 0, kWidget},
    {&CMOXActions::actionCommentFromVersion, "", nullptr, "", "slotSetVersionAsFrom()", 0, 0, kWidget, nullptr, "FromVersionAction"},
    {&CMOXActions::actionCommentToVersion, "", nullptr, "", "slotSetVersionAsTo()", 0, 0, kWidget, nullptr, "ToVersionAction"},
};

// Three kinds of row: checkable ones reached with their new state, three algorithms without a slot
// of their own because their group reports the choice, and two plain commands whose slots still
// take a bool. The algorithm rows stand at indexes 4 to 6 and carry 0, 1 and 2 as data.
const Expect kCodeReviewDiffOptions[] = {
    {&CMOXActions::actionDiffShowNotInReview, "Show differences for versions not included in review", nullptr, "Show differences for versions not included in review", "slotShowDifferencesNotInReviewToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDiffIgnoreCase, "Ignore case differences", nullptr, "Ignore case differences", "slotIgnoreCaseToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDiffIgnoreWS, "Ignore white space", nullptr, "Ignore white space differences", "slotIgnoreWSToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDiffIgnoreWSAmount, "Ignore white space changes", nullptr, "Ignore changes in the amount of whitespace", "slotIgnoreWSAmountToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDiffAlgorithmNormal, "Normal differences", nullptr, "Use the normal differences output", nullptr, kCheck, 0, kNone, nullptr, nullptr, 0},
    {&CMOXActions::actionDiffAlgorithmMinimal, "Minimal differences", nullptr, "Use the minimal differences output to try to find a smaller set of changes", nullptr, kCheck, 0, kNone, nullptr, nullptr, 1},
    {&CMOXActions::actionDiffAlgorithmFast, "Fast differences", nullptr, "Use the fast differences output for large files with scattered changes", nullptr, kCheck, 0, kNone, nullptr, nullptr, 2},
    {&CMOXActions::actionDiffSyntaxHighlighting, "Syntax highlighting", nullptr, "Enable or disable syntax highlighting", "slotSyntaxHighlightToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDiffSelectFont, "Font...", nullptr, "Select the text font", "slotSelectFont(bool)"},
    {&CMOXActions::actionDiffSetTabWidth, "Tab width...", nullptr, "Set the tab width", "slotSetTabWidth(bool)"},
};

// The first slot's name differs slightly from its counterpart in kCodeReviewDiffOptions
// ("Highlighting" instead of "Highlight"), so a receiver written for one group does not fit the
// other.
const Expect kViewEditDisplayOptions[] = {
    {&CMOXActions::actionDisplaySyntaxHighlighting, "Syntax highlighting", nullptr, "Enable or disable syntax highlighting", "slotSyntaxHighlightingToggled(bool)", kCheck | kToggle},
    {&CMOXActions::actionDisplaySelectFont, "Font...", nullptr, "Select the text font", "slotSelectFont(bool)"},
    {&CMOXActions::actionDisplaySetTabWidth, "Tab width...", nullptr, "Set the tab width", "slotSetTabWidth(bool)"},
};

struct GroupCase {
    CMOXActions::MOXActionGroup group;
    const char* name;
    const Expect* rows;
    int count;
    // Index of the row whose entry decides whether the group counts as built: if it is set, the
    // build makes nothing and returns false.
    int sentinel;
};

// Serves GroupCase and HeaderCase alike, because both list their fields in the same order. The
// count comes from sizeof, so the rows argument must be the array itself; a pointer would give a
// wrong count.
#define MOX_CASE(group, rows, sentinel) \
    {CMOXActions::group, #group, rows, int(sizeof rows / sizeof rows[0]), sentinel}

// The groups that connect commands to handlers. The headers have their own list below, and the
// main window's group is left to the tests that name it. CaseOf falls back to the first line.
const GroupCase kGroups[] = {
    MOX_CASE(ZazoRepoBrowserWindow, kZazoRepoBrowserWindow, 0),
    MOX_CASE(User, kUser, 0),
    MOX_CASE(History, kHistory, 0),
    MOX_CASE(Changelists, kChangelists, 1),
    MOX_CASE(RepositoryProperties, kRepositoryProperties, 0),
    MOX_CASE(MOXAnalyzer, kMOXAnalyzer, 2),
    MOX_CASE(StarTeam2TMOX, kStarTeam2TMOX, 0),
    MOX_CASE(BranchDiff, kBranchDiff, 0),
    MOX_CASE(AddFiles, kAddFiles, 0),
    MOX_CASE(Shelves, kShelves, 0),
    MOX_CASE(Security, kSecurity, 0),
    MOX_CASE(Labels, kLabels, 0),
    MOX_CASE(WorkingDirDiff, kWorkingDirDiff, 0),
    MOX_CASE(CodeReviewList, kCodeReviewList, 0),
    MOX_CASE(CodeReviewFiles, kCodeReviewFiles, 0),
    MOX_CASE(CodeReviewComments, kCodeReviewComments, 0),
    MOX_CASE(AnalyzeRisk, kAnalyzeRisk, 0),
    MOX_CASE(Reports, kReports, 0),
    MOX_CASE(CodeReviewDiffOptions, kCodeReviewDiffOptions, 0),
    MOX_CASE(ViewEditDisplayOptions, kViewEditDisplayOptions, 0),
};

// The algorithm rows have a null handler, so the tests put this signature in wherever a row's
// expected slot is needed.
constexpr const char* kAlgorithmHandler = "slotDiffAlgorithmChanged(QAction*)";

// A handler for each row of the group whose index the filter takes (rows
// reached through the algorithm group: one handler for the group, when the
// filter takes the first of them), named by the row's handler column.
template <class Take>
CMOXActions::Handlers HandlersFor(const GroupCase& group, Seen& seen, Take take) {
    // Every handler points at the given Seen both as its window and from its lambda, so that
    // object must be there whenever a command is triggered.
    CMOXActions::Handlers handlers;
    bool algorithms = false;
    for (int i = 0; i < group.count; ++i) {
        const Expect& row = group.rows[i];
        if (!row.handler) {
            // Only the first algorithm row is put to the filter, and its answer holds for the
            // whole group. With "even indexes", row 4 is taken and the one handler also serves row
            // 5, which the filter would refuse.
            if (!algorithms && take(i)) {
                CMOXActions::Handler handler;
                handler.group = &CMOXActions::actionGroupDiffAlgorithm;
                handler.window = &seen;
                handler.name = kAlgorithmHandler;
                handler.choose = [&seen](QAction* action) {
                    seen.hits.append(QString::fromLatin1(kAlgorithmHandler));
                    seen.flags.append(false);
                    seen.chosen = action;
                };
                handlers.push_back(handler);
            }
            // Set even when the filter refused, so that a later algorithm row cannot bring the
            // group's handler in after all.
            algorithms = true;
            continue;
        }
        if (!take(i)) continue;
        CMOXActions::Handler handler;
        // A handler names its row in one way only: through the command for a CMOXAction row,
        // otherwise through the entry.
        handler.entry = row.command ? nullptr : row.entry;
        handler.command = row.command;
        handler.window = &seen;
        handler.name = row.handler;
        const QString name = QString::fromLatin1(row.handler);
        // The name is captured as a copy, since the local string is gone when the command runs;
        // the recorder is captured by reference, so that the test sees the hits.
        handler.run = [&seen, name](bool on) {
            seen.hits.append(name);
            seen.flags.append(on);
        };
        handlers.push_back(handler);
    }
    return handlers;
}

// Takes each row, which gives a group with nothing left unconnected.
CMOXActions::Handlers HandlersFor(const GroupCase& group, Seen& seen) {
    return HandlersFor(group, seen, [](int) { return true; });
}

// For groups that stand in kGroups, as those the tests ask for do. For another one it returns the
// first case instead of failing, so add the group to the table before using it here.
const GroupCase& CaseOf(CMOXActions::MOXActionGroup group) {
    for (const GroupCase& c : kGroups)
        if (c.group == group) return c;
    return kGroups[0];
}

// A header row has fewer properties to compare, because tip, check behaviour, context and the lack
// of icon and key are the same for all columns and are checked in headersAsListed itself.
struct Column {
    QAction* CMOXActions::*entry;
    const char* text;
    // The state right after the build. It is not a lasting one: headersAsListed enables the action
    // afterwards and expects that to hold.
    bool disabled;
};

const Column kHistoryHeader[] = {
    {&CMOXActions::actionHistoryColVersion, "Version", false},
    {&CMOXActions::actionHistoryColUser, "User", false},
    {&CMOXActions::actionHistoryColTimestamp, "Timestamp", false},
    {&CMOXActions::actionHistoryColAction, "Action", true},
    {&CMOXActions::actionHistoryColChangelist, "Changelist", false},
    {&CMOXActions::actionHistoryColComments, "Comments", false},
    {&CMOXActions::actionHistoryColBranch, "Branch", false},
    {&CMOXActions::actionHistoryColFileName, "File Name", false},
    {&CMOXActions::actionHistoryColDestinationBranch, "Destination Branch", false},
    {&CMOXActions::actionHistoryColSourceBranch, "Source Branch", false},
    {&CMOXActions::actionHistoryColBranchVersion, "Branch Version", false},
    {&CMOXActions::actionHistoryColState, "State", false},
    {&CMOXActions::actionHistoryColLabel, "Label", false},
    {&CMOXActions::actionHistoryColRepositoryPath, "Repository Path", false},
};

// The file name column starts disabled; the other thirteen start enabled. None starts checked, so
// which columns are on is not set by the build.
const Column kListViewHeader[] = {
    {&CMOXActions::actionListColIcon, "Icon", false},
    {&CMOXActions::actionListColFilename, "Filename", true},
    {&CMOXActions::actionListColVersion, "Version", false},
    {&CMOXActions::actionListColStatus, "Status", false},
    {&CMOXActions::actionListColSize, "Size", false},
    {&CMOXActions::actionListColType, "Type", false},
    {&CMOXActions::actionListColLastCheckIn, "Last Check In", false},
    {&CMOXActions::actionListColCheckedOutBy, "Checked Out By", false},
    {&CMOXActions::actionListColCheckOutLocation, "Check Out Location", false},
    {&CMOXActions::actionListColCheckOutComputer, "Check Out Computer", false},
    {&CMOXActions::actionListColCheckOutDate, "Check Out Date", false},
    {&CMOXActions::actionListColLastModified, "Last Modified", false},
    {&CMOXActions::actionListColRepository, "Repository", false},
    {&CMOXActions::actionListColState, "State", false},
};

const Column kAnnotateHeader[] = {
    {&CMOXActions::actionAnnotateColUser, "User", false},
    {&CMOXActions::actionAnnotateColTimestamp, "Timestamp", false},
    {&CMOXActions::actionAnnotateColVersion, "Version", false},
    {&CMOXActions::actionAnnotateColEventType, "Event Type", false},
    {&CMOXActions::actionAnnotateColChangeType, "Change Type", false},
    {&CMOXActions::actionAnnotateColLineNumber, "Line #", false},
    {&CMOXActions::actionAnnotateColContent, "Content", true},
};

// The first column, which holds the shelf or file, is the disabled one here.
const Column kShelvesHeader[] = {
    {&CMOXActions::actionShelvesColShelfFile, "Shelf/File", true},
    {&CMOXActions::actionShelvesColOwner, "Owner", false},
    {&CMOXActions::actionShelvesColBranch, "Branch", false},
    {&CMOXActions::actionShelvesColChange, "Change", false},
    {&CMOXActions::actionShelvesColDescription, "Description", false},
    {&CMOXActions::actionShelvesColSharedWith, "Shared with users", false},
    {&CMOXActions::actionShelvesColVersion, "Version", false},
    {&CMOXActions::actionShelvesColDateShelved, "Date Shelved", false},
};

// Six of these entries also belong to kCodeReviewFilesHeader. The first row is the sentinel and is
// one of the six, so this header cannot be built on a table that already has the other.
const Column kCodeReviewListHeader[] = {
    {&CMOXActions::actionCRColReviewFile, "Code Review/File", true},
    {&CMOXActions::actionCRColFilename, "Filename", true},
    {&CMOXActions::actionCRColRepository, "Repository", false},
    {&CMOXActions::actionCRColVersions, "Versions", false},
    {&CMOXActions::actionCRColAuthors, "Authors", false},
    {&CMOXActions::actionCRColReviewers, "Reviewers", false},
    {&CMOXActions::actionCRColStatus, "Status", false},
    {&CMOXActions::actionCRColDueDate, "Due Date", false},
    {&CMOXActions::actionCRColNotes, "Notes", false},
    {&CMOXActions::actionCRColBranch, "Branch", false},
    {&CMOXActions::actionCRColID, "ID", false},
};

// Starts with an entry that the list header does not have, and that entry is the sentinel: this
// header can therefore follow the list header on one table, where it replaces the six shared
// entries. The first of them reads "File" here and "Code Review/File" there.
const Column kCodeReviewFilesHeader[] = {
    {&CMOXActions::actionCRColCompleted, "Completed", true},
    {&CMOXActions::actionCRColReviewFile, "File", true},
    {&CMOXActions::actionCRColFilename, "Filename", true},
    {&CMOXActions::actionCRColRepository, "Repository", false},
    {&CMOXActions::actionCRColVersions, "Versions", false},
    {&CMOXActions::actionCRColStatus, "Status", false},
    {&CMOXActions::actionCRColBranch, "Branch", false},
    {&CMOXActions::actionCRColUnaddressed, "# Unaddressed", false},
};

// Close to kListViewHeader, with a risk score and without the check-out date, but made of separate
// entries, so the two headers do not block each other.
const Column kAnalyzeRiskHeader[] = {
    {&CMOXActions::actionRiskColIcon, "Icon", false},
    {&CMOXActions::actionRiskColRiskScore, "Risk Score", false},
    {&CMOXActions::actionRiskColFilename, "Filename", true},
    {&CMOXActions::actionRiskColVersion, "Version", false},
    {&CMOXActions::actionRiskColStatus, "Status", false},
    {&CMOXActions::actionRiskColSize, "Size", false},
    {&CMOXActions::actionRiskColType, "Type", false},
    {&CMOXActions::actionRiskColLastCheckIn, "Last Check In", false},
    {&CMOXActions::actionRiskColCheckedOutBy, "Checked Out By", false},
    {&CMOXActions::actionRiskColCheckOutLocation, "Check Out Location", false},
    {&CMOXActions::actionRiskColCheckOutComputer, "Check Out Computer", false},
    {&CMOXActions::actionRiskColLastModified, "Last Modified", false},
    {&CMOXActions::actionRiskColRepository, "Repository", false},
    {&CMOXActions::actionRiskColState, "State", false},
};

// Keep the fields in the order of GroupCase, since MOX_CASE fills both types by position.
struct HeaderCase {
    CMOXActions::MOXActionGroup group;
    const char* name;
    const Column* rows;
    int count;
    int sentinel;
};

const HeaderCase kHeaders[] = {
    MOX_CASE(HistoryHeader, kHistoryHeader, 0),
    MOX_CASE(ListViewHeader, kListViewHeader, 0),
    MOX_CASE(AnnotateHeader, kAnnotateHeader, 0),
    MOX_CASE(ShelvesHeader, kShelvesHeader, 0),
    MOX_CASE(CodeReviewListHeader, kCodeReviewListHeader, 0),
    MOX_CASE(CodeReviewFilesHeader, kCodeReviewFilesHeader, 0),
    MOX_CASE(AnalyzeRiskHeader, kAnalyzeRiskHeader, 0),
};

#undef MOX_CASE

// The action a row's entry holds (a CMOXAction's menu action).
QAction* EntryOf(const CMOXActions& table, const Expect& row) {
    // A command that was not built yields null instead of being followed, so sentinelStopsTheGroup
    // can ask about rows that must not exist.
    if (row.command) return table.*row.command ? (table.*row.command)->m_pMenuAction : nullptr;
    return table.*row.entry;
}

// Returns what the table lists as the command: the CMOXAction itself for such rows, where EntryOf
// returns the menu action inside it. Use this one for HandlerName and the lists of commands, and
// EntryOf to trigger or to read properties.
QObject* CommandOf(const CMOXActions& table, const Expect& row) {
    if (row.command) return table.*row.command;
    return table.*row.entry;
}

// Counts from one: index 0 of the history group reads "History row 1" in a failure message.
QByteArray Where(const char* group, int index) { return QByteArray(group) + " row " + QByteArray::number(index + 1); }

}  // namespace

using tmoxqtest::CommandsOf;
using tmoxqtest::SameImage;

// Nearly all tests follow one pattern: a new owner and a new table, one build, then checks against
// the static rows. A table refuses to build a group twice, so state from one case must not reach
// the next.
class CMOXActionsGroupsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other tests and fills the pixmaps that the rows' icon addresses point to; if
    // it fails, QtTest skips the rest.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void commandsAsListed() {
        for (const GroupCase& group : kGroups) {
            // The owner is declared first and so destroyed last, after the table and the recorder.
            // The commands are its children and go with it.
            QObject owner;
            Seen seen;
            CMOXActions table(&owner);
            QVERIFY2(table.InitializeActionGroup(group.group, HandlersFor(group, seen)), group.name);
            const QList<QObject*> commands = CommandsOf(&owner);
            // The count is checked before the loop, which indexes the commands by row.
            QCOMPARE(commands.size(), group.count);
            for (int i = 0; i < group.count; ++i) {
                const Expect& row = group.rows[i];
                const QByteArray where = Where(group.name, i);
                // Compares identity and position together: a command stored in the wrong entry
                // fails just like one made in the wrong order.
                QVERIFY2(CommandOf(table, row) == commands.at(i), where.constData());
                QAction* action = EntryOf(table, row);
                QCOMPARE(action->text(), QString::fromUtf8(row.text));
                QCOMPARE(action->statusTip(), QString::fromUtf8(row.tip));
                // With no tool tip set, QAction derives one from its text. A new action with the
                // same text gives that derived form, so the test need not spell out how markers
                // and dots are removed.
                QCOMPARE(action->toolTip(), QAction(action->text()).toolTip());  // none set
                QVERIFY2(SameImage(action->icon(), row.icon), where.constData());
                // Compares the complete list, so a second, unexpected key fails too. A zero key
                // stands for an empty list, not for a list holding an empty sequence.
                QCOMPARE(action->shortcuts(), row.key ? QList<QKeySequence>{QKeySequence(row.key)} : QList<QKeySequence>{});
                QCOMPARE(int(action->shortcutContext()), row.context);
                QCOMPARE(action->isCheckable(), bool(row.flags & kCheck));
                QVERIFY2(!action->isChecked() && action->isEnabled() && !action->isSeparator(), where.constData());
                // A null name becomes a null string, which compares equal to the empty object name
                // of an action that was given none.
                QCOMPARE(action->objectName(), QString::fromUtf8(row.objectName));
                // An action without data returns an invalid QVariant, which differs from one
                // holding 0; the first algorithm needs that difference.
                QCOMPARE(action->data(), row.data < 0 ? QVariant() : QVariant(row.data));
                if (row.command) QVERIFY2(!(table.*row.command)->m_pToolbarAction, where.constData());
                // The menu action of a one-icon command belongs to that command, while a plain
                // action belongs directly to the owner.
                QCOMPARE(action->parent(), row.command ? static_cast<QObject*>(table.*row.command) : &owner);
            }
            // Both forms of the call, with a receiver and with handlers, must refuse the second
            // build. Comparing the children themselves, not just their number, shows that nothing
            // was added or replaced on the way.
            const QList<QObject*> before = owner.children();
            QVERIFY2(!table.InitializeActionGroup(group.group, nullptr), group.name);
            QVERIFY2(!table.InitializeActionGroup(group.group, HandlersFor(group, seen)), group.name);
            QCOMPARE(owner.children(), before);
        }
    }

    void headersAsListed() {
        for (const HeaderCase& header : kHeaders) {
            QObject owner;
            // A bare QObject has none of the slots a list would offer, and the build succeeds all
            // the same.
            QObject receiver;
            CMOXActions table(&owner);
            QVERIFY2(table.InitializeActionGroup(header.group, &receiver), header.name);
            const QList<QObject*> commands = CommandsOf(&owner);
            QCOMPARE(commands.size(), header.count);
            // The owner has no children besides the commands, so a header makes no exclusive
            // group.
            QCOMPARE(commands.size(), owner.children().size());
            for (int i = 0; i < header.count; ++i) {
                const Column& row = header.rows[i];
                QAction* action = table.*row.entry;
                QVERIFY2(action == commands.at(i), Where(header.name, i).constData());
                QCOMPARE(action->text(), QString::fromUtf8(row.text));
                QCOMPARE(action->statusTip(), QStringLiteral("Show/Hide Column"));
                QVERIFY(action->isCheckable() && !action->isChecked());
                QCOMPARE(action->isEnabled(), !row.disabled);
                QVERIFY(action->icon().isNull() && action->shortcuts().isEmpty());
                QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
                // No handler, yet not disabled for good: the list handles it.
                QVERIFY(table.IsBuilt(action) && table.HandlerName(action).isEmpty());
                // Tells an initially disabled column from a command that is blocked for lack of a
                // handler: this one accepts being enabled.
                action->setEnabled(true);
                QVERIFY(action->isEnabled());
            }
            QVERIFY2(table.NotBuiltCommands().isEmpty(), header.name);
            // The refused second build leaves the same command objects in place, which the next
            // line checks by pointer.
            QVERIFY(!table.InitializeActionGroup(header.group, &receiver));
            QCOMPARE(CommandsOf(&owner), commands);
        }
    }

    void handlersReached() {
        for (const GroupCase& group : kGroups) {
            QObject owner;
            Seen seen;
            CMOXActions table(&owner);
            // Each row gets a handler, and afterwards each command is triggered once. The recorder
            // named here must be the one that sees the calls, even after the second, refused
            // build.
            QVERIFY(table.InitializeActionGroup(group.group, HandlersFor(group, seen)));
            // A second build names other handlers and connects nothing more.
            Seen other;
            QVERIFY(!table.InitializeActionGroup(group.group, HandlersFor(group, other)));
            QVERIFY2(table.NotBuiltCommands().isEmpty(), group.name);
            for (int i = 0; i < group.count; ++i) {
                const Expect& row = group.rows[i];
                QAction* action = EntryOf(table, row);
                const char* handler = row.handler ? row.handler : kAlgorithmHandler;
                QCOMPARE(table.HandlerName(CommandOf(table, row)), QString::fromLatin1(handler));
                // Emptied for each row, so the comparison below proves that exactly one handler
                // ran, and just once, for this trigger.
                seen.hits.clear();
                seen.flags.clear();
                action->trigger();
                QVERIFY2(seen.hits == QStringList{QString::fromLatin1(handler)}, Where(group.name, i).constData());
                // The commands start unchecked, so the first trigger of a toggle switches it on
                // and its handler must be told true.
                if (row.flags & kToggle) QCOMPARE(seen.flags.first(), true);
                // The group's handler runs for three rows; the action it was handed is what tells
                // them apart.
                if (!row.handler) QCOMPARE(seen.chosen, action);
            }
            // Checked after all rows were triggered: a refused build that had still connected its
            // handlers would show up here.
            QVERIFY2(other.hits.isEmpty(), group.name);
        }
    }

    // A row its window gives no handler, and every row of a group built
    // with no receiver, exists, is enabled whenever the window enables it,
    // and triggers nothing; the table lists it as unconnected. The rows with
    // one work.
    void rowsWithoutAHandlerStayEnabledAndReachNothing() {
        for (const GroupCase& group : kGroups) {
            // Each group is built twice, on separate tables: with handlers for the rows at even
            // indexes, then with no receiver at all.
            for (const bool none : {false, true}) {
                QObject owner;
                Seen seen;
                CMOXActions table(&owner);
                // The same rule chooses the handlers to build and the results to expect, so the
                // two cannot drift apart.
                const auto bound = [none](int i) { return !none && i % 2 == 0; };
                if (none)
                    QVERIFY(table.InitializeActionGroup(group.group, nullptr));
                else
                    QVERIFY(table.InitializeActionGroup(group.group, HandlersFor(group, seen, bound)));
                QList<QObject*> unbound;
                QStringList expected;
                // Repeats the rule of HandlersFor: all algorithm rows share the fate of the first.
                // In the diff options that is row 4, which is even, so rows 4, 5 and 6 are
                // reached, and rows 1, 3, 7 and 9 are left unconnected.
                int firstAlgorithm = -1;
                for (int i = 0; i < group.count; ++i) {
                    const Expect& row = group.rows[i];
                    if (!row.handler && firstAlgorithm < 0) firstAlgorithm = i;
                    const bool hasHandler = bound(row.handler ? i : firstAlgorithm);
                    QObject* command = CommandOf(table, row);
                    QAction* action = EntryOf(table, row);
                    const QByteArray where = Where(group.name, i) + (none ? " (none)" : "");
                    // Collected in row order, because the table's list of unconnected commands is
                    // compared with it as a whole.
                    if (!hasHandler) unbound.append(command);
                    QVERIFY2(table.IsBuilt(command) && table.IsBuilt(action), where.constData());
                    // The name is empty exactly for the commands without a handler, which lets a
                    // caller ask about a single command.
                    QVERIFY2(table.HandlerName(command).isEmpty() == !hasHandler, where.constData());
                    QVERIFY2(action->isEnabled(), where.constData());
                    // The table's own function is used, in both its forms, because the point is
                    // that the table lets an unconnected command be switched off and on like any
                    // other.
                    if (row.command)
                        table.Enable(table.*row.command, false);
                    else
                        table.Enable(action, false);
                    QVERIFY2(!action->isEnabled(), where.constData());
                    if (row.command)
                        table.Enable(table.*row.command, true);
                    else
                        table.Enable(action, true);
                    QVERIFY2(action->isEnabled(), where.constData());
                    // Triggered after being enabled again: a disabled action ignores the trigger,
                    // and silence would then prove nothing about the connection.
                    action->trigger();
                    if (hasHandler) expected.append(QString::fromLatin1(row.handler ? row.handler : kAlgorithmHandler));
                }
                // Compared once after all rows, so a call made by a row without a handler would
                // break the sequence as well.
                QCOMPARE(seen.hits, expected);
                QCOMPARE(table.UnconnectedCommands(), unbound);
                QVERIFY2(table.NotBuiltCommands().isEmpty(), group.name);
            }
        }
    }

    // A receiver's slots are reached by name: with none, no command is
    // connected; with every slot, each command reaches its own (a toggle
    // with its new state, the algorithms through their group with the
    // command chosen); without one slot, that one connection is refused with
    // the toolkit's warning and its command triggers nothing. Every command
    // stays enabled either way.
    void receiverSlotsReachedByName() {
        const GroupCase& group = CaseOf(CMOXActions::CodeReviewDiffOptions);
        enum Receiver { kNoReceiver, kEverySlot, kTabWidthMissing };
        const struct {
            const char* name;
            Receiver receiver;
        } kCases[] = {
            {"no receiver", kNoReceiver},
            {"every slot", kEverySlot},
            {"the tab width's slot missing", kTabWidthMissing},
        };
        const QString tabWidth = QStringLiteral("slotSetTabWidth(bool)");
        for (const auto& c : kCases) {
            QObject pane;
            // Both receivers exist in each case, whether used or not, so the loop at the end can
            // show that the one not handed over received nothing.
            DiffOptionsReceiver everySlot;
            DiffOptionsWithoutTabWidth missingOne;
            // Held as a pointer to the base class, whose lists both receivers share. The slot
            // lookup still uses the real object, so the tab width's slot is found in the first
            // receiver and missing in the second.
            DiffOptionsWithoutTabWidth* receiver = c.receiver == kEverySlot         ? &everySlot
                                                   : c.receiver == kTabWidthMissing ? &missingOne
                                                                                    : nullptr;
            CMOXActions table(&pane);
            // Installed just before the build, because the refusals are reported while the
            // connections are being made.
            RefusedSlots refused;
            QVERIFY2(table.InitializeActionGroup(group.group, static_cast<QObject*>(receiver)), c.name);
            // With no receiver the list is empty too: no connection is attempted, so the toolkit
            // has nothing to refuse.
            QCOMPARE(refused.slotNames(),
                     c.receiver == kTabWidthMissing ? QStringList{tabWidth} : QStringList());
            QStringList expected;
            QList<bool> flags;
            QList<QObject*> unconnected;
            for (int i = 0; i < group.count; ++i) {
                const Expect& row = group.rows[i];
                QAction* action = EntryOf(table, row);
                const QByteArray where = QByteArray(c.name) + ", " + Where(group.name, i);
                const QString slot = QString::fromLatin1(row.handler ? row.handler : kAlgorithmHandler);
                // The one refused connection must not affect the others, so with the incomplete
                // receiver nine of the ten commands are still reached.
                const bool reached = receiver && !(c.receiver == kTabWidthMissing && slot == tabWidth);
                QVERIFY2(action->isEnabled() && table.IsBuilt(action), where.constData());
                // For a connection by name the table reports the slot without its parameters:
                // "slotIgnoreCaseToggled(bool)" gives "slotIgnoreCaseToggled".
                QCOMPARE(table.HandlerName(action),
                         reached ? slot.left(slot.indexOf(QLatin1Char('('))) : QString());
                if (!reached) unconnected.append(action);
                // Comes before the check for unreached rows, so that commands without a connection
                // are triggered as well and must stay silent.
                action->trigger();
                if (!reached) continue;
                expected.append(slot);
                // A toggle reports true on its first trigger. The algorithm slot records false by
                // its own rule, and the two plain commands send false because they are not
                // checkable.
                flags.append((row.flags & kToggle) != 0);
                if (!row.handler) QVERIFY2(receiver->chosen == action, where.constData());
            }
            QCOMPARE(table.UnconnectedCommands(), unconnected);
            for (DiffOptionsWithoutTabWidth* other :
                 {static_cast<DiffOptionsWithoutTabWidth*>(&everySlot), &missingOne}) {
                // With no receiver, neither object equals the null pointer, so both lists must be
                // empty.
                QCOMPARE(other->hits, other == receiver ? expected : QStringList());
                if (other == receiver) QCOMPARE(other->flags, flags);
            }
        }
        // The browser's one-icon commands connect their own triggered(bool).
        QObject browser;
        BrowserReceiver receiver;
        CMOXActions table(&browser);
        QVERIFY(table.InitializeActionGroup(CMOXActions::ZazoRepoBrowserWindow, &receiver));
        // Triggered in an order other than that of the rows, so the recorded sequence shows that
        // each command reaches its own slot.
        table.actionSetWorkingDir->m_pMenuAction->trigger();
        table.actionCreateRepo->m_pMenuAction->trigger();
        table.actionProperties->m_pMenuAction->trigger();
        QCOMPARE(receiver.hits, (QStringList{QStringLiteral("slotactionSetWorkingDir()"),
                                             QStringLiteral("slotactionCreateRepo()"),
                                             QStringLiteral("slotactionProperties()")}));
        QVERIFY(table.UnconnectedCommands().isEmpty());
    }

    // Each row of every window's group asks the receiver for the slot the
    // row names, by its signature (a receiver with none refuses them all, in
    // order; the algorithms' group once).
    void everyRowNamesItsSlot() {
        for (const GroupCase& group : kGroups) {
            // A plain QObject has none of the named slots, so each attempted connection leaves a
            // warning, and the warnings together list what the group asks for.
            QObject owner, receiver;
            CMOXActions table(&owner);
            RefusedSlots refused;
            QVERIFY2(table.InitializeActionGroup(group.group, &receiver), group.name);
            QStringList expected;
            for (int i = 0; i < group.count; ++i) {
                const char* slot = group.rows[i].handler ? group.rows[i].handler : kAlgorithmHandler;
                // A slot named by several rows is asked for once per row and is listed as often,
                // such as slotResetFilterOptions() twice for AddFiles. The algorithm rows are the
                // exception: their group makes one connection for all three.
                if (group.rows[i].handler || !expected.contains(QString::fromLatin1(slot)))
                    expected.append(QString::fromLatin1(slot));
            }
            QCOMPARE(refused.slotNames(), expected);
            // Counts commands, not connections: the diff options have eight refused slots but ten
            // unconnected commands.
            QCOMPARE(table.UnconnectedCommands().size(), group.count);
        }
    }

    // Handlers made from a window's member functions (its own, private, and
    // its base's): each reaches the member it names, with the checked flag or
    // the chosen command; a window gone takes its connections with it.
    void windowMembersAsHandlers() {
        QObject owner;
        CMOXActions table(&owner);
        // Held by pointer because the window is destroyed midway through the test, while the table
        // and its commands live on.
        auto window = std::make_unique<Window>();
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewDiffOptions, window->Handlers()));
        // The name reported for a member function is its bare name. An algorithm command reports
        // the handler of its group, although no handler names that command directly.
        QCOMPARE(table.HandlerName(table.actionDiffIgnoreCase), QStringLiteral("slotToggled"));
        QCOMPARE(table.HandlerName(table.actionDiffSetTabWidth), QStringLiteral("slotFromBase"));
        QCOMPARE(table.HandlerName(table.actionDiffAlgorithmFast), QStringLiteral("slotChosen"));
        table.actionDiffIgnoreCase->trigger();
        table.actionDiffSelectFont->trigger();
        table.actionDiffSetTabWidth->trigger();
        table.actionDiffAlgorithmFast->trigger();
        QCOMPARE(window->hits, (QStringList{QStringLiteral("toggled"), QStringLiteral("plain"), QStringLiteral("base"),
                                            QStringLiteral("chosen")}));
        // One flag for four calls: just the member that takes a bool received it.
        QCOMPARE(window->flags, QList<bool>{true});
        QCOMPARE(window->chosen, table.actionDiffAlgorithmFast);
        // The rows it gives nothing stay enabled and unconnected.
        QCOMPARE(table.UnconnectedCommands(),
                 (QList<QObject*>{table.actionDiffShowNotInReview, table.actionDiffIgnoreWS,
                                  table.actionDiffIgnoreWSAmount, table.actionDiffSyntaxHighlighting}));
        QVERIFY(table.actionDiffShowNotInReview->isEnabled() && table.NotBuiltCommands().isEmpty());
        // The connections must end with the window. Otherwise the two triggers below would call
        // members of a destroyed object. Nothing is compared afterwards; getting through them is
        // the check.
        window.reset();
        table.actionDiffSelectFont->trigger();
        table.actionDiffAlgorithmNormal->trigger();
    }

    // A handler must name a row of the group (or the exclusive group one
    // joins) and have its window and its call: otherwise, as for handlers
    // given to the main window's group or a header, nothing is made. The
    // group's first and last rows are its own.
    void handlersThatNameNoRowAreRefused() {
        Seen seen;
        // Builds a handler that is complete in each respect, so a case below fails for the one
        // thing it changes.
        const auto forEntry = [&seen](QAction* CMOXActions::*entry) {
            CMOXActions::Handler handler;
            handler.entry = entry;
            handler.window = &seen;
            handler.name = "handler";
            handler.run = [](bool) {};
            return handler;
        };
        CMOXActions::Handler forGroup;
        forGroup.group = &CMOXActions::actionGroupDiffAlgorithm;
        forGroup.window = &seen;
        forGroup.choose = [](QAction*) {};
        CMOXActions::Handler forCommand;
        forCommand.command = &CMOXActions::actionCreateRepo;
        forCommand.window = &seen;
        forCommand.run = [](bool) {};
        // Has a window and a call but names neither an entry, a command nor a group.
        CMOXActions::Handler forNothing;
        forNothing.window = &seen;
        forNothing.run = [](bool) {};
        CMOXActions::Handler noWindow = forEntry(&CMOXActions::actionReportsAdd);
        noWindow.window = nullptr;
        CMOXActions::Handler noCall = forEntry(&CMOXActions::actionReportsAdd);
        noCall.run = nullptr;
        CMOXActions::Handler groupWithoutChoice = forGroup;
        groupWithoutChoice.choose = nullptr;
        // Each refused case breaks one rule, and the accepted ones next to it show where the limit
        // lies. Where one of two handlers is wrong, the whole build is refused, the valid row
        // included. The main window's group and the headers refuse the handler form even with an
        // empty list, although they accept a receiver.
        const struct {
            const char* name;
            CMOXActions::MOXActionGroup group;
            CMOXActions::Handlers handlers;
            bool made;
        } kCases[] = {
            {"first row", CMOXActions::Reports, {forEntry(&CMOXActions::actionReportsAdd)}, true},
            {"last row", CMOXActions::Reports, {forEntry(&CMOXActions::actionReportsMakePlugin)}, true},
            {"another group's row", CMOXActions::Reports, {forEntry(&CMOXActions::actionLabelsAdd)}, false},
            {"one of two names another group's row", CMOXActions::Reports,
             {forEntry(&CMOXActions::actionReportsAdd), forEntry(&CMOXActions::actionLabelsAdd)}, false},
            {"an entry that is a one-icon command here", CMOXActions::ZazoRepoBrowserWindow,
             {forEntry(&CMOXActions::actionConnect)}, false},
            {"a one-icon command", CMOXActions::ZazoRepoBrowserWindow, {forCommand}, true},
            {"a one-icon command of another group", CMOXActions::Reports, {forCommand}, false},
            {"an exclusive group", CMOXActions::CodeReviewDiffOptions, {forGroup}, true},
            {"an exclusive group no row joins", CMOXActions::Reports, {forGroup}, false},
            {"no entry at all", CMOXActions::Reports, {forNothing}, false},
            {"no window", CMOXActions::Reports, {noWindow}, false},
            {"no call", CMOXActions::Reports, {noCall}, false},
            {"an exclusive group without its call", CMOXActions::CodeReviewDiffOptions, {groupWithoutChoice}, false},
            {"the main window's group", CMOXActions::MainWindow, {forEntry(&CMOXActions::actionConnect)}, false},
            {"the main window's group, none", CMOXActions::MainWindow, {}, false},
            {"a header", CMOXActions::HistoryHeader, {forEntry(&CMOXActions::actionHistoryColUser)}, false},
            {"a header, none", CMOXActions::HistoryHeader, {}, false},
            {"outside the groups", CMOXActions::MOXActionGroup(CMOXActions::ViewEditDisplayOptions + 1), {}, false},
        };
        for (const auto& c : kCases) {
            QObject owner;
            CMOXActions table(&owner);
            QVERIFY2(table.InitializeActionGroup(c.group, c.handlers) == c.made, c.name);
            // A refused build must leave the owner without any child, so the handlers have to be
            // checked before the first command is made; an accepted one must have made something.
            QVERIFY2(owner.children().isEmpty() != c.made, c.name);
        }
    }

    // Only the sentinel entry decides: set alone, it stops the whole group.
    void sentinelStopsTheGroup() {
        for (const GroupCase& group : kGroups) {
            QObject owner;
            CMOXActions table(&owner);
            const Expect& sentinel = group.rows[group.sentinel];
            // Sets the deciding entry by hand, in the form the group uses for it, with no build
            // before. The entry being set is thus the only sign the table has.
            if (sentinel.command)
                table.*sentinel.command = new CMOXAction(QIcon(), QString(), &owner);
            else
                table.*sentinel.entry = new QAction(&owner);
            QVERIFY2(!table.InitializeActionGroup(group.group, nullptr), group.name);
            // The one child is the object set above, so the refused build has added nothing.
            QCOMPARE(owner.children().size(), 1);
            // The remaining entries must still be null, the state a new table starts in.
            for (int i = 0; i < group.count; ++i)
                if (i != group.sentinel) QVERIFY2(!EntryOf(table, group.rows[i]), Where(group.name, i).constData());
        }
        for (const HeaderCase& header : kHeaders) {
            QObject owner;
            CMOXActions table(&owner);
            // The headers follow the same rule, with the first column as the deciding entry.
            table.*header.rows[header.sentinel].entry = new QAction(&owner);
            QVERIFY2(!table.InitializeActionGroup(header.group, nullptr), header.name);
            QCOMPARE(owner.children().size(), 1);
        }
    }

    void usersAndSecurityShareFourEntries() {
        QObject owner;
        // Two recorders, one per group, because the shared entries name the same slots and the
        // hits alone could not tell which group's handler ran.
        Seen users, security;
        const GroupCase& userGroup = CaseOf(CMOXActions::User);
        const GroupCase& securityGroup = CaseOf(CMOXActions::Security);
        CMOXActions table(&owner);
        QVERIFY(table.InitializeActionGroup(CMOXActions::User, HandlersFor(userGroup, users)));
        // Refused as a whole because the shared first entry is already set, so the duplicate
        // command, which only this group has, is not made either.
        QVERIFY(!table.InitializeActionGroup(CMOXActions::Security, HandlersFor(securityGroup, security)));
        QCOMPARE(owner.children().size(), 5);
        QVERIFY(!table.actionContextDuplicate);
        table.actionContextView->trigger();
        QCOMPARE(users.hits, QStringList{QStringLiteral("slotactionContextView()")});
        QVERIFY(security.hits.isEmpty());

        // The reverse order on a new table: whichever group comes first decides whether the table
        // gets the duplicate or the retrieve command.
        QObject otherOwner;
        CMOXActions other(&otherOwner);
        QVERIFY(other.InitializeActionGroup(CMOXActions::Security, HandlersFor(securityGroup, security)));
        QVERIFY(!other.InitializeActionGroup(CMOXActions::User, HandlersFor(userGroup, users)));
        QVERIFY(!other.actionContextRetrieve && other.actionContextDuplicate);
        QCOMPARE(otherOwner.children().size(), 5);
    }

    // Each header's initialiser takes a receiver like every group's; it is
    // passed over: the commands are made, none disabled for good, once per
    // table.
    void headersTakeAReceiverAndPassItOver() {
        using Initializer = bool (CMOXActions::*)(QObject*);
        // The initialisers are called directly instead of through InitializeActionGroup, so each
        // must handle the receiver and the repeated call by itself.
        const Initializer initializers[] = {
            &CMOXActions::InitializeHistoryHeaderGroup,      &CMOXActions::InitializeListViewHeaderGroup,
            &CMOXActions::InitializeAnnotateHeaderGroup,     &CMOXActions::InitializeShelvesHeaderGroup,
            &CMOXActions::InitializeCodeReviewListHeaderGroup, &CMOXActions::InitializeCodeReviewFilesHeaderGroup,
            &CMOXActions::InitializeAnalyzeRiskHeaderGroup,
        };
        for (const Initializer initialize : initializers) {
            QObject owner, receiver;
            CMOXActions table(&owner);
            QVERIFY((table.*initialize)(&receiver));
            const QList<QAction*> made = owner.findChildren<QAction*>();
            // Guards the loop below, which would pass without checking anything if no action had
            // been made.
            QVERIFY(!made.isEmpty());
            for (QAction* action : made) QVERIFY(table.IsBuilt(action));
            QVERIFY(!(table.*initialize)(&receiver));
            QCOMPARE(owner.findChildren<QAction*>().size(), made.size());
        }
    }

    void codeReviewHeadersShareSixEntries() {
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewListHeader, nullptr));
        // A guarded pointer, because the next build overwrites the entry: it turns null if the
        // replaced action gets deleted.
        QPointer<QAction> listFirst = table.actionCRColReviewFile;
        QAction* authors = table.actionCRColAuthors;
        QCOMPARE(listFirst->text(), QStringLiteral("Code Review/File"));
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewFilesHeader, nullptr));
        // Eleven from the list header and eight from the files header. The six shared entries now
        // point at the newer actions, and the older six stay as children of the owner.
        QCOMPARE(owner.children().size(), 11 + 8);
        QCOMPARE(table.actionCRColReviewFile->text(), QStringLiteral("File"));
        QVERIFY(table.actionCRColReviewFile != listFirst);
        QVERIFY(listFirst && listFirst->parent() == &owner);
        // An entry that only the list header has keeps its first action.
        QCOMPARE(table.actionCRColAuthors, authors);
        // The commands of the second build follow the eleven of the first, and the filename is the
        // third files column, hence position 13.
        QCOMPARE(table.actionCRColFilename, CommandsOf(&owner).at(11 + 2));

        QObject otherOwner;
        CMOXActions other(&otherOwner);
        QVERIFY(other.InitializeActionGroup(CMOXActions::CodeReviewFilesHeader, nullptr));
        // In this order the second build fails: the files header has already set the entry by
        // which the list header decides, so the columns that only the list has are not made.
        QVERIFY(!other.InitializeActionGroup(CMOXActions::CodeReviewListHeader, nullptr));
        QCOMPARE(otherOwner.children().size(), 8);
        QVERIFY(!other.actionCRColAuthors);
    }

    // The browser's entries are the main window's: on the main window's own
    // table the group is already there.
    void repositoryBrowserEntriesAreTheMainWindows() {
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        QPointer<CMOXAction> createRepo = table.actionCreateRepo;
        QVERIFY(!table.InitializeActionGroup(CMOXActions::ZazoRepoBrowserWindow, nullptr));
        QCOMPARE(table.actionCreateRepo, createRepo.data());
        // The main window gives this command a toolbar action as well, which the browser's own
        // build leaves null. Its presence shows that the main window's version was kept.
        QVERIFY(table.actionCreateRepo->m_pToolbarAction);
    }

    void diffAlgorithmsAreExclusive() {
        QObject pane;
        Seen filePane;
        CMOXActions table(&pane);
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewDiffOptions,
                                            HandlersFor(CaseOf(CMOXActions::CodeReviewDiffOptions), filePane)));
        QActionGroup* algorithms = table.actionGroupDiffAlgorithm;
        QVERIFY(algorithms && algorithms->isExclusive());
        QCOMPARE(algorithms->parent(), &pane);
        // Three members in the order of their rows, so no other option of the group can be
        // unchecked by choosing an algorithm.
        QCOMPARE(algorithms->actions(), (QList<QAction*>{table.actionDiffAlgorithmNormal, table.actionDiffAlgorithmMinimal,
                                                        table.actionDiffAlgorithmFast}));
        // The group is made before its first member.
        QCOMPARE(pane.children().indexOf(algorithms), pane.children().indexOf(table.actionDiffAlgorithmNormal) - 1);
        // Sets a starting choice; setChecked does not emit triggered. The loop then has something
        // to move away from.
        table.actionDiffAlgorithmNormal->setChecked(true);
        // The second round picks the algorithm that is already chosen: nothing changes in the
        // check marks, yet the handler runs again, so a handler must cope with an unchanged
        // choice.
        for (int twice = 0; twice < 2; ++twice) {
            filePane.hits.clear();
            table.actionDiffAlgorithmMinimal->trigger();
            QCOMPARE(filePane.hits, QStringList{QStringLiteral("slotDiffAlgorithmChanged(QAction*)")});
            QCOMPARE(filePane.chosen, table.actionDiffAlgorithmMinimal);
            // The data set at the build is what a handler can read the choice from: 1 for the
            // minimal algorithm.
            QCOMPARE(filePane.chosen->data().toInt(), 1);
            QVERIFY(table.actionDiffAlgorithmMinimal->isChecked());
            QVERIFY(!table.actionDiffAlgorithmNormal->isChecked() && !table.actionDiffAlgorithmFast->isChecked());
        }
        filePane.hits.clear();
        filePane.flags.clear();
        // The first trigger switches the option on, the second off again, and the font command is
        // not checkable, which gives the flags true, false, false.
        table.actionDiffIgnoreCase->trigger();
        table.actionDiffIgnoreCase->trigger();
        table.actionDiffSelectFont->trigger();
        QCOMPARE(filePane.hits, (QStringList{QStringLiteral("slotIgnoreCaseToggled(bool)"),
                                             QStringLiteral("slotIgnoreCaseToggled(bool)"),
                                             QStringLiteral("slotSelectFont(bool)")}));
        QCOMPARE(filePane.flags, (QList<bool>{true, false, false}));
        QVERIFY(table.actionDiffIgnoreCase->parent() == &pane);
    }

    void addFilesViewModesAndFilters() {
        QObject browser;
        Seen receiver;
        CMOXActions table(&browser);
        QVERIFY(table.InitializeActionGroup(CMOXActions::AddFiles, HandlersFor(CaseOf(CMOXActions::AddFiles), receiver)));
        table.actionViewList->trigger();
        QVERIFY(table.actionViewList->isChecked() && !table.actionViewDetails->isChecked());
        // The two view modes are checkable but belong to no exclusive group, so checking one does
        // not clear the other; keeping them in step is up to the window's handlers.
        QVERIFY(!table.actionViewList->actionGroup());
        // Drops the hit of the view mode above, so that just the two filters are compared.
        receiver.hits.clear();
        table.actionShowSymbolicLinks->trigger();
        table.actionShowHiddenFiles->trigger();
        QCOMPARE(receiver.hits, (QStringList{QStringLiteral("slotResetFilterOptions()"),
                                             QStringLiteral("slotResetFilterOptions()")}));
    }

    // Ctrl+O opens the review files only while their list (or a child) has focus.
    void openKeyFollowsTheFileList() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* files = new QListWidget;
        auto* elsewhere = new QLineEdit;
        layout->addWidget(files);
        layout->addWidget(elsewhere);
        Seen receiver;
        CMOXActions table(&window);
        QVERIFY(table.InitializeActionGroup(CMOXActions::CodeReviewFiles,
                                            HandlersFor(CaseOf(CMOXActions::CodeReviewFiles), receiver)));
        // The key's context follows the widgets an action has been added to. Without this line the
        // list would not have the action, and its focus would not matter.
        files->addAction(table.actionCRFilesOpenInTabs);
        window.show();
        window.activateWindow();
        // Focus and shortcuts depend on the window being active, so the keys must not be sent
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        files->setFocus();
        QTest::keyClick(files, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(receiver.hits, QStringList{QStringLiteral("slotOpenFilesInTabs()")});
        elsewhere->setFocus();
        QTest::keyClick(elsewhere, Qt::Key_O, Qt::ControlModifier);
        // Still the one hit from the list: with the line edit focused, which is a sibling of the
        // list and not its child, the key does not reach the command.
        QCOMPARE(receiver.hits.size(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXActionsGroupsTest)
#include "CMOXActionsGroups_test.moc"
