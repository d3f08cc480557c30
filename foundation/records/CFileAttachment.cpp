#include "foundation/records/CFileAttachment.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

const CZQString gcattstringSupportedThumbnailTypes[7] = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".ppm", ".xpm"};
const CZQString gcattstringSupportedZipTypes[7] = {".zip", ".tar", ".gz", ".bz2", ".7z", ".rar", ".Z"};
const CZQString gcattstringSupportedOfficeTypes[11] = {".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx",
                                                       ".odt", ".odp", ".ods", ".odg", ".txt"};
const CZQString gcattstringSupportedExecutableTypes[7] = {".exe", ".com", ".bat", ".pl", ".py", ".rb", ".sh"};
const CZQString gcattstringHalvexBatchTypes[1] = {".hvxscript"};

namespace {

const char kThumbnailPrefix[] = "zqptn_";

template <size_t N>
bool EndsWithOneOf(const CZQString& name, const CZQString (&table)[N]) {
    for (const CZQString& ext : table)
        if (name.EndsWith(ext, true)) return true;
    return false;
}

bool TopBitSet(uint32_t id) { return (id & 0x80000000u) != 0; }

}  // namespace

CFileAttachment::CFileAttachment() : CItemWithDBRecordId(), CItemWithFakeRecordID(0xFFFFFFFFu) {}

CFileAttachment::CFileAttachment(const CZQString& path) : CFileAttachment() {
    m_localSourcePath = path;
    m_kind = kKindLocalFile;
    CZQFile file(path);
    m_fileSize = file.GetLength64();
}

CFileAttachment::~CFileAttachment() {
    if (m_deleteLocalFile && IsPathInsideFolder(m_fullFileName, m_attachmentsFolder)) {
        CZQFile file(m_fullFileName);
        file.Remove();
    }
    SetThumbnail(nullptr, nullptr);
}

void CFileAttachment::SetThumbnail(void* image, ThumbnailDeleter deleteIfOwned) {
    // The image held already is not deleted for being set again.
    if (m_thumbnail && m_thumbnailDeleter && m_thumbnail != image) m_thumbnailDeleter(m_thumbnail);
    m_thumbnail = image;
    m_thumbnailDeleter = image ? deleteIfOwned : nullptr;
}

void CFileAttachment::SetDeleteLocalFile(bool deleteFile, const CZQString& attachmentsFolder) {
    m_deleteLocalFile = deleteFile && !attachmentsFolder.IsEmpty();
    m_attachmentsFolder = m_deleteLocalFile ? attachmentsFolder : CZQString();
}

bool CFileAttachment::IsPathInsideFolder(const CZQString& path, const CZQString& folder) {
    if (folder.IsEmpty() || path.GetLength() <= folder.GetLength()) return false;
    CZQString prefix(folder);
    prefix.AppendDirSeperatorIfNotPresent();
    if (!path.BeginsWith(prefix, false)) return false;
    CZQString relative = path.Mid(static_cast<int>(prefix.GetLength()),
                                  static_cast<int>(path.GetLength() - prefix.GetLength()));
    CZQString joined;
    if (!ZQJoinInsideFolder(folder, relative, joined)) return false;
    // The folder holding the file, with links resolved, must still lie
    // inside the attachments folder: a linked subfolder cannot lead out.
    std::string parent(path.GetSafeStringPtr(), path.GetLength());
    parent.erase(parent.rfind('/'));
    char realFolder[PATH_MAX];
    char realParent[PATH_MAX];
    if (::realpath(folder.GetSafeStringPtr(), realFolder) == nullptr) return false;
    if (::realpath(parent.c_str(), realParent) == nullptr) return false;
    const size_t n = std::strlen(realFolder);
    return std::strncmp(realParent, realFolder, n) == 0 && (realParent[n] == '\0' || realParent[n] == '/');
}

bool CFileAttachment::IsNewDBRecordID() const { return TopBitSet(m_recordID); }

bool CFileAttachment::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer, false);
}

bool CFileAttachment::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool compact) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    CItemWithFakeRecordID::WriteMembersToReqBuffer(buffer);
    buffer += m_kind;
    buffer += m_flag1;
    buffer += m_fileName;
    buffer += m_fullFileName;
    buffer += static_cast<unsigned int>(m_fileType);
    buffer += static_cast<unsigned int>(m_creator);
    buffer += m_dateTime1;
    buffer += m_dateTime2;
    buffer += static_cast<long long>(m_fileSize);
    buffer += m_archiveName;
    buffer += m_text2;
    buffer += m_flag2;
    buffer += m_fieldID;
    buffer += static_cast<unsigned int>(m_number1);
    buffer += static_cast<unsigned int>(m_number2);
    if (!compact) buffer += m_viewInline;
    buffer += static_cast<unsigned int>(m_lastNumber);
    return true;
}

