// Builds a message object from arbitrary bytes, as the socket does with a
// received body, and writes it back out.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/containers/CZQBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestGetFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestAuthData.h"
#include "protocol/CZQRequestStatusResponse.h"

// Each object is freed again when the array goes out of scope on return. What matters is that the
// constructors are referenced at all, which pulls the code of these classes into the program
// before the first input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Naming the classes links their registrations into this program.
    std::unique_ptr<CZQRequest> keep[] = {
        std::unique_ptr<CZQRequest>(new CMOXRequestBundledRequests()),
        std::unique_ptr<CZQRequest>(new CMOXRequestBundledRequestsResp()),
        std::unique_ptr<CZQRequest>(new CMOXRequestGetExternalReportList()),
        std::unique_ptr<CZQRequest>(new CMOXRequestGetFile()),
        std::unique_ptr<CZQRequest>(new CMOXRequestGetFileResp()),
        std::unique_ptr<CZQRequest>(new CMOXRequestClientToProxyGetFile()),
        std::unique_ptr<CZQRequest>(new CZQRequestAuthData()),
        std::unique_ptr<CZQRequest>(new CZQRequestCancelCurrentTransaction()),
    };
    (void)keep;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An input shorter than the header has nothing to parse. The upper bound of 1,048,576 bytes
    // also means the cast to uint32_t below loses nothing.
    if (size < CZQReqBuffer::kHeaderSize || size > (1u << 20)) return 0;
    CZQBuffer raw;
    raw.AppendToBuffer(data, static_cast<uint32_t>(size));
    CZQReqBuffer buffer;
    buffer.LoadBufferFromBuffer(raw);
    // No object may come back for bytes that name no usable request, so the result is tested
    // before use.
    std::unique_ptr<CZQRequest> object(CZQRequest::ConstructRequestFromBuffer(buffer));
    if (object) {
        // The conversion allocates the buffer and this function owns it. Starting from null keeps
        // the delete harmless if nothing was produced.
        CZQReqBuffer* out = nullptr;
        object->ConvertRequestToBuffer(&out, true);
        delete out;
    }
    return 0;
}
