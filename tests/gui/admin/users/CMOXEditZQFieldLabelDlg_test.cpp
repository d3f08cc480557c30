// The tracker field label dialog on its own: the description of the term,
// the label's limits, the refused labels with their texts, OK and Cancel.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

}  // namespace

// Both dialog parents are passed as null and each record lives on the test's stack, so a test can
// read the stored name after the dialog is done with it.
class CMOXEditZQFieldLabelDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the resources are there before
    // any dialog is built.
    void initTestCase() { MOXLoadAllResources(); }

    void labels() {
        struct Row {
            const char* typed;
            const char* told;  // empty: accepted
            const char* stored;
        } rows[] = {
            {"   ", "Please enter a field label value.", "Tests"},
            {"  Checks  ", "", "Checks"},
            {"Defect: open", "Field labels may not contain the '<', '>', '%', ':', or '&' characters.", "Tests"},
            {"a<b", "Field labels may not contain the '<', '>', '%', ':', or '&' characters.", "Tests"},
            {"a>b", "Field labels may not contain the '<', '>', '%', ':', or '&' characters.", "Tests"},
            {"100%", "Field labels may not contain the '<', '>', '%', ':', or '&' characters.", "Tests"},
            {"R&D", "Field labels may not contain the '<', '>', '%', ':', or '&' characters.", "Tests"},
            {"abcdefghijklmnopqrstuvwxyz012345", "", "abcdefghijklmnopqrstuvwxyz012345"},
        };
        // Record and dialog are new for each row. With a shared record, the accepted "Checks"
        // would be the starting label of the "Defect: open" row, which expects "Tests".
        for (const Row& row : rows) {
            CMOXFieldDisplayName record(26038, CZQString("Tests"));
            CMOXEditZQFieldLabelDlg dialog(nullptr, nullptr, &record);
            QCOMPARE(dialog.windowTitle(), QString("Edit Field Label Value"));
            QCOMPARE(dialog.m_plabelDescription->text(), QString("Description: Test Cases"));
            QCOMPARE(dialog.m_peditFieldLabel->text(), QString("Tests"));
            // -1 is neither Rejected (0) nor Accepted (1), so an exec() whose result never arrived
            // cannot pass for either.
            int result = -1;
            Driver driver({On<CMOXEditZQFieldLabelDlg>([&](CMOXEditZQFieldLabelDlg& d) {
                d.m_peditFieldLabel->setText(row.typed);
                d.m_buttonOK->click();
                // A refused label leaves the dialog open, and exec() would not return without this
                // reject(). An accepted dialog is hidden by now and must keep its result.
                if (d.isVisible()) d.reject();
            })});
            const QStringList told = driver.Run([&] { result = dialog.exec(); });
            // For the "   " row one text is told, the result is Rejected and the record still
            // reads "Tests". For "  Checks  " the list is empty and the trimmed "Checks" is
            // stored.
            QCOMPARE(told, *row.told ? QStringList{row.told} : QStringList{});
            QCOMPARE(result, *row.told ? int(QDialog::Rejected) : int(QDialog::Accepted));
            QCOMPARE(ToQString(record.GetDisplayName()), QString(row.stored));
        }
    }

    // A stored label with blanks round it, left as it shows, is stored
    // trimmed on OK; one whose text shows escaped keeps its own bytes.
    void untouchedLabelIsStoredTrimmed() {
        const struct {
            const char* stored;
            const char* after;
        } rows[] = {{" Bug ", "Bug"}, {"Bug\x01", "Bug\x01"}, {" Bug\x01 ", "Bug\x01"}};
        for (const auto& row : rows) {
            CMOXFieldDisplayName record(26038, CZQString(row.stored));
            CMOXEditZQFieldLabelDlg dialog(nullptr, nullptr, &record);
            int result = -1;
            // The step clicks OK without touching the edit, and needs no reject() because each of
            // these labels is expected to be accepted.
            Driver driver(
                {On<CMOXEditZQFieldLabelDlg>([&](CMOXEditZQFieldLabelDlg& d) { d.m_buttonOK->click(); })});
            const QStringList told = driver.Run([&] { result = dialog.exec(); });
            QVERIFY2(told.isEmpty(), qPrintable(told.join("|")));
            QCOMPARE(result, int(QDialog::Accepted));
            // Bytes are compared, not displayed text, so that an escaped form of byte 1 written
            // into the record would fail here.
            QCOMPARE(QByteArray(record.GetDisplayName().GetSafeStringPtr()), QByteArray(row.after));
        }
    }

    void limitsCancelAndUnknownTerms() {
        CMOXFieldDisplayName record(4242, CZQString("Old"));
        CMOXEditZQFieldLabelDlg dialog(nullptr, nullptr, &record);
        QCOMPARE(dialog.m_plabelDescription->text(), QString("Description: "));
        QCOMPARE(dialog.m_peditFieldLabel->maxLength(), 32);
        // The limit has to hold for typed input: of 40 key presses the last eight are dropped.
        QTest::keyClicks(dialog.m_peditFieldLabel, QString(40, QLatin1Char('x')));
        QCOMPARE(dialog.m_peditFieldLabel->text().size(), 32);
        // The dialog was never shown, so the click runs the Cancel handling directly. The edit
        // holds 32 characters by then, yet the record must keep "Old".
        dialog.m_buttonCancel->click();
        QCOMPARE(ToQString(record.GetDisplayName()), QString("Old"));
    }
};

// The moc output is included after the class because the Q_OBJECT class is declared in this source
// file and not in a header. Without it the class's meta-object would be undefined at link time.
TMOX_QTEST_CLASS(CMOXEditZQFieldLabelDlgTest)
#include "CMOXEditZQFieldLabelDlg_test.moc"
