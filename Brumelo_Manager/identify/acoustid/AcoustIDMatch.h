#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace brumelo {

struct AcoustIDArtist
{
    std::optional<QString> id;
    QString name;
};

struct AcoustIDRelease
{
    QString id;
    QString title;
    /// Empty when it is not known.
    QString date;
    std::vector<AcoustIDArtist> artists;

    QString artistText() const;
};

/// One recording that a fingerprint may belong to.
struct AcoustIDMatch
{
    QString acoustID;
    /// From 0 to 1.
    double score = 0;
    QString recordingID;
    QString title;
    QString artist;
    std::vector<AcoustIDRelease> releases;

    QString id() const { return acoustID + ':' + recordingID; }
};

/// The names that are not empty, joined with ", ".
QString joinedNames(const std::vector<AcoustIDArtist> &artists);

} // namespace brumelo
