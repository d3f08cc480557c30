#include "records/CMOXShelf.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Backslashes become "/", blanks around and slashes at both ends go.
CZQString NormalPath(const CZQString& in) {
    CZQString s = in;
    s.ReplaceChar('\\', '/');
    s.TrimLeft();
    s.TrimRight();
    s.TrimRightAscii("/");
    s.TrimLeftAscii("/");
    return s;
}

// Appends part with a "/" between unless one side already has it.
void JoinPart(CZQString& path, const CZQString& part) {
    if (!path.IsEmpty() && !path.EndsWith(CZQString("/")) && !(part.GetLength() && part.GetSafeStringPtr()[0] == '/'))
        path.Append("/");
    path.Append(part);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXShelfFile

CMOXShelfFile::CMOXShelfFile() { m_dateShelved.UnsetDateTime(); }
CMOXShelfFile::~CMOXShelfFile() = default;

bool CMOXShelfFile::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += static_cast<unsigned int>(m_passThroughID);
    buffer += static_cast<unsigned int>(m_baseFileID);
    buffer += m_repositoryPath;
    buffer += m_relativeRepoPath;
    buffer += m_fileName;
    buffer += m_version;
    buffer += static_cast<int>(m_fileType);
    buffer += m_dateShelved;
    return true;
}

bool CMOXShelfFile::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int branch = 0xFFFFFFFFu, pass = 0xFFFFFFFFu, base = 0xFFFFFFFFu;
    ok = buffer.GetDetail(&branch) && ok;
    ok = buffer.GetDetail(&pass) && ok;
    ok = buffer.GetDetail(&base) && ok;
    m_branchID = branch;
    m_passThroughID = pass;
    m_baseFileID = base;
    ok = buffer.GetDetail(m_repositoryPath) && ok;
    ok = buffer.GetDetail(m_relativeRepoPath) && ok;
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    int type = 0;
    ok = buffer.GetDetail(&type) && ok;
    m_fileType = type;
    ok = buffer.GetDetail(m_dateShelved) && ok;
    return ok;
}

CMOXShelfFile* CMOXShelfFile::Clone() const {
    CMOXShelfFile* copy = new CMOXShelfFile();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy;
}

void CMOXShelfFile::CopyFrom(const CMOXShelfFile& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXShelfFile::SetRepositoryPath(const CZQString& path) { m_repositoryPath = NormalPath(path); }
void CMOXShelfFile::SetRelativeRepoPath(const CZQString& path) { m_relativeRepoPath = NormalPath(path); }

CZQString CMOXShelfFile::GetFullRepoPath() const {
    CZQString path = m_repositoryPath;
    if (!m_relativeRepoPath.IsEmpty()) JoinPart(path, m_relativeRepoPath);
    return path;
}

CZQString CMOXShelfFile::GetFullFilePath() const {
    CZQString path = GetFullRepoPath();
    JoinPart(path, m_fileName);
    return path;
}

const char* CMOXShelfFile::GetChangeKindText() const {
    return m_baseFileID == 0xFFFFFFFFu ? "New file" : "Content change";
}

// ---------------------------------------------------------------------------
// CMOXShelfFileList

CMOXShelfFileList::CMOXShelfFileList() = default;
CMOXShelfFileList::~CMOXShelfFileList() { EmptyListAndDeleteContents(); }

CItemWithDBRecordId* CMOXShelfFileList::CreateNewItem() { return new CMOXShelfFile(); }

bool CMOXShelfFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return MOXRecordCopy::ReadOwnedList<CMOXShelfFileList, CMOXShelfFile>(*this, buffer);
}

bool CMOXShelfFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return MOXRecordCopy::WriteOwnedList<CMOXShelfFileList, CMOXShelfFile>(*this, buffer);
}

bool CMOXShelfFileList::AddMOXShelfFile(CMOXShelfFile* file) {
    if (!file) return false;
    CItemWithDBRecordId* p = file;
    AddItem(&p);
    return true;
}

const CMOXShelfFile* CMOXShelfFileList::FetchMOXShelfFileAt(uint32_t index) const {
    return index >= 1 && index <= GetCount() ? static_cast<const CMOXShelfFile*>(GetRecordAt(index)) : nullptr;
}

CMOXShelfFile* CMOXShelfFileList::FetchMOXShelfFileAtNonConst(uint32_t index) {
    return index >= 1 && index <= GetCount() ? static_cast<CMOXShelfFile*>(GetRecordAt(index)) : nullptr;
}

