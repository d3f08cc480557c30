// The file list proxy: the sort chains of the two-level header, the name
// search with wildcards and escapes, the named filter's local status rules
// and the selected repository's rows.
#include "gui/models/CMOXFileListSortFilterModel.h"

#include <QtTest>
#include <memory>

#include "FileListFixture.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::FileListBranch;
using tmoxtest::File;
using tmoxtest::ListOn;
using tmoxtest::MakeFileList;
typedef CMOXFileListModel M;

// Name and size of each shown row, in order.
QStringList Rows(const QAbstractItemModel& proxy) {
    // Reads through the proxy, so the result shows filter and order together. The size is added
    // because names may repeat: "x/5000" and "x/10" could not be told apart by name.
    QStringList out;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const auto* record =
            static_cast<const CMOXFileListObj*>(proxy.index(row, 0).data(M::kRoleRecord).value<void*>());
        out << ToQString(record->m_name) + "/" + QString::number(record->m_size);
    }
    return out;
}

// A source model, a view with its sort header and the proxy between them.
struct Lists {
    // The members are built in the order of their declaration: model, view, then the proxy, which
    // is given the addresses of both. It is also destroyed first, so it never outlives what it
    // points to. Moving the proxy up would break this.
    explicit Lists(CMOXFileListContainerModelItem* container)
        : view(nullptr, true), proxy(nullptr, &model, &view) {
        model.DisplayFileListChanged(container, false);
        view.setModel(&proxy);
    }
    // sort() takes only one column and order, so the second level reaches the proxy through the
    // view's header, whose fields must be set first. QSortFilterProxyModel may skip a sort() that
    // repeats the current column and order, so invalidate() forces a new pass when only the
    // secondary level has changed. A secondary column of -1 means there is none.
    void Sort(int primary, Qt::SortOrder primaryOrder, int secondary, Qt::SortOrder secondaryOrder) {
        CVRQCustSortHeaderView* header = view.GetSortHeader();
        header->m_primarySortCol = primary;
        header->m_primarySortOrder = primaryOrder;
        header->m_secondarySortCol = secondary;
        header->m_secondarySortOrder = secondaryOrder;
        proxy.sort(primary, primaryOrder);
        proxy.invalidate();
    }
    M model{nullptr};
    CMOXTreeView view;
    CMOXFileListSortFilterModel proxy;
};

// The caller owns the filter; the rule is handed to the filter's rule list. statusSet is a set of
// status bits, and isInList tells whether the rule wants files whose status is in the set or those
// outside it.
CMOXNamedFilter* StatusFilter(uint32_t statusSet, bool isInList) {
    auto* filter = new CMOXNamedFilter;
    filter->m_name = "Local";
    auto* rule = new CMOXLocalFileStatusRule;
    rule->m_statusSet = statusSet;
    rule->m_isInList = isInList;
    filter->Rules().AddRule(rule);
    return filter;
}

}  // namespace

