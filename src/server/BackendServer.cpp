#include "server/BackendServer.h"

#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <thread>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "server/EventRequest.h"
#include "server/Jpeg.h"
#include "server/Png.h"
#include "server/ServerAssets.h"
#include "server/ServerIds.h"
#include "server/ServerReply.h"

namespace kav::server {

namespace {

using ServerReply::Error;

constexpr int PICTURE_SIDE_DEFAULT = 120;
constexpr int PICTURE_SIDE_MIN = 16;
constexpr int PICTURE_SIDE_MAX = 512;
/// Connections wait this long (seconds) for their next request: an idle
/// keep-alive connection holds a thread of the pool meanwhile.
constexpr time_t KEEP_ALIVE_SECONDS = 5;
constexpr time_t READ_WRITE_SECONDS = 10;
/// Requests one connection may carry (the library's own is 5: a game would
/// reconnect every few requests).
constexpr std::size_t KEEP_ALIVE_REQUESTS = 1000;
/// The kernel's queue of connections not yet taken (the library's own is 5).
constexpr int LISTEN_BACKLOG = 256;
/// Headers a request may carry: the game sends five or six, a browser or a
/// proxy a few dozen.
constexpr std::size_t MAX_HEADERS = 100;

// Why a request is refused before any route sees it, with its status; 0 when
// it is not.
std::pair<int, const char*> Refusal(const httplib::Request& req) {
    if (req.headers.size() > MAX_HEADERS) return {431, "the request has too many headers"};
    // The library reads no body for these methods and would answer as if
    // none had come: their limit is nothing, and a body is refused.
    const bool bodiless = req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS";
    const std::string length = req.get_header_value("Content-Length");
    if (length.find_first_not_of("0123456789") != std::string::npos) return {400, "the body's length is not a number"};
    if (bodiless && (req.has_header("Transfer-Encoding") || (!length.empty() && length != "0")))
        return {413, "this method takes no body"};
    return {0, nullptr};
}

// A whole number of a query ("12", "-3"); numbers beyond the int64 range
// saturate, so "99999999999999999999" still counts as too many. Empty for
// anything else.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) value = std::numeric_limits<std::int64_t>::max();
    (void)end;
    return negative ? -value : value;
}

std::optional<int> PictureSide(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return PICTURE_SIDE_DEFAULT;
    auto value = WholeNumber(req.get_param_value(name));
    if (!value || *value < PICTURE_SIDE_MIN || *value > PICTURE_SIDE_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

nlohmann::json PlayerRecord(const Profile& p) {
    return {{"name", p.name}, {"userId", p.userId}, {"level", p.level}, {"RaceIndex", p.raceIndex},
            {"EggIndex", p.eggIndex}};
}

}  // namespace

BackendServer::BackendServer(const ServerOptions& options)
    : options_(options),
      clock_(options.clockFile),
      passwords_(options.minimalPasswordLimits),
      limiter_(options.rateLimit, options.rateBurst) {}

bool BackendServer::Start() {
    const std::string assets = options_.assetsDir.empty() ? ServerAssets::Folder() : options_.assetsDir;
    if (!randomUsers_.Load(assets)) return false;
    StoreSettings store;
    store.address = options_.db.empty() ? ServerDatabase::DefaultAddress(options_.dataDir) : options_.db;
    store.readAddress = options_.dbRead;
    store.connections = options_.dbConnections > 0 ? options_.dbConnections : options_.threads;
    if (!db_.Open(store)) return false;
    Log::Info("Rows kept in {}", Log::Quoted(RedactedAddress(store.address)));

    const int threads = options_.threads;
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // The largest route limit; each route holds its body to its own (Limited).
    http_.set_payload_max_length(AnalyticsEvents::MAX_BODY_BYTES);
    http_.set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    http_.set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    // The library writes a reply's head and body apart: with Nagle's delay the
    // body would wait for the client's delayed acknowledgement (40 ms).
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(READ_WRITE_SECONDS, 0);
    http_.set_write_timeout(READ_WRITE_SECONDS, 0);
    http_.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listening_ = sock;
    });
    http_.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        Log::Info("{} {} {} {} ({} bytes in, {} out)", req.remote_addr, req.method, Log::Quoted(req.path),
                  res.status, req.body.size(), res.body.size());
    });
    http_.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
            // The library's own refusals (no route, a body too large) get the
            // same JSON form as the routes' errors.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            Error(res, res.status, res.status == 413   ? "the body is too large"
                                   : res.status == 404 ? "no such route"
                                                       : "the request was refused");
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        auto [status, why] = Refusal(req);
        if (status == 0) return httplib::Server::HandlerResponse::Unhandled;
        // What is left of the request is not read: the connection ends here.
        res.set_header("Connection", "close");
        Error(res, status, why);
        return httplib::Server::HandlerResponse::Handled;
    });
    AddRoutes();

    port_ = options_.port == 0 ? http_.bind_to_any_port(options_.bind) : (http_.bind_to_port(options_.bind, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        Log::Error("Cannot listen on {}:{}", Log::Quoted(options_.bind), options_.port);
        return false;
    }
    if (listening_ >= 0) ::listen(listening_, LISTEN_BACKLOG);
    return true;
}

