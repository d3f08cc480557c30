// The Java interface of libtmoxapi: the native methods of repositories
// (create, restore, rename, remove) and users (add, take over from the
// global directory). Each one reads the Java context and arguments into
// their C forms, calls one tmox_ function, writes the context back and
// answers a result object (tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createRepo(JNIEnv* env, jobject self,
                                                                            jobject contextObject,
                                                                            jstring parentRepository,
                                                                            jstring newRepositoryName,
                                                                            jstring comment, jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // The parent and the new name are passed as separate texts and are not joined into a path
        // here.
        BorrowedText parentText(env, parentRepository), nameText(env, newRepositoryName), commentText(env, comment);
        // The changelist id is signed in Java and unsigned in C. An id of 12 stays 12, while -1
        // would reach the C call as 4294967295; the rename and delete methods convert it the same
        // way.
        return tmox_create_repo(context, parentText.get(), nameText.get(), commentText.get(),
                                static_cast<unsigned int>(changelistId));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreRepo(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jstring repositoryPath,
                                                                             jstring comment,
                                                                             jboolean recursive) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText pathText(env, repositoryPath), commentText(env, comment);
        // Unlike create, rename and delete, restoring takes no changelist id, so the call ends
        // with the recursive flag.
        return tmox_restore_repo(context, pathText.get(), commentText.get(), Flag(recursive));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameRepo(JNIEnv* env, jobject self,
                                                                            jobject contextObject,
                                                                            jstring repositoryPath,
                                                                            jstring newName, jstring comment,
                                                                            jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText pathText(env, repositoryPath), nameText(env, newName), commentText(env, comment);
        // The existing repository is given by its path and comes first; the new name is a separate
        // text after it. The two have the same type, so their order is kept by position alone.
        return tmox_rename_repo(context, pathText.get(), nameText.get(), commentText.get(),
                                static_cast<unsigned int>(changelistId));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteRepo(JNIEnv* env, jobject self,
                                                                            jobject contextObject,
                                                                            jstring repositoryPath,
                                                                            jstring comment, jboolean destroy,
                                                                            jboolean force, jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText pathText(env, repositoryPath), commentText(env, comment);
        // Destroy and force are neighbours of the same type, and exchanging them would compile. As
        // they alter how a deletion is carried out, keep their order equal in the Java
        // declaration, this signature and the C call.
        return tmox_delete_repo(context, pathText.get(), commentText.get(), Flag(destroy), Flag(force),
                                static_cast<unsigned int>(changelistId));
    });
}

// The e-mail type is read right after the context; a null constant gives
// -100 without the C call.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addUser(
    JNIEnv* env, jobject self, jobject contextObject, jstring userName, jstring password, jstring firstName,
    jstring lastName, jstring initials, jstring companyName, jobject emailType, jstring emailAddress,
    jstring phoneNumber, jstring companyAddress, jstring note) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // The starting value only gives the helper something defined to write over. It is no
        // fallback: when the type can't be read, the next line returns before the value is used.
        TMOXEmailType type = TMOX_EMAIL_INTERNET;
        // The cast to int keeps this return of the same type as the C call's answer at the end,
        // which a lambda without a declared return type requires. Returning here also means that
        // none of the ten texts below has been read yet.
        if (!jni_GetEmailType(env, emailType, &type)) return int(TMOX_INVALID_PARAMETER);
        // Ten texts are declared in the order of the Java arguments, with the e-mail type left out
        // because it is an enum object and was converted above.
        BorrowedText userText(env, userName), passwordText(env, password), firstText(env, firstName),
            lastText(env, lastName), initialsText(env, initials), companyText(env, companyName),
            emailText(env, emailAddress), phoneText(env, phoneNumber), addressText(env, companyAddress),
            noteText(env, note);
        // The converted type goes between the company name and the e-mail address. The texts
        // around it all have one type, so only their order ties a value to its field; a new
        // argument must be added at the same place in both the Java declaration and the C
        // function.
        return tmox_add_user(context, userText.get(), passwordText.get(), firstText.get(), lastText.get(),
                             initialsText.get(), companyText.get(), type, emailText.get(), phoneText.get(),
                             addressText.get(), noteText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_retrieveUser(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring userName) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // Only the user name is sent. The other details that addUser asks its caller for are not
        // arguments here.
        BorrowedText userText(env, userName);
        return tmox_retrieve_user(context, userText.get());
    });
}

}  // extern "C"
