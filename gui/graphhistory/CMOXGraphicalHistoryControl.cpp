/*
 * Draws the history of one file as a grid, with a row for each checked branch, a column for each
 * date, a node for each version and edges between branches. Init stores the file, RefreshData
 * fetches the branches and the file's places on them, slotBranchFilterChanged loads the rows that
 * are missing, and BuildNewDataModel turns loaded rows into a new scene. The rows in m_items
 * outlive each scene and own its nodes, so a scene has to give them back before it goes. The
 * selection drives the details pane and the actions, which look up the file's path per branch in
 * m_locations.
 */
#include "gui/graphhistory/CMOXGraphicalHistoryControl.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsGridHeaders.h"
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsNavigator.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/graphhistory/CMOXGraphicalHistoryItems.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CRepositoryFile.h"
#include "records/CVRThumbnailList.h"

namespace {
// Stands for "no branch": it is passed to the location query in place of a branch ID, and
// slotActionShowSourceVersion tests the source ID against it.
constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
// The right a user must hold on a location before RefreshData offers its branch in the filter.
constexpr uint32_t kViewHistoryRight = 33;

// The global pixmaps are reached through pointers that may be null. A null one gives an empty icon
// or image, so callers need no check of their own.
QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }
QImage ImageOf(QPixmap* pixmap) { return pixmap ? pixmap->toImage() : QImage(); }

const char kDeletedVersion[] =
    "Cannot preform the selected operation because one or more of the selected versions are the result of a delete "
    "file.";
const char kSelectOne[] = "Error: Incorrect number of versions selected. Please select only 1 version for this operation.";
const char kSelectTwo[] = "Error: Incorrect number of versions selected. Please select only 2 version for this operation.";

QString TitleFor(const QString& name) { return QStringLiteral("Graphical Version History - %1").arg(name); }

// A free function because it runs in the constructor's base initialiser, before the control
// exists. The images start empty and SetupHeaderImages fills them in later.
CVRQGraphicsControlTitle* NewTitle() {
    auto* title = new CVRQGraphicsControlTitle(TitleFor(QString()), QFont(QStringLiteral("Arial"), 18, 75),
                                               QImage(), QImage());
    title->setFixedHeight(48);
    return title;
}

// These lists count from 1 to GetCount() inclusive, and a fetch may yield null. A null list holds
// nothing, since the test on it sits in the loop condition.
bool Holds(const CMOXBranchList* list, uint32_t id) {
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXBranch* branch = list->FetchMOXBranchAt(i))
            if (branch->GetDBRecordID() == id) return true;
    return false;
}

// A negative edge type means that the event does not link two branches.
bool IsCrossBranchType(int type) { return CMOXGraphicalHistoryBranchItem::CrossBranchEdgeTypeOf(type) >= 0; }
}  // namespace

// ---------------------------------------------------------------- frame

CMOXGraphicsControl::CMOXGraphicsControl(CVRQGraphicsView* mainView, QWidget* parent)
    : CVRQGraphicsControl(mainView, parent) {}

CMOXGraphicsControl::CMOXGraphicsControl(CVRQGraphicsView* mainView, QGraphicsScene* scene,
                                         CVRQGraphicsControlTitle* title, CVRQGraphicsControlInfoBanner* banner,
                                         CVRQGraphicsView* columnView, QWidget* rowView, QWidget* navigatorWidget,
                                         QWidget* detailWidget, QWidget* parent)
    : CVRQGraphicsControl(mainView, scene, title, banner, columnView, rowView, navigatorWidget, detailWidget,
                          parent) {}

// Title, banner and strips are each optional here. The cast also drops a strip that is null or is
// not a banner widget.
void CMOXGraphicsControl::SetupHeaderImages() {
    if (CVRQGraphicsControlTitle* title = GetTitle())
        title->SetImages(ImageOf(g_ppixmapHeaderLeftCorner), ImageOf(g_ppixmapHeaderRight));
    const QImage sub = ImageOf(g_ppixmapSubHeader);
    if (CVRQGraphicsControlInfoBanner* banner = GetInfoBanner()) banner->SetTileImage(sub);
    for (QWidget* strip : {GetNavigatorWidget(), GetDetailWidget()})
        if (auto* widget = qobject_cast<CVRQGraphicsBannerWidget*>(strip)) widget->GetBanner()->SetTileImage(sub);
}

void CMOXGraphicsControl::SetBannerTitle(const CZQString& title) {
    if (CVRQGraphicsControlTitle* strip = GetTitle()) strip->SetCaption(ToShownQText(title, false));
}

// Qt runs a filter before the watched object gets the event, so the signal goes out just ahead of
// the handle's own treatment of the release. The base class returns false, which lets the event
// travel on to the handle.
bool CMOXGraphicsSplitterEventFilter::eventFilter(QObject* object, QEvent* event) {
    const bool result = QObject::eventFilter(object, event);
    if (event->type() == QEvent::MouseButtonRelease) emit signalMouseReleaseEventProcessed();
    return result;
}

// ---------------------------------------------------------------- details

CMOXGraphicalHistoryDetailsWidget::CMOXGraphicalHistoryDetailsWidget(QWidget* parent)
    : CVRQDetailsArea(parent, QFormLayout::ExpandingFieldsGrow) {
    m_editAction = AddLine("Action: ");
    m_editBranch = AddLine("Branch: ");
    m_editVersion = AddLine("Version: ");
    m_editUser = AddLine("User: ");
    m_editTimestamp = AddLine("Timestamp: ");
    m_editChangelist = AddLine("Changelist: ");
    m_editComment = AddComment();
    m_labelThumbnailCaption = new QLabel(QStringLiteral("Thumbnail: "), Inner());
    m_labelThumbnail = new QLabel(Inner());
    Form()->addRow(m_labelThumbnailCaption, m_labelThumbnail);
    // Hidden until Init finds that the file is a graphic file. slotNodeSelected reads this same
    // hidden state to decide whether to fill in a picture.
    ShowThumbnailPreview(false);
    Finish();
    viewport()->setBackgroundRole(QPalette::Window);
}

