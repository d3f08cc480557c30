/*
 * Fills the option record with its built-in defaults and carries it through a request buffer. The
 * defaults go in through the virtual setters, so a derived record that overrides a setter sees the
 * value when it is populated after construction. Writing and reading are a matched pair: both must
 * handle the same fields in the same order and at the same widths, or every later field is
 * misread. The context-menu layouts are the one optional part, sent behind a presence byte and
 * owned by the record.
 */
#include "records/CMOXBaseUserOptions.h"

#include "foundation/wire/CZQReqBuffer.h"

// PopulateDefaultValues reads this at each call, so a change reaches records populated afterwards,
// not those already filled.
eEOLFormat g_DefaultEOLFormat = kEOLUnix;

CMOXBaseUserOptions::CMOXBaseUserOptions(bool populate) {
    // During construction virtual calls stay in this class, so the setters called from here are
    // the ones of this class, even for a derived record.
    if (populate) CMOXBaseUserOptions::PopulateDefaultValues();
}

CMOXBaseUserOptions::~CMOXBaseUserOptions() = default;

void CMOXBaseUserOptions::SetContextMenuItems(CMOXContextMenuItems* items) {
    // Resetting a unique_ptr with the pointer it already holds would delete the object and leave
    // the record pointing at freed memory, so passing the current items back does nothing.
    if (items != m_contextMenuItems.get()) m_contextMenuItems.reset(items);
}

void CMOXBaseUserOptions::PopulateDefaultValues() {
    SetDialogDefaults(CMOXDialogDefaults());
    {
        // The local list is filled first and handed over complete; the setter copies from it, so
        // it can end with the block.
        CMOXViewEditSettingsList list;
        list.PopulateDefaultValues();
        SetViewEditSettings(list);
    }
    {
        CMOXDiffMergeSettingsList list;
        list.PopulateDefaultValues();
        SetDiffMergeSettings(list);
    }
    SetToolTipSettings(CMOXToolTipShowOptions());
    SetThumbnailTextSettings(CMOXThumbnailTextShowOptions());
    {
        CMOXExtensionFilterList list;
        list.PopulateDefaultValues();
        SetExtensionFilters(list);
    }
    // A record without context-menu items stays without them. Otherwise a new object takes over
    // the contents and plug-in pointers of the held one, and just the branch, repository and file
    // groups are emptied.
    if (m_contextMenuItems) {
        auto items = std::make_unique<CMOXContextMenuItems>();
        items->CopyFrom(m_contextMenuItems.get());
        items->CopyPluginPointersFrom(m_contextMenuItems.get());
        items->GetBranchItems().Clear();
        items->GetRepositoryItems().Clear();
        items->GetFileItems().Clear();
        // The copying must be finished by now, since this call deletes the old items that were the
        // source. The release passes ownership to the record.
        SetContextMenuItems(items.release());
    }
    SetCompressTransactions(false);
    SetViewHTMLReportsInExternalBrowser(false);
    SetOverrideHostname(CZQString());
    SetBrowser(CZQString());
    SetAutoRefresh(false);
    // Set even though auto refresh is off, so turning on the flag alone gives 5 rather than the 0
    // of an unpopulated record.
    SetAutoRefreshMin(5);
    SetEOLFormat(g_DefaultEOLFormat);
    SetFileComparison(kCompareByTimestamp);
    SetIntegratedJavaRuntimePath(CZQString());
    SetIntegratedGuiffyPath(CZQString());
    SetClientGuiffyHeapSize(128);
    SetGuiffyLanguage(CZQString());
    SetResetGuiffyToolbars(true);
    SetHideSnapshotBranches(false);
    SetShowHiddenBranches(false);
    SetUndoListRecursively(true);
    SetUndoListRecursivelyRepo(false);
    SetAlwaysCreateLocalDir(false);
    SetMSWordSideBySide(false);
    SetViewerEditorQFont(CZQString(kDefaultViewerEditorFont));
    SetViewerEditorTabWidth(8);
    SetViewerEditorUseSyntaxHighlighting(true);
    SetViewerEditorSyntaxHighlightingFileSizeCheck(true);
    // This limit, the two highlighting flags above and the hyperlink option below are set here but
    // do not travel in the request buffer.
    SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(1024);
    SetDoubleClickOption(kDoubleClickEditIfCheckedOut);
    SetDragAndDropSourceViewOption(kDragAndDropAsk);
    SetFileManagerCommand(CZQString());
    SetProxyServerUserOption(kProxyUseDefault);
    SetSpecificProxyName(CZQString());
    SetCompressProxyFileTransfers(false);
    SetCodeReviewerDiffAlgorithmOption(kDiffAlgorithmNormal);
    SetCodeReviewerDiffIgnoreCaseOption(false);
    SetCodeReviewerDiffIgnoreWhitespaceOption(false);
    SetCodeReviewerDiffIgnoreWhitespaceAmountOption(false);
    SetOpenHyperlinksInExistingWindow(false);
}

