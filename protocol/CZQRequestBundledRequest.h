// Bundles: a request or response followed on the socket by its members, each
// in a frame of its own (header flag 0x20). Only the counts travel in the
// bundle's own buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/CZQRequest.h"

class CZQRequestBundledRequest : public CZQRequest {
public:
    explicit CZQRequestBundledRequest(uint16_t type = 0);
    ~CZQRequestBundledRequest() override;

    // Leaves the members in place.
    bool ClearRequestDetails() override;
    // Sets the member count from the list.
    bool ValidateRequestDetails() override;
    // u32 member count, bool bundle flag, u32 byte count, the bytes.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Appends a member (the bundle owns it); the new count.
    uint32_t AddRequest(CZQRequest* request);
    // 1-based; null when out of range.
    CZQRequest* GetRequestAt(uint32_t index) const;
    // Deletes the member at a 1-based index; nothing when there is none.
    void RemoveRequestAt(uint32_t index);
    // Takes the member at a 1-based index out and hands it to the caller;
    // null when there is none.
    std::unique_ptr<CZQRequest> TakeRequestAt(uint32_t index);
    uint32_t GetRequestCount() const { return static_cast<uint32_t>(m_members.size()); }
    // The count as last set from the list or read from a buffer.
    uint32_t GetMemberCount() const { return m_memberCount; }

    bool GetBundleFlag() const { return m_bundleFlag; }
    void SetBundleFlag(bool on) { m_bundleFlag = on; }
    std::vector<uint8_t>& GetMemberBytes() { return m_memberBytes; }
    const std::vector<uint8_t>& GetMemberBytes() const { return m_memberBytes; }

protected:
    uint32_t m_memberCount = 0;
    bool m_bundleFlag = true;
    std::vector<std::unique_ptr<CZQRequest>> m_members;
    std::vector<uint8_t> m_memberBytes;
};

class CZQRequestBundledRequestResponse : public CZQRequestResponse {
public:
    explicit CZQRequestBundledRequestResponse(uint16_t type = 0);
    ~CZQRequestBundledRequestResponse() override;

    bool ClearRequestDetails() override;
    // Sets the member count from the list.
    bool ValidateRequestDetails() override;
    // The response fields, then u32 member count.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Appends a member response (owned) and updates the count; returns it.
    CZQRequestResponse* AddResponse(CZQRequestResponse* response);
    // 1-based; null when out of range.
    CZQRequestResponse* GetResponseAt(uint32_t index) const;
    uint32_t GetResponseCount() const { return static_cast<uint32_t>(m_members.size()); }
    // The count as last set from the list or read from a buffer: the number of
    // member frames that follow a received bundle.
    uint32_t GetMemberCount() const { return m_memberCount; }

protected:
    uint32_t m_memberCount = 0;
    std::vector<std::unique_ptr<CZQRequestResponse>> m_members;
};
