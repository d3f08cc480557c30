// The report editor's "Output" pages, its column lists and their sort
// coupling, and OK: the checks in their order and the report written.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQListWidgetItem.h"
#include "gui/panes/history/CMOXDifferenceReportDlg.h"
#include "gui/plugins/CVRReportClientPluginLoader.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"
#include "records/MOXCmdStatus.h"

namespace {

// Builds the column pages, loads a report into the controls and writes the controls back on OK. An
// initializer points the shared sort combos and column lists at its page's widgets, fills the
// columns, applies the stored report and connects the signals last, so that loading does not set
// off the slots. From then on the selected list is the state that counts: row 0 is the primary
// sort column, row 1 the secondary one when chosen, and the combos are refilled from it. Pages
// without columns leave the shared pointers null, which the column slots test first. accept() asks
// its questions, makes the report if there is none and closes the dialog only if WriteMembers
// succeeds.
QString Tr(const char* text) { return QCoreApplication::translate("EditReport", text); }

// The restriction look-ups in accept() pass this category together with the rule type.
constexpr auto kCategory = CMOXRule::kCategoryItem;
// Marks "no secondary sort" in a stored report. accept() also compares a rule's branch id with the
// same value, where it means that no branch is set.
constexpr uint32_t kNoSort = 0xFFFFFFFFu;
// Ids of the two history columns that exist in the table style but not in the summary style. An id
// is both the index into gslistHistoryReportColumns and the value kept in the list item's user
// role.
constexpr int kHistoryBranch = 0;
constexpr int kHistoryPath = 1;

QPushButton* Button(const char* text, const char* name, const char* description, QWidget* parent) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QComboBox* Combo(const char* name, const char* description, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setAccessibleName(Tr(name));
    combo->setAccessibleDescription(Tr(description));
    return combo;
}

// A null name or description is skipped, so the box then has no accessible text set of its own.
// The two version boxes of the list page use this.
QCheckBox* Check(const char* text, const char* name, const char* description, QWidget* parent) {
    auto* box = new QCheckBox(Tr(text), parent);
    if (name) box->setAccessibleName(Tr(name));
    if (description) box->setAccessibleDescription(Tr(description));
    return box;
}

// Extended selection lets several columns be added or removed in one step. The move buttons work
// on a single column even so, see MoveSelectedField.
QListWidget* ColumnList(const char* name, const char* description, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAccessibleName(Tr(name));
    list->setAccessibleDescription(Tr(description));
    return list;
}

void Name(QObject* object, const QString& name) { object->setObjectName(name); }

// The column id is what ties an item to the report: texts are translated or renamed for display,
// ids are what gets stored. A null item gives -1.
int Id(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : -1; }

// Returns the row of the first item with this id. A null list and an id that is not in the list
// both give -1, so callers test for a negative result before they take the item.
int IndexOfId(const QListWidget* list, int id) {
    for (int i = 0; list && i < list->count(); ++i)
        if (Id(list->item(i)) == id) return i;
    return -1;
}

// The field-options group: the two lists, add and remove between them, the
// four move buttons at the right. The group, its labels and its buttons are
// named after the page (History, List).
QGroupBox* FieldOptions(QWidget* parent, const QString& page, QListWidget*& available, QListWidget*& selected,
                        QPushButton*& add, QPushButton*& remove, QPushButton*& top, QPushButton*& up,
                        QPushButton*& down, QPushButton*& bottom) {
    // The lists and buttons come back through the reference parameters, so the caller's members
    // are set as a side effect of the call. They can be used only after it returns. The group owns
    // the widgets as their Qt parent.
    auto* group = new QGroupBox(Tr("Field Options"), parent);
    auto* grid = new QGridLayout(group);
    auto* labelAvailable = new QLabel(Tr("&Available columns:"), group);
    available = ColumnList("Available columns list", "Available columns", group);
    // The buddy is what makes the label's mnemonic work: Alt+A moves the focus to the list, since
    // a label cannot take it itself. The other labels with an ampersand follow the same pattern.
    labelAvailable->setBuddy(available);
    auto* labelSelected = new QLabel(Tr("Selected &columns:"), group);
    selected = ColumnList("Selected columns list", "Selected columns", group);
    labelSelected->setBuddy(selected);
    add = Button(">>", "select column push button", "select column", group);
    remove = Button("<<", "unselect column push button", "unselect column", group);
    top = Button("&Top", "top push button", "top", group);
    up = Button("Move &Up", "move up push button", "move up", group);
    down = Button("Move Do&wn", "move down push button", "move down", group);
    bottom = Button("&Bottom", "bottom push button", "bottom", group);
    // The stretch before and after the two buttons keeps them centred beside the lists when the
    // dialog grows. The move buttons are laid out the same way.
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {top, up, down, bottom}) moves->addWidget(b);
    moves->addStretch(1);
    grid->addWidget(labelAvailable, 0, 0);
    grid->addWidget(labelSelected, 0, 2);
    grid->addWidget(available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(selected, 1, 2);
    grid->addLayout(moves, 1, 3);
    // Object names are put together from the page name: with "History" the add button becomes
    // "m_buttonHistoryAddField". The two lists are not named here because the pages name them
    // differently ("m_listHistory..." against "m_listwidgetList..."), so each page builder names
    // its own after the call.
    Name(group, "m_group" + page + "FieldOptions");
    Name(labelAvailable, "m_label" + page + "AvailableFields");
    Name(labelSelected, "m_label" + page + "SelectedFields");
    Name(add, "m_button" + page + "AddField");
    Name(remove, "m_button" + page + "RemoveField");
    Name(top, "m_button" + page + "Top");
    Name(up, "m_button" + page + "MoveUp");
    Name(down, "m_button" + page + "MoveDown");
    Name(bottom, "m_button" + page + "Bottom");
    return group;
}

}  // namespace

// ---------------------------------------------------------------- the pages' forms

QWidget* CMOXEditReportDlg::BuildHistoryPage() {
    // Creates the history page with the stack as its parent but does not insert it into the stack;
    // the caller gets the page back for that. Texts and layout are set here, while starting
    // values, column contents and signal connections come later from InitializeCtrlsHistory.
    auto* page = new QWidget(m_stackOutput);
    auto* layout = new QVBoxLayout(page);
    auto* options = new QGroupBox(Tr("Options"), page);
    auto* grid = new QGridLayout(options);
    // This button and the table style button share the options box as parent, which makes Qt treat
    // them as one exclusive group. Moving one of them to another parent would let both be checked.
    m_radioHistorySummaryStyle = new QRadioButton(Tr("&Summary style report"), options);
    m_radioHistorySummaryStyle->setAccessibleName(Tr("summary style report radio button"));
    m_radioHistorySummaryStyle->setAccessibleDescription(Tr("summary style report"));
    m_checkHistorySummaryHideRepos =
        Check("&Hide repositories without selected actions", "hid repositories without selected actions check box",
              "Hide repositories without selected actions", options);
    m_checkHistorySummaryWithDiff = Check("&Include difference information",
                                          "include difference information check box", "Include difference information",
                                          options);
    m_buttonHistoryDiffOptions = Button("&Diff Options...", "diff options push button", "diff options", options);
    m_radioHistoryTableStyle = new QRadioButton(Tr("Tabl&e style report"), options);
    m_radioHistoryTableStyle->setAccessibleName(Tr("table style report radio button"));
    m_radioHistoryTableStyle->setAccessibleDescription(Tr("table style report"));
    m_labelHistoryTableShowBy = new QLabel(Tr("Pri&mary sort column:"), options);
    m_comboHistoryTablePrimarySort = Combo("Primary sort column combo box", "Select primary sort column", options);
    m_labelHistoryTableShowBy->setBuddy(m_comboHistoryTablePrimarySort);
    m_labelHistoryTablePrimarySort = new QLabel(Tr("O&rder:"), options);
    m_comboHistoryTablePrimaryOrder = Combo("Primay order combo box", "Select primary order", options);
    m_labelHistoryTablePrimarySort->setBuddy(m_comboHistoryTablePrimaryOrder);
    m_checkboxPrimaryGroup = Check("Group by primary sort column", "Group by primary sort column check box",
                                   "Group by primary sort column ", options);
    m_labelHistoryTableShowBy_2 = new QLabel(Tr("Se&condary sort column:"), options);
    m_comboHistoryTableSecondarySort =
        Combo("Secondary sort column combo box", "Select secondary sort column ", options);
    m_labelHistoryTableShowBy_2->setBuddy(m_comboHistoryTableSecondarySort);
    m_labelHistoryTableSecondarySort = new QLabel(Tr("Or&der:"), options);
    m_comboHistoryTableSecondaryOrder = Combo("Secondary order combo box", "Select secondary order ", options);
    m_labelHistoryTableSecondarySort->setBuddy(m_comboHistoryTableSecondaryOrder);
    m_checkboxSecondaryGroup = Check("Group by secondary sort column", "Group by secondary sort column check box",
                                     "Group by secondary sort column ", options);
    grid->addWidget(m_radioHistorySummaryStyle, 0, 0, 1, 5);
    grid->addWidget(m_checkHistorySummaryHideRepos, 1, 1, 1, 4);
    grid->addWidget(m_checkHistorySummaryWithDiff, 2, 1, 1, 3);
    grid->addWidget(m_buttonHistoryDiffOptions, 2, 4);
    grid->addWidget(m_radioHistoryTableStyle, 3, 0, 1, 5);
    grid->addWidget(m_labelHistoryTableShowBy, 4, 1);
    grid->addWidget(m_comboHistoryTablePrimarySort, 4, 2);
    grid->addWidget(m_labelHistoryTablePrimarySort, 4, 3);
    grid->addWidget(m_comboHistoryTablePrimaryOrder, 4, 4);
    grid->addWidget(m_checkboxPrimaryGroup, 5, 2, 1, 3);
    grid->addWidget(m_labelHistoryTableShowBy_2, 6, 1);
    grid->addWidget(m_comboHistoryTableSecondarySort, 6, 2);
    grid->addWidget(m_labelHistoryTableSecondarySort, 6, 3);
    grid->addWidget(m_comboHistoryTableSecondaryOrder, 6, 4);
    grid->addWidget(m_checkboxSecondaryGroup, 7, 2, 1, 3);
    // Column 0 holds nothing but the start of the two radio buttons, which span the row. Its
    // minimum width therefore shows as an indent of 16 pixels for the options below them, which
    // begin in column 1.
    grid->setColumnMinimumWidth(0, 16);
    layout->addWidget(options);
    // Pairs the widgets with the object names that findChild and style sheet selectors look up.
    // The names equal the member names, so renaming a member means changing its string as well.
    const std::pair<QObject*, const char*> named[] = {
        {page, "m_pageHistory"},
        {options, "m_groupHistoryOptions"},
        {m_radioHistorySummaryStyle, "m_radioHistorySummaryStyle"},
        {m_checkHistorySummaryHideRepos, "m_checkHistorySummaryHideRepos"},
        {m_checkHistorySummaryWithDiff, "m_checkHistorySummaryWithDiff"},
        {m_buttonHistoryDiffOptions, "m_buttonHistoryDiffOptions"},
        {m_radioHistoryTableStyle, "m_radioHistoryTableStyle"},
        {m_labelHistoryTableShowBy, "m_labelHistoryTableShowBy"},
        {m_comboHistoryTablePrimarySort, "m_comboHistoryTablePrimarySort"},
        {m_labelHistoryTablePrimarySort, "m_labelHistoryTablePrimarySort"},
        {m_comboHistoryTablePrimaryOrder, "m_comboHistoryTablePrimaryOrder"},
        {m_checkboxPrimaryGroup, "m_checkboxPrimaryGroup"},
        {m_labelHistoryTableShowBy_2, "m_labelHistoryTableShowBy_2"},
        {m_comboHistoryTableSecondarySort, "m_comboHistoryTableSecondarySort"},
        {m_labelHistoryTableSecondarySort, "m_labelHistoryTableSecondarySort"},
        {m_comboHistoryTableSecondaryOrder, "m_comboHistoryTableSecondaryOrder"},
        {m_checkboxSecondaryGroup, "m_checkboxSecondaryGroup"},
    };
    for (const auto& [object, name] : named) Name(object, QString::fromLatin1(name));
    layout->addWidget(FieldOptions(page, QStringLiteral("History"), m_listHistoryAvailableFields,
                                   m_listHistorySelectedFields, m_buttonHistoryAddField,
                                   m_buttonHistoryRemoveField, m_buttonHistoryTop, m_buttonHistoryMoveUp,
                                   m_buttonHistoryMoveDown, m_buttonHistoryBottom),
                      1);
    // The lists exist only once FieldOptions has run, so they are named after it rather than in
    // the table above.
    Name(m_listHistoryAvailableFields, QStringLiteral("m_listHistoryAvailableFields"));
    Name(m_listHistorySelectedFields, QStringLiteral("m_listHistorySelectedFields"));
    return page;
}

