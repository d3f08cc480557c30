/*
 * Shows two images and their differences, or one image alone, with a shared zoom and linked
 * scrolling of the two sides. The form has a stack of two pages: a splitter with the old and new
 * view, and a single combined view. SetDifferencesToPane loads both files, drops the cached
 * difference images and applies the stored view mode; SetViewMode then computes a difference image
 * when its mode is first needed. SetImageToPane puts one file on the combined page and hides the
 * mode buttons. Zoom changes reported by a view pass through m_spinboxZoom, whose range limits
 * them, and go back to all three views.
 */
#include "gui/panes/image/CMOXDifferencesPaneImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/widgets/CVRQTabWidget.h"

namespace {

// Looks a text up under the fixed context "DifferencesPaneImage", which translation files must use
// too. Without a translation Qt returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("DifferencesPaneImage", text); }

QPushButton* ToolButton(QWidget* parent, const char* name, QPixmap* icon, bool checkable) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    // The icon is taken from the pixmap at this moment, so the global pixmaps must be loaded
    // before the form is built. With a null pointer the button simply has no icon, as for
    // m_buttonClose, which gets a text instead.
    if (icon) button->setIcon(QIcon(*icon));
    SetQtMacSizeFix(button);
    return button;
}

QLabel* StatusLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* CaptionLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The label takes the whole width of its side but only the height of its text, which leaves
    // the remaining height to the image.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
}

CMOXViewGraphicPane* ImageView(QWidget* parent, const char* name) {
    auto* view = new CMOXViewGraphicPane(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Lets the scroll area resize its inner widget to fill the viewport, so an image smaller than
    // the view does not leave the widget at its own small size.
    view->setWidgetResizable(true);
    return view;
}

// The tooltip, accessible name and description of a tool button.
void Describe(QPushButton* button, const QString& tip) {
    button->setToolTip(tip);
    // The accessible texts are derived from the tooltip: "Zoom in" gives the name "zoom in push
    // button" and the description "zoom in". Only the tip passes through translation; the suffix
    // is fixed.
    button->setAccessibleName(tip.toLower() + QStringLiteral(" push button"));
    button->setAccessibleDescription(tip.toLower());
}

}  // namespace

// ---------------------------------------------------------------- the form

