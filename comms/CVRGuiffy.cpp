#include "comms/CVRGuiffy.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "comms/MOXPathUtils.h"
#include "foundation/files/CDiagnosticPlugin.h"
#include "foundation/files/CVRProcess.h"

namespace {

using MOXPathUtils::Std;
using MOXPathUtils::Z;

std::string TrimSeparators(std::string s) {
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

bool Readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

std::vector<std::string> SplitBlanks(const std::string& text) {
    std::vector<std::string> out;
    std::string token;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!token.empty()) out.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) out.push_back(token);
    return out;
}

std::string CurrentFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The runtime home of the system's java program (its real path without
// "/bin/java"); empty when there is none.
std::string SystemJavaHome() {
    char* real = ::realpath("/usr/bin/java", nullptr);
    if (!real) return std::string();
    std::string path(real);
    ::free(real);
    const std::string tail = "/bin/java";
    if (path.size() <= tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return std::string();
    return path.substr(0, path.size() - tail.size());
}

}  // namespace

CVRGuiffy::CVRGuiffy() = default;
CVRGuiffy::~CVRGuiffy() = default;

bool CVRGuiffy::SetMaxHeapSize(int megabytes) {
    if (megabytes < kMinHeapSize || megabytes > kMaxHeapSize) return false;
    m_maxHeapSize = megabytes;
    return true;
}

bool CVRGuiffy::SetAdditionalJVMCommandLine(const CZQString& options) {
    for (const std::string& token : SplitBlanks(Std(options)))
        if (token.compare(0, 2, "-D") != 0 && token.compare(0, 2, "-X") != 0) return false;
    m_additionalOptions = options;
    return true;
}

bool CVRGuiffy::IsPathValidJRE(const CZQString& folder) {
    const std::string f = TrimSeparators(Std(folder));
    return !f.empty() && Readable(f + "/bin/java");
}

bool CVRGuiffy::IsPathValidGuiffy(const CZQString& folder) {
    const std::string f = TrimSeparators(Std(folder));
    return !f.empty() && Readable(f + "/CorvaneGuiffy.jar");
}

bool CVRGuiffy::FindJRE() { return FindJRE(Z(CurrentFolder())); }

bool CVRGuiffy::FindGuiffy() { return FindGuiffy(Z(CurrentFolder())); }

bool CVRGuiffy::FindJRE(const CZQString& folder) {
    const std::string base = TrimSeparators(Std(folder));
    for (const std::string& candidate : {base + "/jre/Contents/Home",
                                         std::string("/System/Library/Frameworks/JavaVM.framework/Home"),
                                         SystemJavaHome()}) {
        if (IsPathValidJRE(Z(candidate))) {
            m_javaRuntimePath = Z(candidate);
            break;
        }
    }
    return !m_javaRuntimePath.IsEmpty();
}

bool CVRGuiffy::FindGuiffy(const CZQString& folder) {
    const std::string base = TrimSeparators(Std(folder));
    for (const std::string& candidate :
         {base + "/Guiffy", std::string("/Applications/TavrinMOX/Guiffy"), std::string("/Applications/guiffy"),
          std::string("/Applications/guiffy50")}) {
        if (IsPathValidGuiffy(Z(candidate))) {
            m_guiffyPath = Z(candidate);
            break;
        }
    }
    return !m_guiffyPath.IsEmpty();
}

bool CVRGuiffy::StartGUIGuiffy() {
    const std::string java = TrimSeparators(Std(m_javaRuntimePath));
    const std::string tool = TrimSeparators(Std(m_guiffyPath));
    m_javaRuntimePath = Z(java);
    m_guiffyPath = Z(tool);
    if (java.empty()) {
        m_errorText = "Java Runtime path is not set.";
        return false;
    }
    if (tool.empty()) {
        m_errorText = "Guiffy path is not set.";
        return false;
    }
    std::string cp = ".:" + java + ":" + java + "/lib:" + java + "/lib/dt.jar:" + tool;
    for (const char* jar : {"/Guiffy.jar", "/ExtDirpane.jar", "/jh.jar", "/guiffy3p.jar", "/guiffyid.jar",
                            "/jakarta-regexp-1.2.jar", "/CorvaneGuiffy.jar"})
        cp += ":" + tool + jar;
    m_classPath = Z(cp);
    return true;
}

