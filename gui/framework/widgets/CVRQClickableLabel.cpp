#include "gui/framework/widgets/CVRQClickableLabel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMouseEvent>

// ---- the clickable label ----

CVRQClickableLabel::CVRQClickableLabel(QWidget* parent) : QLabel(parent, Qt::WindowFlags()) {
    setAttribute(Qt::WA_Hover, true);
}

void CVRQClickableLabel::hoverEnter(QHoverEvent*) { QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor)); }

void CVRQClickableLabel::hoverLeave(QHoverEvent*) { QApplication::restoreOverrideCursor(); }

bool CVRQClickableLabel::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
        QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        return true;
    case QEvent::HoverLeave:
        QApplication::restoreOverrideCursor();
        return true;
    default:
        return QLabel::event(e);
    }
}

void CVRQClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (QApplication::widgetAt(e->globalPos()) == this) emit clicked();
}

// ---- the completer ----

CVRQCompleter::CVRQCompleter(QObject* parent) : QCompleter(parent) {}

CVRQCompleter::CVRQCompleter(QAbstractItemModel* model, QObject* parent) : QCompleter(model, parent) {}

CVRQCompleter::CVRQCompleter(const QStringList& list, QObject* parent) : QCompleter(list, parent) {}

bool CVRQCompleter::eventFilter(QObject* watched, QEvent* event) {
    // popup() creates the popup on first use, which sends events here: ask
    // for it only for a Tab key press.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Tab) {
        return QCompleter::eventFilter(watched, event);
    }
    QAbstractItemView* list = popup();
    if (watched != list || !list->isVisible()) return QCompleter::eventFilter(watched, event);
    list->hide();
    event->accept();
    const QModelIndex current = list->currentIndex();
    QString completion;
    if (current.isValid()) {
        QModelIndex source = current;
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model())) source = proxy->mapToSource(current);
        source = source.sibling(source.row(), completionColumn());
        completion = pathFromIndex(source);
        if (completionMode() == UnfilteredPopupCompletion && qobject_cast<QFileSystemModel*>(model()) &&
            QFileInfo(completion).isDir()) {
            completion += QDir::separator();
        }
    } else {
        completion = completionPrefix();
    }
    emit activated(current);
    emit activated(completion);
    return true;
}
