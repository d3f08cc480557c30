// Reads an ed script (the output of "diff -e") one command at a time: append,
// change, delete and the "s" command that turns a ".." line back into ".".
// A text line holding only "." is written as ".." and restored after its block,
// either as "Ns/^\.\././" on the current line or, as GNU diff writes it, as a
// numberless "s/.//" followed by a numberless "a" when more text follows. The
// parser tracks ed's current line and folds such a sequence into the block it
// restores, so one insert or change comes back as one command.
#pragma once

#include <cstdint>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"

class CZQStringList;

class CMOXEdScriptParser {
public:
    enum EdScriptCommandType : int32_t {
        EdScriptAppend = 0,
        EdScriptChangeEqual = 1,
        EdScriptChangeGrow = 2,
        EdScriptChangeShrink = 3,
        EdScriptDelete = 4,
        EdScriptRestoreDot = 5,
        EdScriptDone = 6,
        EdScriptError = 7,
    };

    explicit CMOXEdScriptParser(const CZQString& scriptPath);
    CMOXEdScriptParser(const CMOXEdScriptParser&) = delete;
    CMOXEdScriptParser& operator=(const CMOXEdScriptParser&) = delete;
    virtual ~CMOXEdScriptParser();

    // Opens the script; false with the error set when it cannot be read.
    bool InitParser();
    // Empties lines, sets start and end to -1 and reads the next command.
    EdScriptCommandType ParseNextCommand(int& start, int& end, CZQStringList& lines);
    static bool ValidateEdScriptCommand(EdScriptCommandType type, int start, int end, const CZQStringList& lines);
    // Removes every trailing CR and LF.
    static void TrimOffEOL(CZQString& line);
    // ReadInNumber's answer when no digit stands at the position.
    static constexpr unsigned kNoNumber = 0xFFFFFFFFu;
    // Decimal digits at position, which moves past them; kNoNumber, the
    // position unchanged, when the position is past the line or holds no digit.
    static unsigned ReadInNumber(const CZQString& line, unsigned& position);
    // Empties lines and reads a command's text lines up to its "." line;
    // false with the error set when the script is not open or ends first.
    bool ReadInChangeLines(CZQStringList& lines);

    bool IsDone() const { return m_initialised && m_done; }
    bool HasError() const { return m_error; }
    const CZQString& GetErrorText() const { return m_errorText; }
    void SetError(const CZQString& text);
    void SetError(const char* text);
    void SetDone();

private:
    // ReadInChangeLines without emptying lines first.
    bool AppendChangeLines(CZQStringList& lines);
    // Reads the text block of an "a" or "c" at start and the dot restorations
    // that follow it; the block's last line becomes ed's current line.
    bool ReadInBlock(CZQStringList& lines, int start, bool change);
    // Folds a restoration of the block's last line; false when the next
    // command is not one (it is kept for the next call).
    bool FoldRestoredDot(CZQStringList& lines, int64_t currentLine, bool& more);
    // The next line without its line end (a line kept back comes first);
    // 0 at the end of the file.
    unsigned ReadLine(CZQString& line);

    CZQString m_path;
    CZQFile m_file;
    bool m_initialised = false;
    bool m_done = false;
    bool m_error = false;
    CZQString m_errorText;
    CZQString m_keptLine;
    bool m_hasKeptLine = false;
};
