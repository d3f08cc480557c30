/*
 * Writes and reads the fields of the requests that set, remove and list users or fetch global
 * users and photos, along with several of the replies. Readers follow the writers' field order,
 * mostly through small helpers that test how many bytes are left and return false when a field
 * cannot be read. The set request and the replies gather such failures in m_complete, because the
 * readers themselves return 0 in any case. Lists in replies are read into a temporary object and
 * handed over only once they are whole. Passwords take a separate path through an encrypting
 * writer and a decrypting reader.
 */
#include "protocol/CMOXRequestUser.h"

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// The result says whether the byte was there, not whether the flag is set. Any nonzero byte counts
// as set, so 2 reads as true; at the end of the buffer both the flag and the result are false.
bool ReadFlag(CZQReqBuffer& buffer, bool& flag) {
    unsigned char b = 0;
    const bool ok = buffer.GetRemaining() >= 1 && buffer.GetDetail(&b);
    flag = ok && b != 0;
    return ok;
}

// The text is emptied first, so a failed read leaves an empty string and not the value of an
// earlier read.
bool ReadText(CZQReqBuffer& buffer, CZQString& text) {
    text = CZQString();
    return buffer.GetRemaining() >= 4 && buffer.GetDetail(text);
}

// A scrambled password; false, with nothing read, when its bytes are not all
// there.
bool ReadPassword(CZQReqBuffer& buffer, CZQString& password) {
    password = CZQString();
    const uint32_t at = buffer.GetCursor();
    unsigned int length = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&length)) return false;
    // The length has already been taken, so GetRemaining covers the password bytes alone: a length
    // of 10 passes with 10 bytes left and fails with 6.
    const bool whole = length <= buffer.GetRemaining();
    // The length was only looked at. The decrypting read has to start at the length again, so the
    // cursor goes back before it is called.
    buffer.SetCursor(at);
    if (!whole) return false;
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, password);
    return true;
}

// An optional server timestamp list; false when it cannot be read.
bool ReadTimestamps(CZQReqBuffer& buffer, std::unique_ptr<CVRDateTimeList>& out) {
    if (buffer.GetRemaining() < 1) return false;
    // A presence byte of 0 is a success that leaves the output pointer untouched, so the caller
    // must reset it beforehand, as CMOXRequestGetUserListResp does.
    if (!ZQReadU8(buffer)) return true;
    auto timestamps = std::make_unique<CVRDateTimeList>();
    if (buffer.GetRemaining() < 4 || !timestamps->ReadFromReqBuffer(buffer)) return false;
    out = std::move(timestamps);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestSetUserInfo::CMOXRequestSetUserInfo() : CZQRequest(kType) {}

// Each value is written even when its Set flag is false. The sequence of fields therefore never
// depends on the flags, and the reader can take them in one fixed chain.
int CMOXRequestSetUserInfo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    buffer += m_newUser;
    buffer += m_passwordSet;
    // ReadPassword decrypts what is written here, so a password field must not be added with a
    // plain +=.
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    buffer += m_noteSet;
    buffer += m_note;
    buffer += m_firstNameSet;
    buffer += m_firstName;
    buffer += m_initialsSet;
    buffer += m_initials;
    buffer += m_lastNameSet;
    buffer += m_lastName;
    buffer += m_trackerUserSet;
    buffer += m_trackerUser;
    buffer += m_trackerPasswordSet;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_trackerPassword);
    buffer += m_companySet;
    buffer += m_company;
    buffer += m_companyAddressSet;
    buffer += m_companyAddress;
    buffer += m_phonesSet;
    m_phones.WriteToReqBuffer(buffer);
    buffer += m_emailsSet;
    m_emails.WriteToReqBuffer(buffer);
    // The casts fix the widths at 1, 2 and 4 bytes, the 7 bytes that the reader tests for as one
    // block.
    buffer += static_cast<unsigned char>(m_reserved1);
    buffer += static_cast<short>(m_reserved2);
    buffer += static_cast<unsigned int>(m_reserved3);
    buffer += m_renamed;
    buffer += m_previousUserName;
    buffer += m_externalUserSet;
    buffer += m_externalUser;
    buffer += m_externalPasswordSet;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_externalPassword);
    return 0;
}

