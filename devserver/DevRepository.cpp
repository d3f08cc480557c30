/*
 * Keeps a source-control model in memory: mainlines, nested repositories, files with their
 * versions, check-outs, working folders and changelists. Text directives fill it through LoadSeed
 * and Apply, and the other methods query or change it. One plain mutex, m_lock, guards the shared
 * maps: public methods take it, while helpers such as EnsureRepo, FindFile, CheckoutKey and those
 * ending in Locked expect it to be held and would deadlock if they took it again. Names match
 * without regard to ASCII letter case, because the maps are keyed by Fold. Several edits build a
 * copy of a repository and swap it in with PublishRepo, which keeps the old object alive for
 * readers that still point to it.
 */
#include "devserver/DevRepository.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "records/CMOXFileListObj.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CZQRequestFileTransfer.h"

namespace {

// Splits off the next blank-separated word.
bool NextWord(std::string& rest, std::string& word) {
    // Blanks before the word are skipped but just one after it is consumed, so "a  b" yields "a"
    // and leaves " b". Text that ends a directive therefore keeps its extra leading blanks. When
    // no word is left, both strings stay as they were.
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    size_t e = rest.find_first_of(" \t", b);
    word = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
    rest = e == std::string::npos ? std::string() : rest.substr(e + 1);
    return true;
}

// Turns \n, \r, \t and \xHH into single bytes; a backslash before another character gives that
// character itself. This is how a name with a blank gets past NextWord: "a\x20b" is one word there
// and becomes "a b" here.
std::string Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The text up to the next backslash goes as it is.
        const void* escape = std::memchr(s.data() + i, '\\', s.size() - i);
        const size_t at = escape ? static_cast<size_t>(static_cast<const char*>(escape) - s.data()) : s.size();
        out.append(s, i, at - i);
        i = at;
        if (i == s.size()) break;
        // A backslash that ends the text stays.
        if (i + 1 == s.size()) {
            out += '\\';
            break;
        }
        // Steps onto the character after the backslash; the loop's own ++i then passes it, so an
        // escaped backslash does not start a second escape.
        char c = s[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            // Exactly two hex digits are read, so \x414 gives "A4". With fewer than two, the
            // branch is not taken and the x stands for itself: \x4g gives "x4g".
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

// A type is one of four words or a plain number of up to three digits, which is stored unchecked:
// "text" gives 2 and "12" gives 12. The length limit keeps std::stoi within range. On false, type
// is untouched.
bool ParseType(const std::string& t, int32_t& type) {
    if (t == "text")
        type = 2;
    else if (t == "binary")
        type = 3;
    else if (t == "utf8")
        type = 5;
    else if (t == "symlink")
        type = 7;
    else if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos && t.size() < 4)
        type = std::stoi(t);
    else
        return false;
    return true;
}

bool ParseCount(const std::string& t, uint64_t& n) {
    // Twelve digits at most, so std::stoull cannot overflow, and a sign, blank or empty text is
    // refused instead of being read in part.
    if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::stoull(t);
    return true;
}

}  // namespace

// The pointer leads into the files vector, so it holds only until that vector grows or is
// replaced. A file marked removed is found too; callers test the flag themselves.
const DevFile* DevRepo::Find(const std::string& name) const {
    const size_t i = IndexOf(DevRepository::Fold(name));
    return i == std::string::npos ? nullptr : &files[i];
}

// Returns the position of a file by name, or npos. foldedName must already be folded, since it is
// used as a key of m_index. With indexOnly a miss in the index is final, which is right only while
// names are added and not changed in place.
size_t DevRepo::IndexOf(const std::string& foldedName, bool indexOnly) const {
    // A small repository is searched in order: making its index would cost
    // more than the look-ups a bundle of gets makes in it.
    const size_t count = files.size();
    if (count <= kSearchedInOrder) {
        for (size_t i = 0; i < count; ++i)
            if (DevRepository::SameFolded(files[i].name, foldedName)) return i;
        return std::string::npos;
    }
    // The index is filled during look-ups, even from const callers such as Find, so it has a lock
    // of its own.
    std::lock_guard<std::mutex> guard(m_indexLock);
    // Only files appended since the last look-up are indexed, so each one costs a single
    // insertion. emplace leaves an existing key alone: of two equal names the earlier position
    // counts, as in the ordered search.
    for (const size_t count = files.size(); m_indexed < count; ++m_indexed)
        m_index.emplace(DevRepository::Fold(files[m_indexed].name), m_indexed);
    auto it = m_index.find(foldedName);
    // A hit is checked against the name the file has now, because an entry may date from before a
    // change of name.
    if (it != m_index.end() && DevRepository::SameFolded(files[it->second].name, foldedName)) return it->second;
    if (indexOnly) return std::string::npos;
    // The slow pass for a name the index lacks or has at a stale position. What it finds is
    // written back, so the next look-up of that name is quick.
    for (size_t i = 0; i < m_indexed; ++i) {
        if (DevRepository::Fold(files[i].name) != foldedName) continue;
        m_index[foldedName] = i;
        return i;
    }
    return std::string::npos;
}

DevRepository& DevRepository::Instance() {
    // Built on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static DevRepository repository;
    return repository;
}

// The server never leaves the "C" locale, whose lower case is ASCII's.
std::string DevRepository::Fold(const std::string& s) {
    // Only the bytes A to Z change, so UTF-8 sequences pass through intact and the length stays
    // the same. FindVersion and RepathRepos rely on the length: offsets found in one spelling of a
    // path are valid in another.
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// Gives the same answer as comparing Fold(a) with Fold(b), without building two strings for each
// comparison.
bool DevRepository::SameFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + ('a' - 'A'));
        if (x != y) return false;
    }
    return true;
}

// Applies the file line by line and stops at the first bad one, with the path and line number put
// before its error. The lines before it stay applied; nothing is rolled back.
bool DevRepository::LoadSeed(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the seed file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    // Seed lines add files and versions but rename none.
    struct Reading {
        bool& flag;
        explicit Reading(bool& f) : flag(f) { flag = true; }
        // Clears the flag on each way out, the failing return included. Left set, it would make
        // later AddVersion calls trust the index alone.
        ~Reading() { flag = false; }
    } reading(m_readingSeed);
    while (std::getline(in, line)) {
        ++number;
        // The stream is binary, so a file with CRLF line ends leaves a carriage return here that
        // would otherwise become part of the last word or of the file's contents.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Apply(line, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// Finds a repository or makes it, parents first: "main/a/b" on an empty map makes "main", "main/a"
// and "main/a/b", in that order and with rising ids. An existing one keeps the spelling it was
// made with. The caller holds m_lock and has checked the mainline, as nothing here does.
DevRepo* DevRepository::EnsureRepo(const std::string& path) {
    auto it = m_repos.find(Fold(path));
    if (it != m_repos.end()) return it->second.get();
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) EnsureRepo(path.substr(0, slash));
    std::unique_ptr<DevRepo> repo(new DevRepo());
    repo->path = path;
    // Repositories, archives and version records all draw from this one counter, so no two of them
    // made here get the same number.
    repo->id = m_nextId++;
    // Taken before the move, since the unique_ptr is empty afterwards; the map is the owner from
    // then on.
    DevRepo* made = repo.get();
    m_repos[Fold(path)] = std::move(repo);
    return made;
}

// Adds a version to a file, making the file and its repositories if needed. The arguments are
// checked before anything is created, so a refused line leaves no empty repository behind. The
// returns use the comma operator: the message is assigned, then false is returned.
bool DevRepository::AddVersion(const std::string& repoPath, const std::string& name,
                               const std::string& typeText, const std::string& version,
                               const std::string& seconds, const std::string& text, std::string& error) {
    int32_t type = 0;
    uint64_t when = 0;
    if (!ParseType(typeText, type)) return error = "unknown file type " + typeText, false;
    if (!ParseCount(seconds, when)) return error = "bad check-in seconds " + seconds, false;
    if (version.empty()) return error = "missing version", false;
    if (MainlineOf(repoPath).empty()) return error = "no mainline for " + repoPath, false;
    DevRepo* repo = EnsureRepo(repoPath);
    // Looked up by the index (a seed of many files in one repository was
    // read in time quadratic in their number).
    const size_t at = repo->IndexOf(Fold(name), m_readingSeed);
    DevFile* file = at == std::string::npos ? nullptr : &repo->files[at];
    if (!file) {
        DevFile made;
        made.name = name;
        made.type = type;
        made.archiveId = m_nextId++;
        repo->files.push_back(std::move(made));
        // The pointer is taken after push_back, which may move all the files to new storage.
        file = &repo->files.back();
    }
    // The type belongs to the file, not the version: the last line for a file sets it for all its
    // versions.
    file->type = type;
    DevFileVersion v;
    v.version = version;
    v.bytes = std::make_shared<const std::string>(text);
    // Zero seconds stand for the present time, so "file main/a.txt text 1 0 hi" is checked in now.
    v.checkin = when ? static_cast<int64_t>(when) : static_cast<int64_t>(std::time(nullptr));
    v.recordId = m_nextId++;
    file->versions.push_back(v);
    return true;
}

namespace {

std::map<std::string, DevRepository::ExtraDirective>& ExtraDirectives() {
    // Made on first use and not destroyed, so AddDirective works from a static initialiser in
    // another source file, whatever the order in which those run.
    static auto* directives = new std::map<std::string, DevRepository::ExtraDirective>();
    return *directives;
}

}  // namespace

// Registers a handler for a directive that ApplyLocked does not know itself; a second one for the
// same name replaces the first. The built-in names are tried earlier, so they cannot be
// overridden. No lock is taken here, so registration belongs before other threads apply lines.
bool DevRepository::AddDirective(const std::string& name, ExtraDirective apply) {
    ExtraDirectives()[name] = apply;
    return true;
}

bool DevRepository::SetFileType(const std::string& fullPath, int32_t type) {
    std::lock_guard<std::mutex> guard(m_lock);
    DevRepo* repo = nullptr;
    // The pointer leads into the published repository. It stays usable in the loop below, because
    // that object is replaced only by PublishRepo and is kept even then.
    const DevFile* file = FindFile(fullPath, &repo);
    if (!file || !repo) return false;
    // Readers may hold the published repository: change a copy.
    std::unique_ptr<DevRepo> copy = CopyOfRepo(*repo, repo->path);
    for (size_t i = 0; i < copy->files.size(); ++i)
        if (Fold(copy->files[i].name) == Fold(file->name)) copy->files[i].type = type;
    PublishRepo(std::move(copy));
    return true;
}

// Walks from the repository up to its mainline and takes the first entry that does not inherit; an
// entry marked inherit is passed over as if absent. For "main/a/b" the keys tried are "main/a/b",
// "main/a" and "main", then the defaults apply. The caller holds m_lock.
DevReviewSettings DevRepository::ReviewSettingsLocked(const std::string& repo) const {
    for (std::string path = Fold(repo);;) {
        const auto found = m_reviewSettings.find(path);
        if (found != m_reviewSettings.end() && !found->second.inherit) return found->second;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return DevReviewSettings();
        path.erase(slash);
    }
}

DevReviewSettings DevRepository::ReviewSettings(const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return ReviewSettingsLocked(repo);
}

// Gives the repository's own entry, even one that inherits, where ReviewSettings gives the
// settings in force. Without an entry the defaults come back.
DevReviewSettings DevRepository::StoredReviewSettings(const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_reviewSettings.find(Fold(repo));
    return found == m_reviewSettings.end() ? DevReviewSettings() : found->second;
}

void DevRepository::SetReviewSettings(const std::string& repo, bool inherit, const int32_t* onCheckin,
                                      const int32_t* onAdd) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Starts from the settings in force, not the stored ones, so a null onCheckin or onAdd keeps
    // the value that applied until now, inherited or not.
    DevReviewSettings settings = ReviewSettingsLocked(repo);
    settings.inherit = inherit;
    if (onCheckin) settings.onCheckin = *onCheckin;
    if (onAdd) settings.onAdd = *onAdd;
    m_reviewSettings[Fold(repo)] = settings;
}

