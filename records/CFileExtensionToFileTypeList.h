// The map from file extension to file type that the server's global and
// per-mainline options carry; it picks the type of a newly added file.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;

// One extension (without "*.") and its file type. Wire form: string, i32.
class CFileExtensionToFileTypeItem {
public:
    CFileExtensionToFileTypeItem() = default;
    CFileExtensionToFileTypeItem(const CZQString& extension, int32_t fileType)
        : m_extension(extension), m_fileType(fileType) {}

    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Extension byte for byte (case counts) and type.
    bool IsEqualTo(const CFileExtensionToFileTypeItem& other) const;

    const CZQString& GetExtension() const { return m_extension; }
    int32_t GetFileType() const { return m_fileType; }
    void SetExtension(const CZQString& extension) { m_extension = extension; }
    void SetFileType(int32_t fileType) { m_fileType = fileType; }

    CZQString m_extension;
    int32_t m_fileType = 1;  // Auto Detect
};

// Owns its items, kept sorted by extension ignoring case. Wire form: u32
// count, then each item.
class CFileExtensionToFileTypeList : public USortedList {
public:
    CFileExtensionToFileTypeList() = default;
    CFileExtensionToFileTypeList(const CFileExtensionToFileTypeList&) = delete;
    CFileExtensionToFileTypeList& operator=(const CFileExtensionToFileTypeList&) = delete;
    ~CFileExtensionToFileTypeList() override;

    CompareResult Compare(void* a, void* b) const override;

    // Deletes every item, then reads the count and the items. False when the
    // wire form was short; the items read completely are kept.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // target ends up with items equal to this list's (through the wire form).
    void Clone(CFileExtensionToFileTypeList& target) const;
    void EmptyListAndDeleteContents();

    // 1 (Auto Detect) when the last path component has no extension or the
    // extension is not mapped.
    int32_t GetFileTypeForFile(const CZQString& fileName) const;
    int32_t GetFileTypeForFile(const char* fileName) const;
    // "*.c;*.h" for the items of fileType, in list order.
    void GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const;

    // Lookups; null when nothing matches. The extension is compared ignoring case.
    CFileExtensionToFileTypeItem* GetFileExtensionToFileTypeItemForExtension(const char* extension) const;
    CFileExtensionToFileTypeItem* GetFileExtensionToFileTypeItemForType(int32_t fileType) const;
    CFileExtensionToFileTypeItem* GetFileExtensionToFileTypeItemAt(uint32_t index) const {
        return static_cast<CFileExtensionToFileTypeItem*>(At(index));
    }

    // Makes the extensions of fileType exactly those of the text ("*.c;*.h");
    // an invalid text changes nothing (false).
    bool SetFileExtensionsForFileType(int32_t fileType, const CZQString& extensions);
    // The same from bare extensions; an extension mapped to another type moves.
    void SetFileExtensionsForFileType(int32_t fileType, const CZQStringList& extensions);

    // Inserts at the sorted place; the list takes ownership.
    void AddItem(CFileExtensionToFileTypeItem* item);
};
