#include "cli/CMOXCLIBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/vr_outstream.h"
#include "cli/CMOXCLIPathUtils.h"
#include "foundation/containers/CZQStringList.h"

const char* const CMOXCLIBatch::kUsage =
    "tmox batch InputFile [-h] [-oOutputFile] " TMOX_CLI_USER_OPTION_PARAMETER " \n [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIBatch::kDescription =
    "\nDescription:\nProcesses Tavrin MOX commands from an input file. In the file,\n"
    "use one Tavrin MOX command per line with the appropriate options.\n"
    "tmox, -y, -z, and +u are not required for each command.\n\n"
    "InputFile: File to read commands from.\n"
    "-h:   Display online help for this command.\n"
    "-o:   File to send output to.\n"
    "      All output is written to the file instead of displayed on the screen.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

namespace {

const char kPrefix[] = "batch error: ";

// Commands that a batch file may not name, under any of their names: a
// password change needs its own logon, and batches do not nest.
const char* const kRefusedClasses[] = {"CMOXCLIPasswd", "CMOXCLIBatch"};

using CMOXCLIPathUtils::Std;

CZQString Z(const std::string& s) {
    CZQString z;
    if (!s.empty())
        z.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()),
                                static_cast<unsigned int>(s.size()));
    return z;
}

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

CMOXCLIBatch::CMOXCLIBatch() { RetrieveClientOptions(); }

CMOXCLIBatch::~CMOXCLIBatch() = default;

CMOXCLICommand* CMOXCLIBatch::GetCommandAt(uint32_t position) const {
    if (position == 0 || position > m_commands.size()) return nullptr;
    return m_commands[position - 1].get();
}

// ---------------------------------------------------------------- parsing

bool CMOXCLIBatch::Parse(const CZQStringList& list) {
    BeginParse("batch");
    m_commands.clear();
    SetOutputToBatchFile(false);
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CZQString& first = *list.GetStringAt(3);
    const char* f = first.GetSafeStringPtr();
    if (f[0] == '-') {
        if (f[1] == 'h' || f[1] == 'H') {
            SetHelp((std::string("\nSyntax:\n") + kUsage + kDescription).c_str());
            return false;
        }
        m_message.Append("The first input parameter must be an input text file.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // The file is read whole: refuse one beyond the bound before loading it.
    CZQString content;
    bool ok = true;
    CZQString path;
    struct stat st;
    if (CMOXCLIParseUtils::RemoveOutQuote(first, path) && !path.IsEmpty() &&
        ::stat(path.GetSafeStringPtr(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes) {
        m_message.Append("The batch text file is larger than ");
        m_message.Append(std::to_string(kMaxFileBytes).c_str());
        m_message.Append(" bytes.\n");
        ok = false;
    }
    if (ok) ok = CMOXCLIParseUtils::ParseFileContent(first, content, m_message);
    if (ok && !ParseOwnOptions(list)) {
        if (!m_helpOut.IsEmpty()) {
            SetOutputToBatchFile(false);
            return false;
        }
        ok = false;
    }
    if (!ok) {
        AppendSyntaxBlock(kUsage);
        // Nothing ran: an existing output file stays as it was, and the
        // messages go to the console.
        SetOutputToBatchFile(false);
        return false;
    }

    CZQStringList lines;
    GetCommandList(content, lines);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        const uint32_t messageBefore = m_message.GetLength();
        const uint32_t helpBefore = m_helpOut.GetLength();
        const bool lineOk = ParseLine(*lines.GetStringAt(i));
        if (m_message.GetLength() != messageBefore || m_helpOut.GetLength() != helpBefore) FlushOutput();
        if (!lineOk) {
            SetOutputToBatchFile(false);
            return false;
        }
    }
    // A warning left over from the batch's own options that no line's flush
    // took is shown now; the run cycle empties the buffers of a command that
    // parsed. Buffers a flush emptied already add no line.
    if (!m_message.IsEmpty() && m_message.Compare(kPrefix) != 0) FlushOutput();
    return true;
}

bool CMOXCLIBatch::ParseOwnOptions(const CZQStringList& list) {
    const std::vector<CMOXCLIOption> options = {OptCall('o', [this](const CZQString& value) {
        m_outputGiven = value;
        if (!CMOXCLIParseUtils::ParseOutputFile(value, m_outputFile, m_message)) return false;
        TakeOutputFile(value);
        return true;
    })};
    return RunOptionTable(list, 4, options, WordHandler(), std::string("\nSyntax:\n") + kUsage + kDescription) ==
           kLoopDone;
}

void CMOXCLIBatch::TakeOutputFile(const CZQString& value) {
    // The file is emptied only when the batch runs; here it is only checked
    // that it can be written in place: never through a link, never a folder.
    const std::string path = Std(m_outputFile.GetFileName());
    bool replaceable = true;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            replaceable = false;
        } else {
            int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0)
                replaceable = false;
            else
                ::close(fd);
        }
    }
    if (replaceable) {
        SetOutputToBatchFile(true);
        m_outputStarted = false;
        return;
    }
    SetOutputToBatchFile(false);
    m_message.Append(value.GetSafeStringPtr());
    m_message.Append(" cannot be overridden.\n");
}

