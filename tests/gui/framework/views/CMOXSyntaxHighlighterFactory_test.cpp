// The syntax highlighter factory over the definitions beside the program:
// enablement by the user's options and the file size, the lookup by suffix,
// styles by definition name, colours in a document, and the error log.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <typeinfo>

#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "support/qt/QtTestMain.h"

TMOX_QTEST_APPLICATION(CMOXApplication)

namespace {

using Factory = CMOXSyntaxHighlighterFactory;

// The folder is asked for at each call, so once initTestCase has redirected it, paths lead into
// the temporary copy.
QString FolderFile(const QString& name) { return Factory::DefinitionFolder() + QLatin1Char('/') + name; }

// A short write counts as failure. The file is closed, and so flushed, when the function returns,
// which lets a factory made right afterwards read the full text.
bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A missing log reads as no lines, so tests can count entries without caring whether the file
// exists. Empty parts are dropped because the line break after the last entry would otherwise
// count as one more.
QStringList LogLines() {
    QFile log(FolderFile(QStringLiteral("errors.log")));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The colour the highlighter gave the first occurrence of a word.
QColor ColourOf(QTextDocument& document, const QString& word) {
    // The search is case-sensitive and stops at the first block that has the word, so a test word
    // must occur first where its colour is meant. The colours come from the layout's format
    // ranges, where a highlighter puts them; the document's own character formats do not hold
    // them.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const int at = block.text().indexOf(word);
        if (at < 0) continue;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start <= at && at < range.start + range.length) return range.format.foreground().color();
        // Found but not covered by a range gives the same invalid colour as a word that is
        // missing. A test that expects no colour therefore has to be sure that the word is in the
        // text.
        return QColor();
    }
    return QColor();
}

// Each part of the sample is there for one look: a comment running over two lines, a line comment,
// a keyword, a type, a hexadecimal and a decimal number, and a string with an escaped quote in it.
const char kJava[] =
    "package demo;\n"
    "/* A class\n   over two lines */\n"
    "public class Hello {\n"
    "    // says hello\n"
    "    int count = 0x1F + 42;\n"
    "    String text = \"hi \\\" there\";\n"
    "}\n";

}  // namespace

class CMOXSyntaxHighlighterFactoryTest : public QObject {
    Q_OBJECT

private slots:
    // The definitions beside the program are shared by every test program
    // of the build folder, and every factory they make rewrites the log
    // there: this class works on a copy of its own.
    void initTestCase() {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/syntaxhighlighting");
        // The default folder is checked before it is replaced, as no later test sees it.
        QCOMPARE(Factory::DefinitionFolder(), beside);
        QVERIFY(m_folder.isValid());
        const QStringList definitions = QDir(beside).entryList({QStringLiteral("*.syntax")}, QDir::Files);
        QVERIFY(!definitions.isEmpty());
        // Just the definitions are copied, not a log that may lie beside them, so the first test
        // starts without old entries.
        for (const QString& name : definitions)
            QVERIFY(QFile::copy(beside + QLatin1Char('/') + name, m_folder.filePath(name)));
        Factory::SetDefinitionFolder(m_folder.path());
    }
    // The folder is a setting of the class and not of one factory, so it would outlast these
    // tests. It is reset while the temporary directory still exists.
    void cleanupTestCase() { Factory::SetDefinitionFolder(QString()); }

    // Runs after each test function. A definition left behind would be picked up by the next
    // factory, and an old log would spoil the line counts.
    void cleanup() {
        for (const char* name : {"broken.syntax", "bad.syntax", "errors.log"}) QFile::remove(FolderFile(QLatin1String(name)));
    }

