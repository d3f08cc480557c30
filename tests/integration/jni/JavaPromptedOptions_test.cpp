// The options a Java host's file commands start from and end with: the
// user's saved dialog defaults, read again for every call (what the user
// saved after the IDE connected holds), and a folder the user asked to get
// recursively stays a folder, its subfolders' files fetched.
#include <QtTest>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "records/CMOXDialogDefaults.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

class JavaPromptedOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // The settings file says one thing, the document read at connect time
    // the other: the call answers with the settings file's.
    void savedDefaultsAreReadAgain_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("force fetch saved on") << true;
        QTest::newRow("force fetch saved off") << false;
    }
    void savedDefaultsAreReadAgain() {
        QFETCH(bool, saved);
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CMOXClientDoc& doc = adapter.GetContext()->GetDocument();
        CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kGetForceFetch, saved ? 1 : 0);
        doc.GetUserOptions().SetDialogDefaults(defaults);
        QVERIFY(doc.SaveUserOptions());
        defaults.SetValue(CMOXDialogDefaults::kGetForceFetch, saved ? 0 : 1);
        doc.GetUserOptions().SetDialogDefaults(defaults);

        bool forceFetch = !saved, makeWritable = false;
        CZQStringList dateNames, writableNames;
        FileDate fileDate{};
        WritableFileOperation writable{};
        QCOMPARE(int(adapter.jniZazoGetGetOptions(forceFetch, makeWritable, dateNames, fileDate, writableNames,
                                                  writable)),
                 0);
        QCOMPARE(forceFetch, saved);
        dateNames.EmptyListAndDeleteContents();
        writableNames.EmptyListAndDeleteContents();
    }

    // Get of the project folder, Recursive ticked in the get dialog: the
    // folder is taken as a folder and the subfolder's file arrives.
    void recursiveFolderGetKeepsTheFolder() {
        javahost::JavaRun run;
        QVERIFY(run.Start({"repo Demo/src/sub", "file Demo/src/sub/c.txt text 1 0 see\\n"}));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZQStringList folders;
        folders.AddStringToList(CZQString::fromUTF8(run.Folder().toUtf8().constData()));
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([](CZazoGetFilesDlg& shown) {
            if (!shown.m_checkRecursive->isEnabled()) return shown.reject();
            shown.m_checkRecursive->setChecked(true);
            shown.m_buttonOK->click();
        })});
        uint8_t status = 255;
        driver.Run([&] { status = adapter.jniZazoGet(nullptr, folders, true, true); });
        QVERIFY(driver.Done());
        folders.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 0);
        QVERIFY(QFile::exists(run.Folder() + "/a.txt"));
        QVERIFY2(QFile::exists(run.Folder() + "/sub/c.txt"), "the subfolder's file was not fetched");
    }

    // The remove-repository prompt: Cancel stops with 15; a dialog ended
    // with any other result but OK ends the call with 0, nothing removed.
    void removeRepositoryPromptResults_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::newRow("cancelled") << 0 << 15;
        QTest::newRow("another result") << 2 << 0;
    }
    void removeRepositoryPromptResults() {
        QFETCH(int, result);
        QFETCH(int, status);
        javahost::JavaRun run;
        QVERIFY(run.Start());
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        bool shown = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoRemoveFilesReposDlg>([&](CZazoRemoveFilesReposDlg& dialog) {
            shown = true;
            dialog.done(result);
        })});
        uint8_t got = 255;
        driver.Run([&] { got = adapter.jniZazoRemoveRepository(nullptr, "Demo", "Demo/src", "gone", true); });
        QVERIFY(driver.Done());
        QVERIFY(shown);
        QCOMPARE(int(got), status);
    }
};

TMOX_QTEST_CLASS(JavaPromptedOptionsTest)
#include "JavaPromptedOptions_test.moc"
