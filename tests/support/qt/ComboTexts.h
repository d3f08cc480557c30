// The texts of a combo box's entries, in order.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace tmoxqtest {

inline QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

}  // namespace tmoxqtest