void CMOXGraphicalHistoryDetailsWidget::ShowThumbnailPreview(bool show) {
    m_labelThumbnailCaption->setVisible(show);
    m_labelThumbnail->setVisible(show);
}

// A null node, or one without an event, leaves the pane as it is. Emptying it is the job of
// slotReset.
void CMOXGraphicalHistoryDetailsWidget::slotNodeSelected(const CMOXGraphicalHistoryNode* node) {
    const CMOXEvent* event = node ? node->GetEvent() : nullptr;
    if (!event) return;
    const CMOXBranch* branch = node->GetBranchItem() ? node->GetBranchItem()->GetBranch() : nullptr;
    CZQString when;
    event->GetTimestamp().GetShortDateTimeLocal(when, false, false);
    m_editAction->setText(CMOXGraphicalHistoryNode::ActionText(*event));
    m_editBranch->setText(branch ? ToShownQString(branch->m_name) : QString());
    m_editVersion->setText(ToShownQString(event->GetVersion()));
    m_editUser->setText(ToShownQString(event->GetUserName()));
    m_editTimestamp->setText(ToQString(when));
    m_editChangelist->setText(ToShownQString(event->GetChangelistName()));
    m_editComment->setPlainText(ToShownQText(event->GetComment(), true));
    // isHidden() reports only an explicit hide, so the picture is still filled in while the parent
    // window is not on screen yet. isVisible() would be false in that case.
    if (m_labelThumbnail->isHidden()) return;
    // Stays null when the node has no thumbnail or it does not convert. Setting it anyway wipes
    // the picture of the node selected before.
    QPixmap picture;
    QImage image;
    if (const CVRThumbnail* thumbnail = node->GetThumbnail())
        if (GetQImage(*thumbnail, image)) picture = QPixmap::fromImage(image);
    m_labelThumbnail->setPixmap(picture);
}

void CMOXGraphicalHistoryDetailsWidget::slotReset() {
    ClearLines();
    m_labelThumbnail->setPixmap(QPixmap());
}

// ---------------------------------------------------------------- control

CMOXGraphicalHistoryControl::CMOXGraphicalHistoryControl(QWidget* parent)
    : CMOXGraphicsControl(new CVRQGraphicsGridView, nullptr, NewTitle(), new CVRQGraphicsControlInfoBanner, nullptr,
                          nullptr, nullptr, nullptr, parent),
      m_items(new CMOXGraphicalHistoryBranchItemList) {
    // The view, title and banner went to the base class without a parent. InitializeCtrls makes
    // this control their parent and creates the remaining widgets.
    InitializeCtrls();
}

CMOXGraphicalHistoryControl::~CMOXGraphicalHistoryControl() {
    // The rows own the nodes and edges the scene shows.
    ClearModel();
    // Must stay behind ClearModel: freeing the rows first would leave the scene pointing at
    // deleted nodes.
    m_items.reset();
}

// Builds the control in dependency order: base widgets, details and filter, actions, the remaining
// views, and then the layout that places them all. Nothing is loaded here; the data comes with
// Init.
void CMOXGraphicalHistoryControl::InitializeCtrls() {
    CVRQGraphicsView* view = GetMainView();
    view->setParent(this);
    GetTitle()->setParent(this);
    GetInfoBanner()->setParent(this);
    if (CVRQGraphicsGridView* grid = GetGridView()) {
        grid->SetStripes(true);
        grid->SetFirstStripeColor(Qt::white);
        grid->SetSecondStripeColor(QColor(0xF5, 0xF5, 0xF5));
    }
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Two is the most an action can use: Differences takes a pair, the others a single version.
    view->SetMaximumSelection(2);
    // There is no scene until BuildNewDataModel sets the first one, which is why the slots test
    // scene() for null.
    view->setScene(nullptr);

    m_details = new CMOXGraphicalHistoryDetailsWidget(this);
    m_filterView = new CMOXBranchFilterTreeView(this);
    m_filterView->setMinimumWidth(150);
    m_filter.RegisterBranchFilterView(m_filterView);
    connect(&m_filter.GetModel(), &CMOXBranchFilterModel::signalBranchSelectionChanged, this,
            &CMOXGraphicalHistoryControl::slotBranchFilterChanged);
    // A new sort order needs the same rebuild as a changed check mark, because the rows are drawn
    // in the order in which the filter's proxy returns the checked branches.
    connect(m_filterView, &CMOXBranchFilterTreeView::signalViewResorted, this,
            &CMOXGraphicalHistoryControl::slotBranchFilterChanged);

    // Makes an action that is disabled until slotNodeSelectionChanged finds a fitting selection.
    // An empty key sequence sets no shortcut, as for Show Source Version.
    auto action = [&](QPixmap* icon, const char* text, const QKeySequence& keys, void (CMOXGraphicalHistoryControl::*slot)()) {
        auto* made = new QAction(IconOf(icon), QString::fromLatin1(text), this);
        if (!keys.isEmpty()) made->setShortcut(keys);
        made->setEnabled(false);
        connect(made, &QAction::triggered, this, slot);
        return made;
    };
    m_get = action(g_ppixmapGet, "Get", QKeySequence(Qt::CTRL | Qt::Key_G), &CMOXGraphicalHistoryControl::slotActionGet);
    m_viewFile = action(g_ppixmapViewFile, "View File...", QKeySequence(Qt::CTRL | Qt::Key_J),
                        &CMOXGraphicalHistoryControl::slotActionViewFile);
    m_diff = action(g_ppixmapDifferences, "Differences...", QKeySequence(Qt::CTRL | Qt::Key_D),
                    &CMOXGraphicalHistoryControl::slotActionDiff);
    m_showSource = action(nullptr, "Show Source Version", QKeySequence(),
                          &CMOXGraphicalHistoryControl::slotActionShowSourceVersion);

    // The row labels, the dates, the navigator under its banner; the details
    // under theirs are this control's detail strip.
    InitColumnView();
    InitRowView();
    InitNavView();
    view->installEventFilter(this);
    connect(view, &CVRQGraphicsView::signalDragEvent, this, &CMOXGraphicalHistoryControl::slotDropEvent);
    // Has to follow the three Init calls above, since it places the column, row and navigator
    // views they set up.
    SetupLayout();
    SetupHeaderImages();
    SetBannerTitle(CZQStringFromQString(TitleFor(QString())));
    m_titleText = TitleFor(QString());

    m_menu = new QMenu(this);
    m_menu->addAction(m_get);
    m_menu->addAction(m_viewFile);
    m_menu->addAction(m_diff);
    m_menu->addSeparator();
    m_menu->addAction(m_showSource);
    // The menu holds the same QAction objects that the shortcuts and the selection slot use, so
    // their enabled state shows here without extra work.
    view->SetContextMenu(m_menu);
}

