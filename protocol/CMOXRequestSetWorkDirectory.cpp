#include "protocol/CMOXRequestSetWorkDirectory.h"

#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

// ---------------------------------------------------------------------------

CMOXRequestSetWorkDirectory::CMOXRequestSetWorkDirectory() : CZQRequest(kType) {
    CMOXRequestSetWorkDirectory::ClearRequestDetails();
}

bool CMOXRequestSetWorkDirectory::ClearRequestDetails() {
    m_localDirectory.Empty(0);
    m_branch.Empty(0);
    m_repository.Empty(0);
    m_recursive = 0;
    m_text.Empty(0);
    m_conflictResolution = 0;
    return true;
}

int CMOXRequestSetWorkDirectory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_localDirectory;
    buffer += m_branch;
    buffer += m_repository;
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += m_text;
    buffer += static_cast<unsigned int>(m_conflictResolution);
    return 0;
}

int CMOXRequestSetWorkDirectory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_localDirectory);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    unsigned char b = 0;
    buffer.GetDetail(&b);
    m_recursive = b;
    buffer.GetDetail(m_text);
    m_conflictResolution = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestSetWorkDirectoryResp::CMOXRequestSetWorkDirectoryResp()
    : CZQRequestResponse(CMOXRequestSetWorkDirectory::kType) {
    CMOXRequestSetWorkDirectoryResp::ClearRequestDetails();
}

bool CMOXRequestSetWorkDirectoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mainlineId.Empty(0);
    m_branchRepoId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestSetWorkDirectoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mainlineId;
    buffer += static_cast<unsigned int>(m_branchRepoId);
    return 0;
}

int CMOXRequestSetWorkDirectoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_mainlineId);
    m_branchRepoId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRemoveWorkingDirectory::CMOXRequestRemoveWorkingDirectory() : CZQRequest(kType) {
    CMOXRequestRemoveWorkingDirectory::ClearRequestDetails();
}

CMOXRequestRemoveWorkingDirectory::CMOXRequestRemoveWorkingDirectory(const CZQString& repository,
                                                                     const CZQString& third, const CZQString& machine)
    : CMOXRequestRemoveWorkingDirectory() {
    m_repository = repository;
    m_third = third;
    m_machine = machine;
}

CMOXRequestRemoveWorkingDirectory::CMOXRequestRemoveWorkingDirectory(const CZQString& repository, uint32_t id,
                                                                     const CZQString& machine)
    : CMOXRequestRemoveWorkingDirectory() {
    m_repository = repository;
    m_mappingId = id;
    m_machine = machine;
}

bool CMOXRequestRemoveWorkingDirectory::ClearRequestDetails() {
    m_machine.Empty(0);
    m_repository.Empty(0);
    m_third.Empty(0);
    m_mappingId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestRemoveWorkingDirectory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_machine;
    buffer += m_repository;
    buffer += m_third;
    buffer += static_cast<unsigned int>(m_mappingId);
    return 0;
}

int CMOXRequestRemoveWorkingDirectory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_machine);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_third);
    m_mappingId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetIDFromPath::CMOXRequestGetIDFromPath() : CZQRequest(kType) {
    CMOXRequestGetIDFromPath::ClearRequestDetails();
}

bool CMOXRequestGetIDFromPath::ClearRequestDetails() {
    m_text.Empty(0);
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestGetIDFromPath::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_text;
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetIDFromPath::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_text);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetIDFromPathResp::CMOXRequestGetIDFromPathResp() : CZQRequestResponse(CMOXRequestGetIDFromPath::kType) {
    CMOXRequestGetIDFromPathResp::ClearRequestDetails();
}

bool CMOXRequestGetIDFromPathResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mainlineId.Empty(0);
    m_id = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestGetIDFromPathResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mainlineId;
    buffer += static_cast<unsigned int>(m_id);
    return 0;
}

int CMOXRequestGetIDFromPathResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_mainlineId);
    m_id = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestGetPathFromID::CMOXRequestGetPathFromID() : CZQRequest(kType) {
    CMOXRequestGetPathFromID::ClearRequestDetails();
}

