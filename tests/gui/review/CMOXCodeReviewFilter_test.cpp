// Code review filtering on the shared model: each rule kind at its
// boundary (status lists, author and reviewer rules, files awaiting review,
// groups, categories), the search text, the built-in review and file
// filters, and what each item kind shows to each proxy.
#include "gui/review/CMOXCodeReviewFilter.h"

#include <QtTest>
#include <memory>

#include "foundation/text/CVRComparisonString.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXNamedFilter.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// The modifier comes before the all flag here. The category is a parameter so that tests can build
// a rule that does not belong to code reviews.
CMOXRecordIDListRule* StatusRule(std::initializer_list<uint32_t> statuses, int16_t modifier = 0, bool all = false,
                                 int32_t category = CMOXRule::kCategoryCodeReview) {
    auto* rule = new CMOXRecordIDListRule(kCodeReviewFieldStatus);
    rule->m_category = category;
    rule->m_ids = Ids(statuses);
    rule->m_modifier = modifier;
    rule->m_allItems = all ? 1 : 0;
    return rule;
}

// users: the listed ids; current: the current-user flag; all: every user.
CMOXUserRule* UserRule(uint32_t field, std::initializer_list<uint32_t> users, int16_t modifier = 0,
                       bool current = false, bool all = false) {
    auto* rule = new CMOXUserRule(field);
    rule->m_category = CMOXRule::kCategoryCodeReview;
    rule->m_userIDs = Ids(users);
    rule->m_modifier = modifier;
    rule->m_currentUser = current ? 1 : 0;
    rule->m_allUsers = all ? 1 : 0;
    return rule;
}

// Operator and negation are separate settings: the sub-rules are combined first, then the result
// is turned round. An Or over one failing rule with negated set therefore passes.
CMOXAdvancedListRule* Group(int32_t op, bool negated, std::initializer_list<CMOXRule*> rules) {
    auto* group = new CMOXAdvancedListRule();
    group->m_category = CMOXRule::kCategoryCodeReview;
    group->m_operator = op;
    group->m_negated = negated;
    for (CMOXRule* rule : rules) group->AddRule(rule);
    return group;
}

// One review (id 1) of Main in a model, with files when given.
struct OneReview {
    // Puts the review and its files through the model's normal update and then looks up the
    // resulting item. The records passed in are owned here and deleted when the constructor ends,
    // so tests must work through item and not through the pointers they handed over.
    OneReview(CMOXCodeReview* review, std::initializer_list<CMOXCodeReviewFile*> files = {})
        : model(offline.Cache()) {
        std::unique_ptr<CMOXCodeReviewFileList> list(Files(files));
        std::unique_ptr<CMOXCodeReview> owned(review);
        model.UpdateCodeReview(*Mainline("Main"), *owned, *list);
        item = model.FindCodeReviewModelItem("Main", owned->GetDBRecordID());
    }
    // Takes ownership of the rule and deletes it after one evaluation, so each check needs a newly
    // built rule. The user stands for "me" in current-user rules and is ann unless a test says
    // otherwise.
    bool Passes(CMOXRule* rule, uint32_t user = kAnn) {
        std::unique_ptr<CMOXRule> owned(rule);
        return item->DoesPassRule(rule, user);
    }

    // Must be declared before model: members are initialised in declaration order, and model is
    // built from offline.Cache().
    OfflineDoc offline;
    CMOXCodeReviewListModel model;
    // Points at an item found in model, so it is only for use while this object exists.
    CMOXCodeReviewModelItem* item = nullptr;
};

}  // namespace

