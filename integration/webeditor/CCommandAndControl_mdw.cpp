// The web editor's adapter: its Qt use count, the site contexts and their
// settings, remote folders, check-out information and the last error text.
#include "integration/webeditor/CCommandAndControl_mdw.h"
#include "platform/TmoxVersion.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoTrace.h"
#include "integration/jni/QWidgetCapsule.h"
#include "integration/options/CZazoActionOptions.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"

CCommandAndControl_mdw* g_pcommandcontrolmdw = nullptr;

// The placeholders are filled by HandleMOX21Format in this order: server, port as a number, login,
// branch, repository. A change to the text must keep that order and those types. The password has
// no placeholder, so it is not shown.
const char* const g_cpszConfiguration_DreamweaverConversionPrompt =
    "The following Tavrin MOX information is associated with this site: \n\nServer: %s:%d\nLogin: %s:<password "
    "hidden>\nBranch:%s\nRepository:%s.\n\nConnection and branch/repository information is now retrieved from the "
    "local system.\nThe repository's working directory will be automatically associated with this site.";
// Takes one text argument, the working directory.
const char* const g_cpszConfiguration_DreamweaverConversionSuccess =
    "This site is now associated with the following Tavrin MOX working directory:\n\"%s\"\n\nTo change this "
    "information edit the site, select the Remote Info category, and \nclick the Settings button to configure the "
    "Tavrin MOX connection.";
const char* const g_cpszConfiguration_DreamweaverConversionFailure =
    "The conversion could not be completed because a Tavrin MOX working directory is not set. To set the working "
    "directory edit the site, select the Remote Info category, and click the Settings button to configure the "
    "Tavrin MOX connection.";

namespace {

// Guards the counter together with the start and stop of Qt, so that two threads cannot both see 0
// and both start it.
QMutex MdwMutex;
int mdwMutexReferenceCounter = 0;
// Made on first use and never destroyed: an application kept for the rest
// of the process (after a put series began) must not be deleted by the
// exit handlers, when Qt's own globals may already be gone.
QtInitCapsule& MdwCapsule() {
    static QtInitCapsule* capsule = new QtInitCapsule;
    return *capsule;
}

// Copies text into a buffer of size bytes: whole when it fits with its
// terminator, else its first size - 1 bytes and a terminator.
void CopyBounded(const CZQString& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    const int length = static_cast<int>(text.GetLength());
    // One byte is kept for the terminator. With size 4, "abc" is copied whole and "abcd" becomes
    // "abc".
    const int n = length < size ? length : size - 1;
    std::memcpy(buffer, text.GetSafeStringPtr(), static_cast<size_t>(n));
    buffer[n] = '\0';
}

// The host may pass null for a text; it is then treated as an empty one.
CZQString Utf8(const char* text) { return CZQString::fromUTF8(text ? text : ""); }

// The folder part of a remote path (before its last "/") and its name.
void SplitRemote(const CZQString& path, CZQString& folder, CZQString& name) {
    // "$/A/x.c" gives "$/A" and "x.c". A path without "/" has an empty folder and is a name as a
    // whole.
    const int slash = path.ReverseFind('/');
    folder = slash >= 0 ? path.Left(slash) : CZQString("");
    name = slash >= 0 ? path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1) : path;
}

// Deletes the widget when the calling method ends. It is declared before the connection scope,
// which is therefore closed first, while its parent widget still exists.
struct ParentWidget {
    QWidget* widget = nullptr;
    ~ParentWidget() { delete widget; }
};

}  // namespace

// Only the current site's context is deleted here. A context that FindSiteContext has let go of
// belongs to the editor and is deleted by SCS_Disconnect.
CCommandAndControl_mdw::~CCommandAndControl_mdw() {
    delete m_heldOptions;
    delete m_checkoutCacheRecord;
    delete m_currentContext;
    m_checkinQueue.clear();
    m_addQueue.clear();
}

