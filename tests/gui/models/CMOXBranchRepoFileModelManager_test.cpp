// The model manager's per-branch data stores: lookups of absent mainlines,
// branches and items, storing over an existing key in place, handing one
// branch's hashes out, freeing one branch or all, and the destroy task.
#include <QThreadPool>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// Builds an object that the returned unique_ptr owns. Tests often pass File(...).get() straight
// into a store call, where the temporary dies at the end of that statement, so the store has to
// keep a copy of its own and never the pointer it was given.
std::unique_ptr<CMOXFileListObj> File(uint32_t recordID, const char* name) {
    auto obj = std::make_unique<CMOXFileListObj>();
    obj->m_recordID = recordID;
    obj->m_name = name;
    return obj;
}

const QString kMainline = QStringLiteral("{uuid-a}");

}  // namespace

class CMOXBranchRepoFileModelManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Two different answers for "nothing there": -1 when no status hash exists for the mainline
    // and branch, 0 when the hash exists but lacks the item. A caller can thus tell data never
    // stored from an item without a status, but a stored 0 reads the same as a missing item.
    void statusLookupsTellAbsentHashesFromAbsentItems() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        manager.StoreFileStatusInDataStore(kMainline, 4, 17, 3);
        const struct {
            QString mainline;
            uint32_t branch;
            uint32_t item;
            int64_t status;
        } rows[] = {
            {kMainline, 4, 17, 3},                    // stored
            {kMainline, 4, 18, 0},                    // branch hash exists, item missing
            {kMainline, 5, 17, -1},                   // no hash for the branch
            {QStringLiteral("{uuid-b}"), 4, 17, -1},  // no hash for the mainline
        };
        for (const auto& row : rows) QCOMPARE(manager.GetFileStatusFromDataStore(row.mainline, row.branch, row.item), row.status);
        manager.StoreFileStatusInDataStore(kMainline, 4, 17, 9);
        QCOMPARE(manager.GetFileStatusFromDataStore(kMainline, 4, 17), int64_t(9));
    }

    void storingTwiceOverwritesTheObjectInPlace() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        QVERIFY(!manager.GetFileListObjFromDataStore_Raw(kMainline, 0, 7));
        // A null object is accepted and must leave no entry behind, not even under the largest
        // item number.
        manager.StoreFileListObjInDataStore(kMainline, 0, nullptr);
        QVERIFY(!manager.GetFileListObjFromDataStore_Raw(kMainline, 0, 0xFFFFFFFFu));
        auto first = File(7, "a.c");
        manager.StoreFileListObjInDataStore(kMainline, 0, first.get());
        CMOXFileListObj* stored = manager.GetFileListObjFromDataStore_Raw(kMainline, 0, 7);
        QVERIFY(stored && stored != first.get());
        // The same mainline, branch and record number (7) again. The stored object takes over the
        // new name and keeps its address, so a raw pointer fetched earlier stays valid and shows
        // "b.c".
        manager.StoreFileListObjInDataStore(kMainline, 0, File(7, "b.c").get());
        QCOMPARE(manager.GetFileListObjFromDataStore_Raw(kMainline, 0, 7), stored);
        QVERIFY(stored->m_name == "b.c");
        // The _Safe lookup hands out a copy that the caller must delete, whereas the _Raw one
        // returns the object the store still owns.
        std::unique_ptr<CMOXFileListObj> copy(manager.GetFileListObjFromDataStore_Safe(kMainline, 0, 7));
        QVERIFY(copy && copy.get() != stored);
        QVERIFY(copy->m_name == "b.c");
        QVERIFY(!manager.GetFileListObjFromDataStore_Safe(kMainline, 1, 7));
    }

    void freeingOneBranchKeepsTheOthers() {
        const struct {
            QString mainline;
            uint32_t branch;
            bool mainBranchLeft;  // branch 0 of kMainline
            bool childLeft;       // branch 3 of kMainline
            bool otherLeft;       // branch 0 of the other mainline
        } rows[] = {
            {kMainline, 0, false, true, true},
            {kMainline, 3, true, false, true},
            {QString(), 0xFFFFFFFFu, false, false, false},
            {QString(), 0, true, true, true},  // no such mainline: nothing
        };
        const QString other = QStringLiteral("{uuid-b}");
        // Each row starts from a newly filled manager, because the call under test destroys data
        // that the next row needs.
        for (const auto& row : rows) {
            CMOXBranchRepoFileModelManager manager(nullptr);
            // The first element spells out std::pair so that the type can be deduced; the braced
            // elements after it then convert to it.
            for (const auto& [mainline, branch] : {std::pair{kMainline, 0u}, {kMainline, 3u}, {other, 0u}}) {
                manager.StoreFileListObjInDataStore(mainline, branch, File(1, "f").get());
                manager.StoreFileStatusInDataStore(mainline, branch, 1, 2);
            }
            manager.DestroyFileDataStoreForBranch(row.mainline, row.branch);
            const struct {
                QString mainline;
                uint32_t branch;
                bool left;
            } checks[] = {{kMainline, 0, row.mainBranchLeft}, {kMainline, 3, row.childLeft}, {other, 0, row.otherLeft}};
            for (const auto& check : checks) {
                // Both stores must agree. For a freed branch the status has to be -1 and not 0,
                // which shows that the hash itself is gone and was not merely emptied.
                QCOMPARE(manager.GetFileListObjFromDataStore_Raw(check.mainline, check.branch, 1) != nullptr, check.left);
                QCOMPARE(manager.GetFileStatusFromDataStore(check.mainline, check.branch, 1), check.left ? int64_t(2) : int64_t(-1));
            }
        }
    }

    void takenHashesLeaveTheStoreAndAreFreedOnThePool() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        manager.StoreFileListObjInDataStore(kMainline, 2, File(5, "x").get());
        manager.StoreFileStatusInDataStore(kMainline, 2, 5, 1);
        // Taking a hash moves its ownership to the caller and removes it from the store: later
        // lookups answer as if nothing had been stored, and a second take returns null.
        CMOXBranchFileObjHash* objs = manager.TakeBranchFileObjDataStore(kMainline, 2);
        CMOXBranchFileStatusHash* statuses = manager.TakeBranchFileStatusDataStore(kMainline, 2);
        QVERIFY(objs && statuses);
        QCOMPARE(objs->size(), 1);
        QCOMPARE(statuses->value(5), int64_t(1));
        QVERIFY(!manager.GetFileListObjFromDataStore_Raw(kMainline, 2, 5));
        QCOMPARE(manager.GetFileStatusFromDataStore(kMainline, 2, 5), int64_t(-1));
        QVERIFY(!manager.TakeBranchFileObjDataStore(kMainline, 2));
        QVERIFY(!manager.TakeBranchFileStatusDataStore(kMainline, 2));
        // The task now owns both hashes, and the pool deletes the task after running it. Neither
        // pointer may be used after this line.
        QThreadPool::globalInstance()->start(new CMOXBranchModelDestroyTask(objs, statuses));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        // A task that never ran frees what it holds when deleted.
        auto* held = new CMOXBranchFileObjHash;
        // QHash does not delete the pointers it holds, so the released object is freed only if the
        // task deletes the values as well as the hash.
        held->insert(1, File(1, "y").release());
        delete new CMOXBranchModelDestroyTask(held, new CMOXBranchFileStatusHash);
    }
};
TMOX_QTEST_CLASS(CMOXBranchRepoFileModelManagerTest)

#include "CMOXBranchRepoFileModelManager_test.moc"
