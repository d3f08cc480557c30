// The web editor's file operations: get, put, check in and out, undo, delete,
// rename, new folders, the brackets of a series of gets or puts, the
// capability tests and the newer-on-server test.
//
// A series keeps the options the user chose on its first call ("held
// options") for the calls that follow; puts wait in two queues that the end
// of the put series adds and checks in. A dialog the user cancels ends its
// operation with 76 and changes nothing; at the end of a put series a
// cancelled add or check-in fails the series with status 0 (the queues are
// emptied all the same). A cancelled check-out or undo dialog keeps the
// options it was shown with: the series' next call in a row runs with them.
#include "integration/webeditor/CCommandAndControl_mdw.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QIcon>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"

namespace {

// Both values go to the option dialogs as their host argument. The remove dialog is given its own
// value, so the two must not be merged.
constexpr int32_t kHostWebEditor = 6;
constexpr int32_t kHostRemoveDialog = 4;

// Owns the dialog parent for one operation. Where an operation also opens a connection scope,
// declare this first: locals are destroyed in reverse order, so the scope ends while its parent
// widget still exists.
struct ParentWidget {
    QWidget* widget = nullptr;
    ~ParentWidget() { delete widget; }
};

// Seeds each options object made in this code with the user's dialog defaults. It is a reference
// into the context's user options, so use it at once and do not store it.
const CMOXDialogDefaults& Defaults(CConnectionContext* context) {
    return context->GetUserOptions().GetDialogDefaults();
}

// Text before the last '/': "site/css/main.css" gives "site/css", "site/css/" gives "site/css" as
// well, and a bare name gives an empty string. Backslashes are not separators here.
CZQString FolderOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Left(slash) : CZQString("");
}

// Takes the rest after the last '/'. For "site/css/main.css" the length is 17 and the slash is at
// 8, so Mid(9, 8) returns "main.css"; a path without a slash is returned whole.
CZQString NameOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1) : path;
}

CZQString RootOf(const CZQString& path) {
    CZQString root;
    GetRootFromRepoPath(path, root);
    return root;
}

// Appends the slots in array order. The callers later match results and status words to slots by
// position, so the order has to stay as it is.
void PathList(const char* slotArray, int count, CZQStringList& list) {
    for (int i = 0; i < count; ++i) list.AddStringToList(CCommandAndControl_mdw::Slot(slotArray, i));
}

// Callers count from 0 while the array counts from 1, so index 0 fetches item 1. A missing entry
// yields 0xFFFFFFFF, which matches neither 0 nor the extra codes 52 and 53, so a file without a
// status is not reported as done.
uint32_t PerFileStatus(const CAdvDynamicArray& statuses, int index) {
    uint32_t value = 0xFFFFFFFFu;
    if (!statuses.FetchItemAt(static_cast<uint32_t>(index + 1), &value)) return 0xFFFFFFFFu;
    return value;
}

}  // namespace

// Both halves of the pair must match for it to count as a duplicate, so one local file may still
// wait twice under different remote paths. The queue keeps the order of arrival, and its first
// entry matters: the end of the put series takes the mainline from it.
void CCommandAndControl_mdw::AppendUnique(std::vector<PathPair>& queue, const PathPair& pair) {
    for (const PathPair& queued : queue)
        if (queued.first == pair.first && queued.second == pair.second) return;
    queue.push_back(pair);
}

// Forgets what an earlier series left behind, so the next operation asks for its options afresh.
// The context is not used, and the call succeeds even when it is null.
bool CCommandAndControl_mdw::SCS_BeforeGet(CConnectionContext*, uint8_t& status) {
    DropHeldOptions();
    DropCachedHiddenFile();
    status = 0;
    return true;
}

// Resets the held options but leaves both put queues alone; pairs already waiting stay there until
// SCS_AfterPut.
bool CCommandAndControl_mdw::SCS_BeforePut(CConnectionContext* context, uint8_t& status) {
    return SCS_BeforeGet(context, status);
}

bool CCommandAndControl_mdw::SCS_AfterGet(CConnectionContext* context, uint8_t& status) {
    return SCS_BeforeGet(context, status);
}

