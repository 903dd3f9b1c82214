#pragma once
// ServerAssets: where kavrona-server finds its content, as the game does: an
// "assets" folder next to the binary (an installed server), else the source
// tree's assets folder the build was made from.

#include <string>

namespace kav::server::ServerAssets {

std::string Folder();

}  // namespace kav::server::ServerAssets
