// The common base of the report line lists the server returns when it runs a
// report, and the factory that makes the list of a line list type and reads
// its lines. The type travels in front of the list's body, written by the
// message that carries it; a list's own readers and writers carry the body.
//
// The factory names every line list class itself, so every program that
// reads report replies knows every type. A type without a class, or a body
// that does not read whole, makes no list: it is an error, never an empty
// report.
#pragma once

#include <cstdint>

class CZQReqBuffer;
class CZQStringList;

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
    CReportLineList() = default;
    explicit CReportLineList(eReportLineListType type) : m_eReportLineListType(type) {}
    virtual ~CReportLineList();

    virtual void EmptyListAndDeleteContents() = 0;
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const = 0;
    virtual bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) = 0;

    eReportLineListType GetReportLineListType() const { return m_eReportLineListType; }

    // The growth step a list's writer gives the buffer before its lines, so
    // that a large list is not reallocated at every line.
    static constexpr uint32_t kWriteBlock = 10192;

    // The list of the type with its lines read from the buffer; null for a
    // type without a class or lines that did not read whole. The caller owns it.
    static CReportLineList* CreateReportLineListObj(int32_t type, CZQReqBuffer& buffer);
    // A new list of the class read whole by its ReadLineItemsFromReqBuffer;
    // null when it did not read whole.
    template <class List>
    static CReportLineList* ReadWhole(CZQReqBuffer& buffer) {
        List* list = new List();
        if (list->ReadLineItemsFromReqBuffer(buffer)) return list;
        delete list;
        return nullptr;
    }

protected:
    // A u32 count from the peer, false unless count items of at least
    // minBytes each fit in the bytes that remain.
    static bool ReadCount(CZQReqBuffer& buffer, uint32_t minBytes, uint32_t& count);
    // A u32 count and that many strings appended to titles; false for a
    // count beyond the bytes that remain or a string cut short.
    static bool ReadTitles(CZQReqBuffer& buffer, CZQStringList& titles);

private:
    eReportLineListType m_eReportLineListType = kNone;
};
