/*
 * Holds a user's options between three sources: the settings store, the defaults a server hands
 * out, and the setters the rest of the program calls. Options fall into groups, and a group marked
 * required is closed to the setters, so that reading the store or a user's change cannot replace
 * what the server demands. ApplyDefaultUserOptions gets past that guard by writing the members
 * directly through CopyGroupFrom, then records whether the group is required. Reading runs each
 * stored value through the guarded setters; saving by default leaves most required groups' stored
 * values alone, so the user's own choices stay in the store. Two tables, one of named keys and one
 * of dialog field ranges, drive much of both directions.
 */
#include "records/CMOXUserOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "records/CMOXPluginFolderCheck.h"

namespace {

using G = CMOXDefaultUserOptions;
using Options = CMOXUserOptions;

const char* Bool(bool on) { return on ? "true" : "false"; }
// Text other than "true" reads as false, including an empty value.
bool IsTrue(const CZQString& text) { return text == "true"; }
// Follows strtoll: leading digits count and the rest is ignored, so "12abc" gives 12 and text
// without a number gives 0. The callers narrow the result to the option's own type.
long long Number(const CZQString& text) { return std::strtoll(text.GetSafeStringPtr(), nullptr, 10); }
CZQString Decimal(long long value) { return CZQString::fromInt64(value); }

// Missing and unreadable are kept apart because CheckSettingsFile lets a save go on when there is
// no file but stops it when a file exists that cannot be read.
enum class FileRead { kRead, kMissing, kUnreadable, kTooLarge };

// The file's bytes: kMissing when there is no such file, kUnreadable when it
// exists but cannot be read whole, kTooLarge over 64 MiB.
FileRead ReadWhole(const CZQString& path, std::string& bytes) {
    // O_CLOEXEC keeps the descriptor from being inherited by a program that another thread starts
    // meanwhile.
    const int fd = ::open(path.GetSafeStringPtr(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that part of the path is not a directory, so the file cannot exist either and
    // counts as missing.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
    FileRead result = FileRead::kRead;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal has delivered nothing and is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = FileRead::kUnreadable;
        // Zero is the end of the file and keeps kRead; a negative count has just been marked
        // unreadable. Both leave through the close below.
        if (got <= 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
        // Tested after the append, so a file of exactly 67,108,864 bytes still passes and the
        // string can exceed the limit by at most one chunk.
        if (bytes.size() > 64u * 1024 * 1024) {
            result = FileRead::kTooLarge;
            break;
        }
    }
    ::close(fd);
    return result;
}

// A keyed option: its group (-1: none), whether an ordinary save writes it
// even while its group is required, and how its text is read and written.
struct Key {
    const char* name;
    // Must be the group that guards the option's setter. With different groups, a save could skip
    // a value the user may change, or write one that the setter refuses.
    int group;
    // Has an effect only for a key with a group, since keys with group -1 are written in any case.
    bool alwaysWritten;
    // Calls the public setter, so a stored value for a required group is dropped without the
    // reading loop having to test for it.
    void (*read)(Options&, const CZQString&);
    CZQString (*write)(const Options&);
};

// In the order the settings are read; "EOLFormat" is read apart.
const Key kKeys[] = {
    {"Compression", G::kServerConnection, false,
     [](Options& o, const CZQString& v) { o.SetCompressTransactions(v == "on"); },
     [](const Options& o) { return CZQString(o.GetCompressTransactions() ? "on" : "off"); }},
    {"OverrideHostname", -1, true, [](Options& o, const CZQString& v) { o.SetOverrideHostname(v); },
     [](const Options& o) { return o.GetOverrideHostname(); }},
    {"FileComparisonMethod", G::kFileComparison, false,
     [](Options& o, const CZQString& v) { o.SetFileComparison(static_cast<MOXComparisonMethod>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetFileComparison()); }},
    {"JavaRuntimePath", -1, true, [](Options& o, const CZQString& v) { o.SetIntegratedJavaRuntimePath(v); },
     [](const Options& o) { return o.GetIntegratedJavaRuntimePath(); }},
    {"GuiffyPath", -1, true, [](Options& o, const CZQString& v) { o.SetIntegratedGuiffyPath(v); },
     [](const Options& o) { return o.GetIntegratedGuiffyPath(); }},
    {"GuiffyClientHeapSize", G::kGuiffyConfiguration, false,
     [](Options& o, const CZQString& v) { o.SetClientGuiffyHeapSize(static_cast<int16_t>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetClientGuiffyHeapSize()); }},
    {"GuiffyLanguage", G::kGuiffyConfiguration, false,
     [](Options& o, const CZQString& v) { o.SetGuiffyLanguage(v); },
     [](const Options& o) { return o.GetGuiffyLanguage(); }},
    {"GuiffyResetToolbars", G::kGuiffyConfiguration, false,
     [](Options& o, const CZQString& v) { o.SetResetGuiffyToolbars(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetResetGuiffyToolbars())); }},
    {"HideSnapshotBranches", G::kGeneral, false,
     [](Options& o, const CZQString& v) { o.SetHideSnapshotBranches(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetHideSnapshotBranches())); }},
    {"ShowHiddenBranches", G::kGeneral, false,
     [](Options& o, const CZQString& v) { o.SetShowHiddenBranches(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetShowHiddenBranches())); }},
    {"UndoListRecursively", G::kGeneral, false,
     [](Options& o, const CZQString& v) { o.SetUndoListRecursively(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetUndoListRecursively())); }},
    {"UndoListRecursivelyRepo", G::kGeneral, false,
     [](Options& o, const CZQString& v) { o.SetUndoListRecursivelyRepo(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetUndoListRecursivelyRepo())); }},
    {"AlwaysCreateLocalDir", G::kLocalDirectoryCreation, false,
     [](Options& o, const CZQString& v) { o.SetAlwaysCreateLocalDir(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetAlwaysCreateLocalDir())); }},
    {"ViewerEditorQFont", -1, true, [](Options& o, const CZQString& v) { o.SetViewerEditorQFont(v); },
     [](const Options& o) { return o.GetViewerEditorQFont(); }},
    {"ViewerEditorTabWidth", G::kViewEditTabWidth, true,
     [](Options& o, const CZQString& v) { o.SetViewerEditorTabWidth(static_cast<int32_t>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetViewerEditorTabWidth()); }},
    {"ViewerEditorUseSyntaxHighlighting", -1, true,
     [](Options& o, const CZQString& v) { o.SetViewerEditorUseSyntaxHighlighting(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetViewerEditorUseSyntaxHighlighting())); }},
    {"ViewerEditorSyntaxHighlightingFileSizeCheck", -1, true,
     [](Options& o, const CZQString& v) { o.SetViewerEditorSyntaxHighlightingFileSizeCheck(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetViewerEditorSyntaxHighlightingFileSizeCheck())); }},
    {"ViewerEditorDoNotUseSyntaxHighlightingMaxFileSize", -1, true,
     [](Options& o, const CZQString& v) { o.SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(Number(v)); },
     [](const Options& o) { return Decimal(o.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize()); }},
    {"CodeReviewerDiffAlgorithm", G::kCodeReviewConfiguration, true,
     [](Options& o, const CZQString& v) {
         o.SetCodeReviewerDiffAlgorithmOption(static_cast<eCodeReviewerDiffAlgorithm>(Number(v)));
     },
     [](const Options& o) { return Decimal(o.GetCodeReviewerDiffAlgorithmOption()); }},
    {"CodeReviewerIgnoreCase", G::kCodeReviewConfiguration, true,
     [](Options& o, const CZQString& v) { o.SetCodeReviewerDiffIgnoreCaseOption(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetCodeReviewerDiffIgnoreCaseOption())); }},
    {"CodeReviewerIgnoreWS", G::kCodeReviewConfiguration, true,
     [](Options& o, const CZQString& v) { o.SetCodeReviewerDiffIgnoreWhitespaceOption(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetCodeReviewerDiffIgnoreWhitespaceOption())); }},
    {"CodeReviewerIgnoreWSAmount", G::kCodeReviewConfiguration, true,
     [](Options& o, const CZQString& v) { o.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetCodeReviewerDiffIgnoreWhitespaceAmountOption())); }},
    {"OpenHyperlinksInExistingWindow", -1, true,
     [](Options& o, const CZQString& v) { o.SetOpenHyperlinksInExistingWindow(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetOpenHyperlinksInExistingWindow())); }},
    {"DoubleClickFileView", G::kDoubleClickAction, false,
     [](Options& o, const CZQString& v) { o.SetDoubleClickOption(static_cast<eDoubleClickUserOption>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetDoubleClickOption()); }},
    {"DragAndDropSourceView", G::kDragAndDropAction, false,
     [](Options& o, const CZQString& v) {
         o.SetDragAndDropSourceViewOption(static_cast<eDragAndDropSourceOption>(Number(v)));
     },
     [](const Options& o) { return Decimal(o.GetDragAndDropSourceViewOption()); }},
    {"ProxyUserOption", G::kProxyServer, false,
     [](Options& o, const CZQString& v) { o.SetProxyServerUserOption(static_cast<eProxyUserOption>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetProxyServerUserOption()); }},
    {"ProxySpecificName", G::kProxyServer, false, [](Options& o, const CZQString& v) { o.SetSpecificProxyName(v); },
     [](const Options& o) { return o.GetSpecificProxyName(); }},
    {"ProxyCompressFiles", G::kCompressProxyTransfers, false,
     [](Options& o, const CZQString& v) { o.SetCompressProxyFileTransfers(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetCompressProxyFileTransfers())); }},
    {"ViewHTMLReportsInBrowser", G::kViewHTMLReportsInBrowser, false,
     [](Options& o, const CZQString& v) { o.SetViewHTMLReportsInExternalBrowser(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetViewHTMLReportsInExternalBrowser())); }},
    {"AutoRefresh", G::kGeneral, false, [](Options& o, const CZQString& v) { o.SetAutoRefresh(IsTrue(v)); },
     [](const Options& o) { return CZQString(Bool(o.GetAutoRefresh())); }},
    {"AutoRefreshMin", G::kGeneral, false,
     [](Options& o, const CZQString& v) { o.SetAutoRefreshMin(static_cast<int32_t>(Number(v))); },
     [](const Options& o) { return Decimal(o.GetAutoRefreshMin()); }},
};

