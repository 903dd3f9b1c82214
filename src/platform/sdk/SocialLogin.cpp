/*
 * Keeps one installed login per provider and hands out a fallback that refuses every login where
 * none is installed. Current looks the slot up on each call, so SetCurrent takes effect from the
 * next call on.
 */
#include "platform/sdk/SocialLogin.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
SocialLogin* current[2] = {nullptr, nullptr};
int Slot(SocialLogin::Provider provider) { return provider == SocialLogin::Provider::Apple ? 1 : 0; }
}  // namespace

const char* SocialLogin::ProviderName(Provider provider) {
    return provider == Provider::Apple ? "Sign in with Apple" : "Social network";
}

SocialLogin& SocialLogin::Current(Provider provider) {
    static UnsupportedSocialLogin socialFallback(Provider::SocialNetwork);
    static UnsupportedSocialLogin appleFallback(Provider::Apple);
    if (SocialLogin* l = current[Slot(provider)]) return *l;
    return provider == Provider::Apple ? static_cast<SocialLogin&>(appleFallback) : socialFallback;
}

void SocialLogin::SetCurrent(Provider provider, SocialLogin* login) { current[Slot(provider)] = login; }

void UnsupportedSocialLogin::Login(Done done) {
    Log::Info("{} login: unsupported on this platform", ProviderName(provider_));
    // Runs before Login returns. The test matters because calling an empty std::function throws.
    if (done) done(false);
}

}  // namespace kav
