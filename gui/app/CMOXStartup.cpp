/*
 * Takes the client from an existing application object to its exit code. A link from the command
 * line is first offered to a running client; otherwise resources, settings flags and the hooks
 * through which other code opens dialogs are set up, and only then is the main window made. The
 * flags are read early but used after the window is shown, for the news and the What's New offer.
 * Both a failed window initialization and the normal end of the event loop go through the same
 * shut-down, which deletes the window.
 */
#include "gui/app/CMOXStartup.h"

#include <QDir>
#include <QMessageBox>
#include <QUrl>
#include <QWebSettings>
#include <clocale>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/StringUtils.h"
#include "gui/app/MOXDocumentParts.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/changelists/CMOXChangelistSearchDlg.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistDetailsDlg.h"
#include "gui/filters/CMOXFilterEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXFixEventDlg.h"
#include "gui/issues/MOXFileHistoryIssueCommands.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/admin/users/CMOXSecurityGroupView.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/operations/CMOXRollbackDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "gui/operations/MOXFileHistoryLabelCommands.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/image/CMOXGraphicDiffDlg.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/operations/CMOXCodeReviewAddContainerDlg.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewFilterEditDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/review/CMOXCodeReviewReportDlg.h"
#include "gui/review/CMOXCodeReviewStartDlg.h"
#include "gui/review/MOXFileHistoryReviewCommands.h"
#include "platform/qt/QtLinkEvents.h"
#include "records/CMOXUserOptions.h"

