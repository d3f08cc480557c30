// Issue-tracker item messages beside the item fetch for attaching (1554):
// the repositories' integration settings (1658), the tracker's names for
// its renamable terms (1765), everything the item browser lists for one
// item type (1638), the user's security on an item type (1784), an item's
// fix rules (1649), saving pending fix events (1657), removing changelist
// links (1713) and the tracker's own view form of a defect (1706). Tracker
// passwords travel scrambled.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CListOfFieldDropdownList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/ZQTrackerWire.h"
#include "records/CMOXDetachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"
#include "records/CMOXZQProEvent.h"
#include "records/CRepositoryObj.h"

// Type 1658: branch, the repository paths.
class CMOXRequestGetRepoVUDurIntegrationSettings : public CZQRequest {
public:
    static constexpr uint16_t kType = 1658;
    CMOXRequestGetRepoVUDurIntegrationSettings();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_branch;
    CZQStringList m_repositories;
};
// Reply: a text, strings, the integration records.
class CMOXRequestGetRepoVUDurIntegrationSettingsResp : public CZQRequestResponse {
public:
    CMOXRequestGetRepoVUDurIntegrationSettingsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_text;
    CZQStringList m_strings;
    CMOXZQProRepositoryIntegrationList m_integrations;
};

// Type 1765: the connection.
class CMOXRequestGetZQFieldDisplayNameList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1765;
    CMOXRequestGetZQFieldDisplayNameList();
    TMOX_GEN_MESSAGE_OPS;
    CMOXZQDatabaseConfiguration m_connection;
};
class CMOXRequestGetZQFieldDisplayNameListResp : public CZQRequestResponse {
public:
    CMOXRequestGetZQFieldDisplayNameListResp();
    TMOX_GEN_MESSAGE_OPS;
    CMOXFieldDisplayNameList m_names;
};

// Type 1638: u8 security wanted, u32 table code, login, the connection.
class CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration : public CZQRequest {
public:
    static constexpr uint16_t kType = 1638;
    CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_securityWanted = 0;
    uint32_t m_tableCode = 0x64666374;
    CMOXTrackerLogin m_login;
    CMOXZQDatabaseConfiguration m_connection;
};
// Reply (with the server cookie): u8 signature required, the id array, then
// behind 16-bit words the security, items, filters, column settings and
// renamable terms.
class CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_signatureRequired = 0;
    CAdvDynamicArray m_ids;
    CZQOptionalRecord<CZQSecurityInfoList> m_security;
    CZQOptionalRecord<CMOXExpandedZQCoreItemRecordList> m_items;
    CZQOptionalRecord<CMOXZQDefectFilterList> m_filters;
    CZQOptionalRecord<CMOXZQDefectColumnUserSettings> m_columns;
    CZQOptionalRecord<CMOXZQDefectRenamableFields> m_terms;
};

// Type 1784: u32 table code, login, the connection.
class CMOXRequestFetchZQCoreItemSecurity : public CZQRequest {
public:
    static constexpr uint16_t kType = 1784;
    CMOXRequestFetchZQCoreItemSecurity();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_tableCode = 0x64666374;
    CMOXTrackerLogin m_login;
    CMOXZQDatabaseConfiguration m_connection;
};
// Reply (with the server cookie): u8 signature required, 16-bit word and the
// security list.
class CMOXRequestFetchZQCoreItemSecurityResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchZQCoreItemSecurityResp();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_signatureRequired = 0;
    CZQOptionalRecord<CZQSecurityInfoList> m_security;
};

// Type 1648: login, the connection.
class CMOXRequestFetchDefectEventForVUDurIntegration : public CZQRequest {
public:
    static constexpr uint16_t kType = 1648;
    CMOXRequestFetchDefectEventForVUDurIntegration();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CMOXZQDatabaseConfiguration m_connection;
};
// Reply (with the server cookie): i16 presence and the workflow event with
// its display information (the full form), u8 flag, u32 value.
class CMOXRequestFetchDefectEventForVUDurIntegrationResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchDefectEventForVUDurIntegrationResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXZQProEventWithDisplayInfo> m_event;
    uint8_t m_flag = 0;
    uint32_t m_value = 0;
};

// Type 1649: login, the connection, i32 item number.
class CMOXRequestFetchDefectSpecificDataForVUDurIntegration : public CZQRequest {
public:
    static constexpr uint16_t kType = 1649;
    CMOXRequestFetchDefectSpecificDataForVUDurIntegration();
    TMOX_GEN_MESSAGE_OPS;
    CMOXTrackerLogin m_login;
    CMOXZQDatabaseConfiguration m_connection;
    int32_t m_itemNumber = 0;
};
// Reply (with the server cookie): u8 flag, two date-times, 16-bit word and
// the allowed values per field.
class CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp();
    TMOX_GEN_MESSAGE_OPS;
    uint8_t m_flag = 0;
    CVRDateTime m_firstDate;
    CVRDateTime m_secondDate;
    CZQOptionalRecord<CListOfFieldDropdownList> m_fieldValues;
};

// Type 1657: 16-bit word and the fix actions, u8 to changelist, u32
// changelist (0xFFFFFFFF), branch. Answered by a plain response.
class CMOXRequestSaveBrindelEventActions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1657;
    CMOXRequestSaveBrindelEventActions();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXFixDefectActionList> m_fixActions;
    uint8_t m_toChangelist = 0;
    uint32_t m_changelist = 0xFFFFFFFFu;
    CZQString m_branch;
};

// Type 1713: the detach actions, login, u8 flag (0). The reply is read as a
// plain response.
class CMOXRequestDetachMOXChangelistFromDefects : public CZQRequest {
public:
    static constexpr uint16_t kType = 1713;
    CMOXRequestDetachMOXChangelistFromDefects();
    TMOX_GEN_MESSAGE_OPS;
    CMOXDetachActionList m_detachActions;
    CMOXTrackerLogin m_login;
    uint8_t m_flag = 0;
};

// Type 1706: u32 defect id, strings, date-times (both sent empty), login,
// the connection.
class CMOXRequestFetchZQDefectViewByDefectId : public CZQRequest {
public:
    static constexpr uint16_t kType = 1706;
    CMOXRequestFetchZQDefectViewByDefectId();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_defectID = 0;
    CZQStringList m_strings;
    CVRDateTimeList m_dateTimes;
    CMOXTrackerLogin m_login;
    CMOXZQDatabaseConfiguration m_connection;
};
// Reply: a text, a date-time, the form package and the defect data (XML).
class CMOXRequestFetchZQDefectViewByDefectIdResp : public CZQRequestResponse {
public:
    CMOXRequestFetchZQDefectViewByDefectIdResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_firstText;
    CVRDateTime m_date;
    CZQString m_formPackage;
    CZQString m_defectData;
};
