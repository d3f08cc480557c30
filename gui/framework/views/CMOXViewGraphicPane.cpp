/*
 * Loads, scales and scrolls one image. The pane owns the image, the zoom percentage and the last
 * load error; its painter child holds an image of its own and a scale, and its fixed size is what
 * the scroll area scrolls over. Zoom changes store the percentage and then pass through ApplyZoom,
 * which scales the painter and tells listeners. Showing an image resets the painter's scale to
 * 1.0, so a percentage must be applied after the image, not before. When there is no usable image,
 * the painter asks the pane for the error text.
 */
#include "gui/framework/views/CMOXViewGraphicPane.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/QFreeImageHandler.h"

namespace {

// These texts share their names with the pane's enumerators. Inside the pane's methods the plain
// name means the enumerator, while in the free functions and the painter it means the text, so
// ErrorText qualifies its case labels.
const char* const IMAGELOADERROR_UNKNOWN = "Error loading image: Unknown error.";
const char* const IMAGELOADERROR_FILENOTFOUND = "Error loading image: File not found.";
const char* const IMAGELOADERROR_FILETOOLARGE = "Error loading image: Not enough memory.";
const char* const IMAGELOADERROR_INVALIDFORMAT =
    "Error loading image: Invalid image format for graphical file viewer.";

const char* ErrorText(CMOXViewGraphicPane::ImageLoadError error) {
    switch (error) {
    case CMOXViewGraphicPane::IMAGELOADERROR_UNKNOWN:
        return IMAGELOADERROR_UNKNOWN;
    case CMOXViewGraphicPane::IMAGELOADERROR_FILENOTFOUND:
        return IMAGELOADERROR_FILENOTFOUND;
    case CMOXViewGraphicPane::IMAGELOADERROR_FILETOOLARGE:
        return IMAGELOADERROR_FILETOOLARGE;
    case CMOXViewGraphicPane::IMAGELOADERROR_INVALIDFORMAT:
        return IMAGELOADERROR_INVALIDFORMAT;
    // No error gives an empty text, so a pane that has not loaded anything yet paints nothing.
    default:
        return "";
    }
}

int ClampZoom(int percentage) {
    return std::clamp(percentage, CMOXViewGraphicPane::kMinZoom, CMOXViewGraphicPane::kMaxZoom);
}

bool IsUsable(const QImage& image) { return !image.isNull() && image.width() >= 1 && image.height() >= 1; }

}  // namespace

// ---------------------------------------------------------------- painter

CMOXGraphicPaneImagePainter::CMOXGraphicPaneImagePainter(QWidget* parent, CMOXViewGraphicPane* pane)
    : QWidget(parent), m_pane(pane) {}

void CMOXGraphicPaneImagePainter::SetShowingImage(const QImage& image) {
    m_scale = 1.0;
    m_image = image;
    updateSize();
    update();
}

// Takes the percentage as it is; the limits of 1 and 1600 are kept by the pane. 250 becomes a
// scale of 2.5.
void CMOXGraphicPaneImagePainter::SetZoomPercentage(double percentage) {
    m_scale = percentage / 100.0;
    updateSize();
    update();
}

void CMOXGraphicPaneImagePainter::updateSize() {
    if (!IsUsable(m_image)) {
        setFixedSize(300, 50);
        return;
    }
    // Rounded to the nearest pixel, halves upwards: a width of 333 at 50 percent is 166.5 and
    // becomes 167. The fixed size makes the scroll area adjust its scroll bars.
    setFixedSize(int(std::lround(m_image.width() * m_scale)), int(std::lround(m_image.height() * m_scale)));
}

void CMOXGraphicPaneImagePainter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!IsUsable(m_image)) {
        // A painter built without a pane has no error to ask for and falls back to the unknown
        // error text.
        const QString text = m_pane ? m_pane->GetDisplayStringForError() : QString::fromUtf8(IMAGELOADERROR_UNKNOWN);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(20, 20), text);
        return;
    }
    // The painter's transform does the zooming, so the stored image keeps its full resolution and
    // repeated zooming loses nothing.
    painter.scale(m_scale, m_scale);
    painter.drawImage(QPoint(0, 0), m_image);
}

// ---------------------------------------------------------------- pane

CMOXViewGraphicPane::CMOXViewGraphicPane(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("View Graphic Pane"));
    // Virtual, but called while the base is being constructed, so this class's version runs here
    // even if a derived class overrides it.
    InitializeCtrls();
}

CMOXViewGraphicPane::~CMOXViewGraphicPane() = default;

