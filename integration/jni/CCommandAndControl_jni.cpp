/*
 * Carries out the calls a Java IDE makes into the version-control client: connecting, reading
 * options, working on files and repositories, and fetching history, properties and annotations. An
 * operation opens a Frame first, which clears old messages, starts Qt where the host needs it and
 * owns the parent window. Commands that take options start from the user's stored defaults, may
 * let a dialog change them, and then run on m_context through functions such as AddFiles or
 * GetFiles. Text the context writes comes back through jni_TextOut, which fills the adapter's
 * output lines and, during a project transfer, also calls a Java listener. jniZazoInitialize has
 * to run before the operations, since it creates the context they work on.
 */
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CCommandAndControl_jniFrame.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <optional>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/ZazoClientProgram.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/jni/CMOXMainThreadBridge.h"
#include "integration/jni/FileSourceBytes.h"
#include "integration/jni/JNIHelpers.h"
#include "integration/jni/QWidgetCapsule.h"
#include "records/CMOXDialogDefaults.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"
#include "gui/operations/CVRRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "records/CMOXEventOptions.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "foundation/files/ZQFileSystem.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXEvent.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXClientHiddenFile.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "records/CMOXFileListObj.h"

namespace CommandAndControl_jniNS {
// The Java listener of the running project transfer, null at other times. ListenerScope stores the
// reference as it was passed in and takes no global reference, so it must not outlive the JNI call
// that brought it.
jobject g_objCallback = nullptr;
// Goes with g_objCallback and is set and cleared together with it. A JNIEnv belongs to one thread,
// so while a listener is set the context's texts have to be written on the thread that made the
// call.
JNIEnv* g_pjnienv = nullptr;
// The output lines of the adapter built last: the constructor points it at m_outputLines and the
// destructor clears it. It is a borrowed pointer and never deletes the list.
CZQStringList* g_zqstringlistCallback = nullptr;

// Hands one UTF-8 text to the listener's zazoCallback. The signature "(Ljava/lang/String;Z)V"
// means a String and a boolean with no return value; the Java method must match it in name and
// types, or the lookup fails at run time and not at build time. Without a listener or an
// environment the text is dropped here.
void jniCallback(const char* text, bool /*flag*/) {
    if (!g_objCallback || !g_pjnienv) return;
    JNIEnv* env = g_pjnienv;
    jclass cls = env->GetObjectClass(g_objCallback);
    tmoxjni::jni_CheckException(env, "jclassCallback");
    if (!cls) return;
    // The listener learns whether the text is the end of a line of its own:
    // every text the context writes is one.
    tmoxjni::jni_CallVoidMethod(env, g_objCallback, cls, CZQString::fromUTF8(text ? text : ""), true,
                                "zazoCallback", "(Ljava/lang/String;Z)V");
    // One transfer can write many lines within a single native call, and the JVM frees local
    // references only when that call returns. Without this delete each line would leave one more
    // class reference in the table.
    env->DeleteLocalRef(cls);
}
}  // namespace CommandAndControl_jniNS

