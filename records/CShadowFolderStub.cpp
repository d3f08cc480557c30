/*
 * Moves shadow folder entries and their list-wide default line-end format over the wire, and
 * orders and finds entries in memory. The list owns its stubs through raw pointers: a successful
 * add takes the stub, and emptying or destroying the list deletes it. Adding appends, so the order
 * defined by Compare does not come from adding. Reading replaces the held entries and checks the
 * announced count against the buffer before it reserves space.
 */
#include "records/CShadowFolderStub.h"

#include <memory>

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reduces a text comparison of any magnitude to the three results a list comparison may return.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

}  // namespace

CShadowFolderStub::CShadowFolderStub() = default;

// The branch is not among the arguments and keeps its default until the caller sets it.
CShadowFolderStub::CShadowFolderStub(const CZQString& shadowPath, const CZQString& repository,
                                     uint32_t number, FileDate fileDate, eEOLFormat eolFormat, bool recursive)
    : m_shadowPath(shadowPath),
      m_repository(repository),
      m_number(number),
      m_fileDate(fileDate),
      m_eolFormat(eolFormat),
      m_recursive(recursive) {}

// The branch goes between the repository and the number; ReadFromReqBuffer relies on exactly this
// order and on the last field being a single byte.
bool CShadowFolderStub::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_shadowPath;
    buffer += m_repository;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_number);
    buffer += static_cast<unsigned int>(m_fileDate);
    buffer += static_cast<unsigned int>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_recursive ? 1 : 0);
    return true;
}

bool CShadowFolderStub::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_shadowPath);
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(m_branch) && ok;
    unsigned int number = kNoNumber, fileDate = 0, eol = 0;
    ok = buffer.GetDetail(&number) && ok;
    ok = buffer.GetDetail(&fileDate) && ok;
    ok = buffer.GetDetail(&eol) && ok;
    unsigned char recursive = 0;
    ok = buffer.GetDetail(&recursive) && ok;
    m_number = number;
    // Going through int32_t brings negative values back: 0xFFFFFFFF on the wire becomes -1.
    m_fileDate = static_cast<FileDate>(static_cast<int32_t>(fileDate));
    m_eolFormat = static_cast<eEOLFormat>(static_cast<int32_t>(eol));
    m_recursive = recursive != 0;
    return ok;
}

// ---------------------------------------------------------------------------

CShadowFolderStubList::CShadowFolderStubList() = default;

CShadowFolderStubList::~CShadowFolderStubList() { EmptyListAndDeleteContents(); }

CompareResult CShadowFolderStubList::Compare(void* a, void* b) const {
    const CShadowFolderStub* left = static_cast<const CShadowFolderStub*>(a);
    const CShadowFolderStub* right = static_cast<const CShadowFolderStub*>(b);
    // Null entries sort ahead of real ones and equal each other, which also keeps the comparisons
    // below from dereferencing null.
    if (left == nullptr || right == nullptr)
        return left == right ? kCompareEqual : (left == nullptr ? kCompareLess : kCompareGreater);
    // Repository and branch ignore case, but the path does not. Entries for "Main" and "main"
    // therefore tie on the branch and are ordered by their paths.
    CompareResult r = Sign(left->m_repository.Compare(right->m_repository, true));
    if (r == kCompareEqual) r = Sign(left->m_branch.Compare(right->m_branch, true));
    if (r == kCompareEqual) r = Sign(left->m_shadowPath.Compare(right->m_shadowPath, false));
    return r;
}

void CShadowFolderStubList::EmptyListAndDeleteContents() {
    // The index is unsigned, so the loop ends on reaching 0 and never has to go below it.
    for (uint32_t i = m_itemCount; i >= 1; --i) delete static_cast<CShadowFolderStub*>(At(i));
    RemoveItemsAt(m_itemCount, 1);
}

bool CShadowFolderStubList::AddShadowFolderStub(CShadowFolderStub* stub) {
    if (stub == nullptr) return false;
    // The list stores the pointer itself, hence the address of a pointer variable is passed. When
    // the insert fails, the stub still belongs to the caller.
    void* p = stub;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

const CShadowFolderStub* CShadowFolderStubList::FetchShadowFolderStubAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<const CShadowFolderStub*>(At(index));
}

CShadowFolderStub* CShadowFolderStubList::FetchNonConstShadowFolderStubAt(uint32_t index) {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CShadowFolderStub*>(At(index));
}

const CShadowFolderStub* CShadowFolderStubList::GetShadowFolderByServerPath(const CZQString& path) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CShadowFolderStub* stub = FetchShadowFolderStubAt(i);
        // Ignores case, unlike the path step in Compare; of two paths differing only in case, the
        // first one held is returned.
        if (stub != nullptr && stub->m_shadowPath.Compare(path, true) == 0) return stub;
    }
    return nullptr;
}

bool CShadowFolderStubList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_defaultEOLFormat);
    buffer += static_cast<unsigned int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CShadowFolderStub* stub = FetchShadowFolderStubAt(i);
        // A null entry makes the result false, yet the entries after it are still written and the
        // buffer stays readable.
        if (stub == nullptr) {
            CShadowFolderStub().WriteToReqBuffer(buffer);  // keeps the count true
            ok = false;
            continue;
        }
        stub->WriteToReqBuffer(buffer);
    }
    return ok;
}

bool CShadowFolderStubList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int eol = kEOLUnix, count = 0;
    bool ok = buffer.GetDetail(&eol);
    ok = buffer.GetDetail(&count) && ok;
    m_defaultEOLFormat = static_cast<eEOLFormat>(static_cast<int32_t>(eol));
    if (!ok) return false;
    if (count == 0) return true;
    // A bound below count means the announced stubs cannot fit even at their minimum size, so the
    // read fails before space is reserved.
    if (MOXWire::BoundCount(buffer, count, CShadowFolderStub::kMinWireSize) < count) return false;
    EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto stub = std::make_unique<CShadowFolderStub>();
        if (!stub->ReadFromReqBuffer(buffer)) {
            // A stub cut short discards those read before it as well, leaving the list empty.
            EmptyListAndDeleteContents();
            return false;
        }
        if (!AddShadowFolderStub(stub.get())) return false;
        // Ownership is given up only after the list has the pointer: releasing earlier would leak
        // the stub on a failed add, and not releasing would delete it twice.
        stub.release();
    }
    return true;
}
