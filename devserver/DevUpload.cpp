#include "devserver/DevUpload.h"

#include <algorithm>
#include <memory>

#include "foundation/files/CZQFile.h"
#include "protocol/CZQRequestFileTransfer.h"

namespace {

// Largest upload the development server keeps in memory.
constexpr int64_t kMaxUpload = int64_t(1) << 30;

bool IsText(int32_t type) { return type == 2 || type == 5 || (type >= 8 && type <= 11); }

}  // namespace

bool DevHasUpload(const CZQFileTransferInfo& info) {
    return info.GetLocalFile() || !info.GetLocalFilename().IsEmpty();
}

bool DevReadUpload(CZQFileTransferInfo& info, std::string& out, bool noneIsEmpty) {
    out.clear();
    CZQFile* file = info.GetLocalFile();
    std::unique_ptr<CZQFile> own;
    if (!file) {
        if (info.GetLocalFilename().IsEmpty()) return noneIsEmpty;
        own.reset(new CZQFile(info.GetLocalFilename()));
        file = own.get();
    }
    if (!file->Open(CZQFile::kOpenReadOnly)) return false;
    const int64_t size = file->GetLength64();
    if (size < 0 || size > kMaxUpload) return file->Close(), false;
    out.resize(static_cast<size_t>(size));
    file->SeekToBegin();
    size_t done = 0;
    while (done < out.size()) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(out.size() - done, 1u << 20));
        const unsigned got = file->Read(&out[done], n);
        if (got == 0) break;
        done += got;
    }
    file->Close();
    out.resize(done);
    return done == static_cast<size_t>(size);
}

std::string DevStoredForm(const std::string& in, int32_t type) {
    if (!IsText(type)) return in;
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r') {
            out += '\n';
            if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}
