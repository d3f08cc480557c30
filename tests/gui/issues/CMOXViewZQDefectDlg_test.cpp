// The item view dialog: its reports when the form package is missing or
// malformed, when the item data is missing or malformed (the dialog is then
// not to be shown), and a package without forms giving a dialog of only the
// OK row under the data's title; the devserver's package and data from its
// model, and a seeded pair.
#include <QtTest>

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXViewZQDefectDlg.h"
#include "gui/issues/CMOXXMLViewDefectDataParser.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The member order matters: buffer keeps a pointer to bytes, so bytes must be built before it and
// destroyed after it. The buffer is opened for reading in the constructor, even over an empty
// text, and can go straight to InitializeUI. The struct has to outlive that call.
struct Buffer {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    explicit Buffer(const QByteArray& text) : bytes(text) { buffer.open(QIODevice::ReadOnly); }
};

// InitializeUI's result and the boxes it showed.
QStringList Initialize(CMOXViewZQDefectDlg& dialog, QBuffer* package, QBuffer* data, bool& ok) {
    // The driver gets no steps to play. Its return value holds the texts of the boxes, so
    // InitializeUI's own result travels through ok. An empty list means that no box came up.
    tmoxqtest::Driver driver({});
    return driver.Run([&] { ok = dialog.InitializeUI(package, data); });
}

// The view's documents as the devserver hands them out for the item.
bool FetchView(CMOXClientDoc& doc, uint32_t recordID, std::string& package, std::string& data) {
    CMOXZQDatabaseConfiguration connection;
    connection.SetConnectionName(CZQString("Main Tracker"));
    CMOXRequestFetchZQDefectViewByDefectIdResp* reply = nullptr;
    const uint8_t status = doc.Comms()->GetMOXViewZQDefectDlg(recordID, "ann.tracker", "t-ann", connection, reply);
    // Ownership is taken before the status is looked at, so the reply is freed on the failing
    // return too. On failure package and data keep what they held before the call.
    std::unique_ptr<CMOXRequestFetchZQDefectViewByDefectIdResp> owned(reply);
    if (status != 0 || !reply) return false;
    package.assign(reply->m_formPackage.GetSafeStringPtr(), reply->m_formPackage.GetLength());
    // The length is passed along so that the copy does not end at a zero byte; the strings are
    // copies and stay valid after the reply is freed.
    data.assign(reply->m_defectData.GetSafeStringPtr(), reply->m_defectData.GetLength());
    return true;
}

}  // namespace

class CMOXViewZQDefectDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each row spoils one of the two documents and keeps the other good, so the message shown can
    // only come from the spoiled one. An empty QByteArray stands for a missing document: reports()
    // turns it into a null buffer pointer.
    void reports_data() {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");
        const QByteArray good("<vr-ui-interface/>");
        const QByteArray data("<d><defect/></d>");
        QTest::newRow("no package") << QByteArray() << data
                                    << "There was an error creating the View Issue dialog.";
        QTest::newRow("malformed package") << QByteArray("<vr-ui-interface>") << data
                                           << "There was an error creating the View Issue dialog.";
        QTest::newRow("no data") << good << QByteArray()
                                 << "There was a communication error with the Pelcor Issue Management server.";
        // The defect element is never closed, so the document is not well formed. Its message
        // differs from the one for missing data, which keeps the two failures apart.
        QTest::newRow("malformed data") << good << QByteArray("<d><defect></d>")
                                        << "There was an error populating the dialog. Some information may be "
                                           "missing or displayed improperly.";
    }
    void reports() {
        QFETCH(QByteArray, package);
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        Buffer forms(package), values(data);
        CMOXViewZQDefectDlg dialog(nullptr, nullptr);
        // Starts as true, so that the check for false proves InitializeUI's result and not the
        // initial value.
        bool ok = true;
        const QStringList boxes =
            Initialize(dialog, package.isEmpty() ? nullptr : &forms.buffer, data.isEmpty() ? nullptr : &values.buffer, ok);
        QVERIFY(!ok);
        // Compares the whole list: a second box after the first would fail the test as well.
        QCOMPARE(boxes, QStringList{shown});
        // The button pointer stays null in all four rows, also where the package was good and only
        // the data failed.
        QVERIFY(!dialog.m_buttonOK);
    }

    // No forms, a title in the data: the OK row alone, enabled; OK closes.
    void onlyTheOkRow() {
        Buffer forms("<vr-ui-interface/>"), values("<d><defect><window-title>View Issue #4: Crash</window-title>"
                                                   "</defect></d>");
        CMOXViewZQDefectDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View Issue"));
        QCOMPARE(dialog.minimumSize(), QSize(600, 650));
        // Starts as false here, the opposite of reports(), since success is expected.
        bool ok = false;
        QCOMPARE(Initialize(dialog, &forms.buffer, &values.buffer, ok), QStringList());
        QVERIFY(ok);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View Issue #4: Crash"));
        // The one item in the layout is the row with the OK button; a form from the package would
        // add to the count.
        QCOMPARE(dialog.layout()->count(), 1);
        QVERIFY(dialog.m_buttonOK && dialog.m_buttonOK->isEnabled());
        QCOMPARE(dialog.m_buttonOK->text(), QStringLiteral("OK"));
        QVERIFY(dialog.isModal());
        dialog.show();
        dialog.m_buttonOK->click();
        QVERIFY(!dialog.isVisible());
        // OK ends the dialog with Rejected, so a caller cannot read agreement from the result. A
        // new dialog has the same result, so it is the visibility check above that proves the
        // click closed it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The devserver's documents for a seeded item build the whole view: the
    // main fields, tabs, a page per reported-by record, custom fields,
    // workflow and history; a "trackerview" line replaces the data.
    void devserverDocuments() {
        // Declared before the server, so the directory with the seeded file is removed only after
        // the server object is gone.
        tmoxtest::TempDir work;
        const std::string seededData =
            work.write("data.xml", "<d><defect><window-title>Seeded</window-title></defect></d>");
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        // Item 201 has the number 10, which the title shows as "#10". The trackerview line gives
        // item 202 a "-" for the package and a file for the data, so only its data is replaced.
        QVERIFY(server.Start({"--user", "ann:pw", "--line", "trackeritem dfct 201 10 11 ann.tracker - Crash on save|High|Open",
                              "--line", "trackeritem dfct 202 11 11 - - Slow|Low|Open", "--line",
                              "trackerview 202 - " + seededData}));
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        std::string package, data;
        QVERIFY(FetchView(doc, 201, package, data));
        Buffer forms(QByteArray::fromStdString(package)), values(QByteArray::fromStdString(data));
        CMOXViewZQDefectDlg dialog(nullptr, &doc);
        bool ok = false;
        QCOMPARE(Initialize(dialog, &forms.buffer, &values.buffer, ok), QStringList());
        QVERIFY(ok);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View Defect #10: Crash on save"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("mSummaryEdit"))->text(), QStringLiteral("Crash on save"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("m_AssignedEdit"))->text(), QStringLiteral("tracker, ann"));
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("m_IviewTabs"));
        QVERIFY(tabs);
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"Overview", "Details", "Workflow", "Custom Fields", "Source Control", "History"}));
        auto* popup = dialog.findChild<QComboBox*>(QStringLiteral("m_ReportedByRecordPopup"));
        QCOMPARE(popup->count(), 2);
        auto* found = dialog.findChild<QLineEdit*>(QStringLiteral("m_FoundByEdit"));
        // The form's own edit was moved into a stack as its first page, so its parent is now that
        // stack; the cast gives null if no stack was made.
        auto* stack = qobject_cast<QStackedWidget*>(found->parentWidget());
        QVERIFY(stack);
        // The stack took the finder's place in the details page's grid.
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("ZQQtDefectDetailTab"))->layout()->indexOf(stack) >= 0);
        // Entry 1 is the second reported-by record; choosing it must bring up that record's page
        // with the other finder's name.
        popup->setCurrentIndex(1);
        QCOMPARE(qobject_cast<QLineEdit*>(stack->currentWidget())->text(), QStringLiteral("tracker, bob"));
        QVERIFY(dialog.findChild<QTreeWidget*>(QStringLiteral("m_pAttachmentsView1")));
        QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("mWorkflowEventsTable"))->topLevelItemCount(), 2);
        QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("m_LogTable"))->topLevelItemCount(), 1);
        QStringList labels;
        for (QLabel* label : dialog.findChild<QWidget*>(QStringLiteral("m_CustomFieldsFrame"))->findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels, (QStringList{"Root Cause:", "Platforms:", "Due:", "", "Analysis:"}));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        // The dialog is never shown in this test, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the button would appear once the dialog is shown.
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("m_FoundbyButton"))->isVisibleTo(&dialog));

        QVERIFY(FetchView(doc, 202, package, data));
        QCOMPARE(data, std::string("<d><defect><window-title>Seeded</window-title></defect></d>"));
        QVERIFY(package.find("vr-ui-interface") != std::string::npos);
        // No item 299 was seeded, so the fetch has to report failure.
        QVERIFY(!FetchView(doc, 299, package, data));
    }
};

// The moc output is included at the end because the Q_OBJECT class is defined in this source file
// and not in a header.
TMOX_QTEST_CLASS(CMOXViewZQDefectDlgTest)
#include "CMOXViewZQDefectDlg_test.moc"
