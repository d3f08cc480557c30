// The natives of the Java interface (com.corvane.tavrinmox.api.TMOXAPI) on a
// stand-in JNIEnv (FuzzJniEnv.h) instead of a Java VM: the first byte picks
// the native, the next whether there is an environment at all, then the
// native's arguments (strings of any UTF-16, null or not; objects, null or
// not; numbers) and every answer of the environment come from the input. No
// session is open, so each call ends in the C interface's refusal (a context
// cookie of -1 is the one of no session), after the native read every
// argument and the context object and wrote its result object. The stand-in
// ends the run on a broken rule of the interface; the sanitizers watch the
// rest. The three connect natives are left out: their host name would go to
// the network.
#include <fcntl.h>
#include <jni.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzJniEnv.h"
#include "fuzz/FuzzTempFolder.h"

// The natives as libtmoxapi defines them (api/tmoxapi_jni*.cpp).
extern "C" {
// C linkage keeps the parameter types out of the symbol, so the linker matches each declaration to
// its definition by name alone. A list that differs in number, order or type still links, and the
// native would then read its arguments from the wrong places. Change a declaration together with
// its definition. The second parameter is the Java object the method is called on, and this is the
// one native here that returns nothing.
JNIEXPORT void JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_disconnect(JNIEnv*, jobject, jobject);
// Takes a plain number where the other natives take the context object, and is the only one to
// return a string rather than a result object.
JNIEXPORT jstring JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLastError(JNIEnv*, jobject, jint);
// The declared types carry weight beyond the linking: the table below hands over a pointer to this
// function, and the pointer's type is what tells strings, objects, numbers and flags apart. A
// jstring written as jobject would still compile, since a jstring converts to a jobject in C++,
// but the native would be described as taking an object where it reads a string.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jint, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listRootRepo(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getBranches(JNIEnv*, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addDirectory(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkin(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkout(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jobject, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_undoCheckout(JNIEnv*, jobject, jobject, jstring, jstring, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setState(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranch(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jboolean);
// Differs from createBranchFromLabel in the third argument after the context alone: an object
// here, a string there. The flag, string, object and flag that follow stand in the same places in
// both.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromTimestamp(JNIEnv*, jobject, jobject, jstring, jstring, jobject, jboolean, jstring, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jstring, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameBranch(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeBranch(JNIEnv*, jobject, jobject, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreBranch(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createChangelist(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_commitChangelist(JNIEnv*, jobject, jobject, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileCheckoutInfo(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileProperties(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileShareInfo(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_repoProperties(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listFilesInRepo(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByName(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByRegex(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByCheckoutUser(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByLabel(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listSubrepos(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getMainlines(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistory(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean, jobject);
// The two objects at the end have the same type as the one before them, so the compiler can't
// notice if their order is changed. In fileHistoryByVersion two jint values take their place.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistoryByDaterange(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean, jobject, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistoryByVersion(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean, jobject, jint, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_branchProperties(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchActive(JNIEnv*, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchCacheOnDemand(JNIEnv*, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchFrozen(JNIEnv*, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchHidden(JNIEnv*, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchComment(JNIEnv*, jobject, jobject, jstring);
// The object comes before the strings here, unlike in most of the natives that take both.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_changeBranchType(JNIEnv*, jobject, jobject, jobject, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_changeWorkspaceOwner(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getStates(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCustomFields(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldText(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldInt(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jint);
// The value is a jdouble, 64 bits wide, though the name says Float. Declared as jfloat it would
// still link, and the native would read a value of the wrong width.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldFloat(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jdouble);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldDateTime(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldBool(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_moveFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_moveRepo(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rollbackFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_shareFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_shareRepository(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_breakShare(JNIEnv*, jobject, jobject, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_breakShareByRepo(JNIEnv*, jobject, jobject, jstring, jstring, jboolean);
// The fifth argument after the context is an object here and a string in getFileByLabel; the other
// arguments have the same types in both.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFileByTimestamp(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFileByLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jobject, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepo(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jobject, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepoByLabel(JNIEnv*, jobject, jobject, jstring, jstring, jobject, jstring, jboolean, jboolean);
// One argument longer than getRepoByLabel: where that one has a single string after the first
// object, this one has a flag and a second object. The two flags at the end are common to both, so
// a list copied from one to the other is off by one from there on.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepoByTimestamp(JNIEnv*, jobject, jobject, jstring, jstring, jobject, jboolean, jobject, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLabels(JNIEnv*, jobject, jobject, jboolean, jstring, jboolean);
// The small l is part of the symbol. A Java VM and the linker both look for the exact spelling, so
// the name can change only along with the Java method and the definition.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createlabel(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameLabel(JNIEnv*, jobject, jobject, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteLabel(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFileToLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addRepoToLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeFileFromLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeRepoFromLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCommittedChangelists(JNIEnv*, jobject, jobject, jint);
// Spelled with one t in Commited, while getCommittedChangelists above has two. Both spellings have
// to stay as the symbols have them, here and in the table.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCommitedChangelistsForUser(JNIEnv*, jobject, jobject, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getPendingChangelists(JNIEnv*, jobject, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getPendingChangelistsForUser(JNIEnv*, jobject, jobject, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteBranch(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteRepository(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranch(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean);
// The object stands first after the context, ahead of the strings. The label and snapshot forms
// take a string in that place.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromTimestamp(JNIEnv*, jobject, jobject, jobject, jstring, jstring, jboolean, jboolean);
// Another name with a small l, unlike rebaseFileFromLabel; the table entry has to repeat it letter
// for letter.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromlabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromSnapshot(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFile(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jboolean, jboolean, jstring);
// Here the object is the third argument after the context, not the first as in
// rebaseBranchFromTimestamp. The label and snapshot forms for a file have a string in that third
// place and are otherwise the same.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromTimestamp(JNIEnv*, jobject, jobject, jstring, jstring, jobject, jstring, jboolean, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromLabel(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jboolean, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromSnapshot(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jboolean, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createRepo(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreRepo(JNIEnv*, jobject, jobject, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameRepo(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jint);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteRepo(JNIEnv*, jobject, jobject, jstring, jstring, jboolean, jboolean, jint);
// The longest list of the table: eleven arguments after the context, ten strings with one object
// in seventh place. A swap of two strings would go unnoticed by the compiler.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addUser(JNIEnv*, jobject, jobject, jstring, jstring, jstring, jstring, jstring, jstring, jobject, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_retrieveUser(JNIEnv*, jobject, jobject, jstring);
}

