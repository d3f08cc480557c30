#include "gui/browse/CMOXSourceFileDetailsPane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXAsyncQueries.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "records/CRepositoryFile.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"

namespace {

const char* const kPreviewDefault = "Unable to show preview of selected file.";
constexpr int16_t kSnapshotBranchType = 2;

QString LocalShortDateTime(const CVRDateTime& date) {
    CZQString text;
    return ToQString(date.GetShortDateTimeLocal(text));
}

QString OneLine(const CZQString& text) { return ToShownQLine(text).trimmed(); }

QLabel* CentredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

}  // namespace

// ---------------------------------------------------------------- the Info form

void Ui_FileDetailPropertiesPane::setupUi(QWidget* form) {
    form->setObjectName(QStringLiteral("FileDetailPropertiesPane"));
    form->resize(255, 372);
    form->setWindowTitle(QStringLiteral("FileDetailPropertiesPane"));
    form->setAccessibleName(QStringLiteral("File details dialog"));
    form->setAccessibleDescription(QStringLiteral("Use this dialog to view file details"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    const struct {
        QLabel* Ui_FileDetailPropertiesPane::*label;
        QLineEdit* Ui_FileDetailPropertiesPane::*edit;
        const char* labelName;
        const char* text;
        const char* editName;
        const char* accessibleName;
        const char* description;
    } rows[] = {
        {&Ui_FileDetailPropertiesPane::m_labelBranch, &Ui_FileDetailPropertiesPane::m_editBranch, "m_labelBranch",
         "Branch:", "m_editBranch", "Branch text", "display Branch"},
        {&Ui_FileDetailPropertiesPane::m_labelFile, &Ui_FileDetailPropertiesPane::m_editFile, "m_labelFile", "File:",
         "m_editFile", "File text", "display file"},
        {&Ui_FileDetailPropertiesPane::m_labelSize, &Ui_FileDetailPropertiesPane::m_editSize, "m_labelSize", "Size:",
         "m_editSize", "Size text", "display size"},
        {&Ui_FileDetailPropertiesPane::m_labelVersion, &Ui_FileDetailPropertiesPane::m_editVersion, "m_labelVersion",
         "Latest version:", "m_editVersion", "Latest version text", "display latest version"},
        {&Ui_FileDetailPropertiesPane::m_labelState, &Ui_FileDetailPropertiesPane::m_editState, "m_labelState",
         "State:", "m_editState", "State text", "display state"},
        {&Ui_FileDetailPropertiesPane::m_labelModified, &Ui_FileDetailPropertiesPane::m_editModified,
         "m_labelModified", "Last modified:", "m_editModified", "Last modified text", "display last modified "},
        {&Ui_FileDetailPropertiesPane::m_labelCheckedIn, &Ui_FileDetailPropertiesPane::m_editCheckedIn,
         "m_labelCheckedIn", "Last checked in:", "m_editCheckedIn", "Last checked in  text",
         "display last checked in "},
        {&Ui_FileDetailPropertiesPane::m_labelFileType, &Ui_FileDetailPropertiesPane::m_editFileType,
         "m_labelFileType", "File type:", "m_editFileType", "File type text", "display file type"},
        {&Ui_FileDetailPropertiesPane::m_labelStatus, &Ui_FileDetailPropertiesPane::m_editStatus, "m_labelStatus",
         "Status:", "m_editStatus", "Status text", "display status"},
        {&Ui_FileDetailPropertiesPane::m_labelLockedBy, &Ui_FileDetailPropertiesPane::m_editLockedBy,
         "m_labelLockedBy", "Checked out by:", "m_editLockedBy", "Checked out by text", "display checked out by"},
        {&Ui_FileDetailPropertiesPane::m_labelCheckOutLocation, &Ui_FileDetailPropertiesPane::m_editCheckOutLocation,
         "m_labelCheckOutLocation", "Check out location:", "m_editCheckOutLocation", "Check out location text",
         "display check out location"},
        {&Ui_FileDetailPropertiesPane::m_labelCheckOutComputer, &Ui_FileDetailPropertiesPane::m_editCheckOutComputer,
         "m_labelCheckOutComputer", "Check out computer:", "m_editCheckOutComputer", "Check out computer text",
         "display Check out computer"},
        {&Ui_FileDetailPropertiesPane::m_labelShareStatus, &Ui_FileDetailPropertiesPane::m_editShareStatus,
         "m_labelShareStatus", "Share status:", "m_editShareStatus", "Share status text", "display share status"},
    };
    int row = 0;
    QWidget* previous = nullptr;
    for (const auto& entry : rows) {
        QLabel* label = new QLabel(QString::fromUtf8(entry.text), form);
        QLineEdit* edit = new QLineEdit(form);
        label->setObjectName(QString::fromUtf8(entry.labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(edit);
        edit->setObjectName(QString::fromUtf8(entry.editName));
        edit->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        edit->setAccessibleDescription(QString::fromUtf8(entry.description));
        gridLayout->addWidget(label, row, 0);
        gridLayout->addWidget(edit, row, 1);
        this->*entry.label = label;
        this->*entry.edit = edit;
        if (previous) QWidget::setTabOrder(previous, edit);
        previous = edit;
        ++row;
    }
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0, 1, 2);
}

// ---------------------------------------------------------------- building the pane

CMOXSourceFileDetailsPane::CMOXSourceFileDetailsPane(QWidget* parent, CMOXSourceView* view, CMOXClientDoc* document)
    : QStackedWidget(parent) {
    InitializeCtrls(view, document);
}

CMOXSourceFileDetailsPane::~CMOXSourceFileDetailsPane() {
    if (m_fileHistoryPane) m_fileHistoryPane->ClearItemToHistory();
    for (CMOXEventList* events : {m_savedHistorySelected.get(), m_savedHistoryExpanded.get()})
        if (events) events->EmptyListAndDeleteContents();
    delete m_savedHistoryCurrent;
}

void CMOXSourceFileDetailsPane::InitializeCtrls(CMOXSourceView* view, CMOXClientDoc* document) {
    if (view) m_sourceView = view;
    if (document) m_document = document;
    if (m_sourceView && m_document && !m_tabWidget) BuildPane();
}

void CMOXSourceFileDetailsPane::setupWaitingSpinner(WaitingSpinnerWidget* spinner) {
    spinner->setRoundness(20.0);
    spinner->setMinimumTrailOpacity(15.0);
    spinner->setTrailFadePercentage(70.0);
    spinner->setNumberOfLines(12);
    spinner->setLineLength(19);
    spinner->setLineWidth(4);
    spinner->setInnerRadius(8);
    spinner->setRevolutionsPerSecond(1);
    spinner->setColor(QColor(66, 99, 160, 255));
}

QScrollArea* CMOXSourceFileDetailsPane::MakeScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    QPalette colours = scroll->viewport()->palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Window));
    scroll->viewport()->setPalette(colours);
    if (content) scroll->setWidget(content);
    return scroll;
}