bool DevRepository::Apply(const std::string& input, std::string& error) {
    // Held for the whole line. Registered directive handlers run under it too, so they must keep
    // to methods that do not lock m_lock.
    std::lock_guard<std::mutex> guard(m_lock);
    try {
        return ApplyLocked(input, error);
    } catch (const std::logic_error&) {  // std::stoul and its kin on a word
        error = "a number is wanted where the line has a word or none: " + input;
        return false;
    }
}

// Carries out one directive. Blank lines and lines starting with # succeed and do nothing. The
// first word selects the branch, words() takes its fixed arguments, and what remains in rest is
// the free text, such as file contents or a folder with blanks in it.
bool DevRepository::ApplyLocked(const std::string& input, std::string& error) {
    std::string rest = input, cmd;
    if (!NextWord(rest, cmd) || cmd[0] == '#') return true;
    std::vector<std::string> w;
    // Takes up to n words into w, dropping those of an earlier call, and tells whether all n were
    // there. On success rest starts right after the last word's single blank.
    auto words = [&](size_t n) {
        w.clear();
        std::string word;
        while (w.size() < n && NextWord(rest, word)) w.push_back(word);
        return w.size() == n;
    };
    if (cmd == "mainline") {
        if (!words(1)) return error = "mainline needs a name", false;
        std::string id;
        if (!NextWord(rest, id)) id = "mainline-" + std::to_string(m_nextId++);
        // The order is recorded on the first line for a mainline only. A repeated line changes the
        // id but keeps the place that Mainlines reports.
        if (m_mainlines.find(Fold(w[0])) == m_mainlines.end()) m_mainlineOrder.push_back(Fold(w[0]));
        m_mainlines[Fold(w[0])] = id;
        // A mainline is also a repository of its own, the root of its tree; Mainlines reads the
        // name as it was spelled from there.
        EnsureRepo(w[0]);
        return true;
    }
    if (cmd == "repo") {
        if (!words(1) || MainlineOf(w[0]).empty()) return error = "repo needs a path in a mainline", false;
        EnsureRepo(w[0]);
        return true;
    }
    if (cmd == "emptylegacylabel") {
        if (!words(2)) return error = "emptylegacylabel needs NAME REPO", false;
        auto it = m_repos.find(Fold(w[1]));
        if (it == m_repos.end()) return error = "no repository " + w[1], false;
        it->second->emptyLegacyLabels.push_back(Unescape(w[0]));
        // Set so that HasSeedLabels can answer without m_lock; the release store pairs with the
        // acquire load there.
        m_seedLabels.store(true, std::memory_order_release);
        return true;
    }
    if (cmd == "removerepo") {
        if (!words(1)) return error = "removerepo needs a path", false;
        auto it = m_repos.find(Fold(w[0]));
        if (it == m_repos.end()) return error = "no repository " + w[0], false;
        // The repository stays in m_repos with its flag set. RemoveItem works differently: it
        // moves the object to m_removedRepos.
        it->second->removed = true;
        return true;
    }
    if (cmd == "file") {
        if (!words(4)) return error = "file needs PATH TYPE VERSION SECONDS TEXT", false;
        // Split at the last slash, so a file named this way has no slash in its name. "file
        // main/src/a.txt text 1 0 hi\n" puts version 1 of a.txt into main/src with the contents
        // "hi" and a line feed.
        const size_t slash = w[0].rfind('/');
        if (slash == std::string::npos || slash + 1 == w[0].size())
            return error = "file path needs a repository", false;
        return AddVersion(w[0].substr(0, slash), w[0].substr(slash + 1), w[1], w[2], w[3], Unescape(rest),
                          error);
    }
    if (cmd == "rawfile") {
        if (!words(5)) return error = "rawfile needs REPO NAME TYPE VERSION SECONDS TEXT", false;
        // The repository is a word of its own and the name is unescaped, so the name may hold
        // blanks or slashes, as in "rawfile main a\x20b.txt text 1 0 hi".
        return AddVersion(w[0], Unescape(w[1]), w[2], w[3], w[4], Unescape(rest), error);
    }
    if (cmd == "modified") {
        uint64_t when = 0;
        if (!words(3) || !ParseCount(w[2], when)) return error = "modified needs PATH VERSION SECONDS", false;
        DevFile* file = FindFile(w[0]);
        // An unknown file gives a null pointer, which skips the loop and ends in the same error as
        // an unknown version.
        for (size_t i = 0; file && i < file->versions.size(); ++i) {
            if (file->versions[i].version != w[1]) continue;
            file->versions[i].modified = static_cast<int64_t>(when);
            return true;
        }
        return error = "no version " + w[1] + " of " + w[0], false;
    }
    if (cmd == "remove" || cmd == "label" || cmd == "legacylabel" || cmd == "historicname") {
        const bool label = cmd == "label" || cmd == "legacylabel";
        // The number of words depends on the directive: NAME PATH VERSION for the two label kinds,
        // PATH NAME for historicname and PATH alone for remove. That is why the path is w[1] for
        // labels and w[0] otherwise.
        if (!words(label ? 3 : cmd == "historicname" ? 2 : 1)) return error = cmd + ": missing arguments", false;
        const std::string path = Unescape(label ? w[1] : w[0]);
        const size_t slash = path.rfind('/');
        // The text before the last slash must itself be a repository; shorter prefixes are not
        // tried as FindFile does.
        auto it = slash == std::string::npos ? m_repos.end() : m_repos.find(Fold(path.substr(0, slash)));
        if (it == m_repos.end()) return error = "no repository for " + path, false;
        for (DevFile& f : it->second->files) {
            if (Fold(f.name) != Fold(path.substr(slash + 1))) continue;
            if (label) m_seedLabels.store(true, std::memory_order_release);
            if (cmd == "historicname")
                f.historicName = Unescape(w[1]);
            else if (cmd == "legacylabel")
                f.legacyLabels[Unescape(w[0])] = w[2];
            else if (label)
                f.labels[Unescape(w[0])] = w[2];
            else
                f.removed = true;
            return true;
        }
        return error = "no file " + path, false;
    }
    // Makes test files: "gen REPO PREFIX COUNT SIZE" many small texts, "big REPO NAME SIZE" one
    // binary file. "gen main f 3 64" gives f0.txt, f1.txt and f2.txt of 64 bytes each.
    if (cmd == "gen" || cmd == "big") {
        const bool gen = cmd == "gen";
        uint64_t count = 1, size = 0;
        if (!words(gen ? 4 : 3)) return error = cmd + ": missing arguments", false;
        // The size stands in a different word for each of the two. It is limited to 4 GiB before
        // the reserve below asks for that much memory.
        if ((gen && !ParseCount(w[2], count)) || !ParseCount(w[gen ? 3 : 2], size) || size > (1ull << 32))
            return error = cmd + ": bad number", false;
        if (MainlineOf(w[0]).empty()) return error = "no mainline for " + w[0], false;
        DevRepo* repo = EnsureRepo(w[0]);
        std::string body;
        body.reserve(size);
        // gen writes lines of 63 letters and a line feed, running through the alphabet by
        // position. big multiplies the position by 131; as that is odd, the low byte takes all 256
        // values before it repeats: 0, 131, 6, 137 and so on.
        for (uint64_t i = 0; i < size; ++i)
            body += gen ? ((i % 64 == 63) ? '\n' : static_cast<char>('a' + i % 26))
                        : static_cast<char>((i * 131) & 0xFF);
        // One buffer serves all the files made, so a thousand files of 1 MB take about 1 MB for
        // contents.
        auto shared = std::make_shared<const std::string>(std::move(body));
        for (uint64_t i = 0; i < count; ++i) {
            DevFile f;
            f.name = gen ? w[1] + std::to_string(i) + ".txt" : w[1];
            f.type = gen ? 2 : 3;
            f.archiveId = m_nextId++;
            DevFileVersion v;
            v.version = "1";
            v.bytes = shared;
            v.checkin = static_cast<int64_t>(std::time(nullptr));
            v.recordId = m_nextId++;
            f.versions.push_back(v);
            repo->files.push_back(std::move(f));
        }
        return true;
    }
    if (cmd == "allow") {
        if (!words(1) || w[0] != "checkin-without-checkout") return error = "allow checkin-without-checkout", false;
        m_checkinWithoutCheckout = true;
        return true;
    }
    if (cmd == "clientcomputer") {
        // Anything left after the name is refused, so a name with a blank is an error and is not
        // cut short.
        if (!words(1) || !rest.empty()) return error = "clientcomputer needs NAME", false;
        m_clientComputer = w[0];
        return true;
    }
    if (cmd == "listbranch") {
        if (!words(1) || !rest.empty()) return error = "listbranch needs NAME", false;
        // The branch must be known already, so its line has to come before this one in a seed.
        if (!m_branches.count(Fold(w[0]))) return error = "listbranch: no branch " + w[0], false;
        m_listedBranches.push_back(w[0]);
        return true;
    }
    if (cmd == "branchattr") {
        if (!words(2) || !rest.empty()) return error = "branchattr needs BRANCH FLAGS", false;
        char* end = nullptr;
        // Base 0 lets the number be written as decimal, hexadecimal or octal: "16", "0x10" and
        // "020" are the same flags. The check of *end refuses trailing letters, and the upper
        // bound matters where unsigned long has 64 bits.
        const unsigned long flags = std::strtoul(w[1].c_str(), &end, 0);
        if (!end || *end || flags > 0xFFFFFFFFul) return error = "branchattr: bad FLAGS " + w[1], false;
        m_seedBranchFlags[Fold(w[0])] = static_cast<uint32_t>(flags);
        return true;
    }
    if (cmd == "branchindex") {
        if (!words(1) || rest.empty()) return error = "branchindex needs BRANCH STATE:PERCENT...", false;
        IndexSteps& steps = m_branchIndex[Fold(w[0])];
        // A second line for the same branch replaces its steps and also puts the position that
        // BranchIndexState advances back to the start.
        steps = IndexSteps();
        std::string step;
        while (NextWord(rest, step)) {
            // A state has two to five numbers parted by colons, and these are the values for parts
            // left out: "2:50" gives state 2, percent 50, size 0, seconds 0 and health -1. The -1
            // in front is always overwritten, since two parts are required.
            long v[5] = {-1, 0, 0, 0, -1};
            size_t n = 0, from = 0;
            while (n < 5 && from <= step.size()) {
                // Without another colon the part runs to the end of the word, and from then lands
                // one past it, which ends the loop. For "2:50" from goes 0, 2, 5 with a length of
                // 4.
                const size_t colon = std::min(step.find(':', from), step.size());
                char* end = nullptr;
                const std::string part = step.substr(from, colon - from);
                v[n++] = std::strtol(part.c_str(), &end, 10);
                // An empty part has to be caught separately, because strtol reads it as 0 without
                // leaving a character behind. "2:" fails here on its second part.
                if (part.empty() || !end || *end) return error = "branchindex: bad state " + step, false;
                from = colon + 1;
            }
            // If from is still within the word after five parts, there is a sixth.
            if (n < 2 || from <= step.size()) return error = "branchindex: bad state " + step, false;
            BranchIndexStep s;
            s.state = static_cast<int32_t>(v[0]);
            s.percent = static_cast<uint32_t>(v[1]);
            s.sizeMB = static_cast<uint32_t>(v[2]);
            s.seconds = static_cast<uint32_t>(v[3]);
            s.health = static_cast<int32_t>(v[4]);
            steps.steps.push_back(s);
        }
        return true;
    }
    if (cmd == "branch") {
        if (!words(2) || MainlineOf(w[1]).empty()) return error = "branch needs NAME MAINLINE", false;
        // Both names are stored folded for comparing; the spelling kept beside them is what
        // BranchSpelling gives back.
        m_branches[Fold(w[0])] = Fold(w[1]);
        m_branchSpelling[Fold(w[0])] = w[0];
        return true;
    }
    if (cmd == "workdir" || cmd == "workdiron" || cmd == "workdirtop") {
        // workdiron has the computer as an extra first word, so its other arguments stand one
        // place later; at is that shift.
        const size_t at = cmd == "workdiron" ? 1 : 0;
        if (!words(3 + at) || rest.empty())
            return error = cmd + (at ? " needs COMPUTER USER BRANCH REPO FOLDER" : " needs USER BRANCH REPO FOLDER"),
                   false;
        // The folder is the rest of the line, so it may contain blanks; only those at its end are
        // cut.
        std::string folder = rest;
        while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t')) folder.pop_back();
        // Trailing slashes go because the look-ups use the repository path without them as part of
        // the key.
        std::string repo = w[at + 2];
        while (repo.size() > 1 && repo.back() == '/') repo.pop_back();
        // The key is user, branch and repository joined by bars and folded, the form WorkDirKey
        // builds; all writers and readers of m_workdirs must agree on it. workdirtop stores a
        // mapping that does not reach the repositories below.
        m_workdirs[Fold(w[at] + "|" + w[at + 1] + "|" + repo)] = WorkDirEntry{
            w[at], WorkDir{w[at + 1], repo, folder, at ? w[0] : std::string(), cmd != "workdirtop"}};
        return true;
    }
    if (cmd == "checkout") {
        if (!words(4) || rest.empty()) return error = "checkout needs USER BRANCH PATH MODE FOLDER", false;
        if (w[3] != "exclusive" && w[3] != "shared")
            return error = "checkout mode is exclusive or shared", false;
        std::string key;
        // The branch and the path become one key here, so the file must exist and have a version
        // before its check-out line.
        if (!CheckoutKey(w[1], Unescape(w[2]), key)) return error = "no file " + w[2], false;
        DevCheckout c;
        static const std::string kComputer = "computer=";
        // The computer is optional and recognised by its prefix, so a folder whose text starts
        // with "computer=" is read as the computer.
        if (rest.compare(0, kComputer.size(), kComputer) == 0) {
            std::string word;
            NextWord(rest, word);
            c.computer = word.substr(kComputer.size());
            if (c.computer.empty() || rest.empty()) return error = "checkout needs computer=NAME FOLDER", false;
        }
        c.user = w[0];
        c.folder = rest;
        while (!c.folder.empty() && (c.folder.back() == ' ' || c.folder.back() == '\t')) c.folder.pop_back();
        c.exclusive = w[3] == "exclusive";
        c.when = static_cast<int64_t>(std::time(nullptr));
        std::vector<DevCheckout>& list = m_checkouts[key];
        // A user holds a file at most once per branch; Checkin and Uncheckout stop at the first
        // entry with the user's name.
        for (const DevCheckout& held : list)
            if (Fold(held.user) == Fold(c.user))
                return error = "checkout: " + w[0] + " has " + w[2] + " already", false;
        list.push_back(c);
        return true;
    }
    bool branchContentOk = false;
    // Two answers come back: the returned value tells whether the directive was one of the branch
    // ones, and branchContentOk whether it worked.
    if (ApplyBranchContentDirective(cmd, rest, error, branchContentOk)) return branchContentOk;
    auto extra = ExtraDirectives().find(cmd);
    // A registered handler gets the rest of the line still escaped and does its own splitting.
    if (extra != ExtraDirectives().end()) return extra->second(rest, error);
    error = "unknown directive " + cmd;
    return false;
}

