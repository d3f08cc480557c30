#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/admin/findinfiles/CMOXFindInFilesTreeView.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXOptions.h"

namespace {

const char* const kTitle = "Find In Files";
const char* const kRegularExpressions = "Regular expressions";
const char* const kSearchError = "Error during search: ";

QLabel* HeaderLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setMinimumHeight(34);
    QFont font(QStringLiteral("MS Shell Dlg 2"), 15);
    font.setBold(true);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(202, 223, 245));
        palette.setColor(group, QPalette::Base, QColor(202, 223, 245));
    }
    label->setPalette(palette);
    return label;
}

QGroupBox* BoldGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    QFont font = group->font();
    font.setBold(true);
    group->setFont(font);
    return group;
}

// The group's bold title must not make its contents bold.
template <class W>
W* Plain(W* widget) {
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
    return widget;
}

}  // namespace

CMOXFindInFilesWindow::CMOXFindInFilesWindow(QWidget* parent, MOXMainWindowHost* mainWindow)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_FindInFilesWindow), m_mainWindow(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    BuildForm();
    Initialize();
    slotReset();
}

CMOXFindInFilesWindow::~CMOXFindInFilesWindow() {
    ConnectSelection(false);
    if (m_treeViewResults) m_treeViewResults->setModel(nullptr);
    delete m_resultsProxyModel;
    delete m_resultsModel;
    delete m_lastSearchOptions;
    delete m_unprocessedMatches;
    delete m_fileMatches;
    delete m_searchBranch;
    delete m_searchRepository;
    delete m_previewHighlighter;
}

CVRMDIWindow* CMOXFindInFilesWindow::Make(QWidget* parent, MOXMainWindowHost* mainWindow) {
    return mainWindow ? new CMOXFindInFilesWindow(parent, mainWindow) : nullptr;
}

// ---------------------------------------------------------------- the form