bool BackendServer::Run() {
    bool served = http_.listen_after_bind();
    finished_ = true;
    db_.Close();
    return served;
}

void BackendServer::Stop() {
    // A stop that comes before the server runs would be lost: the library
    // only stops a running server.
    while (!http_.is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    http_.stop();
}

void BackendServer::AddRoutes() {
    using namespace httplib;
    using Route = void (BackendServer::*)(const Request&, Response&);
    // Every route refuses a body over its limit before it reads it.
    auto limited = [this](Route route, std::size_t maxBytes = MAX_BODY_BYTES) {
        return [this, route, maxBytes](const Request& req, Response& res) {
            if (req.body.size() > maxBytes) return Error(res, 413, "the body is too large");
            ServerDatabase::ForgetLossesOnThisThread();
            (this->*route)(req, res);
            // A token or a row not found because the database was away is
            // not a refusal: the client may try again in a moment.
            if (ServerDatabase::LostOnThisThread() && (res.status == 500 || res.status == 401 || res.status == 404)) {
                Error(res, 503, "the database cannot be reached; try again shortly");
                res.set_header("Retry-After", "1");
            }
        };
    };
    http_.Post("/auth/device", limited(&BackendServer::SignIn));
    http_.Post("/auth/register", limited(&BackendServer::Register));
    http_.Post("/auth/login", limited(&BackendServer::Login));
    http_.Post("/event", limited(&BackendServer::Event));
    http_.Post("/events", limited(&BackendServer::PostEvents, AnalyticsEvents::MAX_BODY_BYTES));
    http_.Get("/stress/getRandomUsers.php", limited(&BackendServer::RandomUserList));
    http_.Put("/me/picture", limited(&BackendServer::UploadPicture));
    http_.Get(R"(/([^/]+)/picture)", limited(&BackendServer::Picture));
    http_.Get("/me", limited(&BackendServer::ReadMe));
    http_.Put(R"(/([^/]+))", limited(&BackendServer::ChangeMe));
    http_.Post("/me/feed", limited(&BackendServer::PostFeed));
    http_.Post(R"(/([^/]+)/scores)", limited(&BackendServer::PostLevelScore));
    http_.Get(R"(/([^/]+)/scores)", limited(&BackendServer::ReadLevelScore));
    http_.Get(R"(/share/([^/]+))", limited(&BackendServer::ShowShare));
    http_.Post(R"(/boards/([^/]+)/scores)", limited(&BackendServer::PostBoardScore));
    http_.Get(R"(/boards/([^/]+)/me)", limited(&BackendServer::ReadBoardStanding));
    http_.Get(R"(/boards/([^/]+))", limited(&BackendServer::ReadBoard));
    http_.Post(R"(/achievements/([^/]+))", limited(&BackendServer::ReportAchievement));
    http_.Get("/achievements", limited(&BackendServer::ReadAchievements));
}

std::optional<std::string> BackendServer::Caller(const httplib::Request& req, httplib::Response& res) {
    static const std::string BEARER = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    std::optional<std::string> player;
    if (header.compare(0, BEARER.size(), BEARER) == 0) player = accounts_.PlayerOf(header.substr(BEARER.size()));
    if (!player) {
        Error(res, 401, "a valid token is needed");
        return std::nullopt;
    }
    if (!limiter_.Take(header)) {
        Error(res, 429, "too many requests");
        return std::nullopt;
    }
    return player;
}

std::optional<std::string> BackendServer::CallerAs(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return std::nullopt;
    const std::string id = req.matches[1];
    if (id != "me" && id != *caller) {
        Error(res, 403, "a player may change only its own profile and scores");
        return std::nullopt;
    }
    return caller;
}

void BackendServer::SignIn(const httplib::Request& req, httplib::Response& res) {
    Json::Parsed body = Json::Parse(req.body, {4, MAX_BODY_BYTES});
    if (!body.ok() || !body.value.is_object()) return Error(res, 400, "the body must be a JSON object");
    auto device = body.value.find("deviceId");
    if (device == body.value.end() || !device->is_string() || !Accounts::IsDeviceId(device->get<std::string>()))
        return Error(res, 400, "\"deviceId\" must be 16 to 128 of A-Z a-z 0-9 _ -");
    auto signedIn = accounts_.SignIn(device->get<std::string>());
    if (!signedIn) return Error(res, 500, "the sign-in could not be stored");
    ServerReply::Json(res, {{"playerId", signedIn->playerId}, {"token", signedIn->token},
                            {"newPlayer", signedIn->newPlayer}});
}

void BackendServer::Event(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    EventRequest::Parsed event = EventRequest::Read(req.body, *caller);
    if (auto* error = std::get_if<EventError>(&event)) return Error(res, error->status, error->message);
    if (auto* upload = std::get_if<UserDataEvent>(&event)) {
        if (!profiles_.Store(*caller, upload->profile)) return Error(res, 500, "the profile could not be stored");
        return ServerReply::Json(res, {{"scriptData", nlohmann::json::object()}});
    }
    const auto& ask = std::get<GetPlayersEvent>(event);
    bool ok = false;
    auto found = profiles_.Between(ask.lowest, ask.highest, ask.limit, *caller, ok);
    if (!ok) return Error(res, 500, "the players could not be read");
    nlohmann::json players = nlohmann::json::array();
    for (const Profile& p : found) players.push_back(PlayerRecord(p));
    ServerReply::Json(res, {{"scriptData", {{"Players", std::move(players)}}}});
}

void BackendServer::RandomUserList(const httplib::Request& req, httplib::Response& res) {
    auto count = WholeNumber(req.get_param_value("count"));
    if (!count || *count < 1) return Error(res, 400, "\"count\" must be a whole number of 1 or more");
    nlohmann::json users = nlohmann::json::array();
    for (const auto& user : randomUsers_.Draw(static_cast<int>(std::min<std::int64_t>(*count, RandomUsers::MAX_COUNT))))
        users.push_back({{"userId", user.userId}, {"userName", user.userName}});
    ServerReply::Json(res, users);
}

void BackendServer::Picture(const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    if (!ServerIds::IsUserId(id)) return Error(res, 400, "a picture id is 1 to 64 of A-Z a-z 0-9 _ -");
    auto width = PictureSide(req, "width");
    auto height = PictureSide(req, "height");
    if (!width || !height) return Error(res, 400, "\"width\" and \"height\" must be whole numbers from 16 to 512");
    if (auto uploaded = pictures_.UploadedFor(id))
        return res.set_content(*uploaded, Jpeg::LooksLikeJpeg(*uploaded) ? "image/jpeg" : "image/png");
    res.set_content(avatars_.PictureOf(id, *width, *height), "image/png");
}

void BackendServer::UploadPicture(const httplib::Request& req, httplib::Response& res) {
    auto caller = Caller(req, res);
    if (!caller) return;
    if (req.body.size() > Pictures::MAX_BYTES) return Error(res, 413, "the picture is larger than 64 KB");
    if (Jpeg::LooksLikeJpeg(req.body)) {
        if (std::string why = Jpeg::Problem(req.body); !why.empty()) return Error(res, 400, "not a usable JPEG: " + why);
    } else if (std::string why = Png::Problem(req.body); !why.empty()) {
        return Error(res, 400, "not a usable PNG: " + why);
    }
    if (!pictures_.Store(*caller, req.body)) return Error(res, 500, "the picture could not be stored");
    ServerReply::Json(res, nlohmann::json::object());
}

}  // namespace kav::server
