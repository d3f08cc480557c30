/*
 * Builds and drives the modal window that lists the server's reports and lets the user add, edit,
 * duplicate, delete and start them. slotRefresh fetches the list, keeps it in m_reportList and
 * makes rows that hold bare pointers into it, so rows must be cleared before that list is freed. A
 * selection change leads to slotUpdateButtonEnables, which works out the summary text and the
 * enabled state of buttons and menu actions from the selected rows and the user's rights. The
 * management slots send a change to the server, fetch the list again and then select a row by
 * record id or name, because report pointers from before the refresh are dead.
 */
#include "gui/reports/CMOXReportsDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"

namespace {

// The context "Reports" has to match the one in the translation catalogue; when Qt finds no entry
// there, it returns the text unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("Reports", text); }

// This key finds the rule behind the Branch and Repository columns as well as the one that enables
// Create Plug-in, so both read the same rule of a report.
constexpr int kRuleTypeBranchRepo = 8;

// The button belongs to the parent dialog, which deletes it. A null icon is allowed and gives a
// button with text alone.
QPushButton* Button(QDialog* parent, const char* name, const char* text, const char* accessible,
                    const char* description, QPixmap* icon) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(accessible));
    button->setAccessibleDescription(Tr(description));
    if (icon) button->setIcon(QIcon(*icon));
    return button;
}

// Gives back the pointer slotRefresh stored in column 0. The row does not own the report, so the
// result is good only until m_reportList is emptied. A null row, or one without stored data,
// yields null, which callers have to check.
CMOXReport* ReportOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXReport*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the form

