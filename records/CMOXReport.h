// Stored report definitions: the abstract CMOXReport with its eight kinds, and
// the owning CMOXReportList with its factory by report type.
//
// On the wire a definition is its record base, name, public flag, owner, rule
// list, type, format, server value and style sheet, then its kind's members.
// Wherever a definition travels, an i32 report type goes in front so that the
// reader can make the right class first. Copies go through a request buffer.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXExternalReportInfo.h"
#include "records/CMOXRule.h"
#include "records/MOXOptionEnums.h"

enum eReportType : int32_t {
    kReportTypeHistory = 0,
    kReportTypeTrend = 1,
    kReportTypeList = 2,
    kReportTypeWorkflow = 3,
    kReportTypeExternal = 4,
    kReportTypeSecurityGroup = 5,
    kReportTypeCodeReviewCoverage = 6,
    kReportTypeAuditTrail = 8,
};

// The format value of external reports (the plug-in's output type decides);
// eReportFormat holds the others.
constexpr int32_t kReportFormatExternal = 3;

enum eReportGroupBy : int32_t { kGroupByUser = 0, kGroupByDay = 1, kGroupByWeek = 2, kGroupByMonth = 3 };

// The report types a user can choose, by display name, in the order the
// choices are offered; the external type has no entry.
struct MOXReportTypeNameData {
    const char* name;
    int32_t type;
};
extern const MOXReportTypeNameData reportTypeNameData[7];

// The display name of a report type ("History", ...) from the table above;
// empty for the external type and for values that are no report type.
const char* MOXReportTypeName(int32_t type);

// The built-in output columns of the history, list, code review coverage and
// audit trail reports: column identifier n is entry n; null-terminated.
// Renamable tracker terms ("%DFUS_L%") are replaced where shown.
extern const char* const gslistHistoryReportColumns[18];
extern const char* const gslistListReportColumns[14];
extern const char* const gslistCoverageReportColumns[13];
extern const char* const gslistAuditLogReportColumns[14];

class CMOXReport : public CItemWithDBRecordId {
public:
    ~CMOXReport() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A copy of the same kind with the same record id; the caller owns it.
    virtual CMOXReport* Clone() const = 0;
    // Replaces this definition's members by other's; false (nothing changed)
    // when other is of another kind.
    bool CopyFrom(const CMOXReport& other);

    int32_t GetReportType() const { return m_eType; }
    // Whether a rule refers to a custom field marked for deletion among the
    // definitions (the columns are not examined); false without definitions.
    bool GetDoesReportContainDeletedCustomFields(const CMOXCustomFieldList* customFields) const {
        return customFields && m_listRules.GetCount() > 0 &&
               m_listRules.GetDoesRuleListContainDeletedCustomFields(customFields);
    }

    CZQString m_strName;
    bool m_bPublic = true;
    CZQString m_strOwner;
    uint32_t m_nServerValue = 0xFFFFFFFFu;
    CMOXRuleList m_listRules;
    int32_t m_eType;
    int32_t m_eReportFormat = kReportFormatHTML;
    CZQString m_strStylesheet;

protected:
    explicit CMOXReport(int32_t type);
    // The common fields: name, public, owner, server value, output format.
    CMOXReport(int32_t type, const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
               int32_t format);
};

// Clone for each kind: a default object given this one's members.
template <class Kind, int32_t kType>
class TMOXReportKind : public CMOXReport {
public:
    static constexpr int32_t kReportType = kType;
    CMOXReport* Clone() const override {
        Kind* copy = new Kind();
        copy->CopyFrom(*this);
        return copy;
    }

protected:
    TMOXReportKind() : CMOXReport(kType) {}
    TMOXReportKind(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                   int32_t format)
        : CMOXReport(kType, name, isPublic, owner, serverValue, format) {}
};

