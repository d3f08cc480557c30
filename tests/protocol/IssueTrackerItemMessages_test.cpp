// Issue-tracker item, external issue and history query messages: their
// payload records round trip whole and read false when cut anywhere; counts
// are bounded by the bytes that remain; each family against literal bytes.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDefectColumns.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {

// Leaves m_canFix alone, so a filled issue keeps its default of false there. The texts have to
// stay the same as those in IssueBytes, which spells out the expected bytes of such an issue.
void FillIssue(CMOXExternalIssueItem& i, const char* id) {
    i.m_connectionName = "Jira";
    i.m_issueID = id;
    i.m_summary = "Crash on save";
    i.m_type = "Bug";
    i.m_status = "Open";
    i.m_description = "Steps";
    i.m_canAttach = true;
}

// The wire form of one issue: six strings in this order, then one byte for each flag. Str puts a
// 4-byte length before the characters, so Str("Bug") takes 7 bytes.
std::string IssueBytes(const char* id, bool canAttach, bool canFix) {
    return Str("Jira") + Str(id) + Str("Crash on save") + Str("Bug") + Str("Open") + Str("Steps") +
           U8(canAttach ? 1 : 0) + U8(canFix ? 1 : 0);
}

// Returns a bare pointer, as AddIssueItemToList takes one. Summary, type, status and description
// stay empty, and both flags keep their defaults.
CMOXExternalIssueItem* NewIssue(const char* connection, const char* id) {
    auto* i = new CMOXExternalIssueItem();
    i->m_connectionName = connection;
    i->m_issueID = id;
    return i;
}

// The bytes of a default external issue: six empty strings, two flags.
const std::string kEmptyIssue = U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U8(0) + U8(0);

}  // namespace

// Each row names a record type and fills one sample of it with values that differ from the
// defaults, so that a field lost on the way shows up in the comparison.
TEST(IssueTrackerItemRecords, EveryRecordRoundTripsAndEveryCutFails) {
    const CutRow rows[] = {
        MembersCut<CMOXExternalIssueItem>("external issue", [](CMOXExternalIssueItem& i) { FillIssue(i, "J-1"); }),
        WholeCut<CMOXExternalIssueItemList>("external issue list",
                                            [](CMOXExternalIssueItemList& l) {
                                                // A fully filled item with both flags set is
                                                // followed by one that has just a connection and an
                                                // id, so the reader has to find the start of the
                                                // second item after a first one of a different
                                                // length.
                                                auto* i = new CMOXExternalIssueItem();
                                                FillIssue(*i, "7");
                                                i->m_canFix = true;
                                                l.AddIssueItemToList(i);
                                                l.AddIssueItemToList(NewIssue("Jira", "8"));
                                                l.m_numericIDs = true;
                                            }),
        WholeCut<CMOXExternalIssueItemList>("empty external issue list",
                                            [](CMOXExternalIssueItemList& l) { l.m_numericIDs = true; }),
        MembersCut<CMOXExternalIssuePlugin>("plug-in",
                                            [](CMOXExternalIssuePlugin& p) {
                                                p.m_provider = "Jira";
                                                p.m_uuid = "u-1";
                                                p.m_version = "2.1";
                                            }),
        WholeCut<CMOXExternalIssuePluginList>("plug-in list",
                                              [](CMOXExternalIssuePluginList& l) {
                                                  auto* p = new CMOXExternalIssuePlugin();
                                                  p->m_notes = "n";
                                                  l.AddIssuePluginToList(p);
                                              }),
        MembersCut<CMOXZQDefectRenamableFields>("renamable terms",
                                                [](CMOXZQDefectRenamableFields& t) {
                                                    t.m_summaryLabel = "Title";
                                                    t.m_descriptionLabel = "Details";
                                                }),
        MembersCut<CMOXZQDefectColumnUserSettings>("column settings",
                                                   [](CMOXZQDefectColumnUserSettings& s) {
                                                       s.m_primarySortColumn = "Number";
                                                       s.m_sortOrder = 2;
                                                       s.AddColumnToList(new CMOXZQDefectColumn("Number", 40));
                                                       // A column goes out as a string and a 16-bit word,
                                                       // so this row also checks that a negative number
                                                       // comes back through 16 bits.
                                                       s.AddColumnToList(new CMOXZQDefectColumn("Summary", -1));
                                                       s.m_itemNumberColumn = "Number";
                                                   }),
    };
    ExpectRoundTripsAndCutsFail(rows);
}

