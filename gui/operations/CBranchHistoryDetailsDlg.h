// CBranchHistoryDetailsDlg: one event of a branch's history at a time
// (action, time, user, comment, and for an export the repositories
// involved), stepped through the caller's list with Previous (to a higher
// position) and Next (to a lower one). Position 1 is the list's first event.
// The dialog owns the list (an LList of CMOXEvent pointers), not the events.
//
// MOXShowBranchHistoryDetails is the opener branch properties' History tab
// calls.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXEvent;
class LList;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace Ui {
class BranchHistoryDetails {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* mlblBranch = nullptr;
    QLineEdit* meditBranch = nullptr;
    QLabel* mlblAction = nullptr;
    QLineEdit* meditAction = nullptr;
    QLabel* mlblTimestamp = nullptr;
    QLineEdit* meditTimestamp = nullptr;
    QLabel* mlblUser = nullptr;
    QLineEdit* meditUser = nullptr;
    QLabel* mlblFrom = nullptr;
    QLineEdit* meditFrom = nullptr;
    QLabel* mlblTo = nullptr;
    QLineEdit* meditTo = nullptr;
    QLabel* mlblComments = nullptr;
    QTextEdit* meditComments = nullptr;
    QPushButton* mbtnPrevious = nullptr;
    QPushButton* mbtnNext = nullptr;
    QPushButton* mbtnClose = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CBranchHistoryDetailsDlg : public CMOXDialog, public Ui::BranchHistoryDetails {
    Q_OBJECT

public:
    // Takes the list; position is 1-based (0 becomes 1, past the end the last).
    CBranchHistoryDetailsDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch, LList* events,
                             uint32_t position);
    ~CBranchHistoryDetailsDlg() override;

    virtual void InitializeCtrls();
    uint32_t GetPosition() const { return m_position; }
    void UpdatePrevNextButtons();
    void ShowEventDetailsForIndex();

public slots:
    int exec() override;
    void slotPrevious();
    void slotNext();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("BranchHistoryDetails"); }

private:
    uint32_t Count() const;
    CMOXEvent* EventAt(uint32_t position) const;

    LList* m_events;
    uint32_t m_position;
    CZQString m_branch;
};

// Shows the events (taking the list) from the one at position.
int MOXShowBranchHistoryDetails(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch, LList* events,
                                uint32_t position);