// Runs on the local paths; the remote array is ignored. The dialog appears on the first call of a
// series, and later calls go straight to GetFiles with the held options. Null context returns
// before status is written, so the caller's preset stands.
bool CCommandAndControl_mdw::SCS_Get(CConnectionContext* context, const char* remote, const char* local, int count,
                                     uint8_t& status) {
    (void)remote;
    if (!context) return false;
    // The editor reads the message of this call's failure: none of an earlier one.
    context->ClearLastErrorMessages();
    // Options left by another kind of operation must go first: the code below takes any held
    // options as get options and casts them without a check.
    DropHeldOptionsUnlessKind(kEventOptionsGet);
    ParentWidget parent{MakeParentWidget(context)};
    CZQStringList paths;
    PathList(local, count, paths);
    if (!m_heldOptions) {
        auto* options = new CZazoGetOptions(Defaults(context));
        // The member takes the object before the dialog runs, so that DropHeldOptions can release
        // it when the user cancels.
        m_heldOptions = options;
        CZQString mainline, branch;
        DetermineMainlineBranch(context, paths, mainline, branch);
        // Starts at 1, the value for going ahead; a 0 after the dialog is treated as a cancel.
        int answer = 1;
        CZazoGetFilesDlg::PromptForOptions(parent.widget, context, kHostWebEditor, mainline,
                                           CZQString(context->GetExtProjectData()), paths, answer, m_heldOptions,
                                           false);
        if (answer == 0) {
            // A cancelled get gets nothing; the series asks again next time.
            DropHeldOptions();
            status = 76;
            return false;
        }
    }
    status = GetFiles(context, parent.widget, *static_cast<CZazoGetOptions*>(m_heldOptions), paths, CZQString(""));
    return status == 0;
}

// Finds the branch and repository from the local file's folder, fetches the file list of that
// repository and looks for the remote path in it. Any failure on the way answers false, which
// makes SCS_Put treat the file as new.
bool CCommandAndControl_mdw::IsExistingRemoteFile(CConnectionContext* context, const CZQString& localPath,
                                                  const CZQString& remotePath) {
    // The working folder is looked up through the current site's context when there is one; the
    // listing below still goes through the context that was passed in.
    CConnectionContext* site = m_currentContext ? m_currentContext : context;
    CZQString branch, repository;
    if (!DetermineBranchRepository(site, FolderOf(localPath), branch, repository, nullptr, false)) return false;
    CMOXFileList* raw = nullptr;
    CMOXFileListQuery query(repository, branch);
    // A failed call may still have handed over a list, so it is deleted here; on success the
    // unique_ptr takes over that duty.
    if (context->Comms()->GetFileList(query, raw) != 0 || !raw) {
        delete raw;
        return false;
    }
    std::unique_ptr<CMOXFileList> list(raw);
    // The list counts from 1 up to and including GetCount().
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        // Entries flagged as repositories are skipped, so a subfolder with the same name as the
        // file does not count as an existing file.
        if (!item || (item->m_flags & CMOXFileListObj::kFlagRepository)) continue;
        // The full path is built from its parts: repository path "site/css" and name "main.css"
        // give "site/css/main.css", the form in which the editor's remote path is compared.
        CZQString path = item->m_repositoryPath;
        path += CZQString("/");
        path += item->m_name;
        if (path == remotePath) return true;
    }
    return false;
}

// Transfers nothing itself. It sorts the pairs into the check-in and add queues, and SCS_AfterPut
// does the work; status 0 therefore means queued, not stored on the server.
bool CCommandAndControl_mdw::SCS_Put(CConnectionContext* context, const char* local, const char* remote, int count,
                                     uint8_t& status) {
    if (!context) return false;
    DropHeldOptionsUnlessKind(kEventOptionsAdd);
    if (count > 0) {
        CZQString first = Slot(local, 0);
        // The local path may use either separator, so the later of the two wins; a missing one
        // counts as negative. In "C:\site\.MyMOXServerInfo" there is no '/', the last '\' is at 7,
        // and the name starts at 8.
        const int slash = first.ReverseFind('/') > first.ReverseFind('\\') ? first.ReverseFind('/')
                                                                           : first.ReverseFind('\\');
        const CZQString name = slash >= 0 ? first.Mid(slash + 1, static_cast<int>(first.GetLength()) - slash - 1) : first;
        // The client's own hidden file is not site content: a call that begins with it reports
        // success and queues nothing.
        if (name.Compare(reinterpret_cast<const unsigned char*>(".MyMOXServerInfo"), true) == 0) {
            status = 0;
            return true;
        }
    }
    ParentWidget parent{MakeParentWidget(context)};
    // Each file goes its own way: a file the server holds is checked in, a
    // new one added, whatever the first file of the call is.
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, false, false);
    // Asked once for the whole call. Without a connection the server's listing cannot be
    // consulted, and each pair goes to the add queue.
    const bool connected = connection.IsConnected();
    for (int i = 0; i < count; ++i) {
        const PathPair pair(Slot(local, i), Slot(remote, i));
        if (connected && IsExistingRemoteFile(context, pair.first, pair.second))
            AppendUnique(m_checkinQueue, pair);
        else
            AppendUnique(m_addQueue, pair);
    }
    status = 0;
    return true;
}

