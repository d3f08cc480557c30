/*
 * Copies repository data (file status, get options, file properties, check-in options, revision
 * history, annotations) into Java result objects. The writers take or make a Java object, look up
 * its class and set members by name through the helpers of JNIHelpers.h; a member that is missing
 * is skipped and the rest are still written. History and annotation share NewEventObject and
 * AddEvent, and differ in the second argument of addHistoryEvent. For status, get options and
 * history, the result's own initialise method is called with the sizes before elements are stored.
 * The native lists count from 1 and the Java arrays from 0, hence the shifts by one.
 */
#include "integration/jni/JavaResultWriters.h"

#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "integration/jni/JNIHelpers.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXEvent.h"
#include "records/CMOXState.h"
#include "records/CRepositoryFile.h"

namespace tmoxjni {

namespace {

const char kStatusInterface[] = "com/corvane/tavrinmox/ITMOXFileStatus";

// Gives 0 for a constant that cannot be read. Combined with | it adds nothing, so a class lacking
// one status constant still yields the others.
int Constant(JNIEnv* env, const char* cls, const char* name) {
    int value = 0;
    if (!jni_GetIntStaticMember(env, cls, name, value)) return 0;
    return value;
}

// The members of an event object every writer sets; null when the object
// cannot be made.
jobject NewEventObject(JNIEnv* env, const CMOXEvent& event, const CZQString& action) {
    jobject object = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFileHistoryEvent");
    if (!object) return nullptr;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return object;
    // If the string cannot be made the field is set to null. The local reference is freed at once,
    // as the events of a whole history are written within one native call.
    auto text = [&](const char* field, const CZQString& value) {
        jstring s = jni_NewJString(env, value);
        jni_SetObjectField(env, object, cls, field, "Ljava/lang/String;", s);
        if (s) env->DeleteLocalRef(s);
    };
    text("m_strVersion", event.GetVersion());
    text("m_strUser", event.GetUserName());
    // The date's seconds answer 0xFFFFFFFF (the 32-bit -1) before 1970 or
    // unset: the host gets -1000 then.
    std::int64_t seconds = event.GetTimestamp().GetSecondsSince1970GMT();
    // Left as it is, 4294967295 would become 4294967295000 milliseconds, a date in 2106. Other
    // values scale in 64 bits, so 86400 seconds gives 86400000.
    if (seconds == 0xFFFFFFFFLL) seconds = -1;
    jni_SetLongField(env, object, cls, "m_lTimestamp", seconds * 1000);
    text("m_strAction", action);
    text("m_strLabel", event.GetLabel());
    text("m_strComments", event.GetComment());
    const MOXEventType type = event.GetEventType();
    jni_SetBooleanField(env, object, cls, "m_fCanOperateOn",
                        type != kMOXEventDeleted && type != kMOXEventFileDestroyed ? 1 : 0);
    env->DeleteLocalRef(cls);
    return object;
}

// Consumes eventObject: the reference is deleted here whether or not the call succeeds, so callers
// pass the answer of NewEventObject directly, null included. second must have the union member set
// that signature names, i for an int and l for a String.
bool AddEvent(JNIEnv* env, jobject result, jclass resultClass, jobject eventObject, const char* signature,
              jvalue second) {
    if (!eventObject) return false;
    jmethodID add = GetMethodID(env, resultClass, "addHistoryEvent", signature);
    bool called = false;
    if (add) {
        jvalue args[2];
        args[0].l = eventObject;
        args[1] = second;
        env->CallVoidMethodA(result, add, args);
        called = !jni_CheckException(env, "addHistoryEvent");
    }
    env->DeleteLocalRef(eventObject);
    return called;
}

}  // namespace

// Takes the values from the Java class at run time, with one class lookup per constant, so read
// the struct once and reuse it over a list of files.
SccStatusConstants SccStatusConstants::Read(JNIEnv* env, const char* cls) {
    SccStatusConstants c;
    c.notControlled = Constant(env, cls, "SccStatus_NotControlled");
    c.controlled = Constant(env, cls, "SccStatus_Controlled");
    c.modified = Constant(env, cls, "SccStatus_Modified");
    c.old = Constant(env, cls, "SccStatus_Old");
    c.checkedOut = Constant(env, cls, "SccStatus_CheckedOut");
    c.checkedOutMulti = Constant(env, cls, "SccStatus_CheckedOutMulti");
    c.checkedOutByUser = Constant(env, cls, "SccStatus_CheckedOutByUser");
    c.checkedOutExclusive = Constant(env, cls, "SccStatus_CheckedOutExclusive");
    c.shared = Constant(env, cls, "SccStatus_Shared");
    c.deletedFromMOX = Constant(env, cls, "SccStatus_DeletedFromMOX");
    c.missing = Constant(env, cls, "SccStatus_Missing");
    c.eclipseUnknown = Constant(env, cls, "SccStatus_EclipseUnknown");
    return c;
}

// Translates the bits of word one by one into the host's own values. If the host had controlled =
// 1, modified = 2 and old = 4, a word with kControlled, kModified and kOld would give 1 | 2 | 4 =
// 7 for a readable file. Bits without a line here are dropped.
int CombinedStatus(std::uint64_t word, bool localReadable, const SccStatusConstants& c) {
    using namespace SccBits;
    int value = (word & kControlled) ? c.controlled : c.notControlled;
    // A modified file whose local copy cannot be read is reported as missing instead; without
    // kModified, localReadable has no effect.
    if (word & kModified) value |= localReadable ? c.modified : c.missing;
    if (word & kOld) value |= c.old;
    if (word & (kCheckedOut | kCheckedOutOther)) value |= c.checkedOut;
    if (word & kCheckedOutMulti) value |= c.checkedOutMulti;
    if (word & kCheckedOutExclusive) value |= c.checkedOutExclusive;
    if (word & kCheckedOutByUser) value |= c.checkedOutByUser;
    if (word & kShared) value |= c.shared;
    if (word & kDeleted) value |= c.deletedFromMOX;
    if (word & kEclipseUnknown) value |= c.eclipseUnknown;
    return value;
}

// words must hold at least as many entries as files, one per file in the same order; the count is
// taken from files alone. The entries of files are changed: their backslashes become slashes.
void jniZazoPopulateFileStatusResult(JNIEnv* env, jstring statusClass, jobject result, CZQStringList& files,
                                     const std::int64_t* words) {
    if (!env || !words || !result || !statusClass) return;
    std::string className;
    if (!JavaStringToUTF8(env, statusClass, &className) || className.find('\0') != std::string::npos) return;
    jclass resultClass = env->GetObjectClass(result);
    if (jni_CheckException(env, "GetObjectClass") || !resultClass) return;
    const std::uint32_t count = files.GetCount();
    // Must come before the loop: the stores below need m_afilestatus to exist with room for count
    // elements, and are refused if it does not.
    jni_CallVoidMethod(env, result, resultClass, static_cast<std::int32_t>(count), "initializeResult", "(I)V");
    const SccStatusConstants constants = SccStatusConstants::Read(env, className.c_str());
    jclass statusCls = env->FindClass(className.c_str());
    if (jni_CheckException(env, className.c_str())) statusCls = nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        jobject status = jni_AllocateObject(env, className.c_str());
        CZQString* entry = files.GetNonConstStringAt(i + 1);
        if (status && entry && statusCls) {
            entry->ReplaceChar('\\', '/');
            jni_CallVoidMethod(env, status, statusCls, *entry, "setFilename", "(Ljava/lang/String;)V");
            const bool readable = zq_access(*entry, 'r');
            const int value = CombinedStatus(static_cast<std::uint64_t>(words[i]), readable, constants);
            jni_CallVoidMethod(env, status, statusCls, static_cast<std::int32_t>(value), "setStatus", "(I)V");
        }
        jni_SetObjectArrayElement(env, result, resultClass, static_cast<int>(i), "m_afilestatus",
                                  "[Lcom/corvane/tavrinmox/ITMOXFileStatus;", status);
        if (status) env->DeleteLocalRef(status);
    }
    if (statusCls) env->DeleteLocalRef(statusCls);
    env->DeleteLocalRef(resultClass);
}

