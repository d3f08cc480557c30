#include "cli/CMOXCLICustomField.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLookupValues.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;

const char* const kRequiredMissing = "One of the required fields was not entered.\n";
const char* const kFormatNotSupported = "The field format entered is not supported.\n";
const char* const kRmInvalidId = "Cannot remove/restore custom field: You must enter a valid Custom Field ID.\n";
const char* const kDeletedColumn = "<deleted>";

const char* const kFormatNames[] = {"Text", "Integer", "Float", "List", "MOXUser", "DateTime", "CheckBox"};

// One line of at most 1024 bytes appended to out.
void AppendLine(CZQString& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(CZQString& out, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out.Append(line);
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

// The server's copy of the definition with the record id, or null (also when
// the request fails).
std::unique_ptr<CMOXCustomField> FetchDefinition(uint32_t id) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCustomFieldList> definitions;
    if (!MOXGetCustomFieldDefinitions(channel, definitions).Ok() || !definitions) return nullptr;
    const CMOXCustomFieldList& list = *definitions;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXCustomField* field = list.FetchCustomFieldAt(i);
        if (field && field->GetDBRecordID() == id) return std::unique_ptr<CMOXCustomField>(field->Clone());
    }
    return nullptr;
}

}  // namespace

// ================================================================ add / edit

const char* const CMOXCLIAddEditCustomField::kAddUsage =
    "tmox addcustomfield -dName -cFieldCode -fFieldFormat [-vDefaultValue] \n"
    " [-lListItem,ListItem,...] [-nMin] [-mMax] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: acf\n";

const char* const CMOXCLIAddEditCustomField::kEditUsage =
    "tmox editcustomfield FieldID [-dFieldName] [-cFieldCode] [-vDefaultValue]\n"
    " [-lListItem,ListItem,...] [-nMin] [-mMax] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ecf\n";

const std::string& CMOXCLIAddEditCustomField::AddHelp() {
    static const std::string help = BuildHelp(
        kAddUsage, "Add a new custom field.",
        "-c:   Field code of the custom field.\n"
        "-d:   Name of the custom field.\n"
        "-f:   Field format: Text, Integer, Float, List, MOXUser, DateTime or\n"
        "      CheckBox.\n"
        "-h:   Display online help for this command.\n"
        "-l:   List items of a List field, separated by commas.\n"
        "-m:   Maximum value of an Integer or Float field, or maximum length of a\n"
        "      Text field.\n"
        "-n:   Minimum value of an Integer or Float field.\n"
        "-v:   Default value. A DateTime default is Current, Hours:n, Days:n,\n"
        "      Weeks:n, Months:n, Years:n or yyyymmddhh:mm:ss. A CheckBox default is\n"
        "      Checked or Unchecked.\n");
    return help;
}

const std::string& CMOXCLIAddEditCustomField::EditHelp() {
    static const std::string help = BuildHelp(
        kEditUsage, "Edit an existing custom field.",
        "FieldID: ID of the custom field to edit.\n"
        "-c:   Field code of the custom field.\n"
        "-d:   Name of the custom field.\n"
        "-h:   Display online help for this command.\n"
        "-l:   List items of a List field, separated by commas.\n"
        "-m:   Maximum value of an Integer or Float field, or maximum length of a\n"
        "      Text field.\n"
        "-n:   Minimum value of an Integer or Float field.\n"
        "-v:   Default value. A DateTime default is Current, Hours:n, Days:n,\n"
        "      Weeks:n, Months:n, Years:n or yyyymmddhh:mm:ss. A CheckBox default is\n"
        "      Checked or Unchecked.\n");
    return help;
}

CMOXCLIAddEditCustomField::CMOXCLIAddEditCustomField(bool addMode) : m_addMode(addMode) { RetrieveClientOptions(); }

CMOXCLIAddEditCustomField::~CMOXCLIAddEditCustomField() = default;

const char* CMOXCLIAddEditCustomField::Refusal() const {
    return m_addMode ? "Cannot add custom field: " : "Cannot edit custom field: ";
}

bool CMOXCLIAddEditCustomField::Fail(const char* text) {
    m_message.Append(Refusal());
    m_message.Append(text);
    return false;
}

