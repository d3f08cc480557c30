// CVRQGraphicsControl: the composite widget that shows one grid diagram: a
// title, an information banner with the zoom slider, the main view with
// the column dates above it and the row labels to its left, and a navigator
// under a banner beside an optional detail widget. It creates the parts it
// was not given (as children), scales all views together from the slider,
// adapts the slider when the main view is resized, and prints the four
// diagram parts through a print preview.
//
// The scene is the control's to delete, by ClearModel or the next SetModel
// (and the empty grid model it starts with, by its destructor); callers
// whose nodes belong elsewhere take them out of the scene first.
#pragma once

#include <QWidget>

class CVRQGraphicsControlInfoBanner;
class CVRQGraphicsControlTitle;
class CVRQGraphicsGridRowView;
class CVRQGraphicsGridView;
class CVRQGraphicsNavigatorView;
class CVRQGraphicsView;
class QGraphicsScene;
class QPrinter;

class CVRQGraphicsControl : public QWidget {
    Q_OBJECT

public:
    CVRQGraphicsControl(CVRQGraphicsView* mainView, QWidget* parent = nullptr);
    CVRQGraphicsControl(CVRQGraphicsView* mainView, QGraphicsScene* scene, CVRQGraphicsControlTitle* title,
                        CVRQGraphicsControlInfoBanner* banner, CVRQGraphicsView* columnView, QWidget* rowView,
                        QWidget* navigatorWidget, QWidget* detailWidget, QWidget* parent = nullptr);
    ~CVRQGraphicsControl() override;

    bool eventFilter(QObject* object, QEvent* event) override;

    virtual void DoLayout();
    virtual void ClearModel();

    void InitTitleAndBanner();
    void InitMainView();
    void InitColumnView();
    void InitRowView();
    void InitNavView();
    void SetupZoomSlider();
    void FinalizeLayout();
    void SetModel(QGraphicsScene* scene);

    double GetZoomStep() const { return m_zoomStep; }
    CVRQGraphicsControlTitle* GetTitle() const { return m_title; }
    CVRQGraphicsControlInfoBanner* GetInfoBanner() const { return m_banner; }
    CVRQGraphicsView* GetMainView() const { return m_mainView; }
    CVRQGraphicsView* GetColumnView() const { return m_columnView; }
    QWidget* GetRowView() const { return m_rowView; }
    QWidget* GetNavigatorWidget() const { return m_navigatorWidget; }
    QWidget* GetDetailWidget() const { return m_detailWidget; }
    QGraphicsScene* GetScene() const { return m_scene; }

    // The row view when it is a grid row view holding both its views, else null.
    CVRQGraphicsGridRowView* GridRowView() const;
    // The navigator view inside the navigator widget, or null.
    CVRQGraphicsNavigatorView* NavigatorView() const;
    // The main view when it is a grid view, or null.
    CVRQGraphicsGridView* GetGridView() const;

public slots:
    void slotPrintPreview();
    void show();
    void slotScaleMainView(int value);
    void slotPrintPreviewRequested(QPrinter* printer);
    // After the navigator's splitter moved: the navigator lays its picture
    // out again, without the main view's legend in it.
    void slotNavSplitterMouseReleased();

private:
    double m_zoomStep = 1.0;
    CVRQGraphicsControlTitle* m_title = nullptr;
    CVRQGraphicsControlInfoBanner* m_banner = nullptr;
    CVRQGraphicsView* m_mainView = nullptr;
    CVRQGraphicsView* m_columnView = nullptr;
    QWidget* m_rowView = nullptr;
    QWidget* m_navigatorWidget = nullptr;
    QWidget* m_detailWidget = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsScene* m_ownEmptyScene = nullptr;  // the starting scene, until replaced
};