// One page serves three report types: list, code review coverage and audit trail. It is built with
// the controls of all three, and InitializeCtrlsList hides those that the current type does not
// use. As on the history page, no signal is connected here.
QWidget* CMOXEditReportDlg::BuildListPage() {
    auto* page = new QWidget(m_stackOutput);
    auto* layout = new QVBoxLayout(page);
    auto* options = new QGroupBox(Tr("Options"), page);
    auto* grid = new QGridLayout(options);
    // These two labels and the secondary sort label are locals because nothing changes them after
    // the page is built. The label of the secondary order is a member, since slotUpdateEnabling
    // greys it together with its combo.
    auto* primary = new QLabel(Tr("Pri&mary sort column:"), options);
    m_comboListPrimarySortCol = Combo("Primary sort column combo box", "Select Primary sort column", options);
    primary->setBuddy(m_comboListPrimarySortCol);
    auto* primaryOrder = new QLabel(Tr("O&rder:"), options);
    m_comboListPrimarySortOrder = Combo("Primary order combo box", "Select primary order", options);
    primaryOrder->setBuddy(m_comboListPrimarySortOrder);
    m_checkListPrimaryGroupBy = Check("Group by primary sort column", "Group by primary sort column check box",
                                      "Group by primary sort column ", options);
    auto* secondary = new QLabel(Tr("Se&condary sort column:"), options);
    m_comboListSecondarySortCol = Combo("Secondary sort column combo box", "Select secondary sort column", options);
    secondary->setBuddy(m_comboListSecondarySortCol);
    m_labelListSecondarySortOrder = new QLabel(Tr("Or&der:"), options);
    m_comboListSecondarySortOrder = Combo("Secondary order combo box", "Select secondary order ", options);
    m_labelListSecondarySortOrder->setBuddy(m_comboListSecondarySortOrder);
    m_checkListSecondaryGroupBy = Check("Group by secondary sort column", "Group by secondary sort column check box",
                                        "Group by secondary sort column ", options);
    // No accessible name or description is passed for these two boxes. Qt then falls back on the
    // visible text for the accessible name.
    m_checkBoxCurrentOnly = Check("Only include information for current file version", nullptr, nullptr, options);
    m_checkBoxHideReviewed =
        Check("Do not include files with all versions in approved reviews", nullptr, nullptr, options);
    grid->addWidget(primary, 0, 0);
    grid->addWidget(m_comboListPrimarySortCol, 0, 1);
    grid->addWidget(primaryOrder, 0, 2);
    grid->addWidget(m_comboListPrimarySortOrder, 0, 3);
    grid->addWidget(m_checkListPrimaryGroupBy, 1, 1, 1, 3);
    grid->addWidget(secondary, 2, 0);
    grid->addWidget(m_comboListSecondarySortCol, 2, 1);
    grid->addWidget(m_labelListSecondarySortOrder, 2, 2);
    grid->addWidget(m_comboListSecondarySortOrder, 2, 3);
    grid->addWidget(m_checkListSecondaryGroupBy, 3, 1, 1, 3);
    grid->addWidget(m_checkBoxCurrentOnly, 4, 0, 1, 4);
    grid->addWidget(m_checkBoxHideReviewed, 5, 0, 1, 4);
    layout->addWidget(options);
    const std::pair<QObject*, const char*> named[] = {
        {page, "m_pageList"},
        {options, "m_groupListOptions"},
        {primary, "m_labelListPrimarySortCol"},
        {m_comboListPrimarySortCol, "m_comboListPrimarySortCol"},
        {primaryOrder, "m_labelListPrimarySortOrder"},
        {m_comboListPrimarySortOrder, "m_comboListPrimarySortOrder"},
        {m_checkListPrimaryGroupBy, "m_checkListPrimaryGroupBy"},
        {secondary, "m_labelListSecondarySortCol"},
        {m_comboListSecondarySortCol, "m_comboListSecondarySortCol"},
        {m_labelListSecondarySortOrder, "m_labelListSecondarySortOrder"},
        {m_comboListSecondarySortOrder, "m_comboListSecondarySortOrder"},
        {m_checkListSecondaryGroupBy, "m_checkListSecondaryGroupBy"},
        {m_checkBoxCurrentOnly, "m_checkBoxCurrentOnly"},
        {m_checkBoxHideReviewed, "m_checkBoxHideReviewed"},
    };
    for (const auto& [object, name] : named) Name(object, QString::fromLatin1(name));
    layout->addWidget(
        FieldOptions(page, QStringLiteral("List"), m_listwidgetListAvailableFields,
                     m_listwidgetListSelectedFields, m_buttonListAddField, m_buttonListRemoveField,
                     m_buttonListTop, m_buttonListMoveUp, m_buttonListMoveDown, m_buttonListBottom),
        1);
    Name(m_listwidgetListAvailableFields, QStringLiteral("m_listwidgetListAvailableFields"));
    Name(m_listwidgetListSelectedFields, QStringLiteral("m_listwidgetListSelectedFields"));
    return page;
}

// ---------------------------------------------------------------- page set-up

bool CMOXEditReportDlg::IsListReportPage() const { return m_eReportType == kReportTypeList; }

// The type is tested first, so the radio button is read only for history reports.
// slotFieldSelectionChanged uses the answer to decide whether the top rows are tied to the sort
// order.
bool CMOXEditReportDlg::IsHistoryTableStyle() const {
    return m_eReportType == kReportTypeHistory && m_radioHistoryTableStyle->isChecked();
}

// Starts a new report as HTML with the stylesheet "Default.css", matched exactly and with case. If
// no such entry exists the current stylesheet stays. The callers run this before they connect the
// format combo and then call slotUpdateEnabling themselves. That call leaves the stylesheet chosen
// here alone, because the combo has not been disabled before.
void CMOXEditReportDlg::SetNewReportHtmlDefaults() {
    m_comboOutputFormat->setCurrentIndex(kReportFormatHTML);
    const int found = m_comboStylesheet->findText(QStringLiteral("Default.css"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) m_comboStylesheet->setCurrentIndex(found);
}

// Points the six shared members at the widgets of the page in use, so that the column and sorting
// slots work for both column pages. This must come before FillColumns, which adds its items
// through these pointers.
void CMOXEditReportDlg::SetUpColumnPage(QComboBox* primary, QComboBox* primaryOrder, QComboBox* secondary,
                                        QComboBox* secondaryOrder, QListWidget* available, QListWidget* selected) {
    m_pComboPrimarySort = primary;
    m_pComboPrimaryOrder = primaryOrder;
    m_pComboSecondarySort = secondary;
    m_pComboSecondaryOrder = secondaryOrder;
    m_pListAvailableFields = available;
    m_pListSelectedFields = selected;
}

// Fills both lists from a table of column names. The ids in the two lists index that table and go
// into the items' user role, in the order given: the first two selected ids become the candidates
// for primary and secondary sort. With {1, 2, 5, ...} row 0 is column 1 and row 1 is column 2.
// With customFields set, the custom fields follow in the available list.
void CMOXEditReportDlg::FillColumns(const char* const* names, std::initializer_list<int> selected,
                                    std::initializer_list<int> available, bool customFields) {
    CMOXClientDoc* doc = GetClientDoc();
    auto add = [&](QListWidget* list, int id) {
        CZQString text(names[id]);
        // Column names can hold codes for fields that were renamed, so the text shown may differ
        // from the table entry. Look columns up by id, not by the table's text.
        QtReplaceRenamableFieldCodesInCZQString(text, doc);
        // Passing the list to the constructor appends the item and gives the list ownership of it,
        // so no addItem call follows.
        auto* item = new QListWidgetItem(ToQString(text), list);
        item->setData(Qt::UserRole, id);
    };
    for (int id : selected) add(m_pListSelectedFields, id);
    for (int id : available) add(m_pListAvailableFields, id);
    if (!customFields) return;
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // The shared pointer is held for the whole loop, so the definitions stay alive while their
    // names are read. Without a document or a cache it stays null, the loop condition fails at
    // once and the page has the built-in columns alone.
    const std::shared_ptr<CMOXCustomFieldList> fields = cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
    // The positions in this list start at 1, so the loop runs up to and including the count.
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        // Fields marked for deletion are not offered. As a result TakeReportColumns finds no item
        // for a stored column on such a field and passes over it.
        if (!field || field->IsMarkedForDeletion()) continue;
        auto* item = new CVRQListWidgetItem(ToShownQString(field->GetName()), m_pListAvailableFields);
        // A custom column's id is the record id of its definition. It sits in the same role as the
        // built-in ids, so selecting, moving and saving treat both kinds alike.
        item->setData(Qt::UserRole, static_cast<int>(field->GetDBRecordID()));
    }
}

