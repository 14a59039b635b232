#include "engine/sound/OpenALLock.h"

std::recursive_mutex& OpenALMutex()
{
    // Function-local: sound objects built by statics before main may lock it.
    static std::recursive_mutex mutex;
    return mutex;
}