namespace {

// The one guard of every adapter operation; it lives as long as the library.
QtInitCapsule g_qtCapsule;

// The searched part is read as Latin-1, so it has to be a plain ASCII literal such as "eclipse";
// the text itself is UTF-8. An empty text contains no such part.
bool ContainsNoCase(const CZQString& text, const char* part) {
    return QString::fromUtf8(text.GetSafeStringPtr(), static_cast<int>(text.GetLength()))
        .contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Turns a C string from the host into a CZQString and a null pointer into an empty text, so the
// methods below test IsEmpty and never the pointer.
CZQString Text(const char* utf8) { return CZQString::fromUTF8(utf8 ? utf8 : ""); }

// The host's format with its first "%s" filled with text and each "%%" made
// "%", as a printf with that one argument would; every other directive (a
// second "%s" too) stays as typed, since no argument exists for it.
QString FilledWithOneText(const QString& format, const QString& text) {
    // The scan runs over the format alone, so a percent sign inside the inserted text is never
    // taken for a directive. With the text "a%s" the format "100%% of %s, %s" becomes "100% of
    // a%s, %s". A lone percent sign at the very end has a null next character and is copied as it
    // stands.
    QString out;
    bool filled = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar next = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (format.at(i) == QLatin1Char('%') && next == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if (format.at(i) == QLatin1Char('%') && next == QLatin1Char('s') && !filled) {
            out += text;
            filled = true;
            ++i;
        } else {
            out += format.at(i);
        }
    }
    return out;
}

// The user's dialog defaults, read again from the settings file: what the
// user saved since the IDE connected holds for this call.
const CMOXDialogDefaults& StoredDefaults(CConnectionContext* context) {
    // The context is used without a test, so callers check HasContext first. The answer is a
    // reference to what the document holds, and the next call loads the settings again; the
    // callers pass it straight into the constructor of their options and do not keep it.
    CMOXClientDoc& doc = context->GetDocument();
    doc.LoadUserOptions();
    return doc.GetUserOptions().GetDialogDefaults();
}

// The adapter owns a hosted application it makes; one the main-thread
// bridge made and runs on its own thread is only borrowed, never deleted.
bool QtOwnership() { return !tmoxjni::CMOXMainThreadBridge::Instance().OwnsApplication(); }

}  // namespace

// The text function that jniZazoInitialize gives to the context. A line goes to the listener first
// and then to the list, and either may be missing. A null text counts as an empty line, the kind
// is ignored and the answer is always 0.
long jni_TextOut(const char* text, long /*kind*/) {
    using namespace CommandAndControl_jniNS;
    // The context writes its texts in the local 8-bit encoding; Java and the
    // output lines take them as UTF-8.
    const CZQString line = CZQString::fromLocal8Bit(text ? text : "");
    // The converted line is passed on, not the raw text, because jniCallback reads its argument as
    // UTF-8.
    if (g_objCallback && g_pjnienv) jniCallback(line.GetSafeStringPtr(), true);
    if (g_zqstringlistCallback) g_zqstringlistCallback->AddStringToList(line);
    return 0;
}

// m_bracketDepth counts the frames alive on this adapter. The first one finds 0 and becomes the
// outer frame; one opened by a nested call, as when jniZazoRemoveFolder calls
// jniZazoRemoveRepository, finds 1 and leaves Qt alone. A method declares its frame before its
// dialogs and connection scopes, since C++ destroys locals in reverse order and these must be gone
// before the frame takes down the window and Qt.
CCommandAndControl_jni::Frame::Frame(CCommandAndControl_jni& adapter, bool clearOutput) : m_adapter(adapter) {
    m_outer = adapter.m_bracketDepth++ == 0;
    if (m_outer && adapter.m_context && adapter.IsEclipseFamily()) {
        g_qtCapsule.init(QtOwnership());
        // Remembers that this very frame started Qt. The destructor goes by this flag and does not
        // ask for the host again, so each init is matched by exactly one uninit.
        m_startedQt = true;
    }
    // A nested frame clears the messages as well. A method that still needs a text has to take it
    // before it calls another jni method; jniZazoCreateRepository keeps its outcome in a
    // CMOXResult for that.
    if (adapter.m_context) adapter.m_context->ClearLastErrorMessages();
    if (clearOutput) adapter.m_outputLines.EmptyListAndDeleteContents();
}

// The parent widget goes before Qt does, because a QWidget must not outlive its QApplication. The
// depth drops last, so the adapter counts as busy until both are gone.
CCommandAndControl_jni::Frame::~Frame() {
    DeleteParent();
    if (m_startedQt) g_qtCapsule.uninit();
    --m_adapter.m_bracketDepth;
}

// Fills the frame's capsule with a parent window for the dialogs of one call. The frame owns the
// widget: callers must not delete it or keep the pointer after the method returns.
QWidget* CCommandAndControl_jni::Frame::MakeParent(const CZQString& title) {
    tmoxjni::GetWindowWidget(m_capsule, &title);
    return m_capsule.widget;
}

// Writes the text of a failed result to the context's output and gives the status back unchanged,
// so a method can end with "return frame.Report(...)". A success, an empty text or a missing
// context writes nothing.
uint8_t CCommandAndControl_jni::Frame::Report(const CMOXResult& result) {
    CConnectionContext* context = m_adapter.m_context;
    if (!result.Ok() && context && !result.text.IsEmpty())
        context->WriteToTextOut(result.text, kZazoTextError, &result.status);
    return result.status;
}

// For commands that return a bare status: the text comes from the result the context reported
// last. Status 0 returns at once, so a text from an earlier step is not written after a success.
uint8_t CCommandAndControl_jni::Frame::ReportOperation(uint8_t status) {
    CConnectionContext* context = m_adapter.m_context;
    if (status == 0 || !context) return status;
    // If the last reported result is a success, its text does not belong to this failure, and an
    // empty text goes with the status instead. A failed one lends its text: status 80 with the
    // last text "no folder" is reported as 80 and "no folder".
    const CMOXResult& reported = context->GetLastReported();
    return Report(CMOXResult::Of(status, reported.Ok() ? CZQString() : reported.text));
}

// Setting the pointer to null lets this run twice: deleting a null pointer does nothing.
void CCommandAndControl_jni::Frame::DeleteParent() {
    delete m_capsule.widget;
    m_capsule.widget = nullptr;
}

CCommandAndControl_jni::CCommandAndControl_jni() {
    CommandAndControl_jniNS::g_zqstringlistCallback = &m_outputLines;
}

CCommandAndControl_jni::~CCommandAndControl_jni() {
    // Gives back the one use of Qt that jniZazoInitialize keeps for hosts outside the Eclipse
    // family. For the family m_holdsQt stays false, since its frames start and stop Qt themselves.
    if (m_holdsQt) g_qtCapsule.uninit();
    m_holdsQt = false;
    // Cleared before the project is closed, so texts written from here on no longer reach
    // m_outputLines, which is about to be destroyed.
    CommandAndControl_jniNS::g_zqstringlistCallback = nullptr;
    if (m_context) m_context->ClearLastErrorMessages();
    m_outputLines.EmptyListAndDeleteContents();
    // Closing the project works on the context, so it comes before Uninitialize.
    jniZazoCloseProject();
    Uninitialize(m_context);
}

// Decides two things: whether Qt runs only within each call or stays up between calls, and which
// host kind the dialogs are told. The name may hold the word anywhere and in any case, so "My
// ECLIPSE 4" belongs to the family; an empty name does not.
bool CCommandAndControl_jni::IsEclipseFamily() const {
    return ContainsNoCase(m_ideName, "eclipse") || ContainsNoCase(m_ideName, "WebSphere");
}

// Knows just two kinds: a host outside the Eclipse family counts as eConnectedAppJBuilder,
// whatever its name is. Some commands pass a fixed kind instead of asking here.
int32_t CCommandAndControl_jni::DialogHostKind() const {
    return IsEclipseFamily() ? eConnectedAppEclipse : eConnectedAppJBuilder;
}

// ---- lifecycle --------------------------------------------------------------

bool CCommandAndControl_jni::jniZazoInitialize(const char* ideName, int32_t, int32_t) {
    // A repeated initialisation first takes down what the earlier one left, in the same order as
    // jniZazoUninitialize. On the first call there is no context yet, and jniZazoCloseProject then
    // returns 0 without doing anything.
    if (m_context) m_context->ClearLastErrorMessages();
    m_outputLines.EmptyListAndDeleteContents();
    jniZazoCloseProject();
    Uninitialize(m_context);
    // Set only after the old project is closed: the frame in jniZazoCloseProject asks for the
    // host's family, and the closing must be run by the rules of the host that opened it.
    m_ideName = Text(ideName);
    // Qt stays up between calls for the hosts other than Eclipse's family,
    // from the first initialisation to the end of the adapter: a second
    // initialisation keeps the one use the adapter holds.
    if (m_holdsQt) g_qtCapsule.uninit();
    m_holdsQt = false;
    // Qt is up for every host while the context is built. The Eclipse family gives it back right
    // after, so its use count is even between calls; the others keep this one use and note it in
    // m_holdsQt.
    g_qtCapsule.init(QtOwnership());
    CZQString caller;
    caller.SafeFormat("%s", m_ideName.GetSafeStringPtr());
    m_context = new CConnectionContext(caller, false);
    // Registered after the constructor has returned, so texts written while the context is being
    // built do not pass through jni_TextOut.
    m_context->SetTextOutFunction(&jni_TextOut);
    if (IsEclipseFamily())
        g_qtCapsule.uninit();
    else
        m_holdsQt = true;
    return true;
}

// Ends the project and the context but leaves m_holdsQt as it is. A host outside the Eclipse
// family keeps its use of Qt until the adapter is destroyed or initialised again.
bool CCommandAndControl_jni::jniZazoUninitialize() {
    if (m_context) m_context->ClearLastErrorMessages();
    m_outputLines.EmptyListAndDeleteContents();
    jniZazoCloseProject();
    Uninitialize(m_context);
    return true;
}

uint8_t CCommandAndControl_jni::jniZazoOpenConnection() {
    Frame frame(*this);
    // 71 answers a call that comes before a context exists. The other operations that return a
    // status do the same, except jniZazoCloseProject, which answers 0.
    if (!frame.HasContext()) return 71;
    return m_context->Connect(frame.MakeParent(), true, false);
}

uint8_t CCommandAndControl_jni::jniZazoCloseConnection() {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    return m_context->Disconnect(true);
}

uint8_t CCommandAndControl_jni::jniZazoTestConnection(JNIEnv*) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    // A fresh connect proves the login; the test then closes the connection
    // as Close Connection does.
    const uint8_t status = m_context->ConnectScope(frame.MakeParent(), true, true).Status();
    // The connection scope above is a temporary and ends with its own statement, after its status
    // was copied. The disconnect therefore runs when no scope is using the connection any more,
    // and its own result does not change the answer.
    m_context->Disconnect(true);
    return status;
}

uint8_t CCommandAndControl_jni::jniZazoOpenProject(const char* projectName, const char* localFolder,
                                                   const CZQString& windowTitle) {
    // Connects first and takes over the local folder only when that worked. The answer is the
    // status of the connect; the result of the path check is not part of it.
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent(windowTitle);
    // The project name is set before the connect, so it is already in place while connecting, and
    // it stays set when the connect fails. The local path then keeps its former value.
    m_context->SetProjectName(Text(projectName));
    CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
    if (connection.IsConnected()) {
        m_context->SetLocalProjPath(Text(localFolder));
        LocalPathChecking(m_context, parent, m_context->GetLocalProjPath());
    }
    return connection.Status();
}

// Answers 0 without a context because the constructor of the next context and the destructor both
// go through here, possibly before anything was opened. Its frame also empties the output lines.
uint8_t CCommandAndControl_jni::jniZazoCloseProject() {
    Frame frame(*this);
    if (!frame.HasContext()) return 0;
    return CloseProject(m_context);
}

// Starts the client as a program of its own. It opens no frame, so earlier messages and output
// lines stay, and it ends silently when there is no context or no command can be made from the
// application directory.
void CCommandAndControl_jni::RunClient() {
    if (!m_context) return;
    CMOXClientDoc& doc = m_context->GetDocument();
    const CZQString command = ZazoClientLaunchCommand(doc.GetSettings().applicationDirectoryPath);
    if (command.IsEmpty()) return;
    const CZQString none;
    doc.LaunchExternalApp(command, none, none, none, none, none, none, none);
}

// Appends to the caller's list and does not empty it first; without a context the list stays as it
// was.
void CCommandAndControl_jni::GetUpdatedFilesList(CZQStringList& list) {
    if (m_context) list.AddStringListToList(m_context->GetFileStatusesToUpdate());
}

