#pragma once

#include <array>

namespace brumelo {

/// The device through which cards are read and written.
enum class CardRoute { brumelo, acr122u, rc522 };

inline constexpr std::array allCardRoutes{CardRoute::brumelo, CardRoute::acr122u, CardRoute::rc522};

/// The route that the user prefers, from the user defaults; the box when none is stored.
CardRoute defaultRoute();
void setDefaultRoute(CardRoute route);

} // namespace brumelo
