// CMOXCLILs: "tmox ls" lists a repository (optionally recursively) or the
// files that match a search, one line per file with its local status,
// optional server version, file type and last check-in date, and a line per
// check-out. Searches travel as a rule filter that the server evaluates.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

struct CMOXFileListing;
class CMOXNamedFilter;

class CMOXCLILs : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription1;
    static const char* const kDescription2;

    CMOXCLILs();
    ~CMOXCLILs() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    // Writes the listing of a reply; callers without a console override it
    // to keep the list.
    virtual void ProcessResult(CMOXFileListing* listing, bool filtered, const CZQString& branch,
                               int32_t comparisonMethod);

    // The file type text of a file list item's type code.
    static const char* FileTypeText(int32_t type);
    // The item as the request sends it: the search rewrite of "/" and of
    // slashes next to blanks.
    static CZQString RewriteSearchItem(const CZQString& item);
    // Appends one file line (without the check-out line).
    static void AppendFileLine(CZQString& out, const CZQString& name, const CZQString& status,
                               const CZQString* version, int32_t type, const CZQString& date);

    // ---- options (public for callers without a command line) ----
    CZQString m_item;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    CZQString m_checkoutUser;
    bool m_showWorkingDirs = false;
    bool m_requestFlag = false;
    uint32_t m_customFieldId = 0;
    CZQString m_customFieldValue;
    bool m_caseSensitiveFileName = false;
    CZQString m_commentText;
    int32_t m_eventType = 0;
    bool m_caseSensitiveComment = false;
    bool m_regexFileName = false;
    bool m_regexComment = false;
    bool m_caseSensitiveLabel = false;
    bool m_regexLabel = false;
    CZQString m_labelText;
    CZQString m_statusLetters;
    CZQString m_filterName;
    bool m_showVersions = false;
    // A listed working folder whose files could not be compared (named).
    bool m_folderRefused = false;
    bool m_notAFile = false;  // a FIFO (a socket, a device) stood where a listed file belongs
    // A check-in cut off in a listed folder could not be finished (said).
    bool m_unfinished = false;

protected:
    // The rules of a search, added to the filter.
    void BuildRules(CMOXNamedFilter& filter, const CZQString& fileName);
    // The custom field rule for the given id and value; null when the
    // definition cannot be found or its type has no rule.
    class CMOXRule* MakeCustomFieldRule();
    // A check-in cut off in a working folder is finished before the folder's
    // files are shown (CMOXTransferEngine::FinishKilledCheckins); what it
    // says goes out first.
    void FinishKilledCheckins(const CZQString& workDir, const CZQString& branch, const CZQString& repository);
};
