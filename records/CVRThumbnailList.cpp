/*
 * Writes and reads thumbnails and their list. The list methods handle the count and leave the rest
 * to CVRThumbnail, which moves the two sizes, the data length and the bytes. A list read hands the
 * same byte limit and tooLarge flag to its items and stops at the first one that fails.
 */
#include "records/CVRThumbnailList.h"

#include "foundation/wire/CZQReqBuffer.h"

bool CVRThumbnail::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_width);
    buffer += static_cast<unsigned int>(m_height);
    buffer += static_cast<unsigned int>(m_data.size());
    if (!m_data.empty()) buffer.AddDetail(m_data.data(), static_cast<unsigned int>(m_data.size()));
    return true;
}

bool CVRThumbnail::ReadMembersFromReqBuffer(CZQReqBuffer& buffer, uint32_t maxDataBytes, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    unsigned int width = 0, height = 0, length = 0;
    if (!buffer.GetDetail(&width) || !buffer.GetDetail(&height) || !buffer.GetDetail(&length)) return false;
    m_width = width;
    m_height = height;
    if (length == 0) return true;
    // Tested before the bytes that remain, so tooLarge is also set when the length passes both
    // limits.
    if (length > maxDataBytes) {
        if (tooLarge) *tooLarge = true;
        return false;
    }
    if (length > buffer.GetRemaining()) return false;
    // Read into a local string and swapped in after success, so a failed read leaves m_data alone.
    std::string data(length, '\0');
    if (!buffer.GetDetail(&data[0], length)) return false;
    m_data.swap(data);
    return true;
}

void CVRThumbnail::Clone(CVRThumbnail& target) const {
    target.m_width = m_width;
    target.m_height = m_height;
    target.m_data = m_data;
}

void CVRThumbnail::SetThumbData(const void* data, uint32_t length) {
    m_data.clear();
    if (data != nullptr && length != 0) m_data.assign(static_cast<const char*>(data), length);
}

bool CVRThumbnailList::AddThumbnailToList(CVRThumbnail* thumbnail) {
    m_items.emplace_back(thumbnail);
    return true;
}

const CVRThumbnail* CVRThumbnailList::GetThumbnailAt(uint32_t index) const {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

CVRThumbnail* CVRThumbnailList::GetNonConstThumbnailAt(uint32_t index) {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

bool CVRThumbnailList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    // A null entry still has to fill its place, or the count written above would not match the
    // records: it goes out as 12 zero bytes.
    for (const auto& item : m_items) {
        if (item)
            item->WriteMembersToReqBuffer(buffer);
        else
            CVRThumbnail().WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CVRThumbnailList::ReadFromReqBuffer(CZQReqBuffer& buffer, uint32_t maxDataBytes, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // A negative count turns into a huge unsigned one and fails the next test: -1 becomes
    // 4294967295, while 120 bytes can hold 120 / 12 = 10.
    const uint32_t n = static_cast<uint32_t>(count);
    if (n > buffer.GetRemaining() / CVRThumbnail::kMinWireSize) return false;
    m_items.reserve(m_items.size() + n);
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CVRThumbnail> item(new CVRThumbnail());
        if (!item->ReadMembersFromReqBuffer(buffer, maxDataBytes, tooLarge)) return false;
        m_items.push_back(std::move(item));
    }
    return true;
}