void CMOXFindInFilesWindow::BuildForm() {
    resize(1082, 594);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);

    m_splitterMain = new QSplitter(Qt::Horizontal, central);
    m_splitterMain->setObjectName(QStringLiteral("m_splitterMain"));
    m_splitterMain->setHandleWidth(6);
    outer->addWidget(m_splitterMain, 1);

    // The search pane, in a scroll area: a window too short for it scrolls
    // the criteria rather than squeezing them.
    auto* searchScroll = new QScrollArea(m_splitterMain);
    searchScroll->setObjectName(QStringLiteral("m_scrollSearch"));
    searchScroll->setFrameShape(QFrame::NoFrame);
    searchScroll->setWidgetResizable(true);
    searchScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* searchPane = new QWidget(searchScroll);
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_labelSearchHeader = HeaderLabel(tr("Search"), searchPane);
    searchLayout->addWidget(m_labelSearchHeader);

    m_groupSearchCriteria = BoldGroup(tr("Search Criteria"), searchPane);
    // Rows of one column: a wrapped warning gets the height its text needs.
    auto* criteria = new QVBoxLayout(m_groupSearchCriteria);
    m_labelLocation = Plain(new QLabel(tr("Location:"), m_groupSearchCriteria));
    m_lineEditLocation = Plain(new QLineEdit(m_groupSearchCriteria));
    m_lineEditLocation->setObjectName(QStringLiteral("m_lineEditLocation"));
    m_lineEditLocation->setReadOnly(true);
    m_toolButtonBrowseLocation = Plain(new QToolButton(m_groupSearchCriteria));
    m_toolButtonBrowseLocation->setText(QStringLiteral("..."));
    criteria->addWidget(m_labelLocation);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_lineEditLocation, 1);
    locationRow->addWidget(m_toolButtonBrowseLocation);
    criteria->addLayout(locationRow);
    m_checkBoxForceUnindexed = Plain(new QCheckBox(tr("Do not use index (may be slower)"), m_groupSearchCriteria));
    criteria->addWidget(m_checkBoxForceUnindexed);
    m_checkBoxForceUnindexed->hide();  // offered once a location has a usable index
    auto* warningRow = new QHBoxLayout;
    m_labelBranchStatusWarningIcon = Plain(new QLabel(m_groupSearchCriteria));
    m_labelBranchStatusWarning = Plain(new QLabel(m_groupSearchCriteria));
    m_labelBranchStatusWarning->setWordWrap(true);
    m_labelBranchStatusWarning->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    warningRow->addWidget(m_labelBranchStatusWarningIcon, 0, Qt::AlignTop);
    warningRow->addWidget(m_labelBranchStatusWarning, 1);
    criteria->addLayout(warningRow);
    m_labelSearchForPhrase = Plain(new QLabel(tr("Search for phrase:"), m_groupSearchCriteria));
    m_lineEditSearchPhrase = Plain(new QLineEdit(m_groupSearchCriteria));
    m_lineEditSearchPhrase->setObjectName(QStringLiteral("m_lineEditSearchPhrase"));
    m_lineEditSearchPhrase->setMaxLength(128);
    criteria->addWidget(m_labelSearchForPhrase);
    criteria->addWidget(m_lineEditSearchPhrase);
    m_checkBoxRecursive = Plain(new QCheckBox(tr("Recursive"), m_groupSearchCriteria));
    m_checkBoxMatchCase = Plain(new QCheckBox(tr("Match case"), m_groupSearchCriteria));
    m_checkBoxSearchCloakedRepos = Plain(new QCheckBox(tr("Search cloaked repositories"), m_groupSearchCriteria));
    criteria->addWidget(m_checkBoxRecursive);
    criteria->addWidget(m_checkBoxMatchCase);
    criteria->addWidget(m_checkBoxSearchCloakedRepos);
    auto* useRow = new QHBoxLayout;
    m_checkBoxUse = Plain(new QCheckBox(tr("Use"), m_groupSearchCriteria));
    m_comboBoxUse = Plain(new QComboBox(m_groupSearchCriteria));
    m_comboBoxUse->addItems({tr("Wildcards"), tr(kRegularExpressions)});
    m_comboBoxUse->setEnabled(false);
    useRow->addWidget(m_checkBoxUse);
    useRow->addWidget(m_comboBoxUse, 1);
    criteria->addLayout(useRow);
    searchLayout->addWidget(m_groupSearchCriteria);

    m_groupBoxRefineSearch = BoldGroup(tr("Refine Search"), searchPane);
    auto* refine = new QGridLayout(m_groupBoxRefineSearch);
    m_labelByExtension = Plain(new QLabel(tr("By extension:"), m_groupBoxRefineSearch));
    m_comboBoxExtensionsIncluded = Plain(new QComboBox(m_groupBoxRefineSearch));
    m_comboBoxExtensionsIncluded->setEditable(true);
    m_comboBoxExtensionsIncluded->setInsertPolicy(QComboBox::NoInsert);
    m_labelExludeExtension = Plain(new QLabel(tr("Exclude extensions:"), m_groupBoxRefineSearch));
    m_comboBoxExtensionsExcluded = Plain(new QComboBox(m_groupBoxRefineSearch));
    m_comboBoxExtensionsExcluded->setEditable(true);
    m_comboBoxExtensionsExcluded->setInsertPolicy(QComboBox::NoInsert);
    m_labelLimitResultsTo = Plain(new QLabel(tr("Limit results to:"), m_groupBoxRefineSearch));
    m_spinBoxLimitResults = Plain(new QSpinBox(m_groupBoxRefineSearch));
    m_spinBoxLimitResults->setRange(50, 1000);
    m_spinBoxLimitResults->setSingleStep(50);
    m_spinBoxLimitResults->setValue(50);
    refine->addWidget(m_labelByExtension, 0, 0);
    refine->addWidget(m_comboBoxExtensionsIncluded, 1, 0);
    refine->addWidget(m_labelExludeExtension, 2, 0);
    refine->addWidget(m_comboBoxExtensionsExcluded, 3, 0);
    refine->addWidget(m_labelLimitResultsTo, 4, 0);
    refine->addWidget(m_spinBoxLimitResults, 5, 0, Qt::AlignLeft);
    searchLayout->addWidget(m_groupBoxRefineSearch);

    auto* searchButtons = new QHBoxLayout;
    m_buttonReset = new QPushButton(tr("Reset"), searchPane);
    m_buttonSearch = new QPushButton(tr("&Search"), searchPane);
    m_buttonSearch->setDefault(true);
    searchButtons->addStretch(1);
    searchButtons->addWidget(m_buttonReset);
    searchButtons->addWidget(m_buttonSearch);
    searchLayout->addLayout(searchButtons);
    searchLayout->addStretch(1);
    searchScroll->setWidget(searchPane);
    // The pane is as wide as its criteria need, scroll bar included.
    searchScroll->setMinimumWidth(searchPane->minimumSizeHint().width() +
                                  searchScroll->verticalScrollBar()->sizeHint().width());

    // The results splitter: the results over the preview.
    m_splitterResults = new QSplitter(Qt::Vertical, m_splitterMain);
    m_splitterResults->setObjectName(QStringLiteral("m_splitterResults"));
    m_splitterResults->setHandleWidth(6);
    auto* resultsPane = new QWidget(m_splitterResults);
    auto* results = new QVBoxLayout(resultsPane);
    results->setContentsMargins(0, 0, 0, 0);
    m_labelResultsHeader = HeaderLabel(tr("Results"), resultsPane);
    results->addWidget(m_labelResultsHeader);
    auto* resultsBar = new QHBoxLayout;
    m_labelShowingResults = new QLabel(tr("Showing 0 results"), resultsPane);
    m_buttonExpandAll = new QPushButton(tr("Expand All"), resultsPane);
    m_buttonCollapseAll = new QPushButton(tr("Collapse All"), resultsPane);
    m_lineEditResultsSearch = new CVRQSearchLineEdit(resultsPane, tr("Filename search"));
    m_lineEditResultsSearch->setMinimumWidth(175);
    m_buttonOpen = new QPushButton(tr("Open"), resultsPane);
    m_buttonGoToFile = new QPushButton(tr("Go To File"), resultsPane);
    m_buttonSaveAs = new QPushButton(tr("Save As..."), resultsPane);
    // Two rows, so that each control shows its whole text in a pane of
    // half the window: the count, the tree's and the search's controls,
    // then the commands on the results.
    resultsBar->addWidget(m_labelShowingResults);
    resultsBar->addWidget(m_buttonExpandAll);
    resultsBar->addWidget(m_buttonCollapseAll);
    resultsBar->addStretch(1);
    resultsBar->addWidget(m_lineEditResultsSearch);
    results->addLayout(resultsBar);
    auto* commandsBar = new QHBoxLayout;
    commandsBar->addStretch(1);
    commandsBar->addWidget(m_buttonOpen);
    commandsBar->addWidget(m_buttonGoToFile);
    commandsBar->addWidget(m_buttonSaveAs);
    results->addLayout(commandsBar);
    for (QWidget* control : std::initializer_list<QWidget*>{m_labelShowingResults, m_buttonExpandAll,
                                                            m_buttonCollapseAll, m_buttonOpen, m_buttonGoToFile,
                                                            m_buttonSaveAs})
        control->setMinimumWidth(control->sizeHint().width());
    m_treeViewResults = new CMOXFindInFilesTreeView(resultsPane);
    m_treeViewResults->setObjectName(QStringLiteral("m_treeViewResults"));
    m_treeViewResults->setUniformRowHeights(true);
    m_treeViewResults->setSortingEnabled(true);
    m_treeViewResults->header()->setMinimumSectionSize(50);
    m_treeViewResults->header()->setStretchLastSection(false);
    results->addWidget(m_treeViewResults, 1);
    m_buttonShowMoreResults = new QPushButton(tr("Show more results"), resultsPane);
    QFont bold = m_buttonShowMoreResults->font();
    bold.setBold(true);
    m_buttonShowMoreResults->setFont(bold);
    results->addWidget(m_buttonShowMoreResults);

    auto* previewPane = new QWidget(m_splitterResults);
    auto* preview = new QVBoxLayout(previewPane);
    preview->setContentsMargins(0, 0, 0, 0);
    m_labelPreviewHeader = HeaderLabel(tr("Preview"), previewPane);
    preview->addWidget(m_labelPreviewHeader);
    auto* facts = new QHBoxLayout;
    m_labelPreviewFile = new QLabel(tr("File:"), previewPane);
    m_labelPreviewVersion = new QLabel(tr("Version:"), previewPane);
    m_labelPreviewSize = new QLabel(tr("Size: "), previewPane);
    m_labelPreviewMatches = new QLabel(tr("Matches: "), previewPane);
    m_buttonPreviewPrevious = new QPushButton(previewPane);
    m_buttonPreviewNext = new QPushButton(previewPane);
    for (QPushButton* button : {m_buttonPreviewPrevious, m_buttonPreviewNext}) {
        button->setFlat(true);
        button->setMaximumSize(24, 24);
        button->setEnabled(false);
    }
    facts->addWidget(m_labelPreviewFile, 1);
    facts->addWidget(m_labelPreviewVersion);
    facts->addWidget(m_labelPreviewSize);
    facts->addWidget(m_labelPreviewMatches);
    facts->addWidget(m_buttonPreviewPrevious);
    facts->addWidget(m_buttonPreviewNext);
    preview->addLayout(facts);
    m_stackPreviewContainer = new QStackedWidget(previewPane);
    m_stackPreviewContainer->setObjectName(QStringLiteral("m_stackPreviewContainer"));
    pagePreviewAvailable = new QWidget(m_stackPreviewContainer);
    auto* available = new QVBoxLayout(pagePreviewAvailable);
    available->setContentsMargins(0, 0, 0, 0);
    m_textEditPreview = new CVRQFileTextEdit(pagePreviewAvailable);
    m_textEditPreview->setReadOnly(true);
    available->addWidget(m_textEditPreview);
    pagePreviewNotAvailable = new QWidget(m_stackPreviewContainer);
    auto* notAvailable = new QVBoxLayout(pagePreviewNotAvailable);
    m_labelPreviewNotAvailable = new QLabel(tr("Preview not available"), pagePreviewNotAvailable);
    m_labelPreviewNotAvailable->setAlignment(Qt::AlignCenter);
    QFont big = m_labelPreviewNotAvailable->font();
    big.setPointSize(16);
    big.setBold(true);
    m_labelPreviewNotAvailable->setFont(big);
    QPalette grey = m_labelPreviewNotAvailable->palette();
    grey.setColor(QPalette::Active, QPalette::WindowText, QColor(149, 149, 149));
    grey.setColor(QPalette::Inactive, QPalette::WindowText, QColor(149, 149, 149));
    grey.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    m_labelPreviewNotAvailable->setPalette(grey);
    notAvailable->addWidget(m_labelPreviewNotAvailable);
    m_stackPreviewContainer->addWidget(pagePreviewAvailable);
    m_stackPreviewContainer->addWidget(pagePreviewNotAvailable);
    m_stackPreviewContainer->setCurrentIndex(0);
    preview->addWidget(m_stackPreviewContainer, 1);

    auto* bottom = new QHBoxLayout;
    m_buttonClose = new QPushButton(tr("Close"), central);
    bottom->addStretch(1);
    bottom->addWidget(m_buttonClose);
    outer->addLayout(bottom);
}