// The tests work on model items without any window. Most of them build a OneReview per case, so no
// rule or record carries over from one test to the next.
class CMOXCodeReviewFilterTest : public QObject {
    Q_OBJECT

private slots:
    void statusRule() {
        // The review has status 3, which every rule below is measured against.
        OneReview r(Review(1, "R", 3));
        QVERIFY(r.Passes(StatusRule({1, 3})));
        QVERIFY(!r.Passes(StatusRule({1, 2})));
        // Modifier 1 turns the match round: 3 is not in {4}, so the rule passes, while {3} on the
        // next line rejects.
        QVERIFY(r.Passes(StatusRule({4}, 1)));
        QVERIFY(!r.Passes(StatusRule({3}, 1)));
        // The all flag matches with an empty id list, and the modifier turns that round too.
        // Without the flag an empty list matches nothing.
        QVERIFY(r.Passes(StatusRule({}, 0, true)));
        QVERIFY(!r.Passes(StatusRule({}, 1, true)));
        QVERIFY(!r.Passes(StatusRule({}, 0, false)));
        // A rule of another category fails alone and is skipped in a filter.
        QVERIFY(!r.Passes(StatusRule({3}, 0, false, CMOXRule::kCategoryItem)));
        // The foreign rule asks for status 1 and would reject this review if it counted; the
        // filter passes because it is skipped. Adding the same rule in the code review category
        // then makes the filter reject.
        CMOXNamedFilter filter;
        filter.Rules().AddRule(StatusRule({1}, 0, false, CMOXRule::kCategoryItem));
        QVERIFY(r.item->DoesPassFilter(&filter, kAnn, nullptr));
        filter.Rules().AddRule(StatusRule({1}));
        QVERIFY(!r.item->DoesPassFilter(&filter, kAnn, nullptr));
        // A null rule fails rather than counting as no restriction.
        QVERIFY(!r.item->DoesPassRule(nullptr, kAnn));
        // Category and field are right but the kind of rule is not, and that alone makes it fail.
        std::unique_ptr<CMOXRule> integer(new CMOXIntegerRule(kCodeReviewFieldStatus));
        integer->m_category = CMOXRule::kCategoryCodeReview;
        QVERIFY(!r.item->DoesPassRule(integer.get(), kAnn));
    }

    // In these rows 0 in "listed" means that no id is listed. With "withAuthors" false the review
    // has no authors, but Dana remains its reviewer.
    void authorAndReviewerRules_data() {
        QTest::addColumn<uint>("field");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("all");
        QTest::addColumn<uint>("listed");
        QTest::addColumn<bool>("withAuthors");
        QTest::addColumn<bool>("passes");
        // The review: authors {ann, Carl} (or none), reviewers {Dana}.
        QTest::newRow("author is me") << 5u << 0 << true << false << 0u << true << true;
        QTest::newRow("author is me, not listed") << 5u << 0 << true << false << 0u << false << false;
        QTest::newRow("author is not me") << 5u << 1 << true << false << 0u << true << false;
        QTest::newRow("author listed Carl") << 5u << 0 << false << false << kCarl << true << true;
        // Dana is on the review, but as reviewer; an author rule must not find her there.
        QTest::newRow("author listed Dana") << 5u << 0 << false << false << kDana << true << false;
        QTest::newRow("author is not set evaluates as is") << 5u << 2 << false << false << kCarl << true << true;
        QTest::newRow("any author, one there") << 5u << 0 << false << true << 0u << true << true;
        QTest::newRow("any author, none") << 5u << 0 << false << true << 0u << false << false;
        // With no authors, "any author" does not match, and modifier 1 turns that into a pass.
        QTest::newRow("no author at all, negated") << 5u << 1 << false << true << 0u << false << true;
        QTest::newRow("reviewer is me") << 6u << 0 << true << false << 0u << true << false;
        QTest::newRow("reviewer listed Dana") << 6u << 0 << false << false << kDana << true << true;
        QTest::newRow("unknown field") << 7u << 0 << false << true << 0u << true << false;
        // Shows that an unknown field is refused before the modifier is applied: if it merely
        // failed to match, modifier 1 would turn the result into a pass.
        QTest::newRow("unknown field negated") << 7u << 1 << false << true << 0u << true << false;
    }
    void authorAndReviewerRules() {
        QFETCH(uint, field);
        QFETCH(int, modifier);
        QFETCH(bool, current);
        QFETCH(bool, all);
        QFETCH(uint, listed);
        QFETCH(bool, withAuthors);
        QFETCH(bool, passes);
        OneReview r(withAuthors ? Review(1, "R", 2, {kAnn, kCarl}, {kDana}) : Review(1, "R", 2, {}, {kDana}));
        // An unlisted case needs an empty list; putting the 0 into it would add 0 as a user id.
        CMOXUserRule* rule = listed ? UserRule(field, {listed}, int16_t(modifier), current, all)
                                    : UserRule(field, {}, int16_t(modifier), current, all);
        QCOMPARE(r.Passes(rule), passes);
    }