void CMOXViewGraphicPane::InitializeCtrls() {
    setFrameShape(QFrame::NoFrame);
    QPalette colours = viewport()->palette();
    colours.setBrush(QPalette::All, QPalette::Window, palette().color(QPalette::Window));
    viewport()->setPalette(colours);
    m_painter = new CMOXGraphicPaneImagePainter(viewport(), this);
    m_painter->SetShowingImage(m_image);
    // Must follow SetShowingImage, which would otherwise put the scale back to 1.0.
    m_painter->SetZoomPercentage(m_zoom);
    setWidget(m_painter);
    // The painter sets its own size from the image and the zoom; a resizable widget would be
    // stretched to the viewport instead.
    setWidgetResizable(false);
}

void CMOXViewGraphicPane::AddContextMenu() {
    // A second call would connect the menu slot twice and open the menu twice for one click.
    if (m_contextMenu) return;
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CMOXViewGraphicPane::slotShowContextMenu);
    m_contextMenu = new QMenu(this);
    m_copyAction = new QAction(tr("&Copy"), m_contextMenu);
    if (g_ppixmapCopy) m_copyAction->setIcon(QIcon(*g_ppixmapCopy));
    m_copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_copyAction->setShortcutContext(Qt::ApplicationShortcut);
    m_copyAction->setStatusTip(tr("Copy"));
    m_contextMenu->addAction(m_copyAction);
    connect(m_copyAction, &QAction::triggered, this, &CMOXViewGraphicPane::slotactionCopyImage);
}

void CMOXViewGraphicPane::ShowLoadedImage(const QImage& image) {
    m_image = image;
    m_painter->SetShowingImage(m_image);
    update();
}

CMOXViewGraphicPane::ImageLoadError CMOXViewGraphicPane::LoadImageFile(const CZQString& path) {
    // ReadImageFile clears the pane's image but not the painter's, which still shows the earlier
    // picture until it is handed a new or a null one.
    m_lastLoadError = ReadImageFile(path);
    // A file that did not load leaves the error text shown, never the
    // picture loaded before it.
    if (m_lastLoadError != IMAGELOADERROR_NOERROR) ShowLoadedImage(QImage());
    return m_lastLoadError;
}

CMOXViewGraphicPane::ImageLoadError CMOXViewGraphicPane::ReadImageFile(const CZQString& path) {
    m_image = QImage();
    m_lastLoadError = IMAGELOADERROR_NOERROR;
    const QString name = ToQString(path);
    struct stat info {};
    // Any failure of stat counts as not found, including a path that exists but cannot be reached.
    // The size it reports is used further down.
    if (::stat(path.GetSafeStringPtr(), &info) != 0) {
        m_lastLoadError = IMAGELOADERROR_FILENOTFOUND;
        return m_lastLoadError;
    }
    QImageReader byContent(name);
    // Lets a PNG file named .jpg load, since the extension is not relied on.
    byContent.setDecideFormatFromContent(true);
    QImage image = byContent.read();
    if (!image.isNull()) {
        ShowLoadedImage(image);
        return m_lastLoadError;
    }
    // Reached when the content gave no image. The size limit applies from here on and not to the
    // first read, so a huge file that Qt can decode still loads.
    if (!CMOXClientDoc::IsFileAGraphicFile(path, false)) {
        m_lastLoadError = IMAGELOADERROR_INVALIDFORMAT;
    } else if (int64_t(info.st_size) >= kSecondReadLimit) {
        m_lastLoadError = IMAGELOADERROR_FILETOOLARGE;
    } else {
        const char* format = FIQT_GetFileTypeFromExtension(path.GetSafeStringPtr());
        // With no format name for the extension, the empty one leaves the reader to work out the
        // format itself.
        QImageReader byExtension(name, format ? QByteArray(format) : QByteArray());
        image = byExtension.read();
        if (image.isNull())
            m_lastLoadError = IMAGELOADERROR_UNKNOWN;
        else
            ShowLoadedImage(image);
    }
    return m_lastLoadError;
}

// A null image clears the display but leaves the zoom and the last load error alone and sends no
// signal.
bool CMOXViewGraphicPane::LoadQImage(const QImage& image) {
    m_image = image;
    if (image.isNull()) {
        m_painter->SetShowingImage(m_image);
        return false;
    }
    m_painter->SetShowingImage(m_image);
    // SetShowingImage has already set scale 1.0, which matches 100 percent, so the signal is all
    // that is left to do. It is sent even if the zoom was 100 before.
    m_zoom = 100;
    emit signalZoomChanged(m_zoom);
    return true;
}

QString CMOXViewGraphicPane::GetDisplayStringForError() const { return QString::fromUtf8(ErrorText(m_lastLoadError)); }

