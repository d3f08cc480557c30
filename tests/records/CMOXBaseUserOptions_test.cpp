#include "records/CMOXBaseUserOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

std::vector<uint8_t> Bytes(const CZQReqBuffer& b) {
    return std::vector<uint8_t>(b.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + b.GetLength());
}

std::vector<uint8_t> WireOf(const CMOXBaseUserOptions& o, bool omit = false) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b, omit);
    return Bytes(b);
}

using tmoxtest::Text;

// Every option away from its default.
void Scramble(CMOXBaseUserOptions& o) {
    o.SetCompressTransactions(true);
    o.SetViewHTMLReportsInExternalBrowser(true);
    o.SetOverrideHostname(CZQString("host"));
    o.SetBrowser(CZQString("/usr/bin/browser"));
    o.SetAutoRefresh(true);
    o.SetAutoRefreshMin(-7);
    o.SetEOLFormat(kEOLMacExtra);
    o.SetFileComparison(kCompareByTimestampAndCRC);
    o.SetIntegratedJavaRuntimePath(CZQString("/jre"));
    o.SetIntegratedGuiffyPath(CZQString("/guiffy"));
    CMOXDialogDefaults d;
    for (int f = 1; f <= CMOXDialogDefaults::kFieldCount; ++f) d.SetValue(f, d.GetValue(f) ? 0 : (CMOXDialogDefaults::IsNumberField(f) ? f : 1));
    d.SetCheckInHandleLocal(CZQString("Keep checked out"));
    o.SetDialogDefaults(d);
    o.SetClientGuiffyHeapSize(-2);
    o.SetGuiffyLanguage(CZQString("de"));
    CMOXViewEditSettingsList ve;
    ve.AddSetting(new CMOXViewEditSettings(CZQString("cpp h"), false, 2, CZQString("vi %1")));
    o.SetViewEditSettings(ve);
    CMOXDiffMergeSettingsList dm;
    auto* row = new CMOXDiffMergeSettings(CZQString("*.doc"), false, 6, 10);
    row->m_twoWayApp = "a";
    row->m_threeWayApp = "b";
    dm.AddSettings(row);
    o.SetDiffMergeSettings(dm);
    CMOXToolTipShowOptions tips;
    for (int i = 0; i < tips.kCount; ++i) tips.Set(i, !tips.Get(i));
    o.SetToolTipSettings(tips);
    CMOXThumbnailTextShowOptions thumbs;
    for (int i = 0; i < thumbs.kCount; ++i) thumbs.Set(i, !thumbs.Get(i));
    o.SetThumbnailTextSettings(thumbs);
    CMOXExtensionFilterList filters;
    filters.AddFilter(new CMOXExtensionFilter(CZQString("Mine"), CZQString("*.x; *.y")));
    o.SetExtensionFilters(filters);
    CMOXPluginDirectoryList dirs;
    dirs.AddPluginDir(new CMOXPluginDirectory(CZQString("/opt/plugins")));
    o.SetPluginDirectories(dirs);
    auto* menus = new CMOXContextMenuItems();
    int32_t v = 5;
    menus->GetFileItems().InsertItemsAt(1, LArray::index_Last, &v);
    o.SetContextMenuItems(menus);
    o.SetResetGuiffyToolbars(false);
    o.SetHideSnapshotBranches(true);
    o.SetShowHiddenBranches(true);
    o.SetUndoListRecursively(false);
    o.SetUndoListRecursivelyRepo(true);
    o.SetAlwaysCreateLocalDir(true);
    o.SetMSWordSideBySide(true);
    o.SetViewerEditorQFont(CZQString("Mono,12"));
    o.SetViewerEditorTabWidth(3);
    o.SetDoubleClickOption(kDoubleClickCheckOutEdit);
    o.SetFileManagerCommand(CZQString("fm %1"));
    o.SetDragAndDropSourceViewOption(kDragAndDropMove);
    o.SetProxyServerUserOption(kProxyUseNamed);
    o.SetSpecificProxyName(CZQString("proxy1"));
    o.SetCompressProxyFileTransfers(true);
    o.SetCodeReviewerDiffAlgorithmOption(kDiffAlgorithmFast);
    o.SetCodeReviewerDiffIgnoreCaseOption(true);
    o.SetCodeReviewerDiffIgnoreWhitespaceOption(true);
    o.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(true);
    o.SetViewerEditorUseSyntaxHighlighting(false);
    o.SetViewerEditorSyntaxHighlightingFileSizeCheck(false);
    o.SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(7);
    o.SetOpenHyperlinksInExistingWindow(true);
}

}  // namespace