void Ui::Reports::setupUi(QDialog* dialog) {
    // The grid has three columns. The list starts at row 1 and spans eight rows, so it covers rows
    // 1 to 8 of columns 0 and 1, while the buttons stand beside it in column 2. Rows 9 and 10 hold
    // the summary, row 11 the bottom buttons and the error text. A new button beside the list
    // needs a free row there, or the spans and the rows below must move.
    dialog->setObjectName(QStringLiteral("Reports"));
    dialog->resize(676, 481);
    dialog->setMinimumSize(400, 300);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(Tr("Reports"));
    dialog->setAccessibleName(Tr("Reports dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to add edit reports"));
    auto* grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_editFind = new CVRQSearchLineEdit(dialog, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(Tr("search reports"));
    m_editFind->setAccessibleDescription(Tr("search reports"));
    top->addWidget(m_editFind);
    grid->addLayout(top, 0, 0, 1, 2);
    m_buttonAdd = Button(dialog, "m_buttonAdd", "&Add...", "add push button", "add", g_ppixmapAdd);
    grid->addWidget(m_buttonAdd, 0, 2, 2, 1);
    m_listReports = new CMOXTreeWidget(dialog, true);
    m_listReports->setObjectName(QStringLiteral("m_listReports"));
    m_listReports->setAccessibleName(Tr("Reports list"));
    m_listReports->setAccessibleDescription(Tr("Reports"));
    m_listReports->setRootIsDecorated(false);
    m_listReports->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The count of six is repeated in the header labels, in the loop that colours a row red and in
    // the column list of the search. A new column has to be added in those places too.
    m_listReports->setColumnCount(6);
    grid->addWidget(m_listReports, 1, 0, 8, 2);
    m_buttonEdit = Button(dialog, "m_buttonEdit", "&Edit...", "edit push button", "edit", g_ppixmapEdit);
    m_buttonDelete = Button(dialog, "m_buttonDelete", "&Delete", "delete push button", "delete", g_ppixmapDelete);
    m_buttonDuplicate =
        Button(dialog, "m_buttonDuplicate", "D&uplicate", "duplicate push button", "duplicate", g_ppixmapDuplicate);
    m_buttonMakePlugin =
        Button(dialog, "m_buttonMakePlugin", "Create Plug-in", "create plug-in button", "create plug-in", nullptr);
    m_buttonRun = Button(dialog, "m_buttonRun", "&Run", "run push button", "run", nullptr);
    m_buttonQuickReport =
        Button(dialog, "m_buttonQuickReport", "&Quick Report...", "quick report push button", "quick report", nullptr);
    grid->addWidget(m_buttonEdit, 2, 2);
    grid->addWidget(m_buttonDelete, 3, 2);
    grid->addWidget(m_buttonDuplicate, 4, 2);
    grid->addWidget(m_buttonMakePlugin, 5, 2);
    grid->addWidget(m_buttonRun, 6, 2);
    // The stretching spacer in row 7 takes up the spare height, which keeps Quick Report at the
    // lower edge of the list and the other buttons together at the top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 2);
    grid->addWidget(m_buttonQuickReport, 8, 2);
    m_labelSummary = new QLabel(Tr("Summary:"), dialog);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    grid->addWidget(m_labelSummary, 9, 0);
    m_editSummary = new QTextEdit(dialog);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    m_editSummary->setAccessibleName(Tr("Summary text"));
    m_editSummary->setAccessibleDescription(Tr("display summary"));
    m_editSummary->setReadOnly(true);
    m_editSummary->setTabChangesFocus(true);
    m_labelSummary->setBuddy(m_editSummary);
    grid->addWidget(m_editSummary, 10, 0, 1, 2);
    m_buttonLabeledFiles = Button(dialog, "m_buttonLabeledFiles", "&Labeled Files Report...",
                                  "labeled files report push button", "labeled files report", nullptr);
    // Push buttons in a QDialog are auto-default, so pressing Enter could trigger this one;
    // switching that off keeps it from becoming the default button.
    m_buttonLabeledFiles->setAutoDefault(false);
    grid->addWidget(m_buttonLabeledFiles, 11, 0);
    m_labelErrorMessage = new QLabel(dialog);
    m_labelErrorMessage->setObjectName(QStringLiteral("m_labelErrorMessage"));
    m_labelErrorMessage->setWordWrap(true);
    grid->addWidget(m_labelErrorMessage, 11, 1);
    m_buttonClose = Button(dialog, "m_buttonClose", "&Close", "close push button", "close Reports dialog", nullptr);
    grid->addWidget(m_buttonClose, 11, 2);
    // Extra width goes to the list, not to the buttons.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    QWidget* order[] = {m_editFind,          m_buttonAdd, m_listReports,       m_buttonEdit,
                        m_buttonDelete,      m_buttonDuplicate, m_buttonMakePlugin, m_buttonRun,
                        m_buttonQuickReport, m_editSummary,     m_buttonLabeledFiles, m_buttonClose};
    // Links neighbours, so twelve widgets give eleven calls: find to add, add to list, and so on
    // up to Close. The calls must run from front to back, since setTabOrder places its second
    // widget directly after its first.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------- life

MOXReportEditor& CMOXReportsDlg::ReportEditor() {
    // One editor shared by every instance of the dialog. It is returned by reference so that it
    // can be assigned from elsewhere; while it is empty, slotAdd and slotEdit must not call it and
    // test it first.
    static MOXReportEditor editor;
    return editor;
}

// The order of the steps matters. The actions object and the widgets have to exist before the
// first slotRefresh, because that ends in slotUpdateButtonEnables, which dereferences both. The
// columns are fitted and sorted after that, when there are rows to measure.
CMOXReportsDlg::CMOXReportsDlg(MOXMainWindowHost* main, QWidget* parent, const CZQString& branch,
                               const CZQString& repository)
    : CMOXDialog(main, kMOXDialogType_ReportsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_main(main),
      m_currentBranch(branch),
      m_currentRepository(repository) {
    m_actions.reset(new CMOXActions(this));
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Reports"));
    if (g_ppixmapReports) setWindowIcon(*g_ppixmapReports);
    m_labelErrorMessage->setText(
        Tr("The selected report contains references to deleted custom fields that may affect the report's results."));
    m_labelErrorMessage->hide();
    // The colour is set for the inactive and disabled groups as well; with the active group alone,
    // the warning would lose its red when the window loses focus. The text is set once here, and
    // later code just shows or hides the label.
    QPalette red = m_labelErrorMessage->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::WindowText, Qt::red);
    m_labelErrorMessage->setPalette(red);
    m_listReports->setHeaderLabels({Tr("Report Name"), Tr("Output Type"), Tr("Branch"), Tr("Repository"),
                                    Tr("Public/Private"), Tr("Owner")});
    // Without a saved layout, the columns show their values (to a bound) once
    // the reports came (the dialog widened to show them), and share the
    // list's spare width.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_listReports, kVRQtWidestDefaultColumn, 0, true);
    m_actions->InitializeActionGroup(CMOXActions::Reports, {
        MOX_HANDLER(actionReportsAdd, slotAdd),
        MOX_HANDLER(actionReportsEdit, slotEdit),
        MOX_HANDLER(actionReportsDelete, slotDelete),
        MOX_HANDLER(actionReportsDuplicate, slotDuplicate),
        MOX_HANDLER(actionReportsRun, slotRun),
        MOX_HANDLER(actionReportsMakePlugin, slotMakePlugin),
    });
    // The menu is built from the actions, so it comes after their group has been set up with its
    // handlers.
    m_contextMenu = new CMOXPopupMenu(this, main);
    m_contextMenu->CreateMenu(CMOXPopupMenu::MenuReports, m_actions.get());
    // Qt emits customContextMenuRequested under this policy alone; without it the connection below
    // would never fire.
    m_listReports->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listReports, &QWidget::customContextMenuRequested, this, &CMOXReportsDlg::slotContextMenuView);
    for (QPushButton* button : {m_buttonClose, m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonDuplicate,
                                m_buttonRun, m_buttonQuickReport, m_buttonLabeledFiles})
        SetQtMacSizeFix(button);
    SetQtWidgetReadOnly(m_editSummary, palette().color(QPalette::Disabled, QPalette::Base), true);
    // Reset before the signal is connected, so that nothing the reset may emit can start a search
    // while the list is still unfilled.
    m_editFind->slotResetSearchText();
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXReportsDlg::slotSearchTextEntered,
            Qt::DirectConnection);
    connect(m_listReports, &QTreeWidget::itemSelectionChanged, this, &CMOXReportsDlg::slotUpdateButtonEnables);
    connect(m_listReports, &QTreeWidget::itemDoubleClicked, this, [this]() { slotEdit(); });
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXReportsDlg::slotAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXReportsDlg::slotEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXReportsDlg::slotDelete);
    connect(m_buttonDuplicate, &QPushButton::clicked, this, &CMOXReportsDlg::slotDuplicate);
    connect(m_buttonMakePlugin, &QPushButton::clicked, this, &CMOXReportsDlg::slotMakePlugin);
    connect(m_buttonRun, &QPushButton::clicked, this, &CMOXReportsDlg::slotRun);
    connect(m_buttonQuickReport, &QPushButton::clicked, this, &CMOXReportsDlg::slotQuickReport);
    connect(m_buttonLabeledFiles, &QPushButton::clicked, this, &CMOXReportsDlg::slotLabeledFilesReport);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    slotRefresh();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listReports, -1);
    m_listReports->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeMeanHint;
}