void CMOXSourceFileDetailsPane::BuildStack(Tab tab, const QString& waitingText) {
    auto* stack = new QStackedWidget;
    stack->addWidget(CentredLabel(tr("No files are selected."), stack));
    stack->addWidget(CentredLabel(tr("Multiple files are selected."), stack));
    if (!waitingText.isEmpty()) stack->addWidget(CentredLabel(waitingText, stack));
    m_stacks[tab] = stack;
}

void CMOXSourceFileDetailsPane::BuildPane() {
    m_savedHistorySelected = std::make_unique<CMOXEventList>();
    m_savedHistoryExpanded = std::make_unique<CMOXEventList>();
    if (CMOXAsyncCommsManager* service = m_document->AsyncCommsManager()) {
        m_historyWorker = std::make_unique<CMOXSingleQueryAsyncCommsWorker>(*service);
        m_historyWorker->SetResultHandler([this](CMOXAbstractAsyncCommsQuery* query) { slotCommsThreadResult(query); });
    }
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabPosition(QTabWidget::North);
    BuildStack(kTabInfo, tr("Retrieving property information from server..."));
    BuildStack(kTabHistory, QString());
    BuildStack(kTabCheckOut, tr("Retrieving check out information from server..."));
    BuildStack(kTabSharing, tr("Retrieving share information from server..."));
    BuildStack(kTabCustomFields, tr("Retrieving custom field information from server..."));
    BuildStack(kTabLocalPreview, tr("Generating preview of file..."));

    // Info.
    m_infoForm = std::make_unique<Ui_FileDetailPropertiesPane>();
    auto* form = new QWidget;
    m_infoForm->setupUi(form);
    m_infoForm->gridLayout->setContentsMargins(5, 5, 5, 5);
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        SetQtWidgetReadOnly(edit, palette().color(QPalette::Window), false);
    m_infoScroll = MakeScrollArea(form);
    m_stacks[kTabInfo]->addWidget(m_infoScroll);

    // History: the spinner's page, then the content.
    auto* spinnerPage = new QWidget;
    m_historySpinner = new WaitingSpinnerWidget(spinnerPage, true, true);
    setupWaitingSpinner(m_historySpinner);
    m_stacks[kTabHistory]->addWidget(spinnerPage);
    // With a parent: the pane's buttons keep the form's own shortcuts only.
    // The history pane without its item fields and its Select/Close
    // buttons, in a scroll area of its own.
    m_fileHistoryPane = new CMOXFileHistoryPane(m_document, m_stacks[kTabHistory], true, false, false, false);
    m_fileHistoryPane->m_frameFileInfo->hide();
    m_fileHistoryPane->m_frameSelectClose->hide();
    // Return and Enter open the current event's details here: the view
    // has no default button for them to reach.
    m_fileHistoryPane->m_treeviewDetails->m_passReturnToParent = false;
    if (QLayout* layout = m_fileHistoryPane->layout()) layout->setContentsMargins(5, 5, 5, 5);
    m_historyScroll = MakeScrollArea(m_fileHistoryPane);
    m_stacks[kTabHistory]->addWidget(m_historyScroll);
    connect(m_fileHistoryPane, &CMOXFileHistoryPane::signalChangeMade, this,
            &CMOXSourceFileDetailsPane::slotHistoryMadeChanges);
    if (auto* window = dynamic_cast<MOXMainWindowHost*>(m_document))
    {
        CMOXFileHistoryPane* pane = m_fileHistoryPane;
        window->OnRestoreHistoryColumns(pane, [pane] { pane->slotRestoreColumnState(); });
        window->OnIssueTrackingInfoChanged(pane, [pane] { pane->slotUpdateIssueTrackingInfo(); });
    }

    // Check Out.
    m_checkOutTree = new CMOXTreeWidget(nullptr, false);
    m_checkOutTree->setRootIsDecorated(false);
    m_checkOutTree->setHeaderLabels({tr("User"), tr("Check Out Date"), tr("Check Out Location"),
                                     tr("Check Out Computer"), tr("Version"), tr("Exclusive"), tr("Comments")});
    m_stacks[kTabCheckOut]->addWidget(m_checkOutTree);

    // Sharing.
    auto* sharing = new QWidget;
    auto* sharingLayout = new QVBoxLayout(sharing);
    sharingLayout->setContentsMargins(5, 5, 5, 5);
    sharingLayout->setSpacing(1);
    m_sharedBaseRow = new QWidget(sharing);
    auto* baseLayout = new QHBoxLayout(m_sharedBaseRow);
    baseLayout->setContentsMargins(1, 1, 1, 1);
    baseLayout->setSpacing(1);
    m_sharedBaseLabel = new QLabel(tr("Shared File Base:"), m_sharedBaseRow);
    m_sharedBaseEdit = new QLineEdit(m_sharedBaseRow);
    m_sharedBaseEdit->setReadOnly(true);
    baseLayout->addWidget(m_sharedBaseLabel);
    baseLayout->addWidget(m_sharedBaseEdit);
    sharingLayout->addWidget(m_sharedBaseRow);
    m_shareTree = new CMOXTreeWidget(sharing, false);
    m_shareTree->setHeaderLabels({tr("File")});
    m_shareTree->setSelectionMode(QAbstractItemView::NoSelection);
    SetQtWidgetReadOnly(m_shareTree, palette().color(QPalette::Window), false);
    sharingLayout->addWidget(m_shareTree);
    m_stacks[kTabSharing]->addWidget(sharing);

    // Custom Fields: the file's values, read only, with an editor for each
    // definition from the start; the editors are made anew when the
    // definitions change.
    m_customFieldsPane = new CMOXSetCustomFieldValuesPane(m_document, nullptr, nullptr, true, false, false);
    m_customFieldsPane->setObjectName(QStringLiteral("m_paneCustomFieldValues"));
    SetCustomFieldsMargin();
    m_stacks[kTabCustomFields]->addWidget(MakeScrollArea(m_customFieldsPane));
    if (m_sourceView) {
        connect(m_sourceView, &CMOXSourceView::signalCustomFieldDefinitionsChanged, m_fileHistoryPane,
                &CMOXFileHistoryPane::signalCustomFieldDefinitionsChanged);
        connect(m_sourceView, &CMOXSourceView::signalCustomFieldDefinitionsChanged, m_customFieldsPane,
                &CMOXSetCustomFieldValuesPane::slotCustomFieldDefinitionsChanged);
        connect(m_sourceView, &CMOXSourceView::signalCustomFieldDefinitionsChanged, this,
                [this] { SetCustomFieldsMargin(); });
    }
    m_stacks[kTabCustomFields]->addWidget(CentredLabel(tr("There are no custom fields to display."), nullptr));

    // Local Preview.
    auto* preview = new QWidget;
    auto* previewLayout = new QHBoxLayout(preview);
    previewLayout->setContentsMargins(2, 2, 2, 2);
    previewLayout->setSpacing(1);
    m_imagePane = new CMOXViewGraphicPane(preview);
    m_previewWarning = new QLabel(
        tr("Warning: The local copy of the selected file may not match the current server version of this file."),
        preview);
    m_previewWarning->setWordWrap(true);
    m_previewWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_previewWarning->setMaximumWidth(100);
    m_previewWarning->hide();
    previewLayout->addWidget(m_imagePane);
    previewLayout->addWidget(m_previewWarning);
    m_stacks[kTabLocalPreview]->addWidget(preview);
    m_previewMessage = CentredLabel(tr(kPreviewDefault), nullptr);
    m_stacks[kTabLocalPreview]->addWidget(m_previewMessage);

    for (int tab = kTabInfo; tab < kTabCount; ++tab) {
        if (tab != kTabLocalPreview) {
            QPalette colours = m_stacks[tab]->palette();
            colours.setBrush(QPalette::Window, palette().brush(QPalette::Window));
            m_stacks[tab]->setPalette(colours);
        }
        m_stacks[tab]->setCurrentIndex(kPageStale);
    }
    const QString titles[kTabCount] = {tr("Info"),    tr("History"),       tr("Check Out"),
                                       tr("Sharing"), tr("Custom Fields"), tr("Local Preview")};
    for (int tab = kTabInfo; tab < kTabCount; ++tab) m_tabWidget->addTab(m_stacks[tab], titles[tab]);
    m_errorLabel = CentredLabel(QString(), this);
    addWidget(m_tabWidget);
    addWidget(m_errorLabel);
    setCurrentWidget(m_tabWidget);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &CMOXSourceFileDetailsPane::slotFileDetailTabChanged);
}

