// The file extensions and the file and folder names that a recursive add
// skips. Entries compare ignoring case; "*" and "?" make an entry a pattern.
#pragma once

#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXFileExclusionManager {
public:
    // Texts of at most this many characters are accepted.
    static constexpr unsigned int kMaxExclusionTextChars = 255;

    CMOXFileExclusionManager() = default;
    CMOXFileExclusionManager(const CMOXFileExclusionManager&) = delete;
    CMOXFileExclusionManager& operator=(const CMOXFileExclusionManager&) = delete;
    virtual ~CMOXFileExclusionManager() = default;

    // "*.obj;*.ncb": false (nothing changed) for an invalid or too long text.
    bool SetExcludedFileExtensions(const CZQString& text);
    // "bin;.DS_Store": false for an invalid or too long text (nothing
    // changed), and for a piece "*" or "*.*" (the name list is then empty).
    bool SetExcludedFileAndDirNames(const CZQString& text);
    void GetExcludedFileExtensions(CZQString& out) const;
    void GetExcludedFileAndDirNames(CZQString& out) const;

    // Names are bare file or folder names, not paths.
    bool ShouldFileBeExcludedOnAdd(const CZQString& name) const;
    bool ShouldExcludeBasedOnExtension(const CZQString& name) const;
    bool ShouldExcludeBasedOnName(const CZQString& name) const;
    bool ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const;

    // Two strings: the extension text, then the name text. A text that the
    // setters refuse leaves the previous list in place.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    uint32_t GetExtensionCount() const { return m_extensions.GetCount(); }
    uint32_t GetNameCount() const { return m_names.GetCount(); }

private:
    CVRComparisonStringList m_extensions;
    CVRComparisonStringList m_names;
};
