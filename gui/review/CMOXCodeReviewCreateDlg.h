// CMOXCodeReviewCreateDlg: creates a code review on a mainline from a name,
// one or more authors, optional reviewers and optional notes, typed into a
// details pane in create mode. OK sends the review; any refusal or server
// failure is shown and leaves the dialog open for another try. Callers read
// the new review's id after the dialog was accepted.
//
// CreateCodeReview is the same check-and-send without the dialog:
//   name not empty -> notes under 1025 characters -> an author
//   -> no document: done, nothing sent
//   -> the new record (work in progress, no due date) sent through the
//      connection; its id handed back.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CAdvDynamicArray;
class CMOXCodeReviewDetailsPane;
class QPushButton;

class CMOXCodeReviewCreateDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kNoReview = 0xFFFFFFFFu;
    // Notes of this many characters or more are refused.
    static constexpr int kNotesLimit = 1025;

    CMOXCodeReviewCreateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline);
    ~CMOXCodeReviewCreateDlg() override;

    void SetDefaultCreationNotes(const QString& text);
    void ForceCurrentUserAsAuthor();
    uint32_t GetNewCodeReviewID() const { return m_newReviewID; }

    // True when created (id set) or when there is no document; false once a
    // message was shown and nothing was created.
    static bool CreateCodeReview(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                 const QString& name, const QString& notes, const CAdvDynamicArray& authors,
                                 const CAdvDynamicArray& reviewers, uint32_t& newID);
    // The same with what was typed into a details pane: the selected
    // authors and reviewers, the name as displayed, the visible notes.
    static bool CreateCodeReviewFromPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                         const CMOXCodeReviewDetailsPane& pane, uint32_t& newID);
    // Makes this dialog the one the file dialogs open for a new review (the
    // comment as its notes, the current user locked in as author).
    static void RegisterAsCodeReviewCreator();

    CMOXCodeReviewDetailsPane* m_paneDetails = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    void BuildForm();

    uint32_t m_newReviewID = kNoReview;
    CZQString m_mainline;
};
