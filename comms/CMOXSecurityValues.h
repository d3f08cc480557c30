// What the security commands ask through a transfer channel: the security
// groups, and a repository's security read and saved. Each returns the
// result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CElectronicSignature;
class CMOXBranchesWithSpecificSecurity;
class CMOXSecurityGroupDetail;
class CMOXSecurityGroupList;
class CMOXTransferChannel;
struct CRepositorySecurityEditInfo;

// The security groups: every one, the one named, or those of the ids
// given. A reply cut short is not the one asked for; groups stays null
// when the reply carried none.
CMOXResult MOXGetSecurityGroups(CMOXTransferChannel& channel, std::unique_ptr<CMOXSecurityGroupList>& groups,
                                const CZQString& name = CZQString(), const CAdvDynamicArray* ids = nullptr);
// A group's own security on each branch and repository, as shown to a
// reader. A reply cut short is not the one asked for; either part stays
// null when the reply carried none.
CMOXResult MOXGetSecurityGroupDetail(CMOXTransferChannel& channel, const CZQString& name,
                                     std::unique_ptr<CMOXSecurityGroupDetail>& detail,
                                     std::unique_ptr<CMOXBranchesWithSpecificSecurity>& branches);
// A group added (isNew) or changed: the description and note where they
// are not empty, the users added and removed, the commands granted and
// revoked.
struct CMOXSecurityGroupChange {
    CZQString name;
    bool isNew = false;
    CZQString description;
    CZQString note;
    CZQStringList usersToAdd;
    CZQStringList usersToRemove;
    const CAdvDynamicArray* commandsToGrant = nullptr;
    const CAdvDynamicArray* commandsToRevoke = nullptr;
};
CMOXResult MOXSaveSecurityGroup(CMOXTransferChannel& channel, const CMOXSecurityGroupChange& change);
CMOXResult MOXRenameSecurityGroup(CMOXTransferChannel& channel, const CZQString& currentName,
                                  const CZQString& newName);
CMOXResult MOXRemoveSecurityGroup(CMOXTransferChannel& channel, const CZQString& name);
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
