#include "integration/operations/ZazoCheckinGroups.h"

#include <memory>
#include <tuple>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "integration/paths/CCommandAndControl.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace zazocheckin {

namespace {

CZQString ServerPathOf(const CMOXFileListObj& item) {
    CZQString path(item.m_repositoryPath);
    path += "/";
    path += item.m_name;
    return path;
}

}  // namespace

Listing::Listing() = default;

Listing::~Listing() {
    branches.EmptyListAndDeleteContents();
    if (files) files->EmptyListAndDeleteContents();
}

std::map<std::string, CZQString> HostFolders(const CZQStringList& serverPaths, const CZQStringList& localPaths) {
    std::map<std::string, CZQString> folders;
    for (uint32_t i = 1; i <= serverPaths.GetCount() && i <= localPaths.GetCount(); ++i) {
        const CZQString* server = serverPaths.GetStringAt(i);
        const CZQString* local = localPaths.GetStringAt(i);
        if (!server || !local || server->IsEmpty()) continue;
        const int slash = local->ReverseFind('/');
        if (slash > 0) folders[server->GetSafeStringPtr()] = local->Left(slash);
    }
    return folders;
}

CZQString LocalFolderOf(const CMOXFileListObj& item, const std::map<std::string, CZQString>& hostFolders) {
    const auto named = hostFolders.find(ServerPathOf(item).GetSafeStringPtr());
    if (named != hostFolders.end()) return named->second;
    const CZQString* workDir = item.GetCheckoutWorkDir();
    return workDir && !workDir->IsEmpty() ? *workDir : item.m_checkoutLocation;
}

CZQString BranchOfItem(const CZQStringList& branches, uint32_t i) {
    const uint32_t count = branches.GetCount();
    if (count == 0) return CZQString();
    const CZQString* branch = branches.GetStringAt(i <= count ? i : count);
    return branch ? *branch : CZQString();
}

CMOXCheckinOptions EngineOptions(CMOXClientDoc& doc, const CMOXCheckInEventOptions& record, const CZQString& mainline,
                                 QWidget* parent, bool cancelAllowed) {
    CMOXCheckinOptions run;
    run.userName = doc.Comms()->GetUserName();
    run.comment = record.GetComment();
    run.checkinLabel = record.m_label;
    run.overwriteLabel = record.m_updateLabelWithVersion;
    run.keepCheckedOut = record.m_keepCheckedOut;
    run.getAfterCheckin = record.m_keepCheckedOut || !record.m_doNotGet;
    run.makeWritable = record.m_makeWritable;
    run.removeLocalCopy = record.m_removeLocalCopy;
    run.updateVersionIfUnchanged = record.m_updateVersionEvenIfUnchanged;
    run.skipServerAutoMerge = record.m_skipServerAutoMerge;
    run.stateId = record.m_stateID;
    run.codeReviewId = record.m_codeReviewID;
    if (const std::shared_ptr<CMOXMainlineOptions> rules =
            doc.ClientCache() ? doc.ClientCache()->GetMainlineOptions(mainline, true, parent) : nullptr)
        run.withoutCheckout = rules->GetAllowCheckinWithoutCheckout();
    run.otherFolder = [parent, cancelAllowed](const CMOXOtherFolderQuestion& question) {
        // A check-out folder written otherwise is the same folder.
        const bool sameFolder = CCommandAndControl::NormaliseFolder(question.checkoutDir) ==
                                CCommandAndControl::NormaliseFolder(question.workDir);
        if (sameFolder && question.checkoutComputer.IsEmpty()) return CMOXTransferAnswer::kYes;
        CMOXOtherFolderQuestion asked = question;
        if (sameFolder) asked.otherFolder = false;
        return MOXAskCheckoutPlace(parent, asked, cancelAllowed);
    };
    return run;
}

CMOXResult CheckinListedFiles(CMOXDesktopCheckin& checkin, CMOXClientDoc& doc, const CMOXFileList& files,
                              const CZQStringList& branches, const std::map<std::string, CZQString>& hostFolders,
                              std::vector<CMOXCheckinFileResult>& results) {
    struct Group {
        CZQString branch, repository, folder;
        std::vector<CZQString> names;
        std::vector<uint32_t> positions;
        std::vector<uint32_t> recordIds;  // the external attachments name the files by these
    };
    std::vector<Group> groups;
    std::map<std::tuple<std::string, std::string, std::string>, size_t> groupOf;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        if (!item || item->IsRepository()) continue;
        const CZQString branch = BranchOfItem(branches, i);
        const CZQString folder = LocalFolderOf(*item, hostFolders);
        const auto key = std::make_tuple(std::string(branch.GetSafeStringPtr()),
                                         std::string(item->m_repositoryPath.GetSafeStringPtr()),
                                         std::string(folder.GetSafeStringPtr()));
        auto found = groupOf.find(key);
        if (found == groupOf.end()) {
            found = groupOf.emplace(key, groups.size()).first;
            groups.push_back(Group{branch, item->m_repositoryPath, folder, {}, {}, {}});
        }
        groups[found->second].names.push_back(item->m_name);
        groups[found->second].positions.push_back(i);
        groups[found->second].recordIds.push_back(item->m_recordID);
    }
    CMOXCheckinFileResult untouched;
    untouched.status = 0;
    results.assign(files.GetCount(), untouched);
    // A file no pass reached (its group came after a cancel, or its pass
    // ended before it) was not checked in: it carries the status of the
    // run that stopped it, never a success.
    auto notReached = [](const CMOXResult& stopped) {
        return stopped.Ok() ? static_cast<uint32_t>(kCmdStatusCancelled) : static_cast<uint32_t>(stopped.status);
    };
    CMOXResult outcome;
    // The external issue attachments go to their plug-in once, with the
    // last group's run, completed with what the groups before it checked
    // in, and only when every group went through.
    CMOXExternalIssueAttachmentList* const external = checkin.options.externalAttachments;
    std::vector<uint32_t> earlierIds;
    std::vector<CMOXCheckinFileResult> earlierFiles;
    size_t run = 0;
    for (; run < groups.size(); ++run) {
        const Group& group = groups[run];
        checkin.options.branch = group.branch;
        checkin.options.repository = group.repository;
        checkin.options.localDirectory = group.folder;
        checkin.recordIds = group.recordIds;
        const bool attaches = external && run + 1 == groups.size() && outcome.Ok();
        if (attaches) MOXCompleteAttachedFiles(*external, earlierIds, earlierFiles);
        checkin.options.externalAttachments = attaches ? external : nullptr;
        const CMOXResult& result = checkin.Run(group.names);
        for (size_t n = 0; n < group.positions.size(); ++n) {
            if (n < checkin.Files().size())
                results[group.positions[n] - 1] = checkin.Files()[n];
            else
                results[group.positions[n] - 1].status = notReached(result);
            earlierIds.push_back(n < group.recordIds.size() ? group.recordIds[n] : 0xFFFFFFFFu);
            earlierFiles.push_back(results[group.positions[n] - 1]);
        }
        if (!result.Ok() && !result.text.IsEmpty()) doc.Comms()->SetLastErrorMessage(result.text);
        if (outcome.Ok()) outcome = result;
        if (result.Cancelled()) break;
    }
    checkin.options.externalAttachments = external;
    for (size_t later = run + 1; later < groups.size(); ++later)
        for (const uint32_t position : groups[later].positions) results[position - 1].status = notReached(outcome);
    return outcome;
}

}  // namespace zazocheckin
