// The commits of the Java adapter: the commit of a host's change set (adds
// and check-ins in one step), the check-in dialog of a host's own commit
// window, and the check-in options a document management host keeps.
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/MOXDesktopAdd.h"
#include "integration/core/CFileActionError.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CCommandAndControl_jniFrame.h"
#include "integration/operations/ZazoCheckinGroups.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/MOX_Constants.h"

namespace {

CZQString Text(const char* utf8) { return CZQString::fromUTF8(utf8 ? utf8 : ""); }

// The user's dialog defaults, read again from the settings file: what the
// user saved since the IDE connected holds for this call.
const CMOXDialogDefaults& StoredDefaults(CConnectionContext* context) {
    CMOXClientDoc& doc = context->GetDocument();
    doc.LoadUserOptions();
    return doc.GetUserOptions().GetDialogDefaults();
}

CZQString FolderOf(const CZQString& path) {
    const QString text = QString::fromUtf8(path.GetSafeStringPtr(), static_cast<int>(path.GetLength()));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return CZQString::fromUTF8((slash <= 0 ? text.left(slash + 1) : text.left(slash)).toUtf8().constData());
}

const char kAllAddedFiles[] = "<all added files>";

void FreeFileList(CMOXFileList* list) {
    if (!list) return;
    list->EmptyListAndDeleteContents();
    delete list;
}

// A progress dialog the user cancelled is only reset; another one shows
// its end.
void CloseProgress(CMOXProgressDlg& progress) {
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
}

// Rows in the list's own order: repository path, kind, then name, under the
// list's case rule.
struct ListOrder {
    const CMOXFileList* list;
    bool operator()(const CMOXFileListObj* a, const CMOXFileListObj* b) const {
        return list->Compare(const_cast<CMOXFileListObj*>(a), const_cast<CMOXFileListObj*>(b)) ==
               kCompareLess;
    }
};

// A file the host names twice is checked in once, where it first stands:
// the listing's later rows of the same file are dropped.
void DropRepeatedFiles(CMOXFileList& list) {
    std::set<const CMOXFileListObj*, ListOrder> seen(ListOrder{&list});
    for (uint32_t i = 1; i <= list.GetCount();) {
        CMOXFileListObj* row = list.FetchMOXFileListObjAt(i);
        if (!row || seen.insert(row).second) {
            ++i;
            continue;
        }
        list.RemoveItemsAt(1, i);
        delete row;
    }
}

// Whether a server path names a file the listing does not hold (the
// listing names each file it cannot find and leaves it out).
bool NamesAFileNotListed(const CMOXFileList* list, const CZQStringList& serverPaths) {
    if (!list) return serverPaths.GetCount() > 0;
    std::set<const CMOXFileListObj*, ListOrder> held(ListOrder{list});
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i)) held.insert(row);
    for (uint32_t i = 1; i <= serverPaths.GetCount(); ++i) {
        const CZQString path = serverPaths.GetStringAt(i) ? *serverPaths.GetStringAt(i) : CZQString();
        const int slash = path.ReverseFind('/');
        CMOXFileListObj probe;
        probe.m_repositoryPath = slash < 0 ? CZQString() : path.Left(slash);
        probe.m_name = path.Right(static_cast<int>(path.GetLength()) - slash - 1);
        if (held.find(&probe) == held.end()) return true;
    }
    return false;
}

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoShowAdvancedCheckin(JNIEnv*, CZazoCheckinOptions& options,
                                                           const CZQStringList& files) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZQString mainline, branch, repository;
    DetermineMainlineBranch(m_context, files, mainline, branch);
    if (const CZQString* first = files.GetStringAt(1)) {
        CZQString firstBranch;
        if (DetermineBranchRepository(m_context, FolderOf(*first), firstBranch, repository, nullptr, false))
            branch = firstBranch;
    }
    // The dialog lists the repository's files as the server has them; the
    // listing connects when the host has not.
    CMOXFileList* listed = nullptr;
    CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
    const uint8_t connected = connection.Status();
    // The listing's own result (or the connect's), taken as it returned.
    const CMOXResult fetched = m_context->ResultOf(
        connected != 0 ? connected
                       : m_context->Comms()->GetFileList(CMOXFileListQuery(repository, branch, true), listed,
                                                         nullptr, nullptr));
    std::unique_ptr<CMOXFileList> serverFiles(listed);
    int result = 0;
    CZazoCheckInDlg::PromptForOptions(parent, *m_context, kConnectedAppJavaAdvancedCheckin, mainline, branch, files,
                                      result, &options, false, serverFiles.get());
    FreeFileList(serverFiles.release());
    return frame.Report(fetched);
}

