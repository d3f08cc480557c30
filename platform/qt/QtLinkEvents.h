// Link-open events of the desktop: the running client listens on a local
// socket in a private per-user folder, and a later start of the client hands
// its link over through it instead of opening a second client. A link
// travels as one line of UTF-8 text.
//
// The folder is "tavrin-mox" in XDG_RUNTIME_DIR when that is an absolute
// path, else "tavrin-mox-UID" in the system's temporary folder. It is made
// mode 0700 and used only when it is a real folder (not a symbolic link)
// owned by this user and closed to group and others. A connection may send
// at most kMaxLinkBytes; one that sends more is dropped unread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class QtLinkEventServer : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxLinkBytes = 64 * 1024;

    explicit QtLinkEventServer(QObject* parent = nullptr);
    ~QtLinkEventServer() override;

    // Starts listening (a socket left by a client that no longer runs is
    // replaced; one that answers is kept). False with the reason in
    // ErrorText when the folder is unsafe or the socket cannot be made.
    bool Listen();
    void Close();
    bool IsListening() const;
    const QString& ErrorText() const { return m_error; }

    // The socket's path; empty with the reason when the folder is unsafe.
    static QString SocketPath(QString* error = nullptr);
    // Sends the link to a running client; true when one took it.
    static bool HandOver(const QString& link, int timeoutMs);

signals:
    // One line a later start sent, without its line end.
    void linkReceived(const QString& link);

private:
    void Accept();
    void Read(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QString m_error;
};
