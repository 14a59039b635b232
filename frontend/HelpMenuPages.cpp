/*
 * Builds the help's pages as plain data, which the help dialog later draws relative to its frame.
 * Each page has a function that makes calls to a PageWriter, and the writer turns them into
 * entries in the page's lists of texts, icons and pictures, applying the shared margins and
 * spacing. WritePages runs these functions in page order, and GetHelpPage does so once, on its
 * first call, then hands out references to the stored result. Nothing is measured or wrapped here:
 * line breaks and vertical positions are set by hand.
 */
#include "frontend/HelpMenuPages.h"

#include <array>
#include <initializer_list>

namespace
{
constexpr int32_t LeftAligned = 0;
constexpr int32_t RightAligned = 1;
constexpr int32_t Centred = 2;
// The page functions count on this step when they choose where the next block begins, so another
// value would make blocks overlap or drift apart.
constexpr int32_t LineSpacing = 15;
constexpr int32_t MarginX = 45;
// An item entry: its picture at the margin, its name and lines after it.
constexpr int32_t EntryTextX = 73;
// Lowers the picture against the first text line beside it: an entry at 66 has its picture at 76.
constexpr int32_t IconDropY = 10;
// A name in the type table stands as far right of its picture.
constexpr int32_t TableNameGap = EntryTextX - MarginX;

// Writes one page: the layout rules of the help in one place, the page's
// content as a list of calls.
class PageWriter
{
public:
    // Keeps a reference and not a copy, so the page has to outlive the writer. WritePages creates
    // one writer for each page.
    explicit PageWriter(HelpPage& page) : m_page(page) {}

    void Heading(int32_t y, const char* text) { Text(MarginX, y, HelpOrange, LeftAligned, text); }
    // White lines at the margin, one under the other.
    void Lines(int32_t y, std::initializer_list<const char*> lines) { _Lines(MarginX, y, lines); }
    // An item's picture, its name in orange, and its lines under the name.
    void Entry(int32_t y, int32_t item, const char* name, std::initializer_list<const char*> lines)
    {
        // For y = 66 the picture stands at 45, 76, the name at 73, 66, and the lines at 81, 96,
        // 111 and so on. An entry with n lines thus takes 15 * (n + 1) pixels, which is the figure
        // to use when placing the next one.
        Icon(MarginX, y + IconDropY, item);
        Text(EntryTextX, y, HelpOrange, LeftAligned, name);
        _Lines(EntryTextX, y + LineSpacing, lines);
    }
    // An entry without a name line: its lines begin beside the picture.
    void UnnamedEntry(int32_t y, int32_t item, std::initializer_list<const char*> lines)
    {
        Icon(MarginX, y + IconDropY, item);
        // Starts at y itself and not one line lower, since no name takes up the first line.
        _Lines(EntryTextX, y, lines);
    }
    // A cell of the type table: the picture, the name in white after it.
    void TableCell(int32_t x, int32_t y, int32_t item, const char* name)
    {
        Icon(x, y + IconDropY, item);
        // The gap is 73 - 45 = 28, so a cell in the column at 268 has its name at 296.
        Text(x + TableNameGap, y, HelpWhite, LeftAligned, name);
    }
    // The x is the middle of the text and not its left edge, unlike in the calls for headings and
    // lines.
    void Caption(int32_t x, int32_t y, const char* text) { Text(x, y, HelpGrey, Centred, text); }
    void Text(int32_t x, int32_t y, uint32_t colour, int32_t alignment, const char* text)
    {
        // Headings, names, lines and captions all end up here. The help dialog draws them in the
        // order they were added, and before the icons and pictures, so a picture placed over a
        // text would cover it.
        m_page.texts.push_back({x, y, colour, alignment, text});
    }
    void Icon(int32_t x, int32_t y, int32_t item) { m_page.icons.push_back({x, y, item}); }
    void Picture(HelpSprite sprite, int32_t frame, int32_t x, int32_t y, float scaleX = 1.0f, float scaleY = 1.0f)
    {
        // The values follow the order of HelpPicture's fields. The angle stays 0 and the source
        // rectangle empty, because the dialog draws these pictures whole and upright.
        m_page.pictures.push_back({sprite, frame, x, y, scaleX, scaleY, 0.0f, {}});
    }
    void Shot(int32_t x, int32_t y, float angle)
    {
        // Only place and angle matter here: the dialog draws shots with a centre and scale of its
        // own, so the two scales of 1 have no effect.
        m_page.pictures.push_back({HelpSprite::Shot, 0, x, y, 1.0f, 1.0f, angle, {}});
    }
    void Cutout(HelpSprite sprite, int32_t x, int32_t y, platform::Rect source)
    {
        // The rectangle picks the part of frame 0 to show. The dialog passes it to DrawRect
        // together with the place and leaves the scales and the angle unread.
        m_page.pictures.push_back({sprite, 0, x, y, 1.0f, 1.0f, 0.0f, source});
    }

private:
    void _Lines(int32_t x, int32_t y, std::initializer_list<const char*> lines)
    {
        // Every string is one line on the screen. y is a local copy that moves on by 15, so the
        // caller has to work out for itself where the block ends.
        for (const char* line : lines)
        {
            Text(x, y, HelpWhite, LeftAligned, line);
            y += LineSpacing;
        }
    }

