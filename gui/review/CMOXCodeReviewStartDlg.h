// CMOXCodeReviewStartDlg: "Start Code Review", in which the author of a
// review sends it out: reviewers, a due date and notes, then the start
// request. A review restarted from "Needs attention" that still holds files
// with unaddressed comments asks first. The review record stays the
// caller's and is not changed; the caller reloads its list on acceptance.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXCodeReview;
class CVRQCalendarCtrl;
class CVRQMultiFunctionComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXCodeReviewStartDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kNotesLimit = 1025;

    CMOXCodeReviewStartDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                           const CMOXCodeReview* review);
    ~CMOXCodeReviewStartDlg() override;

    // Makes this dialog the code review list's start command.
    static void RegisterAsCodeReviewStarter();

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelDueDate = nullptr;
    CVRQCalendarCtrl* m_editDueDate = nullptr;
    QLabel* m_labelReviewers = nullptr;
    CVRQMultiFunctionComboBox* m_comboReviewers = nullptr;
    QLabel* m_labelNotes = nullptr;
    QTextEdit* m_editNotes = nullptr;
    QPushButton* m_buttonStart = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    void BuildForm();
    void FillReviewers();
    // The files of the review whose comments are not all addressed, as
    // the server has them now; 0 when the read fails.
    uint32_t CountUnaddressedFiles() const;

    CZQString m_mainline;
    const CMOXCodeReview* m_review;
};
