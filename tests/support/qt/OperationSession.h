// A devserver for the file-operation tests with ann's working directory for
// Main (a temporary folder) and the given seed lines, a client document
// pointed at it as ann (one that can lose its connection object), and a
// record of the requests it received.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXTransferEngine.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/DesktopRuns.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"

namespace tmoxqtest {

// A repository entry of a selection, with its working directory when given.
inline std::unique_ptr<CMOXFileListObj> RepositoryItem(const std::string& path, const std::string& workDir) {
    std::unique_ptr<CMOXFileListObj> item(new CMOXFileListObj());
    item->m_flags = CMOXFileListObj::kFlagRepository;
    item->m_repositoryPath = CZQString::fromUTF8(path.c_str());
    if (!workDir.empty()) item->SetCheckoutWorkDir(CZQString::fromUTF8(workDir.c_str()));
    return item;
}

// A file entry of Main in the default state, for the caller's list to own.
inline CMOXFileListObj* FileItem(const std::string& name, int16_t type) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = "Main";
    item->m_name = CZQString::fromUTF8(name.c_str());
    item->m_fileType = type;
    item->m_stateID = 1;  // the server's default state
    return item;
}

// Writes contents into the folder's file with a time the metadata file does
// not record, so that the copy counts as changed.
inline void EditFile(const tmoxtest::TempDir& folder, const std::string& name, const std::string& contents) {
    const std::string path = folder.write(name, contents);
    const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
}

struct OperationSession {
    // The document speaks as the computer "tests"; onThisComputer: ann's
    // mapping of Main is that computer's (listed with its name), else one on
    // every computer. "{work}" in a line stands for the working folder.
    // faults: more devserver arguments ("--fault", "NAME", ...).
    explicit OperationSession(const std::vector<std::string>& lines, bool onThisComputer = false,
                              const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), faults.begin(), faults.end());
        args.insert(args.end(), {"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1", "--line",
                                 (onThisComputer ? "workdiron tests ann Main Main " : "workdir ann Main Main ") +
                                     work.path()});
        for (std::string line : lines) {
            for (size_t at; (at = line.find("{work}")) != std::string::npos;) line.replace(at, 6, work.path());
            args.insert(args.end(), {"--line", line});
        }
        ok = server.Start(args);
        if (ok) ok = PointAtDevServer(doc, server) == 0;
    }
    // Logged in, the asynchronous service told, and the branch tree loaded
    // at once, as dialogs that look branches or repositories up need it.
    bool LogInWithBranches(const char* user = "ann") {
        if (!ok || !LogInToDevServer(doc, server, user)) return false;
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        return true;
    }
    CMOXGetOptions GetOptions() const {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.userName = "ann";
        return options;
    }
    // A check-in of Main by ann with the comment "work".
    static CMOXCheckinOptions CheckinOptions() {
        CMOXCheckinOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.userName = "ann";
        options.comment = "work";
        return options;
    }
    uint8_t Get(CMOXLocalFilePolicies& policies, int files, CMOXGetOptions options) {
        CMOXProgressDlg progress(nullptr, "Get", true);
        progress.SetRange(0, files);
        return tmoxqtest::GetFiles(nullptr, &doc, &progress, {CZQString("/")}, options, policies,
                                                  errorText);
    }
    // A check-out of Main's files to ann.
    static CMOXCheckoutOptions CheckoutOptions() {
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        checkout.userName = "ann";
        return checkout;
    }
    // Checks the items of Main out to ann, as the check-out run does.
    uint8_t CheckOut(const std::vector<CZQString>& items) {
        const CMOXCheckoutOptions checkout = CheckoutOptions();
        CMOXLocalFilePolicies policies;
        CMOXCheckoutReports reports;
        return tmoxqtest::CheckoutFiles(nullptr, &doc, nullptr, items, checkout, policies, reports,
                                                       nullptr, errorText);
    }
    // Who has the file of a repository (mainline-rooted, on its mainline)
    // checked out (empty: nobody), and its latest version, from the server.
    void ServerState(const std::string& name, std::string& checkedOutBy, std::string& version,
                     const std::string& repository = "Main") {
        checkedOutBy.clear();
        version.clear();
        CMOXFileList* raw = nullptr;
        const std::string mainline = repository.substr(0, repository.find('/'));
        doc.Comms()->GetFileList(
            CMOXFileListQuery(CZQString::fromUTF8(repository.c_str()), CZQString::fromUTF8(mainline.c_str())), raw);
        std::unique_ptr<CMOXFileList> list(raw);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            if (item->IsRepository() || item->m_name.Compare(name.c_str()) != 0) continue;
            checkedOutBy = item->m_checkedOutBy.GetSafeStringPtr();
            version = item->m_version.GetSafeStringPtr();
        }
    }
    std::string CheckedOutBy(const std::string& name, const std::string& repository = "Main") {
        std::string by, version;
        ServerState(name, by, version, repository);
        return by;
    }
    tmoxtest::TempDir work;
    tmoxtest::TempDir outside;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    DroppingCommsDoc doc;
    CZQString errorText;
    bool ok = false;
};

}  // namespace tmoxqtest
