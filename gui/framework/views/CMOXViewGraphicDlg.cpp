/*
 * Builds the viewer window around a pane and keeps the two in step. Button clicks go straight to
 * the pane's slots, a typed percentage goes through slotChangeZoom, and each change the pane
 * applies comes back by signalZoomChanged and is written into the zoom box. The constructor
 * creates the controls, so LoadImageFile can follow at once; it reads the picture through the pane
 * first and then takes the status text, the typed zoom limit and the window size from it. Key
 * presses and releases are handled by overrides that bypass the QDialog handling.
 */
#include "gui/framework/views/CMOXViewGraphicDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

// A null pixmap gives an empty icon instead of being dereferenced.
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

QPushButton* MakeButton(QWidget* parent, const QString& text, const QPixmap* icon, const QString& tip) {
    auto* button = new QPushButton(text, parent);
    if (icon) button->setIcon(IconOf(icon));
    if (!tip.isEmpty()) button->setToolTip(tip);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A push button in a dialog is auto-default unless told otherwise, and such a button clicks
    // itself when Return goes down. keyReleaseEvent clicks the focused button when the key comes
    // up, so leaving this on would run one keystroke twice, for example zooming from 100 to 400.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

CMOXViewGraphicDlg::CMOXViewGraphicDlg(CMOXClientDoc* document, QWidget* parent)
    : CMOXDialog(document, kMOXDialogType_ViewGraphicDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_validator(this, CMOXViewGraphicPane::kMinZoom, CMOXViewGraphicPane::kMaxZoom) {
    setModal(true);
    setWindowTitle(tr("View File"));
    setWindowIcon(IconOf(g_ppixmapViewFile));
    setMinimumWidth(430);
    setMinimumHeight(300);
    setSizeGripEnabled(true);
    InitializeCtrls();
}

// QPrinter is no QObject, so no parent frees it. It is still null when nothing was printed, which
// delete accepts.
CMOXViewGraphicDlg::~CMOXViewGraphicDlg() { delete m_printer; }

void CMOXViewGraphicDlg::InitializeCtrls() {
    m_pane = new CMOXViewGraphicPane(this);
    m_pane->AddContextMenu();

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("Graphic Dlg Layout"));
    m_mainLayout->setContentsMargins(4, 4, 4, 4);
    m_mainLayout->setSpacing(2);

    auto* controls = new QHBoxLayout;
    controls->setObjectName(QStringLiteral("Graphic controls layout"));
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(6);
    m_closeButton = MakeButton(this, tr("&Close"), nullptr, QString());
    m_printButton = MakeButton(this, tr("&Print..."), g_ppixmapPrint, tr("Print"));
    m_zoomActualButton = MakeButton(this, QString(), g_ppixmapImgZoomActual, tr("Zoom to actual image size"));
    m_zoomOutButton = MakeButton(this, QString(), g_ppixmapImgZoomOut, tr("Zoom out"));
    SetQtMacSizeFix(m_zoomOutButton);
    m_zoomInButton = MakeButton(this, QString(), g_ppixmapImgZoomIn, tr("Zoom in"));
    m_zoomEdit = new QLineEdit(this);
    // QLineEdit holds back returnPressed while its validator does not accept the text, so the
    // range set here decides which input reaches slotChangeZoom.
    m_zoomEdit->setValidator(&m_validator);
    m_zoomEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    controls->addWidget(m_closeButton);
    controls->addWidget(m_printButton);
    controls->addItem(new QSpacerItem(10, 2, QSizePolicy::Expanding, QSizePolicy::Minimum));
    controls->addWidget(m_zoomActualButton);
    controls->addWidget(m_zoomOutButton);
    controls->addWidget(m_zoomInButton);
    controls->addWidget(m_zoomEdit);

    auto* status = new QHBoxLayout;
    status->setObjectName(QStringLiteral("Graphic status layout"));
    status->setContentsMargins(2, 2, 2, 2);
    status->setSpacing(2);
    status->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_statusLabel = new QLabel(this);
    status->addWidget(m_statusLabel);

    m_mainLayout->addLayout(controls);
    m_mainLayout->addWidget(m_pane);
    m_mainLayout->addLayout(status);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, &CMOXViewGraphicDlg::slotPrint);
    connect(m_zoomActualButton, &QPushButton::clicked, m_pane, &CMOXViewGraphicPane::slotZoomActual);
    connect(m_zoomOutButton, &QPushButton::clicked, m_pane, &CMOXViewGraphicPane::slotZoomOut);
    connect(m_zoomInButton, &QPushButton::clicked, m_pane, &CMOXViewGraphicPane::slotZoomIn);
    connect(m_zoomEdit, &QLineEdit::returnPressed, this, &CMOXViewGraphicDlg::slotChangeZoom);
    connect(m_pane, &CMOXViewGraphicPane::signalZoomChanged, this, &CMOXViewGraphicDlg::slotZoomChanged);
}

