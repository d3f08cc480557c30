// CMOXCLIHistory: "tmox history" lists the history events of one file (with
// optional expansion into the branches its changes came from, filtered on the
// client by action, user, version range and date range) or, with -f or -r,
// the events of a repository page by page.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXEvent;
class CMOXEventContainer;
class CMOXFileHistory;
struct CMOXRepositoryHistoryPage;

class CMOXCLIHistory : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kColumnHeader;
    // Events asked for per repository-history page.
    static constexpr int32_t kPageSize = 5000;

    CMOXCLIHistory();
    ~CMOXCLIHistory() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;

    // Prints the history reply of a file; visited holds the branches already
    // expanded (empty at the top). Nothing for a null reply.
    virtual void ProcessHistoryResponse(const CMOXFileHistory* history, CZQStringList& visited);
    // Prints one page of a repository's history and advances the paging
    // cursors. Nothing for a null reply.
    virtual void ProcessRepositoryHistoryResponse(const CMOXRepositoryHistoryPage* page);

    bool ProcessCommandAsRepositoryHistory();
    // The user, version and date filters. formerNames: the former user names
    // of the user named by -u (may be null).
    bool AreUserVersionDateSelected(const CMOXEvent* event, const CZQStringList* formerNames) const;
    // Applies the action filter and prints the event's line (after the lines
    // of its expansion); false when the event is not printed.
    bool FilterAndFormatEventForOuputWithExpand(const CMOXEvent* event, int16_t level,
                                                const CMOXFileHistory* history, CZQStringList& visited);
    void ExpandEvent(const CMOXEvent* event, int16_t level, const CMOXFileHistory* history,
                     CZQStringList& visited);
    void PrintEventContainer(const CMOXEventContainer* container);

    // ---- parsed settings (read by tests and the programming interface) ----
    const CZQString& GetItem() const { return m_item; }
    const CZQString& GetActionFilter() const { return m_actionFilter; }
    const CZQString& GetBranch() const { return m_branch; }
    const CVRDateTime& GetDateFrom() const { return m_dateFrom; }
    const CVRDateTime& GetDateTo() const { return m_dateTo; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQString& GetUserFilter() const { return m_userFilter; }
    bool IsUserFilterGiven() const { return m_userFilterGiven; }
    const CZQString& GetVersionFrom() const { return m_versionFrom; }
    const CZQString& GetVersionTo() const { return m_versionTo; }
    bool GetShowCustomFieldChanges() const { return m_showCustomFieldChanges; }
    bool GetShowWorkflowChanges() const { return m_showWorkflowChanges; }
    int16_t GetExpansionDepth() const { return m_expansionDepth; }
    bool GetLongComments() const { return m_longComments; }
    bool IsRepositoryHistory() const { return m_repositoryHistory; }
    bool IsRecursive() const { return m_recursive; }
    bool GetIncludeFileEvents() const { return m_includeFileEvents; }

protected:
    // Whether name is the -u user or one of its former names.
    bool IsFilteredUser(const CZQString& name, const CZQStringList* formerNames) const;

    CZQString m_item;
    CZQString m_actionFilter;
    CZQString m_branch;
    CVRDateTime m_dateFrom;
    CVRDateTime m_dateTo;
    CZQString m_repository;
    CZQString m_userFilter;
    bool m_userFilterGiven = false;
    CZQString m_versionFrom;
    CZQString m_versionTo;
    bool m_showCustomFieldChanges = false;
    bool m_showWorkflowChanges = true;
    int16_t m_expansionDepth = 0;
    bool m_longComments = true;
    // Former names of the -u user, during ProcessCommand only (null otherwise).
    const CZQStringList* m_userFormerNames = nullptr;
    bool m_repositoryHistory = false;
    bool m_recursive = false;
    bool m_includeFileEvents = false;
    bool m_headerPending = true;
    uint32_t m_lastPrintedEventID = 0x7FFFFFFFu;
    uint32_t m_lastPrintedSecondNumber = 0x7FFFFFFFu;
};
