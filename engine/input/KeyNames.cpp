/*
 * Translates keyboard scan codes into display names and into characters. Both lookups check the
 * code's range, then index a 256-entry table that is built on the first call and not changed
 * afterwards. The name table is spread out from a sparse list, and the character table is filled
 * from strings that follow runs of neighbouring codes. Letters are stored once as capitals and
 * lowered on request, while other keys have separate plain and shifted entries.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cstdint>

namespace
{
constexpr int KeyCount = 256;

struct KeyName
{
    // A byte can't exceed 255, so an entry of the list can't index outside the name table.
    uint8_t code;
    const char* name;
};

// Escape (code 1) is named "Space", in mixed case unlike the space bar's
// "SPACE": the name the controls dialog has always shown for it.
constexpr KeyName KeyNames[] = {
    {1, "Space"},        {2, "1"},           {3, "2"},           {4, "3"},           {5, "4"},
    {6, "5"},            {7, "6"},           {8, "7"},           {9, "8"},           {10, "9"},
    {11, "0"},           {12, "MINUS"},      {13, "EQUALS"},     {14, "BACK"},       {15, "TAB"},
    {16, "Q"},           {17, "W"},          {18, "E"},          {19, "R"},          {20, "T"},
    {21, "Y"},           {22, "U"},          {23, "I"},          {24, "O"},          {25, "P"},
    {26, "LBRACKET"},    {27, "RBRACKET"},   {28, "RETURN"},     {29, "LCONTROL"},   {30, "A"},
    {31, "S"},           {32, "D"},          {33, "F"},          {34, "G"},          {35, "H"},
    {36, "J"},           {37, "K"},          {38, "L"},          {39, "SEMICOLON"},  {40, "APOSTROPHE"},
    {41, "GRAVE"},       {42, "LSHIFT"},     {43, "BACKSLASH"},  {44, "Z"},          {45, "X"},
    {46, "C"},           {47, "V"},          {48, "B"},          {49, "N"},          {50, "M"},
    {51, "COMMA"},       {52, "PERIOD"},     {53, "SLASH"},      {54, "RSHIFT"},     {55, "MULTIPLY"},
    {56, "LMENU"},       {57, "SPACE"},      {58, "CAPITAL"},    {59, "F1"},         {60, "F2"},
    {61, "F3"},          {62, "F4"},         {63, "F5"},         {64, "F6"},         {65, "F7"},
    {66, "F8"},          {67, "F9"},         {68, "F10"},        {69, "NUMLOCK"},    {70, "SCROLL"},
    {71, "NUMPAD7"},     {72, "NUMPAD8"},    {73, "NUMPAD9"},    {74, "SUBTRACT"},   {75, "NUMPAD4"},
    {76, "NUMPAD5"},     {77, "NUMPAD6"},    {78, "ADD"},        {79, "NUMPAD1"},    {80, "NUMPAD2"},
    {81, "NUMPAD3"},     {82, "NUMPAD0"},    {83, "DECIMAL"},    {86, "OEM_102"},    {87, "F11"},
    {88, "F12"},         {100, "F13"},       {101, "F14"},       {102, "F15"},       {112, "KANA"},
    {115, "ABNT_C1"},    {121, "CONVERT"},   {123, "NOCONVERT"}, {125, "YEN"},       {126, "ABNT_C2"},
    {141, "NUMPADEQUAL"}, {144, "PREVTRACK"}, {145, "AT"},       {146, "COLON"},     {147, "UNDERLINE"},
    {148, "KANJI"},      {149, "STOP"},      {150, "AX"},        {151, "UNLABELED"}, {153, "NEXTTRACK"},
    {156, "NUMPADENTER"}, {157, "RCONTROL"}, {160, "MUTE"},      {161, "CALCULATOR"}, {162, "PLAYPAUSE"},
    {164, "MEDIASTOP"},  {174, "VOLUMEDOWN"}, {176, "VOLUMEUP"}, {178, "WEBHOME"},   {179, "NUMPADCOMMA"},
    {181, "DIVIDE"},     {183, "SYSRQ"},     {184, "RMENU"},     {197, "PAUSE"},     {199, "HOME"},
    {200, "UP"},         {201, "PRIOR"},     {203, "LEFT"},      {205, "RIGHT"},     {207, "END"},
    {208, "DOWN"},       {209, "NEXT"},      {210, "INSERT"},    {211, "DELETE"},    {219, "LWIN"},
    {220, "RWIN"},       {221, "APPS"},      {222, "POWER"},     {223, "SLEEP"},     {227, "WAKE"},
    {229, "WEBSEARCH"},  {230, "WEBFAVORITE"}, {231, "WEBREFRESH"}, {232, "WEBSTOP"}, {233, "WEBFORWARD"},
    {234, "WEBBACK"},    {235, "MYCOMPUTER"}, {236, "MAIL"},     {237, "MEDIASELECT"},
};

// The two halves of a US keyboard's keys.  Letters are stored as capitals.
struct KeyCharacters
{
    // A zero in either half means the key has no character there.
    std::array<char, KeyCount> plain{};
    std::array<char, KeyCount> shifted{};
};

KeyCharacters MakeKeyCharacters()
{
    KeyCharacters table;
    // Writes one run of consecutive codes, with the length set by the plain string. The shifted
    // string must be at least as long, with its characters lined up under the plain ones; null
    // leaves the run's shifted entries at 0.
    auto row = [&table](int first, const char* plain, const char* shifted) {
        for (int i = 0; plain[i]; ++i)
        {
            table.plain[first + i] = plain[i];
            if (shifted)
                table.shifted[first + i] = shifted[i];
        }
    };
    row(2, "1234567890-=", "!@#$%^&*()_+");
    // The ten letters take codes 16 to 25, so ten fillers bring '{' to code 26, beside '['.
    row(16, "QWERTYUIOP[]", "          {}");
    row(30, "ASDFGHJKL;'`", "         :\"~");
    row(43, "\\ZXCVBNM,./", "|       <>?");
    // With no shifted entry the space bar falls back to its plain character, so it gives a space
    // with or without Shift.
    row(57, " ", nullptr);
    row(71, "789", nullptr);
    row(75, "456", nullptr);
    // The keypad's 0 has code 82, right after its 3 at 81, so it ends this run.
    row(79, "1230", nullptr);
    // The letters' places in the shifted rows above are only fillers.
    for (char& c : table.shifted)
    {
        // KeyToChar takes 0 as the sign that a key has no shifted character. A real space can't be
        // put in a shifted row, as it would be wiped here.
        if (c == ' ')
            c = 0;
    }
    return table;
}

const std::array<const char*, KeyCount>& NameTable()
{
    static const std::array<const char*, KeyCount> table = [] {
        std::array<const char*, KeyCount> names;
        // Codes missing from the list keep this empty string, so GetKeyName needs no null test.
        // Left to default values, the gaps would be null.
        names.fill("");
        for (const KeyName& entry : KeyNames)
            names[entry.code] = entry.name;
        return names;
    }();
    return table;
}

const KeyCharacters& CharacterTable()
{
    static const KeyCharacters table = MakeKeyCharacters();
    return table;
}

bool IsKeyCode(int code)
{
    return code >= 0 && code < KeyCount;
}
} // namespace

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* GetKeyName(int code)
{
    return IsKeyCode(code) ? NameTable()[code] : "";
}

char KeyToChar(int code, int flags)
{
    if (!IsKeyCode(code))
        return 0;
    const KeyCharacters& table = CharacterTable();
    char plain = table.plain[code];
    // The flag is the reverse of what one might expect: a set bit means no Shift.
    bool unshifted = (flags & 1) != 0;
    // Letters are settled before the shifted table is looked at. Code 30 gives 'A' with flags 0
    // and 'a' (65 + 32) with flags 1.
    if (plain >= 'A' && plain <= 'Z')
        return unshifted ? static_cast<char>(plain + 32) : plain;
    if (unshifted)
        return plain;
    char shifted = table.shifted[code];
    // Code 3 gives '@' with flags 0 and '2' with flags 1; keypad code 71 has no shifted entry and
    // gives '7' for both.
    return shifted ? shifted : plain;
}
