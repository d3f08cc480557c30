/*
 * Scans test sources and shell scripts as plain text for waits of fixed length and for ports that
 * are freed and then used, by matching words and brackets rather than parsing. FindInTree reads
 * the files and hands each text to FindInText, which strips comments and literals, indexes lines
 * and braces once, and shares both indexes between the two source finders; scripts go to a finder
 * of their own. Offsets found in the stripped text are used again on the original, so the two must
 * line up character for character. CompareWithAllowed then sets the findings against the entries
 * that ReadAllowList parsed.
 */
#include "architecture/WaitCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "architecture/DialogCheck.h"

namespace fs = std::filesystem;

namespace tmoxwaits {

namespace {

// The same value that std::string::find returns on failure, so the results of find and of the
// helpers below are tested alike.
constexpr size_t kNone = std::string::npos;

// The cast matters: isalnum and isspace are undefined for negative values, which a plain char can
// hold for bytes outside ASCII.
bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // For empty or all-blank text begin meets end, and the result is "".
    return text.substr(begin, end - begin);
}

// The last character before pos that is not blank, or kNone.
size_t LastBefore(const std::string& text, size_t pos) {
    while (pos > 0) {
        --pos;
        if (!IsBlank(text[pos])) return pos;
    }
    return kNone;
}

// The first character at pos or later that is not blank, or kNone. Unlike LastBefore, it looks at
// pos itself.
size_t FirstFrom(const std::string& text, size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos < text.size() ? pos : kNone;
}

// The identifier that ends at end (exclusive), or "".
std::string WordEndingAt(const std::string& text, size_t end) {
    size_t begin = end;
    while (begin > 0 && IsIdent(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

// The identifier before pos with blanks between them allowed, so "while (" asked at the
// parenthesis gives "while". When punctuation or nothing stands there the result is "", which
// callers read as "no word".
std::string WordBefore(const std::string& text, size_t pos) {
    const size_t last = LastBefore(text, pos);
    if (last == kNone || !IsIdent(text[last])) return "";
    return WordEndingAt(text, last + 1);
}

// The three bracket shapes share one depth count in the matchers below, which therefore rely on
// the text being well nested.
bool IsOpener(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsCloser(char c) { return c == ')' || c == ']' || c == '}'; }

// The bracket that closes the one at open, or kNone.
size_t MatchForward(const std::string& text, size_t open) {
    // The bracket at open is itself counted, raising the depth to 1, so open must point at an
    // opener. In "(a[1])" from 0 the inner pair goes to 2 and back to 1, and the result is 5.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (IsOpener(text[i])) ++depth;
        if (IsCloser(text[i]) && --depth == 0) return i;
    }
    return kNone;
}

// The bracket that opens the one at close, or kNone.
size_t MatchBackward(const std::string& text, size_t close) {
    int depth = 0;
    // Testing i before lowering it makes the first index close itself and the last one 0, without
    // the unsigned index wrapping round.
    for (size_t i = close + 1; i-- > 0;) {
        if (IsCloser(text[i])) ++depth;
        if (IsOpener(text[i]) && --depth == 0) return i;
    }
    return kNone;
}

// The parts of a bracketed text split at sep outside inner brackets.
std::vector<std::string> SplitTop(const std::string& text, char sep) {
    // Starting with one empty part means the result is never empty, so callers may take element 0
    // even of empty arguments. "200, box, f(a, b)" gives three parts, since the last comma is at
    // depth 1.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : text) {
        if (IsOpener(c)) ++depth;
        if (IsCloser(c)) --depth;
        if (c == sep && depth == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// A for loop polls when its condition tests more than a counter: a call,
// a negation or a second test in it, or no condition at all (it ends on a
// break). A range-for walks a list and never polls.
bool ForPolls(const std::string& header) {
    // The header comes without its own parentheses, otherwise each semicolon would sit at depth 1
    // and nothing would be split. A plain range-for has no semicolon and stays one part. For "int
    // i = 0; i < 5; ++i" the condition is "i < 5", which does not poll; "i < 100 && !reaped" does.
    const std::vector<std::string> parts = SplitTop(header, ';');
    if (parts.size() < 3) return false;
    const std::string condition = Trim(parts[1]);
    if (condition.empty()) return true;
    return condition.find("&&") != kNone || condition.find("||") != kNone || condition.find('(') != kNone ||
           condition.find('!') != kNone;
}

enum class Kind { Function, Poll, Other };

// One matched pair, as the offsets of its two characters in the stripped text.
struct Brace {
    size_t open = 0, close = 0;
    Kind kind = Kind::Other;
};

// Decides what a brace belongs to from the text just before it. Function ends the search for an
// enclosing loop, Poll answers it, and Other lets it go on outwards.
Kind ClassifyBrace(const std::string& text, size_t open) {
    const size_t last = LastBefore(text, open);
    if (last == kNone) return Kind::Other;
    const char c = text[last];
    if (c == ']') return Kind::Function;  // a lambda without parameters
    if (c == ')') {
        // A closing parenthesis may end a loop header, a condition or a parameter list; the word
        // before its opening partner tells which.
        const size_t paren = MatchBackward(text, last);
        if (paren == kNone) return Kind::Other;
        const std::string word = WordBefore(text, paren);
        if (word == "while") return Kind::Poll;
        if (word == "for") return ForPolls(text.substr(paren + 1, last - paren - 1)) ? Kind::Poll : Kind::Other;
        if (word == "if" || word == "switch" || word == "catch") return Kind::Other;
        // Whatever is left counts as a function: "void T() {", a lambda with parameters, or a test
        // macro such as "TEST(A, B) {".
        return Kind::Function;
    }
    if (!IsIdent(c)) return Kind::Other;
    const std::string word = WordEndingAt(text, last + 1);
    if (word == "do") return Kind::Poll;
    if (word == "else" || word == "try") return Kind::Other;
    if (word == "const" || word == "override" || word == "noexcept" || word == "mutable" || word == "final")
        return Kind::Function;
    // "...) -> Type {": a lambda or a function with a trailing return type.
    for (size_t i = last; i-- > 0;) {
        const char k = text[i];
        if (k == ';' || k == '{' || k == '}' || k == ')') break;
        if (k == '>' && i > 0 && text[i - 1] == '-') return Kind::Function;
    }
    return Kind::Other;
}

std::vector<Brace> Braces(const std::string& text) {
    std::vector<Brace> braces;
    // A stack of braces still open. A pair is recorded when it closes, so inner pairs come before
    // the ones around them; a closer without an opener is ignored, and an opener without a closer
    // is left out.
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') open.push_back(i);
        if (text[i] == '}' && !open.empty()) {
            Brace brace;
            brace.open = open.back();
            brace.close = i;
            brace.kind = ClassifyBrace(text, brace.open);
            braces.push_back(brace);
            open.pop_back();
        }
    }
    return braces;
}

// The braces around pos, innermost first.
std::vector<const Brace*> Around(const std::vector<Brace>& braces, size_t pos) {
    // The pointers refer into braces, so that vector must outlive the result and must not grow
    // meanwhile.
    std::vector<const Brace*> around;
    for (const Brace& b : braces)
        if (b.open < pos && pos < b.close) around.push_back(&b);
    // All these pairs contain pos and so nest in each other; the one that opens last is the
    // innermost.
    std::sort(around.begin(), around.end(), [](const Brace* a, const Brace* b) { return a->open > b->open; });
    return around;
}

// True when the call at pos is a step of a polling loop: the single
// statement of a loop's body, or inside the braces of one (up to the
// function or lambda the call is in).
bool InPollingLoop(const std::string& text, const std::vector<Brace>& braces, size_t pos) {
    // First finds the start of the statement that holds the call, to catch loops without braces;
    // the enclosing braces are asked afterwards.
    size_t start = 0;
    int depth = 0;
    for (size_t k = pos; k-- > 0;) {
        const char c = text[k];
        if (c == ')') ++depth;
        if (c == '(') --depth;
        // Going backwards, a closing parenthesis raises the depth, so the semicolons in "for (int
        // i = 0; i < 5; ++i) wait" are passed over at depth 1. A call inside an open parenthesis
        // brings the depth below zero, hence the test for zero or less.
        if ((c == ';' || c == '{' || c == '}') && depth <= 0) {
            start = k + 1;
            break;
        }
    }
    // Steps over the control headers that lead to the call. In "if (a) while (b) usleep(5)" the if
    // is skipped with its condition and the while answers true; a counted for is skipped in the
    // same way, and any other word ends the walk.
    for (size_t at = FirstFrom(text, start); at != kNone && at < pos;) {
        size_t end = at;
        while (end < text.size() && IsIdent(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        if (word == "do") return true;
        if (word == "else") {
            at = FirstFrom(text, end);
            continue;
        }
        if (word != "while" && word != "for" && word != "if") break;
        const size_t paren = FirstFrom(text, end);
        if (paren == kNone || text[paren] != '(') break;
        const size_t close = MatchForward(text, paren);
        if (close == kNone || close > pos) break;  // the call is in the header itself
        if (word == "while" || (word == "for" && ForPolls(text.substr(paren + 1, close - paren - 1)))) return true;
        at = FirstFrom(text, close + 1);
    }
    // The innermost function or polling brace decides. Braces of an if or a counted loop are
    // passed over, so a wait in an if inside a while is still a step of that while, but a lambda's
    // brace ends the search before the loop around it.
    for (const Brace* b : Around(braces, pos)) {
        if (b->kind == Kind::Function) return false;
        if (b->kind == Kind::Poll) return true;
    }
    return false;
}

// A duration of nothing: the wait only lets the event loop turn.
bool IsZero(const std::string& argument) {
    // Accepts "0", "0ms" and "std::chrono::milliseconds(0)". A name such as kSettle does not
    // match, whatever its value, and neither does an empty argument.
    static const std::regex zero(R"(^\s*(std::chrono::\w+\s*\(\s*)?0+\s*(ms|us|ns|s|min)?\s*\)?\s*$)");
    return std::regex_match(argument, zero);
}

// Maps offsets to line numbers counted from 1. It is built from the stripped text, while Code cuts
// from the original at the same offsets.
struct Lines {
    std::vector<size_t> starts;
    explicit Lines(const std::string& text) {
        starts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') starts.push_back(i + 1);
    }
    int LineOf(size_t pos) const {
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin());
    }
    std::string Code(const std::string& original, int line) const {
        // line must be one that LineOf returned: 0 or a number past the last line would index
        // outside starts.
        const size_t begin = starts[static_cast<size_t>(line - 1)];
        size_t end = original.find('\n', begin);
        if (end == kNone) end = original.size();
        return Trim(original.substr(begin, end - begin));
    }
};

// Names compared as whole identifiers without their qualifier, so "QTest::qWait" is found by its
// last word.
const std::set<std::string>& SleepWords() {
    static const std::set<std::string> words = {"qWait",     "qSleep", "sleep_for", "sleep_until",
                                                "usleep",    "sleep",  "msleep",    "nanosleep"};
    return words;
}

// The start of the object expression that ends just before a member
// access at dot ("a.b()->c" before ".wait"), or kNone.
size_t ObjectStart(const std::string& text, size_t dot) {
    // Moves left one link at a time. For "a.b()->c" it passes c and the arrow, jumps over the
    // parentheses, passes b and the dot, and returns the offset of a.
    size_t at = dot;
    for (;;) {
        const size_t last = LastBefore(text, at);
        if (last == kNone) return at;
        const char c = text[last];
        if (c == ')' || c == ']') {
            const size_t open = MatchBackward(text, last);
            if (open == kNone) return kNone;
            // Call arguments or an index are jumped over whole; the next turn reads the name in
            // front of them.
            at = open;
            continue;
        }
        if (IsIdent(c)) {
            size_t begin = last + 1;
            while (begin > 0 && IsIdent(text[begin - 1])) --begin;
            at = begin;
            const size_t before = LastBefore(text, at);
            if (before != kNone && text[before] == '.') {
                at = before;
                continue;
            }
            if (before != kNone && before > 0 && text[before] == '>' && text[before - 1] == '-') {
                at = before - 1;
                continue;
            }
            // A qualifier belongs to the object as well, so "ns::spy" starts at ns.
            if (before != kNone && before > 0 && text[before] == ':' && text[before - 1] == ':') {
                at = before - 1;
                continue;
            }
            return at;
        }
        return at;
    }
}

// True when the wait ending in a call of the member at pos is asserted to
// run out: negated in QVERIFY, QVERIFY2, EXPECT_TRUE or ASSERT_TRUE, or
// inside EXPECT_FALSE or ASSERT_FALSE. A wait whose running out is handled
// (a failure path) is no check.
bool AssertedToRunOut(const std::string& text, size_t pos) {
    // For "QVERIFY(!spy.wait(200))" this finds the dot, then the start of spy, the negation, the
    // parenthesis and the macro's name. Each step must directly follow the last, apart from
    // blanks, so a wait buried in a larger condition is not taken for an assertion.
    const size_t access = LastBefore(text, pos);
    if (access == kNone) return false;
    size_t dot = kNone;
    if (text[access] == '.') dot = access;
    // For an arrow, dot is the offset of its "-", so that ObjectStart begins to the left of both
    // characters.
    if (text[access] == '>' && access > 0 && text[access - 1] == '-') dot = access - 1;
    if (dot == kNone) return false;
    const size_t start = ObjectStart(text, dot);
    if (start == kNone) return false;
    const size_t before = LastBefore(text, start);
    if (before == kNone) return false;
    // With a negation the word before the parenthesis must be a macro that expects true. In "if
    // (!process.waitForFinished(30000))" that word is "if", so the handled failure is not named.
    if (text[before] == '!') {
        const size_t open = LastBefore(text, before);
        if (open == kNone || text[open] != '(') return false;
        const std::string macro = WordBefore(text, open);
        return macro == "QVERIFY" || macro == "QVERIFY2" || macro == "EXPECT_TRUE" || macro == "ASSERT_TRUE";
    }
    if (text[before] != '(') return false;
    const std::string macro = WordBefore(text, before);
    return macro == "EXPECT_FALSE" || macro == "ASSERT_FALSE";
}

void FindSourceWaits(const std::string& path, const std::string& original, const std::string& text,
                     const Lines& lines, const std::vector<Brace>& braces, std::vector<Finding>& found) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Goes on only at the first character of an identifier, so "sleep" is not found inside
        // "msleep", and the suffix of "20ms" is not taken for a word.
        if (!IsIdent(text[i]) || (i > 0 && IsIdent(text[i - 1])) || std::isdigit(static_cast<unsigned char>(text[i])))
            continue;
        size_t end = i;
        while (end < text.size() && IsIdent(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        const size_t paren = FirstFrom(text, end);
        const size_t at = i;
        // Set before the checks below, so that whichever of them skips the word, the loop resumes
        // right behind it. The start of the word lives on in at.
        i = end - 1;
        if (paren == kNone || text[paren] != '(') continue;
        if (!SleepWords().count(word) && word != "singleShot" && word != "wait" && word.compare(0, 7, "waitFor") != 0)
            continue;
        const size_t close = MatchForward(text, paren);
        if (close == kNone) continue;
        const std::string arguments = text.substr(paren + 1, close - paren - 1);
        std::string kind;
        if (SleepWords().count(word)) {
            const size_t before = LastBefore(text, at);
            if (before != kNone && (text[before] == '.' || (text[before] == '>' && before > 0 && text[before - 1] == '-')))
                continue;  // a member of some object, not the wait
            // "Type sleep(...)" declares something of that name.
            const std::string type = WordBefore(text, at);
            // A word right before the name is taken for a type, as in "void sleep(int seconds)".
            // The three keywords listed can stand before a real call, as in "return usleep(5)".
            // After "::" there is no such word, so qualified calls go on.
            if (!type.empty() && type != "return" && type != "else" && type != "do") continue;
            if (IsZero(arguments)) continue;
            kind = "a fixed wait (" + word + ")";
        } else if (word == "singleShot") {
            // Only the first argument, the delay, decides; the receiver and the action behind it
            // do not matter.
            if (IsZero(SplitTop(arguments, ',')[0])) continue;
            kind = "an action after a fixed time (QTimer::singleShot)";
        } else if (word == "wait" || word.compare(0, 7, "waitFor") == 0) {
            // A wait of no time is a look.
            if (IsZero(SplitTop(arguments, ',')[0]) || !AssertedToRunOut(text, at)) continue;
            kind = "a bounded wait asserted to run out (" + word + ")";
        } else {
            continue;
        }
        // Applies to all three kinds: a delayed action or an asserted wait inside a polling loop
        // is not named either.
        if (InPollingLoop(text, braces, at)) continue;
        const int line = lines.LineOf(at);
        // The line is quoted from the original text, so its comments and literals appear in the
        // message and in the code that an allow list entry must match.
        found.push_back({path, line, lines.Code(original, line), kind});
    }
}

// The innermost function or lambda around pos: its braces, or the whole text.
std::pair<size_t, size_t> FunctionAround(const std::vector<Brace>& braces, size_t pos, size_t size) {
    // Loops and conditions are passed over, so a port read inside an if is still followed to the
    // end of its function.
    for (const Brace* b : Around(braces, pos))
        if (b->kind == Kind::Function) return {b->open, b->close};
    return {0, size};
}

// True when something but closing braces follows the statement that ends
// after pos, inside the braces around pos.
bool UsedAfter(const std::string& text, const std::vector<Brace>& braces, size_t pos) {
    const size_t semicolon = text.find(';', pos);
    if (semicolon == kNone) return false;
    const std::vector<const Brace*> around = Around(braces, pos);
    // The limit is the innermost block around the close, not the function: what follows that block
    // does not count as use.
    const size_t limit = around.empty() ? text.size() : around.front()->close;
    for (size_t k = semicolon + 1; k < limit; ++k)
        if (!IsBlank(text[k]) && text[k] != '}') return true;
    return false;
}

void FindFreedPorts(const std::string& path, const std::string& original, const std::string& text,
                    const Lines& lines, const std::vector<Brace>& braces, std::vector<Finding>& found) {
    static const std::regex getsockname(R"(\bgetsockname\s*\(\s*([A-Za-z_][\w.\->]*))");
    static const std::regex serverPort(R"(\b([A-Za-z_]\w*)\s*(\.|->)\s*serverPort\s*\()");
    // Spares texts with neither word the regex searches, which run over the whole text.
    if (text.find("getsockname") == kNone && text.find("serverPort") == kNone) return;
    // Takes the offset of the close, not of the read, so a finding points at the line that frees
    // the port.
    const auto report = [&](size_t at, const std::string& kind) {
        const int line = lines.LineOf(at);
        found.push_back({path, line, lines.Code(original, line), kind});
    };
    for (auto it = std::sregex_iterator(text.begin(), text.end(), getsockname); it != std::sregex_iterator(); ++it) {
        const size_t at = static_cast<size_t>(it->position(0));
        const std::string socket = (*it)[1].str();
        const auto body = FunctionAround(braces, at, text.size());
        const std::string region = text.substr(body.first, body.second - body.first);
        // The socket may be an expression such as "s.fd" or "p->fd". Its dots and arrows are
        // escaped because it becomes part of a regex, where a bare dot would match any character.
        const std::string quoted = std::regex_replace(socket, std::regex(R"([.\->])"), R"(\$&)");
        // Looks through the whole function, before and after the read: a listening socket is the
        // test's own server and is left alone. The closing word boundary keeps fd from matching
        // fd2.
        if (std::regex_search(region, std::regex(R"(\blisten\s*\(\s*)" + quoted + R"(\b)"))) continue;
        std::smatch closed;
        const std::string after = text.substr(at, body.second - at);
        if (!std::regex_search(after, closed, std::regex(R"(\bclose\s*\(\s*)" + quoted + R"(\s*\))"))) continue;
        // The match position counts from the read, where after begins, so at is added to get an
        // offset in the whole text.
        const size_t closeAt = at + static_cast<size_t>(closed.position(0));
        if (UsedAfter(text, braces, closeAt)) report(closeAt, "a port freed, then used (its socket closed)");
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), serverPort); it != std::sregex_iterator(); ++it) {
        const size_t at = static_cast<size_t>(it->position(0));
        const std::string server = (*it)[1].str();
        const auto body = FunctionAround(braces, at, text.size());
        std::smatch closed;
        const std::string after = text.substr(at, body.second - at);
        // The server's name needs no escaping here, since its pattern admits only word characters.
        if (!std::regex_search(after, closed, std::regex(R"(\b)" + server + R"(\s*(\.|->)\s*close\s*\(\s*\))")))
            continue;
        const size_t closeAt = at + static_cast<size_t>(closed.position(0));
        if (UsedAfter(text, braces, closeAt)) report(closeAt, "a port freed, then used (its server closed)");
    }
}

bool IsScriptPath(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // Looks at the file name alone, so a dot in a folder's name does not matter.
    return name.find('.') == kNone || fs::path(path).extension() == ".sh";
}

void FindScriptWaits(const std::string& path, const std::string& text, std::vector<Finding>& found) {
    // The first line must be a "#!" line that contains "sh"; a script for another interpreter
    // yields no findings.
    if (text.compare(0, 2, "#!") != 0 || text.substr(0, text.find('\n')).find("sh") == kNone) return;
    static const std::regex sleep(R"((^|[;&|({]\s*|\s)sleep\s+([^\s;&|)]+))");
    // The character after the word is only looked at, not consumed, so it can still serve as the
    // separator in front of the next word.
    static const std::regex loopWord(R"((^|[;&|\s])(do|done)(?=$|[;&|\s]))");
    std::istringstream in(text);
    std::string line;
    int number = 0, loops = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string code = line;
        const size_t hash = code.find(" #");
        // Whole-line comments are dropped first; a comment behind code is cut off at " #", so the
        // "#" of "$#" does not end the line.
        if (Trim(code).compare(0, 1, "#") == 0) continue;
        if (hash != kNone) code = code.substr(0, hash);
        std::smatch m;
        if (loops == 0 && std::regex_search(code, m, sleep) && !IsZero(m[2].str()))
            found.push_back({path, number, Trim(line), "a fixed wait (sleep)"});
        for (auto it = std::sregex_iterator(code.begin(), code.end(), loopWord); it != std::sregex_iterator(); ++it)
            loops += (*it)[2].str() == "do" ? 1 : -1;
        // The sleep test asks for a depth of exactly 0. A stray "done", such as a word in an echo,
        // would otherwise leave the count at -1 and hide every later sleep.
        if (loops < 0) loops = 0;
    }
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc" || ext == ".c";
}

std::string Read(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
    // text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<Finding> FindInText(const std::string& path, const std::string& text) {
    std::vector<Finding> found;
    if (!IsSource(path)) {
        if (IsScriptPath(path)) FindScriptWaits(path, text, found);
        return found;
    }
    // Blanks out what only looks like code, so a wait quoted in a string or a comment is not named
    // and a brace in a literal does not upset the pairing.
    const std::string stripped = tmoxdialogs::StripCommentsAndTexts(text);
    const Lines lines(stripped);
    const std::vector<Brace> braces = Braces(stripped);
    FindSourceWaits(path, text, stripped, lines, braces, found);
    FindFreedPorts(path, text, stripped, lines, braces, found);
    // The two finders append one after the other, so their results are merged by line here. The
    // order of findings on the same line is not fixed.
    std::sort(found.begin(), found.end(),
              [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return found;
}

std::vector<Finding> FindInTree(const fs::path& root, size_t* checked) {
    std::vector<Finding> found;
    size_t count = 0;
    for (const char* folder : {"tests", "fuzz"}) {
        const fs::path top = root / folder;
        if (!fs::is_directory(top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(top))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory iteration has no set order; sorting makes the findings come out the same on
        // each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            // Forward slashes on every platform, so that the path equals the one written in the
            // allow list.
            const std::string path = fs::relative(file, root).generic_string();
            if (!IsSource(file) && !IsScriptPath(path)) continue;
            const std::string text = Read(file);
            // A file without an extension may be plain data; only a "#!" start makes it a script.
            // This stands before the count, so checked leaves such files out.
            if (!IsSource(file) && text.compare(0, 2, "#!") != 0) continue;
            ++count;
            for (Finding& f : FindInText(path, text)) found.push_back(std::move(f));
        }
    }
    if (checked) *checked = count;
    return found;
}

std::vector<Allowed> ReadAllowList(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Allowed> allowed;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t colon = trimmed.find(": ");
        // The path ends at the first ": " and the reason begins after the last " -- ", so the code
        // between them may contain either mark.
        const size_t dashes = trimmed.rfind(" -- ");
        Allowed entry;
        entry.listLine = number;
        // If a separator is absent or they stand in the wrong order, the fields stay empty and the
        // check below reports the line.
        if (colon != kNone && dashes != kNone && dashes > colon) {
            entry.path = Trim(trimmed.substr(0, colon));
            entry.code = Trim(trimmed.substr(colon + 2, dashes - colon - 2));
            entry.reason = Trim(trimmed.substr(dashes + 4));
        }
        if (entry.path.empty() || entry.code.empty() || entry.reason.empty()) {
            errors.push_back("list line " + std::to_string(number) + ": not \"path: code -- reason\": " + trimmed);
            continue;
        }
        allowed.push_back(entry);
    }
    return allowed;
}

std::vector<std::string> CompareWithAllowed(const std::vector<Finding>& found, const std::vector<Allowed>& allowed) {
    // Keyed by path and code without the line number, so an entry still fits after lines above it
    // move. One entry allows every identical line of its file.
    std::map<std::pair<std::string, std::string>, bool> used;
    for (const Allowed& a : allowed) used[{a.path, a.code}] = false;
    std::vector<std::string> messages;
    for (const Finding& f : found) {
        // Uses find because the index operator would add an entry for each finding that is not
        // listed.
        const auto entry = used.find({f.path, f.code});
        if (entry != used.end()) {
            entry->second = true;
            continue;
        }
        messages.push_back(f.path + ":" + std::to_string(f.line) + ": " + f.kind + ": " + f.code);
    }
    // Entries that repeat the same path and code share one flag: they are all used, or each gets a
    // message.
    for (const Allowed& a : allowed)
        if (!used[{a.path, a.code}])
            messages.push_back("list line " + std::to_string(a.listLine) + ": " + a.path + ": " + a.code +
                               ": allows nothing (remove it)");
    std::sort(messages.begin(), messages.end());
    return messages;
}

}  // namespace tmoxwaits
