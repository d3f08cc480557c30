// What the commands ask of the issue tracker's connections through a
// transfer channel: the connection records, the items to attach to, the
// attachments themselves and an external issue. Each returns the result
// with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXAttachActionList;
class CMOXExpandedZQCoreItemRecordList;
class CMOXExternalIssueItem;
class CMOXTransferChannel;
class CMOXZQDatabaseConfiguration;

// The tracker connection records the server keeps.
CMOXResult MOXGetTrackerConnections(CMOXTransferChannel& channel,
                                    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>>& connections);

// The items of one kind of a tracker connection that a command may attach
// files to: the numbered ones (none, or none of them found: every item of
// the kind).
struct CMOXTrackerItemQuery {
    const CMOXZQDatabaseConfiguration* connection = nullptr;
    CZQString user;
    CZQString password;
    uint32_t itemKind = 0;
    uint32_t filter = 0xFFFFFFFFu;
    std::vector<uint32_t> numbers;
};
// Appends the items found to items; complete false when a reply was cut
// short (items then gets none of it).
CMOXResult MOXGetTrackerItems(CMOXTransferChannel& channel, const CMOXTrackerItemQuery& query,
                              CMOXExpandedZQCoreItemRecordList& items, bool& complete);
// Files attached to tracker items, one action each.
CMOXResult MOXAttachToTracker(CMOXTransferChannel& channel, const CMOXAttachActionList& actions);
// The external issue of that id on the named connection; item stays null
// when the reply named none.
CMOXResult MOXGetExternalIssue(CMOXTransferChannel& channel, const CZQString& connection,
                               const CZQString& issueId, const CZQString& user, const CZQString& password,
                               std::unique_ptr<CMOXExternalIssueItem>& item);
