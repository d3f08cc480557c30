/*
 * Turns the checked rows of a branch filter into a diagram of boxes joined by lines. DoLayout
 * drives the work in a fixed order: build boxes and lines from the filter, measure each subtree
 * from the leaves up, then place the boxes from the root down using those widths. A box owns its
 * child boxes and its branch copy, so deleting the root frees the whole tree, while the lines sit
 * in one flat list that the scene deletes itself.
 */
#include "gui/branchtree/CMOXGraphicalBranchTreeModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QTextDocument>
#include <QToolTip>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/branchtree/CMOXBranchFilter.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/MOX_Constants.h"

namespace {
const QColor kLine(130, 130, 130);
}  // namespace

// ---------------------------------------------------------------- node

CMOXGraphicalBranchTreeNode::CMOXGraphicalBranchTreeNode(CMOXBranch* branch) : m_branch(branch) {
    InitNode();
    PopulateNodeData();
}

// Recursive through the children's own destructors, so outside code deletes only the root. The
// branch was handed over in the constructor; deleting a null one does nothing.
CMOXGraphicalBranchTreeNode::~CMOXGraphicalBranchTreeNode() {
    clearChildList();
    delete m_branch;
}

void CMOXGraphicalBranchTreeNode::clearChildList() {
    while (!m_children.empty()) {
        delete m_children.back();
        m_children.pop_back();
    }
}

void CMOXGraphicalBranchTreeNode::InitNode() {
    VRQStyleDiagramBox(*this, 90);
    SetTextPen(QPen(m_branch ? CMOXBranchTreeModel::GetTextColorForBranch(*m_branch) : QColor(Qt::black), 2));
}

// Starts from a guess, limit divided by the average character width, then measures prefixes one
// character longer or shorter. With limit 108 and an average of 7 the guess is 15 characters.
// Growing ends strictly below the limit, shrinking may end exactly on it. A limit of zero or less
// gives an empty string, so callers can subtract the width of the dots without a check.
QString CMOXGraphicalBranchTreeNode::ShortenToWidth(const QString& text, const QFontMetrics& metrics, int limit) {
    const int average = qMax(1, metrics.averageCharWidth());
    int n = qBound(0, limit / average, text.size());
    if (metrics.horizontalAdvance(text.left(n)) < limit) {
        while (n < text.size() && metrics.horizontalAdvance(text.left(n)) < limit) ++n;
        if (metrics.horizontalAdvance(text.left(n)) >= limit) --n;
    } else {
        while (n > 0 && metrics.horizontalAdvance(text.left(n)) > limit) --n;
    }
    return text.left(qMax(0, n));
}

// Breaks are counted in the wrapped text, so at most eight lines remain. The eighth break goes
// together with the three characters before it: one found at position 400 keeps characters 0 to
// 396 and then adds the dots.
QString CMOXGraphicalBranchTreeNode::WrapComment(const QString& text, const QFontMetrics& metrics, int width) {
    QString wrapped = QtWordWrapDisplayString(text, metrics, width);
    int breaks = 0;
    for (int i = 0; i < wrapped.size(); ++i) {
        if (wrapped.at(i) != QLatin1Char('\n') || ++breaks < 8) continue;
        return wrapped.left(qMax(0, i - 3)) + QStringLiteral("...");
    }
    return wrapped;
}

