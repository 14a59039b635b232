#pragma once

#include "engine/io/GameString.h"
#include "engine/sound/KSVAudioStream.h"
#include "world/DetachedEffects.h"
#include "world/TileMap.h"

#include <cstdint>
#include <functional>

class CGameFile;
class CPlayerSettings;
class CPlayerShip;
class CVortexHatch;
class CWorldObject;
class KSVISpritePack;

// Makes a new object of a type id (null when there is no such class).
using WorldObjectCreator = std::function<CWorldObject*(int32_t typeId)>;

// The running level: the tile map, every world object in three singly
// linked lists, the player and the hatch, the effects holder, the music,
// the play statistics, the camera shakes and the pause and finished states.
// Lists own their objects and run head to tail: list 0 the ordinary
// objects (the only list hit tests, target searches, contact damage and
// enemy counts look at), list 2 effects and triggers; list 1 is kept,
// updated, drawn and saved, but no class lives in it.
class CLevel
{
public:
    static constexpr int32_t ListCount = 3;

    CLevel();
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Object management.  The player is the ship of type 0 and the hatch
    // the one of type 20 (the latest added wins; an object of another class
    // under either type id is neither); then the object is linked
    // at the head or the tail of its list and its level is this one.
    void AddObject(CWorldObject* obj, bool atFront);
    // A new object at (x, y), at the head of its list, its OnInit run.
    // Null, and nothing added, when the type id makes no object.
    CWorldObject* Spawn(int32_t typeId, float x, float y);
    // Unlinks the object and deletes it (deleted even when not found); the
    // player or hatch reference goes with it.
    void RemoveObject(CWorldObject* obj);
    // The first object of lists 0, 1, 2 whose name is the text exactly.
    CWorldObject* FindObjectByName(const char* name);
    int32_t CountObjects(int32_t list);
    // Deletes the object and every one after it in its list.
    void DeleteChain(CWorldObject* obj);
    // Every object the level makes comes from here: CreateWorldObject, or
    // the creator when one is set (tests).
    CWorldObject* CreateObject(int32_t typeId);

    // Queries, on list 0 from head to tail.  A neutral object is hit by
    // either side, even when it is the excluded one.
    CWorldObject* FindObjectHitAt(int32_t side, float x, float y, CWorldObject* exclude);
    CWorldObject* FindObjectHitAtOtherSide(int32_t side, float x, float y, CWorldObject* exclude);
    // The destructible object of the side nearest to pos with minDistSq <
    // d < radius^2 (d the squared distance, in float); the first of equal
    // distances wins.
    CWorldObject* FindNearestObject(int32_t side, const float pos[2], float radius, CWorldObject* exclude,
                                    float* outDistSq, float minDistSq, bool onScreenOnly);
    // Strictly inside the 800 x 600 view.
    bool IsOnScreen(CWorldObject* obj);
    int32_t CountLiveEnemies();
    // FLT_MAX while the level has no player.
    float DistanceToPlayer(CWorldObject* obj);
    float DistanceSqToPlayer(CWorldObject* obj);

    // Effects and state.
    void SetShake(float ampX, float ampY);
    void SetRandomShake(float amplitude);
    // Resuming re-bases the frame timer, so the pause is not one long frame.
    void SetPause(bool paused, float brightness);
    // Starts the 5000 ms fade to black; the game manager leaves the level
    // when it is over.
    void Finish();
    // The system cursor to the window point showing (400, 300).
    void CenterCursor();

    // Life cycle.
    void Start();
    void Update();
    void ApplyContactDamage();
    // A flier pushed off the objects of its own side it touches.
    void PushApartSameSide(CWorldObject* flier);
    void Render();
    void LoadObjectSprites();
    void LoadObjectSounds();
    void ReleaseObjectResources();
    void Clear();

    // The level file and the saved level image.  Load clears the level
    // first; objects come from CreateObject and are appended to their lists
    // in file order.  A version other than 5 is fatal.
    bool Load(CGameFile& file, KSVISpritePack& pack);
    bool Save(CGameFile& file);
    // The ship's state into the player settings.
    void StorePlayerState();

    CTileMap m_tileMap;
    CPlayerSettings* m_pSettings = nullptr; // set once by the game manager
    uint32_t m_clearColour = 0;
    CWorldObject* m_listHeads[ListCount] = {nullptr, nullptr, nullptr};
    // Not owned: members of list 0.
    CPlayerShip* m_pPlayer = nullptr;
    CVortexHatch* m_pHatch = nullptr;
    CDetachedEffects m_effects;
    CGameString m_musicName;
    float m_playTime = 0.0f; // ms played, pauses not counted
    int32_t m_levelScore = 0;
    int32_t m_enemyTotal = 0; // enemies the level was authored with
    int32_t m_reserved = 0;   // kept for the file, no other use
    float m_shakeX = 0.0f;
    float m_shakeY = 0.0f;
    float m_randomShake = 0.0f;
    CKSVAudioStream m_music;
    uint8_t m_finished = 0;
    int32_t m_theme = 0; // 0 Egyptian, 1 Space, 2 Underground
    uint8_t m_paused = 0;
    // How much of the picture shows through the pause shade.
    float m_pauseBrightness = 0.5f;

    WorldObjectCreator m_creator;
    // The camera the file gave: where a level without a player looks.
    int32_t m_fileCameraX = 0;
    int32_t m_fileCameraY = 0;

private:
    static int32_t _ListOf(CWorldObject* obj);
    void _Forget(CWorldObject* obj);
    void _PlaceCamera();
    void _Shake();
};