// Only queues the files, like SCS_Put, but without asking the server which queue fits. Each result
// is set to 1 on queueing; the outcome of the real check-in is known only when SCS_AfterPut runs
// it.
bool CCommandAndControl_mdw::SCS_Checkin(CConnectionContext*, const char* local, const char* remote,
                                         uint8_t* results, int count, uint8_t& status) {
    for (int i = 0; i < count; ++i) {
        AppendUnique(m_checkinQueue, PathPair(Slot(local, i), Slot(remote, i)));
        if (results) results[i] = 1;
    }
    status = 0;
    return true;
}

void CCommandAndControl_mdw::CheckoutSeriesStep(CConnectionContext* context, int32_t kind, const char* local,
                                                uint8_t* results, int count, uint8_t& status, uint32_t alsoDone,
                                                const SeriesPrompt& prompt, const SeriesRun& run) {
    // The editor reads the message of this call's failure: none of an earlier one.
    context->ClearLastErrorMessages();
    // Removing options of another kind does two things: it makes the prompt run for a new kind of
    // series, and it keeps the casts inside the run callbacks valid.
    DropHeldOptionsUnlessKind(kind);
    ParentWidget parent{MakeParentWidget(context)};
    CZQStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.AddStringToList(Slot(local, i));
        // Cleared before the dialog, so a cancel or a failed run leaves no file marked as done.
        if (results) results[i] = 0;
    }
    // With held options the prompt is skipped and this 1 carries the call straight on to the run.
    // An answer other than 0 or 1 runs nothing and leaves status as the caller set it.
    int answer = 1;
    if (!m_heldOptions) prompt(parent.widget, paths, answer);
    if (answer == 0) {
        status = 76;
        return;
    }
    CAdvDynamicArray statuses(4);
    if (answer == 1) status = run(parent.widget, paths, statuses);
    if (status == 0 && results)
        for (int i = 0; i < count; ++i) {
            const uint32_t one = PerFileStatus(statuses, i);
            // With alsoDone 52, file statuses 0, 52 and 76 give the results 1, 1 and 0. This step
            // is reached only when the run as a whole returned 0.
            results[i] = (one == 0 || one == alsoDone) ? 1 : 0;
        }
}

bool CCommandAndControl_mdw::SCS_Checkout(CConnectionContext* context, const char*, const char* local,
                                          uint8_t* results, int count, uint8_t& status) {
    if (!context) return false;
    // The two callbacks capture by reference and are called before CheckoutSeriesStep returns, so
    // the references to locals and parameters stay valid. The value 52 is accepted per file inside
    // the step and, at the end, for the call as a whole.
    CheckoutSeriesStep(
        context, kEventOptionsCheckOut, local, results, count, status, 52,
        [&](QWidget* parent, const CZQStringList& paths, int& answer) {
            CZQString mainline, branch;
            DetermineMainlineBranch(context, paths, mainline, branch);
            // Stored in the member before the dialog is shown, so the options outlive a cancel and
            // the next call of the series finds them.
            m_heldOptions = new CZazoCheckoutOptions(Defaults(context));
            CZazoCheckoutFilesDlg::PromptForOptions(parent, context, kHostWebEditor,
                                                    CZQString(context->GetExtProjectData()), paths, answer,
                                                    m_heldOptions, false, mainline);
        },
        [&](QWidget* parent, const CZQStringList& paths, CAdvDynamicArray& statuses) {
            return CheckoutFiles(context, parent, *static_cast<CZazoCheckoutOptions*>(m_heldOptions), paths, false,
                                 &statuses, nullptr, nullptr);
        });
    return status == 0 || status == 52;
}

