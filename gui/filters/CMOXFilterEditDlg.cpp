/*
 * Runs a dialog that edits a working copy of a named filter as a list of tickable restrictions,
 * either to save it under a name or to run it once as an advanced find. The constructor clones the
 * caller's filter, reads the user's rights, fills the controls and calls GetFilterToDlg, which
 * rebuilds the list from m_filter. Ticking, unticking or double-clicking a row goes through
 * slotRestrictionChanged, which changes the rules in m_filter and then rebuilds the list, so
 * m_filter holds the truth and the rows only show it. The caller's pointer is set only in accept,
 * to an object the dialog owns.
 */
#include "gui/filters/CMOXFilterEditDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/customfields/CMOXEventMatchDlg.h"
#include "gui/admin/customfields/MOXRuleMatchDialogs.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/MOXRuleSummary.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

// Free functions and tables here have no class context, so all texts share the context
// "FilterEdit". A text with no translation comes back as it was passed in.
QString Tr(const char* text) { return QCoreApplication::translate("FilterEdit", text); }

// Every rule lookup in this dialog uses this category. GetStringForRule gives a rule of another
// category an empty label.
constexpr auto kCategory = CMOXRule::kCategoryItem;
constexpr uint32_t kCmdAddEditPrivateFilters = 76;
constexpr uint32_t kCmdManagePublicFilters = 77;
constexpr uint32_t kCmdEditOtherUsersPrivateFilters = 78;
constexpr int kNameLength = 128;

// The rule dialog a built-in row opens.
using Editor = MOXRuleMatchKind;

// Describes one built-in restriction. The field number and the rule type together decide which
// rule belongs to the row: RuleForRow ignores a rule with the right field but another type. The
// row's index is not its field number; "state" is row 12 but field 11.
struct RowSpec {
    const char* text;  // the row without a rule
    uint32_t field;
    int32_t type;
    const char* label;        // the field in sentences
    const char* editorLabel;  // the rule dialog's field label
    Editor editor;
};

// These are indexes into kRows and must move with the table. GetFilterToDlg uses them to choose
// how a row's rule is worded, so a stale index would word the wrong row.
constexpr int kRowState = 12;
constexpr int kRowEventType = 13;

// The order is part of the contract. The index is stored in each list item and comes back in
// slotRestrictionChanged, and the tracker rows and the external id row are found by position. A
// row added in the middle shifts every index constant after it.
const RowSpec kRows[CMOXFilterEditDlg::kRowCount] = {
    {"filename [does] [match] [expression]", 4, CMOXRule::kRuleText, "filename", "Filename", Editor::kText},
    {"file version [is] [equal to] [version]", 10, CMOXRule::kRuleInteger, "file version", "File version",
     Editor::kVersion},
    {"file type [is in list] [file types]", 5, CMOXRule::kRuleRecordIDList, "file type", "File type", Editor::kFileType},
    {"last modified date [is] [equal to] [date]", 8, CMOXRule::kRuleDateTime, "last modified date",
     "Last modified date", Editor::kDate},
    {"last check in date [is] [equal to] [date]", 9, CMOXRule::kRuleDateTime, "last check in date",
     "Last checked in date", Editor::kDate},
    {"file size [is] [equal to] [size]", 7, CMOXRule::kRuleInteger, "file size", "File size", Editor::kSize},
    {"[is] shared", 2, CMOXRule::kRuleCheckBox, "shared", "Share status", Editor::kShared},
    {"checked out by user [is in list] [users]", 18, CMOXRule::kRuleUser, "checked out by user",
     "Checked out by user", Editor::kUser},
    {"check out date [is] [equal to] [date]", 26, CMOXRule::kRuleDateTime, "check out date", "check out date",
     Editor::kDate},
    {"check out location [does] [match] [expression]", 15, CMOXRule::kRuleText, "check out location",
     "Check out location", Editor::kText},
    {"check out computer [does] [match] [expression]", 19, CMOXRule::kRuleText, "check out computer",
     "Check out computer", Editor::kText},
    {"status [is in list] [status]", 16, CMOXRule::kRuleLocalFileStatus, "status", "File status", Editor::kStatus},
    {"state [is in list] [state]", 11, CMOXRule::kRuleRecordIDList, "state", "File state", Editor::kState},
    {"event type [is in list] [events]", 13, CMOXRule::kRuleEventMatch, "event type", "History event type",
     Editor::kEvent},
    {"label [does] [match] [expression]", 14, CMOXRule::kRuleLabelMatch, "label", "File label", Editor::kLabel},
    {"%DFLS_L% number [is] [equal to] [%DFLS_L%] from [connection : project]", 17, CMOXRule::kRuleItemNumber,
     "%DFLS_L% number", "%DFUS_L% number", Editor::kItemNumber},
    {"%TCLS_L% number [is] [equal to] [%TCLS_L%] from [connection : project]", 21, CMOXRule::kRuleItemNumber,
     "%TCLS_L% number", "%TCUS_L% number", Editor::kItemNumber},
    {"%RQLS_L% number [is] [equal to] [%RQLS_L%] from [connection : project]", 22, CMOXRule::kRuleItemNumber,
     "%RQLS_L% number", "%RQUS_L% number", Editor::kItemNumber},
    {"external attachment id [does] [match] [id] from [connection]", 24, CMOXRule::kRuleExternalAttachmentId,
     "external attachment id", "External attachment id", Editor::kExternalId},
};

