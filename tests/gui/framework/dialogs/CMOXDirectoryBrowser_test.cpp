// The local folder browser: the "Look in" combo box's path entries, the
// folder model's columns, listing and filtering over a small fixture folder
// (name patterns, file types, show all files, symbolic links and hidden
// files, a link to a folder outside), up one level at the root, opening
// links, the view switch and saved segments, the working-directory marks,
// and the selection turned into file-list entries.
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CMOXDirectoryComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXExtensionFilter.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

// The fixture: root/ with files, a hidden file, the metadata file and
// "vssver", a folder sub/ (with deeper/ and a folder named vssver), a link
// to a file and a link to a folder outside root; outside/ holds a link back
// up to root's parent, which a walk must not follow.
struct Fixture {
    // Both folders and the links live under this temporary directory. The tests declare the
    // Fixture before the document and the browser, so it is destroyed after them and the browser
    // does not lose its folder while it still exists.
    tmoxtest::TempDir dir;
    QString root, outside;
    Fixture() {
        // Every file holds the single byte "x", so all of them have the same size and checksum;
        // MakeWorkingDir relies on that when it records one checksum for two files. The folders
        // are made nowhere else, so dir.write has to create missing parents. The name "vssver" is
        // a file directly in root but a folder in sub, and the tests expect different treatment
        // for the two.
        for (const char* name : {"root/a.txt", "root/B.txt", "root/c.cpp", "root/.hidden", "root/.MyMOXServerInfo",
                                 "root/vssver", "root/sub/s1.txt", "root/sub/deeper/d1.txt", "root/sub/vssver/v.txt",
                                 "outside/o.txt"})
            dir.write(name, "x");
        root = QString::fromStdString(dir.file("root"));
        outside = QString::fromStdString(dir.file("outside"));
        // QFile::link takes the existing target first and the name of the new link second. The
        // targets are absolute paths, so the links resolve the same way from whichever folder the
        // browser stands in.
        QFile::link(root + "/a.txt", root + "/tofile");
        QFile::link(outside, root + "/tooutside");
        // The target holds outside/ itself, so a walk that followed this link would come round
        // again through outside/up/outside/up without end.
        QFile::link(QString::fromStdString(dir.path()), outside + "/up");
    }
};

// A shown browser on a folder with its listing loaded.
struct Shown {
    CMOXDirectoryBrowser browser;
    // The document is optional and is passed on as a plain pointer, so the caller keeps it alive
    // for the life of the browser. Its options have to be set before this constructor runs when a
    // test wants Init to pick them up.
    explicit Shown(const QString& folder, CMOXClientDoc* doc = nullptr) {
        browser.resize(500, 300);
        browser.show();
        browser.Init(doc, CZQStringFromQString(folder).GetSafeStringPtr());
        // The rows can arrive after Init returns, so this polls while events are processed. The
        // folder must therefore have at least one visible row under the starting filters, or the
        // wait times out. It waits for the first rows only; tests that need a particular entry
        // wait for it themselves.
        QTRY_VERIFY(!Names().isEmpty());
    }
    // The index belongs to the proxy model, not to the directory model below it. It is read anew
    // on each call because SetDirectory moves the view to another folder, and an index kept from
    // before would still describe the old one.
    QModelIndex Root() const { return browser.m_treeviewDirContents->rootIndex(); }
    // The shown rows' names in view order.
    QStringList Names() {
        // This is a snapshot without waiting. After a change of filter, folder or sort order,
        // callers put the call inside QTRY_COMPARE so that it is evaluated again until the rows
        // have settled.
        QStringList names;
        auto* proxy = browser.GetProxyModel();
        for (int row = 0; row < proxy->rowCount(Root()); ++row) names << proxy->index(row, 0, Root()).data().toString();
        return names;
    }
    // The comparison is exact, case included. A name that is not shown gives an invalid index,
    // whose data is an invalid QVariant and whose flags are empty, so a missing row reads as a
    // disabled one unless the caller first checks isValid.
    QModelIndex RowOf(const QString& name) {
        auto* proxy = browser.GetProxyModel();
        for (int row = 0; row < proxy->rowCount(Root()); ++row)
            if (proxy->index(row, 0, Root()).data().toString() == name) return proxy->index(row, 0, Root());
        return QModelIndex();
    }
    // The old selection is cleared first, so an empty list means nothing selected. Whole rows are
    // selected because selectedRows reports only rows selected in every column. The names must
    // already be listed, since an invalid index selects nothing.
    void Select(const QStringList& names) {
        QItemSelectionModel* selection = browser.m_treeviewDirContents->selectionModel();
        selection->clearSelection();
        for (const QString& name : names)
            selection->select(RowOf(name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // setChecked does not emit triggered, which a click in the menu would, so the slot is called
    // by name afterwards. Setting both actions first means the filter is rebuilt once from the
    // final pair. The call is direct within one thread, so the slot has finished when this
    // returns, though the rows may still be changing.
    void SetToggles(bool links, bool hidden) {
        browser.GetActions()->actionShowSymbolicLinks->setChecked(links);
        browser.GetActions()->actionShowHiddenFiles->setChecked(hidden);
        QMetaObject::invokeMethod(&browser, "slotResetFilterOptions");
    }
};

// The entries as "name flags version" lines (flags 1 for folders).
QStringList Entries(const CMOXFileList& list) {
    // The list counts from 1, so the loop runs up to and including GetCount; an empty list gives
    // no lines.
    QStringList lines;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* entry = list.FetchMOXFileListObjAt(i);
        QString line = ToQString(entry->m_name);
        // Any nonzero flags value is shown as a folder, and the version is added only when there
        // is one. A folder gives "sub [dir]", and a file recorded at version 3 gives "B.txt v3".
        if (entry->m_flags) line += QStringLiteral(" [dir]");
        if (!entry->m_version.IsEmpty()) line += " v" + ToQString(entry->m_version);
        lines << line;
    }
    return lines;
}

}  // namespace

// QtTest runs each private slot of a test class as a test of its own, so a helper has to stay out
// of that section, as MakeWorkingDir does further down.
class DirectoryComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Each part of an absolute path becomes an entry whose data is the path up to that part and
    // whose level is its depth. For "/Users/ann/src" the last entry is src=/Users/ann/src at level
    // 3, and it becomes the current one. An empty part ends the list, so "/a//b" stops at a, and a
    // path without a leading slash leaves just the root entry.
    void entriesFollowThePath() {
        const struct {
            const char* path;
            const char* entries;  // text=data:level, ...
            int current;
        } rows[] = {
            {"/", "/=/:0", 0},
            {"/Users/ann/src", "/=/:0 Users=/Users:1 ann=/Users/ann:2 src=/Users/ann/src:3", 3},
            {"/a//b", "/=/:0 a=/a:1", 1},
            {"rel/x", "/=/:0", 0},
            {"name", "/=/:0", 0},
        };
        // One combo box serves all rows, so each SetPath must replace the entries of the path
        // before it. Going from four entries back to two would expose any that were left behind.
        CMOXDirectoryComboBox combo;
        for (const auto& row : rows) {
            // SetPath reports success for the relative paths too, even though they add nothing
            // beyond the root.
            QVERIFY(combo.SetPath(QString::fromUtf8(row.path)));
            QStringList entries;
            for (int i = 0; i < combo.count(); ++i)
                entries << QStringLiteral("%1=%2:%3")
                               .arg(combo.itemText(i), combo.itemData(i, CMOXDirectoryComboBox::kPathRole).toString(),
                                    combo.itemData(i, CMOXDirectoryComboBox::kLevelRole).toString());
            QCOMPARE(entries.join(' '), QString::fromUtf8(row.entries));
            QCOMPARE(combo.currentIndex(), row.current);
        }
    }

