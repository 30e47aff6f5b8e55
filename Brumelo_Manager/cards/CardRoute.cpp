/*
 * Stores the preferred card route as text in the user defaults and finds it again by comparing
 * that text with the spelling of each listed route.
 */
#include "cards/CardRoute.h"

#include "platform/host/UserDefaults.h"

namespace brumelo {

namespace {

const Setting<QString> savedRoute{"reader.route"};

QString rawValue(CardRoute route)
{
    switch (route) {
    case CardRoute::brumelo:
        return "brumelo";
    case CardRoute::acr122u:
        return "acr122u";
    case CardRoute::rc522:
        return "rc522";
    }
    Q_UNREACHABLE();
}

} // namespace

CardRoute defaultRoute()
{
    // A new route needs a spelling in rawValue and an entry in allCardRoutes; a stored text that
    // matches none gives brumelo.
    const auto found = std::ranges::find(allCardRoutes, savedRoute.get(), rawValue);
    return found == allCardRoutes.end() ? CardRoute::brumelo : *found;
}

void setDefaultRoute(CardRoute route)
{
    savedRoute.remember(rawValue(route));
}

} // namespace brumelo
