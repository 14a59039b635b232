// The fixtures' records: each class saved mid-state and read back, the
// states a restored object goes on from, and the values its reader
// refuses.

#include "tests/world/FixtureTestSupport.h"
#include "tools/LevelWriter.h"
#include "tools/ScratchGameFile.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianGateButton.h"
#include "world/EgyptianHummer.h"
#include "world/EgyptianSwinger.h"
#include "world/InfoBarTriggerObject.h"
#include "world/ScoreEarnedObject.h"
#include "world/VortexHatch.h"
#include "world/VortexHole.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Save writes the type id ahead of the fields, and ReadRecord relies on that. The checks are
// EXPECT because a fatal assertion cannot be used in a function that returns a value.
std::vector<uint8_t> SaveRecord(CWorldObject& obj)
{
    ScratchGameFile file;
    EXPECT_TRUE(file.OpenEmpty());
    EXPECT_TRUE(obj.Save(file));
    return file.Bytes();
}

// The record read as the level reads it: the type id, then the object of
// that class; null when the class's reader refuses it.
std::unique_ptr<CWorldObject> ReadRecord(const std::vector<uint8_t>& bytes)
{
    ScratchGameFile file(bytes);
    int32_t typeId = 0;
    // Too few bytes even for the type id count as a refusal.
    if (!file.Read(&typeId, 4))
        return nullptr;
    // The factory's result is tested before Load, so an id it has no class for ends as null too.
    // On any refusal the half-read object is deleted by its pointer.
    std::unique_ptr<CWorldObject> obj(CreateWorldObject(typeId));
    if (!obj || !obj->Load(file))
        return nullptr;
    return obj;
}

// Saves the object and reads it back through the factory. The caller sets the class's own fields
// beforehand; the name and the position are overwritten here. classBytes is what the class writes
// after the root record. The result is null on failure, so callers test it before use.
template <class T>
std::unique_ptr<T> RoundTrip(T& obj, size_t classBytes)
{
    obj.m_name.Assign("N");
    obj.m_x = 100.5f;
    obj.m_y = 200.25f;
    const std::vector<uint8_t> bytes = SaveRecord(obj);
    // The root record: 36 bytes and the name.
    EXPECT_EQ(bytes.size(), 37 + classBytes) << obj.GetName();
    std::unique_ptr<CWorldObject> read = ReadRecord(bytes);
    EXPECT_NE(read, nullptr) << obj.GetName();
    // Ownership moves only if the cast succeeds: until release, both pointers would hold the
    // object, and after a failed cast the first one still deletes it.
    std::unique_ptr<T> typed(dynamic_cast<T*>(read.get()));
    if (typed)
        read.release();
    EXPECT_NE(typed, nullptr);
    if (typed)
    {
        EXPECT_STREQ(typed->m_name.CStr(), "N");
        EXPECT_EQ(typed->m_x, 100.5f);
        EXPECT_EQ(typed->m_y, 200.25f);
    }
    return typed;
}

