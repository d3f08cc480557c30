// The list of files and subrepositories of a repository in a branch.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXFileList;
class CMOXPackedFileList;

// Type 1557. Fields: u8 recursive, u8 second flag, u8 third flag, repository,
// branch, file name, u8 checked-out only, check-out user, label, date-time
// timestamp, u8 fifth to eighth flags, u32 workflow state id, u8 ninth and
// tenth flags, u32 number.
class CMOXRequestGetFileList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1557;

    CMOXRequestGetFileList();
    bool ClearRequestDetails() override;
    // The list a file view shows: every file of the repository (with its
    // sub-repositories' when recursive) with check-outs and sub-repositories.
    static CMOXRequestGetFileList* MakeForFileView(const CZQString& repository, const CZQString& branch,
                                                   bool recursive);

protected:
    explicit CMOXRequestGetFileList(uint16_t type);
    void SetForFileView(const CZQString& repository, const CZQString& branch, bool recursive);

public:
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_recursive = 0;
    uint8_t m_secondFlag = 0;
    uint8_t m_thirdFlag = 0;
    CZQString m_repository;
    CZQString m_branch;
    CZQString m_fileName;
    uint8_t m_checkedOutOnly = 0;
    CZQString m_checkoutUser;
    CZQString m_label;
    CVRDateTime m_timestamp;
    uint8_t m_fifthFlag = 0;
    uint8_t m_sixthFlag = 0;
    uint8_t m_seventhFlag = 0;
    uint8_t m_eighthFlag = 0;
    uint32_t m_stateId = 0;
    uint8_t m_ninthFlag = 0;
    uint8_t m_tenthFlag = 0;
    uint32_t m_number = 0;
};

// Type 1557: u8 presence of files, the file list, result text, date-time
// list timestamp.
class CMOXRequestGetFileListResp : public CZQRequestResponse {
public:
    CMOXRequestGetFileListResp();
    ~CMOXRequestGetFileListResp() override;

protected:
    explicit CMOXRequestGetFileListResp(uint16_t type);

public:
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    void KeepBytesOf(CZQReqBuffer& buffer) override;

    // A received list is kept in its wire form until it is asked for: as
    // rows (GetFileList), or read one row at a time (GetPackedFileList). Each
    // asks the other form's pointer to go; null when the reply holds none.
    CMOXFileList* GetFileList() const;
    CMOXPackedFileList* GetPackedFileList() const;
    // Takes ownership; null removes the list.
    void SetFileList(CMOXFileList* files);
    // Hands the list over to the caller.
    CMOXFileList* ReleaseFileList();

    CZQString m_resultText;
    CVRDateTime m_listTimestamp;

private:
    mutable std::unique_ptr<CMOXFileList> m_files;
    mutable std::unique_ptr<CMOXPackedFileList> m_packed;
    bool m_keepPending = false;  // m_packed waits for KeepBytesOf
};

class CAdvDynamicArray;

// Type 1659: the file-list fields, then the names of the files wanted (always
// present).
class CMOXRequestGetSelectFileList : public CMOXRequestGetFileList {
public:
    static constexpr uint16_t kSelectType = 1659;

    CMOXRequestGetSelectFileList();
    ~CMOXRequestGetSelectFileList() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<class CZQStringList> m_selectedFiles;
};

// Type 1659: the file-list reply fields, then i32 count and as many i32
// values, one per returned item (count 0 without an array).
class CMOXRequestGetSelectFileListResp : public CMOXRequestGetFileListResp {
public:
    CMOXRequestGetSelectFileListResp();
    ~CMOXRequestGetSelectFileListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Null when the reply carries no values; owned.
    std::unique_ptr<CAdvDynamicArray> m_values;
};
