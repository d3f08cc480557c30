// CRollbackPromoteRebaseResultsDlg: the files of a branch's last promote or
// rebase, one row each with what rolling it back means (status icon and
// reason), and the commands on them. Rollback (the selected rows) and
// Rollback All send one bundle with one member per file that can be rolled
// back, then end the run of transactions (not after a communication error);
// Force Remove sends one file with its force flag; Merge Locally checks the
// file out, lets the user take the version's changes out with the merge tool
// and checks the result in. A file rolled back leaves the commands (its row
// stays, disabled and without icon); any other answer becomes its status.
// Save As (tab-delimited, HTML) and Print list the rows as shown, the cells
// of the HTML form escaped. The opener reads the changes-made flag.
#pragma once

#include <QTreeWidgetItem>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CMOXUserDetailList;
class CRollbackFileResult;
class CRollbackFileResultList;
struct CMOXPromoteRebaseRollback;
struct CMOXRollbackFile;
struct CMOXRollbackFileOutcome;
class QPushButton;

class CRollbackPromotRebaseResultsListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    CRollbackFileResult* Record() const;
    void SetRecord(CRollbackFileResult* record);
    bool operator<(const QTreeWidgetItem& other) const override;
};

class CRollbackPromoteRebaseResultsDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eRollbackType : int32_t { kRollbackRebase = 0, kRollbackPromote = 1 };
    enum Column { kColumnStatus = 0, kColumnFile, kColumnVersion, kColumnDateTime, kColumnReason };
    // The size and the results' columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Owns results; users stay the caller's (may be null).
    CRollbackPromoteRebaseResultsDlg(QWidget* parent, CMOXClientDoc* doc, eRollbackType type,
                                     const CZQString& source, const CZQString& destination,
                                     CRollbackFileResultList* results, const CZQString& comment, uint32_t ownerId,
                                     const CMOXUserDetailList* users);
    ~CRollbackPromoteRebaseResultsDlg() override;

    bool WereChangesMade() const { return m_changesMade; }
    bool IsLogoffRequested() const { return m_logoffRequested; }
    eRollbackType GetRollbackType() const { return m_type; }

    static CZQString GetStatusDescription(const CRollbackFileResult& record, bool promote);
    // The warning of Rollback and Rollback All about the rows left out;
    // empty when every count is 0.
    static CZQString LeftOutText(bool selectedOnly, bool someRollbackable, int errors, int merges, int forced,
                                 int triggers);

    void GetListAsText(CZQGrowString& text) const;
    void GetListAsHTML(CZQGrowString& text) const;

    // The selection: the count of selected rows; the first selected row in
    // list order and its record (or null); and, only when exactly one row
    // is selected and it holds a record, that row and record (true; both
    // null and false otherwise).
    int GetSelectedCount() const;
    CRollbackPromotRebaseResultsListItem* GetSingleSelectedItem() const { return FirstSelected(); }
    CRollbackFileResult* GetSingleSelectedItemData() const;
    bool GetSingleSelectedItemLVItemAndData(CRollbackPromotRebaseResultsListItem*& row,
                                            CRollbackFileResult*& record) const;

    CMOXTreeWidget* m_listResults = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonRollback = nullptr;
    QPushButton* m_buttonMergeLocally = nullptr;
    QPushButton* m_buttonForceRemove = nullptr;
    QPushButton* m_buttonRollbackAll = nullptr;
    QPushButton* m_buttonClose = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;

public slots:
    int exec() override;
    void slotSelectionChanged();
    void slotDifferences();
    void slotHistory();
    void slotProperties();
    void slotRollback();
    void slotRollbackAll();
    void slotForceRemove();
    void slotMergeLocally();
    void slotSaveAs();
    void slotPrint();

protected:
    CZQString GetF1HelpAlias() override;

private:
    using Rows = std::vector<CRollbackPromotRebaseResultsListItem*>;
    void BuildForm();
    void InitializeControls();
    void SetRowTexts(CRollbackPromotRebaseResultsListItem& row) const;
    CRollbackPromotRebaseResultsListItem* FirstSelected() const;
    CRollbackPromotRebaseResultsListItem* OnlySelected() const;
    void GetItems(Rows& rows, int& errors, int& merges, int& forced, int& triggers, bool selectedOnly) const;
    // Which rollback this dialog runs.
    CMOXPromoteRebaseRollback Rollback() const;
    // One file per row; false (nothing to send) for a row without record.
    bool FilesOf(const Rows& rows, std::vector<CMOXRollbackFile>& files) const;
    void ApplyReply(const CMOXRollbackFileOutcome& reply, CRollbackPromotRebaseResultsListItem& row);
    void RolledBack(CRollbackPromotRebaseResultsListItem& row);
    void Resort();
    void RollbackRows(bool selectedOnly);
    CZQString EncodingFor(const CRollbackFileResult& record) const;

    eRollbackType m_type;
    CZQString m_source;
    uint32_t m_ownerId;
    CZQString m_destination;
    std::unique_ptr<CRollbackFileResultList> m_results;
    CZQString m_comment;
    const CMOXUserDetailList* m_users;
    bool m_changesMade = false;
    bool m_logoffRequested = false;
};