void Ui_DifferencesPaneImage::setupUi(QWidget* DifferencesPaneImage) {
    if (DifferencesPaneImage->objectName().isEmpty())
        DifferencesPaneImage->setObjectName(QStringLiteral("DifferencesPaneImage"));
    DifferencesPaneImage->resize(719, 398);
    verticalLayout = new QVBoxLayout(DifferencesPaneImage);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    horizontalLayoutTools = new QHBoxLayout();
    horizontalLayoutTools->setSpacing(3);
    m_buttonClose = ToolButton(DifferencesPaneImage, "m_buttonClose", nullptr, false);
    m_buttonShowSideBySideImage =
        ToolButton(DifferencesPaneImage, "m_buttonShowSideBySideImage", g_ppixmapImgDiffSideBySide, true);
    m_buttonShowTopOverBottomImage =
        ToolButton(DifferencesPaneImage, "m_buttonShowTopOverBottomImage", g_ppixmapImgDiffTopOverBottom, true);
    m_buttonShowCombinedImage =
        ToolButton(DifferencesPaneImage, "m_buttonShowCombinedImage", g_ppixmapImgDiffCombined, true);
    m_buttonShowHCCombinedImage =
        ToolButton(DifferencesPaneImage, "m_buttonShowHCCombinedImage", g_ppixmapImgDiffCombinedHC, true);
    m_buttonZoomActual = ToolButton(DifferencesPaneImage, "m_buttonZoomActual", g_ppixmapImgZoomActual, false);
    m_buttonZoomOut = ToolButton(DifferencesPaneImage, "m_buttonZoomOut", g_ppixmapImgZoomOut, false);
    m_buttonZoomIn = ToolButton(DifferencesPaneImage, "m_buttonZoomIn", g_ppixmapImgZoomIn, false);
    m_spinboxZoom = new QSpinBox(DifferencesPaneImage);
    m_spinboxZoom->setObjectName(QStringLiteral("m_spinboxZoom"));
    // The range has to be set before the value: a new QSpinBox ends at 99 and would cut the 100
    // below down to 99. ApplyZoomLimit may lower the maximum later.
    m_spinboxZoom->setRange(CMOXViewGraphicPane::kMinZoom, CMOXViewGraphicPane::kMaxZoom);
    m_spinboxZoom->setSingleStep(25);
    m_spinboxZoom->setValue(100);
    // Matches the page and the splitter orientation the form starts with. The buttons are in no
    // exclusive group, so CheckOnly has to keep a single one checked from here on.
    m_buttonShowSideBySideImage->setChecked(true);
    horizontalLayoutTools->addWidget(m_buttonClose);
    horizontalLayoutTools->addSpacing(6);
    for (QPushButton* button : {m_buttonShowSideBySideImage, m_buttonShowTopOverBottomImage,
                                m_buttonShowCombinedImage, m_buttonShowHCCombinedImage})
        horizontalLayoutTools->addWidget(button);
    horizontalLayoutTools->addStretch();
    for (QPushButton* button : {m_buttonZoomActual, m_buttonZoomOut, m_buttonZoomIn})
        horizontalLayoutTools->addWidget(button);
    horizontalLayoutTools->addWidget(m_spinboxZoom);
    verticalLayout->addLayout(horizontalLayoutTools);

    m_stackViewModeImage = new QStackedWidget(DifferencesPaneImage);
    m_stackViewModeImage->setObjectName(QStringLiteral("m_stackViewModeImage"));

    // The pages have no parent until addWidget gives them to the stack, which then owns them.
    m_pageImageSplit = new QWidget();
    m_pageImageSplit->setObjectName(QStringLiteral("m_pageImageSplit"));
    verticalLayoutSplit = new QVBoxLayout(m_pageImageSplit);
    m_splitterImage = new CVRQSplitter(Qt::Horizontal, m_pageImageSplit);
    m_splitterImage->setObjectName(QStringLiteral("m_splitterImage"));
    // Stops the user from dragging one side down to nothing.
    m_splitterImage->setChildrenCollapsible(false);
    m_widgetImageOld = new QWidget(m_splitterImage);
    m_widgetImageNew = new QWidget(m_splitterImage);
    verticalLayoutOld = new QVBoxLayout(m_widgetImageOld);
    verticalLayoutNew = new QVBoxLayout(m_widgetImageNew);
    m_labelImageOld = CaptionLabel(m_widgetImageOld, "m_labelImageOld");
    m_labelImageNew = CaptionLabel(m_widgetImageNew, "m_labelImageNew");
    m_paneImageOld = ImageView(m_widgetImageOld, "m_paneImageOld");
    m_paneImageNew = ImageView(m_widgetImageNew, "m_paneImageNew");
    m_labelImageOldStatus = StatusLabel(m_widgetImageOld, "m_labelImageOldStatus");
    m_labelImageNewStatus = StatusLabel(m_widgetImageNew, "m_labelImageNewStatus");
    // Bundles the parts of one side so that a single loop lays out the old and the new side alike.
    struct Side {
        QVBoxLayout* layout;
        QLabel* caption;
        CMOXViewGraphicPane* view;
        QLabel* status;
    };
    for (const Side& side : {Side{verticalLayoutOld, m_labelImageOld, m_paneImageOld, m_labelImageOldStatus},
                             Side{verticalLayoutNew, m_labelImageNew, m_paneImageNew, m_labelImageNewStatus}}) {
        side.layout->setContentsMargins(0, 0, 0, 0);
        side.layout->setSpacing(2);
        side.layout->addWidget(side.caption);
        // The stretch of 1 gives spare height to the image, while the caption and the status row
        // keep their natural height.
        side.layout->addWidget(side.view, 1);
        auto* row = new QHBoxLayout();
        // The stretch in front pushes the size text to the right edge.
        row->addStretch();
        row->addWidget(side.status);
        side.layout->addLayout(row);
    }
    // Adding the sides explicitly fixes their order, old first and new second. setSizes in
    // SetDifferencesToPane relies on it.
    m_splitterImage->addWidget(m_widgetImageOld);
    m_splitterImage->addWidget(m_widgetImageNew);
    verticalLayoutSplit->addWidget(m_splitterImage);
    m_stackViewModeImage->addWidget(m_pageImageSplit);

    m_pageImageCombined = new QWidget();
    m_pageImageCombined->setObjectName(QStringLiteral("m_pageImageCombined"));
    verticalLayoutCombined = new QVBoxLayout(m_pageImageCombined);
    m_paneImageCombined = ImageView(m_pageImageCombined, "m_paneImageCombined");
    m_labelImageCombinedStatus = StatusLabel(m_pageImageCombined, "m_labelImageCombinedStatus");
    // Stays hidden until SetImageToPane has a size to show; SetDifferencesToPane hides it again.
    m_labelImageCombinedStatus->hide();
    verticalLayoutCombined->addWidget(m_paneImageCombined, 1);
    verticalLayoutCombined->addWidget(m_labelImageCombinedStatus);
    m_stackViewModeImage->addWidget(m_pageImageCombined);
    m_stackViewModeImage->setCurrentIndex(0);
    verticalLayout->addWidget(m_stackViewModeImage, 1);

    QWidget* const order[] = {m_buttonClose,     m_buttonShowSideBySideImage, m_buttonShowTopOverBottomImage,
                              m_buttonShowCombinedImage, m_buttonShowHCCombinedImage, m_buttonZoomActual,
                              m_buttonZoomOut,   m_buttonZoomIn,              m_spinboxZoom,
                              m_paneImageOld,    m_paneImageNew,              m_paneImageCombined};
    // Chains neighbours, so 12 entries give 11 calls. It runs after both pages have joined the
    // stack, because setTabOrder needs the widgets in one window.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(DifferencesPaneImage);
}

