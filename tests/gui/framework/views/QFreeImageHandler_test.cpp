// The FreeImage plug-in: registration and keys, reading 16-bit TIFF and a
// PNG named .tif, the device size bounds, and the result of writing.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/framework/views/QFreeImageHandler.h"
#include "support/qt/QtTestMain.h"

namespace {

// A buffer that reports a size of its own, to test the size bounds.
class SizedBuffer : public QBuffer {
public:
    // The bytes are set before the device is opened because QBuffer ignores setData while it is
    // open. The size passed in need not match the length of the data, and nothing here checks it.
    SizedBuffer(const QByteArray& data, qint64 size) : m_size(size) {
        setData(data);
        open(QIODevice::ReadOnly);
    }
    // Replaces the reported size alone. Reads still go through QBuffer over the real bytes, so a
    // device claiming 2147483647 bytes costs no more memory than the small TIFF it holds.
    qint64 size() const override { return m_size; }

private:
    qint64 m_size;
};

// A TIFF of 16 bits per channel, encoded by FreeImage itself.
QByteArray Rgb16Tiff() {
    // The 4 by 3 size and the colour set below are repeated as expected values in
    // sixteenBitTiffReadsScaledThroughQt, so change them together.
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, 4, 3);
    for (unsigned y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        // Every pixel gets the same colour, so FreeImage's bottom-up row order has no effect on
        // the result. The three values cover the top, the middle and the bottom of the 16-bit
        // range.
        for (unsigned x = 0; x < 4; ++x) row[x] = FIRGB16{0xFFFF, 0x8000, 0};
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_TIFF, bitmap, memory, 0);
    BYTE* data = nullptr;
    DWORD length = 0;
    FreeImage_AcquireMemory(memory, &data, &length);
    // FreeImage_AcquireMemory hands out a pointer into the memory stream, not a copy. QByteArray
    // copies the bytes here, which has to happen before FreeImage_CloseMemory releases them.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(length));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return bytes;
}

// One blue pixel near the top left corner marks the orientation. Were the 8 rows turned upside
// down, the blue at (1, 1) would land at (1, 6), and a check of (1, 1) would see the fill colour
// instead.
QImage Sample(QImage::Format format) {
    QImage image(16, 8, format);
    image.fill(qRgba(200, 40, 10, 255));
    image.setPixel(1, 1, qRgba(0, 0, 255, 255));
    return image;
}

// Calls the handler directly, without QImageReader choosing one, so the caller decides which
// format name it is told. The device stays the caller's and must be open for reading; the result
// is that of read itself.
bool ReadWith(QIODevice* device, const QByteArray& format, QImage& image) {
    QFreeImageHandler handler;
    handler.setDevice(device);
    handler.setFormat(format);
    return handler.read(&image);
}

// The image as the handler writes it in the format; null when it fails.
QByteArray Written(const QImage& image, const QByteArray& format, int quality = 75) {
    // Declared before the buffer that writes into it, so the array outlives the device. On success
    // it is returned as filled; a failed write gives an empty array, which callers have to tell
    // apart by its size.
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QFreeImageHandler handler;
    handler.setDevice(&device);
    handler.setFormat(format);
    handler.setOption(QImageIOHandler::Quality, quality);
    return handler.write(image) ? bytes : QByteArray();
}

}  // namespace

// The slots share the plug-in's registration, which is state of the whole process, and otherwise
// build their own images and devices. QtTest runs initTestCase before the others.
class QFreeImageHandlerTest : public QObject {
    Q_OBJECT

private slots:
    // When this check fails, QtTest skips the remaining slots, so none of them runs against an
    // unregistered plug-in.
    void initTestCase() { QVERIFY(FIQT_Register(true)); }