void CMOXSourceFileDetailsPane::ShowErrorView(const CZQString& text) {
    if (!m_errorLabel) return;
    m_errorLabel->setText(ToQString(text));
    setCurrentWidget(m_errorLabel);
}

void CMOXSourceFileDetailsPane::ShowLastViewAndHideError() {
    if (!m_tabWidget) return;
    setCurrentWidget(m_tabWidget);
    m_errorLabel->clear();
}

void CMOXSourceFileDetailsPane::focusInEvent(QFocusEvent* event) {
    QStackedWidget::focusInEvent(event);
    emit signalGainedFocus();
}

void CMOXSourceFileDetailsPane::focusOutEvent(QFocusEvent* event) {
    QStackedWidget::focusOutEvent(event);
    emit signalLostFocus();
}

// ---------------------------------------------------------------- selection and tabs

void CMOXSourceFileDetailsPane::SetAllStacks(int page) {
    for (QStackedWidget* stack : m_stacks)
        if (stack) stack->setCurrentIndex(page);
}

void CMOXSourceFileDetailsPane::slotFileListSelectionChanged() {
    if (!m_tabWidget) return;
    setUpdatesEnabled(false);
    const int historyAt = m_historyScroll->verticalScrollBar()->value();
    const int infoAt = m_infoScroll->verticalScrollBar()->value();
    SetAllStacks(kPageStale);
    m_fileHistoryPane->ClearItemToHistory();
    slotFileDetailTabChanged();
    m_historyScroll->verticalScrollBar()->setValue(historyAt);
    m_infoScroll->verticalScrollBar()->setValue(infoAt);
    setUpdatesEnabled(true);
}

