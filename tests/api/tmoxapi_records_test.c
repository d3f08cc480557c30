/* The result records of libtmoxapi as a C caller sees them: sizes, offsets
 * and enumeration values fixed at compile time, and the release functions
 * run on records built here with the C allocator. Run under the leak
 * checker, every text allocated here must be freed by the library; records
 * whose size is not their type's keep their members, which this program
 * frees itself. The exit code is the number of failed checks. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tmoxapi.h"

/* A mismatch stops the build, so nothing here has to run. The # operator puts the arguments in the
   message: LAYOUT(TMOXFile, size, 88) fails with "TMOXFile.size at 88". */
#define LAYOUT(type, member, offset) \
    _Static_assert(offsetof(type, member) == (offset), #type "." #member " at " #offset)
/* The total needs its own assertion, because a member added at the end, or a change in trailing
   padding, leaves every listed offset as it was. */
#define SIZE(type, size) _Static_assert(sizeof(type) == (size), #type " is " #size " bytes")

/* The offsets explain the shorter forms used in TestFileRecords: 88 bytes end just before size, 96
   end just before customFields, and 112 take in both the array and its count. */
SIZE(TMOXFile, 112);
LAYOUT(TMOXFile, recordSize, 0);
LAYOUT(TMOXFile, branch, 8);
LAYOUT(TMOXFile, repository, 16);
LAYOUT(TMOXFile, name, 24);
LAYOUT(TMOXFile, version, 32);
LAYOUT(TMOXFile, lastModified, 40);
LAYOUT(TMOXFile, lastCheckedIn, 48);
LAYOUT(TMOXFile, size32, 56);
LAYOUT(TMOXFile, expandKeywords, 60);
LAYOUT(TMOXFile, fileType, 64);
LAYOUT(TMOXFile, state, 72);
LAYOUT(TMOXFile, bIsShared, 80);
LAYOUT(TMOXFile, size, 88);
LAYOUT(TMOXFile, customFields, 96);
LAYOUT(TMOXFile, numOfCustomFields, 104);

SIZE(TMOXRepo, 48);
LAYOUT(TMOXRepo, branch, 8);
LAYOUT(TMOXRepo, repository, 16);
LAYOUT(TMOXRepo, comment, 24);
LAYOUT(TMOXRepo, totalFiles, 32);
LAYOUT(TMOXRepo, removedFiles, 36);
LAYOUT(TMOXRepo, totalSubrepositories, 40);
LAYOUT(TMOXRepo, removedSubrepositories, 44);

/* The int-sized members run in steps of four from 16 to 40. Owner starts at 48 rather than 44
   because a pointer is aligned to eight bytes. */
SIZE(TMOXBranch, 64);
LAYOUT(TMOXBranch, name, 8);
LAYOUT(TMOXBranch, bIsMainline, 16);
LAYOUT(TMOXBranch, branchType, 20);
LAYOUT(TMOXBranch, bActive, 24);
LAYOUT(TMOXBranch, bCacheOnDemand, 28);
LAYOUT(TMOXBranch, bFrozen, 32);
LAYOUT(TMOXBranch, bHidden, 36);
LAYOUT(TMOXBranch, bIsRemoved, 40);
LAYOUT(TMOXBranch, owner, 48);
LAYOUT(TMOXBranch, comment, 56);

SIZE(TMOXLabel, 56);
LAYOUT(TMOXLabel, name, 8);
LAYOUT(TMOXLabel, branchName, 16);
LAYOUT(TMOXLabel, description, 24);
LAYOUT(TMOXLabel, datetimeCreated, 32);
LAYOUT(TMOXLabel, owner, 40);
LAYOUT(TMOXLabel, bIsHidden, 48);
LAYOUT(TMOXLabel, bIsGlobal, 52);

SIZE(TMOXState, 24);
LAYOUT(TMOXState, stateID, 4);
LAYOUT(TMOXState, name, 8);
LAYOUT(TMOXState, description, 16);

/* Each kind of value has an offset of its own, so the members do not overlap as they would in a
   union. A release can therefore free fieldValue_Text without looking at fieldType. */
SIZE(TMOXCustomField, 72);
LAYOUT(TMOXCustomField, fieldID, 4);
LAYOUT(TMOXCustomField, fieldCode, 8);
LAYOUT(TMOXCustomField, fieldName, 16);
LAYOUT(TMOXCustomField, fieldType, 24);
LAYOUT(TMOXCustomField, fieldValue_Text, 32);
LAYOUT(TMOXCustomField, fieldValue_Int, 40);
LAYOUT(TMOXCustomField, fieldValue_Float, 48);
LAYOUT(TMOXCustomField, fieldValue_DateTime, 56);
LAYOUT(TMOXCustomField, fieldValue_Boolean, 64);

SIZE(Changelist, 72);
LAYOUT(Changelist, name, 8);
LAYOUT(Changelist, branchName, 16);
LAYOUT(Changelist, changeListID, 24);
LAYOUT(Changelist, files, 32);
LAYOUT(Changelist, numOfFiles, 40);
LAYOUT(Changelist, createdTimestamp, 48);
LAYOUT(Changelist, user, 56);
LAYOUT(Changelist, computer, 64);
/* A changelist id is a signed 32-bit number, as the caller compares it. */
_Static_assert(_Generic(((Changelist*)0)->changeListID, int: 1, default: 0), "Changelist.changeListID is an int");

SIZE(ChangelistFile, 48);
LAYOUT(ChangelistFile, repository, 8);
LAYOUT(ChangelistFile, name, 16);
LAYOUT(ChangelistFile, version, 24);
LAYOUT(ChangelistFile, action, 32);
LAYOUT(ChangelistFile, comment, 40);

SIZE(FileHistoryItem, 56);
LAYOUT(FileHistoryItem, action, 4);
LAYOUT(FileHistoryItem, actionBranch, 8);
LAYOUT(FileHistoryItem, actionVersion, 16);
LAYOUT(FileHistoryItem, username, 24);
LAYOUT(FileHistoryItem, version, 32);
LAYOUT(FileHistoryItem, date, 40);
LAYOUT(FileHistoryItem, comment, 48);

SIZE(CheckoutInfo, 56);
LAYOUT(CheckoutInfo, username, 8);
LAYOUT(CheckoutInfo, checkoutTime, 16);
LAYOUT(CheckoutInfo, location, 24);
LAYOUT(CheckoutInfo, computer, 32);
LAYOUT(CheckoutInfo, version, 40);
LAYOUT(CheckoutInfo, bExclusive, 44);
LAYOUT(CheckoutInfo, comments, 48);

SIZE(ShareInfo, 32);
LAYOUT(ShareInfo, bIsBase, 4);
LAYOUT(ShareInfo, baseShare, 8);
LAYOUT(ShareInfo, sharedFiles, 16);
LAYOUT(ShareInfo, numOfSharedFiles, 24);

SIZE(AddOptions, 32);
LAYOUT(AddOptions, state, 8);
LAYOUT(AddOptions, label, 16);
LAYOUT(AddOptions, fileType, 24);

/* An enumerator inserted ahead of a pinned one would shift its number wherever the header counts
   by position. Programs already built keep the old numbers, so these assertions stop such a change
   at compile time. */
_Static_assert(TMOX_FILETYPE_AUTODETECT == 1 && TMOX_FILETYPE_UTF8_TEXT_LF == 11, "file types");
_Static_assert(TMOX_BRANCH_MAINLINE == 3, "branch types");
_Static_assert(TMOX_CUSTOMFIELD_CHECKBOX == 7, "custom field types");
_Static_assert(TMOX_ACTION_ROLLBACK_FILE == 29 && TMOX_ACTION_SHARE_REMOVED == 41, "file actions");

static int g_failures = 0;

/* The do/while wrapper makes the macro a single statement that still takes its semicolon. A failed
   check only counts and lets the test continue, so the releases and frees after it still run. */
#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++g_failures;                                                            \
        }                                                                            \
    } while (0)