// Fills in the translated texts and needs the controls from setupUi. The close button does not go
// through Describe, since it shows its caption as text and needs no tooltip.
void Ui_DifferencesPaneImage::retranslateUi(QWidget*) {
    m_buttonClose->setText(Tr("Close"));
    m_buttonClose->setAccessibleName(Tr("close push button"));
    m_buttonClose->setAccessibleDescription(Tr("close"));
    Describe(m_buttonShowSideBySideImage, Tr("Show images side by side"));
    Describe(m_buttonShowTopOverBottomImage, Tr("Show images top over bottom"));
    Describe(m_buttonShowCombinedImage, Tr("Show combined image differences"));
    Describe(m_buttonShowHCCombinedImage, Tr("Show high-contrast combined image differences"));
    Describe(m_buttonZoomActual, Tr("Zoom to actual image size"));
    Describe(m_buttonZoomOut, Tr("Zoom out"));
    Describe(m_buttonZoomIn, Tr("Zoom in"));
    m_spinboxZoom->setSuffix(Tr("%"));
    m_spinboxZoom->setAccessibleName(Tr("zoom value spin box"));
    m_spinboxZoom->setAccessibleDescription(Tr("zoom value"));
}

// ---------------------------------------------------------------- the pane

CMOXDifferencesPaneImage::CMOXDifferencesPaneImage(QWidget* parent) : QWidget(parent) {
    // The form must exist before the connections below, which use its buttons, views and scroll
    // bars.
    setupUi(this);
    // The button starts hidden; a host that wants it has to show it and listen to signalClose.
    m_buttonClose->hide();
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXDifferencesPaneImage::signalClose);
    connect(m_buttonShowSideBySideImage, &QPushButton::clicked, this,
            &CMOXDifferencesPaneImage::slotShowSideBySideClicked);
    connect(m_buttonShowTopOverBottomImage, &QPushButton::clicked, this,
            &CMOXDifferencesPaneImage::slotShowTopOverBottomClicked);
    connect(m_buttonShowCombinedImage, &QPushButton::clicked, this,
            &CMOXDifferencesPaneImage::slotShowCombinedClicked);
    connect(m_buttonShowHCCombinedImage, &QPushButton::clicked, this,
            &CMOXDifferencesPaneImage::slotShowHCCombinedClicked);
    // The actual size goes to each view directly, whereas the two step buttons below reach only
    // m_paneImageOld. The other views follow a step through signalZoomChanged and slotZoomChanged.
    for (CMOXViewGraphicPane* view : {m_paneImageOld, m_paneImageNew, m_paneImageCombined})
        connect(m_buttonZoomActual, &QPushButton::clicked, view, &CMOXViewGraphicPane::slotZoomActual);
    connect(m_buttonZoomOut, &QPushButton::clicked, m_paneImageOld, &CMOXViewGraphicPane::slotZoomOut);
    connect(m_buttonZoomIn, &QPushButton::clicked, m_paneImageOld, &CMOXViewGraphicPane::slotZoomIn);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed number is not
    // applied. Typing 150 does not pass through 1 and 15.
    connect(m_spinboxZoom, &QSpinBox::editingFinished, this, &CMOXDifferencesPaneImage::slotZoomValueEdited);
    connect(m_paneImageOld->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneImage::slotScrolledVerticalOld);
    connect(m_paneImageOld->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneImage::slotScrolledHorizontalOld);
    connect(m_paneImageNew->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneImage::slotScrolledVerticalNew);
    connect(m_paneImageNew->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneImage::slotScrolledHorizontalNew);
    // Whichever view changes its zoom, the spin box and the other views are brought to the same
    // value. SetViewMode cuts the connection of the combined view for a moment and restores it.
    for (CMOXViewGraphicPane* view : {m_paneImageOld, m_paneImageNew, m_paneImageCombined})
        connect(view, &CMOXViewGraphicPane::signalZoomChanged, this, &CMOXDifferencesPaneImage::slotZoomChanged);
    for (QVBoxLayout* layout : {verticalLayoutSplit, verticalLayoutCombined}) layout->setContentsMargins(0, 0, 0, 0);
}

