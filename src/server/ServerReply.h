#pragma once
// ServerReply: how the server's routes answer, in one form: JSON bodies, and
// errors as {"error": "<text>"} with their status.

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace kav::server::ServerReply {

void Json(httplib::Response& res, const nlohmann::json& body, int status = 200);
void Error(httplib::Response& res, int status, const std::string& message);

}  // namespace kav::server::ServerReply