// Nests three splitters: m_main stacks m_upper (filter and grid) over m_lower (details and
// navigator). Title and info banner sit above them, outside the splitters, and so keep their place
// when a handle is dragged.
void CMOXGraphicalHistoryControl::SetupLayout() {
    // Removes margins and spacing so that headers and grid meet without gaps. It returns the
    // QLayout base type, hence the static_casts back to the concrete layout at the calls.
    auto box = [](QLayout* layout) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    GetMainView()->setFrameShape(QFrame::NoFrame);
    auto* detailsBanner = new CVRQGraphicsBannerWidget(m_details, this);
    detailsBanner->GetBanner()->GetLabel()->setText(QStringLiteral("Details"));

    auto* grid = new QWidget(this);
    auto* cells = static_cast<QGridLayout*>(box(new QGridLayout(grid)));
    cells->addWidget(GetRowView(), 0, 0);
    // The column header shares a vertical box with the main view, so both have the same width and
    // the dates can line up with the grid below. The row labels take the cell to the left.
    auto* right = static_cast<QVBoxLayout*>(box(new QVBoxLayout));
    right->addWidget(GetColumnView());
    right->addWidget(GetMainView());
    cells->addLayout(right, 0, 1);

    m_upper = new CVRQSplitter(Qt::Horizontal, this);
    m_upper->addWidget(m_filterView);
    m_upper->addWidget(grid);
    // With factors 0 and 100, extra width goes to the grid while the filter keeps its size. In the
    // lower splitter the details grow and the navigator stays, and in m_main the extra height goes
    // to the upper half.
    m_upper->setStretchFactor(0, 0);
    m_upper->setStretchFactor(1, 100);
    m_lower = new CVRQSplitter(Qt::Horizontal, this);
    m_lower->addWidget(detailsBanner);
    m_lower->addWidget(GetNavigatorWidget());
    m_lower->setStretchFactor(0, 100);
    m_lower->setStretchFactor(1, 0);
    m_main = new CVRQSplitter(Qt::Vertical, this);
    m_main->addWidget(m_upper);
    m_main->addWidget(m_lower);
    m_main->setStretchFactor(0, 100);
    m_main->setStretchFactor(1, 0);

    auto* outer = static_cast<QVBoxLayout*>(box(new QVBoxLayout(this)));
    outer->addWidget(GetTitle());
    outer->addWidget(GetInfoBanner());
    outer->addWidget(m_main);

    auto* filter = new CMOXGraphicsSplitterEventFilter(this);
    // Handle 1 is the one between the first and second widget; QSplitter keeps handle 0 hidden.
    // Dragging either of these two handles resizes the navigator, which is adjusted once on
    // release and not during the drag.
    for (QSplitter* splitter : {static_cast<QSplitter*>(m_lower), static_cast<QSplitter*>(m_main)})
        if (auto* handle = qobject_cast<CVRQSplitterHandle*>(splitter->handle(1))) handle->installEventFilter(filter);
    connect(filter, &CMOXGraphicsSplitterEventFilter::signalMouseReleaseEventProcessed, this,
            &CMOXGraphicalHistoryControl::slotNavSplitterMouseReleased);
    connect(m_upper, &QSplitter::splitterMoved, this, &CMOXGraphicalHistoryControl::slotResizeUpperSplitter);
}

