#pragma once
// `kavrona prefs`: reads and writes the saved state of a save folder, in the
// clear, for support and testing. Run instead of the game (never while the
// game holds the same folder, or one of them will overwrite the other's
// writes).
//
//   list                   every readable value of both stores: store, name,
//                          type and value, one per line
//   get KEY                the value of KEY; for an absent key the key
//                          table's default, marked as absent
//
// list and get only look: they open the stores read-only (through private
// copies) and change nothing in the folder, whatever they find; a store that
// is damaged or cannot be read is reported on `err` (status 1), never
// repaired.
//
//   set KEY TYPE VALUE     stores VALUE under KEY and saves. TYPE is one of
//                          int, long, float, bool, string, strings (a JSON
//                          array of strings) and must be the key's type in
//                          the key table; keys the game does not keep are
//                          refused.

#include <ostream>
#include <string>
#include <vector>

namespace kav {

/// `args` are the words after "prefs"; `dataDir` is the save folder.
/// Results go to `out`, problems to `err`. Returns 0 on success, 1 when the
/// stores could not be read or saved, 2 for a refused or malformed command.
int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                 std::ostream& err);

}  // namespace kav
