// Label messages: apply a label to files or repositories or take it off
// (1573), create or change a label (1748), delete one (1749), search labels
// with filter rules (1750) and list the labels of a mainline (1754). Types
// 1573 and 1749 are answered with a plain response.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/CMOXEnhancedLabel.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

class CMOXRuleList;

// Label id that names no label: the server works from the name.
constexpr uint32_t kMOXNoLabelID = 0xFFFFFFFFu;

// Type 1573: string list items, u32 reserved, i32 count + i32 file ids, i32
// count + i32 versions, strings branch, comment, label name, u32 label id,
// string repository, string version, u8 recursive, u8 remove from previous
// versions, u8 apply (0: take the label off), date-time timestamp.
class CMOXRequestLabelFileOrDirectory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1573;

    CMOXRequestLabelFileOrDirectory();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQStringList m_items;
    uint32_t m_reserved = 0;
    // Empty lists travel as a count of 0 and read back empty.
    std::vector<int32_t> m_fileIds;
    std::vector<int32_t> m_versions;
    CZQString m_branch;
    CZQString m_comment;
    CZQString m_label;
    uint32_t m_labelId = kMOXNoLabelID;
    CZQString m_repository;
    CZQString m_version;
    uint8_t m_recursive = 0;
    uint8_t m_removeFromPreviousVersions = 0;
    uint8_t m_apply = 1;
    CVRDateTime m_timestamp;  // unset: the current versions
};

// Type 1748: u32 label id, strings current name, name, description, u32
// mainline id, string mainline, u32 branch id, string branch (empty: global),
// u8 hidden, u8 create, u8 name changed.
class CMOXRequestUpdateLabel : public CZQRequest {
public:
    static constexpr uint16_t kType = 1748;

    CMOXRequestUpdateLabel();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = kMOXNoLabelID;
    CZQString m_currentName;
    CZQString m_name;
    CZQString m_description;
    uint32_t m_mainlineId = 0xFFFFFFFFu;
    CZQString m_mainline;
    uint32_t m_branchId = 0xFFFFFFFFu;
    CZQString m_branch;
    uint8_t m_hidden = 0;
    uint8_t m_create = 0;
    uint8_t m_nameChanged = 0;
};

// Type 1748: u32 id of the created or changed label.
class CMOXRequestUpdateLabelResp : public CZQRequestResponse {
public:
    CMOXRequestUpdateLabelResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = kMOXNoLabelID;
};

// Type 1749: u32 label id, strings label name, mainline, branch (empty:
// global).
class CMOXRequestDeleteLabel : public CZQRequest {
public:
    static constexpr uint16_t kType = 1749;

    CMOXRequestDeleteLabel();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_labelId = kMOXNoLabelID;
    CZQString m_name;
    CZQString m_mainline;
    CZQString m_branch;
};

// Type 1750: u8 presence + rule list, string mainline. The sender keeps the
// rules it puts in (Set); a list read from the wire is owned.
class CMOXRequestSearchLabel : public CZQRequest {
public:
    static constexpr uint16_t kType = 1750;

    CMOXRequestSearchLabel();
    ~CMOXRequestSearchLabel() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXRuleList> m_rules;
    CZQString m_mainline;
};

// Type 1750: u8 presence + the matching labels.
class CMOXRequestSearchLabelResp : public CZQRequestResponse {
public:
    CMOXRequestSearchLabelResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXEnhancedLabelList> m_labels;
};

// Type 1754: string mainline, u32 reserved (0xFFFFFFFF), string branch (empty:
// every branch), string file (empty: no file restriction).
class CMOXRequestGetEnhancedLabelList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1754;

    CMOXRequestGetEnhancedLabelList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_reserved = 0xFFFFFFFFu;
    CZQString m_branch;
    CZQString m_file;
};

// Type 1754: u8 + labels, u8 + mainline names, u8 + one label list per
// mainline, u8 legacy labels pending.
class CMOXRequestGetEnhancedLabelListResp : public CZQRequestResponse {
public:
    CMOXRequestGetEnhancedLabelListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXEnhancedLabelList> m_labels;
    CZQOptionalRecord<CZQStringList> m_mainlines;
    CZQOptionalRecord<CMOXEnhancedLabelListList> m_labelLists;
    uint8_t m_legacyLabelsPending = 0;
};
