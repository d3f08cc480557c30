/*
 * Turns a line list type number and a reply buffer into a filled list or null, and lends the
 * concrete lists two shared readers, for counts and for title strings. The factory picks the
 * class, and that class then reads its body from the same buffer. ReadTitles relies on ReadCount
 * to refuse an impossible count before it loops.
 */
#include "records/CReportLineList.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CHistoryReportLineList.h"
#include "records/CListReportLineList.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CTrendReportLineList.h"
#include "records/CWorkflowReportLineList.h"

CReportLineList::~CReportLineList() = default;

CReportLineList* CReportLineList::CreateReportLineListObj(int32_t type, CZQReqBuffer& buffer) {
    switch (type) {
        case kHistory:
            return ReadWhole<CHistoryReportLineList>(buffer);
        case kTrend:
            return CTrendReportLineList::CreateTrendReportLineListFromBuffer(buffer);
        case kWorkflow:
            return CWorkflowReportLineList::CreateWorkflowReportLineListFromBuffer(buffer);
        case kList:
            return ReadWhole<CListReportLineList>(buffer);
        case kSecurityGroup:
            return CSecurityReportCommandAccessLineList::CreateSecurityGroupReportLineListFromBuffer(buffer);
        case kCodeReviewCoverage:
            return ReadWhole<CCodeReviewCoverageReportLineList>(buffer);
        case kAuditLog:
            return ReadWhole<CMOXAuditLogReportLineList>(buffer);
        // kNone has no case, so 0 ends here like an unknown number, with nothing read from the
        // buffer.
        default:
            return nullptr;
    }
}

bool CReportLineList::ReadCount(CZQReqBuffer& buffer, uint32_t minBytes, uint32_t& count) {
    count = 0;
    unsigned int read = 0;
    if (!buffer.GetDetail(&read) || !ZQCountFits(read, minBytes, buffer)) return false;
    count = read;
    return true;
}

bool CReportLineList::ReadTitles(CZQReqBuffer& buffer, CZQStringList& titles) {
    uint32_t count = 0;
    // With 4 as the least size of a title, a count of 3 with 8 bytes left would need 12 and fails
    // here.
    if (!ReadCount(buffer, 4, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        CZQString title;
        if (!buffer.GetDetail(title)) return false;
        // Titles read before a failure stay in the list.
        titles.AddStringToList(title);
    }
    return true;
}
