/*
 * Edits a search as a list of rules, shown as checkable rows with a summary sentence. Ticking a
 * row opens the editor for its rule and unticking deletes the rule; after either, GetSearchToDlg
 * rebuilds the rows from m_rules. The rule list therefore holds the state, and the check boxes
 * merely mirror it. The dialog owns that list, and callers hand in and receive copies. The kRows
 * table links each row to the field id and rule type by which its rule is found.
 */
#include "gui/changelists/CMOXChangelistSearchDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXRule.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ChangelistSearch", text); }

// The field id and the rule type together identify the rule that belongs to a row.
struct RowSpec {
    const char* text;  // of the unchecked row
    uint32_t field;
    int32_t type;
    const char* fieldName;  // in sentences
};

// Indexed by the Row enumerators, so the order here must follow them. Field ids run differently:
// the filename is row 1 but field 2, and the committed date is row 2 but field 1.
const RowSpec kRows[CMOXChangelistSearchDlg::kRowCount] = {
    {"changelist name [does] [match] [expression]", CMOXChangelistSearchDlg::kFieldName, CMOXRule::kRuleText,
     "changelist name "},
    {"filename [does] [match] [expression]", CMOXChangelistSearchDlg::kFieldFileName, CMOXRule::kRuleText,
     "filename"},
    {"changelist committed date [is] [equal to] [date]", CMOXChangelistSearchDlg::kFieldCommitted,
     CMOXRule::kRuleDateTime, "changelist committed date"},
};

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// Rules of another category are not found for a row and get no field name in their sentence.
constexpr auto kCategory = CMOXRule::kCategoryItem;

}  // namespace

CMOXChangelistSearchDlg::CMOXChangelistSearchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                                 bool myCommitted)
    : CMOXDialog(doc, kMOXDialogType_ChangelistSearchDlg, parent, kWindowFlags),
      m_mainline(mainline),
      m_myCommitted(myCommitted) {
    setModal(true);
    setupUi(this);
    InitializeCtrls();
}

CMOXChangelistSearchDlg::~CMOXChangelistSearchDlg() {
    if (m_rules) m_rules->EmptyListAndDeleteContents();
    delete m_rules;
}

void CMOXChangelistSearchDlg::InitializeCtrls() {
    // The list must exist before GetSearchToDlg runs below, since that looks up a rule for every
    // row.
    m_rules = new CMOXRuleList();
    setWindowTitle(m_myCommitted ? Tr("Changelist Search My Committed") : Tr("Changelist Search All Committed"));
    if (g_ppixmapChangelist) setWindowIcon(QIcon(*g_ppixmapChangelist));
    ConnectControls(this, [this](QListWidgetItem* item) { slotRestrictionChanged(item); });
    GetSearchToDlg();
}

// The opener returns null when the dialog is cancelled. Otherwise it returns a clone that the
// caller must delete, because the dialog and its own list are destroyed when the function returns.
void CMOXChangelistSearchDlg::RegisterAsChangelistSearchOpener() {
    MOXOpeners::Install<CMOXChangelistSearchOpener>(
        [](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, bool own,
           const CMOXRuleList* start) -> CMOXRuleList* {
            CMOXChangelistSearchDlg dialog(doc, parent, mainline, own);
            // A null start changes nothing, so the dialog then opens with no restriction set.
            dialog.SetSelectedRuleList(start);
            if (dialog.exec() != QDialog::Accepted) return nullptr;
            return dialog.GetSelectedRuleList();
        });
}

// ---------------------------------------------------------------- rules

void CMOXChangelistSearchDlg::SetSelectedRuleList(const CMOXRuleList* rules) {
    if (!rules) return;
    m_rules->CopyFrom(*rules);
    // The rows keep no rule data of their own, so they have to be rebuilt once the rules are
    // replaced.
    GetSearchToDlg();
}

CMOXRuleList* CMOXChangelistSearchDlg::GetSelectedRuleList() const { return m_rules->Clone(); }

// Looks the rule up by field and then checks its type. EditTextRow and EditDateRow cast the result
// without a further test, so the type check must stay here. A rule of another type under the same
// field counts as none, and its row shows unticked.
CMOXRule* CMOXChangelistSearchDlg::RuleForRow(int row) const {
    CMOXRule* rule = m_rules->FindRuleForID(kCategory, kRows[row].field);
    return rule && rule->GetRuleType() == kRows[row].type ? rule : nullptr;
}

// ---------------------------------------------------------------- sentences

QString CMOXChangelistSearchDlg::GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    if (!rule) return QString();
    // Stays empty for a rule whose category or field matches no row; the sentence is then built
    // without a field name.
    CZQString field;
    if (rule->m_category == kCategory)
        for (const RowSpec& row : kRows)
            if (rule->m_fieldID == row.field) field = row.fieldName;
    (void)doc;
    return ToQString(rule->GetSummaryText(field, true));
}

