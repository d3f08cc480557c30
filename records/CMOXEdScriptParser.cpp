/*
 * Turns an ed script into a sequence of commands, each given as a type, a line range and its text
 * lines. ParseNextCommand opens the script on its first call, reads the command line, and for an
 * append or change hands over to ReadInBlock, which gathers text up to the closing dot and folds
 * in a restoration that follows. One line of lookahead, held in m_keptLine, lets the folding step
 * hand back a line that belongs to the next command. Errors are sticky: once m_error is set, later
 * calls return EdScriptError without reading further.
 */
#include "records/CMOXEdScriptParser.h"

#include <cctype>
#include <string>

#include "foundation/containers/CZQStringList.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char kParsePrefix[] = "An error occurred parsing the ed script. ";
// GNU diff's restoration of the current line, written without a number.
const char kRestoreCurrent[] = "s/.//";

}  // namespace

CMOXEdScriptParser::CMOXEdScriptParser(const CZQString& scriptPath) : m_path(scriptPath) {}

CMOXEdScriptParser::~CMOXEdScriptParser() { m_file.Close(); }

void CMOXEdScriptParser::SetError(const CZQString& text) {
    m_error = true;
    m_errorText = text;
}

void CMOXEdScriptParser::SetError(const char* text) { SetError(CZQString(text)); }

void CMOXEdScriptParser::SetDone() {
    if (m_file.IsOpen()) m_file.Close();
    m_done = true;
}

void CMOXEdScriptParser::TrimOffEOL(CZQString& line) {
    uint32_t n = line.GetLength();
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    if (n < line.GetLength()) line.TruncateAfterByte(n);
}

// Digits past the limit are consumed but no longer counted, so position still lands behind the
// number and the result is capped at 0x7FFFFFFF. That keeps the cast to int in ParseNextCommand
// from turning negative and keeps kNoNumber distinct. For "99999999999" value stops at 9999999999
// and 2147483647 is returned.
unsigned CMOXEdScriptParser::ReadInNumber(const CZQString& line, unsigned& position) {
    if (position >= line.GetLength() || !IsDigit(line[position])) return kNoNumber;
    uint64_t value = 0;
    while (position < line.GetLength() && IsDigit(line[position])) {
        if (value < 0x7FFFFFFF) value = value * 10 + static_cast<unsigned>(line[position] - '0');
        ++position;
    }
    return value > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned>(value);
}

bool CMOXEdScriptParser::InitParser() {
    if (m_initialised) {
        SetError("The ed script parser has already been initialized.");
        return false;
    }
    m_file.Initialize(m_path);
    if (m_file.GetLength64() == 1) {
        SetError("The ed script file is only 1 byte.");
        return false;
    }
    if (!m_file.OpenReadOnly()) {
        if (CZQFile::DoesFileExist(m_path, true)) {
            CZQString text("The ed script file exists, but it could not be opened. ");
            text += m_file.GetErrorText().IsEmpty() ? CZQString("This error can be caused by lack of file access permissions.")
                                                    : m_file.GetErrorText();
            SetError(text);
        } else {
            SetError("The ed script could not be opened because the file does not exist.");
        }
        return false;
    }
    // An empty script is a valid one without commands: SetDone closes the file, and m_initialised
    // is still set so that IsDone reports true.
    if (m_file.GetLength64() == 0) SetDone();
    m_initialised = true;
    return true;
}

unsigned CMOXEdScriptParser::ReadLine(CZQString& line) {
    if (m_hasKeptLine) {
        m_hasKeptLine = false;
        line = m_keptLine;
        // One is added so that an empty kept line is not mistaken for the 0 that means end of
        // file.
        return line.GetLength() + 1;
    }
    const unsigned read = m_file.ReadString(line);
    TrimOffEOL(line);
    return read;
}

bool CMOXEdScriptParser::ReadInChangeLines(CZQStringList& lines) {
    lines.EmptyListAndDeleteContents();
    return AppendChangeLines(lines);
}

bool CMOXEdScriptParser::AppendChangeLines(CZQStringList& lines) {
    if (!m_file.IsOpen() && !m_hasKeptLine) {
        SetError("File is expected to be open, but it is not.");
        return false;
    }
    for (;;) {
        CZQString line;
        if (ReadLine(line) == 0) {
            if (m_file.IsEOF() || m_file.GetErrorText().IsEmpty()) {
                SetError("End of file reached unexpectedly.");
            } else {
                CZQString text("An error occurred reading from the ed script file: ");
                text += m_file.GetErrorText();
                SetError(text);
            }
            return false;
        }
        if (line == ".") return true;
        // Room grows by doubling: a long change stays linear.
        if (lines.GetCount() >= 16) lines.EnlargeSpaceIfFull(lines.GetCount());
        lines.AddStringToList(line);
    }
}

bool CMOXEdScriptParser::FoldRestoredDot(CZQStringList& lines, int64_t currentLine, bool& more) {
    more = false;
    CZQString line;
    if (ReadLine(line) == 0) return false;
    bool restores = line == kRestoreCurrent;
    if (!restores && line.GetLength() > 0 && IsDigit(line[0])) {
        unsigned pos = 0;
        const int64_t number = ReadInNumber(line, pos);
        CZQString rest;
        line.GetSubStrInto(rest, pos, 10, false);
        restores = number == currentLine && rest == "s/^\\.\\././";
    }
    if (!restores) {
        m_keptLine = line;
        m_hasKeptLine = true;
        return false;
    }
    *lines.GetNonConstStringAt(lines.GetCount()) = ".";
    CZQString next;
    if (ReadLine(next) == 0) return true;
    more = next == "a";
    if (!more) {
        m_keptLine = next;
        m_hasKeptLine = true;
    }
    return true;
}

