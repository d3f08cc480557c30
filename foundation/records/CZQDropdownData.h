// The contents of one choice list: 1-based entries of a uint32 data value and
// an owned text, plus the selected index. Renders itself as an HTML option
// list and as a compact key/value text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers/LArray.h"
#include "foundation/records/CAdvDynamicArray.h"

class CZQString;
class CZQReqBuffer;
class CZQStringList;
class CZQStringSortedList;

class CZQDropdownData {
public:
    static constexpr uint32_t kAppend = 0x7FFFFFFF;

    CZQDropdownData();
    CZQDropdownData(const CZQDropdownData&) = delete;
    CZQDropdownData& operator=(const CZQDropdownData&) = delete;
    virtual ~CZQDropdownData();

    // Deletes every text, empties both lists, selected index 0.
    virtual void ClearEntries();
    // Clears the selected index when it equals index; false for a bad index.
    virtual bool RemoveEntryAt(uint32_t index);
    virtual uint32_t AddEntry(uint32_t data, const CZQString& text);
    // 0 inserts at the front, 0x7FFFFFFF or past the end appends; returns the
    // index at which the entry now stands.
    virtual uint32_t AddEntryAt(uint32_t index, uint32_t data, const CZQString& text);
    // Insert after every entry comparing equal (text ignoring case, or data
    // unsigned); assumes the dropdown is sorted that way. Return the index.
    virtual uint32_t AddEntrySortedByText(uint32_t data, const CZQString& text);
    virtual uint32_t AddEntrySortedByData(uint32_t data, const CZQString& text);
    // data may be null; true when the entry exists.
    virtual bool GetEntryAt(uint32_t index, uint32_t* data, CZQString& text) const;
    virtual bool GetEntryDataAt(uint32_t index, uint32_t* data) const;
    // The stored text (the dropdown keeps ownership).
    virtual bool GetEntryTextPtrAt(uint32_t index, const CZQString** text) const;
    virtual uint32_t GetCount() const;
    // u32 count, u32 selected index, then per entry u32 data and a string.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the entries read to those present and replaces the selected
    // index; false when the count and index cannot be read.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Adds each entry of other sorted by text; other's selection is not taken.
    virtual void AppendDropdownData(const CZQDropdownData* other);
    // First entry with the value; 0 when absent.
    virtual uint32_t FindIndexOfData(uint32_t data) const;
    // Last entry whose text equals ignoring case; 0 when absent.
    virtual uint32_t FindIndexOfText(const CZQString& text) const;
    virtual uint32_t FindIndexOfDataAndText(uint32_t data, const CZQString& text) const;
    virtual uint32_t GetSelectedIndex() const;
    virtual void SetSelectedIndex(uint32_t index);
    virtual void ClearSelectedIndex();
    // Reverses the byte order of data first.
    virtual bool GetTextForUnswappedData(uint32_t data, CZQString& text) const;
    virtual bool GetTextForData(uint32_t data, CZQString& text) const;
    virtual bool GetDataForText(const CZQString& text, uint32_t* data) const;
    virtual bool SetTextAt(uint32_t index, const CZQString& text);
    virtual bool SetDataAt(uint32_t index, uint32_t data);
    // HTML option list; texts escaped. selectedText (may be null) receives
    // the selected entry's escaped text.
    virtual void GenerateHTML(CZQString& out, CZQString* selectedText, bool onlySelected, bool withValues) const;
    // As GenerateHTML; an entry whose value equals groupMarker opens an
    // option group labelled with its text.
    virtual void GenerateHTMLwithOptionGroup(CZQString& out, CZQString* selectedText, bool onlySelected,
                                             bool withValues, uint32_t groupMarker) const;
    virtual void GenerateHTMLnoValues(CZQString& out, CZQString* selectedText, bool onlySelected) const;
    // GenerateAndAppendHTML(out, selectedValues, null, true, null).
    virtual void GenerateHTML(CZQString& out, const LArray* selectedValues, bool unused) const;
    // Entries are selected by the list of 4-byte values, or, when it is empty
    // (or null), by the selected index. colourMarker pointing at 2 greys every
    // entry; idPrefix adds id (and, for values <= 0, name) attributes.
    virtual void GenerateAndAppendHTML(CZQString& out, const LArray* selectedValues, const uint32_t* colourMarker,
                                       bool withValues, const char* idPrefix) const;
    virtual bool XtoE();
    virtual bool EtoX();
    virtual bool CR_LFtoCR();
    virtual bool ReplaceCharSequence(const CZQString& from, const CZQString& to);
    // A copy made through a scratch request buffer; the caller owns it.
    virtual CZQDropdownData* Clone() const;
    // Clears the target, then copies into it through a request buffer.
    virtual bool Clone(CZQDropdownData* target) const;
    virtual uint32_t AddEntry(uint32_t data, const char* text);
    virtual uint32_t AddEntryAt(uint32_t index, uint32_t data, const char* text);
    virtual uint32_t AddEntrySortedByText(uint32_t data, const char* text);
    virtual uint32_t FindIndexOfText(const char* text) const;
    // Changes nothing and returns false.
    virtual bool SetTextAt(uint32_t index, const char* text);
    virtual bool ReplaceCharSequence(const char* from, const char* to);

