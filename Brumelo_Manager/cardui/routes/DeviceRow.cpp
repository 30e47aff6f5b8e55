/*
 * Lays out a device picker, a search button and the state of a connection, and reports what the
 * user does as signals. The owner passes in names with setDevices and the state with setLink. A
 * press on the button does not change the row by itself; the new state shows with the next
 * setLink.
 */
#include "cardui/routes/DeviceRow.h"

#include "widgets/Layout.h"
#include "widgets/controls/Pickers.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

DeviceRow::DeviceRow(const QString &title, const QString &refreshTitle, StatePlace statePlace)
    : m_statePlace(statePlace),
      m_picker(named(new Picker(title), title)),
      m_connectedLabel(label({}, TextStyle::body, Tone::success)->elided()),
      m_connected(
          box(row({new SymbolView("checkmark.circle.fill", Tone::success), m_connectedLabel, stretch()},
                  {.spacing = 6}))),
      m_spinner(new Spinner),
      m_trailing(row({})),
      m_linkButton(
          button({}, [this] { m_isConnected ? emit disconnectRequested() : emit connectRequested(); }))
{
    m_picker->setMinimumWidth(140);
    m_picker->setMaximumWidth(280);
    m_choice = box(row({label(title), m_picker,
                        button(refreshTitle, "arrow.clockwise", [this] { emit refreshRequested(); })},
                       {.margins = {0, 0, 4, 0}}));
    // m_connected goes into one of two places: under the row, or into it beside m_choice, which
    // setLink then hides while connected.
    const bool isBelow = statePlace == StatePlace::belowPicker;
    setLayout(column({
        row({m_choice, isBelow ? nullptr : m_connected, stretch(), m_trailing, m_spinner, m_linkButton}),
        isBelow ? m_connected : nullptr,
    }));
    for (QWidget *widget : std::initializer_list<QWidget *>{m_connected, m_spinner, m_linkButton})
        widget->hide();
    connect(m_picker, &Picker::picked, this,
            [this](const QVariant &name) { emit devicePicked(name.toString()); });
}

void DeviceRow::setDevices(const QStringList &names, const QString &selected)
{
    std::vector<Picker::Choice> choices;
    for (const QString &name : names)
        choices.push_back({name, name});
    m_picker->setChoices(choices);
    m_picker->setValue(selected);
}

void DeviceRow::addTrailing(QWidget *widget)
{
    m_trailing->addWidget(widget);
}

void DeviceRow::setLink(const Link &link)
{
    // Any text, even an empty one, means connected. The same flag picks the button's label here
    // and its signal on a press, so the two agree.
    m_isConnected = link.connectedText.has_value();
    m_connectedLabel->setText(link.connectedText.value_or(QString()));
    m_connected->setVisible(m_isConnected);
    m_choice->setVisible(!m_isConnected || m_statePlace == StatePlace::belowPicker);
    m_spinner->setVisible(link.isConnecting);
    m_linkButton->setText(m_isConnected ? "Trennen" : "Verbinden");
    // While connecting, the button stays off whatever isEnabled says, so a second attempt cannot
    // be started from here.
    m_linkButton->setEnabled(link.isEnabled && !link.isConnecting);
    m_linkButton->show();
}

} // namespace brumelo
