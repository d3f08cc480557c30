// CMOXCodeReviewFilterEditDlg: the code review list's "Advanced Find". Four
// fixed restrictions (status, author, reviewer, files awaiting review by a
// user), each one code review rule on a fixed field id, edited through the
// rule dialogs; the summary shows the whole filter as one sentence. The
// dialog edits its own copy of a filter, which the caller clones after Find.
//
// Group rules are stripped from its copy, so the filter handed back is the
// one the dialog shows; rules on other field ids stay in it untouched.
#pragma once

#include <QString>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXGenericSearchForm.h"

class CMOXNamedFilter;
class CMOXRule;
class QListWidgetItem;

class CMOXCodeReviewFilterEditDlg : public CMOXDialog, public Ui::GenericSearch {
    Q_OBJECT

public:
    enum Restriction : int { kStatus = 0, kAuthor = 1, kReviewer = 2, kAwaitingReviewBy = 3, kRestrictionCount = 4 };

    CMOXCodeReviewFilterEditDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXCodeReviewFilterEditDlg() override;

    // A copy of the filter (null: an empty one) shown in the controls; the
    // copy holds no group rules, which this dialog cannot show.
    void SetRestrictionsFromFilter(const CMOXNamedFilter* filter);
    // Removes and deletes the held filter's group rules, last to first.
    void StripAdvancedListRulesFromFilter();
    // The filter edited; the dialog keeps it. Null after a failed copy.
    const CMOXNamedFilter* GetFilter() const { return m_filter.get(); }

    static QString GetSummaryTextForFilter(CMOXClientDoc* doc, const CMOXNamedFilter* filter);
    static QString GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule);
    // The held filter's code review rule of the restriction, or null.
    CMOXRule* GetRuleForRestrictionEnum(int restriction) const;
    // 4, 5, 6 and 8; 0 for anything else.
    static uint32_t GetFieldIDForRestrictionEnum(int restriction);
    // By field id; -1 for a rule no restriction shows.
    static int GetRestrictionEnumForRule(const CMOXRule* rule);
    // The list texts and the rule texts' prefixes.
    static QString RestrictionText(int restriction);
    static QString RestrictionPrefix(int restriction);

    // The code review list pane's advanced find (registered at start).
    static void RegisterAsAdvancedFind();

public slots:
    void slotRestrictionChanged(QListWidgetItem* item);

protected:
    virtual void InitializeCtrls();

private:
    // Runs the rule dialog of a checked restriction; the rule edited or
    // made on OK, nothing on Cancel.
    void EditRestriction(int restriction);
    // The item's text and check from its rule, the summary and Find.
    void ShowRestriction(QListWidgetItem* item, int restriction);
    void UpdateSummary();

    std::unique_ptr<CMOXNamedFilter> m_filter;
};