// Replaces the default selection by the columns of the stored report, in the stored order. The
// selected columns first go back to the available list, then the stored ids are fetched from there
// one by one. If the defaults are 2, 3, 4 and the report has 4, 2, then 3 stays available and the
// selected list reads 4, 2. Call it after FillColumns and before the available list is sorted and
// the combos are filled.
void CMOXEditReportDlg::TakeReportColumns() {
    // The report classes each have a column array of their own, so the one that fits is found by
    // casting. A new report, being null, fails the casts and leaves the defaults in place.
    const CAdvDynamicArray* fields = nullptr;
    if (auto* history = dynamic_cast<CMOXHistoryReport*>(m_pReport)) fields = &history->m_arrayFields;
    if (auto* list = dynamic_cast<CMOXListReport*>(m_pReport)) fields = &list->m_arrayFields;
    if (auto* coverage = dynamic_cast<CMOXCodeReviewCoverageReport*>(m_pReport)) fields = &coverage->m_arrayFields;
    if (auto* audit = dynamic_cast<CMOXAuditLogReport*>(m_pReport)) fields = &audit->m_arrayFields;
    if (!fields) return;
    while (m_pListSelectedFields->count() > 0) m_pListAvailableFields->addItem(m_pListSelectedFields->takeItem(0));
    for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
        // An id that is not available is skipped. That covers columns that are no longer offered
        // as well as an id that occurs twice, since its item has moved to the selected list by
        // then. WriteMembers stores what the list shows, so a skipped column is gone from the
        // report after OK.
        const int at = IndexOfId(m_pListAvailableFields, static_cast<int>(fields->GetUInt32At(i)));
        if (at >= 0) m_pListSelectedFields->addItem(m_pListAvailableFields->takeItem(at));
    }
}

// Applies the stored sort settings to combos that PopulateSortingCombosFromSelectedFields has just
// filled. The primary sort field is not passed in, since it is the first selected column by rule.
// The order combos must already have their two entries. withGroups is false for coverage and audit
// reports, whose group boxes are hidden.
void CMOXEditReportDlg::TakeReportSorting(bool ascending, bool groupPrimary, uint32_t secondary,
                                          bool secondaryAscending, bool groupSecondary, bool withGroups) {
    QCheckBox* primaryGroup = m_eReportType == kReportTypeHistory ? m_checkboxPrimaryGroup : m_checkListPrimaryGroupBy;
    QCheckBox* secondaryGroup =
        m_eReportType == kReportTypeHistory ? m_checkboxSecondaryGroup : m_checkListSecondaryGroupBy;
    // Choosing an index would otherwise run slotSortingChanged, which rearranges the columns and
    // refills both combos in the middle of this work.
    const QSignalBlocker a(m_pComboPrimarySort), b(m_pComboSecondarySort);
    m_pComboPrimarySort->setCurrentIndex(0);
    m_pComboPrimaryOrder->setCurrentIndex(ascending ? 0 : 1);
    if (withGroups) primaryGroup->setChecked(groupPrimary);
    // Index 2 is the second selected column: the secondary combo begins with a blank entry at 0
    // and repeats the primary column at 1. Having more than two entries therefore means that at
    // least two columns are selected. With fewer the combo stays on the blank entry, whatever the
    // report has stored.
    if (secondary != kNoSort && m_pComboSecondarySort->count() > 2) {
        m_pComboSecondarySort->setCurrentIndex(2);
        m_pComboSecondaryOrder->setCurrentIndex(secondaryAscending ? 0 : 1);
        if (withGroups) secondaryGroup->setChecked(groupSecondary);
    }
}

namespace {

// Ascending must stay the first entry. Loading turns the stored flag into index 0 or 1, and saving
// tests the index against 0.
void FillOrders(QComboBox* primary, QComboBox* secondary) {
    for (QComboBox* combo : {primary, secondary}) combo->addItems({Tr("Ascending"), Tr("Descending")});
}

}  // namespace

// Sets up the history page for a new or stored report. The order matters: columns are filled, then
// taken from the report, then adjusted to the style, and only then are the sort combos filled and
// the stored sorting applied. The enabling pass comes after that because it reads the chosen
// secondary column and the group tick.
void CMOXEditReportDlg::InitializeCtrlsHistory() {
    SetUpColumnPage(m_comboHistoryTablePrimarySort, m_comboHistoryTablePrimaryOrder, m_comboHistoryTableSecondarySort,
                    m_comboHistoryTableSecondaryOrder, m_listHistoryAvailableFields, m_listHistorySelectedFields);
    m_stackOutput->setCurrentWidget(m_pageHistory);
    m_editOutputType->setText(Tr("History"));
    m_radioHistorySummaryStyle->setChecked(true);
    m_checkHistorySummaryHideRepos->setChecked(true);
    // Values for a new report: unified format, 3 lines of context, at most 100 differences. A
    // stored report overwrites them below. The options live in this member and not in controls,
    // since they are edited in a dialog of their own.
    m_diffOptions = structDiffReportOptions();
    m_diffOptions.limitDifferences = true;
    m_diffOptions.maxDifferences = 100;
    m_diffOptions.contextLines = 3;
    m_diffOptions.unifiedFormat = true;
    // Branch (0) and path (1) are left out because the page starts in the summary style, which
    // does not have them. slotHistoryOutputOptionsChanged puts them in when the table style is
    // chosen.
    FillColumns(gslistHistoryReportColumns, {2, 3, 4, 5, 6, 8}, {16, 9, 10, 11, 12, 13, 14, 15}, true);
    auto* report = dynamic_cast<CMOXHistoryReport*>(m_pReport);
    if (report) {
        m_diffOptions.ignoreCase = report->m_bDiffIgnoreCase;
        m_diffOptions.ignoreWhitespace = report->m_bDiffIgnoreWhiteSpace;
        m_diffOptions.ignoreWhitespaceAmount = report->m_bDiffIgnoreWhiteSpaceChanges;
        m_diffOptions.ignoreBlankLines = report->m_bDiffIgnoreBlankLines;
        m_diffOptions.limitDifferences = report->m_bDiffLimitDifferences;
        m_diffOptions.maxDifferences = report->m_nDiffMaxDifferences;
        m_diffOptions.contextLines = static_cast<int32_t>(report->m_nDiffContextLines);
        m_diffOptions.unifiedFormat = report->m_bDiffUnifiedFormat;
        if (report->m_bSummaryStyle) {
            m_radioHistorySummaryStyle->setChecked(true);
            m_checkHistorySummaryHideRepos->setChecked(report->m_bHideReposWithoutActions);
            m_checkHistorySummaryWithDiff->setChecked(report->m_bIncludeDifferences);
        } else {
            m_radioHistoryTableStyle->setChecked(true);
            // Both extra columns must be in the lists before TakeReportColumns runs. Otherwise the
            // stored ids 0 and 1 would find no item, and slotHistoryOutputOptionsChanged would
            // later take the missing columns as new and select them although the report does not
            // have them. Which list they go into here makes no difference, because
            // TakeReportColumns first empties the selected one.
            auto* branch = new QListWidgetItem(ToQString(CZQString(gslistHistoryReportColumns[kHistoryBranch])));
            branch->setData(Qt::UserRole, kHistoryBranch);
            m_pListAvailableFields->addItem(branch);
            auto* path = new QListWidgetItem(ToQString(CZQString(gslistHistoryReportColumns[kHistoryPath])));
            path->setData(Qt::UserRole, kHistoryPath);
            m_pListSelectedFields->addItem(path);
        }
        TakeReportColumns();
    }
    FillOrders(m_pComboPrimaryOrder, m_pComboSecondaryOrder);
    // Sorted by shown text, since columns taken back from the default selection were appended at
    // the end.
    m_pListAvailableFields->sortItems(Qt::AscendingOrder);
    // Brings the lists in line with the chosen style before the combos are filled, so that the
    // combos do not name a column that the summary style has just taken out.
    slotHistoryOutputOptionsChanged();
    slotFieldSelectionChanged();
    PopulateSortingCombosFromSelectedFields();
    // Summary reports have no sorting of their own: WriteMembers leaves their sort members
    // untouched. They are therefore not read here either.
    if (report && !report->m_bSummaryStyle)
        TakeReportSorting(report->m_bPrimaryAscending, report->m_bGroupByPrimary, report->m_nSecondarySortField,
                          report->m_bSecondaryAscending, report->m_bGroupBySecondary, true);
    slotUpdateEnabling();
    // The connections are made last. Made earlier, filling the lists and setting indexes above
    // would run the slots on a page that is only half filled.
    for (QListWidget* list : {m_pListAvailableFields, m_pListSelectedFields})
        connect(list, &QListWidget::itemSelectionChanged, this, &CMOXEditReportDlg::slotFieldSelectionChanged);
    connect(m_pListAvailableFields, &QListWidget::itemDoubleClicked, this, &CMOXEditReportDlg::slotFieldAdd);
    connect(m_pListSelectedFields, &QListWidget::itemDoubleClicked, this, &CMOXEditReportDlg::slotFieldRemove);
    connect(m_buttonHistoryAddField, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldAdd);
    connect(m_buttonHistoryRemoveField, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldRemove);
    connect(m_buttonHistoryTop, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldTop);
    connect(m_buttonHistoryMoveUp, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldMoveUp);
    connect(m_buttonHistoryMoveDown, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldMoveDown);
    connect(m_buttonHistoryBottom, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldBottom);
    for (QComboBox* combo : {m_pComboPrimarySort, m_pComboSecondarySort})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXEditReportDlg::slotSortingChanged);
    connect(m_comboOutputFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEditReportDlg::slotUpdateEnabling);
    connect(m_buttonHistoryDiffOptions, &QPushButton::clicked, this, &CMOXEditReportDlg::slotHistoryDiffOptions);
    // The slot is tied to clicked, which setChecked does not emit. Setting the style from code
    // thus needs an explicit call, as made above. The difference box is included because it
    // decides whether the options button is enabled.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m_radioHistorySummaryStyle, m_radioHistoryTableStyle, m_checkHistorySummaryWithDiff})
        connect(button, &QAbstractButton::clicked, this, &CMOXEditReportDlg::slotHistoryOutputOptionsChanged);
    connect(m_checkboxPrimaryGroup, &QCheckBox::toggled, this,
            &CMOXEditReportDlg::slotCheckboxPrimaryGroupHistoryToggled);
}

