// An animated spinner of fading lines over a pane while a long operation
// runs; centred on its parent and disabling it while it spins when asked.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The look and size fields below have no initial values of their own; both constructors call
// initialize to fill them before they are used.
class WaitingSpinnerWidget : public QWidget {
    Q_OBJECT

public:
    WaitingSpinnerWidget(QWidget* parent = nullptr, bool centerOnParent = true, bool disableParentWhenSpinning = true);
    // A window of its own, frameless and translucent.
    WaitingSpinnerWidget(Qt::WindowModality modality, QWidget* parent = nullptr, bool centerOnParent = true,
                         bool disableParentWhenSpinning = true);

    // Stores the value without a repaint of its own; a running spinner shows it at the next tick.
    void setColor(QColor color) { m_color = color; }
    QColor color() const { return m_color; }
    void setRoundness(double roundness);
    double roundness() const { return m_roundness; }
    // In percent: 15 stands for an alpha of 0.15 on the faintest lines.
    void setMinimumTrailOpacity(double opacity) { m_minimumTrailOpacity = opacity; }
    double minimumTrailOpacity() const { return m_minimumTrailOpacity; }
    // The share, in percent, of the lines behind the leading one over which the colour fades; the
    // rest have the minimum opacity.
    void setTrailFadePercentage(double percentage) { m_trailFadePercentage = percentage; }
    double trailFadePercentage() const { return m_trailFadePercentage; }
    void setRevolutionsPerSecond(double revolutions);
    double revolutionsPersSecond() const { return m_revolutionsPerSecond; }
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_numberOfLines; }
    void setLineLength(int length);
    int lineLength() const { return m_lineLength; }
    void setLineWidth(int width);
    int lineWidth() const { return m_lineWidth; }
    void setInnerRadius(int radius);
    int innerRadius() const { return m_innerRadius; }

    bool isSpinning() const { return m_isSpinning; }
    int currentCounter() const { return m_currentCounter; }
    int timerInterval() const;
    // Centres the spinner over its parent again, if it was built to do so.
    void updatePosition();

    // The colour of the line d places behind the leading one.
    static QColor currentLineColor(int distance, int lines, double fadePercentage, double minimumOpacity, QColor color);

public slots:
    void start();
    void stop();
    // The timer's slot: one step of the animation.
    void rotate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initialize();
    void updateSize();
    void updateTimer();
    void Centre();

    QColor m_color;
    double m_roundness;
    double m_minimumTrailOpacity;
    double m_trailFadePercentage;
    double m_revolutionsPerSecond;
    int m_numberOfLines;
    int m_lineLength;
    int m_lineWidth;
    // The gap from the centre to the inner end of each line; together with m_lineLength it makes
    // half the widget's side.
    int m_innerRadius;
    // A Qt child of the widget, destroyed with it.
    QTimer* m_timer = nullptr;
    bool m_centerOnParent;
    bool m_disableParentWhenSpinning;
    // Index of the leading line, from 0 to m_numberOfLines - 1.
    int m_currentCounter = 0;
    // Set by start and stop alone, not read from the widget's visibility.
    bool m_isSpinning = false;
};