    void enablementFollowsTheOptionsAndTheSize() {
        // The size is in bytes but the limit in kilobytes, and the option is the enum's value as
        // an int.
        struct Row {
            int64_t size;
            int option;
            bool use;
            bool check;
            int64_t maxKilobytes;
            bool enabled;
        };
        // A limit of 2 means 2 x 1024 = 2048 bytes and is itself excluded: 2047 passes, 2048 does
        // not, and with a limit of 0 even an empty file fails. Option 0 follows the user's switch,
        // option 1 overrides it but still obeys the size check (100 passes, 2048 fails), and
        // option 2 refuses although the switch is on.
        const Row rows[] = {
            {2047, 0, true, true, 2, true},   {2048, 0, true, true, 2, false}, {2048, 0, true, false, 2, true},
            {100, 0, false, true, 2, false},  {100, 1, false, true, 2, true},  {2048, 1, false, true, 2, false},
            {100, 2, true, false, 2, false},  {0, 0, true, true, 0, false},
        };
        CMOXClientDoc document;
        Factory factory(&document);
        for (const Row& row : rows) {
            // One factory serves all rows while the options change under it, so it has to read
            // them at each question and not keep what it saw when it was made.
            CMOXBaseUserOptions& options = document.GetUserOptions();
            options.SetViewerEditorUseSyntaxHighlighting(row.use);
            options.SetViewerEditorSyntaxHighlightingFileSizeCheck(row.check);
            options.SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(row.maxKilobytes);
            const auto option = static_cast<Factory::enumUseClientDocEnabledOption>(row.option);
            QCOMPARE(factory.IsSyntaxHighlightingEnabled(row.size, option), row.enabled);
            // A disabled highlighting shows as a null pointer. Otherwise the caller owns the
            // highlighter, hence the delete, which does nothing on null.
            CMOXSyntaxHighlighter* highlighter = factory.GetHighlighterForFilename(CZQString("a.java"), row.size, option);
            QCOMPARE(highlighter != nullptr, row.enabled);
            delete highlighter;
        }
        // Without a document there are no options to read, and the answer is no even for the
        // option that ignores them.
        Factory orphan(nullptr);
        QVERIFY(!orphan.IsSyntaxHighlightingEnabled(0, Factory::eIgnoreClientDocEnabled));
    }

    void definitionsAreFoundBySuffix() {
        CMOXClientDoc document;
        Factory factory(&document);
        QCOMPARE(factory.GetDefinitionPaths(), QStringList{m_folder.path()});
        struct Row {
            const char* file;
            const char* mime;
            const char* name;
        };
        // The path before a name plays no part in the lookup. Names with an unknown suffix,
        // without a dot or without any text end up with an empty MIME type.
        const Row rows[] = {{"src/Main.java", "text/x-java", "Java"}, {"core.cpp", "text/x-c++src", "C++"},
                            {"page.htm", "text/html", "HTML"},       {"style.css", "text/css", "CSS"},
                            {"build.xml", "application/xml", "XML"}, {"Makefile", "", ""},
                            {"notes.txt", "", ""},                   {"", "", ""}};
        for (const Row& row : rows) {
            QCOMPARE(factory.GetMimeTypeFromFileName(CZQString(row.file)).type(), QLatin1String(row.mime));
            std::unique_ptr<CMOXSyntaxHighlighter> highlighter(
                factory.GetHighlighterForFilename(CZQString(row.file), 10, Factory::eIgnoreClientDocEnabled));
            // A file without a definition still gets a highlighter, just one with a null
            // definition and an empty name; null is kept for switched off highlighting. Callers
            // must therefore check the definition and not the pointer to learn whether a language
            // was found.
            QVERIFY(highlighter);
            QCOMPARE(highlighter->GetDefinitionName(), QLatin1String(row.name));
            QCOMPARE(highlighter->GetDefinition().isNull(), !*row.name);
        }
    }

