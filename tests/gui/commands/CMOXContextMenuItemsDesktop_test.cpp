// The main window's context-menu layouts with plug-in commands: entries
// named by their text found again when read, written back by their text,
// kept through copies and through the user options' save; their texts and
// icons; and the right-click menus built from such a layout.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "support/qt/PluginTestSupport.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "records/CMOXContextMenuItems.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXUserOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using plugintest::Fixture;

namespace {

QList<int> Items(const LArray& list) {
    QList<int> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        int32_t v = 0;
        list.FetchItemAt(i, &v);
        out << v;
    }
    return out;
}

void Fill(LArray& list, std::initializer_list<int32_t> items) {
    list.Clear();
    for (int32_t v : items) list.InsertItemsAt(1, LArray::index_Last, &v);
}

// Ship (file and repository menus, with an icon), "Semi;colon" (file menu),
// Tag and "R&&D" (branch menu).
QByteArray Commands(const QString& iconPath) {
    return "<menu-item name=\"Sh&amp;ip\" icon=\"" + iconPath.toUtf8() +
           "\"><location type=\"contextfile\"/><location type=\"contextrepository\"/>"
           "<action path=\"/bin/true\"/></menu-item>"
           "<menu-item name=\"Semi;colon\"><location type=\"contextfile\"/><action path=\"/bin/true\"/></menu-item>"
           "<menu-item name=\"Tag\"><location type=\"contextbranch\"/><action path=\"/bin/true\"/></menu-item>"
           "<menu-item name=\"R&amp;&amp;D\"><location type=\"contextbranch\"/><action path=\"/bin/true\"/>"
           "</menu-item>";
}

struct Loaded {
    CMOXPluginAction* ship;
    CMOXPluginAction* semicolon;
    CMOXPluginAction* tag;
};

Loaded LoadCommands(Fixture& f) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString iconPath = f.UserFolder() + QStringLiteral("/ship.png");
    image.save(iconPath);
    const QString path = f.Write(QStringLiteral("tools.xml"), Fixture::Description(Commands(iconPath)));
    f.Window().LoadNewPlugin(CZQStringFromQString(path));
    const QList<CMOXPluginAction*>& actions = f.Window().GetGuiPlugins().last()->GetActions();
    return {actions[0], actions[1], actions[2]};
}

const char kEscaped[] = "Semi\x07" "colon";

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

}  // namespace

class CMOXContextMenuItemsDesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Each case starts without stored layouts (the main window's record
    // reads them when it is made).
    void init() { QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxclient.conf")); }

    void pluginEntriesReadAndWrittenByText() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        QVERIFY(c.ship && c.semicolon && c.tag);
        CMOXContextMenuItems items(&f.Window());
        struct Row {
            CMOXContextMenuItems::Menu menu;
            QByteArray text;
            QList<int> read;
            QList<CMOXPluginAction*> plugins;
            QByteArray written;
        };
        const Row rows[] = {
            // Separators kept; a command no longer installed dropped; the
            // same command twice is listed twice.
            {CMOXContextMenuItems::kFileMenu, QByteArray("3;|Sh&ip;0;0;|Gone;||Sh&ip;10;|") + kEscaped + ";7",
             {3, 100, 0, 0, 101, 10, 102}, {c.ship, c.ship, c.semicolon},
             QByteArray("3;|Sh&ip;0;0;|Sh&ip;10;|") + kEscaped + ";"},
            // A command of another menu is not found here; one-character
            // tokens are never looked up.
            {CMOXContextMenuItems::kBranchMenu, "|Sh&ip;|Tag;x;5;", {100, 5}, {c.tag}, "|Tag;5;"},
            {CMOXContextMenuItems::kRepositoryMenu, "|Sh&ip;00;0;", {100, 0}, {c.ship}, "|Sh&ip;0;"},
        };
        for (const Row& row : rows) {
            LArray& list = row.menu == CMOXContextMenuItems::kFileMenu     ? items.GetFileItems()
                           : row.menu == CMOXContextMenuItems::kBranchMenu ? items.GetBranchItems()
                                                                           : items.GetRepositoryItems();
            items.GetPluginActions(row.menu).clear();
            items.BuildArrayFromRegistryString(CZQString(row.text.constData()), list);
            QCOMPARE(Items(list), row.read);
            QVERIFY(items.GetPluginActions(row.menu) ==
                    std::vector<CMOXPluginAction*>(row.plugins.begin(), row.plugins.end()));
            QCOMPARE(QByteArray(items.BuildRegistryStringFromArray(list).GetSafeStringPtr()), row.written);
        }
        // A plug-in number past the list writes nothing; a list not of the
        // record names no plug-in command.
        Fill(items.GetFileItems(), {104, 3, 102});
        QCOMPARE(QByteArray(items.BuildRegistryStringFromArray(items.GetFileItems()).GetSafeStringPtr()),
                 QByteArray("3;|") + kEscaped + ";");
        // A command whose text holds a line break cannot be one settings line.
        const QString broken = f.Write(QStringLiteral("broken.xml"),
                                       Fixture::Description("<menu-item name=\"Two&#10;Lines\"><location "
                                                            "type=\"contextfile\"/><action path=\"/bin/true\"/>"
                                                            "</menu-item>"));
        f.Window().LoadNewPlugin(CZQStringFromQString(broken));
        CMOXPluginAction* twoLines = f.Window().GetGuiPlugins().last()->GetActions().first();
        QCOMPARE(twoLines->text(), QStringLiteral("Two\nLines"));
        items.GetPluginActions(CMOXContextMenuItems::kFileMenu).push_back(twoLines);
        Fill(items.GetFileItems(), {3, 103, 4});
        QCOMPARE(QByteArray(items.BuildRegistryStringFromArray(items.GetFileItems()).GetSafeStringPtr()),
                 QByteArray("3;4;"));
        items.GetPluginActions(CMOXContextMenuItems::kFileMenu).pop_back();
        LArray other(4);
        Fill(other, {100, 3});
        QCOMPARE(QByteArray(items.BuildRegistryStringFromArray(other).GetSafeStringPtr()), QByteArray("3;"));
        // Reading again appends to the plug-in list: the new numbers follow.
        items.BuildArrayFromRegistryString(CZQString("|Sh&ip;"), items.GetFileItems());
        QCOMPARE(Items(items.GetFileItems()), QList<int>{103});
    }

    void copiesKeepWindowAndCommands() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        CMOXContextMenuItems items(&f.Window());
        items.BuildArrayFromRegistryString(CZQString("|Tag;0;1;"), items.GetBranchItems());
        items.BuildArrayFromRegistryString(CZQString("|Sh&ip;4;"), items.GetRepositoryItems());
        CMOXContextMenuItems copy;
        copy.CopyFrom(&items);
        QCOMPARE(copy.GetMainWindow(), &f.Window());
        QCOMPARE(Items(copy.GetBranchItems()), (QList<int>{100, 0, 1}));
        QCOMPARE(copy.GetPluginAction(CMOXContextMenuItems::kBranchMenu, 100), c.tag);
        QCOMPARE(copy.GetPluginAction(CMOXContextMenuItems::kRepositoryMenu, 100), c.ship);
        QCOMPARE(copy.GetPluginAction(CMOXContextMenuItems::kRepositoryMenu, 101), nullptr);
        // Into itself, from nothing: unchanged.
        copy.CopyFrom(&copy);
        copy.CopyFrom(nullptr);
        copy.CopyPluginPointersFrom(nullptr);
        QCOMPARE(Items(copy.GetBranchItems()), (QList<int>{100, 0, 1}));
        QCOMPARE(copy.GetPluginActions(CMOXContextMenuItems::kBranchMenu).size(), size_t(1));
        // Only the pointers: the lists stay.
        CMOXContextMenuItems pointers;
        Fill(pointers.GetBranchItems(), {100});
        pointers.CopyPluginPointersFrom(&items);
        QCOMPARE(pointers.GetMainWindow(), nullptr);
        QCOMPARE(Items(pointers.GetBranchItems()), QList<int>{100});
        QCOMPARE(pointers.GetPluginAction(CMOXContextMenuItems::kBranchMenu, 100), c.tag);
    }

    // In the desktop client (its plug-in host installed) a record made
    // without a window reads the user's layouts as well.
    void aRecordWithoutAWindowReadsTheSettings() {
        Fixture f;
        LoadCommands(f);
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty("ContextMenuDefaultItems_File", "5;6;", 0);
        settings.SetProperty("ContextMenuDefaultItems_Branch", "|Tag;1;", 0);
        QVERIFY(settings.SaveProperties());
        CMOXContextMenuItems windowed(&f.Window());  // installs the host
        QVERIFY(CMOXContextMenuItems::GetPluginHost());
        CMOXContextMenuItems items;
        QVERIFY(!items.GetMainWindow());
        QCOMPARE(Items(items.GetFileItems()), (QList<int>{5, 6}));
        // No window to find the plug-in command in: only its number stays.
        QCOMPARE(Items(items.GetBranchItems()), QList<int>{1});
        QCOMPARE(Items(items.GetRepositoryItems()), QList<int>{});
    }

    // What the user options save and read again: the plug-in entries of
    // every menu, also of a menu the server requires (kept as stored).
    void userOptionsKeepPluginEntries() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty("ContextMenuDefaultItems_Branch", "|Tag;1;", 0);
        settings.SetProperty("ContextMenuDefaultItems_File", "|Sh&ip;3;", 0);
        CMOXUserOptions options(true);
        options.SetContextMenuItems(new CMOXContextMenuItems(&f.Window()));
        QVERIFY(options.ReadFromRegistry(settings));
        CMOXContextMenuItems* held = options.GetContextMenuItems();
        QVERIFY(held && held->GetMainWindow() == &f.Window());
        const QList<int> read = Items(held->GetFileItems());
        QCOMPARE(read.size(), 2);
        QCOMPARE(held->GetPluginAction(CMOXContextMenuItems::kFileMenu, read[0]), c.ship);
        QCOMPARE(read[1], 3);
        // The user moves the file menu's command to the end.
        Fill(held->GetFileItems(), {3, 0, read[0]});
        options.GetRequiredOptions().Set(CMOXDefaultUserOptions::kBranchMenu, true);
        QVERIFY(options.WriteToRegistry(settings, false));
        CZQString value;
        QVERIFY(settings.GetProperty("ContextMenuDefaultItems_File", value, 0));
        QCOMPARE(QByteArray(value.GetSafeStringPtr()), QByteArray("3;0;|Sh&ip;"));
        QVERIFY(settings.GetProperty("ContextMenuDefaultItems_Branch", value, 0));
        QCOMPARE(QByteArray(value.GetSafeStringPtr()), QByteArray("|Tag;1;"));
    }

    void textsAndIcons() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        CMOXContextMenuItems items(&f.Window());
        items.BuildArrayFromRegistryString(CZQString("|Sh&ip;|Semi\x07" "colon;"), items.GetFileItems());
        const struct {
            CZQString (CMOXContextMenuItems::*text)(int32_t) const;
            int32_t item;
            const char* expected;
        } rows[] = {
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 0, "<separator>"},
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 2, "Freeze/Unfreeze Branch"},
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 16, "Info"},
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 21, "Branch Indexing"},
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 22, ""},
            {&CMOXContextMenuItems::GetTextForBranchMenuEnum, 100, ""},
            {&CMOXContextMenuItems::GetTextForRepoMenuEnum, 29, "Find In Files"},
            {&CMOXContextMenuItems::GetTextForRepoMenuEnum, 30, ""},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, 18, "State"},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, 32, "Open Local File"},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, -1, ""},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, 100, "Ship"},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, 101, "Semi;colon"},
            {&CMOXContextMenuItems::GetTextForFileMenuEnum, 102, ""},
        };
        for (const auto& row : rows)
            QCOMPARE(QByteArray((items.*row.text)(row.item).GetSafeStringPtr()), QByteArray(row.expected));
        QVERIFY(!items.GetIconForFileMenuEnum(100).isNull());
        QCOMPARE(items.GetIconForFileMenuEnum(100).cacheKey(), c.ship->icon().cacheKey());
        QVERIFY(items.GetIconForFileMenuEnum(101).isNull());
        QVERIFY(items.GetIconForFileMenuEnum(0).isNull());
        // Without a main window: nothing.
        CMOXContextMenuItems bare;
        QVERIFY(bare.GetTextForBranchMenuEnum(0).IsEmpty());
    }

    // The right-click menus take plug-in items from the layout's list for
    // that menu: a number past the list adds nothing.
    void rightClickMenusAddPluginCommands() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        CMOXContextMenuItems items(&f.Window());
        items.BuildArrayFromRegistryString(CZQString("|Sh&ip;0;0;101;3;"), items.GetFileItems());
        items.BuildArrayFromRegistryString(CZQString("|Tag;10;"), items.GetBranchItems());
        items.BuildArrayFromRegistryString(CZQString("4;|Sh&ip;"), items.GetRepositoryItems());
        const CMOXActions& table = f.Window().GetActions();
        const struct {
            CMOXPopupMenu::MOXMenu kind;
            QStringList texts;
        } rows[] = {
            {CMOXPopupMenu::MenuFileList, {"Sh&ip", "--", "--", "&Get"}},
            {CMOXPopupMenu::MenuBranchTree, {"Tag", "Re&name Branch...", "&Rename Mainline Branch..."}},
            {CMOXPopupMenu::MenuRepositoryTree, {"&Get", "Sh&ip"}},
        };
        for (const auto& row : rows) {
            CMOXPopupMenu menu(&f.Window(), nullptr);
            menu.m_pContextMenuItems = &items;
            QVERIFY(menu.CreateMenu(row.kind, &table));
            QCOMPARE(plugintest::Texts(&menu), row.texts);
        }
        // With a second entry in the list, 101 is that command.
        items.GetPluginActions(CMOXContextMenuItems::kFileMenu).push_back(c.semicolon);
        CMOXPopupMenu menu(&f.Window(), nullptr);
        menu.m_pContextMenuItems = &items;
        QVERIFY(menu.CreateMenu(CMOXPopupMenu::MenuFileList, &table));
        QCOMPARE(plugintest::Texts(&menu), (QStringList{"Sh&ip", "--", "--", "Semi;colon", "&Get"}));
        QCOMPARE(menu.actions().first(), static_cast<QAction*>(c.ship));
    }

    // The user options' menu pages: a stored layout's plug-in entries show
    // in the menu, the other plug-in commands of the menu are offered, and
    // what the user chooses is kept as plug-in entries by OK.
    void menuPagesOfferAndKeepPluginCommands() {
        Fixture f;
        const Loaded c = LoadCommands(f);
        CMOXUserOptions source(true);
        auto* stored = new CMOXContextMenuItems(&f.Window());
        stored->BuildArrayFromRegistryString(CZQString("3;|Sh&ip;0;|Gone;"), stored->GetFileItems());
        source.SetContextMenuItems(stored);
        CMOXUserOptionsDlg dialog(&f.Window(), nullptr);
        dialog.SetUserOptions(source, false);
        QListWidget* current = dialog.m_listwidgetCurrentFileMenuItems;
        QListWidget* available = dialog.m_listwidgetAvailableFileMenuItems;
        QCOMPARE(Rows(current), (QStringList{"Get", "Ship", "<separator>"}));
        QVERIFY(Rows(available).contains("Semi;colon"));
        QVERIFY(!Rows(available).contains("Ship"));
        // Menus without a stored layout offer their plug-in commands beside the default.
        QVERIFY(Rows(dialog.m_listwidgetAvailableBranchMenuItems).contains("Tag"));
        QVERIFY(Rows(dialog.m_listwidgetAvailableBranchMenuItems).contains("R&D"));
        QVERIFY(Rows(dialog.m_listwidgetAvailableRepoMenuItems).contains("Ship"));
        QVERIFY(!Rows(dialog.m_listwidgetAvailableRepoMenuItems).contains("Tag"));

        // Semi;colon in, Ship out, the separator entry stays available.
        available->clearSelection();
        available->findItems("Semi;colon", Qt::MatchExactly).first()->setSelected(true);
        available->findItems("<separator>", Qt::MatchExactly).first()->setSelected(true);
        dialog.m_buttonFileMenuAddItem->click();
        current->clearSelection();
        current->findItems("Ship", Qt::MatchExactly).first()->setSelected(true);
        dialog.m_buttonFileMenuRemoveItem->click();
        QCOMPARE(Rows(current), (QStringList{"Get", "<separator>", "<separator>", "Semi;colon"}));
        QVERIFY(Rows(available).contains("Ship") && Rows(available).contains("<separator>"));
        QVERIFY(!Rows(available).contains("Semi;colon"));

        dialog.BuildBranchContextMenuConfig();
        dialog.BuildRepositoryContextMenuConfig();
        dialog.BuildFileContextMenuConfig();
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        const CMOXContextMenuItems* kept = target.GetContextMenuItems();
        QVERIFY(kept);
        QCOMPARE(Items(kept->GetFileItems()), (QList<int>{3, 0, 0, 100}));
        QCOMPARE(kept->GetPluginAction(CMOXContextMenuItems::kFileMenu, 100), c.semicolon);
        QCOMPARE(QByteArray(kept->BuildRegistryStringFromArray(kept->GetFileItems()).GetSafeStringPtr()),
                 QByteArray("3;0;0;|") + kEscaped + ";");
        // The branch menu left at its default stays the default.
        QCOMPARE(kept->GetBranchItems().GetCount(), 0u);

        // Reset: the default menu, and every plug-in command of the menu offered.
        tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
        driver.Run([&] { dialog.m_buttonFileMenuReset->click(); });
        QVERIFY(!Rows(current).contains("Semi;colon"));
        QVERIFY(Rows(available).contains("Semi;colon") && Rows(available).contains("Ship"));
        QCOMPARE(available->findItems("Ship", Qt::MatchExactly).size(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXContextMenuItemsDesktopTest)
#include "CMOXContextMenuItemsDesktop_test.moc"