// Joins the sentences in list order, so rules with the sentences A and B give "A and B". A null or
// empty list gives an empty string.
QString CMOXChangelistSearchDlg::GetSummaryTextForSearch(CMOXClientDoc* doc, const CMOXRuleList* rules) {
    QStringList sentences;
    for (uint32_t i = 1; rules && i <= rules->GetCount(); ++i) {
        const CMOXRule* rule = rules->FetchRuleAt(i);
        // Branch rules stay in the rule list but are left out of the sentence.
        if (!rule || rule->GetRuleType() == CMOXRule::kRuleBranchRepo) continue;
        sentences << GetStringForRule(doc, rule);
    }
    return sentences.join(QStringLiteral(" and "));
}

// ---------------------------------------------------------------- display

void CMOXChangelistSearchDlg::GetSearchToDlg() {
    QListWidget* list = m_listwidgetRestrictions;
    // Clearing the list loses its current row, so the row is noted first and set again at the end,
    // though only if the list had the focus.
    const int current = list->hasFocus() ? list->currentRow() : -1;
    // Filling the rows changes their texts and check states. Signals stay blocked until this
    // function returns, so that a redraw is not taken for a user's tick and does not open an
    // editor.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int row = 0; row < kRowCount; ++row) {
        auto* item = new QListWidgetItem(Tr(kRows[row].text), list);
        // slotRestrictionChanged reads this number back to learn which row was changed.
        item->setData(Qt::UserRole, row);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    m_editSummary->setPlainText(GetSummaryTextForSearch(GetClientDoc(), m_rules));
    // A second pass ticks the rows that have a rule and replaces their placeholder text with the
    // rule's sentence.
    for (int row = 0; row < kRowCount; ++row) {
        const CMOXRule* rule = RuleForRow(row);
        if (!rule) continue;
        list->item(row)->setCheckState(Qt::Checked);
        list->item(row)->setText(ToQString(rule->GetSummaryText(CZQString(kRows[row].fieldName), true)));
    }
    if (current >= 0) list->setCurrentRow(current);
}

// ---------------------------------------------------------------- editing

void CMOXChangelistSearchDlg::slotRestrictionChanged(QListWidgetItem* item) {
    if (!item) return;
    const int row = item->data(Qt::UserRole).toInt();
    if (row < 0 || row >= kRowCount) return;
    const Qt::CheckState state = item->checkState();
    if (state == Qt::PartiallyChecked) return;
    if (state == Qt::Checked) {
        // The date editor takes no row number, as the table has a single row that is not a text
        // rule.
        if (kRows[row].type == CMOXRule::kRuleText)
            EditTextRow(row);
        else
            EditDateRow();
    } else if (CMOXRule* rule = m_rules->FindRuleForID(kCategory, kRows[row].field)) {
        // The lookup above goes by field alone, without the type check of RuleForRow.
        m_rules->RemoveAndDeleteRule(rule);
    }
    // Also runs after a cancelled editor: the user's tick has no rule behind it then, and the
    // rebuild removes it. The rebuild clears the list and deletes item with it, so item must not
    // be used after this call.
    GetSearchToDlg();
}

void CMOXChangelistSearchDlg::EditTextRow(int row) {
    CMOXCustomFieldTextMatchDlg editor(this, GetClientDoc(), Tr("Restriction"), g_ppixmapAdvancedFilter, false);
    editor.m_labelField->setText(row == kRowName ? Tr("Changelist name") : Tr("Filename"));
    auto* rule = static_cast<CMOXTextRule*>(RuleForRow(row));
    if (rule) editor.SetDataFromRule(*rule);
    // The kind of match is shown but cannot be changed for either text row; for the filename the
    // "does" choice is fixed as well.
    editor.m_comboMatchKind->setEnabled(false);
    if (row == kRowFileName) editor.m_comboDoes->setEnabled(false);
    if (editor.exec() != QDialog::Accepted) return;
    // A new rule is made only after the editor was accepted, so cancelling leaves the list as it
    // was. Once added, the rule belongs to the list, which the destructor empties.
    if (!rule) {
        rule = new CMOXTextRule(kRows[row].field);
        m_rules->AddRule(rule);
    }
    editor.GetDataIntoRule(*rule, kCategory, kRows[row].field);
}

void CMOXChangelistSearchDlg::EditDateRow() {
    CMOXCustomFieldDateTimeMatchDlg editor(this, GetClientDoc(), Tr("Restriction"), g_ppixmapAdvancedFilter, false,
                                           false, true);
    editor.m_labelField->setText(Tr("Changelist committed"));
    auto* rule = static_cast<CMOXDateTimeRule*>(RuleForRow(kRowCommitted));
    if (rule) editor.SetDataFromRule(*rule);
    if (editor.exec() != QDialog::Accepted) return;
    if (!rule) {
        rule = new CMOXDateTimeRule(kFieldCommitted);
        m_rules->AddRule(rule);
    }
    // Writes into the rule that is already in the list, whether it was found or has just been
    // added.
    editor.GetDataIntoRule(*rule, kCategory, kFieldCommitted);
}

// ---------------------------------------------------------------- search

void CMOXChangelistSearchDlg::accept() {
    // Without a document or a connection the dialog stays open, since the search could not be
    // sent.
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) CMOXDialog::accept();
}
