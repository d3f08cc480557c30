// The issue-tracker adapter: the context, project and file operations.
// The list and changelist operations are in CCommandAndControl_vudurLists.cpp.
#include "integration/tracker/CCommandAndControl_vudur.h"

#include <QDialog>
#include <QMessageBox>
#include <cstdint>
#include <cstring>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CZQProUserSettingsDlg.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/core/ZazoMessageBox.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoChangelistSelectionDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "integration/paths/ZazoFormattedStrings.h"
#include "protocol/VRConnectionInfo.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"

CCommandAndControl_vudur* g_pcommandcontrolzqpro = nullptr;

namespace {

constexpr uint8_t kNoContext = 71;
constexpr uint8_t kCancelled = 76;
constexpr uint32_t kNoChangelist = CZazoActionOptions::kNoChangelist;
constexpr size_t kMessageBytes = 1024;
constexpr int32_t kHostIssueTracker = 3;

const char* const kInvalidOptions = "The given advanced options are invalid and will be ignored.";

// The user's stored dialog defaults, read again from the settings file;
// empty ones without a context.
CMOXDialogDefaults StoredDefaults(CConnectionContext* context) {
    if (!context) {
        CMOXDialogDefaults defaults;
        defaults.PopulateDefaultValues();
        return defaults;
    }
    context->LoadUserOptions();
    return context->GetUserOptions().GetDialogDefaults();
}

void ReportInvalid(CConnectionContext* context, const CZazoActionOptions& options) {
    if (context && !options.IsValid()) context->WriteToTextOut(CZQString::fromUTF8(kInvalidOptions), kZazoTextWarning);
}

// A message text cut to the message limit at a character boundary.
CZQString Bounded(const std::string& text) {
    size_t n = text.size() < kMessageBytes ? text.size() : kMessageBytes - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return CZQString::fromUTF8(text.c_str(), static_cast<unsigned int>(n));
}

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The core's connection settings as one set, read and written together.
struct ConnectionParameters {
    explicit ConnectionParameters(const CMOXComms& comms) {
        comms.GetConnectionParameters(address, port, publicKey, userName, password, description, useSSO, useExAuth,
                                      compress);
    }
    void Store(CMOXComms& comms) const {
        comms.SetConnectionParameters(address, port, publicKey, userName, password, description, useSSO, useExAuth,
                                      compress);
    }
    CZQString address, publicKey, userName, password, description;
    int64_t port = 0;
    bool useSSO = false, useExAuth = false, compress = false;
};

bool IsCallerListed(const CZQString& caller, bool withPro5) {
    const std::string name = Str(caller);
    if (withPro5 && name == "Corvane BrindelPro5") return true;
    return name == "Corvane BrindelPro76" || name == "Corvane BrindelPro2008" ||
           name.find("Corvane BrindelPro2011") != std::string::npos;
}

int16_t ChangelistUse(CConnectionContext* context, const CZQString& mainline, bool& haveOptions) {
    haveOptions = false;
    CMOXClientCacheManager* cache = context ? context->ClientCache() : nullptr;
    if (!cache || mainline.IsEmpty()) return 0;
    std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(mainline, false, nullptr);
    if (!options) return 0;
    haveOptions = true;
    return options->GetChangelistUseOption();
}

}  // namespace

CCommandAndControl_vudur::CCommandAndControl_vudur() { m_capsule.init(); }

CCommandAndControl_vudur::~CCommandAndControl_vudur() {
    ClearMainlineCache();
    m_capsule.uninit();
}

void CCommandAndControl_vudur::ClearMainlineCache() {
    delete m_mainlines;
    m_mainlines = nullptr;
    if (m_mainlineTimestamps) m_mainlineTimestamps->EmptyListAndDeleteContents();
    delete m_mainlineTimestamps;
    m_mainlineTimestamps = nullptr;
}

QWidget* CCommandAndControl_vudur::GetForegroundParentWidget(QWidget*, CConnectionContext*) const { return nullptr; }

