// The user's client options as they travel between client and server: the
// scalar options, the dialog defaults, the per-file-type tool lists, the
// extension filters, the plug-in folders and the context-menu layouts.
// Settings-file persistence and server-required groups belong to the desktop
// client's record derived from this one.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXContextMenuItems.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXExtensionFilter.h"
#include "records/CMOXToolTipShowOptions.h"
#include "records/CMOXViewEditSettings.h"
#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// The process-wide default end-of-line format of text files (Unix here).
extern eEOLFormat g_DefaultEOLFormat;

// The numbers themselves are written to the request buffer, so renumbering would change what the
// other side understands. Timestamp comparison is both the initial and the populated default.
enum MOXComparisonMethod : int32_t { kCompareByTimestamp = 0, kCompareByTimestampAndCRC = 1 };
// The initial value and the built-in default differ: an unpopulated record holds kDoubleClickView,
// a populated one kDoubleClickEditIfCheckedOut. The number travels as a short.
enum eDoubleClickUserOption : int32_t { kDoubleClickView = 0, kDoubleClickEditIfCheckedOut = 1, kDoubleClickCheckOutEdit = 2 };
// An unpopulated record starts with kDragAndDropShare, while PopulateDefaultValues chooses
// kDragAndDropAsk. This number, too, is part of the wire form.
enum eDragAndDropSourceOption : int32_t { kDragAndDropShare = 0, kDragAndDropMove = 1, kDragAndDropAsk = 2 };
// Travels as a short near the end of the record, after the optional context-menu block.
enum eCodeReviewerDiffAlgorithm : int32_t { kDiffAlgorithmNormal = 0, kDiffAlgorithmMinimal = 1, kDiffAlgorithmFast = 2 };

// Holds each option as a plain member, with virtual setters that a derived record can override and
// non-virtual getters. Everything is held by value except the context-menu items, which the record
// owns through a pointer and which may be absent. A new option that must travel needs a line at
// the same place in both the write and the read method.
class CMOXBaseUserOptions {
public:
    // With populate, the built-in defaults; otherwise empty and zero.
    explicit CMOXBaseUserOptions(bool populate);
    // The owned context-menu items rule out a member-by-member copy. Deleting the copy operations
    // also keeps the compiler from supplying moves, so records are passed by reference or pointer.
    CMOXBaseUserOptions(const CMOXBaseUserOptions&) = delete;
    CMOXBaseUserOptions& operator=(const CMOXBaseUserOptions&) = delete;
    // Virtual, so that a derived record can be deleted through a pointer to this class.
    virtual ~CMOXBaseUserOptions();

