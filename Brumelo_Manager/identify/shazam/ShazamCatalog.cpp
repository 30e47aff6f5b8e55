/*
 * Supplies a catalog that reports Shazam as unavailable and throws on every attempt to make or
 * look up a signature.
 */
#include "identify/shazam/ShazamCatalog.h"

namespace brumelo {

namespace {

constexpr char unavailable[] = "Shazam ist auf diesem System nicht verfügbar.";

class UnavailableCatalog : public ShazamCatalog
{
public:
    QString unavailability() const override { return unavailable; }
    // The limits do not throw, because `ShazamKitService::identify` reads them before it takes an
    // excerpt. With 3 and 12 it settles on excerpts of 10 seconds.
    double minimumQuerySignatureDuration() const override { return 3; }
    double maximumQuerySignatureDuration() const override { return 12; }
    ShazamSignature generateSignature(const AudioExcerpt &) override { fail(); }
    std::vector<ShazamMediaItem> match(const ShazamSignature &) override { fail(); }

private:
    [[noreturn]] static void fail() { throw ShazamCatalogError("Shazam", 1, unavailable); }
};

} // namespace

std::shared_ptr<ShazamCatalog> hostShazamCatalog()
{
    return std::make_shared<UnavailableCatalog>();
}

} // namespace brumelo
