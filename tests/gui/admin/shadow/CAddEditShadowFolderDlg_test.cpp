// The shadow folder dialog against the devserver, as the shadow folders
// dialog will open it: a shadow folder added (OK enabled only with branch,
// repository and path; a path in use refused ignoring case), one edited
// with only the changed settings sent, Cancel's question, and a failed
// update putting the record back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "support/qt/LoggedInWindow.h"
#include "gui/admin/shadow/CAddEditShadowFolderDlg.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CShadowFolderStub.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using workdirstest::LoggedInWindow;

namespace {

// Logs a window in to a devserver started with the test's own arguments and gives the tests two
// views of the server's side: how many update requests it read, and which shadow folders it now
// holds. The tests check both because a right end state alone would not show that a needless or
// too wide request was sent.
class Session : public LoggedInWindow {
public:
    // The base class needs the arguments before m_record exists, so Args() leaves the path it
    // picked in the static behind LastRecord() and m_record copies it once the base is built. The
    // copy keeps this session tied to its own file when a later Session overwrites the static.
    explicit Session(std::vector<std::string> extra = {}) : LoggedInWindow(Args(extra)), m_record(LastRecord()) {}

    // The update requests the server read.
    int Updates() const {
        // Counts by request type, so the AddShadowFolder calls the tests use for setup do not show
        // up here.
        return mainwintest::RecordedRequests(QString::fromStdString(m_record), CMOXRequestUpdateShadowFolder::kType);
    }

private:
    // A function-local static, because it must be usable while the base class is still being
    // constructed, when no member of Session is.
    static std::string& LastRecord() {
        static std::string path;
        return path;
    }
    static std::vector<std::string> Args(std::vector<std::string> extra) {
        // Static so that the directory outlives the single call; the server is given a path inside
        // it and Updates() reads that path later.
        static tmoxtest::TempDir dir;
        static int n = 0;
        // The counter gives each session its own file, requests1, requests2 and so on, so requests
        // recorded for an earlier test are never counted in a later one.
        LastRecord() = dir.file("requests" + std::to_string(++n));
        std::vector<std::string> args{"--line", "repo Demo/src", "--fault", "record=" + LastRecord()};
        // The extra arguments come after the fixed ones, so a test can add a second --fault next
        // to the recording one.
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string m_record;

public:

    // The server's shadow folders below /t95/ (it holds others of its own)
    // as "path:date:format:recursive".
    QStringList Shadows() {
        // The call hands the list back through a raw pointer that the caller then owns; it starts
        // as null so that the unique_ptr is valid even if nothing is set.
        CShadowFolderStubList* raw = nullptr;
        window().Comms()->GetShadowFolderStubList(nullptr, nullptr, raw);
        std::unique_ptr<CShadowFolderStubList> list(raw);
        QStringList out;
        // The stub list counts from 1, so the last index is GetCount() itself. A null list gives
        // an empty result rather than a crash.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CShadowFolderStub* s = list->FetchShadowFolderStubAt(i);
            if (!ToQString(s->m_shadowPath).startsWith("/t95/")) continue;
            // Enums are written as their numbers and the flag as 0 or 1: a folder with date 2,
            // format 4 and recursive set reads "/t95/shadow/two:2:4:1".
            out << QString("%1:%2:%3:%4").arg(ToQString(s->m_shadowPath)).arg(int(s->m_fileDate)).arg(int(s->m_eolFormat)).arg(s->m_recursive);
        }
        return out;
    }
    // A snapshot of all the server's shadow folders, owned by the caller. The dialog gets it as
    // the list of existing folders, so it does not follow later changes on the server.
    std::unique_ptr<CShadowFolderStubList> List() {
        CShadowFolderStubList* raw = nullptr;
        window().Comms()->GetShadowFolderStubList(nullptr, nullptr, raw);
        return std::unique_ptr<CShadowFolderStubList>(raw);
    }
};


}  // namespace

// Qt Test runs each private slot as a test, and cancelAsks once for each row of cancelAsks_data.
// Several tests add /t95/s and expect success, so they rely on a new Session starting without
// folders below /t95/. Q_OBJECT in a .cpp file needs the .moc include at the end, or the class
// does not link.
class CAddEditShadowFolderDlgTest : public QObject {
    Q_OBJECT

private slots:
    void nothingWithoutTheParts() {
        CShadowFolderStubList list;
        CShadowFolderStub record;
        CAddEditShadowFolderDlg noDoc(nullptr, nullptr, CAddEditShadowFolderDlg::kAdd, &list, &record);
        // No Driver is set up here, so exec() has to return 0 by itself; a dialog that really
        // opened would wait for input that never comes.
        QCOMPARE(noDoc.exec(), 0);
    }

