// The dialog driver library (see DialogDriver.h): script steps made into the
// steps of the tests' modal driver.
#include "DialogDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QTextStream>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/qt/ModalSteps.h"

namespace {

// Never deleted: it serves the application it started in, which may end
// before the library is unloaded.
tmoxqtest::Driver* g_driver = nullptr;
int g_steps = 0;

bool Matches(QWidget* modal, const QString& name) {
    return name == QLatin1String("*") || modal->windowTitle() == name || modal->inherits(name.toUtf8().constData());
}

QAbstractButton* FindButton(QWidget* dialog, const QString& button) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->objectName() == button || b->text() == button || b->text().remove(QLatin1Char('&')) == button)
            return b;
    return nullptr;
}

void Act(QWidget* modal, const QStringList& actions) {
    for (const QString& action : actions) {
        const int space = action.indexOf(QLatin1Char(' '));
        const QString verb = space < 0 ? action : action.left(space);
        const QString rest = space < 0 ? QString() : action.mid(space + 1);
        const int equals = rest.indexOf(QLatin1Char('='));
        const QString name = rest.left(equals), value = rest.mid(equals + 1);
        if (verb == QLatin1String("set")) {
            if (auto* edit = modal->findChild<QLineEdit*>(name)) edit->setText(value);
            else if (auto* combo = modal->findChild<QComboBox*>(name)) combo->setCurrentText(value);
            else if (auto* box = modal->findChild<QTextEdit*>(name)) box->setPlainText(value);
        } else if (verb == QLatin1String("check")) {
            if (auto* box = modal->findChild<QAbstractButton*>(name)) box->setChecked(value == QLatin1String("1"));
        } else if (verb == QLatin1String("select")) {
            if (auto* tree = modal->findChild<QTreeWidget*>(name))
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    if (tree->topLevelItem(i)->text(0) == value) tree->topLevelItem(i)->setSelected(true);
        } else if (verb == QLatin1String("click")) {
            if (QAbstractButton* b = FindButton(modal, rest)) b->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (verb == QLatin1String("accept")) dialog->accept();
            else if (verb == QLatin1String("reject")) dialog->reject();
        }
    }
}

// Keeps $TMOX_DIALOG_STEPS_LEFT up to date with the steps not used yet.
void WriteStepsLeft() {
    const char* path = std::getenv("TMOX_DIALOG_STEPS_LEFT");
    if (!path || !*path) return;
    QSaveFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(g_steps) + '\n') > 0) file.commit();
}

// The dialog the step names: the modal widget, or a shown dialog among its
// child windows (a dialog its parent covered when it showed after it, as a
// progress dialog does that appears while a question waits).
QWidget* Target(QWidget* modal, const QString& name) {
    if (Matches(modal, name)) return modal;
    for (QDialog* child : modal->findChildren<QDialog*>())
        if (child->isWindow() && child->isVisible() && Matches(child, name)) return child;
    return nullptr;
}

tmoxqtest::Step StepOf(const QString& line) {
    QStringList fields = line.split(QLatin1Char('\t'));
    const QString dialog = fields.takeFirst();
    return [dialog, fields](QWidget* modal) {
        QWidget* target = Target(modal, dialog);
        if (!target) return false;
        --g_steps;
        WriteStepsLeft();
        // From the event loop, so that the boxes an action opens are driven too.
        tmoxqtest::ActFromTheEventLoop(target, [target, fields]() { Act(target, fields); });
        return true;
    };
}

// The selected items of the visible item views, one "name<TAB>text" line each,
// sorted.
QStringList SelectedItems() {
    QStringList lines;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || qobject_cast<QHeaderView*>(view) || !view->isVisible() || !view->selectionModel()) continue;
        QObject* named = view;
        while (named && named->objectName().isEmpty()) named = named->parent();
        const QString name = named ? named->objectName() : QString();
        // A row's text is its first column with one (the first may be an icon).
        for (const QModelIndex& row : view->selectionModel()->selectedIndexes()) {
            if (row.column() != 0) continue;
            QString text;
            for (int column = 0; text.isEmpty() && column < row.model()->columnCount(row.parent()); ++column)
                text = row.sibling(row.row(), column).data(Qt::DisplayRole).toString();
            lines << name + QLatin1Char('\t') + text;
        }
    }
    lines.sort();
    return lines;
}

// Rewrites the selections file whenever the selected items change.
void WatchSelections(const QString& path) {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto last = std::make_shared<QStringList>();
    QObject::connect(timer, &QTimer::timeout, [path, last]() {
        const QStringList now = SelectedItems();
        if (now == *last) return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        for (const QString& line : now) file.write(line.toUtf8() + '\n');
        if (file.commit()) *last = now;
    });
    timer->start(50);
}

// A preloaded driver starts itself once the program has made its application.
void StartFromTheEventLoop() {
    QTimer::singleShot(0, QCoreApplication::instance(), []() { tmox_dialog_driver_start(); });
}

struct AutoStart {
    AutoStart() {
        const char* on = std::getenv("TMOX_DIALOG_DRIVER_AUTOSTART");
        if (on && std::string(on) == "1") qAddPreRoutine(&StartFromTheEventLoop);
    }
} g_autoStart;

}  // namespace

extern "C" __attribute__((visibility("default"))) int tmox_dialog_driver_start(void) {
    if (g_driver) return 1;
    if (!QApplication::instance()) return -1;
    std::deque<tmoxqtest::Step> steps;
    if (const char* script = std::getenv("TMOX_DIALOG_SCRIPT")) {
        QFile file(QString::fromLocal8Bit(script));
        if (!file.open(QIODevice::ReadOnly)) return -2;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            steps.push_back(StepOf(line));
        }
    }
    g_steps = static_cast<int>(steps.size());
    WriteStepsLeft();
    if (const char* selections = std::getenv("TMOX_DIALOG_SELECTIONS"); selections && *selections)
        WatchSelections(QString::fromLocal8Bit(selections));
    const QString messages = QString::fromLocal8Bit(std::getenv("TMOX_DIALOG_MESSAGES") ? std::getenv("TMOX_DIALOG_MESSAGES") : "");
    g_driver = new tmoxqtest::Driver(std::move(steps));
    g_driver->Start([messages](const QString& text) {
        if (messages.isEmpty()) return;
        QFile file(messages);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        file.write(line.toUtf8() + '\n');
    });
    return 0;
}

extern "C" __attribute__((visibility("default"))) int tmox_dialog_driver_steps_left(void) { return g_steps; }
