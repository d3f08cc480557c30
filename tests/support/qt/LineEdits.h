// Checks of line edits as the user types into them.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QtTest>

namespace tmoxqtest {

// Typing limit characters into the empty field keeps them all; one more is
// refused. The field then holds limit times "n".
inline bool TakesAtMost(QLineEdit* edit, int limit) {
    const QString full(limit, QLatin1Char('n'));
    QTest::keyClicks(edit, full);
    if (edit->text() != full) return false;
    QTest::keyClicks(edit, "z");
    return edit->text() == full;
}

}  // namespace tmoxqtest
