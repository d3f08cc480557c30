// A devserver with ann's login saved, a working folder of Main/src and a
// host's connection context over them, for the operations' end-to-end tests.
#pragma once

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXOptions.h"
#include "integration/core/CConnectionContext.h"
#include "integration/status/CZazoStatusCache.h"
#include "support/TestSupport.h"
#include "integration/support/ZazoOperationsSupport.h"

namespace zazotest {

struct ServerSession {
    tmoxtest::TempDir dir;
    const std::string work = dir.path() + "/work";
    tmoxtest::DevServer server;
    std::unique_ptr<CConnectionContext> context;
    TestAdapter operations;
    // The connection's use count between operations: a connection kept for
    // its delayed disconnect holds one.
    int restingUseCount = 0;

    // Main/src holds the seeded files; the working folder is Main/src's.
    // With connect, the context has connected once and given it back.
    // The server takes more arguments (a fault switch) from extra.
    bool Start(const std::vector<std::string>& seed, const char* caller = "Eclipse", bool connect = true,
               const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1",
                                      "--line", "repo Main/src"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const std::string& line : seed) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (!server.Start(args)) {
            qWarning("%s", server.error().c_str());
            return false;
        }
        SaveLogin(server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        dir.write("work/.keep", "");
        if (!MakeWorkingDirectory(QString::fromStdString(work), "Main", "Main/src", "MID-1")) return false;
        context = std::make_unique<CConnectionContext>(CZQString(caller), false);
        TextOutRecorder::Attach(*context);
        if (connect) {
            if (context->Connect(nullptr, false, false) != 0) return false;
            context->Disconnect(false);
        }
        restingUseCount = UseCount();
        return true;
    }

    int UseCount() { return context->Comms()->GetUseCount(); }

    // The server's shortest comments for a remove and a rename, set through
    // the connected context.
    bool RequireComments(int16_t remove, int16_t rename) {
        if (context->Connect(nullptr, false, false) != 0) return false;
        CMOXClientCacheManager& cache = *context->ClientCache();
        const std::shared_ptr<CMOXOptions> held = cache.GetServerOptions(nullptr);
        bool stored = false;
        if (held) {
            CMOXOptions changed(*held);
            changed.m_minCommentLengthForRemove = remove;
            changed.m_minCommentLengthForRename = rename;
            stored = cache.SetServerOptions(&changed) == 0;
            cache.RefreshServerOptions(nullptr);
        }
        context->Disconnect(false);
        return stored;
    }
    QString Local(const std::string& name) const { return QString::fromStdString(work + "/" + name); }

    // The server's word for a repository file path (0 when it is not there),
    // asked on a connection of its own.
    int64_t ServerWord(const char* path) {
        CConnectionContext asking(CZQString("Eclipse"), true);
        if (asking.Connect(nullptr, false, false) != 0) return -1;
        CZQStringList branches, paths, texts;
        branches.AddStringToList("Main");
        paths.AddStringToList(path);
        int64_t word = 0;
        CZazoStatusCache cache;
        const uint8_t status = cache.QueryFileStatusFromBackEnd(&asking, branches, paths, texts, 1, &word);
        asking.Disconnect(true);
        return status == 0 ? word : -1;
    }
};

}  // namespace zazotest
