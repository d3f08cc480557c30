/*
 * Writes and reads the shelf messages, from listing shelves to removing a shelved file. The
 * helpers at the top handle signed numbers and optional records, and each writer that uses
 * WriteOptional has a reader that uses ReadOptional at the same place. Messages built on a
 * response or file-transfer base let the base write and read its part first. Plain requests get
 * their defaults from the header's initialisers and their clear methods change nothing, while the
 * responses put their own fields back to defaults.
 */
#include "protocol/CMOXRequestShelf.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// The result of GetDetail is not looked at: v holds the fallback beforehand, so that is what comes
// back if the read stores nothing.
int32_t ReadI32(CZQReqBuffer& buffer, int32_t fallback) {
    int v = fallback;
    buffer.GetDetail(&v);
    return v;
}

// Without a record a single byte 0 goes out; with one, a byte 1 and then its members. The byte is
// written in both cases because the reader looks for it first.
template <class T>
void WriteOptional(CZQReqBuffer& buffer, const CZQOptionalRecord<T>& record) {
    buffer += static_cast<unsigned char>(record.Get() ? 1 : 0);
    if (record.Get()) record.Get()->WriteMembersToReqBuffer(buffer);
}

// A record behind a presence byte, kept only when it read completely.
template <class T>
bool ReadOptional(CZQReqBuffer& buffer, CZQOptionalRecord<T>& record) {
    // The shared reader does not know the record type, so it is given two functions: one creates
    // an empty T, the other fills it and reports whether that worked. The callers in these
    // messages ignore the result, so code that handles a message has to test Get() before using
    // the record.
    return MOXOptionalPayload::Read(
        buffer, record, [] { return new T(); }, [](T& r, CZQReqBuffer& b) { return r.ReadMembersFromReqBuffer(b); });
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestGetShelfList::CMOXRequestGetShelfList() : CZQRequest(kType) {}

// Fields keep what they hold. To start from defaults, construct a new request.
bool CMOXRequestGetShelfList::ClearRequestDetails() { return true; }

int CMOXRequestGetShelfList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_shelfId);
    buffer += static_cast<unsigned char>(m_includeShared);
    buffer += static_cast<unsigned char>(m_allOwners);
    buffer += m_shelfName;
    buffer += m_ownerName;
    buffer += m_branch;
    return 0;
}

int CMOXRequestGetShelfList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    // The fallback equals the member's default, so an id that could not be read looks like one
    // that was never set. Zero would look like a given id.
    m_shelfId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_includeShared = ZQReadU8(buffer);
    m_allOwners = ZQReadU8(buffer);
    buffer.GetDetail(m_shelfName);
    buffer.GetDetail(m_ownerName);
    buffer.GetDetail(m_branch);
    return 0;
}

CMOXRequestGetShelfListResp::CMOXRequestGetShelfListResp() : CZQRequestResponse(CMOXRequestGetShelfList::kType) {}

bool CMOXRequestGetShelfListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // Drops the list of an earlier reply, so that a reused response does not present it as the new
    // one.
    m_shelves.Reset();
    return true;
}

int CMOXRequestGetShelfListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The presence byte is written by hand because a list is written with WriteToReqBuffer, while
    // WriteOptional calls WriteMembersToReqBuffer.
    buffer += static_cast<unsigned char>(m_shelves.Get() ? 1 : 0);
    if (m_shelves.Get()) m_shelves.Get()->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetShelfListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::ReadList(buffer, m_shelves);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddEditShelf::CMOXRequestAddEditShelf() : CZQRequest(kType) {}

bool CMOXRequestAddEditShelf::ClearRequestDetails() { return true; }

int CMOXRequestAddEditShelf::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    WriteOptional(buffer, m_shelf);
    // The user names follow even when there is no shelf, so the reader goes on to them in both
    // cases.
    m_shareWithUsers.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddEditShelf::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    ReadOptional(buffer, m_shelf);
    // Users from an earlier read must not stay in the list, or the shelf would be shared with them
    // too.
    m_shareWithUsers.EmptyListAndDeleteContents();
    m_shareWithUsers.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteShelf::CMOXRequestDeleteShelf() : CZQRequest(kType) {}

bool CMOXRequestDeleteShelf::ClearRequestDetails() { return true; }

int CMOXRequestDeleteShelf::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The id leads here, whereas the list request puts the mainline first.
    buffer += static_cast<unsigned int>(m_shelfId);
    buffer += m_mainline;
    buffer += m_shelfName;
    buffer += m_ownerName;
    return 0;
}