int32_t CMOXCLIAddEditCustomField::GetEnumValueForFormatName(const CZQString& name) {
    for (int32_t i = 0; i < 7; ++i)
        if (std::strcmp(name.GetSafeStringPtr(), kFormatNames[i]) == 0) return i + 1;
    return 0;
}

bool CMOXCLIAddEditCustomField::Parse(const CZQStringList& list) {
    BeginParse(m_addMode ? "addcustomfield" : "editcustomfield");
    if (list.GetCount() < 3) {
        Fail(kRequiredMissing);
        return FailParse(Usage(), false);
    }
    // -n and -m: the whole-number reader first (it does not decide), then
    // the number reader.
    auto parseLimit = [this](const CZQString& value, const char* name, int64_t& whole, double& number,
                             bool& given) {
        long v = 0;
        whole = PU::ParseLongNumber(value, name, v, m_message) ? v : 0;
        if (!PU::ParseDouble(value, name, number, m_message)) return false;
        given = true;
        return true;
    };
    // A text option that marks itself given when it parses.
    auto given = [this](char letter, const char* name, CZQString& target, bool& mark) {
        return OptCall(letter, [this, name, &target, &mark](const CZQString& value) {
            return mark = PU::ParseString(value, name, target, m_message);
        });
    };
    const std::vector<CMOXCLIOption> options = {
        given('c', "custom field code", m_code, m_codeGiven),
        given('d', "custom field name", m_name, m_nameGiven),
        // Only a new field takes a format; editing ignores -f.
        OptCall('f',
                [this](const CZQString& value) {
                    if (!m_addMode) return true;
                    return m_formatGiven = PU::ParseString(value, "custom field format", m_format, m_message);
                }),
        OptCall('l',
                [this](const CZQString& value) {
                    CZQString items;
                    if (!PU::ParseString(value, "list values", items, m_message)) return false;
                    if (std::strchr(items.GetSafeStringPtr(), ';')) {
                        m_message.Append("List values may not contain ';' characters.\n");
                        return false;
                    }
                    m_listItems.EmptyListAndDeleteContents();
                    m_listItems.FillListFromDelimetedString(items, ",");
                    m_listGiven = true;
                    return true;
                }),
        OptCall('n',
                [&](const CZQString& value) {
                    return parseLimit(value, "minimum value", m_minWhole, m_minNumber, m_minGiven);
                }),
        OptCall('m',
                [&](const CZQString& value) {
                    return parseLimit(value, "maximum value", m_maxWhole, m_maxNumber, m_maxGiven);
                }),
        given('v', "default value", m_default, m_defaultGiven),
    };
    const WordHandler word = [this](const CZQString& w) {
        if (m_addMode || m_fieldIdGiven) {
            m_message.Append(kTooManyArguments);
            return false;
        }
        m_fieldId = w.AtoI();
        m_fieldIdGiven = true;
        return true;
    };
    switch (RunOptionTable(list, 3, options, word, m_addMode ? AddHelp() : EditHelp())) {
        case kLoopHelp:
            return false;
        case kLoopFailed:
            return FailParse(Usage(), false);
        case kLoopDone:
            break;
    }
    return true;
}

bool CMOXCLIAddEditCustomField::CheckWholeLimits(int32_t type) {
    if (type != 1 && type != 2) return true;
    const int64_t low = type == 1 ? 0 : INT32_MIN + 1;
    auto whole = [low](double v) { return v == std::floor(v) && v >= static_cast<double>(low) && v <= INT32_MAX; };
    if (m_minGiven && type == 2) {
        if (!whole(m_minNumber)) return Fail("The minimum value must be a whole number that fits the field.\n");
        m_minWhole = static_cast<int64_t>(m_minNumber);
    }
    if (m_maxGiven) {
        if (!whole(m_maxNumber)) return Fail("The maximum value must be a whole number that fits the field.\n");
        m_maxWhole = static_cast<int64_t>(m_maxNumber);
    }
    return true;
}

