// Images from outside: only the formats the client shows, told by their
// first bytes, and no more bytes or pixels than the limits, the size the
// header claims checked before the pixels are decoded.
#include <QtTest>

#include <QBuffer>

#include <atomic>
#include <functional>

#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "support/qt/QtTestMain.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Solid(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    return image;
}

// A 1 by 1 GIF (Qt writes none).
const QByteArray kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      43);

// A BMP header that claims width by height pixels of 24 bits, and no pixels.
QByteArray BmpClaiming(qint32 width, qint32 height) {
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

// The 1 by 1 GIF with its logical screen (bytes 6 to 9) set to width by
// height; its one frame stays 1 by 1.
QByteArray GifWithScreen(int width, int height) {
    QByteArray bytes = kGif;
    bytes[6] = char(width & 0xFF);
    bytes[7] = char((width >> 8) & 0xFF);
    bytes[8] = char(height & 0xFF);
    bytes[9] = char((height >> 8) & 0xFF);
    return bytes;
}

bool Decodes(const QByteArray& bytes, QImage& image) {
    return QtDecodeOutsideImage(bytes.constData(), size_t(bytes.size()), image);
}

}  // namespace

// The largest single allocation the process makes while some work runs:
// through the sanitizer's allocation hooks where the program runs under a
// sanitizer (the build defines TMOX_TEST_SANITIZED for this file: the tests'
// own code is compiled without the sanitizers), and through this program's
// own malloc otherwise (it passes every call on to the C library's and notes
// the size).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TMOX_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TMOX_TEST_SANITIZED 1
#endif
#endif

namespace {

std::atomic<bool> gNoting{false};
std::atomic<size_t> gLargestAllocation{0};

void NoteAllocation(size_t bytes) {
    if (!gNoting.load(std::memory_order_relaxed)) return;
    size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
    while (bytes > seen && !gLargestAllocation.compare_exchange_weak(seen, bytes)) {
    }
}

}  // namespace

#ifdef TMOX_TEST_SANITIZED
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, size_t bytes) { NoteAllocation(bytes); }
void OnFree(const volatile void*) {}
bool InstallAllocationHook() { return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0; }
}  // namespace
#else
// The C library's own allocator, which every other allocation function of
// the process (free among them) keeps using.
extern "C" void* __libc_malloc(size_t bytes);
extern "C" void* __libc_calloc(size_t count, size_t bytes);
extern "C" void* __libc_realloc(void* block, size_t bytes);

extern "C" void* malloc(size_t bytes) {
    NoteAllocation(bytes);
    return __libc_malloc(bytes);
}
extern "C" void* calloc(size_t count, size_t bytes) {
    NoteAllocation(count * bytes);
    return __libc_calloc(count, bytes);
}
extern "C" void* realloc(void* block, size_t bytes) {
    NoteAllocation(bytes);
    return __libc_realloc(block, bytes);
}

namespace {
bool InstallAllocationHook() { return true; }
}  // namespace
#endif

namespace {

size_t LargestAllocationWhile(const std::function<void()>& work) {
    static const bool installed = InstallAllocationHook();
    if (!installed) return ~size_t(0);
    gLargestAllocation = 0;
    gNoting = true;
    work();
    gNoting = false;
    return gLargestAllocation.load();
}

}  // namespace

class OutsideImageTest : public QObject {
    Q_OBJECT

private slots:
    // As the client runs: the FreeImage formats registered.
    void initTestCase() { QVERIFY(FIQT_Register(true)); }

