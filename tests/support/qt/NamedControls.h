// A form's controls looked up by object name: each row names a control and
// the text it shows (a label's or button's text, a group box's title) and its
// accessible name and description; a null column is not compared. The result
// lists every row that differs, empty when all match.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace tmoxqtest {

struct NamedControl {
    const char* name;
    const char* text;
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
};

inline QString ControlText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return QString();
}

template <size_t N>
QStringList NamedControlFaults(const QWidget& root, const NamedControl (&rows)[N]) {
    QStringList faults;
    for (const NamedControl& row : rows) {
        const auto* widget = root.findChild<const QWidget*>(QString::fromLatin1(row.name));
        if (!widget) {
            faults << QStringLiteral("%1: missing").arg(row.name);
            continue;
        }
        const auto check = [&](const char* column, const char* expected, const QString& actual) {
            if (expected && actual != QString::fromUtf8(expected))
                faults << QStringLiteral("%1 %2: \"%3\"").arg(row.name, column, actual);
        };
        check("text", row.text, ControlText(widget));
        check("accessible name", row.accessibleName, widget->accessibleName());
        check("accessible description", row.accessibleDescription, widget->accessibleDescription());
    }
    return faults;
}

}  // namespace tmoxqtest
