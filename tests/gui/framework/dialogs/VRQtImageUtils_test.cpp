// Image helpers: alpha merging, thumbnail sizes, temporary image files (the
// numbering, and never through a planted link), thumbnail files over what
// stands at their destination, Base64 and image sizes.
#include <QtTest>

#include <QImageReader>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtImageUtils.h"
#include "support/qt/QtTestMain.h"

namespace {

// Format_ARGB32 keeps colour and alpha unmultiplied, so a fully transparent pixel such as
// 0x00FFFFFF still holds its white. QColor::fromRgba is needed for the alpha byte: a QColor made
// directly from a QRgb would be opaque.
QImage Filled(int width, int height, QRgb pixel) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(pixel));
    return image;
}

// A base name of its own per test run, so that other runs' files in /tmp do
// not matter.
QString UniqueBase(const char* stem) {
    // Joins stem, process id and milliseconds, for example shot_4711_1700000000000. The caller
    // must keep the result in a variable, since a second call gives another name.
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(stem)).arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads that row's columns by name. A failed QVERIFY or QCOMPARE returns from the slot at
// once, so whatever has to be put back must not wait behind a check.
class ImageHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void mergedPixels_data() {
        QTest::addColumn<uint>("target");
        QTest::addColumn<uint>("overlay");
        QTest::addColumn<uint>("result");
        // Pixels are written 0xAARRGGBB: 0xFF0000FF is opaque blue and 0x80000000 is black at
        // about half opacity.
        QTest::newRow("opaque over opaque") << 0xFF0000FFu << 0xFFFF0000u << 0xFFFF0000u;
        QTest::newRow("half black over blue") << 0xFF0000FFu << 0x80000000u << 0xFF7F7F7Fu;
        QTest::newRow("half black over green") << 0xFF00FF00u << 0x80000000u << 0xFF7F7F7Fu;
        // The overlay is white with alpha 0. Its colour must not leak into the target, which is
        // why it isn't simply 0x00000000.
        QTest::newRow("transparent overlay leaves the target") << 0xFF123456u << 0x00FFFFFFu << 0xFF123456u;
        // With nothing underneath to blend with, the overlay pixel is expected with its own alpha,
        // 0x80, and not made opaque.
        QTest::newRow("onto a transparent pixel, copied") << 0x00000000u << 0x80102030u << 0x80102030u;
    }
    void mergedPixels() {
        QFETCH(uint, target);
        QFETCH(uint, overlay);
        QFETCH(uint, result);
        QImage image = Filled(2, 2, target);
        // The merge changes its first argument in place. Both images are one flat colour, so a
        // single pixel stands for the whole result.
        QtMergeOntoImage(image, Filled(2, 2, overlay));
        QCOMPARE(uint(image.pixel(1, 1)), result);
    }

    void smallerOverlaysAreCentred() {
        QImage big = Filled(32, 32, 0x00000000);
        QtMergeOntoImage(big, Filled(16, 16, 0xFFFF0000));
        // The overlay's offset is (32 - 16) / 2 = 8, so it covers 8 to 23 in both directions. The
        // four probes sit on both sides of each edge: 7 and 24 must stay untouched, 8 and 23 must
        // be red.
        QCOMPARE(uint(big.pixel(7, 7)), 0u);
        QCOMPARE(uint(big.pixel(8, 8)), 0xFFFF0000u);
        QCOMPARE(uint(big.pixel(23, 23)), 0xFFFF0000u);
        QCOMPARE(uint(big.pixel(24, 24)), 0u);
        QImage small = Filled(10, 10, 0x00000000);
        // Centring would give (10 - 16) / 2 = -3 here. The expected start is 0, and the part of
        // the overlay that sticks out is cut off, so both corners of the target are covered.
        QtMergeOntoImage(small, Filled(16, 16, 0xFFFF0000));  // at 0, 0, clipped
        QCOMPARE(uint(small.pixel(0, 0)), 0xFFFF0000u);
        QCOMPARE(uint(small.pixel(9, 9)), 0xFFFF0000u);
        // The image is opaque red at this point, so the check shows that the fill replaces both
        // colour and alpha and does not blend.
        QtFillTransparentWhite(small);
        QCOMPARE(uint(small.pixel(3, 3)), 0x00FFFFFFu);
    }

    void thumbnailSizes_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<QSize>("thumbnail");
        // The width decides: 1000 shrinks to 128, and 10 * 128 / 1000 = 1.28 gives a height of 1.
        QTest::newRow("wide") << QSize(1000, 10) << 128 << 128 << QSize(128, 1);
        // A maximum width of 5 is raised to 16. The height would then be 10 * 16 / 1000 = 0.16,
        // but it never drops below 1 here, since a height of 0 would make an empty image.
        QTest::newRow("width below the floor") << QSize(1000, 10) << 5 << 128 << QSize(16, 1);
        // A maximum width of 2000 is lowered to 512, and 10 * 512 / 1000 = 5.12 gives 5.
        QTest::newRow("width above the cap") << QSize(1000, 10) << 2000 << 128 << QSize(512, 5);
        // Both sides are under their limits, so the size is kept; a thumbnail is not enlarged to
        // fill 128 x 128.
        QTest::newRow("fits") << QSize(100, 50) << 128 << 128 << QSize(100, 50);
    }
    void thumbnailSizes() {
        QFETCH(QSize, image);
        QFETCH(int, maxWidth);
        QFETCH(int, maxHeight);
        QFETCH(QSize, thumbnail);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        // The picture is saved half transparent on purpose: the format check below then shows that
        // the thumbnail comes out without an alpha channel.
        QVERIFY(Filled(image.width(), image.height(), 0x80FF0000).save(path));
        CZQFile file(CZQStringFromQString(path));
        QImage out;
        // The limits are passed as short, so a row's values have to fit one; 2000 does. The null
        // format leaves the file's type unnamed, and the PNG must load all the same.
        QCOMPARE(QtGenerateThumbnail(file, nullptr, short(maxWidth), short(maxHeight), -2, out), kThumbnailOK);
        QCOMPARE(out.size(), thumbnail);
        QCOMPARE(out.format(), QImage::Format_RGB32);
        CZQFile missing(CZQStringFromQString(dir.filePath(QStringLiteral("none.png"))));
        // Here the format is named, and the missing file still has to give the "not loaded"
        // result. The image left in out by the first call is not looked at again.
        QCOMPARE(QtGenerateThumbnail(missing, "PNG", 128, 128, 70, out), kThumbnailNotLoaded);
    }

    void fileThumbnails_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("small stays") << QSize(100, 100) << QSize(100, 100);
        QTest::newRow("at the limit") << QSize(128, 128) << QSize(128, 128);
        // The longer side goes to 128, and the other follows: 150 * 128 / 300 = 64.
        QTest::newRow("past the limit") << QSize(300, 150) << QSize(128, 64);
    }
    void fileThumbnails() {
        QFETCH(QSize, image);
        QFETCH(QSize, thumbnail);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        QVERIFY(Filled(image.width(), image.height(), 0xFF00FF00).save(path));
        QImage out;
        CZQString error;
        QVERIFY(QtGenerateThumbnailFromImage(CZQStringFromQString(path), out, CZQString("shot.png"), &error));
        QCOMPARE(out.size(), thumbnail);
        QVERIFY(!QtGenerateThumbnailFromImage(CZQStringFromQString(dir.filePath(QStringLiteral("none.png"))), out,
                                              CZQString("png"), &error));
        // Only the start of the message is compared, because the path and the reason that follow
        // differ from run to run and system to system.
        QVERIFY(ToQString(error).startsWith(QStringLiteral("Unable to open the image, ")));
    }

    // The thumbnail file, by what stands at the destination (nothing, the
    // user's file, the user's read-only file, a folder) and how the source
    // goes: a file there before is replaced only by a finished thumbnail.
    void thumbnailFiles_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("source");
        // Four destinations times four sources make 16 rows. The names double as the values that
        // the test branches on, so a changed word here has to be changed there too.
        for (const char* destination : {"absent", "user's file", "read-only user's file", "folder"})
            for (const char* source : {"image", "missing", "not an image", "file size limit"})
                QTest::addRow("%s, %s", destination, source) << QString::fromLatin1(destination)
                                                              << QString::fromLatin1(source);
    }
    void thumbnailFiles() {
        QFETCH(QString, destination);
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString sourcePath = dir.filePath(QStringLiteral("shot.png"));
        const QString target = dir.filePath(QStringLiteral("thumb.bmp"));
        if (source == QLatin1String("not an image")) {
            QFile bytes(sourcePath);
            QVERIFY(bytes.open(QIODevice::WriteOnly));
            bytes.write("no picture here");
        } else if (source != QLatin1String("missing")) {
            // This also serves the "file size limit" rows: the source is written in full before
            // the limit is lowered, so that only the thumbnail can run into it. 300 x 150 is over
            // the thumbnail limit, so scaling is part of the path.
            QVERIFY(Filled(300, 150, 0xFF00FF00).save(sourcePath));
        }
        const QByteArray work("the user's own bytes");
        if (destination == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        } else if (destination != QLatin1String("absent")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(work);
            file.close();
            // The mode is changed only after the content is written and the file closed. The
            // prefix test works because "user's file" does not start with "read-only".
            if (destination.startsWith(QLatin1String("read-only"))) QVERIFY(::chmod(QFile::encodeName(target), 0444) == 0);
        }
        // Root may write a read-only file; anyone else is refused it.
        const bool opens = destination == QLatin1String("absent") ||
                           (destination != QLatin1String("folder") && ::access(QFile::encodeName(target), W_OK) == 0);

        // A known text goes in, so that a successful call can be shown to leave the caller's error
        // string alone.
        CZQString error("untouched");
        bool ok;
        if (source == QLatin1String("file size limit")) {
            // No file may grow past 1 KiB while the thumbnail is written.
            struct rlimit saved {};
            // The old limits are kept whole for restoring. Only the soft limit, rlim_cur, is
            // lowered: an ordinary process could not raise a lowered hard limit again.
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            struct rlimit small = saved;
            small.rlim_cur = 1024;
            // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets
            // the write fail with "File too large", which the code under test can then report. A
            // 128 x 64 picture at 24 bits a pixel needs 24576 bytes, far more than the 1024
            // allowed.
            auto previous = ::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            // The result is stored and checked later. A check at this point could leave the slot
            // with the small limit still in force and break the tests that follow.
            ok = QtGenerateThumbnailFromImage(CZQStringFromQString(sourcePath), CZQStringFromQString(target),
                                              CZQString("png"), &error);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            ::signal(SIGXFSZ, previous);
        } else {
            ok = QtGenerateThumbnailFromImage(CZQStringFromQString(sourcePath), CZQStringFromQString(target),
                                              CZQString("shot.png"), &error);
        }

        const QString text = ToQString(error);
        // The order of these branches is the order of the expected failures. A bad source is
        // reported even when the destination is a folder or read-only, and a destination that
        // cannot be opened is reported before any write can hit the size limit.
        if (source == QLatin1String("missing")) {
            QVERIFY(text.startsWith(QStringLiteral("Unable to open the image, %1. ").arg(sourcePath)));
        } else if (source == QLatin1String("not an image")) {
            QCOMPARE(text, QStringLiteral("Unable to load the image, %1. ").arg(sourcePath));
        } else if (!opens) {
            const char* reason = destination == QLatin1String("folder") ? "Is a directory" : "Permission denied";
            QCOMPARE(text, QStringLiteral("Unable to open the destination file, %1. %2").arg(target, QLatin1String(reason)));
        } else if (source == QLatin1String("file size limit")) {
            QCOMPARE(text, QStringLiteral("Unable to write to the destination file, %1. File too large").arg(target));
        }
        // Just one source can succeed, and only where the destination can be opened. All other
        // rows must return false and leave the destination as it was.
        const bool written = source == QLatin1String("image") && opens;
        QCOMPARE(ok, written);
        if (written) {
            QCOMPARE(text, QStringLiteral("untouched"));
            // The source is a PNG, but the file read back has to be a BMP, and its size is 300 x
            // 150 scaled to 128 x 64.
            QImageReader reader(target);
            QCOMPARE(reader.format(), QByteArray("bmp"));
            QCOMPARE(reader.size(), QSize(128, 64));
        } else if (destination == QLatin1String("absent")) {
            // A failed call must not leave an empty or half-written file where there was none.
            QVERIFY(!QFileInfo::exists(target));
        } else if (destination == QLatin1String("folder")) {
            QVERIFY(QFileInfo(target).isDir());
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The user's bytes are compared in full, so truncating the file on opening would show,
            // even in the rows where the write fails later.
            QCOMPARE(file.readAll(), work);
        }
        // Nothing is left beside it.
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Hidden entries are listed too, so a leftover working file whose name starts with a dot
        // would be found. After the source and the destination are taken out, the list must be
        // empty.
        left.removeAll(QStringLiteral("shot.png"));
        left.removeAll(QStringLiteral("thumb.bmp"));
        QCOMPARE(left, QStringList());
    }

    void temporaryFilesAreNumberedAndMadeExclusively() {
        const QString base = UniqueBase("shot");
        const QString first = QStringLiteral("/tmp/%1.png").arg(base);
        const QString second = QStringLiteral("/tmp/%1_1.png").arg(base);
        const QString planted = QStringLiteral("/tmp/%1_2.png").arg(base);
        const QString expected = QStringLiteral("/tmp/%1_3.png").arg(base);
        QTemporaryDir victimDir;
        const QString victim = victimDir.filePath(QStringLiteral("victim"));
        // Opening for writing creates the empty file, and the unnamed QFile closes it at the end
        // of the statement. With this name and the _1 name taken, the numbering has to move on.
        QFile(first).open(QIODevice::WriteOnly);
        QFile(second).open(QIODevice::WriteOnly);
        // QFile::exists follows links and says false for a dangling one, so a plain existence test
        // would take _2 as free, and opening it would create the victim file. An exclusive create
        // refuses any existing name, links included, which leads to _3.
        QVERIFY(QFile::link(victim, planted));  // a dangling link another user could plant
        CZQFile file;
        CZQString format("PNG");
        CZQString error;
        QVERIFY(QtGenerateTemporaryFileFromImage(file, CZQStringFromQString(base), Filled(4, 4, 0xFFFF0000), format,
                                                 &error));
        // The format was given as "PNG", while the name ends in ".png": the extension is put in
        // lower case.
        QCOMPARE(ToQString(file.GetFileName()), expected);
        QVERIFY(!QFile::exists(victim));  // nothing was written through the link
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(expected).constData(), &info), 0);
        // The mask drops the file type bits. What remains must be read and write for the owner and
        // nothing for others, as /tmp is shared.
        QCOMPARE(int(info.st_mode & 0777), 0600);
        QCOMPARE(QImage(expected).size(), QSize(4, 4));

        CZQFile data;
        CZQString ext("BIN");
        QVERIFY(QtGenerateTemporaryFileFromBase64EncodedString(data, CZQStringFromQString(base), QStringLiteral("aGVsbG8="),
                                                               ext, &error));
        // The same base starts again without a number, because only the full name with its
        // extension counts as taken, and no .bin file exists yet.
        QCOMPARE(ToQString(data.GetFileName()), QStringLiteral("/tmp/%1.bin").arg(base));
        QFile written(ToQString(data.GetFileName()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is read through a second object while data still exists, so the bytes must have
        // reached the file by the time the call returns.
        QCOMPARE(written.readAll(), QByteArray("hello"));
        QVERIFY(!QtGenerateTemporaryFileFromBase64EncodedString(data, CZQStringFromQString(base), QString(), ext, &error));
        CZQFile none;
        // A null image, like the null string above, has nothing to write and is refused.
        QVERIFY(!QtGenerateTemporaryFileFromImage(none, CZQStringFromQString(base), QImage(), format, &error));
        // A format that cannot be written: the file object names the new
        // file, which is removed again, and the failure says why.
        CZQFile unwritten(CZQString("x"));
        CZQString unknown("nosuchformat");
        QVERIFY(!QtGenerateTemporaryFileFromImage(unwritten, CZQStringFromQString(base), Filled(2, 2, 0xFF00FF00),
                                                  unknown, &error));
        const QString named = QStringLiteral("/tmp/%1.nosuchformat").arg(base);
        QCOMPARE(ToQString(unwritten.GetFileName()), named);
        QVERIFY(!QFile::exists(named));
        QVERIFY2(ToQString(error).startsWith(QStringLiteral("Unable to create an image for file type nosuchformat. ")),
                 qPrintable(ToQString(error)));
        // These files lie directly in /tmp, where no QTemporaryDir clears them. Removing the
        // planted path deletes the link itself, not what it points to.
        for (const QString& path : {first, second, planted, expected, ToQString(data.GetFileName())}) QFile::remove(path);
    }

    void base64AndSizes() {
        const QImage image = Filled(3, 2, 0xFF0000FF);
        CZQString uri;
        QVERIFY(QtGetImageAsDataUri(image, uri));
        const QString text = ToQString(uri);
        QVERIFY(text.startsWith(QStringLiteral("data:image/png;base64,")));
        QImage back;
        // The prefix "data:image/png;base64," is 22 characters long, so mid(22) is the bare Base64
        // text. Decoding it as PNG shows that it holds a whole picture.
        QVERIFY(back.loadFromData(QByteArray::fromBase64(text.mid(22).toLatin1()), "PNG"));
        QCOMPARE(back.size(), QSize(3, 2));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(path));
        CZQString format;
        QCOMPARE(QtGetImageDimensionsAndType(CZQStringFromQString(path), format), QSize(3, 2));
        QCOMPARE(ToQString(format), QStringLiteral("png"));
        // A file that cannot be read gives 0 x 0, not Qt's invalid size of -1 x -1. The format
        // string still held "png" from the call before, so it has to be overwritten as well.
        QCOMPARE(QtGetImageDimensionsAndType(CZQStringFromQString(dir.filePath(QStringLiteral("none"))), format), QSize(0, 0));
        QCOMPARE(ToQString(format), QStringLiteral("none"));
    }

    // The writable formats, in their order, each entry's data its position.
    void writableFormatsDropdown() {
        CZQDropdownData dropdown;
        // The stale entry must be gone afterwards: filling the dropdown replaces its content and
        // does not append to it.
        dropdown.AddEntry(7, CZQString("stale"));
        QtPopulateDropdownWithSupportedImageTypes(dropdown);
        QStringList texts;
        // Positions count from 1, while each entry's data counts from 0, hence i - 1. The 99 is a
        // start value that GetEntryAt must overwrite.
        for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) {
            uint32_t data = 99;
            CZQString text;
            QVERIFY(dropdown.GetEntryAt(i, &data, text));
            QCOMPARE(data, i - 1);
            texts << ToQString(text);
        }
        // Qt writes all five on this system.
        QCOMPARE(texts, (QStringList{"BMP", "PNG", "JPEG", "PPM", "XPM"}));
    }

    // Shrinking an encoded image into a maximum size through a temporary
    // JPEG file, which a later call reuses.
    void enforcedMaximumSizes_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<bool>("scaled");
        // Limits are inclusive: 40 x 30 within 40 x 30 is not scaled.
        QTest::newRow("within the limits: saved as it is") << QSize(40, 30) << QSize(40, 30) << QSize(40, 30) << false;
        QTest::newRow("too wide: to the width") << QSize(200, 50) << QSize(100, 100) << QSize(100, 25) << true;
        QTest::newRow("too high: to the height") << QSize(50, 200) << QSize(100, 100) << QSize(25, 100) << true;
        // Scaling to the width gives 30 * 40 / 41 = 29.27, which becomes 29, so the height shrinks
        // although it was within its own limit.
        QTest::newRow("one pixel too wide") << QSize(41, 30) << QSize(40, 30) << QSize(40, 29) << true;
    }
    void enforcedMaximumSizes() {
        QFETCH(QSize, image);
        QFETCH(QSize, maximum);
        QFETCH(QSize, saved);
        QFETCH(bool, scaled);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(Filled(image.width(), image.height(), 0xFF336699).save(&buffer, "PNG"));
        CZQBuffer encoded;
        encoded.AppendToBuffer(png.constData(), uint32_t(png.size()));
        CZQString path;
        bool valid = false;
        // -7 is a size no image has. If it is still there after the call, the function reported no
        // new size, which is expected when nothing was scaled.
        QSize newSize(-7, -7);
        QVERIFY(EnforceMaxImageSize(path, encoded, maximum.width(), maximum.height(), valid, Qt::FastTransformation,
                                    &newSize));
        QVERIFY(valid);
        QCOMPARE(newSize, scaled ? saved : QSize(-7, -7));
        QImageReader reader(ToQString(path));
        // The input is a PNG, yet the file must be a JPEG in every row, including the one that is
        // not scaled.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), saved);
        // Called again with the path made: the same file is written over.
        const CZQString first = path;
        // The path is both input and output: empty at first, it is filled in, and a filled one is
        // kept. The null last argument shows that the new size may be left unasked.
        QVERIFY(EnforceMaxImageSize(path, encoded, maximum.width(), maximum.height(), valid, Qt::SmoothTransformation,
                                    nullptr));
        QCOMPARE(ToQString(path), ToQString(first));
        QFile::remove(ToQString(path));
    }

    // Bytes that are no image the client shows write nothing.
    void enforcedMaximumSizeOfNoImage() {
        CZQBuffer encoded;
        // The length of 9 counts the characters without the closing zero byte.
        encoded.AppendToBuffer("P1\n1 1\n1\n", 9);  // a bitmap Qt could read, which the client does not show
        CZQString path;
        bool valid = false;
        QVERIFY(!EnforceMaxImageSize(path, encoded, 10, 10, valid, Qt::FastTransformation, nullptr));
        QVERIFY(!valid);
        // An empty path means no temporary file was made, so there is nothing to remove here.
        QVERIFY(path.IsEmpty());
    }
};
TMOX_QTEST_CLASS(ImageHelpersTest)

#include "VRQtImageUtils_test.moc"
