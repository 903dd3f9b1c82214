#pragma once
// SharePage: the web page of a shared post (GET /share/{id}): the player's
// picture and name, the message and the link. Every text a player wrote is
// escaped for HTML, so a message is shown, never run. Pure; safe from any
// thread.

#include <string>
#include <string_view>

#include "server/Shares.h"

namespace kav::server::SharePage {

/// `text` with & < > " ' written as character references.
std::string Escaped(std::string_view text);
/// The page of `post`, UTF-8 HTML.
std::string Of(const SharedPost& post);

}  // namespace kav::server::SharePage
