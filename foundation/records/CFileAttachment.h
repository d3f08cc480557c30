// Files attached to an issue-tracker record or a workflow event, and their
// list. The attachment is a record of the shared data model: its wire form
// matches the issue tracker's.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CAdvDynamicArray;

extern const CZQString gcattstringSupportedThumbnailTypes[7];
extern const CZQString gcattstringSupportedZipTypes[7];
extern const CZQString gcattstringSupportedOfficeTypes[11];
extern const CZQString gcattstringSupportedExecutableTypes[7];
extern const CZQString gcattstringHalvexBatchTypes[1];

class CFileAttachment : public CItemWithDBRecordId, public CItemWithFakeRecordID {
public:
    static constexpr short kKindDefault = 1;
    static constexpr short kKindLocalFile = 2;
    static constexpr uint32_t kUnknownFourCC = 0x3F3F3F3Fu;

    CFileAttachment();
    // From a local file: kind 2 and the file's length; names stay empty.
    explicit CFileAttachment(const CZQString& path);
    CFileAttachment(const CFileAttachment&) = delete;
    CFileAttachment& operator=(const CFileAttachment&) = delete;
    // Removes the local file when asked to (see SetDeleteLocalFile).
    ~CFileAttachment() override;

    bool IsNewDBRecordID() const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual CFileAttachment* Clone() const;
    virtual CFileAttachment* CloneCFileAttachment() const;
    // The compact form leaves out the view-inline flag; it is written only.
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool compact) const;

    void SetFileNameAndFullPath(const CZQString& path);
    void SetFullFileName(const CZQString& path) { m_fullFileName = path; }
    void GetFullFileName(CZQString& out) const { out = m_fullFileName; }
    const CZQString& GetFullFileName() const { return m_fullFileName; }
    void ChangeFileNameOnlyForNewAttachments(const CZQString& name);
    void GetFileSizeStr(CZQString& out) const;

    bool IsInlineSupported() const;
    static bool IsInlineSupported(const CZQString& name);
    static bool IsZipFile(const CZQString& name);
    static bool IsOfficeFile(const CZQString& name);
    static bool IsExecutableFile(const CZQString& name);
    static bool IsHalvexBatchFile(const CZQString& name);
    bool IsZipFile() const { return IsZipFile(m_fileName); }
    bool IsOfficeFile() const { return IsOfficeFile(m_fileName); }
    bool IsExecutableFile() const { return IsExecutableFile(m_fileName); }
    bool IsHalvexBatchFile() const { return IsHalvexBatchFile(m_fileName); }

    static void GenerateThumbnailNameFromArchiveName(const CZQString& archiveName, CZQString& out);
    static bool IsFilenameThumbnail(const CZQString& name);
    bool GetArchiveThumbnailName(CZQString& out, bool checkType, bool iconOnly, bool large) const;

    // Asks that destroying the attachment remove its local file. The file is
    // removed only when its full file name lies inside attachmentsFolder, the
    // folder the client made for attachments; an empty folder turns it off.
    void SetDeleteLocalFile(bool deleteFile, const CZQString& attachmentsFolder);
    bool GetDeleteLocalFile() const { return m_deleteLocalFile; }
    // Whether path names a file inside folder (no "..", no escape).
    static bool IsPathInsideFolder(const CZQString& path, const CZQString& folder);

    // The image the desktop client shows for the attachment (its Qt layer
    // sets and reads it as a QImage); it never travels and is not cloned.
    // With a deleter the attachment owns the image and deletes it when it is
    // replaced or the attachment is destroyed; without one it only points.
    using ThumbnailDeleter = void (*)(void* image);
    void SetThumbnail(void* image, ThumbnailDeleter deleteIfOwned);
    void* GetThumbnail() const { return m_thumbnail; }

    // Members 1 to 17 in wire order.
    short m_kind = kKindDefault;
    bool m_flag1 = false;
    CZQString m_fileName;
    CZQString m_fullFileName;
    uint32_t m_fileType = kUnknownFourCC;
    uint32_t m_creator = kUnknownFourCC;
    CVRDateTime m_dateTime1;
    CVRDateTime m_dateTime2;
    int64_t m_fileSize = 0;
    CZQString m_archiveName;
    CZQString m_text2;
    bool m_flag2 = false;
    short m_fieldID = 0;
    uint32_t m_number1 = 0;
    uint32_t m_number2 = 0;
    bool m_viewInline = false;
    uint32_t m_lastNumber = 0;
    // Never travels.
    CZQString m_localSourcePath;

private:
    bool m_deleteLocalFile = false;
    CZQString m_attachmentsFolder;
    void* m_thumbnail = nullptr;
    ThumbnailDeleter m_thumbnailDeleter = nullptr;
};

class CFileAttachmentList : public LList {
public:
    explicit CFileAttachmentList(bool owns = true);
    CFileAttachmentList(const CFileAttachmentList&) = delete;
    CFileAttachmentList& operator=(const CFileAttachmentList&) = delete;
    ~CFileAttachmentList() override;

    virtual bool HasAttachments() const { return GetCount() > 0; }
    virtual CFileAttachment* CreateFileAttachment() const { return new CFileAttachment(); }
    virtual CFileAttachment* CreateFileAttachment(const CZQString& path) const { return new CFileAttachment(path); }

    bool AddAttachment(CFileAttachment* attachment);
    void RemoveAttachment(CFileAttachment* attachment);
    void RemoveAndDestroyAttachmentAtIndex(uint32_t index);
    CFileAttachment* GetFileAttachmentAtIndex(uint32_t index) const;
    CFileAttachment* FindItemByRecordID(uint32_t id, uint32_t* index) const;
    CFileAttachment* GetFileAttachmentWithRecordID(uint32_t id) const { return FindItemByRecordID(id, nullptr); }
    CFileAttachment* GetFileAttachmentByName(const CZQString& name) const;
    CFileAttachment* GetFileAttachmentByFullFileName(const CZQString& name) const;
    CFileAttachment* GetFileAttachmentByArchiveName(const CZQString& name) const;
    uint32_t GetNonDeletedAttachmentCount() const;
    void ResetInlineViewingFlags();
    // Positions (1-based) of attachments of the field (any for -1) that have
    // no archive name and whose local file is missing; true when none.
    bool ValidateAttachments(LArray& missing, short fieldID) const;
    void BuildStringListOfFileNames(CZQStringList& out, const LArray& positions) const;
    void DBDeleteAttachments(LArray& positions, CFileAttachmentList* removed);
    void DBDeleteAttachment(uint32_t position, CFileAttachmentList* removed);
    void RemoveAndDeleteAttachmentsMarkedAsDeleted(bool onlyNew);
    uint32_t GetCountOfFileAttachmentsForFieldID(short fieldID) const;
    void GetFileAttachmentsForFieldID(CFileAttachmentList& out, short fieldID) const;
    void MoveFileAttachmentsForFieldID(CFileAttachmentList& out, short fieldID);
    void AppendFromList(const CFileAttachmentList& other);
    void AppendClonesFromList(const CFileAttachmentList& other);
    void AppendToListWithList(CFileAttachmentList& other);
    void DeleteAttachmentsWithoutArchiveNames(CZQStringList& names);
    uint32_t GetNextInvalidRecordID() const;
    int64_t GetSumOfFileSizes() const;

    // u32 count, then each attachment (full form unless compact).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool compact) const;
    // Appends the attachments read; false when the count cannot fit in the
    // bytes that remain (nothing read then).
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

    bool GetOwnsAttachments() const { return m_owns; }
    void SetOwnsAttachments(bool owns) { m_owns = owns; }

private:
    bool m_owns;
};
