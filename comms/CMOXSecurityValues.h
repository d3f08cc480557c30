// What the security commands ask through a transfer channel: the security
// groups, and a repository's security read and saved. Each returns the
// result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CElectronicSignature;
class CMOXSecurityGroupList;
class CMOXTransferChannel;
struct CRepositorySecurityEditInfo;

// Every security group. A reply without them, or cut short, is not the one
// asked for.
CMOXResult MOXGetSecurityGroups(CMOXTransferChannel& channel, std::unique_ptr<CMOXSecurityGroupList>& groups);
// The security of the repository on the mainline's branch. A reply without
// it, or cut short, is not the one asked for.
CMOXResult MOXGetRepositorySecurity(CMOXTransferChannel& channel, const CZQString& mainline,
                                    const CZQString& branch, const CZQString& repository,
                                    std::unique_ptr<CRepositorySecurityEditInfo>& info);
// The repository's security saved as info says.
CMOXResult MOXSetRepositorySecurity(CMOXTransferChannel& channel, const CRepositorySecurityEditInfo& info);
// An electronic signature checked for the mainline: signature is set when
// the server accepted it. failedAttempts goes with the request and takes
// the server's count from its answer, from a refusal too when the channel
// hands refusals over.
CMOXResult MOXValidateSignature(CMOXTransferChannel& channel, const CZQString& mainline,
                                const CZQString& user, const CZQString& password, const CZQString& reason,
                                uint32_t& failedAttempts, std::unique_ptr<CElectronicSignature>& signature);
