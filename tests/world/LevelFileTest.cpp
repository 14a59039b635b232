// The level file and the saved level image: what the reader refuses, the
// objects it keeps or deletes on the way, the play that goes on from a saved
// image, byte-for-byte round trips (the demo levels' too) and the records
// of every built class.

#include "engine/app/GameException.h"
#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"
#include "tests/support/lib/WorldFixture.h"
#include "tools/LevelTypes.h"
#include "tools/LevelWriter.h"
#include "tools/ScratchGameFile.h"
#include "world/Level.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A small Space level: a walled 13 x 10 room, a far layer, the ship, an
// enemy worth 150, a mine that drops an item, the hatch and an explosion of
// list 2.  The fixture makes scripted objects for their types.
const char* const Source = "theme space\n"
                           "picture Sp_Background\n"
                           "camera 16 8\n"
                           "tile B Sp_TileBlock\n"
                           "tile f Sp_FarBlock mask=none\n"
                           "map\n"
                           "BBBBBBBBBBBBB\n"
                           "B...........B\n"
                           "B...........B\n"
                           "B...........B\n"
                           "B....B......B\n"
                           "B...........B\n"
                           "B...........B\n"
                           "B...........B\n"
                           "B...........B\n"
                           "BBBBBBBBBBBBB\n"
                           "end\n"
                           "far\n"
                           "f.f\n"
                           "end\n"
                           "object PlayerShip name=Ship x=300 y=300 angle=pi\n"
                           "object EgyptianPhotonTurret name=T1 x=400 y=300\n"
                           "object StaticMine x=500 y=300 dropKind=3 dropAmount=2\n"
                           "object VortexHatch x=600 y=300\n"
                           "object NukeExplosion x=1 y=2\n"
                           "trailer playtime=1000 score=5\n";

// Gives the five type ids that the objects of Source compile to a known list, side, hit points and
// score. The turret and the mine are the two enemies, which is where the enemy total of 2 comes
// from, and the turret's 150 on top of the trailer's 5 makes the 155 of the played level.
void ScriptTheTypes(WorldFixture& world)
{
    auto spec = [](const char* label, int32_t type, int32_t list, int32_t side, int32_t hitPoints, int32_t score) {
        ScriptedObject::Spec s;
        s.label = label;
        s.typeId = type;
        s.list = list;
        s.side = side;
        s.hitPoints = hitPoints;
        s.fullHitPoints = hitPoints;
        s.score = score;
        return s;
    };
    world.Script(0, spec("Ship", 0, 0, SIDE_PLAYER, 250, 0));
    world.Script(1, spec("Turret", 1, 0, SIDE_ENEMY, 12, 150));
    world.Script(9, spec("Mine", 9, 0, SIDE_ENEMY, 10, 50));
    world.Script(20, spec("Hatch", 20, 0, SIDE_NEUTRAL, -1, 0));
    world.Script(55, spec("Explosion", 55, 2, SIDE_NEUTRAL, -1, 0));
}

// Walks one list from its head by m_pNext, so a comparison with the result checks the order of the
// objects as well as their types.
std::vector<int32_t> Types(CLevel& level, int32_t list)
{
    std::vector<int32_t> types;
    for (CWorldObject* obj = level.m_listHeads[list]; obj; obj = obj->m_pNext)
        types.push_back(obj->GetTypeId());
    return types;
}

// The sum over the three lists. Set against ScriptedObject::s_alive it shows a leak: an object
// that was made but is in no list makes the two numbers differ.
int ObjectsIn(CLevel& level)
{
    return level.CountObjects(0) + level.CountObjects(1) + level.CountObjects(2);
}

class LevelFile : public ::testing::Test
{
protected:
    void SetUp() override { ScriptTheTypes(world); }
    WorldFixture world;
};
} // namespace

