// CVRSplitter: a QSplitter with an object name, which announces every move
// of its rubber band (the line shown while a handle is dragged without
// opaque resizing). Qt 5's setRubberBand is not virtual, so the signal
// comes from calls made through this class.
#pragma once

#include <QSplitter>

class CVRSplitter : public QSplitter {
    Q_OBJECT

public:
    // A null name gives an empty object name.
    CVRSplitter(QWidget* parent, const char* name);

signals:
    void signalRubberBandMoved(int position);

protected:
    void setRubberBand(int position);
};
