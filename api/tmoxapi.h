/* tmoxapi.h: the C interface of libtmoxapi, the programming interface of the
 * Tavrin MOX client.
 *
 * Every operation takes the caller's session context (TMOXContext) and
 * returns an int status: 0 for success, the command's one-byte status (1 to
 * 255; the texts of the status table), or one of the interface's own codes
 * below (-100 to -108). A failed call leaves a detail text behind;
 * tmox_get_last_error combines it with the text of a status code.
 *
 * Strings go in and out as NUL-terminated UTF-8. Input strings and records
 * stay the caller's: the library copies what it needs during the call and
 * keeps no pointer to them afterwards (the context is used only during the
 * call, to reach its output callback). Every string the library hands out is
 * allocated with malloc and released by the caller with tmox_free_string.
 *
 * The library never reads standard input and never writes to standard
 * output or standard error. What a command prints goes to the context's
 * outputCallback, block by block; questions a command would ask at a console
 * are answered "no" (or, where an interface call decides, as that call says).
 *
 * Thread safety: the library keeps one connection per process. Every
 * connect, disconnect and command run holds the library's one recursive
 * mutex for its whole length, so calls from several threads are carried out
 * one after another, each whole; none of them races with another. The cookie
 * check of a call and its command run are two separate holds of the mutex:
 * another thread may disconnect or connect between them. The detail text is
 * one per process, guarded by its own lock: it holds what the most recent
 * call in the process left, whichever thread made it, so a program that
 * needs the detail of its own call serialises its calls. A context may be
 * shared by threads only when the caller guards it (calls write its cookie).
 */
#ifndef TMOXAPI_H
#define TMOXAPI_H

#include <time.h>

#include "tmoxapi_records.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TMOX_API __attribute__((visibility("default")))
#else
#define TMOX_API
#endif

/* Status codes of the interface itself (command statuses are 1 to 255). */
enum TMOXStatus {
    TMOX_SUCCESS = 0,
    TMOX_INVALID_PARAMETER = -100,           /* "Invalid parameter." */
    TMOX_CONTEXT_NOT_INITIALIZED = -101,     /* "Context not intialized." */
    TMOX_PROMOTE_ERROR = -102,               /* "Promote error." */
    TMOX_REBASE_ERROR = -103,                /* "Rebase error." */
    TMOX_COOKIE_MISMATCH = -104,             /* the context's cookie is not the session's */
    TMOX_MALLOC_FAILED = -105,               /* a result could not be allocated */
    TMOX_SOCKET_ERROR = -106,                /* reserved: no call returns it */
    TMOX_ALREADY_CONNECTED = -107,           /* connect while a session exists */
    TMOX_CUSTOMFIELD_TYPE_MISMATCH = -108    /* "Custom Field type mismatch." */
};

/* Receives each block of a command's normal output. */
typedef void (*TMOXOutputCallback)(const char* text, void* data);

/* The caller's session context (40 bytes). The library reads it on every
 * call and writes back only cookie; the connect functions also clear the two
 * callback fields. */
typedef struct TMOXContext {
    int size;                            /* 40; not checked */
    int cookie;                          /* the session cookie; -1 without a session */
    char* mainline;                      /* mainline name; null reads as empty */
    char* branch;                        /* branch name; null or empty: the mainline in the calls that say so */
    TMOXOutputCallback outputCallback;   /* null drops the output */
    void* outputCallbackData;            /* handed back to outputCallback */
} TMOXContext;

/* The arguments of tmox_connect_ext (56 bytes); only read during the call. */
typedef struct TMOXConnectOptions {
    int size;                 /* not checked */
    char* host;
    int port;                 /* 1 to 65535 */
    char* RSAKey;             /* path of the server's public key file; null: none */
    char* username;           /* "+" asks for single sign-on */
    char* password;
    int bUseSSO;              /* nonzero: log on by single sign-on */
    int bUseFileCompression;  /* nonzero: compressed transfers */
} TMOXConnectOptions;