void CMOXFindInFilesWindow::Initialize() {
    setWindowTitle(tr(kTitle));
    QIcon icon;
    if (g_ppixmapFindInFiles) icon.addPixmap(*g_ppixmapFindInFiles);
    if (g_ppixmapFindInFiles2x) icon.addPixmap(*g_ppixmapFindInFiles2x);
    setWindowIcon(icon);
    if (g_ppixmapFindInFilesSmallWarning) m_labelBranchStatusWarningIcon->setPixmap(*g_ppixmapFindInFilesSmallWarning);
    m_labelBranchStatusWarningIcon->hide();
    m_labelBranchStatusWarning->clear();
    m_labelBranchStatusWarning->hide();

    // The extension boxes: an empty first entry, then the add-file filters
    // (";" read as ","); "all files" is no exclusion.
    m_comboBoxExtensionsIncluded->addItem(QString());
    m_comboBoxExtensionsExcluded->addItem(QString());
    int widest = 0;
    const QFontMetrics metrics(m_comboBoxExtensionsIncluded->font());
    const CMOXExtensionFilterList& filters = m_mainWindow->GetUserOptions().GetExtensionFilters();
    for (uint32_t i = 1; i <= filters.GetCount(); ++i) {
        const CMOXExtensionFilter* filter = filters.RowAt(i);
        if (!filter) continue;
        QString text = ToQString(filter->m_fileExtensions);
        text.replace(QLatin1Char(';'), QLatin1Char(','));
        m_comboBoxExtensionsIncluded->addItem(text);
        if (text != QLatin1String("*.*") && text != QLatin1String("*")) m_comboBoxExtensionsExcluded->addItem(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    m_comboBoxExtensionsIncluded->setCurrentIndex(m_comboBoxExtensionsIncluded->count() > 1 ? 1 : 0);
    m_comboBoxExtensionsExcluded->setCurrentIndex(0);
    const int scroll = m_comboBoxExtensionsIncluded->view()->verticalScrollBar()->sizeHint().width();
    m_comboBoxExtensionsIncluded->view()->setMinimumWidth(widest + scroll + 3);
    m_comboBoxExtensionsExcluded->view()->setMinimumWidth(widest + scroll + 3);

    m_buttonSearch->setShortcut(QKeySequence(QCoreApplication::translate("Search", "Ctrl+S")));
    m_splitterMain->setSizes({200, 800});
    m_splitterMain->setCollapsible(1, false);
    m_splitterResults->setSizes({500, 0});
    m_splitterResults->setCollapsible(0, false);

    m_lineEditResultsSearch->slotResetSearchText();

    QPalette palette = m_textEditPreview->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(202, 223, 245));
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    m_textEditPreview->setPalette(palette);
    const CZQString& fontText = m_mainWindow->GetUserOptions().GetViewerEditorQFont();
    QFont font;
    if (!fontText.IsEmpty() && font.fromString(ToQString(fontText))) m_textEditPreview->setFont(font);
    m_textEditPreview->setFocusPolicy(Qt::StrongFocus);

    if (g_ppixmapChangePrevious) m_buttonPreviewPrevious->setIcon(QIcon(*g_ppixmapChangePrevious));
    if (g_ppixmapChangeNext) m_buttonPreviewNext->setIcon(QIcon(*g_ppixmapChangeNext));
    m_buttonPreviewPrevious->setToolTip(tr("Go to previous match"));
    m_buttonPreviewNext->setToolTip(tr("Go to next match"));
    m_treeViewResults->SetFindInFilesWindow(this);
    m_browsePathMgr = &m_mainWindow->GetBrowsePathMgr();
    for (QPushButton* button : {m_buttonReset, m_buttonSearch, m_buttonExpandAll, m_buttonCollapseAll, m_buttonOpen,
                                m_buttonGoToFile, m_buttonSaveAs, m_buttonClose})
        SetQtMacSizeFix(button);
    m_buttonShowMoreResults->setMinimumHeight(52);

    for (QLineEdit* edit : {m_lineEditLocation, m_lineEditSearchPhrase}) {
        connect(edit, &QLineEdit::textChanged, this, &CMOXFindInFilesWindow::slotLocationOrSearchPhraseChanged);
        connect(edit, &QLineEdit::textEdited, this, &CMOXFindInFilesWindow::slotLocationOrSearchPhraseChanged);
    }
    connect(m_lineEditSearchPhrase, &QLineEdit::returnPressed, this, [this]() {
        // Return starts what the Search button would: not without a phrase.
        if (m_buttonSearch->isEnabled()) slotSearch();
    });
    connect(m_buttonSearch, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotSearch);
    connect(m_toolButtonBrowseLocation, &QToolButton::clicked, this, &CMOXFindInFilesWindow::slotBrowseLocation);
    connect(m_checkBoxUse, &QCheckBox::stateChanged, this, &CMOXFindInFilesWindow::slotCheckBoxUseStateChange);
    connect(m_comboBoxUse, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotComboBoxUseValueChanged(m_comboBoxUse->itemText(index)); });
    connect(m_comboBoxExtensionsIncluded, &QComboBox::editTextChanged, this,
            &CMOXFindInFilesWindow::slotExtensionsIncludedTextChanged);
    connect(m_comboBoxExtensionsExcluded, &QComboBox::editTextChanged, this,
            &CMOXFindInFilesWindow::slotExtensionsExcludedTextChanged);
    connect(m_buttonReset, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotReset);
    connect(m_buttonExpandAll, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotExpandAll);
    connect(m_buttonCollapseAll, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotCollapseAll);
    connect(m_buttonOpen, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotOpenFile);
    connect(m_buttonGoToFile, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotGoToFile);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotSaveAs);
    connect(m_buttonShowMoreResults, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotShowMoreResults);
    connect(m_buttonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_lineEditResultsSearch, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXFindInFilesWindow::slotFilterFileResults);
    connect(m_splitterResults, &QSplitter::splitterMoved, this, &CMOXFindInFilesWindow::slotSplitterResultsMoved);
    connect(m_buttonPreviewPrevious, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotPreviewPrevious);
    connect(m_buttonPreviewNext, &QPushButton::clicked, this, &CMOXFindInFilesWindow::slotPreviewNext);
    connect(m_treeViewResults, &QTreeView::collapsed, this, &CMOXFindInFilesWindow::slotResultsTreeViewItemCollapsed);
    connect(m_treeViewResults, &QTreeView::expanded, this, &CMOXFindInFilesWindow::slotResultsTreeViewItemExpanded);
    m_treeViewResults->installEventFilter(this);
    UpdateButtonsStates();
    SetFirstFocus(m_lineEditSearchPhrase);
}

void CMOXFindInFilesWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), CMOXLayoutPart::Splitter(m_splitterResults),
             CMOXLayoutPart::Splitter(m_splitterMain), CMOXLayoutPart::Columns(m_treeViewResults)};
}

// ---------------------------------------------------------------- enabling

void CMOXFindInFilesWindow::UpdateButtonsStates() {
    m_buttonSearch->setEnabled(!m_lineEditLocation->text().isEmpty() && !m_lineEditSearchPhrase->text().isEmpty());
}

void CMOXFindInFilesWindow::slotLocationOrSearchPhraseChanged() { UpdateButtonsStates(); }

void CMOXFindInFilesWindow::UpdatePhraseLabel() {
    const bool regular =
        m_comboBoxUse->isEnabled() && m_comboBoxUse->currentText().contains(QLatin1String(kRegularExpressions));
    m_labelSearchForPhrase->setText(regular ? tr("Search for regular expression:") : tr("Search for phrase:"));
}

void CMOXFindInFilesWindow::slotCheckBoxUseStateChange(int state) {
    m_comboBoxUse->setEnabled(state != Qt::Unchecked);
    UpdatePhraseLabel();
}

void CMOXFindInFilesWindow::slotComboBoxUseValueChanged(const QString&) { UpdatePhraseLabel(); }

void CMOXFindInFilesWindow::slotExtensionsIncludedTextChanged(const QString& text) {
    m_comboBoxExtensionsIncluded->setToolTip(text);
}

void CMOXFindInFilesWindow::slotExtensionsExcludedTextChanged(const QString& text) {
    m_comboBoxExtensionsExcluded->setToolTip(text);
}

// ---------------------------------------------------------------- reset and location

void CMOXFindInFilesWindow::RememberColumnWidths() {
    for (int i = 0; i < 3; ++i) m_columnWidths[i] = m_treeViewResults->columnWidth(i);
}

void CMOXFindInFilesWindow::RestoreColumnWidths() {
    const bool none = m_columnWidths[0] == 0 && m_columnWidths[1] == 0 && m_columnWidths[2] == 0;
    const int defaults[3] = {300, 100, 100};
    for (int i = 0; i < 3; ++i) m_treeViewResults->setColumnWidth(i, none ? defaults[i] : m_columnWidths[i]);
}

void CMOXFindInFilesWindow::ReplaceModel(CMOXFindInFilesTreeModel* model) {
    ConnectSelection(false);
    m_treeViewResults->setModel(nullptr);
    delete m_resultsProxyModel;
    delete m_resultsModel;
    m_resultsModel = model;
    m_resultsProxyModel = new CMOXFindInFilesTreeProxyModel(this);
    m_resultsProxyModel->setSourceModel(m_resultsModel);
    m_treeViewResults->setModel(m_resultsProxyModel);
}