// Shows another file. File, branch, mainline and document must all be set before RefreshData,
// which reads them. With a null file RefreshData returns at once and the earlier title stays.
void CMOXGraphicalHistoryControl::Init(CMOXClientDoc* doc, const CMOXFileListObj* file, uint32_t branchID,
                                       const CZQString& mainline) {
    m_file.reset();
    if (file) {
        // A private copy, so the caller may free its object while the control goes on using the
        // data.
        m_file.reset(file->Clone());
        m_titleText = TitleFor(ToShownQString(file->m_name));
        SetBannerTitle(CZQStringFromQString(m_titleText));
        m_graphicFile = CMOXClientDoc::IsFileAGraphicFile(file->m_name, true);
        m_details->ShowThumbnailPreview(m_graphicFile);
    }
    m_branchID = branchID;
    m_mainline = mainline;
    m_doc = doc;
    RefreshData(false);
    // Comes after RefreshData, because the branch can only be selected and checked once the
    // filter's model has been filled. Its ancestors are checked as well, so the drawing starts
    // with the line the branch came from.
    m_filter.SelectBranch(branchID);
    m_filter.SetBranchAndAncestorsChecked(branchID, true);
    m_filter.ExpandMainline();
    m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Fetches branches and file locations anew and then redraws. Without a document, a connection or a
// file it does nothing. Rows already loaded are kept, and reloadAll marks them to be fetched
// again.
void CMOXGraphicalHistoryControl::RefreshData(bool reloadAll) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms || !m_file) return;
    const CMOXUserOptions& options = m_doc->GetUserOptions();
    m_filter.ShowHiddenBranches(options.GetShowHiddenBranches());
    m_filter.HideSnapshotBranches(options.GetHideSnapshotBranches());
    {
        // The old lists go first: a list that does not arrive leaves the
        // filter as it was, and the drawing is rebuilt without it.
        m_branches.reset();
        CMOXBranchList* list = nullptr;
        comms->GetBranchList(m_mainline, list, nullptr);
        if (list) {
            m_branches.reset(list);
            // The filter is filled from a separate copy that is freed right after, so m_branches
            // keeps a list of its own. The edges and the source branch lookup use that list later.
            auto* copy = new CMOXBranchList;
            copy->CopyFrom(*list);
            m_filter.PopulateOrUpdateModel(copy);
            delete copy;
        }
    }
    // Reset before the query. If no answer comes it stays null, and then LoadEventDataForBranch
    // loads nothing and PathOnBranch finds no path.
    m_locations.reset();
    CMOXArchiveObjLocationDataList* found = nullptr;
    comms->GetArchiveObjLocationDataList(m_file->m_archiveID, m_mainline, found, kNoBranch, false);
    if (found) {
        std::unique_ptr<CMOXArchiveObjLocationDataList> all(found);
        m_locations.reset(new CMOXArchiveObjLocationDataList);
        // Stays null when the document has no client cache. The rights test below then turns down
        // every location, so no branch is offered without a positive answer.
        std::shared_ptr<CMOXNewSecurity> security;
        if (CMOXClientCacheManager* cache = m_doc->ClientCache()) security = cache->GetClientCache().GetSecurity();
        std::set<uint32_t> offered;
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; i <= all->GetCount(); ++i) {
            const CMOXArchiveObjLocationData* at = all->FetchArchiveObjLocationDataAt(i);
            if (!at) continue;
            // On the control's own branch only the entry with this file's record ID counts.
            // Another entry there, even at the same path, is a different file.
            if (at->m_branchID == m_branchID) {
                if (at->m_branchFileID != m_file->m_recordID) continue;
            } else if (at->m_repositoryPath.Compare(m_file->m_repositoryPath, false) != 0) {
                // Elsewhere an entry at the file's own path wins over one at a different path. Say
                // the file lies in A: a branch with entries in B and A skips B and keeps A, while
                // a branch with an entry only in B keeps that one.
                bool exact = false;
                for (uint32_t j = 1; j <= all->GetCount() && !exact; ++j) {
                    const CMOXArchiveObjLocationData* other = all->FetchArchiveObjLocationDataAt(j);
                    exact = other && other != at && other->m_branchID == at->m_branchID &&
                            other->m_repositoryPath.Compare(m_file->m_repositoryPath, false) == 0;
                }
                if (exact) continue;
            }
            // One location per branch, the first that passes. The branch is noted only after the
            // rights test, so a refused entry does not shut out a later one on the same branch.
            if (offered.count(at->m_branchID)) continue;
            if (!security || !security->CanUserDo(at->m_repositoryPath, at->m_branchID, kViewHistoryRight)) continue;
            offered.insert(at->m_branchID);
            ids.push_back(at->m_branchID);
            // Cloned because the full list is freed at the end of this block.
            m_locations->AddArchiveObjLocationDataToList(at->Clone());
        }
        // Limits the filter to the branches that survived the loop. When no location list arrived
        // this is not reached and the filter keeps its earlier limits.
        m_filter.ApplyBranchFilter(ids, true);
    }
    // Marks rows instead of deleting them. The load that follows fetches the checked ones; an
    // unchecked row keeps its mark until it is checked. If a fetch fails without a cancel, the old
    // row is still there to be drawn.
    if (reloadAll)
        for (uint32_t i = 1; i <= m_items->GetCount(); ++i) m_items->FetchNonConstBranchItemAt(i)->SetNeedsReload(true);
    slotBranchFilterChanged();
}

