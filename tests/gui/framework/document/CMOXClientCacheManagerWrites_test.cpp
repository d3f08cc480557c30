// The cache manager's second half: comment lengths against the mainline's
// rules, the built-in code review filters, and writes through the devserver
// that drop exactly the categories they change.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXOptions.h"
#include "records/CMOXRule.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

using Cache = CMOXClientCache;
using tmoxqtest::MessagesDuring;

// Mainline "Main" with its own minimum for check-ins, and the placeholder
// entry with its minimum for labels.
void CacheMainlineOptions(CMOXClientCacheManager& manager, int16_t checkinMinimum, int16_t labelMinimum) {
    // Nothing here deletes the three objects: the options go to the list and the list goes to the
    // cache.
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_minCommentLengthForCheckin = checkinMinimum;
    list->AddOptionsToList(main);
    auto* placeholder = new CMOXMainlineOptions();
    // The manager falls back on the entry with this name for a mainline without one of its own.
    // That is how the mainline "Other" gets its minimum for labels, so the spelling has to match.
    placeholder->SetMainlineName(CZQString("/dummymainlineoptions/"));
    placeholder->m_minCommentLengthForLabel = labelMinimum;
    list->AddOptionsToList(placeholder);
    manager.GetClientCache().SetMainlineOptions(list, CVRDateTime());
}

// times counts pieces, not bytes: the two bytes "\xC3\xA9" repeated 4096 times give 8192 bytes but
// 4096 characters.
std::string Repeat(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}


}  // namespace

class CMOXClientCacheManagerCommentTest : public QObject {
    Q_OBJECT

private slots:
    // Each row checks one comment against one minimum, both for the result and for the exact
    // messages. A failed check must give one message and a passed one none.
    void commentLengthsAgainstTheMainlinesRules() {
        struct Row {
            const char* name;
            std::string comment;
            int16_t minimum;
            const char* mainline;
            VerifyCommentLengthOption option;
            bool passes;
            QStringList messages;
        };
        const QString tooLong = "Comments must be less than 4097 characters long.";
        // Three blanks are stripped to length 0 and fail a minimum of 1, which has a wording of
        // its own, while a tab counts as one character. A minimum of zero or less asks for
        // nothing. The upper limit lies between 4096 and 4097 characters and holds with any
        // minimum.
        const Row rows[] = {
            {"blanks stripped", "   ", 1, "Main", kCommentForCheckin, false, {"Comment required."}},
            {"tab kept", "\t", 1, "Main", kCommentForCheckin, true, {}},
            {"one short", "123456789", 10, "Main", kCommentForCheckin, false,
             {"Comments must be at least 10 characters long."}},
            {"at the minimum", "1234567890", 10, "Main", kCommentForCheckin, true, {}},
            {"zero minimum", "", 0, "Main", kCommentForCheckin, true, {}},
            {"negative minimum", "", -3, "Main", kCommentForCheckin, true, {}},
            {"at the maximum", Repeat("x", 4096), 0, "Main", kCommentForCheckin, true, {}},
            {"one past the maximum", Repeat("x", 4097), 0, "Main", kCommentForCheckin, false, {tooLong}},
            {"long only", Repeat("x", 5000), 10, "Main", kCommentForCheckin, false, {tooLong}},
            {"characters, not bytes", Repeat("\xC3\xA9", 4096), 0, "Main", kCommentForCheckin, true, {}},
            {"placeholder entry", "", 5, "Other", kCommentForLabel, false,
             {"Comments must be at least 5 characters long."}},
            {"option without a rule", "", 5, "Other", static_cast<VerifyCommentLengthOption>(15), true, {}},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXClientCacheManager& manager = *doc.ClientCache();
            // The minimum goes into both entries: the rows for "Main" read it as the check-in
            // minimum, the row "Other" as the label minimum. In the last row both hold 5 and the
            // unknown option 15 still asks for nothing.
            CacheMainlineOptions(manager, row.minimum, row.minimum);
            // Starts at the opposite of the expected result, so the row fails if the call never
            // assigns it.
            bool passes = !row.passes;
            QWidget parent;
            const QStringList messages = MessagesDuring([&]() {
                passes = manager.VerifyAndReportRequiredComments(row.comment.c_str(), &parent, CZQString(row.mainline),
                                                                 row.option);
            });
            QVERIFY2(passes == row.passes, row.name);
            QVERIFY2(messages == row.messages, qPrintable(QString(row.name) + ": " + messages.join("|")));
        }
    }

