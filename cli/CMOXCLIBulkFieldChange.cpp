/*
 * Sets custom field values on files or on a whole repository in one request. Parse sorts the words
 * of the command line into items and pairs of field ID and value. ProcessCommand turns the items
 * into paths, fetches the field definitions and user names, has BuildBulkValues check each value
 * against its field's type and limits, and sends those that fit. m_fieldIds and m_values run in
 * parallel, one entry in each per pair. A value that fails its check is reported and left out
 * without stopping the others.
 */
#include "cli/CMOXCLIBulkFieldChange.h"

#include <memory>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLookupValues.h"
#include "comms/MOXItemChanges.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Std;

// Digits and "+", ",", "-", "." only.
bool IsNumberText(const CZQString& text) {
    const char* s = text.GetSafeStringPtr();
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.')) return false;
    }
    return true;
}

// The number in the string class's own decimal form.
std::string Number(double v) {
    CZQString text;
    text += v;
    return Std(text);
}

// The number as the system's locale writes it.
std::string LocaleNumber(double v) {
    CZQString text;
    text.AppendDoubleWithSystemLocale(v);
    return Std(text);
}

// Tells a field pair from an item. The scan starts at the second byte, so "12:Open" is a pair
// while ":Open" is an item.
bool HasColonAfterFirst(const CZQString& arg) {
    const char* s = arg.GetSafeStringPtr();
    for (uint32_t i = 1; i < arg.GetLength(); ++i)
        if (s[i] == ':') return true;
    return false;
}

}  // namespace

const char* const CMOXCLIBulkFieldChange::kUsage =
    "tmox bulkcustomfieldchange FieldID1:Value1 [FieldID2:Value2...] Item1 [Item2]\n"
    " [-bBranch] [-pRepository] [-r] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: bcfc\n";

const std::string& CMOXCLIBulkFieldChange::Help() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // c_str() pointers taken from it stay valid.
    static const std::string help =
        "\nSyntax:\n" + std::string(kUsage) +
        "\nDescription:\n"
        "Set custom field values for multiple files.\n"
        "\n"
        "FieldID: Custom field ID. Use lscustomfield to find the field ID.\n"
        "Item:    Files or repository to set the custom fields for. Enter / to use the\n"
        "         repository in -p\n"
        "Value:   Value to set for the custom field. Valid values for CheckBox\n"
        "         fields are checked and unchecked.  DateTime types must use the\n"
        "         format: yyyymmddhh:mm:ss.\n"
        "-b:   Branch that contains the files or repository.\n"
        "-h:   Display online help for this command.\n"
        "-p:   Full path to the repository, including parent repositories.\n"
        "-r:   Recursively set custom fields values. Only valid when specifying a\n"
        "      repository in -p.\n"
        TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION
        "\n"
        "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
        "      a file. If Unicode output is enabled for all commands, enter +u- to\n"
        "      disable for this command.\n";
    return help;
}

CMOXCLIBulkFieldChange::CMOXCLIBulkFieldChange() { RetrieveClientOptions(); }