void CMOXFindInFilesWindow::slotReset() {
    m_lineEditLocation->clear();
    m_lineEditLocation->setToolTip(QString());
    m_labelBranchStatusWarning->clear();
    m_labelBranchStatusWarning->hide();
    m_labelBranchStatusWarningIcon->hide();
    m_lineEditSearchPhrase->clear();
    for (QCheckBox* box : {m_checkBoxRecursive, m_checkBoxMatchCase, m_checkBoxSearchCloakedRepos, m_checkBoxUse})
        box->setChecked(false);
    m_lineEditResultsSearch->clear();
    m_lineEditResultsSearch->slotResetSearchText();
    m_buttonShowMoreResults->setEnabled(false);
    m_comboBoxExtensionsIncluded->setItemText(0, QString());
    m_comboBoxExtensionsExcluded->setItemText(0, QString());
    m_comboBoxExtensionsIncluded->setCurrentIndex(m_comboBoxExtensionsIncluded->count() > 1 ? 1 : 0);
    m_comboBoxExtensionsExcluded->setCurrentIndex(0);
    m_spinBoxLimitResults->setValue(50);
    m_labelShowingResults->setText(tr("Showing 0 results"));
    for (QPushButton* button : {m_buttonExpandAll, m_buttonCollapseAll, m_buttonOpen, m_buttonGoToFile, m_buttonSaveAs})
        button->setEnabled(false);
    m_textEditPreview->clear();
    m_labelPreviewFile->setText(tr("File: "));
    m_labelPreviewVersion->setText(tr("Version: "));
    m_labelPreviewSize->setText(tr("Size: "));
    m_labelPreviewMatches->setText(tr("Matches: "));
    m_labelPreviewMatches->setVisible(true);
    RememberColumnWidths();
    ReplaceModel(new CMOXFindInFilesTreeModel(CZQString(), nullptr, this));
    m_moreResultsAvailable = false;
    m_branchIndexUsable = false;
    delete m_lastSearchOptions;
    m_lastSearchOptions = nullptr;
    delete m_unprocessedMatches;
    m_unprocessedMatches = nullptr;
    delete m_fileMatches;
    m_fileMatches = nullptr;
    delete m_searchBranch;
    m_searchBranch = nullptr;
    delete m_searchRepository;
    m_searchRepository = nullptr;
    RestoreColumnWidths();
    UpdateButtonsStates();
}

CZQString CMOXFindInFilesWindow::Mainline() const {
    CZQString root;
    if (m_searchRepository) GetRootFromRepoPath(m_searchRepository->m_repositoryPath, root);
    return root;
}

void CMOXFindInFilesWindow::SetSearchLocation(const CMOXBranch* branch, const CMOXFileListObj* repository) {
    // The arguments may be the window's own copies.
    std::unique_ptr<CMOXBranch> oldBranch(m_searchBranch);
    std::unique_ptr<CMOXFileListObj> oldRepository(m_searchRepository);
    m_searchBranch = nullptr;
    m_searchRepository = repository ? repository->Clone() : nullptr;
    m_branchIndexUsable = false;
    m_checkBoxForceUnindexed->hide();
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    if (!branch || !m_searchRepository || !comms) return;

    CMOXBranch* fresh = nullptr;
    uint32_t security = 0;
    const uint8_t status = comms->GetBranchProperties(Mainline(), branch->m_name, fresh, security, true);
    if (status == kCmdStatusOK && fresh)
        m_searchBranch = fresh;
    else {
        delete fresh;
        m_searchBranch = branch->Clone();
    }

    m_labelBranchStatusWarningIcon->hide();
    m_labelBranchStatusWarning->hide();
    m_checkBoxForceUnindexed->hide();
    const CMOXBranchIndexInfo& index = m_searchBranch->m_indexInfo;
    auto warn = [this](const QString& text, const QPixmap* picture) {
        if (picture) m_labelBranchStatusWarningIcon->setPixmap(*picture);
        m_labelBranchStatusWarning->setText(text);
        m_labelBranchStatusWarningIcon->show();
        m_labelBranchStatusWarning->show();
    };
    if (!(m_searchBranch->m_flags & CMOXBranch::kFlagIndexingOn)) {
        warn(tr("For better performance and results, contact your administrator to turn on indexing for this "
                "branch."),
             nullptr);
    } else if (index.m_indexState == CMOXBranchIndexInfo::kIndexStateWaiting ||
               index.m_indexState == CMOXBranchIndexInfo::kIndexStateInProgress) {
        warn(tr("Branch indexing is in progress. Performance and results may be affected until indexing is "
                "complete."),
             g_ppixmapFindInFilesSmallWarning);
    } else if (index.m_indexState == CMOXBranchIndexInfo::kIndexStateComplete) {
        if (index.m_health == CMOXBranchIndexInfo::kHealthCorrupt) {
            warn(tr("This branch has a corrupt index, which may affect performance and results. Contact your "
                    "administrator to reindex it."),
                 g_ppixmapFindInFilesSmallCorrupted);
        } else {
            m_branchIndexUsable = true;
            m_checkBoxForceUnindexed->show();
        }
    }
    const QString branchName = ToShownQString(m_searchBranch->m_name);
    const QString path = ToShownQString(m_searchRepository->m_repositoryPath);
    m_lineEditLocation->setText(branchName + QStringLiteral("::") + path);
    m_lineEditLocation->setCursorPosition(0);
    m_lineEditLocation->setToolTip(tr("Branch: ") + branchName + QLatin1Char('\n') + tr("Repository: ") + path);
    if (m_mainWindow->IsRepoCloaked(Mainline(), m_searchRepository->m_repositoryPath))
        m_checkBoxSearchCloakedRepos->setChecked(true);
}

void CMOXFindInFilesWindow::UpdateCurrentBranchInfo() {
    if (!m_searchBranch || !m_searchRepository) return;
    std::unique_ptr<CMOXBranch> branch(m_searchBranch->Clone());
    std::unique_ptr<CMOXFileListObj> repository(m_searchRepository->Clone());
    SetSearchLocation(branch.get(), repository.get());
}

void CMOXFindInFilesWindow::slotBrowseLocation() {
    CMOXBranchRepoBrowser picker(this, m_mainWindow, true, false, false, CZQString(), false);
    if (m_searchBranch && m_searchRepository) {
        picker.SetCurrentBranch(m_searchBranch->m_name, m_searchBranch->GetMainlineName());
        picker.SetCurrentRepository(m_searchRepository->m_repositoryPath);
    }
    if (picker.exec() != QDialog::Accepted) return;
    std::unique_ptr<CMOXBranch> branch(picker.GetLastSelectedBranch());
    std::unique_ptr<CMOXFileListObj> repository(picker.GetLastSelectedRepo());
    SetSearchLocation(branch.get(), repository.get());
}

// ---------------------------------------------------------------- options

namespace {

// The parts of an extension text, trimmed, empty ones dropped.
QStringList ExtensionParts(const QString& text) {
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) parts << trimmed;
    }
    return parts;
}

