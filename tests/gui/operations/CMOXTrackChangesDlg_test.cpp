// The track changes dialog's parts as tables: the tree made from the
// server's rows (branch rows, counts, skipped rows), the three exports of
// every branch or the selected ones with texts that hold markup, quotes,
// commas and tabs, the change the file history's selection names, the
// controls each subject kind enables, a handed-in changelist the dialog
// cannot find, and the file history's Track Changes (through the
// devserver).
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Dlg = CMOXTrackChangesDlg;

std::unique_ptr<CZQStringList> Lines(const QStringList& rows) {
    auto list = std::make_unique<CZQStringList>();
    for (const QString& row : rows) list->AddStringToList(CZQStringFromQString(row));
    return list;
}

// Each branch row as "name|count" followed by its change rows, indented.
QStringList TreeTexts(const QTreeWidget& tree) {
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* branch = tree.topLevelItem(i);
        texts << branch->text(0) + "|" + branch->text(1);
        for (int c = 0; c < branch->childCount(); ++c) texts << "  " + branch->child(c)->text(0);
    }
    return texts;
}

// A dialog without a document: nothing is asked, the tree is filled by hand.
std::unique_ptr<Dlg> Bare() {
    return std::make_unique<Dlg>(nullptr, nullptr, CZQString("Main/src"), nullptr, CZQString(), Dlg::kSelectChangelist,
                                 Dlg::kNoSubject, nullptr, CZQString());
}

QString Text(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), int(s.GetLength())); }

// Tab-delimited text read as a spreadsheet reads it: cells apart by tabs,
// a cell that starts with a quote runs to its closing quote (two quotes
// inside are one), blanks after the closing quote dropped; empty lines
// left out.
QList<QStringList> ReadTabDelimited(const QString& text) {
    QList<QStringList> lines;
    QStringList cells;
    QString cell;
    bool quoted = false, inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != '"') cell += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') cell += text[++i];
            else inQuotes = false;
        } else if (c == '"' && cell.isEmpty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == '\t' || c == '\n') {
            cells << cell;
            cell.clear();
            quoted = false;
            if (c == '\n') {
                if (cells != QStringList{QString()}) lines << cells;
                cells.clear();
            }
        } else if (!(quoted && c == ' ')) {
            cell += c;
        }
    }
    return lines;
}

// The requests of the type a devserver started with "--fault record=PATH"
// has read.
int Recorded(const std::string& record, int type) {
    QFile file(QString::fromStdString(record));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray::number(type) + " ";
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix)) ++count;
    return count;
}

}  // namespace

