// The conversions of the Java interface of libtmoxapi (see tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQString.h"

namespace tmoxjni {

char* CopyStringMember(JNIEnv* env, jobject object, const char* field) {
    jstring value = nullptr;
    if (!jni_GetStringMember(env, object, field, &value)) return nullptr;
    char* copy = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    return copy;
}

bool ReadIntField(JNIEnv* env, jobject object, jclass cls, const char* field, int* out) {
    jfieldID id = env->GetFieldID(cls, field, "I");
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jint value = env->GetIntField(object, id);
    if (jni_CheckException(env, "GetIntField")) return false;
    *out = value;
    return true;
}

bool ReadBooleanField(JNIEnv* env, jobject object, jclass cls, const char* field, int* out) {
    jfieldID id = env->GetFieldID(cls, field, "Z");
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jboolean value = env->GetBooleanField(object, id);
    if (jni_CheckException(env, "GetBooleanField")) return false;
    *out = value ? 1 : 0;
    return true;
}

void free_TMOXContext(TMOXContext* context) {
    free_CharStr(context->branch);
    free_CharStr(context->mainline);
}

void free_TMOXConnectOptions(TMOXConnectOptions* options) {
    free_CharStr(options->host);
    free_CharStr(options->username);
    free_CharStr(options->password);
    free_CharStr(options->RSAKey);
}

bool jni_GetContextObject(JNIEnv* env, jobject object, TMOXContext* context) {
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jfieldID cookieId = env->GetFieldID(cls, "cookie", "I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "cookie") || !cookieId) return false;
    jint cookie = env->GetIntField(object, cookieId);
    if (jni_CheckException(env, "GetIntField")) return false;
    std::memset(context, 0, sizeof *context);
    context->size = kContextSize;
    context->cookie = cookie;
    context->mainline = CopyStringMember(env, object, "Mainline");
    context->branch = CopyStringMember(env, object, "Branch");
    return true;
}

bool StoreStringValue(JNIEnv* env, jobject object, jclass cls, const char* field, jstring value) {
    jfieldID id = env->GetFieldID(cls, field, "Ljava/lang/String;");
    if (jni_CheckException(env, field) || !id) return false;
    env->SetObjectField(object, id, value);
    return !jni_CheckException(env, "SetObjectField");
}

bool StoreStringField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* text) {
    jstring value = NewJavaString(env, text);
    if (text && !value) return false;
    bool stored = StoreStringValue(env, object, cls, field, value);
    if (value) env->DeleteLocalRef(value);
    return stored;
}

// A context name: a new string of the caller's own when there is one (and
// the C member was copied from it), else of the C text.
bool StoreNameField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* text,
                    jstring original) {
    if (!original || !text) return StoreStringField(env, object, cls, field, text);
    jsize count = env->GetStringLength(original);
    if (jni_CheckException(env, "GetStringLength")) return false;
    const jchar* units = env->GetStringChars(original, nullptr);
    if (jni_CheckException(env, "GetStringChars") || !units) return false;
    jstring value = env->NewString(units, count);
    env->ReleaseStringChars(original, units);
    if (jni_CheckException(env, "NewString") || !value) return false;
    bool stored = StoreStringValue(env, object, cls, field, value);
    env->DeleteLocalRef(value);
    return stored;
}

// Writes the mainline, branch and cookie back; with release, frees the
// context's two names whether or not the object could be written. The C
// calls never change the names, so the texts stored are the caller's own
// when it gives them (a C text would end at a U+0000 of the name).
bool jni_SetContextObject(JNIEnv* env, jobject object, TMOXContext* context, bool release, jstring mainlineName,
                          jstring branchName) {
    bool all = false;
    if (env && object) {
        jclass cls = env->GetObjectClass(object);
        if (!jni_CheckException(env, "GetObjectClass") && cls) {
            bool mainline = StoreNameField(env, object, cls, "Mainline", context->mainline, mainlineName);
            bool branch = StoreNameField(env, object, cls, "Branch", context->branch, branchName);
            bool cookie = false;
            jfieldID id = env->GetFieldID(cls, "cookie", "I");
            if (!jni_CheckException(env, "cookie") && id) {
                env->SetIntField(object, id, context->cookie);
                cookie = !jni_CheckException(env, "SetIntField");
            }
            env->DeleteLocalRef(cls);
            all = mainline && branch && cookie;
        }
    }
    if (release) free_TMOXContext(context);
    return all;
}

