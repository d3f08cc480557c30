// The file list model: rows and columns of a container, the size column,
// file names found by letter case as the mainline says, the tooltip lines,
// the file icon's overlays, the drag payload (record 1 the sub-repository of
// a one-repository selection in a recursive list) and the drop actions.
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "FileListFixture.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXNamedFilter.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::FileListBranch;
using tmoxtest::MakeFileList;
typedef CMOXFileListModel M;

// Builds a container from the given rows, hangs it on the node and returns a borrowed pointer,
// which no test deletes. The container's time is set to now, so the list starts out as one with a
// set time; invalidatingTheListUnsetsItsTime depends on that. The last constructor argument is
// false here and true for the recursive containers the tests build by hand.
CMOXFileListContainerModelItem* ListOn(FileListBranch& branch, CMOXRepoTreeModelItem* node, const char* path,
                                       std::initializer_list<tmoxtest::FileRow> rows, bool caseSensitive = false) {
    auto* list = new CMOXFileListContainerModelItem(node, MakeFileList(path, rows, caseSensitive), nullptr,
                                                    &branch.m_manager, CVRDateTime::Now(), false);
    node->SetFileList(list, false);
    return list;
}

// The payload read back: the records' paths and names, then the branch.
QStringList ReadPayload(const QMimeData* data, bool& caseSensitive) {
    const QByteArray bytes = data->data(QString::fromLatin1(kMOXFileListMimeType));
    CZQReqBuffer buffer;
    buffer.AddDetail(bytes.constData(), unsigned(bytes.size()));
    // The detail was just appended, so the cursor goes back to the start before anything is read;
    // the order is add, reset, read.
    buffer.ResetCursor();
    CMOXFileList list;
    QStringList out;
    // A payload that can't be read gives an empty list and leaves caseSensitive as the caller set
    // it. The joined text is then empty and can't equal an expected payload, so the caller's
    // comparison fails.
    if (!list.ReadFromReqBuffer(buffer)) return out;
    caseSensitive = list.IsCaseSensitive();
    // Records are counted from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* record = list.FetchMOXFileListObjAt(i);
        out << ToQString(record->m_repositoryPath) + ":" + ToQString(record->m_name);
    }
    CZQString branch;
    // The branch name follows the records in the same buffer, so it can be read only after
    // ReadFromReqBuffer has consumed the list.
    buffer.GetDetail(branch);
    out << ToQString(branch);
    return out;
}

}  // namespace

