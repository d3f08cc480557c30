// Small parts of the user options: which file properties tooltips and
// thumbnail captions show, and the user's extra plug-in folders.
#pragma once

#include <cstdint>
#include <memory>

#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQRegistry;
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
    // Every flag of the other record.
    void CopyFrom(const MOXFlagRecord& other) {
        for (int i = 0; i < N; ++i) m_flags[i] = other.m_flags[i];
    }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Each flag under its key: "true" or "false", read true only for "true";
    // a missing key leaves the flag as it is.
    bool ReadFlagsFromRegistry(const CZQRegistry& registry, const char* const (&keys)[N]);
    bool WriteFlagsToRegistry(CZQRegistry& registry, const char* const (&keys)[N]) const;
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
    static const char* const kKeys[11];  // "ToolTipsShow", "ToolTipsShowFilename", ...
    CMOXToolTipShowOptions();
    ~CMOXToolTipShowOptions() override;
    // The built-in flags: shown, with the name, repository, version,
    // status, last check-in and check-out holder.
    void Reset();
    // The defaults, then the keys present; true.
    bool ReadFromRegistry(const CZQRegistry& registry);
    // Every flag; true when every key was set.
    bool WriteToRegistry(CZQRegistry& registry) const { return WriteFlagsToRegistry(registry, kKeys); }
};

class CMOXThumbnailTextShowOptions : public MOXFlagRecord<12> {
public:
    enum : int { kIcon, kFilename, kRepository, kDimensions, kVersion, kStatus, kSize, kType, kLastCheckIn,
                 kLockedBy, kCheckOutLocation, kLastModified };
    static const char* const kKeys[12];  // "ThumbnailTextShowIcon", ...
    CMOXThumbnailTextShowOptions();
    ~CMOXThumbnailTextShowOptions() override;
    // The built-in flags: the icon, the name, the dimensions, version and
    // status.
    void Reset();
    bool ReadFromRegistry(const CZQRegistry& registry);
    bool WriteToRegistry(CZQRegistry& registry) const { return WriteFlagsToRegistry(registry, kKeys); }
    // The text lines under a thumbnail: the flags set but the icon's.
    int NumberOfTextLines() const;
};

class CMOXPluginDirectory {
public:
    CMOXPluginDirectory() = default;
    explicit CMOXPluginDirectory(const CZQString& path) : m_path(path) {}
    // Copies take the kept row along.
    CMOXPluginDirectory(const CMOXPluginDirectory& other);
    CMOXPluginDirectory& operator=(const CMOXPluginDirectory& other);
    virtual ~CMOXPluginDirectory();
    // The path only.
    void CopyDataFrom(const CMOXPluginDirectory& other) { m_path = other.m_path; }
    bool BackupOurDataToAttachedObject();
    bool ForceBackupOurDataToAttachedObject();
    bool RestoreOurDataOverRequiredFromAttachedObject();
    CZQString m_path;
    bool m_required = false;  // imposed by the server; saved like the user's own
    std::unique_ptr<CMOXPluginDirectory> m_attached;  // the user's own while required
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
    // "PluginDirectories": every path followed by ";". Reading replaces the
    // list with the non-empty pieces (none when the key is missing).
    bool ReadFromRegistry(const CZQRegistry& registry);
    bool WriteToRegistry(CZQRegistry& registry) const;
    // Moves the required folders into a new list (null for an empty list).
    CMOXPluginDirectoryList* ExtractRequiredOptionsFromList();
    // A default folder marks the user's folder of the same path (case
    // counts) or is appended; required sets the mark.
    void ApplyDefaultSettingsList(const CMOXPluginDirectoryList* defaults, bool required);
    // Each required folder keeps a fresh copy of itself, not required.
    void ForceBackupRequiredOptions();
};