CMOXReportsDlg::~CMOXReportsDlg() {
    // The rows point into the list.
    if (m_listReports) m_listReports->clear();
    // The reports are deleted through the list first, then the list object itself. The pointer is
    // null after a failed fetch, hence the test.
    if (m_reportList) m_reportList->EmptyListAndDeleteContents();
    delete m_reportList;
    delete m_outputFile;
}

// The assignment replaces whatever the vector held, so a caller cannot collect the parts of
// several dialogs in one vector through this call.
void CMOXReportsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listReports)};
}

// The constructor already runs slotRefresh, when this window is not yet on screen. A failure box
// would then have a hidden parent, so the dialog's own parent is used until the dialog is visible.
QWidget* CMOXReportsDlg::Owner() { return isVisible() ? static_cast<QWidget*>(this) : parentWidget(); }

// Answers no when the document, its cache or the security record is missing.
// slotUpdateButtonEnables therefore asks for rights only if there is a document; otherwise every
// right would count as refused.
bool CMOXReportsDlg::HasRight(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    return security && security->CanUserDo(command);
}

// ---------------------------------------------------------------- the list

void CMOXReportsDlg::slotRefresh() {
    // Rows go before the reports they point to. Clearing the selection can call
    // slotUpdateButtonEnables, which reads the reports of selected rows, so it must happen while
    // m_reportList is still alive. Without a connection the method stops after emptying the view,
    // and the old list stays in memory.
    m_listReports->clearSelection();
    m_listReports->clear();
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms) return;
    if (m_reportList) m_reportList->EmptyListAndDeleteContents();
    delete m_reportList;
    m_reportList = nullptr;
    CMOXReportList* fetched = nullptr;
    const uint8_t status = comms->GetReportsList(fetched);
    // An OK status without a list counts as a failure too. The list is also freed when the status
    // is bad, as the call may have filled it in before failing. m_reportList then stays null,
    // which the other methods have to allow for.
    if (status != kCmdStatusOK || !fetched) {
        if (fetched) fetched->EmptyListAndDeleteContents();
        delete fetched;
        // The box shows the status's own text (a missing list as a general failure).
        MOXShowStatusFailure(
            Owner(), CZQString("Error getting reports list: "),
            CMOXResult::Of(status != kCmdStatusOK ? status : uint8_t(kCmdStatusGeneralError)));
    } else {
        m_reportList = fetched;
        CVRReportPluginInfoList plugins;
        comms->GetExternalReportingServices(plugins);
        const bool securityReports = HasRight(kCmdViewSecurityGroup);
        CMOXClientCacheManager* cache = m_main->ClientCache();
        const std::shared_ptr<CMOXCustomFieldList> fields = cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
        CMOXBranchTreeModel* model =
            cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
        // Positions in the list start at 1, so the loop includes GetCount itself: three reports
        // are read at 1, 2 and 3.
        for (uint32_t i = 1; i <= m_reportList->GetCount(); ++i) {
            CMOXReport* report = m_reportList->FetchNonConstReportAt(i);
            if (!report) continue;
            const int32_t type = report->GetReportType();
            // A skipped report gets no row but stays in m_reportList, and sorting reorders the
            // rows as well. A row number is therefore no index into the list; go through ReportOf
            // instead.
            if (type == kReportTypeSecurityGroup && !securityReports) continue;
            auto* row = new CMOXTreeWidgetItem(nullptr);
            row->setText(0, ToShownQString(report->m_strName));
            if (type == kReportTypeExternal) {
                const auto* external = static_cast<const CMOXExternalReport*>(report);
                const CVRReportPluginInfo* plugin = plugins.FindPluginInfoByGUID(external->m_info.m_text3);
                // A plug-in the server no longer names leaves the Output Type blank. Reports of
                // this type also leave the Branch and Repository columns empty.
                if (plugin) row->setText(1, ToShownQString(plugin->m_name));
            } else {
                row->setText(1, Tr(MOXReportTypeName(type)));
                // These texts stand when the report has no branch rule. A rule for the current
                // selection replaces both, a rule for all branches replaces just the repository,
                // and any other rule names a single branch and its repository.
                QString branch = Tr("<all branches>"), repository = Tr("<all repositories>");
                const auto* rule = dynamic_cast<const CMOXBranchRepoRule*>(
                    report->m_listRules.FindRuleForType(0, kRuleTypeBranchRepo));
                if (rule && rule->m_currentSelected) {
                    branch = repository = Tr("<current selected>");
                } else if (rule && rule->m_branchID == CMOXBranchRepoRule::kAllBranches) {
                    repository = ToShownQString(rule->m_repository);
                } else if (rule) {
                    CZQString mainline;
                    GetRootFromRepoPath(rule->m_repository, mainline);
                    // The lookup takes the branch id together with the root of the rule's
                    // repository path. It returns an object the caller must delete, hence the
                    // unique_ptr. Without a model or a match the column reads "<unknown branch>",
                    // and the repository is still shown.
                    std::unique_ptr<CMOXBranch> found(model ? model->FindMOXBranchByID(rule->m_branchID, mainline)
                                                            : nullptr);
                    branch = found ? ToShownQString(found->m_name) : Tr("<unknown branch>");
                    repository = ToShownQString(rule->m_repository);
                }
                row->setText(2, branch);
                row->setText(3, repository);
            }
            row->setText(4, report->m_bPublic ? Tr("Public") : Tr("Private"));
            row->setText(5, ToShownQString(report->m_strOwner));
            // Stored as a CMOXReport pointer because ReportOf casts the void pointer back to
            // exactly that type; a pointer to a derived class stored here could come back with a
            // wrong address.
            row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(report)));
            if (report->GetDoesReportContainDeletedCustomFields(fields.get()))
                for (int column = 0; column < 6; ++column) row->setData(column, Qt::ForegroundRole, QColor(Qt::red));
            m_listReports->addTopLevelItem(row);
        }
        m_listReports->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    }
    slotUpdateButtonEnables();
    // The rows are new, so the search in force has to be applied to them again. If the user has
    // typed nothing, an empty text is passed rather than whatever the field shows.
    slotSearchTextEntered(m_editFind->HasUserText() ? m_editFind->text() : QString());
}