/* The extra byte holds the terminator, so even Text("") is a real one-byte allocation. A release
   that passed over empty texts would show up as a leak. */
static char* Text(const char* text) {
    char* copy = malloc(strlen(text) + 1);
    strcpy(copy, text);
    return copy;
}

/* A record of the given size, zeroed, with recordSize set. */
static void* Record(size_t bytes, int recordSize) {
    /* Zeroing makes every pointer member null, so a test sets just the members it needs. The two
       sizes are independent: Record(sizeof(TMOXRepo), 40) allocates the full 48 bytes but claims
       40. The int store relies on recordSize being the first member of each record type. */
    void* record = calloc(1, bytes);
    *(int*)record = recordSize;
    return record;
}

/* The size is a parameter so that a test can build a field with a foreign one, such as 71.
   fieldType stays 0, yet the text value is still expected to be freed. */
static TMOXCustomField* CustomField(int recordSize) {
    TMOXCustomField* field = Record(sizeof(TMOXCustomField), recordSize);
    field->fieldCode = Text("CF_CODE");
    field->fieldName = Text("Code");
    field->fieldValue_Text = Text("");
    return field;
}

/* A file record of the given form; the custom fields only in the 112-byte
 * form. */
static TMOXFile* File(int recordSize) {
    /* The allocation is full size for every form, so reading state or customFields stays within
       bounds even when recordSize says 88. */
    TMOXFile* file = Record(sizeof(TMOXFile), recordSize);
    file->branch = Text("Dev");
    file->repository = Text("Demo/src");
    file->name = Text("a.c");
    /* The smaller forms start with a null state, so the 112 row is the one that exercises freeing
       it. */
    file->state = recordSize == 112 ? Text("Review") : NULL;
    if (recordSize == 112) {
        /* The array and the two records it points to are separate allocations, and each record
           owns three texts. Releasing the file has to free all of them. */
        file->customFields = calloc(2, sizeof(TMOXCustomField*));
        file->customFields[0] = CustomField(72);
        file->customFields[1] = CustomField(72);
        file->numOfCustomFields = 2;
    }
    return file;
}

