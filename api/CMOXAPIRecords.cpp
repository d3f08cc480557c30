// The converters into the C result records (see CMOXAPIRecords.h).
#include "api/CMOXAPIRecords.h"

#include <cstring>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXState.h"
#include "records/CRepositoryFile.h"
#include "records/MOX_Constants.h"

// The C enumerations pass the core's numbers through unchanged.
static_assert(static_cast<int>(TMOX_FILETYPE_AUTODETECT) == static_cast<int>(kMOXFileTypeAutoDetect) &&
                  static_cast<int>(TMOX_FILETYPE_SYMLINK) == static_cast<int>(kMOXFileTypeSymlink) &&
                  static_cast<int>(TMOX_FILETYPE_UTF8_TEXT_LF) == static_cast<int>(kMOXFileTypeUTF8TextLF),
              "file types");
static_assert(static_cast<int>(TMOX_CUSTOMFIELD_USER) == static_cast<int>(kMOXCustomFieldTypeMOXUser) &&
                  static_cast<int>(TMOX_CUSTOMFIELD_CHECKBOX) ==
                      static_cast<int>(kMOXCustomFieldTypeCheckBox),
              "custom field types");
static_assert(static_cast<int>(TMOX_ACTION_ADD_TO_BRANCH) == static_cast<int>(kMOXEventAddedToBranch) &&
                  static_cast<int>(TMOX_ACTION_ROLLBACK_FILE) == static_cast<int>(kMOXEventRollbackFile) &&
                  static_cast<int>(TMOX_ACTION_STATE_CHANGED) == static_cast<int>(kMOXEventStateChanged) &&
                  static_cast<int>(TMOX_ACTION_SHARE_REMOVED) == static_cast<int>(kMOXEventRemoveSharedFile),
              "history event types");

using MOXAPIRecords::CopyText;
using MOXAPIRecords::kMallocFailed;
using MOXAPIRecords::VersionNumber;

namespace MOXAPIRecords {

char* CopyText(const CZQString& text) {
    const uint32_t length = text.GetLength();
    char* copy = static_cast<char*>(std::malloc(length + 1u));
    if (!copy) return nullptr;
    std::memcpy(copy, text.GetSafeStringPtr(), length);
    copy[length] = '\0';
    return copy;
}

int32_t VersionNumber(const CZQString& version) { return version.AtoI(); }

}  // namespace MOXAPIRecords

namespace {

// A copy into target; false when the allocation failed.
bool Copy(char*& target, const CZQString& text) {
    target = CopyText(text);
    return target != nullptr;
}

// A copy when the text is not empty, else null; false when the allocation
// failed.
bool CopyUnlessEmpty(char*& target, const CZQString& text) {
    target = nullptr;
    return text.IsEmpty() || Copy(target, text);
}

int Flag(bool on) { return on ? 1 : 0; }

int64_t Seconds(const CVRDateTime& time) { return time.GetSecondsSince1970GMT(); }

// Results carry the stored types 2 to 11; automatic detection and anything
// else read as unknown.
int32_t ResultFileType(int32_t type) { return type >= 2 && type <= 11 ? type : 0; }

// The history types that name another branch and its version.
bool NamesOtherBranch(int16_t type) {
    switch (type) {
        case kMOXEventAddedFromBranch:
        case kMOXEventRebased:
        case kMOXEventRebasedWithMerge:
        case kMOXEventPromotedToBranch:
        case kMOXEventPromotedFromBranchWithMerge:
        case kMOXEventPromotedFromBranchWithoutMerge:
        case kMOXEventRollbackFile:
            return true;
        default:
            return false;
    }
}

// actionBranch and actionVersion of a history item; false when the branch
// name could not be copied.
bool SetOtherBranch(const CMOXEvent& event, FileHistoryItem& item) {
    item.actionBranch = nullptr;
    item.actionVersion = 0;
    const int16_t type = event.GetEventType();
    if (NamesOtherBranch(type)) {
        const auto* from = dynamic_cast<const CMOXEventAddedFromBranch*>(&event);
        if (!from) return true;
        item.actionVersion = VersionNumber(from->GetBranchVersion());
        return Copy(item.actionBranch, from->GetBranchName());
    }
    if (type == kMOXEventAddedToBranch) {
        item.actionVersion = 1;
        const auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(&event);
        return !to || Copy(item.actionBranch, to->GetBranchName());
    }
    return true;
}

// A label is global when it belongs to no branch or its branch text says so.
bool IsGlobalLabel(const CMOXEnhancedLabel& label) {
    static const char kGlobalPrefix[] = "Global for mainline";
    return label.m_branchID == CMOXEnhancedLabel::kGlobalBranchID ||
           std::strncmp(label.m_branch.GetSafeStringPtr(), kGlobalPrefix, sizeof kGlobalPrefix - 1) == 0;
}

int FillCheckout(const CMOXCheckoutInfo& source, CheckoutInfo& record) {
    bool ok = CopyUnlessEmpty(record.username, source.m_user);
    record.checkoutTime = Seconds(source.m_date);
    ok = CopyUnlessEmpty(record.location, source.m_directory) && ok;
    ok = CopyUnlessEmpty(record.computer, source.m_computer) && ok;
    record.version = VersionNumber(source.m_version);
    record.bExclusive = Flag(source.IsExclusive());
    ok = CopyUnlessEmpty(record.comments, source.m_comments) && ok;
    return ok ? 0 : kMallocFailed;
}

}  // namespace

