#include "foundation/records/CEmailTemplate.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

TEST(CEmailTemplate, ValidationRules) {
    struct Case {
        const char* name;
        const char* body;
        bool multiple;
        bool allGroups;
        uint32_t group;  // 0: none
        const char* error;
    };
    const Case cases[] = {
        {"A", "plain", false, true, 0, nullptr},
        {"", "plain", false, true, 0, "The email template name is a required field."},
        {"A", "see %NURL%", false, true, 0, nullptr},
        {"A", "see %NURL%", true, true, 0,
         "Email notification hyperlinks are not valid for templates that allow multiple recipients."},
        {"A", "plain", false, false, 0, "You must select at least one security group."},
        {"A", "plain", false, false, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "valid");
        CEmailTemplate t;
        t.m_name = c.name;
        t.m_body = c.body;
        t.m_multipleRecipients = c.multiple;
        t.m_allGroups = c.allGroups;
        if (c.group != 0) t.AddUserGroup(c.group);
        CZQString error;
        EXPECT_EQ(t.Validate(&error), c.error == nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(t.Validate(nullptr), c.error == nullptr);
    }
}

TEST(CEmailTemplate, HtmlSections) {
    struct Case {
        const char* body;
        bool html;
        const char* header;
        const char* section;
        const char* footer;
    };
    const Case cases[] = {
        {"<html><BODY class=\"x\">hi</body></html>", true, "<html><BODY class=\"x\">", "hi", "</body></html>"},
        {"<html><BODY class=\"x\">hi</BODY></html>", true, "<html><BODY class=\"x\">",
         "<html><BODY class=\"x\">hi</BODY></html>", ""},
        {"no tags", true, "", "no tags", ""},
        {"<body>x</body>", false, "", "<body>x</body>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CEmailTemplate t;
        t.m_body = c.body;
        t.m_html = c.html;
        CZQString header, section, footer;
        t.GetEmailTemplateHeaderSection(header);
        t.GetEmailTemplateBodySection(section);
        t.GetEmailTemplateFooterSection(footer);
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(footer, c.footer);
    }
}

TEST(CEmailTemplateBase, GroupsAndLists) {
    CEmailTemplateList full;
    for (uint32_t i = 1; i <= 3; ++i) {
        auto* t = new CEmailTemplate();
        t->SetDBRecordID(10 * i);
        t->m_name = i == 1 ? "Zeta" : (i == 2 ? "Alpha" : "Other kind");
        t->m_entityType = i == 3 ? 2 : 1;
        t->m_allGroups = i != 2;
        if (i == 2) t->AddUserGroup(7);
        CItemWithDBRecordId* p = t;
        full.AddItem(&p);
    }
    CEmailTemplateBaseList light;
    light.InitializeFrom(full);
    ASSERT_EQ(light.GetCount(), 3u);
    EXPECT_EQ(light.GetTemplateAt(1)->m_entityType, 0u);

    CZQDropdownData dd;
    full.GetEmailTemplatesDropdownData(8, 1, dd, false, true, false);
    EXPECT_EQ(dd.GetCount(), 1u);  // group 8 may not use Alpha
    CZQDropdownData all;
    full.GetEmailTemplatesDropdownData(7, 1, all, false, true, true);
    ASSERT_EQ(all.GetCount(), 2u);
    uint32_t data = 0;
    CZQString text;
    all.GetEntryAt(1, &data, text);
    EXPECT_EQ(text, "Alpha");
    EXPECT_EQ(data, 2u);

    full.RemoveUserGroupFromTemplates(7);
    EXPECT_FALSE(full.GetTemplateAt(2)->CanUserGroupView(7));

    // The light form of a full list reads as a light list.
    CZQReqBuffer b;
    full.WriteBaseListToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CEmailTemplateBaseList back;
    back.ReadFromReqBuffer(b);
    EXPECT_EQ(back.GetCount(), 3u);

    CEmailTemplateList copy;
    full.Clone(copy);
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_NE(dynamic_cast<CEmailTemplate*>(copy.GetRecordAt(1)), nullptr);
}

TEST(CMOXMailRecipientList, UniqueTransferAndAbsentList) {
    CMOXMailRecipientList list, other;
    EXPECT_TRUE(list.AddUniqueRecipientToList(new CMOXMailRecipient("Ann", "a@x", 1, 1)));
    auto* twin = new CMOXMailRecipient("ANN", "b@x", 1, 1);
    EXPECT_FALSE(list.AddUniqueRecipientToList(twin));
    delete twin;
    auto* blocked = new CMOXMailRecipient("Bob", "b@x", 2, 1);
    list.AddRecipientToList(blocked);
    list.AddRecipientToList(new CMOXMailRecipient("Cy", "c@x", 1, 1));
    list.GetRecipientAt(3)->m_cannotSend = true;
    list.RemoveNonSMTPRecipients();
    EXPECT_EQ(list.GetCount(), 2u);
    list.RemoveUnsendableRecipients();
    EXPECT_EQ(list.GetCount(), 1u);
    list.AddRecipientToList(new CMOXMailRecipient("Di", "d@x", 1, 1));
    list.TransferAllRecipientsToOtherList(&other);
    ASSERT_EQ(other.GetCount(), 2u);
    EXPECT_EQ(other.GetRecipientAt(1)->m_name, "Di");

    CZQReqBuffer b;
    CMOXMailRecipientList::WriteToReqBuffer(nullptr, b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(other.ReadFromReqBuffer(b));
    EXPECT_EQ(other.GetCount(), 2u);
    EXPECT_STREQ(CZQMailRecipient::GetRecipientTypeName(9), "Unknown");
}

TEST(VRMailUtils, PortsAndChoices) {
    using namespace VRMailUtils;
    EXPECT_EQ(GetDefaultPort(kSMTP, kStartTls10), 25);
    EXPECT_EQ(GetDefaultPort(kIMAP, kTls12), 993);
    EXPECT_EQ(GetDefaultPort(kPOP3, kSslNotSet), 110);
    EXPECT_EQ(GetDefaultPort(kSMTP, kSsl30), 465);
    EXPECT_EQ(GetDefaultPort(static_cast<MailProtocol>(7), kTls12), 0);
    EXPECT_FALSE(IsSslEnabled(kSslNotSet));
    EXPECT_TRUE(IsStartTlsEnabled(kStartTls10));
    EXPECT_EQ(GetSslCertificateErrorLoggingInterval(), 24.0);

    // Legacy choices stay available, so stored settings keep their values.
    CZQDropdownData dd;
    SslType stored = kTls11;
    MakeSslTypeDropdown(dd, &stored);
    ASSERT_EQ(dd.GetCount(), 7u);
    uint32_t data = 0;
    CZQString text;
    dd.GetEntryAt(dd.GetSelectedIndex(), &data, text);
    EXPECT_EQ(text, "TLS 1.1");
    dd.GetEntryAt(3, &data, text);
    EXPECT_EQ(text, "SSL 3.0");
    MailProtocol smtp = kSMTP;
    MakeMailProtocolDropdown(dd, &smtp);
    EXPECT_EQ(dd.GetCount(), 2u);
}

TEST(CElectronicSignature, CloneCanClearTheTime) {
    CElectronicSignature s;
    s.m_signingTime.SetBaseDateTime(2022, 3, 4, 5, 6, 7);
    s.m_text = "ok";
    std::unique_ptr<CElectronicSignature> kept(s.Clone(false)), cleared(s.Clone(true));
    EXPECT_TRUE(kept->m_signingTime == s.m_signingTime);
    EXPECT_FALSE(cleared->m_signingTime.IsDateTimeSet());
    EXPECT_EQ(cleared->m_text, "ok");
    EXPECT_EQ(cleared->m_kind, 2);
}

}  // namespace
