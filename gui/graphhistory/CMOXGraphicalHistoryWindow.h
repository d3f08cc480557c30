// The graphical history window: one file's versions across the branches of
// its mainline as a diagram (CMOXGraphicalHistoryControl) over Save As and
// Print. The main window opens one per request of Graphical History.
//
// Layout (window kind 64, "GraphicalHistoryWindow"): "0|W,H|X,Y|" then the
// pane sizes of the upper, lower and main splitters (each "a,b,|"). Only
// version 0 with exactly five segments is restored.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/graphhistory/CMOXGraphicalHistoryControl.h"

class MOXMainWindowHost;
class CMOXFileListObj;
class QGridLayout;
class QPushButton;

namespace Ui {
// The window's form: the diagram over Save As, Print and a spacer.
class GraphicalHistory {
public:
    QWidget* m_CentralWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    CMOXGraphicalHistoryControl* m_GraphicalHistoryControl = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    void setupUi(QMainWindow* window);
};
}  // namespace Ui

class CMOXGraphicalHistoryWindow : public CVRMDIWindow, public Ui::GraphicalHistory {
    Q_OBJECT

public:
    CMOXGraphicalHistoryWindow(QWidget* parent, MOXMainWindowHost* mainWindow, const CMOXFileListObj* file,
                               uint32_t branchID, const CZQString& mainline);
    ~CMOXGraphicalHistoryWindow() override;

    void InitializeCtrls();
    // A full reload: every shown branch is read again.
    void RefreshView() override;
    // Only the branches not read yet.
    void SoftRefresh();
    void PerformGetAction();
    void PerformViewFileAction();
    void PerformDiffAction();
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

public slots:
    void show() override;
};
