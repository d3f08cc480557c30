// The integration's own Java natives (com.corvane.tavrinmox.TMOXNativeInterface)
// on the stand-in JNIEnv (FuzzJniEnv.h), with the bridged Qt application
// and a connected context: the target makes its Qt application (the bridge
// thread is then its own), starts a devserver (fuzz/FuzzDevServerSite.h:
// Main/src with two files, one checked out by another user, the folder sub,
// the folder $HOME/app its working directory), initialises the adapter as
// an IDE does and opens the project of that folder with the saved login.
// Each input is one native call: the first byte picks the native, the next
// whether there is an environment at all, the third how many of the bytes
// after it answer the dialogs the call opens (fuzz/FuzzHostInput.h), and
// the rest are the native's arguments (strings of any UTF-16, null or not;
// string arrays; objects; numbers) and every answer of the environment.
// Every path stays in the target's folder: a text that begins with "/" is
// taken inside it and ".." is no step up. A native that closes the project
// or the connection is followed by the project opened again. The stand-in
// ends the run on a broken rule of the interface; the sanitizers watch the
// rest. Left out: the initialisation and its end (the target's own frame),
// the launch of the desktop client and the two differences natives, which
// start other programs.
#include <fcntl.h>
#include <jni.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzDevServerSite.h"
#include "fuzz/FuzzHostInput.h"
#include "fuzz/FuzzJniEnv.h"

