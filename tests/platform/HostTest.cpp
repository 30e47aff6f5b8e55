/*
 * Checks how the program deals with its host: child processes, stored settings and the German
 * texts that are reworded for this system. The process and settings tests call the real functions
 * against a shell and the sandbox. Two of the text tests instead scan the program's own sources
 * through literalsInSources, so a new message is covered without being listed here. The remaining
 * ones compare hostText with the exact sentences expected.
 */
#include "platform/files/Files.h"
#include "platform/host/HostWording.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "platform/host/UserDefaults.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

#include <QRegularExpression>

#include <ranges>

namespace brumelo::test {
namespace {

// One string literal as found by literalsInSources, after neighbouring pieces have been joined.
struct Literal
{
    // Kept because GiveEachCountedNounItsSingular looks for a singular only in the file that has
    // the plural.
    Path file;
    QString text;
    /// It stands where it is passed to the host wording, alone or through `formatted`.
    bool isWorded = false;
};

/// The string literals of our sources, with literals that follow each other joined. The wording table
/// itself is left out.
std::vector<Literal> literalsInSources()
{
    // Comments and character literals are matched too, though not kept, so that a quote inside
    // them does not open a string. A string is likewise consumed whole, so "//" inside it does not
    // begin a comment. Group 1 is the delimiter of a raw string, which has to recur at its end,
    // group 2 its body and group 3 the body of an ordinary string.
    static const QRegularExpression token(
        R"re(//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|'(?:[^'\\\n]|\\.){1,4}'|"((?:[^"\\\n]|\\.)*)")re",
        QRegularExpression::DotMatchesEverythingOption);
    // Tried on the text just before a literal. The anchor at the end demands that the call opens
    // directly in front of it.
    static const QRegularExpression worded(R"(hostText\(\s*(formatted\(\s*)?$)");
    std::vector<Literal> literals;
    for (const char *folder : {"Brumelo_Manager", "BrumeloDiskFormatter"}) {
        for (const auto &entry :
             std::filesystem::recursive_directory_iterator(Path(BRUMELO_SOURCE_DIR) / folder)) {
            const Path &file = entry.path();
            if ((file.extension() != ".cpp" && file.extension() != ".h")
                || file.filename() == "HostWording.cpp")
                continue;
            const QString code = QString::fromUtf8(readFile(file));
            // Reset for each file, so that its first literal is never joined to the last one of
            // the file before.
            qsizetype end = -1;
            for (const QRegularExpressionMatch &match : token.globalMatch(code)) {
                // Neither body was captured, so this is a comment or a character literal.
                if (!match.hasCaptured(2) && !match.hasCaptured(3))
                    continue;
                // Only the escaped quote is resolved. Other escapes stay as they are spelled in
                // the source, so a line break is still a backslash and an "n".
                const QString text =
                    (match.hasCaptured(2) ? match.captured(2) : match.captured(3)).replace(R"(\")", "\"");
                // Only white space lies between the two, so the compiler joins them as well: "a"
                // "b" becomes "ab". The joined literal keeps the isWorded of its first piece,
                // since only that one stands behind the call. A comment in between makes them two
                // entries.
                if (end >= 0 && code.sliced(end, match.capturedStart() - end).trimmed().isEmpty())
                    literals.back().text += text;
                else
                    literals.push_back(
                        {file, text, worded.match(code.first(match.capturedStart()).right(40)).hasMatch()});
                end = match.capturedEnd();
            }
        }
    }
    return literals;
}

TEST(Process, PassesArgumentsAsTheyAreAndKeepsTheStreamsApart)
{
    // The shell takes the argument after the script as $0. The 200,000 bytes of errors exceed the
    // usual 64 KiB of a Linux pipe, so the child would block for ever if its output were read to
    // the end first. The cat ends only if standard input does.
    const auto result = runProcess(
        "/bin/sh", {"-c", "printf %s \"$0\"; head -c 200000 /dev/zero >&2; cat; exit 3", Path("a b;$x\xE4")});
    EXPECT_EQ(result.output, "a b;$x\xE4");
    EXPECT_EQ(result.errorOutput.size(), 200'000);
    EXPECT_EQ(result.exitStatus, 3);

    const File file = File::create(scratch("out"));
    // A child ended by a signal is reported as a shell would do it: 128 + 9 = 137. What it wrote
    // before that is already in the file.
    EXPECT_EQ(runProcess("/bin/sh", {"-c", "echo a; kill -9 $$"}, {.output = {.file = &file}}).exitStatus,
              137);
    EXPECT_EQ(readFile(scratch("out")), "a\n");
    // A program that cannot be started throws and is not reported as an exit status.
    EXPECT_THROW(runProcess(scratch("missing"), {}), LaunchError);
}

TEST(Process, EndsTheChildOnAStopOrAnError)
{
    // With exec, the sleep takes the place of the shell and is itself the child to be ended.
    const Arguments endless{"-c", "echo started; exec sleep 1000"};
    std::stop_source source;
    // The stop comes from inside the consumer, at the first output, so the child is certainly
    // running by then.
    const ProcessStream stopping{.consume = [&](QByteArrayView) { source.request_stop(); }};
    // Here the sleep is a grandchild that inherits the output pipe. If only the shell were ended,
    // the pipe would stay open and a reader waiting for its end would hang for up to 1000 seconds.
    const Arguments launcher{"-c", "sleep 1000 & echo started; wait"};
    EXPECT_THROW(runProcess("/bin/sh", launcher, {.output = stopping, .stop = source.get_token()}),
                 Cancelled);

    // An exception from the consumer has to end the child as well and reach the caller unchanged.
    const ProcessStream failing{.consume = [](QByteArrayView) { throw Error("Kaputt"); }};
    EXPECT_EQ(errorOf([&] { runProcess("/bin/sh", endless, {.output = failing}); }), "Kaputt");
}

TEST(UserDefaults, StoresDottedKeysAndFallsBackOnOtherTypes)
{
    const Setting<QString> text{"audio.qualityPreset", "Standard"};
    EXPECT_EQ(text.get(), "Standard");
    // The comma and the dot in the middle have to survive being written and read as one text.
    text.set("Hoch · 256, kb/s");
    EXPECT_EQ(text.get(), "Hoch · 256, kb/s");
    // The line break in front shows that the whole dotted key begins a line, without being split
    // at the dot.
    EXPECT_TRUE(readFile(userDefaultsFile()).contains("\naudio.qualityPreset="));
    // The same key read as a number: the stored text is none, so the fallback 7 is given.
    EXPECT_EQ((Setting<int>{text.key, 7}.get()), 7);
    text.remove();
    EXPECT_FALSE(text.stored());
}

TEST(UserDefaults, AValueThatCannotBeStoredIsAnErrorAndNotInForce)
{
    // A folder in the place of the settings file makes the write fail.
    createDirectory(userDefaultsFile());
    const Setting<QString> place{"library.place"};
    EXPECT_THROW(place.set("/neu"), FileError);
    // The refused value must not linger in memory, where it would seem to be set until the next
    // start.
    EXPECT_FALSE(place.stored());
}

TEST(HostWording, IsGivenToEachTextThatIsUntrueHereWhereItIsMade)
{
    const std::vector<Literal> literals = literalsInSources();
    const auto texts = literals | std::views::transform(&Literal::text);
    // Guards the checks below: if the scan found nothing, they would pass on an empty list.
    ASSERT_THAT(QStringList(texts.begin(), texts.end()),
                testing::IsSupersetOf({"Die gebündelten Brumelo-Systemdateien fehlen in der App.",
                                       "Bitte einen Ordner auswählen."}));

    // What macOS leaves on a card, and what a Mac may do with it, is true on every host; that this
    // computer is that Mac is not. The button is offered only where the host has that pane, and the word
    // is looked for in an error, not shown.
    static const QRegularExpression aboutTheCard(
        R"(macOS(-Metadaten|-Systemordner konnte)|\b[Ee]in(en)? Mac\b)");
    // Searched only after aboutTheCard has been cut out. "Überspringe macOS-Metadaten" thus loses
    // its "macOS" and passes, while "macOS-Papierkorb" is caught.
    static const QRegularExpression untrue(
        "App-Paket|App-Bundle|App-Version|[Gg]ebündelt|macOS|\\bMacs?\\b|Apple-|Finder|"
        "Systemeinstellungen|Anmeldeobjekte");
    // The exceptions in notShown hold only as long as this host lacks the pane.
    ASSERT_FALSE(hostHasSettingsPane(SettingsPane::loginItems));
    const QStringList notShown = {"Anmeldeobjekte öffnen", "Systemeinstellungen"};
    QStringList unworded;
    QStringList untrueHere;
    for (const auto &[file, text, isWorded] : literals) {
        if (notShown.contains(text) || !QString(text).remove(aboutTheCard).contains(untrue))
            continue;
        // A text can fail in two ways: it never goes through hostText, or it does and still says
        // something untrue afterwards.
        if (!isWorded)
            unworded << text;
        else if (hostText(text).remove(aboutTheCard).contains(untrue))
            untrueHere << hostText(text);
    }
    EXPECT_THAT(unworded, testing::IsEmpty());
    EXPECT_THAT(untrueHere, testing::IsEmpty());
}

// A count of one takes the singular: where a number is filled in before a noun in the plural, the same
// source also has the text with the singular, for the count 1.
TEST(Texts, GiveEachCountedNounItsSingular)
{
    // The search is case-sensitive. The small spellings find compounds: in "X Audiodateien" the
    // prefix "Audio" is captured and "Audiodatei" is what has to exist.
    const std::pair<QString, QString> nouns[] = {
        {"Tracks", "Track"},   {"tracks", "track"},         {"Dateien", "Datei"},
        {"dateien", "datei"},  {"Einträgen", "Eintrag"},    {"Einträge", "Eintrag"},
        {"Minuten", "Minute"}, {"Abschnitte", "Abschnitt"}, {"ausschnitten", "ausschnitt"},
        {"Karten", "Karte"},
    };
    // Shown only for more than one.
    const QStringList alwaysSeveral = {
        "X Brumelo-SD-Karten erkannt",
        "X und X weitere Dateien X",
        "X weitere Dateien in X weiteren Ordnern",
        " Darunter sind X Dateien, die Musik enthalten können; sie werden endgültig gelöscht: X.",
        // A cover for several tracks: the second count is of all of them.
        "„X“ hat es nicht erhalten (gespeichert ist es in X von X Tracks): X",
        "„X“ und die Tracks danach haben es nicht erhalten (gespeichert ist es in X von X Tracks): X",
    };
    // Their words stay the same for every count; "Datei(en)" reads right for one and for several.
    const QStringList sameForEveryCount = {"X Quelldatei(en) · X Abschnitte · zuletzt geändert X"};
    static const QRegularExpression placeholder(R"(%L?\d)");
    std::vector<Literal> literals = literalsInSources();
    // This has to come before the comparisons, as the two lists above and both patterns are
    // written with X for a number.
    for (Literal &literal : literals)
        literal.text.replace(placeholder, "X");
    // Accepts the singular after a placeholder or a literal 1, with lower-case words between: for
    // "X neue Dateien", both "1 Datei" and "X neue Datei" will do.
    const auto singularIn = [&](const Path &file, const QString &word) {
        const QRegularExpression singular("\\b[X1] (?:[a-zäöü]+ )*" + QRegularExpression::escape(word)
                                          + "\\b");
        return std::ranges::any_of(literals, [&](const Literal &literal) {
            return literal.file == file && singular.match(literal.text).hasMatch();
        });
    };
    // Finds endings left open, as in "Track(s)". Just one letter may stand in the brackets, so
    // "Datei(en)" is not matched.
    static const QRegularExpression unsure(R"(\w\((n|e|s)\))");
    QStringList unagreed;
    for (const auto &[file, text, isWorded] : literals) {
        if (text.contains(unsure))
            unagreed << text;
        for (const auto &[plural, singular] : nouns) {
            const QRegularExpression counted("\\bX (?:[a-zäöü]+ )*([\\w-]*?)" + plural + "\\b");
            const QRegularExpressionMatch match = counted.match(text);
            if (match.hasMatch() && !alwaysSeveral.contains(text) && !sameForEveryCount.contains(text)
                && !singularIn(file, match.captured(1) + singular))
                unagreed << text;
        }
    }
    EXPECT_THAT(unagreed, testing::IsEmpty());
}

TEST(HostWording, TellsWhereToPutWhatTheUserSupplies)
{
    const QString resources = toText(resourcesFolder());
    // The link leads to a file that does not exist. The advice for yt-dlp below has to name that
    // target, while the one for Deno, which gets no link here, names the resources folder.
    std::filesystem::create_symlink(scratch("bin/yt-dlp"), resourcesFolder() / "yt-dlp");
    // The links of the tools that Debian packages lead to those of the build.
    const QString ffmpeg =
        "FFmpeg fehlt unter „" + toText(resourcesBesideExecutable() / "ffmpeg")
        + "“. Installiere das Debian-Paket ffmpeg erneut („sudo apt install --reinstall ffmpeg“).";
    const std::pair<QString, QString> cases[] = {
        {"FFmpeg fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.", ffmpeg},
        {"FFmpeg fehlt im App-Paket. Installiere eine App-Version mit gebündeltem FFmpeg.", ffmpeg},
        {"Gebündeltes FFmpeg fehlt.", ffmpeg},
        {"Chromaprint fpcalc fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
         "Chromaprint fpcalc fehlt unter „" + toText(resourcesBesideExecutable() / "fpcalc")
             + "“. Installiere das Debian-Paket libchromaprint-tools erneut („sudo apt install --reinstall libchromaprint-tools“)."},
        {"yt-dlp fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
         "yt-dlp fehlt. Lege yt-dlp 2025.11.12 oder neuer als ausführbare Datei „"
             + toText(scratch("bin/yt-dlp")) + "“ ab; das Debian-Paket ist dafür zu alt."},
        {"Deno fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
         "Deno fehlt. Lege Deno als ausführbare Datei „" + resources + "/deno“ ab."},
        {"Die gebündelten Brumelo-Systemdateien fehlen in der App.",
         "Die Brumelo-Systemdateien fehlen. Lege ihr Archiv als „" + resources + "/brumelo-sd-card.zip“ ab."},
    };
    for (const auto &[given, here] : cases)
        EXPECT_EQ(hostText(given), here);
}

TEST(HostWording, SwapsOnlyWhatIsWrongHere)
{
    EXPECT_EQ(hostText("Es wird in den macOS-Papierkorb verschoben."),
              "Es wird in den Papierkorb verschoben.");
    // This macOS is about the data on the card, so the text has to come back unchanged.
    const QString aboutTheCard = "Überspringe macOS-Metadaten .fseventsd…";
    EXPECT_EQ(hostText(aboutTheCard), aboutTheCard);
    EXPECT_EQ(hostText("SD-Karte bereinigt · macOS kann Systemordner erneut anlegen"),
              "SD-Karte bereinigt · Ein Mac kann die Systemordner erneut anlegen, wenn sie wieder in einen "
              "Mac gesteckt wird");
}

} // namespace
} // namespace brumelo::test
