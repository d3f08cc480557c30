/*
 * Checks the record that carries Single Sign-On data between the two sides: how it derives target
 * and user names, how it crosses the wire and what its error texts say. Most cases fill a request
 * buffer by hand in wire order (mechanism, target, principal, error text, then a counted token)
 * and rewind it before the record reads it. Only the fixture's case starts a real GSSAPI context,
 * with the environment arranged so that it must fail.
 */
#include "protocol/CClientAuthData.h"

#include "foundation/records/CSerializable.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Copies into a std::string so that the expectations compare contents and not pointers.
std::string Text(const CZQString& s) { return s.GetSafeStringPtr(); }

// Points Kerberos at an empty configuration and a credential cache that does
// not exist, so no ticket is available whatever the machine has.
class NoTicket : public ::testing::Test {
protected:
    void SetUp() override {
        Save("KRB5_CONFIG", m_dir.write("krb5.conf", ""));
        // The named cache file is never created, so looking for a credential in it finds none.
        Save("KRB5CCNAME", "FILE:" + m_dir.file("no-such-ccache"));
    }
    // Puts each variable back as it was; one that had not been set is removed, not left as an
    // empty string.
    void TearDown() override {
        for (auto& [name, value] : m_saved) {
            if (value.second)
                setenv(name.c_str(), value.first.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Call it once per name: TearDown restores in the order saved, so a second entry would bring
    // back the test's own value.
    void Save(const std::string& name, const std::string& value) {
        const char* old = getenv(name.c_str());
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // that getenv returned.
        m_saved.push_back({name, {old ? old : "", old != nullptr}});
        setenv(name.c_str(), value.c_str(), 1);
    }
    tmoxtest::TempDir m_dir;
    // Name, then the old value and whether there was one; the flag tells an empty variable from an
    // unset one.
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> m_saved;
};

}  // namespace

TEST(CClientAuthData, TargetsAndUserNames) {
    CClientAuthData fresh;
    EXPECT_EQ(Text(fresh.GetMechanism()), "KERBEROS");
    EXPECT_FALSE(fresh.Initialize(CZQString("")));
    EXPECT_EQ(Text(fresh.GetErrorText()), "A service target must be given in order to use Single Sign-On.");

    // The preset text shows that an empty target leaves the output alone, while a real one has its
    // slash turned into "@".
    CZQString out("unchanged");
    CClientAuthData::FormatTargetStringForPlatform(CZQString(""), out);
    EXPECT_EQ(Text(out), "unchanged");
    CClientAuthData::FormatTargetStringForPlatform(CZQString("tmox/build.example.com"), out);
    EXPECT_EQ(Text(out), "tmox@build.example.com");

    // The user is what stands before the first "@", so "a@b@C" gives "a". Without an "@" the
    // caller's own name is kept.
    struct { const char* principal; const char* user; } rows[] = {
        {"jdoe@EXAMPLE.COM", "jdoe"}, {"jdoe", "caller"}, {"", "caller"}, {"a@b@C", "a"}};
    for (auto& r : rows) {
        CClientAuthData d;
        CZQReqBuffer buf;
        buf += CZQString("KERBEROS");
        buf += CZQString("");
        buf += CZQString(r.principal);
        buf += CZQString("");
        // A token count of zero closes the record, with no bytes after it.
        buf += 0u;
        buf.ResetCursor();
        ASSERT_TRUE(d.ReadFromReqBuffer(buf));
        CZQString user("caller");
        d.GetUsername(user);
        EXPECT_EQ(Text(user), r.user) << r.principal;
    }

    CClientAuthData d;
    d.GenerateErrorString(5);
    EXPECT_EQ(Text(d.GetErrorText()), "Single Sign-On is not available for Mac OS X clients.");
    EXPECT_FALSE(d.GenSSPIClientContext());
}

TEST(CClientAuthData, WireRoundTripAndBadTokenCount) {
    CZQReqBuffer buf;
    buf += CZQString("KERBEROS");
    buf += CZQString("tmox@host");
    buf += CZQString("jdoe@REALM");
    buf += CZQString("some error");
    // Writes the length 4 ahead of the bytes, in the place where a record without a token has a
    // bare 0.
    buf.AddDetailWithLen("\x60\x82\x01\x02", 4);
    buf.ResetCursor();
    // It reads and writes itself as any serializable record does.
    CClientAuthData a;
    CSerializable& record = a;
    ASSERT_TRUE(record.ReadFromReqBuffer(buf));

    CZQReqBuffer again;
    ASSERT_TRUE(record.WriteToReqBuffer(again));
    again.ResetCursor();
    CClientAuthData b;
    ASSERT_TRUE(b.ReadFromReqBuffer(again));
    EXPECT_EQ(Text(b.GetMechanism()), "KERBEROS");
    EXPECT_EQ(Text(b.GetServiceTarget()), "tmox@host");
    EXPECT_EQ(Text(b.GetPrincipal()), "jdoe@REALM");
    EXPECT_EQ(Text(b.GetErrorText()), "some error");
    ASSERT_EQ(b.GetToken().GetLength(), 4u);
    // 0x82 is above 127, so this matches only if the token's bytes are read as unsigned.
    EXPECT_EQ(b.GetToken().GetData()[1], 0x82);
    // Equal lengths show that reading and writing neither added nor lost a byte.
    EXPECT_EQ(again.GetLength(), buf.GetLength());

    // A record read again with no token holds none: the earlier credential
    // is never kept to be sent on.
    CZQReqBuffer noToken;
    // Reads into b, which still holds four token bytes from the round trip, so a leftover would
    // show.
    for (int i = 0; i < 4; ++i) noToken += CZQString("y");
    noToken += 0u;
    noToken.ResetCursor();
    ASSERT_TRUE(b.ReadFromReqBuffer(noToken));
    EXPECT_EQ(Text(b.GetMechanism()), "y");
    EXPECT_EQ(b.GetToken().GetLength(), 0u);

    // A token count beyond the bytes that follow is refused.
    CZQReqBuffer bad;
    for (int i = 0; i < 4; ++i) bad += CZQString("x");
    // Claims 1000 token bytes while AddDetail appends only 3, with no length of its own.
    bad += 1000u;
    bad.AddDetail("abc", 3);
    bad.ResetCursor();
    CClientAuthData c;
    EXPECT_FALSE(c.ReadFromReqBuffer(bad));
    EXPECT_EQ(c.GetToken().GetLength(), 0u);
}

TEST_F(NoTicket, InitializeWithoutATicketFailsWithTheGSSAPIMessages) {
    CClientAuthData d;
    EXPECT_FALSE(d.Initialize(CZQString("tmox/server.example.invalid")));
    // The converted target is kept although the call failed; the second attempt relies on that.
    EXPECT_EQ(Text(d.GetServiceTarget()), "tmox@server.example.invalid");
    std::string error = Text(d.GetErrorText());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("Unable to initialize security context.  GSSAPI major error[", 0), 0u) << error;
    EXPECT_NE(error.find("  minor error["), std::string::npos) << error;
    EXPECT_EQ(d.GetToken().GetLength(), 0u);

    // The stored target is reused when none is given.
    EXPECT_FALSE(d.Initialize(CZQString("")));
    EXPECT_EQ(Text(d.GetServiceTarget()), "tmox@server.example.invalid");
    EXPECT_EQ(Text(d.GetErrorText()).rfind("Unable to initialize security context.", 0), 0u);
}

TEST(CClientAuthData, StatusTexts) {
    CZQString s;
    CClientAuthData::GenerateGSSAPIErrorString(0, 0, s);
    EXPECT_EQ(Text(s), "GSSAPI major error[0]: Unknown  minor error[0]: Unknown");
    // 0x70000 is 7 shifted left by 16, which the text shows in decimal as 458752.
    CClientAuthData::GenerateGSSAPIErrorString(0x70000u /* GSS_S_NO_CRED */, 0, s);
    EXPECT_EQ(Text(s).rfind("GSSAPI major error[458752]: ", 0), 0u) << Text(s);
    // The major status must have a text of its own; what the minor one says is left open.
    EXPECT_EQ(Text(s).find("Unknown  minor"), std::string::npos) << Text(s);
}
