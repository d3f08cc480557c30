/*
 * Hides fields of a status bar, in a given order, while its message needs their space, and shows
 * them again afterwards. One helper object per call does this, refitting whenever the message
 * changes or the bar is resized or shown.
 */
#include "gui/framework/widgets/MOXStatusMessageRoom.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QStatusBar>
#include <QVector>
#include <algorithm>

namespace {

// The bar draws its message a few pixels in from its left.
constexpr int kMessageMargin = 8;

class StatusMessageRoom : public QObject {
public:
    // The bar is the parent and deletes this object, so m_bar stays valid; the fields may go
    // earlier and are held by QPointer.
    StatusMessageRoom(QStatusBar* bar, std::initializer_list<QWidget*> fields) : QObject(bar), m_bar(bar) {
        for (QWidget* field : fields)
            if (field) m_fields << field;
        connect(bar, &QStatusBar::messageChanged, this, [this] { Fit(); });
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // From the bar's left to its first shown field.
    int Room() const {
        // Hiding a field only marks the layout as outdated; without activating it, x() would still
        // give the old positions.
        if (QLayout* layout = m_bar->layout()) layout->activate();
        int room = m_bar->width();
        for (const QPointer<QWidget>& field : m_fields)
            if (field && field->isVisible()) room = std::min(room, field->x());
        return room;
    }

    void Fit() {
        // Keeps showing and hiding fields from starting a second fit while m_gaveWay is being
        // changed.
        if (m_fitting) return;
        m_fitting = true;
        // Each fit starts from the full set, but only fields hidden here come back; those hidden
        // by others stay hidden.
        for (const QPointer<QWidget>& field : m_gaveWay)
            if (field) field->show();
        m_gaveWay.clear();
        const QString message = m_bar->currentMessage();
        if (!message.isEmpty() && m_bar->isVisible()) {
            const int needed = m_bar->fontMetrics().horizontalAdvance(message) + kMessageMargin;
            for (const QPointer<QWidget>& field : m_fields) {
                // If a message needs 300 and the room is 250, the first visible field is hidden;
                // if that makes 320, the rest stay.
                if (Room() >= needed) break;
                if (!field || !field->isVisible()) continue;
                field->hide();
                m_gaveWay << field;
            }
        }
        m_fitting = false;
    }

    QStatusBar* m_bar;
    QVector<QPointer<QWidget>> m_fields;
    QVector<QPointer<QWidget>> m_gaveWay;
    bool m_fitting = false;
};

}  // namespace

void MOXGiveStatusMessageRoom(QStatusBar* bar, std::initializer_list<QWidget*> fieldsInTheOrderTheyGiveWay) {
    if (bar) new StatusMessageRoom(bar, fieldsInTheOrderTheyGiveWay);
}