class CMOXHistoryReport : public TMOXReportKind<CMOXHistoryReport, kReportTypeHistory> {
public:
    CMOXHistoryReport() = default;
    CMOXHistoryReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                      int32_t format);
    CMOXHistoryReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                      int32_t format, bool summaryStyle, bool hideReposWithoutActions, uint32_t primarySortField,
                      bool primaryAscending, bool groupByPrimary, uint32_t secondarySortField,
                      bool secondaryAscending, bool groupBySecondary, const CAdvDynamicArray& fields,
                      bool includeDifferences, bool diffIgnoreCase, bool diffIgnoreWhiteSpace,
                      bool diffIgnoreWhiteSpaceChanges, bool diffIgnoreBlankLines, bool diffLimitDifferences,
                      uint32_t diffMaxDifferences, uint32_t diffContextLines, bool diffUnifiedFormat);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    bool m_bSummaryStyle = true;
    bool m_bHideReposWithoutActions = true;
    uint32_t m_nPrimarySortField = 1;
    bool m_bPrimaryAscending = true;
    bool m_bGroupByPrimary = false;
    uint32_t m_nSecondarySortField = 0xFFFFFFFFu;
    bool m_bSecondaryAscending = false;
    bool m_bGroupBySecondary = false;
    CAdvDynamicArray m_arrayFields{4};
    bool m_bIncludeDifferences = false;
    bool m_bDiffIgnoreCase = true;
    bool m_bDiffIgnoreWhiteSpace = true;
    bool m_bDiffIgnoreWhiteSpaceChanges = true;
    bool m_bDiffIgnoreBlankLines = true;
    bool m_bDiffLimitDifferences = true;
    uint32_t m_nDiffMaxDifferences = 100;
    uint32_t m_nDiffContextLines = 3;
    bool m_bDiffUnifiedFormat = true;
};

class CMOXTrendReport : public TMOXReportKind<CMOXTrendReport, kReportTypeTrend> {
public:
    CMOXTrendReport() = default;
    CMOXTrendReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                    int32_t format);
    CMOXTrendReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                    int32_t format, int32_t groupBy, bool oneEventTypePerUserPerFile);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    int32_t m_eGroupBy = kGroupByUser;
    bool m_bOneEventTypePerUserPerFile = true;
};

class CMOXListReport : public TMOXReportKind<CMOXListReport, kReportTypeList> {
public:
    CMOXListReport() = default;
    CMOXListReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                   int32_t format, uint32_t primarySortField, bool primaryAscending, bool groupByPrimary,
                   uint32_t secondarySortField, bool secondaryAscending, bool groupBySecondary,
                   const CAdvDynamicArray& fields);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // The file field a column shows; Branch (11), custom field columns and
    // unknown columns are returned as they are.
    static uint32_t GetMOXFileFieldFromListReportField(uint32_t column);

    uint32_t m_nPrimarySortField = 0;
    bool m_bPrimaryAscending = true;
    bool m_bGroupByPrimary = false;
    uint32_t m_nSecondarySortField = 0xFFFFFFFFu;
    bool m_bSecondaryAscending = false;
    bool m_bGroupBySecondary = false;
    CAdvDynamicArray m_arrayFields{4};
};

class CMOXWorkflowReport : public TMOXReportKind<CMOXWorkflowReport, kReportTypeWorkflow> {
public:
    CMOXWorkflowReport() = default;
    CMOXWorkflowReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                       int32_t format);
    // Each date is marked present exactly when it is set.
    CMOXWorkflowReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                       int32_t format, const CVRDate& dateBegin, const CVRDate& dateEnd, int16_t interval,
                       bool hideUnusedStates, bool hideNoState);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    bool m_bHasBeginDate = false;
    CVRDate m_dateBegin;
    bool m_bHasEndDate = false;
    CVRDate m_dateEnd;
    int16_t m_nInterval = 2;
    bool m_bHideUnusedStates = true;
    bool m_bHideNoState = false;
};

class CMOXExternalReport : public TMOXReportKind<CMOXExternalReport, kReportTypeExternal> {
public:
    static constexpr uint32_t kOutputType_ChooseAtRuntime = 0;
    static const char* const sOutputType_ChooseAtRuntime;

    CMOXExternalReport();
    // The four texts become the descriptor's first four; the title stays
    // empty.
    CMOXExternalReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                       const CZQString& text1, const CZQString& text2, const CZQString& text3,
                       const CZQString& text4, uint32_t outputType);
    CMOXExternalReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                       const CMOXExternalReportInfo& info, uint32_t outputType);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void SetExternalReportInfo(const CMOXExternalReportInfo& info) { m_info.CopyFrom(info); }

    // First text: the plug-in's name for the report; third: the plug-in's GUID.
    CMOXExternalReportInfo m_info;
    uint32_t m_nOutputType = kOutputType_ChooseAtRuntime;
};

