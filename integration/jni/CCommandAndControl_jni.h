// The operation object of the Java development environments (Eclipse and
// WebSphere, the IntelliJ family, Netbeans, Oracle JDeveloper, any other
// Java host). The natives of TMOXNativeInterface make one per process and
// call it through CCommandAndControl_jni_macosx, which picks the thread.
//
// Every operation runs in one frame: the hosted Qt application is brought up
// around it for an Eclipse-family host (the others keep it from
// initialisation to the end), the output lines are emptied, a missing
// connection context answers 71, the dialogs' parent widget lives for the
// call. Every line the context writes meanwhile is kept in the output lines
// (the Java result's messages) and, during a project transfer, also handed
// to the host's listener.
#pragma once

#include <jni.h>

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "integration/options/ZazoOptionChoices.h"
#include "records/MOX_Constants.h"

class CAdvDynamicArray;
class CMOXAnnotationEventDataList;
class CMOXAnnotationLineList;
class CMOXEventList;
class CRepositoryFile;
class CConnectionContext;
class CZazoCheckinOptions;
struct QWidgetCapsule;

namespace CommandAndControl_jniNS {
// The listener and environment of a running project transfer; null otherwise.
extern jobject g_objCallback;
extern JNIEnv* g_pjnienv;
// The output lines of the live adapter.
extern CZQStringList* g_zqstringlistCallback;
// Hands one text to the transfer's listener.
void jniCallback(const char* text, bool flag);
}  // namespace CommandAndControl_jniNS

// The text output of every context the adapter makes.
long jni_TextOut(const char* text, long kind);

class CCommandAndControl_jni : public CCommandAndControl_zazo {
public:
    CCommandAndControl_jni();
    ~CCommandAndControl_jni() override;
    CCommandAndControl_jni(const CCommandAndControl_jni&) = delete;
    CCommandAndControl_jni& operator=(const CCommandAndControl_jni&) = delete;

    // --- Lifecycle, connections, projects -----------------------------------
    bool jniZazoInitialize(const char* ideName, int32_t unused1, int32_t unused2);
    bool jniZazoUninitialize();
    uint8_t jniZazoOpenConnection();
    uint8_t jniZazoCloseConnection();
    uint8_t jniZazoTestConnection(JNIEnv* env);
    uint8_t jniZazoOpenProject(const char* projectName, const char* localFolder, const CZQString& windowTitle);
    uint8_t jniZazoCloseProject();
    void RunClient();
    void GetUpdatedFilesList(CZQStringList& list);
    // The context's last error message made from the host's format (one
    // "%s") and the context's last server error text (else the status's
    // standard text). True for status 0, and without force when the context
    // holds an error message already (it stays).
    bool BuildErrorMessage(const CZQString& format, uint8_t status, bool force);
    void BeginQtInit();
    void EndQtInit();
    void EndQtInit2(QWidgetCapsule* capsule);

    // --- Project and repository operations ----------------------------------
    uint8_t jniZazoFetchPathBranchRepository(const char* localPath, CZQString& branch, CZQString& repository);
    uint8_t jniZazoGetAddOptions(bool& getAfterAdd, bool& makeWritable, bool& checkoutAfterAdd,
                                 bool& exclusiveCheckout, bool& overwrite);
    uint8_t jniZazoGetGetOptions(bool& forceFetch, bool& makeWritable, CZQStringList& fileDateNames,
                                 FileDate& fileDate, CZQStringList& writableNames,
                                 WritableFileOperation& writableOperation);
    uint8_t jniZazoPostProject(const CZQStringList& files, const char* comment, bool getAfterAdd, bool makeWritable,
                               bool checkoutAfterAdd, bool exclusiveCheckout, bool overwrite, JNIEnv* env,
                               jobject listener);
    uint8_t jniZazoPullProject(JNIEnv* env, const char* localFolder, jobject listener);
    uint8_t jniZazoPullProject(bool forceFetch, bool makeWritable, int32_t fileDate, int32_t writableOperation,
                               JNIEnv* env, const char* localFolder, jobject listener);

    // --- File operations -----------------------------------------------------
    uint8_t jniZazoAdd(JNIEnv* env, const CZQStringList& files, const char* comment, bool prompt);
    uint8_t jniZazoRemoveFiles(JNIEnv* env, const CZQStringList& files, const char* comment, bool prompt);
    uint8_t jniZazoGet(JNIEnv* env, const CZQStringList& files, bool prompt, bool folders);
    uint8_t jniZazoGetHistoricalFile(JNIEnv* env, const char* path, const char* version, bool prompt);
    uint8_t jniZazoCheckout(JNIEnv* env, const CZQStringList& files, const char* comment, bool prompt, bool folders,
                            bool local, bool unused);
    uint8_t jniZazoCheckin(JNIEnv* env, const CZQStringList& files, const char* comment, bool prompt, bool folders);
    uint8_t jniZazoUncheckout(JNIEnv* env, const CZQStringList& files, bool prompt, bool folders);
    uint8_t jniZazoFetchFileStatus(JNIEnv* env, const CZQStringList& files, int64_t* statuses);
    uint8_t jniZazoFetchDirStatus(JNIEnv* env, const CZQStringList& folders, int64_t* statuses);

