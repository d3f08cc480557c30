#include "platform/qt/QtLinkEvents.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

QString LinkFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) return QString::fromLocal8Bit(runtime) + QStringLiteral("/tavrin-mox");
    return QDir::tempPath() + QStringLiteral("/tavrin-mox-") + QString::number(::getuid());
}

// Makes the folder when it is missing; true when it is this user's own
// private folder.
bool PrepareFolder(const QString& folder, QString& error) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("Cannot create the folder ") + folder + QStringLiteral(": ") +
                QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        error = QStringLiteral("The folder ") + folder +
                QStringLiteral(" is not a private folder of this user; links from other starts are not taken.");
        return false;
    }
    return true;
}

}  // namespace

QtLinkEventServer::QtLinkEventServer(QObject* parent) : QObject(parent) {}

QtLinkEventServer::~QtLinkEventServer() { Close(); }

QString QtLinkEventServer::SocketPath(QString* error) {
    const QString folder = LinkFolder();
    QString reason;
    if (!PrepareFolder(folder, reason)) {
        if (error) *error = reason;
        return QString();
    }
    return folder + QStringLiteral("/links");
}

bool QtLinkEventServer::Listen() {
    Close();
    m_error.clear();
    const QString path = SocketPath(&m_error);
    if (path.isEmpty()) return false;
    m_server = new QLocalServer(this);
    if (!m_server->listen(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        const bool answered = probe.waitForConnected(500);
        probe.abort();
        if (answered || !QLocalServer::removeServer(path) || !m_server->listen(path)) {
            m_error = m_server->errorString();
            Close();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtLinkEventServer::Accept);
    return true;
}

void QtLinkEventServer::Close() {
    if (!m_server) return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool QtLinkEventServer::IsListening() const { return m_server && m_server->isListening(); }

void QtLinkEventServer::Accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            Read(socket);
            socket->deleteLater();
        });
    }
}

// The lines are taken once the sender has closed, so that a connection past
// the limit gives nothing at all.
void QtLinkEventServer::Read(QLocalSocket* socket) {
    if (socket->property("refused").toBool()) return;
    if (socket->bytesAvailable() > kMaxLinkBytes) {
        socket->setProperty("refused", true);
        socket->abort();
        return;
    }
    if (socket->state() == QLocalSocket::ConnectedState) return;
    while (socket->bytesAvailable() > 0) {
        QByteArray line = socket->readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (!line.isEmpty()) emit linkReceived(QString::fromUtf8(line));
    }
}

bool QtLinkEventServer::HandOver(const QString& link, int timeoutMs) {
    QString error;
    const QString path = SocketPath(&error);
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray bytes = link.toUtf8();
    bytes.replace('\n', ' ');
    bytes.append('\n');
    if (bytes.size() > kMaxLinkBytes) return false;
    socket.write(bytes);
    const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return written;
}
