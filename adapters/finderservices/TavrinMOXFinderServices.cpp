// TavrinMOXFinderServices: the file manager's services helper. It serves one
// service request: the service word is the first argument and the selection
// arrives on standard input as file URLs, one a line. It offers the
// version-control actions for the selection through the integration
// library's shell entry points and explains in an alert why an action will
// not run. An alert is one line "<title> <text>" on standard error and the
// program exits with status 2.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "adapters/common/ApplicationSupport.h"

namespace fs = std::filesystem;

namespace {

int g_exitStatus = 0;
const char* const kHostName = "Mac OS X Finder Integration";
const char* const kServiceError = "Error: Could not provide service.";
const char* const kNotControlled =
    "The selected files are stored in a directory that is not controlled by Tavrin MOX.";

// The binder of the integration library.
class MOXFSSCCI {
public:
    MOXFSSCCI() { LoadFrameworkBundle(); }
    virtual ~MOXFSSCCI() {
        UnInit();
        m_fns.clear();
        UnloadFrameworkBundle();
    }

    bool HasBundle() const { return m_bundle != nullptr; }
    const std::string& LoadedFile() const { return m_loadedFile; }

    bool Connect() {
        auto fn = reinterpret_cast<int64_t (*)(void**, const char*)>(Lookup("TSI_Connect"));
        return fn && fn(&m_context, kHostName) == 0;
    }
    bool Disconnect() {
        auto fn = reinterpret_cast<int64_t (*)(void*)>(Lookup("TSI_Disconnect"));
        return fn && fn(m_context) == 0;
    }
    bool UnInit() {
        if (!m_context) return false;
        auto fn = reinterpret_cast<int64_t (*)(void*)>(Lookup("TSI_UnInit"));
        if (!fn) return false;
        const bool ok = fn(m_context) == 0;
        m_context = nullptr;
        return ok;
    }
    bool Add(const std::vector<const char*>& paths) { return CallPaths("TSI_Add_Mac", paths) == 0; }
    bool History(const std::vector<const char*>& paths) { return CallPaths("TSI_History_Mac", paths) == 0; }
    int64_t AvailableActions(const std::vector<const char*>& paths) {
        return CallPaths("TSI_AvailableActions_Mac", paths, 0);
    }
    bool Checkin(const std::vector<const char*>& p, bool folder) { return CallFolder("TSI_Checkin_Mac", p, folder); }
    bool Checkout(const std::vector<const char*>& p, bool folder) { return CallFolder("TSI_Checkout_Mac", p, folder); }
    bool Get(const std::vector<const char*>& p, bool folder) { return CallFolder("TSI_Get_Mac", p, folder); }
    bool UndoCheckout(const std::vector<const char*>& p, bool folder) {
        return CallFolder("TSI_UndoCheckout_Mac", p, folder);
    }

private:
    void LoadFrameworkBundle() { m_bundle = tmoxadapters::LoadFrameworkBundle("corvane/TavrinMOXSCCI.framework", &m_loadedFile); }
    void UnloadFrameworkBundle() {
        tmoxadapters::UnloadFrameworkBundle(m_bundle);
        m_bundle = nullptr;
    }
    void* Lookup(const char* name) {
        if (!m_bundle) return nullptr;
        void*& slot = m_fns[name];
        if (!slot) slot = tmoxadapters::GetFunctionPointerForName(m_bundle, name);
        return slot;
    }
    // Returns the entry point's answer, or `missing` when it cannot be called.
    int64_t CallPaths(const char* name, const std::vector<const char*>& paths, int64_t missing = -1) {
        auto fn = reinterpret_cast<int64_t (*)(void*, int64_t, const char**)>(Lookup(name));
        if (!fn) return missing;
        return fn(m_context, static_cast<int64_t>(paths.size()), const_cast<const char**>(paths.data()));
    }
    bool CallFolder(const char* name, const std::vector<const char*>& paths, bool folder) {
        auto fn = reinterpret_cast<int64_t (*)(void*, int64_t, const char**, int)>(Lookup(name));
        return fn && fn(m_context, static_cast<int64_t>(paths.size()), const_cast<const char**>(paths.data()),
                        folder ? 1 : 0) == 0;
    }

