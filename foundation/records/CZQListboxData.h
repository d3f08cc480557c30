// The contents of a multi-selection list box as it travels between server and
// client: per entry a u32 data value, a u16 selection flag and a text.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQDropdownData;

class CZQListboxData {
public:
    CZQListboxData();
    CZQListboxData(const CZQListboxData&) = delete;
    CZQListboxData& operator=(const CZQListboxData&) = delete;
    virtual ~CZQListboxData();

    // Index -1 (or past the end) appends; returns the index used.
    int AddEntryAt(int index, uint32_t data, uint16_t selected, const char* text);
    int AddEntryAt(int index, uint32_t data, uint16_t selected, const CZQString& text);
    // Binary search over the texts ignoring case; equal texts go after.
    int AddEntrySortedByText(uint32_t data, uint16_t selected, const CZQString& text);
    // data and selected may be null; false when the entry does not exist.
    bool GetEntryAt(uint32_t index, uint32_t* data, uint16_t* selected, CZQString& text) const;
    bool SetTextAt(uint32_t index, const CZQString& text);
    void ClearEntries();
    void RemoveEntryByData(uint32_t data);
    // dataList: 4-byte values.
    void SetSelectionFromDataList(const LArray& dataList);
    void InitFromDropdownData(const CZQDropdownData& dropdown, const LArray* selection);
    void ReplaceCharSequence(const char* from, const char* to, bool wholeTextsOnly);
    void ReplaceCharSequence(const CZQString& from, const CZQString& to, bool wholeTextsOnly);
    uint32_t GetCount() const { return m_data.GetCount(); }

    // i32 count, then per entry u32 data | u16 selection | string.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the entries read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    CZQListboxData* Clone() const;

private:
    LArray m_data;
    LArray m_selected;
    CZQStringList m_texts;
};
