/*
 * Fetches the view of one tracker item through the comms object and copies the reply's two texts
 * into a plain value, so that the caller never handles the reply itself.
 */
#include "comms/MOXIssueTrackerValues.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/MOXCmdStatus.h"

CMOXResult MOXGetTrackerItemView(CMOXComms& comms, uint32_t itemID, const CZQString& user,
                                 const CZQString& password, const CMOXZQDatabaseConfiguration& connection,
                                 MOXTrackerItemView& view) {
    // Emptied first, so a failure leaves nothing of an item fetched before.
    view = MOXTrackerItemView();
    CMOXRequestFetchZQDefectViewByDefectIdResp* raw = nullptr;
    const uint8_t status = comms.GetMOXViewZQDefectDlg(itemID, user, password, connection, raw);
    // Takes the reply over before the first return, which would otherwise leak it.
    std::unique_ptr<CMOXRequestFetchZQDefectViewByDefectIdResp> reply(raw);
    CMOXResult result = comms.ResultOf(status);
    if (!result.Ok()) return result;
    // No reply is a failure even without a status.
    if (!reply) return CMOXResult::Of(kCmdStatusGeneralError, comms.GetLastErrorMessage());
    view.formPackage = reply->m_formPackage;
    view.itemData = reply->m_defectData;
    return result;
}
