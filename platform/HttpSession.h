#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace platform
{
// Error codes a failed post returns (libcurl's numbers); 0 is success.
constexpr int HttpErrorNone = 0;
constexpr int HttpErrorCannotStart = 2;
constexpr int HttpErrorBadAddress = 3;
constexpr int HttpErrorCannotConnect = 7;
constexpr int HttpErrorWriteFailed = 23; // also: the headers did not fit
constexpr int HttpErrorTimedOut = 28;
constexpr int HttpErrorTlsHandshake = 35;
constexpr int HttpErrorCancelled = 42;
constexpr int HttpErrorPeerNotVerified = 60;

// Every bound a post runs under, so a silent or trickling server cannot
// hold the caller's thread.  0 turns a bound off.
struct HttpTimeouts
{
    long connectMilliseconds = 10000;
    // Aborts a transfer that moves less than one byte a second for this long.
    long lowSpeedSeconds = 15;
    long totalMilliseconds = 60000;
};

struct HttpPostRequest
{
    bool secure = false; // TLS, the server's certificate verified
    std::string host;
    int port = 80;
    std::string path; // empty asks for "/"
    const char* userAgent = nullptr;
    // Sent in this order, after the Host and User-Agent lines.
    std::vector<std::string> headers;
    const char* body = nullptr; // sent as it is
    size_t bodySize = 0;
    HttpTimeouts timeouts;
    // Set from another thread, it ends the post within a twentieth of a
    // second, whatever the transfer is waiting for; null: never.
    const std::atomic<bool>* cancel = nullptr;
};

// The caller's buffers for the answer; both end NUL-terminated.  The body
// keeps its first capacity - 1 bytes and the transfer stops there without
// an error; raw headers (status line to the blank line, CRLFs kept) that
// need more than capacity - 1 bytes fail the post.  Nothing is written past
// either buffer.
struct HttpAnswer
{
    char* body = nullptr;
    size_t bodyCapacity = 0;
    size_t bodySize = 0;
    char* headers = nullptr;
    size_t headersCapacity = 0;
    size_t headersSize = 0;
};

// One blocking HTTP/1.0 POST at a time, on libcurl.  Proxies come from the
// environment; redirects are not followed; any HTTP status is an answer,
// and so is one whose connection closes before the body it announced.
class HttpSession
{
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }

    // Returns HttpErrorNone or the code of the step that failed.
    int Post(const HttpPostRequest& request, HttpAnswer& answer);

private:
    void* m_handle = nullptr;
};
} // namespace platform