void CMOXShelfFileList::CopyFrom(const CMOXShelfFileList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    SetOwnsRecords(true);
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXShelfFile* f = other.FetchMOXShelfFileAt(i)) AddMOXShelfFile(f->Clone());
}

CMOXShelfFileList* CMOXShelfFileList::Clone() const {
    CMOXShelfFileList* copy = new CMOXShelfFileList();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------
// CMOXShelf

CMOXShelf::CMOXShelf() = default;
CMOXShelf::~CMOXShelf() = default;

bool CMOXShelf::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_ownerUserID);
    buffer += m_name;
    buffer += m_description;
    buffer += static_cast<int>(m_sharingMode);
    m_sharedUserIDs.WriteToReqBuffer(buffer);
    return m_files.WriteToReqBuffer(buffer);
}

bool CMOXShelf::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int owner = 0xFFFFFFFFu;
    ok = buffer.GetDetail(&owner) && ok;
    m_ownerUserID = owner;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    int mode = 0;
    ok = buffer.GetDetail(&mode) && ok;
    m_sharingMode = mode;
    ok = m_sharedUserIDs.ReadFromReqBuffer(buffer) && ok;
    ok = m_files.ReadFromReqBuffer(buffer) && ok;
    return ok;
}

CMOXShelf* CMOXShelf::Clone() const {
    CMOXShelf* copy = new CMOXShelf();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy;
}

void CMOXShelf::CopyFrom(const CMOXShelf& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXShelf::SetSharedUserIDs(const CAdvDynamicArray& ids) {
    m_sharingMode = kSharedWithListed;
    m_sharedUserIDs = ids;
}

// ---------------------------------------------------------------------------
// CMOXShelfList

CMOXShelfList::CMOXShelfList() = default;
CMOXShelfList::~CMOXShelfList() { EmptyListAndDeleteContents(); }

CompareResult CMOXShelfList::Compare(void* a, void* b) const {
    const CMOXShelf* sa = static_cast<const CMOXShelf*>(static_cast<CItemWithDBRecordId*>(a));
    const CMOXShelf* sb = static_cast<const CMOXShelf*>(static_cast<CItemWithDBRecordId*>(b));
    if (!sa || !sb) return kCompareEqual;
    const int r = sa->m_name.Compare(sb->m_name, true);
    return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual);
}

CItemWithDBRecordId* CMOXShelfList::CreateNewItem() { return new CMOXShelf(); }

bool CMOXShelfList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return MOXRecordCopy::ReadOwnedList<CMOXShelfList, CMOXShelf>(*this, buffer);
}

bool CMOXShelfList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return MOXRecordCopy::WriteOwnedList<CMOXShelfList, CMOXShelf>(*this, buffer);
}

bool CMOXShelfList::AddMOXShelf(CMOXShelf* shelf) {
    if (!shelf) return false;
    CItemWithDBRecordId* p = shelf;
    AddItem(&p);
    return true;
}

const CMOXShelf* CMOXShelfList::FetchMOXShelfAt(uint32_t index) const {
    return index >= 1 && index <= GetCount() ? static_cast<const CMOXShelf*>(GetRecordAt(index)) : nullptr;
}

CMOXShelf* CMOXShelfList::FetchMOXShelfAtNonConst(uint32_t index) {
    return index >= 1 && index <= GetCount() ? static_cast<CMOXShelf*>(GetRecordAt(index)) : nullptr;
}

const CMOXShelf* CMOXShelfList::FetchMOXShelfByID(uint32_t id) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXShelf* s = FetchMOXShelfAt(i);
        if (s && s->GetDBRecordID() == id) return s;
    }
    return nullptr;
}

const CMOXShelf* CMOXShelfList::FetchMOXShelfByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXShelf* s = FetchMOXShelfAt(i);
        if (s && s->m_name.GetLength() == name.GetLength() &&
            std::string(s->m_name.GetSafeStringPtr(), s->m_name.GetLength()) ==
                std::string(name.GetSafeStringPtr(), name.GetLength()))
            return s;
    }
    return nullptr;
}

void CMOXShelfList::CopyFrom(const CMOXShelfList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    SetOwnsRecords(true);
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXShelf* s = other.FetchMOXShelfAt(i)) AddMOXShelf(s->Clone());
}

CMOXShelfList* CMOXShelfList::Clone() const {
    CMOXShelfList* copy = new CMOXShelfList();
    copy->CopyFrom(*this);
    return copy;
}