int CMOXRequestSetUserInfo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Emptied up front because the chain below may stop before it reaches the lists, which would
    // leave phones and e-mails of an earlier read in place.
    m_phones.EmptyListAndDeleteContents();
    m_emails.EmptyListAndDeleteContents();
    // The chain stops at the first field that cannot be read, and its order is the wire order, so
    // a new field must go at the same place here and in the writer. Fields behind the break are
    // not touched: if the buffer ends after m_note, m_firstNameSet becomes false, while
    // m_firstName and the later texts keep what they held. The closing test for 7 bytes covers the
    // three reserved fields read next.
    bool ok = ReadText(buffer, m_userName) && ReadFlag(buffer, m_newUser) && ReadFlag(buffer, m_passwordSet) &&
              ReadPassword(buffer, m_password) && ReadFlag(buffer, m_noteSet) && ReadText(buffer, m_note) &&
              ReadFlag(buffer, m_firstNameSet) && ReadText(buffer, m_firstName) &&
              ReadFlag(buffer, m_initialsSet) && ReadText(buffer, m_initials) &&
              ReadFlag(buffer, m_lastNameSet) && ReadText(buffer, m_lastName) &&
              ReadFlag(buffer, m_trackerUserSet) && ReadText(buffer, m_trackerUser) &&
              ReadFlag(buffer, m_trackerPasswordSet) && ReadPassword(buffer, m_trackerPassword) &&
              ReadFlag(buffer, m_companySet) && ReadText(buffer, m_company) &&
              ReadFlag(buffer, m_companyAddressSet) && ReadText(buffer, m_companyAddress) &&
              ReadFlag(buffer, m_phonesSet) && m_phones.ReadFromReqBuffer(buffer) &&
              ReadFlag(buffer, m_emailsSet) && m_emails.ReadFromReqBuffer(buffer) && buffer.GetRemaining() >= 7;
    if (ok) {
        unsigned char r1 = 0;
        short r2 = 0;
        unsigned int r3 = 0;
        // These three results need no check, since the chain above succeeds only with at least 7
        // bytes left.
        buffer.GetDetail(&r1);
        buffer.GetDetail(&r2);
        buffer.GetDetail(&r3);
        m_reserved1 = r1;
        m_reserved2 = r2;
        m_reserved3 = r3;
        ok = ReadFlag(buffer, m_renamed) && ReadText(buffer, m_previousUserName) &&
             ReadFlag(buffer, m_externalUserSet) && ReadText(buffer, m_externalUser) &&
             ReadFlag(buffer, m_externalPasswordSet) && ReadPassword(buffer, m_externalPassword);
    }
    // True only when the last password was read too. A short buffer shows here and not in the
    // return value.
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRemoveUser::CMOXRequestRemoveUser() : CZQRequest(kType) {}

bool CMOXRequestRemoveUser::ClearRequestDetails() {
    m_userName.Empty(0);
    return true;
}

int CMOXRequestRemoveUser::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    return 0;
}

