// The host get dialog: the option string that goes in comes back as the
// user left it (a stored time not shown, "Latest version" clearing the
// label, time and state), the option lists by their texts, and the issue
// tracker's references: the local folder handed back only when changed,
// and the Shift-only preference written only on OK.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Written(const CZazoActionOptions& options) {
    CZQString text;
    options.ToString(text);
    return QString::fromUtf8(text.GetSafeStringPtr());
}

void CacheMain(CMOXClientDoc& doc) {
    tmoxqtest::CacheServerOptions(doc);
    tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions&) {});
}

void Fill(CZazoLocationDataList& list, const QStringList& references) {
    for (const QString& reference : references) {
        auto* data = new CZazoLocationData_Brindel(CZQString(reference.toUtf8().constData()));
        data->ParseLocationInfo();
        QVERIFY(list.AddZazoLocationDataToList(data));
    }
}

// The grid row of a widget of the dialog.
int RowOf(QWidget* widget) {
    auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
    int row = -1, column = 0, rowSpan = 0, columnSpan = 0;
    if (grid && grid->indexOf(widget) >= 0)
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return row;
}

}  // namespace

class CZazoGetFilesDlgTest : public QObject {
    Q_OBJECT

    // Runs the host get dialog on the set; act changes the dialog before OK.
    bool RunGet(CZazoGetOptions& options, const std::function<void(CZazoGetFilesDlg&)>& act, int& result) {
        CMOXClientDoc doc;
        CacheMain(doc);
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        bool accepted = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
            act(d);
            d.m_buttonOK->click();
        })});
        driver.Run([&] {
            accepted = CZazoGetFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), CZQString("Main"),
                                                          files, result, &options, true);
        });
        return accepted;
    }

