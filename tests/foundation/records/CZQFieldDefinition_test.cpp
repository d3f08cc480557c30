// Field definitions: wire form and equality, type questions, validation per
// field type, subtype overrides, placeholders and web markup with hostile values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kDfct = ZQFourCC("dfct");

std::string S(const CZQString& s) {
    return s.GetSafeStringPtr();
}

CZQFieldDefinition MakeText(int16_t fieldID, uint32_t format, int32_t maxSize, uint32_t rows = 0) {
    CZQFieldDefinition d;
    d.Set(kDfct, 0, fieldID, CZQString("CODE"), 0, CZQString("Name"), CZQString("Long label"), CZQString(), 2,
          format, true, false, true, CZQFieldDefinition::kNoDefaultValue, maxSize, 1, true, rows);
    return d;
}

TEST(CZQFieldDefinition, ClearedDefinitionWritesZeroListAndReadsEmptyList) {
    CZQFieldDefinition d;
    d.Clear();
    EXPECT_EQ(d.m_type, -1);
    EXPECT_EQ(d.GetDefaultValue(), 0xFFFFFFFCu);
    EXPECT_EQ(d.GetSubtypeList(), nullptr);
    CZQReqBuffer b;
    d.WriteMembersToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFieldDefinition r;
    r.ReadMembersFromReqBuffer(b);
    ASSERT_NE(r.GetSubtypeList(), nullptr);
    EXPECT_EQ(r.GetSubtypeList()->GetCount(), 0u);
    EXPECT_EQ(b.GetRemaining(), 0u);
}

TEST(CZQFieldDefinition, CloneEqualsAndEveryChangeBreaksEquality) {
    CZQFieldDefinition d = MakeText(301, 0, 40);
    d.SetDBRecordID(17);
    d.SetRequired(true, 4);
    std::unique_ptr<CZQFieldDefinition> c(d.Clone());
    EXPECT_TRUE(*c == d);
    ASSERT_NE(c->GetSubtypeFieldDefinition(kDfct, 4, true), nullptr);
    EXPECT_NE(c->GetSubtypeList(), d.GetSubtypeList());

    struct Change {
        const char* what;
        void (*apply)(CZQFieldDefinition&);
    };
    const Change changes[] = {
        {"record id", [](CZQFieldDefinition& x) { x.SetDBRecordID(18); }},
        {"modified", [](CZQFieldDefinition& x) { x.SetModified(true); }},
        {"deleted", [](CZQFieldDefinition& x) { x.SetMarkedForDeletion(true); }},
        {"table", [](CZQFieldDefinition& x) { x.m_tableID = 1; }},
        {"owner", [](CZQFieldDefinition& x) { x.m_ownerID = 1; }},
        {"format", [](CZQFieldDefinition& x) { x.m_format = 1; }},
        {"options", [](CZQFieldDefinition& x) { x.m_optionFlags = 8; }},
        {"name", [](CZQFieldDefinition& x) { x.m_fieldName = "Other"; }},
        {"code", [](CZQFieldDefinition& x) { x.m_fieldCode = "X"; }},
        {"rows", [](CZQFieldDefinition& x) { x.m_rows = 3; }},
        {"fourth", [](CZQFieldDefinition& x) { x.m_fourthFlag = false; }},
        {"default", [](CZQFieldDefinition& x) { x.SetDefaultValue(3); }},
        {"subtype", [](CZQFieldDefinition& x) { x.SetRequired(false, 4); }},
    };
    for (const Change& ch : changes) {
        CZQFieldDefinition copy(d);
        ASSERT_TRUE(copy == d) << ch.what;
        ch.apply(copy);
        EXPECT_FALSE(copy == d) << ch.what;
    }
}

TEST(CZQFieldDefinition, TruncatedWireReadsLeniently) {
    CZQFieldDefinition d = MakeText(301, 0, 40);
    CZQReqBuffer full;
    d.WriteMembersToReqBuffer(full);
    const std::string details(reinterpret_cast<const char*>(full.GetData()) + CZQReqBuffer::kHeaderSize,
                              full.GetDetailLength());
    const size_t nameEnd = details.find(std::string("\x04\0\0\0Name", 8)) + 8;
    ASSERT_LT(nameEnd, details.size());
    for (uint32_t cut = 0; cut < full.GetDetailLength(); cut += 3) {
        SCOPED_TRACE(cut);
        CZQReqBuffer b;
        b.AddDetail(full.GetData() + CZQReqBuffer::kHeaderSize, cut);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQFieldDefinition r;
        EXPECT_TRUE(r.ReadMembersFromReqBuffer(b));
        EXPECT_LE(b.GetCursor(), b.GetLength());
        // The name is read only when all its bytes arrived.
        EXPECT_EQ(cut >= nameEnd, S(r.m_fieldName) == "Name");
    }
}

