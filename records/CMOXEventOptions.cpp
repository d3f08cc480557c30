#include "records/CMOXEventOptions.h"

#include "records/CMOXCustomFieldValue.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

void ReadFlag(CZQReqBuffer& buffer, bool& out) {
    bool b = false;
    buffer.GetDetail(&b);
    out = b;
}

void ReadU8(CZQReqBuffer& buffer, int32_t& out) {
    unsigned char b = 0;
    buffer.GetDetail(&b);
    out = b;
}

void ReadI16(CZQReqBuffer& buffer, int32_t& out) {
    short s = 0;
    buffer.GetDetail(&s);
    out = s;
}

void ReadU32(CZQReqBuffer& buffer, uint32_t& out) {
    unsigned int u = 0;
    buffer.GetDetail(&u);
    out = u;
}

void ReadDate(CZQReqBuffer& buffer, CVRDateTime& out) { buffer.GetDetail(out); }

void WriteU8(CZQReqBuffer& buffer, int32_t v) { buffer += static_cast<unsigned char>(v & 0xFF); }
void WriteI16(CZQReqBuffer& buffer, int32_t v) { buffer += static_cast<short>(static_cast<uint16_t>(v & 0xFFFF)); }

}  // namespace

// ---------------------------------------------------------------------------
// CMOXEventOptions

CMOXEventOptions::~CMOXEventOptions() = default;

bool CMOXEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    ReadI16(buffer, m_type);
    buffer.GetDetail(m_comment);
    return true;
}

bool CMOXEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteI16(buffer, m_type);
    buffer += m_comment;
    return true;
}

// ---------------------------------------------------------------------------
// Add

CMOXAddEventOptions::CMOXAddEventOptions()
    : CMOXEventOptions(kEventOptionsAdd), m_customValues(new CMOXCustomFieldValueList()) {}

CMOXAddEventOptions::CMOXAddEventOptions(const CMOXAddEventOptions& other)
    : CMOXEventOptions(other), m_customValues(new CMOXCustomFieldValueList()) {
    *this = other;
}

CMOXAddEventOptions& CMOXAddEventOptions::operator=(const CMOXAddEventOptions& other) {
    if (&other == this) return *this;
    CMOXEventOptions::operator=(other);
    m_checkOutAfterAdd = other.m_checkOutAfterAdd;
    m_exclusiveCheckOut = other.m_exclusiveCheckOut;
    m_doNotGetAfterAdd = other.m_doNotGetAfterAdd;
    m_eolFormat = other.m_eolFormat;
    m_fileType = other.m_fileType;
    m_dateTime = other.m_dateTime;
    m_overwriteIfFoundRemoved = other.m_overwriteIfFoundRemoved;
    m_makeWritable = other.m_makeWritable;
    m_customValues->CopyFrom(*other.m_customValues);
    m_label = other.m_label;
    m_updateLabelWithVersion = other.m_updateLabelWithVersion;
    m_stateID = other.m_stateID;
    m_codeReviewID = other.m_codeReviewID;
    m_unnamedID = other.m_unnamedID;
    return *this;
}

CMOXAddEventOptions::~CMOXAddEventOptions() { delete m_customValues; }

bool CMOXAddEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_checkOutAfterAdd);
    ReadFlag(buffer, m_exclusiveCheckOut);
    ReadFlag(buffer, m_doNotGetAfterAdd);
    ReadU8(buffer, m_eolFormat);
    ReadI16(buffer, m_fileType);
    ReadDate(buffer, m_dateTime);
    ReadFlag(buffer, m_overwriteIfFoundRemoved);
    ReadFlag(buffer, m_makeWritable);
    m_customValues->ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_label);
    ReadFlag(buffer, m_updateLabelWithVersion);
    ReadU32(buffer, m_stateID);
    ReadU32(buffer, m_codeReviewID);
    ReadU32(buffer, m_unnamedID);
    return true;
}

bool CMOXAddEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_checkOutAfterAdd;
    buffer += m_exclusiveCheckOut;
    buffer += m_doNotGetAfterAdd;
    WriteU8(buffer, m_eolFormat);
    WriteI16(buffer, m_fileType);
    buffer += m_dateTime;
    buffer += m_overwriteIfFoundRemoved;
    buffer += m_makeWritable;
    m_customValues->WriteToReqBuffer(buffer);
    buffer += m_label;
    buffer += m_updateLabelWithVersion;
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += static_cast<unsigned int>(m_codeReviewID);
    buffer += static_cast<unsigned int>(m_unnamedID);
    return true;
}

// ---------------------------------------------------------------------------
// Remove

uint8_t CMOXRemoveEventOptions::GetBitmaskFromBools() const {
    return static_cast<uint8_t>((m_destroy ? 1 : 0) | (m_forceRecursive ? 2 : 0) | (m_isRepository ? 4 : 0));
}

void CMOXRemoveEventOptions::SetBoolsFromBitmask(uint8_t mask) {
    m_destroy = (mask & 1) != 0;
    m_forceRecursive = (mask & 2) != 0;
    m_isRepository = (mask & 4) != 0;
}

bool CMOXRemoveEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    unsigned char mask = 0, reserved = 0;
    buffer.GetDetail(&mask);
    buffer.GetDetail(&reserved);
    SetBoolsFromBitmask(mask);
    return true;
}

bool CMOXRemoveEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(GetBitmaskFromBools());
    buffer += static_cast<unsigned char>(0);
    return true;
}