bool CMOXRequestGetPathFromID::ClearRequestDetails() {
    m_mainlineId.Empty(0);
    m_branchRepoId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestGetPathFromID::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainlineId;
    buffer += static_cast<unsigned int>(m_branchRepoId);
    return 0;
}

int CMOXRequestGetPathFromID::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainlineId);
    m_branchRepoId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestGetPathFromIDResp::CMOXRequestGetPathFromIDResp() : CZQRequestResponse(CMOXRequestGetPathFromID::kType) {
    CMOXRequestGetPathFromIDResp::ClearRequestDetails();
}

bool CMOXRequestGetPathFromIDResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branch.Empty(0);
    m_repository.Empty(0);
    return true;
}

int CMOXRequestGetPathFromIDResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_branch;
    buffer += m_repository;
    return 0;
}

int CMOXRequestGetPathFromIDResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetWorkingDirectories::CMOXRequestGetWorkingDirectories() : CZQRequest(kType) {
    CMOXRequestGetWorkingDirectories::ClearRequestDetails();
}

CMOXRequestGetWorkingDirectories::CMOXRequestGetWorkingDirectories(const CZQString& machine, bool allMachines)
    : CMOXRequestGetWorkingDirectories() {
    m_machine = machine;
    m_allMachines = allMachines ? 1 : 0;
}

bool CMOXRequestGetWorkingDirectories::ClearRequestDetails() {
    m_machine.Empty(0);
    m_allMachines = 1;
    return true;
}

int CMOXRequestGetWorkingDirectories::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_machine;
    buffer += static_cast<unsigned char>(m_allMachines);
    return 0;
}

int CMOXRequestGetWorkingDirectories::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_machine);
    m_allMachines = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetWorkingDirectoriesResp::CMOXRequestGetWorkingDirectoriesResp()
    : CZQRequestResponse(CMOXRequestGetWorkingDirectories::kType) {}

CMOXRequestGetWorkingDirectoriesResp::~CMOXRequestGetWorkingDirectoriesResp() = default;

bool CMOXRequestGetWorkingDirectoriesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mappings.reset();
    m_branches.reset();
    return true;
}

int CMOXRequestGetWorkingDirectoriesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_mappings ? 1 : 0);
    if (m_mappings) m_mappings->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_branches ? 1 : 0);
    if (m_branches) m_branches->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetWorkingDirectoriesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_mappings.reset();
    m_branches.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXWorkingDirList> list(new CMOXWorkingDirList());
        if (list->ReadFromReqBuffer(buffer)) m_mappings = std::move(list);
    }
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXBranchList> list(new CMOXBranchList());
        if (list->ReadFromReqBuffer(buffer)) m_branches = std::move(list);
    }
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDoesWorkingDirMapToChildOfRepository::CMOXRequestDoesWorkingDirMapToChildOfRepository()
    : CZQRequest(kType) {}

bool CMOXRequestDoesWorkingDirMapToChildOfRepository::ClearRequestDetails() {
    m_user.Empty(0);
    m_first.Empty(0);
    m_second.Empty(0);
    m_third.Empty(0);
    return true;
}

int CMOXRequestDoesWorkingDirMapToChildOfRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_user;
    buffer += m_first;
    buffer += m_second;
    buffer += m_third;
    return 0;
}

int CMOXRequestDoesWorkingDirMapToChildOfRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_user);
    buffer.GetDetail(m_first);
    buffer.GetDetail(m_second);
    buffer.GetDetail(m_third);
    return 0;
}

CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp::CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp()
    : CZQRequestResponse(CMOXRequestDoesWorkingDirMapToChildOfRepository::kType) {}

bool CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mapsToChild = 0;
    m_resultText.Empty(0);
    return true;
}

int CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_mapsToChild);
    buffer += m_resultText;
    return 0;
}

int CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_mapsToChild = ZQReadU8(buffer);
    buffer.GetDetail(m_resultText);
    return 0;
}
