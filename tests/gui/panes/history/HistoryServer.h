// The devserver of the file history tests: user ann, the mainline Main with
// the seed lines given and the history directives of the text given, ann
// logged in, and the file of Main of that name read with its repository's
// row (as the source view hands them to a history pane). The document loads
// the issue tracker's library only when asked.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"

class HistoryServer {
public:
    HistoryServer(const std::string& history, const std::vector<std::string>& lines,
                  const CZQString& name = CZQString("a.txt"), const std::vector<std::string>& faults = {},
                  bool trackerLibrary = false)
        : doc(!trackerLibrary) {
        const std::string path = m_files.write("history.txt", history);
        ::setenv("TMOX_DEVSERVER_HISTORY", path.c_str(), 1);
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main"};
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
        ok = m_server.Start(args);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        if (!ok) return;
        ok = tmoxqtest::LogInToDevServer(doc, m_server);
        CMOXFileList* raw = nullptr;
        if (ok) ok = doc.Comms()->GetFile("Main", "Main", name, raw, nullptr, CZQString(), false, nullptr, 0) == 0;
        list.reset(raw);
        repository = list ? list->FetchMOXFileListObjAt(1) : nullptr;
        file = list ? list->FetchMOXFileListObjAt(2) : nullptr;
        ok = ok && repository && file;
    }
    const std::string& error() const { return m_server.error(); }

    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
    CMOXClientDoc doc;
    std::unique_ptr<CMOXFileList> list;
    CMOXFileListObj* repository = nullptr;
    CMOXFileListObj* file = nullptr;
    bool ok = false;
};
