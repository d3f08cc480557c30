/*
 * Keeps the server options and the default user options as serialized bytes behind one mutex, and
 * answers the requests that read, replace or amend them. A read loads the bytes into a buffer and
 * builds a fresh record from it; a write serializes a record and swaps the string. The update
 * check and the seed directive do both in one go, under a single hold of the lock. The mail
 * connection test uses no stored record, only the configured fault.
 */
#include "devserver/DevAdminHandlers.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXMainlineOptions.h"
#include "devserver/DevMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestDefaultUserOptions.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestGen.h"
#include "records/MOXCmdStatus.h"

namespace {

// The server options' position in the cache timestamps (an update check
// records itself in them).
constexpr unsigned kServerOptionsEntry = 3;
// The devserver runs on a Unix-like system.
constexpr int32_t kServerOSType = 2;

// The stored records, kept in their wire form so that every reply carries a
// fresh copy.
struct AdminState {
    // Guards both strings. State() hands the object out unlocked, so each user takes the lock
    // before touching them.
    std::mutex lock;
    std::string options;
    std::string defaultUserOptions;

    AdminState() {
        CZQReqBuffer a, b;
        CMOXOptions().WriteMembersToReqBuffer(a);
        CMOXDefaultUserOptions(true).WriteMembersToReqBuffer(b, false);
        options = Bytes(a);
        defaultUserOptions = Bytes(b);
    }

    // Skips the header and keeps only the details: of a buffer with 40 bytes of details, the 40
    // bytes after kHeaderSize. The length is explicit, so zero bytes inside do not end the copy.
    static std::string Bytes(const CZQReqBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                           b.GetDetailLength());
    }
};

// Created at first use and never deleted, so it can be reached during static initialization and
// until the process ends. The static is initialized once even when threads race for it.
AdminState& State() {
    static AdminState* state = new AdminState();
    return *state;
}

// A buffer whose details are the stored bytes, ready to be read.
void Load(const std::string& bytes, CZQReqBuffer& b) {
    // Reverses Bytes. The buffer should be new, as the details are added to it; the cursor then
    // goes back to the start for the reader.
    b.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
    b.ResetCursor();
}

}  // namespace

std::unique_ptr<CMOXOptions> DevServerOptions() {
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    CZQReqBuffer b;
    Load(s.options, b);
    std::unique_ptr<CMOXOptions> options(new CMOXOptions());
    options->ReadMembersFromReqBuffer(b);
    return options;
}

std::unique_ptr<CMOXDefaultUserOptions> DevDefaultUserOptions() {
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    CZQReqBuffer b;
    Load(s.defaultUserOptions, b);
    std::unique_ptr<CMOXDefaultUserOptions> options(new CMOXDefaultUserOptions(false));
    options->ReadMembersFromReqBuffer(b);
    return options;
}

namespace {

void HandleGetOptions(DevConnection& c, CZQRequest& request) {
    // The cast is unchecked: it relies on RegisterAdminHandlers pairing this handler with the
    // kType of the same class.
    auto& get = static_cast<CMOXRequestGetMOXOptions&>(request);
    CMOXRequestGetMOXOptionsResp response;
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        CZQReqBuffer b;
        Load(s.options, b);
        response.m_options.Adopt(new CMOXOptions())->ReadMembersFromReqBuffer(b);
    }
    response.m_timestamps.Adopt(DevCacheTimestamps());
    response.m_serverOSType = kServerOSType;
    // The mainlines that have options of their own.
    if (get.m_includeMainlineOptions) response.m_mainlineOptions.Adopt(DevStoredMainlineOptions());
    c.Reply(request, response);
}

// Replaces the stored options as a whole: nothing is merged with the old record, so the update
// check's results are replaced by what the client sent too.
void HandleSetOptions(DevConnection& c, CZQRequest& request) {
    auto& set = static_cast<CMOXRequestSetMOXOptions&>(request);
    if (set.m_options.Get() == nullptr) {
        c.ReplyError(request, kCmdStatusGeneralError, "No server options were sent.");
        return;
    }
    CZQReqBuffer b;
    set.m_options.Get()->WriteMembersToReqBuffer(b);
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.options = AdminState::Bytes(b);
    }

    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// The update check: the devserver pretends that one newer release exists and
// records the check in the stored options, as a server does.
constexpr const char* kInstalledVersion = "2018.2.0";
constexpr const char* kAvailableVersion = "2018.2.1";
constexpr const char* kReleaseNotes = "Maintenance release: fixes only.";

void HandleCheckForUpdate(DevConnection& c, CZQRequest& request) {
    CVRRequestGetProductUpdateInformationResponse response;
    AdminState& s = State();
    {
        // One hold covers the read, the change and the write. If it were released between them,
        // options set by another connection meanwhile would be overwritten with the old ones.
        std::lock_guard<std::mutex> guard(s.lock);
        CZQReqBuffer in;
        Load(s.options, in);
        CMOXOptions options;
        options.ReadMembersFromReqBuffer(in);
        options.m_updateLastCheck.SetWithCurrentDateTime();
        options.m_updateCurrentVersion = kInstalledVersion;
        options.m_updateAvailableVersion = kAvailableVersion;
        options.m_updateReleaseNotes = kReleaseNotes;
        CZQReqBuffer out;
        options.WriteMembersToReqBuffer(out);
        s.options = AdminState::Bytes(out);
        response.m_lastCheck = options.m_updateLastCheck;
    }
    // The stored options have changed, so their cache timestamp moves on too. This comes after the
    // write, so that a new stamp goes with new options.
    DevTouchCacheCategory(kServerOptionsEntry);
    response.m_installedVersion = kInstalledVersion;
    response.m_availableUpdate = kAvailableVersion;
    response.m_releaseNotes = kReleaseNotes;
    c.Reply(request, response);
}

