#include "records/CMOXReport.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXBranchRepoRule.h"

namespace {

// Each read keeps going after a short field so that every member is reset,
// and reports whether all of them were there.
struct Reader {
    CZQReqBuffer& buffer;
    bool ok = true;
    Reader& operator()(bool& v) {
        ok = buffer.GetDetail(&v) && ok;
        return *this;
    }
    Reader& operator()(uint32_t& v) {
        unsigned int x = 0;
        ok = buffer.GetDetail(&x) && ok;
        v = x;
        return *this;
    }
    Reader& operator()(int32_t& v) {
        int x = 0;
        ok = buffer.GetDetail(&x) && ok;
        v = x;
        return *this;
    }
    Reader& operator()(int16_t& v) {
        short x = 0;
        ok = buffer.GetDetail(&x) && ok;
        v = x;
        return *this;
    }
    Reader& operator()(CZQString& v) {
        ok = buffer.GetDetail(v) && ok;
        return *this;
    }
    Reader& operator()(CAdvDynamicArray& v) {
        ok = v.ReadFromReqBuffer(buffer) && ok;
        return *this;
    }
};

// The smallest definition behind its type: record base, three empty strings,
// the public flag, an empty rule list, type, format and server value.
constexpr uint32_t kMinTypedReportWireSize = 4 + CItemWithDBRecordId::kBaseWireSize + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 4;

}  // namespace

const MOXReportTypeNameData reportTypeNameData[7] = {
    {"Audit Trail", kReportTypeAuditTrail}, {"Code Review Coverage", kReportTypeCodeReviewCoverage},
    {"History", kReportTypeHistory},        {"List", kReportTypeList},
    {"Trend", kReportTypeTrend},            {"Workflow Progress", kReportTypeWorkflow},
    {"Security Group", kReportTypeSecurityGroup}};

const char* MOXReportTypeName(int32_t type) {
    for (const MOXReportTypeNameData& entry : reportTypeNameData)
        if (entry.type == type) return entry.name;
    return "";
}

const char* const gslistHistoryReportColumns[18] = {
    "Branch",         "Path",  "Version",         "User",            "Date/Time",       "Action",
    "Changelist",     "Label", "Comments",        "Source Branch",   "Destination Branch",
    "Branch Version", "State", "%DFUS_L% Number", "%TCUS_L% Number", "%RQUS_L% Number", "Share Name",
    nullptr};

const char* const gslistListReportColumns[14] = {
    "Filename",      "Version",    "Size",  "Type",   "Last Check In", "Checked Out By", "Check Out Location",
    "Check Out Computer", "Last Modified", "Repository", "State", "Branch", "Check Out Date", nullptr};

const char* const gslistCoverageReportColumns[13] = {
    "Repository", "Filename", "Version", "Size",    "Type",    "Last Check In",       "Last Modified",
    "State",      "Branch",   "Reviewed Versions",  "Unreviewed Versions", "Code Reviews", nullptr};

const char* const gslistAuditLogReportColumns[14] = {
    "Repository",       "Filename",      "Version",         "State",              "Branch",
    "Action",           "Validation Result", "Signed Username", "Signed Timestamp", "Signed Reason",
    "Signed Computer",  "Signed Client Type", "Signed Full Name", nullptr};

const char* const CMOXExternalReport::sOutputType_ChooseAtRuntime = "<choose at run time>";

CMOXReport::CMOXReport(int32_t type) : m_eType(type) {}

CMOXReport::CMOXReport(int32_t type, const CZQString& name, bool isPublic, const CZQString& owner,
                       uint32_t serverValue, int32_t format)
    : m_strName(name),
      m_bPublic(isPublic),
      m_strOwner(owner),
      m_nServerValue(serverValue),
      m_eType(type),
      m_eReportFormat(format) {}

CMOXHistoryReport::CMOXHistoryReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                     uint32_t serverValue, int32_t format)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {}