    std::map<std::string, void*> m_fns;  // the ten entry points, looked up on first use
    void* m_bundle = nullptr;
    void* m_context = nullptr;
    std::string m_loadedFile;
};

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Unreserved characters stay; every other byte is written as %XX. `keepSlash`
// keeps the separators between a path's components.
std::string PercentEncode(const std::string& text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class MOXFSUtils {
public:
    // The older pasteboard form: file URLs separated by line feeds.
    static std::vector<std::string> StripAndConvertPasteBoardString(const std::string& text) {
        std::vector<std::string> paths;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) {
                const std::string scheme = "file://";
                if (line.compare(0, scheme.size(), scheme) == 0) {
                    std::string rest = line.substr(scheme.size());
                    if (rest.compare(0, 9, "localhost") == 0) rest = rest.substr(9);
                    line = PercentDecode(rest);
                }
                if (line.size() > 1 && line.back() == '/') line.pop_back();
                paths.push_back(line);
            }
            start = end + 1;
        }
        return paths;
    }

    static void DisplayAlert(const std::string& message, const std::string& informative) {
        std::cerr << message << " " << informative << std::endl;
        g_exitStatus = 2;
    }

    static bool IsDirectory(const std::string& path) {
        std::error_code ec;
        return fs::is_directory(path, ec);
    }
    static std::vector<std::string> GetDirectoriesFromFileList(const std::vector<std::string>& list) {
        std::vector<std::string> out;
        for (const auto& p : list)
            if (IsDirectory(p)) out.push_back(p);
        return out;
    }
    static std::vector<std::string> GetFilesFromFileList(const std::vector<std::string>& list) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& p : list)
            if (fs::exists(p, ec) && !IsDirectory(p)) out.push_back(p);
        return out;
    }
    static bool FileListContainsDirectory(const std::vector<std::string>& l) { return !GetDirectoriesFromFileList(l).empty(); }
    static bool FileListContainsFile(const std::vector<std::string>& l) { return !GetFilesFromFileList(l).empty(); }

    static bool HasMarker(const std::string& folder) {
        std::error_code ec;
        return fs::is_regular_file(folder + "/.MyMOXServerInfo", ec);
    }
    static bool ParentDirContainsMyMOXFile(const std::vector<std::string>& list) {
        return !list.empty() && HasMarker(fs::path(list.front()).parent_path().string());
    }
    static bool IsDirAndContainsMyMOXFile(const std::string& path) { return IsDirectory(path) && HasMarker(path); }

    static std::map<std::string, std::string> GetBranchRepositoryFromPath(const std::string& folder) {
        std::map<std::string, std::string> out;
        std::ifstream in(folder + "/.MyMOXServerInfo", std::ios::binary);
        if (!in) return out;
        const auto take = [&](const std::string& key) {
            std::string line;
            if (!std::getline(in, line)) return false;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string prefix = key + "=";
            // Split at the prefix: exactly two parts means it occurs once;
            // the value is the part after it.
            const auto at = line.find(prefix);
            if (at != std::string::npos && line.find(prefix, at + 1) == std::string::npos)
                out[key] = line.substr(at + prefix.size());
            return true;
        };
        if (take("MOXBranch")) take("MOXRepository");
        return out;
    }

    static std::vector<const char*> ConvertStringArrayToCStringArray(const std::vector<std::string>& list) {
        std::vector<const char*> out;
        for (const auto& s : list) out.push_back(s.c_str());
        return out;
    }
};

