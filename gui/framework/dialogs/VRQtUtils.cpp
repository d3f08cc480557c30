#include "gui/framework/dialogs/VRQtUtils.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

const QString& TooltipPrefix() {
    static const QString prefix = QStringLiteral("<html>");
    return prefix;
}

const QString& TooltipSuffix() {
    static const QString suffix = QStringLiteral("</html>");
    return suffix;
}

}  // namespace

QString VRQtUtils_Private::EscapeTooltipNonConst(CZQString& text) {
    if (text.GetLength() == 0) return QString();
    if (text.BeginsWith(CZQString("<html>"))) return ToQString(text);
    text.EscForPCDATA();
    return TooltipPrefix() + ToQString(text) + TooltipSuffix();
}

QString EscapeTooltip(const CZQString& text) {
    CZQString copy(text);
    return VRQtUtils_Private::EscapeTooltipNonConst(copy);
}

QString EscapeTooltip(const QString& text) {
    CZQString copy = CZQStringFromQString(text);
    return VRQtUtils_Private::EscapeTooltipNonConst(copy);
}

void QtFixNoTextCheckBoxSize(QAbstractButton* button) {
    if (!button || !button->text().isEmpty()) return;
    QStyle::SubElement indicator;
    if (qobject_cast<QCheckBox*>(button)) {
        indicator = QStyle::SE_CheckBoxIndicator;
    } else if (qobject_cast<QRadioButton*>(button)) {
        indicator = QStyle::SE_RadioButtonIndicator;
    } else {
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(button);
    button->setFixedSize(button->style()->subElementRect(indicator, &opt, button).size());
}
