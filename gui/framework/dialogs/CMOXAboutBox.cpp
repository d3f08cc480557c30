/*
 * Builds the whole box in its constructor at fixed pixel positions, without a layout. The splash
 * pixmap chosen from the icon set's globals decides the window size, and the labels created after
 * it are stacked above it. Fonts are set in pixels and measured before a label gets its width,
 * because no layout is there to do it.
 */
#include "gui/framework/dialogs/CMOXAboutBox.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

const char kTextColour[] = "#797878";
const char kNoticeColour[] = "#ACADAE";
// The maker as Help > WWW Resources names it.
const char kNotice[] = "Copyright (c) 2026 Vorlane Software. All rights reserved.\n"
                       "Tavrin MOX is a trademark of Vorlane Software.";

// The icon set's pointers may be null or point to a null pixmap; both count as no picture.
bool Holds(const QPixmap* picture) { return picture && !picture->isNull(); }

QString ColourSheet(const char* colour) { return QStringLiteral("color: %1;").arg(QLatin1String(colour)); }

}  // namespace

bool CMOXAboutBox::HasSplashPicture() {
    return Holds(g_ppixmapMOXSplashScreen) || Holds(g_ppixmapMOXSplashScreen2x);
}

QString CMOXAboutBox::LegalNotice() {
    return QString::fromUtf8(kNotice).replace(QStringLiteral("(c)"), QString(QChar(0x00A9)));
}

CMOXAboutBox::CMOXAboutBox(QWidget* parent, const QString& clientVersion, const QString* serverText)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About Tavrin MOX"));
    QIcon icon;
    for (const QPixmap* size : {g_ppixmapMain, g_ppixmapMain32, g_ppixmapMain48, g_ppixmapMain128})
        if (Holds(size)) icon.addPixmap(*size);
    setWindowIcon(icon);

    const qreal ratio = screen() ? screen()->devicePixelRatio() : 1.0;
    QPixmap picture = Holds(g_ppixmapMOXSplashScreen) ? *g_ppixmapMOXSplashScreen : QPixmap();
    QSize size = picture.size();
    // The double-size picture is taken on screens with a ratio above 1, or when the normal one is
    // not held. The window keeps the normal picture's size if there is one; otherwise a 1200 by
    // 800 variant gives 600 by 400, which is how the ratio of 2.0 draws it.
    if (Holds(g_ppixmapMOXSplashScreen2x) && (ratio > 1.0 || picture.isNull())) {
        picture = *g_ppixmapMOXSplashScreen2x;
        picture.setDevicePixelRatio(2.0);
        if (size.isEmpty()) size = picture.size() / 2;
    }
    auto* background = new QLabel(this);
    background->setPixmap(picture);
    background->setGeometry(QRect(QPoint(0, 0), size));
    // This is 0 by 0 when neither picture is held, which HasSplashPicture tells beforehand.
    setFixedSize(size);

    AddTextLabel(QStringLiteral("Client"), 85, true);
    AddTextLabel(clientVersion, 97, false);
    if (serverText) {
        AddTextLabel(QStringLiteral("Server"), 113, true);
        AddTextLabel(*serverText, 125, false);
    }
    auto* notice = new QLabel(LegalNotice(), this);
    notice->setTextFormat(Qt::PlainText);
    notice->setObjectName(QStringLiteral("legalNotice"));
    QFont font(QStringLiteral("Arial Regular"));
    font.setPixelSize(10);
    notice->setFont(font);
    notice->setStyleSheet(ColourSheet(kNoticeColour));
    // Measures both lines of the notice, since this call honours the line break.
    const QSize text = QFontMetrics(font).boundingRect(QRect(), 0, notice->text()).size();
    notice->setGeometry(18, 271, text.width(), text.height() + 12);
    // Closed by the title bar's close control or Escape.
}

QLabel* CMOXAboutBox::AddTextLabel(const QString& text, int y, bool bold) {
    auto* label = new QLabel(text, this);
    // The server's text is shown as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Lines 12 pixels apart: an 11-pixel font.
    font.setPixelSize(11);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(ColourSheet(kTextColour));
    label->setGeometry(93, y, QFontMetrics(font).horizontalAdvance(text) + 30, 20);
    return label;
}
