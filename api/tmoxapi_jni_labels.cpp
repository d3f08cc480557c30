// The Java interface of libtmoxapi: the native methods of labels (list,
// create, rename, delete, label and unlabel files and repositories) and of
// the changelist listings, with their result objects. Each one reads the
// Java context and arguments into their C forms, calls one tmox_ function,
// writes the context back and answers a result object (tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

namespace {

// The four strings are positional: the result class, the element class, then the names of the
// result's array and count fields. They are all plain text, so two swapped entries still compile
// and only show up when a listing runs. TMOX_JAVA_PACKAGE has to be a string literal ending in its
// separator, because the compiler joins adjacent literals into one class name.
const ListShape kLabels = {TMOX_JAVA_PACKAGE "TMOXGetLabelsResult", TMOX_JAVA_PACKAGE "TMOXLabel", "labels",
                           "numOfLabels"};
// The array field is called "list" here, not "changelists" as the labels shape might suggest. The
// four changelist listings share this shape through ChangelistQuery, so a change here reaches each
// of them.
const ListShape kChangelists = {TMOX_JAVA_PACKAGE "TMOXGetChangelistsResult", TMOX_JAVA_PACKAGE "TMOXChangelist",
                                "list", "numOfChangelists"};

// Turns one C label record into a Java object; getLabels hands it to ListQuery as the element
// converter. Fields are addressed by name in strings, so renaming a field in the Java class must
// be repeated here by hand, as the C++ compiler can't check it. What goes back to the caller is
// decided by Finished, which gets the object together with the writer that filled it.
jobject jni_AllocateTMOXLabel(JNIEnv* env, const TMOXLabel& label) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXLabel");
    // The check comes before the FieldWriter is built, so the writer is never given a null object.
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Bool("bIsHidden", label.bIsHidden);
    f.Bool("bIsGlobal", label.bIsGlobal);
    f.String("name", label.name);
    f.String("branchName", label.branchName);
    f.String("description", label.description);
    f.String("owner", label.owner);
    f.Date("datetimeCreated", label.datetimeCreated);
    return Finished(env, object, f);
}

// Converts one file entry of a changelist. It is called from the array built in
// jni_AllocateTMOXChangelist rather than from a listing directly, so a null answer here is an
// element that failed, not a whole query that failed.
jobject jni_AllocateTMOXChangelistFile(JNIEnv* env, const ChangelistFile& file) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXChangelistFile");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("version", file.version);
    f.String("repository", file.repository);
    f.String("name", file.name);
    f.String("action", file.action);
    f.String("comment", file.comment);
    return Finished(env, object, f);
}

// The changelist's actions stay the changelist record's; an array that
// failed to build leaves "files" null.
jobject jni_AllocateTMOXChangelist(JNIEnv* env, const Changelist& changelist) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXChangelist");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    // This count is copied from the record, not taken from the array built below. When that array
    // fails and "files" is left null, the object's "numOfFiles" has still been given the record's
    // number.
    f.Int("numOfFiles", changelist.numOfFiles);
    // Java has no unsigned int, so the id travels in a signed 32-bit one. An unsigned value such
    // as 4294967295 would appear in Java as -1, and the unsigned casts on the changelistId
    // arguments of the repository methods turn such a value back.
    f.Int("changeListID", static_cast<int>(changelist.changeListID));
    f.String("name", changelist.name);
    f.String("branchName", changelist.branchName);
    f.String("user", changelist.user);
    f.String("computer", changelist.computer);
    f.Date("createdTimestamp", changelist.createdTimestamp);
    // The nested array has to exist before it can be stored, so it is built here and written as
    // the last field. The record's numOfFiles sets its length, and the callback converts an entry
    // by dereferencing its pointer. With numOfFiles at 3, the files array must therefore hold
    // three usable ChangelistFile pointers.
    jobjectArray files = BuildObjectArray(
        env, TMOX_JAVA_PACKAGE "TMOXChangelistFile", changelist.files, changelist.numOfFiles, true,
        [&](ChangelistFile* file) { return jni_AllocateTMOXChangelistFile(env, *file); });
    // An object array field is looked up by its JNI descriptor, "[L", then the class name with
    // slashes, then ";". The class must be the one the array was built with above; a missing
    // semicolon or a dotted name would make the field lookup fail.
    f.Object("files", "[L" TMOX_JAVA_PACKAGE "TMOXChangelistFile;", files, false);
    return Finished(env, object, f);
}

// The four changelist listings.
template <typename Call>
jobject ChangelistQuery(JNIEnv* env, jobject self, jobject contextObject, Call call) {
    // Binds the four things that must agree for a changelist listing: the C record type, the Java
    // shape, the converter and the function that frees the list. The caller supplies only the C
    // call, which takes the context and the addresses for the list and its count. A listing of
    // another record type needs its own set, as getLabels has, since freeing with the wrong
    // function would mismatch the allocation.
    return ListQuery<Changelist>(env, self, contextObject, kChangelists, call, jni_AllocateTMOXChangelist,
                                 tmox_free_changelist_list);
}

}  // namespace