TEST(CZQFieldDefinition, TypeQuestions) {
    EXPECT_FALSE(CZQFieldDefinition::IsDropdownFieldType(13));
    CZQString name;
    EXPECT_FALSE(CZQFieldDefinition::GetZQStringForType(13, 0, false, name));
    EXPECT_TRUE(name.IsEmpty());
    CZQFieldDefinition v;
    v.m_type = 5;
    EXPECT_FALSE(v.IsNormalDropdownType());
    v.m_optionFlags = 0x4;
    EXPECT_TRUE(v.IsNormalDropdownType());
    EXPECT_TRUE(CZQFieldDefinition::IsDropdownFieldType(101));
    EXPECT_TRUE(CZQFieldDefinition::IsUserBusinessObjectType(102));
    EXPECT_TRUE(CZQFieldDefinition::IsEventField(CZQCompositeFieldID::Make(1001, 5)));
    EXPECT_FALSE(CZQFieldDefinition::IsEventField(CZQCompositeFieldID::Make(1002, 5)));
    EXPECT_TRUE(CZQFieldDefinition::IsEmailTrackingField(CZQCompositeFieldID::Make(7, 3001)));
    EXPECT_TRUE(CZQFieldDefinition::IsVersionField(3051));
    EXPECT_FALSE(CZQFieldDefinition::IsVersionField(CZQCompositeFieldID::Make(1, 3051)));
    CZQCompositeFieldID id(CZQCompositeFieldID::Make(2001, -2));
    EXPECT_EQ(id.GetOwnerID(), 2001u);
    EXPECT_EQ(id.GetFieldID(), -2);
}

TEST(CZQFieldDefinition, TypeNames) {
    struct Row {
        int16_t type;
        uint32_t format;
        bool calculated;
        const char* name;
    };
    const Row rows[] = {
        {1, 0, false, "Pop-Up Menu"},         {1, 0, true, "Calculated List Item"},
        {2, 5, false, "Multi-line Text"},     {2, 2, true, "Calculated Decimal Number"},
        {2, 9, false, "Edit Box"},            {4, 3, false, "Date/Time"},
        {4, 0, false, "Date"},                {5, 0, true, "Calculated %VERS_L% Pop-up Menu"},
        {17, 0, false, "Time Span"},          {102, 0, false, "User and %CSUS_L% Pop-Up Menu"},
    };
    for (const Row& r : rows) {
        CZQString out;
        EXPECT_TRUE(CZQFieldDefinition::GetZQStringForType(r.type, r.format, r.calculated, out)) << r.name;
        EXPECT_EQ(S(out), r.name);
    }
}

TEST(CZQFieldDefinition, ValidateCollectsEveryFailure) {
    CZQFieldDefinition d;
    d.m_type = 3;
    CZQString errors("old");
    EXPECT_FALSE(d.Validate(errors, false, 0, false));
    EXPECT_EQ(S(errors),
              "The following problems were found with the field definition:"
              "\r\n * The field name must be between 1 and 32 characters."
              "\r\n * The long label must be between 1 and 63 characters."
              "\r\n * The field code must be between 1 and 30 characters.");
}

