// Lookups the commands make once per run: a branch's record and its
// mainline's options, the branches of a mainline, the custom field
// definitions (which the custom field commands change) and the users'
// issue-tracker log-ins. The answers come from data of this file
// (and the seeded mainlines).
#include "devserver/DevLookupHandlers.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevBranchHandlers.h"
#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevLabels.h"
#include "devserver/DevMainlineOptions.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

void RegisterLookupHandlers(DevServer& server);

namespace {


// The mainline a branch belongs to: the branch itself when it names a
// mainline, else the seeded mainline it was made in; empty when unknown.
std::string MainlineOfBranch(const std::string& mainline, const std::string& branch) {
    DevRepository& model = DevRepository::Instance();
    const std::string root = model.MainlineOf(mainline);
    if (root.empty() || !model.IsBranchOf(branch, root)) return std::string();
    return root;
}

CMOXBranch* NewBranch(const std::string& mainline, const std::string& branch) {
    auto* record = new CMOXBranch();
    const bool isMainline = DevRepository::Fold(branch) == DevRepository::Fold(mainline);
    record->m_name = DevStr(isMainline ? mainline : branch);
    record->m_rootRepositoryPath = DevStr(mainline);
    record->SetDBRecordID(DevBranchRecordId(mainline, isMainline ? mainline : branch));
    return record;
}

// The mainline's own record in a branch list, with the flag that lets the
// desktop client fetch its repository tree and its unresolved conflicts.
CMOXBranch* NewMainlineRecord(const std::string& mainline) {
    constexpr uint32_t kHasRepositoryTree = 0x10000, kLegacyLabelsPending = 0x4000000;
    CMOXBranch* record = NewBranch(mainline, mainline);
    record->m_flags |= kHasRepositoryTree;
    if (DevLegacyLabelsPending(mainline)) record->m_flags |= kLegacyLabelsPending;
    // Storage that needs an upgrade, by the name until an upgrade: a name
    // holding "NonRDBMS" is kept outside a server database, one holding
    // "OldFormat" in the older database format.
    if (!DevMainlineStorageUpgraded(mainline)) {
        if (mainline.find("NonRDBMS") != std::string::npos) record->m_flags |= CMOXBranch::kFlagNonRDBMSFormat;
        if (mainline.find("OldFormat") != std::string::npos) record->m_flags |= CMOXBranch::kFlagOldDatabaseFormat;
    }
    record->m_flags |= DevMainlineConflictFlags(mainline);
    return record;
}

// A removed branch keeps its record (marked for deletion) until it is
// restored or destroyed; null when the mainline holds no such record.
CMOXBranch* RemovedBranch(const std::string& mainline, const std::string& branch, const std::string& user) {
    const std::string root = DevRepository::Instance().MainlineOf(mainline);
    if (root.empty()) return nullptr;
    CMOXBranchList list;
    DevAppendCreatedBranches(root, user, true, true, list);
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXBranch* b = list.FetchMOXBranchAt(i);
        if (b && b->IsMarkedForDeletion() && DevRepository::Fold(DevText(b->m_name)) == DevRepository::Fold(branch))
            return b->Clone();
    }
    return nullptr;
}

// The type, notes, creation and last change of a branch made through 1565
// (a seeded branch is a baseline, with no creation recorded), then what the
// change requests set: attribute bits, notes and a workspace branch made a
// baseline.
void FoldBranchChanges(const std::string& mainline, DevConnection& c, CMOXBranch& branch) {
    const std::string& user = c.m_user;
    const std::string name = DevText(branch.m_name);
    // The mainline branch itself is a baseline.
    if (branch.IsMainline()) branch.m_type = 1;
    if (!branch.IsMainline()) {
        branch.m_type = 1;
        CMOXBranchList made;
        DevAppendCreatedBranches(mainline, user, false, true, made, &c);
        for (uint32_t i = 1; i <= made.GetCount(); ++i) {
            const CMOXBranch* b = made.FetchMOXBranchAt(i);
            if (!b || DevRepository::Fold(DevText(b->m_name)) != DevRepository::Fold(name)) continue;
            branch.SetDBRecordID(b->GetDBRecordID());
            branch.m_type = b->m_type;
            branch.m_comments = b->m_comments;
            branch.m_parentBranchID = b->m_parentBranchID;
            branch.m_rootRepositoryPath = b->m_rootRepositoryPath;
            branch.m_created = b->m_created;
            branch.m_lastModified = b->m_lastModified;
            branch.m_createdByUserID = b->m_createdByUserID;
            branch.m_flags |= b->m_flags & CMOXBranch::kFlagTemplated;
        }
    }
    DevBranchChanges changes;
    if (!DevGetBranchChanges(mainline, name, changes)) return;
    branch.m_flags |= changes.flags;
    if (changes.baseline) branch.m_type = 1;
    if (changes.notesSet) branch.m_comments = DevStr(changes.notes);
}

