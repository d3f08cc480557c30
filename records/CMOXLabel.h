// Legacy labels: the older label form the server still keeps beside current
// labels (a name, who first applied it, when it was made, how many files
// carry it, whether it was upgraded). The label, its list (sorted by name,
// no two names equal ignoring case) and a list of such lists. The label list
// request answers in this form too.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Wire form: u32 record id, bool modified, bool marked for deletion, strings
// name and first applied by, date-time created, i32 file count, u32 record
// id again (this copy decides on reading), bool upgraded.
class CMOXLabel : public CItemToTrack {
public:
    // The list's item kind; a label itself is made with kind 0.
    static constexpr uint32_t kEntityType = 0x6D786F6Cu;  // 'mxol'

    CMOXLabel();
    CMOXLabel(const CMOXLabel&) = delete;
    CMOXLabel& operator=(const CMOXLabel&) = delete;
    ~CMOXLabel() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::CloneItemToTrack;
    CItemToTrack* CloneItemToTrack() const override;
    using CItemToTrack::GetDescriptor;
    const char* GetDescriptor(CZQString& out) override;

    CMOXLabel* Clone() const;
    void CopyFrom(const CMOXLabel& other);

    CZQString m_name;
    CZQString m_firstAppliedBy;
    CVRDateTime m_created;
    int32_t m_fileCount = 0;
    bool m_upgraded = false;
};

// Owning list of legacy labels, sorted by name ascending unless told
// otherwise. Wire form: i32 count (-1: no list), then the labels.
class CMOXLabelList : public CMOXItemToTrackList {
public:
    enum : int32_t { kColumnName = 1, kColumnFirstAppliedBy = 2, kColumnCreated = 3 };

    CMOXLabelList();
    ~CMOXLabelList() override;

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    static bool WriteToReqBuffer(const CMOXLabelList* list, CZQReqBuffer& buffer);
    // Empties the list; -1 gives false. A label whose name is already held
    // (ignoring case) is dropped; the others go to their sorted place.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    // False (the caller keeps the label) for null or a name already held.
    bool AddMOXLabelToList(CMOXLabel* label, bool sorted);
    CMOXLabel* FindMOXLabel(const CZQString& name) const;
    CMOXLabel* FetchMOXLabelAt(uint32_t index) const;
    void CopyFrom(const CMOXLabelList& other);
    // Appends clones of the other list's labels whose names are new here.
    void MergeFrom(const CMOXLabelList& other, bool sort);
};

// One legacy label list per mainline (append order); owns the lists.
class CMOXLabelListList : public LList {
public:
    CMOXLabelListList();
    CMOXLabelListList(const CMOXLabelListList&) = delete;
    CMOXLabelListList& operator=(const CMOXLabelListList&) = delete;
    ~CMOXLabelListList() override;

    bool AddMOXLabelListToList(CMOXLabelList* list);
    CMOXLabelList* FetchMOXLabelListAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXLabelListList* list, CZQReqBuffer& buffer);
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};