    void minimumByOption() {
        CMOXMainlineOptions options;
        // Listed in the order of the options 1 to 14, so fields[i] belongs to option i + 1. A new
        // option needs its field at the same place.
        int16_t* fields[] = {
            &options.m_minCommentLengthForCheckin,           &options.m_minCommentLengthForAdd,
            &options.m_minCommentLengthForRename,            &options.m_minCommentLengthForMove,
            &options.m_minCommentLengthForShare,             &options.m_minCommentLengthForRemove,
            &options.m_minCommentLengthForRestore,           &options.m_minCommentLengthForPromoteRebase,
            &options.m_minCommentLengthForDuplicateChanges,  &options.m_minCommentLengthForLabel,
            &options.m_minCommentLengthForStateChange,       &options.m_minCommentLengthForBranchActions,
            &options.m_minCommentLengthForCodeReviewNotes,   &options.m_minCommentLengthForCodeReviewComments,
        };
        // Each field gets a value of its own, so two swapped options would show. Option 1 expects
        // 99 + 1 = 100 and option 14 expects 113, while 0 and 15 lie outside and expect 0.
        for (int i = 0; i < 14; ++i) *fields[i] = static_cast<int16_t>(100 + i);
        for (int option = 0; option <= 15; ++option) {
            const int expected = option >= 1 && option <= 14 ? 99 + option : 0;
            // QCOMPARE needs both sides to have the same type, hence the int() around the shorter
            // number.
            QCOMPARE(int(CMOXClientCacheManager::MinimumCommentLength(
                         options, static_cast<VerifyCommentLengthOption>(option))),
                     expected);
        }
    }

    // The document is not logged in and its cache is empty, so there are no rules to check
    // against. The comment is then refused even though it is a good one, and without a message.
    void noMainlineOptionsFailsSilently() {
        CMOXClientDoc doc;
        bool passes = true;
        const QStringList messages = MessagesDuring([&]() {
            passes = doc.ClientCache()->VerifyAndReportRequiredComments("fine", nullptr, CZQString("Main"),
                                                                         kCommentForCheckin);
        });
        QVERIFY(!passes);
        QVERIFY(messages.isEmpty());
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerCommentTest)

class CMOXClientCacheManagerReviewFilterTest : public QObject {
    Q_OBJECT

private slots:
    void builtInFiltersBuiltOnceAndKept() {
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        const std::shared_ptr<CMOXNamedFilterList> reviews = manager.GetCodeReviewFilterList();
        const std::shared_ptr<CMOXNamedFilterList> files = manager.GetCodeReviewFileFilterList();
        struct Row {
            uint32_t id;
            const char* name;
        };
        // Ids do not follow the positions: the filter with id 5 comes first and the one with id 6
        // last. Code that looks for a filter must not take one for the other.
        const Row reviewRows[] = {{5, "Reviews requiring my action"},
                                  {1, "Unapproved reviews I am an author for"},
                                  {2, "Unapproved reviews I am a reviewer for"},
                                  {3, "All unapproved reviews"},
                                  {4, "All approved reviews"},
                                  {6, "All reviews"}};
        const Row fileRows[] = {{1, "All unapproved files"}, {2, "Files needing attention"}, {3, "Files I need to review"}};
        QCOMPARE(reviews->GetCount(), 6u);
        QCOMPARE(files->GetCount(), 3u);
        for (uint32_t i = 0; i < 6; ++i) {
            // Positions in the list count from 1, the rows from 0.
            const CMOXNamedFilter* filter = reviews->FetchMOXNamedFilterAt(i + 1);
            QCOMPARE(filter->GetDBRecordID(), reviewRows[i].id);
            QCOMPARE(QString(filter->m_name.GetSafeStringPtr()), QString(reviewRows[i].name));
        }
        for (uint32_t i = 0; i < 3; ++i) {
            const CMOXNamedFilter* filter = files->FetchMOXNamedFilterAt(i + 1);
            QCOMPARE(filter->GetDBRecordID(), fileRows[i].id);
            QCOMPARE(QString(filter->m_name.GetSafeStringPtr()), QString(fileRows[i].name));
        }
        manager.LogoutAndClearCache();
        // Compares the pointers and not the contents: the very same lists have to survive the
        // logout, unlike what the cache drops.
        QVERIFY(manager.GetCodeReviewFilterList() == reviews);
        QVERIFY(manager.GetCodeReviewFileFilterList() == files);
    }

