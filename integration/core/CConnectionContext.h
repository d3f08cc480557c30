// CConnectionContext: one host program's connection to the server, the
// integration library's counterpart of the desktop client's main window. It
// is the client document of that connection (the cache manager and the
// communications object through it), knows the host program by the name it
// gave, keeps the host's project, last error text, text-output callback and
// the files whose status the host is to refresh, and runs the connect and
// login sequence for that host, the host login dialog included. A fresh
// connection starts a repeating timer (60 s unless set) whose timeout closes
// the connection once it has been idle past the communications object's
// disconnect delay.
//
// CConnectionContextLoginConfig is the process-wide memory of a login the
// user chose to keep for this session only (g_sessionLoginConfig): every
// later context of the process connects with it, none after a restart.
#pragma once

#include <QObject>
#include <QPointer>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "protocol/CZQRequest.h"

class CZazoTracer;
class CMOXUserOptions;
class QTimer;
class QWidget;

class CConnectionContextLoginConfig {
public:
    virtual ~CConnectionContextLoginConfig() = default;

    // False when the record is not set; else fills each given output (the
    // password in plain text) and returns true.
    bool GetConnectionConfig(bool* useSSO, bool* useExAuth, CZQString* userName, CZQString* password,
                             CZQString* serverAddress, long* port, CZQString* serverPublicKey) const;
    // Marks the record set and stores each given value (the password scrambled).
    void SetConnectionConfig(const bool* useSSO, const bool* useExAuth, const CZQString* userName,
                             const CZQString* password, const CZQString* serverAddress, const long* port,
                             const CZQString* serverPublicKey);
    bool IsSet() const { return m_set; }
    // Forgets the record (for tests: a new process).
    void Reset();

private:
    bool m_set = false;
    bool m_useSSO = false;
    bool m_useExAuth = false;
    CZQString m_userName;
    CZQString m_password;  // scrambled
    CZQString m_serverAddress;
    long m_serverPort = 4900;
    CZQString m_serverPublicKey;
};

extern CConnectionContextLoginConfig g_sessionLoginConfig;

// Message kinds of WriteToTextOut.
enum : long { kZazoTextInformation = 1, kZazoTextWarning = 2, kZazoTextError = 3 };

class CConnectionContext : public QObject, public CMOXClientDoc {
    Q_OBJECT

public:
    // The host's output callback: the text (in the local 8-bit encoding)
    // and its kind.
    using TextOutFunction = long (*)(const char* text, long kind);
    using PopListFunction = long (*)(void* userData, bool include, long status, const char* path);
    using ChangelistListFunction = long (*)(void* userData, const char* first, const char* second);

    CConnectionContext(const CZQString& callerApp, bool silently);
    ~CConnectionContext() override;