// ---- commits -------------------------------------------------------------------

uint8_t CCommandAndControl_jni::jniZazoCommitChanges(JNIEnv*, CZazoCheckinOptions& options,
                                                     const CZQStringList& filesToAdd,
                                                     const CZQStringList& filesToCheckIn, const char* comment,
                                                     CAdvDynamicArray*, CAdvDynamicArray* statuses) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    m_context->ClearFileStatusesToUpdate();
    CZQString title = m_ideName;
    const QString ide = QString::fromUtf8(m_ideName.GetSafeStringPtr(), static_cast<int>(m_ideName.GetLength()));
    if (ide.contains(QLatin1String("IntelliJ IDEA 7")) || ide.contains(QLatin1String("IntelliJ IDEA 6")))
        title = CZQString("Commit Changes");
    QWidget* parent = frame.MakeParent(title);

    const bool adding = filesToAdd.GetCount() > 0;
    const bool checkingIn = filesToCheckIn.GetCount() > 0;
    if (!adding && !checkingIn) return 0;
    CMOXClientDoc& doc = m_context->GetDocument();
    CZQString mainline, branch;
    DetermineMainlineBranch(m_context, adding ? filesToAdd : filesToCheckIn, mainline, branch);
    const CMOXCheckInEventOptions* checkin = options.IsValid() ? options.GetCheckInOptions() : nullptr;
    const CZQString commentText = Text(comment);
    const uint32_t codeReview = checkin ? checkin->m_codeReviewID : 0xFFFFFFFFu;

    // One use of the connection for the whole commit, made where the server
    // is first needed: the listing of the check-ins, the issue-tracker
    // links, else the adds (the host may not have opened one).
    std::unique_ptr<CMOXConnectionScope> connection;
    const auto connect = [&]() -> uint8_t {
        if (!connection) connection.reset(new CMOXConnectionScope(m_context->ConnectScope(parent, true, false)));
        return connection->Status();
    };

    // The adds: per file its branch, repository, name and local path.
    CZQStringList addBranches, addRepositories, addNames, addPaths;
    if (adding)
        ProcessLocalFileList(m_context, parent, filesToAdd, nullptr, nullptr, addBranches, &addRepositories, nullptr,
                             &addNames, &addPaths, nullptr, false);
    const CZQString* addBranch = addBranches.GetStringAt(1);

    // The check-ins: the server's entries of the files, which the check-in
    // needs; without them nothing is checked in.
    CZQStringList checkinBranches, serverPaths, checkinPaths;
    std::map<std::string, CZQString> hostFolders;
    std::unique_ptr<CMOXFileList> serverFiles;
    uint8_t listed = 0;
    bool missing = false;  // a file to check in that the server does not hold
    if (checkingIn) {
        ProcessLocalFileList(m_context, parent, filesToCheckIn, nullptr, nullptr, checkinBranches, nullptr,
                             &serverPaths, nullptr, &checkinPaths, nullptr, true);
        hostFolders = zazocheckin::HostFolders(serverPaths, checkinPaths);
        if (connect() == 0) {
            CMOXFileList* list = nullptr;
            CZQString listText;
            const CZQString* first = checkinBranches.GetStringAt(1);
            listed = FetchFileListForBranch(m_context, first ? *first : CZQString(), serverPaths, list, listText, 0,
                                            true, false, CZQString(), false, nullptr, 0);
            if (listed == 0) {
                if (list) DropRepeatedFiles(*list);
                missing = NamesAFileNotListed(list, serverPaths);
                serverFiles.reset(list);
            } else {
                FreeFileList(list);
            }
        }
    }

    // The issue-tracker links of the whole commit, asked for before anything
    // changes on the server. The link dialog learns the server's tracker
    // settings over the connection, so it is made first: without it the
    // links would be skipped unasked.
    CMOXAttachActionList attach;
    CMOXFixDefectActionList fix;
    if (options.GetPromptForIntegration() && connect() == 0) {
        CMOXFileList subject;
        if (serverFiles)
            for (uint32_t i = 1; i <= serverFiles->GetCount(); ++i)
                if (const CMOXFileListObj* item = serverFiles->FetchMOXFileListObjAt(i))
                    subject.AddMOXFileListObjToList(item->Clone(), false, false);
        if (adding) {
            const CZQString* firstRepository = addRepositories.GetStringAt(1);
            const CZQString repository = firstRepository ? *firstRepository : CZQString();
            if (!subject.FindMOXFileListObj(repository, CZQString(kAllAddedFiles), true)) {
                auto* item = new CMOXFileListObj();
                item->m_name = CZQString(kAllAddedFiles);
                item->m_repositoryPath = repository;
                subject.AddMOXFileListObjToList(item, true, false);
            }
        }
        CMOXExternalIssueAttachmentList external;
        bool cancelled = false;
        {
            CMOXAttachToBrindelDlg dialog(&doc, parent, adding && addBranch ? *addBranch : branch, &subject, attach,
                                          fix, external);
            dialog.ShowCancelOperationButton(QStringLiteral("Cancel Check In"));
            dialog.exec();
            cancelled = dialog.IsOperationCancelled();
        }
        subject.EmptyListAndDeleteContents();
        external.EmptyListAndDeleteContents();
        if (cancelled) {
            attach.EmptyListAndDeleteContents();
            fix.EmptyListAndDeleteContents();
            FreeFileList(serverFiles.release());
            return 76;
        }
    }

    // Without the server nothing is added; the commit keeps this failure
    // even when a check-in goes through later.
    const uint8_t connected = connect();
    uint8_t status = connected;
    if (connected == 0 && adding) {
        // The repositories of new local folders are made first, with the
        // commit's comment (outside a changelist of the stored defaults).
        CZazoAddOptions defaults(StoredDefaults(m_context));
        if (defaults.GetChangelistID() == CZazoActionOptions::kNoChangelist) {
            CZQString made;
            for (uint32_t i = 1; i <= addPaths.GetCount(); ++i) {
                const CZQString* repository = addRepositories.GetStringAt(i);
                if (!repository || (i > 1 && *repository == made)) continue;
                made = *repository;
                CreateRepositoryForAdd(m_context, parent, addBranch ? *addBranch : branch, made,
                                       FolderOf(*addPaths.GetStringAt(i)), commentText);
            }
        }
        CMOXAddEventOptions add;
        add.m_checkOutAfterAdd = checkin && checkin->m_keepCheckedOut;
        add.m_exclusiveCheckOut = checkin && checkin->m_keepCheckedOut;
        add.m_updateLabelWithVersion = checkin ? checkin->m_updateLabelWithVersion : true;
        // Without check-in options the added files are got after the add.
        add.m_doNotGetAfterAdd = checkin ? checkin->m_doNotGet : false;
        add.m_makeWritable = checkin && checkin->m_makeWritable;
        add.SetComment(commentText);
        if (checkin) add.m_label = checkin->m_label;
        add.m_codeReviewID = codeReview;

        const uint32_t count = addPaths.GetCount();
        CMOXProgressDlg progress(parent, CZQString("Adding files"), false, g_ppixmapAddFile);
        ZazoPrepareAddProgress(progress, count);
        std::vector<CMOXResult> added;  // each file's own result, its refusal's text
        status = MOXDesktopAdd(parent, &doc, addBranch ? *addBranch : branch, mainline,
                               addRepositories, addPaths, addNames, add,
                               options.GetChangelistID(), progress, &attach, nullptr, nullptr,
                               true, &added, nullptr, &fix, nullptr);
        CloseProgress(progress);
        ZazoReportRefusedAdds(m_context, added);
    }

    if (checkingIn && serverFiles) {
        CMOXCheckInEventOptions record;
        if (checkin) {
            record.m_updateLabelWithVersion = checkin->m_updateLabelWithVersion;
            record.m_doNotGet = checkin->m_doNotGet;
            record.m_skipServerAutoMerge = checkin->m_skipServerAutoMerge;
            record.m_keepCheckedOut = checkin->m_keepCheckedOut;
            record.m_makeWritable = checkin->m_makeWritable;
            record.m_removeLocalCopy = checkin->m_removeLocalCopy;
            record.m_updateVersionEvenIfUnchanged = checkin->m_updateVersionEvenIfUnchanged;
            record.m_label = checkin->m_label;
        } else {
            record.m_updateLabelWithVersion = true;
        }
        record.SetComment(commentText);
        record.m_codeReviewID = codeReview;

        CMOXProgressDlg progress(parent, CZQString("Checking In files"), false, g_ppixmapCheckIn);
        progress.setRange(0, static_cast<int>(filesToCheckIn.GetCount()));
        progress.setAutoClose(false);
        if (filesToCheckIn.GetCount() > 1) progress.show();
        CMOXDesktopCheckin checkin(parent, &doc, &progress);
        checkin.cancelAllowed = options.GetCancelAllowed();
        checkin.options = zazocheckin::EngineOptions(doc, record, mainline, parent, checkin.cancelAllowed);
        if (attach.GetCount() > 0) checkin.options.attachActions = &attach;
        checkin.changelistId = options.GetChangelistID();
        checkin.fixActions = &fix;
        // The host's answers, kept for its next call: ask about a file
        // missing locally; warn about a file checked out to another folder;
        // check such a file in from the folder it is in now.
        bool askMissing = options.GetInActionAnswer(0);
        CMOXCheckoutPlaceAnswers place;
        place.askFolder = options.GetInActionAnswer(1);
        place.fromThisFolder = options.GetInActionAnswer(2);
        place.askComputer =
            doc.GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInWarnForDiffCheckout);
        place.fromThisComputer = !place.askComputer;
        checkin.options.placeAnswers = &place;
        checkin.askMissing = &askMissing;
        std::vector<CMOXCheckinFileResult> perFile;
        const CMOXResult checkedIn =
            zazocheckin::CheckinListedFiles(checkin, doc, *serverFiles, checkinBranches, hostFolders, perFile);
        options.SetInActionAnswer(0, askMissing);
        options.SetInActionAnswer(1, place.askFolder);
        options.SetInActionAnswer(2, place.fromThisFolder);
        CloseProgress(progress);
        // The first failure stands: a commit whose adds failed is no
        // success because its check-ins went through.
        if (status == 0) status = checkedIn.status;
        for (uint32_t i = 1; i <= serverFiles->GetCount() && i <= perFile.size(); ++i) {
            const CMOXCheckinFileResult& file = perFile[i - 1];
            const uint32_t entry = file.status;
            if (entry != 0) {
                // A refused file with the server's text of its own refusal,
                // else the run's.
                if (const CMOXFileListObj* item = serverFiles->FetchMOXFileListObjAt(i)) {
                    CZQString path(item->m_repositoryPath);
                    path += "/";
                    path += item->m_name;
                    CFileActionError::ReportError(m_context, file.text.IsEmpty() ? checkedIn.text : file.text, path,
                                                  CFileActionError::FileCheckin, static_cast<uint8_t>(entry));
                }
            } else if (!file.version.IsEmpty()) {
                CZQString line("New Version=");
                line += file.version;
                m_context->WriteToTextOut(line, kZazoTextInformation);
            }
            if (statuses) statuses->AddUInt32(entry);
        }
    } else if (checkingIn && status == 0) {
        // Without the server's entries nothing was checked in: the commit
        // fails with the listing's status.
        status = listed;
    }
    // A file left out as not on the server was not checked in: the commit
    // fails although the others went through.
    if (status == 0 && missing) status = kCmdStatusRecordNotFound;
    FreeFileList(serverFiles.release());
    attach.EmptyListAndDeleteContents();
    fix.EmptyListAndDeleteContents();

    if (status == 0 && options.GetShowPendingChangelists()) {
        CMOXChangelistsDlg changelists(&doc, mainline, parent, 0xFFFFFFFFu, false, false, CZQString());
        changelists.exec();
        if (CMOXChangelistsPane* pane = changelists.GetPane())
            if (const CMOXChangelistList* committed = pane->GetRecentlyCommitedChangelists())
                UpdateChangedFilesList(m_context, *committed);
    }
    return status;
}