// Sets up the shared page for list, coverage and audit trail reports in the same order as the
// history page: columns, stored columns, combos, stored sorting, enabling, connections. The
// differences between the types are the column table, the visible boxes and the settings read from
// the report.
void CMOXEditReportDlg::InitializeCtrlsList() {
    // First the state for a list report; the two other types change it below. The Top button is
    // hidden for all three.
    m_checkListPrimaryGroupBy->show();
    m_checkListSecondaryGroupBy->show();
    m_checkBoxCurrentOnly->hide();
    m_checkBoxHideReviewed->hide();
    m_buttonListTop->hide();
    SetUpColumnPage(m_comboListPrimarySortCol, m_comboListPrimarySortOrder, m_comboListSecondarySortCol,
                    m_comboListSecondarySortOrder, m_listwidgetListAvailableFields, m_listwidgetListSelectedFields);
    m_stackOutput->setCurrentWidget(m_pageList);
    const int32_t type = m_eReportType;
    const char* const* names = gslistListReportColumns;
    bool customFields = true;
    if (type == kReportTypeList) {
        m_editOutputType->setText(Tr("List"));
        // A list report starts with its built-in columns selected and none available, so the
        // available list begins with custom fields alone. Column 12 is placed seventh, between 5
        // and 6.
        FillColumns(names, {0, 1, 2, 3, 4, 5, 12, 6, 7, 8, 9, 10, 11}, {}, true);
    } else if (type == kReportTypeCodeReviewCoverage) {
        m_editOutputType->setText(Tr("Code Review Coverage"));
        // Coverage and audit reports have no grouping. Their boxes are hidden, TakeReportSorting
        // is told to leave them alone and WriteMembers writes no group setting.
        m_checkListPrimaryGroupBy->hide();
        m_checkListSecondaryGroupBy->hide();
        m_checkBoxCurrentOnly->show();
        m_checkBoxHideReviewed->show();
        FillColumns(gslistCoverageReportColumns, {1, 2, 5, 7, 9, 10, 11, 0}, {3, 4, 6, 8}, true);
    } else {
        m_editOutputType->setText(Tr("Audit Trail"));
        m_checkListPrimaryGroupBy->hide();
        m_checkListSecondaryGroupBy->hide();
        m_checkBoxCurrentOnly->show();
        customFields = false;
        // Audit trail reports are the one column type without custom fields, so just the table's
        // own columns are offered.
        FillColumns(gslistAuditLogReportColumns, {1, 2, 3, 5, 6, 7, 8, 9}, {4, 0, 10, 11, 12}, false);
    }
    (void)customFields;
    if (m_pReport) TakeReportColumns();
    FillOrders(m_pComboPrimaryOrder, m_pComboSecondaryOrder);
    m_pListAvailableFields->sortItems(Qt::AscendingOrder);
    slotFieldSelectionChanged();
    PopulateSortingCombosFromSelectedFields();
    // The report's class decides which settings are read. The last branch is reached without a
    // stored report and gives coverage and audit reports their HTML defaults; a new list report
    // keeps the format and stylesheet that the combos already show.
    if (auto* list = dynamic_cast<CMOXListReport*>(m_pReport)) {
        TakeReportSorting(list->m_bPrimaryAscending, list->m_bGroupByPrimary, list->m_nSecondarySortField,
                          list->m_bSecondaryAscending, list->m_bGroupBySecondary, true);
    } else if (auto* coverage = dynamic_cast<CMOXCodeReviewCoverageReport*>(m_pReport)) {
        TakeReportSorting(coverage->m_bPrimaryAscending, false, coverage->m_nSecondarySortField,
                          coverage->m_bSecondaryAscending, false, false);
        m_checkBoxCurrentOnly->setChecked(coverage->m_bCurrentVersionOnly);
        m_checkBoxHideReviewed->setChecked(coverage->m_bHideFullyReviewedFiles);
    } else if (auto* audit = dynamic_cast<CMOXAuditLogReport*>(m_pReport)) {
        TakeReportSorting(audit->m_bPrimaryAscending, false, audit->m_nSecondarySortField,
                          audit->m_bSecondaryAscending, false, false);
        m_checkBoxCurrentOnly->setChecked(audit->m_bCurrentVersionOnly);
    } else if (type != kReportTypeList) {
        SetNewReportHtmlDefaults();
        m_checkBoxCurrentOnly->setChecked(false);
        m_checkBoxHideReviewed->setChecked(false);
    }
    slotUpdateEnabling();
    for (QListWidget* list : {m_pListAvailableFields, m_pListSelectedFields})
        connect(list, &QListWidget::itemSelectionChanged, this, &CMOXEditReportDlg::slotFieldSelectionChanged);
    connect(m_pListAvailableFields, &QListWidget::itemDoubleClicked, this, &CMOXEditReportDlg::slotFieldAdd);
    connect(m_pListSelectedFields, &QListWidget::itemDoubleClicked, this, &CMOXEditReportDlg::slotFieldRemove);
    connect(m_buttonListAddField, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldAdd);
    connect(m_buttonListRemoveField, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldRemove);
    connect(m_buttonListTop, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldTop);
    connect(m_buttonListMoveUp, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldMoveUp);
    connect(m_buttonListMoveDown, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldMoveDown);
    connect(m_buttonListBottom, &QPushButton::clicked, this, &CMOXEditReportDlg::slotFieldBottom);
    for (QComboBox* combo : {m_pComboPrimarySort, m_pComboSecondarySort})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXEditReportDlg::slotSortingChanged);
    connect(m_comboOutputFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEditReportDlg::slotUpdateEnabling);
    // The primary group box is visible for list reports alone, so there is nothing to follow for
    // the other two types.
    if (type == kReportTypeList)
        connect(m_checkListPrimaryGroupBy, &QCheckBox::toggled, this,
                &CMOXEditReportDlg::slotCheckboxPrimaryGroupListToggled);
}

void CMOXEditReportDlg::InitializeCtrlsCodeReviewCoverage() { InitializeCtrlsList(); }

void CMOXEditReportDlg::InitializeCtrlsAuditLog() { InitializeCtrlsList(); }

// Sets up the trend page. The index in the grouping combo is itself the stored value, both here
// and in WriteMembers, so the entries must keep their order: a report grouped by week has the
// value 2.
void CMOXEditReportDlg::InitializeCtrlsTrend() {
    m_stackOutput->setCurrentWidget(m_pageTrend);
    m_editOutputType->setText(Tr("Trend"));
    m_comboTrendGroupBy->addItems({Tr("User"), Tr("Day"), Tr("Week"), Tr("Month")});
    if (auto* report = dynamic_cast<CMOXTrendReport*>(m_pReport)) {
        m_comboTrendGroupBy->setCurrentIndex(report->m_eGroupBy);
        m_checkTrendOneEventPerUser->setChecked(report->m_bOneEventTypePerUserPerFile);
    } else {
        m_comboTrendGroupBy->setCurrentIndex(0);
        m_checkTrendOneEventPerUser->setChecked(false);
        SetNewReportHtmlDefaults();
    }
    slotUpdateEnabling();
    connect(m_comboOutputFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEditReportDlg::slotUpdateEnabling);
}

// Sets up the workflow page with its date range. Each end of the range is optional and has a tick
// in its picker. As on the trend page, the interval's index is what gets stored, and a new report
// starts with 2, the month.
void CMOXEditReportDlg::InitializeCtrlsWorkflowProgress() {
    m_stackOutput->setCurrentWidget(m_pageWorkflow);
    m_editOutputType->setText(Tr("Workflow Progress"));
    mcomboInterval->addItems({Tr("Day"), Tr("Week"), Tr("Month")});
    for (CVRQCalendarCtrl* picker : {mCalCtrlstartDate, mCalCtrlendDate}) {
        // The pickers must be checkable before their ticks are set below. The time part is turned
        // off because the range is counted in days.
        picker->setCheckable(true);
        picker->setIncludeTime(false);
    }
    // The start goes one year back from the date the picker holds, or from today if that is not
    // valid. This is done before the report is read, so a stored report without a start date still
    // shows a sensible date when the user ticks the box.
    mCalCtrlstartDate->SetDate(mCalCtrlstartDate->GetDate().isValid() ? mCalCtrlstartDate->GetDate().addYears(-1)
                                                                      : QDate::currentDate().addYears(-1));
    if (auto* report = dynamic_cast<CMOXWorkflowReport*>(m_pReport)) {
        mcheckBoxHideUnused->setChecked(report->m_bHideUnusedStates);
        mcheckBoxHideDefault->setChecked(report->m_bHideNoState);
        mCalCtrlstartDate->setChecked(report->m_bHasBeginDate);
        if (report->m_bHasBeginDate) mCalCtrlstartDate->SetDate(report->m_dateBegin);
        mCalCtrlendDate->setChecked(report->m_bHasEndDate);
        if (report->m_bHasEndDate) mCalCtrlendDate->SetDate(report->m_dateEnd);
        mcomboInterval->setCurrentIndex(report->m_nInterval);
    } else {
        mcheckBoxHideUnused->setChecked(false);
        mcheckBoxHideDefault->setChecked(false);
        mCalCtrlstartDate->setChecked(true);
        mCalCtrlendDate->setChecked(true);
        mcomboInterval->setCurrentIndex(2);
        SetNewReportHtmlDefaults();
    }
    slotUpdateEnabling();
    connect(m_comboOutputFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEditReportDlg::slotUpdateEnabling);
}

// Sets up the security group page, which has no columns and no sorting. The comparison and detail
// radio buttons stand for one stored flag.
void CMOXEditReportDlg::InitializeCtrlsSecurityGroup() {
    m_stackOutput->setCurrentWidget(m_pageSecurityGroup);
    m_editOutputType->setText(Tr("Security Group"));
    if (auto* report = dynamic_cast<CMOXSecurityGroupReport*>(m_pReport)) {
        m_checkIncludePermissionsTabs->setChecked(report->m_bIncludeServerSecurity);
        m_checkIncludeRepoBranchTabs->setChecked(report->m_bIncludeRepoBranchSecurity);
        m_checkIncludeUsersInGroupTab->setChecked(report->m_bIncludeUsersInGroup);
        (report->m_bComparisonStyle ? m_radioComparison : m_radioDetail)->setChecked(true);
    } else {
        // One of the three boxes has to be ticked for WriteMembers to accept the report, so a new
        // report starts with the permissions box on.
        m_checkIncludePermissionsTabs->setChecked(true);
        m_checkIncludeRepoBranchTabs->setChecked(false);
        m_checkIncludeUsersInGroupTab->setChecked(false);
        m_radioComparison->setChecked(true);
        SetNewReportHtmlDefaults();
    }
    slotUpdateEnabling();
    connect(m_comboOutputFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXEditReportDlg::slotUpdateEnabling);
}