// Makes sure the context holds an error message for a failed status, built from the host's format.
// True means that nothing is left to do: the status was OK, a message was already there, or one
// was made now. False means that there was no context or no text to use.
bool CCommandAndControl_jni::BuildErrorMessage(const CZQString& format, uint8_t status, bool force) {
    if (status == kCmdStatusOK) return true;
    if (!m_context) return false;
    // A message that is already there is kept, as it is closer to the cause than one made from the
    // status. With force set it is replaced.
    if (!force && !m_context->GetLastErrorMessage().IsEmpty()) return true;
    CZQString error = m_context->GetLastServerErrorMessage();
    // The server's own text comes first and the general text for the status is only the fallback.
    // For the format "Add failed: %s" and the error "no access" the message becomes "Add failed:
    // no access".
    if (error.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, error);
    if (error.IsEmpty()) return false;
    const QString pattern = QString::fromUtf8(format.GetSafeStringPtr(), static_cast<int>(format.GetLength()));
    const QString errorText = QString::fromUtf8(error.GetSafeStringPtr(), static_cast<int>(error.GetLength()));
    m_context->SetLastErrorMessage(FilledWithOneText(pattern, errorText).toUtf8().constData());
    return true;
}

// Lets a caller bracket work outside the jni operations with Qt running. It must be paired with
// one EndQtInit or EndQtInit2. Both ends ask the same two questions, so neither the context nor
// the host name may change in between, or the count would no longer match.
void CCommandAndControl_jni::BeginQtInit() {
    if (m_context && IsEclipseFamily()) g_qtCapsule.init(QtOwnership());
}

void CCommandAndControl_jni::EndQtInit() {
    if (m_context && IsEclipseFamily()) g_qtCapsule.uninit();
}

// Like EndQtInit, but it first deletes the widget of the capsule, for the same reason as in the
// frame: no widget may outlive Qt. The capsule itself stays with the caller. For hosts outside the
// family nothing is deleted.
void CCommandAndControl_jni::EndQtInit2(QWidgetCapsule* capsule) {
    if (!m_context || !IsEclipseFamily()) return;
    if (capsule) {
        delete capsule->widget;
        capsule->widget = nullptr;
    }
    g_qtCapsule.uninit();
}

// ---- project and repository operations ---------------------------------------

namespace {

// The first component of a repository path: the mainline.
CZQString RootOf(const CZQString& repository) {
    // "Main/app/src" gives "Main", and "Main" without a slash gives itself. A path that starts
    // with a slash gives an empty text, as its first component is empty.
    const QString path = QString::fromUtf8(repository.GetSafeStringPtr(), static_cast<int>(repository.GetLength()));
    const int slash = path.indexOf(QLatin1Char('/'));
    return CZQString::fromUTF8((slash < 0 ? path : path.left(slash)).toUtf8().constData());
}

// The path up to its last slash, without that slash: "/work/a.txt" gives "/work". For "/a.txt" the
// slash is at 0 and is kept, so the answer is "/" and not empty. Without a slash, position -1 plus
// 1 asks for zero characters and gives an empty text. Only forward slashes count.
CZQString FolderOf(const CZQString& path) {
    const QString text = QString::fromUtf8(path.GetSafeStringPtr(), static_cast<int>(path.GetLength()));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return CZQString::fromUTF8((slash <= 0 ? text.left(slash + 1) : text.left(slash)).toUtf8().constData());
}

// Written as an error to the context's output, so the host finds it among the output lines while
// the method returns only a status.
void WriteResolutionMessage(CConnectionContext* context, const CZQString& path) {
    CZQString message;
    message.SafeFormat("Unable to determine a repository for %s because of missing hidden file.",
                       path.GetSafeStringPtr());
    context->WriteToTextOut(message, kZazoTextError);
}

// The branch and repository of a local folder; without them the resolution
// message is written and the answer is false.
bool ResolveFolder(CConnectionContext* context, const CZQString& path, CZQString& branch, CZQString& repository) {
    if (CCommandAndControl::DetermineBranchRepository(context, path, branch, repository, nullptr, false))
        return true;
    WriteResolutionMessage(context, path);
    return false;
}

// The same for a local file, with its name on the server.
bool ResolveFile(CConnectionContext* context, const CZQString& path, CZQString& branch, CZQString& repository,
                 CZQString& fileName, bool* ownFile, bool makeMetadata) {
    // ownFile may be null when the caller has no use for it. jniZazoFetchFileRevisionHistory is
    // the one caller here that passes true for makeMetadata.
    if (CCommandAndControl::DetermineBranchRepositoryFile(context, path, branch, repository, fileName, ownFile,
                                                          makeMetadata))
        return true;
    WriteResolutionMessage(context, path);
    return false;
}

// Where the connection goes, read after a connect (connected or not); what
// the connect wrote is dropped.
void ConnectionDetails(CConnectionContext* context, CZQStringList& outputLines, CZQString& address, CZQString& port,
                       CZQString& user) {
    // Clearing comes first and removes everything collected in this call so far. A text the caller
    // wants to keep, such as the resolution message, must be written after this function returns.
    context->ClearLastErrorMessages();
    outputLines.EmptyListAndDeleteContents();
    const CMOXComms& comms = *context->Comms();
    address = comms.GetServerAddress();
    port.SafeFormat("%lld", static_cast<long long>(comms.GetServerPort()));
    user = comms.GetUserName();
}

void SetComment(CZazoActionOptions& options, const char* comment) {
    // Some options may have no event record; the comment is then dropped. A null comment is set as
    // an empty text.
    if (CMOXEventOptions* record = options.GetEventOptions()) record->SetComment(Text(comment));
}

// Clears the transfer's listener however the transfer ends.
struct ListenerScope {
    // Both globals are set together, because jniCallback needs both. The destructor sets them to
    // null and does not restore earlier values, so two of these scopes must not be nested.
    ListenerScope(JNIEnv* env, jobject listener) {
        CommandAndControl_jniNS::g_objCallback = listener;
        CommandAndControl_jniNS::g_pjnienv = env;
    }
    ~ListenerScope() {
        CommandAndControl_jniNS::g_objCallback = nullptr;
        CommandAndControl_jniNS::g_pjnienv = nullptr;
    }
};

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoFetchPathBranchRepository(const char* localPath, CZQString& branch,
                                                                 CZQString& repository) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    // An empty path stands for the folder of the open project, as in the other lookups that take a
    // local path. 80 is the answer when no branch and repository can be found for it.
    CZQString path = Text(localPath);
    if (path.IsEmpty()) path = m_context->GetLocalProjPath();
    return ResolveFolder(m_context, path, branch, repository) ? 0 : 80;
}

uint8_t CCommandAndControl_jni::jniZazoGetAddOptions(bool& getAfterAdd, bool& makeWritable, bool& checkoutAfterAdd,
                                                     bool& exclusiveCheckout, bool& overwrite) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    CZazoAddOptions options(StoredDefaults(m_context));
    const CMOXAddEventOptions* add = options.IsValid() ? options.GetAddOptions() : nullptr;
    // The stored option says "do not get" while the host asks "get", so the value is turned round.
    // Without valid options all five answers are false, and the call still returns 0.
    getAfterAdd = add && !add->m_doNotGetAfterAdd;
    makeWritable = add && add->m_makeWritable;
    checkoutAfterAdd = add && add->m_checkOutAfterAdd;
    exclusiveCheckout = add && add->m_exclusiveCheckOut;
    overwrite = add && add->m_overwriteIfFoundRemoved;
    return 0;
}

