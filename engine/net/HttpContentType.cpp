/*
 * Finds the MIME type for a form's file part by comparing the path's extension with a small table
 * from top to bottom.
 */
#include "engine/net/HttpContentType.h"

#include <strings.h>

#include <cstring>

namespace
{
struct ContentType
{
    const char* extension;
    const char* type;
};

constexpr ContentType ContentTypes[] = {
    {".txt", "text/plain"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".xml", "text/xml"},
    {".css", "text/css"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".bmp", "image/bmp"},
    {".wav", "audio/wav"},
    {".ogg", "audio/ogg"},
    {".zip", "application/zip"},
    {".pdf", "application/pdf"},
    {".dat", "application/octet-stream"},
};
} // namespace

const char* ContentTypeForFile(const char* path)
{
    // The last '.' of the whole path counts: "a.tar.zip" gives ".zip", and "v1.2/readme" gives
    // ".2/readme", which matches no entry and so gets the fallback type.
    const char* extension = path ? std::strrchr(path, '.') : nullptr;
    if (extension)
        for (const ContentType& entry : ContentTypes)
            if (strcasecmp(extension, entry.extension) == 0)
                return entry.type;
    return "application/octet-stream";
}
