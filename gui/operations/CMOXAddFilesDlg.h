// CMOXAddFilesDlg: the desktop client's add of local files and folders to a
// repository of a branch, on the add-files form.
//
//   OK -> comments checked (add; label too when labelling), connect
//     -> code review, label and changelist settled
//     -> the lists built: files (path, repository, name) and the
//        repositories to create with their folders, from the explicit list
//        or the folder pane; walked folders drop the metadata file,
//        "vssver", what the mainline excludes and names ending "."; files
//        over the mainline's size limit asked about (Skip, Skip All, Cancel)
//     -> repositories created first (15 a request, 25 when more than 100;
//        one at a time after one already existed)
//     -> the add engine; with "Get files after add", metadata files for the
//        new repositories' working folders.
// Statuses 0 and 76 close the dialog as accepted, 17 as rejected (the
// caller logs off); any other leaves it open for another try.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/operations/CVRAddFilesDlg.h"
#include "records/MOXCmdStatus.h"

class CMOXChangelistEventList;
class CMOXFileList;
class CMOXMainlineOptions;

extern const char* const kMOXAddTooLargeText;        // followed by a line break, the file and "."
extern const char* const kMOXAddTooLargeTitle;       // "Error adding files: "
extern const char* const kMOXAddRepositoryExistsText;  // "Unable to add the repository"
extern const char* const kMOXAddRepositoryExistsReason;
extern const char* const kMOXAddErrorPrefix;         // "Error adding files: "

class CMOXAddFilesDlg : public CVRAddFilesDlg {
    Q_OBJECT

public:
    // The oversize answer of a run.
    enum : int16_t { kOversizeAsk = 0, kOversizeSkipAll = 1, kOversizeStop = 2 };
    // Without the mainline's options (the limit the explicit list uses).
    static constexpr uint64_t kDefaultMaxFileSize = 536870912000ULL;

    CMOXAddFilesDlg(CMOXClientDoc* doc, const CZQString& repository, const CZQString& branch,
                    const CZQString& workingDirectory, QWidget* parent);
    ~CMOXAddFilesDlg() override;

    void InitializeCtrls() override;
    // The explicit list from pairs of a local folder and an entry name.
    void SetAddFilesList(const QStringList& folders, const QStringList& names);
    // The explicit list from the add events of a pending changelist.
    void SetAddFilesList(const CMOXChangelistEventList& events);
    // The explicit list from items that carry their local folder (their
    // check-out folder); a repository item enables Recursive.
    void SetAddFilesList(const CMOXFileList& items);

    // Editing pending add events of changelistId: the changelist controls
    // checked and locked on it (pending changelists not shown after), its
    // attach actions replacing the dialog's, the attach button hidden.
    void SetEditChangelistEvent(uint32_t changelistId, const CMOXAttachActionList& actions);

    // The five lists (emptied first) from the explicit list or the folder pane.
    void BuildSelectedList(CZQStringList& files, CZQStringList& fileRepositories, CZQStringList& fileNames,
                           CZQStringList& repositories, CZQStringList& folders, bool recursive);
    // folder's repository (parentRepository, "/" and its name) and, in it,
    // its files, then its subfolders when recursive.
    void AddDirToSelectedList(const CZQString& folder, const CZQString& parentRepository, CZQStringList& files,
                              CZQStringList& fileRepositories, CZQStringList& fileNames,
                              CZQStringList& repositories, CZQStringList& folders, bool recursive);
    // Creates repositories (folders parallel) on the server, or records them
    // in the pending changelist changelistId; the failures are reported.
    static uint8_t AddRepositoriesToServer(QWidget* parent, CMOXClientDoc* doc, const CZQString& comment,
                                           const CZQString& branch, uint32_t changelistId,
                                           const CZQStringList& repositories, const CZQStringList& folders,
                                           CMOXProgressDlg& progress);

    bool HasExplicitList() const { return m_explicitList; }
    bool ShouldLogOff() const { return m_logOff; }
    int16_t GetOversizeAnswer() const { return m_oversize; }
    void SetOversizeAnswer(int16_t answer) { m_oversize = answer; }

public slots:
    int exec() override;
    void accept() override;

private:
    // Shows the explicit list's page with OK enabled.
    void ShowExplicitList();
    // True when the file may go: within limit, or asked and not skipped.
    bool WithinLimit(const QString& path, const QString& shown, uint64_t size, uint64_t limit);
    std::shared_ptr<CMOXMainlineOptions> Options(const CZQString& mainline);
    // How the add ended, with the failure's text taken where it happened.
    CMOXResult Run(CMOXProgressDlg& progress, const CZQString& comment, uint32_t& codeReviewId);
    CMOXResult CreateMetadataFiles(const CZQStringList& repositories);
    // The browse paths remember the folder browser's start folder.
    void RememberStartFolder();
    // A step that refused (and said why, if at all): the dialog stays open.
    CMOXResult Refuse() {
        m_refused = true;
        return CMOXResult::Of(kCmdStatusCancelled);
    }

    bool m_explicitList = false;
    CZQString m_workingDirectory;
    QString m_startFolder;
    int16_t m_oversize = kOversizeAsk;
    bool m_logOff = false;
    bool m_refused = false;
    CZQStringList m_lastFolders;  // the folders of the run's repositories to create
};