/* How local files are dated: the current time, the file's modification
 * time or its check-in time. */
typedef enum TMOXTimestampType {
    TMOX_TIMESTAMP_CURRENT = 0,
    TMOX_TIMESTAMP_MODIFICATION = 1,
    TMOX_TIMESTAMP_CHECKIN = 2
} TMOXTimestampType;

/* Check-in options (32 bytes; the older form of 24 bytes has no state). */
typedef struct CheckinOptions {
    int recordSize;
    int bForceWithoutMerge;
    int bKeepCheckedOut;
    int bUpdateVersionIfNoChanges;
    char* label;
    char* state;  /* read only when recordSize is 32 */
} CheckinOptions;

/* Check-out options (16 bytes). */
typedef struct CheckoutOptions {
    int recordSize;     /* not read */
    int bExclusive;
    int timestampType;  /* TMOXTimestampType */
    int version;        /* 0: the latest */
} CheckoutOptions;

/* Undo check-out options (8 bytes). */
typedef struct UndoCheckoutOptions {
    int recordSize;  /* not read */
    int bRemoveFromChangelistIfNeeded;
} UndoCheckoutOptions;

/* ---- connection ---- */
TMOX_API int tmox_connect(const char* host, int port, const char* username, const char* password,
                          TMOXContext* context);
/* rsaKeyFile: the file holding the server's public key text. */
TMOX_API int tmox_connect_rsa(const char* host, int port, const char* rsaKeyFile, const char* username,
                              const char* password, TMOXContext* context);
TMOX_API int tmox_connect_ext(const TMOXConnectOptions* options, TMOXContext* context);
/* Ends the session when the context's cookie is the session's; the
 * context's cookie becomes -1. */
TMOX_API void tmox_disconnect(TMOXContext* context);

/* ---- errors and results ---- */
/* The text of code followed by " : [" detail "]" when the detail of the last
 * call is not empty and differs from it; null when the whole is empty. Free
 * it with tmox_free_string. */
TMOX_API char* tmox_get_last_error(int code);
TMOX_API void tmox_free_string(char* text);

/* ---- files ---- */
/* The settings of tmox_add_file (32 bytes); without it a file gets its type
 * detected, no label and the default state. */
typedef struct AddOptions {
    int recordSize;  /* 32; not checked */
    char* state;     /* workflow state; null or empty: the default */
    char* label;     /* null or empty: none */
    int fileType;    /* TMOXFileType; TMOX_FILETYPE_AUTODETECT detects it */
} AddOptions;

/* localFile: the local file's path; it is added to repository on the
 * context's branch (the mainline when the branch is empty). changelistId 0:
 * no changelist. */
TMOX_API int tmox_add_file(TMOXContext* context, const char* repository, const char* localFile,
                           const char* comment, const AddOptions* options, unsigned int changelistId);
/* Adds a local folder (with its subfolders when recursive is nonzero) on the
 * context's branch, which must be given. */
TMOX_API int tmox_add_directory(TMOXContext* context, const char* repository, const char* localDirectory,
                                const char* comment, int recursive, unsigned int changelistId);
/* version: in, the version to get (null or 0: the latest); out, the version
 * got. */
TMOX_API int tmox_get_file(TMOXContext* context, const char* repository, const char* fileName,
                           const char* localDirectory, TMOXTimestampType timestampType, unsigned int* version,
                           int makeWritable);
TMOX_API int tmox_checkout(TMOXContext* context, const char* repository, const char* fileName,
                           const char* localDirectory, const char* comment, const CheckoutOptions* options,
                           unsigned int changelistId);
/* localFilePath: the local folder and the file's name, joined by "/". */
TMOX_API int tmox_checkin(TMOXContext* context, const char* repository, const char* localFilePath,
                          const char* comment, const CheckinOptions* options, unsigned int changelistId);
TMOX_API int tmox_undo_checkout(TMOXContext* context, const char* repository, const char* fileName,
                                const UndoCheckoutOptions* options);
