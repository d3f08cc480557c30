// CMOXHistoryDetailsDlg: one history event in full: where and when, who,
// what, the fields only some kinds of event carry, the custom field values
// a change set, and the comment, which the user may edit with the rights
// for it (88: one's own events, 89: other users'). Previous and Next walk
// the opening pane's rows (the newest first, so Previous is the older
// event); the dialog shows a copy of each event it is given.
#pragma once

#include <QModelIndex>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXAbstractHistoryPane;
class CMOXEvent;
class CMOXEventAttachedToBrindel;
class CMOXTreeWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTreeView;

class Ui_HistoryDetails {
public:
    void setupUi(QDialog* dialog);

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_peditFile = nullptr;
    QLabel* m_labelVersion = nullptr;
    QLineEdit* m_peditVersion = nullptr;
    QLabel* m_labelTimestamp = nullptr;
    QLineEdit* m_peditTimestamp = nullptr;
    QLabel* m_labelAction = nullptr;
    QLineEdit* m_peditAction = nullptr;
    QLabel* m_labelUser = nullptr;
    QLineEdit* m_peditUser = nullptr;
    QLabel* m_labelAddedTo = nullptr;
    QLineEdit* m_peditAddedTo = nullptr;
    QLabel* m_labelBranchVersion = nullptr;
    QLineEdit* m_peditBranchVersion = nullptr;
    QLabel* m_labelSharedTo = nullptr;
    QLineEdit* m_peditSharedTo = nullptr;
    QLabel* m_labelChangelist = nullptr;
    QLineEdit* m_peditChangelist = nullptr;
    QLabel* m_labelRBResolution = nullptr;
    QLineEdit* m_peditRBResolution = nullptr;
    QLabel* m_labelRBVersion = nullptr;
    QLineEdit* m_peditRBVersion = nullptr;
    QLabel* m_labelDefects = nullptr;
    QLineEdit* m_peditDefects = nullptr;
    QPushButton* m_buttonViewAttachment = nullptr;
    QStackedWidget* m_stackComments = nullptr;
    QWidget* m_pageComments = nullptr;
    QWidget* m_pageCustomFields = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_peditComments = nullptr;
    QLabel* m_labelCustomFields = nullptr;
    CMOXTreeWidget* m_treeCustomFields = nullptr;
    QPushButton* m_buttonPrevious = nullptr;
    QPushButton* m_buttonNext = nullptr;
    QPushButton* m_buttonEditOK = nullptr;
    QPushButton* m_buttonClose = nullptr;
};

class CMOXHistoryDetailsDlg : public CMOXDialog, public Ui_HistoryDetails {
    Q_OBJECT

public:
    CMOXHistoryDetailsDlg(CMOXClientDoc* doc, CMOXAbstractHistoryPane* pane, QTreeView* view);
    // The form alone: Edit Comments disabled, the comment box read-only.
    CMOXHistoryDetailsDlg();
    ~CMOXHistoryDetailsDlg() override;

    virtual void InitializeCtrls();
    // The pane's row at index.
    void SetDetails(const QModelIndex& index);
    // A copy of the event; null changes nothing.
    void SetDetails(const CMOXEvent* event, const CZQString& branch, const CZQString& path);
    int exec() override;
    bool WereCommentsChanged() const { return m_commentsChanged; }
    bool IsEditing() const { return m_editing; }
    const CMOXEvent* GetShownEvent() const { return m_event.get(); }

public slots:
    void accept() override;
    void slotViewAttachment();
    void slotButtonPrevious();
    void slotButtonNext();
    void slotEditComments();
    void slotButtonCancel();
    void PutCommentsBackToRODefault();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("HistoryDetails"); }

private:
    void ShowKindFields(const CMOXEvent& event);
    void PopulateCustomFieldValuesFromEvent(const CMOXEvent& event);
    void ShowAttachment(const CMOXEventAttachedToBrindel& event);
    void UpdateNavigation();
    void ShowRow(QLabel* label, QLineEdit* edit, const char* title, const CZQString& text);

    CMOXAbstractHistoryPane* m_pane = nullptr;
    QTreeView* m_view = nullptr;
    QModelIndex m_index;
    std::unique_ptr<CMOXEvent> m_event;
    CZQString m_mainline;
    CZQString m_branch;
    // The file's path as the server named it (the field shows its shown form).
    CZQString m_path;
    const CMOXEventAttachedToBrindel* m_attachment = nullptr;
    bool m_commentsChanged = false;
    bool m_editing = false;
};
