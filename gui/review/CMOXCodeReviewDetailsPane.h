// CMOXCodeReviewDetailsPane: the properties of one code review (name,
// status, due date, authors, reviewers, notes) as an embeddable pane. It
// never talks to the server: the users come from the connection's cache.
// Hosts read what was typed straight from the controls: the name edit's
// text, the selected ids of the two boxes, and the plain text of the notes
// editor on the visible page.
//
// Modes: create (0) and edit (1) on the notes-only page, editable, the
// create modes resetting the authors to the current user; view (2)
// read-only; create with tabs (3) and view with tabs (5) on the tabbed page,
// whose Files and History tabs show an existing review (5) through the
// shared review models. The status row shows in modes 1 and 2 only. Other
// modes are stored and leave the controls as they are.
#pragma once

#include <cstdint>
#include <set>

#include <QWidget>

class CAdvDynamicArray;
class CMOXClientDoc;
class CMOXCodeReview;
class CZQString;
class CMOXTreeView;
class CQtLengthValidator;
class CVRQMultiFunctionComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTextEdit;

class CMOXCodeReviewDetailsPane : public QWidget {
    Q_OBJECT

public:
    enum ViewMode : int32_t { kCreate = 0, kEdit = 1, kView = 2, kCreateWithTabs = 3, kViewWithTabs = 5 };
    static constexpr int kMaxNameLength = 255;
    static constexpr uint32_t kNoUser = 0xFFFFFFFFu;
    static constexpr uint32_t kNoReview = 0xFFFFFFFFu;
    // The user list's reserved pseudo-user, never offered.
    static constexpr uint32_t kPseudoUser = 0xFFFFFFFBu;

    explicit CMOXCodeReviewDetailsPane(QWidget* parent);
    ~CMOXCodeReviewDetailsPane() override;

    // A null document ends here: no users, no mode.
    void Init(CMOXClientDoc* doc, int32_t mode);
    void SetViewMode(int32_t mode);
    int32_t GetViewMode() const { return m_viewMode; }
    void SetNotesToPane(const QString& text);
    // The current user's entry disabled in both boxes: kept as author,
    // never a reviewer. Nothing without a document.
    void ForceCurrentUserAsAuthor();
    // Inactive users that are not selected leave each box.
    void HideInactiveUsers();
    // Both selections cleared and every user listed.
    void ShowInactiveUsers();
    // The review's details; null: a new review, the current user its only
    // author (create modes).
    void SetCodeReviewToPane(const CMOXCodeReview* review, const CZQString& mainline);
    // The users (those listed) become the authors.
    void SetAuthorsToPane(const CAdvDynamicArray& authors);
    // The notes editor of the page shown.
    QTextEdit* VisibleNotesEditor() const;

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelStatus = nullptr;
    QLabel* m_labelStatusValue = nullptr;
    QLabel* m_labelDueDate = nullptr;
    QLabel* m_labelDueDateValue = nullptr;
    QLabel* m_labelAuthors = nullptr;
    CVRQMultiFunctionComboBox* m_comboAuthors = nullptr;
    QLabel* m_labelReviewers = nullptr;
    CVRQMultiFunctionComboBox* m_comboReviewers = nullptr;
    QStackedWidget* m_stackDetails = nullptr;
    QWidget* m_pageNotesOnly = nullptr;
    QWidget* m_pageFull = nullptr;
    QLabel* m_labelNotes = nullptr;
    QTextEdit* m_editNotes = nullptr;
    QTabWidget* m_tabwidgetDetails = nullptr;
    QTextEdit* m_editNotesFull = nullptr;
    CMOXTreeView* m_treeviewFiles = nullptr;
    CMOXTreeView* m_treeviewHistory = nullptr;

private:
    void BuildForm();
    void FillUsers();
    uint32_t CurrentUserId() const;
    void SetStatusRowVisible(bool visible);
    // The files and history views show the review, fetching what is missing.
    void ShowReviewInViews(const CZQString& mainline, uint32_t reviewID);
    // Both views emptied without a request.
    void ShowNoReviewInViews();

    CMOXClientDoc* m_doc = nullptr;
    CQtLengthValidator* m_nameValidator = nullptr;
    std::set<uint32_t> m_inactiveUsers;
    int32_t m_viewMode = kCreate;
};
