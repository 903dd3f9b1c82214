/*
 * Turns each event into JSON text as it is recorded and carries that text to the backend in
 * batches. An event's text moves from queue_ to sending_ when a request starts; the reply then
 * clears it, drops it or puts it back. Tick and Flush both send through SendBatch, and HandleReply
 * empties sending_ on every path, which the next batch relies on because SendBatch only appends to
 * it. Times inside the class are those given to Tick; only Flush reads a clock of its own.
 */
#include "platform/sdk/ServerAnalytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/HttpGameBackend.h"

namespace kav {

namespace {

// What stands between the events and the body: {"events":[ … ]}.
constexpr std::size_t ENVELOPE_BYTES = 16;

std::string Token() { return Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, ""); }

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ServerAnalytics::ServerAnalytics(HttpServiceSettings settings, Analytics& local, HttpClient& client)
    : HttpService(std::move(settings), client), local_(local), scope_(*this) {}

ServerAnalytics::~ServerAnalytics() {
    // The count takes in a batch still in sending_, whose reply has not been handled.
    if (const std::size_t left = waiting())
        Log::Info("Analytics: {} events were not sent to the backend (they are in the local file)", left);
}

std::string ServerAnalytics::IsoTime(double unixSeconds) {
    // NaN, infinity and times before 1970 all become the epoch, so the conversion to time_t below
    // stays defined for them.
    if (!std::isfinite(unixSeconds) || unixSeconds < 0) unixSeconds = 0;
    const auto whole = static_cast<std::time_t>(std::floor(unixSeconds));
    // Rounding can reach 1000, which would print four digits: 1.9996 leaves 999.6 ms, rounds to
    // 1000 and is held at 999, giving 00:00:01.999.
    const int millis = std::min(999, static_cast<int>(std::lround((unixSeconds - static_cast<double>(whole)) * 1000.0)));
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

std::string ServerAnalytics::EventJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json item;
    item["name"] = event.name;
    item["time"] = IsoTime(event.time);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Whatever type the value holds is assigned as its JSON counterpart. A name that occurs twice
    // keeps its first place and takes the later value.
    for (const AnalyticsEvent::Parameter& p : event.parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    // Checked after the loop, so that a parameter the event itself calls "service" keeps its
    // value.
    if (!params.contains("service")) params["service"] = event.service;
    item["params"] = std::move(params);
    return Json::Dump(item);
}

void ServerAnalytics::Record(const AnalyticsEvent& event) {
    local_.Record(event);
    std::string json = EventJson(event);
    // Measured on the finished JSON, since escaping can make it longer than the event's own
    // strings. The local sink already has the event by now.
    if (json.size() + ENVELOPE_BYTES > MAX_BATCH_BYTES) {
        Drop(1, "it is too large for a batch");
        return;
    }
    // Record is given no time, so the wait counts from the last Tick. Before the first Tick that
    // is 0, and a clock already past BATCH_SECONDS makes the event due on that Tick.
    if (queue_.empty()) oldestSince_ = lastNow_;
    queue_.push_back(std::move(json));
    // Only queue_ is bounded here; a batch in flight comes on top, so waiting() can exceed
    // MAX_QUEUED for a while.
    if (queue_.size() > MAX_QUEUED) {
        queue_.pop_front();
        Drop(1, "the queue is full");
    }
}

bool ServerAnalytics::Due(double nowSeconds) const {
    // The pending check keeps batches one at a time, and retryAt_ holds back even a full queue
    // after a failure.
    if (queue_.empty() || request_.pending() || nowSeconds < retryAt_) return false;
    return queue_.size() >= BATCH_EVENTS || nowSeconds - oldestSince_ >= BATCH_SECONDS;
}

void ServerAnalytics::Tick(double nowSeconds) {
    // Stored even when nothing is due, because Record and PutBack take their time from it.
    lastNow_ = nowSeconds;
    if (Due(nowSeconds)) SendBatch(nowSeconds);
}

void ServerAnalytics::SendBatch(double nowSeconds) {
    // Read anew for each batch, so a token stored since the last attempt is used at once.
    // Returning without one changes nothing, and a due batch asks again on the next Tick.
    const std::string token = Token();
    // Not signed in yet: the batch waits for the sign-in's token.
    if (token.empty()) return;
    std::string body = "{\"events\":[";
    // The reserve covers the comma and the closing "]}" still to be added. With 204000 bytes in
    // the body an event of 784 is taken, as 204000 + 784 + 16 is exactly 204800; one of 785 stays
    // for a later batch.
    while (!queue_.empty() && sending_.size() < MAX_BATCH_EVENTS &&
           body.size() + queue_.front().size() + ENVELOPE_BYTES <= MAX_BATCH_BYTES) {
        if (!sending_.empty()) body += ',';
        body += queue_.front();
        sending_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    body += "]}";
    // Events left behind start a new wait from here, unless BATCH_EVENTS or more of them remain.
    oldestSince_ = nowSeconds;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = Url("/events");
    request.body = std::move(body);
    request.AddHeader("Content-Type", "application/json");
    request.AddHeader("Authorization", "Bearer " + token);
    // The send time travels with the callback, so the retry delay counts from the sending and not
    // from the reply.
    request_ = client_.Send(Bounded(std::move(request), MAX_REPLY_BYTES),
                            [this, nowSeconds](const HttpResult& result) { HandleReply(result, nowSeconds); });
}

void ServerAnalytics::HandleReply(const HttpResult& result, double sentAt) {
    if (result.ok()) {
        // The server says how many it kept; a reply without the count means all.
        Json::Parsed reply = Json::Parse(result.body, {4, MAX_REPLY_BYTES});
        std::size_t n = sending_.size();
        if (reply.ok() && reply.value.is_object() && reply.value.contains("stored") &&
            reply.value["stored"].is_number_integer())
            n = static_cast<std::size_t>(std::max<std::int64_t>(0, reply.value["stored"].get<std::int64_t>()));
        stored_ += std::min(n, sending_.size());
        sending_.clear();
        retryDelay_ = RETRY_SECONDS;
        retryAt_ = 0;
        return;
    }
    // The same bytes would be refused again, so nothing goes back to the queue. failures_ stays as
    // it is too, which lets Flush go on to the next batch.
    if (result.outcome == HttpResult::Outcome::HttpError && (result.status == 400 || result.status == 413)) {
        Log::Warn("Analytics: the backend refused a batch of {} events ({}); they are dropped", sending_.size(),
                  result.status);
        Drop(sending_.size(), "the backend refused them");
        sending_.clear();
        return;
    }
    // Logged before PutBack empties sending_ and before the delay doubles, so both numbers are
    // those of this attempt.
    Log::Info("Analytics: a batch of {} events was not taken ({}, status {}); it is tried again in {:.0f} s",
              sending_.size(), HttpResult::OutcomeName(result.outcome), result.status, retryDelay_);
    ++failures_;
    PutBack();
    // Sent at 100 with the first delay of 5, the batch may go again from 105. Further failures
    // wait 10, 20, 40 and 80 s, then 120 s each time, until a success resets the delay.
    retryAt_ = sentAt + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, MAX_RETRY_SECONDS);
}

void ServerAnalytics::PutBack() {
    // The batch goes back in front, in its order; the queue stays bounded by
    // dropping the oldest.
    for (auto it = sending_.rbegin(); it != sending_.rend(); ++it) queue_.push_front(std::move(*it));
    sending_.clear();
    if (queue_.size() > MAX_QUEUED) {
        // The returned events are the oldest and go first: 500 put back before 4800 make 5300, and
        // the first 300 of that batch are dropped.
        const std::size_t over = queue_.size() - MAX_QUEUED;
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(over));
        Drop(over, "the queue is full");
    }
    // Backdated so that the age test in Due already passes and retryAt_ alone decides when the
    // batch goes again.
    oldestSince_ = lastNow_ - BATCH_SECONDS;
}

void ServerAnalytics::Drop(std::size_t count, const char* why) {
    if (count == 0) return;
    // Only the first drop is logged with its reason; later ones just raise the count.
    if (dropped_ == 0) Log::Warn("Analytics: events are not sent to the backend: {}", why);
    dropped_ += count;
}

bool ServerAnalytics::Flush(double seconds) {
    // lastNow_ stands still while this loop blocks the frame, so the limit needs a clock that
    // runs.
    const double until = SteadySeconds() + seconds;
    const std::size_t failuresBefore = failures_;
    while (SteadySeconds() < until) {
        if (!request_.pending()) {
            if (queue_.empty()) break;
            if (Token().empty()) {
                // A sign-in still under way may bring the token; with none
                // under way there is nobody to send to.
                if (client_.inFlight() == 0) break;
            } else {
                // A batch that failed here is not tried again: the game is closing.
                if (failures_ != failuresBefore) break;
                // Called without asking Due, so neither the batch size, the age nor an earlier
                // retry delay holds up the last events.
                SendBatch(lastNow_);
            }
        }
        // Replies are handled from here, and without it request_ would stay pending until the time
        // ran out.
        client_.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return waiting() == 0;
}

}  // namespace kav
