// BackendServer's analytics route: POST /events.

#include "server/BackendServer.h"
#include "server/ServerReply.h"

namespace kav::server {

// Identifies the caller before the body is read; without one the reply is left to Caller. An
// unreadable batch gives 400, a failed store 500, and success 202 with the event count.
void BackendServer::PostEvents(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    std::string why;
    auto events = AnalyticsEvents::Read(req.body, why);
    if (!events) return ServerReply::Error(res, 400, why);
    if (!analytics_.Store(*caller, *events, clock_.Now())) return ServerReply::Error(res, 500, "the events could not be stored");
    ServerReply::Json(res, {{"stored", events->size()}}, 202);
}

}  // namespace kav::server