CMOXDifferencesPaneImage::~CMOXDifferencesPaneImage() = default;

// Gives width, height and bits per pixel, for example "800x600x32".
QString CMOXDifferencesPaneImage::SizeText(const QImage& image) {
    return QStringLiteral("%1x%2x%3").arg(image.width()).arg(image.height()).arg(image.depth());
}

// Loads one file into a view and tells whether that worked. The view is emptied first, and after a
// failure only a repaint follows, so callers must check the result before they show a size or set
// a limit.
bool CMOXDifferencesPaneImage::LoadInto(CMOXViewGraphicPane* view, const CZQString& path) {
    // The view shows its load message, not an earlier image, when this
    // load fails.
    view->GetPainter()->SetShowingImage(QImage());
    if (view->LoadImageFile(path) != CMOXViewGraphicPane::IMAGELOADERROR_NOERROR) {
        view->update();
        return false;
    }
    // The new image is drawn at the view's zoom, which every view shares.
    view->slotSetZoom(view->GetZoomPercentage(), true);
    return true;
}

// Shows one image without comparison. The mode buttons are hidden because there is no second image
// to compare; SetDifferencesToPane brings them back.
void CMOXDifferencesPaneImage::SetImageToPane(const CZQString& path) {
    m_oldName = "";
    m_newName = "";
    for (QPushButton* button : {m_buttonShowSideBySideImage, m_buttonShowTopOverBottomImage,
                                m_buttonShowCombinedImage, m_buttonShowHCCombinedImage})
        button->hide();
    m_stackViewModeImage->setCurrentWidget(m_pageImageCombined);
    // After a failed load there is no size to show and nothing to derive a zoom limit from.
    if (!LoadInto(m_paneImageCombined, path)) return;
    const QImage& image = m_paneImageCombined->GetImage();
    m_labelImageCombinedStatus->setText(SizeText(image));
    m_labelImageCombinedStatus->show();
    ApplyZoomLimit(image);
}

