// Wire round trips over the field record kinds: write, read back, write
// again and compare bytes; every truncation of the bytes reads leniently.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CFoundServer.h"
#include "foundation/records/CServerDbLocation.h"
#include "foundation/records/CSubtypeFieldDefinition.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "foundation/records/CZQFieldDefinitionList.h"
#include "foundation/records/CZQListboxData.h"
#include "foundation/records/CZQPasswordOptions.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

struct Kind {
    const char* name;
    // Writes a filled record into the buffer.
    std::function<void(CZQReqBuffer&)> writeFilled;
    // Reads into a fresh record and writes that record into the second buffer.
    std::function<void(CZQReqBuffer&, CZQReqBuffer*)> readAndRewrite;
};

template <class T>
Kind MakeKind(const char* name, std::function<void(T&)> fill, std::function<void(const T&, CZQReqBuffer&)> write,
              std::function<void(T&, CZQReqBuffer&)> read) {
    return Kind{name,
                [=](CZQReqBuffer& b) {
                    T t;
                    fill(t);
                    write(t, b);
                },
                [=](CZQReqBuffer& b, CZQReqBuffer* out) {
                    T t;
                    read(t, b);
                    if (out != nullptr) write(t, *out);
                }};
}

void FillDefinition(CZQFieldDefinition& d) {
    d.Set(ZQFourCC("dfct"), 3, 301, CZQString("CODE"), 9, CZQString("N\xC3\xA4me"), CZQString("Label"), CZQString(),
          2, 5, true, true, false, 44, 12, 3, false, 4);
    d.SetDBRecordID(77);
    d.m_optionFlags = 0xC;
    d.m_listReference = 5;
    d.SetRequiredAndDefaultValue(true, 9, 2, false);
    d.SetRequiredAndDefaultValue(false, 8, 1, false);
}

std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    kinds.push_back(MakeKind<CSubtypeFieldDefinition>(
        "subtype definition",
        [](CSubtypeFieldDefinition& s) {
            s = CSubtypeFieldDefinition(1, 2, true, 3, 4);
            s.SetModified(true);
        },
        [](const CSubtypeFieldDefinition& s, CZQReqBuffer& b) { s.WriteMembersToReqBuffer(b); },
        [](CSubtypeFieldDefinition& s, CZQReqBuffer& b) { s.ReadMembersFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CZQFieldDefinition>(
        "field definition", FillDefinition,
        [](const CZQFieldDefinition& d, CZQReqBuffer& b) { d.WriteMembersToReqBuffer(b); },
        [](CZQFieldDefinition& d, CZQReqBuffer& b) { d.ReadMembersFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CZQFieldDefinitionEditObj>(
        "edit object",
        [](CZQFieldDefinitionEditObj& e) {
            FillDefinition(e);
            e.m_usedInReports = true;
            e.m_windowPlacement = 0;
            e.m_idSet1 = {4, 1};
            e.m_idSet2 = {0xFFFFFFFFu};
        },
        [](const CZQFieldDefinitionEditObj& e, CZQReqBuffer& b) { e.WriteMembersToReqBuffer(b); },
        [](CZQFieldDefinitionEditObj& e, CZQReqBuffer& b) { e.ReadMembersFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CZQFieldDefinitionListEditObj>(
        "edit list",
        [](CZQFieldDefinitionListEditObj& l) {
            l.SetScope(5);
            auto* e = new CZQFieldDefinitionEditObj();
            FillDefinition(*e);
            l.AddFieldDefinitionToList(e);
            l.AddFieldDefinitionToList(new CZQFieldDefinitionEditObj());
        },
        [](const CZQFieldDefinitionListEditObj& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CZQFieldDefinitionListEditObj& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CPre7ZQFieldDefaultList>(
        "legacy defaults",
        [](CPre7ZQFieldDefaultList& l) {
            l.SetFieldDefault(1, true, false, 2);
            l.SetFieldDefault(3, false, true, 4);
        },
        [](const CPre7ZQFieldDefaultList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CPre7ZQFieldDefaultList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CFieldSecurityList>(
        "field security",
        [](CFieldSecurityList& l) {
            l.SetFieldSecurity(ZQFourCC("dfct"), 5, 1, 2, 0);
            l.SetFieldSecurity(ZQFourCC("dfct"), 6, 2, 1, 3);
            l.SetFieldSecurity(ZQFourCC("tstc"), 7, 1, 1, 1);
        },
        [](const CFieldSecurityList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CFieldSecurityList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CZQPasswordOptions>(
        "password policy",
        [](CZQPasswordOptions& p) {
            p.m_minLength = 8;
            p.m_minNonAlphaNumeric = 2;
            p.m_notUserName = true;
            p.m_reuseRule = 2;
            p.m_reusePeriod = -3;
        },
        [](const CZQPasswordOptions& p, CZQReqBuffer& b) { p.WriteMembersToReqBuffer(b); },
        [](CZQPasswordOptions& p, CZQReqBuffer& b) { p.ReadMembersFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CZQListboxData>(
        "list box",
        [](CZQListboxData& l) {
            l.AddEntryAt(-1, 1, 1, "one");
            l.AddEntryAt(-1, 0xFFFFFFFFu, 0, "");
        },
        [](const CZQListboxData& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CZQListboxData& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CServerDbLocation>(
        "server database location",
        [](CServerDbLocation& l) {
            l.m_type = 5;
            l.m_vendor = 4;
            l.m_dataSource = "db";
            l.m_userName = "u";
            l.m_password = "secret";
            l.m_hostName = "h";
            l.m_port = "5432";
            l.m_nativeLocation = "/n";
            l.m_text6 = "6";
            l.m_text7 = "7";
        },
        [](const CServerDbLocation& l, CZQReqBuffer& b) { l.WriteMembersToReqBuffer(b); },
        [](CServerDbLocation& l, CZQReqBuffer& b) { l.ReadMembersFromReqBuffer(b); }));
    kinds.push_back(MakeKind<CFoundServerList>(
        "found servers",
        [](CFoundServerList& l) {
            l.AddServerToList(new CFoundServer(CZQString("n"), CZQString("10.1.1.1"), 4901));
            l.AddServerToList(new CFoundServer(CZQString(""), CZQString("::1"), 4900));
        },
        [](const CFoundServerList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CFoundServerList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); }));
    return kinds;
}

TEST(FieldRecordWire, RoundTripIsByteExact) {
    for (const Kind& k : Kinds()) {
        CZQReqBuffer first;
        k.writeFilled(first);
        first.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQReqBuffer second;
        k.readAndRewrite(first, &second);
        EXPECT_EQ(first.GetRemaining(), 0u) << k.name;
        EXPECT_EQ(Details(first), Details(second)) << k.name;
    }
}

TEST(FieldRecordWire, EveryTruncationReadsLeniently) {
    for (const Kind& k : Kinds()) {
        CZQReqBuffer full;
        k.writeFilled(full);
        const std::string bytes = Details(full);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            CZQReqBuffer b;
            b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
            b.SetCursor(CZQReqBuffer::kHeaderSize);
            k.readAndRewrite(b, nullptr);
            EXPECT_LE(b.GetCursor(), b.GetLength()) << k.name << " cut " << cut;
        }
    }
}

}  // namespace