CZQString CMOXSourceFileDetailsPane::FileStatusText() const {
    return m_sourceView ? m_sourceView->GetCurrentSelectedFileStatusText() : CZQString();
}

void CMOXSourceFileDetailsPane::slotFileDetailTabChanged() {
    if (!m_sourceView || !m_document || !m_tabWidget) return;
    const int current = m_tabWidget->currentIndex();
    if (current < 0 || current >= kTabCount) return;
    QStackedWidget* stack = m_stacks[current];
    if (stack->currentIndex() != kPageStale) return;
    stack->setUpdatesEnabled(false);
    CMOXFileListObj* firstRaw = nullptr;
    const int count = m_sourceView->GetNumberSelectedFiles(firstRaw);
    std::unique_ptr<CMOXFileListObj> first(firstRaw);
    if (!first || count != 1) {
        SetAllStacks(!first || count < 1 ? kPageNoFiles : kPageMultipleFiles);
        for (int tab = kTabInfo; tab < kTabCount; ++tab) m_tabWidget->setTabEnabled(tab, tab == current);
    } else {
        EnableTabsForFile(*first, current);
        switch (current) {
        case kTabInfo: FillInfo(*first); break;
        case kTabHistory: FillHistory(); break;
        case kTabCheckOut:
        case kTabSharing: FillCheckOutAndSharing(*first); break;
        case kTabCustomFields: FillCustomFields(*first); break;
        case kTabLocalPreview: FillLocalPreview(*first); break;
        default: break;
        }
    }
    stack->setUpdatesEnabled(true);
}

