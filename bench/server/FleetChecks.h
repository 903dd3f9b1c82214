#pragma once
// FleetChecks: what must hold after a load run, read straight from the
// database the instances shared and through the instances themselves.
//
//   kept     every acknowledged score is stored: the best of each (board,
//            scope: all time and the week, player) is at least every value
//            acknowledged for it, and equals the highest acknowledged one
//            unless an unacknowledged post (no 2xx answer: it may or may
//            not have been stored) was higher and is what is stored;
//            no row belongs to a post nobody made.
//   totals   board_totals holds COUNT(*) of board_scores for every (board, scope).
//   served   each instance's top list of every board and scope is the
//            recount from board_scores (value DESC, updated, player_id), and
//            sampled players' ranks and totals are the recount's; a replica
//            that is behind is waited for a few seconds.

#include <string>
#include <vector>

#include "server/FleetPlayers.h"
#include "server/FleetServers.h"
#include "server/Sql.h"

namespace kav::bench {

struct CheckOutcome {
    std::vector<std::string> failures;  ///< at most MAX_LISTED of each check, then a count
    long scoresChecked = 0;             ///< (board, scope, player) bests compared
    long scopesChecked = 0;             ///< (board, scope) totals compared
    long listsChecked = 0;              ///< top lists and ranks read through the instances
    bool Passed() const { return failures.empty(); }
};

void CheckScoresKept(server::SqlConnection& db, const LoadResult& load, CheckOutcome& out);
void CheckTotals(server::SqlConnection& db, CheckOutcome& out);
void CheckServedBoards(server::SqlConnection& db, const FleetServers& servers, const LoadResult& load,
                       CheckOutcome& out);

}  // namespace kav::bench