void HandleBranchProperties(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchProperties*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed branch properties request.");
    const std::string mainline = MainlineOfBranch(DevText(ask->m_mainline), DevText(ask->m_branch));
    CMOXRequestGetBranchPropertiesResp response;
    if (mainline.empty()) {
        CMOXBranch* removed = RemovedBranch(DevText(ask->m_mainline), DevText(ask->m_branch), c.m_user);
        // A mainline the server does not hold is an invalid repository; a
        // branch it does not hold in a known mainline an invalid branch.
        if (!removed && DevRepository::Instance().MainlineOf(DevText(ask->m_mainline)).empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
        if (!removed) return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found.");
        response.m_branch.reset(removed);
        return (void)c.Reply(request, response);
    }
    response.m_branch.reset(NewBranch(mainline, DevText(ask->m_branch)));
    FoldBranchChanges(mainline, c, *response.m_branch);
    DevFillIndexInfo(DevText(response.m_branch->m_name), true, *response.m_branch);
    // The security mode the branch properties request set.
    DevBranchChanges changes;
    if (DevGetBranchChanges(mainline, DevText(ask->m_branch), changes)) response.m_branchSecurity = changes.security;
    if (ask->m_wantMainlineOptions) response.m_options = DevMainlineOptionsFor(mainline);
    c.Reply(request, response);
}

// Each branch of the list with the attribute bits its seed and the change
// requests gave it (frozen, inactive, hidden, ...).
void AddAttributeBits(const std::string& mainline, CMOXBranchList& list) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        CMOXBranch* branch = list.FetchMOXBranchAt(i);
        DevBranchChanges changes;
        if (branch && DevGetBranchChanges(mainline, DevText(branch->m_name), changes)) branch->m_flags |= changes.flags;
    }
}

// The mainline's branches with its UUID, their attribute bits as the change
// requests set them; alone or as a bundle's member.
// The mainline's record and the branches created in it, each as its
// attribute changes left it.
void FillBranchList(const std::string& mainline, const std::string& user, bool includeRemoved,
                    bool includeWorkspaces, DevConnection* c, CMOXBranchList& list) {
    list.SetMainlineUUID(DevStr(DevRepository::Instance().MainlineId(mainline)));
    list.AddMOXBranchToList(NewMainlineRecord(mainline));
    DevAppendCreatedBranches(mainline, user, includeRemoved, includeWorkspaces, list, c);
    AddAttributeBits(mainline, list);
}

std::unique_ptr<CZQRequestResponse> BranchListReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchList*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed branch list request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(DevText(ask->m_repository));
    if (mainline.empty()) return DevErrorFor(request, kCmdStatusInvalidRepository, "Mainline not found.");
    std::unique_ptr<CMOXRequestGetBranchListResp> response(new CMOXRequestGetBranchListResp());
    response->PrepareFor(request);
    response->m_branches.reset(new CMOXBranchList());
    FillBranchList(mainline, c.m_user, ask->m_includeRemoved != 0, ask->m_includeWorkspaces != 0, &c,
                   *response->m_branches);
    response->m_timestamp = DevTimeOf(DevBranchListTime(mainline));
    return response;
}

// The custom field definitions: two to begin with, stored out of their
// display order; the add, change and delete requests change them.
struct CustomFields {
    std::mutex lock;
    CMOXCustomFieldList list;
    // Values set on items: folded branch and item path -> the item's values.
    std::map<std::string, std::unique_ptr<CMOXCustomFieldValueList>> values;