CMOXHistoryReport::CMOXHistoryReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                     uint32_t serverValue, int32_t format, bool summaryStyle,
                                     bool hideReposWithoutActions, uint32_t primarySortField, bool primaryAscending,
                                     bool groupByPrimary, uint32_t secondarySortField, bool secondaryAscending,
                                     bool groupBySecondary, const CAdvDynamicArray& fields, bool includeDifferences,
                                     bool diffIgnoreCase, bool diffIgnoreWhiteSpace,
                                     bool diffIgnoreWhiteSpaceChanges, bool diffIgnoreBlankLines,
                                     bool diffLimitDifferences, uint32_t diffMaxDifferences,
                                     uint32_t diffContextLines, bool diffUnifiedFormat)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_bSummaryStyle = summaryStyle;
    m_bHideReposWithoutActions = hideReposWithoutActions;
    m_nPrimarySortField = primarySortField;
    m_bPrimaryAscending = primaryAscending;
    m_bGroupByPrimary = groupByPrimary;
    m_nSecondarySortField = secondarySortField;
    m_bSecondaryAscending = secondaryAscending;
    m_bGroupBySecondary = groupBySecondary;
    m_arrayFields = fields;
    m_bIncludeDifferences = includeDifferences;
    m_bDiffIgnoreCase = diffIgnoreCase;
    m_bDiffIgnoreWhiteSpace = diffIgnoreWhiteSpace;
    m_bDiffIgnoreWhiteSpaceChanges = diffIgnoreWhiteSpaceChanges;
    m_bDiffIgnoreBlankLines = diffIgnoreBlankLines;
    m_bDiffLimitDifferences = diffLimitDifferences;
    m_nDiffMaxDifferences = diffMaxDifferences;
    m_nDiffContextLines = diffContextLines;
    m_bDiffUnifiedFormat = diffUnifiedFormat;
}

CMOXTrendReport::CMOXTrendReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                 uint32_t serverValue, int32_t format)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {}

CMOXTrendReport::CMOXTrendReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                 uint32_t serverValue, int32_t format, int32_t groupBy,
                                 bool oneEventTypePerUserPerFile)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_eGroupBy = groupBy;
    m_bOneEventTypePerUserPerFile = oneEventTypePerUserPerFile;
}

CMOXListReport::CMOXListReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                               int32_t format, uint32_t primarySortField, bool primaryAscending,
                               bool groupByPrimary, uint32_t secondarySortField, bool secondaryAscending,
                               bool groupBySecondary, const CAdvDynamicArray& fields)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_nPrimarySortField = primarySortField;
    m_bPrimaryAscending = primaryAscending;
    m_bGroupByPrimary = groupByPrimary;
    m_nSecondarySortField = secondarySortField;
    m_bSecondaryAscending = secondaryAscending;
    m_bGroupBySecondary = groupBySecondary;
    m_arrayFields = fields;
}

CMOXWorkflowReport::CMOXWorkflowReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                       uint32_t serverValue, int32_t format)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {}

CMOXWorkflowReport::CMOXWorkflowReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                       uint32_t serverValue, int32_t format, const CVRDate& dateBegin,
                                       const CVRDate& dateEnd, int16_t interval, bool hideUnusedStates,
                                       bool hideNoState)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_bHasBeginDate = dateBegin.IsDateTimeSet();
    m_dateBegin = dateBegin;
    m_bHasEndDate = dateEnd.IsDateTimeSet();
    m_dateEnd = dateEnd;
    m_nInterval = interval;
    m_bHideUnusedStates = hideUnusedStates;
    m_bHideNoState = hideNoState;
}

CMOXExternalReport::CMOXExternalReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                       uint32_t serverValue, const CZQString& text1, const CZQString& text2,
                                       const CZQString& text3, const CZQString& text4, uint32_t outputType)
    : TMOXReportKind(name, isPublic, owner, serverValue, kReportFormatExternal),
      m_info(text1, text2, text3, text4, CZQString()),
      m_nOutputType(outputType) {}

CMOXExternalReport::CMOXExternalReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                       uint32_t serverValue, const CMOXExternalReportInfo& info,
                                       uint32_t outputType)
    : TMOXReportKind(name, isPublic, owner, serverValue, kReportFormatExternal), m_nOutputType(outputType) {
    m_info.CopyFrom(info);
}

CMOXSecurityGroupReport::CMOXSecurityGroupReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                                 uint32_t serverValue, int32_t format)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {}

