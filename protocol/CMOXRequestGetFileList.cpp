#include "protocol/CMOXRequestGetFileList.h"

#include <cstring>

#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/CZQSpooledBody.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestGetFileList::CMOXRequestGetFileList() : CZQRequest(kType) { CMOXRequestGetFileList::ClearRequestDetails(); }

void CMOXRequestGetFileList::SetForFileView(const CZQString& repository, const CZQString& branch, bool recursive) {
    m_recursive = recursive ? 1 : 0;
    m_secondFlag = 1;
    m_thirdFlag = 1;
    m_repository = repository;
    m_branch = branch;
    m_fifthFlag = 1;
}

CMOXRequestGetFileList* CMOXRequestGetFileList::MakeForFileView(const CZQString& repository, const CZQString& branch,
                                                                bool recursive) {
    auto* request = new CMOXRequestGetFileList();
    request->SetForFileView(repository, branch, recursive);
    return request;
}

CMOXRequestGetFileList::CMOXRequestGetFileList(uint16_t type) : CZQRequest(type) {
    CMOXRequestGetFileList::ClearRequestDetails();
}

bool CMOXRequestGetFileList::ClearRequestDetails() {
    m_recursive = m_secondFlag = m_thirdFlag = 0;
    m_repository.Empty(0);
    m_branch.Empty(0);
    m_fileName.Empty(0);
    m_checkedOutOnly = 0;
    m_checkoutUser.Empty(0);
    m_label.Empty(0);
    m_timestamp.UnsetDateTime();
    m_fifthFlag = m_sixthFlag = m_seventhFlag = m_eighthFlag = 0;
    m_stateId = 0;
    m_ninthFlag = m_tenthFlag = 0;
    m_number = 0;
    return true;
}

int CMOXRequestGetFileList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_secondFlag);
    buffer += static_cast<unsigned char>(m_thirdFlag);
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_fileName;
    buffer += static_cast<unsigned char>(m_checkedOutOnly);
    buffer += m_checkoutUser;
    buffer += m_label;
    m_timestamp.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_fifthFlag);
    buffer += static_cast<unsigned char>(m_sixthFlag);
    buffer += static_cast<unsigned char>(m_seventhFlag);
    buffer += static_cast<unsigned char>(m_eighthFlag);
    buffer += static_cast<unsigned int>(m_stateId);
    buffer += static_cast<unsigned char>(m_ninthFlag);
    buffer += static_cast<unsigned char>(m_tenthFlag);
    buffer += static_cast<unsigned int>(m_number);
    return 0;
}

int CMOXRequestGetFileList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_recursive = ZQReadU8(buffer);
    m_secondFlag = ZQReadU8(buffer);
    m_thirdFlag = ZQReadU8(buffer);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_fileName);
    m_checkedOutOnly = ZQReadU8(buffer);
    buffer.GetDetail(m_checkoutUser);
    buffer.GetDetail(m_label);
    m_timestamp.ReadFromReqBuffer(buffer);
    m_fifthFlag = ZQReadU8(buffer);
    m_sixthFlag = ZQReadU8(buffer);
    m_seventhFlag = ZQReadU8(buffer);
    m_eighthFlag = ZQReadU8(buffer);
    m_stateId = ZQReadU32(buffer, 0);
    m_ninthFlag = ZQReadU8(buffer);
    m_tenthFlag = ZQReadU8(buffer);
    m_number = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestGetFileListResp::CMOXRequestGetFileListResp() : CZQRequestResponse(CMOXRequestGetFileList::kType) {
    CMOXRequestGetFileListResp::ClearRequestDetails();
}

CMOXRequestGetFileListResp::CMOXRequestGetFileListResp(uint16_t type) : CZQRequestResponse(type) {
    CMOXRequestGetFileListResp::ClearRequestDetails();
}

CMOXRequestGetFileListResp::~CMOXRequestGetFileListResp() = default;

CMOXFileList* CMOXRequestGetFileListResp::GetFileList() const {
    if (!m_files && m_packed) {
        m_files = m_packed->Unpack();
        m_packed.reset();
    }
    return m_files.get();
}

CMOXPackedFileList* CMOXRequestGetFileListResp::GetPackedFileList() const {
    if (!m_packed && m_files) {
        m_packed.reset(new CMOXPackedFileList());
        m_packed->Pack(*m_files);
        m_files.reset();
    }
    return m_packed.get();
}

void CMOXRequestGetFileListResp::SetFileList(CMOXFileList* files) {
    m_files.reset(files);
    m_packed.reset();
    m_keepPending = false;
}

CMOXFileList* CMOXRequestGetFileListResp::ReleaseFileList() {
    GetFileList();
    return m_files.release();
}

bool CMOXRequestGetFileListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.reset();
    m_packed.reset();
    m_keepPending = false;
    m_resultText.Empty(0);
    m_listTimestamp.UnsetDateTime();
    return true;
}

void CMOXRequestGetFileListResp::KeepBytesOf(CZQReqBuffer& buffer) {
    if (m_packed && m_keepPending) m_packed->KeepBytesOf(buffer);
    m_keepPending = false;
}

int CMOXRequestGetFileListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_files || m_packed ? 1 : 0);
    if (m_files) m_files->WriteToReqBuffer(buffer);
    else if (m_packed) m_packed->WriteToReqBuffer(buffer);
    buffer += m_resultText;
    m_listTimestamp.WriteToReqBuffer(buffer);
    return 0;
}

namespace {

// Whether the first bytes of a spooled reply hold everything before the
// list's rows: header, session, status, session, error text, presence,
// count and case flag.
bool HoldsFieldsBeforeRows(const CZQReqBuffer& buffer) {
    const uint32_t textAt = CZQRequestResponse::kTextAt;
    const uint32_t length = buffer.GetLength();
    if (length < textAt + 4) return false;
    uint32_t textLength;
    std::memcpy(&textLength, buffer.GetData() + textAt, 4);  // little-endian, as the wire is
    return uint64_t(textAt) + 4 + textLength + 1 + 4 + 1 <= length;
}

}  // namespace

int CMOXRequestGetFileListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    if (std::shared_ptr<CZQSpooledBody> body = CZQSpooledBody::Bound(buffer)) {
        // Received into a file: the rows are read from there, the fields
        // after them from the body's end.
        if (!HoldsFieldsBeforeRows(buffer)) {
            CZQSpooledBody::ReportTooShort(buffer);
            return 0;
        }
        CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
        m_files.reset();
        m_packed.reset();
        m_keepPending = false;
        uint64_t end = buffer.GetCursor() + 1;
        if (ZQReadU8(buffer)) {
            std::unique_ptr<CMOXPackedFileList> files(new CMOXPackedFileList());
            if (files->IndexSpooled(buffer, body, end)) {
                m_packed = std::move(files);
            } else if (files->ReadFailed()) {
                CZQSpooledBody::ReportTooShort(buffer);
                return 0;
            }
        }
        if (!body->LoadTailInto(buffer, end)) {
            CZQSpooledBody::ReportTooShort(buffer);
            return 0;
        }
        buffer.GetDetail(m_resultText);
        m_listTimestamp.ReadFromReqBuffer(buffer);
        return 0;
    }
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_files.reset();
    m_packed.reset();
    m_keepPending = false;
    if (ZQReadU8(buffer)) {
        // A received frame is kept as it is, once the reply is read (KeepBytesOf).
        std::unique_ptr<CMOXPackedFileList> files(new CMOXPackedFileList());
        const bool later = buffer.StorageMayBeTaken();
        if (later ? files->Index(buffer) : files->ReadFromReqBuffer(buffer)) {
            m_packed = std::move(files);
            m_keepPending = later;
        }
    }
    buffer.GetDetail(m_resultText);
    m_listTimestamp.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetSelectFileList::CMOXRequestGetSelectFileList()
    : CMOXRequestGetFileList(kSelectType), m_selectedFiles(new CZQStringList()) {}

CMOXRequestGetSelectFileList::~CMOXRequestGetSelectFileList() = default;

bool CMOXRequestGetSelectFileList::ClearRequestDetails() {
    CMOXRequestGetFileList::ClearRequestDetails();
    if (m_selectedFiles) m_selectedFiles->EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetSelectFileList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CMOXRequestGetFileList::GetRequestDetailsIntoBuffer(buffer);
    m_selectedFiles->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetSelectFileList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CMOXRequestGetFileList::GetRequestDetailsFromBuffer(buffer);
    m_selectedFiles.reset(new CZQStringList());
    m_selectedFiles->ReadFromReqBuffer(buffer);
    return 0;
}

CMOXRequestGetSelectFileListResp::CMOXRequestGetSelectFileListResp()
    : CMOXRequestGetFileListResp(CMOXRequestGetSelectFileList::kSelectType) {}

CMOXRequestGetSelectFileListResp::~CMOXRequestGetSelectFileListResp() = default;

bool CMOXRequestGetSelectFileListResp::ClearRequestDetails() {
    CMOXRequestGetFileListResp::ClearRequestDetails();
    m_values.reset();
    return true;
}

int CMOXRequestGetSelectFileListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CMOXRequestGetFileListResp::GetRequestDetailsIntoBuffer(buffer);
    const uint32_t count = m_values ? m_values->GetCount() : 0;
    buffer += static_cast<int>(count);
    for (uint32_t i = 1; i <= count; ++i) {
        int32_t v = 0;
        m_values->FetchItemAt(i, &v);
        buffer += static_cast<int>(v);
    }
    return 0;
}

int CMOXRequestGetSelectFileListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CMOXRequestGetFileListResp::GetRequestDetailsFromBuffer(buffer);
    m_values.reset();
    int count = 0;
    buffer.GetDetail(&count);
    // A count larger than the bytes left is refused before anything is made.
    if (count <= 0 || static_cast<uint32_t>(count) > buffer.GetRemaining() / 4) return 0;
    std::unique_ptr<CAdvDynamicArray> values(new CAdvDynamicArray(4));
    for (int i = 0; i < count; ++i) {
        int v = 0;
        buffer.GetDetail(&v);
        const int32_t item = v;
        values->InsertItemsAt(1, values->GetCount() + 1, &item);
    }
    m_values = std::move(values);
    return 0;
}