bool CMOXCLIBatch::ParseLine(const CZQString& line) {
    if (line.GetLength() > kMaxLineBytes) {
        m_message.Append("A command line in the input text file is longer than ");
        m_message.Append(std::to_string(kMaxLineBytes).c_str());
        m_message.Append(" bytes.\n");
        return false;
    }
    CZQString full("tmox ");
    full += line;
    CZQStringList arguments;
    const bool split = GetCmdArguments(full, arguments);
    const CZQString* name = arguments.GetStringAt(2);
    if (!name) return false;
    if (const CMOXCLICommandEntry* entry = FindCLICommandEntry(*name)) {
        for (const char* refused : kRefusedClasses) {
            if (std::strcmp(entry->className, refused) == 0) {
                m_message.Append("command ");
                m_message.Append(entry->names[0]);
                m_message.Append(" not allowed in input text file.\n");
                return false;
            }
        }
    }
    if (!split) return false;
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(*name));
    if (!command) {
        m_message.Append(name->GetSafeStringPtr());
        m_message.Append(" is not a subcommand!");
        return false;
    }
    // The one connection is made with the batch's logon settings; say so
    // once when a line names its own.
    for (uint32_t i = 3; !m_warnedLineLogon && i <= arguments.GetCount(); ++i) {
        const char letter = OptionLetter(*arguments.GetStringAt(i));
        if (letter == 'y' || letter == 'z') {
            m_message.Append(
                "The -y and -z options in the input text file are ignored: every command uses the logon "
                "settings of the batch.\n");
            m_warnedLineLogon = true;
        }
    }
    if (!command->Parse(arguments)) {
        m_message.Append(command->GetMessage().GetSafeStringPtr());
        command->EmptyBuffers();
        return false;
    }
    command->SetOutputToBatchFile(IsOutputToFile());
    m_commands.push_back(std::move(command));
    return true;
}

void CMOXCLIBatch::GetCommandList(const CZQString& content, CZQStringList& lines) {
    const std::string text = Std(content) + "\n";
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        CZQString piece = Z(text.substr(start, i - start));
        piece.StripWhiteSpace();
        if (!piece.IsEmpty()) lines.AddStringToList(piece);
        start = i + 1;
    }
}

bool CMOXCLIBatch::GetCmdArguments(const CZQString& line, CZQStringList& arguments) {
    const std::string text = Std(line);
    std::string current;
    uint32_t quotes = 0;
    auto finish = [&]() {
        CZQString argument = Z(current);
        argument.StripWhiteSpace();
        if (!argument.IsEmpty()) arguments.AddStringToList(argument);
        current.clear();
        quotes = 0;
    };
    for (char c : text) {
        if (c == ' ' && quotes % 2 == 0) {
            finish();
            continue;
        }
        if (c == '"') ++quotes;
        current += c;
    }
    const bool paired = quotes % 2 == 0;
    finish();
    if (!paired) m_message.Append("Double quotation not paired in one command line.\n");
    return paired;
}

// ---------------------------------------------------------------- running

bool CMOXCLIBatch::ProcessCommand() {
    EmptyBuffers();
    if (IsOutputToFile() && !StartOutputFile()) {
        SetOutputToBatchFile(false);
        for (auto& command : m_commands) command->SetOutputToBatchFile(false);
        m_message = kPrefix;
        m_message.Append(m_outputGiven.GetSafeStringPtr());
        m_message.Append(" cannot be overridden.\n");
        FlushOutput();
    }
    bool allOk = true;
    for (auto& command : m_commands) {
        command->EmptyBuffers();
        command->SetTMOXUserName(m_userName);
        command->SetTMOXPassWord(m_password);
        command->SetTMOXServerAddr(m_serverAddress);
        command->SetTMOXServerPort(m_serverPort);
        const bool ok = command->ProcessCommand();
        if (!ok) {
            allOk = false;
            if (!command->GetMessage().IsEmpty()) m_message.Append(command->GetMessage().GetSafeStringPtr());
        }
        if (!command->GetHelpOutMessage().IsEmpty())
            m_helpOut.Append(command->GetHelpOutMessage().GetSafeStringPtr());
        command->EmptyBuffers();
        // Messages the command wrote as it ran end their line as those it
        // left in its buffer do, so that the next line's start on their own.
        if (!m_message.IsEmpty() || !m_helpOut.IsEmpty() || command->MessagesWritten()) FlushOutput();
    }
    return allOk && !m_outputFailed;
}

void CMOXCLIBatch::FlushOutput() {
    const CZQString& out = GetHelpOutMessage();
    if (IsOutputToFile()) {
        // Results that did not reach the file are reported once, and the
        // batch fails.
        if (!out.IsEmpty() && !WriteInStr(out) && !m_outputFailed) {
            m_outputFailed = true;
            m_message.Append(kPrefix);
            m_message.Append(m_outputGiven.GetSafeStringPtr());
            m_message.Append(" cannot be written.\n");
        }
    } else {
        // On the console every flush ends a line on standard output, also
        // when it carries only a message.
        VRWriteConsoleSafe(vrcout, out);
        vrcout << vr_endl;
    }
    VRWriteConsoleSafe(vrcerr, GetMessage());
    vrcerr << vr_endl;
    EmptyBuffers();
}

// ---------------------------------------------------------------- output file

int CMOXCLIBatch::OpenOutputFile(int extraFlags) const {
    const CZQString& path = m_outputFile.GetFileName();
    if (path.IsEmpty()) return -1;
    int fd = ::open(path.GetSafeStringPtr(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool CMOXCLIBatch::StartOutputFile() {
    int fd = OpenOutputFile(O_TRUNC);
    if (fd < 0) return false;
    ::close(fd);
    m_outputStarted = true;
    return true;
}

bool CMOXCLIBatch::WriteInStr(const CZQString& text) {
    if (!m_outputStarted && !StartOutputFile()) return false;
    int fd = OpenOutputFile(O_APPEND);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, text.GetSafeStringPtr(), text.GetLength());
    return ::close(fd) == 0 && ok;
}