class CMOXFileListSortFilterModelTest : public QObject {
    Q_OBJECT

private slots:
    void sortChains() {
        const Qt::SortOrder asc = Qt::AscendingOrder, desc = Qt::DescendingOrder;
        // Versions compare as numbers: 9, 10, 100, where text order would give 10, 100, 9. Sizes
        // compare in the whole KB that are shown: 1 and 1024 bytes are both 1K and tie, while 1025
        // is 2K and comes after them.
        const struct {
            const char* what;
            // Each file is name, version, type and size in bytes. Types 5 and 6 are the UTF-8 and
            // UTF-16 text types; plain character order would put UTF-16 first, since 1 sorts
            // before 8, but the proxy has to put UTF-8 first.
            std::initializer_list<File> files;
            int primary;
            Qt::SortOrder primaryOrder;
            // The secondary column settles ties of the first. With a and c both at 1K, version
            // descending puts a, version 2, before c, version 1. With none given, the name
            // decides.
            int secondary;
            Qt::SortOrder secondaryOrder;
            // Two files of the same type sort by extension before name, so b.c comes ahead of a.h.
            // Names ignore case: a, B, C, where character codes would give B, C, a.
            QStringList expected;
        } cases[] = {
            {"version 9 before 10",
             {{"a", "10", 2, 0}, {"b", "9", 2, 0}, {"c", "100", 2, 0}},
             2,
             asc,
             -1,
             asc,
             {"b/0", "a/0", "c/0"}},
            {"version descending", {{"a", "10", 2, 0}, {"b", "9", 2, 0}}, 2, desc, -1, asc, {"a/0", "b/0"}},
            {"1 byte and 1024 tie, then names",
             {{"c", "1", 2, 1}, {"b", "1", 2, 1025}, {"a", "1", 2, 1024}},
             4,
             asc,
             -1,
             asc,
             {"a/1024", "c/1", "b/1025"}},
            {"size tie falls to the secondary column",
             {{"c", "1", 2, 1}, {"a", "2", 2, 1024}, {"b", "1", 2, 2000}},
             4,
             asc,
             2,
             desc,
             {"a/1024", "c/1", "b/2000"}},
            {"UTF-8 before UTF-16 Text",
             {{"w.txt", "1", 6, 0}, {"u.txt", "1", 5, 0}},
             5,
             asc,
             -1,
             asc,
             {"u.txt/0", "w.txt/0"}},
            {"UTF-8 after UTF-16 Text descending",
             {{"w.txt", "1", 6, 0}, {"u.txt", "1", 5, 0}},
             5,
             desc,
             -1,
             asc,
             {"w.txt/0", "u.txt/0"}},
            {"two Text files by extension, then name",
             {{"a.h", "1", 2, 0}, {"b.c", "1", 2, 0}, {"a.c", "1", 2, 0}},
             5,
             asc,
             -1,
             asc,
             {"a.c/0", "b.c/0", "a.h/0"}},
            {"equal names by size, largest first",
             {{"x", "1", 2, 10}, {"x", "1", 2, 5000}, {"a", "1", 2, 1}},
             1,
             asc,
             4,
             desc,
             {"a/1", "x/5000", "x/10"}},
            {"names ignore case",
             {{"B", "1", 2, 0}, {"a", "1", 2, 0}, {"C", "1", 2, 0}},
             1,
             asc,
             -1,
             asc,
             {"a/0", "B/0", "C/0"}},
        };
        for (const auto& c : cases) {
            FileListBranch branch(nullptr);
            Lists lists(ListOn(branch, branch.m_src, "Main/src", c.files));
            lists.Sort(c.primary, c.primaryOrder, c.secondary, c.secondaryOrder);
            // The case's description is the failure message, because the loop would otherwise not
            // show which case went wrong.
            QVERIFY2(Rows(lists.proxy) == c.expected, c.what);
        }
    }