bool jni_GetConnectOptions(JNIEnv* env, jobject object, TMOXConnectOptions* options) {
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    std::memset(options, 0, sizeof *options);
    options->size = kConnectOptionsSize;
    jstring value = nullptr;
    auto text = [&](const char* field, char** out) {
        value = nullptr;
        if (!jni_GetStringMember(env, object, field, &value)) return false;
        *out = jni_jStringToChar(env, value);
        if (value) env->DeleteLocalRef(value);
        return true;
    };
    bool all = text("host", &options->host);
    all = ReadIntField(env, object, cls, "port", &options->port) && all;
    all = text("RSAKey", &options->RSAKey) && all;
    all = text("username", &options->username) && all;
    all = text("password", &options->password) && all;
    all = ReadBooleanField(env, object, cls, "bUseSSO", &options->bUseSSO) && all;
    all = ReadBooleanField(env, object, cls, "bUseFileCompression", &options->bUseFileCompression) && all;
    env->DeleteLocalRef(cls);
    return all;
}

int jni_GetEnum(JNIEnv* env, jobject constant) {
    if (!env || !constant) return -1;
    jclass cls = env->GetObjectClass(constant);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return -1;
    jmethodID ordinal = env->GetMethodID(cls, "ordinal", "()I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !ordinal) return -1;
    jint value = env->CallIntMethod(constant, ordinal);
    if (jni_CheckException(env, "CallIntMethod")) return -1;
    return value;
}

// An ordinal from 0 to last into out; else false and out as it was. A C
// enumeration holds no value past its own (a constant of another class, or of
// a newer one than the library's, has an ordinal that may lie beyond).
template <typename Value>
bool ReadOrdinal(JNIEnv* env, jobject constant, Value* out, int last) {
    int value = jni_GetEnum(env, constant);
    if (value < 0 || value > last) return false;
    *out = static_cast<Value>(value);
    return true;
}

bool jni_GetTimestampType(JNIEnv* env, jobject constant, TMOXTimestampType* out) {
    return ReadOrdinal(env, constant, out, TMOX_TIMESTAMP_CHECKIN);
}

bool jni_GetTMOXBranchType(JNIEnv* env, jobject constant, int* out) {
    return ReadOrdinal(env, constant, out, TMOX_BRANCH_MAINLINE);
}

// eEmailType's ordinals (NONE, INTERNET, MAPI, OTHER) are the record's numbers.
bool jni_GetEmailType(JNIEnv* env, jobject constant, TMOXEmailType* out) {
    return ReadOrdinal(env, constant, out, TMOX_EMAIL_OTHER);
}

bool jni_GetFileType(JNIEnv* env, jobject constant, TMOXFileType* out) {
    return ReadOrdinal(env, constant, out, TMOX_FILETYPE_UTF8_TEXT_LF);
}

bool jni_GetFileActionObject(JNIEnv* env, jobject constant, TMOXFileAction* out) {
    return ReadOrdinal(env, constant, out, TMOX_ACTION_SHARE_REMOVED);
}

bool jni_GetTimestamp(JNIEnv* env, jobject date, int64_t* out) {
    if (!env || !date) return false;
    jclass cls = env->GetObjectClass(date);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jmethodID getTime = env->GetMethodID(cls, "getTime", "()J");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !getTime) return false;
    jlong millis = env->CallLongMethod(date, getTime);
    if (jni_CheckException(env, "CallLongMethod")) return false;
    *out = static_cast<int64_t>(millis / 1000);
    return true;
}

// The ordinal of an enumeration field of the given type; false for a
// missing field, a null constant or a negative ordinal.
bool ReadEnumField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* type, int* out) {
    jfieldID id = env->GetFieldID(cls, field, type);
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jobject constant = env->GetObjectField(object, id);
    if (jni_CheckException(env, "GetObjectField") || !constant) return false;
    int value = jni_GetEnum(env, constant);
    env->DeleteLocalRef(constant);
    if (value < 0) return false;
    *out = value;
    return true;
}

void free_AddOptions(AddOptions* options) {
    free_CharStr(options->label);
    free_CharStr(options->state);
}

void free_CheckinOptions(CheckinOptions* options) {
    free_CharStr(options->label);
    free_CharStr(options->state);
}