TEST(CZQFieldDefinition, ValidateTable) {
    const std::string rowsMsg = "The number of rows for multi-line text custom fields must be between ";
    const std::string lenMsg = "The specified field length must be between 1 and 255.";
    struct Row {
        const char* what;
        int16_t type;
        uint32_t format;
        int32_t maxSize;
        uint32_t rows;
        uint32_t options;
        int rowsMode;
        const char* code;
        bool prefix;
        std::string expectLine;  // empty: valid
    };
    const Row rows[] = {
        {"ml 5 rows mode 0", 2, 5, 0, 5, 0, 0, "C", false, rowsMsg + "2 and 4."},
        {"ml 5 rows mode 1", 2, 5, 0, 5, 0, 1, "C", false, ""},
        {"ml 41 rows mode 1", 2, 5, 0, 41, 0, 1, "C", false, rowsMsg + "2 and 40."},
        {"ml 1 row mode 2", 2, 5, 0, 1, 0, 2, "C", false, rowsMsg + "2 and 40."},
        {"ml 500 rows mode 2", 2, 5, 0, 500, 0, 2, "C", false, ""},
        {"ml not size checked", 2, 5, 0, 2, 0, 0, "C", false, ""},
        {"string size 0", 2, 0, 0, 0, 0, 0, "C", false, lenMsg},
        {"string size 256", 2, 0, 256, 0, 0, 0, "C", false, lenMsg},
        {"string size 255", 2, 0, 255, 0, 0, 0, "C", false, ""},
        {"hyperlink size 1", 2, 6, 1, 0, 0, 0, "C", false, ""},
        {"bad format", 2, 4, 10, 0, 0, 0, "C", false, "An invalid format was specified."},
        {"calc decimal 0", 2, 2, 0, 0, 8, 0, "C", false, ""},
        {"calc decimal 16", 2, 2, 16, 0, 8, 0, "C", false,
         "The specified decimal places must be between 0 and 15."},
        {"calc time span 15", 17, 0, 15, 0, 8, 0, "C", false, ""},
        {"plain time span", 17, 0, 99, 0, 0, 0, "C", false, ""},
        {"check box", 3, 0, 0, 0, 0, 0, "C", false, ""},
        {"code 32 with prefix", 3, 0, 0, 0, 0, 0, "Z_123456789012345678901234567890", true, ""},
        {"code 32 without prefix", 3, 0, 0, 0, 0, 0, "Z_123456789012345678901234567890", false,
         "The field code must be between 1 and 30 characters."},
        {"code with percent", 3, 0, 0, 0, 0, 0, "A%B", false,
         "Field names, long labels, and field codes must not contain \"%\", \">\", or \"<\" and may not end "
         "with \"_L\" or \"_LL\""},
        {"code ending _LL", 3, 0, 0, 0, 0, 0, "AB_LL", false,
         "Field names, long labels, and field codes must not contain \"%\", \">\", or \"<\" and may not end "
         "with \"_L\" or \"_LL\""},
        {"code ending _l", 3, 0, 0, 0, 0, 0, "AB_l", false, ""},
    };
    for (const Row& r : rows) {
        CZQFieldDefinition d = MakeText(301, r.format, r.maxSize, r.rows);
        d.m_type = r.type;
        d.m_optionFlags = r.options;
        d.m_fieldCode = r.code;
        CZQString errors;
        bool ok = d.Validate(errors, r.prefix, r.rowsMode, false);
        if (r.expectLine.empty()) {
            EXPECT_TRUE(ok) << r.what << ": " << S(errors);
        } else {
            EXPECT_FALSE(ok) << r.what;
            EXPECT_EQ(S(errors), "The following problems were found with the field definition:\r\n * " + r.expectLine)
                << r.what;
        }
    }
    // Custom fields only: a standard text field is not size-checked.
    CZQFieldDefinition standard = MakeText(12, 0, 0);
    CZQString errors;
    EXPECT_TRUE(standard.Validate(errors, false, 0, true));
    EXPECT_FALSE(standard.Validate(errors, false, 0, false));
}

