// Colours, open tags of rich text, and the QString forms of the editor HTML,
// URL and image helpers.
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQColorQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/RichTextQt.h"
#include "support/qt/QtTestMain.h"

// Holds CZQColor against QColor as the reference: names, values, validity and the complementary
// colour must agree. Raw colours are 0xRRGGBB without alpha, so each QColor value is masked to its
// low 24 bits before it is compared. CZQColor::kNoColor is tried as well, as the value that stands
// for no colour.
class CZQColorQtTest : public QObject {
    Q_OBJECT

private slots:
    // The core's table of named colours is Qt's: same names, order and values.
    void namedColoursAreQtsColourNames() {
        int count = 0;
        const CZQColor::NamedColor* named = CZQColor::GetNamedColors(count);
        const QStringList qtNames = QColor::colorNames();
        // Must come before the loop: a failed QCOMPARE leaves the test, so the loop never indexes
        // past the end of qtNames.
        QCOMPARE(count, qtNames.size());
        for (int i = 0; i < count; ++i) {
            QCOMPARE(QString::fromLatin1(named[i].name), qtNames[i]);
            // rgb() sets the alpha in the top byte, 0xFF for an opaque colour, which the core's
            // table doesn't have.
            QCOMPARE(named[i].rgb, QColor(qtNames[i]).rgb() & 0xFFFFFFu);
        }
    }

    void customColoursAgainstQtsNames_data() {
        QTest::addColumn<uint>("raw");
        QTest::addColumn<bool>("custom");
        QTest::newRow("red is named") << 0xFF0000u << false;
        QTest::newRow("cornflowerblue is named") << 0x6495EDu << false;
        QTest::newRow("black is named") << 0x000000u << false;
        QTest::newRow("a value no name has") << 0x123457u << true;
        QTest::newRow("no colour") << CZQColor::kNoColor << false;
    }
    void customColoursAgainstQtsNames() {
        QFETCH(uint, raw);
        QFETCH(bool, custom);
        QCOMPARE(CZQColor(raw).IsCustomColor(), custom);
        // Only 24-bit values can be written as six hex digits. The text is padded with zeros, so
        // black becomes "#000000" and not "#0".
        if (raw <= 0xFFFFFFu) {
            QColor probe;
            probe.setNamedColor(QStringLiteral("#%1").arg(raw, 6, 16, QLatin1Char('0')));
            QCOMPARE(CZQColor::IsValidColor(raw), probe.isValid());
        }
    }

    void dropdownSkipsTransparent() {
        CZQDropdownData dropdown;
        CZQColor::PopulateDropdownWithColors(dropdown, false);
        int count = 0;
        CZQColor::GetNamedColors(count);
        const int transparent = QColor::colorNames().contains(QStringLiteral("transparent")) ? 1 : 0;
        // The dropdown has two entries besides the colour names, and "transparent" is left out if
        // Qt's list has it.
        QCOMPARE(int(dropdown.GetCount()), 2 + count - transparent);
    }

    // The hue turns by half a circle: blue, 240, gives 420 - 360 = 60. Black and grey have no hue,
    // which Qt reports as -1, hence 179. A dark value is raised by 128, so 100 becomes 228 and 127
    // becomes 255, while 129 stays. Black and grey 128 both end at 255.
    void complementaryColour_data() {
        QTest::addColumn<uint>("raw");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("value");
        QTest::newRow("red") << 0xFF0000u << 180 << 255;
        QTest::newRow("black") << 0x000000u << 179 << 255;
        QTest::newRow("grey 128") << 0x808080u << 179 << 255;
        QTest::newRow("value 100") << 0x640000u << 180 << 228;
        QTest::newRow("value 127") << 0x00007Fu << 60 << 255;
        QTest::newRow("value 129 unchanged") << 0x008100u << 300 << 129;
        QTest::newRow("no colour is black") << CZQColor::kNoColor << 179 << 255;
    }
    void complementaryColour() {
        QFETCH(uint, raw);
        QFETCH(int, hue);
        QFETCH(int, value);
        const CZQColor color(raw);
        const QColor c = CalculateComplementaryColor(color);
        QCOMPARE(c.hsvHue(), hue);
        QCOMPARE(c.value(), value);
        QCOMPARE(c.alpha(), 255);
        // Only hue and value may change; the saturation has to be that of the original colour.
        QCOMPARE(ToQColor(color).hsvSaturation(), c.hsvSaturation());
        // The core's own computation agrees with Qt's.
        QCOMPARE(color.CalculateComplementaryColorRGB(), c.rgb() & 0xFFFFFFu);
    }
};
TMOX_QTEST_CLASS(CZQColorQtTest)