bool CMOXCLIAddEditCustomField::CheckValues(int32_t type) {
    switch (type) {
        case 1:
            if (m_defaultGiven && m_maxGiven && static_cast<int64_t>(m_default.GetLength()) > m_maxWhole)
                return Fail("The default value is longer than the maximum length.\n");
            return true;
        case 2:
        case 3: {
            bool failed = false;
            const bool isFloat = type == 3;
            if (m_minGiven && m_maxGiven &&
                (isFloat ? m_minNumber > m_maxNumber : m_minWhole > m_maxWhole)) {
                Fail("The minimum value is greater than the maximum value.\n");
                failed = true;
            }
            if (m_defaultGiven) {
                bool outside = false;
                if (isFloat) {
                    const double v = m_default.AtoF();
                    outside = (m_minGiven && m_minNumber > v) || (m_maxGiven && m_maxNumber < v);
                } else {
                    bool overflow = false;
                    const int64_t v = m_default.AtoI(&overflow);
                    outside = overflow || (m_minGiven && m_minWhole > v) || (m_maxGiven && m_maxWhole < v);
                }
                if (outside) return Fail("The default value is ouside of the specified range.\n");
            }
            return !failed;
        }
        case 7:
            if (m_defaultGiven && !(m_default == "Checked") && !(m_default == "Unchecked"))
                return Fail("The default value must be \"Checked\" or \"Unchecked\".\n");
            return true;
        default:
            return true;
    }
}

bool CMOXCLIAddEditCustomField::ApplyValues(CMOXCustomField& field) {
    if (m_nameGiven) field.SetName(m_name);
    if (m_codeGiven) field.SetFieldCode(m_code);
    switch (field.GetType()) {
        case 1: {
            auto& text = static_cast<CMOXCustomTextField&>(field);
            if (m_defaultGiven) text.m_defaultText = m_default;
            if (m_maxGiven) text.m_maxLength = static_cast<int32_t>(m_maxWhole);
            break;
        }
        case 2: {
            auto& number = static_cast<CMOXCustomIntField&>(field);
            if (m_defaultGiven) {
                number.m_default = m_default.AtoI();
                number.SetDefaultValueToNotSet(false);
            }
            if (m_minGiven) number.m_minimum = static_cast<int32_t>(m_minWhole);
            if (m_maxGiven) number.m_maximum = static_cast<int32_t>(m_maxWhole);
            break;
        }
        case 3: {
            auto& number = static_cast<CMOXCustomFloatField&>(field);
            if (m_defaultGiven) {
                number.m_default = m_default.AtoF();
                number.SetDefaultValueToNotSet(false);
            }
            if (m_minGiven) number.m_minimum = m_minNumber;
            if (m_maxGiven) number.m_maximum = m_maxNumber;
            break;
        }
        case 4: {
            auto& choice = static_cast<CMOXCustomListField&>(field);
            if (m_defaultGiven) {
                choice.m_defaultItem = m_default;
                bool present = false;
                for (uint32_t i = 1; i <= m_listItems.GetCount() && !present; ++i)
                    present = *m_listItems.GetStringAt(i) == m_default;
                if (!present) m_listItems.AddStringToList(m_default);
            }
            if (m_listGiven) {
                choice.m_items.EmptyListAndDeleteContents();
                choice.m_items.AddStringListToList(m_listItems);
            }
            break;
        }
        case 5:
            if (m_defaultGiven) static_cast<CMOXCustomMOXUserField&>(field).m_defaultUser = m_default;
            break;
        case 6:
            if (m_defaultGiven &&
                !PU::ParseDateTimeCustomFieldDefault(m_default, static_cast<CMOXCustomDateTimeField&>(field).m_defaultRule,
                                                     m_message))
                return false;
            break;
        case 7:
            if (m_defaultGiven) static_cast<CMOXCustomCheckBoxField&>(field).m_defaultChecked = m_default == "Checked";
            break;
        default:
            break;
    }
    return true;
}

bool CMOXCLIAddEditCustomField::ProcessCommand() {
    int32_t type = 0;
    if (m_addMode) {
        if (!m_nameGiven || !m_codeGiven || !m_formatGiven) return Fail(kRequiredMissing);
        type = GetEnumValueForFormatName(m_format);
    } else {
        if (!m_fieldIdGiven) return Fail(kRequiredMissing);
        m_field = FetchDefinition(static_cast<uint32_t>(m_fieldId));
        if (m_field) type = m_field->GetType();
    }
    if (m_codeGiven) m_code.MakeUpper();
    if (type < 1 || type > 7) return Fail(kFormatNotSupported);
    if (!CheckWholeLimits(type) || !CheckValues(type)) return false;
    if (m_addMode) m_field.reset(CMOXCustomFieldList::CreateCustomeFieldItem(type));
    if (!m_field || !ApplyValues(*m_field)) return false;

    EmptyBuffers();
    CMOXCLITransferChannel channel;
    const CMOXResult saved = MOXSaveCustomField(channel, *m_field, m_addMode);
    if (saved.Ok()) return true;
    m_message.Append(saved.TextOrDefault());
    return false;
}

