#include "records/CMOXFindInFilesFileMatch.h"

#include <memory>

#include "records/CMOXFileListObj.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

constexpr uint32_t kLineMatchMinBytes = 4 + 4 + 8 + 8;
constexpr uint32_t kFileMatchMinBytes = 2 + 4 + 1 + 1;

template <class T>
void CopyThroughBuffer(const T& source, T& target) {
    CZQReqBuffer buffer;
    source.WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    target.ReadMembersFromReqBuffer(buffer);
}

// Writes count then each element; false when a slot is empty (a default
// element keeps the count true).
template <class List, class T>
bool WriteList(const List& list, CZQReqBuffer& buffer, T* (List::*fetch)(uint32_t) const) {
    buffer += static_cast<int>(list.GetCount());
    return MOXWire::WriteEachItem(buffer, list, fetch);
}

}  // namespace

// ---------------------------------------------------------------------------
// Search options

CMOXFindInFilesSearchOptions::CMOXFindInFilesSearchOptions() { Clear(); }

CMOXFindInFilesSearchOptions::~CMOXFindInFilesSearchOptions() = default;

void CMOXFindInFilesSearchOptions::Clear() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    m_searchText.Empty(0);
    m_resultLimit = kMinLimit;
    m_recursive = m_matchCase = m_wildcards = m_regularExpression = m_searchCloaked = 0;
    m_includedExtensions.EmptyListAndDeleteContents();
    m_excludedExtensions.EmptyListAndDeleteContents();
    m_cloakedRepositories.EmptyListAndDeleteContents();
}

void CMOXFindInFilesSearchOptions::SetSearchLimit(uint32_t limit) {
    m_resultLimit = limit < kMinLimit ? kMinLimit : (limit > kMaxLimit ? kMaxLimit : limit);
}

bool CMOXFindInFilesSearchOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_searchText;
    buffer += static_cast<unsigned int>(m_resultLimit);
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_matchCase);
    buffer += static_cast<unsigned char>(m_wildcards);
    buffer += static_cast<unsigned char>(m_regularExpression);
    buffer += static_cast<unsigned char>(m_searchCloaked);
    m_includedExtensions.WriteToReqBuffer(buffer);
    m_excludedExtensions.WriteToReqBuffer(buffer);
    m_cloakedRepositories.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXFindInFilesSearchOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int limit = kMinLimit;
    unsigned char flags[5] = {0, 0, 0, 0, 0};
    bool ok = buffer.GetDetail(m_branch) && buffer.GetDetail(m_repository) && buffer.GetDetail(m_searchText) &&
              buffer.GetDetail(&limit);
    for (unsigned char& f : flags) ok = ok && buffer.GetDetail(&f);
    // The limit is kept as sent; a peer's value outside the range is clamped.
    SetSearchLimit(limit);
    m_recursive = flags[0];
    m_matchCase = flags[1];
    m_wildcards = flags[2];
    m_regularExpression = flags[3];
    m_searchCloaked = flags[4];
    ok = ok && m_includedExtensions.ReadFromReqBuffer(buffer);
    ok = ok && m_excludedExtensions.ReadFromReqBuffer(buffer);
    ok = ok && m_cloakedRepositories.ReadFromReqBuffer(buffer);
    return ok;
}

CMOXFindInFilesSearchOptions* CMOXFindInFilesSearchOptions::Clone() const {
    auto* copy = new CMOXFindInFilesSearchOptions();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesSearchOptions::CopyFrom(const CMOXFindInFilesSearchOptions& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

// ---------------------------------------------------------------------------
// Line match

CMOXFindInFilesLineMatch::CMOXFindInFilesLineMatch() = default;
CMOXFindInFilesLineMatch::~CMOXFindInFilesLineMatch() = default;

void CMOXFindInFilesLineMatch::AddOffset(uint32_t start, uint32_t end) {
    m_starts.AddUInt32(start);
    m_ends.AddUInt32(end);
}

void CMOXFindInFilesLineMatch::Clear() {
    m_lineNumber = 0;
    m_starts = CAdvDynamicArray(4);
    m_ends = CAdvDynamicArray(4);
}

bool CMOXFindInFilesLineMatch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_lineNumber);
    buffer += m_text;
    m_starts.WriteToReqBuffer(buffer);
    m_ends.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXFindInFilesLineMatch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int line = 0;
    bool ok = buffer.GetDetail(&line) && buffer.GetDetail(m_text);
    m_lineNumber = line;
    ok = ok && m_starts.ReadFromReqBuffer(buffer);
    ok = ok && m_ends.ReadFromReqBuffer(buffer);
    return ok;
}