// The dialog-default fields of each dialog-defaults group.
struct DialogGroup {
    // An inclusive range of field numbers, so the fields of a group must be numbered without a
    // gap. A group with one field has first equal to last.
    int group, first, last;
};
// Setting, applying and saving dialog defaults all walk these ranges. A new dialog field outside
// them would be neither taken by SetDialogDefaults nor merged into a save.
const DialogGroup kDialogGroups[] = {
    {G::kChangelistDefaults, CMOXDialogDefaults::kChangelistUse, CMOXDialogDefaults::kChangelistRememberLast},
    {G::kMergeDifferencesDefaults, CMOXDialogDefaults::kDifferencesDisplayAdvanced,
     CMOXDialogDefaults::kDifferencesDisplayAdvanced},
    {G::kCodeReviewDefaults, CMOXDialogDefaults::kCodeReviewRememberLast, CMOXDialogDefaults::kCodeReviewRememberLast},
    {G::kGetFiles, CMOXDialogDefaults::kGetRecursive, CMOXDialogDefaults::kGetFileTimestamp},
    {G::kCheckInFiles, CMOXDialogDefaults::kCheckInRecursive, CMOXDialogDefaults::kCheckInHandleLocal},
    {G::kCheckOutFiles, CMOXDialogDefaults::kCheckOutRecursive, CMOXDialogDefaults::kCheckOutFileTimestamp},
    {G::kUndoCheckOutFiles, CMOXDialogDefaults::kUndoCheckOutRecursive, CMOXDialogDefaults::kUndoCheckOutLocalFileOpt},
    {G::kAddFiles, CMOXDialogDefaults::kAddRecursive, CMOXDialogDefaults::kAddShowHiddenFiles},
    {G::kShelveFiles, CMOXDialogDefaults::kShelveRecursive, CMOXDialogDefaults::kShelveLocalFileOpt},
};

}  // namespace