// Replaces the compared pair. Both files are loaded before the view mode is applied, since the
// combined modes are computed from the images in the two views. A null doc is accepted: the pane
// then stays on the split page and later mode clicks are not stored.
void CMOXDifferencesPaneImage::SetDifferencesToPane(CMOXClientDoc* doc, const CZQString& oldPath,
                                                    const CZQString& oldName, const CZQString& newPath,
                                                    const CZQString& newName) {
    // The pointer is kept for StoreMode and never deleted here, so the document must stay alive
    // while the mode buttons can be clicked.
    m_doc = doc;
    m_oldName = oldName;
    m_newName = newName;
    // SetViewMode reuses these images as long as they are not null. Without the reset it would
    // show the differences of the previous pair.
    m_combinedImage = QImage();
    m_highContrastImage = QImage();
    m_paneImageCombined->GetPainter()->SetShowingImage(QImage());
    m_labelImageCombinedStatus->hide();
    for (QPushButton* button : {m_buttonShowSideBySideImage, m_buttonShowTopOverBottomImage,
                                m_buttonShowCombinedImage, m_buttonShowHCCombinedImage})
        button->show();
    m_stackViewModeImage->setCurrentWidget(m_pageImageSplit);
    const bool oldLoaded = LoadInto(m_paneImageOld, oldPath);
    const bool newLoaded = LoadInto(m_paneImageNew, newPath);
    const QImage& oldImage = m_paneImageOld->GetImage();
    const QImage& newImage = m_paneImageNew->GetImage();
    // The sizes are shown only as a pair, so one failed load hides both.
    if (!oldLoaded || !newLoaded) {
        m_labelImageOldStatus->hide();
        m_labelImageNewStatus->hide();
    } else {
        ApplyZoomLimit(oldImage);
        m_labelImageOldStatus->setText(SizeText(oldImage));
        m_labelImageNewStatus->setText(SizeText(newImage));
        m_labelImageOldStatus->show();
        m_labelImageNewStatus->show();
    }
    // The splitter treats the numbers as weights: widths of 300 and 100 share the room about three
    // to one. A null image has width 0, and the floor of 1 keeps its side from asking for no room
    // at all.
    m_splitterImage->setSizes({std::max(oldImage.width(), 1), std::max(newImage.width(), 1)});
    // Before the widget is polished the captions are left to event(), which fills them on
    // PolishRequest. Afterwards a new pair has to refresh them here.
    if (testAttribute(Qt::WA_WState_Polished)) FillCaptions(0);
    if (m_doc) SetViewMode(static_cast<ViewMode>(m_doc->GetSettings().defaultViewModeDifferencesImage));
}

// Lowers the top of the zoom range for large images, so that a zoomed image does not grow without
// bound. Images with both sides up to kZoomLimitFrom change nothing. Otherwise the longer side
// decides, as it gives the smaller quotient: a side twice as long halves the ceiling.
void CMOXDifferencesPaneImage::ApplyZoomLimit(const QImage& image) {
    if (image.width() <= kZoomLimitFrom && image.height() <= kZoomLimitFrom) return;
    // The cast gives the entries one common type, which this form of std::min needs. The floors of
    // 1 rule out a division by zero.
    const int ceiling = std::min({int(CMOXViewGraphicPane::kMaxZoom), kZoomSpan / std::max(image.width(), 1),
                                  kZoomSpan / std::max(image.height(), 1)});
    // The ceiling only ever comes down.
    if (ceiling < m_spinboxZoom->maximum()) m_spinboxZoom->setMaximum(std::max(ceiling, 1));
    m_spinboxZoom->adjustSize();
}