// Each test makes its own branch and models, so no rows or options carry over from one to the
// next. Where a list hangs on a branch, the model is declared after that branch and is therefore
// destroyed first, while the containers and records it points at still exist.
class CMOXFileListModelTest : public QObject {
    Q_OBJECT

private slots:
    void anEmptyListHasNoRows() {
        FileListBranch branch(nullptr);
        M model(nullptr);
        // A model that was never given a container must answer like an empty one, yet it keeps its
        // 14 fixed columns, so a header can be laid out before a list arrives.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.hasChildren());
        QCOMPARE(model.columnCount(), 14);
        // A container with no repository node and no file list: showing it is a different path
        // from showing nothing, and it has to give the same answers.
        CMOXFileListContainerModelItem empty(nullptr, false);
        model.DisplayFileListChanged(&empty, false);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.hasChildren());
        QVERIFY(!model.index(0, 0).isValid());
        // The invalid index stands for the view's area outside the rows. It has to accept drops,
        // or files could not be dropped on an empty list.
        QCOMPARE(int(model.flags(QModelIndex())), int(Qt::ItemIsDropEnabled));
    }

    void columnsOfARow() {
        FileListBranch branch(nullptr);
        // The row holds the record ID, the name, the version and the file type; type 2 is what
        // column 5 shows as "Text".
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "12", 2}});
        // The record is changed before the model shows the list. Its address is compared with the
        // one behind kRoleRecord further down, which proves that the model hands out this very
        // object and not a copy.
        CMOXFileListObj* record = list->GetItems().first()->GetFileObj();
        record->m_checkedOutBy = "ann";
        record->m_checkoutComputer = "box";
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.hasChildren());
        // Columns are addressed by fixed number, so inserting or moving one breaks this table.
        // "unknown" is the text of a row whose local status was not set, and the row gives no
        // check-in date, so "Last Check In" stays empty and must not show some default date.
        const struct {
            int column;
            const char* header;
            const char* text;
        } rows[] = {{1, "Filename", "a.c"},     {2, "Version", "12"},           {3, "Status", "unknown"},
                    {5, "Type", "Text"},        {7, "Checked Out By", "ann"},   {10, "Repository", "Main/src"},
                    {12, "Check Out Computer", "box"}, {6, "Last Check In", ""}};
        for (const auto& row : rows) {
            QCOMPARE(model.headerData(row.column, Qt::Horizontal).toString(), QString::fromLatin1(row.header));
            QCOMPARE(model.data(model.index(0, row.column)).toString(), QString::fromLatin1(row.text));
        }
        QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
        const QModelIndex index = model.index(0, 0);
        // The item and record roles carry plain void pointers. A reader must cast back to exactly
        // the type that was put in, as the compiler can't check it.
        QCOMPARE(index.data(M::kRoleItem).value<void*>(), static_cast<void*>(list->GetItems().first()));
        QCOMPARE(index.data(M::kRoleRecord).value<void*>(), static_cast<void*>(record));
        // A record gone from the store: no texts, type "Unknown".
        branch.m_manager.DestroyFileDataStoreForBranch("{M}", 0);
        // The container still holds its item and the row still exists; only the record behind it
        // has gone. The model must therefore look the record up on each request and allow for
        // finding none. The local pointer to the record must not be used from here on.
        QVERIFY(!model.data(model.index(0, 1)).isValid());
        QCOMPARE(M::GetFileTypeText(*list->GetItems().first()), QStringLiteral("Unknown"));
        QVERIFY(M::GetFileThumbnailText(*list->GetItems().first()).isEmpty());
    }

    // Names from the server show so that none passes for another, in the
    // name column and the tooltip alike.
    void namesShowEscaped_data() {
        // Qt Test runs namesShowEscaped once for each row added here, fetching the two columns by
        // these names, so the strings must match those in QFETCH.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("a.c") << QStringLiteral("a.c");
        QTest::newRow("UTF-8") << QByteArray("d\xC3\xA9j\xC3\xA0.c") << QString::fromUtf8("d\xC3\xA9j\xC3\xA0.c");
        // The bytes E2 80 AE are U+202E, which makes the text after it run from right to left.
        // Drawn as it stands, the name would look like "evilexe.txt" and hide its real extension;
        // escaped, it keeps the true order.
        QTest::newRow("a right-to-left override")
            << QByteArray("evil\xE2\x80\xAEtxt.exe") << QStringLiteral("evil\\u{202E}txt.exe");
        // Control characters appear as a backslash, an x and two hex digits: the line feed is 0A
        // and the carriage return 0D. Unescaped, they could split one name over several lines.
        QTest::newRow("a line feed and a carriage return") << QByteArray("two\nlines\r.c")
                                                            << QStringLiteral("two\\x0Alines\\x0D.c");
        // E9 opens a three-byte sequence in UTF-8, but a full stop follows, so the byte can't be
        // decoded. It is shown by its value; a replacement character would make names with
        // different bad bytes look alike.
        QTest::newRow("not UTF-8") << QByteArray("caf\xE9.c") << QStringLiteral("caf\\xE9.c");
    }
    void namesShowEscaped() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "x", "12", 2}});
        CMOXFileListModelItem* item = list->GetItems().first();
        item->GetFileObj()->m_name = CZQString::fromUTF8(name.constData(), unsigned(name.size()));
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        QCOMPARE(model.data(model.index(0, M::kColumnFilename)).toString(), shown);
        const QString tip = model.data(model.index(0, M::kColumnFilename), Qt::ToolTipRole).toString();
        // An empty tip is accepted, because the model gives none when the branch has no document.
        // A tip that does exist must hold the escaped form.
        QVERIFY2(tip.isEmpty() || tip.contains(shown), qPrintable(tip));
        QVERIFY(!tip.contains(QChar(0x202E)));
    }

    // Sizes round up to whole KB, so only an empty file shows 0K: 1 byte gives 1K, 1024 bytes
    // still 1K and 1025 bytes 2K. The last row is 5 times 2^40 bytes, which is 5 times 2^30 KB or
    // 5,368,709,120K, a count that does not fit in 32 bits.
    void sizesInWholeKB() {
        const struct {
            int64_t bytes;
            const char* text;
        } rows[] = {{0, "0K"}, {1, "1K"}, {1024, "1K"}, {1025, "2K"}, {int64_t(5) << 40, "5,368,709,120K"}};
        // The thousands separators come from the default locale, so it is fixed to get commas on
        // any machine. The setting is for the whole process and stays in force for the tests that
        // run after this one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (const auto& row : rows) QCOMPARE(M::SizeInKB(row.bytes), QString::fromLatin1(row.text));
    }

    void fileNamesFoundByTheMainlinesLetterCase() {
        // The flag passed to ListOn goes into the file list and stands for the mainline's setting;
        // the model has no setting of its own.
        for (bool caseSensitive : {false, true}) {
            FileListBranch branch(nullptr);
            CMOXFileListContainerModelItem* list =
                ListOn(branch, branch.m_src, "Main/src", {{7, "Read.me", "1", 2}, {8, "b.c", "1", 2}}, caseSensitive);
            M model(nullptr);
            model.DisplayFileListChanged(list, false);
            QCOMPARE(model.FindModelIndexForFileName("Read.me").row(), 0);
            // "READ.ME" differs from "Read.me" in case alone, so it is found exactly when the list
            // ignores case.
            QCOMPARE(model.FindModelIndexForFileName("READ.ME").isValid(), !caseSensitive);
            // An empty name must match no row under either setting, so callers can pass one
            // without checking it first.
            QVERIFY(!model.FindModelIndexForFileName("").isValid());
        }
    }

    void tooltipLines() {
        CMOXClientDoc document;
        CMOXToolTipShowOptions show;
        // Every option is switched off first, so the expected text depends only on the two set
        // below and not on the defaults.
        for (int i = 0; i < CMOXToolTipShowOptions::kCount; ++i) show.Set(i, false);
        show.Set(CMOXToolTipShowOptions::kShow, true);
        show.Set(CMOXToolTipShowOptions::kRepository, true);
        document.GetUserOptions().SetToolTipSettings(show);
        // The branch gets the document this time, because the tooltip options are reached through
        // it.
        FileListBranch branch(&document);
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "1", 2}});
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        // With just the repository line enabled the text still begins with a line feed, and
        // EscapeTooltip is applied to the whole text and not to the path alone.
        QCOMPARE(model.data(model.index(0, 1), Qt::ToolTipRole).toString(),
                 EscapeTooltip(QStringLiteral("\nRepository: Main/src")));
        show.Set(CMOXToolTipShowOptions::kShow, false);
        document.GetUserOptions().SetToolTipSettings(show);
        // kShow is the master switch: the repository option is still on, yet the result is an
        // invalid value and not an empty string.
        QVERIFY(!model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    }

    // Without a document the thumbnail caption follows the default caption
    // options (the name line among them) and there is no tool tip.
    void withoutADocumentTheCaptionTakesTheDefaults() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "1", 2}});
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        // Checks the precondition: with no document behind the manager there are no user options
        // to read, so the caption must come from a default-constructed option set.
        QVERIFY(!branch.m_manager.CanGetToolTipShowOptions());
        const CMOXThumbnailTextShowOptions defaults;
        const QStringList caption = model.data(model.index(0, 1), M::kRoleThumbnailText).toString().split('\n');
        QCOMPARE(caption.contains(QStringLiteral("a.c")), defaults.Get(CMOXThumbnailTextShowOptions::kFilename));
        // The comparison above would also hold if the option were off and the name absent. This
        // line pins the default to on, so the caption really has to contain the name.
        QVERIFY(defaults.Get(CMOXThumbnailTextShowOptions::kFilename));
        QVERIFY(!model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    }

    void fileIconOverlays() {
        typedef CMOXFileListObj F;
        // A checkout gives 4, one by several users 12, and the 0x20000000 bit takes the latter to
        // 20. The last row shows that the exclusive and multiple bits count only together with
        // kFlagCheckedOut: alone they leave the plain icon, 0.
        const struct {
            uint32_t flags;
            int index;
        } rows[] = {{0, 0},
                    {F::kFlagChangePending | F::kFlagShared, 34},
                    {F::kFlagCheckedOut, 4},
                    {F::kFlagCheckedOut | F::kFlagMultipleCheckouts, 12},
                    {F::kFlagCheckedOut | F::kFlagExclusiveCheckout | 0x20000000u, 17},
                    {F::kFlagCheckedOut | F::kFlagMultipleCheckouts | 0x20000000u, 20},
                    {F::kFlagExclusiveCheckout | F::kFlagMultipleCheckouts, 0}};
        for (const auto& row : rows) QCOMPARE(M::FileIconIndex(row.flags), row.index);
    }

    void dragPayloadNamesTheSourceRepository() {
        FileListBranch branch(nullptr);
        ListOn(branch, branch.m_src, "Main/src", {{1, "s.c", "1", 2}});
        ListOn(branch, branch.m_lib, "Main/src/lib", {{2, "l1.c", "1", 2}, {3, "l2.c", "1", 2}});
        // A recursive container gets no file list of its own; its rows come from the lists hung on
        // the node and those below it. Both ListOn calls must come first, and they give row 0 as
        // s.c, row 1 as l1.c and row 2 as l2.c.
        auto* recursive = new CMOXFileListContainerModelItem(branch.m_src, nullptr, nullptr, &branch.m_manager,
                                                             CVRDateTime(), true);
        branch.m_src->SetFileList(recursive, false);
        M model(nullptr);
        model.DisplayFileListChanged(recursive, true);
        // Record 1 names a repository and the files follow. Rows 1 and 2 both lie in Main/src/lib,
        // so that is the source. Rows 0 and 2 lie in different repositories, so the source falls
        // back to the selected one, Main/src. Row 0 alone belongs to Main/src itself and gives the
        // same source. The branch name closes each payload.
        const struct {
            QList<int> rows;
            const char* payload;
        } rows[] = {
            {{1, 2}, "Main/src/lib:lib Main/src/lib:l1.c Main/src/lib:l2.c Main"},
            {{0, 2}, "Main/src:src Main/src:s.c Main/src/lib:l2.c Main"},
            {{0}, "Main/src:src Main/src:s.c Main"},
        };
        for (const auto& row : rows) {
            QModelIndexList indexes;
            // Each row is passed with two of its columns, as a selection of whole rows would be.
            // The payload must still name each file once, so mimeData has to reduce the indexes to
            // rows.
            for (int r : row.rows) indexes << model.index(r, 0) << model.index(r, 1);
            // The caller owns what mimeData returns, hence the unique_ptr.
            std::unique_ptr<QMimeData> data(model.mimeData(indexes));
            QVERIFY(data);
            QCOMPARE(data->formats(), QStringList{QString::fromLatin1(kMOXFileListMimeType)});
            // Starts as true, so that the false checked below can only have come from the payload.
            bool caseSensitive = true;
            QCOMPARE(ReadPayload(data.get(), caseSensitive).join(' '), QString::fromLatin1(row.payload));
            QVERIFY(!caseSensitive);
        }
        M none(nullptr);
        // With no container there is nothing to drag, and the result is null, not an empty
        // payload.
        QVERIFY(!none.mimeData({}));
    }

    // Custom field columns follow the definitions: a list like the current
    // one changes nothing but its texts, a longer one adds columns at the end.
    void customFieldColumns() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "1", 2}});
        // A second record with the same ID, 7, carries the custom field values into the store. The
        // row built above shows them afterwards, so the store matches records by ID and the
        // existing row needs no rebuilding.
        auto* values = new CMOXFileListObj;
        values->m_recordID = 7;
        values->m_name = "a.c";
        auto* fieldValues = new CMOXCustomFieldValueList;
        auto value = [&](enumMOXCustomFieldType type, uint32_t id) {
            auto* v = new CMOXCustomFieldValue(type, id);
            fieldValues->AddCustomFieldValue(v);
            return v;
        };
        value(kMOXCustomFieldTypeText, 20)->SetText("note");
        value(kMOXCustomFieldTypeInteger, 21)->SetInteger(-5);
        value(kMOXCustomFieldTypeCheckBox, 22)->SetChecked(true);
        // The value is text, but the definitions below declare field 23 as an integer. Such a
        // mismatch has to give an empty cell, not a converted value.
        value(kMOXCustomFieldTypeText, 23)->SetText("wrong type");
        values->SetCustomFieldValues(fieldValues);
        branch.m_manager.StoreFileListObjInDataStore("{M}", 0, values);
        // The store does not take over the object it is given, so it is freed here; the values are
        // still shown afterwards.
        delete values;
        // Makes a definition list, choosing each field's class by its ID: 22 is a check box when
        // checkBoxLast is set, 21 and 23 are integers and the others are text.
        auto definitions = [](std::initializer_list<std::pair<uint32_t, const char*>> rows, bool checkBoxLast) {
            auto* fields = new CMOXCustomFieldList;
            for (const auto& row : rows) {
                CMOXCustomField* field = nullptr;
                if (row.first == 22 && checkBoxLast)
                    field = new CMOXCustomCheckBoxField;
                else if (row.first == 21 || row.first == 23)
                    field = new CMOXCustomIntField;
                else
                    field = new CMOXCustomTextField;
                field->SetDBRecordID(row.first);
                field->SetName(row.second);
                fields->AddCustomField(field);
            }
            // The callers pass get() on a temporary, so the definitions are destroyed as soon as
            // the slot call's statement ends. The model must keep its own copy of what it needs,
            // because the header is read after that.
            return std::unique_ptr<CMOXCustomFieldList>(fields);
        };
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        // The spies are attached after the list is shown, so they count only what the definition
        // changes cause.
        QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
        model.slotCustomFieldDefinitionsChanged(definitions({{20, "Note"}, {21, "Count"}}, true).get());
        QCOMPARE(model.columnCount(), 16);
        QCOMPARE(inserted.count(), 1);
        // The signal's arguments are the parent, the first and the last column. Two fields after
        // the fixed columns 0 to 13 take 14 and 15, announced as one insertion.
        QCOMPARE(inserted.first().at(1).toInt(), 14);
        QCOMPARE(inserted.first().at(2).toInt(), 15);
        // The IDs and types are as before and only a name differs. The columns must stay, since
        // removing and inserting them again would cost a view its widths and order; only the
        // header text changes.
        model.slotCustomFieldDefinitionsChanged(definitions({{20, "Remark"}, {21, "Count"}}, true).get());
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.headerData(14, Qt::Horizontal).toString(), QStringLiteral("Remark"));
        model.slotCustomFieldDefinitionsChanged(
            definitions({{20, "Remark"}, {21, "Count"}, {22, "Done"}, {23, "Mismatch"}, {24, "None"}}, true).get());
        QCOMPARE(model.columnCount(), 19);
        // Column 17 is the field whose value has the wrong type and column 18 is one the record
        // has no value for. Both give an invalid value, while the check box turns into "Yes".
        const struct {
            int column;
            QVariant text;
        } rows[] = {{14, QStringLiteral("note")}, {15, QStringLiteral("-5")}, {16, QStringLiteral("Yes")},
                    {17, QVariant()},             {18, QVariant()}};
        for (const auto& row : rows) QCOMPARE(model.data(model.index(0, row.column)), row.text);
        // Null means no custom fields: all five columns go in a single removal and the 14 fixed
        // ones remain.
        model.slotCustomFieldDefinitionsChanged(nullptr);
        QCOMPARE(model.columnCount(), 14);
        QCOMPARE(removed.count(), 1);
    }

    void invalidatingTheListUnsetsItsTime() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* src = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "1", 2}});
        CMOXFileListContainerModelItem* lib = ListOn(branch, branch.m_lib, "Main/src/lib", {{8, "b.c", "1", 2}});
        M model(nullptr);
        // Called before any list is shown, when there is nothing to invalidate; it must simply do
        // nothing.
        model.InvalidateCurrentFileList();
        model.DisplayFileListChanged(src, false);
        model.InvalidateCurrentFileList();
        QVERIFY(!src->GetListTime().IsDateTimeSet());
        // The repository below keeps its time, as the view was not recursive and its files were
        // not on show.
        QVERIFY(lib->GetListTime().IsDateTimeSet());
        // A recursive view unsets the lists below as well.
        auto* recursive = new CMOXFileListContainerModelItem(branch.m_src, nullptr, nullptr, &branch.m_manager,
                                                             CVRDateTime::Now(), true);
        branch.m_src->SetFileList(recursive, false);
        model.DisplayFileListChanged(recursive, true);
        model.InvalidateCurrentFileList();
        QVERIFY(!lib->GetListTime().IsDateTimeSet());
    }

    // Which repository a row of a recursive list belongs to, containers
    // found below a node by path, and when a new container needs a reset.
    void recursiveListsAndContainerChanges() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* src = ListOn(branch, branch.m_src, "Main/src", {{1, "s.c", "1", 2}});
        CMOXFileListContainerModelItem* lib = ListOn(branch, branch.m_lib, "Main/src/lib", {{2, "l.c", "1", 2}});
        auto* recursive = new CMOXFileListContainerModelItem(branch.m_src, nullptr, nullptr, &branch.m_manager,
                                                             CVRDateTime(), true);
        branch.m_src->SetFileList(recursive, false);
        M model(nullptr);
        // With no container there is no repository to name, so even the invalid index gives null.
        QVERIFY(!model.GetRepoModelItemForRecursiveIndex(QModelIndex()));
        model.DisplayFileListChanged(recursive, true);
        // Once a recursive list is shown, the invalid index stands for the list as a whole and
        // gives the node it was opened on. Row 0 is s.c in that node, row 1 is l.c in the one
        // below.
        QCOMPARE(model.GetRepoModelItemForRecursiveIndex(QModelIndex()), branch.m_src);
        QCOMPARE(model.GetRepoModelItemForRecursiveIndex(model.index(0, 0)), branch.m_src);
        QCOMPARE(model.GetRepoModelItemForRecursiveIndex(model.index(1, 0)), branch.m_lib);
        QCOMPARE(M::FindFileListContainerRecursively(branch.m_top.get(), "Main/src/lib"), lib);
        // Hanging the recursive container on the node did not displace its plain one: the search
        // still returns the list made by ListOn.
        QCOMPARE(M::FindFileListContainerRecursively(branch.m_top.get(), "Main/src"), src);
        QVERIFY(!M::FindFileListContainerRecursively(branch.m_top.get(), "Main/SRC"));
        // The search covers what lies below the start node and not the node itself, so starting at
        // Main/src does not find Main/src.
        QVERIFY(!M::FindFileListContainerRecursively(branch.m_src, "Main/src"));
        QVERIFY(!M::FindFileListContainerRecursively(nullptr, "Main/src"));
        CMOXNamedFilter filter;
        auto* otherRecursive = new CMOXFileListContainerModelItem(branch.m_src, nullptr, &filter, &branch.m_manager,
                                                                  CVRDateTime(), true);
        branch.m_src->SetFileList(otherRecursive, false);
        // In all six pairs the old list decides. With null or a recursive container as the old one
        // a reset is needed, whatever follows; with the plain list as the old one none is, even
        // when the new container is recursive and filtered.
        const struct {
            const CMOXFileListContainerModelItem* oldList;
            const CMOXFileListContainerModelItem* newList;
            bool reset;
        } rows[] = {{nullptr, nullptr, true},     {recursive, src, true},       {src, nullptr, false},
                    {src, src, false},            {src, otherRecursive, false}, {nullptr, recursive, true}};
        for (const auto& row : rows) QCOMPARE(model.IsResetNeededForNewContainer(row.oldList, row.newList), row.reset);
        // A model that shows nothing gives the same answers, so these results come from the two
        // arguments and not from the container on display.
        M none(nullptr);
        QVERIFY(!none.IsResetNeededForNewContainer(src, src));
        QVERIFY(none.IsResetNeededForNewContainer(nullptr, nullptr));
    }

    void dropActions() {
        FileListBranch branch(nullptr);
        CMOXFileListContainerModelItem* list = ListOn(branch, branch.m_src, "Main/src", {{7, "a.c", "1", 2}});
        M model(nullptr);
        model.DisplayFileListChanged(list, false);
        QSignalSpy dropped(&model, &M::signalDroppedData);
        QMimeData urls;
        urls.setUrls({QUrl::fromLocalFile("/tmp/x.c")});
        QMimeData plain;
        plain.setText("x");
        // Links are refused. Ignoring is accepted, as there is nothing to do, but it must not
        // emit. Text is refused even for a copy, and only a copy of URLs is both accepted and
        // announced, once.
        const struct {
            const QMimeData* data;
            Qt::DropAction action;
            bool accepted;
            int emitted;
        } rows[] = {{&urls, Qt::LinkAction, false, 0},
                    {&urls, Qt::IgnoreAction, true, 0},
                    {&plain, Qt::CopyAction, false, 0},
                    {&urls, Qt::CopyAction, true, 1}};
        for (const auto& row : rows) {
            dropped.clear();
            // Row and column -1 with an invalid parent are what Qt passes for a drop that hits no
            // item, so this is a drop on the list as a whole.
            QCOMPARE(model.dropMimeData(row.data, row.action, -1, -1, QModelIndex()), row.accepted);
            QCOMPARE(dropped.count(), row.emitted);
        }
        // Only URLs are listed as acceptable, although mimeData produces the list's own format:
        // what the model gives out and what it takes in differ.
        QCOMPARE(model.mimeTypes(), QStringList{QStringLiteral("text/uri-list")});
    }
};
TMOX_QTEST_CLASS(CMOXFileListModelTest)

#include "CMOXFileListModel_test.moc"
