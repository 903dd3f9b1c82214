#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/net/HttpTransfer.h"

namespace kav {

HttpClient* HttpClient::shared_ = nullptr;

namespace {

/// Redirects followed before a request gives up.
constexpr long MAX_REDIRECTS = 5;

/// Curl is asked for its sockets' state only; should it ever hold work that
/// no socket shows and no timer of its own announces, this gap bounds how
/// long that work waits.
constexpr std::chrono::milliseconds PERFORM_AT_LEAST_EVERY{100};

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

long Milliseconds(double seconds, double fallback) {
    if (!(seconds > 0)) seconds = fallback;
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    // A reply without a Content-Length (or with a false one) is caught here,
    // at the first byte past the limit.
    if (transfer->result.body.size() + bytes > transfer->request.maxReplyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->result.body.append(data, bytes);
    return bytes;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

/// Makes the easy handle of `t` and sets every option of its request; the
/// reason when the request cannot be sent at all.
std::string Configure(HttpTransfer& t) {
    HttpRequest& r = t.request;
    if (r.maxReplyBytes == 0) r.maxReplyBytes = HttpRequest::MAX_REPLY_BYTES;
    t.easy = curl_easy_init();
    if (!t.easy) return "curl could not make a handle";
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Signals would reach the game's own handlers; timeouts work without them.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Without this, taking a handle out while its name lookup runs joins the
    // lookup thread, which blocks the frame for as long as the lookup takes.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds, HttpRequest::CONNECT_TIMEOUT_SECONDS));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(r.timeoutSeconds, HttpRequest::TIMEOUT_SECONDS));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteReply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Kavrona");
    for (const HttpRequest::Header& h : r.headers) {
        // A line break would let a value write headers of its own.
        if (HasLineBreak(h.name) || HasLineBreak(h.value)) return fmt::format("the header \"{}\" holds a line break", h.name);
        t.headers = curl_slist_append(t.headers, (h.name + ": " + h.value).c_str());
    }
    if (r.method == HttpRequest::Method::Post || r.method == HttpRequest::Method::Put) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // A PUT carries its body the way a POST does; only the verb differs.
        if (r.method == HttpRequest::Method::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        // Curl would otherwise wait up to a second for "100 Continue" before
        // sending a body of more than 1 kB.
        t.headers = curl_slist_append(t.headers, "Expect:");
    }
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return {};
}

/// Fills the result of a transfer curl has finished with `code`.
void Conclude(HttpTransfer& t, CURLcode code) {
    HttpResult& result = t.result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
    char* contentType = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = contentType;
    const std::string curlText = t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        const bool success = result.status >= 200 && result.status < 300;
        result.outcome = success ? HttpResult::Outcome::Success : HttpResult::Outcome::HttpError;
        if (!success) result.error = fmt::format("HTTP status {}", result.status);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.outcome = HttpResult::Outcome::TooLarge;
        result.error = fmt::format("the reply is larger than {} bytes", t.request.maxReplyBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.outcome = HttpResult::Outcome::Timeout;
        result.error = curlText;
    } else {
        result.outcome = HttpResult::Outcome::NetworkError;
        result.error = curlText;
    }
    if (t.json && result.ok()) {
        Json::Parsed parsed = Json::Parse(result.body, *t.json);
        if (parsed.ok()) {
            result.json = std::move(parsed.value);
        } else {
            result.outcome = HttpResult::Outcome::BadJson;
            result.error = "the reply is not usable JSON: " + parsed.error;
        }
    }
}

/// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

HttpClient::HttpClient() {
    // Once per process, before any other curl call; never undone, since other
    // clients may live until the process ends.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("curl could not start; requests will fail");
    });
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("curl could not make a multi handle; requests will fail");
}

HttpClient::~HttpClient() {
    // Taken out of the lists first: dropping a callback may destroy handles
    // (and so call Cancel) of other requests of this client.
    std::vector<std::shared_ptr<HttpTransfer>> all = std::move(transfers_);
    transfers_.clear();
    all.insert(all.end(), refused_.begin(), refused_.end());
    refused_.clear();
    for (auto& t : all) {
        t->finished = true;
        if (t->inMulti) curl_multi_remove_handle(Multi(multi_), t->easy);
        t->inMulti = false;
    }
    for (auto& t : all) t->done = nullptr;
    all.clear();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback done) {
    return Start(std::move(request), std::move(done), std::nullopt);
}

HttpRequestHandle HttpClient::SendForJson(HttpRequest request, Callback done, Json::Limits limits) {
    if (request.maxReplyBytes == 0) request.maxReplyBytes = HttpRequest::MAX_REPLY_BYTES;
    // A body too long to parse is not worth downloading.
    request.maxReplyBytes = std::min(request.maxReplyBytes, limits.maxBytes);
    return Start(std::move(request), std::move(done), limits);
}

HttpRequestHandle HttpClient::Start(HttpRequest request, Callback done, std::optional<Json::Limits> json) {
    auto t = std::make_shared<HttpTransfer>();
    t->client = this;
    t->request = std::move(request);
    t->done = std::move(done);
    t->json = json;
    std::string refusal = multi_ ? Configure(*t) : "curl is not available";
    if (refusal.empty()) {
        const CURLMcode added = curl_multi_add_handle(Multi(multi_), t->easy);
        if (added == CURLM_OK) t->inMulti = true;
        else refusal = curl_multi_strerror(added);
    }
    if (t->inMulti) {
        transfers_.push_back(t);
    } else {
        t->result.outcome = HttpResult::Outcome::NetworkError;
        t->result.error = refusal;
        refused_.push_back(t);
    }
    return HttpRequestHandle(t);
}

void HttpClient::Poll() {
    if (polling_ || (transfers_.empty() && refused_.empty())) return;
    FlagScope scope(polling_);
    DeliverRefused();
    if (transfers_.empty() || !Due()) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    lastPerform_ = std::chrono::steady_clock::now();
    DeliverFinished();
}

bool HttpClient::Due() {
    // Curl's own timers (a new request, a timeout, work left over) first: no
    // system call. Then one poll() over every socket, without waiting, so a
    // frame with nothing to read does not visit each transfer.
    long dueInMs = -1;
    curl_multi_timeout(Multi(multi_), &dueInMs);
    if (dueInMs == 0) return true;
    int ready = 0;
    if (curl_multi_poll(Multi(multi_), nullptr, 0, 0, &ready) != CURLM_OK || ready > 0) return true;
    return std::chrono::steady_clock::now() - lastPerform_ >= PERFORM_AT_LEAST_EVERY;
}

void HttpClient::DeliverRefused() {
    if (refused_.empty()) return;
    std::vector<std::shared_ptr<HttpTransfer>> batch = std::move(refused_);
    refused_.clear();
    for (auto& t : batch)
        if (!t->finished) Deliver(t);  // an earlier callback may have cancelled it
}

void HttpClient::DeliverFinished() {
    int left = 0;
    // Removing a handle takes its message out of curl's queue, so a request
    // cancelled by an earlier callback of this loop is not read here.
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode code = message->data.result;  // the message goes with its handle
        HttpTransfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        std::shared_ptr<HttpTransfer> t = Take(raw);
        if (!t) continue;
        Conclude(*t, code);
        Deliver(t);
    }
}

void HttpClient::Deliver(const std::shared_ptr<HttpTransfer>& t) {
    t->finished = true;
    Callback done = std::move(t->done);
    t->done = nullptr;
    if (done) done(t->result);
}

std::shared_ptr<HttpTransfer> HttpClient::Take(HttpTransfer* transfer) {
    auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t.get() == transfer; });
    if (found == transfers_.end()) return nullptr;
    std::shared_ptr<HttpTransfer> t = std::move(*found);
    *found = std::move(transfers_.back());
    transfers_.pop_back();
    if (t->inMulti) curl_multi_remove_handle(Multi(multi_), t->easy);
    t->inMulti = false;
    return t;
}

void HttpClient::Cancel(HttpTransfer& transfer) {
    transfer.finished = true;
    std::shared_ptr<HttpTransfer> kept = Take(&transfer);
    if (!kept) {
        auto found = std::find_if(refused_.begin(), refused_.end(), [&](auto& t) { return t.get() == &transfer; });
        if (found != refused_.end()) {
            kept = std::move(*found);
            refused_.erase(found);
        }
    }
    // Last: what the callback held may cancel other requests as it goes.
    transfer.done = nullptr;
}

HttpClient& HttpClient::Shared() {
    if (!shared_) shared_ = new HttpClient();
    return *shared_;
}

void HttpClient::PollShared() {
    if (shared_) shared_->Poll();
}

}  // namespace kav
