// The pieces of the graphical version history: one row per branch, one node
// per version on that row, bands between consecutive versions of a branch
// and arrows from a version on one branch to the version on another branch
// that it was promoted, rebased, added or duplicated into.
//
// CMOXGraphicalHistoryNode: one version, drawn as an 80 x 30 rounded box. It
//   owns its event, its version record and its thumbnail.
// CMOXGraphicalHistoryBranchItem: one branch row: the branch and the file as
//   read on it (both owned), the nodes (oldest first), the bands and the
//   arrows that start at its nodes (all owned; every edge is also listed on
//   its start node), and the number of nodes per local date.
// CMOXGraphicalHistoryBranchItemList: the rows sorted by branch record id
//   (unsigned); it owns them.
#pragma once

#include <cstdint>
#include <map>

#include <QDate>
#include <QList>
#include <QString>

#include "foundation/containers/USortedList.h"
#include "gui/framework/graphics/CVRQGraphicsItems.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXEvent;
class CMOXGraphicalHistoryBranchItem;
class CMOXGraphicalHistoryBranchItemList;
class CMOXVersionInfo;
class CRepositoryFile;
class CVRThumbnail;
class CVRThumbnailList;
class CZQStringList;
class QFont;

// How a cross-branch arrow is drawn: promote solid, add from branch and
// rebase dotted, duplicate changes dash-dot.
enum eCrossBranchEdgeType : int {
    kCrossBranchEdgePromote = 0,
    kCrossBranchEdgeAddFromBranch = 1,
    kCrossBranchEdgeDuplicateChanges = 2,
};

class CMOXGraphicalHistoryNode : public CVRQGraphicsRectNode {
public:
    // Takes the event and the version record (may be null).
    CMOXGraphicalHistoryNode(CMOXEvent* event, CMOXVersionInfo* info, CMOXGraphicalHistoryBranchItem* item);
    ~CMOXGraphicalHistoryNode() override;
    CMOXGraphicalHistoryNode(const CMOXGraphicalHistoryNode&) = delete;
    CMOXGraphicalHistoryNode& operator=(const CMOXGraphicalHistoryNode&) = delete;

    const CMOXEvent* GetEvent() const { return m_event; }
    const CMOXVersionInfo* GetVersionInfo() const { return m_versionInfo; }
    CMOXGraphicalHistoryBranchItem* GetBranchItem() const { return m_branchItem; }
    const CVRThumbnail* GetThumbnail() const { return m_thumbnail; }
    // Deletes the previous thumbnail and keeps this one.
    void SetThumbnail(CVRThumbnail* thumbnail);
    // The event's version read as a decimal number; 0 without an event.
    int GetVersionNumber() const;

    // "Version: ", "Action: ", "User: " and "- comment" on four lines, the
    // comment wrapped to 384 pixels in the font and cut to eight lines.
    static QString ToolTipText(const CMOXEvent& event, const QFont& font);
    // The action name of the details and the tool tip.
    static QString ActionText(const CMOXEvent& event);

private:
    void InitNode();
    void PopulateNodeData();

    CMOXEvent* m_event;
    CMOXVersionInfo* m_versionInfo;
    CMOXGraphicalHistoryBranchItem* m_branchItem;
    CVRThumbnail* m_thumbnail = nullptr;
};

class CMOXGraphicalHistoryBranchItem {
public:
    // Takes both and builds the node list.
    CMOXGraphicalHistoryBranchItem(CRepositoryFile* file, CMOXBranch* branch);
    virtual ~CMOXGraphicalHistoryBranchItem();
    CMOXGraphicalHistoryBranchItem(const CMOXGraphicalHistoryBranchItem&) = delete;
    CMOXGraphicalHistoryBranchItem& operator=(const CMOXGraphicalHistoryBranchItem&) = delete;

