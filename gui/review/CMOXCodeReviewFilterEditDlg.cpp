/*
 * Edits a code review filter as four checkable restrictions, each backed by at most one looked-up
 * rule in the dialog's private copy of the filter. Checking a row opens a rule editor, and
 * unchecking it deletes the rule; both paths end in ShowRestriction, which rebuilds the row from
 * the rule list and then refreshes the summary and the Find button. The rule list is thus the real
 * state and the check marks follow it. Programmatic changes to the rows are made with the list's
 * signals blocked, because a changed check mark would otherwise open an editor. The registered
 * opener runs the dialog and hands back a clone of the result.
 */
#include "gui/review/CMOXCodeReviewFilterEditDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <string>

#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewFilterEdit", text); }

constexpr auto kCategory = CMOXRule::kCategoryCodeReview;
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// This array and the three below are parallel, indexed by Restriction, so an entry added or moved
// in one must be added or moved in all of them and in the enum. Index 3, for example, is
// kAwaitingReviewBy in each, with field id 8.
const char* const gRestrictionToString[] = {
    "status [is in list] [status]",
    "author [is in list] [users]",
    "reviewer [is in list] [users]",
    "contains files awaiting review by [is in list] [users]",
};
// Worded to continue the summary sentence. The last entry says "containing" instead of "contains"
// because it follows "code reviews" directly, without "where".
const char* const gRestrictionPrefixString[] = {
    "status",
    "author",
    "reviewer",
    "containing files awaiting review by",
};
const char* const kEditorLabels[] = {"Status", "Author", "Reviewer", "Contains files awaiting review by"};
const uint32_t kFieldIDs[] = {4, 5, 6, 8};

// Guards every lookup in the parallel arrays; -1 from GetRestrictionEnumForRule fails here too.
bool IsRestriction(int restriction) {
    return restriction >= 0 && restriction < CMOXCodeReviewFilterEditDlg::kRestrictionCount;
}

// A status rule's sentence with the statuses' names.
QString StatusRuleText(const CMOXRecordIDListRule& rule, const QString& prefix) {
    QString text = prefix + (rule.m_modifier == 0 ? QStringLiteral(" [is in list] [") : QStringLiteral(" [is not in list] ["));
    // The all-items flag is tested first, so it decides the text even when ids are also listed.
    if (rule.m_allItems) {
        text += QStringLiteral("<all statuses>");
    } else if (rule.m_ids.GetCount() == 0) {
        text += QStringLiteral("<empty list>");
    } else {
        // Rule and id lists count from 1 here, so the loop runs up to and including the count. Two
        // ids give "status [is in list] [A, B]", where A and B stand for the status names.
        for (uint32_t i = 1; i <= rule.m_ids.GetCount(); ++i) {
            CZQString name;
            CMOXCodeReview::GetCodeReviewStatusText(static_cast<int32_t>(rule.m_ids.GetUInt32At(i)), name);
            if (i > 1) text += QStringLiteral(", ");
            text += ToQString(name);
        }
    }
    return text + QLatin1Char(']');
}

// The rule's text with the restriction's prefix.
QString RuleText(const CMOXRule& rule, int restriction) {
    const QString prefix = CMOXCodeReviewFilterEditDlg::RestrictionPrefix(restriction);
    // The rule type is tested as well as the field, since the cast below is unchecked and holds
    // just for a record id list rule. Any other rule falls through to its own summary text.
    if (rule.GetRuleType() == CMOXRule::kRuleRecordIDList && rule.m_fieldID == kFieldIDs[CMOXCodeReviewFilterEditDlg::kStatus])
        return StatusRuleText(static_cast<const CMOXRecordIDListRule&>(rule), prefix);
    return ToShownQText(rule.GetSummaryText(CZQStringFromQString(prefix), true), false);
}

}  // namespace

CMOXCodeReviewFilterEditDlg::CMOXCodeReviewFilterEditDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewFilterEditDlg, parent, kWindowFlags),
      m_filter(std::make_unique<CMOXNamedFilter>()) {
    // setupUi has to come before InitializeCtrls, which uses the widgets it creates. The call is
    // made during construction, so an override of InitializeCtrls in a subclass would not be
    // reached from here.
    setModal(true);
    setupUi(this);
    InitializeCtrls();
}

CMOXCodeReviewFilterEditDlg::~CMOXCodeReviewFilterEditDlg() = default;

QString CMOXCodeReviewFilterEditDlg::RestrictionText(int restriction) {
    return IsRestriction(restriction) ? Tr(gRestrictionToString[restriction]) : QString();
}

QString CMOXCodeReviewFilterEditDlg::RestrictionPrefix(int restriction) {
    return IsRestriction(restriction) ? Tr(gRestrictionPrefixString[restriction]) : QString();
}

