#include "integration/status/CZazoStatusCache.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "integration/core/CConnectionContext.h"
#include "protocol/CMOXRequestCopyFile.h"

int64_t ZazoStatusWordFromServer(int64_t callerWord, bool failed, uint32_t serverFlags) {
    if (failed || serverFlags == 0) return 0;
    if (serverFlags & kZazoServerRemoved) return kZazoStatusDeleted;
    int64_t word = callerWord | kZazoStatusControlled;
    if (serverFlags & kZazoServerByMany) word |= kZazoStatusOutMultiple;
    if (serverFlags & kZazoServerExclusive) word |= kZazoStatusOutExclusive;
    if (serverFlags & kZazoServerCheckedOut)
        word |= (serverFlags & kZazoServerByRequester) ? (kZazoStatusOutByUser | kZazoStatusCheckedOut)
                                                       : kZazoStatusOutOther;
    if (serverFlags & kZazoServerOutOfDate) word |= kZazoStatusOutOfDate;
    if (serverFlags & kZazoServerFlag80) word |= kZazoStatusServerFlag80;
    return word;
}

uint8_t CZazoStatusCache::QueryFileStatus(CConnectionContext* context, const CZQStringList& branches,
                                          const CZQStringList& paths, const CZQStringList& texts, long count,
                                          int64_t* status, bool /*useCache*/) {
    return QueryFileStatusFromBackEnd(context, branches, paths, texts, count, status);
}

uint8_t CZazoStatusCache::QueryFileStatusFromBackEnd(CConnectionContext* context, const CZQStringList& branches,
                                                     const CZQStringList& paths, const CZQStringList& texts,
                                                     long count, int64_t* status) {
    const uint32_t pathCount = paths.GetCount();
    if ((branches.GetCount() != 1 && branches.GetCount() != pathCount) || count < 0 ||
        static_cast<uint64_t>(count) != pathCount)
        return 11;
    if (!context || !context->Comms() || (count > 0 && !status)) return 11;
    const bool branchPerFile = branches.GetCount() == pathCount;

    // The list members of the query, in their order on the wire: branch
    // names, server paths, per-file texts.
    CMOXRequestGetZAZOQueryInfoData request;
    for (long i = 0; i < count; ++i) {
        const uint32_t n = static_cast<uint32_t>(i) + 1;
        const CZQString* branch = branches.GetStringAt(branchPerFile ? n : 1);
        const CZQString* path = paths.GetStringAt(n);
        if (!branch || !path || branch->IsEmpty()) continue;
        const uint32_t position = static_cast<uint32_t>(i);
        request.m_positions.InsertItemsAt(1, request.m_positions.GetCount() + 1, &position);
        request.m_serverPaths.AddStringToList(*branch);
        request.m_secondTexts.AddStringToList(*path);
        if (const CZQString* text = texts.GetStringAt(n)) request.m_recordedTexts.AddStringToList(*text);
    }

    CZQRequestResponse* reply = nullptr;
    const uint8_t result = context->Comms()->GetZAZOQueryInfoData(request, reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    auto* answer = dynamic_cast<CMOXRequestGetZAZOQueryInfoDataResp*>(reply);
    if (result != 0 || !answer) return result;
    for (uint32_t i = 1;; ++i) {
        uint32_t failed = 0, position = 0, flags = 0;
        if (!answer->m_failures.FetchItemAt(i, &failed) || !answer->m_positions.FetchItemAt(i, &position) ||
            !answer->m_statusBits.FetchItemAt(i, &flags))
            break;
        if (position >= static_cast<uint64_t>(count)) continue;
        status[position] = ZazoStatusWordFromServer(status[position], (failed & 0xFF) != 0, flags);
    }
    return result;
}