TMOX_API int tmox_set_state(TMOXContext* context, const char* repository, const char* fileName,
                            const char* comment, const char* state);

/* ---- file operations ----
 * The branch is the context's branch (for tmox_delete_file its mainline
 * when the branch is empty). A changelist id of 0: no changelist. */
/* Restores a removed file. */
TMOX_API int tmox_restore_file(TMOXContext* context, const char* repository, const char* fileName,
                               const char* comment);
TMOX_API int tmox_rename_file(TMOXContext* context, const char* repository, const char* oldName,
                              const char* newName, const char* comment, unsigned int changelistId);
TMOX_API int tmox_move_file(TMOXContext* context, const char* sourceRepository, const char* fileName,
                            const char* destinationRepository, const char* comment, unsigned int changelistId);
/* repositoryPath: the parent repository and the name, joined by "/". */
TMOX_API int tmox_move_repo(TMOXContext* context, const char* repositoryPath, const char* destinationRepository,
                            const char* comment);
/* Removes a file (destroy: for good, without a question). */
TMOX_API int tmox_delete_file(TMOXContext* context, const char* repository, const char* fileName,
                              const char* comment, int destroy, unsigned int changelistId);
/* Makes the contents of version the file's newest version. */
TMOX_API int tmox_rollback_file(TMOXContext* context, const char* repository, const char* fileName,
                                const char* comment, unsigned int version);
/* Shares one file, or the source repository's files (its subrepositories'
 * too when recursive), into the destination repository. */
TMOX_API int tmox_share_file(TMOXContext* context, const char* sourceRepository, const char* fileName,
                             const char* destinationRepository, const char* comment);
TMOX_API int tmox_share_repository(TMOXContext* context, const char* sourceRepository,
                                   const char* destinationRepository, const char* comment, int recursive);
/* Breaks the share of one file, or of the repository's files. */
TMOX_API int tmox_break_share(TMOXContext* context, const char* repository, const char* fileName,
                              const char* comment);
TMOX_API int tmox_break_share_by_repo(TMOXContext* context, const char* repository, const char* comment,
                                      int recursive);
/* The gets beside tmox_get_file, into localDirectory: a file by label or
 * as of a time (seconds since 1970 UTC), with the version got written to
 * *version when it is not null; a whole repository latest, by label
 * (removed files included) or as of a time. A writable local copy is kept
 * as it is. */
TMOX_API int tmox_get_file_by_label(TMOXContext* context, const char* repository, const char* fileName,
                                   const char* localDirectory, TMOXTimestampType timestampType, const char* label,
                                   unsigned int* version, int makeWritable);
TMOX_API int tmox_get_file_by_timestamp(TMOXContext* context, const char* repository, const char* fileName,
                                       const char* localDirectory, int64_t timestamp,
                                       TMOXTimestampType timestampType, unsigned int* version, int makeWritable);
TMOX_API int tmox_get_repo(TMOXContext* context, const char* repository, const char* localDirectory, int recursive,
                          TMOXTimestampType timestampType, int makeWritable);
TMOX_API int tmox_get_repo_by_label(TMOXContext* context, const char* repository, const char* localDirectory,
                                   TMOXTimestampType timestampType, const char* label, int recursive,
                                   int makeWritable);
TMOX_API int tmox_get_repo_by_timestamp(TMOXContext* context, const char* repository, const char* localDirectory,
                                       int64_t timestamp, int recursive, TMOXTimestampType timestampType,
                                       int makeWritable, int includeRemoved);

/* ---- branches and changelists ---- */
/* The root repository of the context's branch (the mainline when the branch
 * is empty) as a new text for tmox_free_string; left untouched when the
 * server names none. */
TMOX_API int tmox_list_root_repo(TMOXContext* context, char** rootRepository);
/* With a null context branch: the mainline branch alone; else the branches
 * whose parent is the context's branch. allBranches: hidden ones too. An
 * array of 64-byte records for tmox_free_branchlist. */
