/*
 * Translates what stands in a tag into the terms of TrackMetadata: frame ids and TXXX descriptions
 * into the member that they fill, and genre numbers into names. An ID3v2.2 id has to pass through
 * v23ID before fieldOfTextFrame can find it. A miss is no error: it gives a null member pointer,
 * an empty id or the genre text unchanged.
 */
#include "audiofiles/id3/Tables.h"

#include "base/Text.h"

#include <QHash>
#include <QRegularExpression>

#include <span>

namespace brumelo::id3 {

namespace {

// The genres of ID3v1, spelled as that standard spells them.
// clang-format off
constexpr std::array<const char *, 80> genreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco",
    "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B",
    "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack",
    "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid",
    "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space",
    "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
    "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
};
// clang-format on

bool isGenreNumber(std::optional<qint64> number)
{
    // Has to hold before genreNames is indexed. A genre's number is its position there, so 0 is
    // "Blues" and 79 "Hard Rock", while 80, -1 and a missing number fail; reordering the array
    // would rename genres.
    return number && *number >= 0 && *number < std::ssize(genreNames);
}

// Names are compared exactly, capitals included. The null member pointer for a miss tests as
// false, which applyFrame relies on.
TrackMetadata::Field fieldNamed(const auto &name, std::span<const ManagedField> fields)
{
    const auto found =
        std::ranges::find_if(fields, [&](const ManagedField &managed) { return name == managed.name; });
    return found == fields.end() ? nullptr : found->field;
}

} // namespace

TrackMetadata::Field fieldOfTextFrame(const QByteArray &id)
{
    return fieldNamed(id, managedTextFrames);
}

TrackMetadata::Field fieldOfDescription(const QString &description)
{
    return fieldNamed(description, managedDescriptions);
}

QByteArray v23ID(const QByteArray &id)
{
    // The table of the standard, then the frames that it leaves out although both versions have them, and
    // those that music libraries write in both for the compilation flag and the sort orders.
    static const QHash<QByteArray, QByteArray> partners = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"GEO", "GEOB"},
        {"IPL", "TIPL"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"},
        {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"},
        {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"}, {"TFT", "TFLT"},
        {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"}, {"TOA", "TOPE"},
        {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"},
        {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"},
        {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"},
        {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"}, {"WAF", "WOAF"},
        {"WAM", "WOAM"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"}, {"WXX", "WXXX"},
        {"EQU", "EQUA"}, {"WAR", "WOAR"}, {"TCP", "TCMP"}, {"TST", "TSOT"}, {"TSA", "TSOA"}, {"TSP", "TSOP"},
        {"TS2", "TSO2"}, {"TSC", "TSOC"},
    };
    // A three-letter id without an entry gives an empty array, which equals no managed name, so
    // applyFrame passes over the frame. Ids of any other length come back unchanged, known or not.
    return id.size() == 3 ? partners.value(id) : id;
}

QString mappedGenre(const QString &value)
{
    static const QRegularExpression reference(R"(^\((\d{1,3})\)\s*)");
    const QString text = value.trimmed();

    if (const auto match = reference.match(text); match.hasMatch()) {
        // A number without a genre, as in "(80)", falls through to the end, and the value comes
        // back as it was.
        if (const auto number = parseInteger(match.capturedView(1)); isGenreNumber(number)) {
            // The match includes the spaces behind the parenthesis: "(17) Ballad" is cut after
            // five characters and gives "Ballad", the text taking precedence over the number,
            // while "(17)" leaves nothing and gives "Rock".
            const QString refinement = trimmedSpaces(text.sliced(match.capturedEnd()));
            return refinement.isEmpty() ? genreNames[*number] : refinement;
        }
    }
    const auto number = parseInteger(text);
    // The trimmed text is what gets parsed, so " 17 " still becomes "Rock", but a name is returned
    // from the untrimmed value and keeps the spaces around it.
    return isGenreNumber(number) ? genreNames[*number] : value;
}

} // namespace brumelo::id3
