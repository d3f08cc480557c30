// Pending changelists: creating or renaming one, adding file actions to it
// and listing the changelists of a mainline.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXChangelistEventList;
class CMOXChangelistList;

// Type 1650: mainline, u32 changelist id (0xFFFFFFFF creates a new one,
// another id renames that one), name, branch.
class CMOXRequestNewNameChangelist : public CZQRequest {
public:
    static constexpr uint16_t kType = 1650;

    CMOXRequestNewNameChangelist();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
    CZQString m_name;
    CZQString m_branch;
};

// Type 1650: u32 id of the new (or renamed) changelist.
class CMOXRequestNewNameChangelistResp : public CZQRequestResponse {
public:
    CMOXRequestNewNameChangelistResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_changelistId = 0xFFFFFFFFu;
};

// Type 1651: u8 presence and the event list, u32 changelist id, mainline.
// Plain reply.
class CMOXRequestAddEditEventInChangelist : public CZQRequest {
public:
    static constexpr uint16_t kType = 1651;

    CMOXRequestAddEditEventInChangelist();
    ~CMOXRequestAddEditEventInChangelist() override;
    // Resets the changelist id only.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The events (null when none); owned.
    CMOXChangelistEventList* GetEvents() const { return m_events.get(); }
    void SetEvents(CMOXChangelistEventList* events);

    uint32_t m_changelistId = 0xFFFFFFFFu;
    CZQString m_mainline;

private:
    std::unique_ptr<CMOXChangelistEventList> m_events;
};

// Type 1652: u8 single-changelist mode, u8 pending, mainline, user, u32
// changelist id, i32 page, i32 page size, branch, computer, i32 first sort
// key, u8 ascending, i32 second sort key, u8 ascending.
class CMOXRequestGetChangelists : public CZQRequest {
public:
    static constexpr uint16_t kType = 1652;

    CMOXRequestGetChangelists();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_singleChangelist = 0;
    uint8_t m_pending = 1;
    CZQString m_mainline;
    CZQString m_user;
    uint32_t m_changelistId = 0xFFFFFFFFu;
    int32_t m_page = 0;
    int32_t m_pageSize = 0;
    CZQString m_branch;
    CZQString m_computer;
    int32_t m_firstSortKey = -1;
    uint8_t m_firstAscending = 0;
    int32_t m_secondSortKey = -1;
    uint8_t m_secondAscending = 0;
};

// Type 1652: u8 presence and the changelist list, i32 total count.
class CMOXRequestGetChangelistsResp : public CZQRequestResponse {
public:
    CMOXRequestGetChangelistsResp();
    ~CMOXRequestGetChangelistsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Null when the reply carries no list; owned.
    CMOXChangelistList* GetChangelists() const { return m_changelists.get(); }
    void SetChangelists(CMOXChangelistList* list);
    // Hands the list over to the caller.
    CMOXChangelistList* ReleaseChangelists() { return m_changelists.release(); }

    int32_t m_totalCount = 0;

private:
    std::unique_ptr<CMOXChangelistList> m_changelists;
};