void CMOXGraphicalBranchTreeNode::PopulateNodeData() {
    if (!m_branch) return;
    const QFont font = GetFont();
    const QFontMetrics box(font);
    const QFontMetrics tip(QToolTip::font());
    const int tipWidth = 128 * tip.averageCharWidth();
    const QString name = ToShownQString(m_branch->m_name);
    const QString dots = QStringLiteral("...");

    QString tipName = name;
    const int limit = tipWidth - box.horizontalAdvance(QStringLiteral("Name: "));
    if (box.horizontalAdvance(name) > limit)
        tipName = ShortenToWidth(name, box, limit - box.horizontalAdvance(dots)) + dots;
    const QString comment = WrapComment(ToShownQText(m_branch->m_comments, true), tip, tipWidth);
    CZQString created;
    m_branch->m_created.GetShortDateTimeLocal(created, false, false);
    // The arg overload with several strings fills all places in one pass, so a "%2" inside a
    // branch name or comment stays ordinary text.
    m_plainToolTip = QStringLiteral("Name: %1\nType: %2\nPath: %3\nCreated: %4\n- %5")
                         .arg(tipName, ToQString(GetBranchType()), ToShownQString(m_branch->m_rootRepositoryPath),
                              ToQString(created), comment);
    setToolTip(VRQPlainToolTip(m_plainToolTip));

    const QPixmap pixmap = CMOXBranchTreeModel::GetPixmapForBranch(*m_branch);
    SetIcon(pixmap.isNull() ? QImage() : pixmap.toImage());

    // The box is 40 pixels wider than its text, within 90 to 160. A name 30 wide gives 70 and so a
    // box of 90; 70 wide gives 110; 130 wide gives 170, so the box stops at 160 and the name with
    // its dots has to fit in the remaining 120.
    const int w = box.horizontalAdvance(name) + 40;
    QString shown = name;
    if (w < 90) {
        SetWidth(90);
    } else if (w <= 160) {
        SetWidth(w);
    } else {
        SetWidth(160);
        shown = ShortenToWidth(name, box, 120 - box.horizontalAdvance(dots)) + dots;
    }
    SetText(shown);
}

CZQString CMOXGraphicalBranchTreeNode::GetBranchType() const {
    if (!m_branch) return CZQString();
    // Both conditions are needed: a branch without a parent but with another record ID is named by
    // its stored type.
    if (m_branch->m_parentBranchID == CMOXBranch::kNoBranchID && m_branch->GetDBRecordID() == 0)
        return CZQString("Mainline");
    return GetBranchTypeNameFromType(m_branch->m_type);
}

// Children come first because their widths are summed here. Each reserves 20 extra pixels, and a
// box wider than that sum keeps its own width: two leaves of 90 reserve 220. Drawing relies on
// this pass, since the width starts at 0.
void CMOXGraphicalBranchTreeNode::CalculateWidthRecursively() {
    int sum = 0;
    for (CMOXGraphicalBranchTreeNode* child : m_children) {
        child->CalculateWidthRecursively();
        sum += child->m_subtreeWidth + 20;
    }
    m_subtreeWidth = qMax(static_cast<int>(GetWidth()), sum);
}

// ---------------------------------------------------------------- scene

CMOXGraphicalBranchTreeModel::CMOXGraphicalBranchTreeModel(CMOXBranchFilterModel* filterModel, QObject* parent)
    : QGraphicsScene(parent), m_filterModel(filterModel) {}

CMOXGraphicalBranchTreeModel::~CMOXGraphicalBranchTreeModel() {
    // The scene would delete its items itself; these are taken out first so
    // that each is deleted once, in this order.
    while (!m_edges.empty()) {
        CVRQGraphicsEdge* edge = m_edges.back();
        m_edges.pop_back();
        if (edge->scene() == this) removeItem(edge);
        delete edge;
    }
    if (m_anchor) {
        if (m_anchor->scene() == this) removeItem(m_anchor);
        delete m_anchor;
    }
    if (m_root) {
        // The list grows while it is read, hence the index: push_back could invalidate an
        // iterator. All boxes leave the scene before the single delete of the root frees them. A
        // tree built without DoLayout was not added to the scene, which the check allows for.
        std::vector<CMOXGraphicalBranchTreeNode*> all{m_root};
        for (size_t i = 0; i < all.size(); ++i)
            for (CMOXGraphicalBranchTreeNode* child : all[i]->GetChildren()) all.push_back(child);
        for (CMOXGraphicalBranchTreeNode* node : all)
            if (node->scene() == this) removeItem(node);
        delete m_root;
    }
}

