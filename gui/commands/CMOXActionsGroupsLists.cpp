// The groups of the list windows (users, security groups, labels, reports)
// and of two utility windows that no window of the client builds (the
// database analyzer and the StarTeam conversion tool). Every command gets a
// key sequence (empty unless a row gives one) and a status tip.
#include <QAction>

#include "gui/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

using namespace MOXActionGroups;

namespace {

// The first four entries are shared with the security groups' table below;
// the view entry is the sentinel of both.
const Row kUser[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View", "slotactionContextView()"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add", "slotactionContextAdd()"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit", "slotactionContextEdit()"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete", "slotactionContextDelete()"},
    {&CMOXActions::actionContextRetrieve, "&Retrieve Global User", &g_ppixmapRetrieve, "Retrieve Global User", "slotactionContextRetrieve()"},
};

const Row kSecurity[] = {
    {&CMOXActions::actionContextView, "&View", &g_ppixmapView, "View", "slotactionContextView()"},
    {&CMOXActions::actionContextAdd, "&Add", &g_ppixmapAdd, "Add", "slotactionContextAdd()"},
    {&CMOXActions::actionContextEdit, "&Edit", &g_ppixmapEdit, "Edit", "slotactionContextEdit()"},
    {&CMOXActions::actionContextDelete, "&Delete", &g_ppixmapDelete, "Delete", "slotactionContextDelete()"},
    {&CMOXActions::actionContextDuplicate, "D&uplicate", &g_ppixmapDuplicate, "Duplicate", "slotactionContextDuplicate()"},
};

const Row kLabels[] = {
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

const Row kReports[] = {
    {&CMOXActions::actionReportsAdd, "Add...", &g_ppixmapAdd, "Create a report", "slotAdd()"},
    {&CMOXActions::actionReportsEdit, "Edit...", &g_ppixmapEdit, "Edit the selected report", "slotEdit()"},
    {&CMOXActions::actionReportsDelete, "Delete", &g_ppixmapDelete, "Delete the selected reports", "slotDelete()"},
    {&CMOXActions::actionReportsDuplicate, "Duplicate...", &g_ppixmapDuplicate, "Duplicate the selected report", "slotDuplicate()"},
    {&CMOXActions::actionReportsRun, "Run", nullptr, "Run selected report", "slotRun()"},
    {&CMOXActions::actionReportsMakePlugin, "Create Menu Item Plug-in", nullptr, "Create custom menu item plug-in for selected report", "slotMakePlugin()"},
};

// Rows 1, 2, 5, 11, 12 and 13 fill main-window entries; only 1, 2 and 12
// work application-wide. Close and Exit reach the same slot.
const Row kMOXAnalyzer[] = {
    {&CMOXActions::actionConnect, "Co&nnect to Server...", &g_ppixmapConnect, "Connect to a new server", "slotactionConnect()", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionDisconnect, "Logout and &Disconnect", &g_ppixmapDisconnect, "Logout of current server", "slotactionDisconnect()", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionConnectToRDBMS, "Connect Directly to &RDBMS...", &g_ppixmapSourceView, "Connect Directly to an RDBMS", "slotactionConnectToRDBMS()"},
    {&CMOXActions::actionClose, "&Close", nullptr, "&Close Tavrin MOX Analyze Utility", "slotactionExit()", 0, Qt::CTRL + Qt::Key_W},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application", "slotactionExit()"},
    {&CMOXActions::actionConfigureAnalyzeOptions, "&Options", nullptr, "Configure options for analyzing databases", "slotactionConfigureAnalyzeOptions()"},
    {&CMOXActions::actionAnalyze, "&Analyze Database", nullptr, "Analyze the database", "slotactionAnalyze()"},
    {&CMOXActions::actionRepair, "&Repair Database", nullptr, "Repair the database", "slotactionRepair()"},
    {&CMOXActions::actionCancelProcessing, "Cancel &Processing", nullptr, "Cancel processing", "slotactionCancelProcessing()"},
    {&CMOXActions::actionClearServerAssociation, "Clear &Server Association", nullptr, "Clear server association information", "slotactionClearServerAssociation()"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", "slotactionTavrinMOXHelp()", 0, Qt::Key_F1},
    {&CMOXActions::actionEmailTechSupport, "&Email Technical Support", &g_ppixmapWWWEmail, "Send an email to Vorlane technical support", "slotactionEmailTechSupport()", 0, 0, Qt::ApplicationShortcut},
    {&CMOXActions::actionHelpAbout, "&About", &g_ppixmapAbout, "View information about the Tavrin MOX Analyze Utility", "slotactionHelpAbout()"},
};

// Rows 2 to 4 fill main-window entries; help reaches a contents slot and
// About has no icon here.
const Row kStarTeam2TMOX[] = {
    {&CMOXActions::actionSelectProjects, "&Select Projects...", nullptr, "Select Projects To Convert", "slotSelectProjects()"},
    {&CMOXActions::actionExit, "E&xit", nullptr, "Quit the application", "slotactionExit()"},
    {&CMOXActions::actionTavrinMOXHelp, "&Tavrin MOX Help", &g_ppixmapTavrinMOXHelp, "View help", "slotactionTavrinMOXContents()", 0, Qt::Key_F1},
    {&CMOXActions::actionHelpAbout, "&About", nullptr, "About Tavrin MOX", "slotactionHelpAbout()"},
};

}  // namespace

bool CMOXActions::InitializeUser(QObject* receiver) { return Build(*this, MakeGroup(kUser, 0), receiver); }

bool CMOXActions::InitializeSecurityGroup(QObject* receiver) {
    return Build(*this, MakeGroup(kSecurity, 0), receiver);
}

bool CMOXActions::InitializeLabelsGroup(QObject* receiver) {
    return Build(*this, MakeGroup(kLabels, 0), receiver);
}

bool CMOXActions::InitializeReportsGroup(QObject* receiver) {
    return Build(*this, MakeGroup(kReports, 0), receiver);
}

// The sentinel is the third row, the group's first entry of its own.
bool CMOXActions::InitializeMOXAnalyzerGroup(QObject* receiver) {
    return Build(*this, MakeGroup(kMOXAnalyzer, 2), receiver);
}

bool CMOXActions::InitializeStarTeam2TMOXGroup(QObject* receiver) {
    return Build(*this, MakeGroup(kStarTeam2TMOX, 0), receiver);
}
