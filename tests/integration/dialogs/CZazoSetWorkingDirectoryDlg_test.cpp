// The repository browser's set working directory dialog: it opens with
// inheriting unchecked whatever the repository does today, and a locked
// working directory shows but cannot be changed (typed, browsed or inherited).
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// One test, run once with an editable working directory and once with a locked one; apart from the
// inherit box and the path, each expected state follows from that flag.
class CZazoSetWorkingDirectoryDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensUncheckedAndLocksWhenAsked_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("locked") << false;
    }
    void opensUncheckedAndLocksWhenAsked() {
        QFETCH(bool, editable);
        CMOXClientDoc doc;
        CZazoSetWorkingDirectoryDlg dialog(&doc, CZQString("Main"), CZQString("Main/src"), CZQString("/home/ann/src"),
                                           editable, nullptr);
        QCOMPARE(dialog.IsWorkingDirEditable(), editable);
        // Done after construction and before the dialog shows. Finding the box unchecked inside
        // the act therefore proves that opening clears it, not merely that the constructor left it
        // clear.
        dialog.m_checkInherit->setChecked(true);  // as if the repository inherited
        bool inherit = true, inheritEnabled = false, readOnly = false, browse = false;
        QString shown;
        // The states are copied out and compared after the dialog has closed. A failing QCOMPARE
        // inside the lambda would return from it ahead of reject() and leave the dialog open.
        const int result = tmoxqtest::ExecWith(dialog, [&]() {
            inherit = dialog.m_checkInherit->isChecked();
            inheritEnabled = dialog.m_checkInherit->isEnabled();
            readOnly = dialog.m_editWorkingDir->isReadOnly();
            browse = dialog.m_buttonBrowse->isEnabled();
            shown = dialog.m_editWorkingDir->text();
            dialog.grab().save(tmoxqtest::TestOutputPath(editable ? "integration-workdir.png"
                                                                  : "integration-workdir-locked.png"));
            dialog.reject();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!inherit);
        QCOMPARE(shown, QString("/home/ann/src"));
        QCOMPARE(inheritEnabled, editable);
        // Locking makes the field read-only, so the path can still be read, while the inherit box
        // and the Browse button are disabled.
        QCOMPARE(readOnly, !editable);
        QCOMPARE(browse, editable);
        QVERIFY(!dialog.m_checkGetFiles->isVisible());
    }
};

TMOX_QTEST_CLASS(CZazoSetWorkingDirectoryDlgTest)
#include "CZazoSetWorkingDirectoryDlg_test.moc"
