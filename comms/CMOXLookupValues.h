// What the commands look up and change of the server's settings through a
// transfer channel: a branch and repository from their ids, the server's
// options and its update check, the end of a run of transactions, and the
// custom fields (their definitions and a file's values). Each returns the
// result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXOptions;
class CMOXTransferChannel;

// The branch and repository path the mainline's branch or repository id
// names (both empty when the server knows none).
CMOXResult MOXGetPathFromId(CMOXTransferChannel& channel, const CZQString& mainlineId, uint32_t branchRepoId,
                            CZQString& branch, CZQString& repository);
// The other way: the identifier of the mainline that holds the path
// (a branch's name) and the id the server gives the path.
CMOXResult MOXGetIdFromPath(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& path,
                            CZQString& mainlineId, uint32_t& id);
// The service the server's single sign-on names, asked before the logon
// (empty when its answer names none).
CMOXResult MOXGetSingleSignOnTarget(CMOXTransferChannel& channel, CZQString& target);
// The session ended on the server (its connection is closed after).
CMOXResult MOXLogoff(CMOXTransferChannel& channel);
// The server's own description of itself (its version).
CMOXResult MOXGetServerAboutText(CMOXTransferChannel& channel, CZQString& text);
// The server's options. A reply without them is not the one asked for.
CMOXResult MOXGetServerOptions(CMOXTransferChannel& channel, std::unique_ptr<CMOXOptions>& options);
// The server's options replaced by options.
CMOXResult MOXSetServerOptions(CMOXTransferChannel& channel, const CMOXOptions& options);
// The end of a run of transactions (a check-in's, a shelving's) told to
// the server.
CMOXResult MOXEndMultipleTransactions(CMOXTransferChannel& channel);
// The server asked to look for a product update (the options then name it).
CMOXResult MOXCheckForProductUpdate(CMOXTransferChannel& channel);
// The custom field definitions. A reply cut short is not the one asked
// for; definitions stays null when the reply carried none.
CMOXResult MOXGetCustomFieldDefinitions(CMOXTransferChannel& channel,
                                        std::unique_ptr<CMOXCustomFieldList>& definitions);
// A custom field defined (isNew) or its definition changed.
CMOXResult MOXSaveCustomField(CMOXTransferChannel& channel, const CMOXCustomField& field, bool isNew);
// A custom field marked removed, or (removed false) back.
CMOXResult MOXSetCustomFieldRemoved(CMOXTransferChannel& channel, uint32_t fieldId, bool removed);
// The custom field values of one file (its server path) on the branch.
CMOXResult MOXSetCustomFieldValues(CMOXTransferChannel& channel, const CZQString& branch,
                                   const CZQString& filePath, const CMOXCustomFieldValueList& values);
