/*
 * Keeps the screen's pixels in memory from the moment Take reads them off the device until Save
 * encodes them as a BMP file. Take has to come before Save, and Release gives the memory back.
 */
#include "frontend/ScreenCapture.h"

#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/SafeFile.h"
#include "platform/Bmp.h"
#include "platform/GraphicsDevice.h"

#include <new>

namespace
{
constexpr uint32_t Black = 0xFF000000u;
} // namespace

void CScreenCapture::Take(const char* source, int line)
{
    platform::GraphicsDevice* device = g_pGraphicsLayer ? g_pGraphicsLayer->GetDevice() : nullptr;
    m_width = device ? device->BackBufferWidth() : 800;
    m_height = device ? device->BackBufferHeight() : 600;
    try
    {
        // Black comes first, so that a missing device, a failed read or a picture of another size
        // still leaves m_width x m_height pixels for Save.
        m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), Black);
        std::vector<uint32_t> picture;
        if (device && device->ReadBackBuffer(picture) && picture.size() == m_pixels.size())
            m_pixels.swap(picture);
    }
    catch (const std::bad_alloc&)
    {
        m_pixels.clear();
        GameFatal(source, line, "Unable to create Static Texture for screen shot!\n");
    }
}

void CScreenCapture::Save(const char* path, const char* source, int line) const
{
    const std::vector<uint8_t> bytes = platform::EncodeBmp(m_pixels.data(), m_width, m_height);
    CSafeFile file;
    // The commit comes last, so a failure at an earlier step leaves the old file.
    if (bytes.empty() || !file.OpenForWriting(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        GameFatal(source, line, "Unable to save screen shot texture!\n");
}

void CScreenCapture::Release()
{
    m_pixels.clear();
    // clear alone would keep the capacity, 1,920,000 bytes at 800 x 600.
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}