int SetFileProperties(TMOXFile** record, const CZQString& branch, const CZQString& repository,
                      const CZQString& name, const CVRDateTime& lastModified,
                      const CVRDateTime& lastCheckedIn, int64_t fileSize, int32_t expandKeywords, bool shared,
                      int32_t version, int32_t fileType, const CZQString& stateName,
                      const CMOXCustomFieldList* definitions, const CMOXCustomFieldValueList* values) {
    if (!record || !*record) return kMallocFailed;
    TMOXFile* file = *record;
    // Valid for the release function whenever this returns early.
    file->branch = file->repository = file->name = nullptr;
    if (file->recordSize == 112) {
        if (!Copy(file->state, stateName)) return kMallocFailed;
        file->customFields = nullptr;
        file->numOfCustomFields = 0;
        if (values && values->GetCount() > 0) {
            if (int code = SetCustomFieldListOnFile(definitions, values, file)) return code;
        }
    } else {
        file->state = nullptr;
    }
    return SetFileProperties_v1(record, branch, repository, name, lastModified, lastCheckedIn, fileSize,
                                expandKeywords, shared, version, fileType);
}

int SetFileProperties_v1(TMOXFile** record, const CZQString& branch, const CZQString& repository,
                         const CZQString& name, const CVRDateTime& lastModified,
                         const CVRDateTime& lastCheckedIn, int64_t fileSize, int32_t expandKeywords,
                         bool shared, int32_t version, int32_t fileType) {
    if (!record || !*record) return kMallocFailed;
    TMOXFile* file = *record;
    bool ok = Copy(file->branch, branch);
    ok = Copy(file->repository, repository) && ok;
    ok = Copy(file->name, name) && ok;
    if (!ok) return kMallocFailed;
    file->lastModified = Seconds(lastModified);
    file->lastCheckedIn = Seconds(lastCheckedIn);
    file->size32 = static_cast<int>(static_cast<uint32_t>(fileSize & 0xFFFFFFFF));
    file->expandKeywords = expandKeywords;
    file->bIsShared = Flag(shared);
    file->version = version;
    // The 64-bit size lies beyond the end of the 88-byte form.
    if (file->recordSize >= 96) file->size = fileSize;
    file->fileType = ResultFileType(fileType);
    return 0;
}

int SetCustomFieldListOnFile(const CMOXCustomFieldList* definitions, const CMOXCustomFieldValueList* values,
                             TMOXFile* file) {
    if (!values || !file) return kMallocFailed;
    const uint32_t slots = values->GetCount();
    file->customFields = static_cast<TMOXCustomField**>(std::calloc(slots, sizeof(TMOXCustomField*)));
    file->numOfCustomFields = 0;
    if (!file->customFields && slots != 0) return kMallocFailed;
    // One record per value at most: the array has a slot per value. The
    // first field that cannot be filled ends the array with its code.
    // Without definitions (their fetch failed) no value can be named: the
    // array stays empty.
    const uint32_t known = definitions ? definitions->GetCount() : 0;
    for (uint32_t i = 1; i <= known && static_cast<uint32_t>(file->numOfCustomFields) < slots; ++i) {
        const CMOXCustomField* definition = definitions->FetchCustomFieldAt(i);
        if (!definition || definition->IsMarkedForDeletion()) continue;
        const CMOXCustomFieldValue* value =
            values->FindCustomFieldValueWithFieldID(definition->GetDBRecordID());
        if (!value) continue;
        auto* field = static_cast<TMOXCustomField*>(std::malloc(sizeof(TMOXCustomField)));
        if (!field) return kMallocFailed;
        field->recordSize = 72;
        file->customFields[file->numOfCustomFields++] = field;
        if (int code = SetCustomField(definition, value, &field)) return code;
    }
    return 0;
}

