#pragma once
// The process-wide saved state: the encrypted store, the plain store and the
// cloud facade over the plain store.
//
// Start-up calls Open(saveFolder) once; shutdown calls Close(). Before Open
// (and after Close) the stores work from memory only, so code and tests that
// do not care about the disk run unchanged: values written then are dropped by
// Open.
//
// Durability: the frame loop calls Autosave(realSeconds) every frame, which
// commits pending writes once something has been pending for
// AUTOSAVE_DIRTY_SECONDS of real time, so a crash loses at most about a
// second. The game also calls SaveAll() at its flush points, on scene loads,
// on focus loss or going to the background, and at quit; a kill after a
// successful save loses nothing.
// Main thread only.

#include "platform/prefs/CloudPrefs.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"

#include <string>

namespace kav {

class Prefs {
public:
    /// Real seconds a write may stay pending before Autosave commits it.
    static constexpr double AUTOSAVE_DIRTY_SECONDS = 0.5;
    /// Real seconds before an autosave that failed is tried again; doubled
    /// after each further failure up to AUTOSAVE_MAX_RETRY_SECONDS.
    static constexpr double AUTOSAVE_RETRY_SECONDS = 1.0;
    static constexpr double AUTOSAVE_MAX_RETRY_SECONDS = 30.0;

    /// Opens both stores in `dir` (see EncryptedStore::Open and
    /// PlainStore::Open; an open store is saved and closed first). true when
    /// both are on disk and writable.
    static bool Open(const std::string& dir);
    /// Saves both stores, then returns them to memory only, empty.
    static void Close();
    /// The folder Open was last given (empty before, and after Close): the
    /// save folder, where the game keeps its other files too.
    static const std::string& Folder();

    static EncryptedStore& Encrypted();
    static PlainStore& Plain();
    static CloudPrefs& Cloud();

    /// Saves both stores; false when either could not commit.
    static bool SaveAll();
    /// Called every frame with the real (unscaled, monotonic) time in seconds;
    /// commits when something has been pending for AUTOSAVE_DIRTY_SECONDS.
    static void Autosave(double realSeconds);
};

}  // namespace kav
