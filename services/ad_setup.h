#pragma once
// Chooses the advertisement service the game runs with: the house advertisements, loading as
// the settings (or --ads) say, or none at all.
#include "services/ad_service.h"

#include <memory>
#include <optional>
#include <string>

namespace ark::ads {

/// "normal", "fail", "slow" and "none" are the modes; anything else is refused.
bool IsAdMode(const std::string& mode);

/// The service for `mode` (the settings' mode when empty); nullptr for "none".
std::unique_ptr<AdService> MakeHouseAdService(const std::string& mode);

/// Makes the game's AdManager (with the service chosen by `mode`) and the rewarded-ad
/// controller, both kept for the run.
void StartAdvertisements(const std::string& mode);

}  // namespace ark::ads