// Opens the groups to the setters again; the option values themselves are not touched.
void CMOXRequiredOptionsBools::Reset() {
    for (bool& flag : m_flags) flag = false;
}

bool CMOXRequiredOptionsBools::ExistAnyRequiredOptions() const {
    for (bool flag : m_flags)
        if (flag) return true;
    return false;
}

CMOXUserOptions::CMOXUserOptions(bool populate) : CMOXBaseUserOptions(populate) {}

CMOXUserOptions::~CMOXUserOptions() = default;

// Defines a setter that passes the value to the base class unless its group is required. A refused
// value is dropped silently, so a caller that needs to know must ask IsRequired or read the option
// back.
#define TMOX_GUARDED_SETTER(Setter, Type, GroupName) \
    void CMOXUserOptions::Setter(Type v) {           \
        if (!IsRequired(G::GroupName)) CMOXBaseUserOptions::Setter(v); \
    }

// Several setters share one group and so are closed together: requiring kGeneral closes both
// AutoRefresh setters, the two branch display setters and the two undo list setters.
TMOX_GUARDED_SETTER(SetCompressTransactions, bool, kServerConnection)
TMOX_GUARDED_SETTER(SetViewHTMLReportsInExternalBrowser, bool, kViewHTMLReportsInBrowser)
TMOX_GUARDED_SETTER(SetBrowser, const CZQString&, kHelpSettings)
TMOX_GUARDED_SETTER(SetAutoRefresh, bool, kGeneral)
TMOX_GUARDED_SETTER(SetAutoRefreshMin, int32_t, kGeneral)
TMOX_GUARDED_SETTER(SetEOLFormat, eEOLFormat, kTextFileFormat)
TMOX_GUARDED_SETTER(SetFileComparison, MOXComparisonMethod, kFileComparison)
TMOX_GUARDED_SETTER(SetClientGuiffyHeapSize, int16_t, kGuiffyConfiguration)
TMOX_GUARDED_SETTER(SetGuiffyLanguage, const CZQString&, kGuiffyConfiguration)
TMOX_GUARDED_SETTER(SetThumbnailTextSettings, const CMOXThumbnailTextShowOptions&, kThumbnailFileDetails)
TMOX_GUARDED_SETTER(SetResetGuiffyToolbars, bool, kGuiffyConfiguration)
TMOX_GUARDED_SETTER(SetHideSnapshotBranches, bool, kGeneral)
TMOX_GUARDED_SETTER(SetShowHiddenBranches, bool, kGeneral)
TMOX_GUARDED_SETTER(SetUndoListRecursively, bool, kGeneral)
TMOX_GUARDED_SETTER(SetUndoListRecursivelyRepo, bool, kGeneral)
TMOX_GUARDED_SETTER(SetAlwaysCreateLocalDir, bool, kLocalDirectoryCreation)
TMOX_GUARDED_SETTER(SetMSWordSideBySide, bool, kMSWordConfiguration)
TMOX_GUARDED_SETTER(SetViewerEditorTabWidth, int32_t, kViewEditTabWidth)
TMOX_GUARDED_SETTER(SetDoubleClickOption, eDoubleClickUserOption, kDoubleClickAction)
TMOX_GUARDED_SETTER(SetProxyServerUserOption, eProxyUserOption, kProxyServer)
TMOX_GUARDED_SETTER(SetSpecificProxyName, const CZQString&, kProxyServer)
TMOX_GUARDED_SETTER(SetCompressProxyFileTransfers, bool, kCompressProxyTransfers)
TMOX_GUARDED_SETTER(SetFileManagerCommand, const CZQString&, kFileManagerSettings)
TMOX_GUARDED_SETTER(SetDragAndDropSourceViewOption, eDragAndDropSourceOption, kDragAndDropAction)
TMOX_GUARDED_SETTER(SetCodeReviewerDiffAlgorithmOption, eCodeReviewerDiffAlgorithm, kCodeReviewConfiguration)
TMOX_GUARDED_SETTER(SetCodeReviewerDiffIgnoreCaseOption, bool, kCodeReviewConfiguration)
TMOX_GUARDED_SETTER(SetCodeReviewerDiffIgnoreWhitespaceOption, bool, kCodeReviewConfiguration)
TMOX_GUARDED_SETTER(SetCodeReviewerDiffIgnoreWhitespaceAmountOption, bool, kCodeReviewConfiguration)