bool CMOXBaseUserOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const {
    buffer += m_compressTransactions;
    buffer += m_viewHTMLReportsInExternalBrowser;
    buffer += m_overrideHostname;
    buffer += m_browser;
    buffer += m_autoRefresh;
    buffer += static_cast<int>(m_autoRefreshMin);
    // Enum values go out as shorts, so each must fit 16 bits; i16() in the reader widens them
    // again.
    buffer += static_cast<short>(m_eolFormat);
    buffer += static_cast<short>(m_fileComparison);
    buffer += m_javaRuntimePath;
    buffer += m_guiffyPath;
    buffer += static_cast<short>(m_guiffyHeapSize);
    buffer += m_guiffyLanguage;
    m_dialogDefaults.WriteMembersToReqBuffer(buffer);
    m_viewEdit.WriteMembersToReqBuffer(buffer, omitNoDefault);
    m_diffMerge.WriteMembersToReqBuffer(buffer, omitNoDefault);
    m_toolTips.WriteMembersToReqBuffer(buffer);
    m_thumbnailText.WriteMembersToReqBuffer(buffer);
    m_extensionFilters.WriteMembersToReqBuffer(buffer);
    m_pluginDirectories.WriteMembersToReqBuffer(buffer);
    buffer += m_resetGuiffyToolbars;
    buffer += m_hideSnapshotBranches;
    buffer += m_showHiddenBranches;
    buffer += m_undoListRecursively;
    buffer += m_undoListRecursivelyRepo;
    buffer += m_alwaysCreateLocalDir;
    buffer += m_msWordSideBySide;
    buffer += m_viewerEditorFont;
    buffer += static_cast<int>(m_viewerEditorTabWidth);
    buffer += static_cast<short>(m_doubleClick);
    buffer += m_fileManagerCommand;
    buffer += static_cast<short>(m_dragAndDrop);
    buffer += static_cast<short>(m_proxyOption);
    buffer += m_specificProxyName;
    buffer += m_compressProxyTransfers;
    if (m_contextMenuItems) {
        // The byte tells the reader whether a layout block follows: 1 and the block, or 0 and
        // straight on to the review options.
        buffer += static_cast<char>(1);
        m_contextMenuItems->WriteMembersToReqBuffer(buffer);
    } else {
        buffer += static_cast<char>(0);
    }
    buffer += static_cast<short>(m_reviewDiffAlgorithm);
    buffer += m_reviewIgnoreCase;
    buffer += m_reviewIgnoreWhitespace;
    buffer += m_reviewIgnoreWhitespaceAmount;
    return true;
}

// Assigns the members directly, without the setters, so an overriding setter does not hear of
// values that arrive this way. On failure the members read so far keep their new values.
bool CMOXBaseUserOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    // GetDetail stands left of && so that it runs even after an earlier failure; with ok first,
    // one failure would skip all later reads. One failure still makes the final result false.
    auto flag = [&](bool& v) { ok = buffer.GetDetail(&v) && ok; };
    auto text = [&](CZQString& v) { ok = buffer.GetDetail(v) && ok; };
    auto i16 = [&]() {
        short v = 0;
        ok = buffer.GetDetail(&v) && ok;
        return static_cast<int32_t>(v);
    };
    auto i32 = [&]() {
        int v = 0;
        ok = buffer.GetDetail(&v) && ok;
        return static_cast<int32_t>(v);
    };

    flag(m_compressTransactions);
    flag(m_viewHTMLReportsInExternalBrowser);
    text(m_overrideHostname);
    text(m_browser);
    flag(m_autoRefresh);
    m_autoRefreshMin = i32();
    m_eolFormat = static_cast<eEOLFormat>(i16());
    m_fileComparison = static_cast<MOXComparisonMethod>(i16());
    text(m_javaRuntimePath);
    text(m_guiffyPath);
    m_guiffyHeapSize = static_cast<int16_t>(i16());
    text(m_guiffyLanguage);
    ok = m_dialogDefaults.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_viewEdit.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_diffMerge.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_toolTips.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_thumbnailText.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_extensionFilters.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_pluginDirectories.ReadMembersFromReqBuffer(buffer) && ok;
    flag(m_resetGuiffyToolbars);
    flag(m_hideSnapshotBranches);
    flag(m_showHiddenBranches);
    flag(m_undoListRecursively);
    flag(m_undoListRecursivelyRepo);
    flag(m_alwaysCreateLocalDir);
    flag(m_msWordSideBySide);
    text(m_viewerEditorFont);
    m_viewerEditorTabWidth = i32();
    m_doubleClick = static_cast<eDoubleClickUserOption>(i16());
    text(m_fileManagerCommand);
    m_dragAndDrop = static_cast<eDragAndDropSourceOption>(i16());
    m_proxyOption = static_cast<eProxyUserOption>(i16());
    text(m_specificProxyName);
    flag(m_compressProxyTransfers);
    char present = 0;
    ok = buffer.GetDetail(&present) && ok;
    if (present != 0) {
        // An object already held is refilled in place, so pointers from GetContextMenuItems stay
        // valid in this case.
        if (!m_contextMenuItems) m_contextMenuItems = std::make_unique<CMOXContextMenuItems>();
        ok = m_contextMenuItems->ReadMembersFromReqBuffer(buffer) && ok;
    } else {
        // The sender had no items, so the ones held here are deleted to match.
        m_contextMenuItems.reset();
    }
    m_reviewDiffAlgorithm = static_cast<eCodeReviewerDiffAlgorithm>(i16());
    flag(m_reviewIgnoreCase);
    flag(m_reviewIgnoreWhitespace);
    flag(m_reviewIgnoreWhitespaceAmount);
    return ok;
}