    CustomFields() {
        auto* text = new CMOXCustomTextField(DevStr("Reviewer Notes"), DevStr("REVNOTES"), 2, CZQString(), 200);
        text->SetDBRecordID(1);
        auto* number = new CMOXCustomIntField(DevStr("Estimate"), DevStr("ESTIMATE"), 1, 0, 0, 1000, true);
        number->SetDBRecordID(2);
        list.AddCustomField(text);
        list.AddCustomField(number);
    }
};

CustomFields& Fields() {
    static CustomFields* fields = new CustomFields();
    return *fields;
}

// customfield ID TYPE ORDER CODE NAME [deleted] [time] [min=N] [max=N]
// [items=A,B,...]: a definition of type 1 to 7 with its record id and order
// number; the first such directive replaces the two built-in definitions.
// NAME and the items take the text escapes; "time" gives a date-time field
// its time of day, min and max an integer field its bounds, max a text
// field its length in bytes.
bool ApplyCustomField(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    uint32_t id = 0, order = 0;
    int32_t type = 0;
    std::string code, name;
    if (!(in >> id >> type >> order >> code >> name))
        return error = "customfield needs ID TYPE ORDER CODE NAME [deleted] [time] [min=N] [max=N] [items=A,B,...]", false;
    std::unique_ptr<CMOXCustomField> field(CMOXCustomFieldList::CreateCustomeFieldItem(type));
    if (!field) return error = "customfield: TYPE is 1 to 7", false;
    field->SetDBRecordID(id);
    field->SetOrderNumber(order);
    field->SetFieldCode(DevStr(code));
    field->SetName(DevStr(DevUnescape(name)));
    for (std::string word; in >> word;) {
        if (word == "deleted") {
            field->SetMarkedForDeletion(true);
        } else if (word == "time" && type == 6) {
            static_cast<CMOXCustomDateTimeField&>(*field).m_includeTime = true;
        } else if (word.rfind("max=", 0) == 0 && type == 1) {
            static_cast<CMOXCustomTextField&>(*field).m_maxLength = std::atoi(word.c_str() + 4);
        } else if ((word.rfind("min=", 0) == 0 || word.rfind("max=", 0) == 0) && type == 2) {
            auto& number = static_cast<CMOXCustomIntField&>(*field);
            (word[1] == 'i' ? number.m_minimum : number.m_maximum) = std::atoi(word.c_str() + 4);
        } else if (word.rfind("items=", 0) == 0 && type == 4) {
            std::istringstream items(word.substr(6));
            for (std::string item; std::getline(items, item, ',');)
                static_cast<CMOXCustomListField&>(*field).m_items.AddStringToList(DevStr(DevUnescape(item)));
        } else {
            return error = "customfield: unknown option " + word, false;
        }
    }
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    static bool seeded = false;
    if (!seeded) fields.list.EmptyListAndDeleteContents();
    seeded = true;
    if (fields.list.FindCustomFieldWithFieldID(id)) return error = "customfield: ID " + std::to_string(id) + " twice", false;
    fields.list.AddCustomField(field.release());
    return true;
}

const bool gCustomFieldDirective = DevRepository::AddDirective("customfield", ApplyCustomField);

}  // namespace

std::unique_ptr<CMOXCustomFieldList> DevCustomFieldDefinitions() {
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    return std::unique_ptr<CMOXCustomFieldList>(fields.list.Clone());
}

namespace {
std::string ValuesKey(const std::string& branch, const std::string& path) {
    return DevRepository::Fold(branch) + "\n" + DevRepository::Fold(path);
}
}  // namespace

std::unique_ptr<CMOXCustomFieldValueList> DevCustomFieldValuesOf(const std::string& branch, const std::string& path) {
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    auto it = fields.values.find(ValuesKey(branch, path));
    if (it == fields.values.end() || !it->second) return nullptr;
    return std::unique_ptr<CMOXCustomFieldValueList>(it->second->Clone());
}