    void registrationKeepsBmpAndJpegAndStaysRegistered() {
        // Kept as a snapshot: after the second registration below the list must be equal, so
        // registering twice may neither add, drop nor repeat a key.
        const QStringList keys = qFreeImagePlugin.keys();
        QVERIFY(keys.contains(QStringLiteral("BMP")));
        QVERIFY(keys.contains(QStringLiteral("JPEG")));
        QVERIFY(keys.contains(QStringLiteral("TIFF")));
        QVERIFY(!keys.contains(QStringLiteral("PNG")));
        QVERIFY(FIQT_Register(true));
        QVERIFY(FIQT_IsLoaded());
        QCOMPARE(qFreeImagePlugin.keys(), keys);
        // With a null device the answer rests on the format name alone. The short name "tif" is
        // accepted although the key looked up above is "TIFF".
        QCOMPARE(qFreeImagePlugin.capabilities(nullptr, "tif"), QImageIOPlugin::CanRead | QImageIOPlugin::CanWrite);
        // JPEG is among the keys, yet the plug-in claims neither reading nor writing for "jpg".
        // Being listed and being offered to Qt are separate answers.
        QCOMPARE(qFreeImagePlugin.capabilities(nullptr, "jpg"), QImageIOPlugin::Capabilities());
        // The lookup has to ignore case and know short names: "JPG", "Tif" and "tga" each lead to
        // a format whose own name is spelled differently.
        QCOMPARE(FIQT_GetFIFFromFormat("JPG"), FIF_JPEG);
        QCOMPARE(FIQT_GetFIFFromFormat("Tif"), FIF_TIFF);
        QCOMPARE(FIQT_GetFIFFromFormat("tga"), FIF_TARGA);
        QCOMPARE(QByteArray(FIQT_GetFileTypeFromExtension("picture.psd")), QByteArray("PSD"));
        // An unknown extension yields a null pointer, so a caller has to check before making a
        // string of the result.
        QVERIFY(!FIQT_GetFileTypeFromExtension("notes.nosuchformat"));
        // Called by hand in place of FreeImage to see that the text is stored. The stored message
        // outlives the call, which is why it is cleared again at the end.
        FIQT_MessageCallback(FIF_TIFF, "bad strip");
        QCOMPARE(QByteArray(FIQT_GetLastMessage().GetSafeStringPtr()), QByteArray("bad strip"));
        FIQT_ClearLastMessage();
        QCOMPARE(FIQT_GetLastMessage().GetLength(), 0u);
    }

