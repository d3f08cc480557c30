// Custom field definitions as the file lists use them: a definition's record
// id and type, the time-of-day rule of date/time definitions, and the list that
// finds a definition by id.
//
// These stand in for the full definitions of client/CMOXCustomFieldDefinition.h
// while those are built only with TMOX_CUSTOM_FIELD_DEFINITIONS: that header is
// included first, and once it defines the macro (or the macro is defined for
// the whole build) the classes below step aside and the full ones serve.
#pragma once

#include <cstdint>

#include "client/CMOXCustomFieldValue.h"
#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"
#include "client/CMOXCustomFieldDefinition.h"

#ifndef TMOX_CUSTOM_FIELD_DEFINITIONS

class CMOXCustomField {
public:
    CMOXCustomField(uint32_t recordID, enumMOXCustomFieldType type, const CZQString& name = CZQString())
        : m_recordID(recordID), m_type(type), m_name(name) {}
    virtual ~CMOXCustomField();

    uint32_t GetRecordID() const { return m_recordID; }
    enumMOXCustomFieldType GetType() const { return m_type; }
    const CZQString& GetName() const { return m_name; }

private:
    uint32_t m_recordID;
    enumMOXCustomFieldType m_type;
    CZQString m_name;
};

class CMOXCustomDateTimeField : public CMOXCustomField {
public:
    CMOXCustomDateTimeField(uint32_t recordID, bool includesTime, const CZQString& name = CZQString())
        : CMOXCustomField(recordID, kMOXCustomFieldTypeDateTime, name), m_includesTime(includesTime) {}

    // Whether the time of day is part of the field's values.
    bool IncludesTime() const { return m_includesTime; }

private:
    bool m_includesTime;
};

// Owning list of definitions in the order they were added.
class CMOXCustomFieldList : public USortedList {
public:
    CMOXCustomFieldList();
    CMOXCustomFieldList(const CMOXCustomFieldList&) = delete;
    CMOXCustomFieldList& operator=(const CMOXCustomFieldList&) = delete;
    ~CMOXCustomFieldList() override;

    // Appends and takes ownership; nothing for null.
    void AddCustomField(CMOXCustomField* field);
    CMOXCustomField* FetchCustomFieldAt(uint32_t index) const { return static_cast<CMOXCustomField*>(At(index)); }
    // The first definition whose record id is fieldID, or null.
    CMOXCustomField* FindCustomFieldWithFieldID(uint32_t fieldID) const;
    void EmptyListAndDeleteContents();
};

#endif  // TMOX_CUSTOM_FIELD_DEFINITIONS
