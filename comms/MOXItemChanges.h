// Changes the desktop operations make to files and repositories, as values:
// custom field values set on many items at once, an item's removal, and the
// repositories an add creates. The requests are built
// here, once; each function returns the result with the failure's text as
// the exchange gave it.
#pragma once

#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXBulkCustomFieldValueList;
class CMOXChangelistCreateRepositoryEvent;
class CMOXChangelistMoveEvent;
class CMOXChangelistRemoveEvent;
class CMOXChangelistRenameEvent;
class CMOXComms;
class CMOXFileListObj;
class CMOXProgressTarget;
class CMOXTransferChannel;
class CZQStringList;

// Sets the values on the items of a branch (full paths), or on one
// repository (repository: the only item; recursive: everything below it
// too). progress may be null; it can cancel.
CMOXResult MOXSetCustomFieldValuesBulk(CMOXComms& comms, const CZQString& branch, const CZQStringList& items,
                                       bool repository, bool recursive, const CMOXBulkCustomFieldValueList& values,
                                       CMOXProgressTarget* progress);
// The same through a transfer channel.
CMOXResult MOXSetCustomFieldValuesBulk(CMOXTransferChannel& channel, const CZQString& branch,
                                       const CZQStringList& items, bool repository, bool recursive,
                                       const CMOXBulkCustomFieldValueList& values);

// Removes (or destroys) the file or repository the event names, with the
// event's comment and options. progress (may be null) is the file-transfer
// target.
CMOXResult MOXRemoveItem(CMOXComms& comms, const CMOXChangelistRemoveEvent& event, CMOXProgressTarget* progress);
// The same through a transfer channel (the command line's road).
CMOXResult MOXRemoveItem(CMOXTransferChannel& channel, const CMOXChangelistRemoveEvent& event);

// The event of a file's or repository's rename as its request carries it
// (confirmShares: a shared file's rename is refused until it is confirmed).
void MOXPrepareRenameEvent(CMOXChangelistRenameEvent& event, const CZQString& branch, const CZQString& repository,
                           const CZQString& currentName, const CZQString& newName, const CZQString& comment,
                           bool confirmShares);
// Renames, or moves, the file or repository the event names.
CMOXResult MOXRenameItem(CMOXTransferChannel& channel, const CMOXChangelistRenameEvent& event);
CMOXResult MOXMoveItem(CMOXTransferChannel& channel, const CMOXChangelistMoveEvent& event);
// A repository made as the event says, through a transfer channel.
CMOXResult MOXAddRepository(CMOXTransferChannel& channel, const CMOXChangelistCreateRepositoryEvent& event);

// Creates the repositories the events name in one bundle (each event's
// branch, parent, name, computer and comment as given). answers receives
// one result per member answer, in order, with the server's text of a
// refusal. A failed exchange, or a reply without answers, fails the result
// (a reply that answered nothing counts as the client's failure); so does a
// reply whose answers are more or fewer than the events (16, answers left
// empty).
CMOXResult MOXAddRepositories(CMOXComms& comms, const std::vector<const CMOXChangelistCreateRepositoryEvent*>& events,
                              std::vector<CMOXResult>& answers);

// What the server says of a repository an add created: its own record (the
// first row of its listing; null when the listing was empty) and the
// listing's result text (the mainline's id).
struct CMOXAddedRepository {
    CMOXAddedRepository();
    ~CMOXAddedRepository();
    CMOXAddedRepository(CMOXAddedRepository&&) noexcept;
    CMOXAddedRepository& operator=(CMOXAddedRepository&&) noexcept;

    // False when the answer carried no listing.
    bool listed = false;
    std::unique_ptr<CMOXFileListObj> record;
    CZQString resultText;
};

// The records of the repositories (full paths) in branch, asked in one
// bundle of listings; one entry per answer, in order. Nothing is handed
// over when the exchange failed.
CMOXResult MOXGetAddedRepositories(CMOXComms& comms, const CZQString& branch, const CZQStringList& repositories,
                                   std::vector<CMOXAddedRepository>& answers);