    // Appends {'text':value,...} with the values unsigned; texts are escaped
    // for a single-quoted script string. Nothing for an empty dropdown.
    void ToJSON(CZQString& out) const;
    // Replaces the entries with those of a ToJSON text. The text is worked
    // on in place: it is left stripped of white space and of its braces.
    void FromJSON(CZQString& text);
    // AddEntry(0, string) for each string; a string equal to selected (exact)
    // becomes the selected entry (the last equal one wins).
    void FromStringList(const CZQStringList& list, const CZQString* selected);
    void FromStringList(const CZQStringSortedList& list, const CZQString* selected);

    int32_t GetTotalTextLength() const { return m_totalTextLength; }

    // Room for an HTML option list being written into html, which held
    // startLength bytes before the first entry. With no entry written yet it
    // reserves the current text plus N x (total text length / N) + 1 bytes;
    // after written entries, once the text has come within one average entry
    // (the bytes written per entry so far) of its capacity, it reserves the
    // text plus the entries left times that average.
    void ReallocHTMLStr(std::string& html, size_t startLength, uint32_t written) const;

protected:
    // The option list of GenerateHTML; groupMarker null: no groups.
    void GenerateOptionList(CZQString& out, CZQString* selectedText, bool onlySelected, bool withValues,
                            const uint32_t* groupMarker) const;
    uint32_t SortedIndexByText(const CZQString& text) const;
    uint32_t SortedIndexByData(uint32_t data) const;
    const CZQString* TextAt(uint32_t index) const;
    // Writes the entries only (count, selection, values, texts).
    bool WriteBaseForm(CZQReqBuffer& buffer) const;
    // Recomputes the total from the texts.
    void RecountTotal();
    // Empties values, texts, selection and total; the texts are not deleted.
    void ForgetEntries();
    // Takes the entry at index (kAppend: the last) out of the values, the texts
    // and the total, clearing a selection of it, and hands back its text
    // undeleted. False when there is no such entry.
    bool DetachEntryAt(uint32_t index, const CZQString*& text);

    uint32_t m_selectedIndex = 0;
    CAdvDynamicArray m_data;
    LList m_texts;
    int32_t m_totalTextLength = 0;

    friend class CZQDropdownDataList;
};

// A dropdown with a third uint32 value per entry.
class CZQDropdownDataExtended : public CZQDropdownData {
public:
    CZQDropdownDataExtended();
    ~CZQDropdownDataExtended() override;

    using CZQDropdownData::AddEntry;
    using CZQDropdownData::AddEntryAt;
    using CZQDropdownData::AddEntrySortedByText;
    using CZQDropdownData::AddEntrySortedByData;
    using CZQDropdownData::GetEntryAt;
    using CZQDropdownData::Clone;

    void ClearEntries() override;
    bool RemoveEntryAt(uint32_t index) override;
    // The forms without an extended value pass 0.
    uint32_t AddEntryAt(uint32_t index, uint32_t data, const CZQString& text) override;
    uint32_t AddEntryAt(uint32_t index, uint32_t data, const char* text) override;
    // Base form, then u32 count and the extended values.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    CZQDropdownData* Clone() const override;
    bool Clone(CZQDropdownData* target) const override;

