/*
 * Checks the include lines of a source tree against tables that say which folder may use which.
 * The three checks share their steps: sources are gathered and sorted, include lines are picked
 * out by a pattern, and a quoted name is resolved to a root-relative path whose folders decide the
 * outcome. CheckTree compares the floors of the whole tree, CheckInnerFloors the subfolders of one
 * floor, and CheckHeaderBans refuses path prefixes whatever the floors permit. The caller passes
 * the table in and gets the violations back as a list.
 */
#include "architecture/LayerCheck.h"

#include <algorithm>
#include <fstream>

#include "foundation/text/ZQRegex.h"

namespace fs = std::filesystem;

namespace tmoxlayers {

// A finished row holds what a floor may include, directly or through lower floors: reports starts
// with comms and ends with comms, protocol, records, foundation and platform. The lambda fills the
// table on the first call.
const FloorTable& ProductFloors() {
    static const FloorTable table = [] {
        // Each floor names only the floors directly beneath it; what those
        // may use is added below. "Qt" stands for Qt's headers: only the Qt
        // floors and what stands on them may include them.
        FloorTable t;
        t["platform"] = {};
        t["platform/qt"] = {"platform", "Qt"};
        t["foundation"] = {"platform"};
        t["records"] = {"foundation"};
        t["protocol"] = {"records"};
        t["comms"] = {"protocol"};
        t["reports"] = {"comms"};
        t["cli"] = {"reports"};
        t["jnicommon"] = {"foundation"};
        t["api"] = {"cli", "jnicommon"};
        t["gui"] = {"reports", "platform/qt"};
        t["integration"] = {"gui", "jnicommon"};
        t["adapters"] = {"platform", "Qt"};
        t["installer"] = {"platform"};
        t["devserver"] = {"protocol"};

        // Close each row over the rows it names (the table is small and
        // acyclic, so repeating until nothing changes is enough).
        for (bool grew = true; grew;) {
            grew = false;
            for (auto& row : t) {
                // The copy only gains names, so comparing sizes is enough to see a change. "Qt"
                // has no row of its own and adds nothing further.
                std::set<std::string> below = row.second;
                for (const auto& name : row.second) {
                    auto lower = t.find(name);
                    if (lower != t.end()) below.insert(lower->second.begin(), lower->second.end());
                }
                if (below.size() != row.second.size()) {
                    row.second = std::move(below);
                    grew = true;
                }
            }
        }
        return t;
    }();
    return table;
}

// These are top-level names. CheckTree does not walk into them, yet a floor's include of a file in
// one of them is reported unless its row allows it.
const std::set<std::string>& UncheckedFolders() {
    static const std::set<std::string> folders = {"tests", "bench", "fuzz", "scripts",
                                                  "docs",  "cmake", "build"};
    return folders;
}

namespace {

bool IsSource(const fs::path& p) {
    static const std::set<std::string> exts = {".h", ".hpp", ".c", ".cc", ".cpp"};
    return exts.count(p.extension().string()) != 0;
}

// A normalised path that climbs out of the root gives "..", which CheckTree relies on. An empty
// path gives an empty string.
std::string TopOf(const fs::path& rel) {
    auto it = rel.begin();
    return it == rel.end() ? std::string() : it->string();
}

// The floor a root-relative path belongs to: the longest floor whose folder
// holds it ("platform/qt/X.h" is on platform/qt, "platform/X.h" on platform);
// else its top-level folder.
std::string FloorOf(const fs::path& rel, const FloorTable& floors) {
    std::string best = TopOf(rel);
    std::string prefix;
    // The prefix grows by one folder at a time, so a later match is longer and replaces the
    // earlier one. For platform/qt/X.h the prefixes are platform, then platform/qt.
    for (const auto& part : rel.parent_path()) {
        prefix += (prefix.empty() ? "" : "/") + part.string();
        if (floors.count(prefix)) best = prefix;
    }
    return best;
}

// Qt's headers: a module folder (<QtCore/qstring.h>), a module (<QtWidgets>)
// or a class header (<QString>).
bool IsQtHeader(const std::string& include) {
    // The whole name must match, and the last two forms allow neither dot nor slash, so "Queue.h"
    // or "QFoo.h" is not taken for a Qt header.
    static const std::regex qt(R"(^(Qt[A-Za-z0-9]*/.*|Qt[A-Z][A-Za-z0-9]*|Q[A-Z][A-Za-z0-9]*)$)");
    return std::regex_match(include, qt);
}

std::string Join(const std::set<std::string>& names) {
    if (names.empty()) return "nothing but itself";
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The root-relative path an include names: beside the including file when a
// file is there, else from the root (the include path every target uses).
fs::path Resolve(const fs::path& root, const fs::path& fileRel, const std::string& include) {
    // Normalising folds ".." steps so that the folders can be read off the path:
    // "../framework/B.h" in gui/run/ becomes gui/framework/B.h. If no file is there, the include's
    // own leading ".." steps stay in the result.
    fs::path beside = (fileRel.parent_path() / include).lexically_normal();
    std::error_code ec;
    if (fs::exists(root / beside, ec)) return beside;
    return fs::path(include).lexically_normal();
}

// The sources below root/folder, root-relative and sorted.
std::vector<fs::path> SourcesBelow(const fs::path& root, const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder sets ec, so the loop is not entered and the list stays empty.
    for (fs::recursive_directory_iterator it(root / folder, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsSource(it->path())) files.push_back(it->path().lexically_relative(root));
    }
    // Directory order is unspecified. Sorting keeps the messages, and the first place noted for a
    // use, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

const std::regex& IncludeLine() {
    // Group 1 is the opening mark and group 2 the name. Because of the anchor, an include written
    // after "//" on its line does not match.
    static const std::regex line(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    return line;
}

// Calls each(line number, angle brackets?, the name as spelled) for every
// include line of root/rel.
template <typename Each>
void ForEachInclude(const fs::path& root, const fs::path& rel, Each each) {
    std::ifstream in(root / rel);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::smatch m;
        // The name is copied because the parts of m point into text, which the next getline
        // overwrites.
        if (std::regex_search(text, m, IncludeLine())) each(lineNo, m[1] == "<", std::string(m[2]));
    }
}

}  // namespace

const std::vector<HeaderBan>& ProductHeaderBans() {
    // The second value is the start of a root-relative path, so protocol/CMOXReq covers headers
    // whose names merely begin that way. These bans narrow the floor table, where gui may use
    // protocol. Rows without a fourth value have no exceptions.
    static const std::vector<HeaderBan> bans = {
        {"gui", "protocol/CMOXReq", "a request header; ask comms/ for the values instead"},
        {"integration", "protocol/CMOXReq", "a request header; ask comms/ for the values instead"},
        {"api", "protocol/CMOXReq", "a request header; ask comms/ for the values instead"},
        {"cli", "protocol/CMOXReq", "a request header; ask comms/ for the values instead"},
        {"gui/run",
         "gui/",
         "a header above the desktop operations; gui/run/ stands on gui/framework/ only",
         {"gui/run/", "gui/framework/"}},
    };
    return bans;
}

std::vector<Violation> CheckHeaderBans(const fs::path& root, const std::vector<HeaderBan>& bans) {
    std::vector<Violation> out;
    for (const HeaderBan& ban : bans) {
        for (const fs::path& rel : SourcesBelow(root, ban.floor)) {
            const std::string file = rel.generic_string();
            ForEachInclude(root, rel, [&](int lineNo, bool angle, const std::string& include) {
                if (angle) return;
                const std::string target = Resolve(root, rel, include).generic_string();
                // rfind at position 0 tests whether target starts with the prefix. For
                // gui/run/A.cpp, an include of gui/panes/B.h matches "gui/" and neither exception,
                // so it is reported, while gui/framework/B.h is let through.
                if (target.rfind(ban.prefix, 0) != 0) return;
                const bool allowed = std::any_of(ban.except.begin(), ban.except.end(), [&](const std::string& kept) {
                    return target.rfind(kept, 0) == 0;
                });
                if (allowed) return;
                out.push_back({file, lineNo, file + ":" + std::to_string(lineNo) + ": includes \"" + include + "\", " +
                                                 ban.reason});
            });
        }
    }
    return out;
}

const InnerFloors& GuiFloors() {
    // Floors are listed from the bottom up, and the index here is the height that CheckInnerFloors
    // compares. Moving an entry changes what its folders may use.
    static const InnerFloors gui = {
        "gui",
        {
            {"framework", {"framework"}},
            {"desktop operations", {"run"}},
            {"models and views", {"models", "browse", "panes"}},
            {"dialogs and windows",
             {"admin", "branchdiff", "branchmaint", "branchtree", "changelists", "filters", "graphhistory", "issues",
              "operations", "options", "plugins", "reports", "review", "risk", "workdirs"}},
            {"main window", {"commands", "mainframe", "app"}},
        },
        // No exceptions: a pair that includes each other both ways fails.
        {},
    };
    return gui;
}

std::vector<Violation> CheckInnerFloors(const fs::path& root, const InnerFloors& inner) {
    std::vector<Violation> out;
    std::map<std::string, size_t> level;  // subfolder -> index of its floor
    for (size_t i = 0; i < inner.floors.size(); ++i)
        for (const auto& folder : inner.floors[i].folders) level[folder] = i;
    const std::string parent = inner.parent + "/";
    auto shown = [&](const std::string& folder) { return parent + folder + "/"; };
    // The floors a floor may use, as the messages name them.
    auto beneath = [&](size_t i) {
        std::string names;
        for (size_t k = 0; k < i; ++k) names += (names.empty() ? "" : ", ") + inner.floors[k].name;
        return names.empty() ? std::string("its own floor") : names + " and its own floor";
    };
    // The subfolder of parent a root-relative path is in, or "" for none.
    auto folderOf = [&](const fs::path& rel) {
        // A path needs the parent, a folder and at least one more part: gui/run/A.h gives run,
        // while gui/A.h and comms/A.h give an empty string. Files directly in the parent are
        // therefore not checked.
        auto it = rel.begin();
        if (it == rel.end() || it->string() != inner.parent || ++it == rel.end()) return std::string();
        const std::string folder = it->string();
        return ++it == rel.end() ? std::string() : folder;
    };

    std::map<std::pair<std::string, std::string>, std::string> edges;  // {from, to} -> first place
    std::set<std::string> unplaced;
    for (const fs::path& rel : SourcesBelow(root, inner.parent)) {
        const std::string from = folderOf(rel);
        if (from.empty()) continue;
        if (!level.count(from)) {
            // Told once for a folder, at its first file. The includes of an unplaced folder are
            // not looked at.
            if (unplaced.insert(from).second)
                out.push_back({shown(from), 0,
                               shown(from) + ": folder is on no floor of " + parent + "; add it to " + parent +
                                   "'s floor table"});
            continue;
        }
        const std::string file = rel.generic_string();
        ForEachInclude(root, rel, [&](int lineNo, bool angle, const std::string& include) {
            if (angle) return;
            const std::string to = folderOf(Resolve(root, rel, include));
            if (to.empty() || to == from || !level.count(to)) return;
            const std::string where = file + ":" + std::to_string(lineNo);
            // Permitted uses are recorded too, since the circle search and the check of the known
            // list need them. emplace keeps the first place met.
            edges.emplace(std::make_pair(from, to), where);
            const size_t a = level[from], b = level[to];
            // With run at 1 and panes at 2, run including panes is reported and panes including
            // run is not. Equal levels pass here and are left to the circle search.
            if (b <= a || inner.known.count({from, to})) return;
            out.push_back({file, lineNo,
                           where + ": includes \"" + include + "\" of " + shown(to) + " on the " +
                               inner.floors[b].name + " floor, but " + shown(from) + " is on the " +
                               inner.floors[a].name + " floor, which may use only " + beneath(a)});
        });
    }

    // Folders of one floor may use each other, but never in a circle of any
    // length: each circle is named once, by the shortest way round from its
    // first folder, with the include of each step.
    std::map<std::string, std::vector<std::string>> next;  // same-floor uses, known ones left out
    for (const auto& [edge, place] : edges) {
        const auto& [from, to] = edge;
        if (level[from] == level[to] && !inner.known.count(edge)) next[from].push_back(to);
    }
    // The shortest way from start back to itself, or empty.
    auto circleFrom = [&](const std::string& start) {
        // A breadth-first search, so the first return to start is by a shortest way. cameFrom also
        // marks the folders already reached; start is not entered in it, and the walk back stops
        // there.
        std::map<std::string, std::string> cameFrom;
        std::vector<std::string> queue{start};
        for (size_t i = 0; i < queue.size(); ++i) {
            // next[] may add an empty row while the loop further down runs over next. Insertion
            // leaves the iterators of a std::map valid, and an empty row yields no circle.
            for (const std::string& to : next[queue[i]]) {
                if (to == start) {
                    std::vector<std::string> way{start};
                    // Inserting just behind start turns the backward walk round: for a -> b -> c
                    // -> a it meets c, then b, and way becomes a, b, c.
                    for (std::string at = queue[i]; at != start; at = cameFrom[at]) way.insert(way.begin() + 1, at);
                    return way;
                }
                if (cameFrom.emplace(to, queue[i]).second) queue.push_back(to);
            }
        }
        return std::vector<std::string>();
    };
    // One circle can be found from several of its folders, so the set of its members is the key
    // and later finds are dropped.
    std::set<std::set<std::string>> told;
    for (const auto& [start, uses] : next) {
        (void)uses;
        const std::vector<std::string> way = circleFrom(start);
        if (way.empty() || !told.insert(std::set<std::string>(way.begin(), way.end())).second) continue;
        std::string names, places;
        for (size_t i = 0; i < way.size(); ++i) {
            // The modulo leads from the last folder back to the first. edges.at finds each step
            // because next is drawn from edges.
            const std::string& to = way[(i + 1) % way.size()];
            names += shown(way[i]) + " -> ";
            places += (i ? ", " : "") + edges.at({way[i], to});
        }
        names += shown(way.front());
        out.push_back({shown(way.front()), 0,
                       names + " are on the " + inner.floors[level[way.front()]].name +
                           " floor and use each other in a circle (" + places +
                           "); folders of one floor may use each other, never round a circle"});
    }
    for (const auto& edge : inner.known) {
        const auto& [from, to] = edge;
        // A listed use is still needed while its include exists and either climbs to a higher
        // floor or, within one floor, is answered by an include the other way. The counts come
        // first so that level[] adds no rows.
        const bool upward = level.count(from) && level.count(to) && level[to] > level[from];
        const bool pair = level.count(from) && level.count(to) && level[to] == level[from] &&
                          edges.count({to, from});
        if (!edges.count(edge) || !(upward || pair))
            out.push_back({shown(from), 0,
                           shown(from) + " -> " + shown(to) +
                               " is on the list of known uses against the floors, but no include needs it any "
                               "more; take it off the list"});
    }
    return out;
}

std::vector<Violation> CheckTree(const fs::path& root, const FloorTable& floors,
                                 size_t* filesChecked) {
    std::vector<Violation> out;
    std::map<std::string, std::map<std::string, std::string>> edges;  // from -> to -> first place
    std::set<std::string> unplaced;
    size_t checked = 0;

    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        fs::path rel = it->path().lexically_relative(root);
        std::string top = TopOf(rel);
        // Pruning goes by the top-level name, so .git, build-debug and tests are not entered,
        // while a folder such as gui/tests is walked as part of gui.
        bool hidden = !top.empty() && top[0] == '.';
        bool buildDir = top.rfind("build", 0) == 0;
        if (it->is_directory(ec)) {
            if (hidden || buildDir || UncheckedFolders().count(top)) it.disable_recursion_pending();
            continue;
        }
        // Sources directly in root lie in no folder and so have no floor.
        if (!it->is_regular_file(ec) || !IsSource(rel) || rel.parent_path().empty()) continue;
        files.push_back(rel);
    }
    std::sort(files.begin(), files.end());

    for (const fs::path& rel : files) {
        std::string top = FloorOf(rel, floors);
        if (!floors.count(top)) {
            // Told once for a folder. Its files are neither counted in checked nor read for
            // includes.
            if (unplaced.insert(top).second)
                out.push_back({top, 0, top + "/: folder is on no floor; add it to the floor table"});
            continue;
        }
        ++checked;
        const std::set<std::string>& allowed = floors.at(top);
        ForEachInclude(root, rel, [&](int lineNo, bool angle, const std::string& include) {
            std::string where = rel.generic_string() + ":" + std::to_string(lineNo);
            // Comes before the test for angle brackets, because a Qt header may be spelled either
            // way.
            if (IsQtHeader(include)) {
                if (!allowed.count("Qt")) {
                    std::string shown = angle ? "<" + include + ">" : "\"" + include + "\"";
                    out.push_back({rel.generic_string(), lineNo,
                                   where + ": includes " + shown + " of Qt, but " + top +
                                       "/ may use only " + Join(allowed)});
                }
                return;
            }
            if (angle) return;  // a system or library header
            fs::path target = Resolve(root, rel, include);
            if (!target.empty() && TopOf(target) == "..") {
                out.push_back({rel.generic_string(), lineNo,
                               where + ": includes \"" + include + "\" from outside the tree"});
                return;
            }
            std::string to = FloorOf(target, floors);
            if (to == top || target.parent_path().empty()) return;
            // A quoted name counts as the tree's own if it is on a floor, in an unchecked folder
            // or in a folder that exists below root. An include of an existing folder without a
            // floor is thus reported further down.
            bool known = floors.count(to) || UncheckedFolders().count(TopOf(target)) ||
                         fs::is_directory(root / TopOf(target), ec);
            if (!known) return;  // a library's own header in quotes
            // Recorded whether allowed or not, so that the search for mutual includes sees both
            // directions.
            edges[top].emplace(to, where);
            if (!allowed.count(to)) {
                out.push_back({rel.generic_string(), lineNo,
                               where + ": includes \"" + include + "\" of " + to + "/, but " + top +
                                   "/ may use only " + Join(allowed)});
            }
        });
    }

    for (const auto& [from, tos] : edges) {
        for (const auto& [to, place] : tos) {
            // The order from < to names a pair once. edges.count(to) comes first so that edges[to]
            // adds no row during the loop.
            if (from < to && edges.count(to) && edges[to].count(from)) {
                out.push_back({from, 0,
                               "floors " + from + "/ and " + to + "/ include each other (" + place +
                                   " and " + edges[to][from] + ")"});
            }
        }
    }
    // The pointer may be null. The count covers files on a floor, including those without any
    // include.
    if (filesChecked) *filesChecked = checked;
    return out;
}

}  // namespace tmoxlayers
