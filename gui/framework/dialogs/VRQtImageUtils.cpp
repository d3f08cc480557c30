/*
 * Loads, shrinks, flattens and encodes images for thumbnails, temporary files and Base64 text, and
 * reads text resources. The functions that write a thumbnail or an encoded image through a CZQFile
 * build the bytes in memory first, so a failed encoding never leaves half an image. Named
 * temporary files pass through MakeTemporaryFile, which creates the file to claim its name; the
 * file is then opened again, filled and closed, or removed on failure. Where an errorText is taken
 * it may be null, and the return value alone decides success. No state is kept between calls.
 */
#include "gui/framework/dialogs/VRQtImageUtils.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

bool Supported(const QList<QByteArray>& formats, const QString& format) {
    // Qt lists its formats in lower case, so "JPEG" has to be looked up as "jpeg".
    return formats.contains(format.toLower().toUtf8());
}

void SetError(CZQString* errorText, const CZQString& text) {
    if (errorText) *errorText = text;
}

CZQString NotSupported(const QString& format) {
    CZQString text;
    text.SafeFormat("Image type is not supported. %s", format.toUtf8().constData());
    return text;
}

// Creates the file exclusively, never following a link, private to the user.
// False when the name is taken (by a file or a link) or cannot be made.
bool CreateExclusively(const CZQString& path) {
    // O_CREAT with O_EXCL makes the check and the creation one step, so of two processes trying
    // the same name only one succeeds.
    int fd = ::open(path.GetSafeStringPtr(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // MakeTemporaryFile reads errno to choose between the next number and giving up, so no other
    // call may come between the failed open and that test.
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The first free "<tmp><base>.<ext>", then "<base>_1.<ext>", ...; the file is
// made there. An empty base name takes a unique temporary name. Empty when
// no file could be made.
CZQString MakeTemporaryFile(const CZQString& baseName, const QString& extension) {
    CZQString path;
    // The extension plays no part here: the name is whatever GetTempFilename gives.
    if (baseName.IsEmpty()) {
        if (!CZQFile::GetTempFilename(path, CZQString())) path = "";
        return path;
    }
    CZQString folder;
    CZQFile::GetTempDirectoryPath(folder);
    const QString ext = extension.toLower();
    for (int n = 0; n < 100000; ++n) {
        // Folder and name are joined without a separator, so the folder must end in one. For base
        // "shot" and extension "PNG" the names tried are "shot.png", "shot_1.png" and so on, up to
        // number 99999.
        QString name = ToQString(folder) + ToQString(baseName);
        if (n > 0) name += QStringLiteral("_%1").arg(n);
        name += QLatin1Char('.') + ext;
        path = CZQStringFromQString(name);
        if (CZQFile::DoesFileExist(path, true)) continue;
        if (CreateExclusively(path)) return path;
        if (errno != EEXIST && errno != ELOOP) break;  // a planted link or a race: the next number
    }
    return CZQString();
}

// Error texts of a temporary file: "%s" slots for the path (when with path)
// and the file's error text.
struct TemporaryTexts {
    const char* openError;
    const char* writeError;
    bool withPath;
};

CZQString FileError(const char* format, bool withPath, const CZQString& path, const CZQFile& file) {
    CZQString text;
    // The "%s" slots in the format must match withPath: two, for the path and then the error text,
    // or one for the error text alone.
    if (withPath) {
        text.SafeFormat(format, path.GetSafeStringPtr(), file.GetErrorText().GetSafeStringPtr());
    } else {
        text.SafeFormat(format, file.GetErrorText().GetSafeStringPtr());
    }
    return text;
}

// Writes the bytes to the new file and closes it; on failure it is removed.
bool WriteTemporary(CZQFile& file, const CZQString& path, const QByteArray& bytes, const TemporaryTexts& texts,
                    CZQString* errorText) {
    file.Initialize(path);
    if (!file.OpenReadWriteCreate()) {
        SetError(errorText, FileError(texts.openError, texts.withPath, path, file));
        CZQFile(path).Remove();
        return false;
    }
    const bool ok = file.Write(bytes.constData(), unsigned(bytes.size())) == unsigned(bytes.size());
    // A short write counts as a failure. Its text is taken before Close, while the file object
    // still holds the error of the write.
    if (!ok) SetError(errorText, FileError(texts.writeError, texts.withPath, path, file));
    file.Close();
    if (!ok) file.Remove();
    return ok;
}

bool ReadText(const char* path, QString& out) {
    // Each failure leaves out untouched, which the callers pass on to their own.
    if (!path) return false;
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream stream(&file);
    out = stream.readAll();
    return true;
}

}  // namespace

// The target must not be in an indexed format, where setPixel takes an index and not a colour. A
// smaller overlay is centred: 40x20 on 100x100 starts at 30, 40. One that is larger in either
// direction starts at the top left, and what passes the target's edge is dropped.
void QtMergeOntoImage(QImage& target, const QImage& overlay) {
    int xOffset = 0, yOffset = 0;
    if (target.size() != overlay.size() && target.width() >= overlay.width() && target.height() >= overlay.height()) {
        xOffset = (target.width() - overlay.width()) / 2;
        yOffset = (target.height() - overlay.height()) / 2;
    }
    for (int y = 0; y < overlay.height(); ++y) {
        for (int x = 0; x < overlay.width(); ++x) {
            const int tx = x + xOffset, ty = y + yOffset;
            if (tx >= target.width() || ty >= target.height()) continue;
            const QRgb s = overlay.pixel(x, y);
            const int sa = qAlpha(s);
            if (sa == 0) continue;
            const QRgb d = target.pixel(tx, ty);
            const int da = qAlpha(d);
            if (da == 0) {
                target.setPixel(tx, ty, s);
                continue;
            }
            // Over an opaque white pixel g is 0, so a channel is 255 - (255 - sc) * h, the overlay
            // laid on white: black at alpha 128 gives 127, with a resulting alpha of 255.
            // QtGenerateThumbnail depends on this case.
            const double h = sa / 255.0, g = (255 - da) / 255.0;
            auto channel = [h, g](int sc, int dc) { return int(255 - (255 - sc) * h + dc * g) & 0xFF; };
            const int alpha = int(255 - (255 - sa) * g);
            target.setPixel(tx, ty,
                            qRgba(channel(qRed(s), qRed(d)), channel(qGreen(s), qGreen(d)), channel(qBlue(s), qBlue(d)),
                                  alpha & 0xFF));
        }
    }
}

// Alpha 0 makes QtMergeOntoImage copy overlay pixels in unchanged, provided the image's format has
// an alpha channel; without one the image is simply opaque white.
void QtFillTransparentWhite(QImage& image) { image.fill(QColor::fromRgba(0x00FFFFFF)); }

bool QtGenerateThumbnailFromImage(const CZQString& sourcePath, QImage& thumbnail, const CZQString& typeName,
                                  CZQString* errorText) {
    CZQFile file(sourcePath);
    CZQString text;
    if (!file.OpenReadOnly()) {
        text.SafeFormat("Unable to open the image, %s. %s", sourcePath.GetSafeStringPtr(),
                        file.GetErrorText().GetSafeStringPtr());
        SetError(errorText, text);
        return false;
    }
    const uint32_t length = file.GetLength();
    std::vector<char> bytes(length);
    if (file.Read(bytes.data(), length) < length) {
        text.SafeFormat("Unable to read the image, %s. %s", sourcePath.GetSafeStringPtr(),
                        file.GetErrorText().GetSafeStringPtr());
        SetError(errorText, text);
        return false;
    }
    QString format = ToQString(typeName);
    // A bare type and a file name both work: "PNG" and "shot.final.PNG" each give "PNG".
    const int dot = format.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) format = format.mid(dot + 1);
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(length), format.toUtf8().constData())) {
        CZQString detail;
        if (!Supported(QImageReader::supportedImageFormats(), format)) detail = NotSupported(format);
        text.SafeFormat("Unable to load the image, %s. %s", sourcePath.GetSafeStringPtr(), detail.GetSafeStringPtr());
        SetError(errorText, text);
        return false;
    }
    // Images are only made smaller: 400x200 becomes 128x64, while 100x50 keeps its size.
    if (image.width() > 128 || image.height() > 128)
        image = image.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    thumbnail = image;
    return true;
}

