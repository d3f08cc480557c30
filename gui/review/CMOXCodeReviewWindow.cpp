/*
 * Shows one code review in an MDI window: the file list on the left, and on the right a Properties
 * tab, a History tab and one tab for each opened file. The review is identified by mainline and
 * ID, and its record is looked up in the cached list model whenever it is needed. RefreshView is
 * the central path: it reloads the list, then the properties, the history and the open file panes.
 * The list selection and the current tab follow each other through slotFileSelectionChanged and
 * slotTabChanged, which each stop once the two agree. Property edits go to the server as a changed
 * clone, followed by a refresh. Until a saved layout or the user sets the divider, its position
 * follows the widths of the file columns.
 */
#include "gui/review/CMOXCodeReviewWindow.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QStyle>
#include <QTimer>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "gui/review/CMOXCodeReviewHistoryModel.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "gui/review/MOXCodeReviewFileType.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewWindow", text); }

// Lets a user who is not among the review's authors edit its properties and delete its files; for
// deleting, right 94 is needed as well.
constexpr uint32_t kRightEditOthers = 93;
// The least starting width of the Filename and Repository columns: one fitted to 90 pixels is
// widened to 150, one of 200 stays.
constexpr int kMinimumNameColumnWidth = 150;
// The width the Completed column gets when a restored layout leaves it with none, since it would
// otherwise stay invisible even when shown.
constexpr int kMinimumCompletedWidth = 75;
// The file list's columns of the store's default layout.
const char* const kDefaultFileColumns = "10,0;11,150;12,110;1,54;4,43;Sort0,1;";

// The array counts from 1. An empty array gives false, so a review without authors or reviewers
// matches no user.
bool HasID(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

// The splitter sizes as "a,b,...,|".
CZQString SplitterText(const QSplitter* splitter) {
    CZQString text;
    CMOXDialogConfiguration::AppendQSplitterConfiguration(const_cast<QSplitter*>(splitter), text);
    return text;
}

}  // namespace

// One set of hooks is shared by all windows of this class, created on the first call.
CMOXCodeReviewWindow::Hooks& CMOXCodeReviewWindow::GetHooks() {
    static Hooks hooks;
    return hooks;
}

// The order of the steps matters. The actions and menus come before InitializeForDocument, which
// attaches slots and column numbers to them, and BuildForm comes before whatever touches a widget.
// The tab splitter text starts as "|", which stands for no sizes yet, so a file pane keeps its own
// split until a layout is read or the user moves one.
CMOXCodeReviewWindow::CMOXCodeReviewWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                           uint32_t reviewID)
    : CVRMDIWindow(parent, doc, kMOXDialogType_CodeReviewWindow),
      m_mainlineName(mainline),
      m_reviewID(reviewID),
      m_tabSplitterText("|") {
    m_fileActions = std::make_unique<CMOXActions>(this);
    m_fileActions->InitializeActionGroup(CMOXActions::CodeReviewFiles, {
        MOX_HANDLER(actionCRFilesOpenInTabs, slotOpenFilesInTabs),
        MOX_HANDLER(actionCRFilesOpenInWindow, slotOpenFileInWindow),
        MOX_HANDLER(actionCRFilesOpenWithConfigured, slotOpenFilesWithConfigured),
        MOX_HANDLER(actionCRFilesOpenWithGuiffy, slotOpenFilesWithGuiffy),
        MOX_HANDLER(actionCRFilesOpenWithOther, slotOpenFilesWithOther),
        MOX_HANDLER(actionCRFilesMarkAsComplete, slotMarkAsComplete),
        MOX_HANDLER(actionCRFilesUnmarkAsComplete, slotUnmarkAsComplete),
        MOX_HANDLER(actionCRFilesDelete, slotDeleteFiles),
        MOX_HANDLER(actionCRFilesGoToFile, slotGoToFile),
    });
    m_fileMenu = new CMOXPopupMenu(this, doc);
    m_fileMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewFiles, m_fileActions.get());
    m_columnActions = std::make_unique<CMOXActions>(this);
    m_columnActions->InitializeActionGroup(CMOXActions::CodeReviewFilesHeader, this);
    m_columnMenu = new CMOXPopupMenu(this, doc);
    m_columnMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewFilesHeader, m_columnActions.get());
    BuildForm();

    setWindowTitle(Tr("Code Review"));
    QIcon icon;
    if (g_ppixmapCodeReviewOpen) icon.addPixmap(*g_ppixmapCodeReviewOpen);
    if (g_ppixmapCodeReviewOpen32) icon.addPixmap(*g_ppixmapCodeReviewOpen32);
    setWindowIcon(icon);
    if (doc) InitializeForDocument();

    m_splitterMain->setCollapsible(0, true);
    m_splitterMain->setCollapsible(1, false);
    m_tabwidgetContent->setTabsClosable(true);
    // Properties and History cannot be closed and are locked in place, because the rest of the
    // class relies on their positions: FilePaneAt and the loops over file tabs take index 2 as the
    // first file pane.
    for (int tab : {0, 1}) {
        m_tabwidgetContent->SetTabClosable(tab, false);
        m_tabwidgetContent->setTabToolTip(tab, m_tabwidgetContent->tabText(tab));
        m_tabwidgetContent->LockTab(tab, true);
    }
    m_tabwidgetContent->SetEnableTabTearOff(true);
    m_tabwidgetContent->m_tearOffHandler = this;
    m_widgetProperties->Init(doc, CMOXCodeReviewDetailsPane::kView);
    SwapQtOkCancelButtonsOnMac(m_buttonApplyProperties, m_buttonCancelProperties);
    SetQtMacSizeFix(m_buttonApplyProperties);
    SetQtMacSizeFix(m_buttonCancelProperties);

    connect(m_comboFilterFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewWindow::slotFileFilterChanged);
    // This must follow InitializeForDocument. Registering the tree gives it its model, and an item
    // view gets a new selection model with each new model, so a connection made earlier would be
    // lost. Without a document there may be no selection model, hence the test.
    if (QItemSelectionModel* selection = m_treeviewFiles->selectionModel()) {
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMOXCodeReviewWindow::slotFileSelectionChanged);
        connect(selection, &QItemSelectionModel::selectionChanged, this, &CMOXCodeReviewWindow::signalGainedFocus);
    }
    // Slots run in the order they were connected, so signalLostFocus goes out after the files were
    // opened in their tabs.
    connect(m_treeviewFiles, &QAbstractItemView::activated, this, &CMOXCodeReviewWindow::slotOpenFilesInTabs);
    connect(m_treeviewFiles, &QAbstractItemView::activated, this, &CMOXCodeReviewWindow::signalLostFocus);
    connect(m_treeviewFiles, &CMOXTreeView::signalGainedFocus, this, &CMOXCodeReviewWindow::signalGainedFocus);
    connect(m_tabwidgetContent, &QTabWidget::currentChanged, this, &CMOXCodeReviewWindow::slotTabChanged);
    connect(m_tabwidgetContent, &QTabWidget::tabCloseRequested, this, &CMOXCodeReviewWindow::slotTabCloseRequested);
    // textEdited comes only from the user's typing, but the textChanged of the notes below also
    // comes when the program fills them. PopulatePropertiesTab therefore turns both buttons off
    // again as its last step.
    connect(m_widgetProperties->m_editName, &QLineEdit::textEdited, this,
            &CMOXCodeReviewWindow::slotEnableApplyCancelProperties);
    connect(m_widgetProperties->m_comboAuthors, QOverload<>::of(&CVRQMultiFunctionComboBox::selectionChanged), this,
            &CMOXCodeReviewWindow::slotEnableApplyCancelProperties);
    connect(m_widgetProperties->m_comboReviewers, QOverload<>::of(&CVRQMultiFunctionComboBox::selectionChanged),
            this, &CMOXCodeReviewWindow::slotEnableApplyCancelProperties);
    for (QTextEdit* notes : {m_widgetProperties->m_editNotes, m_widgetProperties->m_editNotesFull})
        if (notes)
            connect(notes, &QTextEdit::textChanged, this, &CMOXCodeReviewWindow::slotEnableApplyCancelProperties);
    connect(m_buttonApplyProperties, &QPushButton::clicked, this, &CMOXCodeReviewWindow::slotApplyProperties);
    connect(m_buttonCancelProperties, &QPushButton::clicked, this, &CMOXCodeReviewWindow::slotCancelProperties);

    auto* previous = new QShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Tab), this);
    connect(previous, &QShortcut::activated, this, &CMOXCodeReviewWindow::slotPreviousTab);
    auto* next = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, &CMOXCodeReviewWindow::slotNextTab);
    auto* close = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_F4), this);
    connect(close, &QShortcut::activated, this, &CMOXCodeReviewWindow::slotCloseCurrentTab);

    // The list is loaded before the columns are fitted, so that values already at hand count
    // towards their widths.
    RefreshView();
    VRQt_ResizeQTreeViewColumnsToContents(m_treeviewFiles, -1);
    for (int column : {kCodeReviewColFilename, kCodeReviewColRepository})
        if (m_treeviewFiles->columnWidth(column) < kMinimumNameColumnWidth)
            m_treeviewFiles->setColumnWidth(column, kMinimumNameColumnWidth);
    // Those widths are the least: each column shows its header and values
    // once the files came, and the file list's part of the window shows its
    // columns where the window has the room. A saved layout wins over both.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_treeviewFiles, kVRQtWidestDefaultColumn);
    GiveTheFileListItsColumns();
    // The values widen the columns once the files came: the part follows
    // them, until the user moves the divider (a saved layout keeps its own).
    m_fileColumnsWidened.setSingleShot(true);
    // A zero interval runs the slot once control is back in the event loop, and starting a running
    // timer only restarts it. A burst of ten resized columns thus moves the divider once, not ten
    // times.
    m_fileColumnsWidened.setInterval(0);
    // The two flags are tested when the timer is started and again when it fires, because a layout
    // may be restored or the divider dragged in between.
    connect(&m_fileColumnsWidened, &QTimer::timeout, this, [this] {
        if (m_defaultLayout && !m_fileListPartSized) GiveTheFileListItsColumns();
    });
    connect(m_treeviewFiles->header(), &QHeaderView::sectionResized, this, [this] {
        if (m_defaultLayout && !m_fileListPartSized) m_fileColumnsWidened.start();
    });
    // QSplitter sends splitterMoved for a dragged handle but not for setSizes, so
    // GiveTheFileListItsColumns does not set this flag itself. Once set, it ends the automatic
    // split for this window.
    connect(m_splitterMain, &QSplitter::splitterMoved, this, [this] { m_fileListPartSized = true; });
}

