// Field definition lists: lookups with link sharing, custom id allocation,
// position order, uniqueness messages, edit objects and read-only lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CApplicationSpecifics.h"
#include "foundation/records/CZQFieldDefinitionList.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kDfct = ZQFourCC("dfct");
const uint32_t kTstc = ZQFourCC("tstc");

std::string S(const CZQString& s) {
    return s.GetSafeStringPtr();
}

template <class T = CZQFieldDefinition>
T* Def(uint32_t table, uint32_t owner, int16_t id, const char* name, uint32_t position = 0, uint32_t recordID = 0) {
    T* d = new T();
    d->m_tableID = table;
    d->m_ownerID = owner;
    d->m_fieldID = id;
    d->m_fieldName = name;
    d->m_longLabel = std::string(name).append(" label").c_str();
    d->m_fieldCode = std::string("C_").append(name).c_str();
    d->m_position = position;
    d->SetDBRecordID(recordID);
    return d;
}

TEST(CZQFieldDefinitionList, NextCustomFieldID) {
    struct Row {
        std::vector<int> ids;
        int expected;
    };
    std::vector<int> all;
    for (int i = 300; i <= 399; ++i) all.push_back(i);
    const Row rows[] = {{{}, 300}, {{300, 301, 303}, 302}, {all, -1}, {{12, 301}, 300}};
    for (const Row& r : rows) {
        CZQFieldDefinitionList list;
        uint32_t rec = 1;
        for (int id : r.ids) list.AddFieldDefinitionToList(Def(kDfct, 0, static_cast<int16_t>(id), "f", 0, rec++));
        list.AddFieldDefinitionToList(Def(kDfct, 5, 300, "other owner", 0, rec++));
        auto* deleted = Def(kDfct, 0, static_cast<int16_t>(r.expected == 300 ? 300 : 310), "del", 0, rec++);
        deleted->SetMarkedForDeletion(true);
        if (r.expected == 300) list.AddFieldDefinitionToList(deleted); else delete deleted;
        EXPECT_EQ(list.GetNextCustomFieldID(0), r.expected);
    }
}

TEST(CZQFieldDefinitionList, LookupsWithLinkSharing) {
    CZQFieldDefinitionList list(7);
    list.AddFieldDefinitionToList(Def(kDfct, 0, 12, "Summary", 0, 10));
    list.AddFieldDefinitionToList(Def(kTstc, 2001, 301, "Link", 1, 11));
    auto* inactive = Def(kDfct, 0, 302, "Off", 2, 12);
    inactive->m_active = false;
    list.AddFieldDefinitionToList(inactive);

    EXPECT_NE(list.FetchFieldDefinition(kDfct, 2001, 301, false), nullptr);  // any table for link owner
    EXPECT_EQ(list.FetchFieldDefinitionByDBRecordID(kDfct, 11), nullptr);     // strict table
    EXPECT_NE(list.FetchFieldDefinition(kDfct, CZQCompositeFieldID::Make(0, 12)), nullptr);
    EXPECT_EQ(list.GetFieldRecordIDByFieldID(kDfct, 0, 99), 0xFFFFFFFFu);
    bool found = false;
    uint32_t owner = 0;
    EXPECT_EQ(list.FetchFieldIDByFieldCode(CZQString("%C_Link%"), true, found, &owner), 301);
    EXPECT_TRUE(found);
    EXPECT_EQ(owner, 2001u);
    list.FetchFieldIDByFieldCode(CZQString("C_Off"), false, found, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(list.GetMaximumFieldID(), 302);
    EXPECT_EQ(list.GetCustomFieldDefinitionCount(kDfct, 0), 1);

    // Round trip keeps scope and definitions; an edit list clone is strict.
    std::unique_ptr<CZQFieldDefinitionList> copy(list.Clone());
    EXPECT_EQ(copy->GetScope(), 7u);
    ASSERT_EQ(copy->GetCount(), 3u);
    CZQFieldDefinitionListEditObj edit;
    edit.CloneFrom(&list);
    ASSERT_EQ(edit.GetCount(), 3u);
    EXPECT_EQ(edit.GetEditObjAt(1)->GetShortName(), list.GetDefinitionAt(1)->GetShortName());
    EXPECT_EQ(edit.FetchFieldDefinitionEditObjByFieldID(kDfct, 2001, 301), nullptr);
    EXPECT_NE(edit.FetchFieldDefinitionEditObjByFieldID(kTstc, 2001, 301), nullptr);
}

TEST(CZQFieldDefinitionList, HostileCountDoesNotReserve) {
    CZQReqBuffer b;
    b += 0u;            // scope
    b += 0x7FFFFFFFu;   // count
    b += 1u;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFieldDefinitionList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(b));
    EXPECT_LE(list.GetCount(), 1u);
    CZQReqBuffer r;
    r += 0x7FFFFFFFu;
    r.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFieldDefinitionReadOnlyList ro;
    EXPECT_FALSE(ro.ReadFromReqBuff(r));
    EXPECT_EQ(ro.GetCount(), 0u);
}