uint8_t CCommandAndControl_jni::jniZazoGetGetOptions(bool& forceFetch, bool& makeWritable,
                                                     CZQStringList& fileDateNames, FileDate& fileDate,
                                                     CZQStringList& writableNames,
                                                     WritableFileOperation& writableOperation) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    CZazoGetOptions options(StoredDefaults(m_context));
    const auto* get = options.IsValid() ? static_cast<CMOXGetEventOptions*>(options.GetEventOptions()) : nullptr;
    forceFetch = get && get->m_forceFetch;
    makeWritable = get && get->m_makeWritable;
    // The stored numbers pass through ZazoOptionChoices before the cast, so the host gets a choice
    // that function knows and not whatever number the settings hold. Without valid options the
    // choice is 0.
    fileDate = static_cast<FileDate>(get ? ZazoOptionChoices::KnownFileTimestampChoice(get->m_fileTimestamp) : 0);
    writableOperation = static_cast<WritableFileOperation>(
        get ? ZazoOptionChoices::KnownWritableFilesChoice(get->m_writableFileOperation) : 0);
    // The names are added to the end of both lists. A caller that wants exactly three names in
    // each has to pass in empty lists.
    for (const char* name : {"Current", "Modified", "Check In"}) fileDateNames.AddStringToList(name);
    for (const char* name : {"Prompt", "Replace", "Skip"}) writableNames.AddStringToList(name);
    return 0;
}

uint8_t CCommandAndControl_jni::jniZazoPostProject(const CZQStringList& files, const char* comment, bool getAfterAdd,
                                                   bool makeWritable, bool checkoutAfterAdd, bool exclusiveCheckout,
                                                   bool overwrite, JNIEnv* env, jobject listener) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    // An empty list is not an error: it writes a line for information and returns 0. The listener
    // is not set yet at this point, so the line goes to the output lines only.
    if (files.GetCount() == 0) {
        m_context->WriteToTextOut(CZQString("There are no files to process"), kZazoTextInformation);
        return 0;
    }
    uint8_t status = 0;
    {
        // The inner block ends the listener's time together with the transfer. What
        // ReportOperation writes afterwards finds no listener and reaches only the output lines.
        ListenerScope scope(env, listener);
        CZazoAddOptions options(StoredDefaults(m_context));
        if (CMOXAddEventOptions* add = options.GetAddOptions()) {
            add->m_doNotGetAfterAdd = !getAfterAdd;
            add->m_makeWritable = makeWritable;
            add->m_checkOutAfterAdd = checkoutAfterAdd;
            // An exclusive checkout makes sense only with a checkout: exclusive true and checkout
            // false are stored as false.
            add->m_exclusiveCheckOut = exclusiveCheckout && checkoutAfterAdd;
            add->m_overwriteIfFoundRemoved = overwrite;
            add->SetComment(Text(comment));
        }
        // The list names the files one by one, so the stored choice to go into folders is switched
        // off for this call.
        options.SetRecursive(false);
        CZQString mainline, branch;
        DetermineMainlineBranch(m_context, files, mainline, branch);
        status = AddFiles(m_context, parent, options, mainline, files, nullptr, nullptr);
    }
    return frame.ReportOperation(status);
}

uint8_t CCommandAndControl_jni::jniZazoPullProject(JNIEnv* env, const char* localFolder, jobject listener) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    CZazoGetOptions stored(StoredDefaults(m_context));
    const auto* get = static_cast<CMOXGetEventOptions*>(stored.GetEventOptions());
    // Calls the overload with the stored choices spelled out. That one opens a frame of its own at
    // depth 1, so Qt stays with the frame of this method. It reads the defaults once more and then
    // puts these four values over them.
    return jniZazoPullProject(get && get->m_forceFetch, get && get->m_makeWritable, get ? get->m_fileTimestamp : 0,
                              get ? get->m_writableFileOperation : 0, env, localFolder, listener);
}

uint8_t CCommandAndControl_jni::jniZazoPullProject(bool forceFetch, bool makeWritable, int32_t fileDate,
                                                   int32_t writableOperation, JNIEnv* env, const char* localFolder,
                                                   jobject listener) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    uint8_t status = 0;
    {
        ListenerScope scope(env, listener);
        CZazoGetOptions options(StoredDefaults(m_context));
        if (auto* get = static_cast<CMOXGetEventOptions*>(options.GetEventOptions())) {
            // A project is fetched with all its folders, whatever the user's defaults say. The two
            // numbers from the host pass through ZazoOptionChoices like stored ones, so an unknown
            // value does not get into the options.
            get->m_recursive = true;
            get->m_forceFetch = forceFetch;
            get->m_makeWritable = makeWritable;
            get->m_writableFileOperation = ZazoOptionChoices::KnownWritableFilesChoice(writableOperation);
            get->m_fileTimestamp = ZazoOptionChoices::KnownFileTimestampChoice(fileDate);
        }
        // 3 is 1 + 2, the two bits the commands below set one at a time: 1 for an operation on
        // folders and 2 when it is also recursive.
        options.SetHostOptionBits(3);
        CZQString folder = Text(localFolder);
        if (folder.IsEmpty()) folder = m_context->GetLocalProjPath();
        CZQStringList items;
        items.AddStringToList(folder);
        status = GetFiles(m_context, parent, options, items, CZQString());
    }
    return frame.ReportOperation(status);
}

// ---- file operations ----------------------------------------------------------

namespace {

// The status a command stops with when its options dialog ended with
// result: none when accepted; Cancel 76 (0 where the command takes a
// cancel as done), any other end 0.
std::optional<uint8_t> StopAfter(int result, bool cancelIsDone = false) {
    // Callers must test the optional itself and not its value: 0 is a reason to stop as well. A
    // result of 0 stops with 76, or with 0 if cancelIsDone is set; a result of 2 stops with 0;
    // only 1 lets the command go on.
    if (result == 1) return std::nullopt;
    return result == 0 && !cancelIsDone ? uint8_t(76) : uint8_t(0);
}

// The mainline and branch of a command's files.
struct Place {
    // Filled once by the constructor and used as a constant afterwards. The answer of
    // DetermineMainlineBranch is not looked at, so the texts hold whatever it left in them.
    CZQString mainline, branch;
    Place(CConnectionContext* context, const CZQStringList& files) {
        CCommandAndControl::DetermineMainlineBranch(context, files, mainline, branch);
    }
};

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoAdd(JNIEnv*, const CZQStringList& files, const char* comment, bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoAddOptions options(StoredDefaults(m_context));
    SetComment(options, comment);
    CZQString mainline, branch, repository;
    bool resolved = false;
    // These lists count from 1, and a null pointer means that the list is empty. The first file
    // stands for all: its folder decides the branch and repository shown in the dialog.
    if (const CZQString* first = files.GetStringAt(1))
        resolved = DetermineBranchRepository(m_context, FolderOf(*first), branch, repository, nullptr, false);
    if (resolved) mainline = RootOf(repository);
    // The dialog needs the place the files go: without one the add runs
    // with the stored choices.
    if (prompt && resolved) {
        // Starts as accepted, so the command stops only if the dialog writes another value. The
        // other commands with a prompt begin the same way.
        int result = 1;
        CZazoAddFilesDlg::PromptForOptions(parent, &m_context->GetDocument(), DialogHostKind(), mainline, branch,
                                           repository, files, result, &options);
        // Leaves before ReportOperation, so a cancelled dialog gives only its status and no error
        // text in the output lines.
        if (const auto stop = StopAfter(result)) return *stop;
    }
    return frame.ReportOperation(AddFiles(m_context, parent, options, mainline, files, nullptr, nullptr));
}

uint8_t CCommandAndControl_jni::jniZazoRemoveFiles(JNIEnv*, const CZQStringList& files, const char* comment,
                                                   bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoRemoveOptions options(StoredDefaults(m_context));
    SetComment(options, comment);
    const Place place(m_context, files);
    if (prompt) {
        // Here a cancel counts as done: StopAfter gets true, and the host receives 0 instead of
        // 76, as if the command had succeeded with nothing to do. jniZazoGetHistoricalFile does
        // the same.
        int result = 1;
        CZazoRemoveFilesReposDlg::PromptForOptions(parent, &m_context->GetDocument(), eConnectedAppJBuilder,
                                                   place.mainline, place.branch, files,
                                                   CVRRemoveFilesReposDlg::kRemoveFiles, false, result, &options);
        if (const auto stop = StopAfter(result, true)) return *stop;
    }
    return frame.ReportOperation(RemoveFiles(m_context, parent, options, place.mainline, files));
}

uint8_t CCommandAndControl_jni::jniZazoGet(JNIEnv*, const CZQStringList& files, bool prompt, bool folders) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoGetOptions options(StoredDefaults(m_context));
    const Place place(m_context, files);
    if (prompt) {
        // Set before the dialog, which gets the options by address. Without a prompt this command
        // sets no host bits at all, even for folders.
        if (folders) options.SetHostOptionBits(1);
        int result = 1;
        CZazoGetFilesDlg::PromptForOptions(parent, &m_context->GetDocument(), DialogHostKind(), place.mainline,
                                           place.branch, files, result, &options, folders);
        if (const auto stop = StopAfter(result)) return *stop;
        const auto* get = static_cast<CMOXGetEventOptions*>(options.GetEventOptions());
        // Read only after the dialog was accepted, because the user may have changed the recursive
        // choice there. The old bits are kept: 1 | 2 gives 3, the value jniZazoPullProject uses.
        if (folders && get && get->m_recursive) options.SetHostOptionBits(options.GetHostOptionBits() | 2);
    }
    return frame.ReportOperation(GetFiles(m_context, parent, options, files, CZQString()));
}

