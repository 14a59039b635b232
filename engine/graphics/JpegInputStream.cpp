/*
 * Supplies empty attach and detach hooks, leaving Read the only required override.
 */
#include "engine/graphics/JpegInputStream.h"

CJpegInputStream::~CJpegInputStream() = default;

void CJpegInputStream::Attach()
{
}

void CJpegInputStream::Detach()
{
}
