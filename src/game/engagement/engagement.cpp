/*
 * Gathers the registrations of the three engagement components into one call.
 */
#include "game/engagement/engagement.h"

#include "engine/operations.h"

namespace tess {

void registerEngagementOperations(Operations& ops) {
  registerAdsManagerOperations(ops);
  registerShareAndRateOperations(ops);
  registerScreenShotOperations(ops);
}

}  // namespace tess
