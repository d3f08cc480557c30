// The Java interface of libtmoxapi: the native methods of branch
// attributes (properties, the flags and notes, type and owner of a workspace
// branch), workflow states and custom fields (the definitions and the typed
// setters of a file's value). Each one reads the Java context and arguments
// into their C forms, calls one tmox_ function, writes the context back and
// answers a result object (tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

namespace {

// The state and custom field lists answer their result object whatever
// became of its fields.
ListShape StatesShape() {
    ListShape shape = {TMOX_JAVA_PACKAGE "TMOXGetStatesResult", TMOX_JAVA_PACKAGE "TMOXState", "states",
                       "numOfStates"};
    shape.strict = false;
    return shape;
}

ListShape CustomFieldsShape() {
    ListShape shape = {TMOX_JAVA_PACKAGE "TMOXGetCustomFieldsResult", TMOX_JAVA_PACKAGE "TMOXCustomField",
                       "customFields", "numOfCustomFields"};
    shape.strict = false;
    return shape;
}

jobject jni_AllocateTMOXState(JNIEnv* env, const TMOXState& state) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXState");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("stateID", state.stateID);
    f.String("name", state.name);
    f.String("description", state.description);
    return Finished(env, object, f);
}

// The setters of one branch flag.
template <typename Call>
jobject FlagResult(JNIEnv* env, jobject self, jobject contextObject, jboolean value, Call call) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) { return call(context, Flag(value)); });
}

// The custom field setters: the file and the field's name, then the value.
template <typename Call>
jobject CustomFieldResult(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                          jstring fileName, jstring fieldName, Call call) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), fieldText(env, fieldName);
        return call(context, repositoryText.get(), nameText.get(), fieldText.get());
    });
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_branchProperties(JNIEnv* env, jobject self,
                                                                                  jobject contextObject) {
    return RecordQuery<TMOXBranch>(
        env, self, contextObject, 64, TMOX_JAVA_PACKAGE "TMOXBranchPropertiesResult", "branch",
        "L" TMOX_JAVA_PACKAGE "TMOXBranch;",
        [&](TMOXContext* context, TMOXBranch* branch) { return tmox_branch_properties(context, branch); },
        jni_AllocateTMOXBranch, tmox_free_branch);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchActive(JNIEnv* env, jobject self,
                                                                                 jobject contextObject,
                                                                                 jboolean active) {
    return FlagResult(env, self, contextObject, active, tmox_set_branch_active);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchCacheOnDemand(JNIEnv* env,
                                                                                        jobject self,
                                                                                        jobject contextObject,
                                                                                        jboolean cacheOnDemand) {
    return FlagResult(env, self, contextObject, cacheOnDemand, tmox_set_branch_cacheondemand);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchFrozen(JNIEnv* env, jobject self,
                                                                                 jobject contextObject,
                                                                                 jboolean frozen) {
    return FlagResult(env, self, contextObject, frozen, tmox_set_branch_frozen);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchHidden(JNIEnv* env, jobject self,
                                                                                 jobject contextObject,
                                                                                 jboolean hidden) {
    return FlagResult(env, self, contextObject, hidden, tmox_set_branch_hidden);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setBranchComment(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment);
        return tmox_set_branch_comment(context, commentText.get());
    });
}

// The branch type is read right after the context; a null constant gives
// -100 without the C call.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_changeBranchType(
    JNIEnv* env, jobject self, jobject contextObject, jobject newType, jstring currentOwner,
    jstring newBranchName, jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, newType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText ownerText(env, currentOwner), nameText(env, newBranchName), commentText(env, comment);
        return tmox_change_branch_type(context, static_cast<TMOXBranchType>(type), ownerText.get(),
                                       nameText.get(), commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_changeWorkspaceOwner(
    JNIEnv* env, jobject self, jobject contextObject, jstring currentOwner, jstring newOwner,
    jstring newBranchName, jstring comment) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText currentText(env, currentOwner), newText(env, newOwner), nameText(env, newBranchName),
            commentText(env, comment);
        return tmox_change_workspace_owner(context, currentText.get(), newText.get(), nameText.get(),
                                           commentText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getStates(JNIEnv* env, jobject self,
                                                                           jobject contextObject) {
    return ListQuery<TMOXState>(env, self, contextObject, StatesShape(), tmox_get_states, jni_AllocateTMOXState,
                                tmox_free_statelist);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getCustomFields(JNIEnv* env, jobject self,
                                                                                 jobject contextObject) {
    return ListQuery<TMOXCustomField>(env, self, contextObject, CustomFieldsShape(), tmox_get_customfields,
                                      jni_AllocateTMOXCustomField, tmox_free_customfieldlist);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldText(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring fieldName,
    jstring value) {
    return CustomFieldResult(env, self, contextObject, repository, fileName, fieldName,
                             [&](TMOXContext* context, const char* repo, const char* name, const char* field) {
                                 BorrowedText valueText(env, value);
                                 return tmox_set_customfield_text(context, repo, name, field, valueText.get());
                             });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldInt(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring fieldName,
    jint value) {
    return CustomFieldResult(env, self, contextObject, repository, fileName, fieldName,
                             [&](TMOXContext* context, const char* repo, const char* name, const char* field) {
                                 return tmox_set_customfield_int(context, repo, name, field, value);
                             });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldFloat(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring fieldName,
    jdouble value) {
    return CustomFieldResult(env, self, contextObject, repository, fileName, fieldName,
                             [&](TMOXContext* context, const char* repo, const char* name, const char* field) {
                                 return tmox_set_customfield_float(context, repo, name, field, value);
                             });
}

// The date is read after the texts; a failed read gives -100 without the C
// call, the context still written back.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldDateTime(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring fieldName,
    jobject value) {
    return CustomFieldResult(env, self, contextObject, repository, fileName, fieldName,
                             [&](TMOXContext* context, const char* repo, const char* name, const char* field) {
                                 int64_t seconds = 0;
                                 if (!jni_GetTimestamp(env, value, &seconds)) return int(TMOX_INVALID_PARAMETER);
                                 return tmox_set_customfield_datetime(context, repo, name, field,
                                                                      static_cast<time_t>(seconds));
                             });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setCustomFieldBool(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring fieldName,
    jboolean value) {
    return CustomFieldResult(env, self, contextObject, repository, fileName, fieldName,
                             [&](TMOXContext* context, const char* repo, const char* name, const char* field) {
                                 return tmox_set_customfield_bool(context, repo, name, field, Flag(value));
                             });
}

}  // extern "C"