class CMOXSecurityGroupReport : public TMOXReportKind<CMOXSecurityGroupReport, kReportTypeSecurityGroup> {
public:
    CMOXSecurityGroupReport() = default;
    CMOXSecurityGroupReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                            int32_t format);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    bool m_bIncludeServerSecurity = true;
    bool m_bIncludeRepoBranchSecurity = false;
    bool m_bIncludeUsersInGroup = false;
    bool m_bComparisonStyle = false;
};

class CMOXCodeReviewCoverageReport
    : public TMOXReportKind<CMOXCodeReviewCoverageReport, kReportTypeCodeReviewCoverage> {
public:
    CMOXCodeReviewCoverageReport() = default;
    CMOXCodeReviewCoverageReport(const CZQString& name, bool isPublic, const CZQString& owner,
                                 uint32_t serverValue, int32_t format, uint32_t primarySortField,
                                 bool primaryAscending, uint32_t secondarySortField, bool secondaryAscending,
                                 bool currentVersionOnly, bool hideFullyReviewedFiles,
                                 const CAdvDynamicArray& fields);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_nPrimarySortField = 0;
    bool m_bPrimaryAscending = true;
    uint32_t m_nSecondarySortField = 0xFFFFFFFFu;
    bool m_bSecondaryAscending = false;
    bool m_bCurrentVersionOnly = false;
    bool m_bHideFullyReviewedFiles = false;
    CAdvDynamicArray m_arrayFields{4};

    // The file field a column shows (Repository, Filename, Version, Size,
    // Type, the two dates and State); the other columns are returned as they
    // are.
    static uint32_t GetMOXFileFieldFromCoverageReportField(uint32_t column);
};

class CMOXAuditLogReport : public TMOXReportKind<CMOXAuditLogReport, kReportTypeAuditTrail> {
public:
    CMOXAuditLogReport() = default;
    CMOXAuditLogReport(const CZQString& name, bool isPublic, const CZQString& owner, uint32_t serverValue,
                       int32_t format, uint32_t primarySortField, bool primaryAscending,
                       uint32_t secondarySortField, bool secondaryAscending, bool currentVersionOnly,
                       const CAdvDynamicArray& fields);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_nPrimarySortField = 1;
    bool m_bPrimaryAscending = true;
    uint32_t m_nSecondarySortField = 0xFFFFFFFFu;
    bool m_bSecondaryAscending = false;
    bool m_bCurrentVersionOnly = false;
    CAdvDynamicArray m_arrayFields{4};

    // The file field a column shows (Repository, Filename, Version and
    // State); the other columns are returned as they are.
    static uint32_t GetMOXFileFieldFromCoverageReportField(uint32_t column);
};

// Owning list of definitions, kept in the order added or read. On the wire a
// u32 count, then each definition's i32 type and members.
class CMOXReportList : public CItemWithDBRecordIdList {
public:
    CMOXReportList();
    ~CMOXReportList() override;

    // A new default definition of the type, or null for a value that is no
    // report type. The caller owns it.
    static CMOXReport* CreateNewReportItem(int32_t type);
    // A type and the definition behind it; a type that makes no definition
    // reads nothing more and gives null.
    static CMOXReport* ReadTypedReport(CZQReqBuffer& buffer);
    static void WriteTypedReport(const CMOXReport& report, CZQReqBuffer& buffer);

    // The list owns the report from then on.
    bool AddReport(CMOXReport* report);
    // Gives the next record id (1, 2, ...) of this list, then adds.
    bool AddReportAndSetRecordID(CMOXReport* report);
    // 1-based; null out of range.
    const CMOXReport* FetchReportAt(uint32_t position) const;
    CMOXReport* FetchNonConstReportAt(uint32_t position) const;
    // The first report with the record id; position (when given) is 0 or its
    // 1-based position.
    CMOXReport* FindReportWithID(uint32_t recordID, uint32_t* position = nullptr) const;

    // Replaces the contents. Stops (false) at a report type that makes no
    // definition, or when a report does not read whole: the list carries no
    // item lengths, so nothing behind it can be read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    void CopyFrom(const CMOXReportList& other);
    CMOXReportList* Clone() const;

private:
    uint32_t m_nNextRecordID = 1;
};