// Starts the desktop client: from $TMOX_CLIENT_PROGRAM, else beside the
// loaded library, else from the search path.
void OpenDesktopClient(const std::string& libraryFile, const std::vector<std::string>& arguments) {
    std::string program;
    if (const char* own = std::getenv("TMOX_CLIENT_PROGRAM"); own && *own) program = own;
    if (program.empty() && !libraryFile.empty()) {
        const fs::path beside = fs::path(libraryFile).parent_path() / "TavrinMOXClient";
        std::error_code ec;
        if (fs::exists(beside, ec)) program = beside.string();
    }
    if (program.empty()) program = "TavrinMOXClient";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The client keeps running on its own; the helper does not wait for it.
}

class MOXFSActions {
public:
    MOXFSActions() : m_pZAZO(new MOXFSSCCI) { m_pZAZO->Connect(); }
    ~MOXFSActions() { delete m_pZAZO; }

    void Cleanup() {
        m_pZAZO->Disconnect();
        m_pZAZO->UnInit();
    }

    bool DoCommonChecking() {
        if (m_pZAZO->HasBundle()) return true;
        MOXFSUtils::DisplayAlert("Unable to load.", "Unable to load the Tavrin MOX ZAZO library.");
        return false;
    }

    void Add(const std::vector<std::string>& paths) {
        const auto files = MOXFSUtils::GetFilesFromFileList(paths);
        const auto cpaths = MOXFSUtils::ConvertStringArrayToCStringArray(files);
        if (!DoCommonChecking()) return;
        const char* title = "Unable to Add.";
        if (!MOXFSUtils::ParentDirContainsMyMOXFile(paths)) return MOXFSUtils::DisplayAlert(title, kNotControlled);
        if (files.empty()) {
            return MOXFSUtils::DisplayAlert(
                title, MOXFSUtils::FileListContainsDirectory(paths)
                           ? "Unable to add repositories to Tavrin MOX. Please use the Tavrin MOX Client to add "
                             "repositories."
                           : "No files were selected.");
        }
        if (m_pZAZO->AvailableActions(cpaths) & 0x01)
            m_pZAZO->Add(cpaths);
        else
            MOXFSUtils::DisplayAlert(title, "The selected files are already controlled by Tavrin MOX.");
    }

    void Checkin(const std::vector<std::string>& p) {
        FolderAction(p, "Unable to Check In.", 0x02, &MOXFSSCCI::Checkin,
                     [](int64_t) { return "The selected files cannot be checked in."; });
    }
    void Checkout(const std::vector<std::string>& p) {
        FolderAction(p, "Unable to Check Out.", 0x04, &MOXFSSCCI::Checkout, [](int64_t bits) {
            return (bits & 0x12) == 0x12 ? "The selected files are already checked out."
                                         : "The selected files cannot be checked out.";
        });
    }
    void Get(const std::vector<std::string>& p) {
        FolderAction(p, "Unable to Get.", 0x08, &MOXFSSCCI::Get,
                     [](int64_t) { return "The selected files cannot be retrieved."; });
    }
    void UndoCheckout(const std::vector<std::string>& p) {
        FolderAction(p, "Unable to Undo Check Out.", 0x10, &MOXFSSCCI::UndoCheckout, [](int64_t bits) {
            return (bits & 0x04) ? "The selected files are not checked out."
                                 : "Check out cannot be undone for the selected files.";
        });
    }

    void History(const std::vector<std::string>& paths) {
        const auto cpaths = MOXFSUtils::ConvertStringArrayToCStringArray(paths);
        if (!DoCommonChecking()) return;
        const char* title = "Unable to View History.";
        if (!MOXFSUtils::ParentDirContainsMyMOXFile(paths)) return MOXFSUtils::DisplayAlert(title, kNotControlled);
        if (m_pZAZO->AvailableActions(cpaths) & 0x20)
            m_pZAZO->History(cpaths);
        else
            MOXFSUtils::DisplayAlert(title, "History command unavailable.");
    }