// The first load checks the reader field by field. The save is then compared with the very bytes
// that were loaded, so a field read and dropped, or written in another order, shows up even when
// no line here names it.
TEST_F(LevelFile, ALevelLoadsIntoItsListsAndSavesBackByteForByte)
{
    const std::vector<uint8_t> bytes = world.Compile(Source);
    ASSERT_TRUE(world.LoadBytes(bytes));
    CLevel& level = world.Level();
    EXPECT_EQ(level.m_theme, 1);
    EXPECT_STREQ(level.m_musicName.CStr(), "Crestwing SpaceTheme.ogg");
    // File order is kept within a list. The explosion stands last in the source and goes to list
    // 2, so list 0 holds the other four.
    EXPECT_EQ(Types(level, 0), (std::vector<int32_t>{0, 1, 9, 20}));
    EXPECT_EQ(Types(level, 2), (std::vector<int32_t>{55}));
    // The scripted objects of types 0 and 20 are no ship and no hatch.
    EXPECT_EQ(level.m_pPlayer, nullptr);
    EXPECT_EQ(level.m_pHatch, nullptr);
    EXPECT_EQ(level.m_playTime, 1000.0f);
    EXPECT_EQ(level.m_levelScore, 5);
    // The turret and the mine. The ship is on the player's side, the hatch and the explosion are
    // neutral.
    EXPECT_EQ(level.m_enemyTotal, 2);
    EXPECT_EQ(level.m_fileCameraX, 16);
    EXPECT_EQ(level.m_fileCameraY, 8);
    EXPECT_EQ(level.m_listHeads[0]->m_pNext->m_name.CStr(), std::string("T1"));
    EXPECT_EQ(world.Save(), bytes);

    // Theme 3 keeps the music of the level before it.
    LevelFileContents contents = world.Contents(Source);
    // The same level object is loaded again, so the music name checked below can only be the one
    // left by the first load.
    contents.theme = 3;
    ASSERT_TRUE(world.LoadBytes(CLevelWriter::Build(contents)));
    EXPECT_EQ(level.m_theme, 3);
    EXPECT_STREQ(level.m_musicName.CStr(), "Crestwing SpaceTheme.ogg");
}

// Cuts the file at each length from 0 to one byte short. No cut may pass as a complete level, not
// even one inside the trailer, and an object whose record is cut off must not outlive the failed
// load.
TEST_F(LevelFile, EveryProperPrefixFailsAndKeepsOnlyWholeObjects)
{
    world.App().m_settings.SetLayers(true, false); // no picture to decode each time
    const std::vector<uint8_t> bytes = world.Compile(Source);
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        EXPECT_FALSE(world.LoadBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size))))
            << size << " of " << bytes.size() << " bytes";
        // What was read stays in the level and nothing else lives.
        EXPECT_EQ(ScriptedObject::s_alive, ObjectsIn(world.Level())) << size;
    }
    // The last failed load left its objects in the level. Clear has to delete them, which brings
    // the count of living objects down to zero.
    world.Level().Clear();
    EXPECT_EQ(ScriptedObject::s_alive, 0);
}

// Every case spoils one value of an otherwise good level. The load must report failure, and the
// objects read before the bad value must stay owned by the level.
TEST_F(LevelFile, TypeIdsNoClassHasAndBadSizesFailTheLoad)
{
    // The changed object is the third, so two good ones come before it. Cell 14 is column 1 of row
    // 1 in the 13 wide map; with two definitions the valid indices are 0 and 1, so 2 is the first
    // bad one. The far layer of 65536 x 65536 cells has a product of 2^32, which is 0 in 32 bits
    // and would pass a check made on the wrapped number.
    struct Case
    {
        const char* what;
        void (*change)(LevelFileContents&);
    } cases[] = {
        {"type id 57", [](LevelFileContents& l) { l.objects[2].typeId = 57; }},
        {"type id 63", [](LevelFileContents& l) { l.objects[2].typeId = 63; }},
        {"type id -1", [](LevelFileContents& l) { l.objects[2].typeId = -1; }},
        {"a cell at the definition count", [](LevelFileContents& l) { l.tiles[14] = 2; }},
        {"a far cell past the definitions", [](LevelFileContents& l) { l.farTiles[1] = 200; }},
        {"a tile the pack lacks", [](LevelFileContents& l) { l.definitions[1].spriteName = "Sp_FarBlocks"; }},
        {"a negative height", [](LevelFileContents& l) { l.height = -10; }},
        {"a huge far layer", [](LevelFileContents& l) { l.farWidth = 65536, l.farHeight = 65536; }},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case, so that one change does not carry over into the next.
        LevelFileContents contents = world.Contents(Source);
        c.change(contents);
        EXPECT_FALSE(world.LoadBytes(CLevelWriter::Build(contents))) << c.what;
        EXPECT_EQ(ScriptedObject::s_alive, ObjectsIn(world.Level())) << c.what;
    }
    // An object count far beyond the records (read as unsigned): nothing is
    // reserved for it; the load ends at the first missing record.
    LevelFileContents contents = world.Contents(Source);
    std::vector<uint8_t> bytes = CLevelWriter::Build(contents);
    // The object count lies 8 bytes after the end of the tile map section. Taking the section's
    // size from the writer keeps the offset right when the map in Source changes.
    const size_t countAt = CLevelWriter::TileMapSection(contents).size() + 8;
    // As signed numbers the first two are negative, and a loop counting up to them would read no
    // object at all. The last is just one more than the five records present.
    for (uint32_t count : {0xFFFFFFFFu, 0x80000000u, 6u})
    {
        // Overwrites the four bytes in place. memcpy is used because the offset need not be
        // aligned for a uint32_t.
        std::memcpy(&bytes[countAt], &count, 4);
        EXPECT_FALSE(world.LoadBytes(bytes)) << count;
        EXPECT_EQ(ObjectsIn(world.Level()), 5);
    }
    // The captured output has gathered the text of all the loads above, so the message of the
    // first case can still be found here.
    EXPECT_NE(world.Output().Text().find("no object is made for type id 57"), std::string::npos);
}

