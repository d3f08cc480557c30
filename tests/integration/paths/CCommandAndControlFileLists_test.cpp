// The server's file lists for host folders and server paths, against
// tmox-devserver: the entries under working-directory folders of one branch
// (others warned about, an unknown repository ending the walk), the
// entries of named server paths by branch (missing ones reported and
// removed unless kept; by label and by workflow state) and grouped from the
// issue tracker's qualified names.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/paths/CCommandAndControl.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using namespace zazotest;

namespace {

// "repository/name@version" per file entry, "[repository]" per repository.
QStringList Rows(const CMOXFileList* list) {
    QStringList out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (row->IsRepository()) out << "[" + Q(row->m_repositoryPath) + "]";
        else out << Q(row->m_repositoryPath) + "/" + Q(row->m_name) + "@" + Q(row->m_version);
    }
    return out;
}

QStringList L(const CZQStringList& list) {
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out << Q(*list.GetStringAt(i));
    return out;
}

}  // namespace

class CCommandAndControlFileListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tmoxtest::DevServer> m_server;
    std::unique_ptr<QTemporaryDir> m_root;

    QString Folder(const QString& name) const { return m_root->path() + "/" + name; }

    void StartServer() {
        m_root = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<tmoxtest::DevServer>();
        QVERIFY2(m_server->Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                  "file Main/src/a.c text 1 1000 a one\\n", "--line",
                                  "file Main/src/a.c text 2 2000 a two\\n", "--line",
                                  "file Main/src/b.c text 1 1000 b\\n", "--line", "file Main/lib/l.c text 1 1000 l\\n",
                                  "--line", "label L1 Main/src/a.c 1", "--line", "state Main/src/b.c 2", "--line",
                                  "branch Dev Main"}),
                 m_server->error().c_str());
        SaveLogin(*m_server, "ann", "pw");
        for (const auto& f : {std::make_pair("src", "Main/src"), std::make_pair("lib", "Main/lib"),
                              std::make_pair("dev", "Main/src"), std::make_pair("gone", "Main/gone")}) {
            QVERIFY(QDir().mkpath(Folder(f.first)));
            QVERIFY(MakeWorkingDirectory(Folder(f.first), QString(f.first) == "dev" ? "Dev" : "Main", f.second));
        }
        QVERIFY(QDir().mkpath(Folder("plain")));
    }

