// Resolving a host's local folders and files to branch and repository
// through the metadata files, over temporary folder trees: the folder's own
// file, the walk up, the project fallback, the issue tracker's qualified
// names, and the create flag.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "integration/core/CConnectionContext.h"
#include "integration/paths/CCommandAndControl.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/qt/QtTestMain.h"

namespace {

// The length is passed explicitly, so the conversion does not depend on a terminating zero.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }
CZQString Z(const QString& s) {
    const QByteArray b = s.toUtf8();
    return CZQString::fromUTF8(b.constData(), static_cast<unsigned int>(b.size()));
}

// Metadata files given as "folder=branch,repository" below root.
void Plant(const QString& root, const QStringList& files) {
    // In "w/x=B," the text before the first "=" is the folder and the rest splits into "B" and "".
    // value(1) also yields an empty string when there is no comma, so an entry can plant an empty
    // repository. A QVERIFY that fails here returns from Plant alone; the calling test is marked
    // failed but runs on.
    for (const QString& f : files) {
        const QString folder = root + "/" + f.section('=', 0, 0);
        const QStringList values = f.section('=', 1).split(',');
        QVERIFY(QDir().mkpath(folder));
        CMOXClientHiddenFile file{Z(folder)};
        QVERIFY(file.CreateHiddenFile(Z(values.value(0)), Z(values.value(1)), CZQString(""), CMOXClientHiddenFile::kNoId));
    }
}

// Shared with Record because the text-out callback is a plain function and carries no test object.
// A test that compares it must clear it first.
QStringList gOut;
// Puts the message kind in front of the text, so that one string comparison checks severity,
// wording and order together.
long Record(const char* text, long kind) {
    gOut << QString::number(kind) + ":" + QString::fromUtf8(text);
    return 0;
}

QStringList L(const CZQStringList& list) {
    QStringList out;
    // CZQStringList counts from 1, so the loop includes GetCount() itself. Starting at 0 would
    // shift every entry.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out << Q(*list.GetStringAt(i));
    return out;
}

// A list owned by the caller's full expression.
std::unique_ptr<CZQStringList> ZL(const QStringList& list) {
    auto out = std::make_unique<CZQStringList>();
    for (const QString& s : list) out->AddStringToList(Z(s));
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test and feeds folders() one row at a time from
// folders_data(). Tests that need files build their own temporary tree, so they don't depend on
// each other's folders.
class CCommandAndControlTest : public QObject {
    Q_OBJECT

private slots:
    void folders_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("project");  // relative to the root, "" for none
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("repository");
        // True when the metadata file sits in the asked folder itself, false when the answer was
        // derived from another folder.
        QTest::addColumn<bool>("own");
        QTest::newRow("own file") << QStringList{"w=B,M/src"} << "" << "w" << true << "B" << "M/src" << true;
        // The walk finds the file at w, and the part walked over, x/y/z, is appended to that
        // file's repository M/src.
        QTest::newRow("three levels down") << QStringList{"w=B,M/src"} << "" << "w/x/y/z" << true << "B"
                                           << "M/src/x/y/z" << false;
        // w/x/./q/../y reduces to w/x/y before the walk. Otherwise the dot segments would end up
        // in the repository path.
        QTest::newRow("dots removed first") << QStringList{"w=B,M/src"} << "" << "w/x/./q/../y" << true << "B"
                                            << "M/src/x/y" << false;
        // w/x has a file with no repository, and the search stops there as unresolved instead of
        // going on to the usable file in w. The branch column of this row is not compared, because
        // found is false.
        QTest::newRow("empty repository ends the walk")
            << QStringList{"w=B,M", "w/x=B,"} << "" << "w/x/y" << false << "B" << "" << false;
        QTest::newRow("nothing above") << QStringList{} << "" << "w/x" << false << "" << "" << false;
        // p/lib/x has no metadata above it, so the project's mapping p/app to M/app is used. One
        // step up on both sides gives p and M, and lib/x is then appended.
        QTest::newRow("project fallback, one climb")
            << QStringList{"p/app=B,M/app"} << "p/app" << "p/lib/x" << true << "B" << "M/lib/x" << false;
        // Going from p/q/r/app to the shared folder p takes three steps, which cut M/a/b/c/app
        // down to M/a; s/t is then appended.
        QTest::newRow("project fallback, three climbs")
            << QStringList{"p/q/r/app=B,M/a/b/c/app"} << "p/q/r/app" << "p/s/t" << true << "B" << "M/a/s/t" << false;
        // The first folder shared with the project is the root, two steps above p/app. Two steps
        // would also use up all of M/app, leaving no mainline to build on.
        QTest::newRow("climbs reaching the mainline resolve nothing")
            << QStringList{"p/app=B,M/app"} << "p/app" << "elsewhere/x" << false << "" << "" << false;
        // Folders must be compared by whole segments: "p/app" is a text prefix of "p/application"
        // but not its parent. The shared folder is p, hence M/application.
        QTest::newRow("application is not below app")
            << QStringList{"p/app=B,M/app"} << "p/app" << "p/application" << true << "B" << "M/application" << false;
        QTest::newRow("backslashes") << QStringList{"w=B,M"} << "" << "w\\x\\y" << true << "B" << "M/x/y" << false;
    }
    void folders() {
        QFETCH(QStringList, files);
        QFETCH(QString, project);
        QFETCH(QString, folder);
        QFETCH(bool, found);
        QFETCH(QString, branch);
        QFETCH(QString, repository);
        QFETCH(bool, own);
        QTemporaryDir dir;
        // The tree sits three levels below the temporary folder so the
        // climbs have room; nothing above it holds a metadata file.
        const QString root = dir.path() + "/t1/t2/t3";
        QVERIFY(QDir().mkpath(root));
        Plant(root, files);
        CConnectionContext context(CZQString("Eclipse"), true);
        if (!project.isEmpty()) context.SetLocalProjPath(Z(root + "/" + project));
        // For a backslash row the root is converted as well, so the whole path uses one separator,
        // as a Windows host would send it.
        const QString asked = folder.contains('\\') ? QString(root).replace('/', '\\') + "\\" + folder : root + "/" + folder;
        CZQString b("junk"), r("junk");
        // Starts as the opposite of the expected value, so the later comparison passes only if the
        // call really sets it. The "junk" strings serve the same end for branch and repository.
        bool ownFile = !own;
        QCOMPARE(CCommandAndControl::DetermineBranchRepository(&context, Z(asked), b, r, &ownFile, false), found);
        if (found) {
            QCOMPARE(Q(b), branch);
            QCOMPARE(Q(r), repository);
            QCOMPARE(ownFile, own);
        }
        // Nothing was written without the create flag.
        if (!own) QVERIFY(!QFile::exists(QString(asked).replace('\\', '/') + "/.MyMOXServerInfo"));
    }

    void theCreateFlagWritesTheFolderFile() {
        QTemporaryDir dir;
        Plant(dir.path(), {"w=B,M/src"});
        const QString deep = dir.path() + "/w/x/y";
        QVERIFY(QDir().mkpath(deep));
        CZQString b, r, file;
        // Both the context and the own-file pointer may be null. a.c is never created: the last
        // segment is taken as the file name from the text alone.
        QVERIFY(CCommandAndControl::DetermineBranchRepositoryFile(nullptr, Z(deep + "/a.c"), b, r, file, nullptr, true));
        QCOMPARE(Q(file), QString("a.c"));
        // A fresh object reads the file back, so the check covers what reached the disk and not
        // values held in memory.
        CMOXClientHiddenFile written{Z(deep)};
        QVERIFY(written.DoesHiddenFileExist());
        CZQString wb, wr;
        QVERIFY(written.GetMOXBranchAndRepository(wb, wr));
        QCOMPARE(Q(wb) + "|" + Q(wr), QString("B|M/src/x/y"));
        // The folder's own file is now read, and no second file is made.
        bool own = false;
        QVERIFY(CCommandAndControl::DetermineBranchRepository(nullptr, Z(deep), b, r, &own, true));
        QVERIFY(own);
    }

    void issueTrackerNamesNeverTouchTheDisk() {
        CConnectionContext tracker(CZQString("Corvane BrindelPro2011 SP1"), true);
        CZQString b, r, f;
        // The text before "::" is the branch, and the rest splits at its last slash into
        // repository and file name. The create flag is on, yet the names alone give the answer.
        QVERIFY(CCommandAndControl::DetermineBranchRepositoryFile(&tracker, Z("Dev::Main/src/a.c"), b, r, f, nullptr,
                                                                  true));
        QCOMPARE(Q(b) + "|" + Q(r) + "|" + Q(f), QString("Dev|Main/src|a.c"));
        bool own = true;
        // A second "::" introduces a local path, which doesn't affect branch or repository. This
        // call has no file output, so a.c is simply dropped. own starts true to show that the call
        // clears it.
        QVERIFY(CCommandAndControl::DetermineBranchRepository(&tracker, Z("Dev::Main/src/a.c::/nowhere/a.c"), b, r,
                                                              &own, true));
        QCOMPARE(Q(b) + "|" + Q(r), QString("Dev|Main/src"));
        QVERIFY(!own);
        QVERIFY(!QFile::exists("/nowhere"));
        // Other hosts take the text as a path.
        CConnectionContext other(CZQString("Eclipse"), true);
        QVERIFY(!CCommandAndControl::DetermineBranchRepositoryFile(&other, Z("Dev::Main/src/a.c"), b, r, f, nullptr,
                                                                   false));
        QVERIFY(CCommandAndControl::IsIssueTrackerHost(&tracker));
        // Several product versions count as the issue tracker, but the match is case-sensitive, as
        // the lower-case name below shows.
        for (const char* name : {"Corvane BrindelPro5", "Corvane BrindelPro76", "Corvane BrindelPro2008"}) {
            CConnectionContext c{CZQString(name), true};
            QVERIFY2(CCommandAndControl::IsIssueTrackerHost(&c), name);
        }
        CConnectionContext lower(CZQString("corvane brindelpro2011"), true);
        QVERIFY(!CCommandAndControl::IsIssueTrackerHost(&lower));
    }

    void mainlinesAndRoots() {
        QTemporaryDir dir;
        Plant(dir.path(), {"w=B,M/src", "v=C,N"});
        CZQStringList paths;
        // The unresolvable path comes first on purpose: it must be skipped, not end the search.
        // The next path gives M/src/x, whose first segment M is the mainline, and the differing v
        // entry after it has no effect.
        paths.AddStringToList(Z(dir.path() + "/none/a.c"));
        paths.AddStringToList(Z(dir.path() + "/w/x/a.c"));
        paths.AddStringToList(Z(dir.path() + "/v/b.c"));
        CZQString mainline, branch;
        QVERIFY(CCommandAndControl::DetermineMainlineBranch(nullptr, paths, mainline, branch));
        QCOMPARE(Q(mainline) + "|" + Q(branch), QString("M|B"));
        CConnectionContext context(CZQString("Eclipse"), true);
        context.SetLocalProjPath(Z(dir.path() + "/v"));
        // With an empty path the context's project folder is used, so v's file supplies N and C.
        QVERIFY(CCommandAndControl::DetermineMainlineBranch(&context, CZQString(""), mainline, branch));
        QCOMPARE(Q(mainline) + "|" + Q(branch), QString("N|C"));
        QVERIFY(CCommandAndControl::IsRootRepository(CZQString("Main/")));
        QVERIFY(CCommandAndControl::IsRootRepository(CZQString("Main\\")));
        QVERIFY(!CCommandAndControl::IsRootRepository(CZQString("Main/src")));
        CZQString b("kept"), r;
        // An empty folder fails at once and leaves the caller's branch string untouched.
        QVERIFY(!CCommandAndControl::DetermineBranchRepository(nullptr, CZQString(""), b, r, nullptr, false));
        QCOMPARE(Q(b), QString("kept"));
    }

    // Host path lists to parallel lists: one folder resolved once and given
    // its own metadata file, a second branch warned about, a second mainline
    // warned about (or "<Multiple mainlines>" for the issue tracker), and
    // kept unresolved paths as empty entries.
    void fileLists() {
        QTemporaryDir dir;
        const QString r = dir.path();
        Plant(r, {"w=B,M/src", "v=C,M/doc", "n=B,N"});
        QVERIFY(QDir().mkpath(r + "/w/sub"));
        CCommandAndControl control;
        CConnectionContext context(CZQString("Eclipse"), true);
        context.SetTextOutFunction(&Record);
        gOut.clear();
        CZQString mainline;
        CZQStringList branches, repositories, serverPaths, names, locals, further;
        further.AddStringToList(CZQString("as given"));
        // The order matters. The first path sets the reference branch B and mainline M; v then
        // differs by branch only, and n by mainline only, so each causes exactly one warning.
        const QStringList paths{r + "/w/sub/a.c", r + "/w/sub/b.c", r + "/nowhere/x.c", r + "/v/c.c", r + "/n/d.c"};
        QVERIFY(control.ProcessLocalFileList(&context, nullptr, *ZL(paths), nullptr, &mainline, branches,
                                             &repositories, &serverPaths, &names, &locals, &further, true));
        // The further list is neither filled nor read.
        QCOMPARE(L(further), QStringList{"as given"});
        QCOMPARE(Q(mainline), QString("M"));
        // For this host the branch list holds the one accepted branch and is not parallel to the
        // others. The file under v is still listed below with its repository M/doc, although its
        // branch C is ignored.
        QCOMPARE(L(branches), QStringList{"B"});
        QCOMPARE(L(repositories), (QStringList{"M/src/sub", "M/src/sub", "", "M/doc", "N"}));
        QCOMPARE(L(serverPaths), (QStringList{"M/src/sub/a.c", "M/src/sub/b.c", "", "M/doc/c.c", "N/d.c"}));
        QCOMPARE(L(names), (QStringList{"a.c", "b.c", "", "c.c", "d.c"}));
        QCOMPARE(L(locals), (QStringList{r + "/w/sub/a.c", r + "/w/sub/b.c", "", r + "/v/c.c", r + "/n/d.c"}));
        QVERIFY(QFile::exists(r + "/w/sub/.MyMOXServerInfo"));
        QCOMPARE(gOut, (QStringList{
                           "3:Unable to determine a repository for " + r + "/nowhere/x.c because of missing hidden file.",
                           "2:Branch \"C\" found for local path \"" + r + "/v\" does not match previous branch name "
                           "\"B\" found so it will be ignored.",
                           "2:Mainline \"N\" found for local path \"" + r + "/n\" does not match previous mainline "
                           "name \"M\" found. This could lead to unexpected behavior."}));

        // Without keeping, the unresolved path leaves no entry anywhere.
        CZQStringList b2, r2;
        // The mainline and the lists the caller doesn't want may be null.
        control.ProcessLocalFileList(&context, nullptr, *ZL({r + "/nowhere/x.c", r + "/w/a.c"}), nullptr,
                                     nullptr, b2, &r2, nullptr, nullptr, nullptr, nullptr, false);
        QCOMPARE(L(b2), QStringList{"B"});
        QCOMPARE(L(r2), QStringList{"M/src"});

        // The issue tracker: every branch in step, two mainlines marked.
        CConnectionContext tracker(CZQString("Corvane BrindelPro2008"), true);
        CZQString trackerMainline;
        CZQStringList b3, r3, l3;
        // Here the third part is a folder, so the file name is appended: /w/a becomes /w/a/x.c.
        // The second entry has no local part and gets an empty string, which keeps the lists in
        // step.
        control.ProcessLocalFileList(&tracker, nullptr, *ZL({"Dev::Main/a/x.c::/w/a", "Rel::Other/y.c"}),
                                     nullptr, &trackerMainline, b3, &r3, nullptr, nullptr, &l3, nullptr,
                                     false);
        QCOMPARE(Q(trackerMainline), QString("<Multiple mainlines>"));
        QCOMPARE(L(b3), (QStringList{"Dev", "Rel"}));
        QCOMPARE(L(r3), (QStringList{"Main/a", "Other"}));
        QCOMPARE(L(l3), (QStringList{"/w/a/x.c", ""}));

        CZazoLocationDataList locations;
        // "x" has no "::" and still gets a location, so the result keeps one entry per input.
        QVERIFY(control.ProcessBrindelFileList(&tracker, nullptr, *ZL({"Dev::Main/a.c", "x"}), locations));
        QCOMPARE(locations.GetCount(), 2u);
    }

    void filesForAnAdd() {
        QTemporaryDir dir;
        const QString r = dir.path() + "/top";
        QVERIFY(QDir().mkpath(r + "/inner"));
        Plant(dir.path(), {"top=B,M"});
        // b.c is created before a.c so that the expected a.c, b.c order shows sorting. vssver must
        // not appear in the results, and neither must the planted metadata file.
        for (const QString& f : {r + "/b.c", r + "/a.c", r + "/inner/c.c", r + "/vssver"}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A broken symbolic link is listed; a pipe is not (reading it would
        // wait for ever).
        QVERIFY(QFile::link(r + "/nowhere", r + "/gone.c"));
        QCOMPARE(::mkfifo((r + "/pipe.c").toUtf8().constData(), 0644), 0);
        CCommandAndControl control;
        for (bool recursive : {false, true}) {
            CZQStringList files, repositories, names, folders, locals;
            // The repositories come from the "M" passed in plus the folder's name, giving M/top.
            // The metadata file in top, which says M, does not replace that.
            control.ProcessLocalFileListForAdd(Z(r), CZQString("M"), files, repositories, names, folders, locals,
                                               recursive);
            // A folder's own files come before those of its subfolders, so c.c follows gone.c
            // instead of being sorted among the rest.
            const QStringList expectedNames =
                recursive ? QStringList{"a.c", "b.c", "gone.c", "c.c"} : QStringList{"a.c", "b.c", "gone.c"};
            QCOMPARE(L(names), expectedNames);
            QCOMPARE(L(files).first(), r + "/a.c");
            QCOMPARE(L(repositories).last(), recursive ? QString("M/top/inner") : QString("M/top"));
            // Folders and locals get one entry per visited folder, while files, names and
            // repositories get one per file.
            QCOMPARE(L(folders), recursive ? (QStringList{"M/top", "M/top/inner"}) : QStringList{"M/top"});
            QCOMPARE(L(locals).size(), recursive ? 2 : 1);
        }
    }

    void contexts() {
        CCommandAndControl control;
        QCOMPARE(control.getMaxCheckinCommentLength(), int64_t(4096));
        QVERIFY(control.getCheckLocalPaths());
        // A null place for the result is refused with code 11.
        QCOMPARE(int(control.InitializeContext(nullptr, CZQString("Eclipse"), true)), 11);
        void* made = nullptr;
        QCOMPARE(int(control.InitializeContext(&made, CZQString("Eclipse"), true)), 0);
        auto* context = static_cast<CConnectionContext*>(made);
        QVERIFY(context);
        QCOMPARE(Q(context->GetCallerApp()), QString("Eclipse"));
        // The call takes the pointer by reference and sets it to null, so the caller is not left
        // with a dangling context.
        QCOMPARE(int(control.UnInitializeContext(context)), 0);
        QVERIFY(!context);
    }
};

TMOX_QTEST_CLASS(CCommandAndControlTest)
#include "CCommandAndControl_test.moc"