    virtual uint32_t AddEntryAt(uint32_t index, uint32_t data, const CZQString& text, uint32_t extended);
    virtual uint32_t AddEntry(uint32_t data, const CZQString& text, uint32_t extended);
    virtual uint32_t AddEntrySortedByText(uint32_t data, const CZQString& text, uint32_t extended);
    virtual uint32_t AddEntrySortedByData(uint32_t data, const CZQString& text, uint32_t extended);
    // Fills what is asked (pointers may be null); true when all of it exists.
    virtual bool GetEntryAt(uint32_t index, uint32_t* data, CZQString* text, uint32_t* extended) const;
    virtual bool GetEntryExtendedDataAt(uint32_t index, uint32_t* extended) const;
    virtual bool SetExtendedDataAt(uint32_t index, uint32_t extended);
    virtual bool Clone(CZQDropdownDataExtended* target) const;
    virtual uint32_t AddEntry(uint32_t data, const char* text, uint32_t extended);
    virtual uint32_t AddEntryAt(uint32_t index, uint32_t data, const char* text, uint32_t extended);
    virtual uint32_t AddEntrySortedByText(uint32_t data, const char* text, uint32_t extended);

protected:
    CAdvDynamicArray m_extended;
};

// A dropdown whose texts are the caller's strings: it stores their addresses
// and never copies, changes or deletes them, so they must outlive it.
class CZQDropdownData_UsingPtrs : public CZQDropdownData {
public:
    CZQDropdownData_UsingPtrs();
    ~CZQDropdownData_UsingPtrs() override;

    using CZQDropdownData::AddEntry;
    using CZQDropdownData::AddEntryAt;
    using CZQDropdownData::AddEntrySortedByText;
    using CZQDropdownData::FindIndexOfText;
    using CZQDropdownData::SetTextAt;
    using CZQDropdownData::ReplaceCharSequence;
    using CZQDropdownData::Clone;

    void ClearEntries() override;
    bool RemoveEntryAt(uint32_t index) override;
    uint32_t AddEntryAt(uint32_t index, uint32_t data, const CZQString& text) override;
    // Search from the last entry and return the last match.
    uint32_t FindIndexOfData(uint32_t data) const override;
    uint32_t FindIndexOfText(const CZQString& text) const override;
    // Adds each of other's entries that has a text, pointing at other's string.
    void AppendDropdownData(const CZQDropdownData* other) override;

    // These do nothing: false, 0 or null.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool SetTextAt(uint32_t index, const CZQString& text) override;
    bool SetTextAt(uint32_t index, const char* text) override;
    bool XtoE() override;
    bool EtoX() override;
    bool CR_LFtoCR() override;
    bool ReplaceCharSequence(const CZQString& from, const CZQString& to) override;
    bool ReplaceCharSequence(const char* from, const char* to) override;
    CZQDropdownData* Clone() const override;
    bool Clone(CZQDropdownData* target) const override;
    uint32_t AddEntry(uint32_t data, const char* text) override;
    uint32_t AddEntryAt(uint32_t index, uint32_t data, const char* text) override;
    uint32_t AddEntrySortedByText(uint32_t data, const char* text) override;
    uint32_t FindIndexOfText(const char* text) const override;
};

// Owning list of dropdowns; travels as a u32 count and each dropdown in the
// base form, and reads every element back as a plain CZQDropdownData.
class CZQDropdownDataList : public LList {
public:
    CZQDropdownDataList();
    CZQDropdownDataList(const CZQDropdownDataList&) = delete;
    ~CZQDropdownDataList() override;
    // Deletes the current dropdowns and copies the other's through a buffer.
    CZQDropdownDataList& operator=(const CZQDropdownDataList& other);

    // Takes ownership of a non-null dropdown; true when inserted.
    bool AddDropdownDataToList(CZQDropdownData* dropdown);
    CZQDropdownData* FetchDropdownDataAt(uint32_t index) const;
    bool WriteItemsToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the dropdowns read; false when the count cannot be read.
    bool ReadItemsFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};
