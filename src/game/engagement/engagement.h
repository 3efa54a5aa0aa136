// Registration of the engagement components' operations.
#pragma once

namespace tess {

class Operations;

void registerAdsManagerOperations(Operations& ops);
void registerShareAndRateOperations(Operations& ops);
void registerScreenShotOperations(Operations& ops);
void registerEngagementOperations(Operations& ops);

}  // namespace tess
