// The converters that fill the C result records (tmoxapi_records.h) from the
// core's records. Each takes the address of a record pointer whose record
// the caller allocated (with its recordSize set), returns 0, or -105 for a
// missing source or record and for a failed allocation. After a failure the
// members already filled stay in place, so the record's tmox_free_ function
// releases them; texts and arrays are allocated with the C allocator.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "api/tmoxapi_records.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXCustomFieldValue;
class CMOXCustomFieldValueList;
class CMOXEnhancedLabel;
class CMOXEvent;
class CMOXState;
class CRepositoryFile;
class CVRDateTime;

namespace MOXAPIRecords {
constexpr int kMallocFailed = -105;

// A malloc'ed copy of the text; null when the allocation fails.
char* CopyText(const CZQString& text);
// A decimal version text as a number (0 for an empty text).
int32_t VersionNumber(const CZQString& version);

// Fills a result list: the count is written, the array gets one zeroed slot
// per item, and each item gets a zeroed record of its own size, its recordSize set,
// filled by fill(index, &record) (index from 0). Stops at the first failure,
// the remaining slots null.
template <class Record, class Fill>
int FillResultList(uint32_t count, Record*** list, int* outCount, Fill fill) {
    *outCount = static_cast<int>(count);
    *list = static_cast<Record**>(std::calloc(count, sizeof(Record*)));
    if (!*list && count != 0) {
        *outCount = 0;
        return kMallocFailed;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Zeroed, so a record whose filler failed early still releases.
        Record* record = static_cast<Record*>(std::calloc(1, sizeof(Record)));
        if (!record) return kMallocFailed;
        record->recordSize = static_cast<int>(sizeof(Record));
        (*list)[i] = record;
        if (int code = fill(i, &(*list)[i])) return code;
    }
    return 0;
}
}  // namespace MOXAPIRecords

// The properties of one file. A 112-byte record also gets the state name
// and the custom fields (definitions and the file's values; either null: no
// custom fields).
int SetFileProperties(TMOXFile** record, const CZQString& branch, const CZQString& repository,
                      const CZQString& name, const CVRDateTime& lastModified,
                      const CVRDateTime& lastCheckedIn, int64_t fileSize, int32_t expandKeywords, bool shared,
                      int32_t version, int32_t fileType, const CZQString& stateName,
                      const CMOXCustomFieldList* definitions, const CMOXCustomFieldValueList* values);
// The members of the 88-byte form, and fileSize from 96 bytes on.
int SetFileProperties_v1(TMOXFile** record, const CZQString& branch, const CZQString& repository,
                         const CZQString& name, const CVRDateTime& lastModified,
                         const CVRDateTime& lastCheckedIn, int64_t fileSize, int32_t expandKeywords,
                         bool shared, int32_t version, int32_t fileType);
// customFields and numOfCustomFields of a 112-byte record: one record per
// definition, in the definitions' order, that is not marked for deletion
// and for which the file holds a value. Stops at the first field that cannot
// be made or filled, with -105; numOfCustomFields counts those made. No
// definitions (null) make none: 0, with the array of empty slots.
int SetCustomFieldListOnFile(const CMOXCustomFieldList* definitions, const CMOXCustomFieldValueList* values,
                             TMOXFile* file);
// value may be null: the value members stay 0 and the text empty.
int SetCustomField(const CMOXCustomField* definition, const CMOXCustomFieldValue* value,
                   TMOXCustomField** record);
int SetRepoProperties(TMOXRepo** record, const CZQString& branch, const CZQString& repository,
                      const CZQString& comment, int32_t totalFiles, int32_t removedFiles,
                      int32_t totalSubrepositories, int32_t removedSubrepositories);
int SetHistoryItemProperties(const CMOXEvent* event, FileHistoryItem** record);
int SetChangelistFileProperties(const CMOXChangelistEvent* event, ChangelistFile** record);
// With one record per event in files.
int SetChangelistProperties(const CMOXChangelist* changelist, Changelist** record);
int SetLabelProperties(const CMOXEnhancedLabel* label, TMOXLabel** record);
int SetStateProperties(const CMOXState* state, TMOXState** record);
// owner: the name shown as the owner of a workspace branch.
int SetBranchProperties(const CMOXBranch* branch, const CZQString& owner, TMOXBranch** record);

// The check-outs of a file record as a new array and its count. Without a
// file the outputs stay untouched; without check-outs the count is 0 and the
// array untouched. A failed allocation ends the array with -105: its slot
// or member null, and every slot after it.
int GetFileCheckoutInfo(const CRepositoryFile* file, CheckoutInfo*** checkouts, int* count);
// Fills the caller's share record when the file is shared (its recordSize
// becomes 32); a file that is not shared leaves it untouched.
int GetFileShareInfo(const CRepositoryFile* file, ShareInfo* share);