// ================================================================ lscustomfield

const char* const CMOXCLILsCustomField::kUsage =
    "tmox lscustomfield [FieldID] [-r] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lcf\n";

const std::string& CMOXCLILsCustomField::Help() {
    static const std::string help =
        BuildHelp(kUsage, "View a list of all custom fields or details about a specific custom field.",
                  "FieldID: ID of the custom field to show in detail.\n"
                  "-h:   Display online help for this command.\n"
                  "-r:   Include removed custom fields.\n");
    return help;
}

CMOXCLILsCustomField::CMOXCLILsCustomField() { RetrieveClientOptions(); }

bool CMOXCLILsCustomField::Parse(const CZQStringList& list) {
    BeginParse("lscustomfield");
    const WordHandler word = [this](const CZQString& w) {
        long id = 0;
        if (!PU::ParseLongNumber(w, "field ID", id, m_message) || id == 0) {
            m_message.Append(kTooManyArguments);
            return false;
        }
        m_fieldId = static_cast<uint64_t>(id);
        m_fieldIdGiven = true;
        return true;
    };
    return ParseOptionTable(list, 3, {OptYesNo('r', "show deleted", m_showRemoved)}, word, Help(), kUsage);
}

bool CMOXCLILsCustomField::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCustomFieldList> definitions;
    const CMOXResult listed = MOXGetCustomFieldDefinitions(channel, definitions);
    EmptyBuffers();
    if (!listed.Ok()) {
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    if (!definitions) return true;
    if (m_fieldIdGiven) {
        const CMOXCustomField* field =
            definitions->FindCustomFieldWithFieldID(static_cast<uint32_t>(m_fieldId & 0xFFFFFFFFu));
        if (!field) {
            m_message.Append("Custom Field ID not found.");
            return false;
        }
        ShowSingleCustomField(*field);
        return true;
    }
    ProcessResult(definitions.release());
    return true;
}

void CMOXCLILsCustomField::ProcessResult(CMOXCustomFieldList* list) {
    std::unique_ptr<CMOXCustomFieldList> owned(list);
    if (owned) ShowCustomFieldList(*owned);
}

void CMOXCLILsCustomField::ShowCustomFieldList(const CMOXCustomFieldList& list) {
    CZQString& out = m_helpOut;
    AppendLine(out, "%10s %-25s %-25s %-10s\n", "Field ID", "Field Name", "Field Code", "Field Type");
    out.Append("---------- ------------------------- ------------------------- ----------\n");
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXCustomField* field = list.FetchCustomFieldAt(i);
        if (!field) continue;
        const CZQString code = field->GetFieldCodeWithPrePostfix();
        const CZQString format = field->GetCustomFieldFormatNameForType();
        if (!field->IsMarkedForDeletion())
            AppendLine(out, "%10d %-25s %-25s %-10s\n", static_cast<int>(field->GetDBRecordID()),
                       field->GetName().GetSafeStringPtr(), code.GetSafeStringPtr(), format.GetSafeStringPtr());
        else if (m_showRemoved)
            AppendLine(out, "%10s %-25s %-25s %-10s\n", kDeletedColumn, field->GetName().GetSafeStringPtr(),
                       code.GetSafeStringPtr(), format.GetSafeStringPtr());
    }
}