class CMOXTrackChangesDlgTest : public QObject {
    Q_OBJECT

private slots:
    void treeFromRows_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<uint>("total");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("versions counted per branch")
            << QStringList{"Main\rsrc/a.c (version 3)", "Main\rsrc/a.c (moved)", "Rel\rsrc/a.c (version 4)"} << 2u
            << QStringList{"Main|1 of 2", "  src/a.c (moved)", "  src/a.c (version 3)", "Rel|1 of 2",
                           "  src/a.c (version 4)"};
        QTest::newRow("a row without a carriage return is skipped")
            << QStringList{"Main src/a.c (version 3)", "Main\rsrc/b.c (version 1)"} << 1u
            << QStringList{"Main|1 of 1", "  src/b.c (version 1)"};
        QTest::newRow("rows of one branch apart make two branch rows")
            << QStringList{"Main\ra (version 1)", "Rel\rb (version 1)", "Main\rc (version 2)"} << 3u
            << QStringList{"Main|1 of 3", "  a (version 1)", "Main|1 of 3", "  c (version 2)", "Rel|1 of 3",
                           "  b (version 1)"};
        QTest::newRow("no branch name before any branch row")
            << QStringList{"\ra (version 1)", "Main\rb (version 2)"} << 1u
            << QStringList{"Main|1 of 1", "  b (version 2)"};
        QTest::newRow("no rows") << QStringList{} << 0u << QStringList{};
    }
    void treeFromRows() {
        QFETCH(QStringList, rows);
        QFETCH(uint, total);
        QFETCH(QStringList, tree);
        CMOXTreeWidget widget(nullptr, false);
        widget.setColumnCount(2);
        const std::unique_ptr<CZQStringList> lines = Lines(rows);
        QTreeWidgetItem* first = Dlg::DisplayBranchesList(widget, *lines, total);
        QCOMPARE(TreeTexts(widget), tree);
        QCOMPARE(first != nullptr, !tree.isEmpty());
    }

    // The exports keep every server text one cell: HTML escapes markup,
    // comma-separated and tab-delimited cells double their quotes and keep
    // their tabs inside the quotes; "Selected branches" takes the selected
    // rows.
    void exportsOfEveryAndSelectedBranch() {
        std::unique_ptr<Dlg> dlg = Bare();
        const std::unique_ptr<CZQStringList> lines = Lines(
            {"Main\rsrc/a.c (version 3)", "Main\rsrc/b,\"c\".txt (version 4)", "Rel & <Fix>\rsrc/a.c\t(moved)"});
        Dlg::DisplayBranchesList(*dlg->m_pBranchesWithChangesTree, *lines, 3);
        QCOMPARE(TreeTexts(*dlg->m_pBranchesWithChangesTree),
                 (QStringList{"Main|2 of 3", "  src/a.c (version 3)", "  src/b,\"c\".txt (version 4)",
                              "Rel & <Fix>|0 of 3", "  src/a.c\t(moved)"}));
        CZQString csv, text, html;
        dlg->GetListAsCSV(csv);
        dlg->GetListAsText(text);
        dlg->GetListAsHTML(html);
        QCOMPARE(Text(csv), QString("\"Main\", 2 of 3\n"
                                    "\"src/a.c (version 3)\" \n"
                                    "\"src/b,\"\"c\"\".txt (version 4)\" \n"
                                    "\n"
                                    "\"Rel & <Fix>\", 0 of 3\n"
                                    "\"src/a.c\t(moved)\" \n"));
        QCOMPARE(Text(text), QString("\"Main\"\t2 of 3\n"
                                     "\"src/a.c (version 3)\" \n"
                                     "\"src/b,\"\"c\"\".txt (version 4)\" \n"
                                     "\n"
                                     "\"Rel & <Fix>\"\t0 of 3\n"
                                     "\"src/a.c\t(moved)\" \n"));
        QCOMPARE(Text(html),
                 QString("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                         "charset=UTF-8\"><title>Tavrin MOX Track Changes Report</title></head><body>\n"
                         "<h1><center>Tavrin MOX Track Changes Report</center></h1>\n"
                         "<h1><center> for Changelist &lt;Select&gt;</center></h1>\n"
                         "<table border>\n<tr><td>Main</td><td>Changes count: 2 of 3</td></tr>\n\n"
                         "<tr><td>src/a.c (version 3)</td><td>\n\n"
                         "<tr><td>src/b,&quot;c&quot;.txt (version 4)</td><td>\n\n"
                         "</table>\n\n<br><br>\n\n"
                         "<table border>\n<tr><td>Rel &amp; &lt;Fix&gt;</td><td>Changes count: 0 of 3</td></tr>\n\n"
                         "<tr><td>src/a.c\t(moved)</td><td>\n\n"
                         "</table>\n\n</body></html>\n"));

        dlg->m_radioSelectedBranches->setChecked(true);
        dlg->m_pBranchesWithChangesTree->topLevelItem(1)->setSelected(true);
        dlg->GetListAsCSV(csv);
        QCOMPARE(Text(csv), QString("\"Rel & <Fix>\", 0 of 3\n\"src/a.c\t(moved)\" \n"));
        dlg->m_pBranchesWithChangesTree->clearSelection();
        dlg->GetListAsText(text);
        QCOMPARE(Text(text), QString());
        dlg->GetListAsHTML(html);
        QVERIFY(Text(html).endsWith("</center></h1>\n</table>\n\n</body></html>\n"));
    }

    // A tab-delimited file read back as a spreadsheet reads it (a cell in
    // quotes runs to its closing quote, two quotes inside stand for one):
    // each change is one cell holding its text as the server sent it, tabs
    // and quotes included, and each branch line the name and its count.
    void tabDelimitedCellsReadBack_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("plain") << "src/a.c (version 3)";
        QTest::newRow("a tab") << "src/a.c\t(moved)";
        QTest::newRow("two tabs") << "src/a.c\t\t(version 2)";
        QTest::newRow("a quote") << "src/\"b\".c (version 4)";
        QTest::newRow("a quote before a tab") << "src/\"b\"\t(moved)";
        QTest::newRow("a quote at the end") << "src/b.c\"";
    }
    void tabDelimitedCellsReadBack() {
        QFETCH(QString, change);
        std::unique_ptr<Dlg> dlg = Bare();
        const std::unique_ptr<CZQStringList> lines = Lines({"Main\r" + change});
        Dlg::DisplayBranchesList(*dlg->m_pBranchesWithChangesTree, *lines, 1);
        CZQString text;
        dlg->GetListAsText(text);
        const QList<QStringList> read = ReadTabDelimited(Text(text));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0], (QStringList{"Main", QString(change.contains(" (version") ? "1 of 1" : "0 of 1")}));
        QCOMPARE(read[1], QStringList{change});
    }

    // The file history's selection as one change: text types from the
    // version before (or the chosen from version below to), others from the
    // start; a share by its base name; nothing for version 0.
    void historyChange_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text, no from") << 2 << 0xFFFFFFFFu << 5u << false << "Main/src/a.txt 7 4-5";
        QTest::newRow("text, from below to") << 2 << 2u << 5u << false << "Main/src/a.txt 7 2-5";
        QTest::newRow("text, from equal to") << 11 << 5u << 5u << false << "Main/src/a.txt 7 4-5";
        QTest::newRow("binary") << 3 << 2u << 5u << false << "Main/src/a.txt 7 0-5";
        QTest::newRow("shared") << 2 << 0xFFFFFFFFu << 3u << true << "Base/a.txt 4294967295 2-3";
        QTest::newRow("version 0") << 2 << 0xFFFFFFFFu << 0u << false << "";
    }
    void historyChange() {
        QFETCH(int, type);
        QFETCH(uint, from);
        QFETCH(uint, to);
        QFETCH(bool, shared);
        QFETCH(QString, expected);
        CMOXFileListObj item;
        item.m_repositoryPath = "Main/src";
        item.m_name = "a.txt";
        item.m_recordID = 7;
        item.m_fileType = static_cast<int16_t>(type);
        if (shared) {
            item.m_flags |= CMOXFileListObj::kFlagShared;
            item.SetSharedBaseName("Base/a.txt");
        }
        std::unique_ptr<CMOXChangeObject> change(Dlg::MakeHistoryChange(item, "Main", from, to));
        const QString got = change ? QString("%1 %2 %3-%4")
                                         .arg(ToQString(change->m_filePath))
                                         .arg(change->m_branchFileID)
                                         .arg(change->m_startVersion)
                                         .arg(change->m_endVersion)
                                   : QString();
        QCOMPARE(got, expected);
    }

    // Per kind: the subject drop-down and Select (kind 1 needs the tracker
    // integration for Select, and more than "<Select>" to list), the
    // given-files kinds disabled; Save / Print waits for rows and a row.
    void enablingPerKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("integration");
        QTest::addColumn<bool>("subjectEnabled");
        QTest::addColumn<bool>("selectEnabled");
        QTest::newRow("changelist") << 0 << true << true << true;
        QTest::newRow("defect") << 1 << true << true << true;
        QTest::newRow("defect without integration") << 1 << false << false << false;
        QTest::newRow("label") << 2 << false << true << true;
        QTest::newRow("selected files") << 3 << true << false << false;
        QTest::newRow("selected file") << 4 << true << false << false;
    }
    void enablingPerKind() {
        QFETCH(int, kind);
        QFETCH(bool, integration);
        QFETCH(bool, subjectEnabled);
        QFETCH(bool, selectEnabled);
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 1000 one\\n"}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = integration;
        CMOXChangeObjectList changes;
        changes.AddChangeObject(new CMOXChangeObject("Main", CZQString(), 0xFFFFFFFFu, "Main/src/a.txt", 0, 1,
                                                     kMOXFileTypeText, nullptr));
        Dlg dlg(&doc, nullptr, "Main/src", nullptr, "Main", static_cast<Dlg::SelectByType>(kind), Dlg::kNoSubject,
                kind >= 3 ? &changes : nullptr, CZQString());
        QCOMPARE(dlg.m_pcomboSelectContainer->currentData().toInt(), kind);
        QCOMPARE(dlg.m_pcomboSelectValue->isEnabled(), subjectEnabled);
        QCOMPARE(dlg.m_buttonOpenBrowseFor->isEnabled(), selectEnabled);
        // The given files are tracked at once: one row, Save / Print once a
        // row is current.
        const int rows = dlg.m_pBranchesWithChangesTree->topLevelItemCount();
        QCOMPARE(rows, kind >= 3 ? 1 : 0);
        QVERIFY(!dlg.m_groupSavePrint->isEnabled());
        if (rows) {
            dlg.m_pBranchesWithChangesTree->setCurrentItem(dlg.m_pBranchesWithChangesTree->topLevelItem(0));
            QVERIFY(dlg.m_groupSavePrint->isEnabled());
            QCOMPARE(TreeTexts(*dlg.m_pBranchesWithChangesTree),
                     (QStringList{"Main|1 of 1", "  Main/src/a.txt (version 1)"}));
        }
    }

    // Opened with nothing chosen: for a changelist or an item "<Select>"
    // asks nothing; for a label the tracking request goes out with the id
    // it was given (the devserver answers no changes), with no box.
    void openedWithoutASubject_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("asked");
        QTest::newRow("changelist") << int(Dlg::kSelectChangelist) << 0;
        QTest::newRow("defect") << int(Dlg::kSelectDefect) << 0;
        QTest::newRow("label") << int(Dlg::kSelectLabel) << 1;
    }
    void openedWithoutASubject() {
        QFETCH(int, kind);
        QFETCH(int, asked);
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 1000 one\\n", "--line", "label Ship Main/src/a.txt 1",
                               "--fault", "record=" + record}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        const auto tracked = [&record] {
            QFile file(QString::fromStdString(record));
            if (!file.open(QIODevice::ReadOnly)) return 0;
            const QByteArray prefix = QByteArray::number(CMOXRequestGetTrackChangesList::kType) + " ";
            int count = 0;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith(prefix)) ++count;
            return count;
        };
        std::unique_ptr<Dlg> dlg;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            dlg = std::make_unique<Dlg>(&doc, nullptr, "Main/src", nullptr, "Main", static_cast<Dlg::SelectByType>(kind),
                                        Dlg::kNoSubject, nullptr, CZQString());
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QCOMPARE(dlg->m_pcomboSelectValue->currentText(), QStringLiteral("<Select>"));
        QCOMPARE(dlg->m_pBranchesWithChangesTree->topLevelItemCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(tracked(), asked, 10000);
    }

    // A changelist handed in that the listing does not hold (it is past the
    // first page) and that cannot be read alone either: "<Select>" shows
    // and nothing is asked, where the newest changelist's name would stand
    // over the changes of the one handed in.
    void handedInChangelistNotFound() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        std::vector<std::string> args{"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src",
                                      "--line", "file Main/src/a.txt text 1 1000 one\\n", "--line",
                                      "changelist Main Main ann committed 500 Fixes", "--line",
                                      "changelistaction checkin Main/src/a.txt version=1"};
        for (int i = 1; i <= 100; ++i)
            args.insert(args.end(), {"--line", "changelist Main Main ann committed " + std::to_string(1000 + i) +
                                                   " Later " + std::to_string(i)});
        // The test's own listing and the dialog's are answered, the
        // dialog's reading of the one changelist is refused.
        args.insert(args.end(), {"--fault", "error-type=1652:2", "--fault", "record=" + record});
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(server.Start(args), server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        CMOXChangelistList* raw = nullptr;
        QCOMPARE(int(doc.Comms()->GetChangelists(raw, "Main", false, CZQString(), 1, nullptr, "Main", -1, false, -1,
                                                 false)),
                 0);
        std::unique_ptr<CMOXChangelistList> secondPage(raw);
        uint32_t fixes = Dlg::kNoSubject;
        for (uint32_t i = 1; secondPage && i <= secondPage->GetCount(); ++i)
            if (ToQString(secondPage->FetchChangelistAt(i)->m_name) == "Fixes")
                fixes = secondPage->FetchChangelistAt(i)->GetDBRecordID();
        QVERIFY(fixes != Dlg::kNoSubject);
        // Handed in with its branch, as Duplicate Changes hands it.
        CMOXBranchTreeModel* branches = doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
        std::unique_ptr<CMOXBranch> main(branches ? branches->FindMOXBranchByName("Main", "Main") : nullptr);
        QVERIFY(main);
        std::unique_ptr<Dlg> dlg;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            dlg = std::make_unique<Dlg>(&doc, main.get(), "Main/src", nullptr, CZQString(), Dlg::kSelectChangelist,
                                        fixes, nullptr, CZQString());
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QCOMPARE(dlg->m_pcomboSelectValue->currentText(), QStringLiteral("<Select>"));
        QCOMPARE(dlg->m_pBranchesWithChangesTree->topLevelItemCount(), 0);
        QCOMPARE(Recorded(record, CMOXRequestGetTrackChangesList::kType), 0);
        QCOMPARE(Recorded(record, 1652), 3);
        QCOMPARE(dlg->m_pcomboSelectValue->count(), 101);
        QCOMPARE(dlg->m_pcomboSelectValue->findText("Fixes"), -1);
    }

    // A changelist handed in is tracked as it is made current in the box
    // (a subject change) and again as the construction ends; one that is
    // the entry the listing leaves current is tracked once. Found in the
    // branch's list, or read alone for a branch that lists none (added to
    // the empty box).
    void handedInChangelistTrackedAsItIsMadeCurrent_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("asked");
        QTest::newRow("listed, not current") << "Main" << "Later" << QStringList{"Fixes", "Later"} << 2;
        QTest::newRow("listed, current") << "Main" << "Fixes" << QStringList{"Fixes", "Later"} << 1;
        QTest::newRow("read alone") << "Dev" << "Fixes" << QStringList{"Fixes"} << 2;
    }
    void handedInChangelistTrackedAsItIsMadeCurrent() {
        QFETCH(QString, branch);
        QFETCH(QString, handed);
        QFETCH(QStringList, listed);
        QFETCH(int, asked);
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 1000 one\\n", "--line", "branch Dev Main", "--line",
                               "listbranch Dev", "--line", "changelist Main Main ann committed 500 Fixes", "--line",
                               "changelistaction checkin Main/src/a.txt version=1", "--line",
                               "changelist Main Main ann committed 600 Later", "--fault", "record=" + record}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXBranchRepoFileModelManager& models = doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        models.SetForceSynchronousFetch(true);
        models.RefreshAllBranches();
        CMOXChangelistList* raw = nullptr;
        QCOMPARE(int(doc.Comms()->GetChangelists(raw, "Main", false, CZQString(), 0, nullptr, "Main", -1, false, -1,
                                                 false)),
                 0);
        std::unique_ptr<CMOXChangelistList> all(raw);
        uint32_t id = Dlg::kNoSubject;
        for (uint32_t i = 1; all && i <= all->GetCount(); ++i)
            if (ToQString(all->FetchChangelistAt(i)->m_name) == handed) id = all->FetchChangelistAt(i)->GetDBRecordID();
        QVERIFY(id != Dlg::kNoSubject);
        CMOXBranchTreeModel* branches = models.GetBranchTreeModel();
        std::unique_ptr<CMOXBranch> on(branches ? branches->FindMOXBranchByName(CZQStringFromQString(branch), "Main")
                                                : nullptr);
        QVERIFY(on);
        std::unique_ptr<Dlg> dlg;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            dlg = std::make_unique<Dlg>(&doc, on.get(), "Main/src", nullptr, CZQString(), Dlg::kSelectChangelist, id,
                                        nullptr, CZQString());
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QStringList entries;
        for (int i = 0; i < dlg->m_pcomboSelectValue->count(); ++i) entries << dlg->m_pcomboSelectValue->itemText(i);
        QCOMPARE(entries, listed);
        QCOMPARE(dlg->m_pcomboSelectValue->currentText(), handed);
        QCOMPARE(Recorded(record, CMOXRequestGetTrackChangesList::kType), asked);
    }

    // Changelists and labels are chosen on a branch: without one, Select
    // opens no chooser.
    void selectWantsABranch() {
        CMOXChangelistsDlg::RegisterAsChangelistChooser();
        for (const int kind : {int(Dlg::kSelectChangelist), int(Dlg::kSelectLabel)}) {
            std::unique_ptr<Dlg> dlg = Bare();
            dlg->m_pcomboSelectContainer->setCurrentIndex(dlg->m_pcomboSelectContainer->findData(kind));
            QVERIFY(dlg->m_buttonOpenBrowseFor->isEnabled());
            int opened = 0;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& c) {
                                          ++opened;
                                          c.reject();
                                      }),
                                      tmoxqtest::On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                                          ++opened;
                                          l.reject();
                                      })});
            const QStringList shown = driver.Run([&] { dlg->m_buttonOpenBrowseFor->click(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
            QVERIFY2(opened == 0, qPrintable(QString("kind %1").arg(kind)));
        }
    }

    // A branch name the mainline's tree does not hold: the tree's default
    // entry stays chosen (its changes can be tracked), and the open
    // drop-down shows the current branch as selected.
    void unknownBranchKeepsTheDefaultEntry() {
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 1000 one\\n"}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        Dlg dlg(&doc, nullptr, "Main/src", nullptr, "Gone", Dlg::kSelectLabel, Dlg::kNoSubject, nullptr, CZQString());
        std::unique_ptr<CMOXBranch> chosen(dlg.m_pcomboBranch->GetSelectedBranch());
        QVERIFY2(chosen, "no branch chosen");
        QCOMPARE(Text(chosen->m_name), QStringLiteral("Main"));
        QVERIFY(dlg.m_pcomboBranch->GetTree());
        QVERIFY(qobject_cast<CMOXDisplayCurrentAsSelectedDelegate*>(dlg.m_pcomboBranch->GetTree()->itemDelegate()));
        QCOMPARE(dlg.m_pcomboBranch->minimumWidth(), 207);
    }

    // The file history's Track Changes, registered as the pane's opener:
    // the newest version selected opens the dialog on "<Selected file>",
    // which tracks that version's change at once.
    void fromTheFileHistory() {
        tmoxtest::DevServer server;
        CMOXClientDoc doc(true);
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                               "file Main/a.txt text 1 86400 one\\n", "--line",
                               "file Main/a.txt text 2 172800 two\\n"}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXFileList* raw = nullptr;
        QCOMPARE(int(doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0)), 0);
        std::unique_ptr<CMOXFileList> list(raw);
        QVERIFY(list && list->GetCount() >= 2);
        Dlg::RegisterAsHistoryTrackChangesOpener();
        CMOXFileHistoryPane pane(&doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, list->FetchMOXFileListObjAt(1), list->FetchMOXFileListObjAt(2)));
        pane.m_treeviewDetails->selectionModel()->select(pane.m_treeviewDetails->model()->index(0, 0),
                                                         QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        QVERIFY(pane.m_buttonTrackChanges->isEnabled());
        QString kind;
        QStringList tree;
        tmoxqtest::Driver driver({tmoxqtest::On<Dlg>([&](Dlg& d) {
            kind = d.m_pcomboSelectContainer->currentText();
            tree = TreeTexts(*d.m_pBranchesWithChangesTree);
            d.reject();
        })});
        const QStringList shown = driver.Run([&] { pane.m_buttonTrackChanges->click(); });
        CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerTrackChanges, {});
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(kind, QStringLiteral("<Selected file>"));
        QCOMPARE(tree, (QStringList{"Main|1 of 1", "  Main/a.txt (version 2)"}));
    }
};

TMOX_QTEST_CLASS(CMOXTrackChangesDlgTest)
#include "CMOXTrackChangesDlg_test.moc"
