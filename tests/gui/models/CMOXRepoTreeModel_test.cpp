// The repository tree: nodes built from a server tree, the model's rows and
// roles, path and id lookups under the mainline's case rule, staleness, the
// template checks and marks, and which drops the model takes.
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/CMOXRepoTreeSortFilterModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "BranchTreeFixture.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TreeTexts.h"

namespace {

using tmoxtest::MakeRepo;
using tmoxtest::MakeRepoNode;

// Main (1) with src (2) holding lib (3) and doc (4); a branch item whose
// record says whether the mainline's names are case-sensitive.
struct TreeFixture {
    // tree: another server tree to show (taken over), else the one above.
    explicit TreeFixture(bool caseSensitive, CMOXBranchRepoFileModelManager* manager = nullptr,
                         CMOXRepositoryTreeObj* other = nullptr) {
        // The record is filled before the item is made from its address, so the item never meets a
        // half-set branch. Name and root path are both Main, and the parent ID is set to
        // kNoBranchID.
        branch.m_name = "Main";
        branch.m_rootRepositoryPath = "Main";
        branch.m_parentBranchID = CMOXBranch::kNoBranchID;
        // The flag is the sole difference between the two case rules: without it the lookups and
        // the proxy match names ignoring case, with it they match exactly.
        if (caseSensitive) branch.m_flags = CMOXBranch::kFlagCaseSensitive;
        item = std::make_unique<CMOXBranchTreeModelItem>(nullptr, &branch);
        // From here the unique_ptr owns whichever tree is used, including one passed in by the
        // caller, and frees its nodes when the constructor ends. A caller must therefore not
        // delete or reuse the tree it handed over.
        std::unique_ptr<CMOXRepositoryTreeObj> tree(
            other ? other
                  : MakeRepoNode("Main", 1, {MakeRepoNode("Main/src", 2, {MakeRepoNode("Main/src/lib", 3, {})}),
                                             MakeRepoNode("Main/doc", 4, {})}));
        stamp.SetDateTime(2024, 3, 1, 9, 0, 0);
        // TakeData moves the root's record out of the node into the topmost item, but the node
        // itself is still needed on the next line, where its children are walked to build the
        // items below. The topmost item is made complete, with children and time, before the
        // branch item and the model get to see it.
        auto* topmost = new CMOXRepoTreeTopmostModelItem(tree->TakeData(), item.get(), manager);
        topmost->BuildRecursiveRepoTree(tree.get(), stamp, true);
        topmost->SetLastUpdate(stamp, false);
        item->SetTopmostRepoTreeModelItem(topmost);
        model.RootRepositoryChanged(topmost);
    }
    CMOXRepoTreeTopmostModelItem* Root() const { return item->GetTopmostRepoTreeModelItem(); }
    QString Path(const QModelIndex& index) const {
        // The role after Qt::UserRole carries the repository's record as a void pointer. An
        // invalid index yields an empty QVariant, so the pointer is null and the path comes out
        // empty; the lookup table relies on this to express "not found".
        const auto* repo = static_cast<const CMOXFileListObj*>(index.data(Qt::UserRole + 1).value<void*>());
        return repo ? ToQString(repo->m_repositoryPath) : QString();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // model goes before the item it shows, and the item before the branch whose address it was
    // given.
    CMOXBranch branch;
    std::unique_ptr<CMOXBranchTreeModelItem> item;
    CVRDateTime stamp;
    CMOXRepoTreeModel model{nullptr};
};

}  // namespace

class CMOXRepoTreeModelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the test functions and skips them if it fails. The
    // icons have to be loaded here because a later check wants a non-null decoration for a
    // repository row.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void rowsAndRolesOfATree() {
        CMOXRepoTreeModel empty(nullptr);
        QCOMPARE(empty.rowCount(), 0);
        QVERIFY(!empty.hasChildren());
        QVERIFY(!empty.GetTopmostRepository());
        TreeFixture tree(false);
        // The topmost repository is itself a row, the only one under the invalid index; src and
        // doc come one level down. So the top level counts 1, and row 1 there gives an invalid
        // index.
        QCOMPARE(tree.model.rowCount(), 1);
        const QModelIndex top = tree.model.index(0, 0);
        QVERIFY(!tree.model.index(1, 0).isValid());
        QCOMPARE(top.data().toString(), QStringLiteral("Main"));
        QCOMPARE(tree.model.rowCount(top), 2);
        const QModelIndex src = tree.model.index(0, 0, top);
        // A row shows the last part of its path: Main/src is shown as src, and the tooltip has the
        // same text.
        QCOMPARE(src.data().toString(), QStringLiteral("src"));
        QCOMPARE(src.data(Qt::ToolTipRole).toString(), QStringLiteral("src"));
        QCOMPARE(tree.model.parent(src), top);
        // Equal indexes need the same row and the same internal pointer, so this checks that going
        // down from src to lib and back up arrives at the very same item and not merely at an
        // equal name.
        QCOMPARE(tree.model.parent(tree.model.index(0, 0, src)), src);
        QVERIFY(!tree.model.parent(top).isValid());
        QVERIFY(!src.data(Qt::DecorationRole).value<QIcon>().isNull());
        // Qt::UserRole hands out the model item, whereas the role after it hands out the record. A
        // caller must cast to the matching type, since both travel as bare void pointers.
        QCOMPARE(src.data(Qt::UserRole).value<void*>(), static_cast<void*>(tree.Root()->child(0)));
        QCOMPARE(tree.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Repositories"));
        QVERIFY(tree.model.flags(src) & Qt::ItemIsDragEnabled);
        // The empty area of a view is asked about through the invalid index. It can take a drop
        // but cannot be dragged or selected.
        QCOMPARE(tree.model.flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsDropEnabled));
        QCOMPARE(tree.Root()->child(0)->child(0)->GetMyMOXBranch(), tree.item->GetBranch());
        // Only direct children count: src and doc make 2, while lib below src is left out.
        QCOMPARE(tree.model.GetTopmostRepositoryChildCount(), 2);
        // The branch item re-pointed to another tree: the model follows.
        auto* other = new CMOXRepoTreeTopmostModelItem(MakeRepo("Main", 1, false), tree.item.get(), nullptr);
        // The former topmost item is picked up before the re-pointing, since afterwards the getter
        // returns the new one. Holding it until the test ends keeps it alive through ResetModel,
        // up to which the model may still refer to it.
        std::unique_ptr<CMOXRepoTreeTopmostModelItem> old(tree.item->GetTopmostRepoTreeModelItem());
        tree.item->SetTopmostRepoTreeModelItem(other);
        tree.model.ResetModel();
        QCOMPARE(tree.model.GetRoot(), other);
        // The new topmost item was made without BuildRecursiveRepoTree, so it has no children, and
        // a count of 2 here would mean that the old rows were still shown.
        QCOMPARE(tree.model.rowCount(tree.model.index(0, 0)), 0);
    }

    // A repository whose name holds a right-to-left override and a line
    // feed shows escaped in its row and tooltip; the row's record keeps the
    // path the requests name it by.
    void hostileNamesShowEscaped() {
        // The bytes E2 80 AE are U+202E in UTF-8 and 0A is the line feed. In the literal the
        // escape \xAE ends at the letter i, which is no hexadecimal digit; a name going on with a
        // letter from a to f would be swallowed by the escape.
        TreeFixture tree(false, nullptr, MakeRepoNode("Main", 1, {MakeRepoNode("Main/ev\xE2\x80\xAEil\x0A", 2, {})}));
        const QModelIndex row = tree.model.index(0, 0, tree.model.index(0, 0));
        QCOMPARE(row.data().toString(), QString::fromUtf8("ev\\u{202E}il\\x0A"));
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), QString::fromUtf8("ev\\u{202E}il\\x0A"));
        QCOMPARE(tree.Path(row), QString::fromUtf8("Main/ev\xE2\x80\xAEil\x0A"));
    }

    void lookupsFollowTheMainlinesCaseRule() {
        // "Main/docs" guards against a match on a mere prefix such as Main/doc, and "main" under
        // the exact rule shows that the topmost name is compared by the same rule as the parts
        // below it.
        const struct {
            bool caseSensitive;
            const char* path;
            const char* found;  // empty: none
        } rows[] = {
            {false, "Main", "Main"},         {false, "MAIN", "Main"},
            {false, "main/SRC/lib", "Main/src/lib"}, {false, "Main/doc", "Main/doc"},
            {true, "Main/src/lib", "Main/src/lib"},  {true, "Main/SRC/lib", ""},
            {true, "main", ""},              {false, "Main/docs", ""},
            {false, "", ""},
        };
        // The case rule is written into the branch record when the fixture is built, so each row
        // gets a tree of its own. Where a repository is found, its path comes back as stored:
        // asking for main/SRC/lib without the flag gives Main/src/lib.
        for (const auto& row : rows) {
            TreeFixture tree(row.caseSensitive);
            QCOMPARE(tree.Path(tree.model.FindModelIndexForProjectPath(row.path)), QString::fromUtf8(row.found));
        }
        TreeFixture tree(false);
        // The IDs are the second arguments given to MakeRepoNode: 3 lies two levels down, 1 is the
        // topmost item itself, and 9 belongs to no node.
        QCOMPARE(tree.Path(tree.model.FindModelIndexForRepoArchiveID(3)), QStringLiteral("Main/src/lib"));
        QCOMPARE(tree.Path(tree.model.FindModelIndexForRepoArchiveID(1)), QStringLiteral("Main"));
        QVERIFY(!tree.model.FindModelIndexForRepoArchiveID(9).isValid());
    }

    // The document keeps cloaked paths per mainline and the topmost item reaches them through the
    // manager, so the items already know their state once the tree is built. Document, manager and
    // tree are declared in this order so that the tree is destroyed first.
    void cloakedRepositoriesComeFromTheDocument() {
        CMOXClientDoc doc;
        QVERIFY(doc.AddCloakedRepo("Main", "Main/src"));
        CMOXBranchRepoFileModelManager manager(&doc);
        TreeFixture tree(false, &manager);
        CMOXRepoTreeTopmostModelItem* root = tree.Root();
        QVERIFY(!root->IsCloaked());
        QVERIFY(root->child(0)->IsCloaked());           // src itself
        QVERIFY(root->child(0)->child(0)->IsCloaked());  // lib below it
        QVERIFY(!root->child(1)->IsCloaked());
        QVERIFY(doc.RemoveCloakedRepo("Main", "Main/src"));
        // The items are set again from the document's present list, here after the only entry was
        // removed. Looking at lib, two levels down and cloaked only through src, shows that the
        // walk goes below the first level.
        root->SetCloakingRecursively();
        QVERIFY(!root->child(0)->child(0)->IsCloaked());
    }

    // The second argument of IsCacheOutdated decides whether the items below are looked at as
    // well. The fixture gives the topmost item the time of 1 March; asked with that time it is
    // current, asked with 2 March it is outdated.
    void stalenessByTime() {
        TreeFixture tree(false);
        CVRDateTime later = tree.stamp;
        later.SetDateTime(2024, 3, 2, 9, 0, 0);
        CMOXRepoTreeModelItem fresh(nullptr, MakeRepo("Main/x", 7, false), nullptr);
        // An item that was never given an update time counts as outdated for whatever time is
        // asked, so a new item cannot pass for a fetched one.
        QVERIFY(fresh.IsCacheOutdated(tree.stamp, false));
        CMOXRepoTreeTopmostModelItem* root = tree.Root();
        QVERIFY(!root->IsCacheOutdated(tree.stamp, true));
        QVERIFY(root->IsCacheOutdated(later, false));
        // A child with children of its own fetched later makes the tree
        // outdated; a leaf does not count.
        root->child(1)->SetLastUpdate(later, false);
        QVERIFY(!root->IsCacheOutdated(tree.stamp, true));
        // src holds lib, so its time counts. With true the walk meets the 2 March time at src and
        // reports the tree outdated against 1 March; with false only the topmost item's own time
        // is compared, and that is still 1 March.
        root->child(0)->SetLastUpdate(later, false);
        QVERIFY(root->IsCacheOutdated(tree.stamp, true));
        QVERIFY(!root->IsCacheOutdated(tree.stamp, false));
        root->SetLastUpdate(later, true);
        QVERIFY(!root->IsCacheOutdated(later, true));
        // The topmost item was just current for this same time, so the invalidation must drop the
        // stored time and not merely wait for a newer one.
        tree.model.InvalidateRepoTree();
        QVERIFY(root->IsCacheOutdated(later, false));
    }

    // A check puts a repository on the template's included list, a mark puts it on the excluded
    // list. Both are read from the tree into a template and then applied to a second tree, so
    // reading and applying are tested against each other.
    void templateChecksAndMarks() {
        TreeFixture tree(false);
        // Checkbox mode has to be on before a check can be set; the last tree of this test leaves
        // it off and has its setData refused.
        tree.model.SetCheckboxesEnabled(true);
        const QModelIndex top = tree.model.index(0, 0);
        const QModelIndex src = tree.model.index(0, 0, top);
        const QModelIndex lib = tree.model.index(0, 0, src);
        QSignalSpy checks(&tree.model, &CMOXRepoTreeModel::signalCheckChanged);
        QVERIFY(tree.model.setData(src, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(tree.model.setData(src, Qt::Checked, Qt::CheckStateRole));  // no change: no signal
        QCOMPARE(checks.count(), 1);
        QCOMPARE(src.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // An invalid QVariant for the check role makes a view draw no box at all, unlike
        // Unchecked, which draws an empty one. lib is already included through src, while Main
        // above it keeps its empty box.
        QVERIFY(!lib.data(Qt::CheckStateRole).isValid());  // below a checked repository
        QCOMPARE(top.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        tree.Root()->child(0)->child(0)->setMarked(true);
        CMOXBranchTemplate read;
        tree.model.GetTemplatedRepositories(&read);
        QVERIFY(read.IsPathInIncludedList("Main/src"));
        QVERIFY(read.IsPathInExcludedList("Main/src/lib"));
        // The inclusion of src is stored once, for its own path; neither lib below it nor Main
        // above it adds an entry.
        QCOMPARE(read.m_included.GetCount(), 1u);

        // Applied to a fresh tree and kept as the cached template: its
        // included repository shows no box and cannot be unchecked.
        TreeFixture again(false);
        again.model.SetCheckboxesEnabled(true);
        again.model.SetTemplatedRepositories(&read, true);
        const QModelIndex src2 = again.model.index(0, 0, again.model.index(0, 0));
        QVERIFY(again.Root()->child(0)->IsChecked());
        QVERIFY(again.Root()->child(0)->child(0)->IsMarked());
        QVERIFY(!src2.data(Qt::CheckStateRole).isValid());
        QVERIFY(!again.model.IsCheckboxVisible(again.Root()->child(0)));
        QVERIFY(again.model.IsCheckboxVisible(again.Root()->child(1)));
        // setData answers true although nothing changes, so its result does not tell whether the
        // box moved. The item itself has to be asked, as the next line does.
        QVERIFY(again.model.setData(src2, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(again.Root()->child(0)->IsChecked());
        // Clearing goes past the protection that the cached template gives against setData: the
        // same src that could not be unchecked above loses its check here.
        again.model.ClearAllChecksAndMarks();
        QVERIFY(!again.Root()->child(0)->IsChecked());
        // Outside checkbox mode setData refuses.
        TreeFixture plain(false);
        QVERIFY(!plain.model.setData(plain.model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // The list receives the repositories that a template would remove from this tree, and the
    // return value is compared with the all column. It is false in these rows, since Main stays in
    // each of them.
    void repositoriesDestroyedByATemplate() {
        TreeFixture tree(false);
        const struct {
            const char* included;
            QStringList destroyed;
            bool all;
        } rows[] = {
            // src goes whole and is listed by its top path alone; Main,
            // above the included repository, stays
            {"Main/doc", {QStringLiteral("Main/src")}, false},
            {"Main", {}, false},
            // Main and Main/src lead to Main/src/lib and stay
            {"Main/src/lib", {QStringLiteral("Main/doc")}, false},
        };
        for (const auto& row : rows) {
            CMOXBranchTemplate kept;
            kept.AddIncludedPath(row.included, 0xFFFFFFFFu);
            CZQStringList list;
            QCOMPARE(tree.Root()->GetReposDestroyedByTemplate(&kept, list), row.all);
            QStringList got;
            // CZQStringList counts its entries from 1, so the loop runs up to and including
            // GetCount; starting at 0 would skip the last entry and ask for one that does not
            // exist.
            for (uint32_t at = 1; at <= list.GetCount(); ++at) got << ToQString(*list.GetStringAt(at));
            QCOMPARE(got, row.destroyed);
        }
    }

    void aDragCarriesTheFirstRepositoryAndTheBranch() {
        for (bool caseSensitive : {false, true}) {
            TreeFixture tree(caseSensitive);
            const QModelIndex top = tree.model.index(0, 0);
            // With no indexes there is nothing to carry, and the model returns null instead of an
            // empty data object.
            QVERIFY(!tree.model.mimeData({}));
            // The caller owns the returned object. The indexes are given as doc, then src, against
            // their order in the tree, so a payload naming Main/doc proves that the first index
            // given is used and not the topmost row.
            std::unique_ptr<QMimeData> data(tree.model.mimeData({tree.model.index(1, 0, top), tree.model.index(0, 0, top)}));
            QVERIFY(data);
            QCOMPARE(data->formats(), QStringList({tree.model.mimeTypes().at(1)}));
            const QByteArray bytes = data->data(tree.model.mimeTypes().at(1));
            // A reader puts a header in front and reads the list, then the name.
            CZQReqBuffer buffer;
            // The payload is appended as raw bytes, and the cursor is then set back so that
            // reading starts at its beginning.
            buffer.AddDetail(bytes.constData(), static_cast<unsigned>(bytes.size()));
            buffer.ResetCursor();
            CMOXFileList list;
            QVERIFY(list.ReadFromReqBuffer(buffer));
            CZQString branch;
            QVERIFY(buffer.GetDetail(branch));
            // Nothing may be left after the list and the branch name. A field added to the payload
            // without a matching read would show here as a remainder.
            QCOMPARE(buffer.GetRemaining(), 0u);
            QCOMPARE(list.GetCount(), 1u);
            QVERIFY(list.FetchMOXFileListObjAt(1)->m_repositoryPath == "Main/doc");
            // The case rule travels inside the list, so a receiver can compare the paths correctly
            // without looking up the branch.
            QCOMPARE(list.IsCaseSensitive(), caseSensitive);
            QVERIFY(branch == "Main");
        }
    }

    void dropsTakenByKindAndAction() {
        TreeFixture tree(false);
        QSignalSpy dropped(&tree.model, &CMOXRepoTreeModel::signalDroppedData);
        QMimeData files;
        // One byte is enough, because dropMimeData goes by the format and the action and passes
        // the data on through the signal without decoding it. Whoever receives the signal has to
        // cope with unreadable content.
        files.setData(tree.model.mimeTypes().at(1), QByteArray("x"));
        QMimeData text;
        text.setText(QStringLiteral("plain"));
        const struct {
            QMimeData* data;
            Qt::DropAction action;
            bool taken;
            // The underscore is needed: signals is a keyword macro of Qt and would be replaced by
            // the preprocessor.
            int signals_;
        } rows[] = {
            {&text, Qt::CopyAction, false, 0},  {&files, Qt::LinkAction, false, 0},
            {&files, Qt::IgnoreAction, true, 0}, {&files, Qt::CopyAction, true, 1},
            {&files, Qt::MoveAction, true, 1},
        };
        // A link is refused although the format fits. An ignored drop is accepted, as Qt's own
        // models do, but sends no signal, so a true result does not mean that data was passed on.
        for (const auto& row : rows) {
            dropped.clear();
            QCOMPARE(tree.model.dropMimeData(row.data, row.action, 0, 0, QModelIndex()), row.taken);
            QCOMPARE(dropped.count(), row.signals_);
        }
    }

    // The proxy: names ignoring case, then by bytes.
    void proxySortsByName() {
        // Ignoring case, lib and LIB are equal and the bytes decide: L is 0x4C and l is 0x6C, so
        // LIB comes first. Lib2 is longer than both and follows them, and Src ends the list.
        TreeFixture tree(false, nullptr,
                         MakeRepoNode("Main", 1,
                                      {MakeRepoNode("Main/Src", 2, {}), MakeRepoNode("Main/Lib2", 3, {}),
                                       MakeRepoNode("Main/lib", 4, {}), MakeRepoNode("Main/LIB", 5, {})}));
        CMOXRepoTreeSortFilterModel proxy;
        proxy.setSourceModel(&tree.model);
        proxy.sort(0, Qt::AscendingOrder);
        const QModelIndex top = proxy.index(0, 0);
        QStringList names;
        for (int row = 0; row < proxy.rowCount(top); ++row) names << tree.Path(proxy.index(row, 0, top));
        QCOMPARE(names, QStringList({"Main/LIB", "Main/lib", "Main/Lib2", "Main/Src"}));
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(proxy.GetSortOrder(), int(Qt::DescendingOrder));
        QCOMPARE(tree.Path(proxy.index(0, 0, proxy.index(0, 0))), QStringLiteral("Main/Src"));
        // A re-sort of the chain keeps the order asked for.
        proxy.InvalidateModelMappings();
        names.clear();
        // The top index is fetched anew, since a plain QModelIndex taken before the mappings were
        // invalidated must not be used afterwards.
        const QModelIndex again = proxy.index(0, 0);
        for (int row = 0; row < proxy.rowCount(again); ++row) names << tree.Path(proxy.index(row, 0, again));
        QCOMPARE(names, QStringList({"Main/Src", "Main/Lib2", "Main/lib", "Main/LIB"}));
    }

    // Shown paths after the hidden path and the cloaked option (Main/doc is
    // cloaked), under both case rules; a hidden repository takes its
    // sub-tree with it.
    void proxyHidesRepositories() {
        // The hidden path follows the mainline's rule: main/SRC hides src and lib when case is
        // ignored, and nothing when it is not. An empty path hides nothing. In the last row both
        // filters act together and only Main is left.
        const struct {
            bool caseSensitive;
            const char* hidden;
            bool hideCloaked;
            QStringList shown;
        } rows[] = {
            {false, "", false, {"Main", "Main/doc", "Main/src", "Main/src/lib"}},
            {false, "Main/src", false, {"Main", "Main/doc"}},
            {false, "main/SRC", false, {"Main", "Main/doc"}},
            {true, "main/SRC", false, {"Main", "Main/doc", "Main/src", "Main/src/lib"}},
            {false, "Main/src/lib", false, {"Main", "Main/doc", "Main/src"}},
            {false, "", true, {"Main", "Main/src", "Main/src/lib"}},
            {false, "Main/src", true, {"Main"}},
        };
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            QVERIFY(doc.AddCloakedRepo("Main", "Main/doc"));
            CMOXBranchRepoFileModelManager manager(&doc);
            TreeFixture tree(row.caseSensitive, &manager);
            CMOXRepoTreeSortFilterModel proxy;
            proxy.setSourceModel(&tree.model);
            proxy.SetHiddenRepoPath(row.hidden);
            // The new hidden path is followed by an explicit invalidate, which makes the proxy
            // filter again. The cloaked option is set after that with no such call, so its setter
            // has to bring the rows up to date by itself.
            proxy.invalidate();
            proxy.SetHideCloakedRepos(row.hideCloaked);
            QStringList shown =
                tmoxqtest::TreeTexts(proxy, [&](const QModelIndex& index) { return tree.Path(index); });
            // The proxy was not asked to sort, so the collected paths are put in order before the
            // comparison; the test is about which rows are shown and not about where.
            shown.sort();
            QVERIFY2(shown == row.shown, qPrintable(QString(row.hidden) + ": " + shown.join(",")));
        }
    }

    void proxyFlags() {
        TreeFixture tree(false);
        CMOXRepoTreeSortFilterModel proxy;
        proxy.setSourceModel(&tree.model);
        const QModelIndex top = proxy.index(0, 0);
        // Without a sort the place of src is not taken for granted, so the test looks at row 0 and
        // falls back to row 1.
        const QModelIndex src = proxy.index(tree.Path(proxy.index(0, 0, top)) == "Main/src" ? 0 : 1, 0, top);
        QCOMPARE(tree.Path(src), QStringLiteral("Main/src"));
        // The numbers are sums of Qt::ItemFlag values: 44 is enabled 32, drop 8 and drag 4; 45
        // adds selectable 1; 61 adds user-checkable 16 to that.
        QCOMPARE(int(proxy.flags(QModelIndex())), 44);
        QCOMPARE(int(proxy.flags(src)), 61);
        // The path is given in another case and still matches, since this mainline ignores case.
        // src falls from 61 to 44, losing selectable and checkable but still taking part in drag
        // and drop, while Main above it stays selectable.
        proxy.SetUnselectableRepoPath("main/src");
        QCOMPARE(int(proxy.flags(src)), 44);
        QCOMPARE(int(proxy.flags(top)), 45);
        QCOMPARE(proxy.mimeTypes(), tree.model.mimeTypes());
        QVERIFY(proxy.hasChildren(top));
        // A proxy without a source model has to answer as an empty tree.
        CMOXRepoTreeSortFilterModel alone;
        QVERIFY(!alone.hasChildren());
    }
};
TMOX_QTEST_CLASS(CMOXRepoTreeModelTest)

#include "CMOXRepoTreeModel_test.moc"
