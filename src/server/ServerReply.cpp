/*
 * Builds every answer through one path: an error is wrapped as a JSON object, then sent like a
 * normal body.
 */
#include "server/ServerReply.h"

#include "platform/base/Json.h"

namespace kav::server::ServerReply {

void Json(httplib::Response& res, const nlohmann::json& body, int status) {
    res.status = status;
    res.set_content(kav::Json::Dump(body), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) {
    Json(res, nlohmann::json{{"error", message}}, status);
}

}  // namespace kav::server::ServerReply