bool jni_GetAddOptions(JNIEnv* env, jobject object, AddOptions* options, bool* typeRefused) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 32;
    if (typeRefused) *typeRefused = false;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jstring value = nullptr;
    bool label = jni_GetStringMember(env, object, "label", &value);
    if (label) options->label = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    value = nullptr;
    bool state = jni_GetStringMember(env, object, "state", &value);
    if (state) options->state = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    TMOXFileType fileType = TMOX_FILETYPE_UNKNOWN;
    bool type = false;
    jfieldID id = env->GetFieldID(cls, "fileType", "Lcom/corvane/tavrinmox/api/TMOXAPI$eFileType;");
    if (!jni_CheckException(env, "GetFieldID") && id) {
        jobject constant = env->GetObjectField(object, id);
        if (!jni_CheckException(env, "GetObjectField")) {
            // A field that is there but names no type this library knows.
            type = constant && jni_GetFileType(env, constant, &fileType);
            if (typeRefused) *typeRefused = !type;
        }
        if (constant) env->DeleteLocalRef(constant);
    }
    if (type) options->fileType = fileType;
    env->DeleteLocalRef(cls);
    return type && label && state;
}

bool jni_GetCheckinOptions(JNIEnv* env, jobject object, CheckinOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 32;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool all = ReadBooleanField(env, object, cls, "bForceWithoutMerge", &options->bForceWithoutMerge);
    all = ReadBooleanField(env, object, cls, "bKeepCheckedOut", &options->bKeepCheckedOut) && all;
    all = ReadBooleanField(env, object, cls, "bUpdateVersionIfNoChanges",
                           &options->bUpdateVersionIfNoChanges) &&
          all;
    env->DeleteLocalRef(cls);
    jstring value = nullptr;
    if (jni_GetStringMember(env, object, "label", &value)) {
        options->label = jni_jStringToChar(env, value);
    } else {
        all = false;
    }
    if (value) env->DeleteLocalRef(value);
    value = nullptr;
    if (!jni_GetStringMember(env, object, "state", &value)) return false;
    options->state = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    return all;
}

bool jni_GetCheckoutOptions(JNIEnv* env, jobject object, CheckoutOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 16;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool all = ReadBooleanField(env, object, cls, "bExclusive", &options->bExclusive);
    all = ReadIntField(env, object, cls, "version", &options->version) && all;
    bool type = ReadEnumField(env, object, cls, "timestampType",
                              "Lcom/corvane/tavrinmox/api/TMOXAPI$eTimestampType;", &options->timestampType);
    env->DeleteLocalRef(cls);
    return type && all;
}

bool jni_GetUndoCheckoutOptions(JNIEnv* env, jobject object, UndoCheckoutOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 8;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool read = ReadBooleanField(env, object, cls, "bRemoveFromChangelistIfNeeded",
                                 &options->bRemoveFromChangelistIfNeeded);
    env->DeleteLocalRef(cls);
    return read;
}

bool StoreIntField(JNIEnv* env, jobject object, const char* field, int value) {
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jfieldID id = env->GetFieldID(cls, field, "I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, field) || !id) return false;
    env->SetIntField(object, id, value);
    return !jni_CheckException(env, "SetIntField");
}

jobject jni_AllocateTMOXResult(JNIEnv* env, int code, const char* className) {
    jobject object = jni_AllocateObject(env, className);
    if (!object) return nullptr;
    if (!StoreIntField(env, object, "result", code)) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

jobject jni_AllocateTMOXGetFileResult(JNIEnv* env, int code, unsigned int version) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXGetFileResult");
    if (object && !StoreIntField(env, object, "version", static_cast<int>(version))) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

jobject jni_AllocateTMOXCreateChangelistResult(JNIEnv* env, int code, unsigned int changelistId) {
    jobject object =
        jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXCreateChangelistResult");
    if (object && !StoreIntField(env, object, "changeListID", static_cast<int>(changelistId))) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

jobject jni_AllocateEnum(JNIEnv* env, const char* className, int value) {
    if (!env || value < 0) return nullptr;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return nullptr;
    char signature[250];
    std::snprintf(signature, sizeof signature, "()[L%s;", className);
    jmethodID values = env->GetStaticMethodID(cls, "values", signature);
    jobject constant = nullptr;
    if (!jni_CheckException(env, "GetMethodID") && values) {
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, values));
        if (!jni_CheckException(env, "CallStaticObjectMethod") && array) {
            if (value < env->GetArrayLength(array)) {
                constant = env->GetObjectArrayElement(array, value);
                if (jni_CheckException(env, "GetObjectArrayElement")) constant = nullptr;
            }
            env->DeleteLocalRef(array);
        }
    }
    env->DeleteLocalRef(cls);
    return constant;
}

jobject jni_AllocateDate(JNIEnv* env, int64_t seconds) {
    if (!env) return nullptr;
    jobject date = jni_AllocateObject(env, "java/util/Date");
    if (!date) return nullptr;
    jclass cls = env->GetObjectClass(date);
    if (jni_CheckException(env, "GetObjectClass") || !cls) {
        env->DeleteLocalRef(date);
        return nullptr;
    }
    jmethodID setTime = env->GetMethodID(cls, "setTime", "(J)V");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !setTime) {
        env->DeleteLocalRef(date);
        return nullptr;
    }
    env->CallVoidMethod(date, setTime, static_cast<jlong>(seconds) * 1000);
    jni_CheckException(env, "CallVoidMethod: date.setTime(J)V");
    return date;
}