// Gives the width the texts of one column need, at most kVRQtWidestDefaultColumn, and 0 when there
// is no model or no row.
int CMOXCodeReviewWindow::ValuesWidth(int column) const {
    // The widest value of the first rows, as the view draws its text.
    const QAbstractItemModel* model = m_treeviewFiles->model();
    if (!model) return 0;
    const QFontMetrics metrics(m_treeviewFiles->font());
    // An item's text is drawn with the style's focus margin plus one pixel on each side. A style
    // margin of 2 gives 2 * (2 + 1) = 6, so a text 120 pixels wide needs 126.
    const int margin = 2 * (m_treeviewFiles->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    int widest = 0;
    // The rows the view shows lie below its root.
    const QModelIndex root = m_treeviewFiles->rootIndex();
    // Measuring stops after 500 rows, because this runs again while the window or its columns are
    // being resized and a long list would make that slow.
    const int rows = std::min(model->rowCount(root), 500);
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest,
                          metrics.horizontalAdvance(model->index(row, column, root).data().toString()) + margin);
    return std::min(widest, kVRQtWidestDefaultColumn);
}

// Adds up the visible columns, the frame and a scroll bar. With columns of 150 and 110 pixels, a
// stretched last one whose values need 54 and whose header needs 60, a frame of 1 and a scroll bar
// of 16, the result is 150 + 110 + 60 + 2 + 16 = 338, however wide the last column is drawn.
int CMOXCodeReviewWindow::FileListPartNeeded() const {
    // The columns as they will be once fitted to their headers (the values
    // come later, and widen them within the part).
    // A stretched last column counts what it shows, not the room it was
    // stretched over, or the part would grow with every resize.
    int columns = 0;
    const QHeaderView* header = m_treeviewFiles->header();
    // The last column on screen (the header may show them in another
    // order than the model's).
    int last = -1;
    // Searches from the right edge and stops at the first visible column. If all are hidden, last
    // stays -1 and matches no column below.
    for (int visual = header->count() - 1; visual >= 0 && last < 0; --visual) {
        const int column = header->logicalIndex(visual);
        if (column >= 0 && !header->isSectionHidden(column)) last = column;
    }
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int hint = std::min(header->sectionSizeHint(column), kVRQtWidestDefaultColumn);
        const int shown = column == last && header->stretchLastSection() ? ValuesWidth(column)
                                                                         : header->sectionSize(column);
        columns += std::max(shown, hint);
    }
    // The scroll bar's width is reserved even while none is shown, so that a list growing past the
    // window's height does not cover part of its last column.
    return columns + 2 * m_treeviewFiles->frameWidth() +
           m_treeviewFiles->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Divides the splitter's width, with the tabs served first. If the list needs 338 and the tabs
// 500, a total of 1000 gives the list 338, a total of 700 leaves it 200, and a total of 400 gives
// it 0, which the main splitter permits for its first part.
void CMOXCodeReviewWindow::GiveTheFileListItsColumns() {
    const QList<int> sizes = m_splitterMain->sizes();
    int total = 0;
    for (int size : sizes) total += size;
    // Before the splitter has been laid out its sizes add up to 0 and there is nothing to divide;
    // a later resize starts the timer and comes back here.
    if (sizes.size() != 2 || total <= 0) return;
    const int needed = FileListPartNeeded();
    // The tabs keep their least width, and the review's properties the
    // width their fields ask for.
    int tabs = m_tabwidgetContent ? m_tabwidgetContent->minimumSizeHint().width() : 0;
    if (m_tabwidgetContent && m_pageProperties) {
        // The properties' page at the width it asks for, inside the tab
        // widget's frame (as wide around every page as around the one shown).
        const QWidget* shown = m_tabwidgetContent->currentWidget();
        const int around = shown && shown->width() > 0 ? m_tabwidgetContent->width() - shown->width() : 0;
        // The frame width is the difference between the tab widget and the page shown. In a 600
        // pixel widget a 592 pixel page gives 8. A page not laid out yet can give a meaningless
        // difference, so the value is kept between 0 and 64.
        tabs = std::max(tabs, m_pageProperties->sizeHint().width() + std::min(std::max(around, 0), 64));
    }
    // The split follows from these alone while it is the default one: a
    // window made narrower gives the tabs their room back too.
    const int left = std::max(0, std::min(needed, total - tabs));
    // Setting sizes that are already in place is avoided, because each change resizes the list's
    // columns and would start the timer again.
    if (left != sizes[0]) m_splitterMain->setSizes({left, total - left});
}

// The controllers belong to the document's cache, not to this window, so they must let go of both
// views here. The trees still exist at this point, as child widgets are deleted later, in the base
// class destructor.
CMOXCodeReviewWindow::~CMOXCodeReviewWindow() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    cache->Part<CMOXCodeReviewListController>().UnregisterView(m_treeviewFiles);
    cache->Part<CMOXCodeReviewHistoryController>().UnregisterView(m_treeviewHistory);
}

