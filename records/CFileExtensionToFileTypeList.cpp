/*
 * Maps file extensions to file types and answers lookups in both directions. The list owns
 * heap-allocated items at positions starting from 1. Only the extension takes part in the
 * ordering, so an item's type may change in place, while a new extension calls for a new insert.
 * Finding the type of a file cuts the extension off its name and scans the items for it. Edits
 * arrive as text, which is checked and split, then merged into the items of one type. Copying goes
 * through the wire form of the read and write methods.
 */
#include "records/CFileExtensionToFileTypeList.h"

#include <memory>

#include "records/CMOXOptions.h"
#include "records/MOXWireLists.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

constexpr int32_t kAutoDetect = 1;
// An empty string and an i32.
constexpr uint32_t kMinItemBytes = MOXWire::kStringMin + 4;
// The separators the add dialogs accept between extension entries.
const char* const kExtensionSeparators = " :;,";

}  // namespace

// The type is read and stored even when the extension failed, so after false the item may be half
// filled; the list's reader drops such an item.
bool CFileExtensionToFileTypeItem::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_extension);
    int value = 0;
    ok = buffer.GetDetail(&value) && ok;
    m_fileType = value;
    return ok;
}

bool CFileExtensionToFileTypeItem::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_extension;
    buffer += static_cast<int>(m_fileType);
    return true;
}

// Exact match on case, unlike the lookups below: "C" and "c" are different here but find the same
// item there.
bool CFileExtensionToFileTypeItem::IsEqualTo(const CFileExtensionToFileTypeItem& other) const {
    return m_fileType == other.m_fileType && m_extension == other.m_extension;
}

// ---------------------------------------------------------------------------

CFileExtensionToFileTypeList::~CFileExtensionToFileTypeList() { EmptyListAndDeleteContents(); }

CompareResult CFileExtensionToFileTypeList::Compare(void* a, void* b) const {
    return CompareStrings(static_cast<CFileExtensionToFileTypeItem*>(a)->m_extension,
                          static_cast<CFileExtensionToFileTypeItem*>(b)->m_extension);
}

// The deletes come before Clear because they need the pointers the list still holds. The index is
// unsigned and stops at 1, so an empty list skips the loop.
void CFileExtensionToFileTypeList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete GetFileExtensionToFileTypeItemAt(i);
    Clear();
}

void CFileExtensionToFileTypeList::AddItem(CFileExtensionToFileTypeItem* item) {
    if (item != nullptr) Insert(item);
}

bool CFileExtensionToFileTypeList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) GetFileExtensionToFileTypeItemAt(i)->WriteToReqBuffer(buffer);
    return true;
}

bool CFileExtensionToFileTypeList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The claimed count is cut to what the remaining bytes allow before any item is allocated.
    // After a cut, the items that fit are still read and kept, and the final comparison gives
    // false.
    uint32_t fit = MOXWire::BoundCount(buffer, count, kMinItemBytes);
    for (uint32_t i = 0; i < fit; ++i) {
        // The unique_ptr frees an item whose read fails; release hands a complete one to the list.
        auto item = std::make_unique<CFileExtensionToFileTypeItem>();
        if (!item->ReadFromReqBuffer(buffer)) return false;
        Insert(item.release());
    }
    return fit == count;
}

void CFileExtensionToFileTypeList::Clone(CFileExtensionToFileTypeList& target) const {
    // Cloning onto itself would delete and rebuild every item, leaving pointers handed out earlier
    // dangling.
    if (&target == this) return;
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    target.ReadFromReqBuffer(buffer);
}

