// The working directory comparison model over small fixture folders: the
// statuses of files and repositories on one side or both, the metadata
// file's name in any letter case, a link to a folder outside taken as one
// entry; the tree and flat proxies and their filters; push mode's check
// states and actions; the report rows with quotes, commas, "&" and "<".
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "WorkingDirDiffFixture.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCloakedRepoList.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::File;
using tmoxqtest::Fixture;
using tmoxqtest::Repo;

// Runs one comparison of a fixture and holds the model, the view and the proxy on top of it. The
// proxy is declared last, so it is destroyed first, before the view and the model whose addresses
// it was given. The view is never shown, but the proxy's top row depends on whether it is expanded
// there.
struct Built {
    CMOXWorkingDirDiffModel model;
    CMOXTreeView view{nullptr, true};
    std::unique_ptr<CMOXWorkingDirDiffSortFilterProxyModel> proxy;

    // Push mode is set before the model is filled, and the same flat flag goes to the model and
    // the proxy so both agree on the structure. The server list lives only as long as this
    // constructor; the update empties it, so the finished model does not read its rows from there.
    Built(const Fixture& fixture, bool flat, bool recursive, bool push = false) {
        model.SetPushMode(push);
        std::unique_ptr<CMOXFileList> list(fixture.ServerList());
        CMOXCloakedRepoList cloaked;
        model.UpdateWorkingDirDiffResults(nullptr, cloaked, *list, recursive, flat, nullptr);
        proxy.reset(new CMOXWorkingDirDiffSortFilterProxyModel(&view, &model, &view, flat));
        proxy->m_recursive = recursive;
        // Everything is let through at first. Judging by the filter table further down, the
        // switches run identical, changed, timestamps, one left on there, missing locally, missing
        // on server, and last, cloaked repositories.
        proxy->SetFilterOptions(true, true, true, true, true, true, true);
        view.setModel(proxy.get());
        proxy->sort(0);
    }

    // "name:column-1 text" of every row the proxy holds, depth first; "/"
    // marks a level down.
    QStringList Rows(const QModelIndex& parent = QModelIndex(), const QString& indent = QString()) const {
        // Each level puts one more "/" in front, so x.txt inside extra inside the top row comes
        // out as "//x.txt:missing on server". A row without children adds an empty list, which
        // ends the recursion.
        QStringList rows;
        for (int row = 0; row < proxy->rowCount(parent); ++row) {
            const QModelIndex index = proxy->index(row, 0, parent);
            rows << indent + index.data().toString() + ":" + proxy->index(row, 1, parent).data().toString();
            rows << Rows(index, indent + "/");
        }
        return rows;
    }

    // Searches the model's own items and not the proxy, so it also finds rows that a filter hides.
    // A null start means the root. The first match in depth-first order wins, and an item of
    // another type or without a record is passed over while its children are still searched. The
    // model keeps ownership of the result.
    CMOXWorkingDirDiffModelItem* Find(const char* name, CVRQAbstractModelItem* from = nullptr) const {
        if (!from) from = model.GetRootItem();
        for (int row = 0; row < from->ChildCount(); ++row) {
            auto* item = dynamic_cast<CMOXWorkingDirDiffModelItem*>(from->ChildItem(row));
            if (item && item->GetRecord() && item->GetRecord()->m_name == name) return item;
            if (CMOXWorkingDirDiffModelItem* below = Find(name, from->ChildItem(row))) return below;
        }
        return nullptr;
    }
};

}  // namespace

