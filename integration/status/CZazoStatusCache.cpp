#include "integration/status/CZazoStatusCache.h"

#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXHostFileStatus.h"
#include "foundation/containers/CZQStringList.h"
#include "integration/core/CConnectionContext.h"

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
                                          int64_t* status, bool /*useCache*/, CMOXResult* result) {
    return QueryFileStatusFromBackEnd(context, branches, paths, texts, count, status, result);
}

uint8_t CZazoStatusCache::QueryFileStatusFromBackEnd(CConnectionContext* context, const CZQStringList& branches,
                                                     const CZQStringList& paths, const CZQStringList& texts,
                                                     long count, int64_t* status, CMOXResult* result) {
    const auto ended = [result](const CMOXResult& outcome) {
        if (result) *result = outcome;
        return outcome.status;
    };
    const uint32_t pathCount = paths.GetCount();
    // No branch at all: no path resolved, and each travels without one
    // (left out of the request, its local bits kept). A path with a branch
    // is asked even when empty: the server's answer decides its word.
    if ((branches.GetCount() > 1 && branches.GetCount() != pathCount) || count < 0 ||
        static_cast<uint64_t>(count) != pathCount)
        return ended(CMOXResult::Of(11));
    if (!context || !context->Comms() || (count > 0 && !status)) return ended(CMOXResult::Of(11));
    const bool branchPerFile = branches.GetCount() == pathCount;

    // The asks in the host's order, each with its position in the list.
    std::vector<CMOXHostFileStatusAsk> asks;
    for (long i = 0; i < count; ++i) {
        const uint32_t n = static_cast<uint32_t>(i) + 1;
        const CZQString* branch = branches.GetStringAt(branchPerFile ? n : 1);
        const CZQString* path = paths.GetStringAt(n);
        if (!branch || !path || branch->IsEmpty()) continue;
        CMOXHostFileStatusAsk ask;
        ask.position = static_cast<uint32_t>(i);
        ask.branch = *branch;
        ask.serverPath = *path;
        if (const CZQString* text = texts.GetStringAt(n)) {
            ask.hasRecordedText = true;
            ask.recordedText = *text;
        }
        asks.push_back(ask);
    }

    std::vector<CMOXHostFileStatus> answers;
    const CMOXResult queried = MOXQueryHostFileStatus(*context->Comms(), asks, answers);
    if (!queried.Ok()) return ended(queried);
    for (const CMOXHostFileStatus& answer : answers) {
        if (answer.position >= static_cast<uint64_t>(count)) continue;
        status[answer.position] = ZazoStatusWordFromServer(status[answer.position], answer.failed, answer.flags);
    }
    return ended(queried);
}