TMOX_API int tmox_get_branches(TMOXContext* context, int allBranches, TMOXBranch*** branches, int* count);
/* Creates newBranchName below the context's branch (its mainline when the
 * branch pointer is null): from the branch's current state, from its state
 * at a time (seconds since 1970 UTC) or from a label. branchType:
 * TMOX_BRANCH_WORKSPACE, _BASELINE or _SNAPSHOT; copyCustomFields takes the
 * parent's custom field values. */
TMOX_API int tmox_create_branch(TMOXContext* context, const char* repository, const char* newBranchName,
                                const char* comment, int branchType, int copyCustomFields);
TMOX_API int tmox_create_branch_from_timestamp(TMOXContext* context, const char* repository,
                                               const char* newBranchName, int64_t timestamp, int includeRemoved,
                                               const char* comment, int branchType, int copyCustomFields);
TMOX_API int tmox_create_branch_from_label(TMOXContext* context, const char* repository, const char* newBranchName,
                                           const char* label, int includeRemoved, const char* comment,
                                           int branchType, int copyCustomFields);
/* Removes the context's branch (destroy: for good); ownerUserName names
 * the owner of a workspace branch (null or empty: none). */
TMOX_API int tmox_remove_branch(TMOXContext* context, const char* comment, int destroy, const char* ownerUserName);
/* Restores the context's removed branch. */
TMOX_API int tmox_restore_branch(TMOXContext* context, const char* comment, const char* ownerUserName);
/* Renames the context's branch. */
TMOX_API int tmox_rename_branch(TMOXContext* context, const char* newBranchName, const char* comment);
TMOX_API int tmox_create_changelist(TMOXContext* context, const char* changelistName, unsigned int* changelistId);
TMOX_API int tmox_commit_changelist(TMOXContext* context, unsigned int changelistId);

/* ---- queries ----
 * The branch is the context's branch (for tmox_file_properties its mainline
 * when the branch is empty). */
/* The file's check-outs as an array for tmox_free_checkoutinfo_list; set
 * *infos to null and *count to 0 first: without a file they stay, without
 * check-outs only the count is written. */
TMOX_API int tmox_file_checkout_info(TMOXContext* context, const char* repository, const char* fileName,
                                     CheckoutInfo*** infos, int* count);
/* Fills the caller's record in the form of its recordSize (88, 96 or 112);
 * release its members with tmox_free_file_props. */
TMOX_API int tmox_file_properties(TMOXContext* context, const char* repository, const char* fileName,
                                  TMOXFile* file);
/* Clears the caller's record and fills it for a shared file (recordSize
 * 32); an unshared file leaves it all zero. Release with
 * tmox_free_share_info. */
TMOX_API int tmox_file_share_info(TMOXContext* context, const char* repository, const char* fileName,
                                  ShareInfo* info);
/* Fills the caller's 48-byte record: the counts of files and
 * subrepositories and of the removed ones, and the repository's notes.
 * Release its members with tmox_free_repo_props. */
TMOX_API int tmox_repo_properties(TMOXContext* context, const char* repository, TMOXRepo* repo);
/* The files of the repository that are not removed, as 112-byte records
 * for tmox_free_file_propslist. */
TMOX_API int tmox_list_files_in_repo(TMOXContext* context, const char* repository, TMOXFile*** files, int* count);
/* The repository's subrepositories that are not removed (leading "/" and
 * "\" and trailing "/" of the name ignored), as 48-byte records without
 * counts (-1) for tmox_free_repo_propslist. */
TMOX_API int tmox_list_subrepos(TMOXContext* context, const char* repository, TMOXRepo*** repos, int* count);
/* The mainline names for tmox_free_stringlist. */
TMOX_API int tmox_get_mainlines(TMOXContext* context, char*** names, int* count);
/* The history events of a file as 56-byte records for
 * tmox_free_history_itemlist: of the action (TMOX_ACTION_ANY: all), state
 * and custom field changes only when asked for; within a range of times
 * (seconds since 1970 UTC, -1: open) or of versions (-1: open). *items and
 * *count are written only when the server sent an event list. */
