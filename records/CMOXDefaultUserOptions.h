// The default client options an administrator stores on the server: every
// user option plus, per option group, whether the group carries no default, a
// default, or a required setting. The logon replies carry it.
#pragma once

#include <cstdint>

#include "records/CMOXBaseUserOptions.h"

enum eDefaultUserOptionsDefaultness : int32_t {
    kUserOptionNoDefault = 0,
    kUserOptionDefault = 1,
    kUserOptionRequired = 2,
};

class CMOXDefaultUserOptions : public CMOXBaseUserOptions {
public:
    // The option groups by number (the index of a group's required flag in
    // the user options too); their levels travel in another order (kWireOrder).
    enum Group : int {
        kServerConnection, kHelpSettings, kTextFileFormat, kFileComparison, kViewHTMLReportsInBrowser,
        kDiffMergeApplications, kGuiffyConfiguration, kMSWordConfiguration, kCodeReviewConfiguration, kViewEditFile,
        kViewEditTabWidth, kChangelistDefaults, kMergeDifferencesDefaults, kCodeReviewDefaults,
        kLocalDirectoryCreation, kGetFiles, kCheckInFiles, kCheckOutFiles, kUndoCheckOutFiles, kAddFiles,
        kAddFilesExtensions, kShelveFiles, kGeneral, kDoubleClickAction, kDragAndDropAction, kThumbnailFileDetails,
        kShowPopUpFileInformation, kPopUpFileDetails, kBranchMenu, kRepositoryMenu, kFileListMenu, kProxyServer,
        kCompressProxyTransfers, kFileManagerSettings, kPluginDirectories,
        kGroupCount
    };
    // The groups in the order their levels are written and read.
    static const Group kWireOrder[kGroupCount];

    explicit CMOXDefaultUserOptions(bool populate);
    ~CMOXDefaultUserOptions() override;

    // Keeps the "All Files" filter matching everything, drops the library and
    // executable filters, and clears every policy.
    void PopulateDefaultValues() override;

    // The base options, then the policies as i16 in the wire's group order.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // Copies through the wire form (written with the flag).
    void CopyFrom(const CMOXDefaultUserOptions& other, bool omitNoDefault);

    bool ExistsAnyRequiredOption() const;
    // The stored policy (any number read from the wire is kept).
    int32_t GetPolicy(int group) const { return group >= 0 && group < kGroupCount ? m_policies[group] : 0; }
    void SetPolicy(int group, int32_t value) {
        if (group >= 0 && group < kGroupCount) m_policies[group] = value;
    }

private:
    int32_t m_policies[kGroupCount] = {};
};
