// Merging into a local file with the user's merge tools.
//
//   entry point: the row (no tool: say so) -> a row without a three-way tool
//   falls back to two-way -> Guiffy's checks -> (LaunchMerge) fetch the
//   version and ancestor -> RunMerge: target made writable -> the tool,
//   waited for -> temporary files released (kept while tools run).
#include <sys/stat.h>

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CVRProcess.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOX_Constants.h"

namespace {

const char* const kNoMergeTool = "Merge cannot be performed because you need to select a merge utility.";
const char* const kGuiffyBinary = "Guiffy cannot merge binary files.\nSelect a different merge utility in User Options.";
const char* const kTextBinary =
    "The integrated text merge cannot merge binary files.\nSelect a different merge utility in User Options.";
const char* const kNoTextMerge = "The integrated text merge is not available.";
const char* const kLaunch2Failed = "An error occurred while attempting to launch the associated 2-way merge utility.";
const char* const kLaunch3Failed = "An error occurred while attempting to launch the associated 3-way merge utility.";
// The pause between two looks at the external tool. It also bounds how long the waiting windows go
// without handling events, so a larger value makes them sluggish.
constexpr int kProcessPollMs = 500;

// The modification time to the nanosecond; zero when the file is missing.
struct timespec ModifiedTime(const CZQString& path) {
    struct stat st;
    // Follows a symbolic link to the file it names. Two missing files compare as equal times.
    if (::stat(path.GetSafeStringPtr(), &st) != 0) return {0, 0};
    return st.st_mtim;
}

// The nanoseconds count too, so a save within the same second as the first reading is still
// noticed.
bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// One merge as RunMerge carries it out: the files, the titles ("%4" to "%6"
// and Guiffy's), the switches ("%z"), and the fetched responses it releases.
struct CMOXClientDoc::MergeJob {
    // Set by ChooseRow and not deleted by the job. Kind reads through it, so it must be non-null
    // before Kind is called, unless ownWindow is set.
    const CMOXDiffMergeSettings* row = nullptr;
    // Never true together with fallBack: a job that falls back is run afresh as a two-way merge by
    // the entry point.
    bool threeWay = false;
    bool fallBack = false;
    bool ownWindow = false;  // the client's own merge window in Guiffy's place
    // The target is both an input and the file the merge result goes to. The ancestor stays empty
    // in a two-way merge.
    CZQString file1, target, ancestor;
    CZQString title1, title2, title3, switches;
    CZQString encoding;
    bool autoMerge = false;
    bool guiffyFlag = false;
    // These two own the fetched temporary files, yet the job has no destructor. Each way through
    // RunMerge must therefore delete them or hand them on. They stay null when the caller supplied
    // its own files, so nothing of the caller's is removed.
    CZQRequestFileTransferResponse* first = nullptr;
    CZQRequestFileTransferResponse* second = nullptr;