TEST(CZQFieldDefinitionList, ContiguousPositions) {
    struct Row {
        std::vector<std::pair<uint32_t, uint32_t>> ownerPos;
        bool expected;
    };
    const Row rows[] = {
        {{}, true},
        {{{0, 1}, {0, 2}, {0, 3}, {5, 1}, {5, 2}}, true},
        {{{0, 1}, {0, 3}}, false},
        {{{0, 1}, {0, 1}}, false},
        {{{0, 0}, {0, 1}}, false},
    };
    for (const Row& r : rows) {
        CZQFieldDefinitionList list;
        int16_t id = 300;
        for (auto& op : r.ownerPos) list.AddFieldDefinitionToList(Def(kDfct, op.first, id++, "f", op.second));
        list.AddFieldDefinitionToList(Def(kDfct, 0, 5, "standard", 9));  // not custom
        EXPECT_EQ(list.AreCustomFieldPositionsContiguous(), r.expected);
    }
}

TEST(CZQFieldDefinitionList, MoveFieldShiftsOthers) {
    CZQFieldDefinitionListEditObj list;
    std::vector<CZQFieldDefinitionEditObj*> defs;
    for (uint32_t p = 1; p <= 5; ++p) {
        auto* d = Def<CZQFieldDefinitionEditObj>(kDfct, 0, static_cast<int16_t>(299 + p), "f", p, p);
        defs.push_back(d);
        list.AddFieldDefinitionToList(d);
    }
    defs[4]->m_position = 2;
    list.FieldOrderValueChanged(defs[4], 5);
    EXPECT_EQ(defs[1]->m_position, 3u);
    EXPECT_EQ(defs[2]->m_position, 4u);
    EXPECT_EQ(defs[3]->m_position, 5u);
    EXPECT_EQ(defs[0]->m_position, 1u);
    EXPECT_TRUE(defs[1]->IsModified());
    EXPECT_FALSE(defs[0]->IsModified());
    defs[4]->m_position = 5;
    list.FieldOrderValueChanged(defs[4], 2);
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(defs[k]->m_position, k + 1);
    EXPECT_TRUE(list.AreCustomFieldPositionsContiguous());
}

TEST(CZQFieldDefinitionList, UniquenessMessages) {
    CZQFieldDefinitionList list;
    list.AddFieldDefinitionToList(Def(kTstc, 0, 300, "Name", 1, 1));
    CZQFieldDefinitionReadOnlyList ro;
    std::unique_ptr<CZQFieldDefinition> roDef(Def(kTstc, 0, 301, "RoName", 1, 2));
    ro.AddFieldDefinitionToList(roDef.get());

    std::unique_ptr<CZQFieldDefinition> cand(Def(kTstc, 0, 302, "NAME", 1, 3));
    cand->m_longLabel = "other";
    cand->m_fieldCode = "other";
    CZQString errors;
    EXPECT_FALSE(list.AreFieldMembersUnique(cand.get(), &ro, errors, 0));
    EXPECT_EQ(S(errors), "\n* The field name must be unique in custom fields for this item type.");

    // A name duplicated only in the read-only list does not count; a label does.
    cand->m_fieldName = "roname";
    errors = "";
    EXPECT_TRUE(list.AreFieldMembersUnique(cand.get(), &ro, errors, 0));
    cand->m_longLabel = "RONAME LABEL";
    EXPECT_FALSE(list.AreFieldMembersUnique(cand.get(), &ro, errors, 0));
    EXPECT_EQ(S(errors),
              "\n* The long label must be unique in custom and workflow event fields for this item type, and "
              "%CVGL_L% fields.");
    // Excluding the record itself.
    std::unique_ptr<CZQFieldDefinition> same(Def(kTstc, 0, 300, "Name", 1, 1));
    errors = "";
    EXPECT_TRUE(list.AreFieldMembersUnique(same.get(), nullptr, errors, 1));

    CZQFieldDefinitionListEditObj edit;
    edit.AddFieldDefinitionToList(Def<CZQFieldDefinitionEditObj>(kTstc, 0, 300, "Name", 1, 1));
    EXPECT_FALSE(edit.IsNameDuplicate(CZQString("NAME")));
    EXPECT_TRUE(edit.IsNameDuplicate(CZQString("Name")));
    EXPECT_FALSE(edit.FieldNameExistsInList(CZQString("Name"), 1));
}

