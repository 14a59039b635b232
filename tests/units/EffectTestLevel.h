#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/SoundLayer.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The fixture of the effect tests: a running level on the world fixture
// (its source given, empty by default) with the class resources of every
// theme loaded from the demo pack and library, the fade-in over, and the
// sound layer's default distances as the game sets them at start-up.
class EffectTestLevel : public ::testing::Test
{
protected:
    void StartLevel(const std::string& source = "")
    {
        ASSERT_TRUE(world.Load(source));
        world.Start();
        world.EndFade();
        ASSERT_NE(g_pSoundLayer, nullptr);
        g_pSoundLayer->m_defaultReferenceDistance = 0.0f;
        g_pSoundLayer->m_defaultMaxDistance = 500.0f;
    }

    // A spawned object of the class, null when the type id made another.
    template <class T>
    T* Spawn(int32_t typeId, float x, float y)
    {
        return dynamic_cast<T*>(world.Level().Spawn(typeId, x, y));
    }

    std::vector<CWorldObject*> List(int32_t list)
    {
        std::vector<CWorldObject*> objects;
        for (CWorldObject* obj = world.Level().m_listHeads[list]; obj; obj = obj->m_pNext)
            objects.push_back(obj);
        return objects;
    }

    bool InLevel(const CWorldObject* obj)
    {
        for (int32_t list = 0; list < CLevel::ListCount; ++list)
            for (CWorldObject* other : List(list))
                if (other == obj)
                    return true;
        return false;
    }

    // The device texture of a sprite's frame.
    static const platform::Texture* Texture(const CKVSprite& sprite, int32_t frame = 0)
    {
        CSpriteFrame* f = sprite.GetFrame(frame);
        return f ? f->m_pTexture : nullptr;
    }

    WorldFixture world;
};