#undef TMOX_GUARDED_SETTER

namespace {

// The target is cleared first, so the two arrays must be different objects; copying a menu onto
// itself would empty it.
void CopyMenu(LArray& to, const LArray& from) {
    to.Clear();
    for (uint32_t i = 1; i <= from.GetCount(); ++i) {
        int32_t item = 0;
        if (from.FetchItemAt(i, &item)) to.InsertItemsAt(1, LArray::index_Last, &item);
    }
}

// The menu of a right-click menu group.
template <class Items>
auto& MenuOfGroup(Items& items, int group) {
    if (group == G::kBranchMenu) return items.GetBranchItems();
    if (group == G::kRepositoryMenu) return items.GetRepositoryItems();
    // Any group other than the branch and repository menus ends here, so callers should pass only
    // values from kMenuGroups.
    return items.GetFileItems();
}

constexpr int kMenuGroups[] = {G::kBranchMenu, G::kRepositoryMenu, G::kFileListMenu};

}  // namespace

// Puts the required menus of the present record into the new one before the base class takes it,
// so the caller's object is changed. The same object passed again skips the copying, which would
// otherwise clear its own menus. With no present record there is nothing to keep, and the new one
// goes through as given.
void CMOXUserOptions::SetContextMenuItems(CMOXContextMenuItems* items) {
    CMOXContextMenuItems* old = GetContextMenuItems();
    if (old && items && items != old)
        for (int group : kMenuGroups)
            if (IsRequired(group)) CopyMenu(MenuOfGroup(*items, group), MenuOfGroup(*old, group));
    CMOXBaseUserOptions::SetContextMenuItems(items);
}

// Decides group by group: with kGetFiles required and kAddFiles not, the get fields keep their
// values while the add fields are taken from v.
void CMOXUserOptions::SetDialogDefaults(const CMOXDialogDefaults& v) {
    for (const DialogGroup& row : kDialogGroups)
        if (!IsRequired(row.group)) CopyDialogDefaultsGroup(m_dialogDefaults, v, row.group);
}

// Two groups share this one object. When the details group is required nothing changes, the show
// flag included; when only the show group is required, the details are taken and the flag is put
// back.
void CMOXUserOptions::SetToolTipSettings(const CMOXToolTipShowOptions& v) {
    if (IsRequired(G::kPopUpFileDetails)) return;
    // Has to be saved before the assignment below, which overwrites the flag with the caller's.
    const bool show = m_toolTips.Get(CMOXToolTipShowOptions::kShow);
    m_toolTips = v;
    if (IsRequired(G::kShowPopUpFileInformation)) m_toolTips.Set(CMOXToolTipShowOptions::kShow, show);
}

// Returns false and sets both bounds to 0 for a group without dialog fields, such as a menu group.
// Since 0 to 0 is itself a range of one field, callers must go by the result and not by the
// bounds.
bool CMOXUserOptions::DialogDefaultsFieldsOfGroup(int group, int& first, int& last) {
    for (const DialogGroup& row : kDialogGroups) {
        if (row.group != group) continue;
        first = row.first;
        last = row.last;
        return true;
    }
    first = last = 0;
    return false;
}

void CMOXUserOptions::CopyDialogDefaultsGroup(CMOXDialogDefaults& to, const CMOXDialogDefaults& from, int group) {
    int first = 0, last = 0;
    if (!DialogDefaultsFieldsOfGroup(group, first, last)) return;
    for (int field = first; field <= last; ++field) {
        // This field is copied through its own getter and setter and not by number, so it is
        // singled out from the loop's general case.
        if (field == CMOXDialogDefaults::kCheckInHandleLocal) to.SetCheckInHandleLocal(from.GetCheckInHandleLocal());
        else to.SetValue(field, from.GetValue(field));
    }
}