TEST(FixtureRecords, EachClassKeepsItsStateAndGoesOnFromIt)
{
    // Frame time for the updates below.
    FixtureWorld play;
    // The copies below are updated on their own, outside any level, and take their elapsed time
    // from here.
    play.world.App().m_frameTime = 16.0f;

    // The values differ from one another, so two fields read in the wrong order would show.
    CEgyptianGate gate;
    gate.m_opening = 42.5f;
    gate.m_state = CGate::Open;
    gate.m_closeRate = 12.0f;
    gate.m_openRate = 7.5f;
    gate.m_openTime = 5000;
    gate.m_travel = 90;
    gate.m_openTimer = 3000;
    // Six stored fields of four bytes each; the timer set above is a seventh and is left out.
    auto gateCopy = RoundTrip(gate, 24);
    ASSERT_TRUE(gateCopy);
    EXPECT_EQ(gateCopy->m_opening, 42.5f);
    EXPECT_EQ(gateCopy->m_closeRate, 12.0f);
    EXPECT_EQ(gateCopy->m_openRate, 7.5f);
    EXPECT_EQ(gateCopy->m_openTime, 5000);
    EXPECT_EQ(gateCopy->m_travel, 90);
    EXPECT_EQ(gateCopy->m_openTimer, 0) << "not stored";
    // With the open timer back at 0 there is no time left to stay open, so a single update moves
    // the state on.
    gateCopy->Update();
    EXPECT_EQ(gateCopy->m_state, CGate::Closing) << "restored open, it closes at once";

    CEgyptianHummer hummer;
    hummer.m_stopped = 1;
    hummer.m_state = CHummer::WaitingUp;
    hummer.m_extension = 12.5f;
    hummer.m_maximum = 150.0f;
    hummer.m_downRate = 4.0f;
    hummer.m_upRate = 20.0f;
    hummer.m_holdTime = 1000;
    hummer.m_waitTime = 2000;
    hummer.m_phaseTimer = 777;
    // Nine fields of four bytes. Unlike the gate's timer, the phase timer is among them, as the
    // check after the update shows.
    auto hummerCopy = RoundTrip(hummer, 36);
    ASSERT_TRUE(hummerCopy);
    EXPECT_EQ(hummerCopy->m_stopped, 1);
    EXPECT_EQ(hummerCopy->m_state, CHummer::WaitingUp);
    EXPECT_EQ(hummerCopy->m_extension, 12.5f);
    EXPECT_EQ(hummerCopy->m_maximum, 150.0f);
    EXPECT_EQ(hummerCopy->m_downRate, 4.0f);
    EXPECT_EQ(hummerCopy->m_upRate, 20.0f);
    EXPECT_EQ(hummerCopy->m_holdTime, 1000);
    EXPECT_EQ(hummerCopy->m_waitTime, 2000);
    // The crusher was saved stopped, so it has to be toggled on before its wait runs again: 777 -
    // 16 = 761.
    hummerCopy->Toggle();
    hummerCopy->Update();
    EXPECT_EQ(hummerCopy->m_phaseTimer, 761) << "the wait goes on";

    CEgyptianSwinger swinger;
    swinger.m_swingAngle = -0.5f;
    swinger.m_period = 900.0f;
    swinger.m_phase = 2.0f;
    // The angle and the period, four bytes each; the phase is not stored.
    auto swingerCopy = RoundTrip(swinger, 8);
    ASSERT_TRUE(swingerCopy);
    EXPECT_EQ(swingerCopy->m_swingAngle, -0.5f);
    EXPECT_EQ(swingerCopy->m_period, 900.0f);
    EXPECT_EQ(swingerCopy->m_phase, 0.0f) << "its sine starts again";

    CInfoBarTriggerObject trigger;
    trigger.m_message.Assign("Go left");
    trigger.m_modal = 1;
    trigger.m_radius = 100;
    trigger.m_hasPoint = 1;
    trigger.m_pointX = 160.0f;
    trigger.m_pointY = -683.0f;
    trigger.m_state = CInfoBarTriggerObject::ShownPaused;
    // Two flag bytes, the radius and the two point coordinates make 14; the message takes its 7
    // letters and 4 bytes more.
    auto triggerCopy = RoundTrip(trigger, 18 + 7);
    ASSERT_TRUE(triggerCopy);
    EXPECT_STREQ(triggerCopy->m_message.CStr(), "Go left");
    EXPECT_EQ(triggerCopy->m_modal, 1);
    EXPECT_EQ(triggerCopy->m_radius, 100);
    // The square is not in the record but worked out again from the radius on loading.
    EXPECT_EQ(triggerCopy->m_radiusSquared, 10000);
    EXPECT_EQ(triggerCopy->m_hasPoint, 1);
    EXPECT_EQ(triggerCopy->m_pointX, 160.0f);
    EXPECT_EQ(triggerCopy->m_pointY, -683.0f);
    // The shown state is not stored, so the restored trigger waits to be set off again.
    EXPECT_EQ(triggerCopy->m_state, CInfoBarTriggerObject::Waiting);

    CVortexHole hole;
    hole.m_closed = 1;
    // The closed flag is the one byte stored.
    auto holeCopy = RoundTrip(hole, 1);
    ASSERT_TRUE(holeCopy);
    EXPECT_EQ(holeCopy->m_closed, 1);

    CVortexHatch hatch;
    hatch.m_attached = 1;
    // Nothing is stored beyond the root record, so the hatch comes back off the rope even when it
    // was saved hanging on it.
    auto hatchCopy = RoundTrip(hatch, 0);
    ASSERT_TRUE(hatchCopy);
    EXPECT_EQ(hatchCopy->m_attached, 0);

    CEgyptianGateButton button;
    button.m_pressed = 1;
    // The pressed flag adds no bytes, so it is lost with the save.
    EXPECT_TRUE(RoundTrip(button, 0));

    CScoreEarnedObject popUp;
    popUp.SetValue(500);
    // The value set above is not stored either.
    auto popUpCopy = RoundTrip(popUp, 0);
    ASSERT_TRUE(popUpCopy);
    EXPECT_STREQ(popUpCopy->m_text, "") << "no number after a restore";
}

