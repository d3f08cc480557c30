// What the login dialogs' tests share: the saved connections in the
// temporary HOME's settings file, a loopback discovery responder, and a
// runner that answers the message boxes and file choosers a dialog opens
// while it runs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "foundation/files/CZQRegistry.h"
#include "gui/admin/login/CLSBroadcastHandler.h"
#include "protocol/VRConnectionInfo.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace logintest {

struct Saved {
    const char* name;
    const char* address;
    uint16_t port;
    const char* key;
};

inline std::string SettingsPath() { return std::string(tmoxqtest::TempHomePath()) + "/.corvane/vrmoxclient.conf"; }

// Replaces the saved connections of the settings file with these.
inline void SaveConnections(const std::vector<Saved>& saved) {
    std::remove(SettingsPath().c_str());
    CVRConnectionInfoList list(true);
    for (const Saved& s : saved)
        list.Add(new CVRConnectionInfo(CZQString(s.name), CZQString(s.address), s.port, CZQString(s.key), 0, 0, 0),
                 true, true);
}

// The names of the stored connections in order, "name@address:port".
inline QStringList StoredConnections() {
    CVRConnectionInfoList list(false);
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CVRConnectionInfo* c = list.GetAt(i);
        out << QString::fromUtf8(c->m_name.GetSafeStringPtr()) + "@" + c->m_address.GetSafeStringPtr() + ":" +
                   QString::number(c->m_port);
    }
    return out;
}

inline CZQString StoredKey(uint32_t position) {
    CVRConnectionInfoList list(false);
    const CVRConnectionInfo* c = list.GetAt(position);
    return c ? c->m_publicKey : CZQString();
}

// Runs the dialog; once it shows, act runs. Message boxes that appear are
// recorded (text) and closed; each file chooser takes the next of files (an
// empty one cancels). The dialog is rejected when act leaves it open.
inline int RunWith(QDialog& dialog, const std::function<void()>& act, QStringList* messages = nullptr,
                   QStringList files = {}) {
    tmoxqtest::Driver driver({tmoxqtest::OnWindow(dialog, [&]() {
        act();
        if (dialog.isVisible()) dialog.reject();
    })});
    QPointer<QWidget> lastChooser;  // answered again with the same file
    QString file;
    driver.Otherwise([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (messages) *messages << box->text().trimmed();
            box->accept();
            return true;
        }
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser) return false;
        if (chooser != lastChooser.data()) file = files.isEmpty() ? QString() : files.takeFirst();
        lastChooser = chooser;
        return tmoxqtest::ChooseFile(file)(chooser);
    });
    int result = 0;
    driver.Run([&]() { result = dialog.exec(); });
    return result;
}

// Answers each "gREQ" datagram with its replies, in order, from its own
// loopback address. onRequest, when given, runs on the responder's thread as
// each request arrives, before the replies go out (the scanner is waiting
// for them then).
class LoopbackResponder {
public:
    LoopbackResponder(bool ipv6, std::vector<std::string> replies, uint16_t port = 0,
                      std::function<void()> onRequest = {})
        : m_replies(std::move(replies)), m_onRequest(std::move(onRequest)) {
        m_socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
        sockaddr_storage address{};
        socklen_t length;
        if (ipv6) {
            auto* a6 = reinterpret_cast<sockaddr_in6*>(&address);
            a6->sin6_family = AF_INET6;
            a6->sin6_addr = in6addr_loopback;
            a6->sin6_port = htons(port);
            length = sizeof(sockaddr_in6);
        } else {
            auto* a4 = reinterpret_cast<sockaddr_in*>(&address);
            a4->sin_family = AF_INET;
            inet_pton(AF_INET, "127.0.0.2", &a4->sin_addr);
            a4->sin_port = htons(port);
            length = sizeof(sockaddr_in);
        }
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0) return;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                            : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        m_thread = std::thread([this]() { Serve(); });
    }
    ~LoopbackResponder() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_socket >= 0) ::close(m_socket);
    }
    uint16_t port() const { return m_port; }
    int requests() const { return m_requests; }
    std::string lastRequest() const { return m_lastRequest; }

private:
    void Serve() {
        while (!m_stop) {
            pollfd wait{m_socket, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0) continue;
            char buffer[64];
            sockaddr_storage from{};
            socklen_t length = sizeof(from);
            const ssize_t n = ::recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from),
                                         &length);
            if (n <= 0) continue;
            m_lastRequest.assign(buffer, static_cast<size_t>(n));
            ++m_requests;
            if (m_onRequest) m_onRequest();
            for (const std::string& reply : m_replies)
                ::sendto(m_socket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    std::vector<std::string> m_replies;
    std::function<void()> m_onRequest;
    int m_socket = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::string m_lastRequest;
    std::thread m_thread;
};

inline CLSDiscoveryTarget LoopbackTarget(uint16_t port) {
    CLSDiscoveryTarget target;
    target.ipv4Address = CZQString("127.0.0.2");
    target.ipv6Address = CZQString("::1");
    target.port = port;
    target.waitMilliseconds = 200;
    target.passMilliseconds = 1500;
    target.idleMilliseconds = 300;
    return target;
}

}  // namespace logintest