// The labels of the built-in fields in sentences (the rows', and "shared").
const char* LabelOfField(uint32_t field) {
    for (const RowSpec& row : kRows)
        if (row.field == field) return row.label;
    // Null leaves the label empty in GetStringForRule, so an unknown field number still gets a
    // summary, just without a name.
    return nullptr;
}

// Custom field types whose rule dialog this client has.
bool HasCustomFieldEditor(int32_t type) { return type >= kMOXCustomFieldTypeText && type <= kMOXCustomFieldTypeCheckBox; }

const char* const kDeletedFieldsWarning =
    "This filter contains references to deleted custom fields that may affect the filter's results. Deleted custom "
    "fields can be removed from the filter but cannot be edited unless the custom field is restored.";

// Naming the hints one by one asks for a title, a system menu and a close button, and leaves out
// minimize, maximize and context help.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The replacement works in place, so it is done on a copy and the table's text keeps its codes for
// the next rebuild.
CZQString Replaced(const char* text, CMOXClientDoc* doc) {
    CZQString out(text);
    QtReplaceRenamableFieldCodesInCZQString(out, doc);
    return out;
}

}  // namespace

// The steps depend on each other: the widgets must exist before they are filled, m_filter must be
// set before InitializeCtrls reads it, and the rights must be known before the public/private
// choice is limited. GetFilterToDlg comes last because it reads the name back from the edit field.
CMOXFilterEditDlg::CMOXFilterEditDlg(CMOXClientDoc* doc, bool advancedFind, CMOXNamedFilter*& filter,
                                     QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_FilterEditDlg, parent, kWindowFlags),
      m_callerFilter(filter),
      m_advancedFind(advancedFind) {
    setModal(true);
    BuildForm();
    if (filter) {
        // Editing a clone keeps the caller's filter untouched when the user cancels or a save
        // fails.
        m_filter.reset(filter->Clone());
        // An advanced find starts from a filter but must not stay tied to its record. The ID is
        // replaced before the next line asks whether the filter is new, because that answer later
        // decides in accept between adding and changing.
        if (m_advancedFind) m_filter->SetDBRecordID(0xFFFFFFFFu);
        m_new = m_duplicate = m_filter->IsNewDBRecordID();
        setWindowTitle(m_duplicate ? Tr("Duplicate Filter") : Tr("Edit Filter"));
    } else {
        m_filter.reset(new CMOXNamedFilter());
        m_new = true;
        setWindowTitle(Tr("Add Filter"));
    }
    const bool rights = InitializeSecurity();
    // An advanced find needs no filter rights, since it can run without saving. With a document
    // but no security data, InitializeSecurity returns true with both rights off: the advanced
    // find still opens, while the plain editor is refused.
    if (!rights || (!m_advancedFind && !m_mayManagePublic && !m_mayEditPrivate)) {
        VRMessageBox(CZQString("Error retrieving security: Unable to determine user permissions for filters."),
                     parent, QMessageBox::NoIcon);
        // A constructor cannot return a result, so the refusal is remembered for exec. The
        // controls stay unfilled and no signal is connected.
        m_refused = true;
        return;
    }
    InitializeCtrls();
    GetFilterToDlg();
}

CMOXFilterEditDlg::~CMOXFilterEditDlg() = default;

// This check is what keeps a refused dialog from appearing. Opening it by another route, such as
// show, would present a form whose buttons are not connected.
int CMOXFilterEditDlg::exec() {
    if (m_refused) return QDialog::Rejected;
    return CMOXDialog::exec();
}


