// The risk list's rows: cell texts (score, sizes, types, a missing custom
// value), the score cache across plain refreshes, the sorts of the score,
// size and icon columns, the local file status filter, the comma-separated,
// tab-separated and HTML rows, the drag payload, and the scored list's wire
// form with a bad count refused without touching the list.
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "support/qt/QtTestMain.h"

namespace {

// Builds small file records by hand, loads them into the real model behind its proxy and tree
// view, and compares the resulting cells, row orders and outputs with literal expectations.
// Records go from a File through Record and List into the model by way of Risk::Load. Item and
// Cell read the source model, while Names reads the proxy, so just the latter reflects sorting and
// filtering. The wire and share tests skip the model and work on the lists directly. The field ID
// below ties the custom values to the custom column.
constexpr uint32_t kFieldID = 41;

// One row of test input in plain values, so that a test can spell out its files in a braced list.
// The score counts only when scored is true; a file with scored set and score 0 is different from
// an unscored one.
struct File {
    const char* name;
    int64_t size;
    bool scored;
    double score;
    uint32_t recordID;
    const char* custom;  // null: no value of the custom field
    uint32_t flags;
    int16_t type;
};

// Turns one File into a heap-allocated record. The repository path and version are the same for
// all records, so tests can't tell rows apart by them; the name and record ID do that.
CMOXAnalyzeRiskFileListObj* Record(const File& f) {
    auto* r = new CMOXAnalyzeRiskFileListObj();
    r->m_name = f.name;
    r->m_repositoryPath = "Demo/src";
    r->m_version = "3";
    r->m_size = f.size;
    r->m_scored = f.scored;
    r->m_riskScore = f.score;
    r->m_recordID = f.recordID;
    r->m_flags = f.flags;
    r->m_fileType = f.type;
    // The value list is set even when custom is null, so a record without a value carries an empty
    // list, not a null one.
    auto* values = new CMOXCustomFieldValueList();
    if (f.custom) {
        // The value is matched to its column by this ID, which must equal the record ID that
        // Fields or FloatFields gives the field definition.
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, kFieldID);
        value->SetText(f.custom);
        values->AddCustomFieldValue(value);
    }
    r->SetCustomFieldValues(values);
    return r;
}

// Keeps the order of the braces, and positions count from 1: the first File is fetched with index
// 1.
std::unique_ptr<CMOXAnalyzeRiskFileList> List(std::initializer_list<File> files) {
    auto list = std::make_unique<CMOXAnalyzeRiskFileList>();
    for (const File& f : files) list->AddMOXFileListObjToList(Record(f), false, false);
    return list;
}

// One text field, whose name holds angle brackets and an ampersand so that a header that escaped
// or dropped them would show up in the comparison.
std::unique_ptr<CMOXCustomFieldList> Fields() {
    auto fields = std::make_unique<CMOXCustomFieldList>();
    auto* field = new CMOXCustomTextField(CZQString("Owner <team> & co"), CZQString("OWN"), 1, CZQString(), 40);
    field->SetDBRecordID(kFieldID);
    fields->AddCustomField(field);
    return fields;
}

// Stands in for Fields when a test needs a numeric column. It uses the same ID, so the two can't
// be told apart by ID and a Risk takes one or the other.
std::unique_ptr<CMOXCustomFieldList> FloatFields() {
    auto fields = std::make_unique<CMOXCustomFieldList>();
    auto* field = new CMOXCustomFloatField(CZQString("Weight"), CZQString("WGT"), 1, 0.0, -1e9, 1e9, true);
    field->SetDBRecordID(kFieldID);
    fields->AddCustomField(field);
    return fields;
}

