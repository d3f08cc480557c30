// The web editor's own menu commands: history, properties, differences,
// changelists, annotate and the launch of the desktop client, each with the
// test that tells the editor whether to offer it for the selection.
#include "integration/webeditor/CCommandAndControl_mdw.h"

#include <QWidget>

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "integration/core/CConnectionContext.h"
#include "integration/options/CZazoActionOptions.h"

namespace {

struct ParentWidget {
    QWidget* widget = nullptr;
    ~ParentWidget() { delete widget; }
};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The desktop client built with this library: beside it, or in the build
// tree's gui/ folder next to the library's folder. Empty when neither.
std::string BuiltClientProgram() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&BuiltClientProgram), &info) || !info.dli_fname) return std::string();
    std::string folder(info.dli_fname);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    for (const std::string& candidate : {folder + "/TavrinMOXClient", folder + "/../gui/TavrinMOXClient"})
        if (Exists(candidate)) return candidate;
    return std::string();
}

}  // namespace

uint8_t CCommandAndControl_mdw::VR_History(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoHistoryOptions options{CZQString("")};
    bool changed = false;
    return History(context, parent.widget, Slot(local, 0), options, &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Properties(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoPropertiesOptions options{CZQString("")};
    bool changed = false;
    return Properties(context, parent.widget, Slot(local, 0), options, &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Differences(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    CZazoDifferencesOptions options{CZQString("")};
    return Differences(context, parent.widget, Slot(local, 0), options, CZQString(""), CZQString(""), nullptr, false);
}

uint8_t CCommandAndControl_mdw::VR_Changelists(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    const CZQString first = Slot(local, 0);
    const int slash = first.ReverseFind('/');
    bool changed = false;
    return ShowChangelists(context, parent.widget, slash >= 0 ? first.Left(slash) : CZQString(""), &changed, true);
}

uint8_t CCommandAndControl_mdw::VR_Annotate(CConnectionContext* context, const char*, const char* local, int) {
    if (!context) return 71;
    ParentWidget parent{MakeParentWidget(context)};
    return Annotate(context, parent.widget, Slot(local, 0));
}

uint8_t CCommandAndControl_mdw::VR_LaunchTavrinMOX(CConnectionContext* context, const char*, const char*, int) {
    if (!context) return 71;
    CZQString command = context->GetSettings().applicationDirectoryPath;
    if (command.IsEmpty()) {
        // This system's client is the program built with the library, in
        // place of the application bundle of the editor's platform.
        const std::string built = BuiltClientProgram();
        command = CZQString::fromUTF8(("\"" + built + "\"").c_str());
        if (built.empty()) return 0;
    }
    const CZQString none;
    context->LaunchExternalApp(command, none, none, none, none, none, none, none);
    return 0;
}

bool CCommandAndControl_mdw::VR_canHistory(CConnectionContext*, const char*, const char*, int count) {
    return count == 1;
}

bool CCommandAndControl_mdw::VR_canProperties(CConnectionContext*, const char*, const char*, int count) {
    return count == 1;
}

bool CCommandAndControl_mdw::VR_canDifferences(CConnectionContext*, const char*, const char* local, int count) {
    return count == 1 && Slot(local, 0).Find(CZQString("."), 0) >= 0;
}

bool CCommandAndControl_mdw::VR_canAnnotate(CConnectionContext* context, const char* remote, const char* local,
                                            int count) {
    return VR_canDifferences(context, remote, local, count);
}

bool CCommandAndControl_mdw::VR_canChangelists(CConnectionContext*, const char* remote, const char*, int) {
    return remote != nullptr;
}

bool CCommandAndControl_mdw::VR_canLaunchTavrinMOX(CConnectionContext*, const char*, const char*, int) { return true; }
