// The common base of the report line lists the server returns when it runs a
// report, and the factory that makes the list of a line list type and reads
// its lines. The type travels in front of the list's body, written by the
// message that carries it; a list's own readers and writers carry the body.
//
// Each line list class registers its type with the factory in its own source
// (TMOX_REGISTER_REPORT_LINE_LIST), so the factory knows only the classes
// linked into the program; a type without a class makes no list.
#pragma once

#include <cstdint>

class CZQReqBuffer;

class CReportLineList {
public:
    enum eReportLineListType : int32_t {
        kNone = 0,
        kHistory = 1,
        kTrend = 2,
        kWorkflow = 3,
        kList = 4,
        kSecurityGroup = 5,
        kCodeReviewCoverage = 6,
        kAuditLog = 7,
    };
    using Maker = CReportLineList* (*)();

    CReportLineList() = default;
    explicit CReportLineList(eReportLineListType type) : m_eReportLineListType(type) {}
    virtual ~CReportLineList();

    virtual void EmptyListAndDeleteContents() = 0;
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const = 0;
    virtual bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) = 0;

    eReportLineListType GetReportLineListType() const { return m_eReportLineListType; }

    // The list of the type with its lines read from the buffer; null for a
    // type without a class or lines that did not read whole. The caller owns it.
    static CReportLineList* CreateReportLineListObj(int32_t type, CZQReqBuffer& buffer);
    static bool RegisterLineListType(int32_t type, Maker make);
    // The maker registered for the type; null for none.
    static Maker GetLineListMaker(int32_t type);

private:
    eReportLineListType m_eReportLineListType = kNone;
};

#define TMOX_REGISTER_REPORT_LINE_LIST(Class, type)                                               \
    static const bool tmoxReportLineListRegistered_##Class = CReportLineList::RegisterLineListType( \
        (type), []() -> CReportLineList* { return new Class(); })