    HelpPage& m_page;
};

void OverviewPage(PageWriter& p)
{
    p.Heading(26, "Game Overview:");
    p.Lines(56, {"Crestwing is a new generation of scrolling space shooter game."});
    // Five lines from 86 end at 146, and the next block starts at 176, which leaves the line at
    // 161 empty. A line added here would fill that gap, and a second one would run into the next
    // block.
    p.Lines(86, {
                    "You fly a lone fighter through the levels of three worlds: the Egyptian desert, deep",
                    "space and the caves underground. A level is won by towing its hatch to the vortex",
                    "hole, which the hatch closes, or by destroying the boss that guards the world.",
                    "Enemy units, mines, gates, crushers and swinging pendulums stand in your way; what",
                    "you destroy may leave weapons and other items behind, collected by flying over them.",
                });
    p.Lines(176, {
                     "Your ship has hull points, shield points and a few lives. The shield takes the hits",
                     "first, and when the hull is gone a life is lost. After each level the statistics show",
                     "your rank and score, and the world map shows the way to the next level.",
                 });
    p.Heading(251, "How to play: Spaceship Controls");
    p.Lines(281, {
                     "The ship turns left and right and thrusts forward and backward. With gravity switched",
                     "on in the settings it is pulled down all the time, so keep the engines busy.",
                     "Keyboard: the arrow keys turn and thrust; every key can be changed in the settings.",
                     "Mouse: the ship turns towards the pointer and flies on when the pointer is far from",
                     "it; the left button fires, the right button thrusts backward. Joystick: stick and buttons.",
                 });
    // Turning: the ship between two curved arrows.  Thrust: between an
    // arrow up and the same arrow upside down.
    p.Picture(HelpSprite::Ship, 6, 227, 432);
    p.Picture(HelpSprite::RotateArrow, 0, 250, 381);
    // The horizontal scale of -1 mirrors the right-turn arrow into a left-turn one, so a single
    // sprite serves both sides of the ship at 227.
    p.Picture(HelpSprite::RotateArrow, 0, 199, 381, -1.0f, 1.0f);
    p.Picture(HelpSprite::Ship, 6, 457, 432);
    p.Picture(HelpSprite::UpArrow, 0, 435, 366);
    p.Picture(HelpSprite::UpArrow, 0, 435, 501, 1.0f, -1.0f);
}

void UpgradesPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon Categories and Upgrades");
    p.Lines(56, {
                    "Your ship carries three kinds of weapons. Primary weapons fire for as long as you hold",
                    "the fire key, and the number keys choose among those you have found.",
                    "There are five upgrades for each primary weapons. With each upgrade, the weapon will",
                    "fire more shots at once, as the pictures below show. Upgrades wear off with time.",
                    "Secondary weapons fire together with the primary one and use up their ammunition.",
                    "Items are used one at a time with their own key; the next-item key picks the next.",
                });
    // One upgrade: one gun, one shot.  Five upgrades: a fan of five.
    p.Picture(HelpSprite::Ship, 0, 141, 226);
    // The left half of the comparison: ship, gun and shot of a single upgrade. Ship and gun share
    // x = 141, which puts the gun's picture right under the ship.
    p.Icon(141, 341, 0);
    p.Shot(241, 218, 1.57079f);
    p.Picture(HelpSprite::Ship, 0, 488, 226);
    // The guns stand at 408, 448, 488, 528 and 568, so the middle one is under the second ship at
    // 488.
    for (int32_t k = 0; k < 5; ++k)
        p.Icon(408 + 40 * k, 341, 0);
    // The middle shot has the same angle as the single one on the left, about a quarter turn in
    // radians. The others form pairs around it: 0.3 away in angle and 40 pixels up or down, then
    // 0.6 and 70 pixels, each pair standing 20 pixels further back. A change to one shot needs the
    // mirrored change to its partner to keep the fan even.
    p.Shot(588, 218, 1.57079f);
    p.Shot(568, 258, 1.27079f);
    p.Shot(568, 178, 1.87079f);
    p.Shot(548, 288, 0.97079f);
    p.Shot(548, 148, 2.17079f);
    p.Lines(375, {
                     "Collecting a primary weapon you already have upgrades it; a better one than the",
                     "weapon in use is taken into use at once. Collecting a secondary weapon or an item",
                     "you already have adds to its ammunition.",
                 });
}

void TypesPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Types");
    p.Lines(56, {"The weapons and items you can find, left by enemy units or lying in the levels."});
    // Shared by the column titles, the table and the miscellaneous items below, so a column moves
    // as a whole.
    const int32_t columns[3] = {45, 268, 471};
    p.Text(columns[0], 91, HelpOrange, LeftAligned, "Primary Weapons");
    p.Text(columns[1], 91, HelpOrange, LeftAligned, "Secondary Weapons");
    p.Text(columns[2], 91, HelpOrange, LeftAligned, "Items");
    struct Cell
    {
        int32_t item; // -1: an empty cell
        const char* name;
    };
    // The number picks the animated picture in the help dialog and the name is free text beside
    // it, so the two have to be kept matching by hand. The third column does not run in numeric
    // order.
    const Cell rows[7][3] = {
        {{0, "Basic Guns"}, {7, "Missiles"}, {16, "Mines Pack"}},
        {{1, "Plasma Turrets"}, {8, "HeatSeeking Missiles"}, {17, "Rockets Pack"}},
        {{2, "Laser Turrets"}, {9, "HeatSeeking Nukes"}, {14, "Lightning Ball"}},
        {{3, "Laser Cannon"}, {10, "Laser-Guided Missiles"}, {13, "Nuclear Bomb"}},
        {{4, "Proton Cannon"}, {11, "Electric Tesla Charge"}, {15, "Armageddon Wave"}},
        {{5, "Sonic Pulser"}, {12, "Fire Balls"}, {-1, nullptr}},
        {{6, "Guided-Laser Cannon"}, {-1, nullptr}, {-1, nullptr}},
    };
    // Rows are 35 pixels apart, from 116 down to 116 + 210 = 326, above the next title at 386. An
    // empty cell is passed over before its null name is used.
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t column = 0; column < 3; ++column)
            if (rows[row][column].item >= 0)
                p.TableCell(columns[column], 116 + 35 * row, rows[row][column].item, rows[row][column].name);
    p.Text(MarginX, 386, HelpOrange, LeftAligned, "Miscellaneous Items");
    // Repeats the table's measures: the first row is 25 pixels under its title, as 116 is under
    // 91, and the second is 35 further down.
    p.TableCell(columns[0], 411, 18, "Power Upgrade");
    p.TableCell(columns[1], 411, 19, "Shields Upgrade");
    p.TableCell(columns[2], 411, 20, "Undistructable Shield");
    p.TableCell(columns[0], 446, 21, "One Up");
    p.TableCell(columns[1], 446, 22, "Score Up");
}

void PrimaryDetailsPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Information Details");
    // Entries are 80 pixels apart on this page. A name and three lines take 60, which leaves 20
    // free; a fourth line would still fit but leave only 5.
    p.Entry(66, 0, "Basic Guns",
            {
                "The gun every ship starts with: quick, light shots straight ahead.",
                "Upgrades add more barrels, up to a fan of five shots.",
                "It needs no ammunition and never runs out.",
            });
    p.Entry(146, 1, "Plasma Turrets",
            {
                "Fires glowing plasma bolts that hit harder than the basic gun.",
                "Upgrades add more turrets and a faster rate of fire.",
                "A good all-round weapon against fliers and ground units.",
            });
    p.Entry(226, 2, "Laser Turrets",
            {
                "Twin turrets fire fast laser bolts in changing patterns.",
                "Upgrades widen the pattern and add more bolts.",
                "Best at clearing swarms of small enemy units.",
            });
    p.Entry(306, 3, "Laser Cannons",
            {
                "Casts a ray that strikes at once along its whole length.",
                "Upgraded rays grow wider and pierce everything up to a wall.",
                "Short bursts; the ray fades a moment after each shot.",
            });
    p.Entry(386, 4, "Proton Cannons",
            {
                "Fires proton charges that home in on the nearest enemy.",
                "Upgrades add more charges to every shot.",
                "Useful when enemies hide behind walls and corners.",
            });
}

void WeaponDetailsPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Information Details (Page 2)");
    // Four lines and a name take 75 pixels, so the next entry at 161 follows after a gap of 20.
    // The last entry comes after a wider gap of 35: 256 + 75 + 35 = 366.
    p.Entry(66, 5, "Sonic Pulser",
            {
                "Sends out sound waves that grow as they travel.",
                "A wave strikes the enemies it meets on its way.",
                "Upgrades send more waves at once, in a wider spread.",
                "Strongest against groups of enemies close together.",
            });
    p.Entry(161, 6, "Guided Lasers",
            {
                "Narrow laser rays that lock on to the nearest enemy in range.",
                "You only need to fly near your targets, not to aim at them.",
                "Upgrades fire more rays at once, each at its own target.",
                "Rays stop at the first enemy they strike.",
            });
    p.Entry(256, 7, "Missiles Pods",
            {
                "Missile Pods fires two black powder-headed missiles at air and ground targets.",
                "The missiles fly straight ahead and explode on impact.",
                "Every launch uses up ammunition.",
                "Collect more missiles to fill the pod up again.",
            });
    p.Entry(366, 8, "Heat-Seeking Missiles Pods",
            {
                "Fires pairs of missiles that turn towards the nearest enemy.",
                "Fire them and forget them; they find their targets alone.",
                "Every launch uses up ammunition.",
            });
}

void MissileDetailsPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Information Details (Page 3)");
    // Here the gap is 35 throughout, and the steps differ with the number of lines: three lines
    // take 60 and lead to 161, four take 75 and lead from 161 to 271.
    p.Entry(66, 9, "Heat-Seeking Nuke Missiles Pods",
            {
                "Heat-seeking missiles with nuclear heads: slower, but devastating.",
                "Each blast destroys small units all around the point of impact.",
                "Save them for the strongest enemies.",
            });
    p.Entry(161, 10, "Laser-Guided Missiles",
            {
                "A laser sight marks the point ahead of your ship.",
                "The missiles fly to the point the sight marks.",
                "Turn the ship to steer the missiles to their target.",
                "Good against targets hidden behind walls.",
            });
    p.Entry(271, 11, "Electric Tesla Charger",
            {
                "Charges the air around your ship with lightning.",
                "The lightning jumps from one enemy to the next.",
                "It needs no aim, but it reaches only nearby enemies.",
                "Every discharge uses up ammunition.",
            });
    p.Entry(381, 12, "Fire Balls Cannon",
            {
                "Throws heavy balls of fire that fall and bounce off the ground.",
                "Good against ground units below your ship.",
            });
}

void ItemDetailsPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Information Details (Page 4)");
    // The longest entry of the page, with five lines: 66 + 90 + 35 = 191 is where the next one
    // starts. The following entries keep the same gap of 35.
    p.Entry(66, 16, "Mines Pack",
            {
                "Mines are a defensive weapon, best used as part of a careful",
                "strategy. When used, the ship releases three mines, which will float in space. It",
                "is best to drop them in the path of enemy units that follow you.",
                "The mines seek out enemies that come near them and explode.",
                "Drop them and fly on; they do the rest.",
            });
    // Only two lines, so the entry ends after 45 pixels and the next begins at 191 + 45 + 35 =
    // 271.
    p.Entry(191, 17, "Missiles Pack",
            {
                "When used, the pack launches a fan of small missiles around the ship: a",
                "group of five explosive head missiles that will clean a small area of enemy units.",
            });
    p.Entry(271, 14, "Lightning Ball",
            {
                "Sends out slow balls of electric energy ahead of the ship.",
                "Each ball zaps the enemies around it as it travels.",
                "A ball can strike up to five enemies at a time.",
                "Use it when you are surrounded.",
            });
    p.Entry(381, 13, "Nuclear Bomb",
            {
                "Drops one nuclear bomb below your ship.",
                "Its blast destroys everything in a wide area.",
                "Drop it over groups of ground units and fly away.",
                "Each bomb you carry can be dropped once.",
            });
}