void HandleGetDefaultUserOptions(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetDefaultUserOptionsResp response;
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        CZQReqBuffer b;
        Load(s.defaultUserOptions, b);
        response.m_options.Adopt(new CMOXDefaultUserOptions(false))->ReadMembersFromReqBuffer(b);
    }
    c.Reply(request, response);
}

void HandleSetDefaultUserOptions(DevConnection& c, CZQRequest& request) {
    auto& set = static_cast<CMOXRequestSetDefaultUserOptions&>(request);
    if (set.m_options.Get() == nullptr) {
        c.ReplyError(request, kCmdStatusGeneralError, "No default user options were sent.");
        return;
    }
    CZQReqBuffer b;
    // The second argument has to match the one in AdminState's constructor, as the bytes from both
    // places are read back by the same calls.
    set.m_options.Get()->WriteMembersToReqBuffer(b, false);
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.defaultUserOptions = AdminState::Bytes(b);
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Seed directive "serveroption tracker": the server options enable the
// issue-tracker integration; "serveroption plugin UUID": the external
// issue-tracker plug-in UUID is the active one; "serveroption displayname ID
// NAME": the renamable term ID (26001 to 26004, 26036 to 26039 or 26063 to
// 26066) is shown as NAME (text escapes); "serveroption publickey TEXT": the
// server's public key text is TEXT (text escapes), as stored, unchecked.
bool ApplyServerOption(const std::string& rest, std::string& error) {
    // Parsing only picks the change, which is applied at the end. A malformed directive thus
    // returns before the lock is taken and leaves the options as they were.
    std::function<void(CMOXOptions&)> change;
    if (rest == "tracker") {
        change = [](CMOXOptions& options) { options.m_enableVUDurIntegration = true; };
    } else if (rest.compare(0, 7, "plugin ") == 0 && rest.size() > 7) {
        const CZQString uuid = DevStr(rest.substr(7));
        change = [uuid](CMOXOptions& options) { options.m_activeExternalIssuePluginUUID = uuid; };
    } else if (rest.compare(0, 12, "displayname ") == 0) {
        const std::string what = rest.substr(12);
        const size_t blank = what.find(' ');
        char* end = nullptr;
        // For "displayname 26001 Product Line", what is "26001 Product Line", blank is 5 and
        // strtoul stops there too, giving 26001. In "26001x Line" it stops at 5 while the blank is
        // at 6, so that is refused, as is an id with nothing after its blank.
        const unsigned long id = std::strtoul(what.c_str(), &end, 10);
        if (blank == std::string::npos || end != what.c_str() + blank || !FindMOXRenamableTerm(id) ||
            blank + 1 >= what.size())
            return error = "serveroption displayname needs a term id (26001 to 26004, 26036 to 26039 or 26063 to 26066) and a name", false;
        // Only the first blank splits, so the name may hold more of them; escapes are resolved
        // after the split.
        const CZQString name = DevStr(DevUnescape(what.substr(blank + 1)));
        change = [id, name](CMOXOptions& options) { options.SetDisplayNameValue(static_cast<uint32_t>(id), name); };
    } else if (rest.compare(0, 10, "publickey ") == 0 && rest.size() > 10) {
        const CZQString key = DevStr(DevUnescape(rest.substr(10)));
        change = [key](CMOXOptions& options) { options.m_serverPublicKey = key; };
    } else {
        return error = "serveroption needs tracker, plugin UUID, displayname ID NAME or publickey TEXT", false;
    }
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    CZQReqBuffer b;
    Load(s.options, b);
    CMOXOptions options;
    options.ReadMembersFromReqBuffer(b);
    // Works on a record read back from the stored bytes, so the options the directive does not
    // name keep their values.
    change(options);
    CZQReqBuffer out;
    options.WriteMembersToReqBuffer(out);
    s.options = AdminState::Bytes(out);
    return true;
}

// The SMTP connection test: no mail is sent; the host the fault names fails.
void HandleTestEmailConnection(DevConnection& c, CZQRequest& request) {
    auto& test = static_cast<CZQRequestTestEmailConnection&>(request);
    CZQRequestTestEmailConnectionResp response;
    const std::string host(test.m_host.GetSafeStringPtr(), test.m_host.GetLength());
    // The comparison is exact, so the same name in another letter case succeeds. With the fault
    // set to "mail.test" and port 25, that host gets "Could not connect to mail.test:25."
    response.m_succeeded = host != c.Server().Faults().smtpFailHost;
    if (!response.m_succeeded)
        response.m_resultText = CZQString(("Could not connect to " + host + ":" + std::to_string(test.m_port) + ".").c_str());
    c.Reply(request, response);
}

// The constant exists for its initializer, which registers the directive when the program's static
// objects are set up.
const bool gServerOptionDirective = DevRepository::AddDirective("serveroption", ApplyServerOption);

}  // namespace

DEV_REGISTER_HANDLERS(RegisterAdminHandlers);

// Each type must go with the handler that casts to that class; a swapped pair would compile and
// then read the request as the wrong type.
void RegisterAdminHandlers(DevServer& server) {
    server.Register(CMOXRequestGetMOXOptions::kType, true, HandleGetOptions);
    server.Register(CMOXRequestSetMOXOptions::kType, true, HandleSetOptions);
    server.Register(CVRRequestGetProductUpdateInformation::kType, true, HandleCheckForUpdate);
    server.Register(CZQRequestTestEmailConnection::kType, true, HandleTestEmailConnection);
    server.Register(CMOXRequestGetDefaultUserOptions::kType, true, HandleGetDefaultUserOptions);
    server.Register(CMOXRequestSetDefaultUserOptions::kType, true, HandleSetDefaultUserOptions);
}
