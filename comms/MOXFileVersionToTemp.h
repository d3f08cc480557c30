// A file version fetched into a temporary file that the caller owns, for
// callers that keep the contents beyond the reply (reports that read one
// version for several comments).
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "records/MOX_Constants.h"

class CMOXComms;
class CMOXShelfFile;
class CMOXTransferChannel;
class CZQFile;
class CZQRequestFileTransferResponse;

// The version of the branch's file (a full repository path) into a new
// temporary file; the caller removes and deletes it. Null unless the status
// is 0; 16 when the server's answer names no file.
uint8_t MOXGetFileVersionToTempFile(CMOXComms& comms, uint32_t branchId, const CZQString& filePath,
                                    eEOLFormat eol, const CZQString& version, CZQFile*& file);

// A version fetched into a temporary file named as CMOXComms::GetFileToTemp
// names it; the file is the caller's, who removes it.
struct MOXFetchedVersion {
    CZQString path;     // the temporary file
    CZQString version;  // the version the server sent (the asked one when it names none)
    int32_t fileType = kMOXFileTypeUnknown;  // as the server keeps the file
    bool replied = false;                    // the server's reply came (also with a failure)
};

// The branch by id or by name. On success fetched holds the file; a reply
// that names no file is 16. The result's text is the failing step's.
CMOXResult MOXFetchFileVersion(CMOXComms& comms, uint32_t branchId, const CZQString& filePath, eEOLFormat eol,
                               const CZQString& version, MOXFetchedVersion& fetched);
CMOXResult MOXFetchFileVersion(CMOXComms& comms, const CZQString& branch, const CZQString& filePath,
                               eEOLFormat eol, const CZQString& version, MOXFetchedVersion& fetched);

// As the form by branch name, for a version the branch may lack: an answer
// of 56 that came with its reply is the 56 with replied set, the reply's
// file type and, when the reply sent a file, that file in path (the
// caller's, who removes it).
CMOXResult MOXFetchFileVersionOrMissing(CMOXComms& comms, const CZQString& branch, const CZQString& filePath,
                                        eEOLFormat eol, const CZQString& version, MOXFetchedVersion& fetched);

// A shelved file of the shelf into a temporary file named after it, in the
// same form (a mainline left empty is sent empty). The version is the
// shelved file's.
CMOXResult MOXFetchShelvedFile(CMOXComms& comms, const CZQString& mainline, uint32_t shelfId, eEOLFormat eol,
                               const CMOXShelfFile& file, MOXFetchedVersion& fetched);

// A version asked for by the branch's name: the file's full repository path,
// the version (empty: the newest) and the line endings it comes with.
struct CMOXFileVersionAsk {
    CZQString filePath;
    CZQString branch;
    CZQString version;
    uint8_t eolFormat = 1;  // the request's own default
};

// A version fetched through a transfer channel into a temporary file that
// goes with the value (it is removed from disk when the value is), with
// what the server said of it.
class CMOXFetchedFile {
public:
    CMOXFetchedFile();
    ~CMOXFetchedFile();
    CMOXFetchedFile(CMOXFetchedFile&&) noexcept;
    CMOXFetchedFile& operator=(CMOXFetchedFile&&) noexcept;

    const CZQString& Path() const { return m_path; }
    // The temporary file is the caller's from now on: it stays on disk.
    void Release();

    CZQString fileName;          // as the server names the file
    CZQString versionText;       // the version the server sent
    int32_t fileType = 0;        // as the server keeps the file
    CZQString workingDirectory;  // the user's working folder of its repository, when one

private:
    friend CMOXResult MOXFetchFileVersion(CMOXTransferChannel& channel, const CMOXFileVersionAsk& ask,
                                          CMOXFetchedFile& fetched);
    CZQString m_path;
    std::unique_ptr<CZQRequestFileTransferResponse> m_owner;
};

// A reply that names no file is not the one asked for.
CMOXResult MOXFetchFileVersion(CMOXTransferChannel& channel, const CMOXFileVersionAsk& ask,
                               CMOXFetchedFile& fetched);