/* The file forms: the release frees what each form holds; a size that is
 * none of them keeps everything. A second release frees nothing twice. */
static void TestFileRecords(void) {
    static const struct {
        int recordSize;
        int released;
    } rows[] = {{112, 1}, {96, 1}, {88, 1}, {104, 0}, {0, 0}};
    size_t i;
    for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        /* The refused sizes are built as 112 first, so that there are members to keep. For the 104
           row, File(112) fills in two custom fields, the next line changes the size to 104, and
           after the release the count must still be 2. */
        TMOXFile* file = File(rows[i].recordSize == 104 || rows[i].recordSize == 0 ? 112 : rows[i].recordSize);
        file->recordSize = rows[i].recordSize;
        tmox_free_file_props(file);
        if (rows[i].released) {
            CHECK(!file->branch && !file->repository && !file->name && !file->state);
            CHECK(!file->customFields && file->numOfCustomFields == 0);
            /* The first call left the pointers null and the count 0, which is what makes this
               repeat harmless. Stale pointers would be freed twice. */
            tmox_free_file_props(file);
        } else {
            CHECK(file->branch && file->state && file->numOfCustomFields == 2);
            /* Restoring the true size lets the library free what it has just kept; otherwise those
               texts and fields would leak. */
            file->recordSize = 112;
            tmox_free_file_props(file);
        }
        /* This release frees members and not the record, so the record can be read after the call
           and must be freed here. */
        free(file);
    }
    tmox_free_file_props(NULL);
}

static void TestFileList(void) {
    /* No check follows the release, because it frees the array, the records and their members, and
       none of them may be read again. A missed allocation shows up in the leak checker instead. */
    TMOXFile** files = calloc(3, sizeof(TMOXFile*));
    files[0] = File(112);
    files[1] = File(88);
    /* files[2] stays null: a slot left by a failure part-way */
    tmox_free_file_propslist(files, 3);
    /* The count must not be used when the array is null, even though it says 4. */
    tmox_free_file_propslist(NULL, 4);
}

/* The member-only releases: a second call is harmless; a wrong size keeps
 * the members. */
