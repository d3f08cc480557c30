/*
 * Runs a server question through CMOXComms and copies the reply's fields into plain values. Each
 * public function first resets its output, then puts the raw reply pointer into a unique_ptr, so
 * the reply is freed on return whatever happens. A missing reply leaves the output at its
 * defaults, and the returned result alone tells how the exchange went.
 */
#include "comms/MOXServerDatabaseValues.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CZQRequestGen.h"

namespace {

// The list counts from 1. Null entries are skipped, so the vector can be shorter than the list's
// count.
std::vector<CZQString> Strings(const CZQStringList& list) {
    std::vector<CZQString> out;
    for (uint32_t n = 1; n <= list.GetCount(); ++n)
        if (const CZQString* s = list.GetStringAt(n)) out.push_back(*s);
    return out;
}

}  // namespace

CMOXResult MOXChangeConvertServerDatabase(CMOXComms& comms, const CZQDbRDBMSConnection& connection,
                                          bool convert, bool validateOnly, bool createTables,
                                          MOXServerDatabaseAnswer& answer) {
    answer = MOXServerDatabaseAnswer();
    CMOXRequestChangeConvertServerDBResp* raw = nullptr;
    const uint8_t status = comms.ChangeConvertServerDB(connection, convert, validateOnly, createTables, raw);
    std::unique_ptr<CMOXRequestChangeConvertServerDBResp> reply(raw);
    // Taken before the reply is tested, because both returns below hand it back.
    const CMOXResult result = comms.ResultOf(status);
    if (!reply) return result;
    answer.replied = true;
    answer.validationFailed = reply->m_validationFailed != 0;
    answer.validationResult = reply->m_validationResult;
    answer.text = reply->GetErrorTextRef();
    return result;
}

CMOXResult MOXGetRDBMSDatabases(CMOXComms& comms, const CZQDbRDBMSConnectionList& connections,
                                std::vector<MOXRDBMSDatabases>& answers) {
    answers.clear();
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = comms.GetTavrinDbsForRDBMSConnectionList(connections, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    const CMOXResult result = comms.ResultOf(status);
    if (!reply) return result;
    for (uint32_t i = 1; i <= reply->GetResponseCount(); ++i) {
        MOXRDBMSDatabases databases;
        // The cast gives null for a member of another kind. Its default entry is still added, so
        // answers[i - 1] keeps matching member i: if the second of three members is of another
        // kind, answers[1] has answered false and answers[2] still belongs to the third.
        if (auto* member = dynamic_cast<CMOXRequestGetAvailTavrinDbsForRDBMSResp*>(reply->GetResponseAt(i))) {
            databases.answered = true;
            databases.status = member->GetCommandStatus();
            member->GetErrorText(databases.text);
            databases.inUse = Strings(member->m_inUse);
            databases.available = Strings(member->m_available);
            databases.serverDatabase = member->m_serverDatabase;
        }
        answers.push_back(std::move(databases));
    }
    return result;
}

CMOXResult MOXGetProductUpdateInformation(CMOXComms& comms, MOXProductUpdateInfo& info) {
    info = MOXProductUpdateInfo();
    CVRRequestGetProductUpdateInformationResponse* raw = nullptr;
    const uint8_t status = comms.GetProductUpdateInformation(raw);
    std::unique_ptr<CVRRequestGetProductUpdateInformationResponse> reply(raw);
    if (!reply) return CMOXResult::Of(status);
    // Built from the status alone rather than through comms.ResultOf, as the text comes from the
    // reply.
    CMOXResult result = CMOXResult::Of(status);
    reply->GetErrorText(result.text);
    info.replied = true;
    info.lastCheck = reply->m_lastCheck;
    info.installedVersion = reply->m_installedVersion;
    info.availableUpdate = reply->m_availableUpdate;
    info.releaseNotes = reply->m_releaseNotes;
    info.releaseNotesPreface = reply->m_releaseNotesPreface;
    return result;
}