TEST(IssueTrackerItemRecords, LiteralBytesAndListOperations) {
    CMOXExternalIssueItemList list;
    CZQReqBuffer b;
    list.m_numericIDs = true;
    list.WriteToReqBuffer(b);
    // An empty list still writes 5 bytes: the count, then m_numericIDs. The flag follows the items
    // and doesn't depend on there being any.
    EXPECT_EQ(Details(b), U32(0) + U8(1));

    CMOXExternalIssueItem issue;
    FillIssue(issue, "J-1");
    CZQReqBuffer one;
    issue.WriteMembersToReqBuffer(one);
    EXPECT_EQ(Details(one), IssueBytes("J-1", true, false));

    // Any non-zero flag byte reads true.
    CZQReqBuffer odd;
    // Takes the issue's bytes without the last two, which are the flags, and puts 7 and 0x80 in
    // their place. 0x80 has its lowest bit clear, so a reader that looked at that bit alone would
    // return false for m_canFix.
    const std::string bytes = IssueBytes("J-2", false, false).substr(0, IssueBytes("J-2", false, false).size() - 2) +
                              U8(7) + U8(0x80);
    odd.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Reading has to start at the first byte of what was just added.
    odd.ResetCursor();
    CMOXExternalIssueItem read;
    ASSERT_TRUE(read.ReadMembersFromReqBuffer(odd));
    EXPECT_TRUE(read.m_canAttach && read.m_canFix);

    CMOXExternalIssueItemList items;
    CMOXExternalIssueItem* a = NewIssue("Jira", "5");
    // Same connection and same id as the first entry. The list keeps both, and the checks below
    // depend on that: GetIDsUsingConnection returns "5" twice, once for each "Jira" entry, and
    // leaves out the "5" of "Other".
    CMOXExternalIssueItem* twin = NewIssue("Jira", "5");
    items.AddIssueItemToList(a);
    items.AddIssueItemToList(NewIssue("Other", "5"));
    items.AddIssueItemToList(twin);
    EXPECT_TRUE(items.ConstainsItemByConnectionWithID("Jira", "5"));
    // Connection names are compared with case.
    EXPECT_FALSE(items.ConstainsItemByConnectionWithID("jira", "5"));
    CZQStringList ids;
    items.GetIDsUsingConnection("Jira", ids);
    EXPECT_EQ(ids.GetCount(), 2u);
    // Both matching entries go; the items themselves stay alive.
    items.RemoveIssuesUsingConnectionWithID("Jira", ids);
    // "Other" also has an item with id 5 and it stays, so an entry goes only if connection and id
    // both match.
    ASSERT_EQ(items.GetCount(), 1u);
    // Positions in the list start at 1, not 0.
    EXPECT_EQ(items.FetchIssueItemAt(1)->m_connectionName, CZQString("Other"));
    EXPECT_EQ(a->m_issueID, CZQString("5"));
    // Once removed, the two items belong to the caller again and are deleted here. The "Other"
    // item is still listed and must not be.
    delete a;
    delete twin;

    // An attachment takes the issue's id and summary, not its connection.
    CMOXExternalIssueAttachment attachment;
    attachment.m_connectionName = "Other";
    attachment.PopulateAttachmentFromIssue(issue);
    EXPECT_EQ(attachment.m_issueID, CZQString("J-1"));
    EXPECT_EQ(attachment.m_summary, CZQString("Crash on save"));
    EXPECT_EQ(attachment.m_connectionName, CZQString("Other"));

    // A cloned plug-in is independent; the plug-in list has no trailing flag.
    CMOXExternalIssuePlugin plugin;
    plugin.m_provider = "Jira";
    // Clone returns a new object that the caller owns, hence the unique_ptr; further down a second
    // clone goes straight into the list.
    std::unique_ptr<CMOXExternalIssuePlugin> clone(plugin.Clone());
    clone->m_provider = "Changed";
    EXPECT_EQ(plugin.m_provider, CZQString("Jira"));
    CMOXExternalIssuePluginList plugins;
    plugins.AddIssuePluginToList(plugin.Clone());
    CZQReqBuffer pl;
    plugins.WriteToReqBuffer(pl);
    // A marker directly behind the list. If the plug-in list read a closing flag byte as the issue
    // list does, it would eat the first byte of this number and 42 would not come back.
    pl += 42;
    pl.ResetCursor();
    CMOXExternalIssuePluginList readPlugins;
    ASSERT_TRUE(readPlugins.ReadFromReqBuffer(pl));
    unsigned int after = 0;
    EXPECT_TRUE(pl.GetDetail(&after));
    EXPECT_EQ(after, 42u);
}

