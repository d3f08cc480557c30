// Our stand-in for the syntax highlighting of the maker's Qt add-on
// framework: a process-wide definition manager over folders of language
// definitions, the parsed definitions and a QSyntaxHighlighter engine that
// colours a document by them with one character format per format id.
//
// Format ids: 0 normal, 1 visual white space, 2 keyword, 3 data type,
// 4 decimal, 5 base-N number, 6 float, 7 character, 8 string, 9 comment,
// 10 alert, 11 error, 12 function, 13 region marker, 14 others.
//
// A definition is a text file "NAME.syntax" of "key: value" lines (blank
// lines and lines starting with "#" are skipped):
//
//   name: Java                       shown name (required)
//   mimetype: text/x-java            its MIME type (required)
//   globs: *.java *.jav              file-name patterns of the type
//   keywords: class public ...       words of id 2
//   types: int boolean ...           words of id 3
//   case-insensitive: yes            words compared without case
//   line-comment: //                 id 9 to the end of the line
//   block-comment: /* */             id 9 between the two, across lines
//   string: "                        id 8 up to the same delimiter ("\" escapes)
//   char: '                          id 7 likewise
//   numbers: yes                     0x... id 5, 1.5 and 1e3 id 6, others id 4
//   rule: 14 #\s*\w+                 an id and a regular expression, tried
//                                    in order at each place before numbers
//                                    and words
//
// Registration reads only the name, the MIME type and the globs; a file
// without a name or a MIME type is a registration error. Any other fault
// (an unknown key, a bad rule) shows when the definition is parsed, which
// throws HighlighterException.
#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <stdexcept>

namespace Core {
class MimeDatabase;
}

namespace TextEditor {

class SyntaxHighlighter : public QSyntaxHighlighter {
public:
    explicit SyntaxHighlighter(QTextDocument* document = nullptr) : QSyntaxHighlighter(document) {}
};

namespace Internal {

class HighlighterException : public std::runtime_error {
public:
    explicit HighlighterException(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// What a definition says, ready for the engine.
class Context {
public:
    struct Rule {
        int formatId;
        QRegularExpression expression;
    };
    struct Delimiter {
        QChar character;
        int formatId;
    };

    QSet<QString> keywords;
    QSet<QString> types;
    bool caseInsensitive = false;
    QString lineComment;
    QString blockCommentStart;
    QString blockCommentEnd;
    QList<Delimiter> delimiters;
    bool numbers = false;
    QList<Rule> rules;
};

class HighlightDefinition {
public:
    explicit HighlightDefinition(QSharedPointer<Context> context) : m_context(std::move(context)) {}
    QSharedPointer<Context> initialContext() const { return m_context; }

private:
    QSharedPointer<Context> m_context;
};

class HighlightDefinitionMetaData {
public:
    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString fileName() const { return m_fileName; }
    QString mimeType() const { return m_mimeType; }
    QStringList patterns() const { return m_patterns; }

private:
    friend class Manager;
    QString m_id;        // the file's absolute path
    QString m_name;
    QString m_fileName;  // the file's name within its folder
    QString m_mimeType;
    QStringList m_patterns;
};

class Manager {
public:
    static Manager* instance();

    // Folders searched for "*.syntax" files, in the order added (once each).
    void addDefinitionPaths(const QStringList& paths);
    // The database registration fills; not owned.
    void setMimeDatabase(Core::MimeDatabase* database) { m_database = database; }
    // Reads every definition's metadata again and registers its MIME type
    // and globs; the problems found are in errorString().
    void registerMimeTypes();
    QString errorString() const { return m_errors.join(QLatin1Char('\n')); }
    QString definitionIdByMimeType(const QString& mimeType) const { return m_idByMimeType.value(mimeType); }
    // Parses the definition; null for an unknown id; throws
    // HighlighterException when the file cannot be read or parsed.
    QSharedPointer<HighlightDefinition> definition(const QString& id);
    QSharedPointer<HighlightDefinitionMetaData> definitionMetaData(const QString& id) const {
        return m_metaData.value(id);
    }

private:
    Manager() = default;

    QStringList m_paths;
    Core::MimeDatabase* m_database = nullptr;
    QStringList m_errors;
    QHash<QString, QString> m_idByMimeType;
    QHash<QString, QSharedPointer<HighlightDefinitionMetaData>> m_metaData;
};

class Highlighter : public TextEditor::SyntaxHighlighter {
public:
    explicit Highlighter(QTextDocument* document = nullptr) : SyntaxHighlighter(document) {}

    // The format of text classified under the id (0 to 14).
    void configureFormat(int formatId, const QTextCharFormat& format) { m_formats.insert(formatId, format); }
    // Starts highlighting the attached document; throws HighlighterException
    // for a null context.
    void setDefaultContext(const QSharedPointer<Context>& context);

protected:
    void highlightBlock(const QString& text) override;

private:
    void Apply(int start, int length, int formatId);
    // Each returns the end of what it coloured at i, or -1 when nothing starts there.
    int Comment(const QString& text, int i);
    int Delimited(const QString& text, int i) ;
    int RuleAt(const QString& text, int i);
    int NumberAt(const QString& text, int i);
    int WordAt(const QString& text, int i);

    QHash<int, QTextCharFormat> m_formats;
    QSharedPointer<Context> m_context;
};

}  // namespace Internal
}  // namespace TextEditor