void DevSetAddedCustomFieldValues(const std::string& branch, const std::string& path,
                                  const CMOXCustomFieldValueList& values) {
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    std::unique_ptr<CMOXCustomFieldValueList> kept(new CMOXCustomFieldValueList());
    for (uint32_t v = 1; v <= values.GetCount(); ++v) {
        const CMOXCustomFieldValue* value = values.FetchCustomFieldValueAt(v);
        if (!value || !value->HasDatum() || kept->FindCustomFieldValueWithFieldID(value->GetFieldID())) continue;
        const CMOXCustomField* field = fields.list.FindCustomFieldWithFieldID(value->GetFieldID());
        CZQString why;
        if (!field || field->IsMarkedForDeletion() || field->GetType() != value->GetType() ||
            !field->IsCFValueValid(value, why))
            continue;
        kept->AddCustomFieldValue(value->Clone());
    }
    std::unique_ptr<CMOXCustomFieldValueList>& stored = fields.values[ValuesKey(branch, path)];
    if (kept->GetCount())
        stored = std::move(kept);
    else
        stored.reset();
}

std::unique_ptr<CMOXBranchList> DevBranchListOf(const std::string& mainline, const std::string& user) {
    std::unique_ptr<CMOXBranchList> list(new CMOXBranchList());
    list->SetMainlineUUID(DevStr(DevRepository::Instance().MainlineId(mainline)));
    list->AddMOXBranchToList(NewMainlineRecord(mainline));
    DevAppendCreatedBranches(mainline, user, false, false, *list);
    AddAttributeBits(mainline, *list);
    return list;
}

