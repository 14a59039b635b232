/*
 * Checks the lookup from a key code to its name and to the character it types. Fixed tables pin
 * down chosen codes, and two sweeps over codes 0 to 255 compare the lookups with each other and
 * count the names. Codes outside that range must give an empty name or character 0.
 */
#include "engine/input/KeyNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
struct CharCase
{
    int code;
    // Bit 0 set means no shift: code 30 gives 'a' with 1 and 'A' with 0. The other bits are
    // ignored, so code 3 gives '@' with 2 and '2' with 3.
    int flags;
    char expected;
};

TEST(KeyNames, KeyToCharByShiftState)
{
    const CharCase cases[] = {
        {30, 1, 'a'},  {30, 0, 'A'},  {50, 1, 'm'},  {16, 0, 'Q'},  {2, 0, '!'},   {2, 1, '1'},   {3, 0, '@'},
        {11, 0, ')'},  {11, 1, '0'},  {12, 0, '_'},  {13, 1, '='},  {26, 0, '{'},  {27, 1, ']'},  {39, 0, ':'},
        {40, 0, '"'},  {40, 1, '\''}, {41, 0, '~'},  {41, 1, '`'},  {43, 0, '|'},  {43, 1, '\\'}, {51, 0, '<'},
        {52, 1, '.'},  {53, 0, '?'},  {53, 1, '/'},  {57, 0, ' '},  {57, 1, ' '},  {71, 0, '7'},  {71, 1, '7'},
        {82, 0, '0'},  {81, 0, '3'},  {1, 0, 0},     {14, 0, 0},    {28, 1, 0},    {74, 0, 0},    {181, 0, 0},
        {3, 2, '@'},   {3, 3, '2'},   {-1, 0, 0},    {256, 1, 0},   {100000, 0, 0},
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(KeyToChar(c.code, c.flags), c.expected) << "code " << c.code << " flags " << c.flags;
}

TEST(KeyNames, EveryLetterKeyGivesItsNameInBothCases)
{
    // Counted so that the loop cannot pass by finding no letter names at all.
    int letters = 0;
    for (int code = 0; code < 256; ++code)
    {
        const char* name = GetKeyName(code);
        if (std::strlen(name) == 1 && name[0] >= 'A' && name[0] <= 'Z')
        {
            ++letters;
            EXPECT_EQ(KeyToChar(code, 0), name[0]);
            // In ASCII a lower-case letter lies 32 above its capital: 'A' is 65, 'a' is 97.
            EXPECT_EQ(KeyToChar(code, 1), name[0] + 32);
        }
    }
    EXPECT_EQ(letters, 26);
}

TEST(KeyNames, NamesOfTheTable)
{
    const std::pair<int, const char*> cases[] = {
        {161, "CALCULATOR"}, {162, "PLAYPAUSE"},    {142, ""},         {1, "Space"},     {57, "SPACE"},
        {181, "DIVIDE"},     {230, "WEBFAVORITE"},  {141, "NUMPADEQUAL"}, {156, "NUMPADENTER"}, {197, "PAUSE"},
        {200, "UP"},         {29, "LCONTROL"},      {0, ""},           {255, ""},        {84, ""},
        {237, "MEDIASELECT"}, {-1, ""},             {256, ""},         {70000, ""},
    };
    for (const auto& [code, name] : cases)
    {
        // An unnamed code gives "", never null; callers such as the sweeps pass the result
        // straight to strlen.
        ASSERT_NE(GetKeyName(code), nullptr) << code;
        EXPECT_STREQ(GetKeyName(code), name) << code;
    }
}

TEST(KeyNames, TheTableHoldsItsHundredAndFortyFourNamesOfElevenCharactersAtMost)
{
    int named = 0;
    for (int code = 0; code < 256; ++code)
    {
        size_t length = std::strlen(GetKeyName(code));
        EXPECT_LE(length, 11u) << code;
        named += length > 0 ? 1 : 0;
    }
    EXPECT_EQ(named, 144);
}
} // namespace