// After "5a" with three lines the current line is 5 + 3 = 8; after "5c" with three it is 5 + 3 - 1
// = 7, since the first new line takes place 5. The count also covers pieces joined by a numberless
// "a", as lines is not emptied between rounds.
bool CMOXEdScriptParser::ReadInBlock(CZQStringList& lines, int start, bool change) {
    for (;;) {
        if (!AppendChangeLines(lines)) return false;
        const uint32_t count = lines.GetCount();
        if (count == 0 || !(*lines.GetStringAt(count) == "..")) return true;
        // ed's current line is the block's last line.
        const int64_t current = int64_t(start) + count - (change ? 1 : 0);
        bool more = false;
        if (!FoldRestoredDot(lines, current, more) || !more) return true;
    }
}

CMOXEdScriptParser::EdScriptCommandType CMOXEdScriptParser::ParseNextCommand(int& start, int& end,
                                                                             CZQStringList& lines) {
    lines.EmptyListAndDeleteContents();
    start = -1;
    end = -1;
    if (m_error) return EdScriptError;
    if (m_done) return EdScriptDone;
    if (!m_initialised) {
        if (!InitParser()) return EdScriptError;
        if (m_done) return EdScriptDone;
    }
    CZQString line;
    if (ReadLine(line) == 0) {
        if (m_file.IsEOF()) {
            SetDone();
            return EdScriptDone;
        }
        SetError("An error occurred parsing the ed script. A blank line was read in unexpectedly.");
        return EdScriptError;
    }
    if (!m_file.GetErrorText().IsEmpty()) {
        SetError(CZQString(kParsePrefix) += "Could not read file.");
        return EdScriptError;
    }
    unsigned pos = 0;
    // In their proper place these are consumed by FoldRestoredDot while the block is read; one
    // that turns up here has no line to refer to.
    if (line == kRestoreCurrent || line == "a") {
        SetError(CZQString(kParsePrefix) += "A command without a line number must follow a text block that ends with \"..\".");
        return EdScriptError;
    }
    if (pos >= line.GetLength() || !IsDigit(line[pos])) {
        SetError("An error occurred while parsing the ed script. A number was expected.");
        return EdScriptError;
    }
    start = static_cast<int>(ReadInNumber(line, pos));
    if (pos < line.GetLength() && line[pos] == ',') {
        ++pos;
        if (pos >= line.GetLength() || !IsDigit(line[pos])) {
            SetError(CZQString(kParsePrefix) += "A number was expected after the comma.");
            return EdScriptError;
        }
        end = static_cast<int>(ReadInNumber(line, pos));
    } else if (pos >= line.GetLength() || !std::isalpha(static_cast<unsigned char>(line[pos]))) {
        SetError(CZQString(kParsePrefix) += "One of the following was expected: a, c, d, s, or a comma.");
        return EdScriptError;
    }
    // A line that stops after the second number, such as "4,7", gives '\0' here and ends in the
    // default case as an unrecognised command.
    char letter = pos < line.GetLength() ? line[pos] : '\0';
    switch (letter) {
        case 'a':
            if (!ReadInBlock(lines, start, false)) return EdScriptError;
            return EdScriptAppend;
        case 'c': {
            if (!ReadInBlock(lines, start, true)) return EdScriptError;
            // "4,7c" replaces 7 - 4 + 1 = 4 lines, so 4 text lines are an equal change, 6 a grow
            // and 2 a shrink. The range itself is not checked here; ValidateEdScriptCommand does
            // that for a caller that asks.
            int64_t replaced = end == -1 ? 1 : int64_t(end) - start + 1;
            int64_t given = lines.GetCount();
            if (given == replaced) return EdScriptChangeEqual;
            return given > replaced ? EdScriptChangeGrow : EdScriptChangeShrink;
        }
        case 'd':
            return EdScriptDelete;
        // A numbered restoration gets here when FoldRestoredDot did not take it as part of a
        // block; start then says which line to restore.
        case 's': {
            CZQString rest;
            line.GetSubStrInto(rest, pos + 1, 9, false);
            if (!(rest == "/^\\.\\././")) {
                SetError("An error occurred parsing an 's' command.");
                return EdScriptError;
            }
            return EdScriptRestoreDot;
        }
        default: {
            CZQString text(kParsePrefix);
            text += "Command not recognized. a, c, d, or s was expected. Command was: ";
            text += CZQString(std::string(1, letter).c_str());
            SetError(text);
            return EdScriptError;
        }
    }
}

// An append may start at 0, which puts text before the first line; the other commands name an
// existing line and so start from 1. A range must have end above start, so "5,7d" passes and
// "5,5d" does not, while a single line carries end -1.
bool CMOXEdScriptParser::ValidateEdScriptCommand(EdScriptCommandType type, int start, int end,
                                                 const CZQStringList& lines) {
    switch (type) {
        case EdScriptAppend:
            return start >= 0 && lines.GetCount() >= 1;
        case EdScriptChangeEqual:
        case EdScriptChangeGrow:
        case EdScriptChangeShrink:
            return start >= 1 && lines.GetCount() >= 1 && (end == -1 || end > start);
        case EdScriptDelete:
            return start >= 1 && (end == -1 || end > start);
        case EdScriptRestoreDot:
            return start >= 1;
        case EdScriptDone:
            return true;
        default:
            return false;
    }
}
