// Shelves on the server: listing, creating or editing and deleting shelves,
// uploading a file into a shelf, getting a shelved file's contents back and
// removing a file from a shelf. Optional records travel behind a presence
// byte; a record the message read is owned by it, one a caller set stays the
// caller's unless adopted.
#pragma once

#include <cstdint>

#include "records/CMOXShelf.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestGen.h"

// Type 1786: mainline, u32 shelf id, u8 include shared, u8 all owners, shelf
// name, owner name, branch.
class CMOXRequestGetShelfList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1786;
    CMOXRequestGetShelfList();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_shelfId = 0xFFFFFFFFu;
    uint8_t m_includeShared = 0;
    uint8_t m_allOwners = 0;
    CZQString m_shelfName;
    CZQString m_ownerName;
    CZQString m_branch;
};

// Type 1786: u8 presence and the shelf list (each shelf with its files).
class CMOXRequestGetShelfListResp : public CZQRequestResponse {
public:
    CMOXRequestGetShelfListResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXShelfList> m_shelves;
};

// Type 1787: mainline, u8 presence and the shelf's members, the user names
// to share with. Plain reply.
class CMOXRequestAddEditShelf : public CZQRequest {
public:
    static constexpr uint16_t kType = 1787;
    CMOXRequestAddEditShelf();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    CZQOptionalRecord<CMOXShelf> m_shelf;
    CZQStringList m_shareWithUsers;
};

// Type 1788: u32 shelf id, mainline, shelf name, owner name. Plain reply.
class CMOXRequestDeleteShelf : public CZQRequest {
public:
    static constexpr uint16_t kType = 1788;
    CMOXRequestDeleteShelf();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_shelfId = 0xFFFFFFFFu;
    CZQString m_mainline;
    CZQString m_shelfName;
    CZQString m_ownerName;
};

// Type 1789: the file-transfer fields, u32 shelf id, shelf name, branch,
// repository path, relative path, file name, version text, i32 end-of-line
// format, i32 file type, u8 get original, u8 get latest, u8 replace. The
// local file's contents follow; a symbolic link sends its target text.
class CMOXRequestShelveFile : public CZQRequestFileTransfer, protected CMOXUploadLinkSupport {
public:
    static constexpr uint16_t kType = 1789;
    CMOXRequestShelveFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // A new request with the same fields (and the same local file to send).
    CMOXRequestShelveFile* CloneFields() const;

    uint32_t m_shelfId = 0xFFFFFFFFu;
    CZQString m_shelfName;
    CZQString m_branch;
    CZQString m_repositoryPath;
    CZQString m_relativePath;
    CZQString m_shelfFileName;
    CZQString m_versionText;
    int32_t m_eolFormat = 0;
    int32_t m_fileType = 1;
    uint8_t m_getOriginal = 0;
    uint8_t m_getLatest = 0;
    uint8_t m_replace = 0;
};

// Type 1789: the file-transfer fields (the version asked for, when any),
// version text, i32 file type, u32 first and second metadata ids.
class CMOXRequestShelveFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestShelveFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_versionText;
    int32_t m_fileType = 1;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
};

// Type 1790: mainline, u32 shelf id, u8 end-of-line format, u8 presence and
// the shelf file's members.
class CMOXRequestUnshelveFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1790;
    CMOXRequestUnshelveFile();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_shelfId = 0xFFFFFFFFu;
    uint8_t m_eolFormat = 1;
    CZQOptionalRecord<CMOXShelfFile> m_shelfFile;
};

// Type 1790: the file-transfer fields (the shelved contents), local
// directory, u32 first and second metadata ids.
class CMOXRequestUnshelveFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestUnshelveFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_localDirectory;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
};

// Type 1791: u32 shelf id, u8 delete empty shelf, u8 presence and the shelf
// file's members, mainline, version text. Plain reply.
class CMOXRequestDeleteShelvedFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1791;
    CMOXRequestDeleteShelvedFile();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_shelfId = 0xFFFFFFFFu;
    uint8_t m_deleteEmptyShelf = 0;
    CZQOptionalRecord<CMOXShelfFile> m_shelfFile;
    CZQString m_mainline;
    CZQString m_versionText;
};