CMOXFindInFilesLineMatch* CMOXFindInFilesLineMatch::Clone() const {
    auto* copy = new CMOXFindInFilesLineMatch();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesLineMatch::CopyFrom(const CMOXFindInFilesLineMatch& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

CMOXFindInFilesLineMatchList::~CMOXFindInFilesLineMatchList() = default;

bool CMOXFindInFilesLineMatchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteList(*this, buffer, &CMOXFindInFilesLineMatchList::FetchMOXFindInFilesLineMatchAt);
}

bool CMOXFindInFilesLineMatchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), kLineMatchMinBytes);
}

// ---------------------------------------------------------------------------
// File match

CMOXFindInFilesFileMatch::CMOXFindInFilesFileMatch() = default;

CMOXFindInFilesFileMatch::~CMOXFindInFilesFileMatch() { Clear(); }

void CMOXFindInFilesFileMatch::Clear() {
    m_flags = 0;
    m_relevance = -1;
    delete m_lines;
    m_lines = nullptr;
    delete m_file;
    m_file = nullptr;
}

uint32_t CMOXFindInFilesFileMatch::GetMatchedLinesCount() const { return m_lines ? m_lines->GetCount() : 0; }

CMOXFindInFilesLineMatch* CMOXFindInFilesFileMatch::GetFindInFilesLineMatchAt(uint32_t index) const {
    return m_lines ? m_lines->FetchMOXFindInFilesLineMatchAt(index) : nullptr;
}

bool CMOXFindInFilesFileMatch::AddFindInFilesLineMatch(CMOXFindInFilesLineMatch* match) {
    if (!match) return false;
    if (!m_lines) m_lines = new CMOXFindInFilesLineMatchList();
    return m_lines->AddMOXFindInFilesLineMatch(match);
}

void CMOXFindInFilesFileMatch::SetFileListObj(CMOXFileListObj* item) {
    if (item == m_file) return;
    delete m_file;
    m_file = item;
}

void CMOXFindInFilesFileMatch::SetFileListObj(const CMOXFileListObj& item) { SetFileListObj(item.Clone()); }

bool CMOXFindInFilesFileMatch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned short>(m_flags);
    buffer += static_cast<int>(m_relevance);
    bool ok = true;
    buffer += static_cast<unsigned char>(m_lines ? 1 : 0);
    if (m_lines) ok = m_lines->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_file ? 1 : 0);
    if (m_file) ok = m_file->WriteMembersToReqBuffer(buffer) && ok;
    return ok;
}

bool CMOXFindInFilesFileMatch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Clear();
    unsigned short flags = 0;
    int relevance = -1;
    if (!buffer.GetDetail(&flags) || !buffer.GetDetail(&relevance)) return false;
    m_flags = flags;
    m_relevance = relevance;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    if (present) {
        m_lines = new CMOXFindInFilesLineMatchList();
        if (!m_lines->ReadFromReqBuffer(buffer)) return false;
    }
    if (!buffer.GetDetail(&present)) return false;
    if (present) {
        std::unique_ptr<CMOXFileListObj> item(new CMOXFileListObj());
        if (!item->ReadMembersFromReqBuffer(buffer)) return false;
        m_file = item.release();
    }
    return true;
}

CMOXFindInFilesFileMatch* CMOXFindInFilesFileMatch::Clone() const {
    auto* copy = new CMOXFindInFilesFileMatch();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesFileMatch::CopyFrom(const CMOXFindInFilesFileMatch& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

CMOXFindInFilesFileMatchList::~CMOXFindInFilesFileMatchList() = default;

bool CMOXFindInFilesFileMatchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteList(*this, buffer, &CMOXFindInFilesFileMatchList::FetchMOXFindInFilesFileMatchAt);
}

bool CMOXFindInFilesFileMatchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), kFileMatchMinBytes);
}

void CMOXFindInFilesFileMatchList::CopyFrom(const CMOXFindInFilesFileMatchList& other) {
    if (&other == this) return;
    DeleteRows();
    CZQReqBuffer buffer(150 * (other.GetCount() + 1), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

CMOXFindInFilesFileMatchList* CMOXFindInFilesFileMatchList::Clone() const {
    auto* copy = new CMOXFindInFilesFileMatchList();
    copy->CopyFrom(*this);
    return copy;
}