// Counts the users of Qt and starts it for the first one only. Two starts followed by two stops
// call init once, at 0, and uninit once, when the count falls from 1. Each call needs exactly one
// matching uninitQt.
void CCommandAndControl_mdw::initQt() {
    QMutexLocker lock(&MdwMutex);
    if (mdwMutexReferenceCounter == 0) MdwCapsule().init(false, false);
    ++mdwMutexReferenceCounter;
}

void CCommandAndControl_mdw::uninitQt() {
    QMutexLocker lock(&MdwMutex);
    // The comparison sees the count before the decrement, so 1 means that the last user is
    // leaving.
    if (mdwMutexReferenceCounter-- == 1) MdwCapsule().uninit(true);
}

bool CCommandAndControl_mdw::isinitQt() const { return MdwCapsule().isinit(); }

// The host passes paths as one block of equal slots, with index counted from 0. The length is
// limited to the slot, so a path that fills it without a terminator does not run on into the next
// one.
CZQString CCommandAndControl_mdw::Slot(const char* slotArray, int index) {
    if (!slotArray) return CZQString("");
    const char* slot = slotArray + static_cast<size_t>(index) * kMdwPathSlotBytes;
    return CZQString::fromUTF8(slot, static_cast<unsigned int>(strnlen(slot, kMdwPathSlotBytes)));
}

// Makes the widget the dialogs use as their parent. The window title is chosen by a mark in the
// host's version text, taken from the context or, without one, from what SCS_GetAgentInfo stored.
// The caller owns the widget, usually through ParentWidget.
QWidget* CCommandAndControl_mdw::MakeParentWidget(CConnectionContext* context) const {
    const CZQString caller = context ? context->GetCallerApp() : m_hostVersion;
    const CZQString title(caller.Find(CZQString("4.0 [en]"), 0, true) >= 0 ? "Adobe Dreamweaver" : "Macromedia Flash");
    QWidgetCapsule capsule;
    capsule.Init();
    tmoxjni::GetWindowWidget(capsule, &title);
    return capsule.widget;
}

void CCommandAndControl_mdw::DropHeldOptions() {
    delete m_heldOptions;
    m_heldOptions = nullptr;
}

// Held options may be reused only by an operation of the same kind, and only while they still
// carry event options.
void CCommandAndControl_mdw::DropHeldOptionsUnlessKind(int32_t kind) {
    if (m_heldOptions && (!m_heldOptions->GetEventOptions() || m_heldOptions->GetKind() != kind)) DropHeldOptions();
}

void CCommandAndControl_mdw::DropCachedHiddenFile() {
    // The reader is recreated by the next operation that needs it.
    if (m_cachedHiddenFile) {
        delete m_cachedHiddenFile;
        m_cachedHiddenFile = nullptr;
    }
}

// Record and key go together: FetchRepositoryFile trusts a present record to belong to the path in
// the key.
void CCommandAndControl_mdw::DropCachedRecord() {
    delete m_checkoutCacheRecord;
    m_checkoutCacheRecord = nullptr;
    m_checkoutCacheKey = CZQString("");
}

// Returns the current context when the site name matches and makes a new one otherwise. The result
// is null when no context could be made, and there is then no current site either.
CConnectionContext* CCommandAndControl_mdw::FindSiteContext(const char* siteName) {
    const CZQString site = Utf8(siteName);
    if (m_currentContext && m_currentContext->GetProjectName() == site) return m_currentContext;
    // Another site: the one before is no longer current, but the editor
    // still holds it and may go on using it until it disconnects it (which
    // deletes it), so it is not deleted here.
    m_currentContext = nullptr;
    void* made = nullptr;
    InitializeContext(&made, m_hostVersion, false);
    if (made) {
        m_currentContext = static_cast<CConnectionContext*>(made);
        // The name is what the comparison at the top looks at; without it the next call for this
        // site would make another context.
        m_currentContext->SetProjectName(site);
    }
    return m_currentContext;
}