TEST(FixtureRecords, ARestoredClosedHoleShowsItsLidAndFinishesThreeSecondsOn)
{
    // The image is declared outside the block so that it outlives the first world, which is gone
    // before the second one is built.
    std::vector<uint8_t> image;
    {
        FixtureWorld play;
        play.PlaceShip(2200.0f, 300.0f);
        auto* hole = play.Place<CVortexHole>(19, 1000.0f, 600.0f);
        play.Start();
        hole->m_closed = 1;
        // A value far from the 3000 expected after loading, which shows that the timer is started
        // afresh and not read from the save.
        hole->m_finishTimer = 100.0f;
        image = play.world.Save();
    }
    ASSERT_FALSE(image.empty());
    FixtureWorld play;
    ASSERT_TRUE(play.world.LoadBytes(image));
    play.Start();
    CVortexHole* hole = nullptr;
    // The pointers of the first world died with it, so the hole is looked up again by its class.
    for (CWorldObject* obj = play.Level().m_listHeads[0]; obj; obj = obj->m_pNext)
        if (auto* found = dynamic_cast<CVortexHole*>(obj))
            hole = found;
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->m_closed);
    EXPECT_EQ(hole->m_finishTimer, 3000.0f);
    // 299 frames of 10 ms use up 2990 of the 3000 ms. The level must still be running then, and
    // the next frame brings the timer to 0.
    for (int i = 0; i < 299; ++i)
        play.Frame(hole, 10.0f);
    EXPECT_FALSE(play.Level().m_finished);
    play.Frame(hole, 10.0f);
    EXPECT_TRUE(play.Level().m_finished);
}

// The bytes of a record: the root (named "N" at (10, 20)), then the
// class's own fields as the test writes them.
template <class Fields>
std::vector<uint8_t> Record(int32_t typeId, Fields fields, float x = 10.0f, float y = 20.0f)
{
    LevelObjectRecord record;
    record.typeId = typeId;
    record.name = "N";
    record.x = x;
    record.y = y;
    CLevelWriter writer;
    // The callback fills a writer of its own, and its bytes are put behind the root fields. They
    // carry no names or types, so their order and sizes have to match what the class's Load reads.
    fields(writer);
    record.classFields = writer.Result();
    return CLevelWriter::ObjectRecord(record);
}

auto GateFields(float opening, float closeRate, float openRate)
{
    // Captured by value: the lambda runs inside Record, after the parameters of this function are
    // gone. It writes six values of four bytes, the 24 that a gate stores.
    return [=](CLevelWriter& w) {
        w.Float32(opening);
        w.Int32(0);
        w.Float32(closeRate);
        w.Float32(openRate);
        w.Int32(10000);
        w.Int32(100);
    };
}

