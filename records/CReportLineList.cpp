#include "records/CReportLineList.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

constexpr int32_t kFirstType = CReportLineList::kHistory;
constexpr int32_t kLastType = CReportLineList::kAuditLog;

CReportLineList::Maker& MakerFor(int32_t type) {
    static CReportLineList::Maker makers[kLastType + 1] = {};
    return makers[type];
}

}  // namespace

CReportLineList::~CReportLineList() = default;

bool CReportLineList::RegisterLineListType(int32_t type, Maker make) {
    if (type < kFirstType || type > kLastType) return false;
    MakerFor(type) = make;
    return true;
}

CReportLineList* CReportLineList::CreateReportLineListObj(int32_t type, CZQReqBuffer& buffer) {
    if (type < kFirstType || type > kLastType || !MakerFor(type)) return nullptr;
    std::unique_ptr<CReportLineList> list(MakerFor(type)());
    if (!list->ReadLineItemsFromReqBuffer(buffer)) return nullptr;
    return list.release();
}

CReportLineList::Maker CReportLineList::GetLineListMaker(int32_t type) {
    return type < kFirstType || type > kLastType ? nullptr : MakerFor(type);
}
