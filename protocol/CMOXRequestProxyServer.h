// Caching proxy server messages: listing (1724), adding or changing one
// (1725) and removing some (1726). The last two are answered with a plain
// response.
#pragma once

#include <cstdint>

#include "records/CMOXProxyServerItem.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1724: string proxy name (empty asks for all).
class CMOXRequestGetProxyServerItemList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1724;

    CMOXRequestGetProxyServerItemList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_proxyName;
};

// Type 1724: u8 presence and the proxy list, u8 presence and the server's
// cache timestamps. The response owns both when it read them.
class CMOXRequestGetProxyServerItemListResp : public CZQRequestResponse {
public:
    CMOXRequestGetProxyServerItemListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXProxyServerItemList> m_list;
    CZQOptionalRecord<CVRDateTimeList> m_timestamps;
};

// Type 1725: u8 is new (1 adds, 0 changes), u8 presence and the record. A
// record set with Set stays the sender's; one read from a buffer is owned.
class CMOXRequestChangeProxyServerItem : public CZQRequest {
public:
    static constexpr uint16_t kType = 1725;

    CMOXRequestChangeProxyServerItem();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_isNew = 0;
    CZQOptionalRecord<CMOXProxyServerItem> m_item;
};

// Type 1726: the record ids of the proxy servers to remove, as an array of
// 4-byte items (u32 item size, u32 count, the items).
class CMOXRequestSetProxyServerItemDeleted : public CZQRequest {
public:
    static constexpr uint16_t kType = 1726;

    CMOXRequestSetProxyServerItemDeleted();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // AddUInt32 / GetUInt32At of the array add and read the ids.
    CAdvDynamicArray m_recordIds{4};
};
