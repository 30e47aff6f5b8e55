/*
 * Turns a card into a dump file: a name is proposed from its title, mode or folder, and the bytes
 * are written once the user has picked a path.
 */
#include "cardui/content/DumpExport.h"

#include "base/Async.h"
#include "base/Text.h"
#include "platform/files/Files.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

/// "horspiel-von-bis" for "Hörspiel von-bis".
QString slug(const QString &title)
{
    // Form D splits "ö" into "o" and a combining mark, which is then removed. A letter without
    // such a split, like "ß", stays as it is.
    static const QRegularExpression marks(R"(\p{M})");
    static const QRegularExpression separators(R"([^\p{L}\p{N}])");
    return title.normalized(QString::NormalizationForm_D)
        .remove(marks)
        .toLower()
        .split(separators, Qt::SkipEmptyParts)
        .join('-');
}

} // namespace

QString dumpFileName(const BrumeloCard &card)
{
    if (card.modifier)
        return formatted("Brumelo-Sonderkarte-%1.bin", slug(card.title()));
    return formatted("Brumelo-%1-Ordner-%2.bin", slug(card.title()), zeroPadded(card.folder, 2));
}

QString folderDumpFileName(int folderNumber, PlaybackMode mode)
{
    return formatted("Brumelo-Ordner-%1-%2.bin", zeroPadded(folderNumber, 2), slug(displayName(mode)));
}

// The card and the name are taken by value, since a reference might not survive the wait for the
// dialog.
Task<bool> saveDump(QWidget *parent, BrumeloCard card, QString proposedName)
{
    const auto target = co_await choosePath(
        parent, {
                    .mode = FilePanel::saveFile,
                    .title = "Speichere einen MIFARE-Classic-1K-Dump für den Pixl.js-Kartenemulator.",
                    .prompt = "Speichern",
                    .proposedName = proposedName,
                });
    // The write is awaited, so true is returned only after it has ended.
    if (target)
        co_await inBackground([target, card] { writeFileAtomically(*target, card.mifareClassicDump()); });
    co_return target.has_value();
}

} // namespace brumelo
