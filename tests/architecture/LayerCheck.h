// Checks that every source of the product includes only headers of its own
// floor or of the floors below it, and that nothing of the product includes
// the stand-in server or the tests.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tmoxlayers {

// Folder -> the other folders its sources may include.
using FloorTable = std::map<std::string, std::set<std::string>>;

// The tree's floors, bottom up.
const FloorTable& ProductFloors();

// Top-level folders that are not part of the product and are not checked.
const std::set<std::string>& UncheckedFolders();

struct Violation {
    std::string file;     // relative to the root
    int line = 0;         // 0 for findings about a whole folder or pair of floors
    std::string message;  // "file:line: ..." ready to print
};

// Every source and header below root, checked against floors.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const FloorTable& floors,
                                 size_t* filesChecked = nullptr);

// Headers a floor may not include although it stands on the floor that holds
// them: the desktop client and the integration library ask comms/'s typed
// members for what they need and never build a request or read a reply
// themselves; the desktop operations (gui/run/) sit below the desktop's
// dialogs and windows and stand on gui/framework/ alone.
struct HeaderBan {
    std::string floor;   // the including folder, "gui" or "gui/run"
    std::string prefix;  // the start of the root-relative path of the banned headers
    std::string reason;  // the end of the message
    // Folders below prefix that stay allowed ("gui/framework/").
    std::vector<std::string> except = {};
};
const std::vector<HeaderBan>& ProductHeaderBans();

// Every include below root that a ban forbids.
std::vector<Violation> CheckHeaderBans(const std::filesystem::path& root, const std::vector<HeaderBan>& bans);

// The floors inside one floor's folder (gui/), bottom up. A folder may use the
// folders of the floors beneath its own and, one way only, the other folders of
// its own floor; it never uses a folder of a floor above it.
struct InnerFloor {
    std::string name;                  // "dialogs and windows"
    std::vector<std::string> folders;  // the subfolders on it: "admin", "operations"
};
struct InnerFloors {
    std::string parent;              // "gui"
    std::vector<InnerFloor> floors;  // bottom up
    // Uses against the floors not yet taken away, as {from, to} subfolders:
    // an include along one of them, or the second way of a pair on one floor,
    // is not reported. The list only shrinks: an entry that no include needs
    // any more is itself reported.
    std::set<std::pair<std::string, std::string>> known = {};
};
const InnerFloors& GuiFloors();

// Every include of one subfolder of inner.parent into another that the inner
// floors forbid, every two folders of one floor that include each other, every
// subfolder on no floor and every stale entry of the known list.
std::vector<Violation> CheckInnerFloors(const std::filesystem::path& root, const InnerFloors& inner);

}  // namespace tmoxlayers
