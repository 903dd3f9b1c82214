/*
 * Keeps the pointer to the installed sign-in service and answers with one shared unsupported
 * instance while it is null.
 */
#include "platform/sdk/AppleSignIn.h"

namespace kav {

namespace {
AppleSignIn* current = nullptr;
}  // namespace

AppleSignIn& AppleSignIn::Current() {
    static UnsupportedAppleSignIn fallback;
    return current ? *current : fallback;
}

void AppleSignIn::SetCurrent(AppleSignIn* signIn) { current = signIn; }

}  // namespace kav
