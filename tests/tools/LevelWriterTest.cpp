// The level writer and its source reader: the bytes of a known level, the
// records' fields by name, the file order, and what a source is refused for.

#include "engine/app/GameTrace.h"
#include "engine/io/KSVISpritePack.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelTypes.h"
#include "tools/LevelWriter.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Little-endian fields put down by hand, independently of the writer.
struct HandBytes
{
    // The adders below append here and return the object, so a record reads as one chain in file
    // order.
    std::vector<uint8_t> bytes;
    // The shifts work on the unsigned value, low byte first: 250 becomes FA 00 00 00 and -1
    // becomes four bytes of FF.
    HandBytes& I(int32_t v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // Copies the bits of the float and stores them as an integer; a conversion would lose the
    // fraction.
    HandBytes& F(float v)
    {
        int32_t i;
        std::memcpy(&i, &v, 4);
        return I(i);
    }
    HandBytes& B(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // The length comes first as four bytes and no terminator follows, so an empty string is four
    // zero bytes.
    HandBytes& S(const std::string& text)
    {
        I(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// Reads a source under the name test.txt, which is why the expected messages start with it.
// Without a pack, a tile that takes its mask from its picture is refused. The error text is copied
// out after a success too.
bool Compile(const std::string& source, LevelFileContents& level, std::string* error = nullptr,
             KSVISpritePack* pack = nullptr)
{
    CLevelSourceReader reader(pack);
    bool good = reader.Read(source, "test.txt", level);
    if (error)
        *error = reader.Error();
    return good;
}

// An unset and an empty variable both fall back to the current directory.
std::string DemoPackPath()
{
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    return std::string(build && *build ? build : ".") + "/game/Data/2DArt.kvt";
}
} // namespace

TEST(LevelWriter, TheMinimalDemoLevelIsTheBytesItsLayoutGives)
{
    // 40 x 12 cells, the wall along the bottom row and the two side columns.
    std::string source = "theme egyptian\n"
                         "tile W DemoWall mask=solid\n"
                         "map\n";
    // Row 11 is forty walls; each row above is one wall, 38 empty cells and one wall, so every row
    // has the same 40 cells.
    for (int row = 0; row < 12; ++row)
        source += row == 11 ? std::string(40, 'W') + "\n" : "W" + std::string(38, '.') + "W\n";
    source += "end\n"
              "object PlayerShip name=Player x=300 y=300 angle=pi\n"
              "object VortexHatch name=Hatch x=900 y=600   # hit points -1 by default\n"
              "object 19 name=Hole x=2000 y=684\n";
    LevelFileContents level;
    std::string error;
    ASSERT_TRUE(Compile(source, level, &error)) << error;

    HandBytes expected;
    // Version 5, theme 0 for egyptian, and one tile definition.
    expected.I(5).I(0).I(1);
    std::string name = "DemoWall";
    expected.bytes.insert(expected.bytes.end(), name.begin(), name.end());
    // The name fills a fixed field of 255 bytes: the 8 letters of DemoWall are followed by 247
    // zeros. No length is stored before it.
    expected.bytes.resize(expected.bytes.size() + 255 - name.size(), 0);
    expected.I(0);
    // One byte for each of the 32 x 32 mask cells, all 1 because the source says mask=solid.
    expected.bytes.resize(expected.bytes.size() + 1024, 1);
    expected.I(40).I(12);
    // The cells go row by row, one byte each: the index of the tile definition, here 0, or 255 for
    // an empty cell.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 40; ++column)
            expected.B(row == 11 || column == 0 || column == 39 ? 0 : 255);
    // Nothing in the source sets these four numbers and the string, but they still take their 20
    // bytes.
    expected.I(0).I(0).I(0).I(0).S("");
    expected.I(3);
    // A record is the type id, two strings, the hit points, x, y, the angle and two more numbers.
    // The source gives no hit points, so they come from the type: 250 for PlayerShip and -1 for
    // the other two.
    expected.I(0).S("Player").S("").I(250).F(300.0f).F(300.0f).F(3.14159265f).I(-1).I(0);
    expected.I(20).S("Hatch").S("").I(-1).F(900.0f).F(600.0f).F(0.0f).I(-1).I(0);
    // Type 19 has a field of its own, one byte, which follows the common part of the record.
    expected.I(19).S("Hole").S("").I(-1).F(2000.0f).F(684.0f).F(0.0f).I(-1).I(0).B(0);
    // The trailer is written although the source has no trailer statement.
    expected.F(0.0f).I(0).I(0).I(0);
    std::vector<uint8_t> written = CLevelWriter::Build(level);
    // The head and the definition take 12 + 255 + 4 + 1024 = 1295 bytes, the map 8 + 480, the
    // zeros after it 20, the object count 4, the objects 42 + 41 + 41 and the trailer 16. A wrong
    // size shows here as two numbers before the long comparison of the bytes.
    EXPECT_EQ(written.size(), 1947u);
    EXPECT_EQ(written, expected.bytes);
}

TEST(LevelWriter, FieldsByNameOverTheClassDefaultsAndTheFileOrderByList)
{
    // The # stands inside quotes and so starts no comment, and the escaped quotes belong to the
    // message. The trigger comes first in the source but must move behind the objects of list 0.
    const std::string source =
        "object InfoBarTriggerObject message=\"Mind the #gap, \\\"pilot\\\"\" modal=1 pointX=12.5\n"
        "object EgyptianGate name=G1 x=960 y=384 travel=120\n"
        "object 3 action=G1 x=900 y=600 angle=0.5pi\n"
        "object EgyptianScanner x=500 y=300 patrol=500,300;800,-300 dropKind=4 dropAmount=7\n"
        "object SmallExplosion x=1 y=2\n"
        "object Item kind=12 permanent=1 hp=-1\n"
        "trailer playtime=1500.5 score=40 reserved=9\n";
    LevelFileContents level;
    std::string error;
    ASSERT_TRUE(Compile(source, level, &error)) << error;
    ASSERT_EQ(level.objects.size(), 6u);
    std::vector<int32_t> order;
    for (const LevelObjectRecord& object : level.objects)
        order.push_back(object.typeId);
    // List 0 in source order, then list 2 (the trigger and the explosion).
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 12, 5, 14, 52}));

    // The indices from here on are places in the sorted order, not in the source: the gate is the
    // second statement but object 0.
    const LevelObjectRecord& gate = level.objects[0];
    EXPECT_EQ(gate.name, "G1");
    EXPECT_EQ(gate.hitPoints, -1);
    // Only travel is given, and its 120 replaces the last field; the five before it are the
    // defaults of the class. The temporary lives to the end of the statement, so its bytes can be
    // compared directly.
    EXPECT_EQ(gate.classFields, HandBytes().F(0).I(0).F(30).F(30).I(10000).I(120).bytes);
    const LevelObjectRecord& button = level.objects[1];
    EXPECT_EQ(button.action, "G1");
    // The angle was written as 0.5pi, and the product has to be exactly this float.
    EXPECT_EQ(button.angle, 1.5707964f);
    EXPECT_TRUE(button.classFields.empty());
    const LevelObjectRecord& scanner = level.objects[2];
    // No hit points are given for the scanner, so 8 is the default of its class.
    EXPECT_EQ(scanner.hitPoints, 8);
    EXPECT_EQ(scanner.dropKind, 4);
    EXPECT_EQ(scanner.dropAmount, 7);
    // A patrol is stored as the number of its points and then x and y of each, so 500,300;800,-300
    // gives 2 and four floats.
    EXPECT_EQ(scanner.classFields, HandBytes().I(2).F(500).F(300).F(800).F(-300).bytes);
    // Kind comes first and permanent last; the 10 and the 0 between them are defaults.
    EXPECT_EQ(level.objects[3].classFields, HandBytes().I(12).I(10).F(0).B(1).bytes);
    // After the message come modal, radius, hasPoint, pointX and pointY. Giving pointX leaves
    // hasPoint at its default 0, so a source that wants the flag must set it itself.
    EXPECT_EQ(level.objects[4].classFields,
              HandBytes().S("Mind the #gap, \"pilot\"").B(1).I(64).B(0).F(12.5f).F(0).bytes);
    EXPECT_EQ(level.playTime, 1500.5f);
    EXPECT_EQ(level.levelScore, 40);
    EXPECT_EQ(level.reserved, 9);
    // The scanner is the one destructible enemy of list 0 (the button's hit
    // points are -1).
    EXPECT_EQ(level.enemyTotal, 1);

    // A given enemy total wins over the counted one, even when the trailer stands before the
    // objects: one scanner would count as 1, but 5 is kept.
    ASSERT_TRUE(Compile("trailer enemies=5\nobject EgyptianScanner patrol=1,1\n", level));
    EXPECT_EQ(level.enemyTotal, 5);
}

TEST(LevelWriter, SourcesAreRefusedWithTheirFileAndLine)
{
    const std::string gate = "object EgyptianGate name=G1\n";
    // Some refusals need more than their own line. A row is measured against the first row of its
    // map, a missing end is reported at the line that opened the layer, and a taken name also
    // tells the line that holds it. Names of actions are looked up among the names of the objects,
    // so an action without its object is refused at the action's line.
    struct Case
    {
        std::string source;
        std::string message;
    } cases[] = {
        {"theme egyptian\nfrobnicate 3\n", "test.txt:2: unknown statement 'frobnicate'"},
        {gate + "object EgyptianGate name=G2 colour=red\n", "test.txt:2: unknown field 'colour'"},
        {"object 3 G1\n", "test.txt:1: unknown word 'G1'"},
        {"tile B Wall mask=solid\nmap\nBB\nB.\nBx\nend\n", "test.txt:5: unknown character 'x'"},
        {"tile B Wall mask=solid\nmap\nB..\nB.\nend\n", "test.txt:4: this row has 2 cells, the first 3"},
        {"tile B Wall mask=solid\nfar\nB\n", "test.txt:2: no 'end' after the rows"},
        {"object 57\n", "test.txt:1: no world object has type id 57"},
        {"object 63\n", "test.txt:1: no world object has type id 63"},
        {"object -1\n", "test.txt:1: no world object has type id -1"},
        {"object EgyptianGateButtons\n", "test.txt:1: unknown type 'EgyptianGateButtons'"},
        {gate + "object 3 action=G1\n" + gate, "test.txt:3: the name 'G1' is taken (line 1)"},
        {gate + "object 3 action=G2\n", "test.txt:2: the action 'G2' names no object"},
        {"object EgyptianScanner x=5\n", "test.txt:1: EgyptianScanner needs patrol="},
        {"object EgyptianScanner patrol=5;6\n", "test.txt:1: bad value '5;6' for patrol"},
        {"object Item kind=1.5\n", "test.txt:1: bad value '1.5' for kind"},
        {"object Item permanent=256\n", "test.txt:1: bad value '256' for permanent"},
        {"object EgyptianFlamer\n", "test.txt:1: the record of EgyptianFlamer is not known to the writer"},
        {"tile B Wall\n", "test.txt:1: mask=alpha reads the tile's picture"},
        {"tile B Wall mask=solid\ntile B Other mask=none\n", "test.txt:2: tile 'B' given twice"},
        {"tile .. Wall mask=solid\n", "test.txt:1: a tile is named by one character other than '.'"},
        {"map\nend\nmap\nend\n", "test.txt:3: 'map' given twice"},
        {"object InfoBarTriggerObject message=\"open\n", "test.txt:1: a quote is not closed"},
        {"camera 1.5 0\n", "test.txt:1: 'camera' takes two whole numbers"},
        {"theme jungle\n", "test.txt:1: unknown theme 'jungle'"},
        {"trailer enemies=many\n", "test.txt:1: bad value 'many' for enemies"},
    };
    for (const Case& c : cases)
    {
        LevelFileContents level;
        std::string error;
        EXPECT_FALSE(Compile(c.source, level, &error)) << c.source;
        // Only the start of the error is compared, so a message in the table may leave out its
        // tail.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.source;
    }
}

TEST(LevelWriter, TilesComeFromThePackWithMasksFromTheirAlpha)
{
    TempFolder folder;
    PackPicture half(64, 64, 0x00000000u);
    // A mask cell covers 2 x 2 pixels of the 64 x 64 tile, so opaque from y 40 means solid from
    // cell row 20.
    half.FillRect(0, 40, 64, 64, 0xFF808080u); // opaque from y 40 down
    // This pixel lies in cell (2, 5), which the loop below expects to stay empty; together with
    // the next one it fixes the threshold between 127 and 128.
    half.At(5, 10) = 0x7F808080u;               // alpha 127: not solid
    half.At(7, 13) = 0x80808080u;               // alpha 128: its cell (3, 6) is
    CSpritePackWriter writer;
    writer.Add(OneFrameSprite("Half", half));
    // Three pixels reach into cell 1, which covers pixels 2 and 3. One solid pixel is enough for a
    // cell, so cells 0 and 1 are solid both ways and the rest is empty.
    writer.Add(OneFrameSprite("Small", PackPicture(3, 3, 0xFF000000u)));
    ASSERT_TRUE(writer.Write(folder.File("pack.kvt")));
    DebugOutputCapture quiet;
    KSVISpritePack pack(false);
    ASSERT_TRUE(pack.Open(folder.File("pack.kvt").c_str(), "rb"));

    LevelFileContents level;
    std::string error;
    // The first and the third tile use the same picture; mask=none must leave the third empty
    // whatever the alpha says.
    ASSERT_TRUE(Compile("tile H Half\ntile S Small\ntile N Half mask=none\n", level, &error, &pack)) << error;
    for (int cx = 0; cx < 32; ++cx)
        for (int cy = 0; cy < 32; ++cy)
        {
            // The mask is stored column by column, unlike the map: cell (3, 6) is at 3 x 32 + 6 =
            // 102. Swapping the two would turn the mask on its side.
            const size_t at = static_cast<size_t>(cx * 32 + cy);
            EXPECT_EQ(level.definitions[0].mask[at], cy >= 20 || (cx == 3 && cy == 6) ? 1 : 0) << cx << ", " << cy;
            // A picture smaller than the tile is solid where it has pixels.
            EXPECT_EQ(level.definitions[1].mask[at], cx < 2 && cy < 2 ? 1 : 0) << cx << ", " << cy;
            EXPECT_EQ(level.definitions[2].mask[at], 0);
        }
    EXPECT_FALSE(Compile("theme 0\ntile H Halves\n", level, &error, &pack));
    EXPECT_EQ(error, "test.txt:2: the sprite pack has no tile 'Halves'");
}

TEST(LevelWriter, TheDemoPillarIsSolidOnlyWhereItStands)
{
    DebugOutputCapture quiet;
    KSVISpritePack pack(false);
    // This test reads the pack of the built demo data, so that has to exist before the run; the
    // message tells where it was looked for.
    ASSERT_TRUE(pack.Open(DemoPackPath().c_str(), "rb")) << "no demo data at " << DemoPackPath();
    LevelFileContents level;
    std::string error;
    ASSERT_TRUE(Compile("tile P Eg_TilePillar\ntile B Eg_TileBlock\n", level, &error, &pack)) << error;
    // The pillar stands from x 16 to 47, the whole height.
    for (int cx = 0; cx < 32; ++cx)
        for (int cy = 0; cy < 32; ++cy)
        {
            // Cells are two pixels wide, so the columns 8 to 23 cover x 16 to 47.
            EXPECT_EQ(level.definitions[0].mask[static_cast<size_t>(cx * 32 + cy)], cx >= 8 && cx < 24 ? 1 : 0)
                << cx << ", " << cy;
            EXPECT_EQ(level.definitions[1].mask[static_cast<size_t>(cx * 32 + cy)], 1);
        }
}

TEST(LevelTypes, ClassFieldsDecodeToTheirNamesAndRefuseBytesThatDoNotFit)
{
    const LevelTypeInfo* trigger = FindLevelType("InfoBarTriggerObject");
    ASSERT_NE(trigger, nullptr);
    std::vector<uint8_t> bytes;
    std::string error;
    // Two of the six fields are given, and the encoder fills in the others, so the decoder below
    // lists all six in their stored order. The message comes back quoted and escaped, the way a
    // source would write it.
    ASSERT_TRUE(EncodeClassFields(*trigger, {{"message", "say \"hi\""}, {"pointY", "0.1"}}, bytes, error)) << error;
    std::vector<std::pair<std::string, std::string>> fields;
    ASSERT_TRUE(DecodeClassFields(*trigger, bytes, fields));
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"message", "\"say \\\"hi\\\"\""},
                                                                        {"modal", "0"},
                                                                        {"radius", "64"},
                                                                        {"hasPoint", "0"},
                                                                        {"pointX", "0"},
                                                                        {"pointY", "0.1"}}));
    // One byte left over is enough for a refusal: the fields must use up the record exactly.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeClassFields(*trigger, longer, fields));
    // Cuts the record at each length from 0 to one byte short, so the end falls inside each field
    // and between them.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(DecodeClassFields(*trigger, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), fields))
            << cut;

    const LevelTypeInfo* flier = FindLevelType(45);
    // The null check comes first in the condition, so className is read only when the type was
    // found.
    ASSERT_TRUE(flier && std::string(flier->className) == "UndergroundScanner");
    // The vector still holds the trigger's record; the encoder must replace it, or the decoding
    // below would find bytes that do not fit.
    ASSERT_TRUE(EncodeClassFields(*flier, {{"patrol", "1,2;3.5,-4"}}, bytes, error));
    ASSERT_TRUE(DecodeClassFields(*flier, bytes, fields));
    // The count claims 2^30 points while the bytes hold one. At 8 bytes a point that is 2^33,
    // which wraps to 0 in 32 bits, so a check by such a product would let it pass.
    EXPECT_EQ(fields[0].second, "1,2;3.5,-4");
    // A count the bytes can't hold.
    EXPECT_FALSE(DecodeClassFields(*flier, HandBytes().I(1 << 30).F(1).F(2).bytes, fields));
    EXPECT_EQ(FindLevelType(57), nullptr);
    // The count agrees with ids from 0 to 62 that leave out 57.
    EXPECT_EQ(LevelTypes().size(), 62u);
}
