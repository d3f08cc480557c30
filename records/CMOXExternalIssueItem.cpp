/*
 * Moves tracker issues and plug-in descriptions to and from a request buffer, and searches or
 * thins the issue list by connection and issue id. A list writes its count and then its rows;
 * reading goes the same way back, and the count is checked against the remaining bytes before any
 * row is read. Writer and reader must keep the same field order, because nothing in the stream
 * names the fields. Row indexes run from 1, and the search loops step over null rows.
 */
#include "records/CMOXExternalIssueItem.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/MOXRecordCopy.h"

namespace {
void WriteFlag(CZQReqBuffer& buffer, bool flag) { buffer += static_cast<unsigned char>(flag ? 1 : 0); }

// A signed count from the wire; at or below 0 reads no rows.
bool ReadSignedCount(CZQReqBuffer& buffer, uint32_t& count) {
    int value = 0;
    if (!buffer.GetDetail(&value)) return false;
    // Cast directly, a negative value would become a huge count: -1 would turn into 4294967295.
    // Here it gives 0, and the call still succeeds.
    count = value > 0 ? static_cast<uint32_t>(value) : 0;
    return true;
}
}  // namespace

bool CMOXExternalIssueItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connectionName;
    buffer += m_issueID;
    buffer += m_summary;
    buffer += m_type;
    buffer += m_status;
    buffer += m_description;
    WriteFlag(buffer, m_canAttach);
    WriteFlag(buffer, m_canFix);
    return true;
}

bool CMOXExternalIssueItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The chain stops at the first field that fails, so fields before it hold new values and those
    // after it keep their old ones.
    return buffer.GetDetail(m_connectionName) && buffer.GetDetail(m_issueID) && buffer.GetDetail(m_summary) &&
           buffer.GetDetail(m_type) && buffer.GetDetail(m_status) && buffer.GetDetail(m_description) &&
           MOXWire::ReadFlag(buffer, m_canAttach) && MOXWire::ReadFlag(buffer, m_canFix);
}

bool CMOXExternalIssueItemList::ConstainsItemByConnectionWithID(const CZQString& connection,
                                                                const CZQString& issueID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueItem* item = RowAt(i);
            item && item->m_connectionName.Compare(connection, false) == 0 && item->m_issueID.Compare(issueID, false) == 0)
            return true;
    return false;
}

void CMOXExternalIssueItemList::GetIDsUsingConnection(const CZQString& connection, CZQStringList& ids) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueItem* item = RowAt(i); item && item->m_connectionName.Compare(connection, false) == 0)
            ids.AddStringToList(item->m_issueID);
}

void CMOXExternalIssueItemList::RemoveIssuesUsingConnectionWithID(const CZQString& connection,
                                                                  const CZQStringList& ids) {
    // Runs from the end because a removal moves later rows down by one. With matches at 2 and 3,
    // row 3 goes first and row 2 is still in its place; counting upward, the old row 3 would slide
    // to 2 and be skipped. On an empty list i starts at 0 and the loop does not run.
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CMOXExternalIssueItem* item = RowAt(i);
        if (item && item->m_connectionName.Compare(connection, false) == 0 && ids.IsStringInList(item->m_issueID, false))
            RemoveItemsAt(1, i);
    }
}

bool CMOXExternalIssueItemList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    // The result is held back until the flag is out, so the flag follows the rows even when
    // writing them reports failure.
    const bool ok = MOXWire::WriteEachItem(buffer, *this, &CMOXExternalIssueItemList::FetchIssueItemAtNonConst);
    WriteFlag(buffer, m_numericIDs);
    return ok;
}

bool CMOXExternalIssueItemList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t count = 0;
    if (!ReadSignedCount(buffer, count)) return false;
    if (!ZQCountFits(count, MOXRecordCopy::MinMembersSize<CMOXExternalIssueItem>(), buffer)) return false;
    // The flag is read only once the rows have succeeded; if they fail, m_numericIDs keeps its
    // earlier value.
    return ReadRows(buffer, count, MOXRecordCopy::MinMembersSize<CMOXExternalIssueItem>()) &&
           MOXWire::ReadFlag(buffer, m_numericIDs);
}

CMOXExternalIssuePlugin* CMOXExternalIssuePlugin::Clone() const {
    // Copies by writing the fields to a scratch buffer and reading them into a new object, so a
    // field added later reaches the clone only when both the writer and the reader handle it.
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    auto copy = std::make_unique<CMOXExternalIssuePlugin>();
    copy->ReadMembersFromReqBuffer(scratch);
    return copy.release();
}

bool CMOXExternalIssuePlugin::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_provider;
    buffer += m_uuid;
    buffer += m_authors;
    buffer += m_notes;
    buffer += m_version;
    return true;
}

bool CMOXExternalIssuePlugin::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_provider) && buffer.GetDetail(m_uuid) && buffer.GetDetail(m_authors) &&
           buffer.GetDetail(m_notes) && buffer.GetDetail(m_version);
}

bool CMOXExternalIssuePluginList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &CMOXExternalIssuePluginList::FetchIssuePluginAtNonConst);
}

bool CMOXExternalIssuePluginList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t count = 0;
    if (!ReadSignedCount(buffer, count)) return false;
    if (!ZQCountFits(count, MOXRecordCopy::MinMembersSize<CMOXExternalIssuePlugin>(), buffer)) return false;
    return ReadRows(buffer, count, MOXRecordCopy::MinMembersSize<CMOXExternalIssuePlugin>());
}