namespace {

const char kLastVersionRun[] = "LastVersionRun";
// How long a second start waits for the running client to take its link.
constexpr int kHandOverTimeoutMs = 2000;

// A failed read empties the value, so reading into flags that were filled before leaves nothing
// old behind.
void ReadKey(CZQRegistry& settings, const char* key, CZQString& value) {
    settings.Init();
    if (!settings.GetProperty(key, value, 0)) value = "";
}

void ShowStartupError(const char* text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavrin MOX"), QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

// PossibleUpgrade comes from the system-wide store, the other two from the user's own, so one user
// recording a version does not end the offer for the others.
void CMOXStartupFlags::Read() {
    const CZQString systemPath = CMOXApplication::GetSystemSettingsPath();
    CZQRegistry system(CZQRegistryInd::kSystemSettings, CZQRegistryInd::kLocationSystem,
                       systemPath.GetSafeStringPtr());
    ReadKey(system, "PossibleUpgrade", possibleUpgrade);
    CZQRegistry user(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    ReadKey(user, kLastVersionRun, lastVersionRun);
    ReadKey(user, "ShowNewsOnLogin", showNewsOnLogin);
}

// ReadKey turns a missing key into an empty value, so news is on by default; any other text, such
// as "1", turns it off.
bool CMOXStartupFlags::ShowNewsOnLogin() const { return showNewsOnLogin.IsEmpty() || showNewsOnLogin == "true"; }

// The version is left untouched when PossibleUpgrade is not "1", but is filled in even if the
// comparison then gives false, so callers go by the result. An empty LastVersionRun counts as
// never offered.
bool CMOXStartupFlags::WhatsNewVersion(CZQString& version) const {
    if (!(possibleUpgrade == "1")) return false;
    MOXWhatsNewClientVersion(version);
    return lastVersionRun.IsEmpty() || lastVersionRun.Compare(version, false) < 0;
}

// Versions that differ only after the sixth byte count as the same here, so moving between them
// brings no new offer.
void MOXWhatsNewClientVersion(CZQString& version) {
    NVersionInfo::GetACUVersion(version);
    version.TruncateAfterByte(6);
}

// A settings file that exists but fails the check is not written to, which keeps its content for
// the user to repair. The error text is dropped here because MOXWarnOfMalformedSettings is what
// shows it.
bool MOXStoreLastVersionRun(const CZQString& version) {
    CZQRegistry user(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    CZQString malformed;
    if (user.InitRegState() && !CMOXUserOptions::CheckSettingsFile(user.GetFilePath(), malformed)) return false;
    user.Init();
    return user.SetProperty(kLastVersionRun, version.GetSafeStringPtr(), 0);
}

// Qt puts each added path in front of the earlier ones, so the last one added is searched first.
// With the program in /opt/mox/bin, that is /opt/mox/plugins.
void MOXAddStartupLibraryPaths() {
    QCoreApplication::addLibraryPath(QCoreApplication::applicationFilePath());
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QDir parent(QCoreApplication::applicationDirPath());
    parent.cdUp();
    QCoreApplication::addLibraryPath(parent.absolutePath() + QStringLiteral("/plugins"));
}

// False covers two cases: the settings could not be opened for checking, or the file passed. The
// check runs only after InitRegState succeeds.
bool MOXWarnOfMalformedSettings() {
    CZQRegistry user(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    CZQString error;
    if (!user.InitRegState() || CMOXUserOptions::CheckSettingsFile(user.GetFilePath(), error)) return false;
    // The text quotes the file: it shows as it is.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrin MOX"), ToShownQText(error, true), QMessageBox::Ok);
    // A message box detects rich text by default, and quoted settings that look like HTML would be
    // rendered instead of shown.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return true;
}

// Takes over the window, which must come from new and must not be used after this call. It is
// deleted before the resources are unloaded, so no widget of it is left when they go. Deleting it
// also ends its connection to the application's link signal.
void MOXShutDownDesktopClient(CMOXApplication& app, CMOXDocWindow* window) {
    // This has to come before the delete, while the main window can still close its documents;
    // outside docked mode the step is skipped.
    if (window->IsDockedUIMode()) window->slotactionWindowCloseAll(true);
    delete window;
    app.UnregisterURLEventHandler();
    MOXUnloadAllResources();
    QWebSettings::clearMemoryCaches();
}

// Returns 0 when the link was handed over or the window's initialization failed, otherwise the
// event loop's status.
int MOXRunDesktopClient(CMOXApplication& app) {
    // Qt sets the C library's locale from the environment; the core's texts
    // and numbers expect the C locale, and take the user's conventions from Qt.
    std::setlocale(LC_ALL, "C");
    ZQInstallQtLocaleNumberHooks();
    // Without a link no hand-over is tried, so a plain second start runs as a client of its own.
    // If the hand-over fails, the link is kept and given to this start's window below.
    CZQString link;
    // A client already running takes the link in this start's place.
    if (app.GetHyperlinkCommandLineParameter(link) && QtLinkEventServer::HandOver(ToQString(link), kHandOverTimeoutMs))
        return 0;
    MOXAddStartupLibraryPaths();
    // A failure here, or in the image library below, is only reported; start-up goes on after the
    // user closes the message.
    if (!MOXLoadAllResources())
        ShowStartupError("There was an error loading the resources.  It is possible that your executable has become "
                         "corrupt.");
    if (!FIQT_Register(true))
        ShowStartupError("There was an error loading the image processing library.  Viewing of images and "
                         "thumbnails may not work correctly.");
    CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale();
    CMOXStartupFlags flags;
    // These values are kept for the whole start: a setting changed while the window is coming up
    // takes effect at the next start.
    flags.Read();
    MOXWarnOfMalformedSettings();
    VRQtCommonOverrideMessageHandler();
    CZQString folder;
    CMOXApplication::GetApplicationDirectory(folder);
    QCoreApplication::addLibraryPath(ToQString(folder));
    // The registrations from here to the report editor are made before the main window exists, so
    // that nothing it opens while starting finds a hook unset. A new opener belongs in this block
    // unless it needs the window itself.
    MOXInstallDocumentParts();
    CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener();
    CMOXHistoryDlg::RegisterAsHistoryOpener();
    CMOXCodeReviewCreateDlg::RegisterAsCodeReviewCreator();
    CMOXCodeReviewStartDlg::RegisterAsCodeReviewStarter();
    CMOXCodeReviewReportDlg::RegisterAsCodeReviewReporter();
    CMOXCodeReviewAddContainerDlg::RegisterAsContainerAdder();
    CMOXCodeReviewAddItemDlg::RegisterAsDropAdder();
    CMOXCodeReviewFilterEditDlg::RegisterAsAdvancedFind();
    CMOXCodeReviewListDlg::RegisterAsCodeReviewSelector();
    CMOXCreateLabelDlg::RegisterAsLabelCreator();
    CMOXAdvancedDiffDlg::RegisterAsAdvancedDiffOpener();
    CMOXLabelsDlg::RegisterAsLabelSelector();
    CMOXChangelistsDlg::RegisterAsChangelistsViewer();
    CMOXChangelistsDlg::RegisterAsChangelistChooser();
    CMOXChangelistDetailsDlg::RegisterAsDetailsViewer();
    CMOXFilterEditDlg::RegisterAsAdvancedFilterEditor();
    CMOXChangelistSearchDlg::RegisterAsChangelistSearchOpener();
    CMOXAttachToBrindelDlg::RegisterAsAttachOpener();
    CMOXFixEventDlg::RegisterAsFixEventEditor();
    CMOXRemoveFilesReposDlg::RegisterAsRemoveOnServerOpener();
    CMOXDocWindow::RegisterAsCodeReviewReportDisplay();
    CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
    CMOXRenameDlg::RegisterAsRenameOnServerOpener();
    CMOXRollbackDlg::RegisterAsHistoryRollbackOpener();
    CMOXTrackChangesDlg::RegisterAsHistoryTrackChangesOpener();
    MOXRegisterFileHistoryReviewCommands();
    MOXRegisterFileHistoryIssueCommands();
    MOXRegisterFileHistoryLabelCommands();
    MOXRegisterPaneOperationDialogs();
    CMOXClientDoc::SetAraxisRunner(&CMOXClientDoc::RunScriptedAraxis);
    CMOXSelectBranchDlg::RegisterAsBranchPicker();
    // Ties a window type to the function that makes it; a new type of document window needs its
    // own entry here.
    CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
    CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
    CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_SecurityGroupListWindow, &CMOXSecurityGroupView::Make);
    CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, &CMOXDocWindow::MakeAnalyzeRiskWindow);
    CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow, &CMOXFindInFilesWindow::Make);
    CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor;

    auto* window = new CMOXDocWindow;
    // This opener is given the window, so unlike the registrations above it has to wait until the
    // window is made.
    CMOXGraphicDiffDlg::RegisterAsGraphicDiffOpener(*window);
    app.RegisterURLEventHandler();
    MOXSetMainProgramIcon(window);
    window->setWindowTitle(QStringLiteral("Tavrin MOX"));
    window->setMinimumSize(500, 375);
    if (window->IsDockedUIMode()) {
        if (window->WasSavedMaximized())
            window->showMaximized();
        else
            window->show();
    } else {
        // Whatever mode was saved, the menus are in reach.
        MOXShowTopLevelModeMainWindow(*window);
    }
    // The link from this start is stored before InitAfterShow runs; links that arrive later reach
    // the window through the signal connected next.
    window->SetCommandLineLink(link);
    QObject::connect(&app, &CMOXApplication::sendURLToDocWindow, window, &CMOXDocWindow::slotactionGoToLocationWithURL);
    // Qt would otherwise leave the event loop when the last window closes. With this off,
    // app.exec() runs until quit or exit is called.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window->SetShowNewsOnLogin(flags.ShowNewsOnLogin());
    // On failure the event loop is never entered and no version is recorded, so What's New can
    // still be offered at the next start.
    if (!window->InitAfterShow()) {
        MOXShutDownDesktopClient(app, window);
        return 0;
    }

    CZQString version;
    if (flags.WhatsNewVersion(version)) {
        CMOXApplication::GetApplicationDirectory(folder);
        window->ShowMOXWhatsNewDlg(folder);
        // Recorded only after the What's New call returns, so a start that ends before then offers
        // it again. The stored text is the shortened version, the same form that WhatsNewVersion
        // compares with.
        MOXStoreLastVersionRun(version);
    }
    // The status is held while the shut-down runs, since the window must outlive the loop but not
    // this function.
    const int status = app.exec();
    MOXShutDownDesktopClient(app, window);
    return status;
}