// Creates the widgets and their layouts only; models, texts from the review and most connections
// follow in the constructor and InitializeForDocument. It must run once, before either of them
// uses a member widget.
void CMOXCodeReviewWindow::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewWindow"));
    resize(775, 560);
    setAccessibleName(Tr("code review window"));
    setAccessibleDescription(Tr("use this window to perform code review tasks"));
    m_widgetMain = new QWidget(this);
    m_widgetMain->setObjectName(QStringLiteral("m_widgetMain"));
    auto* mainLayout = new QVBoxLayout(m_widgetMain);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    m_splitterMain = new CVRQSplitter(m_widgetMain);
    m_splitterMain->setObjectName(QStringLiteral("m_splitterMain"));
    m_splitterMain->setOrientation(Qt::Horizontal);
    mainLayout->addWidget(m_splitterMain);

    auto* left = new QWidget(m_splitterMain);
    left->setObjectName(QStringLiteral("layoutWidget"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setObjectName(QStringLiteral("verticalLayout"));
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_comboFilterFiles = new QComboBox(left);
    m_comboFilterFiles->setObjectName(QStringLiteral("m_comboFilterFiles"));
    m_comboFilterFiles->setAccessibleName(Tr("file filter combo box"));
    m_comboFilterFiles->setAccessibleDescription(Tr("file filter"));
    leftLayout->addWidget(m_comboFilterFiles);
    m_treeviewFiles = new CMOXTreeView(left, true);
    m_treeviewFiles->setObjectName(QStringLiteral("m_treeviewFiles"));
    // Several files can be selected at once. Commands that work on a single file are switched off
    // for that case in slotFileSelectionChanged.
    m_treeviewFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewFiles->setRootIsDecorated(false);
    m_treeviewFiles->setUniformRowHeights(true);
    leftLayout->addWidget(m_treeviewFiles);
    m_splitterMain->addWidget(left);

    m_tabwidgetContent = new CVRQTabWidget(m_splitterMain);
    m_tabwidgetContent->setObjectName(QStringLiteral("m_tabwidgetContent"));
    m_tabwidgetContent->setUsesScrollButtons(true);
    // The page has no parent yet; addTab hands it to the tab widget, which then deletes it along
    // with itself. The History page below is handled in the same way.
    m_pageProperties = new QWidget();
    m_pageProperties->setObjectName(QStringLiteral("m_pageProperties"));
    auto* propertiesLayout = new QVBoxLayout(m_pageProperties);
    propertiesLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_widgetProperties = new CMOXCodeReviewDetailsPane(m_pageProperties);
    m_widgetProperties->setObjectName(QStringLiteral("m_widgetProperties"));
    m_widgetProperties->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    propertiesLayout->addWidget(m_widgetProperties);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonApplyProperties = new QPushButton(Tr("Apply"), m_pageProperties);
    m_buttonApplyProperties->setObjectName(QStringLiteral("m_buttonApplyProperties"));
    // The enabled state of Apply doubles as the window's mark for unsaved property edits:
    // closeEvent reads it to decide whether to ask. Code that enables or disables this button
    // therefore also decides whether closing warns the user.
    m_buttonApplyProperties->setEnabled(false);
    m_buttonCancelProperties = new QPushButton(Tr("Cancel"), m_pageProperties);
    m_buttonCancelProperties->setObjectName(QStringLiteral("m_buttonCancelProperties"));
    m_buttonCancelProperties->setEnabled(false);
    buttons->addWidget(m_buttonApplyProperties);
    buttons->addWidget(m_buttonCancelProperties);
    propertiesLayout->addLayout(buttons);
    // The order of the two addTab calls fixes the indexes. slotTabChanged takes 1 for History, and
    // slotFileSelectionChanged goes back to 0 when a selected file has no open tab.
    m_tabwidgetContent->addTab(m_pageProperties, Tr("Properties"));

    m_pageHistory = new QWidget();
    m_pageHistory->setObjectName(QStringLiteral("m_pageHistory"));
    auto* historyLayout = new QVBoxLayout(m_pageHistory);
    historyLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_treeviewHistory = new CMOXTreeView(m_pageHistory, false);
    m_treeviewHistory->setObjectName(QStringLiteral("m_treeviewHistory"));
    m_treeviewHistory->setRootIsDecorated(false);
    historyLayout->addWidget(m_treeviewHistory);
    m_tabwidgetContent->addTab(m_pageHistory, Tr("History"));
    m_splitterMain->addWidget(m_tabwidgetContent);
    m_tabwidgetContent->setCurrentIndex(0);
    setCentralWidget(m_widgetMain);
}

// Connects the built form to the document's cached data. The document must not be null, which the
// constructor tests before calling; without a cache the form stays empty.
void CMOXCodeReviewWindow::InitializeForDocument() {
    CMOXClientCacheManager* cache = GetClientDoc()->ClientCache();
    if (!cache) return;
    // This entry carries no data, so slotFileFilterChanged reads a null filter from it, which
    // means that no named filter applies.
    m_comboFilterFiles->addItem(Tr("All files"));
    const std::shared_ptr<CMOXNamedFilterList> filters = cache->GetCodeReviewFileFilterList();
    for (uint32_t i = 1; filters && i <= filters->GetCount(); ++i) {
        // The combo box stores the bare address of each filter and does not own it, so the filter
        // list in the cache must outlive the entries made here.
        CMOXNamedFilter* filter = filters->FetchMOXNamedFilterAt(i);
        if (filter) m_comboFilterFiles->addItem(ToShownQString(filter->m_name), QVariant::fromValue<void*>(filter));
    }
    // The constructor connects the filter slot only after this, so choosing the first entry does
    // not start a refresh on a half-initialised window.
    m_comboFilterFiles->setCurrentIndex(0);

    // Registering is what gives the tree its proxy model, so GetFileProxy can only succeed from
    // here on. The mainline and review ID set below tell the proxy which review this list belongs
    // to.
    cache->Part<CMOXCodeReviewListController>().RegisterViewForCodeReviewFiles(m_treeviewFiles);
    if (CMOXCodeReviewFileListSortFilterProxyModel* proxy = GetFileProxy()) {
        proxy->m_mainlineName = m_mainlineName;
        proxy->m_reviewID = m_reviewID;
        proxy->m_greyApproved = true;
        // slotMarkAsComplete is overloaded: the menu action uses another form, while the proxy's
        // signal brings its own mainline and IDs. QOverload picks the matching one, as a plain
        // member pointer would be ambiguous. The same holds for slotUnmarkAsComplete.
        connect(proxy, &CMOXCodeReviewFileListSortFilterProxyModel::signalMarkAsComplete, this,
                QOverload<const QString&, const uint32_t, const uint32_t>::of(
                    &CMOXCodeReviewWindow::slotMarkAsComplete));
        connect(proxy, &CMOXCodeReviewFileListSortFilterProxyModel::signalUnmarkAsComplete, this,
                QOverload<const QString&, const uint32_t, const uint32_t>::of(
                    &CMOXCodeReviewWindow::slotUnmarkAsComplete));
    }
    // Rows are made at least one pixel higher than the comment icon, so a 16 pixel icon gives rows
    // of 17 or more and is not cut off in a small font.
    if (auto* delegate = qobject_cast<CMOXTreeViewItemDelegate*>(m_treeviewFiles->itemDelegate()))
        if (g_ppixmapCommentMultiple && !g_ppixmapCommentMultiple->isNull())
            delegate->m_minimumRowHeight = g_ppixmapCommentMultiple->height() + 1;
    m_treeviewFiles->m_allowSecondarySort = true;

    if (const CMOXCodeReview* review = LookUpReview())
        setWindowTitle(Tr("Code Review - ") + ToShownQString(review->m_name));
    // The answer is remembered so that RefreshView touches the Completed column only when it
    // changes. Otherwise each refresh would undo the user's own choice to hide or show it.
    m_completedColumnShown = CompletedColumnApplies();
    QHeaderView* header = m_treeviewFiles->header();
    for (int column = 0; column < header->count(); ++column) {
        const bool shown = column == kCodeReviewColVersions || column == kCodeReviewColStatus ||
                           column == kCodeReviewColFilename || column == kCodeReviewColRepository ||
                           (column == kCodeReviewColCompleted && m_completedColumnShown);
        m_treeviewFiles->setColumnHidden(column, !shown);
    }
    // The sections are placed from left to right, so a later move does not disturb an earlier one.
    // moveSection wants visual positions, hence the translation from the column numbers, and a
    // model with too few columns is left alone.
    if (header->count() > kCodeReviewColRepository) {
        header->moveSection(header->visualIndex(kCodeReviewColCompleted), 0);
        header->moveSection(header->visualIndex(kCodeReviewColFilename), 1);
        header->moveSection(header->visualIndex(kCodeReviewColRepository), 2);
    }

    m_treeviewFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treeviewFiles, &QWidget::customContextMenuRequested, this, &CMOXCodeReviewWindow::slotContextMenuFiles);
    m_treeviewFiles->addAction(m_fileActions->actionCRFilesOpenInTabs);
    // With nothing selected yet, this call starts the file commands as disabled.
    slotFileSelectionChanged();

    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &CMOXCodeReviewWindow::slotContextMenuFilesHeader);
    connect(m_columnMenu, &QMenu::triggered, this, &CMOXCodeReviewWindow::slotCustomFilesColumnActionClicked);
    // Links each menu action to its column by storing the column number as the action's data. Both
    // header menu slots work from that number alone and skip an action without one, so a new
    // column action needs an entry here.
    const struct {
        QAction* action;
        int column;
    } columns[] = {{m_columnActions->actionCRColCompleted, kCodeReviewColCompleted},
                   {m_columnActions->actionCRColFilename, kCodeReviewColFilename},
                   {m_columnActions->actionCRColRepository, kCodeReviewColRepository},
                   {m_columnActions->actionCRColVersions, kCodeReviewColVersions},
                   {m_columnActions->actionCRColStatus, kCodeReviewColStatus},
                   {m_columnActions->actionCRColBranch, kCodeReviewColBranch},
                   {m_columnActions->actionCRColUnaddressed, kCodeReviewColUnaddressed}};
    for (const auto& entry : columns)
        if (entry.action) entry.action->setData(entry.column);
    if (!m_completedColumnShown && m_columnActions->actionCRColCompleted)
        m_columnActions->actionCRColCompleted->setVisible(false);

    // The history tree also gets its model by being registered; only then can the cast below find
    // the proxy and tell it which review to show.
    cache->Part<CMOXCodeReviewHistoryController>().RegisterView(m_treeviewHistory);
    if (auto* history = qobject_cast<CMOXCodeReviewHistorySortFilterProxyModel*>(m_treeviewHistory->model())) {
        history->m_mainlineName = m_mainlineName;
        history->m_reviewID = m_reviewID;
    }
}