    // Setters, in slot order; each stores (or copies) its argument.
    virtual void SetCompressTransactions(bool v) { m_compressTransactions = v; }
    virtual void SetViewHTMLReportsInExternalBrowser(bool v) { m_viewHTMLReportsInExternalBrowser = v; }
    virtual void SetOverrideHostname(const CZQString& v) { m_overrideHostname = v; }
    virtual void SetBrowser(const CZQString& v) { m_browser = v; }
    virtual void SetAutoRefresh(bool v) { m_autoRefresh = v; }
    // Stored without a range check and independent of the auto-refresh flag; changing one leaves
    // the other as it is.
    virtual void SetAutoRefreshMin(int32_t v) { m_autoRefreshMin = v; }
    virtual void SetEOLFormat(eEOLFormat v) { m_eolFormat = v; }
    virtual void SetFileComparison(MOXComparisonMethod v) { m_fileComparison = v; }
    virtual void SetIntegratedJavaRuntimePath(const CZQString& v) { m_javaRuntimePath = v; }
    virtual void SetIntegratedGuiffyPath(const CZQString& v) { m_guiffyPath = v; }
    virtual void SetDialogDefaults(const CMOXDialogDefaults& v) { m_dialogDefaults = v; }
    // 16 bits wide, like its wire form, so the largest value it can hold is 32767.
    virtual void SetClientGuiffyHeapSize(int16_t v) { m_guiffyHeapSize = v; }
    virtual void SetGuiffyLanguage(const CZQString& v) { m_guiffyLanguage = v; }
    // The list types are taken over with CopyFrom rather than assignment; the caller keeps its own
    // list and stays responsible for it.
    virtual void SetViewEditSettings(const CMOXViewEditSettingsList& v) { m_viewEdit.CopyFrom(v); }
    virtual void SetDiffMergeSettings(const CMOXDiffMergeSettingsList& v) { m_diffMerge.CopyFrom(v); }
    virtual void SetToolTipSettings(const CMOXToolTipShowOptions& v) { m_toolTips = v; }
    virtual void SetThumbnailTextSettings(const CMOXThumbnailTextShowOptions& v) { m_thumbnailText = v; }
    virtual void SetExtensionFilters(const CMOXExtensionFilterList& v) { m_extensionFilters.CopyFrom(v); }
    // PopulateDefaultValues does not call this one, so resetting a record to its defaults keeps
    // the folders set here.
    virtual void SetPluginDirectories(const CMOXPluginDirectoryList& v) { m_pluginDirectories.CopyFrom(v); }
    // Deletes the items held and takes ownership of the new ones (may be null).
    virtual void SetContextMenuItems(CMOXContextMenuItems* items);
    virtual void SetResetGuiffyToolbars(bool v) { m_resetGuiffyToolbars = v; }
    virtual void SetHideSnapshotBranches(bool v) { m_hideSnapshotBranches = v; }
    virtual void SetShowHiddenBranches(bool v) { m_showHiddenBranches = v; }
    virtual void SetUndoListRecursively(bool v) { m_undoListRecursively = v; }
    virtual void SetUndoListRecursivelyRepo(bool v) { m_undoListRecursivelyRepo = v; }
    virtual void SetAlwaysCreateLocalDir(bool v) { m_alwaysCreateLocalDir = v; }
    virtual void SetMSWordSideBySide(bool v) { m_msWordSideBySide = v; }
    // The text views' font, as the desktop client describes fonts; by
    // default Courier, 10 points, normal weight, upright, a typewriter face.
    static constexpr const char* kDefaultViewerEditorFont = "Courier,10,-1,2,50,0,0,0,0,0";
    // The text is stored as given, without parsing, and travels as a string.
    virtual void SetViewerEditorQFont(const CZQString& v) { m_viewerEditorFont = v; }
    virtual void SetViewerEditorTabWidth(int32_t v) { m_viewerEditorTabWidth = v; }
    virtual void SetViewerEditorUseSyntaxHighlighting(bool v) { m_useSyntaxHighlighting = v; }
    virtual void SetViewerEditorSyntaxHighlightingFileSizeCheck(bool v) { m_syntaxHighlightingSizeCheck = v; }
    // A 64-bit value that stays local: neither wire method touches it, so a record filled from a
    // buffer keeps whatever limit it had before.
    virtual void SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(int64_t v) { m_syntaxHighlightingMaxSize = v; }
    virtual void SetDoubleClickOption(eDoubleClickUserOption v) { m_doubleClick = v; }
    virtual void SetProxyServerUserOption(eProxyUserOption v) { m_proxyOption = v; }
    virtual void SetSpecificProxyName(const CZQString& v) { m_specificProxyName = v; }
    virtual void SetCompressProxyFileTransfers(bool v) { m_compressProxyTransfers = v; }
    virtual void SetFileManagerCommand(const CZQString& v) { m_fileManagerCommand = v; }
    virtual void SetDragAndDropSourceViewOption(eDragAndDropSourceOption v) { m_dragAndDrop = v; }
    virtual void SetCodeReviewerDiffAlgorithmOption(eCodeReviewerDiffAlgorithm v) { m_reviewDiffAlgorithm = v; }
    virtual void SetCodeReviewerDiffIgnoreCaseOption(bool v) { m_reviewIgnoreCase = v; }
    virtual void SetCodeReviewerDiffIgnoreWhitespaceOption(bool v) { m_reviewIgnoreWhitespace = v; }
    virtual void SetCodeReviewerDiffIgnoreWhitespaceAmountOption(bool v) { m_reviewIgnoreWhitespaceAmount = v; }
    virtual void SetOpenHyperlinksInExistingWindow(bool v) { m_openLinksInExistingWindow = v; }
    // Every option to its built-in default (the plug-in folders stay).
    virtual void PopulateDefaultValues();