// A state of 0 or 1 maps to its own constant, any other value to SccStatus_Unknown. A constant
// that cannot be read gives 0.
int WorkingDirectoryFileStatus(JNIEnv* env, int controlState) {
    const char* name = controlState == 0   ? "SccStatus_NotControlled"
                       : controlState == 1 ? "SccStatus_Controlled"
                                           : "SccStatus_Unknown";
    return Constant(env, kStatusInterface, name);
}

void WriteGetOptions(JNIEnv* env, jobject result, bool forceFetch, bool makeWritable,
                     const CZQStringList& fileDateNames, int fileDate, const CZQStringList& writableOperationNames,
                     int writableOperation) {
    if (!env || !result) return;
    jclass cls = env->GetObjectClass(result);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return;
    // The two counts go first, because the names are stored below into arrays that the Java object
    // itself must have sized by then. If those arrays are missing, the stores are refused one by
    // one and the options at the end are still set.
    jmethodID init = GetMethodID(env, cls, "initializeGetEnums", "(II)V");
    if (init) {
        env->CallVoidMethod(result, init, static_cast<jint>(fileDateNames.GetCount()),
                            static_cast<jint>(writableOperationNames.GetCount()));
        jni_CheckException(env, "initializeGetEnums");
    }
    auto names = [&](const char* field, const CZQStringList& list) {
        for (std::uint32_t i = 1; i <= list.GetCount(); ++i) {
            const CZQString* text = list.GetStringAt(i);
            if (!text) continue;
            jstring s = jni_NewJString(env, *text);
            // A missing name is skipped without shifting the rest: text 3 of the list lands at
            // index 2.
            jni_SetObjectArrayElement(env, result, cls, static_cast<int>(i - 1), field, "[Ljava/lang/String;", s);
            if (s) env->DeleteLocalRef(s);
        }
    };
    names("m_astrFileDateEnum", fileDateNames);
    names("m_astrWritableFileOperationEnum", writableOperationNames);
    jmethodID set = GetMethodID(env, cls, "setGetOptions", "(ZZII)V");
    if (set) {
        env->CallVoidMethod(result, set, static_cast<jboolean>(forceFetch), static_cast<jboolean>(makeWritable),
                            static_cast<jint>(fileDate), static_cast<jint>(writableOperation));
        jni_CheckException(env, "setGetOptions");
    }
    env->DeleteLocalRef(cls);
}