    void formats_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded");  // empty: refused
        QTest::newRow("PNG") << Encoded(Solid(3, 2), "PNG") << QSize(3, 2);
        QTest::newRow("JPEG") << Encoded(Solid(8, 8), "JPEG") << QSize(8, 8);
        QTest::newRow("BMP") << Encoded(Solid(4, 5), "BMP") << QSize(4, 5);
        QTest::newRow("GIF") << kGif << QSize(1, 1);
        // Formats Qt or FreeImage could read, which the client does not show.
        QTest::newRow("PPM") << Encoded(Solid(2, 2), "PPM") << QSize();
        QTest::newRow("XPM") << Encoded(Solid(2, 2), "XPM") << QSize();
        QTest::newRow("TIFF header") << QByteArray("II*\0\x08\0\0\0", 8) << QSize();
        QTest::newRow("PNG bytes after a blank") << QByteArray(" ") + Encoded(Solid(1, 1), "PNG") << QSize();
        QTest::newRow("a PNG signature and nothing else") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }
    void formats() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QImage image(1, 1, QImage::Format_RGB32);
        QCOMPARE(Decodes(bytes, image), !decoded.isEmpty());
        QCOMPARE(image.size(), decoded.isEmpty() ? QSize(0, 0) : decoded);
        if (!decoded.isEmpty()) QCOMPARE(QtOutsideImageFormat(bytes.constData(), size_t(bytes.size())) != nullptr, true);
    }

    // The sides a header may claim: at the limit, and one past it (BMP
    // headers that claim them with no pixels at all are refused by their
    // claim, before any decoding).
    void sideLimit() {
        const int most = kMaxOutsideImageSide;
        QImage image;
        QVERIFY(Decodes(Encoded(Solid(most, 1), "PNG"), image));
        QCOMPARE(image.size(), QSize(most, 1));
        QVERIFY(Decodes(Encoded(Solid(1, most), "PNG"), image));
        QVERIFY(!Decodes(Encoded(Solid(most + 1, 1), "PNG"), image));
        QVERIFY(image.isNull());
        QVERIFY(!Decodes(Encoded(Solid(1, most + 1), "PNG"), image));
        QVERIFY(!Decodes(BmpClaiming(40000, 40000), image));
        QVERIFY(!Decodes(BmpClaiming(most + 1, 1), image));
        // A GIF is judged by its logical screen, which its decoder allocates,
        // not by its first frame (here 1 by 1 in every row).
        QVERIFY(Decodes(GifWithScreen(most, most), image));
        QVERIFY(!Decodes(GifWithScreen(most + 1, 1), image));
        QVERIFY(!Decodes(GifWithScreen(1, most + 1), image));
        QVERIFY(!Decodes(GifWithScreen(11265, 17152), image));
        QVERIFY(image.isNull());
        // Refused before anything of the screen's size is made: a screen one
        // row or one column past the limit, and one of 43 bytes that would
        // have the decoder allocate a GiB. The screen at the limit is the
        // measure's own check: decoded, it takes 16 MiB or more at once.
        const struct {
            int width, height;
            bool decodes;
        } screens[] = {{most, most, true}, {most, most + 1, false}, {most + 1, most, false}, {most, 65535, false}};
        for (const auto& screen : screens) {
            bool decoded = !screen.decodes;
            const size_t largest =
                LargestAllocationWhile([&] { decoded = Decodes(GifWithScreen(screen.width, screen.height), image); });
            const QString what =
                QStringLiteral("%1 by %2: %3 bytes at once").arg(screen.width).arg(screen.height).arg(largest);
            QVERIFY2(decoded == screen.decodes, qPrintable(what));
            QVERIFY2((largest >= (size_t(16) << 20)) == screen.decodes, qPrintable(what));
        }
    }

    // The encoded bytes: at the limit (a PNG padded after its end, which its
    // decoder passes over), and one past it.
    void byteLimit() {
        QByteArray bytes = Encoded(Solid(2, 2), "PNG");
        bytes.append(QByteArray(int(kMaxOutsideImageBytes) - bytes.size(), '\0'));
        QImage image;
        QVERIFY(Decodes(bytes, image));
        QCOMPARE(image.size(), QSize(2, 2));
        bytes.append('\0');
        QVERIFY(!Decodes(bytes, image));
    }

    void thumbnails() {
        CVRThumbnail thumbnail;
        QImage image;
        QVERIFY(!GetQImage(thumbnail, image));
        const QByteArray png = Encoded(Solid(6, 3), "PNG");
        thumbnail.SetThumbData(png.constData(), unsigned(png.size()));
        QVERIFY(GetQImage(thumbnail, image));
        QCOMPARE(image.size(), QSize(6, 3));
        QCOMPARE(image.pixel(0, 0), qRgb(10, 20, 30));
    }
};
TMOX_QTEST_CLASS(OutsideImageTest)

#include "CVRThumbnailQt_test.moc"
