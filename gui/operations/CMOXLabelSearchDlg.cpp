/*
 * Lets the user build a label search from three rows. Ticking or clearing a row leads through
 * slotRestrictionChanged to an edit method or to RemoveRuleOfRow, which change m_rules, and
 * GetSearchToDlg then redraws the rows and the summary from that state. The branch and repository
 * restriction is held twice, as a rule for the server and as members its row is drawn from, so an
 * edit to one must also reach the other. accept sends the rules and keeps the labels found until
 * TakeResultList or the destructor disposes of them.
 */
#include "gui/operations/CMOXLabelSearchDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegExp>
#include <QTextEdit>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("LabelSearch", text); }

// Indexed by Row, so the order must match that enum. A row shows its text here until a restriction
// replaces it.
const char* const kRestrictionTexts[CMOXLabelSearchDlg::kRowCount] = {
    "in branch [branch] and in repository [repository]",
    "filename [does] [match] [expression]",
    "file version [is] [equal to] [version]",
};
const char kAllBranchesText[] = "<all branches>";
const char kAllRepositoriesText[] = "<all repositories>";
const char kInvalidBranchText[] = "<Invalid Branch>";

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr auto kCategory = CMOXRule::kCategoryItem;

// "in branch [%1] and in repository [%2]%3 ".
QString PlaceSentence(const QString& branch, const CZQString& repository, bool recursive) {
    // All three values go into one arg call, so a branch name that itself contains %2 is not
    // expanded again. Branch main, repository main/src and recursion give: in branch [main] and in
    // repository [main/src] [recursively].
    return QStringLiteral("in branch [%1] and in repository [%2]%3 ")
        .arg(branch, repository.IsEmpty() ? QString::fromLatin1(kAllRepositoriesText) : ToShownQString(repository),
             recursive ? QStringLiteral(" [recursively]") : QString());
}

// The first component of a repository path, "/" and "\" trimmed at both ends.
CZQString FirstComponent(const CZQString& repository) {
    QString path = ToQString(repository);
    while (path.startsWith('/') || path.startsWith('\\')) path.remove(0, 1);
    while (path.endsWith('/') || path.endsWith('\\')) path.chop(1);
    // For /main/src/ the trimmed path is main/src, the separator is found at 4 and main is
    // returned. A path without a separator is returned whole, and one made of separators alone
    // gives an empty string.
    const int slash = path.indexOf(QRegExp(QStringLiteral("[/\\\\]")));
    return CZQStringFromQString(slash < 0 ? path : path.left(slash));
}

const CMOXBranchTreeModel* BranchModel(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                     : nullptr;
}

}  // namespace

CMOXLabelSearchDlg::CMOXLabelSearchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_LabelSearchDlg, parent, kWindowFlags), m_mainline(mainline) {
    setModal(true);
    setupUi(this);
    // Must follow setupUi, which creates the widgets used there. Called from a constructor, the
    // virtual call reaches this class's version even in a derived object.
    InitializeCtrls();
}

CMOXLabelSearchDlg::~CMOXLabelSearchDlg() {
    if (m_rules) m_rules->EmptyListAndDeleteContents();
    delete m_rules;
    if (m_results) m_results->EmptyListAndDeleteContents();
    delete m_results;
}

void CMOXLabelSearchDlg::InitializeCtrls() {
    // The list has to exist before GetSearchToDlg runs, which looks up rules in it without a null
    // check.
    m_rules = new CMOXRuleList();
    setWindowTitle(Tr("Label Search"));
    if (g_ppixmapManageLabels) setWindowIcon(QIcon(*g_ppixmapManageLabels));
    ConnectControls(this, [this](QListWidgetItem* item) { slotRestrictionChanged(item); });
    GetSearchToDlg();
}

// ---------------------------------------------------------------- rules

void CMOXLabelSearchDlg::SetSelectedRuleList(const CMOXRuleList* rules) {
    if (!rules) return;
    m_rules->CopyFrom(*rules);
    if (const CMOXBranchRepoRule* where = BranchRepoRule()) {
        m_branchID = where->m_branchID;
        m_repository = where->m_repository;
        m_recursive = where->m_recursive != 0;
    }
    GetSearchToDlg();
}