    // All options but the three syntax-highlighting ones and the hyperlink
    // option; omitNoDefault leaves out tool rows without a choice.
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const;
    // Reads in the exact order of WriteMembersToReqBuffer and returns false if any part failed.
    // Options that are not sent keep their present values: on a record built with populate false,
    // syntax highlighting is still off after a successful read.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    bool GetCompressTransactions() const { return m_compressTransactions; }
    bool GetViewHTMLReportsInExternalBrowser() const { return m_viewHTMLReportsInExternalBrowser; }
    // The string and list getters return references into the record; they must not outlive it, and
    // they show later changes made by the setters.
    const CZQString& GetOverrideHostname() const { return m_overrideHostname; }
    const CZQString& GetBrowser() const { return m_browser; }
    bool GetAutoRefresh() const { return m_autoRefresh; }
    int32_t GetAutoRefreshMin() const { return m_autoRefreshMin; }
    eEOLFormat GetEOLFormat() const { return m_eolFormat; }
    MOXComparisonMethod GetFileComparison() const { return m_fileComparison; }
    const CZQString& GetIntegratedJavaRuntimePath() const { return m_javaRuntimePath; }
    const CZQString& GetIntegratedGuiffyPath() const { return m_guiffyPath; }
    const CMOXDialogDefaults& GetDialogDefaults() const { return m_dialogDefaults; }
    int16_t GetClientGuiffyHeapSize() const { return m_guiffyHeapSize; }
    const CZQString& GetGuiffyLanguage() const { return m_guiffyLanguage; }
    const CMOXViewEditSettingsList& GetViewEditSettings() const { return m_viewEdit; }
    const CMOXDiffMergeSettingsList& GetDiffMergeSettings() const { return m_diffMerge; }
    const CMOXToolTipShowOptions& GetToolTipSettings() const { return m_toolTips; }
    const CMOXThumbnailTextShowOptions& GetThumbnailTextSettings() const { return m_thumbnailText; }
    const CMOXExtensionFilterList& GetExtensionFilters() const { return m_extensionFilters; }
    // Lets the caller edit the filters in place. Such edits bypass SetExtensionFilters, so a
    // derived class that overrides the setter is not told of them.
    CMOXExtensionFilterList& GetExtensionFiltersNonConst() { return m_extensionFilters; }
    const CMOXPluginDirectoryList& GetPluginDirectories() const { return m_pluginDirectories; }
    // The record keeps ownership, and the result is null when there are no items. The pointer ends
    // with SetContextMenuItems given other items, with PopulateDefaultValues, and with a read that
    // finds no items. Though the method is const, the items can be changed through it.
    CMOXContextMenuItems* GetContextMenuItems() const { return m_contextMenuItems.get(); }
    bool GetResetGuiffyToolbars() const { return m_resetGuiffyToolbars; }
    bool GetHideSnapshotBranches() const { return m_hideSnapshotBranches; }
    bool GetShowHiddenBranches() const { return m_showHiddenBranches; }
    bool GetUndoListRecursively() const { return m_undoListRecursively; }
    bool GetUndoListRecursivelyRepo() const { return m_undoListRecursivelyRepo; }
    bool GetAlwaysCreateLocalDir() const { return m_alwaysCreateLocalDir; }
    bool GetMSWordSideBySide() const { return m_msWordSideBySide; }
    const CZQString& GetViewerEditorQFont() const { return m_viewerEditorFont; }
    int32_t GetViewerEditorTabWidth() const { return m_viewerEditorTabWidth; }
    bool GetViewerEditorUseSyntaxHighlighting() const { return m_useSyntaxHighlighting; }
    bool GetViewerEditorSyntaxHighlightingFileSizeCheck() const { return m_syntaxHighlightingSizeCheck; }
    int64_t GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize() const { return m_syntaxHighlightingMaxSize; }
    eDoubleClickUserOption GetDoubleClickOption() const { return m_doubleClick; }
    eProxyUserOption GetProxyServerUserOption() const { return m_proxyOption; }
    const CZQString& GetSpecificProxyName() const { return m_specificProxyName; }
    bool GetCompressProxyFileTransfers() const { return m_compressProxyTransfers; }
    const CZQString& GetFileManagerCommand() const { return m_fileManagerCommand; }
    eDragAndDropSourceOption GetDragAndDropSourceViewOption() const { return m_dragAndDrop; }
    eCodeReviewerDiffAlgorithm GetCodeReviewerDiffAlgorithmOption() const { return m_reviewDiffAlgorithm; }
    bool GetCodeReviewerDiffIgnoreCaseOption() const { return m_reviewIgnoreCase; }
    bool GetCodeReviewerDiffIgnoreWhitespaceOption() const { return m_reviewIgnoreWhitespace; }
    bool GetCodeReviewerDiffIgnoreWhitespaceAmountOption() const { return m_reviewIgnoreWhitespaceAmount; }
    bool GetOpenHyperlinksInExistingWindow() const { return m_openLinksInExistingWindow; }

protected:
    // The initial values below are what a record has when built with populate false. Derived
    // classes can reach the members directly, but doing so bypasses the virtual setters.
    bool m_compressTransactions = false;
    bool m_viewHTMLReportsInExternalBrowser = false;
    CZQString m_overrideHostname;
    CZQString m_browser;
    bool m_autoRefresh = false;
    // 0 until populated, then 5. It is written as an int, unlike the enum options, which go out as
    // shorts.
    int32_t m_autoRefreshMin = 0;
    // Differs from the built-in default: populating replaces it with g_DefaultEOLFormat, which
    // starts as kEOLUnix.
    eEOLFormat m_eolFormat = kEOLWindows;
    MOXComparisonMethod m_fileComparison = kCompareByTimestamp;
    CZQString m_javaRuntimePath;
    CZQString m_guiffyPath;
    int16_t m_guiffyHeapSize = 0;
    CZQString m_guiffyLanguage;
    // The members from here to the plug-in folders write and read themselves, in this order, in
    // the middle of the record. Swapping two of them in one wire method alone would break the
    // format.
    CMOXDialogDefaults m_dialogDefaults;
    CMOXViewEditSettingsList m_viewEdit;
    CMOXDiffMergeSettingsList m_diffMerge;
    CMOXToolTipShowOptions m_toolTips;
    CMOXThumbnailTextShowOptions m_thumbnailText;
    CMOXExtensionFilterList m_extensionFilters;
    CMOXPluginDirectoryList m_pluginDirectories;
    // Owned, and null when there are no layouts. It is declared here but written later, after the
    // proxy options, so declaration order is no guide to wire order.
    std::unique_ptr<CMOXContextMenuItems> m_contextMenuItems;
    bool m_resetGuiffyToolbars = false;
    bool m_hideSnapshotBranches = false;
    bool m_showHiddenBranches = false;
    bool m_undoListRecursively = false;
    bool m_undoListRecursivelyRepo = false;
    bool m_alwaysCreateLocalDir = false;
    bool m_msWordSideBySide = false;
    CZQString m_viewerEditorFont;
    // 0 until populated, then 8; it travels as an int.
    int32_t m_viewerEditorTabWidth = 0;
    bool m_useSyntaxHighlighting = false;
    bool m_syntaxHighlightingSizeCheck = false;
    // Populated as 1024. Together with the two flags above it is left out of the wire form.
    int64_t m_syntaxHighlightingMaxSize = 0;
    eDoubleClickUserOption m_doubleClick = kDoubleClickView;
    // Declared before the file manager command but sent after it; the wire methods set the order,
    // not this list.
    eDragAndDropSourceOption m_dragAndDrop = kDragAndDropShare;
    CZQString m_fileManagerCommand;
    eProxyUserOption m_proxyOption = kProxyUseDefault;
    CZQString m_specificProxyName;
    bool m_compressProxyTransfers = false;
    eCodeReviewerDiffAlgorithm m_reviewDiffAlgorithm = kDiffAlgorithmNormal;
    bool m_reviewIgnoreCase = false;
    bool m_reviewIgnoreWhitespace = false;
    bool m_reviewIgnoreWhitespaceAmount = false;
    // Not sent, so after a read it still has the value it had before.
    bool m_openLinksInExistingWindow = false;
};