void CMOXCLILsCustomField::ShowSingleCustomField(const CMOXCustomField& field) {
    CZQString& out = m_helpOut;
    if (field.IsMarkedForDeletion()) {
        out.Append("The Custom Field ID entered belongs to a deleted custom field.\n\n");
        AppendLine(out, "Field ID:\t%s\n", kDeletedColumn);
    } else {
        AppendLine(out, "Field ID:\t%d\n", static_cast<int>(field.GetDBRecordID()));
    }
    AppendLine(out, "Field Name:\t%s\n", field.GetName().GetSafeStringPtr());
    AppendLine(out, "Field Code:\t%s\n", field.GetFieldCodeWithPrePostfix().GetSafeStringPtr());
    AppendLine(out, "Field Type:\t%s\n", field.GetCustomFieldFormatNameForType().GetSafeStringPtr());
    switch (field.GetType()) {
        case 1: {
            const auto& text = static_cast<const CMOXCustomTextField&>(field);
            AppendLine(out, "Default Value:\t%s\n", text.m_defaultText.GetSafeStringPtr());
            AppendLine(out, "Maximum Length:\t%d\n", text.m_maxLength);
            break;
        }
        case 2: {
            const auto& number = static_cast<const CMOXCustomIntField&>(field);
            if (number.IsDefaultValueSet())
                AppendLine(out, "Default Value:\t%d\n", number.m_default);
            else
                out.Append("Default Value:\n");
            if (number.m_minimum == INT32_MIN + 1)
                out.Append("Minimum Value:\n");
            else
                AppendLine(out, "Minimum Value:\t%d\n", number.m_minimum);
            if (number.m_maximum == INT32_MAX)
                out.Append("Maximum Value:\n");
            else
                AppendLine(out, "Maximum Value:\t%d\n", number.m_maximum);
            break;
        }
        case 3: {
            const auto& number = static_cast<const CMOXCustomFloatField&>(field);
            out.Append("Default Value:\t");
            // The default as the system's locale writes a number.
            if (number.IsDefaultValueSet()) out.AppendDoubleWithSystemLocale(number.m_default);
            out.Append("\nMinimum Value:\t");
            if (number.m_minimum != -1.7e308) out.Append(Number(number.m_minimum).c_str());
            out.Append("\nMaximum Value:\t");
            if (number.m_maximum != 1.7e308) out.Append(Number(number.m_maximum).c_str());
            out.Append("\n");
            break;
        }
        case 4:
            AppendLine(out, "Default Value:\t%s\n",
                       static_cast<const CMOXCustomListField&>(field).m_defaultItem.GetSafeStringPtr());
            break;
        case 5:
            AppendLine(out, "Default Value:\t%s\n",
                       static_cast<const CMOXCustomMOXUserField&>(field).m_defaultUser.GetSafeStringPtr());
            break;
        case 6: {
            const auto& date = static_cast<const CMOXCustomDateTimeField&>(field);
            AppendLine(out, "Default Value:\t%s\n",
                       date.m_defaultRule.GenerateValueDisplayString(date.m_includeTime, 0).GetSafeStringPtr());
            out.Append(date.m_includeTime ? "Include time:\tYes\n" : "Include time:\tNo\n");
            break;
        }
        case 7:
            AppendLine(out, "Default Value:\t%s\n",
                       static_cast<const CMOXCustomCheckBoxField&>(field).m_defaultChecked ? "Checked" : "Unchecked");
            break;
        default:
            break;
    }
}

// ================================================================ rmcustomfield

const char* const CMOXCLIRmCustomField::kUsage =
    "tmox rmcustomfield  FieldID [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rcf\n";

const std::string& CMOXCLIRmCustomField::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Remove or restore a custom field.",
                  "FieldID: ID of the custom field. An active custom field is removed; a\n"
                  "      removed custom field is restored.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIRmCustomField::CMOXCLIRmCustomField() { RetrieveClientOptions(); }

CMOXCLIRmCustomField::~CMOXCLIRmCustomField() = default;

bool CMOXCLIRmCustomField::Parse(const CZQStringList& list) {
    BeginParse("rmcustomfield");
    if (list.GetCount() < 3) {
        m_message.Append(kRmInvalidId);
        return FailParse(kUsage, false);
    }
    const WordHandler word = [this](const CZQString& w) {
        if (!m_fieldIdGiven) {
            m_fieldId = w.AtoI();
            m_fieldIdGiven = true;
        }
        return true;
    };
    return ParseOptionTable(list, 3, {}, word, Help(), kUsage);
}

