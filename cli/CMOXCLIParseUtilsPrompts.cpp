// Console prompts and promote/rebase result texts of CMOXCLIParseUtils.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/vr_outstream.h"

namespace {

int gInputFd = 0;
bool gInputEnded = false;
bool gAnswerMissing = false;

// Reads one byte; false at the end of input or on an error. The end is
// final: a terminal's end-of-input key is not read past.
bool ReadByte(char& c) {
    if (gInputEnded) return false;
    for (;;) {
        ssize_t n = read(gInputFd, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        gInputEnded = true;
        return false;
    }
}

// Reads up to the line end (not kept); false when the input ended before
// any byte of the line was read.
bool ReadLine(std::string& line) {
    line.clear();
    char c;
    bool any = false;
    while (ReadByte(c)) {
        any = true;
        if (c == '\n') return true;
        line += c;
    }
    return any;
}

// The first non-blank character of one answer line (the rest of the line, at
// most 80 characters, is discarded); false at the end of input.
bool ReadAnswerChar(char& answer) {
    char c;
    do {
        if (!ReadByte(c)) return false;
    } while (c == ' ' || c == '\t');
    answer = c;
    int discarded = 0;
    while (c != '\n' && discarded < 80 && ReadByte(c)) ++discarded;
    return true;
}

// A question the end of input left without an answer: said once, and the
// run then ends with a failure (CMOXCLIApp).
void NoteAnswerMissing() {
    if (!gAnswerMissing) vrcerr << "No answer: the input has ended." << vr_endl;
    gAnswerMissing = true;
}

CZQString FromBytes(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    return out;
}

// Asks the question (written by ask) until "y" or "n", at most three times.
// After the third bad answer "Too many failures. Try later!" goes to standard
// error and the answer is no. For a confirmation the end of input is one more
// bad answer. For a question about a local file it is no answer: it is said
// once, the answer is no, and once it has been said no further such question
// is asked.
bool AskYesNo(const std::function<void()>& ask, const char* incorrect, bool endIsBadAnswer) {
    if (gAnswerMissing && !endIsBadAnswer) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ask();
        vrcout.flush();
        char c = 0;
        const bool read = ReadAnswerChar(c);
        if (!read && !endIsBadAnswer) {
            NoteAnswerMissing();
            return false;
        }
        if (c == 'y' || c == 'Y') return true;
        if (c == 'n' || c == 'N') return false;
        vrcout << incorrect << vr_endl;
    }
    vrcerr << "Too many failures. Try later!" << vr_endl;
    return false;
}

// The path followed by the question; Skip and Replace answer without asking.
bool AskReplace(const CZQString& path, WritableFileOperation operation, const char* question) {
    if (operation == kWritableFileSkip) return false;
    if (operation == kWritableFileReplace) return true;
    return AskYesNo(
        [&] {
            VRWriteConsoleSafe(vrcout, path);
            vrcout << question;
        },
        "*** incorrect input ***", false);
}

}  // namespace

void CMOXCLIParseUtils::SetConsoleInput(int fd) {
    gInputFd = fd;
    gInputEnded = false;
    gAnswerMissing = false;
}

bool CMOXCLIParseUtils::ConsoleInputEnded() { return gInputEnded; }

bool CMOXCLIParseUtils::AnswerMissing() { return gAnswerMissing; }

bool CMOXCLIParseUtils::AskConsoleLine(const CZQString& question, std::string& line) {
    line.clear();
    if (gAnswerMissing) return false;
    VRWriteConsoleSafe(vrcout, question);
    vrcout.flush();
    const bool read = ReadLine(line);
    if (!read) NoteAnswerMissing();
    return read;
}

bool CMOXCLIParseUtils::PromptForInput(const char* prompt, CZQString& answer, CZQString& error, bool allowEmpty) {
    answer = CZQString();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) vrcerr << "Empty string not allowed.\n";
        vrcerr << prompt;
        vrcerr.flush();
        std::string line;
        ReadLine(line);
        CZQString text = FromBytes(line);
        text.StripWhiteSpace();
        if (!text.IsEmpty() || allowEmpty) {
            answer = text;
            return true;
        }
    }
    vrcerr << "Empty string not allowed.\n";
    vrcerr.flush();
    error.Append("Invalid input.\n");
    return false;
}