CZQString CVRGuiffy::OSVersionText() const {
    CDiagnosticOSVersionPlugin version;
    return version.Run() ? version.GetResults() : CZQString("Mac OS X version: unknown");
}

const char* CVRGuiffy::ScreenMenuBarOption(const CZQString& versionText) {
    // The search starts past "Mac OS X version", at the blank before the
    // system's name.
    const unsigned int kAfterLabel = 17;
    if (versionText.InStr("Darwin 7", kAfterLabel, nullptr, true) ||
        versionText.InStr("unknown", kAfterLabel, nullptr, true))
        return "-Dcom.apple.macos.useScreenMenuBar=true";
    return "-Dapple.laf.useScreenMenuBar=true";
}

void CVRGuiffy::BuildArguments(const char* command, const CZQString& first, const CZQString& second,
                               const CZQString& result, const CZQString& parent, const CZQString& encoding,
                               CZQStringList& arguments) const {
    BuildArguments(command, first, second, CZQString(), CZQString(), result, parent, encoding, arguments);
}

void CVRGuiffy::BuildArguments(const char* command, const CZQString& first, const CZQString& second,
                               const CZQString& firstTitle, const CZQString& secondTitle, const CZQString& result,
                               const CZQString& parent, const CZQString& encoding,
                               CZQStringList& arguments) const {
    auto add = [&arguments](const std::string& s) { arguments.AddStringToList(Z(s)); };
    add(Std(m_javaRuntimePath) + "/bin/java");
    add("-Xmx" + std::to_string(m_maxHeapSize) + "m");
    add(ScreenMenuBarOption(OSVersionText()));
    add("-Dcom.apple.mrj.application.live-resize=true");
    add("-Dcom.apple.mrj.application.apple.menu.about.name=Guiffy");
    add("-Dapple.awt.application.name=Guiffy");
    if (!m_language.IsEmpty()) add("-Duser.language=" + Std(m_language));
    for (const std::string& option : SplitBlanks(Std(m_additionalOptions))) add(option);
    add("-classpath");
    add(Std(m_classPath));
    add("SeparateCorvaneGuiffy");
    add("10000");
    add("5");
    add("0");
    add(command);
    add(encoding.IsEmpty() ? std::string("DEFAULT_ENCODING") : Std(encoding));
    for (const CZQString* file : {&first, &second})
        if (!file->IsEmpty()) add(Std(*file));
    if (!firstTitle.IsEmpty() || !secondTitle.IsEmpty()) {
        add(Std(firstTitle));
        add(Std(secondTitle));
    }
    for (const CZQString* file : {&result, &parent})
        if (!file->IsEmpty()) add(Std(*file));
}

bool CVRGuiffy::LaunchAndWait(const char* command, const CZQString& first, const CZQString& second,
                              const CZQString& result, const CZQString& parent, const CZQString& encoding) {
    CZQStringList arguments;
    BuildArguments(command, first, second, result, parent, encoding, arguments);
    m_lastExitStatus = CVRProcess::system(arguments, 0);
    if (m_lastExitStatus == -1) {
        m_errorText = "Error lauching CorvaneGuiffy process.";
        return false;
    }
    return true;
}

bool CVRGuiffy::LaunchCLIDiffAndWait(const CZQString& file1, const CZQString& file2, const CZQString& output,
                                     const CZQString& encoding) {
    return LaunchAndWait("clidiff2", file1, file2, output, CZQString(), encoding);
}

bool CVRGuiffy::LaunchCLIMergeAndWait(const CZQString& local, const CZQString& server, const CZQString& output,
                                      const CZQString& encoding) {
    return LaunchAndWait("climerge2", local, server, output, CZQString(), encoding);
}

bool CVRGuiffy::LaunchCLIMergeAndWait(const CZQString& local, const CZQString& server, const CZQString& output,
                                      const CZQString& ancestor, const CZQString& encoding) {
    return LaunchAndWait("climerge3", local, server, output, ancestor, encoding);
}