// Values without a case, 7 among them, give an empty text, so the host sees an empty type and not
// null.
const char* FileTypeText(int fileType) {
    switch (fileType) {
        case 2: return "Text";
        case 3: return "Binary";
        case 4: return "Mac Binary";
        case 5: return "UTF-8 Text";
        case 6: return "UTF-16 Text";
        case 8: return "Text (CR/LF)";
        case 9: return "Text (LF)";
        case 10: return "UTF-8 Text (CR/LF)";
        case 11: return "UTF-8 Text (LF)";
        default: return "";
    }
}

const char* KeywordExpansionText(int option) {
    switch (option) {
        case 0: return "Server Default";
        case 1: return "Off";
        case 2: return "On";
        default: return "";
    }
}

namespace {

// Stores null when the string cannot be made. The local reference is freed here, so writers may
// set many members in a row.
void SetText(JNIEnv* env, jobject object, jclass cls, const char* field, const CZQString& value) {
    jstring s = jni_NewJString(env, value);
    jni_SetObjectField(env, object, cls, field, "Ljava/lang/String;", s);
    if (s) env->DeleteLocalRef(s);
}

CZQString LocalTime(const CVRDateTime& when) {
    CZQString out;
    when.GetShortDateTimeLocal(out, true);
    return out;
}

// Returns a local reference that the caller deletes, or null when the class or the array cannot be
// had. Entries that are missing or cannot be made leave null at their index, so the array length
// still equals the number of checkouts.
jobjectArray CheckoutArray(JNIEnv* env, const CMOXCheckoutInfoList& checkouts) {
    const char* className = "com/corvane/tavrinmox/TMOXFileCheckoutInfo";
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return nullptr;
    const std::uint32_t count = checkouts.GetCount();
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(count), cls, nullptr);
    if (jni_CheckException(env, "NewObjectArray") || !array) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    for (std::uint32_t i = 1; i <= count; ++i) {
        const CMOXCheckoutInfo* info = checkouts.FetchMOXCheckoutInfoAt(i);
        if (!info) continue;
        jobject object = env->AllocObject(cls);
        if (jni_CheckException(env, "AllocObject") || !object) continue;
        SetText(env, object, cls, "m_strUser", info->m_user);
        SetText(env, object, cls, "m_strCheckOutTime", LocalTime(info->m_date));
        SetText(env, object, cls, "m_strCheckOutLoc", info->m_directory);
        SetText(env, object, cls, "m_strCheckOutComp", info->m_computer);
        SetText(env, object, cls, "m_strVersion", info->m_version);
        SetText(env, object, cls, "m_strExclusive", CZQString(info->IsExclusive() ? "yes" : "no"));
        SetText(env, object, cls, "m_strComments", info->m_comments);
        env->SetObjectArrayElement(array, static_cast<jsize>(i - 1), object);
        jni_CheckException(env, "SetObjectArrayElement");
        env->DeleteLocalRef(object);
    }
    env->DeleteLocalRef(cls);
    return array;
}

}  // namespace