CMOXCodeReviewCoverageReport::CMOXCodeReviewCoverageReport(const CZQString& name, bool isPublic,
                                                           const CZQString& owner, uint32_t serverValue,
                                                           int32_t format, uint32_t primarySortField,
                                                           bool primaryAscending, uint32_t secondarySortField,
                                                           bool secondaryAscending, bool currentVersionOnly,
                                                           bool hideFullyReviewedFiles,
                                                           const CAdvDynamicArray& fields)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_nPrimarySortField = primarySortField;
    m_bPrimaryAscending = primaryAscending;
    m_nSecondarySortField = secondarySortField;
    m_bSecondaryAscending = secondaryAscending;
    m_bCurrentVersionOnly = currentVersionOnly;
    m_bHideFullyReviewedFiles = hideFullyReviewedFiles;
    m_arrayFields = fields;
}

CMOXAuditLogReport::CMOXAuditLogReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                       uint32_t serverValue, int32_t format, uint32_t primarySortField,
                                       bool primaryAscending, uint32_t secondarySortField, bool secondaryAscending,
                                       bool currentVersionOnly, const CAdvDynamicArray& fields)
    : TMOXReportKind(name, isPublic, owner, serverValue, format) {
    m_nPrimarySortField = primarySortField;
    m_bPrimaryAscending = primaryAscending;
    m_nSecondarySortField = secondarySortField;
    m_bSecondaryAscending = secondaryAscending;
    m_bCurrentVersionOnly = currentVersionOnly;
    m_arrayFields = fields;
}

CMOXReport::~CMOXReport() = default;

bool CMOXReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_strName;
    buffer += static_cast<unsigned char>(m_bPublic ? 1 : 0);
    buffer += m_strOwner;
    m_listRules.WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_eType);
    buffer += static_cast<int>(m_eReportFormat);
    buffer += static_cast<unsigned int>(m_nServerValue);
    buffer += m_strStylesheet;
    return true;
}

bool CMOXReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_strName)(m_bPublic)(m_strOwner);
    // A rule count of -1 stands for no rules.
    const uint32_t at = buffer.GetCursor();
    int ruleCount = 0;
    if (!buffer.GetDetail(&ruleCount) || ruleCount != -1) {
        buffer.SetCursor(at);
        ok = CMOXBranchRepoRule::ReadRuleList(m_listRules, buffer) && ok;
    } else {
        m_listRules.EmptyListAndDeleteContents();
    }
    // Each class fixes its own type: the copy inside the members is read past.
    int32_t type = m_eType;
    r(type)(m_eReportFormat)(m_nServerValue)(m_strStylesheet);
    return r.ok && ok;
}

bool CMOXReport::CopyFrom(const CMOXReport& other) {
    if (&other == this) return true;
    if (other.m_eType != m_eType) return false;
    CZQReqBuffer buffer(1024, 1024);
    other.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(buffer);
    return true;
}

// --------------------------------------------------------------------------- kinds

bool CMOXHistoryReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += m_bSummaryStyle;
    buffer += m_bHideReposWithoutActions;
    buffer += static_cast<unsigned int>(m_nPrimarySortField);
    buffer += m_bPrimaryAscending;
    buffer += m_bGroupByPrimary;
    buffer += static_cast<unsigned int>(m_nSecondarySortField);
    buffer += m_bSecondaryAscending;
    buffer += m_bGroupBySecondary;
    m_arrayFields.WriteToReqBuffer(buffer);
    buffer += m_bIncludeDifferences;
    buffer += m_bDiffIgnoreCase;
    buffer += m_bDiffIgnoreWhiteSpace;
    buffer += m_bDiffIgnoreWhiteSpaceChanges;
    buffer += m_bDiffIgnoreBlankLines;
    buffer += m_bDiffLimitDifferences;
    buffer += static_cast<unsigned int>(m_nDiffMaxDifferences);
    buffer += static_cast<int>(m_nDiffContextLines);
    buffer += m_bDiffUnifiedFormat;
    return true;
}

bool CMOXHistoryReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_bSummaryStyle)(m_bHideReposWithoutActions)(m_nPrimarySortField)(m_bPrimaryAscending)(m_bGroupByPrimary);
    r(m_nSecondarySortField)(m_bSecondaryAscending)(m_bGroupBySecondary)(m_arrayFields)(m_bIncludeDifferences);
    r(m_bDiffIgnoreCase)(m_bDiffIgnoreWhiteSpace)(m_bDiffIgnoreWhiteSpaceChanges)(m_bDiffIgnoreBlankLines);
    r(m_bDiffLimitDifferences)(m_nDiffMaxDifferences)(m_nDiffContextLines)(m_bDiffUnifiedFormat);
    return ok && r.ok;
}

