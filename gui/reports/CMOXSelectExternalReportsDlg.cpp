/*
 * Two modal dialogs for external reports, with their widgets built in code. The first asks the
 * server for the reports of one plug-in, identified by GUID, and stores the selected ones as
 * private reports of the current user. The second offers a plug-in's output types and keeps the
 * code of the chosen one, with 0 for no choice. In both, setupUi has to run first, since the later
 * steps use the widgets it creates. Each row carries its data in the user role of column 0: a
 * borrowed pointer into m_reports in the first dialog, a plain number in the second.
 */
#include "gui/reports/CMOXSelectExternalReportsDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/plugins/CVRReportClientPluginLoader.h"
#include "records/CMOXExternalReportInfo.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"

namespace {

// Each dialog translates in its own context, so the same English text, such as "&Cancel", can have
// a different translation in each.
QString TrReports(const char* text) { return QCoreApplication::translate("SelectExternalReports", text); }
QString TrType(const char* text) { return QCoreApplication::translate("SelectExternalReportOutputType", text); }

// Naming the hints explicitly leaves out the ones not listed, so the dialogs ask for no minimize,
// maximize or context help button.
constexpr Qt::WindowFlags kFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The parent dialog owns the button. The object name is left to the caller, which sets it right
// after the call.
QPushButton* Button(QDialog* parent, const QString& text, const QString& tip, const QString& name,
                    const QString& description) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setAccessibleName(name);
    button->setAccessibleDescription(description);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Reads back the pointer that UpdateReportList stored on the row. The cast is unchecked, so it may
// only be used on rows of that list, and the result is valid only while m_reports keeps its
// entries. A null row gives null.
const CMOXExternalReportInfo* InfoOf(const QTreeWidgetItem* row) {
    return row ? static_cast<const CMOXExternalReportInfo*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// Widgets are created as children of the dialog, which deletes them. The instruction text set here
// is a general one that SetInstructionsText replaces once the plug-in's name is known.
void Ui::SelectExternalReports::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("SelectExternalReports"));
    dialog->resize(445, 281);
    dialog->setWindowTitle(TrReports("Select External Reports"));
    dialog->setAccessibleName(TrReports("Select external reports dialog"));
    dialog->setAccessibleDescription(TrReports("Use this dialog to select external reports"));
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    m_lblInstructions = new QLabel(TrReports("Select external reports to add to Tavrin MOX:"), dialog);
    m_lblInstructions->setObjectName(QStringLiteral("m_lblInstructions"));
    m_lblInstructions->setAccessibleName(TrReports("Select external reports to add to Tavrin MOX"));
    m_lblInstructions->setFocusPolicy(Qt::NoFocus);
    m_lblInstructions->setFrameShape(QFrame::NoFrame);
    m_lblInstructions->setLineWidth(2);
    m_lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_lblInstructions);
    m_lstReportList = new CMOXTreeWidget(dialog, false);
    m_lstReportList->setObjectName(QStringLiteral("m_lstReportList"));
    m_lstReportList->setAccessibleName(TrReports("Select external reports to add list"));
    m_lstReportList->setAccessibleDescription(TrReports("Select external reports to add"));
    m_lstReportList->setMinimumSize(420, 200);
    m_lstReportList->setFocusPolicy(Qt::StrongFocus);
    // Several reports can be selected and added in one go; OnAdd walks the whole selection.
    m_lstReportList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstReportList->setRootIsDecorated(false);
    m_lstReportList->setSortingEnabled(true);
    m_lstReportList->setColumnCount(2);
    m_lstReportList->header()->setStretchLastSection(true);
    m_lblInstructions->setBuddy(m_lstReportList);
    column->addWidget(m_lstReportList);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btnCreate = Button(dialog, TrReports("Crea&te..."), TrReports("Launch external report editor"),
                         TrReports("Create push button"), TrReports("Create "));
    m_btnCreate->setObjectName(QStringLiteral("m_btnCreate"));
    m_btnAdd = Button(dialog, TrReports("&Add"), TrReports("Add selected reports"), TrReports("Add push button"),
                      TrReports("Add external reports"));
    m_btnAdd->setObjectName(QStringLiteral("m_btnAdd"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one then
    // takes the Enter key. With this off for Add and Cancel, Enter on a focused Cancel still
    // triggers Add, the default. Create keeps the setting, so Enter presses it while it has the
    // focus.
    m_btnAdd->setAutoDefault(false);
    m_btnAdd->setDefault(true);
    m_btnCancel = Button(dialog, TrReports("&Cancel"), TrReports("Cancel and close dialog"),
                         TrReports("Cancel push button"), TrReports("Cancel changes to external reports"));
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setAutoDefault(false);
    buttons->addWidget(m_btnCreate);
    buttons->addStretch();
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnCancel);
    column->addLayout(buttons);
    // Tab order is chained in pairs: each call must start with the widget that ended the one
    // before. A new control has to be linked into the chain at its place.
    QWidget::setTabOrder(m_lstReportList, m_btnCreate);
    QWidget::setTabOrder(m_btnCreate, m_btnAdd);
    QWidget::setTabOrder(m_btnAdd, m_btnCancel);
}