// Sets up the dialog for a report made by a plug-in. Such a report has no restrictions page, so
// the output page is taken out of the tab widget and placed directly in the dialog. The format
// combo is reused for the plug-in's output types, which is why slotUpdateEnabling is neither
// called nor connected here: its HTML test would misread the index.
void CMOXEditReportDlg::InitializeCtrlsExternal() {
    if (auto* report = dynamic_cast<CMOXExternalReport*>(m_pReport)) {
        m_editOutputType->setText(Tr("External"));
        m_editOriginalName->setText(ToShownQString(report->m_info.m_name));
        m_editAddlInfo->setPlainText(ToShownQText(report->m_info.m_text4, true));
    }
    m_labelStylesheet->hide();
    m_comboStylesheet->hide();
    m_mainLayout->removeWidget(m_tabs);
    m_tabs->hide();
    // removeTab takes the page out of the tab widget without deleting it, so the same widget can
    // be given a new parent and used again.
    m_tabs->removeTab(m_tabs->indexOf(m_tabOutput));
    m_tabOutput->setParent(this);
    m_tabOutput->layout()->setContentsMargins(0, 9, 0, 0);
    m_mainLayout->insertWidget(1, m_tabOutput, 1);
    // Setting a new parent hides a widget in Qt. Without this call the page would be in the layout
    // but stay invisible.
    m_tabOutput->show();
    m_stackOutput->setCurrentWidget(m_pageExternal);
    // The name and additional information come from the plug-in and are for reading only, so both
    // fields get the window colour as their background.
    SetQtWidgetReadOnly(m_editOriginalName, palette().color(QPalette::Window), true);
    SetQtWidgetReadOnly(m_editAddlInfo, palette().color(QPalette::Window), true);
    // "Edit..." runs the report's own editor: the client-side plug-in of
    // its GUID, when one is installed and has an editor.
    bool hasEditor = false;
    if (auto* report = dynamic_cast<CMOXExternalReport*>(m_pReport)) {
        const CVRReportClientPluginInfo* plugin =
            m_pDocWindow ? m_pDocWindow->GetClientPluginInfoByGUID(report->m_info.m_text3) : nullptr;
        hasEditor = plugin && plugin->m_supportsEditor;
    }
    m_buttonEdit->show();
    m_buttonEdit->setEnabled(hasEditor);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXEditReportDlg::slotOpenExternalEditor);
    // The plug-in's output types ("<choose at run time>" first when it has
    // more than one), the stored one chosen, and its name as the type.
    auto* report = dynamic_cast<CMOXExternalReport*>(m_pReport);
    if (!report || !m_pDocWindow) return;
    // The GUID in m_text3 is the key for everything asked about the plug-in: its client side, its
    // output types and its name.
    const CZQString& guid = report->m_info.m_text3;
    // Frees the list of an earlier call before a new one is made. The list is kept in a member
    // because WriteMembers needs it to turn the chosen entry back into a stored value.
    delete m_pExternalOutputTypes;
    m_pExternalOutputTypes = new CZQDropdownData();
    m_pDocWindow->GetOutputTypesForGUID(guid, *m_pExternalOutputTypes, true);
    m_comboOutputFormat->clear();
    AddShownNames(m_comboOutputFormat, *m_pExternalOutputTypes);
    // Positions in the drop-down data start at 1 and 0 means not found, while combo indexes start
    // at 0. A stored type at position 3 selects index 2, and one that is not found selects the
    // first entry.
    const uint32_t at = m_pExternalOutputTypes->FindIndexOfData(report->m_nOutputType);
    m_comboOutputFormat->setCurrentIndex(at > 0 ? static_cast<int>(at) - 1 : 0);
    // Asks for the plug-in's name to show in place of the word "External". If there is no
    // connection or the request fails, the general text set above remains.
    if (CMOXComms* comms = m_pDocWindow->Comms()) {
        CVRReportPluginInfo info;
        if (comms->GetReportPluginInfoForGUID(guid, info) == kCmdStatusOK) {
            m_editOutputType->setText(ToShownQString(info.m_name));
            // A long name would otherwise be shown from its end; moving the cursor to the start
            // brings the beginning into view.
            m_editOutputType->setCursorPosition(0);
        }
    }
}

// ---------------------------------------------------------------- history styles and enabling

void CMOXEditReportDlg::slotHistoryOutputOptionsChanged() {
    // Removes a column if it is in the list and tells whether it was. takeItem gives up the list's
    // ownership, so the item has to be deleted here.
    auto take = [](QListWidget* list, int id) {
        const int at = IndexOfId(list, id);
        if (at < 0) return false;
        delete list->takeItem(at);
        return true;
    };
    if (m_radioHistorySummaryStyle->isChecked()) {
        // A flag changes only when its column is really found. A second call in the summary style
        // finds neither column and so leaves the remembered state as it was.
        if (take(m_pListAvailableFields, kHistoryBranch)) m_bBranchColumnUnselected = true;
        if (take(m_pListAvailableFields, kHistoryPath)) m_bPathColumnUnselected = true;
        bool removed = false;
        if (take(m_pListSelectedFields, kHistoryBranch)) m_bBranchColumnUnselected = false, removed = true;
        if (take(m_pListSelectedFields, kHistoryPath)) m_bPathColumnUnselected = false, removed = true;
        if (removed) PopulateSortingCombosFromSelectedFields();
    } else {
        auto make = [](int id) {
            auto* item = new QListWidgetItem(ToQString(CZQString(gslistHistoryReportColumns[id])));
            item->setData(Qt::UserRole, id);
            return item;
        };
        // A column that is in neither list was taken out by the summary style, or was never there,
        // and goes back to the list its flag names. Branch is inserted first and path after it,
        // both at row 0. For a new report with columns 2, 3, 4 and so on this gives path, branch,
        // 2, 3, 4, which makes path the primary sort column.
        if (IndexOfId(m_pListAvailableFields, kHistoryBranch) < 0 && IndexOfId(m_pListSelectedFields, kHistoryBranch) < 0)
            (m_bBranchColumnUnselected ? m_pListAvailableFields : m_pListSelectedFields)->insertItem(0, make(kHistoryBranch));
        if (IndexOfId(m_pListAvailableFields, kHistoryPath) < 0 && IndexOfId(m_pListSelectedFields, kHistoryPath) < 0) {
            (m_bPathColumnUnselected ? m_pListAvailableFields : m_pListSelectedFields)->insertItem(0, make(kHistoryPath));
            PopulateSortingCombosFromSelectedFields();
        }
    }
    slotUpdateEnabling();
    slotFieldSelectionChanged();
}

// Works out from the current choices which controls can be used; it keeps no state except whether
// the stylesheet combo was enabled. Code that sets the format, the style or the secondary column
// with signals blocked has to call it afterwards.
void CMOXEditReportDlg::slotUpdateEnabling() {
    // The index in the format combo is compared with the format constant directly, so the combo's
    // entries must be in the order of these constants.
    const bool html = m_comboOutputFormat->currentIndex() == kReportFormatHTML;
    if (m_eReportType == kReportTypeHistory) {
        const bool summary = m_radioHistorySummaryStyle->isChecked();
        const bool table = !summary;
        const bool secondary = m_comboHistoryTableSecondarySort->currentIndex() > 0;
        m_checkHistorySummaryHideRepos->setEnabled(summary);
        m_checkHistorySummaryWithDiff->setEnabled(summary);
        // Difference options only matter when differences are included.
        m_buttonHistoryDiffOptions->setEnabled(summary && m_checkHistorySummaryWithDiff->isChecked());
        for (QWidget* w : std::initializer_list<QWidget*>{m_labelHistoryTableShowBy, m_comboHistoryTablePrimarySort,
                                                          m_labelHistoryTablePrimarySort,
                                                          m_comboHistoryTablePrimaryOrder, m_labelHistoryTableShowBy_2,
                                                          m_comboHistoryTableSecondarySort})
            w->setEnabled(table);
        m_checkboxPrimaryGroup->setEnabled(table && html);
        m_labelHistoryTableSecondarySort->setEnabled(table && secondary);
        m_comboHistoryTableSecondaryOrder->setEnabled(table && secondary);
        // Grouping by the secondary column needs four things at once: the table style, HTML
        // output, a chosen secondary column and grouping by the primary one. Disabling leaves the
        // tick in place, so it comes back when the conditions are met again; Group() sees to it
        // that a disabled tick is not saved.
        m_checkboxSecondaryGroup->setEnabled(m_checkboxPrimaryGroup->isChecked() && table && secondary && html);
    } else if (m_pListSelectedFields) {
        const bool secondary = m_comboListSecondarySortCol->currentIndex() > 0;
        m_checkListPrimaryGroupBy->setEnabled(html);
        m_labelListSecondarySortOrder->setEnabled(secondary);
        m_comboListSecondarySortOrder->setEnabled(secondary);
        m_checkListSecondaryGroupBy->setEnabled(m_checkListPrimaryGroupBy->isChecked() && secondary && html);
    }
    // A stylesheet is used with HTML alone. For other formats the combo shows nothing and is
    // disabled, and the member remembers this for the next change back to HTML.
    if (!html) {
        m_stylesheetWasEnabled = false;
        m_comboStylesheet->setEnabled(false);
        m_comboStylesheet->setCurrentIndex(-1);
        return;
    }
    const bool wasDisabled = !m_stylesheetWasEnabled;
    m_comboStylesheet->setEnabled(true);
    m_stylesheetWasEnabled = true;
    // If the combo was enabled all along, the user's choice stands. This is what lets unrelated
    // changes, such as another sort column, pass through without touching the stylesheet.
    if (!wasDisabled) return;
    // On the way back to HTML the report's stored stylesheet is chosen, or the first entry if it
    // is not found or there is no report yet. A different one picked before the format was changed
    // is not remembered.
    const int found = m_pReport ? FindShownName(*m_comboStylesheet, m_pReport->m_strStylesheet) : -1;
    m_comboStylesheet->setCurrentIndex(found >= 0 ? found : 0);
}

