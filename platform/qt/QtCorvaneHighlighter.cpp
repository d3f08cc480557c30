#include "platform/qt/QtCorvaneHighlighter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "platform/qt/QtCorvaneMime.h"

namespace TextEditor {
namespace Internal {

namespace {

constexpr int kInBlockComment = 1;

struct Entry {
    int line;
    QString key;
    QString value;
};

// The file's "key: value" lines; throws when it cannot be read.
QList<Entry> ReadEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw HighlighterException(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QList<Entry> entries;
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) throw HighlighterException(QStringLiteral("%1:%2: not a key and value").arg(path).arg(number));
        entries.append({number, line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return entries;
}

QStringList Words(const QString& value) { return value.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

bool IsOn(const QString& value) { return value == QLatin1String("yes") || value == QLatin1String("on"); }

void AddRule(Context& context, const QString& value, const QString& where) {
    const int space = value.indexOf(QLatin1Char(' '));
    bool number = false;
    const int id = value.left(space).toInt(&number);
    QRegularExpression expression(space < 0 ? QString() : value.mid(space + 1).trimmed());
    if (!number || id < 0 || id > 14 || space < 0 || !expression.isValid() || expression.pattern().isEmpty())
        throw HighlighterException(QStringLiteral("%1: bad rule \"%2\"").arg(where, value));
    expression.optimize();
    context.rules.append({id, expression});
}

void AddEntry(Context& context, const Entry& entry, const QString& path) {
    const QString where = QStringLiteral("%1:%2").arg(path).arg(entry.line);
    const QString& key = entry.key;
    if (key == QLatin1String("name") || key == QLatin1String("mimetype") || key == QLatin1String("globs")) return;
    if (key == QLatin1String("keywords")) {
        for (const QString& word : Words(entry.value)) context.keywords.insert(word);
    } else if (key == QLatin1String("types")) {
        for (const QString& word : Words(entry.value)) context.types.insert(word);
    } else if (key == QLatin1String("case-insensitive")) {
        context.caseInsensitive = IsOn(entry.value);
    } else if (key == QLatin1String("numbers")) {
        context.numbers = IsOn(entry.value);
    } else if (key == QLatin1String("line-comment") && !entry.value.isEmpty()) {
        context.lineComment = entry.value;
    } else if (key == QLatin1String("block-comment") && Words(entry.value).size() == 2) {
        context.blockCommentStart = Words(entry.value).at(0);
        context.blockCommentEnd = Words(entry.value).at(1);
    } else if ((key == QLatin1String("string") || key == QLatin1String("char")) && entry.value.size() == 1) {
        context.delimiters.append({entry.value.at(0), key == QLatin1String("string") ? 8 : 7});
    } else if (key == QLatin1String("rule")) {
        AddRule(context, entry.value, where);
    } else {
        throw HighlighterException(QStringLiteral("%1: bad entry \"%2\"").arg(where, key));
    }
}

QSharedPointer<Context> ParseDefinition(const QString& path) {
    auto context = QSharedPointer<Context>::create();
    for (const Entry& entry : ReadEntries(path)) AddEntry(*context, entry, path);
    if (context->caseInsensitive) {
        QSet<QString> lower;
        for (const QString& word : context->keywords) lower.insert(word.toLower());
        context->keywords = lower;
        lower.clear();
        for (const QString& word : context->types) lower.insert(word.toLower());
        context->types = lower;
    }
    return context;
}

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

Manager* Manager::instance() {
    static Manager manager;
    return &manager;
}

void Manager::addDefinitionPaths(const QStringList& paths) {
    for (const QString& path : paths)
        if (!m_paths.contains(path)) m_paths.append(path);
}

void Manager::registerMimeTypes() {
    m_errors.clear();
    m_idByMimeType.clear();
    m_metaData.clear();
    for (const QString& folder : m_paths) {
        const QFileInfoList files =
            QDir(folder).entryInfoList(QStringList{QStringLiteral("*.syntax")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            auto data = QSharedPointer<HighlightDefinitionMetaData>::create();
            data->m_id = file.absoluteFilePath();
            data->m_fileName = file.fileName();
            try {
                for (const Entry& entry : ReadEntries(data->m_id)) {
                    if (entry.key == QLatin1String("name")) data->m_name = entry.value;
                    if (entry.key == QLatin1String("mimetype")) data->m_mimeType = entry.value;
                    if (entry.key == QLatin1String("globs")) data->m_patterns = Words(entry.value);
                }
            } catch (const HighlighterException& e) {
                m_errors << QString::fromStdString(e.what());
                continue;
            }
            if (data->m_name.isEmpty() || data->m_mimeType.isEmpty()) {
                m_errors << QStringLiteral("%1: no name or MIME type").arg(data->m_id);
                continue;
            }
            m_metaData.insert(data->m_id, data);
            if (!m_idByMimeType.contains(data->m_mimeType)) m_idByMimeType.insert(data->m_mimeType, data->m_id);
            if (m_database) m_database->addMimeType(data->m_mimeType, data->m_patterns);
        }
    }
}

QSharedPointer<HighlightDefinition> Manager::definition(const QString& id) {
    if (!m_metaData.contains(id)) return {};
    return QSharedPointer<HighlightDefinition>::create(ParseDefinition(id));
}

void Highlighter::setDefaultContext(const QSharedPointer<Context>& context) {
    if (!context) throw HighlighterException(QStringLiteral("no context to highlight with"));
    m_context = context;
    rehighlight();
}

void Highlighter::Apply(int start, int length, int formatId) {
    const auto format = m_formats.constFind(formatId);
    if (format != m_formats.constEnd() && length > 0) setFormat(start, length, *format);
}

int Highlighter::Comment(const QString& text, int i) {
    const Context& c = *m_context;
    if (!c.lineComment.isEmpty() && text.midRef(i).startsWith(c.lineComment)) {
        Apply(i, text.size() - i, 9);
        return text.size();
    }
    if (c.blockCommentStart.isEmpty() || !text.midRef(i).startsWith(c.blockCommentStart)) return -1;
    const int end = text.indexOf(c.blockCommentEnd, i + c.blockCommentStart.size());
    if (end < 0) {
        setCurrentBlockState(kInBlockComment);
        Apply(i, text.size() - i, 9);
        return text.size();
    }
    Apply(i, end + c.blockCommentEnd.size() - i, 9);
    return end + c.blockCommentEnd.size();
}

int Highlighter::Delimited(const QString& text, int i) {
    for (const Context::Delimiter& delimiter : m_context->delimiters) {
        if (text.at(i) != delimiter.character) continue;
        int j = i + 1;
        while (j < text.size() && text.at(j) != delimiter.character) j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
        const int end = qMin(j + 1, text.size());
        Apply(i, end - i, delimiter.formatId);
        return end;
    }
    return -1;
}

int Highlighter::RuleAt(const QString& text, int i) {
    for (const Context::Rule& rule : m_context->rules) {
        const QRegularExpressionMatch match =
            rule.expression.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        if (!match.hasMatch() || match.capturedLength() == 0) continue;
        Apply(i, match.capturedLength(), rule.formatId);
        return i + match.capturedLength();
    }
    return -1;
}

int Highlighter::NumberAt(const QString& text, int i) {
    if (!m_context->numbers || !text.at(i).isDigit() || (i > 0 && IsWordCharacter(text.at(i - 1)))) return -1;
    static const QRegularExpression number(
        QStringLiteral("(0[xX][0-9A-Fa-f]+)|(\\d+\\.\\d*(?:[eE][+-]?\\d+)?|\\d+[eE][+-]?\\d+)|(\\d+)"));
    const QRegularExpressionMatch match =
        number.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
    if (!match.hasMatch()) return -1;
    Apply(i, match.capturedLength(), match.capturedLength(1) ? 5 : match.capturedLength(2) ? 6 : 4);
    return i + match.capturedLength();
}

int Highlighter::WordAt(const QString& text, int i) {
    if (!IsWordCharacter(text.at(i))) return -1;
    int j = i;
    while (j < text.size() && IsWordCharacter(text.at(j))) ++j;
    const QString word = m_context->caseInsensitive ? text.mid(i, j - i).toLower() : text.mid(i, j - i);
    if (m_context->keywords.contains(word))
        Apply(i, j - i, 2);
    else if (m_context->types.contains(word))
        Apply(i, j - i, 3);
    return j;
}

void Highlighter::highlightBlock(const QString& text) {
    setCurrentBlockState(0);
    if (!m_context) return;
    int i = 0;
    if (previousBlockState() == kInBlockComment) {
        const int end = text.indexOf(m_context->blockCommentEnd);
        if (end < 0) {
            Apply(0, text.size(), 9);
            setCurrentBlockState(kInBlockComment);
            return;
        }
        i = end + m_context->blockCommentEnd.size();
        Apply(0, i, 9);
    }
    while (i < text.size()) {
        int next = Comment(text, i);
        if (next < 0) next = Delimited(text, i);
        if (next < 0) next = RuleAt(text, i);
        if (next < 0) next = NumberAt(text, i);
        if (next < 0) next = WordAt(text, i);
        i = next > i ? next : i + 1;
    }
}

}  // namespace Internal
}  // namespace TextEditor
