// The escaping of cells that lists write to reports: a comma-separated cell
// in double quotes with its quotes doubled, an HTML cell with "&", "<" and
// ">" replaced by their entities.
#pragma once

#include <QLatin1Char>
#include <QString>

inline QString MOXQuoteCsvCell(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

inline QString MOXEscapeHtml(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}
