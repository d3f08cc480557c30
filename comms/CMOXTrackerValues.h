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
class CMOXExternalIssueAttachmentList;
class CMOXExternalIssueConnectionList;
class CMOXExternalIssueFailedAttachmentList;
class CMOXExternalIssueItem;
class CMOXTransferChannel;
class CMOXZQDatabaseConfiguration;
class CMOXZQDefectFilterList;
class CMOXZQDefectRenamableFields;
class CZQDropdownData;
class CZQStringList;

// The actions chosen for a file still to be made (an added or copied file)
// name no version: a copy of each of those goes into into, naming the new
// file by its qualified name. An action on a version is not for a new file.
void MOXCopyActionsForNewFile(const CMOXAttachActionList& actions, const CZQString& qualifiedName,
                              CMOXAttachActionList& into);

// The tracker connection records the server keeps; complete (when given)
// says whether the list came whole.
CMOXResult MOXGetTrackerConnections(CMOXTransferChannel& channel,
                                    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>>& connections,
                                    bool* complete = nullptr);
// The connections to external issue systems; connections stays null when
// the reply carried none.
CMOXResult MOXGetExternalIssueConnections(CMOXTransferChannel& channel,
                                          std::unique_ptr<CMOXExternalIssueConnectionList>& connections);
// The projects of the tracker server at address and port, and their keys;
// either stays null when the reply carried none.
CMOXResult MOXGetTrackerProjects(CMOXTransferChannel& channel, const CZQString& address, int32_t port,
                                 std::unique_ptr<CZQDropdownData>& projects,
                                 std::unique_ptr<CZQDropdownData>& keys);
// A tracker connection added (isNew) or changed, or removed by its name;
// refused is the text of the failure when the request cannot take the
// connection (nothing is sent then).
CMOXResult MOXSaveTrackerConnection(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                                    bool isNew, const CZQString& refused);
CMOXResult MOXRemoveTrackerConnection(CMOXTransferChannel& channel, const CZQString& name,
                                      const CZQString& refused);
// The issues of a connection a filter selects (0: assigned to the login),
// with the names of their fields and the tracker's terms; each part stays
// null when the reply carried none.
struct CMOXTrackerIssues {
    CMOXTrackerIssues();
    ~CMOXTrackerIssues();
    std::unique_ptr<CMOXExpandedZQCoreItemRecordList> items;
    std::unique_ptr<CZQStringList> fieldNames;
    std::unique_ptr<CMOXZQDefectRenamableFields> terms;
};
CMOXResult MOXGetTrackerIssues(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                               const CZQString& user, const CZQString& password, uint32_t filter,
                               CMOXTrackerIssues& issues);
// The filters of a connection; filters stays null when the reply carried
// none.
CMOXResult MOXGetTrackerFilters(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                                const CZQString& user, const CZQString& password,
                                std::unique_ptr<CMOXZQDefectFilterList>& filters);
// Files attached to external issues (the changelist's, or the mainline's
// when there is none); failed names the attachments that did not take.
CMOXResult MOXProcessExternalAttachments(CMOXTransferChannel& channel, const CZQString& user,
                                         const CZQString& password, uint32_t changelist,
                                         const CZQString& mainline,
                                         const CMOXExternalIssueAttachmentList& attachments,
                                         std::unique_ptr<CMOXExternalIssueFailedAttachmentList>& failed);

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
// The tracker attachments the run's requests carried committed.
CMOXResult MOXCommitTrackerAttachments(CMOXTransferChannel& channel);
// The external issue of that id on the named connection; item stays null
// when the reply named none.
CMOXResult MOXGetExternalIssue(CMOXTransferChannel& channel, const CZQString& connection,
                               const CZQString& issueId, const CZQString& user, const CZQString& password,
                               std::unique_ptr<CMOXExternalIssueItem>& item);