// Null until the tree has been registered, and it stays null when the window has no document or
// cache, so callers must test the result.
CMOXCodeReviewFileListSortFilterProxyModel* CMOXCodeReviewWindow::GetFileProxy() const {
    return qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(m_treeviewFiles->model());
}

// The record belongs to the list model. Callers look it up again for each use instead of keeping
// the pointer over a refresh, and must expect null when there is no cache or the model does not
// hold the review.
const CMOXCodeReview* CMOXCodeReviewWindow::LookUpReview() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return nullptr;
    return cache->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewInModel(m_mainlineName, m_reviewID);
}

// Gives kNone when the user is not known; the callers then look for kNone in lists of user IDs.
uint32_t CMOXCodeReviewWindow::CurrentUserID() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return kNone;
    const std::shared_ptr<CMOXUserDetail> user = cache->GetCurrentUserSummary(nullptr);
    return user ? user->GetDBRecordID() : kNone;
}

// A missing document, cache or security record counts as not permitted, so a command stays off
// until the rights are known.
bool CMOXCodeReviewWindow::CanUserDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return false;
    const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

// The Completed column concerns a reviewer's own progress: it applies only while the review awaits
// review and the current user is one of its reviewers.
bool CMOXCodeReviewWindow::CompletedColumnApplies() const {
    const CMOXCodeReview* review = LookUpReview();
    return review && review->m_status == CMOXCodeReview::kAwaitingReview &&
           HasID(review->m_reviewers, CurrentUserID());
}

uint32_t CMOXCodeReviewWindow::GetAssignedFileCountForCurrentUser() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return 0;
    return cache->Part<CMOXCodeReviewListController>().GetModel().GetAssignedFileCountForCurrentUser(m_mainlineName,
                                                                                                     m_reviewID);
}

// ---------------------------------------------------------------- selection

const CMOXCodeReviewFile* CMOXCodeReviewWindow::GetSingleSelectedCodeReviewFile() const {
    // Returns the first selected file even when several are selected. A caller that needs exactly
    // one has to make sure of it, as slotTabChanged does by testing the count and
    // slotOpenFileInWindow by testing an action that is enabled only for a single file.
    for (const QModelIndex& index : m_treeviewFiles->selectedIndexes()) {
        if (CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(index) != CMOXCodeReviewListModelItem_Base::kItemCodeReviewFile) continue;
        return static_cast<const CMOXCodeReviewFile*>(index.data(kCodeReviewFileRecordRole).value<void*>());
    }
    return nullptr;
}

void CMOXCodeReviewWindow::GetSelectedCodeReviewFiles(CMOXCodeReviewFileListShared& files) const {
    for (const QModelIndex& index : m_treeviewFiles->selectedIndexes()) {
        if (CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(index) != CMOXCodeReviewListModelItem_Base::kItemCodeReviewFile) continue;
        auto* file = static_cast<CMOXCodeReviewFile*>(index.data(kCodeReviewFileRecordRole).value<void*>());
        if (file) files.AddCodeReviewFile(file);
    }
}

void CMOXCodeReviewWindow::PopulateSelectedData(CZQString& mainline, uint32_t& reviewID,
                                                uint32_t& branchFileID) const {
    // branchFileID is written only when exactly one file is selected, so the caller must give it a
    // starting value. The other two are filled in all cases.
    mainline = m_mainlineName;
    reviewID = m_reviewID;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    if (files.GetCount() == 1) branchFileID = files.FetchCodeReviewFileAtNonConst(1)->m_branchFile;
}

// With review "Login" and only main.c selected this gives "Login - File main.c". With no file or
// several it gives "Login", and with an unknown review an empty string.
CZQString CMOXCodeReviewWindow::GetSelectionName() const {
    const CMOXCodeReview* review = LookUpReview();
    if (!review) return CZQString();
    CZQString name = review->m_name;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    if (files.GetCount() == 1) {
        name += " - File ";
        name += files.FetchCodeReviewFileAtNonConst(1)->m_fileName;
    }
    return name;
}

// Only tells the user that the review cannot be found; the window stays open and its other methods
// cope with the missing record.
void CMOXCodeReviewWindow::VerifyCodeReview() {
    if (LookUpReview()) return;
    CZQString text;
    text.Format(64, "Cannot find a code review on the %s mainline branch with ID %u.",
                m_mainlineName.GetSafeStringPtr(), m_reviewID);
    VRMessageBox(text, this, QMessageBox::Warning);
}

bool CMOXCodeReviewWindow::IsFilesColumnVisible(int column) const {
    const QHeaderView* header = m_treeviewFiles->header();
    return column >= 0 && column < header->count() && !header->isSectionHidden(column);
}

bool CMOXCodeReviewWindow::ActionAvailable(QAction* action) const { return action && action->isEnabled(); }

// The chosen filter is stored in the proxy first, because the refresh that follows applies it. If
// the controller does not refresh the view, the proxy is told to filter its present rows again.
void CMOXCodeReviewWindow::slotFileFilterChanged(int index) {
    CMOXCodeReviewFileListSortFilterProxyModel* proxy = GetFileProxy();
    if (!proxy) return;
    const CMOXNamedFilter* filter = nullptr;
    if (index >= 0) filter = static_cast<const CMOXNamedFilter*>(m_comboFilterFiles->itemData(index).value<void*>());
    proxy->m_fileFilter = filter;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache || !cache->Part<CMOXCodeReviewListController>().RefreshDataForView(m_treeviewFiles, false))
        proxy->InvalidateFilter();
    m_treeviewFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Rows that the filter removed can no longer be selected, so the commands are worked out again
    // for what is left.
    slotFileSelectionChanged();
}

