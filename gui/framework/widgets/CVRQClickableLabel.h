// CVRQClickableLabel: a label that acts as a button. It shows the pointing
// hand while hovered and emits clicked() when a mouse release happens over
// it (a press dragged off the label does not click).
//
// CVRQCompleter: a completer whose popup takes Tab as "accept the
// highlighted completion" (the typed prefix when none is highlighted); the
// focus stays in the field.
#pragma once

#include <QCompleter>
#include <QLabel>

class QHoverEvent;

class CVRQClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit CVRQClickableLabel(QWidget* parent = nullptr);

    void hoverEnter(QHoverEvent* event);
    void hoverLeave(QHoverEvent* event);

signals:
    void clicked();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class CVRQCompleter : public QCompleter {
    Q_OBJECT

public:
    explicit CVRQCompleter(QObject* parent = nullptr);
    CVRQCompleter(QAbstractItemModel* model, QObject* parent = nullptr);
    CVRQCompleter(const QStringList& list, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
