// The code review settings a repository carries: whether a review is asked
// for on check-in and on adding files.
#pragma once

#include <cstdint>

class CZQReqBuffer;

// Code review modes of a repository: 1 enabled, 2 disabled, 3 required.
class CMOXCodeReviewRepoSettings {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool operator==(const CMOXCodeReviewRepoSettings& o) const {
        return m_onCheckin == o.m_onCheckin && m_onAddFiles == o.m_onAddFiles;
    }

    int32_t m_onCheckin = 1;
    int32_t m_onAddFiles = 1;
};
