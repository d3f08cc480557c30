// CMOXDesktopGet: the desktop client's get. The work (listing, comparing,
// bundling, placing, recording) is comms/'s get run (CMOXGetRun); this
// object holds what only the desktop client adds around it:
//
//   the options and the local-file policies of the get
//     -> the questions about local files (CMOXDesktopTransfer), missing
//        working folders and items the server does not hold, through the
//        front end's hooks
//     -> Cancel of the progress dialog, read between files and bundles,
//        and the progress label
//     -> the activity log and the copy-failure reports
//     -> one CMOXResult: the status, and the failures' texts as they came
//        (else the run's own).
//
// The get and working folder dialogs, the main window, the changelists pane,
// the document and the integration library call it. GUI thread only; a run
// uses the document's one connection.
#pragma once

#include <functional>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/run/CMOXDesktopTransfer.h"

class CMOXClientDoc;
class CMOXGetRun;
class CMOXProgressDlg;
class CMOXProgressTarget;
class QWidget;

// What a front end adds to one get: the folder question and the rights of
// the transfer context, its answer to an item that matches no file, and how
// the progress dialog follows the listing.
struct CMOXGetHooks {
    // Asked before a missing working folder is made (see
    // CMOXTransferContext::askCreateFolder); with foldersFirst every
    // question of a listing comes before its files travel.
    std::function<CMOXFolderAnswer(const CZQString& folder, const CZQString& repository)> askFolder;
    bool foldersFirst = false;
    // The repositories whose files the user may get (unset: all).
    std::function<bool(const CZQString& repository)> mayGet;
    // A file item the server does not hold as asked (its repository and
    // name): the run goes on after true, is cancelled after false. Unset:
    // the run fails.
    std::function<bool(const CZQString& repository, const CZQString& name)> notFound;
    // Once listed, the bar counts the listed files and this many steps
    // more (0: its range stays as the caller set it; it never shrinks).
    int stepsBeyondListing = 0;
    // The listing decides the label frequency (the list's length: its files
    // and its repository entry) and, for one file, the bar following its
    // bytes.
    bool listingDecides = false;
    // Out: whether the run reported a file.
    bool anyFile = false;
    // Out: the server refused the run's first listing (nothing was listed).
    bool listingRefused = false;
};

class CMOXDesktopGet {
public:
    // The questions go over progress while it is given, else over parent.
    CMOXDesktopGet(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress = nullptr);

    // The get's options; a run fills in the user, the document's cloaked
    // repositories, end-of-line format and comparison method, and the
    // desktop's bundle size.
    CMOXGetOptions options;
    // The local-file policies; an "All" answer changes them for the rest of
    // this object's runs.
    CMOXLocalFilePolicies policies;
    // A three-way Merge answer tries the automatic merge first.
    bool autoMerge = false;
    // The get of one file whose caller reports its failure: no Differences
    // or Merge, and a file that cannot be placed is not asked about (29).
    bool singleFile = false;
    // The progress label names each file's repository path as labels allows
    // (null: every file).
    CMOXProgressLabels* labels = nullptr;

    // Gets every item (named below the options' repository, "/" for all of
    // it) as the options say into the working folders, in bundles of 31,
    // leaving out the document's cloaked repositories; questions by the
    // policies (with Differences and Merge). The bundles show their
    // transfer in progress. 0, 76 when cancelled, or the failure's status.
    const CMOXResult& Run(const std::vector<CZQString>& items, CMOXGetHooks* hooks = nullptr);
    // As Run, for files listed already, of any branches and repositories,
    // each into its own folder, in one bundle without a listing
    // (CMOXTransferEngine::GetListed; the options' branch, repository and
    // local directory are not used). Outcomes then tells what became of
    // each file.
    const CMOXResult& Run(const std::vector<CMOXListedFile>& files, CMOXGetHooks* hooks = nullptr);
    const std::vector<CMOXListedOutcome>& Outcomes() const { return m_outcomes; }
    // As Run, for items of a repository into the working folders the server
    // records, asking over parent before each missing one is made
    // (CreateDir: at once with the user option to create local folders; a
    // skipped folder is passed over with its files and the repositories
    // below it, and the options are saved after it). The progress range
    // follows the listing; AnyFile tells whether the run reported a file.
    const CMOXResult& IntoWorkingDirectories(const std::vector<CZQString>& items);
    // Gets one version (the options' version; empty: the latest) of one file
    // (repositoryFilePath: repository and name) to localPath, whose folder
    // is made first; the working directory of the repository when
    // locationIsWorkingDirectory (the file then recorded in its metadata
    // file), else the folder it is mapped into. Of the options only the
    // branch, version, file date, force and make-writable count. The local
    // copy is decided by policy alone, answered for this file only
    // (Replace, Skip or Cancel). 11 when the local name is not the
    // server's; a file that cannot be placed gives 29 without a question
    // (the caller reports it).
    const CMOXResult& OneFile(const CZQString& repositoryFilePath, const CZQString& localPath,
                              WritableFileOperation policy, bool locationIsWorkingDirectory);
    // As above, for one file of several that a caller gets in turn: policy
    // is shared by them, so that a "Replace All" or "Skip All" answer given
    // over a progress of more than one step stands for the files after it.
    const CMOXResult& OneFile(const CZQString& repositoryFilePath, const CZQString& localPath,
                              WritableFileOperation& policy, bool locationIsWorkingDirectory, bool shared);

    const CMOXResult& Result() const { return m_result; }
    bool AnyFile() const { return m_anyFile; }

private:
    // The get that get runs (over the connection, with progress when given).
    using GetRunner = std::function<CMOXResult(CMOXGetRun&, CMOXProgressTarget*)>;
    const CMOXResult& Transfer(const GetRunner& get, CMOXGetHooks* hooks, bool single,
                               CMOXProgressLabels* shown);

    QWidget* m_parent;
    CMOXClientDoc* m_doc;
    CMOXProgressDlg* m_progress;
    CMOXResult m_result;
    bool m_anyFile = false;
    std::vector<CMOXListedOutcome> m_outcomes;
    bool m_overListedFiles = false;  // the run going is one over listed files
};
