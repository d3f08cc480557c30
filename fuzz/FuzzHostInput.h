// What a fuzz target that plays a host program reads from its input: the
// bytes of the host's arguments (Input), and the answers to the modal
// dialogs the calls open (ModalAnswers), so that no dialog waits for a user.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzqt {

// A text a host passes, or none (a null pointer).
struct HostText {
    std::string text;
    bool given = false;
    const char* get() const { return given ? text.c_str() : nullptr; }
};

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Done() const { return m_at >= m_size; }
    // 0xFF once the input is used up.
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0xFF; }
    int32_t Int() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(w);
    }
    // The next n bytes (fewer at the input's end), any bytes.
    std::string Bytes(size_t n) {
        const size_t take = n < m_size - m_at ? n : m_size - m_at;
        std::string bytes(reinterpret_cast<const char*>(m_data + m_at), take);
        m_at += take;
        return bytes;
    }
    // A text: its first byte is 0xFF for none (false), 0xC0 and up for one
    // of the known texts, else the length of the bytes that follow.
    bool Text(const std::vector<std::string>& known, std::string& text) {
        const uint8_t b = Byte();
        if (b == 0xFF) return false;
        if (b >= 0xC0) {
            text = known.empty() ? std::string() : known[(b - 0xC0) % known.size()];
            return true;
        }
        text = Bytes(b);
        return true;
    }

    HostText Host(const std::vector<std::string>& known) {
        HostText t;
        t.given = Text(known, t.text);
        return t;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Answers each modal dialog shown while it lives, from the input: the
// dialog's text fields are filled (a byte below 0x80, then a text; no "/",
// so that no field names a folder outside the target's own) and its check
// boxes toggled (a byte below 0x40) as the input says, then one of its push
// buttons that answer it (OK, Cancel, Yes, Check In and the like; never one
// that opens help, a chooser or another program) is clicked (a byte: 0xFF
// rejects the dialog, any other picks a button; a dialog without such a
// button, as a progress window, is left to go on). A file dialog is always
// rejected; after kMostAnswers answers in one life every dialog is ended
// (past any question its own Cancel asks), so a run of dialogs always ends.
// Every answer is given from the event loop, never from inside the
// answerer's own timer, so that the windows an answer opens are answered too.
class ModalAnswers {
public:
    static constexpr int kMostAnswers = 12;

    explicit ModalAnswers(Input& input) : m_input(input) {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    ~ModalAnswers() { m_timer.stop(); }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    int Answered() const { return m_answers; }

private:
    // Ticks given to a button's work before the same dialog is answered again.
    static constexpr int kWaitTicks = 50;

    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal == m_last.data() && ++m_waited < kWaitTicks) return;
        m_last = modal;
        m_waited = 0;
        auto* dialog = qobject_cast<QDialog*>(modal);
        const bool past = ++m_answers > kMostAnswers;
        if (past || !dialog || qobject_cast<QFileDialog*>(modal)) {
            End(modal, past);
            return;
        }
        for (QLineEdit* edit : Own<QLineEdit>(dialog))
            if (edit->isEnabled() && !edit->isReadOnly() && m_input.Byte() < 0x80)
                edit->setText(QString::fromUtf8(FieldText().c_str()));
        for (QPlainTextEdit* edit : Own<QPlainTextEdit>(dialog))
            if (edit->isEnabled() && !edit->isReadOnly() && m_input.Byte() < 0x80)
                edit->setPlainText(QString::fromUtf8(FieldText().c_str()));
        for (QTextEdit* edit : Own<QTextEdit>(dialog))
            if (edit->isEnabled() && !edit->isReadOnly() && m_input.Byte() < 0x80)
                edit->setPlainText(QString::fromUtf8(FieldText().c_str()));
        for (QCheckBox* box : Own<QCheckBox>(dialog))
            if (box->isEnabled() && box->isVisible() && m_input.Byte() < 0x40) box->toggle();
        std::vector<QPushButton*> buttons;
        for (QPushButton* button : Own<QPushButton>(dialog))
            if (button->isEnabled() && button->isVisible() && Answers(button->text())) buttons.push_back(button);
        const uint8_t pick = m_input.Byte();
        if (pick == 0xFF) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        // A window without an answer (a progress window) goes on by itself;
        // if it stays, it is answered again.
        if (buttons.empty()) return;
        QMetaObject::invokeMethod(buttons[pick % buttons.size()], "click", Qt::QueuedConnection);
    }

    // Closes the window from the event loop, never from inside this timer's
    // tick: a dialog whose Cancel asks a question would run the question's
    // loop inside the tick, where this timer never fires again to answer it.
    // Past the most answers a dialog is ended without its own Cancel (whose
    // question, rejected, would only keep it open to be asked again), a
    // progress window by its Stop.
    static void End(QWidget* modal, bool past) {
        QPointer<QWidget> window(modal);
        QTimer::singleShot(0, modal, [window, past] {
            auto* dialog = qobject_cast<QDialog*>(window.data());
            if (!dialog) {
                if (window) window->close();
            } else if (past && !dialog->inherits("QProgressDialog")) {
                dialog->done(QDialog::Rejected);
            } else {
                dialog->reject();
            }
        });
    }

    // Whether a button with this text answers the dialog: the buttons that
    // open something else (help, a browser, a file chooser, another
    // program) are never clicked.
    static bool Answers(QString text) {
        text = text.remove('&').trimmed().toLower();
        for (const char* answer : {"ok", "cancel", "yes", "no", "yes to all", "no to all", "close", "continue", "skip",
                                   "replace", "overwrite", "leave", "check in", "check out", "get", "add", "remove",
                                   "delete", "undo check out", "apply", "done", "retry", "abort", "ignore"})
            if (text == QLatin1String(answer)) return true;
        return false;
    }

    // The dialog's own widgets of that class (not those of a dialog inside it).
    template <class T>
    static std::vector<T*> Own(QDialog* dialog) {
        std::vector<T*> own;
        for (T* widget : dialog->findChildren<T*>())
            if (widget->window() == dialog) own.push_back(widget);
        return own;
    }

    std::string FieldText() {
        std::string text;
        m_input.Text({}, text);
        for (char& c : text)
            if (c == '/') c = '_';
        return text;
    }

    Input& m_input;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_waited = 0;
    int m_answers = 0;
};

}  // namespace fuzzqt
