// File lists shown in one-line fields: every item's path, whole or cut to
// the field's width, repository items by the rules of each form.
#include <QtTest>

#include <QLineEdit>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRDialog.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// Items written "R:path" for a repository and "F:path|name" for a file.
void Fill(CMOXFileList& list, const QStringList& items) {
    for (const QString& spec : items) {
        auto* item = new CMOXFileListObj;
        // Cutting off the two-character tag leaves the path and, after the bar, the name:
        // "F:$/p|a.c" gives "$/p" and "a.c". A repository has no bar, so value(1) yields an empty
        // name instead of reading past the list.
        const QStringList parts = spec.mid(2).split(QLatin1Char('|'));
        if (spec.startsWith(QLatin1String("R:"))) item->m_flags |= CMOXFileListObj::kFlagRepository;
        item->m_repositoryPath = CZQString(parts.value(0).toUtf8().constData());
        item->m_name = CZQString(parts.value(1).toUtf8().constData());
        // QVERIFY returns from Fill alone, so a refused item ends the filling and the calling test
        // goes on with a shorter list, already marked as failed.
        QVERIFY(list.AddMOXFileListObjToList(item, false, false));
    }
}

}  // namespace

class FileListFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void wholeList_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("one repository") << QStringList{"R:$/proj"} << "$/proj";
        // A repository gives no text of its own here once a file stands beside it, while the row
        // above shows that a lone one does.
        QTest::newRow("a repository among two") << QStringList{"R:$/proj", "F:$/proj|a.c"} << "$/proj/a.c";
        QTest::newRow("two files") << QStringList{"F:$/p|a.c", "F:$/q|b.c"} << "$/p/a.c, $/q/b.c";
        QTest::newRow("no repository path") << QStringList{"F:|a.c"} << "a.c";
        // An empty list leaves the field as it was, so the text set before the call is expected
        // back.
        QTest::newRow("empty list") << QStringList() << "before";
    }
    void wholeList() {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        CMOXFileList list;
        Fill(list, items);
        CMOXDialog dialog(nullptr);
        QLineEdit edit(QStringLiteral("before"));
        // Far narrower than the paths, so a match shows that this form does not cut its text to
        // the field.
        edit.resize(20, 20);
        dialog.PopulateFileListToEditor(&list, &edit);
        QCOMPARE(edit.text(), text);
        // The start of a long path must be in view. The empty list is left out because the
        // untouched field keeps its cursor behind "before".
        if (!items.isEmpty()) QCOMPARE(edit.cursorPosition(), 0);
        // A null list must change nothing, so the text of the first call is still expected.
        dialog.PopulateFileListToEditor(nullptr, &edit);
        QCOMPARE(edit.text(), text);
    }

    void cutToFit_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("omit");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repository");
        QTest::newRow("repository shown") << QStringList{"R:$/proj", "F:$/proj|a.c"} << false << false
                                          << "$/proj, $/proj/a.c" << true;
        // Omitting the repository takes it out of the text, yet its presence is still reported.
        QTest::newRow("repository omitted") << QStringList{"R:$/proj", "F:$/proj|a.c"} << true << false
                                            << "$/proj/a.c" << true;
        // With the dialog's flag set, the repository is shown but the caller's variable keeps its
        // false.
        QTest::newRow("flag keeps the report") << QStringList{"R:$/proj"} << false << true << "$/proj" << false;
        // A file without a repository path keeps the slash here, "/b.c", where the whole list form
        // gives "b.c".
        QTest::newRow("files only") << QStringList{"F:$/p|a.c", "F:|b.c"} << false << false << "$/p/a.c, /b.c"
                                    << false;
    }
    void cutToFit() {
        QFETCH(QStringList, items);
        QFETCH(bool, omit);
        QFETCH(bool, flag);
        QFETCH(QString, text);
        QFETCH(bool, repository);
        CMOXFileList list;
        Fill(list, items);
        QLineEdit edit;
        edit.resize(600, 20);
        CVRDialog lists(flag);
        bool containsRepository = false;
        lists.BuildAndSetFileListForDisplay(&edit, &list, &containsRepository, omit);
        QCOMPARE(edit.text(), text);
        QCOMPARE(containsRepository, repository);
    }

    // A field exactly as wide as the text holds it whole; one pixel less cuts it.
    void fieldWidth_data() {
        QTest::addColumn<int>("less");
        QTest::addColumn<bool>("whole");
        QTest::newRow("at the width") << 0 << true;
        QTest::newRow("one pixel less") << 1 << false;
    }
    void fieldWidth() {
        QFETCH(int, less);
        QFETCH(bool, whole);
        CMOXFileList list;
        Fill(list, {"F:$/project/sources|a-rather-long-file-name.cpp"});
        QWidget form;  // a field inside a form, as in the dialogs
        // The form owns the field and deletes it when the test ends, hence the reference without a
        // delete.
        auto& edit = *new QLineEdit(&form);
        const QString full = QStringLiteral("$/project/sources/a-rather-long-file-name.cpp");
        edit.resize(edit.fontMetrics().boundingRect(full).width() - less, 20);
        CVRDialog lists;
        // The report on repositories is optional, so null is passed for it.
        lists.BuildAndSetFileListForDisplay(&edit, &list, nullptr, false);
        QCOMPARE(edit.text() == full, whole);
        if (!whole) QVERIFY(edit.text().endsWith(QStringLiteral("...")));
    }
};
TMOX_QTEST_CLASS(FileListFieldsTest)

#include "FileListFields_test.moc"
