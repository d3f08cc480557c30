// The code review settings a repository carries: whether files checked in or
// added there may, may not or must join a code review.
// Wire form: i32 check-in option, i32 add option. The list: u32 count, then
// each settings' two numbers, kept in the order read.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQReqBuffer;

class CMOXCodeReviewRepoSettings {
public:
    // The words the property command accepts: "enable", "disable", "require".
    enum CodeReviewOption : int32_t { kEnable = 1, kDisable = 2, kRequire = 3 };

    virtual ~CMOXCodeReviewRepoSettings() = default;
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXCodeReviewRepoSettings* Clone() const { return new CMOXCodeReviewRepoSettings(*this); }
    void CopyFrom(const CMOXCodeReviewRepoSettings& other) { *this = other; }
    bool operator==(const CMOXCodeReviewRepoSettings& o) const {
        return m_onCheckin == o.m_onCheckin && m_onAddFiles == o.m_onAddFiles;
    }
    bool operator!=(const CMOXCodeReviewRepoSettings& o) const { return !(*this == o); }

    int32_t m_onCheckin = kEnable;
    int32_t m_onAddFiles = kEnable;
};

// Owning list in the order added or read.
class CMOXCodeReviewRepoSettingsList : public LList {
public:
    CMOXCodeReviewRepoSettingsList() = default;
    CMOXCodeReviewRepoSettingsList(const CMOXCodeReviewRepoSettingsList&) = delete;
    CMOXCodeReviewRepoSettingsList& operator=(const CMOXCodeReviewRepoSettingsList&) = delete;
    ~CMOXCodeReviewRepoSettingsList() override;

    // Appends and owns; false for null.
    bool AddCodeReviewRepoSettings(CMOXCodeReviewRepoSettings* settings);
    const CMOXCodeReviewRepoSettings* FetchCodeReviewRepoSettingsAt(uint32_t index) const;
    CMOXCodeReviewRepoSettings* FetchCodeReviewRepoSettingsAtNonConst(uint32_t index);
    void EmptyListAndDeleteContents();
    void CopyFrom(const CMOXCodeReviewRepoSettingsList& other);
    CMOXCodeReviewRepoSettingsList* Clone() const;
    // Empties the list first; as many settings as the bytes that remain hold.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
};