static void TestMemberOnlyReleases(void) {
    /* The values are positional: recordSize, three null texts, then the four counts. The record
       lives on the stack, so the release must not pass it to free. */
    TMOXRepo repo = {48, NULL, NULL, NULL, 3, 1, 2, 0};
    TMOXBranch branch;
    TMOXState state = {24, 7, NULL, NULL};
    TMOXCustomField* field = CustomField(72);
    /* The count is already 2 while sharedFiles is null; the array is filled in before the first
       release. */
    ShareInfo share = {32, 0, NULL, NULL, 2};

    repo.branch = Text("Dev");
    repo.repository = Text("Demo");
    repo.comment = Text("notes");
    tmox_free_repo_props(&repo);
    CHECK(!repo.branch && !repo.repository && !repo.comment);
    tmox_free_repo_props(&repo);

    /* The branch is a local variable without an initializer. Unless it is cleared, the release
       would pass indeterminate pointers to free. */
    memset(&branch, 0, sizeof branch);
    branch.recordSize = 64;
    branch.name = Text("Dev");
    branch.owner = Text("ann");
    branch.comment = Text("");
    tmox_free_branch(&branch);
    CHECK(!branch.name && !branch.owner && !branch.comment);
    tmox_free_branch(&branch);

    state.name = Text("Review");
    state.description = Text("under review");
    /* The value is one more than the real 24, so the check shows that the size must match exactly.
       A test for "at least 24" would free the texts here. */
    state.recordSize = 25;
    tmox_free_state(&state);
    CHECK(state.name && state.description);
    state.recordSize = 24;
    tmox_free_state(&state);
    CHECK(!state.name && !state.description);
    tmox_free_state(&state);

    tmox_free_customfield(field);
    /* Reading the field after its release is valid because only its members were freed; the record
       itself is freed below. */
    CHECK(!field->fieldCode && !field->fieldName && !field->fieldValue_Text);
    tmox_free_customfield(field);
    free(field);

    share.baseShare = Text("Demo/base.c");
    share.sharedFiles = malloc(2 * sizeof(char*));
    share.sharedFiles[0] = Text("Demo/base.c");
    share.sharedFiles[1] = Text("Other/base.c");
    tmox_free_share_info(&share);
    /* The count has to drop to 0 together with the array pointer, so that the second call has no
       entries to walk. */
    CHECK(!share.baseShare && !share.sharedFiles && share.numOfSharedFiles == 0);
    tmox_free_share_info(&share);

    tmox_free_repo_props(NULL);
    tmox_free_branch(NULL);
    tmox_free_state(NULL);
    tmox_free_customfield(NULL);
    tmox_free_share_info(NULL);
}

/* Lists: which elements a list function frees when one has a size of
 * another type (elements of the custom field and repository lists are
 * freed with their members kept; the branch, state and history lists skip
 * them). */
static void TestListsWithForeignSizes(void) {
    TMOXCustomField** fields = calloc(2, sizeof(TMOXCustomField*));
    TMOXCustomField* stranger = CustomField(71);
    /* The list release frees the stranger's record but not its texts. Their pointers are copied
       now because the record cannot be read afterwards. */
    char *code = stranger->fieldCode, *name = stranger->fieldName, *value = stranger->fieldValue_Text;
    TMOXBranch** branches = calloc(2, sizeof(TMOXBranch*));
    TMOXState** states = calloc(2, sizeof(TMOXState*));
    FileHistoryItem** items = calloc(2, sizeof(FileHistoryItem*));
    TMOXRepo** repos = calloc(2, sizeof(TMOXRepo*));
    TMOXRepo* oddRepo = Record(sizeof(TMOXRepo), 40);
    /* As with the stranger above, this separate pointer is the way to reach the text once the list
       release has freed oddRepo. */
    char* oddRepoText = Text("Demo");

    fields[0] = CustomField(72);
    fields[1] = stranger;
    tmox_free_customfieldlist(fields, 2);
    free(code);
    free(name);
    free(value);

    branches[0] = Record(sizeof(TMOXBranch), 64);
    branches[0]->name = Text("Dev");
    branches[1] = Record(sizeof(TMOXBranch), 60);
    branches[1]->name = Text("kept");
    states[0] = Record(sizeof(TMOXState), 24);
    states[0]->name = Text("Review");
    states[1] = Record(sizeof(TMOXState), 20);
    items[0] = Record(sizeof(FileHistoryItem), 56);
    items[0]->username = Text("ann");
    items[1] = Record(sizeof(FileHistoryItem), 50);
    {
        /* The three list releases free their arrays, so the skipped elements are saved here first.
           Without these copies they could be neither checked nor freed. */
        TMOXBranch* keptBranch = branches[1];
        TMOXState* keptState = states[1];
        FileHistoryItem* keptItem = items[1];
        tmox_free_branchlist(branches, 2);
        tmox_free_statelist(states, 2);
        tmox_free_history_itemlist(items, 2);
        CHECK(strcmp(keptBranch->name, "kept") == 0);
        free(keptBranch->name);
        free(keptBranch);
        free(keptState);
        free(keptItem);
    }

    repos[0] = Record(sizeof(TMOXRepo), 48);
    repos[0]->repository = Text("Demo");
    oddRepo->repository = oddRepoText;
    repos[1] = oddRepo;
    tmox_free_repo_propslist(repos, 2);
    free(oddRepoText);

    tmox_free_stringlist(NULL, 3);
    {
        /* Slot 1 stays null between two texts. A null entry must not end the walk, or "c" would
           leak. */
        char** texts = calloc(3, sizeof(char*));
        texts[0] = Text("a");
        texts[2] = Text("c");
        tmox_free_stringlist(texts, 3);
    }
}