uint8_t CCommandAndControl_jni::jniZazoGetHistoricalFile(JNIEnv*, const char* path, const char* version,
                                                         bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoGetOptions options(StoredDefaults(m_context));
    CZQStringList files;
    // The dialog and Place take lists, so the single path is wrapped in one. The command itself
    // gets the path and the version as texts.
    files.AddStringToList(Text(path));
    const Place place(m_context, files);
    if (prompt) {
        int result = 1;
        CZazoGetFilesDlg::PromptForOptions(parent, &m_context->GetDocument(), eConnectedAppJBuilder, place.mainline,
                                           place.branch, files, result, &options, false);
        if (const auto stop = StopAfter(result, true)) return *stop;
    }
    return frame.ReportOperation(
        GetHistoricalFile(m_context, parent, Text(path), Text(version), options, CZQString()));
}

uint8_t CCommandAndControl_jni::jniZazoCheckout(JNIEnv*, const CZQStringList& files, const char* comment, bool prompt,
                                                bool folders, bool local, bool) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoCheckoutOptions options(StoredDefaults(m_context));
    SetComment(options, comment);
    // Unlike in jniZazoGet, the folder bit is set with or without a prompt. The recursive bit is
    // still added only after an accepted dialog, so a folder checkout without a prompt runs with
    // 1.
    if (folders) options.SetHostOptionBits(1);
    const Place place(m_context, files);
    if (prompt) {
        int result = 1;
        CZazoCheckoutFilesDlg::PromptForOptions(parent, &m_context->GetDocument(), DialogHostKind(), place.branch,
                                                files, result, &options, folders, place.mainline);
        if (const auto stop = StopAfter(result)) return *stop;
        const auto* checkout = static_cast<CMOXCheckOutEventOptions*>(options.GetEventOptions());
        if (folders && checkout && checkout->m_recursive) options.SetHostOptionBits(options.GetHostOptionBits() | 2);
    }
    return frame.ReportOperation(CheckoutFiles(m_context, parent, options, files, local, nullptr, nullptr, nullptr));
}

uint8_t CCommandAndControl_jni::jniZazoCheckin(JNIEnv*, const CZQStringList& files, const char* comment,
                                               bool prompt, bool folders) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoCheckinOptions options(StoredDefaults(m_context));
    SetComment(options, comment);
    CZQString mainline, branch, repository;
    DetermineMainlineBranch(m_context, files, mainline, branch);
    // The branch of the first item replaces the one found for the whole list, if it can be
    // resolved. In folder mode the item is itself a folder and is looked up directly; a file is
    // looked up through the folder it lies in. The repository found here is needed for the folder
    // listing below.
    if (const CZQString* first = files.GetStringAt(1)) {
        CZQString firstBranch;
        if (DetermineBranchRepository(m_context, folders ? *first : FolderOf(*first), firstBranch, repository,
                                      nullptr, false))
            branch = firstBranch;
    }
    if (prompt) {
        if (folders) options.SetHostOptionBits(1);
        // The dialog offers the workflow states of the files as the server
        // has them: the files' own entries, or a folder's whole repository.
        CMOXFileList* listed = nullptr;
        uint8_t fetched = 0;
        {
            // The scope covers only the fetching and has ended before the dialog opens. A failed
            // connect skips both kinds of listing, leaves the list null and keeps its status in
            // fetched.
            CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
            fetched = connection.Status();
            if (fetched == 0 && folders) {
                fetched = m_context->Comms()->GetFileList(CMOXFileListQuery(repository, branch, true), listed,
                                                          nullptr, nullptr);
            } else if (fetched == 0) {
                // The local files are first turned into branches and server paths, and these are
                // then fetched in one request for the first branch in the list.
                CZQStringList branches, serverPaths;
                ProcessLocalFileList(m_context, parent, files, nullptr, nullptr, branches, nullptr,
                                     &serverPaths, nullptr, nullptr, nullptr, true);
                const CZQString* firstBranch = branches.GetStringAt(1);
                CZQString text;
                fetched = FetchFileListForBranch(m_context, firstBranch ? *firstBranch : CZQString(), serverPaths,
                                                 listed, text, 0, true, false, CZQString(), false, nullptr, 0);
                serverPaths.EmptyListAndDeleteContents();
            }
        }
        int result = 1;
        CZazoCheckInDlg::PromptForOptions(parent, *m_context, DialogHostKind(), mainline, branch, files, result,
                                          &options, folders, listed);
        // This method owns the list, and the dialog has finished with it here. The entries are
        // deleted before the list itself; without a listing the pointer is null and the delete
        // does nothing.
        if (listed) listed->EmptyListAndDeleteContents();
        delete listed;
        // A dialog that could not run tells why the listing failed.
        if (result != 0 && result != 1) return frame.ReportOperation(fetched);
        if (const auto stop = StopAfter(result)) return *stop;
        if (folders && options.GetRecursive()) options.SetHostOptionBits(options.GetHostOptionBits() | 2);
    }
    return frame.ReportOperation(CheckinFiles(m_context, parent, options, mainline, files, nullptr, nullptr, nullptr));
}

uint8_t CCommandAndControl_jni::jniZazoUncheckout(JNIEnv*, const CZQStringList& files, bool prompt, bool folders) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoUndoCheckoutOptions options(StoredDefaults(m_context));
    const Place place(m_context, files);
    if (prompt) {
        if (folders) options.SetHostOptionBits(1);
        // This host is outside the Eclipse family, so its Qt stays up between calls, but in this
        // one command it gets the dialog of the Eclipse kind.
        const bool netbeans = ContainsNoCase(m_ideName, "Netbeans");
        int result = 1;
        CZazoUndoCheckoutDlg::PromptForOptions(parent, &m_context->GetDocument(),
                                               netbeans ? eConnectedAppEclipse : DialogHostKind(), place.branch, files,
                                               result, &options, folders);
        if (const auto stop = StopAfter(result)) return *stop;
        const auto* undo = options.GetUndoCheckOutOptions();
        // In these options m_firstFlag plays the part that m_recursive has in the get and checkout
        // options: together with folders it adds the second bit.
        if (folders && undo && undo->m_firstFlag) options.SetHostOptionBits(options.GetHostOptionBits() | 2);
    }
    return frame.ReportOperation(UncheckoutFiles(m_context, parent, options, files, nullptr));
}