extern "C" {

// JNI's default lookup finds a native method by this exact symbol: "Java_", the package and class
// with underscores for dots, then the method name. Renaming the function, the Java method or its
// package on one side only compiles but ends in an UnsatisfiedLinkError at the first call.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLabels(JNIEnv* env, jobject self,
                                                                           jobject contextObject,
                                                                           jboolean includeHidden,
                                                                           jstring ownerName,
                                                                           jboolean onlyGlobal) {
    // The lambda captures by reference and uses env, which JNI ties to the calling thread. It must
    // therefore run on this thread and before the native method returns, and must not be stored
    // for later.
    return ListQuery<TMOXLabel>(
        env, self, contextObject, kLabels,
        [&](TMOXContext* context, TMOXLabel*** labels, int* count) {
            // The text lives inside the lambda, so it covers the C call and ends with it. A
            // pointer from get() must not be kept beyond that point.
            BorrowedText ownerText(env, ownerName);
            // The owner name sits between the two flags. Both flags go through Flag, so exchanging
            // includeHidden and onlyGlobal would still compile and quietly change which labels are
            // asked for.
            return tmox_get_labels(context, Flag(includeHidden), ownerText.get(), Flag(onlyGlobal), labels,
                                   count);
        },
        jni_AllocateTMOXLabel, tmox_free_labellist);
}

// The symbol has a lower-case "l" in "createlabel", unlike renameLabel and deleteLabel. JNI names
// are case-sensitive, so the spelling has to stay equal to the Java declaration.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createlabel(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jstring labelName,
                                                                             jstring description,
                                                                             jboolean global, jboolean hidden) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, labelName), descriptionText(env, description);
        // Global comes before hidden here, while jni_AllocateTMOXLabel writes hidden first. Take
        // the order from this call and not from the record when changing either.
        return tmox_create_label(context, nameText.get(), descriptionText.get(), Flag(global), Flag(hidden));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameLabel(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jstring oldName, jstring newName) {
    // ResultOf is the counterpart of ListQuery for calls that produce no list: the lambda gets the
    // C context and answers only the call's code, from which the result object is made.
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText oldText(env, oldName), newText(env, newName);
        // The old name goes first. Both arguments have the same type, so a swap would compile and
        // ask for the rename in the opposite direction.
        return tmox_rename_label(context, oldText.get(), newText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteLabel(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jstring labelName) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, labelName);
        return tmox_delete_label(context, nameText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFileToLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring label,
    jstring comment, jint version) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // Declaring the four texts together keeps them alive until the return expression has
        // finished. Calling get() on a temporary and storing the pointer would leave it dangling
        // before the C call.
        BorrowedText repositoryText(env, repository), nameText(env, fileName), labelText(env, label),
            commentText(env, comment);
        // The version is a signed jint in Java and unsigned in C. Positive values pass unchanged,
        // 7 as 7, while -1 would arrive as 4294967295.
        return tmox_add_file_to_label(context, repositoryText.get(), nameText.get(), labelText.get(),
                                      commentText.get(), static_cast<unsigned int>(version));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addRepoToLabel(JNIEnv* env, jobject self,
                                                                                jobject contextObject,
                                                                                jstring repository,
                                                                                jstring label, jstring comment,
                                                                                jboolean recursive) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), labelText(env, label), commentText(env, comment);
        // Without a file name the label moves up to second place, directly after the repository.
        // Copying the argument list of addFileToLabel would shift each later text by one position.
        return tmox_add_repo_to_label(context, repositoryText.get(), labelText.get(), commentText.get(),
                                      Flag(recursive));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeFileFromLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring label,
    jstring comment) {
    // Removal takes no version, unlike addFileToLabel: the file is named by repository, name and
    // label alone.
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), labelText(env, label),
            commentText(env, comment);
        return tmox_remove_file_from_label(context, repositoryText.get(), nameText.get(), labelText.get(),
                                           commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeRepoFromLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring label, jstring comment,
    jboolean recursive) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), labelText(env, label), commentText(env, comment);
        // The arguments mirror tmox_add_repo_to_label exactly, so the two calls differ in one word
        // only and are easily confused when edited.
        return tmox_remove_repo_from_label(context, repositoryText.get(), labelText.get(), commentText.get(),
                                           Flag(recursive));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCommittedChangelists(JNIEnv* env,
                                                                                         jobject self,
                                                                                         jobject contextObject,
                                                                                         jint page) {
    return ChangelistQuery(env, self, contextObject, [&](TMOXContext* context, Changelist*** list, int* count) {
        // The page is handed on as it came from Java, with no adjustment or check, so the
        // numbering and the treatment of zero or negative pages are those of the C function.
        return tmox_get_committed_changelists(context, page, list, count);
    });
}

// "Commited" is written with one "t" here, but with two in getCommittedChangelists and in the C
// function below. The symbol must match the Java method letter for letter, so correcting it on
// this side alone would break the link.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCommitedChangelistsForUser(
    JNIEnv* env, jobject self, jobject contextObject, jstring userName, jint page) {
    return ChangelistQuery(env, self, contextObject, [&](TMOXContext* context, Changelist*** list, int* count) {
        BorrowedText userText(env, userName);
        return tmox_get_committed_changelists_for_user(context, userText.get(), page, list, count);
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getPendingChangelists(JNIEnv* env,
                                                                                       jobject self,
                                                                                       jobject contextObject) {
    // The pending listings have no page argument, so one call asks for the whole list.
    return ChangelistQuery(env, self, contextObject, [&](TMOXContext* context, Changelist*** list, int* count) {
        return tmox_get_pending_changelists(context, list, count);
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getPendingChangelistsForUser(
    JNIEnv* env, jobject self, jobject contextObject, jstring userName) {
    return ChangelistQuery(env, self, contextObject, [&](TMOXContext* context, Changelist*** list, int* count) {
        BorrowedText userText(env, userName);
        // The user name comes straight after the context and before the two output addresses, the
        // same place it has in the committed listing, where the page follows it.
        return tmox_get_pending_changelists_for_user(context, userText.get(), list, count);
    });
}

}  // extern "C"