// Brings the drawing in line with the checked branches. Only rows that are absent or marked stale
// go to the server; unchecking a branch or sorting the view just rebuilds from what is loaded.
void CMOXGraphicalHistoryControl::slotBranchFilterChanged() {
    if (!m_items) return;
    std::unique_ptr<CMOXBranchList> checked(m_filter.GetCheckedBranchListFromProxy());
    if (!checked) checked.reset(new CMOXBranchList);
    // Judges by the row alone, so it serves both as the test before loading and, after a cancel,
    // as the test of what did not load. A branch whose load failed still counts as missing and is
    // asked for again next time.
    auto missing = [&](const CMOXBranch* branch) {
        const CMOXGraphicalHistoryBranchItem* row = m_items->FindBranchItemByID(branch->GetDBRecordID());
        return !row || row->GetNeedsReload();
    };
    QProgressDialog progress(QStringLiteral(""), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Loading version data"));
    progress.setWindowModality(Qt::WindowModal);
    const uint32_t count = checked->GetCount();
    for (uint32_t i = 1; i <= count && !progress.wasCanceled(); ++i) {
        const CMOXBranch* branch = checked->FetchMOXBranchAt(i);
        if (!branch || !missing(branch)) continue;
        // The maximum is one more than the count because QProgressDialog resets itself on reaching
        // it. With 3 branches the range ends at 4 and the last value set is 3.
        progress.setRange(0, static_cast<int>(count) + 1);
        // For a window-modal dialog setValue also processes events, which is how a press of Cancel
        // reaches the loop condition.
        progress.setValue(static_cast<int>(i));
        progress.setLabelText(QStringLiteral("Loading %1").arg(ToShownQString(branch->m_name)));
        progress.repaint();
        LoadEventDataForBranch(branch);
    }
    if (progress.wasCanceled()) {
        // What was not loaded is no longer offered as checked.
        std::vector<uint32_t> unload;
        // Clones are needed because checked.reset below frees the old list along with its
        // branches. The order is kept, since it decides the order of the rows.
        auto* kept = new CMOXBranchList;
        for (uint32_t i = 1; i <= checked->GetCount(); ++i) {
            const CMOXBranch* branch = checked->FetchMOXBranchAt(i);
            if (!branch) continue;
            if (missing(branch))
                unload.push_back(branch->GetDBRecordID());
            else
                kept->AddMOXBranchToList(branch->Clone());
        }
        checked.reset(kept);
        if (!unload.empty()) m_filter.SetBranchListChecked(unload, false);
    }
    // Runs after a cancel and with an empty list too, so the drawing matches what is checked.
    BuildNewDataModel(checked.get());
    progress.reset();
}

// Fetches the file's history on one branch, then creates the row or updates it in place. A failure
// reports nothing and leaves m_items unchanged, and slotBranchFilterChanged notices this through
// its missing test.
void CMOXGraphicalHistoryControl::LoadEventDataForBranch(const CMOXBranch* branch) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!branch || !m_locations || !m_items || !comms) return;
    CMOXGraphicalHistoryBranchItem* row = m_items->FindBranchItemByID(branch->GetDBRecordID());
    // Null when the file has no location on the branch or RefreshData dropped it for lack of
    // rights. Then nothing is asked of the server.
    const CMOXArchiveObjLocationData* where = m_locations->FindByBranchId(branch->GetDBRecordID());
    if (!where) return;
    CMOXItemProperties properties;
    const CMOXResult result =
        MOXGetItemProperties(*comms, where->m_repositoryPath, branch->m_name, where->m_fileName, properties, true);
    // A reply cut short is not taken: the row stays as it was.
    if (!result.Ok() || !properties.complete) return;
    // Released because the raw pointer goes to the row, either in UpdateBranchItem or in the
    // constructor. From here on properties must no longer free it.
    CRepositoryFile* file = properties.file.release();
    if (!file) return;
    if (row) {
        row->UpdateBranchItem(file, branch->Clone());
    } else {
        row = new CMOXGraphicalHistoryBranchItem(file, branch->Clone());
        // The list holds the row only if the add succeeds. After a refusal the row is still ours
        // and has to be deleted here.
        if (!m_items->AddBranchItemToList(row)) {
            delete row;
            return;
        }
    }
    if (!m_graphicFile) return;
    // Only versions that the row lists as lacking a thumbnail are asked for, and with none there
    // is no request at all.
    CZQStringList versions;
    row->GetListOfNodesMissingThumbnails(versions);
    if (versions.GetCount() == 0) return;
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(where->m_repositoryPath, where->m_fileName, path);
    // Two lists read in parallel, so they must grow together. For versions 1, 2 and 3 the same
    // path is added three times, once beside each version.
    CZQStringList paths, asked;
    for (uint32_t i = 1; i <= versions.GetCount(); ++i) {
        if (const CZQString* version = versions.GetStringAt(i)) {
            paths.AddStringToList(path);
            asked.AddStringToList(*version);
        }
    }
    CMOXThumbnails thumbnails;
    // A failed request is ignored: the row is complete without pictures, and the details pane then
    // shows an empty one.
    if (MOXGetThumbnails(*comms, branch->m_name, paths, asked, thumbnails).Ok() && thumbnails.Any())
        row->SetThumbnailsFromList(*thumbnails.m_thumbnails, thumbnails.m_versions);
}

// Takes the nodes out of the scene before the base class clears it, because a QGraphicsScene
// deletes the items still in it when it is destroyed, and these belong to the rows. The grid data
// is freed next and its pointer set to null, so the model cannot reach it again.
void CMOXGraphicalHistoryControl::ClearModel() {
    if (auto* grid = qobject_cast<CVRQGraphicsGridModel*>(GetScene())) {
        grid->RemoveItemsFromScene();
        delete grid->GetGridData();
        grid->SetGridData(nullptr);
    }
    CVRQGraphicsControl::ClearModel();
}

// Builds a fresh scene from rows already loaded, without asking the server. The steps depend on
// each other: edges need the list of shown rows, columns need the counts per date, and cells need
// the column numbers.
void CMOXGraphicalHistoryControl::BuildNewDataModel(const CMOXBranchList* checked) {
    if (!checked || !m_items) return;
    auto* data = new CVRQGraphicsGridData;
    // The nodes belong to the rows and are used again in the next model, so this data must not
    // free them.
    data->SetOwnsNodes(false);
    auto* model = new CVRQGraphicsGridModel(data, this);
    for (uint32_t i = 1; i <= m_items->GetCount(); ++i) {
        CMOXGraphicalHistoryBranchItem* row = m_items->FetchNonConstBranchItemAt(i);
        // Edges depend on which branches are checked, so they are dropped on the unchecked rows as
        // well. Selection is cleared only on rows that leave the view; on those that stay it
        // carries over into the new scene.
        row->ClearCrossBranchEdgeList();
        if (!row->GetBranch() || !Holds(checked, row->GetBranch()->GetDBRecordID())) row->ClearNodeSelection();
    }
    // Collected in the order of the checked list, which becomes the order from top to bottom. A
    // checked branch whose row never loaded is left out.
    std::vector<CMOXGraphicalHistoryBranchItem*> shown;
    for (uint32_t i = 1; i <= checked->GetCount(); ++i)
        if (const CMOXBranch* branch = checked->FetchMOXBranchAt(i))
            if (CMOXGraphicalHistoryBranchItem* row = m_items->FindBranchItemByID(branch->GetDBRecordID()))
                shown.push_back(row);
    for (CMOXGraphicalHistoryBranchItem* row : shown) row->BuildCrossBranchEdges(m_items.get(), checked, m_branches.get());
    // First maps each date to the largest number of versions that any one shown row has on it. If
    // one row has 2 versions on a day and another has 5, the column is made for 5.
    std::map<QDate, int> columns;
    for (CMOXGraphicalHistoryBranchItem* row : shown)
        for (const auto& day : row->GetNodesPerDate()) {
            auto at = columns.find(day.first);
            if (at == columns.end())
                columns[day.first] = day.second;
            else if (day.second > at->second)
                at->second = day.second;
        }
    // The map is used a second time: once a count has been handed to the column, the column's
    // index takes its place. std::map sorts by date, so columns run from old to new. Two days with
    // maxima 5 and 1 are added with those counts and then hold 0 and 1.
    int index = 0;
    for (auto& day : columns) {
        data->AddColumnInfoItem(QVariant(day.first), day.second);
        day.second = index++;
    }
    for (CMOXGraphicalHistoryBranchItem* row : shown) {
        QList<CVRQGraphicsGridData::Cell> cells;
        for (CMOXGraphicalHistoryNode* node : row->GetNodes()) {
            // Without an event there is no date and so no column to put the node in.
            if (!node->GetEvent()) continue;
            QDateTime when;
            GetQDateTimeLocal(node->GetEvent()->GetTimestamp(), when);
            // The local date must match the one GetNodesPerDate counted under. operator[] on a
            // date not in the map would insert it with the value 0, which is the first column.
            cells.append(qMakePair(static_cast<CVRQGraphicsNode*>(node), columns[when.date()]));
        }
        // The label and the cells are added in pairs, so that the label list and the data rows
        // keep the same index.
        data->AddRowInfoItem(QVariant(ToShownQString(row->GetBranch()->m_name)));
        data->AddRowDataItem(cells);
    }
    CVRQGraphicsView* view = GetMainView();
    // Read before SetModel exchanges the scene and written back afterwards, so a changed filter
    // does not throw the user back to the start of the drawing.
    const int h = view->horizontalScrollBar()->value();
    const int v = view->verticalScrollBar()->value();
    model->SetColumnWidth(80);
    model->DoLayout();
    SetModel(model);
    // Called by hand because selectionChanged of the new scene is connected only further down,
    // while nodes may arrive already selected from the scene before.
    slotNodeSelectionChanged();
    if (CVRQGraphicsGridView* grid = GetGridView()) {
        grid->setMinimumSize(200, 150);
        grid->SetLegend(ImageOf(g_ppixmapGraphicalHistoryLegend));
        connect(model, &QGraphicsScene::selectionChanged, this, &CMOXGraphicalHistoryControl::slotNodeSelectionChanged);
        view->horizontalScrollBar()->setValue(h);
        view->verticalScrollBar()->setValue(v);
        const QList<QGraphicsItem*> selected = model->selectedItems();
        // Comes after the scroll bars are restored, so a selected node is brought into view even
        // if the old position would not show it.
        if (!selected.isEmpty()) view->ensureVisible(selected.first(), 50, 50);
    }
}