    void choosingAnEntryGivesItsPathAndLevelsIndent() {
        CMOXDirectoryComboBox combo;
        combo.SetPath(QStringLiteral("/Users/ann/src"));
        // Index 0 is the root and index 1 is /Users, so index 2 is /Users/ann. The path is read
        // from the chosen entry and not from the text last given to SetPath.
        combo.setCurrentIndex(2);
        QCOMPARE(combo.GetPath(), QStringLiteral("/Users/ann"));
        QStyleOptionViewItem option;
        option.decorationSize = QSize(16, 16);
        // The indent is the entry's level times the icon width: src at level 3 with 16 pixel icons
        // gives 3 * 16 = 48, and the root at level 0 gives 0.
        QCOMPARE(CMOXDirectoryComboBoxItemDelegate::IndentFor(option, combo.model()->index(3, 0)), 48);
        QCOMPARE(CMOXDirectoryComboBoxItemDelegate::IndentFor(option, combo.model()->index(0, 0)), 0);
    }
};

class DirectoryBrowserListingTest : public QObject {
    Q_OBJECT

private slots:
    void modelColumns() {
        // Sizes round up to whole kilobytes, so 1 byte is already 1K and 1025 bytes are 2K, while
        // 0 and negative sizes give 0K. The large rows sit around 2 to the power 32 kilobytes: 4
        // << 40 bytes divided by 1024 is 4,294,967,296, one more than a 32-bit count can hold, so
        // the arithmetic must stay 64-bit throughout.
        const struct {
            qint64 bytes;
            const char* text;
        } rows[] = {{0, "0K"},
                    {1, "1K"},
                    {1024, "1K"},
                    {1025, "2K"},
                    {(qint64(4) << 40) - 1024, "4,294,967,295K"},
                    {qint64(4) << 40, "4,294,967,296K"},
                    {qint64(5) << 40, "5,368,709,120K"},
                    {-2048, "0K"}};
        for (const auto& row : rows) QCOMPARE(CMOXDirectoryModel::SizeText(row.bytes), QString::fromUtf8(row.text));
        CMOXDirectoryModel model;
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Last Modified"));
        // Rows have no header of their own; a valid value here would mean that the section number
        // is answered without looking at the orientation.
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    }

