/*
 * Shows the branch diagram in its own window beside a tree of check marks, with details,
 * navigator, image export and print preview. A refresh fetches the branch list into the filter;
 * after that, as after a change of check marks, a completely new scene is built and handed to the
 * view. The scene's selection is the shared state: it decides which details are shown, which
 * commands are enabled and which branches callers receive. The window fills the control first and
 * then tells it which branch commands the main window can carry out.
 */
#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeModel.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsNavigator.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXBranch.h"

// The title strip's images live in the static library.
static bool InitTitleImages() {
    // Q_INIT_RESOURCE declares a function where it is used and therefore must not stand inside a
    // namespace, which is why this helper is outside the anonymous one below.
    Q_INIT_RESOURCE(graphicsimages);
    return true;
}

namespace {
QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// The diagrams' title strip with this window's caption.
CVRQGraphicsControlTitle* NewTitle() {
    // Being a function static, this runs once, before the first image path below is read. Without
    // the registration those ":/images" paths would not be found and the images would be null.
    static const bool resources = InitTitleImages();
    (void)resources;
    auto* title = new CVRQGraphicsControlTitle(QStringLiteral("Graphical Branch Tree"),
                                               QFont(QStringLiteral("Arial"), 18, 75),
                                               QImage(QStringLiteral(":/images/header_leftcorner.png")),
                                               QImage(QStringLiteral(":/images/header_right.png")));
    title->setFixedHeight(48);
    return title;
}

// Adding the part to the layout also reparents it to the holder, so the holder owns it from then
// on, whatever parent it had before.
QWidget* Boxed(QWidget* part, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(part);
    return holder;
}

// Draws the whole scene rectangle, not just the part the view shows. The aspect ratio is kept, so
// a target of another shape is not filled completely.
void RenderScene(QGraphicsScene* scene, QPainter& painter, const QRectF& target) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipping(true);
    scene->render(&painter, target, scene->sceneRect(), Qt::KeepAspectRatio);
}
}  // namespace

// ---------------------------------------------------------------- details

