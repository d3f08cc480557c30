#include "integration/paths/CZazoLocationData.h"

#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/StringUtils.h"

namespace {

const char* const kMultipleBranches = "<Multiple branches>";
const char* const kWorkingDirectories = "<Working directories>";

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

bool Same(const CZQString& a, const CZQString& b) {
    return a.GetLength() == b.GetLength() && Str(a) == Str(b);
}

// Repository path and file name of a repository file path: the file name is
// what follows the last "/" or "\".
void SplitRepositoryFilePath(const CZQString& path, CZQString& repository, CZQString& file) {
    const std::string s = Str(path);
    const size_t cut = s.find_last_of("/\\");
    if (cut == std::string::npos) {
        repository = Z("");
        file = Z(s);
        return;
    }
    repository = Z(s.substr(0, cut));
    file = Z(s.substr(cut + 1));
}

CZQString JoinedServerPath(const CZazoLocationData& d) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(d.GetRepository(), d.GetFileName(), path, '/');
    return path;
}

}  // namespace

CZazoLocationData::CZazoLocationData(const CZQString& givenReference) : m_givenReference(givenReference) {}

CZazoLocationData::~CZazoLocationData() = default;

void CZazoLocationData_Brindel::ParseLocationInfo() {
    CZQString branch, path, localPath;
    if (DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(m_givenReference, branch, path, localPath)) {
        m_branch = branch;
        m_localPath = localPath;
        SplitRepositoryFilePath(path, m_repository, m_fileName);
        GetRootFromRepoPath(path, m_mainline);
        return;
    }
    branch = Z("");
    path = Z("");
    if (DestructTavrinToVIZor5QualifiedFilename(m_givenReference, branch, path)) {
        m_localPath = Z("");
        m_branch = branch;
        SplitRepositoryFilePath(path, m_repository, m_fileName);
    }
}

// ---------------------------------------------------------------- the list

CZazoLocationDataList::CZazoLocationDataList() = default;

CZazoLocationDataList::~CZazoLocationDataList() {
    // Virtual calls in a destructor stay in this class: the shared list
    // empties itself in its own destructor first.
    CZazoLocationDataList::EmptyListAndDeleteContents();
}

void CZazoLocationDataList::ResetFlags() {
    m_sameMainline = true;
    m_sameBranch = true;
    m_sameLocalPath = true;
}

bool CZazoLocationDataList::AddZazoLocationDataToList(CZazoLocationData* data) {
    if (!data) return false;
    if ((m_sameMainline || m_sameBranch || m_sameLocalPath) && GetCount() > 0) {
        const CZazoLocationData* first = FetchZazoLocationDataAt(1);
        if (!Same(first->GetMainline(), data->GetMainline())) m_sameMainline = false;
        if (!Same(first->GetBranch(), data->GetBranch())) m_sameBranch = false;
        if (!Same(first->GetLocalPath(), data->GetLocalPath())) m_sameLocalPath = false;
    }
    const uint32_t before = GetCount();
    ZQAppendPtr(*this, data);
    return GetCount() == before + 1;
}

CZazoLocationData* CZazoLocationDataList::FetchZazoLocationDataAt(uint32_t index) const {
    return ZQPtrAt<CZazoLocationData>(*this, index);
}

void CZazoLocationDataList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchZazoLocationDataAt(i);
    RemoveItemsAt(GetCount(), 1);
    ResetFlags();
}

CZQString CZazoLocationDataList::GetUniqueMainlineName() const {
    if (m_sameMainline && GetCount() > 0) return FetchZazoLocationDataAt(1)->GetMainline();
    return CZQString("");
}

CZQString CZazoLocationDataList::GetBranchNameForDisplay() const {
    if (m_sameMainline && m_sameBranch && GetCount() > 0) return FetchZazoLocationDataAt(1)->GetBranch();
    return CZQString(kMultipleBranches);
}

CZQString CZazoLocationDataList::GetLocalPathForDisplay() const {
    if (m_sameLocalPath && GetCount() > 0) return FetchZazoLocationDataAt(1)->GetLocalPath();
    return CZQString(kWorkingDirectories);
}

void CZazoLocationDataList::GetServerPathsForDisplay(CZQGrowString& text) const {
    std::string joined;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const std::string path = Str(JoinedServerPath(*FetchZazoLocationDataAt(i)));
        if (path.empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += path;
    }
    text = CZQGrowString(Z(joined));
}

void CZazoLocationDataList::GetServerPathsList(CZQStringList& list) const {
    list.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQString path = JoinedServerPath(*FetchZazoLocationDataAt(i));
        if (!path.IsEmpty()) list.AddStringToList(path);
    }
}

void CZazoLocationDataList::GetOriginalFilenameList(CZQStringList& list) const {
    list.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= GetCount(); ++i) list.AddStringToList(FetchZazoLocationDataAt(i)->GetGivenReference());
}

void CZazoLocationDataList::GetLocationDataGroupedByBranch(CZazoLocationDataGroupedByBranch& groups) const {
    groups.EmptyListAndDeleteContents();
    const uint32_t count = GetCount();
    std::vector<bool> taken(count + 1, false);
    for (;;) {
        CZQString keyMainline, keyBranch;
        CZazoLocationDataListShared* group = nullptr;
        for (uint32_t i = 1; i <= count; ++i) {
            if (taken[i]) continue;
            CZazoLocationData* d = FetchZazoLocationDataAt(i);
            bool joins = false;
            if (keyMainline.IsEmpty() && keyBranch.IsEmpty()) {
                keyMainline = d->GetMainline();
                keyBranch = d->GetBranch();
                joins = true;
            } else {
                joins = (m_sameMainline || Same(d->GetMainline(), keyMainline)) &&
                        (m_sameBranch || Same(d->GetBranch(), keyBranch));
            }
            if (!joins) continue;
            if (!group) group = new CZazoLocationDataListShared();
            group->AddZazoLocationDataToList(d);
            taken[i] = true;
        }
        if (!group) return;
        if (!groups.AddZazoLocationDataListToList(group)) delete group;
        if (m_sameMainline && m_sameBranch) return;
    }
}

CZazoLocationDataListShared::~CZazoLocationDataListShared() { CZazoLocationDataListShared::EmptyListAndDeleteContents(); }

void CZazoLocationDataListShared::EmptyListAndDeleteContents() {
    RemoveItemsAt(GetCount(), 1);
    ResetFlags();
}

// ---------------------------------------------------------------- groups

CZazoLocationDataGroupedByBranch::CZazoLocationDataGroupedByBranch() = default;

CZazoLocationDataGroupedByBranch::~CZazoLocationDataGroupedByBranch() { EmptyListAndDeleteContents(); }

bool CZazoLocationDataGroupedByBranch::AddZazoLocationDataListToList(CZazoLocationDataListShared* group) {
    if (!group) return false;
    const uint32_t before = GetCount();
    ZQAppendPtr(*this, group);
    return GetCount() == before + 1;
}

CZazoLocationDataListShared* CZazoLocationDataGroupedByBranch::FetchZazoLocationDataListAt(uint32_t index) const {
    return ZQPtrAt<CZazoLocationDataListShared>(*this, index);
}

void CZazoLocationDataGroupedByBranch::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchZazoLocationDataListAt(i);
    RemoveItemsAt(GetCount(), 1);
}
