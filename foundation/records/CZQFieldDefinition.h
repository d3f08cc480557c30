// The definition of one field of an issue-tracker item table: identity
// (table, owner, field id), type and format, names, sizes, position, the
// required flag and default value (optionally per item subtype), validation,
// placeholders derived from the field code and web submit page markup.
#pragma once

#include <cstdint>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CSubtypeFieldDefinition.h"
#include "foundation/text/CZQString.h"

class CZQDropdownData;

// A field named by owner id and field id; packs into owner << 16 | (u16)field id.
class CZQCompositeFieldID {
public:
    CZQCompositeFieldID() = default;
    CZQCompositeFieldID(uint32_t ownerID, int16_t fieldID) : m_ownerID(ownerID), m_fieldID(fieldID) {}
    explicit CZQCompositeFieldID(uint32_t composite)
        : m_ownerID(composite / 65536u), m_fieldID(static_cast<int16_t>(composite & 0xFFFFu)) {}

    uint32_t GetOwnerID() const { return m_ownerID; }
    int16_t GetFieldID() const { return m_fieldID; }
    uint32_t GetCompositeID() const { return Make(m_ownerID, m_fieldID); }
    static uint32_t Make(uint32_t ownerID, int16_t fieldID) {
        return (ownerID << 16) | static_cast<uint16_t>(fieldID);
    }

    uint32_t m_ownerID = 0;
    int16_t m_fieldID = 0;
};