bool CCommandAndControl_mdw::SCS_UndoCheckout(CConnectionContext* context, const char*, const char* local,
                                              uint8_t* results, int count, uint8_t& status) {
    if (!context) return false;
    CheckoutSeriesStep(
        context, kEventOptionsUndoCheckOut, local, results, count, status, 53,
        [&](QWidget* parent, const CZQStringList& paths, int& answer) {
            m_heldOptions = new CZazoUndoCheckoutOptions(Defaults(context));
            CZazoUndoCheckoutDlg::PromptForOptions(parent, context, kHostWebEditor,
                                                   CZQString(context->GetExtProjectData()), paths, answer,
                                                   m_heldOptions, false);
            m_heldOptions->SetCancelAllowed(false);
        },
        [&](QWidget* parent, const CZQStringList& paths, CAdvDynamicArray& statuses) {
            return UncheckoutFiles(context, parent, *static_cast<CZazoUndoCheckoutOptions*>(m_heldOptions), paths,
                                   &statuses);
        });
    if (status == 0 && results && count > 0) {
        // A file the user chose to keep (its local changes) counts as done
        // in the run, yet stays checked out: the editor must not take it as
        // undone.
        CZQStringList paths;
        PathList(local, count, paths);
        // Kept apart from status on purpose: if this second query fails, the undo itself still
        // counts as successful and its results stay as they are.
        uint8_t queried = 0;
        StatusTest(context, paths, queried, [&](const std::vector<int64_t>& words) {
            // StatusTest writes queried before it calls this function, so the loop sees the
            // outcome of the query and does nothing after a failure. A word of 0x3 has bit 0x2 set
            // and turns that file's result back to 0; a word of 0x1 leaves it alone.
            for (int i = 0; queried == 0 && i < count; ++i)
                if (words[static_cast<size_t>(i)] & 0x2) results[i] = 0;
            return true;
        });
    }
    return status == 0;
}

// Connects first and asks afterwards, so a site that cannot be reached fails with the connection's
// status and shows no remove dialog. Unlike get and check-out it works on the remote paths.
bool CCommandAndControl_mdw::SCS_Delete(CConnectionContext* context, const char* remote, int count,
                                        uint8_t& status) {
    if (!context) return false;
    DropHeldOptionsUnlessKind(kEventOptionsRemove);
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, true, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    // The root comes from the first path and is used for the whole call, so the paths of one call
    // are expected to lie under the same root.
    const CZQString root = RootOf(Slot(remote, 0));
    context->ClearLastErrorMessages();
    CZQStringList paths;
    PathList(remote, count, paths);
    const CZQString branch(context->GetExtProjectData());
    // The confirmation covers the series: while remove options are held, later calls delete
    // without asking again. SCS_canDelete drops them, so a test in between brings the dialog back.
    if (!m_heldOptions) {
        m_heldOptions = new CZazoRemoveOptions(Defaults(context));
        int answer = 1;
        CZazoRemoveFilesReposDlg::PromptForOptions(parent.widget, context, kHostRemoveDialog, root, branch, paths,
                                                   CVRRemoveFilesReposDlg::kRemoveFilesAndRepos, true, answer,
                                                   m_heldOptions);
        m_heldOptions->SetCancelAllowed(false);
        if (answer == 0) {
            // A cancelled (or unconfirmed) remove removes nothing.
            DropHeldOptions();
            status = 76;
            return false;
        }
    }
    status = RemoveFiles(context, parent.widget, *static_cast<CZazoRemoveOptions*>(m_heldOptions), root, branch,
                         paths);
    return status == 0;
}

