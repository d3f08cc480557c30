// What the administration commands ask of proxies and shadow folders
// through a transfer channel. Each returns the result with the failure's
// text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXProxyServerItem;
class CMOXProxyServerItemList;
class CMOXTransferChannel;
class CShadowFolderStub;
class CShadowFolderStubList;

// The proxy named (empty: every proxy); list stays null when the reply
// named none.
CMOXResult MOXGetProxies(CMOXTransferChannel& channel, const CZQString& name,
                         std::unique_ptr<CMOXProxyServerItemList>& list);
// A proxy added (isNew) or changed as item says.
CMOXResult MOXSaveProxy(CMOXTransferChannel& channel, const CMOXProxyServerItem& item, bool isNew);
CMOXResult MOXRemoveProxy(CMOXTransferChannel& channel, uint32_t recordId);

// The shadow folders of the repository and branch (both empty: every
// one); list stays null when the reply named none.
CMOXResult MOXGetShadowFolders(CMOXTransferChannel& channel, const CZQString& repository,
                               const CZQString& branch, std::unique_ptr<CShadowFolderStubList>& list);
// A shadow folder made as values say (eolGiven false: the server's own
// end-of-line format).
CMOXResult MOXAddShadowFolder(CMOXTransferChannel& channel, const CShadowFolderStub& values, bool eolGiven);
// The shadow folder at shadowPath removed (byPath), or else the one of the
// repository and branch, or with all every one of them.
struct CMOXShadowFolderRemoval {
    bool byPath = false;
    CZQString shadowPath;
    CZQString repository;
    CZQString branch;
    bool all = false;
};
CMOXResult MOXRemoveShadowFolder(CMOXTransferChannel& channel, const CMOXShadowFolderRemoval& removal);
// A shadow folder changed: the one at values' path, or (repository given)
// the repository and branch's; each part only where its flag says, and
// refreshed at once when asked.
struct CMOXShadowFolderChange {
    const CShadowFolderStub* values = nullptr;
    bool fileDateChanged = false;
    bool eolFormatChanged = false;
    bool recursiveChanged = false;
    CZQString repository;
    CZQString branch;
    bool refreshNow = false;
};
CMOXResult MOXChangeShadowFolder(CMOXTransferChannel& channel, const CMOXShadowFolderChange& change);