TEST(BaseUserOptions, BuiltInDefaults) {
    CMOXBaseUserOptions o(true);
    EXPECT_FALSE(o.GetCompressTransactions());
    EXPECT_FALSE(o.GetAutoRefresh());
    EXPECT_EQ(o.GetAutoRefreshMin(), 5);
    EXPECT_EQ(o.GetEOLFormat(), kEOLUnix);
    EXPECT_EQ(o.GetClientGuiffyHeapSize(), 128);
    EXPECT_TRUE(o.GetResetGuiffyToolbars());
    EXPECT_TRUE(o.GetUndoListRecursively());
    EXPECT_FALSE(o.GetUndoListRecursivelyRepo());
    EXPECT_EQ(Text(o.GetViewerEditorQFont()), "Courier,10,-1,2,50,0,0,0,0,0");
    EXPECT_EQ(o.GetViewerEditorTabWidth(), 8);
    EXPECT_TRUE(o.GetViewerEditorUseSyntaxHighlighting());
    EXPECT_TRUE(o.GetViewerEditorSyntaxHighlightingFileSizeCheck());
    EXPECT_EQ(o.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), 1024);
    EXPECT_EQ(o.GetDoubleClickOption(), kDoubleClickEditIfCheckedOut);
    EXPECT_EQ(o.GetDragAndDropSourceViewOption(), kDragAndDropAsk);
    EXPECT_EQ(o.GetProxyServerUserOption(), kProxyUseDefault);
    EXPECT_EQ(o.GetContextMenuItems(), nullptr);
    EXPECT_EQ(o.GetViewEditSettings().GetCount(), 5u);
    EXPECT_EQ(o.GetDiffMergeSettings().GetCount(), 6u);
    EXPECT_EQ(o.GetExtensionFilters().GetCount(), 17u);
    EXPECT_EQ(Text(o.GetExtensionFilters().FetchFilterAt(1)->m_description), "All Files");
    EXPECT_TRUE(o.GetToolTipSettings().Get(CMOXToolTipShowOptions::kShow));
    EXPECT_FALSE(o.GetToolTipSettings().Get(CMOXToolTipShowOptions::kSize));
    EXPECT_FALSE(o.GetThumbnailTextSettings().Get(CMOXThumbnailTextShowOptions::kRepository));
    EXPECT_TRUE(o.GetDialogDefaults().GetFlag(CMOXDialogDefaults::kGetAutoMergeFirst));
    EXPECT_EQ(o.GetDialogDefaults().GetValue(CMOXDialogDefaults::kShelveLocalFileOpt), 2);
    EXPECT_EQ(Text(o.GetDialogDefaults().GetCheckInHandleLocal()), "Get file after check in");

    CMOXBaseUserOptions empty(false);
    EXPECT_EQ(empty.GetAutoRefreshMin(), 0);
    EXPECT_EQ(empty.GetViewEditSettings().GetCount(), 0u);
    EXPECT_EQ(empty.GetExtensionFilters().GetCount(), 0u);

    // Defaults empty the held context menus but keep a record.
    auto* menus = new CMOXContextMenuItems();
    int32_t v = 3;
    menus->GetBranchItems().InsertItemsAt(1, LArray::index_Last, &v);
    o.SetContextMenuItems(menus);
    o.PopulateDefaultValues();
    ASSERT_NE(o.GetContextMenuItems(), nullptr);
    EXPECT_EQ(o.GetContextMenuItems()->GetBranchItems().GetCount(), 0u);
}

TEST(BaseUserOptions, RoundTripsEveryOption) {
    CMOXBaseUserOptions source(true);
    Scramble(source);
    const std::vector<uint8_t> bytes = WireOf(source);

    CMOXBaseUserOptions target(true);
    CZQReqBuffer b;
    source.WriteMembersToReqBuffer(b, false);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(target.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(b.GetRemaining(), 0u);
    EXPECT_EQ(WireOf(target), bytes);
    EXPECT_EQ(Text(target.GetSpecificProxyName()), "proxy1");
    EXPECT_EQ(target.GetClientGuiffyHeapSize(), -2);
    EXPECT_EQ(target.GetEOLFormat(), kEOLMacExtra);
    EXPECT_TRUE(target.GetDialogDefaults() == source.GetDialogDefaults());
    ASSERT_NE(target.GetContextMenuItems(), nullptr);
    EXPECT_EQ(target.GetContextMenuItems()->GetFileItems().GetCount(), 1u);
    // Not on the wire: the reader keeps its own values.
    EXPECT_TRUE(target.GetViewerEditorUseSyntaxHighlighting());
    EXPECT_TRUE(target.GetViewerEditorSyntaxHighlightingFileSizeCheck());
    EXPECT_EQ(target.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), 1024);
    EXPECT_FALSE(target.GetOpenHyperlinksInExistingWindow());

    // Without context menus the marker byte is 0, and reading it drops any held.
    source.SetContextMenuItems(nullptr);
    CZQReqBuffer b2;
    source.WriteMembersToReqBuffer(b2, false);
    EXPECT_EQ(b2.GetLength() + 16u, b.GetLength());  // three counts and one item
    b2.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(target.ReadMembersFromReqBuffer(b2));
    EXPECT_EQ(target.GetContextMenuItems(), nullptr);
}