// Assigns the members directly instead of calling the setters, which would refuse a group that an
// earlier round marked required. It does no policy check and sets no flag; ApplyDefaultUserOptions
// does both around it.
void CMOXUserOptions::CopyGroupFrom(const CMOXBaseUserOptions& from, int group) {
    switch (group) {
        case G::kServerConnection: m_compressTransactions = from.GetCompressTransactions(); break;
        case G::kHelpSettings: m_browser = from.GetBrowser(); break;
        case G::kTextFileFormat: m_eolFormat = from.GetEOLFormat(); break;
        case G::kFileComparison: m_fileComparison = from.GetFileComparison(); break;
        case G::kViewHTMLReportsInBrowser:
            m_viewHTMLReportsInExternalBrowser = from.GetViewHTMLReportsInExternalBrowser();
            break;
        case G::kGuiffyConfiguration:
            m_guiffyHeapSize = from.GetClientGuiffyHeapSize();
            m_guiffyLanguage = from.GetGuiffyLanguage();
            m_resetGuiffyToolbars = from.GetResetGuiffyToolbars();
            break;
        case G::kMSWordConfiguration: m_msWordSideBySide = from.GetMSWordSideBySide(); break;
        case G::kCodeReviewConfiguration:
            m_reviewDiffAlgorithm = from.GetCodeReviewerDiffAlgorithmOption();
            m_reviewIgnoreCase = from.GetCodeReviewerDiffIgnoreCaseOption();
            m_reviewIgnoreWhitespace = from.GetCodeReviewerDiffIgnoreWhitespaceOption();
            m_reviewIgnoreWhitespaceAmount = from.GetCodeReviewerDiffIgnoreWhitespaceAmountOption();
            break;
        case G::kViewEditTabWidth: m_viewerEditorTabWidth = from.GetViewerEditorTabWidth(); break;
        case G::kLocalDirectoryCreation: m_alwaysCreateLocalDir = from.GetAlwaysCreateLocalDir(); break;
        // These are the fields that the kGeneral setters guard. A new option in the group needs an
        // assignment here too, or the server's default for it would not arrive.
        case G::kGeneral:
            m_hideSnapshotBranches = from.GetHideSnapshotBranches();
            m_showHiddenBranches = from.GetShowHiddenBranches();
            m_undoListRecursively = from.GetUndoListRecursively();
            m_undoListRecursivelyRepo = from.GetUndoListRecursivelyRepo();
            m_autoRefresh = from.GetAutoRefresh();
            m_autoRefreshMin = from.GetAutoRefreshMin();
            break;
        case G::kDoubleClickAction: m_doubleClick = from.GetDoubleClickOption(); break;
        case G::kDragAndDropAction: m_dragAndDrop = from.GetDragAndDropSourceViewOption(); break;
        case G::kThumbnailFileDetails: m_thumbnailText = from.GetThumbnailTextSettings(); break;
        case G::kShowPopUpFileInformation:
            // Takes over the show flag alone, so the user's choice of details stays; the details
            // group below replaces the whole object, flag included.
            m_toolTips.Set(CMOXToolTipShowOptions::kShow, from.GetToolTipSettings().Get(CMOXToolTipShowOptions::kShow));
            break;
        case G::kPopUpFileDetails: m_toolTips = from.GetToolTipSettings(); break;
        case G::kProxyServer:
            m_proxyOption = from.GetProxyServerUserOption();
            m_specificProxyName = from.GetSpecificProxyName();
            break;
        case G::kCompressProxyTransfers: m_compressProxyTransfers = from.GetCompressProxyFileTransfers(); break;
        case G::kFileManagerSettings: m_fileManagerCommand = from.GetFileManagerCommand(); break;
        case G::kBranchMenu:
        case G::kRepositoryMenu:
        case G::kFileListMenu:
            // Menus are copied only when both sides have a menu record; otherwise the present
            // menus stay.
            if (m_contextMenuItems && from.GetContextMenuItems())
                CopyMenu(MenuOfGroup(*m_contextMenuItems, group), MenuOfGroup(*from.GetContextMenuItems(), group));
            break;
        case G::kDiffMergeApplications:
            // The lists merge entry by entry and need to know whether the entries are required.
            // That comes from m_applyingRequired, which must be set before this method is called.
            m_diffMerge.ApplyDefaultSettingsList(&from.GetDiffMergeSettings(), m_applyingRequired);
            break;
        case G::kViewEditFile:
            m_viewEdit.ApplyDefaultSettingsList(&from.GetViewEditSettings(), m_applyingRequired);
            break;
        case G::kPluginDirectories:
        {
            // Server plug-in folders are filtered before they are applied: a folder that resolves
            // inside the client's plug-in folder goes into this list with its resolved path, and
            // any other is noted as refused.
            CMOXPluginDirectoryList inside;
            const CMOXPluginDirectoryList& given = from.GetPluginDirectories();
            for (uint32_t i = 1; i <= given.GetCount(); ++i) {
                const CMOXPluginDirectory* folder = given.FetchPluginDirAtNonConst(i);
                CZQString path;
                if (folder && MOXServerPluginFolderInside(MOXClientPluginFolder(), folder->m_path, path))
                    inside.AddPluginDir(new CMOXPluginDirectory(path));
                else if (folder)
                    MOXNoteRefusedServerPluginFolder(folder->m_path);
            }
            // Applied even when no folder passed the filter, in which case the list handed over is
            // empty.
            m_pluginDirectories.ApplyDefaultSettingsList(&inside, m_applyingRequired);
            break;
        }
        case G::kAddFilesExtensions:
            m_extensionFilters.ApplyDefaultSettingsList(&from.GetExtensionFilters(), m_applyingRequired);
            break;
        // The remaining dialog groups are handled by their field ranges. A group that is in no
        // table changes nothing.
        default: CopyDialogDefaultsGroup(m_dialogDefaults, from.GetDialogDefaults(), group); break;
    }
}

