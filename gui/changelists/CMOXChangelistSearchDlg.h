// CMOXChangelistSearchDlg: edits the restrictions of a search for committed
// changelists (the changelist's name, the names of the files it changed,
// its commit date) as rules, shown as sentences. The dialog only edits the
// rule list; the changelists pane sends it with its query.
#pragma once

#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXGenericSearchForm.h"

class CMOXRule;
class CMOXRuleList;
class QListWidgetItem;

class CMOXChangelistSearchDlg : public CMOXDialog, public Ui::GenericSearch {
    Q_OBJECT

public:
    enum Row { kRowName = 0, kRowFileName = 1, kRowCommitted = 2, kRowCount = 3 };
    static constexpr uint32_t kFieldName = 0;
    static constexpr uint32_t kFieldCommitted = 1;
    static constexpr uint32_t kFieldFileName = 2;

    CMOXChangelistSearchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, bool myCommitted);
    ~CMOXChangelistSearchDlg() override;

    // Deep copies of rules replace the dialog's (null: nothing changes).
    void SetSelectedRuleList(const CMOXRuleList* rules);
    // A deep copy the caller owns.
    CMOXRuleList* GetSelectedRuleList() const;
    // The sentence of a whole search and of one rule.
    static QString GetSummaryTextForSearch(CMOXClientDoc* doc, const CMOXRuleList* rules);
    static QString GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule);

    // Makes this dialog the changelists pane's search.
    static void RegisterAsChangelistSearchOpener();

public slots:
    void accept() override;
    void slotRestrictionChanged(QListWidgetItem* item);
    void GetSearchToDlg();

protected:
    virtual void InitializeCtrls();

private:
    // The row's rule when it has the row's rule type, else null.
    CMOXRule* RuleForRow(int row) const;
    void EditTextRow(int row);
    // The commit date's rule dialog (date and time, no "is not set").
    void EditDateRow();

    CMOXRuleList* m_rules = nullptr;
    CZQString m_mainline;
    bool m_myCommitted;
};