    void addsAShadowFolder() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.window().Comms()->AddShadowFolder("/t95/shadow/one", "Demo/src", "Demo", kFileDateModified,
                                                           kEOLUnix, true),
                 uint8_t(0));
        std::unique_ptr<CShadowFolderStubList> existing = session.List();
        QVERIFY(existing);
        CShadowFolderStub record;
        bool okAtStart = true, okWithoutPath = true, okWithAll = false;
        QString title, set;
        // The steps are used up in order: the first fill-in, the message box about the path in
        // use, then the same dialog again, still open after the refusal.
        Driver driver({On<CAddEditShadowFolderDlg>([&](CAddEditShadowFolderDlg& d) {
                           title = d.windowTitle();
                           okAtStart = d.m_buttonOK->isEnabled();
                           d.m_editBranch->setText("Demo");
                           d.m_editRepository->setText("Demo/src");
                           // The field starts empty, and QLineEdit signals only a real change of
                           // text. Typing something first makes clear() a change, so the button
                           // state is worked out again with branch and repository already filled
                           // in.
                           d.m_editShadowFolder->setText("x");
                           d.m_editShadowFolder->clear();
                           okWithoutPath = d.m_buttonOK->isEnabled();
                           // Differs from the existing /t95/shadow/one only in case. OK is enabled
                           // all the same, since the clash is checked on the click and not while
                           // typing.
                           d.m_editShadowFolder->setText("/T95/shadow/ONE");
                           okWithAll = d.m_buttonOK->isEnabled();
                           d.m_comboEOLFormat->setCurrentIndex(4);
                           d.m_comboTimestamp->setCurrentIndex(2);
                           d.m_checkRecursive->setChecked(true);
                           d.m_buttonOK->click();
                       }),
                       Answer("OK"),
                       On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) {
                           // Only the path is changed, so the format, timestamp and recursive
                           // settings from the first attempt must survive the refusal to reach the
                           // server.
                           d.m_editShadowFolder->setText("/t95/shadow/two");
                           d.m_buttonOK->click();
                       })});
        int result = -1;
        const QStringList messages = driver.Run([&] {
            result = MOXAddEditShadowFolder(&session.window(), &session.window(), CAddEditShadowFolderDlg::kAdd,
                                            existing.get(), &record);
        });
        QCOMPARE(title, QStringLiteral("Add Shadow Folder"));
        QVERIFY(!okAtStart);
        QVERIFY(!okWithoutPath);
        QVERIFY(okWithAll);
        QCOMPARE(messages, QStringList{"The shadow folder path specified is already in use by another shadow "
                                       "folder.\nPlease specify a different shadow folder path."});
        QCOMPARE(result, int(QDialog::Accepted));
        // The second entry shows the combo indexes arriving as enum values: timestamp index 2 and
        // format index 4 become 2:4.
        QCOMPARE(session.Shadows(), (QStringList{"/t95/shadow/one:1:1:1", "/t95/shadow/two:2:4:1"}));
    }

    void editSendsOnlyWhatChanged() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.window().Comms()->AddShadowFolder("/t95/s", "Demo/src", "Demo", kFileDateCurrent, kEOLUnix,
                                                           false),
                 uint8_t(0));
        std::unique_ptr<CShadowFolderStubList> existing = session.List();
        // A copy, so what the dialog writes into the record leaves the entry in the list alone.
        CShadowFolderStub record(*existing->GetShadowFolderByServerPath(CZQString("/t95/s")));
        // Meanwhile the server's format moves on; an edit of the timestamp
        // alone must not send the format back.
        CShadowFolderStub other(record);
        other.m_eolFormat = kEOLMac;
        // Only the second of the three flags is set, so this update changes the format and nothing
        // else.
        QCOMPARE(session.window().Comms()->UpdateShadowFolder(&other, false, true, false), uint8_t(0));
        bool pathReadOnly = false, setEnabled = true;
        QString label;
        Driver driver({On<CAddEditShadowFolderDlg>([&](CAddEditShadowFolderDlg& d) {
            pathReadOnly = d.m_editShadowFolder->isReadOnly();
            setEnabled = d.m_buttonSet->isEnabled();
            label = d.m_labelShadowFolder->text();
            d.m_comboTimestamp->setCurrentIndex(1);
            d.m_editShadowFolder->setText("/elsewhere");  // read-only: never read back
            d.m_buttonOK->click();
        })});
        int result = -1;
        QVERIFY(driver.Run([&] {
                          result = MOXAddEditShadowFolder(&session.window(), &session.window(),
                                                          CAddEditShadowFolderDlg::kEdit, existing.get(), &record);
                      }).isEmpty());
        QVERIFY(pathReadOnly);
        QVERIFY(!setEnabled);
        QCOMPARE(label, QStringLiteral("Shadow Path"));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(ToQString(record.m_shadowPath), QStringLiteral("/t95/s"));
        QCOMPARE(session.Updates(), 2);  // the other client's and the dialog's
        // Timestamp 1 comes from the dialog and format 2 from the other update. Had the dialog
        // sent its whole record, the stale kEOLUnix would have made this 1:1:0.
        QCOMPARE(session.Shadows(), QStringList{"/t95/s:1:2:0"});
    }

    void editWithoutChangesSendsNothing() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.window().Comms()->AddShadowFolder("/t95/s", "Demo/src", "Demo", kFileDateCurrent, kEOLUnix,
                                                           false),
                 uint8_t(0));
        std::unique_ptr<CShadowFolderStubList> existing = session.List();
        CShadowFolderStub record(*existing->GetShadowFolderByServerPath(CZQString("/t95/s")));
        Driver driver({On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) { d.m_buttonOK->click(); })});
        int result = -1;
        driver.Run([&] {
            result = MOXAddEditShadowFolder(&session.window(), &session.window(), CAddEditShadowFolderDlg::kEdit,
                                            existing.get(), &record);
        });
        // OK without a change still counts as accepted; only the request is left out.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(session.Updates(), 0);
        QCOMPARE(session.Shadows(), QStringList{"/t95/s:0:1:0"});
    }

    // Each row gives the answer to the question, the dialog's result, the folder as the server
    // then holds it and the format left in the caller's record. The folder starts as 0:1:0 and the
    // dialog picks format 5, so only the Yes row ends with 5.
    void cancelAsks_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("format");
        QTest::newRow("No puts the record back") << "No" << int(QDialog::Rejected) << "/t95/s:0:1:0" << 1;
        QTest::newRow("Yes saves") << "Yes" << int(QDialog::Accepted) << "/t95/s:0:5:0" << 5;
        QTest::newRow("Cancel stays open") << "Cancel" << int(QDialog::Rejected) << "/t95/s:0:1:0" << 1;
    }
    void cancelAsks() {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QString, server);
        QFETCH(int, format);
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.window().Comms()->AddShadowFolder("/t95/s", "Demo/src", "Demo", kFileDateCurrent, kEOLUnix,
                                                           false),
                 uint8_t(0));
        std::unique_ptr<CShadowFolderStubList> existing = session.List();
        CShadowFolderStub record(*existing->GetShadowFolderByServerPath(CZQString("/t95/s")));
        bool stillOpen = false;
        QString shownFormat;
        std::deque<tmoxqtest::Step> steps{On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) {
                                              d.m_comboEOLFormat->setCurrentIndex(5);
                                              d.m_buttonCancel->click();
                                          }),
                                          Answer(answer)};
        // Answering Cancel returns to the dialog, so this row alone needs a further step to close
        // it.
        if (answer == "Cancel")
            steps.push_back(On<CAddEditShadowFolderDlg>([&](CAddEditShadowFolderDlg& d) {
                stillOpen = d.isVisible();
                shownFormat = d.m_comboEOLFormat->currentText();
                // Back to the starting format, kEOLUnix. Nothing differs from the record any more,
                // so the second Cancel closes without asking and needs no further Answer.
                d.m_comboEOLFormat->setCurrentIndex(1);
                d.m_buttonCancel->click();
            }));
        Driver driver(steps);
        int got = -1;
        const QStringList messages = driver.Run([&] {
            got = MOXAddEditShadowFolder(&session.window(), &session.window(), CAddEditShadowFolderDlg::kEdit,
                                         existing.get(), &record);
        });
        QCOMPARE(messages.first(), QStringLiteral("Changes have been made.\nDo you want the changes to be saved?"));
        QCOMPARE(got, result);
        QCOMPARE(int(record.m_eolFormat), format);
        QCOMPARE(session.Shadows(), QStringList{server});
        if (answer == "Cancel") {
            QVERIFY(stillOpen);
            // The format picked before the question must still be showing, so backing out of it
            // loses no input.
            QCOMPARE(shownFormat, ToQString(GetEOLFormatString(kEOLMacExtra)));
        }
    }

    void failedUpdatePutsTheRecordBack() {
        // The fault names the update request's type alone, so adding the folder below still works
        // and only the dialog's own request fails.
        Session session({"--fault", "error-type=" + std::to_string(CMOXRequestUpdateShadowFolder::kType)});
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.window().Comms()->AddShadowFolder("/t95/s", "Demo/src", "Demo", kFileDateCurrent, kEOLUnix,
                                                           false),
                 uint8_t(0));
        std::unique_ptr<CShadowFolderStubList> existing = session.List();
        CShadowFolderStub record(*existing->GetShadowFolderByServerPath(CZQString("/t95/s")));
        Driver driver({On<CAddEditShadowFolderDlg>([](CAddEditShadowFolderDlg& d) {
            // Two settings are changed so that the checks at the end show both going back, not
            // just one.
            d.m_checkRecursive->setChecked(true);
            d.m_comboTimestamp->setCurrentIndex(2);
            d.m_buttonOK->click();
        })});
        int result = -1;
        const QStringList messages = driver.Run([&] {
            result = MOXAddEditShadowFolder(&session.window(), &session.window(), CAddEditShadowFolderDlg::kEdit,
                                            existing.get(), &record);
        });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Error updating shadow folder: "), qPrintable(messages.first()));
        // OK was clicked, but the caller must see a rejection and a record that still matches the
        // values the folder was added with.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!record.m_recursive);
        QCOMPARE(int(record.m_fileDate), int(kFileDateCurrent));
    }
};
TMOX_QTEST_CLASS(CAddEditShadowFolderDlgTest)

#include "CAddEditShadowFolderDlg_test.moc"
