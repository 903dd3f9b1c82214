/*
 * Holds the state behind the ad seam: the process-wide events and the pointer to the installed
 * service, which starts null, so Current() can return null.
 */
#include "platform/sdk/AdService.h"

namespace kav {

Event<> AdService::RewardedVideoCompleted;
Event<const AnalyticsEvent::Parameters&> AdService::ImpressionDataReady;
Event<> AdService::RewardedVideoSkipped;

namespace {
AdService* current = nullptr;
}

AdService* AdService::Current() { return current; }

void AdService::SetCurrent(AdService* service) { current = service; }

const char* AdService::UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: return "rewarded video";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Offerwall: return "offerwall";
        case AdUnit::Banner: return "banner";
    }
    // Reached only by a value outside the named units.
    return "?";
}

}  // namespace kav