    void filterRules() {
        CMOXClientDoc doc;
        // The shared pointers keep the lists alive while the test holds plain pointers to the
        // rules inside them.
        const std::shared_ptr<CMOXNamedFilterList> reviews = doc.ClientCache()->GetCodeReviewFilterList();
        const std::shared_ptr<CMOXNamedFilterList> files = doc.ClientCache()->GetCodeReviewFileFilterList();
        // "Reviews requiring my action": OR (2) of AND (1) [status 1, 3; author me] and awaiting me.
        const CMOXRuleList& mine = reviews->FetchMOXNamedFilterAt(1)->Rules();
        QCOMPARE(mine.GetCount(), 1u);
        // The cast gives null for a rule of another type. The QVERIFY after it tests the pointer
        // first, so a wrong type fails the test before a field is read.
        const auto* orGroup = dynamic_cast<const CMOXAdvancedListRule*>(mine.FetchRuleAt(1));
        QVERIFY(orGroup && orGroup->GetDBRecordID() == 2 && orGroup->m_operator == CMOXAdvancedListRule::kOr);
        QVERIFY(!orGroup->m_negated && orGroup->SubRules().GetCount() == 2);
        const auto* andGroup = dynamic_cast<const CMOXAdvancedListRule*>(orGroup->SubRules().FetchRuleAt(1));
        QVERIFY(andGroup && andGroup->GetDBRecordID() == 1 && andGroup->m_operator == CMOXAdvancedListRule::kAnd);
        const auto* status = dynamic_cast<const CMOXRecordIDListRule*>(andGroup->SubRules().FetchRuleAt(1));
        QVERIFY(status && status->m_fieldID == 4 && status->m_modifier == 0);
        // Status 2 is checked as well, since a rule that lets everything through would pass the
        // first two checks.
        QVERIFY(status->DoesDataPassThisRule(1) && status->DoesDataPassThisRule(3) && !status->DoesDataPassThisRule(2));
        const auto* author = dynamic_cast<const CMOXUserRule*>(andGroup->SubRules().FetchRuleAt(2));
        // The user rules carry a mark for the current user, here for the author and below for the
        // one who is awaited.
        QVERIFY(author && author->m_fieldID == 5 && author->m_currentUser == 1);
        const auto* awaiting = dynamic_cast<const CMOXUserRule*>(orGroup->SubRules().FetchRuleAt(2));
        QVERIFY(awaiting && awaiting->m_fieldID == 8 && awaiting->m_currentUser == 1);
        // Status rules by filter: which statuses pass.
        struct Row {
            // position is the filter's place in its list and ruleAt the rule's place in the
            // filter, both counted from 1. passing names the statuses the rule lets through.
            const CMOXNamedFilterList* list;
            uint32_t position;
            uint32_t ruleAt;
            std::vector<uint32_t> passing;
        };
        // Status 4 is the approved one for reviews: "All approved reviews" passes 4 alone, the
        // unapproved filters pass 0 to 3, and "All reviews" passes 0 to 4. The author filter at
        // position 2 has its status rule in second place.
        const Row rows[] = {
            {reviews.get(), 2, 2, {0, 1, 2, 3}}, {reviews.get(), 4, 1, {0, 1, 2, 3}}, {reviews.get(), 5, 1, {4}},
            {reviews.get(), 6, 1, {0, 1, 2, 3, 4}}, {files.get(), 1, 1, {0, 1, 2, 3}}, {files.get(), 2, 1, {3}},
        };
        for (const Row& row : rows) {
            const CMOXNamedFilter* filter = row.list->FetchMOXNamedFilterAt(row.position);
            const auto* rule = dynamic_cast<const CMOXRecordIDListRule*>(filter->Rules().FetchRuleAt(row.ruleAt));
            QVERIFY2(rule && rule->m_category == CMOXRule::kCategoryCodeReview, filter->m_name.GetSafeStringPtr());
            // Goes through all five values, so a rule that lets too much through fails just like
            // one that lets too little.
            for (uint32_t value = 0; value <= 4; ++value) {
                const bool expected = std::find(row.passing.begin(), row.passing.end(), value) != row.passing.end();
                QVERIFY2(rule->DoesDataPassThisRule(value) == expected, filter->m_name.GetSafeStringPtr());
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerReviewFilterTest)

class CMOXClientCacheManagerWriteTest : public QObject {
    Q_OBJECT

private slots:
    // Each write drops exactly its categories, and only when it succeeds.
    void writesDropExactlyTheirCategories() {
        // write returns the status, 0 for success. The three flags say which cached categories
        // have to be gone afterwards; a flag that is false means that the category must still be
        // there.
        struct Row {
            const char* name;
            std::function<uint8_t(CMOXClientCacheManager&)> write;
            bool ok;
            bool optionsDropped, fieldsDropped, foldersDropped;
        };
        // The names differ only in case. "tests" counts as this computer and "Tests" as another,
        // so removing the folder of "Tests" must leave the cached folders of the local machine
        // alone.
        const CZQString thisComputer("tests"), otherComputer("Tests");
        const Row rows[] = {
            {"server options stored",
             [](CMOXClientCacheManager& m) { return m.SetServerOptions(m.GetServerOptions(nullptr).get()); }, true,
             true, false, false},
            {"custom fields reordered",
             [](CMOXClientCacheManager& m) {
                 // The copy for editing belongs to the caller, hence the unique_ptr. It is sent
                 // back in the same order, and a successful write drops the definitions even so.
                 std::unique_ptr<CMOXCustomFieldList> fields(m.GetCustomFieldDefinitionsCopyForEdit(nullptr));
                 return m.SetCustomFieldDefinitionsOrder(fields.get());
             },
             true, false, true, false},
            {"unknown custom field deleted",
             [](CMOXClientCacheManager& m) {
                 CAdvDynamicArray ids(4);
                 // An id the server does not know, so the deletion fails and nothing may be
                 // dropped.
                 ids.AddUInt32(999);
                 return m.SetCustomFieldDeleted(ids, true);
             },
             false, false, false, false},
            {"another computer's folder removed",
             [&](CMOXClientCacheManager& m) { return m.RemoveWorkingDirectory("Main/src", 0, &otherComputer); },
             true, false, false, false},
            {"this computer's folder removed",
             [&](CMOXClientCacheManager& m) { return m.RemoveWorkingDirectory("Main/doc", 0, &thisComputer); },
             true, false, false, true},
        };
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src", "--line",
                               "repo Main/doc", "--line", "workdir ann Main Main/src /tmp/src", "--line",
                               "workdir ann Main Main/doc /tmp/doc"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        for (const Row& row : rows) {
            // Fills all three categories again, because the row before may have dropped one.
            // Without this a null after the write would say nothing about this write.
            const std::shared_ptr<CMOXOptions> options = manager.GetServerOptions(nullptr);
            const std::shared_ptr<CMOXCustomFieldList> fields = manager.GetCustomFieldDefinitions(nullptr);
            const std::shared_ptr<CMOXWorkingDirList> folders = manager.GetWorkingDirectoriesForLocalMachine(nullptr);
            QVERIFY2(options && fields && folders, row.name);
            const uint8_t status = row.write(manager);
            QVERIFY2((status == 0) == row.ok, qPrintable(QString(row.name) + ": " + QString::number(status)));
            // Looks at the cache directly. The manager's own getters would fetch a dropped
            // category again and so hide the drop.
            const Cache& cache = manager.GetClientCache();
            QVERIFY2((cache.GetServerOptions() == nullptr) == row.optionsDropped, row.name);
            QVERIFY2((cache.GetCustomFieldDefinitions() == nullptr) == row.fieldsDropped, row.name);
            QVERIFY2((cache.GetWorkingDirectories() == nullptr) == row.foldersDropped, row.name);
        }
    }

    // A group's change as its request holds it drops the security, and only
    // when the server takes it.
    void aSecurityGroupsChangeDropsTheSecurity() {
        for (const bool refused : {false, true}) {
            std::vector<std::string> args{"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                          "group QA ann -"};
            // The fault is meant for the group change alone: the log-in and the GetSecurity() call
            // before it still have to succeed.
            if (refused) args.insert(args.end(), {"--fault", "error-type=1542"});
            tmoxtest::DevServer server;
            QVERIFY2(server.Start(args), server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            CMOXClientCacheManager& manager = *doc.ClientCache();
            // Puts the security into the cache, so that a null after the change can come only from
            // a drop.
            QVERIFY(manager.GetSecurity(nullptr, false));
            CMOXRequestSetSecGroupInfo request;
            request.m_groupName = "QA";
            request.m_descriptionSet = 1;
            request.m_description = "testers";
            const uint8_t status = manager.SetSecurityGroupInfo(request);
            QCOMPARE(status == 0, !refused);
            QCOMPARE(manager.GetClientCache().GetSecurity() == nullptr, !refused);
            // The count of users of the connection has to be back at zero on both paths, the
            // refused one included.
            QCOMPARE(doc.Comms()->GetUseCount(), 0);
        }
    }

    // Setting a working directory that does not exist asks in the client's
    // box with the set-working-directory picture: Yes makes the folder and
    // sets the mapping, No leaves both (76).
    void aMissingFolderIsAskedAboutWithTheSetWorkingDirectoryPicture() {
        MOXLoadAllResources();  // false when already loaded
        QVERIFY(g_ppixmapSetWorkingDirectory);
        // Both pictures are brought to the same pixel format, so that the comparison further down
        // is about the picture and not about how it is stored.
        const QImage picture = g_ppixmapSetWorkingDirectory->toImage().convertToFormat(QImage::Format_ARGB32);
        for (const QString& answer : {QStringLiteral("&Yes"), QStringLiteral("&No")}) {
            tmoxtest::DevServer server;
            QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src"}),
                     server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            tmoxtest::TempDir base;
            // Two levels are missing, "new" and "work" inside it, so Yes has to make both.
            const std::string folder = base.file("new") + "/work";
            QString text;
            QImage shown;
            QStringList buttons;
            // Neither 0 nor 76, so a call that never returned a status cannot pass for either
            // answer.
            uint8_t status = 0xFF;
            // SetWorkingDirectory() waits in a modal box, so the handler that reads and answers
            // the box must be in place before Run() starts the call. A modal window of another
            // kind is turned down with false.
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                auto* box = qobject_cast<CVRMessageBox*>(modal);
                if (!box) return false;
                text = tmoxqtest::ClientBoxText(modal);
                // Asks for the icon at the size of the picture, as images of different sizes would
                // never be equal.
                shown = box->windowIcon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32);
                // Slots count from 1 and may be empty, so each one is tested before its text is
                // read.
                for (int slot = 1; slot <= CVRMessageBox::kSlots; ++slot)
                    if (box->ButtonAt(slot)) buttons << box->ButtonAt(slot)->text();
                // The click comes last, because it closes the box whose text, icon and buttons are
                // read above.
                return tmoxqtest::ClickClientBoxButton(modal, answer);
            }});
            driver.Run([&] {
                status = doc.ClientCache()->SetWorkingDirectory(nullptr, "Main", "Main/src",
                                                                CZQString::fromUTF8(folder.c_str()), false, false,
                                                                true, 0, false);
            });
            QVERIFY2(text.startsWith("The following local directory does not exist:"), qPrintable(text));
            QVERIFY(shown == picture);
            // Sorted, so that the check does not depend on which slot holds which button.
            buttons.sort();
            QCOMPARE(buttons, QStringList({"&No", "&Yes"}));
            const bool yes = answer == "&Yes";
            QCOMPARE(int(status), yes ? 0 : 76);
            QCOMPARE(tmoxtest::Exists(folder), yes);
        }
    }

    // A branch template change drops the mainline list and reloads the
    // mainline's branches into the model; a refused one changes nothing.
    void branchTemplateEditsReloadTheMainline() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "branch Dev Main"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        struct Row {
            const char* branch;
            bool ok;
        };
        // The refused edit comes first and must leave the mainline list in the cache; the accepted
        // one has to drop it.
        for (const Row& row : {Row{"Missing", false}, Row{"Dev", true}}) {
            CZQStringList* names = nullptr;
            CVRDateTimeList* dates = nullptr;
            // The call is made for its effect on the cache. The two lists it hands out belong to
            // the caller and are deleted unread.
            QCOMPARE(manager.GetBaseRepositoryList(false, names, dates), uint8_t(0));
            delete names;
            delete dates;
            QVERIFY(manager.GetClientCache().GetMainlineNames() != nullptr);
            const uint8_t status = manager.EditBranchTemplate("Main", row.branch, 0, "Main", nullptr);
            QVERIFY2((status == 0) == row.ok, row.branch);
            QVERIFY2((manager.GetClientCache().GetMainlineNames() == nullptr) == row.ok, row.branch);
            CMOXBranchTreeModel* model = manager.Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
            // The mainline must be in the tree after either result: a refusal may not remove it,
            // and the reload after a success has to bring it back.
            QVERIFY(model && model->FindMainlineModelItemByName(CZQString("Main")));
        }
        QCOMPARE(doc.Comms()->GetUseCount(), 0);
    }