TEST(BaseUserOptions, OmitNoDefaultDropsUnchosenToolRows) {
    CMOXBaseUserOptions o(true);
    CMOXViewEditSettingsList ve;
    ve.AddSetting(new CMOXViewEditSettings(CZQString("a"), true, 4));
    ve.AddSetting(new CMOXViewEditSettings(CZQString("b"), true, 2));
    ve.AddSetting(new CMOXViewEditSettings(CZQString("c"), false, 4));
    o.SetViewEditSettings(ve);
    CMOXDiffMergeSettingsList dm;
    dm.AddSettings(new CMOXDiffMergeSettings(CZQString("x"), true, 1, 1));
    dm.AddSettings(new CMOXDiffMergeSettings(CZQString("y"), false, 1, 3));
    o.SetDiffMergeSettings(dm);

    for (bool omit : {false, true}) {
        CZQReqBuffer b;
        o.WriteMembersToReqBuffer(b, omit);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXBaseUserOptions back(false);
        EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
        EXPECT_EQ(back.GetViewEditSettings().GetCount(), omit ? 1u : 3u);
        EXPECT_EQ(back.GetDiffMergeSettings().GetCount(), omit ? 1u : 2u);
        if (omit) {
            EXPECT_EQ(Text(back.GetDiffMergeSettings().FetchSettingsAt(1)->m_fileExtensions), "y");
        }
    }
}

// Reset puts the built-in flags back whatever was set; CopyFrom takes every
// flag of the other record.
template <class Record>
void ExpectResetAndCopy() {
    Record changed;
    for (int i = 0; i < Record::kCount; ++i) changed.Set(i, !changed.Get(i));
    Record copy;
    copy.CopyFrom(changed);
    EXPECT_TRUE(copy == changed);
    changed.Reset();
    EXPECT_TRUE(changed == Record());
    EXPECT_FALSE(copy == Record());
}

TEST(BaseUserOptions, FlagRecordsResetAndCopy) {
    ExpectResetAndCopy<CMOXToolTipShowOptions>();
    ExpectResetAndCopy<CMOXThumbnailTextShowOptions>();
}

TEST(BaseUserOptions, SubRecordLayouts) {
    CZQReqBuffer b;
    CMOXDialogDefaults().WriteMembersToReqBuffer(b);
    EXPECT_EQ(b.GetLength() - CZQReqBuffer::kHeaderSize, 51u + 4u + 23u);

    CZQReqBuffer row;
    CMOXDiffMergeSettings(CZQString("t"), true, 3, -1).WriteMembersToReqBuffer(row);
    const std::vector<uint8_t> expect = {1, 0, 0, 0, 't', 1, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(row), expect);

    // Filter and diff/merge counts are signed: below 1 reads an empty list.
    CZQReqBuffer negative;
    negative += -1;
    negative.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXExtensionFilterList filters;
    filters.PopulateDefaultValues();
    EXPECT_TRUE(filters.ReadMembersFromReqBuffer(negative));
    EXPECT_EQ(filters.GetCount(), 0u);

    filters.PopulateDefaultValues();
    filters.MoveToTop(17);
    EXPECT_EQ(Text(filters.FetchFilterAt(1)->m_description), "Library Files");
    filters.MoveToBottom(1);
    filters.Swap(1, 2);
    filters.Swap(0, 2);
    EXPECT_EQ(Text(filters.FetchFilterAt(1)->m_description), "C++ Files");
    EXPECT_EQ(Text(filters.FetchFilterAt(17)->m_description), "Library Files");
    EXPECT_EQ(filters.FindIndexOfFilterByFileExtensions(CZQString("*.CS"), true), 3u);
    EXPECT_EQ(filters.FindIndexOfFilterByFileExtensions(CZQString("*.CS"), false), 0u);
}