void CMOXReportsDlg::slotSearchTextEntered(const QString& text) {
    if (m_listReports) m_listReports->FilterTopLevelItemsByTextWithColumns(text, {0, 1, 2, 3, 4, 5});
}

void CMOXReportsDlg::slotUpdateButtonEnables() {
    m_editSummary->clear();
    int count = 0;
    CMOXReport* first = nullptr;
    bool publicSelected = false, ownPrivate = false, othersPrivate = false;
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    // Without a connection the name is empty, so a private report with a named owner counts as
    // someone else's and asks for the stricter right.
    const QString user = comms ? ToQString(comms->GetUserName()) : QString();
    for (int i = 0; i < m_listReports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listReports->topLevelItem(i);
        if (!row->isSelected()) continue;
        ++count;
        CMOXReport* report = ReportOf(row);
        if (!report) continue;
        if (!first) first = report;
        // Any public report needs the public right; of the private ones, the
        // first met decides whose (the server judges each delete).
        if (report->m_bPublic)
            publicSelected = true;
        else if (!ownPrivate && !othersPrivate)
            (ToQString(report->m_strOwner).compare(user, Qt::CaseInsensitive) == 0 ? ownPrivate : othersPrivate) =
                true;
    }
    m_labelErrorMessage->hide();
    // The rights add up, and one refusal is final because later checks run only while editRight
    // still holds. For example, a public report selected with a colleague's private one needs both
    // kCmdManagePublicReports and kCmdEditOthersPrivateReports; with just one of them, Delete
    // stays disabled.
    bool addRight = true, editRight = true;
    if (GetClientDoc()) {
        addRight = HasRight(kCmdManagePublicReports) || HasRight(kCmdAddEditPrivateReports);
        if (publicSelected) editRight = HasRight(kCmdManagePublicReports);
        if (ownPrivate && editRight) editRight = HasRight(kCmdAddEditPrivateReports);
        if (othersPrivate && editRight) editRight = HasRight(kCmdEditOthersPrivateReports);
    }
    // Without the report editor only reports of plug-ins can be added, and
    // nothing edited.
    const bool editor = static_cast<bool>(ReportEditor());
    m_buttonAdd->setEnabled(addRight);
    bool edit = false, remove = false, duplicate = false, run = false, plugin = false;
    // With one report selected, the buttons depend on its rights and type. With several, Delete
    // alone can be enabled, since the other commands work on one report. With none, or a single
    // row without a report, these flags all stay false.
    if (count == 1 && first) {
        edit = editRight && editor;
        remove = duplicate = editRight;
        run = true;
        if (first->GetReportType() != kReportTypeExternal) {
            m_editSummary->setPlainText(CMOXEditReportDlg::GetSummaryTextForRules(
                GetClientDoc(), &first->m_listRules, first->GetReportType() == kReportTypeSecurityGroup));
            CMOXClientCacheManager* cache = m_main ? m_main->ClientCache() : nullptr;
            const std::shared_ptr<CMOXCustomFieldList> fields =
                cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
            if (first->GetDoesReportContainDeletedCustomFields(fields.get())) m_labelErrorMessage->show();
            const auto* rule = dynamic_cast<const CMOXBranchRepoRule*>(
                first->m_listRules.FindRuleForType(0, kRuleTypeBranchRepo));
            // A plug-in can be made only from a report whose rule follows the current branch and
            // repository; one tied to fixed places, or without such a rule, leaves the button off.
            plugin = rule && rule->m_currentSelected;
        }
    } else if (count > 1) {
        remove = editRight;
    }
    m_buttonEdit->setEnabled(edit);
    m_buttonDelete->setEnabled(remove);
    m_buttonDuplicate->setEnabled(duplicate);
    m_buttonRun->setEnabled(run);
    m_buttonMakePlugin->setEnabled(plugin);
    m_buttonQuickReport->setEnabled(true);
    const CMOXActions& a = *m_actions;
    const std::pair<QAction*, QPushButton*> pairs[] = {
        {a.actionReportsAdd, m_buttonAdd},         {a.actionReportsEdit, m_buttonEdit},
        {a.actionReportsDelete, m_buttonDelete},   {a.actionReportsDuplicate, m_buttonDuplicate},
        {a.actionReportsRun, m_buttonRun},         {a.actionReportsMakePlugin, m_buttonMakePlugin}};
    // The menu actions copy the state of their buttons, so the context menu cannot offer what a
    // button refuses. This has to come after the buttons are set.
    for (const auto& pair : pairs)
        if (pair.first) pair.first->setEnabled(pair.second->isEnabled());
}

