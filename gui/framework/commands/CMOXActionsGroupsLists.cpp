// The groups of the list windows (users, security groups, labels, reports)
// and of two utility windows that no window of the client builds (the
// database analyzer and the StarTeam conversion tool). Every command gets a
// key sequence (empty unless a row gives one) and a status tip.
#include <QAction>

#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

using namespace MOXActionGroups;

namespace {

// The first four entries are shared with the security groups' table below;
// the view entry is the sentinel of both.
const Row kUser[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete"},
    {&CMOXActions::actionContextRetrieve, "&Retrieve Global User", &g_ppixmapRetrieve, "Retrieve Global User"},
};

// The five signatures follow the rows of kUser. The first four also stand in the security table,
// so a receiver's class, not the slot name, decides what View, Add, Edit and Delete act on.
const char* const kUserSlots[] = {
    "slotactionContextView()",   "slotactionContextAdd()",      "slotactionContextEdit()",
    "slotactionContextDelete()", "slotactionContextRetrieve()",
};

// Differs from the users' table in its last row alone. The ampersand marks the mnemonic letter:
// Duplicate uses U because D already belongs to Delete, and a letter used twice in a Qt menu moves
// between the matching entries instead of running one.
const Row kSecurity[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete"},
    {&CMOXActions::actionContextDuplicate, "D&uplicate", &g_ppixmapDuplicate, "Duplicate"},
};

// The fifth slot must be the duplicate one here, where the users' table has the retrieve one; the
// other four are the same in both.
const char* const kSecuritySlots[] = {
    "slotactionContextView()",   "slotactionContextAdd()",       "slotactionContextEdit()",
    "slotactionContextDelete()", "slotactionContextDuplicate()",
};

// %INTG_L% is a marker inside the text, not wording for the user, so it has to keep its exact
// spelling when the text is changed. Toggle Hidden is an ordinary command without kCheckable: it
// shows no state, and its slot gets none and has to find out from the selected label.
const Row kLabels[] = {
    {&CMOXActions::actionLabelsAdd, "Add...", &g_ppixmapAdd, "Create a label"},
    {&CMOXActions::actionLabelsView, "View...", &g_ppixmapView, "View the selected label"},
    {&CMOXActions::actionLabelsEdit, "Edit...", &g_ppixmapEdit, "Edit the selected label"},
    {&CMOXActions::actionLabelsDelete, "Delete", &g_ppixmapDelete, "Delete the selected labels"},
    {&CMOXActions::actionLabelsDuplicate, "Duplicate...", &g_ppixmapDuplicate, "Duplicate the selected label"},
    {&CMOXActions::actionLabelsDiff, "Differences", &g_ppixmapDifferences, "Show label differences"},
    {&CMOXActions::actionLabelsAttach, "Attach to %INTG_L%...", &g_ppixmapZQLogo, "Attach files in the label to an issue"},
    {&CMOXActions::actionLabelsAddToCodeReview, "Add to Code Review...", &g_ppixmapAddToCodeReview, "Add files in the label to code review"},
    {&CMOXActions::actionLabelsToggleHidden, "Toggle Hidden", nullptr, "Toggle label hidden or shown"},
};

// Three signatures to a line, nine in all for nine rows. The seventh, slotAttachLabel(), belongs
// to the row with the marker in its text.
const char* const kLabelsSlots[] = {
    "slotAddLabel()",    "slotViewLabel()",       "slotEditLabel()",
    "slotDeleteLabel()", "slotDuplicateLabel()",  "slotDiffLabels()",
    "slotAttachLabel()", "slotAddToCodeReview()", "slotToggleHiddenLabel()",
};

// The last two rows have a null icon, so Run and the plug-in command show text alone.
const Row kReports[] = {
    {&CMOXActions::actionReportsAdd, "Add...", &g_ppixmapAdd, "Create a report"},
    {&CMOXActions::actionReportsEdit, "Edit...", &g_ppixmapEdit, "Edit the selected report"},
    {&CMOXActions::actionReportsDelete, "Delete", &g_ppixmapDelete, "Delete the selected reports"},
    {&CMOXActions::actionReportsDuplicate, "Duplicate...", &g_ppixmapDuplicate, "Duplicate the selected report"},
    {&CMOXActions::actionReportsRun, "Run", nullptr, "Run selected report"},
    {&CMOXActions::actionReportsMakePlugin, "Create Menu Item Plug-in", nullptr, "Create custom menu item plug-in for selected report"},
};

// The names are general, such as slotAdd() and slotDelete(). That does not clash with other groups
// that use the same names, because a signature is meant for the receiver given to this group.
const char* const kReportsSlots[] = {
    "slotAdd()", "slotEdit()", "slotDelete()", "slotDuplicate()", "slotRun()", "slotMakePlugin()",
};

// Rows 1, 2, 5, 11, 12 and 13 fill main-window entries; only 1, 2 and 12
// work application-wide. No window builds the group, so no command has a
// handler.
const Row kMOXAnalyzer[] = {
    {&CMOXActions::actionConnect, "Co&nnect to Server...", &g_ppixmapConnect, "Connect to a new server", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionDisconnect, "Logout and &Disconnect", &g_ppixmapDisconnect, "Logout of current server", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionConnectToRDBMS, "Connect Directly to &RDBMS...", &g_ppixmapSourceView, "Connect Directly to an RDBMS"},
    {&CMOXActions::actionClose, "&Close", nullptr, "&Close Tavrin MOX Analyze Utility", 0, Qt::CTRL + Qt::Key_W},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application"},
    {&CMOXActions::actionConfigureAnalyzeOptions, "&Options", nullptr, "Configure options for analyzing databases"},
    {&CMOXActions::actionAnalyze, "&Analyze Database", nullptr, "Analyze the database"},
    {&CMOXActions::actionRepair, "&Repair Database", nullptr, "Repair the database"},
    {&CMOXActions::actionCancelProcessing, "Cancel &Processing", nullptr, "Cancel processing"},
    {&CMOXActions::actionClearServerAssociation, "Clear &Server Association", nullptr, "Clear server association information"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", 0, Qt::Key_F1},
    {&CMOXActions::actionEmailTechSupport, "&Email Technical Support", &g_ppixmapWWWEmail, "Send an email to Vorlane technical support", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionHelpAbout, "&About", &g_ppixmapAbout, "View information about the Tavrin MOX Analyze Utility"},
};

// The fourth and fifth entries are the same on purpose of the pairing: Close and Exit are separate
// rows, and both name slotactionExit(). The repeated line must stay, since without it each later
// command would move up by one and Exit would get slotactionConfigureAnalyzeOptions().
const char* const kMOXAnalyzerSlots[] = {
    "slotactionConnect()",
    "slotactionDisconnect()",
    "slotactionConnectToRDBMS()",
    "slotactionExit()",
    "slotactionExit()",
    "slotactionConfigureAnalyzeOptions()",
    "slotactionAnalyze()",
    "slotactionRepair()",
    "slotactionCancelProcessing()",
    "slotactionClearServerAssociation()",
    "slotactionTavrinMOXHelp()",
    "slotactionEmailTechSupport()",
    "slotactionHelpAbout()",
};

// Rows 2 to 4 fill main-window entries; About has no icon here. No window
// builds the group, so no command has a handler.
const Row kStarTeam2TMOX[] = {
    {&CMOXActions::actionSelectProjects, "&Select Projects...", nullptr, "Select Projects To Convert"},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", 0, Qt::Key_F1},
    {&CMOXActions::actionHelpAbout, "&About", nullptr, "About Tavrin MOX"},
};

// The help row names slotactionTavrinMOXContents(), while the analyzer's table names
// slotactionTavrinMOXHelp() for the same actionTavrinMOXHelp entry. The slot belongs to the group
// and not to the entry.
const char* const kStarTeam2TMOXSlots[] = {
    "slotSelectProjects()",
    "slotactionExit()",
    "slotactionTavrinMOXContents()",
    "slotactionHelpAbout()",
};

// Index 0 is the View entry, actionContextView.
const Group kUserGroup = MakeGroup(kUser, 0, kUserSlots);
// The sentinel is the same entry as the users' group has, so once either group is built on a
// CMOXActions object, the other counts as built there too. The two need separate objects.
const Group kSecurityGroup = MakeGroup(kSecurity, 0, kSecuritySlots);
// The sentinel is actionLabelsAdd, which no other table here fills.
const Group kLabelsGroup = MakeGroup(kLabels, 0, kLabelsSlots);
// The sentinel is actionReportsAdd; like the labels' one, it belongs to this group alone among the
// tables here.
const Group kReportsGroup = MakeGroup(kReports, 0, kReportsSlots);
// The sentinel is the third row, the group's first entry of its own.
const Group kMOXAnalyzerGroup = MakeGroup(kMOXAnalyzer, 2, kMOXAnalyzerSlots);
// Select Projects can be the sentinel at index 0 because it is the one row that does not fill a
// main-window entry. If another row were put above it, the index would have to follow.
const Group kStarTeam2TMOXGroup = MakeGroup(kStarTeam2TMOX, 0, kStarTeam2TMOXSlots);

}  // namespace

// Gives the constant for a group of this family, or null for an enumerator that belongs elsewhere.
// The constants live as long as the program, so the caller borrows the pointer and frees nothing.
const Group* MOXActionGroups::ListWindowGroup(CMOXActions::MOXActionGroup group) {
    switch (group) {
        case CMOXActions::User:
            return &kUserGroup;
        case CMOXActions::Security:
            return &kSecurityGroup;
        case CMOXActions::Labels:
            return &kLabelsGroup;
        case CMOXActions::Reports:
            return &kReportsGroup;
        case CMOXActions::MOXAnalyzer:
            return &kMOXAnalyzerGroup;
        case CMOXActions::StarTeam2TMOX:
            return &kStarTeam2TMOXGroup;
        // Enumerators of the other families, such as the code review or file window groups, end
        // here and give null, so a caller has to test the result before using it.
        default:
            return nullptr;
    }
}

// The receiver has to offer the slots of kUserSlots, including the retrieve one that the security
// group does not use.
bool CMOXActions::InitializeUser(QObject* receiver) { return BuildGroup(kUserGroup, {}, receiver); }

// Needs a CMOXActions object on which the users' group has not been built, because both groups
// share the View sentinel.
bool CMOXActions::InitializeSecurityGroup(QObject* receiver) {
    return BuildGroup(kSecurityGroup, {}, receiver);
}

// Passes on BuildGroup's result; the commands are connected to the nine slots named in
// kLabelsSlots.
bool CMOXActions::InitializeLabelsGroup(QObject* receiver) { return BuildGroup(kLabelsGroup, {}, receiver); }

// The receiver's slots have short names without the word report, so a receiver that also serves
// another group with a slotAdd() or slotDelete() would get both groups' commands in the same slot.
bool CMOXActions::InitializeReportsGroup(QObject* receiver) {
    return BuildGroup(kReportsGroup, {}, receiver);
}

// Because the sentinel is the RDBMS entry, an object that already has Connect and Disconnect from
// the main window still counts as not built for this group.
bool CMOXActions::InitializeMOXAnalyzerGroup(QObject* receiver) {
    return BuildGroup(kMOXAnalyzerGroup, {}, receiver);
}

// An Exit, Help or About entry that is already present does not mark this group as built; only
// Select Projects does.
bool CMOXActions::InitializeStarTeam2TMOXGroup(QObject* receiver) {
    return BuildGroup(kStarTeam2TMOXGroup, {}, receiver);
}