bool CMOXTrendReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_eGroupBy);
    buffer += m_bOneEventTypePerUserPerFile;
    return true;
}

bool CMOXTrendReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_eGroupBy)(m_bOneEventTypePerUserPerFile);
    return ok && r.ok;
}

bool CMOXListReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_nPrimarySortField);
    buffer += m_bPrimaryAscending;
    buffer += m_bGroupByPrimary;
    buffer += static_cast<unsigned int>(m_nSecondarySortField);
    buffer += m_bSecondaryAscending;
    buffer += m_bGroupBySecondary;
    return m_arrayFields.WriteToReqBuffer(buffer);
}

uint32_t CMOXListReport::GetMOXFileFieldFromListReportField(uint32_t column) {
    static const uint32_t kFields[] = {4, 10, 7, 5, 9, 18, 15, 19, 8, 12, 11, 11, 26};
    return column < sizeof kFields / sizeof kFields[0] ? kFields[column] : column;
}

uint32_t CMOXCodeReviewCoverageReport::GetMOXFileFieldFromCoverageReportField(uint32_t column) {
    static const uint32_t kFields[] = {12, 4, 10, 7, 5, 9, 8, 11};
    return column < sizeof kFields / sizeof kFields[0] ? kFields[column] : column;
}

uint32_t CMOXAuditLogReport::GetMOXFileFieldFromCoverageReportField(uint32_t column) {
    switch (column) {
        case 0: return 12;
        case 1: return 4;
        case 2: return 10;
        // The State column (3) shows the workflow state; Signed Username
        // (7) is no file field.
        case 3: return 11;
        default: return column;
    }
}

bool CMOXListReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_nPrimarySortField)(m_bPrimaryAscending)(m_bGroupByPrimary)(m_nSecondarySortField)(m_bSecondaryAscending);
    r(m_bGroupBySecondary)(m_arrayFields);
    return ok && r.ok;
}

bool CMOXWorkflowReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += m_bHideUnusedStates;
    buffer += m_bHideNoState;
    buffer += static_cast<short>(m_nInterval);
    buffer += m_bHasBeginDate;
    if (m_bHasBeginDate) buffer += m_dateBegin;
    buffer += m_bHasEndDate;
    if (m_bHasEndDate) buffer += m_dateEnd;
    return true;
}

bool CMOXWorkflowReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_bHideUnusedStates)(m_bHideNoState)(m_nInterval)(m_bHasBeginDate);
    m_dateBegin = CVRDate();
    if (m_bHasBeginDate) r.ok = buffer.GetDetail(m_dateBegin) && r.ok;
    r(m_bHasEndDate);
    m_dateEnd = CVRDate();
    if (m_bHasEndDate) r.ok = buffer.GetDetail(m_dateEnd) && r.ok;
    return ok && r.ok;
}

CMOXExternalReport::CMOXExternalReport() { m_eReportFormat = kReportFormatExternal; }

bool CMOXExternalReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    m_info.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_nOutputType);
    return true;
}

bool CMOXExternalReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r.ok = m_info.ReadMembersFromReqBuffer(buffer);
    r(m_nOutputType);
    return ok && r.ok;
}

bool CMOXSecurityGroupReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += m_bIncludeRepoBranchSecurity;
    buffer += m_bComparisonStyle;
    buffer += m_bIncludeUsersInGroup;
    buffer += m_bIncludeServerSecurity;
    return true;
}

bool CMOXSecurityGroupReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_bIncludeRepoBranchSecurity)(m_bComparisonStyle)(m_bIncludeUsersInGroup)(m_bIncludeServerSecurity);
    return ok && r.ok;
}

bool CMOXCodeReviewCoverageReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_nPrimarySortField);
    buffer += m_bPrimaryAscending;
    buffer += static_cast<unsigned int>(m_nSecondarySortField);
    buffer += m_bSecondaryAscending;
    buffer += m_bCurrentVersionOnly;
    buffer += m_bHideFullyReviewedFiles;
    return m_arrayFields.WriteToReqBuffer(buffer);
}

bool CMOXCodeReviewCoverageReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_nPrimarySortField)(m_bPrimaryAscending)(m_nSecondarySortField)(m_bSecondaryAscending);
    r(m_bCurrentVersionOnly)(m_bHideFullyReviewedFiles)(m_arrayFields);
    return ok && r.ok;
}

bool CMOXAuditLogReport::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXReport::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_nPrimarySortField);
    buffer += m_bPrimaryAscending;
    buffer += static_cast<unsigned int>(m_nSecondarySortField);
    buffer += m_bSecondaryAscending;
    buffer += m_bCurrentVersionOnly;
    return m_arrayFields.WriteToReqBuffer(buffer);
}

bool CMOXAuditLogReport::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = CMOXReport::ReadMembersFromReqBuffer(buffer);
    Reader r{buffer};
    r(m_nPrimarySortField)(m_bPrimaryAscending)(m_nSecondarySortField)(m_bSecondaryAscending);
    r(m_bCurrentVersionOnly)(m_arrayFields);
    return ok && r.ok;
}

// --------------------------------------------------------------------------- list

CMOXReportList::CMOXReportList() = default;

CMOXReportList::~CMOXReportList() { EmptyListAndDeleteContents(); }

CMOXReport* CMOXReportList::CreateNewReportItem(int32_t type) {
    switch (type) {
        case kReportTypeHistory:
            return new CMOXHistoryReport();
        case kReportTypeTrend:
            return new CMOXTrendReport();
        case kReportTypeList:
            return new CMOXListReport();
        case kReportTypeWorkflow:
            return new CMOXWorkflowReport();
        case kReportTypeExternal:
            return new CMOXExternalReport();
        case kReportTypeSecurityGroup:
            return new CMOXSecurityGroupReport();
        case kReportTypeCodeReviewCoverage:
            return new CMOXCodeReviewCoverageReport();
        case kReportTypeAuditTrail:
            return new CMOXAuditLogReport();
        default:
            return nullptr;
    }
}

CMOXReport* CMOXReportList::ReadTypedReport(CZQReqBuffer& buffer) {
    int type = -1;
    if (!buffer.GetDetail(&type)) return nullptr;
    std::unique_ptr<CMOXReport> report(CreateNewReportItem(type));
    if (!report || !report->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return report.release();
}

void CMOXReportList::WriteTypedReport(const CMOXReport& report, CZQReqBuffer& buffer) {
    buffer += static_cast<int>(report.GetReportType());
    report.WriteMembersToReqBuffer(buffer);
}

bool CMOXReportList::AddReport(CMOXReport* report) {
    if (!report) return false;
    CItemWithDBRecordId* item = report;
    AddItem(&item);
    return true;
}

bool CMOXReportList::AddReportAndSetRecordID(CMOXReport* report) {
    if (!report) return false;
    report->SetDBRecordID(m_nNextRecordID++);
    return AddReport(report);
}

const CMOXReport* CMOXReportList::FetchReportAt(uint32_t position) const { return FetchNonConstReportAt(position); }

CMOXReport* CMOXReportList::FetchNonConstReportAt(uint32_t position) const {
    if (position < 1 || position > GetCount()) return nullptr;
    return static_cast<CMOXReport*>(GetRecordAt(position));
}

CMOXReport* CMOXReportList::FindReportWithID(uint32_t recordID, uint32_t* position) const {
    if (position) *position = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXReport* report = FetchNonConstReportAt(i);
        if (!report || report->GetDBRecordID() != recordID) continue;
        if (position) *position = i;
        return report;
    }
    return nullptr;
}

bool CMOXReportList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    m_nNextRecordID = 1;
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The count comes from the peer: no more reports than the bytes can hold.
    if (count > buffer.GetRemaining() / kMinTypedReportWireSize) return false;
    for (uint32_t i = 0; i < count; ++i) {
        CMOXReport* report = ReadTypedReport(buffer);
        if (!report) return false;
        AddReport(report);
    }
    return true;
}

bool CMOXReportList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXReport* report = FetchReportAt(i)) WriteTypedReport(*report, buffer);
    return true;
}

void CMOXReportList::CopyFrom(const CMOXReportList& other) {
    if (&other == this) return;
    CZQReqBuffer buffer(1024, 1024);
    other.WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(buffer);
}

CMOXReportList* CMOXReportList::Clone() const {
    auto* copy = new CMOXReportList();
    copy->CopyFrom(*this);
    return copy;
}
