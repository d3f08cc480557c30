// Local-network discovery against a loopback responder (never the real
// network): replies "4900", "abc", "4900abc", "70000", 2,000 bytes, repeated answers,
// an empty datagram, IPv4 and IPv6 loopback, silence.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/admin/login/CLSBroadcastHandler.h"
#include "support/qt/QtTestMain.h"
#include "LoginDialogsTest.h"

using logintest::LoopbackResponder;
using logintest::LoopbackTarget;

namespace {

// Gives each server as "address:port" in list order, so one comparison checks addresses, ports,
// order and duplicates together. FetchServerAt counts from 1, hence the loop up to and including
// GetCount; an empty list gives an empty result.
QStringList Found(const CLSRespondingServerList& list) {
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        out << QString("%1:%2").arg(list.FetchServerAt(i)->m_address.GetSafeStringPtr()).arg(list.FetchServerAt(i)->m_port);
    return out;
}

}  // namespace

// The cases drive the handler over real loopback sockets. Each one builds its own responder,
// handler and list, so no case depends on what another left behind. A responder is made first
// because the handler's target needs the port it got.
class CLSBroadcastHandlerTest : public QObject {
    Q_OBJECT

private slots:
    // A text goes out as one datagram of its bytes; the open socket binds
    // to the target's port, and fails to on a port another socket holds.
    void sendToAndBind() {
        // The address is bound with port 0, so the system picks a free port. getsockname then
        // writes that port back into the same structure, which serves below as the destination of
        // the send.
        const int receiver = ::socket(AF_INET, SOCK_DGRAM, 0);
        QVERIFY(receiver != -1);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(receiver, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0);
        socklen_t length = sizeof(at);
        QVERIFY(::getsockname(receiver, reinterpret_cast<sockaddr*>(&at), &length) == 0);
        // Converted to host byte order, the order in which the target's port is given.
        const uint16_t held = ntohs(at.sin_port);

        CLSBroadcastHandler sender(4);
        QVERIFY(sender.CreateUDPSockets(false));
        // The result counts the text's four bytes; no terminating zero is sent.
        QCOMPARE(sender.SendTo(sender.GetIPv4Socket(), CZQString("gREQ"), reinterpret_cast<sockaddr&>(at),
                               sizeof(at)),
                 4);
        pollfd wait{receiver, POLLIN, 0};
        // The wait is bounded at ten seconds, so a lost datagram fails the test instead of
        // blocking recv forever.
        QVERIFY(::poll(&wait, 1, 10000) == 1);
        char bytes[16] = {};
        // The buffer is larger than the message on purpose: a stray fifth byte would show in the
        // count, where a four-byte buffer would silently cut it off.
        QCOMPARE(static_cast<int>(::recv(receiver, bytes, sizeof(bytes), 0)), 4);
        QCOMPARE(QByteArray(bytes, 4), QByteArray("gREQ"));

        // The port the receiver holds cannot be bound again; any free one
        // (0 lets the system choose) can.
        for (const bool taken : {true, false}) {
            CLSDiscoveryTarget target;
            target.port = taken ? held : 0;
            // A new handler for each round, as a socket that is already bound cannot be bound to a
            // second port.
            CLSBroadcastHandler handler(4, target);
            QVERIFY(handler.CreateUDPSockets(false));
            QCOMPARE(handler.BindToUDPSockets(), !taken);
            sockaddr_in bound{};
            socklen_t size = sizeof(bound);
            // Asked in both rounds: a failed bind must still leave the socket open, or getsockname
            // would fail on it.
            QVERIFY(::getsockname(handler.GetIPv4Socket(), reinterpret_cast<sockaddr*>(&bound), &size) == 0);
            if (!taken) QVERIFY(ntohs(bound.sin_port) != 0);
        }
        // CreateUDPSockets is not called here, so there is no socket to bind and the call has to
        // report failure.
        CLSBroadcastHandler closed(4);
        QVERIFY(!closed.BindToUDPSockets());
        ::close(receiver);
    }

