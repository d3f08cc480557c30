// tmox cruisecontrol (alias cc) prints the files of a repository that changed
// within a time range in the line format a build server parses: a "total-N"
// line, then one "<name><path><version><action><time><comment><author><mail>"
// line per change, each sent out as soon as it is built.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXEvent;
class CMOXFileListObj;
struct CMOXRangeUser;

class CMOXCLICruiseControl : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLICruiseControl();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The pattern as it is sent: without a regular expression backslashes
    // become slashes and leading slashes go; then an empty pattern or "/"
    // becomes "*", and blanks next to a slash turn that slash into "*".
    static CZQString PreparePattern(const CZQString& item, bool regularExpression);
    // The action word of an event type.
    static const char* ActionText(int16_t eventType);
    // A field of a change line: "<" and ">" become "{" and "}", line ends and
    // other control characters blanks; with trim (the comment) the ends are
    // trimmed.
    static CZQString LineField(const CZQString& text, bool trim);
    // The change line of a file and its event (user may be null).
    static CZQString ChangeLine(const CMOXFileListObj& file, const CMOXEvent& event, const CMOXRangeUser* user);
    // "YYYYMMDDhhmmss" in local time.
    static CZQString LocalStamp(const CVRDateTime& when);

    const CZQString& GetItem() const { return m_item; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CVRDateTime& GetStart() const { return m_start; }
    const CVRDateTime& GetEnd() const { return m_end; }
    bool GetRecursive() const { return m_recursive; }
    bool GetMatchCase() const { return m_matchCase; }
    bool GetRegularExpression() const { return m_regularExpression; }
    uint64_t GetResultLimit() const { return m_resultLimit; }

protected:
    CZQString m_item;
    CZQString m_branch;
    CZQString m_repository;
    CVRDateTime m_start;
    CVRDateTime m_end;
    bool m_recursive = false;
    bool m_matchCase = false;
    bool m_regularExpression = false;
    uint64_t m_resultLimit = 0;
};
