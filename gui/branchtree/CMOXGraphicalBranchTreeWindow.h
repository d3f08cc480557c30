// The graphical branch tree window: one mainline's diagram in the main
// window's document area, beside the branch filter that decides which
// branches are drawn, with a details pane for the selected branch, the
// navigator, Save As (PNG) and Print (through a print preview).
//
// CMOXGraphicalBranchTreeControl: the diagram with its filter, details and
//   navigator; every check-mark change and every refresh builds a new scene.
//   Selecting one box enables "Branch Info", two "Branch Differences", each
//   only while the main window has a handler for it.
// CMOXGraphicalBranchTreeDetailsWidget: the selected branch's facts.
// CMOXGraphicalBranchTreeWindow: the document window (type 65).
//
// Layout: "0|W,H|X,Y|" then the sizes of the upper, lower and main
// splitters (each "a,b,|"). Only version 0 with exactly five segments is
// restored.
#pragma once

#include <cstdint>
#include <memory>

#include <QScrollArea>

#include "foundation/text/CZQString.h"
#include "gui/branchtree/CMOXBranchFilter.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/graphics/CVRQDetailsArea.h"
#include "gui/framework/graphics/CVRQGraphicsControl.h"

class CMOXBranchList;
class CMOXClientDoc;
class MOXMainWindowHost;
class CMOXGraphicalBranchTreeNode;
class CVRQGraphicsGridView;
class CVRQGraphicsNode;
class CVRQSplitter;
class QAction;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTextEdit;

class CMOXGraphicalBranchTreeDetailsWidget : public CVRQDetailsArea {
    Q_OBJECT

public:
    explicit CMOXGraphicalBranchTreeDetailsWidget(QWidget* parent = nullptr);

    QLineEdit* m_editBranch;
    QLineEdit* m_editType;
    QLineEdit* m_editPath;
    QLineEdit* m_editCreated;
    QLineEdit* m_editModified;
    QTextEdit* m_editComment;

public slots:
    void slotNodeSelected(const CMOXGraphicalBranchTreeNode* node);
    void slotReset();
};

class CMOXGraphicalBranchTreeControl : public CVRQGraphicsControl {
    Q_OBJECT

public:
    explicit CMOXGraphicalBranchTreeControl(QWidget* parent = nullptr);
    ~CMOXGraphicalBranchTreeControl() override;

    void Init(CMOXClientDoc* doc, uint32_t branchID, const CZQString& mainline);
    void InitAfterShow();
    // Empties the list, then appends a copy of each selected box's branch.
    void GetSelectedBranchList(CMOXBranchList& list) const;
    // Whether the main window carries out Branch Info and Branch
    // Differences; without a handler the command stays disabled.
    void SetBranchCommandsAvailable(bool info, bool diff);

    // The drawing's scale on a printer page: fits the page less twice its
    // margins, never enlarged.
    static double PrintScale(const QRect& page, const QRectF& scene);

    CMOXBranchFilterController& GetFilterController() { return m_filter; }
    CMOXBranchFilterTreeView* GetFilterView() const { return m_filterView; }
    CMOXGraphicalBranchTreeDetailsWidget* GetDetails() const { return m_details; }
    QAction* GetBranchInfoAction() const { return m_branchInfo; }
    QAction* GetBranchDiffAction() const { return m_branchDiff; }
    QMenu* GetNodeMenu() const { return m_menu; }
    CVRQSplitter* GetUpperSplitter() const { return m_upper; }
    CVRQSplitter* GetLowerSplitter() const { return m_lower; }
    CVRQSplitter* GetMainSplitter() const { return m_main; }
    const CZQString& GetMainlineName() const { return m_mainline; }
    // Image writing of Save As, after the name was chosen; false (with the
    // error message shown) when the image could not be saved.
    bool SaveImage(const QString& path);

signals:
    void signalBranchProperties();
    void signalBranchDiff();

public slots:
    void slotRefreshData();
    void slotBranchFilterChanged();
    void slotResizeUpperSplitter(int position, int index);
    void slotNodeSelectionChanged();
    void slotDropEvent(CVRQGraphicsNode* node);
    void slotSaveAs();
    void slotPrintPreview();
    void slotPrintPreviewRequested(QPrinter* printer);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CMOXBranchFilterController m_filter;
    CMOXBranchFilterTreeView* m_filterView = nullptr;
    CMOXClientDoc* m_doc = nullptr;
    CMOXGraphicalBranchTreeDetailsWidget* m_details = nullptr;
    CZQString m_mainline;
    uint32_t m_branchID = 0xFFFFFFFFu;
    QAction* m_branchDiff = nullptr;
    QAction* m_branchInfo = nullptr;
    QMenu* m_menu = nullptr;
    CVRQSplitter* m_lower = nullptr;
    CVRQSplitter* m_upper = nullptr;
    CVRQSplitter* m_main = nullptr;
    bool m_infoAvailable = false;
    bool m_diffAvailable = false;
};

namespace Ui {
// The window's form: the diagram over Save As, Print and a spacer.
class GraphicalBranchTree {
public:
    QWidget* m_CentralWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    CMOXGraphicalBranchTreeControl* m_pGraphicalBranchTreeControl = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    void setupUi(QMainWindow* window);
};
}  // namespace Ui

class CMOXGraphicalBranchTreeWindow : public CVRMDIWindow, public Ui::GraphicalBranchTree {
    Q_OBJECT

public:
    CMOXGraphicalBranchTreeWindow(QWidget* parent, MOXMainWindowHost* mainWindow, uint32_t branchID,
                                  const CZQString& mainline);
    ~CMOXGraphicalBranchTreeWindow() override;

    void RefreshView() override;
    void GetSelectedBranchList(CMOXBranchList& list) const;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

public slots:
    void show() override;
};