// "*.cpp" gives ".cpp", "*." an empty entry.
QString ExtensionEntry(const QString& part) {
    if (part == QLatin1String("*.")) return QString();
    QString entry = part;
    entry.remove(QLatin1Char('*'));
    return entry;
}

bool AllFiles(const QString& part) { return part == QLatin1String("*.*") || part == QLatin1String("*"); }

}  // namespace

bool CMOXFindInFilesWindow::ParseExtensionsForSearchOptions(CMOXFindInFilesSearchOptions& options) {
    const QString included = m_comboBoxExtensionsIncluded->currentText();
    CZQString error;
    if (!CMOXOptions::IsFileExtensionsStringValid(CZQStringFromQString(included), &error, CZQString(","))) {
        QMessageBox::critical(this, tr(kTitle), tr("By extensions field: ") + ToQString(error));
        return false;
    }
    for (const QString& part : ExtensionParts(included)) {
        if (AllFiles(part)) continue;
        AddStringToList(options.m_includedExtensions, ExtensionEntry(part));
    }
    const QString excluded = m_comboBoxExtensionsExcluded->currentText();
    error = CZQString();
    if (!CMOXOptions::IsFileExtensionsStringValid(CZQStringFromQString(excluded), &error, CZQString(","))) {
        QMessageBox::critical(this, tr(kTitle), tr("Exclude extensions field: ") + ToQString(error));
        return false;
    }
    for (const QString& part : ExtensionParts(excluded)) {
        if (AllFiles(part)) {
            QMessageBox::warning(this, tr(kMOXProductName),
                                 tr("Excluding all files is not supported. Modify the search criteria and try "
                                    "again."));
            return false;
        }
        AddStringToList(options.m_excludedExtensions, ExtensionEntry(part));
    }
    return true;
}

bool CMOXFindInFilesWindow::BuildCloakedRepoList(CMOXFindInFilesSearchOptions& options) {
    if (!m_searchBranch || !m_searchRepository || !m_mainWindow) return true;
    if (m_mainWindow->IsRepoCloaked(Mainline(), m_searchRepository->m_repositoryPath)) {
        QMessageBox::warning(this, tr(kMOXProductName),
                             tr("Searching a cloaked repository without selecting the 'Search cloaked "
                                "repositories' option is not supported. Modify the search criteria and try again."));
        return false;
    }
    if (options.m_recursive)
        m_mainWindow->BuildCloakedRepoListForRepo(Mainline(), m_searchRepository->m_repositoryPath,
                                                  options.m_cloakedRepositories);
    return true;
}

CMOXFindInFilesSearchOptions* CMOXFindInFilesWindow::GetSearchOptionsFromDialog() {
    auto options = std::make_unique<CMOXFindInFilesSearchOptions>();
    if (m_searchBranch) options->m_branch = m_searchBranch->m_name;
    if (m_searchRepository) options->m_repository = m_searchRepository->m_repositoryPath;
    options->m_searchText = CZQStringFromQString(m_lineEditSearchPhrase->text());
    options->SetSearchLimit(static_cast<uint32_t>(m_spinBoxLimitResults->value()));
    options->m_recursive = m_checkBoxRecursive->isChecked() ? 1 : 0;
    options->m_matchCase = m_checkBoxMatchCase->isChecked() ? 1 : 0;
    const bool regular = m_comboBoxUse->currentText().contains(QLatin1String(kRegularExpressions));
    options->m_wildcards = m_checkBoxUse->isChecked() && !regular ? 1 : 0;
    options->m_regularExpression = m_checkBoxUse->isChecked() && regular ? 1 : 0;
    options->m_searchCloaked = m_checkBoxSearchCloakedRepos->isChecked() ? 1 : 0;
    if (!ParseExtensionsForSearchOptions(*options)) return nullptr;
    if (!m_checkBoxSearchCloakedRepos->isChecked() && !BuildCloakedRepoList(*options)) return nullptr;
    return options.release();
}

// ---------------------------------------------------------------- searching

int CMOXFindInFilesWindow::GetPrimarySortColumn(bool* ascending) const {
    return m_treeViewResults ? m_treeViewResults->GetPrimarySortColumn(ascending) : 0;
}

int CMOXFindInFilesWindow::GetSecondarySortColumn(bool* ascending) const {
    return m_treeViewResults ? m_treeViewResults->GetSecondarySortColumn(ascending) : 0;
}

void CMOXFindInFilesWindow::ResortOnServer() {
    m_resortOnServer = true;
    slotSearch();
    m_resortOnServer = false;
}

void CMOXFindInFilesWindow::ClearResultsView() {
    m_labelShowingResults->setText(tr("Showing 0 results"));
    RememberColumnWidths();
    ReplaceModel(new CMOXFindInFilesTreeModel(CZQString(), nullptr, this));
    m_lineEditResultsSearch->slotResetSearchText();
    m_treeViewResults->UpdateActionEnables(false, false);
    delete m_lastSearchOptions;
    m_lastSearchOptions = nullptr;
    if (!m_resortOnServer) {
        delete m_unprocessedMatches;
        m_unprocessedMatches = nullptr;
    }
    delete m_fileMatches;
    m_fileMatches = nullptr;
    ClearPreviewPane();
    RestoreColumnWidths();
    QCoreApplication::processEvents();
}

uint8_t CMOXFindInFilesWindow::RunRequest(bool continued, CMOXFindInFilesFileMatchList*& matches) {
    bool primaryAscending = true, secondaryAscending = true;
    const int primary = GetPrimarySortColumn(&primaryAscending);
    const int secondary = GetSecondarySortColumn(&secondaryAscending);
    const bool unindexed = m_checkBoxForceUnindexed->isEnabled() && m_checkBoxForceUnindexed->isChecked();
    CMOXProgressDlg progress(this, CZQString(kTitle), true, g_ppixmapFindInFiles);
    progress.SetLabelText(CZQString("Waiting for results..."));
    progress.SetRange(0, 100);
    progress.SetValue(0);
    progress.setMinimumDuration(2000);
    bool more = m_moreResultsAvailable;
    const uint8_t status = m_mainWindow->Comms()->PerformFindInFilesSearch(
        *m_lastSearchOptions, unindexed, continued ? 1 : 0, primary, secondary, primaryAscending ? 1 : 0,
        secondaryAscending ? 1 : 0, matches, m_unprocessedMatches, more, &progress);
    if (status == kCmdStatusOK) m_moreResultsAvailable = more;
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
    return status;
}

