// Check-out, check-in and undo check-out a host starts through the test
// adapter, end to end on the devserver: the files' statuses back to the
// host, a refused file as one error line, "New Version=" lines for files
// checked in, the user's local edits kept or replaced as the undo options
// say, and the connection given back on every exit after a connect.
#include <QApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXChangelist.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEvent.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXFileListObj.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "ZazoServerSession.h"

using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool Writable(const QString& path) { return QFileInfo(path).isWritable(); }

bool SetWritable(const QString& path, bool writable) {
    return ::chmod(path.toUtf8().constData(), writable ? 0644 : 0444) == 0;
}

void Warm(CConnectionContext& context) {
    QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
    QCOMPARE(int(context.Disconnect(false)), 0);
    QCOMPARE(context.Comms()->GetUseCount(), 1);
}

void Released(CConnectionContext& context) { QCOMPARE(context.Comms()->GetUseCount(), 1); }

// The server's shortest check-in comment, set through the context.
bool RequireCheckinComments(CConnectionContext& context, int16_t minimum) {
    CMOXClientCacheManager& cache = *context.ClientCache();
    const std::shared_ptr<CMOXOptions> held = cache.GetServerOptions(nullptr);
    if (!held) return false;
    CMOXOptions changed(*held);
    changed.m_minCommentLengthForCheckin = minimum;
    const bool stored = cache.SetServerOptions(&changed) == 0;
    cache.RefreshServerOptions(nullptr);
    return stored;
}

// The comments of the file's history in Main.
QStringList HistoryComments(CConnectionContext& context, const char* name) {
    CMOXFileHistoryQuery query;
    query.branch = CZQString("Main");
    query.repositoryPath = CZQString("Main/src");
    query.fileName = CZQString(name);
    std::unique_ptr<CMOXFileHistory> history;
    QStringList comments;
    if (!MOXGetFileHistory(*context.Comms(), query, history).Ok() || !history || !history->GetEventList())
        return comments;
    const CMOXEventList& events = *history->GetEventList();
    for (uint32_t i = 1; i <= events.GetCount(); ++i)
        if (const CMOXEvent* event = events.FetchMOXEventAt(i)) comments << zazotest::Q(event->GetComment());
    return comments;
}

QList<uint32_t> Entries(const CAdvDynamicArray& array) {
    QList<uint32_t> out;
    for (uint32_t i = 1; i <= array.GetCount(); ++i) out << array.GetUInt32At(i);
    return out;
}

}  // namespace

class CCommandAndControlZazoCheckoutTest : public QObject {
    Q_OBJECT

private:
    tmoxtest::DevServer m_server;
    QTemporaryDir m_dir;
    QString m_work;
    QString m_other;  // the working directory of Main/other
    zazotest::TestAdapter m_adapter;
    tmoxtest::RequestRecord m_record;

    // Who has the file checked out on the server (empty: nobody).
    QString CheckedOutBy(CConnectionContext& context, const char* name) {
        std::unique_ptr<CMOXFileListObj> object(
            m_adapter.GetFileObject(&context, Z("Main"), Z("Main/src"), Z(name), false, nullptr));
        return object ? zazotest::Q(object->m_checkedOutBy) : QString("<none>");
    }