// The fixture: model, proxy and view wired as a chain, so that a sort asked of the view reorders
// the proxy and leaves the model's rows alone. Members are destroyed in reverse order, so the view
// goes before the model and the document.
struct Risk {
    explicit Risk(std::unique_ptr<CMOXCustomFieldList> fields = Fields()) {
        // Passes a borrowed pointer. The list itself is destroyed once construction is over, yet
        // tests read the custom header and cells long after that.
        model.SetCustomFieldList(fields.get());
        proxy = new CMOXAnalyzeRiskSortFilterProxyModel(&view, &model, &view);
        view.setModel(proxy);
    }
    // Adds rows to those already there; a test that wants a refresh has to call EmptyModel first.
    // The list is destroyed on return, so the cells are read later without it.
    void Load(std::initializer_list<File> files) {
        std::unique_ptr<CMOXAnalyzeRiskFileList> list = List(files);
        model.AddAnalyzeRiskObjectsToModel(*list, &doc);
    }
    // Finds a row by its displayed file name in the source model, so a row that the proxy filters
    // out is still found. Gives the first match, or null when no row has the name.
    CMOXAnalyzeRiskModelItem* Item(const char* name) {
        for (int row = 0; row < model.rowCount(); ++row) {
            auto* item = dynamic_cast<CMOXAnalyzeRiskModelItem*>(model.GetRootItem()->ChildItem(row));
            if (item && item->DisplayText(ANALYZERISKCOL_FILENAME) == QLatin1String(name)) return item;
        }
        return nullptr;
    }
    // A missing row gives a marker text and not an empty string, since several tests expect an
    // empty cell and would otherwise pass with no row at all.
    QString Cell(const char* name, int column) {
        CMOXAnalyzeRiskModelItem* item = Item(name);
        return item ? item->DisplayText(column) : QStringLiteral("<no row>");
    }
    // The shown names, top to bottom.
    QStringList Names() {
        QStringList names;
        for (int row = 0; row < proxy->rowCount(); ++row)
            names << proxy->index(row, ANALYZERISKCOL_FILENAME).data().toString();
        return names;
    }

    CMOXDocWindow doc;
    CMOXAnalyzeRiskModel model;
    CMOXTreeView view{nullptr, true};
    CMOXAnalyzeRiskSortFilterProxyModel* proxy = nullptr;
};

}  // namespace

