#pragma once

#include "widgets/controls/Label.h"

#include <QTimer>

namespace brumelo {

/// Turns while it is visible, and costs nothing while it is hidden.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int size = 16);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};

/// A spinner with a caption that says what is going on.
class ProgressRow : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressRow(const QString &text = {});

    Label *label() const { return m_label; }
    void setText(const QString &text) { m_label->setText(text); }

private:
    Label *m_label;
};

} // namespace brumelo