int SetCustomField(const CMOXCustomField* definition, const CMOXCustomFieldValue* value,
                   TMOXCustomField** record) {
    if (!definition || !record || !*record) return kMallocFailed;
    TMOXCustomField* field = *record;
    field->fieldValue_Text = nullptr;
    bool ok = Copy(field->fieldCode, definition->GetFieldCodeForEnvironmentVariable());
    ok = Copy(field->fieldName, definition->GetName()) && ok;
    field->fieldID = static_cast<int>(definition->GetDBRecordID());
    field->fieldValue_Int = 0;
    field->fieldValue_Float = 0;
    field->fieldValue_DateTime = 0;
    field->fieldValue_Boolean = 0;
    if (!ok) return kMallocFailed;
    const bool held = value && value->HasDatum();
    const int32_t type = definition->GetType();
    field->fieldType = CMOXCustomFieldValue::IsKnownType(type) ? type : 0;
    switch (type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            return Copy(field->fieldValue_Text, held ? value->GetText() : CZQString()) ? 0 : kMallocFailed;
        case kMOXCustomFieldTypeInteger:
            if (held) field->fieldValue_Int = value->GetInteger();
            break;
        case kMOXCustomFieldTypeFloat:
            if (held) field->fieldValue_Float = value->GetDouble();
            break;
        case kMOXCustomFieldTypeDateTime:
            if (held) field->fieldValue_DateTime = Seconds(value->GetDateTime());
            break;
        case kMOXCustomFieldTypeCheckBox:
            field->fieldValue_Boolean = Flag(held && value->GetInteger() == 1);
            break;
        default:
            break;
    }
    return Copy(field->fieldValue_Text, CZQString()) ? 0 : kMallocFailed;
}

int SetRepoProperties(TMOXRepo** record, const CZQString& branch, const CZQString& repository,
                      const CZQString& comment, int32_t totalFiles, int32_t removedFiles,
                      int32_t totalSubrepositories, int32_t removedSubrepositories) {
    if (!record || !*record) return kMallocFailed;
    TMOXRepo* repo = *record;
    bool ok = Copy(repo->branch, branch);
    ok = Copy(repo->repository, repository) && ok;
    ok = CopyUnlessEmpty(repo->comment, comment) && ok;
    repo->totalFiles = totalFiles;
    repo->removedFiles = removedFiles;
    repo->totalSubrepositories = totalSubrepositories;
    repo->removedSubrepositories = removedSubrepositories;
    return ok ? 0 : kMallocFailed;
}

int SetHistoryItemProperties(const CMOXEvent* event, FileHistoryItem** record) {
    if (!event || !record || !*record) return kMallocFailed;
    FileHistoryItem* item = *record;
    bool ok = SetOtherBranch(*event, *item);
    ok = Copy(item->username, event->GetUserName()) && ok;
    ok = Copy(item->comment, event->GetComment()) && ok;
    item->action = event->GetEventType();
    item->version = VersionNumber(event->GetVersion());
    item->date = Seconds(event->GetTimestamp());
    return ok ? 0 : kMallocFailed;
}

int SetChangelistFileProperties(const CMOXChangelistEvent* event, ChangelistFile** record) {
    if (!event || !record || !*record) return kMallocFailed;
    ChangelistFile* file = *record;
    const char* action = event->GetNameForEventType();
    bool ok = Copy(file->repository, event->m_repository);
    ok = Copy(file->name, event->m_name) && ok;
    ok = Copy(file->action, CZQString(action ? action : "")) && ok;
    ok = CopyUnlessEmpty(file->comment, event->GetComment()) && ok;
    const int32_t type = event->GetType();
    file->version =
        type == kEventOptionsAdd || type == kEventOptionsCheckIn ? VersionNumber(event->m_version) : 0;
    return ok ? 0 : kMallocFailed;
}

int SetChangelistProperties(const CMOXChangelist* changelist, Changelist** record) {
    if (!changelist || !record || !*record) return kMallocFailed;
    Changelist* list = *record;
    list->files = nullptr;
    list->numOfFiles = 0;
    bool ok = CopyUnlessEmpty(list->name, changelist->m_name);
    ok = CopyUnlessEmpty(list->branchName, changelist->m_branch) && ok;
    ok = CopyUnlessEmpty(list->user, changelist->m_user) && ok;
    ok = CopyUnlessEmpty(list->computer, changelist->m_computer) && ok;
    list->createdTimestamp = Seconds(changelist->m_date);
    if (!ok) return kMallocFailed;
    list->changeListID = static_cast<int>(changelist->GetDBRecordID());
    const uint32_t count = changelist->GetEventCount();
    list->files = static_cast<ChangelistFile**>(std::calloc(count, sizeof(ChangelistFile*)));
    if (!list->files && count != 0) return kMallocFailed;
    list->numOfFiles = static_cast<int>(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto* file = static_cast<ChangelistFile*>(std::malloc(sizeof(ChangelistFile)));
        if (!file) return kMallocFailed;
        file->recordSize = 48;
        list->files[i] = file;
        if (int code = SetChangelistFileProperties(changelist->GetEventAt(i + 1), &file)) return code;
    }
    return 0;
}