bool QtGenerateThumbnailFromImage(const CZQString& sourcePath, const CZQString& destinationPath,
                                  const CZQString& typeName, CZQString* errorText) {
    QImage thumbnail;
    if (!QtGenerateThumbnailFromImage(sourcePath, thumbnail, typeName, errorText)) return false;
    CZQString text;
    // Opened without truncating: what is there stays until the thumbnail's
    // bytes replace it whole.
    const bool existed = CZQFile::DoesFileExist(destinationPath, false);
    CZQFile destination(destinationPath);
    if (!destination.Open(CZQFile::kOpenWrite | CZQFile::kOpenNoTruncate)) {
        text.SafeFormat("Unable to open the destination file, %s. %s", destinationPath.GetSafeStringPtr(),
                        destination.GetErrorText().GetSafeStringPtr());
        SetError(errorText, text);
        return false;
    }
    // The open only tests that the destination can be written, before any encoding; the
    // replacement below works on the path.
    destination.Close();
    auto fail = [&](const CZQString& message) {
        SetError(errorText, message);
        // A file that was there before the call is kept; one that came with this call is removed,
        // so a failure leaves no empty file behind.
        if (!existed) destination.Remove();
        return false;
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        text.SafeFormat("Unable to create a buffer for the destination image, %s. %s",
                        destinationPath.GetSafeStringPtr(), buffer.errorString().toUtf8().constData());
        return fail(text);
    }
    // The thumbnail is stored as BMP whatever typeName says.
    if (!thumbnail.save(&buffer, "BMP", 70)) {
        QString extension = ToQString(typeName);
        const int dot = extension.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) extension = extension.mid(dot + 1);
        CZQString detail = CZQStringFromQString(buffer.errorString());
        if (!Supported(QImageWriter::supportedImageFormats(), extension)) detail = NotSupported(extension);
        text.SafeFormat("Unable to write to the buffer for the destination image, %s. %s",
                        destinationPath.GetSafeStringPtr(), detail.GetSafeStringPtr());
        return fail(text);
    }
    if (!ReplaceFileContents(destinationPath, bytes.constData(), size_t(bytes.size()))) {
        text.SafeFormat("Unable to write to the destination file, %s. %s", destinationPath.GetSafeStringPtr(),
                        std::strerror(errno));
        return fail(text);
    }
    return true;
}

