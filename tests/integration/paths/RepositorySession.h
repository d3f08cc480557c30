// A context logged in to a seeded devserver for the tests of repository
// creation, the local path check and the repository browser, and the
// server's entry of a repository as a host's check reads it.
#pragma once

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXFileListObj.h"

namespace zazotest {

// A box's text without the line breaks the box adds to fit its width
// (after a blank); the texts' own breaks follow a blank too.
inline QStringList Unwrapped(QStringList texts) {
    for (QString& text : texts) text.replace(QStringLiteral(" \n"), QStringLiteral(" "));
    return texts;
}

// The server's entry of a repository of Main: whether it exists, and its
// working directory.
struct RepositoryEntry {
    bool found = false;
    QString workingDir;
};
inline RepositoryEntry EntryOf(CConnectionContext& context, const char* repository) {
    RepositoryEntry entry;
    CMOXFileList* raw = nullptr;
    const uint8_t status = context.Comms()->GetFile(CZQString(repository), CZQString("Main"), CZQString(""), raw,
                                                    nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* first = list ? list->FetchMOXFileListObjAt(1) : nullptr;
    entry.found = status == 0 && first;
    if (first) entry.workingDir = Q(MOXRepositoryWorkingDir(*first));
    return entry;
}

// The devserver with the users ann (pw) and fay (fay) and the seed lines,
// and a context logged in as user with the host text output recorded.
struct RepositorySession {
    bool Start(const std::vector<std::string>& lines, const char* user = "ann", const char* password = "pw") {
        std::vector<std::string> args = {"--user", "ann:pw", "--user", "fay:fay"};
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        if (!server.Start(args)) return false;
        SaveLogin(server, user, password);
        context = std::make_unique<CConnectionContext>(CZQString("Eclipse"), false);
        TextOutRecorder::Attach(*context);
        return context->Connect(nullptr, false, false) == 0;
    }
    ~RepositorySession() {
        if (context) context->Disconnect(true);
    }
    tmoxtest::DevServer server;
    std::unique_ptr<CConnectionContext> context;
};

}  // namespace zazotest
