#include "gui/framework/dialogs/VRQtUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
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
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"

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
    if (!button) return;
    QStyle::SubElement indicator;
    if (qobject_cast<QCheckBox*>(button)) {
        indicator = QStyle::SE_CheckBoxIndicator;
    } else if (qobject_cast<QRadioButton*>(button)) {
        indicator = QStyle::SE_RadioButtonIndicator;
    } else {
        return;
    }
    const QStyleOptionButton opt;
    button->setFixedSize(button->style()->subElementRect(indicator, &opt, nullptr).size());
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

void VRQt_DisconnectChildrenFrom(QObject* window) {
    if (!window) return;
    for (QObject* child : window->findChildren<QObject*>()) QObject::disconnect(child, nullptr, window, nullptr);
}

void SetQtMacSizeFix(QWidget* widget) {
    if (!widget) return;
    const QSize hint = widget->sizeHint();
    if (widget->minimumWidth() == 0) {
        if (hint.width() <= 0 || widget->width() <= 0 || hint.height() <= 0 || widget->height() <= 0) return;
        widget->setMinimumWidth(qMin(qMax(hint.width(), int(g_nDefaultButtonWidth)), QtScreenWidthCap()));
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

int QtScreenWidthCap() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 0;
    return available < 501 ? 490 : available - 10;
}

int QtScreenHeightCap() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 0;
    return available < 401 ? 325 : available - 75;
}

int GetQtWidthSizeHint(QWidget* widget, bool allItems) {
    if (!widget) return 0;
    const QFontMetrics metrics(widget->font());
    auto measure = [&metrics](const QString& text) { return metrics.boundingRect(text + QLatin1Char('x')).width(); };
    int width = 1;
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        width = int(edit->document()->documentLayout()->documentSize().width());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (allItems) {
            for (int i = 0; i < combo->count(); ++i) width = qMax(width, measure(combo->itemText(i)));
        } else {
            width = measure(combo->currentText());
        }
        if (!combo->itemIcon(combo->currentIndex()).isNull()) width += combo->iconSize().width();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        width += combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).width();
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        width = measure(line->text());
    }
    width = qMax(width, widget->sizeHint().width());
    return qMin(width, widget->maximumWidth());
}

void SetQtWidthToSizeHint(QWidget* widget, bool allItems) {
    if (!widget) return;
    const int wanted = GetQtWidthSizeHint(widget, allItems);
    if (widget->width() < wanted) widget->resize(qMin(wanted, QtScreenWidthCap()), widget->height());
}

void SetQtMinimumWidthToSizeHint(QWidget* widget, bool allItems) {
    if (!widget) return;
    const int wanted = GetQtWidthSizeHint(widget, allItems);
    if (widget->width() < wanted) widget->setMinimumWidth(qMin(wanted, QtScreenWidthCap()));
}

void SetQtHeightToSizeHint(QWidget* widget) {
    if (!widget || widget->height() <= 0 || widget->sizeHint().height() <= 0) return;
    int wanted = 1;
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        wanted = int(edit->document()->documentLayout()->documentSize().height());
    wanted = qMin(qMax(wanted, widget->sizeHint().height()), widget->maximumHeight());
    if (widget->height() < wanted) widget->resize(widget->width(), qMin(wanted, QtScreenHeightCap()));
}

void SetQtMacIconFix(QPushButton* button) {
    if (!button || button->icon().isNull()) return;
    button->setIconSize(QSize(32, 16));
    button->setMinimumWidth(button->sizeHint().width());
}

void FixButtonSizesForUnix(QWidget* widget) {
    if (!widget) return;
    for (QObject* child : widget->children()) {
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            if (!button->isFlat()) SetQtMacSizeFix(button);
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            if (label->wordWrap()) {
                label->setMinimumWidth(400);
                const int height = label->heightForWidth(400);
                if (height > 0) label->setMinimumHeight(height);
            }
        } else if (auto* inner = qobject_cast<QWidget*>(child)) {
            FixButtonSizesForUnix(inner);
        }
    }
}

void SwapQtWidgetLocations(QWidget* a, QWidget* b) {
    if (!a || !b) return;
    auto* layoutA = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(a));
    auto* layoutB = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(b));
    if (!layoutA || !layoutB) return;
    const int indexA = layoutA->indexOf(a), indexB = layoutB->indexOf(b);
    if (indexA < 0 || indexB < 0) return;
    layoutA->removeWidget(a);
    layoutB->removeWidget(b);
    layoutA->insertWidget(indexA, b);
    layoutB->insertWidget(indexB, a);
    if (a->nextInFocusChain() == b) {
        QWidget* after = b->nextInFocusChain();
        QWidget::setTabOrder(b, a);
        // The window closes the chain: it is never moved into it.
        if (after && after != a && !after->isWindow()) QWidget::setTabOrder(a, after);
    }
}

void SwapQtOkCancelButtonsOnMac(QPushButton* ok, QPushButton* cancel) { SwapQtWidgetLocations(ok, cancel); }

void SetQtAccessibleNames(QWidget* widget, const char* objectName, const char* text) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(text);
    widget->setAccessibleDescription(text);
}

void GetTopLevelButtonsAndTheirMaxWidthHintFromLayout(QLayout* layout, QList<QPushButton*>& buttons, int& maxWidth) {
    if (!layout) return;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget())) {
            buttons.append(button);
            maxWidth = qMax(maxWidth, button->sizeHint().width());
        }
    }
}

