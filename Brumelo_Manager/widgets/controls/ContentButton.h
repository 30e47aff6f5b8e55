#pragma once

#include "widgets/controls/Buttons.h"

namespace brumelo {

/// A button whose face is a layout of labels and symbols. When it is checkable, it shows its state.
class ContentButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum Look { plain, card };

    ContentButton(const QString &accessibleName, QLayout *content, Look look, Action action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

} // namespace brumelo