bool CFileAttachment::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    m_localSourcePath.Empty(0);
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = CItemWithFakeRecordID::ReadMembersFromReqBuffer(buffer) && ok;
    unsigned int u = 0;
    long long ll = 0;
    ok = buffer.GetDetail(&m_kind) && ok;
    ok = buffer.GetDetail(&m_flag1) && ok;
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = buffer.GetDetail(m_fullFileName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_fileType = u;
    ok = buffer.GetDetail(&u) && ok;
    m_creator = u;
    ok = buffer.GetDetail(m_dateTime1) && ok;
    ok = buffer.GetDetail(m_dateTime2) && ok;
    ok = buffer.GetDetail(&ll) && ok;
    m_fileSize = ll;
    ok = buffer.GetDetail(m_archiveName) && ok;
    ok = buffer.GetDetail(m_text2) && ok;
    ok = buffer.GetDetail(&m_flag2) && ok;
    ok = buffer.GetDetail(&m_fieldID) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_number1 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_number2 = u;
    ok = buffer.GetDetail(&m_viewInline) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_lastNumber = u;
    return ok;
}

CFileAttachment* CFileAttachment::Clone() const {
    auto* c = new CFileAttachment();
    c->m_recordID = m_recordID;
    c->m_kind = m_kind;
    c->m_flag1 = m_flag1;
    c->m_fileName = m_fileName;
    c->m_fullFileName = m_fullFileName;
    c->m_fileType = m_fileType;
    c->m_creator = m_creator;
    c->m_dateTime1 = m_dateTime1;
    c->m_dateTime2 = m_dateTime2;
    c->m_fileSize = m_fileSize;
    c->m_archiveName = m_archiveName;
    c->m_text2 = m_text2;
    c->m_flag2 = m_flag2;
    c->m_fieldID = m_fieldID;
    c->m_number1 = m_number1;
    c->m_number2 = m_number2;
    c->m_viewInline = m_viewInline;
    c->m_lastNumber = m_lastNumber;
    c->m_localSourcePath = m_localSourcePath;
    return c;
}

CFileAttachment* CFileAttachment::CloneCFileAttachment() const { return Clone(); }