void CMOXViewGraphicPane::GetDisplayStringForError(ImageLoadError error, CZQString& text) { text = ErrorText(error); }

// Expects m_zoom to be within its limits already. The painter is resized before the signal, so a
// listener finds the new size in place.
void CMOXViewGraphicPane::ApplyZoom() {
    m_painter->SetZoomPercentage(m_zoom);
    emit signalZoomChanged(m_zoom);
}

// Out of range values are clamped, 0 to 1 and 5000 to 1600. Without force, an unchanged percentage
// causes no repaint and no signal.
void CMOXViewGraphicPane::slotSetZoom(int percentage, bool force) {
    const int previous = m_zoom;
    m_zoom = ClampZoom(percentage);
    if (m_zoom == previous && !force) return;
    ApplyZoom();
}

void CMOXViewGraphicPane::slotZoomIn() {
    // From 900 this gives 1600, not 1800; at 1600 nothing changes and no signal is sent.
    const int next = std::min(m_zoom * 2, kMaxZoom);
    if (next == m_zoom) return;
    m_zoom = next;
    ApplyZoom();
}

void CMOXViewGraphicPane::slotZoomOut() {
    // Whole-number halving goes 100, 50, 25, 12, 6, 3, 1, so zooming in does not always undo it:
    // 25 goes to 12 and back to 24. At 1 the half is 0, which is raised to 1 again.
    const int next = std::max(m_zoom / 2, kMinZoom);
    if (next == m_zoom) return;
    m_zoom = next;
    ApplyZoom();
}

void CMOXViewGraphicPane::slotZoomActual() {
    if (m_zoom == 100) return;
    m_zoom = 100;
    ApplyZoom();
}

void CMOXViewGraphicPane::slotSetSmoothScale(bool smooth) {
    const bool changed = smooth != m_smoothScale;
    m_smoothScale = smooth;
    if (changed && m_zoom != 100) ApplyZoom();
}

void CMOXViewGraphicPane::slotShowContextMenu(const QPoint&) {
    // The menu is null unless AddContextMenu was called.
    if (m_contextMenu) m_contextMenu->exec(QCursor::pos());
}

// The image goes through PNG bytes in memory, so the clipboard gets a newly decoded image that
// shares no data with the pane's. With no image loaded both steps fail and setImage receives a
// null image.
void CMOXViewGraphicPane::slotactionCopyImage() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_image.save(&buffer, "PNG");
    QImage copy;
    copy.loadFromData(bytes, "PNG");
    QApplication::clipboard()->setImage(copy, QClipboard::Clipboard);
}

void CMOXViewGraphicPane::mousePressEvent(QMouseEvent* event) {
    m_dragging = true;
    m_lastMousePos = event->localPos().toPoint();
}

void CMOXViewGraphicPane::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

void CMOXViewGraphicPane::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    const QPoint at = event->localPos().toPoint();
    // The content follows the pointer: moving it from x 200 to 180 adds 20 to the scroll position.
    // The scroll bars clamp the value at their ends.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (m_lastMousePos.x() - at.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + (m_lastMousePos.y() - at.y()));
    // Each move is measured from the previous one, so after pushing against an end the content
    // follows again as soon as the pointer turns back.
    m_lastMousePos = at;
}

void CMOXViewGraphicPane::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    if (m_fitOnResize && IsUsable(m_image)) {
        // The same 5 pixel reserve as in the viewer's fit. A viewport of 405 by 305 and an image
        // of 800 by 300 give 50 across and 100 down, and the smaller one, 50, is applied.
        const int across = (size.width() * 100 - 500) / m_image.width();
        const int down = (size.height() * 100 - 500) / m_image.height();
        if (across <= 100 && across < down) {
            // A viewport narrower than 5 pixels gives a negative percentage, which is clamped to
            // 1.
            m_zoom = ClampZoom(across);
            ApplyZoom();
        } else if (down <= 100) {
            // Down is at most 100 here, so it needs just the lower limit. When both percentages
            // exceed 100, neither branch runs and the zoom stays as it is.
            m_zoom = std::max(down, kMinZoom);
            ApplyZoom();
        }
    }
    // Worked out after the fit, which may have resized the painter. The image is centred in a
    // direction where it is smaller than the viewport and otherwise starts at the left or top
    // edge.
    Qt::Alignment alignment = m_painter->width() < size.width() ? Qt::AlignHCenter : Qt::AlignLeft;
    alignment |= m_painter->height() < size.height() ? Qt::AlignVCenter : Qt::AlignTop;
    setAlignment(alignment);
    QScrollArea::resizeEvent(event);
}
