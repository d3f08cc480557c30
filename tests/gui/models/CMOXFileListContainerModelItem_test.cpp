// File list containers and rows: the local status of each file against a
// small working folder (as a table, with the CRC limit at its size and one
// byte past), the whole-list conflict and no-working-directory states, the
// rows kept by key in the manager's stores, recursive containers and the
// replacing of a sub-list, the filter match and the thumbnail rule.
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <QtTest>
#include <memory>
#include <string>

#include "FileListFixture.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXState.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::FileListBranch;
using tmoxtest::MakeFileList;
typedef CMOXFileListModel M;

// The modification time that a recorded file and its metadata line share. A change then counts
// from this fixed base, not from the time of the test run.
constexpr long kRecordedSeconds = 1700000000;

// Sets access and modification time to a whole second, with zero microseconds, so the file's time
// can equal one built from seconds. Any later write to the file moves its time again, so this has
// to follow the write.
void SetTime(const std::string& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::lutimes(path.c_str(), times);
}

// The CRC-32 of a file's bytes, read in blocks.
uint32_t CRCOf(const std::string& path) {
    // A file that cannot be opened skips the loop and gives the start value of crc32, which is 0,
    // the same as for an empty file.
    FILE* in = std::fopen(path.c_str(), "rb");
    uLong crc = crc32(0L, Z_NULL, 0);
    // One block is 1,048,576 bytes, so even the file of about 300 MiB in the limit test is never
    // held in memory as a whole, and each count fits the uInt that zlib takes.
    std::string block(1 << 20, '\0');
    size_t got = 0;
    while (in && (got = std::fread(&block[0], 1, block.size(), in)) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), uInt(got));
    if (in) std::fclose(in);
    return uint32_t(crc);
}

// What happens to a file after its line is recorded: kTouched moves only the time, kEdited changes
// bytes and time, kRemoved deletes the file but leaves its line in the metadata.
enum class Change { kNone, kTouched, kEdited, kRemoved };

// A working folder whose metadata file names Main/src of branch Main.
struct WorkingFolder {
    // Must stay declared before metadata, whose initializer reads dir.path(). Members are also
    // destroyed in reverse, so metadata goes while the folder still exists.
    tmoxtest::TempDir dir;
    CMOXClientHiddenFile metadata{CZQString(dir.path().c_str())};

    // The defaults describe a folder that agrees with the fixture's branch; the conflict test
    // passes other values to get a folder that belongs elsewhere.
    explicit WorkingFolder(const char* branch = "Main", const char* mainlineUUID = "{M}", uint32_t repoID = 2) {
        metadata.CreateHiddenFile(branch, "Main/src", mainlineUUID, repoID);
    }
    // Writes the file and its line at version, then applies the change.
    void Record(const char* name, const char* version, Change change, off_t size = -1) {
        // The order of steps matters: contents and size first, then the time, because writing and
        // truncating both move it, then the metadata line, and only then the change that the line
        // must not know about.
        const std::string path = dir.write(name, "recorded text\n");
        // The default of -1 keeps the 14 bytes of text. A larger size extends the file with zero
        // bytes, without the test having to write them.
        if (size >= 0) QCOMPARE(::truncate(path.c_str(), size), 0);
        SetTime(path, kRecordedSeconds);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(kRecordedSeconds);
        const CZQString recorded(version);
        // The CRC is taken here from the unchanged file, so after kTouched it still fits the
        // contents and after kEdited it does not.
        metadata.UpdateServerFileInfo(name, CRCOf(path), when, &recorded, nullptr, nullptr, nullptr);
        // The new text has 20 bytes against 14 recorded, so length and CRC differ as well as the
        // time.
        if (change == Change::kEdited) dir.write(name, "edited text, longer\n");
        // An edit also gets a fixed time, 1700000060, instead of the moment of the write, so both
        // changes lie exactly 60 seconds after the record.
        if (change == Change::kEdited || change == Change::kTouched) SetTime(path, kRecordedSeconds + 60);
        if (change == Change::kRemoved) ::unlink(path.c_str());
    }
};