jobject Finished(JNIEnv* env, jobject object, const FieldWriter& fields) {
    if (fields.ok()) return object;
    env->DeleteLocalRef(object);
    return nullptr;
}

jobject jni_AllocateTMOXBranch(JNIEnv* env, const TMOXBranch& branch) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXBranch");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Bool("bIsMainline", branch.bIsMainline);
    f.Bool("bActive", branch.bActive);
    f.Bool("bCacheOnDemand", branch.bCacheOnDemand);
    f.Bool("bFrozen", branch.bFrozen);
    f.Bool("bHidden", branch.bHidden);
    f.Bool("bIsRemoved", branch.bIsRemoved);
    f.String("name", branch.name);
    f.String("owner", branch.owner);
    f.String("comment", branch.comment);
    f.Enum("branchType", TMOX_JAVA_PACKAGE "TMOXAPI$eTMOXBranchType", branch.branchType);
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXCustomField(JNIEnv* env, const TMOXCustomField& field) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXCustomField");
    if (!object) return nullptr;
    // The label this builder has always reported its class lookup under.
    FieldWriter f(env, object, "GetOjbectClass");
    f.Int("fieldID", field.fieldID);
    f.String("fieldCode", field.fieldCode);
    f.String("fieldName", field.fieldName);
    f.Enum("fieldType", TMOX_JAVA_PACKAGE "TMOXAPI$eCustomFieldType", field.fieldType);
    switch (field.fieldType) {
        case TMOX_CUSTOMFIELD_TEXT:
        case TMOX_CUSTOMFIELD_LIST:
        case TMOX_CUSTOMFIELD_USER:
            f.String("fieldValue_Text", field.fieldValue_Text);
            break;
        case TMOX_CUSTOMFIELD_INTEGER:
            f.Int("fieldValue_Int", field.fieldValue_Int);
            break;
        case TMOX_CUSTOMFIELD_FLOAT:
            f.Double("fieldValue_Float", field.fieldValue_Float);
            break;
        case TMOX_CUSTOMFIELD_DATETIME:
            if (field.fieldValue_DateTime != 0) f.Date("fieldValue_DateTime", field.fieldValue_DateTime);
            break;
        case TMOX_CUSTOMFIELD_CHECKBOX:
            f.Bool("fieldValue_Boolean", field.fieldValue_Boolean);
            break;
        default:
            break;
    }
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXCheckoutInfo(JNIEnv* env, const CheckoutInfo* info) {
    if (!info) return nullptr;
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXCheckoutInfo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("version", info->version);
    f.Bool("bExclusive", info->bExclusive);
    f.String("username", info->username);
    f.String("location", info->location);
    f.String("computer", info->computer);
    f.String("comments", info->comments);
    f.Date("checkoutTime", info->checkoutTime);
    return Finished(env, object, f);
}

jobject jni_allocateTMOXRepo(JNIEnv* env, const TMOXRepo& repo) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXRepo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("totalFiles", repo.totalFiles);
    f.Int("removedFiles", repo.removedFiles);
    f.Int("totalSubrepositories", repo.totalSubrepositories);
    f.Int("removedSubrepositories", repo.removedSubrepositories);
    f.String("branch", repo.branch);
    f.String("repository", repo.repository);
    f.String("comment", repo.comment);
    return Finished(env, object, f);
}

// Frees the C list on every path.
jobjectArray jni_AllocateTMOXBranchesArray(JNIEnv* env, TMOXBranch** branches, int count) {
    jobjectArray array = BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXBranch", branches, count, false,
                                          [&](TMOXBranch* b) { return jni_AllocateTMOXBranch(env, *b); });
    tmox_free_branchlist(branches, count);
    return array;
}

jobjectArray jni_AllocateTMOXFileCheckoutInfoArray(JNIEnv* env, CheckoutInfo** infos, int count) {
    jobjectArray array =
        BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXCheckoutInfo", infos, count, false,
                         [&](CheckoutInfo* c) { return jni_AllocateTMOXCheckoutInfo(env, c); });
    tmox_free_checkoutinfo_list(infos, count);
    return array;
}

