// Descriptors of the reports an external reporting service offers, and the
// list of them the server returns for one service.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXExternalReportInfo {
public:
    CMOXExternalReportInfo();
    CMOXExternalReportInfo(const CZQString& name, const CZQString& text2, const CZQString& text3,
                           const CZQString& text4, const CZQString& title);
    virtual ~CMOXExternalReportInfo();

    // The five strings in order.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    void CopyFrom(const CMOXExternalReportInfo& other);

    CZQString m_name;
    CZQString m_text2;
    CZQString m_text3;
    CZQString m_text4;
    CZQString m_title;
};

// Owning list of descriptors, kept in arrival order.
class CMOXExternalReportInfoList : public USortedList {
public:
    CMOXExternalReportInfoList();
    CMOXExternalReportInfoList(const CMOXExternalReportInfoList&) = delete;
    CMOXExternalReportInfoList& operator=(const CMOXExternalReportInfoList&) = delete;
    ~CMOXExternalReportInfoList() override;

    // Every descriptor compares equal, so inserting appends.
    CompareResult Compare(void* a, void* b) const override;

    void EmptyListAndDeleteContents();
    // u32 count of the descriptors held, then each; always true.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the contents with the descriptors read.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void CopyFrom(const CMOXExternalReportInfoList& other);
    CMOXExternalReportInfoList* Clone() const;
    // Does nothing: the list comes from the server.
    void BuildFromService(const CZQString& serviceIdentifier);

    const CMOXExternalReportInfo* FetchAt(uint32_t index) const {
        return static_cast<const CMOXExternalReportInfo*>(At(index));
    }
};