// Returns the first row with that name, or null if there is none. The row is borrowed and lives
// only as long as the list that owns it.
CMOXFileListModelItem* ItemNamed(const CMOXFileListContainerModelItem& container, const char* name) {
    for (CMOXFileListModelItem* item : container.GetItems())
        if (item->GetFileName() == name) return item;
    return nullptr;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class has no data members, so what a
// test needs is built as locals and nothing is carried to the next one through the object.
class CMOXFileListContainerModelItemTest : public QObject {
    Q_OBJECT

private slots:
    void localStatusOfEachFile() {
        // Two questions decide a row: is the recorded version behind the server's, and does the
        // file differ from its record? oldmod.c answers yes to both. Versions compare as numbers:
        // for ten.c, 9 is older than 10, while a text comparison would put "10" first and make the
        // local file look newer, as in newer-local.c.
        const struct {
            const char* name;
            const char* recorded;  // null: no line in the metadata file
            const char* server;
            Change change;
            // The same touched file is modified when only timestamps count, but current when the
            // CRC is checked too, since its bytes are unchanged (touched.c and crc-same.c).
            MOXComparisonMethod method;
            int32_t status;
        } rows[] = {
            {"current.c", "4", "4", Change::kNone, kCompareByTimestamp, M::kFileStatusCurrent},
            {"old.c", "4", "5", Change::kNone, kCompareByTimestamp, M::kFileStatusOld},
            {"modified.c", "4", "4", Change::kEdited, kCompareByTimestamp, M::kFileStatusModified},
            {"touched.c", "4", "4", Change::kTouched, kCompareByTimestamp, M::kFileStatusModified},
            {"oldmod.c", "4", "5", Change::kTouched, kCompareByTimestamp, M::kFileStatusOldModified},
            {"crc-same.c", "4", "4", Change::kTouched, kCompareByTimestampAndCRC, M::kFileStatusCurrent},
            {"crc-edited.c", "4", "4", Change::kEdited, kCompareByTimestampAndCRC, M::kFileStatusModified},
            {"newer-local.c", "6", "5", Change::kNone, kCompareByTimestamp, M::kFileStatusUnknown},
            {"ten.c", "9", "10", Change::kNone, kCompareByTimestamp, M::kFileStatusOld},
            {"missing.c", "4", "4", Change::kRemoved, kCompareByTimestamp, M::kFileStatusMissing},
            {"none.c", nullptr, "4", Change::kNone, kCompareByTimestamp, M::kFileStatusUnknown},
        };
        for (const auto& row : rows) {
            // A new folder for each row, so the metadata holds at most the one line under test.
            WorkingFolder folder;
            if (row.recorded)
                folder.Record(row.name, row.recorded, row.change);
            else
                folder.dir.write(row.name, "not recorded\n");
            CMOXClientDoc document;
            // Has to be set before the container is built: the status is read below right after
            // construction, with no refresh in between.
            document.GetUserOptions().SetFileComparison(row.method);
            FileListBranch branch(&document, folder.dir.path().c_str());
            // The values of a list entry are file ID, name, server version and file type. The
            // container points into branch, so branch is declared first and outlives it.
            CMOXFileListContainerModelItem container(branch.m_src, MakeFileList("Main/src", {{7, row.name, row.server, 2}}),
                                                     nullptr, &branch.m_manager, CVRDateTime::Now(), false);
            // Checked before first(), which must not be called on an empty list.
            QCOMPARE(container.GetItems().size(), 1);
            CMOXFileListModelItem* item = container.GetItems().first();
            // QVERIFY2 prints the file name on failure, which tells the row of the table;
            // comparing the numbers alone would not.
            QVERIFY2(item->m_localStatus == row.status, row.name);
            QCOMPARE(item->GetLocalFileStatus(), int64_t(row.status));
            // The build time is set for rows of unknown status too, not just where a record was
            // found.
            QVERIFY(container.GetLastLocalStatusBuild().IsDateTimeSet());
        }
    }

    // With the CRC method a touched file is read for its CRC-32 up to
    // 314,572,799 bytes; one byte more is modified without being read.
    void crcLimitOfTouchedFiles() {
        // The limit is 300 MiB, 300 * 1,048,576 = 314,572,800 bytes, and the first row lies one
        // byte below it. Contents are unchanged in both rows, so "current" can only come from
        // comparing the CRC, and "modified" shows that the time alone decided.
        const struct {
            off_t size;
            int32_t status;
        } rows[] = {{314572799, M::kFileStatusCurrent}, {314572800, M::kFileStatusModified}};
        for (const auto& row : rows) {
            WorkingFolder folder;
            // Recording reads the whole file for its CRC in both rows, about 300 blocks, so this
            // test takes longer than the others.
            folder.Record("big.bin", "3", Change::kTouched, row.size);
            CMOXClientDoc document;
            document.GetUserOptions().SetFileComparison(kCompareByTimestampAndCRC);
            FileListBranch branch(&document, folder.dir.path().c_str());
            // Recorded and server version are both 3, which leaves the moved time as the only
            // difference.
            CMOXFileListContainerModelItem container(branch.m_src, MakeFileList("Main/src", {{7, "big.bin", "3", 3}}),
                                                     nullptr, &branch.m_manager, CVRDateTime::Now(), false);
            QCOMPARE(container.GetItems().first()->m_localStatus, row.status);
        }
    }

    void wholeListStates() {
        // Branch, mainline UUID and repository ID all differ from the defaults. The file a.c is
        // recorded unchanged at the server's version, so judged by itself it would be current; the
        // conflict of the folder must win over that.
        WorkingFolder other("Dev", "{X}", 99);
        other.Record("a.c", "1", Change::kNone);
        const struct {
            const char* workingDir;
            int32_t status;
        } rows[] = {{"", M::kFileStatusUnknown}, {other.dir.path().c_str(), M::kFileStatusConflict}};
        for (const auto& row : rows) {
            FileListBranch branch(nullptr, row.workingDir);
            CMOXFileListContainerModelItem container(
                branch.m_src, MakeFileList("Main/src", {{7, "a.c", "1", 2}, {8, "b.c", "1", 2}}), nullptr,
                &branch.m_manager, CVRDateTime::Now(), false);
            QCOMPARE(container.GetItems().size(), 2);
            // b.c has neither a file nor a metadata line in the folder, yet must show the same
            // status as a.c, because the state belongs to the whole list.
            for (const CMOXFileListModelItem* item : container.GetItems()) {
                QCOMPARE(item->m_localStatus, row.status);
                QCOMPARE(item->GetLocalFileStatusText(), M::kFileStatusConflict == row.status
                                                             ? QStringLiteral("working directory conflict")
                                                             : QStringLiteral("unknown"));
            }
        }
    }

    // Rows find their records in the store by key; a refreshed record shows
    // at once, a removed one leaves the row without record and status kept.
    void rowsReadTheirRecordsByKey() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem container(branch.m_src, MakeFileList("Main/src", {{7, "a.c", "1", 2}}),
                                                 nullptr, &branch.m_manager, CVRDateTime::Now(), false);
        CMOXFileListModelItem* item = container.GetItems().first();
        // Mainline UUID, branch ID and file ID are the key that a row keeps; the store calls below
        // use the same "{M}" and 0.
        QCOMPARE(item->m_fileID, 7u);
        QCOMPARE(item->m_branchID, 0u);
        QCOMPARE(item->m_mainlineUUID, QStringLiteral("{M}"));
        QCOMPARE(item->row(), 0);
        std::unique_ptr<CMOXFileList> newer(MakeFileList("Main/src", {{7, "a.c", "2", 2}}));
        // Index 2 is the first record of such a list; the workflow test counts from 2 as well.
        branch.m_manager.StoreFileListObjInDataStore("{M}", 0, newer->FetchMOXFileListObjAt(2));
        // Neither the container nor the row was rebuilt, so the new version shows that GetFileObj
        // looks the record up on each call.
        QVERIFY(item->GetFileObj()->m_version == "2");
        branch.m_manager.DestroyFileDataStoreForBranch("{M}", 0);
        QVERIFY(!item->GetFileObj());
        // Without a record the name is empty instead of the last known one, so callers cannot rely
        // on a row having a name.
        QVERIFY(item->GetFileName().IsEmpty());
        QCOMPARE(item->m_localStatus, int32_t(M::kFileStatusUnknown));
        // A copy for another filter takes only the rows whose records remain.
        CMOXNamedFilter filter;
        CMOXFileListContainerModelItem copy(container, &filter);
        QCOMPARE(copy.GetItems().size(), 0);
    }

    void recursiveContainersBorrowTheSubLists() {
        FileListBranch branch(nullptr);
        // The plain lists of both repositories must be set before the recursive container is
        // built, because it gets its rows from them.
        branch.m_src->SetFileList(new CMOXFileListContainerModelItem(
                                      branch.m_src, MakeFileList("Main/src", {{1, "s1.c", "1", 2}, {2, "s2.c", "1", 2}}),
                                      nullptr, &branch.m_manager, CVRDateTime::Now(), false),
                                  false);
        branch.m_lib->SetFileList(new CMOXFileListContainerModelItem(
                                      branch.m_lib, MakeFileList("Main/src/lib", {{3, "l1.c", "1", 2}}), nullptr,
                                      &branch.m_manager, CVRDateTime::Now(), false),
                                  false);
        // No record list is passed: with true as last argument the rows come from the lists
        // already set, those of m_src first and then those of m_lib.
        auto* recursive = new CMOXFileListContainerModelItem(branch.m_src, nullptr, nullptr, &branch.m_manager,
                                                             CVRDateTime(), true);
        auto names = [](const CMOXFileListContainerModelItem& list) {
            QStringList out;
            for (const CMOXFileListModelItem* item : list.GetItems()) out << ToQString(item->GetFileName());
            return out.join(' ');
        };
        QCOMPARE(names(*recursive), QStringLiteral("s1.c s2.c l1.c"));
        QVERIFY(!recursive->IsCaseSensitive());
        // m_src now keeps the plain and the recursive list side by side. The plain one must
        // survive this call, as it owns rows that the recursive one shows.
        branch.m_src->SetFileList(recursive, false);
        QCOMPARE(branch.m_src->GetExistingFileListContainerModelItemForFilter(nullptr, true), recursive);
        // A new list of the sub-repository: its rows take the old ones' place
        // at the end; a list of another filter changes nothing.
        auto* newLib = new CMOXFileListContainerModelItem(branch.m_lib, MakeFileList("Main/src/lib", {{4, "l2.c", "1", 2}}),
                                                          nullptr, &branch.m_manager, CVRDateTime::Now(), false);
        CMOXNamedFilter other;
        other.SetDBRecordID(5);
        CMOXFileListContainerModelItem foreign(&other, false);
        // The old list is the right one here, but the replacement carries filter 5 while the
        // recursive list has none, so the rows must stay.
        recursive->ReplaceRecursiveFileListReferences(branch.m_lib->GetCurrentFileList(), &foreign);
        QCOMPARE(names(*recursive), QStringLiteral("s1.c s2.c l1.c"));
        // Setting the list on m_lib is enough: the recursive list held by m_src follows without a
        // direct call to ReplaceRecursiveFileListReferences.
        branch.m_lib->SetFileList(newLib, false);
        QCOMPARE(names(*recursive), QStringLiteral("s1.c s2.c l2.c"));
        // A borrowed row still names its own list as container, not the recursive one that shows
        // it.
        QCOMPARE(ItemNamed(*recursive, "l2.c")->m_container, newLib);
        // Deleting the recursive list leaves the rows to their own lists.
        QVERIFY(branch.m_src->RemoveExistingFileList(recursive));
        // Reads the rows after the recursive list is gone; had it deleted them, both plain lists
        // would now hold dangling pointers.
        QCOMPARE(names(*branch.m_src->GetCurrentFileList()), QStringLiteral("s1.c s2.c"));
        QCOMPARE(names(*newLib), QStringLiteral("l2.c"));
    }

    // State names come from the cached state list; an unknown state leaves
    // the row's text as it was.
    void workflowStateNames() {
        CMOXClientDoc document;
        auto* states = new CMOXStateList;
        states->AddState(new CMOXState(3, "Review"));
        states->AddState(new CMOXState(4, "Done"));
        // The cache must be filled before the container is built, since the state names are read
        // from the rows right after construction.
        document.ClientCache()->GetClientCache().SetWorkflowAndStateLists(nullptr, states, CVRDateTime::Now());
        FileListBranch branch(&document);
        std::unique_ptr<CMOXFileList> list(MakeFileList("Main/src", {{1, "a.c", "1", 2}, {2, "b.c", "1", 2},
                                                                     {3, "c.c", "1", 2}, {4, "d.c", "1", 2}}));
        // State 3 appears twice in a row and 9 is not in the list. As 9 follows 4, its empty text
        // also shows that "Done" is not carried over from the row before.
        const uint32_t stateOf[] = {3, 3, 4, 9};
        for (uint32_t i = 0; i < 4; ++i) list->FetchMOXFileListObjAt(i + 2)->m_stateID = stateOf[i];
        // release() hands the records to the container, so the state IDs have to be set before
        // this line.
        CMOXFileListContainerModelItem container(branch.m_src, list.release(), nullptr, &branch.m_manager,
                                                 CVRDateTime::Now(), false);
        QStringList names;
        for (const CMOXFileListModelItem* item : container.GetItems()) names << item->m_workflowStateText;
        QCOMPARE(names, QStringList({"Review", "Review", "Done", ""}));
    }

    // A refresh with a threshold keeps status computed at or after it.
    void aRecentStatusIsReused() {
        WorkingFolder folder;
        folder.Record("a.c", "4", Change::kNone);
        FileListBranch branch(nullptr, folder.dir.path().c_str());
        CMOXFileListContainerModelItem container(branch.m_src, MakeFileList("Main/src", {{7, "a.c", "4", 2}}), nullptr,
                                                 &branch.m_manager, CVRDateTime::Now(), false);
        QCOMPARE(container.GetItems().first()->m_localStatus, int32_t(M::kFileStatusCurrent));
        // The file on disk now differs from its record, but the container still holds the status
        // it computed when it was built.
        folder.dir.write("a.c", "edited text, longer\n");
        SetTime(folder.dir.file("a.c"), kRecordedSeconds + 60);
        CVRDateTime earlier;
        // With the status built at second T, the threshold is about T - 2, so the status counts as
        // recent enough. This holds while fewer than two seconds pass between building the
        // container and this line.
        earlier.SetDateTimeFromSeconds(long(CVRDateTime::GetCurrentTimeSeconds() - 2));
        container.RefreshLocalFileStatus(&earlier);
        QCOMPARE(container.GetItems().first()->m_localStatus, int32_t(M::kFileStatusCurrent));
        // Without a threshold the status is always computed anew. That it now turns to modified
        // proves that the earlier call reused the old value and did not merely miss the edit.
        container.RefreshLocalFileStatus(nullptr);
        QCOMPARE(container.GetItems().first()->m_localStatus, int32_t(M::kFileStatusModified));
    }

    void filtersMatchByRecordIDAndRules() {
        // a and b are separate objects with the same record ID, so a match between them shows that
        // the ID counts and not the address.
        CMOXNamedFilter a, b, c;
        a.SetDBRecordID(3);
        b.SetDBRecordID(3);
        c.SetDBRecordID(4);
        CMOXFileListContainerModelItem none(nullptr, false), withA(&a, false);
        const struct {
            const CMOXFileListContainerModelItem* container;
            const CMOXNamedFilter* filter;
            // No filter matches only a container without one; null is not a wildcard in either
            // direction.
            bool match;
        } rows[] = {{&none, nullptr, true}, {&none, &a, false}, {&withA, nullptr, false},
                    {&withA, &b, true},     {&withA, &c, false}};
        for (const auto& row : rows) QCOMPARE(row.container->DoesFilterMatchContainer(row.filter), row.match);
    }

    void textFilesWantThumbnailsOnlyAsBitmapText() {
        // For type 2 the extension decides, in any case of letters, as icon.XPM shows. "form" and
        // "m" have no extension and must not match by their last letters. For type 3 the name does
        // not matter: photo.txt still wants a thumbnail.
        const struct {
            const char* name;
            int16_t type;
            bool wanted;
        } rows[] = {{"icon.XPM", 2, true}, {"a.pgm", 2, true}, {"notes.txt", 2, false},
                    {"form", 2, false},    {"m", 2, false},    {"photo.txt", 3, true}};
        FileListBranch branch(nullptr);
        for (const auto& row : rows) {
            CMOXFileListContainerModelItem container(branch.m_src, MakeFileList("Main/src", {{7, row.name, "1", row.type}}),
                                                     nullptr, &branch.m_manager, CVRDateTime::Now(), false);
            QVERIFY2(container.GetItems().first()->m_thumbnailWanted == row.wanted, row.name);
        }
    }
};
TMOX_QTEST_CLASS(CMOXFileListContainerModelItemTest)

#include "CMOXFileListContainerModelItem_test.moc"
