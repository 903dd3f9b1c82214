// BackendServer's social routes: the "me" profile, the level score and
// shared posts with their pages.

#include "server/BackendServer.h"
#include "server/BodyFields.h"
#include "server/ServerIds.h"
#include "server/ServerReply.h"
#include "server/SharePage.h"

namespace kav::server {

namespace {

using ServerReply::Error;

// The nested pairs become a JSON object because each one starts with a string.
nlohmann::json ProfileReply(const std::string& playerId, const SocialProfile& p) {
    return {{"id", playerId}, {"first_name", p.firstName}, {"last_name", p.lastName}, {"name", p.name},
            {"locale", p.locale}, {"gender", p.gender}};
}

// One field of a PUT /me: absent is fine, present must be a valid text.
bool ReadField(const nlohmann::json& body, const char* name, std::size_t maxBytes, std::optional<std::string>& into,
               std::string& why) {
    // Leaving `into` empty is what later tells SocialProfiles::Change to keep the stored value. A
    // field sent as JSON null counts as present, so it goes through the text check.
    if (!body.contains(name)) return true;
    into = BodyFields::Text(body, name, maxBytes, why);
    return into.has_value();
}

// "https://host/share/ID" when the request named a plain host, else the path.
std::string ShareUrl(const httplib::Request& req, const std::string& id) {
    const std::string host = req.get_header_value("Host");
    // Host is text the client sent, and it ends up in a link, so anything beyond the characters of
    // a name, port or bracketed IPv6 address drops it. "localhost:8080" and "[::1]:8080" pass;
    // "a/b" or a missing header leaves just "/share/ID".
    const bool plain = !host.empty() && host.size() <= 255 &&
                       host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
                           std::string::npos;
    return (plain ? "http://" + host : std::string()) + "/share/" + id;
}

}  // namespace

// When there is no caller the route returns without writing to `res`, so the refusal is left to
// Caller, which is given `res` for it. The other routes here that ask for a caller rely on the
// same rule.
void BackendServer::ReadMe(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    auto profile = socialProfiles_.Of(*caller);
    if (!profile) return Error(res, 500, "the profile could not be read");
    ServerReply::Json(res, ProfileReply(*caller, *profile));
}

void BackendServer::ChangeMe(const httplib::Request& req, httplib::Response& res) {
    auto caller = CallerAs(req, res);
    if (!caller) return;
    std::string why;
    auto body = BodyFields::Object(req.body, MAX_BODY_BYTES, why);
    SocialProfileChange change;
    // The chain stops at the first bad field, so `why` describes that one. Nothing is stored until
    // all five have passed: a good name next to an overlong locale changes neither. An empty
    // object passes and changes just the time of the update.
    const bool ok = body && ReadField(*body, "first_name", SocialProfiles::MAX_NAME_BYTES, change.firstName, why) &&
                    ReadField(*body, "last_name", SocialProfiles::MAX_NAME_BYTES, change.lastName, why) &&
                    ReadField(*body, "name", SocialProfiles::MAX_NAME_BYTES, change.name, why) &&
                    ReadField(*body, "locale", SocialProfiles::MAX_LOCALE_BYTES, change.locale, why) &&
                    ReadField(*body, "gender", SocialProfiles::MAX_GENDER_BYTES, change.gender, why);
    if (!ok) return Error(res, 400, why);
    if (!socialProfiles_.Change(*caller, change, clock_.Now())) return Error(res, 500, "the profile could not be stored");
    // Answers with the profile as read back, so a name just set to "" shows its fallback. This
    // looks up the caller again, and it can still answer 500 after the change has been stored.
    ReadMe(req, res);
}

void BackendServer::PostLevelScore(const httplib::Request& req, httplib::Response& res) {
    auto caller = CallerAs(req, res);
    if (!caller) return;
    std::string why;
    auto body = BodyFields::Object(req.body, MAX_BODY_BYTES, why);
    // Negative scores are refused here, since SetLevelScore stores whatever it is given. Without a
    // body the field is not read, and `why` keeps the reason from parsing.
    auto score = body ? BodyFields::Whole(*body, "score", 0, std::numeric_limits<std::int64_t>::max(), why) : std::nullopt;
    if (!score) return Error(res, 400, why);
    if (!socialProfiles_.SetLevelScore(*caller, *score, clock_.Now())) return Error(res, 500, "the score could not be stored");
    ServerReply::Json(res, {{"score", *score}});
}

void BackendServer::ReadLevelScore(const httplib::Request& req, httplib::Response& res) {
    auto caller = CallerAs(req, res);
    if (!caller) return;
    // A player without a score gets 0 and status 200, not an error.
    ServerReply::Json(res, {{"score", socialProfiles_.LevelScore(*caller).value_or(0)}});
}

void BackendServer::PostFeed(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    std::string why;
    auto body = BodyFields::Object(req.body, MAX_BODY_BYTES, why);
    auto message = body ? BodyFields::Text(*body, "message", Shares::MAX_MESSAGE_BYTES, why) : std::nullopt;
    std::optional<std::string> link;
    // An absent link becomes "", which IsLink accepts, so an empty optional means a refused link.
    // The link is read only after a good message; otherwise `why` could lose the message's reason.
    if (message) link = body->contains("link") ? BodyFields::Text(*body, "link", Shares::MAX_LINK_BYTES, why) : "";
    if (!message || !link) return Error(res, 400, why);
    if (!Shares::IsLink(*link)) return Error(res, 400, "\"link\" must be an http or https address");
    auto id = shares_.Post(*caller, *message, *link, clock_.Now());
    if (!id) return Error(res, 500, "the post could not be stored");
    ServerReply::Json(res, {{"id", *id}, {"url", ShareUrl(req, *id)}}, 201);
}

void BackendServer::ShowShare(const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    // The form is checked before the database is asked. Ids made by Post are 32 hex characters (16
    // bytes), well inside the range; a malformed id and an unknown one get the same 404.
    auto post = ServerIds::IsId(id, 1, 64) ? shares_.Find(id) : std::nullopt;
    if (!post) return Error(res, 404, "no such post");
    // With default-src 'none' the browser runs no script on the page. Images must come from this
    // server, and styles must be inline, so a change to SharePage that loads anything else needs a
    // change here.
    res.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'");
    res.set_content(SharePage::Of(*post), "text/html; charset=utf-8");
}

}  // namespace kav::server
