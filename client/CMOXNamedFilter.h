// A named filter: a rule list with a name, an owner, a public flag and a
// search-recursively flag, stored on the server and sent inside the
// filtered file-list requests.
//
// Wire form: the record base (u32 record id, bool modified, bool deleted),
// the name, u32 owner user id (0xFFFFFFFF none), u8 public, u8 recursive,
// then the rule list.
#pragma once

#include <cstdint>

#include "client/CMOXRule.h"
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

    CMOXRuleList& Rules() { return m_rules; }
    const CMOXRuleList& Rules() const { return m_rules; }

    CZQString m_name;
    uint32_t m_ownerUserID = kNoOwner;
    bool m_public = true;
    bool m_recursive = false;

private:
    CMOXRuleList m_rules;
};
