/*
 * Packs the asks into the side-by-side lists of one request, sends it through the comms object and
 * turns the reply's side-by-side lists back into one value per file.
 */
#include "comms/MOXHostFileStatus.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestCopyFile.h"

CMOXResult MOXQueryHostFileStatus(CMOXComms& comms, const std::vector<CMOXHostFileStatusAsk>& asks,
                                  std::vector<CMOXHostFileStatus>& answers) {
    answers.clear();
    // The list members on the wire: branch names, server paths, recorded texts.
    CMOXRequestGetZAZOQueryInfoData request;
    for (const CMOXHostFileStatusAsk& ask : asks) {
        const uint32_t position = ask.position;
        // List places count from 1, so the count plus one appends.
        request.m_positions.InsertItemsAt(1, request.m_positions.GetCount() + 1, &position);
        request.m_serverPaths.AddStringToList(ask.branch);
        request.m_secondTexts.AddStringToList(ask.serverPath);
        // An ask without a recorded text adds no entry: three asks of which two have one give
        // three positions but two texts.
        if (ask.hasRecordedText) request.m_recordedTexts.AddStringToList(ask.recordedText);
    }
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = comms.GetZAZOQueryInfoData(request, raw);
    // Owned before the status is read, so that the early return frees the reply too.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestGetZAZOQueryInfoDataResp*>(raw);
    if (status != kCmdStatusOK || !answer) return comms.ResultOf(status);
    // The loop ends at the first place that one of the three lists lacks, so a partial row is
    // never handed over.
    for (uint32_t i = 1;; ++i) {
        uint32_t failed = 0, position = 0, flags = 0;
        if (!answer->m_failures.FetchItemAt(i, &failed) || !answer->m_positions.FetchItemAt(i, &position) ||
            !answer->m_statusBits.FetchItemAt(i, &flags))
            break;
        CMOXHostFileStatus one;
        one.position = position;
        // Only the low byte counts: 0x101 is a failure, 0x100 is not.
        one.failed = (failed & 0xFF) != 0;
        one.flags = flags;
        answers.push_back(one);
    }
    return CMOXResult();
}
