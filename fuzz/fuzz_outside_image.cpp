// Images from the server as the desktop client shows them: the first byte
// chooses the path. 0: the bytes are one image, decoded as an image from
// outside; otherwise they are the thumbnail list of a get-thumbnails or
// history reply (wire form), each thumbnail decoded and made a pixmap, as
// the file list and the history show them. Nothing larger than the limits
// is ever made, and an image the client does not show is refused.
#include <QImage>
#include <QPixmap>

#include <cstddef>
#include <cstdint>

#include "foundation/wire/CZQReqBuffer.h"
#include "fuzz/FuzzQtApplication.h"
#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "records/CVRThumbnailList.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckShown(const QImage& image) {
    if (image.isNull()) return;
    Check(image.width() <= kMaxOutsideImageSide && image.height() <= kMaxOutsideImageSide);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzqt::Application("fuzz_outside_image");
    // As the client starts: FreeImage's formats are registered.
    FIQT_Register(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    if (data[0] == 0) {
        QImage image;
        const bool decoded = QtDecodeOutsideImage(bytes, length, image);
        Check(decoded != image.isNull());
        if (decoded) Check(QtOutsideImageFormat(bytes, length) != nullptr);
        CheckShown(image);
        return 0;
    }
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(length));
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRThumbnailList thumbnails;
    thumbnails.ReadFromReqBuffer(buffer);
    for (uint32_t i = 1; i <= thumbnails.GetCount(); ++i) {
        const CVRThumbnail* thumbnail = thumbnails.GetThumbnailAt(i);
        if (!thumbnail) continue;
        QImage image;
        if (!GetQImage(*thumbnail, image)) continue;
        CheckShown(image);
        const QPixmap pixmap = QPixmap::fromImage(image);
        Check(pixmap.size() == image.size());
    }
    return 0;
}