int CMOXRequestRemoveUser::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // ReadText empties the name before reading, so a reused request does not keep an earlier
    // user's name when the buffer is short.
    ReadText(buffer, m_userName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserList::CMOXRequestGetUserList() : CZQRequest(kType) {}

bool CMOXRequestGetUserList::ClearRequestDetails() {
    m_userName.Empty(0);
    // Assigning a new array also restores the item size of 4, which a read may have changed.
    m_userIds = CAdvDynamicArray(4);
    return true;
}

int CMOXRequestGetUserList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    m_userIds.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    ReadText(buffer, m_userName);
    const bool read = buffer.GetRemaining() >= 8 && m_userIds.ReadFromReqBuffer(buffer);
    // An array that did not read, has no items or has items of another size is replaced by an
    // empty one with 4-byte items. The count is tested before the item size, so the size is asked
    // only of an array that holds something. Three items of 8 bytes, for example, are dropped as a
    // whole.
    if (!read || m_userIds.GetCount() == 0 || m_userIds.GetItemSize(1) != 4) m_userIds = CAdvDynamicArray(4);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserListResp::CMOXRequestGetUserListResp() : CZQRequestResponse(CMOXRequestGetUserList::kType) {}
CMOXRequestGetUserListResp::~CMOXRequestGetUserListResp() = default;

bool CMOXRequestGetUserListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_users.reset();
    m_serverTimestamps.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetUserListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_users ? 1 : 0);
    if (m_users) m_users->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_serverTimestamps ? 1 : 0);
    if (m_serverTimestamps) m_serverTimestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_users.reset();
    m_serverTimestamps.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXUserDetailList> users(new CMOXUserDetailList());
        if (!users->ReadFromReqBuffer(buffer)) return 0;
        m_users = std::move(users);
    }
    // The timestamps come last, so their result decides whether the reply is complete. If they
    // break off, m_users stays filled although m_complete is false.
    m_complete = ReadTimestamps(buffer, m_serverTimestamps);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetGlobalUserListResp::CMOXRequestGetGlobalUserListResp()
    : CZQRequestResponse(CMOXRequestGetGlobalUserList::kType) {}
CMOXRequestGetGlobalUserListResp::~CMOXRequestGetGlobalUserListResp() = default;

bool CMOXRequestGetGlobalUserListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_users.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetGlobalUserListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_users ? 1 : 0);
    if (m_users) m_users->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetGlobalUserListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_users.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRUserList> users(new CVRUserList());
        if (!users->ReadFromReqBuffer(buffer)) return 0;
        m_users = std::move(users);
    }
    // Also reached when the presence byte is 0, so a null m_users in a complete reply means that
    // no list was sent.
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRetrieveGlobalUsers::CMOXRequestRetrieveGlobalUsers() : CZQRequest(kType) {}

bool CMOXRequestRetrieveGlobalUsers::ClearRequestDetails() {
    m_namesPresent = false;
    m_userNames.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestRetrieveGlobalUsers::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The flag decides, not the list: names held while it is false are not sent, and a true flag
    // with no names sends an empty list. Set both together.
    buffer += static_cast<unsigned char>(m_namesPresent ? 1 : 0);
    if (m_namesPresent) m_userNames.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestRetrieveGlobalUsers::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    // The length test comes first so that no byte is read at the end of the buffer; an empty
    // buffer counts as no names.
    m_namesPresent = buffer.GetRemaining() >= 1 && ZQReadU8(buffer) != 0;
    if (m_namesPresent) m_userNames.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserPhotos::CMOXRequestGetUserPhotos() : CZQRequest(kType) {}

bool CMOXRequestGetUserPhotos::ClearRequestDetails() {
    m_userNames.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetUserPhotos::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // No presence byte here, unlike in CMOXRequestRetrieveGlobalUsers: the list is written even
    // when empty, and the reader starts with it directly.
    m_userNames.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserPhotos::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    m_userNames.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserPhotosResp::CMOXRequestGetUserPhotosResp() : CZQRequestResponse(CMOXRequestGetUserPhotos::kType) {}

CMOXRequestGetUserPhotosResp::~CMOXRequestGetUserPhotosResp() = default;

bool CMOXRequestGetUserPhotosResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_photos.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetUserPhotosResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_photos ? 1 : 0);
    if (m_photos) m_photos->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserPhotosResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_photos.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto photos = std::make_unique<CZQStringListList>();
        // The count check runs first, and when it fails the list read is skipped. Either failure
        // frees the temporary list and leaves the reply incomplete with m_photos null.
        if (!ZQPeekCountFits(buffer, 4) || !photos->ReadFromReqBuffer(buffer)) return 0;
        m_photos = std::move(photos);
    }
    // A presence byte of 0 ends here as well. Since m_photos is null both then and after a failed
    // read, only m_complete tells the two apart.
    m_complete = true;
    return 0;
}
