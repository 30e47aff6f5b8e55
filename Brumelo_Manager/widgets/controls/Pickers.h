#pragma once

#include <QComboBox>
#include <QPushButton>

#include <vector>

/// Controls that choose a value. Their signals tell only what the user did, never what the code set,
/// so a screen can copy its model into them without guarding against loops.
namespace brumelo {

class Label;

/// A pop-up of titles with values. It shows no selection for a value that it does not have, and does
/// not change under the mouse wheel while a form scrolls past it.
class Picker : public QComboBox
{
    Q_OBJECT

public:
    struct Choice
    {
        QString title;
        QVariant value;

        bool operator==(const Choice &) const = default;
    };

    explicit Picker(const QString &accessibleName, const std::vector<Choice> &choices = {});

    /// Keeps the present value where it is among the new choices.
    void setChoices(const std::vector<Choice> &choices);
    QVariant value() const { return currentData(); }
    void setValue(const QVariant &value);

    QSize minimumSizeHint() const override;

signals:
    void picked(const QVariant &value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    std::vector<Choice> m_choices;
};

/// A few choices side by side. The arrow keys move between them.
class SegmentedPicker : public QWidget
{
    Q_OBJECT

public:
    SegmentedPicker(const QString &accessibleName, const QStringList &titles);

    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);

signals:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QAbstractButton *> m_segments;
    int m_index = 0;
};

/// A title with a minus and a plus button. Unlike QSpinBox it can hold a value outside its range; the
/// next step brings it back inside.
class Stepper : public QWidget
{
    Q_OBJECT

public:
    Stepper(int minimum, int maximum, int step = 1);

    /// The text beside the buttons, which usually contains the value.
    void setTitle(const QString &title);
    QString title() const;

    int value() const { return m_value; }
    void setValue(int value);
    void setRange(int minimum, int maximum);

    /// As if the user had pressed plus, or minus for a negative count, that often.
    void stepBy(int steps);

signals:
    void stepped(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Label *m_title;
    QPushButton *m_decrease;
    QPushButton *m_increase;
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
};

} // namespace brumelo