bool CMOXCLIBulkFieldChange::Parse(const CZQStringList& list) {
    BeginParse("bulkcustomfieldchange");
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    const CZQString& first = *list.GetStringAt(3);
    // The first word may not be an option, with -h as the one exception. The second byte is read
    // only after a '-' matched, which keeps the test inside a terminated empty text.
    if (first.GetSafeStringPtr()[0] == '-') {
        const char letter = first.GetSafeStringPtr()[1];
        if (letter == 'h' || letter == 'H') {
            m_helpOut.Append(Help().c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a FieldID and value.\n");
        return FailParse(kUsage, false);
    }
    const WordHandler word = [this](const CZQString& w) {
        if (HasColonAfterFirst(w)) {
            int32_t id = 0;
            CZQString text;
            if (!PU::ParseCustomFieldValue(w, id, text, m_message)) return false;
            text.StripWhiteSpace();
            // Both lists grow together here and nowhere else. The vector counts from 0 and the
            // string list from 1, so the value for m_fieldIds[0] is string 1.
            m_fieldIds.push_back(id);
            m_values.AddStringToList(text);
            return true;
        }
        CZQString item;
        if (!PU::ParseRepository(w, "File", item, m_message, true)) return false;
        if (!item.IsEmpty()) m_items.AddStringToList(item);
        return true;
    };

    // Starts again at entry 3, so the word examined above also goes through the handler.
    return ParseOptionTable(list, 3,
                            {
                                OptBranch('b', m_branch),
                                OptRepository('p', "Repository", m_repository),
                                OptYesNo('r', "Recursive", m_recursive),
                            },
                            word, Help(), kUsage);
}

void CMOXCLIBulkFieldChange::BuildBulkValues(const CMOXCustomFieldList& definitions,
                                             const std::vector<CZQString>& users,
                                             CMOXBulkCustomFieldValueList& values, std::string& rejected) const {
    // Walking the definitions on the outside, rather than the typed pairs, gives each field at
    // most one value, even for a repeated ID.
    for (uint32_t d = 1; d <= definitions.GetCount(); ++d) {
        const CMOXCustomField* field = definitions.FetchCustomFieldAt(d);
        if (!field || field->IsMarkedForDeletion()) continue;
        const CZQString* given = nullptr;
        // The !given test stops at the first pair with this ID. With IDs 7, 9, 7 and field 7, i is
        // 0 and string 1 is used; the third pair is ignored.
        for (size_t i = 0; i < m_fieldIds.size() && !given; ++i)
            if (static_cast<uint32_t>(m_fieldIds[i]) == field->GetDBRecordID())
                given = m_values.GetStringAt(static_cast<uint32_t>(i + 1));
        if (!given) continue;
        const CZQString& text = *given;
        const int32_t type = field->GetType();
        // Held by a unique_ptr so that each continue below frees a value that is not used.
        std::unique_ptr<CMOXBulkCustomFieldValue> value(new CMOXBulkCustomFieldValue(
            static_cast<enumMOXCustomFieldType>(type), field->GetDBRecordID(), kMOXBulkChangeSetValue));
        std::string reason;
        // Empty text skips the checks: the value goes into the list with its field and operation
        // but no content set.
        if (!text.IsEmpty()) {
            switch (type) {
                case 1: {
                    const auto* f = static_cast<const CMOXCustomTextField*>(field);
                    // Counted in characters, and the limit itself is allowed: with a maximum of
                    // 10, 10 characters pass and 11 are rejected.
                    if (static_cast<int64_t>(text.GetCharLength()) <= f->m_maxLength)
                        value->SetText(text);
                    else
                        reason = "The value " + Std(text) + " is longer than the maximum length of " +
                                 std::to_string(f->m_maxLength) + " characters.";
                    break;
                }
                case 2: {
                    const auto* f = static_cast<const CMOXCustomIntField*>(field);
                    if (!IsNumberText(text)) {
                        reason = Std(text) + " is not a valid integer.";
                        break;
                    }
                    const int32_t number = text.AtoI();
                    // Both ends belong to the range, so with limits 1 and 5 the values 1 and 5
                    // pass and 6 is rejected with both limits named.
                    if (number >= f->m_minimum && number <= f->m_maximum)
                        value->SetInteger(number);
                    else
                        reason = "The value " + std::to_string(number) + " is not within the allowed range of " +
                                 std::to_string(f->m_minimum) + " and " + std::to_string(f->m_maximum) + ".";
                    break;
                }
                case 3: {
                    const auto* f = static_cast<const CMOXCustomFloatField*>(field);
                    if (!IsNumberText(text)) {
                        reason = Std(text) + " is not a valid float.";
                        break;
                    }
                    double number = 0;
                    CZQString ignored;
                    PU::ParseDouble(text, "value", number, ignored);
                    if (number >= f->m_minimum && number <= f->m_maximum)
                        value->SetDouble(number);
                    else
                        reason = "The value " + Number(number) + " is not within the allowed range of " +
                                 LocaleNumber(f->m_minimum) + " and " + LocaleNumber(f->m_maximum) + ".";
                    break;
                }
                case 4: {
                    const auto* f = static_cast<const CMOXCustomListField*>(field);
                    bool member = false;
                    // The text must equal a list entry; the loop ends on the first match, and a
                    // field with no entries rejects every text.
                    for (uint32_t i = 1; i <= f->m_items.GetCount() && !member; ++i)
                        member = *f->m_items.GetStringAt(i) == text;
                    if (member)
                        value->SetText(text);
                    else
                        reason = "The value " + Std(text) + " is not valid.";
                    break;
                }
                case 5: {
                    const CZQString* spelled = nullptr;
                    // The server's own spelling of the name is sent rather than the typed one, and
                    // the first match is kept.
                    for (const CZQString& user : users)
                        if (!spelled && user.Compare(text, true) == 0) spelled = &user;
                    if (spelled)
                        value->SetText(*spelled);
                    else
                        reason = "The username " + Std(text) + " is not a valid username.";
                    break;
                }
                case 6: {
                    CVRDateTime when;
                    CZQString error;
                    if (PU::ParseTimeStamp(text, when, error)) {
                        value->SetDateTime(when);
                    } else {
                        rejected += Std(error);  // ends with its own line end
                        // Goes on with the next field of the outer loop, so the parser's text is
                        // added without the extra line feed that reason gets.
                        continue;
                    }
                    break;
                }
                case 7: {
                    CZQString lower = text;
                    lower.MakeLower();
                    // Lowered first, so "Checked" and "CHECKED" also set the box, while
                    // "unchecked" clears it.
                    value->SetChecked(lower == "checked");
                    break;
                }
                default:
                    break;
            }
        }
        if (!reason.empty()) {
            rejected += reason + "\n";
            continue;
        }
        // release() hands the object to the list; from here value no longer frees it.
        values.AddBulkCustomFieldValue(value.release());
    }
}

bool CMOXCLIBulkFieldChange::ProcessCommand() {
    CZQStringList paths;
    const bool onlyRoot = m_items.GetCount() == 1 && *m_items.GetStringAt(1) == "/";
    // No items, or a single "/", means the repository given with -p as a whole. A "/" among other
    // items doesn't count and is joined like them.
    const bool wholeRepository = m_items.GetCount() == 0 || onlyRoot;
    if (!wholeRepository) {
        for (uint32_t i = 1; i <= m_items.GetCount(); ++i) {
            const CZQString& item = *m_items.GetStringAt(i);
            CZQString path = m_repository;
            // A slash is added only if there is a repository and neither side brings one:
            // "MainA/src" and "a.txt" give "MainA/src/a.txt", while an empty repository leaves the
            // item as it is.
            const bool slash = !path.IsEmpty() && path.GetSafeStringPtr()[path.GetLength() - 1] != '/' &&
                               item.GetSafeStringPtr()[0] != '/';
            if (slash) path.Append("/");
            path.Append(item);
            paths.AddStringToList(path);
        }
    } else {
        if (m_repository.IsEmpty()) return false;
        paths.AddStringToList(m_repository);
    }

    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCustomFieldList> definitions;
    // The definitions tell each value's type, so the run stops here without them; m_message is
    // replaced so that this sentence is its only text.
    if (!MOXGetCustomFieldDefinitions(channel, definitions).Ok() || !definitions) {
        EmptyBuffers();
        m_message = CZQGrowString();
        m_message.Append("Failed to retrieve custom field definitions.");
        return false;
    }
    // Without the user list no user name can be accepted.
    std::vector<CZQString> users;
    CMOXUserSummaries summaries;
    if (MOXGetUserSummaries(channel, CZQString(), summaries).Ok())
        for (const CMOXUserSummaryEntry& user : summaries.users) users.push_back(user.m_userName);

    CMOXBulkCustomFieldValueList values;
    std::string rejected;
    BuildBulkValues(*definitions, users, values, rejected);
    // Rejections are printed to the error stream but do not end the run; with one good value out
    // of three, that one is still sent.
    if (!rejected.empty()) {
        vrcerr << rejected.c_str();
        vrcerr.flush();
    }
    EmptyBuffers();
    if (values.GetCount() == 0) {
        m_message.Append("Error setting custom field values: No valid custom field values were specified.");
        return false;
    }
    // -r takes effect only for a whole repository; with single files the recursive argument is
    // false whatever m_recursive holds.
    const CMOXResult done = MOXSetCustomFieldValuesBulk(channel, m_branch, paths, wholeRepository,
                                                        wholeRepository && m_recursive, values);
    return done.Ok() || FailResult(done, "Error setting custom field values: ");
}