// Picks the version nodes out of the selection and drops items of other kinds. That is why the
// callers also compare the size of the whole selection: one node plus some other item is not a
// single choice.
QList<CMOXGraphicalHistoryNode*> CMOXGraphicalHistoryControl::SelectedNodes() const {
    QList<CMOXGraphicalHistoryNode*> nodes;
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    if (!scene) return nodes;
    for (QGraphicsItem* item : scene->selectedItems())
        if (auto* node = dynamic_cast<CMOXGraphicalHistoryNode*>(item)) nodes << node;
    return nodes;
}

// Sets details, info banner and actions from the selection. One node fills them in; everything
// else falls through to the reset below, where only Differences can be enabled.
void CMOXGraphicalHistoryControl::slotNodeSelectionChanged() {
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    if (!scene) return;
    const int count = scene->selectedItems().size();
    const QList<CMOXGraphicalHistoryNode*> nodes = SelectedNodes();
    if (count == 1 && nodes.size() == 1) {
        const CMOXGraphicalHistoryNode* node = nodes.first();
        const CMOXBranch* branch = node->GetBranchItem() ? node->GetBranchItem()->GetBranch() : nullptr;
        m_details->slotNodeSelected(node);
        if (branch && node->GetEvent())
            GetInfoBanner()->GetLabel()->setText(QStringLiteral("Version %1 (%2)")
                                                     .arg(ToShownQString(node->GetEvent()->GetVersion()),
                                                          ToShownQString(branch->m_name)));
        m_get->setEnabled(true);
        m_viewFile->setEnabled(true);
        m_diff->setEnabled(false);
        // Only versions that came from another branch have a source to show.
        m_showSource->setEnabled(node->GetEvent() && branch && IsCrossBranchType(node->GetEvent()->GetEventType()));
        return;
    }
    m_details->slotReset();
    GetInfoBanner()->GetLabel()->clear();
    // Counts items of whatever kind; slotActionDiff checks that both really are version nodes.
    m_diff->setEnabled(count == 2);
    m_get->setEnabled(false);
    m_viewFile->setEnabled(false);
    m_showSource->setEnabled(false);
}

// Reacts to Ctrl with no other modifier, so Ctrl+Shift+D does nothing here. The keys trigger the
// same actions as the menu and therefore run the same slots.
void CMOXGraphicalHistoryControl::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_D) m_diff->trigger();
        if (event->key() == Qt::Key_J) m_viewFile->trigger();
        if (event->key() == Qt::Key_G) m_get->trigger();
    }
    event->accept();
    QWidget::keyPressEvent(event);
}

// Meant to be called once the window is on screen. Pending events are delivered first, so that the
// tree columns, the zoom slider and the navigator are sized from the final layout.
void CMOXGraphicalHistoryControl::InitAfterShown() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
    SetupZoomSlider();
    GetMainView()->setMinimumSize(200, 150);
    slotNavSplitterMouseReleased();
}