void QtEnsureTopLevelButtonsInLayoutSameWidth(QLayout* layout, QLayout* second) {
    QList<QPushButton*> buttons;
    int maxWidth = -1;
    GetTopLevelButtonsAndTheirMaxWidthHintFromLayout(layout, buttons, maxWidth);
    if (second) GetTopLevelButtonsAndTheirMaxWidthHintFromLayout(second, buttons, maxWidth);
    for (QPushButton* button : buttons) button->setMinimumWidth(maxWidth);
}

void QtEnsureAllSiblingsSameWidth(QPushButton* button, QPushButton* second) {
    if (!button) return;
    QtEnsureTopLevelButtonsInLayoutSameWidth(VRQtFindLayoutForWidget(button),
                                             second ? VRQtFindLayoutForWidget(second) : nullptr);
}

namespace {

QRect AvailableAreaOf(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ResizeNoSmallerThanHint(QWidget* window, QSize size) {
    window->resize(size.expandedTo(window->minimumSizeHint()));
}

}  // namespace

void SetQtCenterDialog(QWidget* window, const QRect* area) {
    if (!window) return;
    const QRect r = area ? *area : AvailableAreaOf(window);
    const QRect frame = window->frameGeometry();
    const int x = r.width() > frame.width() ? r.width() / 2 - frame.width() / 2 : 0;
    const int y = r.height() > frame.height() ? r.height() / 2 - frame.height() / 2 : 0;
    window->move(x, y);
}

void SetQtCenteredToParent(QWidget* window, bool ensureVisible, QWidget* parent) {
    if (!window) return;
    if (!parent) parent = qobject_cast<QWidget*>(window->parent());
    if (!parent) return;
    const QRect pf = parent->frameGeometry(), wf = window->frameGeometry();
    if (pf.isEmpty() || wf.isEmpty()) return;
    window->move(pf.x() + pf.width() / 2 - wf.width() / 2, pf.y() + pf.height() / 2 - wf.height() / 2);
    if (ensureVisible) QtEnsureWidgetVisibleOnDesktop(window);
}

void QtEnsureWidgetVisibleOnDesktop(QWidget* window, const QRect* area) {
    if (!window) return;
    QRect frame = window->frameGeometry();
    const QRect screenArea = AvailableAreaOf(window);
    const QRect bounds = area ? *area : screenArea;
    if (area) {
        if (frame.width() > area->width()) frame.setWidth(area->width() - 1);
        if (frame.height() > area->height()) frame.setHeight(area->height() - 1);
        ResizeNoSmallerThanHint(window, frame.size());
    } else if (frame.height() > screenArea.height()) {
        frame.setHeight(screenArea.height() - 1);
        ResizeNoSmallerThanHint(window, frame.size());
    }
    if (frame.top() < bounds.top()) {
        window->move(window->x(), window->y() + bounds.top() - frame.top());
        frame = window->frameGeometry();
    }
    if (area) {
        if (!frame.intersects(*area)) SetQtCenterDialog(window, area);
    } else {
        bool matched = false;
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size() && !matched; ++i) {
            const QRect g = screens.at(i)->availableGeometry();
            QRect probe;
            probe.setLeft(g.left() == screenArea.left() ? g.left() + 60 : g.left());
            probe.setRight(g.right() == screenArea.right() ? g.right() - 60 : g.right());
            probe.setTop(g.top() + frame.height() - 10);
            probe.setBottom(g.bottom() - 60);
            matched = probe.intersects(frame);
        }
        if (!matched) SetQtCenterDialog(window);
    }
    ResizeNoSmallerThanHint(window, window->size());
}

bool QtPositionPopupPaneInClientArea(QWidget* pane, const QPoint& anchor, int offset, const QRect& client) {
    if (!pane) return false;
    const QRect current = pane->geometry();
    auto empty = [](const QRect& r) { return r.right() < r.left() || r.bottom() < r.top(); };
    if (empty(current) || empty(client)) return false;
    const QSize size = current.size();
    const QRect tries[] = {
        QRect(QPoint(anchor.x() + offset, anchor.y()), size),
        QRect(QPoint(anchor.x() + offset, anchor.y() - size.height() + 1), size),
        QRect(QPoint(anchor.x() - offset - size.width() + 1, anchor.y()), size),
        QRect(QPoint(anchor.x() - offset - size.width() + 1, anchor.y() - size.height() + 1), size),
    };
    for (const QRect& r : tries) {
        if (client.contains(r)) {
            pane->setGeometry(r);
            return true;
        }
    }
    return false;
}

void VRQt_AdjustQLayoutSpacingByFactor(QLayout* layout, double factor) {
    if (!layout || layout->spacing() < 0) return;
    const double spacing = layout->spacing() * factor;
    if (spacing >= 0 && spacing <= 2147483647.0) layout->setSpacing(int(spacing));
}

void VRQt_AdjustContainingQLayoutForWidgetByFactor(QWidget* widget, double factor) {
    VRQt_AdjustQLayoutSpacingByFactor(VRQtFindLayoutForWidget(widget), factor);
}

QMainWindow* VRQt_GetAncestorQMainWindowForControl(QWidget* widget) {
    for (QObject* object = widget; object; object = object->parent())
        if (auto* window = qobject_cast<QMainWindow*>(object)) return window;
    return nullptr;
}

void VRQt_EnableHighDPI() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
}
