/* tmoxapi_records.h: the result records of libtmoxapi and their release.
 *
 * Results come back as plain C records, arrays of record pointers and
 * NUL-terminated UTF-8 texts, every one of them allocated with the C
 * allocator. A list is an array with one pointer slot per item (calloc) and a
 * separate count; each element is a record of its own (malloc). The caller
 * gives them back with the tmox_free_ function named for the record; texts
 * alone go back through tmox_free_string.
 *
 * Every record begins with recordSize. The library writes it into what it
 * allocates; a caller sets it in a record it passes in to be filled (file,
 * repository, branch and share information), and a shorter value asks for
 * an older, shorter form (TMOXFile: 88 and 96). A release function frees
 * only records whose recordSize is one of its type's values and ignores
 * null pointers. Layout is natural alignment on a 64-bit target; the sizes
 * are fixed (see each record).
 *
 * Times are seconds since 1970-01-01 00:00:00 UTC. Flags (named with a
 * leading b) hold 0 or 1. The release functions take no lock and may run on
 * any thread.
 */
#ifndef TMOXAPI_RECORDS_H
#define TMOXAPI_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef TMOX_API
#if defined(__GNUC__)
#define TMOX_API __attribute__((visibility("default")))
#else
#define TMOX_API
#endif
#endif

/* File types. Results never carry TMOX_FILETYPE_AUTODETECT: a stored type
 * outside 2 to 11 is reported as TMOX_FILETYPE_UNKNOWN. As an input (adding
 * a file) the value is passed on unchanged, so 1 asks for detection. */
typedef enum TMOXFileType {
    TMOX_FILETYPE_UNKNOWN = 0,
    TMOX_FILETYPE_AUTODETECT = 1,
    TMOX_FILETYPE_TEXT = 2,
    TMOX_FILETYPE_BINARY = 3,
    TMOX_FILETYPE_MAC_BINARY = 4,
    TMOX_FILETYPE_UTF8_TEXT = 5,
    TMOX_FILETYPE_UTF16_TEXT = 6,
    TMOX_FILETYPE_SYMLINK = 7,
    TMOX_FILETYPE_TEXT_CRLF = 8,
    TMOX_FILETYPE_TEXT_LF = 9,
    TMOX_FILETYPE_UTF8_TEXT_CRLF = 10,
    TMOX_FILETYPE_UTF8_TEXT_LF = 11
} TMOXFileType;

/* A file's keyword expansion setting as the server reports it; listings and
 * searches always give TMOX_EXPAND_KEYWORDS_NONE. */
typedef enum TMOXExpandKeywordsType { TMOX_EXPAND_KEYWORDS_NONE = 0 } TMOXExpandKeywordsType;

typedef enum TMOXBranchType {
    TMOX_BRANCH_WORKSPACE = 0,
    TMOX_BRANCH_BASELINE = 1,
    TMOX_BRANCH_SNAPSHOT = 2,
    TMOX_BRANCH_MAINLINE = 3 /* results only */
} TMOXBranchType;

typedef enum TMOXCustomFieldType {
    TMOX_CUSTOMFIELD_NONE = 0,
    TMOX_CUSTOMFIELD_TEXT = 1,
    TMOX_CUSTOMFIELD_INTEGER = 2,
    TMOX_CUSTOMFIELD_FLOAT = 3,
    TMOX_CUSTOMFIELD_LIST = 4,
    TMOX_CUSTOMFIELD_USER = 5,
    TMOX_CUSTOMFIELD_DATETIME = 6,
    TMOX_CUSTOMFIELD_CHECKBOX = 7
} TMOXCustomFieldType;

