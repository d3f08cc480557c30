// CMOXCopyCheckinDlg: copies versions of files (or repositories) between two
// branches of a mainline, for the rows of a branch comparison the user
// chose: each copied version is checked in as the current version in the
// destination branch, without a merge. It shows both branches and paths
// with a warning, takes a comment and the issue-tracker attachments, and
// sends one copy per row (or the one copy named by paths); the attachments
// are committed once anything was
// copied. It closes as accepted once anything was copied (a later failure
// is told first), so that the opener refreshes; with exactly one row the
// destination's new file record is kept for the opener.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXAttachOptionGroup;
class CMOXBranch;
class CMOXBranchDiffResultsObj;
class CMOXFileList;
class CMOXFileListObj;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXCopyCheckinDlg : public CMOXDialog {
    Q_OBJECT

public:
    // towardsSecond: each row's first-branch item is the source and its
    // second-branch item the destination; else the reverse. The branches
    // and rows stay the caller's.
    CMOXCopyCheckinDlg(CMOXClientDoc* doc, const CMOXBranch* source, const CMOXBranch* destination,
                       const std::vector<const CMOXBranchDiffResultsObj*>& rows, bool towardsSecond,
                       QWidget* parent);
    // The path form: one copy of sourceName (version sourceVersion) in
    // sourceRepository to destinationName in destinationRepository. An empty
    // source name copies the repository sourceRepository into the repository
    // path destinationRepository. No layout is remembered and no comment
    // rule is checked; the new destination record is kept for the opener.
    CMOXCopyCheckinDlg(CMOXClientDoc* doc, const CMOXBranch* source, const CMOXBranch* destination,
                       const CZQString& sourceRepository, const CZQString& sourceName,
                       const CZQString& sourceVersion, const CZQString& destinationRepository,
                       const CZQString& destinationName, QWidget* parent);
    ~CMOXCopyCheckinDlg() override;

    // After an accepted run of one row: the destination's new file record
    // (the caller's from then on), else null.
    CMOXFileListObj* TakeResultRecord() { return m_result.release(); }
    // How many rows the last OK copied.
    int GetCopiedCount() const { return m_copied; }

    QLabel* mmpixmapWarning = nullptr;
    QLabel* mplabelWarning = nullptr;
    QLabel* mplblBranchFrom = nullptr;
    QLabel* mplabelFileTo = nullptr;  // beside the source path
    QLabel* mplabelVersionFrom = nullptr;  // hidden, as its field
    QLabel* mplblBranchTo = nullptr;
    QLabel* mplabelFileFrom = nullptr;  // beside the destination path
    QLabel* mplblComments = nullptr;
    QLineEdit* mpeditBranchFrom = nullptr;
    QLineEdit* mpeditFileFrom = nullptr;
    QLineEdit* mpeditVersionFrom = nullptr;
    QLineEdit* mpeditBranchTo = nullptr;
    QLineEdit* mpeditFileTo = nullptr;
    QTextEdit* mpeditComments = nullptr;
    QPushButton* m_buttonAttachToDefect = nullptr;
    QPushButton* mpbtnOK = nullptr;
    QPushButton* mpbtnCancel = nullptr;

protected slots:
    void slotDoCopyCheckin();
    void slotAttachToDefect();

private:
    void BuildForm();
    void InitializeCtrls();
    // The row's source and destination items by the direction.
    void ItemsOf(const CMOXBranchDiffResultsObj& row, const CMOXFileListObj*& source,
                 const CMOXFileListObj*& destination) const;
    // One copy request's paths and version.
    struct Copy {
        CZQString sourceRepository, sourceName, sourceVersion, destinationRepository, destinationName;
    };
    // The copies OK sends, in order: one per row with a source item, or the
    // path form's one.
    std::vector<Copy> CopiesToSend() const;

    const CMOXBranch* m_source;
    const CMOXBranch* m_destination;
    std::vector<const CMOXBranchDiffResultsObj*> m_rows;
    bool m_towardsSecond;
    // The path form's copy (m_pathForm), as given.
    bool m_pathForm = false;
    Copy m_paths;
    CZQString m_attachRepository;
    // What the attach dialog is given: "<all copied files>", made at the
    // first Attach; it lives as long as the kept attach dialog.
    std::unique_ptr<CMOXFileList> m_attachFiles;
    std::unique_ptr<CMOXAttachOptionGroup> m_attach;
    std::unique_ptr<CMOXFileListObj> m_result;
    int m_copied = 0;
};
