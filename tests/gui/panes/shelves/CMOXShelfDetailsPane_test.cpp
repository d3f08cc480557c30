// The shelf details pane: a shelf shown (files, owner, sharing), the file
// buttons by selection and ownership, the shelf read back from the fields,
// and the user entries that stay right when the cache replaces its users.
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// As the base file ID this marks a file with no version on the server, which the pane lists as
// "New file".
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kAnn = 5, kBob = 9, kOld = 12;

// Each call builds a new list and hands it to the cache in place of the earlier one, so calling it
// again with a later stamp stands for a refresh. Every user is active except kOld.
void CacheUsers(CMOXClientDoc& doc, std::initializer_list<std::pair<uint32_t, const char*>> rows, double stamp) {
    auto* users = new CMOXUserDetailList();
    for (const auto& row : rows) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(row.first);
        user->m_userName = row.second;
        user->m_active = row.first != kOld;
        users->AddMOXUserDetailToList(user);
    }
    doc.ClientCache()->SetUserSummaryListCache(users, tmoxqtest::CacheStamp(stamp));
}

// ann is both in the list and the current user, so a shelf owned by kAnn is the user's own and one
// owned by kBob is somebody else's.
struct OfflineDoc {
    OfflineDoc() {
        CacheUsers(doc, {{kAnn, "ann"}, {kBob, "bob"}, {kOld, "old"}}, 100);
        auto* me = new CMOXUserDetail();
        me->SetDBRecordID(kAnn);
        me->m_userName = "ann";
        doc.ClientCache()->SetCurrentUserSummaryCache(me, tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

// Each entry of bases becomes one file, numbered from 1: {kNone, 4, 5} gives f1 as a new file, and
// f2 and f3 based on the server files 4 and 5. The caller owns the shelf.
std::unique_ptr<CMOXShelf> Shelf(uint32_t owner, int mode, std::initializer_list<uint32_t> shared,
                                 std::initializer_list<uint32_t> bases) {
    auto shelf = std::make_unique<CMOXShelf>();
    shelf->SetDBRecordID(3);
    shelf->m_name = "work";
    shelf->m_description = "the work";
    shelf->m_ownerUserID = owner;
    shelf->m_sharingMode = mode;
    // Positions count from 1, so count + 1 appends one ID after the last and keeps the order
    // given.
    for (uint32_t id : shared) shelf->m_sharedUserIDs.InsertItemsAt(1, shelf->m_sharedUserIDs.GetCount() + 1, &id);
    uint32_t n = 0;
    for (uint32_t base : bases) {
        auto* file = new CMOXShelfFile();
        file->SetDBRecordID(++n);
        file->SetRepositoryPath("Main");
        file->m_fileName = CZQString::fromUTF8(("f" + std::to_string(n)).c_str());
        file->m_baseFileID = base;
        shelf->m_files.AddMOXShelfFile(file);
    }
    return shelf;
}

// Leaves out hidden entries and marks checked ones with a star: a hidden ann and a checked bob
// give just "bob*".
QStringList Visible(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        if (!list.item(i)->isHidden())
            names << list.item(i)->text() + (list.item(i)->checkState() == Qt::Checked ? "*" : "");
    return names;
}

// Reads the array from 1 up to and including its count, to match how Shelf() fills it.
QList<uint32_t> Ids(const CMOXShelf& shelf) {
    QList<uint32_t> ids;
    for (uint32_t i = 1; i <= shelf.m_sharedUserIDs.GetCount(); ++i) {
        uint32_t id = 0;
        shelf.m_sharedUserIDs.FetchItemAt(i, &id);
        ids << id;
    }
    return ids;
}

}  // namespace

class CMOXShelfDetailsPaneTest : public QObject {
    Q_OBJECT

private slots:
    // A shelf shown: the files with their change kinds, the tab title, the
    // owner, and the buttons by selection and ownership.
    void shownShelfAndFileButtons() {
        // selected holds row numbers in the file list: 0 is the new file, 1 a changed one. View
        // and Differences want exactly one file, and Differences also a base version to compare
        // with. Ownership affects only Shelve: another user's shelf can still be unshelved, viewed
        // and compared.
        const struct Row {
            const char* name;
            uint32_t owner;
            std::vector<int> selected;
            bool shelve, unshelve, view, differences;
        } rows[] = {
            {"nothing selected", kAnn, {}, true, false, false, false},
            {"a new file", kAnn, {0}, true, true, true, false},
            {"a content change", kAnn, {1}, true, true, true, true},
            {"two files", kAnn, {0, 1}, true, true, false, false},
            {"another user's shelf", kBob, {1}, false, true, true, true},
        };
        for (const Row& row : rows) {
            OfflineDoc offline;
            CMOXShelfDetailsPane pane(nullptr);
            pane.Init(&offline.doc, CMOXShelfDetailsPane::ViewModeEditShelf);
            // The temporary shelf is freed at the end of this statement, so the pane must have
            // taken all it shows by then.
            pane.SetShelfToDialog("Main", *Shelf(row.owner, CMOXShelf::kNotShared, {}, {kNone, 4, 5}));
            QCOMPARE(pane.m_tabwidgetOptions->tabText(0), QStringLiteral("Files (3)"));
            QCOMPARE(pane.m_treewidgetFileContents->topLevelItem(0)->text(1), QStringLiteral("New file"));
            QCOMPARE(pane.m_treewidgetFileContents->topLevelItem(1)->text(1), QStringLiteral("Content change"));
            // Selecting the items is enough to update the buttons; no slot is called by hand.
            for (int r : row.selected) pane.m_treewidgetFileContents->topLevelItem(r)->setSelected(true);
            QVERIFY2(pane.m_buttonShelveFiles->isEnabled() == row.shelve, row.name);
            QVERIFY2(pane.m_buttonUnshelveFiles->isEnabled() == row.unshelve, row.name);
            QVERIFY2(pane.m_buttonViewFile->isEnabled() == row.view, row.name);
            QVERIFY2(pane.m_buttonDifferences->isEnabled() == row.differences, row.name);
        }
    }

    // Sharing shown and read back: the owner's and inactive users' entries
    // are hidden and never count; mode 1 shows and checks every entry; an
    // unchecked group is mode 0 whatever the radios say.
    void sharingShownAndReadBack() {
        // One pane goes through all the steps, so each state follows from the one before: a shelf
        // shared with bob, an emptied list, the group switched off, and last a second shelf loaded
        // over the first.
        OfflineDoc offline;
        CMOXShelfDetailsPane pane(nullptr);
        pane.Init(&offline.doc, CMOXShelfDetailsPane::ViewModeEditShelf);
        // Before any shelf is set, Init has already picked the current user as the owner.
        QCOMPARE(pane.m_comboOwner->currentText(), QStringLiteral("ann"));
        pane.SetShelfToDialog("Main", *Shelf(kAnn, CMOXShelf::kSharedWithListed, {kBob}, {}));
        QCOMPARE(pane.m_tabwidgetOptions->tabText(0), QStringLiteral("Files"));
        QVERIFY(pane.m_groupSharedUsers->isChecked());
        QVERIFY(pane.m_radioSelectedUsers->isChecked());
        // ann is hidden as the owner and old as inactive, which leaves bob, checked because the
        // shelf lists him.
        QCOMPARE(Visible(*pane.m_listwidgetAvailableUsers), QStringList{"bob*"});
        // The inactive user who owns nothing left the owner combo.
        QCOMPARE(pane.m_comboOwner->count(), 2);
        // The returned shelf belongs to the caller; the unique_ptr frees it, and each reset frees
        // the one before.
        std::unique_ptr<CMOXShelf> back(pane.GetShelfFromDialog());
        QCOMPARE(back->m_sharingMode, int(CMOXShelf::kSharedWithListed));
        QCOMPARE(Ids(*back), QList<uint32_t>{kBob});
        QCOMPARE(back->m_ownerUserID, kAnn);
        pane.m_editName->setText("  spaced  ");
        back.reset(pane.GetShelfFromDialog());
        // Spaces around the name are dropped when the shelf is read back.
        QCOMPARE(back->m_name, CZQString("spaced"));
        pane.m_buttonSelectNone->click();
        back.reset(pane.GetShelfFromDialog());
        // The mode comes from the group and the radio buttons, not from the list: with nobody
        // checked it is still sharing with listed users, only with no IDs.
        QCOMPARE(back->m_sharingMode, int(CMOXShelf::kSharedWithListed));
        QVERIFY(Ids(*back).isEmpty());
        pane.m_groupSharedUsers->setChecked(false);
        back.reset(pane.GetShelfFromDialog());
        QCOMPARE(back->m_sharingMode, int(CMOXShelf::kNotShared));

        pane.SetShelfToDialog("Main", *Shelf(kAnn, CMOXShelf::kSharedWithAll, {}, {}));
        QVERIFY(pane.m_radioAllUsers->isChecked());
        // In this mode the entries are a display only. Even the owner and the inactive user appear
        // checked, while the list itself cannot be changed.
        QVERIFY(!pane.m_listwidgetAvailableUsers->isEnabled());
        QCOMPARE(Visible(*pane.m_listwidgetAvailableUsers), (QStringList{"ann*", "bob*", "old*"}));
        back.reset(pane.GetShelfFromDialog());
        QCOMPARE(back->m_sharingMode, int(CMOXShelf::kSharedWithAll));
    }

    // The entries keep their users when the cache's user list is replaced
    // (the old records freed) while the pane is open.
    void usersSurviveTheCacheReplacingThem() {
        OfflineDoc offline;
        CMOXShelfDetailsPane pane(nullptr);
        pane.Init(&offline.doc, CMOXShelfDetailsPane::ViewModeShelveToNewShelf);
        QVERIFY(pane.m_editName->text().contains(" - "));
        // The new list has only ann, so bob and old are gone from the cache while the pane still
        // lists them. An entry holding a pointer to its old record would now point at freed
        // memory.
        CacheUsers(offline.doc, {{kAnn, "ann"}}, 200);
        pane.m_groupSharedUsers->setChecked(true);
        pane.m_radioSelectedUsers->setChecked(true);
        // Of the three entries only bob counts: ann is the owner and old is inactive, so both are
        // hidden and left out of the IDs.
        pane.m_buttonSelectAll->click();
        std::unique_ptr<CMOXShelf> back(pane.GetShelfFromDialog());
        QCOMPARE(back->m_ownerUserID, kAnn);
        QCOMPARE(Ids(*back), QList<uint32_t>{kBob});
        // Index 1 is bob, as the owner read back below confirms. The slot is then called directly,
        // so the test does not rely on which combo signal leads to it.
        pane.m_comboOwner->setCurrentIndex(1);
        pane.slotOwnerComboChanged(1);
        // The entries follow the owner: bob is now hidden and ann appears. She is unchecked,
        // because Select All passed over her while she was hidden.
        QCOMPARE(Visible(*pane.m_listwidgetAvailableUsers), QStringList{"ann"});
        back.reset(pane.GetShelfFromDialog());
        QCOMPARE(back->m_ownerUserID, kBob);
    }
};

TMOX_QTEST_CLASS(CMOXShelfDetailsPaneTest)
#include "CMOXShelfDetailsPane_test.moc"
