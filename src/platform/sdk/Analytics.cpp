/*
 * Turns each game report into one AnalyticsEvent and hands it to a sink. The public report methods
 * only choose a service tag, a name and parameters; Report stamps the time and calls the virtual
 * Record, so a sink has just that one method to implement. The current sink is one plain pointer
 * shared by Current, SetCurrent and Scope, and while it is null a do-nothing sink takes the
 * events.
 */
#include "platform/sdk/Analytics.h"

#include "platform/base/WallClock.h"

namespace kav {

namespace {

class DroppedAnalytics final : public Analytics {
public:
    void Record(const AnalyticsEvent&) override {}
};

Analytics* current = nullptr;

// The function-local static is built on first use, so even a report made during another file's
// static initialisation finds a live sink.
Analytics& Dropped() {
    static DroppedAnalytics dropped;
    return dropped;
}

}  // namespace

Analytics& Analytics::Current() { return current ? *current : Dropped(); }

void Analytics::SetCurrent(Analytics* analytics) { current = analytics; }

// previous_ takes the old pointer before the body overwrites it. It may be null, and the
// destructor then goes back to dropping events. Nested scopes must end in reverse order, or an
// outdated sink is put back.
Analytics::Scope::Scope(Analytics& analytics) : previous_(current) { current = &analytics; }

Analytics::Scope::~Scope() { current = previous_; }

// Name and parameters are taken by value: lists built on the spot, as in Ad, are moved through,
// while a caller's const reference is copied once.
void Analytics::Report(const char* service, std::string name, AnalyticsEvent::Parameters parameters) {
    AnalyticsEvent event;
    event.time = WallClock::Current().NowUnixSeconds();
    event.service = service;
    event.name = std::move(name);
    event.parameters = std::move(parameters);
    Record(event);
}

void Analytics::CustomEvent(const std::string& name, const AnalyticsEvent::Parameters& parameters) {
    Report(CUSTOM, name, parameters);
}

void Analytics::UserGender(const std::string& gender) { Report(USER, "Gender", {{"gender", gender}}); }

void Analytics::Progression(ProgressionStatus status, const std::string& name) {
    Report(PROGRESSION, name, {{"status", std::string(StatusName(status))}});
}

void Analytics::Ad(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement) {
    Report(AD, ActionName(action),
           {{"adType", std::string(TypeName(type))}, {"adSdkName", adSdkName}, {"placement", placement}});
}

void Analytics::AdImpression(const AnalyticsEvent::Parameters& data) { Report(AD, "Impression", data); }

void Analytics::Attribution(AttributionType type) { Report(ATTRIBUTION, TypeName(type), {}); }

void Analytics::FacebookAppEvent(const std::string& name, const AnalyticsEvent::Parameters& parameters) {
    Report(FACEBOOK, name, parameters);
}

const char* Analytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}

const char* Analytics::ActionName(AdAction action) {
    switch (action) {
        case AdAction::Show: return "Show";
        case AdAction::Click: return "Click";
        case AdAction::FailedShow: return "FailedShow";
        case AdAction::RewardReceived: return "RewardReceived";
    }
    return "?";
}

const char* Analytics::TypeName(AdType type) {
    switch (type) {
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Banner: return "Banner";
    }
    return "?";
}

const char* Analytics::TypeName(AttributionType type) {
    switch (type) {
        case AttributionType::CheckoutStart: return "CheckoutStart";
        case AttributionType::LevelComplete: return "LevelComplete";
        case AttributionType::AdView: return "AdView";
        case AttributionType::TutorialComplete: return "TutorialComplete";
    }
    return "?";
}

}  // namespace kav