// A selected row wins, the topmost if there are several. With none selected, the report named in
// m_reportToRun is looked up; if that is empty too, the result is null without a message.
CMOXReport* CMOXReportsDlg::GetCurrentSelectedReport() {
    if (m_listReports->topLevelItemCount() > 0) {
        for (int i = 0; i < m_listReports->topLevelItemCount(); ++i)
            if (m_listReports->topLevelItem(i)->isSelected()) return ReportOf(m_listReports->topLevelItem(i));
        if (m_reportToRun.IsEmpty()) return nullptr;
    }
    if (m_reportToRun.IsEmpty() || !m_reportList) return nullptr;
    const QString wanted = ToQString(m_reportToRun);
    // Text made of digits is tried as a record id first, then as a name: "12" finds the report
    // with id 12 or, failing that, one named "12". Digits too large for 32 bits, such as
    // "4294967296", clear ok, so id 0 is looked up before the names are tried.
    bool digits = !wanted.isEmpty();
    for (QChar c : wanted) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const uint32_t id = digits ? wanted.toUInt(&ok) : 0;
    CMOXReport* found = m_reportList->FindReportWithID(ok ? id : 0);
    for (uint32_t i = 1; !found && i <= m_reportList->GetCount(); ++i) {
        CMOXReport* report = m_reportList->FetchNonConstReportAt(i);
        if (report && ToQString(report->m_strName).compare(wanted, Qt::CaseInsensitive) == 0) found = report;
    }
    if (!found)
        VRMessageBox(CZQStringFromQString(QStringLiteral("Invalid report id: [") + wanted + QStringLiteral("]")),
                     parentWidget(), QMessageBox::Critical);
    return found;
}