TEST(CZQFieldDefinitionList, SubtypesAcrossDefinitions) {
    CZQFieldDefinitionList list;
    auto* a = Def(kDfct, 0, 300, "a", 1, 1);
    a->SetRequired(true);
    a->SetDefaultValue(4);
    auto* b = Def(kDfct, 0, 301, "b", 2, 2);
    b->m_subtypeSpecific = false;
    list.AddFieldDefinitionToList(a);
    list.AddFieldDefinitionToList(b);
    EXPECT_FALSE(list.IsSubtypeInUse(kDfct, 6));
    EXPECT_TRUE(list.IsSubtypeInUse(kDfct, 0));
    list.CreateSubtype(kDfct, 6);
    EXPECT_TRUE(list.IsSubtypeInUse(kDfct, 6));
    EXPECT_TRUE(a->IsRequired(6));
    EXPECT_EQ(b->GetSubtypeFieldDefinition(kDfct, 6, false), nullptr);
    a->SetRequired(false, 6);
    list.DeleteSubtype(kDfct, 6, false);
    EXPECT_FALSE(list.IsSubtypeInUse(kDfct, 6));
    list.CreateSubtype(kDfct, 6);  // revives with the earlier values
    EXPECT_FALSE(a->IsRequired(6));
}

TEST(CZQFieldDefinitionEditObj, WireFormUsageAndPopupReferences) {
    CZQFieldDefinitionEditObj e;
    e.m_tableID = kDfct;
    e.m_fieldName = "F";
    e.m_usedInHistoricalInfo = true;
    e.m_usedInReports = true;
    e.m_usedInFilters = true;
    e.m_windowPlacement = 0;
    e.m_idSet1 = {9, 3};
    e.m_idSet2 = {1};
    CZQReqBuffer b;
    e.WriteMembersToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFieldDefinitionEditObj r;
    r.m_idSet1 = {5};
    r.ReadMembersFromReqBuffer(b);
    EXPECT_EQ(r.m_windowPlacement, 0);
    EXPECT_EQ(r.m_idSet1, (std::set<uint32_t>{3, 5, 9}));
    EXPECT_EQ(r.m_idSet2, (std::set<uint32_t>{1}));
    EXPECT_FALSE(r.CanFieldBeDeleted());
    CZQString msg;
    r.GetFieldCannotBeDeletedErrStr(msg);
    EXPECT_EQ(S(msg), "This field cannot be deleted because it is being used in historical %DFLS_L% info, filters, "
                      "and reports.");
    std::unique_ptr<CZQFieldDefinition> clone(r.Clone());
    auto* editClone = dynamic_cast<CZQFieldDefinitionEditObj*>(clone.get());
    ASSERT_NE(editClone, nullptr);
    EXPECT_TRUE(editClone->CanFieldBeDeleted());
    EXPECT_EQ(editClone->m_windowPlacement, 1);

    EXPECT_TRUE(r.DidShortNameChange());
    EXPECT_FALSE(r.NeedToClearPopupReferences());
    r.m_type = 1;
    r.m_listReference = 4;
    r.CacheCurrentValues();
    EXPECT_FALSE(r.DidShortNameChange());
    EXPECT_FALSE(r.NeedToClearPopupReferences());
    r.m_listReference = 5;
    EXPECT_TRUE(r.NeedToClearPopupReferences());
    r.m_type = 2;
    EXPECT_TRUE(r.NeedToClearPopupReferences());
    r.SetDBRecordID(0x80000001u);
    EXPECT_TRUE(r.IsNewDBRecordID());
}