void CMOXFindInFilesWindow::slotSearch() {
    if (!m_searchBranch || !m_searchRepository || !m_mainWindow || !m_mainWindow->Comms()) return;
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_searchInProgress);
    {
        std::unique_ptr<CMOXBranch> branch(m_searchBranch->Clone());
        std::unique_ptr<CMOXFileListObj> repository(m_searchRepository->Clone());
        SetSearchLocation(branch.get(), repository.get());
        if (!m_searchBranch || !m_searchRepository) return;
    }
    if (m_resortOnServer) {
        if (m_unprocessedMatches && m_unprocessedMatches->GetCount() > 0 && m_fileMatches) {
            for (uint32_t i = 1; i <= m_fileMatches->GetCount(); ++i) {
                const CMOXFindInFilesFileMatch* match = m_fileMatches->FetchMOXFindInFilesFileMatchAt(i);
                const CMOXFileListObj* file = match ? match->GetFileListObj() : nullptr;
                if (!file) continue;
                auto* shown = new CMOXFindInFilesUnprocessedMatch();
                shown->m_relevance = match->m_relevance;
                shown->m_branchFileId = file->m_recordID;
                shown->m_version = static_cast<uint32_t>(file->m_version.AtoI());
                shown->m_processed = 1;
                m_unprocessedMatches->AddMOXFindInFilesUnprocessedMatch(shown);
            }
        }
        SaveResultsViewItemStates();
    } else {
        m_collapsedFileIDs.clear();
    }
    std::unique_ptr<CMOXFindInFilesSearchOptions> options(
        m_resortOnServer && m_lastSearchOptions ? m_lastSearchOptions->Clone() : GetSearchOptionsFromDialog());
    if (!options) return;
    ClearResultsView();
    m_lastSearchOptions = options.release();
    CMOXFindInFilesFileMatchList* matches = nullptr;
    const uint8_t status = RunRequest(m_resortOnServer, matches);
    m_fileMatches = matches;
    if (status != kCmdStatusOK) {
        ShowNoResults();
        MOXShowFailure(this, CZQString(kSearchError), m_mainWindow->Comms()->ResultOf(status));
        return;
    }
    PopulateResultsModel();
}

void CMOXFindInFilesWindow::ShowNoResults() {
    // The results were cleared before the request: there is no page to
    // continue from and no row to act on.
    m_moreResultsAvailable = false;
    for (QPushButton* b : {m_buttonShowMoreResults, m_buttonExpandAll, m_buttonCollapseAll, m_buttonOpen,
                           m_buttonGoToFile, m_buttonSaveAs})
        b->setEnabled(false);
}

void CMOXFindInFilesWindow::slotShowMoreResults() {
    if (!m_searchBranch || !m_searchRepository || !m_lastSearchOptions || !m_fileMatches ||
        !m_moreResultsAvailable || !m_mainWindow || !m_mainWindow->Comms())
        return;
    m_searchInProgress = true;
    CMOXFindInFilesFileMatchList* page = nullptr;
    const uint8_t status = RunRequest(true, page);
    if (status != kCmdStatusOK || !page) {
        delete page;
        m_buttonShowMoreResults->setEnabled(m_moreResultsAvailable);
        MOXShowFailure(this, CZQString(kSearchError),
                       m_mainWindow->Comms()->ResultOf(
                           status == kCmdStatusOK ? static_cast<uint8_t>(kCmdStatusGeneralError) : status));
    } else {
        UpdateResultsModel(page);
        delete page;
    }
    m_searchInProgress = false;
}

// ---------------------------------------------------------------- showing results

void CMOXFindInFilesWindow::ConnectSelection(bool on) {
    QItemSelectionModel* selection = m_treeViewResults ? m_treeViewResults->selectionModel() : nullptr;
    if (on && !m_selectionConnected && selection) {
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMOXFindInFilesWindow::slotTreeViewResultsSelectionChanged);
        connect(selection, &QItemSelectionModel::currentChanged, this,
                &CMOXFindInFilesWindow::slotTreeViewResultsSelectionChanged);
        m_selectionConnected = true;
    } else if (!on && m_selectionConnected) {
        if (selection) disconnect(selection, nullptr, this, nullptr);
        m_selectionConnected = false;
    }
}

void CMOXFindInFilesWindow::SetLineMatchesToSpanAllColumns() {
    QAbstractItemModel* model = m_treeViewResults->model();
    if (!model) return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex file = model->index(row, 0);
        for (int line = 0; line < model->rowCount(file); ++line) m_treeViewResults->setFirstColumnSpanned(line, file, true);
    }
}

void CMOXFindInFilesWindow::UpdateResultsLabel() {
    const int count = m_resultsProxyModel ? m_resultsProxyModel->rowCount() : 0;
    m_labelShowingResults->setText(tr("Showing ") + QString::number(count) + tr(" result") +
                                   (count == 1 ? QString() : QStringLiteral("s")));
}

void CMOXFindInFilesWindow::PopulateResultsModel() {
    ConnectSelection(false);
    if (m_searchBranch) {
        m_treeViewResults->setSortingEnabled(false);
        if (CVRQCustSortHeaderView* sort = m_treeViewResults->GetSortHeader())
            sort->setSortIndicator(sort->m_primarySortCol, sort->m_primarySortOrder);
        RememberColumnWidths();
        ReplaceModel(new CMOXFindInFilesTreeModel(m_searchBranch->m_name, m_fileMatches, this));
        SetLineMatchesToSpanAllColumns();
        if (m_resortOnServer)
            RestoreResultsViewItemStates();
        else
            m_treeViewResults->expandAll();
        ConnectSelection(true);
        UpdateResultsLabel();
        RestoreColumnWidths();
        const bool rows = m_resultsModel->rowCount() > 0;
        m_buttonExpandAll->setEnabled(rows);
        m_buttonCollapseAll->setEnabled(rows);
        m_buttonSaveAs->setEnabled(rows);
        m_buttonShowMoreResults->setEnabled(m_moreResultsAvailable);
        m_treeViewResults->setSortingEnabled(true);
        m_treeViewResults->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        m_treeViewResults->setFocus(Qt::OtherFocusReason);
    }
    const QModelIndex first = m_resultsProxyModel ? m_resultsProxyModel->index(0, 0) : QModelIndex();
    if (first.isValid()) {
        m_treeViewResults->clearSelection();
        m_treeViewResults->SelectItemAndEnsureVisible(first);
    } else {
        for (QPushButton* b : {m_buttonExpandAll, m_buttonCollapseAll, m_buttonOpen, m_buttonGoToFile, m_buttonSaveAs})
            b->setEnabled(false);
    }
    if (m_branchIndexUsable) {
        m_treeViewResults->setColumnHidden(2, false);
        m_treeViewResults->resizeColumnToContents(2);
    } else {
        m_treeViewResults->setColumnHidden(2, true);
    }
}