    // Folders first, then files ignoring case; the metadata file and
    // "vssver" never show; links and hidden files follow their toggles.
    void togglesDecideLinksAndHiddenFiles() {
        Fixture fixture;
        Shown shown(fixture.root);
        // A link sorts by what it points to: tooutside stands with the folders and tofile with the
        // files. The name .hidden comes before a.txt because of its leading dot, and B.txt falls
        // between a.txt and c.cpp because case is ignored. The two toggles are independent, so all
        // four combinations are listed.
        const struct {
            bool links, hidden;
            const char* names;
        } rows[] = {
            {false, false, "sub a.txt B.txt c.cpp"},
            {true, false, "sub tooutside a.txt B.txt c.cpp tofile"},
            {false, true, "sub .hidden a.txt B.txt c.cpp"},
            {true, true, "sub tooutside .hidden a.txt B.txt c.cpp tofile"},
        };
        // The same browser goes through all the combinations, so entries have to disappear as well
        // as appear: the third row removes the links that the second one added.
        for (const auto& row : rows) {
            shown.SetToggles(row.links, row.hidden);
            QTRY_COMPARE(shown.Names().join(' '), QString::fromUtf8(row.names));
        }
        shown.SetToggles(false, false);
        // With both toggles off, NoSymLinks is present and Hidden is absent. AllDirs exempts
        // folders from the name patterns, which is why folders stay listed when a pattern matches
        // none of them.
        QCOMPARE(shown.browser.GetDirectoryModel()->filter(),
                 QDir::Dirs | QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    }

    void namePatternsAndFileTypesFilterFilesOnly() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        CMOXExtensionFilterList filters;
        // The file type is put into the document's options before the browser is created, because
        // Init fills the files-of-type box from them.
        filters.AddFilter(new CMOXExtensionFilter("C++ Files", "*.cpp"));
        doc.GetUserOptions().SetExtensionFilters(filters);
        Shown shown(fixture.root, &doc);
        shown.SetToggles(false, false);
        CMOXComboBox* types = shown.browser.m_comboFilesOfType;
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), QStringLiteral("C++ Files (*.cpp)"));
        // With a document the first file type is already chosen at the start, so its pattern
        // applies before anything is typed. The folder sub stays although it does not match *.cpp.
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub c.cpp"));
        // Index -1 means that no type is chosen, which leaves the typed pattern as the only
        // filter. Without this step the listing would hold c.cpp as well as a.txt.
        types->setCurrentIndex(-1);
        shown.browser.m_editFileName->setText(QStringLiteral("a*"));
        QMetaObject::invokeMethod(shown.browser.m_editFileName, "returnPressed");
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub a.txt"));
        types->setCurrentIndex(0);
        // Setting the index from code does not emit activated, which a user's choice does, so the
        // slot is called directly. The two sources are joined: "a*" brings in a.txt and "*.cpp"
        // brings in c.cpp, while B.txt matches neither.
        QMetaObject::invokeMethod(&shown.browser, "slotResetNameFilterOptions");
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub a.txt c.cpp"));
    }

    // The file-name box holds a pattern, a path included: confirmed with
    // Return, it filters the shown folder's files by that text (no name
    // holds a "/", so only the folders stay) and selects nothing.
    void aTypedPathIsAPattern() {
        Fixture fixture;
        Shown shown(fixture.root);
        shown.SetToggles(false, false);
        QTRY_COMPARE(shown.Names().join(QLatin1Char(' ')), QStringLiteral("sub a.txt B.txt c.cpp"));
        QTest::keyClicks(shown.browser.m_editFileName, QStringLiteral("sub/s1.txt"));
        QTest::keyClick(shown.browser.m_editFileName, Qt::Key_Return);
        // The text reaches the model as one pattern with its slash intact; it is not split into a
        // folder and a name. The folder shown stays the same, as the later check of
        // CurrentDirectory confirms, even though sub/s1.txt exists on disk.
        QCOMPARE(shown.browser.GetDirectoryModel()->nameFilters(), QStringList{QStringLiteral("sub/s1.txt")});
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub"));
        QCOMPARE(ToQString(shown.browser.CurrentDirectory()), QDir::toNativeSeparators(fixture.root));
        QVERIFY(shown.browser.m_treeviewDirContents->selectionModel()->selectedRows().isEmpty());
    }

    // Typing the name of an entry into the file-name box selects nothing:
    // the box is a pattern, applied when Return is pressed, when the box is
    // left (Tab) or when a file type is chosen (with the type's patterns);
    // the folders stay, and the selection is still empty.
    void typingANameSelectsNothing() {
        const struct {
            const char* name;
            Qt::Key key;  // pressed in the box; Key_Down: the first type picked in the files-of-type list
            const char* shown;
        } rows[] = {
            {"Return", Qt::Key_Return, "sub a.txt"},
            {"the box left", Qt::Key_Tab, "sub a.txt"},
            {"a file type chosen", Qt::Key_Down, "sub a.txt c.cpp"},
        };
        // Each row builds its own fixture, document and browser, so no pattern or selection left
        // by one way of confirming can help the next one pass.
        for (const auto& row : rows) {
            Fixture fixture;
            CMOXClientDoc doc(true);
            CMOXExtensionFilterList filters;
            filters.AddFilter(new CMOXExtensionFilter("C++ Files", "*.cpp"));
            doc.GetUserOptions().SetExtensionFilters(filters);
            Shown shown(fixture.root, &doc);
            shown.SetToggles(false, false);
            CMOXComboBox* types = shown.browser.m_comboFilesOfType;
            // The first type would otherwise be active and hide a.txt and B.txt. Clearing it and
            // applying the empty result gives an unfiltered listing to start from, and the later
            // check that nameFilters is empty while typing depends on that.
            types->setCurrentIndex(-1);
            QMetaObject::invokeMethod(&shown.browser, "slotResetNameFilterOptions");
            QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub a.txt B.txt c.cpp"));
            // The Tab row needs real keyboard focus, because the pattern is applied when the box
            // loses it. A widget gets focus only in an active window, so the window is activated
            // and waited for first.
            shown.browser.activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(&shown.browser), row.name);
            QLineEdit* box = shown.browser.m_editFileName;
            box->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY2(box->hasFocus(), row.name);
            QItemSelectionModel* selection = shown.browser.m_treeviewDirContents->selectionModel();
            QSignalSpy valid(&shown.browser, &CMOXDirectoryBrowser::signalHasValidSelection);
            // All emissions since the spy was made are examined, not just the last. A selection
            // that was made while typing and then dropped again would end on false and go
            // unnoticed otherwise.
            const auto anySelection = [&valid] {
                for (const QList<QVariant>& emitted : valid)
                    if (emitted.at(0).toBool()) return true;
                return false;
            };
            QTest::keyClicks(box, QStringLiteral("a.txt"));
            QVERIFY2(!anySelection(), row.name);
            QVERIFY2(selection->selectedRows().isEmpty(), row.name);
            // After the last letter, and before the box is confirmed, the model must still be
            // unfiltered: typing alone applies nothing.
            QVERIFY2(shown.browser.GetDirectoryModel()->nameFilters().isEmpty(), row.name);
            if (row.key == Qt::Key_Down) {
                // The type chosen in the combo box's list with the mouse.
                types->showPopup();
                // The click goes to the viewport of the popup's list, because that is the widget
                // which receives mouse events in an item view. Choosing this way makes the combo
                // box emit its signals as for a user, which setCurrentIndex would not do in full.
                QAbstractItemView* list = types->view();
                QTRY_VERIFY2(list->isVisible(), row.name);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(0, 0)).center());
                // The popup closes after the choice, so the test waits for that before it looks at
                // the listing.
                QTRY_VERIFY2(!list->isVisible(), row.name);
            } else {
                QTest::keyClick(box, row.key);
            }
            QTRY_COMPARE(shown.Names().join(' '), QString::fromLatin1(row.shown));
            // The typed text comes first among the patterns whichever way it was applied; in the
            // file type row "*.cpp" joins it, which is why c.cpp shows there. The wait above has
            // already failed the test if no pattern arrived, so first is not called on an empty
            // list.
            QVERIFY2(shown.browser.GetDirectoryModel()->nameFilters().first() == QStringLiteral("a.txt"), row.name);
            QVERIFY2(!anySelection(), row.name);
            QVERIFY2(selection->selectedRows().isEmpty(), row.name);
            QCOMPARE(ToQString(shown.browser.CurrentDirectory()), fixture.root);
        }
    }

    void theDocumentsDefaultsSetTheToggles() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        // This is a copy of the defaults, so changing it has no effect until SetDialogDefaults
        // puts it back. That has to happen before the browser is created.
        CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kAddShowAllFiles, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddShowSymLinks, 0);
        defaults.SetValue(CMOXDialogDefaults::kAddShowHiddenFiles, 1);
        doc.GetUserOptions().SetDialogDefaults(defaults);
        Shown shown(fixture.root, &doc);
        QVERIFY(shown.browser.GetActions()->actionShowAllFiles->isChecked());
        QVERIFY(!shown.browser.GetActions()->actionShowSymbolicLinks->isChecked());
        // SetToggles is not called here, so the listing itself proves that the defaults reached
        // the filter and not just the check marks: .hidden is there and the two links are not.
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub .hidden a.txt B.txt c.cpp"));
    }

    void upOneLevelStopsAtTheRoot() {
        Fixture fixture;
        Shown shown(fixture.root + "/sub");
        QVERIFY(shown.browser.m_buttonUpFolder->isEnabled());
        shown.browser.m_buttonUpFolder->click();
        QCOMPARE(ToQString(shown.browser.CurrentDirectory()), fixture.root);
        // The combo box has to follow the button. If only the view moved, the "Look in" path would
        // still name sub.
        QCOMPARE(shown.browser.m_comboFolderSelect->GetPath(), fixture.root);
        // The root has no parent, so the button is disabled there and cannot be used to leave it.
        shown.browser.SetDirectory(QStringLiteral("/"));
        QVERIFY(!shown.browser.m_buttonUpFolder->isEnabled());
    }

    void doubleClickOpensFoldersAndLinkTargets() {
        Fixture fixture;
        Shown shown(fixture.root);
        shown.SetToggles(true, false);
        QTRY_VERIFY(shown.RowOf("tofile").isValid());
        QList<QFileInfo> files;
        connect(&shown.browser, &CMOXDirectoryBrowser::signalFileDoubleClicked,
                [&files](const QFileInfo& info) { files << info; });
        // The view's signal is emitted directly, which tests the browser's handler without
        // depending on mouse positions or the double-click interval.
        emit shown.browser.m_treeviewDirContents->doubleClicked(shown.RowOf("tofile"));
        QCOMPARE(files.size(), 1);
        // A link to a file is reported under its own path and not that of a.txt, which it points
        // to. A link to a folder is resolved instead: the browser moves to the target's path, not
        // to root/tooutside.
        QCOMPARE(files[0].filePath(), fixture.root + "/tofile");
        emit shown.browser.m_treeviewDirContents->doubleClicked(shown.RowOf("tooutside"));
        QCOMPARE(ToQString(shown.browser.CurrentDirectory()), fixture.outside);
        shown.browser.SetDirectory(fixture.root);
        QTRY_VERIFY(shown.RowOf("sub").isValid());
        // An index found through the tree view's root is valid for the list view as well, because
        // both views show the same proxy model.
        emit shown.browser.m_listviewDirContents->doubleClicked(shown.RowOf("sub"));
        QCOMPARE(ToQString(shown.browser.CurrentDirectory()), fixture.root + "/sub");
    }

    // Return opens the one selected folder; with a file or two rows it goes on.
    void returnOpensOnlyOneSelectedFolder() {
        Fixture fixture;
        Shown shown(fixture.root);
        const struct {
            QStringList selected;
            bool opens;
        } rows[] = {{{"sub"}, true}, {{"a.txt"}, false}, {{"sub", "a.txt"}, false}};
        for (const auto& row : rows) {
            // The first row leaves the browser in sub, so each pass starts by going back and
            // waiting until sub is listed again; otherwise Select would find nothing to select.
            shown.browser.SetDirectory(fixture.root);
            QTRY_VERIFY(shown.RowOf("sub").isValid());
            shown.Select(row.selected);
            shown.browser.m_treeviewDirContents->setFocus();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // The event is delivered straight to the browser, so the result does not depend on the
            // window being active. For the rows that should not open anything the folder must
            // remain root, and the comparison with root/sub is then false.
            QCoreApplication::sendEvent(&shown.browser, &key);
            QCOMPARE(ToQString(shown.browser.CurrentDirectory()) == fixture.root + "/sub", row.opens);
        }
    }

    void selectionSignals() {
        Fixture fixture;
        Shown shown(fixture.root);
        shown.SetToggles(true, false);
        QTRY_VERIFY(shown.RowOf("tooutside").isValid());
        QSignalSpy valid(&shown.browser, &CMOXDirectoryBrowser::signalHasValidSelection);
        QSignalSpy folder(&shown.browser, &CMOXDirectoryBrowser::signalHasDirectoryItemSelected);
        // A link to a folder counts as a valid selection but not as a folder, in line with the
        // file lists, where links are entries of their own. With nothing selected both signals
        // carry false.
        const struct {
            QStringList selected;
            bool valid, folder;
        } rows[] = {{{"sub"}, true, true}, {{"tooutside"}, true, false}, {{"a.txt"}, true, false}, {{}, false, false}};
        for (const auto& row : rows) {
            shown.Select(row.selected);
            QMetaObject::invokeMethod(&shown.browser, "slotSelectionChanged");
            // Changing the selection may already have emitted these signals several times, so only
            // the last value counts; the explicit call of the slot makes sure that there is one.
            QCOMPARE(valid.last().at(0).toBool(), row.valid);
            QCOMPARE(folder.last().at(0).toBool(), row.folder);
        }
    }

    void viewSwitchAndSavedSegments() {
        Fixture fixture;
        Shown shown(fixture.root);
        CMOXActions* actions = shown.browser.GetActions();
        // The count covers every action of the menu, separators included, so adding or removing
        // either changes it.
        QCOMPARE(shown.browser.GetViewMenu()->actions().size(), 6);
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*actions), QStringList());
        actions->actionViewDetails->trigger();
        // Page 0 of the stack is the list view and page 1 is the details view. The two actions
        // exclude each other, so both check marks are tested after each switch.
        QCOMPARE(shown.browser.m_stackFileView->currentIndex(), 1);
        QVERIFY(actions->actionViewDetails->isChecked() && !actions->actionViewList->isChecked());
        actions->actionShowAllFiles->setChecked(false);
        shown.SetToggles(true, true);
        CZQString text;
        shown.browser.AppendConfiguration(text);
        // The text ends in four segments. The first is the view, 1 for details; the 0 is show all
        // files, switched off above; the last two are the links and hidden files toggles, both on.
        // The closing bar matters to the split below.
        QVERIFY2(ToQString(text).endsWith("|1|0|1|1|"), text.GetSafeStringPtr());
        actions->actionViewList->trigger();
        QCOMPARE(shown.browser.m_stackFileView->currentIndex(), 0);
        QVERIFY(actions->actionViewList->isChecked() && !actions->actionViewDetails->isChecked());

        Shown restored(fixture.root);
        const QString saved = ToQString(text);
        const QStringList parts = saved.split('|');
        const int n = parts.size();  // the last part is empty
        // Because the text ends in a bar, the last part, n - 1, is empty. Parts n - 4 to n - 2 are
        // the three toggles, passed here as literals, and part n - 5 is the view. What comes
        // before is joined again with its closing bar, since it contains bars of its own and
        // RestoreConfiguration takes it as one string.
        restored.browser.RestoreConfiguration(CZQStringFromQString(parts.mid(0, n - 5).join('|') + '|'),
                                              CZQStringFromQString(parts[n - 5]), "0", "1", "1");
        QCOMPARE(restored.browser.m_stackFileView->currentIndex(), 1);
        QVERIFY(restored.browser.GetActions()->actionShowHiddenFiles->isChecked());
        QTRY_VERIFY(restored.RowOf(".hidden").isValid());
        // The stack has pages 0 and 1, so the saved view "2" matches neither and the current page
        // stays. The first argument is empty here, and the call must cope with that too.
        restored.browser.RestoreConfiguration("", "2", "0", "1", "1");
        QCOMPARE(restored.browser.m_stackFileView->currentIndex(), 1);
    }
};

class DirectoryBrowserFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Folders give an entry of their own before their files, subfolders
    // follow their parent's files, links are entries and never walked.
    void selectedFilesAndFolders() {
        Fixture fixture;
        // Folders are expanded only when the browser has a document, so one is needed here even
        // though nothing is set in it.
        CMOXClientDoc doc(true);
        Shown shown(fixture.root, &doc);
        shown.SetToggles(true, false);
        QTRY_VERIFY(shown.RowOf("tooutside").isValid());
        // Names are relative to the shown folder, so files below sub keep the "sub/" prefix.
        // Without recursion sub gives its own entry and its direct files but nothing for deeper.
        // The folder sub/vssver is walked like any other, although a file named vssver does not
        // become an entry.
        const struct {
            QStringList selected;
            bool recursive, folderEntries;
            const char* entries;
        } rows[] = {
            {{"a.txt", "tofile"}, true, true, "a.txt|tofile"},
            {{"sub"}, false, true, "sub [dir]|sub/s1.txt"},
            {{"sub"}, true, true,
             "sub [dir]|sub/s1.txt|sub/deeper [dir]|sub/deeper/d1.txt|sub/vssver [dir]|sub/vssver/v.txt"},
            {{"sub"}, true, false, "sub/s1.txt|sub/deeper/d1.txt|sub/vssver/v.txt"},
            {{"tooutside"}, true, true, "tooutside"},
        };
        for (const auto& row : rows) {
            shown.Select(row.selected);
            CMOXFileList list;
            shown.browser.GetSelectedFiles(row.recursive, true, row.folderEntries, nullptr, list);
            QCOMPARE(Entries(list).join('|'), QString::fromUtf8(row.entries));
            // The working folder of each entry is the shown folder, even for sub/deeper/d1.txt.
            // Together with the relative name it leads back to the file, so the two must be
            // measured from the same folder.
            for (uint32_t i = 1; i <= list.GetCount(); ++i)
                QCOMPARE(ToQString(*list.FetchMOXFileListObjAt(i)->GetCheckoutWorkDir()), fixture.root);
        }
    }

    // The mainline's exclusions skip a subfolder with its subtree, never the
    // selected folder itself.
    void exclusionsSkipSubfoldersOnly() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        Shown shown(fixture.root, &doc);
        CMOXMainlineOptions options;
        // The semicolon separates two names. Both match a folder in the fixture, but sub was
        // picked by the user and stays; deeper is met during the walk and is dropped together with
        // d1.txt, while sub/vssver is still walked.
        QVERIFY(options.GetFileExclusionManager().SetExcludedFileAndDirNames("sub;deeper"));
        shown.Select({"sub"});
        CMOXFileList list;
        shown.browser.GetSelectedFiles(true, true, true, &options, list);
        QCOMPARE(Entries(list).join('|'), QStringLiteral("sub [dir]|sub/s1.txt|sub/vssver [dir]|sub/vssver/v.txt"));
    }

    // A folder selected from above the walk: the link in outside/ back up the
    // tree is listed as a file entry, not followed.
    void aLinkBackUpIsNotFollowed() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        // The browser stands on the parent of root and outside, which is exactly where outside/up
        // points. Following the link would list the shown folder again from within itself.
        Shown shown(QString::fromStdString(fixture.dir.path()), &doc);
        shown.SetToggles(true, false);
        QTRY_VERIFY(shown.RowOf("outside").isValid());
        shown.Select({"outside"});
        CMOXFileList list;
        shown.browser.GetSelectedFiles(true, true, true, nullptr, list);
        QCOMPARE(Entries(list).join('|'), QStringLiteral("outside [dir]|outside/o.txt|outside/up"));
    }

    void withoutADocumentFoldersAddNothing() {
        Fixture fixture;
        Shown shown(fixture.root);
        // The file still gives its entry without a document. The folder gives neither its own
        // entry nor those of its files, although folder entries and recursion are both asked for.
        shown.Select({"sub", "a.txt"});
        CMOXFileList list;
        shown.browser.GetSelectedFiles(true, true, true, nullptr, list);
        QCOMPARE(Entries(list).join('|'), QStringLiteral("a.txt"));
    }

    void metadataFileAndVssverNeverBecomeEntries() {
        Fixture fixture;
        // This browser is neither shown nor initialised: building an entry from a file's details
        // needs no listing and no document.
        CMOXDirectoryBrowser browser;
        // Null is the answer for a file that must not enter the list, so callers have to test the
        // result before they use it.
        for (const char* name : {".MyMOXServerInfo", "vssver"})
            QVERIFY(!browser.BuildMOXFileListObjFromQFileInfo(QFileInfo(fixture.root + "/" + name), "", "", nullptr,
                                                              false));
        // The caller owns the returned object, hence the unique_ptr. The name is cut relative to
        // the folder given as the third argument, while the repository is stored as passed: it
        // stays Main/r and is not extended by sub/deeper.
        std::unique_ptr<CMOXFileListObj> entry(browser.BuildMOXFileListObjFromQFileInfo(
            QFileInfo(fixture.root + "/sub/deeper/d1.txt"), "Main/r", CZQStringFromQString(fixture.root), nullptr,
            false));
        QCOMPARE(ToQString(entry->m_name), QStringLiteral("sub/deeper/d1.txt"));
        QCOMPARE(ToQString(entry->m_repositoryPath), QStringLiteral("Main/r"));
    }
};