namespace {

// Starts out empty, and while it is empty MOXServerPluginFolderInside refuses every server folder.
// It therefore has to be set before server defaults with plug-in folders are applied.
CZQString& ClientPluginFolder() {
    static CZQString folder;
    return folder;
}

// The folders not taken, noted where the defaults apply (any thread).
std::mutex& RefusedPluginFoldersLock() {
    static std::mutex lock;
    return lock;
}

std::vector<CZQString>& RefusedPluginFolders() {
    static std::vector<CZQString> folders;
    return folders;
}

}  // namespace

// Keeps each folder once, in the order first refused, so applying the same defaults again does not
// lengthen the list. The search and the insertion happen under one lock, so two threads cannot
// both add the same folder.
void MOXNoteRefusedServerPluginFolder(const CZQString& folder) {
    std::lock_guard<std::mutex> hold(RefusedPluginFoldersLock());
    std::vector<CZQString>& refused = RefusedPluginFolders();
    for (const CZQString& known : refused)
        if (known == folder) return;
    refused.push_back(folder);
}

// Returns a copy made under the lock, so the caller can walk it while other threads note more
// folders.
std::vector<CZQString> MOXRefusedServerPluginFolders() {
    std::lock_guard<std::mutex> hold(RefusedPluginFoldersLock());
    return RefusedPluginFolders();
}

void MOXSetClientPluginFolder(const CZQString& folder) { ClientPluginFolder() = folder; }

const CZQString& MOXClientPluginFolder() { return ClientPluginFolder(); }

// With the client folder "/opt/plugins/", the server folder "/opt/plugins/a" is reduced to "a" and
// joined back below "/opt/plugins", and a relative "a" gives the same. "/usr/a" is refused, and
// the client folder itself is returned as the client wrote it.
bool MOXServerPluginFolderInside(const CZQString& clientFolder, const CZQString& serverFolder, CZQString& out) {
    out = CZQString();
    // Trailing slashes come off so that the prefix test and the boundary test after it work the
    // same for "/opt/plugins" and "/opt/plugins/"; a lone "/" is kept.
    std::string root(clientFolder.GetSafeStringPtr(), clientFolder.GetLength());
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // An empty or relative client folder gives nothing to measure against, so every server folder
    // is refused.
    if (root.empty() || root[0] != '/') return false;
    const std::string given(serverFolder.GetSafeStringPtr(), serverFolder.GetLength());
    std::string relative = given;
    if (!given.empty() && given[0] == '/') {
        // An absolute folder: the client's folder itself or below it, with
        // no "." or ".." on the way (checked with the relative rest).
        if (given.compare(0, root.size(), root) != 0) return false;
        // What follows the root must be empty or begin with a slash. Without that test
        // "/opt/pluginsX" would pass, as it begins with the same characters.
        relative = given.substr(root.size());
        if (!relative.empty() && relative[0] != '/') return false;  // "/pluginsX"
        while (!relative.empty() && relative[0] == '/') relative.erase(0, 1);
        if (relative.empty()) {
            out = clientFolder;
            return true;
        }
    }
    CZQString rest;
    ZQSetBytes(rest, relative.data(), relative.size());
    CZQString rootText;
    ZQSetBytes(rootText, root.data(), root.size());
    // Both absolute and relative folders end at this join, which has the last word on whether the
    // rest stays inside the root.
    return ZQJoinInsideFolder(rootText, rest, out);
}

// Handles one level per call: groups whose policy is another level keep both their values and
// their required flags. Applying defaults of two levels therefore takes two calls.
void CMOXUserOptions::ApplyDefaultUserOptions(const CMOXDefaultUserOptions* defaults,
                                              eDefaultUserOptionsDefaultness level) {
    if (!defaults) return;
    const bool required = level == kUserOptionRequired;
    // Must be set before the first group is copied, because CopyGroupFrom passes it on to the
    // lists.
    m_applyingRequired = required;
    auto apply = [&](int group) {
        if (defaults->GetPolicy(group) != level) return;
        CopyGroupFrom(*defaults, group);
        // For a level other than required this clears the flag, so a group that was closed by an
        // earlier call is open to the setters again.
        m_required.Set(group, required);
    };
    // The local-folder group goes before the changelist group.
    for (int group = 0; group < G::kGroupCount; ++group) {
        if (group == G::kChangelistDefaults) apply(G::kLocalDirectoryCreation);
        // The local-folder group is skipped at its own number, since it was or will be applied
        // just before the changelist group; without the test it would be applied twice.
        if (group != G::kLocalDirectoryCreation) apply(group);
    }
}