private slots:
    void cleanup() {
        m_server.reset();
        m_root.reset();
    }

    // Without options, or without the first host option bit, nothing.
    void pathListNeedsItsOptionBit() {
        CCommandAndControl base;
        CConnectionContext context(CZQString("Eclipse"), true);
        CZQStringList folders, branches;
        FillList(folders, {"/nowhere"});
        CMOXFileList files;
        CZQString text;
        QVERIFY(!base.ProcessLocalPathList(&context, nullptr, folders, nullptr, branches, files, text));
        CZazoGetOptions options{CZQString("")};
        options.SetHostOptionBits(2);
        QVERIFY(!base.ProcessLocalPathList(&context, nullptr, folders, &options, branches, files, text));
        options.SetHostOptionBits(1);
        QVERIFY(base.ProcessLocalPathList(&context, nullptr, folders, &options, branches, files, text));
        QCOMPARE(int(files.GetCount()), 0);
    }

    // Folders of the first branch give their entries; an unresolved folder
    // is passed over silently, another branch's with a warning; a folder
    // whose repository the server lacks ends the walk with an error.
    void pathListOfFolders_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("two folders of one branch")
            << QStringList{"src", "plain", "lib"}
            << QStringList{"[Main/src]", "Main/src/a.c@2", "Main/src/b.c@1", "[Main/lib]", "Main/lib/l.c@1"}
            << QStringList{} << QStringList{};
        QTest::newRow("another branch is ignored")
            << QStringList{"src", "dev"} << QStringList{"[Main/src]", "Main/src/a.c@2", "Main/src/b.c@1"}
            << QStringList{"Branch \"Dev\" found for local path \"@dev\" does not match previous branch name "
                           "\"Main\" found so it will be ignored."}
            << QStringList{};
        QTest::newRow("an unknown repository ends the walk")
            << QStringList{"gone", "src"} << QStringList{} << QStringList{}
            << QStringList{"The Branch: \"Main\", Repository: \"Main/gone\" associated with the local directory "
                           "\"@gone\" could not be found in Tavrin MOX."};
    }
    void pathListOfFolders() {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, errors);
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZQStringList given, branches;
        QStringList paths;
        for (const QString& f : folders) paths << Folder(f);
        FillList(given, paths);
        CZazoGetOptions options{CZQString("")};
        options.SetHostOptionBits(1);
        CMOXFileList files;
        CZQString text;
        CCommandAndControl base;
        QVERIFY(base.ProcessLocalPathList(&context, nullptr, given, &options, branches, files, text));
        QCOMPARE(Rows(&files), rows);
        QCOMPARE(L(branches), QStringList{"Main"});
        auto placed = [this](QStringList lines) {
            for (QString& line : lines) line.replace("\"@", "\"" + m_root->path() + "/");
            return lines;
        };
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextWarning), placed(warnings));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), placed(errors));
        if (!rows.isEmpty()) QCOMPARE(Q(text), QString("MID-1"));
        context.Disconnect(true);
    }

    // Get options by label list the labelled versions; recursion by the
    // second host option bit.
    void pathListByLabelAndRecursively() {
        StartServer();
        QVERIFY(MakeWorkingDirectory(Folder("plain"), "Main", "Main"));
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZQStringList folders;
        FillList(folders, {Folder("src")});
        CZazoGetOptions options{CZQString("")};
        options.SetHostOptionBits(1);
        options.GetGetOptions()->m_getBy = CMOXGetEventOptions::kGetByLabel;
        options.GetGetOptions()->m_label = CZQString("L1");
        CZQStringList branches;
        CMOXFileList files;
        CZQString text;
        CCommandAndControl base;
        QVERIFY(base.ProcessLocalPathList(&context, nullptr, folders, &options, branches, files, text));
        QCOMPARE(Rows(&files), (QStringList{"[Main/src]", "Main/src/a.c@1"}));

        CZQStringList top, moreBranches;
        FillList(top, {Folder("plain")});
        CZazoGetOptions latest{CZQString("")};
        latest.SetHostOptionBits(3);
        CMOXFileList all;
        QVERIFY(base.ProcessLocalPathList(&context, nullptr, top, &latest, moreBranches, all, text));
        QCOMPARE(Rows(&all), (QStringList{"[Main]", "[Main/lib]", "Main/lib/l.c@1", "[Main/src]", "Main/src/a.c@2",
                                          "Main/src/b.c@1"}));
        context.Disconnect(true);
    }

    // An empty branch is 45; one path without the flags is made here.
    void branchListWithoutTheServer() {
        CCommandAndControl base;
        CConnectionContext context(CZQString("Eclipse"), true);
        CZQStringList paths;
        FillList(paths, {"Main/src/a.c"});
        CMOXFileList* files = nullptr;
        CZQString text;
        QCOMPARE(int(base.FetchFileListForBranch(&context, CZQString(""), paths, files, text, 0, false, false,
                                                 CZQString(""), false, nullptr, 0)),
                 45);
        QVERIFY(!files);
        QCOMPARE(int(base.FetchFileListForBranch(&context, CZQString("Main"), paths, files, text, 0, false, false,
                                                 CZQString(""), false, nullptr, 0)),
                 0);
        std::unique_ptr<CMOXFileList> owned(files);
        QCOMPARE(Rows(files), QStringList{"Main/src/a.c@"});
        QVERIFY(!context.Comms()->IsConnected());
    }

    // The server's entries of the paths: a missing one reported and removed,
    // or kept; by label and by workflow state.
    void branchListFromTheServer_data() {
        QTest::addColumn<bool>("keepMissing");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("state");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("errors");
        const QString missing = "File \"Main/src/zz.c\" could not be found in Tavrin: (CmdStatus=6), ";
        QTest::newRow("missing removed") << false << "" << 0u << QStringList{"Main/src/a.c@2", "Main/src/b.c@1"}
                                         << QStringList{missing};
        QTest::newRow("missing kept") << true << "" << 0u
                                      << QStringList{"Main/src/a.c@2", "Main/src/zz.c@", "Main/src/b.c@1"}
                                      << QStringList{};
        QTest::newRow("by label") << false << "L1" << 0u << QStringList{"Main/src/a.c@1"}
                                  << QStringList{missing, "File \"Main/src/b.c\" could not be found in Tavrin: "
                                                          "(CmdStatus=6), "};
        QTest::newRow("by state") << true << "" << 2u
                                  << QStringList{"Main/src/a.c@", "Main/src/zz.c@", "Main/src/b.c@1"} << QStringList{};
    }
    void branchListFromTheServer() {
        QFETCH(bool, keepMissing);
        QFETCH(QString, label);
        QFETCH(uint, state);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, errors);
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZQStringList paths;
        FillList(paths, {"Main/src/a.c", "Main/src/zz.c", "Main/src/b.c"});
        CMOXFileList* files = nullptr;
        CZQString text;
        CCommandAndControl base;
        QCOMPARE(int(base.FetchFileListForBranch(&context, CZQString("Main"), paths, files, text, 1, false,
                                                 keepMissing, Z(label), false, nullptr, state)),
                 0);
        std::unique_ptr<CMOXFileList> owned(files);
        QCOMPARE(Rows(files), rows);
        QStringList told = TextOutRecorder::OfKind(kZazoTextError);
        // Each line ends in the status's own text.
        for (QString& line : told) line = line.left(line.indexOf("), ") + 3);
        QCOMPARE(told, errors);
        QCOMPARE(Q(text), QString("MID-1"));
        context.Disconnect(true);
    }

    // One path asked of the server when forced.
    void branchListForced() {
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZQStringList paths;
        FillList(paths, {"Main/src/a.c"});
        CMOXFileList* files = nullptr;
        CZQString text;
        CCommandAndControl base;
        QCOMPARE(int(base.FetchFileListForBranch(&context, CZQString("Main"), paths, files, text, 0, true, false,
                                                 CZQString(""), false, nullptr, 0)),
                 0);
        std::unique_ptr<CMOXFileList> owned(files);
        QCOMPARE(Rows(files), QStringList{"Main/src/a.c@2"});
        context.Disconnect(true);
    }

    // The issue tracker's names grouped by branch, one request per group;
    // 11 when no group has server paths.
    void listOfLocations() {
        StartServer();
        CConnectionContext context(CZQString("Corvane BrindelPro2011 x"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CCommandAndControl base;
        CZazoLocationDataList none;
        CMOXFileList nothing;
        QCOMPARE(int(base.FetchFileList(&context, none, nothing, 1, false, CZQString(""), false, nullptr, 0)), 11);

        CZQStringList names;
        FillList(names, {"Main::Main/src/a.c", "Dev::Main/src/b.c", "Main::Main/src/zz.c", "Main::Main/lib/l.c"});
        CZazoLocationDataList locations;
        QVERIFY(base.ProcessBrindelFileList(&context, nullptr, names, locations));
        CMOXFileList files;
        QCOMPARE(int(base.FetchFileList(&context, locations, files, 1, false, CZQString(""), false, nullptr, 0)), 0);
        QStringList rows = Rows(&files);
        rows.sort();
        QCOMPARE(rows, (QStringList{"Main/lib/l.c@1", "Main/src/a.c@2", "Main/src/b.c@1"}));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError).size(), 1);
        context.Disconnect(true);
    }
};

TMOX_QTEST_CLASS(CCommandAndControlFileListsTest)
#include "CCommandAndControlFileLists_test.moc"
