// The tracker add-in's changelists on a server of their own: a pending
// changelist's check-in and add committed through ZQCommitChangelist, and
// the texts that come back in buffers without a length, at their bounds:
// the changelist's branch (1024 bytes with its NUL) and the names the
// chooser hands back (its own limit, far below).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZQHost.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zqhost;

namespace {

// Branch names of changelists 2 and 3: the longest that fits a result
// buffer with its NUL, and one byte more.
const std::string kFittingBranch(TMOX_ZQ_RESULT_BUFFER_BYTES - 1, 'b');
const std::string kLongBranch(TMOX_ZQ_RESULT_BUFFER_BYTES, 'b');
// Names of changelists 4 and 5: the chooser measures a list as 3 bytes plus
// 3 and the length of each entry, and takes at most 255.
const std::string kFittingName(249, 'n');
const std::string kLongName(250, 'n');

// The chooser's row of the changelist with that name selected and OK
// clicked once the step has returned: a box the click opens is then a
// modal of its own for the driver, not one inside this step.
tmoxqtest::Step ChooseChangelist(const QString& name) {
    return [name](QWidget* modal) {
        if (qstrcmp(modal->metaObject()->className(), "CZazoSelectChangelistDlg") != 0) return false;
        auto* tree = modal->findChild<QTreeWidget*>();
        if (!tree) return false;
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int column = 0; column < tree->columnCount(); ++column)
                if (tree->topLevelItem(i)->text(column) == name) row = tree->topLevelItem(i);
        if (!row) return false;
        tree->clearSelection();
        row->setSelected(true);
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text().remove('&') == "OK" && button->isEnabled()) {
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                return true;
            }
        return false;
    };
}

// The client's own message box (the library's class, known here by its
// name): its longest label kept, the box closed.
tmoxqtest::Step ClientBox(QString* text) {
    return [text](QWidget* modal) {
        if (!modal->inherits("CVRMessageBox")) return false;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->text().size() > text->size()) *text = label->text();
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return true;
    };
}

bool Write(const std::string& path, const QByteArray& text) {
    QFile file(QString::fromStdString(path));
    QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(text) == text.size();
}

QByteArray Read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

class ZQChangelistsTest : public QObject {
    Q_OBJECT

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    void* m_context = nullptr;
    std::string m_work;