// A count that the remaining bytes can hold reads; one more is refused and
// reads nothing.
TEST(IssueTrackerItemRecords, CountsAreBoundedByTheBytesThatRemain) {
    // One kind of list with its smallest item, in which each string is empty, so the byte bound is
    // tested at its tightest. The read function returns the success of the read and reports
    // through its second argument how many items the list then holds.
    struct Row {
        const char* kind;
        std::string item;   // one smallest item
        std::string after;  // what follows the items
        std::function<bool(CZQReqBuffer&, uint32_t&)> read;
    };
    const Row rows[] = {
        {"external issue list", kEmptyIssue, U8(0),
         [](CZQReqBuffer& b, uint32_t& n) {
             CMOXExternalIssueItemList l;
             const bool ok = l.ReadFromReqBuffer(b);
             n = l.GetCount();
             return ok;
         }},
        {"plug-in list", U32(0) + U32(0) + U32(0) + U32(0) + U32(0), "",
         [](CZQReqBuffer& b, uint32_t& n) {
             CMOXExternalIssuePluginList l;
             const bool ok = l.ReadFromReqBuffer(b);
             n = l.GetCount();
             return ok;
         }},
        {"column list", U32(0) + U16(0), "",
         [](CZQReqBuffer& b, uint32_t& n) {
             CMOXZQDefectColumnList l;
             const bool ok = l.ReadMembersFromReqBuffer(b);
             n = l.GetCount();
             return ok;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // The bytes hold three items in both passes, and just the count changes. For the issue
        // list an item takes 6 * 4 + 2 = 26 bytes: after the count 3 * 26 + 1 = 79 remain, enough
        // for three, while four would need 104. Plug-ins take 20 bytes each and columns 6.
        for (uint32_t count : {3u, 4u}) {
            const std::string bytes = U32(count) + r.item + r.item + r.item + r.after;
            CZQReqBuffer b;
            b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
            b.ResetCursor();
            uint32_t read = 0;
            EXPECT_EQ(r.read(b, read), count == 3) << count;
            // A count of 4 must leave the list empty, not with the three items that are there: the
            // refusal comes before the first item is stored.
            EXPECT_EQ(read, count == 3 ? 3u : 0u) << count;
        }
    }
}

TEST(IssueTrackerItemMessages, ExternalIssueFamilyBytes) {
    CMOXRequestExternalIssueGetPluginList plugins;
    plugins.m_activeOnly = 1;
    EXPECT_EQ(Written(plugins), U8(1));

    // Without ids: with details, then no id list.
    CMOXRequestGetExternalIssueCustomFields fields;
    fields.m_connection = "Jira";
    const std::string fieldBytes = Written(fields);
    EXPECT_EQ(fieldBytes.substr(fieldBytes.size() - 2), U8(1) + U8(0));

    CMOXRequestExternalIssueProcessAttachments attach;
    attach.m_login.m_user = "ann";
    attach.m_login.m_password = "tr4cker-pw";
    attach.m_branch = "Main";
    const std::string attachBytes = Written(attach);
    // The password must not appear in the message as plain text, yet reading the same bytes gives
    // it back below. Both halves matter: the first alone would also hold if the password were left
    // out.
    EXPECT_EQ(attachBytes.find("tr4cker-pw"), std::string::npos);
    // Just the end is compared, since the scrambled password further ahead changes with each
    // writing. 0xFFFFFFFF and the two zero bytes come from fields that this test leaves at their
    // defaults.
    const std::string attachTail = U32(0xFFFFFFFFu) + Str("Main") + U8(0) + U8(0);
    EXPECT_EQ(attachBytes.substr(attachBytes.size() - attachTail.size()), attachTail);
    CMOXRequestExternalIssueProcessAttachments readAttach;
    EXPECT_TRUE(ReadAll(attachBytes, readAttach));
    EXPECT_EQ(readAttach.m_login.m_password, CZQString("tr4cker-pw"));

    CMOXRequestGetExternalIssueItemListResp items;
    // After the reply head comes a presence byte, then the list as it writes itself: count, items
    // and the closing flag, which ends up in m_numericIDs.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + IssueBytes("12", true, true) + U8(1), items));
    ASSERT_TRUE(items.m_items.Get() != nullptr);
    EXPECT_TRUE(items.m_items.Get()->m_numericIDs);

    CMOXRequestGetExternalIssueCustomFieldsResp details;
    // Two presence bytes in a row: 0 leaves m_fields null and takes no further bytes, 1 announces
    // the issue that follows.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0) + U8(1) + IssueBytes("12", true, false), details));
    EXPECT_EQ(details.m_fields.Get(), nullptr);
    ASSERT_TRUE(details.m_issue.Get() != nullptr);
    EXPECT_TRUE(details.m_issue.Get()->m_canAttach);

    CMOXRequestExternalIssueValidateFixWorkflowResp check;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0) + Str("Resolution required"), check));
    EXPECT_EQ(check.m_valid, 0);
    EXPECT_EQ(check.m_message, CZQString("Resolution required"));

    // A lent list outlives the request that carried it.
    CZQStringList ids;
    ids.AddStringToList("J-1");
    {
        CMOXRequestExternalIssueValidateFixWorkflow validate;
        // Set lends the list: the request writes it but doesn't own it, so ids has to live at
        // least as long as the request. Adopt, used further down, hands an object over instead.
        validate.m_issueIDs.Set(&ids);
        // Presence 1, a count of 1 and the id; the closing 0 is a byte of its own behind the list.
        const std::string tail = U8(1) + U32(1) + Str("J-1") + U8(0);
        const std::string written = Written(validate);
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
    }
    EXPECT_EQ(ids.GetCount(), 1u);

    CMOXRequestGetExternalIssueFilterListResp filters;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(2) + Str("Mine") + Str("All"), filters));
    ASSERT_TRUE(filters.m_filters.Get() != nullptr);
    EXPECT_EQ(filters.m_filters.Get()->GetCount(), 2u);
    // A list cut short is not kept.
    CMOXRequestGetExternalIssueFilterListResp cut;
    // ReadAll still returns true although the second string is missing, so its result alone
    // doesn't tell that a list arrived. The null pointer does.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(2) + Str("Mine"), cut));
    EXPECT_EQ(cut.m_filters.Get(), nullptr);
}