// Brings the file commands and the current tab into line with the selection. Each path ends with
// signalGainedFocus, so listeners can update themselves after the actions have their new state.
void CMOXCodeReviewWindow::slotFileSelectionChanged() {
    CMOXActions& a = *m_fileActions;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    const uint32_t n = files.GetCount();
    QAction* all[] = {a.actionCRFilesOpenInTabs,       a.actionCRFilesOpenInWindow,   a.actionCRFilesOpenWithConfigured,
                      a.actionCRFilesOpenWithGuiffy,   a.actionCRFilesOpenWithOther,  a.actionCRFilesMarkAsComplete,
                      a.actionCRFilesUnmarkAsComplete, a.actionCRFilesDelete,         a.actionCRFilesGoToFile};
    if (n == 0) {
        for (QAction* action : all)
            if (action) action->setEnabled(false);
        emit signalGainedFocus();
        return;
    }
    a.actionCRFilesOpenInTabs->setEnabled(true);
    const CMOXCodeReview* review = LookUpReview();
    bool mayDelete = false;
    // Deleting needs right 94 from everyone, authors included, and then either authorship or the
    // right to edit the reviews of others. An approved review keeps its files whatever the user's
    // rights.
    if (review && review->m_status != CMOXCodeReview::kApproved && CanUserDo(94))
        mayDelete = HasID(review->m_authors, CurrentUserID()) || CanUserDo(kRightEditOthers);
    a.actionCRFilesDelete->setEnabled(mayDelete);
    if (n == 1) {
        const CMOXCodeReviewFile* file = files.FetchCodeReviewFileAtNonConst(1);
        a.actionCRFilesGoToFile->setEnabled(true);
        // A file without a branch file ID cannot be opened, so each open command is turned off for
        // it, including the tab command enabled above. Going to the file, deleting and marking do
        // not depend on that ID.
        if (file->m_branchFile != kNone) {
            a.actionCRFilesOpenInWindow->setEnabled(true);
            a.actionCRFilesOpenWithConfigured->setEnabled(true);
            a.actionCRFilesOpenWithOther->setEnabled(true);
            uint32_t oldest = 0, newest = 0;
            file->GetOldestAndNewestVersions(oldest, newest);
            const bool text = MOXIsTextFileType(MOXCodeReviewFileType(GetClientDoc(), *file));
            // The Guiffy command is limited to text files with at least one version whose oldest
            // reviewed version is above 1: versions 3 to 5 allow it, versions 1 to 5 do not.
            a.actionCRFilesOpenWithGuiffy->setEnabled(text && file->m_versions.GetCount() > 0 && oldest > 1);
        } else {
            for (QAction* action : {a.actionCRFilesOpenInTabs, a.actionCRFilesOpenInWindow,
                                    a.actionCRFilesOpenWithConfigured, a.actionCRFilesOpenWithGuiffy,
                                    a.actionCRFilesOpenWithOther})
                action->setEnabled(false);
        }
        // The file's own tab comes to the front if it is open. If another file's tab is showing,
        // Properties replaces it, so that the window does not show one file while a different one
        // is selected; a current Properties or History tab stays. Changing the tab calls
        // slotTabChanged, which finds the selection already right and stops.
        if (CMOXCodeReviewFilePane* pane = FindOpenCodeReviewFileTab(file)) {
            m_tabwidgetContent->setCurrentWidget(pane);
        } else if (FilePaneAt(m_tabwidgetContent->currentIndex())) {
            m_tabwidgetContent->setCurrentIndex(0);
        }
    } else {
        for (QAction* action : {a.actionCRFilesGoToFile, a.actionCRFilesOpenInWindow, a.actionCRFilesOpenWithConfigured,
                                a.actionCRFilesOpenWithGuiffy, a.actionCRFilesOpenWithOther})
            action->setEnabled(false);
    }
    const uint32_t user = CurrentUserID();
    // Marking needs the user to be a current reviewer of each selected file, and unmarking needs
    // the user to be one of none of them. If A is assigned and B is not, A rules out unmarking and
    // B rules out marking, so both commands go off and the loop ends early.
    bool mayMark = true;
    bool mayUnmark = GetAssignedFileCountForCurrentUser() > 0;
    for (uint32_t i = 1; i <= n && (mayMark || mayUnmark); ++i) {
        if (!files.FetchCodeReviewFileAtNonConst(i)->m_reviewers.IsUserCurrentlyAssignedReviewer(user))
            mayMark = false;
        else
            mayUnmark = false;
    }
    a.actionCRFilesMarkAsComplete->setEnabled(mayMark);
    a.actionCRFilesUnmarkAsComplete->setEnabled(mayUnmark);
    emit signalGainedFocus();
}

// ---------------------------------------------------------------- refresh

void CMOXCodeReviewWindow::slotRefreshView() { RefreshView(); }

// Reloads the window from the controller's data. If the controller cannot refresh the list, the
// method stops there and the tabs keep what they show.
void CMOXCodeReviewWindow::RefreshView() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    CMOXCodeReviewListController& controller = cache->Part<CMOXCodeReviewListController>();
    if (!controller.RefreshDataForView(m_treeviewFiles, true)) return;
    const bool completed = CompletedColumnApplies();
    if (completed != m_completedColumnShown) {
        m_completedColumnShown = completed;
        m_treeviewFiles->setColumnHidden(kCodeReviewColCompleted, !completed);
    }
    PopulatePropertiesTab();
    cache->Part<CMOXCodeReviewHistoryController>().ForceUpdateForCodeReview(m_mainlineName, m_reviewID);
    // Called after the history controller's forced update, so that a History tab in front reloads
    // at once; otherwise that happens when the user next turns to it.
    slotTabChanged();
    // Goes from the last tab to the first, because closing a tab moves those behind it down by
    // one: with tab 3 closed, the old tab 4 becomes 3 and a rising index would skip it. A pane
    // whose file has left the review is closed, the others get the file's present record.
    for (int index = m_tabwidgetContent->count() - 1; index >= 2; --index) {
        CMOXCodeReviewFilePane* pane = FilePaneAt(index);
        if (!pane) continue;
        const CMOXCodeReviewFile* file =
            controller.GetModel().FindCodeReviewFileInModel(m_mainlineName, m_reviewID, pane->GetCodeReviewFileID());
        if (file)
            pane->UpdateCodeReviewFile(this, m_mainlineName, m_reviewID, *file);
        else
            CloseFileTab(index);
    }
}

// Fills the pane from the model's record and thereby drops edits that were not applied.
// slotCancelProperties uses exactly this, and RefreshView has the same effect.
void CMOXCodeReviewWindow::PopulatePropertiesTab() {
    if (!GetClientDoc()) return;
    // The flags are cleared before the lookup, so a review that can no longer be found leaves none
    // of them set from an earlier fill.
    m_isAuthor = m_isReviewer = m_isApproved = false;
    const CMOXCodeReview* review = LookUpReview();
    if (review) {
        setWindowTitle(Tr("Code Review - ") + ToShownQString(review->m_name));
        const uint32_t user = CurrentUserID();
        m_isAuthor = HasID(review->m_authors, user);
        m_isReviewer = HasID(review->m_reviewers, user);
        m_isApproved = review->m_status == CMOXCodeReview::kApproved;
    }
    {
        // Filling the pane is no edit.
        const QSignalBlocker name(m_widgetProperties->m_editName);
        m_widgetProperties->SetCodeReviewToPane(review, m_mainlineName);
    }
    int32_t mode = CMOXCodeReviewDetailsPane::kView;
    // An approved review is shown read-only to everyone, its authors included. Otherwise an author
    // or a user with the right to edit the reviews of others may change it.
    if (!m_isApproved && (m_isAuthor || CanUserDo(kRightEditOthers))) mode = CMOXCodeReviewDetailsPane::kEdit;
    m_widgetProperties->SetViewMode(mode);
    // This has to come last: if the pane was already in edit mode, filling in the notes has sent
    // textChanged and switched the buttons on.
    m_buttonApplyProperties->setEnabled(false);
    m_buttonCancelProperties->setEnabled(false);
}

