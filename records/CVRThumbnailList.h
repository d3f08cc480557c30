// Preview images of file versions as the server sends them with a file's
// history: one thumbnail (pixel size and encoded image bytes) per entry, in an
// owning 1-based list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZQReqBuffer;

class CVRThumbnail {
public:
    // Bytes of the smallest wire form: width, height, data length.
    static constexpr uint32_t kMinWireSize = 12;

    CVRThumbnail() = default;
    virtual ~CVRThumbnail() = default;

    // The most image bytes a read keeps by default.
    static constexpr uint32_t kDefaultMaxDataBytes = 8u * 1024 * 1024;

    // u32 width, u32 height, u32 length n, n bytes. Reading fails (and keeps
    // the data it had) when n passes the bytes that remain or maxDataBytes;
    // tooLarge (when given) tells the second case.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
        return ReadMembersFromReqBuffer(buffer, kDefaultMaxDataBytes, nullptr);
    }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer, uint32_t maxDataBytes, bool* tooLarge);
    void Clone(CVRThumbnail& target) const;
    // A null pointer or length 0 leaves the thumbnail without data.
    void SetThumbData(const void* data, uint32_t length);

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::string m_data;
};

class CVRThumbnailList {
public:
    CVRThumbnailList() = default;
    CVRThumbnailList(const CVRThumbnailList&) = delete;
    CVRThumbnailList& operator=(const CVRThumbnailList&) = delete;
    virtual ~CVRThumbnailList() = default;

    // Takes ownership; a null entry is kept and written as an empty thumbnail.
    bool AddThumbnailToList(CVRThumbnail* thumbnail);
    // 1-based; null out of range.
    const CVRThumbnail* GetThumbnailAt(uint32_t index) const;
    CVRThumbnail* GetNonConstThumbnailAt(uint32_t index);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    void EmptyListAndDeleteContents() { m_items.clear(); }

    // i32 count, then the thumbnails. Reading appends; a count larger than the
    // bytes that remain can hold reads nothing and gives false; false also
    // when the buffer ran out inside a thumbnail (the complete ones are kept).
    // maxDataBytes bounds each thumbnail's image (see CVRThumbnail).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) {
        return ReadFromReqBuffer(buffer, CVRThumbnail::kDefaultMaxDataBytes, nullptr);
    }
    bool ReadFromReqBuffer(CZQReqBuffer& buffer, uint32_t maxDataBytes, bool* tooLarge);

private:
    std::vector<std::unique_ptr<CVRThumbnail>> m_items;
};