// ---------------------------------------------------------------------------
// Rename

uint8_t CMOXRenameEventOptions::GetBitmaskFromBools() const {
    return static_cast<uint8_t>((m_firstFlag ? 1 : 0) | (m_isRepository ? 2 : 0));
}

void CMOXRenameEventOptions::SetBoolsFromBitmask(uint8_t mask) {
    m_firstFlag = (mask & 1) != 0;
    m_isRepository = (mask & 2) != 0;
}

bool CMOXRenameEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_text);
    unsigned char mask = 0;
    buffer.GetDetail(&mask);
    SetBoolsFromBitmask(mask);
    return true;
}

bool CMOXRenameEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_text;
    buffer += static_cast<unsigned char>(GetBitmaskFromBools());
    return true;
}

// ---------------------------------------------------------------------------
// Get

bool CMOXGetEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_recursive);
    ReadFlag(buffer, m_forceFetch);
    ReadFlag(buffer, m_makeWritable);
    ReadFlag(buffer, m_autoMergeFirst);
    ReadU8(buffer, m_getBy);
    buffer.GetDetail(m_label);
    ReadFlag(buffer, m_historic);
    ReadDate(buffer, m_timestamp);
    ReadU32(buffer, m_versionNumber);
    ReadI16(buffer, m_writableFileOperation);
    ReadI16(buffer, m_fileTimestamp);
    return true;
}

bool CMOXGetEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_recursive;
    buffer += m_forceFetch;
    buffer += m_makeWritable;
    buffer += m_autoMergeFirst;
    WriteU8(buffer, m_getBy);
    buffer += m_label;
    buffer += m_historic;
    buffer += m_timestamp;
    buffer += static_cast<unsigned int>(m_versionNumber);
    WriteI16(buffer, m_writableFileOperation);
    WriteI16(buffer, m_fileTimestamp);
    return true;
}

// ---------------------------------------------------------------------------
// Check in

bool CMOXCheckInEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_keepCheckedOut);
    ReadFlag(buffer, m_doNotGet);
    ReadU8(buffer, m_eolFormat);
    buffer.GetDetail(m_label);
    ReadDate(buffer, m_dateTime);
    ReadFlag(buffer, m_skipServerAutoMerge);
    ReadFlag(buffer, m_updateVersionEvenIfUnchanged);
    ReadFlag(buffer, m_updateLabelWithVersion);
    ReadFlag(buffer, m_makeWritable);
    ReadFlag(buffer, m_removeLocalCopy);
    ReadU32(buffer, m_stateID);
    ReadU32(buffer, m_codeReviewID);
    buffer.GetDetail(m_unnamedText1);
    buffer.GetDetail(m_unnamedText2);
    ReadU32(buffer, m_unnamedID);
    return true;
}

bool CMOXCheckInEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_keepCheckedOut;
    buffer += m_doNotGet;
    WriteU8(buffer, m_eolFormat);
    buffer += m_label;
    buffer += m_dateTime;
    buffer += m_skipServerAutoMerge;
    buffer += m_updateVersionEvenIfUnchanged;
    buffer += m_updateLabelWithVersion;
    buffer += m_makeWritable;
    buffer += m_removeLocalCopy;
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += static_cast<unsigned int>(m_codeReviewID);
    buffer += m_unnamedText1;
    buffer += m_unnamedText2;
    buffer += static_cast<unsigned int>(m_unnamedID);
    return true;
}

// ---------------------------------------------------------------------------
// Check out, undo check out

bool CMOXCheckOutEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_recursive);
    ReadFlag(buffer, m_exclusive);
    ReadFlag(buffer, m_forceFetch);
    ReadI16(buffer, m_writableFileOperation);
    ReadI16(buffer, m_fileTimestamp);
    return true;
}

bool CMOXCheckOutEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_recursive;
    buffer += m_exclusive;
    buffer += m_forceFetch;
    WriteI16(buffer, m_writableFileOperation);
    WriteI16(buffer, m_fileTimestamp);
    return true;
}

bool CMOXUndoCheckOutEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_firstFlag);
    ReadFlag(buffer, m_secondFlag);
    ReadI16(buffer, m_localFileOption);
    return true;
}

bool CMOXUndoCheckOutEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_firstFlag;
    buffer += m_secondFlag;
    WriteI16(buffer, m_localFileOption);
    return true;
}

// ---------------------------------------------------------------------------
// Copy, move

bool CMOXCopyFileEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    for (CZQString& text : m_texts) buffer.GetDetail(text);
    for (bool& flag : m_flags) ReadFlag(buffer, flag);
    return true;
}

bool CMOXCopyFileEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    for (const CZQString& text : m_texts) buffer += text;
    for (bool flag : m_flags) buffer += flag;
    return true;
}

uint8_t CMOXMoveEventOptions::GetBitmaskFromBools() const { return m_isRepository ? 2 : 0; }

void CMOXMoveEventOptions::SetBoolsFromBitmask(uint8_t mask) { m_isRepository = (mask & 2) != 0; }

bool CMOXMoveEventOptions::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CMOXEventOptions::ReadFromReqBuffer(buffer);
    ReadFlag(buffer, m_isRepository);
    buffer.GetDetail(m_text);
    return true;
}

bool CMOXMoveEventOptions::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventOptions::WriteToReqBuffer(buffer);
    buffer += m_isRepository;
    buffer += m_text;
    return true;
}
