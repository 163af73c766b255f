#pragma once

namespace scenes {

/// "economy": the economy's panels on one screen, as the map will hold them: the coin label,
/// the daily reward, the booster shop's advertisement progress, the coin offers and the house
/// advertisements. A tour opens each in turn (the daily reward at 3.5 s, its claim at 6 s,
/// the coin offers at 8 s, a rewarded card at 10 s, an interstitial at 17 s, the banner
/// throughout); a headless run of it ends after 25 seconds of game time.
void RegisterEconomyScene();

}  // namespace scenes
