// Record activation, attachment of version-control files and changelists to
// tracker items, field display names and the server's mail queue.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CFieldDisplayName.h"
#include "foundation/records/CRecordLock.h"
#include "records/CZQMailMessage.h"
#include "protocol/CAttachActionPayloads.h"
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

// A server attach request: its whole body is one attach action list, which
// the request owns.
template <class List, uint16_t kTypeOf>
class CZQRequestAttachActions : public CZQRequest {
public:
    static constexpr uint16_t kType = kTypeOf;
    CZQRequestAttachActions() : CZQRequest(kType) {}
    bool ClearRequestDetails() override {
        m_actions.EmptyListAndDeleteContents();
        return true;
    }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override {
        m_actions.WriteMembersToReqBuffer(buffer);
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override {
        m_actions.EmptyListAndDeleteContents();
        m_actions.ReadMembersFromReqBuffer(buffer);
        return 0;
    }
    List m_actions;
};

// Type 175.
class CZQRequestServerAttachMOXFileToDefectActions
    : public CZQRequestAttachActions<CAttachMOXFileToDefectList, 175> {};
class CZQRequestServerAttachMOXFileToDefectActionsResp : public CZQRequestResponse {
public:
    CZQRequestServerAttachMOXFileToDefectActionsResp();
    TMOX_GEN_MESSAGE_OPS;
    // Replaces the list by a new empty one that the response owns.
    CZQStringList* NewMOXFileList();
    CZQOptionalRecord<CZQStringList> m_files;
};

// Type 565.
class CZQRequestServerAttachMOXFileToCoreItemActions
    : public CZQRequestAttachActions<CAttachMOXFileToCoreItemList, 565> {};
class CZQRequestServerAttachMOXFileToCoreItemActionsResp : public CZQRequestResponse {
public:
    CZQRequestServerAttachMOXFileToCoreItemActionsResp();
    TMOX_GEN_MESSAGE_OPS;
    // Present when the reply carried a list.
    bool m_hasActions = false;
    CAttachMOXFileToCoreItemList m_actions;
};

// Type 404.
class CZQRequestServerAttachMOXChangelistsToDefect
    : public CZQRequestAttachActions<CAttachMOXChangelistToDefectList, 404> {};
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
class CZQRequestServerAttachMOXChangelistsToCoreItem
    : public CZQRequestAttachActions<CAttachMOXChangelistToCoreItemList, 564> {};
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
class CZQRequestServerAttachDetachMOXChangelistsToCoreItem
    : public CZQRequestAttachActions<CAttachDetachMOXChangelistToCoreItemList, 713> {};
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
// presence marker; a read list is owned.
TMOX_GEN_EMPTY_REQUEST(CZQRequestMailList, 91);
class CZQRequestMailListResp : public CZQRequestResponse {
public:
    CZQRequestMailListResp();
    TMOX_GEN_MESSAGE_OPS;
    // False when the reply ends before its presence marker or inside the list
    // (the list is then dropped).
    bool IsComplete() const { return m_complete; }
    CZQOptionalRecord<CZQMailMessageList> m_messages;

private:
    bool m_complete = true;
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
