// Moving a file, or a repository's files, to a workflow state. Answered with
// a plain response.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CElectronicSignature;

// Type 1702: branch, item path, version text, u32 state id, comment, u8
// recursive, u8 presence and the electronic signature.
class CMOXRequestSetState : public CZQRequest {
public:
    static constexpr uint16_t kType = 1702;

    CMOXRequestSetState();
    ~CMOXRequestSetState() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The caller's signature, not owned; null sends none.
    void AttachSignature(const CElectronicSignature* signature) { m_attachedSignature = signature; }
    // The attached signature, or the one read from the wire.
    const CElectronicSignature* GetSignature() const;

    CZQString m_branch;
    CZQString m_itemPath;
    CZQString m_version;
    uint32_t m_stateID = 1;
    CZQString m_comment;
    uint8_t m_recursive = 0;

private:
    const CElectronicSignature* m_attachedSignature = nullptr;
    std::unique_ptr<CElectronicSignature> m_readSignature;
};