// The same scheme as the dialog above with a single column, whose header the constructor hides.
void Ui::SelectExternalReportOutputType::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("SelectExternalReportOutputType"));
    dialog->resize(296, 291);
    dialog->setWindowTitle(TrType("Report Output Type"));
    dialog->setAccessibleName(TrType("Report output type dialog"));
    dialog->setAccessibleDescription(TrType("Use this dialog to select report output type"));
    auto* column = new QVBoxLayout(dialog);
    m_lblInstructions = new QLabel(TrType("Select report output type:"), dialog);
    m_lblInstructions->setObjectName(QStringLiteral("m_lblInstructions"));
    m_lblInstructions->setAccessibleName(TrType("Select report output type"));
    column->addWidget(m_lblInstructions);
    m_OutputTypeList = new CMOXTreeWidget(dialog, false);
    m_OutputTypeList->setObjectName(QStringLiteral("m_OutputTypeList"));
    m_OutputTypeList->setAccessibleName(TrType("Output types list"));
    m_OutputTypeList->setAccessibleDescription(TrType("output types"));
    m_OutputTypeList->setMinimumSize(180, 200);
    m_OutputTypeList->setRootIsDecorated(false);
    m_OutputTypeList->setColumnCount(1);
    m_lblInstructions->setBuddy(m_OutputTypeList);
    column->addWidget(m_OutputTypeList);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_buttonOk = Button(dialog, TrType("&OK"), TrType("Choose selected output type"), TrType("OK push button"),
                        TrType("Choose selected output type"));
    m_buttonOk->setObjectName(QStringLiteral("m_buttonOk"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = Button(dialog, TrType("&Cancel"), TrType("Cancel running report"), TrType("Cancel push button"),
                            TrType("Cancel running report"));
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    // As with Cancel in the other dialog, Enter on this button goes to the default button, here
    // OK.
    m_buttonCancel->setAutoDefault(false);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    column->addLayout(buttons);
    QWidget::setTabOrder(m_OutputTypeList, m_buttonOk);
    QWidget::setTabOrder(m_buttonOk, m_buttonCancel);
}

// ---------------------------------------------------------------- external reports

CMOXSelectExternalReportsDlg::CMOXSelectExternalReportsDlg(MOXMainWindowHost* main, QWidget* parent,
                                                           const CZQString& guid)
    : CMOXDialog(main, kMOXDialogType_SelectExternalReportsDlg, parent, kFlags), m_main(main), m_guid(guid) {
    setModal(true);
    // Creates the widgets used by every line below, so it cannot move down.
    setupUi(this);
    if (g_ppixmapReports) setWindowIcon(*g_ppixmapReports);
    // Exchanges the two buttons to follow the macOS order; the signals are tied to the button
    // objects and do not depend on their position.
    SwapQtOkCancelButtonsOnMac(m_btnAdd, m_btnCancel);
    connect(m_btnAdd, &QPushButton::clicked, this, &CMOXSelectExternalReportsDlg::OnAdd);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lstReportList, &QTreeWidget::itemSelectionChanged, this, &CMOXSelectExternalReportsDlg::UpdateOKButton);
    // Activating a row, usually by double-click or Enter, adds the whole selection, just as the
    // Add button does.
    connect(m_lstReportList, &QTreeWidget::itemActivated, this, [this]() { OnAdd(); });
    connect(m_btnCreate, &QPushButton::clicked, this, &CMOXSelectExternalReportsDlg::OnCreate);
    m_lstReportList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Title")});
    m_lstReportList->header()->setStretchLastSection(true);
    SetInstructionsText();
    // Asks the server during construction, so the list is already filled, or the failure shown,
    // before the dialog opens.
    InitReportList();
    UpdateCreateButton();
}

// The rows go first because they hold raw pointers to the report infos, which are deleted right
// after. m_reports may be null if it was never set.
CMOXSelectExternalReportsDlg::~CMOXSelectExternalReportsDlg() {
    if (m_lstReportList) m_lstReportList->clear();
    if (m_reports) m_reports->EmptyListAndDeleteContents();
}

void CMOXSelectExternalReportsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_lstReportList)};
}

void CMOXSelectExternalReportsDlg::SetInstructionsText() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    CVRReportPluginInfo info;
    // A return value other than 0 means that the plug-in is not known to the server connection;
    // the general text from setupUi then stays.
    if (!comms || comms->GetReportPluginInfoForGUID(m_guid, info) != 0) return;
    CZQString text;
    // For a plug-in named "Sales" the label reads "Select Sales reports to add" and so on. The
    // temporary ZQShownName lives until the end of the statement, so its string pointer is valid
    // for the whole Format call.
    text.Format(512, "Select %s reports to add to Tavrin MOX:", ZQShownName(info.m_name).GetSafeStringPtr());
    m_lblInstructions->setText(ToQString(text));
}

// Fetches the reports into a list owned by m_reports, which must outlive the rows that point into
// it. Having no connection counts as a general error.
void CMOXSelectExternalReportsDlg::InitReportList() {
    m_reports.reset(new CMOXExternalReportInfoList());
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    const CMOXResult listed = comms ? comms->ResultOf(comms->RequestExternalReportList(m_guid, m_reports.get()))
                                    : CMOXResult::Of(kCmdStatusGeneralError);
    // Called with the result whatever it is; telling success from failure is left to that
    // function.
    MOXShowFailure(this, CZQString("The server was unable to get the list of external reports. "), listed,
                   g_ppixmapReports);
    // Decided by the count and not by the status, so entries that arrived before a failure are
    // still offered. With an empty list Add is disabled.
    if (m_reports->GetCount() > 0)
        UpdateReportList();
    else
        m_btnAdd->setEnabled(false);
    m_lstReportList->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Rebuilds all rows from m_reports and tells whether at least one was added. The list counts from
// 1, so three reports are fetched at 1, 2 and 3; null entries are skipped.
bool CMOXSelectExternalReportsDlg::UpdateReportList() {
    m_lstReportList->clear();
    m_lstReportList->setSortingEnabled(true);
    bool added = false;
    for (uint32_t i = 1; m_reports && i <= m_reports->GetCount(); ++i) {
        const CMOXExternalReportInfo* info = m_reports->FetchAt(i);
        if (!info) continue;
        // Sorting is on while rows are filled, so a row may move as soon as its text is set. It is
        // therefore addressed by its pointer and never by its index.
        auto* row = new CMOXTreeWidgetItem(m_lstReportList);
        row->setText(0, ToShownQString(info->m_name));
        row->setText(1, ToShownQText(info->m_title, false));
        // QVariant carries the address as a plain void pointer, hence the const_cast; InfoOf makes
        // it const again. The row does not own the info.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<CMOXExternalReportInfo*>(info))));
        added = true;
    }
    // Clearing the list dropped the old selection, so the state of Add has to be worked out again.
    UpdateOKButton();
    return added;
}

void CMOXSelectExternalReportsDlg::UpdateOKButton() { m_btnAdd->setEnabled(m_lstReportList->GetSelectedItemsCount() > 0); }

// Create needs a client plug-in for this GUID that comes with an editor. Without a main window or
// such a plug-in the button is disabled.
void CMOXSelectExternalReportsDlg::UpdateCreateButton() {
    const CVRReportClientPluginInfo* plugin = m_main ? m_main->GetClientPluginInfoByGUID(m_guid) : nullptr;
    m_btnCreate->setEnabled(plugin && plugin->m_supportsEditor);
}

// Gives 1 when the plug-in has exactly one output type. With none or several, such as 3, it gives
// 0, which makes CMOXReportsDlg::RunExternalReport ask at each run.
uint32_t CMOXSelectExternalReportsDlg::DetermineDefaultOutputType() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms) return CMOXExternalReport::kOutputType_ChooseAtRuntime;
    CVRReportPluginInfo info;
    comms->GetReportPluginInfoForGUID(m_guid, info);
    return info.m_outputTypes.GetCount() == 1 ? 1 : 0;
}