void CMOXGraphicalHistoryControl::slotResizeUpperSplitter(int, int index) {
    if (index == 1) m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Returns void so that a slot can report an error and leave in one statement, as in "return
// Critical(...)".
void CMOXGraphicalHistoryControl::Critical(const char* text) {
    VRMessageBox(CZQString(text), this, QMessageBox::Critical, nullptr, CZQString(kMOXProductName));
}

// The file may have another directory or name on each branch, so the actions ask here instead of
// using m_file's own path. On false the two outputs are left untouched.
bool CMOXGraphicalHistoryControl::PathOnBranch(const CMOXBranch* branch, CZQString& repositoryPath,
                                               CZQString& fileName) const {
    const CMOXArchiveObjLocationData* where =
        branch && m_locations ? m_locations->FindByBranchId(branch->GetDBRecordID()) : nullptr;
    if (!where) return false;
    repositoryPath = where->m_repositoryPath;
    fileName = where->m_fileName;
    return true;
}

// Opens the Get dialog for the one selected version. The selection is checked again here because
// the slot does not rely on the action's enabled state.
void CMOXGraphicalHistoryControl::slotActionGet() {
    if (!m_file || !GetMainView() || !GetMainView()->scene()) return;
    const QList<CMOXGraphicalHistoryNode*> nodes = SelectedNodes();
    if (GetMainView()->scene()->selectedItems().size() != 1 || nodes.size() != 1) return Critical(kSelectOne);
    const CMOXGraphicalHistoryNode* node = nodes.first();
    const CMOXGraphicalHistoryBranchItem* row = node->GetBranchItem();
    if (!node->GetEvent() || !row) return Critical(kSelectOne);
    // The version a delete produced has no content to get, so it is refused before any path is
    // looked up.
    if (node->GetEvent()->GetEventType() == kMOXEventDeleted) return Critical(kDeletedVersion);
    CZQString repository, name, full, workingDir;
    if (!m_doc || !row->GetBranch() || !PathOnBranch(row->GetBranch(), repository, name)) return;
    GetFullFilePathnameFromDirectoryAndFilename(repository, name, full);
    m_doc->GetWorkingDirForFile(row->GetBranch()->m_name, repository, name, false, this, workingDir, nullptr);
    {
        // The inner block destroys the dialog before the window is activated again below.
        CMOXGetFilesDlg dialog(m_doc, row->GetBranch()->m_name, full, node->GetEvent()->GetVersion(), workingDir,
                               this);
        dialog.exec();
    }
    if (window()) window()->activateWindow();
}

void CMOXGraphicalHistoryControl::slotActionViewFile() {
    if (!m_file || !m_doc || !GetMainView() || !GetMainView()->scene()) return;
    const QList<CMOXGraphicalHistoryNode*> nodes = SelectedNodes();
    if (GetMainView()->scene()->selectedItems().size() != 1 || nodes.size() != 1) return Critical(kSelectOne);
    const CMOXGraphicalHistoryNode* node = nodes.first();
    const CMOXGraphicalHistoryBranchItem* row = node->GetBranchItem();
    if (!node->GetEvent() || !row) return Critical(kSelectOne);
    if (node->GetEvent()->GetEventType() == kMOXEventDeleted) return Critical(kDeletedVersion);
    const CMOXBranch* branch = row->GetBranch();
    CZQString repository, name, full;
    if (!branch || !PathOnBranch(branch, repository, name)) return;
    GetFullFilePathnameFromDirectoryAndFilename(repository, name, full);
    // Works on a copy, because path and name are replaced by those on the selected branch and
    // m_file must keep its own for later refreshes.
    std::unique_ptr<CMOXFileListObj> copy(m_file->Clone());
    copy->m_repositoryPath = repository;
    copy->m_name = name;
    const CZQString title = CZQStringFromQString(
        QStringLiteral("View File: %1 (%2)").arg(ToShownQString(full), ToShownQString(branch->m_name)));
    m_doc->LaunchEditFile(branch->m_name, copy.get(), node->GetEvent()->GetVersion(), CZQString(), true, false, this,
                          nullptr, nullptr, &title, CZQString());
}

// Compares the two selected versions with the older one first, whichever was clicked first. It
// also serves drag and drop through slotDropEvent.
void CMOXGraphicalHistoryControl::slotActionDiff() {
    if (!m_file || !m_doc || !GetMainView() || !GetMainView()->scene()) return;
    const QList<CMOXGraphicalHistoryNode*> nodes = SelectedNodes();
    if (GetMainView()->scene()->selectedItems().size() != 2 || nodes.size() != 2 || nodes.at(0) == nodes.at(1) ||
        !nodes.at(0)->GetEvent() || !nodes.at(1)->GetEvent() || !nodes.at(0)->GetBranchItem() ||
        !nodes.at(1)->GetBranchItem())
        return Critical(kSelectTwo);
    const CMOXGraphicalHistoryNode* a = nodes.at(0);
    const CMOXGraphicalHistoryNode* b = nodes.at(1);
    if (a->GetEvent()->GetEventType() == kMOXEventDeleted || b->GetEvent()->GetEventType() == kMOXEventDeleted)
        return Critical(kDeletedVersion);
    const CMOXBranch* branchA = a->GetBranchItem()->GetBranch();
    const CMOXBranch* branchB = b->GetBranchItem()->GetBranch();
    // Version numbers are comparable only within one branch: there version 10 is newer than
    // version 3. Between branches a higher number says nothing about age, so the timestamps
    // decide. On equal timestamps aNewer is false and the first node counts as the older.
    bool aNewer;
    if (branchA && branchB && branchA->GetDBRecordID() == branchB->GetDBRecordID())
        aNewer = a->GetVersionNumber() > b->GetVersionNumber();
    else
        aNewer = a->GetEvent()->GetTimestamp().GetSecondsSince1970GMT() >
                 b->GetEvent()->GetTimestamp().GetSecondsSince1970GMT();
    const CMOXGraphicalHistoryNode* older = aNewer ? b : a;
    const CMOXGraphicalHistoryNode* newer = aNewer ? a : b;
    const CMOXBranch* olderBranch = older->GetBranchItem()->GetBranch();
    const CMOXBranch* newerBranch = newer->GetBranchItem()->GetBranch();
    CZQString olderRepo, olderName, newerRepo, newerName, olderPath, newerPath, encoding;
    // Looked up separately for each side, as the file may have been moved or renamed on one of the
    // branches.
    if (!PathOnBranch(olderBranch, olderRepo, olderName) || !PathOnBranch(newerBranch, newerRepo, newerName)) return;
    GetFullFilePathnameFromDirectoryAndFilename(olderRepo, olderName, olderPath);
    GetFullFilePathnameFromDirectoryAndFilename(newerRepo, newerName, newerPath);
    // The encoding stays empty if there is no cache or no mainline options, and the comparison is
    // started all the same.
    if (CMOXClientCacheManager* cache = m_doc->ClientCache())
        if (const auto options = cache->GetMainlineOptions(m_mainline, true, this))
            options->GetEncodingForFileType(m_file->m_fileType, encoding);
    m_doc->LaunchDiff(this, olderBranch->m_name, newerBranch->m_name, olderPath, newerPath,
                      older->GetEvent()->GetVersion(), newer->GetEvent()->GetVersion(), m_file->m_fileType, encoding,
                      1, CZQString());
}

void CMOXGraphicalHistoryControl::slotActionShowSourceVersion() {
    if (!GetMainView() || !GetMainView()->scene()) return;
    const QList<CMOXGraphicalHistoryNode*> nodes = SelectedNodes();
    if (GetMainView()->scene()->selectedItems().size() != 1 || nodes.size() != 1 || !nodes.first()->GetBranchItem())
        return Critical(kSelectOne);
    const CMOXGraphicalHistoryNode* node = nodes.first();
    const uint32_t source = CMOXGraphicalHistoryBranchItem::GetSourceBranchIdForCrossBranchEvent(
        m_branches.get(), node->GetBranchItem()->GetBranch(), node->GetEvent(), node->GetVersionInfo());
    // A source can be known and still not be usable: it must also have a valid index in the
    // filter's model, or it could be neither selected nor checked.
    if (source == kNoBranch || !m_filter.GetModel().GetModelIndexForBranchID(source).isValid())
        return Critical(
            "Unable to locate the source branch because it no longer exists, you do not have permission or some "
            "other reason.");
    m_filter.SelectBranch(source);
    // Selecting only moves the highlight in the filter. The check mark is what counts the branch
    // among the rows to draw.
    m_filter.SetBranchChecked(source, true);
}

// The node dragged from is expected to be selected already. Selecting the target as well makes the
// pair slotActionDiff needs, and deselecting it afterwards restores the single selection. A drop
// on the selected node itself leaves one item, so the message asking for two versions appears.
void CMOXGraphicalHistoryControl::slotDropEvent(CVRQGraphicsNode* node) {
    if (!node) return;
    node->setSelected(true);
    slotActionDiff();
    node->setSelected(false);
}

// Paints corner, row labels, date header and grid into one image, whole and not just the part on
// screen. It returns true when there is nothing to draw or the path is empty, and false only if
// the image could not be made or written.
bool CMOXGraphicalHistoryControl::SaveImage(const QString& path) {
    CVRQGraphicsView* main = GetMainView();
    CVRQGraphicsGridRowView* rows = GridRowView();
    CVRQGraphicsView* columns = GetColumnView();
    if (!main || !rows || !columns || !rows->GetMainView()->viewport() || path.isEmpty()) return true;
    CVRQGraphicsView* corner = rows->GetHeaderView();
    CVRQGraphicsView* labels = rows->GetMainView();
    QGraphicsScene* scene = main->scene();
    if (!scene || !corner->scene() || !labels->scene() || !columns->scene()) return true;
    CVRQGraphicsGridView* grid = GetGridView();
    if (grid) grid->HideLegend();
    // Remembered and cleared so that selection marks do not get into the picture. The items are
    // selected again below, whether or not the image could be made.
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    scene->clearSelection();
    // The corner sets the width of the label column and the height of the header row, so it is
    // taken at least as large as its view on screen. A scene of 120 by 40 in a view of 150 by 48
    // counts as 150 by 48.
    QRectF c = corner->sceneRect();
    c.setWidth(qMax(c.width(), double(corner->width())));
    c.setHeight(qMax(c.height(), double(corner->height())));
    const QRectF m = scene->sceneRect();
    const QRectF r = labels->sceneRect();
    const QRectF k = columns->sceneRect();
    // With a corner of 150 by 48, a grid 800 wide and labels 600 high, the image is 950 by 648.
    // The conversion to int drops fractions.
    QImage image(int(c.width() + m.width()), int(c.height() + r.height()), QImage::Format_ARGB32_Premultiplied);
    // QImage is null when the size is invalid or the memory cannot be had. Painting is skipped
    // then and the message below suggests fewer branches.
    if (!image.isNull()) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipping(true);
        painter.setPen(QColor(0xFFE0E3E9u));
        painter.drawLine(QPointF(c.width(), 0), QPointF(c.width(), image.height()));
        painter.drawLine(QPointF(0, c.height()), QPointF(image.width(), c.height()));
        corner->scene()->render(&painter, QRectF(0, 0, c.width(), c.height()), c, Qt::KeepAspectRatio);
        labels->scene()->render(&painter, QRectF(0, c.height(), r.width(), r.height()), r, Qt::KeepAspectRatio);
        columns->scene()->render(&painter, QRectF(c.width(), 0, k.width(), k.height()), k, Qt::KeepAspectRatio);
        // Starts below and to the right of the corner. The height is cut by what the corner
        // exceeds the date header: with 48 against 40, a grid 600 high gets 592, and because the
        // aspect ratio is kept its width shrinks in proportion.
        scene->render(&painter,
                      QRectF(c.width(), c.height(), m.width(), m.height() - (c.height() - k.height())), m,
                      Qt::KeepAspectRatio);
    }
    for (QGraphicsItem* item : selected) item->setSelected(true);
    if (grid) grid->ShowLegend();
    // No format is given, so Qt picks it from the file suffix. A path without a known image suffix
    // fails here.
    const bool saved = !image.isNull() && image.save(path);
    if (!saved)
        Critical("Error: Failed to save the image. Select a smaller number of branches to reduce the image size and "
                 "try again.");
    return saved;
}

void CMOXGraphicalHistoryControl::slotSaveAs() {
    const QString start = QDir::homePath() + QStringLiteral("/GraphicalHistory.png");
    QFileDialog dialog(this, QStringLiteral("Save graphical history"), start, QStringLiteral("Images (*.png)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Puts the proposed file name into the dialog, which starts in the home directory.
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    // The result needs no check, as SaveImage reports a failure to the user itself.
    if (!files.isEmpty()) SaveImage(files.first());
}
