// The create share dialog on its own: what it shows for files and for a
// repository (with and without sub-repositories), and its saved layout.
#include "gui/operations/CMOXCreateShareDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// Returns a new object that the caller must place with an owner: the source goes into a
// unique_ptr, the shared items into a CMOXFileList.
CMOXFileListObj* Item(const char* repository, const char* name, uint32_t flags) {
    auto* item = new CMOXFileListObj;
    item->m_repositoryPath = repository;
    item->m_name = name;
    item->m_flags = flags;
    return item;
}

}  // namespace

class CMOXCreateShareDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The Files row and the Recursive box by what is shared.
    void filesAndRepositoryModes() {
        constexpr uint32_t kRepo = CMOXFileListObj::kFlagRepository;
        constexpr uint32_t kSubs = CMOXFileListObj::kFlagRepository | CMOXFileListObj::kFlagHasSubRepositories;
        // The expected mode depends on the source's flags and the items. With no items, the source
        // needs the sub-repositories flag: kSubs gives repository mode, kRepo does not, and the
        // Files row then stays visible but empty. In the last row a repository entry is enough for
        // repository mode, although a file follows it.
        const struct Row {
            const char* name;
            uint32_t sourceFlags;
            std::vector<std::pair<const char*, uint32_t>> items;  // name, flags (in Main/src)
            bool repositoryMode;
            const char* files;
        } rows[] = {
            {"two files", kSubs, {{"a.c", 0}, {"b.c", 0}}, false, "Main/src/a.c, Main/src/b.c"},
            {"a repository with sub-repositories", kSubs, {}, true, ""},
            {"a repository without them", kRepo, {}, false, ""},
            {"a repository entry, then a file", kSubs, {{"inner", kRepo}, {"c.c", 0}}, true, ""},
        };
        // The rows run in a plain loop, so each check passes row.name as its failure text; without
        // it a failure would not say which row broke. The first failure ends the whole test.
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXBranch branch;
            branch.m_name = "Main";
            std::unique_ptr<CMOXFileListObj> source(Item("Main/src", "src", row.sourceFlags));
            CMOXFileList files;
            for (const auto& item : row.items) files.AddMOXFileListObjToList(Item("Main/src", item.first, item.second), false, false);
            CMOXCreateShareDlg dialog(&doc, &branch, source.get(), nullptr, &files, nullptr);
            QVERIFY2(dialog.windowTitle() == QStringLiteral("Share Files"), row.name);
            QVERIFY2(dialog.IsRepositoryMode() == row.repositoryMode, row.name);
            // The dialog is never shown, so isVisible() would be false for every widget.
            // isHidden() is true only for those hidden explicitly, which is what the modes differ
            // in.
            QVERIFY2(dialog.m_peditFiles->isHidden() == row.repositoryMode, row.name);
            QVERIFY2(dialog.m_pcheckboxRecursive->isHidden() == !row.repositoryMode, row.name);
            QVERIFY2(dialog.m_peditFiles->text() == QString::fromUtf8(row.files), row.name);
            QVERIFY2(dialog.m_peditSourceRepo->text() == QStringLiteral("Main/src"), row.name);
            QVERIFY2(dialog.m_peditBranch->text() == QStringLiteral("Main"), row.name);
            // OK starts disabled in both modes, since nothing has been entered yet.
            QVERIFY2(!dialog.m_pbuttonOK->isEnabled(), row.name);
        }
    }

    // "0|W,H|columns|": both segments restore; one segment or another
    // version restores nothing.
    void savedLayout() {
        CMOXClientDoc doc;
        CMOXBranch branch;
        branch.m_name = "Main";
        std::unique_ptr<CMOXFileListObj> source(Item("Main/src", "src", CMOXFileListObj::kFlagRepository));
        CMOXCreateShareDlg saved(&doc, &branch, source.get(), nullptr, nullptr, nullptr);
        saved.resize(610, 470);
        const QString text = ToQString(CMOXDialogConfiguration_Parts(&saved).BuildCurrentConfiguration());
        const QStringList segments = text.split('|');
        // split() keeps the empty piece after the closing bar, so version, size and columns make
        // four segments, not three.
        QVERIFY2(text.startsWith("0|610,470|") && segments.size() == 4, qPrintable(text));
        // The shorter and the version 1 texts are built from the segments just saved, so they
        // differ from a valid layout only in the missing columns or the version. A width of 610
        // means restored, 500 means left alone.
        const struct Row {
            const char* name;
            QString text;
            int width;
        } rows[] = {
            {"version 0", text, 610},
            {"the size alone", "0|" + segments[1] + "|", 500},
            {"version 1", "1|" + segments[1] + "|" + segments[2] + "|", 500},
        };
        for (const Row& row : rows) {
            CMOXCreateShareDlg dialog(&doc, &branch, source.get(), nullptr, nullptr, nullptr);
            // A size different from the saved one, set before restoring, makes an ignored text
            // recognisable by its unchanged width.
            dialog.resize(500, 400);
            CMOXDialogConfiguration_Parts(&dialog).RestoreConfigurationFromRegistryString(CZQStringFromQString(row.text));
            QVERIFY2(dialog.width() == row.width, row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXCreateShareDlgTest)
#include "CMOXCreateShareDlg_test.moc"