namespace {

// A small PNG whose header chunk gives the size, followed by the compressed
// bytes of a few hundred pixels only: the header tells the size, and a
// decoder that trusts it runs out of data.
QByteArray PngClaimingSize(quint32 width, quint32 height) {
    // Builds one PNG chunk: a four-byte length, the type, the data and a CRC. The length counts
    // the data alone, while the CRC covers type and data. QDataStream writes the highest byte
    // first by default, as PNG requires.
    auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << quint32(data.size());
        out += body;
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
        // A second stream is opened for appending because the first still stands at byte 4, just
        // after the length; writing the CRC through it would overwrite the chunk type.
        QDataStream t(&out, QIODevice::Append);
        t << crc;
        return out;
    };
    QByteArray header;
    QDataStream h(&header, QIODevice::WriteOnly);
    h << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);  // 8-bit RGB
    // Together with the next line this makes 304 bytes. One RGB row 9999 pixels wide needs 1 +
    // 9999 * 3 = 29998, and at a width of 1 they would fill only 304 / 4 = 76 rows, so either
    // claimed size runs short.
    QByteArray pixels(4, '\0');  // the first row's filter byte and one pixel
    pixels += QByteArray(300, '\x7f');
    Bytef data[512];
    // Goes in as the room available and comes back as the compressed size, which is what the data
    // chunk is cut to below. If compressing fails, the empty result makes the caller's check on
    // the written bytes fail.
    uLongf length = sizeof data;
    if (compress(data, &length, reinterpret_cast<const Bytef*>(pixels.constData()), uLong(pixels.size())) != Z_OK)
        return QByteArray();
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray(reinterpret_cast<const char*>(data), int(length))) + chunk("IEND", QByteArray());
}

}  // namespace

