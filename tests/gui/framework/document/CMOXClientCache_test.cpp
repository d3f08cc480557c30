// The client cache: a reply's server timestamps drop exactly the categories
// the server changed (compared for inequality, position 4 twice), nothing
// while the master stamp is unchanged; the shared lists are freed once.
#include <QtTest>

#include <set>
#include <vector>

#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/qt/QtTestMain.h"

namespace {

using Cache = CMOXClientCache;

CVRDateTime Stamp(double seconds) {
    CVRDateTime stamp;
    stamp.SetBaseDateTimeFromDouble(seconds);
    return stamp;
}

// Stamps by slot: the master 1000, slot n at 100 * n; the security groups
// share the security's position, so they come with its stamp.
double Cached(int slot) {
    // Gives distinct stamps apart from the one shared position, so a drop can be traced to its own
    // comparison. Slot 5 holds 500, for example, while the groups get 400, the same as the
    // security in slot 4.
    if (slot == Cache::kMasterSlot) return 1000;
    return 100.0 * (slot == Cache::kSecurityGroupsSlot ? Cache::kSecuritySlot : slot);
}

// Every category cached with its slot's stamp; the server options linked
// into the mainline options.
void Fill(Cache& cache) {
    // The cache receives plain pointers and nothing in this file deletes them, so each object must
    // be handed over once. Fill can run on a cache that is then changed further, as the later
    // tests do.
    cache.SetMainlineCache(new CZQStringList, new CVRDateTimeList, Stamp(Cached(Cache::kMainlineSlot)));
    auto* mainlines = new CMOXMainlineOptionsList;
    mainlines->AddOptionsToList(new CMOXMainlineOptions);
    cache.SetMainlineOptions(mainlines, Stamp(Cached(Cache::kMainlineOptionsSlot)));
    auto* options = new CMOXOptions;
    // Kind 2 differs from the 1 that a cache without server options reports, so a reset of the
    // kind becomes visible. The same options object is linked into the mainline options on the
    // next line, which gives it two referrers.
    cache.SetServerOptions(options, 2, Stamp(Cached(Cache::kServerOptionsSlot)));
    mainlines->SetServerOptionsPtrs(options);
    cache.SetSecurity(new CMOXNewSecurity, Stamp(Cached(Cache::kSecuritySlot)));
    cache.SetUserDetails(new CMOXUserDetail, new CMOXUserDetailList, Stamp(Cached(Cache::kUsersSlot)));
    cache.SetSecurityGroups(new CMOXSecurityGroupList, Stamp(Cached(Cache::kSecurityGroupsSlot)));
    cache.SetNamedFilters(new CMOXNamedFilterList, nullptr, Stamp(Cached(Cache::kNamedFiltersSlot)));
    cache.SetCustomFieldDefinitions(new CMOXCustomFieldList, Stamp(Cached(Cache::kCustomFieldsSlot)));
    cache.SetWorkflowAndStateLists(new CMOXWorkflowList, new CMOXStateList, Stamp(Cached(Cache::kWorkflowsSlot)));
    // Working directories take no stamp and have no position in a reply. No reply can therefore
    // drop them, and the tests expect them to go with ClearCache alone.
    cache.SetWorkingDirectories(new CMOXWorkingDirList);
    // The setters above store category stamps, not the master. A reply list of one entry stores
    // 1000 as master and leaves the categories alone, because positions beyond the end of a list
    // are not compared. The "same master" row depends on this stored value.
    CVRDateTimeList master;
    master.AddDateTime(new CVRDateTime(Stamp(Cached(Cache::kMasterSlot))));
    cache.UpdateCacheTimestamp(&master);
}

// Categories made of two objects count as present when both are there. The master slot has no data
// of its own and falls to the default, which the loop over all slots after ClearCache relies on.
bool Present(const Cache& cache, int slot) {
    switch (slot) {
        case Cache::kMainlineSlot: return cache.GetMainlineNames() && cache.GetMainlineDates();
        case Cache::kServerOptionsSlot: return cache.GetServerOptions() != nullptr;
        case Cache::kMainlineOptionsSlot: return cache.GetMainlineOptions() != nullptr;
        case Cache::kSecuritySlot: return cache.GetSecurity() != nullptr;
        case Cache::kUsersSlot: return cache.GetUserDetails() && cache.GetCurrentUserDetail();
        case Cache::kSecurityGroupsSlot: return cache.GetSecurityGroups() != nullptr;
        case Cache::kNamedFiltersSlot: return cache.GetVisibleNamedFilters() != nullptr;
        case Cache::kCustomFieldsSlot: return cache.GetCustomFieldDefinitions() != nullptr;
        case Cache::kWorkflowsSlot: return cache.GetWorkflows() && cache.GetStates();
        default: return false;
    }
}

// A reply's list: seconds per position from 1; a negative value is unset.
std::unique_ptr<CVRDateTimeList> Reply(const std::vector<double>& seconds) {
    // Entry 0 of the vector becomes position 1 of the list. A default-constructed CVRDateTime
    // stands for a position the server left unset, so {50, 9, -1, 9} gives four positions with the
    // third unset.
    auto list = std::make_unique<CVRDateTimeList>();
    for (double s : seconds) list->AddDateTime(new CVRDateTime(s < 0 ? CVRDateTime() : Stamp(s)));
    return list;
}

// The list that repeats every cached stamp (position -> slot as the cache compares).
std::vector<double> Unchanged() {
    // Positions and slots part ways after position 3: the mainline options (slot 3) come last at
    // position 9, and slot 6, the security groups, has no position of its own. The values are
    // 1000, 100, 200, 400, 500, 700, 800, 900, 300.
    return {Cached(0), Cached(1), Cached(2), Cached(4), Cached(5), Cached(7), Cached(8), Cached(9), Cached(3)};
}

}  // namespace