// Compares two images pixel by pixel, aligned at the top left corner. Images of 100x50 and 80x60
// give a result of 100x60, of which 80x50 is compared and the rest stays white. In the compared
// part equal pixels come out black. A null input gives a null result.
QImage CMOXDifferencesPaneImage::MakeDifferenceImage(const QImage& oldImage, const QImage& newImage,
                                                     bool highContrast) {
    if (oldImage.isNull() || newImage.isNull()) return QImage();
    // Both inputs are brought to the same format with four bytes per pixel, which is what allows
    // the rows below to be read as QRgb.
    const QImage a = oldImage.convertToFormat(QImage::Format_RGB32);
    const QImage b = newImage.convertToFormat(QImage::Format_RGB32);
    QImage result(std::max(a.width(), b.width()), std::max(a.height(), b.height()), QImage::Format_RGB32);
    // A QImage is null when its memory could not be allocated; there are no rows to write then.
    if (result.isNull()) return result;
    result.fill(qRgb(255, 255, 255));
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    // Works on one colour channel. Plain mode returns the distance, so 200 against 190 gives 10,
    // which is hardly visible. High contrast raises any distance from 1 to 127 to 128 and anything
    // from 128 up to 255, so the same pair gives 128.
    auto channel = [highContrast](int x, int y) {
        const int difference = std::abs(x - y);
        if (!highContrast) return difference;
        return difference == 0 ? 0 : difference < 128 ? 128 : 255;
    };
    for (int row = 0; row < height; ++row) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const QRgb p = left[column], q = right[column];
            out[column] = qRgb(channel(qRed(p), qRed(q)), channel(qGreen(p), qGreen(q)), channel(qBlue(p), qBlue(q)));
        }
    }
    return result;
}

// Switches the page and the checked button but does not store the mode, so applying the stored
// setting does not write it back. A mode other than the two combined ones and kTopOverBottom ends
// up side by side.
void CMOXDifferencesPaneImage::SetViewMode(ViewMode mode) {
    if (mode == kCombined || mode == kHighContrastCombined) {
        const bool highContrast = mode == kHighContrastCombined;
        // A reference, so the image computed below is stored in the member. Each of the two modes
        // has its own cache, and switching between them computes each image only once per pair.
        QImage& cached = highContrast ? m_highContrastImage : m_combinedImage;
        if (cached.isNull())
            cached = MakeDifferenceImage(m_paneImageOld->GetImage(), m_paneImageNew->GetImage(), highContrast);
        // The image is null when one of the two files did not load. The page still changes, but
        // the view is left as it is.
        if (!cached.isNull()) {
            // Keeps slotZoomChanged from reacting while the view takes the new image and the zoom
            // of m_paneImageOld. The connection is made again right after; leaving out the
            // disconnect would add one more connection with each switch.
            disconnect(m_paneImageCombined, &CMOXViewGraphicPane::signalZoomChanged, this,
                       &CMOXDifferencesPaneImage::slotZoomChanged);
            m_paneImageCombined->LoadQImage(cached);
            m_paneImageCombined->slotSetZoom(m_paneImageOld->GetZoomPercentage(), true);
            connect(m_paneImageCombined, &CMOXViewGraphicPane::signalZoomChanged, this,
                    &CMOXDifferencesPaneImage::slotZoomChanged);
        }
        m_stackViewModeImage->setCurrentWidget(m_pageImageCombined);
        CheckOnly(highContrast ? m_buttonShowHCCombinedImage : m_buttonShowCombinedImage);
        return;
    }
    const bool vertical = mode == kTopOverBottom;
    ShowSplit(vertical ? Qt::Vertical : Qt::Horizontal);
    CheckOnly(vertical ? m_buttonShowTopOverBottomImage : m_buttonShowSideBySideImage);
}