// Rebuilds the options from the store while keeping what is required. Single values are protected
// by the guarded setters; the four lists have required entries among the user's own, so those are
// taken out first and applied again on top of what was read.
bool CMOXUserOptions::ReadFromRegistry(const CZQRegistry& registry) {
    std::unique_ptr<CMOXExtensionFilterList> requiredFilters(m_extensionFilters.ExtractRequiredOptionsFromList());
    std::unique_ptr<CMOXViewEditSettingsList> requiredViewers(m_viewEdit.ExtractRequiredOptionsFromList());
    std::unique_ptr<CMOXDiffMergeSettingsList> requiredTools(m_diffMerge.ExtractRequiredOptionsFromList());
    std::unique_ptr<CMOXPluginDirectoryList> requiredFolders(m_pluginDirectories.ExtractRequiredOptionsFromList());
    // Has to follow the four extractions above, which need the lists as they were before the
    // defaults are filled in.
    PopulateDefaultValues();
    CMOXDialogDefaults dialogs;
    dialogs.ReadFromRegistry(registry);
    // The dialog defaults, like the tips and thumbnail texts after them, are read into a temporary
    // and handed to the guarded setter. Reading straight into the member would overwrite required
    // groups.
    SetDialogDefaults(dialogs);
    CMOXToolTipShowOptions tips;
    tips.ReadFromRegistry(registry);
    SetToolTipSettings(tips);
    CMOXThumbnailTextShowOptions thumbnails;
    thumbnails.ReadFromRegistry(registry);
    SetThumbnailTextSettings(thumbnails);
    CMOXPluginDirectoryList folders;
    folders.ReadFromRegistry(registry);
    // Applied after the stored folders are read and marked as required, so the required entries
    // are laid over the user's. The filters, viewers and tools follow the same steps.
    folders.ApplyDefaultSettingsList(requiredFolders.get(), true);
    SetPluginDirectories(folders);
    CMOXExtensionFilterList filters;
    filters.ReadFromRegistry(registry);
    filters.ApplyDefaultSettingsList(requiredFilters.get(), true);
    SetExtensionFilters(filters);
    CMOXViewEditSettingsList viewers;
    viewers.ReadFromRegistry(registry);
    viewers.ApplyDefaultSettingsList(requiredViewers.get(), true);
    SetViewEditSettings(viewers);
    CMOXDiffMergeSettingsList tools;
    tools.ReadFromRegistry(registry);
    tools.ApplyDefaultSettingsList(requiredTools.get(), true);
    SetDiffMergeSettings(tools);
    if (GetContextMenuItems()) {
        // The stored layout is read into a copy, and SetContextMenuItems then restores the
        // required menus from the record still held. Reading into the held record itself would
        // lose them.
        auto items = std::make_unique<CMOXContextMenuItems>();
        items->CopyFrom(GetContextMenuItems());
        // The plug-in pointers go in before Read, so that stored plug-in entries can be matched to
        // the commands now present.
        items->CopyPluginPointersFrom(GetContextMenuItems());
        items->Read(registry);
        SetContextMenuItems(items.release());
    }
    CZQString value;
    for (const Key& key : kKeys) {
        // A key absent from the store calls no setter, so the option keeps the value it has at
        // this point.
        if (registry.GetProperty(key.name, value, 0)) key.read(*this, value);
        // The line-end format is read once, directly after this key. Renaming or removing the
        // "OverrideHostname" row would mean that it is not read at all.
        if (std::string(key.name) != "OverrideHostname") continue;
        if (registry.GetProperty("EOLFormat", value, 0)) {
            const long long format = Number(value);
            // A number outside the known formats is ignored and the present format stays.
            // "WindowsTextFormat" is not tried in that case, as it is looked up only when
            // "EOLFormat" is absent.
            if (format >= kEOLWindows && format <= kEOLMacExtra) SetEOLFormat(static_cast<eEOLFormat>(format));
        } else if (registry.GetProperty("WindowsTextFormat", value, 0)) {
            // Here "true" is matched without regard to case, and any other text selects the Unix
            // format.
            SetEOLFormat(value.Compare("true", true) == 0 ? kEOLWindows : kEOLUnix);
        }
    }
    if (registry.GetProperty("ReceivedDefaultUserOptions", value, 0)) m_receivedDefaults = IsTrue(value);
    return true;
}

// The flags must be reset before reading, or the guarded setters would still refuse the stored
// values. Emptying the lists leaves no required entries for ReadFromRegistry to extract and put
// back.
bool CMOXUserOptions::DeleteRequiredsAndReadFromRegistry(const CZQRegistry& registry) {
    m_required.Reset();
    m_diffMerge.EmptyListAndDeleteContents();
    m_viewEdit.EmptyListAndDeleteContents();
    m_extensionFilters.EmptyListAndDeleteContents();
    m_pluginDirectories.EmptyListAndDeleteContents();
    return ReadFromRegistry(registry);
}