    // Replaces the branch and the file (taken); the nodes stay, and the
    // file's newer versions are added after them.
    void UpdateBranchItem(CRepositoryFile* file, CMOXBranch* branch);
    // Appends a node for each event that makes a version higher than the
    // last node's; the file's events are consumed.
    void BuildNodeList();
    // The arrows, then the bands, then the nodes, each deleted.
    void ClearNodeList();
    // A band from the older to the newer node; null without both.
    CVRQGraphicsEdge* CreateHorizontalEdge(CMOXGraphicalHistoryNode* from, CMOXGraphicalHistoryNode* to);
    // An arrow from this row's node of the version to the target; null when
    // this row has no node carrying exactly that version, or without target.
    CVRQGraphicsEdge* CreateCrossBranchEdge(int sourceVersion, CMOXGraphicalHistoryNode* target,
                                            eCrossBranchEdgeType type);
    // Asks the rows of the source branches of this row's cross-branch
    // events for their arrows (only checked branches that have a row).
    void BuildCrossBranchEdges(const CMOXGraphicalHistoryBranchItemList* items, const CMOXBranchList* checked,
                               const CMOXBranchList* allBranches);
    void ClearCrossBranchEdgeList();
    void ClearNodeSelection();
    // Empties the list, then the versions of the nodes without a thumbnail.
    void GetListOfNodesMissingThumbnails(CZQStringList& versions) const;
    // The parallel lists of a thumbnails reply: each node carrying exactly a
    // listed version at that position gets a copy of its thumbnail.
    void SetThumbnailsFromList(const CVRThumbnailList& thumbnails, const CZQStringList& versions);

    const CMOXBranch* GetBranch() const { return m_branch; }
    const CRepositoryFile* GetFile() const { return m_file; }
    const QList<CMOXGraphicalHistoryNode*>& GetNodes() const { return m_nodes; }
    const QList<CVRQGraphicsEdge*>& GetHorizontalEdges() const { return m_horizontalEdges; }
    const QList<CVRQGraphicsEdge*>& GetCrossBranchEdges() const { return m_crossBranchEdges; }
    const std::map<QDate, int>& GetNodesPerDate() const { return m_nodesPerDate; }
    bool GetNeedsReload() const { return m_needsReload; }
    void SetNeedsReload(bool reload) { m_needsReload = reload; }

    // The record id of the branch a cross-branch event came from, or
    // 0xFFFFFFFF: the parent of the node's branch (3, 5, 6), the version
    // record's other branch when it is marked (0x20) or else the branch of
    // that name (13, 14), the event's own source branch (35).
    static uint32_t GetSourceBranchIdForCrossBranchEvent(const CMOXBranchList* branches, const CMOXBranch* branch,
                                                         const CMOXEvent* event, const CMOXVersionInfo* info);
    // The arrow kind of an event type, or -1 for a type that draws none.
    static int CrossBranchEdgeTypeOf(int eventType);

private:
    CMOXBranch* m_branch;
    CRepositoryFile* m_file;
    QList<CMOXGraphicalHistoryNode*> m_nodes;
    QList<CVRQGraphicsEdge*> m_horizontalEdges;
    QList<CVRQGraphicsEdge*> m_crossBranchEdges;
    std::map<QDate, int> m_nodesPerDate;
    bool m_needsReload = false;
};

class CMOXGraphicalHistoryBranchItemList : public USortedList {
public:
    CMOXGraphicalHistoryBranchItemList();
    ~CMOXGraphicalHistoryBranchItemList() override;
    CMOXGraphicalHistoryBranchItemList(const CMOXGraphicalHistoryBranchItemList&) = delete;
    CMOXGraphicalHistoryBranchItemList& operator=(const CMOXGraphicalHistoryBranchItemList&) = delete;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override { return 8; }

    // Takes the item into its sorted place; false for null.
    virtual bool AddBranchItemToList(CMOXGraphicalHistoryBranchItem* item);
    // 1-based; null out of range.
    const CMOXGraphicalHistoryBranchItem* FetchBranchItemAt(uint32_t index) const;
    CMOXGraphicalHistoryBranchItem* FetchNonConstBranchItemAt(uint32_t index) const;
    CMOXGraphicalHistoryBranchItem* FindBranchItemByID(uint32_t branchID) const;
    void EmptyListAndDeleteContents();
};