// Installs a function that other code can call to run this dialog as an advanced find without
// knowing the class. A cancelled or refused dialog returns the result with no filter in it.
void CMOXFilterEditDlg::RegisterAsAdvancedFilterEditor() {
    MOXOpeners::Install<CMOXAdvancedFilterEditor>(
        [](CMOXClientDoc* doc, QWidget* parent, const CMOXNamedFilter* start) {
            CMOXFilterEditResult result;
            // The dialog takes a non-const pointer by reference, so the const start filter is
            // copied first. Without a start filter, chosen is null until accept points it at the
            // new filter.
            const std::unique_ptr<CMOXNamedFilter> copy(start ? start->Clone() : nullptr);
            CMOXNamedFilter* chosen = copy.get();
            CMOXFilterEditDlg dialog(doc, true, chosen, parent);
            if (dialog.exec() != QDialog::Accepted || !chosen) return result;
            // After accept, chosen points into the dialog, which is destroyed when this function
            // returns. The clone is what outlives it.
            result.filter.reset(chosen->Clone());
            result.advancedFind = dialog.IsAdvancedFind();
            return result;
        });
}

// The range check comes first, so any number may be passed without reading past the table.
bool CMOXFilterEditDlg::IsRowEditable(int row) { return row >= 0 && row < kRowCount && kRows[row].editor != Editor::kNone; }

// ---------------------------------------------------------------- form