TMOX_API int tmox_file_history(TMOXContext* context, const char* repository, const char* fileName,
                               int includeStateChanges, int includeCustomFieldChanges, TMOXFileAction action,
                               FileHistoryItem*** items, int* count);
TMOX_API int tmox_file_history_by_daterange(TMOXContext* context, const char* repository, const char* fileName,
                                            int includeStateChanges, int includeCustomFieldChanges,
                                            TMOXFileAction action, time_t from, time_t to,
                                            FileHistoryItem*** items, int* count);
TMOX_API int tmox_file_history_by_version(TMOXContext* context, const char* repository, const char* fileName,
                                          int includeStateChanges, int includeCustomFieldChanges,
                                          TMOXFileAction action, int fromVersion, int toVersion,
                                          FileHistoryItem*** items, int* count);
/* Searches below the root repository of the context's branch, recursively:
 * by file name, by a regular expression on file names, for the files
 * checked out to a user and for the files carrying a label. Results as
 * for tmox_list_files_in_repo. */
TMOX_API int tmox_search_files_by_name(TMOXContext* context, const char* pattern, TMOXFile*** files, int* count);
TMOX_API int tmox_search_files_by_regex(TMOXContext* context, const char* expression, TMOXFile*** files,
                                        int* count);
TMOX_API int tmox_search_files_by_checkout_user(TMOXContext* context, const char* userName, TMOXFile*** files,
                                                int* count);
TMOX_API int tmox_search_files_by_label(TMOXContext* context, const char* label, TMOXFile*** files, int* count);

/* ---- labels ----
 * On the context's mainline; the branch is the context's branch. */
/* The labels of every branch of the mainline that the label listing shows:
 * hidden ones when includeHidden, only ownerName's when it is not empty,
 * only global ones when onlyGlobal; 56-byte records for
 * tmox_free_labellist, written only when the server sent a list. */
TMOX_API int tmox_get_labels(TMOXContext* context, int includeHidden, const char* ownerName, int onlyGlobal,
                             TMOXLabel*** labels, int* count);
/* global: the label belongs to the mainline, not to the context's branch. */
TMOX_API int tmox_create_label(TMOXContext* context, const char* labelName, const char* description, int global,
                               int hidden);
TMOX_API int tmox_rename_label(TMOXContext* context, const char* oldName, const char* newName);
TMOX_API int tmox_delete_label(TMOXContext* context, const char* labelName);
/* Labels a version of a file, or a repository (with what is below it when
 * recursive), or takes the label off. A repository path "A/B" names the
 * item B of the repository "A/"; a path without "/" names the repository
 * itself. */
TMOX_API int tmox_add_file_to_label(TMOXContext* context, const char* repository, const char* fileName,
                                    const char* label, const char* comment, unsigned int version);
TMOX_API int tmox_add_repo_to_label(TMOXContext* context, const char* repository, const char* label,
                                    const char* comment, int recursive);
TMOX_API int tmox_remove_file_from_label(TMOXContext* context, const char* repository, const char* fileName,
                                         const char* label, const char* comment);
TMOX_API int tmox_remove_repo_from_label(TMOXContext* context, const char* repository, const char* label,
                                         const char* comment, int recursive);
/* The committed changelists of the context's mainline, a page at a time
 * (0 and 1: the first, most recent page), and its pending changelists;
 * everybody's or one user's. 72-byte records for
 * tmox_free_changelist_list. */
TMOX_API int tmox_get_committed_changelists(TMOXContext* context, int page, Changelist*** list, int* count);
TMOX_API int tmox_get_committed_changelists_for_user(TMOXContext* context, const char* userName, int page,
                                                     Changelist*** list, int* count);
TMOX_API int tmox_get_pending_changelists(TMOXContext* context, Changelist*** list, int* count);
TMOX_API int tmox_get_pending_changelists_for_user(TMOXContext* context, const char* userName,
                                                   Changelist*** list, int* count);