    uint8_t jniZazoRemoveRepository(JNIEnv* env, const char* branch, const char* repositoryPath, const char* comment,
                                    bool prompt);
    uint8_t jniZazoRemoveFolder(JNIEnv* env, const char* folder, const char* comment, bool prompt);
    uint8_t jniZazoRename(JNIEnv* env, const char* path, CZQString& newName, const char* text, bool folder,
                          bool unused);
    uint8_t jniZazoHistory(JNIEnv* env, const CZQStringList& files, bool& refresh);
    uint8_t jniZazoProperties(JNIEnv* env, const CZQStringList& files);
    uint8_t jniZazoChangelists(JNIEnv* env, const char* path);
    uint8_t jniZazoDifferences(JNIEnv* env, const char* file, const char* second, const char* third, bool flag);
    uint8_t jniZazoFetchProjectContext(JNIEnv* env, const char* localPath, CZQString& address, CZQString& port,
                                       CZQString& user, CZQString& branch, CZQString& repository);
    uint8_t jniZazoFetchConnectionDetails(JNIEnv* env, CZQString& address, CZQString& port, CZQString& user);
    // The branch and repository a host imports as a project, chosen in the
    // repository browser; projectFileState -1 unknown, 0 a new project file,
    // 1 the repository has one (asked for an Eclipse host only).
    uint8_t jniZazoGetProjectWorkingDirectory(const CZQString& hostName, CZQString& workingDir, CZQString& branch,
                                              CZQString& mainline, CZQString& repository, long& projectFileState);
    // A server repository for a new local folder under a working directory,
    // asking for the comment when prompted without one.
    uint8_t jniZazoCreateRepository(JNIEnv* env, const char* localFolder, const char* comment, bool prompt);
    // What a host's own views read of a local file: its server record, one
    // version's bytes (the caller's, array delete), its history and its
    // annotation; the lists and the record are the caller's.
    uint8_t jniZazoFetchFileProperties(JNIEnv* env, const char* localPath, CRepositoryFile*& file, CZQString& branch,
                                       CZQString& repository);
    uint8_t jniZazoFetchFileSource(JNIEnv* env, const char* localPath, const char* version, char*& buffer,
                                   int& length);
    uint8_t jniZazoFetchFileRevisionHistory(JNIEnv* env, const char* localPath, CMOXEventList*& events,
                                            CZQString& localVersion);
    uint8_t jniZazoAnnotate(JNIEnv* env, const char* localPath, CMOXAnnotationLineList*& lines,
                            CMOXAnnotationEventDataList*& events, CZQString& localVersion);
    uint8_t jniZazoFetchWorkingDirectory(JNIEnv* env, const char* localPath, CZQString& workingDir, bool& found);

    // The check-in dialog of a Java host's own commit window, with the
    // server's files of the first file's repository: the choices go into
    // options. The status of that file list's fetch.
    uint8_t jniZazoShowAdvancedCheckin(JNIEnv* env, CZazoCheckinOptions& options, const CZQStringList& files);

    // The check-in dialog alone, for check-in options a document management
    // host keeps: true when accepted (and without a context, asking
    // nothing). The three item lists are the linked items' numbers, ";"
    // between them; the tracker name is the first link's.
    bool jniCmisGetCheckInOptions(const CZQString& branch, const CZQStringList& paths, uint32_t& changelistID,
                                  CZQString& trackerName, CZQString& defects, CZQString& testCases,
                                  CZQString& others, CZQString& comment);

    // --- Commits ----------------------------------------------------------------
    // A host's change set in one step: the new files added, the changed ones
    // checked in, with one comment and one set of check-in options, linked
    // to tracker items when the options ask. Each failed file is one output
    // line; statuses (may be null) receives one entry per file checked in.
    uint8_t jniZazoCommitChanges(JNIEnv* env, CZazoCheckinOptions& options, const CZQStringList& filesToAdd,
                                 const CZQStringList& filesToCheckIn, const char* comment, CAdvDynamicArray* unused,
                                 CAdvDynamicArray* statuses);

    // The adapter's state, for the natives.
    CConnectionContext* GetContext() const { return m_context; }
    const CZQStringList& GetOutputLines() const { return m_outputLines; }
    const CZQString& GetIDEName() const { return m_ideName; }
    bool IsEclipseFamily() const;

private:
    class Frame;
    friend class Frame;
    // The host kind the option dialogs take.
    int32_t DialogHostKind() const;

    CConnectionContext* m_context = nullptr;
    CZQStringList m_outputLines;
    CZQString m_ideName;
    int m_bracketDepth = 0;  // nested operation frames
    bool m_holdsQt = false;  // the use of Qt kept between calls
};