    // Field 8 looks at loaded files only.
    void filesAwaitingReview() {
        // ann is a reviewer, but no file is given, so nothing can be found awaiting her.
        OneReview unloaded(Review(1, "R", 2, {}, {kAnn}, "", true));
        QVERIFY(!unloaded.Passes(UserRule(8, {}, 0, false, true)));
        QVERIFY(!unloaded.Passes(UserRule(8, {}, 0, true)));
        // Negated, the missing match becomes a pass, so "not awaiting me" also holds for a review
        // whose files are not loaded.
        QVERIFY(unloaded.Passes(UserRule(8, {}, 1, true)));
        // The flag beside each user tells whether that user has completed the file. ann is done
        // with both files, while Carl still has a.c to do.
        OneReview loaded(Review(1, "R", 2, {}, {kAnn, kCarl}, "", true),
                         {File(1, "Main", "a.c", 2, {{kAnn, true}, {kCarl, false}}),
                          File(2, "Main", "b.c", 2, {{kAnn, true}})});
        // The same rule gives different answers for different users: ann has nothing left, Carl
        // has a.c.
        QVERIFY(!loaded.Passes(UserRule(8, {}, 0, true)));
        QVERIFY(loaded.Passes(UserRule(8, {}, 0, true), kCarl));
        // One listed user with an open file is enough: Dana has no entry at all, but Carl matches.
        QVERIFY(loaded.Passes(UserRule(8, {kDana, kCarl})));
        QVERIFY(!loaded.Passes(UserRule(8, {kDana})));
        QVERIFY(loaded.Passes(UserRule(8, {}, 0, false, true)));
        // The only entry is complete, so even the rule for all users finds nothing waiting.
        OneReview done(Review(1, "R", 2, {}, {kAnn}, "", true), {File(1, "Main", "a.c", 2, {{kAnn, true}})});
        QVERIFY(!done.Passes(UserRule(8, {}, 0, false, true)));
    }

