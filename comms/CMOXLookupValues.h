// What the commands look up on the server before their own work, through a
// transfer channel: a branch and repository from their ids, the server's
// options, the custom field definitions. Each returns the result with the
// failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXCustomFieldList;
class CMOXOptions;
class CMOXTransferChannel;

// The branch and repository path the mainline's branch or repository id
// names (both empty when the server knows none).
CMOXResult MOXGetPathFromId(CMOXTransferChannel& channel, const CZQString& mainlineId, uint32_t branchRepoId,
                            CZQString& branch, CZQString& repository);
// The server's options. A reply without them is not the one asked for.
CMOXResult MOXGetServerOptions(CMOXTransferChannel& channel, std::unique_ptr<CMOXOptions>& options);
// The server's options replaced by options.
CMOXResult MOXSetServerOptions(CMOXTransferChannel& channel, const CMOXOptions& options);
// The server asked to look for a product update (the options then name it).
CMOXResult MOXCheckForProductUpdate(CMOXTransferChannel& channel);
// The custom field definitions. A reply without them, or cut short, is not
// the one asked for.
CMOXResult MOXGetCustomFieldDefinitions(CMOXTransferChannel& channel,
                                        std::unique_ptr<CMOXCustomFieldList>& definitions);
