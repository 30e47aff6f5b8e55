#pragma once

#include <QPushButton>

namespace brumelo {

/// A row of the actions panel: a button of the full width whose title starts at the left and wraps.
class ActionButton : public QPushButton
{
    Q_OBJECT

public:
    ActionButton(const QString &title, QString symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect titleRect(const QRect &button) const;

    QString m_symbol;
};

} // namespace brumelo
