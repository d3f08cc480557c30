// The edit shelf dialog on its own: the two modes (title, dialog kind, what
// the details pane shows) and the saved layout's versions.
#include "gui/panes/shelves/CMOXEditShelfDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/DragDivider.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Gives the dialog a document whose user data is put in the cache by hand, so no login is needed.
// The user list and the current user are separate records with the same ID, 5, which is also the
// owner in Shelf().
struct OfflineDoc {
    OfflineDoc() {
        auto* users = new CMOXUserDetailList();
        auto* ann = new CMOXUserDetail();
        ann->SetDBRecordID(5);
        ann->m_userName = "ann";
        ann->m_active = true;
        users->AddMOXUserDetailToList(ann);
        // The list and the records in it are handed to the cache and not freed here.
        doc.ClientCache()->SetUserSummaryListCache(users, tmoxqtest::CacheStamp(100));
        auto* me = new CMOXUserDetail();
        me->SetDBRecordID(5);
        me->m_userName = "ann";
        doc.ClientCache()->SetCurrentUserSummaryCache(me, tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

// The dialogs get a raw pointer to this shelf. The tests declare it before the dialogs, so it is
// destroyed after them.
std::unique_ptr<CMOXShelf> Shelf() {
    auto shelf = std::make_unique<CMOXShelf>();
    shelf->SetDBRecordID(3);
    shelf->m_name = "work";
    shelf->m_ownerUserID = 5;
    return shelf;
}

}  // namespace

class CMOXEditShelfDlgTest : public QObject {
    Q_OBJECT

private slots:
    // No shelf makes a create dialog (kind 71, a proposed name, no Files
    // tab); a shelf an edit dialog (kind 72, the shelf's name, both tabs).
    void modes() {
        OfflineDoc offline;
        const std::unique_ptr<CMOXShelf> shelf = Shelf();
        CMOXEditShelfDlg create(nullptr, &offline.doc, "Main", nullptr);
        QCOMPARE(create.windowTitle(), QStringLiteral("Create Shelf"));
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(int(create.GetDialogType()), 71);
        // Only the separator of the proposed name is checked; on failure the message shows the
        // whole name.
        QVERIFY2(create.m_paneShelfDetails->m_editName->text().contains(" - "),
                 qPrintable(create.m_paneShelfDetails->m_editName->text()));
        QCOMPARE(create.m_paneShelfDetails->m_tabwidgetOptions->count(), 1);
        QVERIFY(create.m_buttonOK->isDefault());

        CMOXEditShelfDlg edit(nullptr, &offline.doc, "Main", shelf.get());
        QCOMPARE(edit.windowTitle(), QStringLiteral("Edit Shelf"));
        QCOMPARE(int(edit.GetDialogType()), 72);
        QCOMPARE(edit.m_paneShelfDetails->m_editName->text(), QStringLiteral("work"));
        QCOMPARE(edit.m_paneShelfDetails->m_tabwidgetOptions->count(), 2);
    }

    // Version 1 holds the size and the files' columns; version 0 only the
    // size, which it restores; a version 1 text with one segment, and an
    // unknown version, restore nothing.
    void savedLayout() {
        OfflineDoc offline;
        const std::unique_ptr<CMOXShelf> shelf = Shelf();
        CMOXEditShelfDlg saved(nullptr, &offline.doc, "Main", shelf.get());
        // The width of 640 must differ from the 500 the rows start with, or a restored size could
        // not be told from an untouched one.
        saved.resize(640, 420);
        // The user's own width, dragged.
        tmoxqtest::DragDivider(saved.m_paneShelfDetails->m_treewidgetFileContents->header(), 0, 222);
        const QString text = ToQString(CMOXDialogConfiguration_Parts(&saved).BuildCurrentConfiguration());
        const QStringList segments = text.split('|');
        // Splitting at the bars gives four parts: the version, the size, the columns and an empty
        // one after the last bar. The rows below are put together from these parts, so the size
        // and columns stay in the form the dialog itself writes.
        QVERIFY2(text.startsWith("1|640") && segments.size() == 4, qPrintable(text));
        const QString size = segments[1];

        // width and column are the values expected after the restore. A width of 500 means the
        // size was left alone, and a column of -1 that the column kept its 111.
        const struct Row {
            const char* name;
            QString text;
            int width;
            int column;
        } rows[] = {
            {"version 1", text, 640, 222},
            {"version 0, the size alone", "0|" + size + "|", 640, -1},
            {"version 1 with the size alone", "1|" + size + "|", 500, -1},
            {"version 0 with two segments", "0|" + size + "|" + segments[2] + "|", 500, -1},
            {"an unknown version", "7|" + size + "|" + segments[2] + "|", 500, -1},
        };
        for (const Row& row : rows) {
            // A new dialog for each row, so nothing restored by one row can make the next one
            // pass.
            CMOXEditShelfDlg dialog(nullptr, &offline.doc, "Main", shelf.get());
            dialog.resize(500, 300);
            CMOXTreeWidget* files = dialog.m_paneShelfDetails->m_treewidgetFileContents;
            // Set before the restore and different from the dragged 222, so a restored column
            // shows.
            files->setColumnWidth(0, 111);
            // The result is not checked; the rows judge by the widths alone. In the version 0 row
            // with two segments even the valid size is ignored: a wrong number of segments rejects
            // the text as a whole.
            CMOXDialogConfiguration_Parts(&dialog).RestoreConfigurationFromRegistryString(
                CZQStringFromQString(row.text));
            QVERIFY2(dialog.width() == row.width, row.name);
            QVERIFY2(files->columnWidth(0) == (row.column < 0 ? 111 : row.column), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXEditShelfDlgTest)
#include "CMOXEditShelfDlg_test.moc"
