/*
 * Renders a shared post as one HTML page by filling a fixed template. The name, link and message
 * go through the escaper first, and only then into the template.
 */
#include "server/SharePage.h"

#include <fmt/format.h>

namespace kav::server::SharePage {

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the '&' of a reference just written is not escaped again: a<b
    // becomes a&lt;b. Escaping a text twice would show the references to the reader. Bytes of
    // multi-byte UTF-8 characters match no case and pass unchanged.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Of(const SharedPost& post) {
    // A player without a name gets a fixed one, so the title and heading are not blank.
    const std::string name = Escaped(post.playerName.empty() ? std::string("Kavrona") : post.playerName);
    const std::string link = post.link.empty()
                                 ? std::string()
                                 : fmt::format("<p class=\"link\"><a href=\"{0}\" rel=\"nofollow noopener\">{0}</a></p>\n",
                                               Escaped(post.link));
    // The player id is of A-Za-z0-9_- only (ServerIds): safe in a path as it is.
    return fmt::format(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{0} on Kavrona</title>
<style>
body {{ font-family: "DejaVu Sans", sans-serif; background: #fdf3d8; color: #3b2a1a; margin: 0; }}
main {{ max-width: 36em; margin: 3em auto; background: #fff; border-radius: 1em; padding: 2em; box-shadow: 0 0.3em 1em #0002; }}
header {{ display: flex; align-items: center; gap: 1em; }}
header img {{ width: 96px; height: 96px; border-radius: 50%; }}
.message {{ font-size: 1.3em; white-space: pre-wrap; }}
</style>
</head>
<body>
<main>
<header><img src="/{1}/picture?width=120&amp;height=120" alt=""><h1>{0}</h1></header>
<p class="message">{2}</p>
{3}</main>
</body>
</html>
)",
                       name, post.playerId, Escaped(post.message), link);
}

}  // namespace kav::server::SharePage
