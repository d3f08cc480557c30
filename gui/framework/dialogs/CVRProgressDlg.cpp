#include "gui/framework/dialogs/CVRProgressDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <climits>
#include <cstdio>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"

const char* const g_cpszWorking = "Working...";
const char* const g_cpszProgressDlg_StopButtonText = "Stop";

namespace {

const char* const kCancel = "Cancel";
const char* const kStaging = "Staging ";
// Sending and receiving messages show only for transfers above this (KB).
constexpr long kShownTransferKB = 500;

QString CancelCaption(const char* caption) { return QString::fromUtf8(caption ? caption : kCancel); }

int ClampToInt(long value) { return value > INT_MAX - 2 ? INT_MAX - 2 : static_cast<int>(value); }

// The texts of the box, which name files and folders from outside: the last
// guard on their way to the screen (a label keeps its lines, a title is one).
QString LabelText(const CZQString& text) { return ToShownQText(text, true); }
QString TitleText(const CZQString& title) { return ToShownQText(title, false); }

}  // namespace

CVRProgressDlg::CVRProgressDlg(QWidget* parent, const CZQString& title, const CZQString& label, bool cancel,
                               const char* cancelCaption, const QPixmap* windowIcon, bool bar)
    : QProgressDialog(LabelText(label), CancelCaption(cancelCaption), 0, 100, parent,
                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    // A run's dialog goes when its owner is done with it, never when its
    // value reaches the maximum on the way (a sub-operation's one transfer
    // filling the bar): a dialog that reset itself then hid, and on the next
    // value came back on its timer over whatever box its run was showing.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumSize(400, 50);
    setMaximumHeight(sizeHint().height());
    setMaximumWidth(700);
    setMinimumDuration(0);
    m_cancellable = cancel;
    if (cancel) {
        // The base's own button goes first, and with it its Escape key: two
        // Escape keys on one window cancel each other out, and Escape would
        // stop nothing.
        setCancelButton(nullptr);
        m_cancelButton = new QPushButton(CancelCaption(cancelCaption));
        setCancelButton(m_cancelButton);
    } else {
        setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
        setCancelButton(nullptr);
    }
    if (bar) {
        auto* progressBar = new QProgressBar;
        progressBar->setTextVisible(false);
        setBar(progressBar);
    }
    setWindowTitle(TitleText(title));
    if (windowIcon) setWindowIcon(*windowIcon);
    m_label = new QLabel(label.IsEmpty() ? QString::fromUtf8(g_cpszWorking) : LabelText(label));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setLabel(m_label);
    resize(500, height());
}

void CVRProgressDlg::show() {
    QWidget::show();
    activateWindow();
    QCoreApplication::processEvents();
}

void CVRProgressDlg::ProcessEvents() { QCoreApplication::processEvents(); }

// Until the dialog shows (its delay not over yet) nothing modal stands
// before the windows behind it: the user's input waits for it, the timer
// that shows it runs.
void CVRProgressDlg::KeepAlive() {
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void CVRProgressDlg::SetLabelText(const CZQString& text) { setLabelText(LabelText(text)); }

void CVRProgressDlg::setLabelText(const QString& text) {
    const QFontMetrics metrics(m_label ? m_label->font() : font());
    const int textWidth = metrics.boundingRect(text).width();
    const int labelWidth = m_label ? m_label->frameRect().width() : 0;
    // Before the label is shown its width is not yet the laid-out one.
    if (m_elideLabel && m_label && m_label->isVisible() && textWidth > labelWidth) {
        const int n = text.length();
        const QString head = text.left(13) + QStringLiteral(" ... ");
        const int headWidth = metrics.boundingRect(head).width();
        int tail = textWidth == headWidth ? 0 : ((n - 18) * (labelWidth - headWidth)) / (textWidth - headWidth) - 2;
        tail = qBound(0, tail, qMax(0, n - 13));
        QProgressDialog::setLabelText(head + text.right(tail));
    } else {
        QProgressDialog::setLabelText(text);
    }
    if (minimumDuration() == 0) setMinimumDuration(1);
}

void CVRProgressDlg::setCancelEnabled(bool enable) {
    if (m_cancellable && !enable) {
        m_cancellable = false;
        if (m_cancelButton) m_cancelButton->setEnabled(false);
    } else if (!m_cancellable && enable) {
        m_cancellable = true;
        if (m_cancelButton) {
            m_cancelButton->setEnabled(true);
        } else {
            m_cancelButton = new QPushButton(QString::fromUtf8(kCancel));
            setCancelButton(m_cancelButton);
        }
    }
}

void CVRProgressDlg::RemoveCancelButton() {
    m_cancellable = false;
    if (!m_cancelButton) return;
    m_cancelButton = nullptr;
    setCancelButton(nullptr);  // deletes the button
}

void CVRProgressDlg::SetSingleFileMode(bool followBytes) {
    if (m_byteCountChoiceMade) return;
    m_showByteCounts = followBytes;
    m_byteCountChoiceMade = true;
}

void CVRProgressDlg::setFileTransferProgress(const CZQString& message) {
    long done = 0, total = 0;
    std::sscanf(message.GetSafeStringPtr(), "%ld %*s %ld", &done, &total);
    const QString text = LabelText(message);
    if (m_showByteCounts) return FileProgress(text, done, total);
    const char* prefix = m_transferDirection == 1 ? "Sending: " : m_transferDirection == 2 ? "Receiving: " : nullptr;
    if (!prefix) return setLabelText(text);
    if (total > kShownTransferKB && done > 90)
        setLabelText(QString::fromUtf8(prefix) + text);
    else if (total == 0 && !text.isEmpty())
        setLabelText(text);
}

void CVRProgressDlg::FileProgress(const QString& message, long done, long total) {
    if (total > 0) {
        setMaximum(ClampToInt(total) + 2);
        setValue(ClampToInt(done));
        return;
    }
    if (total < 0 || message.isEmpty()) return;
    if (!message.startsWith(QLatin1String(kStaging))) return setLabelText(message);
    const int lastBlank = message.lastIndexOf(' ');
    const int percent = message.mid(lastBlank + 1).toInt();
    if (percent < 1 || percent > 99) return;
    setMaximum(100);
    setValue(percent);
    setLabelText(message.left(lastBlank));
}

void CVRProgressDlg::closeEvent(QCloseEvent* event) {
    if (!MayClose()) return event->ignore();
    QProgressDialog::closeEvent(event);
}

void CVRProgressDlg::reject() {
    // Escape stops the run as Stop does, while Stop is offered.
    if (m_cancellable && m_cancelButton && m_cancelButton->isVisible() && m_cancelButton->isEnabled()) {
        emit canceled();
        return;
    }
    if (MayClose()) QProgressDialog::reject();
}

// ---------------------------------------------------------------------------

CMOXProgressDlg::CMOXProgressDlg(QWidget* parent, const CZQString& title, bool cancel, const QPixmap* windowIcon,
                                 bool hiddenBar)
    : CVRProgressDlg(parent, title, CZQString(g_cpszWorking), cancel, g_cpszProgressDlg_StopButtonText,
                     windowIcon ? windowIcon : g_ppixmapMain, false) {
    if (!hiddenBar) return;
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    setBar(bar);
    bar->hide();
}

void CMOXProgressDlg::UpdateProgressDisplay(int value, const CZQString& text) {
    setLabelText(LabelText(text));
    setValue(value);
    QCoreApplication::processEvents();
}
