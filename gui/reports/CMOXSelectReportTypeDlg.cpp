/*
 * Offers the report types the user may create in a sorted list and shows a picture and a
 * description of the current one. PopulateReportList asks the server for its plug-ins, builds the
 * captions, codes, GUIDs and descriptions, and lets each row point at its own code. Lookups start
 * from that code and not from the row's position, which sorting changes. A code leads to its
 * description at code + 1 and, for a plug-in, to its GUID at code - 8, so the numbering and the
 * order of both lists must change together.
 */
#include "gui/reports/CMOXSelectReportTypeDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"

namespace {

// Qt finds a translation by this context and the exact English text. A reworded caption therefore
// shows in English until the translations follow.
QString Tr(const char* text) { return QCoreApplication::translate("SelectReportType", text); }

// The security command that lets a user view security groups.
constexpr uint32_t kViewSecurityGroupCommand = 22;

// Entry code + 1: the texts of codes 0 to 8.
const char* const kDescriptions[9] = {
    "History reports display historic information about events. Select individual fields to build a report. Use "
    "the grouping options to include a chart that shows count and totals.",
    "Trend reports track events over time or by user. Use this report to determine the activity level of a project.",
    "List reports display current information about files. Select individual fields to build a report. Use the "
    "grouping options to include a chart that shows count and totals.",
    "Workflow Progress reports track workflow states over time. Use this report to determine the progress of a "
    "project through the defined workflow.",
    "External Report",
    "Security Group reports display information about what access is granted or restricted by security groups. "
    "Display information in a comparison or list style.",
    "Code Review Coverage reports display information about file versions in code reviews and if the files are "
    "approved or still in review. Select specific fields to create a report. Displays information in a list style.",
    "local codereview report",
    "Audit Trail reports display information about file versions in states that require electronic signatures and "
    "verifies them against the audit log. Select specific fields to create a report. Displays information in a "
    "list style.",
};

// Narrows reportTypeNameData to the seven types offered here. A type added to that table stays out
// of the dialog until it gets a case.
bool IsBuiltInType(int32_t code) {
    switch (code) {
        case kReportTypeHistory:
        case kReportTypeTrend:
        case kReportTypeList:
        case kReportTypeWorkflow:
        case kReportTypeSecurityGroup:
        case kReportTypeCodeReviewCoverage:
        case kReportTypeAuditTrail:
            return true;
        default:
            return false;
    }
}

// Takes the same codes as the rows. Codes 6 and 8 share one picture, and a code without a case,
// such as the plug-in codes from 9 up, gets the external report picture.
QPixmap* PictureOf(uint32_t code) {
    switch (code) {
        case 0: return g_ppixmapHistoryReport;
        case 1: return g_ppixmapTrendReport;
        case 2: return g_ppixmapListReport;
        case 3: return g_ppixmapWorkflowProgressReport;
        case 5: return g_ppixmapSecurityGroupReport;
        case 6:
        case 8: return g_ppixmapCodeReviewCoverageReport;
        default: return g_ppixmapExternalReport;
    }
}

// Makes one button of the bottom row. The shortcut goes through Tr as well, so a translation can
// choose another key to suit its caption.
QPushButton* Button(QDialog* parent, const char* text, const char* shortcut, const char* tip, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    // Set after the caption, because QAbstractButton::setText replaces the shortcut. Code that
    // changes the caption later has to set the shortcut again.
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setToolTip(Tr(tip));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

// Creates the widgets and fills the Ui pointers, so it must run before anything uses them. The
// dialog is the parent of the widgets, and Qt deletes them with it.
void Ui::SelectReportType::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("SelectReportType"));
    dialog->resize(649, 525);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(Tr("Select Report Type"));
    dialog->setAccessibleName(Tr("Select report type dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to select report type"));
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    m_labelPrompt = new QLabel(Tr("What type of report do you want to create?"), dialog);
    m_labelPrompt->setObjectName(QStringLiteral("m_labelPrompt"));
    m_labelPrompt->setAccessibleName(Tr("Prompt"));
    m_labelPrompt->setAccessibleDescription(Tr("Prompt for the dialog"));
    column->addWidget(m_labelPrompt);
    // The nested layouts start without a parent; addLayout hands each one to the layout around it.
    auto* middle = new QHBoxLayout();
    m_ReportTypeList = new QListWidget(dialog);
    m_ReportTypeList->setObjectName(QStringLiteral("m_ReportTypeList"));
    m_ReportTypeList->setMinimumWidth(271);
    m_ReportTypeList->setAccessibleName(Tr("Report type list "));
    m_ReportTypeList->setAccessibleDescription(Tr("report type"));
    m_labelPrompt->setBuddy(m_ReportTypeList);
    middle->addWidget(m_ReportTypeList);
    auto* picture = new QVBoxLayout();
    m_ItemImage = new QLabel(dialog);
    m_ItemImage->setObjectName(QStringLiteral("m_ItemImage"));
    m_ItemImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ItemImage->setMinimumSize(350, 250);
    m_ItemImage->setAccessibleName(Tr("ItemImage"));
    m_ItemImage->setAccessibleDescription(Tr("An image of the selected item"));
    picture->addWidget(m_ItemImage);
    m_ItemDescription = new QTextEdit(dialog);
    m_ItemDescription->setObjectName(QStringLiteral("m_ItemDescription"));
    m_ItemDescription->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Matches the picture's minimum width of 350, so the text stays in the picture's column and
    // the list takes the extra width when the dialog grows.
    m_ItemDescription->setMaximumWidth(350);
    m_ItemDescription->setFrameShape(QFrame::NoFrame);
    m_ItemDescription->setReadOnly(true);
    m_ItemDescription->setAccessibleName(Tr("Item Description editable text"));
    m_ItemDescription->setAccessibleDescription(Tr("Enter item description"));
    picture->addWidget(m_ItemDescription);
    middle->addLayout(picture);
    column->addLayout(middle);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addStretch();
    m_buttonOk = Button(dialog, "OK", "Alt+O", "Continue", "OK push button", "save changes to select report type");
    m_buttonOk->setObjectName(QStringLiteral("m_buttonOk"));
    m_buttonOk->setAutoDefault(true);
    m_buttonOk->setDefault(true);
    m_buttonCancel = Button(dialog, "Cancel", "Alt+C", "Cancel", "Cancel push button",
                            "Cancel changes to select report type");
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    // An auto-default button takes over the Enter key when it gets the focus. With this off, Enter
    // keeps meaning OK.
    m_buttonCancel->setAutoDefault(false);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    column->addLayout(buttons);
    QWidget::setTabOrder(m_ReportTypeList, m_ItemDescription);
    QWidget::setTabOrder(m_ItemDescription, m_buttonOk);
    QWidget::setTabOrder(m_buttonOk, m_buttonCancel);
}

