// The one driver of the modal windows a test's run opens: it answers them,
// in turn, from its steps, and records the text of every message box (the
// client's own boxes included). Every test that answers a modal window goes
// through it; the helpers below (MessagesDuring, ExecWith and the like) only
// set it up.
//
// - A window is answered when it comes on top: by the first step, if that
//   step takes it, else by the answer Otherwise gives, else by the default
//   (a message box accepted, the client's own box rejected; any other
//   window waits for a step).
// - A window whose answer only returns a choice to its caller (a message
//   box, a file, print or input dialog) and that is still on top after its
//   answer is answered again, every kRetryMs (an answer that came too
//   early, or that a dialog let pass, is given once more).
// - A window still on top kBoundMs after it came there, answered or not
//   (while no step's action is running on it), fails the test, naming the
//   window, and is ended (done(Rejected), past any question its own reject
//   would ask) so that the run goes on; so does one that comes back on top
//   kMostAnswers times, its answer never ending it.
// - A progress window waits for its operation and is never given up on, but
//   a window that waits for an answer under one fails past the same bound.
// - Of drivers running at once, the one started last answers (one started
//   inside a step answers the windows of that step).
//
// A program that loads the client's widgets from another library instead of
// linking them (the dialog driver a stand-in host loads) defines
// TMOX_MODAL_STEPS_QT_ONLY: the client's own boxes are then known by their
// class name and read and clicked through their child widgets, and the
// failures are printed on standard error.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#ifndef TMOX_MODAL_STEPS_QT_ONLY
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#endif

namespace tmoxqtest {

#ifdef TMOX_MODAL_STEPS_QT_ONLY
// The client's own message box seen through its widgets: its longest label
// is the text.
inline bool IsClientBox(QWidget* modal) { return modal && modal->inherits("CVRMessageBox"); }
inline QString ClientBoxText(QWidget* modal) {
    QString text;
    for (QLabel* label : modal->findChildren<QLabel*>())
        if (label->text().size() > text.size()) text = label->text();
    return text.trimmed();
}
inline bool ClickClientBoxButton(QWidget* modal, const QString& button) {
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == button) {
            b->click();
            return true;
        }
    return false;
}
#else
inline bool IsClientBox(QWidget* modal) { return qobject_cast<CVRMessageBox*>(modal) != nullptr; }
inline QString ClientBoxText(QWidget* modal) {
    return ToQString(qobject_cast<CVRMessageBox*>(modal)->text()).trimmed();
}
inline bool ClickClientBoxButton(QWidget* modal, const QString& button) {
    auto* own = qobject_cast<CVRMessageBox*>(modal);
    for (int slot = 1; slot <= CVRMessageBox::kSlots; ++slot)
        if (own->ButtonAt(slot) && own->ButtonAt(slot)->text() == button) {
            own->ButtonAt(slot)->click();
            return true;
        }
    return false;
}
#endif

// One step: handles the active modal widget and returns true, or returns
// false to wait for another one.
using Step = std::function<bool(QWidget* modal)>;

// Clicks the message box button with this text (its mnemonic included).
inline Step Answer(const QString& button) {
    return [button](QWidget* modal) {
        if (IsClientBox(modal)) return ClickClientBoxButton(modal, button);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                b->click();
                return true;
            }
        return false;
    };
}

// Takes a standard message box: notes its icon and title and presses OK.
inline Step NoteInformation(QMessageBox::Icon& icon, QString& title) {
    return [&icon, &title](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(QMessageBox::Ok)) return false;
        icon = box->icon();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
        return true;
    };
}

// Answer, noting the icon of the standard message box it answers.
inline Step AnswerNotingIcon(const QString& button, QMessageBox::Icon& icon) {
    return [button, &icon](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) icon = box->icon();
        return Answer(button)(modal);
    };
}

// The windows a step's action runs on (or is about to run on) now: the
// driver neither answers them again nor gives up on them meanwhile. Their
// addresses only, never followed.
inline std::vector<const QWidget*>& WindowsActedOn() {
    static std::vector<const QWidget*> windows;
    return windows;
}
inline bool BeingActedOn(const QWidget* window) {
    for (const QWidget* w : WindowsActedOn())
        if (w == window) return true;
    return false;
}
// Marks a window as acted on for its own life.
class ActingOn {
public:
    explicit ActingOn(const QWidget* window) : m_window(window) { WindowsActedOn().push_back(window); }
    ~ActingOn() {
        std::vector<const QWidget*>& windows = WindowsActedOn();
        for (auto it = windows.begin(); it != windows.end(); ++it)
            if (*it == m_window) {
                windows.erase(it);
                break;
            }
    }
    ActingOn(const ActingOn&) = delete;
    ActingOn& operator=(const ActingOn&) = delete;

private:
    const QWidget* m_window;
};