// Borrows the check-in comment dialog and reshapes it: the cancel button and the option box are
// hidden, and the branch and path are shown as disabled fields. If the dialog has no comment box,
// comment keeps the value the caller gave it.
bool CCommandAndControl_mdw::CommentDialog(CConnectionContext* context, QWidget* parent, const CZQString& root,
                                           const CZQString& caption, const CZQString& remotePath,
                                           CZQString& comment) {
    CGenericFilesCommentsDlg dialog(root, context, CGenericFilesCommentsDlg::kDlgTypeCheckIn, parent, nullptr, true,
                                    Qt::WindowFlags(0x3103));
    const QString title = QString::fromUtf8(caption.GetSafeStringPtr());
    dialog.setWindowTitle(title);
    if (g_ppixmapCreateRepo) dialog.setWindowIcon(QIcon(*g_ppixmapCreateRepo));
    if (dialog.m_labelFiles) dialog.m_labelFiles->setText(QStringLiteral("Repository:"));
    if (dialog.m_buttonCancel) dialog.m_buttonCancel->hide();
    if (dialog.m_pcheckboxOption) dialog.m_pcheckboxOption->hide();
    // XOR toggles these bits rather than clearing them, so running the line twice would undo it.
    // It has to come before exec(), because changing the flags of a visible Qt window hides it.
    dialog.setWindowFlags(dialog.windowFlags() ^ Qt::WindowFlags(0x8008000));
    if (dialog.m_peditBranch) {
        dialog.m_peditBranch->setText(ToShownQString(context->GetExtProjectData()));
        dialog.m_peditBranch->setEnabled(false);
    }
    if (dialog.m_peditFiles) {
        dialog.m_peditFiles->setText(ToShownQString(remotePath));
        dialog.m_peditFiles->setEnabled(false);
    }
    // The answer is saved first because the text is read after the dialog has closed, whether or
    // not it was accepted. The caller decides what a dialog closed without OK means.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (dialog.m_peditComments)
        comment = CZQString::fromUTF8(dialog.m_peditComments->toPlainText().toUtf8().constData());
    return accepted;
}

// Changes the name within one folder only. The two remote paths are compared by folder before the
// dialog opens, so a refused move never asks for a comment.
bool CCommandAndControl_mdw::SCS_Rename(CConnectionContext* context, const char* oldRemote, const char* newRemote,
                                        uint8_t& status) {
    if (!context) return false;
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, true, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    context->ClearLastErrorMessages();
    const CZQString oldPath = CZQString::fromUTF8(oldRemote ? oldRemote : "");
    const CZQString newPath = CZQString::fromUTF8(newRemote ? newRemote : "");
    bool result = false;
    // "site/css/a.css" to "site/js/a.css" compares "site/css" with "site/js" and ends with 15;
    // "site/css/a.css" to "site/css/b.css" has equal folders and goes on.
    if (FolderOf(oldPath).Compare(reinterpret_cast<const unsigned char*>(FolderOf(newPath).GetSafeStringPtr()),
                                  true) != 0) {
        status = 15;
        // The address of status goes along with the message, so status must already hold 15 here.
        context->WriteToTextOut(CZQString("Tavrin MOX does not support moving files between repositories."),
                                kZazoTextError, &status);
    } else {
        // The editor asked for the rename; the dialog only gathers its
        // comment, what the user typed, however the dialog was closed.
        CZQString comment;
        CommentDialog(context, parent.widget, RootOf(oldPath), CZQString("Rename file/repository comment"), oldPath,
                      comment);
        // The rename call takes the old path in full but the new name alone: "site/css/b.css" is
        // passed as "b.css".
        CZQString newName = NameOf(newPath);
        status = RenameFileRepository(context, parent.widget, CZQString(context->GetExtProjectData()), oldPath,
                                      newName, comment, false);
        result = status == 0;
    }
    return result;
}

// Makes one repository per call and carries the comment through a batch in held add options. Those
// are of the same kind that SCS_Put keeps, so a put in between does not discard them.
bool CCommandAndControl_mdw::SCS_NewFolder(CConnectionContext* context, const char* remote, uint8_t& status) {
    if (!context) return false;
    const CZQString path = CZQString::fromUTF8(remote ? remote : "");
    const CZQString branch(context->GetExtProjectData());
    // Refused before any connection is opened and before status is first written, so the caller
    // keeps its preset value along with the false result.
    if (IsRootRepository(path)) {
        std::vector<char> text(1024);
        // snprintf cuts the text to the buffer and still ends it with a NUL, so a very long path
        // shortens the message instead of overrunning it.
        std::snprintf(text.data(), text.size(),
                      "Cannot create root repository \"%s\" for branch \"%s\". This must be done manually.",
                      path.GetSafeStringPtr(), branch.GetSafeStringPtr());
        context->WriteToTextOut(CZQString::fromUTF8(text.data()), kZazoTextError);
        return false;
    }
    const CZQString root = RootOf(path);
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, true, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    context->ClearLastErrorMessages();
    CZQString comment;
    // Held add options mean an earlier folder of the batch has already gathered a comment, so no
    // dialog is shown. If they are not valid, the comment stays empty.
    if (m_heldOptions && m_heldOptions->GetKind() == kEventOptionsAdd) {
        if (m_heldOptions->IsValid()) comment = m_heldOptions->GetEventOptions()->GetComment();
    } else {
        // The dialog only gathers the comment: closed without OK, the folder
        // is made with an empty one, and the batch's next folders reuse it.
        CZQString typed;
        if (CommentDialog(context, parent.widget, root, CZQString("Create repository comment"), path, typed))
            comment = typed;
        // Options of another kind may still be held at this point; they must be released before
        // the member is overwritten, or they would leak.
        DropHeldOptions();
        auto* options = new CZazoAddOptions(Defaults(context));
        if (options->GetEventOptions()) options->GetEventOptions()->SetComment(comment);
        m_heldOptions = options;
    }
    status = CreateRepository(parent.widget, context, branch, path, CZQString(""), comment, true);
    // 59 is accepted as success too, yet it stays visible in status.
    return status == 0 || status == 59;
}