// Fills a TMOXFileProperties object and stores it in m_properties of result as the last step, so
// result is untouched if the object cannot be made. Failures in between, in the shares or
// checkouts, cost just that member.
void WriteFileProperties(JNIEnv* env, jobject result, const CRepositoryFile& file, const CZQString& branch,
                         const CZQString& repository, const CZQString& localPath, const CMOXStateList* states) {
    if (!env || !result) return;
    jobject properties = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFileProperties");
    if (!properties) return;
    jclass cls = env->GetObjectClass(properties);
    if (jni_CheckException(env, "GetObjectClass") || !cls) {
        env->DeleteLocalRef(properties);
        return;
    }
    SetText(env, properties, cls, "m_strBranch", branch);
    SetText(env, properties, cls, "m_strRepository", repository);
    SetText(env, properties, cls, "m_strLocal", localPath);
    SetText(env, properties, cls, "m_strComments", CZQString(""));
    SetText(env, properties, cls, "m_strSize", CZQString::fromInt64(file.m_size));
    SetText(env, properties, cls, "m_strType", CZQString(FileTypeText(file.m_fileType)));
    SetText(env, properties, cls, "m_strKeywordExpansion", CZQString(KeywordExpansionText(file.m_keywordExpansion)));
    SetText(env, properties, cls, "m_strLatestVersion", file.m_currentVersion);
    SetText(env, properties, cls, "m_strLastCheckin", LocalTime(file.m_lastCheckin));
    SetText(env, properties, cls, "m_strLastModified", LocalTime(file.m_lastModified));
    CZQString stateName("<unknown>");
    if (states) {
        if (const CMOXState* state = states->FindStateWithStateID(file.GetFileState(CZQString("")))) {
            stateName = state->GetName();
        }
    }
    SetText(env, properties, cls, "m_strState", stateName);
    const CZQStringList* shares = file.GetSharedFileList();
    // Both sharing members are written for a file with at least one share; otherwise they keep
    // what the constructor gave them, as m_fileCheckoutInfo does without checkouts.
    if (shares && shares->GetCount() > 0) {
        // The flag is reduced to 1 or 0 before the call, because the setter takes 8 bits and a
        // mask above bit 7 would be cut off: 0x100 would arrive as 0.
        jni_SetBooleanField(env, properties, cls, "m_blnSharedBase",
                            (file.m_fileFlags & CRepositoryFile::kFlagShareBase) ? 1 : 0);
        jclass stringClass = env->FindClass("java/lang/String");
        if (!jni_CheckException(env, "java/lang/String") && stringClass) {
            jobjectArray array = env->NewObjectArray(static_cast<jsize>(shares->GetCount()), stringClass, nullptr);
            if (!jni_CheckException(env, "NewObjectArray") && array) {
                for (std::uint32_t i = 1; i <= shares->GetCount(); ++i) {
                    const CZQString* path = shares->GetStringAt(i);
                    if (!path) continue;
                    jstring s = jni_NewJString(env, *path);
                    env->SetObjectArrayElement(array, static_cast<jsize>(i - 1), s);
                    jni_CheckException(env, "SetObjectArrayElement");
                    if (s) env->DeleteLocalRef(s);
                }
                jni_SetObjectField(env, properties, cls, "m_strShares", "[Ljava/lang/String;", array);
                env->DeleteLocalRef(array);
            }
            env->DeleteLocalRef(stringClass);
        }
    }
    const CMOXCheckoutInfoList* checkouts = file.GetCheckoutInfoList();
    if (checkouts && checkouts->GetCount() > 0) {
        if (jobjectArray array = CheckoutArray(env, *checkouts)) {
            jni_SetObjectField(env, properties, cls, "m_fileCheckoutInfo",
                               "[Lcom/corvane/tavrinmox/TMOXFileCheckoutInfo;", array);
            env->DeleteLocalRef(array);
        }
    }
    env->DeleteLocalRef(cls);
    jclass resultClass = env->GetObjectClass(result);
    if (!jni_CheckException(env, "GetObjectClass") && resultClass) {
        jni_SetObjectField(env, result, resultClass, "m_properties", "Lcom/corvane/tavrinmox/TMOXFileProperties;",
                           properties);
        env->DeleteLocalRef(resultClass);
    }
    env->DeleteLocalRef(properties);
}