bool CMOXUserOptions::WriteToRegistry(CZQRegistry& registry, bool writeRequired) {
    CZQString error;
    // Checked before the first property is set, so a file that cannot be read or is malformed is
    // neither changed nor replaced.
    if (!CheckSettingsFile(registry.GetFilePath(), error)) return false;
    const bool deferred = registry.GetOnlyWriteSettingsToCache();
    // Collects the properties in the cache so that the file is saved once at the end. The earlier
    // mode is remembered because the store's owner may already be working this way.
    registry.SetOnlyWriteSettingsToCache(true);
    bool stored = true;
    auto set = [&](const char* name, const CZQString& value) {
        // The property is set before the earlier result is looked at, so one failure is remembered
        // without keeping the later values from being stored.
        stored = registry.SetProperty(name, value.GetSafeStringPtr(), 0) && stored;
    };
    if (writeRequired) {
        m_extensionFilters.ForceBackupRequiredOptions();
        m_viewEdit.ForceBackupRequiredOptions();
        m_diffMerge.ForceBackupRequiredOptions();
    }
    WriteDialogDefaultsToRegistry(registry, writeRequired);
    WriteContextMenuToRegistry(registry, writeRequired);
    // The tips are written as one object, so either of the two groups being required keeps the
    // whole object out of an ordinary save.
    if (writeRequired || !(IsRequired(G::kShowPopUpFileInformation) || IsRequired(G::kPopUpFileDetails)))
        m_toolTips.WriteToRegistry(registry);
    if (writeRequired || !IsRequired(G::kThumbnailFileDetails)) m_thumbnailText.WriteToRegistry(registry);
    // The four lists are written without a group test, unlike the settings around them.
    m_pluginDirectories.WriteToRegistry(registry);
    m_viewEdit.WriteToRegistry(registry);
    m_extensionFilters.WriteToRegistry(registry);
    m_diffMerge.WriteToRegistry(registry);
    for (const Key& key : kKeys)
        if (key.alwaysWritten || key.group < 0 || writeRequired || !IsRequired(key.group)) set(key.name, key.write(*this));
    // The format has no row in kKeys, so it needs its own test and its own write.
    if (writeRequired || !IsRequired(G::kTextFileFormat)) set("EOLFormat", Decimal(GetEOLFormat()));
    set("ReceivedDefaultUserOptions", CZQString(Bool(m_receivedDefaults)));
    // The earlier mode is put back before saving, so that SaveProperties runs in the mode the
    // owner had chosen.
    registry.SetOnlyWriteSettingsToCache(deferred);
    // A store its owner keeps in its cache is saved by its owner, with the
    // rest of what it writes.
    if (deferred) return stored;
    // Saves even when a property could not be set, so the others still reach the file, but the
    // result is then false.
    return registry.SaveProperties() && stored;
}

// Starts from what the store holds, lays the groups that may be written over it, and writes the
// whole back. A required group thus keeps the user's stored choices instead of the server's
// values.
bool CMOXUserOptions::WriteDialogDefaultsToRegistry(CZQRegistry& registry, bool writeRequired) const {
    CMOXDialogDefaults merged;
    merged.ReadFromRegistry(registry);
    for (const DialogGroup& row : kDialogGroups)
        if (writeRequired || !IsRequired(row.group)) CopyDialogDefaultsGroup(merged, m_dialogDefaults, row.group);
    return merged.WriteToRegistry(registry);
}

// Works like the dialog defaults, menu by menu. Without a held menu record there is nothing to
// write, and that counts as success.
bool CMOXUserOptions::WriteContextMenuToRegistry(CZQRegistry& registry, bool writeRequired) const {
    const CMOXContextMenuItems* held = GetContextMenuItems();
    if (held == nullptr) return true;
    // The stored layouts read with the held record's window and plug-in
    // commands, so that a menu kept as stored keeps its plug-in entries and
    // the held numbers still name theirs.
    CMOXContextMenuItems merged;
    merged.CopyFrom(held);
    merged.Read(registry);
    for (int group : kMenuGroups)
        if (writeRequired || !IsRequired(group))
            CopyMenu(MenuOfGroup(merged, group), MenuOfGroup(*held, group));
    return merged.Write(registry);
}

// Returns true when a save may go ahead, with error empty; on false, error holds a message for the
// user. An empty path has no file to check and passes.
bool CMOXUserOptions::CheckSettingsFile(const CZQString& path, CZQString& error) {
    error = "";
    std::string bytes;
    if (path.IsEmpty()) return true;
    const FileRead read = ReadWhole(path, bytes);
    if (read == FileRead::kUnreadable) {
        error = CZQString::fromUTF8(("The settings file " + std::string(path.GetSafeStringPtr()) +
                                     " cannot be read. It was left as it is.")
                                        .c_str());
        return false;
    }
    // A missing file passes, as there is nothing to damage; a file over the size limit passes
    // without its lines being looked at.
    if (read != FileRead::kRead) return true;
    size_t line = 1;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size() || bytes[i] == '\n';
        // The bound is tested before the byte, since i may equal the size here. A NUL byte is
        // refused even in a line that has a colon.
        if (i < bytes.size() && bytes[i] == '\0') {
            error = CZQString::fromUTF8(("The settings file " + std::string(path.GetSafeStringPtr()) +
                                         " is malformed: line " + std::to_string(line) +
                                         " holds a NUL byte. It was left as it is.")
                                            .c_str());
            return false;
        }
        if (!end) continue;
        const std::string text = bytes.substr(start, i - start);
        // Lines of only spaces, tabs or carriage returns are allowed, which covers blank lines in
        // files with Windows line ends. Of other lines only the presence of a colon is required,
        // not its place.
        if (text.find_first_not_of(" \t\r") != std::string::npos && text.find(':') == std::string::npos) {
            error = CZQString::fromUTF8(("The settings file " + std::string(path.GetSafeStringPtr()) +
                                         " is malformed: line " + std::to_string(line) +
                                         " has no \":\" between a key and its value. It was left as it is.")
                                            .c_str());
            return false;
        }
        ++line;
        start = i + 1;
    }
    return true;
}
