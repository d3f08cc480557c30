// CMOXAboutBox: the modal "About Tavrin MOX" box. The splash picture of the
// icon set fills it at the picture's own size (the high-resolution variant on
// high-density screens); the client's version, the server's about text when
// there is one, and the legal notice lie on top of it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

class CMOXAboutBox : public QDialog {
    Q_OBJECT

public:
    // serverText null: the two server labels are left out.
    CMOXAboutBox(QWidget* parent, const QString& clientVersion, const QString* serverText);

    // The icon set holds the splash picture or its high-resolution variant.
    static bool HasSplashPicture();
    // The maker's notice, "(c)" made the copyright sign, in two lines.
    static QString LegalNotice();

private:
    // A label at x = 93 and the given y, 20 pixels high and 30 wider than its text.
    QLabel* AddTextLabel(const QString& text, int y, bool bold);
};