void CMOXFilterEditDlg::BuildForm() {
    setAccessibleName(Tr("Advanced find dialog"));
    setAccessibleDescription(Tr("Use this dialog to do an advanced find"));
    setWindowTitle(Tr("Advanced Find"));
    setSizeGripEnabled(true);
    resize(420, 619);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    // The stack shows either the name fields or the Create Filter button. The pages are added in
    // this order and later selected by index through kPageName and kPageCreate, so the order and
    // the constants must agree.
    m_stackName = new QStackedWidget(this);
    auto* namePage = new QWidget(m_stackName);
    auto* nameGrid = new QGridLayout(namePage);
    nameGrid->setContentsMargins(0, 0, 0, 0);
    auto* labelName = new QLabel(Tr("Filter Name:"), namePage);
    m_editName = new QLineEdit(namePage);
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editName->setAccessibleName(Tr("Filter name editable text"));
    m_editName->setAccessibleDescription(Tr("Enter filter name"));
    labelName->setBuddy(m_editName);
    auto* labelPublic = new QLabel(Tr("Public/private filter:"), namePage);
    m_comboPublic = new QComboBox(namePage);
    m_comboPublic->setObjectName(QStringLiteral("m_comboPublic"));
    m_comboPublic->setAccessibleName(Tr("Public or private filter combo box"));
    m_comboPublic->setAccessibleDescription(Tr("Select public or private filter"));
    labelPublic->setBuddy(m_comboPublic);
    nameGrid->addWidget(labelName, 0, 0);
    nameGrid->addWidget(m_editName, 0, 1, 1, 2);
    nameGrid->addWidget(labelPublic, 1, 0);
    nameGrid->addWidget(m_comboPublic, 1, 1);
    nameGrid->setColumnStretch(2, 1);
    m_stackName->addWidget(namePage);
    auto* createPage = new QWidget(m_stackName);
    auto* createRow = new QHBoxLayout(createPage);
    createRow->setContentsMargins(0, 0, 0, 0);
    m_buttonCreateFilter = new QPushButton(Tr("Create &Filter"), createPage);
    m_buttonCreateFilter->setObjectName(QStringLiteral("m_buttonCreateFilter"));
    m_buttonCreateFilter->setAccessibleName(Tr("Create filter push button"));
    m_buttonCreateFilter->setAccessibleDescription(Tr("Create filter"));
    createRow->addWidget(m_buttonCreateFilter);
    createRow->addStretch(1);
    m_stackName->addWidget(createPage);
    // The Maximum height policy keeps the stack from growing, so spare height goes to the list and
    // the summary.
    m_stackName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(m_stackName);

    auto* labelRestrictions = new QLabel(Tr("Restrictions:"), this);
    m_listRestrictions = new CMOXRuleListWidget(this);
    m_listRestrictions->setObjectName(QStringLiteral("m_listRestrictions"));
    m_listRestrictions->setMinimumSize(350, 200);
    m_listRestrictions->setSpacing(1);
    m_listRestrictions->setAccessibleName(Tr("Restrictions list"));
    m_listRestrictions->setAccessibleDescription(Tr("Restrictions"));
    labelRestrictions->setBuddy(m_listRestrictions);
    layout->addWidget(labelRestrictions);
    // Stretch 2 here against 1 for the summary: of 300 spare pixels, the list gets about 200 and
    // the summary about 100.
    layout->addWidget(m_listRestrictions, 2);

    m_labelWarning = new QLabel(this);
    m_labelWarning->setWordWrap(true);
    layout->addWidget(m_labelWarning);

    auto* labelSummary = new QLabel(Tr("Summary:"), this);
    m_editSummary = new QTextEdit(this);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    // Without this, Tab would be taken by the text field and keyboard users could not move on to
    // the next control.
    m_editSummary->setTabChangesFocus(true);
    m_editSummary->setAccessibleName(Tr("Summary text"));
    m_editSummary->setAccessibleDescription(Tr("display  summary"));
    labelSummary->setBuddy(m_editSummary);
    layout->addWidget(labelSummary);
    layout->addWidget(m_editSummary, 1);

    auto* bottom = new QHBoxLayout();
    m_checkRecursive = new QCheckBox(Tr("Search recursively"), this);
    m_checkRecursive->setObjectName(QStringLiteral("m_checkRecursive"));
    m_checkRecursive->setAccessibleName(Tr("search recursively check box"));
    m_checkRecursive->setAccessibleDescription(Tr("search recursively"));
    m_buttonOk = new QPushButton(Tr("OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("m_buttonOk"));
    m_buttonOk->setDefault(true);
    m_buttonOk->setAccessibleName(Tr("ok push button"));
    m_buttonOk->setAccessibleDescription(Tr("Save changes to advanced find"));
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to advanced find"));
    bottom->addWidget(m_checkRecursive);
    bottom->addStretch(1);
#ifdef Q_OS_MAC
    // macOS places the confirming button at the far right, after Cancel; the other platforms get
    // OK first.
    bottom->addWidget(m_buttonCancel);
    bottom->addWidget(m_buttonOk);
#else
    bottom->addWidget(m_buttonOk);
    bottom->addWidget(m_buttonCancel);
#endif
    layout->addLayout(bottom);
    for (QPushButton* button : {m_buttonOk, m_buttonCancel, m_buttonCreateFilter}) SetQtMacSizeFix(button);
}

// Returns false only when there is no document. Missing security data is not an error here: it
// returns true with both rights off, and the constructor decides whether that is enough for the
// mode.
bool CMOXFilterEditDlg::InitializeSecurity() {
    // Both rights start off, so each early return below leaves the user with none.
    m_mayManagePublic = m_mayEditPrivate = false;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return false;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    if (!security) return true;
    m_mayManagePublic = security->CanUserDo(kCmdManagePublicFilters);
    // Either of the two private-filter commands is enough, because the dialog only needs to know
    // whether private filters may be chosen at all.
    m_mayEditPrivate = security->CanUserDo(kCmdAddEditPrivateFilters) ||
                       security->CanUserDo(kCmdEditOtherUsersPrivateFilters);
    return true;
}

// Sets up the controls for the mode and the user's rights. The signals are connected near the end,
// so the values set before that do not run the slots.
void CMOXFilterEditDlg::InitializeCtrls() {
    m_editName->setValidator(new CVRLineEditValidator(m_editName, CVRLineEditValidator::TypeAnyText, kNameLength));
    m_editName->setMaxLength(kNameLength);
    if (m_advancedFind) {
        setWindowTitle(Tr("Advanced Find"));
        if (g_ppixmapAdvancedFilter) setWindowIcon(QIcon(*g_ppixmapAdvancedFilter));
        m_stackName->setCurrentIndex(kPageCreate);
        m_buttonOk->setText(Tr("Find"));
        // Without either right a filter could not be saved, so the button that switches to saving
        // is hidden and only the search remains.
        if (!m_mayManagePublic && !m_mayEditPrivate) m_stackName->hide();
        m_checkRecursive->setChecked(m_filter->m_recursive);
    } else {
        if (g_ppixmapFilters) setWindowIcon(QIcon(*g_ppixmapFilters));
        m_stackName->setCurrentIndex(kPageName);
        // Saved filters do not use the recursive option, so the box is cleared and hidden; accept
        // also writes false into the filter.
        m_checkRecursive->setChecked(false);
        m_checkRecursive->hide();
        // This must happen before GetFilterToDlg runs, because that method first copies the
        // field's text into m_filter and would otherwise blank the name.
        SetShownField(m_editName, m_filter->m_name);
        m_buttonOk->setText(Tr("OK"));
    }
    m_labelWarning->hide();
    QPalette red = m_labelWarning->palette();
    // A palette keeps separate colors for each group. Setting all three keeps the warning red when
    // the window loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::WindowText, Qt::red);
    m_labelWarning->setPalette(red);
    SetQtWidgetReadOnly(m_editSummary, palette().color(QPalette::Window), true);

    CMOXClientDoc* doc = GetClientDoc();
    if (CMOXComms* comms = doc ? doc->Comms() : nullptr) {
        // The list is handed out through the pointer and deleted here. It starts as null, so
        // deleting it is also valid when the fetch gives nothing. Only the count matters: one
        // connection is enough to show the tracker rows.
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        if (comms->FetchZQDatabaseConfigurationsData(connections) == 0 && connections && connections->GetCount() > 0)
            m_trackerRowsShown = true;
        delete connections;
        CZQString user, password, error;
        if (CMOXClientCacheManager* cache = doc->ClientCache()) {
            cache->GetExternalIssueUsername(user);
            cache->GetExternalIssuePassword(password);
        }
        // Asked with the user name and password held by the cache, or with empty ones when there
        // is no cache. As above, the list is owned here and only tells whether the external id row
        // is worth showing.
        CMOXExternalIssueConnectionList* external = nullptr;
        if (comms->GetExternalIssueConnectionList(user, password, external, error) == 0 && external &&
            external->GetCount() > 0)
            m_externalIdRowShown = true;
        delete external;
    }

    // Index 0 is public and index 1 is private. GetFilterToDlg and slotPublicToggled work with the
    // index, so the order of these two lines matters.
    m_comboPublic->addItem(Tr("Public"), 0);
    m_comboPublic->addItem(Tr("Private"), 1);
    // A user with one right gets that choice fixed. m_filter is set directly as well, because
    // slotPublicToggled is not connected yet. For example, a public filter opened for an advanced
    // find by a user who may only edit private ones becomes private in the working copy.
    if (!m_mayManagePublic) {
        m_comboPublic->setCurrentIndex(1);
        m_filter->m_public = false;
        m_comboPublic->setEnabled(false);
    } else if (!m_mayEditPrivate) {
        m_comboPublic->setCurrentIndex(0);
        m_filter->m_public = true;
        m_comboPublic->setEnabled(false);
    }

    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXFilterEditDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXFilterEditDlg::reject);
    connect(m_listRestrictions, &QListWidget::itemChanged, this, &CMOXFilterEditDlg::slotRestrictionChanged);
    // A double click on a ticked row reopens its rule dialog, since the slot goes by the row's
    // check state and not by what changed.
    connect(m_listRestrictions, &QListWidget::itemDoubleClicked, this, &CMOXFilterEditDlg::slotRestrictionChanged);
    connect(m_listRestrictions, &CMOXRuleListWidget::signalRuleItemActivated, this,
            &CMOXFilterEditDlg::slotRestrictionChanged);
    connect(m_comboPublic, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXFilterEditDlg::slotPublicToggled);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXFilterEditDlg::slotRecursiveToggled);
    connect(m_buttonCreateFilter, &QPushButton::clicked, this, &CMOXFilterEditDlg::slotCreateFilter);
    m_requestedWidth = 450;
    m_requestedHeight = 650;
    m_horizontalResizeMode = m_verticalResizeMode = kResizeRequested;
}

