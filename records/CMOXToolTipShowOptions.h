// Small parts of the user options: which file properties tooltips and
// thumbnail captions show, and the user's extra plug-in folders.
#pragma once

#include <cstdint>

#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// A fixed row of flags written as one bool each, in order.
template <int N>
class MOXFlagRecord {
public:
    static constexpr int kCount = N;
    virtual ~MOXFlagRecord() = default;
    bool Get(int i) const { return i >= 0 && i < N && m_flags[i]; }
    void Set(int i, bool on) {
        if (i >= 0 && i < N) m_flags[i] = on;
    }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool operator==(const MOXFlagRecord& other) const {
        for (int i = 0; i < N; ++i)
            if (m_flags[i] != other.m_flags[i]) return false;
        return true;
    }

protected:
    bool m_flags[N] = {};
};

class CMOXToolTipShowOptions : public MOXFlagRecord<11> {
public:
    enum : int { kShow, kFilename, kRepository, kVersion, kStatus, kSize, kType, kLastCheckIn, kLockedBy,
                 kCheckOutLocation, kLastModified };
    CMOXToolTipShowOptions();
    ~CMOXToolTipShowOptions() override;
};

class CMOXThumbnailTextShowOptions : public MOXFlagRecord<12> {
public:
    enum : int { kIcon, kFilename, kRepository, kDimensions, kVersion, kStatus, kSize, kType, kLastCheckIn,
                 kLockedBy, kCheckOutLocation, kLastModified };
    CMOXThumbnailTextShowOptions();
    ~CMOXThumbnailTextShowOptions() override;
};

class CMOXPluginDirectory {
public:
    CMOXPluginDirectory() = default;
    explicit CMOXPluginDirectory(const CZQString& path) : m_path(path) {}
    virtual ~CMOXPluginDirectory();
    CZQString m_path;
};

class CMOXPluginDirectoryList : public MOXOwnedRowArray<CMOXPluginDirectory> {
public:
    CMOXPluginDirectoryList() = default;
    ~CMOXPluginDirectoryList() override;

    bool AddPluginDir(CMOXPluginDirectory* dir) { return AppendRow(dir); }
    CMOXPluginDirectory* FetchPluginDirAtNonConst(uint32_t index) const { return RowAt(index); }
    // The first folder with exactly this path, or null.
    CMOXPluginDirectory* FindPluginDirectoryNonConst(const CZQString& path) const;
    virtual void EmptyListAndDeleteContents() { DeleteRows(); }

    // u32 count then the paths; reading replaces the list.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void CopyFrom(const CMOXPluginDirectoryList& other);
};