// Reports by a kThumbnail code and not by a text. The thumbnail is set before the trial encoding,
// so it also changes when that encoding fails, but a picture that does not load leaves it
// untouched.
int QtGenerateThumbnail(CZQFile& file, const char* format, short maxWidth, short maxHeight, short quality,
                        QImage& thumbnail) {
    try {
        QImage image;
        bool loaded = false;
        QByteArray bytes;
        if (file.IsMemFile()) {
            const uint32_t length = file.GetLength();
            bytes.resize(int(length));
            // The memory file may stand at any position, hence the seek; the second resize cuts
            // the array to the bytes really read.
            file.SeekToBegin();
            bytes.resize(int(file.Read(bytes.data(), length)));
            loaded = image.loadFromData(bytes);
            if (!loaded && format) loaded = image.loadFromData(bytes, format);
        } else {
            const QString path = QString::fromLatin1(file.GetFileName().GetSafeStringPtr());
            loaded = image.load(path);
            if (!loaded && format) loaded = image.load(path, format);
        }
        if (!loaded) return kThumbnailNotLoaded;
        // Limits outside 16 to 512 are pulled in: 0 becomes 16 and 2000 becomes 512.
        const int widthLimit = qBound(16, int(maxWidth), 512), heightLimit = qBound(16, int(maxHeight), 512);
        if (image.width() > widthLimit || image.height() > heightLimit) {
            QSize size = image.size().scaled(widthLimit, heightLimit, Qt::KeepAspectRatio);
            // A very long image can round to nothing: 10000x10 within 128x128 comes to 128x0,
            // raised here to 128x1. The size is then final, so the scaling must not apply the
            // aspect ratio again.
            size = size.expandedTo(QSize(1, 1));
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // JPEG has no alpha channel, so transparent parts are laid on white; either way the result
        // is RGB32.
        if (image.hasAlphaChannel()) {
            QImage white(image.size(), QImage::Format_RGB32);
            white.fill(QColor::fromRgba(0xFFFFFFFF));
            QtMergeOntoImage(white, image.convertToFormat(QImage::Format_ARGB32));
            thumbnail = white;
        } else {
            thumbnail = image.convertToFormat(QImage::Format_RGB32);
        }
        const char* check = quality == -2 ? "PNG" : "JPEG";
        // Quality -2 means PNG at Qt's default, -1 to 100 goes to JPEG as given, and any other
        // value, such as 150, becomes 70. The encoded bytes are dropped; only whether encoding
        // works counts.
        const int checkQuality = quality == -2 ? -1 : (quality >= -1 && quality <= 100 ? quality : 70);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        return thumbnail.save(&buffer, check, checkQuality) ? kThumbnailOK : kThumbnailNotEncoded;
    } catch (...) {
        // Any exception, such as a failed allocation, becomes this code, even one thrown while
        // loading.
        return kThumbnailNotEncoded;
    }
}

bool QtGenerateTemporaryFileFromImage(CZQFile& file, const CZQString& baseName, const QImage& image,
                                      CZQString& format, CZQString* errorText) {
    // Neither this return nor the one for an empty path sets an error text, so an unchanged
    // errorText does not mean success.
    if (image.isNull()) return false;
    const CZQString path = MakeTemporaryFile(baseName, ToQString(format));
    if (path.IsEmpty()) return false;
    // The caller's file object names the new file from here on, opened
    // before anything is encoded; a failure after that removes the file.
    file.Initialize(path);
    if (!file.OpenReadWriteCreate()) {
        SetError(errorText, FileError("Cannot create a temporary file for the image:  %s. %s", true, path, file));
        CZQFile(path).Remove();
        return false;
    }
    const auto fail = [&](const CZQString& text) {
        SetError(errorText, text);
        file.Close();
        file.Remove();
        return false;
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    CZQString text;
    if (!buffer.open(QIODevice::WriteOnly)) {
        text.SafeFormat("Unable to create an image. %s", buffer.errorString().toLatin1().constData());
        return fail(text);
    }
    const QString formatName = ToQString(format);
    if (!image.save(&buffer, formatName.toUtf8().constData(), -1)) {
        CZQString detail = CZQStringFromQString(buffer.errorString());
        if (!Supported(QImageWriter::supportedImageFormats(), formatName)) detail = NotSupported(formatName);
        text.SafeFormat("Unable to create an image for file type %s. %s", format.GetSafeStringPtr(),
                        detail.GetSafeStringPtr());
        return fail(text);
    }
    // The argument is built before fail runs, so FileError still sees the write's error and not
    // the state after Close and Remove.
    if (file.Write(bytes.constData(), unsigned(bytes.size())) != unsigned(bytes.size()))
        return fail(FileError("Cannot save the %s image to a temporary file. %s", true, path, file));
    file.Close();
    return true;
}

bool QtGenerateTemporaryFileFromBase64EncodedString(CZQFile& file, const CZQString& baseName, const QString& base64,
                                                    CZQString& extension, CZQString* errorText) {
    // Only a null string is refused; an empty one that is not null gives an empty file.
    if (base64.isNull()) return false;
    const CZQString path = MakeTemporaryFile(baseName, ToQString(extension));
    if (path.IsEmpty()) return false;
    // The string must be bare Base64: fromBase64 skips characters outside its alphabet instead of
    // failing, and the letters of a leading "data:image/png;base64," would be decoded as data.
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    return WriteTemporary(file, path, bytes,
                          {"Cannot create a temporary file for the image. %s",
                           "Cannot save the image to a temporary file. %s", false},
                          errorText);
}

bool QtGenerateBase64ArrayFromImage(const QImage& image, QByteArray& out) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool ok = image.save(&buffer, "PNG");
    out = bytes.toBase64();
    return ok;
}

bool QtGetImageAsDataUri(const QImage& image, CZQString& out) {
    QByteArray base64;
    // A failed encoding still leaves the prefix in out, so the caller must test the return value
    // before using the text.
    const bool ok = QtGenerateBase64ArrayFromImage(image, base64);
    out = "data:image/png;base64,";
    out += base64.constData();
    return ok;
}

// The picture itself is not decoded. A file Qt cannot read gives "none" and 0x0; a readable format
// that does not report its size gives Qt's invalid size, -1x-1.
QSize QtGetImageDimensionsAndType(const CZQString& path, CZQString& formatName) {
    formatName = "none";
    QImageReader reader(ToQString(path));
    if (reader.canRead() && !reader.format().isEmpty()) {
        formatName = reader.format().constData();
        return reader.size();
    }
    return QSize(0, 0);
}

void QtPopulateDropdownWithSupportedImageTypes(CZQDropdownData& dropdown) {
    dropdown.ClearEntries();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // The count before each addition is passed as the entry's number, so numbers run without gaps:
    // if PNG could not be written, JPEG would follow BMP's 0 with 1.
    for (const char* name : {"BMP", "PNG", "JPEG", "PPM", "XPM"})
        if (Supported(writable, QString::fromLatin1(name))) dropdown.AddEntry(dropdown.GetCount(), CZQString(name));
}

// A successful call writes a JPEG even when the image was already small enough; newSize is set
// only when it was scaled.
bool EnforceMaxImageSize(CZQString& temporaryPath, const CZQBuffer& encoded, int maxWidth, int maxHeight,
                         bool& pathValid, Qt::TransformationMode mode, QSize* newSize) {
    QImage image;
    if (!QtDecodeOutsideImage(reinterpret_cast<const char*>(encoded.GetData()), encoded.GetLength(), image))
        return false;
    if (image.height() > maxHeight || image.width() > maxWidth) {
        // Cross-multiplying compares the aspect ratios without division, in 64 bits so the
        // products do not overflow. With limits of 800x600, 4000x1000 gives 800000 against 2400000
        // and is scaled by width to 800x200; 1000x3000 gives 2400000 against 600000 and is scaled
        // by height to 200x600.
        const bool byHeight = qint64(image.height()) * maxWidth > qint64(image.width()) * maxHeight;
        image = byHeight ? image.scaledToHeight(maxHeight, mode) : image.scaledToWidth(maxWidth, mode);
        if (image.isNull()) return false;
        if (newSize) *newSize = image.size();
    }
    // A path the caller marks as valid is written over. Otherwise a new one is made and marked,
    // and it stays marked if the save then fails, so the caller still has that file to deal with.
    if (!pathValid) {
        if (!CZQFile::GetTempFilename(temporaryPath, CZQString())) return false;
        pathValid = true;
    }
    return image.save(ToQString(temporaryPath), "JPEG");
}

// A failed read gives no sign and leaves out as it was, so a caller that must notice it should
// clear out beforehand.
void QtGetTextResourceAsString(const char* path, QString& out) { ReadText(path, out); }

void QtGetTextResourceAsString(const char* path, CZQString& out) {
    QString text;
    if (ReadText(path, text)) out = CZQStringFromQString(text);
}
