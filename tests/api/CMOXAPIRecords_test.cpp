// The converters into the C result records, from core records built here;
// every record is given back through its tmox_free_ function, so the leak
// checker sees what a converter allocated and the release did not free.
#include "api/CMOXAPIRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXState.h"
#include "records/CRepositoryFile.h"

// Chosen allocations fail: the program is linked with its calls to malloc
// and calloc wrapped (tests/api/tests.cmake); an armed size makes the next
// allocations of exactly that many bytes answer null.
namespace {
// The size that fails, in bytes; zero means disarmed. Matching is by size alone, so a test must
// pick a size that no other allocation in its scope uses, or the wrong one takes the failure.
std::atomic<size_t> gFailingSize{0};
std::atomic<int> gFailuresLeft{0};

// Claims one of the armed failures for an allocation of this size. Zero bytes never match, since
// zero is the disarmed value of gFailingSize.
bool FailsNow(size_t bytes) {
    if (bytes == 0 || gFailingSize.load() != bytes) return false;
    int left = gFailuresLeft.load();
    // A failed exchange reloads left, so the loop ends either with a failure claimed, left still
    // holding the positive count from before, or with left at zero. The counter therefore never
    // drops below zero, even when several threads allocate at once.
    while (left > 0 && !gFailuresLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

// Arms a size for one scope; times tells how many allocations fail.
class FailingAllocations {
public:
    // The count is stored before the size, because a matching size is what makes FailsNow look at
    // the count.
    FailingAllocations(size_t bytes, int times) {
        gFailuresLeft = times;
        gFailingSize = bytes;
    }
    // Disarms fully instead of restoring earlier values, so scopes must not be nested: the end of
    // an inner one would also switch off the outer one.
    ~FailingAllocations() {
        gFailingSize = 0;
        gFailuresLeft = 0;
    }
    // Every armed failure happened.
    static bool Spent() { return gFailuresLeft.load() == 0; }
};
}  // namespace

// With the linker's wrap option, calls to malloc go to __wrap_malloc and __real_malloc reaches the
// library's own. The names are matched as plain symbols, hence the C linkage.
extern "C" void* __real_malloc(size_t bytes);
extern "C" void* __real_calloc(size_t count, size_t bytes);
extern "C" void* __wrap_malloc(size_t bytes) { return FailsNow(bytes) ? nullptr : __real_malloc(bytes); }
// Compares the whole product, so calloc(1, 42) and malloc(42) both meet an armed size of 42. The
// count is tested for zero before the division, and a product that would overflow goes straight to
// the real calloc, which has to refuse it.
extern "C" void* __wrap_calloc(size_t count, size_t bytes) {
    return count != 0 && bytes <= SIZE_MAX / count && FailsNow(count * bytes) ? nullptr
                                                                                : __real_calloc(count, bytes);
}

namespace {

// A text member: "(null)" for a null pointer.
std::string Member(const char* text) { return text ? std::string(text) : std::string("(null)"); }

// A zeroed record of bytes bytes (fewer than sizeof(T) for an older form).
template <class T>
T* Allocate(size_t bytes, int recordSize) {
    // The zeroing matters: many checks expect null or 0 in members a converter leaves alone. The
    // memory comes from calloc because it is given back with std::free or through a tmox_free_
    // function, never with delete.
    T* record = static_cast<T*>(std::calloc(1, bytes));
    record->recordSize = recordSize;
    return record;
}

// A fixed time of day, 10:30:00, so that the tests differ only in the date.
CVRDateTime Time(short year, short month, short day) { return CVRDateTime(year, month, day, 10, 30, 0); }

// Definitions 1 text, 2 integer (deleted), 3 checkbox, 4 list (no value on
// the file), 5 decimal, 6 date-time, 7 user; values for all but 4.
struct CustomFields {
    CMOXCustomFieldList definitions;
    CMOXCustomFieldValueList values;

    // The name doubles as the field code. The definition goes to the list as a raw pointer and
    // nothing in this struct deletes it.
    void Define(uint32_t id, enumMOXCustomFieldType type, const char* name, bool deleted = false) {
        CMOXCustomField* field = CMOXCustomFieldList::CreateCustomeFieldItem(type);
        field->SetDBRecordID(id);
        field->SetName(name);
        field->SetFieldCode(name);
        field->SetMarkedForDeletion(deleted);
        definitions.AddCustomField(field);
    }
    // The value is in the list before it has any content; the caller sets that afterwards through
    // the returned pointer.
    CMOXCustomFieldValue* Value(uint32_t id, enumMOXCustomFieldType type) {
        auto* value = new CMOXCustomFieldValue(type, id);
        values.AddCustomFieldValue(value);
        return value;
    }
    // Seven definitions and six values give five records. Definition 2 has a value, so only its
    // deletion mark can keep it out, and definition 4 is not deleted, so only the lack of a value
    // can.
    void Standard() {
        Define(1, kMOXCustomFieldTypeText, "Ticket");
        Define(2, kMOXCustomFieldTypeInteger, "Old", true);
        Define(3, kMOXCustomFieldTypeCheckBox, "Done");
        Define(4, kMOXCustomFieldTypeList, "Stage");
        Define(5, kMOXCustomFieldTypeFloat, "Weight");
        Define(6, kMOXCustomFieldTypeDateTime, "Due");
        Define(7, kMOXCustomFieldTypeMOXUser, "Reviewer");
        Value(1, kMOXCustomFieldTypeText)->SetText("T-17");
        Value(2, kMOXCustomFieldTypeInteger)->SetInteger(5);
        Value(3, kMOXCustomFieldTypeCheckBox)->SetChecked(true);
        Value(5, kMOXCustomFieldTypeFloat)->SetDouble(2.5);
        Value(6, kMOXCustomFieldTypeDateTime)->SetDateTime(Time(2026, 12, 24));
        Value(7, kMOXCustomFieldTypeMOXUser)->SetText("ann");
    }
};

TEST(InterfaceRecords, FilePropertiesByForm) {
    // 5368709127, or 0x140000007. Its low 32 bits are 0x40000007, so size32 must read 1073741831
    // while the 64-bit size keeps the full number.
    const int64_t big = (int64_t{5} << 30) + 7;  // past 4 GiB
    // The record size picks the form, and the file type is filtered on the way: 2 and 11 come
    // through unchanged, while 0, 1 and 12 are reported as 0.
    struct Row {
        int recordSize;
        int64_t size;
        int32_t fileType, expectedType;
    } rows[] = {
        {112, big, 11, 11}, {96, big, 1, 0}, {88, big, 2, 2}, {112, 42, 12, 0}, {96, 42, 0, 0},
    };
    const CVRDateTime modified = Time(2026, 1, 2), checkedIn = Time(2026, 3, 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.recordSize);
        CustomFields custom;
        custom.Standard();
        // Exactly the bytes of the form: a write past its end is caught.
        TMOXFile* file = Allocate<TMOXFile>(static_cast<size_t>(row.recordSize), row.recordSize);
        // The converter gets the address of the record pointer, and the record must already carry
        // its recordSize, which tells how much of it may be written. ASSERT leaves the test on a
        // failure, before members of an unfinished record are read.
        ASSERT_EQ(0, SetFileProperties(&file, "Dev", "Demo/src", "a.c", modified, checkedIn, row.size, 0,
                                       true, 7, row.fileType, "Review", &custom.definitions, &custom.values));
        EXPECT_EQ("Dev", Member(file->branch));
        EXPECT_EQ("Demo/src", Member(file->repository));
        EXPECT_EQ("a.c", Member(file->name));
        EXPECT_EQ(7, file->version);
        EXPECT_EQ(modified.GetSecondsSince1970GMT(), file->lastModified);
        EXPECT_EQ(checkedIn.GetSecondsSince1970GMT(), file->lastCheckedIn);
        // The 32-bit size is filled in the three forms alike and holds just the low half: 42 stays
        // 42, the big size is cut.
        EXPECT_EQ(static_cast<int>(row.size & 0xFFFFFFFF), file->size32);
        EXPECT_EQ(1, file->bIsShared);
        EXPECT_EQ(row.expectedType, file->fileType);
        // The 64-bit size is not read for the 88-byte form, whose allocation is smaller than the
        // full struct.
        if (row.recordSize >= 96) {
            EXPECT_EQ(row.size, file->size);
        }
        if (row.recordSize == 112) {
            EXPECT_EQ("Review", Member(file->state));
            // The deleted field and the one without a value are left out.
            ASSERT_EQ(5, file->numOfCustomFields);
            // The records follow the order of the definitions, with the gaps closed: definition 3
            // lands in slot 1 and definition 5 in slot 2.
            const char* names[] = {"Ticket", "Done", "Weight", "Due", "Reviewer"};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(names[i], Member(file->customFields[i]->fieldName));
        } else {
            // "Review" is passed for these rows too, but the 88 and 96 byte forms get no state.
            EXPECT_EQ(nullptr, file->state);
        }
        // This releases what the record points to, not the record itself, which is why std::free
        // follows.
        tmox_free_file_props(file);
        std::free(file);
    }
}

TEST(InterfaceRecords, FileCustomFieldsEdges) {
    // No values: no array.
    CustomFields none;
    // A definition without a value yields no custom field, so the pointer stays null instead of
    // naming an array of no entries.
    none.Define(1, kMOXCustomFieldTypeText, "Ticket");
    TMOXFile* file = Allocate<TMOXFile>(sizeof(TMOXFile), 112);
    EXPECT_EQ(0, SetFileProperties(&file, "Dev", "Demo", "a.c", CVRDateTime(), CVRDateTime(), 1, 0, false, 1,
                                   2, "", &none.definitions, &none.values));
    EXPECT_EQ(nullptr, file->customFields);
    EXPECT_EQ(0, file->numOfCustomFields);
    // An empty state is copied as an empty text, not left null as the empty comment of a
    // repository is.
    EXPECT_EQ("", Member(file->state));
    tmox_free_file_props(file);

    // Two definitions of one id and one value: never more records than the
    // array has slots.
    CustomFields twice;
    twice.Define(1, kMOXCustomFieldTypeText, "Ticket");
    twice.Define(1, kMOXCustomFieldTypeText, "Again");
    twice.Value(1, kMOXCustomFieldTypeText)->SetText("x");
    // Fills the record released just above, without a full SetFileProperties. One value means one
    // slot, and the first definition with that id, "Ticket", takes it.
    EXPECT_EQ(0, SetCustomFieldListOnFile(&twice.definitions, &twice.values, file));
    EXPECT_EQ(1, file->numOfCustomFields);
    EXPECT_EQ("Ticket", Member(file->customFields[0]->fieldName));
    tmox_free_file_props(file);
    std::free(file);
}

// Definitions that could not be fetched (null) leave a file with values
// without custom fields; the rest of its record is filled and the file is
// not failed as if memory had run out.
TEST(InterfaceRecords, AFileWithValuesButNoDefinitionsHasNoCustomFields) {
    CustomFields fields;
    fields.Value(1, kMOXCustomFieldTypeText)->SetText("x");
    TMOXFile* file = Allocate<TMOXFile>(sizeof(TMOXFile), 112);
    // The null definitions must give 0 and not -105, the result the other tests expect for a
    // failed allocation or a missing source.
    EXPECT_EQ(0, SetFileProperties(&file, "Dev", "Demo", "a.c", CVRDateTime(), CVRDateTime(), 1, 0, false, 3, 2,
                                   "New", nullptr, &fields.values));
    EXPECT_EQ(0, file->numOfCustomFields);
    EXPECT_EQ("New", Member(file->state));
    EXPECT_EQ("Dev", Member(file->branch));
    EXPECT_EQ("Demo", Member(file->repository));
    EXPECT_EQ("a.c", Member(file->name));
    EXPECT_EQ(3, file->version);
    tmox_free_file_props(file);
    // The release also resets the pointer, so the record can be filled again, as the direct call
    // below does.
    EXPECT_EQ(nullptr, file->customFields);

    EXPECT_EQ(0, SetCustomFieldListOnFile(nullptr, &fields.values, file));
    EXPECT_EQ(0, file->numOfCustomFields);
    tmox_free_file_props(file);
    std::free(file);
}

// A field whose text cannot be copied ends the array with -105, whatever
// the fields after it; the record still releases.
TEST(InterfaceRecords, AFailedFieldCopyFailsTheFile) {
    const std::string odd(41, 'v');  // a text copy of 42 bytes, made by nothing else here
    CustomFields fields;
    // Both fields are text and the failing one comes first, so a converter that went on after the
    // failure would show up in the second slot.
    fields.Define(1, kMOXCustomFieldTypeText, "Ticket");
    fields.Define(3, kMOXCustomFieldTypeText, "Note");
    fields.Value(1, kMOXCustomFieldTypeText)->SetText(odd.c_str());
    fields.Value(3, kMOXCustomFieldTypeText)->SetText("fine");
    TMOXFile* file = Allocate<TMOXFile>(sizeof(TMOXFile), 112);
    int result = 0;
    {
        // 41 characters and the terminator make 42 bytes, and one failure is armed. The scope
        // closes before the result is checked, so allocations made by the checks cannot be hit.
        const FailingAllocations failing(odd.size() + 1, 1);
        result = SetFileProperties(&file, "Dev", "Demo", "a.c", CVRDateTime(), CVRDateTime(), 1, 0, false, 1, 2,
                                   "", &fields.definitions, &fields.values);
        // Has to be asked inside the scope: the destructor zeroes the count, after which Spent is
        // true whether or not a failure happened.
        ASSERT_TRUE(FailingAllocations::Spent());
    }
    EXPECT_EQ(-105, result);
    // The count includes the record whose text failed, so the release can reach the name already
    // copied into it. The second field was never started and is not counted.
    ASSERT_EQ(1, file->numOfCustomFields);
    EXPECT_EQ("Ticket", Member(file->customFields[0]->fieldName));
    EXPECT_EQ(nullptr, file->customFields[0]->fieldValue_Text);
    // Reads one slot past the count. That is within the array, which has a slot for each of the
    // two values, and an unused slot must be null.
    EXPECT_EQ(nullptr, file->customFields[1]);
    tmox_free_file_props(file);
    std::free(file);

    // Unarmed, both fields fill.
    file = Allocate<TMOXFile>(sizeof(TMOXFile), 112);
    EXPECT_EQ(0, SetFileProperties(&file, "Dev", "Demo", "a.c", CVRDateTime(), CVRDateTime(), 1, 0, false, 1, 2,
                                   "", &fields.definitions, &fields.values));
    ASSERT_EQ(2, file->numOfCustomFields);
    EXPECT_EQ("fine", Member(file->customFields[1]->fieldValue_Text));
    tmox_free_file_props(file);
    std::free(file);
}

TEST(InterfaceRecords, CustomFieldByType) {
    const CVRDateTime due = Time(2026, 12, 24);
    // The first column is the number of the type, not a field id as in CustomFields: here 3 is the
    // decimal and 7 the checkbox. Only the member that belongs to the type gets the value; the
    // other numbers stay 0 and the text is empty, not null. Type 9 is unknown and reported as 0.
    struct Row {
        int type;
        bool withValue;
        int expectedType;
        const char* text;
        int integer;
        double decimal;
        int64_t dateTime;
        int boolean;
    } rows[] = {
        {1, true, 1, "T-17", 0, 0, 0, 0},
        {1, false, 1, "", 0, 0, 0, 0},
        {2, true, 2, "", -12, 0, 0, 0},
        {3, true, 3, "", 0, 2.5, 0, 0},
        {4, true, 4, "stage two", 0, 0, 0, 0},
        {5, true, 5, "ann", 0, 0, 0, 0},
        {6, true, 6, "", 0, 0, due.GetSecondsSince1970GMT(), 0},
        {6, false, 6, "", 0, 0, 0, 0},
        {7, true, 7, "", 0, 0, 0, 1},
        {7, false, 7, "", 0, 0, 0, 0},
        {9, true, 0, "", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const auto type = static_cast<enumMOXCustomFieldType>(row.type);
        CMOXCustomField definition(31, type, "Field");
        definition.SetFieldCode("FIELD");
        CMOXCustomFieldValue value(type, 31);
        // The value is prepared even for rows that do not pass it. Types 1, 4 and 5 carry text,
        // and the unknown type 9 also lands in the default case with an empty one.
        switch (row.type) {
            case 2:
                value.SetInteger(-12);
                break;
            case 3:
                value.SetDouble(2.5);
                break;
            case 6:
                value.SetDateTime(due);
                break;
            case 7:
                value.SetChecked(true);
                break;
            default:
                value.SetText(row.text);
                break;
        }
        TMOXCustomField* field = Allocate<TMOXCustomField>(sizeof(TMOXCustomField), 72);
        // A null value is allowed: the definition's id, code, name and type are still filled, and
        // the value members stay empty.
        ASSERT_EQ(0, SetCustomField(&definition, row.withValue ? &value : nullptr, &field));
        EXPECT_EQ(31, field->fieldID);
        // The converter puts "CF_" before the code of the definition.
        EXPECT_EQ("CF_FIELD", Member(field->fieldCode));
        EXPECT_EQ("Field", Member(field->fieldName));
        EXPECT_EQ(row.expectedType, field->fieldType);
        EXPECT_EQ(row.text, Member(field->fieldValue_Text));
        EXPECT_EQ(row.integer, field->fieldValue_Int);
        // 2.5 has an exact binary form, so comparing for equality is sound here.
        EXPECT_EQ(row.decimal, field->fieldValue_Float);
        EXPECT_EQ(row.dateTime, field->fieldValue_DateTime);
        EXPECT_EQ(row.boolean, field->fieldValue_Boolean);
        tmox_free_customfield(field);
        std::free(field);
    }
}

TEST(InterfaceRecords, RepositoryAndState) {
    TMOXRepo* repo = Allocate<TMOXRepo>(sizeof(TMOXRepo), 48);
    // The negative count must arrive as -1, neither refused nor turned into 0.
    ASSERT_EQ(0, SetRepoProperties(&repo, "Dev", "Demo/src", "", 10, 2, -1, -1));
    EXPECT_EQ("Dev", Member(repo->branch));
    EXPECT_EQ("Demo/src", Member(repo->repository));
    // An empty comment becomes null, not an empty text.
    EXPECT_EQ(nullptr, repo->comment);
    EXPECT_EQ(10, repo->totalFiles);
    EXPECT_EQ(2, repo->removedFiles);
    EXPECT_EQ(-1, repo->totalSubrepositories);
    tmox_free_repo_props(repo);
    // The same record is used again after its release, this time with a comment, so the release
    // must leave it fit for another fill.
    ASSERT_EQ(0, SetRepoProperties(&repo, "Dev", "Demo", "sources", 0, 0, 0, 0));
    EXPECT_EQ("sources", Member(repo->comment));
    tmox_free_repo_props(repo);
    std::free(repo);

    CMOXState state(4, "Review");
    state.SetDescription("under review");
    TMOXState* out = Allocate<TMOXState>(sizeof(TMOXState), 24);
    ASSERT_EQ(0, SetStateProperties(&state, &out));
    EXPECT_EQ(4, out->stateID);
    EXPECT_EQ("Review", Member(out->name));
    EXPECT_EQ("under review", Member(out->description));
    tmox_free_state(out);
    std::free(out);
}

TEST(InterfaceRecords, HistoryItemByEventType) {
    // The event's branch is "Dev" at version 4 in every row. Type 2 reports branch version 1
    // regardless, seven types pass the 4 on, and types 4, 7, 30 and 35 report neither branch nor
    // version.
    struct Row {
        int16_t type;
        const char* actionBranch;
        int actionVersion;
    } rows[] = {
        {2, "Dev", 1},    {3, "Dev", 4},    {5, "Dev", 4},     {6, "Dev", 4},
        {12, "Dev", 4},   {13, "Dev", 4},   {14, "Dev", 4},    {29, "Dev", 4},
        {4, "(null)", 0}, {7, "(null)", 0}, {35, "(null)", 0}, {30, "(null)", 0},
    };
    const CVRDateTime when = Time(2026, 6, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        std::unique_ptr<CMOXEvent> event(CMOXEvent::ConstructEventOfType(row.type));
        event->SetBranchName("Dev");
        // Versions are texts in the event and numbers in the record: "4" becomes 4 and "12"
        // becomes 12.
        event->SetBranchVersion("4");
        event->SetUserName("ann");
        event->SetVersion("12");
        event->SetComment("why");
        event->SetTimestamp(when);
        FileHistoryItem* item = Allocate<FileHistoryItem>(sizeof(FileHistoryItem), 56);
        ASSERT_EQ(0, SetHistoryItemProperties(event.get(), &item));
        EXPECT_EQ(row.type, item->action);
        EXPECT_EQ(row.actionBranch, Member(item->actionBranch));
        EXPECT_EQ(row.actionVersion, item->actionVersion);
        EXPECT_EQ("ann", Member(item->username));
        EXPECT_EQ(12, item->version);
        EXPECT_EQ(when.GetSecondsSince1970GMT(), item->date);
        EXPECT_EQ("why", Member(item->comment));
        // The item is handed over whole: no std::free follows, unlike for file, repository, state
        // and branch records. The changelist and label tests do the same.
        tmox_free_history_item(item);
    }
}

// Returns a new event as a raw pointer; the callers pass it straight to AddEventToList and keep no
// copy.
CMOXChangelistEvent* ChangelistEvent(int16_t type, const char* name, const char* version,
                                     const char* comment) {
    CMOXChangelistEvent* event = CMOXChangelistEvent::ConstuctChangelistEventOfType(type);
    event->m_repository = "Demo";
    event->m_name = name;
    event->m_version = version;
    event->SetComment(comment);
    return event;
}

TEST(InterfaceRecords, ChangelistWithItsActions) {
    CMOXChangelist changelist;
    // The id has its top bit set: 2147483649 unsigned, which is -2147483647 as a signed 32-bit
    // number.
    changelist.SetDBRecordID(0x80000001u);
    changelist.m_name = "fixes";
    changelist.m_user = "ann";
    changelist.m_date = Time(2026, 5, 5);
    changelist.AddEventToList(ChangelistEvent(1, "a.c", "3", "new"));
    changelist.AddEventToList(ChangelistEvent(5, "b.c", "7", ""));
    changelist.AddEventToList(ChangelistEvent(2, "c.c", "9", "gone"));
    Changelist* out = Allocate<Changelist>(sizeof(Changelist), 72);
    ASSERT_EQ(0, SetChangelistProperties(&changelist, &out));
    EXPECT_EQ("fixes", Member(out->name));
    // Branch and computer were not set on the changelist, and unset texts come out as null.
    EXPECT_EQ(nullptr, out->branchName);
    EXPECT_EQ(nullptr, out->computer);
    EXPECT_EQ("ann", Member(out->user));
    // Read as the signed 32-bit number of the record's id.
    EXPECT_EQ(static_cast<int>(0x80000001u), out->changeListID);
    EXPECT_EQ(changelist.m_date.GetSecondsSince1970GMT(), out->createdTimestamp);
    ASSERT_EQ(3, out->numOfFiles);
    // The event type becomes a word: 1 is "Add", 5 is "Check In" and 2 is "Remove". The removed
    // file reports version 0 although its event says "9", and the empty comment of b.c turns into
    // null.
    struct Expected {
        const char *name, *action, *comment;
        int version;
    } expected[] = {{"a.c", "Add", "new", 3}, {"b.c", "Check In", "(null)", 7}, {"c.c", "Remove", "gone", 0}};
    for (int i = 0; i < 3; ++i) {
        const ChangelistFile* file = out->files[i];
        // The converter makes these inner records itself, so it must also write their recordSize;
        // the test sets only that of the outer record.
        EXPECT_EQ(48, file->recordSize);
        EXPECT_EQ("Demo", Member(file->repository));
        EXPECT_EQ(expected[i].name, Member(file->name));
        EXPECT_EQ(expected[i].action, Member(file->action));
        EXPECT_EQ(expected[i].comment, Member(file->comment));
        EXPECT_EQ(expected[i].version, file->version);
    }
    tmox_free_changelist(out);

    // A changelist without events and texts still converts with 0, and leaves the name null.
    CMOXChangelist empty;
    out = Allocate<Changelist>(sizeof(Changelist), 72);
    ASSERT_EQ(0, SetChangelistProperties(&empty, &out));
    EXPECT_EQ(0, out->numOfFiles);
    EXPECT_EQ(nullptr, out->name);
    tmox_free_changelist(out);
}

TEST(InterfaceRecords, LabelGlobalAndEmptyTexts) {
    // A branch id of 0xFFFFFFFF makes the label global even with the branch text "Dev". With
    // another id the text decides: it has to start with "Global for mainline", capital letter
    // included, so the lower-case row and the one cut a letter short are not global.
    struct Row {
        uint32_t branchID;
        const char* branch;
        int global;
    } rows[] = {
        {0xFFFFFFFFu, "Dev", 1},
        {5, "Global for mainline Demo", 1},
        {5, "global for mainline Demo", 0},
        {5, "Global for mainlin", 0},
        {5, "Dev", 0},
        {5, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.branch);
        CMOXEnhancedLabel label;
        label.m_branchID = row.branchID;
        label.m_branch = row.branch;
        label.m_name = "v1";
        label.m_hidden = true;
        label.m_created = Time(2026, 2, 2);
        TMOXLabel* out = Allocate<TMOXLabel>(sizeof(TMOXLabel), 56);
        ASSERT_EQ(0, SetLabelProperties(&label, &out));
        EXPECT_EQ("v1", Member(out->name));
        // Tests the first character: an empty branch text is expected as null.
        EXPECT_EQ(*row.branch ? row.branch : "(null)", Member(out->branchName));
        EXPECT_EQ(nullptr, out->description);
        EXPECT_EQ(nullptr, out->owner);
        EXPECT_EQ(1, out->bIsHidden);
        EXPECT_EQ(row.global, out->bIsGlobal);
        EXPECT_EQ(label.m_created.GetSecondsSince1970GMT(), out->datetimeCreated);
        tmox_free_label(out);
    }
}

TEST(InterfaceRecords, BranchFlagsTypeAndOwner) {
    // Id 0 with type 0 is the mainline and gets branch type 3; the same type with id 5 stays 0.
    // "ann" is passed as owner in every row, but only the row with id 5 and type 0 reports it.
    struct Row {
        uint32_t id;
        int16_t type;
        uint32_t flags;
        bool removed;
        int mainline, branchType, active, cacheOnDemand, frozen, hidden;
        const char* owner;
    } rows[] = {
        {0, 0, 0, false, 1, 3, 1, 0, 0, 0, "(null)"},
        {5, 0, CMOXBranch::kFlagInactive | CMOXBranch::kFlagHidden, false, 0, 0, 0, 0, 0, 1, "ann"},
        {6, 1, CMOXBranch::kFlagFrozen | CMOXBranch::kFlagCachedOnDemand, true, 0, 1, 1, 1, 1, 0, "(null)"},
        {7, 2, 0xFFFFFFFFu & ~CMOXBranch::kFlagInactive, false, 0, 2, 1, 1, 1, 1, "(null)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CMOXBranch branch;
        branch.SetDBRecordID(row.id);
        branch.m_name = "Dev";
        branch.m_type = row.type;
        // Active is the inverse of the inactive flag, so a branch with no flags is active. The
        // last row sets every bit except that one and still expects plain ones, so the members
        // hold 0 or 1 and not the masked bits.
        branch.m_flags = row.flags;
        branch.m_comments = "notes";
        branch.SetMarkedForDeletion(row.removed);
        TMOXBranch* out = Allocate<TMOXBranch>(sizeof(TMOXBranch), 64);
        ASSERT_EQ(0, SetBranchProperties(&branch, "ann", &out));
        EXPECT_EQ("Dev", Member(out->name));
        EXPECT_EQ(row.mainline, out->bIsMainline);
        EXPECT_EQ(row.branchType, out->branchType);
        EXPECT_EQ(row.active, out->bActive);
        EXPECT_EQ(row.cacheOnDemand, out->bCacheOnDemand);
        EXPECT_EQ(row.frozen, out->bFrozen);
        EXPECT_EQ(row.hidden, out->bHidden);
        EXPECT_EQ(row.removed ? 1 : 0, out->bIsRemoved);
        EXPECT_EQ(row.owner, Member(out->owner));
        EXPECT_EQ("notes", Member(out->comment));
        tmox_free_branch(out);
        std::free(out);
    }
}

TEST(InterfaceRecords, CheckoutsOfAFile) {
    CRepositoryFile file;
    CheckoutInfo** checkouts = nullptr;
    // Starts at -1 so that the 0 below proves the call wrote it.
    int count = -1;
    EXPECT_EQ(0, GetFileCheckoutInfo(&file, &checkouts, &count));
    EXPECT_EQ(0, count);
    // A file without checkouts gets no array, so there is nothing to release here.
    EXPECT_EQ(nullptr, checkouts);

    // The pointer stays in use after the file takes the record: the failure rows below change the
    // user through it.
    auto* bob = new CMOXCheckoutInfo();
    bob->m_user = "bob";
    bob->m_userID = 2;
    bob->m_date = Time(2026, 7, 7);
    bob->m_directory = "/home/bob/work";
    bob->m_version = "4";
    bob->m_flags = CMOXCheckoutInfo::kFlagExclusive;
    file.AddCheckoutInfo(bob);
    auto* ann = new CMOXCheckoutInfo();
    ann->m_user = "ann";
    ann->m_userID = 1;
    ann->m_computer = "box";
    ann->m_comments = "fixing";
    file.AddCheckoutInfo(ann);
    ASSERT_EQ(0, GetFileCheckoutInfo(&file, &checkouts, &count));
    ASSERT_EQ(2, count);
    // The array keeps the order in which the checkouts were added, not that of the user ids, 2 and
    // 1.
    const CheckoutInfo& first = *checkouts[0];
    EXPECT_EQ(56, first.recordSize);
    EXPECT_EQ("bob", Member(first.username));
    EXPECT_EQ(bob->m_date.GetSecondsSince1970GMT(), first.checkoutTime);
    EXPECT_EQ("/home/bob/work", Member(first.location));
    // Bob has no computer or comments, so both are null, while ann's are filled.
    EXPECT_EQ(nullptr, first.computer);
    EXPECT_EQ(nullptr, first.comments);
    EXPECT_EQ(4, first.version);
    EXPECT_EQ(1, first.bExclusive);
    EXPECT_EQ("box", Member(checkouts[1]->computer));
    EXPECT_EQ("fixing", Member(checkouts[1]->comments));
    EXPECT_EQ(0, checkouts[1]->bExclusive);
    tmox_free_checkoutinfo_list(checkouts, count);

    // A record that cannot be made, or a text of one that cannot be copied,
    // ends the array there: the count stays whole, the later slots null.
    const std::string odd(37, 'u');  // a copy of 38 bytes
    // Changes the record the file already holds, so the next conversions have to copy 38 bytes for
    // the first user.
    bob->m_user = odd.c_str();
    // Two points of failure: the record itself, which leaves slot 0 null, and its user text, which
    // leaves a record in slot 0 with a null username.
    struct Row {
        const char* name;
        size_t failing;
        bool firstMade;
    } rows[] = {
        {"the first record", sizeof(CheckoutInfo), false},
        {"the first record's user", odd.size() + 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset in each round, so the non-null check below shows that the failed call stored a new
        // array.
        checkouts = nullptr;
        int result = 0;
        {
            const FailingAllocations failing(row.failing, 1);
            result = GetFileCheckoutInfo(&file, &checkouts, &count);
            ASSERT_TRUE(FailingAllocations::Spent());
        }
        EXPECT_EQ(-105, result);
        // Unlike the custom fields of a file, where the count stops at the failed record, the
        // count here covers both slots.
        ASSERT_EQ(2, count);
        ASSERT_NE(nullptr, checkouts);
        EXPECT_EQ(row.firstMade, checkouts[0] != nullptr);
        if (row.firstMade) {
            EXPECT_EQ(nullptr, checkouts[0]->username);
        }
        EXPECT_EQ(nullptr, checkouts[1]);
        // The release gets the full count and so has to accept null slots and a half-filled
        // record.
        tmox_free_checkoutinfo_list(checkouts, count);
    }

    // Without a file nothing is touched.
    count = 9;
    EXPECT_EQ(0, GetFileCheckoutInfo(nullptr, &checkouts, &count));
    EXPECT_EQ(9, count);
}

TEST(InterfaceRecords, ShareOfAFile) {
    // The flags decide, not the list: with neither flag set the two shared files are ignored. The
    // base of a share names no base file, while a plain share reports the first entry of the list.
    struct Row {
        uint32_t flags;
        int filled, isBase;
        const char* baseShare;
    } rows[] = {
        {0, 0, 0, "(null)"},
        {CRepositoryFile::kFlagShareBase, 1, 1, "(null)"},
        {CRepositoryFile::kFlagShare, 1, 0, "Demo/base.c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        CRepositoryFile file;
        file.m_fileFlags = row.flags;
        file.AddToSharedFileList("Demo/base.c");
        file.AddToSharedFileList("Other/base.c");
        // The 7 in bIsBase is no valid answer, so an untouched record can be told from one filled
        // with 0.
        ShareInfo share = {0, 7, nullptr, nullptr, 0};
        ASSERT_EQ(0, GetFileShareInfo(&file, &share));
        if (!row.filled) {
            EXPECT_EQ(0, share.recordSize);
            EXPECT_EQ(7, share.bIsBase);
            // Nothing was filled, so there is nothing to release.
            continue;
        }
        EXPECT_EQ(32, share.recordSize);
        EXPECT_EQ(row.isBase, share.bIsBase);
        EXPECT_EQ(row.baseShare, Member(share.baseShare));
        ASSERT_EQ(2, share.numOfSharedFiles);
        EXPECT_EQ("Demo/base.c", Member(share.sharedFiles[0]));
        EXPECT_EQ("Other/base.c", Member(share.sharedFiles[1]));
        // The record lives on the stack, so this call may free only what its members point to.
        tmox_free_share_info(&share);
    }
}

TEST(InterfaceRecords, ResultListsAndMissingSources) {
    CMOXStateList states;
    states.AddState(new CMOXState(1, "New"));
    states.AddState(new CMOXState(2, "Review"));
    TMOXState** list = nullptr;
    int count = -1;
    ASSERT_EQ(0,
              MOXAPIRecords::FillResultList(states.GetCount(), &list, &count, [&](uint32_t i, TMOXState** r) {
                  // Slots count from 0 but FetchStateAt counts from 1: slot 1 gets the state at
                  // position 2, "Review".
                  return SetStateProperties(states.FetchStateAt(i + 1), r);
              }));
    ASSERT_EQ(2, count);
    EXPECT_EQ(24, list[1]->recordSize);
    EXPECT_EQ("Review", Member(list[1]->name));
    tmox_free_statelist(list, count);

    // A filler that fails stops the list; the rest of the slots stay null
    // and the failed record releases.
    ASSERT_EQ(-105, MOXAPIRecords::FillResultList(3u, &list, &count, [&](uint32_t i, TMOXState** r) {
        return SetStateProperties(i == 0 ? states.FetchStateAt(1) : nullptr, r);
    }));
    EXPECT_EQ(3, count);
    EXPECT_EQ(nullptr, list[2]);
    tmox_free_statelist(list, count);

    // An empty list still has an array to release.
    ASSERT_EQ(0, MOXAPIRecords::FillResultList(0u, &list, &count, [](uint32_t, TMOXState**) { return 0; }));
    EXPECT_EQ(0, count);
    tmox_free_statelist(list, count);

    TMOXLabel* label = nullptr;
    // From here on a missing source has to give -105 without being read. Most of these calls pass
    // a null target as well, so the source must be tested before the target is used.
    EXPECT_EQ(-105, SetLabelProperties(nullptr, &label));
    EXPECT_EQ(-105, SetHistoryItemProperties(nullptr, nullptr));
    EXPECT_EQ(-105, SetChangelistProperties(nullptr, nullptr));
    EXPECT_EQ(-105, SetChangelistFileProperties(nullptr, nullptr));
    EXPECT_EQ(-105, SetCustomField(nullptr, nullptr, nullptr));
    EXPECT_EQ(-105, SetBranchProperties(nullptr, "", nullptr));
    // Here the texts are valid and the record is missing: the address passed is good, but the
    // pointer stored there is null.
    TMOXFile* noFile = nullptr;
    EXPECT_EQ(-105, SetFileProperties(&noFile, "", "", "", CVRDateTime(), CVRDateTime(), 0, 0, false, 0, 0,
                                      "", nullptr, nullptr));
    TMOXRepo* noRepo = nullptr;
    EXPECT_EQ(-105, SetRepoProperties(&noRepo, "", "", "", 0, 0, 0, 0));
}

}  // namespace
