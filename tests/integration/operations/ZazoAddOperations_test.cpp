// The operations object's adds and project close against tmox-devserver,
// through the test adapter: files added with the seven- and ten-argument
// forms (metadata lines written, the connection given back), a server
// failure told to the host as an error line, repositories created in
// bundles (25 above 100 entries, else 15; one a request after the first
// "already exists"), the already-exists question answered Ignore, Ignore
// All and Cancel, a missing entry, the guards without a context or paths,
// and closing a project on a connected and an idle context.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXOptions.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "integration/core/ZazoRequestFactory.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "gui/run/CMOXDesktopPrompt.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using zazotest::FillList;
using zazotest::Q;
using zazotest::TestAdapter;
using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

const char* const kExistsText =
    "Unable to add the repository%1\"%2\"\nbecause a repository with the same name and parent already exists.";

QString ExistsQuestion(const QString& path) {
    return QString::fromLatin1(kExistsText).arg(path.toUtf8().size() >= 51 ? "\n" : " ", path);
}

// The texts of the client's message boxes without the breaks the box puts
// into long lines (a break it adds follows a blank).
QStringList Unwrapped(QStringList texts) {
    for (QString& text : texts) text.replace(" \n", " ");
    return texts;
}

// The requests the server read, as recorded: one type per line; the members
// of a bundle follow it.
struct RecordedBundles {
    QList<int> memberCounts;  // one entry per bundle
    int requestsOfType(int type) const { return types.count(type); }
    QList<int> types;
};

RecordedBundles ReadRecord(const QString& path) {
    RecordedBundles out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    bool inBundle = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const int type = line.left(line.indexOf(' ')).toInt();
        out.types << type;
        if (type == 1601) {
            out.memberCounts << 0;
            inBundle = true;
        } else if (inBundle && type == 1570) {
            ++out.memberCounts.last();
        } else {
            inBundle = false;
        }
    }
    return out;
}

// One devserver with the mainline Demo for ann, its login saved, a working
// folder of Demo, and a context of a plain host.
struct AddFixture {
    QTemporaryDir work;  // removed last, once the server has stopped
    tmoxtest::DevServer server;
    QString record;
    std::unique_ptr<CConnectionContext> context;

    int baseline = 0;  // the uses of the connection between operations

    bool Start(const std::vector<std::string>& more = {}, bool warm = true) {
        record = work.path() + "/requests.txt";
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src",
                                         "--line", "workdir ann Demo Demo " + Folder().toStdString(),
                                         "--fault", "record=" + record.toStdString()};
        args.insert(args.end(), more.begin(), more.end());
        if (!server.Start(args)) {
            qWarning("%s", server.error().c_str());
            return false;
        }
        zazotest::SaveLogin(server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        QDir().mkpath(Folder());
        if (!zazotest::MakeWorkingDirectory(Folder(), "Demo", "Demo")) return false;
        context.reset(new CConnectionContext(CZQString("Test Host"), false));
        TextOutRecorder::Attach(*context);
        // As after a host's earlier operation: the connection is held open
        // for the delayed disconnect, one use.
        if (warm && (context->Connect(nullptr, false, false) != 0 || context->Disconnect(false) != 0)) return false;
        baseline = UseCount();
        return true;
    }
    QString Folder() const { return work.path() + "/demo"; }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Folder() + "/" + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return path;
    }
    bool InMetadata(const QString& name) {
        CMOXClientHiddenFile metadata{Z(Folder())};
        uint64_t checksum = 0;
        return metadata.GetMOXFileInfo(Z(name), checksum);
    }
    int UseCount() { return context->Comms()->GetUseCount(); }
};

CZazoAddOptions DefaultAddOptions() {
    CMOXDialogDefaults defaults;
    return CZazoAddOptions(defaults);
}

}  // namespace

class ZazoAddOperationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { g_sessionLoginConfig.Reset(); }

    void guardsWithoutContextOrPaths() {
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList none, one;
        one.AddStringToList(CZQString("/tmp/a.txt"));
        const CZQString mainline("Demo"), branch("Demo");
        // Nothing to act on is success, even without a context.
        QCOMPARE(int(adapter.AddFiles(nullptr, nullptr, options, mainline, none, nullptr, nullptr)), 0);
        QCOMPARE(int(adapter.AddFiles(nullptr, nullptr, options, mainline, branch, none, none, none, nullptr,
                                      nullptr)),
                 0);
        QCOMPARE(int(adapter.AddRepositories(nullptr, nullptr, options, branch, one, none)), 0);
        // Work without a context is 71.
        QCOMPARE(int(adapter.AddFiles(nullptr, nullptr, options, mainline, one, nullptr, nullptr)), 71);
        QCOMPARE(int(adapter.AddFiles(nullptr, nullptr, options, mainline, branch, one, one, one, nullptr,
                                      nullptr)),
                 71);
        QCOMPARE(int(adapter.AddRepositories(nullptr, nullptr, options, branch, one, one)), 71);
        QCOMPARE(int(adapter.CloseProject(nullptr)), 0);
    }

    void addsFilesThroughBothForms() {
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        // Without an issue tracker or external plug-in nothing is offered.
        options.SetPromptForIntegration(true);
        const QString first = f.Write("one.txt", "one\n");
        const QString second = f.Write("two.txt", "two\n");
        CZQStringList paths;
        FillList(paths, {first, second});
        QStringList boxes = Driver({}).Run([&]() {
            QCOMPARE(int(adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr,
                                          nullptr)),
                     0);
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QVERIFY(f.InMetadata("one.txt"));
        QVERIFY(f.InMetadata("two.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        QCOMPARE(ReadRecord(f.record).requestsOfType(1556), 2);

        // The ten-argument form takes the lists as they are.
        const QString third = f.Write("three.txt", "three\n");
        CZQStringList repositories, locals, names;
        FillList(repositories, {"Demo"});
        FillList(locals, {third});
        FillList(names, {"three.txt"});
        boxes = Driver({}).Run([&]() {
            QCOMPARE(int(adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), CZQString("Demo"),
                                          repositories, locals, names, nullptr, nullptr)),
                     0);
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QVERIFY(f.InMetadata("three.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
        QCOMPARE(ReadRecord(f.record).requestsOfType(1556), 3);
        // Every reply these requests got is one the integration's factory
        // builds with its own class.
        for (int type : ReadRecord(f.record).types)
            QVERIFY2(!MOXZazoIsRemovedRequestType(true, uint16_t(type)), qPrintable(QString::number(type)));
    }

    // Files of local folders the server has no repository for yet: an add
    // outside a changelist makes each folder's repository first (its
    // missing parents too, with the add's comment), and a refused creation
    // is told while the file goes on (and fails for want of its repository).
    void repositoriesOfNewFoldersAreMadeFirst_data() {
        QTest::addColumn<QString>("file");           // below the working folder
        QTest::addColumn<bool>("inChangelist");
        QTest::addColumn<QString>("fault");          // for the creation requests
        QTest::addColumn<QStringList>("created");    // repositories asked for, in order
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("error");          // the first error line
        QTest::newRow("a new folder") << "src/new/a.txt" << false << "" << QStringList{"Demo/src/new"} << true << "";
        QTest::newRow("two new levels: the parent first")
            << "deep/x/a.txt" << false << "" << QStringList{"Demo/deep/x", "Demo/deep", "Demo/deep/x"} << true << "";
        QTest::newRow("an existing repository") << "src/a.txt" << false << "" << QStringList{"Demo/src"} << true << "";
        QTest::newRow("in a changelist: none made") << "src/new/a.txt" << true << "" << QStringList{} << false << "";
        QTest::newRow("refused by the server")
            << "src/new/a.txt" << false << "error-type=1570" << QStringList{"Demo/src/new", "Demo/src", "Demo/src"} << false
            << "Unable to create repository \"Demo/src/new\": You do not have proper security access to perform the "
               "selected action or server cannot get your security information due to cache lock or other reason";
    }
    void repositoriesOfNewFoldersAreMadeFirst() {
        QFETCH(QString, file);
        QFETCH(bool, inChangelist);
        QFETCH(QString, fault);
        QFETCH(QStringList, created);
        QFETCH(bool, added);
        QFETCH(QString, error);
        AddFixture f;
        std::vector<std::string> more{"--line", "changelist Demo - ann pending 0 Work"};
        if (!fault.isEmpty())
            for (const std::string& arg : {fault.toStdString(), std::string("error-status=5"), std::string("error-silent")})
                more.insert(more.end(), {"--fault", arg});
        QVERIFY(f.Start(more));
        const QString folder = f.Folder() + "/" + file.section('/', 0, -2);
        QVERIFY(QDir().mkpath(folder));
        CZQStringList paths;
        FillList(paths, {f.Write(file, "a\n")});
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        QVERIFY(options.GetAddOptions());
        options.GetAddOptions()->SetComment(CZQString("the first sources"));
        if (inChangelist) options.SetChangelistID(1);
        CMOXDesktopPrompt::SetHook(
            [](const CZQString&, const std::vector<CVRMessageBox::ButtonId>&, const CZQString&) {
                return int(CVRMessageBox::MBSkip);
            });
        const QStringList boxes = Driver({}).Run([&]() {
            adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        CMOXDesktopPrompt::SetHook(nullptr);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        // Each creation request names the repository and carries the comment.
        QStringList asked;
        QFile record(f.record);
        QVERIFY(record.open(QIODevice::ReadOnly));
        for (const QByteArray& line : record.readAll().split('\n')) {
            if (!line.startsWith("1570 ")) continue;
            const QByteArray bytes = QByteArray::fromHex(line.mid(5));
            CZQReqBuffer buffer;
            buffer.AddDetail(bytes.constData(), static_cast<unsigned>(bytes.size()));
            buffer.SetCursor(CZQReqBuffer::kHeaderSize);
            CMOXRequestAddRepository request;
            request.GetRequestDetailsFromBuffer(buffer);
            asked << Q(request.m_event.m_repository) + "/" + Q(request.m_event.m_name);
            QCOMPARE(Q(request.m_event.GetComment()), QString("the first sources"));
        }
        QCOMPARE(asked, created);
        CMOXClientHiddenFile metadata{Z(folder)};
        uint64_t checksum = 0;
        QCOMPARE(metadata.GetMOXFileInfo(Z(file.section('/', -1)), checksum), added);
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        if (error.isEmpty() && added) QCOMPARE(errors, QStringList());
        if (!error.isEmpty()) QCOMPARE(errors.value(0), error);
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void issueLinksAreOfferedForTheWholeAdd() {
        AddFixture f;
        QVERIFY(f.Start({"--line", "serveroption tracker"}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        options.SetPromptForIntegration(true);
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        uint8_t result = 255;
        // The attach dialog starts with the tracker's item browser; closing
        // it without a choice leaves nothing to attach.
        QStringList seen;
        const auto closeAny = [&seen](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || qobject_cast<QMessageBox*>(modal)) return false;
            seen << modal->metaObject()->className();
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog]() { dialog->reject(); });
            return true;
        };
        Driver({closeAny, closeAny}).Run([&]() {
            result = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        // The dialog's answer is not needed: the add goes on.
        QCOMPARE(seen, QStringList{"CMOXBrindelBrowser"});
        QCOMPARE(int(result), 0);
        QVERIFY(f.InMetadata("one.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void aPendingChangelistFailureIsShownOnlyFor214_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("214: told in a box") << 214;
        QTest::newRow("16: no box") << 16;
    }
    void aPendingChangelistFailureIsShownOnlyFor214() {
        QFETCH(int, status);
        AddFixture f;
        // The adds go as events of the pending changelist 1, which the
        // server refuses.
        QVERIFY(f.Start({"--line", "changelist Demo - ann pending 0 Work", "--fault", "error-type=1651", "--fault",
                         "error-status=" + std::to_string(status)}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        options.SetChangelistID(1);
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        uint8_t result = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            result = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        QCOMPARE(int(result), status);
        QCOMPARE(f.UseCount(), f.baseline);
        const QString text = "Fault switch: error reply for request type 1651.";
        QCOMPARE(Unwrapped(boxes), status == 214 ? QStringList{"Error adding files: " + text} : QStringList{});
        // The server's text reaches the host as an error (once from each
        // form of the add).
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), (QStringList{text, text}));
    }

    // A check-in that ends with 214 tells it in a box, whether or not the
    // host chose a changelist; another failure only reaches the host.
    void aCheckInEndingWith214IsShown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("changelist");
        QTest::newRow("214, no changelist") << 214 << false;
        QTest::newRow("214, a changelist") << 214 << true;
        QTest::newRow("16, no changelist") << 16 << false;
    }
    void aCheckInEndingWith214IsShown() {
        QFETCH(int, status);
        QFETCH(bool, changelist);
        AddFixture f;
        QVERIFY(f.Start({"--line", "changelist Demo - ann pending 0 Work", "--fault", "error-type=1659", "--fault",
                         "error-status=" + std::to_string(status)}));
        TestAdapter adapter;
        CZazoCheckinOptions options{CZQString()};
        options.SetApplyCommentToAll(true);
        if (changelist) options.SetChangelistID(1);
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        uint8_t result = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            result = adapter.CheckinFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr,
                                          nullptr, nullptr);
        });
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(result), status);
        QCOMPARE(f.UseCount(), f.baseline);
        const QString text = "Fault switch: error reply for request type 1659.";
        QCOMPARE(Unwrapped(boxes), status == 214 ? QStringList{"Error checking in files: " + text} : QStringList{});
    }

    void pendingChangelistsAreShownWhenAsked_data() {
        QTest::addColumn<bool>("show");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void pendingChangelistsAreShownWhenAsked() {
        QFETCH(bool, show);
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        options.SetShowPendingChangelists(show);
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        int shown = 0;
        uint8_t result = 255;
        Driver({tmoxqtest::On<CMOXChangelistsDlg>([&shown](CMOXChangelistsDlg& dialog) {
            ++shown;
            dialog.reject();
        })}).Run([&]() {
            result = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        QCOMPARE(int(result), 0);
        QCOMPARE(shown, show ? 1 : 0);
        QVERIFY(f.InMetadata("one.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void microsoftHostsHaveTheAddOptionsMadeValid_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("asked");
        QTest::newRow("VsScc") << "VsScc" << 1;
        QTest::newRow("VssProvider") << "VssProvider" << 1;
        QTest::newRow("Microsoft Visual C++") << "Microsoft Visual C++" << 1;
        QTest::newRow("a name that only contains one") << "VsScc 2" << 0;
        QTest::newRow("another host") << "Test Host" << 0;
    }
    void microsoftHostsHaveTheAddOptionsMadeValid() {
        QFETCH(QString, host);
        QFETCH(int, asked);
        AddFixture f;
        QVERIFY(f.Start());
        CConnectionContext context(Z(host), false);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // The repository asks for a code review on every add.
        CMOXRequestProperty request;
        request.m_location = CZQString("Demo/src");
        request.m_branch = CZQString("Demo");
        request.m_itemName = CZQString("/");
        request.m_setCodeReview = 1;
        request.m_codeReviewUsesParent = 0;
        request.m_onCheckinGiven = 0;
        request.m_onAddGiven = 1;
        request.m_codeReview.m_onAddFiles = 3;
        CZQRequestResponse* reply = nullptr;
        QCOMPARE(int(context.Comms()->GetOrSetProperties(request, reply)), 0);
        delete reply;
        QCOMPARE(int(context.Disconnect(false)), 0);
        const int baseline = context.Comms()->GetUseCount();

        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList repositories, locals, names;
        QVERIFY(options.GetAddOptions());
        options.GetAddOptions()->m_codeReviewID = 0;  // none chosen yet
        FillList(repositories, {"Demo/src"});
        QDir().mkpath(f.Folder() + "/src");
        FillList(locals, {f.Write("src/one.txt", "one\n")});
        FillList(names, {"one.txt"});
        int reviews = 0;
        // A file the server refuses for want of a review is skipped.
        CMOXDesktopPrompt::SetHook(
            [](const CZQString&, const std::vector<CVRMessageBox::ButtonId>&, const CZQString&) {
                return int(CVRMessageBox::MBSkip);
            });
        Driver({tmoxqtest::On<CMOXCodeReviewListDlg>([&reviews](CMOXCodeReviewListDlg& dialog) {
            ++reviews;
            dialog.reject();
        })}).Run([&]() {
            adapter.AddFiles(&context, nullptr, options, CZQString("Demo"), CZQString("Demo"), repositories, locals,
                             names, nullptr, nullptr);
        });
        CMOXDesktopPrompt::SetHook(nullptr);
        QCOMPARE(reviews, asked);
        QCOMPARE(context.Comms()->GetUseCount(), baseline);
        QCOMPARE(int(context.Disconnect(true)), 0);
    }

    // The comment typed is the one the add sends, also when the host's
    // option set is of another kind (the run ignores it, and the set is
    // left as it was).
    void aMainlineDemandingCommentsAsksFirst_data() {
        QTest::addColumn<QString>("typed");  // empty: the prompt is cancelled
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ownKind");
        QTest::newRow("cancelled") << "" << 76 << true;
        QTest::newRow("long enough") << "a new file" << 0 << true;
        QTest::newRow("options of another kind") << "a new file" << 0 << false;
    }
    void aMainlineDemandingCommentsAsksFirst() {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(bool, ownKind);
        AddFixture f;
        QVERIFY(f.Start());
        // The server's options ask for add comments of 5 bytes at least.
        CMOXClientCacheManager* cache = f.context->ClientCache();
        std::shared_ptr<CMOXOptions> current = cache->GetServerOptions(nullptr);
        QVERIFY(current);
        CMOXOptions demanding(*current);
        demanding.m_minCommentLengthForAdd = 5;
        QCOMPARE(int(cache->SetServerOptions(&demanding)), 0);
        cache->RefreshServerOptions(nullptr);

        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        if (!ownKind) QVERIFY(!options.FromString(CZQString("4;")));
        QCOMPARE(options.IsValid(), ownKind);
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        const int addsBefore = ReadRecord(f.record).requestsOfType(1556);
        uint8_t result = 255;
        Driver({tmoxqtest::On<CGenericFilesCommentsDlg>([typed](CGenericFilesCommentsDlg& dialog) {
            if (typed.isEmpty()) return dialog.reject();
            dialog.m_peditComments->setPlainText(typed);
            dialog.m_buttonOK->click();
        })}).Run([&]() {
            result = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        QCOMPARE(int(result), status);
        QCOMPARE(f.UseCount(), f.baseline);
        QCOMPARE(ReadRecord(f.record).requestsOfType(1556) - addsBefore, status == 0 ? 1 : 0);
        QCOMPARE(f.InMetadata("one.txt"), status == 0);
        QCOMPARE(options.IsValid(), ownKind);
        if (status == 0 && ownKind) QCOMPARE(Q(options.GetAddOptions()->GetComment()), typed);
        CMOXRequestAddFile sent;
        if (status == 0) {
            QVERIFY(tmoxtest::RequestRecord::ReadHex(tmoxtest::LastRecordedOfType(f.record.toStdString(), 1556), sent));
            QCOMPARE(Q(sent.m_event.GetComment()), typed);
        }
    }

    void refusedFilesAreToldOneLineEach_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");
        QTest::newRow("one file sent alone, skipped") << "error-type=1556" << 1 << int(CVRMessageBox::MBSkip) << 0 << 1;
        QTest::newRow("two in a bundle, both skipped")
            << "member-error-type=1556" << 2 << int(CVRMessageBox::MBSkip) << 0 << 2;
        QTest::newRow("two in a bundle, cancelled at the first")
            << "member-error-type=1556" << 2 << int(CVRMessageBox::MBCancel) << 76 << 1;
    }
    void refusedFilesAreToldOneLineEach() {
        QFETCH(QString, fault);
        QFETCH(int, files);
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, lines);
        AddFixture f;
        QVERIFY(f.Start({"--fault", fault.toStdString(), "--fault", "error-silent"}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        const QString first = f.Write("one.txt", "one\n");
        const QString second = f.Write("two.txt", "two\n");
        CZQStringList paths;
        FillList(paths, files == 1 ? QStringList{first} : QStringList{first, second});
        // The add engine asks about each refused file.
        int questions = 0;
        CMOXDesktopPrompt::SetHook(
            [&](const CZQString&, const std::vector<CVRMessageBox::ButtonId>&, const CZQString&) {
                ++questions;
                return answer;
            });
        uint8_t result = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            result = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        CMOXDesktopPrompt::SetHook(nullptr);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QCOMPARE(int(result), status);
        QCOMPARE(questions, lines);
        QVERIFY(!f.InMetadata("one.txt"));
        QVERIFY(!f.InMetadata("two.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
        // One line per refused file, the status's own text without a
        // server text.
        QStringList expected;
        for (const QString& path : QStringList{first, second}.mid(0, lines))
            expected << "Error on Add with file \"" + path + "\": General error";
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), expected);
    }

    // A file the server refuses as one that exists is asked about in a box
    // the user can reach, on top: alone (no progress dialog shows, before,
    // during or after the question) or the second of two in one bundle
    // (the box over the progress dialog). Skip keeps the file as it was,
    // not added; the other file goes in.
    void aRefusedFilesQuestionIsOnTop_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("one file") << "error-type=1556" << 1 << false;
        QTest::newRow("the second of two") << "member-error-type=1556:1" << 2 << true;
    }
    void aRefusedFilesQuestionIsOnTop() {
        QFETCH(QString, fault);
        QFETCH(int, files);
        QFETCH(bool, progressShown);
        AddFixture f;
        QVERIFY(f.Start({"--fault", fault.toStdString(), "--fault", "error-status=57"}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        const QString first = f.Write("one.txt", "one\n");
        const QString second = f.Write("two.txt", "two\n");
        const QString refused = files == 1 ? first : second;
        CZQStringList paths;
        FillList(paths, files == 1 ? QStringList{first} : QStringList{first, second});
        zazotest::AddProgressShowings showings;
        uint8_t status = 255;
        const QStringList boxes = Driver({Answer("&Skip")}).Run([&]() {
            status = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(" | ")));
        QVERIFY2(boxes.first().contains(QFileInfo(refused).fileName()), qPrintable(boxes.first()));
        QCOMPARE(int(status), 0);
        QCOMPARE(showings.count > 0, progressShown);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError).size(), 1);
        QFile kept(refused);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(files == 1 ? "one\n" : "two\n"));
        QVERIFY(!f.InMetadata(QFileInfo(refused).fileName()));
        QCOMPARE(f.InMetadata("one.txt"), files == 2);
        QCOMPARE(f.UseCount(), f.baseline);
    }

    // Two files refused for two reasons (a deny trigger on each of their
    // repositories, each with its own message): each file's error line
    // carries its own refusal's text, whether the run went on file by file
    // (Skip) or past all refusals at once (Skip All); a file added between
    // them is no failure.
    void eachRefusedFileHasItsOwnText_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("Skip, Skip") << QList<int>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkip};
        QTest::newRow("Skip All") << QList<int>{CVRMessageBox::MBSkipAll};
    }
    void eachRefusedFileHasItsOwnText() {
        QFETCH(QList<int>, answers);
        AddFixture f;
        QVERIFY(f.Start({"--line", "repo Demo/doc", "--line",
                         "trigger NoTop 3 before deny=Nothing\\x20new\\x20at\\x20the\\x20top. repository=Demo",
                         "--line",
                         "trigger NoSrc 3 before deny=Sources\\x20are\\x20frozen. repository=Demo/src"}));
        QDir().mkpath(f.Folder() + "/src");
        QDir().mkpath(f.Folder() + "/doc");
        const QString top = f.Write("top.txt", "top\n");
        const QString doc = f.Write("doc/guide.txt", "guide\n");
        const QString source = f.Write("src/main.c", "main\n");
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList repositories, locals, names;
        FillList(repositories, {"Demo", "Demo/doc", "Demo/src"});
        FillList(locals, {top, doc, source});
        FillList(names, {"top.txt", "guide.txt", "main.c"});
        std::deque<int> script(answers.begin(), answers.end());
        QStringList asked;
        CMOXDesktopPrompt::SetHook(
            [&](const CZQString& text, const std::vector<CVRMessageBox::ButtonId>&, const CZQString&) {
                asked << Q(text);
                const int answer = script.empty() ? int(CVRMessageBox::MBCancel) : script.front();
                if (!script.empty()) script.pop_front();
                return answer;
            });
        uint8_t status = 255;
        const QStringList boxes = Driver({}).Run([&]() {
            status = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), CZQString("Demo"),
                                      repositories, locals, names, nullptr, nullptr);
        });
        CMOXDesktopPrompt::SetHook(nullptr);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QCOMPARE(int(status), 0);
        QCOMPARE(asked.size(), answers.size());
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 (QStringList{"Error on Add with file \"" + top + "\": Nothing new at the top.",
                              "Error on Add with file \"" + source + "\": Sources are frozen."}));
        QVERIFY(!f.InMetadata("top.txt"));
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void aFailedConnectIsNotReleased() {
        AddFixture f;
        QVERIFY(f.Start({}, false));
        f.server.Stop();
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths;
        FillList(paths, {f.Write("one.txt", "one\n")});
        uint8_t status = 0;
        // The failure box is closed and the host login dialog cancelled.
        Driver({tmoxqtest::On<CZazoLoginDlg>([](CZazoLoginDlg& dialog) { dialog.reject(); })}).Run([&]() {
            status = adapter.AddFiles(f.context.get(), nullptr, options, CZQString("Demo"), paths, nullptr, nullptr);
        });
        QVERIFY(status != 0);
        QCOMPARE(f.UseCount(), f.baseline);
        QVERIFY(!f.context->Comms()->IsConnected());
    }

    void repositoriesGoInBundles_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("bundles");
        QTest::newRow("100: bundles of 15") << 100 << QList<int>{15, 15, 15, 15, 15, 15, 10};
        QTest::newRow("101: bundles of 25") << 101 << QList<int>{25, 25, 25, 25, 1};
        QTest::newRow("15: one bundle") << 15 << QList<int>{15};
        QTest::newRow("16: a full bundle and one") << 16 << QList<int>{15, 1};
    }
    void repositoriesGoInBundles() {
        QFETCH(int, count);
        QFETCH(QList<int>, bundles);
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        QStringList repositories;
        for (int i = 1; i <= count; ++i) repositories << QString("Demo/src/r%1").arg(i);
        CZQStringList paths;
        FillList(paths, repositories);
        QStringList boxes = Driver({}).Run([&]() {
            QCOMPARE(int(adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths)),
                     0);
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        const RecordedBundles recorded = ReadRecord(f.record);
        QStringList types;
        for (int type : recorded.types) types << QString::number(type);
        if (recorded.memberCounts != bundles) qWarning("requests read: %s", qPrintable(types.join(' ')));
        QCOMPARE(recorded.memberCounts, bundles);
        QCOMPARE(f.UseCount(), f.baseline);
        // Every one is there: a second run meets each as existing.
        boxes = Driver({Answer("I&gnore All")}).Run([&]() {
            QCOMPARE(int(adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths)),
                     0);
        });
        QCOMPARE(Unwrapped(boxes), QStringList{ExistsQuestion(repositories.first())});
    }

    // Creating repositories opens no connection of its own: it goes over
    // the one its caller holds. On a context that never connected nothing
    // is sent, the failure is told and returned, and no connection is left.
    void repositoriesNeedTheCallersConnection() {
        AddFixture f;
        QVERIFY(f.Start({}, false));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths;
        FillList(paths, {"Demo/src/fresh"});
        uint8_t status = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            status =
                adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths);
        });
        QVERIFY(status != 0);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("Error adding files: "), qPrintable(boxes.first()));
        QVERIFY(ReadRecord(f.record).types.isEmpty());
        QVERIFY(!f.context->Comms()->IsConnected());
        QCOMPARE(f.UseCount(), 0);
    }

    void existingRepositoriesAreAskedAbout_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        QTest::newRow("Ignore") << "&Ignore" << 0 << 2;
        QTest::newRow("Ignore All") << "I&gnore All" << 0 << 1;
        QTest::newRow("Cancel") << "&Cancel" << 76 << 1;
    }
    void existingRepositoriesAreAskedAbout() {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(int, questions);
        AddFixture f;
        // Of 20 repositories the 2nd and 3rd exist: the first bundle of 15
        // meets them, and the rest go one a request.
        QVERIFY(f.Start({"--line", "repo Demo/src/r2", "--line", "repo Demo/src/r3"}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        QStringList repositories;
        for (int i = 1; i <= 20; ++i) repositories << QString("Demo/src/r%1").arg(i);
        CZQStringList paths;
        FillList(paths, repositories);
        uint8_t result = 0;
        const QStringList boxes = Driver({Answer(answer), Answer(answer)}).Run([&]() {
            result = adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths);
        });
        QCOMPARE(int(result), status);
        QStringList expected{ExistsQuestion("Demo/src/r2"), ExistsQuestion("Demo/src/r3")};
        QCOMPARE(Unwrapped(boxes), expected.mid(0, questions));
        const QList<int> bundles = ReadRecord(f.record).memberCounts;
        if (status == 0)
            QCOMPARE(bundles, (QList<int>{15, 1, 1, 1, 1, 1}));
        else
            QCOMPARE(bundles, QList<int>{15});
        QCOMPARE(f.UseCount(), f.baseline);
    }

    // A bundle reply with an answer more or less than the requests sent
    // fails the call: no answer is taken for a repository it does not
    // belong to. With r1 existing, an extra answer repeats its "already
    // exists" at place 16, which would name r16 (never sent) and skip it.
    void unmatchedBundleRepliesFail_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("answers");
        QTest::newRow("one answer more") << "duplicate-reply" << 16;
        QTest::newRow("one answer less") << "short-bundle" << 14;
    }
    void unmatchedBundleRepliesFail() {
        QFETCH(QString, fault);
        QFETCH(int, answers);
        AddFixture f;
        QVERIFY(f.Start({"--line", "repo Demo/src/r1", "--fault", fault.toStdString()}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        QStringList repositories;
        for (int i = 1; i <= 20; ++i) repositories << QString("Demo/src/r%1").arg(i);
        CZQStringList paths;
        FillList(paths, repositories);
        uint8_t result = 0;
        const QStringList boxes = Driver({Answer("I&gnore All")}).Run([&]() {
            result = adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths);
        });
        QCOMPARE(int(result), 16);
        QCOMPARE(Unwrapped(boxes), QStringList{QString("Error adding files: The server sent %1 answers to 15 requests "
                                                       "to create a repository.").arg(answers)});
        QCOMPARE(ReadRecord(f.record).memberCounts, QList<int>{15});
        QCOMPARE(f.UseCount(), f.baseline);
    }

    // A bundle answered done with no member replies created nothing it can
    // show: the run fails instead of going on as if the repositories were made.
    void anEmptyBundleReplyFails() {
        AddFixture f;
        QVERIFY(f.Start({"--fault", "empty-reply-type=1570"}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths;
        FillList(paths, {"Demo/src/r1", "Demo/src/r2"});
        uint8_t result = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            result = adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths);
        });
        QCOMPARE(int(result), int(kCmdStatusClientFailure));
        QCOMPARE(Unwrapped(boxes), QStringList{"Error adding files: Unknown error: cmdStat=255."});
        QCOMPARE(ReadRecord(f.record).memberCounts, QList<int>{2});
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void existsQuestionBreaksLongPaths_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("50 bytes: on the first line") << 50;
        QTest::newRow("51 bytes: a line of its own") << 51;
    }
    void existsQuestionBreaksLongPaths() {
        QFETCH(int, length);
        const QString prefix = "Demo/src/";
        const QString path = prefix + QString(length - prefix.size(), 'x');
        AddFixture f;
        QVERIFY(f.Start({"--line", "repo " + path.toStdString()}));
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths;
        FillList(paths, {path});
        const QStringList boxes = Driver({Answer("&Ignore")}).Run([&]() {
            QCOMPARE(int(adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths)),
                     0);
        });
        const QString separator = length >= 51 ? "\n" : " ";
        QCOMPARE(Unwrapped(boxes), QStringList{"Unable to add the repository" + separator + "\"" + path +
                                    "\"\nbecause a repository with the same name and parent already exists."});
    }

    void aMissingEntryStopsBeforeSending() {
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths, entries;
        FillList(paths, {"Demo/src/a", "Demo/src/b"});
        FillList(entries, {"1", "2", "3"});
        QCOMPARE(int(adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, entries)),
                 16);
        QCOMPARE(ReadRecord(f.record).requestsOfType(1601), 0);
        QCOMPARE(f.UseCount(), f.baseline);
    }

    void aMemberErrorEndsTheRun() {
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        CZazoAddOptions options = DefaultAddOptions();
        CZQStringList paths;
        FillList(paths, {"Demo/src/a", "Demo/nowhere/b", "Demo/src/c"});
        uint8_t result = 0;
        const QStringList boxes = Driver({}).Run([&]() {
            result = adapter.AddRepositories(f.context.get(), nullptr, options, CZQString("Demo"), paths, paths);
        });
        QVERIFY(result != 0 && result != 59);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("Error adding files: "), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains("Repository not found: Demo/nowhere"), qPrintable(boxes.first()));
    }

    void closeProjectForgetsTheProject_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("idle") << false;
    }
    void closeProjectForgetsTheProject() {
        QFETCH(bool, connected);
        AddFixture f;
        QVERIFY(f.Start());
        TestAdapter adapter;
        f.context->SetProjectName(CZQString("Web"));
        f.context->SetLocalProjPath(Z(f.Folder()));
        if (connected) {
            QCOMPARE(int(f.context->Connect(nullptr, false, false)), 0);
            QCOMPARE(int(f.context->Disconnect(false)), 0);
            QVERIFY(f.context->Comms()->IsConnected());  // kept for the delayed disconnect
        }
        QCOMPARE(int(adapter.CloseProject(f.context.get())), 0);
        QVERIFY(!f.context->Comms()->IsConnected());
        QVERIFY(f.context->GetProjectName().IsEmpty());
        QVERIFY(f.context->GetLocalProjPath().IsEmpty());
        QCOMPARE(f.UseCount(), 0);
        // The context serves the next project.
        QCOMPARE(int(f.context->Connect(nullptr, false, false)), 0);
        QCOMPARE(int(f.context->Disconnect(true)), 0);
    }
};

TMOX_QTEST_CLASS(ZazoAddOperationsTest)
#include "ZazoAddOperations_test.moc"