// Each length guard at its limit and one past it, with its own message.
TEST(CZQFieldDefinition, NameLabelAndCodeLengthsAtTheirLimits) {
    const std::string nameMsg = "The field name must be between 1 and 32 characters.";
    const std::string labelMsg = "The long label must be between 1 and 63 characters.";
    struct Row {
        const char* what;
        std::string name, label, code;
        bool prefix;
        std::string expectLine;  // empty: valid
    };
    const Row rows[] = {
        {"name 32", std::string(32, 'n'), "L", "C", false, ""},
        {"name 33", std::string(33, 'n'), "L", "C", false, nameMsg},
        {"label 63", "N", std::string(63, 'l'), "C", false, ""},
        {"label 64", "N", std::string(64, 'l'), "C", false, labelMsg},
        {"code 30 without prefix", "N", "L", std::string(30, 'c'), false, ""},
        {"code 33 with prefix", "N", "L", "Z_" + std::string(31, 'c'), true,
         "The field code must be between 1 and 32 characters."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQFieldDefinition d = MakeText(301, 0, 40);
        d.m_type = 3;
        d.m_fieldName = r.name.c_str();
        d.m_longLabel = r.label.c_str();
        d.m_fieldCode = r.code.c_str();
        CZQString errors;
        const bool ok = d.Validate(errors, r.prefix, 0, false);
        EXPECT_EQ(r.expectLine.empty(), ok) << S(errors);
        if (!r.expectLine.empty()) {
            EXPECT_EQ("The following problems were found with the field definition:\r\n * " + r.expectLine, S(errors));
        }
    }
    CZQFieldDefinition shortName;
    shortName.m_fieldName = std::string(32, 'n').c_str();
    CZQString none;
    EXPECT_TRUE(shortName.IsShortNameValid(none)) << S(none);
    shortName.m_fieldName = std::string(33, 'n').c_str();
    CZQString errors;
    EXPECT_FALSE(shortName.IsShortNameValid(errors));
    EXPECT_EQ("\r\nThe field name must be between 1 and 32 characters.", S(errors));
}

TEST(CZQFieldDefinition, ShortNameAndPrefix) {
    CZQFieldDefinition d;
    d.m_fieldName = "Bad<";
    CZQString errors;
    EXPECT_FALSE(d.IsShortNameValid(errors));
    EXPECT_EQ(S(errors), "\r\nThe field name must not contain \"%\", \">\", or \"<\" and may not end with \"_L\" or \"_LL\"");
    CZQString code("Z_ABC");
    CZQFieldDefinition::RemoveStandardPrefix(code);
    EXPECT_EQ(S(code), "ABC");
    CZQString inner("XZ_ABC");
    CZQFieldDefinition::RemoveStandardPrefix(inner);
    EXPECT_EQ(S(inner), "XZ_ABC");
    CZQString longCode("123456789012345678901234567890EXTRA");
    CZQFieldDefinition::AddStandardPrefix(longCode);
    EXPECT_EQ(S(longCode), "Z_123456789012345678901234567890");
}

TEST(CZQFieldDefinition, SubtypeOverrides) {
    CZQFieldDefinition d = MakeText(301, 0, 10);
    d.SetDBRecordID(55);
    d.SetRequired(true);
    d.SetDefaultValue(9);
    d.SetRequiredAndDefaultValue(false, 4, 3, false);
    EXPECT_FALSE(d.IsRequired(3));
    EXPECT_EQ(d.GetDefaultValue(3), 4u);
    EXPECT_TRUE(d.IsRequired(8));  // no override
    CSubtypeFieldDefinition* s = d.GetSubtypeFieldDefinition(kDfct, 3, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetParentRecordID(), 55u);

    // A deleted override falls back to the field; reviving keeps its values.
    d.DeleteSubtypeFieldDefinition(kDfct, 3, false);
    EXPECT_TRUE(d.IsRequired(3));
    EXPECT_EQ(d.GetDefaultValue(3), 9u);
    d.SetRequiredAndDefaultValue(true, 100, 3, false);
    EXPECT_FALSE(s->IsMarkedForDeletion());
    EXPECT_TRUE(s->IsModified());
    EXPECT_FALSE(d.IsRequired(3));
    EXPECT_EQ(d.GetDefaultValue(3), 4u);

    d.SetDefaultValue(7, 5);
    EXPECT_FALSE(d.IsRequired(5));
    d.ReplaceDefaultValuesInSubtypeFieldDefinitions(7, 70);
    EXPECT_EQ(d.GetDefaultValue(5), 70u);
    d.CopyRequiredDefaultToAllSubtypes(true);
    EXPECT_TRUE(d.IsRequired(5));
    EXPECT_EQ(d.GetDefaultValue(3), 9u);
    d.RemoveSubtypeFieldDefinition(kDfct, 5);
    EXPECT_EQ(d.GetSubtypeFieldDefinition(kDfct, 5, false), nullptr);
    EXPECT_TRUE(d.DeleteSubtypeFieldDefinition(kDfct, 3, true));
    EXPECT_EQ(d.GetSubtypeList()->GetCount(), 0u);
}

TEST(CZQFieldDefinition, CustomValues) {
    CZQFieldDefinition d;
    d.m_type = 4;
    EXPECT_FALSE(d.AreCustomFieldValuesDifferent(CZQString(""), CZQString("<not set>")));
    EXPECT_TRUE(d.AreCustomFieldValuesDifferent(CZQString("x"), CZQString("<not set>")));
    d.m_type = 3;
    EXPECT_FALSE(d.AreCustomFieldValuesDifferent(CZQString("No"), CZQString("")));
    CZQString v;
    d.InitCustomValueWithDefault(v);
    EXPECT_EQ(S(v), "N");
    d.m_type = 100;
    d.InitCustomValueWithDefault(v);
    EXPECT_EQ(S(v), "0");
    d.m_type = 2;
    EXPECT_TRUE(d.AreCustomFieldValuesDifferent(CZQString("a"), CZQString("A")));
    CZQDropdownData rows;
    CZQFieldDefinition::GetEditMultiLineRowsDropdownData(rows, 1);
    EXPECT_EQ(rows.GetCount(), 39u);
}

TEST(CZQFieldDefinition, WebNames) {
    CZQFieldDefinition bare;
    bare.m_fieldCode = "CF1";
    CZQFieldDefinition wrapped;
    wrapped.m_fieldCode = "%CF1%";
    CZQString a, b;
    bare.GetWebLabelName(a);
    wrapped.GetWebLabelName(b);
    EXPECT_EQ(S(a), "%CF1_L%");
    EXPECT_EQ(S(b), "%CF1_L%");
    bare.GetWebWYSIWYGBase(a);
    wrapped.GetWebWYSIWYGBase(b);
    EXPECT_EQ(S(a), "%CF1_W");
    EXPECT_EQ(S(b), "%CF1_W");
    bare.GetWebControlName(a);
    EXPECT_EQ(S(a), "%CF1_CN%");
    bare.GetLongNameFieldCode(a);
    EXPECT_EQ(S(a), "%CF1_LL%");
    uint32_t composite = 0;
    EXPECT_TRUE(CZQFieldDefinition::GetCompositeFieldIDFromWebFieldIDString(CZQString("x field_65537"), composite));
    EXPECT_EQ(composite, 65537u);
    EXPECT_FALSE(CZQFieldDefinition::GetCompositeFieldIDFromWebFieldIDString(CZQString("fld_1"), composite));
}

TEST(CZQFieldDefinition, LabelHtmlRequiredPerSubtype) {
    CZQFieldDefinition d = MakeText(301, 0, 10);
    d.m_fieldName = "A<b>";
    d.SetRequired(true);
    d.SetRequired(false, 2);
    CZQString out;
    d.GenerateFieldLabelHtml(out, 0);
    EXPECT_EQ(S(out), "<span class=\"reqfieldstyle\">A&lt;b&gt;:</span>");
    d.GenerateCustomFieldLabelHtml(out, 2);
    EXPECT_EQ(S(out), "A&lt;b&gt;:");
}

TEST(CZQFieldDefinition, SubmitPageMarkupEscapesHostileValues) {
    const CZQString hostile("\"><script>alert('x')</script>&");
    const std::string escaped = "&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;";
    struct Row {
        int16_t type;
        uint32_t format;
        int32_t maxSize;
        uint32_t options;
    };
    const Row rows[] = {{2, 0, 200, 0}, {2, 5, 0, 0}, {2, 6, 20, 0}, {4, 3, 0, 0}, {4, 0, 10, 0}, {5, 0, 8, 0}};
    for (const Row& r : rows) {
        CZQFieldDefinition d = MakeText(301, r.format, r.maxSize, 3);
        d.m_type = r.type;
        d.m_optionFlags = r.options;
        d.m_fieldName = "<img src=x onerror=1>";
        CZQString label, row;
        d.GenerateHTMLForMerethPage(label, row, hostile, CZQString("app\"dir"), 0);
        std::string html = S(row);
        EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<img src=x"), std::string::npos) << html;
        EXPECT_EQ(html.find("app\"dir"), std::string::npos) << html;
        EXPECT_NE(html.find(escaped), std::string::npos) << html;
    }
}

// A long value is written whole, escaped, into every kind of row: rows of
// about 512 bytes and one of several kilobytes keep their closing markup, and
// the escaped value reads back as given.
TEST(CZQFieldDefinition, SubmitPageRowsKeepLongValuesWhole) {
    struct Kind {
        const char* name;
        int16_t type;
        uint32_t format;
        int dateMode;
        const char* rowEnd;
    } kinds[] = {
        {"text", 2, 0, 0, "</td></TR>\n"},      {"text area", 2, 5, 0, "</td></tr>\n"},
        {"hyperlink", 2, 6, 0, "</td></TR>\n"}, {"date and time", 4, 3, 0, "</td></TR>\n"},
        {"plain date", 4, 0, 2, "</td></TR>\n"}, {"version", 5, 0, 0, "</td></TR>\n"},
    };
    std::string markup;
    while (markup.size() < 2000) markup += "<b class=\"x\">Tom & 'Jerry'</b> ";
    for (const Kind& k : kinds) {
        CZQFieldDefinition d = MakeText(301, k.format, 200, 3);
        d.m_type = k.type;
        CZQString label, marked;
        d.GenerateHTMLForMerethPage(label, marked, CZQString("MARK"), CZQString("app"), k.dateMode);
        const std::string around = S(marked);
        const size_t at = around.find("MARK");
        ASSERT_NE(at, std::string::npos) << k.name;
        const size_t base = around.size() - 4;
        std::vector<std::string> values;
        for (size_t rowLength : {511u, 512u, 513u}) values.push_back(std::string(rowLength - base - 9, 'v') + "<b>");
        values.push_back(markup);
        for (const std::string& value : values) {
            CZQString escaped(value.c_str());
            escaped.XtoE();
            CZQString row;
            d.GenerateHTMLForMerethPage(label, row, CZQString(value.c_str()), CZQString("app"), k.dateMode);
            std::string expected = around;
            expected.replace(at, 4, S(escaped));
            const std::string html = S(row);
            EXPECT_EQ(html, expected) << k.name << " " << value.size();
            const size_t endLength = std::strlen(k.rowEnd);
            EXPECT_TRUE(html.size() >= endLength && html.compare(html.size() - endLength, endLength, k.rowEnd) == 0)
                << k.name << " " << value.size();
            CZQString back(html.substr(at, escaped.GetLength()).c_str());
            back.EtoX();
            EXPECT_EQ(S(back), value) << k.name;
        }
    }
}

TEST(CZQFieldDefinition, SubmitPageMarkupShapes) {
    CZQFieldDefinition text = MakeText(301, 0, 200);
    CZQString label, row;
    text.GenerateHTMLForMerethPage(label, row, CZQString("v"), CZQString("app"), 0);
    const uint32_t composite = 301;
    EXPECT_EQ(S(row), "<TR><td CLASS=\"bodytext\" ALIGN=\"RIGHT\" nowrap>Name:</td><td CLASS=\"bodytext\" "
                      "width=\"100%\" nowrap><input TYPE=\"TEXT\" NAME=\"field_" +
                          std::to_string(composite) +
                          "\" CLASS='bodytext' SIZE=\"60\" MAXLENGTH=\"200\" VALUE=\"v\"></td></TR>\n");

    CZQFieldDefinition date = MakeText(301, 0, 0);
    date.m_type = 4;
    date.GenerateHTMLForMerethPage(label, row, CZQString(""), CZQString("app"), 2);
    EXPECT_NE(S(row).find("SIZE=\"60\" MAXLENGTH=\"60\""), std::string::npos);

    CZQFieldDefinition box = MakeText(301, 0, 0);
    box.m_type = 3;
    box.GenerateHTMLForMerethPage(label, row, CZQString("checked"), CZQString("app"), 0);
    EXPECT_EQ(S(label), "Name");
    EXPECT_EQ(S(row), "<TR><td CLASS=\"bodytext\" ALIGN=\"RIGHT\" nowrap>&nbsp;</td><td CLASS=\"bodytext\" "
                      "width=\"100%\" nowrap><input type=\"checkbox\" name=\"field_301\" class=\"bodytext\" "
                      "value=\"Y\" checked>&nbsp;Name</td></TR>\n");
    box.GenerateHTMLForMerethPage(label, row, CZQString("onclick=evil()"), CZQString("app"), 0);
    EXPECT_EQ(S(row).find("evil"), std::string::npos);

    CZQFieldDefinition list = MakeText(301, 0, 0);
    list.m_type = 1;
    list.GenerateHTMLForMerethPage(label, row, CZQString("<select></select>"), CZQString("app"), 0);
    EXPECT_NE(S(row).find("nowrap><select></select></td>"), std::string::npos);
}

}  // namespace
