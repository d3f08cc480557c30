// Our stand-in for the MIME database of the maker's Qt add-on framework, as
// far as the syntax highlighting needs it: MIME types with glob patterns,
// kept in the order they were added.
#pragma once

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

namespace Core {

class MimeGlobPattern {
public:
    // The pattern as a wildcard expression ("*.java").
    explicit MimeGlobPattern(const QString& pattern);
    const QRegExp& regExp() const { return m_regExp; }

private:
    QRegExp m_regExp;
};

class MimeType {
public:
    MimeType() = default;
    MimeType(const QString& type, const QStringList& globs);

    bool isNull() const { return m_type.isEmpty(); }
    const QString& type() const { return m_type; }
    const QList<MimeGlobPattern>& globPatterns() const { return m_globPatterns; }

private:
    QString m_type;
    QList<MimeGlobPattern> m_globPatterns;
};

class MimeDatabase {
public:
    MimeDatabase() = default;
    MimeDatabase(const MimeDatabase&) = delete;
    MimeDatabase& operator=(const MimeDatabase&) = delete;

    // A type already present keeps its place and gains the new patterns.
    void addMimeType(const QString& type, const QStringList& globs);
    // In the order the types were first added.
    const QList<MimeType>& mimeTypes() const { return m_types; }

private:
    QList<MimeType> m_types;
};

}  // namespace Core