void CMOXSourceFileDetailsPane::EnableTabsForFile(const CMOXFileListObj& file, int current) {
    m_tabWidget->setTabEnabled(kTabInfo, true);
    bool history = false;
    if (CMOXClientCacheManager* cache = m_document->ClientCache()) {
        if (std::shared_ptr<CMOXNewSecurity> security = cache->GetClientCache().GetSecurity()) {
            CMOXCommonBranchRepoFileViewController* controller = m_sourceView->GetController();
            std::unique_ptr<CMOXBranch> branch(controller ? controller->GetSelectedBranch() : nullptr);
            const uint32_t branchID = branch ? branch->GetDBRecordID() : 0xFFFFFFFFu;
            history = security->CanUserDo(file.m_repositoryPath, branchID, kViewFileHistoryCommand);
        }
    }
    m_tabWidget->setTabEnabled(kTabHistory, history);
    m_tabWidget->setTabEnabled(kTabCheckOut, (file.m_flags & CMOXFileListObj::kFlagCheckedOut) != 0);
    m_tabWidget->setTabEnabled(kTabSharing,
                               current == kTabSharing || (file.m_flags & CMOXFileListObj::kFlagShared) != 0);
    // Custom Fields while its pane shows a field.
    m_tabWidget->setTabEnabled(kTabCustomFields,
                               current == kTabCustomFields || !m_customFieldsPane->GetRowControls().isEmpty());
    m_tabWidget->setTabEnabled(kTabLocalPreview,
                               current == kTabLocalPreview || CMOXClientDoc::IsFileAGraphicFile(file.m_name, true));
}

void CMOXSourceFileDetailsPane::FillInfo(const CMOXFileListObj& file) {
    Ui_FileDetailPropertiesPane& form = *m_infoForm;
    form.m_editBranch->setText(ToShownQString(m_sourceView->GetCurrentBranchName()));
    form.m_editFile->setText(ToShownQString(file.m_repositoryPath) + QLatin1Char('/') + ToShownQString(file.m_name));
    form.m_editSize->setText(QString::number(file.m_size) + tr(" bytes"));
    form.m_editVersion->setText(ToShownQString(file.m_version));
    form.m_editState->clear();
    if (CMOXClientCacheManager* cache = m_document->ClientCache())
        if (std::shared_ptr<CMOXStateList> states = cache->GetStateList(this))
            if (const CMOXState* state = states->FindStateWithStateID(file.m_stateID))
                form.m_editState->setText(ToShownQString(state->GetName()));
    form.m_editModified->setText(LocalShortDateTime(file.m_lastModified));
    form.m_editCheckedIn->setText(LocalShortDateTime(file.m_lastCheckin));
    form.m_editFileType->setText(GetDescriptionForFileTypeAsQString(enumMOXFileType(file.m_fileType), false));
    form.m_editStatus->setText(ToQString(FileStatusText()));
    QString lockedBy = ToShownQString(file.m_checkedOutBy);
    if (file.m_flags & CMOXFileListObj::kFlagExclusiveCheckout) lockedBy += tr(", exclusively");
    form.m_editLockedBy->setText(lockedBy);
    form.m_editCheckOutLocation->setText(ToShownQText(file.m_checkoutLocation, false));
    form.m_editCheckOutComputer->setText(ToShownQString(file.m_checkoutComputer));
    QString share = tr("Not shared");
    if (file.m_flags & CMOXFileListObj::kFlagShared)
        share = (file.m_flags & CMOXFileListObj::kFlagShareBase) ? tr("Shared, base file") : tr("Shared");
    form.m_editShareStatus->setText(share);
    m_stacks[kTabInfo]->setCurrentIndex(kPageContent);
}