// Adds all queued new files with one dialog. The separate succeeded flag is needed because a
// cancelled dialog returns status 0, just as an empty queue does, and only the flag tells the two
// apart.
uint8_t CCommandAndControl_mdw::RunAfterPutAdd(CConnectionContext* context, bool& succeeded) {
    succeeded = true;
    if (m_addQueue.empty()) return 0;
    // Three parallel lists: entry n of each belongs to the same queued pair, so each pass of the
    // loop has to append to all of them.
    CZQStringList locals, folders, names;
    for (const PathPair& pair : m_addQueue) {
        locals.AddStringToList(pair.first);
        // A doubled slash leaves one at the end of the folder: "site/css//a.css" gives
        // "site/css/", which the loop below trims to "site/css".
        CZQString folder = FolderOf(pair.second);
        while (folder.GetLength() > 0 && folder.Right(1) == "/") folder = folder.Left(static_cast<int>(folder.GetLength()) - 1);
        folders.AddStringToList(folder);
        names.AddStringToList(NameOf(pair.second));
    }
    CZQString branch, repository, fileName;
    // The first queued file stands for the batch: its repository fills the dialog and gives the
    // mainline. The target folder of each file still comes from its own remote path.
    if (!DetermineBranchRepositoryFile(context, m_addQueue.front().first, branch, repository, fileName, nullptr,
                                       false)) {
        // Nothing can be added without a working directory: a failure.
        uint8_t status = 80;
        std::vector<char> text(1024);
        std::snprintf(text.data(), text.size(), "Unable to determine a repository for %s because of missing hidden file.",
                      m_addQueue.front().first.GetSafeStringPtr());
        context->WriteToTextOut(CZQString::fromUTF8(text.data()), kZazoTextError, &status);
        succeeded = false;
        return status;
    }
    const CZQString mainline = RootOf(repository);
    // Made fresh instead of taken from the held options, which SCS_AfterPut has already dropped;
    // the add at the end of a series therefore asks each time.
    CZazoAddOptions options(Defaults(context));
    int answer = 1;
    CZazoAddFilesDlg::PromptForOptions(nullptr, context, kHostWebEditor, mainline, branch, repository, locals, answer,
                                       &options);
    if (answer == 0) {
        // A cancelled add adds nothing; the end of the series fails with no
        // error of its own.
        succeeded = false;
        return 0;
    }
    // Any other answer, or options without an add part, also fails the step while the status stays
    // 0.
    if (answer != 1 || !options.GetAddOptions()) {
        succeeded = false;
        return 0;
    }
    const uint8_t status = AddFiles(context, nullptr, options, mainline, CZQString(context->GetExtProjectData()),
                                    folders, locals, names, nullptr, nullptr);
    succeeded = status == 0;
    return status;
}

