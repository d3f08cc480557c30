// The user's client options as the desktop client keeps them: the options
// record with its keys in the user's client settings file, and the option
// groups the server imposes. A required group (flag set) keeps the server's
// values: its setters change nothing, and an ordinary save leaves the user's
// own values in the file, so that they return when the requirement is
// lifted. A default group seeds the options once and is saved as the user's.
//
// Booleans are stored "true" or "false" and read true only for "true"
// ("Compression": "on" or "off"); numbers in decimal; a missing key leaves
// the built-in default. A settings file the store cannot read back whole (a
// NUL byte, a line without ":") is reported and never written over.
#pragma once

#include <cstdint>

#include "records/CMOXDefaultUserOptions.h"

class CZQRegistry;

// One flag per option group: set while the server imposes the group.
class CMOXRequiredOptionsBools {
public:
    static constexpr int kGroupCount = CMOXDefaultUserOptions::kGroupCount;

    virtual ~CMOXRequiredOptionsBools() = default;
    void Reset();
    bool ExistAnyRequiredOptions() const;
    bool Get(int group) const { return group >= 0 && group < kGroupCount && m_flags[group]; }
    void Set(int group, bool on) {
        if (group >= 0 && group < kGroupCount) m_flags[group] = on;
    }

private:
    bool m_flags[kGroupCount] = {};
};

class CMOXUserOptions : public CMOXBaseUserOptions {
public:
    using Group = CMOXDefaultUserOptions::Group;

    explicit CMOXUserOptions(bool populate);
    ~CMOXUserOptions() override;


    // The guarded setters: nothing changes while the field's group is required.
    void SetCompressTransactions(bool v) override;
    void SetViewHTMLReportsInExternalBrowser(bool v) override;
    void SetBrowser(const CZQString& v) override;
    void SetAutoRefresh(bool v) override;
    void SetAutoRefreshMin(int32_t v) override;
    void SetEOLFormat(eEOLFormat v) override;
    void SetFileComparison(MOXComparisonMethod v) override;
    void SetDialogDefaults(const CMOXDialogDefaults& v) override;
    void SetClientGuiffyHeapSize(int16_t v) override;
    void SetGuiffyLanguage(const CZQString& v) override;
    void SetToolTipSettings(const CMOXToolTipShowOptions& v) override;
    void SetThumbnailTextSettings(const CMOXThumbnailTextShowOptions& v) override;
    void SetResetGuiffyToolbars(bool v) override;
    void SetHideSnapshotBranches(bool v) override;
    void SetShowHiddenBranches(bool v) override;
    void SetUndoListRecursively(bool v) override;
    void SetUndoListRecursivelyRepo(bool v) override;
    void SetAlwaysCreateLocalDir(bool v) override;
    void SetMSWordSideBySide(bool v) override;
    void SetViewerEditorTabWidth(int32_t v) override;
    void SetDoubleClickOption(eDoubleClickUserOption v) override;
    void SetProxyServerUserOption(eProxyUserOption v) override;
    void SetSpecificProxyName(const CZQString& v) override;
    void SetCompressProxyFileTransfers(bool v) override;
    void SetFileManagerCommand(const CZQString& v) override;
    void SetDragAndDropSourceViewOption(eDragAndDropSourceOption v) override;
    void SetCodeReviewerDiffAlgorithmOption(eCodeReviewerDiffAlgorithm v) override;
    void SetCodeReviewerDiffIgnoreCaseOption(bool v) override;
    void SetCodeReviewerDiffIgnoreWhitespaceOption(bool v) override;
    void SetCodeReviewerDiffIgnoreWhitespaceAmountOption(bool v) override;
    // Takes the items; the layout of each required menu stays the old one.
    void SetContextMenuItems(CMOXContextMenuItems* items) override;

    // Merges every group the defaults record gives at this level (the
    // groups' members copied directly; the flag of each set for level 2).
    virtual void ApplyDefaultUserOptions(const CMOXDefaultUserOptions* defaults,
                                         eDefaultUserOptionsDefaultness level);
    // The keyed options from the settings file; always true.
    bool ReadFromRegistry(const CZQRegistry& registry);
    // Clears every required flag, then reads the settings file again.
    bool DeleteRequiredsAndReadFromRegistry(const CZQRegistry& registry);
    // Writes the keyed options; the values of required groups only with
    // writeRequired. False when a key could not be stored or the file is
    // malformed (it is then left as it is).
    bool WriteToRegistry(CZQRegistry& registry, bool writeRequired);

    // The dialog defaults the file holds, with this record's groups that
    // are not required (all with writeRequired) put over them.
    bool WriteDialogDefaultsToRegistry(CZQRegistry& registry, bool writeRequired) const;
    // The menu layouts the file holds, with the held ones over those whose
    // group is not required (all with writeRequired); nothing without items.
    bool WriteContextMenuToRegistry(CZQRegistry& registry, bool writeRequired) const;

    // False, with the file and line in error, when the store could not read
    // the file back whole, and when the file exists but cannot be read (it
    // would be written over without its keys). A missing file is fine.
    static bool CheckSettingsFile(const CZQString& path, CZQString& error);

    CMOXRequiredOptionsBools& GetRequiredOptions() { return m_required; }
    const CMOXRequiredOptionsBools& GetRequiredOptions() const { return m_required; }
    bool IsRequired(int group) const { return m_required.Get(group); }
    bool GetReceivedDefaultUserOptions() const { return m_receivedDefaults; }
    void SetReceivedDefaultUserOptions(bool v) { m_receivedDefaults = v; }

    // The dialog-default fields of an option group (first and last; none: 0).
    static bool DialogDefaultsFieldsOfGroup(int group, int& first, int& last);

private:
    // Copies the group's members from the record into this one directly.
    void CopyGroupFrom(const CMOXBaseUserOptions& from, int group);
    static void CopyDialogDefaultsGroup(CMOXDialogDefaults& to, const CMOXDialogDefaults& from, int group);

    CMOXRequiredOptionsBools m_required;
    bool m_receivedDefaults = false;
    bool m_applyingRequired = false;  // the level ApplyDefaultUserOptions applies
};