namespace {

// Makes the entry's text and its function from one word, so the two can't drift apart:
// TMOX_NATIVE(getFile) gives the text "getFile" and the address of the function whose name ends in
// _getFile. A word with no declaration above fails to compile. A declaration without an entry
// compiles, but that native is then never picked.
#define TMOX_NATIVE(name) \
    fuzzjni::Native{#name, fuzzjni::Caller(&Java_com_corvane_tavrinmox_api_TMOXAPI_##name, "")}

// The table the first input byte indexes. It is built on the first call, and later calls return
// the same vector, so a size and an element taken from two separate calls belong together.
const std::vector<fuzzjni::Native>& Natives() {
    // The position of an entry is its number in the input, so the order matters to saved inputs:
    // an entry put in the middle makes later numbers pick other natives. With one added at the
    // end, bytes 0 to 91 keep their meaning, but byte 92, which wraps round to disconnect with the
    // present 92 entries, would pick the new one.
    static const std::vector<fuzzjni::Native> natives = {
    TMOX_NATIVE(disconnect),
    TMOX_NATIVE(getLastError),
    TMOX_NATIVE(getFile),
    TMOX_NATIVE(listRootRepo),
    TMOX_NATIVE(getBranches),
    TMOX_NATIVE(addFile),
    TMOX_NATIVE(addDirectory),
    TMOX_NATIVE(checkin),
    TMOX_NATIVE(checkout),
    TMOX_NATIVE(undoCheckout),
    TMOX_NATIVE(setState),
    TMOX_NATIVE(createBranch),
    TMOX_NATIVE(createBranchFromTimestamp),
    TMOX_NATIVE(createBranchFromLabel),
    TMOX_NATIVE(renameBranch),
    TMOX_NATIVE(removeBranch),
    TMOX_NATIVE(restoreBranch),
    TMOX_NATIVE(createChangelist),
    TMOX_NATIVE(commitChangelist),
    TMOX_NATIVE(fileCheckoutInfo),
    TMOX_NATIVE(fileProperties),
    TMOX_NATIVE(fileShareInfo),
    TMOX_NATIVE(repoProperties),
    TMOX_NATIVE(listFilesInRepo),
    TMOX_NATIVE(searchFilesByName),
    TMOX_NATIVE(searchFilesByRegex),
    TMOX_NATIVE(searchFilesByCheckoutUser),
    TMOX_NATIVE(searchFilesByLabel),
    TMOX_NATIVE(listSubrepos),
    TMOX_NATIVE(getMainlines),
    TMOX_NATIVE(fileHistory),
    TMOX_NATIVE(fileHistoryByDaterange),
    TMOX_NATIVE(fileHistoryByVersion),
    TMOX_NATIVE(branchProperties),
    TMOX_NATIVE(setBranchActive),
    TMOX_NATIVE(setBranchCacheOnDemand),
    TMOX_NATIVE(setBranchFrozen),
    TMOX_NATIVE(setBranchHidden),
    TMOX_NATIVE(setBranchComment),
    TMOX_NATIVE(changeBranchType),
    TMOX_NATIVE(changeWorkspaceOwner),
    TMOX_NATIVE(getStates),
    TMOX_NATIVE(getCustomFields),
    TMOX_NATIVE(setCustomFieldText),
    TMOX_NATIVE(setCustomFieldInt),
    TMOX_NATIVE(setCustomFieldFloat),
    TMOX_NATIVE(setCustomFieldDateTime),
    TMOX_NATIVE(setCustomFieldBool),
    TMOX_NATIVE(restoreFile),
    TMOX_NATIVE(renameFile),
    TMOX_NATIVE(moveFile),
    TMOX_NATIVE(moveRepo),
    TMOX_NATIVE(rollbackFile),
    TMOX_NATIVE(deleteFile),
    TMOX_NATIVE(shareFile),
    TMOX_NATIVE(shareRepository),
    TMOX_NATIVE(breakShare),
    TMOX_NATIVE(breakShareByRepo),
    TMOX_NATIVE(getFileByTimestamp),
    TMOX_NATIVE(getFileByLabel),
    TMOX_NATIVE(getRepo),
    TMOX_NATIVE(getRepoByLabel),
    TMOX_NATIVE(getRepoByTimestamp),
    TMOX_NATIVE(getLabels),
    TMOX_NATIVE(createlabel),
    TMOX_NATIVE(renameLabel),
    TMOX_NATIVE(deleteLabel),
    TMOX_NATIVE(addFileToLabel),
    TMOX_NATIVE(addRepoToLabel),
    TMOX_NATIVE(removeFileFromLabel),
    TMOX_NATIVE(removeRepoFromLabel),
    TMOX_NATIVE(getCommittedChangelists),
    TMOX_NATIVE(getCommitedChangelistsForUser),
    TMOX_NATIVE(getPendingChangelists),
    TMOX_NATIVE(getPendingChangelistsForUser),
    TMOX_NATIVE(promoteBranch),
    TMOX_NATIVE(promoteFile),
    TMOX_NATIVE(promoteRepository),
    TMOX_NATIVE(rebaseBranch),
    TMOX_NATIVE(rebaseBranchFromTimestamp),
    TMOX_NATIVE(rebaseBranchFromlabel),
    TMOX_NATIVE(rebaseBranchFromSnapshot),
    TMOX_NATIVE(rebaseFile),
    TMOX_NATIVE(rebaseFileFromTimestamp),
    TMOX_NATIVE(rebaseFileFromLabel),
    TMOX_NATIVE(rebaseFileFromSnapshot),
    TMOX_NATIVE(createRepo),
    TMOX_NATIVE(restoreRepo),
    TMOX_NATIVE(renameRepo),
    TMOX_NATIVE(deleteRepo),
    TMOX_NATIVE(addUser),
    TMOX_NATIVE(retrieveUser),
    };
    // The vector lives until the process exits and is never changed, so callers may keep
    // references to its entries.
    return natives;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input and before any native is called, because the working folder
    // and standard output belong to the whole process. A failure is remembered too: every later
    // input then returns at the check below without reaching a native.
    static const bool ready = [] {
        // What the C interface writes lands in a folder of the target's own;
        // the exception lines the natives print are not read.
        if (::chdir(fuzztmp::Folder("fuzz_java_natives").c_str()) != 0) return false;
        // The path is absolute, so the change of folder just before doesn't affect it. If the open
        // fails, standard output stays as it was and the run goes on; only a failed change of
        // folder stops the target.
        const int null = ::open("/dev/null", O_WRONLY);
        // Only descriptor 1 is redirected. Standard error stays open, because the reports of the
        // fuzzer and the sanitizers go there.
        if (null >= 0) ::dup2(null, 1);
        return true;
    }();
    if (!ready || size < 2 || size > (1u << 12)) return 0;
    // The remainder makes each byte value valid. With 92 entries, byte 255 gives 255 - 184 = 71,
    // which is getCommittedChangelists. Entries 0 to 71 are reached by three byte values each, the
    // other twenty by two. One byte can tell no more than 256 entries apart.
    const fuzzjni::Native& native = Natives()[data[0] % Natives().size()];
    // Built afresh for each input, so one run's answers depend on its own bytes and a crash can be
    // repeated from the saved input alone. The size check above keeps size - 2 from wrapping
    // round.
    fuzzjni::Env e(data + 2, size - 2);
    native.call(e, data[1] == 0 ? nullptr : e.env(), native.name);
    // No result is compared here: a native that returns at all has passed, and a failure shows by
    // ending the process. To libFuzzer 0 means the input may be kept, also for the ones skipped
    // above.
    return 0;
}