// Runs act on window from the event loop (so that the windows it opens are
// driven too), the window marked as acted on until act has run (or the
// window is gone before it could). An act that waits for a state first does
// so in itself (QTest::qWaitFor), never after a fixed time.
inline void ActFromTheEventLoop(QWidget* window, std::function<void()> act) {
    auto acting = std::make_shared<ActingOn>(window);
    QTimer::singleShot(0, window, [act = std::move(act), acting]() { act(); });
}

// A step on a dialog of type T: act runs once the dialog shows, from the
// event loop.
template <typename T>
Step On(std::function<void(T&)> act) {
    return [act](QWidget* modal) {
        auto* dialog = qobject_cast<T*>(modal);
        if (!dialog) return false;
        ActFromTheEventLoop(dialog, [dialog, act]() { act(*dialog); });
        return true;
    };
}

// A step on this very window: act runs once it shows, from the event loop.
inline Step OnWindow(QWidget& window, std::function<void()> act) {
    QPointer<QWidget> wanted(&window);
    return [wanted, act](QWidget* modal) {
        if (!wanted || modal != wanted.data()) return false;
        ActFromTheEventLoop(modal, act);
        return true;
    };
}

// Accepts a print dialog with its printer writing a PDF file at path.
inline Step PrintToPdf(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) return false;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        dialog->done(QDialog::Accepted);
        return true;
    };
}

// Puts path in a file dialog as the file chosen. Qt's own dialog leaves its
// file name field as it is once the field has the focus (which it gets when
// the window is activated, some time after it shows), and its accept reads
// that field: the field is written too.
inline void SelectFileIn(QFileDialog& dialog, const QString& path) {
    dialog.selectFile(path);
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        if (field->text() != path) field->setText(path);
}