class CMOXWorkingDirDiffModelTest : public QObject {
    Q_OBJECT

private slots:
    void statusesOfEveryKindOfDifference() {
        Fixture fixture;
        // The same expectations hold for both structures, so one table serves the tree and the
        // flat list.
        for (const bool flat : {false, true}) {
            Built built(fixture, flat, true);
            // The status alone does not decide the text: 7 reads "missing on server" for a file
            // but "missing repository" for a folder. The link "outside" is expected as a plain
            // entry, not as a repository.
            const struct {
                const char* name;
                int32_t status;
                const char* text;
                bool repository;
            } rows[] = {
                {"same.txt", 1, "identical", false},
                {"edited.txt", 4, "different contents", false},
                {"touched.txt", 3, "different timestamps", false},
                {"newer.txt", 5, "different versions", false},
                {"gone.txt", 6, "missing locally", false},
                {"local.txt", 7, "missing on server", false},
                {"outside", 7, "missing on server", false},
                {"extra", 7, "missing repository", true},
                {"x.txt", 7, "missing on server", false},
                {"s.txt", 1, "identical", false},
                {"sub", 0, "", true},
            };
            for (const auto& row : rows) {
                const CMOXWorkingDirDiffModelItem* item = built.Find(row.name);
                // A failed check leaves the test here and prints the name, so the lines below
                // never use a null item.
                QVERIFY2(item, row.name);
                QCOMPARE(item->GetStatus(), row.status);
                QCOMPARE(item->IsRepository(), row.repository);
                // Only "sub", a repository present on both sides with status 0, skips the text
                // comparison.
                if (!row.repository || row.status)
                    QCOMPARE(item->ColumnOneText(false, true), QString(row.text));
            }
            // Neither the metadata file (any letter case) nor what the link
            // points at becomes a row.
            QVERIFY(!built.Find(".MYMOXSERVERINFO"));
            QVERIFY(!built.Find(".MyMOXServerInfo"));
            QVERIFY(!built.Find("secret.txt"));
            // No children means that the link was listed but not entered.
            QCOMPARE(built.Find("outside")->ChildCount(), 0);
            // The local-only folder holds its file in both structures.
            QCOMPARE(built.Find("x.txt")->GetParent(),
                     static_cast<CVRQAbstractModelItem*>(built.Find("extra")));
            // The top row names its folder; files show theirs.
            QCOMPARE(built.model.GetTopItem()->GetDisplayName(),
                     "src (" + QString::fromStdString(fixture.root) + ")");
            // Checked on a file with no local copy: its row must still name the folder where it
            // would be.
            QCOMPARE(built.Find("gone.txt")->GetDirectoryText(), QString::fromStdString(fixture.root));
            QCOMPARE(tmoxtest::Text(MOXLocalFolderOf(*built.Find("gone.txt")->GetRecord())), fixture.root);
        }
    }

    void treeAndFlatProxiesFilterAndSort() {
        Fixture fixture;
        Built tree(fixture, false, true);
        const QString top = "src (" + QString::fromStdString(fixture.root) + ")";
        // Repositories above files, names ignoring case; "sub" shows nothing
        // when its only file is identical and identical files are hidden.
        tree.proxy->SetFilterOptions(false, true, true, true, true, true, true);
        // Nothing is expanded in the view yet, which is why the top row carries the
        // "<differences>" summary. same.txt is absent because identical files are switched off.
        QCOMPARE(tree.Rows(),
                 (QStringList{top + ":<differences>", "/extra:missing repository",
                              "//x.txt:missing on server", "/edited.txt:different contents",
                              "/gone.txt:missing locally", "/local.txt:missing on server",
                              "/newer.txt:different versions", "/outside:missing on server",
                              "/q\"a,b&<c>.txt:missing on server", "/touched.txt:different timestamps"}));
        // Descending order turns the names round but keeps repositories above files: extra stays
        // first, and touched.txt, the last file before, now follows it. mid(1, 3) skips the top
        // row.
        tree.proxy->sort(0, Qt::DescendingOrder);
        QCOMPARE(tree.Rows().mid(1, 3), (QStringList{"/extra:missing repository", "//x.txt:missing on server",
                                                     "/touched.txt:different timestamps"}));
        tree.proxy->sort(0);
        // Expanded, the top repository shows no summary.
        tree.view.expand(tree.proxy->index(0, 0));
        QCOMPARE(tree.proxy->index(0, 1).data().toString(), QString());

        // One kind of difference is let through at a time. "changed" covers two statuses,
        // different contents (edited.txt) and different versions (newer.txt).
        const struct {
            bool identical, changed, timestamps, missingLocal, missingServer;
            QStringList names;
        } filters[] = {
            {false, false, false, true, false, {"gone.txt"}},
            {false, false, true, false, false, {"touched.txt"}},
            {true, false, false, false, false, {"same.txt", "s.txt"}},
            {false, true, false, false, false, {"edited.txt", "newer.txt"}},
        };
        Built flat(fixture, true, true);
        for (const auto& f : filters) {
            flat.proxy->SetFilterOptions(f.identical, f.changed, f.timestamps, true, f.missingLocal,
                                         f.missingServer, true);
            QStringList names;
            // Takes the text before the first colon, which is the bare name here, since none of
            // these filters lets a nested row through.
            for (const QString& row : flat.Rows()) names << row.section(':', 0, 0);
            // Both lists are sorted the same way, so the table may name its files in any order;
            // the proxy's own order is checked elsewhere in this test.
            names.sort();
            QStringList expected = f.names;
            expected.sort();
            QCOMPARE(names, expected);
        }
        // The flat list: repositories on both sides never show, a local-only
        // folder sits at the top with its file inside; the columns hold the
        // repository and folder.
        flat.proxy->SetFilterOptions(false, false, false, false, false, true, false);
        QCOMPARE(flat.Rows(), (QStringList{"extra:missing repository", "/x.txt:missing on server",
                                           "local.txt:missing on server", "outside:missing on server",
                                           "q\"a,b&<c>.txt:missing on server"}));
        // Row 1 is local.txt: extra is row 0, and x.txt is its child, so it takes no top-level
        // row.
        QCOMPARE(flat.proxy->index(1, 2).data().toString(), QString("Main/src"));
        QCOMPARE(flat.proxy->index(1, 3).data().toString(), QString::fromStdString(fixture.root));
        QCOMPARE(flat.proxy->columnCount(), 4);
        QCOMPARE(flat.proxy->headerData(0, Qt::Horizontal).toString(), QString("Filename"));

        // Without recursion only the top repository's own rows remain, also
        // in a model filled recursively.
        tree.proxy->m_recursive = false;
        tree.proxy->SetFilterOptions(true, true, true, true, true, true, true);
        QVERIFY(!tree.Rows().contains("//s.txt:identical"));
        QVERIFY(!tree.Rows().contains("//x.txt:missing on server"));
        // Guards the two checks above, which an empty list would pass as well.
        QVERIFY(tree.Rows().contains("/same.txt:identical"));
    }

