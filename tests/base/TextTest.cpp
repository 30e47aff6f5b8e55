/*
 * Pins down text handling where a naive version would look right on plain ASCII: placeholders
 * inside values, characters made of several code points, natural sorting, strict number parsing
 * and path containment.
 */
#include "base/Text.h"

#include "base/Uuid.h"
#include "support/base/Expectations.h"

namespace brumelo::test {
namespace {

TEST(Text, FillsPatternsInOnePass)
{
    EXPECT_EQ(formatted("%1 in %2", "100 %2", 7), "100 %2 in 7");
    EXPECT_EQ(formatted("„%1“", Path("/a/b")), "„/a/b“");
}

TEST(Text, CutsAtWholeCharacters)
{
    // Three characters as a reader sees them: a letter with a combining mark, a family joined from
    // three emoji, and z.
    const QString text = "a\u0308👨‍👩‍👧z";
    EXPECT_EQ(characterCount(text), 3);
    EXPECT_EQ(characterCount({}), 0);
    EXPECT_EQ(firstCharacters(text, 1), "a\u0308");
    EXPECT_EQ(lastCharacters(text, 2), "👨‍👩‍👧z");
    EXPECT_EQ(lastCharacters(text, 9), text);
    // A file name may take 255 bytes. Each ä needs two in UTF-8, so 125 of them and the extension
    // make 254, and one more would make 256.
    EXPECT_EQ(fittedFileName(QString(200, u'ä'), ".mp3"), QString(125, u'ä') + ".mp3");
}

TEST(Text, SortsLikeAFileManager)
{
    QStringList names{"Profil 10", "Zebra", "profil 2", "Äpfel", "Profil 1"};
    std::ranges::sort(names, naturalLess);
    EXPECT_THAT(names, testing::ElementsAre("Äpfel", "Profil 1", "profil 2", "Profil 10", "Zebra"));
}

TEST(Text, FoldsNamesAsACardComparesThem)
{
    // Folding ignores case, composes accents and drops the dots that end a path component.
    // Components made only of dots, final spaces and leading dots stay.
    const std::pair<QString, QString> names[] = {
        {"Ba\u0308R.MP3", "b\u00e4r.mp3"},
        {"Ende.", "ende"},
        {"02/Ende..", "02/ende"},
        {"Ordner./A.b.", "ordner/a.b"},
        {"...", "..."},
        {"01/./x", "01/./x"},
        {"Ende ", "ende "},
        {".hidden", ".hidden"},
    };
    for (const auto &[name, folded] : names)
        EXPECT_EQ(foldedName(name), folded) << name.toStdString();
}

TEST(Text, ParsesStrictly)
{
    EXPECT_EQ(parseInteger(u"+05"), 5);
    EXPECT_EQ(parseDecimal(u"-1.5"), -1.5);
    for (const QString text : {"", "-", " 5", "5x", "1,5", "nan", "inf"}) {
        EXPECT_FALSE(parseInteger(text)) << text.toStdString();
        EXPECT_FALSE(parseDecimal(text)) << text.toStdString();
    }
    EXPECT_FALSE(parseInteger(u"99999999999999999999"));
    EXPECT_TRUE(parseUuid("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    EXPECT_FALSE(parseUuid("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));
}

TEST(Text, WritesSizesInDecimalUnits)
{
    EXPECT_EQ(formatByteCount(31'900'000'000), "31,9 GB");
    // Rounding moves up to the next unit instead of showing 1000 of the smaller one.
    EXPECT_EQ(formatByteCount(999'999), "1 MB");
    EXPECT_EQ(formatByteCount(512), "512 Byte");
    EXPECT_EQ(formatByteCount(-4, ByteUnit::megabytes), "0 MB");
}

TEST(Path, ComparesWholeComponents)
{
    EXPECT_TRUE(isWithin("/media/Karte/01/", "/media/Karte/"));
    EXPECT_TRUE(isWithin("/media", "/"));
    EXPECT_FALSE(isWithin("/media/Karte2", "/media/Karte"));
    // The dots are resolved before comparing, so this path lies in /media/x.
    EXPECT_FALSE(isWithin("/media/Karte/../x", "/media/Karte"));
}

} // namespace
} // namespace brumelo::test