void CMOXSourceFileDetailsPane::FillHistory() {
    m_historySpinner->start();
    std::unique_ptr<CMOXFileListObj> repository(m_sourceView->GetCurrentRepositoryFromFileView());
    if (!repository)
        if (const CMOXFileListObj* cached = m_sourceView->GetCachedSelectedRepo()) repository.reset(cached->Clone());
    CMOXFileList selected;
    const bool haveSelection = m_sourceView->GetActiveFileSelections(selected, false, nullptr, false, nullptr);
    const CMOXFileListObj* file = haveSelection ? selected.FetchMOXFileListObjAt(1) : nullptr;
    CMOXCommonBranchRepoFileViewController* controller = m_sourceView->GetController();
    std::unique_ptr<CMOXBranch> branch(controller ? controller->GetSelectedBranch() : nullptr);
    if (!file || !repository) {
        m_fileHistoryPane->ClearItemToHistory();
        return;
    }
    if (!branch || !m_historyWorker) return;
    m_historyWorker->AddQuery(new CMOXCommsThreadQuery_History(
        branch->m_name, branch->GetMainlineName(), repository->m_repositoryPath, file->m_name,
        branch->m_type == kSnapshotBranchType, repository->Clone(), file->Clone()));
}

void CMOXSourceFileDetailsPane::slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query) {
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> owned(query);
    auto* history = dynamic_cast<CMOXCommsThreadQuery_History*>(query);
    if (!history || !m_tabWidget) return;
    // The pane copies the records and takes the history (without one it
    // asks itself).
    m_fileHistoryPane->SetItemToHistory(history->m_branch, history->m_snapshotBranch,
                                        history->m_repositoryRecord.get(), history->m_fileRecord.get(),
                                        history->TakeFileHistory().release());
    // After a change made from the history: its events open and selected
    // as they were.
    if (m_savedHistorySelected->GetCount() > 0 || m_savedHistoryExpanded->GetCount() > 0)
        m_fileHistoryPane->RestoreState(*m_savedHistorySelected, *m_savedHistoryExpanded, m_savedHistoryCurrent);
    delete m_savedHistoryCurrent;
    m_savedHistoryCurrent = nullptr;
    m_historySpinner->stop();
    if (m_stacks[kTabHistory]->currentIndex() == kPageStale) m_stacks[kTabHistory]->setCurrentIndex(kPageContent);
}

void CMOXSourceFileDetailsPane::slotHistoryMadeChanges() {
    m_savedHistorySelected->EmptyListAndDeleteContents();
    m_savedHistoryExpanded->EmptyListAndDeleteContents();
    m_fileHistoryPane->SaveState(*m_savedHistorySelected, *m_savedHistoryExpanded, m_savedHistoryCurrent);
    m_fileHistoryPane->ClearItemToHistory();
    if (m_sourceView) m_sourceView->RefreshSelectedRepository();
    slotFileListSelectionChanged();
    m_tabWidget->setCurrentIndex(kTabHistory);
}