    std::string Local(const char* name) const { return m_work + "/" + name; }
    std::string Qualified(const char* name) const { return std::string("Main::Main/src/") + name + "::" + m_work; }

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        const std::string host = QSysInfo::machineHostName().toStdString();
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                                 "file Main/src/a.c text 1 0 alpha", "--line",
                                 "workdiron " + host + " ann Main Main/src " + m_work, "--line", "serveroption tracker",
                                 "--line", "changelist Main Main ann pending 1000 Release", "--line",
                                 "changelistcomputer " + host, "--line",
                                 "changelistaction checkin Main/src/a.c version=1 local=" + Local("a.c"), "--line",
                                 "changelistaction add Main/src/new.c local=" + Local("new.c"), "--line",
                                 "changelist Main " + kFittingBranch + " ann committed 1000 Fits", "--line",
                                 "changelist Main " + kLongBranch + " ann committed 1000 Too long", "--line",
                                 "changelist Main Main ann pending 1000 " + kFittingName, "--line",
                                 "changelist Main Main ann pending 1000 " + kLongName}),
                 m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(QString::fromStdString(m_work)));
        QVERIFY(zazotest::MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src"));
        char provider[64] = "", label[64] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&m_context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                  sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        char user[256] = "", project[64] = "Tracker project", aux[256] = "";
        QCOMPARE(ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project, sizeof project, m_work.c_str(),
                                   aux, sizeof aux, "", &RecordTextOut, 0x2),
                 int64_t(0));
    }

    // The pending changelist checks in the edited a.c and adds new.c: both
    // reach the server, and the changelist is committed.
    void commitAPendingChangelist() {
        const std::string a = Qualified("a.c");
        const char* files[] = {a.c_str()};
        g_textOut.clear();
        int64_t checkout = -99;
        tmoxqtest::Driver quiet({});
        const QStringList shown =
            quiet.Run([&] { checkout = ZQ(ZQCheckout)(m_context, nullptr, files, 1, "for the release", 0, nullptr); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" | ")));
        QVERIFY2(checkout == 0, qPrintable(QString::number(checkout) + " " + TextOut()));
        QVERIFY(Write(Local("a.c"), "alpha two"));
        QVERIFY(Write(Local("new.c"), "new file"));

        int64_t commit = -99;
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] { commit = ZQ(ZQCommitChangelist)(m_context, nullptr, "Main", 1); });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QVERIFY2(commit == 0, qPrintable(QString::number(commit) + " " + TextOut()));
        bool committed = false;
        QCOMPARE(ZQ(ZQIsChangelistCommitted)(m_context, nullptr, "Main", 1, &committed), int64_t(0));
        QVERIFY(committed);

        ListRecord listed;
        const char* where[] = {"Main", "Main/src"};
        QCOMPARE(ZQ(ZQPopulateList)(m_context, 0, where, 2, &RecordListEntry, &listed, nullptr, 0x8), int64_t(0));
        listed.included.sort();
        QCOMPARE(listed.included, (QStringList{"Main/src/a.c", "Main/src/new.c"}));
        // What the server holds now, fetched again.
        for (const char* name : {"a.c", "new.c"}) {
            const QString path = QString::fromStdString(Local(name));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QVERIFY(QFile::remove(path));
        }
        // Both in one get.
        const std::string first = Qualified("a.c"), second = Qualified("new.c");
        const char* both[] = {first.c_str(), second.c_str()};
        g_textOut.clear();
        const int64_t got = ZQ(ZQGet)(m_context, nullptr, both, 2, 0, nullptr);
        QVERIFY2(got == 0, qPrintable(QString::number(got) + " " + TextOut()));
        QCOMPARE(Read(Local("a.c")), QByteArray("alpha two"));
        QCOMPARE(Read(Local("new.c")), QByteArray("new file"));
    }

    // A changelist's branch that fits the buffer with its NUL comes back
    // whole; one byte more fails and leaves the buffer as it was.
    void branchTextAtTheBufferBound_data() {
        QTest::addColumn<int>("changelist");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1023 bytes") << 2 << true;
        QTest::newRow("1024 bytes") << 3 << false;
    }
    void branchTextAtTheBufferBound() {
        QFETCH(int, changelist);
        QFETCH(bool, fits);
        char branch[TMOX_ZQ_RESULT_BUFFER_BYTES + 8];
        std::memset(branch, '#', sizeof branch);
        const int64_t status = ZQ(ZQQueryChangelist)(m_context, nullptr, branch, "Main", changelist);
        if (fits) {
            QCOMPARE(status, int64_t(0));
            QCOMPARE(std::string(branch), kFittingBranch);
        } else {
            QCOMPARE(status, int64_t(-15));
            QVERIFY(std::all_of(branch, branch + sizeof branch, [](char c) { return c == '#'; }));
        }
    }

    // The chooser hands back a name at its limit; one byte more is refused
    // with its message, the chooser stays open for another choice, and a
    // close then leaves the buffers alone.
    void chooserNamesAtTheirBound_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("249 bytes") << QString::fromStdString(kFittingName) << true;
        QTest::newRow("250 bytes") << QString::fromStdString(kLongName) << false;
    }
    void chooserNamesAtTheirBound() {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        char ids[TMOX_ZQ_RESULT_BUFFER_BYTES] = "ids", names[TMOX_ZQ_RESULT_BUFFER_BYTES] = "names",
             branches[TMOX_ZQ_RESULT_BUFFER_BYTES] = "branches";
        bool allCommitted = true;
        int64_t status = -99;
        QString refusal;
        std::deque<tmoxqtest::Step> steps{ChooseChangelist(name)};
        if (!fits) steps.insert(steps.end(), {ClientBox(&refusal), Reject("CZazoSelectChangelistDlg")});
        tmoxqtest::Driver driver(steps);
        driver.Run([&] {
            status = ZQ(ZQAttachChangelist)(m_context, nullptr, ids, names, branches, 1, 101, "tracker.example", 80,
                                            "Tracker", "Tracker Sample", "details", &allCommitted, 0x64666374,
                                            nullptr, nullptr);
        });
        QVERIFY(driver.Done());
        QCOMPARE(allCommitted, false);
        if (fits) {
            QCOMPARE(status, int64_t(0));
            QCOMPARE(QByteArray(ids), QByteArray("1:*4"));
            QCOMPARE(QByteArray(names), "1:*" + name.toUtf8());
            QCOMPARE(QByteArray(branches), QByteArray("1:*Main"));
        } else {
            QCOMPARE(refusal, QStringLiteral("Unable to attach selected item. Buffer limit exceeded."));
            QCOMPARE(QByteArray(ids), QByteArray("ids"));
            QCOMPARE(QByteArray(names), QByteArray("names"));
            QCOMPARE(QByteArray(branches), QByteArray("branches"));
        }
    }

    void cleanupTestCase() {
        if (!m_context) return;
        QCOMPARE(ZQ(ZQCloseProject)(m_context), int64_t(0));
        QCOMPARE(ZQ(ZQUninitialize)(m_context), int64_t(0));
    }
};

TMOX_QTEST_CLASS(ZQChangelistsTest)
#include "ZQChangelists_test.moc"
