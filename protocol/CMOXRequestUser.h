// The user messages: add or change a user (1539), remove one (1540), list the
// server's users in full (1541), list the users of the global user directory
// (1629), make directory users users of this server (1630) and the users'
// pictures (1838).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXUserDetail.h"
#include "records/CVRUser.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"

// Type 1539. Each value follows a set byte (1 store it, 0 keep the stored
// one); the passwords travel scrambled.
class CMOXRequestSetUserInfo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1539;

    CMOXRequestSetUserInfo();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the request read from a buffer was cut.
    bool IsComplete() const { return m_complete; }

    CZQString m_userName;
    bool m_newUser = false;
    bool m_passwordSet = false;
    CZQString m_password;  // never logged
    bool m_noteSet = false;
    CZQString m_note;
    bool m_firstNameSet = false;
    CZQString m_firstName;
    bool m_initialsSet = false;
    CZQString m_initials;
    bool m_lastNameSet = false;
    CZQString m_lastName;
    bool m_trackerUserSet = false;
    CZQString m_trackerUser;
    bool m_trackerPasswordSet = false;
    CZQString m_trackerPassword;  // never logged
    bool m_companySet = false;
    CZQString m_company;
    bool m_companyAddressSet = false;
    CZQString m_companyAddress;
    bool m_phonesSet = false;
    CPhoneNumberList m_phones;
    bool m_emailsSet = false;
    CEmailList m_emails;
    uint8_t m_reserved1 = 0;
    int16_t m_reserved2 = 0;
    uint32_t m_reserved3 = 0xFFFFFFFFu;
    bool m_renamed = false;
    CZQString m_previousUserName;
    bool m_externalUserSet = false;
    CZQString m_externalUser;
    bool m_externalPasswordSet = false;
    CZQString m_externalPassword;  // never logged

private:
    bool m_complete = true;
};

// Type 1540: string user name.
class CMOXRequestRemoveUser : public CZQRequest {
public:
    static constexpr uint16_t kType = 1540;

    CMOXRequestRemoveUser();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
};

// Type 1541: string user name (empty for all), the user ids (4-byte items,
// left empty by the client).
class CMOXRequestGetUserList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1541;

    CMOXRequestGetUserList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
    CAdvDynamicArray m_userIds{4};
};

// Type 1541: u8 presence and the user list, u8 presence and the server's
// timestamps.
class CMOXRequestGetUserListResp : public CZQRequestResponse {
public:
    CMOXRequestGetUserListResp();
    ~CMOXRequestGetUserListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut or held users that could not be read.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXUserDetailList> m_users;
    std::unique_ptr<CVRDateTimeList> m_serverTimestamps;

private:
    bool m_complete = true;
};

// Type 1629: no fields.
class CMOXRequestGetGlobalUserList : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1629;

    CMOXRequestGetGlobalUserList() : CZQRequestNoFields(kType) {}
};

// Type 1629: u8 presence and the directory's users.
class CMOXRequestGetGlobalUserListResp : public CZQRequestResponse {
public:
    CMOXRequestGetGlobalUserListResp();
    ~CMOXRequestGetGlobalUserListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CVRUserList> m_users;

private:
    bool m_complete = true;
};

// Type 1630: u8 presence and the user names to take over.
class CMOXRequestRetrieveGlobalUsers : public CZQRequest {
public:
    static constexpr uint16_t kType = 1630;

    CMOXRequestRetrieveGlobalUsers();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_namesPresent = false;
    CZQStringList m_userNames;
};

// Type 1838: the user names (string list).
class CMOXRequestGetUserPhotos : public CZQRequest {
public:
    static constexpr uint16_t kType = 1838;

    CMOXRequestGetUserPhotos();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQStringList m_userNames;
};

// Type 1838: u8 presence and the pictures, one string list per user.
class CMOXRequestGetUserPhotosResp : public CZQRequestResponse {
public:
    CMOXRequestGetUserPhotosResp();
    ~CMOXRequestGetUserPhotosResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CZQStringListList> m_photos;

private:
    bool m_complete = true;
};
