// CMOXCLIFindInFiles: "tmox findinfiles" (alias "fif") searches the file
// contents of a branch and repository on the server for a text, a wildcard
// expression or a regular expression, and lists each matching file with its
// number of matching lines, one page at a time; between pages it asks
// whether to fetch more.
#pragma once

#include <memory>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXFindInFilesSearchOptions;
class CMOXFindInFilesUnprocessedMatchList;
class CMOXFindInFilesFileMatchList;
class CMOXFindInFilesFileMatch;

class CMOXCLIFindInFiles : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kRule;

    CMOXCLIFindInFiles();
    ~CMOXCLIFindInFiles() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Fetches the next page into page (the previous one is freed); more tells
    // whether further pages exist. False with the message set on failure.
    virtual bool ProcessQuery(CMOXFindInFilesFileMatchList*& page, bool& more, CZQString& message);
    // Lists the page (taking it over) and, when asked, the pages after it.
    virtual bool ProcessResult(CMOXFindInFilesFileMatchList* page, bool more, CZQString& message);

    // One output line: the file's path and its number of matched lines.
    CZQString GetMatchOutputString(const CMOXFindInFilesFileMatch* match) const;

    // ---- parsed settings ----
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CMOXFindInFilesSearchOptions* GetSearchOptions() const { return m_options.get(); }

private:
    CZQString m_branch;
    CZQString m_repository;
    std::unique_ptr<CMOXFindInFilesSearchOptions> m_options;
    std::unique_ptr<CMOXFindInFilesUnprocessedMatchList> m_unprocessed;
    CZQString m_workingBranch;
    CZQString m_workingRepository;
};