CMOXRuleList* CMOXLabelSearchDlg::GetSelectedRuleList() const { return m_rules->Clone(); }

void CMOXLabelSearchDlg::GetSummaryText(CZQString& text) const {
    text = CZQStringFromQString(m_editSummary->toPlainText());
}

CMOXEnhancedLabelList* CMOXLabelSearchDlg::TakeResultList() {
    CMOXEnhancedLabelList* results = m_results;
    // Clearing the member passes ownership on and keeps the destructor from freeing the labels; a
    // second call gives null until another search succeeds.
    m_results = nullptr;
    return results;
}

CMOXBranchRepoRule* CMOXLabelSearchDlg::BranchRepoRule() const {
    return dynamic_cast<CMOXBranchRepoRule*>(m_rules->FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo));
}

CMOXRule* CMOXLabelSearchDlg::RuleForRow(int row) const {
    if (row == kRowBranchRepo) return BranchRepoRule();
    const uint32_t field = row == kRowFileName ? kFieldFileName : kFieldFileVersion;
    const int32_t type = row == kRowFileName ? CMOXRule::kRuleText : CMOXRule::kRuleInteger;
    CMOXRule* rule = m_rules->FindRuleForID(kCategory, field);
    // A rule of another type in the same field counts as none. EditFileName and EditVersion depend
    // on this check, as they use static_cast on the result.
    return rule && rule->GetRuleType() == type ? rule : nullptr;
}

// ---------------------------------------------------------------- sentences

CZQString CMOXLabelSearchDlg::BranchName(CMOXClientDoc* doc, uint32_t branchId, const CZQString& repository) {
    const CMOXBranchTreeModel* model = BranchModel(doc);
    std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByID(branchId, repository) : nullptr);
    return branch ? branch->m_name : CZQString(kInvalidBranchText);
}

QString CMOXLabelSearchDlg::PlaceText(bool lookUpBranch) const {
    const QString branch = lookUpBranch ? ToShownQString(BranchName(GetClientDoc(), m_branchID, m_repository))
                                        : QString::fromLatin1(kAllBranchesText);
    return PlaceSentence(branch, m_repository, m_recursive);
}

QString CMOXLabelSearchDlg::GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    if (!rule) return QString();
    CZQString field;
    if (rule->m_category == kCategory && rule->m_fieldID == kFieldFileVersion) field = "file version";
    if (rule->m_category == kCategory && rule->m_fieldID == kFieldFileName) field = "filename";
    const auto* where = dynamic_cast<const CMOXBranchRepoRule*>(rule);
    // The rule stores its branch as an id, and turning that into a name takes the document's
    // branch tree. Without a document the rule's general summary is used.
    if (where && doc)
        return ToShownQText(
            where->GetSummaryTextForBranch(BranchName(doc, where->m_branchID, where->m_repository)), false);
    return ToShownQText(rule->GetSummaryText(field, true), false);
}

QString CMOXLabelSearchDlg::GetSummaryTextForSearch(CMOXClientDoc* doc, const CMOXRuleList* rules) const {
    if (!rules) return QString();
    QString text = QStringLiteral("Search for label containing files ");
    if (const CMOXBranchRepoRule* where = BranchRepoRule())
        text += GetStringForRule(doc, where);
    else
        text += PlaceText(m_branchID != kNoBranch && m_branchID != kAllBranches && doc);
    for (uint32_t i = 1; i <= rules->GetCount(); ++i) {
        const CMOXRule* rule = rules->FetchRuleAt(i);
        if (!rule || rule->GetRuleType() == CMOXRule::kRuleBranchRepo) continue;
        text += QStringLiteral(" and ") + GetStringForRule(doc, rule);
    }
    return text;
}

// ---------------------------------------------------------------- display

