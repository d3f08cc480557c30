#include "gui/framework/dialogs/VRQtUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdlib>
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

namespace {

void ApplyReadOnlyLook(QWidget* widget, QPalette palette) {
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(palette.color(QPalette::Disabled, QPalette::Base)));
    widget->setPalette(palette);
}

void LeaveTabOrder(QWidget* widget, bool flag) {
    if (flag) widget->setFocusPolicy(Qt::ClickFocus);
}

void BackInTabOrder(QWidget* widget, bool flag) {
    widget->setPalette(QApplication::palette(widget));
    if (flag) widget->setFocusPolicy(Qt::WheelFocus);
}

void DropMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) abort();
}

bool IsUpper(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u > 0x7F && c.category() == QChar::Letter_Uppercase);
}

}  // namespace

void SetQtWidgetReadOnly(QTextEdit* edit, const QColor&, bool outOfTabOrder) {
    if (!edit) return;
    ApplyReadOnlyLook(edit, QApplication::palette(edit));
    edit->setReadOnly(true);
    LeaveTabOrder(edit, outOfTabOrder);
}

void SetQtWidgetReadOnly(QLineEdit* edit, const QColor&, bool outOfTabOrder) {
    if (!edit) return;
    ApplyReadOnlyLook(edit, QApplication::palette(edit));
    edit->setReadOnly(true);
    LeaveTabOrder(edit, outOfTabOrder);
}

void SetQtWidgetReadOnly(QListWidget* list, const QColor&, bool outOfTabOrder) {
    if (!list) return;
    ApplyReadOnlyLook(list, QApplication::palette(list));
    list->blockSignals(true);
    LeaveTabOrder(list, outOfTabOrder);
}

void SetQtWidgetReadOnly(QTreeWidget* tree, const QColor&, bool outOfTabOrder) {
    if (!tree) return;
    ApplyReadOnlyLook(tree, tree->palette());
    tree->blockSignals(true);
    LeaveTabOrder(tree, outOfTabOrder);
}

void SetQtWidgetEditable(QLineEdit* edit, bool backInTabOrder) {
    if (!edit) return;
    BackInTabOrder(edit, backInTabOrder);
    edit->setReadOnly(false);
}

void SetQtWidgetEditable(QTextEdit* edit, bool backInTabOrder) {
    if (!edit) return;
    BackInTabOrder(edit, backInTabOrder);
    edit->setReadOnly(false);
}

void SetQtWidgetEditable(QListWidget* list, bool backInTabOrder) {
    if (!list) return;
    BackInTabOrder(list, backInTabOrder);
    list->blockSignals(false);
}

void SetWidgetReadOnly(QWidget* dialog, QWidget* control, bool readOnly) {
    if (!control) return;
    auto* textEdit = qobject_cast<QTextEdit*>(control);
    auto* lineEdit = qobject_cast<QLineEdit*>(control);
    if (textEdit || lineEdit) {
        const QColor window = dialog ? dialog->palette().color(QPalette::Window) : QColor();
        if (readOnly) {
            if (textEdit) SetQtWidgetReadOnly(textEdit, window, true);
            else SetQtWidgetReadOnly(lineEdit, window, true);
            return;
        }
        if (control->focusPolicy() != Qt::StrongFocus) control->setFocusPolicy(Qt::StrongFocus);
        control->setPalette(QPalette());
        if (textEdit) textEdit->setReadOnly(false);
        else lineEdit->setReadOnly(false);
        control->setEnabled(true);
        return;
    }
    if (qobject_cast<QLabel*>(control)) return;
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QTimeEdit*>(control) || qobject_cast<QTableView*>(control) ||
        qobject_cast<QTreeView*>(control) || qobject_cast<QSpinBox*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QPushButton*>(control) || qobject_cast<QRadioButton*>(control))
        control->setEnabled(!readOnly);
}

QSize QtWordWrappedSize(const QString& text, const QFontMetrics& metrics) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int longest = 0;
    for (int i = 1; i < lines.size(); ++i)
        if (lines.at(i).length() > lines.at(longest).length()) longest = i;
    return QSize(metrics.horizontalAdvance(lines.at(longest)), lines.size() * (metrics.height() + 3) - 3);
}

QString QtLowercaseAllNonFirstWords(QString text) {
    int i = 0;
    while (i < text.length() && text.at(i).isSpace()) ++i;
    for (; i < text.length(); ++i) {
        if (text.at(i) != QLatin1Char(' ') || i + 1 >= text.length()) continue;
        const QChar next = text.at(i + 1);
        const bool followedByUpper = i + 2 < text.length() && IsUpper(text.at(i + 2));
        if (IsUpper(next) && !followedByUpper) text[i + 1] = next.toLower();
    }
    return text;
}

void QtGetDisplayStrForDouble(double value, CZQString& out) {
    QString text = QString::number(value, 'f', 2);
    if (value != 0.0) {
        if (text.endsWith(QLatin1String(".00"))) text.chop(3);
        else if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    }
    out = CZQStringFromQString(text);
}

void SetWarnTextForQLabel(QLabel* label, const CZQString& text) {
    if (!label) return;
    if (text.GetLength() == 0) {
        label->setText(QString());
        return;
    }
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    label->setText(ToQString(text));
}

void PopulateTruncatedLabelText(const QString& text, QLabel* label, double extraWidth) {
    if (!label || text.isEmpty()) return;
    const QFontMetrics metrics(label->font());
    auto width = [&metrics](const QString& s) { return metrics.boundingRect(s).width(); };
    const double available = label->width() + extraWidth;
    const int textWidth = width(text);
    if (textWidth < available) {
        label->setText(text);
        return;
    }
    QString shown = text.left(13) + QStringLiteral(" ... ");
    const int remaining = qMax(0, text.length() - 13);
    const double room = available - width(shown);
    int n = textWidth > 0 ? int(double(text.length()) / textWidth * room - 1) : 0;
    n = qMin(n, remaining - 1);
    while (n >= 1 && width(text.right(n)) >= room) --n;
    if (n >= 1) shown += text.right(n);
    label->setText(shown);
}

void VRQT_SetTextEditForComments(QTextEdit* edit) {
    if (!edit) return;
    edit->setAcceptRichText(false);
    edit->setTabChangesFocus(true);
}

void Install_F1Help(QWidget* widget) {
    if (!widget) return;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), widget, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, SIGNAL(activated()), widget, SLOT(slotF1Help()));
}

void MakeAccessible(QDialogButtonBox* box) {
    if (!box) return;
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* name;
        const char* description;
    } kRows[] = {
        {QDialogButtonBox::Ok, "OK button", "Accept changes and close dialog"},
        {QDialogButtonBox::Cancel, "Cancel button", "Discard changes and close dialog"},
        {QDialogButtonBox::Close, "Close button", "Close dialog"},
    };
    for (const auto& row : kRows) {
        if (QPushButton* button = box->button(row.button)) {
            button->setAccessibleName(QObject::tr(row.name));
            button->setAccessibleDescription(QObject::tr(row.description));
        }
    }
}

void VRQtCommonOverrideMessageHandler() { qInstallMessageHandler(&DropMessage); }
