// A named filter: a rule list with a name, an owner, a public flag and a
// search-recursively flag, stored on the server and sent inside the
// filtered file-list requests.
//
// Wire form: the record base (u32 record id, bool modified, bool deleted),
// the name, u32 owner user id (0xFFFFFFFF none), u8 public, u8 recursive,
// then the rule list.
#pragma once

#include <cstdint>

#include "records/CMOXRule.h"
#include "foundation/containers/USortedList.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CMOXNamedFilter : public CItemToTrack {
public:
    static constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

    CMOXNamedFilter();
    ~CMOXNamedFilter() override;
    CMOXNamedFilter(const CMOXNamedFilter&) = delete;
    CMOXNamedFilter& operator=(const CMOXNamedFilter&) = delete;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CItemToTrack* CloneItemToTrack() const override { return Clone(); }
    const char* GetDescriptor(CZQString& out) override;

    // A copy through the wire form; the caller owns it.
    CMOXNamedFilter* Clone() const;
    void CopyFrom(const CMOXNamedFilter& other);

    // A rule other than the local file status rule, which the server applies.
    bool IsFilterUsingServerSideFiltering() const;
    // A local file status rule, which the client applies.
    bool IsFilterUsingClientSideFiltering() const;
    // Whether a recursive file view through this filter may refresh by
    // itself: not with a text, event match, label match or tracker item
    // number rule, a list field rule short of all items, or a user rule
    // short of the current user or all users.
    bool AllowRecursiveAutoRefresh() const;
    // The rules that stand for the current user get this name and id, and
    // the rules are put cheapest first.
    void PreCalculateData(const CZQString& userName, uint32_t userID) { m_rules.PreCalculateData(userName, userID); }
    // Both rule lists are equal (false for null).
    bool CompareFilters(const CMOXNamedFilter* other) const {
        return other && m_rules.CompareRuleLists(&other->m_rules);
    }
    // Whether a rule restricts a custom field marked for deletion among the
    // definitions; false without definitions or rules.
    bool GetDoesFilterContainDeletedCustomFields(const CMOXCustomFieldList* customFields) const {
        return customFields && m_rules.GetCount() > 0 && m_rules.GetDoesRuleListContainDeletedCustomFields(customFields);
    }

    CMOXRuleList& Rules() { return m_rules; }
    const CMOXRuleList& Rules() const { return m_rules; }

    CZQString m_name;
    uint32_t m_ownerUserID = kNoOwner;
    bool m_public = true;
    bool m_recursive = false;

private:
    CMOXRuleList m_rules;
};

// Owning list of named filters, sorted by name (ascending) unless told
// otherwise. Wire form: i32 count (-1 for no list), then each filter's
// members.
class CMOXNamedFilterList : public CMOXItemToTrackList {
public:
    static constexpr int32_t kSortByName = 1;
    static constexpr int32_t kSortByOwner = 2;
    static constexpr int32_t kSortByPublic = 3;

    CMOXNamedFilterList();
    ~CMOXNamedFilterList() override;
    CMOXNamedFilterList(const CMOXNamedFilterList&) = delete;
    CMOXNamedFilterList& operator=(const CMOXNamedFilterList&) = delete;

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override { return new CMOXNamedFilter(); }
    CItemToTrackList* NewItemToTrackList() const override { return new CMOXNamedFilterList(); }
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Writes a missing list as the count -1.
    static bool WriteToReqBuffer(const CMOXNamedFilterList* list, CZQReqBuffer& buffer);
    // Replaces the contents; false for the count -1.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    // Takes ownership when added. Without checks the filter is appended;
    // with them a name (ignoring case) may not repeat among the public
    // filters and those of one owner, and the filter goes to its sorted
    // place behind its equals. False (the caller keeps it) when refused.
    bool AddMOXNamedFilterToList(CMOXNamedFilter* filter, bool checkUnique);
    // The first public filter or filter of the owner (every filter for
    // 0xFFFFFFFF) with the name, ignoring case; null when none.
    CMOXNamedFilter* FindMOXNamedFilter(const CZQString& name, uint32_t ownerUserID) const;
    // The first public filter or filter of the owner with the record id.
    CMOXNamedFilter* FindMOXNamedFilter(uint32_t recordID, uint32_t ownerUserID) const;
    // 1-based; null out of range.
    CMOXNamedFilter* FetchMOXNamedFilterAt(uint32_t position) const;
    void GetPublicPrivateFilterNumbers(uint32_t& publicCount, uint32_t& privateCount) const;

    // Deep copies of the other list's filters replace this list's.
    void CopyFrom(const CMOXNamedFilterList& other);
    // A new owning list of deep copies (the base's Clone shares items).
    CMOXNamedFilterList* Clone() const;

private:
    void Append(CMOXNamedFilter* filter, uint32_t position);
};