int64_t DevBranchListTime(const std::string& mainline) {
    // What each mainline's lists held when last stamped, and the stamp.
    struct Stamped {
        std::string bytes;
        int64_t seconds = 0;
    };
    static std::mutex lock;
    static auto* stamps = new std::map<std::string, Stamped>();
    static const int64_t start = static_cast<int64_t>(std::time(nullptr));
    CMOXBranchList list;
    FillBranchList(mainline, std::string(), true, true, nullptr, list);
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    std::string bytes(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    std::lock_guard<std::mutex> guard(lock);
    Stamped& stamp = (*stamps)[DevRepository::Fold(mainline)];
    if (stamp.seconds == 0) {
        stamp.seconds = start;
    } else if (stamp.bytes != bytes) {
        // Later than the last stamp even within one second, so that a
        // client holding that one sees a change.
        stamp.seconds = std::max(stamp.seconds + 1, static_cast<int64_t>(std::time(nullptr)));
    }
    stamp.bytes = std::move(bytes);
    return stamp.seconds;
}

namespace {

std::unique_ptr<CZQRequestResponse> CustomFieldDefinitionsReply(DevConnection&, CZQRequest& request) {
    auto response = std::make_unique<CMOXRequestGetCustomFieldDefinitionsResp>();
    response->PrepareFor(request);
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    response->m_definitions.reset(fields.list.Clone());
    response->m_timestamps.reset(DevCacheTimestamps());
    return response;
}

void HandleCustomFieldDefinitions(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = CustomFieldDefinitionsReply(c, request);
    c.Reply(request, *response);
}

// A new definition gets the next record id and order number; a changed one
// replaces the definition of its record id, whose type it must keep. Names
// and field codes are required and field codes unique.
void HandleChangeCustomField(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeCustomFieldDefinition*>(&request);
    if (!ask || !ask->GetField())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed custom field request.");
    const CMOXCustomField& field = *ask->GetField();
    if (field.GetName().IsEmpty() || field.GetFieldCode().IsEmpty())
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "A custom field needs a name and a field code.");
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    const CMOXCustomField* sameCode = fields.list.FindCustomFieldWithFieldCode(field.GetFieldCode());
    if (ask->m_isNew) {
        if (sameCode)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "The field code is in use by another custom field.");
        std::unique_ptr<CMOXCustomField> copy(field.Clone());
        copy->SetDBRecordID(fields.list.GetNextFieldID());
        copy->SetOrderNumber(fields.list.GetNextOrderNumber());
        copy->SetMarkedForDeletion(false);
        if (!fields.list.AddCustomField(copy.get()))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "The custom field could not be added.");
        copy.release();
    } else {
        uint32_t index = 0;
        CMOXCustomField* stored = fields.list.FindCustomFieldWithFieldID(field.GetDBRecordID(), &index);
        if (!stored) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Custom field not found.");
        if (stored->GetType() != field.GetType())
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "The type of a custom field cannot change.");
        if (sameCode && sameCode != stored)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "The field code is in use by another custom field.");
        const bool removed = stored->IsMarkedForDeletion();
        stored->CopyFrom(field);
        stored->SetMarkedForDeletion(removed);
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Every listed id must name a definition; all of them are then marked.
void HandleSetCustomFieldDeleted(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetCustomFieldDeleted*>(&request);
    if (!ask || ask->m_fieldIds.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed custom field request.");
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    for (uint32_t i = 1; i <= ask->m_fieldIds.GetCount(); ++i)
        if (!fields.list.FindCustomFieldWithFieldID(ask->GetFieldIDAt(i)))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Custom field not found.");
    for (uint32_t i = 1; i <= ask->m_fieldIds.GetCount(); ++i)
        fields.list.FindCustomFieldWithFieldID(ask->GetFieldIDAt(i))->SetMarkedForDeletion(ask->m_deleted);
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// The display order: every definition the list names takes its order
// number; the list must name known definitions and no order number twice.
void HandleSetCustomFieldOrder(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetCustomFieldDefinitionsOrder*>(&request);
    if (!ask || !ask->GetDefinitions())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed custom field request.");
    const CMOXCustomFieldList& order = *ask->GetDefinitions();
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    std::map<int64_t, uint32_t> taken;
    for (uint32_t i = 1; i <= order.GetCount(); ++i) {
        const CMOXCustomField* field = order.FetchCustomFieldAt(i);
        if (!field || !fields.list.FindCustomFieldWithFieldID(field->GetDBRecordID()))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Custom field not found.");
        if (!taken.emplace(field->GetOrderNumber(), field->GetDBRecordID()).second)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Two custom fields cannot share an order number.");
    }
    for (uint32_t i = 1; i <= order.GetCount(); ++i) {
        const CMOXCustomField* field = order.FetchCustomFieldAt(i);
        fields.list.FindCustomFieldWithFieldID(field->GetDBRecordID())->SetOrderNumber(field->GetOrderNumber());
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Values for items of a branch: every value must name an active field and
// pass its checks. A list of values is the item's whole list: a field it
// leaves out (or names without a datum) is cleared. Bulk changes are taken
// as the values they give from the item's current ones, field by field.
void HandleSetCustomFieldValues(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetCustomFieldValues*>(&request);
    if (!ask || ask->m_items.GetCount() == 0 || (!ask->GetValues() && !ask->GetBulkValues()))
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed custom field values request.");
    CustomFields& fields = Fields();
    std::lock_guard<std::mutex> guard(fields.lock);
    auto definitionOf = [&fields](const CMOXCustomFieldValue& value) -> const CMOXCustomField* {
        const CMOXCustomField* field = fields.list.FindCustomFieldWithFieldID(value.GetFieldID());
        return field && !field->IsMarkedForDeletion() && field->GetType() == value.GetType() ? field : nullptr;
    };
    DevRepository& model = DevRepository::Instance();
    for (uint32_t i = 1; i <= ask->m_items.GetCount(); ++i) {
        const std::string path = DevText(*ask->m_items.GetStringAt(i));
        DevFile file;
        DevFileVersion version;
        if (!model.FindVersion(path, std::string(), file, version) && model.Repos(path, false).empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Item not found: " + path);
    }
    for (uint32_t i = 1; i <= ask->m_items.GetCount(); ++i) {
        const std::string key = ValuesKey(DevText(ask->m_branch), DevText(*ask->m_items.GetStringAt(i)));
        std::unique_ptr<CMOXCustomFieldValueList>& stored = fields.values[key];
        std::unique_ptr<CMOXCustomFieldValueList> next(stored && !ask->GetValues() ? stored->Clone()
                                                                                   : new CMOXCustomFieldValueList());
        std::vector<std::unique_ptr<CMOXCustomFieldValue>> changes;
        const uint32_t plain = ask->GetValues() ? ask->GetValues()->GetCount() : 0;
        for (uint32_t v = 1; v <= plain; ++v)
            changes.emplace_back(ask->GetValues()->FetchCustomFieldValueAt(v)->Clone());
        const uint32_t bulk = ask->GetBulkValues() ? ask->GetBulkValues()->GetCount() : 0;
        for (uint32_t v = 1; v <= bulk; ++v) {
            const CMOXBulkCustomFieldValue* change = ask->GetBulkValues()->FetchBulkCustomFieldValueAt(v);
            const CMOXCustomField* field = definitionOf(*change);
            if (!field) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Custom field not found.");
            changes.emplace_back(change->GetResultingValueObjectFromCurrent(
                next->FindCustomFieldValueWithFieldID(change->GetFieldID()), field));
        }
        for (auto& value : changes) {
            if (!value) continue;
            const CMOXCustomField* field = definitionOf(*value);
            if (!field) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Custom field not found.");
            CZQString why;
            if (value->HasDatum() && !field->IsCFValueValid(value.get(), why))
                return (void)c.ReplyError(request, kCmdStatusGeneralError, DevText(why));
            uint32_t index = 0;
            if (CMOXCustomFieldValue* old = next->FindCustomFieldValueWithFieldID(value->GetFieldID(), &index)) {
                next->RemoveItemsAt(1, index);
                delete old;
            }
            if (value->HasDatum()) next->AddCustomFieldValue(value.release());
        }
        stored = std::move(next);
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// The server's users with their issue-tracker log-ins; a name asks for that
// user only.
std::unique_ptr<CZQRequestResponse> UserSummariesReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetUserSummaryList*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed user list request.");
    const std::string wanted = DevRepository::Fold(DevText(ask->m_userName));
    auto reply = std::make_unique<CMOXRequestGetUserSummaryListResp>();
    reply->PrepareFor(request);
    CMOXRequestGetUserSummaryListResp& response = *reply;
    response.m_hasUsers = true;
    DevForEachUser(c, [&](const CMOXUserDetail& held) {
        if (!wanted.empty() && DevRepository::Fold(DevText(held.m_userName)) != wanted) return;
        CMOXUserSummaryEntry user;
        user.m_recordId = held.GetDBRecordID();
        user.m_userName = held.m_userName;
        user.m_trackerUser = held.m_trackerUser;
        user.m_trackerPassword = held.m_trackerPassword;
        user.m_externalUser = held.m_externalTrackerUser;
        user.m_externalPassword = held.m_externalTrackerPassword;
        for (uint32_t i = 1; i <= held.m_oldUserNames.GetCount(); ++i)
            user.m_oldUserNames.push_back(*held.m_oldUserNames.GetStringAt(i));
        response.m_users.push_back(user);
    });
    response.m_serverTimestamps.reset(DevCacheTimestamps());
    return reply;
}

void HandleUserSummaries(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = UserSummariesReply(c, request);
    c.Reply(request, *response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterLookupHandlers);

void RegisterLookupHandlers(DevServer& server) {
    server.Register(CMOXRequestGetBranchProperties::kType, true, HandleBranchProperties);
    server.Register(CMOXRequestGetBranchList::kType, true, DevReplyAlone<BranchListReply>);
    server.RegisterBundleMember(CMOXRequestGetBranchList::kType, BranchListReply);
    server.Register(CMOXRequestGetCustomFieldDefinitions::kType, true, HandleCustomFieldDefinitions);
    server.RegisterBundleMember(CMOXRequestGetCustomFieldDefinitions::kType, CustomFieldDefinitionsReply);
    server.Register(CMOXRequestChangeCustomFieldDefinition::kType, true, HandleChangeCustomField);
    server.Register(CMOXRequestSetCustomFieldDeleted::kType, true, HandleSetCustomFieldDeleted);
    server.Register(CMOXRequestSetCustomFieldDefinitionsOrder::kType, true, HandleSetCustomFieldOrder);
    server.Register(CMOXRequestSetCustomFieldValues::kType, true, HandleSetCustomFieldValues);
    server.Register(CMOXRequestGetUserSummaryList::kType, true, HandleUserSummaries);
    server.RegisterBundleMember(CMOXRequestGetUserSummaryList::kType, UserSummariesReply);
}
