// The web editor's differences and annotate commands, through the adapter
// against the devserver: the windows they open on the first selected file
// and what those windows show.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "gui/panes/history/CMOXAnnotateTreeView.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using webeditortest::SlotArray;

// The picture of a window, kept with the test's output.
void Picture(QWidget* window, const QString& name) {
    window->grab().save(tmoxqtest::TestOutputPath(name + ".png"));
}

// The texts of a model's rows, the columns joined by "|".
QStringList Rows(const QAbstractItemModel* model) {
    QStringList rows;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

class WebEditorViewsTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    // As inside the library, which the editor loads.
    void init() { MOXSetHostedLibrary(true); }
    void cleanup() {
        MOXSetHostedLibrary(false);
        m_server.Stop();
    }

    // The differences of the first selected file: an edited copy opens the
    // comparison dialog on the server's file, its branch and the copy's
    // version against the copy in the working directory; an unedited copy
    // is compared at once and says so.
    void differencesOfTheFirstFile_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("edited copy") << true;
        QTest::newRow("unedited copy") << false;
    }
    void differencesOfTheFirstFile() {
        QFETCH(bool, edited);
        QVERIFY(StartSite({"file Main/src/b.html text 2 2000 b two"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(GetHere(adapter, site, {"b.html"}));
        if (edited) m_dir->write("site/b.html", "b two, edited here\n");
        const std::vector<char> local = SlotArray({Local("b.html"), Local("a.html")});
        const std::vector<char> remote = SlotArray({"Main/src/b.html", "Main/src/a.html"});
        QStringList seen;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            auto* dialog = qobject_cast<CMOXAdvancedDiffDlg*>(modal);
            if (!dialog) return false;
            tmoxqtest::ActFromTheEventLoop(dialog, [&, dialog] {
                seen << dialog->windowTitle() << dialog->m_editBranch->text() << dialog->m_editFile->text()
                     << dialog->m_radioVersionCheckedOut->text()
                     << QString::number(dialog->m_radioCopyInWorkingDir->isChecked());
                Picture(dialog, "webeditor-differences");
                dialog->reject();
            });
            return true;
        }});
        // An unedited copy is compared byte for byte (Guiffy, the text files'
        // tool of the default options, is not set up here).
        if (!edited)
            tmoxqtest::UseTool(site->GetDocument(), "*.html", true, CMOXDiffMergeSettings::kBinaryComparison, "");
        uint8_t status = 255;
        const QStringList messages =
            driver.Run([&] { status = adapter.VR_Differences(site, remote.data(), local.data(), 2); });
        QCOMPARE(int(status), 0);
        if (edited) {
            QVERIFY(driver.Done());
            QCOMPARE(seen, (QStringList{"Differences", "Main", "Main/src/b.html", "2 (checked out)", "1"}));
            QVERIFY(messages.isEmpty());
            QCOMPARE(tmoxtest::TempDir::read(Local("b.html")), std::string("b two, edited here\n"));
        } else {
            // The comparison finds the copy as the server has it.
            QVERIFY(seen.isEmpty());
            QCOMPARE(messages, QStringList{"The selected files are identical."});
        }
        adapter.SCS_Disconnect(site, status);
    }

    // The annotation of a file with two versions: the annotate dialog, then
    // the results with each line's version and author.
    void annotateShowsEachLinesVersion() {
        QVERIFY(StartSite({"file Main/src/b.html text 2 2000 b\\nline two"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(GetHere(adapter, site, {"b.html"}));
        const std::vector<char> local = SlotArray({Local("b.html")});
        const std::vector<char> remote = SlotArray({"Main/src/b.html"});
        QString optionsTitle, resultsTitle;
        QStringList rows;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXAnnotateDlg>([&](CMOXAnnotateDlg& dialog) {
                 optionsTitle = dialog.windowTitle();
                 Picture(&dialog, "webeditor-annotate-options");
                 dialog.m_buttonAnnotate->click();
             }),
             [&](QWidget* modal) {
                 auto* results = modal->findChild<CMOXAnnotateResultsWindow*>();
                 if (!results) return false;
                 tmoxqtest::ActFromTheEventLoop(modal, [&, modal, results] {
                     resultsTitle = modal->windowTitle();
                     if (results->m_list) rows = Rows(results->m_list->model());
                     Picture(modal, "webeditor-annotate");
                     QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                 });
                 return true;
             }});
        uint8_t status = 255;
        const QStringList messages = driver.Run([&] { status = adapter.VR_Annotate(site, remote.data(), local.data(), 1); });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 0);
        QVERIFY(messages.isEmpty());
        QCOMPARE(optionsTitle, QString("Annotate"));
        QCOMPARE(resultsTitle, QString("Annotate - b.html (version 2)"));
        // Each line with the version that brought it, its event and number.
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].endsWith("|1|Add|Add|1|b"), qPrintable(rows[0]));
        QVERIFY2(rows[1].endsWith("|2|Check in|Add|2|line two"), qPrintable(rows[1]));
        adapter.SCS_Disconnect(site, status);
    }

    // The same windows opened by the stand-in editor through the library's
    // entry points, each answered by the dialog driver.
    void windowsThroughTheEditor_data() {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QString>("script");
        QTest::newRow("differences") << "differences" << "CMOXAdvancedDiffDlg\treject\n";
        QTest::newRow("annotate") << "annotate"
                                  << "CMOXAnnotateDlg\tclick Annotate\n"
                                     "Annotate - b.html (version 2)\treject\n";
    }
    void windowsThroughTheEditor() {
        QFETCH(QString, feature);
        QFETCH(QString, script);
        QVERIFY(StartSite({"file Main/src/b.html text 2 2000 b\\nline two"}, true));
        {
            CCommandAndControl_mdw adapter;
            CConnectionContext* site = ConnectHere(adapter);
            QVERIFY(site);
            QVERIFY(GetHere(adapter, site, {"b.html"}));
            uint8_t status = 0;
            adapter.SCS_Disconnect(site, status);
        }
        m_dir->write("site/b.html", "b\nline two, edited\n");
        const webeditortest::Output out =
            Host({feature, "Site", QString::fromStdString(Hfs("b.html"))}, script.toStdString());
        QCOMPARE(out.at("driver"), std::string("0"));
        QCOMPARE(out.at(feature.toStdString()), std::string("1"));
        QCOMPARE(out.at("stepsLeft"), std::string("0"));
        QCOMPARE(Messages(), std::string());
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorViewsTest)
#include "WebEditorViews_test.moc"