// The extension filters' copy form: the data, the required flag, then the
// kept filter in the same form behind a presence byte; reading it drops what
// the target kept before. The list's: a count, then the filters; a count
// below 1 reads as an empty list.
TEST(BaseUserOptions, ExtensionFilterCopyForm) {
    CMOXExtensionFilter filter(CZQString("C"), CZQString("*.c"));
    filter.m_required = true;
    filter.m_attached = std::make_unique<CMOXExtensionFilter>(CZQString("Mine"), CZQString("*.h"));
    filter.m_attached->m_attached = std::make_unique<CMOXExtensionFilter>(CZQString("Old"), CZQString("*.x"));
    CZQReqBuffer b;
    EXPECT_TRUE(filter.WriteMembersToReqBufferForCopy(b));
    const std::vector<uint8_t> expect = {
        1, 0, 0, 0, 'C', 3, 0, 0, 0, '*', '.', 'c', 1, 1,
        4, 0, 0, 0, 'M', 'i', 'n', 'e', 3, 0, 0, 0, '*', '.', 'h', 0, 1,
        3, 0, 0, 0, 'O', 'l', 'd', 3, 0, 0, 0, '*', '.', 'x', 0, 0};
    EXPECT_EQ(Bytes(b), expect);
    CMOXExtensionFilter read;
    read.m_attached = std::make_unique<CMOXExtensionFilter>(CZQString("Stale"), CZQString("*.s"));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(read.ReadMembersFromReqBufferForCopy(b));
    EXPECT_EQ(Text(read.m_description), "C");
    EXPECT_TRUE(read.m_required);
    ASSERT_TRUE(read.m_attached);
    EXPECT_EQ(Text(read.m_attached->m_description), "Mine");
    EXPECT_FALSE(read.m_attached->m_required);
    ASSERT_TRUE(read.m_attached->m_attached);
    EXPECT_EQ(Text(read.m_attached->m_attached->m_fileExtensions), "*.x");
    EXPECT_FALSE(read.m_attached->m_attached->m_attached);
    // A filter without a kept one, read over a target that kept one.
    CZQReqBuffer plain;
    CMOXExtensionFilter(CZQString("D"), CZQString("*.d")).WriteMembersToReqBufferForCopy(plain);
    plain.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(read.ReadMembersFromReqBufferForCopy(plain));
    EXPECT_FALSE(read.m_attached);
    EXPECT_FALSE(read.m_required);

    CMOXExtensionFilterList list;
    list.AddFilter(new CMOXExtensionFilter(filter));
    list.AddFilter(new CMOXExtensionFilter(CZQString("D"), CZQString("*.d")));
    CZQReqBuffer listed;
    EXPECT_TRUE(list.WriteMembersToReqBufferForCopy(listed));
    CMOXExtensionFilterList copy;
    copy.PopulateDefaultValues();
    listed.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(copy.ReadMembersFromReqBufferForCopy(listed));
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_TRUE(copy.FetchFilterAt(1)->m_required);
    ASSERT_TRUE(copy.FetchFilterAt(1)->GetAttachedObject());
    EXPECT_EQ(Text(copy.FetchFilterAt(1)->GetAttachedObject()->m_description), "Mine");
    EXPECT_EQ(Text(copy.FetchFilterAt(2)->m_fileExtensions), "*.d");
    for (const int count : {0, -1}) {
        CZQReqBuffer none;
        none += count;
        none.SetCursor(CZQReqBuffer::kHeaderSize);
        EXPECT_TRUE(copy.ReadMembersFromReqBufferForCopy(none));
        EXPECT_EQ(copy.GetCount(), 0u);
    }
    // A count past what the bytes can hold reads what they hold, and says so.
    CZQReqBuffer cut;
    cut += 3;
    CMOXExtensionFilter(CZQString("E"), CZQString("*.e")).WriteMembersToReqBufferForCopy(cut);
    cut.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(copy.ReadMembersFromReqBufferForCopy(cut));
    EXPECT_EQ(copy.GetCount(), 1u);
}

TEST(BaseUserOptions, DamagedInputNeverCrashes) {
    CMOXBaseUserOptions source(true);
    Scramble(source);
    const std::vector<uint8_t> bytes = WireOf(source);
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned int>(cut));
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXBaseUserOptions back(true);
        EXPECT_FALSE(back.ReadMembersFromReqBuffer(b)) << cut;
    }
    // Huge list counts allocate nothing beyond the data.
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), 2);
    b += 0xFFFFFFFFu;
    b += 0xFFFFFFFFu;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXBaseUserOptions back(false);
    EXPECT_FALSE(back.ReadMembersFromReqBuffer(b));
}

