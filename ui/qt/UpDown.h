#pragma once

#include <QLineEdit>
#include <QWidget>

class QTimer;

namespace nixer {

// The edit an UpDown steps. Its own class, so that a screen reader is handed the edit and its
// arrows as one spin button rather than Qt's plain line edit.
class StepEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit StepEdit(const QString& text, QWidget* parent = nullptr);
};

// A vertical pair of arrows that steps a whole number shown in a buddy edit. Each press (a
// click on an arrow, or Up/Down typed in the edit) moves by exactly 1 within the range, without
// wrapping or acceleration; an arrow held down repeats the step, as the platform's own spin
// controls do, until it is let go. A press starts from the edit's number when that is a whole number
// within the range, otherwise from the arrows' own position. The edit itself keeps taking any
// text. The arrows never take the focus, and they follow the edit's enabled state.
class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return m_buddy; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    // Whether a held arrow is repeating its step.
    bool repeating() const;

public slots:
    void stepUp();
    void stepDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    void stepBy(int delta);
    QRect arrowRect(Arrow arrow) const;

    void repeatStep();

    QTimer* m_repeat = nullptr;
    QLineEdit* m_buddy = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    Arrow m_pressed = Arrow::None;
};

}  // namespace nixer
