// CMOXActionEnableVariables: the facts from which the main window's commands
// are enabled, gathered from what a browsing view has selected (one branch,
// one repository, a list of file and repository items), the user's rights
// and the mainline options. It owns copies of the branch, the repository and
// the single selected file; a file selection is condensed into two counting
// flags and six per-file flags, each already combined with the rights.
//
// Rules: every flag is false after construction, Reset, SetSelectedBranch and
// SetSelectedRepo; a new branch clears the repository and the file facts, a
// new repository the file facts. Rights, options and the checked-out-by-me
// test go through the document; without a security object every right is
// false, without mainline options check-in without check-out is forbidden.
// A plain value holder: no toolkit base, no signals.
#pragma once

#include <cstdint>

class CMOXBranch;
class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CZQString;

class CMOXActionEnableVariables {
public:
    // Security command ids asked here.
    static constexpr uint32_t kGetFileCommand = 27;
    static constexpr uint32_t kCheckInOutFileCommand = 28;
    static constexpr uint32_t kBreakSharesCommand = 42;

    explicit CMOXActionEnableVariables(CMOXClientDoc* document);
    virtual ~CMOXActionEnableVariables();
    CMOXActionEnableVariables(const CMOXActionEnableVariables&) = delete;
    CMOXActionEnableVariables& operator=(const CMOXActionEnableVariables&) = delete;

    // Deletes the three copies and clears every flag.
    void Reset();
    // Takes ownership of the branch (a fresh copy or null); the repository and
    // the file facts are cleared.
    void SetSelectedBranch(const CMOXBranch* branch);
    // Takes ownership of the repository (a fresh copy or null); the file facts
    // are cleared, the branch stays.
    void SetSelectedRepo(const CMOXFileListObj* repository);
    // Condenses a selection the caller keeps; without a document or its
    // communications object nothing changes.
    void SetSelectedFileList(const CMOXFileList* files, bool allModified);

    // Not exclusively checked out by another user.
    bool AllowEditForFile(const CMOXFileListObj* file) const;
    // False when checked out exclusively or by the current user.
    bool AllowCheckOutForFile(const CMOXFileListObj* file) const;
    // Checked out by the current user, or check-in without check-out allowed
    // by the file's mainline options (with right 28).
    bool AllowCheckInForFile(const CMOXFileListObj* file, bool hasCheckInOutRight) const;
    bool AllowUndoCheckOutForFile(const CMOXFileListObj* file) const;
    bool AllowBreakShareForFile(const CMOXFileListObj* file) const;
    bool AllowMergeForFile(const CMOXFileListObj* file) const { return file != nullptr; }
    // The selected repository names a workflow the cached workflow list knows.
    bool RepoHasValidWorkflow() const;
    // The right for the selected repository's path (or the given path) and
    // the selected branch; false without a security object.
    bool HasRight(uint32_t commandId) const;
    bool HasRightOnPath(const CZQString& path, uint32_t commandId) const;

    CMOXClientDoc* GetDocument() const { return m_document; }
    const CMOXBranch* GetSelectedBranch() const { return m_selectedBranch; }
    const CMOXFileListObj* GetSelectedRepo() const { return m_selectedRepo; }
    const CMOXFileListObj* GetSingleSelectedFile() const { return m_singleSelectedFile; }
    bool GetMultipleFilesSelected() const { return m_multipleFiles; }
    bool GetMultipleReposSelected() const { return m_multipleRepos; }
    bool GetMayCheckOut() const { return m_mayCheckOut; }
    bool GetMayCheckIn() const { return m_mayCheckIn; }
    bool GetSomeFileCheckedOut() const { return m_someFileCheckedOut; }
    bool GetMayUndoCheckOut() const { return m_mayUndoCheckOut; }
    bool GetMayBreakShare() const { return m_mayBreakShare; }
    bool GetMayGet() const { return m_mayGet; }
    bool GetMayEdit() const { return m_mayEdit; }
    bool GetAllModified() const { return m_allModified; }

private:
    void ClearFlags();
    void DeleteSingleFile();
    bool CheckedOutByMe(const CMOXFileListObj* file) const;
    // Steps a-g of the walk for one file item.
    void TakeFile(const CMOXFileListObj* file, bool firstFile, bool checkInOut, bool breakShares, bool get);
    bool Saturated() const;
    // Check-in of a list starting with a repository item needs a working
    // directory on one of its repository items.
    void LimitCheckInToWorkingDirectories(const CMOXFileList* files);

    CMOXClientDoc* m_document;
    const CMOXBranch* m_selectedBranch = nullptr;
    const CMOXFileListObj* m_selectedRepo = nullptr;
    const CMOXFileListObj* m_singleSelectedFile = nullptr;
    bool m_multipleFiles = false;
    bool m_multipleRepos = false;
    bool m_mayCheckOut = false;
    bool m_mayCheckIn = false;
    bool m_someFileCheckedOut = false;
    bool m_mayUndoCheckOut = false;
    bool m_mayBreakShare = false;
    bool m_mayGet = false;
    bool m_mayEdit = false;
    bool m_allModified = false;
};