uint8_t CCommandAndControl_jni::jniZazoFetchFileStatus(JNIEnv*, const CZQStringList& files, int64_t* statuses) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    // The status is returned as it comes, without ReportOperation, so this method adds no line of
    // its own on a failure. jniZazoFetchDirStatus does the same for folders.
    return QueryFileStatus(m_context, frame.MakeParent(), files, statuses, false);
}

uint8_t CCommandAndControl_jni::jniZazoFetchDirStatus(JNIEnv*, const CZQStringList& folders, int64_t* statuses) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    return QueryDirStatus(m_context, frame.MakeParent(), folders, statuses, false);
}

uint8_t CCommandAndControl_jni::jniZazoRemoveRepository(JNIEnv*, const char* branchName, const char* repositoryPath,
                                                        const char* comment, bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZazoRemoveOptions options(StoredDefaults(m_context));
    SetComment(options, comment);
    CZQString branch = Text(branchName);
    // Without a branch from the host, the one kept in the context's external project data is used.
    // The mainline is taken from the repository path and not asked from the server.
    if (branch.IsEmpty()) branch = m_context->GetExtProjectData();
    const CZQString repository = Text(repositoryPath);
    const CZQString mainline = RootOf(repository);
    if (prompt) {
        CZQStringList items;
        items.AddStringToList(repository);
        int result = 1;
        CZazoRemoveFilesReposDlg::PromptForOptions(parent, &m_context->GetDocument(), GetAsApp(m_context), mainline,
                                                   branch, items, CVRRemoveFilesReposDlg::kRemoveRepository, false,
                                                   result, &options);
        // Cancel stops with 15; any result but OK ends with nothing done.
        if (result == 0) return 15;
        if (result != 1) return 0;
    }
    return RemoveRepository(m_context, parent, options, mainline, branch, repository);
}

uint8_t CCommandAndControl_jni::jniZazoRemoveFolder(JNIEnv* env, const char* folder, const char* comment,
                                                    bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    CZQString branch, repository;
    // A failed lookup may have filled one of the two texts. Both are emptied, so the removal never
    // runs with half an answer.
    if (!DetermineBranchRepository(m_context, Text(folder), branch, repository, nullptr, false)) {
        branch = CZQString();
        repository = CZQString();
    }
    // The nested call opens its own frame, which finds depth 1, and it shows the dialog and does
    // the removal. An empty branch is replaced there by the context's project data.
    return jniZazoRemoveRepository(env, branch.GetSafeStringPtr(), repository.GetSafeStringPtr(), comment, prompt);
}

uint8_t CCommandAndControl_jni::jniZazoRename(JNIEnv*, const char* path, CZQString& newName, const char* text,
                                              bool folder, bool) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    const CZQString local = Text(path);
    // A folder is renamed on the server through its branch and repository, and newName is passed
    // on just as the host gave it. The path is joined and read back only for files.
    if (folder) {
        CZQString branch, repository;
        DetermineBranchRepository(m_context, local, branch, repository, nullptr, false);
        return RenameFileRepository(m_context, parent, branch, repository, newName, Text(text), true);
    }
    // The host names the file's new name; the local rename takes the new
    // path, in the file's own folder (another folder would be a move), and
    // the host reads the name back.
    CZQString target = newName;
    const QString name = QString::fromUtf8(newName.GetSafeStringPtr(), static_cast<int>(newName.GetLength()));
    // For "/work/a.txt" and the new name "b.txt" the target becomes "/work/b.txt". A name that
    // already holds a slash is taken as a full path, and an empty one is passed on unchanged.
    if (!newName.IsEmpty() && !name.contains(QLatin1Char('/'))) {
        const QString folderPath = QString::fromUtf8(FolderOf(local).GetSafeStringPtr());
        target = CZQString::fromUTF8((folderPath + QLatin1Char('/') + name).toUtf8().constData());
    }
    const uint8_t status = RenameLocalFile(m_context, parent, local, target, Text(text));
    const QString result = QString::fromUtf8(target.GetSafeStringPtr(), static_cast<int>(target.GetLength()));
    // The part behind the last slash: "/work/b.txt" gives "b.txt". Without a slash lastIndexOf
    // answers -1, and mid(0) returns the whole text. The name is written back whatever the status
    // is.
    newName = CZQString::fromUTF8(result.mid(result.lastIndexOf(QLatin1Char('/')) + 1).toUtf8().constData());
    return status;
}

uint8_t CCommandAndControl_jni::jniZazoHistory(JNIEnv*, const CZQStringList& files, bool& refresh) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    const CZQString* first = files.GetStringAt(1);
    // 11 answers an empty list. With more than one file only the first is used, here and in
    // jniZazoProperties.
    if (!first) return 11;
    CZazoHistoryOptions options(StoredDefaults(m_context));
    return frame.ReportOperation(History(m_context, parent, *first, options, &refresh, false));
}

uint8_t CCommandAndControl_jni::jniZazoProperties(JNIEnv*, const CZQStringList& files) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    const CZQString* first = files.GetStringAt(1);
    if (!first) return 11;
    CZazoPropertiesOptions options(StoredDefaults(m_context));
    // The command wants somewhere to note a change, but this call has no way to pass it on, so the
    // value ends here. jniZazoHistory hands the same kind of answer to the host through refresh.
    bool changed = false;
    return frame.ReportOperation(Properties(m_context, parent, *first, options, &changed, false));
}

uint8_t CCommandAndControl_jni::jniZazoChangelists(JNIEnv*, const char* path) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    bool changed = false;
    return ShowChangelists(m_context, frame.MakeParent(), Text(path), &changed, false);
}

uint8_t CCommandAndControl_jni::jniZazoDifferences(JNIEnv*, const char* file, const char* second, const char* third,
                                                   bool flag) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    CZazoDifferencesOptions options(StoredDefaults(m_context));
    // A null second or third text becomes an empty one before it is passed on.
    return Differences(m_context, frame.MakeParent(), Text(file), options, Text(second), Text(third), nullptr, flag);
}

uint8_t CCommandAndControl_jni::jniZazoFetchProjectContext(JNIEnv*, const char* localPath, CZQString& address,
                                                           CZQString& port, CZQString& user, CZQString& branch,
                                                           CZQString& repository) {
    // false keeps the earlier output lines while the frame opens, so a call without a context
    // returns 71 and leaves them alone. Otherwise ConnectionDetails empties them a little later.
    Frame frame(*this, false);
    if (!frame.HasContext()) return 71;
    // Asks for the login when the saved one fails.
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    // Has to run before ResolveFolder, because it clears all messages and would take the
    // resolution message with it. A folder that cannot be resolved decides the answer: 80 is
    // returned even if the connect failed too.
    ConnectionDetails(m_context, m_outputLines, address, port, user);
    CZQString path = Text(localPath);
    if (path.IsEmpty()) path = m_context->GetLocalProjPath();
    return ResolveFolder(m_context, path, branch, repository) ? connection.Status() : 80;
}

uint8_t CCommandAndControl_jni::jniZazoFetchConnectionDetails(JNIEnv*, CZQString& address, CZQString& port,
                                                              CZQString& user) {
    Frame frame(*this, false);
    if (!frame.HasContext()) return 71;
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    ConnectionDetails(m_context, m_outputLines, address, port, user);
    return connection.Status();
}