bool CMOXCLIParseUtils::PromptForPasswd(const char* prompt, CZQString& answer) {
    vrcerr << prompt;
    vrcerr.flush();
    answer = CZQString();
    struct termios saved;
    if (tcgetattr(gInputFd, &saved) != 0) {
        if (errno == ENOTTY) {
            // A pipe or a file: nothing echoes there, so its line is the
            // answer. Left unread, it would become the next question's
            // answer, the password sent as a signature's reason.
            std::string typed;
            char c;
            while (ReadByte(c) && c != '\n') {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
                typed += c;
            }
            answer = FromBytes(typed);
            std::fill(typed.begin(), typed.end(), '\0');
        } else {
            vrcerr << "Could not set attributes\n";
        }
    } else {
        struct termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
        if (tcsetattr(gInputFd, TCSAFLUSH, &quiet) != 0) {
            vrcerr << "Could not set attributes\n";
        } else {
            std::string typed;
            char c;
            while (ReadByte(c) && c != '\n' && c != '\r') {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
                typed += c;
                vrcerr << '*';
                vrcerr.flush();
            }
            tcsetattr(gInputFd, TCSAFLUSH, &saved);
            answer = FromBytes(typed);
            std::fill(typed.begin(), typed.end(), '\0');
        }
    }
    vrcerr << vr_endl;
    answer.StripWhiteSpace();
    return true;
}

bool CMOXCLIParseUtils::RepeatPasswdInput(const char* prompt, const char* confirmPrompt, const char* mismatch,
                                          CZQString& password, CZQString& error) {
    // Without a terminal nothing can be typed unseen: an empty "password
    // entered twice" must not pass.
    if (isatty(gInputFd) != 1) {
        vrcerr << prompt << "Could not set attributes\n" << vr_endl;
        error.Append("Too many failures - try later.\n");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        CZQString first;
        PromptForPasswd(prompt, first);
        unsigned int pos = 0;
        if (first.InStr(":", &pos)) {
            vrcerr << "Colon character not allowed in password." << vr_endl;
            continue;
        }
        CZQString second;
        PromptForPasswd(confirmPrompt, second);
        if (first == second) {
            password = first;
            return true;
        }
        vrcerr << mismatch << vr_endl;
    }
    error.Append("Too many failures - try later.\n");
    return false;
}