// ---------------------------------------------------------------- sentences

CZQString CMOXFilterEditDlg::GetCustomFieldNameFromRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    if (!doc || !rule || !doc->ClientCache()) return CZQString();
    // The shared pointer must stay in scope while field is used, since field points into the list
    // it keeps alive.
    const std::shared_ptr<CMOXCustomFieldList> fields = doc->ClientCache()->GetCustomFieldDefinitions(nullptr);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(rule->m_fieldID) : nullptr;
    return field ? field->GetName() : CZQString();
}

// Words one rule on its own, independent of the rows. Numbers from kFirstCustomFieldID up are
// custom fields named by the cache; lower ones take their label from kRows.
QString CMOXFilterEditDlg::GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    if (!rule) return QString();
    CZQString label;
    if (rule->m_category == kCategory) {
        if (rule->m_fieldID >= CMOXRule::kFirstCustomFieldID)
            label = GetCustomFieldNameFromRule(doc, rule);
        else if (const char* text = LabelOfField(rule->m_fieldID))
            label = text;
    }
    return ToShownQText(MOXRuleSummaryText(rule, label, doc, true), false);
}

QString CMOXFilterEditDlg::GetSummaryTextForFilter(CMOXClientDoc* doc, const CMOXNamedFilter* filter) {
    if (!filter) return QString();
    QString text = Tr("Filter applies to files ");
    // Rules are counted from 1. The opening text already ends in a space, so the first "and" has
    // none before it: two rules A and B give "Filter applies to files and A and B".
    for (uint32_t i = 1; i <= filter->Rules().GetCount(); ++i) {
        text += i == 1 ? QStringLiteral("and ") : QStringLiteral(" and ");
        text += GetStringForRule(doc, filter->Rules().FetchRuleAt(i));
    }
    return text;
}

