// Runs the scripts of an HTML report with the system's JavaScript engine
// (node) on the stand-in document of data/chart-dom.js.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace tmoxtest {

// The contents of every script element of an HTML text, one after another.
inline std::string ReportScripts(const std::string& html) {
    std::string out;
    for (size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at)) {
        const size_t start = html.find('>', at) + 1;
        const size_t end = html.find("</script>", start);
        if (end == std::string::npos) break;
        out += html.substr(start, end - start) + "\n";
        at = end;
    }
    return out;
}

inline bool HaveScriptEngine() { return RunProgram("/usr/bin/env", {"node", "--version"}).exitCode == 0; }

// The harness's lines for the scenario ("drilldown" or "plain").
inline std::string RunReportScripts(const std::string& html, const char* scenario, bool canvas = true) {
    TempDir dir;
    const std::string scripts = dir.write("scripts.js", ReportScripts(html));
    std::vector<std::string> args = {"node", std::string(TMOX_REPORTS_TEST_DATA) + "/chart-dom.js", scripts, scenario};
    if (!canvas) args.push_back("nocanvas");
    const ProgramResult result = RunProgram("/usr/bin/env", args);
    EXPECT_EQ(0, result.exitCode) << result.err;
    return result.out;
}

}  // namespace tmoxtest