int CMOXRequestDeleteShelf::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_shelfId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_shelfName);
    buffer.GetDetail(m_ownerName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestShelveFile::CMOXRequestShelveFile() : CZQRequestFileTransfer(kType) {}

// Only the base's transfer fields are cleared; the shelf fields declared in this class stay as
// they are.
bool CMOXRequestShelveFile::ClearRequestDetails() { return CZQRequestFileTransfer::ClearRequestDetails(); }

bool CMOXRequestShelveFile::ValidateRequestDetails() {
    // Copied before the calls below, which work on this same message and could change m_localPath.
    const CZQString linkPath = m_localPath;
    // Has to run before the base check, so that the check sees the message as prepared for a link.
    const bool link = PrepareLinkUpload(*this, linkPath, nullptr);
    const bool ok = CZQRequestFileTransfer::ValidateRequestDetails();
    // Puts the link's own path back, whether or not the check passed; that is why the result waits
    // in ok. For a file that is not a link the path is left alone.
    if (link) m_localPath = linkPath;
    return ok;
}

// The caller owns the new request. Fields are copied one by one, so a field added to the class
// must be added here too, or the clone silently keeps its default.
CMOXRequestShelveFile* CMOXRequestShelveFile::CloneFields() const {
    auto* copy = new CMOXRequestShelveFile();
    copy->m_shelfId = m_shelfId;
    copy->m_shelfName = m_shelfName;
    copy->m_branch = m_branch;
    copy->m_repositoryPath = m_repositoryPath;
    copy->m_relativePath = m_relativePath;
    copy->m_shelfFileName = m_shelfFileName;
    copy->m_versionText = m_versionText;
    copy->m_eolFormat = m_eolFormat;
    copy->m_fileType = m_fileType;
    copy->m_getOriginal = m_getOriginal;
    copy->m_getLatest = m_getLatest;
    copy->m_replace = m_replace;
    // The two file names belong to the base and go through its setters. No other base state is
    // copied here, so the clone does not take over the progress of a transfer.
    copy->SetFileName(m_fileName);
    copy->SetLocalFilename(m_localPath);
    return copy;
}

int CMOXRequestShelveFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_shelfId);
    buffer += m_shelfName;
    buffer += m_branch;
    buffer += m_repositoryPath;
    buffer += m_relativePath;
    buffer += m_shelfFileName;
    buffer += m_versionText;
    // Signed casts, since the reader fetches these two with ReadI32. The id above is unsigned and
    // the three flags below take one byte each.
    buffer += static_cast<int>(m_eolFormat);
    buffer += static_cast<int>(m_fileType);
    buffer += static_cast<unsigned char>(m_getOriginal);
    buffer += static_cast<unsigned char>(m_getLatest);
    buffer += static_cast<unsigned char>(m_replace);
    return 0;
}

int CMOXRequestShelveFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransfer::GetRequestDetailsFromBuffer(buffer);
    m_shelfId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_shelfName);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repositoryPath);
    buffer.GetDetail(m_relativePath);
    buffer.GetDetail(m_shelfFileName);
    buffer.GetDetail(m_versionText);
    m_eolFormat = ReadI32(buffer, 0);
    // The fallback is 1 and not 0, in line with the member's default; the end-of-line format above
    // falls back to 0.
    m_fileType = ReadI32(buffer, 1);
    m_getOriginal = ZQReadU8(buffer);
    m_getLatest = ZQReadU8(buffer);
    m_replace = ZQReadU8(buffer);
    return 0;
}

CMOXRequestShelveFileResp::CMOXRequestShelveFileResp() : CZQRequestFileTransferResponse(CMOXRequestShelveFile::kType) {}

bool CMOXRequestShelveFileResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_versionText.Empty(0);
    // Same value as the header's initialiser and the reader's fallback, so cleared, new and unread
    // responses agree.
    m_fileType = 1;
    m_firstFileId = m_secondFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestShelveFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_versionText;
    buffer += static_cast<int>(m_fileType);
    buffer += static_cast<unsigned int>(m_firstFileId);
    buffer += static_cast<unsigned int>(m_secondFileId);
    return 0;
}

int CMOXRequestShelveFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_versionText);
    m_fileType = ReadI32(buffer, 1);
    // The ids are read separately, each with its own fallback.
    m_firstFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_secondFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestUnshelveFile::CMOXRequestUnshelveFile() : CZQRequest(kType) {}

bool CMOXRequestUnshelveFile::ClearRequestDetails() { return true; }

int CMOXRequestUnshelveFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_shelfId);
    // One byte here, although the shelve request sends its end-of-line format as a four-byte
    // integer. The two layouts cannot be swapped.
    buffer += static_cast<unsigned char>(m_eolFormat);
    WriteOptional(buffer, m_shelfFile);
    return 0;
}

int CMOXRequestUnshelveFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_shelfId = ZQReadU32(buffer, 0xFFFFFFFFu);
    // Preset to the member's default of 1, so a read that stores nothing does not turn the format
    // into 0.
    unsigned char eol = 1;
    buffer.GetDetail(&eol);
    m_eolFormat = eol;
    ReadOptional(buffer, m_shelfFile);
    return 0;
}

CMOXRequestUnshelveFileResp::CMOXRequestUnshelveFileResp()
    : CZQRequestFileTransferResponse(CMOXRequestUnshelveFile::kType) {}

bool CMOXRequestUnshelveFileResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_localDirectory.Empty(0);
    // Both ids return to the value the reader falls back to.
    m_firstFileId = m_secondFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestUnshelveFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    // The directory and the ids come after the base's transfer fields, in the order the reader
    // expects.
    buffer += m_localDirectory;
    buffer += static_cast<unsigned int>(m_firstFileId);
    buffer += static_cast<unsigned int>(m_secondFileId);
    return 0;
}

int CMOXRequestUnshelveFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_localDirectory);
    m_firstFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_secondFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteShelvedFile::CMOXRequestDeleteShelvedFile() : CZQRequest(kType) {}

bool CMOXRequestDeleteShelvedFile::ClearRequestDetails() { return true; }

int CMOXRequestDeleteShelvedFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_shelfId);
    buffer += static_cast<unsigned char>(m_deleteEmptyShelf);
    // The record sits in the middle of this message and its length varies: one byte when there is
    // none, more when there is. The two strings after it have no fixed position.
    WriteOptional(buffer, m_shelfFile);
    buffer += m_mainline;
    buffer += m_versionText;
    return 0;
}

int CMOXRequestDeleteShelvedFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_shelfId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_deleteEmptyShelf = ZQReadU8(buffer);
    // Must take in the whole record before the strings are read, as they start where it ends.
    ReadOptional(buffer, m_shelfFile);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_versionText);
    return 0;
}
