// The listings of comms/ that only the command line asks for so far.
#include "comms/CMOXListingValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRangeUser.h"

CMOXFileChangesQuery::CMOXFileChangesQuery() {
    start.UnsetDateTime();
    end.UnsetDateTime();
}

CMOXFileChanges::CMOXFileChanges() = default;
CMOXFileChanges::~CMOXFileChanges() = default;
CMOXFileChanges::CMOXFileChanges(CMOXFileChanges&&) noexcept = default;
CMOXFileChanges& CMOXFileChanges::operator=(CMOXFileChanges&&) noexcept = default;

CMOXResult MOXGetFileChangesInRange(CMOXTransferChannel& channel, const CMOXFileChangesQuery& query,
                                    CMOXFileChanges& changes) {
    changes = CMOXFileChanges();
    CMOXRequestGetFileListByEventTimeStampRange request;
    request.m_recursive = query.recursive;
    request.m_repository = query.repository;
    request.m_branch = query.branch;
    request.m_regularExpression = query.regularExpression;
    request.m_filePattern = query.filePattern;
    request.m_start = query.start;
    request.m_end = query.end;
    request.m_resultLimit = query.resultLimit;
    return MOXExchangeWholeOn<CMOXRequestGetFileListByEventTimeStampRangeResp>(
        channel, request, [&](CMOXRequestGetFileListByEventTimeStampRangeResp& reply) {
            changes.files = std::move(reply.m_files);
            changes.users = std::move(reply.m_users);
            changes.events = std::move(reply.m_events);
        });
}

bool MOXIsSearchProgress(const CZQRequestStatusResponse* message) {
    return dynamic_cast<const CZQRequestAdvancedFilterStatusResponse*>(message) != nullptr;
}