// Promote and rebase seed directives (lock held), applied by the promote
// handlers when they are linked in:
//   childbranch NAME PARENT   a branch whose parent is the branch PARENT
//   branchexclude BRANCH REPO the branch's template leaves the repository
//                             out
//   branchkeep BRANCH PATH    the branch keeps the version of PATH it sees
//                             now (its own line, unchanged), as it was
//                             when the branch was made
//   branchfile BRANCH PATH TEXT
//                             a version of the file PATH of the branch's own
DevRepository::BranchDirective DevRepository::s_branchDirective = nullptr;

bool DevRepository::ApplyBranchContentDirective(const std::string& cmd, std::string& rest, std::string& error,
                                                bool& ok) {
    // With no handler linked in, the four directives count as not recognised and go on to the
    // registered ones, ending as unknown if none has the name.
    if ((cmd != "childbranch" && cmd != "branchfile" && cmd != "branchkeep" && cmd != "branchexclude") || !s_branchDirective) return false;
    std::string first, second;
    ok = NextWord(rest, first) && NextWord(rest, second);
    if (!ok) return error = cmd + ": missing arguments", true;
    // Only the text is unescaped; the two words before it are handed over as written.
    ok = s_branchDirective(*this, cmd, first, second, Unescape(rest), error);
    return true;
}

// Finds the file that a full path names; the caller holds m_lock. With the repositories main and
// main/src, "main/src/a/b.txt" is first tried as main/src/a, which does not exist, and then as
// main/src with the name "a/b.txt". The result points into the live files vector and lasts until
// that changes.
DevFile* DevRepository::FindFile(const std::string& fullPath, DevRepo** repoOut) const {
    // The longest repository prefix holds the file (names may contain "/").
    for (size_t slash = fullPath.rfind('/'); slash != std::string::npos && slash > 0;
         slash = fullPath.rfind('/', slash - 1)) {
        auto it = m_repos.find(Fold(fullPath.substr(0, slash)));
        if (it == m_repos.end()) continue;
        const size_t i = it->second->IndexOf(Fold(fullPath.substr(slash + 1)));
        // The first existing repository decides. A miss there is final, so a file in a shorter
        // prefix is not reported for a path that belongs to a deeper repository.
        if (i == std::string::npos) return nullptr;
        if (repoOut) *repoOut = it->second.get();
        return &it->second->files[i];
    }
    return nullptr;
}

// Gives 0 when made, 1 for a malformed path or an unknown mainline and 2 when it exists already.
// Missing parents are made along with it by EnsureRepo.
uint8_t DevRepository::CreateRepo(const std::string& path) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (path.empty() || path.back() == '/' || path.find("//") != std::string::npos || MainlineOf(path).empty())
        return 1;
    if (m_repos.find(Fold(path)) != m_repos.end()) return 2;
    EnsureRepo(path);
    return 0;
}

// Adds a file with its first version, or brings back a removed one. Refusals are 1 for a bad name,
// 6 for an unknown repository, 2 for a file that is there and 7 for a removed one when restoring
// was not asked for. With checkOnly the same answers come without any change.
uint8_t DevRepository::AddNewFile(const std::string& repoPath, const std::string& name, int32_t type,
                                  const std::string& bytes, const std::string& user,
                                  const std::string& comment, int64_t when, std::string* version, bool checkOnly,
                                  bool restoreRemoved) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (name.empty() || name.find('/') != std::string::npos) return 1;
    auto it = m_repos.find(Fold(repoPath));
    if (it == m_repos.end()) return 6;
    DevRepo* repo = it->second.get();
    if (const DevFile* found = repo->Find(name)) {
        if (!found->removed) return 2;
        if (!restoreRemoved) return 7;
        if (checkOnly) return 0;
        // The removed file comes back with the contents as its next version.
        std::unique_ptr<DevRepo> copy = CopyOfRepo(*repo, repo->path);
        for (size_t i = 0; i < copy->files.size(); ++i) {
            DevFile& file = copy->files[i];
            if (Fold(file.name) != Fold(name)) continue;
            DevFileVersion v;
            // The numbering goes on where the file's history stopped: removed at 1.4, it comes
            // back as 1.5, and its older versions remain before it.
            v.version = file.versions.empty() ? "1" : NextVersionAfter(file.versions.back().version);
            v.bytes = std::make_shared<const std::string>(bytes);
            // A time of zero means the present, here and in the other methods that take one.
            v.checkin = when ? when : static_cast<int64_t>(std::time(nullptr));
            v.recordId = m_nextId++;
            v.user = user;
            v.comment = comment;
            if (version) *version = v.version;
            file.versions.push_back(std::move(v));
            file.type = type;
            file.removed = false;
        }
        PublishRepo(std::move(copy));
        return 0;
    }
    if (checkOnly) return 0;
    DevFile made;
    made.name = name;
    made.type = type;
    made.archiveId = m_nextId++;
    DevFileVersion v;
    v.version = "1";
    v.bytes = std::make_shared<const std::string>(bytes);
    v.checkin = when ? when : static_cast<int64_t>(std::time(nullptr));
    v.recordId = m_nextId++;
    v.user = user;
    v.comment = comment;
    made.versions.push_back(std::move(v));
    repo->files.push_back(std::move(made));
    if (version) *version = "1";
    return 0;
}

namespace {

// The version after v: its last number part counted up ("1.9" -> "1.10");
// a version without a trailing number gets ".1".
std::string NextVersion(const std::string& v) {
    // Nine digits at most are counted up. Without digits at the end, or with more than nine, ".1"
    // is added: "beta" gives "beta.1". Leading zeros are lost, since the number is printed anew:
    // "v007" gives "v8".
    size_t b = v.size();
    while (b > 0 && std::isdigit(static_cast<unsigned char>(v[b - 1]))) --b;
    if (b == v.size() || v.size() - b > 9) return v + ".1";
    return v.substr(0, b) + std::to_string(std::stoull(v.substr(b)) + 1);
}

}  // namespace

std::string DevRepository::NextVersionAfter(const std::string& v) { return NextVersion(v); }

bool DevRepository::SameBytes(const DevFileVersion& a, const DevFileVersion& b) {
    // Versions that share one buffer are equal without reading it, and so are two without
    // contents. One with contents and one without differ.
    if (a.bytes == b.bytes) return true;
    return a.bytes && b.bytes && *a.bytes == *b.bytes;
}