    // A fresh read-only copy of the tip of name in the working directory.
    void GetFresh(CConnectionContext& context, const char* name) {
        const QString path = m_work + "/" + name;
        if (QFile::exists(path)) {
            QVERIFY(SetWritable(path, true));
            QVERIFY(QFile::remove(path));
        }
        CZazoGetOptions options{CZQString()};
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(path), CZQString(), options, CZQString())), 0);
    }

    uint8_t CheckOut(CConnectionContext& context, const QStringList& names, CAdvDynamicArray* statuses) {
        CZazoCheckoutOptions options{CZQString()};
        CZQStringList paths;
        QStringList full;
        for (const QString& name : names) full << m_work + "/" + name;
        zazotest::FillList(paths, full);
        const uint8_t status = m_adapter.CheckoutFiles(&context, nullptr, options, paths, false, statuses, nullptr,
                                                       nullptr);
        paths.EmptyListAndDeleteContents();
        return status;
    }

    // Undoes the check-out of name, its local copy left as it is.
    void UndoLeavingLocal(CConnectionContext& context, const char* name) {
        CZazoUndoCheckoutOptions undo{CZQString()};
        undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteLeave;
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/" + name});
        m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr);
        paths.EmptyListAndDeleteContents();
    }

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        m_other = m_dir.path() + "/other";
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--user", "bob:pw", "--user", "carol:pw", "--line",
                                 "mainline Main", "--line",
                                 "repo Main/src", "--line", "branch Dev Main", "--line",
                                 "file Main/src/a.txt text 1 0 one\\n", "--line",
                                 "file Main/src/b.txt text 1 0 bee\\n", "--line",
                                 "file Main/src/said0.txt text 1 0 said\\n", "--line",
                                 "file Main/src/said1.txt text 1 0 said\\n", "--line",
                                 "file Main/src/locked.txt text 1 0 mine\\n", "--line",
                                 "checkout bob Main Main/src/locked.txt exclusive /elsewhere", "--line",
                                 "file Main/src/held.txt text 1 0 hers\\n", "--line",
                                 "checkout carol Main Main/src/held.txt exclusive /elsewhere", "--line",
                                 "file Main/src/kept0.txt text 1 0 kept\\n", "--line",
                                 "file Main/src/kept1.txt text 1 0 kept\\n", "--line",
                                 "file Main/src/kept2.txt text 1 0 kept\\n", "--line",
                                 "file Main/src/built0.txt text 1 0 built\\n", "--line",
                                 "file Main/src/built1.txt text 1 0 built\\n", "--line",
                                 "file Main/src/built2.txt text 1 0 built\\n", "--line",
                                 "refuse 1578 Main/src/kept0.txt Kept for the release.", "--line",
                                 "refuse 1578 Main/src/kept1.txt Kept for the release.", "--line",
                                 "refuse 1578 Main/src/kept2.txt Kept for the release.", "--line",
                                 "refuse 1578 Main/src/built0.txt The build holds it.", "--line",
                                 "refuse 1578 Main/src/built1.txt The build holds it.", "--line",
                                 "refuse 1578 Main/src/built2.txt The build holds it.", "--line",
                                 "repo Main/other", "--line", "file Main/other/o.txt text 1 0 oh\\n", "--line",
                                 "repo Main/src/newsub", "--line", "file Main/src/newsub/n.txt text 1 0 new\\n",
                                 "--line",
                                 "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/src " + m_work.toStdString(),
                                 "--line",
                                 "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Dev Main/src " +
                                     m_work.toStdString(),
                                 "--line",
                                 "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/other " +
                                     m_other.toStdString(),
                                 m_record.ServerArgs()[0], m_record.ServerArgs()[1]}),
                 m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(m_work));
        QVERIFY(zazotest::MakeWorkingDirectory(m_work, "Main", "Main/src"));
        QVERIFY(QDir().mkpath(m_other));
        QVERIFY(zazotest::MakeWorkingDirectory(m_other, "Main", "Main/other"));
    }

    void init() { g_sessionLoginConfig.Reset(); }

    void aNullContextAnswers71() {
        CZazoCheckoutOptions checkout{CZQString()};
        CZazoCheckinOptions checkin{CZQString()};
        CZazoUndoCheckoutOptions undo{CZQString()};
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt"});
        QCOMPARE(int(m_adapter.CheckoutFiles(nullptr, nullptr, checkout, paths, false, nullptr, nullptr, nullptr)), 71);
        QCOMPARE(int(m_adapter.CheckinFiles(nullptr, nullptr, checkin, Z("Main"), paths, nullptr, nullptr, nullptr)),
                 71);
        QCOMPARE(int(m_adapter.UncheckoutFiles(nullptr, nullptr, undo, paths, nullptr)), 71);
        paths.EmptyListAndDeleteContents();
    }

    // Check out two files, check one in edited: its new version is told to
    // the host; the other's check-out is undone.
    void checkOutAndInWithTheNewVersion() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "a.txt");
        GetFresh(context, "b.txt");
        TextOutRecorder::Attach(context);
        CAdvDynamicArray statuses;
        QCOMPARE(int(CheckOut(context, {"a.txt", "b.txt"}, &statuses)), 0);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{0, 0}));
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString("ann"));
        QVERIFY(Writable(m_work + "/a.txt"));
        Released(context);

        // Again: the files are already checked out, which is no failure.
        QCOMPARE(int(CheckOut(context, {"a.txt"}, nullptr)), 0);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());

        QVERIFY(Write(m_work + "/a.txt", "one and more\n"));
        CZazoCheckinOptions checkin{CZQString()};
        checkin.GetCheckInOptions()->SetComment(CZQString("more"));
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt"});
        CAdvDynamicArray checkedIn;
        QCOMPARE(int(m_adapter.CheckinFiles(&context, nullptr, checkin, Z("Main"), paths, &checkedIn, nullptr,
                                            nullptr)),
                 0);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(Entries(checkedIn), (QList<uint32_t>{0}));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextInformation), QStringList{"New Version=2"});
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString());
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);

        CZazoUndoCheckoutOptions undo{CZQString()};
        zazotest::FillList(paths, {m_work + "/b.txt"});
        tmoxqtest::PromptScript prompts;
        QCOMPARE(int(m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr)), 0);
        QCOMPARE(int(prompts.asked.size()), 0);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString());
        Released(context);
    }

    // A mainline that asks for check-in comments: the comment the user
    // gives in the prompt is the one the check-in sends, also when the
    // host's option set is of another kind (the run ignores it, and the set
    // is left as it was).
    void theCommentAskedForIsCheckedIn_data() {
        QTest::addColumn<bool>("ownKind");
        QTest::addColumn<QString>("file");
        QTest::newRow("the check-in's own options") << true << "said0.txt";
        QTest::newRow("options of another kind") << false << "said1.txt";
    }
    void theCommentAskedForIsCheckedIn() {
        QFETCH(bool, ownKind);
        QFETCH(QString, file);
        const QByteArray name = file.toUtf8();
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, name.constData());
        QCOMPARE(int(CheckOut(context, {file}, nullptr)), 0);
        QVERIFY(Write(m_work + "/" + file, "said again\n"));
        QVERIFY(context.Connect(nullptr, false, false) == 0);
        QVERIFY(RequireCheckinComments(context, 7));
        CZazoCheckinOptions checkin{CZQString()};
        if (!ownKind) QVERIFY(!checkin.FromString(CZQString("4;")));
        QCOMPARE(checkin.IsValid(), ownKind);
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/" + file});
        int asked = 0;
        const QString comment = "reworded for " + file;
        tmoxqtest::Driver driver({});
        driver.Otherwise([&](QWidget* modal) {
            auto* dialog = qobject_cast<CGenericFilesCommentsDlg*>(modal);
            if (!dialog) return false;
            ++asked;
            dialog->m_peditComments->setPlainText(comment);
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog] { dialog->accept(); });
            return true;
        });
        uint8_t status = 255;
        driver.Run([&] {
            status = m_adapter.CheckinFiles(&context, nullptr, checkin, Z("Main"), paths, nullptr, nullptr, nullptr);
        });
        paths.EmptyListAndDeleteContents();
        QVERIFY(RequireCheckinComments(context, 0));
        QCOMPARE(int(status), 0);
        QCOMPARE(asked, 1);
        QCOMPARE(checkin.IsValid(), ownKind);
        const QStringList comments = HistoryComments(context, name.constData());
        QVERIFY2(comments.contains(comment), qPrintable(comments.join("|")));
        context.Disconnect(false);
        Released(context);
    }

    // A file another user holds exclusively: the engine asks once, the file
    // gets its error line and its status back, the other file is checked
    // out (after Skip the run succeeds), and the connection is given back,
    // also after Cancel.
    void aRefusedCheckOut_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("skipped") << int(CVRMessageBox::MBSkip) << 0;
        QTest::newRow("cancelled") << int(CVRMessageBox::MBCancel) << 76;
    }
    void aRefusedCheckOut() {
        QFETCH(int, answer);
        QFETCH(int, status);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "locked.txt");
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts({answer});
        CAdvDynamicArray statuses;
        const uint8_t result = CheckOut(context, {"locked.txt", "b.txt"}, &statuses);
        QCOMPARE(int(result), status);
        QCOMPARE(int(prompts.asked.size()), 1);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{54, 0}));
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(errors.value(0), QString("Error on Check Out with file \"Main/src/locked.txt\": "
                                          "File is exclusively locked by bob."));
        QCOMPARE(CheckedOutBy(context, "locked.txt"), QString("bob"));
        Released(context);
        // Leave b.txt as the next test expects it.
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // Two files others hold, each refusal with its own server text: each
    // file's error line carries the text of its own refusal, whether the
    // run went on file by file (Skip) or past all refusals at once (Skip
    // All); the file checked out between them is no failure.
    void eachRefusedFileHasItsOwnText_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("Skip, Skip") << QList<int>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkip};
        QTest::newRow("Skip All") << QList<int>{CVRMessageBox::MBSkipAll};
    }
    void eachRefusedFileHasItsOwnText() {
        QFETCH(QList<int>, answers);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "locked.txt");
        GetFresh(context, "held.txt");
        GetFresh(context, "b.txt");
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts(std::deque<int>(answers.begin(), answers.end()));
        CAdvDynamicArray statuses;
        CheckOut(context, {"locked.txt", "b.txt", "held.txt"}, &statuses);
        QCOMPARE(int(prompts.asked.size()), answers.size());
        QCOMPARE(Entries(statuses), (QList<uint32_t>{54, 0, 54}));
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(errors.mid(0, 2),
                 (QStringList{"Error on Check Out with file \"Main/src/locked.txt\": File is exclusively locked by bob.",
                              "Error on Check Out with file \"Main/src/held.txt\": File is exclusively locked by carol."}));
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // Two undos the server refuses with texts of their own, and one between
    // them it takes, the local copies going back to the server's: each
    // refused file's box and error line carry its own refusal's text, the
    // file between them is no failure and is undone, and the refused files'
    // copies stay as the user left them (edited or not, writable or not),
    // even when the user agreed to give the edits up.
    void eachRefusedUndoHasItsOwnText_data() {
        QTest::addColumn<int>("row");  // the pair of refused files of the row
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("answer");  // to each question about local changes
        QTest::newRow("as fetched, read-only") << 0 << false << false << 0;
        QTest::newRow("edited, writable, Yes") << 1 << true << true << int(CVRMessageBox::MBYes);
        QTest::newRow("edited, read-only, Yes") << 2 << true << false << int(CVRMessageBox::MBYes);
    }
    void eachRefusedUndoHasItsOwnText() {
        QFETCH(int, row);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, answer);
        const QString kept = QString("kept%1.txt").arg(row), built = QString("built%1.txt").arg(row);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        for (const QString& name : {kept, built, QString("b.txt")}) GetFresh(context, name.toUtf8().constData());
        QCOMPARE(int(CheckOut(context, {kept, "b.txt", built}, nullptr)), 0);
        QMap<QString, QByteArray> bytes;
        for (const QString& name : {kept, built}) {
            const QString path = m_work + "/" + name;
            if (edited) QVERIFY(Write(path, "the user's edit of " + name.toUtf8() + "\n"));
            QVERIFY(SetWritable(path, writable));
            bytes[name] = Read(path);
        }
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts(edited ? std::deque<int>{answer, answer} : std::deque<int>{});
        CZazoUndoCheckoutOptions undo{CZQString()};
        undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteOriginal;
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/" + kept, m_work + "/b.txt", m_work + "/" + built});
        CAdvDynamicArray statuses;
        tmoxqtest::Driver driver({});
        uint8_t status = 0;
        const QStringList boxes =
            driver.Run([&] { status = m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, &statuses); });
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 18);
        QCOMPARE(int(prompts.asked.size()), edited ? 2 : 0);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{16, 0, 16}));
        QCOMPARE(boxes, (QStringList{"Error with undo check out: Kept for the release.",
                                     "Error with undo check out: The build holds it."}));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 (QStringList{"Error on Undo Check Out with file \"Main/src/" + kept + "\": Kept for the release.",
                              "Error on Undo Check Out with file \"Main/src/" + built + "\": The build holds it."}));
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString());
        QCOMPARE(Read(m_work + "/b.txt"), QByteArray("bee\n"));
        for (const QString& name : {kept, built}) {
            QCOMPARE(CheckedOutBy(context, name.toUtf8().constData()), QString("ann"));
            QCOMPARE(Read(m_work + "/" + name), bytes[name]);
            QCOMPARE(tmoxtest::IsReadOnly((m_work + "/" + name).toStdString()), !writable);
        }
        Released(context);
    }

    // Undo with the local file edited or not, writable or not: the check-out
    // is undone, and the user's edit survives unless the options (or the
    // user's answer) replace it.
    void undoKeepsTheUsersWork_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("handling");
        QTest::addColumn<int>("answer");  // to the question about local changes
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("undone");
        const QByteArray edit("my edit\n"), original("bee\n");
        const int leave = kFileOverwriteLeave, back = kFileOverwriteOriginal;
        const int none = 0, no = CVRMessageBox::MBNo, yes = CVRMessageBox::MBYes;
        QTest::newRow("unchanged, writable, original") << false << true << back << none << original << true;
        QTest::newRow("unchanged, read-only, original") << false << false << back << none << original << true;
        QTest::newRow("edited, writable, leave") << true << true << leave << none << edit << true;
        QTest::newRow("edited, read-only, leave") << true << false << leave << none << edit << true;
        // No skips the file: still checked out, the edit kept.
        QTest::newRow("edited, writable, original, No") << true << true << back << no << edit << false;
        QTest::newRow("edited, read-only, original, No") << true << false << back << no << edit << false;
        QTest::newRow("edited, writable, original, Yes") << true << true << back << yes << original << true;
    }
    void undoKeepsTheUsersWork() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, handling);
        QFETCH(int, answer);
        QFETCH(QByteArray, contents);
        QFETCH(bool, undone);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "b.txt");
        QCOMPARE(int(CheckOut(context, {"b.txt"}, nullptr)), 0);
        const QString path = m_work + "/b.txt";
        if (edited) {
            QVERIFY(Write(path, "my edit\n"));
        } else {
            QVERIFY(Write(path, "bee\n"));
        }
        QVERIFY(SetWritable(path, writable));
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts(answer ? std::deque<int>{answer} : std::deque<int>{});
        CZazoUndoCheckoutOptions undo{CZQString()};
        undo.GetUndoCheckOutOptions()->m_localFileOption = handling;
        CZQStringList paths;
        zazotest::FillList(paths, {path});
        CAdvDynamicArray statuses;
        QCOMPARE(int(m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, &statuses)), 0);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(prompts.asked.size()), answer ? 1 : 0);
        QCOMPARE(Read(path), contents);
        QCOMPARE(CheckedOutBy(context, "b.txt"), undone ? QString() : QString("ann"));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);
        if (!undone) {
            undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteLeave;
            zazotest::FillList(paths, {path});
            QCOMPARE(int(m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr)), 0);
            paths.EmptyListAndDeleteContents();
        }
        QVERIFY(SetWritable(path, true));
    }

    // A file the user has checked out already, between a file the server
    // refuses and one it checks out: each status and error line lands on
    // its own file, in the host's order.
    void eachStatusLandsOnItsOwnFile() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "locked.txt");
        GetFresh(context, "a.txt");
        GetFresh(context, "b.txt");
        QCOMPARE(int(CheckOut(context, {"a.txt"}, nullptr)), 0);
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkip});
        CAdvDynamicArray statuses;
        CheckOut(context, {"locked.txt", "a.txt", "b.txt"}, &statuses);
        QCOMPARE(int(prompts.asked.size()), 1);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{54, 0, 0}));
        // The refused file's own line first, then the run's reason; nothing
        // names the other two.
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(errors.value(0), QString("Error on Check Out with file \"Main/src/locked.txt\": "
                                          "File is exclusively locked by bob."));
        QCOMPARE(errors.filter("a.txt"), QStringList());
        QCOMPARE(errors.filter("b.txt"), QStringList());
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString("ann"));
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "a.txt");
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // Cancel at the first refusal, a second file refused in the same bundle
    // and a third the server checks out: the second keeps its own refusal,
    // nothing more is asked, and the third is checked out with no failure.
    void aFileRefusedAfterACancelKeepsItsOwnStatus() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "locked.txt");
        GetFresh(context, "held.txt");
        GetFresh(context, "b.txt");
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts({CVRMessageBox::MBCancel});
        CAdvDynamicArray statuses;
        const uint8_t status = CheckOut(context, {"locked.txt", "held.txt", "b.txt"}, &statuses);
        QCOMPARE(int(status), int(kCmdStatusCancelled));
        QCOMPARE(int(prompts.asked.size()), 1);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{54, 54, 0}));
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(
            errors.filter("held.txt"),
            QStringList{
                "Error on Check Out with file \"Main/src/held.txt\": File is exclusively locked by carol."});
        QCOMPARE(errors.filter("b.txt"), QStringList());
        QCOMPARE(CheckedOutBy(context, "held.txt"), QString("carol"));
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // A host whose project folder names another branch than the working
    // folder of its file: the run takes the project's branch, and the
    // host's check-out switches the folder's record to it unasked, checking
    // the file out there.
    void aFolderOfAnotherBranchIsNotAskedAbout() {
        const QString project = m_dir.path() + "/project";
        QVERIFY(QDir().mkpath(project));
        QVERIFY(zazotest::MakeWorkingDirectory(project, "Dev", "Main/src"));
        CConnectionContext context(CZQString("Visual Studio"), false);
        context.SetLocalProjPath(Z(project));
        Warm(context);
        GetFresh(context, "b.txt");
        // Whatever the row does, the folder is Main's again afterwards.
        struct Restore {
            QString folder;
            ~Restore() { zazotest::MakeWorkingDirectory(folder, "Main", "Main/src"); }
        } restore{m_work};
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts;
        tmoxqtest::Driver driver({});
        uint8_t status = 255;
        const QStringList boxes = driver.Run([&] { status = CheckOut(context, {"b.txt"}, nullptr); });
        QCOMPARE(int(status), 0);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(int(prompts.asked.size()), 0);
        CZQString branch, repository;
        QVERIFY(CMOXClientHiddenFile(Z(m_work)).GetMOXBranchAndRepository(branch, repository));
        QCOMPARE(zazotest::Q(branch), QString("Dev"));
        QCOMPARE(zazotest::Q(repository), QString("Main/src"));
        std::unique_ptr<CMOXFileListObj> object(
            m_adapter.GetFileObject(&context, Z("Dev"), Z("Main/src"), Z("b.txt"), false, nullptr));
        QVERIFY(object);
        QCOMPARE(zazotest::Q(object->m_checkedOutBy), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // A host that allows no Cancel: the question about a refused check-out
    // offers Skip and Skip All only. Skip All switches the report of locked
    // files off, the option set keeps that (its second answer), and the next
    // call with it asks nothing.
    void checkOutTakesTheHostsAnswers() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "locked.txt");
        GetFresh(context, "b.txt");
        CZazoCheckoutOptions options{CZQString()};
        options.SetCancelAllowed(false);
        const int32_t writable = options.GetWritableFilesAnswer();
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/locked.txt", m_work + "/b.txt"});
        {
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkipAll});
            m_adapter.CheckoutFiles(&context, nullptr, options, paths, false, nullptr, nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 1);
            QVERIFY(prompts.buttons[0] ==
                    (std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll}));
        }
        QVERIFY(options.GetInActionAnswer(0));
        QVERIFY(!options.GetInActionAnswer(1));
        QVERIFY(options.GetInActionAnswer(2));
        // The writable files answer as it was, so that only the report
        // switch keeps the next call quiet.
        options.SetWritableFilesAnswer(writable);
        {
            tmoxqtest::PromptScript prompts;
            m_adapter.CheckoutFiles(&context, nullptr, options, paths, false, nullptr, nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 0);
        }
        paths.EmptyListAndDeleteContents();
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "b.txt");
        Released(context);
    }

    // A host's check-out of a file whose folder does not exist yet: asked
    // about once while the host's first answer says so, and the answer is
    // kept for the host's next call ("Create all" turns it off); with the
    // answer off the folder is made unasked. A skipped folder is not made.
    void aMissingFolderIsAskedAboutAsTheHostSays() {
        namespace Answer = CMOXCreateDirAnswer;
        const struct {
            const char* name;
            bool ask;
            uint32_t answer;
            int asked;
            bool made;
            bool askAfter;
        } rows[] = {
            {"create all", true, Answer::kCreateAll, 1, true, false},
            {"create", true, Answer::kCreate, 1, true, true},
            {"skip", true, Answer::kSkip, 1, false, true},
            {"not asked", false, Answer::kCancel, 0, true, false},
        };
        const QString folder = m_work + "/newsub";
        for (const auto& row : rows) {
            QDir(folder).removeRecursively();
            CConnectionContext context(CZQString("Eclipse"), false);
            Warm(context);
            CZazoCheckoutOptions options{CZQString()};
            options.SetInActionAnswer(0, row.ask);
            int asked = 0;
            CMOXDesktopTransfer::SetCreateDirHook([&](const CZQString&) {
                ++asked;
                return row.answer;
            });
            CZQStringList paths;
            zazotest::FillList(paths, {folder + "/n.txt"});
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkip});
            m_adapter.CheckoutFiles(&context, nullptr, options, paths, false, nullptr, nullptr, nullptr);
            CMOXDesktopTransfer::SetCreateDirHook({});
            QVERIFY2(asked == row.asked, qPrintable(QString("%1: %2").arg(row.name).arg(asked)));
            QVERIFY2(QDir(folder).exists() == row.made, row.name);
            QVERIFY2(options.GetInActionAnswer(0) == row.askAfter, row.name);
            if (row.made) {
                QVERIFY2(Read(folder + "/n.txt") == QByteArray("new\n"), row.name);
                CZazoUndoCheckoutOptions undo{CZQString()};
                undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteLeave;
                m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr);
            }
            paths.EmptyListAndDeleteContents();
            Released(context);
        }
        QDir(folder).removeRecursively();
    }

    // Check-in for a host that allows no Cancel: a checked-out file missing
    // locally is asked about with Skip and Skip All only. Skip All switches
    // the question off, the option set keeps that (its first answer), and
    // the next call with it asks nothing.
    void checkInTakesTheHostsAnswers() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "a.txt");
        GetFresh(context, "b.txt");
        QCOMPARE(int(CheckOut(context, {"a.txt", "b.txt"}, nullptr)), 0);
        QVERIFY(Write(m_work + "/a.txt", "one, again\n"));
        QVERIFY(QFile::remove(m_work + "/b.txt"));
        CZazoCheckinOptions options{CZQString()};
        options.SetCancelAllowed(false);
        options.GetCheckInOptions()->SetComment(CZQString("again"));
        options.SetApplyCommentToAll(true);
        QVERIFY(options.GetInActionAnswer(0) && options.GetInActionAnswer(1) && !options.GetInActionAnswer(2));
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt", m_work + "/b.txt"});
        {
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkipAll});
            m_adapter.CheckinFiles(&context, nullptr, options, Z("Main"), paths, nullptr, nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 1);
            QVERIFY(prompts.buttons[0] ==
                    (std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll}));
        }
        paths.EmptyListAndDeleteContents();
        QVERIFY(!options.GetInActionAnswer(0));
        QVERIFY(options.GetInActionAnswer(1) && !options.GetInActionAnswer(2));
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString());
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        zazotest::FillList(paths, {m_work + "/b.txt"});
        {
            tmoxqtest::PromptScript prompts;
            m_adapter.CheckinFiles(&context, nullptr, options, Z("Main"), paths, nullptr, nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 0);
        }
        paths.EmptyListAndDeleteContents();
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString("ann"));
        Released(context);
        UndoLeavingLocal(context, "b.txt");
        GetFresh(context, "b.txt");
        Released(context);
    }

    // A check-in of files of two repositories, cancelled at the question
    // about the first one: the second repository's file was never sent,
    // and the host reads a failure for it, not a success; it stays
    // checked out.
    void aCancelledCheckInFailsTheFilesItNeverReached() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "a.txt");
        const QString other = m_other + "/o.txt";
        CZazoGetOptions get{CZQString()};
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(other), CZQString(), get, CZQString())), 0);
        for (const QString& path : {m_work + "/a.txt", other}) {
            CZQStringList one;
            zazotest::FillList(one, {path});
            CZazoCheckoutOptions checkout{CZQString()};
            QCOMPARE(int(m_adapter.CheckoutFiles(&context, nullptr, checkout, one, false, nullptr, nullptr, nullptr)),
                     0);
            one.EmptyListAndDeleteContents();
        }
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt", other});
        QVERIFY(Write(other, "oh, edited\n"));
        QVERIFY(QFile::remove(m_work + "/a.txt"));
        CZazoCheckinOptions options{CZQString()};
        options.SetCancelAllowed(true);
        options.GetCheckInOptions()->SetComment(CZQString("both"));
        options.SetApplyCommentToAll(true);
        CAdvDynamicArray statuses;
        uint8_t result = 0;
        {
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBCancel});
            result = m_adapter.CheckinFiles(&context, nullptr, options, Z("Main"), paths, &statuses, nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 1);
        }
        QCOMPARE(int(result), 76);
        QCOMPARE(int(statuses.GetCount()), 2);
        QVERIFY2(statuses.GetUInt32At(2) != 0, "the file never sent reads as checked in");
        std::unique_ptr<CMOXFileListObj> object(
            m_adapter.GetFileObject(&context, Z("Main"), Z("Main/other"), Z("o.txt"), false, nullptr));
        QVERIFY(object);
        QCOMPARE(zazotest::Q(object->m_checkedOutBy), QString("ann"));
        QCOMPARE(Read(other), QByteArray("oh, edited\n"));
        Released(context);
        CZazoUndoCheckoutOptions undo{CZQString()};
        undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteLeave;
        m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr);
        paths.EmptyListAndDeleteContents();
        GetFresh(context, "a.txt");
        Released(context);
    }
    // A file bob holds, answered Skip, in a check-out into a changelist of
    // files of two branches (the issue tracker's host keeps each path's
    // branch): the walk goes on past the refusal, every other file is
    // checked out on its own branch and joins the changelist, the run
    // succeeds, and the refused file alone is told, with its own status.
    void aSkippedRefusalLetsTheWalkGoOn() {
        // The other cases' login again afterwards, whatever this one does.
        struct Restore {
            tmoxtest::DevServer& server;
            ~Restore() { zazotest::SaveLogin(server, "ann", "pw"); }
        } restore{m_server};
        zazotest::ServerSession s;
        const std::string dev = s.dir.path() + "/dev";
        const std::string host = QSysInfo::machineHostName().toStdString();
        QVERIFY(s.Start({"branch Dev Main", "file Main/src/locked.txt text 1 0 mine\\n",
                         "checkout bob Main Main/src/locked.txt exclusive /elsewhere",
                         "file Main/src/b.txt text 1 0 bee\\n", "file Main/src/c.txt text 1 0 sea\\n",
                         "workdiron " + host + " ann Main Main/src " + s.work,
                         "workdiron " + host + " ann Dev Main/src " + dev},
                        "Corvane BrindelPro2011 x"));
        s.dir.write("dev/.keep", "");
        QVERIFY(zazotest::MakeWorkingDirectory(QString::fromStdString(dev), "Dev", "Main/src", "MID-1"));
        CConnectionContext& context = *s.context;
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(context.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        context.Disconnect(false);

        CZazoCheckoutOptions options{CZQString()};
        options.SetChangelistID(id);
        CZQStringList paths;
        zazotest::FillList(paths, {s.Local("locked.txt"), s.Local("b.txt"), QString::fromStdString(dev + "/c.txt")});
        tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkip});
        CAdvDynamicArray statuses;
        const uint8_t status =
            s.operations.CheckoutFiles(&context, nullptr, options, paths, false, &statuses, nullptr, nullptr);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 0);
        QCOMPARE(int(prompts.asked.size()), 1);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{54, 0, 0}));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 QStringList{"Error on Check Out with file \"Main/src/locked.txt\": File is exclusively locked by bob."});
        QCOMPARE(Read(s.Local("b.txt")), QByteArray("bee\n"));
        QCOMPARE(Read(QString::fromStdString(dev + "/c.txt")), QByteArray("sea\n"));
        const auto checkedOutBy = [&](const char* branch, const char* name) {
            std::unique_ptr<CMOXFileListObj> object(
                s.operations.GetFileObject(&context, Z(branch), Z("Main/src"), Z(name), false, nullptr));
            return object ? zazotest::Q(object->m_checkedOutBy) : QString("<none>");
        };
        QCOMPARE(checkedOutBy("Main", "b.txt"), QString("ann"));
        QCOMPARE(checkedOutBy("Dev", "c.txt"), QString("ann"));
        QCOMPARE(checkedOutBy("Main", "locked.txt"), QString("bob"));

        // The changelist holds the two files checked out, each on its branch.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXChangelistList* raw = nullptr;
        QCOMPARE(int(context.Comms()->GetSingleChangelist(raw, "Main", true, id, 1)), 0);
        context.Disconnect(false);
        std::unique_ptr<CMOXChangelistList> lists(raw);
        QVERIFY(lists && lists->FetchChangelistAt(1));
        QStringList joined;
        const CMOXChangelist& changelist = *lists->FetchChangelistAt(1);
        for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i)
            if (const CMOXChangelistEvent* event = changelist.GetEventAt(i))
                joined << zazotest::Q(event->m_branch) + " " + zazotest::Q(event->m_repository) + "/" +
                              zazotest::Q(event->m_name);
        QCOMPARE(joined, (QStringList{"Main Main/src/b.txt", "Dev Main/src/c.txt"}));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A host's check-out of 40 files whose progress dialog is cancelled
    // (as a question's Cancel does) while the 32nd file is shown: the host
    // reads 76, not success, and one status for each of the 31 files whose
    // bundle went out before; those are checked out and got, the other
    // nine are neither, and no file is named as refused.
    void aCancelledWalkIsNoSuccessForTheHost() {
        struct Restore {
            tmoxtest::DevServer& server;
            ~Restore() { zazotest::SaveLogin(server, "ann", "pw"); }
        } restore{m_server};
        zazotest::ServerSession s;
        QVERIFY(s.Start({"gen Main/src f 40 10", "workdiron " + QSysInfo::machineHostName().toStdString() +
                                                     " ann Main Main/src " + s.work}));
        CConnectionContext& context = *s.context;
        CZQStringList paths;
        QStringList names;
        for (int i = 0; i < 40; ++i) names << QStringLiteral("f%1.txt").arg(i);
        QStringList full;
        for (const QString& name : names) full << s.Local(name.toStdString());
        zazotest::FillList(paths, full);
        // Cancels the visible progress dialog once the walk has shown its
        // 32nd file (the first bundle's replies show their local names).
        QStringList shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown]() {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = dynamic_cast<CVRProgressDlg*>(widget);
                if (!progress || !progress->isVisible() || !progress->labelText().startsWith("Main/src/f"))
                    continue;
                if (shown.isEmpty() || shown.back() != progress->labelText()) shown << progress->labelText();
                if (shown.size() == 32) progress->cancel();
            }
        });
        watch.start(0);
        CZazoCheckoutOptions options{CZQString()};
        CAdvDynamicArray statuses;
        tmoxqtest::PromptScript prompts;
        const uint8_t status =
            s.operations.CheckoutFiles(&context, nullptr, options, paths, false, &statuses, nullptr, nullptr);
        watch.stop();
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 76);
        QVERIFY2(prompts.asked.empty(), prompts.asked.empty() ? "" : prompts.asked[0].c_str());
        QCOMPARE(shown.size(), 32);
        QCOMPARE(Entries(statuses), QVector<uint32_t>(31, 0).toList());
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError).filter(".txt"), QStringList());
        int checkedOut = 0;
        for (const QString& name : names) {
            std::unique_ptr<CMOXFileListObj> object(
                s.operations.GetFileObject(&context, Z("Main"), Z("Main/src"), Z(name.toUtf8().constData()), false,
                                           nullptr));
            QVERIFY(object);
            const bool mine = zazotest::Q(object->m_checkedOutBy) == QStringLiteral("ann");
            // The files shown before the 32nd are the ones sent.
            const bool sent = shown.indexOf("Main/src/" + name) >= 0 && shown.indexOf("Main/src/" + name) < 31;
            QVERIFY2(mine == sent, qPrintable(name));
            QVERIFY2(QFile::exists(s.Local(name.toStdString())) == sent, qPrintable(name));
            checkedOut += mine;
        }
        QCOMPARE(checkedOut, 31);
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // Files of two repositories, each with a working directory of its own,
    // in one check-out and one get: each file is checked out and got in
    // its own repository's folder.
    void filesOfTwoRepositoriesInOneRun() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "a.txt");
        const QByteArray tip = Read(m_work + "/a.txt");
        const QString other = m_other + "/o.txt";
        // A fresh copy, whatever an earlier case left there.
        if (QFile::exists(other)) {
            QVERIFY(SetWritable(other, true));
            QVERIFY(QFile::remove(other));
        }
        CZazoGetOptions get{CZQString()};
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(other), CZQString(), get, CZQString())),
                 0);
        TextOutRecorder::Attach(context);
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt", other});
        CZazoCheckoutOptions checkout{CZQString()};
        CAdvDynamicArray statuses;
        QCOMPARE(int(m_adapter.CheckoutFiles(&context, nullptr, checkout, paths, false, &statuses, nullptr,
                                             nullptr)),
                 0);
        QCOMPARE(Entries(statuses), (QList<uint32_t>{0, 0}));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString("ann"));
        std::unique_ptr<CMOXFileListObj> object(
            m_adapter.GetFileObject(&context, Z("Main"), Z("Main/other"), Z("o.txt"), false, nullptr));
        QVERIFY(object);
        QCOMPARE(zazotest::Q(object->m_checkedOutBy), QString("ann"));
        QVERIFY(Writable(m_work + "/a.txt"));
        QVERIFY(Writable(other));
        Released(context);
        CZazoUndoCheckoutOptions undo{CZQString()};
        undo.GetUndoCheckOutOptions()->m_localFileOption = kFileOverwriteLeave;
        m_adapter.UncheckoutFiles(&context, nullptr, undo, paths, nullptr);
        QCOMPARE(CheckedOutBy(context, "a.txt"), QString());
        // Both got in one run, the local copies gone first.
        for (const QString& path : {m_work + "/a.txt", other}) {
            QVERIFY(SetWritable(path, true));
            QVERIFY(QFile::remove(path));
        }
        QCOMPARE(int(m_adapter.GetFiles(&context, nullptr, get, paths, CZQString())), 0);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        QCOMPARE(Read(m_work + "/a.txt"), tip);
        QCOMPARE(Read(other), QByteArray("oh\n"));
        paths.EmptyListAndDeleteContents();
        Released(context);
    }

    // The host's external issue attachments (one entry per file, by record
    // id) over files of two repositories, each checked in from its own
    // working folder: the plug-in is sent them once, after both, each
    // file's entry at its new version.
    void externalAttachmentsGoOnceForFilesOfTwoRepositories() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        GetFresh(context, "b.txt");
        const QString other = m_other + "/o.txt";
        if (QFile::exists(other)) {
            QVERIFY(SetWritable(other, true));
            QVERIFY(QFile::remove(other));
        }
        CZazoGetOptions get{CZQString()};
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(other), CZQString(), get, CZQString())), 0);
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/b.txt", other});
        CZazoCheckoutOptions checkout{CZQString()};
        QCOMPARE(int(m_adapter.CheckoutFiles(&context, nullptr, checkout, paths, false, nullptr, nullptr, nullptr)),
                 0);
        QVERIFY(Write(m_work + "/b.txt", "bee, again\n"));
        QVERIFY(Write(other, "oh, again\n"));
        std::unique_ptr<CMOXFileListObj> listed[] = {
            std::unique_ptr<CMOXFileListObj>(
                m_adapter.GetFileObject(&context, Z("Main"), Z("Main/src"), Z("b.txt"), false, nullptr)),
            std::unique_ptr<CMOXFileListObj>(
                m_adapter.GetFileObject(&context, Z("Main"), Z("Main/other"), Z("o.txt"), false, nullptr))};
        QMap<uint32_t, uint32_t> expected;  // record id -> the version checked in
        CMOXExternalIssueAttachmentList external;
        auto* attachment = new CMOXExternalIssueAttachment();
        attachment->m_connectionName = "Jira Cloud";
        attachment->m_issueID = "J-1";
        for (const auto& file : listed) {
            QVERIFY(file);
            auto* entry = new CMOXExternalIssueFileAttachment();
            entry->m_fileRecordID = file->m_recordID;
            entry->m_version = static_cast<uint32_t>(std::atoi(file->m_version.GetSafeStringPtr()));
            expected[entry->m_fileRecordID] = entry->m_version + 1;
            attachment->m_files.AddFileAttachmentToList(entry);
        }
        QCOMPARE(expected.size(), 2);
        external.AddIssueAttachmentToList(attachment);
        QVERIFY(context.Connect(nullptr, false, false) == 0);
        context.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID =
            tmoxqtest::kDevPluginUUID;
        context.Disconnect(false);
        CZazoCheckinOptions options{CZQString()};
        options.SetPromptForIntegration(false);
        options.SetExternalIssueAttachmentList(external);
        options.GetCheckInOptions()->SetComment(CZQString("again"));
        options.SetApplyCommentToAll(true);
        const size_t before = m_record.Count(CMOXRequestExternalIssueProcessAttachments::kType);
        CAdvDynamicArray statuses;
        QCOMPARE(int(m_adapter.CheckinFiles(&context, nullptr, options, Z("Main"), paths, &statuses, nullptr,
                                            nullptr)),
                 0);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(Entries(statuses), (QList<uint32_t>{0, 0}));
        QCOMPARE(m_record.Count(CMOXRequestExternalIssueProcessAttachments::kType) - before, size_t(1));
        CMOXRequestExternalIssueProcessAttachments sent;
        QVERIFY(m_record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent));
        const CMOXExternalIssueAttachmentList* attachments = sent.m_attachments.Get();
        QVERIFY(attachments && attachments->GetCount() == 1);
        const CMOXExternalIssueFileAttachmentList& files = attachments->FetchIssueAttachmentAt(1)->m_files;
        QMap<uint32_t, uint32_t> got;
        for (uint32_t i = 1; i <= files.GetCount(); ++i)
            got[files.FetchIssueFileAttachmentAt(i)->m_fileRecordID] = files.FetchIssueFileAttachmentAt(i)->m_version;
        QCOMPARE(got, expected);
        QCOMPARE(CheckedOutBy(context, "b.txt"), QString());
        Released(context);
    }
};

TMOX_QTEST_CLASS(CCommandAndControlZazoCheckoutTest)
#include "CCommandAndControl_zazoCheckout_test.moc"