// ---------------------------------------------------------------- display

CMOXRule* CMOXFilterEditDlg::RuleForRow(int row) const {
    // The row is not range-checked, so it must be a valid index into kRows. A rule of another type
    // counts as none, because the row's wording and dialog could not handle it.
    CMOXRule* rule = m_filter->Rules().FindRuleForID(kCategory, kRows[row].field);
    return rule && rule->GetRuleType() == kRows[row].type ? rule : nullptr;
}

// Rebuilds the whole list, the summary and the OK button from m_filter. It runs after each change,
// which also undoes a tick whose rule dialog was cancelled: no rule was added, so the row comes
// back unticked.
void CMOXFilterEditDlg::GetFilterToDlg() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXRuleListWidget* list = m_listRestrictions;
    // Clearing the list loses the current row, so it is remembered for keyboard users, but only
    // when the list has the focus.
    const int current = list->hasFocus() ? list->currentRow() : -1;
    m_filter->m_name = ShownFieldValue(m_editName);
    // Setting texts and check states below would emit itemChanged for each row, and
    // slotRestrictionChanged would then open rule dialogs and rebuild the list in the middle of
    // this rebuild.
    const QSignalBlocker blocker(list);
    {
        const QSignalBlocker comboBlocker(m_comboPublic);
        m_comboPublic->setCurrentIndex(m_filter->m_public ? 0 : 1);
    }
    list->clear();
    for (int row = 0; row < kRowCount; ++row) {
        const bool tracker = row >= kRowFirstTracker && row < kRowExternalId;
        auto* item = new QListWidgetItem(tracker ? ToQString(Replaced(kRows[row].text, doc)) : Tr(kRows[row].text), list);
        // Built-in rows store their index here, custom fields their ID. slotRestrictionChanged
        // tells them apart by value, so custom IDs must stay above the row indexes.
        item->setData(Qt::UserRole, row);
        item->setCheckState(Qt::Unchecked);
        if (tracker) item->setHidden(!m_trackerRowsShown);
        if (row == kRowExternalId) item->setHidden(!m_externalIdRowShown);
        // A hidden row skips its rule, but the rule stays in the filter, and the summary and the
        // count for the OK button still include it.
        const CMOXRule* rule = item->isHidden() ? nullptr : RuleForRow(row);
        // A row without a rule dialog here can only give up its rule.
        const bool usable = IsRowEditable(row) || rule;
        item->setFlags(usable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
        if (!rule) continue;
        item->setCheckState(Qt::Checked);
        CZQString label(kRows[row].label);
        if (tracker || row == kRowExternalId || row == kRowEventType) QtReplaceRenamableFieldCodesInCZQString(label, doc);
        // The state row names the states, and the event and tracker rows
        // take the server's names for the tracker's terms, from the
        // document; every other row reads as its rule reads alone (the file
        // types joined by a bare ",").
        const bool named = row == kRowState || row == kRowEventType || tracker;
        const CZQString text = named ? MOXRuleSummaryText(rule, label, doc, true) : rule->GetSummaryText(label, true);
        item->setText(ToShownQText(text, false));
    }
    m_editSummary->setPlainText(GetSummaryTextForFilter(doc, m_filter.get()));
    // A filter without restrictions cannot be saved or run.
    m_buttonOk->setEnabled(m_filter->Rules().GetCount() > 0);
    // The field keeps what it holds (a name typed is still taken as typed).
    if (m_editName->text() != ToShownQString(m_filter->m_name)) SetShownField(m_editName, m_filter->m_name);

    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Sorting reorders the list, so it is done on a copy owned here and not on the definitions
    // that the cache shares with others.
    const std::unique_ptr<CMOXCustomFieldList> fields(cache && cache->GetCustomFieldDefinitions(nullptr)
                                                           ? cache->GetCustomFieldDefinitionsCopyForEdit(nullptr)
                                                           : nullptr);
    if (fields) {
        fields->SortByOrderNumber(true);
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            if (!field) continue;
            const uint32_t id = field->GetDBRecordID();
            const CMOXRule* rule = m_filter->Rules().FindRuleForID(kCategory, id);
            // A rule taken off a deleted field still gives its row a text, so the user can see
            // what ticking it would bring back. A deleted field with neither a current nor a
            // removed rule gets no row.
            const CMOXRule* removed = !rule && m_removedRules ? m_removedRules->FindRuleForID(kCategory, id) : nullptr;
            if (!rule && !removed && field->IsMarkedForDeletion()) continue;
            QString text;
            if (rule || removed)
                text = ToShownQText(MOXRuleSummaryText(rule ? rule : removed, field->GetName(), doc, true), false);
            else
                text = ToShownQText(CMOXRule::GetDefaultSummaryStringForCustomField(field), false);
            auto* item = new QListWidgetItem(text, list);
            item->setData(Qt::UserRole, id);
            // A field type without a dialog stays enabled while it has a rule, so that the rule
            // can at least be taken off.
            const bool usable = rule || removed || HasCustomFieldEditor(field->GetType());
            item->setFlags(usable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
            item->setCheckState(rule ? Qt::Checked : Qt::Unchecked);
            if (field->IsMarkedForDeletion()) {
                item->setForeground(Qt::red);
                // isHidden reads the label's own flag, not whether it is on screen, so this also
                // works on the first pass, before the dialog is shown. The text is then set once,
                // however many deleted fields there are.
                if (m_labelWarning->isHidden()) {
                    m_labelWarning->setText(Tr(kDeletedFieldsWarning));
                    m_labelWarning->show();
                }
            }
        }
    }
    if (current >= 0) list->setCurrentRow(current);
}