bool CCommandAndControl_mdw::SCS_GetAgentInfo(char* name, char* version, char* description,
                                              const char* hostVersion, uint8_t& status) {
    if (name) std::strcpy(name, "Tavrin MOX");
    if (version) std::strcpy(version, TMOX_VERSION_TEXT " (Mac OS X/Intel 64)");
    if (description) std::strcpy(description, "Tavrin MOX");
    // Kept for later: new contexts are made with this version text, and MakeParentWidget falls
    // back on it.
    if (hostVersion) m_hostVersion = Utf8(hostVersion);
    status = 0;
    return true;
}

// Finds or makes the site's context, connects it and loads the site's settings. The host gets the
// context before the connection is tried, so it can still ask it for an error text when connecting
// fails.
bool CCommandAndControl_mdw::SCS_Connect(void** connection, const char* siteName, uint8_t& status) {
    if (!connection) return false;
    CConnectionContext* context = FindSiteContext(siteName);
    if (!context) return false;
    *connection = context;
    ParentWidget parent{MakeParentWidget(context)};
    context->SetProjectName(Utf8(siteName));
    CMOXConnectionScope use = context->ConnectScope(parent.widget, true, false);
    status = use.Status();
    if (use.IsConnected()) {
        CZQString settings;
        if (ReadZazoDWRegistrySettings(siteName ? siteName : "", settings) && !settings.IsEmpty()) {
            // An old-format setting is rewritten in place, so this has to run before the setting
            // is used as a local path.
            HandleMOX21Format(context, parent.widget, siteName, settings);
            context->SetLocalProjPath(settings);
            LocalPathChecking(context, parent.widget, settings);
            CZQString branch, repository;
            // The project's branch is stored in the context here. The folder listing, item and
            // check-out queries read it back through GetExtProjectData, so they rely on this step
            // having run.
            if (DetermineBranchRepository(context, context->GetLocalProjPath(), branch, repository, nullptr, false))
                context->SetExtProjectData(branch.GetSafeStringPtr());
        }
    }
    // The connection alone decides the result. A site with no stored folder still connects, but
    // without a local path or branch.
    return status == 0;
}

// Splits an old-format setting into seven fields. Six separators are required and the last field
// keeps whatever follows the sixth: with "-", the text "h-1-u-p-x-b-r-s" ends in the field "r-s".
bool CCommandAndControl_mdw::ReadZazoDWRegistrySettingsByToken_deprecated(const CZQString& settings,
                                                                          const char* separator,
                                                                          CZQString fields[7]) {
    const CZQString sep(separator);
    const int length = static_cast<int>(sep.GetLength());
    int at = settings.Find(sep, 0);
    if (at < 0) return false;
    // The parts are collected apart from fields, so a text with too few separators leaves the
    // caller's array unchanged for the next attempt.
    CZQString parts[7];
    parts[0] = settings.Left(at);
    for (int i = 1; i < 6; ++i) {
        const int start = at + length;
        const int next = settings.Find(sep, start);
        if (next < 0) return false;
        parts[i] = settings.Mid(start, next - start);
        at = next;
    }
    const int rest = at + length;
    parts[6] = settings.Mid(rest, static_cast<int>(settings.GetLength()) - rest);
    for (int i = 0; i < 7; ++i) {
        // The fourth field is stored scrambled and is the only one that has to be decoded.
        if (i == 3)
            DecryptString(parts[3].GetSafeStringPtr(), fields[3], 0);
        else
            fields[i] = parts[i];
    }
    return true;
}

bool CCommandAndControl_mdw::ReadZazoDWRegistrySettings_deprecated(const CZQString& settings, CZQString fields[7]) {
    // The longer separator must be tried first because it contains the shorter one: splitting
    // "h<->1" at "-" would give "h<" and ">1".
    return ReadZazoDWRegistrySettingsByToken_deprecated(settings, "<->", fields) ||
           ReadZazoDWRegistrySettingsByToken_deprecated(settings, "-", fields);
}

