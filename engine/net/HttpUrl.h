#pragma once

#include <string>

// An address as the HTTP client splits it.
struct HttpUrl
{
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path; // from the "/" after the host on; empty when none
};

// "scheme://host:port/path": without "://" after the first ':' the scheme
// is "http" and the host starts at the beginning; without ":port" the port
// is 443 for "https" and 80 for any other scheme.  The port is read as
// atoi reads it (a bad one gives 0), saturating instead of overflowing.
HttpUrl SplitHttpUrl(const char* url);
