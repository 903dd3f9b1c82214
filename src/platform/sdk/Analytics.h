#pragma once
// Analytics: where the game reports what players do. One interface for the
// four kinds of outside service the game feeds; each report becomes one
// AnalyticsEvent, stamped with WallClock's time, handed to Record:
//
//   service        report                          name / parameters
//   "custom"       CustomEvent(name, parameters)   the event's own
//   "user"         UserGender(gender)              "Gender" / {"gender": "male"}
//   "progression"  Progression(status, name)       name / {"status": "Start"}
//   "ad"           Ad(action, type, sdk, place)    "Show" / {"adType", "adSdkName", "placement"}
//   "ad"           AdImpression(data)              "Impression" / the mediation SDK's data
//   "attribution"  Attribution(type)               "CheckoutStart" … / none
//   "facebook"     FacebookAppEvent(name, params)  the app event's own
//
// The sinks:
//   FileAnalytics       the desktop: JSON lines in the data folder
//   RecordingAnalytics  tests: keeps every event in memory
// and, until the host installs one, none: events are dropped. The host
// installs the file sink as soon as the data folder is known, before any
// scene runs, so nothing the game reports is lost.
//
// Which events the game sends, and when, is the game's business (its
// analytics manager and screens), not this interface's.
//
// Main thread only.

#include <string>

#include "platform/sdk/AnalyticsEvent.h"

namespace kav {

class Analytics {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    enum class AdAction { Show, Click, FailedShow, RewardReceived };
    enum class AdType { RewardedVideo, Interstitial, Banner };
    enum class AttributionType { CheckoutStart, LevelComplete, AdView, TutorialComplete };

    static constexpr const char* CUSTOM = "custom";
    static constexpr const char* USER = "user";
    static constexpr const char* PROGRESSION = "progression";
    static constexpr const char* AD = "ad";
    static constexpr const char* ATTRIBUTION = "attribution";
    static constexpr const char* FACEBOOK = "facebook";

    virtual ~Analytics() = default;

    /// Takes one finished event. Never fails: a sink that cannot keep it
    /// drops it (and logs why once).
    virtual void Record(const AnalyticsEvent& event) = 0;

    void CustomEvent(const std::string& name, const AnalyticsEvent::Parameters& parameters = {});
    /// The user's gender as the social network gave it ("male", "female").
    void UserGender(const std::string& gender);
    void Progression(ProgressionStatus status, const std::string& name);
    void Ad(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement);
    /// The ad mediation SDK's impression data, passed on as it came.
    void AdImpression(const AnalyticsEvent::Parameters& data);
    void Attribution(AttributionType type);
    void FacebookAppEvent(const std::string& name, const AnalyticsEvent::Parameters& parameters = {});

    static const char* StatusName(ProgressionStatus status);
    static const char* ActionName(AdAction action);
    static const char* TypeName(AdType type);
    static const char* TypeName(AttributionType type);

    /// The sink the game reports to (never null).
    static Analytics& Current();
    /// Makes `analytics` the current sink (not owned; it must stay alive while
    /// installed). Null drops events again. Prefer Scope.
    static void SetCurrent(Analytics* analytics);

    /// Installs a sink for the lifetime of the scope and puts the previous one
    /// back on exit (scopes nest).
    class Scope {
    public:
        explicit Scope(Analytics& analytics);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Analytics* previous_;
    };

private:
    void Report(const char* service, std::string name, AnalyticsEvent::Parameters parameters);
};

}  // namespace kav