// Rebuilds both sort combos from the selected list, whose order is the leading one. The primary
// combo has one entry per column; the secondary one starts with a blank entry for "none", so a
// column in row r has index r there and r + 1 here. After the rebuild the first column is primary
// and no secondary is chosen, so callers that want to keep the secondary column must set it again.
void CMOXEditReportDlg::PopulateSortingCombosFromSelectedFields() {
    if (!m_pComboPrimarySort || !m_pComboSecondarySort || !m_pListSelectedFields) return;
    // clear and addItem change the current index. Without the blockers slotSortingChanged would
    // run on half-filled combos and call this method again.
    const QSignalBlocker a(m_pComboPrimarySort), b(m_pComboSecondarySort);
    m_pComboPrimarySort->clear();
    m_pComboSecondarySort->clear();
    m_pComboSecondarySort->addItem(QString());
    for (int i = 0; i < m_pListSelectedFields->count(); ++i) {
        const QListWidgetItem* item = m_pListSelectedFields->item(i);
        m_pComboPrimarySort->addItem(item->text(), Id(item));
        m_pComboSecondarySort->addItem(item->text(), Id(item));
    }
}

// Enables the add, remove and move buttons for the current selection. Where the top rows are the
// sort columns, moving must not change which columns sort the report; that is done through the
// combos. It reads the secondary combo, so it has to run after the combo was refilled and set.
void CMOXEditReportDlg::slotFieldSelectionChanged() {
    if (!m_pComboSecondarySort || !m_pListAvailableFields || !m_pListSelectedFields) return;
    const bool add = !m_pListAvailableFields->selectedItems().isEmpty();
    const bool secondary = m_pComboSecondarySort->currentIndex() > 0;
    const bool sortsFirst = IsListReportPage() || IsHistoryTableStyle();
    bool up = true, down = true, any = false, firstSelected = false;
    const int last = m_pListSelectedFields->count() - 1;
    for (int r = 0; r <= last; ++r) {
        if (!m_pListSelectedFields->item(r)->isSelected()) continue;
        any = true;
        // Row 0 is the primary sort column of a list or a history table and cannot be moved. In
        // the summary style the top rows have no such meaning and this limit does not apply.
        if (r == 0) {
            firstSelected = true;
            if (sortsFirst) up = down = false;
        } else if (r == 1) {
            // Moving row 1 up would replace the primary sort column. Moving it down is refused as
            // well once it is the secondary sort column; with no secondary chosen it is an
            // ordinary column and may go down.
            if (sortsFirst) {
                up = false;
                if (secondary) down = false;
            }
        } else if (r == 2) {
            // Row 2 would take the place of the secondary sort column if it moved up. With columns
            // A, B, C and B as secondary, C cannot go up; with no secondary chosen it can move to
            // row 1.
            if (secondary)
                up = false;
            else if (r == last)
                down = false;
        } else if (r == last) {
            down = false;
        }
        if (!up && !down) break;
    }
    if (m_eReportType == kReportTypeHistory) {
        m_buttonHistoryAddField->setEnabled(add);
        m_buttonHistoryRemoveField->setEnabled(any);
        // If the primary sort column is part of the selection, the four move buttons are disabled
        // as a group, whatever other rows are selected.
        if (IsHistoryTableStyle() && firstSelected) {
            for (QPushButton* b : {m_buttonHistoryTop, m_buttonHistoryMoveUp, m_buttonHistoryMoveDown,
                                   m_buttonHistoryBottom})
                b->setEnabled(false);
        } else {
            // Top works in the summary style only: in a table, row 0 belongs to the primary sort
            // column.
            m_buttonHistoryTop->setEnabled(any && up && m_radioHistorySummaryStyle->isChecked());
            m_buttonHistoryMoveUp->setEnabled(any && up);
            m_buttonHistoryMoveDown->setEnabled(any && down);
            m_buttonHistoryBottom->setEnabled(any && down);
        }
    } else {
        m_buttonListAddField->setEnabled(add);
        m_buttonListRemoveField->setEnabled(any);
        m_buttonListTop->setEnabled(any && up);
        m_buttonListMoveUp->setEnabled(any && up);
        m_buttonListMoveDown->setEnabled(any && down);
        m_buttonListBottom->setEnabled(any && down);
    }
}

// ---------------------------------------------------------------- column edits

void CMOXEditReportDlg::slotFieldAdd() {
    if (!m_pComboPrimarySort || !m_pListAvailableFields || !m_pListSelectedFields ||
        m_pListAvailableFields->count() == 0)
        return;
    // The items are collected before the first one is taken, because taking items shifts the rows
    // of the others and the selection is cleared.
    QList<QListWidgetItem*> picked;
    for (int i = 0; i < m_pListAvailableFields->count(); ++i)
        if (m_pListAvailableFields->item(i)->isSelected()) picked << m_pListAvailableFields->item(i);
    // Read before the combos are refilled, since the refill puts the secondary combo back on its
    // blank entry.
    const int secondary = m_pComboSecondarySort->currentIndex();
    if (picked.isEmpty()) return;
    m_pListAvailableFields->clearSelection();
    m_pListSelectedFields->clearSelection();
    const int end = m_pListSelectedFields->count();
    // Going backwards while inserting at one fixed row keeps the order. With end at 6 and X, Y, Z
    // picked, Z goes to 6, then Y to 6, then X to 6, and rows 6 to 8 read X, Y, Z.
    for (int i = picked.size() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_pListAvailableFields->takeItem(m_pListAvailableFields->row(picked[i]));
        m_pListSelectedFields->insertItem(end, item);
        m_pListSelectedFields->setCurrentItem(item);
        item->setSelected(true);
    }
    PopulateSortingCombosFromSelectedFields();
    const QSignalBlocker a(m_pComboPrimarySort), b(m_pComboSecondarySort);
    m_pComboPrimarySort->setCurrentIndex(0);
    // A chosen secondary column is in row 1, and that is index 2 behind the blank entry and the
    // primary column. Appending columns has not moved it.
    if (secondary != 0) m_pComboSecondarySort->setCurrentIndex(2);
    slotFieldSelectionChanged();
}

// Moves the picked columns back to the available list and adapts the sorting to what remains. The
// scan first notes which sort columns will go; the orders are set after the lists have changed. If
// the primary column of A, B, C is removed while B is secondary, B becomes primary and brings its
// own order with it, and no secondary column is chosen.
void CMOXEditReportDlg::slotFieldRemove() {
    if (!m_pComboPrimarySort || !m_pListSelectedFields || m_pListSelectedFields->count() == 0) return;
    QList<QListWidgetItem*> picked;
    bool primaryGoesAlone = false, primaryGoes = false, resetSecondaryOrder = false;
    int restoreSecondary = -1;
    for (int r = 0; r < m_pListSelectedFields->count(); ++r) {
        QListWidgetItem* item = m_pListSelectedFields->item(r);
        if (!item->isSelected()) continue;
        picked << item;
        const int secondary = m_pComboSecondarySort->currentIndex();
        if (secondary == 0 && r == 0) {
            // No secondary column is there to take over, so the next column becomes primary and
            // starts in ascending order.
            primaryGoesAlone = true;
        } else if (secondary != 0 && r == 0) {
            primaryGoes = true;
            resetSecondaryOrder = true;
        } else if (secondary != 0 && r == 1) {
            resetSecondaryOrder = true;
        } else if (secondary != 0) {
            // A row below the sort columns goes, so the secondary choice is noted to be set again
            // after the refill. With A, B, C, D and B as secondary, removing D notes index 2, and
            // in the new combo of blank, A, B, C that is still B.
            restoreSecondary = secondary;
        }
    }
    if (picked.isEmpty()) return;
    m_pListAvailableFields->clearSelection();
    m_pListSelectedFields->clearSelection();
    for (int i = picked.size() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_pListSelectedFields->takeItem(m_pListSelectedFields->row(picked[i]));
        m_pListAvailableFields->addItem(item);
        m_pListAvailableFields->setCurrentItem(item);
        item->setSelected(true);
    }
    // Saved before any order combo is changed, because the primary order may take this value while
    // the secondary one is reset to ascending.
    const int secondaryOrder = m_pComboSecondaryOrder->currentIndex();
    PopulateSortingCombosFromSelectedFields();
    if (primaryGoes)
        m_pComboPrimaryOrder->setCurrentIndex(secondaryOrder);
    else if (primaryGoesAlone)
        m_pComboPrimaryOrder->setCurrentIndex(0);
    if (resetSecondaryOrder) m_pComboSecondaryOrder->setCurrentIndex(0);
    if (restoreSecondary >= 0) {
        const QSignalBlocker b(m_pComboSecondarySort);
        m_pComboSecondarySort->setCurrentIndex(restoreSecondary);
    }
    slotFieldSelectionChanged();
    // The removed columns were appended at the end and are sorted in by their text. They stay
    // selected, so the add button can bring them straight back.
    m_pListAvailableFields->sortItems(Qt::AscendingOrder);
    // The secondary column may now be blank, and the combos were changed with their signals
    // blocked, so the order and group controls have to be updated explicitly.
    slotUpdateEnabling();
}

// Puts the keyboard focus on a move button after a move, so that pressing the key again continues
// it. Call it after slotFieldSelectionChanged, because it relies on the buttons' new enabled
// state. Reports without a column page find no buttons and nothing happens.
void CMOXEditReportDlg::FocusMoveButton(bool up, bool orTheOther) {
    QPushButton* upButton = nullptr;
    QPushButton* downButton = nullptr;
    if (m_eReportType == kReportTypeHistory) {
        upButton = m_buttonHistoryMoveUp;
        downButton = m_buttonHistoryMoveDown;
    } else if (m_pListSelectedFields == m_listwidgetListSelectedFields) {
        upButton = m_buttonListMoveUp;
        downButton = m_buttonListMoveDown;
    }
    if (!upButton) return;
    QPushButton* target = up ? upButton : downButton;
    // Top and Bottom name their button alone: a disabled one leaves the
    // focus where it is.
    if (!target->isEnabled()) {
        if (!orTheOther) return;
        target = up ? downButton : upButton;
    }
    target->setFocus(Qt::OtherFocusReason);
}