void WriteAdvancedCheckinMembers(JNIEnv* env, jobject result, const CZazoCheckinOptions& options) {
    if (!env || !result) return;
    jclass cls = env->GetObjectClass(result);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return;
    // Can be null. The members that depend on it then fall back: replaceIfLabelExists to true,
    // label to an empty text, the other flags to false and localFileHandler to 3.
    const CMOXCheckInEventOptions* in = options.GetCheckInOptions();
    auto flag = [&](const char* field, bool value) { jni_SetBooleanField(env, result, cls, field, value ? 1 : 0); };
    flag("promptForCorvaneIntegration", options.GetPromptForIntegration());
    flag("replaceIfLabelExists", in ? in->m_updateLabelWithVersion : true);
    SetText(env, result, cls, "label", in ? in->m_label : CZQString(""));
    flag("skipServerAutoMerge", in && in->m_skipServerAutoMerge);
    flag("updateVersionEvenIfNoChangeIsMade", in && in->m_updateVersionEvenIfUnchanged);
    flag("makeFilesWritable", in && in->m_makeWritable);
    flag("overwriteIfFoundRemoved", options.GetOverwriteIfRemoved());
    // The flag and the ID are written together or not at all: without a changelist both members
    // keep the value the object already has. The state change below works the same way.
    if (options.GetUseChangelist()) {
        flag("checkInUsingChangeList", true);
        jni_SetIntField(env, result, cls, "changeListId", static_cast<std::int32_t>(options.GetChangelistID()));
    }
    if (options.GetChangeState()) {
        flag("changeState", true);
        jni_SetIntField(env, result, cls, "newStateId", static_cast<std::int32_t>(options.GetStateID()));
    }
    flag("showPendingChangeList", options.GetShowPendingChangelists());
    // The tests run in order of precedence. Keeping the checkout gives 2 whatever the rest say;
    // else a file that is to be fetched gives 1, even with m_removeLocalCopy set; else removal
    // gives 4. So m_doNotGet alone leaves 3, and with m_removeLocalCopy it gives 4.
    int handler = 3;
    if (in) {
        if (in->m_keepCheckedOut) handler = 2;
        else if (!in->m_doNotGet) handler = 1;
        else if (in->m_removeLocalCopy) handler = 4;
    }
    jni_SetIntField(env, result, cls, "localFileHandler", handler);
    env->DeleteLocalRef(cls);
}

// Adds one event at the zero-based index. The answer is false when the event object cannot be
// made, or when addHistoryEvent is missing or throws.
bool WriteEventOutToRevisionInfo(JNIEnv* env, jobject result, jclass resultClass, int index,
                                 const CMOXEvent& event, CMOXClientDoc* doc) {
    if (!env || !result || !resultClass) return false;
    const MOXEventType type = event.GetEventType();
    CZQString action(CMOXEvent::GetBasicDescription(type, false));
    // Descriptions of these types have renamable field codes replaced through doc; the others are
    // used as they come.
    if (type == 9 || type == kMOXEventAttachedToTestCase || type == kMOXEventAttachedToRequirement)
        QtReplaceRenamableFieldCodesInCZQString(action, doc);
    jvalue second;
    second.i = index;
    return AddEvent(env, result, resultClass, NewEventObject(env, event, action),
                    "(Lcom/corvane/tavrinmox/TMOXFileHistoryEvent;I)V", second);
}

void WriteRevisionHistoryResult(JNIEnv* env, jobject result, const CMOXEventList& events,
                                const CZQString& localVersion, CMOXClientDoc* doc) {
    if (!env || !result) return;
    jclass cls = env->GetObjectClass(result);
    const uint32_t count = events.GetCount();
    // The count comes before the events because each is then placed by index. A null event is
    // skipped and its index left unset, so the others keep theirs: event 3 goes to index 2.
    jni_CallVoidMethod(env, result, cls, static_cast<std::int32_t>(count), "initializeResult", "(I)V");
    jni_CallVoidMethod(env, result, cls, localVersion, "setLocalVersion", "(Ljava/lang/String;)V");
    for (uint32_t i = 1; i <= count; ++i)
        if (const CMOXEvent* event = events.FetchMOXEventAt(i))
            WriteEventOutToRevisionInfo(env, result, cls, static_cast<int>(i - 1), *event, doc);
    env->DeleteLocalRef(cls);
}

