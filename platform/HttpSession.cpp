#include "platform/HttpSession.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace platform
{
static_assert(HttpErrorNone == CURLE_OK);
static_assert(HttpErrorCannotStart == CURLE_FAILED_INIT);
static_assert(HttpErrorBadAddress == CURLE_URL_MALFORMAT);
static_assert(HttpErrorCannotConnect == CURLE_COULDNT_CONNECT);
static_assert(HttpErrorWriteFailed == CURLE_WRITE_ERROR);
static_assert(HttpErrorTimedOut == CURLE_OPERATION_TIMEDOUT);
static_assert(HttpErrorTlsHandshake == CURLE_SSL_CONNECT_ERROR);
static_assert(HttpErrorCancelled == CURLE_ABORTED_BY_CALLBACK);
static_assert(HttpErrorPeerNotVerified == CURLE_PEER_FAILED_VERIFICATION);

namespace
{
struct Transfer
{
    HttpAnswer* answer;
    bool bodyCut = false;
    bool headersEnded = false; // the blank line after the headers arrived
};

// Copies what fits and keeps the NUL; returns the bytes taken.
size_t Append(char* buffer, size_t capacity, size_t& size, const char* data, size_t n)
{
    if (!buffer || capacity == 0)
        return 0;
    size_t room = capacity - 1 - size;
    size_t taken = n < room ? n : room;
    std::memcpy(buffer + size, data, taken);
    size += taken;
    buffer[size] = '\0';
    return taken;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    HttpAnswer& answer = *transfer.answer;
    size_t n = size * count;
    if (Append(answer.body, answer.bodyCapacity, answer.bodySize, data, n) == n)
        return n;
    // The buffer is full: the rest of the answer is not wanted, so stop
    // reading instead of draining it.
    transfer.bodyCut = true;
    return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    HttpAnswer& answer = *transfer.answer;
    size_t n = size * count;
    size_t capacity = answer.headersCapacity;
    if (!answer.headers || capacity == 0 || n > capacity - 1 - answer.headersSize)
        return 0; // headers that don't fit fail the post
    transfer.headersEnded = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
    return Append(answer.headers, capacity, answer.headersSize, data, n);
}

// How often a waiting transfer looks at its cancel flag.
constexpr int CancelPollMilliseconds = 50;

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_acquire);
}

// curl_easy_perform's own loop, which waits up to a second at a time, with
// the cancel flag looked at between short waits.  The time-outs are the
// handle's, as they are for curl_easy_perform.
CURLcode Perform(CURL* curl, const std::atomic<bool>* cancel)
{
    if (Cancelled(cancel))
        return CURLE_ABORTED_BY_CALLBACK;
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
    {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    int running = 1;
    while (running)
    {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
        {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running)
            break;
        if (Cancelled(cancel))
        {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, CancelPollMilliseconds, nullptr) != CURLM_OK)
        {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    if (!running)
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                code = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

void StartLibrary()
{
    // Not thread-safe in libcurl itself; posts run on worker threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

HttpSession::HttpSession()
{
    StartLibrary();
    m_handle = curl_easy_init();
}

HttpSession::~HttpSession()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL*>(m_handle));
}

int HttpSession::Post(const HttpPostRequest& request, HttpAnswer& answer)
{
    answer.bodySize = 0;
    answer.headersSize = 0;
    if (answer.body && answer.bodyCapacity)
        answer.body[0] = '\0';
    if (answer.headers && answer.headersCapacity)
        answer.headers[0] = '\0';
    if (!m_handle)
        return CURLE_FAILED_INIT;
    if (request.port < 1 || request.port > 65535 || request.host.empty())
        return CURLE_URL_MALFORMAT;

    CURL* curl = static_cast<CURL*>(m_handle);
    curl_easy_reset(curl);

    std::string url = request.secure ? "https://" : "http://";
    url += request.host + ":" + std::to_string(request.port);
    url += request.path.empty() ? std::string("/") : request.path;

    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
    // Without this line curl may announce the body and wait for a go-ahead.
    headers = curl_slist_append(headers, "Expect:");

    Transfer transfer{&answer};
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK)
            code = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L); // time-outs on worker threads: no SIGALRM
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, request.body ? request.body : "");
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body ? request.bodySize : 0));
    if (request.userAgent)
        set(CURLOPT_USERAGENT, request.userAgent);
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_CONNECTTIMEOUT_MS, request.timeouts.connectMilliseconds);
    set(CURLOPT_LOW_SPEED_LIMIT, request.timeouts.lowSpeedSeconds > 0 ? 1L : 0L);
    set(CURLOPT_LOW_SPEED_TIME, request.timeouts.lowSpeedSeconds);
    set(CURLOPT_TIMEOUT_MS, request.timeouts.totalMilliseconds);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (code == CURLE_OK)
        code = Perform(curl, request.cancel);
    curl_slist_free_all(headers);

    if (code == CURLE_WRITE_ERROR && transfer.bodyCut)
        code = CURLE_OK;
    // A connection that ends before the body it announced, once the
    // headers are in, is an answer of what arrived: reading stops at the
    // first read that brings nothing.
    if ((code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR) && transfer.headersEnded)
        code = CURLE_OK;
    return code;
}
} // namespace platform