// kind: 0 top, 1 up, 2 down, 3 bottom.
void CMOXEditReportDlg::MoveSelectedField(int kind) {
    // Moves one selected column per call: the first selected row in the allowed range. The
    // selection is cleared on the way, so with rows 2 and 4 selected, moving up brings row 2 to
    // row 1 and leaves only that one selected.
    if (!m_pListSelectedFields) return;
    const int count = m_pListSelectedFields->count();
    // Up and top begin at row 1, since row 0 has nowhere to go; down and bottom end at the row
    // before the last for the same reason. In a list with one column the range is empty and
    // nothing moves.
    const int from = kind <= 1 ? 1 : 0;
    const int to = kind <= 1 ? count - 1 : count - 2;
    for (int r = from; r <= to; ++r) {
        if (!m_pListSelectedFields->item(r)->isSelected()) continue;
        m_pListSelectedFields->clearSelection();
        QListWidgetItem* item = m_pListSelectedFields->takeItem(r);
        // The target counts in the list without the item that was just taken. With 5 columns,
        // moving row 1 down leaves 4 and inserts at 2, so the item ends one row lower; bottom
        // inserts at 4, which is the end.
        const int target = kind == 0 ? 0 : kind == 1 ? r - 1 : kind == 2 ? r + 1 : count - 1;
        m_pListSelectedFields->insertItem(target, item);
        m_pListSelectedFields->setCurrentItem(item);
        item->setSelected(true);
        break;
    }
    // Updates the buttons for the new row first. After a move to the top the focus goes to Move
    // Down, after a move to the bottom to Move Up, in each case the direction that is still open.
    slotFieldSelectionChanged();
    if (kind == 0)
        FocusMoveButton(false, false);
    else if (kind == 3)
        FocusMoveButton(true, false);
    else
        FocusMoveButton(kind == 1, true);
}

void CMOXEditReportDlg::slotFieldTop() { MoveSelectedField(0); }
void CMOXEditReportDlg::slotFieldMoveUp() { MoveSelectedField(1); }
void CMOXEditReportDlg::slotFieldMoveDown() { MoveSelectedField(2); }
void CMOXEditReportDlg::slotFieldBottom() { MoveSelectedField(3); }

// Carries a choice in the sort combos over to the selected list, so that the primary column is in
// row 0 and a chosen secondary one in row 1. The combos are then refilled from the list. Both
// texts are read at the start because the refills change what the combos show.
void CMOXEditReportDlg::slotSortingChanged() {
    if (!m_pComboPrimarySort || !m_pComboSecondarySort || !m_pListSelectedFields) return;
    const QString primary = m_pComboPrimarySort->currentText();
    if (primary.isEmpty()) return;
    const QString secondary = m_pComboSecondarySort->currentText();
    // Refilling drops the choices, so they are set again here: the primary is index 0, and the
    // secondary is 0 for none or 2 for row 1. The blockers keep this slot from being run again by
    // its own changes.
    auto refill = [this](int secondaryIndex) {
        PopulateSortingCombosFromSelectedFields();
        const QSignalBlocker a(m_pComboPrimarySort), b(m_pComboSecondarySort);
        m_pComboPrimarySort->setCurrentIndex(0);
        m_pComboSecondarySort->setCurrentIndex(secondaryIndex);
    };
    // One column was chosen for both roles, so the two swap. With A primary and B secondary,
    // choosing B as primary moves B from row 1 to row 0, and A becomes the secondary column.
    if (secondary == primary) {
        if (m_pListSelectedFields->count() > 1) m_pListSelectedFields->insertItem(0, m_pListSelectedFields->takeItem(1));
        refill(2);
    } else {
        bool primaryPlaced = false, secondaryPlaced = false;
        int primaryAt = -1, secondaryIndex = 0;
        // Looks for both columns by their shown text and moves them to the top. With A, B, C,
        // secondary B and C chosen as primary, B is met first and goes to row 0, then C is put in
        // front of it, which gives C, B, A. Taking an item from row n and inserting it above
        // leaves the rows after n where they were, so the loop can go on counting.
        for (int n = 0; n < m_pListSelectedFields->count(); ++n) {
            const QString text = m_pListSelectedFields->item(n)->text();
            if (!primaryPlaced && text == primary) {
                m_pListSelectedFields->clearSelection();
                QListWidgetItem* item = m_pListSelectedFields->takeItem(n);
                m_pListSelectedFields->insertItem(0, item);
                m_pListSelectedFields->setCurrentItem(item);
                item->setSelected(true);
                primaryPlaced = true;
                primaryAt = n;
            } else if (!secondaryPlaced && !secondary.isEmpty() && text == secondary) {
                m_pListSelectedFields->clearSelection();
                QListWidgetItem* item = m_pListSelectedFields->takeItem(n);
                // If the primary column was met before, it is in row 0 and the secondary one goes
                // behind it. If not, the secondary column takes row 0 for now and is pushed to row
                // 1 when the primary one is placed.
                const bool primaryEarlier = primaryPlaced && primaryAt < n;
                m_pListSelectedFields->insertItem(primaryEarlier ? 1 : 0, item);
                m_pListSelectedFields->setCurrentItem(item);
                item->setSelected(true);
                secondaryPlaced = true;
                secondaryIndex = 2;
            }
            refill(secondaryIndex);
            // Ends when both roles are placed, or just the primary one if no secondary column is
            // chosen.
            if (primaryPlaced && (secondaryPlaced || secondary.isEmpty())) break;
        }
    }
    slotUpdateEnabling();
}

// Repeats the condition that slotUpdateEnabling uses for this box, with the new tick passed in. If
// that condition changes there, it has to change here too.
void CMOXEditReportDlg::slotCheckboxPrimaryGroupHistoryToggled(bool on) {
    m_checkboxSecondaryGroup->setEnabled(on && m_radioHistoryTableStyle->isChecked() &&
                                         m_comboHistoryTableSecondarySort->currentIndex() > 0 &&
                                         m_comboOutputFormat->currentIndex() == kReportFormatHTML);
}

// The same for a list report, which has no styles: the conditions are a secondary column and HTML
// output.
void CMOXEditReportDlg::slotCheckboxPrimaryGroupListToggled(bool on) {
    m_checkListSecondaryGroupBy->setEnabled(on && m_comboListSecondarySortCol->currentIndex() > 0 &&
                                            m_comboOutputFormat->currentIndex() == kReportFormatHTML);
}

// The options dialog works on a copy of the values. They come back into the member when it is
// accepted, and reach the report only when this editor's own OK runs WriteMembers.
void CMOXEditReportDlg::slotHistoryDiffOptions() {
    CMOXDifferenceReportDlg options(GetClientDoc(), this);
    options.SetReportOptions(m_diffOptions);
    if (options.exec() == QDialog::Accepted) options.GetReportOptions(m_diffOptions);
}

// Hands the editor's own report object to the plug-in's editor, looked up by GUID. Anything the
// plug-in changes in it is changed in the report that OK will finish, without passing through the
// controls.
void CMOXEditReportDlg::slotOpenExternalEditor() {
    auto* report = dynamic_cast<CMOXExternalReport*>(m_pReport);
    if (!report || !m_pDocWindow) return;
    m_pDocWindow->OpenExternalReportEditor(report->m_info.m_text3, report);
}

// ---------------------------------------------------------------- OK

namespace {

// A refusal: the exclamation picture, the reports icon, one OK button.
void Message(const char* text, QWidget* parent) {
    VRMessageBox(CZQString(text), parent, QMessageBox::Warning, g_ppixmapReports);
}

bool Ask(const char* text, QWidget* parent) {
    return VRMessageBoxYesNo(CZQString(text), parent, true, CZQString(kMOXProductName), QMessageBox::Warning);
}

// Stores the ids in row order, replacing what was there. The order has to be kept because the
// first two ids are the sort columns when the report is loaded again.
void WriteColumns(const QListWidget* list, CAdvDynamicArray& fields) {
    fields.Clear();
    for (int i = 0; i < list->count(); ++i) fields.AddUInt32(static_cast<uint32_t>(Id(list->item(i))));
}

// A tick on a disabled box does not count. If grouping is ticked and the format then changes from
// HTML to another one, the box keeps its tick but the report is saved without grouping.
bool Group(const QCheckBox* box) { return box->isEnabled() && box->isChecked(); }

// The second selected column as the secondary sort, or none.
template <class Report>
void WriteSecondary(Report& report, const QComboBox* secondary, const QComboBox* order, const QListWidget* selected) {
    // The combo tells whether there is a secondary sort; which column it is comes from row 1,
    // where slotSortingChanged has put it. Without one, the order is stored as ascending so that
    // no old value remains.
    if (secondary->currentIndex() <= 0) {
        report.m_nSecondarySortField = kNoSort;
        report.m_bSecondaryAscending = true;
    } else if (selected->count() > 1) {
        report.m_nSecondarySortField = static_cast<uint32_t>(Id(selected->item(1)));
        report.m_bSecondaryAscending = order->currentIndex() == 0;
    }
}

uint32_t FirstColumn(const QListWidget* list) {
    return list->count() > 0 ? static_cast<uint32_t>(Id(list->item(0))) : kNoSort;
}

}  // namespace

// Checks and asks before anything is written: the name, then the two warnings about a very wide
// search. Answering no leaves the dialog open with the report untouched. After that a new report
// is made if needed and WriteMembers does the checks that belong to the type.
void CMOXEditReportDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Without a connection the OK button does nothing and the dialog stays open, since a new
    // report takes its owner from there.
    if (!comms) return;
    // A quick report runs at once and may go without a name.
    if (m_editReportName->text().trimmed().isEmpty() && !m_bQuickReport) {
        Message("Report name cannot be blank.", this);
        m_editReportName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_eReportType != kReportTypeExternal && m_eReportType != kReportTypeSecurityGroup) {
        const auto* rule =
            dynamic_cast<const CMOXBranchRepoRule*>(m_listRestrictions.FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo));
        // The search is unlimited if there is no branch and repository rule, or if the rule names
        // neither the current selection nor a repository nor a branch. One of the three is enough
        // to avoid the question. External and security group reports are not asked about.
        const bool everywhere = !rule || (!rule->m_currentSelected && rule->m_repository.IsEmpty() &&
                                          rule->m_branchID == kNoSort);
        if (everywhere && !Ask("All repositories on all active branches will be searched. Are you sure you want to "
                               "continue?",
                               this))
            return;
    }
    const int32_t type = m_eReportType;
    // With these types excluded, history and trend reports are the ones that report events and
    // need the next question.
    const bool eventTypes = type != kReportTypeList && type != kReportTypeWorkflow && type != kReportTypeExternal &&
                            type != kReportTypeSecurityGroup && type != kReportTypeCodeReviewCoverage &&
                            type != kReportTypeAuditTrail;
    // For a stored report without an event restriction the question comes only if that restriction
    // was edited in this session. A new report is asked about in any case.
    if (eventTypes && !m_listRestrictions.FindRuleForType(kCategory, CMOXRule::kRuleHistoryMatch) &&
        (m_bActionsRestrictionEdited || !m_pReport) &&
        !Ask("All events by any user will be included in this report. Are you sure you want to continue?", this))
        return;
    if (!m_pReport) {
        switch (type) {
            case kReportTypeHistory: m_pReport = new CMOXHistoryReport(); break;
            case kReportTypeTrend: m_pReport = new CMOXTrendReport(); break;
            case kReportTypeList: m_pReport = new CMOXListReport(); break;
            case kReportTypeWorkflow: m_pReport = new CMOXWorkflowReport(); break;
            case kReportTypeSecurityGroup: m_pReport = new CMOXSecurityGroupReport(); break;
            case kReportTypeCodeReviewCoverage: m_pReport = new CMOXCodeReviewCoverageReport(); break;
            case kReportTypeAuditTrail: m_pReport = new CMOXAuditLogReport(); break;
            // An external report cannot be made here: it has to be passed in from outside. Without
            // one, OK ends at this point.
            default: return;
        }
        // The owner is set for new reports only, so editing a stored report keeps its owner. If
        // WriteMembers then refuses, the new object stays in m_pReport and the next OK fills the
        // same one.
        m_pReport->m_strOwner = comms->GetUserName();
    }
    if (WriteMembers()) CMOXDialog::accept();
}

