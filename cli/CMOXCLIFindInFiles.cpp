/*
 * Searches file contents on the server and lists each matching file with its match count, page by
 * page. Parse collects the switches and the search text in m_options; ProcessCommand fills in a
 * missing branch or repository from the current directory's hidden file, adds the cloaked
 * repositories to leave out and requests the first page. ProcessResult prints a page and, while
 * more are announced and the user agrees, calls ProcessQuery for the next. Pages travel between
 * these methods as raw pointers whose ownership moves with the call.
 */
#include "cli/CMOXCLIFindInFiles.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/vr_outstream.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"

const char* const CMOXCLIFindInFiles::kUsage =
    "tmox findinfiles [SearchText] [-bBranch] [-h] [-pRepository] [-r] [-c] [-e]\n"
    " [-f] [-l] [-m] [-w|-x] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: fif\n";

const char* const CMOXCLIFindInFiles::kDescription =
    "\n"
    "Description:\n"
    "Search file contents using a specific text phrase or regular expression.\n"
    "\n"
    "SearchText: Text to search for. Use quotes in Unix if SearchText includes\n"
    "              wildcard or regular expression characters.\n"
    "-b:   Branch that contains the files or repository. If not specified, the\n"
    "      default working directory branch is used.\n"
    "-c:   Search cloaked repositories. By default, no cloaked repositories are\n"
    "      searched.\n"
    "-e:   Exclude the specified file extensions. Separate file extensions with a\n"
    "      comma. If not specified, no extensions are excluded.\n"
    "-f:   Search only for the specified file extensions. Separate file extensions\n"
    "      with a comma. If not specified all files are searched.\n"
    "-h:   Display online help for this command.\n"
    "-l:   Limit search results to the specified number. By default, the first 50\n"
    "      search results are displayed.\n"
    "-m:   Perform a case-sensitive search.\n"
    "-p:   Full path to the repository to search.\n"
    "-r:   Recursively search all files in the repository.\n"
    "-w:   Interpret search text as a wildcard expression. Cannot be used with -x.\n"
    "-x:   Interpret search text as a regular expression. Cannot be used with -w.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION
    "\n"
    "Examples:\n"
    "tmox fif \"lgpl license\" -bProductA -pSubProject\n"
    "      Display list of files that contain the string \"lgpl license\" in the\n"
    "      ProductA branch and SubProject repository\n"
    "tmox fif \"new CustomObject\" -bProductA -pSubProject -r -m\n"
    "      Display list of files that contain \"new CustomObject\" using the exact \n"
    "      case specified in the ProductA branch and SubProject repository and all \n"
    "      subrepositories.\n";

// The gap in the rule belongs to the column break made by the header and row formats, so the three
// have to change together.
const char* const CMOXCLIFindInFiles::kRule =
    "------------------------------------------------------------------- -----------\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

// The format must take exactly two strings, which is why counts are converted to text first. The
// result holds at most 1023 bytes.
std::string Format(const char* format, const std::string& a, const std::string& b) {
    char line[1024];
    std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
    return line;
}

}  // namespace

// A lone "-" is an option without a letter here, not a word.
CMOXCLIFindInFiles::CMOXCLIFindInFiles() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIFindInFiles::~CMOXCLIFindInFiles() = default;