    void LaunchTavrinMOX(const std::vector<std::string>& paths) {
        if (!paths.empty()) {
            const std::string& first = paths.front();
            std::string folder;
            std::string name;
            bool marker = false;
            if (MOXFSUtils::IsDirectory(first)) {
                marker = MOXFSUtils::IsDirAndContainsMyMOXFile(first);
                folder = first;
            } else {
                folder = fs::path(first).parent_path().string();
                marker = MOXFSUtils::HasMarker(folder);
                name = fs::path(first).filename().string();
            }
            if (marker) {
                const auto info = MOXFSUtils::GetBranchRepositoryFromPath(folder);
                const auto branch = info.find("MOXBranch");
                const auto repository = info.find("MOXRepository");
                if (branch != info.end() && repository != info.end()) {
                    // The client's link parser decodes every field, so each
                    // component is encoded; the repository keeps its slashes.
                    const std::string link = "tmox://" + PercentEncode(branch->second, false) + "//" +
                                             PercentEncode(repository->second, true) + "/" +
                                             PercentEncode(name, false);
                    return OpenDesktopClient(m_pZAZO->LoadedFile(), {link});
                }
            }
        }
        OpenDesktopClient(m_pZAZO->LoadedFile(), {});
    }

private:
    template <typename Text>
    void FolderAction(const std::vector<std::string>& paths, const char* title, int64_t bit,
                      bool (MOXFSSCCI::*call)(const std::vector<const char*>&, bool), Text missingText) {
        const auto cpaths = MOXFSUtils::ConvertStringArrayToCStringArray(paths);
        if (!DoCommonChecking()) return;
        if (MOXFSUtils::FileListContainsDirectory(paths)) {
            (m_pZAZO->*call)(cpaths, true);
            return;
        }
        if (!MOXFSUtils::ParentDirContainsMyMOXFile(paths)) return MOXFSUtils::DisplayAlert(title, kNotControlled);
        const int64_t bits = m_pZAZO->AvailableActions(cpaths);
        if (bits & bit)
            (m_pZAZO->*call)(cpaths, false);
        else
            MOXFSUtils::DisplayAlert(title, missingText(bits));
    }

    MOXFSSCCI* m_pZAZO;  // owned
};

class MOXFSServiceReceiver {
public:
    void SetActions(MOXFSActions* actions) { m_pActions = actions; }

    // Returns false, with the error text set, when no action ran.
    bool ServiceRequest(const std::string& pasteboard, const std::string& userData, std::string* error) {
        const auto paths = MOXFSUtils::StripAndConvertPasteBoardString(pasteboard);
        if (paths.empty()) {
            *error = kServiceError;
            return false;
        }
        using Action = void (MOXFSActions::*)(const std::vector<std::string>&);
        static const std::map<std::string, Action> words = {
            {"add", &MOXFSActions::Add},
            {"checkin", &MOXFSActions::Checkin},
            {"checkout", &MOXFSActions::Checkout},
            {"get", &MOXFSActions::Get},
            {"undocheckout", &MOXFSActions::UndoCheckout},
            {"history", &MOXFSActions::History},
            {"launchtmox", &MOXFSActions::LaunchTavrinMOX},
        };
        const auto found = words.find(userData);
        if (found == words.end()) {
            *error = kServiceError;
        } else {
            (m_pActions->*found->second)(paths);
        }
        m_pActions->Cleanup();
        return found != words.end();
    }

private:
    MOXFSActions* m_pActions = nullptr;  // not owned
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: TavrinMOXFinderServices <service word> < file URLs, one a line" << std::endl;
        return 64;
    }
    std::string pasteboard((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    MOXFSActions* actions = new MOXFSActions;
    MOXFSServiceReceiver receiver;
    receiver.SetActions(actions);
    std::string error;
    receiver.ServiceRequest(pasteboard, argv[1], &error);
    delete actions;
    if (!error.empty()) {
        std::cerr << error << std::endl;
        return 1;
    }
    return g_exitStatus;
}