    void aNameWithoutADotIsProbedAsStarDot() {
        // The file name is borrowed from the list cleanup() removes; the content is well formed,
        // which the empty log at the end confirms. It has to be written before the factory is
        // made, as the factory registers the definitions when constructed.
        QVERIFY(WriteFile(FolderFile(QStringLiteral("broken.syntax")),
                          "name: Dotless\nmimetype: text/x-dotless\nglobs: *.\n"));
        CMOXClientDoc document;
        Factory factory(&document);
        // With no dot the suffix is empty, so the pattern looked up is the bare star and dot that
        // this definition claims. A name with a suffix must not fall into it, as the next check
        // shows.
        QCOMPARE(factory.GetMimeTypeFromFileName(CZQString("Makefile")).type(), QStringLiteral("text/x-dotless"));
        QCOMPARE(factory.GetMimeTypeFromFileName(CZQString("Main.java")).type(), QStringLiteral("text/x-java"));
        QVERIFY(LogLines().isEmpty());
    }

    void styleByDefinitionName() {
        struct Row {
            const char* name;
            const std::type_info& style;
        };
        // The name has to match exactly: in lower case, java gets the default style, as does an
        // empty name.
        const Row rows[] = {{"Java", typeid(CMOXJavaSyntaxHighlighterStyle)},
                            {"CSS", typeid(CMOXCSSSyntaxHighlighterStyle)},
                            {"XML", typeid(CMOXXMLSyntaxHighlighterStyle)},
                            {"HTML", typeid(CMOXHTMLSyntaxHighlighterStyle)},
                            {"java", typeid(CMOXSyntaxHighlighterDefaultStyle)},
                            {"", typeid(CMOXSyntaxHighlighterDefaultStyle)}};
        for (const Row& row : rows) {
            std::unique_ptr<CMOXSyntaxHighlighterDefaultStyle> style(
                Factory::GetHighlighterStyleForDefinitionName(QLatin1String(row.name)));
            // typeid on the object behind the pointer gives its real class, so a default style
            // returned for Java would be noticed although the pointer type is the same.
            QVERIFY2(typeid(*style) == row.style, row.name);
        }
        const CMOXJavaSyntaxHighlighterStyle java;
        QCOMPARE(java.FormatForId3.foreground().color(), QColor(127, 0, 127));
        QCOMPARE(java.FormatForId3.property(QTextFormat::FontWeight).toInt(), 60);
        // This format sets no foreground at all, which leaves such text in the view's own colour;
        // setting black would look the same just on a light background.
        QVERIFY(!java.FormatForId0.hasProperty(QTextFormat::ForegroundBrush));
        const CMOXHTMLSyntaxHighlighterStyle html;
        QCOMPARE(html.FormatForId5.foreground().color(), QColor(128, 0, 0));
        QCOMPARE(html.FormatForId2.foreground().color(), QColor(Qt::blue));
    }