// Stores the selected reports one after the other and stops at the first failure. If the second of
// three fails, the first stays on the server, the third is never sent and the dialog ends with
// Rejected.
void CMOXSelectExternalReportsDlg::OnAdd() {
    std::vector<const CMOXExternalReportInfo*> chosen;
    for (QTreeWidgetItemIterator it(m_lstReportList); *it; ++it)
        if ((*it)->isSelected()) chosen.push_back(InfoOf(*it));
    // Nothing selected counts as done: the dialog closes with Accepted and sends nothing.
    if (chosen.empty()) {
        accept();
        return;
    }
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    uint8_t status = kCmdStatusOK;
    CMOXResult added;
    for (const CMOXExternalReportInfo* info : chosen) {
        if (!info) continue;
        // Without a connection there is no server result to show, so this path closes the dialog
        // without a message.
        if (!comms) {
            status = kCmdStatusInvalidParameter;
            break;
        }
        CMOXExternalReport report;
        report.m_strName = info->m_name;
        report.m_bPublic = false;
        report.m_strOwner = comms->GetUserName();
        // Marks the report as having no database record yet.
        report.SetDBRecordID(0xFFFFFFFFu);
        report.m_nOutputType = DetermineDefaultOutputType();
        report.SetExternalReportInfo(*info);
        // Has to follow SetExternalReportInfo, so that the GUID is what remains in m_text3
        // whatever that call put there. RunExternalReport reads it from this field to find the
        // plug-in.
        report.m_info.m_text3 = m_guid;
        added = comms->ResultOf(comms->AddEditReport(report, true));
        status = added.status;
        if (status != kCmdStatusOK) break;
    }
    if (status != kCmdStatusOK) {
        if (comms) MOXShowFailure(this, CZQString("Error adding external report: "), added, g_ppixmapReports);
        reject();
        return;
    }
    accept();
}

// Starts the editor for this plug-in with no report passed in, then closes the dialog. A selection
// made in the list is dropped, not added.
void CMOXSelectExternalReportsDlg::OnCreate() {
    if (m_main) m_main->OpenExternalReportEditor(m_guid, nullptr);
    reject();
}

// ---------------------------------------------------------------- output type

CMOXSelectExternalReportOutputTypeDlg::CMOXSelectExternalReportOutputTypeDlg(MOXMainWindowHost* main, QWidget* parent,
                                                                             const CZQDropdownData& types,
                                                                             uint32_t preselected)
    : CMOXDialog(main, kMOXDialogType_SelectExternalReportOutputTypeDlg, parent, kFlags), m_selected(preselected) {
    setModal(true);
    setupUi(this);
    if (g_ppixmapReports) setWindowIcon(*g_ppixmapReports);
    m_OutputTypeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_OutputTypeList->header()->hide();
    // The order matters: rows must exist before they are sorted, and sorting moves them, so
    // scrolling to the preselected row comes last.
    PopulateOutputList(types, preselected);
    m_OutputTypeList->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_OutputTypeList->ScrollToSelectedAfterSort();
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXSelectExternalReportOutputTypeDlg::OnOK);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click selects the row and then confirms it, as if OK had been pressed.
    connect(m_OutputTypeList, &QTreeWidget::itemDoubleClicked, this, [this]() { OnOK(); });
}

void CMOXSelectExternalReportOutputTypeDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_OutputTypeList)};
}

// One row per output type, with entries counted from 1 and unreadable ones skipped. With codes 1,
// 2 and 3 and a preselected 2, the second entry is marked; a value that matches no code leaves the
// list without a selection.
void CMOXSelectExternalReportOutputTypeDlg::PopulateOutputList(const CZQDropdownData& types, uint32_t preselected) {
    m_OutputTypeList->clear();
    for (uint32_t i = 1; i <= types.GetCount(); ++i) {
        uint32_t code = 0;
        CZQString text;
        if (!types.GetEntryAt(i, &code, text)) continue;
        auto* row = new CMOXTreeWidgetItem(m_OutputTypeList);
        row->setText(0, ToShownQString(text));
        // Stored as qulonglong because OnOK reads it with toULongLong and narrows it back to 32
        // bits.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(code)));
        if (code == preselected) {
            // The current item is where the keyboard starts, while the selection is what OnOK
            // reads, so both are set.
            m_OutputTypeList->setCurrentItem(row);
            row->setSelected(true);
        }
    }
}

void CMOXSelectExternalReportOutputTypeDlg::OnOK() {
    // Discards the preselected value given to the constructor: if the user cleared the selection
    // the result is 0, which RunExternalReport reports as an invalid parameter.
    m_selected = 0;
    const QList<QTreeWidgetItem*> rows = m_OutputTypeList->selectedItems();
    // The list allows a single selection, so the first row is the only one.
    if (!rows.isEmpty()) m_selected = static_cast<uint32_t>(rows.front()->data(0, Qt::UserRole).toULongLong());
    accept();
}
