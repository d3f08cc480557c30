// The custom field change messages through the request factory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "records/CMOXCustomFieldDefinition.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"

namespace {

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

std::unique_ptr<CMOXCustomField> MakeField(int32_t type) {
    std::unique_ptr<CMOXCustomField> f(CMOXCustomFieldList::CreateCustomeFieldItem(type));
    f->SetDBRecordID(40 + type);
    f->SetName(CZQString(("Name " + std::to_string(type)).c_str()));
    f->SetFieldCode("CODE");
    f->SetOrderNumber(3);
    switch (type) {
        case 1: static_cast<CMOXCustomTextField&>(*f).m_defaultText = "abc"; break;
        case 2: static_cast<CMOXCustomIntField&>(*f).m_minimum = -7; break;
        case 3: static_cast<CMOXCustomFloatField&>(*f).m_maximum = 2.5; break;
        case 4:
            static_cast<CMOXCustomListField&>(*f).m_items.AddStringToList("A");
            static_cast<CMOXCustomListField&>(*f).m_defaultItem = "A";
            break;
        case 5: static_cast<CMOXCustomMOXUserField&>(*f).m_defaultUser = "ann"; break;
        case 6: static_cast<CMOXCustomDateTimeField&>(*f).m_includeTime = true; break;
        case 7: static_cast<CMOXCustomCheckBoxField&>(*f).m_defaultChecked = true; break;
    }
    return f;
}

// Every definition type, added and changed, and the delete/restore marks.
TEST(CustomFieldMessages, RoundTripThroughTheFactoryKeepsEveryField) {
    for (int32_t type = 1; type <= 7; ++type) {
        for (bool isNew : {true, false}) {
            SCOPED_TRACE(std::to_string(type) + (isNew ? " new" : " changed"));
            std::unique_ptr<CMOXCustomField> field = MakeField(type);
            CMOXRequestChangeCustomFieldDefinition original(field.get(), isNew);
            auto written = ToBuffer(original);
            ASSERT_TRUE(written);
            std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
            ASSERT_TRUE(back);
            auto* read = dynamic_cast<CMOXRequestChangeCustomFieldDefinition*>(back.get());
            ASSERT_TRUE(read);
            EXPECT_EQ(written->GetCursor(), written->GetLength());
            EXPECT_EQ(isNew, read->m_isNew);
            ASSERT_TRUE(read->GetField());
            EXPECT_EQ(typeid(*field).name(), typeid(*read->GetField()).name());
            EXPECT_EQ(field->GetDBRecordID(), read->GetField()->GetDBRecordID());
            EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
            // new flag, presence byte, then the type code ahead of the definition.
            CZQReqBuffer plain;
            original.GetRequestDetailsIntoBuffer(plain);
            const std::string details(reinterpret_cast<const char*>(plain.GetData()) + CZQReqBuffer::kHeaderSize,
                                      plain.GetDetailLength());
            ASSERT_GE(details.size(), 6u);
            EXPECT_EQ(isNew ? 1 : 0, details[0]);
            EXPECT_EQ(1, details[1]);
            int32_t code = 0;
            std::memcpy(&code, details.data() + 2, 4);
            EXPECT_EQ(type, code);
        }
    }
    for (bool deleted : {true, false}) {
        CMOXRequestSetCustomFieldDeleted original;
        original.AddFieldID(12);
        original.AddFieldID(1000);
        original.m_deleted = deleted;
        auto written = ToBuffer(original);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        auto* read = dynamic_cast<CMOXRequestSetCustomFieldDeleted*>(back.get());
        ASSERT_TRUE(read);
        ASSERT_EQ(2u, read->m_fieldIds.GetCount());
        EXPECT_EQ(12u, read->GetFieldIDAt(1));
        EXPECT_EQ(1000u, read->GetFieldIDAt(2));
        EXPECT_EQ(deleted, read->m_deleted);
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
    }
}

// Values for files, for a repository, and bulk changes, as the senders fill them.
TEST(CustomFieldMessages, SetValuesRoundTripsEachSendersForm) {
    CMOXCustomFieldValueList values;
    auto* number = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 2);
    number->SetInteger(-5);
    values.AddCustomFieldValue(number);
    auto* text = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1);
    text->SetText("note");
    values.AddCustomFieldValue(text);
    CMOXBulkCustomFieldValueList bulk;
    auto* change = new CMOXBulkCustomFieldValue(kMOXCustomFieldTypeText, 1, kMOXBulkChangeReplace);
    change->SetText("new");
    change->SetFindText("old");
    bulk.AddBulkCustomFieldValue(change);
    struct Row {
        const char* name;
        bool repository;
        bool recursive;
        bool withValues;
        bool withBulk;
    } rows[] = {{"one file", false, false, true, false},
                {"repository, recursive", true, true, true, false},
                {"bulk", false, false, false, true},
                {"nothing", false, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXRequestSetCustomFieldValues original;
        original.m_branch = "Dev";
        original.m_items.AddStringToList("Main/a.txt");
        original.m_items.AddStringToList("Main/b.txt");
        original.m_repositoryGiven = row.repository;
        original.m_recursive = row.recursive;
        if (row.withValues) original.SetValues(&values);
        if (row.withBulk) original.SetBulkValues(&bulk);
        auto written = ToBuffer(original);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        auto* read = dynamic_cast<CMOXRequestSetCustomFieldValues*>(back.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        EXPECT_EQ(std::string("Dev"), read->m_branch.GetSafeStringPtr());
        ASSERT_EQ(2u, read->m_items.GetCount());
        EXPECT_EQ(row.repository, read->m_repositoryGiven);
        EXPECT_EQ(row.recursive, read->m_recursive);
        ASSERT_EQ(row.withValues, read->GetValues() != nullptr);
        ASSERT_EQ(row.withBulk, read->GetBulkValues() != nullptr);
        if (row.withValues) {
            ASSERT_TRUE(read->GetValues()->FindCustomFieldValueWithFieldID(2));
            EXPECT_EQ(-5, read->GetValues()->FindCustomFieldValueWithFieldID(2)->GetInteger());
        }
        if (row.withBulk) {
            EXPECT_EQ(
                std::string("old"),
                read->GetBulkValues()->FetchBulkCustomFieldValueAt(1)->GetFindText().GetSafeStringPtr());
        }
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
    }
}

// Details that cannot be a definition leave none; nothing is read past the end,
// and the request still validates (the server answers a missing definition).
TEST(CustomFieldMessages, UnreadableDefinitionsAreDropped) {
    std::unique_ptr<CMOXCustomField> field = MakeField(1);
    CZQReqBuffer full;
    CMOXRequestChangeCustomFieldDefinition(field.get(), true).GetRequestDetailsIntoBuffer(full);
    const std::string bytes(reinterpret_cast<const char*>(full.GetData()) + CZQReqBuffer::kHeaderSize,
                            full.GetDetailLength());
    struct Row {
        const char* name;
        std::string details;
    } rows[] = {
        {"no presence", bytes.substr(0, 1) + std::string(1, '\0')},
        {"type 9", bytes.substr(0, 2) + std::string("\x09\0\0\0", 4) + bytes.substr(6)},
        {"type 0", bytes.substr(0, 2) + std::string("\0\0\0\0", 4) + bytes.substr(6)},
        {"cut in the type", bytes.substr(0, 4)},
        {"cut in the definition", bytes.substr(0, 10)},
        {"cut in the last member", bytes.substr(0, bytes.size() - 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQReqBuffer in;
        in.AddDetail(row.details.data(), static_cast<unsigned int>(row.details.size()));
        in.ResetCursor();
        CMOXRequestChangeCustomFieldDefinition read;
        read.GetRequestDetailsFromBuffer(in);
        EXPECT_EQ(nullptr, read.GetField());
        EXPECT_TRUE(read.ValidateRequestDetails());
        // Written again it carries no definition: the new-field byte and presence 0.
        CZQReqBuffer out;
        read.GetRequestDetailsIntoBuffer(out);
        EXPECT_EQ(bytes.substr(0, 1) + std::string(1, '\0'),
                  std::string(reinterpret_cast<const char*>(out.GetData()) + CZQReqBuffer::kHeaderSize,
                              out.GetDetailLength()));
    }
}

}  // namespace
