#include "platform/qt/QtCorvaneMime.h"

namespace Core {

MimeGlobPattern::MimeGlobPattern(const QString& pattern)
    : m_regExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard) {}

MimeType::MimeType(const QString& type, const QStringList& globs) : m_type(type) {
    for (const QString& glob : globs) m_globPatterns.append(MimeGlobPattern(glob));
}

void MimeDatabase::addMimeType(const QString& type, const QStringList& globs) {
    for (MimeType& known : m_types) {
        if (known.type() != type) continue;
        QStringList all;
        for (const MimeGlobPattern& pattern : known.globPatterns()) all << pattern.regExp().pattern();
        known = MimeType(type, all + globs);
        return;
    }
    m_types.append(MimeType(type, globs));
}

}  // namespace Core