void CMOXLabelSearchDlg::GetSearchToDlg() {
    QListWidget* list = m_listwidgetRestrictions;
    // Clearing the list loses the current row, so it is noted here and restored at the end, but
    // only if the list has the keyboard focus.
    const int current = list->hasFocus() ? list->currentRow() : -1;
    // Without the block, the check states set below would be reported like changes by the user and
    // lead back into slotRestrictionChanged.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int row = 0; row < kRowCount; ++row) {
        auto* item = new QListWidgetItem(Tr(kRestrictionTexts[row]), list);
        item->setData(Qt::UserRole, row);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    m_editSummary->clear();
    m_editSummary->setPlainText(GetSummaryTextForSearch(GetClientDoc(), m_rules));
    // This row is drawn from the members, not from the rule, and a branch without a repository
    // leaves it unticked. A specific branch id needs the document to find its name; all branches
    // needs no lookup.
    if (m_branchID != kNoBranch) {
        QListWidgetItem* item = list->item(kRowBranchRepo);
        item->setCheckState(m_repository.IsEmpty() ? Qt::Unchecked : Qt::Checked);
        if (m_branchID == kAllBranches || GetClientDoc()) item->setText(PlaceText(m_branchID != kAllBranches));
    }
    if (const CMOXRule* rule = RuleForRow(kRowFileName)) {
        list->item(kRowFileName)->setCheckState(Qt::Checked);
        list->item(kRowFileName)->setText(ToShownQText(rule->GetSummaryText(CZQString("filename"), true), false));
    }
    if (const CMOXRule* rule = RuleForRow(kRowVersion)) {
        list->item(kRowVersion)->setCheckState(Qt::Checked);
        list->item(kRowVersion)->setText(
            ToShownQText(rule->GetSummaryText(CZQString("file version"), true), false));
    }
    if (current >= 0) list->setCurrentRow(current);
}

// ---------------------------------------------------------------- editing

void CMOXLabelSearchDlg::slotRestrictionChanged(QListWidgetItem* item) {
    if (!item) return;
    const int row = item->data(Qt::UserRole).toInt();
    const Qt::CheckState state = item->checkState();
    if (state == Qt::PartiallyChecked) return;
    // If the editor for a new restriction is cancelled, no rule is added and the redraw below
    // clears the tick again.
    if (state == Qt::Checked) {
        if (row == kRowBranchRepo) EditBranchRepo();
        if (row == kRowFileName) EditFileName();
        if (row == kRowVersion) EditVersion();
    } else {
        RemoveRuleOfRow(row);
    }
    // This deletes the item and builds new ones, so item must not be used afterwards.
    GetSearchToDlg();
}

void CMOXLabelSearchDlg::RemoveRuleOfRow(int row) {
    CMOXRule* rule = nullptr;
    if (row == kRowBranchRepo) {
        rule = m_rules->FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo);
        // The members go with the rule. If the branch id stayed set, GetSearchToDlg would go on
        // treating the row as restricted.
        m_branchID = kNoBranch;
        m_repository = CZQString();
        m_recursive = false;
    } else {
        // Searched by field alone, without the type check of RuleForRow, so a rule of another type
        // found in that field is removed too.
        rule = m_rules->FindRuleForID(kCategory, row == kRowFileName ? kFieldFileName : kFieldFileVersion);
    }
    if (rule) m_rules->RemoveAndDeleteRule(rule);
}