TEST_F(LevelFile, AnObjectThatCannotBeReadIsDeletedAndTheOnesBeforeItStay)
{
    const std::vector<uint8_t> bytes = world.Compile(Source);
    // Replaces the scripted types by a creator whose object of type 9, third in the file, refuses
    // to load. List 2 for type 55 matches the script.
    world.Level().m_creator = [](int32_t type) -> CWorldObject* {
        ScriptedObject::Spec spec;
        spec.typeId = type;
        spec.list = type == 55 ? 2 : 0;
        auto* obj = new ScriptedObject(spec);
        obj->m_failLoad = type == 9;
        return obj;
    };
    EXPECT_FALSE(world.LoadBytes(bytes));
    EXPECT_EQ(Types(world.Level(), 0), (std::vector<int32_t>{0, 1}));
    // Two alive means that the refused object was deleted and that the hatch and the explosion
    // after it were not left behind either.
    EXPECT_EQ(ScriptedObject::s_alive, 2);
}

TEST_F(LevelFile, ASaveFailsWhenAnObjectCannotBeWritten)
{
    ASSERT_TRUE(world.Load(Source));
    // The cast holds because the fixture makes a ScriptedObject for type 55. It is the sole object
    // of list 2, so the failure has to be passed up from there to the result of Save.
    static_cast<ScriptedObject*>(world.Level().m_listHeads[2])->m_failSave = true;
    ScratchGameFile file;
    ASSERT_TRUE(file.OpenEmpty());
    EXPECT_FALSE(world.Level().Save(file));
}

// Plays a level, saves it in the middle and plays on from the image. What the play changed must
// come back from the image, while the enemy total stays at the number from the level file.
TEST_F(LevelFile, APlayedLevelSavedAndLoadedGoesOnWhereItWas)
{
    ASSERT_TRUE(world.Load(Source));
    CLevel& level = world.Level();
    world.Start();
    world.Step(50);
    // The turret is shot down, the mine moved.
    level.m_listHeads[0]->m_pNext->m_hitPoints = 0;
    // The list is ship, turret, mine, so two steps from the head is the mine. After the turret's
    // death the mine is one step from the head, as the check after the reload has it.
    level.m_listHeads[0]->m_pNext->m_pNext->m_x = 512.5f;
    // Setting the hit points to 0 does not kill by itself. The turret dies, and its 150 is added,
    // when an update pass reaches it.
    world.Step(5);
    EXPECT_EQ(level.m_levelScore, 155);
    const float played = level.m_playTime;
    // The trailer's 1000 ms and 55 steps of 10 ms.
    EXPECT_EQ(played, 1550.0f);
    const std::vector<uint8_t> image = world.Save();
    ASSERT_FALSE(image.empty());

    // Loads into the level that was just played, so what it held has to give way to the image.
    // Pointers taken from the lists before this line must not be used after it.
    ASSERT_TRUE(world.LoadBytes(image));
    EXPECT_EQ(Types(level, 0), (std::vector<int32_t>{0, 9, 20}));
    // The turret's death burst went to the head of list 2 and was saved with
    // it: its score's pop-up, four pieces, three small explosions, the
    // medium one.
    EXPECT_EQ(Types(level, 2), (std::vector<int32_t>{58, 56, 56, 56, 56, 52, 52, 52, 53, 55}));
    EXPECT_EQ(level.m_listHeads[0]->m_pNext->m_x, 512.5f);
    EXPECT_EQ(level.m_levelScore, 155);
    EXPECT_EQ(level.m_enemyTotal, 2) << "as authored, never counted again";
    world.Start();
    world.Step(3);
    EXPECT_EQ(level.m_playTime, played + 30.0f);
    // Every object's OnInit runs again at the start.
    EXPECT_EQ(static_cast<ScriptedObject*>(level.m_listHeads[0])->m_inits, 1);
}