    // The common checks of an entry point: the row for the file, whether a
    // three-way merge falls back to the two-way one (fallBack), Guiffy's
    // needs. False after the message.
    bool ChooseRow(CMOXClientDoc& doc, const CZQString& fileName, int32_t fileType, bool wantThreeWay,
                   QWidget* parent) {
        // The tests run from cheap to intrusive, and each refusal shows one message, so the entry
        // points simply return false without another.
        row = doc.GetDiffMergeSettingsForFile(fileName, fileType, false);
        // A three-way request passes here without a configured two-way tool. If it then falls
        // back, the two-way entry point calls ChooseRow again and makes this test itself.
        if (!row || (!wantThreeWay && !row->HasTypeConfigured())) {
            ToolMessage(kNoMergeTool, parent);
            return false;
        }
        // Only a row without any three-way tool falls back. A three-way tool that later fails to
        // start does not lead to a two-way merge.
        fallBack = wantThreeWay && row->m_threeWayType == CMOXDiffMergeSettings::kNotSet;
        threeWay = wantThreeWay && !fallBack;
        if (!fallBack && Kind() == CMOXDiffMergeSettings::kIntegratedText && !MOXIsTextFileType(fileType)) {
            ToolMessage(kTextBinary, parent);
            return false;
        }
        // A falling back job leaves before Guiffy's checks, since the second ChooseRow makes them
        // for the two-way tool. Otherwise the user could see the same message twice.
        if (fallBack || Kind() != CMOXDiffMergeSettings::kGuiffy) return true;
        if (doc.OwnWindowStandsInForGuiffy(true)) {
            // From here on Kind answers kIntegratedText, which sends RunMerge to the text merge
            // opener although the row still says Guiffy. The text file test has to be made here
            // because the one above saw the row's own kind.
            ownWindow = true;
            if (MOXIsTextFileType(fileType)) return true;
            ToolMessage(kTextBinary, parent);
            return false;
        }
        // The three-way checks look at the configuration first.
        if (threeWay && !doc.IsGuiffyConfigured(parent)) return false;
        if (!MOXIsTextFileType(fileType)) {
            ToolMessage(kGuiffyBinary, parent);
            return false;
        }
        // A three-way job was already tested for configuration above, so only the two-way job asks
        // now, after its file type has passed.
        return threeWay || doc.IsGuiffyConfigured(parent);
    }
    // Every choice of tool should go through here rather than read the row's types directly, or
    // the client's own window would be missed.
    int32_t Kind() const {
        if (ownWindow) return CMOXDiffMergeSettings::kIntegratedText;
        return threeWay ? row->m_threeWayType : row->m_twoWayType;
    }
    // May be called more than once, since deleting null does nothing and both pointers are
    // cleared.
    void DeleteResponses() {
        delete first;
        delete second;
        first = second = nullptr;
    }
};

// Asks the same question as a two-way ChooseRow but shows no message, so it suits enabling a
// command. It does not look at whether the tool can handle a binary file or is configured, so a
// merge may still be refused later.
bool CMOXClientDoc::CanFileBeMerged(const CZQString& fileName, int32_t fileType) const {
    const CMOXDiffMergeSettings* row = GetDiffMergeSettingsForFile(fileName, fileType, false);
    return row && row->HasTypeConfigured();
}

bool CMOXClientDoc::LaunchMSWordMerge(const CZQString& path1, const CZQString& path2, QWidget* parent) {
    return LaunchMSWordDiff(path1, path2, parent);
}

// Araxis gets the ancestor as the middle of three files, and a result saved there is recognised by
// its changed modification time. That file is then renamed onto the target. If the time is
// unchanged, the target is left as the tool left it. The reading must be taken before the launch,
// and the second one is meaningful only once the tool has finished.
bool CMOXClientDoc::AraxisThreeWayCompare(const CZQString& file1, const CZQString& ancestor, const CZQString& target,
                                          QWidget* parent) {
    const struct timespec before = ModifiedTime(ancestor);
    CZQStringList paths;
    paths.AddStringToList(file1);
    paths.AddStringToList(ancestor);
    paths.AddStringToList(target);
    if (!RunAraxis(paths, parent)) return false;
    if (!SameTime(before, ModifiedTime(ancestor))) {
        CZQFile saved(ancestor);
        saved.Rename(target, true);
    }
    return true;
}

// The second file is the target and is the one that picks the tool's row. Both files remain the
// caller's, because the job gets no responses to release.
bool CMOXClientDoc::PerformMerge(QWidget* parent, const CZQString& file1, const CZQString& file2,
                                 const CZQString& title1, const CZQString& title2, int32_t fileType,
                                 const CZQString& mainline) {
    MergeJob job;
    if (!job.ChooseRow(*this, file2, fileType, false, parent)) return false;
    job.file1 = file1;
    job.target = file2;
    job.title1 = title1;
    job.title2 = title2;
    // With no mainline to look it up in, the encoding stays empty.
    if (!mainline.IsEmpty()) EncodingForRepoPath(mainline, fileType, job.encoding);
    return RunMerge(parent, job);
}

bool CMOXClientDoc::PerformMerge(QWidget* parent, const CZQString& file1, const CZQString& file2,
                                 const CZQString& title1, const CZQString& title2, const CZQString& file3,
                                 const CZQString& title3, bool autoMerge, int32_t fileType,
                                 const CZQString& mainline) {
    // Without an ancestor this is the two-way merge, checked as one.
    if (file3.IsEmpty()) return PerformMerge(parent, file1, file2, title1, title2, fileType, mainline);
    MergeJob job;
    if (!job.ChooseRow(*this, file2, fileType, true, parent)) return false;
    // Falling back drops the ancestor, its title and the automatic merge, none of which the
    // two-way form takes.
    if (job.fallBack) return PerformMerge(parent, file1, file2, title1, title2, fileType, mainline);
    job.file1 = file1;
    job.target = file2;
    job.ancestor = file3;
    job.title1 = title1;
    job.title2 = title2;
    job.title3 = title3;
    // Only an external application receives these switches; the other tools are driven through
    // their own calls.
    job.switches = "/MergeRightOnly";
    job.autoMerge = autoMerge;
    if (!mainline.IsEmpty()) EncodingForRepoPath(mainline, fileType, job.encoding);
    return RunMerge(parent, job);
}

// Fetches one version to a temporary file and merges it into the local file without an ancestor.
// The row is chosen before the fetch, so a missing or unsuitable tool costs no transfer.
bool CMOXClientDoc::LaunchMerge(const CZQString& branch, const CZQString& version, const CZQString& repoFilePath,
                                const CZQString& localPath, int32_t fileType, const CZQString& encoding,
                                QWidget* parent, CZQString* mergedFrom) {
    if (!Comms()) return false;
    MergeJob job;
    if (!job.ChooseRow(*this, repoFilePath, fileType, false, parent)) return false;
    MOXFetchedVersion fetched;
    const CMOXResult result = MOXFetchFileVersion(*Comms(), branch, repoFilePath, GetEOLFormat(), version, fetched);
    if (!result.Ok()) return ShowFetchError(result, parent);
    // Reports the version the fetch came back with, not the one asked for. It is set before the
    // tool runs, so a value here does not mean the merge succeeded.
    if (mergedFrom) *mergedFrom = fetched.version;
    // The job takes over the temporary file from here. No return may be added between this line
    // and RunMerge without deleting the response.
    job.first = MOXTemporaryFileOwner(fetched.path).release();
    job.file1 = fetched.path;
    job.target = localPath;
    job.title1 = VersionTitle(repoFilePath, branch, version);
    // The title is quoted because it may hold spaces: a title of A B gives /MergeRightOnly
    // /TitleLeft "A B".
    job.switches = "/MergeRightOnly /TitleLeft \"";
    job.switches += job.title1;
    job.switches += "\"";
    job.encoding = encoding;
    return RunMerge(parent, job);
}

// Fetches their version and the ancestor, then merges both into the local file. The two may come
// from different branches and paths, as each fetch uses its own. When falling back, only their
// version is fetched, by the two-way form.
bool CMOXClientDoc::LaunchMerge(const CZQString& ancestorBranch, const CZQString& branch,
                                const CZQString& ancestorVersion, const CZQString& version,
                                const CZQString& ancestorRepoPath, const CZQString& repoPath,
                                const CZQString& localPath, int32_t fileType, bool autoMerge,
                                const CZQString& encoding, QWidget* parent, CZQString* mergedFrom, bool guiffyFlag) {
    if (!Comms()) return false;
    MergeJob job;
    if (!job.ChooseRow(*this, localPath, fileType, true, parent)) return false;
    if (job.fallBack) return LaunchMerge(branch, version, repoPath, localPath, fileType, encoding, parent, mergedFrom);
    CMOXComms& comms = *Comms();
    MOXFetchedVersion fetchedTheirs, fetchedBase;
    CMOXResult result = MOXFetchFileVersion(comms, branch, repoPath, GetEOLFormat(), version, fetchedTheirs);
    if (!result.Ok()) return ShowFetchError(result, parent);
    // Held by a unique_ptr until both fetches are done, so a failed ancestor fetch still releases
    // this file.
    std::unique_ptr<CZQRequestFileTransferResponse> theirs = MOXTemporaryFileOwner(fetchedTheirs.path);
    result = MOXFetchFileVersion(comms, ancestorBranch, ancestorRepoPath, GetEOLFormat(), ancestorVersion,
                                 fetchedBase);
    if (!result.Ok()) return ShowFetchError(result, parent);
    std::unique_ptr<CZQRequestFileTransferResponse> base = MOXTemporaryFileOwner(fetchedBase.path);
    // Written only after both fetches succeeded; on an earlier failure the caller's string is
    // unchanged.
    if (mergedFrom) *mergedFrom = fetchedTheirs.version;
    job.file1 = fetchedTheirs.path;
    job.target = localPath;
    job.ancestor = fetchedBase.path;
    job.title1 = VersionTitle(repoPath, branch, version);
    job.title3 = VersionTitle(ancestorRepoPath, ancestorBranch, ancestorVersion);
    job.switches = "/MergeRightOnly";
    job.encoding = encoding;
    job.autoMerge = autoMerge;
    job.guiffyFlag = guiffyFlag;
    // Released last, after every early return, so exactly one owner exists at any time.
    job.first = theirs.release();
    job.second = base.release();
    return RunMerge(parent, job);
}

// The meaning of the result depends on the tool: Guiffy, Araxis and the text merge opener give
// their own answer, while an external application counts as successful when its exit code is 0. On
// return the job's responses have been deleted or handed on, so the caller must not use them
// again.
bool CMOXClientDoc::RunMerge(QWidget* parent, MergeJob& job) {
    // Comes before any tool starts, because the target may be read-only and the result is written
    // to it.
    zq_chmod_readwrite(job.target);
    bool result = false;
    switch (job.Kind()) {
    case CMOXDiffMergeSettings::kGuiffy:
        result = RunGuiffy(parent, true, [&](CQtGuiffyLoaderThread& loader) {
            // The automatic merge is tried first. If it returns false, the same files go on to the
            // interactive merge, so the user can finish what could not be merged alone.
            if (job.threeWay && job.autoMerge &&
                loader.LaunchGUIAutoMergeAndWait(job.file1, job.target, job.ancestor, job.target, job.encoding))
                return true;
            if (job.threeWay)
                return loader.LaunchGUIMergeAndWait(job.file1, job.target, job.title1, job.title2, job.target,
                                                    job.ancestor, job.encoding, job.first, job.second,
                                                    job.guiffyFlag);
            return loader.LaunchGUIMergeAndWait(job.file1, job.target, job.title1, job.title2, job.target,
                                                job.encoding, job.first, job.second, false);
        });
        // Only after RunGuiffy has returned, since the loader reads these files and is handed the
        // response pointers.
        job.DeleteResponses();
        break;
    case CMOXDiffMergeSettings::kIntegratedText:
        // The text merge window is supplied from outside through this function. When none is set
        // the user is told, and the result stays false.
        if (m_textMergeOpener) {
            TextMerge merge;
            merge.server = job.file1;
            merge.serverTitle = job.title1;
            merge.target = job.target;
            merge.targetTitle = job.title2;
            if (job.threeWay) {
                merge.ancestor = job.ancestor;
                merge.ancestorTitle = job.title3;
            }
            result = m_textMergeOpener(*this, parent, merge);
        } else {
            ToolMessage(kNoTextMerge, parent, g_ppixmapMerge);
        }
        job.DeleteResponses();
        break;
    case CMOXDiffMergeSettings::kAraxisMerge:
        result = job.threeWay ? AraxisThreeWayCompare(job.file1, job.ancestor, job.target, parent)
                              : AraxisTwoWayCompare(job.file1, job.target, parent);
        job.DeleteResponses();
        // Leaves at once, so the parent window is not brought forward after Araxis as it is after
        // the others.
        return result;
    case CMOXDiffMergeSettings::kSelectedApplication: {
        CVRProcess* raw = nullptr;
        bool started = false;
        LaunchExternalAppUsingVRProcess(job.threeWay ? job.row->m_threeWayApp : job.row->m_twoWayApp, job.file1,
                                        job.target, job.ancestor, job.switches, job.title1, job.title2, job.title3,
                                        raw, started);
        // Takes the process object whether or not it started, so it is deleted on both paths.
        std::unique_ptr<CVRProcess> process(raw);
        if (started) {
            CMOXProgressDlg progress(parent, CZQString("Waiting..."), false);
            // A range of one step shows no partial progress; the bar fills only when the tool has
            // ended.
            progress.SetRange(0, 1);
            progress.SetLabelText(CZQString("Waiting for external process to complete..."));
            progress.show();
            CVRChangeCursor wait(Qt::WaitCursor);
            // Nothing but the end of the process leaves this loop. Events are handled meanwhile,
            // so the windows repaint, but other client code can also run before this call returns.
            while (process->IsProcessRunning()) {
                QApplication::processEvents();
                QThread::msleep(kProcessPollMs);
            }
            progress.SetValue(progress.Maximum());
            progress.close();
            // The tool ran and reported success; whether it saved the
            // target is for the caller to see.
            result = process->GetProcessExitCode() == 0;
            // The files stay while another external tool is counted.
            KeepExternalToolTransfers(job.first, job.second);
            // The responses have been handed over above, so the job must forget them or they could
            // be deleted twice.
            job.first = job.second = nullptr;
            KillExternalProcess();
        } else {
            ToolMessage(job.threeWay ? kLaunch3Failed : kLaunch2Failed, parent);
            // No tool started, so nothing can still be reading the files and they are deleted at
            // once.
            job.DeleteResponses();
        }
        break;
    }
    case CMOXDiffMergeSettings::kMicrosoftWord:
        if (!job.threeWay) LaunchMSWordMerge(job.file1, job.target, parent);
        job.DeleteResponses();
        break;
    default:
        job.DeleteResponses();
        break;
    }
    // The tool's window had the focus, so the window the user came from is brought back.
    if (parent) parent->window()->activateWindow();
    return result;
}
