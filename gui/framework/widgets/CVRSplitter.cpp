#include "gui/framework/widgets/CVRSplitter.h"

CVRSplitter::CVRSplitter(QWidget* parent, const char* name) : QSplitter(parent) {
    setObjectName(name ? QString::fromUtf8(name) : QString());
}

void CVRSplitter::setRubberBand(int position) {
    QSplitter::setRubberBand(position);
    emit signalRubberBandMoved(position);
}
