// The common ancestor of two file versions, asked through a transfer
// channel (the command line's road to what CMOXComms::GetCommonAncestor
// asks): the result with the failure's text as the exchange gave it.
#pragma once

#include "comms/CMOXComms.h"
#include "comms/CMOXResult.h"

class CMOXTransferChannel;

CMOXResult MOXGetCommonAncestor(CMOXTransferChannel& channel, const CMOXComms::AncestorQuery& query,
                                CMOXComms::CommonAncestor& ancestor);
