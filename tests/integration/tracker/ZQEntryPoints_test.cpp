// The issue tracker's add-in as a host: the shared library loaded by its
// path, its ZQ functions called in the add-in's order against the
// development server, with list and changelist callbacks of the host's own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integration/status/ZazoReturnCodes.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZQHost.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zazotest;
using namespace zqhost;

namespace {

// The login dialog answered with that user and password.
tmoxqtest::Step Login(const QString& user, const QString& password) {
    return [user, password](QWidget* modal) {
        if (qstrcmp(modal->metaObject()->className(), "CZazoLoginDlg") != 0) return false;
        auto* name = modal->findChild<QLineEdit*>("m_editUsername");
        auto* secret = modal->findChild<QLineEdit*>("m_editPassword");
        auto* connect = modal->findChild<QPushButton*>("m_buttonConnect");
        if (!name || !secret || !connect) return false;
        name->setText(user);
        secret->setText(password);
        connect->click();
        return true;
    };
}

// A 32-bit number as the requests carry it (little-endian), in the
// record's lower-case hex.
std::string Hex32(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, value >> 24);
    return text;
}

// The chooser's first changelist chosen and OK pressed.
tmoxqtest::Step ChooseFirstChangelist() {
    return [](QWidget* modal) {
        if (qstrcmp(modal->metaObject()->className(), "CZazoSelectChangelistDlg") != 0) return false;
        auto* tree = modal->findChild<QTreeWidget*>();
        if (!tree || tree->topLevelItemCount() == 0) return false;
        tree->topLevelItem(0)->setSelected(true);
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text().remove('&') == "OK" && button->isEnabled()) {
                button->click();
                return true;
            }
        return false;
    };
}

}  // namespace

class ZQEntryPointsTest : public QObject {
    Q_OBJECT

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    void* m_context = nullptr;
    std::string m_work;

    std::string Local(const char* name) const { return m_work + "/" + name; }

    int64_t Open(int64_t options) {
        char user[256] = "", project[64] = "Tracker project", aux[256] = "";
        return ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project, sizeof project, m_work.c_str(),
                                 aux, sizeof aux, "", &RecordTextOut, options);
    }

