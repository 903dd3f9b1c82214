/*
 * Maps a round's ending to the lowercase word that both reports print, with "?" for other values.
 */
#include "app/SimRecord.h"

namespace kav {

const char* SimEndName(SimRoundRecord::End end) {
    switch (end) {
        case SimRoundRecord::End::KnockOut: return "knockout";
        case SimRoundRecord::End::TimeOut: return "timeout";
        case SimRoundRecord::End::Endless: return "endless";
    }
    return "?";
}

}  // namespace kav