// Each test builds its own cache or manager, so no cached state passes from one test to the next
// and their order does not matter.
class CMOXClientCacheTest : public QObject {
    Q_OBJECT

private slots:
    void aReplyDropsExactlyTheChangedCategories() {
        const double kNewMaster = 2000;
        struct Row {
            const char* name;
            std::vector<double> reply;  // positions 1..n
            std::set<int> dropped;
        };
        // Starts from the unchanged list with a new master, 2000 instead of 1000, so that the
        // other positions are compared at all. Positions count from 1: {3, 1} replaces the 200 at
        // index 2 by 1.
        auto changed = [&](std::vector<std::pair<int, double>> positions) {
            std::vector<double> list = Unchanged();
            list[0] = kNewMaster;
            for (const auto& p : positions) list[p.first - 1] = p.second;
            return list;
        };
        // The master stays at 1000 while positions 2 to 9 all become 9999. Any comparison made
        // despite the equal master would drop a category and fail the row.
        std::vector<double> masterOnlySame = Unchanged();
        for (size_t i = 1; i < masterOnlySame.size(); ++i) masterOnlySame[i] = 9999;
        // The short list drops the mainlines (1 against 100) and the server options (2 against
        // 200) and leaves whatever lies past its end. The stamp moving back is 99 against 100: an
        // older stamp drops the category just as a newer one does. Unset positions, the master
        // included, drop nothing.
        const Row rows[] = {
            {"same master, others differ", masterOnlySame, {}},
            {"new master, nothing else", changed({}), {}},
            {"positions 1 to 3 only", {kNewMaster, 1, 2}, {Cache::kMainlineSlot, Cache::kServerOptionsSlot}},
            {"server options", changed({{3, 1}}), {Cache::kServerOptionsSlot}},
            {"mainline options at 9", changed({{9, 1}}), {Cache::kMainlineOptionsSlot}},
            {"position 4 new", changed({{4, 1}}), {Cache::kSecuritySlot, Cache::kSecurityGroupsSlot}},
            {"users, filters, fields, workflows", changed({{5, 1}, {6, 1}, {7, 1}, {8, 1}}),
             {Cache::kUsersSlot, Cache::kNamedFiltersSlot, Cache::kCustomFieldsSlot, Cache::kWorkflowsSlot}},
            {"a stamp moving back", changed({{2, Cached(Cache::kMainlineSlot) - 1}}), {Cache::kMainlineSlot}},
            {"unset positions", changed({{2, -1}, {5, -1}}), {}},
            {"unset master", {-1, 1, 1, 1, 1, 1, 1, 1, 1}, {}},
        };
        for (const Row& row : rows) {
            Cache cache;
            Fill(cache);
            // The reply is a temporary that ends with this statement, so the cache has to copy
            // whatever stamps it keeps.
            cache.UpdateCacheTimestamp(Reply(row.reply).get());
            // Data and stamp are checked together, because a category that lost its data but kept
            // its stamp would look current at the next comparison. The loop starts after the
            // master slot, which holds no category.
            for (int slot = Cache::kMainlineSlot; slot <= Cache::kWorkflowsSlot; ++slot) {
                const bool dropped = row.dropped.count(slot) != 0;
                QVERIFY2(Present(cache, slot) == !dropped, row.name);
                QVERIFY2(cache.GetStamp(slot).IsDateTimeSet() == !dropped, row.name);
            }
            QVERIFY2(cache.GetWorkingDirectories() != nullptr, row.name);
        }
        Cache cache;
        Fill(cache);
        cache.UpdateCacheTimestamp(nullptr);
        for (int slot = Cache::kMainlineSlot; slot <= Cache::kWorkflowsSlot; ++slot) QVERIFY(Present(cache, slot));
    }