class DirectoryBrowserWorkingDirTest : public QObject {
    Q_OBJECT

private:
    // root/ a working directory of Main on branch main for this computer,
    // its metadata listing a.txt and B.txt (B.txt then changed on disk).
    static void MakeWorkingDir(CMOXClientDoc& doc, const Fixture& fixture) {
        // The description must equal the one in the mapping added below; that match is what makes
        // the mapping belong to this computer.
        doc.Comms()->SetClientDescription("host");
        auto* folders = new CMOXWorkingDirList;
        folders->AddMOXWorkingDirListObjToList(
            new CMOXWorkingDirListObj("Main", 1, "host", CZQStringFromQString(fixture.root), true), false, false);
        doc.ClientCache()->GetClientCache().SetWorkingDirectories(folders);
        const CZQString root = CZQStringFromQString(fixture.root);
        CMOXClientHiddenFile metadata(root);
        // Inside a helper QVERIFY records the failure and returns from the helper only, so the
        // calling test goes on with a working directory that is half set up. The first failure
        // reported is then the one to look at.
        QVERIFY(metadata.CreateHiddenFile("main", "Main", "", CMOXClientHiddenFile::kNoId));
        for (const char* name : {"a.txt", "B.txt"}) {
            const QString path = fixture.root + "/" + name;
            CVRDateTime modified;
            // The time is read back from the file itself, so the record agrees with the disk in
            // both time and checksum. That is what lets a.txt count as unchanged.
            CMOXFileListObj::GetModifiedTimestampForLocalFile(CZQStringFromQString(path), modified, enumMOXFileType(0));
            const CZQString version("3");
            QVERIFY(metadata.UpdateServerFileInfo(name, 0x8CDC1683u /* crc of "x" */, modified, &version));
        }
        // B.txt changed since, its time older than the recorded one.
        const std::string changed = fixture.dir.write("root/B.txt", "changed");
        struct stat info {};
        QVERIFY(::stat(changed.c_str(), &info) == 0);
        // The time is set after the write, since writing would renew it. Being 100 seconds earlier
        // than the file's current time, it shows that a change is recognised by a different time
        // or content and not just by a newer time.
        const struct timeval times[2] = {{info.st_mtime - 100, 0}, {info.st_mtime - 100, 0}};
        QVERIFY(::utimes(changed.c_str(), times) == 0);
    }

private slots:
    void controlledFilesGrayedOrHidden() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        // The mapping and the metadata are in place before the browser exists, so the folder is
        // judged as a working directory the first time it is looked at.
        MakeWorkingDir(doc, fixture);
        Shown shown(fixture.root, &doc);
        QSignalSpy viewing(&shown.browser, &CMOXDirectoryBrowser::signalViewingWorkingDir);
        shown.browser.GetActions()->actionShowAllFiles->setChecked(true);
        // The third mode applies to controlled files while show all files is on and the fourth
        // while it is off. So a.txt is first gray, then gone, whereas c.cpp, which the metadata
        // does not list, follows the first two modes and stays normal.
        shown.browser.SetShowAllOptions(DirectoryBrowserShowNormal, DirectoryBrowserShowNormal,
                                        DirectoryBrowserShowGrayed, DirectoryBrowserHide, "", "", nullptr, nullptr);
        QTRY_VERIFY(shown.RowOf("c.cpp").isValid());
        QCOMPARE(shown.RowOf("a.txt").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        QVERIFY(shown.RowOf("c.cpp").data(Qt::ForegroundRole).value<QColor>() != QColor(Qt::gray));
        // Several rows have been drawn by now, but the folder is reported once, with its branch
        // first and its repository second.
        QCOMPARE(viewing.size(), 1);
        QCOMPARE(viewing[0].at(0).toString(), QStringLiteral("main"));
        QCOMPARE(viewing[0].at(1).toString(), QStringLiteral("Main"));
        // Unlike setChecked, trigger both flips the check mark and emits triggered, so the browser
        // applies the other pair of modes without further help. B.txt disappears with a.txt: it is
        // changed but still controlled.
        shown.browser.GetActions()->actionShowAllFiles->trigger();
        QTRY_COMPARE(shown.Names().join(' '), QStringLiteral("sub tooutside .hidden c.cpp tofile"));
    }

