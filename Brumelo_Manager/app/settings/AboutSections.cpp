#include "app/settings/Sections.h"
#include "library/volumes/BrumeloCardPreparation.h"
#include "platform/BuildSettings.h"
#include "platform/host/HostWording.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

struct Credit
{
    const char *title;
    const char *address;
};

constexpr Credit credits[] = {
    {"FFmpeg · GPL-2.0 oder neuer · Lizenzhinweise", "https://ffmpeg.org/legal.html"},
    {"yt-dlp · Unlicense · Projekt und Lizenz", "https://github.com/yt-dlp/yt-dlp/blob/master/LICENSE"},
    {"Deno · MIT · Projekt und Lizenz", "https://github.com/denoland/deno/blob/main/LICENSE.md"},
    {"Chromaprint / fpcalc · LGPL-2.1 · Projekt und Lizenz",
     "https://github.com/acoustid/chromaprint/blob/master/LICENSE.md"},
    {"Bootstrap Icons · MIT · Projekt und Lizenz", "https://github.com/twbs/icons/blob/main/LICENSE"},
};

/// Plain text in a build that names no firmware address.
QWidget *firmwareLink(const QString &title)
{
    const QUrl address(buildSettings::firmwareURL);
    if (address.isEmpty())
        return label(title);
    return link(title, address);
}

Label *creditHeading(const QString &text)
{
    return caption(text)->weight(QFont::Medium);
}

} // namespace

QWidget *aboutSection()
{
    return formSection(
        "Über die App",
        {
            column({label(hostText("Brumelo Manager für macOS")),
                    paragraph("Verwaltet Brumelo Musik-SD-Karten und programmiert RFID/NFC-Karten.")},
                   {.spacing = 4}),
            firmwareLink("Brumelo-ZEV Firmware"),
        });
}

QWidget *creditsSection()
{
    auto *tools = column({creditHeading(hostText("Gebündelte Werkzeuge und Bibliotheken"))}, {.spacing = 4});
    for (const Credit &credit : credits)
        append(tools, link(credit.title, QUrl(credit.address)));
    if (BrumeloCardPreparation::hasSystemFiles()) {
        append(tools, firmwareLink(hostText("Gebündelte Brumelo-ZEV SD-Systemdateien · Lizenz")));
        append(
            tools,
            caption(hostText(
                "Die App enthält das offizielle Brumelo-ZEV SD-Kartenpaket für die Systemordner mp3 und advert. Lizenztext und Herkunftshinweis sind im App-Bundle enthalten.")));
    }
    return formSection(
        "Credits & Lizenzen",
        {
            tools,
            column(
                {creditHeading(hostText("Apple-Systemframeworks")),
                 caption(
                     "Qt 6 (LGPL-3.0), GStreamer (LGPL-2.1), OpenSSL (Apache-2.0), QtKeychain (BSD-3-Clause), pcsc-lite (BSD-3-Clause), UDisks2 (GPL-2.0), polkit (LGPL-2.0) und die Schrift Inter (OFL-1.1).")},
                {.spacing = 4}),
        });
}

} // namespace brumelo
