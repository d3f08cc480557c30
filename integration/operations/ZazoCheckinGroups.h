// The check-in of a server file list through the desktop check-in
// (CMOXDesktopCheckin), as the host operations run it: a run takes the files
// of one branch, repository and local folder at a time, so the listed files
// are grouped that way and each group's statuses and new versions go back to
// the places of its items.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCheckInEventOptions;
class CMOXClientDoc;
class CMOXDesktopCheckin;
class CMOXFileList;
class CMOXFileListObj;
class QWidget;

namespace zazocheckin {

// The files of a host's check-in, listed once: the branch of each path, the
// server's items and the folders the host named them in; what the listing
// answered (success for folders, which are expanded without a listing).
struct Listing {
    Listing();
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    CZQStringList branches;
    std::unique_ptr<CMOXFileList> files;
    std::map<std::string, CZQString> hostFolders;
    CMOXResult listed;
};

// The folders the host named its files in, by server path (repository and
// name), from the parallel lists of the path resolution.
std::map<std::string, CZQString> HostFolders(const CZQStringList& serverPaths, const CZQStringList& localPaths);

// The folder a listed file lives in: the one the host named it in, else its
// working directory, else the folder it was checked out to.
CZQString LocalFolderOf(const CMOXFileListObj& item, const std::map<std::string, CZQString>& hostFolders);

// The branch of item i of a list: entry i of the branch list, the last one
// for the items past it.
CZQString BranchOfItem(const CZQStringList& branches, uint32_t i);

// The engine's options of a host's check-in record, with the mainline's
// rule on checking in without a check-out; a file checked out to the folder
// it is taken from is in no other place; one checked out to another folder,
// or by the user on another computer, is asked about over parent (with
// Cancel where cancelAllowed).
CMOXCheckinOptions EngineOptions(CMOXClientDoc& doc, const CMOXCheckInEventOptions& record, const CZQString& mainline,
                                 QWidget* parent, bool cancelAllowed);

// Checks in the files of the list (its repository entries are passed
// over), each group with the check-in's options, its branch, repository and
// folder set. results receives one result per list item: its status, new
// version and the server's text of its refusal (0 and empty for the items no
// group checked in). Returns success, or the first group's failure with its
// text; the run stops after a cancelled group. A failure's text goes to the
// document's last error message too, for the host's later questions. The
// options' external issue attachments (naming their files by record id)
// reach their plug-in once, with the last group's run, each with its own
// entries completed by every group's results, when every group went
// through.
CMOXResult CheckinListedFiles(CMOXDesktopCheckin& checkin, CMOXClientDoc& doc, const CMOXFileList& files,
                              const CZQStringList& branches, const std::map<std::string, CZQString>& hostFolders,
                              std::vector<CMOXCheckinFileResult>& results);

}  // namespace zazocheckin