// Checks in new contents: it finds the file and the user's hold, adds a version to the branch's
// own line or to the file, then releases or updates the hold. It refuses with 6 for an unknown
// file, 53 without a check-out and 54 when another user holds the file exclusively. An empty
// result.version on success means the contents were unchanged and no version was made.
uint8_t DevRepository::Checkin(const CheckinAsk& ask, CheckinResult& result) {
    std::lock_guard<std::mutex> guard(m_lock);
    result = CheckinResult();
    std::string key;
    DevFile* file = FindFile(ask.fullPath);
    if (!file || file->versions.empty() || !CheckoutKey(ask.branch, ask.fullPath, key)) return 6;
    // Set before the remaining checks, so a refused or check-only call still learns the archive
    // and type.
    result.archiveId = file->archiveId;
    result.type = file->type;
    auto held = m_checkouts.find(key);
    // SIZE_MAX marks that the user has no hold; an index is kept because the entry is erased by
    // position at the end.
    size_t mine = SIZE_MAX;
    if (held != m_checkouts.end())
        for (size_t i = 0; i < held->second.size() && mine == SIZE_MAX; ++i)
            if (Fold(held->second[i].user) == Fold(ask.user)) mine = i;
    if (mine == SIZE_MAX) {
        if (!ask.withoutCheckout && !m_checkinWithoutCheckout) return 53;
        // Another user's exclusive hold still keeps the file.
        if (held != m_checkouts.end())
            for (const DevCheckout& c : held->second)
                if (c.exclusive) return 54;
    }
    // A dry run stops after the last of the checks on holds and before anything is written.
    if (ask.checkOnly) return 0;
    if (IsOwnLineBranchLocked(ask.branch)) {
        // A branch's check-in goes into its own line.
        DevFileVersion seen;
        BranchViewLocked(ask.branch, ask.fullPath, seen);
        // Compares with the version the branch sees, not the newest of the mainline. Identical
        // contents make a new version only when updateIfUnchanged asks for it.
        if (ask.updateIfUnchanged || !seen.bytes || *seen.bytes != ask.bytes) {
            DevFileVersion from, made;
            from.bytes = std::make_shared<const std::string>(ask.bytes);
            BranchMoveAsk by;
            by.user = ask.user;
            by.comment = ask.comment;
            if (!WriteBranchVersion(ask.branch, ask.fullPath, from, file->type, file->archiveId, by, made)) return 6;
            result.version = made.version;
            result.recordId = made.recordId;
        } else {
            result.recordId = seen.recordId;
        }
    } else if (ask.updateIfUnchanged || !file->versions.back().bytes ||
               *file->versions.back().bytes != ask.bytes) {
        // This reference leads into the vector that grows below, so it is used only before the
        // push_back, which may move the elements.
        const DevFileVersion& latest = file->versions.back();
        DevFileVersion v;
        v.version = NextVersion(latest.version);
        v.bytes = std::make_shared<const std::string>(ask.bytes);
        v.checkin = ask.when ? ask.when : static_cast<int64_t>(std::time(nullptr));
        v.recordId = m_nextId++;
        v.user = ask.user;
        v.comment = ask.comment;
        result.version = v.version;
        result.recordId = v.recordId;
        file->versions.push_back(std::move(v));
    } else {
        // With nothing new to store, the record of the latest version is reported and
        // result.version stays empty.
        result.recordId = file->versions.back().recordId;
    }
    if (mine != SIZE_MAX && !ask.keepCheckedOut) {
        held->second.erase(held->second.begin() + static_cast<std::ptrdiff_t>(mine));
        // No key may keep an empty list: MayHaveCheckoutsIn takes the mere presence of a key as a
        // check-out.
        if (held->second.empty()) m_checkouts.erase(held);
    } else if (mine != SIZE_MAX && !result.version.empty()) {
        // A hold that is kept moves to the version just made, so listings show the user working on
        // that one. An unchanged check-in leaves it alone.
        held->second[mine].version = result.version;
    }
    return 0;
}

bool DevRepository::HasSeedLabels() const { return m_seedLabels.load(std::memory_order_acquire); }

bool DevRepository::CheckinWithoutCheckout() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_checkinWithoutCheckout;
}

std::string DevRepository::ClientComputer() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clientComputer;
}

// Builds the key of m_checkouts, the folded branch, a bar and the folded full path; an empty
// branch stands for the path's mainline. "Main/Src/A.txt" with no branch gives
// "main|main/src/a.txt". The caller holds m_lock. A file without versions has no key and cannot be
// checked out.
bool DevRepository::CheckoutKey(const std::string& branch, const std::string& fullPath,
                                std::string& key) const {
    // The longest repository prefix holds the file (names may contain "/").
    for (size_t slash = fullPath.rfind('/'); slash != std::string::npos && slash > 0;
         slash = fullPath.rfind('/', slash - 1)) {
        auto it = m_repos.find(Fold(fullPath.substr(0, slash)));
        if (it == m_repos.end()) continue;
        const DevFile* f = it->second->Find(fullPath.substr(slash + 1));
        if (!f || f->versions.empty()) return false;
        const std::string inBranch = branch.empty() ? MainlineOf(fullPath) : branch;
        key = Fold(inBranch) + "|" + Fold(it->second->path + "/" + f->name);
        return true;
    }
    return false;
}

// Takes a hold on a file for a user. It gives 6 for an unknown file, 52 when the user has it
// already, 54 when someone else holds it exclusively and 93 when an exclusive hold is wanted but
// others have the file. For the last two, holder receives a user's name.
uint8_t DevRepository::Checkout(const std::string& user, const std::string& branch,
                                const std::string& fullPath, const DevCheckout& checkout, std::string* holder) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string key;
    if (!CheckoutKey(branch, fullPath, key)) return 6;
    // This may create the list, yet no empty one is left behind: each refusal below needs an entry
    // that is already in it.
    std::vector<DevCheckout>& list = m_checkouts[key];
    // The user's own hold is looked for first, so a user with an exclusive hold gets 52 and not
    // 54.
    for (const DevCheckout& held : list)
        if (Fold(held.user) == Fold(user)) return 52;
    for (const DevCheckout& held : list) {
        if (!held.exclusive) continue;
        if (holder) *holder = held.user;
        return 54;
    }
    if (checkout.exclusive && !list.empty()) {
        if (holder) *holder = list.front().user;
        return 93;
    }
    DevCheckout c = checkout;
    c.user = user;
    if (!c.when) c.when = static_cast<int64_t>(std::time(nullptr));
    list.push_back(c);
    return 0;
}

uint8_t DevRepository::Uncheckout(const std::string& user, const std::string& branch,
                                  const std::string& fullPath) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string key;
    if (!CheckoutKey(branch, fullPath, key)) return 6;
    auto it = m_checkouts.find(key);
    if (it == m_checkouts.end()) return 53;
    std::vector<DevCheckout>& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (Fold(list[i].user) != Fold(user)) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Erasing the map entry destroys the list that the reference names, so the method returns
        // without touching it again.
        if (list.empty()) m_checkouts.erase(it);
        return 0;
    }
    return 53;
}

// Returns a copy, so the caller can go through it after m_lock is released.
std::vector<DevCheckout> DevRepository::Checkouts(const std::string& branch,
                                                  const std::string& fullPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Most files have no check-out: look for one under the path as spelled
    // first, so that a long listing does not search each repository's files.
    if (m_checkouts.empty()) return {};
    const std::string inBranch = branch.empty() ? MainlineOf(fullPath) : branch;
    // Both sides are folded, so a path in other letter case still meets its key. Only after a hit
    // does CheckoutKey confirm the file itself.
    if (m_checkouts.find(Fold(inBranch) + "|" + Fold(fullPath)) == m_checkouts.end()) return {};
    std::string key;
    if (!CheckoutKey(branch, fullPath, key)) return {};
    auto it = m_checkouts.find(key);
    return it == m_checkouts.end() ? std::vector<DevCheckout>() : it->second;
}

bool DevRepository::MayHaveCheckoutsIn(const std::string& branch, const std::string& repoPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_checkouts.empty()) return false;
    // Check-outs are keyed by the folded branch and full path: the folder's
    // files share the key's start.
    const std::string inBranch = branch.empty() ? MainlineOf(repoPath) : branch;
    // The slash at the end keeps "main/src2" out when "main/src" is asked for. Files of
    // repositories further down match as well, so true means a check-out somewhere below.
    const std::string prefix = Fold(inBranch) + "|" + Fold(repoPath) + "/";
    // In the ordered map the first key not less than the prefix is the only one to test: if it
    // does not start with the prefix, no key does.
    const auto it = m_checkouts.lower_bound(prefix);
    return it != m_checkouts.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Returns the path's first part, spelled as in the path, or an empty string if it is not a known
// mainline. It reads m_mainlines without locking, because methods that hold m_lock call it.
std::string DevRepository::MainlineOf(const std::string& path) const {
    const std::string first = Fold(path.substr(0, path.find('/')));
    auto it = m_mainlines.find(first);
    return it == m_mainlines.end() ? std::string() : path.substr(0, path.find('/'));
}

bool DevRepository::IsBranchOf(const std::string& branch, const std::string& mainline) const {
    // A mainline counts as a branch of itself, though m_branches need not list it.
    if (Fold(branch) == Fold(mainline)) return true;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branches.find(Fold(branch));
    return it != m_branches.end() && it->second == Fold(mainline);
}

std::string DevRepository::BranchSpelling(const std::string& branch) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string f = Fold(branch);
    auto spelled = m_branchSpelling.find(f);
    // A name that is not a known branch comes back as it was given.
    return m_branches.count(f) && spelled != m_branchSpelling.end() ? spelled->second : branch;
}

std::string DevRepository::MainlineId(const std::string& mainline) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_mainlines.find(Fold(mainline));
    return it == m_mainlines.end() ? std::string() : it->second;
}

// Chooses one version: a label comes first, then a time, else the newest. With check-ins at 100,
// 200 and 300, a timestamp of 250 picks the second and one of 50 picks none. A negative timestamp
// means none was given. The result points into file and lasts no longer than its versions.
const DevFileVersion* DevRepository::Pick(const DevFile& file, const DevSelect& select) {
    if (file.versions.empty()) return nullptr;
    if (!select.label.empty()) {
        for (const DevFileVersion& v : file.versions)
            if (v.version == select.labelledVersion) return &v;
        return nullptr;
    }
    if (select.timestamp >= 0) {
        const DevFileVersion* best = nullptr;
        for (const DevFileVersion& v : file.versions)
            if (v.checkin <= select.timestamp) best = &v;
        return best;
    }
    return &file.versions.back();
}

bool DevRepository::FindVersion(const std::string& fullPath, const std::string& version, DevFile& file,
                                DevFileVersion& out) const {
    // The path folded once; each repository prefix is a piece of it.
    thread_local std::string folded, key;
    // The buffers belong to the thread and keep their capacity, so repeated look-ups rarely
    // allocate, and the folding is done before the lock is taken.
    folded.assign(fullPath);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    std::lock_guard<std::mutex> guard(m_lock);
    // The longest repository prefix holds the file (names may contain "/").
    for (size_t slash = fullPath.rfind('/'); slash != std::string::npos && slash > 0;
         slash = fullPath.rfind('/', slash - 1)) {
        // Folding keeps the length, so slash, found in the original path, cuts the folded one at
        // the same place.
        key.assign(folded, 0, slash);
        auto it = m_repos.find(key);
        if (it == m_repos.end()) continue;
        // The buffer now holds the file name; the iterator found with its earlier contents is not
        // affected.
        key.assign(folded, slash + 1, std::string::npos);
        const size_t at = it->second->IndexOf(key);
        const DevFile* f = at == std::string::npos ? nullptr : &it->second->files[at];
        if (!f || f->versions.empty()) return false;
        // An empty version asks for the newest. Otherwise v stays null until the loop meets the
        // first match.
        const DevFileVersion* v = version.empty() ? &f->versions.back() : nullptr;
        for (const DevFileVersion& candidate : f->versions)
            if (!v && candidate.version == version) v = &candidate;
        if (!v) return false;
        // Only these three fields are filled and the rest of file stays as the caller had it,
        // which spares copying its whole list of versions.
        file.name = f->name;
        file.type = f->type;
        file.archiveId = f->archiveId;
        out = *v;
        return true;
    }
    return false;
}

