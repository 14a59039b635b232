#pragma once

#include "engine/io/GameFile.h"

// Stand-in until the sprite pack is built: a file the manager opens.
class KSVISpritePack : public CGameFile
{
public:
    explicit KSVISpritePack(bool createTextures) : m_createTextures(createTextures ? 1 : 0) {}

    unsigned char m_createTextures;
};