private slots:
    // In and out as option strings: what the user leaves alone comes back.
    void optionStringRoundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("chooseBasedOn");  // -1: as shown
        QTest::addColumn<QString>("out");  // an unset time: nineteen blanks
        QTest::newRow("latest, flags and lists kept")
            << "4;4294967295;0;0;1;0;1;0;0;0;2;1;;;0;2;" << -1 << "4;4294967295;0;0;1;0;1;0;0;0;2;1;;                   ;0;2;";
        QTest::newRow("latest clears label, time, state and include removed")
            << "4;4294967295;0;0;1;1;1;1;3;1;1;2;REL;2021-03-04T05:06:07-00:00;5;1;" << 0
            << "4;4294967295;0;0;1;1;1;1;0;0;1;2;;                   ;0;1;";
        QTest::newRow("changelist fields of the base part kept")
            << "4;12;1;1;0;0;0;0;0;0;0;0;;;0;0;" << -1 << "4;12;1;1;0;0;0;0;0;0;0;0;;                   ;0;0;";
    }
    void optionStringRoundTrip() {
        QFETCH(QString, in);
        QFETCH(int, chooseBasedOn);
        CZazoGetOptions options{CZQString(in.toUtf8().constData())};
        int result = -1;
        QVERIFY(RunGet(options, [&](CZazoGetFilesDlg& d) {
            if (chooseBasedOn >= 0) d.m_comboGetByType->setCurrentIndex(chooseBasedOn);
        }, result));
        QCOMPARE(result, 1);
        QTEST(Written(options), "out");
    }

    // A stored time is not shown: the date-time field keeps the form's own
    // time (the time the dialog opened), and a time the user picks is
    // stored in UTC to the second (label and state, which a timestamp does
    // not use, are cleared).
    void timestampNotShownPickedOneStored() {
        CZazoGetOptions options{CZQString("4;4294967295;0;0;1;1;1;1;3;1;1;2;REL;2021-03-04T05:06:07-00:00;5;1;")};
        QDateTime shown, picked(QDate(2022, 6, 7), QTime(8, 9, 10, 500), Qt::LocalTime);
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
        int result = -1;
        QVERIFY(RunGet(options, [&](CZazoGetFilesDlg& d) {
            QCOMPARE(d.m_comboGetByType->currentText(), QString("Timestamp"));
            shown = d.m_dtTimestamp->dateTime();
            d.m_dtTimestamp->setDateTime(picked);
        }, result));
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(60);
        QVERIFY2(shown.toUTC() >= before && shown.toUTC() <= after, qPrintable(shown.toString(Qt::ISODate)));
        QDateTime stored;
        QVERIFY(GetQDateTimeGMT(options.GetGetOptions()->m_timestamp, stored));
        QCOMPARE(stored.toString("yyyy-MM-dd HH:mm:ss.zzz"),
                 picked.toUTC().toString("yyyy-MM-dd HH:mm:ss.000"));
        QCOMPARE(Written(options), "4;4294967295;0;0;1;1;1;1;3;1;1;2;;" +
                                       picked.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "-00:00;0;1;");
    }

    // The lists offer each entry once, the stored value selected by text.
    void optionListsByText_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("writable");
        QTest::addColumn<QString>("fileDate");
        QTest::newRow("0") << 0 << "Prompt" << "Current";
        QTest::newRow("1") << 1 << "Replace" << "Modified";
        QTest::newRow("2") << 2 << "Skip" << "Check In";
    }
    void optionListsByText() {
        QFETCH(int, value);
        CZazoGetOptions options{CMOXDialogDefaults()};
        options.GetGetOptions()->m_writableFileOperation = value;
        options.GetGetOptions()->m_fileTimestamp = value;
        QStringList entries;
        QString writable, fileDate;
        int result = -1;
        QVERIFY(RunGet(options, [&](CZazoGetFilesDlg& d) {
            for (int i = 0; i < d.m_comboWritableFiles->count(); ++i) entries << d.m_comboWritableFiles->itemText(i);
            writable = d.m_comboWritableFiles->currentText();
            fileDate = d.m_comboFileTimestamp->currentText();
        }, result));
        QCOMPARE(entries, (QStringList{"Prompt", "Replace", "Skip"}));
        QTEST(writable, "writable");
        QTEST(fileDate, "fileDate");
        QCOMPARE(options.GetGetOptions()->m_writableFileOperation, value);
        QCOMPARE(options.GetWritableFilesAnswer(), value);
        QCOMPARE(options.GetGetOptions()->m_fileTimestamp, value);
    }

    // The tracker's references: the folder field, the folder handed back
    // only when the user changed it, and the Shift-only preference (null:
    // unchecked, nothing written; written only on OK).
    void trackerReferences_data() {
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QString>("typed");  // empty: left as shown
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("preference");  // -1 none, else the value passed
        QTest::addColumn<QString>("shownLocation");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("preferenceAfter");  // the user ticks the box the other way
        const QStringList one{"Main::Main/src/a.c::/home/ann/w"};
        const QStringList two{"Main::Main/src/a.c::/home/ann/w", "Dev::Main/b.c::/home/ann/d"};
        QTest::newRow("unchanged folder") << one << "" << true << 1 << "/home/ann/w" << "caller's" << 0;
        QTest::newRow("changed folder") << one << "/tmp/x" << true << 0 << "/home/ann/w" << "/tmp/x" << 1;
        QTest::newRow("two folders, unchanged")
            << two << "" << true << -1 << "<Working directories>" << "caller's" << -1;
        QTest::newRow("cancelled") << one << "/tmp/x" << false << 1 << "/home/ann/w" << "caller's" << 1;
    }
    void trackerReferences() {
        QFETCH(QStringList, references);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(int, preference);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoLocationDataList locations;
        Fill(locations, references);
        CZazoGetOptions options{CMOXDialogDefaults()};
        const QString before = Written(options);
        bool flag = preference == 1;
        CZQString location("caller's");
        int result = -1;
        QString shownLocation, files, branch;
        bool shiftChecked = false, recursiveShown = true, locationAfterRow = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
            shownLocation = d.m_editLocation->text();
            files = d.m_editFiles->text();
            branch = d.m_editBranch->text();
            shiftChecked = d.m_checkShowOnlyOnShift->isChecked();
            recursiveShown = d.m_checkRecursive->isVisible();
            locationAfterRow = RowOf(d.m_checkShowOnlyOnShift) == RowOf(d.m_editLocation) + 1;
            if (QTest::currentDataTag() == QString("unchanged folder") &&
                !d.grab().save(tmoxqtest::TestOutputPath("integration-host-get.png")))
                qWarning("no picture");
            if (!typed.isEmpty()) d.m_editLocation->setText(typed);
            d.m_checkShowOnlyOnShift->setChecked(!shiftChecked);
            (ok ? d.m_buttonOK : d.m_buttonCancel)->click();
        })});
        bool accepted = !ok;
        driver.Run([&] {
            accepted = CZazoGetFilesDlg::ZQPromptForOptions(nullptr, &doc, locations, preference < 0 ? nullptr : &flag,
                                                            location, result, &options);
        });
        QCOMPARE(accepted, ok);
        QCOMPARE(result, ok ? 1 : 0);
        QTEST(shownLocation, "shownLocation");
        QTEST(QString::fromUtf8(location.GetSafeStringPtr()), "location");
        QCOMPARE(shiftChecked, preference == 1);
        if (preference >= 0) QTEST(int(flag), "preferenceAfter");
        QVERIFY(!recursiveShown);
        QVERIFY(locationAfterRow);
        QCOMPARE(files, references.size() == 1 ? QString("Main/src/a.c") : QString("Main/src/a.c, Main/b.c"));
        QCOMPARE(branch, references.size() == 1 ? QString("Main") : QString("<Multiple branches>"));
        if (!ok) QCOMPARE(Written(options), before);
    }

    void locationReadOnly() {
        CMOXClientDoc doc;
        CZazoGetOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        CZazoGetFilesDlg dialog(nullptr, &doc, 1, &options, CZQString("Main"), CZQString("Main"), &files, CZQString());
        QVERIFY(!dialog.m_editLocation->isReadOnly());
        dialog.SetLocationReadOnly();
        QVERIFY(dialog.m_editLocation->isReadOnly());
        QVERIFY(!dialog.m_buttonBrowse->isEnabled());
    }
};

TMOX_QTEST_CLASS(CZazoGetFilesDlgTest)
#include "CZazoGetFilesDlg_test.moc"
