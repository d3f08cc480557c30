// Issue-tracker items against the version-control history: the items with
// changes on a branch (1769), the branches holding changes attached to an
// item (1770), the file versions attached to an item (1818) and the
// track-changes list of an item's or given changes across branches (1776).
// Optional payloads sit behind a presence byte and belong to the response
// until a caller takes them.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXZQDatabaseConfiguration.h"

// Type 1769: mainline, branch, u32 table code, u8 flag.
class CMOXRequestGetZQCoreItemListForBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1769;
    CMOXRequestGetZQCoreItemListForBranch();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_tableCode = 0x64666374;
    uint8_t m_flag = 0;
};
// Reply: the item texts, then their ids (4-byte array) in the same order.
class CMOXRequestGetZQCoreItemListForBranchResp : public CZQRequestResponse {
public:
    CMOXRequestGetZQCoreItemListForBranchResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CZQStringList> m_texts;
    CZQOptionalRecord<CAdvDynamicArray> m_ids;
};

// Type 1770: mainline, the connection, u32 table code, u32 item number.
class CMOXRequestGetBranchListForZQCoreItem : public CZQRequest {
public:
    static constexpr uint16_t kType = 1770;
    CMOXRequestGetBranchListForZQCoreItem();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_mainline;
    CMOXZQDatabaseConfiguration m_connection;
    uint32_t m_tableCode = 0x64666374;
    uint32_t m_itemNumber = 0;
};
// Reply: the branch ids, then a second array this client does not read.
class CMOXRequestGetBranchListForZQCoreItemResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchListForZQCoreItemResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CAdvDynamicArray> m_branchIDs;
    CZQOptionalRecord<CAdvDynamicArray> m_second;
};

// Type 1818: mainline, item text, u32 table code, u32 item number.
class CMOXRequestGetChangeObjectListForZQCoreItem : public CZQRequest {
public:
    static constexpr uint16_t kType = 1818;
    CMOXRequestGetChangeObjectListForZQCoreItem();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_mainline;
    CZQString m_itemText;
    uint32_t m_tableCode = 0xFFFFFFFFu;
    uint32_t m_itemNumber = 0xFFFFFFFFu;
};
class CMOXRequestGetChangeObjectListForZQCoreItemResp : public CZQRequestResponse {
public:
    CMOXRequestGetChangeObjectListForZQCoreItemResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CMOXChangeObjectList> m_changes;
};

// Type 1776: branch, mainline, item text, i16 selection kind, u32
// selection, the change objects.
class CMOXRequestGetTrackChangesList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1776;
    // What selects the changes.
    enum : int16_t { kChangelist = 0, kItem = 1, kLabel = 2 };
    CMOXRequestGetTrackChangesList();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_branch;
    CZQString m_mainline;
    CZQString m_itemText;
    int16_t m_selectionKind = kChangelist;
    uint32_t m_selection = 0xFFFFFFFFu;
    CZQOptionalRecord<CMOXChangeObjectList> m_changes;
};
// Reply: u32 value, the track-changes lines.
class CMOXRequestGetTrackChangesListResp : public CZQRequestResponse {
public:
    CMOXRequestGetTrackChangesListResp();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value = 0;
    CZQOptionalRecord<CZQStringList> m_lines;
};