private slots:
    // Before any ZQInitialize the family answers 71 unmapped; the flag and
    // version functions need no adapter.
    void beforeInitialize() {
        const char* files[] = {"Main::Main/a.c"};
        QCOMPARE(ZQ(ZQGet)(nullptr, nullptr, files, 1, 0, nullptr), int64_t(71));
        QCOMPARE(ZQ(ZQCloseProject)(nullptr), int64_t(71));
        QCOMPARE(ZQ(ZQUninitialize)(nullptr), int64_t(71));
        QCOMPARE(ZQ(ZQGetVersion)(), 12);
        bool flag = true;
        QCOMPARE(ZQ(ZQGetSSO)(nullptr, &flag), int64_t(0));
        QCOMPARE(flag, true);
    }

    void initTestCase() {
        m_work = m_dir.path() + "/work";
        // The server's working folder of Main/src is this computer's.
        const std::string host = QSysInfo::machineHostName().toStdString();
        QVERIFY2(
            m_server.Start({"--user",  "ann:pw",
                            "--line",  "mainline Main",
                            "--line",  "repo Main/src",
                            "--line",  "file Main/src/a.c text 1 0 alpha",
                            "--line",  "file Main/src/b.c text 1 0 beta",
                            "--line",  "workdiron " + host + " ann Main Main/src " + m_work,
                            "--line",  "serveroption tracker",
                            "--line",  "changelist Main Main ann pending 1000 Work",
                            "--line",  "changelist Main Main ann committed 1000 Fix",
                            "--line",  "changelistaction checkin Main/src/a.c version=1 local=/elsewhere/a.c",
                            "--fault", "record=" + m_dir.file("requests")}),
            m_server.error().c_str());
        SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(QString::fromStdString(m_work)));
        QVERIFY(MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src"));
    }

    // The provider name at the buffer's limit and one byte short of it;
    // the capability word and the comment lengths.
    void initialize() {
        char provider[11];
        std::memset(provider, '#', sizeof provider);
        char label[8] = "label";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&m_context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                  sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        QVERIFY(m_context);
        QCOMPARE(QByteArray(provider), QByteArray("Tavrin MOX"));
        QCOMPARE(QByteArray(label), QByteArray(""));
        QCOMPARE(capabilities, int64_t(0x5380FBFF));
        QCOMPARE(checkoutLength, int64_t(4096));
        QCOMPARE(commentLength, int64_t(4096));

        void* second = nullptr;
        char shortProvider[10];
        QCOMPARE(ZQ(ZQInitialize)(&second, nullptr, kCaller, shortProvider, sizeof shortProvider, &capabilities,
                                  label, sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        QCOMPARE(QByteArray(shortProvider), QByteArray("Tavrin MO"));
        QCOMPARE(ZQ(ZQUninitialize)(second), int64_t(0));
    }

    // Opening the project connects with the saved login (never prompting
    // with option 0x2) and echoes the in/out buffers, cut at a character
    // boundary: "abcé" is five bytes, so six hold it and five keep "abc".
    void openProjectAndBuffers() {
        for (const auto& row : std::vector<std::pair<int64_t, QByteArray>>{{6, "abc\xc3\xa9"}, {5, "abc"}}) {
            char user[64] = "", aux[64] = "";
            char project[16] = "abc\xc3\xa9";
            QCOMPARE(ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project, row.first, m_work.c_str(),
                                       aux, sizeof aux, "", &RecordTextOut, 0x2),
                     int64_t(0));
            QCOMPARE(QByteArray(project), row.second);
        }
        QCOMPARE(Open(0x2), int64_t(0));
    }

    // The host's lists: the branches, the project folder's files, and a
    // given list filtered for a check-out (only files not checked out).
    void lists() {
        ListRecord branches;
        QCOMPARE(ZQ(ZQPopulateList)(m_context, 0, nullptr, 0, &RecordListEntry, &branches, nullptr, 0x4 | 0x8),
                 int64_t(0));
        QCOMPARE(branches.included, QStringList{"Main"});

        ListRecord project;
        QCOMPARE(ZQ(ZQPopulateList)(m_context, 0, nullptr, 0, &RecordListEntry, &project, nullptr, 0), int64_t(0));
        project.included.sort();
        QCOMPARE(project.included, (QStringList{"Main/src/a.c", "Main/src/b.c"}));
        for (int64_t status : project.statuses) QCOMPARE(status, int64_t(1));
    }

    // The host's list callbacks are called as the host declares them (a
    // call through another function type is undefined, which the fuzzing's
    // sanitizer found), with the host's own data, and their answer stops
    // nothing: a callback that answers false still gets every file and
    // every changelist entry.
    void listCallbacksKeepTheHostsTypes() {
        ZQListFunction refusing = [](void* data, bool include, int64_t status, const char* path) {
            RecordListEntry(data, include, status, path);
            return false;
        };
        ListRecord project;
        QCOMPARE(ZQ(ZQPopulateList)(m_context, 0, nullptr, 0, refusing, &project, nullptr, 0), int64_t(0));
        project.included.sort();
        QCOMPARE(project.included, (QStringList{"Main/src/a.c", "Main/src/b.c"}));
        ZQChangelistFunction refusingEntries = [](void* data, const char* first, const char* second) {
            RecordChangelistEntry(data, first, second);
            return false;
        };
        QStringList entries;
        QCOMPARE(ZQ(ZQPopulateChangelist)(m_context, "Main", 2, refusingEntries, &entries, 0), int64_t(0));
        QCOMPARE(entries, QStringList{"Main::Main/src/a.c@1"});
    }

    // The status words of files the tracker gives by local path, by its
    // qualified name or both in one list (the project folder holds a
    // metadata file): each is under version control and not checked out,
    // and the filtered lists include it with that word for a get and a
    // check-out and leave it out for the others.
    void queryInfoAndFilteredList_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("local path") << QStringList{"@/a.c"};
        QTest::newRow("tracker name") << QStringList{"Main::Main/src/a.c::@"};
        QTest::newRow("both") << QStringList{"@/b.c", "Main::Main/src/a.c::@"};
    }
    void queryInfoAndFilteredList() {
        QFETCH(QStringList, names);
        std::vector<std::string> texts;
        for (const QString& name : names) texts.push_back(QString(name).replace("@", QString::fromStdString(m_work)).toStdString());
        std::vector<const char*> files;
        for (const std::string& text : texts) files.push_back(text.c_str());
        const int64_t count = static_cast<int64_t>(files.size());
        std::vector<int64_t> statuses(files.size(), -1);
        g_textOut.clear();
        QCOMPARE(ZQ(ZQQueryInfo)(m_context, files.data(), count, statuses.data()), int64_t(0));
        for (int64_t word : statuses) QCOMPARE(word, int64_t(1));
        QCOMPARE(TextOut(), QString());

        ListRecord get;
        QCOMPARE(ZQ(ZQPopulateList)(m_context, 0, files.data(), count, &RecordListEntry, &get, nullptr, 0),
                 int64_t(0));
        for (const std::string& text : texts) QVERIFY2(get.included.contains(QString::fromStdString(text)), text.c_str());
        QVERIFY(get.excluded.isEmpty());
        for (int64_t word : get.statuses) QCOMPARE(word, int64_t(1));

        // Check-out, check-in, undo check-out and add: the given files only,
        // each included by the command's rule; the project folder holds a
        // metadata file, and its listing, refused for these commands, ends
        // the filter with 11.
        const int64_t refused = ConvertToSCCRTNCodes(11);
        QVERIFY(refused != 0);
        for (const auto& row : std::vector<std::pair<int32_t, bool>>{{1, true}, {2, false}, {3, false}, {4, false}}) {
            ListRecord filtered;
            QCOMPARE(ZQ(ZQPopulateList)(m_context, row.first, files.data(), count, &RecordListEntry, &filtered,
                                        nullptr, 0),
                     refused);
            QCOMPARE((row.second ? filtered.included : filtered.excluded).size(), int(texts.size()));
            QCOMPARE((row.second ? filtered.excluded : filtered.included).size(), 0);
            for (const std::string& text : texts)
                QVERIFY2((row.second ? filtered.included : filtered.excluded).contains(QString::fromStdString(text)),
                         text.c_str());
        }
    }

    // A get of a file the tracker names (branch, repository path and local
    // folder) lands in that folder.
    void getNamedFile() {
        const std::string name = "Main::Main/src/a.c::" + m_work;
        const char* files[] = {name.c_str()};
        g_textOut.clear();
        const int64_t get = ZQ(ZQGet)(m_context, nullptr, files, 1, 0, nullptr);
        QVERIFY2(get == 0, qPrintable(QString::number(get) + " " + TextOut()));
        QFile got(QString::fromStdString(Local("a.c")));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("alpha"));
    }

    // The prompting get: with the preference's address the host get dialog
    // comes first (a cancel gets nothing, OK gets the file); without it the
    // file is fetched at once. The result buffer stays a NUL-terminated text.
    void getWithPrompt() {
        const std::string name = "Main::Main/src/b.c::" + m_work;
        const char* files[] = {name.c_str()};
        const QString local = QString::fromStdString(Local("b.c"));
        for (const bool accept : {false, true}) {
            QFile::remove(local);
            bool shiftOnly = false;
            char result[32];
            std::memset(result, '#', sizeof result);
            QString title;
            int64_t status = -1;
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                if (qstrcmp(modal->metaObject()->className(), "CZazoGetFilesDlg") != 0) return false;
                title = modal->windowTitle();
                if (accept) modal->grab().save(tmoxqtest::TestOutputPath("tracker-get-with-prompt.png"));
                QMetaObject::invokeMethod(modal, accept ? "accept" : "reject", Qt::QueuedConnection);
                return true;
            }});
            driver.Run([&] {
                status = ZQ(ZQGetWithPrompt)(m_context, nullptr, files, 1, &shiftOnly, result, sizeof result);
            });
            QCOMPARE(status, int64_t(0));
            QVERIFY(driver.Done());
            QVERIFY(!title.isEmpty());
            QCOMPARE(QFile::exists(local), accept);
            QVERIFY(std::memchr(result, '\0', sizeof result));
        }
        QFile::remove(local);
        QCOMPARE(ZQ(ZQGetWithPrompt)(m_context, nullptr, files, 1, nullptr, nullptr, 0), int64_t(0));
        QVERIFY(QFile::exists(local));
    }

    // The chooser attaches the item to the chosen changelist: its id, name
    // and branch come back as list texts, then the changelist answers the
    // other changelist functions.
    void attachThroughChooser() {
        char ids[TMOX_ZQ_RESULT_BUFFER_BYTES] = "", names[TMOX_ZQ_RESULT_BUFFER_BYTES] = "",
             branches[TMOX_ZQ_RESULT_BUFFER_BYTES] = "";
        bool allCommitted = true;
        int64_t status = -1;
        tmoxqtest::Driver driver({[](QWidget* modal) {
            if (qstrcmp(modal->metaObject()->className(), "CZazoSelectChangelistDlg") != 0) return false;
            auto* tree = modal->findChild<QTreeWidget*>();
            if (!tree || tree->topLevelItemCount() == 0) return false;
            tree->topLevelItem(0)->setSelected(true);
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text().remove('&') == "OK" && button->isEnabled()) {
                    button->click();
                    return true;
                }
            return false;
        }});
        driver.Run([&] {
            status = ZQ(ZQAttachChangelist)(m_context, nullptr, ids, names, branches, 1, 101, "tracker.example", 80,
                                            "Tracker", "Tracker Sample", "details", &allCommitted, 0x64666374,
                                            nullptr, nullptr);
        });
        QCOMPARE(status, int64_t(0));
        QVERIFY(driver.Done());
        QCOMPARE(QByteArray(ids), QByteArray("1:*1"));
        QCOMPARE(QByteArray(names), QByteArray("1:*Work"));
        QCOMPARE(QByteArray(branches), QByteArray("1:*Main"));
        QCOMPARE(allCommitted, false);

        bool committed = true;
        QCOMPARE(ZQ(ZQIsChangelistCommitted)(m_context, nullptr, "Main", 1, &committed), int64_t(0));
        QCOMPARE(committed, false);
        char branch[TMOX_ZQ_RESULT_BUFFER_BYTES] = "";
        QCOMPARE(ZQ(ZQQueryChangelist)(m_context, nullptr, branch, "Main", 1), int64_t(0));
        QCOMPARE(QByteArray(branch), QByteArray("Main"));
        QStringList entries;
        QCOMPARE(ZQ(ZQPopulateChangelist)(m_context, "Main", 1, &RecordChangelistEntry, &entries, 0), int64_t(0));
        QVERIFY(entries.isEmpty());
        QCOMPARE(ZQ(ZQDetachChangelist)(m_context, nullptr, ids, names, 1, 101, "tracker.example", 80, "Tracker"),
                 int64_t(0));
    }

    // The item's number and record id reach the attach and detach records
    // as the host gave them, up to the records' 32 bits; ids past them
    // would name another item, so the call is refused before the chooser
    // opens or anything is sent.
    void itemIdsKeepTheirWidth() {
        struct Row {
            uint64_t number, recordId;
            bool fits;
        };
        const Row rows[] = {{65535, 101, true},
                            {65536, 101, true},
                            {2147483647u, 101, true},
                            {2147483648u, 101, false},
                            {1, 4294967296u, false}};
        const std::string record = m_dir.file("requests");
        const std::string kind = Hex32(0x64666374);
        for (const Row& row : rows) {
            const std::string what = std::to_string(row.number) + " " + std::to_string(row.recordId);
            char ids[TMOX_ZQ_RESULT_BUFFER_BYTES] = "", names[TMOX_ZQ_RESULT_BUFFER_BYTES] = "",
                 branches[TMOX_ZQ_RESULT_BUFFER_BYTES] = "";
            bool allCommitted = true;
            int64_t status = -1;
            const size_t before = tmoxtest::TempDir::read(record).size();
            g_textOut.clear();
            tmoxqtest::Driver driver({ChooseFirstChangelist()});
            driver.Run([&] {
                status = ZQ(ZQAttachChangelist)(
                    m_context, nullptr, ids, names, branches, row.number, row.recordId, "tracker.example", 80,
                    "Tracker", "Tracker Sample", "details", &allCommitted, 0x64666374, nullptr, nullptr);
            });
            const std::string attached = tmoxtest::TempDir::read(record).substr(before);
            if (!row.fits) {
                QVERIFY2(status == kSCCProjectSyntaxError, what.c_str());
                QVERIFY2(!driver.Done(), what.c_str());
                QVERIFY2(attached.empty(), attached.c_str());
                QVERIFY2(TextOut().contains("out of range"), qPrintable(TextOut()));
                const int64_t detached =
                    ZQ(ZQDetachChangelist)(m_context, nullptr, "1:*1", "1:*Main", row.number, row.recordId,
                                           "tracker.example", 80, "Tracker");
                QVERIFY2(detached == kSCCProjectSyntaxError, what.c_str());
                QVERIFY2(tmoxtest::TempDir::read(record).size() == before + attached.size(), what.c_str());
                continue;
            }
            QVERIFY2(status == 0, qPrintable(QString::fromStdString(what) + " " + TextOut()));
            QVERIFY2(driver.Done(), what.c_str());
            // The attach action: the item's kind, record id and number.
            const std::string item = kind + Hex32(uint32_t(row.recordId)) + Hex32(uint32_t(row.number));
            QVERIFY2(attached.find("1766 ") != std::string::npos, attached.c_str());
            QVERIFY2(attached.find(item) != std::string::npos, what.c_str());
            const size_t beforeDetach = tmoxtest::TempDir::read(record).size();
            QCOMPARE(ZQ(ZQDetachChangelist)(m_context, nullptr, ids, names, row.number, row.recordId,
                                            "tracker.example", 80, "Tracker"),
                     int64_t(0));
            // The detach action: the table code, the record id, the number.
            const std::string detached = tmoxtest::TempDir::read(record).substr(beforeDetach);
            QVERIFY2(detached.find("1713 ") != std::string::npos, detached.c_str());
            QVERIFY2(detached.find(item) != std::string::npos, what.c_str());
        }
    }

    // The host's stored options by command: 7 is refused, a get's come from
    // the host get dialog (a cancel leaves the text alone, OK hands a new
    // one back). A context whose project path resolves to nothing answers 0
    // and leaves the text alone, for any command, without a dialog.
    void commandOptions() {
        char* text = nullptr;
        QCOMPARE(ZQ(ZQGetCommandOptions)(m_context, nullptr, 7, &text), int64_t(-14));
        QCOMPARE(ZQ(ZQGetCommandOptions)(m_context, nullptr, 0, nullptr), int64_t(-14));
        {
            void* unopened = nullptr;
            char provider[64], label[8];
            int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
            QCOMPARE(ZQ(ZQInitialize)(&unopened, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                      sizeof label, &checkoutLength, &commentLength),
                     int64_t(0));
            char kept[] = "kept";
            for (const int32_t command : {7, 11, -1, 0}) {
                char* given = kept;
                tmoxqtest::Driver driver({});
                int64_t result = -1;
                const QStringList shown =
                    driver.Run([&] { result = ZQ(ZQGetCommandOptions)(unopened, nullptr, command, &given); });
                QVERIFY2(result == 0, qPrintable(QString::number(command)));
                QVERIFY2(given == kept && QByteArray(kept) == "kept", qPrintable(QString::number(command)));
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            }
            QCOMPARE(ZQ(ZQGetCommandOptions)(unopened, nullptr, 0, nullptr), int64_t(-14));
            QCOMPARE(ZQ(ZQUninitialize)(unopened), int64_t(0));
        }
        for (const bool accept : {false, true}) {
            QString shown;
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                if (qstrcmp(modal->metaObject()->className(), "CZazoGetFilesDlg") != 0) return false;
                shown = modal->metaObject()->className();
                QMetaObject::invokeMethod(modal, accept ? "accept" : "reject", Qt::QueuedConnection);
                return true;
            }});
            int64_t result = -1;
            driver.Run([&] { result = ZQ(ZQGetCommandOptions)(m_context, nullptr, 0, &text); });
            QCOMPARE(result, int64_t(0));
            QVERIFY(driver.Done());
            QCOMPARE(text != nullptr, accept);
        }
        QVERIFY(std::strlen(text) > 0);
        delete[] text;
    }

    // The prompting check-in opens the host check-in dialog with the
    // initial comment; a cancel checks nothing in and fills no result.
    void checkInWithPromptCancelled() {
        const std::string name = "Main::Main/src/a.c::" + m_work;
        const char* files[] = {name.c_str()};
        char slot[TMOX_ZQ_RESULT_BUFFER_BYTES] = "untouched";
        char* results[] = {slot};
        bool shown = false;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            if (qstrcmp(modal->metaObject()->className(), "CZazoCheckInDlg") != 0) return false;
            shown = true;
            modal->grab().save(tmoxqtest::TestOutputPath("tracker-check-in-with-prompt.png"));
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return true;
        }});
        int64_t result = -1;
        driver.Run([&] {
            result = ZQ(ZQCheckInWithPrompt)(m_context, nullptr, files, results, 1, 1, 101, "tracker.example", 80,
                                             "Tracker", "Summary", "Description", 0x64666374, "", "",
                                             "From the tracker");
        });
        QCOMPARE(result, int64_t(0));
        QVERIFY(shown);
        QCOMPARE(QByteArray(slot), QByteArray("untouched"));
    }

    // A check-out (the stored options name no changelist the chooser must
    // fill) leaves the file writable; a check-in linked with a tracker item
    // hands it back read-only with the new text on the server.
    void checkoutAndLinkedCheckin() {
        const std::string name = "Main::Main/src/b.c::" + m_work;
        const char* files[] = {name.c_str()};
        const QString local = QString::fromStdString(Local("b.c"));
        g_textOut.clear();
        const int64_t checkout = ZQ(ZQCheckout)(m_context, nullptr, files, 1, "editing", 0, nullptr);
        QVERIFY2(checkout == 0, qPrintable(QString::number(checkout) + " " + TextOut()));
        QVERIFY(QFileInfo(local).permissions() & QFileDevice::WriteOwner);

        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("beta two");
        file.close();
        g_textOut.clear();
        const std::string record = m_dir.file("requests");
        const size_t before = tmoxtest::TempDir::read(record).size();
        // An item number past 16 bits links that very item.
        const int64_t checkin =
            ZQ(ZQCheckinAndLinkWithDefect)(m_context, nullptr, files, 1, 65536, 7, "127.0.0.1", 80, "Tracker",
                                           "A summary", "A description", "fixed", 0, nullptr);
        QVERIFY2(checkin == 0, qPrintable(QString::number(checkin) + " " + TextOut()));
        const std::string sent = tmoxtest::TempDir::read(record).substr(before);
        QVERIFY2(sent.find(Hex32(0x64666374) + Hex32(7) + Hex32(65536)) != std::string::npos, sent.c_str());
        QVERIFY(!(QFileInfo(local).permissions() & QFileDevice::WriteOwner));

        QFile::remove(local);
        QCOMPARE(ZQ(ZQGet)(m_context, nullptr, files, 1, 0, nullptr), int64_t(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("beta two"));
    }

    // The prompting check-in of two files checked out and edited, the host
    // check-in dialog accepted: each file's result slot gets the version it
    // was checked in as (every file has one), and the files end read-only
    // with the new bytes on the server.
    void checkInWithPromptHandsBackEachResult() {
        const std::string a = "Main::Main/src/a.c::" + m_work, b = "Main::Main/src/b.c::" + m_work;
        const char* files[] = {a.c_str(), b.c_str()};
        QCOMPARE(ZQ(ZQCheckout)(m_context, nullptr, files, 2, "editing", 0, nullptr), int64_t(0));
        for (const char* name : {"a.c", "b.c"}) {
            QFile file(QString::fromStdString(Local(name)));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("edited ") + name);
        }
        char first[TMOX_ZQ_RESULT_BUFFER_BYTES] = "untouched",
             second[TMOX_ZQ_RESULT_BUFFER_BYTES] = "untouched";
        char* results[] = {first, second};
        QStringList shown;
        const tmoxqtest::Step answer = [&](QWidget* modal) {
            const QString kind = modal->metaObject()->className();
            if (kind != "CZazoCheckInDlg" && kind != "CZazoChangelistSelectionDlg") return false;
            shown << kind;
            // The check-in with its initial comment; no changelist.
            QMetaObject::invokeMethod(modal, kind == "CZazoCheckInDlg" ? "accept" : "reject",
                                      Qt::QueuedConnection);
            return true;
        };
        tmoxqtest::Driver driver({answer, answer});
        int64_t result = -1;
        g_textOut.clear();
        const QStringList boxes = driver.Run([&] {
            result = ZQ(ZQCheckInWithPrompt)(m_context, nullptr, files, results, 2, 1, 101, "tracker.example",
                                             80, "Tracker", "Summary", "Description", 0x64666374, "", "",
                                             "From the tracker");
        });
        QVERIFY2(result == 0, qPrintable(QString::number(result) + " " + TextOut() + " " + boxes.join("|")));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QCOMPARE(shown.value(0), QStringLiteral("CZazoCheckInDlg"));
        QCOMPARE(QByteArray(first), QByteArray("2"));
        QCOMPARE(QByteArray(second), QByteArray("3"));
        for (const char* name : {"a.c", "b.c"}) {
            const QString local = QString::fromStdString(Local(name));
            QVERIFY(!(QFileInfo(local).permissions() & QFileDevice::WriteOwner));
            QFile file(local);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("edited ") + name);
        }
    }

    // A changelist that does not exist: the fetch status, the branch text
    // left empty, and no changelist entry reported.
    void missingChangelist() {
        char branch[TMOX_ZQ_RESULT_BUFFER_BYTES] = "";
        const int64_t queried = ZQ(ZQQueryChangelist)(m_context, nullptr, branch, "Main", 4242);
        QCOMPARE(QByteArray(branch), QByteArray(""));
        QStringList entries;
        QCOMPARE(ZQ(ZQPopulateChangelist)(m_context, "Main", 4242, &RecordChangelistEntry, &entries, 0), queried);
        QVERIFY(entries.isEmpty());
    }

    // Windows the tracker opens on a file or a changelist, closed again:
    // the differences of an unchanged file, the history of a file by its
    // local path and by its qualified name, the changelist's window; each
    // answers 0.
    void windowsOnFilesAndChangelists() {
        const std::string name = "Main::Main/src/a.c::" + m_work;
        const std::string local = Local("a.c");
        const char* files[] = {local.c_str()};
        const char* qualified[] = {"Main::Main/src/a.c"};
        QStringList seen;
        const tmoxqtest::Step close = [&](QWidget* modal) {
            seen << QString(modal->metaObject()->className()) + " " + modal->windowTitle();
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return true;
        };
        int64_t diff = -99, history = -99, named = -99, view = -99;
        tmoxqtest::Driver driver({close, close, close, close});
        driver.Run([&] {
            diff = ZQ(ZQDiff)(m_context, nullptr, name.c_str(), 0, nullptr);
            history = ZQ(ZQHistory)(m_context, nullptr, files, 1, 0, nullptr);
            named = ZQ(ZQHistory)(m_context, nullptr, qualified, 1, 0, nullptr);
            view = ZQ(ZQViewChangelist)(m_context, nullptr, "Main", 2);
        });
        QCOMPARE(diff, int64_t(0));
        QCOMPARE(history, int64_t(0));
        QCOMPARE(named, int64_t(0));
        QCOMPARE(view, int64_t(0));
        QVERIFY(driver.Done());
        QCOMPARE(seen, (QStringList{"CMOXAdvancedDiffDlg Differences", "CMOXHistoryDlg History",
                                    "CMOXHistoryDlg History", "CMOXChangelistsDlg Changelists"}));
    }

    // A committed changelist's file comes back into the working folder;
    // committing an empty pending changelist is refused.
    void getAndCommitChangelists() {
        const QString local = QString::fromStdString(Local("a.c"));
        QFile::setPermissions(local, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        QVERIFY(QFile::remove(local));
        QCOMPARE(ZQ(ZQGetChangelist)(m_context, nullptr, "Main", 2), int64_t(0));
        QFile got(local);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("alpha"));

        // The pending changelist holds no actions: the commit says so in
        // its message and leaves the changelist pending.
        int64_t commit = -99;
        tmoxqtest::Driver driver({});
        const QStringList boxes =
            driver.Run([&] { commit = ZQ(ZQCommitChangelist)(m_context, nullptr, "Main", 1); });
        QCOMPARE(boxes, QStringList{"Error committing changelist:\nThere are no actions in this changelist to commit."});
        QCOMPARE(commit, int64_t(-15));
        bool committed = true;
        QCOMPARE(ZQ(ZQIsChangelistCommitted)(m_context, nullptr, "Main", 1, &committed), int64_t(0));
        QVERIFY(!committed);
    }

    // The login loop of the tracker's project path: a wrong password shows
    // its message and the dialog again; the accepted login comes back as
    // the server text and the user text, with the single-sign-on part for
    // this caller.
    void projectPathLoginLoop() {
        char user[512] = "", project[64] = "", local[256] = "", aux[256] = "";
        bool created = false;
        int64_t result = -1;
        tmoxqtest::Driver driver({Login("ann", "wrong"), Login("ann", "pw")});
        const QStringList boxes = driver.Run([&] {
            result = ZQ(ZQGetProjPath)(m_context, nullptr, user, sizeof user, project, sizeof project, local,
                                       sizeof local, aux, sizeof aux, true, &created);
        });
        QCOMPARE(result, int64_t(0));
        QVERIFY(driver.Done());
        QCOMPARE(boxes, QStringList{"The username or password you entered is not valid. Please enter a valid "
                                    "username and password."});
        QCOMPARE(QByteArray(aux), QByteArray("127.0.0.1:") + QByteArray::number(m_server.port()));
        QVERIFY2(QByteArray(user).endsWith("<sso>false</sso>"), user);
        QVERIFY2(QByteArray(user).contains("ann"), user);

        // The texts open the project again on their own.
        char project2[64] = "Tracker project";
        QCOMPARE(ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project2, sizeof project2,
                                   m_work.c_str(), aux, sizeof aux, "", &RecordTextOut, 0x2),
                 int64_t(0));

        // A cancelled login changes nothing.
        char untouched[64] = "keep";
        tmoxqtest::Driver cancel({Reject("CZazoLoginDlg")});
        cancel.Run([&] {
            result = ZQ(ZQGetProjPath)(m_context, nullptr, untouched, sizeof untouched, project, sizeof project,
                                       local, sizeof local, aux, sizeof aux, true, &created);
        });
        QCOMPARE(result, int64_t(2));
        QCOMPARE(QByteArray(untouched), QByteArray("keep"));
    }

    // Only the tracker's own caller names run the login loop: any other
    // caller gets 0 and every text as it was, without a dialog.
    void projectPathOfAnotherCaller() {
        void* context = nullptr;
        char provider[16] = "", label[8] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&context, nullptr, "Corvane BrindelPro9", provider, sizeof provider,
                                  &capabilities, label, sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        char user[32] = "user", project[32] = "project", local[32] = "local", aux[32] = "aux";
        bool created = true;
        QCOMPARE(ZQ(ZQGetProjPath)(context, nullptr, user, sizeof user, project, sizeof project, local, sizeof local,
                                   aux, sizeof aux, true, &created),
                 int64_t(0));
        QCOMPARE(QByteArray(user), QByteArray("user"));
        QCOMPARE(QByteArray(project), QByteArray("project"));
        QCOMPARE(QByteArray(local), QByteArray("local"));
        QCOMPARE(QByteArray(aux), QByteArray("aux"));
        QCOMPARE(created, true);
        QCOMPARE(ZQ(ZQUninitialize)(context), int64_t(0));
    }

    // Once the shell extension's functions have made their adapter, the
    // tracker's family refuses to start in this process: 71, no context.
    void anotherFamilyActive() {
        using Connect = int64_t (*)(void**, const char*);
        // Without a context address the call makes the adapter and no
        // connection.
        QCOMPARE(g_library.Bind<Connect>("TSI_Connect")(nullptr, "Finder"), int64_t(71));
        void* context = reinterpret_cast<void*>(0x1);
        char provider[16] = "";
        char label[8] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                  sizeof label, &checkoutLength, &commentLength),
                 int64_t(71));
        QCOMPARE(context, reinterpret_cast<void*>(0x1));
        QCOMPARE(QByteArray(provider), QByteArray(""));
    }

    void cleanupTestCase() {
        if (m_context) {
            QCOMPARE(ZQ(ZQCloseProject)(m_context), int64_t(0));
            QCOMPARE(ZQ(ZQUninitialize)(m_context), int64_t(0));
        }
    }
};

TMOX_QTEST_CLASS(ZQEntryPointsTest)
#include "ZQEntryPoints_test.moc"
