// CMOXChangelistDetailsDlg: a modal, read-only view of one row of the
// changelists pane, a whole changelist (its files, branch, date, owner,
// computer and the tracker items and external issues attached to it) or one
// action. Opened from the pane it steps through every row of the pane's tree
// with Previous and Next; opened from another dialog it shows one action and
// has no navigation.
//
// The attachment rows point at records of the shown changelist; the pane
// holds its refreshes while the dialog runs, so they stay valid.
//
// Its saved layout (dialog kind 127, "ChangelistDetailsDlg"), version 0:
// "0|" W "," H "|" then the attachments list's columns and sort keys, "|".
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXAttachAction;
class CMOXAttachActionList;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXChangelistsPane;
class CMOXTreeWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidgetItem;

class Ui_ChangelistDetails {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QGridLayout* innerGrid = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QLabel* m_labelChangelist = nullptr;
    QLineEdit* m_peditChangelist = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_peditFile = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelAction = nullptr;
    QLineEdit* m_peditAction = nullptr;
    QLabel* m_labelUser = nullptr;
    QLineEdit* m_peditUser = nullptr;
    QLabel* m_labelMachine = nullptr;
    QLineEdit* m_peditMachine = nullptr;
    QLabel* m_labelNewName = nullptr;
    QLineEdit* m_peditNewName = nullptr;
    QLabel* m_labelDefects = nullptr;
    CMOXTreeWidget* m_pAttachmentsWidget = nullptr;
    QPushButton* m_buttonViewAttachment = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_peditComments = nullptr;
    QPushButton* m_buttonPrevious = nullptr;
    QPushButton* m_buttonNext = nullptr;
    QPushButton* m_buttonClose = nullptr;
};

namespace Ui {
class ChangelistDetails : public Ui_ChangelistDetails {};
}  // namespace Ui

class CMOXChangelistDetailsDlg : public CMOXDialog, public Ui::ChangelistDetails {
    Q_OBJECT

public:
    enum Column { kColumnType = 0, kColumnNumber = 1, kColumnSummary = 2 };
    // The size and the attachments' columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Opened from the pane, showing the row at navigationIndex (tree order).
    CMOXChangelistDetailsDlg(CMOXClientDoc* doc, CMOXChangelistsPane* pane, int navigationIndex);
    // Opened from another dialog: no pane, no navigation.
    CMOXChangelistDetailsDlg(CMOXClientDoc* doc, QWidget* parentDialog);
    ~CMOXChangelistDetailsDlg() override;

    int exec() override;
    virtual void InitializeCtrls();

    // displayText is the "Changelist:" field's text; isLast disables Next.
    void PopulateChangelistToDialog(const CMOXChangelist* changelist, const CZQString& displayText, bool isLast);
    void PopulateEventToDialog(const CMOXChangelist* changelist, const CMOXChangelistEvent* event,
                               const CZQString& displayText, bool isLast);

    // Registers the dialog as the changelist details viewer of the dialogs
    // and panes that show one changelist or action outside the pane.
    static void RegisterAsDetailsViewer();

    // The changelist's name, " (ID #", its record id, ")".
    static CZQString BuildDisplayText(const CMOXChangelist& changelist);
    // The value of the first "key: value;" entry of an attach action's
    // comment whose key ends with "Summary"; empty when none.
    static CZQString GetSummaryFromComment(const CZQString& comment);
    // The field text of an action's kind.
    static CZQString GetActionText(const CMOXChangelistEvent& event);

    int GetNavigationIndex() const { return m_navigationIndex; }
    CMOXChangelistsPane* GetPane() const { return m_pane; }

public slots:
    void slotAttachmentSelectionChanged();
    void slotViewAttachment();
    void slotButtonPrevious();
    void slotButtonNext();

protected:
    int m_navigationIndex;
    CMOXChangelistsPane* m_pane;

private:
    const CMOXChangelist* m_shownChangelist = nullptr;
    void SetNavigationEnables(bool isLast);
    // The attach action a row points at (one of the shown changelist's);
    // null for an external-issue row.
    CMOXAttachAction* AttachActionOfRow(const QTreeWidgetItem* row) const;
    void AddExternalIssueRows(const CMOXChangelist& changelist);
};