// Null means the row is not to be drawn; a partially checked row counts as unchecked. The box gets
// a clone of the branch, and the caller must take over the box.
CMOXGraphicalBranchTreeNode* CMOXGraphicalBranchTreeModel::CreateNodeFromModelIndex(const QModelIndex& index) const {
    if (!m_filterModel || !index.isValid()) return nullptr;
    if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked) return nullptr;
    const CMOXBranch* branch = CMOXBranchFilterModel::GetBranchForIndex(index);
    return branch ? new CMOXGraphicalBranchTreeNode(branch->Clone()) : nullptr;
}

void CMOXGraphicalBranchTreeModel::BuildBranchTreeRecursively(CMOXGraphicalBranchTreeNode* node,
                                                              const QModelIndex& index) {
    if (!m_filterModel || !node) return;
    for (int row = 0; row < m_filterModel->rowCount(index); ++row) {
        const QModelIndex childIndex = m_filterModel->index(row, 0, index);
        CMOXGraphicalBranchTreeNode* child = CreateNodeFromModelIndex(childIndex);
        // This skips the whole subtree: a checked branch below an unchecked one is not drawn.
        if (!child) continue;
        CreateEdge(node, child);
        node->GetChildren().push_back(child);
        BuildBranchTreeRecursively(child, childIndex);
    }
}

// Does nothing once a root exists. Only the first top-level row can become the root; if it is
// unchecked, the diagram stays empty.
void CMOXGraphicalBranchTreeModel::BuildBranchTree() {
    if (!m_filterModel || m_root) return;
    const QModelIndex top = m_filterModel->index(0, 0, QModelIndex());
    if (!top.isValid()) return;
    m_root = CreateNodeFromModelIndex(top);
    if (m_root) BuildBranchTreeRecursively(m_root, top);
}

void CMOXGraphicalBranchTreeModel::CreateEdge(CMOXGraphicalBranchTreeNode* parent, CMOXGraphicalBranchTreeNode* child) {
    if (!parent || !child) return;
    auto* edge = new CVRQGraphicsEdge(parent, child);
    edge->SetLineKind(1);
    edge->SetArrowStyle(1);  // no arrow head
    edge->SetLineStyle(Qt::SolidLine);
    edge->setPen(QPen(kLine, 2));
    parent->AddEdge(edge);
    m_edges.push_back(edge);
}

// x is the left end of the strip reserved for this subtree. With two leaves of 90 under a root of
// 90, the strip is 220, so from x 15 the root lands at 15 + 110 - 45 = 80 and the leaves at 15 and
// 120. The 15 pixels between children stay below the 20 reserved for each, so a row cannot outgrow
// its strip.
void CMOXGraphicalBranchTreeModel::DrawBranchTreeRecursively(CMOXGraphicalBranchTreeNode* node, int x, int y) {
    if (!node) return;
    node->setPos(static_cast<int>(x + node->GetSubtreeWidth() / 2 - node->GetWidth() * 0.5), y);
    addItem(node);
    int childX = x;
    for (CMOXGraphicalBranchTreeNode* child : node->GetChildren()) {
        DrawBranchTreeRecursively(child, childX, y + 50);
        childX += child->GetSubtreeWidth() + 15;
    }
}

void CMOXGraphicalBranchTreeModel::DoLayout() {
    BuildBranchTree();
    if (m_root) m_root->CalculateWidthRecursively();
    if (m_anchor) {
        removeItem(m_anchor);
        delete m_anchor;
    }
    // Although hidden, the anchor counts in itemsBoundingRect, so the scene rectangle reaches back
    // to the origin and keeps the margin before the first box at 15, 20. It is also the sole item
    // when there is no root.
    m_anchor = new QGraphicsTextItem(QString());
    m_anchor->setFont(QFont());
    m_anchor->setPos(0, 0);
    m_anchor->setVisible(false);
    addItem(m_anchor);
    DrawBranchTreeRecursively(m_root, 15, 20);
    for (CVRQGraphicsEdge* edge : m_edges) addItem(edge);
    const QRectF bounds = itemsBoundingRect();
    setSceneRect(bounds.x(), bounds.y(), bounds.width() + 10, bounds.height() + 25);
}