auto CrusherFields(float extension, float maximum, float downRate, float upRate)
{
    // Nine values of four bytes, the 36 that a crusher stores; the parameters fill the four floats
    // in the middle.
    return [=](CLevelWriter& w) {
        w.Int32(0);
        w.Int32(2);
        w.Float32(extension);
        w.Float32(maximum);
        w.Float32(downRate);
        w.Float32(upRate);
        w.Int32(1500);
        w.Int32(3000);
        w.Int32(0);
    };
}

auto SwingerFields(float angle, float period)
{
    return [=](CLevelWriter& w) {
        w.Float32(angle);
        w.Float32(period);
    };
}

auto TriggerFields(int32_t radius, float pointX, float pointY)
{
    // The flag byte of 1 says that the trigger has a point, and the coordinates follow it.
    return [=](CLevelWriter& w) {
        w.String("Hi");
        w.Byte(0);
        w.Int32(radius);
        w.Byte(1);
        w.Float32(pointX);
        w.Float32(pointY);
    };
}

auto NoFields()
{
    // For the hatch and the button, which store nothing of their own; their cases can go wrong
    // only in the root's position.
    return [](CLevelWriter&) {};
}

// A gate or crusher rate may be 0 but not negative, NaN or infinite. A swinger's period may have
// either sign but not be 0, and -0.0f compares equal to 0, so it fails as well. A trigger's radius
// is bounded by its square: 46340 squared is 2147395600 and fits in 32 bits, while 46341 squared
// is 2147488281, above the limit of 2147483647. The cases use type ids from all three worlds, so
// the classes are held to the same limits.
TEST(FixtureRecords, ValuesThatWouldDivideByZeroOverflowOrGoNonFiniteFailTheRecord)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // Whether the reader must accept the record. Each group has at least one accepted or
        // refused neighbour, so a reader that refuses everything fails too.
        bool loads;
    } cases[] = {
        {"gate", Record(2, GateFields(0.0f, 30.0f, 30.0f)), true},
        {"gate open rate 0", Record(2, GateFields(0.0f, 30.0f, 0.0f)), true},
        {"gate close rate 0", Record(27, GateFields(0.0f, 0.0f, 30.0f)), true},
        {"gate close rate -1", Record(2, GateFields(0.0f, -1.0f, 30.0f)), false},
        {"gate open rate -0.5", Record(37, GateFields(0.0f, 30.0f, -0.5f)), false},
        {"gate opening NaN", Record(2, GateFields(NaN, 30.0f, 30.0f)), false},
        {"gate open rate infinite", Record(2, GateFields(0.0f, 30.0f, Infinity)), false},
        {"crusher", Record(4, CrusherFields(160.0f, 160.0f, 5.0f, 30.0f)), true},
        {"crusher down rate 0", Record(26, CrusherFields(160.0f, 160.0f, 0.0f, 30.0f)), true},
        {"crusher down rate -5", Record(4, CrusherFields(160.0f, 160.0f, -5.0f, 30.0f)), false},
        {"crusher up rate NaN", Record(35, CrusherFields(160.0f, 160.0f, 5.0f, NaN)), false},
        {"crusher extension infinite", Record(4, CrusherFields(Infinity, 160.0f, 5.0f, 30.0f)), false},
        {"crusher maximum -infinite", Record(4, CrusherFields(160.0f, -Infinity, 5.0f, 30.0f)), false},
        {"swinger", Record(6, SwingerFields(0.0f, 1500.0f)), true},
        {"swinger period -1500", Record(29, SwingerFields(0.0f, -1500.0f)), true},
        {"swinger period 0", Record(6, SwingerFields(0.0f, 0.0f)), false},
        {"swinger period -0", Record(36, SwingerFields(0.0f, -0.0f)), false},
        {"swinger period infinite", Record(6, SwingerFields(0.0f, Infinity)), false},
        {"swinger angle NaN", Record(6, SwingerFields(NaN, 1500.0f)), false},
        {"trigger radius 46340", Record(14, TriggerFields(46340, 0.0f, 0.0f)), true},
        {"trigger radius -46340", Record(14, TriggerFields(-46340, 0.0f, 0.0f)), true},
        {"trigger radius 46341", Record(14, TriggerFields(46341, 0.0f, 0.0f)), false},
        {"trigger radius -46341", Record(14, TriggerFields(-46341, 0.0f, 0.0f)), false},
        {"trigger radius INT_MIN", Record(14, TriggerFields(INT_MIN, 0.0f, 0.0f)), false},
        {"trigger point NaN", Record(14, TriggerFields(64, NaN, 0.0f)), false},
        {"trigger point infinite", Record(14, TriggerFields(64, 0.0f, -Infinity)), false},
        {"hatch at NaN", Record(20, NoFields(), NaN), false},
        {"hole at infinity", Record(19, [](CLevelWriter& w) { w.Byte(0); }, 0.0f, Infinity), false},
        {"button at NaN", Record(3, NoFields(), 0.0f, NaN), false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CWorldObject> obj = ReadRecord(c.bytes);
        // Not fatal, so one wrong case does not hide the ones after it; the label says which it
        // was.
        EXPECT_EQ(obj != nullptr, c.loads) << c.what;
    }
    // The whole file fails with such a record: the level's failure path.
    FixtureWorld play;
    // Starts from contents the fixture builds itself and adds a single swinger with a period of 0,
    // so that the refusal can be put down to that record.
    LevelFileContents level = play.world.Contents(FixtureWorld::FloorMap());
    LevelObjectRecord bad;
    bad.typeId = 6;
    CLevelWriter fields;
    // The helper returns a lambda, and the second pair of brackets runs it at once on this writer.
    SwingerFields(0.0f, 0.0f)(fields);
    bad.classFields = fields.Result();
    level.objects.push_back(bad);
    EXPECT_FALSE(play.world.LoadBytes(CLevelWriter::Build(level)));
}