    // The connect from the saved settings (or the session login), reusing
    // an open connection; prompt opens the host login dialog on failure
    // (never for the issue tracker). 0 when connected, 76 when the user
    // cancelled the login.
    virtual uint8_t Connect(QWidget* parent, bool prompt, bool force);
    // The connect with given parameters (client kind 54); never prompts.
    virtual uint8_t Connect(const CZQString& serverAddress, int port, const CZQString& serverPublicKey,
                            const CZQString& userName, const CZQString& password);
    // One use of the connection given back (ServerDisconnect).
    virtual uint8_t Disconnect(bool force);
    // Connect(parent, prompt, force) for the length of a scope: the use is
    // given back when the scope ends (or at its Release()), and only when
    // the connect succeeded. Every operation of the library connects so.
    //
    //   CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    //   if (!connection.IsConnected()) return connection.Status();
    CMOXConnectionScope ConnectScope(QWidget* parent, bool prompt, bool force);
    // The connect with given parameters, for the length of a scope.
    CMOXConnectionScope ConnectScope(const CZQString& serverAddress, int port, const CZQString& serverPublicKey,
                                     const CZQString& userName, const CZQString& password);
    // How an operation that ended with status did, with the connection
    // object's last error text for a failure; the status alone without the
    // object (a connect it refused).
    CMOXResult ResultOf(uint8_t status);
    // Hands the text to the host's callback; its result, -2 without one,
    // 0 for the CodeWarrior host. With a status the tracer writes the text
    // as a reported error.
    virtual long WriteToTextOut(const CZQString& text, long kind, const uint8_t* status = nullptr);
    virtual long WriteToPopList(PopListFunction callback, void* userData, const char* path, long status,
                                int include) const;
    virtual long WriteToPopList(ChangelistListFunction callback, void* userData, const char* first,
                                const char* second) const;
    virtual const CZQString& GetCallerApp() const;
    virtual void DoesIDESupportCancel(bool supports);
    virtual void SetProjectName(const char* name);
    virtual void SetProjectName(const CZQString& name);
    virtual const CZQString& GetProjectName() const;
    virtual void SetLocalProjPath(const char* path);
    virtual void SetLocalProjPath(const CZQString& path);
    virtual const CZQString& GetLocalProjPath() const;
    virtual void SetExtProjectData(const char* data);
    virtual const CZQString& GetExtProjectData() const;
    virtual void SetTextOutFunction(TextOutFunction function);
    virtual void SetLastErrorMessage(const char* text);
    virtual const CZQString& GetLastErrorMessage() const;
    // The last error text of the document's communications object.
    virtual const CZQString& GetLastServerErrorMessage();
    // The result the last operation ended with as it told the host (its
    // failure's own text); a plain success after ClearLastErrorMessages.
    void SetLastReported(const CMOXResult& result) { m_lastReported = result; }
    const CMOXResult& GetLastReported() const { return m_lastReported; }
    virtual void SetFileStatusesToUpdate(const CZQStringList& files);
    virtual CZQStringList& GetFileStatusesToUpdate();
    virtual void ClearFileStatusesToUpdate();
    virtual void ClearLastErrorMessages();
    virtual bool GetIsSSO();
    virtual bool GetIsExAuth();
    virtual bool OperatingSilently() const;
    // The failure and login-dialog loop after a failed connect; the final
    // status (76 when the dialog was cancelled).
    virtual uint8_t ConnectionPrompt(QWidget* parent, uint8_t status, bool allowPrompt, CZQString* errorText,
                                     CMOXUserOptions* options, CZQRequest::RequestConnectClients clientKind,
                                     const CZQString* hostName);

    // False for the hosts that show no project in the login dialog.
    bool ForceNoProjectNameConnect() const;
    static bool IsCallerIDEA_static(const CZQString& name);
    // The document must not load the issue tracker's library for this host.
    static bool ForceNoLoadZQIntegration(const CZQString& name);

    CZazoTracer* GetTracer() const { return m_tracer; }
    bool GetIDESupportsCancel() const { return m_ideSupportsCancel; }
    CMOXClientDoc& GetDocument() { return *this; }
    // The delayed-disconnect timer (null before the first fresh connect)
    // and the interval it is made with (60,000 ms; tests shorten it).
    QTimer* GetDelayedDisconnectTimer() const { return m_delayedDisconnectTimer; }
    void SetDelayedDisconnectInterval(int milliseconds) { m_delayedDisconnectInterval = milliseconds; }
    // The text of the connect failure message for an address and port.
    static CZQString ConnectFailureText(const CZQString& address, long port);

public slots:
    void slotDelayedDisconnect();

private:
    // The steps after a fresh connect: the timer, delayed-disconnect mode,
    // the mainline options, the branch model and (readServerOptions) the
    // document's per-server saved options.
    void AfterFreshConnect(bool readServerOptions);
    void StartDelayedDisconnectTimer();

    TextOutFunction m_textOut = nullptr;
    bool m_silently;
    bool m_ideSupportsCancel = false;
    CZazoTracer* m_tracer = nullptr;
    CZQString m_callerApp;
    CZQString m_projectName;
    CZQString m_extProjectData;
    CZQString m_localProjPath;
    CZQString m_lastErrorMessage;
    CMOXResult m_lastReported;
    CZQStringList m_fileStatusesToUpdate;
    QTimer* m_delayedDisconnectTimer = nullptr;
    int m_delayedDisconnectInterval = 60000;
};