class CZQFieldDefinition : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kNoDefaultValue = 0xFFFFFFFCu;
    static constexpr uint32_t kMaxFieldNameLength = 32;
    static constexpr uint32_t kMaxLongLabelLength = 63;
    static constexpr uint32_t kMaxFieldCodeLength = 32;
    // Option flag bits.
    static constexpr uint32_t kOptionVersionAsList = 0x4;
    static constexpr uint32_t kOptionCalculated = 0x8;
    static constexpr uint32_t kCalculatedOwnerID = 4000;
    // "Z_"
    static const CZQString kStandardFieldCodePrefix;

    CZQFieldDefinition();
    CZQFieldDefinition(const CZQFieldDefinition& other);
    CZQFieldDefinition& operator=(const CZQFieldDefinition& other);
    ~CZQFieldDefinition() override;

    // Resets every member; the subtype list is deleted (absent).
    void Clear() override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual CZQFieldDefinition* Clone() const;
    virtual const CZQString& GetShortName() const;
    virtual CZQString& GetShortName();
    virtual void GetShortName(CZQString& out) const;
    virtual void SetShortName(const CZQString& name);

    // The bool has no effect.
    bool WriteBaseMembersToReqBuffer(CZQReqBuffer& buffer, bool unused = false) const;
    bool ReadBaseMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Serialised forms compared byte for byte.
    bool operator==(const CZQFieldDefinition& other) const;
    bool operator!=(const CZQFieldDefinition& other) const { return !(*this == other); }

    // The text argument is accepted and not stored; option flags, list
    // reference and subtype list are left unchanged.
    void Set(uint32_t tableID, uint32_t ownerID, int16_t fieldID, const CZQString& fieldCode, uint32_t extraValue,
             const CZQString& fieldName, const CZQString& longLabel, const CZQString& text, int16_t type,
             uint32_t format, bool subtypeSpecific, bool required, bool fourthFlag, uint32_t defaultValue,
             int32_t maxSize, uint32_t position, bool active, uint32_t rows);
    void SetCompositeID(const CZQCompositeFieldID& id);
    uint32_t GetCompositeID() const { return CZQCompositeFieldID::Make(m_ownerID, m_fieldID); }

    // ---- type questions ----
    static bool IsDropdownFieldType(int16_t type);
    bool IsNormalDropdownType() const;
    static bool IsInherentFieldType(int16_t type);
    static bool IsUserBusinessObjectType(int16_t type);
    static bool IsText(int16_t type) { return type == 2; }
    static bool IsMultiLineText(int16_t type, uint32_t format) { return type == 2 && format == 5; }
    static bool IsSingleLineText(int16_t type, uint32_t format) { return type == 2 && format != 5; }
    static bool IsSingleLineStringFieldType(int16_t type, uint32_t format) { return type == 2 && format == 0; }
    static bool IsIntegerFieldType(int16_t type, uint32_t format) { return type == 2 && format == 1; }
    static bool IsFloatFieldType(int16_t type, uint32_t format) { return type == 2 && format == 2; }
    static bool IsHyperlinkFieldType(int16_t type, uint32_t format) { return type == 2 && format == 6; }
    static bool IsWysiwygText(int16_t type, uint32_t format, uint32_t composite);
    static bool IsBooleanFieldType(int16_t type) { return type == 3; }
    static bool IsDateFieldType(int16_t type) { return type == 4; }
    static bool IsDateOnlyFieldType(int16_t type, uint32_t format) { return type == 4 && format != 3; }
    static bool IsDateTimeFieldType(int16_t type, uint32_t format) { return type == 4 && format == 3; }
    bool IsNumericType() const;
    bool IsStringFieldType() const;
    bool IsCalculatedCustomField() const;
    // Field id greater than 32667, or from 300 to 3000.
    static bool IsCustomFieldID(int16_t fieldID);
    bool IsCustomField() const { return IsCustomFieldID(m_fieldID); }
    static bool IsEventField(uint32_t composite);
    static bool IsLinkField(uint32_t composite);
    static bool IsLinkOwner(uint32_t ownerID) { return ownerID >= 2001 && ownerID <= 3000; }
    static bool IsExternalIntegrationFieldField(uint32_t composite);
    static bool IsEmailTrackingField(uint32_t composite);
    static bool IsVersionField(uint32_t composite);
    static bool IsCoreItemField(uint32_t composite);
    static bool IsExternalIntegrationItemsListField(uint32_t) { return false; }
    static bool UsesCurrentTime() { return false; }
    // 65535 for a multi-line text field, else the maximum size.
    int32_t GetMaxSize() const;

    // ---- option-flag helpers on a caller's flag word ----
    static void AddFlagOptions(uint32_t& flags, uint32_t bits) { flags |= bits; }
    static void RemoveFlagOptions(uint32_t& flags, uint32_t bits) { flags &= ~bits; }
    static void SetIncludeGlobalAndLocalFlagOptions(uint32_t& flags, bool global, bool local);
    static uint32_t CreateAttrFlagFromTextImpExpParams(bool a, bool b, bool c, bool d);

    // ---- field code prefix ----
    static void RemoveStandardPrefix(CZQString& code);
    static void AddStandardPrefix(CZQString& code);

    // ---- custom values ----
    void InitCustomValueWithDefault(CZQString& out) const;
    bool AreCustomFieldValuesDifferent(const CZQString& a, const CZQString& b) const;
    // Entries 2..40 (mode 1) or 2..4 (otherwise).
    static void GetEditMultiLineRowsDropdownData(CZQDropdownData& dropdown, int mode);

    // ---- required flag and default per subtype (0: the field itself) ----
    bool IsRequired(uint32_t subtype = 0) const;
    uint32_t GetDefaultValue(uint32_t subtype = 0) const;
    void SetRequired(bool required, uint32_t subtype = 0);
    void SetDefaultValue(uint32_t defaultValue, uint32_t subtype = 0);
    void SetRequiredAndDefaultValue(bool required, uint32_t defaultValue, uint32_t subtype, bool skipDeleted);
    CSubtypeFieldDefinition* GetSubtypeFieldDefinition(uint32_t table, uint32_t subtype, bool skipDeleted) const;
    bool DeleteSubtypeFieldDefinition(uint32_t table, uint32_t subtype, bool remove);
    void RemoveDeletedSubtypeFieldDefinitions();
    void RemoveSubtypeFieldDefinition(uint32_t table, uint32_t subtype);
    void ReplaceDefaultValuesInSubtypeFieldDefinitions(uint32_t oldValue, uint32_t newValue);
    void CopyRequiredDefaultToAllSubtypes(bool markModified);
    CSubtypeFieldDefinitionList* GetSubtypeList() const { return m_subtypes; }

    // ---- validation ----
    // True when valid; otherwise errors is replaced by the header and one
    // "\r\n * " line per failed check.
    bool Validate(CZQString& errors, bool codeHasPrefix, int rowsMode, bool customFieldsOnly) const;
    // The message is formatted into the caller's string only on failure.
    bool IsMaxSizeValid(CZQString& message) const;
    static bool IsNameCharsValid(const CZQString& text);
    bool IsShortNameValid(CZQString& errors) const;
    static bool IsFieldCodeFormatValid(const CZQString& code, bool hasPrefix);

    // ---- names of types ----
    bool GetZQStringForType(CZQString& out) const;
    static bool GetZQStringForType(int16_t type, uint32_t format, bool calculated, CZQString& out);
    bool GetZQStringForOption(CZQString& out) const;
    static bool GetZQStringForOption(uint32_t format, CZQString& out);

    // ---- placeholders and web submit page markup ----
    void GetShortNameFieldCode(CZQString& out) const;
    void GetLongNameFieldCode(CZQString& out) const;
    void GetWebLabelName(CZQString& out) const;
    void GetWebValueName(CZQString& out) const;
    void GetWebControlName(CZQString& out) const;
    void GetWebWYSIWYGBase(CZQString& out) const;
    void GetWebFieldIDString(CZQString& out) const;
    static void CreateWebFieldIDString(CZQString& out, uint32_t composite);
    static bool GetCompositeFieldIDFromWebFieldIDString(const CZQString& text, uint32_t& composite);
    void GenerateFieldLabelHtml(CZQString& out, uint32_t subtype) const;
    void GenerateCustomFieldLabelHtml(CZQString& out, uint32_t subtype) const;
    // value is escaped for the attribute or element it lands in, except for
    // list types (the caller passes list markup) and the check box (the
    // caller passes the attribute that checks it: only "checked" or empty).
    void GenerateHTMLForMerethPage(CZQString& label, CZQString& row, const CZQString& value,
                                   const CZQString& appFolder, int dateMode) const;

    // ---- members ----
    uint32_t m_tableID = 0;
    uint32_t m_ownerID = 0;
    int16_t m_fieldID = 0;
    int16_t m_type = -1;
    uint32_t m_format = 0;
    uint32_t m_optionFlags = 0;
    uint32_t m_extraValue = 0;
    CZQString m_fieldName;
    CZQString m_longLabel;
    int32_t m_maxSize = 0;
    uint32_t m_position = 0;
    bool m_active = true;
    bool m_subtypeSpecific = true;
    bool m_required = false;
    bool m_fourthFlag = true;
    uint32_t m_listReference = 0;
    uint32_t m_rows = 0;
    CZQString m_fieldCode;

protected:
    void ResetMembers();
    void CopyThroughBuffer(const CZQFieldDefinition& source);
    CSubtypeFieldDefinition* FindSubtype(uint32_t subtype, bool skipDeleted) const;

    CSubtypeFieldDefinitionList* m_subtypes = nullptr;
    uint32_t m_defaultValue = kNoDefaultValue;
};
