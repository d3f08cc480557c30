/*
 * Reads and writes the labeled files tree, with one template serving both the file lists and the
 * repository lists. Reading recurses from a repository item to its child list and on to each
 * child, passing the depth along. Parent links are not part of the wire form; the repository item
 * that holds the lists sets them once both have been read.
 */
#include "records/CLabelReportItem.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {
// The least bytes one item takes on the wire.
constexpr uint32_t kMinFileItemBytes = 12;  // three empty strings
constexpr uint32_t kMinRepoItemBytes = 12;  // empty path, two empty lists
}  // namespace

template <class Item>
bool CLabelReportItemList<Item>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_items.size());
    for (const auto& item : m_items) item->WriteToReqBuffer(buffer);
    return true;
}

template <class Item>
bool CLabelReportItemList<Item>::ReadItems(CZQReqBuffer& buffer, uint32_t minItemBytes,
                                           const std::function<bool(Item&)>& readOne) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The product is taken in 64 bits: 357,913,942 items of 12 bytes would wrap to 8 in 32 bits
    // and pass the test.
    if (static_cast<uint64_t>(count) * minItemBytes > buffer.GetRemaining()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<Item> item(new Item());
        // Items appended before the failure stay in the list; only the unfinished one is freed.
        if (!readOne(*item)) return false;
        Add(item.release());
    }
    return true;
}

// The template bodies are visible only in this source file, so a list of another item type needs
// its own instantiation here to link.
template class CLabelReportItemList<CLabelReportFileItem>;
template class CLabelReportItemList<CLabelReportRepoItem>;

CLabelReportItem::~CLabelReportItem() = default;

bool CLabelReportItem::WriteToReqBuffer(CZQReqBuffer& /*buffer*/) const { return true; }

bool CLabelReportItem::ReadFromReqBuffer(CZQReqBuffer& /*buffer*/) {
    // Reading detaches the item; whoever holds it has to set the parent again afterwards.
    m_parent = nullptr;
    return true;
}

bool CLabelReportFileItem::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_currentName;
    buffer += m_version;
    return true;
}

bool CLabelReportFileItem::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    CLabelReportItem::ReadFromReqBuffer(buffer);
    bool ok = buffer.GetDetail(m_name);
    ok = ok && buffer.GetDetail(m_currentName);
    ok = ok && buffer.GetDetail(m_version);
    return ok;
}

bool CLabelReportFileItemList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadItems(buffer, kMinFileItemBytes,
                     [&buffer](CLabelReportFileItem& item) { return item.ReadFromReqBuffer(buffer); });
}

// Children read one level deeper, so a hostile nesting cannot exhaust the stack.
bool CLabelReportRepoItemList::ReadAtDepth(CZQReqBuffer& buffer, int depth) {
    return ReadItems(buffer, kMinRepoItemBytes,
                     [&buffer, depth](CLabelReportRepoItem& item) { return item.ReadAtDepth(buffer, depth); });
}

CLabelReportFileItem* CLabelReportRepoItem::CreateFileItem() {
    auto* item = new CLabelReportFileItem();
    if (!m_files.AddFileItem(item)) return nullptr;
    // The back pointer does not own. It holds because repository items cannot be copied or moved,
    // and the lists are destroyed with their item.
    item->m_parent = this;
    return item;
}

CLabelReportRepoItem* CLabelReportRepoItem::CreateRepoItem() {
    auto* item = new CLabelReportRepoItem();
    if (!m_repositories.AddRepoItem(item)) return nullptr;
    item->m_parent = this;
    return item;
}

bool CLabelReportRepoItem::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    m_files.WriteToReqBuffer(buffer);
    m_repositories.WriteToReqBuffer(buffer);
    return true;
}

bool CLabelReportRepoItem::ReadFromReqBuffer(CZQReqBuffer& buffer) { return ReadAtDepth(buffer, 0); }

bool CLabelReportRepoItem::ReadAtDepth(CZQReqBuffer& buffer, int depth) {
    CLabelReportItem::ReadFromReqBuffer(buffer);
    m_files.EmptyListAndDeleteContents();
    m_repositories.EmptyListAndDeleteContents();
    // The root is depth 0 and each child level adds one, so an item at depth 256 is read and one
    // at 257 fails, which fails the whole read. Both lists are already empty by then.
    if (depth > kMaxDepth) return false;
    if (!buffer.GetDetail(m_repository)) return false;
    if (!m_files.ReadFromReqBuffer(buffer)) return false;
    if (!m_repositories.ReadAtDepth(buffer, depth + 1)) return false;
    // The list readers do not know which item holds them, so the links are made here. After an
    // early false, the items already read keep a null parent.
    for (uint32_t i = 1; i <= m_files.GetCount(); ++i) m_files.FetchFileItemAt(i)->m_parent = this;
    for (uint32_t i = 1; i <= m_repositories.GetCount(); ++i)
        m_repositories.FetchRepoItemAt(i)->m_parent = this;
    return true;
}
