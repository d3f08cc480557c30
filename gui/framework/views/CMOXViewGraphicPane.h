// CMOXViewGraphicPane: a scrolling image pane with zoom (1 to 1600 percent),
// an optional fit to the pane on resize (it only ever shrinks), drag to
// scroll and an optional copy menu. The graphic file viewer and the panes
// that preview images embed it.
//
// Loading a file: a missing path is error 2 without a read; otherwise Qt's
// readers decide the format from the content. When that fails, a file the
// client does not take for an image is error 4; an image file of 2^31 bytes
// or more is error 3; smaller ones are read again under the format the
// extension names, and a failure then is error 1. A successful load keeps
// the zoom percentage.
//
// CMOXGraphicPaneImagePainter paints the image at the zoom's scale, or the
// text of the pane's last load error at (20, 20) in a 300 by 50 area.
#pragma once

#include <QImage>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "foundation/text/CZQString.h"

class CMOXViewGraphicPane;
class QAction;
class QMenu;

class CMOXGraphicPaneImagePainter : public QWidget {
    Q_OBJECT

public:
    CMOXGraphicPaneImagePainter(QWidget* parent, CMOXViewGraphicPane* pane);

    // Scale 1.0.
    void SetShowingImage(const QImage& image);
    void SetZoomPercentage(double percentage);
    // A fixed size: the image times the scale, or 300 by 50 without one.
    void updateSize();
    double GetScale() const { return m_scale; }
    const QImage& GetShowingImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CMOXViewGraphicPane* m_pane;
    QImage m_image;
    double m_scale = 1.0;
};

class CMOXViewGraphicPane : public QScrollArea {
    Q_OBJECT

public:
    enum ImageLoadError {
        IMAGELOADERROR_NOERROR = 0,
        IMAGELOADERROR_UNKNOWN = 1,
        IMAGELOADERROR_FILENOTFOUND = 2,
        IMAGELOADERROR_FILETOOLARGE = 3,
        IMAGELOADERROR_INVALIDFORMAT = 4,
    };
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 1600;
    // Files from this size on are not read a second time.
    static constexpr int64_t kSecondReadLimit = int64_t(1) << 31;

    explicit CMOXViewGraphicPane(QWidget* parent);
    ~CMOXViewGraphicPane() override;

    void AddContextMenu();
    ImageLoadError LoadImageFile(const CZQString& path);
    // False for a null image; otherwise shown at 100 percent.
    bool LoadQImage(const QImage& image);
    QString GetDisplayStringForError() const;
    static void GetDisplayStringForError(ImageLoadError error, CZQString& text);

    const QImage& GetImage() const { return m_image; }
    int GetZoomPercentage() const { return m_zoom; }
    bool IsSmoothScaling() const { return m_smoothScale; }
    ImageLoadError GetLastLoadError() const { return m_lastLoadError; }
    CMOXGraphicPaneImagePainter* GetPainter() const { return m_painter; }
    QAction* GetCopyAction() const { return m_copyAction; }

    // Set by embedding panes that want the image shrunk to the pane.
    bool m_fitOnResize = false;

signals:
    void signalZoomChanged(int percentage);

public slots:
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomActual();
    void slotSetZoom(int percentage, bool force = false);
    void slotSetSmoothScale(bool smooth);
    void slotShowContextMenu(const QPoint& point);
    void slotactionCopyImage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void InitializeCtrls();

private:
    void ApplyZoom();
    void ShowLoadedImage(const QImage& image);
    // The reading of LoadImageFile, the painter untouched on a failure.
    ImageLoadError ReadImageFile(const CZQString& path);

    QImage m_image;
    CMOXGraphicPaneImagePainter* m_painter = nullptr;
    int m_zoom = 100;
    bool m_smoothScale = true;
    bool m_dragging = false;
    QPoint m_lastMousePos;
    QMenu* m_contextMenu = nullptr;
    QAction* m_copyAction = nullptr;
    ImageLoadError m_lastLoadError = IMAGELOADERROR_NOERROR;
};
