// A logged-on session with a devserver holding branch Main with Main/src
// (a.c, b.c) and Main/src/lib (c.c), repository trees fetched at once, and
// the file list bracket around one repository's list.
#pragma once

#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"

namespace tmoxtest {

template <class Doc = CMOXClientDoc>
struct FileListSession {
    bool Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        for (const char* line : {"mainline Main MID-1", "file Main/src/a.c text 1 1000 one\\n",
                                 "file Main/src/b.c text 2 1000 two\\n", "file Main/src/lib/c.c text 1 1000 x\\n"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), {"--user", "ann:pw"});
        args.insert(args.end(), extra.begin(), extra.end());
        if (!server.Start(args) || tmoxqtest::PointAtDevServer(doc, server) != 0) return false;
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        if (doc.ClientCache()->InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString()) != 0) return false;
        Manager().SetForceSynchronousFetch(true);
        return true;
    }
    CMOXBranchRepoFileModelManager& Manager() {
        return doc.ClientCache()->template Part<CMOXBranchRepoFileModelManager>();
    }

    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    Doc doc;
};

// The file list bracket around item's list.
inline void Refetch(CMOXBranchRepoFileModelManager& manager, CMOXRepoTreeModelItem* item, bool recursive) {
    manager.SetRepoItemInFileListUpdate(item, recursive);
    manager.BeginUpdateFileListModel();
    manager.EndUpdateFileListModel();
    manager.SetRepoItemInFileListUpdate(nullptr, false);
}

}  // namespace tmoxtest