bool CCommandAndControl_vudur::ItemIdsFit(CConnectionContext* context, uint64_t number, uint64_t recordId,
                                          uint64_t recordIdLimit) {
    if (number <= static_cast<uint64_t>(INT32_MAX) && recordId <= recordIdLimit) return true;
    if (context) {
        CZQString text;
        text.SafeFormat(
            "The tracker item %llu (record %llu) cannot be named: its identifiers are out of range.",
            static_cast<unsigned long long>(number), static_cast<unsigned long long>(recordId));
        context->WriteToTextOut(text, kZazoTextError);
    }
    return false;
}

void CCommandAndControl_vudur::PrepareOptions(CConnectionContext* context, CZazoActionOptions& options,
                                              const CZQString& optionsText, int64_t optionFlags) const {
    options.InitFromDefaults(StoredDefaults(context));
    if (!optionsText.IsEmpty()) options.FromString(optionsText);
    options.SetHostOptionBits(optionFlags);
    // The engines' answers start afresh from the options of this run.
    options.ResetInActionOptions();
    ReportInvalid(context, options);
}

// --- Context and project -------------------------------------------------

uint8_t CCommandAndControl_vudur::Initialize(void** context, QWidget*, const CZQString& callerName,
                                             CZQString& providerName, uint64_t* capabilities,
                                             CZQString& auxPathLabel, int64_t* checkoutCommentLength,
                                             int64_t* commentLength) {
    if (!context || !capabilities || !checkoutCommentLength || !commentLength) return kNoContext;
    InitializeContext(context, callerName, false);
    *capabilities = kCapabilities;
    *checkoutCommentLength = getMaxCheckoutCommentLength();
    *commentLength = getMaxCheckinCommentLength();
    providerName = CZQString::fromUTF8("Tavrin MOX");
    auxPathLabel = CZQString();
    return 0;
}

uint8_t CCommandAndControl_vudur::Uninitialize(CConnectionContext*& context) {
    return CCommandAndControl_zazo::Uninitialize(context);
}

uint8_t CCommandAndControl_vudur::CloseProject(CConnectionContext* context) {
    return CCommandAndControl_zazo::CloseProject(context);
}

uint8_t CCommandAndControl_vudur::OpenProject(CConnectionContext* context, QWidget*, const CZQString& userText,
                                              const CZQString& projectName, const CZQString& localProjectPath,
                                              const CZQString& auxProjectPath, const CZQString&,
                                              TextOutFunction textOut, int64_t optionFlags) {
    const std::string local = Str(localProjectPath);
    CZQString path = Bounded(local);
    if (!context) return kNoContext;
    CMOXComms* comms = context->GetDocument().Comms();
    if (!comms) return kNoContext;

    CZQString address;
    int64_t port = 0;
    if (!auxProjectPath.IsEmpty() && DestructServerAddressFormattedString_Internal(address, port, auxProjectPath)) {
        ConnectionParameters p(*comms);
        const CVRConnectionInfo* saved =
            context->GetConnectionInfoList()->Find(address, static_cast<uint16_t>(port));
        if (saved && Str(saved->m_address).size() == Str(address).size() &&
            saved->m_address.Compare(address, true) == 0 && saved->m_port == static_cast<uint16_t>(port))
            p.publicKey = saved->m_publicKey;
        p.address = address;
        p.port = port;
        p.Store(*comms);
    }
    CZQString user, scrambled;
    if (!userText.IsEmpty() && DestructUsernamePasswordFormattedString_Internal(user, scrambled, userText)) {
        CZQString password;
        DecryptString(scrambled.GetSafeStringPtr(), password, kPasswordScrambleKey);
        comms->SetUserName(user);
        comms->SetPassword(password);
    }
    {
        CMOXConnectionScope connection = context->ConnectScope(nullptr, (optionFlags & 0x2) == 0, true);
        if (connection.Status() == kCancelled) return 0;
        if (!connection.IsConnected()) return connection.Status();
        LocalPathChecking(context, nullptr, path);
    }
    context->SetTextOutFunction(textOut);
    context->SetProjectName(projectName);
    context->SetLocalProjPath(path);
    return 0;
}

uint8_t CCommandAndControl_vudur::GetProjPath(CConnectionContext* context, QWidget* parent, CZQString& userText,
                                              const CZQString&, const CZQString&, CZQString& auxProjectPath, bool,
                                              bool*) {
    if (!context) return kNoContext;
    if (!IsCallerListed(context->GetCallerApp(), true)) return 0;
    CZQString user, aux;
    const uint8_t status = GetProjPathForVIZor5(context, parent, user, aux);
    if (status == 0) {
        userText = user;
        auxProjectPath = aux;
    }
    return status;
}

