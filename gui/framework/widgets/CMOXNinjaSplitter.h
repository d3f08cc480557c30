// CMOXNinjaSplitter: a QSplitter whose handles paint nothing, so a pane
// border can be dragged without a visible handle. It keeps the orientation
// it was given and hands it to every handle it creates.
#pragma once

#include <QSplitter>
#include <QSplitterHandle>

class CMOXNinjaSplitterHandle : public QSplitterHandle {
    Q_OBJECT

public:
    CMOXNinjaSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CMOXNinjaSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit CMOXNinjaSplitter(QWidget* parent = nullptr);
    CMOXNinjaSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Stores the orientation and passes it to the splitter.
    void setOrientation(Qt::Orientation orientation);

protected:
    QSplitterHandle* createHandle() override;

private:
    Qt::Orientation m_orientation;
};