// ---------------------------------------------------------------- properties

void CMOXCodeReviewWindow::slotEnableApplyCancelProperties() {
    // Only a user's edit counts, not the pane's own filling.
    if (m_widgetProperties->GetViewMode() != CMOXCodeReviewDetailsPane::kEdit) return;
    m_buttonApplyProperties->setEnabled(true);
    m_buttonCancelProperties->setEnabled(true);
}

void CMOXCodeReviewWindow::slotCancelProperties() { PopulatePropertiesTab(); }

// Checks the input, sends a changed clone and refreshes on success. The model's own record is not
// touched, so a refused edit leaves the list as it was. Each early return leaves the buttons as
// they are, and only the refresh after a successful edit disables them; closeEvent relies on that
// to see whether the changes went in.
void CMOXCodeReviewWindow::slotApplyProperties() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const QString notes = m_widgetProperties->VisibleNotesEditor()->toPlainText();
    // The length is in UTF-16 units, so an emoji may count as two. Notes of exactly kMaxNotes
    // pass; the message says "less than" and therefore names kMaxNotes + 1.
    if (notes.length() > kMaxNotes) {
        CZQString text;
        text.Format(64, "Notes must be less than %d characters long.", kMaxNotes + 1);
        VRMessageBox(text, this, QMessageBox::NoIcon);
        return;
    }
    const CMOXCodeReview* review = LookUpReview();
    if (!review) return;
    std::unique_ptr<CMOXCodeReview> edited(review->Clone());
    // Left as they show, the name and notes are the review's own bytes.
    edited->m_name = ShownFieldValue(m_widgetProperties->m_editName);
    edited->m_notes = ShownFieldValue(m_widgetProperties->VisibleNotesEditor());
    // The clone brought the old authors and reviewers along. Both lists start again empty, so that
    // users the combo boxes no longer have selected do not stay in the review.
    edited->m_authors = CAdvDynamicArray(4);
    edited->m_reviewers = CAdvDynamicArray(4);
    m_widgetProperties->m_comboAuthors->GetArrayOfSelectedItems(edited->m_authors, true);
    m_widgetProperties->m_comboReviewers->GetArrayOfSelectedItems(edited->m_reviewers, true);
    // A name and at least one author are required. Reviewers may be empty here, as they are only
    // demanded when the review is started.
    if (edited->m_name.IsEmpty()) {
        VRMessageBox(CZQString("You must enter a valid name for the code review."), this, QMessageBox::Warning,
                     g_ppixmapCodeReviewOpen);
        return;
    }
    if (edited->m_authors.GetCount() == 0) {
        VRMessageBox(CZQString("You must select an author for the code review."), this, QMessageBox::Warning,
                     g_ppixmapCodeReviewOpen);
        return;
    }
    CMOXComms* comms = doc->Comms();
    const uint8_t status = comms->EditCodeReview(m_mainlineName, *edited);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error editing code review: "), comms->ResultOf(status),
                       g_ppixmapCodeReviewOpen);
        return;
    }
    RefreshView();
}

// ---------------------------------------------------------------- tabs

CMOXCodeReviewFilePane* CMOXCodeReviewWindow::FilePaneAt(int index) const {
    // Indexes 0 and 1 are the fixed tabs, and -1 means that no tab is current; all of these give
    // null, and so does an index past the end. Callers can therefore pass a raw tab index without
    // testing it first.
    if (index < 2) return nullptr;
    return qobject_cast<CMOXCodeReviewFilePane*>(m_tabwidgetContent->widget(index));
}

void CMOXCodeReviewWindow::ApplyTabSplitterText(CMOXCodeReviewFilePane* pane) {
    if (!pane || !pane->m_splitterComments || m_tabSplitterText.GetLength() <= 1) return;
    // The text ends with "|".
    const CZQString text = m_tabSplitterText.Left(int(m_tabSplitterText.GetLength()) - 1);
    CMOXDialogConfiguration::RestoreConfigurationToQSplitter(text, pane->m_splitterComments);
}

void CMOXCodeReviewWindow::slotTabChanged() {
    const int current = m_tabwidgetContent->currentIndex();
    // The history is brought up to date only when its tab comes to the front. If the controller
    // does not refresh it, its proxy filters the rows it already has again.
    if (current == 1) {
        CMOXClientDoc* doc = GetClientDoc();
        CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
        if (!cache || !cache->Part<CMOXCodeReviewHistoryController>().RefreshDataForView(m_treeviewHistory, false))
            if (auto* history = qobject_cast<CVRQAbstractSortFilterProxyModel*>(m_treeviewHistory->model()))
                history->InvalidateFilter();
        return;
    }
    CMOXCodeReviewFilePane* pane = FilePaneAt(current);
    if (!pane) return;
    // The file tabs share one set of splitter sizes, applied when a tab is shown, so a divider
    // moved in one tab is found in the same place in the next.
    ApplyTabSplitterText(pane);
    const CMOXCodeReviewFile* single = GetSingleSelectedCodeReviewFile();
    CMOXCodeReviewFileListShared selected;
    GetSelectedCodeReviewFiles(selected);
    // The list already shows this pane's file as its only selection. Stopping here ends the chain
    // of calls between this slot and slotFileSelectionChanged.
    if (selected.GetCount() == 1 && single && single->GetDBRecordID() == pane->GetCodeReviewFileID()) return;
    QAbstractItemModel* model = m_treeviewFiles->model();
    if (!model) return;
    const QModelIndex root = m_treeviewFiles->rootIndex();
    // Looks for the pane's file among the rows the filter lets through. If the filter hides it,
    // the loop finds nothing and the selection stays as it was. Selecting the row calls
    // slotFileSelectionChanged, which finds this very pane already in front.
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        auto* file = static_cast<const CMOXCodeReviewFile*>(index.data(kCodeReviewFileRecordRole).value<void*>());
        if (!file || CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(index) != CMOXCodeReviewListModelItem_Base::kItemCodeReviewFile) continue;
        if (file->GetDBRecordID() != pane->GetCodeReviewFileID()) continue;
        if (!m_treeviewFiles->selectionModel()->isSelected(index)) m_treeviewFiles->SelectItemAndEnsureVisible(index);
        return;
    }
}

// Compares mainline, review and file ID rather than record addresses, so a pane is still found
// after a refresh has brought new records.
CMOXCodeReviewFilePane* CMOXCodeReviewWindow::FindOpenCodeReviewFileTab(const CMOXCodeReviewFile* file) const {
    if (!file) return nullptr;
    for (int index = 2; index < m_tabwidgetContent->count(); ++index) {
        CMOXCodeReviewFilePane* pane = FilePaneAt(index);
        if (pane && pane->IsForCodeReviewFile(m_mainlineName, m_reviewID, file->GetDBRecordID())) return pane;
    }
    return nullptr;
}

// This window keeps no list of separate file windows, so the document is asked. A file torn off or
// opened on its own is found this way.
CMOXCodeReviewFileWindow* CMOXCodeReviewWindow::FindOpenCodeReviewFileWindow(const CMOXCodeReviewFile* file) const {
    if (!file || !GetClientDoc()) return nullptr;
    return qobject_cast<CMOXCodeReviewFileWindow*>(
        GetClientDoc()->FindOpenReviewFileWindow(m_mainlineName, m_reviewID, file->GetDBRecordID()));
}