void CFileAttachment::SetFileNameAndFullPath(const CZQString& path) {
    m_fullFileName = path;
    int slash = path.ReverseFind('/');
    m_fileName = slash < 0 ? path : path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

void CFileAttachment::ChangeFileNameOnlyForNewAttachments(const CZQString& name) {
    if (TopBitSet(m_recordID)) m_fileName = name;
}

void CFileAttachment::GetFileSizeStr(CZQString& out) const {
    const long s = static_cast<long>(m_fileSize);
    if (s <= 99999)
        out.SafeFormat("%ld bytes", s);
    else if (s <= 9999999)
        out.SafeFormat("%ldKB", s / 1024);
    else
        out.SafeFormat("%ldMB", s / 1048576);
}

bool CFileAttachment::IsInlineSupported() const { return m_fieldID == 0 && IsInlineSupported(m_fileName); }
bool CFileAttachment::IsInlineSupported(const CZQString& name) {
    return EndsWithOneOf(name, gcattstringSupportedThumbnailTypes);
}
bool CFileAttachment::IsZipFile(const CZQString& name) { return EndsWithOneOf(name, gcattstringSupportedZipTypes); }
bool CFileAttachment::IsOfficeFile(const CZQString& name) {
    return EndsWithOneOf(name, gcattstringSupportedOfficeTypes);
}
bool CFileAttachment::IsExecutableFile(const CZQString& name) {
    return EndsWithOneOf(name, gcattstringSupportedExecutableTypes);
}
bool CFileAttachment::IsHalvexBatchFile(const CZQString& name) {
    return EndsWithOneOf(name, gcattstringHalvexBatchTypes);
}

void CFileAttachment::GenerateThumbnailNameFromArchiveName(const CZQString& archiveName, CZQString& out) {
    out = kThumbnailPrefix;
    out.Append(archiveName);
}

bool CFileAttachment::IsFilenameThumbnail(const CZQString& name) {
    return name.BeginsWith(CZQString(kThumbnailPrefix), false);
}

bool CFileAttachment::GetArchiveThumbnailName(CZQString& out, bool checkType, bool iconOnly, bool large) const {
    if (!checkType) {
        out = "tnnotsupported.gif";
    } else {
        out = large ? "tnnotsupported_cropped_48.gif" : "tnnotsupported_cropped.gif";
        if (!IsInlineSupported(m_fileName)) {
            if (IsZipFile(m_fileName))
                out = large ? "tnzip_48.gif" : "tnzip.gif";
            else if (IsOfficeFile(m_fileName))
                out = large ? "tnoffice_48.gif" : "tnoffice.gif";
            else if (IsExecutableFile(m_fileName))
                out = large ? "tnexecutable_48.gif" : "tnexecutable.gif";
            else if (IsHalvexBatchFile(m_fileName))
                out = large ? "tnhvxbatch_48.gif" : "tnhvxbatch.gif";
            return false;
        }
    }
    if (iconOnly) return false;
    GenerateThumbnailNameFromArchiveName(m_archiveName, out);
    return true;
}

// ---------------------------------------------------------------------------

CFileAttachmentList::CFileAttachmentList(bool owns) : m_owns(owns) {}

CFileAttachmentList::~CFileAttachmentList() { EmptyListAndDeleteContents(); }

void CFileAttachmentList::EmptyListAndDeleteContents() {
    if (m_owns)
        for (uint32_t i = 1; i <= GetCount(); ++i) delete GetFileAttachmentAtIndex(i);
    Clear();
}

CFileAttachment* CFileAttachmentList::GetFileAttachmentAtIndex(uint32_t index) const {
    return ZQPtrAt<CFileAttachment>(*this, index);
}

bool CFileAttachmentList::AddAttachment(CFileAttachment* attachment) {
    if (attachment == nullptr) return false;
    ZQAppendPtr(*this, attachment);
    return true;
}

void CFileAttachmentList::RemoveAttachment(CFileAttachment* attachment) {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (GetFileAttachmentAtIndex(i) == attachment) {
            RemoveItemsAt(1, i);
            return;
        }
}

void CFileAttachmentList::RemoveAndDestroyAttachmentAtIndex(uint32_t index) {
    CFileAttachment* a = GetFileAttachmentAtIndex(index);
    if (a == nullptr) return;
    RemoveItemsAt(1, index);
    if (m_owns) delete a;
}

CFileAttachment* CFileAttachmentList::FindItemByRecordID(uint32_t id, uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && a->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return a;
        }
    }
    if (index != nullptr) *index = 0;
    return nullptr;
}

CFileAttachment* CFileAttachmentList::GetFileAttachmentByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && a->m_fileName.Compare(name, true) == 0) return a;
    }
    return nullptr;
}

CFileAttachment* CFileAttachmentList::GetFileAttachmentByFullFileName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a == nullptr) continue;
        CZQString leaf;
        GetFilenameFromFullFilePathname(a->m_fullFileName, leaf);
        if (leaf.Compare(name, true) == 0) return a;
    }
    return nullptr;
}

CFileAttachment* CFileAttachmentList::GetFileAttachmentByArchiveName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && a->m_archiveName.Compare(name, true) == 0) return a;
    }
    return nullptr;
}

uint32_t CFileAttachmentList::GetNonDeletedAttachmentCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && !a->IsMarkedForDeletion()) ++n;
    }
    return n;
}

void CFileAttachmentList::ResetInlineViewingFlags() {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CFileAttachment* a = GetFileAttachmentAtIndex(i)) a->m_viewInline = false;
}

bool CFileAttachmentList::ValidateAttachments(LArray& missing, short fieldID) const {
    missing.RemoveItemsAt(missing.GetCount(), 1);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a == nullptr || a->IsMarkedForDeletion()) continue;
        if (fieldID != -1 && a->m_fieldID != fieldID) continue;
        if (!a->m_archiveName.IsEmpty()) continue;
        if (CZQFile::DoesFileExist(a->m_fullFileName, false)) continue;
        uint32_t pos = i;
        missing.InsertItemsAt(1, LArray::index_Last, &pos);
    }
    return missing.GetCount() == 0;
}

