// CMOXMergeCheckinDlg: the question after a merge in the advanced
// difference window changed the checked-out working file: check the merged
// file in (Yes, accepted when it went in), keep it checked out with the
// merged result (No, nothing sent), or give the merge up (Cancel: the
// check-out undone and the checked-out version put back). Layout: size only.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXFileListObj;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

extern const char* const kMOXMergeCheckinErrorPrefix;  // "Error checking in merged file:"

class CMOXMergeCheckinDlg : public CMOXDialog {
    Q_OBJECT

public:
    // item: the merged file, not owned; it must outlive the dialog.
    CMOXMergeCheckinDlg(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* item,
                        const CZQString& comment, QWidget* parent);
    ~CMOXMergeCheckinDlg() override;

    void InitializeCtrls();

    QLabel* mmpixmapWarning = nullptr;
    QLabel* mplabelWarning = nullptr;
    QLabel* mplblBranchFrom = nullptr;
    QLineEdit* mpeditBranch = nullptr;
    QLabel* mplabelFileTo = nullptr;
    QLineEdit* mpeditFile = nullptr;
    QLabel* mplblComments = nullptr;
    QTextEdit* mpeditComments = nullptr;
    QPushButton* m_buttonYes = nullptr;
    QPushButton* m_buttonNo = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotDoMergeCheckin();
    void slotCancel();

private:
    void BuildForm();

    CZQString m_branch;
    const CMOXFileListObj* m_item;
    CZQString m_comment;
    CZQString m_mainline;
};