namespace {

// Both questions must hold exactly two "%s", the branch first and the repository second, since
// AskAboutRepository fills them in that order.
const char kNoProjectFileQuestion[] =
    "The %s branch and %s repository does not have an existing .project file. Importing this repository from "
    "Tavrin MOX will create a new project in your working directory. Do you want to continue?";
const char kNoWorkingDirQuestion[] =
    "The selected branch/repository does not have a working directory. This project cannot be imported from "
    "Tavrin MOX until you create a working directory.\n\nDo you want to set a working directory for the %s "
    "branch and %s repository?";

// A Yes/No warning about one branch and repository, its text at most 4095 bytes.
bool AskAboutRepository(const char* format, const CZQString& branch, const CZQString& repository,
                        QWidget* parent) {
    CZQString question;
    question.SafeFormat(format, branch.GetSafeStringPtr(), repository.GetSafeStringPtr());
    if (question.GetLength() > 4095) question = question.Left(4095);
    return VRMessageBoxYesNo(question, parent, true, CZQString(kMOXProductName), QMessageBox::Warning);
}

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoGetProjectWorkingDirectory(const CZQString& hostName, CZQString& workingDir,
                                                                  CZQString& branch, CZQString& mainline,
                                                                  CZQString& repository, long& projectFileState) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent(hostName);
    // The answers are emptied before the connect, so an early return does not leave old values
    // behind. Later ends can still leave them filled: if the user declines a question, the branch,
    // mainline and repository of the browser remain and the status is 76.
    workingDir = CZQString();
    branch = CZQString();
    mainline = CZQString();
    repository = CZQString();
    // -1 means that no state was found or that the user declined, 0 that the file is missing and
    // the user agreed to a new project, and 1 that the server has the file. For hosts other than
    // "Eclipse" it stays at -1.
    projectFileState = -1;
    CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
    if (!connection.IsConnected()) return connection.Status();
    uint8_t status = 0;
    {
        // The browser lives only in this block, so its choices are copied out before it ends and
        // the questions appear after it is gone. It is a local with a parent window, so it must be
        // destroyed before the frame deletes that parent, which would otherwise delete it as a
        // child.
        CMOXRepositoryBrowser browser(parent, m_context, true, m_context->GetProjectName(), CZQString(), 1);
        if (browser.exec() == QDialog::Accepted && browser.GetChosenRepository()) {
            branch = browser.GetBranchName();
            mainline = browser.GetMainlineName();
            repository = browser.GetChosenRepository()->m_repositoryPath;
            workingDir = browser.GetChosenWorkingDirectory();
            status = 0;
        } else {
            status = 76;
        }
    }
    if (status == 0 && hostName == CZQString("Eclipse")) {
        // The three lists run in parallel with one entry each, and the count 1 matches the one
        // status word behind them. For the repository "Main/app" the query asks for
        // "Main/app/.project"; a word of 0 counts as "no such file".
        CZQStringList branches, paths, texts;
        branches.AddStringToList(branch);
        CZQString projectFile = repository;
        projectFile += "/.project";
        paths.AddStringToList(projectFile);
        texts.AddStringToList(CZQString(""));
        int64_t word = 0;
        GetStatusCache().QueryFileStatusFromBackEnd(m_context, branches, paths, texts, 1, &word);
        if (word != 0) {
            projectFileState = 1;
        } else {
            if (AskAboutRepository(kNoProjectFileQuestion, branch, repository, parent)) {
                projectFileState = 0;
            } else {
                projectFileState = -1;
                status = 76;
            }
        }
    }
    if (status == 0 && workingDir.IsEmpty()) {
        // Begins as cancelled and turns to 0 only when the user says yes and then accepts the
        // dialog. A no at either point therefore gives 76 without a branch of its own.
        status = 76;
        if (AskAboutRepository(kNoWorkingDirQuestion, branch, repository, parent)) {
            CMOXSetWorkingDirectoryDlg dialog(m_context, branch, repository, CZQString(), false, true, CZQString(),
                                              nullptr, parent, false);
            if (dialog.exec() == QDialog::Accepted) {
                workingDir = dialog.GetWorkDir();
                status = 0;
            }
        }
    }
    return status;
}

uint8_t CCommandAndControl_jni::jniZazoFetchWorkingDirectory(JNIEnv*, const char* localPath, CZQString& workingDir,
                                                             bool& found) {
    Frame frame(*this);
    // Set before the context is tested, so the host can read found after any return.
    found = false;
    if (!frame.HasContext()) return 71;
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return frame.Report(m_context->ResultOf(status));
    CZQString branch, repository;
    CZQString path = Text(localPath);
    if (path.IsEmpty()) path = m_context->GetLocalProjPath();
    if (!ResolveFolder(m_context, path, branch, repository)) return frame.Report(CMOXResult::Of(80));
    CMOXFileList* raw = nullptr;
    // ResultOf is called on the status at once, so the text kept in the result belongs to this
    // request and not to a later one.
    const CMOXResult listed = m_context->ResultOf(m_context->Comms()->GetFile(
        repository, branch, CZQString(""), raw, nullptr, CZQString(), false, nullptr, 0));
    // Takes over the list that the request made, so every way out deletes it. The first entry is
    // read while the answer still lives. A listing that succeeds but is empty returns 0 with found
    // still false.
    std::unique_ptr<CMOXFileList> answer(raw);
    const CMOXFileListObj* first = answer ? answer->FetchMOXFileListObjAt(1) : nullptr;
    if (listed.Ok() && first) {
        found = true;
        workingDir = MOXRepositoryWorkingDir(*first);
    }
    return frame.Report(listed);
}

uint8_t CCommandAndControl_jni::jniZazoCreateRepository(JNIEnv*, const char* localFolder, const char* comment,
                                                        bool prompt) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    const CZQString folder = Text(localFolder);
    CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    // How the creation ended, its text taken as each step returned.
    CMOXResult outcome = m_context->ResultOf(status);
    CZQString branch, repository;
    // This nested call opens a frame that clears the context's messages, which is why the outcome
    // of the connect was taken before it. It also fills the branch and repository, and it uses the
    // project's folder if the given one is empty.
    if (status == 0 && jniZazoFetchPathBranchRepository(folder.GetSafeStringPtr(), branch, repository) != 0) {
        status = 80;
        outcome = CMOXResult::Of(status);
    }
    if (status == 0) {
        const QString path = QString::fromUtf8(repository.GetSafeStringPtr());
        // The first part of the repository path, as in RootOf: "Main/app" gives "Main".
        const CZQString mainline = CZQString::fromUTF8(path.section(QLatin1Char('/'), 0, 0).toUtf8().constData());
        CZQString text = Text(comment);
        // The dialog opens only if the host sent no comment; a comment from the host is used
        // without asking. Cancelling it gives 76, which skips the creation below.
        if (prompt && text.IsEmpty()) {
            CGenericFilesCommentsDlg dialog(mainline, m_context, CGenericFilesCommentsDlg::kDlgTypeCheckIn, parent,
                                            nullptr, true, Qt::WindowFlags(0x3103));
            dialog.setWindowTitle(QStringLiteral("Create Repository Comment"));
            if (g_ppixmapCreateRepo) dialog.setWindowIcon(QIcon(*g_ppixmapCreateRepo));
            // The dialog is the general one for file comments, so its labels and fields are
            // changed to show a repository. Each widget is tested first, and the folder and branch
            // are made read-only because only the comment may be edited here.
            if (dialog.m_labelFiles) dialog.m_labelFiles->setText(QStringLiteral("Repository:"));
            if (dialog.m_peditFiles) {
                dialog.m_peditFiles->setText(ToShownQString(folder));
                dialog.m_peditFiles->setReadOnly(true);
            }
            if (dialog.m_peditBranch) {
                dialog.m_peditBranch->setText(ToShownQString(branch));
                dialog.m_peditBranch->setReadOnly(true);
            }
            dialog.HideOptionalCheckbox();
            if (dialog.exec() == QDialog::Accepted) {
                dialog.GetCommentsText(text);
            } else {
                status = 76;
                outcome = CMOXResult::Of(status);
            }
        }
        if (status == 0) {
            status = CreateRepository(parent, &m_context->GetDocument(), branch, repository, folder, text, true);
            outcome = m_context->ResultOf(status);
            if (status == 0) {
                // Written only after the server has made the repository. The metadata file ties
                // the local folder to its branch and repository; after a failure the folder is
                // left without it.
                CMOXClientHiddenFile metadata{folder};
                metadata.CreateHiddenFile(branch, repository, CZQString(""), CMOXClientHiddenFile::kNoId);
            }
        }
    }
    // A repository that is already there counts as success unless the host's name begins with
    // "eclipse". This test is narrower than IsEclipseFamily: a host named "WebSphere" is in that
    // family but still gets OK here.
    if (status == kCmdStatusRepositoryAlreadyExists &&
        !QString::fromUtf8(m_ideName.GetSafeStringPtr()).startsWith(QLatin1String("eclipse"), Qt::CaseInsensitive))
        outcome = CMOXResult::Of(kCmdStatusOK);
    return frame.Report(outcome);
}

