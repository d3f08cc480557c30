/* The functions TavrinMOXSCCI exports for the issue tracker's add-in. The
 * first argument of each (after ZQInitialize) is the context ZQInitialize
 * handed back. Texts are NUL-terminated UTF-8. A buffer followed by its
 * length receives a text cut at a character boundary to the length less
 * one byte and NUL-terminated; buffers without a length (the changelist
 * results of ZQQueryChangelist, ZQAttachChangelist and ZQCheckInWithPrompt)
 * must hold TMOX_ZQ_RESULT_BUFFER_BYTES bytes: a longer result fails the
 * call (-15) and leaves that buffer as it was. Results are the
 * source-code-control provider's return codes; 71 before ZQInitialize. */
#ifndef TAVRINMOX_SCCI_TRACKER_H
#define TAVRINMOX_SCCI_TRACKER_H

#include <stdbool.h>
#include <stdint.h>

/* Callers size their buffers with this number when they are built, so a larger value here would
   not enlarge the buffers of programs already built with 1024. */
#define TMOX_ZQ_RESULT_BUFFER_BYTES 1024

#ifdef __cplusplus
extern "C" {
#endif

/* These three types are plain C function pointers, so a capturing C++ lambda cannot be passed.
   This one has no callerData argument, so whatever its receiver needs must be reachable in another
   way. */
typedef int64_t (*ZQTextOutFunction)(const char* text, int64_t kind);
/* callerData is the pointer given to ZQPopulateList, which lets one function serve several lists
   without globals. */
typedef bool (*ZQListFunction)(void* callerData, bool include, int64_t status, const char* path);
typedef bool (*ZQChangelistFunction)(void* callerData, const char* first, const char* second);

/* C linkage keeps parameter types out of the symbol name, so a changed signature still links with
   old callers and then misreads their arguments. For a providerNameLength of 32, at most 31 bytes
   of text and the NUL are written. */
int64_t ZQInitialize(void** context, void* window, const char* callerName, char* providerName,
                     int64_t providerNameLength, int64_t* capabilities, char* auxPathLabel,
                     int64_t auxPathLabelLength, int64_t* checkoutCommentLength, int64_t* commentLength);
int64_t ZQUninitialize(void* context);
/* The texts without const (user, projectName, auxProjectPath) are each followed by their length;
   localProjectPath and comment are input only. */
int64_t ZQOpenProject(void* context, void* window, char* user, int64_t userLength, char* projectName,
                      int64_t projectNameLength, const char* localProjectPath, char* auxProjectPath,
                      int64_t auxProjectPathLength, const char* comment, ZQTextOutFunction textOut,
                      int64_t options);
int64_t ZQCloseProject(void* context);
int64_t ZQGetProjPath(void* context, void* window, char* user, int64_t userLength, char* projectName,
                      int64_t projectNameLength, char* localPath, int64_t localPathLength, char* auxProjectPath,
                      int64_t auxProjectPathLength, bool allowChangePath, bool* newProject);
int64_t ZQGet(void* context, void* window, const char** files, int64_t count, int64_t options,
              const char* optionsText);
/* A length follows result here, so the fixed buffer size does not apply to it. */
int64_t ZQGetWithPrompt(void* context, void* window, const char** files, int64_t count, bool* showOnlyOnShift,
                        char* result, int64_t resultLength);
int64_t ZQCheckout(void* context, void* window, const char** files, int64_t count, const char* comment,
                   int64_t options, const char* optionsText);
int64_t ZQCheckOutWithPrompt(void* context, void* window, const char** files, int64_t count, bool* showOnlyOnShift);
int64_t ZQUncheckout(void* context, void* window, const char** files, int64_t count, int64_t options,
                     const char* optionsText);
int64_t ZQUndoCheckOutWithPrompt(void* context, void* window, const char** files, int64_t count,
                                 bool* showOnlyOnShift);
int64_t ZQCheckin(void* context, void* window, const char** files, int64_t count, const char* comment,
                  int64_t options, const char* optionsText);
int64_t ZQDiff(void* context, void* window, const char* file, int64_t options, const char* optionsText);
int64_t ZQHistory(void* context, void* window, const char** files, int64_t count, int64_t options,
                  const char* optionsText);
/* count is the only size passed, so files and statuses both have to be laid out by it. */
int64_t ZQQueryInfo(void* context, const char** files, int64_t count, int64_t* statuses);
int64_t ZQPopulateList(void* context, int32_t command, const char** files, int64_t count, ZQListFunction callback,
                       void* callerData, int64_t* statuses, int64_t options);
int64_t ZQGetCommandOptions(void* context, void* window, int32_t command, char** optionsText);
int64_t ZQCheckinAndLinkWithDefect(void* context, void* window, const char** files, int64_t count,
                                   uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                                   uint64_t trackerPort, const char* projectName, const char* summary,
                                   const char* description, const char* comment, int64_t options,
                                   const char* optionsText);
/* Takes the arguments of ZQCheckinAndLinkWithDefect in the same order, with the item type, its
   name and the tracker name added at the end. */
int64_t ZQCheckinAndLinkWithDefect2(void* context, void* window, const char** files, int64_t count,
                                    uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                                    uint64_t trackerPort, const char* projectName, const char* summary,
                                    const char* description, const char* comment, int64_t options,
                                    const char* optionsText, uint32_t itemType, const char* itemTypeName,
                                    const char* trackerName);
/* results stands between files and count, unlike in the other file calls. It is an array of
   buffers without lengths, so each buffer needs the full 1024 bytes. */
int64_t ZQCheckInWithPrompt(void* context, void* window, const char** files, char** results, int64_t count,
                            uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                            uint64_t trackerPort, const char* projectName, const char* summary,
                            const char* description, uint32_t itemType, const char* itemTypeName,
                            const char* trackerName, const char* initialComment);
/* ids, names and branches are three separate buffers without lengths, each of the full 1024 bytes.
   allCommitted is a further output, apart from the return code. */
int64_t ZQAttachChangelist(void* context, void* window, char* ids, char* names, char* branches,
                           uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                           uint64_t trackerPort, const char* projectName, const char* summary,
                           const char* description, bool* allCommitted, uint32_t itemType,
                           const char* itemTypeName, const char* trackerName);
int64_t ZQPopulateChangelist(void* context, const char* mainline, int64_t changelistId,
                             ZQChangelistFunction callback, void* callerData, int64_t options);
/* The return value is a provider code, not the answer: read committed only after the call has
   succeeded. */
int64_t ZQIsChangelistCommitted(void* context, void* window, const char* mainline, int64_t changelistId,
                                bool* committed);
int64_t ZQCommitChangelist(void* context, void* window, const char* mainline, int64_t changelistId);
int64_t ZQViewChangelist(void* context, void* window, const char* mainline, int64_t changelistId);
/* branch is the output buffer although it stands before the input mainline; only the missing const
   shows it. */
int64_t ZQQueryChangelist(void* context, void* window, char* branch, const char* mainline, int64_t changelistId);
/* itemType and itemBytes sit in the middle, before the item ids, so this list is not the one of
   ZQDetachChangelist with arguments added at the end. */
int64_t ZQDetachChangelist2(void* context, void* window, const char* first, const char* second, uint32_t itemType,
                            uint8_t* itemBytes, uint64_t firstItemId, uint64_t secondItemId,
                            const char* trackerAddress, uint64_t trackerPort, const char* projectName);
int64_t ZQDetachChangelist(void* context, void* window, const char* first, const char* second,
                           uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                           uint64_t trackerPort, const char* projectName);
int64_t ZQGetChangelist(void* context, void* window, const char* mainline, int64_t changelistId);
int64_t ZQSetSSO(void* context, bool on);
/* The setting comes back through on, because the return value is taken by the provider code;
   ZQGetExAuth follows the same pattern. */
int64_t ZQGetSSO(void* context, bool* on);
int64_t ZQSetExAuth(void* context, bool on);
int64_t ZQGetExAuth(void* context, bool* on);
/* Takes no context and returns 32 bits, unlike the calls above. The void matters in C, where empty
   parentheses have long meant unchecked arguments. */
int32_t ZQGetVersion(void);

#ifdef __cplusplus
}
#endif

#endif