    // The add-to-shelf modes: in a working directory of the shelf's branch
    // only changed and new files are enabled; another branch (case counts)
    // disables them all.
    void shelfModesDisableByBranchAndCode() {
        // The two rows differ only in the case of the branch name. On main, a.txt is unchanged and
        // disabled, while the changed B.txt and the new c.cpp can be chosen. Against "Main" the
        // folder belongs to another branch, so even those two are disabled.
        const struct {
            const char* branch;
            const char* enabled;
        } rows[] = {{"main", "B.txt c.cpp"}, {"Main", ""}};
        for (const auto& row : rows) {
            Fixture fixture;
            CMOXClientDoc doc(true);
            MakeWorkingDir(doc, fixture);
            Shown shown(fixture.root, &doc);
            CAdvDynamicArray codes(4);
            // Each code is appended behind the ones before it. The array is handed over by pointer
            // and limits which states of a controlled file are enabled.
            for (uint32_t code : {2u, 3u, 4u, 7u, 8u, 0u}) codes.InsertItemsAt(1, LArray::index_Last, &code);
            shown.browser.GetActions()->actionShowAllFiles->setChecked(true);
            shown.browser.SetShowAllOptions(DirectoryBrowserShowDisabled, DirectoryBrowserHide,
                                            DirectoryBrowserShowDisabled, DirectoryBrowserHide, "Main", row.branch,
                                            &codes, nullptr);
            QStringList enabled;
            // Missing rows have no flags and would count as disabled, so the expected names also
            // prove that B.txt and c.cpp are listed.
            for (const char* name : {"a.txt", "B.txt", "c.cpp"})
                if (shown.RowOf(name).flags() & Qt::ItemIsEnabled) enabled << name;
            QCOMPARE(enabled.join(' '), QString::fromUtf8(row.enabled));
        }
    }