namespace {

// The server path of a file in a repository.
CZQString ServerPath(const CZQString& repository, const CZQString& fileName) {
    // "Main/app" and "a.c" give "Main/app/a.c"; the slash is added without looking whether the
    // repository already ends in one.
    CZQString path = repository;
    path += "/";
    path += fileName;
    return path;
}

// The version the folder's own metadata file records for a local file;
// empty without such a file or entry.
CZQString LocalVersion(const CZQString& path) {
    const QString local = QString::fromUtf8(path.GetSafeStringPtr());
    // Splits "/work/a.c" into the folder "/work", whose metadata file is opened, and the entry
    // "a.c", which is looked up in it. The existence test comes first, so no entry is read from a
    // missing file. The checksum has to be received but is not used.
    const int slash = local.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return CZQString();
    CMOXClientHiddenFile metadata{CZQString::fromUTF8(local.left(slash).toUtf8().constData())};
    CZQString version;
    uint64_t checksum = 0;
    if (!metadata.DoesHiddenFileExist() ||
        !metadata.GetMOXFileInfo(CZQString::fromUTF8(local.mid(slash + 1).toUtf8().constData()), checksum, nullptr,
                                 &version))
        return CZQString();
    return version;
}

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoFetchFileProperties(JNIEnv*, const char* localPath, CRepositoryFile*& file,
                                                           CZQString& branch, CZQString& repository) {
    Frame frame(*this);
    // Null until everything has worked, so the host can test the pointer after any return. The
    // branch and repository are collected in locals and passed on only with a success.
    file = nullptr;
    if (!frame.HasContext()) return 71;
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return frame.Report(m_context->ResultOf(status));
    const CZQString path = Text(localPath);
    CZQString foundBranch, foundRepository, itemName;
    if (!ResolveFile(m_context, path, foundBranch, foundRepository, itemName, nullptr, false))
        return frame.Report(CMOXResult::Of(80));
    CMOXItemProperties properties;
    const CMOXResult result =
        MOXGetItemProperties(*m_context->Comms(), foundRepository, foundBranch, itemName, properties);
    if (result.Ok()) {
        // release gives up the ownership that properties held; without it the file would be
        // deleted at the end of this method. From here on the caller owns it.
        file = properties.file.release();
        branch = foundBranch;
        repository = foundRepository;
    }
    return frame.Report(result);
}

uint8_t CCommandAndControl_jni::jniZazoFetchFileSource(JNIEnv*, const char* localPath, const char* version,
                                                       char*& buffer, int& length) {
    Frame frame(*this);
    buffer = nullptr;
    length = 0;
    if (!frame.HasContext()) return 71;
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return frame.Report(m_context->ResultOf(status));
    CZQString branch, repository, fileName;
    // Calls the lookup directly and not through ResolveFile, so no message is written. The host
    // sees 0 with a null buffer and a length of 0.
    if (!DetermineBranchRepositoryFile(m_context, Text(localPath), branch, repository, fileName, nullptr, false))
        return 0;
    MOXFetchedVersion fetchedVersion;
    CMOXResult outcome = MOXFetchFileVersion(*m_context->Comms(), branch, ServerPath(repository, fileName),
                                             m_context->GetDocument().GetEOLFormat(), Text(version), fetchedVersion);
    if (outcome.Ok()) {
        // The server's version arrives as a temporary file, which this method reads into the
        // buffer and then deletes. It is closed before that, because some systems refuse to delete
        // an open file.
        const CZQString temporary = fetchedVersion.path;
        QFile fetched(QString::fromUtf8(temporary.GetSafeStringPtr()));
        if (fetched.open(QIODevice::ReadOnly)) {
            // A version too large for the host is a failure, not an empty file.
            if (tmoxjni::ReadFileSource(fetched, buffer, length) == tmoxjni::FileSourceRead::TooLarge) {
                CZQString message;
                message.SafeFormat("The file is too large for the host to read: %s", localPath ? localPath : "");
                m_context->WriteToTextOut(message, kZazoTextError);
                outcome = CMOXResult::Of(kCmdStatusGeneralError);
            }
            fetched.close();
        }
        zq_remove(temporary);
    }
    return frame.Report(outcome);
}

uint8_t CCommandAndControl_jni::jniZazoFetchFileRevisionHistory(JNIEnv*, const char* localPath,
                                                                CMOXEventList*& events, CZQString& localVersion) {
    Frame frame(*this);
    events = nullptr;
    localVersion = CZQString();
    if (!frame.HasContext()) return 71;
    CMOXConnectionScope connection = m_context->ConnectScope(frame.MakeParent(), true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return frame.Report(m_context->ResultOf(status));
    const CZQString path = Text(localPath);
    CMOXFileHistoryQuery query;
    bool ownFile = false;
    // The lookup writes straight into the query, which then goes to the server as it is.
    if (!ResolveFile(m_context, path, query.branch, query.repositoryPath, query.fileName, &ownFile, true))
        return frame.Report(CMOXResult::Of(80));
    // LocalVersion is asked only if the lookup set ownFile; otherwise localVersion stays empty. It
    // is set before the request, so it is there even when the history cannot be fetched.
    if (ownFile) localVersion = LocalVersion(path);
    std::unique_ptr<CMOXFileHistory> history;
    const CMOXResult result = MOXGetFileHistory(*m_context->Comms(), query, history);
    // The events are taken out of the history, which is deleted at the end of this method; the
    // caller owns the list from here on.
    if (result.Ok() && history) events = history->m_events.release();
    return frame.Report(result);
}

uint8_t CCommandAndControl_jni::jniZazoAnnotate(JNIEnv*, const char* localPath, CMOXAnnotationLineList*& lines,
                                                CMOXAnnotationEventDataList*& events, CZQString& localVersion) {
    Frame frame(*this);
    lines = nullptr;
    events = nullptr;
    localVersion = CZQString();
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CMOXConnectionScope connection = m_context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return frame.Report(m_context->ResultOf(status));
    const CZQString path = Text(localPath);
    CZQString branch, repository, fileName;
    bool ownFile = false;
    // How the annotation ended, its text taken as the exchange returned.
    CMOXResult outcome;
    if (!ResolveFile(m_context, path, branch, repository, fileName, &ownFile, false)) {
        outcome = CMOXResult::Of(80);
    } else {
        if (ownFile) localVersion = LocalVersion(path);
        CMOXAnnotationParameters parameters(1);
        // Lives in this inner block, so it is destroyed before the frame deletes the parent
        // window. Its address goes along with the request below, which is how a cancel can end the
        // exchange.
        CVRProgressDlg progress(parent, CZQString("Annotate"), CZQString(), true, nullptr, g_ppixmapMain, true);
        progress.show();
        outcome = m_context->ResultOf(m_context->Comms()->GenerateAnnotationData(
            branch, ServerPath(repository, fileName), &parameters, lines, events, &progress));
        // A cancelled exchange ends without an answer: the host hears that
        // the user cancelled, not that the server failed.
        if (!outcome.Ok() && progress.wasCanceled()) outcome = CMOXResult::Of(kCmdStatusCancelled);
        // A cancelled or already hidden dialog is reset, and only one still on show runs to its
        // end. The cancel has been read for the outcome before this, so resetting the dialog
        // cannot lose it.
        if (progress.wasCanceled() || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
    }
    return frame.Report(outcome);
}