CMOXGraphicalBranchTreeDetailsWidget::CMOXGraphicalBranchTreeDetailsWidget(QWidget* parent)
    : CVRQDetailsArea(parent, QFormLayout::AllNonFixedFieldsGrow) {
    m_editBranch = AddLine("Branch: ");
    m_editType = AddLine("Branch type: ");
    m_editPath = AddLine("Created from path: ");
    m_editCreated = AddLine("Created: ");
    m_editModified = AddLine("Last modified: ");
    m_editComment = AddComment();
    Finish();
    QPalette palette = viewport()->palette();
    // This is the base colour of the viewport's current colour group. Copying it to all three
    // groups keeps the background the same when the window loses focus or is disabled.
    const QColor base = palette.color(QPalette::Base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    viewport()->setPalette(palette);
}

// Without a branch the fields keep their old text; clearing them is the job of slotReset. The
// comment is set as plain text, so markup typed into it is displayed and not interpreted.
void CMOXGraphicalBranchTreeDetailsWidget::slotNodeSelected(const CMOXGraphicalBranchTreeNode* node) {
    const CMOXBranch* branch = node ? node->GetBranch() : nullptr;
    if (!branch) return;
    CZQString created, modified;
    branch->m_created.GetShortDateTimeLocal(created, false, false);
    branch->m_lastModified.GetShortDateTimeLocal(modified, false, false);
    m_editBranch->setText(ToShownQString(branch->m_name));
    m_editType->setText(ToQString(node->GetBranchType()));
    m_editPath->setText(ToShownQString(branch->m_rootRepositoryPath));
    m_editCreated->setText(ToQString(created));
    m_editModified->setText(ToQString(modified));
    m_editComment->setPlainText(ToShownQText(branch->m_comments, true));
}

void CMOXGraphicalBranchTreeDetailsWidget::slotReset() { ClearLines(); }

// ---------------------------------------------------------------- control

CMOXGraphicalBranchTreeControl::CMOXGraphicalBranchTreeControl(QWidget* parent)
    : CVRQGraphicsControl(new CVRQGraphicsGridView, nullptr, NewTitle(), new CVRQGraphicsControlInfoBanner, nullptr, nullptr, nullptr, nullptr, parent) {
    CVRQGraphicsView* view = GetMainView();
    // These widgets were created without a parent in the base class call above, before this object
    // could serve as one.
    view->setParent(this);
    GetTitle()->setParent(this);
    GetInfoBanner()->setParent(this);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->setFrameShape(QFrame::NoFrame);
    // Two is what Branch Differences needs: slotNodeSelectionChanged enables it for exactly two
    // selected items.
    view->SetMaximumSelection(2);
    view->setScene(nullptr);

    m_details = new CMOXGraphicalBranchTreeDetailsWidget(this);
    auto* detailsBanner = new CVRQGraphicsBannerWidget(m_details, this);
    detailsBanner->GetBanner()->GetLabel()->setText(QStringLiteral("Details"));
    m_filterView = new CMOXBranchFilterTreeView(this);
    m_filterView->setMinimumWidth(150);
    m_filter.RegisterBranchFilterView(m_filterView);
    // The diagram is built from the root down and stops at an unchecked branch, so a checked
    // branch is visible only while all its ancestors are checked as well.
    m_filter.SetEnforceParentChildCheckmark(true);
    connect(&m_filter.GetModel(), &CMOXBranchFilterModel::signalBranchSelectionChanged, this,
            &CMOXGraphicalBranchTreeControl::slotBranchFilterChanged);

    m_branchDiff = new QAction(IconOf(g_ppixmapBranchDiff), QStringLiteral("Branch Differences"), this);
    m_branchInfo = new QAction(IconOf(g_ppixmapProperties), QStringLiteral("Branch Info"), this);
    // Both commands start disabled. They need a suitable selection and also the word of
    // SetBranchCommandsAvailable that somebody handles them.
    m_branchDiff->setEnabled(false);
    m_branchInfo->setEnabled(false);
    connect(m_branchInfo, &QAction::triggered, this, &CMOXGraphicalBranchTreeControl::signalBranchProperties);
    connect(m_branchDiff, &QAction::triggered, this, &CMOXGraphicalBranchTreeControl::signalBranchDiff);

    InitNavView();
    SetupZoomSlider();
    connect(view, &CVRQGraphicsView::signalDragEvent, this, &CMOXGraphicalBranchTreeControl::slotDropEvent);

    m_upper = new CVRQSplitter(Qt::Horizontal, this);
    m_upper->addWidget(Boxed(m_filterView, m_upper));
    m_upper->addWidget(Boxed(view, m_upper));
    // Stretch 0 against 100 gives extra width to the diagram while the filter keeps its size. In
    // the same way the details grow before the navigator below, and the upper half before the
    // lower.
    m_upper->setStretchFactor(0, 0);
    m_upper->setStretchFactor(1, 100);
    m_lower = new CVRQSplitter(Qt::Horizontal, this);
    m_lower->addWidget(Boxed(detailsBanner, m_lower));
    m_lower->addWidget(Boxed(GetNavigatorWidget(), m_lower));
    m_lower->setStretchFactor(0, 100);
    m_lower->setStretchFactor(1, 0);
    m_main = new CVRQSplitter(Qt::Vertical, this);
    m_main->addWidget(m_upper);
    m_main->addWidget(m_lower);
    m_main->setStretchFactor(0, 100);
    m_main->setStretchFactor(1, 0);
    connect(m_upper, &QSplitter::splitterMoved, this, &CMOXGraphicalBranchTreeControl::slotResizeUpperSplitter);
    // A splitter's handle 1 lies between its first and second widget, so it can be fetched only
    // after both were added. The filter is installed on these two handles alone; the upper
    // splitter reports through splitterMoved.
    for (QSplitter* splitter : {static_cast<QSplitter*>(m_main), static_cast<QSplitter*>(m_lower)})
        if (QSplitterHandle* handle = splitter->handle(1)) handle->installEventFilter(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(GetTitle());
    outer->addWidget(GetInfoBanner());
    outer->addWidget(m_main);

    m_menu = new QMenu(this);
    m_menu->addAction(m_branchDiff);
    m_menu->addAction(m_branchInfo);
    view->SetContextMenu(m_menu);
}

CMOXGraphicalBranchTreeControl::~CMOXGraphicalBranchTreeControl() {
    // The scene's boxes go before the filter model they were drawn from.
    ClearModel();
}

// The selection is evaluated again at once, so the actions follow the new flags without waiting
// for a click. If no scene is set yet, the flags take effect at the next selection change.
void CMOXGraphicalBranchTreeControl::SetBranchCommandsAvailable(bool info, bool diff) {
    m_infoAvailable = info;
    m_diffAvailable = diff;
    slotNodeSelectionChanged();
}

void CMOXGraphicalBranchTreeControl::Init(CMOXClientDoc* doc, uint32_t branchID, const CZQString& mainline) {
    m_doc = doc;
    m_branchID = branchID;
    m_mainline = mainline;
    // The refresh has to come first, since it puts the branches into the filter where the calls
    // below look for branchID. Without a document or connection it returns early and the filter
    // stays as it was.
    slotRefreshData();
    m_filter.SelectBranch(branchID);
    m_filter.SetBranchAndAncestorsChecked(branchID, true);
    m_filter.ExpandMainline();
    m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
}

void CMOXGraphicalBranchTreeControl::InitAfterShow() {
    // Runs the layout and resize events still queued from showing the window, so the column and
    // navigator adjustments below work with real sizes and not with those from before the window
    // was laid out.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
    SetupZoomSlider();
    GetMainView()->setMinimumSize(200, 150);
    slotNavSplitterMouseReleased();
}

void CMOXGraphicalBranchTreeControl::slotRefreshData() {
    if (!m_doc || !m_doc->Comms()) return;
    const CMOXUserOptions& options = m_doc->GetUserOptions();
    m_filter.ShowHiddenBranches(options.GetShowHiddenBranches());
    m_filter.HideSnapshotBranches(options.GetHideSnapshotBranches());
    CMOXBranchList* list = nullptr;
    // A failed fetch is not told: the diagram is drawn again from the
    // branches already known.
    m_doc->Comms()->GetBranchList(m_mainline, list, nullptr);
    // The pointer starts as null and is the only sign of success looked at here, so a fetch
    // without a result leaves the filter's contents untouched. The redraw after it is
    // unconditional, so changed display options are applied in that case too.
    if (list) m_filter.PopulateOrUpdateModel(list);
    slotBranchFilterChanged();
}

void CMOXGraphicalBranchTreeControl::slotBranchFilterChanged() {
    CVRQGraphicsView* view = GetMainView();
    // The positions are read before the new scene replaces the old one and set again once it is in
    // place. A scroll bar clamps its value: if it stood at 300 and the smaller diagram allows only
    // 120, it ends at 120.
    const int h = view->horizontalScrollBar()->value();
    const int v = view->verticalScrollBar()->value();
    auto* scene = new CMOXGraphicalBranchTreeModel(&m_filter.GetModel());
    // The layout is finished before the view receives the scene, so the view is given the final
    // scene rectangle. The selection connection is made for each new scene, because the old
    // connection belongs to the scene being replaced.
    scene->DoLayout();
    SetModel(scene);
    view->setMinimumSize(200, 150);
    connect(scene, &QGraphicsScene::selectionChanged, this, &CMOXGraphicalBranchTreeControl::slotNodeSelectionChanged);
    view->horizontalScrollBar()->setValue(h);
    view->verticalScrollBar()->setValue(v);
}

void CMOXGraphicalBranchTreeControl::slotResizeUpperSplitter(int, int index) {
    // Index 1 is the handle between the filter and the diagram; the columns are fitted again after
    // it moves.
    if (index == 1) m_filterView->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Reacts when the mouse button is released, not at each step of a drag. The event is still passed
// to the base class, whose answer decides whether it goes on to the handle.
bool CMOXGraphicalBranchTreeControl::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && m_main && m_lower &&
        (object == m_main->handle(1) || object == m_lower->handle(1)))
        slotNavSplitterMouseReleased();
    return CVRQGraphicsControl::eventFilter(object, event);
}

void CMOXGraphicalBranchTreeControl::slotNodeSelectionChanged() {
    // A scene being replaced tells of its boxes leaving the selection after
    // the view let it go; the details and commands stay as they were.
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    if (!scene) return;
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    // One selected branch fills the details and the banner and may enable Branch Info. Any other
    // number clears both and disables it; exactly two may enable Branch Differences.
    if (selected.size() == 1) {
        auto* node = dynamic_cast<CMOXGraphicalBranchTreeNode*>(selected.first());
        if (node && node->GetBranch()) {
            m_details->slotNodeSelected(node);
            GetInfoBanner()->GetLabel()->setText(ToShownQString(node->GetBranch()->m_name));
        } else {
            m_details->slotReset();
            GetInfoBanner()->GetLabel()->clear();
        }
        m_branchInfo->setEnabled(m_infoAvailable);
        m_branchDiff->setEnabled(false);
        return;
    }
    m_details->slotReset();
    GetInfoBanner()->GetLabel()->clear();
    m_branchInfo->setEnabled(false);
    m_branchDiff->setEnabled(m_diffAvailable && selected.size() == 2);
}

void CMOXGraphicalBranchTreeControl::slotDropEvent(CVRQGraphicsNode* node) {
    if (!node || !m_diffAvailable) return;
    // The box dropped on joins the selection before the signal goes out, so a directly connected
    // handler finds it through GetSelectedBranchList together with what was already selected.
    // Selecting it also runs slotNodeSelectionChanged first.
    node->setSelected(true);
    emit signalBranchDiff();
    node->setSelected(false);
}

// The list is emptied even when there is no scene, so the result replaces earlier contents and
// never adds to them. It holds clones, which stay valid after the diagram is rebuilt.
void CMOXGraphicalBranchTreeControl::GetSelectedBranchList(CMOXBranchList& list) const {
    list.EmptyListAndDeleteContents();
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    if (!scene) return;
    for (QGraphicsItem* item : scene->selectedItems())
        if (auto* node = dynamic_cast<CMOXGraphicalBranchTreeNode*>(item))
            if (node->GetBranch()) list.AddMOXBranchToList(node->GetBranch()->Clone());
}

namespace {

// The image encoded in the format its name's suffix names, then written to a
// file beside the target that is renamed over it: a failed encoding or
// write leaves a file already there as it was.
bool WriteImageReplacing(const QImage& image, const QString& path) {
    // Only the last suffix counts, in lower case: "Tree.v2.PNG" is written as png. A name without
    // a suffix is refused before anything is encoded, and a format that Qt cannot write makes the
    // save into the buffer fail.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format.constData())) return false;
    return ReplaceFileContents(CZQStringFromQString(path), bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

bool CMOXGraphicalBranchTreeControl::SaveImage(const QString& path) {
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    // Having nothing to save counts as success, so no error box appears.
    if (!scene || path.isEmpty()) return true;
    CVRQGraphicsGridView* grid = GetGridView();
    if (grid) grid->HideLegend();
    // The list is kept because clearing the selection loses it. With the legend hidden and nothing
    // selected, neither shows up in the picture; both are put back below, and the selection
    // signals then fill the details again.
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    scene->clearSelection();
    const QRectF rect = scene->sceneRect();
    // The size is the scene rectangle cut to whole pixels, one image pixel per scene unit. An
    // empty size, or one too large to allocate, gives a null image, which skips the drawing and
    // ends in the error message.
    QImage image(static_cast<int>(rect.width()), static_cast<int>(rect.height()), QImage::Format_ARGB32_Premultiplied);
    bool saved = false;
    if (!image.isNull()) {
        // A new QImage has undefined contents, so it needs a background before anything is drawn
        // on it.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is encoded, as painting on it must
            // be finished by then.
            QPainter painter(&image);
            RenderScene(scene, painter, QRectF(0, 0, image.width(), image.height()));
        }
    }
    // The view is restored before the file is written and before an error box can open, so the
    // user sees the diagram as it was behind the message.
    for (QGraphicsItem* item : selected) item->setSelected(true);
    if (grid) grid->ShowLegend();
    if (!image.isNull()) saved = WriteImageReplacing(image, path);
    if (!saved)
        VRMessageBox(CZQString("Error: Failed to save the image. Select a smaller number of branches to reduce the "
                               "image size and try again."),
                     this, QMessageBox::Critical, nullptr, CZQString(kMOXProductName));
    return saved;
}

void CMOXGraphicalBranchTreeControl::slotSaveAs() {
    QFileDialog dialog(this, QStringLiteral("Save graphical branch tree"),
                       QDir::homePath() + QStringLiteral("/GraphicalBranchTree.png"),
                       QStringLiteral("Images (*.png)"));
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QDir::homePath() + QStringLiteral("/GraphicalBranchTree.png"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty()) SaveImage(files.first());
}

double CMOXGraphicalBranchTreeControl::PrintScale(const QRect& page, const QRectF& scene) {
    const double W = page.right() + 1 - page.left();
    const double H = page.bottom() + 1 - page.top();
    const int w = static_cast<int>(scene.width());
    const int h = static_cast<int>(scene.height());
    double scale = 1.0;
    if (w > 0) scale = qMin(scale, (W - 2 * page.left()) / w);
    if (h > 0) scale = qMin(scale, (H - 2 * page.top()) / h);
    return scale;
}

void CMOXGraphicalBranchTreeControl::slotPrintPreview() {
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The preview asks for its pages through this signal, possibly several times while it is open,
    // for example after a change of orientation. The slot therefore has to draw everything from
    // scratch on each call.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            &CMOXGraphicalBranchTreeControl::slotPrintPreviewRequested);
    dialog.exec();
    disconnect(&dialog, &QPrintPreviewDialog::paintRequested, this,
               &CMOXGraphicalBranchTreeControl::slotPrintPreviewRequested);
}

void CMOXGraphicalBranchTreeControl::slotPrintPreviewRequested(QPrinter* printer) {
    QGraphicsScene* scene = GetMainView() ? GetMainView()->scene() : nullptr;
    if (!printer || !scene) return;
    CVRQGraphicsGridView* grid = GetGridView();
    if (grid) grid->HideLegend();
    // As in SaveImage, the selection and the legend are taken away for the drawing and put back
    // once the painter has ended.
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    scene->clearSelection();
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    const double W = page.right() + 1 - page.left();
    const double H = page.bottom() + 1 - page.top();
    const QRectF rect = scene->sceneRect();
    const double scale = PrintScale(page, rect);
    {
        QPainter painter(printer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipping(true);
        painter.drawLine(QPointF(0, 0), QPointF(W, 0));
        painter.drawLine(QPointF(0, H), QPointF(W, H));
        // Drawing begins at the page's left and top offset, which is why PrintScale subtracts each
        // offset twice: the far side gets the same gap. With scale 0.5, a scene of 1440 by 510
        // becomes 720 by 255 at 40, 40 and ends at 760 of 800.
        RenderScene(scene, painter,
                    QRectF(page.left(), page.top(), static_cast<int>(rect.width()) * scale,
                           static_cast<int>(rect.height()) * scale));
    }
    for (QGraphicsItem* item : selected) item->setSelected(true);
    if (grid) grid->ShowLegend();
}

// ---------------------------------------------------------------- window

void Ui::GraphicalBranchTree::setupUi(QMainWindow* window) {
    window->setObjectName(QStringLiteral("GraphicalBranchTree"));
    window->resize(646, 429);
    m_CentralWidget = new QWidget(window);
    m_CentralWidget->setObjectName(QStringLiteral("m_CentralWidget"));
    gridLayout = new QGridLayout(m_CentralWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGraphicalBranchTreeControl = new CMOXGraphicalBranchTreeControl(m_CentralWidget);
    m_pGraphicalBranchTreeControl->setObjectName(QStringLiteral("m_pGraphicalBranchTreeControl"));
    // The control spans all three columns. In the row below, the expanding spacer in the third
    // column takes the spare width, so the two buttons stay together on the left.
    gridLayout->addWidget(m_pGraphicalBranchTreeControl, 0, 0, 1, 3);
    m_buttonSaveAs = new QPushButton(IconOf(g_ppixmapSave), QStringLiteral("Save As..."), m_CentralWidget);
    m_buttonSaveAs->setObjectName(QStringLiteral("m_buttonSaveAs"));
    gridLayout->addWidget(m_buttonSaveAs, 1, 0);
    m_buttonPrint = new QPushButton(IconOf(g_ppixmapPrint), QStringLiteral("Print..."), m_CentralWidget);
    m_buttonPrint->setObjectName(QStringLiteral("m_buttonPrint"));
    gridLayout->addWidget(m_buttonPrint, 1, 1);
    gridLayout->addItem(new QSpacerItem(430, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    window->setCentralWidget(m_CentralWidget);
    window->setWindowTitle(QStringLiteral("MainWindow"));
}

CMOXGraphicalBranchTreeWindow::CMOXGraphicalBranchTreeWindow(QWidget* parent, MOXMainWindowHost* mainWindow,
                                                             uint32_t branchID, const CZQString& mainline)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_GraphicalBranchTreeWindow) {
    // Has to run before the rest, as it creates the control and the buttons used below. The title
    // it sets is a placeholder, replaced on the next line.
    setupUi(this);
    setWindowTitle(QStringLiteral("Graphical Branch Tree"));
    setWindowIcon(IconOf(g_ppixmapGraphicalBranchTree));
    m_pGraphicalBranchTreeControl->Init(mainWindow, branchID, mainline);
    connect(m_buttonPrint, &QPushButton::released, m_pGraphicalBranchTreeControl,
            &CMOXGraphicalBranchTreeControl::slotPrintPreview);
    connect(m_buttonSaveAs, &QPushButton::released, m_pGraphicalBranchTreeControl,
            &CMOXGraphicalBranchTreeControl::slotSaveAs);
    // Branch Info and Branch Differences are the main window's; while it has
    // no handler for one, that command stays disabled here too.
    bool info = false, diff = false;
    if (QObject* window = mainWindow ? mainWindow->HostWindow() : nullptr) {
        // The slot is looked up first, because a connect by name to a missing slot fails only at
        // run time with a warning. Since names are matched as text, renaming the main window's
        // slot still compiles but leaves the command disabled here.
        info = window->metaObject()->indexOfSlot("slotactionBranchProperties()") >= 0 &&
               connect(m_pGraphicalBranchTreeControl, SIGNAL(signalBranchProperties()), window,
                       SLOT(slotactionBranchProperties()));
        diff = window->metaObject()->indexOfSlot("slotactionBranchDiff()") >= 0 &&
               connect(m_pGraphicalBranchTreeControl, SIGNAL(signalBranchDiff()), window,
                       SLOT(slotactionBranchDiff()));
    }
    m_pGraphicalBranchTreeControl->SetBranchCommandsAvailable(info, diff);
    SetQtMacSizeFix(m_buttonSaveAs);
    SetQtMacSizeFix(m_buttonPrint);
}

CMOXGraphicalBranchTreeWindow::~CMOXGraphicalBranchTreeWindow() = default;

void CMOXGraphicalBranchTreeWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Assigning drops whatever the vector held. Size and position are declared even if there is no
    // control; the splitters need one.
    parts = {CMOXLayoutPart::SizeBeforePosition(), CMOXLayoutPart::Position()};
    CMOXGraphicalBranchTreeControl* control = m_pGraphicalBranchTreeControl;
    if (!control) return;
    parts.push_back(CMOXLayoutPart::Splitter(control->GetUpperSplitter()));
    parts.push_back(CMOXLayoutPart::Splitter(control->GetLowerSplitter()));
    parts.push_back(CMOXLayoutPart::Splitter(control->GetMainSplitter()));
}

void CMOXGraphicalBranchTreeWindow::show() {
    // The base class shows the window first, because InitAfterShow measures widgets that must
    // already be visible.
    CVRMDIWindow::show();
    m_pGraphicalBranchTreeControl->InitAfterShow();
    auto* main = dynamic_cast<MOXMainWindowHost*>(GetClientDoc());
    BuildDialogConfigurationIfNeeded();
    // Only a window without a saved layout is moved to the corner, and only in docked mode. The
    // move goes to the surrounding sub-window frame, since that is what has a position inside the
    // MDI area.
    const bool saved = GetConfiguration() && GetConfiguration()->FindConfigurationForDialog(GetClientDoc());
    if (!saved && main && main->IsDockedUIMode())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(0, 0);
}

// Fetches the branches again and draws a new scene: check marks stay with the filter and the
// scroll position is restored, but the new boxes start unselected.
void CMOXGraphicalBranchTreeWindow::RefreshView() { m_pGraphicalBranchTreeControl->slotRefreshData(); }

void CMOXGraphicalBranchTreeWindow::GetSelectedBranchList(CMOXBranchList& list) const {
    m_pGraphicalBranchTreeControl->GetSelectedBranchList(list);
}