TEST(IssueTrackerItemMessages, HistoryQueryFamilyBytes) {
    CMOXRequestGetZQCoreItemListForBranch items;
    items.m_mainline = "ML";
    items.m_tableCode = 0x72716D74;
    items.m_flag = 1;
    // The 4 zero bytes between the mainline and the table code belong to what is left unset here.
    // No presence byte is involved, so the message has the same layout whether that part is filled
    // or not.
    EXPECT_EQ(Written(items), Str("ML") + U32(0) + U32(0x72716D74) + U8(1));

    CMOXRequestGetZQCoreItemListForBranchResp listed;
    // The texts and the ids are separate lists, each behind its own presence byte, so one can
    // arrive without the other. GetUInt32At counts from 1, which makes position 1 the single id,
    // 4.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + Str("Defect: 4") + U8(1) + IdArray({4}), listed));
    ASSERT_TRUE(listed.m_texts.Get() && listed.m_ids.Get());
    EXPECT_EQ(listed.m_ids.Get()->GetUInt32At(1), 4u);

    CMOXRequestGetBranchListForZQCoreItemResp branches;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0) + U8(0), branches));
    EXPECT_EQ(branches.m_branchIDs.Get(), nullptr);

    // The change-object form: empty item text, kind 0, no selection, presence 1.
    CMOXRequestGetTrackChangesList track;
    track.m_branch = "B";
    track.m_mainline = "ML";
    // The request takes over the new list, so nothing is deleted here. An empty list still counts
    // as present: it is written as presence 1 and a count of 0, not as presence 0.
    track.m_changes.Adopt(new CMOXChangeObjectList());
    EXPECT_EQ(Written(track), Str("B") + Str("ML") + Str("") + U16(0) + U32(0xFFFFFFFFu) + U8(1) + U32(0));

    CMOXRequestGetTrackChangesListResp lines;
    // The value comes before the presence byte, so it can be read even if no lines follow.
    EXPECT_TRUE(ReadAll(ReplyHead() + U32(9) + U8(1) + U32(1) + Str("Main -> B"), lines));
    EXPECT_EQ(lines.m_value, 9u);
    ASSERT_TRUE(lines.m_lines.Get() != nullptr);

    // Read twice: the first list goes before the second is read.
    CMOXRequestGetChangeObjectListForZQCoreItemResp changes;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(0), changes));
    ASSERT_TRUE(changes.m_changes.Get() != nullptr);
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0), changes));
    EXPECT_EQ(changes.m_changes.Get(), nullptr);
}

