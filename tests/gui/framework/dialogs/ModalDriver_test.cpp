// The tests' modal driver: a window that lets its first answer pass is
// answered again until it goes, and a window that never goes fails the test,
// named, past the driver's bound, and is ended so that the run goes on.
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// A file dialog that lets its first accept pass (and has the focus in its
// file name field by the time it is answered again).
class FirstAcceptPasses : public QFileDialog {
    Q_OBJECT

public:
    FirstAcceptPasses() : QFileDialog(nullptr, QStringLiteral("Save As")) {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
    }
    void accept() override {
        if (++accepts > 1) QFileDialog::accept();
    }
    int accepts = 0;
};

// A dialog that no answer closes.
class Stays : public QDialog {
    Q_OBJECT

public:
    Stays() { setWindowTitle(QStringLiteral("Stays")); }
    void accept() override {}
    void reject() override {}
};

// A dialog whose Cancel asks whether to cancel, and stays on No.
class AsksFirst : public QDialog {
    Q_OBJECT

public:
    AsksFirst() { setWindowTitle(QStringLiteral("Asks First")); }
    void reject() override {
        if (QMessageBox::question(this, QStringLiteral("Tavrin MOX"), QStringLiteral("Cancel?")) ==
            QMessageBox::Yes)
            QDialog::reject();
    }
};

}  // namespace

class ModalDriverTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowThatLetsItsAnswerPassIsAnsweredAgain() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        FirstAcceptPasses files;
        files.setDirectory(dir.path());
        tmoxqtest::Driver chooser({tmoxqtest::ChooseFile(path)});
        int result = -1;
        chooser.Run([&] { result = files.exec(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(files.accepts, 2);
        QCOMPARE(files.selectedFiles(), QStringList{path});
    }

    // Past the bound (here 300 ms) the test fails, naming the window, and
    // the window is ended: answered and still open, never answered, and
    // answered over and over, a question its Cancel asks keeping it open.
    void aWindowThatNeverGoesFailsTheTestNamed_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("failure");
        QTest::newRow("answered, still open") << "answered"
                                              << "the window \"Stays\" (Stays) was still open 300 ms "
                                                 "after its answer";
        QTest::newRow("no step takes it") << "unanswered"
                                          << "the window \"Stays\" (Stays) had no answer in 300 ms";
        QTest::newRow("its answer asks again")
            << "asks"
            << "the window \"Asks First\" (AsksFirst) came back on top 20 times, its answer never ending it";
    }
    void aWindowThatNeverGoesFailsTheTestNamed() {
        QFETCH(QString, how);
        QFETCH(QString, failure);
        Stays stays;
        AsksFirst asks;
        QDialog& dialog = how == "asks" ? static_cast<QDialog&>(asks) : stays;
        std::deque<tmoxqtest::Step> steps;
        if (how == "answered")
            steps.push_back(tmoxqtest::On<QDialog>([](QDialog& shown) { shown.accept(); }));
        tmoxqtest::Driver driver(steps);
        // Cancel, from the event loop, so that its question is answered too
        // (a box no step takes is accepted, which is not Yes).
        driver.Otherwise([&asks](QWidget* modal) {
            if (modal != &asks) return false;
            tmoxqtest::ActFromTheEventLoop(modal, [&asks] { asks.reject(); });
            return true;
        });
        driver.SetBound(300);
        driver.KeepFailures();
        int result = -1;
        driver.Run([&] { result = dialog.exec(); });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(driver.Failures(), QStringList{failure});
    }
};

TMOX_QTEST_CLASS(ModalDriverTest)
#include "ModalDriver_test.moc"
