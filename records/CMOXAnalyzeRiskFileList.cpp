/*
 * Extends the plain file item with a score and keeps a list of such items for a risk analysis.
 * Items come in by two ways: copied unscored from a plain list, then sorted, or read from the wire
 * with their scores, in wire order. Copies between records go through a scratch buffer, so a
 * member missing from the write and read pair is also lost in Clone and CopyFrom.
 */
#include "records/CMOXAnalyzeRiskFileList.h"

#include <memory>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXCustomFieldValue.h"

CMOXAnalyzeRiskFileListObj::CMOXAnalyzeRiskFileListObj(const CMOXFileListObj* item) {
    if (item) CopyFromFileListObj(*item);
}

void CMOXAnalyzeRiskFileListObj::CopyFromFileListObj(const CMOXFileListObj& item) {
    CZQReqBuffer scratch;
    item.WriteMembersToReqBuffer(scratch);
    // The cursor has to go back to the start before the bytes just written can be read.
    scratch.ResetCursor();
    // The base read is named outright: a plain item writes no scored byte and no score, and this
    // class's own read would ask for them.
    CMOXFileListObj::ReadMembersFromReqBuffer(scratch);
    m_scored = false;
    m_riskScore = 0.0;
}

bool CMOXAnalyzeRiskFileListObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    bool ok = CMOXFileListObj::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_scored ? 1 : 0);
    buffer += m_riskScore;
    return ok;
}

bool CMOXAnalyzeRiskFileListObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXFileListObj::ReadMembersFromReqBuffer(buffer);
    unsigned char scored = 0;
    // After a failed step the later reads are skipped, so an item whose base fields were cut short
    // ends unscored with 0.0.
    ok = ok && buffer.GetDetail(&scored);
    double score = 0.0;
    ok = ok && buffer.GetDetail(&score);
    m_scored = scored != 0;
    m_riskScore = score;
    if (!GetCustomFieldValues()) SetCustomFieldValues(new CMOXCustomFieldValueList());
    return ok;
}

CMOXAnalyzeRiskFileListObj* CMOXAnalyzeRiskFileListObj::Clone() const {
    auto* copy = new CMOXAnalyzeRiskFileListObj();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXAnalyzeRiskFileListObj::CopyFrom(const CMOXAnalyzeRiskFileListObj& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    ReadMembersFromReqBuffer(scratch);
}

CMOXAnalyzeRiskFileListObj* CMOXAnalyzeRiskFileList::FetchMOXAnalyzeRiskFileListObjAt(uint32_t index) const {
    // The cast holds as long as the list has only risk items in it. Both ways of filling it in
    // this class create that type.
    return static_cast<CMOXAnalyzeRiskFileListObj*>(FetchMOXFileListObjAt(index));
}

void CMOXAnalyzeRiskFileList::AddObjectsFromFileList(const CMOXFileList* list) {
    if (!list) return;
    // Taken before the loop, because the first copy added would change the answer for the rest.
    const bool hadItems = GetCount() != 0;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        if (!item || (item->m_flags & CMOXFileListObj::kFlagRepository) != 0) continue;
        std::unique_ptr<CMOXAnalyzeRiskFileListObj> copy(new CMOXAnalyzeRiskFileListObj(item));
        // The list owns the copy once it accepts it. A refused copy is still held by the pointer
        // and is deleted.
        if (AddMOXFileListObjToList(copy.get(), false, hadItems)) copy.release();
    }
    Sort();
}

uint32_t CMOXAnalyzeRiskFileList::GetBranchFileIDForIndex(uint32_t index) const {
    const CMOXAnalyzeRiskFileListObj* item = FetchMOXAnalyzeRiskFileListObjAt(index);
    return item ? item->m_recordID : 0xFFFFFFFFu;
}

void CMOXAnalyzeRiskFileList::SetRiskScoreForIndex(uint32_t index, double score) {
    CMOXAnalyzeRiskFileListObj* item = FetchMOXAnalyzeRiskFileListObjAt(index);
    if (!item) return;
    // The flag tells a score of 0.0 from an item that has none yet.
    item->m_scored = true;
    item->m_riskScore = score;
}

bool CMOXAnalyzeRiskFileList::GetBaseShareInfo(uint32_t index, CZQString& path) const {
    const CMOXAnalyzeRiskFileListObj* item = FetchMOXAnalyzeRiskFileListObjAt(index);
    if (!item || (item->m_flags & CMOXFileListObj::kFlagShared) == 0 ||
        (item->m_flags & CMOXFileListObj::kFlagShareBase) != 0 || !item->GetSharedBaseName())
        return false;
    path = *item->GetSharedBaseName();
    return true;
}

bool CMOXAnalyzeRiskFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    bool ok = true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXAnalyzeRiskFileListObj* item = FetchMOXAnalyzeRiskFileListObjAt(i);
        if (!item) {
            ok = false;
            continue;
        }
        item->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXAnalyzeRiskFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = -1;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // An item takes at least kMinWireSize bytes, the base minimum plus 9, so a count too large for
    // the buffer stops before space is reserved.
    if (!ZQCountFits(static_cast<uint32_t>(count), CMOXAnalyzeRiskFileListObj::kMinWireSize, buffer)) return false;
    EnsureSpaceForAdditionalItems(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<CMOXAnalyzeRiskFileListObj>();
        if (!item->ReadMembersFromReqBuffer(buffer)) return false;
        // Appended without a sort, to keep the wire order. The cast stores the base pointer that
        // the fetch method starts from.
        ZQAppendPtr(*this, static_cast<CMOXFileListObj*>(item.release()));
    }
    return true;
}