// ---------------------------------------------------------------- editing

void CMOXFilterEditDlg::slotRestrictionChanged(QListWidgetItem* item) {
    if (!item) return;
    // Both values are read up front because GetFilterToDlg clears the list, which deletes item.
    // Nothing may use item after that call.
    const uint32_t data = item->data(Qt::UserRole).toUInt();
    const Qt::CheckState state = item->checkState();
    if (state == Qt::PartiallyChecked) return;
    if (state == Qt::Unchecked) {
        RemoveRow(data);
    } else if (data < static_cast<uint32_t>(kRowCount)) {
        // With a rule present this edits it, otherwise it makes a new one.
        EditBuiltInRow(static_cast<int>(data));
    } else if (data >= CMOXRule::kFirstCustomFieldID) {
        CMOXClientDoc* doc = GetClientDoc();
        const std::shared_ptr<CMOXCustomFieldList> fields =
            doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
        const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(data) : nullptr;
        if (field) EditCustomFieldRow(*field);
    }
    GetFilterToDlg();
}

void CMOXFilterEditDlg::RemoveRow(uint32_t data) {
    CMOXRuleList& rules = m_filter->Rules();
    if (data < static_cast<uint32_t>(kRowCount)) {
        // The lookup goes by field alone, unlike RuleForRow, so unticking does not depend on the
        // rule's type.
        CMOXRule* rule = rules.FindRuleForID(kCategory, kRows[data].field);
        rules.RemoveAndDeleteRule(rule);
        return;
    }
    // Values between the last row index and the first custom field ID belong to no row and are
    // ignored.
    if (data < CMOXRule::kFirstCustomFieldID) return;
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXCustomFieldList> fields =
        doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(data) : nullptr;
    CMOXRule* rule = field ? rules.FindRuleForID(kCategory, data) : nullptr;
    if (!rule) return;
    if (field->IsMarkedForDeletion()) {
        // Kept aside so that ticking the row brings it back unchanged.
        if (!m_removedRules) m_removedRules.reset(new CMOXRuleList());
        // A clone is stored because the original is deleted just below; the two lists must not own
        // the same rule.
        m_removedRules->AddRule(rule->Clone());
    }
    rules.RemoveAndDeleteRule(rule);
}

void CMOXFilterEditDlg::EditBuiltInRow(int row) {
    const RowSpec& spec = kRows[row];
    CMOXClientDoc* doc = GetClientDoc();
    // Null when the row has no rule of its type, and the dialog then starts without one.
    CMOXRule* rule = RuleForRow(row);
    // The tracker's rows name their fields as the connection renames them.
    const bool renamed = spec.editor == Editor::kEvent || spec.editor == Editor::kItemNumber ||
                         spec.editor == Editor::kExternalId;
    const QString label = renamed ? ToQString(Replaced(spec.editorLabel, doc)) : Tr(spec.editorLabel);
    const MOXRuleMatchAsk ask(this, doc, Tr("Restriction"), g_ppixmapAdvancedFilter, label, spec.field, spec.field,
                              rule);
    std::unique_ptr<CMOXRule> made;
    // Cancelling leaves the filter as it was. On success release passes ownership of the rule to
    // the list.
    if (MOXRunRuleMatchDialog(spec.editor, ask, made) && made) m_filter->Rules().AddRule(made.release());
}

