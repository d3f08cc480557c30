// The line-by-line annotation of a file (1741).
#pragma once

#include <cstdint>

#include "records/CMOXAnnotationLine.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

class CMOXAnnotationParameters;

// Type 1741: file path, branch, presence byte and the annotation parameters.
// Parameters a caller hands over stay the caller's; those read from a buffer
// belong to the request.
class CMOXRequestGetAnnotation : public CZQRequest {
public:
    static constexpr uint16_t kType = 1741;

    CMOXRequestGetAnnotation();
    ~CMOXRequestGetAnnotation() override;
    bool ClearRequestDetails() override;
    // A path, a branch and parameters are required.
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The request does not own them.
    void SetParameters(CMOXAnnotationParameters* parameters);
    CMOXAnnotationParameters* GetParameters() const { return m_parameters; }

    CZQString m_filePath;
    CZQString m_branch;

private:
    void DropParameters();

    CMOXAnnotationParameters* m_parameters = nullptr;
    bool m_ownsParameters = false;
};

// Type 1741: presence byte and the line list, presence byte and the event
// data list. Both are owned until a caller takes them.
class CMOXRequestGetAnnotationResp : public CZQRequestResponse {
public:
    CMOXRequestGetAnnotationResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXAnnotationLineList> m_lines;
    CZQOptionalRecord<CMOXAnnotationEventDataList> m_events;
};