    // The folder cache reports each newly entered folder once.
    void enteringAnotherFolderReportsAgain() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        MakeWorkingDir(doc, fixture);
        Shown shown(fixture.root, &doc);
        shown.browser.SetShowAllOptions(DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed,
                                        DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed, "", "", nullptr,
                                        nullptr);
        QSignalSpy viewing(&shown.browser, &CMOXDirectoryBrowser::signalViewingWorkingDir);
        // Asking for the foreground colour is what a view does when it draws a row, and it is this
        // question that makes the browser inspect the folder. No real painting is needed.
        const auto paint = [&shown](const char* name) { shown.RowOf(name).data(Qt::ForegroundRole); };
        paint("a.txt");
        paint("c.cpp");
        QCOMPARE(viewing.size(), 1);
        QCOMPARE(viewing[0].at(0).toString(), QStringLiteral("main"));
        shown.browser.SetDirectory(fixture.root + "/sub");
        QTRY_VERIFY(shown.RowOf("s1.txt").isValid());
        paint("s1.txt");
        QCOMPARE(viewing.size(), 2);
        // The folder sub holds no metadata of its own, so it is reported with an empty branch. An
        // empty QString compares equal to a null one here.
        QCOMPARE(viewing[1].at(0).toString(), QString());
        // All four modes are grayed in this test, so the colour does not depend on whether the
        // file counts as controlled or outside.
        QCOMPARE(shown.RowOf("s1.txt").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        paint("s1.txt");
        QCOMPARE(viewing.size(), 2);
    }

    // A folder judged while this computer's mappings cannot be read is an
    // outside folder, looked at and reported once, until another folder is
    // inspected; back in it, it is judged again.
    void aFolderJudgedWithoutTheMappingsStaysUntilAnotherIsInspected() {
        Fixture fixture;
        // The document has no mappings at this point; they are added only after the folder has
        // been judged once.
        CMOXClientDoc doc(true);
        Shown shown(fixture.root, &doc);
        shown.browser.SetShowAllOptions(DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed,
                                        DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed, "", "", nullptr,
                                        nullptr);
        QSignalSpy viewing(&shown.browser, &CMOXDirectoryBrowser::signalViewingWorkingDir);
        const auto paint = [&shown](const char* name) { return shown.RowOf(name).data(Qt::ForegroundRole); };
        paint("a.txt");
        paint("c.cpp");
        QCOMPARE(viewing.size(), 1);
        QCOMPARE(viewing[0].at(0).toString(), QString());
        // The folder has become a working directory of main, yet the next question is answered
        // from the earlier judgement: still one report. Going to sub and asking about s1.txt
        // replaces the remembered folder, and coming back to root then gives the third report,
        // this time with main.
        MakeWorkingDir(doc, fixture);
        paint("a.txt");
        QCOMPARE(viewing.size(), 1);
        shown.browser.SetDirectory(fixture.root + "/sub");
        QTRY_VERIFY(shown.RowOf("s1.txt").isValid());
        paint("s1.txt");
        QCOMPARE(viewing.size(), 2);
        shown.browser.SetDirectory(fixture.root);
        // The wait comes first because the rows of root are listed anew; an invalid index would
        // give no colour and would not cause the folder to be inspected.
        QTRY_VERIFY(shown.RowOf("a.txt").isValid());
        QCOMPARE(paint("a.txt").value<QColor>(), QColor(Qt::gray));
        QCOMPARE(viewing.size(), 3);
        QCOMPARE(viewing[2].at(0).toString(), QStringLiteral("main"));
    }

    // While the server will not give this computer's mappings, the rows of
    // one folder ask for them once, not once for each row and repaint.
    void unreadableMappingsAreAskedForOncePerFolder() {
        // The record has to exist before the server starts, because its arguments tell the server
        // to write down the requests that are counted at the end.
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--fault", "error-type=1635"});
        tmoxtest::DevServer server;
        QVERIFY2(server.Start(args), server.error().c_str());
        Fixture fixture;
        CMOXClientDoc doc(true);
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        Shown shown(fixture.root, &doc);
        shown.browser.SetShowAllOptions(DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed,
                                        DirectoryBrowserShowGrayed, DirectoryBrowserShowGrayed, "", "", nullptr,
                                        nullptr);
        // Three passes over three files, each asking for colour and flags, make 18 questions about
        // one folder. Only the first may reach the server, so a failed answer has to be remembered
        // just like a good one.
        for (int repaint = 0; repaint < 3; ++repaint)
            for (const char* name : {"a.txt", "B.txt", "c.cpp"}) {
                shown.RowOf(name).data(Qt::ForegroundRole);
                shown.RowOf(name).flags();
            }
        QCOMPARE(record.Count(CMOXRequestGetWorkingDirectories::kType), size_t(1));
    }

    // Outside files disabled: with no branch structure loaded the branch and
    // repository lookups find nothing, so a file in a subfolder of a
    // recursive mapping stays enabled unless a branch filter is set; a
    // folder no mapping covers is disabled.
    void outsideFilesWithNoBranchesLoaded() {
        // In the first row s1.txt lies below a mapped folder and nothing is asked about its
        // branch, so it stays enabled. The second row asks for main, which cannot be confirmed
        // without the branches, so the file is disabled. In the third row no mapping covers the
        // folder, and that alone is enough.
        const struct {
            const char* folder;
            const char* repository;
            const char* branch;
            const char* file;
            bool enabled;
        } rows[] = {{"root/sub", "", "", "s1.txt", true},
                    {"root/sub", "Main", "main", "s1.txt", false},
                    {"outside", "", "", "o.txt", false}};
        for (const auto& row : rows) {
            Fixture fixture;
            CMOXClientDoc doc(true);
            MakeWorkingDir(doc, fixture);
            // The mapping is made on root while the browser opens the folder of the row, so sub is
            // reached through its parent's mapping and outside lies beyond it.
            Shown shown(QString::fromStdString(fixture.dir.file(row.folder)), &doc);
            shown.browser.SetShowAllOptions(DirectoryBrowserShowDisabled, DirectoryBrowserShowDisabled,
                                            DirectoryBrowserShowNormal, DirectoryBrowserShowNormal, row.repository,
                                            row.branch, nullptr, nullptr);
            QTRY_VERIFY(shown.RowOf(row.file).isValid());
            QVERIFY2(bool(shown.RowOf(row.file).flags() & Qt::ItemIsEnabled) == row.enabled,
                     (std::string(row.folder) + " " + row.branch).c_str());
        }
    }