/* History event types; TMOX_ACTION_ANY selects every event in a query. */
typedef enum TMOXFileAction {
    TMOX_ACTION_ANY = 0,
    TMOX_ACTION_ADD = 1,
    TMOX_ACTION_ADD_TO_BRANCH = 2,
    TMOX_ACTION_ADD_FROM_BRANCH = 3,
    TMOX_ACTION_CHECKIN = 4,
    TMOX_ACTION_REBASE = 5,
    TMOX_ACTION_REBASE_WITH_MERGE = 6,
    TMOX_ACTION_PROMOTE = 7,
    TMOX_ACTION_LABEL = 8,
    TMOX_ACTION_ATTACH_TO_DEFECT = 9,
    TMOX_ACTION_REMOVE = 10,
    TMOX_ACTION_RESTORE = 11,
    TMOX_ACTION_PROMOTE_TO_BRANCH = 12,
    TMOX_ACTION_PROMOTE_FROM_BRANCH_WITH_MERGE = 13,
    TMOX_ACTION_PROMOTE_FROM_BRANCH = 14,
    TMOX_ACTION_SHARE = 15,
    TMOX_ACTION_BREAK_SHARE = 16,
    TMOX_ACTION_BRANCH_RENAMED = 17,
    TMOX_ACTION_BRANCH_REMOVED = 18,
    TMOX_ACTION_BRANCH_RESTORED = 19,
    TMOX_ACTION_FILE_RENAMED = 20,
    TMOX_ACTION_REPOSITORY_RENAMED = 21,
    TMOX_ACTION_BRANCH_DESTROYED = 22,
    TMOX_ACTION_FILE_DESTROYED = 23,
    TMOX_ACTION_REPOSITORY_DESTROYED = 24,
    TMOX_ACTION_BRANCH_TYPE_CHANGED = 25,
    TMOX_ACTION_BRANCH_OWNER_CHANGED = 26,
    TMOX_ACTION_ROLLBACK_REBASE = 27,
    TMOX_ACTION_ROLLBACK_PROMOTE = 28,
    TMOX_ACTION_ROLLBACK_FILE = 29,
    TMOX_ACTION_CUSTOM_FIELD_CHANGED = 30,
    TMOX_ACTION_STATE_CHANGED = 31,
    TMOX_ACTION_UNLABEL = 32,
    TMOX_ACTION_ATTACH_TO_TEST_CASE = 33,
    TMOX_ACTION_ATTACH_TO_REQUIREMENT = 34,
    TMOX_ACTION_DUPLICATE_CHANGES = 35,
    TMOX_ACTION_FILE_MOVED = 36,
    TMOX_ACTION_REPOSITORY_MOVED = 37,
    TMOX_ACTION_ATTACH_TO_EXTERNAL = 38,
    TMOX_ACTION_ROLLBACK_CHANGES = 39,
    TMOX_ACTION_EXPORT_REPOSITORY_TO_MAINLINE = 40,
    TMOX_ACTION_SHARE_REMOVED = 41
} TMOXFileAction;

/* A user's e-mail address type, in the numbering of the user records. */
typedef enum TMOXEmailType { TMOX_EMAIL_INTERNET = 1, TMOX_EMAIL_OTHER = 3 } TMOXEmailType;

/* A custom field definition with the value an item holds (72 bytes). */
typedef struct TMOXCustomField {
    int recordSize;              /* 72 */
    int fieldID;                 /* record id of the definition */
    char* fieldCode;             /* the field's code for environment variables */
    char* fieldName;
    int fieldType;               /* TMOXCustomFieldType; 0 for a type outside 1 to 7 */
    char* fieldValue_Text;       /* text, list and user fields; always allocated, else empty */
    int fieldValue_Int;          /* integer fields, else 0 */
    double fieldValue_Float;     /* decimal fields, else 0 */
    int64_t fieldValue_DateTime; /* date-time fields, else 0 */
    int fieldValue_Boolean;      /* check boxes: 1 when checked, else 0 */
} TMOXCustomField;

/* The properties of one file: 112 bytes; the older forms of 88 bytes (up to
 * bIsShared) and 96 (up to size) are filled as far as they reach. */
typedef struct TMOXFile {
    int recordSize;                 /* 112, 96 or 88 */
    char* branch;
    char* repository;
    char* name;
    int version;                    /* latest version number */
    int64_t lastModified;
    int64_t lastCheckedIn;
    int size32;                     /* low 32 bits of size */
    int expandKeywords;             /* TMOXExpandKeywordsType */
    int fileType;                   /* TMOXFileType */
    char* state;                    /* workflow state name; null below 112 */
    int bIsShared;
    int64_t size;                   /* the file size in bytes; 96 and 112 only */
    TMOXCustomField** customFields; /* 112 only; null when none */
    int numOfCustomFields;          /* 112 only */
} TMOXFile;

/* One repository (48 bytes). */
typedef struct TMOXRepo {
    int recordSize; /* 48 */
    char* branch;
    char* repository;
    char* comment;  /* null when empty */
    int totalFiles; /* the counts: -1 where the listing does not give them */
    int removedFiles;
    int totalSubrepositories;
    int removedSubrepositories;
} TMOXRepo;

/* One branch (64 bytes). */
typedef struct TMOXBranch {
    int recordSize; /* 64 */
    char* name;
    int bIsMainline;
    int branchType; /* TMOXBranchType; TMOX_BRANCH_MAINLINE for the mainline */
    int bActive;
    int bCacheOnDemand;
    int bFrozen;
    int bHidden;
    int bIsRemoved;
    char* owner;    /* workspace branches; null for the other types */
    char* comment;  /* the branch notes */
} TMOXBranch;