TEST(IssueTrackerItemMessages, ItemFamilyBytes) {
    // Only the items: a flag byte, three words 0, word 1 and the list, two words 0.
    CMOXRequestFetchZQCoreItemDataForAttachResp reply;
    reply.m_items = std::make_unique<CMOXExpandedZQCoreItemRecordList>();
    // The replies in this test that start with this head carry a further word of 0xFFFFFFFF behind
    // the usual reply head. Their presence marks are 16-bit words, where the replies built on
    // ReplyHead() alone use single bytes.
    const std::string head = ReplyHead(0, kNoSession) + U32(0xFFFFFFFFu);
    EXPECT_EQ(Written(reply), head + U8(0) + U16(0) + U16(0) + U16(0) + U16(1) + U32(0) + U16(0) + U16(0));

    CMOXRequestFetchZQCoreItemDataForAttachResp named;
    // The leading byte 1 is m_signatureRequired. Four words of 0 skip the first four parts; the
    // fifth brings one field name, and the sixth brings the terms as two strings, "Title" and an
    // empty one.
    EXPECT_TRUE(ReadAll(head + U8(1) + U16(0) + U16(0) + U16(0) + U16(0) + U16(1) + U32(1) + Str("Priority") +
                            U16(1) + Str("Title") + Str(""),
                        named));
    EXPECT_TRUE(named.IsComplete());
    EXPECT_EQ(named.m_signatureRequired, 1);
    ASSERT_TRUE(named.m_fieldNames && named.m_terms);
    EXPECT_EQ(named.m_terms->m_summaryLabel, CZQString("Title"));
    CMOXRequestFetchZQCoreItemDataForAttachResp cut;
    EXPECT_TRUE(ReadAll(head + U8(0) + U16(0) + U16(0) + U16(0) + U16(0) + U16(1) + U32(1), cut));
    // The field name list announces one name and the bytes end there. ReadAll still returns true,
    // so IsComplete is what tells a cut reply from a whole one, and the unfinished list is
    // dropped.
    EXPECT_FALSE(cut.IsComplete());
    EXPECT_EQ(cut.m_fieldNames, nullptr);

    CMOXRequestSaveBrindelEventActions save;
    EXPECT_EQ(Written(save), U16(0) + U8(0) + U32(0xFFFFFFFFu) + Str(""));

    CMOXRequestGetRepoVUDurIntegrationSettings settings;
    settings.m_branch = "Main";
    settings.m_repositories.AddStringToList("/src");
    // The repositories are a plain member, not an optional list, so their count follows the branch
    // directly with no presence mark.
    EXPECT_EQ(Written(settings), Str("Main") + U32(1) + Str("/src"));
    CMOXRequestGetRepoVUDurIntegrationSettingsResp integrations;
    EXPECT_TRUE(ReadAll(ReplyHead() + Str("x") + U32(1) + Str("s") + U32(0), integrations));
    EXPECT_EQ(integrations.m_strings.GetCount(), 1u);

    CMOXRequestFetchZQCoreItemSecurity security;
    security.m_login.m_password = "s3cret-pw";
    const std::string securityBytes = Written(security);
    // The message opens with this fixed word, which the test never sets; the login comes after it.
    EXPECT_EQ(securityBytes.substr(0, 4), U32(0x64666374));
    EXPECT_EQ(securityBytes.find("s3cret-pw"), std::string::npos);

    // Presence 0 leaves no field value list, also where one was held.
    CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp rules;
    // Puts a list in place first, so that the null pointer below proves that the read cleared it
    // and not merely that nothing was ever there.
    rules.m_fieldValues.Adopt(new CListOfFieldDropdownList());
    EXPECT_TRUE(ReadAll(head + U8(1) + Date(false, 0) + Date(false, 0) + U16(0), rules));
    EXPECT_EQ(rules.m_fieldValues.Get(), nullptr);
    EXPECT_EQ(rules.m_flag, 1);

    CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp full;
    // Six words of 1 appear for five objects, because the fifth word is no presence mark. It lies
    // inside the column settings, which consist of a string, a 16-bit word, a column count and a
    // string. The last word 1 announces the terms, two empty strings.
    EXPECT_TRUE(ReadAll(head + U8(0) + IdArray({1, 2}) + U16(1) + U32(0) + U16(1) + U32(0) + U16(1) + U32(0) +
                            U16(1) + Str("") + U16(1) + U32(0) + Str("") + U16(1) + Str("") + Str(""),
                        full));
    EXPECT_TRUE(full.m_security.Get() && full.m_items.Get() && full.m_filters.Get() && full.m_columns.Get() &&
                full.m_terms.Get());
    EXPECT_EQ(full.m_ids.GetCount(), 2u);

    CMOXRequestDetachMOXChangelistFromDefects detach;
    detach.m_login.m_user = "ann";
    const std::string detachBytes = Written(detach);
    // Here a word of 0 comes before the login: 4 bytes, then 4 + 3 for "ann", makes 11. The
    // comparison stops there because the scrambled password follows, and the last byte is checked
    // on its own.
    EXPECT_EQ(detachBytes.substr(0, 11), U32(0) + Str("ann"));
    EXPECT_EQ(detachBytes.back(), '\0');

    CMOXRequestFetchZQDefectViewByDefectIdResp view;
    EXPECT_TRUE(ReadAll(ReplyHead() + Str("") + Date(false, 0) + Str("<ui/>") + Str("<defect/>"), view));
    EXPECT_EQ(view.m_formPackage, CZQString("<ui/>"));
}

