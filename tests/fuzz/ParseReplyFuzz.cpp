// The score server's reply to a fetch, any bytes: read up to the first NUL
// as the exchange reads its answer, into the fifteen slots.  A reply that
// parses must leave every name and date terminated within its field and
// every score positive.

#include "frontend/OnlineHighScoresMenu.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

int FuzzParseReply(const uint8_t* data, size_t size)
{
    // The client keeps at most 99 999 bytes of an answer.
    if (size > 99999)
        return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    OnlineScoreSlot slots[COnlineHighScoresMenu::SlotCount];
    if (!COnlineHighScoresMenu::ParseReply(text.c_str(), slots))
        return 0;
    for (const OnlineScoreSlot& slot : slots)
    {
        if (strnlen(slot.name, sizeof slot.name) == sizeof slot.name || slot.name[0] == '\0')
            std::abort();
        if (strnlen(slot.date, sizeof slot.date) == sizeof slot.date || slot.date[0] == '\0')
            std::abort();
        if (slot.score < 1 || slot.changed != 0)
            std::abort();
    }
    return 0;
}
