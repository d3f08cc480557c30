// The server options dialog's update pages on their own: the release-notes
// text of the loaded record, the enabling of the automatic-check settings,
// stored values written back as their controls show them, the
// address limits, and the link label opening the download page.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "gui/framework/widgets/CUrlMouseFilter.h"
#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "records/CMOXOptions.h"
#include "support/qt/QtTestMain.h"

// Each test builds its own dialog or widgets, so no state passes from one test or data row to the
// next.
class CMOXServerOptionsUpdateTest : public QObject {
    Q_OBJECT

private slots:
    void releaseNotesText_data() {
        QTest::addColumn<int>("critical");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");
        // The banner ends with two line breaks, which put a blank line between it and the error or
        // the notes that follow.
        const QString banner = "***** At least one of the following updates has been designated as critical *****\n\n";
        QTest::newRow("notes only") << 0 << "" << "Fixes.";
        QTest::newRow("critical") << 1 << "" << banner + "Fixes.";
        // The flag is a byte, and the value 1 alone brings the banner; 2 is there to show that a
        // plain non-zero test would be wrong.
        QTest::newRow("critical byte 2 is no banner") << 2 << "" << "Fixes.";
        QTest::newRow("error") << 0 << "No route" << "No route\nFixes.";
        // Fixes the order of the parts: banner, error, notes. The error is followed by a single
        // line break.
        QTest::newRow("both") << 1 << "No route" << banner + "No route\nFixes.";
    }
    void releaseNotesText() {
        QFETCH(int, critical);
        QFETCH(QString, error);
        QFETCH(QString, expected);
        CMOXOptions source;
        source.m_updatesAreCritical = static_cast<uint8_t>(critical);
        source.m_updateErrorMessage = error.toUtf8().constData();
        source.m_updateReleaseNotes = "Fixes.";
        source.m_updateCurrentVersion = "2018.2.0";
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_editUpdateReleaseNotes->toPlainText(), expected);
        QCOMPARE(dialog.m_editUpdateInstalledVersion->text(), QString("2018.2.0"));
        QVERIFY(dialog.m_editUpdateLastCheck->isReadOnly());
        QVERIFY(dialog.m_editUpdateReleaseNotes->isReadOnly());
        // The label is rich text, drawn blue and underlined like a link. The check stops after
        // "http", so it does not depend on the rest of the address.
        QVERIFY(dialog.m_clickLabelCorvaneURL->text().startsWith("<font color=\"#0000FF\"><u>http"));
    }

    void enablingRules_data() {
        // The column radios stands for the release choice buttons, which need the automatic check
        // and the product notice. The column addresses stands for the two mail fields, which need
        // the automatic check and either notice. With the beta notice alone the mail fields are
        // usable and the release choice is not.
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("beta");
        QTest::addColumn<bool>("radios");
        QTest::addColumn<bool>("addresses");
        QTest::newRow("off, both notices") << false << true << true << false << false;
        QTest::newRow("on, none") << true << false << false << false << false;
        QTest::newRow("on, product") << true << true << false << true << true;
        QTest::newRow("on, beta only") << true << false << true << false << true;
    }
    void enablingRules() {
        QFETCH(bool, automatic);
        QFETCH(bool, product);
        QFETCH(bool, beta);
        QFETCH(bool, radios);
        QFETCH(bool, addresses);
        CMOXOptions source;
        source.m_autoUpdateCheckEnabled = automatic;
        source.m_autoUpdateProductNotifyEnabled = product;
        source.m_autoUpdateBetaNotifyOption = beta;
        source.m_autoUpdateSendToAddress = "admin@example.com";
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_spinAutoUpdateInterval->isEnabled(), automatic);
        QCOMPARE(dialog.m_radioAutoUpdateNotifyMinor->isEnabled(), radios);
        QCOMPARE(dialog.m_editAutoUpdateSendToAddress->isEnabled(), addresses);
        QCOMPARE(dialog.m_editAutoUpdateReturnAddress->isEnabled(), addresses);
        // The user's clicks move the rules: the main switch flipped.
        dialog.m_checkAutoUpdateEnable->click();
        // From here the expectations use the flipped switch. The row "off, both notices" now has
        // everything enabled, and the three rows that started with the switch on have everything
        // disabled.
        QCOMPARE(dialog.m_spinAutoUpdateInterval->isEnabled(), !automatic);
        QCOMPARE(dialog.m_radioAutoUpdateNotifyAll->isEnabled(), !automatic && product);
        QCOMPARE(dialog.m_editAutoUpdateSendToAddress->isEnabled(), !automatic && (product || beta));
        // Disabled controls are still written back.
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(out.GetAutoUpdateCheckEnabled(), !automatic);
        QCOMPARE(out.GetAutoUpdateProductNotifyEnabled(), product);
        QCOMPARE(out.GetAutoUpdateBetaNotifyOption(), beta);
        // In the rows that started with the switch on, the address field is disabled by now, and
        // its text must still reach the record.
        QCOMPARE(QString::fromUtf8(out.GetAutoUpdateSendToAddress().GetSafeStringPtr()),
                 QString("admin@example.com"));
    }

    // A stored value goes back as its control shows it (the nearer end of
    // the interval's range, "all releases" for a notice choice no button
    // stands for); a changed control writes its own value.
    void storedValuesGoBackAsShown_data() {
        // The column shown is both what the control displays after loading and what goes back
        // without an edit; edited is a different valid value set afterwards.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("edited");
        // The interval runs from 1 to 52, so 0 is shown and written as 1, and 53 as 52. The rows
        // for 1 and 52 check that the ends themselves pass unchanged.
        QTest::newRow("interval 0") << "interval" << 0 << 1 << 4;
        QTest::newRow("interval 1") << "interval" << 1 << 1 << 4;
        QTest::newRow("interval 52") << "interval" << 52 << 52 << 4;
        QTest::newRow("interval 53") << "interval" << 53 << 52 << 4;
        QTest::newRow("notify 0") << "notify" << 0 << 3 << 1;
        QTest::newRow("notify 7") << "notify" << 7 << 3 << 2;
        QTest::newRow("notify 2") << "notify" << 2 << 2 << 1;
    }
    void storedValuesGoBackAsShown() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, edited);
        CMOXOptions source;
        // Just the field named by the row is set; the other one keeps the value a new record has.
        if (field == "interval") source.m_autoUpdateCheckInterval = static_cast<int16_t>(stored);
        if (field == "notify") source.m_autoUpdateProductNotifyOption = static_cast<int16_t>(stored);
        // Takes a new record for each reading, so the second reading after the edit cannot pick up
        // a value left by the first.
        auto read = [&](const CMOXServerOptionsDlg& d) {
            CMOXOptions out(true);
            d.GetServerOptionsFromDlg(out);
            return field == "interval" ? int(out.GetAutoUpdateCheckInterval())
                                       : int(out.GetAutoUpdateProductNotifyOption());
        };
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        if (field == "interval") {
            QCOMPARE(dialog.m_spinAutoUpdateInterval->value(), shown);
        } else {
            // The buttons are listed in the order of their stored numbers 1, 2 and 3, hence the
            // index shown - 1. A stored 7 is shown as 3 and so picks radios[2], the button for all
            // releases.
            QRadioButton* radios[] = {dialog.m_radioAutoUpdateNotifyMajor, dialog.m_radioAutoUpdateNotifyMinor,
                                      dialog.m_radioAutoUpdateNotifyAll};
            QVERIFY(radios[shown - 1]->isChecked());
        }
        // Read before the edit, to show that a value out of range is already corrected by loading
        // and reading back, as with 53 going back as 52.
        QCOMPARE(read(dialog), shown);
        if (field == "interval") {
            dialog.m_spinAutoUpdateInterval->setValue(edited);
        } else {
            QRadioButton* radios[] = {dialog.m_radioAutoUpdateNotifyMajor, dialog.m_radioAutoUpdateNotifyMinor,
                                      dialog.m_radioAutoUpdateNotifyAll};
            radios[edited - 1]->setChecked(true);
        }
        QCOMPARE(read(dialog), edited);
    }

    void addressLimits() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        // The same limit holds for both fields: 63 characters may be typed, the 64th is refused.
        // The first check accepts an intermediate result too, since a run of letters need not
        // count as a finished address. The texts are named variables because validate() takes them
        // by non-const reference.
        for (QLineEdit* field : {dialog.m_editAutoUpdateSendToAddress, dialog.m_editAutoUpdateReturnAddress}) {
            int at = 0;
            QString limit(63, QLatin1Char('a'));
            QVERIFY(field->validator()->validate(limit, at) != QValidator::Invalid);
            QString past(64, QLatin1Char('a'));
            QVERIFY(field->validator()->validate(past, at) == QValidator::Invalid);
        }
    }

    // A press on the watched widget becomes one click and is swallowed; other
    // events pass.
    void urlFilterTurnsPressesIntoClicks() {
        QLabel label;
        CUrlMouseFilter filter;
        label.installEventFilter(&filter);
        QSignalSpy clicks(&filter, &CUrlMouseFilter::signalURLClicked);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The filter is called directly so that its return value can be checked: true keeps the
        // event from the label, false lets it through.
        QVERIFY(filter.eventFilter(&label, &press));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QVERIFY(!filter.eventFilter(&label, &release));
        QEvent enter(QEvent::Enter);
        QVERIFY(!filter.eventFilter(&label, &enter));
        // Counted after all three events, so the one click also shows that the release and the
        // enter event sent none.
        QCOMPARE(clicks.count(), 1);
    }
};

// The moc file has to come after the class, which is defined in this .cpp and not in a header.
TMOX_QTEST_CLASS(CMOXServerOptionsUpdateTest)
#include "CMOXServerOptionsUpdate_test.moc"
