// The files of a risk analysis with the score the server gave each one.
//
// Wire form of the list: i32 count (-1: no list), then per item the file
// item's members, u8 scored and the score as an 8-byte double. Unlike the
// plain file list no case flag follows the count, and items keep the
// server's order.
#pragma once

#include <cstdint>

#include "records/CMOXFileListObj.h"

class CMOXAnalyzeRiskFileListObj : public CMOXFileListObj {
public:
    static constexpr uint32_t kMinWireSize = CMOXFileListObj::kMinWireSize + 1 + 8;

    CMOXAnalyzeRiskFileListObj() = default;
    // The file item's fields, unscored.
    explicit CMOXAnalyzeRiskFileListObj(const CMOXFileListObj* item);
    void CopyFromFileListObj(const CMOXFileListObj& item);
    // Deep copies through the wire form: score and custom field values too.
    CMOXAnalyzeRiskFileListObj* Clone() const;
    void CopyFrom(const CMOXAnalyzeRiskFileListObj& other);

    // The base fields, then the scored byte and the score. A record read
    // always has a custom field value list (empty when the wire had none).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    bool m_scored = false;
    double m_riskScore = 0.0;
};

class CMOXAnalyzeRiskFileList : public CMOXFileList {
public:
    CMOXAnalyzeRiskFileList() = default;

    CMOXAnalyzeRiskFileListObj* FetchMOXAnalyzeRiskFileListObjAt(uint32_t index) const;
    // Unscored copies of the file entries (not repositories) of a plain list.
    void AddObjectsFromFileList(const CMOXFileList* list);
    // 0xFFFFFFFF when there is no such item.
    uint32_t GetBranchFileIDForIndex(uint32_t index) const;
    void SetRiskScoreForIndex(uint32_t index, double score);
    // A shared item that is not its share's base and names that base: true
    // with the base's path.
    bool GetBaseShareInfo(uint32_t index, CZQString& path) const;

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // False, and the list unchanged, for the count -1 or a count past the
    // bytes that remain; false when an item did not read completely (the
    // items read before it stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
};