void CFileAttachmentList::BuildStringListOfFileNames(CZQStringList& out, const LArray& positions) const {
    for (uint32_t i = 1; i <= positions.GetCount(); ++i) {
        uint32_t pos = 0;
        positions.FetchItemAt(i, &pos);
        if (pos == 0) continue;
        if (CFileAttachment* a = GetFileAttachmentAtIndex(pos)) out.AddStringToList(a->m_fileName);
    }
}

void CFileAttachmentList::DBDeleteAttachment(uint32_t position, CFileAttachmentList* removed) {
    CFileAttachment* a = GetFileAttachmentAtIndex(position);
    if (a == nullptr) return;
    if (TopBitSet(a->GetDBRecordID())) {
        RemoveItemsAt(1, position);
        if (removed != nullptr)
            removed->AddAttachment(a);
        else if (m_owns)
            delete a;
    } else {
        a->SetMarkedForDeletion(true);
    }
}

void CFileAttachmentList::DBDeleteAttachments(LArray& positions, CFileAttachmentList* removed) {
    if (!positions.IsKeepSorted()) positions.SetKeepSorted(true);
    for (uint32_t i = positions.GetCount(); i >= 1; --i) {
        uint32_t pos = 0;
        positions.FetchItemAt(i, &pos);
        if (pos != 0) DBDeleteAttachment(pos, removed);
    }
}

void CFileAttachmentList::RemoveAndDeleteAttachmentsMarkedAsDeleted(bool onlyNew) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a == nullptr || !a->IsMarkedForDeletion()) continue;
        if (onlyNew && !TopBitSet(a->GetDBRecordID())) continue;
        RemoveItemsAt(1, i);
        if (m_owns) delete a;
    }
}

uint32_t CFileAttachmentList::GetCountOfFileAttachmentsForFieldID(short fieldID) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && !a->IsMarkedForDeletion() && a->m_fieldID == fieldID) ++n;
    }
    return n;
}

void CFileAttachmentList::GetFileAttachmentsForFieldID(CFileAttachmentList& out, short fieldID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && !a->IsMarkedForDeletion() && a->m_fieldID == fieldID) out.AddAttachment(a);
    }
}

void CFileAttachmentList::MoveFileAttachmentsForFieldID(CFileAttachmentList& out, short fieldID) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && !a->IsMarkedForDeletion() && a->m_fieldID == fieldID) {
            out.AddAttachment(a);
            RemoveItemsAt(1, i);
        }
    }
}

void CFileAttachmentList::AppendFromList(const CFileAttachmentList& other) {
    for (uint32_t i = 1; i <= other.GetCount(); ++i) AddAttachment(other.GetFileAttachmentAtIndex(i));
}

void CFileAttachmentList::AppendClonesFromList(const CFileAttachmentList& other) {
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (CFileAttachment* a = other.GetFileAttachmentAtIndex(i)) AddAttachment(a->Clone());
}

void CFileAttachmentList::AppendToListWithList(CFileAttachmentList& other) {
    if (&other == this) return;
    AppendFromList(other);
    other.Clear();
}

void CFileAttachmentList::DeleteAttachmentsWithoutArchiveNames(CZQStringList& names) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a == nullptr || !a->m_archiveName.IsEmpty()) continue;
        names.AddStringToList(a->m_fileName);
        RemoveItemsAt(1, i);
        if (m_owns) delete a;
    }
}

uint32_t CFileAttachmentList::GetNextInvalidRecordID() const {
    bool found = false;
    uint32_t smallest = 0xFFFFFFFFu;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a != nullptr && TopBitSet(a->GetDBRecordID())) {
            found = true;
            if (a->GetDBRecordID() < smallest) smallest = a->GetDBRecordID();
        }
    }
    return found ? smallest - 1 : 0xFFFFFFFFu;
}

int64_t CFileAttachmentList::GetSumOfFileSizes() const {
    int64_t sum = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CFileAttachment* a = GetFileAttachmentAtIndex(i)) sum += a->m_fileSize;
    return sum;
}

bool CFileAttachmentList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer, false);
}

bool CFileAttachmentList::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool compact) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFileAttachment* a = GetFileAttachmentAtIndex(i);
        if (a == nullptr) return false;
        a->WriteMembersToReqBuffer(buffer, compact);
    }
    return true;
}

bool CFileAttachmentList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Base (6) and client id (4) at least, per attachment.
    if (!ZQCountFits(count, 10, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        CFileAttachment* a = CreateFileAttachment();
        a->ReadMembersFromReqBuffer(buffer);
        ZQAppendPtr(*this, a);
    }
    return true;
}