void CMOXSourceFileDetailsPane::FillCheckOutAndSharing(const CMOXFileListObj& file) {
    m_checkOutTree->clear();
    m_shareTree->clear();
    m_sharedBaseEdit->clear();
    m_sharedBaseRow->hide();
    if (CMOXConnectionScope connection(*m_document); connection.IsConnected()) {
        CMOXItemProperties properties;
        const CMOXResult result = MOXGetItemProperties(
            *m_document->Comms(), file.m_repositoryPath, m_sourceView->GetCurrentBranchName(), file.m_name, properties);
        const CRepositoryFile* object = properties.file.get();
        if (result.Ok() && object) {
            if (const CMOXCheckoutInfoList* checkouts = object->GetCheckoutInfoList()) {
                for (uint32_t at = 1; at <= checkouts->GetCount(); ++at) {
                    const CMOXCheckoutInfo* info = checkouts->FetchMOXCheckoutInfoAt(at);
                    if (!info) continue;
                    auto* row = new CMOXTreeWidgetItem(m_checkOutTree);
                    row->setText(0, ToShownQString(info->m_user));
                    row->setText(1, LocalShortDateTime(info->m_date));
                    row->setText(2, ToShownQText(info->m_directory, false));
                    row->setText(3, ToShownQString(info->m_computer));
                    row->setText(4, ToShownQString(info->m_version));
                    row->setText(5, info->IsExclusive() ? tr("Yes") : tr("No"));
                    row->setText(6, OneLine(info->m_comments));
                }
            }
            const CZQStringList* shares = object->GetSharedFileList();
            if (shares && shares->GetCount() > 0) {
                m_sharedBaseRow->setVisible(!(object->m_fileFlags & CRepositoryFile::kFlagShareBase));
                uint32_t at = 1;
                if (object->m_fileFlags & CRepositoryFile::kFlagShare) {
                    if (const CZQString* base = shares->GetStringAt(1)) m_sharedBaseEdit->setText(ToShownQString(*base));
                    at = 2;
                }
                for (; at <= shares->GetCount(); ++at)
                    if (const CZQString* path = shares->GetStringAt(at))
                        new CMOXTreeWidgetItem(m_shareTree, QStringList(ToShownQString(*path)));
                m_shareTree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
            }
            VRQt_ResizeQTreeWidgetColumnsToContents(m_checkOutTree, -1);
        }
    }
    m_stacks[kTabCheckOut]->setCurrentIndex(kPageContent);
    m_stacks[kTabSharing]->setCurrentIndex(kPageContent);
}

// The values pane lays its editors out anew whenever it (re)reads the
// definitions; each new grid gets the tab's margin.
void CMOXSourceFileDetailsPane::SetCustomFieldsMargin() {
    if (QLayout* layout = m_customFieldsPane ? m_customFieldsPane->layout() : nullptr)
        layout->setContentsMargins(5, 5, 5, 5);
}

void CMOXSourceFileDetailsPane::FillCustomFields(const CMOXFileListObj& file) {
    // The file list's row carries the file's values.
    std::unique_ptr<CMOXFileListObj> repository(m_sourceView->GetCurrentRepositoryFromFileView());
    if (repository)
        m_customFieldsPane->SetFileToCustomFieldValuesPane(&file);
    else
        m_customFieldsPane->ClearCustomFieldValues();
    SetCustomFieldsMargin();
    m_stacks[kTabCustomFields]->setCurrentIndex(m_customFieldsPane->GetRowControls().isEmpty() ? kPageMessage
                                                                                               : kPageContent);
}

void CMOXSourceFileDetailsPane::FillLocalPreview(const CMOXFileListObj& file) {
    QStackedWidget* stack = m_stacks[kTabLocalPreview];
    m_previewMessage->setText(tr(kPreviewDefault));
    m_previewWarning->hide();
    const CZQString status = FileStatusText();
    if (!CMOXClientDoc::IsFileAGraphicFile(file.m_name, true)) {
        m_previewMessage->setText(tr("Unable to show preview of selected file because it is not a graphical file."));
        stack->setCurrentIndex(kPageMessage);
        return;
    }
    if (status == "missing") {
        m_previewMessage->setText(tr("Unable to show preview of selected file because it does not exist locally."));
        stack->setCurrentIndex(kPageMessage);
        return;
    }
    m_previewWarning->setVisible(!(status == "current"));
    std::unique_ptr<CMOXFileListObj> repository(m_sourceView->GetCurrentRepositoryFromFileView());
    const CZQString folder = MOXRepositoryWorkingDir(repository.get());
    if (folder.IsEmpty()) {
        m_previewMessage->setText(tr("Unable to show preview of selected file because there is no working directory "
                                     "set for this repository."));
        stack->setCurrentIndex(kPageMessage);
        return;
    }
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(folder, file.m_name, path, '/');
    m_imagePane->m_fitOnResize = true;
    if (m_imagePane->LoadImageFile(path) == CMOXViewGraphicPane::IMAGELOADERROR_NOERROR) {
        stack->setCurrentIndex(kPageContent);
    } else {
        m_previewMessage->setText(m_imagePane->GetDisplayStringForError());
        stack->setCurrentIndex(kPageMessage);
    }
}
