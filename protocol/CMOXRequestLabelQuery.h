// Label messages that read what the server holds: a label's history (1752),
// the file versions a label carries (1753, paged) and the comparison of two
// labels (1751, paged), the label list in the legacy form (1587), and the
// legacy labels: list (1756), delete (1757), the branches where one has files
// (1758) and upgrade (1759). Types 1757 and 1759 are answered with a plain
// response. A paged reply with status 202 carries one page of several.
#pragma once

#include <cstdint>
#include <vector>

#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// A total that the server did not give.
constexpr uint32_t kMOXNoTotal = 0xFFFFFFFFu;

// Type 1752: u32 label id, string mainline.
class CMOXRequestGetLabelHistory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1752;

    CMOXRequestGetLabelHistory();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = 0xFFFFFFFFu;
    CZQString m_mainline;
};

// Type 1752: u8 presence + the label's events.
class CMOXRequestGetLabelHistoryResp : public CZQRequestResponse {
public:
    CMOXRequestGetLabelHistoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXEnhancedLabelEventList> m_events;
};

// Type 1753: u32 label id, string mainline, u32 start position.
class CMOXRequestGetLabelFiles : public CZQRequest {
public:
    static constexpr uint16_t kType = 1753;

    CMOXRequestGetLabelFiles();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = 0;
    CZQString m_mainline;
    uint32_t m_position = 0;
};

// Type 1753: u8 presence + this page's files, u32 next position, u32 total
// (0xFFFFFFFF: not given).
class CMOXRequestGetLabelFilesResp : public CZQRequestResponse {
public:
    CMOXRequestGetLabelFilesResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXEnhancedLabelFileList> m_files;
    uint32_t m_nextPosition = 0;
    uint32_t m_total = kMOXNoTotal;
};

// Type 1751: u32 first label id, u32 second label id, string mainline, u32
// start position.
class CMOXRequestDiffLabel : public CZQRequest {
public:
    static constexpr uint16_t kType = 1751;

    CMOXRequestDiffLabel();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_firstLabelId = 0;
    uint32_t m_secondLabelId = 0;
    CZQString m_mainline;
    uint32_t m_position = 0;
};

// Type 1751: u8 presence + this page's differences, u32 next position, u32
// total (0xFFFFFFFF: not given).
class CMOXRequestDiffLabelResp : public CZQRequestResponse {
public:
    CMOXRequestDiffLabelResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXLabelDiffItemList> m_differences;
    uint32_t m_nextPosition = 0;
    uint32_t m_total = kMOXNoTotal;
};

// Type 1587: string mainline (empty: all mainlines).
class CMOXRequestGetLabelList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1587;

    CMOXRequestGetLabelList();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
};

// Type 1587: u8 + labels, u8 + mainline names, u8 + one label list per
// mainline (in the order of the names).
class CMOXRequestGetLabelListResp : public CZQRequestResponse {
public:
    CMOXRequestGetLabelListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXLabelList> m_labels;
    CZQOptionalRecord<CZQStringList> m_mainlines;
    CZQOptionalRecord<CMOXLabelListList> m_labelLists;
};

// Type 1756: string mainline.
class CMOXRequestGetOldLabelList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1756;

    CMOXRequestGetOldLabelList();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
};

// Type 1756: u8 presence + the legacy labels.
class CMOXRequestGetOldLabelListResp : public CZQRequestResponse {
public:
    CMOXRequestGetOldLabelListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXLabelList> m_labels;
};

// Type 1757: i32 count + i32 legacy label ids, string mainline.
class CMOXRequestDeleteOldLabelList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1757;

    CMOXRequestDeleteOldLabelList();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::vector<int32_t> m_labelIds;
    CZQString m_mainline;
};

// Type 1758: u32 legacy label id, string mainline.
class CMOXRequestGetOldLabelBranchList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1758;

    CMOXRequestGetOldLabelBranchList();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = 0xFFFFFFFFu;
    CZQString m_mainline;
};

// Type 1758: the body is two id lists alone, with no status, session id or
// error text: i32 count + i32 branch ids, i32 count + i32 file counts (one
// per branch). Two zero counts are a whole answer (no branch); a body that
// ends before both lists were read is not. A refusal (failure flag) has the
// common reply fields instead.
class CMOXRequestGetOldLabelBranchListResp : public CZQRequestResponse {
public:
    CMOXRequestGetOldLabelBranchListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool LeadsWithText() const override { return false; }
    // Both lists were read whole.
    bool IsComplete() const { return m_complete; }

    std::vector<int32_t> m_branchIds;
    std::vector<int32_t> m_fileCounts;

private:
    bool m_complete = true;
};

// Type 1759: i32 count + i32 legacy label ids, i32 count + i32 branch ids,
// strings description and mainline.
class CMOXRequestUpgradeOldLabelList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1759;

    CMOXRequestUpgradeOldLabelList();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::vector<int32_t> m_labelIds;
    std::vector<int32_t> m_branchIds;
    CZQString m_description;
    CZQString m_mainline;
};
