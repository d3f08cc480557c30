// A GUI plug-in description with arbitrary contents (the server can name
// the folders they are read from): read into a plug-in of a main window,
// its menus and commands placed and taken away again when it goes.
#include <sys/stat.h>

#include <string>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzQtApplication.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CMOXGuiPlugin.h"

namespace {

CMOXDocWindow* g_window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzqt::Application("fuzz_gui_plugin");
    const std::string plugins = fuzztmp::Folder("fuzz_gui_plugin") + "/plugins";
    ::mkdir(plugins.c_str(), 0700);
    CMOXDocWindow::SetDefaultPluginPathForTests(CZQString(plugins.c_str()));
    g_window = new CMOXDocWindow();
    fuzzqt::KeptForTheRun().push_back([] { delete g_window; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string path = fuzztmp::Folder("fuzz_gui_plugin") + "/plug.xml";
    fuzztmp::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    CMOXGuiPlugin plugin(g_window, CZQString(path.c_str()));
    plugin.GetStatusText();
    return 0;
}
