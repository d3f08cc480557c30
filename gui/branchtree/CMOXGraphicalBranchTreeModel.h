// The graphical branch tree: one mainline's checked branches as boxes, a
// line from each parent box to each child box, the mainline at the top and
// each generation 50 pixels lower, each parent centred over the width
// reserved for its descendants.
//
// CMOXGraphicalBranchTreeNode: one branch's box (90 to 160 pixels wide, 30
//   high) with a copy of the branch, its name (cut with "..." when too wide)
//   and a tooltip shown as plain text.
// CMOXGraphicalBranchTreeModel: the scene, built once by DoLayout from the
//   branch filter's check marks and never updated; every change builds a
//   new one.
#pragma once

#include <cstdint>
#include <vector>

#include <QGraphicsScene>
#include <QModelIndex>

#include "foundation/text/CZQString.h"
#include "gui/framework/graphics/CVRQGraphicsItems.h"

class CMOXBranch;
class CMOXBranchFilterModel;
class QFontMetrics;
class QGraphicsTextItem;

class CMOXGraphicalBranchTreeNode : public CVRQGraphicsRectNode {
public:
    // Takes the branch copy.
    explicit CMOXGraphicalBranchTreeNode(CMOXBranch* branch);
    ~CMOXGraphicalBranchTreeNode() override;

    void InitNode();
    void PopulateNodeData();
    // "Mainline", "Workspace", "Baseline", "Snapshot" or "Unknown"; empty
    // without a branch.
    CZQString GetBranchType() const;
    void CalculateWidthRecursively();
    void clearChildList();

    const CMOXBranch* GetBranch() const { return m_branch; }
    std::vector<CMOXGraphicalBranchTreeNode*>& GetChildren() { return m_children; }
    int GetSubtreeWidth() const { return m_subtreeWidth; }
    // The tooltip's text before it was made safe for Qt's rich-text tooltips.
    const QString& GetPlainToolTip() const { return m_plainToolTip; }

    // The longest prefix narrower than limit found by the two-way search
    // from limit / average character width characters.
    static QString ShortenToWidth(const QString& text, const QFontMetrics& metrics, int limit);
    // Word-wrapped to the width; from the eighth line break on cut 3
    // characters before it, with "...".
    static QString WrapComment(const QString& text, const QFontMetrics& metrics, int width);

private:
    CMOXBranch* m_branch;
    std::vector<CMOXGraphicalBranchTreeNode*> m_children;
    int m_subtreeWidth = 0;
    QString m_plainToolTip;
};

class CMOXGraphicalBranchTreeModel : public QGraphicsScene {
    Q_OBJECT

public:
    CMOXGraphicalBranchTreeModel(CMOXBranchFilterModel* filterModel, QObject* parent = nullptr);
    ~CMOXGraphicalBranchTreeModel() override;

    void DoLayout();
    void BuildBranchTree();
    CMOXGraphicalBranchTreeNode* CreateNodeFromModelIndex(const QModelIndex& index) const;
    void BuildBranchTreeRecursively(CMOXGraphicalBranchTreeNode* node, const QModelIndex& index);
    void CreateEdge(CMOXGraphicalBranchTreeNode* parent, CMOXGraphicalBranchTreeNode* child);
    void DrawBranchTreeRecursively(CMOXGraphicalBranchTreeNode* node, int x, int y);

    CMOXGraphicalBranchTreeNode* GetRoot() const { return m_root; }
    const std::vector<CVRQGraphicsEdge*>& GetEdgeList() const { return m_edges; }
    QGraphicsTextItem* GetAnchor() const { return m_anchor; }

private:
    CMOXBranchFilterModel* m_filterModel;
    CMOXGraphicalBranchTreeNode* m_root = nullptr;
    std::vector<CVRQGraphicsEdge*> m_edges;
    QGraphicsTextItem* m_anchor = nullptr;
};
