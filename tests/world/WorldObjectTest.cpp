/*
 * Exercises the behaviour that world objects share, using a recording TestObject in place of real
 * game classes. The fixtures build on WorldObjects, which pins the global particle detail, the
 * frame time and the random seed, so timings and draws repeat exactly. Most of its tests put
 * objects into a real level, because links, spawned effects and handed-over smoke all go through
 * the level's lists. Tables of cases hold inputs next to expected results, and expected draws are
 * found by seeding again and replaying the same calls in the same order.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/world/WorldTestObjects.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Members are destroyed in reverse order, so the level goes first, while the manager and the
// output capture still exist. Keep that order when adding members.
class WorldObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ParticlesDetail is a global that outlives the test, so its value is kept here and put
        // back in TearDown.
        m_savedDetail = ParticlesDetail;
        ParticlesDetail = 3;
        // Ten milliseconds per update is what the smoke test counts in; a test that needs another
        // step overwrites it.
        manager.m_frameTime = 10.0;
        GameSeedRand(1);
    }
    void TearDown() override { ParticlesDetail = m_savedDetail; }

    // An object of the level's list 0, at the tail.
    TestObject* Add(const char* name = nullptr, const char* action = nullptr, int32_t list = 0)
    {
        // List 0 is only the default: a caller may name another list. The level takes over the new
        // object, so tests never delete it themselves.
        TestObject* obj = new TestObject(12, list);
        obj->m_name.Assign(name);
        obj->m_actionName.Assign(action);
        // Adding does not resolve the action name. That waits for OnInit, which the link tests
        // call by hand in the order they want to check.
        level.AddObject(obj, false);
        return obj;
    }

    DebugOutputCapture output;
    CApplicationManager manager{true};
    CLevel level;
    int32_t m_savedDetail = 3;
};

// Little-endian record bytes, field by field.
class Bytes
{
public:
    // Copies the value as it lies in memory, so the expected bytes rest on a little-endian host
    // with 4-byte floats.
    Bytes& Int(int32_t value) { return Raw(&value, 4); }
    Bytes& Float(float value) { return Raw(&value, 4); }
    // The length comes first and no terminating zero follows: "Gate 1" becomes the number 6 and
    // six characters, 10 bytes in all.
    Bytes& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    Bytes& Raw(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return *this;
    }
    std::vector<unsigned char> m_bytes;
};

TEST(Sides, OpposingSideSwapsPlayerAndEnemyAndKeepsEverythingElseNeutral)
{
    // Each pair is a side and its expected opponent. Values other than 0 and 1, even 7 and -1, all
    // give 2.
    const int32_t cases[][2] = {{0, 1}, {1, 0}, {2, 2}, {7, 2}, {-1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(OpposingSide(c[0]), c[1]) << c[0];
    // The side is a member of TestObject, so the base class can only learn it through the virtual
    // GetSide.
    TestObject player;
    player.m_side = SIDE_PLAYER;
    EXPECT_EQ(player.GetOpposingSide(), SIDE_ENEMY);
}

TEST_F(WorldObjects, ANewObjectStartsIndestructibleUnlinkedAndDroppingNothing)
{
    TestObject obj;
    EXPECT_EQ(obj.m_hitPoints, -1);
    EXPECT_EQ(obj.m_dropKind, -1);
    EXPECT_EQ(obj.m_dropAmount, 0);
    EXPECT_EQ(obj.m_flash, 0.0f);
    EXPECT_EQ(obj.m_radius, 0);
    EXPECT_EQ(obj.m_radiusSquared, 0);
    EXPECT_EQ(obj.m_x, 0.0f);
    EXPECT_EQ(obj.m_angle, 0.0f);
    EXPECT_EQ(obj.m_name.GetLength(), 0);
    EXPECT_EQ(obj.m_actionName.GetLength(), 0);
    EXPECT_EQ(obj.m_pActionObject, nullptr);
    EXPECT_EQ(obj.m_pNext, nullptr);
    EXPECT_EQ(obj.m_pLevel, nullptr);
    EXPECT_EQ(obj.m_pSmoke, nullptr);
    EXPECT_EQ(obj.GetWaypointList(), nullptr);
    EXPECT_TRUE(obj.Activate());
    // The qualified call bypasses TestObject's override, which would return m_score, and so checks
    // the base class's own answer.
    EXPECT_EQ(obj.CWorldObject::GetScoreValue(), 0);
    // Starts with values unlike the expected ones, so a coordinate left unwritten would show.
    float position[2] = {1.0f, 1.0f};
    obj.m_x = 3.5f;
    obj.m_y = -4.0f;
    obj.GetPosition(position);
    EXPECT_EQ(position[0], 3.5f);
    EXPECT_EQ(position[1], -4.0f);
}

TEST_F(WorldObjects, DamageFloorsAtZeroFlashesAndSmokesBelowHalfHitPoints)
{
    // A positive amount lowers the hit points, with 0 as the floor, and starts the flash. Smoke
    // needs a result below half the full hit points in integer division. Exactly -1 spares the
    // object, but another negative such as INT_MIN + 1 does not: it ends at 0, flashes and smokes.
    struct Case
    {
        int32_t hitPoints;
        int32_t full;
        int32_t amount;
        int32_t after;
        bool flash;
        bool smoke;
    } cases[] = {
        {-1, -1, 10, -1, false, false},    // indestructible
        {10, 10, 0, 10, false, false},     // nothing to take
        {10, 10, -5, 10, false, false},    //
        {10, 10, 4, 6, true, false},       // 6 is not below 5
        {10, 10, 6, 4, true, true},        //
        {9, 9, 5, 4, true, false},         // half of 9 is 4
        {50, -1, 60, 0, true, false},      // half of -1 is 0: never smokes
        {INT_MIN + 1, 10, 5, 0, true, true}, // no overflow from a level file's value
        {5, 10, INT_MAX, 0, true, true},   //
    };
    const float contact[2] = {0.0f, 0.0f};
    for (const Case& c : cases)
    {
        // A fresh object for each case, since smoke once started stays and would spoil the next
        // expectation.
        TestObject obj;
        obj.m_hitPoints = c.hitPoints;
        obj.m_fullHitPoints = c.full;
        obj.TakeDamage(c.amount, contact, 2.0f);
        EXPECT_EQ(obj.m_hitPoints, c.after) << c.hitPoints << " - " << c.amount;
        EXPECT_EQ(obj.m_flash, c.flash ? 250.0f : 0.0f) << c.hitPoints << " - " << c.amount;
        EXPECT_EQ(obj.m_pSmoke != nullptr, c.smoke) << c.hitPoints << " - " << c.amount;
    }
}

TEST_F(WorldObjects, DamageSmokeIsOneEmitterSetUpForTheObjectsLevel)
{
    // The expected periods make one unit of interval 20 ms: 5.0 gives 100 ms, or 10 updates, and
    // 20.0 gives 400 ms, or 40 updates.
    struct Case
    {
        int32_t detail;
        float interval;
        int period; // 10 ms updates between particles
    } cases[] = {{3, 5.0f, 10}, {2, 20.0f, 40}};
    const float contact[2] = {0.0f, 0.0f};
    for (const Case& c : cases)
    {
        ParticlesDetail = c.detail;
        TestObject* obj = Add();
        // TestObject's full hit points are 10, so taking 6 leaves 4, below the half of 5, and the
        // smoke starts.
        obj->m_hitPoints = 10;
        obj->TakeDamage(6, contact, 0.0f);
        CParticleEmitter* smoke = obj->m_pSmoke;
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->m_count, 60);
        EXPECT_EQ(smoke->m_particles.size(), 60u);
        EXPECT_EQ(smoke->m_life, 1000u);
        EXPECT_EQ(smoke->m_interval, c.interval);
        EXPECT_EQ(smoke->m_blendKind, 0);
        EXPECT_EQ(smoke->m_blendFactor, platform::BlendFactor::Zero);
        EXPECT_TRUE(smoke->m_spin);
        EXPECT_TRUE(smoke->m_rise);
        EXPECT_EQ(smoke->m_colour, 0xFFFFE983u);
        EXPECT_EQ(smoke->m_colourMs, 70);
        EXPECT_EQ(smoke->m_randomSize, 0.4f);
        EXPECT_EQ(smoke->m_baseSize, 0.3f);
        EXPECT_EQ(smoke->m_growth, 2.0f);
        EXPECT_EQ(smoke->m_alpha, 255);
        EXPECT_EQ(smoke->m_pLevel, &level);

        // Going from 4 to 3 is below half again, yet must keep the first emitter instead of making
        // another.
        obj->TakeDamage(1, contact, 0.0f);
        EXPECT_EQ(obj->m_pSmoke, smoke);
        obj->m_hitPoints = 10; // repaired: the smoke stays
        obj->TakeDamage(1, contact, 0.0f);
        EXPECT_EQ(obj->m_pSmoke, smoke);

        // The smoke follows the object through UpdateEffects.
        obj->m_x = 40.0f;
        obj->m_y = 60.0f;
        std::vector<int> emitted;
        for (int update = 1; update <= 100; ++update)
        {
            obj->UpdateEffects();
            // An age of exactly one 10 ms frame marks a particle born in this update. On the next
            // update it is older, so each birth is recorded once.
            for (const CParticleEmitter::Particle& particle : smoke->m_particles)
                if (particle.alive && particle.age == 10)
                {
                    emitted.push_back(update);
                    EXPECT_EQ(particle.x, 40.0f);
                }
        }
        // The first particle comes on the very first update, not after a full period: updates 1,
        // 11, 21 up to 91 for a period of 10, and 1, 41, 81 for a period of 40.
        std::vector<int> expected;
        for (int update = 1; update <= 100; update += c.period)
            expected.push_back(update);
        EXPECT_EQ(emitted, expected) << "detail " << c.detail;
        level.RemoveObject(obj);
    }
}

TEST_F(WorldObjects, HitFlashTurnsFromRedBackToWhiteAsItRunsDown)
{
    // Red and alpha stay full while green and blue are 255 - 155 * flash / 250, with the fraction
    // dropped. A flash of 200 gives 255 - 124 = 131, or 0x83; 125 gives 177.5, cut to 177, or
    // 0xB1.
    const struct
    {
        float flash;
        uint32_t colour;
    } cases[] = {{250.0f, 0xFFFF6464u}, {200.0f, 0xFFFF8383u}, {125.0f, 0xFFFFB1B1u},
                 {1.0f, 0xFFFFFEFEu},   {0.0f, 0xFFFFFFFFu}};
    TestObject obj;
    for (const auto& c : cases)
    {
        obj.m_flash = c.flash;
        EXPECT_EQ(obj.GetHitFlashColour(), c.colour) << c.flash;
    }

    const float contact[2] = {0.0f, 0.0f};
    obj.m_hitPoints = 100;
    obj.m_fullHitPoints = 100;
    obj.TakeDamage(1, contact, 0.0f);
    EXPECT_EQ(obj.GetHitFlashColour(), 0xFFFF6464u);
    // With 100 ms frames the flash of 250 loses 100 per update: 150, 50, then 0 instead of -50,
    // and it stays there.
    manager.m_frameTime = 100.0;
    const float left[] = {150.0f, 50.0f, 0.0f, 0.0f};
    for (float expected : left)
    {
        obj.UpdateEffects();
        EXPECT_EQ(obj.m_flash, expected);
    }
    EXPECT_EQ(obj.GetHitFlashColour(), 0xFFFFFFFFu);
}

TEST_F(WorldObjects, HitTestComparesTruncatedDistancesWithTheRadiusSum)
{
    // Each coordinate difference is cut to a whole number, then the sum of squares must be
    // strictly less than the squared radius sum. For radii 10 and 10 the limit is 400: (12, 16)
    // gives exactly 400 and misses, while (11.9, 15.9) becomes (11, 15), gives 346 and hits. The
    // large rows guard the arithmetic: 46341 squared is just past the int32 range, and two
    // differences of 2^31 give squares that sum to 2^63, one past the int64 range.
    struct Case
    {
        float ownX, ownY;
        int32_t ownRadius;
        float x, y;
        int32_t radius;
        bool hit;
    } cases[] = {
        {100.0f, 100.0f, 0, 100.9f, 100.0f, 1, true},  // 0.9 px counts as 0
        {100.0f, 100.0f, 0, 99.1f, 100.0f, 1, true},   // toward zero on both sides
        {100.0f, 100.0f, 0, 101.0f, 100.0f, 1, false}, //
        {0.0f, 0.0f, 10, 20.0f, 0.0f, 10, false},      // touching is no hit
        {0.0f, 0.0f, 10, 19.9f, 0.0f, 10, true},       //
        {0.0f, 0.0f, 10, 12.0f, 16.0f, 10, false},     // 20 apart diagonally
        {0.0f, 0.0f, 10, 11.9f, 15.9f, 10, true},      //
        {0.0f, 0.0f, 10, 50000.0f, 0.0f, 10, false},   // squares beyond 32 bits
        {0.0f, 0.0f, 10, 46341.0f, 0.0f, 10, false},   //
        {0.0f, 0.0f, 10, 3.0e9f, 0.0f, 10, false},     // a difference outside int32
        {-2.0e9f, 0.0f, 10, 2.0e9f, 0.0f, 10, false},  //
        {1.0e9f, 1.0e9f, 10, -1.147483648e9f, -1.147483648e9f, 10, false}, // squares beyond 64 bits
        {0.0f, 0.0f, INT_MAX, 2.0e9f, 2.0e9f, INT_MAX, true},                // radius sum beyond 32 bits
        {0.0f, 0.0f, 10, NAN, 0.0f, 10, false},        //
        {0.0f, 0.0f, 10, 0.0f, INFINITY, 10, false},   //
    };
    for (const Case& c : cases)
    {
        TestObject obj;
        obj.m_x = c.ownX;
        obj.m_y = c.ownY;
        obj.m_radius = c.ownRadius;
        // Filled with values that no case uses as the object's position, to prove that the contact
        // point is written.
        float contact[2] = {-1.0f, -1.0f};
        EXPECT_EQ(obj.HitTest(c.x, c.y, c.radius, contact, nullptr), c.hit) << c.x << ", " << c.y;
        // The contact pointer may be null, and passing the object itself as the last argument must
        // not change the answer.
        EXPECT_EQ(obj.HitTest(c.x, c.y, c.radius, nullptr, &obj), c.hit) << c.x << ", " << c.y;
        // The contact point is the object's own position, and it is written on a miss as well as
        // on a hit.
        EXPECT_EQ(contact[0], c.ownX);
        EXPECT_EQ(contact[1], c.ownY);
    }
}

TEST_F(WorldObjects, RotatedRectangleTestIsInclusiveInTheTurnedFrame)
{
    // u must lie between left and right, -2 to 10, and v between top and bottom, -5 to 3, edges
    // included. Both turns listed below fit u = s * dx + c * dy and v = s * dy - c * dx. For (103,
    // 108) unturned, dx = 3 and dy = 8 give u = 8 and v = -3, which is inside. The negate flags
    // flip u or v before the comparison.
    const int32_t rect[4] = {-2, -5, 10, 3}; // left, top, right, bottom
    struct Case
    {
        int32_t px, py;
        float c, s;
        bool negateU, negateV;
        bool inside;
    } cases[] = {
        // Unturned: u = dy, v = -dx.
        {103, 108, 1.0f, 0.0f, false, false, true},
        {103, 110, 1.0f, 0.0f, false, false, true}, // on the edge
        {103, 111, 1.0f, 0.0f, false, false, false},
        {103, 108, 1.0f, 0.0f, true, false, false},
        {103, 97, 1.0f, 0.0f, false, false, false},
        {103, 97, 1.0f, 0.0f, true, false, true},
        {106, 108, 1.0f, 0.0f, false, false, false},
        {96, 108, 1.0f, 0.0f, false, false, false},
        {96, 108, 1.0f, 0.0f, false, true, true},
        // A quarter turn: u = dx, v = dy.
        {108, 103, 0.0f, 1.0f, false, false, true},
        {103, 108, 0.0f, 1.0f, false, false, false},
        {INT_MAX, 100, 1.0f, 0.0f, false, false, false},
    };
    TestObject obj;
    obj.m_x = 100.0f;
    obj.m_y = 100.0f;
    for (const Case& c : cases)
        EXPECT_EQ(obj.TestRotatedRect(rect, c.px, c.py, c.c, c.s, c.negateU, c.negateV), c.inside)
            << c.px << ", " << c.py << " c " << c.c << " negate " << c.negateU << c.negateV;
    // Here dx is 3e9, which does not fit an int32, and the answer must still be a plain miss.
    obj.m_x = -3.0e9f;
    EXPECT_FALSE(obj.TestRotatedRect(rect, 0, 100, 1.0f, 0.0f, false, false));
}

class RootRecords : public WorldObjects
{
protected:
    // The expected record in file order: type id, name, action name, hit points, x, y, angle, drop
    // kind and drop amount. With its two six-letter names it is 48 bytes long.
    static Bytes Record()
    {
        Bytes record;
        record.Int(12).String("Gate 1").String("Button").Int(42).Float(1.5f).Float(-2.25f).Float(3.0f).Int(7).Int(99);
        return record;
    }

    // Reads the bytes as the level does: the type id, then the object.
    bool LoadFrom(const std::vector<unsigned char>& bytes, TestObject& obj, bool readTypeId = true)
    {
        const std::string path = folder.File("record.bin");
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        CGameFile file(path.c_str(), "rb");
        int32_t typeId = 0;
        // Load starts after the type id, although Save writes it, because the id has to be read
        // before there is an object to load into. Pass false for bytes that begin at the name's
        // length.
        if (readTypeId && !file.Read(&typeId, 4))
            return false;
        return obj.Load(file);
    }

    TempFolder folder;
};

TEST_F(RootRecords, SaveWritesEveryRootFieldAndLoadReadsThemBack)
{
    TestObject saved(12);
    saved.m_name.Assign("Gate 1");
    saved.m_actionName.Assign("Button");
    saved.m_hitPoints = 42;
    saved.m_x = 1.5f;
    saved.m_y = -2.25f;
    saved.m_angle = 3.0f;
    saved.m_dropKind = 7;
    saved.m_dropAmount = 99;
    const std::string path = folder.File("saved.bin");
    {
        // The inner scope ends the file object before the path is read back below.
        CGameFile file(path.c_str(), "wb");
        ASSERT_TRUE(saved.Save(file));
    }
    EXPECT_EQ(ReadWholeFile(path), Record().m_bytes);

    TestObject loaded;
    // Leftovers from an earlier life, so that a field Load failed to replace would be noticed.
    loaded.m_hitPoints = 5;
    loaded.m_pSmoke = new CParticleEmitter(); // Load resets first
    ASSERT_TRUE(LoadFrom(ReadWholeFile(path), loaded));
    EXPECT_TRUE(loaded.m_name.Equals("Gate 1"));
    EXPECT_TRUE(loaded.m_actionName.Equals("Button"));
    EXPECT_EQ(loaded.m_hitPoints, 42);
    EXPECT_EQ(loaded.m_x, 1.5f);
    EXPECT_EQ(loaded.m_y, -2.25f);
    EXPECT_EQ(loaded.m_angle, 3.0f);
    EXPECT_EQ(loaded.m_dropKind, 7);
    EXPECT_EQ(loaded.m_dropAmount, 99);
    EXPECT_EQ(loaded.m_pSmoke, nullptr);

    // Empty names are a length of 0 and nothing more.
    TestObject plain(5);
    {
        CGameFile file(path.c_str(), "wb");
        ASSERT_TRUE(plain.Save(file));
    }
    Bytes empty;
    // Type id 5, two zero lengths, then the defaults of a new object: -1 hit points, zero position
    // and angle, and no drop (-1, 0).
    empty.Int(5).Int(0).Int(0).Int(-1).Float(0.0f).Float(0.0f).Float(0.0f).Int(-1).Int(0);
    EXPECT_EQ(ReadWholeFile(path), empty.m_bytes);
}

TEST_F(RootRecords, ARecordCutAnywhereFailsAndLoadStopsAtTheFirstBadField)
{
    const std::vector<unsigned char> whole = Record().m_bytes;
    // Starts at 4 so that the type id can always be read and it is Load that has to fail, for
    // every length from 4 to 47.
    for (size_t size = 4; size < whole.size(); ++size)
    {
        TestObject obj;
        EXPECT_FALSE(LoadFrom(std::vector<unsigned char>(whole.begin(), whole.begin() + long(size)), obj))
            << size << " bytes";
    }

    // A name longer than the file: nothing after it is read, so the hit
    // points are not taken from the name's bytes.
    Bytes longName;
    longName.Int(1000).Int(0).Int(42).Float(1.5f).Float(-2.25f).Float(3.0f).Int(7).Int(99);
    TestObject obj;
    // This value must survive: the reset in Load leaves the drop kind alone, and reading stops
    // before reaching that field. The hit points and x, in contrast, end at their starting values.
    obj.m_dropKind = 3;
    EXPECT_FALSE(LoadFrom(longName.m_bytes, obj, false));
    EXPECT_EQ(obj.m_hitPoints, -1);
    EXPECT_EQ(obj.m_x, 0.0f);
    EXPECT_EQ(obj.m_dropKind, 3);
}

// A free function has no fixture to count in, so the count is a global, which the test sets to
// zero before use.
int g_shutdowns = 0;
void CountShutdown()
{
    ++g_shutdowns;
}

TEST_F(WorldObjects, ActionLinksAttachInOnInitOrderAndTriggerInThatOrder)
{
    TestObject* gate = Add("G1");
    TestObject* first = Add("B1", "G1");
    TestObject* second = Add("B2", "G1");
    // Lists 0, 1, 2 in order, the first match: the list-2 namesake loses.
    Add("G1", nullptr, 2);
    // B2 is initialised before B1 although it was added later, which tells the order of OnInit
    // calls apart from the order in the list.
    second->OnInit();
    first->OnInit();
    EXPECT_EQ(first->m_pActionObject, gate);
    EXPECT_EQ(second->m_pActionObject, gate);
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{second, first}));
    second->OnInit(); // each call appends once more
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{second, first, second}));

    std::vector<std::string> order;
    // The callbacks hold a reference to a local vector, so the objects must not be activated once
    // the test body has ended.
    first->m_onActivate = [&] { order.push_back("B1"); };
    second->m_onActivate = [&] { order.push_back("B2"); };
    // Triggering walks the attached entries from front to back and activates one object per entry,
    // so B2, attached twice, runs twice.
    gate->TriggerLinked();
    EXPECT_EQ(order, (std::vector<std::string>{"B2", "B1", "B2"}));

    // An empty action name links nothing.
    gate->OnInit();
    EXPECT_EQ(gate->m_pActionObject, nullptr);
}

TEST_F(WorldObjects, AnActionNameThatNamesNothingIsFatal)
{
    SetFatalShutdownHook(CountShutdown);
    g_shutdowns = 0;
    TestObject* orphan = Add("B1", "Nobody");
    try
    {
        orphan->OnInit();
        // Reached only if OnInit comes back without throwing.
        FAIL() << "OnInit returned";
    }
    catch (const QRNGameException& error)
    {
        // Source name, line number and text are compared exactly, so changing what OnInit reports
        // means changing these values too.
        EXPECT_EQ(error.SourceFile(), "WorldObject");
        EXPECT_EQ(error.Line(), 189);
        EXPECT_EQ(error.Description(), "Object where assigned to an action instance that does not exist!");
    }
    EXPECT_EQ(g_shutdowns, 1);
    // The hook would otherwise stay set for the tests that run after this one.
    SetFatalShutdownHook(nullptr);
}

TEST_F(WorldObjects, DeletingEitherEndOfALinkLeavesNothingDangling)
{
    TestObject* gate = Add("G1");
    TestObject* first = Add("B1", "G1");
    TestObject* second = Add("B2", "G1");
    TestObject* third = Add("B3", "G1");
    first->OnInit();
    second->OnInit();
    // Attached a second time on purpose: the gate now holds first, second, second, third.
    second->OnInit();
    third->OnInit();

    // Every entry of a deleted button goes, however often it was attached.
    level.RemoveObject(second);
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{first, third}));
    // An entry left behind for the deleted button would be called here.
    gate->TriggerLinked();
    EXPECT_EQ(first->m_activations, 1);

    // Reset forgets the link but leaves the entry; deleting still removes it.
    third->Reset();
    EXPECT_EQ(third->m_pActionObject, nullptr);
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{first, third}));
    level.RemoveObject(third);
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{first}));

    // The deleted gate is no button's action object any more.
    level.RemoveObject(gate);
    EXPECT_EQ(first->m_pActionObject, nullptr);
    first->TriggerLinked();
    level.Clear();

    // An object linked to itself.
    TestObject* self = Add("S", "S");
    self->OnInit();
    EXPECT_EQ(self->m_attached, (std::vector<CWorldObject*>{self}));
    // The list to be cleaned up belongs to the very object that is being deleted.
    level.RemoveObject(self);
}

class Deaths : public WorldObjects
{
protected:
    // An object whose drop point lies 20 px ahead of it, as ground units'.
    class Dying : public TestObject
    {
    public:
        // Moves the drop point away from m_x, so a test can tell which of the two a spawned object
        // was placed at: 300 or 320.
        void GetPosition(float out[2]) override
        {
            out[0] = m_x + 20.0f;
            out[1] = m_y;
        }
    };

    // One record per created object, in creation order. The level owns the objects, so the list
    // must be emptied before the level is filled again.
    struct Made
    {
        int32_t typeId;
        TestObject* obj;
    };

    // Every type id makes a recording object (effects in list 2, the rest in
    // list 0), as if every class were registered.
    void MakeEverything()
    {
        level.m_creator = [this](int32_t typeId) {
            const bool effect = typeId >= 52 && typeId <= 58;
            TestObject* obj = new TestObject(typeId, effect ? 2 : 0);
            made.push_back({typeId, obj});
            return obj;
        };
    }

    Dying* Victim(int32_t score, int32_t dropKind)
    {
        Dying* victim = new Dying();
        victim->m_x = 300.0f;
        victim->m_y = 200.0f;
        // Already at zero, so a test can call Die directly. No damage was taken, so there is no
        // smoke either, unless a test raises the hit points and calls TakeDamage.
        victim->m_hitPoints = 0;
        victim->m_score = score;
        victim->m_dropKind = dropKind;
        victim->m_dropAmount = 4;
        level.AddObject(victim, false);
        return victim;
    }

    std::vector<Made> made;
};

TEST_F(Deaths, NothingRegisteredDrawsTheSameValuesAndHandsTheSmokeOver)
{
    level.m_creator = [](int32_t) -> CWorldObject* { return nullptr; };
    TestObject* before = Add("before");
    Dying* victim = Victim(150, 3);
    TestObject* after = Add("after");
    // Two hit points less two leaves 0, which is below half of 10, so the victim dies with smoke
    // attached.
    victim->m_hitPoints = 2;
    const float contact[2] = {0.0f, 0.0f};
    victim->TakeDamage(2, contact, 0.0f);
    CParticleEmitter* smoke = victim->m_pSmoke;
    ASSERT_NE(smoke, nullptr);

    GameSeedRand(5);
    victim->Die();
    // Three per small explosion (y, x, delay), three per piece (spin,
    // direction, speed).
    const int next = GameRand();
    // Three small explosions and four pieces, three draws each, make 9 + 12 = 21. The next value
    // must match the one drawn after Die, so the random sequence does not depend on whether the
    // creator returns an object.
    GameSeedRand(5);
    for (int i = 0; i < 21; ++i)
        GameRand();
    EXPECT_EQ(next, GameRand());

    EXPECT_EQ(victim->m_hitPoints, 0);
    // Die leaves the victim in its list, between its neighbours; taking it out is left to the
    // caller.
    EXPECT_EQ(ListOf(level, 0), (std::vector<CWorldObject*>{before, victim, after}));
    EXPECT_TRUE(ListOf(level, 1).empty());
    EXPECT_TRUE(ListOf(level, 2).empty());
    // The emitter now belongs to the level's effects and no longer emits. The victim must let go
    // of it, or removing the victim below would take the smoke along.
    EXPECT_EQ(victim->m_pSmoke, nullptr);
    ASSERT_EQ(level.m_effects.m_emitters, (std::vector<CParticleEmitter*>{smoke}));
    EXPECT_FALSE(smoke->m_emitting);
    level.RemoveObject(victim);
    level.Clear();
    EXPECT_TRUE(level.m_effects.m_emitters.empty());
}

TEST_F(Deaths, TheBurstSpawnsInOrderAtItsDrawnOffsets)
{
    // A score of 0 brings no pop-up and a drop kind of -1 no item; the four cases cover both
    // choices in every combination.
    struct Case
    {
        int32_t score;
        int32_t dropKind;
        bool popUp;
        bool item;
    } cases[] = {{0, -1, false, false}, {150, -1, true, false}, {0, 3, false, true}, {150, 3, true, true}};
    MakeEverything();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", drop kind " << c.dropKind);
        made.clear();
        TestObject* before = Add("before");
        Dying* victim = Victim(c.score, c.dropKind);

        GameSeedRand(9);
        victim->Die();

        std::vector<int32_t> expectedTypes = {53, 52, 52, 52, 56, 56, 56, 56};
        if (c.popUp)
            expectedTypes.push_back(58);
        if (c.item)
            expectedTypes.push_back(5);
        std::vector<int32_t> types;
        for (const Made& m : made)
            types.push_back(m.typeId);
        // Must stop the case on a mismatch, because the checks below index into made by position.
        ASSERT_EQ(types, expectedTypes);

        // The same draws again: the y offset before the x offset, then the
        // delay, for each small explosion.
        GameSeedRand(9);
        // Gives 0 to 1 in steps of a thousandth. Less 0.5 and times 40, that is an offset from -20
        // to 20 px: a remainder of 750 becomes 0.75 and then 10 px.
        auto unit = [] { return static_cast<float>(GameRand() % 1001) * 0.001f; };
        // Entry 0 is the type 53 object, so the three small explosions are entries 1 to 3.
        for (size_t i = 1; i <= 3; ++i)
        {
            const float dy = (unit() - 0.5f) * 40.0f;
            const float dx = (unit() - 0.5f) * 40.0f;
            // The delay is not compared, but it has to be drawn to keep the following offsets in
            // step.
            GameRand();
            EXPECT_EQ(made[i].obj->m_x, 300.0f + dx) << "small explosion " << i;
            EXPECT_EQ(made[i].obj->m_y, 200.0f + dy) << "small explosion " << i;
        }
        for (size_t i = 0; i < made.size(); ++i)
        {
            TestObject* obj = made[i].obj;
            // Exactly one OnInit per spawned object: none skipped, none initialised twice.
            EXPECT_EQ(obj->m_inits, 1) << "object " << i;
            EXPECT_EQ(obj->m_pLevel, &level);
            if (made[i].typeId == 5)
            {
                EXPECT_EQ(obj->m_x, 320.0f); // at GetPosition
                EXPECT_EQ(obj->m_y, 200.0f);
            }
            else if (made[i].typeId != 52)
            {
                EXPECT_EQ(obj->m_x, 300.0f);
                EXPECT_EQ(obj->m_y, 200.0f);
            }
        }

        // Spawned effects at the head of list 2 (so the last spawned first);
        // the item at the tail of list 0.
        std::vector<CWorldObject*> effects;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (it->typeId != 5)
                effects.push_back(it->obj);
        EXPECT_EQ(ListOf(level, 2), effects);
        // The item is created last, so made.back() is the item whenever the case expects one.
        std::vector<CWorldObject*> objects = {before, victim};
        if (c.item)
            objects.push_back(made.back().obj);
        EXPECT_EQ(ListOf(level, 0), objects);
        EXPECT_TRUE(level.m_effects.m_emitters.empty());
        level.Clear();
    }
}

TEST_F(Deaths, AnObjectWithoutALevelDiesQuietly)
{
    Dying victim;
    const float contact[2] = {0.0f, 0.0f};
    victim.m_hitPoints = 1;
    victim.TakeDamage(1, contact, 0.0f);
    ASSERT_NE(victim.m_pSmoke, nullptr);
    // With no level there is nowhere to hand the smoke to, so the object keeps it.
    victim.Die();
    EXPECT_NE(victim.m_pSmoke, nullptr); // deleted with the object
}
} // namespace