/* ---- promote and rebase ----
 * On the context's branch (no fall-back to the mainline): promote its
 * changes to its parent, or rebase it from its parent. labelToApply labels
 * the versions made; skipAutoMerge and ignoreBrokenShare are flags. When a
 * file of the result needs attention the call returns TMOX_PROMOTE_ERROR or
 * TMOX_REBASE_ERROR, and the detail lists every file of the result, one
 * line each: "path: action   reason". A broken share is no problem when
 * ignoreBrokenShare is set. */
/* The whole branch, below its root repository. */
TMOX_API int tmox_promote_branch(TMOXContext* context, const char* labelToApply, const char* comment,
                                 int skipAutoMerge, int ignoreBrokenShare);
TMOX_API int tmox_promote_repository(TMOXContext* context, const char* repository, const char* labelToApply,
                                     const char* comment, int recursive, int skipAutoMerge, int ignoreBrokenShare);
TMOX_API int tmox_promote_file(TMOXContext* context, const char* repository, const char* fileName,
                               const char* labelToApply, const char* comment, int skipAutoMerge,
                               int ignoreBrokenShare);
/* The whole branch below its root repository, or one file: from the
 * parent's newest versions, its versions as of a time (seconds since 1970
 * UTC), those carrying labelSearch, or those of a snapshot branch. */
TMOX_API int tmox_rebase_branch(TMOXContext* context, const char* comment, const char* labelToApply,
                                int skipAutoMerge, int ignoreBrokenShare);
TMOX_API int tmox_rebase_branch_from_timestamp(TMOXContext* context, time_t timestamp, const char* comment,
                                               const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare);
TMOX_API int tmox_rebase_branch_from_label(TMOXContext* context, const char* labelSearch, const char* comment,
                                           const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare);
TMOX_API int tmox_rebase_branch_from_snapshot(TMOXContext* context, const char* snapshotBranch,
                                              const char* comment, const char* labelToApply, int skipAutoMerge,
                                              int ignoreBrokenShare);
TMOX_API int tmox_rebase_file(TMOXContext* context, const char* repository, const char* fileName,
                              const char* comment, int skipAutoMerge, int ignoreBrokenShare,
                              const char* labelToApply);
TMOX_API int tmox_rebase_file_from_timestamp(TMOXContext* context, const char* repository, const char* fileName,
                                             time_t timestamp, const char* comment, int skipAutoMerge,
                                             int ignoreBrokenShare, const char* labelToApply);
TMOX_API int tmox_rebase_file_from_label(TMOXContext* context, const char* repository, const char* fileName,
                                         const char* labelSearch, const char* comment, int skipAutoMerge,
                                         int ignoreBrokenShare, const char* labelToApply);
TMOX_API int tmox_rebase_file_from_snapshot(TMOXContext* context, const char* repository, const char* fileName,
                                            const char* snapshotBranch, const char* comment, int skipAutoMerge,
                                            int ignoreBrokenShare, const char* labelToApply);

/* ---- repositories and users ----
 * The branch is the context's branch. A repository path names the
 * repository by its parent and its name joined by "/" ("Project/Sub/Leaf"
 * is Leaf in Project/Sub). A changelist id of 0: no changelist. */
/* Creates newRepositoryName in parentRepository. */
TMOX_API int tmox_create_repo(TMOXContext* context, const char* parentRepository, const char* newRepositoryName,
                              const char* comment, unsigned int changelistId);
/* Restores a removed repository (what is below it too when recursive). */
TMOX_API int tmox_restore_repo(TMOXContext* context, const char* repositoryPath, const char* comment,
                               int recursive);
/* newName may repeat the parent: "Project/New" and "New" both rename
 * Project/Old to New. */
TMOX_API int tmox_rename_repo(TMOXContext* context, const char* repositoryPath, const char* newName,
                              const char* comment, unsigned int changelistId);