bool CMOXCLIFindInFiles::Parse(const CZQStringList& list) {
    BeginParse("findinfiles");
    const uint32_t count = list.GetCount();
    // With no arguments m_options is not created here. ProcessCommand then returns false with an
    // empty message once branch and repository are settled.
    if (count < 3) return true;
    // Has to exist before the option table is built, because the extension entries bind references
    // to its lists. Existing options are kept, not reset.
    if (!m_options) m_options.reset(new CMOXFindInFilesSearchOptions());
    using PU = CMOXCLIParseUtils;
    // A search switch: any form the flag parser takes turns it on.
    auto on = [this](char letter, const char* name, uint8_t CMOXFindInFilesSearchOptions::*field) {
        // The pointer to member lets one helper serve five switches. The parsed flag only checks
        // the value's form; its result is not used.
        return OptOwnText(letter, [this, name, field](const CZQString& value, CZQString& error) {
            bool flag = false;
            if (!PU::ParseBoolOption(value, name, flag, error)) return false;
            (*m_options).*field = 1;
            return true;
        });
    };
    auto extensions = [this](char letter, const char* name, CZQStringList& target) {
        return OptOwnText(letter, [name, &target](const CZQString& value, CZQString& error) {
            // Parsed into a local list so that a bad value leaves the target alone. A non-empty
            // list replaces the earlier one instead of adding to it, and an empty one changes
            // nothing.
            CZQStringList given;
            if (!PU::ParseFileExtensionList(value, name, given, error)) return false;
            if (given.GetCount() > 0) {
                target.EmptyListAndDeleteContents();
                for (uint32_t k = 1; k <= given.GetCount(); ++k)
                    target.AddStringToList(*given.GetStringAt(k));
            }
            return true;
        });
    };
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       if (!PU::ParseBranch(value, m_branch, nullptr, error)) return false;
                       m_branch.StripWhiteSpace();
                       return true;
                   }),
        on('c', "cloaked", &CMOXFindInFilesSearchOptions::m_searchCloaked),
        extensions('e', "excluded extensions", m_options->m_excludedExtensions),
        extensions('f', "included extensions", m_options->m_includedExtensions),
        OptOwnText('l',
                   [this](const CZQString& value, CZQString& error) {
                       long limit = 0;
                       if (!PU::ParseLongNumber(value, "result limit", limit, error)) return false;
                       // Values above 32 bits are capped instead of wrapping: 5000000000 becomes
                       // 4294967295, where a plain cast would give 705032704.
                       m_options->SetSearchLimit(limit > 0xFFFFFFFFL ? 0xFFFFFFFFu
                                                                     : static_cast<uint32_t>(limit));
                       return true;
                   }),
        on('m', "case sensitive", &CMOXFindInFilesSearchOptions::m_matchCase),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseRepository(value, "Repository", m_repository, error, true);
                   }),
        on('r', "recursive", &CMOXFindInFilesSearchOptions::m_recursive),
        on('w', "wildcard", &CMOXFindInFilesSearchOptions::m_wildcards),
        on('x', "regular expression", &CMOXFindInFilesSearchOptions::m_regularExpression),
    };
    // Accepts the search text once; the message is for a second word.
    const WordHandler text =
        OneItemWord("SearchText already specified.\n", [this](const CZQString& word, CZQString& error) {
            return PU::ParseString(word, "SearchText", m_options->m_searchText, error, false);
        });
    const LoopResult result = RunOptionTable(list, 3, options, text, UsageHelp(kUsage, kDescription));
    if (result == kLoopHelp) {
        // A help request leaves only the help text.
        m_message.Empty(0);
        return false;
    }
    // The outcome is kept and not returned at once, so that the -w and -x conflict is reported
    // even after another option failed. Either way the syntax block is appended a single time.
    const bool ok = result == kLoopDone;
    if (m_options->m_wildcards && m_options->m_regularExpression) {
        m_message.Append("-w parameter cannot be specified with the -x parameter.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLIFindInFiles::ProcessCommand() {
    // The working values start as the given ones and may be overwritten from the hidden file
    // below. The given ones are filled only where empty: with -b alone, the branch stays and just
    // the repository comes from the directory. With both given, the directory is not looked at.
    m_workingBranch = m_branch;
    m_workingRepository = m_repository;
    if (m_repository.IsEmpty() || m_branch.IsEmpty()) {
        CZQString current;
        if (!zq_getcwd(current)) {
            m_message.Append(
                "an error occurred reading the hidden file, please specify a repository and branch.\n");
            return false;
        }
        CMOXClientHiddenFile metadata(current);
        if (!metadata.DoesHiddenFileExist()) {
            m_message = "Could not determine -p or -b option from current directory, please specify a repository and "
                        "branch.\n";
            return false;
        }
        metadata.GetMOXBranchAndRepository(m_workingBranch, m_workingRepository);
        if (m_branch.IsEmpty()) m_branch = m_workingBranch;
    }
    if (m_repository.IsEmpty()) m_repository = m_workingRepository;
    if (!m_options) {
        m_message.Empty(0);
        return false;
    }
    m_options->m_branch = m_branch;
    m_options->m_repository = m_repository;
    // The list is emptied first so that a repeated run does not pile up entries. It depends on the
    // branch and repository, so it must be built after both are settled.
    if (!m_options->m_searchCloaked) {
        m_options->m_cloakedRepositories.EmptyListAndDeleteContents();
        BuildCloakedRepoListForRepo(m_branch, m_repository, m_options->m_cloakedRepositories);
    }
    CMOXFindInFilesFileMatchList* page = nullptr;
    bool more = false;
    CZQString message;
    // On failure page is still null here, so there is nothing to free.
    if (!ProcessQuery(page, more, message)) {
        m_message = message;
        return false;
    }
    // Ownership of page passes to ProcessResult, so it must not be used or deleted after this
    // call.
    const bool ok = ProcessResult(page, more, message);
    if (!message.IsEmpty()) m_message = message;
    return ok;
}

// Fetches one page. On success the old page is deleted and replaced, so the caller must own it and
// hold no other pointer to it; null is fine. On failure page and more keep their values, and the
// status and message are set. m_unprocessed is a member passed to each request, so its content
// carries over from one page to the next.
bool CMOXCLIFindInFiles::ProcessQuery(CMOXFindInFilesFileMatchList*& page, bool& more, CZQString& message) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXFindInFilesFileMatchList> matches;
    bool moreToCome = false;
    const CMOXResult result = MOXFindInFiles(channel, *m_options, m_unprocessed, matches, moreToCome);
    if (!result.Ok()) {
        m_lastCommandStatus = result.status;
        message = "findinfiles error: ";
        message += result.text;
        return false;
    }
    delete page;
    page = matches.release();
    more = moreToCome;
    return true;
}

