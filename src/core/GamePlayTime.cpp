#include "core/GamePlayTime.h"

#include <cmath>

#include "platform/base/Saturating.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"

namespace kav {

double GamePlayTime::sessionMark_ = 0;

std::int64_t GamePlayTime::Stored() {
    const std::int64_t stored = Prefs::Encrypted().GetLong(KEY, 0);
    return stored < 0 ? 0 : stored;
}

std::int64_t GamePlayTime::WholeSecondsSinceMark() {
    const double since = Time::realtimeSinceStartup - sessionMark_;
    // The engine's clock restarts when it is initialised again (tests): a mark
    // ahead of it adds nothing rather than taking time away.
    if (!(since > 0)) return 0;
    return static_cast<std::int64_t>(std::floor(since));
}

std::int64_t GamePlayTime::Total() { return SaturatingAdd(Stored(), WholeSecondsSinceMark()); }

void GamePlayTime::Store() {
    const std::int64_t whole = WholeSecondsSinceMark();
    Prefs::Encrypted().SetLong(KEY, SaturatingAdd(Stored(), whole));
    // The part of a second not yet counted stays for the next store.
    sessionMark_ += static_cast<double>(whole);
    if (sessionMark_ > Time::realtimeSinceStartup) sessionMark_ = Time::realtimeSinceStartup;
    Prefs::Encrypted().Save();
}

void GamePlayTime::Awake() { sessionMark_ = Time::realtimeSinceStartup; }

void GamePlayTime::Start() { Store(); }

void GamePlayTime::OnApplicationPause(bool paused) {
    if (paused) Store();
}

void GamePlayTime::OnApplicationQuit() { Store(); }

void GamePlayTime::OnDestroy() {
    // A tool or test that takes the managers down without a quit still keeps
    // the seconds played.
    Store();
}

}  // namespace kav