void CMOXFindInFilesWindow::UpdateResultsModel(CMOXFindInFilesFileMatchList* page) {
    if (!page || !m_resultsModel || !m_fileMatches) return;
    SaveResultsViewItemStates();
    m_resultsModel->AppendItemsToModel(page);
    SetLineMatchesToSpanAllColumns();
    UpdateResultsLabel();
    m_buttonExpandAll->setEnabled(true);
    m_buttonCollapseAll->setEnabled(true);
    m_buttonSaveAs->setEnabled(true);
    m_buttonShowMoreResults->setEnabled(m_moreResultsAvailable);
    RestoreResultsViewItemStates();
    m_treeViewResults->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXFindInFilesWindow::SaveResultsViewItemStates() {
    if (!m_resultsProxyModel) return;
    for (int row = 0; row < m_resultsProxyModel->rowCount(); ++row) {
        const QModelIndex index = m_resultsProxyModel->index(row, 0);
        const CMOXFindInFilesTreeModelItem* item = m_treeViewResults->ItemAt(index);
        const CMOXFileListObj* file = item && item->IsFileMatch() ? item->GetFileMatch()->GetFileListObj() : nullptr;
        if (!file) continue;
        if (m_treeViewResults->isExpanded(index))
            m_collapsedFileIDs.remove(file->m_recordID);
        else
            m_collapsedFileIDs.insert(file->m_recordID);
    }
}

void CMOXFindInFilesWindow::RestoreResultsViewItemStates() {
    m_treeViewResults->setUpdatesEnabled(false);
    if (m_collapsedFileIDs.isEmpty()) {
        m_treeViewResults->expandAll();
    } else if (m_resultsProxyModel) {
        for (int row = 0; row < m_resultsProxyModel->rowCount(); ++row) {
            const QModelIndex index = m_resultsProxyModel->index(row, 0);
            const CMOXFindInFilesTreeModelItem* item = m_treeViewResults->ItemAt(index);
            const CMOXFileListObj* file =
                item && item->IsFileMatch() ? item->GetFileMatch()->GetFileListObj() : nullptr;
            if (file && m_collapsedFileIDs.contains(file->m_recordID))
                m_treeViewResults->collapse(index);
            else
                m_treeViewResults->expand(index);
        }
    }
    m_treeViewResults->setUpdatesEnabled(true);
}

void CMOXFindInFilesWindow::slotExpandAll() {
    m_treeViewResults->expandAll();
    SetLineMatchesToSpanAllColumns();
}

void CMOXFindInFilesWindow::slotCollapseAll() { m_treeViewResults->collapseAll(); }

void CMOXFindInFilesWindow::slotFilterFileResults(const QString& text) {
    if (!m_resultsProxyModel) return;
    SaveResultsViewItemStates();
    m_resultsProxyModel->setFilterFixedString(text);
    m_searchInProgress = true;
    m_treeViewResults->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_searchInProgress = false;
    SetLineMatchesToSpanAllColumns();
    RestoreResultsViewItemStates();
    slotTreeViewResultsSelectionChanged();
}

CMOXFindInFilesTreeModelItem* CMOXFindInFilesWindow::CurrentItem() const {
    return m_treeViewResults ? m_treeViewResults->ItemAt(m_treeViewResults->currentIndex()) : nullptr;
}

void CMOXFindInFilesWindow::slotTreeViewResultsSelectionChanged() {
    CMOXFindInFilesTreeModelItem* item = CurrentItem();
    if (!item) {
        ClearPreviewPane();
        m_buttonPreviewPrevious->setEnabled(false);
        m_buttonPreviewNext->setEnabled(false);
        return;
    }
    m_buttonSaveAs->setEnabled(true);
    const bool row = item->IsFileMatch() || item->IsLineMatch();
    m_buttonOpen->setEnabled(row);
    m_buttonGoToFile->setEnabled(row);
    m_treeViewResults->UpdateActionEnables(row, row);
    UpdateResultsLabel();
    PopulatePreviewPane(item);
    UpdatePreviewPaneButtons(item);
}

// ---------------------------------------------------------------- open and go to

namespace {

const CMOXFileListObj* FileOf(CMOXFindInFilesTreeModelItem* item) {
    if (item && item->IsLineMatch()) item = item->parent();
    const CMOXFindInFilesFileMatch* match = item && item->IsFileMatch() ? item->GetFileMatch() : nullptr;
    return match ? match->GetFileListObj() : nullptr;
}

}  // namespace

void CMOXFindInFilesWindow::slotOpenFile() {
    if (m_resultsModel) OpenFile(CurrentItem(), m_resultsModel->GetBranchName());
}

void CMOXFindInFilesWindow::slotGoToFile() {
    if (m_resultsModel) GoToFile(CurrentItem(), m_resultsModel->GetBranchName());
}

void CMOXFindInFilesWindow::OpenFile(CMOXFindInFilesTreeModelItem* item, const CZQString& branch) {
    const CMOXFileListObj* file = FileOf(item);
    if (!file || !m_mainWindow) return;
    bool checkedOut = false;
    m_mainWindow->LaunchEditFile(branch, file, file->m_version, CZQString(), true, false, this, &checkedOut, nullptr,
                                 nullptr, CZQString());
}

void CMOXFindInFilesWindow::GoToFile(CMOXFindInFilesTreeModelItem* item, const CZQString& branch) {
    const CMOXFileListObj* file = FileOf(item);
    if (!file || !m_mainWindow || !m_mainWindow->Comms()) return;
    CZQString path = file->m_repositoryPath;
    path += "/";
    path += file->m_name;
    const CMOXComms* comms = m_mainWindow->Comms();
    CZQString link;
    CMOXHyperlink::Build(link, CMOXHyperlinkData_SourceView(CZQString(), comms->GetServerAddress(),
                                                            CZQString::fromInt64(comms->GetServerPort()), branch, path,
                                                            CZQString()));
    m_mainWindow->GotoHyperlinkAddress(link, false, true, true, false);
}