bool CMOXCLIFindInFiles::ProcessResult(CMOXFindInFilesFileMatchList* first, bool more, CZQString& message) {
    std::unique_ptr<CMOXFindInFilesFileMatchList> page(first);
    // No matches is a success without any output, not even the header.
    if (!page || page->GetCount() == 0) return true;
    m_helpOut.Append(Z(Format("%-66s  %s\n", "File Path", "Match Count")));
    m_helpOut.Append(kRule);
    for (uint32_t i = 1; page && i <= page->GetCount(); ++i) {
        // A null entry prints no row, but the paging check below still runs for it, so a null last
        // entry does not end the listing early.
        if (const CMOXFindInFilesFileMatch* match = page->FetchMOXFindInFilesFileMatchAt(i))
            m_helpOut.Append(GetMatchOutputString(match));
        // Only the last entry of a page goes on to the question, and only if more pages were
        // announced. With 50 entries that is i = 50.
        if (i != page->GetCount() || !more) continue;
        // Puts the rows collected so far on screen before the question about them is asked.
        FlushOutput();
        CZQString answer, ignored;
        CMOXCLIParseUtils::PromptForInput("See more results? [Y]/n\n", answer, ignored, true);
        // The end of input answers no.
        if (answer.IsEmpty() && CMOXCLIParseUtils::ConsoleInputEnded()) break;
        // Just pressing Enter means yes, as the [Y] in the prompt says; an answer other than y
        // ends the listing.
        if (!answer.IsEmpty() && answer.Compare("y", true) != 0) break;
        // ProcessQuery deletes the old page itself on success, so the unique_ptr has to let go
        // first or the page would be freed twice. After a failure the same pointer is taken back.
        CMOXFindInFilesFileMatchList* next = page.release();
        if (!ProcessQuery(next, more, message)) {
            // The pages listed stand; the failure is reported on its own.
            page.reset(next);
            VRWriteConsoleSafe(vrcerr, message);
            vrcerr << vr_endl;
            // Emptied so that ProcessCommand does not take it over into m_message as well. The
            // listing still returns true, while m_lastCommandStatus keeps the status of the failed
            // request.
            message.Empty(0);
            break;
        }
        page.reset(next);
        // Listing goes on with the first entry of the new page.
        i = 0;
        // A null page ends the listing here. An empty one ends it through the loop condition,
        // since i becomes 1 and the count is 0, even if more was announced.
        if (!page) break;
    }
    return true;
}

// A null match gives a row with an empty path and the count 0.
CZQString CMOXCLIFindInFiles::GetMatchOutputString(const CMOXFindInFilesFileMatch* match) const {
    std::string path;
    if (const CMOXFileListObj* item = match ? match->GetFileListObj() : nullptr)
        path = Std(item->m_repositoryPath) + "/" + Std(item->m_name);
    const std::string count = std::to_string(match ? match->GetMatchedLinesCount() : 0);
    // The path is padded to 67 and followed by one space, so the count starts after 68 characters,
    // just as the header's 66 plus two spaces. A longer path is not shortened to fit and moves the
    // count to the right.
    return Z(Format("%-67s %s\n", path, count));
}
