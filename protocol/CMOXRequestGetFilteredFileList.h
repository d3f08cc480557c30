// The file list of a repository filtered on the server by a named filter's
// rules, fetched whole or in parts.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CMOXRequestGetFileList.h"

class CMOXNamedFilter;

// Type 1619: the file-list fields, then the repository the filter starts
// from, i32 first number, i32 second number, u8 flag, u32 progress count, u8
// in-parts flag, a text (the filter name), u8 presence and the filter.
class CMOXRequestGetFilteredFileList : public CMOXRequestGetFileList {
public:
    static constexpr uint16_t kFilteredType = 1619;

    CMOXRequestGetFilteredFileList();
    ~CMOXRequestGetFilteredFileList() override;
    // A file view's list under a filter the server applies, whole (not in
    // parts): the filter is copied, its own recursion cleared.
    static CMOXRequestGetFilteredFileList* MakeForFileView(const CZQString& repository, const CZQString& branch,
                                                           const CMOXNamedFilter& filter);
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXNamedFilter* GetFilter() const { return m_filter.get(); }
    // Takes ownership; null removes the filter.
    void SetFilter(CMOXNamedFilter* filter);
    // Sends the caller's filter as it is, without a copy; the caller keeps
    // it alive until the request is sent. Replaces an owned filter.
    void LendFilter(const CMOXNamedFilter* filter);

    CZQString m_filterRepository;
    int32_t m_firstNumber = 0;
    int32_t m_secondNumber = 0;
    uint8_t m_flag = 0;
    uint32_t m_progressCount = 0;
    uint8_t m_inParts = 0;
    CZQString m_text;

private:
    std::unique_ptr<CMOXNamedFilter> m_filter;
    const CMOXNamedFilter* m_lentFilter = nullptr;
};

// Type 1619: the file-list reply fields, then u8 presence and the resume
// point, u32 progress count, u8 presence and the filter.
class CMOXRequestGetFilteredFileListResp : public CMOXRequestGetFileListResp {
public:
    CMOXRequestGetFilteredFileListResp();
    ~CMOXRequestGetFilteredFileListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXNamedFilter* GetFilter() const { return m_filter.get(); }
    // Takes ownership; null removes the filter.
    void SetFilter(CMOXNamedFilter* filter);

    bool m_hasResumePoint = false;
    CZQString m_resumePoint;
    uint32_t m_progressCount = 0;

private:
    std::unique_ptr<CMOXNamedFilter> m_filter;
};