// The file's custom fields stay the file record's.
jobject jni_AllocateTMOXFile(JNIEnv* env, const TMOXFile& file) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXFile");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.String("branch", file.branch);
    f.String("repository", file.repository);
    f.String("name", file.name);
    f.String("state", file.state);
    f.Int("version", file.version);
    f.Long("size", file.size);
    f.Bool("bIsShared", file.bIsShared);
    f.Date("lastModified", file.lastModified);
    f.Date("lastCheckedIn", file.lastCheckedIn);
    f.Enum("fileType", TMOX_JAVA_PACKAGE "TMOXAPI$eFileType", file.fileType);
    f.Enum("expandKeywords", TMOX_JAVA_PACKAGE "TMOXAPI$eExpandKeywordsType", file.expandKeywords);
    f.Int("numOfCustomFields", file.numOfCustomFields);
    jobjectArray fields =
        BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXCustomField", file.customFields, file.numOfCustomFields,
                         true, [&](TMOXCustomField* c) { return jni_AllocateTMOXCustomField(env, *c); });
    if (fields) f.Object("customFields", "[L" TMOX_JAVA_PACKAGE "TMOXCustomField;", fields);
    return Finished(env, object, f);
}

jobjectArray NewStringArray(JNIEnv* env, char** texts, int count, bool release) {
    jobjectArray array = nullptr;
    if (count >= 0 && (texts || count == 0)) {
        jclass cls = env->FindClass("java/lang/String");
        if (!jni_CheckException(env, "FindClass") && cls) {
            array = env->NewObjectArray(count, cls, nullptr);
            if (jni_CheckException(env, "NewObjectArray")) array = nullptr;
            env->DeleteLocalRef(cls);
        }
        for (int i = 0; array && i < count; ++i) {
            jstring text = NewJavaString(env, texts[i]);
            env->SetObjectArrayElement(array, i, text);
            jni_CheckException(env, "SetObjectArrayElement");
            if (text) env->DeleteLocalRef(text);
        }
    }
    if (release) tmox_free_stringlist(texts, count);
    return array;
}

jobject jni_allocateTMOXShareInfo(JNIEnv* env, const ShareInfo& info) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXShareInfo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Bool("bIsBase", info.bIsBase);
    f.Int("numOfSharedFiles", info.numOfSharedFiles);
    f.String("baseShare", info.baseShare);
    f.StringArray("sharedFiles", NewStringArray(env, info.sharedFiles, info.numOfSharedFiles, false));
    return Finished(env, object, f);
}

jobject ResultWith(JNIEnv* env, int code, const char* className, const char* field, const char* type,
                   jobject value, const char* countField, int count, bool strict) {
    jobject object = jni_AllocateTMOXResult(env, code, className);
    if (!object) {
        if (value) env->DeleteLocalRef(value);
        return nullptr;
    }
    FieldWriter f(env, object);
    if (strict || value) f.Object(field, type, value);
    if (countField) f.Int(countField, count);
    return strict ? Finished(env, object, f) : object;
}

jobject jni_AllocateTMOXGetBranchesResult(JNIEnv* env, int code, TMOXBranch** branches, int count) {
    jobject object = jni_AllocateTMOXResult(env, code, TMOX_JAVA_PACKAGE "TMOXGetBranchesResult");
    if (!object) {
        tmox_free_branchlist(branches, count);
        return nullptr;
    }
    FieldWriter f(env, object);
    f.Int("numOfBranches", count);
    jobjectArray array = jni_AllocateTMOXBranchesArray(env, branches, count);
    if (array) f.Object("branches", "[L" TMOX_JAVA_PACKAGE "TMOXBranch;", array);
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXListRootRepoResult(JNIEnv* env, int code, char* rootRepo) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXListRootRepoResult");
    if (object) {
        jclass cls = env->GetObjectClass(object);
        bool stored = !jni_CheckException(env, "GetObjectClass") && cls &&
                      StoreStringField(env, object, cls, "rootRepo", rootRepo);
        if (cls) env->DeleteLocalRef(cls);
        if (!stored) {
            env->DeleteLocalRef(object);
            object = nullptr;
        }
    }
    tmox_free_string(rootRepo);
    return object;
}

int EntryCheck(JNIEnv* env, jobject self, jobject context) {
    if (!context) return TMOX_CONTEXT_NOT_INITIALIZED;
    if (!env || !self) return TMOX_INVALID_PARAMETER;
    return TMOX_SUCCESS;
}

}  // namespace tmoxjni
