#include "gui/framework/dialogs/VRQtUtils.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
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

QString QtWordWrapDisplayString(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    QString result;
    const int length = text.length();
    if (length == 0) return result;
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    int running = 0;
    int pos = 0;
    while (pos < length) {
        int end = pos;  // the chunk's last character
        if (pos < length - 1) {
            end = length - 1;
            for (int i = pos; i < length - 1; ++i) {
                if (text.at(i).isSpace()) {
                    end = i;
                    break;
                }
            }
        }
        const QString chunk = text.mid(pos, end - pos + 1);
        bool breakAllowed = true;
        for (int i = end + 1; i < length && i <= end + 15; ++i) {
            if (text.at(i) == QLatin1Char('\n')) {
                breakAllowed = false;
                break;
            }
        }
        const int chunkWidth = metrics.horizontalAdvance(chunk);
        int line;
        if (running + chunkWidth > maxWidth && breakAllowed) {
            result += QLatin1Char('\n');
            result += chunk;
            line = chunkWidth;
        } else {
            result += chunk;
            line = running + chunkWidth;
        }
        const QChar last = chunk.at(chunk.length() - 1);
        running = last == QLatin1Char('\n') || last.category() == QChar::Separator_Paragraph ? 0 : line + blank;
        pos = end + 1;
    }
    return result;
}

int32_t g_nDefaultButtonWidth = 0;
int32_t g_nDefaultButtonHeight = 0;

void SetQtMacSizeFix(QWidget* widget) {
    if (!widget) return;
    const QSize hint = widget->sizeHint();
    if (widget->minimumWidth() == 0) {
        if (hint.width() <= 0 || widget->width() <= 0 || hint.height() <= 0 || widget->height() <= 0) return;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int available = screen ? screen->availableGeometry().width() : 0;
        const int cap = available < 501 ? 490 : available - 10;
        widget->setMinimumWidth(qMin(qMax(hint.width(), int(g_nDefaultButtonWidth)), cap));
    }
    if (widget->minimumHeight() == 0) widget->setMinimumHeight(qMax(hint.height(), int(g_nDefaultButtonHeight)));
    if (widget->minimumWidth() <= 51) widget->setMinimumWidth(52);
    if (widget->maximumWidth() < widget->minimumWidth()) widget->setMaximumWidth(widget->minimumWidth());
    if (widget->minimumHeight() <= 29) widget->setMinimumHeight(qMax(hint.height(), 30));
    if (widget->maximumHeight() < widget->minimumHeight()) widget->setMaximumHeight(widget->minimumHeight());
}
