// The Java interface of libtmoxapi: the native methods of
// com.corvane.tavrinmox.api.TMOXAPI for connecting, getting, adding, check-in
// and check-out, branches, changelists and the queries. Each one reads the
// Java context and arguments into their C forms, calls one tmox_ function,
// writes the context back and answers a result object (tmoxapi_jni.h).
#include <cstring>

#include "api/CMOXAPIApp.h"
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

namespace {

// connect and connectRSA: an unreadable context object connects an empty
// context (nothing to write back); the cookie starts at 0.
jobject ConnectRsa(JNIEnv* env, jobject self, jstring host, jint port, jstring rsaKey, jstring username,
                   jstring password, jobject contextObject) {
    int code = EntryCheck(env, self, contextObject);
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXResult(env, code) : nullptr;
    BorrowedText hostText(env, host), keyText(env, rsaKey), userText(env, username),
        passwordText(env, password);
    {
        JavaContext context(env, contextObject);
        context.get()->size = kContextSize;
        context.get()->cookie = 0;
        code = tmox_connect_rsa(hostText.get(), port, keyText.get(), userText.get(), passwordText.get(),
                                context.get());
    }
    return jni_AllocateTMOXResult(env, code);
}

const ListShape kFiles = {TMOX_JAVA_PACKAGE "TMOXSearchFileResult", TMOX_JAVA_PACKAGE "TMOXFile", "files",
                          "numOfFiles"};
const ListShape kRepos = {TMOX_JAVA_PACKAGE "TMOXRepoListResult", TMOX_JAVA_PACKAGE "TMOXRepo", "repos",
                          "numOfRepos"};
const ListShape kHistory = {TMOX_JAVA_PACKAGE "TMOXFileHistoryResult", TMOX_JAVA_PACKAGE "TMOXFileHistoryItem",
                            "historyItems", "numOfHistoryItems"};

// The file listing and searches: one String argument.
template <typename Call>
jobject FileQuery(JNIEnv* env, jobject self, jobject contextObject, jstring argument, Call call) {
    return ListQuery<TMOXFile>(
        env, self, contextObject, kFiles,
        [&](TMOXContext* context, TMOXFile*** files, int* count) {
            BorrowedText text(env, argument);
            return call(context, text.get(), files, count);
        },
        jni_AllocateTMOXFile, tmox_free_file_propslist);
}

// A history item object as soon as it exists, whatever became of its
// fields.
jobject jni_AllocateTMOXFileHistoryItem(JNIEnv* env, const FileHistoryItem& item) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXFileHistoryItem");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("actionVersion", item.actionVersion);
    f.Int("version", item.version);
    f.String("actionBranch", item.actionBranch);
    f.String("comment", item.comment);
    f.String("username", item.username);
    f.Date("date", item.date);
    f.Enum("action", TMOX_JAVA_PACKAGE "TMOXAPI$eFileAction", item.action);
    return object;
}

