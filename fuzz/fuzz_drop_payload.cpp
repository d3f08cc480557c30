// Drag-and-drop payloads from other programs, as the source view reads them:
// the first byte chooses. 0: the rest is the internal file list format
// (items, then the branch they were dragged from); otherwise it is a
// "text/uri-list" of the files dropped from outside. Every path taken from
// a list is a local one, never empty and never the metadata file.
#include <QByteArray>
#include <QMimeData>
#include <QUrl>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzQtApplication.h"
#include "gui/framework/widgets/MOXDraggedFileList.h"
#include "gui/browse/CMOXSourceView.h"
#include "records/CMOXFileListObj.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzqt::Application("fuzz_drop_payload");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] == 0) {
        CMOXFileList list;
        CZQString branch;
        if (!MOXReadDraggedFileList(bytes, list, branch)) Check(list.GetCount() == 0);
        return 0;
    }
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), bytes);
    for (const QString& path : CMOXSourceView::LocalPathsOfDrop(mime.urls())) {
        Check(!path.isEmpty());
        Check(!path.endsWith(QLatin1String("/.MyMOXServerInfo")));
    }
    return 0;
}