TEST(FixtureRecords, ARateOfZeroIsTheInstantMoveItMeans)
{
    FixtureWorld play;
    play.PlaceShip(2200.0f, 300.0f);
    auto* gate = play.Place<CEgyptianGate>(2, 1000.0f, 400.0f);
    auto* hummer = play.Place<CEgyptianHummer>(4, 600.0f, 700.0f);
    // A rate of 0 cannot be used as a divisor, so the movement needs a path of its own, which
    // jumps straight to the end position.
    gate->m_openRate = 0.0f;
    gate->m_closeRate = 0.0f;
    hummer->m_downRate = 0.0f;
    hummer->m_upRate = 0.0f;
    play.Start();
    gate->Activate();
    play.Frame(gate, 16.0f);
    // The gate is fully open after one frame, but its state changes to Open only in the frame
    // after that, hence the second call.
    EXPECT_EQ(gate->m_opening, 100.0f);
    play.Frame(gate, 16.0f);
    EXPECT_EQ(gate->m_state, CGate::Open);
    // The state is set by hand to skip the waits between the movements.
    hummer->m_state = CHummer::MovingUp;
    play.Frame(hummer, 16.0f);
    EXPECT_EQ(hummer->m_extension, 0.0f);
    hummer->m_state = CHummer::MovingDown;
    // With no time passed and a rate of 0, a plain division would be 0 / 0 and give NaN. The jump
    // has to reach the full 160 all the same.
    play.Frame(hummer, 0.0f);
    EXPECT_EQ(hummer->m_extension, 160.0f) << "even in a frame of no time";
    EXPECT_TRUE(std::isfinite(hummer->m_extension));
}
} // namespace