// A wrong version is not a load that returns false like the others: it throws. The exception is
// caught by hand because its description, source file and line are all compared.
TEST(LevelFileVersion, AnyVersionButFiveIsFatal)
{
    WorldFixture world;
    LevelFileContents contents = world.Contents("");
    contents.version = 4;
    try
    {
        world.LoadBytes(CLevelWriter::Build(contents));
        // Reached only when the load came back without throwing.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CLevel::Load: Wrong File Version!");
        EXPECT_EQ(error.SourceFile(), "Level");
        EXPECT_EQ(error.Line(), 685);
    }
}

TEST(LevelFileDemo, TheDemoLevelsLoadWithTheirThemesAndSaveBackIdentical)
{
    WorldFixture world;
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    // An unset and an empty variable both fall back to the parent of the working directory.
    const std::string folder = std::string(build && *build ? build : "..") + "/game/Data/Levels/";
    world.App().m_settings.SetLayers(true, false);
    // The name table ends with a null, so a level added to it is tested without a change here.
    for (int index = 0; CVexorApplicationManager::LevelFileName(index); ++index)
    {
        std::string path = CVexorApplicationManager::LevelFileName(index);
        // Keeps what follows the last backslash. A name without one works too: find_last_of gives
        // npos, and npos + 1 wraps to 0, which takes the whole name.
        path = folder + path.substr(path.find_last_of('\\') + 1);
        const std::vector<unsigned char> bytes = ReadWholeFile(path);
        ASSERT_FALSE(bytes.empty()) << "no demo level " << path;
        // A new level for each file, so no music, object or tile of the previous one can hide
        // something the reader missed.
        CLevel level;
        ScratchGameFile file(bytes);
        ASSERT_TRUE(level.Load(file, world.PixelPack())) << path;
        // Levels 0 to 8 have theme 0, 9 to 15 theme 2 and those from 16 on theme 1.
        EXPECT_EQ(level.m_theme, index <= 8 ? 0 : index <= 15 ? 2 : 1) << path;
        // 13 x 10 cells of 64 px are 832 x 640, enough to fill the 800 x 600 screen. Being
        // narrower than the map makes the far layer scroll more slowly than the map.
        EXPECT_GE(level.m_tileMap.m_farWidth, 13) << path;
        EXPECT_GE(level.m_tileMap.m_farHeight, 10) << path;
        EXPECT_LT(level.m_tileMap.m_farWidth, level.m_tileMap.m_width) << path;
        ScratchGameFile saved;
        ASSERT_TRUE(saved.OpenEmpty());
        ASSERT_TRUE(level.Save(saved));
        EXPECT_EQ(saved.Bytes(), bytes) << path;
    }
}

TEST(LevelFileRecords, EveryBuiltClassSavesTheWritersDefaultRecordBackUnchanged)
{
    DebugOutputCapture quiet;
    int built = 0;
    for (const LevelTypeInfo& type : LevelTypes())
    {
        // Null for a type without a built class. Such a type is passed over and not counted.
        CWorldObject* obj = CreateWorldObject(type.id);
        if (!obj)
            continue;
        ++built;
        ASSERT_TRUE(type.recordKnown) << type.className << ": the writer must learn its record";
        LevelObjectRecord record;
        record.typeId = type.id;
        record.hitPoints = type.fullHitPoints;
        std::string error;
        // The empty list sets no field, so the record gets the writer's defaults.
        ASSERT_TRUE(EncodeClassFields(type, {}, record.classFields, error)) << error;
        const std::vector<uint8_t> bytes = CLevelWriter::ObjectRecord(record);
        // Load starts after the first four bytes of the record, but Save writes the record whole.
        // That is why the saved bytes are compared with bytes and not with what Load was given.
        ScratchGameFile file(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
        EXPECT_TRUE(obj->Load(file)) << type.className;
        ScratchGameFile saved;
        ASSERT_TRUE(saved.OpenEmpty());
        EXPECT_TRUE(obj->Save(saved)) << type.className;
        EXPECT_EQ(saved.Bytes(), bytes) << type.className;
        // The writer's type table and the class itself must agree on the list and the full hit
        // points, as both are written down twice.
        EXPECT_EQ(obj->GetListIndex(), type.list) << type.className;
        EXPECT_EQ(obj->GetFullHitPoints(), type.fullHitPoints) << type.className;
        delete obj;
    }
    // As the classes are built this covers each of them.
    RecordProperty("built", built);
}