std::vector<std::string> DevRepository::Mainlines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> names;
    for (const std::string& folded : m_mainlineOrder) {
        auto it = m_repos.find(folded);
        // The repository has the name as it was spelled; the folded form stands in if there is no
        // such repository.
        names.push_back(it == m_repos.end() ? folded : it->second->path);
    }
    return names;
}

namespace {

// The folded key of a working directory (user|branch|repo), made in one
// buffer per thread: a listing and a bundle of gets ask for one per row.
const std::string& WorkDirKey(const std::string& user, const std::string& branch, const std::string& repo) {
    // The next call on the same thread overwrites this string, so use the returned reference at
    // once and do not keep it.
    thread_local std::string key;
    key.assign(user).append(1, '|').append(branch).append(1, '|').append(repo);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return key;
}

}  // namespace

std::string DevRepository::WorkingDir(const std::string& user, const std::string& branch,
                                      const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return ResolveWorkingDirLocked(user, branch, repo);
}

// Resolves a repository to a folder; the caller holds m_lock. With "main" mapped recursively to
// "/w", "main/src/lib" climbs two levels while below grows to "lib" and then "src/lib", and the
// result is "/w/src/lib".
std::string DevRepository::ResolveWorkingDirLocked(const std::string& user, const std::string& branch,
                                                   const std::string& repo) const {
    // From the repository up to its mainline: the first mapping found
    // decides. The repository's own is its folder (or its parent's folder
    // and its name); one above it counts when it is recursive.
    std::string path = repo, below;
    for (;;) {
        auto it = m_workdirs.find(WorkDirKey(user, branch, path));
        const size_t slash = path.rfind('/');
        if (it != m_workdirs.end()) {
            const WorkDir& dir = it->second.dir;
            // A mapping above that is not recursive ends the search with no folder; it is not
            // skipped in favour of one further up.
            if (!below.empty() && !dir.recursive) return std::string();
            std::string folder = dir.folder;
            // A mapping without a folder takes its parent's and adds its own last name below. The
            // parent is asked as itself, so it need not be recursive. Each call has a shorter
            // path, so the recursion ends.
            if (folder.empty() && slash != std::string::npos) folder = ResolveWorkingDirLocked(user, branch, path.substr(0, slash));
            if (folder.empty()) return std::string();
            if (dir.folder.empty()) folder += "/" + path.substr(slash + 1);
            return below.empty() ? folder : folder + "/" + below;
        }
        if (slash == std::string::npos) return std::string();
        // The part left behind goes in front of what was collected, so below stays in path order.
        below = below.empty() ? path.substr(slash + 1) : path.substr(slash + 1) + "/" + below;
        path.resize(slash);
    }
}

bool DevRepository::IsWorkingDirInherited(const std::string& user, const std::string& branch,
                                          const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_workdirs.find(WorkDirKey(user, branch, repo));
    // A mapping with a folder of its own is not inherited. One stored with an empty folder is,
    // provided the levels above give it a folder.
    if (it != m_workdirs.end() && !it->second.dir.folder.empty()) return false;
    return !ResolveWorkingDirLocked(user, branch, repo).empty();
}

bool DevRepository::IsWorkingDirRecursive(const std::string& user, const std::string& branch,
                                          const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_workdirs.find(WorkDirKey(user, branch, repo));
    // Looks at the repository's own mapping only; without one the answer is false, even when a
    // folder is inherited.
    return it != m_workdirs.end() && it->second.dir.recursive;
}

std::string DevRepository::WorkingDirComputer(const std::string& user, const std::string& branch,
                                              const std::string& repo) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_workdirs.find(Fold(user + "|" + branch + "|" + repo));
    return it == m_workdirs.end() ? std::string() : it->second.dir.computer;
}

void DevRepository::SetWorkingDir(const std::string& user, const std::string& branch, const std::string& repo,
                                  const std::string& folder, bool recursive) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Replaces the entire entry, so a computer set by a workdiron line is cleared. An empty folder
    // is stored as well and means the parent's folder with this repository's name.
    m_workdirs[Fold(user + "|" + branch + "|" + repo)] =
        WorkDirEntry{user, WorkDir{branch, repo, folder, std::string(), recursive}};
}

// Goes further than WorkingDir: each level is asked in its own right, so a mapping that is not
// recursive counts for what lies below it too. With "main" mapped that way to "/w", WorkingDir
// finds nothing for "main/src" and this gives "/w/src". It must be called without m_lock, which
// WorkingDir takes at each level.
std::string DevRepository::InheritedWorkingDir(const std::string& user, const std::string& branch,
                                               const std::string& repo) const {
    std::string path = repo, rest;
    for (;;) {
        const std::string folder = WorkingDir(user, branch, path);
        if (!folder.empty()) return rest.empty() ? folder : folder + "/" + rest;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return std::string();
        rest = rest.empty() ? path.substr(slash + 1) : path.substr(slash + 1) + "/" + rest;
        path.resize(slash);
    }
}

bool DevRepository::RemoveWorkingDir(const std::string& user, const std::string& branch,
                                     const std::string& repo) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_workdirs.erase(Fold(user + "|" + branch + "|" + repo)) != 0;
}

std::vector<DevRepository::WorkDir> DevRepository::WorkingDirs(const std::string& user) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<WorkDir> out;
    const std::string folded = Fold(user);
    // Entries without a folder of their own are left out, since there is no path to show for them.
    for (const auto& entry : m_workdirs)
        if (Fold(entry.second.user) == folded && !entry.second.dir.folder.empty()) out.push_back(entry.second.dir);
    return out;
}

// Lists a repository, itself first, and on request all those below it. The pointers are used after
// the lock is released; PublishRepo makes that possible by retiring replaced repositories instead
// of deleting them.
std::vector<const DevRepo*> DevRepository::Repos(const std::string& path, bool recursive) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<const DevRepo*> out;
    std::string key = Fold(path);
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    auto it = m_repos.find(key);
    if (it == m_repos.end()) return out;
    out.push_back(it->second.get());
    if (!recursive) return out;
    const std::string prefix = key + "/";
    // The map is ordered by folded path, so all keys with the prefix lie together and the loop can
    // stop at the first that lacks it. The slash in the prefix leaves out neighbours such as
    // "main/src2".
    for (it = m_repos.lower_bound(prefix);
         it != m_repos.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.push_back(it->second.get());
    return out;
}

bool DevRepository::HasChildRepos(const std::string& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string key = Fold(path);
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    const std::string prefix = key + "/";
    auto it = m_repos.lower_bound(prefix);
    return it != m_repos.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Keeps only the direct children from the recursive list. Below "main", "main/src" stays,
// "main/src/lib" goes because of its second slash, and "main" itself fails the length test. Repos
// does the locking.
std::vector<const DevRepo*> DevRepository::ChildRepos(const std::string& path) const {
    std::vector<const DevRepo*> out;
    const std::vector<const DevRepo*> below = Repos(path, true);
    if (below.empty()) return out;
    const std::string& parent = below.front()->path;
    for (const DevRepo* repo : below) {
        const std::string& sub = repo->path;
        if (sub.size() > parent.size() + 1 && sub.find('/', parent.size() + 1) == std::string::npos)
            out.push_back(repo);
    }
    return out;
}

// Fills the check-out columns of a listing row and tells whether the row belongs in the listing.
// False comes only from the filter: a file without check-outs is still listed, with its row
// unchanged, when checkedOutOnly is off.
bool DevRepository::DescribeCheckouts(const std::string& branch, const std::string& fullPath,
                                      const std::string& askingUser, const std::string& workingDir,
                                      const CheckoutFilter& filter, CMOXFileListObj& row) const {
    // A private copy; own and shown below point into it, so it must outlive them.
    const std::vector<DevCheckout> outs = Checkouts(branch, fullPath);
    const DevCheckout* own = nullptr;
    bool exclusive = false;
    for (const DevCheckout& c : outs) {
        if (!own && Fold(c.user) == Fold(askingUser)) own = &c;
        exclusive = exclusive || c.exclusive;
    }
    if (filter.checkedOutOnly) {
        // With no user named, ownWhenNoUser narrows the filter to the asking user; without it an
        // empty name, like "*", accepts a check-out by anyone.
        const std::string& who = filter.user.empty() && filter.ownWhenNoUser ? askingUser : filter.user;
        bool wanted = false;
        for (const DevCheckout& c : outs)
            wanted = wanted || who.empty() || who == "*" || Fold(c.user) == Fold(who);
        if (!wanted) return false;
    }
    if (outs.empty()) return true;
    row.m_flags |= CMOXFileListObj::kFlagCheckedOut;
    if (exclusive) row.m_flags |= CMOXFileListObj::kFlagExclusiveCheckout;
    if (outs.size() > 1) row.m_flags |= CMOXFileListObj::kFlagMultipleCheckouts;
    // A row has room for one check-out: the asking user's own if there is one, otherwise the
    // oldest in the list.
    const DevCheckout& shown = own ? *own : outs.front();
    auto str = [](const std::string& s) { return CZQString::fromUTF8(s.c_str()); };
    row.m_checkedOutBy = str(shown.user);
    row.m_checkoutLocation = str(shown.folder);
    row.m_checkedOutVersion = str(shown.version);
    row.m_checkoutComputer = str(shown.computer);
    row.m_checkoutDate.SetDateTimeFromSeconds(static_cast<long>(shown.when));
    // The check-out folder is set only when it differs from the present working folder by more
    // than letter case.
    if (own && !own->folder.empty() && Fold(own->folder) != Fold(workingDir))
        row.SetCheckoutWorkDir(str(own->folder));
    return true;
}

// Converts stored text, taken to have LF line ends, to the form asked for; other types come back
// unchanged. The format modulo 3 picks CRLF, LF or CR, and 3 or more also adds one line end at the
// close. "a\nb" gives "a\r\nb" in format 0 and "a\r\nb\r\n" in format 3.
std::string DevRepository::SendForm(const std::string& in, int32_t type, uint8_t format) {
    const bool text = type == 2 || type == 5 || (type >= 8 && type <= 11);
    if (!text) return in;
    // The fixed-form types keep their own line ends; an Append format still
    // adds its extra one.
    const bool append = format >= 3;
    // Types 8 and 10 are forced to CRLF, and 9 and 11 to LF, whichever format was asked for; only
    // the choice of an added line end survives.
    if (type == 8 || type == 10) format = append ? 3 : 0;
    if (type == 9 || type == 11) format = append ? 4 : 1;
    const char* end = (format % 3 == 0) ? "\r\n" : (format % 3 == 1) ? "\n" : "\r";
    std::string out;
    if (format % 3 == 1) {
        // Stored with LF already.
        out = in;
    } else {
        // Whole runs between line feeds at a time.
        out.reserve(in.size() + in.size() / 32);
        size_t from = 0;
        for (size_t lf; (lf = in.find('\n', from)) != std::string::npos; from = lf + 1) {
            out.append(in, from, lf - from);
            out += end;
        }
        // The text after the last line feed, or the whole text if it has none. No line end is
        // added here.
        out.append(in, from, std::string::npos);
    }
    if (format >= 3) out += end;
    return out;
}

namespace {

// A read-only file over shared bytes: a reply streams the stored contents
// after its frame without copying them, and without any file on disk.
class DevBytesFile : public CZQFile {
public:
    // The bytes must not be null, as the methods below read through the pointer unchecked;
    // AttachShared sees to that. Sharing them keeps the contents alive even if the repository
    // drops the version while a reply is being sent.
    explicit DevBytesFile(std::shared_ptr<const std::string> bytes)
        : CZQFile("DevBytes"), m_bytes(std::move(bytes)) {}
    // m_fd is just a marker here, not a descriptor; it is reset so that the base class destructor
    // finds the file closed.
    ~DevBytesFile() override { m_fd = kNotOpen; }

    bool Open(int flags) override {
        if (flags & kOpenWrite) return false;
        m_fd = kMemOpen;
        // Opening starts at the first byte again, so the file can be read more than once.
        return SeekToBegin();
    }
    bool Open(CZQString&, int flags) override { return Open(flags); }
    bool Close() override {
        m_fd = kNotOpen;
        return SeekToBegin();
    }
    bool Exists() override { return true; }
    bool Remove() override { return true; }
    bool IsMemFile() override { return true; }
    bool IsReadOnly() override { return true; }
    bool SeekToBegin() override { return SeekTo64(0); }
    bool SeekTo(unsigned int offset) override { return SeekTo64(offset); }
    bool SeekTo64(long long offset) override {
        // Seeking to the very end is allowed, past it is not. This keeps m_position within the
        // size, so the subtraction in Read cannot wrap around.
        if (offset < 0 || static_cast<uint64_t>(offset) > m_bytes->size()) return false;
        m_position = static_cast<size_t>(offset);
        m_eof = false;
        return true;
    }
    // The cast loses nothing for files made by AttachShared, which refuses contents above
    // 0xFFFFFFFF bytes.
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes->size()); }
    int64_t GetLength64() override { return static_cast<int64_t>(m_bytes->size()); }
    unsigned int GetPosition() override { return static_cast<unsigned int>(m_position); }
    long long GetPosition64() override { return static_cast<long long>(m_position); }
    unsigned int Read(void* buffer, unsigned int n) override {
        // Near the end fewer bytes than asked for are given: with 10 bytes in all and the position
        // at 8, a read of 5 returns 2.
        const size_t take = std::min<size_t>(n, m_bytes->size() - m_position);
        if (take && buffer) std::memcpy(buffer, m_bytes->data() + m_position, take);
        m_position += take;
        // The end is flagged by the read that takes the last byte, not by the one after it. An
        // empty file flags it on its first read.
        if (m_position >= m_bytes->size()) m_eof = true;
        return static_cast<unsigned int>(take);
    }
    unsigned int Read(CZQBuffer& buffer, unsigned int n) override {
        buffer.GrowTo(n, false);
        return Read(buffer.GetData(), n);
    }
    // Nothing is accepted, because the same bytes may belong to stored versions and to other
    // replies.
    unsigned int Write(const void*, unsigned int) override { return 0; }
    unsigned int Write(const CZQBuffer&, unsigned int) override { return 0; }

private:
    std::shared_ptr<const std::string> m_bytes;
    size_t m_position = 0;
};

}  // namespace