    void restructuringKeepsEveryRow() {
        Fixture fixture;
        Built built(fixture, false, true);
        const QStringList before = built.Rows();
        // Moves the items of the filled model to the root without a new comparison. local.txt then
        // has the root as its parent but still refers to the same hidden file as the top item.
        built.model.RestructureModelToFlatMode(nullptr);
        QCOMPARE(built.Find("local.txt")->GetParent(),
                 static_cast<CVRQAbstractModelItem*>(built.model.GetRootItem()));
        QCOMPARE(built.Find("local.txt")->GetHiddenFile(), built.model.GetTopItem()->GetHiddenFile());
        QCOMPARE(built.Find("s.txt")->GetParent(),
                 static_cast<CVRQAbstractModelItem*>(built.model.GetRootItem()));
        built.model.RestructureModelToTreeMode();
        // The rows were moved underneath the proxy, so its mappings are dropped before anything is
        // read through it again. The comparison then covers names, texts, depth and order.
        built.proxy->InvalidateModelMappings();
        QCOMPARE(built.Rows(), before);
    }

    void cloakedRepositoriesAreHidden() {
        Fixture fixture;
        // Built always passes an empty cloaked list, so this test sets up the parts itself, in the
        // same order: model, view, proxy.
        CMOXWorkingDirDiffModel model;
        std::unique_ptr<CMOXFileList> list(fixture.ServerList());
        CMOXCloakedRepoList cloaked;
        // The cloaked repository is named by its server path and must be in the list before the
        // update, which receives the list as an argument.
        cloaked.AddRepo(CZQString(), "Main/src/sub", CZQString());
        model.UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true, false, nullptr);
        CMOXTreeView view(nullptr, true);
        CMOXWorkingDirDiffSortFilterProxyModel proxy(&view, &model, &view, false);
        proxy.m_recursive = true;
        proxy.SetFilterOptions(true, true, true, true, true, true, false);
        const QModelIndex top = proxy.index(0, 0);
        for (int row = 0; row < proxy.rowCount(top); ++row)
            QVERIFY(proxy.index(row, 0, top).data().toString() != "sub");
        // Turning the last switch on must bring "sub" back. This shows that the model does hold
        // the row and that the first loop did not pass merely for want of it.
        proxy.SetFilterOptions(true, true, true, true, true, true, true);
        bool found = false;
        for (int row = 0; row < proxy.rowCount(top); ++row) found |= proxy.index(row, 0, top).data() == "sub";
        QVERIFY(found);
    }

    void pushModeCheckStatesAndActions() {
        Fixture fixture;
        Built built(fixture, false, true, true);
        // Asks the model's item directly, so filters play no part. An invalid value also converts
        // to 0, which is Qt::Unchecked, so this cannot tell an empty box from no box; the test of
        // the folder missing locally asks isValid() instead.
        auto state = [&](const char* name) {
            return static_cast<Qt::CheckState>(built.Find(name)->Data(0, Qt::CheckStateRole).toInt());
        };
        QCOMPARE(state("newer.txt"), Qt::Unchecked);  // an older local copy starts unchecked
        QCOMPARE(state("edited.txt"), Qt::Checked);
        // In push mode the same column names the action instead of the difference: status 5
        // becomes a check-in of an old version, and 7 becomes "Create repository" for a folder or
        // "Add file" for a file.
        QCOMPARE(built.Find("newer.txt")->ColumnOneText(false, true), QString("Check In (old version)"));
        QCOMPARE(built.Find("extra")->ColumnOneText(false, true), QString("Create repository"));
        QCOMPARE(built.Find("x.txt")->ColumnOneText(false, true), QString("Add file"));
        QCOMPARE(built.Find("gone.txt")->ColumnOneText(false, true), QString("Remove file"));
        QCOMPARE(built.proxy->headerData(1, Qt::Horizontal).toString(), QString("Action"));
        // Collapsed, the top row sums its actions up in their fixed order.
        QCOMPARE(built.proxy->index(0, 1).data().toString(),
                 QString("<Create repository, Add file, Check In, Check In (old version), Remove file>"));

        // Unchecking the only child leaves its folder partly checked;
        // checking it again checks the folder.
        const QModelIndex x = built.model.GetIndexForModelItem(built.Find("x.txt"));
        const QModelIndex extra = built.model.GetIndexForModelItem(built.Find("extra"));
        QVERIFY(built.model.flags(extra) & Qt::ItemIsUserCheckable);
        QVERIFY(built.model.setData(x, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(state("extra"), Qt::PartiallyChecked);
        QVERIFY(!built.model.setData(x, Qt::Unchecked, Qt::CheckStateRole));  // no change
        QVERIFY(built.model.setData(x, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state("extra"), Qt::Checked);
        // Only the check state can be edited; a write in another role is refused and returns
        // false.
        QVERIFY(!built.model.setData(x, "text", Qt::DisplayRole));
        // Unchecking a folder unchecks its contents.
        QVERIFY(built.model.setData(extra, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(state("x.txt"), Qt::Unchecked);
    }

    void pushModeRowsOfAFolderMissingLocallyHaveNoCheckBox() {
        Fixture fixture;
        CMOXWorkingDirDiffModel model;
        model.SetPushMode(true);
        // The list is made by hand so that it holds a repository, "away", which the comparison
        // finds on the server side only, with one file in it.
        std::unique_ptr<CMOXFileList> list(new CMOXFileList());
        list->AddMOXFileListObjToList(Repo("Main/src", 1, 0, fixture.root), false, false);
        list->AddMOXFileListObjToList(Repo("Main/src/away", 5, 1, fixture.root + "/away"), false, false);
        list->AddMOXFileListObjToList(File("Main/src/away", "a.txt", 30, 5, "1"), false, false);
        CMOXCloakedRepoList cloaked;
        model.UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true, false, nullptr);
        // The update takes the entries out of the caller's list: three were added and none is
        // left.
        QCOMPARE(list->GetCount(), 0u);
        CVRQAbstractModelItem* away = model.GetTopItem()->ChildItem(0);
        auto* awayItem = dynamic_cast<CMOXWorkingDirDiffModelItem*>(away);
        QVERIFY(awayItem && awayItem->GetRecord()->m_name == "away");
        QCOMPARE(awayItem->GetStatus(), 6);
        QCOMPARE(awayItem->ColumnOneText(false, true), QString("Remove repository"));
        const QModelIndex file = model.GetIndexForModelItem(away->ChildItem(0));
        // Both answers matter to Qt: the flag lets the user toggle a box, while a valid value in
        // the check state role makes the view draw one.
        QVERIFY(!(model.flags(file) & Qt::ItemIsUserCheckable));
        QVERIFY(!model.data(file, Qt::CheckStateRole).isValid());
    }

    void anEmptyServerListGivesAnEmptyModel() {
        CMOXWorkingDirDiffModel model;
        CMOXFileList list;
        CMOXCloakedRepoList cloaked;
        model.UpdateWorkingDirDiffResults(nullptr, cloaked, list, true, false, nullptr);
        QCOMPARE(model.rowCount(), 0);
        // With no server entries there is no top item, so code that uses GetTopItem() must allow
        // for null.
        QVERIFY(!model.GetTopItem());
    }

    // A local file whose name holds a right-to-left override and a line
    // feed: its cell shows the name escaped; the row still names the file
    // by its own bytes (the report too, which is a file, not the screen).
    void hostileNamesShowEscapedInTheCells() {
        // A hex escape in C++ runs on for as long as hex digits follow. Here "i" and "." end the
        // two escapes, so the literal needs no splitting.
        const char kName[] = "ev\xE2\x80\xAEil\x0A.txt";
        Fixture fixture;
        { std::ofstream(fixture.root + "/" + kName) << "x"; }
        // The comparison happens in this constructor, so the file has to be on disk before it.
        Built built(fixture, true, true);
        const CMOXWorkingDirDiffModelItem* item = built.Find(kName);
        QVERIFY(item);
        QCOMPARE(item->Data(0, Qt::DisplayRole, false, true).toString(), QString::fromUtf8("ev\\u{202E}il\\x0A.txt"));
        QCOMPARE(item->Data(2, Qt::DisplayRole, false, true).toString(), QStringLiteral("Main/src"));
        QCOMPARE(item->Data(3, Qt::DisplayRole, false, true).toString(), QString::fromStdString(fixture.root));
        CZQString out;
        item->AppendOutputAsText(out);
        QCOMPARE(tmoxtest::Text(out), "missing on server\t" + std::string(kName) + "\tMain/src\t" + fixture.root + "\n");
    }

    void reportRowsAreEscaped() {
        Fixture fixture;
        Built built(fixture, true, true);
        // One name carries every character that some format must treat specially, so the three
        // expected rows can be compared side by side.
        const CMOXWorkingDirDiffModelItem* odd = built.Find("q\"a,b&<c>.txt");
        const std::string folder = fixture.root;
        // CSV puts each field in quotes and doubles a quote inside, so q"a becomes q""a. Text
        // separates with tabs and changes nothing. HTML replaces "&", "<" and ">" but leaves the
        // quote as it is.
        const struct {
            void (CMOXWorkingDirDiffModelItem::*write)(CZQString&) const;
            std::string expected;
        } rows[] = {
            {&CMOXWorkingDirDiffModelItem::AppendOutputAsCSV,
             "\"missing on server\",\"q\"\"a,b&<c>.txt\",\"Main/src\",\"" + folder + "\"\n"},
            {&CMOXWorkingDirDiffModelItem::AppendOutputAsText,
             "missing on server\tq\"a,b&<c>.txt\tMain/src\t" + folder + "\n"},
            {&CMOXWorkingDirDiffModelItem::AppendOutputAsHTML,
             "<tr><td>missing on server</td><td>q\"a,b&amp;&lt;c&gt;.txt</td><td>Main/src</td><td>" + folder +
                 "</td></tr>\n"},
        };
        for (const auto& row : rows) {
            // The writers append to the string they are given, so each format starts with a fresh
            // one.
            CZQString out;
            (odd->*row.write)(out);
            QCOMPARE(tmoxtest::Text(out), row.expected);
            // A repository on both sides writes nothing.
            CZQString none;
            (built.Find("sub")->*row.write)(none);
            QVERIFY(none.IsEmpty());
        }
    }
};

TMOX_QTEST_CLASS(CMOXWorkingDirDiffModelTest)
#include "CMOXWorkingDirDiffModel_test.moc"