// The counterpart of RunAfterPutAdd for files the server already holds, with the same split
// between status and succeeded. Files are checked in by local path; of the remote paths only the
// first is used, for the mainline.
uint8_t CCommandAndControl_mdw::RunAfterPutCheckin(CConnectionContext* context, bool& succeeded) {
    succeeded = true;
    if (m_checkinQueue.empty()) return 0;
    CZQStringList locals;
    for (const PathPair& pair : m_checkinQueue) locals.AddStringToList(pair.first);
    ParentWidget parent{MakeParentWidget(context)};
    const CZQString mainline = RootOf(m_checkinQueue.front().second);
    CZazoCheckinOptions options(Defaults(context));
    int answer = 1;
    CZazoCheckInDlg::PromptForOptions(parent.widget, *context, kHostWebEditor, mainline,
                                      CZQString(context->GetExtProjectData()), locals, answer, &options, false,
                                      nullptr);
    if (answer == 0) {
        // A cancelled check-in checks nothing in; as for the add, no error.
        succeeded = false;
        return 0;
    }
    if (answer != 1 || options.GetKind() != kEventOptionsCheckIn) {
        succeeded = false;
        return 0;
    }
    // Filled per file by the check-in but not passed on: the editor learns only the overall status
    // at the end of a series.
    CAdvDynamicArray statuses(4);
    const uint8_t status = CheckinFiles(context, parent.widget, options, mainline, locals, &statuses, nullptr, nullptr);
    succeeded = status == 0;
    return status;
}

// Runs the add before the check-in, each with its own dialog. If the add ends with 80 and the
// check-in then returns 0, status is 0 but the result is false, so the result is what tells
// whether the whole series worked.
bool CCommandAndControl_mdw::SCS_AfterPut(CConnectionContext* context, uint8_t& status) {
    DropHeldOptions();
    bool result = true;
    if (context) {
        bool added = true, checkedIn = true;
        // The status is the last part's that ran; the result fails when
        // either part failed.
        status = RunAfterPutAdd(context, added);
        // The test on the queue is needed here although RunAfterPutCheckin repeats it: without it,
        // an empty queue would return 0 and overwrite the status of the add.
        if (!m_checkinQueue.empty()) status = RunAfterPutCheckin(context, checkedIn);
        result = added && checkedIn;
    }
    // Emptied after success, failure and cancel alike, and with a null context too; otherwise the
    // next series would send these files again.
    m_addQueue.clear();
    m_checkinQueue.clear();
    DropCachedHiddenFile();
    return result;
}

// A judge is not called when the connection fails, but it is called when the query fails. Each
// judge must therefore look at status itself before it trusts the words, and has to capture the
// same variable that is passed in here.
bool CCommandAndControl_mdw::StatusTest(CConnectionContext* context, const CZQStringList& paths, uint8_t& status,
                                        const std::function<bool(const std::vector<int64_t>& words)>& judge) {
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, true, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    // Holds at least one element, so the query gets a real buffer even for an empty selection. The
    // words start at 0, which reads as no bit set.
    std::vector<int64_t> words(paths.GetCount() > 0 ? paths.GetCount() : 1, 0);
    context->ClearLastErrorMessages();
    status = QueryFileStatus(context, parent.widget, paths, words.data(), false);
    // Runs while the connection is still open, so a judge may use the context, as the check-in
    // test does for the mainline options.
    const bool result = judge(words);
    return result;
}

namespace {
// Whether the first count status words all pass the test.
template <class Test>
bool EveryWord(const std::vector<int64_t>& words, int count, Test test) {
    // The words must hold at least count entries; the callers get this by building one path per
    // slot. A count of 0 or less passes, so tests that must refuse an empty selection check the
    // count themselves.
    for (int i = 0; i < count; ++i)
        if (!test(words[static_cast<size_t>(i)])) return false;
    return true;
}

// For commands that are offered whatever is selected: no connection is made and no path is read,
// only a null context is refused, with 71.
bool PlainTest(CConnectionContext* context, uint8_t& status) {
    if (!context) {
        status = 71;
        return false;
    }
    context->ClearLastErrorMessages();
    status = 0;
    return true;
}
}  // namespace

// Even a plain test ends the life of the held options, so a get that follows asks for its options
// again. This happens before the context is checked.
bool CCommandAndControl_mdw::SCS_canGet(CConnectionContext* context, const char*, const char*, int, uint8_t& status) {
    DropHeldOptions();
    return PlainTest(context, status);
}

bool CCommandAndControl_mdw::SCS_canPut(CConnectionContext* context, const char*, const char*, int, uint8_t& status) {
    DropHeldOptions();
    return PlainTest(context, status);
}

bool CCommandAndControl_mdw::SCS_canNewFolder(CConnectionContext* context, const char*, uint8_t& status) {
    DropHeldOptions();
    return PlainTest(context, status);
}

