// CMOXCodeReviewCommentDlg: writes a new comment on a review file, or shows,
// edits and marks addressed an existing one. The caller prepares the record
// (a new one's version, lines and columns); the dialog changes it in place,
// stores it on the server and closes with Accepted on success. An existing
// comment is read-only (no OK, no counter) in an approved review and for a
// user who is neither an author of the review nor the comment's author.
// Comments hold at most 4096 characters.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXCodeReviewComment;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

class CMOXCodeReviewCommentDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kCommentLimit = 4096;
    static constexpr uint32_t kNewRecord = 0xFFFFFFFFu;

    CMOXCodeReviewCommentDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, uint32_t reviewID,
                             uint32_t reviewFileID, bool mayAddress, CMOXCodeReviewComment* comment);
    ~CMOXCodeReviewCommentDlg() override;

    bool IsReadOnly() const;

    QTextEdit* m_editComment = nullptr;
    QLabel* m_labelCharCount = nullptr;
    QCheckBox* m_checkAddressed = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotCommentChanged();

private:
    void BuildForm();
    uint32_t CurrentUserID() const;
    // The addressed flag and addressed-by user from the check box.
    void TakeAddressedState();
    bool Send();

    CZQString m_mainline;
    uint32_t m_reviewID;
    uint32_t m_reviewFileID;
    bool m_mayAddress;
    CMOXCodeReviewComment* m_comment;
};