void CMOXDifferencesPaneImage::ShowSplit(Qt::Orientation orientation) {
    m_splitterImage->setOrientation(orientation);
    m_stackViewModeImage->setCurrentWidget(m_pageImageSplit);
}

// A click has already toggled the button by itself, so clicking the active mode would uncheck it;
// setting all four states repairs that. setChecked does not emit clicked, so the mode slots are
// not called again.
void CMOXDifferencesPaneImage::CheckOnly(QPushButton* on) {
    for (QPushButton* button : {m_buttonShowSideBySideImage, m_buttonShowTopOverBottomImage,
                                m_buttonShowCombinedImage, m_buttonShowHCCombinedImage})
        button->setChecked(button == on);
}

// Remembers the user's choice in the document's settings, where the next SetDifferencesToPane
// reads it. Only the click slots call this.
void CMOXDifferencesPaneImage::StoreMode(int mode) {
    if (m_doc) m_doc->GetSettings().defaultViewModeDifferencesImage = mode;
}

void CMOXDifferencesPaneImage::slotShowSideBySideClicked() {
    ShowSplit(Qt::Horizontal);
    CheckOnly(m_buttonShowSideBySideImage);
    StoreMode(kSideBySide);
}

void CMOXDifferencesPaneImage::slotShowTopOverBottomClicked() {
    ShowSplit(Qt::Vertical);
    CheckOnly(m_buttonShowTopOverBottomImage);
    StoreMode(kTopOverBottom);
}

void CMOXDifferencesPaneImage::slotShowCombinedClicked() {
    SetViewMode(kCombined);
    StoreMode(kCombined);
}

void CMOXDifferencesPaneImage::slotShowHCCombinedClicked() {
    SetViewMode(kHighContrastCombined);
    StoreMode(kHighContrastCombined);
}

// The percentage takes the way through the spin box, which clamps it to the current range, and the
// views get the value read back. With a maximum of 300, a reported 400 sets all views to 300,
// including the one that reported it.
void CMOXDifferencesPaneImage::slotZoomChanged(int percentage) {
    m_spinboxZoom->setValue(percentage);
    const int zoom = m_spinboxZoom->value();
    for (CMOXViewGraphicPane* view : {m_paneImageOld, m_paneImageNew, m_paneImageCombined})
        view->slotSetZoom(zoom, false);
}

// Applies a number typed by the user. The spin box has already forced it into the range.
void CMOXDifferencesPaneImage::slotZoomValueEdited() {
    const int zoom = m_spinboxZoom->value();
    for (CMOXViewGraphicPane* view : {m_paneImageOld, m_paneImageNew, m_paneImageCombined})
        view->slotSetZoom(zoom, false);
}

// Moves the new side along with the old one. setValue makes the other scroll bar emit valueChanged
// at once, and m_scrolling makes the slot for that side return. Without the flag a shorter range
// would pull the first bar back: old at 500 sets new to its maximum of 300, which would then set
// old to 300.
void CMOXDifferencesPaneImage::slotScrolledVerticalOld(int value) {
    if (m_scrolling) return;
    m_scrolling = true;
    m_paneImageNew->verticalScrollBar()->setValue(value);
    m_scrolling = false;
}

// The same flag serves both directions and both sides, so one scroll movement is passed on once
// and goes no further.
void CMOXDifferencesPaneImage::slotScrolledHorizontalOld(int value) {
    if (m_scrolling) return;
    m_scrolling = true;
    m_paneImageNew->horizontalScrollBar()->setValue(value);
    m_scrolling = false;
}

void CMOXDifferencesPaneImage::slotScrolledVerticalNew(int value) {
    if (m_scrolling) return;
    m_scrolling = true;
    m_paneImageOld->verticalScrollBar()->setValue(value);
    m_scrolling = false;
}

void CMOXDifferencesPaneImage::slotScrolledHorizontalNew(int value) {
    if (m_scrolling) return;
    m_scrolling = true;
    m_paneImageOld->horizontalScrollBar()->setValue(value);
    m_scrolling = false;
}