void HatchPage(PageWriter& p)
{
    p.Heading(26, "How to play: Weapon and Item Information Details (Page 5)");
    // The first line already names the item, so no orange name is written above it.
    p.UnnamedEntry(66, 15,
                   {
                       "The Armageddon Wave is the most powerful item of all: when used, it first draws",
                       "in and then blows a ring of energy out from the ship that destroys every enemy",
                       "unit it reaches, however strong. Keep it for the moments when nothing else",
                       "will save you; each use costs one of the waves you carry.",
                   });
    p.Heading(171, "How to play: World Objects (Page 1)");
    // Six lines from 201 end at 276, well above the pictures at 363, so this block can grow by a
    // few lines without touching them.
    p.Lines(201, {
                     "Many levels hold a hatch and a vortex hole. Fly close to the hatch to catch it on",
                     "your ship's tractor rope, then tow it through the level to the vortex hole.",
                     "The hatch is heavy: when its rope is taut it pulls your ship back, so fly with care.",
                     "Bring the hatch into the vortex hole: the hole swallows it, closes and the level ends.",
                     "You can release the hatch at any time with the drop-hatch key and pick it up again",
                     "a moment later. In the other levels the boss of the world must be destroyed instead.",
                 });
    // Hatch and hole share y = 363 but are drawn by different calls in the help dialog, so each
    // caption has its own offset from its picture's x: 43 to the right for the hatch, 6 to the
    // left for the hole.
    p.Cutout(HelpSprite::Hatch, 183, 363, {6, 13, 84, 45});
    p.Caption(226, 410, "Hatch");
    // The dialog replaces frame 0 with the animator's current frame, so the hole moves on the
    // page.
    p.Picture(HelpSprite::Hole, 0, 456, 363);
    p.Caption(450, 410, "Vortex Hole");
}

void GatesPage(PageWriter& p)
{
    p.Heading(26, "How to play: World Objects (Page 2)");
    p.Lines(56, {
                    "Gates close the way through many levels. A gate is opened by its buttons, which",
                    "may lie somewhere else in the level: shoot a button or touch it with the ship.",
                    "A button that is pressed shows its light, and its gate slides open.",
                    "The gate stays open only for a while and then closes again, so be quick.",
                    "Watch out for crushers and pendulums near the gates.",
                });
    // Both states of the button come from the same frame of one sprite. The rectangles share 193
    // and 242 and differ only in their second and fourth numbers, which select the unlit and the
    // lit picture.
    p.Cutout(HelpSprite::GateButton, 183, 163, {193, 48, 242, 81});
    p.Caption(206, 210, "Button OFF");
    p.Cutout(HelpSprite::GateButton, 456, 163, {193, 112, 242, 143});
    p.Caption(480, 210, "Button ON");
    p.Heading(240, "Default Keys:");
    // The keys of a fresh game, not the player's own bindings.
    const char* const keys[][2] = {
        {"Rotate Left:", "Left Arrow"},
        {"Rotate Right:", "Right Arrow"},
        {"Accelerate Forward:", "Up Arrow"},
        {"Accelerate Backward:", "Down Arrow"},
        {"Fire:", "Left Control"},
        {"Use Item:", "Space"},
        {"Release Hatch:", "Left Shift"},
        {"Next Item:", "TAB"},
        {"Select Weapon:", "1, 2, 3 ,4 ,5 ,6 ,7 Keys"},
    };
    // Nine rows from 270 in steps of 15, so the last one stands at 390.
    int32_t y = 270;
    for (const auto& key : keys)
    {
        // Descriptions end at 192 and key names begin at 222. Aligning the two towards each other
        // keeps a gap of 30 pixels between them, however long the words are.
        p.Text(192, y, HelpWhite, RightAligned, key[0]);
        p.Text(222, y, HelpGrey, LeftAligned, key[1]);
        y += LineSpacing;
    }
}

std::array<HelpPage, HelpPageCount> WritePages()
{
    std::array<HelpPage, HelpPageCount> pages;
    // The place in this list is the page number the reader turns to. The array has exactly
    // HelpPageCount places: with fewer functions the rest would be null and the loop below would
    // call them, while more would not compile. A new page therefore needs the constant and this
    // list changed together.
    void (*const writers[HelpPageCount])(PageWriter&) = {
        OverviewPage,       UpgradesPage,    TypesPage, PrimaryDetailsPage, WeaponDetailsPage,
        MissileDetailsPage, ItemDetailsPage, HatchPage, GatesPage,
    };
    for (int32_t i = 0; i < HelpPageCount; ++i)
    {
        // The writer fills the page in place through its reference, so nothing has to be copied
        // back after the call.
        PageWriter writer(pages[i]);
        writers[i](writer);
    }
    return pages;
}
} // namespace

const HelpPage& GetHelpPage(int32_t index)
{
    // Built on the first call and kept until the program ends, so a returned reference stays valid
    // and later calls only look the page up. The language makes sure that this initialisation
    // happens once.
    static const std::array<HelpPage, HelpPageCount> pages = WritePages();
    // An index out of range gives the nearest page: -3 leads to the first and 20 to the last. The
    // clamp comes before the cast, since a negative number would turn into a huge unsigned one.
    return pages[static_cast<size_t>(index < 0 ? 0 : index >= HelpPageCount ? HelpPageCount - 1 : index)];
}
