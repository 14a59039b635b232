/*
 * Advances a fade by one frame through the caller's variables, keeping no state itself.
 */
#include "engine/app/FadeStep.h"

float StepFade(float& elapsed, float duration, float frameTime, uint8_t& active)
{
    elapsed = elapsed + frameTime;
    if (elapsed >= duration)
    {
        elapsed = duration;
        active = 0;
    }
    return duration > 0.0f ? elapsed / duration : 1.0f;
}
