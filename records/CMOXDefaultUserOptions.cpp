#include "records/CMOXDefaultUserOptions.h"

#include "foundation/wire/CZQReqBuffer.h"

const CMOXDefaultUserOptions::Group CMOXDefaultUserOptions::kWireOrder[kGroupCount] = {
    kServerConnection,
    kHelpSettings,
    kTextFileFormat,
    kFileComparison,
    kViewHTMLReportsInBrowser,
    kDiffMergeApplications,
    kGuiffyConfiguration,
    kMSWordConfiguration,
    kViewEditFile,
    kViewEditTabWidth,
    kChangelistDefaults,
    kMergeDifferencesDefaults,
    kLocalDirectoryCreation,
    kCodeReviewDefaults,
    kGetFiles,
    kCheckInFiles,
    kCheckOutFiles,
    kUndoCheckOutFiles,
    kAddFiles,
    kAddFilesExtensions,
    kShelveFiles,
    kGeneral,
    kDoubleClickAction,
    kDragAndDropAction,
    kThumbnailFileDetails,
    kShowPopUpFileInformation,
    kPopUpFileDetails,
    kBranchMenu,
    kRepositoryMenu,
    kFileListMenu,
    kProxyServer,
    kCompressProxyTransfers,
    kFileManagerSettings,
    kPluginDirectories,
    kCodeReviewConfiguration,
};

CMOXDefaultUserOptions::CMOXDefaultUserOptions(bool populate) : CMOXBaseUserOptions(populate) {
    if (!populate) return;
    if (GetContextMenuItems() == nullptr) SetContextMenuItems(new CMOXContextMenuItems());
    CMOXDefaultUserOptions::PopulateDefaultValues();
}

CMOXDefaultUserOptions::~CMOXDefaultUserOptions() = default;

void CMOXDefaultUserOptions::PopulateDefaultValues() {
    CMOXExtensionFilterList& filters = GetExtensionFiltersNonConst();
    uint32_t i = 1;
    while (i <= filters.GetCount()) {
        CMOXExtensionFilter* f = filters.FetchFilterAtNonConst(i);
        if (f != nullptr && (f->m_description == "Library Files" || f->m_description == "Executable Files")) {
            filters.RemoveFilterAt(i);
            continue;
        }
        if (f != nullptr && f->m_description == "All Files") f->m_fileExtensions = "*";
        ++i;
    }
    for (int32_t& p : m_policies) p = kUserOptionNoDefault;
}

bool CMOXDefaultUserOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const {
    CMOXBaseUserOptions::WriteMembersToReqBuffer(buffer, omitNoDefault);
    for (Group group : kWireOrder) buffer += static_cast<short>(m_policies[group]);
    return true;
}

bool CMOXDefaultUserOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXBaseUserOptions::ReadMembersFromReqBuffer(buffer);
    for (Group group : kWireOrder) {
        short v = 0;
        ok = buffer.GetDetail(&v) && ok;
        m_policies[group] = v;
    }
    return ok;
}

void CMOXDefaultUserOptions::CopyFrom(const CMOXDefaultUserOptions& other, bool omitNoDefault) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch, omitNoDefault);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

bool CMOXDefaultUserOptions::ExistsAnyRequiredOption() const {
    for (int32_t p : m_policies)
        if (p == kUserOptionRequired) return true;
    return false;
}
