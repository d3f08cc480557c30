// Record activation, attachment of version-control files and changelists to
// tracker items, field display names and the server's mail queue.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CFieldDisplayName.h"
#include "foundation/records/CRecordLock.h"
#include "protocol/CZQRequestGen.h"

// Type 33.
class CZQRequestChangeActivation : public CZQRequest {
public:
    static constexpr uint16_t kType = 33;
    CZQRequestChangeActivation();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_itemKind = 0;
    CAdvDynamicArray m_recordIds{4};
    int32_t m_activation = 0;
};

// The attach action lists of these requests travel in their own layouts and
// are kept as their bytes: a request's whole body after the session id.
class CZQRequestAttachActionsBase : public CZQRequest {
public:
    explicit CZQRequestAttachActionsBase(uint16_t type) : CZQRequest(type) {}
    TMOX_GEN_MESSAGE_OPS;
    CZQRawRecordBytes m_actions;
};

// Type 175.
class CZQRequestServerAttachMOXFileToDefectActions : public CZQRequestAttachActionsBase {
public:
    static constexpr uint16_t kType = 175;
    CZQRequestServerAttachMOXFileToDefectActions() : CZQRequestAttachActionsBase(kType) {}
};
class CZQRequestServerAttachMOXFileToDefectActionsResp : public CZQRequestResponse {
public:
    CZQRequestServerAttachMOXFileToDefectActionsResp();
    TMOX_GEN_MESSAGE_OPS;
    // Replaces the list by a new empty one that the response owns.
    CZQStringList* NewMOXFileList();
    CZQOptionalRecord<CZQStringList> m_files;
};

// Type 565.
class CZQRequestServerAttachMOXFileToCoreItemActions : public CZQRequestAttachActionsBase {
public:
    static constexpr uint16_t kType = 565;
    CZQRequestServerAttachMOXFileToCoreItemActions() : CZQRequestAttachActionsBase(kType) {}
};
class CZQRequestServerAttachMOXFileToCoreItemActionsResp : public CZQRequestResponse {
public:
    CZQRequestServerAttachMOXFileToCoreItemActionsResp();
    TMOX_GEN_MESSAGE_OPS;
    bool m_hasActions = false;
    CZQRawRecordBytes m_actions;
};

// Type 404.
class CZQRequestServerAttachMOXChangelistsToDefect : public CZQRequestAttachActionsBase {
public:
    static constexpr uint16_t kType = 404;
    CZQRequestServerAttachMOXChangelistsToDefect() : CZQRequestAttachActionsBase(kType) {}
};
// Parallel failure lists: entry i of each describes the i-th failure.
class CZQRequestServerAttachMOXChangelistsToDefectResp : public CZQRequestResponse {
public:
    CZQRequestServerAttachMOXChangelistsToDefectResp();
    TMOX_GEN_MESSAGE_OPS;
    void AddFailure(uint32_t idA, const CZQString& text, uint32_t idB, uint8_t flag);
    uint32_t GetFailureCount() const { return m_texts.GetCount(); }
    uint8_t GetFlagAt(uint32_t index) const;
    CZQStringList m_texts;
    CAdvDynamicArray m_idsA{4};
    CAdvDynamicArray m_idsB{4};
    CAdvDynamicArray m_flags{1};
};

// Type 564; wire order texts, A, C, flags, B.
class CZQRequestServerAttachMOXChangelistsToCoreItem : public CZQRequestAttachActionsBase {
public:
    static constexpr uint16_t kType = 564;
    CZQRequestServerAttachMOXChangelistsToCoreItem() : CZQRequestAttachActionsBase(kType) {}
};
class CZQRequestServerAttachMOXChangelistsToCoreItemResp : public CZQRequestResponse {
public:
    explicit CZQRequestServerAttachMOXChangelistsToCoreItemResp(uint16_t type = 564);
    TMOX_GEN_MESSAGE_OPS;
    void AddFailure(uint32_t idA, const CZQString& text, uint32_t idB, uint32_t idC, uint8_t flag);
    uint32_t GetFailureCount() const { return m_texts.GetCount(); }
    uint8_t GetFlagAt(uint32_t index) const;
    CZQStringList m_texts;
    CAdvDynamicArray m_idsA{4};
    CAdvDynamicArray m_idsC{4};
    CAdvDynamicArray m_flags{1};
    CAdvDynamicArray m_idsB{4};
};

// Type 713.
class CZQRequestServerAttachDetachMOXChangelistsToCoreItem : public CZQRequestAttachActionsBase {
public:
    static constexpr uint16_t kType = 713;
    CZQRequestServerAttachDetachMOXChangelistsToCoreItem() : CZQRequestAttachActionsBase(kType) {}
};
class CZQRequestServerAttachDetachMOXChangelistsToCoreItemResp
    : public CZQRequestServerAttachMOXChangelistsToCoreItemResp {
public:
    CZQRequestServerAttachDetachMOXChangelistsToCoreItemResp()
        : CZQRequestServerAttachMOXChangelistsToCoreItemResp(713) {}
};

// Type 176.
TMOX_GEN_EMPTY_REQUEST(CZQRequestGetFieldDisplayNameList, 176);
class CZQRequestGetFieldDisplayNameListResp : public CZQRequestResponse {
public:
    CZQRequestGetFieldDisplayNameListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CFieldDisplayNameList> m_list;
    CZQOptionalRecord<CRecordLock> m_lock;
};

// Type 177.
class CZQRequestSaveFieldDisplayNameList : public CZQRequest {
public:
    static constexpr uint16_t kType = 177;
    CZQRequestSaveFieldDisplayNameList();
    TMOX_GEN_MESSAGE_OPS;
    bool m_flag = false;
    CZQOptionalRecord<CFieldDisplayNameList> m_list;
};

// Type 91: the queued mail. The response's message list follows a 16-bit
// presence marker and is kept as its bytes.
TMOX_GEN_EMPTY_REQUEST(CZQRequestMailList, 91);
class CZQRequestMailListResp : public CZQRequestResponse {
public:
    CZQRequestMailListResp();
    TMOX_GEN_MESSAGE_OPS;
    bool m_hasList = false;
    CZQRawRecordBytes m_messages;
};

// Type 92: delete (true) or re-send (false) the messages with these ids.
// Answered by a plain response.
class CZQRequestMailProcess : public CZQRequest {
public:
    static constexpr uint16_t kType = 92;
    CZQRequestMailProcess();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CAdvDynamicArray> m_messageIds;
    bool m_delete = false;
};