uint8_t CCommandAndControl_vudur::GetProjPathForVIZor5(CConnectionContext* context, QWidget* parent,
                                                       CZQString& userText, CZQString& auxProjectPath) {
    if (!context) return kNoContext;
    CMOXComms* comms = context->GetDocument().Comms();
    if (!comms) return kNoContext;
    for (;;) {
        ConnectionParameters p(*comms);
        CZazoLoginDlg dialog(context, nullptr, false, CZQString());
        if (!dialog.SetServerAddressAndPort(p.address, static_cast<unsigned long>(p.port)))
            dialog.OfferUnsavedServer(p.address, static_cast<unsigned long>(p.port));
        dialog.SetUsername(p.userName);
        dialog.SetPassword(p.password);
        dialog.SetUseSSO(p.useSSO);
        CenterQtDialog(&dialog, 0, 0);
        static_cast<QWidget&>(dialog).resize(dialog.minimumSize());
        if (dialog.exec() != QDialog::Accepted) return kCancelled;

        p.address = dialog.GetServerAddress();
        p.port = dialog.GetServerPort();
        p.publicKey = dialog.GetServerPublicKey();
        p.userName = dialog.GetUsername();
        p.password = dialog.GetPassword();
        p.useSSO = dialog.m_useSSO;
        p.Store(*comms);
        const bool sso = dialog.m_useSSO, exAuth = dialog.m_useExAuth;
        CMOXClientDoc::SetSavedConnectionConfig(nullptr, &sso, &exAuth, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
        if (sso && comms->IsConnected()) context->Disconnect(true);

        // The login is tried once; its use of the connection is not kept.
        CMOXConnectionScope connection = context->ConnectScope(parent, true, true);
        const uint8_t status = connection.Status();
        if (!connection.IsConnected()) {
            // The connect's own text, taken as it returned.
            const CMOXResult connected = comms->ResultOf(status);
            CZQString message;
            if (status == 3 || status == 4) {
                message = CZQString::fromUTF8(
                    "The username or password you entered is not valid. Please enter a valid username and "
                    "password.");
            } else if (!connected.text.IsEmpty()) {
                message = Bounded(Str(connected.text));
            } else {
                message = Bounded("A connection to the Tavrin MOX Server could not be established.\nPlease verify "
                                  "that the Tavrin MOX Server at address " +
                                  Str(p.address) + " and port " + std::to_string(p.port) + " is running.");
            }
            ZazoMessageBox(nullptr, message, g_ppixmapZQLogo, QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
            continue;
        }
        break;
    }
    ConnectionParameters p(*comms);
    ConstructServerAddressFormattedString_Internal(p.address, p.port, auxProjectPath);
    CZQString scrambled;
    EncryptString(p.password.GetSafeStringPtr(), scrambled, 128, kPasswordScrambleKey);
    ConstructUsernamePasswordFormattedString_Internal(p.userName, scrambled, userText);
    if (IsCallerListed(context->GetCallerApp(), false)) {
        userText += "<sso>";
        userText += p.useSSO ? "true" : "false";
        userText += "</sso>";
    }
    return 0;
}

// --- Files ----------------------------------------------------------------

uint8_t CCommandAndControl_vudur::Get(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                      int64_t optionFlags, const CZQString& optionsText) {
    CZazoGetOptions options{CMOXDialogDefaults()};
    PrepareOptions(context, options, optionsText, optionFlags);
    return GetFiles(context, nullptr, options, files, CZQString());
}

void CCommandAndControl_vudur::ChooseChangelist(CConnectionContext* context, CZazoActionOptions& options,
                                                const CZQString& mainline, const CZQString& branch,
                                                bool checkinRule, TrackerActions& actions) const {
    bool haveOptions = false;
    const int16_t use = ChangelistUse(context, mainline, haveOptions);
    if (checkinRule && !haveOptions) return;
    if (options.IsValid() && options.GetChangelistID() != 0 && (!haveOptions || use != 1)) return;
    CZazoChangelistSelectionDlg dialog(nullptr, context, mainline, branch);
    if (dialog.exec() == QDialog::Accepted) {
        options.SetChangelistID(dialog.m_selectedChangelistID);
        // The tracker actions entered with a new changelist go with the run.
        actions.attach = dialog.GetAttachActionList();
        actions.fix = dialog.GetFixDefectActionList();
    } else {
        options.SetChangelistID(kNoChangelist);
    }
}

uint8_t CCommandAndControl_vudur::Checkout(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                           const CZQString& comment, int64_t optionFlags,
                                           const CZQString& optionsText) {
    CZazoCheckoutOptions options{CMOXDialogDefaults()};
    PrepareOptions(context, options, optionsText, optionFlags);
    if (options.IsValid()) options.GetEventOptions()->SetComment(comment);
    TrackerActions actions;
    if (context) {
        CZQString mainline, branch;
        DetermineMainlineBranch(context, files, mainline, branch);
        ChooseChangelist(context, options, mainline, branch, false, actions);
    }
    // The core processes the actions after a successful check-out and
    // frees them in every case.
    return CheckoutFiles(context, nullptr, options, files, false, nullptr, actions.attach, actions.fix);
}

void CCommandAndControl_vudur::PrepareCheckin(CConnectionContext* context, const CZQStringList& files,
                                              const CZQString& comment, int64_t optionFlags,
                                              const CZQString& optionsText, bool checkinRule,
                                              CZazoCheckinOptions& options, CZQString& mainline,
                                              TrackerActions& actions) const {
    PrepareOptions(context, options, optionsText, optionFlags);
    const bool given = options.IsValid();
    if (given) {
        options.GetEventOptions()->SetComment(comment);
        if (optionFlags & 0x1000) options.GetCheckInOptions()->m_keepCheckedOut = true;
    }
    if (context) {
        CZQString branch;
        DetermineMainlineBranch(context, files, mainline, branch);
        ChooseChangelist(context, options, mainline, branch, checkinRule, actions);
    }
    // Options of another kind are ignored (the host was told so); its
    // comment is not: a fresh check-in record carries it to the server.
    if (!given) {
        options.Initialize(kEventOptionsCheckIn);
        if (CMOXEventOptions* record = options.GetEventOptions()) record->SetComment(comment);
    }
}

uint8_t CCommandAndControl_vudur::Checkin(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                          const CZQString& comment, int64_t optionFlags,
                                          const CZQString& optionsText) {
    CZazoCheckinOptions options{CMOXDialogDefaults()};
    CZQString mainline;
    TrackerActions actions;
    PrepareCheckin(context, files, comment, optionFlags, optionsText, true, options, mainline, actions);
    return CheckinFiles(context, nullptr, options, mainline, files, nullptr, actions.attach, actions.fix);
}

uint8_t CCommandAndControl_vudur::CheckinAndLinkWithDefect(
    CConnectionContext* context, QWidget*, const CZQStringList& files, const CZQString& comment, int64_t optionFlags,
    const CZQString& optionsText, uint64_t firstItemId, uint64_t secondItemId, const CZQString& trackerAddress,
    uint64_t trackerPort, const CZQString& projectName, const CZQString& summary, const CZQString& description,
    uint32_t itemType, const CZQString& typeName, const CZQString& trackerName) {
    if (!ItemIdsFit(context, firstItemId, secondItemId, UINT32_MAX)) return kCmdStatusInvalidParameter;
    CZazoCheckinOptions options{CMOXDialogDefaults()};
    CZQString mainline;
    TrackerActions actions;
    PrepareCheckin(context, files, comment, optionFlags, optionsText, false, options, mainline, actions);
    const uint8_t status = CheckinFilesAndLinkWithDefect(
        context, nullptr, options, mainline, files, static_cast<int32_t>(firstItemId),
        static_cast<uint32_t>(secondItemId), trackerAddress, static_cast<int>(trackerPort), projectName,
        summary, description, itemType, typeName, trackerName, nullptr, nullptr);
    ProcessChangelistAttachToDefect(context, status == 0 ? options.GetChangelistID() : kNoChangelist,
                                    actions.attach, actions.fix);
    return status;
}

uint8_t CCommandAndControl_vudur::Uncheckout(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                             int64_t optionFlags, const CZQString& optionsText) {
    if (!context) return kNoContext;
    CZazoUndoCheckoutOptions options{CMOXDialogDefaults()};
    PrepareOptions(context, options, optionsText, optionFlags);
    if ((optionFlags & 0x1) && options.IsValid()) options.GetUndoCheckOutOptions()->m_localFileOption = 2;
    return UncheckoutFiles(context, nullptr, options, files, nullptr);
}

namespace {

// The prompting forms: resolve the tracker's names, show the host dialog
// when the preference's address is given, then run per branch group.
template <class Options, class Run, class Prompt>
void RunPrompted(CCommandAndControl_vudur& self, CConnectionContext* context, const CZQStringList& files,
                 bool* showOnlyOnShift, Prompt prompt, Run run) {
    Options options{StoredDefaults(context)};
    options.ResetInActionOptions();
    CZazoLocationDataList locations;
    self.ProcessBrindelFileList(context, nullptr, files, locations);
    if (showOnlyOnShift) {
        int result = 0;
        if (!prompt(locations, options, result) || result != 1) return;
    }
    if (!options.IsValid()) {
        ReportInvalid(context, options);
        return;
    }
    CZazoLocationDataGroupedByBranch groups;
    locations.GetLocationDataGroupedByBranch(groups);
    for (uint32_t i = 1; i <= groups.GetCount(); ++i) {
        CZazoLocationDataListShared* group = groups.FetchZazoLocationDataListAt(i);
        if (!group) continue;
        CZQStringList names;
        group->GetOriginalFilenameList(names);
        run(options, names);
    }
}

// The prompting forms whose host dialog takes the locations, the
// preference and the result alone.
template <class Dialog, class Options, class Run>
void RunPromptedWith(CCommandAndControl_vudur& self, CConnectionContext* context, const CZQStringList& files,
                     bool* showOnlyOnShift, Run run) {
    RunPrompted<Options>(
        self, context, files, showOnlyOnShift,
        [&](const CZazoLocationDataList& locations, Options& options, int& result) {
            return Dialog::ZQPromptForOptions(nullptr, context, locations, showOnlyOnShift, result, &options);
        },
        run);
}

}  // namespace

uint8_t CCommandAndControl_vudur::GetWithPrompt(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                                bool* showOnlyOnShift, CZQString& resultText) {
    if (!context) return 0;
    CZQString location;
    RunPrompted<CZazoGetOptions>(
        *this, context, files, showOnlyOnShift,
        [&](const CZazoLocationDataList& locations, CZazoGetOptions& options, int& result) {
            return CZazoGetFilesDlg::ZQPromptForOptions(nullptr, context, locations, showOnlyOnShift, location,
                                                        result, &options);
        },
        [&](CZazoGetOptions& options, const CZQStringList& names) {
            GetFiles(context, nullptr, options, names, location);
        });
    resultText = location;
    return 0;
}

uint8_t CCommandAndControl_vudur::CheckOutWithPrompt(CConnectionContext* context, QWidget*,
                                                     const CZQStringList& files, bool* showOnlyOnShift) {
    if (!context) return 0;
    RunPromptedWith<CZazoCheckoutFilesDlg, CZazoCheckoutOptions>(
        *this, context, files, showOnlyOnShift, [&](CZazoCheckoutOptions& options, const CZQStringList& names) {
            CheckoutFiles(context, nullptr, options, names, false, nullptr, nullptr, nullptr);
        });
    return 0;
}

uint8_t CCommandAndControl_vudur::UndoCheckOutWithPrompt(CConnectionContext* context, QWidget*,
                                                         const CZQStringList& files, bool* showOnlyOnShift) {
    if (!context) return 0;
    RunPromptedWith<CZazoUndoCheckoutDlg, CZazoUndoCheckoutOptions>(
        *this, context, files, showOnlyOnShift, [&](CZazoUndoCheckoutOptions& options, const CZQStringList& names) {
            UncheckoutFiles(context, nullptr, options, names, nullptr);
        });
    return 0;
}

uint8_t CCommandAndControl_vudur::CheckInWithPrompt(CConnectionContext* context, QWidget*,
                                                    const CZQStringList& files, uint64_t firstItemId,
                                                    uint64_t secondItemId, const CZQString& trackerAddress,
                                                    uint64_t trackerPort, const CZQString& projectName,
                                                    const CZQString& summary, const CZQString& description,
                                                    uint32_t itemType, const CZQString& typeName,
                                                    const CZQString& trackerName, const CZQString& initialComment,
                                                    CZQStringList& results) {
    if (!context) return 0;
    if (!ItemIdsFit(context, firstItemId, secondItemId, UINT32_MAX)) return kCmdStatusInvalidParameter;
    CZazoCheckinOptions options{StoredDefaults(context)};
    CZazoLocationDataList locations;
    ProcessBrindelFileList(context, nullptr, files, locations);
    CMOXFileList serverFiles;
    FetchFileList(context, locations, serverFiles, 1, false, CZQString(), false, nullptr, 0);
    int result = 0;
    const bool copied =
        CZazoCheckInDlg::ZQPromptForOptions(nullptr, *context, locations, &serverFiles, initialComment, result,
                                            &options);
    serverFiles.EmptyListAndDeleteContents();
    if (!copied || result != 1) return 0;
    if (!options.IsValid()) {
        ReportInvalid(context, options);
        return 0;
    }
    CZazoLocationDataGroupedByBranch groups;
    locations.GetLocationDataGroupedByBranch(groups);
    const uint32_t groupCount = groups.GetCount();
    if (groupCount > 1)
        for (uint32_t i = 1; i <= files.GetCount(); ++i) results.AddStringToList(CZQString());
    for (uint32_t g = 1; g <= groupCount; ++g) {
        CZazoLocationDataListShared* group = groups.FetchZazoLocationDataListAt(g);
        if (!group || group->GetCount() == 0) continue;
        CZazoCheckinOptions groupOptions(options);
        const CZQString mainline = group->FetchZazoLocationDataAt(1)->GetMainline();
        bool haveOptions = false;
        TrackerActions actions;
        if (groupOptions.GetChangelistID() == kNoChangelist && ChangelistUse(context, mainline, haveOptions) == 1) {
            const CZQString groupBranch = group->FetchZazoLocationDataAt(1)->GetBranch();
            CZazoChangelistSelectionDlg dialog(nullptr, context, mainline, groupBranch);
            if (dialog.exec() == QDialog::Accepted) {
                groupOptions.SetChangelistID(dialog.m_selectedChangelistID);
                actions.attach = dialog.GetAttachActionList();
                actions.fix = dialog.GetFixDefectActionList();
            }
        }
        CZQStringList names;
        group->GetOriginalFilenameList(names);
        CZQStringList groupResults;
        const uint8_t groupStatus = CheckinFilesAndLinkWithDefect(
            context, nullptr, groupOptions, mainline, names, static_cast<int32_t>(firstItemId),
            static_cast<uint32_t>(secondItemId), trackerAddress, static_cast<int>(trackerPort), projectName,
            summary, description, itemType, typeName, trackerName, nullptr,
            groupCount == 1 ? &results : &groupResults);
        ProcessChangelistAttachToDefect(context, groupStatus == 0 ? groupOptions.GetChangelistID() : kNoChangelist,
                                        actions.attach, actions.fix);
        if (groupCount == 1) continue;
        // Each result goes to its file's position among all the files.
        for (uint32_t i = 1; i <= group->GetCount() && i <= groupResults.GetCount(); ++i) {
            const CZQString& given = group->FetchZazoLocationDataAt(i)->GetGivenReference();
            for (uint32_t f = 1; f <= files.GetCount(); ++f) {
                const CZQString* name = files.GetStringAt(f);
                if (name && Str(*name) == Str(given)) {
                    if (CZQString* slot = results.GetNonConstStringAt(f)) *slot = *groupResults.GetStringAt(i);
                    break;
                }
            }
        }
    }
    return 0;
}

uint8_t CCommandAndControl_vudur::Diff(CConnectionContext* context, QWidget*, const CZQString& file,
                                       int64_t optionFlags, const CZQString& optionsText) {
    CZazoDifferencesOptions options{optionsText};
    options.SetHostOptionBits(optionFlags);
    ReportInvalid(context, options);
    int outcome = -1;
    Differences(context, nullptr, file, options, CZQString(), CZQString(), &outcome, false);
    return static_cast<uint8_t>(outcome & 0xFF);
}

uint8_t CCommandAndControl_vudur::History(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                          int64_t optionFlags, const CZQString& optionsText, bool* fileChanged) {
    CZazoHistoryOptions options{optionsText};
    options.SetHostOptionBits(optionFlags);
    ReportInvalid(context, options);
    const CZQString* first = files.GetCount() > 0 ? files.GetStringAt(1) : nullptr;
    return CCommandAndControl_zazo::History(context, nullptr, first ? *first : CZQString(), options, fileChanged,
                                            false);
}

uint8_t CCommandAndControl_vudur::QueryInfo(CConnectionContext* context, QWidget*, const CZQStringList& files,
                                            int64_t* statuses) {
    return QueryFileStatus(context, nullptr, files, statuses, false);
}

long CCommandAndControl_vudur::GetCommandOptions(CConnectionContext* context, QWidget*, int32_t command,
                                                 char** optionsText) {
    if (!optionsText) return -14;
    // A project path that resolves to no branch and repository leaves the
    // options text alone, whatever the command.
    if (!context) return 0;
    CZQString branch, repository;
    if (!DetermineBranchRepository(context, context->GetLocalProjPath(), branch, repository, nullptr, false))
        return 0;
    if ((command >= 6 && command <= 9) || command > 10 || command < 0) return -14;
    CZQString mainline;
    GetRootFromRepoPath(repository, mainline);
    if (command == 10) {
        CZQProUserSettingsDlg dialog(context, nullptr);
        CenterQtDialog(&dialog, 0, 0);
        dialog.exec();
        return 0;
    }
    const CZQString current = *optionsText ? CZQString::fromUTF8(*optionsText) : CZQString();
    const CMOXDialogDefaults defaults = StoredDefaults(context);
    std::unique_ptr<CZazoActionOptions> options;
    switch (command) {
        case 0: options.reset(new CZazoGetOptions(defaults)); break;
        case 1: options.reset(new CZazoCheckoutOptions(defaults)); break;
        case 2: options.reset(new CZazoCheckinOptions(defaults)); break;
        case 3: options.reset(new CZazoUndoCheckoutOptions(defaults)); break;
        case 4: options.reset(new CZazoAddOptions(defaults)); break;
        default: options.reset(new CZazoRemoveOptions(defaults)); break;
    }
    if (!current.IsEmpty()) options->FromString(current);
    const CZQStringList none;
    int result = 0;
    bool keep = true;
    switch (command) {
        case 0:
            keep = CZazoGetFilesDlg::PromptForOptions(nullptr, context, kHostIssueTracker, mainline, branch, none,
                                                      result, options.get(), true);
            break;
        case 1:
            keep = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, context, kHostIssueTracker, branch, none, result,
                                                           options.get(), true, CZQString());
            break;
        case 3:
            keep = CZazoUndoCheckoutDlg::PromptForOptions(nullptr, context, kHostIssueTracker, branch, none, result,
                                                          options.get(), true);
            break;
        case 5:
            keep = CZazoRemoveFilesReposDlg::PromptForOptions(nullptr, context, kHostIssueTracker, mainline, branch,
                                                              none, CVRRemoveFilesReposDlg::kRemoveFiles, false, result, options.get());
            break;
        case 2:
            keep = CZazoCheckInDlg::PromptForOptions(nullptr, *context, kHostIssueTracker, mainline, branch, none,
                                                     result, options.get(), false, nullptr);
            break;
        case 4:
            keep = CZazoAddFilesDlg::PromptForOptions(nullptr, context, kHostIssueTracker, mainline, branch,
                                                      repository, none, result, options.get());
            break;
        default:
            break;
    }
    if (!keep) return 0;
    CZQString text;
    if (!options->ToString(text)) return 0;
    delete[] *optionsText;
    *optionsText = new char[text.GetLength() + 1];
    std::memcpy(*optionsText, text.GetSafeStringPtr(), text.GetLength());
    (*optionsText)[text.GetLength()] = '\0';
    return 0;
}
