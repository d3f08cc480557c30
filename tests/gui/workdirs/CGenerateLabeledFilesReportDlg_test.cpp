// The labelled files report dialog against the devserver, as the reports
// dialog will open it: the branch's labels loaded (none: told, OK off), the
// report written through the core formatter into a temporary file the
// caller takes, a dialog destroyed with its file removing it, a failed
// request leaving no file, and the checks before any request.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "support/qt/LoggedInWindow.h"
#include "foundation/files/CZQFile.h"
#include "gui/workdirs/CGenerateLabeledFilesReportDlg.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Driver;
using workdirstest::LoggedInWindow;

namespace {

std::vector<std::string> Seed(std::vector<std::string> extra = {}) {
    std::vector<std::string> seed{"--line", "repo Demo/src",
                                  "--line", "file Demo/src/a.txt text 1 1000 one\\n",
                                  "--line", "file Demo/src/b.txt text 1 1000 bee\\n",
                                  "--line", "label Release-1 Demo/src/a.txt 1"};
    seed.insert(seed.end(), extra.begin(), extra.end());
    return seed;
}

QString Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The labelled files report of Demo/src on branch Demo, asked from the
// logged-in window with its dialog answered by driver: the message boxes
// shown, and the report file made (or null) in file.
QStringList AskSrcReport(LoggedInWindow& session, Driver& driver, std::unique_ptr<CZQFile>& file) {
    CZQFile* raw = nullptr;
    const QStringList messages = driver.Run([&] {
        raw = MOXGenerateLabeledFilesReport(&session.window(), &session.window(), CZQString("Demo"),
                                            CZQString("Demo/src"));
    });
    file.reset(raw);
    return messages;
}

}  // namespace

class CGenerateLabeledFilesReportDlgTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheReportForTheCaller() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        QString label, path;
        bool okEnabled = false;
        Driver driver({tmoxqtest::On<CGenerateLabeledFilesReportDlg>([&](CGenerateLabeledFilesReportDlg& d) {
            label = d.mcboLabel->currentText();
            okEnabled = d.m_buttonOk->isEnabled();
            d.m_buttonOk->click();
        })});
        std::unique_ptr<CZQFile> file;
        const QStringList messages = AskSrcReport(session, driver, file);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QCOMPARE(label, QStringLiteral("Release-1"));
        QVERIFY(okEnabled);
        QVERIFY(file);
        path = ToQString(file->GetFileName());
        const QString text = Contents(path);
        QVERIFY2(text.contains("Release-1") && text.contains("a.txt"), qPrintable(text));
        QVERIFY(!text.contains("\r\n"));
        QVERIFY(file->Remove());
        QVERIFY(!QFile::exists(path));
    }

    // A label whose name holds a right-to-left override and a line feed:
    // the choice shows it escaped, and the report asked for is the label's
    // own (the shown form names no label).
    void hostileNamesShowEscapedAndAskByTheirBytes() {
        LoggedInWindow session(Seed({"--line", "label Rel\\xE2\\x80\\xAE\\x0A2 Demo/src/b.txt 1"}));
        QVERIFY2(session.ok(), session.error().c_str());
        const QString shownLabel = QString::fromUtf8("Rel\\u{202E}\\x0A2");
        QStringList labels;
        Driver driver({tmoxqtest::On<CGenerateLabeledFilesReportDlg>([&](CGenerateLabeledFilesReportDlg& d) {
            for (int i = 0; i < d.mcboLabel->count(); ++i) labels << d.mcboLabel->itemText(i);
            d.mcboLabel->setCurrentIndex(d.mcboLabel->findText(shownLabel));
            d.m_buttonOk->click();
        })});
        std::unique_ptr<CZQFile> file;
        const QStringList messages = AskSrcReport(session, driver, file);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QVERIFY2(labels.contains(shownLabel), qPrintable(labels.join("|")));
        QVERIFY(file);
        const QString text = Contents(ToQString(file->GetFileName()));
        QVERIFY2(text.contains("b.txt") && !text.contains("a.txt"), qPrintable(text));
        QVERIFY(file->Remove());
    }

    void aDialogDestroyedWithItsFileRemovesIt() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        QString path;
        {
            CGenerateLabeledFilesReportDlg dialog(&session.window(), &session.window(), CZQString("Demo"),
                                                  CZQString("Demo/src"));
            dialog.accept();
            QVERIFY(dialog.OutputFile());
            path = ToQString(dialog.OutputFile()->GetFileName());
            QVERIFY(QFile::exists(path));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QVERIFY(!QFile::exists(path));
    }

    void noLabels() {
        LoggedInWindow session({"--line", "repo Demo/src"});
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CGenerateLabeledFilesReportDlg> dialog;
        const QStringList messages = tmoxqtest::MessagesDuring([&] {
            dialog = std::make_unique<CGenerateLabeledFilesReportDlg>(&session.window(), &session.window(),
                                                                      CZQString("Demo"), CZQString("Demo"));
        });
        QCOMPARE(messages, QStringList{"There are no labels associated with this branch and repository.\nYou will "
                                       "not be able to generate a report."});
        QCOMPARE(dialog->mcboLabel->count(), 0);
        QVERIFY(!dialog->m_buttonOk->isEnabled());
    }

    void refusedRequestLeavesNoFile() {
        LoggedInWindow session(Seed({"--fault", "error-type=" + std::to_string(CMOXRequestLabeledFilesReport::kType)}));
        QVERIFY2(session.ok(), session.error().c_str());
        CGenerateLabeledFilesReportDlg dialog(&session.window(), &session.window(), CZQString("Demo"),
                                              CZQString("Demo/src"));
        const QStringList messages = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QCOMPARE(messages.size(), 1);
        QVERIFY(!dialog.OutputFile());
        QVERIFY(dialog.isVisible() || dialog.result() != QDialog::Accepted);
    }

    void checksBeforeAnyRequest_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<bool>("clearLabels");
        QTest::addColumn<QString>("message");
        QTest::newRow("no branch") << "" << false
                                   << "You must select a branch and repositroy in order to generate a report.";
        QTest::newRow("no label") << "Demo" << true << "You must select a label in order to generate a report.";
    }
    void checksBeforeAnyRequest() {
        QFETCH(QString, branch);
        QFETCH(bool, clearLabels);
        QFETCH(QString, message);
        LoggedInWindow session(Seed({"--fault", "error-type=" + std::to_string(CMOXRequestLabeledFilesReport::kType)}));
        QVERIFY2(session.ok(), session.error().c_str());
        CGenerateLabeledFilesReportDlg dialog(&session.window(), &session.window(), CZQString("Demo"),
                                              CZQString("Demo/src"));
        dialog.meditBranch->setText(branch);
        if (clearLabels) dialog.mcboLabel->clear();
        QCOMPARE(tmoxqtest::MessagesDuring([&] { dialog.accept(); }), QStringList{message});
        QVERIFY(!dialog.OutputFile());
    }

    void recursiveRule() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        CGenerateLabeledFilesReportDlg dialog(&session.window(), &session.window(), CZQString("Demo"),
                                              CZQString("Demo/src"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate Labeled Files Report"));
        QVERIFY(dialog.mcheckRecursive->isChecked());
        QVERIFY(dialog.mcheckHideReposWithoutFiles->isChecked());
        QVERIFY(dialog.mcheckHideReposWithoutFiles->isEnabled());
        dialog.mcheckRecursive->setChecked(false);
        QVERIFY(!dialog.mcheckHideReposWithoutFiles->isEnabled());
        QVERIFY(dialog.mcheckHideReposWithoutFiles->isChecked());
        QVERIFY(dialog.meditBranch->isReadOnly());
        QCOMPARE(dialog.meditRepository->text(), QStringLiteral("Demo/src"));
    }
};
TMOX_QTEST_CLASS(CGenerateLabeledFilesReportDlgTest)

#include "CGenerateLabeledFilesReportDlg_test.moc"