/* Removes a repository (force: with all it holds; destroy: for good,
 * without a question). */
TMOX_API int tmox_delete_repo(TMOXContext* context, const char* repositoryPath, const char* comment, int destroy,
                              int force, unsigned int changelistId);
/* Adds a user. userName and password are the user's issue-tracker logins
 * too; phoneNumber is the first phone. userName, password, firstName and
 * lastName are required; the other texts may be null or empty. */
TMOX_API int tmox_add_user(TMOXContext* context, const char* userName, const char* password, const char* firstName,
                           const char* lastName, const char* initials, const char* companyName,
                           TMOXEmailType emailType, const char* emailAddress, const char* phoneNumber,
                           const char* companyAddress, const char* note);
/* Takes a user of the global directory over as a user of the server. */
TMOX_API int tmox_retrieve_user(TMOXContext* context, const char* userName);

/* ---- branch attributes, workflow states and custom fields ----
 * The branch is the context's branch, its mainline when empty. */
/* Fills the caller's 64-byte record with the branch's properties (the
 * session user as the owner of a workspace branch); release its members
 * with tmox_free_branch. */
TMOX_API int tmox_branch_properties(TMOXContext* context, TMOXBranch* branch);
/* Each changes one attribute of the branch: active, cached on demand,
 * frozen, hidden, or its comment (the branch notes). */
TMOX_API int tmox_set_branch_active(TMOXContext* context, int active);
TMOX_API int tmox_set_branch_cacheondemand(TMOXContext* context, int cacheOnDemand);
TMOX_API int tmox_set_branch_frozen(TMOXContext* context, int frozen);
TMOX_API int tmox_set_branch_hidden(TMOXContext* context, int hidden);
TMOX_API int tmox_set_branch_comment(TMOXContext* context, const char* comment);
/* Makes the workspace branch a baseline (newType must be
 * TMOX_BRANCH_BASELINE), or gives it a new owner; an empty owner stands for
 * the session user, an empty new name or comment for none. */
TMOX_API int tmox_change_branch_type(TMOXContext* context, TMOXBranchType newType, const char* currentOwner,
                                     const char* newBranchName, const char* comment);
TMOX_API int tmox_change_workspace_owner(TMOXContext* context, const char* currentOwner, const char* newOwner,
                                         const char* newBranchName, const char* comment);
/* The workflow states that are not deleted, as 24-byte records for
 * tmox_free_statelist; the custom field definitions that are not deleted,
 * in their display order, as 72-byte records without values for
 * tmox_free_customfieldlist. Written only when the server sent a list. */
TMOX_API int tmox_get_states(TMOXContext* context, TMOXState*** states, int* count);
TMOX_API int tmox_get_customfields(TMOXContext* context, TMOXCustomField*** fields, int* count);
/* Sets the value of the file's custom field named fieldName: text for a
 * text, list or user field, an integer, a decimal, a date-time (seconds
 * since 1970 UTC; a field without a time part takes noon of that local
 * date) or a check box (checked only for 1). A field of another type gives
 * -108 without a request; an unknown field -100. These calls leave the
 * context's cookie as it is. */
TMOX_API int tmox_set_customfield_text(TMOXContext* context, const char* repository, const char* fileName,
                                       const char* fieldName, const char* value);
TMOX_API int tmox_set_customfield_int(TMOXContext* context, const char* repository, const char* fileName,
                                      const char* fieldName, int value);
TMOX_API int tmox_set_customfield_float(TMOXContext* context, const char* repository, const char* fileName,
                                        const char* fieldName, double value);
TMOX_API int tmox_set_customfield_datetime(TMOXContext* context, const char* repository, const char* fileName,
                                           const char* fieldName, time_t value);
TMOX_API int tmox_set_customfield_bool(TMOXContext* context, const char* repository, const char* fileName,
                                       const char* fieldName, int value);

#ifdef __cplusplus
}
#endif

#endif /* TMOXAPI_H */