// The three history forms: the action read first, then the range (range()
// reads what its form takes), then the texts; a failed read gives -100.
template <typename Range, typename Call>
jobject HistoryQuery(JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
                     jobject action, Range range, Call call) {
    return ListQuery<FileHistoryItem>(
        env, self, contextObject, kHistory,
        [&](TMOXContext* context, FileHistoryItem*** items, int* count) {
            TMOXFileAction value = TMOX_ACTION_ANY;
            if (!jni_GetFileActionObject(env, action, &value) || !range()) return int(TMOX_INVALID_PARAMETER);
            BorrowedText repositoryText(env, repository), nameText(env, fileName);
            return call(context, repositoryText.get(), nameText.get(), value, items, count);
        },
        jni_AllocateTMOXFileHistoryItem, tmox_free_history_itemlist);
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connect(JNIEnv* env, jobject self,
                                                                         jstring host, jint port,
                                                                         jstring username, jstring password,
                                                                         jobject context) {
    return ConnectRsa(env, self, host, port, nullptr, username, password, context);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connectRSA(JNIEnv* env, jobject self,
                                                                            jstring host, jint port,
                                                                            jstring rsaKey, jstring username,
                                                                            jstring password,
                                                                            jobject context) {
    return ConnectRsa(env, self, host, port, rsaKey, username, password, context);
}

// Options that cannot be read whole are dropped: the empty record is refused
// by the C function as invalid parameters.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connectExt(JNIEnv* env, jobject self,
                                                                            jobject optionsObject,
                                                                            jobject contextObject) {
    int code = EntryCheck(env, self, contextObject);
    if (code == TMOX_SUCCESS && !optionsObject) code = TMOX_INVALID_PARAMETER;
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXResult(env, code) : nullptr;
    TMOXConnectOptions options;
    if (!jni_GetConnectOptions(env, optionsObject, &options)) {
        free_TMOXConnectOptions(&options);
        std::memset(&options, 0, sizeof options);
        options.size = kConnectOptionsSize;
    }
    {
        JavaContext context(env, contextObject);
        context.get()->size = kContextSize;
        context.get()->cookie = 0;
        code = tmox_connect_ext(&options, context.get());
    }
    free_TMOXConnectOptions(&options);
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT void JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_disconnect(JNIEnv* env, jobject self,
                                                                         jobject contextObject) {
    if (!env || !self || !contextObject) return;
    JavaContext context(env, contextObject);
    if (context.read()) tmox_disconnect(context.get());
}

JNIEXPORT jstring JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLastError(JNIEnv* env, jobject,
                                                                              jint code) {
    char* text = tmox_get_last_error(code);
    jstring result = env ? NewJavaString(env, text) : nullptr;
    tmox_free_string(text);
    return result;
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jobject timestampType, jint version, jboolean makeWritable) {
    unsigned int got = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        TMOXTimestampType type = TMOX_TIMESTAMP_CURRENT;
        if (!jni_GetTimestampType(env, timestampType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, fileName),
            folderText(env, localDirectory);
        got = static_cast<unsigned int>(version);
        return tmox_get_file(context, repositoryText.get(), nameText.get(), folderText.get(), type, &got,
                             makeWritable ? 1 : 0);
    });
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listRootRepo(JNIEnv* env, jobject self,
                                                                              jobject contextObject) {
    char* rootRepo = nullptr;
    int code = RunWithContext(env, self, contextObject,
                              [&](TMOXContext* context) { return tmox_list_root_repo(context, &rootRepo); });
    return jni_AllocateTMOXListRootRepoResult(env, code, rootRepo);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getBranches(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jboolean allBranches) {
    TMOXBranch** branches = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_get_branches(context, allBranches ? 1 : 0, &branches, &count);
    });
    return jni_AllocateTMOXGetBranchesResult(env, code, branches, count);
}

// A file type the options name but this library cannot read (null, or a
// constant past the C file types, as a newer class may hold) fails the
// call, and nothing is added: with the type left cleared the file would be
// added as text. Other members not read stay cleared, and the call goes on.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localFile, jstring comment,
    jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), fileText(env, localFile), commentText(env, comment);
        AddOptions options;
        bool typeRefused = false;
        if (optionsObject) jni_GetAddOptions(env, optionsObject, &options, &typeRefused);
        if (typeRefused) {
            free_AddOptions(&options);
            CMOXAPIApp::Instance().SetLastError("The add options name no file type this library knows.");
            return int(TMOX_INVALID_PARAMETER);
        }
        int result =
            tmox_add_file(context, repositoryText.get(), fileText.get(), commentText.get(),
                          optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_AddOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addDirectory(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localDirectory,
    jstring comment, jboolean recursive, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), folderText(env, localDirectory),
            commentText(env, comment);
        return tmox_add_directory(context, repositoryText.get(), folderText.get(), commentText.get(),
                                  recursive ? 1 : 0, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkin(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localFilePath,
    jstring comment, jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), pathText(env, localFilePath), commentText(env, comment);
        CheckinOptions options;
        if (optionsObject) jni_GetCheckinOptions(env, optionsObject, &options);
        int result =
            tmox_checkin(context, repositoryText.get(), pathText.get(), commentText.get(),
                         optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_CheckinOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkout(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jstring comment, jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName),
            folderText(env, localDirectory), commentText(env, comment);
        CheckoutOptions options;
        if (optionsObject) jni_GetCheckoutOptions(env, optionsObject, &options);
        return tmox_checkout(context, repositoryText.get(), nameText.get(), folderText.get(),
                             commentText.get(), optionsObject ? &options : nullptr,
                             static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_undoCheckout(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring repository,
                                                                              jstring fileName,
                                                                              jobject optionsObject) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName);
        UndoCheckoutOptions options;
        if (optionsObject) jni_GetUndoCheckoutOptions(env, optionsObject, &options);
        return tmox_undo_checkout(context, repositoryText.get(), nameText.get(),
                                  optionsObject ? &options : nullptr);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setState(JNIEnv* env, jobject self,
                                                                          jobject contextObject,
                                                                          jstring repository,
                                                                          jstring fileName, jstring comment,
                                                                          jstring state) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment),
            stateText(env, state);
        return tmox_set_state(context, repositoryText.get(), nameText.get(), commentText.get(),
                              stateText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranch(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jstring comment, jobject branchType, jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), commentText(env, comment);
        return tmox_create_branch(context, repositoryText.get(), nameText.get(), commentText.get(), type,
                                  copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jobject timestamp, jboolean includeRemoved, jstring comment, jobject branchType,
    jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        int64_t seconds = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type) || !jni_GetTimestamp(env, timestamp, &seconds))
            return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), commentText(env, comment);
        return tmox_create_branch_from_timestamp(context, repositoryText.get(), nameText.get(), seconds,
                                                 includeRemoved ? 1 : 0, commentText.get(), type,
                                                 copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jstring label, jboolean includeRemoved, jstring comment, jobject branchType, jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), labelText(env, label),
            commentText(env, comment);
        return tmox_create_branch_from_label(context, repositoryText.get(), nameText.get(), labelText.get(),
                                             includeRemoved ? 1 : 0, commentText.get(), type,
                                             copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameBranch(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring newBranchName,
                                                                              jstring comment) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, newBranchName), commentText(env, comment);
        return tmox_rename_branch(context, nameText.get(), commentText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeBranch(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring comment,
                                                                              jboolean destroy,
                                                                              jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_remove_branch(context, commentText.get(), destroy ? 1 : 0, ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreBranch(JNIEnv* env, jobject self,
                                                                               jobject contextObject,
                                                                               jstring comment,
                                                                               jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_restore_branch(context, commentText.get(), ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createChangelist(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring changelistName) {
    unsigned int id = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, changelistName);
        return tmox_create_changelist(context, nameText.get(), &id);
    });
    return jni_AllocateTMOXCreateChangelistResult(env, code, id);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_commitChangelist(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_commit_changelist(context, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileCheckoutInfo(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring repository,
                                                                                  jstring fileName) {
    CheckoutInfo** infos = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName);
        return tmox_file_checkout_info(context, repositoryText.get(), nameText.get(), &infos, &count);
    });
    if (!env) {
        tmox_free_checkoutinfo_list(infos, count);
        return nullptr;
    }
    jobjectArray array = jni_AllocateTMOXFileCheckoutInfoArray(env, infos, count);
    return ResultWith(env, code, TMOX_JAVA_PACKAGE "TMOXFileCheckoutInfoResult", "checkoutInfo",
                      "[L" TMOX_JAVA_PACKAGE "TMOXCheckoutInfo;", array, "numOfCheckouts", count);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileProperties(JNIEnv* env, jobject self,
                                                                                jobject contextObject,
                                                                                jstring repository,
                                                                                jstring fileName) {
    return RecordQuery<TMOXFile>(
        env, self, contextObject, 112, TMOX_JAVA_PACKAGE "TMOXFilePropertiesResult", "Props",
        "L" TMOX_JAVA_PACKAGE "TMOXFile;",
        [&](TMOXContext* context, TMOXFile* file) {
            BorrowedText repositoryText(env, repository), nameText(env, fileName);
            return tmox_file_properties(context, repositoryText.get(), nameText.get(), file);
        },
        jni_AllocateTMOXFile, tmox_free_file_props);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileShareInfo(JNIEnv* env, jobject self,
                                                                               jobject contextObject,
                                                                               jstring repository,
                                                                               jstring fileName) {
    return RecordQuery<ShareInfo>(
        env, self, contextObject, 32, TMOX_JAVA_PACKAGE "TMOXFileShareInfoResult", "shareInfo",
        "L" TMOX_JAVA_PACKAGE "TMOXShareInfo;",
        [&](TMOXContext* context, ShareInfo* info) {
            BorrowedText repositoryText(env, repository), nameText(env, fileName);
            return tmox_file_share_info(context, repositoryText.get(), nameText.get(), info);
        },
        jni_allocateTMOXShareInfo, tmox_free_share_info);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_repoProperties(JNIEnv* env, jobject self,
                                                                                jobject contextObject,
                                                                                jstring repository) {
    return RecordQuery<TMOXRepo>(
        env, self, contextObject, 48, TMOX_JAVA_PACKAGE "TMOXRepoPropertiesResult", "props",
        "L" TMOX_JAVA_PACKAGE "TMOXRepo;",
        [&](TMOXContext* context, TMOXRepo* repo) {
            BorrowedText repositoryText(env, repository);
            return tmox_repo_properties(context, repositoryText.get(), repo);
        },
        jni_allocateTMOXRepo, tmox_free_repo_props);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listFilesInRepo(JNIEnv* env, jobject self,
                                                                                 jobject contextObject,
                                                                                 jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_list_files_in_repo);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByName(JNIEnv* env, jobject self,
                                                                                   jobject contextObject,
                                                                                   jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_name);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByRegex(JNIEnv* env, jobject self,
                                                                                    jobject contextObject,
                                                                                    jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_regex);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByCheckoutUser(
    JNIEnv* env, jobject self, jobject contextObject, jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_checkout_user);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByLabel(JNIEnv* env, jobject self,
                                                                                    jobject contextObject,
                                                                                    jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_label);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listSubrepos(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring repository) {
    return ListQuery<TMOXRepo>(
        env, self, contextObject, kRepos,
        [&](TMOXContext* context, TMOXRepo*** repos, int* count) {
            BorrowedText repositoryText(env, repository);
            return tmox_list_subrepos(context, repositoryText.get(), repos, count);
        },
        jni_allocateTMOXRepo, tmox_free_repo_propslist);
}

// The count first, then the names.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getMainlines(JNIEnv* env, jobject self,
                                                                              jobject contextObject) {
    char** names = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_get_mainlines(context, &names, &count);
    });
    if (!env) {
        tmox_free_stringlist(names, count);
        return nullptr;
    }
    jobject object = jni_AllocateTMOXResult(env, code, TMOX_JAVA_PACKAGE "TMOXGetMainlinesResult");
    if (!object) {
        tmox_free_stringlist(names, count);
        return nullptr;
    }
    FieldWriter f(env, object);
    f.Int("numOfMainlines", count);
    f.StringArray("Mainlines", NewStringArray(env, names, count, true));
    return Finished(env, object, f);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistory(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jboolean includeStateChanges, jboolean includeCustomFieldChanges, jobject action) {
    return HistoryQuery(
        env, self, contextObject, repository, fileName, action, [] { return true; },
        [&](TMOXContext* context, const char* repositoryText, const char* nameText, TMOXFileAction value,
            FileHistoryItem*** items, int* count) {
            return tmox_file_history(context, repositoryText, nameText, Flag(includeStateChanges),
                                     Flag(includeCustomFieldChanges), value, items, count);
        });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistoryByDaterange(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jboolean includeStateChanges, jboolean includeCustomFieldChanges, jobject action, jobject from, jobject to) {
    int64_t fromTime = 0, toTime = 0;
    return HistoryQuery(
        env, self, contextObject, repository, fileName, action,
        [&] { return jni_GetTimestamp(env, from, &fromTime) && jni_GetTimestamp(env, to, &toTime); },
        [&](TMOXContext* context, const char* repositoryText, const char* nameText, TMOXFileAction value,
            FileHistoryItem*** items, int* count) {
            return tmox_file_history_by_daterange(context, repositoryText, nameText, Flag(includeStateChanges),
                                                  Flag(includeCustomFieldChanges), value,
                                                  static_cast<time_t>(fromTime), static_cast<time_t>(toTime),
                                                  items, count);
        });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileHistoryByVersion(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jboolean includeStateChanges, jboolean includeCustomFieldChanges, jobject action, jint fromVersion,
    jint toVersion) {
    return HistoryQuery(
        env, self, contextObject, repository, fileName, action, [] { return true; },
        [&](TMOXContext* context, const char* repositoryText, const char* nameText, TMOXFileAction value,
            FileHistoryItem*** items, int* count) {
            return tmox_file_history_by_version(context, repositoryText, nameText, Flag(includeStateChanges),
                                                Flag(includeCustomFieldChanges), value, fromVersion, toVersion,
                                                items, count);
        });
}

}  // extern "C"
