#pragma once
// SocialShare: posting the game to a social network or sharing a recorded
// fight video. A desktop build has no network to post to yet: the default
// sharer logs "unsupported" and reports nothing shared. The social services
// install a real one (SetCurrent; not owned, null goes back to the default).
//
// Main thread only.

#include <string>

namespace kav {

class SocialShare {
public:
    enum class Network { Facebook, Twitter, Video };

    virtual ~SocialShare() = default;
    /// Posts the game's share text to `network`. True when the post was sent.
    virtual bool Share(Network network) = 0;

    static const char* NetworkName(Network network);
    /// The sharer in use (the logging default when none is installed).
    static SocialShare& Current();
    static void SetCurrent(SocialShare* sharer);
};

/// The desktop default: logs "Sharing on <network>: unsupported on this platform".
class UnsupportedSocialShare : public SocialShare {
public:
    bool Share(Network network) override;
};

}  // namespace kav
