// Found servers: lookup by address and port, wire form of absent and empty
// lists, bounded counts.
#include <gtest/gtest.h>

#include "foundation/records/CFoundServer.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

TEST(CFoundServerList, FindByAddressAndPort) {
    CFoundServerList list;
    EXPECT_FALSE(list.AddServerToList(nullptr));
    list.AddServerToList(new CFoundServer(CZQString("a"), CZQString("Host.local"), 4900));
    list.AddServerToList(new CFoundServer(CZQString("b"), CZQString("Host.local"), 5000));
    EXPECT_EQ(list.FindServerByAddressAndPort(CZQString("Host.local"), 0)->m_name, "a");
    EXPECT_EQ(list.FindServerByAddressAndPort(CZQString("Host.local"), 5000)->m_name, "b");
    EXPECT_EQ(list.FindServerByAddressAndPort(CZQString("host.local"), 0), nullptr);
    EXPECT_EQ(list.FindServerByAddressAndPort(CZQString("Host.local"), 1), nullptr);
    EXPECT_EQ(list.FetchServerAt(3), nullptr);
}

TEST(CFoundServerList, WireForms) {
    CFoundServerList list;
    list.AddServerToList(new CFoundServer(CZQString(""), CZQString("10.0.0.2"), 4901));
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CFoundServerList read;
    read.AddServerToList(new CFoundServer());
    EXPECT_TRUE(read.ReadFromReqBuffer(b));
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.FetchServerAt(2)->m_port, 4901u);
    EXPECT_EQ(read.FetchServerAt(1)->m_port, 4900u);

    struct Row {
        int count;
        bool result;
    };
    for (Row r : {Row{-1, false}, Row{0, true}, Row{0x40000000, false}}) {
        CZQReqBuffer c;
        if (r.count == -1)
            CFoundServerList::WriteToReqBuffer(nullptr, c);
        else
            c += r.count;
        c.SetCursor(CZQReqBuffer::kHeaderSize);
        EXPECT_EQ(read.ReadFromReqBuffer(c), r.result) << r.count;
        EXPECT_EQ(read.GetCount(), 2u);
    }
}

}  // namespace