// Checks the rich text helpers in their Qt forms: counting open tags, tidying HTML, recognising
// URLs and validating images. The image tests write files to a temporary folder and separate two
// kinds of failure: a broken limit comes with a message, while a file that can't be read as an
// image leaves the message empty.
class RichTextQtTest : public QObject {
    Q_OBJECT

private slots:
    void openTagsAtPosition_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("open");
        // The plain text is "abcdefgh", 8 characters, as the br adds none. A position counts the
        // tags opened before that character and not yet closed: at 2, before "c", both b tags are
        // open, and at 4 one of them has been closed.
        const QString html = QStringLiteral("<b>ab<b>cd</b>ef</b><br>gh");
        QTest::newRow("before everything") << html << 0 << "b" << 1;
        QTest::newRow("inside both") << html << 2 << "b" << 2;
        QTest::newRow("after one closed") << html << 4 << "b" << 1;
        QTest::newRow("after both closed") << html << 6 << "b" << 0;
        // The br has no closing tag and so still counts as open at the end. The next row asks for
        // "b" at the same place and gets 0, so names must match whole and not by their beginning.
        QTest::newRow("br is not b") << html << 8 << "br" << 1;
        QTest::newRow("end of the plain text") << html << 8 << "b" << 0;
        QTest::newRow("past the plain text") << html << 9 << "b" << 0;
        QTest::newRow("negative") << html << -1 << "b" << 0;
        QTest::newRow("case-sensitive") << QStringLiteral("<B>x") << 0 << "b" << 0;
        // As a regular expression "b." would match "bx"; the name has to be taken literally.
        QTest::newRow("name is not a pattern") << QStringLiteral("<bx>y") << 0 << "b." << 0;
    }
    void openTagsAtPosition() {
        QFETCH(QString, html);
        QFETCH(int, pos);
        QFETCH(QString, tag);
        QFETCH(int, open);
        CZQFormattedString text;
        text.SetHtml(html.toUtf8().constData());
        QCOMPARE(OpenTagsAtPlainTextPosition(text, pos, tag.toUtf8().constData()), open);
    }

    void qstringFormsMatchTheCore() {
        QString html = QString::fromUtf8("<p>\xC3\xA9</p><p>x</p>\r\n<ul><li>a</li></ul>");
        WysiwygUtils::MakeHtmlPlainTextDisplayable(html);
        // A line break is put after a closing p or li that has none. The one already there,
        // "\r\n", becomes a single "\n" and isn't doubled.
        QCOMPARE(html, QString::fromUtf8("<p>\xC3\xA9</p>\n<p>x</p>\n<ul><li>a</li>\n</ul>"));
        QVERIFY(WysiwygUtils::IsArchiveInlineImage(QStringLiteral("image1.dat")));
        QVERIFY(!WysiwygUtils::IsArchiveInlineImage(QStringLiteral("image1.DAT")));

        QString url = QStringLiteral("see (https://example.org/a_(b)) now");
        QVERIFY(UrlUtils::IsUrl(url));
        CZQString core("see (https://example.org/a_(b)) now");
        QVERIFY(UrlUtils::IsUrl(core));
        // IsUrl() takes a text it can change, so the two forms are compared by what they leave in
        // it and not only by their result. A text without a link must stay as it was.
        QCOMPARE(url, ToQString(core));
        QString none = QStringLiteral("no link here");
        QVERIFY(!UrlUtils::IsUrl(none));
        QCOMPARE(none, QStringLiteral("no link here"));

        QString host = QStringLiteral("example.org");
        UrlUtils::EnsureUrlHasProtocol(host);
        QCOMPARE(host, QStringLiteral("http://example.org"));
        QString secure = QStringLiteral("example.org");
        UrlUtils::EnsureUrlHasHTTPSProtocol(secure);
        QCOMPARE(secure, QStringLiteral("https://example.org"));
        // A text that already has a protocol is left alone, even one other than http and written
        // in capitals.
        QString tmox = QStringLiteral("TMOX://host/x");
        UrlUtils::EnsureUrlHasProtocol(tmox);
        QCOMPARE(tmox, QStringLiteral("TMOX://host/x"));
    }

    // Limits at their edge and one past it.
    void imageSizeLimits_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("small") << 16 << 8 << true << "";
        QTest::newRow("width 9999") << 9999 << 1 << true << "";
        QTest::newRow("width 10000") << 10000 << 1 << false << "Image width must be between 1 and 9999 pixels.";
        QTest::newRow("height 9999") << 1 << 9999 << true << "";
        QTest::newRow("height 10000") << 1 << 10000 << false << "Image height must be between 1 and 9999 pixels.";
    }
    void imageSizeLimits() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pic.png"));
        // One bit per pixel keeps even the widest row to about 1250 bytes. A new QImage has
        // undefined contents, so it is filled before it is saved.
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        QVERIFY(image.save(path));
        CZQString message;
        QCOMPARE(WysiwygUtils::ValidateImageSize(CZQStringFromQString(path), message), ok);
        QCOMPARE(ToQString(message), error);
        CZQString again;
        // The overload for an image already in memory must reach the same verdict and the same
        // message as the one that reads the file.
        QCOMPARE(WysiwygUtils::ValidateImageSize(image, QFileInfo(path), again), ok);
        QCOMPARE(ToQString(again), error);
    }

    void notAnImageFailsWithoutAMessage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fake.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
        // Closing writes out what QFile still buffers, so the validation finds the text on disk.
        f.close();
        CZQString message;
        QVERIFY(!WysiwygUtils::ValidateImageSize(CZQStringFromQString(path), message));
        QVERIFY(message.IsEmpty());
        // A missing file and, below, a null image count as "not an image" too. The same message
        // variable goes through all three calls and must still be empty at the end.
        QVERIFY(!WysiwygUtils::ValidateImageSize(CZQStringFromQString(dir.filePath("absent.png")), message));
        QVERIFY(!WysiwygUtils::ValidateImageSize(QImage(), QFileInfo(path), message));
        QVERIFY(message.IsEmpty());
    }

    // A file whose header reads well but whose image data is cut off is no
    // image: it fails without a message.
    void damagedImageFailsWithoutAMessage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.png"));
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        QFile f(path);
        // ReadWrite keeps the existing contents, whereas WriteOnly alone would empty the file
        // before it could be shortened.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The end chunk takes 12 of these bytes: a length of 0, the type and the CRC. The other 8
        // come off the chunk before it.
        QVERIFY(f.resize(f.size() - 20));  // the end of the image data and the end chunk cut off
        f.close();
        // The size comes from the header, which is still whole, so a readable size alone doesn't
        // show that the image can be decoded.
        QCOMPARE(QImageReader(path).size(), QSize(16, 8));
        CZQString message;
        QVERIFY(!WysiwygUtils::ValidateImageSize(CZQStringFromQString(path), message));
        QVERIFY(message.IsEmpty());
    }

    // A small file whose header claims a size past the limits fails with
    // the size's message before the image is decoded (decoding would make
    // room for the whole claimed image first); a size at the limits is
    // decoded, and this file's missing data fails it without a message.
    void headerSizePastTheLimitsFailsBeforeDecoding_data() {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<QString>("error");
        const QString wide = QStringLiteral("Image width must be between 1 and 9999 pixels.");
        const QString tall = QStringLiteral("Image height must be between 1 and 9999 pixels.");
        // Both sides are too large here, and the message is about the width: it is checked first.
        QTest::newRow("100000 x 100000") << 100000u << 100000u << wide;
        QTest::newRow("width 10000") << 10000u << 1u << wide;
        QTest::newRow("width 9999") << 9999u << 1u << "";
        QTest::newRow("height 10000") << 1u << 10000u << tall;
        QTest::newRow("height 9999") << 1u << 9999u << "";
    }
    void headerSizePastTheLimitsFailsBeforeDecoding() {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("claims.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(PngClaimingSize(width, height)) > 0);
        f.close();
        QVERIFY(QFileInfo(path).size() < 512);
        // Makes sure that Qt reads the claimed size from this header. Otherwise the validation
        // could fail for another reason and the rows with an empty message would prove nothing.
        QCOMPARE(QImageReader(path).size(), QSize(int(width), int(height)));
        CZQString message;
        QVERIFY(!WysiwygUtils::ValidateImageSize(CZQStringFromQString(path), message));
        // Validation fails in every row, so the message alone tells where: at 10000 the limit is
        // named, at 9999 the check passes and the decoding fails silently.
        QCOMPARE(ToQString(message), error);
    }

    void fileSizeLimit() {
        CZQString message;
        // The limit is 10 * 1024 * 1024 = 10485760 bytes and is itself still allowed; one byte
        // more fails. The 1 x 1 size is within its own limits, so only the file size can decide.
        QVERIFY(WysiwygUtils::IsValidWYSIWYGImage(10485760ull, 1, 1, &message));
        QVERIFY(!WysiwygUtils::IsValidWYSIWYGImage(10485761ull, 1, 1, &message));
        QCOMPARE(ToQString(message), QStringLiteral("Images must be 10 MB or smaller."));
    }
};
TMOX_QTEST_CLASS(RichTextQtTest)

#include "RichTextQt_test.moc"
