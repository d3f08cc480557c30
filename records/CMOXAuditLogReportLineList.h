// The lines of an audit log report (line list type 7): per line a file item
// with its branch, the validation result of the signature and the audit
// event (the recorded action with its electronic signature). On the wire a
// u32 line count, then per line the branch, the validation result, the
// item's members (left out by a writer whose line has no item, always read),
// a u8 presence byte and the audit event when it is 1. The list keeps the
// order it was read in; Compare orders lines by the columns and directions
// it was made with (column ids as the report's columns).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CReportLineList.h"
#include "records/MOXFileReportOrder.h"
#include "records/TReportLineVector.h"

class CMOXCustomFieldList;
class CMOXStateList;

class CMOXAuditLogReportLine {
public:
    CMOXAuditLogReportLine();
    // Takes the item and the event.
    CMOXAuditLogReportLine(const CZQString& branch, CMOXFileListObj* item, CMOXAuditLogEvent* event);
    virtual ~CMOXAuditLogReportLine();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the item and the event; false for a line cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // The event's signed time, short local date and time; text unchanged without an event.
    void GetSignedTimestamp(CZQString& text) const;
    // The event's client type text; text unchanged without an event.
    void GetSignedClientType(CZQString& text) const;

    std::unique_ptr<CMOXFileListObj> m_item;
    CZQString m_branch;
    CZQString m_validationResult;
    std::unique_ptr<CMOXAuditLogEvent> m_event;
};

class CMOXAuditLogReportLineList : public CReportLineList, public TReportLineVector<CMOXAuditLogReportLine> {
public:
    // Column ids of the report.
    enum : uint32_t {
        kRepository = 0, kFilename, kVersion, kState, kBranch, kAction, kValidationResult, kSignedUsername,
        kSignedTimestamp, kSignedReason, kSignedComputer, kSignedClientType, kSignedFullName,
    };

    // No sort columns, both ascending, no borrowed lists.
    CMOXAuditLogReportLineList();
    // The lists are borrowed and may be null.
    CMOXAuditLogReportLineList(const MOXFileReportOrder::Sorting& sorting, const CMOXCustomFieldList* customFields,
                               const CMOXStateList* states);
    ~CMOXAuditLogReportLineList() override;

    void EmptyListAndDeleteContents() override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the lines read, unsorted; false for a count beyond the bytes
    // that remain or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    // 1-based; null out of range or for an empty position.
    const CMOXAuditLogReportLine* GetAuditLogReportLineAt(uint32_t position) const { return GetLineAt(position); }

    // -1, 0 or 1 by the list's sort columns; 0 when a line or item is missing.
    CompareResult Compare(const CMOXAuditLogReportLine* a, const CMOXAuditLogReportLine* b) const;
    // By one column; 0 for no column, a missing item, columns 13 to 999 and
    // custom fields. A line without an event comes first on event columns.
    CompareResult CompareItemsBy(uint32_t column, const CMOXAuditLogReportLine& a,
                                 const CMOXAuditLogReportLine& b) const;
    // Orders the lines by Compare, keeping the order of equal lines.
    void Sort();

private:
    MOXFileReportOrder::Sorting m_sorting;
    const CMOXCustomFieldList* m_customFields = nullptr;
    const CMOXStateList* m_states = nullptr;
};
