// The main window's client report plug-ins: the scan of "clientreports"
// beside the program, and the two runs that use a plug-in together with the
// server (an external report's editor, and a report whose parameters are
// asked on the client).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CVRReportClientPluginLoader.h"

namespace {

// Holds the one folder setting shared by SetReportPluginFolder and GetReportPluginFolder, created
// on first use. Empty means the default folder beside the program.
QString& ReportPluginFolderOverride() {
    static QString folder;
    return folder;
}

// Bits of the value from GetCapabilities, tested one by one: 3 means both the editor and
// parameters, 2 parameters only.
constexpr int kCapabilityEditor = 0x1;
constexpr int kCapabilityParameters = 0x2;

}  // namespace

// The result ends in "/" whatever was set, because ScanReportPlugins appends bare file names to
// it: "/opt/reports" comes back as "/opt/reports/".
CZQString CMOXDocWindow::GetReportPluginFolder() {
    QString folder = ReportPluginFolderOverride();
    if (folder.isEmpty())
        folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QStringLiteral("/clientreports");
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return CZQStringFromQString(folder);
}

// Takes effect at the next scan; the list already built is not touched. An empty folder restores
// the default.
void CMOXDocWindow::SetReportPluginFolder(const CZQString& folder) { ReportPluginFolderOverride() = ToQString(folder); }

// Before the first scan callers get a shared empty list instead of a null. The entries of the real
// list are deleted by the next scan, so pointers to them must not be kept across one.
const CVRReportPluginInfoList& CMOXDocWindow::GetReportPlugins() const {
    static const CVRReportPluginInfoList kNone;
    return m_reportPlugins ? *m_reportPlugins : kNone;
}

// Returns a new info that the caller owns, or null if the library did not load or crashed. The
// loader ends with this call, so the info keeps the path, from which the run methods load the
// library again.
CVRReportClientPluginInfo* CMOXDocWindow::ScanReportPlugin(const CZQString& libraryPath) {
    CVRReportClientPluginLoader loader(libraryPath);
    if (!loader.LoadPlugin()) return nullptr;
    const int capabilities = loader.GetCapabilities();
    CZQString guid;
    loader.GetGUID(guid);
    // A library that crashed while it was asked is never called again: it
    // counts as one that did not load.
    if (loader.HasCrashed()) return nullptr;
    auto* info = new CVRReportClientPluginInfo();
    info->m_guid = guid;
    info->m_path = libraryPath;
    info->m_supportsEditor = (capabilities & kCapabilityEditor) != 0;
    info->m_supportsParameters = (capabilities & kCapabilityParameters) != 0;
    return info;
}

void CMOXDocWindow::ScanReportPlugins() {
    if (!m_reportPlugins) m_reportPlugins.reset(new CVRReportPluginInfoList());
    // A rescan starts from nothing, so a plug-in whose file has gone disappears from the list. If
    // the folder is missing or unreadable the list simply stays empty, without a message.
    m_reportPlugins->EmptyAndDeleteContents();
    const QString folder = ToQString(GetReportPluginFolder());
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isReadable()) return;
    QStringList seen;
    QStringList ignored;
    try {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::Readable, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().isEmpty() || !entry.isFile() || !entry.isReadable()) continue;
            CVRReportClientPluginInfo* info =
                ScanReportPlugin(CZQStringFromQString(folder + entry.fileName()));
            if (!info) continue;
            const QString guid = ToQString(info->m_guid);
            // GUIDs differing only in case are the same plug-in: after "AB-1", a file reporting
            // "ab-1" is deleted from memory and named in the warning. The first one met wins, and
            // as the entries are unsorted, file names do not decide which that is.
            if (seen.contains(guid, Qt::CaseInsensitive)) {
                delete info;
                ignored << entry.fileName();
                continue;
            }
            // The list owns the info from here on and deletes it at the next scan.
            m_reportPlugins->InsertPluginInfo(info);
            seen << guid;
        }
    } catch (...) {
        // What was found so far stays.
    }
    // The warning waits until the loop is over, so several duplicates share one message box, one
    // file name per line.
    if (ignored.isEmpty()) return;
    QString text = QStringLiteral(
        "Duplicate GUIDs were detected in the external reporting plug-ins. The following plug-ins were ignored:");
    for (const QString& name : ignored) text += QLatin1Char('\n') + name;
    VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning, g_ppixmapReports);
}

const CVRReportClientPluginInfo* CMOXDocWindow::GetClientPluginInfoByGUID(const CZQString& guid) const {
    if (!m_reportPlugins) return nullptr;
    // An unknown GUID gives null, since dynamic_cast passes a null through. A found info still
    // belongs to the list and lasts until the next scan.
    return dynamic_cast<const CVRReportClientPluginInfo*>(m_reportPlugins->FindPluginInfoByGUID(guid));
}

// The work goes in three steps: the plug-in writes a command, the server executes it, and the
// plug-in opens its editor with the answer. One loader serves the first and last steps, so it has
// to live through the server call. Every failure ends quietly, unlike in
// RunExternalReportWithParams.
void CMOXDocWindow::OpenExternalReportEditor(const CZQString& guid, const CMOXExternalReport* report) {
    const CVRReportClientPluginInfo* info = GetClientPluginInfoByGUID(guid);
    if (!info || !info->m_supportsEditor) return;
    CMOXComms* comms = Comms();
    if (!comms) return;
    CVRReportClientPluginLoader loader(info->m_path);
    if (!loader.LoadPlugin()) return;
    CZQString command;
    if (report)
        loader.PrepareToRunEditor(command, &report->m_info.m_text2);
    else
        loader.PrepareToRunEditor(command);
    CZQString answer;
    // Any result but 0 is a failure, and the answer is then not handed to the plug-in.
    if (comms->ExecClientPluginCmd(guid, command, answer) != 0) return;
    loader.RunEditor(answer);
}

// Follows the same three steps as the editor run, but the report was asked for by the user's run,
// so each failure shows its own message: no fitting plug-in, a library that does not load, or a
// command the server did not carry out.
void CMOXDocWindow::RunExternalReportWithParams(const CZQString& guid, const CZQString& parameters) {
    const CVRReportClientPluginInfo* info = GetClientPluginInfoByGUID(guid);
    if (!info || !info->m_supportsParameters) {
        VRMessageBox(CZQString("This report contains parameters and cannot run.  The necessary client-side plug-in "
                               "could not be found."),
                     this, QMessageBox::Warning);
        return;
    }
    CVRReportClientPluginLoader loader(info->m_path);
    if (!loader.LoadPlugin()) {
        VRMessageBox(CZQString("Failed to load the client-side plug-in library."), this, QMessageBox::Warning);
        return;
    }
    CZQString command;
    loader.PrepareToRunParameters(command, &parameters);
    CMOXComms* comms = Comms();
    CZQString answer;
    // A missing connection and a failed command share one message. The test for comms comes first,
    // so the call is never made through a null pointer.
    if (!comms || comms->ExecClientPluginCmd(guid, command, answer) != 0) {
        VRMessageBox(CZQString("The external report could not be run.  An error occured processing the client "
                               "command."),
                     this, QMessageBox::Warning);
        return;
    }
    loader.RunParameters(answer);
}
