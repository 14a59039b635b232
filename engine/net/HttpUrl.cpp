#include "engine/net/HttpUrl.h"

#include <climits>
#include <cstring>

namespace
{
// atoi without its undefined overflow.
int ReadPort(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    // Once past INT_MAX the value stops growing, so it can't overflow a long long; the clamps
    // below then cut it to int.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

HttpUrl SplitHttpUrl(const char* url)
{
    HttpUrl result;
    std::string text(url ? url : "");

    size_t hostStart = 0;
    size_t colon = text.find(':');
    // In "host:8080/x" the first ':' is followed by '8', so it belongs to the port and the host
    // starts at 0.
    if (colon == std::string::npos || colon + 1 >= text.size() || text[colon + 1] != '/')
        result.scheme = "http";
    else
    {
        result.scheme = text.substr(0, colon);
        // "scheme:/" with one slash: the host starts where "://" would end.
        hostStart = colon + 3 < text.size() ? colon + 3 : text.size();
    }

    // hostStart never exceeds the text's length, as substr would throw beyond it.
    size_t slash = text.find('/', hostStart);
    std::string hostPart = text.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
    size_t portColon = hostPart.find(':');
    if (portColon != std::string::npos)
    {
        result.port = ReadPort(hostPart.c_str() + portColon + 1);
        hostPart.resize(portColon);
    }
    else
        result.port = result.scheme == "https" ? 443 : 80;
    result.host = hostPart;
    if (slash != std::string::npos)
        result.path = text.substr(slash);
    return result;
}
