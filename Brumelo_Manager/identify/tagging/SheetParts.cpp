#include "identify/tagging/SheetParts.h"

#include "widgets/controls/Buttons.h"

#include <QDialog>

namespace brumelo {

QLayout *sheetHeader(QDialog *sheet, const LayoutItems &lines)
{
    auto *texts = column({title(sheet->windowTitle())}, {.spacing = 4});
    for (const LayoutItem &line : lines)
        append(texts, line);

    QPushButton *close = symbolButton("xmark.circle.fill", "Schließen", [sheet] { sheet->reject(); });
    return row({expanding(texts), aligned(close, Qt::AlignTop)});
}

Label *messageLine()
{
    Label *line = named(paragraph({}, TextStyle::callout)->wrapping(4)->selectable(), "message");
    line->hide();
    return line;
}

QLayout *titledField(QWidget *field)
{
    return row({label(field->accessibleName(), TextStyle::body, Tone::secondary), expanding(field)});
}

QString filesWord(std::size_t count)
{
    return count == 1 ? "Datei" : "Dateien";
}

} // namespace brumelo
