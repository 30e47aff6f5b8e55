/*
 * Lets a user choose a value from a pop-up, a row of segments or a stepper, and describes the
 * pop-up to screen readers. Each control has two paths: a setter changes the value silently, while
 * the user's action changes it and then emits a signal. The segments keep the choice in the
 * checked button and in an index, which tells whether a change is news. The stepper's buttons and
 * keys meet in `stepBy`, which takes the enabled state of the buttons as its limits.
 */
#include "widgets/controls/Pickers.h"

#include "base/Assign.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"
#include "widgets/look/Style.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace brumelo {

namespace {

class Segment : public QAbstractButton
{
public:
    explicit Segment(const QString &title)
    {
        setText(plainTitle(title));
        setCheckable(true);
        // Exclusive among buttons with the same parent, so the segments need no QButtonGroup but
        // must all be children of one picker.
        setAutoExclusive(true);
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QSize title = fontMetrics().size(Qt::TextShowMnemonic, text());
        return {title.width() + 24, std::max(Style::controlHeight - 4, title.height() + 6)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Qt sets this attribute when the focus moves by key, so a mouse click draws no focus
        // ring.
        const bool showsFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
        if (isChecked() || showsFocus)
            paintRounded(painter, rect(), Style::cornerRadius,
                         isChecked() ? color(Surface::control) : Qt::transparent,
                         showsFocus ? color(Tone::accent) : color(Surface::border));
        painter.setPen(color(!isEnabled() ? Tone::tertiary : isChecked() ? Tone::primary : Tone::secondary));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextHideMnemonic, text());
    }
};

QPushButton *stepButton(const QString &symbol, const QString &purpose, Action action)
{
    QPushButton *result = symbolButton(symbol, purpose, std::move(action));
    result->setFlat(false);
    result->setAutoRepeat(true);
    result->setAutoRepeatInterval(50);
    return result;
}

/// Screen readers on Linux take a pop-up's name for its value, and what it chooses from the label that
/// the relations name. Qt finds that label only when it is a buddy, so this one also looks for the row's
/// title, and says the purpose in the description where no title stands beside the pop-up.
class PickerAccessibility : public QAccessibleWidget
{
public:
    explicit PickerAccessibility(Picker *picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString shown = picker()->currentText();
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return shown.isEmpty() ? picker()->accessibleName() : shown;
        const QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Description && own.isEmpty() && !title())
            return picker()->accessibleName();
        return own;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        if (QLabel *beside = title(); beside && (match & QAccessible::Label))
            result.append({QAccessible::queryAccessibleInterface(beside), QAccessible::Label});
        return result;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == picker()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            picker()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    Picker *picker() const { return static_cast<Picker *>(widget()); }

    /// The label beside it that says what it chooses.
    QLabel *title() const
    {
        const QString purpose = picker()->accessibleName();
        QWidget *row = picker()->parentWidget();
        if (purpose.isEmpty() || !row)
            return nullptr;
        for (QLabel *candidate : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const auto *own = qobject_cast<Label *>(candidate);
            // The base class already reports a buddy, so it is skipped here. `QLabel::text()` is
            // not virtual, so a Label is asked through its own type.
            if (candidate->buddy() != picker() && (own ? own->text() : candidate->text()) == purpose)
                return candidate;
        }
        return nullptr;
    }
};

// Qt asks for an object's class and then for its base classes, so a subclass of Picker is served
// too. Null leaves the object to other factories.
QAccessibleInterface *pickerAccessibility(const QString &className, QObject *object)
{
    if (className == QLatin1String(Picker::staticMetaObject.className()) && object->isWidgetType())
        return new PickerAccessibility(static_cast<Picker *>(object));
    return nullptr;
}

} // namespace

Picker::Picker(const QString &accessibleName, const std::vector<Choice> &choices)
{
    static const bool isAccessible = (QAccessible::installFactory(pickerAccessibility), true);
    (void)isAccessible;
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(AdjustToContents);
    setChoices(choices);
    // `setChoices` looks for a previous value, which a new picker does not have, so the first
    // choice is selected here.
    setCurrentIndex(0);
    // `activated` comes from the user, not from `setCurrentIndex`, and also when the present
    // choice is picked again.
    connect(this, &QComboBox::activated, this, [this] { emit picked(value()); });
}

