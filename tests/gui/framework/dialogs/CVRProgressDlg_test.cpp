// The progress dialogs: transport messages turned into bar and label changes,
// the single-file mode chosen once, labels shortened in the middle, Cancel
// withdrawn and offered again, and Stop cancelling a slowed download through
// the devserver.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>

#include "comms/CMOXComms.h"
#include <QMessageBox>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "protocol/CMOXRequestGetFile.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

QPushButton* ButtonOf(const QProgressDialog& dialog) { return dialog.findChild<QPushButton*>(); }

}  // namespace

class CVRProgressDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void transferMessages_data() {
        QTest::addColumn<bool>("fileProgress");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        const QString start = "start";
        QTest::newRow("bytes of a file") << true << 0 << "120 of 2048 KB  a/b.txt" << 2050 << 120 << start;
        QTest::newRow("staging 45") << true << 0 << "Staging files 45" << 100 << 45 << "Staging files";
        QTest::newRow("staging 100") << true << 0 << "Staging files 100" << 10 << 0 << start;
        QTest::newRow("staging 0") << true << 0 << "Staging files 0" << 10 << 0 << start;
        QTest::newRow("file mode, free text") << true << 0 << "Preparing" << 10 << 0 << "Preparing";
        QTest::newRow("file mode, empty") << true << 0 << "" << 10 << 0 << start;
        QTest::newRow("file mode, negative total") << true << 0 << "5 of -3 KB  x" << 10 << 0 << start;
        QTest::newRow("sending, small total") << false << 1 << "95 of 400 KB  x" << 10 << 0 << start;
        QTest::newRow("sending, at 500 KB") << false << 1 << "95 of 500 KB  x" << 10 << 0 << start;
        QTest::newRow("sending, 501 KB") << false << 1 << "95 of 501 KB  x" << 10 << 0 << "Sending: 95 of 501 KB  x";
        QTest::newRow("sending, 90 done") << false << 1 << "90 of 600 KB  x" << 10 << 0 << start;
        QTest::newRow("sending, no numbers") << false << 1 << "Checking in" << 10 << 0 << "Checking in";
        QTest::newRow("receiving") << false << 2 << "95 of 600 KB  x" << 10 << 0 << "Receiving: 95 of 600 KB  x";
        QTest::newRow("no direction") << false << 0 << "95 of 400 KB  x" << 10 << 0 << "95 of 400 KB  x";
    }
    void transferMessages() {
        QFETCH(bool, fileProgress);
        QFETCH(int, direction);
        QFETCH(QString, message);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, label);
        CVRProgressDlg dialog(nullptr, CZQString("Get"), CZQString("start"), true, nullptr, nullptr, true);
        dialog.setRange(0, 10);
        dialog.m_showByteCounts = fileProgress;
        dialog.m_transferDirection = direction;
        dialog.show();
        dialog.setFileTransferProgress(CZQString(message.toUtf8().constData()));
        QCOMPARE(dialog.maximum(), maximum);
        QCOMPARE(qMax(dialog.value(), 0), value);
        QCOMPARE(dialog.labelText(), label);
    }

    // The single-file mode is chosen once: the first choice stays, the
    // dialog's own (B bytes, C counting files) or the communications
    // layer's for a bundle of one (L); the bar then follows a transfer's
    // bytes or keeps its range.
    void singleFileModeIsChosenOnce() {
        struct Row {
            const char* choices;
            bool bytes;
        };
        const Row rows[] = {{"B", true}, {"C", false}, {"BC", true}, {"CB", false}, {"CL", false}, {"LC", true}};
        for (const Row& row : rows) {
            CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
            dialog.setRange(0, 10);
            for (const char* c = row.choices; *c; ++c) {
                if (*c == 'L') CMOXComms::FileTransferUse(&dialog, 2, true);
                else dialog.SetSingleFileMode(*c == 'B');
            }
            QVERIFY2(dialog.m_byteCountChoiceMade && dialog.m_showByteCounts == row.bytes, row.choices);
            dialog.setFileTransferProgress(CZQString("120 of 2048 KB  a/b.txt"));
            QVERIFY2(dialog.maximum() == (row.bytes ? 2050 : 10), row.choices);
        }
    }

    // A file name from outside in the label, whichever way it comes (the
    // first label, a label set, a transfer message, a progress update) and
    // in the title: an override and a line feed of a name show escaped, the
    // label's own lines stand and markup stays text.
    void namesInTheLabelShowAsTheyAre() {
        const CZQString name("Sending file: ev\xE2\x80\xAEil.c\nnext <b>x</b>");
        const QString shown = QString::fromUtf8("Sending file: ev\\u{202E}il.c\nnext <b>x</b>");
        CVRProgressDlg first(nullptr, CZQString("Get \xE2\x80\xAE\n"), name, true, nullptr, nullptr, true);
        QCOMPARE(first.windowTitle(), QString::fromUtf8("Get \\u{202E}\\x0A"));
        QCOMPARE(first.labelText(), shown);
        QCOMPARE(first.findChild<QLabel*>()->textFormat(), Qt::PlainText);
        const struct Row {
            const char* how;
            void (*set)(CMOXProgressDlg&, const CZQString&);
        } rows[] = {
            {"label set", [](CMOXProgressDlg& d, const CZQString& t) { d.SetLabelText(t); }},
            {"transfer message", [](CMOXProgressDlg& d, const CZQString& t) { d.setFileTransferProgress(t); }},
            {"progress update", [](CMOXProgressDlg& d, const CZQString& t) { d.UpdateProgressDisplay(1, t); }},
        };
        for (const Row& row : rows) {
            CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
            dialog.m_elideLabel = false;
            row.set(dialog, name);
            QVERIFY2(dialog.labelText() == shown, row.how);
        }
    }

    void longLabelsAreShortenedInTheMiddle() {
        CVRProgressDlg dialog(nullptr, CZQString("Get"), CZQString(), true, nullptr, nullptr, true);
        QCOMPARE(dialog.labelText(), QString("Working..."));
        QCOMPARE(dialog.minimumDuration(), 0);
        dialog.show();
        QLabel* label = dialog.findChild<QLabel*>();
        QString longText;
        for (int i = 0; longText.length() < 400; ++i) longText += QString("folder%1/").arg(i);
        CVRProgressDlg hidden(nullptr, CZQString("Get"), CZQString(), true, nullptr, nullptr, true);
        hidden.setLabelText(longText);
        QCOMPARE(hidden.labelText(), longText);
        const QString shortText = "a/b/c.txt";
        dialog.setLabelText(shortText);
        QCOMPARE(dialog.minimumDuration(), 1);
        QCOMPARE(dialog.labelText(), shortText);
        dialog.setLabelText(longText);
        const QString shown = dialog.labelText();
        QVERIFY(shown.startsWith(longText.left(13) + " ... "));
        QVERIFY(longText.endsWith(shown.mid(18)));
        QVERIFY(shown.length() < longText.length());
        QVERIFY(QFontMetrics(label->font()).boundingRect(shown).width() <= label->frameRect().width());
        dialog.m_elideLabel = false;
        dialog.setLabelText(longText);
        QCOMPARE(dialog.labelText(), longText);
    }

    // The label a run sets before its dialog shows (the dialog waits out its
    // delay while the first request goes) comes out whole once shown when it
    // fits the shown label: before the dialog is laid out the label is only
    // a few pixels wide, and measuring against that would cut every such
    // label to its first characters.
    void aLabelSetBeforeShowIsWholeOnceShown() {
        const QString text = QStringLiteral("Getting 12 files from Release/2.4 into the working folder");
        const struct Row {
            const char* how;
            void (*set)(CMOXProgressDlg&, const CZQString&);
        } rows[] = {
            {"label set", [](CMOXProgressDlg& d, const CZQString& t) { d.SetLabelText(t); }},
            {"transfer message", [](CMOXProgressDlg& d, const CZQString& t) { d.setFileTransferProgress(t); }},
            {"progress update", [](CMOXProgressDlg& d, const CZQString& t) { d.UpdateProgressDisplay(1, t); }},
        };
        for (const Row& row : rows) {
            CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
            row.set(dialog, CZQStringFromQString(text));
            dialog.show();
            QLabel* label = dialog.findChild<QLabel*>();
            QVERIFY2(dialog.labelText() == text, row.how);
            QVERIFY2(label->text() == text, row.how);
            QVERIFY2(QFontMetrics(label->font()).boundingRect(text).width() <= label->frameRect().width(), row.how);
        }
    }

    // A run's dialog whose value reaches its maximum midway (one file's
    // transfer filled the bar) stays as it is: it neither goes nor comes back
    // on its own, so a box shown over it after that stays on top until it
    // is answered.
    void aBoxOverTheDialogStaysOnTopAfterTheBarFills() {
        CMOXProgressDlg progress(nullptr, CZQString("Get"), true);
        progress.SetRange(0, 3);
        progress.Show();
        progress.SetRange(0, 1);
        progress.SetValue(1);
        const bool stayed = progress.isVisible();
        progress.SetValue(0);
        QString onTop;
        // The box is answered 200 ms after it shows, once the dialog had
        // time to come back over it.
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            auto acting = std::make_shared<tmoxqtest::ActingOn>(box);
            QTimer::singleShot(200, box, [&onTop, box, acting] {
                QWidget* top = QApplication::activeModalWidget();
                onTop = top ? QString::fromLatin1(top->metaObject()->className()) : QString("nothing");
                box->accept();
            });
            return true;
        }});
        driver.Run([&] {
            VRMessageBox("Error getting file: Kept for the release.", &progress, QMessageBox::NoIcon);
        });
        QCOMPARE(onTop, QString("QMessageBox"));
        QVERIFY(stayed);
    }

    // One transfer filling the bar midway, as the communications layer fills
    // it (a "100%" message), resets nothing: the bar stays full, and a Stop
    // given before it stays given, so that the run still ends.
    void aFilledBarKeepsItsValueAndAStopGivenBefore_data() {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("running") << false;
        QTest::newRow("stopped before") << true;
    }
    void aFilledBarKeepsItsValueAndAStopGivenBefore() {
        QFETCH(bool, stopped);
        CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
        CMOXProgressTarget& target = dialog;
        target.Show();
        if (stopped) QTest::mouseClick(ButtonOf(dialog), Qt::LeftButton);
        QCOMPARE(target.WasCancelled(), stopped);
        target.SetRange(0, 200);
        target.SetValue(200);
        // Value and Stop together, so that the failure shows both.
        QCOMPARE(QString("%1 %2").arg(target.Value()).arg(target.WasCancelled() ? "stopped" : "running"),
                 QString("200 %1").arg(stopped ? "stopped" : "running"));
    }

    // The tests' driver never gives up on a progress dialog, but a box that
    // waits for an answer under one (the progress dialog shown again over
    // it) is named as a failure past the driver's bound, and rejected, so
    // that no test waits for ever.
    void theDriverNamesABoxWaitingUnderAProgressDialog() {
        CMOXProgressDlg progress(nullptr, CZQString("Get"), true);
        progress.Show();
        QMessageBox box(QMessageBox::NoIcon, "Tavrin MOX", "Error getting file: Kept for the release.");
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        progress.hide();
        progress.show();
        tmoxqtest::Driver driver({});
        driver.SetBound(200);
        driver.KeepFailures();
        driver.Run([&] {
            QEventLoop waiting;
            QObject::connect(&box, &QDialog::finished, &waiting, &QEventLoop::quit);
            waiting.exec();
        });
        QCOMPARE(driver.Failures(), QStringList{"the dialog \"Error getting file: Kept for the release.\" "
                                                "(QMessageBox) waited for an answer under the progress dialog "
                                                "\"Get\""});
    }

    void withoutCancelItCannotBeClosedUntilDone() {
        CMOXProgressDlg dialog(nullptr, CZQString("Label"), false);
        QCOMPARE(ButtonOf(dialog), nullptr);
        QCOMPARE(dialog.labelText(), QString("Working..."));
        dialog.show();
        dialog.setValue(50);
        dialog.close();
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.setCancelEnabled(true);
        QVERIFY(ButtonOf(dialog));
        QCOMPARE(ButtonOf(dialog)->text(), QString("Cancel"));
        dialog.close();
        QVERIFY(!dialog.isVisible());
    }

    // Escape on the active progress window is Stop, once: for a window
    // made with Stop and for one offered it later (one Escape key each; two
    // would cancel each other out and Escape would stop nothing).
    void escapeIsStop() {
        for (const bool later : {false, true}) {
            CMOXProgressDlg dialog(nullptr, CZQString("Get"), !later);
            if (later) dialog.setCancelEnabled(true);
            QSignalSpy stopped(&dialog, &QProgressDialog::canceled);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(dialog.findChildren<QShortcut*>().size(), 1);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            QCOMPARE(stopped.count(), 1);
            QVERIFY(dialog.wasCanceled());
        }
    }

    void stopButtonIsWithdrawnAndOfferedAgain() {
        CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
        QPushButton* stop = ButtonOf(dialog);
        QVERIFY(stop);
        QCOMPARE(stop->text(), QString("Stop"));
        CMOXProgressDlg labelOnly(nullptr, CZQString("Get"), true, nullptr, true);
        QVERIFY(labelOnly.findChild<QProgressBar*>()->isHidden());
        QCOMPARE(dialog.windowIcon().isNull(), false);
        dialog.setCancelEnabled(false);
        QVERIFY(!stop->isEnabled());
        QVERIFY(!dialog.m_cancellable);
        dialog.setCancelEnabled(true);
        QVERIFY(stop->isEnabled());
        QCOMPARE(ButtonOf(dialog), stop);
        dialog.show();
        dialog.UpdateProgressDisplay(30, CZQString("Receiving: 1200 of 4096 KB  .../Demo/sources/main.cpp"));
        QCOMPARE(dialog.value(), 30);
        QVERIFY(dialog.grab().save(tmoxqtest::TestOutputPath("progress-dialog.png")));
    }

    // Stop clicked while a slowed download runs: the request ends cancelled
    // and no partial file is left; the connection goes on. The request's wait
    // cursor is off while Stop can be clicked, and none is left on after.
    void stopCancelsASlowedDownload() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:secret", "--fault", "delay=100", "--line", "mainline Demo", "--line",
                               "big Demo big.bin 64000000", "--line", "big Demo small.bin 10"}),
                 server.error().c_str());
        CMOXComms comms;
        comms.SetReplyWaitSeconds(20);
        QCOMPARE(int(comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false)),
                 0);
        QCOMPARE(int(comms.ServerConnect(false)), 0);
        tmoxtest::TempDir folder;
        // A first download asks the connection's one question about proxy
        // servers, so that the slowed one below is the transfer alone.
        {
            CMOXRequestGetFileResp* first = nullptr;
            tmoxtest::TempDir elsewhere;
            const std::string small = elsewhere.path() + "/small.bin";
            QCOMPARE(int(comms.GetFile(CZQString("Demo"), CZQString("Demo/small.bin"), kEOLUnix, CZQString(),
                                       CZQString(small.c_str()), kFileDateCurrent, first, nullptr)),
                     0);
            delete first;
        }
        comms.SetWaitCursor(&CVRApplicationWaitCursor::Instance());
        const std::string target = folder.path() + "/big.bin";

        // GetFile itself marks the display as receiving.
        CMOXProgressDlg dialog(nullptr, CZQString("Get"), true);
        dialog.show();
        int clicks = 0;
        bool waitCursorAtClick = true;
        tmoxqtest::Driver driver({tmoxqtest::On<QProgressDialog>([&](QProgressDialog& shown) {
            ++clicks;
            waitCursorAtClick = QGuiApplication::overrideCursor() != nullptr;
            QTest::mouseClick(ButtonOf(shown), Qt::LeftButton);
        })});
        CMOXRequestGetFileResp* reply = nullptr;
        uint8_t status = 0;
        driver.Run([&] {
            // The wait cursor of the command that asked for the file.
            CVRChangeCursor wait(Qt::WaitCursor);
            status = comms.GetFile(CZQString("Demo"), CZQString("Demo/big.bin"), kEOLUnix, CZQString(),
                                   CZQString(target.c_str()), kFileDateCurrent, reply, &dialog);
        });
        std::unique_ptr<CMOXRequestGetFileResp> owned(reply);
        QCOMPARE(clicks, 1);
        QVERIFY(!waitCursorAtClick);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(dialog.wasCanceled());
        QCOMPARE(int(status), 76);
        QCOMPARE(dialog.m_cancelSocket, nullptr);
        QCOMPARE(tmoxtest::Names(folder.path()), std::vector<std::string>());
        QVERIFY(comms.IsConnected());
    }

    // The application's wait cursor is shown on its own thread only.
    void waitCursorOnlyOnTheApplicationThread() {
        CVRApplicationWaitCursor& cursor = CVRApplicationWaitCursor::Instance();
        bool setElsewhere = true, activeElsewhere = true;
        QVERIFY(cursor.SetWaitCursor());
        std::thread other([&]() {
            setElsewhere = cursor.SetWaitCursor();
            activeElsewhere = cursor.IsOverrideActive();
            cursor.RestoreOverrideCursor();
        });
        other.join();
        QVERIFY(!setElsewhere);
        QVERIFY(!activeElsewhere);
        QVERIFY(cursor.IsOverrideActive());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        cursor.RestoreOverrideCursor();
        QVERIFY(!cursor.IsOverrideActive());
    }
};

TMOX_QTEST_CLASS(CVRProgressDlgTest)
#include "CVRProgressDlg_test.moc"