// Creates a pane and loads the file into it, for a tab or for a window of its own. The caller gets
// a loaded pane to place, or null if loading failed; in that case the pane has already been
// deleted. The wait cursor lasts until the method returns.
CMOXCodeReviewFilePane* CMOXCodeReviewWindow::MakeLoadedPane(const CMOXCodeReviewFile& file) {
    CVRChangeCursor wait(Qt::WaitCursor);
    auto* pane = new CMOXCodeReviewFilePane(this, GetClientDoc());
    if (pane->layout()) pane->layout()->setContentsMargins(4, 4, 4, 4);
    ApplyTabSplitterText(pane);
    if (pane->m_splitterComments)
        connect(pane->m_splitterComments, &QSplitter::splitterMoved, this,
                &CMOXCodeReviewWindow::slotTabSplitterMoved);
    // A change made from the pane's file history refreshes the window (the
    // pane has that signal once its history tab exists).
    if (pane->metaObject()->indexOfSignal("signalChangeInHistoryPane()") >= 0)
        connect(pane, SIGNAL(signalChangeInHistoryPane()), this, SLOT(slotRefreshView()));
    if (!pane->SetCodeReviewFileToPane(this, m_mainlineName, m_reviewID, file)) {
        delete pane;
        return nullptr;
    }
    pane->m_inReviewWindow = true;
    return pane;
}

// A window inside an MDI area has to be activated through that area, by way of its sub-window; one
// that stands alone is activated directly.
void CMOXCodeReviewWindow::ActivateFileWindow(CMOXCodeReviewFileWindow* window) {
    if (!window) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    window->activateWindow();
}

// Makes sure that a file is open only once: an existing tab or separate window is reused, and a
// new pane is loaded only when there is neither. With makeCurrent false a new tab opens in the
// background. If loading fails there is no pane, and the current tab stays.
void CMOXCodeReviewWindow::OpenCodeReviewFileInTab(const CMOXCodeReviewFile* file, bool makeCurrent) {
    if (!file || file->m_branchFile == kNone) return;
    CMOXCodeReviewFilePane* pane = FindOpenCodeReviewFileTab(file);
    CMOXCodeReviewFileWindow* window = GetClientDoc() ? FindOpenCodeReviewFileWindow(file) : nullptr;
    if (!pane && !window) {
        pane = MakeLoadedPane(*file);
        if (pane) {
            const int index = m_tabwidgetContent->addTab(pane, ToShownQString(file->m_fileName));
            // The tip adds what the tab's short title leaves out: file main.c in repository src
            // with the version text 3 gives "src/main.c (version: 3)". The wording follows the
            // number of versions, and the bracket is left out when there is no version text.
            QString tip = ToShownQString(file->m_repository) + QLatin1Char('/') + ToShownQString(file->m_fileName);
            CZQString versions;
            file->GetFileVersionsText(versions);
            if (!versions.IsEmpty())
                tip += (file->m_versions.GetCount() == 1 ? Tr(" (version: ") : Tr(" (versions: ")) +
                       ToQString(versions) + QLatin1Char(')');
            m_tabwidgetContent->setTabToolTip(index, tip);
        }
    }
    if (makeCurrent) {
        if (pane)
            m_tabwidgetContent->setCurrentWidget(pane);
        else if (window)
            ActivateFileWindow(window);
    }
    emit signalGainedFocus();
}

void CMOXCodeReviewWindow::slotOpenFilesInTabs() {
    // The tree's activated signal calls this slot directly, past the disabled action, so the
    // action's state must be tested here as well.
    if (!ActionAvailable(m_fileActions->actionCRFilesOpenInTabs)) return;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviewFiles(files);
    // The files were collected before the first tab opens, because showing a tab can change the
    // selection. Only the last one is made current: of three files, two open behind it.
    for (uint32_t i = 1; i <= files.GetCount(); ++i)
        OpenCodeReviewFileInTab(files.FetchCodeReviewFileAtNonConst(i), i == files.GetCount());
}

void CMOXCodeReviewWindow::slotOpenFileInWindow() {
    if (!ActionAvailable(m_fileActions->actionCRFilesOpenInWindow)) return;
    OpenCodeReviewFileInWindow(GetSingleSelectedCodeReviewFile());
}

// An open copy is preferred here too, so a file that already has a tab is brought to the front
// there instead of being moved to a window. Only a file open in neither place gets a new pane and
// window.
void CMOXCodeReviewWindow::OpenCodeReviewFileInWindow(const CMOXCodeReviewFile* file) {
    if (!file || file->m_branchFile == kNone) return;
    if (CMOXCodeReviewFileWindow* window = FindOpenCodeReviewFileWindow(file)) {
        ActivateFileWindow(window);
        return;
    }
    if (CMOXCodeReviewFilePane* pane = FindOpenCodeReviewFileTab(file)) {
        m_tabwidgetContent->setCurrentWidget(pane);
        return;
    }
    CMOXCodeReviewFilePane* pane = MakeLoadedPane(*file);
    if (!pane) return;
    auto* window = new CMOXCodeReviewFileWindow(this, pane, GetClientDoc());
    window->show();
}

void CMOXCodeReviewWindow::CloseFileTab(int index) {
    CMOXCodeReviewFilePane* pane = FilePaneAt(index);
    if (!pane) return;
    // The splitter is disconnected before the pane goes, so that no late movement is recorded as
    // the shared split. QTabWidget::removeTab only takes the page out and does not delete it,
    // which is why the delete follows.
    if (pane->m_splitterComments) disconnect(pane->m_splitterComments, nullptr, this, nullptr);
    m_tabwidgetContent->removeTab(index);
    delete pane;
}

void CMOXCodeReviewWindow::slotTabCloseRequested(int index) { CloseFileTab(index); }

void CMOXCodeReviewWindow::slotCloseCurrentTab() {
    const int current = m_tabwidgetContent->currentIndex();
    // Ctrl+F4 on Properties or History does nothing, since those two tabs stay for the window's
    // whole life.
    if (current >= 2) CloseFileTab(current);
}

void CMOXCodeReviewWindow::CloseOpenCodeReviewFileTabsForFiles(const CAdvDynamicArray& reviewFileIDs) {
    // Runs backwards for the same reason as the loop in RefreshView: CloseFileTab shifts the tabs
    // behind the one it removes.
    for (int index = m_tabwidgetContent->count() - 1; index >= 2; --index) {
        CMOXCodeReviewFilePane* pane = FilePaneAt(index);
        if (pane && HasID(reviewFileIDs, pane->GetCodeReviewFileID())) CloseFileTab(index);
    }
}

void CMOXCodeReviewWindow::slotNextTab() {
    const int count = m_tabwidgetContent->count();
    if (count == 0) return;
    // The remainder leads from the last tab to the first: with four tabs, index 3 gives (3 + 1) %
    // 4 = 0.
    m_tabwidgetContent->setCurrentIndex((m_tabwidgetContent->currentIndex() + 1) % count);
}

void CMOXCodeReviewWindow::slotPreviousTab() {
    const int count = m_tabwidgetContent->count();
    if (count == 0) return;
    // Adding count before subtracting 1 keeps the value from going below zero: with four tabs,
    // index 0 gives (0 + 4 - 1) % 4 = 3, the last one.
    m_tabwidgetContent->setCurrentIndex((m_tabwidgetContent->currentIndex() + count - 1) % count);
}

void CMOXCodeReviewWindow::slotTabSplitterMoved(int, int) {
    CMOXCodeReviewFilePane* pane = FilePaneAt(m_tabwidgetContent->currentIndex());
    // The position sent with the signal is ignored and all sizes are read from the splitter
    // instead. The text then serves the other file tabs and is also what the layout saves.
    if (pane && pane->m_splitterComments) m_tabSplitterText = SplitterText(pane->m_splitterComments);
}

// Moves a file pane into a window of its own at the drop position. The same pane object is handed
// over, so the file is not loaded again. False means nothing was done, which is the answer for
// Properties and History.
bool CMOXCodeReviewWindow::PerformTearOff(QWidget* page, const QPoint& screenPosition) {
    auto* pane = qobject_cast<CMOXCodeReviewFilePane*>(page);
    const int index = m_tabwidgetContent->indexOf(page);
    if (!pane || index < 2) return false;
    // The tab to the left is shown before the pane leaves, so the current tab is settled first:
    // tearing off tab 4 shows tab 3, and tearing off tab 2 shows History.
    m_tabwidgetContent->setCurrentIndex(std::max(0, index - 1));
    auto* window = new CMOXCodeReviewFileWindow(this, pane, GetClientDoc());
    window->SetInitialPosition(screenPosition);
    window->show();
    return true;
}

