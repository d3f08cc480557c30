#include "records/CDbRepository.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"

namespace {

const char* const kDefaultChecks[] = {"Shares",          "FilenameConflicts",       "OrphanedCheckouts",
                                      "UndestroyedRepos", "CurrentVersions",         "InvalidTipVersions",
                                      "MergeEvents",      "VacuumNeeded",            "DuplicateRootRepo",
                                      "OrphanedFilters",  "MissingCheckoutComputer", "OrphanedChangelists",
                                      "MismarkedRevisions"};
const char kForcedRepair[] = "REINDEX";

// Three strings (4 bytes each at least) and the fixed fields.
constexpr uint32_t kMinRecordBytes = 3 * 4 + 2 + 1 + 1 + 4 + 4;

}  // namespace

bool CDbRepository::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_text;
    buffer += static_cast<short>(m_value);
    buffer += static_cast<unsigned char>(m_active);
    buffer += static_cast<unsigned char>(m_flag);
    buffer += static_cast<unsigned int>(m_loadState);
    buffer += static_cast<unsigned int>(m_number);
    buffer += m_otherText;
    return true;
}

bool CDbRepository::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short value = 0;
    unsigned char active = 1, flag = 0;
    unsigned int loadState = 0, number = 0xFFFFFFFFu;
    const bool ok = buffer.GetDetail(m_name) && buffer.GetDetail(m_text) && buffer.GetDetail(&value) &&
                    buffer.GetDetail(&active) && buffer.GetDetail(&flag) && buffer.GetDetail(&loadState) &&
                    buffer.GetDetail(&number) && buffer.GetDetail(m_otherText);
    m_value = value;
    m_active = active;
    m_flag = flag;
    m_loadState = loadState;
    m_number = number;
    return ok;
}

bool CDbRepositoryList::AddDbRepository(CDbRepository* record) {
    if (!record) return false;
    m_items.emplace_back(record);
    return true;
}

CDbRepository* CDbRepositoryList::FetchDbRepositoryAt(uint32_t index) const {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

bool CDbRepositoryList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    for (const auto& record : m_items) record->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CDbRepositoryList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    m_items.clear();
    int count = -1;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    if (!ZQCountFits(static_cast<uint64_t>(count), kMinRecordBytes, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CDbRepository>();
        if (!record->ReadMembersFromReqBuffer(buffer)) {
            m_items.clear();
            return false;
        }
        m_items.push_back(std::move(record));
    }
    return true;
}

void CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(CZQStringList& list) {
    list.EmptyListAndDeleteContents();
    for (const char* name : kDefaultChecks) list.AddStringToList(CZQString(name));
}

bool CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(const CZQStringList& list) {
    return list.IsStringInList(kForcedRepair, true);
}

bool CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(const CZQString& name) {
    CZQStringList valid;
    InitOptionsListWithDefaults(valid);
    valid.AddStringToList(CZQString("Checkdb"));
    valid.AddStringToList(CZQString(kForcedRepair));
    return valid.IsStringInList(name, true);
}