    // The last column is the number of requests the responder sees when two attempts are allowed:
    // 1 if the first attempt found a server, 2 if it found none.
    void repliesAreTakenOnlyAsPortNumbers_data() {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("requests");
        const QString v4 = "127.0.0.2:%1";
        QTest::newRow("4900") << false << QStringList{"4900"} << QStringList{v4.arg(4900)} << 1;
        // The highest port there is; 65536 below is the first number to be dropped.
        QTest::newRow("65535") << false << QStringList{"65535"} << QStringList{v4.arg(65535)} << 1;
        QTest::newRow("port and line end") << false << QStringList{"4901\r\n"} << QStringList{v4.arg(4901)} << 1;
        // The number the answer begins with: none gives port 0.
        QTest::newRow("abc") << false << QStringList{"abc"} << QStringList{v4.arg(0)} << 1;
        QTest::newRow("0") << false << QStringList{"0"} << QStringList{v4.arg(0)} << 1;
        QTest::newRow("4900abc") << false << QStringList{"4900abc"} << QStringList{v4.arg(4900)} << 1;
        // A number outside 0 to 65535 names no port of the server's: dropped
        // (its low 16 bits, 4464 for 70000, would be a port it never named);
        // a second attempt asks again.
        QTest::newRow("70000") << false << QStringList{"70000"} << QStringList{} << 2;
        QTest::newRow("65536") << false << QStringList{"65536"} << QStringList{} << 2;
        QTest::newRow("-1") << false << QStringList{"-1"} << QStringList{} << 2;
        // Far more digits than an integer type holds: the number must count as out of range and
        // not wrap round to some port.
        QTest::newRow("2,000 bytes of digits") << false << QStringList{QString(2000, '7')} << QStringList{} << 2;
        // 4 digits and 1,996 blanks make 2,000 bytes again, which shows that length alone does not
        // get an answer dropped.
        QTest::newRow("2,000 bytes, a port and blanks")
            << false << QStringList{"4902" + QString(1996, ' ')} << QStringList{v4.arg(4902)} << 1;
        // Servers are told apart by address, not port: after the first 4900, neither the second
        // one nor 4903 from the same address adds an entry.
        QTest::newRow("repeated answers") << false << QStringList{"4900", "4900", "4903"}
                                          << QStringList{v4.arg(4900)} << 1;
        // A dropped answer does not take up its address's place in the list, and reading goes on
        // within the same attempt, so one request is enough.
        QTest::newRow("a dropped answer, then a good one") << false << QStringList{"70000", "4904"}
                                                           << QStringList{v4.arg(4904)} << 1;
        // Taken as an answer without a number, the empty datagram would list the address with port
        // 0 and shut out 4905 as a repeat.
        QTest::newRow("an empty datagram first") << false << QStringList{"", "4905"} << QStringList{v4.arg(4905)}
                                                 << 1;
        QTest::newRow("silence") << false << QStringList{} << QStringList{} << 2;
        QTest::newRow("IPv6 loopback") << true << QStringList{"4906"} << QStringList{"::1:4906"} << 1;
    }
    void repliesAreTakenOnlyAsPortNumbers() {
        QFETCH(bool, ipv6);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, found);
        QFETCH(int, requests);
        std::vector<std::string> bytes;
        for (const QString& reply : replies) bytes.push_back(reply.toStdString());
        LoopbackResponder responder(ipv6, bytes);
        // Port 0 means the responder has no socket. For IPv6 the machine may simply lack the
        // loopback address; for IPv4 it is a failure.
        if (ipv6 && responder.port() == 0) QSKIP("no IPv6 loopback here");
        QVERIFY(responder.port() != 0);
        CLSBroadcastHandler handler(ipv6 ? 6 : 4, LoopbackTarget(responder.port()));
        CLSRespondingServerList list;
        handler.FindServers(list, 2);
        QCOMPARE(Found(list), found);
        QCOMPARE(responder.requests(), requests);
        QCOMPARE(responder.lastRequest(), std::string("gREQ"));
        // FindServers closes what it opened: both sockets read -1 afterwards, whichever family was
        // asked.
        QCOMPARE(handler.GetIPv4Socket(), -1);
        QCOMPARE(handler.GetIPv6Socket(), -1);
    }

    void bothFamiliesAreAskedInOneAttempt() {
        LoopbackResponder v4(false, {"4900"});
        // The handler has one target port for both families, so the second responder has to sit on
        // the first one's port.
        LoopbackResponder v6(true, {"4910"}, v4.port());
        if (v6.port() == 0) QSKIP("no IPv6 loopback here");
        // Family 0 asks over IPv4 and IPv6, where 4 or 6 would limit it to one.
        CLSBroadcastHandler handler(0, LoopbackTarget(v4.port()));
        CLSRespondingServerList list;
        handler.FindServers(list, 2);
        // A server answering over both families is listed once per address.
        QCOMPARE(Found(list), (QStringList{"127.0.0.2:4900", "::1:4910"}));
        QCOMPARE(v4.requests(), 1);
        QCOMPARE(v6.requests(), 1);
        QCOMPARE(handler.GetFamily(), short(0));
    }

    void noAttemptSendsNothing() {
        // The responder would answer if asked, so the empty list comes from no request having been
        // sent.
        LoopbackResponder responder(false, {"4900"});
        CLSBroadcastHandler handler(4, LoopbackTarget(responder.port()));
        CLSRespondingServerList list;
        handler.FindServers(list, 0);
        QCOMPARE(list.GetCount(), uint32_t(0));
        QCOMPARE(responder.requests(), 0);
    }

    void localAndUnspecifiedSendersDoNotCount() {
        QVERIFY(!CLSBroadcastHandler::IsValidIPAddress(CZQString("127.0.0.1")));
        QVERIFY(!CLSBroadcastHandler::IsValidIPAddress(CZQString("0.0.0.0")));
        QVERIFY(CLSBroadcastHandler::IsValidIPAddress(CZQString("127.0.0.2")));
        QVERIFY(CLSBroadcastHandler::IsValidIPAddress(CZQString("::1")));
    }

    void theListGoesThroughARequestBuffer() {
        CLSRespondingServerList list;
        list.Append(std::make_unique<CLSRespondingServer>(CZQString("10.0.0.1"), CZQString("4900")));
        list.Append(std::make_unique<CLSRespondingServer>(CZQString("fe80::1"), CZQString("5000")));
        CZQReqBuffer buffer;
        QVERIFY(list.WriteToReqBuffer(buffer));
        // Reading has to start at the first byte after the header.
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        CLSRespondingServerList read;
        QVERIFY(read.ReadFromReqBuffer(buffer));
        QCOMPARE(Found(read), Found(list));

        // A count the bytes cannot hold reserves nothing and reads nothing.
        CZQReqBuffer lying;
        // The buffer holds a count of 2,147,483,647 and not a single entry after it.
        lying += int(0x7FFFFFFF);
        lying.SetCursor(CZQReqBuffer::kHeaderSize);
        CLSRespondingServerList none;
        QVERIFY(!none.ReadFromReqBuffer(lying));
        QCOMPARE(none.GetCount(), uint32_t(0));
    }
};

TMOX_QTEST_CLASS(CLSBroadcastHandlerTest)
#include "CLSBroadcastHandler_test.moc"
