// CMOXGetFilesDlg: the get dialog, the get form holding the selection and
// the desktop client's questions (CMOXGetCheckoutCommonDlg). It gets the latest version of the selected files or
// repositories, their versions at a time stamp, in a label or the latest in a
// workflow state, or one historical version of one file:
//
//   exec: refused without a valid repository; an empty selection warned
//     -> accept: items and location checked, the kind read, connect (a
//        historical file's target folder made), the get, disconnect
//     -> GetFiles picks the procedure: the historical file, or a walk of
//        the selection by its basis (latest, label, time stamp, state); each
//        walk hands the files of each repository (or the repository itself)
//        to one get of the transfer engine, which lists them, leaves out the
//        cloaked repositories, makes the folders (asking first) and their
//        metadata files and places the files; the walk adds only its own
//        questions (no folder for a file, a file the label or time stamp
//        lacks) and the rights of the repositories
//     -> 76 accepts as cancelled, a failure rejects with its message, 0
//        accepts.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/operations/CVRGetFilesDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"

class CMOXFileListObj;
class CMOXProgressDlg;

extern const char* const kMOXGetNoRepositoryText;
extern const char* const kMOXGetNothingSelectedText;
extern const char* const kMOXGetNoLocationText;
extern const char* const kMOXGetNoLabelsText;
extern const char* const kMOXGetLabelNotFoundText;
extern const char* const kMOXGetErrorPrefix;
extern const char* const kMOXGetNoDirectoryText;
extern const char* const kMOXGetNotInLabelText;
extern const char* const kMOXGetNotAtTimestampText;
extern const char* const kMOXGetHistoricalAccessText;

class CMOXGetFilesDlg : public CVRGetFilesDlg {
    Q_OBJECT

public:
    // The security command of getting a file.
    static constexpr uint32_t kGetFileCommand = 27;
    static constexpr uint32_t kNoSecurityBranch = 0xFFFFFFFFu;

    // The selection of repositoryItem (borrowed) of branch; securityBranchId
    // names the branch whose rights decide which repositories may be got.
    CMOXGetFilesDlg(CMOXClientDoc* doc, const CMOXFileListObj* repositoryItem, const CZQString& branch,
                    bool multiRepository, QWidget* parent, uint32_t securityBranchId = kNoSecurityBranch);
    // One historical version of one file.
    CMOXGetFilesDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& repositoryFilePath,
                    const CZQString& version, const CZQString& defaultLocation, QWidget* parent);
    ~CMOXGetFilesDlg() override;

    // The selection's list; with one entry the form's single-file path is set.
    void SetFilesToRetrieve(CMOXFileList* list, bool owns);
    CMOXFileList* GetFileList() const { return m_common.GetFileList(); }
    bool IsMultiRepository() const { return m_common.IsMultiRepository(); }
    bool IsRepositoryMode() const { return m_common.IsRepositoryMode(); }
    void SetHistoricalFileListObj(const CMOXFileListObj* item) { m_common.SetHistoricalFileListObj(item); }
    // -1 without a valid repository (not shown), 1 for an empty selection
    // (warned), else the modal run's result.
    int exec() override;
    void accept() override;
    void InitializeCtrls() override;
    // A get ran (whether it succeeded or not): local files may have changed.
    bool GetRan() const { return m_getRan; }

    // One get with the options of the controls; the caller shows progress.
    // historicNames: a label or timestamp get writes files renamed since
    // under the names they had then.
    virtual uint8_t GetFiles(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                             bool locationIsWorkingDirectory, CZQString& errorText, bool recursive,
                             bool historicNames = false);
    virtual uint8_t GetFilesByLabel(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                                    bool locationIsWorkingDirectory, CZQString& errorText, bool historicNames);
    virtual uint8_t GetFilesByTimestamp(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                        FileDate fileDate, bool locationIsWorkingDirectory, CZQString& errorText,
                                        bool historicNames);
    virtual uint8_t GetFilesByState(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                                    bool locationIsWorkingDirectory, CZQString& errorText);
    virtual uint8_t GetHistoricalFile(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                                      bool locationIsWorkingDirectory, CZQString& errorText);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The kind of a walk: the versions it asks the transfer engine for.
    enum class Walk { kLatest, kLabel, kTimestamp, kState };
    uint8_t WalkSelection(Walk walk, CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                          bool locationIsWorkingDirectory, bool recursive, CZQString& errorText);
    uint8_t GetRepository(Walk walk, CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                          bool locationIsWorkingDirectory, bool recursive, CZQString& errorText);
    // A repository of no working directory got with no other location: each
    // of its files is asked about (until Skip All); a repository below it
    // with a working directory of its own gets its files there.
    uint8_t GetWithoutWorkingDirectory(Walk walk, CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                       FileDate fileDate, bool recursive, CZQString& errorText);
    // The transfer engine over names of one repository into folder (empty:
    // the working directories).
    uint8_t Transfer(Walk walk, CMOXProgressDlg& progress, const CZQString& repository,
                     const std::vector<CZQString>& names, const CZQString& folder, bool recursive,
                     CMOXLocalFilePolicies& policies, FileDate fileDate, CZQString& errorText);
    bool MayGet(const CZQString& repository);
    // A selection's entries with the repository entry that leads them.
    uint32_t SelectionEntries() const;
    // The folder of the files of repository: empty for the working
    // directories, the location mapped below the selected repository else.
    CZQString TargetFolder(const CZQString& repository, bool locationIsWorkingDirectory) const;
    // The question for a file without a folder (Skip, Skip All, Cancel, or
    // OK alone for one file); false on Cancel.
    bool AskNoDirectory(const CZQString& path, bool& ask, const CMOXProgressDlg& progress);

    // The selection, and the questions and reports of the runs.
    CMOXGetCheckoutCommonDlg m_common;
    // The label counter of a latest-version get.
    CMOXProgressLabels m_labels;
    uint32_t m_securityBranchId = kNoSecurityBranch;
    CZQString m_labelName;
    CVRDateTime m_timestamp;
    uint32_t m_stateId = 0;
    bool m_includeRemoved = false;
    bool m_getRan = false;
    bool m_historicNames = false;  // of the snapshot walk under way
    bool m_askMissing = true;      // a file the label or time stamp lacks is asked about
    bool m_labelNotFound = false;  // the server refused to list the files of the label
};