// The list is filled, sorted and given its first row before the signals are connected, so none of
// these steps runs the slot. That is why the slot is called once by hand.
CMOXSelectReportTypeDlg::CMOXSelectReportTypeDlg(CMOXClientDoc* doc, QWidget* parent, bool builtInOnly)
    : CMOXDialog(doc, kMOXDialogType_SelectReportTypeDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_builtInOnly(builtInOnly) {
    setModal(true);
    setupUi(this);
    if (g_ppixmapReports) setWindowIcon(*g_ppixmapReports);
    PopulateReportList();
    m_ReportTypeList->sortItems(Qt::AscendingOrder);
    // Without a connection or any permitted type the list is empty, and then the picture and the
    // description stay blank.
    if (m_ReportTypeList->count() > 0) {
        m_ReportTypeList->setCurrentRow(0);
        slotHandleSelectedItemChange();
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    m_ItemDescription->setMinimumHeight(80);
    connect(m_ReportTypeList, &QListWidget::itemSelectionChanged, this,
            &CMOXSelectReportTypeDlg::slotHandleSelectedItemChange);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    // Activating a row, by double click or Enter depending on the platform, accepts the dialog
    // just as OK does.
    connect(m_ReportTypeList, &QListWidget::itemActivated, this, &QDialog::accept);
    SetQtWidgetReadOnly(m_ItemDescription, palette().color(QPalette::Window), true);
}

// The rows hold bare pointers to the codes, and Qt deletes the list widget only after this body.
// Clearing can still signal a selection change, whose slot reads a code, so the codes are freed
// last.
CMOXSelectReportTypeDlg::~CMOXSelectReportTypeDlg() {
    if (m_ReportTypeList) m_ReportTypeList->clear();
    for (uint32_t* code : m_codes) delete code;
}

// The row stores the address of a uint32_t owned by m_codes as a void pointer. The cast here must
// match the type that PopulateReportList allocates.
uint32_t CMOXSelectReportTypeDlg::GetSelectedItemData() const {
    const QListWidgetItem* row = m_ReportTypeList ? m_ReportTypeList->currentItem() : nullptr;
    const auto* code = row ? static_cast<const uint32_t*>(row->data(Qt::UserRole).value<void*>()) : nullptr;
    return code ? *code : 0xFFFFFFFFu;
}

void CMOXSelectReportTypeDlg::GetSelectedItemGUID(CZQString& guid) const {
    const uint32_t code = GetSelectedItemData();
    // The value for no selection is greater than kFirstPluginCode, so it needs its own test
    // besides the one for built-in types.
    if (code == 0xFFFFFFFFu || code < kFirstPluginCode) return;
    // String lists count from 1, so code 9 reads the first GUID and code 11 the third.
    if (const CZQString* found = m_guids.GetStringAt(code - 8)) guid = *found;
}

// Only the security group report depends on a right. If the cache or the security record can't be
// had, the answer is no and the type is left out. GetReportTypeDropdown asks this for each
// built-in type, so an override can hide others.
bool CMOXSelectReportTypeDlg::CheckPermissionToShow(short code) const {
    if (code != kReportTypeSecurityGroup) return true;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return false;
    const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(nullptr, false);
    return security && security->CanUserDo(kViewSecurityGroupCommand);
}

// Appends to both lists without emptying them first, so a caller that wants a fresh result passes
// empty ones, as PopulateReportList does.
void CMOXSelectReportTypeDlg::GetReportTypeDropdown(CZQDropdownData& dropdown, CZQStringList& guids,
                                                    const CVRReportPluginInfoList& plugins) const {
    for (const MOXReportTypeNameData& pair : reportTypeNameData) {
        if (!IsBuiltInType(pair.type) || !CheckPermissionToShow(static_cast<short>(pair.type))) continue;
        dropdown.AddEntry(static_cast<uint32_t>(pair.type), CZQString(pair.name));
    }
    if (m_builtInOnly) return;
    for (uint32_t k = 1; k <= plugins.GetCount(); ++k) {
        const CVRReportPluginInfo* plugin = plugins.FetchAt(k);
        if (!plugin) continue;
        dropdown.AddEntry(8 + k, plugin->m_name);
        guids.AddStringToList(plugin->m_guid);
    }
}

// Unlike GetReportTypeDropdown, this empties its output first. All nine fixed texts go in, even
// for types the user isn't offered, because a text is found by its code and not by its row.
void CMOXSelectReportTypeDlg::GetReportDescriptionsList(const CVRReportPluginInfoList& plugins,
                                                        CZQStringList& descriptions) const {
    descriptions.EmptyListAndDeleteContents();
    for (const char* text : kDescriptions) descriptions.AddStringToList(CZQStringFromQString(Tr(text)));
    if (m_builtInOnly) return;
    for (uint32_t k = 1; k <= plugins.GetCount(); ++k) {
        const CVRReportPluginInfo* plugin = plugins.FetchAt(k);
        // A missing plug-in still takes up a place, so that later ones keep theirs: plug-in 2 has
        // code 10 and its text is number 11, after the nine fixed ones.
        descriptions.AddStringToList(plugin ? plugin->m_description : CZQString());
    }
}

// Rebuilds the rows in table order, with the plug-ins last; the constructor sorts them afterwards.
// Without a connection the list is left empty.
void CMOXSelectReportTypeDlg::PopulateReportList() {
    m_ReportTypeList->clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CVRReportPluginInfoList plugins;
    // A refusal leaves the built-in types alone.
    comms->GetExternalReportingServices(plugins);
    CZQDropdownData dropdown;
    m_guids.EmptyListAndDeleteContents();
    GetReportTypeDropdown(dropdown, m_guids, plugins);
    if (dropdown.GetCount() == 0) return;
    GetReportDescriptionsList(plugins, m_descriptions);
    for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) {
        uint32_t data = 0;
        CZQString text;
        if (!dropdown.GetEntryAt(i, &data, text)) continue;
        // Each code gets its own allocation, so its address holds while m_codes grows. The address
        // of an element inside the vector would not.
        auto* code = new uint32_t(data);
        m_codes.push_back(code);
        // Passing the list as parent appends the row, and the list then owns it.
        auto* row = new QListWidgetItem(ToShownQString(text), m_ReportTypeList);
        row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(code)));
    }
}

// Shows the details of the current row. A text or picture that can't be found leaves the previous
// one in place.
void CMOXSelectReportTypeDlg::slotHandleSelectedItemChange() {
    const uint32_t code = GetSelectedItemData();
    // Code 0 reads text 1, and code 9, the first plug-in, reads text 10.
    if (const CZQString* text = m_descriptions.GetStringAt(code + 1)) m_ItemDescription->setPlainText(ToShownQText(*text, true));
    if (QPixmap* picture = PictureOf(code)) m_ItemImage->setPixmap(*picture);
    m_ItemImage->setVisible(true);
}

CZQString CMOXSelectReportTypeDlg::GetF1HelpAlias() {
    return CZQString(m_builtInOnly ? "QuickReport" : "AddReport");
}
