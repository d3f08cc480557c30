// Change objects: the versions of one file that belong to a change (mainline,
// branch, file, start and end version, versions to leave out), and their
// owning list.
#pragma once

#include <cstdint>

#include "records/MOX_Constants.h"
#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CAdvDynamicArray;

class CMOXChangeObject {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    // Bytes of the wire form with empty texts and no versions to ignore.
    static constexpr uint32_t kMinWireSize = 4 + 4 + 4 + 4 + 4 + 4 + 1 + 2;

    CMOXChangeObject();
    // The versions to ignore are copied.
    CMOXChangeObject(const CZQString& mainline, const CZQString& branch, uint32_t branchFileID,
                     const CZQString& filePath, uint32_t startVersion, uint32_t endVersion,
                     enumMOXFileType fileType, const CAdvDynamicArray* versionsToIgnore);
    CMOXChangeObject(const CMOXChangeObject&) = delete;
    CMOXChangeObject& operator=(const CMOXChangeObject&) = delete;
    virtual ~CMOXChangeObject();

    CMOXChangeObject* Clone() const;
    void CopyFrom(const CMOXChangeObject& other);

    void SetVersionToIgnoreWhenTrackingChanges(uint32_t version);
    void UnSetVersionToIgnoreWhenTrackingChanges(uint32_t version);
    bool IsVersionToIgnoreWhenTrackingChanges(uint32_t version) const;
    bool IsAnyVersionToIgnoreWhenTrackingChanges() const;

    // Mainline, branch, branch file id, file path, start and end version, a
    // presence byte and the versions to ignore, file type (int16). Reading
    // returns false when the buffer ran out.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    const CAdvDynamicArray* GetVersionsToIgnore() const { return m_versionsToIgnore; }

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_branchFileID = kNoID;
    CZQString m_filePath;
    uint32_t m_startVersion = kNoID;
    uint32_t m_endVersion = kNoID;
    enumMOXFileType m_fileType = kMOXFileTypeUnknown;

private:
    CAdvDynamicArray* m_versionsToIgnore = nullptr;
};

// Owning, 1-based.
class CMOXChangeObjectList : public LArray {
public:
    CMOXChangeObjectList();
    CMOXChangeObjectList(const CMOXChangeObjectList&) = delete;
    CMOXChangeObjectList& operator=(const CMOXChangeObjectList&) = delete;
    ~CMOXChangeObjectList() override;

    // Takes ownership; false for null.
    bool AddChangeObject(CMOXChangeObject* change);
    const CMOXChangeObject* FetchChangeObjectAt(uint32_t index) const;
    CMOXChangeObject* FetchChangeObjectAtNonConst(uint32_t index) const;
    const CMOXChangeObject* FetchChangeObjectByBranchfileId(uint32_t id) const;
    CMOXChangeObject* FetchChangeObjectByBranchfileIdNonConst(uint32_t id) const;

    // i32 count (-1 for a null list), then the change objects.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXChangeObjectList* list, CZQReqBuffer& buffer);
    // Replaces the contents. A negative count gives false; the count is
    // bounded by the bytes that remain; when the buffer runs out inside an
    // object it is dropped and the result is false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CMOXChangeObjectList* Clone() const;
    void CopyFrom(const CMOXChangeObjectList& other);
    void EmptyListAndDeleteContents();
};
