// The interface's query commands: property keeps the file or repository of
// the server's reply, ls its file list, lsmainline the mainline names and
// history the events it selects, for the conversion instead of describing
// them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIHistory.h"
#include "cli/CMOXCLILs.h"
#include "cli/CMOXCLIMkbaserepository.h"
#include "cli/CMOXCLIProperty.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"

class CMOXAPIProperty : public CMOXAPICommand<CMOXCLIProperty> {
public:
    // item: a file name, or empty for the repository itself.
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                 const CZQString& repository);
    // A file with custom field values also fetches their definitions.
    void ProcessFileResult(CMOXItemProperties* properties) override;
    void ProcessRepoResult(CMOXItemProperties* properties) override;

    // Null when the reply carried none.
    const CRepositoryFile* File() const { return m_file.get(); }
    const CRepositoryObj* Repository() const { return m_repositoryObj.get(); }

private:
    std::unique_ptr<CRepositoryFile> m_file;
    std::unique_ptr<CRepositoryObjStub> m_repositoryObj;
};

class CMOXAPILs : public CMOXAPICommand<CMOXCLILs> {
public:
    // checkoutUser and label empty: no such selection.
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                 const CZQString& item, bool recursive, bool regularExpression, const CZQString& checkoutUser,
                 const CZQString& label);
    // Every search selection: a custom field value (id and value taken only
    // when given), event text and type, the match-case and
    // regular-expression choices for file name, event text and label, label
    // text, status letters and a named filter. Empty texts, 0 and false
    // select nothing.
    struct Search {
        CZQString checkoutUser;
        bool customFieldGiven = false;
        uint32_t customFieldId = 0;
        CZQString customFieldValue;
        CZQString eventText;
        int32_t eventType = 0;
        bool matchCaseFileName = false;
        bool matchCaseEvent = false;
        bool matchCaseLabel = false;
        bool regexFileName = false;
        bool regexEvent = false;
        bool regexLabel = false;
        CZQString label;
        CZQString statusLetters;
        CZQString filterName;
    };
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 bool recursive, const Search& search);
    // Keeps the list and fetches the workflow states, and the custom field
    // definitions when an entry holds values.
    void ProcessResult(CMOXFileListing* listing, bool filtered, const CZQString& branch,
                       int32_t comparisonMethod) override;
    // Null when no list came back.
    const CMOXFileList* Files() const { return m_files.get(); }

private:
    std::unique_ptr<CMOXFileList> m_files;
};

class CMOXAPILsbaserepository : public CMOXAPICommand<CMOXCLILsbaserepository> {
public:
    void SetArgs(TMOXContext* context) { m_context = context; }
    void AddMainlineToResults(const CZQString& name) override { m_names.push_back(name); }
    const std::vector<CZQString>& Names() const { return m_names; }

private:
    std::vector<CZQString> m_names;
};

class CMOXAPIHistory : public CMOXAPICommand<CMOXCLIHistory> {
public:
    // action 0: every action; from and to unset, and versions "scratch" and
    // "current": no range.
    void SetArgs(TMOXContext* context, const CZQString& item, int16_t action, const CZQString& branch,
                 const CZQString& repository, bool includeStateChanges, bool includeCustomFieldChanges,
                 const CVRDateTime& from, const CVRDateTime& to, const CZQString& fromVersion,
                 const CZQString& toVersion);
    // Keeps copies of the events inside the ranges, of the action, without
    // the state and custom field changes not asked for, and notes whether
    // the reply said more follow (its flag byte).
    void ProcessHistoryResponse(const CMOXFileHistory* history, CZQStringList& visited) override;
    // Null when the reply carried no event list.
    const std::vector<std::unique_ptr<CMOXEvent>>* Events() const { return m_hasList ? &m_events : nullptr; }
    // Whether the reply said there is more history than it carried.
    bool HasMore() const { return m_more; }

private:
    int16_t m_action = 0;
    bool m_hasList = false;
    bool m_more = false;
    std::vector<std::unique_ptr<CMOXEvent>> m_events;
};