TEST(CZQFieldDefinitionReadOnlyList, OwnershipAndSortModes) {
    std::unique_ptr<CZQFieldDefinition> a(Def(kDfct, 0, 300, "b", 2, 1));
    std::unique_ptr<CZQFieldDefinition> s(Def(kDfct, 0, 5, "s", 0, 2));
    std::unique_ptr<CZQFieldDefinition> c(Def(kDfct, 0, 301, "a", 1, 3));
    std::unique_ptr<CZQFieldDefinition> e(Def(kDfct, 1001, 4, "e", 1, 4));
    std::unique_ptr<CZQFieldDefinition> l(Def(kDfct, 7, 2, "l", 1, 5));
    {
        CZQFieldDefinitionReadOnlyList ro;
        for (auto* d : {a.get(), s.get(), c.get(), e.get(), l.get()}) ro.AddFieldDefinitionToList(d);
        ro.SortByFieldPosition();
        EXPECT_EQ(ro.At(1), s.get());  // standard before custom in owner 0
        EXPECT_EQ(ro.At(2), c.get());
        EXPECT_EQ(ro.At(3), a.get());
        EXPECT_EQ(ro.At(4), l.get());  // owner 7 before 1001
        ro.SortByCompositeFieldIDTextImportExport();
        EXPECT_EQ(ro.At(4), e.get());  // owner 1001 right after owner 0
        EXPECT_EQ(ro.At(0x7FFFFFFF), l.get());
        ro.SortByFieldID();
        EXPECT_EQ(ro.At(1), l.get());

        CZQReqBuffer b;
        ro.WriteToReqBuff(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQFieldDefinitionReadOnlyList read;
        read.ReadFromReqBuff(b);
        EXPECT_TRUE(read.OwnsItems());
        ASSERT_EQ(read.GetCount(), 5u);
        EXPECT_NE(read.FetchFieldDefinition(kDfct, CZQCompositeFieldID::Make(7, 2)), nullptr);
    }  // the first list deletes nothing; ASan would flag a double delete here
    EXPECT_EQ(a->GetShortName(), "b");
}

// An application that refuses one composite field id: while it is
// registered, neither list takes a definition of that id, and a read-only
// list read from a buffer drops it; without one every definition is taken.
class RefusesOne : public CApplicationSpecifics {
public:
    explicit RefusesOne(uint32_t composite) : m_refused(composite) {}
    void ReplaceAppSpecificCodes(CZQString&) const override {}
    bool AcceptsCompositeFieldID(uint32_t composite) const override { return composite != m_refused; }

private:
    uint32_t m_refused;
};

TEST(CZQFieldDefinitionList, TheRegisteredApplicationDecidesWhichDefinitionsAListTakes) {
    const uint32_t refusedID = CZQCompositeFieldID::Make(7, 2);
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "an application refuses (7, 2)" : "no application");
        std::unique_ptr<RefusesOne> application(registered ? new RefusesOne(refusedID) : nullptr);
        const uint32_t expected = registered ? 1u : 2u;

        CZQFieldDefinitionList list;
        std::unique_ptr<CZQFieldDefinition> refused(Def(kDfct, 7, 2, "refused"));
        EXPECT_TRUE(list.AddFieldDefinitionToList(Def(kDfct, 7, 3, "taken")));
        EXPECT_EQ(list.AddFieldDefinitionToList(refused.get()), !registered);
        if (!registered) refused.release();  // the list owns it
        EXPECT_EQ(list.GetCount(), expected);

        std::unique_ptr<CZQFieldDefinition> taken(Def(kDfct, 7, 3, "taken"));
        std::unique_ptr<CZQFieldDefinition> other(Def(kDfct, 7, 2, "refused"));
        CZQFieldDefinitionReadOnlyList added;
        EXPECT_TRUE(added.AddFieldDefinitionToList(taken.get()));
        EXPECT_EQ(added.AddFieldDefinitionToList(other.get()), !registered);
        EXPECT_EQ(added.GetCount(), expected);

        // Both definitions on the wire; the reader keeps what is taken.
        application.reset();
        CZQFieldDefinitionReadOnlyList both;
        both.AddFieldDefinitionToList(taken.get());
        both.AddFieldDefinitionToList(other.get());
        CZQReqBuffer b;
        both.WriteToReqBuff(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        application.reset(registered ? new RefusesOne(refusedID) : nullptr);
        CZQFieldDefinitionReadOnlyList read;
        EXPECT_TRUE(read.ReadFromReqBuff(b));
        ASSERT_EQ(read.GetCount(), expected);
        EXPECT_EQ(S(read.At(1)->m_fieldName), "taken");
        EXPECT_EQ(read.FetchFieldDefinition(kDfct, refusedID) != nullptr, !registered);
        EXPECT_EQ(b.GetRemaining(), 0u);
    }
}

}  // namespace
