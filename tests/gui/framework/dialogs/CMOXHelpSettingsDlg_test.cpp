// The help browser settings dialog: as built OK closes it unchecked; with
// its path field shown only a regular executable file is accepted, anything
// else keeps it open with the message; a cancelled file chooser changes
// nothing.
#include <sys/stat.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "gui/framework/dialogs/CMOXHelpSettingsDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Clicks OK once the dialog runs; a message box that appears is read and
// closed, and the dialog then cancelled.
int ClickOk(CMOXHelpSettingsDlg& dialog, QString& message) {
    // The return value is the dialog's result code. The message is written only when a box
    // appears, so callers pass an empty string and can tell afterwards whether there was one.
    return tmoxqtest::ExecWith(dialog,
                               [&]() {
                                   QTest::mouseClick(dialog.m_ppushOk, Qt::LeftButton);
                                   // An accepted dialog is already hidden here. One still visible
                                   // refused the OK and has to be ended by hand, so Rejected in
                                   // the tests below means that OK left it open.
                                   if (dialog.isVisible()) dialog.reject();
                               },
                               {[&](QWidget* modal) {
                                   auto* box = qobject_cast<QMessageBox*>(modal);
                                   if (!box) return false;
                                   // Text and title are joined so that one comparison checks both;
                                   // even a blank box would leave "|" rather than an empty string.
                                   message = box->text().trimmed() + "|" + box->windowTitle().trimmed();
                                   box->accept();
                                   return true;
                               }});
}

}  // namespace

class CMOXHelpSettingsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void asBuiltOkClosesWithoutACheck() {
        CMOXClientDoc doc;
        CMOXHelpSettingsDlg dialog(CZQString("/usr/bin/browser"), &doc, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Browser Settings"));
        QCOMPARE(dialog.GetDialogType(), kMOXDialogType_HelpSettingsDlg);
        QVERIFY(dialog.IsFixedHeight());
        // isHidden() is used because the dialog is not shown yet: isVisible() would be false for
        // every child, hidden on purpose or not.
        QVERIFY(dialog.m_frameBrowserSettings->isHidden());
        QVERIFY(dialog.m_ppushOk->isDefault());
        QString message;
        QCOMPARE(ClickOk(dialog, message), int(QDialog::Accepted));
        QCOMPARE(message, QString());
        // The path given to the constructor does not come back from the getter after this OK.
        QVERIFY(dialog.GetBrowserPath().IsEmpty());
    }

    // Rows hold a key instead of a path, since the paths lie in a temporary folder that the test
    // creates anew for each row.
    void onlyAnExecutableFileIsAccepted_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << "empty" << int(QDialog::Rejected);
        QTest::newRow("a folder") << "folder" << int(QDialog::Rejected);
        QTest::newRow("a missing file") << "missing" << int(QDialog::Rejected);
        QTest::newRow("not executable") << "plain" << int(QDialog::Rejected);
        // A folder with execute bits tells a test for a regular file from one that looks at
        // permissions alone.
        QTest::newRow("an executable folder") << "xfolder" << int(QDialog::Rejected);
        QTest::newRow("an executable file") << "program" << int(QDialog::Accepted);
    }
    void onlyAnExecutableFileIsAccepted() {
        QFETCH(QString, kind);
        QFETCH(int, result);
        tmoxtest::TempDir dir;
        const std::string plain = dir.write("notes.txt", "text");
        const std::string program = dir.write("browser", "#!/bin/sh\n");
        ::chmod(program.c_str(), 0755);
        ::mkdir(dir.file("apps").c_str(), 0755);
        const QMap<QString, std::string> paths = {{"empty", ""},
                                                  {"folder", dir.path()},
                                                  {"missing", dir.file("none")},
                                                  {"plain", plain},
                                                  {"xfolder", dir.file("apps")},
                                                  {"program", program}};
        CMOXClientDoc doc;
        CMOXHelpSettingsDlg dialog(CZQString(), &doc, nullptr);
        // The frame starts hidden, and OK then closes without a check; unless it is shown before
        // the click, the rejected rows would be accepted.
        dialog.m_frameBrowserSettings->show();
        dialog.m_peditBrowserPath->setText(QString::fromStdString(paths[kind]));
        QString message;
        // QCOMPARE leaves the function on a mismatch, so the message or path is compared only once
        // the result is right.
        QCOMPARE(ClickOk(dialog, message), result);
        if (result == QDialog::Rejected)
            QCOMPARE(message, QString("The browser path does not specify an executable file.|Browser Settings"));
        else
            QCOMPARE(QString(dialog.GetBrowserPath().GetSafeStringPtr()), QString::fromStdString(program));
    }

    void aCancelledChooserKeepsThePath() {
        CMOXClientDoc doc;
        CMOXHelpSettingsDlg dialog(CZQString(), &doc, nullptr);
        dialog.m_frameBrowserSettings->show();
        dialog.m_peditBrowserPath->setText("/opt/browser");
        tmoxqtest::Driver driver({tmoxqtest::ChooseFile(QString())});
        driver.Run([&] { dialog.slotBrowserPath(); });
        // The path would also stay the same if no chooser had opened, so the driver's step is
        // confirmed first.
        QVERIFY(driver.Done());
        QCOMPARE(dialog.m_peditBrowserPath->text(), QString("/opt/browser"));
    }
};

// Q_OBJECT is used in a source file, so the moc output has to be included below, after the class
// definition.
TMOX_QTEST_CLASS(CMOXHelpSettingsDlgTest)
#include "CMOXHelpSettingsDlg_test.moc"