bool CMOXCLIRmCustomField::ProcessCommand() {
    if (!m_fieldIdGiven) {
        m_message.Append(kRmInvalidId);
        return false;
    }
    m_field = FetchDefinition(static_cast<uint32_t>(m_fieldId));
    if (!m_field) return false;
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    const CMOXResult changed =
        MOXSetCustomFieldRemoved(channel, m_field->GetDBRecordID(), !m_field->IsMarkedForDeletion());
    if (changed.Ok()) return true;
    m_message.Append(changed.TextOrDefault());
    return false;
}

// ================================================================ setcustomfield

namespace {
const char* const kScfMissing = "Cannot set custom field value: You must enter a valid file name and FieldID.\n";
}

const char* const CMOXCLISetCustomField::kUsage =
    "tmox setcustomfield  FileName FieldID Value [-bBranch] [-pRepository]\n"
    " [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: scf\n";

const std::string& CMOXCLISetCustomField::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Set custom field values on files.",
                  "FileName: File to set the value on.\n"
                  "FieldID: ID of the custom field (see lscustomfield).\n"
                  "Value: The value. Check box values are checked and unchecked; date and\n"
                  "      time values are entered as yyyymmddhh:mm:ss. Without a value the\n"
                  "      field's value is cleared.\n"
                  "-b:   Branch name.\n"
                  "-h:   Display online help for this command.\n"
                  "-p:   Repository path.\n");
    return help;
}

CMOXCLISetCustomField::CMOXCLISetCustomField() { RetrieveClientOptions(); }

CMOXCLISetCustomField::~CMOXCLISetCustomField() = default;

void CMOXCLISetCustomField::SetFieldForTest(CMOXCustomField* field, const CZQString& value) {
    m_field.reset(field);
    m_value = value;
    if (!m_values) m_values = std::make_unique<CMOXCustomFieldValueList>();
}

bool CMOXCLISetCustomField::Parse(const CZQStringList& list) {
    BeginParse("setcustomfield");
    if (list.GetCount() < 3) {
        m_message.Append(kScfMissing);
        return FailParse(kUsage, false);
    }
    auto takeWord = [this](const CZQString& w) {
        if (!m_fileNameGiven) {
            m_fileName = w;
            m_fileNameGiven = true;
        } else if (!m_fieldIdGiven) {
            m_fieldId = w.AtoI();
            m_fieldIdGiven = true;
        } else if (!m_valueGiven) {
            m_value = w;
            m_valueGiven = true;
        }
        return true;
    };
    // A negative number is a value, not an option.
    const OptionHandler number = [&takeWord](char, const CZQString&, const CZQString& arg) {
        if (!PU::IsNumericStringArg(arg.GetSafeStringPtr())) return kOptionUnknown;
        return takeWord(arg) ? kOptionParsed : kOptionFailed;
    };
    const std::vector<CMOXCLIOption> options = {
        OptText('b', "branch name", m_branch),
        OptText('p', "repo path", m_repository),
    };
    switch (RunOptionTable(list, 3, options, takeWord, Help(), number)) {
        case kLoopHelp:
            return false;
        case kLoopFailed:
            return FailParse(kUsage, false);
        case kLoopDone:
            break;
    }
    return true;
}

