// The history panes' layout texts in the tests.
#pragma once

#include <QString>
#include <QStringList>

// A layout text as its default: the same columns in the same order and the
// same sort, each column at least as wide as there (a default layout widens
// a column to its title and values).
inline bool IsDefaultLayoutWidened(const QString& actual, const QString& defaults) {
    const QStringList got = actual.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList want = defaults.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (got.size() != want.size()) return false;
    for (int i = 0; i < got.size(); ++i) {
        const QString column = want[i].section(QLatin1Char(','), 0, 0);
        bool number = false;
        const int width = want[i].section(QLatin1Char(','), 1).toInt(&number);
        if (!number || column.startsWith(QStringLiteral("Sort")) || column.startsWith(QStringLiteral("v_"))) {
            if (got[i] != want[i]) return false;
        } else if (got[i].section(QLatin1Char(','), 0, 0) != column ||
                   got[i].section(QLatin1Char(','), 1).toInt() < width) {
            return false;
        }
    }
    return true;
}