TEST(BaseUserOptions, RecordLayoutAsLiteralBytes) {
    using namespace tmoxtest;
    CMOXBaseUserOptions o(true);
    o.SetCompressTransactions(true);
    o.SetViewHTMLReportsInExternalBrowser(false);
    o.SetOverrideHostname(CZQString("hn"));
    o.SetBrowser(CZQString("br"));
    o.SetAutoRefresh(true);
    o.SetAutoRefreshMin(0x01020304);
    o.SetEOLFormat(static_cast<eEOLFormat>(5));
    o.SetFileComparison(static_cast<MOXComparisonMethod>(1));
    o.SetIntegratedJavaRuntimePath(CZQString("j"));
    o.SetIntegratedGuiffyPath(CZQString("g"));
    o.SetClientGuiffyHeapSize(-2);
    o.SetGuiffyLanguage(CZQString("de"));
    o.SetViewEditSettings(CMOXViewEditSettingsList());
    CMOXDiffMergeSettingsList dm;
    auto* row = new CMOXDiffMergeSettings(CZQString("*.c"), false, 5, 3);
    row->m_twoWayApp = "m";
    dm.AddSettings(row);
    o.SetDiffMergeSettings(dm);
    CMOXToolTipShowOptions tips;
    for (int i = 0; i < tips.kCount; ++i) tips.Set(i, i == 0);
    o.SetToolTipSettings(tips);
    CMOXThumbnailTextShowOptions thumbs;
    for (int i = 0; i < thumbs.kCount; ++i) thumbs.Set(i, i == thumbs.kCount - 1);
    o.SetThumbnailTextSettings(thumbs);
    CMOXExtensionFilterList filters;
    filters.AddFilter(new CMOXExtensionFilter(CZQString("D"), CZQString("*.x")));
    o.SetExtensionFilters(filters);
    CMOXPluginDirectoryList folders;
    folders.AddPluginDir(new CMOXPluginDirectory(CZQString("/p")));
    o.SetPluginDirectories(folders);
    o.SetContextMenuItems(nullptr);
    o.SetResetGuiffyToolbars(true);
    o.SetHideSnapshotBranches(false);
    o.SetShowHiddenBranches(true);
    o.SetUndoListRecursively(false);
    o.SetUndoListRecursivelyRepo(true);
    o.SetAlwaysCreateLocalDir(false);
    o.SetMSWordSideBySide(true);
    o.SetViewerEditorQFont(CZQString("f"));
    o.SetViewerEditorTabWidth(4);
    o.SetDoubleClickOption(static_cast<eDoubleClickUserOption>(2));
    o.SetFileManagerCommand(CZQString("fm"));
    o.SetDragAndDropSourceViewOption(static_cast<eDragAndDropSourceOption>(1));
    o.SetProxyServerUserOption(static_cast<eProxyUserOption>(1));
    o.SetSpecificProxyName(CZQString("px"));
    o.SetCompressProxyFileTransfers(true);
    o.SetCodeReviewerDiffAlgorithmOption(static_cast<eCodeReviewerDiffAlgorithm>(2));
    o.SetCodeReviewerDiffIgnoreCaseOption(true);
    o.SetCodeReviewerDiffIgnoreWhitespaceOption(false);
    o.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(true);
    // Not part of the form.
    o.SetViewerEditorUseSyntaxHighlighting(false);
    o.SetOpenHyperlinksInExistingWindow(true);

    CZQReqBuffer dialog;
    o.GetDialogDefaults().WriteMembersToReqBuffer(dialog);  // its own layout is checked with its record
    const std::string expected =
        U8(1) + U8(0) + Str("hn") + Str("br") + U8(1) + U32(0x01020304) + U16(5) + U16(1) + Str("j") + Str("g") +
        U16(0xFFFE) + Str("de") + Details(dialog) +
        U32(0) +                                                                        // view/edit rows
        U32(1) + Str("*.c") + U8(0) + U16(5) + Str("m") + U16(3) + Str("") +            // diff/merge rows
        U8(1) + std::string(10, '\0') + std::string(11, '\0') + U8(1) +                 // tooltips, thumbnails
        U32(1) + Str("D") + Str("*.x") + U32(1) + Str("/p") +                            // filters, folders
        U8(1) + U8(0) + U8(1) + U8(0) + U8(1) + U8(0) + U8(1) + Str("f") + U32(4) + U16(2) + Str("fm") + U16(1) +
        U16(1) + Str("px") + U8(1) + U8(0) + U16(2) + U8(1) + U8(0) + U8(1);
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b, false);
    EXPECT_EQ(Details(b), expected);

    CMOXBaseUserOptions back(false);
    LoadDetails(b, expected);
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    CZQReqBuffer again;
    back.WriteMembersToReqBuffer(again, false);
    EXPECT_EQ(Details(again), expected);
}
