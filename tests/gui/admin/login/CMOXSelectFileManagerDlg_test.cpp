// The file manager dialog: the command handed in is shown and handed back
// exactly as typed (blanks and an empty command included); Browse replaces
// the whole command with the chosen program's path and a cancelled choice
// keeps the text; the height is fixed while the width follows the user and
// is what the remembered layout keeps.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/admin/login/CMOXSelectFileManagerDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// These tests build the dialog directly, with null for its other two arguments, work its own
// widgets and read the outcome from result(), the command field or GetFileManagerCommand. No test
// calls exec: the OK and Cancel clicks set the result by themselves. Only the Browse test needs a
// Driver, because that click opens a second dialog. The layout test hands the string saved from
// one dialog to a second one, so the two share nothing but that string.
class CMOXSelectFileManagerDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theCommandComesBackAsTyped_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("typed");  // null: left as given
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("kept") << QStringLiteral("/usr/bin/nautilus %1") << QString();
        QTest::newRow("blanks kept") << QString() << QStringLiteral("  /usr/bin/thunar \"%1\"  ");
        // The typed value here is empty but not null, which is what makes the test clear the
        // field. With QString() the row would leave the given command in place and repeat "kept".
        QTest::newRow("cleared") << QStringLiteral("/usr/bin/nautilus %1") << QStringLiteral("");
    }
    void theCommandComesBackAsTyped() {
        QFETCH(QString, given);
        QFETCH(QString, typed);
        CMOXSelectFileManagerDlg dialog(CZQStringFromQString(given), nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("File Manager Settings"));
        QCOMPARE(dialog.m_peditFileManagerCommand->text(), given);
        if (!typed.isNull()) dialog.m_peditFileManagerCommand->setText(typed);
        // A null given and the empty text a field returns compare equal in Qt, so the "empty" row
        // needs no case of its own.
        const QString expected = typed.isNull() ? given : typed;
        dialog.m_ppushOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(ToQString(dialog.GetFileManagerCommand()), expected);
    }

    void browseReplacesTheWholeCommand() {
        struct Row {
            QString chosen;  // empty: the file dialog cancelled
            QString after;
        };
        const QString typed = QStringLiteral("/usr/bin/nautilus --new-window %1");
        for (const Row& row : {Row{QStringLiteral("/bin/sh"), QStringLiteral("/bin/sh")}, Row{QString(), typed}}) {
            CMOXSelectFileManagerDlg dialog(CZQStringFromQString(typed), nullptr, nullptr);
            dialog.show();
            // The step that answers the chooser has to be in place before the click, which opens
            // the chooser.
            tmoxqtest::Driver driver({tmoxqtest::ChooseFile(row.chosen)});
            const QStringList messages = driver.Run([&] { dialog.m_buttonBrowseFileManager->click(); });
            QVERIFY(driver.Done());
            // Neither a choice nor a cancel may bring up a message.
            QCOMPARE(messages, QStringList());
            QCOMPARE(dialog.m_peditFileManagerCommand->text(), row.after);
            dialog.m_ppushCancel->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }

    void onlyTheWidthChangesAndIsRemembered() {
        CMOXSelectFileManagerDlg dialog(CZQString("/usr/bin/nautilus %1"), nullptr, nullptr);
        QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
        const int height = dialog.height();
        // Asks for 80 pixels more than the fixed height. Qt holds a resize within the minimum and
        // maximum size, so the width becomes 700 and the height stays as it was.
        dialog.resize(700, height + 80);
        QCOMPARE(dialog.size(), QSize(700, height));
        CMOXDialogConfiguration_SizeOnly layout(&dialog);
        const QString saved = ToQString(layout.BuildCurrentConfiguration());
        // The saved text carries the height as well: at a height of 120 it would have to contain
        // "700,120".
        QVERIFY2(saved.contains(QStringLiteral("700,%1").arg(height)), qPrintable(saved));
        CMOXSelectFileManagerDlg next(CZQString(), nullptr, nullptr);
        CMOXDialogConfiguration_SizeOnly again(&next);
        QVERIFY(again.RestoreConfigurationFromRegistryString(CZQStringFromQString(saved)));
        QCOMPARE(next.width(), 700);
        QCOMPARE(next.height(), height);
    }
};

TMOX_QTEST_CLASS(CMOXSelectFileManagerDlgTest)
#include "CMOXSelectFileManagerDlg_test.moc"