TEST(IssueTrackerItemMessages, DefectEventBytes) {
    // The request: the login, then the connection's members.
    CMOXRequestFetchDefectEventForVUDurIntegration ask;
    ask.m_login.m_user = "ann";
    ask.m_login.m_password = "s3cret-pw";
    ask.m_connection.SetConnectionName("Main Tracker");
    CMOXRequestFetchDefectSpecificDataForVUDurIntegration rules;
    // Copies login and connection, so that the two messages can differ just in their layout and in
    // how the password came out.
    rules.m_login = ask.m_login;
    rules.m_connection = ask.m_connection;
    // The scrambled password differs from one writing to the next; the rest
    // is 1649's without its item number.
    const std::string askBytes = Written(ask), rulesBytes = Written(rules);
    // The 4 bytes of difference are the item number. An ASSERT is used because the comparison
    // below applies one offset to both messages.
    ASSERT_EQ(askBytes.size() + 4, rulesBytes.size());
    EXPECT_EQ(askBytes.substr(0, 7), U32(3) + "ann");
    // Steps back 6 bytes from the length of the connection name, so that what is written ahead of
    // the name is compared too. The compared part starts behind the password and ends with the
    // item number, 0, which is added to the shorter message.
    const size_t connection = askBytes.find(Str("Main Tracker")) - 6;
    EXPECT_EQ(askBytes.substr(connection) + U32(0), rulesBytes.substr(connection));
    EXPECT_EQ(askBytes.find("s3cret-pw"), std::string::npos);

    // The reply: a 16-bit presence word, the description, the flag and the value.
    const std::string head = ReplyHead(0, kNoSession) + U32(0xFFFFFFFFu);
    CMOXRequestFetchDefectEventForVUDurIntegrationResp none;
    none.m_flag = 1;
    none.m_value = 3;
    EXPECT_EQ(Written(none), head + U16(0) + U8(1) + U32(3));
    CMOXRequestFetchDefectEventForVUDurIntegrationResp with;
    // Adopt returns the pointer it was given, so the name can be set in the same expression while
    // the reply already owns the event.
    with.m_event.Adopt(new CMOXZQProEventWithDisplayInfo())->m_eventName = "Fix";
    CZQReqBuffer info;
    // The expected description comes from the event's own writer. The test therefore fixes where
    // the description stands in the reply, between presence word and flag, and not how it is laid
    // out inside.
    with.m_event.Get()->WriteMembersToReqBuffer(info, false);
    const std::string infoBytes = Details(info);
    EXPECT_EQ(Written(with), head + U16(1) + infoBytes + U8(0) + U32(0));
    CMOXRequestFetchDefectEventForVUDurIntegrationResp read;
    EXPECT_TRUE(ReadAll(head + U16(1) + infoBytes + U8(1) + U32(7), read));
    ASSERT_NE(read.m_event.Get(), nullptr);
    EXPECT_EQ(read.m_event.Get()->m_eventName, CZQString("Fix"));
    EXPECT_EQ(read.m_value, 7u);
    // A description cut short is dropped.
    CMOXRequestFetchDefectEventForVUDurIntegrationResp cut;
    // The result of ReadAll is left unused, as what counts is the event pointer: one missing byte
    // at the end of the description must leave it null, not half filled.
    ReadAll(head + U16(1) + infoBytes.substr(0, infoBytes.size() - 1), cut);
    EXPECT_EQ(cut.m_event.Get(), nullptr);
}

TEST(IssueTrackerItemMessages, TheFactoryBuildsEachRegisteredType) {
    // Find returns null for a type that has no entry, and requests and responses are looked up
    // separately. A type can thus be known as a request and unknown as a response, so the second
    // list is shorter by 1657 and 1713.
    for (uint16_t type : {1638, 1648, 1649, 1657, 1658, 1706, 1713, 1765, 1769, 1770, 1776, 1778, 1779, 1780, 1781, 1782,
                          1783, 1784, 1818})
        EXPECT_NE(CZQRequestFactory::Find(CZQRequestFactory::kRequest, type), nullptr) << type;
    for (uint16_t type : {1638, 1648, 1649, 1658, 1706, 1765, 1769, 1770, 1776, 1778, 1779, 1780, 1781, 1782, 1783, 1784,
                          1818})
        EXPECT_NE(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type), nullptr) << type;
    // Replies of 1657 and 1713 are plain responses.
    for (uint16_t type : {1657, 1713}) EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type), nullptr);
}