/* One label (56 bytes). */
typedef struct TMOXLabel {
    int recordSize;       /* 56 */
    char* name;
    char* branchName;     /* null when empty */
    char* description;    /* null when empty */
    int64_t datetimeCreated;
    char* owner;          /* null when empty */
    int bIsHidden;
    int bIsGlobal;
} TMOXLabel;

/* One workflow state (24 bytes). */
typedef struct TMOXState {
    int recordSize; /* 24 */
    int stateID;
    char* name;
    char* description;
} TMOXState;

/* One pending or committed action of a changelist (48 bytes). */
typedef struct ChangelistFile {
    int recordSize; /* 48 */
    char* repository;
    char* name;
    int version;    /* add and check-in actions, else 0 */
    char* action;   /* the action's name: "Add", "Check In", ... */
    char* comment;  /* null when empty */
} ChangelistFile;

/* One changelist with its actions (72 bytes). */
typedef struct Changelist {
    int recordSize;               /* 72 */
    char* name;                   /* null when empty */
    char* branchName;             /* null when empty */
    int changeListID;
    ChangelistFile** files;       /* one slot per action, in order */
    int numOfFiles;
    int64_t createdTimestamp;
    char* user;                   /* null when empty */
    char* computer;               /* null when empty */
} Changelist;

/* One history event of a file (56 bytes). */
typedef struct FileHistoryItem {
    int recordSize;     /* 56 */
    int action;         /* TMOXFileAction */
    char* actionBranch; /* the other branch of branch events; else null */
    int actionVersion;  /* the other branch's version; 1 for an add to branch; else 0 */
    char* username;
    int version;
    int64_t date;
    char* comment;
} FileHistoryItem;

/* One check-out of a file (56 bytes). */
typedef struct CheckoutInfo {
    int recordSize;       /* 56 */
    char* username;       /* null when empty */
    int64_t checkoutTime;
    char* location;       /* null when empty */
    char* computer;       /* null when empty */
    int version;
    int bExclusive;
    char* comments;       /* null when empty */
} CheckoutInfo;

/* The share of one file (32 bytes); the caller owns the record. */
typedef struct ShareInfo {
    int recordSize;       /* 32 */
    int bIsBase;
    char* baseShare;      /* the base file's path; null for the base itself */
    char** sharedFiles;   /* every file of the share, the base first */
    int numOfSharedFiles;
} ShareInfo;

/* ---- release ----
 * Functions for records that may live in caller memory (file, repository,
 * branch, share information, custom field, state) free only the members and
 * set them to null, so a second call is harmless. The others free the record
 * too and must be called once. A list function takes the array and the
 * count the filling call gave and frees the array last. */
TMOX_API void tmox_free_stringlist(char** texts, int count);
TMOX_API void tmox_free_customfield(TMOXCustomField* field);
/* Every element is freed, also one whose size differs (its members stay). */
TMOX_API void tmox_free_customfieldlist(TMOXCustomField** fields, int count);
TMOX_API void tmox_free_file_props(TMOXFile* file);
TMOX_API void tmox_free_file_propslist(TMOXFile** files, int count);
TMOX_API void tmox_free_repo_props(TMOXRepo* repository);
/* Every element is freed, also one whose size differs (its members stay). */
TMOX_API void tmox_free_repo_propslist(TMOXRepo** repositories, int count);
TMOX_API void tmox_free_checkoutinfo(CheckoutInfo* checkout);
TMOX_API void tmox_free_checkoutinfo_list(CheckoutInfo** checkouts, int count);
TMOX_API void tmox_free_share_info(ShareInfo* share);
TMOX_API void tmox_free_history_item(FileHistoryItem* item);
/* Elements whose size differs are skipped, not freed. */
TMOX_API void tmox_free_history_itemlist(FileHistoryItem** items, int count);
TMOX_API void tmox_free_changelist_file(ChangelistFile* file);
TMOX_API void tmox_free_changelist(Changelist* changelist);
TMOX_API void tmox_free_changelist_list(Changelist** changelists, int count);
TMOX_API void tmox_free_label(TMOXLabel* label);
TMOX_API void tmox_free_labellist(TMOXLabel** labels, int count);
TMOX_API void tmox_free_branch(TMOXBranch* branch);
/* Elements whose size differs are skipped, not freed. */
TMOX_API void tmox_free_branchlist(TMOXBranch** branches, int count);
TMOX_API void tmox_free_state(TMOXState* state);
/* Elements whose size differs are skipped, not freed. */
TMOX_API void tmox_free_statelist(TMOXState** states, int count);

#ifdef __cplusplus
}
#endif

#endif /* TMOXAPI_RECORDS_H */
