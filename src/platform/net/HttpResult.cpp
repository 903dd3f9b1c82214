/*
 * Maps each outcome to a string literal, which callers may keep and never free.
 */
#include "platform/net/HttpResult.h"

namespace kav {

const char* HttpResult::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success: return "Success";
        case Outcome::HttpError: return "HttpError";
        case Outcome::Timeout: return "Timeout";
        case Outcome::TooLarge: return "TooLarge";
        case Outcome::NetworkError: return "NetworkError";
        case Outcome::BadJson: return "BadJson";
    }
    // Reached only when the value matches no enumerator, such as a cast integer.
    return "?";
}

}  // namespace kav
