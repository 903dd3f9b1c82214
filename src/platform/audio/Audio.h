#pragma once
// Audio: the process-wide sound output the game's audio sources play on —
// the back end in use, clips found by name, the master volume, the listener
// that positional sounds are panned against, and sounds that belong to no
// object (interface clicks, a sound at a point in the world).
//
// Clips are named by their path under the sounds folder without the
// extension: "fx/jump" is assets/sounds/fx/jump.ogg (or .wav). A name is
// looked up through Resources (type SoundClip), so a clip registered there
// under a name is found first; otherwise the file is loaded once and cached.
// A name with no clip logs "Sound not found: <name>" once and plays nothing.
//
// With no back end set, the first use makes a headless one, so tests that
// drive the engine by hand get clips that "play" for their length. The engine
// advances the back end once a frame by the frame's real time (Update).
//
// Main thread only.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>

namespace kav {

class AudioBackend;

class Audio {
public:
    /// World units from the listener at which a positional sound is panned
    /// fully to one side.
    static constexpr float PAN_FULL_DISTANCE = 16.f;

    /// Plays through `backend` from now on (not owned; it must outlive its
    /// use or be replaced). Null goes back to a headless back end. Clips of
    /// the previous back end are loaded again on their next use.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend& Backend();

    /// The folder clip names are read from (default: the game's
    /// assets/sounds).
    static void SetSoundsFolder(const std::string& folder);
    static const std::string& SoundsFolder();

    /// The clip of that name (see above); no clip when there is none.
    static AudioClip Clip(const std::string& name);
    /// Seconds; 0 for no clip.
    static double ClipLength(AudioClip clip);

    /// Scales every sound, 0..1 (the sound switch sets 0 or 1). Kept across
    /// a change of back end.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    /// Where the listener stands (the host sets the main camera's position
    /// each frame). Screen right is world −x, so a sound at a lower x than
    /// the listener is heard on the right.
    static void SetListenerPosition(Vector3 position);
    static Vector3 ListenerPosition();
    /// -1 full left … +1 full right for a sound at `position`.
    static float PanFor(Vector3 position);

    /// One-shots of one clip sounding at once, at most.
    static constexpr int MAX_VOICES_PER_CLIP = 4;

    /// A sound of no object (the interface's sound player). A clip already
    /// started this way in the same frame (between two Updates) is not
    /// started again (no voice); a clip with MAX_VOICES_PER_CLIP one-shots
    /// of its own started this way stops the oldest to start the new one.
    static Voice PlayOneShot(AudioClip clip, float volume = 1, float pitch = 1);
    /// A sound at a point of the world, panned by where it is.
    static Voice PlayClipAtPoint(AudioClip clip, Vector3 position, float volume = 1, float pitch = 1);
    static void StopAll();

    /// Once per frame (the engine): `realSeconds` of real time passed.
    static void Update(double realSeconds);
    /// Drops the headless back end made for tests and every clip name
    /// (between tests).
    static void ResetForTests();

private:
    static void EnsureBackend();
};

}  // namespace kav