// Copies the controls into the report and returns false, with a message and the focus on the
// control concerned, if the type's own checks fail. What was written before a refusal stays in the
// object; the next OK writes it again. The casts below rely on m_eType naming the real class of
// the report.
bool CMOXEditReportDlg::WriteMembers() {
    CMOXReport& report = *m_pReport;
    // Left as it showed, the name is the report's own bytes.
    report.m_strName = ShownFieldValue(m_editReportName);
    report.m_bPublic = m_comboPublicPrivate->currentIndex() == 0;
    // For an external report the combo holds the plug-in's output types, so its index is not a
    // format. The choice is stored in the last part of the switch instead.
    if (report.m_eType != kReportTypeExternal) report.m_eReportFormat = m_comboOutputFormat->currentIndex();
    // With other formats the combo is blank, so the stored stylesheet name is kept.
    // slotUpdateEnabling finds it there when the report is switched back to HTML.
    if (report.m_eReportFormat == kReportFormatHTML)
        report.m_strStylesheet = CurrentRawName(*m_comboStylesheet);
    report.m_listRules.CopyFrom(m_listRestrictions);
    const char* const noFields =
        "No fields have been selected for the report output. You must select at least one field to continue.";
    switch (report.m_eType) {
        case kReportTypeHistory: {
            auto& history = static_cast<CMOXHistoryReport&>(report);
            history.m_bDiffIgnoreCase = m_diffOptions.ignoreCase;
            history.m_bDiffIgnoreWhiteSpace = m_diffOptions.ignoreWhitespace;
            history.m_bDiffIgnoreWhiteSpaceChanges = m_diffOptions.ignoreWhitespaceAmount;
            history.m_bDiffIgnoreBlankLines = m_diffOptions.ignoreBlankLines;
            history.m_bDiffLimitDifferences = m_diffOptions.limitDifferences;
            history.m_nDiffMaxDifferences = static_cast<uint32_t>(m_diffOptions.maxDifferences);
            history.m_nDiffContextLines = static_cast<uint32_t>(m_diffOptions.contextLines);
            history.m_bDiffUnifiedFormat = m_diffOptions.unifiedFormat;
            // A report needs at least one column. The focus goes to the available list, where the
            // user can pick one.
            if (m_listHistorySelectedFields->count() == 0) {
                Message(noFields, this);
                m_listHistoryAvailableFields->setFocus(Qt::OtherFocusReason);
                return false;
            }
            history.m_bSummaryStyle = m_radioHistorySummaryStyle->isChecked();
            // Only the settings of the chosen style are written. The members of the other style
            // keep the values they had.
            if (history.m_bSummaryStyle) {
                history.m_bHideReposWithoutActions = m_checkHistorySummaryHideRepos->isChecked();
                history.m_bIncludeDifferences = m_checkHistorySummaryWithDiff->isChecked();
            } else {
                history.m_nPrimarySortField = FirstColumn(m_listHistorySelectedFields);
                history.m_bPrimaryAscending = m_comboHistoryTablePrimaryOrder->currentIndex() == 0;
                history.m_bGroupByPrimary = Group(m_checkboxPrimaryGroup);
                WriteSecondary(history, m_comboHistoryTableSecondarySort, m_comboHistoryTableSecondaryOrder,
                               m_listHistorySelectedFields);
                // The group box has to be usable and ticked, and a secondary column has to be
                // chosen; grouping by no column would have no meaning.
                history.m_bGroupBySecondary =
                    m_comboHistoryTableSecondarySort->currentIndex() > 0 && Group(m_checkboxSecondaryGroup);
            }
            WriteColumns(m_listHistorySelectedFields, history.m_arrayFields);
            return true;
        }
        case kReportTypeTrend: {
            auto& trend = static_cast<CMOXTrendReport&>(report);
            trend.m_eGroupBy = m_comboTrendGroupBy->currentIndex();
            trend.m_bOneEventTypePerUserPerFile = m_checkTrendOneEventPerUser->isChecked();
            return true;
        }
        case kReportTypeList:
        case kReportTypeCodeReviewCoverage:
        // The three types of the list page share the column check and the primary order. They have
        // separate branches because their report classes each carry their own members, and only
        // the list report has grouping.
        case kReportTypeAuditTrail: {
            if (m_listwidgetListSelectedFields->count() == 0) {
                Message(noFields, this);
                m_listwidgetListAvailableFields->setFocus(Qt::OtherFocusReason);
                return false;
            }
            const QListWidget* selected = m_listwidgetListSelectedFields;
            const bool ascending = m_comboListPrimarySortOrder->currentIndex() == 0;
            if (report.m_eType == kReportTypeList) {
                auto& list = static_cast<CMOXListReport&>(report);
                list.m_nPrimarySortField = FirstColumn(selected);
                list.m_bPrimaryAscending = ascending;
                list.m_bGroupByPrimary = Group(m_checkListPrimaryGroupBy);
                WriteSecondary(list, m_comboListSecondarySortCol, m_comboListSecondarySortOrder, selected);
                list.m_bGroupBySecondary =
                    m_comboListSecondarySortCol->currentIndex() > 0 && Group(m_checkListSecondaryGroupBy);
                WriteColumns(selected, list.m_arrayFields);
            } else if (report.m_eType == kReportTypeCodeReviewCoverage) {
                auto& coverage = static_cast<CMOXCodeReviewCoverageReport&>(report);
                coverage.m_nPrimarySortField = FirstColumn(selected);
                coverage.m_bPrimaryAscending = ascending;
                WriteSecondary(coverage, m_comboListSecondarySortCol, m_comboListSecondarySortOrder, selected);
                coverage.m_bCurrentVersionOnly = m_checkBoxCurrentOnly->isChecked();
                coverage.m_bHideFullyReviewedFiles = m_checkBoxHideReviewed->isChecked();
                WriteColumns(selected, coverage.m_arrayFields);
            } else {
                auto& audit = static_cast<CMOXAuditLogReport&>(report);
                audit.m_nPrimarySortField = FirstColumn(selected);
                audit.m_bPrimaryAscending = ascending;
                WriteSecondary(audit, m_comboListSecondarySortCol, m_comboListSecondarySortOrder, selected);
                audit.m_bCurrentVersionOnly = m_checkBoxCurrentOnly->isChecked();
                WriteColumns(selected, audit.m_arrayFields);
            }
            return true;
        }
        case kReportTypeWorkflow: {
            auto& workflow = static_cast<CMOXWorkflowReport&>(report);
            workflow.m_bHideNoState = mcheckBoxHideDefault->isChecked();
            workflow.m_bHideUnusedStates = mcheckBoxHideUnused->isChecked();
            workflow.m_nInterval = static_cast<int16_t>(mcomboInterval->currentIndex());
            // A ticked picker without a valid date counts as not set. The date member is written
            // only when the flag is true, so otherwise it keeps its old value.
            workflow.m_bHasBeginDate = mCalCtrlstartDate->isChecked() && mCalCtrlstartDate->GetDate().isValid();
            if (workflow.m_bHasBeginDate) mCalCtrlstartDate->GetDate(workflow.m_dateBegin);
            workflow.m_bHasEndDate = mCalCtrlendDate->isChecked() && mCalCtrlendDate->GetDate().isValid();
            if (workflow.m_bHasEndDate) mCalCtrlendDate->GetDate(workflow.m_dateEnd);
            const QDate end = mCalCtrlendDate->GetDate();
            // Today is accepted as the end date; the first date refused is tomorrow.
            if (workflow.m_bHasEndDate && end > QDate::currentDate()) {
                Message("The end date must be before the current date.", this);
                mCalCtrlendDate->setFocus(Qt::OtherFocusReason);
                return false;
            }
            // Both ends must be set for this check. A range that starts and ends on the same day
            // passes.
            if (workflow.m_bHasEndDate && workflow.m_bHasBeginDate && mCalCtrlstartDate->GetDate() > end) {
                Message("The start date must be before the end date.", this);
                mCalCtrlstartDate->setFocus(Qt::OtherFocusReason);
                return false;
            }
            return true;
        }
        case kReportTypeSecurityGroup: {
            // With the three boxes unticked the report would be empty. The check comes before the
            // members are written, so the output settings of the report stay as they were.
            if (!m_checkIncludePermissionsTabs->isChecked() && !m_checkIncludeRepoBranchTabs->isChecked() &&
                !m_checkIncludeUsersInGroupTab->isChecked()) {
                VRMessageBox(CZQString("You must select output options before saving the report."), this,
                             QMessageBox::Warning, g_ppixmapReports);
                m_checkIncludePermissionsTabs->setFocus(Qt::OtherFocusReason);
                return false;
            }
            auto& security = static_cast<CMOXSecurityGroupReport&>(report);
            security.m_bIncludeServerSecurity = m_checkIncludePermissionsTabs->isChecked();
            security.m_bIncludeRepoBranchSecurity = m_checkIncludeRepoBranchTabs->isChecked();
            security.m_bIncludeUsersInGroup = m_checkIncludeUsersInGroupTab->isChecked();
            security.m_bComparisonStyle = m_radioComparison->isChecked();
            return true;
        }
        case kReportTypeExternal: {
            // The output type chosen, when the box holds the plug-in's.
            auto& external = static_cast<CMOXExternalReport&>(report);
            uint32_t value = 0;
            CZQString text;
            // Turns the combo index back into a 1-based position, so index 2 reads entry 3. The
            // entry's text must also match the text shown; if it does not, the combo is not
            // showing this list and the stored output type is kept.
            if (m_pExternalOutputTypes &&
                m_pExternalOutputTypes->GetEntryAt(static_cast<uint32_t>(m_comboOutputFormat->currentIndex() + 1),
                                                   &value, text) &&
                ToShownQString(text) == m_comboOutputFormat->currentText())
                external.m_nOutputType = value;
            return true;
        }
        default:
            return true;
    }
}