// Chooses path in a file dialog (an empty path cancels it).
inline Step ChooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        if (path.isEmpty()) {
            dialog->reject();
            return true;
        }
        SelectFileIn(*dialog, path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

// Chooses path in a file dialog with that name filter selected.
inline Step ChooseFileWithFilter(const QString& path, const QString& filter) {
    return [path, filter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        dialog->selectNameFilter(filter);
        SelectFileIn(*dialog, path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

// Runs a run (Run) or watches for its own life (Start) while the steps
// answer the modal windows in turn; see the top of this file.
class Driver {
public:
    static constexpr int kRetryMs = 250;
    static constexpr int kBoundMs = 20000;
    static constexpr int kMostAnswers = 20;

    explicit Driver(std::deque<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Tick(); });
    }
    ~Driver() {
        Stop();
        QObject::disconnect(m_finished);
    }

    QStringList Run(const std::function<void()>& run) {
        Begin();
        run();
        Stop();
        return m_messages;
    }

    // Answers the modal windows until the object ends (or Stop), for a
    // driver that outlives any one call; seen is told the text of each box
    // shown.
    void Start(std::function<void(const QString&)> seen = {}) {
        m_seen = std::move(seen);
        Begin();
    }

    void Stop() {
        m_timer.stop();
        std::vector<Driver*>& running = Running();
        for (auto it = running.begin(); it != running.end(); ++it)
            if (*it == this) {
                running.erase(it);
                break;
            }
    }

    // The answer for a window no step takes (true: it answered it); the
    // default answer where it returns false.
    void Otherwise(Step answer) { m_otherwise = std::move(answer); }

    // A window that waits under a progress window (one shown again over it)
    // is answered as if it were on top, where a test means to answer it so.
    void AnswerUnderProgress() { m_answerUnderProgress = true; }

    // The texts of the boxes shown so far.
    const QStringList& Messages() const { return m_messages; }
    bool Done() const { return m_steps.empty(); }

    // For the driver's own tests: a shorter bound, and the failures kept
    // for Failures() instead of failing the test.
    void SetBound(int ms) { m_bound = ms; }
    void KeepFailures() { m_keepFailures = true; }
    const QStringList& Failures() const { return m_failures; }

private:
    // The drivers running, in the order they started: the last one answers
    // (a driver started while another runs, as inside a step, answers the
    // windows of its own run).
    static std::vector<Driver*>& Running() {
        static std::vector<Driver*> running;
        return running;
    }
    void Begin() {
        Stop();
        Running().push_back(this);
        m_timer.start();
    }

    void Tick() {
        // Meanwhile another driver answers: nothing here waits on this one.
        if (Running().empty() || Running().back() != this) {
            m_since.start();
            m_buried = nullptr;
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (m_answerUnderProgress && IsProgress(modal))
            if (QWidget* buried = Buried(modal)) modal = buried;
        WatchUnderProgress(modal);
        if (!modal) {
            Leave();
            return;
        }
        if (modal != m_current.data() || m_currentEnded) return Arrive(modal);
        Stay(modal);
    }

    void Leave() {
        QObject::disconnect(m_finished);
        m_current = nullptr;
        m_answer = nullptr;
    }

    // A window newly on top (or on top again after another, or shown again).
    void Arrive(QWidget* modal) {
        Leave();
        // An answer that lets the event loop run may meet other windows
        // meanwhile: it is kept only while its window is still the one on top.
        const unsigned arrival = ++m_arrivals;
        m_current = modal;
        m_currentEnded = false;
        m_since.start();
        m_lastTry.start();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            m_finished =
                QObject::connect(dialog, &QDialog::finished, &m_timer, [this]() { m_currentEnded = true; });
        auto* box = qobject_cast<QMessageBox*>(modal);
        const bool own = IsClientBox(modal);
        if (box || own) {
            m_messages << (own ? ClientBoxText(modal) : box->text().trimmed());
            if (m_seen) m_seen(m_messages.back());
        }
        // Taken off the list before it acts: a step that lets the event loop
        // run meets the next windows with the next steps.
        if (!m_steps.empty()) {
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            ActingOn acting(modal);
            if (step(modal)) {
                if (arrival == m_arrivals) m_answer = std::move(step);
                return;
            }
            m_steps.push_front(std::move(step));
        }
        if (IsProgress(modal)) return;
        // A dialog an outer answer is acting on (its OK pressed, its requests
        // letting the event loop run) is that answer's to end: looked at
        // again at the next tick, answered only once nothing acts on it.
        if (!box && !own && BeingActedOn(modal)) {
            m_currentEnded = true;
            return;
        }
        if (++AnswersOf(modal) > kMostAnswers) {
            return GiveUp(
                modal,
                QStringLiteral("came back on top %1 times, its answer never ending it").arg(kMostAnswers));
        }
        ActingOn acting(modal);
        const Step otherwise = m_otherwise;
        if (otherwise && otherwise(modal)) {
            if (arrival == m_arrivals) m_answer = otherwise;
            return;
        }
        if (DefaultAnswer(modal) && arrival == m_arrivals) m_answer = &DefaultAnswer;
    }

    // The same window still on top.
    void Stay(QWidget* modal) {
        if (IsProgress(modal)) return;
        if (BeingActedOn(modal)) {
            m_since.start();
            return;
        }
        if (m_since.elapsed() > m_bound) {
            return GiveUp(modal, m_answer
                                     ? QStringLiteral("was still open %1 ms after its answer").arg(m_bound)
                                     : QStringLiteral("had no answer in %1 ms").arg(m_bound));
        }
        if (m_answer && AnswersOnlyAChoice(modal) && m_lastTry.elapsed() >= kRetryMs) {
            m_lastTry.start();
            const Step answer = m_answer;
            ActingOn acting(modal);
            answer(modal);
        }
    }

    void GiveUp(QWidget* modal, const QString& why) {
        Fail(QStringLiteral("the window %1 %2").arg(Name(modal), why));
        Leave();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    void Fail(const QString& failure) {
        m_failures << failure;
        if (m_keepFailures) return;
#ifdef TMOX_MODAL_STEPS_QT_ONLY
        std::fprintf(stderr, "modal driver: %s\n", failure.toUtf8().constData());
        std::fflush(stderr);
#else
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
#endif
    }

    // A progress dialog waits for its operation, not for an answer: it is
    // never given up on, however long a loaded machine makes the run
    // (rejecting it would cancel the run, and the windows after it would
    // never come). But a dialog that waits for an answer under it (a box
    // the progress dialog came back over) can never get one: past the
    // bound the test fails, naming that dialog, and the dialog is ended.
    void WatchUnderProgress(QWidget* modal) {
        QWidget* buried = IsProgress(modal) ? Buried(modal) : nullptr;
        if (!buried) {
            m_buried = nullptr;
            return;
        }
        if (buried != m_buried.data()) {
            m_buried = buried;
            m_buriedSince.start();
            return;
        }
        if (m_buriedSince.elapsed() <= m_bound) return;
        m_buried = nullptr;
        Fail(QStringLiteral("the dialog %1 waited for an answer under the progress dialog \"%2\"")
                 .arg(Name(buried), modal->windowTitle()));
        if (auto* dialog = qobject_cast<QDialog*>(buried)) dialog->done(QDialog::Rejected);
    }

    // A box's text, or a window's title, and its class.
    static QString Name(QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        const QString text = IsClientBox(window) ? ClientBoxText(window)
                             : box               ? box->text().trimmed()
                                                 : window->windowTitle();
        return QStringLiteral("\"%1\" (%2)")
            .arg(text, QString::fromLatin1(window->metaObject()->className()));
    }

    // A message box no step takes is accepted, the client's own rejected.
    static bool DefaultAnswer(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
            return true;
        }
        if (IsClientBox(modal)) {
            qobject_cast<QDialog*>(modal)->reject();
            return true;
        }
        return false;
    }

    // The windows whose answer only hands a choice back to their caller,
    // which are answered again while they stay.
    static bool AnswersOnlyAChoice(const QWidget* modal) {
        return IsClientBox(const_cast<QWidget*>(modal)) || modal->inherits("QMessageBox") ||
               modal->inherits("QFileDialog") || modal->inherits("QAbstractPrintDialog") ||
               modal->inherits("QInputDialog");
    }

    static bool IsProgress(const QWidget* modal) {
        return modal && (modal->inherits("CMOXProgressDlg") || modal->inherits("QProgressDialog"));
    }

    // A shown modal dialog behind the progress dialog on top, neither a
    // progress dialog itself nor one the progress dialog belongs to (a
    // dialog whose operation it shows waits for that operation): one that
    // waits for an answer there.
    static QWidget* Buried(const QWidget* onTop) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != onTop && w->isVisible() && w->isModal() && !IsProgress(w) && qobject_cast<QDialog*>(w) &&
                !Owns(w, onTop))
                return w;
        return nullptr;
    }
    // Whether widget belongs to window's own window, at any depth.
    static bool Owns(const QWidget* window, const QWidget* widget) {
        for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
            if (p->window() == window) return true;
        return false;
    }

    // How often the window was answered by other than a step.
    int& AnswersOf(QWidget* window) {
        for (auto it = m_answers.begin(); it != m_answers.end();)
            it = it->first.isNull() ? m_answers.erase(it) : it + 1;
        for (auto& seen : m_answers)
            if (seen.first.data() == window) return seen.second;
        m_answers.emplace_back(window, 0);
        return m_answers.back().second;
    }

    std::deque<Step> m_steps;
    Step m_otherwise;
    unsigned m_arrivals = 0;
    QPointer<QWidget> m_current;  // the window on top
    bool m_currentEnded = false;  // it finished since (and may be shown again)
    QMetaObject::Connection m_finished;
    Step m_answer;            // how it was answered, if it was
    QElapsedTimer m_since;    // since it came on top
    QElapsedTimer m_lastTry;  // since it was last answered
    std::vector<std::pair<QPointer<QWidget>, int>> m_answers;
    QPointer<QWidget> m_buried;  // the dialog waiting under a progress dialog
    QElapsedTimer m_buriedSince;
    int m_bound = kBoundMs;
    bool m_answerUnderProgress = false;
    bool m_keepFailures = false;
    QStringList m_failures;
    QStringList m_messages;
    std::function<void(const QString&)> m_seen;
    QTimer m_timer;
};

// The texts (trimmed) of the message boxes shown while run runs, each box
// closed by its default answer.
inline QStringList MessagesDuring(const std::function<void()>& run) { return Driver({}).Run(run); }

// Runs dialog's own event loop (exec) with act run on it once it shows;
// the windows act opens are answered by steps (shown, if given, gets the
// texts of the boxes). The dialog's result.
inline int ExecWith(QDialog& dialog, std::function<void()> act, std::deque<Step> steps = {},
                    QStringList* shown = nullptr) {
    steps.push_front(OnWindow(dialog, std::move(act)));
    Driver driver(std::move(steps));
    int result = 0;
    const QStringList boxes = driver.Run([&]() { result = dialog.exec(); });
    if (shown) *shown = boxes;
    return result;
}

}  // namespace tmoxqtest