bool WriteEventOutForAnnotateResult(JNIEnv* env, jobject result, jclass resultClass, const CMOXEvent& event) {
    if (!env || !result || !resultClass) return false;
    CZQString action(CMOXEvent::GetBasicDescription(event.GetEventType(), false));
    jstring version = jni_NewJString(env, event.GetVersion());
    jvalue second;
    second.l = version;
    const bool added = AddEvent(env, result, resultClass, NewEventObject(env, event, action),
                                "(Lcom/corvane/tavrinmox/TMOXFileHistoryEvent;Ljava/lang/String;)V", second);
    // AddEvent frees the event alone; the version string is deleted here, after the call has used
    // it.
    if (version) env->DeleteLocalRef(version);
    return added;
}

// Joins runs of neighbouring lines with equal revision into blocks with zero-based start and
// exclusive end. Lines {3, 3, 5, none, 5} give {3, 0, 2}, {5, 2, 3} and {5, 4, 5}: a line without
// revision belongs to no block and splits the run around it. No lines give no blocks.
std::vector<AnnotateBlock> AnnotateBlocks(const std::vector<std::optional<int>>& lines) {
    std::vector<AnnotateBlock> blocks;
    bool open = false;
    int start = 0;
    int revision = 0;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        if (!lines[i]) {
            if (open) blocks.push_back({revision, start, i});
            open = false;
            continue;
        }
        // open is tested first, as revision still holds the old number after a gap; without that
        // test a line of the same revision would not start a new block.
        if (open && *lines[i] == revision) continue;
        if (open) blocks.push_back({revision, start, i});
        open = true;
        start = i;
        revision = *lines[i];
    }
    // The last run has no following line to close it, so it is closed at the line count.
    if (open) blocks.push_back({revision, start, count});
    return blocks;
}

bool WriteAnnotateBlockForAnnotateResult(JNIEnv* env, jobject result, jclass resultClass,
                                         const AnnotateBlock& block) {
    if (!env || !result || !resultClass) return false;
    jobject object = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXAnnotateBlock");
    if (!object) return false;
    jclass cls = env->GetObjectClass(object);
    if (!jni_CheckException(env, "GetObjectClass") && cls) {
        jni_SetIntField(env, object, cls, "revision", block.revision);
        jni_SetIntField(env, object, cls, "startLine", block.startLine);
        jni_SetIntField(env, object, cls, "endLine", block.endLine);
        env->DeleteLocalRef(cls);
    }
    const bool added = jni_CallVoidMethod(env, result, resultClass, object, "addAnnotateBlock",
                                          "(Lcom/corvane/tavrinmox/TMOXAnnotateBlock;)V");
    env->DeleteLocalRef(object);
    return added;
}

// Sends the events first and then the blocks, each through its own add method, so no size is
// announced beforehand.
void WriteAnnotateResult(JNIEnv* env, jobject result, const CMOXAnnotationLineList& lines,
                         const CMOXAnnotationEventDataList& events) {
    if (!env || !result) return;
    jclass cls = env->GetObjectClass(result);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return;
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        const CMOXAnnotationEventData* datum = events.FetchAnnotationEventDataAt(i);
        if (datum && datum->GetMOXEvent()) WriteEventOutForAnnotateResult(env, result, cls, *datum->GetMOXEvent());
    }
    std::vector<std::optional<int>> revisions;
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        const CMOXAnnotationLine* line = lines.FetchAnnotationLineAt(i);
        // One entry per line, also for a missing one, because AnnotateBlocks takes the position in
        // the vector as the line number; skipping would move later blocks up.
        revisions.push_back(line ? std::optional<int>(static_cast<int>(line->m_version)) : std::nullopt);
    }
    for (const AnnotateBlock& block : AnnotateBlocks(revisions)) WriteAnnotateBlockForAnnotateResult(env, result, cls, block);
    env->DeleteLocalRef(cls);
}

}  // namespace tmoxjni