// Hangs the bytes on the response without copying them. False means there were none or too many,
// and the response is left as it was.
bool DevRepository::AttachShared(CZQRequestFileTransferResponse& response,
                                 std::shared_ptr<const std::string> bytes) {
    // The peer's size fields hold up to 4 GiB.
    if (!bytes || bytes->size() > 0xFFFFFFFFu) return false;
    CZQFile* contents = new DevBytesFile(std::move(bytes));
    // The file object goes with the response.
    response.SetLocalFile(contents, true);
    response.SetLocalFilename(contents->GetFileName());
    return true;
}

bool DevRepository::AttachContents(CZQRequestFileTransferResponse& response, const std::string& body) {
    // The body stays with the caller, so it is copied once into a buffer the response can keep.
    return AttachShared(response, std::make_shared<const std::string>(body));
}

bool DevRepository::AttachStored(CZQRequestFileTransferResponse& response,
                                 const std::shared_ptr<const std::string>& stored, int32_t type, uint8_t eolFormat) {
    if (!stored) return false;
    const bool text = type == 2 || type == 5 || (type >= 8 && type <= 11);
    // Binary files, and text asked for with LF line ends, go as stored.
    if (!text || ((type == 2 || type == 5) && eolFormat == 1)) return AttachShared(response, stored);
    return AttachShared(response, std::make_shared<const std::string>(SendForm(*stored, type, eolFormat)));
}

// Returns copies of the user's changelists in one mainline; an empty branch means those of all
// branches.
std::vector<DevChangelist> DevRepository::PendingChangelists(const std::string& mainline,
                                                             const std::string& user,
                                                             const std::string& branch) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<DevChangelist> out;
    for (const DevChangelist& c : m_changelists)
        if (Fold(c.mainline) == Fold(mainline) && Fold(c.user) == Fold(user) &&
            (branch.empty() || Fold(c.branch) == Fold(branch)))
            out.push_back(c);
    return out;
}

uint32_t DevRepository::NewChangelist(const std::string& mainline, const std::string& user,
                                      const std::string& branch, const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    DevChangelist c;
    c.id = m_nextChangelist++;
    c.name = name;
    c.mainline = mainline;
    c.branch = branch;
    c.user = user;
    m_changelists.push_back(c);
    return c.id;
}

// Adds paths to a changelist, which must match by id, mainline and user together; otherwise it
// gives 16. The paths are not checked against the repositories.
uint8_t DevRepository::AddToChangelist(uint32_t id, const std::string& mainline, const std::string& user,
                                       const std::vector<std::string>& fullPaths) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (DevChangelist& c : m_changelists) {
        if (c.id != id || Fold(c.mainline) != Fold(mainline) || Fold(c.user) != Fold(user)) continue;
        for (const std::string& path : fullPaths) {
            bool held = false;
            // A path that is listed already, letter case aside, is passed over, so adding it again
            // changes nothing. This also covers a path given twice in one call.
            for (const std::string& f : c.files) held = held || Fold(f) == Fold(path);
            if (!held) c.files.push_back(path);
        }
        return 0;
    }
    return 16;
}

bool DevRepository::IsInPendingChangelist(const std::string& user, const std::string& fullPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Looks through the user's changelists of all mainlines and branches.
    for (const DevChangelist& c : m_changelists) {
        if (Fold(c.user) != Fold(user)) continue;
        for (const std::string& f : c.files)
            if (Fold(f) == Fold(fullPath)) return true;
    }
    return false;
}

