// A driver for tests of dialogs: it acts on the modal widgets a run opens, in
// turn, and records the text of every message box (the client's own boxes
// included).
//
// A program that loads the client's widgets from another library instead of
// linking them (the dialog driver a stand-in host loads) defines
// TMOX_MODAL_STEPS_QT_ONLY: the client's own boxes are then known by their
// class name and read and clicked through their child widgets.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QLabel>
#include <deque>
#include <functional>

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

// A step on a dialog of type T: act runs once the dialog shows, from the
// event loop (so that the boxes it opens are driven too).
template <typename T>
Step On(std::function<void(T&)> act) {
    return [act](QWidget* modal) {
        auto* dialog = qobject_cast<T*>(modal);
        if (!dialog) return false;
        QTimer::singleShot(0, dialog, [dialog, act]() { act(*dialog); });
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

// Chooses path in a file dialog (an empty path cancels it).
inline Step ChooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        if (path.isEmpty()) {
            dialog->reject();
            return true;
        }
        dialog->selectFile(path);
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
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

// Runs run while the steps act on the modal widgets in turn; a message box
// that no step takes is recorded and closed. The texts of every box shown.
class Driver {
public:
    explicit Driver(std::deque<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Tick(); });
    }

    QStringList Run(const std::function<void()>& run) {
        m_timer.start();
        run();
        m_timer.stop();
#ifndef TMOX_MODAL_STEPS_QT_ONLY
        if (!m_keepFailures)
            for (const QString& failure : m_failures) QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
#endif
        return m_messages;
    }

    // For the driver's own test: how long (in 5 ms ticks) a dialog may wait
    // under a progress dialog (20 seconds by default), and the failures
    // kept for Failures() instead of failing the test.
    void SetBuriedBound(int ticks) { m_buriedBound = ticks; }
    void KeepFailures() { m_keepFailures = true; }
    const QStringList& Failures() const { return m_failures; }

    bool Done() const { return m_steps.empty(); }

    // Starts acting on the modal widgets until the object ends, for a driver
    // that outlives any one call; seen is told the text of each box shown.
    void Start(std::function<void(const QString&)> seen) {
        m_seen = std::move(seen);
        m_timer.start();
    }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        // A progress dialog waits for its operation, not for an answer: it
        // is never given up on, however long a loaded machine makes the run
        // (rejecting it would cancel the run, and the boxes after it would
        // never come). Steps still act on it. But a dialog that waits for an
        // answer under it (a box the progress dialog came back over) can
        // never get one: past the bound the test fails, naming that dialog,
        // and the dialog is rejected so that the run ends.
        if (IsProgress(modal)) {
            m_idleTicks = 0;
            QWidget* buried = Buried(modal);
            if (!buried || buried != m_buried.data()) {
                m_buried = buried;
                m_buriedTicks = 0;
            } else if (++m_buriedTicks > m_buriedBound) {
                auto* box = qobject_cast<QMessageBox*>(buried);
                const QString text = IsClientBox(buried) ? ClientBoxText(buried)
                                     : box               ? box->text().trimmed()
                                                         : buried->windowTitle();
                m_failures << QStringLiteral("the dialog \"%1\" (%2) waited for an answer under the progress "
                                             "dialog \"%3\"")
                                  .arg(text, QString::fromLatin1(buried->metaObject()->className()),
                                       modal->windowTitle());
                if (auto* dialog = qobject_cast<QDialog*>(buried)) dialog->reject();
                m_buried = nullptr;
                m_buriedTicks = 0;
            }
        }
        // A run that stops making progress ends: every open dialog is rejected.
        if (++m_idleTicks > kGiveUpTicks) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        if (!modal || modal == m_last.data()) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        const bool own = IsClientBox(modal);
        if (box) m_messages << box->text().trimmed();
        if (own) m_messages << ClientBoxText(modal);
        if ((box || own) && m_seen) m_seen(m_messages.back());
        m_last = modal;
        m_idleTicks = 0;
        if (!m_steps.empty() && m_steps.front()(modal)) {
            m_steps.pop_front();
            return;
        }
        if (box) box->accept();
        if (own) qobject_cast<QDialog*>(modal)->reject();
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

    static constexpr int kGiveUpTicks = 4000;  // 20 seconds

    std::deque<Step> m_steps;
    int m_idleTicks = 0;
    QPointer<QWidget> m_buried;  // the dialog waiting under a progress dialog
    int m_buriedTicks = 0;
    int m_buriedBound = kGiveUpTicks;
    bool m_keepFailures = false;
    QStringList m_failures;
    QStringList m_messages;
    std::function<void(const QString&)> m_seen;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

}  // namespace tmoxqtest