bool CCommandAndControl_mdw::SCS_canDelete(CConnectionContext* context, const char*, int, uint8_t& status) {
    DropHeldOptions();
    return PlainTest(context, status);
}

bool CCommandAndControl_mdw::SCS_canRename(CConnectionContext* context, const char*, uint8_t& status) {
    DropHeldOptions();
    return PlainTest(context, status);
}

// Offers check-out when each word has bit 0x1 and lacks bit 0x2: 0x1 passes, while 0x0 and 0x3
// fail.
bool CCommandAndControl_mdw::SCS_canCheckout(CConnectionContext* context, const char*, const char* local, int count,
                                             uint8_t& status) {
    DropHeldOptions();
    if (!context) return false;
    context->ClearLastErrorMessages();
    CZQStringList paths;
    PathList(local, count, paths);
    return StatusTest(context, paths, status, [&](const std::vector<int64_t>& words) {
        // An empty selection or a failed query still answers true, unlike the check-in and undo
        // tests. Status is captured by reference, so this reads the value written by the query.
        return count <= 0 || status != 0 ||
               EveryWord(words, count, [](int64_t word) { return (word & 0x1) && !(word & 0x2); });
    });
}

// Each word needs bit 0x1, and also bit 0x2 unless the mainline allows a check-in without a
// check-out. So 0x3 passes in either case, and 0x1 only with that option on. An empty selection or
// a failed query answers false.
bool CCommandAndControl_mdw::SCS_canCheckin(CConnectionContext* context, const char* local, const char* remote,
                                            int count, uint8_t& status) {
    DropHeldOptions();
    if (!context) return false;
    context->ClearLastErrorMessages();
    CZQStringList paths;
    PathList(local, count, paths);
    return StatusTest(context, paths, status, [&](const std::vector<int64_t>& words) {
        bool allowWithout = false;
        if (count > 0 && context->ClientCache()) {
            // The mainline is taken from the first remote path and its setting applies to the
            // whole selection. If no options come back, the stricter rule holds.
            const auto options = context->ClientCache()->GetMainlineOptions(RootOf(Slot(remote, 0)), true, nullptr);
            allowWithout = options && options->GetAllowCheckinWithoutCheckout();
        }
        return count > 0 && status == 0 && EveryWord(words, count, [&](int64_t word) {
                   return (word & 0x1) && ((word & 0x2) || allowWithout);
               });
    });
}

// Requires bit 0x2 in each word, so a single file that is not checked out turns the offer off for
// the whole selection.
bool CCommandAndControl_mdw::SCS_canUndoCheckout(CConnectionContext* context, const char* first, const char* second,
                                                 int count, uint8_t& status) {
    DropHeldOptions();
    if (!context) return false;
    context->ClearLastErrorMessages();
    CZQStringList paths;
    for (int i = 0; i < count; ++i) {
        const CZQString one = Slot(first, i);
        // The local path may arrive in either array, so it is recognised per slot by a backslash
        // or a colon: "C:\site\a.css" in first is used as it is, while "site/a.css" makes the code
        // read the same slot of second.
        const bool hostPath = one.Find(CZQString("\\"), 0) >= 0 || one.Find(CZQString(":"), 0) >= 0;
        paths.AddStringToList(hostPath ? one : Slot(second, i));
    }
    return StatusTest(context, paths, status, [&](const std::vector<int64_t>& words) {
        return count > 0 && status == 0 && EveryWord(words, count, [](int64_t word) { return (word & 0x2) != 0; });
    });
}

// Leaves the held options alone, unlike the capability tests, so asking in the middle of a series
// does not bring its dialog back.
bool CCommandAndControl_mdw::SCS_IsRemoteNewer(CConnectionContext* context, const char*, const char* local,
                                               int32_t* results, int count, uint8_t& status) {
    if (!context) return false;
    CZQStringList paths;
    PathList(local, count, paths);
    return StatusTest(context, paths, status, [&](const std::vector<int64_t>& words) {
        // Results are written only after a successful query and may be null. Bit 0x20 decides: a
        // word of 0x21 gives 1, a word of 0x3 gives 0.
        if (count > 0 && status == 0 && results)
            for (int i = 0; i < count; ++i) results[i] = (words[i] & 0x20) ? 1 : 0;
        return status == 0;
    });
}

bool CCommandAndControl_mdw::SCS_GetNewFeatures(char*, void*, void*, int) { return true; }