/* The comment stays null unless the caller sets it, so the releases also meet files without one. */
static ChangelistFile* ChangelistAction(const char* action) {
    ChangelistFile* file = Record(sizeof(ChangelistFile), 48);
    file->repository = Text("Demo");
    file->name = Text("a.c");
    file->action = Text(action);
    return file;
}

/* The releases that free the record itself; a wrong size keeps record and
 * members. */
static void TestRecordReleases(void) {
    Changelist** lists = calloc(2, sizeof(Changelist*));
    /* Its numOfFiles stays 0, but calloc for zero slots may still return a pointer that has to be
       freed. The release must go by the pointer and not by the count. */
    Changelist* empty = Record(sizeof(Changelist), 72);
    Changelist* full = Record(sizeof(Changelist), 72);
    TMOXLabel** labels = calloc(2, sizeof(TMOXLabel*));
    CheckoutInfo** checkouts = calloc(2, sizeof(CheckoutInfo*));
    /* One more than the real 56, so this record must be refused whole and is freed by hand below. */
    CheckoutInfo* odd = Record(sizeof(CheckoutInfo), 57);
    ChangelistFile* lone = ChangelistAction("Remove");

    /* An empty changelist: an array allocated for no slots. */
    empty->files = calloc(0, sizeof(ChangelistFile*));
    full->name = Text("fixes");
    full->user = Text("ann");
    full->files = calloc(2, sizeof(ChangelistFile*));
    full->files[0] = ChangelistAction("Add");
    full->files[1] = ChangelistAction("Check In");
    full->files[1]->comment = Text("second");
    /* The count must match the filled slots, since the release has no other way to know how many
       files the array holds. */
    full->numOfFiles = 2;
    lists[0] = empty;
    lists[1] = full;
    tmox_free_changelist_list(lists, 2);
    tmox_free_changelist_file(lone);

    labels[0] = Record(sizeof(TMOXLabel), 56);
    labels[0]->name = Text("v1");
    labels[0]->owner = Text("ann");
    /* The count is 2 but the second slot is null, so the release has to skip it. The checkout list
       below has the same shape. */
    tmox_free_labellist(labels, 2);

    checkouts[0] = Record(sizeof(CheckoutInfo), 56);
    checkouts[0]->username = Text("bob");
    checkouts[0]->location = Text("/home/bob/work");
    tmox_free_checkoutinfo_list(checkouts, 2);
    odd->username = Text("kept");
    tmox_free_checkoutinfo(odd);
    /* The record is still readable only because the refused release left it allocated; an accepted
       one would have freed it. */
    CHECK(strcmp(odd->username, "kept") == 0);
    free(odd->username);
    free(odd);

    {
        FileHistoryItem* item = Record(sizeof(FileHistoryItem), 56);
        item->actionBranch = Text("Dev");
        item->username = Text("ann");
        item->comment = Text("");
        tmox_free_history_item(item);
    }
    tmox_free_changelist(NULL);
    tmox_free_changelist_file(NULL);
    tmox_free_label(NULL);
    tmox_free_checkoutinfo(NULL);
    tmox_free_history_item(NULL);
    tmox_free_labellist(NULL, 1);
    tmox_free_checkoutinfo_list(NULL, 1);
    tmox_free_changelist_list(NULL, 1);
}

int main(void) {
    /* Each test builds its own records and shares nothing but g_failures, so their order does not
       matter. */
    TestFileRecords();
    TestFileList();
    TestMemberOnlyReleases();
    TestListsWithForeignSizes();
    TestRecordReleases();
    if (g_failures) fprintf(stderr, "%d check(s) failed\n", g_failures);
    return g_failures;
}