int SetLabelProperties(const CMOXEnhancedLabel* label, TMOXLabel** record) {
    if (!label || !record || !*record) return kMallocFailed;
    TMOXLabel* out = *record;
    bool ok = Copy(out->name, label->m_name);
    ok = CopyUnlessEmpty(out->branchName, label->m_branch) && ok;
    ok = CopyUnlessEmpty(out->description, label->m_description) && ok;
    ok = CopyUnlessEmpty(out->owner, label->m_owner) && ok;
    out->datetimeCreated = Seconds(label->m_created);
    out->bIsHidden = Flag(label->m_hidden);
    out->bIsGlobal = Flag(IsGlobalLabel(*label));
    return ok ? 0 : kMallocFailed;
}

int SetStateProperties(const CMOXState* state, TMOXState** record) {
    if (!state || !record || !*record) return kMallocFailed;
    TMOXState* out = *record;
    out->stateID = static_cast<int>(state->GetStateID());
    bool ok = Copy(out->name, state->GetName());
    ok = Copy(out->description, state->GetDescription()) && ok;
    return ok ? 0 : kMallocFailed;
}

int SetBranchProperties(const CMOXBranch* branch, const CZQString& owner, TMOXBranch** record) {
    if (!branch || !record || !*record) return kMallocFailed;
    TMOXBranch* out = *record;
    const uint32_t flags = branch->m_flags;
    const bool mainline = branch->IsMainline();
    out->bIsMainline = Flag(mainline);
    out->branchType = mainline ? 3 : branch->m_type;
    out->bActive = Flag((flags & CMOXBranch::kFlagInactive) == 0);
    out->bCacheOnDemand = Flag((flags & CMOXBranch::kFlagCachedOnDemand) != 0);
    out->bFrozen = Flag((flags & CMOXBranch::kFlagFrozen) != 0);
    out->bHidden = Flag((flags & CMOXBranch::kFlagHidden) != 0);
    out->bIsRemoved = Flag(branch->IsMarkedForDeletion());
    out->owner = nullptr;
    bool ok = Copy(out->name, branch->m_name);
    if (out->branchType == 0) ok = Copy(out->owner, owner) && ok;
    ok = Copy(out->comment, branch->m_comments) && ok;
    return ok ? 0 : kMallocFailed;
}

int GetFileCheckoutInfo(const CRepositoryFile* file, CheckoutInfo*** checkouts, int* count) {
    if (!file || !checkouts || !count) return 0;
    const CMOXCheckoutInfoList* list = file->GetCheckoutInfoList();
    *count = list ? static_cast<int>(list->GetCount()) : 0;
    if (*count <= 0) return 0;
    const uint32_t n = list->GetCount();
    *checkouts = static_cast<CheckoutInfo**>(std::calloc(n, sizeof(CheckoutInfo*)));
    if (!*checkouts) {
        *count = 0;
        return kMallocFailed;
    }
    // As every result list: the first record that cannot be made or filled
    // ends the list, the slots after it null.
    for (uint32_t i = 0; i < n; ++i) {
        const CMOXCheckoutInfo* source = list->FetchMOXCheckoutInfoAt(i + 1);
        if (!source) continue;
        auto* record = static_cast<CheckoutInfo*>(std::calloc(1, sizeof(CheckoutInfo)));
        if (!record) return kMallocFailed;
        record->recordSize = 56;
        (*checkouts)[i] = record;
        if (int code = FillCheckout(*source, *record)) return code;
    }
    return 0;
}

int GetFileShareInfo(const CRepositoryFile* file, ShareInfo* share) {
    if (!file || !share) return 0;
    const uint32_t flags = file->m_fileFlags;
    if ((flags & (CRepositoryFile::kFlagShare | CRepositoryFile::kFlagShareBase)) == 0) return 0;
    share->recordSize = 32;
    share->bIsBase = Flag((flags & CRepositoryFile::kFlagShareBase) != 0);
    share->baseShare = nullptr;
    share->sharedFiles = nullptr;
    share->numOfSharedFiles = 0;
    const CZQStringList* paths = file->GetSharedFileList();
    bool ok = true;
    if (!share->bIsBase && paths && paths->GetCount() > 0)
        ok = Copy(share->baseShare, *paths->GetStringAt(1));
    const uint32_t n = paths ? paths->GetCount() : 0;
    if (n == 0) return ok ? 0 : kMallocFailed;
    share->sharedFiles = static_cast<char**>(std::calloc(n, sizeof(char*)));
    if (!share->sharedFiles) return kMallocFailed;
    share->numOfSharedFiles = static_cast<int>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const CZQString* path = paths->GetStringAt(i + 1);
        ok = Copy(share->sharedFiles[i], path ? *path : CZQString()) && ok;
    }
    return ok ? 0 : kMallocFailed;
}