// On a failed load the pane's error goes back unchanged, and the status text, zoom limit and
// window size stay as they were.
CMOXViewGraphicPane::ImageLoadError CMOXViewGraphicDlg::LoadImageFile(const CZQString& path) {
    if (!m_pane) return CMOXViewGraphicPane::IMAGELOADERROR_UNKNOWN;
    const CMOXViewGraphicPane::ImageLoadError error = m_pane->LoadImageFile(path);
    if (error != CMOXViewGraphicPane::IMAGELOADERROR_NOERROR) return error;
    const QImage& image = m_pane->GetImage();
    m_statusLabel->setText(QStringLiteral("%1x%2x%3").arg(image.width()).arg(image.height()).arg(image.depth()));
    // 2047 is the last side at which 1600 percent still fits the span: 3276700 / 2047 gives 1600,
    // but 3276700 / 2048 gives 1599. A 4000 by 3000 image gets min(1600, 819, 1092) = 819, and
    // 4000 pixels at 819 percent are 32760.
    if (image.width() > kLargeImageSide || image.height() > kLargeImageSide) {
        m_typedZoomCeiling = std::min({int(CMOXViewGraphicPane::kMaxZoom), kTypedZoomSpan / image.width(),
                                       kTypedZoomSpan / image.height()});
        m_validator.ResetRange(CMOXViewGraphicPane::kMinZoom, m_typedZoomCeiling);
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The window stays 10 pixels narrower and 75 lower than the usable screen, with fixed sizes
    // for very small screens. A usable area of 1920 by 1040 allows 1910 by 965.
    const int widest = area.width() >= 501 ? area.width() - 10 : 490;
    const int highest = area.height() >= 401 ? area.height() - 75 : 325;
    const int wantedWidth = image.width() + 23;
    const int wantedHeight = image.height() + 72;
    // Keeps the layout from imposing its own limits on the window size; the 430 by 300 minimum
    // from the constructor still holds.
    m_mainLayout->setSizeConstraint(QLayout::SetNoConstraint);
    resize(std::min(wantedWidth, widest), std::min(wantedHeight, highest));
    SetQtCenterDialog(this);
    // The pane's new size is read just below, so the layout has to run now and not when its posted
    // event arrives.
    m_mainLayout->activate();
    if (wantedWidth > widest || wantedHeight > highest) {
        // The 500 is 5 pixels times 100, so the fitted image stays 5 pixels short of the pane. A
        // pane 1902 wide and an image 4000 wide give (190200 - 500) / 4000 = 47 percent. A loaded
        // image is not null, so neither divisor is zero.
        const int across = (m_pane->width() * 100 - 500) / image.width();
        const int down = (m_pane->height() * 100 - 500) / image.height();
        // Forced because showing the image has put the painter back to scale 1.0 while the pane
        // kept its percentage. If the fit came out equal to that percentage, an unforced call
        // would return without scaling.
        m_pane->slotSetZoom(std::min(across, down), true);
    }
    return CMOXViewGraphicPane::IMAGELOADERROR_NOERROR;
}

void CMOXViewGraphicDlg::slotChangeZoom() {
    // Everything from the first percent sign on is cut, so "150%" and "150" both give 150.
    QString text = m_zoomEdit->text();
    const int percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) text.truncate(percent);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Text that is no number becomes 0, which the pane raises to its minimum of 1 percent.
    m_pane->slotSetZoom(ok ? value : 0, false);
}

// setText does not raise returnPressed, so writing the box does not lead back into slotChangeZoom.
void CMOXViewGraphicDlg::slotZoomChanged(int percentage) {
    m_zoomEdit->setText(QString::number(percentage) + QLatin1Char('%'));
}

QRect CMOXViewGraphicDlg::PrintRectangle(const QSize& image, const QRect& page) {
    if (image.width() <= 0 || image.height() <= 0) return QRect();
    // The 1.0 keeps small images from being enlarged. An image of 1000 by 500 on a page of 500 by
    // 500 has ratios 0.5 and 1.0, so it is drawn as 500 by 250 at the page's origin.
    const double scale = std::min({double(page.width()) / image.width(), double(page.height()) / image.height(), 1.0});
    return QRect(0, 0, int(image.width() * scale), int(image.height() * scale));
}

void CMOXViewGraphicDlg::slotPrint() {
    // Created on first use and kept, so a later print starts with the same printer object and the
    // choices made on it.
    if (!m_printer) m_printer = new QPrinter(QPrinter::ScreenResolution);
    m_printer->setResolution(2);
    const QImage image = m_pane->GetImage();
    if (image.isNull()) return;
    QPrintDialog dialog(m_printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Opening a painter on a printer starts the job, so this waits until the dialog is accepted.
    // The page rectangle is also read after that, to follow the paper chosen there.
    QPainter painter(m_printer);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipping(true);
    painter.drawImage(
        PrintRectangle(image.size(), m_printer->pageLayout().paintRectPixels(m_printer->resolution())),
        image);
    painter.end();
}

void CMOXViewGraphicDlg::slotCopyImageToClipboard() { m_pane->slotactionCopyImage(); }

// The base class is left out on purpose of behaviour: QDialog would reject on Escape and click a
// default button on Return. The modifiers must equal Control exactly, so Ctrl+Shift+C copies
// nothing.
void CMOXViewGraphicDlg::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::ControlModifier &&
        (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert))
        m_pane->slotactionCopyImage();
}

void CMOXViewGraphicDlg::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_closeButton->hasFocus()) {
            event->accept();
            reject();
            return;
        }
        // Closing is handled above because it ends the dialog; these three leave it open and act
        // on the pane.
        QPushButton* const actions[] = {m_zoomActualButton, m_zoomOutButton, m_zoomInButton};
        for (QPushButton* button : actions) {
            if (!button->hasFocus()) continue;
            event->accept();
            button->click();
            return;
        }
    }
    // Goes to QWidget directly, so releases not used here get the plain widget treatment.
    QWidget::keyReleaseEvent(event);
}

CZQString CMOXViewGraphicDlg::GetF1HelpAlias() { return "ViewFile"; }
