/*
 * Keeps folder names in a JSON object whose keys are folder numbers. A single name is changed by
 * reading the whole map, altering one entry and writing everything back.
 */
#include "library/files/FolderNames.h"

#include "base/Json.h"
#include "base/Text.h"
#include "library/CardLayout.h"
#include "platform/files/Files.h"

namespace brumelo {

FolderNames readFolderNames(const Path &root)
{
    try {
        const Json json = Json::parse(readFile(root / folderNamesFileName));
        FolderNames names;
        for (const QString &key : json.keys()) {
            const QString name = json[key].text();
            // A key that is not an integer is passed over, and the other names are still read.
            if (const auto number = parseInteger(key))
                names[*number] = name;
        }
        return names;
    } catch (const Error &) {
        return {};
    }
}

void writeFolderNames(const FolderNames &names, const Path &root)
{
    QJsonObject json;
    for (const auto &[number, name] : names) {
        if (isFolderNumber(number) && !name.isEmpty())
            json[numberedFolderName(int(number))] = name;
    }

    const Path file = root / folderNamesFileName;
    if (!json.isEmpty()) {
        writeFileAtomically(file, writeJson(json, JsonStyle::pretty));
    } else if (isRegularFile(file)) {
        removeItem(file);
        flushDirectory(root);
    }
}

void setFolderName(const std::optional<QString> &name, int number, const Path &root)
{
    FolderNames names = readFolderNames(root);
    // No name becomes an empty one, which `writeFolderNames` leaves out: clearing folder 5 when
    // only it has a name removes the file.
    names[number] = name.value_or(QString());
    writeFolderNames(names, root);
}

} // namespace brumelo
