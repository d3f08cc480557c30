// The Java interface of libtmoxapi: the native methods of the file
// operations (restore, rename, move, roll back, remove, share, break share)
// and of the gets beside getFile (by label, as of a time, whole
// repositories). Each one reads the Java context and arguments into their C
// forms, calls one tmox_ function, writes the context back and answers a
// result object (tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

namespace {

// The gets: the date of the dated forms, then the timestamp type, read
// before anything else; a failed read (a null date too) gives -100 without
// the C call.
template <typename Call>
int RunGet(JNIEnv* env, jobject self, jobject contextObject, bool dated, jobject date, jobject timestampType,
           Call call) {
    return RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int64_t seconds = 0;
        TMOXTimestampType type = TMOX_TIMESTAMP_CURRENT;
        if ((dated && !jni_GetTimestamp(env, date, &seconds)) || !jni_GetTimestampType(env, timestampType, &type))
            return int(TMOX_INVALID_PARAMETER);
        return call(context, seconds, type);
    });
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreFile(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jstring repository, jstring fileName,
                                                                             jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment);
        return tmox_restore_file(context, repositoryText.get(), nameText.get(), commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring oldName, jstring newName,
    jstring comment, jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), oldText(env, oldName), newText(env, newName),
            commentText(env, comment);
        return tmox_rename_file(context, repositoryText.get(), oldText.get(), newText.get(), commentText.get(),
                                static_cast<unsigned int>(changelistId));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_moveFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring sourceRepository, jstring fileName,
    jstring destinationRepository, jstring comment, jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText sourceText(env, sourceRepository), nameText(env, fileName),
            destinationText(env, destinationRepository), commentText(env, comment);
        return tmox_move_file(context, sourceText.get(), nameText.get(), destinationText.get(),
                              commentText.get(), static_cast<unsigned int>(changelistId));
    });
}

// A repository's move takes no changelist; the Java method's int is not
// used.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_moveRepo(JNIEnv* env, jobject self,
                                                                          jobject contextObject,
                                                                          jstring repositoryPath,
                                                                          jstring destinationRepository,
                                                                          jstring comment, jint) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText pathText(env, repositoryPath), destinationText(env, destinationRepository),
            commentText(env, comment);
        return tmox_move_repo(context, pathText.get(), destinationText.get(), commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rollbackFile(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring repository,
                                                                              jstring fileName, jstring comment,
                                                                              jint version) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment);
        return tmox_rollback_file(context, repositoryText.get(), nameText.get(), commentText.get(),
                                  static_cast<unsigned int>(version));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_deleteFile(JNIEnv* env, jobject self,
                                                                            jobject contextObject,
                                                                            jstring repository, jstring fileName,
                                                                            jstring comment, jboolean destroy,
                                                                            jint changelistId) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment);
        return tmox_delete_file(context, repositoryText.get(), nameText.get(), commentText.get(), Flag(destroy),
                                static_cast<unsigned int>(changelistId));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_shareFile(JNIEnv* env, jobject self,
                                                                           jobject contextObject,
                                                                           jstring sourceRepository,
                                                                           jstring fileName,
                                                                           jstring destinationRepository,
                                                                           jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText sourceText(env, sourceRepository), nameText(env, fileName),
            destinationText(env, destinationRepository), commentText(env, comment);
        return tmox_share_file(context, sourceText.get(), nameText.get(), destinationText.get(),
                               commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_shareRepository(
    JNIEnv* env, jobject self, jobject contextObject, jstring sourceRepository, jstring destinationRepository,
    jstring comment, jboolean recursive) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText sourceText(env, sourceRepository), destinationText(env, destinationRepository),
            commentText(env, comment);
        return tmox_share_repository(context, sourceText.get(), destinationText.get(), commentText.get(),
                                     Flag(recursive));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_breakShare(JNIEnv* env, jobject self,
                                                                            jobject contextObject,
                                                                            jstring repository, jstring fileName,
                                                                            jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment);
        return tmox_break_share(context, repositoryText.get(), nameText.get(), commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_breakShareByRepo(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring repository,
                                                                                  jstring comment,
                                                                                  jboolean recursive) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), commentText(env, comment);
        return tmox_break_share_by_repo(context, repositoryText.get(), commentText.get(), Flag(recursive));
    });
}

// The version got starts at 0.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFileByTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jobject timestamp, jobject timestampType, jboolean makeWritable) {
    unsigned int got = 0;
    int code = RunGet(env, self, contextObject, true, timestamp, timestampType,
                      [&](TMOXContext* context, int64_t seconds, TMOXTimestampType type) {
                          BorrowedText repositoryText(env, repository), nameText(env, fileName),
                              folderText(env, localDirectory);
                          return tmox_get_file_by_timestamp(context, repositoryText.get(), nameText.get(),
                                                            folderText.get(), seconds, type, &got,
                                                            Flag(makeWritable));
                      });
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFileByLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jobject timestampType, jstring label, jboolean makeWritable) {
    unsigned int got = 0;
    int code = RunGet(env, self, contextObject, false, nullptr, timestampType,
                      [&](TMOXContext* context, int64_t, TMOXTimestampType type) {
                          BorrowedText repositoryText(env, repository), nameText(env, fileName),
                              folderText(env, localDirectory), labelText(env, label);
                          return tmox_get_file_by_label(context, repositoryText.get(), nameText.get(),
                                                        folderText.get(), type, labelText.get(), &got,
                                                        Flag(makeWritable));
                      });
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepo(JNIEnv* env, jobject self,
                                                                         jobject contextObject, jstring repository,
                                                                         jstring localDirectory,
                                                                         jboolean recursive,
                                                                         jobject timestampType,
                                                                         jboolean makeWritable) {
    int code = RunGet(env, self, contextObject, false, nullptr, timestampType,
                      [&](TMOXContext* context, int64_t, TMOXTimestampType type) {
                          BorrowedText repositoryText(env, repository), folderText(env, localDirectory);
                          return tmox_get_repo(context, repositoryText.get(), folderText.get(), Flag(recursive),
                                               type, Flag(makeWritable));
                      });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepoByLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localDirectory,
    jobject timestampType, jstring label, jboolean recursive, jboolean makeWritable) {
    int code = RunGet(env, self, contextObject, false, nullptr, timestampType,
                      [&](TMOXContext* context, int64_t, TMOXTimestampType type) {
                          BorrowedText repositoryText(env, repository), folderText(env, localDirectory),
                              labelText(env, label);
                          return tmox_get_repo_by_label(context, repositoryText.get(), folderText.get(), type,
                                                        labelText.get(), Flag(recursive), Flag(makeWritable));
                      });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getRepoByTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localDirectory,
    jobject timestamp, jboolean recursive, jobject timestampType, jboolean makeWritable,
    jboolean includeRemoved) {
    int code = RunGet(env, self, contextObject, true, timestamp, timestampType,
                      [&](TMOXContext* context, int64_t seconds, TMOXTimestampType type) {
                          BorrowedText repositoryText(env, repository), folderText(env, localDirectory);
                          return tmox_get_repo_by_timestamp(context, repositoryText.get(), folderText.get(),
                                                            seconds, Flag(recursive), type, Flag(makeWritable),
                                                            Flag(includeRemoved));
                      });
    return jni_AllocateTMOXResult(env, code);
}

}  // extern "C"
