// The changelist commands of tmox: lschangelist lists pending or committed
// changelists (or one changelist's file actions), editchangelist changes the
// comments of a changelist's actions, moves or removes them or removes the
// whole changelist, and commitchangelist commits a pending changelist through
// the server's commit queue, uploading its added and checked-in files and
// then bringing the working directories and their metadata files up to date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXChangelist;
class CMOXChangelistList;
class CMOXChangelistCommitRun;

// What the three commands share: the mainline of the -p option (or of the
// current directory's metadata file) and fetching one pending changelist.
class CMOXCLIChangelistCommand : public CMOXCLICommand {
public:
    CMOXCLIChangelistCommand();
    ~CMOXCLIChangelistCommand() override;

    const CZQString& GetMainline() const { return m_mainline; }
    uint64_t GetChangelistId() const { return m_changelistId; }
    bool IsChangelistIdGiven() const { return m_idGiven; }

protected:
    // The mainline from the -p value or the current directory's metadata
    // file; false with errorText appended when neither gives one.
    bool ResolveMainline(const char* errorText, CZQString& mainline);
    // The pending changelist m_changelistId of the mainline (user may be
    // empty); false with the error appended. The changelist is owned by the
    // command afterwards.
    bool FetchChangelist(const CZQString& mainline, const CZQString& user);
    // Parses a ListID argument; false with the routine's text in error.
    bool ParseListId(const CZQString& arg, CZQString& error);
    // The -p entry of the option tables: the mainline, marked given.
    CMOXCLIOption MainlineOption();

    CZQString m_mainlineArg;  // -p
    bool m_mainlineGiven = false;
    uint64_t m_changelistId = 0xFFFFFFFFu;
    bool m_idGiven = false;
    std::unique_ptr<CMOXChangelist> m_changelist;  // the fetched changelist
    CZQString m_mainline;                          // resolved in ProcessCommand
};

class CMOXCLILsChangelist : public CMOXCLIChangelistCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLILsChangelist();
    ~CMOXCLILsChangelist() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Renders the reply's list; sets ownsList to true (the reply keeps and
    // frees the list).
    virtual void ProcessResponse(const CMOXChangelistList* list, bool& ownsList);

    // Column layouts of the listings.
    static void ShowChangelistList(const CMOXChangelistList& list, CZQString& out);
    static void ShowSingleChangelist(const CMOXChangelist& changelist, bool showVersions, CZQString& out);

    const CZQString& GetUser() const { return m_user; }
    int64_t GetPageIndex() const { return m_pageIndex; }
    bool IsCommitted() const { return m_committed; }
    bool GetShowVersions() const { return m_showVersions; }

protected:
    CZQString m_user;
    bool m_userGiven = false;
    int64_t m_pageIndex = 0;
    bool m_committed = false;
    bool m_showVersions = false;
};

class CMOXCLIEditChangelist : public CMOXCLIChangelistCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIEditChangelist();
    ~CMOXCLIEditChangelist() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQString& GetComment() const { return m_comment; }
    const CZQString& GetFileMatch() const { return m_fileMatch; }
    uint64_t GetTargetChangelistId() const { return m_targetId; }
    bool IsCommentGiven() const { return m_commentGiven; }
    bool IsRemoveGiven() const { return m_removeGiven; }
    bool IsMoveGiven() const { return m_moveGiven; }

protected:
    CZQString m_comment;
    bool m_commentGiven = false;
    CZQString m_fileMatch;
    bool m_fileMatchGiven = false;
    bool m_remove = false;
    bool m_removeGiven = false;
    uint64_t m_targetId = 0xFFFFFFFFu;
    bool m_moveGiven = false;
};

class CMOXCLICommitChangelist : public CMOXCLIChangelistCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLICommitChangelist();
    ~CMOXCLICommitChangelist() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Asks the server once for the id text of the mainline of repository;
    // true when it stored one.
    bool GetMainlineUUIDFromServer(const CZQString& branch, const CZQString& repository);

protected:
    // The local check of the added and checked-in files; false ends the run.
    // A check before the queue refused: its text.
    void CheckRefused(const CMOXChangelistCommitRun& run);
    // Brings the working directories up to date from the commit results
    // (the run's own update, with this command's fetch and texts); false
    // when the local work of an action could not all be done (said), whose
    // intent then waits in its folder's journal.
    bool UpdateLocalFiles(CMOXChangelistCommitRun& run, const class CMOXCommitChangelistResultList& results);
    // The working folder that a symbolic link fetched back into folder may
    // lead around in: folder, or above it the folder of each parent
    // repository that holds folder as the folder of its own child (a
    // mapping that covers the repositories below it).
    CZQString MappedWorkingFolder(const class CMOXChangelistEvent& event, const CZQString& folder);
    // Fetches the committed version into target; false when it is not
    // placed (a failed exchange said, and m_placeRefused is set when the
    // server answered without the file; or m_placeCause says why a link was
    // refused, or m_placeError holds the system's error of the placing).
    bool FetchFileBack(const class CMOXChangelistEvent& event, const class CMOXCommitChangelistResult& result,
                       const CZQString& target);

    // A local step after the commit that did not work, on a line of its own:
    // what and where, and the system's words for error when there is one
    // (or the cause given).
    void AppendLocalFailure(const char* what, const CZQString& path, int error);
    void AppendLocalFailure(const char* what, const CZQString& path, const std::string& cause);

    bool m_mainlineIdLookedUp = false;
    CZQString m_mainlineId;
    int m_placeError = 0;         // errno of the last placing that failed, 0: none to name
    std::string m_placeCause;     // why the last link could not be placed, empty: none
    bool m_placeRefused = false;  // the server refused to send the last file to place
};