    void sameModesStillReplaceTheOptions() {
        Fixture fixture;
        Shown shown(fixture.root);
        CMOXMainlineOptions options;
        shown.browser.SetShowAllOptions(DirectoryBrowserShowNormal, DirectoryBrowserShowNormal,
                                        DirectoryBrowserShowNormal, DirectoryBrowserShowNormal, "", "", nullptr,
                                        &options);
        QVERIFY(shown.browser.GetProxyModel()->GetExclusionOptions());
        // The four modes equal those of the call before, and only the options pointer differs. A
        // shortcut that returns early when the modes are unchanged would keep the old exclusions
        // in force.
        shown.browser.SetShowAllOptions(DirectoryBrowserShowNormal, DirectoryBrowserShowNormal,
                                        DirectoryBrowserShowNormal, DirectoryBrowserShowNormal, "", "", nullptr,
                                        nullptr);
        QVERIFY(!shown.browser.GetProxyModel()->GetExclusionOptions());
    }

    void shelvableFilesAreChangedOrNew() {
        Fixture fixture;
        CMOXClientDoc doc(true);
        MakeWorkingDir(doc, fixture);
        Shown shown(fixture.root, &doc);
        shown.Select({"a.txt", "B.txt", "c.cpp"});
        // The branch is passed in and written back: the starting value "other" makes it visible
        // that the call replaces it with the branch of the working directory.
        CZQString branch("other");
        CMOXFileList list;
        shown.browser.GetSelectedShelvableFiles(false, false, nullptr, branch, list);
        QCOMPARE(ToQString(branch), QStringLiteral("main"));
        // a.txt was selected as well but is unchanged and therefore left out. B.txt carries
        // version 3 from the metadata, while c.cpp is new and has no version.
        QCOMPARE(Entries(list).join('|'), QStringLiteral("B.txt v3|c.cpp"));
        QCOMPARE(ToQString(list.FetchMOXFileListObjAt(1)->m_repositoryPath), QStringLiteral("Main"));
    }
};

class DirectoryBrowserSortTest : public QObject {
    Q_OBJECT

private slots:
    // Folders first in ascending order; equal sizes in name order whatever
    // the case; a secondary key in the other order only breaks name ties.
    void sortKeys() {
        tmoxtest::TempDir dir;
        for (const char* name : {"B.txt", "a.txt", "zdir/f"}) dir.write(name, "x");
        // This is the only file of a different size: 3000 bytes against 1 byte for a.txt and
        // B.txt. Those two tie when sorted by size, so their order shows how ties are broken.
        dir.write("big.txt", std::string(3000, 'y'));
        Shown shown(QString::fromStdString(dir.path()));
        CMOXTreeView* view = shown.browser.m_treeviewDirContents;
        // Column 0 is the name and column 1 the size; -1 stands for no secondary key. Descending
        // size reverses everything, which puts zdir last and B.txt before a.txt. In the last row
        // the sizes ascend but the names descend, so only the tied pair changes places while zdir
        // stays first and big.txt last.
        const struct {
            int primary;
            Qt::SortOrder order;
            int secondary;
            Qt::SortOrder secondaryOrder;
            const char* names;
        } rows[] = {
            {0, Qt::AscendingOrder, -1, Qt::AscendingOrder, "zdir a.txt B.txt big.txt"},
            {1, Qt::AscendingOrder, -1, Qt::AscendingOrder, "zdir a.txt B.txt big.txt"},
            {1, Qt::DescendingOrder, -1, Qt::AscendingOrder, "big.txt B.txt a.txt zdir"},
            {1, Qt::AscendingOrder, 0, Qt::DescendingOrder, "zdir B.txt a.txt big.txt"},
        };
        for (const auto& row : rows) {
            view->Sort(row.primary, row.order, row.secondary, row.secondaryOrder);
            QTRY_COMPARE(shown.Names().join(' '), QString::fromUtf8(row.names));
        }
    }
};

class DirectoryProxyTest : public QObject {
    Q_OBJECT

private slots:
    void repositoryFilterTakesWholeComponents() {
        // A repository is within proj/a when it is that path or continues it after a slash.
        // proj/ab shares the leading characters but not the whole component, proj is the parent
        // and not a part, and Proj/a differs in case.
        const struct {
            const char* repository;
            bool within;
        } rows[] = {{"proj/a", true}, {"proj/a/b", true}, {"proj/ab", false}, {"proj", false}, {"Proj/a", false}};
        for (const auto& row : rows) QCOMPARE(MOXRepositoryWithin(row.repository, "proj/a"), row.within);
        // The part of the folder below the mapped one is appended to the repository: /w/src/io
        // without /w leaves /src/io, which gives Main/src/io. The mapped folder itself leaves
        // nothing, so the repository stays Main with no slash at its end.
        QCOMPARE(ToQString(MOXRepositoryForSubfolder("/w/src/io", "/w", "Main")), QStringLiteral("Main/src/io"));
        QCOMPARE(ToQString(MOXRepositoryForSubfolder("/w", "/w", "Main")), QStringLiteral("Main"));
    }
};

// Each test class of this file has its line here, and a new one needs its own. The moc output is
// included after the classes because they are defined in this source file and not in a header, and
// the generated code needs their full definitions.
TMOX_QTEST_CLASS(DirectoryComboBoxTest)
TMOX_QTEST_CLASS(DirectoryBrowserListingTest)
TMOX_QTEST_CLASS(DirectoryBrowserFilesTest)
TMOX_QTEST_CLASS(DirectoryBrowserWorkingDirTest)
TMOX_QTEST_CLASS(DirectoryBrowserSortTest)
TMOX_QTEST_CLASS(DirectoryProxyTest)
#include "CMOXDirectoryBrowser_test.moc"