void CMOXCodeReviewFilterEditDlg::InitializeCtrls() {
    setWindowTitle(Tr("Advanced Find"));
    if (g_ppixmapAdvancedFilter) setWindowIcon(QIcon(*g_ppixmapAdvancedFilter));
    m_buttonSearch->setText(Tr("Find"));
    m_listwidgetRestrictions->setSpacing(1);
    for (int restriction = 0; restriction < kRestrictionCount; ++restriction) {
        auto* item = new QListWidgetItem(RestrictionText(restriction), m_listwidgetRestrictions);
        // slotRestrictionChanged reads the restriction back from this role.
        // SetRestrictionsFromFilter uses the row number itself as the restriction, so the rows
        // must stay in enum order.
        item->setData(Qt::UserRole, restriction);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // Connected after the rows are built, so that setting their initial check state does not reach
    // the slot.
    ConnectControls(this, [this](QListWidgetItem* item) { slotRestrictionChanged(item); });
    setSizeGripEnabled(true);
    m_requestedWidth = 349;
    m_requestedHeight = 262;
    m_horizontalResizeMode = m_verticalResizeMode = kResizeRequested;
    UpdateSummary();
}

// ---------------------------------------------------------------- rules

uint32_t CMOXCodeReviewFilterEditDlg::GetFieldIDForRestrictionEnum(int restriction) {
    return IsRestriction(restriction) ? kFieldIDs[restriction] : 0;
}

int CMOXCodeReviewFilterEditDlg::GetRestrictionEnumForRule(const CMOXRule* rule) {
    if (!rule) return -1;
    for (int restriction = 0; restriction < kRestrictionCount; ++restriction)
        if (rule->m_fieldID == kFieldIDs[restriction]) return restriction;
    return -1;
}

// Searches the held filter by category and field id. The list keeps ownership of the rule
// returned, and the pointer is dead once RemoveAndDeleteRule has been called on it.
CMOXRule* CMOXCodeReviewFilterEditDlg::GetRuleForRestrictionEnum(int restriction) const {
    if (!m_filter || !IsRestriction(restriction)) return nullptr;
    return m_filter->Rules().FindRuleForID(kCategory, kFieldIDs[restriction]);
}

void CMOXCodeReviewFilterEditDlg::SetRestrictionsFromFilter(const CMOXNamedFilter* filter) {
    // Without the block, checking a row below would count as a user's click and open its editor
    // while the filter is still loading.
    const QSignalBlocker block(m_listwidgetRestrictions);
    for (int row = 0; row < m_listwidgetRestrictions->count(); ++row) {
        QListWidgetItem* item = m_listwidgetRestrictions->item(row);
        item->setCheckState(Qt::Unchecked);
        item->setText(RestrictionText(row));
    }
    if (filter) {
        // Works on a clone, so cancelling leaves the caller's filter as it was. When the clone
        // fails, m_filter stays null: Find is disabled, GetFilter returns null and the slot
        // ignores further clicks.
        m_filter.reset(filter->Clone());
        if (!m_filter) {
            m_buttonSearch->setEnabled(false);
            return;
        }
    } else {
        m_filter = std::make_unique<CMOXNamedFilter>();
    }
    // What the dialog shows is the whole filter it hands back.
    StripAdvancedListRulesFromFilter();
    for (uint32_t i = 1; i <= m_filter->Rules().GetCount(); ++i) {
        const CMOXRule* rule = m_filter->Rules().FetchRuleAt(i);
        const int restriction = GetRestrictionEnumForRule(rule);
        // A rule on a field without a row is skipped for display but stays in m_filter, and so in
        // the filter handed back. A null rule also yields -1 and stops here before it is
        // dereferenced.
        if (restriction < 0 || rule->GetRuleType() == CMOXRule::kRuleAdvancedList) continue;
        QListWidgetItem* item = m_listwidgetRestrictions->item(restriction);
        item->setCheckState(Qt::Checked);
        item->setText(RuleText(*rule, restriction));
    }
    UpdateSummary();
}

void CMOXCodeReviewFilterEditDlg::StripAdvancedListRulesFromFilter() {
    if (!m_filter) return;
    CMOXRuleList& rules = m_filter->Rules();
    // Going backwards keeps the positions still to be visited unchanged by a removal: with group
    // rules at 2 and 3, deleting 3 leaves 2 in place. An empty list starts the unsigned index at 0
    // and skips the loop.
    for (uint32_t i = rules.GetCount(); i >= 1; --i) {
        CMOXRule* rule = rules.FetchRuleAtNonConst(i);
        if (rule && rule->GetRuleType() == CMOXRule::kRuleAdvancedList) rules.RemoveAndDeleteRule(rule);
    }
}

// Handles both directions of a click. Cancelling the editor on a newly checked row adds no rule,
// so ShowRestriction finds none and clears the check mark again.
void CMOXCodeReviewFilterEditDlg::slotRestrictionChanged(QListWidgetItem* item) {
    if (!item || !m_filter) return;
    const int restriction = item->data(Qt::UserRole).toInt();
    if (item->checkState() == Qt::Checked) {
        EditRestriction(restriction);
    } else if (CMOXRule* rule = GetRuleForRestrictionEnum(restriction)) {
        m_filter->Rules().RemoveAndDeleteRule(rule);
    }
    ShowRestriction(item, restriction);
}

namespace {

// Fills the editor from the rule of the kind, runs it and on OK writes into
// that rule or a new one added to the list.
template <class Rule, class Editor>
void RunRuleEditor(Editor& editor, CMOXRule* existing, CMOXRuleList& rules, uint32_t field) {
    // A null rule or one of another type gives null here; the editor then opens with its defaults
    // and a new rule is made on OK.
    auto* rule = dynamic_cast<Rule*>(existing);
    if (rule) editor.SetDataFromRule(*rule);
    if (editor.exec() != QDialog::Accepted) return;
    if (!rule) {
        // Allocated after OK, so Cancel leaves the list unchanged. The list owns the rule from
        // AddRule on, and the editor fills it in through the pointer kept here.
        rule = new Rule(field);
        rules.AddRule(rule);
    }
    editor.GetDataIntoRule(*rule, kCategory, field);
}

}  // namespace

void CMOXCodeReviewFilterEditDlg::EditRestriction(int restriction) {
    if (!IsRestriction(restriction)) return;
    CMOXClientDoc* doc = GetClientDoc();
    const uint32_t field = kFieldIDs[restriction];
    CMOXRule* existing = GetRuleForRestrictionEnum(restriction);
    // Status is held as a record id list rule, the three other restrictions as user rules, so each
    // kind needs its own editor and rule class.
    if (restriction == kStatus) {
        CMOXCodeReviewStatusMultiListMatchDlg editor(this, doc, Tr("Restriction"), g_ppixmapAdvancedFilter, 0);
        editor.m_labelField->setText(Tr(kEditorLabels[restriction]));
        RunRuleEditor<CMOXRecordIDListRule>(editor, existing, m_filter->Rules(), field);
        return;
    }
    CMOXCustomFieldMultiListMatchDlg editor(this, doc, Tr("Restriction"), g_ppixmapAdvancedFilter, false, true, false,
                                            false);
    editor.m_labelField->setText(Tr(kEditorLabels[restriction]));
    editor.AddUserListToSelectionList(false);
    RunRuleEditor<CMOXUserRule>(editor, existing, m_filter->Rules(), field);
}

void CMOXCodeReviewFilterEditDlg::ShowRestriction(QListWidgetItem* item, int restriction) {
    const CMOXRule* rule = GetRuleForRestrictionEnum(restriction);
    {
        // Setting the text or the check state would re-enter slotRestrictionChanged, hence the
        // block around both.
        const QSignalBlocker block(m_listwidgetRestrictions);
        item->setText(rule ? RuleText(*rule, restriction) : RestrictionText(restriction));
        if (!rule) item->setCheckState(Qt::Unchecked);
    }
    UpdateSummary();
}

void CMOXCodeReviewFilterEditDlg::UpdateSummary() {
    m_editSummary->setPlainText(GetSummaryTextForFilter(GetClientDoc(), m_filter.get()));
    // Counts all the rules held, including those on fields without a row.
    m_buttonSearch->setEnabled(m_filter && m_filter->Rules().GetCount() > 0);
}

// ---------------------------------------------------------------- sentences

QString CMOXCodeReviewFilterEditDlg::GetStringForRule(CMOXClientDoc*, const CMOXRule* rule) {
    const int restriction = GetRestrictionEnumForRule(rule);
    return restriction < 0 ? QString() : RuleText(*rule, restriction);
}

QString CMOXCodeReviewFilterEditDlg::GetSummaryTextForFilter(CMOXClientDoc* doc, const CMOXNamedFilter* filter) {
    QString text;
    // Testing the filter in the loop condition lets a null filter fall through to the plain
    // sentence at the end.
    for (uint32_t i = 1; filter && i <= filter->Rules().GetCount(); ++i) {
        const CMOXRule* rule = filter->Rules().FetchRuleAt(i);
        if (!rule || rule->GetRuleType() == CMOXRule::kRuleAdvancedList) continue;
        if (text.isEmpty()) {
            text = Tr("Filter applies to code reviews ");
            // "where" depends on the first rule shown. A status rule first gives "Filter applies
            // to code reviews where status ...", an awaiting-review rule first gives "... code
            // reviews containing files awaiting review by ...". Later rules are joined with "and".
            if (rule->m_fieldID != kFieldIDs[kAwaitingReviewBy]) text += Tr("where ");
        } else {
            text += Tr(" and ");
        }
        text += GetStringForRule(doc, rule);
    }
    return text.isEmpty() ? Tr("Filter applies to code reviews") : text;
}

// ---------------------------------------------------------------- opener

void CMOXCodeReviewFilterEditDlg::RegisterAsAdvancedFind() {
    MOXOpeners::Install<CMOXCodeReviewFindOpener>(
        [](QWidget* parent, CMOXClientDoc* doc, const CMOXNamedFilter* current) -> CMOXNamedFilter* {
            CMOXCodeReviewFilterEditDlg dialog(parent, doc);
            dialog.SetRestrictionsFromFilter(current);
            if (dialog.exec() != QDialog::Accepted || !dialog.GetFilter()) return nullptr;
            // The dialog destroys its own filter on return, so the result must be a clone, which
            // the caller then owns. Null tells the caller that there is no new filter.
            return dialog.GetFilter()->Clone();
        });
}
