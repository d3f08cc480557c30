// The graphical version history of one file: its versions across the
// branches of a mainline as a grid, one row per checked branch of the
// branch filter beside it, one column per local date on which a shown
// branch has versions (as wide as the most versions any shown branch has
// that day), bands between consecutive versions of a branch and thin grey
// arrows from the versions that were promoted, rebased, added or
// duplicated into another branch. A details pane shows the selected
// version; Get, View File..., Differences... and Show Source Version act on
// the selection.
//
// CMOXGraphicsControl: the frame of the branch diagrams (header images and
//   the title's text). CMOXGraphicsSplitterEventFilter reports a mouse
//   release on a splitter handle.
// CMOXGraphicalHistoryDetailsWidget: the selected version's facts.
// CMOXGraphicalHistoryControl: the diagram with its filter, details and
//   navigator. The rows (CMOXGraphicalHistoryBranchItem) live as long as the
//   control, so each branch is read once per refresh and the selection
//   survives the scene being built again.
#pragma once

#include <cstdint>
#include <memory>

#include <QScrollArea>

#include "foundation/text/CZQString.h"
#include "gui/branchtree/CMOXBranchFilter.h"
#include "gui/framework/graphics/CVRQDetailsArea.h"
#include "gui/framework/graphics/CVRQGraphicsControl.h"

class CMOXArchiveObjLocationDataList;
class CMOXBranch;
class CMOXBranchList;
class CMOXClientDoc;
class CMOXFileListObj;
class CMOXGraphicalHistoryBranchItemList;
class CMOXGraphicalHistoryNode;
class CVRQGraphicsGridView;
class CVRQGraphicsNode;
class CVRQSplitter;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;

class CMOXGraphicsControl : public CVRQGraphicsControl {
    Q_OBJECT

public:
    CMOXGraphicsControl(CVRQGraphicsView* mainView, QWidget* parent = nullptr);
    CMOXGraphicsControl(CVRQGraphicsView* mainView, QGraphicsScene* scene, CVRQGraphicsControlTitle* title,
                        CVRQGraphicsControlInfoBanner* banner, CVRQGraphicsView* columnView, QWidget* rowView,
                        QWidget* navigatorWidget, QWidget* detailWidget, QWidget* parent = nullptr);

    // The title's corner and tile images, and the banners' image.
    void SetupHeaderImages();
    void SetBannerTitle(const CZQString& title);
};

class CMOXGraphicsSplitterEventFilter : public QObject {
    Q_OBJECT

public:
    explicit CMOXGraphicsSplitterEventFilter(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* object, QEvent* event) override;

signals:
    void signalMouseReleaseEventProcessed();
};

class CMOXGraphicalHistoryDetailsWidget : public CVRQDetailsArea {
    Q_OBJECT

public:
    explicit CMOXGraphicalHistoryDetailsWidget(QWidget* parent = nullptr);
    void ShowThumbnailPreview(bool show);

    QLineEdit* m_editAction;
    QLineEdit* m_editBranch;
    QLineEdit* m_editVersion;
    QLineEdit* m_editUser;
    QLineEdit* m_editTimestamp;
    QLineEdit* m_editChangelist;
    QTextEdit* m_editComment;
    QLabel* m_labelThumbnailCaption;
    QLabel* m_labelThumbnail;

public slots:
    void slotNodeSelected(const CMOXGraphicalHistoryNode* node);
    void slotReset();
};

class CMOXGraphicalHistoryControl : public CMOXGraphicsControl {
    Q_OBJECT

public:
    explicit CMOXGraphicalHistoryControl(QWidget* parent = nullptr);
    ~CMOXGraphicalHistoryControl() override;

    void Init(CMOXClientDoc* doc, const CMOXFileListObj* file, uint32_t branchID, const CZQString& mainline);
    // Reads the branches and the file's places again; with reloadAll every
    // row is read again, else only the rows missing.
    void RefreshData(bool reloadAll);
    void InitAfterShown();
    void ClearModel() override;
    // Rebuilds the scene from the loaded rows of the checked branches.
    void BuildNewDataModel(const CMOXBranchList* checked);
    // Reads one branch's versions into its row.
    void LoadEventDataForBranch(const CMOXBranch* branch);

    CMOXBranchFilterController& GetFilterController() { return m_filter; }
    CMOXBranchFilterTreeView* GetFilterView() const { return m_filterView; }
    CMOXGraphicalHistoryDetailsWidget* GetDetails() const { return m_details; }
    // The loaded rows, one per branch read.
    CMOXGraphicalHistoryBranchItemList* GetBranchItems() const { return m_items.get(); }
    const CMOXBranchList* GetBranchList() const { return m_branches.get(); }
    const CMOXFileListObj* GetFile() const { return m_file.get(); }
    const CZQString& GetMainlineName() const { return m_mainline; }
    bool IsGraphicFile() const { return m_graphicFile; }
    QAction* GetGetAction() const { return m_get; }
    QAction* GetViewFileAction() const { return m_viewFile; }
    QAction* GetDiffAction() const { return m_diff; }
    QAction* GetShowSourceAction() const { return m_showSource; }
    QMenu* GetNodeMenu() const { return m_menu; }
    CVRQSplitter* GetUpperSplitter() const { return m_upper; }
    CVRQSplitter* GetLowerSplitter() const { return m_lower; }
    CVRQSplitter* GetMainSplitter() const { return m_main; }
    const QString& GetTitleText() const { return m_titleText; }
    // Image writing of Save As after the name was chosen; false (with the
    // message shown) when it could not be saved.
    bool SaveImage(const QString& path);

public slots:
    void slotSaveAs();
    void slotResizeUpperSplitter(int position, int index);
    void slotActionGet();
    void slotActionViewFile();
    void slotActionDiff();
    void slotNodeSelectionChanged();
    void slotBranchFilterChanged();
    void slotActionShowSourceVersion();
    void slotDropEvent(CVRQGraphicsNode* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeCtrls();
    void SetupLayout();
    QList<CMOXGraphicalHistoryNode*> SelectedNodes() const;
    // The file's full path on the node's branch, with the branch; false
    // without a place there.
    bool PathOnBranch(const CMOXBranch* branch, CZQString& repositoryPath, CZQString& fileName) const;
    void Critical(const char* text);

    CZQString m_mainline;
    uint32_t m_branchID = 0xFFFFFFFFu;
    bool m_graphicFile = false;
    std::unique_ptr<CMOXArchiveObjLocationDataList> m_locations;
    CMOXBranchFilterTreeView* m_filterView = nullptr;
    CMOXBranchFilterController m_filter;
    std::unique_ptr<CMOXBranchList> m_branches;
    CMOXClientDoc* m_doc = nullptr;
    std::unique_ptr<CMOXFileListObj> m_file;
    std::unique_ptr<CMOXGraphicalHistoryBranchItemList> m_items;
    CMOXGraphicalHistoryDetailsWidget* m_details = nullptr;
    QAction* m_get = nullptr;
    QAction* m_viewFile = nullptr;
    QAction* m_diff = nullptr;
    QAction* m_showSource = nullptr;
    QMenu* m_menu = nullptr;
    CVRQSplitter* m_lower = nullptr;
    CVRQSplitter* m_upper = nullptr;
    CVRQSplitter* m_main = nullptr;
    QString m_titleText;
};