    void sixteenBitTiffReadsScaledThroughQt() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("deep.tif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Rgb16Tiff());
        // Closing flushes the file, so the reader opened on the same path finds the complete TIFF.
        file.close();
        QImageReader reader(path);
        QCOMPARE(reader.size(), QSize(4, 3));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(4, 3));
        // Going from 16 to 8 bits scales the range instead of cutting it off: 0xFFFF becomes 255,
        // 0x8000 becomes 128 and 0 stays 0.
        QCOMPARE(QColor(image.pixel(2, 1)), QColor(255, 128, 0));
    }

    void aPngNamedTifIsReadAsPng() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("really-png.tif"));
        QVERIFY(Sample(QImage::Format_RGB32).save(path, "PNG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QImage image;
        // The handler is told "tif" but the file holds PNG data, so success shows that the content
        // outweighs the given name.
        QVERIFY(ReadWith(&file, "tif", image));
        QCOMPARE(image.size(), QSize(16, 8));
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(0, 0, 255));
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(200, 40, 10));
        // Without a format a PNG is left to Qt's own reader.
        file.seek(0);
        // The format name is empty, so the plug-in has to judge by the content. That is why the
        // file was moved back to its start after the read above.
        QCOMPARE(qFreeImagePlugin.capabilities(&file, QByteArray()), QImageIOPlugin::Capabilities());
    }

    void deviceSizeIsBounded() {
        const QByteArray tiff = Rgb16Tiff();
        struct Row {
            qint64 size;
            bool reads;
        };
        // The upper bound is the largest signed 32-bit number: 2147483647 is still read, one more
        // is refused, and so is an empty device.
        const Row rows[] = {{0, false}, {2147483647, true}, {2147483648LL, false}};
        for (const Row& row : rows) {
            SizedBuffer device(row.size == 0 ? QByteArray() : tiff, row.size);
            QImage image;
            QCOMPARE(ReadWith(&device, "tiff", image), row.reads);
        }
    }

    void writeReportsTheSavesResult() {
        struct Row {
            QByteArray format;
            QImage::Format imageFormat;
            QIODevice::OpenMode mode;
            bool written;
        };
        // The two failing rows differ in their cause: in one the device cannot be written to, in
        // the other the format name is unknown.
        const Row rows[] = {
            {"bmp", QImage::Format_RGB32, QIODevice::WriteOnly, true},
            {"tiff", QImage::Format_RGB32, QIODevice::WriteOnly, true},
            {"jpeg", QImage::Format_RGB32, QIODevice::WriteOnly, true},
            {"targa", QImage::Format_ARGB32, QIODevice::WriteOnly, true},
            {"bmp", QImage::Format_RGB32, QIODevice::ReadOnly, false},
            {"nosuchformat", QImage::Format_RGB32, QIODevice::WriteOnly, false},
        };
        for (const Row& row : rows) {
            QByteArray bytes;
            QBuffer device(&bytes);
            QVERIFY(device.open(row.mode));
            QFreeImageHandler handler;
            handler.setDevice(&device);
            handler.setFormat(row.format);
            QVERIFY2(handler.write(Sample(row.imageFormat)) == row.written, row.format.constData());
            // The return value and the buffer have to agree: bytes after a success, none after a
            // failure.
            QCOMPARE(!bytes.isEmpty(), row.written);
        }
    }

    void jpegTakesTheQuality() {
        QImage image(64, 64, QImage::Format_RGB32);
        // Red and green rise smoothly to 63 * 4 = 252, while the blue product wraps at 256 and
        // adds fine detail, which gives the quality setting something to discard.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
        const int low = Written(image, "jpeg", 10).size();
        const int high = Written(image, "jpeg", 95).size();
        // Checked on its own because a failed write has size 0, and the comparison below would
        // then pass for the wrong reason.
        QVERIFY(low > 0);
        QVERIFY(high > low);
    }

    void rgb32WritesA24BitBmpAndAlphaReadsOpaque() {
        const QByteArray bytes = Written(Sample(QImage::Format_RGB32), "bmp");
        QVERIFY(bytes.size() > 30);
        // In a BMP the bit count follows the 14-byte file header and 14 bytes of the info header,
        // so its low byte is at 28. The size check above keeps the access in range, and the uchar
        // cast avoids a negative value.
        QCOMPARE(static_cast<int>(static_cast<uchar>(bytes.at(28))), 24);

        QImage translucent(4, 4, QImage::Format_ARGB32);
        translucent.fill(qRgba(10, 20, 30, 100));
        QByteArray tiff = Written(translucent, "tiff");
        QVERIFY(!tiff.isEmpty());
        QBuffer in(&tiff);
        in.open(QIODevice::ReadOnly);
        QImage back;
        QVERIFY(ReadWith(&in, "tiff", back));
        QCOMPARE(back.format(), QImage::Format_ARGB32);
        // The pixels went in with alpha 100 and come back with 255, although the image format
        // still has an alpha channel.
        QCOMPARE(qAlpha(back.pixel(1, 1)), 255);
    }

    void aTiffShowsInAnImageView() {
        // The sizes fit the divisors below: x * 255 / 159 reaches 255 exactly in column 159 and y
        // * 255 / 99 does so in row 99, so the corner colours can be compared without a tolerance.
        QImage gradient(160, 100, QImage::Format_RGB32);
        for (int y = 0; y < gradient.height(); ++y)
            for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x * 255 / 159, y * 255 / 99, 128));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("gradient.tiff"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Written(gradient, "tiff"));
        file.close();
        QLabel view;
        view.setPixmap(QPixmap::fromImage(QImage(path)));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage shown = view.grab().toImage();
        QVERIFY(shown.save(tmoxqtest::TestOutputPath(QStringLiteral("image-view.png"))));
        // The label was given no size and takes that of its pixmap. grab counts device pixels, so
        // the comparison assumes a scale factor of 1.
        QCOMPARE(shown.size(), QSize(160, 100));
        QCOMPARE(QColor(shown.pixel(159, 0)), QColor(255, 0, 128));
        QCOMPARE(QColor(shown.pixel(0, 99)), QColor(0, 255, 128));
    }

    void onlySizeAndQualityAreOptions() {
        QFreeImageHandler handler;
        QCOMPARE(handler.name(), QByteArray("qfreeimage"));
        // A fresh handler reports 75 before any option is set, the same number Written uses as its
        // default.
        QCOMPARE(handler.option(QImageIOHandler::Quality).toInt(), 75);
        for (auto option : {QImageIOHandler::ScaledSize, QImageIOHandler::ClipRect, QImageIOHandler::Gamma})
            QVERIFY(!handler.supportsOption(option));
        QVERIFY(handler.supportsOption(QImageIOHandler::Size));
        QVERIFY(handler.supportsOption(QImageIOHandler::Quality));
    }
};
TMOX_QTEST_CLASS(QFreeImageHandlerTest)

#include "QFreeImageHandler_test.moc"