    void groupRules() {
        OneReview r(Review(1, "R", 1, {kAnn}));
        // An empty And group passes, as no sub-rule fails, and its negation therefore rejects.
        QVERIFY(r.Passes(Group(CMOXAdvancedListRule::kAnd, false, {})));
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kAnd, true, {})));
        // Both halves hold: the status is 1 and ann, the current user, is the author. Replacing
        // the author rule by one for Carl breaks the And on the next line.
        QVERIFY(r.Passes(Group(CMOXAdvancedListRule::kAnd, false, {StatusRule({1}), UserRule(5, {}, 0, true)})));
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kAnd, false, {StatusRule({1}), UserRule(5, {kCarl})})));
        // The status rule fails here, so the pass comes from the author rule alone.
        QVERIFY(r.Passes(Group(CMOXAdvancedListRule::kOr, false, {StatusRule({4}), UserRule(5, {}, 0, true)})));
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kOr, false, {StatusRule({4}), UserRule(5, {kCarl})})));
        QVERIFY(r.Passes(Group(CMOXAdvancedListRule::kOr, true, {StatusRule({4})})));
        // A sub-rule of another category fails inside the group.
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kAnd, false,
                                {StatusRule({1}, 0, false, CMOXRule::kCategoryItem)})));
        // Exclusive or fails before the negation.
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kExclusiveOr, false, {StatusRule({1})})));
        // The sub-rule itself matches, yet the group fails with and without negation, so the
        // operator is refused before negation is looked at.
        QVERIFY(!r.Passes(Group(CMOXAdvancedListRule::kExclusiveOr, true, {StatusRule({1})})));
    }

    // The patterns run against review 42, "Parser", by Carl with Dana as reviewer. Each of the
    // first six rows finds its text in a different part of the review.
    void searchText_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("passes");
        // Upper case finds "Parser", so the search ignores case.
        QTest::newRow("name") << "*ARSER*" << true;
        // "second" stands on the second line of the notes, so the search has to go beyond the
        // first line.
        QTest::newRow("notes") << "*second*" << true;
        QTest::newRow("id") << "*42*" << true;
        QTest::newRow("authors") << "*carl*" << true;
        QTest::newRow("reviewers") << "*dana*" << true;
        QTest::newRow("status text") << "*awaiting*" << true;
        QTest::newRow("nothing") << "*zebra*" << false;
        // Without stars the pattern has to cover the whole text, and "arser" is only part of
        // "Parser".
        QTest::newRow("not wrapped") << "arser" << false;
    }
    void searchText() {
        QFETCH(QString, pattern);
        QFETCH(bool, passes);
        OneReview r(Review(42, "Parser", 2, {kCarl}, {kDana}, "first\nsecond"));
        const CZQString text(pattern.toUtf8().constData());
        CVRWildcardExp search(text, false, true);
        // With a null filter no rule takes part, so the search text alone decides.
        QCOMPARE(r.item->DoesPassFilter(nullptr, kAnn, &search), passes);
    }

    void dueDateSearched() {
        OneReview r(Review(1, "R", 2));
        // Changes a clone and copies it back through the item, so that the cached due date text is
        // renewed as well; the search below relies on that text.
        std::unique_ptr<CMOXCodeReview> copy(r.item->GetCodeReview()->Clone());
        copy->m_dueDate.SetBaseDateTimeFromDouble(1800000000);
        r.item->CopyDataFromCodeReviewObject(*copy, r.offline.Cache());
        // The pattern is taken from the item's own cached text, so the test does not depend on the
        // date format or time zone of the machine.
        const CZQString text(("*" + r.item->GetCachedDueDate() + "*").toUtf8().constData());
        CVRWildcardExp search(text, false, true);
        // Guards the next check: an empty due date would make the pattern "**", which matches any
        // text and would prove nothing.
        QVERIFY(!r.item->GetCachedDueDate().isEmpty());
        QVERIFY(r.item->DoesPassFilter(nullptr, kAnn, &search));
    }

    // "Reviews requiring my action" and its neighbours, as the cache builds them.
    void builtInReviewFilters_data() {
        // "filter" is the position in the cache's filter list, and "authored" tells whether ann or
        // Carl wrote the review.
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("authored");
        QTest::addColumn<bool>("assignedFile");
        QTest::addColumn<bool>("passes");
        QTest::newRow("my action: my work in progress") << 1 << 1 << true << false << true;
        QTest::newRow("my action: mine needing attention") << 1 << 3 << true << false << true;
        // Once a review of mine awaits review, the action lies with others. ann's file entry is
        // complete in this row, so the file condition does not let it in either.
        QTest::newRow("my action: mine awaiting review") << 1 << 2 << true << false << false;
        // The author is Carl, so only the file still waiting for ann can make this pass.
        QTest::newRow("my action: a file awaiting me") << 1 << 2 << false << true << true;
        QTest::newRow("my action: others' work") << 1 << 1 << false << false << false;
        QTest::newRow("authored unapproved") << 2 << 2 << true << false << true;
        QTest::newRow("authored approved") << 2 << 4 << true << false << false;
        QTest::newRow("reviewer unapproved") << 3 << 2 << false << true << true;
        QTest::newRow("all unapproved, approved") << 4 << 4 << false << false << false;
        QTest::newRow("all approved") << 5 << 4 << false << false << true;
        QTest::newRow("all reviews") << 6 << 3 << false << false << true;
    }
    void builtInReviewFilters() {
        QFETCH(int, filter);
        QFETCH(int, status);
        QFETCH(bool, authored);
        QFETCH(bool, assignedFile);
        QFETCH(bool, passes);
        // Swaps the roles of ann and Carl, so that ann is on the review in every row, either as
        // author or as reviewer.
        CMOXCodeReview* review = authored ? Review(1, "R", status, {kAnn}, {kCarl}, "", true)
                                          : Review(1, "R", status, {kCarl}, {kAnn}, "", true);
        // assignedFile is inverted because the flag means completed: true gives {kAnn, false}, a
        // file still to do. Carl's entry stays open throughout and must not count as ann's.
        OneReview r(review, {File(1, "Main", "a.c", 2, {{kAnn, !assignedFile}, {kCarl, false}})});
        // The shared pointer is held in a local so that the list stays alive while a raw filter
        // pointer fetched from it is in use.
        const std::shared_ptr<CMOXNamedFilterList> filters = r.offline.Cache()->GetCodeReviewFilterList();
        QCOMPARE(r.item->DoesPassFilter(filters->FetchMOXNamedFilterAt(uint32_t(filter)), kAnn, nullptr), passes);
    }

    void builtInFileFilters_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("entry");  // 0 none, 1 to complete, 2 complete
        QTest::addColumn<bool>("shown");
        QTest::newRow("unapproved: open") << 1 << 2 << 0 << true;
        QTest::newRow("unapproved: approved") << 1 << 4 << 0 << false;
        QTest::newRow("attention: needs it") << 2 << 3 << 0 << true;
        QTest::newRow("attention: awaiting") << 2 << 2 << 0 << false;
        QTest::newRow("mine: to complete") << 3 << 2 << 1 << true;
        QTest::newRow("mine: completed") << 3 << 2 << 2 << false;
        QTest::newRow("mine: no entry") << 3 << 2 << 0 << false;
    }
    void builtInFileFilters() {
        QFETCH(int, filter);
        QFETCH(int, status);
        QFETCH(int, entry);
        QFETCH(bool, shown);
        // Entry 0 still gives the file an entry, but for Carl, so "mine" has to look at whose
        // entry it is. Entry 1 yields {kAnn, false} and entry 2 yields {kAnn, true}.
        CMOXCodeReviewFile* file = entry == 0 ? File(1, "Main", "a.c", status, {{kCarl, false}})
                                              : File(1, "Main", "a.c", status, {{kAnn, entry == 2}});
        OneReview r(Review(1, "R", 2), {file});
        const std::shared_ptr<CMOXNamedFilterList> filters = r.offline.Cache()->GetCodeReviewFileFilterList();
        CMOXNamedFilter* chosen = filters->FetchMOXNamedFilterAt(uint32_t(filter));
        CMOXCodeReviewFileModelItem* item = r.model.FindCodeReviewFileModelItem("Main", 1, 1);
        // Checked first by the plain function on the file record, then again through a proxy, so a
        // failure tells whether the rule or the proxy is at fault.
        QCOMPARE(DoesCodeReviewFilePassFileFilter(*item->GetCodeReviewFile(), *chosen, kAnn), shown);
        // The same through a file list proxy, and no restriction from others.
        CMOXTreeView view(nullptr, false);
        CMOXCodeReviewFileListSortFilterProxyModel files(&view, &r.model);
        // The proxy needs to know who "me" is before a filter such as "mine" can be judged.
        files.m_userID = kAnn;
        // No file filter is set yet, so the file shows whatever its status or entries.
        QVERIFY(item->NeedToShowItem(&files));
        files.m_fileFilter = chosen;
        QCOMPARE(item->NeedToShowItem(&files), shown);
        // A review list proxy does not apply the file filter: the file shows here even in rows
        // where the file list hides it.
        CMOXCodeReviewListSortFilterProxyModel reviews(&view, &r.model);
        QVERIFY(item->NeedToShowItem(&reviews));
    }

    // File filters are more lenient than review rules: a field or kind of rule they do not handle
    // sets no restriction, whereas DoesPassRule rejects an integer rule or an unknown field.
    void fileFilterEdges() {
        // One user of each sort: ann still has to complete the file, Carl has completed it. The
        // rows play these two against each other.
        std::unique_ptr<CMOXCodeReviewFile> file(File(1, "Main", "a.c", 2, {{kAnn, false}, {kCarl, true}}));
        const struct {
            CMOXRule* rule;
            bool shown;
        } rows[] = {
            {UserRule(6, {}, 0, false, true), true},        // all users: no restriction
            {UserRule(6, {}, 1, false, true), false},       // negated: rejects
            {UserRule(6, {kAnn}), true},                    // listed, to complete
            {UserRule(6, {kAnn, kCarl}), false},            // Carl completed
            {UserRule(6, {kCarl}, 1), true},                // "is not": completed passes
            {UserRule(6, {kAnn}, 1), false},                // "is not": to complete rejects
            {UserRule(5, {kDana}), true},                   // other fields: no restriction
            {StatusRule({2}, 1), false},                    // "is not in list" and a match
            {StatusRule({}, 0, true), true},                // every status
            {new CMOXIntegerRule(4), true},                 // other kinds: no restriction
        };
        // Each row gets a new filter holding just its own rule, so no other rule can affect the
        // result.
        for (const auto& row : rows) {
            CMOXNamedFilter filter;
            filter.Rules().AddRule(row.rule);
            QCOMPARE(DoesCodeReviewFilePassFileFilter(*file, filter, kAnn), row.shown);
        }
    }

    void commentsShownByCommentProxiesOnly() {
        // Comment 1 is addressed and comment 2 is open; the pair shows what the addressed switch
        // hides.
        OneReview r(Review(1, "R", 2), {File(1, "Main", "a.c", 2, {}, {Comment(1, kCarl, true), Comment(2, kCarl)})});
        CMOXCodeReviewFileModelItem* file = r.model.FindCodeReviewFileModelItem("Main", 1, 1);
        CMOXCodeReviewCommentModelItem* addressed = file->FindCodeReviewCommentModelItem(1);
        CMOXCodeReviewCommentModelItem* open = file->FindCodeReviewCommentModelItem(2);
        CMOXListView list;
        CMOXCodeReviewCommentSortFilterProxyModel comments(&list, &r.model);
        // Addressed comments are hidden until m_showAddressed is set, while open ones show either
        // way.
        QVERIFY(!addressed->NeedToShowItem(&comments));
        QVERIFY(open->NeedToShowItem(&comments));
        comments.m_showAddressed = true;
        QVERIFY(addressed->NeedToShowItem(&comments));
        CMOXTreeView view(nullptr, false);
        CMOXCodeReviewListSortFilterProxyModel reviews(&view, &r.model);
        QVERIFY(!open->NeedToShowItem(&reviews));
        // Without a proxy a comment is hidden too; it shows only when a comment proxy asks.
        QVERIFY(!open->NeedToShowItem(nullptr));
        // Mainlines always show; reviews only through their filter.
        QVERIFY(r.model.FindMainlineRootModelItem("Main")->NeedToShowItem(&reviews));
        CMOXNamedFilter approved;
        approved.Rules().AddRule(StatusRule({4}));
        // The review has status 2 and the filter wants 4, so the review list hides it.
        reviews.m_namedFilter = &approved;
        QVERIFY(!r.item->NeedToShowItem(&reviews));
        // The filter belongs to the review list proxy, so the same review still shows to the
        // comment proxy.
        QVERIFY(r.item->NeedToShowItem(&comments));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewFilterTest)

#include "CMOXCodeReviewFilter_test.moc"
