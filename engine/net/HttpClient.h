#pragma once

#include "platform/HttpSession.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One field of a posted form.
struct HttpFormField
{
    char name[256];   // at most 255 characters
    char value[1024]; // the text, or the path of the file; at most 1023 characters
    int32_t kind;     // 1 text, 2 file
};

// Sends a form as one HTTP/1.0 multipart POST and keeps the answer's body
// and raw headers.  Blocks the calling thread (the score exchange's worker)
// until the answer is in or a time-out ends it; one request at a time per
// client, and clients are independent of each other.  Nothing here logs:
// a failure returns false and leaves its code in GetLastError.
class CHttpClient
{
public:
    static constexpr int MethodMultipartPost = 3;
    static constexpr size_t BodyBufferSize = 100000;
    static constexpr size_t HeaderBufferSize = 100000;
    static constexpr const char* Boundary = "--MULTI-PARTS-FORM-DATA-BOUNDARY";

    CHttpClient();
    virtual ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

    // Longer names and values are cut to their fields.
    void AddField(const char* name, const char* value, bool isFile);
    void ClearFields();

    // True when the answer's headers were read and its body is not empty;
    // the HTTP status is not looked at.  Only method 3 is known.
    bool Request(const char* url, int method, const char* userAgent);
    void Close();

    const char* GetBody() const { return m_body; }
    const char* GetHeaders() const { return m_headers; }
    // The transfer's error code of the last failed request (0 until one fails).
    int GetLastError() const { return m_lastError; }

    void SetTimeouts(const platform::HttpTimeouts& timeouts) { m_timeouts = timeouts; }
    // A flag that another thread sets to end the running request (it then
    // fails with platform::HttpErrorCancelled); null: none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

private:
    std::string _BuildBody() const;

    std::vector<HttpFormField> m_fields;
    char m_body[BodyBufferSize];
    char m_headers[HeaderBufferSize];
    // Open only while a request runs.
    std::unique_ptr<platform::HttpSession> m_session;
    int m_lastError = 0;
    platform::HttpTimeouts m_timeouts;
    const std::atomic<bool>* m_cancel = nullptr;
};
