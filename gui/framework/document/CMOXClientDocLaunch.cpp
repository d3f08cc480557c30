// Starting the user's external tools from a command template. The template
// is split into arguments first (at blanks outside double quotes, the quotes
// removed) and each argument is then filled in one pass, so a file name or a
// title stays one argument whatever it holds and is never read again for
// placeholders.
#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

#include "foundation/files/CVRProcess.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXWorkingDirList.h"

namespace {

constexpr int kStartWaitMs = 30000;

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Text(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned>(s.size())); }

// One word of the template: its text without the quotes, and whether it is
// kept when it fills to nothing (it was quoted, or it starts with a file
// placeholder, which a blank before it would have quoted).
struct Word {
    std::string text;
    bool keepEmpty = false;
};

bool StartsWithFilePlaceholder(const std::string& text) {
    return text.size() >= 2 && text[0] == '%' && (text[1] == '1' || text[1] == '2' || text[1] == '3');
}

std::vector<Word> SplitTemplate(const std::string& command) {
    std::vector<Word> words;
    Word current;
    bool inQuotes = false, have = false;
    auto finish = [&]() {
        if (have) {
            current.keepEmpty = current.keepEmpty || StartsWithFilePlaceholder(current.text);
            words.push_back(current);
        }
        current = Word();
        have = false;
    };
    for (char c : command) {
        if (c == '"') {
            inQuotes = !inQuotes;
            current.keepEmpty = have = true;
        } else if (c == ' ' && !inQuotes) {
            finish();
        } else {
            current.text += c;
            have = true;
        }
    }
    finish();
    return words;
}

struct Values {
    std::string files[3];
    std::string switches;
    std::string titles[3];
};

// A file name that starts with "-" is given as "./" and the name, so that a
// tool cannot take it for an option.
std::string FileValue(const std::string& file, bool startsArgument) {
    return startsArgument && !file.empty() && file[0] == '-' ? "./" + file : file;
}

std::string Fill(const std::string& text, const Values& values) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '%') {
            out += text[i];
        } else if (next >= '1' && next <= '3') {
            out += FileValue(values.files[next - '1'], out.empty());
            ++i;
        } else if (next >= '4' && next <= '6') {
            out += values.titles[next - '4'];
            ++i;
        } else if (next == 'z') {
            out += values.switches;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void AddArgument(CZQStringList& arguments, const std::string& text) { arguments.AddStringToList(Text(text)); }

}  // namespace

bool CMOXClientDoc::ExpandExternalAppCommand(const CZQString& command, const CZQString& file1,
                                             const CZQString& file2, const CZQString& file3,
                                             const CZQString& switches, const CZQString& title1,
                                             const CZQString& title2, const CZQString& title3,
                                             CZQStringList& arguments) {
    arguments.EmptyListAndDeleteContents();
    const std::string text = Bytes(command);
    std::vector<Word> words = SplitTemplate(text);
    if (words.empty()) return false;
    const Values values{{Bytes(file1), Bytes(file2), Bytes(file3)},
                        Bytes(switches),
                        {Bytes(title1), Bytes(title2), Bytes(title3)}};
    const bool namesFiles = text.find("%1") != std::string::npos || text.find("%2") != std::string::npos ||
                            text.find("%3") != std::string::npos;
    if (!namesFiles) {
        for (int i = 0; i < 3; ++i)
            if (!values.files[i].empty()) words.push_back(Word{"%" + std::to_string(i + 1), true});
    }
    for (const Word& word : words) {
        if (word.text == "%z" && !word.keepEmpty) {
            // The switches text is a command-line fragment of its own.
            CVRProcess::SplitCommandLine(switches, arguments);
            continue;
        }
        const std::string filled = Fill(word.text, values);
        if (!filled.empty() || word.keepEmpty) AddArgument(arguments, filled);
    }
    return arguments.GetCount() > 0;
}

bool CMOXClientDoc::LaunchExternalApp(const CZQString& command, const CZQString& file1, const CZQString& file2,
                                      const CZQString& file3, const CZQString& switches, const CZQString& title1,
                                      const CZQString& title2, const CZQString& title3) {
    const std::vector<Word> words = SplitTemplate(Bytes(command));
    if (words.empty()) return false;
    const std::string& program = words.front().text;
    const bool bundle = program.size() >= 4 && program.compare(program.size() - 4, 4, ".app") == 0;
    if (bundle || CheckMacFileType(Text(program)) == kMOXFileTypeMacBinary)
        return VRLaunchApplicationWithDocuments(Text(program), file1, file2, file3);
    CZQStringList arguments;
    if (!ExpandExternalAppCommand(command, file1, file2, file3, switches, title1, title2, title3, arguments))
        return false;
    QStringList rest;
    for (uint32_t i = 2; i <= arguments.GetCount(); ++i) rest << ToQString(*arguments.GetStringAt(i));
    auto* process = new QProcess();
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     &QObject::deleteLater);
    process->start(ToQString(*arguments.GetStringAt(1)), rest, QIODevice::ReadWrite);
    if (process->waitForStarted(kStartWaitMs)) return true;
    delete process;
    return false;
}

bool CMOXClientDoc::LaunchExternalAppWithFileResp(const CZQString& command, const CZQString& file1,
                                                  const CZQString& file2, const CZQString& file3,
                                                  const CZQString& switches, const CZQString& title1,
                                                  const CZQString& title2, const CZQString& title3,
                                                  CZQRequestFileTransferResponse*& first,
                                                  CZQRequestFileTransferResponse*& second) {
    CZQStringList arguments;
    if (!ExpandExternalAppCommand(command, file1, file2, file3, switches, title1, title2, title3, arguments))
        return false;
    return m_processManager.RunProcess(arguments, first, second);
}

bool CMOXClientDoc::LaunchExternalAppUsingVRProcess(const CZQString& command, const CZQString& file1,
                                                    const CZQString& file2, const CZQString& file3,
                                                    const CZQString& switches, const CZQString& title1,
                                                    const CZQString& title2, const CZQString& title3,
                                                    CVRProcess*& process, bool& started) {
    started = false;
    CZQStringList arguments;
    if (!ExpandExternalAppCommand(command, file1, file2, file3, switches, title1, title2, title3, arguments))
        return false;
    process = new CVRProcess();
    process->AddCurrentProcessEnvToEnvList();
    process->SetArguments(arguments);
    started = process->Exec();
    return started;
}
