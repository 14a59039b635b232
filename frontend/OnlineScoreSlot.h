#pragma once

#include <cstdint>

// One entry of the table exchanged with the score server.
struct OnlineScoreSlot
{
    char name[20]; // NUL-terminated, at most 19 characters
    int32_t score;
    int32_t slotID; // the server's number of the entry
    char date[20];  // NUL-terminated
    uint8_t changed; // taken from the local table in this exchange, to be submitted
};