    void customFieldColumnPutsAMissingValueFirst() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list =
            ListOn(branch, branch.m_src, "Main/src",
                   {{"with", "1", 2, 0}, {"without", "1", 2, 0}, {"zz", "1", 2, 0}});
        // The rows are matched to their values by name, not position. The -1 is only this table's
        // mark for no value and is never stored.
        const struct {
            const char* name;
            int value;  // -1: no value
        } values[] = {{"with", 5}, {"without", -1}, {"zz", 2}};
        for (const auto& v : values) {
            for (CMOXFileListModelItem* item : list->GetItems()) {
                CMOXFileListObj* record = item->GetFileObj();
                if (ToQString(record->m_name) != v.name) continue;
                auto* fieldValues = new CMOXCustomFieldValueList;
                // The record marked -1 still gets a value list, but an empty one, so the missing
                // value is found by looking up the field ID in a list that does exist.
                if (v.value >= 0) {
                    auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 21);
                    value->SetInteger(v.value);
                    fieldValues->AddCustomFieldValue(value);
                }
                record->SetCustomFieldValues(fieldValues);
            }
        }
        CMOXCustomFieldList fields;
        auto* field = new CMOXCustomIntField;
        field->SetDBRecordID(21);
        field->SetName("Count");
        // The list takes over the field, so nothing here deletes it.
        fields.AddCustomField(field);
        Lists lists(list);
        lists.model.slotCustomFieldDefinitionsChanged(&fields);
        // Column 14 is the first after the fixed 0 to 13, so it exists only once the definitions
        // above are in place. The missing value sorts below 2 and 5 and comes first; descending
        // reverses the whole order and puts it last.
        lists.Sort(14, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(Rows(lists.proxy), QStringList({"without/0", "zz/0", "with/0"}));
        lists.Sort(14, Qt::DescendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(Rows(lists.proxy), QStringList({"with/0", "zz/0", "without/0"}));
    }

    void nameSearch() {
        // The text may match anywhere in a name, so "b" also finds abc. Case is ignored: "a*c"
        // finds AXC, but not ca, where the letters come in the wrong order. The C++ literal
        // "A\\*C" is A\*C, whose escaped star matches only a real star. "?" stands for any one
        // character and so matches each of these names.
        const struct {
            const char* text;
            QStringList shown;
        } cases[] = {
            {"", {"a*c/0", "abc/0", "AXC/0", "b/0", "ca/0"}},
            {"a*c", {"a*c/0", "abc/0", "AXC/0"}},
            {"A\\*C", {"a*c/0"}},
            {"b", {"abc/0", "b/0"}},
            {"?", {"a*c/0", "abc/0", "AXC/0", "b/0", "ca/0"}},
            {"q", {}},
        };
        // Shown in name order, the view's default sort.
        FileListBranch branch(nullptr);
        // One set of lists serves all the cases, so each search must fully replace the one before
        // it.
        Lists lists(ListOn(branch, branch.m_src, "Main/src",
                           {{"abc", "1", 2, 0},
                            {"AXC", "1", 2, 0},
                            {"ca", "1", 2, 0},
                            {"a*c", "1", 2, 0},
                            {"b", "1", 2, 0}}));
        for (const auto& c : cases) {
            lists.proxy.SetSimpleFilenameSearch(CZQString(c.text));
            // Setting the text does not by itself promise a new pass over the rows, so the filter
            // is re-run before the result is read.
            lists.proxy.InvalidateFilter();
            QVERIFY2(Rows(lists.proxy) == c.shown,
                     qPrintable(QString(c.text) + ": " + Rows(lists.proxy).join(",")));
        }
        // Cleared: every row again once the filter re-runs.
        lists.proxy.SetSimpleFilenameSearch(CZQString(""));
        lists.proxy.InvalidateFilter();
        QCOMPARE(lists.proxy.rowCount(), 5);
    }

    void localStatusRules() {
        // A conflict is in no set, not even 0xff. A rule asking for files in the list therefore
        // always hides it, while one asking for files not in the list shows it, as in the second
        // case.
        const struct {
            const char* what;
            uint32_t statusSet;
            bool isInList;
            QStringList shown;
        } cases[] = {
            {"current only, in list", M::kFileStatusCurrent, true, {"cur/0"}},
            {"current only, not in list", M::kFileStatusCurrent, false, {"conflict/0", "mod/0", "old/0"}},
            {"modified or old", M::kFileStatusModified | M::kFileStatusOld, true, {"mod/0", "old/0"}},
            {"every status: a conflict never matches", 0xff, true, {"cur/0", "mod/0", "old/0"}},
        };
        for (const auto& c : cases) {
            FileListBranch branch(nullptr);
            // The container is given only a bare pointer to the filter, so the filter must live as
            // long as the lists that use it; lists is declared later and is destroyed first.
            std::unique_ptr<CMOXNamedFilter> filter(StatusFilter(c.statusSet, c.isInList));
            CMOXFileListContainerModelItem* list =
                ListOn(branch, branch.m_src, "Main/src",
                       {{"cur", "1", 2, 0}, {"mod", "1", 2, 0}, {"old", "1", 2, 0}, {"conflict", "1", 2, 0}},
                       filter.get());
            // The order matches the four files above, as the loop pairs them by position: cur,
            // mod, old, conflict.
            const int32_t statuses[] = {M::kFileStatusCurrent, M::kFileStatusModified, M::kFileStatusOld,
                                        M::kFileStatusConflict};
            // The statuses are set before the proxy first sees the rows, since the rule works on
            // the status held by the item and not on the record.
            for (int i = 0; i < 4; ++i) list->GetItems()[i]->SetLocalFileStatus(statuses[i]);
            Lists lists(list);
            lists.proxy.InvalidateFilter();
            QVERIFY2(Rows(lists.proxy) == c.shown,
                     qPrintable(QString(c.what) + ": " + Rows(lists.proxy).join(",")));
        }
    }

    void cloakedSubRepositoriesInARecursiveList() {
        CMOXClientDoc doc;
        QVERIFY(doc.AddCloakedRepo("Main", "Main/src/lib"));
        // The cloaked path is entered in the document before the branch is built from it, and the
        // next line checks that the node really came up cloaked.
        FileListBranch branch(&doc);
        QVERIFY(branch.m_lib->IsCloaked());
        ListOn(branch, branch.m_src, "Main/src", {{"s.c", "1", 2, 0}});
        ListOn(branch, branch.m_lib, "Main/src/lib", {{"l.c", "1", 2, 0}});
        // With Main/src as the root, the cloaked lib lies below it and its row is dropped from the
        // recursive view. With lib itself as the root the row stays: cloaking hides repositories
        // below the selected one, not the selected one.
        const struct {
            CMOXRepoTreeModelItem* root;
            QStringList shown;
        } cases[] = {{branch.m_src, {"l.c/0", "s.c/0"}}, {branch.m_lib, {"l.c/0"}}};
        for (const auto& c : cases) {
            auto* recursive = new CMOXFileListContainerModelItem(c.root, nullptr, nullptr, &branch.m_manager,
                                                                 CVRDateTime(), true);
            c.root->SetFileList(recursive, false);
            Lists lists(recursive);
            lists.model.DisplayFileListChanged(recursive, false);
            lists.proxy.InvalidateFilter();
            // Not recursive: a cloaked row stays.
            QCOMPARE(Rows(lists.proxy), c.shown);
            // The container is the same as before and only the flag differs, so it is the model's
            // recursive state that brings cloaking into play, not the kind of container.
            lists.model.DisplayFileListChanged(recursive, true);
            lists.proxy.InvalidateFilter();
            QCOMPARE(Rows(lists.proxy), c.root == branch.m_src ? QStringList({"s.c/0"}) : c.shown);
        }
    }

    void rowsOutsideTheRepositoryAreHidden() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list =
            ListOn(branch, branch.m_src, "Main/src",
                   {{"in", "1", 2, 0}, {"out", "1", 2, 0}, {"sibling", "1", 2, 0}, {"below", "1", 2, 0}});
        // The paths are changed before the lists are made, so the proxy meets them from its first
        // pass. This one shares only the branch with the selected repository.
        list->GetItems()[1]->GetFileObj()->m_repositoryPath = "Main/other";
        // A sibling whose name only begins like the repository's is outside.
        list->GetItems()[2]->GetFileObj()->m_repositoryPath = "Main/srcX";
        // A path below the repository counts as inside: Main/src/lib continues Main/src with a
        // slash, which Main/srcX does not.
        list->GetItems()[3]->GetFileObj()->m_repositoryPath = "Main/src/lib";
        Lists lists(list);
        lists.proxy.InvalidateFilter();
        QCOMPARE(Rows(lists.proxy), QStringList({"below/0", "in/0"}));
        // The filter refuses rows only; the columns pass through in full.
        QCOMPARE(lists.proxy.columnCount(), 14);
        // Without a container every row is refused, and there are none.
        CMOXFileListContainerModelItem empty(nullptr, false);
        lists.model.DisplayFileListChanged(&empty, false);
        QCOMPARE(lists.proxy.rowCount(), 0);
    }
};

TMOX_QTEST_CLASS(CMOXFileListSortFilterModelTest)
#include "CMOXFileListSortFilterModel_test.moc"
