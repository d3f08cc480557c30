#include "gui/framework/coreqt/CVRThumbnailQt.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>

const char* QtOutsideImageFormat(const char* bytes, size_t size) {
    const auto begins = [bytes, size](const char* magic, size_t n) { return size >= n && std::memcmp(bytes, magic, n) == 0; };
    if (begins("\x89PNG\r\n\x1a\n", 8)) return "png";
    if (begins("\xFF\xD8\xFF", 3)) return "jpg";
    if (begins("GIF87a", 6) || begins("GIF89a", 6)) return "gif";
    // "BM", then the file's length and two reserved words; the header that
    // follows (its size at offset 14) is at least the 12 bytes of the oldest.
    if (begins("BM", 2) && size >= 18) return "bmp";
    return nullptr;
}

bool QtDecodeOutsideImage(const char* bytes, size_t size, QImage& image) {
    image = QImage();
    if (!bytes || size == 0 || size > kMaxOutsideImageBytes) return false;
    const char* format = QtOutsideImageFormat(bytes, size);
    if (!format) return false;
    const QByteArray data = QByteArray::fromRawData(bytes, static_cast<int>(size));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    // The format is the one the bytes begin with; no other reader is tried.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize claimed = reader.size();
    const auto within = [](const QSize& size) {
        return size.width() > 0 && size.height() > 0 && size.width() <= kMaxOutsideImageSide &&
               size.height() <= kMaxOutsideImageSide;
    };
    if (!within(claimed)) return false;
    // A GIF's decoder allocates its logical screen (bytes 6 to 9, little
    // endian; none is 0), whatever size its first frame claims.
    if (std::strcmp(format, "gif") == 0) {
        if (size < 10) return false;
        const auto word = [bytes](size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at])) |
                   static_cast<int>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        if (word(6) > kMaxOutsideImageSide || word(8) > kMaxOutsideImageSide) return false;
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) return false;
    // A decoder that made more than its header claimed is not trusted either.
    if (!within(decoded.size())) return false;
    image = decoded;
    return true;
}

bool GetQImage(const CVRThumbnail& thumbnail, QImage& image) {
    return QtDecodeOutsideImage(thumbnail.m_data.data(), thumbnail.m_data.size(), image);
}