// Scans backwards so the last dot decides: in "src/a.tar.gz" (12 characters) the dot at index 9
// leaves 12 - 9 - 1 = 2 characters, "gz". A slash or backslash met first ends the search, so the
// dot in "v1.2/readme" is not used. The check for an empty name also keeps length - 1 from
// wrapping.
int32_t CFileExtensionToFileTypeList::GetFileTypeForFile(const CZQString& fileName) const {
    uint32_t length = fileName.GetLength();
    if (length == 0 || GetCount() == 0) return kAutoDetect;
    const char* name = fileName.GetSafeStringPtr();
    // The first character is never examined: a leading dot starts no extension.
    for (uint32_t i = length - 1; i >= 1; --i) {
        char c = name[i];
        if (c == '/' || c == '\\') return kAutoDetect;
        if (c != '.') continue;
        if (i + 1 == length) return kAutoDetect;
        CZQString extension;
        extension.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(name + i + 1), length - i - 1);
        for (uint32_t k = 1; k <= GetCount(); ++k) {
            const CFileExtensionToFileTypeItem* item = GetFileExtensionToFileTypeItemAt(k);
            if (item->m_extension.Compare(extension, true) == 0) return item->m_fileType;
        }
        // An unmapped last extension ends the search: "a.c.bak" is not tried again as "c".
        return kAutoDetect;
    }
    return kAutoDetect;
}

int32_t CFileExtensionToFileTypeList::GetFileTypeForFile(const char* fileName) const {
    if (fileName == nullptr) return kAutoDetect;
    return GetFileTypeForFile(CZQString(fileName));
}

void CFileExtensionToFileTypeList::GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const {
    out = CZQString();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFileExtensionToFileTypeItem* item = GetFileExtensionToFileTypeItemAt(i);
        if (item->m_fileType != fileType) continue;
        if (!out.IsEmpty()) out.Append(";");
        out.Append("*.");
        out.Append(item->m_extension);
    }
}

CFileExtensionToFileTypeItem* CFileExtensionToFileTypeList::GetFileExtensionToFileTypeItemForExtension(
    const char* extension) const {
    if (extension == nullptr) return nullptr;
    CZQString wanted(extension);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileExtensionToFileTypeItem* item = GetFileExtensionToFileTypeItemAt(i);
        if (item->m_extension.Compare(wanted, true) == 0) return item;
    }
    return nullptr;
}

// When several extensions share the type, the first in list order is returned; the list still owns
// it.
CFileExtensionToFileTypeItem* CFileExtensionToFileTypeList::GetFileExtensionToFileTypeItemForType(
    int32_t fileType) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileExtensionToFileTypeItem* item = GetFileExtensionToFileTypeItemAt(i);
        if (item->m_fileType == fileType) return item;
    }
    return nullptr;
}

bool CFileExtensionToFileTypeList::SetFileExtensionsForFileType(int32_t fileType,
                                                                const CZQString& extensions) {
    if (!CMOXOptions::IsFileExtensionsStringValid(extensions, nullptr, kExtensionSeparators)) return false;
    CZQStringList list;
    ConvertFileExtensionStringToFileExtensionList(extensions, list);
    SetFileExtensionsForFileType(fileType, list);
    return true;
}

void CFileExtensionToFileTypeList::SetFileExtensionsForFileType(int32_t fileType,
                                                                const CZQStringList& extensions) {
    // Drops the items of this type that are no longer wanted. With c and h mapped to the type and
    // h and cpp requested, c goes, h stays and the loop below adds cpp. Walking from the end keeps
    // the positions still to be visited unchanged by a removal.
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CFileExtensionToFileTypeItem* item = GetFileExtensionToFileTypeItemAt(i);
        if (item->m_fileType != fileType || extensions.IsStringInList(item->m_extension, true)) continue;
        RemoveItemsAt(1, i);
        delete item;
    }
    for (uint32_t i = 1; i <= extensions.GetCount(); ++i) {
        const CZQString* extension = extensions.GetStringAt(i);
        if (extension == nullptr) continue;
        CFileExtensionToFileTypeItem* existing =
            extension->IsEmpty() ? nullptr
                                 : GetFileExtensionToFileTypeItemForExtension(extension->GetSafeStringPtr());
        // Changing only the type leaves the sort order intact, and the item keeps the spelling it
        // already had. A non-empty extension repeated in the input finds the item inserted for its
        // first occurrence, so it is not added twice.
        if (existing != nullptr)
            existing->m_fileType = fileType;
        else
            Insert(new CFileExtensionToFileTypeItem(*extension, fileType));
    }
}
