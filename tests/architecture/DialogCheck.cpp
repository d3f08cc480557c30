/*
 * Searches C++ text by pattern, without a parser, to learn which dialog classes exist and which
 * are made. FindDialogs reads the product folders once: a source is blanked of comments and
 * literals, kept in memory and, if it is a gui header, read for class heads. The map of bases
 * built this way is walked upwards to pick the dialog classes. The kept texts are then searched
 * for constructions, and a made class passes that state on to its bases. The blanking has to come
 * first, since the later steps match bare words.
 */
#include "architecture/DialogCheck.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace tmoxdialogs {

namespace {

// Reaching one of these names through its bases makes a class a dialog or window. They are bare
// names because BaseName drops any namespace.
const std::set<std::string>& Roots() {
    static const std::set<std::string> roots = {"QDialog", "QMainWindow", "QWizard"};
    return roots;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word ending just before pos (skipping blanks), or "".
std::string WordBefore(const std::string& text, size_t pos) {
    size_t end = pos;
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t begin = end;
    while (begin > 0 && IsIdentChar(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

char CharBefore(const std::string& text, size_t pos) {
    while (pos > 0 && std::isspace(static_cast<unsigned char>(text[pos - 1]))) --pos;
    return pos > 0 ? text[pos - 1] : '\0';
}

size_t SkipBlanks(const std::string& text, size_t pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// True when the occurrence of name at pos makes an object: "new X",
// "make_unique<X>", "MOXRunHeldDialogCommand<X>", or "X object(", "X object{", "X object;", "X object =".
bool MakesAt(const std::string& text, size_t pos, size_t length) {
    const std::string before = WordBefore(text, pos);
    const char previous = CharBefore(text, pos);
    if (before == "new") return true;
    if (previous == '<') {
        // Walks back to just after the '<', so that WordBefore reads the template's name:
        // make_unique counts, unique_ptr or QPointer does not.
        size_t open = pos;
        while (open > 0 && text[open - 1] != '<') --open;
        const std::string maker = WordBefore(text, open - 1);
        // The main window's command runner makes the dialog it is given.
        if (maker == "make_unique" || maker == "make_shared" || maker == "MOXRunHeldDialogCommand") return true;
        return false;
    }
    // These characters mean a qualified name, a destructor, a member access or an operand. In
    // "CFooDlg::CFooDlg(" the second name is refused here.
    if (previous == ':' || previous == '~' || previous == '.' || previous == '>' || previous == '*' ||
        previous == '&')
        return false;
    if (before == "class" || before == "struct" || before == "friend" || before == "typedef" ||
        before == "return")
        return false;
    size_t next = SkipBlanks(text, pos + length);
    // A blank and then an identifier must follow: "CFooDlg dialog" goes on, while "CFooDlg* p" and
    // "CFooDlg::Run" stop here.
    if (next == pos + length || next >= text.size() || !IsIdentChar(text[next]) ||
        std::isdigit(static_cast<unsigned char>(text[next])))
        return false;
    size_t end = next;
    while (end < text.size() && IsIdentChar(text[end])) ++end;
    const std::string object = text.substr(next, end - next);
    // These words can follow a class name without naming an object, as in "class EXPORT CFooDlg
    // final {", where the macro hides the word class from the test above.
    if (object == "final" || object == "const" || object == "override") return false;
    end = SkipBlanks(text, end);
    if (end >= text.size()) return false;
    const char after = text[end];
    // Other characters, such as the ',' or ')' after a parameter, do not count.
    return after == '(' || after == '{' || after == ';' || after == '=';
}

bool Makes(const std::string& text, const std::string& name) {
    for (size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos + 1)) {
        // The neighbours on both sides must not be identifier characters, so CFooDlg is not found
        // inside CFooDlgEx.
        if (pos > 0 && IsIdentChar(text[pos - 1])) continue;
        if (pos + name.size() < text.size() && IsIdentChar(text[pos + name.size()])) continue;
        if (MakesAt(text, pos, name.size())) return true;
    }
    return false;
}

// The identifier starting at pos (blanks skipped first); pos moves past it.
std::string NextWord(const std::string& text, size_t& pos) {
    pos = SkipBlanks(text, pos);
    const size_t begin = pos;
    while (pos < text.size() && IsIdentChar(text[pos])) ++pos;
    return text.substr(begin, pos - begin);
}

// Tells a macro such as EXPORT from a class name. Digits and underscores pass as capitals; an
// empty word is refused first, as the loop would let it through.
bool AllCaps(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// The last identifier of a base ("public virtual ns::Base<T>" -> "Base").
std::string BaseName(const std::string& part) {
    std::string flat;
    int depth = 0;
    // The depth rises before the test and falls after it, so both brackets are dropped with what
    // they hold: "ns::Base<T>" becomes "ns::Base".
    for (char c : part) {
        if (c == '<') ++depth;
        if (depth == 0) flat += c;
        if (c == '>' && depth > 0) --depth;
    }
    std::string last, word;
    // The added blank ends the last word, which would otherwise not reach last.
    for (char c : flat + " ") {
        if (IsIdentChar(c)) {
            word += c;
        } else if (!word.empty()) {
            last = word;
            word.clear();
        }
    }
    return last;
}

// Class -> its direct bases, from the class heads of a header
// ("class [MACRO] Name [final] : bases {").
void ReadClassHeads(const std::string& text, std::map<std::string, std::set<std::string>>& bases) {
    for (const char* keyword : {"class", "struct"}) {
        const std::string key = keyword;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            if ((at > 0 && IsIdentChar(text[at - 1])) || at + key.size() >= text.size() ||
                IsIdentChar(text[at + key.size()]))
                continue;
            size_t pos = at + key.size();
            std::string name = NextWord(text, pos);
            // An all-capitals word is taken for a macro if another word follows: "class EXPORT
            // CBarWindow" gives CBarWindow. In "class FOO : public QDialog" none follows, so pos
            // goes back and FOO stays the name.
            if (AllCaps(name)) {
                const size_t keep = pos;
                const std::string other = NextWord(text, pos);
                if (other.empty())
                    pos = keep;
                else
                    name = other;
            }
            if (name.empty()) continue;
            size_t after = pos;
            if (NextWord(text, after) == "final") pos = after;
            pos = SkipBlanks(text, pos);
            // Only a single colon opens a base list. Forward declarations and classes without
            // bases are passed over and get no row in bases.
            if (pos >= text.size() || text[pos] != ':' || (pos + 1 < text.size() && text[pos + 1] == ':')) continue;
            const size_t end = text.find_first_of("{;", pos);
            if (end == std::string::npos || text[end] != '{') continue;
            std::string list = text.substr(pos + 1, end - pos - 1);
            // Commas inside template arguments do not part bases.
            std::string part;
            int depth = 0;
            // The added comma ends the last base. In "public CBaseDlg, private Helper<int, long>"
            // the comma at depth 1 stays inside its part, so CBaseDlg and Helper are stored.
            for (char c : list + ",") {
                if (c == '<') ++depth;
                if (c == '>' && depth > 0) --depth;
                if (c == ',' && depth == 0) {
                    const std::string base = BaseName(part);
                    // Rows are keyed by bare name, so classes of one name in several headers share
                    // one set of bases.
                    if (!base.empty()) bases[name].insert(base);
                    part.clear();
                } else {
                    part += c;
                }
            }
        }
    }
}

}  // namespace

const std::vector<std::string>& ProductFolders() {
    static const std::vector<std::string> folders = {"gui", "integration", "adapters", "platform"};
    return folders;
}

// Overwrites a copy in place, so offsets and line numbers stay those of the input. A form that has
// opened is skipped as a whole, so "//" inside a string or a quote inside a comment opens nothing.
std::string StripCommentsAndTexts(const std::string& text) {
    std::string out = text;
    size_t i = 0;
    const size_t n = text.size();
    const auto blank = [&out](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            size_t end = text.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !IsIdentChar(text[i - 1]))) {
            // The closing mark is built from the delimiter: R"x(i)")x" ends at )x" and not at the
            // earlier )". Without a '(' the scan stops and the rest stays as it is.
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            size_t end = text.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            blank(i, end);
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // A ' after a hex digit is taken for a digit separator, as in 0x1'000, and does not
            // get here.
            size_t end = i + 1;
            while (end < n && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            // The step of two over a backslash can carry end past n, so it is brought back here.
            end = end < n ? end + 1 : n;
            blank(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

Findings FindDialogs(const fs::path& root) {
    std::map<std::string, std::set<std::string>> bases;
    std::vector<std::string> sources;
    for (const std::string& folder : ProductFolders()) {
        const fs::path top = root / folder;
        // A product folder that root lacks is passed over; the iterator below would throw on it.
        if (!fs::is_directory(top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            std::string text = StripCommentsAndTexts(Read(entry.path()));
            // Class heads are read from .h files below gui, but headers are also kept for the
            // construction search, since a member such as "CFooDlg m_dialog;" may stand in one.
            if (folder == "gui" && entry.path().extension() == ".h") ReadClassHeads(text, bases);
            sources.push_back(std::move(text));
        }
    }
    // The classes that reach a root through the tree's classes.
    std::map<std::string, bool> isDialog;
    // For CFooDlg : CBaseDlg : QDialog the walk from CFooDlg succeeds at depth 2. The limit ends
    // it if bare names lead round in a circle.
    std::function<bool(const std::string&, int)> reaches = [&](const std::string& name, int depth) -> bool {
        if (Roots().count(name)) return true;
        if (depth > 32) return false;
        const auto found = bases.find(name);
        if (found == bases.end()) return false;
        for (const std::string& b : found->second)
            if (reaches(b, depth + 1)) return true;
        return false;
    };
    Findings findings;
    for (const auto& entry : bases)
        if (reaches(entry.first, 0)) findings.classes.insert(entry.first);
    std::set<std::string> made;
    for (const std::string& name : findings.classes)
        for (const std::string& text : sources)
            if (Makes(text, name)) {
                made.insert(name);
                break;
            }
    // A made class makes its bases.
    std::set<std::string> pending(made.begin(), made.end());
    while (!pending.empty()) {
        const std::string name = *pending.begin();
        pending.erase(pending.begin());
        const auto found = bases.find(name);
        if (found == bases.end()) continue;
        // Bases that are not dialogs are left out, and a class enters pending only when newly
        // made, so the loop ends.
        for (const std::string& b : found->second)
            if (findings.classes.count(b) && made.insert(b).second) pending.insert(b);
    }
    for (const std::string& name : findings.classes)
        if (!made.count(name)) findings.unconstructed.insert(name);
    return findings;
}

std::vector<std::string> CompareWithKnown(const Findings& found, const std::set<std::string>& known) {
    // Keyed by class, which sorts the messages. No class gets two: the first loop takes classes
    // not on the list, the second those on it.
    std::map<std::string, std::string> messages;
    for (const std::string& name : found.unconstructed)
        if (!known.count(name))
            messages[name] = name + ": a dialog or window class that no product code constructs; give it the "
                                    "command or button that opens it";
    for (const std::string& name : known) {
        if (!found.classes.count(name))
            messages[name] = name + ": listed as unconstructed but no longer a dialog or window class; take it "
                                    "off the list";
        else if (!found.unconstructed.count(name))
            messages[name] = name + ": constructed now; take it off the list of unconstructed classes";
    }
    std::vector<std::string> out;
    for (const auto& entry : messages) out.push_back(entry.second);
    return out;
}

}  // namespace tmoxdialogs