bool CCommandAndControl_jni::jniCmisGetCheckInOptions(const CZQString& branch, const CZQStringList& paths,
                                                      uint32_t& changelistID, CZQString& trackerName,
                                                      CZQString& defects, CZQString& testCases, CZQString& others,
                                                      CZQString& comment) {
    // Inside the call's frame: an Eclipse-family host has no Qt application
    // between calls, and the dialog needs one.
    Frame frame(*this);
    if (!frame.HasContext()) return true;
    const CZQString* first = paths.GetStringAt(1);
    if (!first) return false;
    const QString root = QString::fromUtf8(first->GetSafeStringPtr()).section(QLatin1Char('/'), 0, 0,
                                                                               QString::SectionSkipEmpty);
    const CZQString mainline = CZQString::fromUTF8(root.toUtf8().constData());
    CZazoCheckinOptions options(StoredDefaults(m_context));
    // A parent of no size that keeps the dialog above the host's windows.
    std::unique_ptr<QWidget> parent(new QWidget(nullptr, Qt::WindowFlags(0x40000)));
    parent->setFixedSize(0, 0);
    int result = 0;
    CZazoCheckInDlg::PromptForOptions(parent.get(), *m_context, kConnectedAppJavaCmisCheckin, mainline, branch,
                                      paths, result, &options, false, nullptr);
    if (result != 1) return false;
    changelistID = options.GetChangelistID();
    const CMOXCheckInEventOptions* checkin = options.IsValid() ? options.GetCheckInOptions() : nullptr;
    comment = checkin ? checkin->GetComment() : CZQString();
    QString defectList, testCaseList, otherList;
    CMOXAttachActionList actions;
    actions.AddAttachActionListToList(options.GetAttachActionList());
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* action = actions.GetAttachAction(i);
        if (!action) continue;
        if (i == 1) trackerName = action->m_trackerDatabase.GetConnectionName();
        QString& list = action->m_itemKind == CMOXAttachAction::kItemKindDefect     ? defectList
                        : action->m_itemKind == CMOXAttachAction::kItemKindTestCase ? testCaseList
                                                                                     : otherList;
        list += QString::number(action->m_itemNumber) + QLatin1Char(';');
    }
    for (QString* list : {&defectList, &testCaseList, &otherList})
        if (list->endsWith(QLatin1Char(';'))) list->chop(1);
    defects = CZQString::fromUTF8(defectList.toUtf8().constData());
    testCases = CZQString::fromUTF8(testCaseList.toUtf8().constData());
    others = CZQString::fromUTF8(otherList.toUtf8().constData());
    return true;
}
