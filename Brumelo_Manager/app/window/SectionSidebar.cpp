/*
 * Builds a fixed-width column of section buttons from a constant table and binds them to the model
 * both ways. Checking a button sets the section, and a section changed elsewhere checks its
 * button. The two directions don't chase each other, because the model announces a section only
 * when it differs.
 */
#include "app/window/SectionSidebar.h"

#include "widgets/Layout.h"
#include "widgets/controls/ContentButton.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

struct Entry
{
    AppModel::Section section;
    const char *title;
    const char *symbol;
};

constexpr Entry entries[] = {
    {AppModel::Section::library, "SD-Karte", "sdcard"},
    {AppModel::Section::cards, "NFC-Karten", "wave.3.right"},
    {AppModel::Section::brumelo, "Brumelo", "slider.horizontal.3"},
    {AppModel::Section::settings, "Einstellungen", "gearshape"},
};

QWidget *entryButton(AppModel &app, const Entry &entry)
{
    const AppModel::Section section = entry.section;
    auto *face = row({new SymbolView(entry.symbol, Tone::accent), expanding(label(entry.title))},
                     {.spacing = 9, .margins = sides(10, 8)});
    auto *button = new ContentButton(entry.title, face, ContentButton::plain, {});
    button->setCheckable(true);
    button->setAutoExclusive(true);
    // Set before the signals are connected, so the initial check doesn't call back into the model.
    button->setChecked(app.section() == section);
    // The arrow keys check an entry without clicking it.
    QObject::connect(button, &QAbstractButton::toggled, &app, [&app, section](bool isChecked) {
        // The button that loses its check is toggled too, and without this test it would set its
        // own section again.
        if (isChecked)
            app.setSection(section);
    });
    QObject::connect(&app, &AppModel::sectionChanged, button,
                     [&app, button, section] { button->setChecked(app.section() == section); });
    return button;
}

} // namespace

SectionSidebar::SectionSidebar(AppModel &app)
{
    auto *name = label("Brumelo Manager", TextStyle::headline);
    auto *content = column({row({name}, {.margins = {10, 7, 0, 14}})}, {.spacing = 2, .margins = all(8)});
    for (const Entry &entry : entries)
        append(content, fullWidth(entryButton(app, entry)));
    append(content, stretch());
    setLayout(row({box(content, Surface::sidebar), divider(Qt::Vertical)}, {.spacing = 0}));
    // The hint comes from the layout, so this follows setLayout. A hint of 182 gives 182, one of
    // 140 gives 160.
    setFixedWidth(std::max(160, sizeHint().width()));
}

} // namespace brumelo
