// The custom field commands: addcustomfield and editcustomfield (one class,
// two modes) define or change a field, lscustomfield lists the fields or shows
// one, rmcustomfield removes an active field or restores a removed one, and
// setcustomfield sets or clears one field's value on one file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXFileListObj;

class CMOXCLIAddEditCustomField : public CMOXCLIAdminCommand {
public:
    static const char* const kAddUsage;
    static const char* const kEditUsage;
    static const std::string& AddHelp();
    static const std::string& EditHelp();

    explicit CMOXCLIAddEditCustomField(bool addMode);
    ~CMOXCLIAddEditCustomField() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // "Text" 1 ... "CheckBox" 7, compared with case; 0 for anything else.
    static int32_t GetEnumValueForFormatName(const CZQString& name);

    // Parsed values, for tests.
    bool IsAddMode() const { return m_addMode; }
    int32_t GetFieldID() const { return m_fieldId; }
    const CZQString& GetName() const { return m_name; }
    const CZQString& GetCode() const { return m_code; }
    const CZQString& GetFormat() const { return m_format; }
    const CZQString& GetDefault() const { return m_default; }
    const CZQStringList& GetListItems() const { return m_listItems; }
    int64_t GetMinimumWhole() const { return m_minWhole; }
    double GetMinimum() const { return m_minNumber; }
    int64_t GetMaximumWhole() const { return m_maxWhole; }
    double GetMaximum() const { return m_maxNumber; }
    bool IsMinimumGiven() const { return m_minGiven; }
    bool IsMaximumGiven() const { return m_maxGiven; }

private:
    const char* Usage() const { return m_addMode ? kAddUsage : kEditUsage; }
    const char* Refusal() const;
    bool Fail(const char* text);
    // The type checks of the given values; false with the text appended.
    bool CheckValues(int32_t type);
    // Integer and Text limits must be whole numbers that fit 32 bits.
    bool CheckWholeLimits(int32_t type);
    // Sets the given values on the definition; false (text appended) when a
    // date/time default cannot be read.
    bool ApplyValues(CMOXCustomField& field);

    bool m_addMode;
    int32_t m_fieldId = -1;
    bool m_fieldIdGiven = false;
    CZQString m_name;
    bool m_nameGiven = false;
    CZQString m_code;
    bool m_codeGiven = false;
    CZQString m_format;
    bool m_formatGiven = false;
    CZQString m_default;
    bool m_defaultGiven = false;
    CZQStringList m_listItems;
    bool m_listGiven = false;
    int64_t m_minWhole = 0;
    double m_minNumber = 0;
    bool m_minGiven = false;
    int64_t m_maxWhole = 0;
    double m_maxNumber = 0;
    bool m_maxGiven = false;
    // The definition sent: the server's copy in edit mode, a new one in add mode.
    std::unique_ptr<CMOXCustomField> m_field;
};

class CMOXCLILsCustomField : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILsCustomField();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Receives every definition and owns the list.
    virtual void ProcessResult(CMOXCustomFieldList* list);

    void ShowSingleCustomField(const CMOXCustomField& field);
    void ShowCustomFieldList(const CMOXCustomFieldList& list);

    uint64_t GetFieldID() const { return m_fieldId; }
    bool IsFieldIDGiven() const { return m_fieldIdGiven; }
    bool GetShowRemoved() const { return m_showRemoved; }

private:
    uint64_t m_fieldId = 0;
    bool m_fieldIdGiven = false;
    bool m_showRemoved = false;
};

class CMOXCLIRmCustomField : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmCustomField();
    ~CMOXCLIRmCustomField() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    int32_t GetFieldID() const { return m_fieldId; }

private:
    int32_t m_fieldId = -1;
    bool m_fieldIdGiven = false;
    std::unique_ptr<CMOXCustomField> m_field;
};

class CMOXCLISetCustomField : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLISetCustomField();
    ~CMOXCLISetCustomField() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Converts the value text into the field's value in the value list (an
    // empty text clears it); false with the reason in the message text.
    virtual bool SetCustomFieldValue();

    const CZQString& GetFileName() const { return m_fileName; }
    int32_t GetFieldID() const { return m_fieldId; }
    const CZQString& GetValue() const { return m_value; }
    const CMOXCustomFieldValueList* GetValueList() const { return m_values.get(); }

    // For the value conversion alone.
    void SetFieldForTest(CMOXCustomField* field, const CZQString& value);

protected:
    CZQString m_fileName;
    bool m_fileNameGiven = false;
    int32_t m_fieldId = 0;
    bool m_fieldIdGiven = false;
    CZQString m_value;
    bool m_valueGiven = false;
    CZQString m_branch;
    CZQString m_repository;
    std::unique_ptr<CMOXFileListObj> m_file;
    std::unique_ptr<CMOXCustomFieldValueList> m_values;
    std::unique_ptr<CMOXCustomField> m_field;
};
