// Shadow folders: folders on the server machine that the server keeps filled
// with the current files of one repository and branch. A record describes one
// shadow folder; the list holds those the server reports, with the
// end-of-line format that a new shadow folder starts with.
#pragma once

#include <cstdint>

#include "records/MOX_Constants.h"
#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Wire form, in member order: three strings, u32 number, u32 timestamp kind,
// u32 end-of-line format, u8 recursive.
class CShadowFolderStub {
public:
    // Smallest wire form: three empty strings, three u32 and a byte.
    static constexpr uint32_t kMinWireSize = 3 * 4 + 3 * 4 + 1;
    static constexpr uint32_t kNoNumber = 0xFFFFFFFFu;

    CShadowFolderStub();
    // The branch stays empty.
    CShadowFolderStub(const CZQString& shadowPath, const CZQString& repository, uint32_t number,
                      FileDate fileDate, eEOLFormat eolFormat, bool recursive);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Reads the seven fields; false when the buffer ended early.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_shadowPath;
    CZQString m_repository;
    CZQString m_branch;
    uint32_t m_number = kNoNumber;
    FileDate m_fileDate = kFileDateCurrent;
    eEOLFormat m_eolFormat = kEOLWindows;
    bool m_recursive = false;
};

// Owning list of shadow folders, 1-based. Sorted insertion and Sort order by
// repository, then branch (both ignoring case), then shadow path (bytes).
class CShadowFolderStubList : public USortedList {
public:
    CShadowFolderStubList();
    CShadowFolderStubList(const CShadowFolderStubList&) = delete;
    CShadowFolderStubList& operator=(const CShadowFolderStubList&) = delete;
    ~CShadowFolderStubList() override;

    CompareResult Compare(void* a, void* b) const override;

    // Deletes every record, last to first, and removes the entries.
    void EmptyListAndDeleteContents();
    // Appends and takes ownership; false for null.
    bool AddShadowFolderStub(CShadowFolderStub* stub);

    // 1-based; null for 0 or past the end.
    const CShadowFolderStub* FetchShadowFolderStubAt(uint32_t index) const;
    CShadowFolderStub* FetchNonConstShadowFolderStubAt(uint32_t index);
    // The first record whose shadow path equals path ignoring case; null if none.
    const CShadowFolderStub* GetShadowFolderByServerPath(const CZQString& path) const;

    // u32 default end-of-line format, u32 count, then the records.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the records by those read, in wire order. False (and no records)
    // when the count is more than the bytes left can hold or a record ends early.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    eEOLFormat m_defaultEOLFormat = kEOLUnix;
};
