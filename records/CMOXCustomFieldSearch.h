// Search criteria on one custom field, one class per field type. The client
// builds and sends them; the server evaluates them, so these records only
// carry their flags, search types and values.
#pragma once

#include <cstdint>

#include "records/CMOXCustomFieldValue.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

// Declares a small class hierarchy for search criteria: a base with type and field id, and one
// subclass per field type with public data members. Code that holds only a base pointer can
// serialise, clone and delete a search, because those paths go through virtual methods. Subclasses
// supply just the two protected hooks for their own fields, and their constructors pass the fixed
// type code to the base. Fields can be changed directly after construction, as writing reads them
// afresh each time.
class CZQReqBuffer;

// Only the zero code has a name here. The classes store their search type as a plain int32_t, so
// other codes travel through reading and writing unchanged.
enum enumMOXCustomFieldSearchType : int32_t {
    kMOXCustomFieldSearchTypeNone = 0,
};

class CMOXCustomFieldSearch {
public:
    // A new empty search of that type (1 to 7), or null.
    static CMOXCustomFieldSearch* CreateCustomeFieldSearch(int32_t type);

    // Virtual because the factory and Clone hand out base pointers, and deleting through one must
    // also destroy the strings and dates of the subclass.
    virtual ~CMOXCustomFieldSearch();

    // i32 type, u32 field id, then the typed fields.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A copy through the wire form; the caller owns it.
    virtual CMOXCustomFieldSearch* Clone() const;
    // Copies a search of the same type through the wire form.
    void CopyFrom(const CMOXCustomFieldSearch& other);

    // Fixed by the constructor but overwritten by ReadFromReqBuffer, so after a read it reports
    // the code from the wire. There is no setter.
    enumMOXCustomFieldType GetType() const { return m_type; }
    uint32_t GetFieldID() const { return m_fieldID; }
    void SetFieldID(uint32_t id) { m_fieldID = id; }

protected:
    // Protected, so that a search is built only through a subclass that knows its type.
    CMOXCustomFieldSearch(enumMOXCustomFieldType type, uint32_t fieldID) : m_type(type), m_fieldID(fieldID) {}
    // Called after type and field id have been taken from the buffer, with the cursor on the first
    // typed field. Returns false if one of its reads failed.
    virtual bool ReadOwnMembers(CZQReqBuffer& buffer) = 0;
    // Must write exactly what ReadOwnMembers consumes, in the same order.
    virtual void WriteOwnMembers(CZQReqBuffer& buffer) const = 0;

    enumMOXCustomFieldType m_type;
    uint32_t m_fieldID;
};

class CMOXCustomTextFieldSearch : public CMOXCustomFieldSearch {
public:
    // The defaults differ from the other searches: here the first flag starts false and the second
    // true, while the single flag of the others starts true.
    explicit CMOXCustomTextFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = false, bool secondFlag = true,
                                       const CZQString& text = CZQString());
    bool m_flag;
    bool m_secondFlag;
    CZQString m_text;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomIntFieldSearch : public CMOXCustomFieldSearch {
public:
    // Called without arguments by the factory; a search filled from a buffer then has all of these
    // values replaced.
    explicit CMOXCustomIntFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true, int32_t searchType = 0,
                                      int32_t first = 0, int32_t second = 0);
    bool m_flag;
    // Kept as the raw number, with no check against enumMOXCustomFieldSearchType.
    int32_t m_searchType;
    int32_t m_first;
    int32_t m_second;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomFloatFieldSearch : public CMOXCustomFieldSearch {
public:
    explicit CMOXCustomFloatFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true, int32_t searchType = 0,
                                        double first = 0.0, double second = 0.0);
    bool m_flag;
    int32_t m_searchType;
    // Written and read as doubles, so a value survives a copy without rounding.
    double m_first;
    double m_second;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomListFieldSearch : public CMOXCustomFieldSearch {
public:
    // Takes no search type, unlike the number and date searches.
    explicit CMOXCustomListFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true,
                                       const CZQString& text = CZQString());
    bool m_flag;
    CZQString m_text;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomMOXUserFieldSearch : public CMOXCustomFieldSearch {
public:
    explicit CMOXCustomMOXUserFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true,
                                          const CZQString& userName = CZQString());
    bool m_flag;
    CZQString m_userName;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomDateTimeFieldSearch : public CMOXCustomFieldSearch {
public:
    // Either date may be null, which leaves that member in its default state; both are still
    // written to the buffer.
    explicit CMOXCustomDateTimeFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true, int32_t searchType = 0,
                                           const CVRBaseDateTime* first = nullptr,
                                           const CVRBaseDateTime* second = nullptr);
    bool m_flag;
    int32_t m_searchType;
    CVRDateTime m_first;
    CVRDateTime m_second;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};

class CMOXCustomCheckBoxFieldSearch : public CMOXCustomFieldSearch {
public:
    // The flag is the only state besides type and field id.
    explicit CMOXCustomCheckBoxFieldSearch(uint32_t fieldID = 0xFFFFFFFFu, bool flag = true);
    bool m_flag;

protected:
    bool ReadOwnMembers(CZQReqBuffer& buffer) override;
    void WriteOwnMembers(CZQReqBuffer& buffer) const override;
};