    void positionFourComparedWithSecurityAndGroupsApart() {
        // The security is cached at 400 and the groups at 600, and position 4 is compared with
        // both. A reply of 600 therefore drops the security alone, 400 drops the groups alone, and
        // 1 matches neither.
        const struct {
            double position4;
            bool securityKept, groupsKept;
        } rows[] = {{600, false, true}, {400, true, false}, {1, false, false}};
        for (const auto& row : rows) {
            Cache cache;
            Fill(cache);
            cache.SetSecurityGroups(new CMOXSecurityGroupList, Stamp(600));
            std::vector<double> list = Unchanged();
            list[0] = 2000;
            list[3] = row.position4;
            cache.UpdateCacheTimestamp(Reply(list).get());
            QCOMPARE(cache.GetSecurity() != nullptr, row.securityKept);
            QCOMPARE(cache.GetSecurityGroups() != nullptr, row.groupsKept);
        }
    }

    void droppedServerOptionsUnlinkTheMainlineOptions() {
        Cache cache;
        Fill(cache);
        QCOMPARE(cache.GetServerKind(), 2);
        QVERIFY(cache.GetMainlineOptions()->FetchOptionsAtNonConst(1)->GetGlobalServerOptions() != nullptr);
        std::vector<double> list = Unchanged();
        list[0] = 2000;
        // Index 2 is position 3, the server options: 1 against the cached 200 drops them.
        list[2] = 1;
        cache.UpdateCacheTimestamp(Reply(list).get());
        QVERIFY(!cache.GetServerOptions());
        QCOMPARE(cache.GetServerKind(), 1);
        QVERIFY(cache.GetMainlineOptions() != nullptr);
        // The mainline options stay cached while the object they were linked to is gone, so the
        // link has to be cleared with it. Otherwise this call would return a dangling pointer.
        QVERIFY(cache.GetMainlineOptions()->FetchOptionsAtNonConst(1)->GetGlobalServerOptions() == nullptr);
        // The same reply again changes nothing: its master is now the stored one.
        cache.SetServerOptions(new CMOXOptions, 3, Stamp(7));
        // Position 3 still says 1 while the new options carry stamp 7, so a comparison would drop
        // them and put the kind back to 1. Kind 3 afterwards shows that the equal master ended the
        // update first.
        cache.UpdateCacheTimestamp(Reply(list).get());
        QCOMPARE(cache.GetServerKind(), 3);
    }

