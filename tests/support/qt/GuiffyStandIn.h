// A folder with a stand-in Java runtime for the Guiffy tool:
// jre/Contents/Home/bin/java writes its process id to pid.txt and its
// arguments, one a line, to args.txt beside it and sleeps for the seconds in
// the file "sleep", if any; the tool folder Guiffy holds the jar.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CQtGuiffyLoaderThread.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"

namespace tmoxqtest {

struct GuiffyStandIn {
    tmoxtest::TempDir dir;
    std::string home, tool;
    GuiffyStandIn() {
        home = dir.path() + "/jre/Contents/Home";
        tool = dir.path() + "/Guiffy";
        const std::string java = dir.write("jre/Contents/Home/bin/java",
                                           "#!/bin/sh\n"
                                           "here=$(dirname \"$0\")\n"
                                           "pause=$(cat \"$here/sleep\" 2>/dev/null || echo 0)\n"
                                           "echo $$ > \"$here/pid.txt\"\n"
                                           "printf '%s\\n' \"$@\" > \"$here/args.txt\"\n"
                                           "sleep \"$pause\"\n"
                                           "exit 0\n");
        ::chmod(java.c_str(), 0755);
        dir.write("Guiffy/CorvaneGuiffy.jar", "");
    }
    std::vector<std::string> Arguments() const {
        return tmoxtest::EndedLines(tmoxtest::TempDir::read(home + "/bin/args.txt"));
    }
    // Prepared with both folders.
    void Prepare(CQtGuiffyLoaderThread& loader) const {
        loader.SetJREPath(CZQString(home.c_str()));
        loader.SetGuiffyPath(CZQString((tool + "//").c_str()));
        loader.StartGUIGuiffyLoading();
    }
};

}  // namespace tmoxqtest