// Converts a site from the old seven-field setting to a working directory. A setting that does not
// split into seven fields is left as it is. Otherwise the user is shown the old values, the server
// is asked for the folder's working directory, and the answer replaces settings, which SCS_Connect
// then uses as the local path.
void CCommandAndControl_mdw::HandleMOX21Format(CConnectionContext* context, QWidget* parent, const char* siteName,
                                               CZQString& settings) {
    CZQString fields[7];
    if (!ReadZazoDWRegistrySettings_deprecated(settings, fields)) return;
    std::vector<char> text(2048);
    // A port field without leading digits is shown as 0. The output is cut to the buffer's size,
    // terminator included.
    std::snprintf(text.data(), text.size(), g_cpszConfiguration_DreamweaverConversionPrompt,
                  fields[0].GetSafeStringPtr(), static_cast<int>(std::strtol(fields[1].GetSafeStringPtr(), nullptr, 10)),
                  fields[2].GetSafeStringPtr(), fields[5].GetSafeStringPtr(), fields[6].GetSafeStringPtr());
    VRMessageBox(CZQString::fromUTF8(text.data()), parent, QMessageBox::NoIcon);
    CMOXComms* comms = context->Comms();
    if (!comms) return;
    CMOXFileList* raw = nullptr;
    const uint8_t status =
        comms->GetFile(fields[6], fields[5], CZQString(""), raw, nullptr, CZQString(""), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    if (status != 0 || !list) return;
    CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
    if (!first) {
        VRMessageBox(CZQString(g_cpszConfiguration_DreamweaverConversionFailure), parent, QMessageBox::Critical);
        return;
    }
    const CZQString* workdir = first->GetCheckoutWorkDir();
    settings = workdir ? *workdir : CZQString("");
    // An empty directory is never stored: the test stops before the write and the failure text is
    // shown instead.
    if (!settings.IsEmpty() && WriteZazoDWRegistrySettings(siteName ? siteName : "", settings.GetSafeStringPtr())) {
        std::vector<char> done(2048);
        std::snprintf(done.data(), done.size(), g_cpszConfiguration_DreamweaverConversionSuccess,
                      settings.GetSafeStringPtr());
        VRMessageBox(CZQString::fromUTF8(done.data()), parent, QMessageBox::NoIcon);
    } else {
        VRMessageBox(CZQString(g_cpszConfiguration_DreamweaverConversionFailure), parent, QMessageBox::Critical);
    }
}

// Lets the user choose the site's local folder, starting from the stored one. It only stores the
// choice; the context takes it up when SCS_Connect reads the settings.
bool CCommandAndControl_mdw::SCS_GetConnectionInfo(void** connection, const char* siteName, uint8_t& status) {
    if (!connection) {
        status = 11;
        return false;
    }
    CConnectionContext* context = FindSiteContext(siteName);
    if (!context) return false;
    *connection = context;
    ParentWidget parent{MakeParentWidget(context)};
    CZQString settings;
    ReadZazoDWRegistrySettings(siteName ? siteName : "", settings);
    const QString chosen = QFileDialog::getExistingDirectory(
        parent.widget, QStringLiteral("Browse for site's local root folder"),
        QString::fromUtf8(settings.GetSafeStringPtr()), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty result means the dialog was cancelled, and the stored folder stays as it was.
    if (chosen.isEmpty()) return false;
    WriteZazoDWRegistrySettings(siteName ? siteName : "", chosen.toUtf8().constData());
    return true;
}

bool CCommandAndControl_mdw::SCS_Disconnect(CConnectionContext* context, uint8_t& status) {
    if (context) {
        // The member must be cleared before the context is deleted, or FindSiteContext and the
        // destructor would go on using freed memory. The host's pointer is invalid after this
        // call.
        if (context == m_currentContext) m_currentContext = nullptr;
        delete context;
    }
    status = 0;
    return true;
}

// Tells only whether the host holds a context; the server is not asked. The old error text is
// cleared, so a message read later belongs to a later call.
bool CCommandAndControl_mdw::SCS_IsConnected(CConnectionContext* context, uint8_t& status) {
    if (!context) {
        status = 71;
        return false;
    }
    context->ClearLastErrorMessages();
    status = 0;
    return true;
}

bool CCommandAndControl_mdw::SCS_SiteDeleted(const char* siteName) {
    RemoveZazoDWRegistrySettings(siteName ? siteName : "");
    return true;
}

// The settings are stored under the site's name, so they have to move with it, or the renamed site
// would lose its local folder.
bool CCommandAndControl_mdw::SCS_SiteRenamed(const char* oldSiteName, const char* newSiteName) {
    RenameZazoDWRegistrySettings(oldSiteName ? oldSiteName : "", newSiteName ? newSiteName : "");
    return true;
}

int CCommandAndControl_mdw::SCS_GetRootFolderLength(CConnectionContext* context, uint8_t& status) {
    status = 0;
    if (!context) {
        status = 71;
        return -1;
    }
    context->ClearLastErrorMessages();
    CZQString branch, repository;
    if (!DetermineBranchRepository(context, context->GetLocalProjPath(), branch, repository, nullptr, false))
        return -1;
    // The terminator is not counted. For "$/Site" the result is 6, and SCS_GetRootFolder needs a
    // buffer of 7 bytes to deliver it whole.
    return static_cast<int>(repository.GetLength());
}

bool CCommandAndControl_mdw::SCS_GetRootFolder(CConnectionContext* context, char* buffer, int bufferSize,
                                               uint8_t& status) {
    if (!context) {
        status = 71;
        return false;
    }
    context->ClearLastErrorMessages();
    CZQString branch, repository;
    if (DetermineBranchRepository(context, context->GetLocalProjPath(), branch, repository, nullptr, false)) {
        CopyBounded(repository, buffer, bufferSize);
        status = 0;
        return true;
    }
    std::vector<char> text(1024);
    std::snprintf(text.data(), text.size(), "Unable to determine a repository for %s because of missing hidden file.",
                  context->GetLocalProjPath().GetSafeStringPtr());
    // Set before the message is written, because its address goes along with the text.
    status = 80;
    context->WriteToTextOut(CZQString::fromUTF8(text.data()), kZazoTextError, &status);
    return false;
}

// Does the work for both SCS_GetFolderListLength and SCS_GetFolderList. Without an items array it
// only counts. The two calls each ask the server, so the folder may have changed between them; the
// fill loop is therefore bounded by the host's count as well as by the new listing.
bool CCommandAndControl_mdw::FolderListStep(CConnectionContext* context, const char* remotePath, uint8_t& status,
                                            scItemInfo* items, int32_t* folderFlags, int count, int* length) {
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, false, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    context->ClearLastErrorMessages();
    CMOXFileList* raw = nullptr;
    CMOXFileListQuery query(Utf8(remotePath), context->GetExtProjectData());
    status = context->Comms()->GetFileList(query, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    bool ok = false;
    if (status == 0 && list) {
        const int total = static_cast<int>(list->GetCount());
        // The first row is the folder itself and is not counted. An empty listing gives 0 rather
        // than -1.
        if (length) *length = total > 0 ? total - 1 : 0;
        // Item i comes from row i + 2: one step because rows count from 1, one to pass the
        // folder's own row. With 3 rows, items 0 and 1 come from rows 2 and 3.
        for (int i = 0; items && i + 1 < total && i < count; ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(static_cast<uint32_t>(i + 2));
            if (!item) break;
            scItemInfo& record = items[i];
            // Clears the whole record first, so the bytes behind a short name hold no leftovers
            // from the host's memory.
            std::memset(&record, 0, sizeof record);
            CopyBounded(item->m_name, record.name, sizeof record.name);
            record.type[0] = '\0';
            record.size = static_cast<int32_t>(item->m_size & 0xFFFFFFFF);
            record.month = item->m_lastModified.GetMonthLocal();
            record.day = item->m_lastModified.GetDayLocal();
            record.year = item->m_lastModified.GetYearLocal();
            record.hour = item->m_lastModified.GetHourInMilitaryFormatLocal();
            record.minutes = item->m_lastModified.GetMinuteLocal();
            record.seconds = item->m_lastModified.GetSecondLocal();
            if (folderFlags) folderFlags[i] = (item->m_flags & CMOXFileListObj::kFlagRepository) ? 1 : 0;
        }
        ok = true;
    } else if (status == 71) {
        // The host fetches this text through SCS_GetErrorMessage. It is set after the clearing
        // above, which would otherwise remove it.
        context->SetLastErrorMessage(
            "The branch or repository you are attempting to access is not active or does not exist.");
    }
    return ok;
}

int CCommandAndControl_mdw::SCS_GetFolderListLength(CConnectionContext* context, const char* remotePath,
                                                    uint8_t& status) {
    if (!context) return -1;
    int length = -1;
    // A failed listing gives -1, which keeps it apart from an empty folder with 0.
    if (!FolderListStep(context, remotePath, status, nullptr, nullptr, 0, &length)) return -1;
    return length;
}

bool CCommandAndControl_mdw::SCS_GetFolderList(CConnectionContext* context, const char* remotePath,
                                               scItemInfo* items, int32_t* folderFlags, int count, uint8_t& status) {
    if (!context) return false;
    return FolderListStep(context, remotePath, status, items, folderFlags, count, nullptr);
}

bool CCommandAndControl_mdw::SCS_ItemExists(CConnectionContext* context, const char* remotePath, uint8_t& status) {
    if (!context) return false;
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, false, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    context->ClearLastErrorMessages();
    CZQString folder, name;
    SplitRemote(Utf8(remotePath), folder, name);
    CMOXFileList* raw = nullptr;
    status = context->Comms()->GetFile(folder, context->GetExtProjectData(), name, raw, nullptr, CZQString(""), false,
                                       nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    // The listing starts with the folder itself: the item exists when the
    // list names it, as a file of the folder or as the folder asked for.
    bool exists = false;
    const CZQString whole = Utf8(remotePath);
    // A failing status keeps the loop from running, so false can mean a missing item or a failed
    // query; the host tells them apart by status.
    for (uint32_t i = 1; status == 0 && list && i <= list->GetCount() && !exists; ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        if (!item) continue;
        CZQString path = item->m_repositoryPath;
        path += CZQString("/");
        path += item->m_name;
        exists = path == whole || item->m_repositoryPath == whole;
    }
    return exists;
}

bool CCommandAndControl_mdw::SCS_GetCheckoutName(CConnectionContext* context, char* name, char* email,
                                                 uint8_t& status) {
    if (!context) {
        status = 71;
        return false;
    }
    context->ClearLastErrorMessages();
    // The host's name buffer must hold kMdwNameSlotBytes. Without a server object the name is
    // empty, and the call still succeeds.
    CopyBounded(context->Comms() ? context->Comms()->GetUserName() : CZQString(""), name, kMdwNameSlotBytes);
    if (email) email[0] = '\0';
    status = 0;
    return true;
}

// Keeps one file record, so that counting check-outs and then listing them takes one query. A
// repeated request for the cached path answers 0 without the server.
uint8_t CCommandAndControl_mdw::FetchRepositoryFile(CConnectionContext* context, const CZQString& remotePath) {
    if (m_checkoutCacheRecord && m_checkoutCacheKey == remotePath) return 0;
    // The old record goes before the query, so after a failure none is left that could be mistaken
    // for the answer.
    DropCachedRecord();
    CZQString folder, name;
    SplitRemote(remotePath, folder, name);
    CMOXItemProperties properties;
    const CMOXResult result =
        MOXGetItemProperties(*context->Comms(), folder, context->GetExtProjectData(), name, properties);
    if (result.Ok()) {
        // Ownership moves from properties to the member; DropCachedRecord deletes it later.
        m_checkoutCacheRecord = properties.file.release();
        // The key is the path found in the properties, and a later request must match that text
        // exactly to reuse the record.
        m_checkoutCacheKey = properties.repositoryPath;
    }
    return result.status;
}

int CCommandAndControl_mdw::SCS_GetNumCheckedOut(CConnectionContext* context, const char* remotePath,
                                                 uint8_t& status) {
    if (!context) return -1;
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, false, false);
    status = connection.Status();
    if (!connection.IsConnected()) return -1;
    context->ClearLastErrorMessages();
    // Forces a fresh query, so the count is current. The record then stays cached for
    // SCS_GetFileCheckoutList, which thus lists the same check-outs that were counted here.
    DropCachedRecord();
    status = FetchRepositoryFile(context, Utf8(remotePath));
    int result = -1;
    if (status == 0 && m_checkoutCacheRecord) {
        const CMOXCheckoutInfoList* checkouts = m_checkoutCacheRecord->GetCheckoutInfoList();
        result = checkouts ? static_cast<int>(checkouts->GetCount()) : 0;
        // With no check-outs there is nothing to list afterwards, so the record is not kept. The
        // result 0 remains distinct from -1, which means failure.
        if (result == 0) DropCachedRecord();
    }
    return result;
}

bool CCommandAndControl_mdw::SCS_GetFileCheckoutList(CConnectionContext* context, const char* remotePath, char* names,
                                                     char* emails, int count, uint8_t& status) {
    if (!context) return false;
    ParentWidget parent{MakeParentWidget(context)};
    CMOXConnectionScope connection = context->ConnectScope(parent.widget, false, false);
    status = connection.Status();
    if (!connection.IsConnected()) return false;
    context->ClearLastErrorMessages();
    // Usually served from the record SCS_GetNumCheckedOut left behind; called on its own for
    // another path, it asks the server.
    status = FetchRepositoryFile(context, Utf8(remotePath));
    if (status == 0 && m_checkoutCacheRecord) {
        const CMOXCheckoutInfoList* checkouts = m_checkoutCacheRecord->GetCheckoutInfoList();
        const CZQString me = context->Comms()->GetUserName();
        const int total = checkouts ? static_cast<int>(checkouts->GetCount()) : 0;
        // Entry i goes to slot i, and entries beyond count are dropped. Both arrays, when given,
        // must hold count slots of kMdwNameSlotBytes.
        for (int i = 0; i < total && i < count; ++i) {
            const CMOXCheckoutInfo* info = checkouts->FetchMOXCheckoutInfoAt(static_cast<uint32_t>(i + 1));
            if (!info) break;
            // The user's own check-outs are reported in the spelling of the login name, whatever
            // case the server holds, so the host can match them against the name from
            // SCS_GetCheckoutName.
            const CZQString& user = info->m_user.Compare(
                                        reinterpret_cast<const unsigned char*>(me.GetSafeStringPtr()), true) == 0
                                        ? me
                                        : info->m_user;
            if (names) CopyBounded(user, names + static_cast<size_t>(i) * kMdwNameSlotBytes, kMdwNameSlotBytes);
            if (emails) emails[static_cast<size_t>(i) * kMdwNameSlotBytes] = '\0';
        }
    }
    return status == 0;
}

// Unlike the root folder's length, this one counts the terminator: a 5-byte message gives 6, the
// size SCS_GetErrorMessage needs to copy it whole. No message gives 0, no context -1.
int CCommandAndControl_mdw::SCS_GetErrorMessageLength(CConnectionContext* context) {
    if (!context) return -1;
    const CZQString& text = context->GetLastErrorMessage();
    return text.IsEmpty() ? 0 : static_cast<int>(text.GetLength()) + 1;
}

bool CCommandAndControl_mdw::SCS_GetErrorMessage(CConnectionContext* context, char* buffer, int* bufferSize) {
    if (!context) return false;
    // bufferSize is only read. A longer message is cut to fit, and without a buffer or a size
    // nothing is copied although the result is still true.
    if (bufferSize && buffer) CopyBounded(context->GetLastErrorMessage(), buffer, *bufferSize);
    return true;
}