    void sharedFilterAndUserListsFreedOnce() {
        Cache cache;
        auto* all = new CMOXNamedFilterList;
        auto* visible = new CMOXNamedFilterList;
        // The full list gets all three filters and the visible list the first and third, as the
        // same pointers. Freeing both lists with their contents would delete those two filters
        // twice.
        for (int i = 0; i < 3; ++i) {
            auto* filter = new CMOXNamedFilter;
            all->AddMOXNamedFilterToList(filter, false);
            if (i != 1) visible->AddMOXNamedFilterToList(filter, false);
        }
        cache.SetNamedFilters(visible, all, Stamp(5));
        QCOMPARE(cache.GetVisibleNamedFilters()->GetCount(), 2u);
        cache.FreeNamedFilterList();
        QVERIFY(!cache.GetVisibleNamedFilters() && !cache.GetAllNamedFilters());
        QVERIFY(!cache.GetStamp(Cache::kNamedFiltersSlot).IsDateTimeSet());
        // Without a full list the filter belongs to the visible list alone, so this is the case
        // where that list's contents have no other owner.
        auto* own = new CMOXNamedFilterList;
        own->AddMOXNamedFilterToList(new CMOXNamedFilter, false);
        cache.SetNamedFilters(own, nullptr, Stamp(5));

        auto* users = new CMOXUserDetailList;
        // The id to leave out sits in the middle, so the filtered list must close the gap: ids 1
        // and 7 remain, and index 1 of the zero-based vector is 7.
        for (uint32_t id : {1u, Cache::kLeftOutUserRecordId, 7u}) {
            auto* user = new CMOXUserDetail;
            user->SetDBRecordID(id);
            users->AddMOXUserDetailToList(user);
        }
        cache.SetUserDetails(new CMOXUserDetail, users, Stamp(6));
        QCOMPARE(cache.GetUserDetailsWithoutLeftOut()->size(), size_t(2));
        QCOMPARE((*cache.GetUserDetailsWithoutLeftOut())[1]->GetDBRecordID(), 7u);
    }

    void clearingKeepsTheBuiltInFiltersAndTheAppliedFlag() {
        Cache cache;
        Fill(cache);
        cache.SetBuiltInReviewFilters(new CMOXNamedFilterList, new CMOXNamedFilterList);
        cache.SetDefaultUserOptionsApplied(true);
        cache.ClearCache();
        // Unlike a reply, ClearCache also unsets the master stamp, so this loop starts at the
        // master slot. With no master stored, the next reply's set master counts as new.
        for (int slot = Cache::kMasterSlot; slot < Cache::kSlotCount; ++slot) {
            QVERIFY(!Present(cache, slot));
            QVERIFY(!cache.GetStamp(slot).IsDateTimeSet());
        }
        QVERIFY(!cache.GetWorkingDirectories());
        QCOMPARE(cache.GetServerKind(), 1);
        QVERIFY(cache.GetBuiltInReviewFilters() && cache.GetBuiltInReviewFileFilters());
        QVERIFY(cache.GetDefaultUserOptionsApplied());
    }

    void theManagerIsTheCommunicationsCacheTarget() {
        CMOXClientDoc document;
        CMOXClientCacheManager manager(&document);
        // The calls go through the base class reference and the results are read from the
        // manager's own cache, which shows that both reach the same object.
        CMOXCommsCache& target = manager;
        target.SetMainlineCache(new CZQStringList, new CVRDateTimeList, Stamp(3));
        target.SetSecurityCache(new CMOXNewSecurity, Stamp(4));
        QVERIFY(manager.GetClientCache().GetMainlineNames() && manager.GetClientCache().GetSecurity());
        // No master is stored yet, so 50 counts as new. Position 2 is 9 against 3 and position 4
        // is 9 against 4, so both categories go; position 3 is unset and the list ends there.
        target.UpdateCacheTimestamp(Reply({50, 9, -1, 9}).get());
        QVERIFY(!manager.GetClientCache().GetMainlineNames());
        QVERIFY(!manager.GetClientCache().GetSecurity());
    }
};
TMOX_QTEST_CLASS(CMOXClientCacheTest)

#include "CMOXClientCache_test.moc"