// The natives as the library defines them (integration/entry/ZazoJavaNatives.cpp).
extern "C" {
JNIEXPORT jint JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniSetReadOnly(JNIEnv*, jclass, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetPackageSpecVersion(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoInitialize(JNIEnv*, jclass, jstring, jstring, jboolean, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUninitialize(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoTestConnection(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoOpenProject(JNIEnv*, jclass, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoStartTavrinMOX(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPostProject(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jboolean, jboolean, jboolean, jboolean, jstring, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2ZZIILcom_corvane_tavrinmox_ITMOXCallbackListener_2(JNIEnv*, jclass, jstring, jstring, jboolean, jboolean, jint, jint, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2Lcom_corvane_tavrinmox_ITMOXCallbackListener_2(JNIEnv*, jclass, jstring, jstring, jobject);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGet__Ljava_lang_String_2I_3Ljava_lang_String_2ZLjava_lang_String_2(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGet__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2ZLjava_lang_String_2(JNIEnv*, jclass, jstring, jstring, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetProject(JNIEnv*, jclass, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckout(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckoutLocalVersion(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUncheckout(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckin(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoAdd(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveFiles(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckinProject(JNIEnv*, jclass, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetRepositories(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckoutRepositories(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUncheckoutRepositories(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckinRepositories(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetAddOptions(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetGetOptions(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileStatus(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCommitChanges(JNIEnv*, jclass, jstring, jint, jobjectArray, jint, jobjectArray, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveRepository(JNIEnv*, jclass, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveFolder(JNIEnv*, jclass, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRename(JNIEnv*, jclass, jstring, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoHistory(JNIEnv*, jclass, jstring, jint, jobjectArray, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoProperties(JNIEnv*, jclass, jstring, jint, jobjectArray);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoChangelists(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoChangelistsV2(JNIEnv*, jclass, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoDifferences__Ljava_lang_String_2I_3Ljava_lang_String_2Z(JNIEnv*, jclass, jstring, jint, jobjectArray, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoDifferences__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2(JNIEnv*, jclass, jstring, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchProjectContext(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchConnectionDetails(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetProjectWorkingDirectory(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchWorkingDirectory(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCreateRepository(JNIEnv*, jclass, jstring, jstring, jstring, jboolean);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileProperties(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileSource(JNIEnv*, jclass, jstring, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileRevisionHistory(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoAnnotate(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoShowAdvancedCheckin(JNIEnv*, jclass, jstring, jstring, jboolean, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoOpenConnection(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCloseConnection(JNIEnv*, jclass, jstring);
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCloseProject(JNIEnv*, jclass, jstring);
}

namespace {

constexpr const char* kTarget = "fuzz_integration_natives";
constexpr const char* kInterface = "com/corvane/tavrinmox/TMOXNativeInterface";

#define TMOX_NATIVE(name) \
    fuzzjni::Native{#name, fuzzjni::Caller(&Java_com_corvane_tavrinmox_TMOXNativeInterface_##name, kInterface)}

const std::vector<fuzzjni::Native>& Natives() {
    static const std::vector<fuzzjni::Native> natives = {
        TMOX_NATIVE(jniSetReadOnly),
        TMOX_NATIVE(jniZazoGetPackageSpecVersion),
        TMOX_NATIVE(jniZazoTestConnection),
        TMOX_NATIVE(jniZazoOpenProject),
        TMOX_NATIVE(jniZazoPostProject),
        TMOX_NATIVE(jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2ZZIILcom_corvane_tavrinmox_ITMOXCallbackListener_2),
        TMOX_NATIVE(jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2Lcom_corvane_tavrinmox_ITMOXCallbackListener_2),
        TMOX_NATIVE(jniZazoGet__Ljava_lang_String_2I_3Ljava_lang_String_2ZLjava_lang_String_2),
        TMOX_NATIVE(jniZazoGet__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2ZLjava_lang_String_2),
        TMOX_NATIVE(jniZazoGetProject),
        TMOX_NATIVE(jniZazoCheckout),
        TMOX_NATIVE(jniZazoCheckoutLocalVersion),
        TMOX_NATIVE(jniZazoUncheckout),
        TMOX_NATIVE(jniZazoCheckin),
        TMOX_NATIVE(jniZazoAdd),
        TMOX_NATIVE(jniZazoRemoveFiles),
        TMOX_NATIVE(jniZazoCheckinProject),
        TMOX_NATIVE(jniZazoGetRepositories),
        TMOX_NATIVE(jniZazoCheckoutRepositories),
        TMOX_NATIVE(jniZazoUncheckoutRepositories),
        TMOX_NATIVE(jniZazoCheckinRepositories),
        TMOX_NATIVE(jniZazoGetAddOptions),
        TMOX_NATIVE(jniZazoGetGetOptions),
        TMOX_NATIVE(jniZazoFetchFileStatus),
        TMOX_NATIVE(jniZazoCommitChanges),
        TMOX_NATIVE(jniZazoRemoveRepository),
        TMOX_NATIVE(jniZazoRemoveFolder),
        TMOX_NATIVE(jniZazoRename),
        TMOX_NATIVE(jniZazoHistory),
        TMOX_NATIVE(jniZazoProperties),
        TMOX_NATIVE(jniZazoChangelists),
        TMOX_NATIVE(jniZazoChangelistsV2),
        TMOX_NATIVE(jniZazoFetchProjectContext),
        TMOX_NATIVE(jniZazoFetchConnectionDetails),
        TMOX_NATIVE(jniZazoGetProjectWorkingDirectory),
        TMOX_NATIVE(jniZazoFetchWorkingDirectory),
        TMOX_NATIVE(jniZazoCreateRepository),
        TMOX_NATIVE(jniZazoFetchFileProperties),
        TMOX_NATIVE(jniZazoFetchFileSource),
        TMOX_NATIVE(jniZazoFetchFileRevisionHistory),
        TMOX_NATIVE(jniZazoAnnotate),
        TMOX_NATIVE(jniZazoShowAdvancedCheckin),
        TMOX_NATIVE(jniZazoOpenConnection),
        TMOX_NATIVE(jniZazoCloseConnection),
        TMOX_NATIVE(jniZazoCloseProject),
    };
    return natives;
}

// The stand-in's input for strings the target gives: a length byte and the
// UTF-16 units.
std::string Encoded(const std::string& ascii) {
    if (ascii.size() > 47) fuzzsite::Fail(kTarget, "a text too long for the stand-in (a shorter TMPDIR serves)");
    std::string bytes(1, static_cast<char>(48 + ascii.size()));
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// From here on every text of the input keeps to the folder.
void KeepToFolder(const std::string& work) {
    fuzzjni::Env::TextFilter() = [work](std::u16string& text) {
        for (size_t at = text.find(u".."); at != std::u16string::npos; at = text.find(u"..", at))
            text.replace(at, 2, u"__");
        if (!text.empty() && text[0] == u'/') text.insert(0, std::u16string(work.begin(), work.end()));
    };
}

// Opens the project of the working directory with the saved login, as the
// IDE does after its initialisation.
void OpenProject(const std::string& work) {
    // A question the opening asks (a folder the server does not know) is
    // answered no.
    fuzzqt::Input none(nullptr, 0);
    fuzzqt::ModalAnswers answers(none);
    const std::string bytes = Encoded("com/corvane/tavrinmox/TMOXResult") + Encoded("Project") +
                              Encoded("Project") + Encoded(work) + std::string(256, '\xFF');
    fuzzjni::Env e(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    jstring rc = e.String(), title = e.String(), project = e.String(), folder = e.String();
    Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoOpenProject(e.env(), e.Class(kInterface), rc, title, project,
                                                                        folder);
    e.CheckReturned("jniZazoOpenProject");
}

const std::string& Ready() {
    static const std::string work = [] {
        fuzzsite::Plan plan;
        plan.lines = {"mainline Main MID-1",
                      "repo Main/src",
                      "file Main/src/a.c text 1 1000 alpha",
                      "file Main/src/b.c text 1 1000 beta",
                      "checkout bob Main Main/src/b.c shared /tmp/bob",
                      "repo Main/src/sub",
                      "file Main/src/sub/c.c text 1 1000 gamma",
                      "changelist Main Main ann pending 1000 Work"};
        plan.files = {{"a.c", "alpha"}, {"b.c", "beta"}, {"new.c", "new\n"}};
        const std::string made = fuzzsite::Start(kTarget, plan).work;
        if (::chdir(made.c_str()) != 0) fuzzsite::Fail(kTarget, "no working directory");
        // The exception lines the natives print are not read.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        {
            const std::string bytes = Encoded("com/corvane/tavrinmox/TMOXResult") + Encoded("IntelliJ IDEA") +
                                      std::string(256, '\xFF');
            fuzzjni::Env e(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            jstring rc = e.String(), ide = e.String();
            Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoInitialize(e.env(), e.Class(kInterface), rc, ide,
                                                                               JNI_FALSE, JNI_FALSE);
            e.CheckReturned("jniZazoInitialize");
        }
        OpenProject(made);
        fuzzqt::KeptForTheRun().push_back([] {
            const std::string bytes = Encoded("com/corvane/tavrinmox/TMOXResult") + std::string(64, '\xFF');
            fuzzjni::Env e(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUninitialize(e.env(), e.Class(kInterface),
                                                                                 e.String());
        });
        // The status objects of the results are of the class the IDE names.
        fuzzjni::Env::Interfaces().insert("com/corvane/tavrinmox/ITMOXFileStatus");
        KeepToFolder(made);
        return made;
    }();
    return work;
}

bool ClosesTheProject(const char* name) {
    for (const char* closing : {"jniZazoOpenProject", "jniZazoCloseProject", "jniZazoCloseConnection"})
        if (std::strcmp(name, closing) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Ready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1u << 12)) return 0;
    const std::string& work = Ready();
    const fuzzjni::Native& native = Natives()[data[0] % Natives().size()];
    const size_t answerBytes = data[2] < size - 3 ? data[2] : size - 3;
    fuzzqt::Input answers(data + 3, answerBytes);
    fuzzqt::ModalAnswers dialogs(answers);
    {
        fuzzjni::Env e(data + 3 + answerBytes, size - 3 - answerBytes);
        native.call(e, data[1] == 0 ? nullptr : e.env(), native.name);
    }
    if (ClosesTheProject(native.name)) {
        fuzzjni::Env::TextFilter() = nullptr;
        OpenProject(work);
        KeepToFolder(work);
    }
    return 0;
}
