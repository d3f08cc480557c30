// External issue-tracker messages: the server's tracker plug-ins (1781), a
// connection's filters (1779) and the issues a filter selects (1780), an
// issue's custom fields and details (1778), the fix workflow check (1783)
// and the attachments the server is to make (1782). Every request but the
// plug-in list carries the user's external tracker name and password, the
// password scrambled. Optional payloads sit behind a presence byte; lists a
// sender lends stay the sender's.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/ZQTrackerWire.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"


// Type 1781: u8 active only.
class CMOXRequestExternalIssueGetPluginList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1781;
    CMOXRequestExternalIssueGetPluginList();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_activeOnly = 0;
};
class CMOXRequestExternalIssueGetPluginListResp : public CZQRequestResponse {
public:
    CMOXRequestExternalIssueGetPluginListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXExternalIssuePluginList> m_plugins;
};

// Type 1779: login, connection name.
class CMOXRequestGetExternalIssueFilterList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1779;
    CMOXRequestGetExternalIssueFilterList();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CZQString m_connection;
};
class CMOXRequestGetExternalIssueFilterListResp : public CZQRequestResponse {
public:
    CMOXRequestGetExternalIssueFilterListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CZQStringList> m_filters;
};

// Type 1780: login, connection name, filter name.
class CMOXRequestGetExternalIssueItemList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1780;
    CMOXRequestGetExternalIssueItemList();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CZQString m_connection;
    CZQString m_filter;
};
class CMOXRequestGetExternalIssueItemListResp : public CZQRequestResponse {
public:
    CMOXRequestGetExternalIssueItemListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXExternalIssueItemList> m_items;
};

// Type 1778: login, connection name, u8 with details (1), the issue ids.
class CMOXRequestGetExternalIssueCustomFields : public CZQRequest {
public:
    static constexpr uint16_t kType = 1778;
    CMOXRequestGetExternalIssueCustomFields();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CZQString m_connection;
    uint8_t m_withDetails = 1;
    CZQOptionalRecord<CZQStringList> m_issueIDs;
};
// Reply: the custom fields, then the issue in its members form.
class CMOXRequestGetExternalIssueCustomFieldsResp : public CZQRequestResponse {
public:
    CMOXRequestGetExternalIssueCustomFieldsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXExternalIssueCustomFieldList> m_fields;
    CZQOptionalRecord<CMOXExternalIssueItem> m_issue;
};

// Type 1783: login, connection name, the issue ids, the field values.
class CMOXRequestExternalIssueValidateFixWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1783;
    CMOXRequestExternalIssueValidateFixWorkflow();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CZQString m_connection;
    CZQOptionalRecord<CZQStringList> m_issueIDs;
    CZQOptionalRecord<CMOXExternalIssueCustomFieldList> m_fieldValues;
};
// Reply: u8 valid, the explanation.
class CMOXRequestExternalIssueValidateFixWorkflowResp : public CZQRequestResponse {
public:
    CMOXRequestExternalIssueValidateFixWorkflowResp();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_valid = 0;
    CZQString m_message;
};

// Type 1782: login, u32 changelist (0xFFFFFFFF), branch, u8 to changelist,
// the attachments.
class CMOXRequestExternalIssueProcessAttachments : public CZQRequest {
public:
    static constexpr uint16_t kType = 1782;
    CMOXRequestExternalIssueProcessAttachments();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    uint32_t m_changelist = 0xFFFFFFFFu;
    CZQString m_branch;
    uint8_t m_toChangelist = 0;
    CZQOptionalRecord<CMOXExternalIssueAttachmentList> m_attachments;
};
// Reply: the attachments the server failed to make.
class CMOXRequestExternalIssueProcessAttachmentsResp : public CZQRequestResponse {
public:
    CMOXRequestExternalIssueProcessAttachmentsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXExternalIssueFailedAttachmentList> m_failed;
};
