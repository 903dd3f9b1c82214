/*
 * Chooses the backend address and ties the installation of the HTTP services to one object's
 * lifetime. A caller passes the result of ChooseAddress to Start and keeps the returned object for
 * as long as the game should be online. The current-service pointers refer to its members, so it
 * must outlive their use.
 */
#include "app/OnlineServices.h"

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

std::string OnlineServices::ChooseAddress(const std::string& option) {
    if (!option.empty()) return option;
    std::string saved = Prefs::Plain().GetString(ADDRESS_KEY, "");
    if (saved.empty()) return {};
    if (!OnlineAddress::IsServiceUrl(saved)) {
        Log::Warn("The saved backend address {} is not an http(s) address; playing offline", Log::Quoted(saved));
        return {};
    }
    return saved;
}

std::unique_ptr<OnlineServices> OnlineServices::Start(const std::string& address) {
    if (address.empty()) return nullptr;
    Log::Info("Playing online against {}", Log::Quoted(address));
    return std::make_unique<OnlineServices>(HttpServiceSettings{.baseUrl = address});
}

OnlineServices::OnlineServices(const HttpServiceSettings& settings)
    : backend(settings), randomUsers(settings), pictures(settings), social(settings) {
    // The members are fully constructed by now, so no half-built service can become current.
    GameBackend::SetCurrent(&backend);
    RandomUserService::SetCurrent(&randomUsers);
    ProfilePictureService::SetCurrent(&pictures);
    SocialNetwork::SetCurrent(&social);
}

OnlineServices::~OnlineServices() {
    // Each service is withdrawn only if it is still current, so a later replacement survives. This
    // runs before the members are destroyed, which keeps the current pointers from dangling.
    if (&GameBackend::Current() == &backend) GameBackend::SetCurrent(nullptr);
    if (&RandomUserService::Current() == &randomUsers) RandomUserService::SetCurrent(nullptr);
    if (&ProfilePictureService::Current() == &pictures) ProfilePictureService::SetCurrent(nullptr);
    if (&SocialNetwork::Current() == &social) SocialNetwork::SetCurrent(nullptr);
}

}  // namespace kav