void CMOXLabelSearchDlg::EditBranchRepo() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXBranchRepoBrowser picker(this, doc, true, true, false, m_mainline, false);
    QCheckBox* includeAll = picker.GetIncludeAllCheckBox();
    QCheckBox* recursive = picker.GetRecursiveCheckBox();
    if (includeAll) {
        includeAll->setChecked(false);
        includeAll->setEnabled(false);
    }
    CMOXBranchRepoRule* rule = BranchRepoRule();
    // A rule's branch is looked up by its id (all branches finds none); the
    // members' all branches stand for the repository's mainline.
    const auto preselect = [&](uint32_t branchId, const CZQString& repository, bool deep, bool fromRule) {
        // For repository main/src the mainline is main. When the repository is empty, a branch
        // that was found is selected in the dialog's own mainline instead.
        CZQString mainline = FirstComponent(repository);
        if (branchId == kAllBranches) {
            if (!fromRule && !mainline.IsEmpty()) picker.SetCurrentBranch(mainline, mainline);
        } else {
            const CMOXBranchTreeModel* model = BranchModel(doc);
            std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByID(branchId, repository) : nullptr);
            if (branch) picker.SetCurrentBranch(branch->m_name, mainline.IsEmpty() ? m_mainline : mainline);
        }
        picker.SetCurrentRepository(repository);
        if (recursive) recursive->setChecked(deep);
    };
    if (rule)
        preselect(rule->m_branchID, rule->m_repository, rule->m_recursive != 0, true);
    else if (m_branchID != kNoBranch)
        preselect(m_branchID, m_repository, m_recursive, false);
    // The rule and the members are still untouched here, so cancelling, or accepting without a
    // repository or a branch, leaves the restriction as it was.
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString repository = picker.GetLastSelectedRepoProjectPath();
    uint32_t branchId = picker.GetLastSelectedBranchID();
    if (repository.IsEmpty() || branchId == kNoBranch) return;
    if (includeAll && includeAll->isChecked()) branchId = kAllBranches;
    // Created only after acceptance, so cancelling leaves no blank rule in the list. The list's
    // contents are freed by the destructor.
    if (!rule) {
        rule = new CMOXBranchRepoRule();
        m_rules->AddRule(rule);
    }
    // Rule and members are written side by side to keep them equal: accept sends the rule, while
    // the row shows the members.
    rule->m_branchID = m_branchID = branchId;
    rule->m_repository = m_repository = repository;
    m_recursive = recursive && recursive->isChecked();
    rule->m_recursive = m_recursive ? 1 : 0;
}

void CMOXLabelSearchDlg::EditFileName() {
    CMOXCustomFieldTextMatchDlg editor(this, GetClientDoc(), Tr("Restriction"), g_ppixmapAdvancedFilter, false);
    editor.m_labelField->setText(Tr("Filename"));
    auto* rule = static_cast<CMOXTextRule*>(RuleForRow(kRowFileName));
    if (rule) editor.SetDataFromRule(*rule);
    if (editor.exec() != QDialog::Accepted) return;
    if (!rule) {
        rule = new CMOXTextRule(kFieldFileName);
        m_rules->AddRule(rule);
    }
    // Category and field are passed along because FindRuleForID needs both to find this rule again
    // for its row.
    editor.GetDataIntoRule(*rule, kCategory, kFieldFileName);
}

void CMOXLabelSearchDlg::EditVersion() {
    CMOXCustomFieldNumberMatchDlg editor(this, GetClientDoc(), Tr("Restriction"), g_ppixmapAdvancedFilter, false,
                                         false);
    editor.m_labelField->setText(Tr("File version"));
    // The floor of 1 is set before an existing rule's value is loaded and before the user can
    // type.
    editor.m_intValidator->SetFloor(1);
    auto* rule = static_cast<CMOXIntegerRule*>(RuleForRow(kRowVersion));
    if (rule) editor.SetDataFromRule(*rule);
    if (editor.exec() != QDialog::Accepted) return;
    if (!rule) {
        rule = new CMOXIntegerRule(kFieldFileVersion);
        m_rules->AddRule(rule);
    }
    editor.GetDataIntoRule(*rule, kCategory, kFieldFileVersion);
}

// ---------------------------------------------------------------- search

void CMOXLabelSearchDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Returning before the base class's accept leaves the dialog open when there is nothing to
    // search with.
    if (!comms) return;
    // The dialog is accepted before the outcome of the search is known, so acceptance says nothing
    // about success. Callers learn of a failure from TakeResultList, which then gives null.
    CMOXDialog::accept();
    CMOXEnhancedLabelList* labels = nullptr;
    const uint8_t status = comms->SearchForEnhancedLabelList(labels, m_rules, m_mainline);
    // Earlier labels are dropped whatever the status, so a failed search cannot leave the previous
    // result to be mistaken for its own.
    if (m_results) m_results->EmptyListAndDeleteContents();
    delete m_results;
    m_results = nullptr;
    if (status == kCmdStatusOK) {
        m_results = labels;
        return;
    }
    // A list that came back with a failed status is not kept, so it has to be freed here.
    if (labels) labels->EmptyListAndDeleteContents();
    delete labels;
    MOXShowFailure(this, CZQString("Error searching for labels on specified files: "), comms->ResultOf(status));
}