// ---------------------------------------------------------------- menus

void CMOXCodeReviewWindow::slotContextMenuFiles(const QPoint& point) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // An item view reports the menu position relative to its viewport, which begins below the
    // header, so the viewport has to translate it to the screen.
    m_fileMenu->exec(m_treeviewFiles->viewport()->mapToGlobal(point));
}

void CMOXCodeReviewWindow::slotContextMenuFilesHeader(const QPoint& point) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // The check marks are set each time the menu opens, since columns are also shown and hidden by
    // a refresh or a restored layout. Actions without a column number are passed over.
    for (QAction* action : m_columnMenu->actions()) {
        if (!action->data().isValid()) continue;
        action->setChecked(IsFilesColumnVisible(action->data().toInt()));
    }
    QHeaderView* header = m_treeviewFiles->header();
    m_columnMenu->exec(header->viewport()->mapToGlobal(point));
}

void CMOXCodeReviewWindow::slotCustomFilesColumnActionClicked(QAction* pClickedAction) {
    if (!pClickedAction || !pClickedAction->isEnabled() || !pClickedAction->data().isValid()) return;
    // A checkable action has already changed its state when triggered is sent, so isChecked tells
    // what the user wants now: checked means show the column.
    m_treeviewFiles->ShowColumnFromMenu(pClickedAction->data().toInt(), pClickedAction->isChecked(), 100, true);
}

// ---------------------------------------------------------------- events

bool CMOXCodeReviewWindow::event(QEvent* e) {
    // ShortcutOverride arrives before Qt matches shortcuts. Accepting it keeps the key from being
    // taken as a shortcut, so Ctrl+F4 acts on the current file tab here rather than on a shortcut
    // elsewhere with the same key.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier) {
            slotCloseCurrentTab();
            e->accept();
            return true;
        }
        // Only the bare F5 refreshes; combined with a modifier the key goes on to the base class.
        if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
            RefreshView();
            e->accept();
            return true;
        }
    }
    // A window made wider or narrower splits its room again while the
    // split is the default one.
    if (e->type() == QEvent::Resize && m_defaultLayout && !m_fileListPartSized) m_fileColumnsWidened.start();
    return CVRMDIWindow::event(e);
}

void CMOXCodeReviewWindow::contextMenuEvent(QContextMenuEvent* e) {
    // Only a click on the bare area of the main widget gets this menu. createPopupMenu hands a new
    // menu to its caller, or null when there is nothing to list, so it is owned and tested here.
    if (childAt(e->pos()) == m_widgetMain) {
        std::unique_ptr<QMenu> menu(createPopupMenu());
        if (menu) menu->exec(e->globalPos());
        return;
    }
    CVRMDIWindow::contextMenuEvent(e);
}

void CMOXCodeReviewWindow::closeEvent(QCloseEvent* e) {
    // An enabled Apply button means there are property edits that were not sent. No closes and
    // drops them, Yes tries to save them first, and any other answer keeps the window open.
    if (m_buttonApplyProperties->isEnabled()) {
        const int answer =
            VRMessageBoxYesNoCancel(CZQString("Changes have been made. Do you want to save the changes?"), this,
                                    QMessageBox::Yes, CZQString("Code Review"));
        if (answer == QMessageBox::Yes) {
            // Closed only once the changes went in.
            slotApplyProperties();
            // slotApplyProperties returns no result. A button still enabled shows that a check or
            // the server refused the changes, so the window stays open with them.
            if (m_buttonApplyProperties->isEnabled()) {
                e->ignore();
                return;
            }
        } else if (answer != QMessageBox::No) {
            e->ignore();
            return;
        }
    }
    CVRMDIWindow::closeEvent(e);
}

// ---------------------------------------------------------------- layout

void CMOXCodeReviewWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The functions below run later, when a layout is saved or restored, so they capture these
    // pointers by value and not the local variables by reference.
    CMOXTreeView* files = m_treeviewFiles;
    CMOXTreeView* history = m_treeviewHistory;
    // The file list written with the Completed column shown, so that its
    // width and place are kept; read back keeping that column as it was.
    auto fileColumns = CMOXLayoutPart::Segments(
        1,
        [files](CZQString& text) {
            const bool hidden = files->isColumnHidden(kCodeReviewColCompleted);
            files->setColumnHidden(kCodeReviewColCompleted, false);
            CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(files, text);
            files->setColumnHidden(kCodeReviewColCompleted, hidden);
        },
        [this, files](const std::vector<const CZQString*>& segments) {
            // Whether Completed is visible depends on the review and the user, not on the stored
            // text. The present state is therefore noted before the restore and put back after it.
            const bool hidden = files->isColumnHidden(kCodeReviewColCompleted);
            CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], files);
            files->setColumnHidden(kCodeReviewColCompleted, hidden);
            // A stored width of 0 becomes 75, so that the column can be seen if a later refresh
            // shows it.
            if (files->columnWidth(kCodeReviewColCompleted) < 1)
                files->setColumnWidth(kCodeReviewColCompleted, kMinimumCompletedWidth);
            // The store's default layout (no layout saved): its widths are
            // the least, and the columns then fit their texts, as without
            // one; a layout the user left keeps its widths.
            m_defaultLayout = *segments[0] == kDefaultFileColumns;
            if (m_defaultLayout) VRQt_WidenQTreeViewColumnsWhenFilled(files, kVRQtWidestDefaultColumn);
        });
    auto historyColumns = CMOXLayoutPart::Segments(
        1, [history](CZQString& text) { CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(history, text); },
        [history](const std::vector<const CZQString*>& segments) {
            CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], history);
        });
    // The shared text is appended as it stands ("a,b,|", or "|" alone).
    auto tabSplitter = CMOXLayoutPart::Segments(
        1,
        [this](CZQString& text) { text += m_tabSplitterText; },
        [this](const std::vector<const CZQString*>& segments) {
            // The segment arrives without its closing bar, which is added again to give the form
            // ApplyTabSplitterText expects: "200,100," becomes "200,100,|", and an empty segment
            // becomes "|", meaning no sizes.
            m_tabSplitterText = *segments[0];
            m_tabSplitterText += "|";
        });
    // Describes how a version 0 text is read: the same parts in the same order, followed by a step
    // that adapts its columns to the present ones.
    auto earlier = CMOXLayoutPart::Earlier(
        0, {CMOXLayoutPart::Size(), fileColumns, historyColumns, CMOXLayoutPart::Splitter(m_splitterMain), tabSplitter,
            CMOXLayoutPart::AfterRead([files]() {
                // Version 0 showed the whole path in File: Filename and
                // Repository take its place, whether or not the rest of the
                // text could be read.
                QHeaderView* header = files->header();
                if (header->count() <= kCodeReviewColRepository) return;
                // The old column's position is read before anything moves. If it stood at 2 and
                // the other two further right, Filename goes to 2 and Repository to 3, right
                // behind it, and the old column is hidden at the end.
                const int place = header->visualIndex(kCodeReviewColReviewFile);
                files->setColumnHidden(kCodeReviewColFilename, false);
                files->setColumnHidden(kCodeReviewColRepository, false);
                header->moveSection(header->visualIndex(kCodeReviewColFilename), place);
                header->moveSection(header->visualIndex(kCodeReviewColRepository),
                                    header->visualIndex(kCodeReviewColFilename) + 1);
                files->setColumnHidden(kCodeReviewColReviewFile, true);
            })});
    // The order of these parts is the order of the saved text. Changing it makes stored layouts
    // unreadable unless the version number rises and the old order is kept as a further earlier
    // form.
    parts = {CMOXLayoutPart::Version(1),
             CMOXLayoutPart::Size(),
             fileColumns,
             historyColumns,
             CMOXLayoutPart::Splitter(m_splitterMain),
             tabSplitter,
             CMOXLayoutPart::AfterRestore([this]() {
                 // Once the window has its size on the screen.
                 if (m_defaultLayout) QTimer::singleShot(0, this, [this] { GiveTheFileListItsColumns(); });
             }),
             earlier};
}