void Picker::setChoices(const std::vector<Choice> &choices)
{
    if (!assign(m_choices, choices))
        return;
    // Read before `clear` drops it. With 2 chosen, the new values 2 and 3 select index 0, while 3
    // and 4 select nothing, since `findData` answers -1.
    const QVariant previous = value();
    clear();
    for (const Choice &choice : choices)
        addItem(choice.title, choice.value);
    setValue(previous);
}

void Picker::setValue(const QVariant &value)
{
    setCurrentIndex(findData(value));
}

QSize Picker::minimumSizeHint() const
{
    return QComboBox::minimumSizeHint().boundedTo({140, QWIDGETSIZE_MAX});
}

void Picker::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

SegmentedPicker::SegmentedPicker(const QString &accessibleName, const QStringList &titles)
{
    setAccessibleName(accessibleName);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *segments = row({}, {.spacing = 0, .margins = all(2)});
    setLayout(segments);
    for (int index = 0; index < titles.size(); ++index) {
        auto *segment = m_segments.emplace_back(new Segment(titles[index]));
        // The layout is already set, so this makes the picker the segment's parent: its owner, and
        // what makes the segments exclusive.
        segments->addWidget(segment);
        segment->setChecked(index == m_index);
        // The arrow keys check a segment without clicking it.
        connect(segment, &QAbstractButton::toggled, this, [this, index](bool isChecked) {
            // Going from 0 to 2 toggles both segments. Only the one that becomes checked counts,
            // so `picked(2)` comes once.
            if (isChecked && assign(m_index, index))
                emit picked(index);
        });
    }
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // Must come before `setChecked`: the toggle then finds the index unchanged and emits nothing.
    // The index has to exist, as `at` throws otherwise.
    m_index = index;
    m_segments.at(index)->setChecked(true);
}

void SegmentedPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRounded(painter, rect(), Style::cornerRadius + 2, color(Tone::primary, 0.07));
}

Stepper::Stepper(int minimum, int maximum, int step)
    : m_title(label()),
      m_decrease(stepButton("minus", "Verringern", [this] { stepBy(-1); })),
      m_increase(stepButton("plus", "Erhöhen", [this] { stepBy(1); })),
      m_minimum(minimum),
      m_maximum(maximum),
      m_step(step),
      m_value(minimum)
{
    setLayout(row({expanding(m_title), space(8), m_decrease, m_increase}, {.spacing = 4}));
    setValue(minimum);
}

void Stepper::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
    m_decrease->setAccessibleDescription(title);
    m_increase->setAccessibleDescription(title);
}

QString Stepper::title() const
{
    return m_title->text();
}

void Stepper::setValue(int value)
{
    // Not clamped. In a range of 0 to 10, a value of 15 leaves only minus enabled, and a step of 1
    // then goes to 10, not 14.
    m_value = value;
    m_decrease->setEnabled(value > m_minimum);
    m_increase->setEnabled(value < m_maximum);
}

void Stepper::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // `std::clamp` in `stepBy` needs a maximum that is not below the minimum, so 5 and 3 become 5
    // and 5.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void Stepper::stepBy(int steps)
{
    // A disabled stepper disables its buttons too, so this also stops keys and calls from code,
    // not just steps beyond a limit.
    if (!(steps < 0 ? m_decrease : m_increase)->isEnabled())
        return;
    setValue(std::clamp(m_value + steps * m_step, m_minimum, m_maximum));
    emit stepped(m_value);
}

void Stepper::keyPressEvent(QKeyEvent *event)
{
    // The buttons do not use these keys, so Qt passes them from the focused button up to here.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        stepBy(event->key() == Qt::Key_Plus ? 1 : -1);
    else
        QWidget::keyPressEvent(event);
}

} // namespace brumelo
