// The files of a repository changed within a time range, with the event that
// changed each one and the users named by the events (1661).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// One user of the reply's user list, in the full user record layout (record
// base, names, password, notes, company, flags, phone numbers, e-mail
// addresses, an empty reserved record list, former passwords, former user
// names and further fields). Only the names and the e-mail addresses are
// kept; the rest is checked and passed over. Written with empty lists except
// the e-mail addresses.
struct CMOXRangeUser {
    uint32_t m_recordId = 0xFFFFFFFFu;
    CZQString m_firstName;
    CZQString m_lastName;
    CZQString m_middleInitial;
    CZQString m_userName;
    std::vector<CZQString> m_emails;

    // The last name, ", " when first and last are both given, the first
    // name, then a blank and the middle initial when there is one.
    CZQString GetLastFirstName() const;

    void Write(CZQReqBuffer& buffer) const;
    // False when the record is cut, a count cannot fit in the bytes that
    // remain, or the reserved record list is not empty.
    bool Read(CZQReqBuffer& buffer);
};

// The user list: i32 count, i16 sort order, i32 sort key, i32 secondary
// key, u32 item kind, bool owning, i16 secondary order, then the users.
class CMOXRangeUserList {
public:
    static constexpr uint32_t kItemKind = 0x6C737573;  // 'lsus'

    void Write(CZQReqBuffer& buffer) const;
    // Appends the users read; false when the list is cut or its count
    // cannot fit in the bytes that remain (the users read stay).
    bool Read(CZQReqBuffer& buffer);
    // The user whose user name equals name ignoring case, or null.
    const CMOXRangeUser* FindUserByLoginName(const CZQString& name) const;

    std::vector<CMOXRangeUser> m_users;
};

// Type 1661: u8 recursive, repository, branch, u8 regular expression, file
// pattern, start, end (date-times), u32 result limit.
class CMOXRequestGetFileListByEventTimeStampRange : public CZQRequest {
public:
    static constexpr uint16_t kType = 1661;

    CMOXRequestGetFileListByEventTimeStampRange();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_recursive = false;
    CZQString m_repository;
    CZQString m_branch;
    bool m_regularExpression = false;
    CZQString m_filePattern;
    CVRDateTime m_start;
    CVRDateTime m_end;
    uint32_t m_resultLimit = 0;
};

// Type 1661: u8 presence and the file list, u8 presence and the user list,
// u8 presence and the event list (event i changed file i). Owns what it
// read; a list that does not read completely is dropped.
class CMOXRequestGetFileListByEventTimeStampRangeResp : public CZQRequestResponse {
public:
    CMOXRequestGetFileListByEventTimeStampRangeResp();
    ~CMOXRequestGetFileListByEventTimeStampRangeResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXFileList> m_files;
    std::unique_ptr<CMOXRangeUserList> m_users;
    std::unique_ptr<CMOXEventList> m_events;

private:
    bool m_complete = true;
};