// Has three outcomes: a rule set aside by RemoveRow is put back without a dialog, a deleted field
// is left alone, and any other field opens its rule dialog.
void CMOXFilterEditDlg::EditCustomFieldRow(const CMOXCustomField& field) {
    const uint32_t id = field.GetDBRecordID();
    CMOXRuleList& rules = m_filter->Rules();
    CMOXRule* rule = rules.FindRuleForID(kCategory, id);
    if (!rule && m_removedRules) {
        if (CMOXRule* removed = m_removedRules->FindRuleForID(kCategory, id)) {
            // The clone goes in before the kept rule is deleted. Emptying the kept entry means a
            // later untick can store the rule again without leaving two copies.
            rules.AddRule(removed->Clone());
            m_removedRules->RemoveAndDeleteRule(removed);
            return;
        }
    }
    // Reached, for example, by double-clicking a ticked row in red: its rule may be taken off but
    // not edited.
    if (field.IsMarkedForDeletion()) return;
    // A rule of another kind than the field's type makes (the field's type
    // changed since) is read as none, and the rule made replaces it: left
    // beside it, the server would apply both while the row shows the old one.
    const int32_t type = field.GetType();
    CMOXRule* stale = nullptr;
    if (rule && rule->GetRuleType() != type) {
        stale = rule;
        rule = nullptr;
    }
    const MOXRuleMatchAsk ask(this, GetClientDoc(), Tr("Restriction"), g_ppixmapAdvancedFilter,
                              ToQString(field.GetName()), id, CMOXCustomFieldMatchDlg::kKeepFieldID, rule);
    std::unique_ptr<CMOXRule> made;
    if (!MOXRunCustomFieldRuleDialog(field, true, ask, made)) return;
    if (!made) return;
    // Removed only once a new rule exists, so cancelling the dialog keeps the old rule in the
    // filter.
    if (stale) rules.RemoveAndDeleteRule(stale);
    rules.AddRule(made.release());
}

// ---------------------------------------------------------------- slots

void CMOXFilterEditDlg::slotPublicToggled(int index) { m_filter->m_public = index == 0; }

void CMOXFilterEditDlg::slotRecursiveToggled(bool on) {
    m_filter->m_recursive = on;
    // Setting the box again would emit toggled once more; the comparison stops that from
    // repeating.
    if (m_advancedFind && m_checkRecursive->isChecked() != on) m_checkRecursive->setChecked(on);
}

// Turns an advanced find into a new filter to be saved. The restrictions chosen so far stay in
// m_filter. There is no way back within the dialog, and from here on accept takes the saving path
// with its name check.
void CMOXFilterEditDlg::slotCreateFilter() {
    m_advancedFind = false;
    m_stackName->setCurrentIndex(kPageName);
    m_checkRecursive->setChecked(false);
    m_checkRecursive->hide();
    m_filter->m_recursive = false;
    m_buttonOk->setText(Tr("OK"));
    setWindowTitle(Tr("Add Filter"));
    m_editName->setFocus();
}

// In an advanced find the filter is handed over without being stored. Otherwise it must have a
// name and be stored by the cache before the dialog closes.
void CMOXFilterEditDlg::accept() {
    if (m_advancedFind) {
        m_filter->m_name = ShownFieldValue(m_editName);
        // The caller receives a pointer to the dialog's own filter, valid only while the dialog
        // exists. It must be cloned to be kept longer.
        m_callerFilter = m_filter.get();
        CMOXDialog::accept();
        return;
    }
    const CZQString name = ShownFieldValue(m_editName, true);
    // The dialog stays open with the focus in the name field, so the restrictions already set are
    // not lost.
    if (name.IsEmpty()) {
        CVRMessageBox box(CZQString("Error saving filter: A name must be defined for the filter before saving."), this,
                          g_ppixmapMain, CVRMessageBox::MBOK);
        box.exec();
        m_editName->setFocus();
        return;
    }
    m_filter->m_name = name;
    m_filter->m_recursive = false;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc && doc->Comms() ? doc->ClientCache() : nullptr;
    if (!cache) return;
    uint8_t status;
    const char* prefix;
    // A duplicate is also new and is stored by the same call; only the start of the error message
    // differs.
    if (m_new) {
        status = cache->AddNamedFilter(m_filter.get());
        prefix = m_duplicate ? "Error duplicating filter: " : "Error adding filter: ";
    } else {
        status = cache->ChangeNamedFilter(m_filter.get());
        prefix = "Error editing filter: ";
    }
    const CMOXResult result = doc->Comms()->ResultOf(status);
    MOXShowStatusFailure(this, CZQString(prefix), result);
    // After a failed save the dialog stays open for another try, and the caller's pointer has not
    // been changed.
    if (!result.Ok()) return;
    m_callerFilter = m_filter.get();
    CMOXDialog::accept();
}