class CMOXAnalyzeRiskModelTest : public QObject {
    Q_OBJECT

private slots:
    void cells_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("scored");
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("scoreText");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("typeText");
        // The explicit qint64 is needed because Qt Test checks the type of streamed data against
        // the column's type, and a bare 0 is an int. An unscored file shows a blank score, while
        // the next row's score of 0 shows as "0".
        QTest::newRow("empty, unscored") << qint64(0) << false << 0.0 << 2 << "" << "0K" << "Text";
        QTest::newRow("one byte, scored 0") << qint64(1) << true << 0.0 << 3 << "0" << "1K" << "Binary";
        QTest::newRow("1024 bytes") << qint64(1024) << true << 2.5 << 11 << "2.5" << "1K" << "UTF-8 Text (LF)";
        // Sizes round up to whole K: 1024 bytes are 1K and one byte more makes 2K. The score keeps
        // six significant digits, so 1234567 turns into exponent form.
        QTest::newRow("1025 bytes") << qint64(1025) << true << 1234567.0 << 0 << "1.23457e+06" << "2K" << "Unknown";
        // Type 11 above still has a name; 12 lies beyond the last one and must fall back to the
        // same text as type 0.
        QTest::newRow("type past the table") << qint64(2048) << true << 7.0 << 12 << "7" << "2K" << "Unknown";
    }
    void cells() {
        QFETCH(qint64, size);
        QFETCH(bool, scored);
        QFETCH(double, score);
        QFETCH(int, type);
        Risk risk;
        // The cast is required: braces don't allow a variable int to be narrowed to the int16_t of
        // File.
        risk.Load({{"a.c", size, scored, score, 1, "ann", 0, int16_t(type)}});
        QFETCH(QString, scoreText);
        QFETCH(QString, sizeText);
        QFETCH(QString, typeText);
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_SCORE), scoreText);
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_SIZE), sizeText);
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_TYPE), typeText);
        // Not logged in: no working directory is known.
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_STATUS), QStringLiteral("unknown"));
    }

    // Last Check In and Last Modified: the short date and time, without
    // seconds (13:45:27 shows 13:45); an unset time shows nothing.
    void datesWithoutSeconds() {
        Risk risk;
        auto list =
            List({{"a.c", 1, false, 0.0, 1, nullptr, 0, 2}, {"b.c", 1, false, 0.0, 2, nullptr, 0, 2}});
        CVRDateTime checkin, modified;
        QVERIFY(checkin.SetDateTime(2026, 3, 14, 13, 45, 27));
        QVERIFY(modified.SetDateTime(2025, 11, 2, 8, 5, 59));
        // The dates go into the first record before the list is added to the model; b.c is left
        // unset to cover the blank case.
        list->FetchMOXFileListObjAt(1)->m_lastCheckin = checkin;
        list->FetchMOXFileListObjAt(1)->m_lastModified = modified;
        risk.model.AddAnalyzeRiskObjectsToModel(*list, &risk.doc);
        CZQString in, mod;
        // The expected text comes from the same formatter, so the test doesn't depend on the
        // machine's locale or time zone.
        checkin.GetShortDateTimeLocal(in, false, false);
        modified.GetShortDateTimeLocal(mod, false, false);
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_LASTCHECKIN), ToQString(in));
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_LASTMODIFIED), ToQString(mod));
        // Comparing with the formatter alone would not notice if it began to write seconds, so
        // their absence is checked separately.
        QVERIFY(!ToQString(in).contains(QStringLiteral(":27")));
        QCOMPARE(risk.Cell("b.c", ANALYZERISKCOL_LASTCHECKIN), QString());
        QCOMPARE(risk.Cell("b.c", ANALYZERISKCOL_LASTMODIFIED), QString());
    }

    void headersAndCustomFields() {
        Risk risk;
        risk.Load({{"with.c", 10, false, 0, 1, "ann", 0, 2}, {"without.c", 10, false, 0, 2, nullptr, 0, 2}});
        // Fourteen fixed columns, 0 to 13, plus one for the custom field at 14. Column 15 is
        // therefore the first invalid one.
        QCOMPARE(risk.model.columnCount(), 15);
        QCOMPARE(risk.model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Risk Score"));
        QCOMPARE(risk.model.headerData(13, Qt::Horizontal).toString(), QStringLiteral("Check Out Computer"));
        QCOMPARE(risk.model.headerData(14, Qt::Horizontal).toString(), QStringLiteral("Owner <team> & co"));
        QCOMPARE(risk.model.headerData(14, Qt::Horizontal, Qt::UserRole).toUInt(), kFieldID);
        QVERIFY(!risk.model.headerData(15, Qt::Horizontal).isValid());
        QVERIFY(!risk.model.headerData(1, Qt::Vertical).isValid());
        // The lookup goes from field ID to column and expects the proxy: the same ID asked of the
        // source model gives -1, just as an unknown ID does.
        QCOMPARE(CMOXAnalyzeRiskModel::GetHeaderColumnForCustomField(risk.proxy, kFieldID), 14);
        QCOMPARE(CMOXAnalyzeRiskModel::GetHeaderColumnForCustomField(risk.proxy, kFieldID + 1), -1);
        QCOMPARE(CMOXAnalyzeRiskModel::GetHeaderColumnForCustomField(&risk.model, kFieldID), -1);
        QCOMPARE(risk.Cell("with.c", 14), QStringLiteral("ann"));
        // A missing value is an invalid variant, not an empty string.
        QVERIFY(!risk.Item("without.c")->Data(14, Qt::DisplayRole).isValid());
        // Without a value the row sorts first.
        risk.view.Sort(14, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // with.c was loaded first, so this order can come only from the sort.
        QCOMPARE(risk.Names(), (QStringList{"without.c", "with.c"}));
    }

    void floatCustomField_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Unlike the score column, a float field isn't cut to six significant digits: 1234.5678
        // stays whole and 1234567 gets no exponent. Decimals past the sixth are lost, so 0.0000001
        // shows as 0, without trailing zeros.
        QTest::newRow("more than six digits") << 1234.5678 << "1234.5678";
        QTest::newRow("short fraction") << 2.5 << "2.5";
        QTest::newRow("whole number") << 1234567.0 << "1234567";
        QTest::newRow("below the sixth decimal") << 0.0000001 << "0";
    }
    void floatCustomField() {
        QFETCH(double, value);
        QFETCH(QString, text);
        Risk risk(FloatFields());
        std::unique_ptr<CMOXAnalyzeRiskFileList> list = List({{"a.c", 1, false, 0, 1, nullptr, 0, 2}});
        auto* values = new CMOXCustomFieldValueList();
        auto* number = new CMOXCustomFieldValue(kMOXCustomFieldTypeFloat, kFieldID);
        number->SetDouble(value);
        values->AddCustomFieldValue(number);
        // Record can only make text values, so its empty value list is replaced by one holding the
        // float before the model sees the record.
        list->FetchMOXAnalyzeRiskFileListObjAt(1)->SetCustomFieldValues(values);
        risk.model.AddAnalyzeRiskObjectsToModel(*list, &risk.doc);
        // The fixed column count is also the index of the first custom column.
        QCOMPARE(risk.model.index(0, ANALYZERISKCOL_FIXEDCOUNT).data().toString(), text);
    }

    void scoresSurvivePlainRefreshesUntilCleared() {
        Risk risk;
        risk.Load({{"a.c", 1, true, 4.0, 7, nullptr, 0, 2}, {"b.c", 1, true, 2.0, 8, nullptr, 0, 2}});
        // Both scored files enter the cache on loading; EmptyModel then removes the rows but
        // leaves the cache.
        QCOMPARE(risk.model.CachedScoreCount(), 2);
        // A plain refresh: the same files unscored (and one new one).
        risk.model.EmptyModel();
        // c.c is put between the two known files, so b.c moves from the second row to the third.
        // It must still get its 2 back, which shows that scores aren't restored by row position.
        risk.Load({{"a.c", 1, false, 0, 7, nullptr, 0, 2}, {"c.c", 1, false, 0, 9, nullptr, 0, 2},
                   {"b.c", 1, false, 0, 8, nullptr, 0, 2}});
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_SCORE), QStringLiteral("4"));
        QCOMPARE(risk.Cell("b.c", ANALYZERISKCOL_SCORE), QStringLiteral("2"));
        QCOMPARE(risk.Cell("c.c", ANALYZERISKCOL_SCORE), QString());
        // Drops the scores but keeps the rows. The reload after it proves that the cache was
        // cleared too, and not just the visible cells.
        risk.model.ClearScores();
        QCOMPARE(risk.model.rowCount(), 3);
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_SCORE), QString());
        risk.model.EmptyModel();
        risk.Load({{"a.c", 1, false, 0, 7, nullptr, 0, 2}});
        QCOMPARE(risk.Cell("a.c", ANALYZERISKCOL_SCORE), QString());
        // A full analysis starts from an empty cache.
        risk.Load({{"d.c", 1, true, 1.0, 10, nullptr, 0, 2}});
        // d.c has just put a new score in the cache, so the zero below means that it was really
        // emptied.
        risk.model.EmptyModelAndCache();
        QCOMPARE(risk.model.CachedScoreCount(), 0);
        QCOMPARE(risk.model.rowCount(), 0);
    }

    void sorts_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        // Ties fall back to the name.
        QTest::newRow("score: unscored first") << int(ANALYZERISKCOL_SCORE) << QStringList{"d", "e", "b", "a", "c"};
        // In K the sizes are 0 for e, 1 for a, b and c, and 3 for d. By bytes a would also lead b
        // and c, but the three now tie and the name decides.
        QTest::newRow("size in K: 1 and 1024 bytes equal")
            << int(ANALYZERISKCOL_SIZE) << QStringList{"e", "a", "b", "c", "d"};
        // c and e aren't checked out, and the shared c leads. Then come a with a plain check-out,
        // b with an exclusive one and d with multiple ones.
        QTest::newRow("icon: check-out level, then shared")
            << int(ANALYZERISKCOL_ICON) << QStringList{"c", "e", "a", "b", "d"};
        // The order isn't that of the type numbers: d with 3 precedes a with 2. c and e share type
        // 5 and fall back to the name.
        QTest::newRow("type: UTF-8 before UTF-16") << int(ANALYZERISKCOL_TYPE) << QStringList{"d", "a", "c", "e", "b"};
    }
    void sorts() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        Risk risk;
        const uint32_t out = CMOXFileListObj::kFlagCheckedOut;
        risk.Load({{"a", 1, true, 5.0, 1, nullptr, out, 2},
                   {"b", 1024, true, 3.0, 2, nullptr, out | CMOXFileListObj::kFlagExclusiveCheckout, 6},
                   {"c", 1024, true, 9.0, 3, nullptr, CMOXFileListObj::kFlagShared, 5},
                   {"d", 3000, false, 0, 4, nullptr, out | CMOXFileListObj::kFlagMultipleCheckouts, 3},
                   {"e", 0, false, 0, 5, nullptr, 0, 5}});
        risk.view.Sort(column, Qt::AscendingOrder, ANALYZERISKCOL_FILENAME, Qt::AscendingOrder);
        QCOMPARE(risk.Names(), ascending);
    }

    void localStatusFilter_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QStringList>("shown");
        // Rows: current, modified, old+modified, missing, conflict (32).
        QTest::newRow("in: modified") << 4 << true << QStringList{"m", "om"};
        QTest::newRow("not in: modified") << 4 << false << QStringList{"cur", "mis", "wdc"};
        QTest::newRow("in: everything of the rule") << 31 << true << QStringList{"cur", "m", "om", "mis"};
        // 31 covers the lower five bits. The conflict status lies outside them, so it is never in
        // the set and is what remains when the rule is negated.
        QTest::newRow("not in: everything") << 31 << false << QStringList{"wdc"};
        // With its only bit masked off the set is empty, and no status can be in an empty set.
        QTest::newRow("the conflict bit is masked off") << 32 << true << QStringList{};
    }
    void localStatusFilter() {
        QFETCH(int, set);
        QFETCH(bool, inList);
        QFETCH(QStringList, shown);
        Risk risk;
        risk.Load({{"cur", 1, false, 0, 1, nullptr, 0, 2}, {"m", 1, false, 0, 2, nullptr, 0, 2},
                   {"om", 1, false, 0, 3, nullptr, 0, 2}, {"mis", 1, false, 0, 4, nullptr, 0, 2},
                   {"wdc", 1, false, 0, 5, nullptr, 0, 2}});
        // Statuses are set by hand, since without a login each row would read "unknown". This is
        // done before the filter is applied, so the rows are judged by these values.
        risk.Item("cur")->SetFileStatus(CMOXAnalyzeRiskModel::eStatusCurrent);
        risk.Item("m")->SetFileStatus(CMOXAnalyzeRiskModel::eStatusModified);
        risk.Item("om")->SetFileStatus(CMOXAnalyzeRiskModel::eStatusOldModified);
        risk.Item("mis")->SetFileStatus(CMOXAnalyzeRiskModel::eStatusMissing);
        risk.Item("wdc")->SetFileStatus(CMOXAnalyzeRiskModel::eStatusWorkingDirConflict);
        QCOMPARE(risk.Cell("om", ANALYZERISKCOL_STATUS), QStringLiteral("old, modified"));
        QCOMPARE(risk.Cell("wdc", ANALYZERISKCOL_STATUS), QStringLiteral("working directory conflict"));
        CMOXNamedFilter filter;
        auto* rule = new CMOXLocalFileStatusRule();
        rule->m_statusSet = uint32_t(set);
        rule->m_isInList = inList;
        filter.Rules().AddRule(rule);
        // Set before the filter on purpose: the check after SetMOXFilter shows that handing over a
        // new filter doesn't lose the recursive setting.
        risk.proxy->SetRecursive(true);
        risk.proxy->SetMOXFilter(filter);
        QVERIFY(risk.proxy->GetMOXFilter().m_recursive);
        risk.view.Sort(ANALYZERISKCOL_FILENAME, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // The data rows list names by status, but the view sorts by name, so the expectation is
        // sorted the same way: cur, m, om, mis becomes cur, m, mis, om.
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(risk.Names(), expected);
        // An empty filter shows every row.
        CMOXNamedFilter none;
        risk.proxy->SetMOXFilter(none);
        QCOMPARE(risk.proxy->rowCount(), 5);
    }

    void rowOutput() {
        Risk risk;
        // The name holds a comma and quotes, the custom value an ampersand and angle brackets, and
        // the locked-by cell is empty, so one row covers the special cases of all three formats.
        risk.Load({{"a, \"b\".c", 1, true, 1.5, 1, "x & <y>", 0, 2}});
        const CMOXAnalyzeRiskModelItem* item = risk.Item("a, \"b\".c");
        QVERIFY(item);
        const QList<int> columns{ANALYZERISKCOL_SCORE, ANALYZERISKCOL_FILENAME, ANALYZERISKCOL_LOCKEDBY, 14};
        QString csv, text, html;
        item->AppendOutputAsCSV(csv, columns);
        item->AppendOutputAsText(text, columns);
        item->AppendOutputAsHTML(html, columns);
        // Only the cell with a comma and quotes is quoted, with its inner quotes doubled.
        // Tab-separated text changes nothing, and HTML escapes the special characters and fills
        // the empty cell with a non-breaking space.
        QCOMPARE(csv, QStringLiteral("1.5, \"a, \"\"b\"\".c\", , x & <y>\n"));
        QCOMPARE(text, QStringLiteral("1.5\ta, \"b\".c\t\tx & <y>\n"));
        QCOMPARE(html, QStringLiteral("<tr><td>1.5</td><td>a, &quot;b&quot;.c</td><td>&nbsp;</td>"
                                      "<td>x &amp; &lt;y&gt;</td></tr>\n"));
    }

    void dragCarriesEachFileOnceWithTheBranch() {
        Risk risk;
        CMOXBranch branch;
        branch.m_name = "Demo";
        risk.model.SetBranch(branch);
        risk.Load({{"a.c", 1, true, 1.5, 1, nullptr, 0, 2}, {"b.c", 1, true, 2.5, 2, nullptr, 0, 2}});
        QModelIndexList cells;
        // Selects each cell of the first row, as a row selection does. The payload must still hold
        // that file once, not once per column.
        for (int column = 0; column < risk.proxy->columnCount(); ++column) cells << risk.proxy->index(0, column);
        std::unique_ptr<QMimeData> data(risk.proxy->mimeData(cells));
        QVERIFY(data);
        QVERIFY(risk.proxy->flags(risk.proxy->index(0, 0)) & Qt::ItemIsDragEnabled);
        const QByteArray bytes = data->data(QString::fromLatin1(CMOXAnalyzeRiskSortFilterProxyModel::kMimeType));
        CZQReqBuffer buffer;
        buffer.AddDetail(bytes.constData(), unsigned(bytes.size()));
        // The cursor has to go back to the start before reading. The order of reads is fixed as
        // well: the file list first, then the branch name.
        buffer.ResetCursor();
        CMOXFileList files;
        QVERIFY(files.ReadFromReqBuffer(buffer));
        QCOMPARE(files.GetCount(), 1u);
        CZQString name;
        QVERIFY(buffer.GetDetail(name));
        QCOMPARE(QString::fromUtf8(name.GetSafeStringPtr()), QStringLiteral("Demo"));
        // Deletes the objects that reading put into the list.
        files.EmptyListAndDeleteContents();
    }

    void wireForm_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("read");
        QTest::addColumn<uint32_t>("left");
        // The list holds one item before it reads; a refused count leaves it.
        QTest::newRow("no list (-1)") << -1 << false << 1u;
        QTest::newRow("zero items") << 0 << true << 1u;
        QTest::newRow("one item") << 1 << true << 2u;
        // The first item can be read and the second is missing. The list must then stay at its one
        // old item, so a partial read leaves nothing behind.
        QTest::newRow("one more item than is there") << 2 << false << 1u;
        QTest::newRow("a count past the bytes left") << 1000 << false << 1u;
    }
    void wireForm() {
        QFETCH(int, count);
        QFETCH(bool, read);
        QFETCH(uint32_t, left);
        CZQReqBuffer buffer;
        buffer += count;
        // Any positive count is followed by exactly one item, so only a count of 1 tells the
        // truth; 2 and 1000 promise more than the buffer holds.
        if (count > 0) {
            std::unique_ptr<CMOXAnalyzeRiskFileListObj> item(Record({"a.c", 5, true, 2.5, 3, nullptr, 0, 2}));
            item->WriteMembersToReqBuffer(buffer);
        }
        buffer.ResetCursor();
        std::unique_ptr<CMOXAnalyzeRiskFileList> list = List({{"kept.c", 1, false, 0, 9, nullptr, 0, 2}});
        QCOMPARE(list->ReadFromReqBuffer(buffer), read);
        QCOMPARE(list->GetCount(), left);
        if (count == 1) {
            // Reading appends: the item kept from before stays at position 1 and the new one lands
            // at 2.
            const CMOXAnalyzeRiskFileListObj* got = list->FetchMOXAnalyzeRiskFileListObjAt(2);
            QVERIFY(got->m_scored);
            QCOMPARE(got->m_riskScore, 2.5);
            // Read without custom field values: an empty list all the same.
            QVERIFY(got->GetCustomFieldValues());
            QCOMPARE(got->GetCustomFieldValues()->GetCount(), 0u);
        }
    }

    // A base path is given only for a file that has one and isn't the base itself. The second file
    // has a path too, but its flags hold one more bit than the others', and that makes the call
    // fail. Index 4 is past the end of the three items and fails as well.
    void baseShareInfo() {
        std::unique_ptr<CMOXAnalyzeRiskFileList> list = List({{"a", 1, false, 0, 1, nullptr, 0x1000, 2},
                                                              {"b", 1, false, 0, 2, nullptr, 0x3000, 2},
                                                              {"c", 1, false, 0, 3, nullptr, 0x1000, 2}});
        list->FetchMOXAnalyzeRiskFileListObjAt(1)->SetSharedBaseName("Demo/base/a");
        list->FetchMOXAnalyzeRiskFileListObjAt(2)->SetSharedBaseName("Demo/base/b");
        CZQString path;
        QVERIFY(list->GetBaseShareInfo(1, path));
        QCOMPARE(QString::fromUtf8(path.GetSafeStringPtr()), QStringLiteral("Demo/base/a"));
        QVERIFY(!list->GetBaseShareInfo(2, path));  // the share's base itself
        QVERIFY(!list->GetBaseShareInfo(3, path));  // no base path
        QVERIFY(!list->GetBaseShareInfo(4, path));
    }
};

TMOX_QTEST_CLASS(CMOXAnalyzeRiskModelTest)

#include "CMOXAnalyzeRiskModel_test.moc"
