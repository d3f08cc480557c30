// tmox-check-dialogs ROOT: names every dialog or window class of the desktop
// client that no product code constructs and that is not on the list below,
// and every listed class that is constructed now (the list only shrinks);
// exits 1 when there is one.
#include <cstdio>
#include <set>
#include <string>

#include "architecture/DialogCheck.h"

namespace {

// Built, but opened by nothing yet: each leaves the list with the command or
// button that opens it.
const std::set<std::string> kUnconstructed = {
    "CMOXHelpSettingsDlg",
    // Built for a caller that does not exist yet: the user options edit
    // the file-manager command on their own page.
    "CMOXSelectFileManagerDlg",
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tmox-check-dialogs SOURCE-ROOT\n");
        return 2;
    }
    const tmoxdialogs::Findings found = tmoxdialogs::FindDialogs(argv[1]);
    if (found.classes.empty()) {
        std::fprintf(stderr, "tmox-check-dialogs: no dialog classes found below %s/gui\n", argv[1]);
        return 2;
    }
    const auto messages = tmoxdialogs::CompareWithKnown(found, kUnconstructed);
    for (const std::string& message : messages) std::printf("%s\n", message.c_str());
    std::printf("%zu dialog and window classes, %zu constructed by nothing\n", found.classes.size(),
                found.unconstructed.size());
    return messages.empty() ? 0 : 1;
}
