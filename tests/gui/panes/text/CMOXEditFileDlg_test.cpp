// The modal view and edit file dialog: its titles and help aliases, and a
// close by the window's own close button over an edited text, which asks
// the save question (Yes saves and closes, No closes and leaves the file,
// Cancel keeps the dialog and the edits); a close the pane asked for does not
// ask again.
#include "gui/panes/text/CMOXEditFileDlg.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Reaches the protected help alias.
class Dialog : public CMOXEditFileDlg {
public:
    using CMOXEditFileDlg::CMOXEditFileDlg;
    using CMOXEditFileDlg::GetF1HelpAlias;
};

// A file that cannot be opened gives "<missing>" instead of an empty array, so a comparison tells
// a lost file from an emptied one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so the columns fetched in a test must match the names and types added there.
class CMOXEditFileDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix which name wins. A given title replaces the whole caption, prefix included;
    // otherwise editing prefers the local path and falls back to the repository path, while
    // viewing shows the repository path even when a local one is given. The help alias depends on
    // readOnly alone, so the row titled "Mine" still expects "ViewFile".
    void titles_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("alias");
        QTest::newRow("view, nothing") << true << false << QString() << QString() << "View File" << "ViewFile";
        QTest::newRow("view, item and local file")
            << true << true << "/tmp/x.c" << QString() << "View File: Demo/src/main.c" << "ViewFile";
        QTest::newRow("edit, local file and item")
            << false << true << "/work/src/main.c" << QString() << "Edit File: /work/src/main.c" << "EditFile";
        QTest::newRow("edit, item only") << false << true << QString() << QString()
                                         << "Edit File: Demo/src/main.c" << "EditFile";
        QTest::newRow("a title") << true << true << "/tmp/x.c" << "Mine" << "Mine" << "ViewFile";
    }
    void titles() {
        QFETCH(bool, readOnly);
        QFETCH(bool, withItem);
        QFETCH(QString, local);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFETCH(QString, alias);
        // Declared before the dialog, which gets its address, so that it outlives the dialog.
        // Folder and name join with a slash: "Demo/src" and "main.c" are expected as
        // "Demo/src/main.c".
        CMOXFileListObj item;
        item.m_repositoryPath = "Demo/src";
        item.m_name = "main.c";
        Dialog dialog(nullptr, nullptr, readOnly, CZQString("Demo"), withItem ? &item : nullptr,
                      CZQStringFromQString(local), false, CZQFile::fbNone, nullptr, CZQStringFromQString(title));
        QCOMPARE(dialog.windowTitle(), expected);
        QCOMPARE(ToQString(dialog.GetF1HelpAlias()), alias);
        QVERIFY(dialog.isModal());
    }

    // Only Yes may change the disk: the file starts as "one\n" and the edit appends "added", so
    // every other row expects the starting bytes.
    void closingAnEditedText_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("Yes saves") << "&Yes" << true << QByteArray("one\nadded");
        QTest::newRow("No leaves the file") << "&No" << true << QByteArray("one\n");
        QTest::newRow("Cancel keeps it open") << "&Cancel" << false << QByteArray("one\n");
    }
    void closingAnEditedText() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, file);
        // Each row gets its own folder, so the bytes written by the Yes row cannot reach the next
        // one.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.txt"));
        {
            // The inner scope closes the file, which flushes its bytes before the dialog works on
            // the path.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("one\n");
        }
        CMOXClientDoc doc;
        CMOXEditFileDlg dialog(nullptr, &doc, false, CZQString(), nullptr, CZQStringFromQString(path), false,
                               CZQFile::fbNone, nullptr, CZQString());
        // The test hands over the text itself, equal to the bytes on disk, so the insertion below
        // is the only difference between editor and file.
        dialog.GetPane()->setText(QStringLiteral("one\n"));
        // textCursor() returns a copy: inserting through it edits the document.
        QTextCursor cursor = dialog.GetPane()->m_texteditViewer->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("added"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // It opens on the text, not in the find field.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.GetPane()->m_texteditViewer));
        // The window's close button: a close event without the pane's request.
        tmoxqtest::Driver driver({tmoxqtest::Answer(answer)});
        // QWidget::close is not virtual, so the cast picks the base class's close whatever the
        // dialog declares.
        const QStringList messages = driver.Run([&] { static_cast<QWidget&>(dialog).close(); });
        QCOMPARE(messages, QStringList{"Changes have been made. Do you want to save the changes?"});
        QCOMPARE(dialog.isVisible(), !closes);
        QCOMPARE(ReadAll(path), file);
        // Only the Cancel row gets here, with the dialog still open and the edit still in it.
        if (!closes) {
            QVERIFY(dialog.GetPane()->m_texteditViewer->toPlainText().endsWith("added"));
            // A close the pane asks for does not ask again.
            const QStringList none = tmoxqtest::Driver({}).Run([&] { dialog.close(); });
            QCOMPARE(none, QStringList());
            QVERIFY(!dialog.isVisible());
            // Closing without a question must not save silently either: the file still holds
            // "one\n".
            QCOMPARE(ReadAll(path), file);
        }
    }
};

TMOX_QTEST_CLASS(CMOXEditFileDlgTest)
#include "CMOXEditFileDlg_test.moc"