// When the id is not in the list, the row with the highest id is selected instead. slotAdd relies
// on this by passing 0: with ids 4, 9 and 7 the row of report 9 is chosen, normally the newest. If
// no row has an id above 0, the first row is taken.
void CMOXReportsDlg::SetCurrentSelectedReport(uint32_t recordId) {
    QTreeWidgetItem* best = nullptr;
    uint32_t highest = 0;
    for (int i = 0; i < m_listReports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listReports->topLevelItem(i);
        const CMOXReport* report = ReportOf(row);
        if (!report) continue;
        if (report->GetDBRecordID() == recordId) {
            row->setSelected(true);
            m_listReports->setCurrentItem(row);
            return;
        }
        if (report->GetDBRecordID() > highest) {
            highest = report->GetDBRecordID();
            best = row;
        }
    }
    if (!best && m_listReports->topLevelItemCount() > 0) best = m_listReports->topLevelItem(0);
    if (best) {
        best->setSelected(true);
        m_listReports->setCurrentItem(best);
    }
}

// Selects the first row with that name. Unlike the overload for ids it has no fallback: without a
// match, the selection is left as it was.
void CMOXReportsDlg::SetCurrentSelectedReport(const CZQString& name) {
    for (int i = 0; i < m_listReports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listReports->topLevelItem(i);
        const CMOXReport* report = ReportOf(row);
        if (report && report->m_strName == name) {
            row->setSelected(true);
            m_listReports->setCurrentItem(row);
            return;
        }
    }
}

// ---------------------------------------------------------------- management

void CMOXReportsDlg::slotAdd() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms) return;
    uint32_t code = 0;
    CZQString guid;
    {
        CMOXSelectReportTypeDlg chooser(m_main, this, false);
        if (chooser.exec() != QDialog::Accepted) return;
        code = chooser.GetSelectedItemData();
        chooser.GetSelectedItemGUID(guid);
    }
    // This value means that no type was chosen. It must be ruled out before the next test, because
    // it is also above kFirstPluginCode and would open the plug-in picker.
    if (code == 0xFFFFFFFFu) return;
    if (code < CMOXSelectReportTypeDlg::kFirstPluginCode) {
        if (!ReportEditor()) return;
        std::unique_ptr<CMOXReport> edited(ReportEditor()(m_main, this, m_currentBranch, m_currentRepository, false,
                                                           nullptr, static_cast<int32_t>(code)));
        CMOXResult added;
        if (edited) added = comms->ResultOf(comms->AddEditReport(*edited, true));
        if (!added.Ok()) {
            MOXShowFailure(this, CZQString("Error adding report: "), added, g_ppixmapReports);
        } else {
            slotRefresh();
        }
    } else {
        {
            CMOXSelectExternalReportsDlg picker(m_main, this, guid);
            picker.exec();
        }
        // Refreshes whatever the picker returned, as its result is not looked at.
        slotRefresh();
    }
    SetCurrentSelectedReport(uint32_t(0));
}