    // The mainline list with the inactive mainlines is the server's every
    // time and is never cached as the list of active ones, whichever of the
    // two is asked first.
    void theMainlineCacheHoldsActiveMainlinesOnly() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "mainline Old MID-2"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Removing a mainline makes it inactive and does not erase it: the list with the inactive
        // ones still has "Old".
        QCOMPARE(doc.Comms()->RemoveBaseRepo(CZQString("Old"), CZQString()), uint8_t(0));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        // Returns the names sorted and joined, so the order the server sends them in does not
        // matter. A failed call gives an empty string, which matches none of the expected values.
        const auto read = [&](bool includeInactive) {
            CZQStringList* names = nullptr;
            CVRDateTimeList* dates = nullptr;
            QStringList listed;
            // The status is checked before names, which may still be null.
            if (manager.GetBaseRepositoryList(includeInactive, names, dates) == 0 && names)
                for (uint32_t i = 1; i <= names->GetCount(); ++i) listed << ToQString(*names->GetStringAt(i));
            delete names;
            delete dates;
            listed.sort();
            return listed.join(",");
        };
        // The two kinds of list take turns. If the first answer were cached, "Old" would turn up
        // in the second; if the third came from the cache, "Old" would be missing from it.
        QCOMPARE(read(true), QStringLiteral("Main,Old"));
        QCOMPARE(read(false), QStringLiteral("Main"));
        QCOMPARE(read(true), QStringLiteral("Main,Old"));
        QCOMPARE(read(false), QStringLiteral("Main"));
        QCOMPARE(doc.Comms()->GetUseCount(), 0);
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerWriteTest)
#include "CMOXClientCacheManagerWrites_test.moc"
