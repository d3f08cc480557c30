// The labeled files report tree that the server returns: repository items,
// each with its labelled files and its child repositories.
//
// Wire form: a file item is three strings (name, current name, version); a
// list is a u32 count and its items; a repository item is its path, its file
// list and its repository list (so it carries its whole subtree).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CLabelReportRepoItem;

class CLabelReportItem {
public:
    CLabelReportItem() = default;
    virtual ~CLabelReportItem();
    CLabelReportItem(const CLabelReportItem&) = delete;
    CLabelReportItem& operator=(const CLabelReportItem&) = delete;

    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // The repository item that holds this one; null for the root.
    CLabelReportRepoItem* m_parent = nullptr;
};

class CLabelReportFileItem : public CLabelReportItem {
public:
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    CZQString m_name;
    CZQString m_currentName;  // the name now, when renamed since labelled
    CZQString m_version;
};

// 1-based owning lists (the storage of the two lists below); emptying deletes the items last first.
template <class Item>
class CLabelReportItemList {
public:
    CLabelReportItemList() = default;
    ~CLabelReportItemList() { EmptyListAndDeleteContents(); }
    CLabelReportItemList(const CLabelReportItemList&) = delete;
    CLabelReportItemList& operator=(const CLabelReportItemList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    Item* FetchAt(uint32_t index) const {
        return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
    }
    // Takes ownership; false (and the item deleted) for null.
    bool Add(Item* item) {
        if (!item) return false;
        m_items.emplace_back(item);
        return true;
    }
    void EmptyListAndDeleteContents() {
        while (!m_items.empty()) m_items.pop_back();
    }
    // u32 count, then the items.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;

protected:
    // Appends count items, each read by readOne; a count beyond what
    // minItemBytes an item allows in the bytes that remain reads nothing.
    bool ReadItems(CZQReqBuffer& buffer, uint32_t minItemBytes, const std::function<bool(Item&)>& readOne);

    std::vector<std::unique_ptr<Item>> m_items;
};

class CLabelReportFileItemList : public CLabelReportItemList<CLabelReportFileItem> {
public:
    bool AddFileItem(CLabelReportFileItem* item) { return Add(item); }
    CLabelReportFileItem* FetchFileItemAt(uint32_t index) const { return FetchAt(index); }
    // Appends the items read; a count beyond the bytes that remain reads
    // nothing and gives false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

class CLabelReportRepoItemList : public CLabelReportItemList<CLabelReportRepoItem> {
public:
    bool AddRepoItem(CLabelReportRepoItem* item) { return Add(item); }
    CLabelReportRepoItem* FetchRepoItemAt(uint32_t index) const { return FetchAt(index); }
    // Appends the items read (as ReadFromReqBuffer of the file list).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) { return ReadAtDepth(buffer, 0); }
    bool ReadAtDepth(CZQReqBuffer& buffer, int depth);
};

class CLabelReportRepoItem : public CLabelReportItem {
public:
    // A new empty item appended with this item as its parent.
    CLabelReportFileItem* CreateFileItem();
    CLabelReportRepoItem* CreateRepoItem();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Replaces the files and children with those read. Subtrees deeper than
    // kMaxDepth are refused.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    static constexpr int kMaxDepth = 256;

    CZQString m_repository;
    CLabelReportFileItemList m_files;
    CLabelReportRepoItemList m_repositories;

    bool ReadAtDepth(CZQReqBuffer& buffer, int depth);
};