// Writes both names above the images. extraWidth is passed on to the truncation as a correction to
// the room of each label: 0 when no resize is under way, otherwise the share that resizeEvent
// works out.
void CMOXDifferencesPaneImage::FillCaptions(double extraWidth) {
    const struct {
        QLabel* label;
        const CZQString& name;
    } captions[] = {{m_labelImageOld, m_oldName}, {m_labelImageNew, m_newName}};
    for (const auto& caption : captions) {
        const QString text = ToShownQText(caption.name, false);
        // The tooltip holds the full text, since the label itself may show a shortened one.
        caption.label->setToolTip(text);
        if (text.isEmpty())
            caption.label->clear();
        else
            PopulateTruncatedLabelText(text, caption.label, extraWidth);
    }
}

bool CMOXDifferencesPaneImage::event(QEvent* event) {
    // The captions and the fitting zoom depend on the sizes of labels and views, so they are
    // worked out when polishing is requested and not in the constructor. The event still goes on
    // to QWidget.
    if (event->type() == QEvent::PolishRequest) {
        FillCaptions(0);
        ShrinkImageToFit();
    }
    return QWidget::event(event);
}

void CMOXDifferencesPaneImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each caption gets half of the change in width: from 800 to 860 gives 30, and a narrower pane
    // gives a negative value. The first resize has no valid old size and is skipped, as are
    // resizes while the captions are hidden, for example on the combined page.
    if (m_labelImageOld->isVisible() && m_labelImageNew->isVisible() && event->oldSize().isValid())
        FillCaptions((event->size().width() - event->oldSize().width()) / 2.0);
}

// Lowers the zoom so that the whole image, or both images together, fit the views; it never
// enlarges. W and H are the size of the images, w and h that of the views.
void CMOXDifferencesPaneImage::ShrinkImageToFit() {
    double W = 0, H = 0, w = 0, h = 0;
    const bool combined = m_stackViewModeImage->currentWidget() == m_pageImageCombined;
    if (combined) {
        const QImage& image = m_paneImageCombined->GetImage();
        W = image.width();
        H = image.height();
        w = m_paneImageCombined->width();
        h = m_paneImageCombined->height();
    } else {
        const QImage& a = m_paneImageOld->GetImage();
        const QImage& b = m_paneImageNew->GetImage();
        if (m_splitterImage->orientation() == Qt::Horizontal) {
            // Side by side the widths add up and the larger height counts; top over bottom it is
            // the other way round.
            W = a.width() + b.width();
            H = std::max(a.height(), b.height());
            w = m_paneImageOld->width() + m_paneImageNew->width();
            h = std::max(m_paneImageOld->height(), m_paneImageNew->height());
        } else {
            W = std::max(a.width(), b.width());
            H = a.height() + b.height();
            w = std::max(m_paneImageOld->width(), m_paneImageNew->width());
            h = m_paneImageOld->height() + m_paneImageNew->height();
        }
    }
    if (W <= 0 || H <= 0) return;  // nothing loaded
    // The candidates are percentages, f for the width and g for the height, and f is 0 when the
    // width already fits. With W 1600, H 600, w 800 and h 500, f is 50 and g about 83, so 50 is
    // used.
    const double f = W > w ? w / W * 100 : 0;
    const double g = h / H * 100;
    // The height decides only if it is too large and either the width fits or g is the smaller
    // one. The conversion to int rounds down, so the result does not exceed the room.
    const int zoom = int(H > h && (f == 0 || g < f) ? g : f);
    // A zoom of 0 means that everything fits already, or that less than one percent would be
    // needed; in both cases the current zoom stays.
    if (zoom <= 0 || zoom > 99) return;
    if (combined) {
        m_paneImageCombined->slotSetZoom(zoom, true);
    } else {
        m_paneImageOld->slotSetZoom(zoom, true);
        m_paneImageNew->slotSetZoom(zoom, true);
    }
}
