// CMOXSyncRepositoryDlg: Push to Repository. The working directory
// comparison in push mode: every difference is listed with the operation
// that carries it to the server, the user unticks what should stay, and
// Push runs, in this order and stopping at the first failure: check-outs of
// the changed files the user has not checked out, their check-in, the
// repositories that exist only locally, the files that exist only locally,
// the removal of what no longer exists locally, and the issue-tracker
// actions of a changelist made for the push. Optionally all of it inside a
// pending changelist. The dialog closes after a push whether a step failed
// or not (each failure is told); a refused comment or changelist choice
// keeps it open.
#pragma once

#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"

class CMOXAttachOptionGroup;
class CMOXChangelistOptionGroup;
class CMOXMainlineOptions;
class QEvent;

class CMOXSyncRepositoryDlg : public CMOXWorkingDirDiffDlg {
    Q_OBJECT

public:
    // Branch and repository stay the caller's (the dialog keeps copies).
    CMOXSyncRepositoryDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                          const CMOXFileListObj* repository);
    ~CMOXSyncRepositoryDlg() override;

    void InitializeControls() override;

    // What Push does with the ticked rows, in the order it does it; the
    // rows stay the comparison model's.
    struct FinalLists {
        std::vector<CMOXFileListObj*> checkOut;  // with the version beside each
        CZQStringList checkOutVersions;
        std::vector<CMOXFileListObj*> checkIn;
        CZQStringList createRepositories, createFolders;
        CZQStringList addRepositories, addPaths, addNames;
        CMOXFileListShared remove;
    };
    void BuildFinalFileLists(const QModelIndex& parent, FinalLists& lists, bool withoutCheckout) const;
    // Copies of the rows the attach dialog is offered (changed and new
    // files, never those missing locally, whatever their ticks).
    void BuildFileListForAttach(const QModelIndex& parent, CMOXFileList& files) const;
    // The comment rule of a push: the strictest minimum among the kinds of
    // operation that will run (equal minimums keep the earlier kind).
    static VerifyCommentLengthOption CommentRule(const CMOXMainlineOptions& options, bool checkIns, bool adds,
                                                 bool removes);

    // Whether the push used a changelist (the main window refreshes its
    // changelists pane then).
    bool UsedChangelist() const { return m_changelistId != 0xFFFFFFFFu; }

public slots:
    void accept() override;
    void slotAttach();
    void slotSyncRepositoryChangelistToggled(unsigned int changelistId);
    void slotSyncRepositoryChangelistToggled() { slotSyncRepositoryChangelistToggled(0xFFFFFFFFu); }

protected:
    bool event(QEvent* event) override;

private:
    CZQString Mainline() const;
    bool ProcessChangelistOptions();
    // The push's steps after the lists and the changelist are settled; the
    // status of the first failing step (already told), 0 when all went.
    uint8_t Push(FinalLists& lists, const CZQString& comment, const CZQString& mainline);

    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;
    std::unique_ptr<CMOXAttachOptionGroup> m_attach;
    uint32_t m_changelistId = 0xFFFFFFFFu;
};