void CMOXReportsDlg::slotEdit() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms || !ReportEditor()) return;
    CMOXReport* report = GetCurrentSelectedReport();
    if (!report) return;
    // The id is copied now because slotRefresh deletes the report it came from; after that only
    // the id can find the row again.
    const uint32_t id = report->GetDBRecordID();
    // The editor works on a clone, so a cancelled edit or one the server refuses leaves the report
    // in the list as it was.
    std::unique_ptr<CMOXReport> edited(ReportEditor()(m_main, this, m_currentBranch, m_currentRepository, false,
                                                       report->Clone(), report->GetReportType()));
    if (!edited) return;
    const uint8_t status = comms->AddEditReport(*edited, false);
    if (status != kCmdStatusOK)
        MOXShowStatusFailure(this, CZQString("Error editing report: "), CMOXResult::Of(status));
    else
        slotRefresh();
    SetCurrentSelectedReport(id);
}

CZQString CMOXReportsDlg::DuplicateName(const CZQString& name, const std::function<bool(const CZQString&)>& taken) {
    CZQString candidate;
    // Tries the numbered variants in turn and stops at the first free one: if the candidates for 1
    // and 2 are taken, the one for 3 is returned. After 999 taken candidates the last is returned
    // as it is.
    for (int16_t n = 1; n <= 999; ++n) {
        GetDuplicatedNameValue(name, candidate, n, 128);
        if (!taken(candidate)) break;
    }
    return candidate;
}

void CMOXReportsDlg::slotDuplicate() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    CMOXReport* report = comms ? GetCurrentSelectedReport() : nullptr;
    if (!report || !m_reportList) return;
    // Names are compared without regard to case and against the whole fetched list, so reports
    // hidden by the search or without a row count as well.
    const CZQString name = DuplicateName(report->m_strName, [this](const CZQString& candidate) {
        const QString text = ToQString(candidate);
        for (uint32_t i = 1; i <= m_reportList->GetCount(); ++i) {
            const CMOXReport* other = m_reportList->FetchReportAt(i);
            if (other && ToQString(other->m_strName).compare(text, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    });
    std::unique_ptr<CMOXReport> copy(report->Clone());
    copy->m_strName = name;
    // The clone still carries the record id of its source; it is overwritten so that the copy is
    // not sent under the id of an existing report.
    copy->SetDBRecordID(0xFFFFFFFFu);
    const uint8_t status = comms->AddEditReport(*copy, true);
    if (status != kCmdStatusOK) {
        MOXShowStatusFailure(this, CZQString("Error duplicating report: "), CMOXResult::Of(status));
        return;
    }
    slotRefresh();
    SetCurrentSelectedReport(name);
}

void CMOXReportsDlg::slotDelete() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    // The Delete key gets here without passing the button, so the button's state, set from the
    // rights and the selection, is checked again.
    if (!comms || !m_buttonDelete->isEnabled()) return;
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected reports?"), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    // The ids are gathered before the first request and the list is refreshed once after the last,
    // so the loop does not depend on rows or report pointers. A failed delete does not stop the
    // remaining ones.
    std::vector<uint32_t> ids;
    for (int i = 0; i < m_listReports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listReports->topLevelItem(i);
        if (row->isSelected())
            if (const CMOXReport* report = ReportOf(row)) ids.push_back(report->GetDBRecordID());
    }
    for (uint32_t id : ids)
        MOXShowStatusFailure(this, CZQString("Error deleting report: "),
                             CMOXResult::Of(comms->DeleteReport(id)));
    slotRefresh();
}

void CMOXReportsDlg::slotContextMenuView(const QPoint& point) {
    // Override cursors form a stack, so this call must be paired with the restore below. exec
    // returns once the menu has closed, which keeps the arrow for as long as the menu is open.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_contextMenu->exec(m_listReports->viewport()->mapToGlobal(point));
    QApplication::restoreOverrideCursor();
}

// Takes the key only while the list has the focus, so that Delete still edits text in the search
// field. It returns true even if slotDelete does nothing or the user declines.
bool CMOXReportsDlg::HandleDeleteKeyPressed() {
    if (!m_listReports->hasFocus()) return false;
    slotDelete();
    return true;
}
