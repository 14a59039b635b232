#pragma once

#include <cstdint>

// Where a JPEG decoder takes its bytes from.
class CJpegInputStream
{
public:
    virtual ~CJpegInputStream();

    // Up to maximum bytes into buffer; the count read, or -1 on a read
    // error. endOfStream is set once the stream has nothing after these.
    virtual int32_t Read(uint8_t* buffer, int32_t maximum, bool& endOfStream) = 0;

    // Called once when a decoder starts on the stream, and when it lets go.
    virtual void Attach();
    virtual void Detach();
};