    void aJavaFileIsColoured() {
        CMOXClientDoc document;
        CMOXClientCacheManager cache(&document);
        CVRQFileTextEdit view;
        view.resize(420, 260);
        view.setPlainText(QString::fromUtf8(kJava));
        // The highlighter is declared after the view and so destroyed before it, while the
        // document it worked on still exists. The factory comes from the cache manager here, and
        // the option follows the user's options, which the test leaves as a new document has them.
        std::unique_ptr<CMOXSyntaxHighlighter> highlighter(cache.GetSyntaxHighlighterFactory().GetHighlighterForFilename(
            CZQString("Hello.java"), sizeof kJava, Factory::eUseClientDocEnabled));
        QVERIFY(highlighter);
        highlighter->PerformHighlighting(view.document());
        QTextDocument& text = *view.document();
        QCOMPARE(ColourOf(text, QStringLiteral("public")), QColor(128, 128, 0));
        QCOMPARE(ColourOf(text, QStringLiteral("int")), QColor(127, 0, 127));
        // These words stand on the second line of the comment, in another text block than its
        // opening, so the colour proves that the state is carried from block to block.
        QCOMPARE(ColourOf(text, QStringLiteral("over two")), QColor(0, 128, 0));
        QCOMPARE(ColourOf(text, QStringLiteral("says hello")), QColor(0, 128, 0));
        QCOMPARE(ColourOf(text, QStringLiteral("0x1F")), QColor(Qt::blue));
        QCOMPARE(ColourOf(text, QStringLiteral("42")), QColor(Qt::blue));
        // The word follows an escaped quote. If that quote ended the string, the word would lose
        // the string colour.
        QCOMPARE(ColourOf(text, QStringLiteral("there")), QColor(163, 21, 21));
        // The class name is an ordinary identifier and gets no format. The comment has the word in
        // lower case, so the case-sensitive search does not stop there.
        QCOMPARE(ColourOf(text, QStringLiteral("Hello")), QColor());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture is stored for a person to look at; the test checks just that it could be
        // saved.
        QVERIFY(view.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("file-view-java.png"))));
    }

    void registrationErrorsAreLoggedOnceAndParseErrorsAccumulate() {
        // Two different failures: this definition lacks a MIME type and is refused at
        // registration, while the next one registers well and fails later, when its rule is
        // parsed.
        QVERIFY(WriteFile(FolderFile(QStringLiteral("broken.syntax")), "name: Broken\nglobs: *.brk\n"));
        QVERIFY(WriteFile(FolderFile(QStringLiteral("bad.syntax")),
                          "name: Bad\nmimetype: text/x-bad\nglobs: *.bad\nrule: 99 x\n"));
        CMOXClientDoc document;
        { Factory first(&document); }
        Factory factory(&document);
        QStringList lines = LogLines();
        // The first factory, already gone, logged the same refusal. One line and not two shows
        // that a new factory starts the log afresh.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QLatin1String("broken.syntax: no name or MIME type")));
        // exactMatch covers the whole line: a date with a four digit year, a twelve hour time with
        // AM or PM, and three spaces before the message.
        QVERIFY(QRegExp(QStringLiteral("--- \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M ---   .*")).exactMatch(lines.first()));
        // The failed parse is not remembered, so each request tries and logs again. The
        // highlighter comes back with the name but a null definition, and highlighting with it
        // must still be harmless.
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<CMOXSyntaxHighlighter> highlighter(
                factory.GetHighlighterForFilename(CZQString("x.bad"), 1, Factory::eIgnoreClientDocEnabled));
            QVERIFY(highlighter->GetDefinition().isNull());
            QCOMPARE(highlighter->GetDefinitionName(), QStringLiteral("Bad"));
            QTextDocument text(QStringLiteral("x x"));
            highlighter->PerformHighlighting(&text);
        }
        lines = LogLines();
        // One line from registration plus two from the loop: parse errors are appended, whereas
        // making a factory starts the file over.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).endsWith(QStringLiteral("Error parsing language file: ") + FolderFile(QStringLiteral("bad.syntax"))));
    }

    void aDefinitionThatFailsToStartIsDroppedAndLogged() {
        CMOXSyntaxHighlighter highlighter;
        highlighter.SetDefinitionFileName(QStringLiteral("empty.syntax"));
        // The definition is built by hand around a null pointer, so it exists but has nothing to
        // start with. No factory takes part: the highlighter itself has to notice, drop the
        // definition and log the file name it was given.
        highlighter.SetDefinition(QSharedPointer<TextEditor::Internal::HighlightDefinition>::create(nullptr));
        QTextDocument text(QStringLiteral("anything"));
        highlighter.PerformHighlighting(&text);
        QVERIFY(highlighter.GetDefinition().isNull());
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QLatin1String("Error parsing language file: empty.syntax")));
        // An empty message must neither add an entry nor wipe the one already there.
        Factory::WriteToErrorLog(QString(), false);
        QCOMPARE(LogLines().size(), 1);
    }

private:
    // As a member the directory lives through all the test functions, and it is deleted from disk
    // with the test object.
    QTemporaryDir m_folder;
};
TMOX_QTEST_CLASS(CMOXSyntaxHighlighterFactoryTest)

#include "CMOXSyntaxHighlighterFactory_test.moc"