bool CMOXCLISetCustomField::SetCustomFieldValue() {
    if (!m_field || !m_values) return false;
    const uint32_t id = m_field->GetDBRecordID();
    uint32_t index = 0;
    CMOXCustomFieldValue* current = m_values->FindCustomFieldValueWithFieldID(id, &index);
    if (m_value.IsEmpty()) {
        if (current) {
            m_values->RemoveItemsAt(1, index);
            delete current;
        }
        return true;
    }
    const int32_t type = m_field->GetType();
    if (!current) {
        current = new CMOXCustomFieldValue(static_cast<enumMOXCustomFieldType>(type), id);
        m_values->AddCustomFieldValue(current);
    }
    // A type this client does not know keeps the new value empty.
    if (type < 1 || type > 7) return true;
    const char* text = m_value.GetSafeStringPtr();
    switch (type) {
        case 2: {
            bool overflow = false;
            const int v = m_value.AtoI(&overflow);
            if (!PU::IsNumericStringArg(text) || overflow) {
                m_message.Append("Invalid numeric field value.");
                return false;
            }
            current->SetInteger(v);
            break;
        }
        case 3: {
            double v = 0;
            if (!PU::IsNumericStringArg(text)) {
                m_message.Append("Invalid float field value.");
                return false;
            }
            // A number the reader refuses says so in its own words.
            if (!PU::ParseDouble(m_value, "value", v, m_message)) return false;
            current->SetDouble(v);
            break;
        }
        case 4: {
            const auto& choices = static_cast<const CMOXCustomListField&>(*m_field).m_items;
            bool member = false;
            for (uint32_t i = 1; i <= choices.GetCount() && !member; ++i)
                member = choices.GetStringAt(i) && *choices.GetStringAt(i) == m_value;
            if (!member) {
                AppendLine(m_message, "Error: '%s' is not a member of the custom list field '%s'.\n", text,
                           m_field->GetName().GetSafeStringPtr());
                return false;
            }
            current->SetText(m_value);
            return true;
        }
        case 6: {
            CVRDateTime when;
            const bool withTime = static_cast<const CMOXCustomDateTimeField&>(*m_field).IncludesTime();
            if (!PU::ParseDateTimeCustomFieldValue(withTime, m_value, when, m_message)) return false;
            current->SetDateTime(when);
            break;
        }
        case 7: {
            CZQString lower(m_value);
            lower.MakeLower();
            current->SetChecked(lower == "checked");
            return true;
        }
        default:
            current->SetText(m_value);
            break;
    }
    CZQString why;
    if (!m_field->IsCFValueValid(current, why)) {
        m_message.Append(why);
        return false;
    }
    return true;
}

bool CMOXCLISetCustomField::ProcessCommand() {
    // A missing file name or field id is told with what the working folder
    // check finds, which runs first.
    const bool missing = !m_fileNameGiven || !m_fieldIdGiven;
    if (missing) m_message.Append(kScfMissing);
    if ((m_branch.IsEmpty() || m_repository.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    if (missing) return false;
    CZQString repository = m_repository, fileName = m_fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, m_fileName, repository, fileName))
        m_message.Append("setcustomfield error: Cannot find repository information.");
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, m_fileName, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);

    CMOXCLITransferChannel channel;
    CMOXFileListing files;
    const CMOXResult listed = MOXListMatchingItems(channel, repository, fileName, branch, false, files);
    if (!listed.Ok()) {
        m_lastCommandStatus = listed.status;
        m_message = CZQGrowString();
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    const CMOXFileList* list = files.files.get();
    const uint32_t count = list ? list->GetCount() : 0;
    if (count > 2) {
        m_message.Append("Only a single file can be specified for setcustomfield. Use bulkcustomfieldchange to "
                         "set values for multiple files at a time.");
        return false;
    }
    const CMOXFileListObj* found = count == 2 ? list->FetchMOXFileListObjAt(2) : nullptr;
    if (!found || !found->IsFile()) {
        m_message.Append("File not found on server.");
        return false;
    }
    m_file.reset(found->Clone());

    // Definitions the server would not list hold no field either: the run
    // says so, with the request's status kept.
    if (!GetCustomFieldDefinitions()) RetrieveCustomFieldDefinitions();
    const CMOXCustomField* definition =
        GetCustomFieldDefinitions()
            ? GetCustomFieldDefinitions()->FindCustomFieldWithFieldID(static_cast<uint32_t>(m_fieldId))
            : nullptr;
    if (!definition) {
        m_message.Append("Failed to find custom field definition. ");
        return false;
    }
    m_field.reset(definition->Clone());
    m_values.reset(m_file->GetCustomFieldValues() ? m_file->GetCustomFieldValues()->Clone()
                                                  : new CMOXCustomFieldValueList());
    if (!SetCustomFieldValue()) return false;

    CZQString path(m_file->m_repositoryPath);
    path.Append("/");
    path.Append(m_file->m_name);
    EmptyBuffers();
    const CMOXResult done = MOXSetCustomFieldValues(channel, branch, path, *m_values);
    if (done.Ok()) return true;
    if (done.status != kCmdStatusUnknownUser) return FailResult(done, "setcustomfield error: ");
    m_lastCommandStatus = done.status;
    m_message.Append("setcustomfield error: ");
    m_message.Append("Custom fields of type MOX User can only be set to valid user ids.");
    return false;
}
