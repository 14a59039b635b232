#include "engine/net/HttpClient.h"

#include "engine/io/GameFile.h"
#include "engine/net/HttpContentType.h"
#include "engine/net/HttpUrl.h"

#include <cstdio>
#include <cstring>

namespace
{
void CopyBounded(char* field, size_t size, const char* text)
{
    std::snprintf(field, size, "%s", text ? text : "");
}

// The file's bytes in 1024-byte blocks, as many as its size says.  A file
// that can't be opened adds none, so its part goes out with the header
// alone; a failed read ends the data there.
void AppendFile(std::string& body, const char* path)
{
    CGameFile file;
    if (!file.Open(path, "rb"))
        return;
    long size = file.Size();
    char block[1024];
    for (long done = 0; done < size;)
    {
        size_t n = size - done < static_cast<long>(sizeof block) ? static_cast<size_t>(size - done) : sizeof block;
        if (!file.Read(block, n))
            break;
        body.append(block, n);
        done += static_cast<long>(n);
    }
}
} // namespace

CHttpClient::CHttpClient()
{
    m_body[0] = '\0';
    m_headers[0] = '\0';
}

CHttpClient::~CHttpClient()
{
    Close();
}

void CHttpClient::AddField(const char* name, const char* value, bool isFile)
{
    HttpFormField field;
    CopyBounded(field.name, sizeof field.name, name);
    CopyBounded(field.value, sizeof field.value, value);
    field.kind = isFile ? 2 : 1;
    m_fields.push_back(field);
}

void CHttpClient::ClearFields()
{
    m_fields.clear();
}

std::string CHttpClient::_BuildBody() const
{
    std::string body;
    for (const HttpFormField& field : m_fields)
    {
        body += "--";
        body += Boundary;
        body += "\r\nContent-Disposition: form-data; name=\"";
        body += field.name;
        if (field.kind == 2)
        {
            body += "\"; filename=\"";
            body += field.value;
            body += "\"\r\nContent-Type: ";
            body += ContentTypeForFile(field.value);
            body += "\r\n\r\n";
            AppendFile(body, field.value);
        }
        else
        {
            body += "\"\r\n\r\n";
            body += field.value;
        }
        body += "\r\n";
    }
    // The server expects the closing line with its CR and no LF.
    body += "--";
    body += Boundary;
    body += "--\r";
    return body;
}

bool CHttpClient::Request(const char* url, int method, const char* userAgent)
{
    if (method != MethodMultipartPost)
        return false;

    HttpUrl address = SplitHttpUrl(url);
    platform::HttpPostRequest request;
    request.secure = address.scheme == "https";
    request.host = address.host;
    // Port 0 (no number after the ':') means the scheme's own, as it does
    // for every HTTP library the game has run on.
    request.port = address.port != 0 ? address.port : request.secure ? 443 : 80;
    request.path = address.path;
    request.userAgent = userAgent;
    request.timeouts = m_timeouts;
    request.cancel = m_cancel;

    std::string body = _BuildBody();
    request.body = body.data();
    request.bodySize = body.size();
    request.headers = {
        "Accept: */*",
        std::string("Content-Type: multipart/form-data; boundary=") + Boundary,
        "Content-Length: " + std::to_string(body.size()),
    };

    Close();
    m_session = std::make_unique<platform::HttpSession>();
    if (!m_session->IsOpen())
    {
        m_lastError = platform::HttpErrorCannotStart;
        Close();
        return false;
    }

    platform::HttpAnswer answer;
    answer.body = m_body;
    answer.bodyCapacity = sizeof m_body;
    answer.headers = m_headers;
    answer.headersCapacity = sizeof m_headers;
    int code = m_session->Post(request, answer);
    Close();
    if (code != platform::HttpErrorNone)
    {
        m_lastError = code;
        return false;
    }
    return answer.bodySize > 0;
}

void CHttpClient::Close()
{
    m_session.reset();
}