void DevRepository::RemoveFromPendingChangelists(const std::string& user, const std::string& fullPath) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (DevChangelist& c : m_changelists) {
        if (Fold(c.user) != Fold(user)) continue;
        // Runs from the back so that an erase moves only entries already looked at. A changelist
        // that loses its last file stays, with its id.
        for (size_t i = c.files.size(); i-- > 0;)
            if (Fold(c.files[i]) == Fold(fullPath))
                c.files.erase(c.files.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- file operations: remove, restore, rename, move, share, rollback ----

namespace {

std::string TrimRepo(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// True only for something strictly below the path; the path itself is not. The test for the slash
// keeps "main/src2" from counting as below "main/src". Both arguments must be folded.
bool IsBelow(const std::string& foldedKey, const std::string& foldedPath) {
    return foldedKey.size() > foldedPath.size() && foldedKey.compare(0, foldedPath.size(), foldedPath) == 0 &&
           foldedKey[foldedPath.size()] == '/';
}

bool ValidName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    // The cast matters where char is signed: the bytes of a UTF-8 name would be negative and count
    // as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

// Makes the private copy that an edit changes before PublishRepo swaps it in. The id goes along,
// so it is the same repository to clients even under a new path. Copying the files copies their
// lists of versions, but the contents are shared pointers and are not duplicated.
std::unique_ptr<DevRepo> DevRepository::CopyOfRepo(const DevRepo& from, const std::string& path) {
    std::unique_ptr<DevRepo> copy(new DevRepo());
    copy->path = path;
    copy->id = from.id;
    copy->files = from.files;
    return copy;
}

DevRepo* DevRepository::PublishRepo(std::unique_ptr<DevRepo> repo) {
    const std::string key = Fold(repo->path);
    auto it = m_repos.find(key);
    // The old object is kept, not freed, because Repos hands out raw pointers that readers use
    // without the lock. References into it stay valid for the rest of an edit as well.
    if (it != m_repos.end()) m_retiredRepos.push_back(std::move(it->second));
    DevRepo* made = repo.get();
    // The key comes from the new path. A repository published under another path does not displace
    // its old entry; RepathRepos takes that out first.
    m_repos[key] = std::move(repo);
    return made;
}

// Hands the repository over and removes its key. The caller has to put the object in
// m_removedRepos or m_retiredRepos, or readers would be left with dangling pointers.
std::unique_ptr<DevRepo> DevRepository::TakeRepo(const std::string& key) {
    auto it = m_repos.find(key);
    if (it == m_repos.end()) return nullptr;
    std::unique_ptr<DevRepo> taken = std::move(it->second);
    m_repos.erase(it);
    return taken;
}

bool DevRepository::IsCheckedOutAnywhere(const std::string& fullPath, bool below) const {
    const std::string folded = Fold(fullPath);
    for (const auto& entry : m_checkouts) {
        if (entry.second.empty()) continue;
        // The branch before the bar is cut off, so a check-out in whichever branch counts.
        const size_t bar = entry.first.find('|');
        const std::string path = bar == std::string::npos ? entry.first : entry.first.substr(bar + 1);
        if (path == folded || (below && IsBelow(path, folded))) return true;
    }
    return false;
}

// Files that share contents have the same archive id, so more than one match means a share. Each
// call goes through all files of the live repositories, and files marked removed count too.
size_t DevRepository::ShareCount(uint32_t archiveId) const {
    size_t count = 0;
    for (const auto& entry : m_repos)
        for (const DevFile& f : entry.second->files)
            if (f.archiveId == archiveId) ++count;
    return count;
}

void DevRepository::RepathRepos(const std::string& path, const std::string& newPath) {
    const std::string key = Fold(path);
    // The keys are gathered first, because the loop below takes entries out of the map and adds
    // others.
    std::vector<std::string> keys;
    for (const auto& entry : m_repos)
        if (entry.first == key || IsBelow(entry.first, key)) keys.push_back(entry.first);
    for (const std::string& k : keys) {
        std::unique_ptr<DevRepo> old = TakeRepo(k);
        // Keeps what follows the old path: from "main/a" to "main/b", "main/a/x" becomes "main/b"
        // plus "/x". The length of path fits in each case, since spellings differ only in letter
        // case.
        const std::string moved = newPath + old->path.substr(path.size());
        PublishRepo(CopyOfRepo(*old, moved));
        // Besides serving readers, this keeps path itself valid: RenameItem and MoveItem pass a
        // reference to the path of the very repository moved first, and it is read again for the
        // next key.
        m_retiredRepos.push_back(std::move(old));
    }
}

bool DevRepository::IsShared(const std::string& fullPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const DevFile* file = FindFile(fullPath);
    return file && ShareCount(file->archiveId) > 1;
}

// Lists all files of an archive with the base first: the first file that is not a share's copy. If
// A is a copy and B and C are not, the order is B, A, C. With copies only, repository order
// stands. The caller holds m_lock.
std::vector<std::string> DevRepository::ArchivePaths(uint32_t archiveId) const {
    std::vector<std::string> paths;
    bool haveBase = false;
    for (const auto& entry : m_repos)
        for (const DevFile& f : entry.second->files) {
            if (f.archiveId != archiveId) continue;
            const std::string path = entry.second->path + "/" + f.name;
            if (!haveBase && !f.shareCopy) {
                paths.insert(paths.begin(), path);
                haveBase = true;
            } else {
                paths.push_back(path);
            }
        }
    return paths;
}

std::vector<std::string> DevRepository::SharePaths(const std::string& fullPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const DevFile* file = FindFile(fullPath);
    if (!file) return {};
    std::vector<std::string> paths = ArchivePaths(file->archiveId);
    // A file that is not shared gives an empty list, not a list of itself.
    if (paths.size() < 2) paths.clear();
    return paths;
}

std::map<uint32_t, std::string> DevRepository::ShareBases() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // The archives more than one file holds: ids are handed out below
    // m_nextId, so a count per id finds them in one pass; any other id (and
    // every id of a model too large for the counts) is sorted apart.
    constexpr uint32_t kMaxCounted = 1u << 24;
    // One byte per id is set aside for counting, so the limit holds that to 16 MB however far the
    // ids have run.
    const uint32_t counted = std::min(m_nextId, kMaxCounted);
    std::vector<uint8_t> seen(counted);
    std::vector<uint32_t> shared, others;
    for (const auto& entry : m_repos)
        for (const DevFile& f : entry.second->files) {
            const uint32_t id = f.archiveId;
            if (id >= counted) {
                others.push_back(id);
            } else if (seen[id] < 2 && ++seen[id] == 2) {
                // Reached once per id, at its second file. The count stops at 2, so further files
                // neither add the id again nor overflow the byte.
                shared.push_back(id);
            }
        }
    std::sort(others.begin(), others.end());
    // After sorting, equal ids stand together, and one is taken at the second of its run. For 7,
    // 7, 7 that is position 1; position 2 is passed over because position 0 is equal too.
    for (size_t i = 1; i < others.size(); ++i)
        if (others[i] == others[i - 1] && (i == 1 || others[i - 2] != others[i])) shared.push_back(others[i]);
    // The binary search below needs this order.
    std::sort(shared.begin(), shared.end());
    std::map<uint32_t, std::string> bases;
    if (shared.empty()) return bases;
    // Each one's base (as ArchivePaths puts first): its first file that is
    // not a share's copy, else its first file, in repository order.
    std::map<uint32_t, bool> based;
    for (const auto& entry : m_repos)
        for (const DevFile& f : entry.second->files) {
            if (!std::binary_search(shared.begin(), shared.end(), f.archiveId)) continue;
            auto seen = based.find(f.archiveId);
            // A base that is no copy is final. One that is a copy gives way only to a file that is
            // not, so the result agrees with the first entry of ArchivePaths.
            if (seen != based.end() && (seen->second || f.shareCopy)) continue;
            bases[f.archiveId] = entry.second->path + "/" + f.name;
            based[f.archiveId] = !f.shareCopy;
        }
    return bases;
}

bool DevRepository::IsRepoRemoved(const std::string& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_removedRepos.count(Fold(TrimRepo(path))) != 0;
}

// Removes, or with destroy deletes, a file or a whole repository; an empty name or "/" means the
// repository itself. A removed file stays in place with its flag set, and a removed repository
// moves to m_removedRepos, from where RestoreItem can fetch it. The number returned is 0 on
// success, and text may carry a message for a refusal.
uint8_t DevRepository::RemoveItem(const std::string& repoIn, const std::string& name, bool destroy, bool force,
                                  std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string repoPath = TrimRepo(repoIn);
    auto it = m_repos.find(Fold(repoPath));
    const bool itself = name.empty() || name == "/";
    // A removed repository can still be destroyed.
    if (destroy) {
        const std::string target = itself ? repoPath : repoPath + "/" + name;
        const std::string key = Fold(target);
        // A live file of the same name has precedence: then this step is skipped and the file is
        // destroyed further down.
        if (m_removedRepos.count(key) && (itself || it == m_repos.end() || !it->second->Find(name))) {
            for (auto r = m_removedRepos.begin(); r != m_removedRepos.end();) {
                if (r->first == key || IsBelow(r->first, key)) {
                    m_retiredRepos.push_back(std::move(r->second));
                    // erase returns the next entry, so the iterator is not advanced a second time.
                    r = m_removedRepos.erase(r);
                } else {
                    ++r;
                }
            }
            return 0;
        }
    }
    if (it == m_repos.end()) return text = "Repository not found: " + repoPath, 1;
    if (!itself) {
        const DevFile* file = it->second->Find(name);
        if (file) {
            const std::string fullPath = it->second->path + "/" + file->name;
            if (IsCheckedOutAnywhere(fullPath, false)) return text = "", 70;
            if (file->removed && !destroy) return text = "The file is removed already: " + fullPath, 37;
            // Built by hand instead of with CopyOfRepo, since a destroyed file has to be left out.
            std::unique_ptr<DevRepo> copy(new DevRepo());
            copy->path = it->second->path;
            copy->id = it->second->id;
            for (const DevFile& f : it->second->files) {
                // Compares addresses, as file points into this same vector; exactly the entry
                // found is affected.
                if (&f != file) {
                    copy->files.push_back(f);
                } else if (!destroy) {
                    DevFile removed = f;
                    removed.removed = true;
                    copy->files.push_back(std::move(removed));
                }
            }
            PublishRepo(std::move(copy));
            return 0;
        }
        if (m_repos.find(Fold(repoPath + "/" + name)) == m_repos.end())
            return text = "File or repository not found: " + repoPath + "/" + name, 6;
    }
    const std::string target = itself ? repoPath : repoPath + "/" + name;
    const std::string key = Fold(target);
    // A path without a slash is a mainline, which cannot be removed.
    if (target.find('/') == std::string::npos) return text = "", 88;
    // m_removedRepos holds one repository per path, so a second removal under the same name is
    // refused while the first is kept there.
    if (!destroy && m_removedRepos.count(key)) return text = "", 61;
    bool hasContent = !m_repos[key]->files.empty();
    // Repositories below count as content, even empty ones.
    for (const auto& entry : m_repos) hasContent = hasContent || IsBelow(entry.first, key);
    if (hasContent && !force) return text = "", 69;
    // force overrides only the test for content; a check-out anywhere below still stops the
    // removal.
    if (IsCheckedOutAnywhere(target, true)) return text = "", 70;
    std::vector<std::string> keys;
    for (const auto& entry : m_repos)
        if (entry.first == key || IsBelow(entry.first, key)) keys.push_back(entry.first);
    for (const std::string& k : keys) {
        std::unique_ptr<DevRepo> taken = TakeRepo(k);
        if (destroy)
            m_retiredRepos.push_back(std::move(taken));
        else
            m_removedRepos[k] = std::move(taken);
    }
    return 0;
}

// Brings back a removed file or repository. It refuses with 66 when the file is not removed, 65
// when the repository is live, 225 when the parent is missing, and 1 or 6 when nothing by that
// name is known. Without recursive, repositories below stay removed.
uint8_t DevRepository::RestoreItem(const std::string& repoIn, const std::string& name, bool recursive,
                                   std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string repoPath = TrimRepo(repoIn);
    const bool itself = name.empty() || name == "/";
    auto it = m_repos.find(Fold(repoPath));
    if (!itself && it != m_repos.end()) {
        const DevFile* file = it->second->Find(name);
        if (file) {
            if (!file->removed) return text = "", 66;
            std::unique_ptr<DevRepo> copy = CopyOfRepo(*it->second, it->second->path);
            for (size_t i = 0; i < copy->files.size(); ++i)
                if (Fold(copy->files[i].name) == Fold(name)) copy->files[i].removed = false;
            PublishRepo(std::move(copy));
            return 0;
        }
    }
    const std::string target = itself ? repoPath : repoPath + "/" + name;
    const std::string key = Fold(target);
    if (m_repos.count(key)) return text = "", 65;
    if (!m_removedRepos.count(key)) {
        if (it == m_repos.end() && !itself) return text = "Repository not found: " + repoPath, 1;
        return text = "File or repository not found: " + target, 6;
    }
    if (!m_repos.count(Fold(ParentOf(target)))) return text = "", 225;
    std::vector<std::string> keys;
    for (const auto& entry : m_removedRepos)
        if (entry.first == key || (recursive && IsBelow(entry.first, key))) keys.push_back(entry.first);
    // The keys are in map order, where a parent comes before its children, so it is back in
    // m_repos by the time they are looked at.
    for (const std::string& k : keys) {
        auto r = m_removedRepos.find(k);
        // A child waits while its parent stays removed.
        if (!m_repos.count(Fold(ParentOf(r->second->path))) && r->first != key &&
            std::find(keys.begin(), keys.end(), Fold(ParentOf(r->second->path))) == keys.end())
            continue;
        m_repos[k] = std::move(r->second);
        m_removedRepos.erase(r);
    }
    return 0;
}

// Renames a file, with all its shares, or a repository with everything below it. Files are handled
// first; a name that is no file in the repository is then tried as a child repository.
uint8_t DevRepository::RenameItem(const std::string& repoIn, const std::string& name, const std::string& newName,
                                  bool refuseShared, std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string repoPath = TrimRepo(repoIn);
    auto it = m_repos.find(Fold(repoPath));
    if (it == m_repos.end()) return text = "Repository not found: " + repoPath, 1;
    if (!ValidName(newName)) return text = "Invalid name: " + newName, 81;
    const bool itself = name.empty() || name == "/";
    const DevFile* file = itself ? nullptr : it->second->Find(name);
    if (file) {
        const std::string fullPath = it->second->path + "/" + file->name;
        if (IsCheckedOutAnywhere(fullPath, false)) return text = "", 146;
        const uint32_t archiveId = file->archiveId;
        const bool shared = ShareCount(archiveId) > 1;
        if (shared && refuseShared) return text = "The file is shared: " + fullPath, 138;
        // Every repository that holds the file (its shares) renames it.
        std::vector<std::string> keys;
        for (const auto& entry : m_repos)
            for (const DevFile& f : entry.second->files)
                if (f.archiveId == archiveId) keys.push_back(entry.first);
        // All holders are checked before the first is changed, so the shares are either all
        // renamed or none is.
        for (const std::string& k : keys) {
            const DevRepo& holder = *m_repos[k];
            // Files of the same archive are left out of the test, so a change of letter case alone
            // does not collide with the file itself.
            for (const DevFile& f : holder.files)
                if (f.archiveId != archiveId && Fold(f.name) == Fold(newName)) return text = "", 151;
            if (m_repos.count(Fold(holder.path + "/" + newName))) return text = "", 152;
        }
        for (const std::string& k : keys) {
            std::unique_ptr<DevRepo> copy = CopyOfRepo(*m_repos[k], m_repos[k]->path);
            for (size_t i = 0; i < copy->files.size(); ++i)
                if (copy->files[i].archiveId == archiveId) copy->files[i].name = newName;
            PublishRepo(std::move(copy));
        }
        return 0;
    }
    const std::string target = itself ? repoPath : repoPath + "/" + name;
    if (!m_repos.count(Fold(target))) return text = "File or repository not found: " + target, 6;
    if (target.find('/') == std::string::npos) return text = "", 150;
    const std::string parent = ParentOf(target);
    const std::string renamed = parent + "/" + newName;
    // When only the letter case changes, the new path has the old key and would be found as its
    // own obstacle, so both tests are skipped.
    if (Fold(renamed) != Fold(target)) {
        if (m_repos.count(Fold(renamed)) || m_removedRepos.count(Fold(renamed))) return text = "", 152;
        if (m_repos[Fold(parent)]->Find(newName)) return text = "", 151;
    }
    if (IsCheckedOutAnywhere(target, true)) return text = "", 149;
    RepathRepos(m_repos[Fold(target)]->path, renamed);
    return 0;
}

// Moves a file or a repository into another repository. The checks for name clashes and check-outs
// come first, so a refusal leaves both sides as they were.
uint8_t DevRepository::MoveItem(const std::string& repoIn, const std::string& name, const std::string& destIn,
                                std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string repoPath = TrimRepo(repoIn), destination = TrimRepo(destIn);
    auto it = m_repos.find(Fold(repoPath));
    if (it == m_repos.end()) return text = "Repository not found: " + repoPath, 1;
    auto dest = m_repos.find(Fold(destination));
    if (dest == m_repos.end()) return text = "Destination repository not found: " + destination, 1;
    const bool itself = name.empty() || name == "/";
    const DevFile* file = itself ? nullptr : it->second->Find(name);
    if (file) {
        if (it == dest) return text = "The file is in that repository already.", 11;
        const std::string fullPath = it->second->path + "/" + file->name;
        if (IsCheckedOutAnywhere(fullPath, false))
            return text = "The file is checked out and cannot be moved: " + fullPath, 16;
        // The number tells what is in the way: 60 for a removed file of that name, 151 for a live
        // one.
        if (const DevFile* there = dest->second->Find(file->name)) return text = "", there->removed ? 60 : 151;
        if (m_repos.count(Fold(dest->second->path + "/" + file->name))) return text = "", 152;
        std::unique_ptr<DevRepo> target = CopyOfRepo(*dest->second, dest->second->path);
        // The whole entry goes over, with its archive id and versions, so history and shares
        // survive the move.
        target->files.push_back(*file);
        std::unique_ptr<DevRepo> source(new DevRepo());
        source->path = it->second->path;
        source->id = it->second->id;
        for (const DevFile& f : it->second->files)
            if (&f != file) source->files.push_back(f);
        // Both copies are complete before either is swapped in, so no step after this can fail
        // halfway through the move.
        PublishRepo(std::move(target));
        PublishRepo(std::move(source));
        return 0;
    }
    const std::string target = itself ? repoPath : repoPath + "/" + name;
    auto moving = m_repos.find(Fold(target));
    if (moving == m_repos.end()) return text = "File or repository not found: " + target, 6;
    if (target.find('/') == std::string::npos) return text = "", 88;
    const std::string key = Fold(target), destKey = Fold(destination);
    // A repository cannot go into itself or into one below it; its new path would lie under the
    // path being moved.
    if (destKey == key || IsBelow(destKey, key)) return text = "", 97;
    const std::string moved = dest->second->path + "/" + LastPart(moving->second->path);
    if (Fold(ParentOf(target)) == destKey) return text = "The repository is in that repository already.", 11;
    if (m_repos.count(Fold(moved)) || m_removedRepos.count(Fold(moved))) return text = "", 152;
    if (dest->second->Find(LastPart(target))) return text = "", 151;
    if (IsCheckedOutAnywhere(target, true))
        return text = "A file of the repository is checked out: " + target, 16;
    RepathRepos(moving->second->path, moved);
    return 0;
}

// Makes files appear in a second repository under the same archive id, which is what the other
// methods recognise as a share. With no names the whole source repository is copied in as a child
// of the destination. Removed files are not shared.
uint8_t DevRepository::ShareFiles(const std::string& sourceIn, const std::string& destIn,
                                  const std::vector<std::string>& names, bool recursive, std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string sourcePath = TrimRepo(sourceIn), destination = TrimRepo(destIn);
    auto source = m_repos.find(Fold(sourcePath));
    if (source == m_repos.end()) return text = "Source repository not found: " + sourcePath, 1;
    auto dest = m_repos.find(Fold(destination));
    if (dest == m_repos.end()) return text = "Destination repository not found: " + destination, 1;
    if (MainlineOf(sourcePath).empty() || Fold(MainlineOf(sourcePath)) != Fold(MainlineOf(destination)))
        return text = "Shares stay within one mainline.", 11;
    if (names.empty()) {
        // The whole repository appears as a child of the destination.
        const std::string key = source->first, destKey = dest->first;
        if (destKey == key || IsBelow(destKey, key)) return text = "", 97;
        const std::string base = dest->second->path + "/" + LastPart(source->second->path);
        if (m_repos.count(Fold(base))) return text = "", 141;
        if (m_removedRepos.count(Fold(base))) return text = "", 98;
        if (dest->second->Find(LastPart(source->second->path))) return text = "", 141;
        // Gathered before the loop that publishes, which adds entries to m_repos while it runs.
        std::vector<const DevRepo*> from;
        for (const auto& entry : m_repos)
            if (entry.first == key || (recursive && IsBelow(entry.first, key))) from.push_back(entry.second.get());
        const std::string oldBase = source->second->path;
        for (const DevRepo* repo : from) {
            std::unique_ptr<DevRepo> copy(new DevRepo());
            // With the source "main/a" and the destination "main/b", base is "main/b/a", and
            // "main/a/x" becomes "main/b/a/x".
            copy->path = base + repo->path.substr(oldBase.size());
            // The new repository gets an id of its own, while its files keep their archive ids.
            copy->id = m_nextId++;
            for (const DevFile& f : repo->files)
                if (!f.removed) {
                    copy->files.push_back(f);
                    // Marks the entry as a copy, so ArchivePaths and ShareBases go on naming the
                    // original as the base.
                    copy->files.back().shareCopy = true;
                }
            PublishRepo(std::move(copy));
        }
        return 0;
    }
    if (source == dest) return text = "", 141;
    // The pointers lead into the source, which is not changed here, so they are still valid when
    // the destination's copy is filled.
    std::vector<const DevFile*> files;
    for (const std::string& name : names) {
        const DevFile* f = source->second->Find(name);
        if (!f || f->removed) return text = "File not found: " + sourcePath + "/" + name, 6;
        if (const DevFile* there = dest->second->Find(f->name)) return text = "", there->removed ? 98 : 141;
        if (m_repos.count(Fold(dest->second->path + "/" + f->name))) return text = "", 141;
        for (const DevFile* taken : files)
            if (taken == f) return text = "A file is named twice: " + name, 11;
        // Collected first and added later, so one bad name in the list refuses the whole request
        // with nothing shared.
        files.push_back(f);
    }
    std::unique_ptr<DevRepo> copy = CopyOfRepo(*dest->second, dest->second->path);
    for (const DevFile* f : files) {
        copy->files.push_back(*f);
        copy->files.back().shareCopy = true;
    }
    PublishRepo(std::move(copy));
    return 0;
}

// Gives shared files archive ids of their own, in one repository or, with recursive and no names,
// in all below it as well. Contents and versions stay; only the tie to the other holders ends.
uint8_t DevRepository::BreakShares(const std::string& repoIn, const std::vector<std::string>& names,
                                   bool recursive, std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string repoPath = TrimRepo(repoIn);
    auto it = m_repos.find(Fold(repoPath));
    if (it == m_repos.end()) return text = "Repository not found: " + repoPath, 1;
    for (const std::string& name : names)
        if (!it->second->Find(name)) return text = "File not found: " + repoPath + "/" + name, 6;
    std::vector<std::string> keys;
    for (const auto& entry : m_repos)
        if (entry.first == it->first || (recursive && names.empty() && IsBelow(entry.first, it->first)))
            keys.push_back(entry.first);
    // Decide first, then change: a file stops sharing when another
    // repository holds it too.
    std::vector<std::pair<std::string, uint32_t>> breaking;
    for (const std::string& k : keys) {
        for (const DevFile& f : m_repos[k]->files) {
            bool named = names.empty();
            for (const std::string& name : names) named = named || Fold(name) == Fold(f.name);
            if (!named) continue;
            // A file that is named but not shared is an error; when no names were given it is
            // passed over.
            if (ShareCount(f.archiveId) > 1)
                breaking.emplace_back(k, f.archiveId);
            else if (!names.empty())
                return text = "The file is not shared: " + m_repos[k]->path + "/" + f.name, 16;
        }
    }
    if (breaking.empty()) return text = "No shared files in " + repoPath + ".", 16;
    for (const std::string& k : keys) {
        std::unique_ptr<DevRepo> copy;
        for (const auto& b : breaking) {
            if (b.first != k) continue;
            // One copy serves all the files of a repository, and a repository without any is not
            // replaced.
            if (!copy) copy = CopyOfRepo(*m_repos[k], m_repos[k]->path);
            for (size_t i = 0; i < copy->files.size(); ++i)
                if (copy->files[i].archiveId == b.second) {
                    // Each entry gets a fresh id. If both holders of a share lie in the range,
                    // both get one, since the counting was finished before.
                    copy->files[i].archiveId = m_nextId++;
                    copy->files[i].shareCopy = false;
                }
        }
        if (copy) PublishRepo(std::move(copy));
    }
    return 0;
}

// Goes back by adding: the old contents become a new newest version and the history in between
// stays. It refuses with 6 for an unknown or removed file, 120 for an unknown version, 119 when
// that version is the newest already and 122 when another user holds the file exclusively.
uint8_t DevRepository::RollbackFile(const std::string& fullPath, const std::string& version,
                                    const std::string& user, const std::string& comment, std::string& newVersion,
                                    std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    DevRepo* repo = nullptr;
    DevFile* file = FindFile(fullPath, &repo);
    if (!file || file->versions.empty()) return text = "File not found: " + fullPath, 6;
    if (file->removed) return text = "The file is removed: " + fullPath, 6;
    const DevFileVersion* old = nullptr;
    for (const DevFileVersion& v : file->versions)
        if (v.version == version) old = &v;
    if (!old) return text = "", 120;
    const DevFileVersion& latest = file->versions.back();
    // Compared by address, so it is about the version itself: an older one with equal contents can
    // still be rolled back to.
    if (&latest == old) return text = "", 119;
    for (const auto& entry : m_checkouts) {
        const size_t bar = entry.first.find('|');
        // The part after the bar is compared, so an exclusive hold in any branch blocks the
        // rollback.
        if (bar == std::string::npos || entry.first.substr(bar + 1) != Fold(repo->path + "/" + file->name)) continue;
        for (const DevCheckout& c : entry.second)
            if (c.exclusive && Fold(c.user) != Fold(user)) return text = "", 122;
    }
    DevFileVersion v;
    v.version = NextVersion(latest.version);
    // Shares the old version's buffer, so a rollback costs no memory for contents. It is read
    // before the push_back below, which may move the versions that old and latest refer to.
    v.bytes = old->bytes;
    v.checkin = static_cast<int64_t>(std::time(nullptr));
    v.recordId = m_nextId++;
    v.user = user;
    v.comment = comment;
    newVersion = v.version;
    file->versions.push_back(std::move(v));
    return 0;
}

uint32_t DevRepository::SeedBranchFlags(const std::string& branch) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_seedBranchFlags.find(Fold(branch));
    // Zero stands for a branch without a branchattr line as well as for one whose flags are 0.
    return it == m_seedBranchFlags.end() ? 0 : it->second;
}

// Plays back the steps given by a branchindex line. With two steps, three advancing calls give the
// first, the second and the second again. False means the branch has no steps, and out is then
// left alone.
bool DevRepository::BranchIndexState(const std::string& branch, bool advance, BranchIndexStep& out) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branchIndex.find(Fold(branch));
    if (it == m_branchIndex.end() || it->second.steps.empty()) return false;
    IndexSteps& steps = it->second;
    out = steps.steps[steps.at];
    // The current step was copied before this, so a caller sees the first one too. The position
    // stops at the last step.
    if (advance && steps.at + 1 < steps.steps.size()) ++steps.at;
    return true;
}