bool CMOXCLIParseUtils::PromptForElectronicSignature(const CZQString& header, const CZQString& meaning,
                                                     bool askUser, CZQString& user, CZQString& password,
                                                     CZQString& reason, CZQString& error) {
    if (!header.IsEmpty()) {
        VRWriteConsoleSafe(vrcerr, header);
        vrcerr << vr_endl;
    }
    vrcerr << "Signature required:" << vr_endl;
    vrcerr << '"';
    VRWriteConsoleSafe(vrcerr, meaning);
    vrcerr << '"' << vr_endl;
    CZQString ignored;
    if (askUser) PromptForInput("Username: ", user, ignored, true);
    PromptForPasswd("Password: ", password);
    PromptForInput("Reason: ", reason, ignored, true);
    if (user.IsEmpty() && password.IsEmpty() && reason.IsEmpty()) {
        error = "Signature canceled.";
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::PromptForConfirmation(const char* question) {
    return AskYesNo([&] { vrcout << question; }, "*** Incorrect input. Try again.", true);
}

bool CMOXCLIParseUtils::IsWritableFileToBeReplaced(const CZQString& path, WritableFileOperation operation) {
    // Such a question about a read-only file or a link is about one that its
    // folder's metadata does not record (a file of the user's own): it says so.
    struct stat st;
    const bool there = ::lstat(path.GetSafeStringPtr(), &st) == 0;
    if (there && S_ISLNK(st.st_mode))
        return AskReplace(path, operation,
                          " is a symbolic link that its folder's metadata does not record, replace it? (y/n): ");
    if (there && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return AskReplace(path, operation,
                          " is a read-only file that its folder's metadata does not record, replace it? (y/n): ");
    return AskReplace(path, operation, " is writable, replace it? (y/n): ");
}

bool CMOXCLIParseUtils::IsModifiedFileToBeReplaced(const CZQString& path, WritableFileOperation operation) {
    return AskReplace(path, operation, " is modified, replace it? (y/n): ");
}

bool CMOXCLIParseUtils::IsRemovedModifiedFileToBeReplaced(const CZQString& path,
                                                          WritableFileOperation operation) {
    return AskReplace(path, operation, " is modified, delete anyway? (y/n): ");
}

CZQString& CMOXCLIParseUtils::GetTextForPromoteRebaseAction(enumBranchActions action, bool preview,
                                                            CZQString& text) {
    static const char* const kTexts[][2] = {
        {"Will promote", "Promoted"},
        {"Will rebase", "Rebased"},
        {"None", "None"},
        {"User action required", "User action required"},
        {"Will not promote", "Could not promote"},
        {"Will not rebase", "Could not rebase"},
        {"User action required", "User action required"},
        {"Will Duplicate Changes", "Duplicated Changes"},
        {"Will not duplicate changes", "Could not duplicate changes"},
    };
    const int a = static_cast<int>(action);
    text = (a >= 0 && a <= 8) ? kTexts[a][preview ? 0 : 1] : "unknown";
    return text;
}

CZQString& CMOXCLIParseUtils::GetTextForPromoteRebaseActionReason(enumBranchActions action,
                                                                  enumBranchReasons reason,
                                                                  const CZQString& extra, bool preview,
                                                                  bool isFile, bool isPromote, CZQString& text) {
    switch (static_cast<int>(reason)) {
        case 0: text = "Modified file"; break;
        case 2: text = "Modified file (renamed)"; break;
        case 4: text = "Modified requiring merge"; break;
        case 6: text = "Modified requiring merge (renamed)"; break;
        case 8: text = "Auto-merge conflict"; break;
        case 10: text = "Auto-merge conflict (renamed)"; break;
        case 12: text = isFile ? "New file" : "New repository"; break;
        case 13: text = isFile ? "New file because target removed" : "New repository because target removed"; break;
        case 14: text = preview ? "Will not remove" : "Did not remove"; break;
        case 15: text = preview ? "Will not remove (renamed)" : "Did not remove (renamed)"; break;
        case 16: text = preview ? "Will remove" : "Removed"; break;
        case 17: text = "File checked out"; break;
        case 18: text = "Binary files are different"; break;
        case 20: text = "Binary files are different (renamed)"; break;
        case 22: text = "Invalid Ancestor"; break;
        case 23: text = "Missing shared base"; break;
        case 24: text = "Removed file conflict"; break;
        case 25: text = "Security does not allow"; break;
        case 26: text = "Common ancestor not found"; break;
        case 27: text = "Renamed"; break;
        case 28: text = "Error"; break;
        case 29:
            if (action == kBranchActionUserRequiredShare)
                text = isPromote ? "Child share broken" : "Parent share broken";
            else
                text = isPromote ? "Broke parent share" : "Broke child share";
            break;
        case 30: text = "Name conflicts with existing file or repository"; break;
        case 32: text = "Destination file does not exist"; break;
        case 33: text = "Changes already applied in branch"; break;
        case 34: text = "Files are identical."; break;
        case 35: text = "Moved."; break;
        case 36: text = "Moved and renamed"; break;
        case 37: text = "Destination does not exist."; break;
        case 38: text = "Unable to move repository due to checked out file"; break;
        case 39:
            text = "Denied by trigger: ";
            text.Append(extra);
            break;
        default: text = "Unknown"; break;
    }
    return text;
}
