// The frame every native of TMOXNativeInterface shares (the argument
// reading, the not-initialised answer, the result object, the status
// result, the trace line and the exception answer) and the two objects the
// natives drive, made by the first initialisation.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CCommandAndControl_jni;
class CCommandAndControl_jni_macosx;
class CConnectionContext;
class CMOXStateList;

namespace tmoxjni {

extern CCommandAndControl_jni* g_pcommandcontroljni;
extern CCommandAndControl_jni_macosx* g_pcommandcontroljnimacosx;

// The version of a plug-in package; empty for a package this library does not know.
const char* PackageSpecVersion(const CZQString& packageName);

// A Java string as text (whole: characters outside the basic plane kept).
CZQString J(JNIEnv* env, jstring text);
// A counted Java array appended to list. A negative count, or one past the
// array's end, is the host's mistake: it throws, and the native fails as
// for any exception.
void Files(JNIEnv* env, jint count, jobjectArray array, CZQStringList& list);
bool HasText(JNIEnv* env, jstring text);
CConnectionContext* Context();
CZQString LastErrorMessage();
jobject NotInitialisedResult(JNIEnv* env, jstring rc);

// One status word per entry of a list.
class StatusWords {
public:
    explicit StatusWords(uint32_t count);
    ~StatusWords();
    int64_t* data() const { return m_words.get(); }

private:
    std::unique_ptr<int64_t[]> m_words;
};
// The words of the list through the wrapper (as folders when asked).
uint8_t FetchStatuses(JNIEnv* env, const CZQStringList& list, bool folders, StatusWords& words);

// What one native adds to the common frame.
struct NativeSpec {
    const char* method;
    const char* trace = nullptr;  // the method name when null
    bool direct = false;          // the adapter on the caller's thread
    bool checkout52 = false;      // 52 counts as success
    bool appendUpdated = false;   // the adapter's updated files join the list
    bool dirStatus = false;       // statuses fetched as folders
    bool traceResult = true;
    bool traceException = true;  // an exception is traced too
    bool fillWhateverStatus = false;
    bool mergeUpdated = false;    // the updated files outside the listed repositories join the list
};

// The common frame: op runs the operation and returns its status; files (may
// be null) is the list the status result describes; fill writes the
// native's own members. statusList, when given, names that list instead
// once the operation has run (null: no status result).
jobject RunNative(JNIEnv* env, jstring rc, jstring sc, const NativeSpec& spec, CZQStringList* files,
                  const std::function<uint8_t()>& op, const std::function<void(jobject)>& fill = {},
                  const std::function<CZQStringList*()>& statusList = {});

// A native on a counted list of files or repositories and a comment (null
// for none): the list and the comment are read, then op runs on the
// adapter's thread; the list is the one the status result describes.
using FilesStep = std::function<uint8_t(CCommandAndControl_jni& adapter, const CZQStringList& list,
                                        const CZQString& comment)>;
jobject RunOnFiles(JNIEnv* env, jstring rc, jstring sc, const NativeSpec& spec, jint count, jobjectArray files,
                   jstring comment, const FilesStep& op);

// String members of the result, one per name, from texts in order.
void WriteStringMembers(JNIEnv* env, jobject result, std::initializer_list<const char*> names,
                        const CZQString* texts);
// m_strNewName after a rename: the new name joined to the old path's folder,
// or empty when the operation left no name.
void WriteRenamedPath(JNIEnv* env, jobject result, const CZQString& oldPath, const CZQString& newName);

// The workflow states of the context's document, read on the adapter's
// thread for a properties object written on the caller's.
class StateNames {
public:
    StateNames();
    ~StateNames();
    StateNames(const StateNames&) = delete;
    StateNames& operator=(const StateNames&) = delete;
    void Load(CConnectionContext* context);
    const CMOXStateList* get() const;

private:
    std::shared_ptr<CMOXStateList> m_states;
};

// The repositories followed by the updated files outside all of them.
void MergeRepoListWithFiles(CZQStringList& repositories, const CZQStringList& files);

}  // namespace tmoxjni
