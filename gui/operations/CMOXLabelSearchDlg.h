// CMOXLabelSearchDlg: finds the labels of one mainline that hold certain
// files. The user builds up to three restrictions (where the versions lie,
// their file name, their version) as rules, shown as sentences; Search
// closes the dialog and sends the rules to the server as one label search.
// The caller takes the found labels (TakeResultList) and a copy of the rules.
//
// The branch id, repository and recursive members mirror the branch and
// repository rule: set with it and cleared when it goes. Branch id
// kNoBranch means no such restriction, kAllBranches every branch.
#pragma once

#include <cstdint>

#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXGenericSearchForm.h"

class CMOXBranchRepoRule;
class CMOXEnhancedLabelList;
class CMOXRule;
class CMOXRuleList;
class QListWidgetItem;

class CMOXLabelSearchDlg : public CMOXDialog, public Ui::GenericSearch {
    Q_OBJECT

public:
    enum Row { kRowBranchRepo = 0, kRowFileName = 1, kRowVersion = 2, kRowCount = 3 };
    static constexpr uint32_t kFieldFileName = 4;
    static constexpr uint32_t kFieldFileVersion = 10;
    static constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
    static constexpr uint32_t kAllBranches = 0xFFFFFFFEu;

    CMOXLabelSearchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline);
    ~CMOXLabelSearchDlg() override;

    // Deep copies of rules replace the dialog's (null: nothing changes).
    void SetSelectedRuleList(const CMOXRuleList* rules);
    // A deep copy the caller owns.
    CMOXRuleList* GetSelectedRuleList() const;
    void GetSummaryText(CZQString& text) const;
    // The labels of the last search, handed over (null before a search and
    // after a failed one); labels not taken are freed with the dialog.
    CMOXEnhancedLabelList* TakeResultList();
    // The sentence of a whole search and of one rule.
    QString GetSummaryTextForSearch(CMOXClientDoc* doc, const CMOXRuleList* rules) const;
    static QString GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule);

    uint32_t GetBranchID() const { return m_branchID; }
    const CZQString& GetRepository() const { return m_repository; }
    bool GetRecursive() const { return m_recursive; }

public slots:
    void accept() override;
    void slotRestrictionChanged(QListWidgetItem* item);
    void GetSearchToDlg();

protected:
    virtual void InitializeCtrls();

private:
    CMOXBranchRepoRule* BranchRepoRule() const;
    CMOXRule* RuleForRow(int row) const;
    void EditBranchRepo();
    void EditFileName();
    void EditVersion();
    void RemoveRuleOfRow(int row);
    // "in branch [...] and in repository [...]" from the members.
    QString PlaceText(bool lookUpBranch) const;
    // The branch's name in the mainline that begins repository, or
    // "<Invalid Branch>".
    static CZQString BranchName(CMOXClientDoc* doc, uint32_t branchId, const CZQString& repository);

    CMOXEnhancedLabelList* m_results = nullptr;
    CMOXRuleList* m_rules = nullptr;
    uint32_t m_branchID = kNoBranch;
    CZQString m_repository;
    CZQString m_mainline;
    bool m_recursive = false;
};
