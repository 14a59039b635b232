/*
 * Checks the online high scores at three levels: reading a server's reply into 15 slots, merging
 * local scores into them, and the dialog's whole fetch and submit exchange with a scripted server
 * on loopback. The rows of ServerRows, scored from 15000 down to 1000, fix most of the expected
 * numbers. A dialog test names its server with Use, presses a button and lets AwaitExchange step
 * frames until m_busy falls. The request files the server leaves then show what was sent, and the
 * settings show what was stored.
 */
#include "frontend/MenuScreen.h"
#include "frontend/OnlineHighScoresMenu.h"
#include "tests/frontend/MenuHarness.h"
#include "tests/support/lib/LoopbackHttpServer.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Slots = OnlineScoreSlot[COnlineHighScoresMenu::SlotCount];
using Table = HighScoreEntry[CGameSettings::ScoreCount];

// slotID,name,score,date lines; slot i = ("srv%02d", 15000 - 1000 i).
std::vector<std::string> ServerRows()
{
    std::vector<std::string> rows;
    for (int i = 0; i < 15; ++i)
    {
        char row[64];
        // For i = 3 the row is "3,srv03,12000,2004-01-04"; slot 14 is the lowest, with 1000.
        std::snprintf(row, sizeof row, "%d,srv%02d,%d,2004-01-%02d", i, i, 15000 - 1000 * i, i + 1);
        rows.push_back(row);
    }
    return rows;
}

// The default head ends updateronline with a bare LF, which matters to the parser: a case below
// shows that CR LF there fails the reply.
std::string Reply(const std::vector<std::string>& rows, const std::string& head = "<HTML><BODY>\r\nupdateronline\n",
                  const std::string& tail = "</BODY></HTML>")
{
    std::string text = head;
    for (const std::string& row : rows)
        text += row + "\n";
    return text + tail;
}

std::string Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[20];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

// Entries past the given rows get the dotted placeholder name and a falling score: after two given
// rows, entry 2 scores 1000 * 13 = 13000. Such a score would beat many of the server's slots, so
// it is the name that must keep a placeholder from being submitted.
void Fill(Table& table, const std::vector<std::pair<const char*, int32_t>>& rows)
{
    for (int i = 0; i < 15; ++i)
    {
        std::snprintf(table[i].name, sizeof table[i].name, "%s", i < static_cast<int>(rows.size()) ? rows[i].first
                                                                                                     : "...................");
        table[i].score = i < static_cast<int>(rows.size()) ? rows[i].second : 1000 * (15 - i);
    }
}

TEST(OnlineReply, AWholeTableIsReadIntoTheSlots)
{
    Slots slots;
    ASSERT_TRUE(COnlineHighScoresMenu::ParseReply(Reply(ServerRows()).c_str(), slots));
    for (int i = 0; i < 15; ++i)
    {
        char name[8];
        std::snprintf(name, sizeof name, "srv%02d", i);
        EXPECT_STREQ(slots[i].name, name);
        EXPECT_EQ(slots[i].slotID, i);
        EXPECT_EQ(slots[i].score, 15000 - 1000 * i);
        // Parsing leaves the mark clear; MergeLocalScores sets it on the slots it takes.
        EXPECT_EQ(slots[i].changed, 0);
    }
    EXPECT_STREQ(slots[14].date, "2004-01-15");
}

TEST(OnlineReply, WhatFailsATryAndWhatIsReadLeniently)
{
    const std::vector<std::string> rows = ServerRows();
    // Puts one line in place of a good row, so that the other 14 cannot be the reason for a failed
    // parse.
    auto with = [&](int row, const std::string& line) {
        std::vector<std::string> changed = rows;
        changed[row] = line;
        return Reply(changed);
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool parses;
    };
    // The number cases stand on both sides of each limit: 27 zeros and 12345 make 32 characters
    // and fail, 26 zeros make 31 and pass; 2147483647 passes and 2147483648 fails. The NUL goes in
    // at offset 40, inside the first row, and since the parser receives a C string it sees nothing
    // after that point.
    const Case cases[] = {
        {"no <BODY>", "<HTML>oops</HTML>", false},
        {"<body> in lower case", Reply(rows, "<html><body>\r\nupdateronline\n"), false},
        {"updateronline with CR LF", Reply(rows, "<HTML><BODY>\r\nupdateronline\r\n"), false},
        {"14 lines", Reply({rows.begin(), rows.end() - 1}), false},
        {"an empty name", with(3, "3,,12000,2004-01-04"), false},
        {"an empty slotID", with(0, ",srv00,15000,2004-01-01"), false},
        {"an empty score", with(9, "9,srv09,,2004-01-10"), false},
        {"an empty date", with(2, "2,srv02,13000,"), false},
        {"a field missing", with(2, "2,srv02,13000"), false},
        {"score 0", with(5, "5,srv05,0,2004-01-06"), false},
        {"score abc", with(5, "5,srv05,abc,2004-01-06"), false},
        {"a negative score", with(5, "5,srv05,-7,2004-01-06"), false},
        {"a 40-digit score", with(0, "0,x," + std::string(40, '9') + ",d"), false},
        {"a score past int32", with(0, "0,x,2147483648,d"), false},
        {"a 32-character score", with(0, "0,x," + std::string(27, '0') + "12345,d"), false},
        {"the text ends at its NUL", Reply(rows).insert(40, 1, '\0'), false},
        {"no CR or LF before the marker", Reply(rows, "<BODY>updateronline\n"), true},
        {"text after the 15th line", Reply(rows, "<HTML><BODY>\r\nupdateronline\n", "junk,junk\n"), true},
        {"a 31-character score", with(0, "0,x," + std::string(26, '0') + "12345,d"), true},
        {"the largest int32", with(0, "0,x,2147483647,d"), true},
    };
    for (const Case& c : cases)
    {
        Slots slots;
        EXPECT_EQ(COnlineHighScoresMenu::ParseReply(c.text.c_str(), slots), c.parses) << c.what;
    }

    Slots slots;
    // The line breaks before the marker come in mixed order, and with an empty tail and the last
    // LF removed the text ends on the 15th row itself.
    std::string last = Reply(rows, "<HTML><BODY>\n\r\n\rupdateronline\n", "");
    last.pop_back();
    // Swaps the 13 characters of "0,srv00,15000" and keeps the row's date. The new row has a
    // signed slotID after a blank, a name of 40 letters, of which 19 and the NUL are kept, and a
    // score with blanks before it and letters after it.
    last.replace(last.find("0,srv00,15000"), 13, std::string(" +7,") + std::string(40, 'N') + ",  12345abc");
    ASSERT_TRUE(COnlineHighScoresMenu::ParseReply(last.c_str(), slots)) << "a last line without LF is read";
    EXPECT_EQ(slots[0].slotID, 7) << "atoi's leading blanks and sign";
    EXPECT_EQ(slots[0].score, 12345) << "trailing text ignored";
    EXPECT_EQ(std::string(slots[0].name), std::string(19, 'N')) << "a long name is cut to its field";
    EXPECT_STREQ(slots[14].date, "2004-01-15");
}

TEST(OnlineMerge, LocalScoresTakeTheLowestSlotsInTurn)
{
    const std::string today = "2024-05-01";
    Slots slots;
    ASSERT_TRUE(COnlineHighScoresMenu::ParseReply(Reply(ServerRows()).c_str(), slots));
    Table local;
    // ACE comes first in the local table yet ends in slot 13, while BOB below it takes slot 14.
    // The merge does not sort: 20000 then stands beneath slot 12 with its 3000, because a slot
    // keeps the server's slotID for the submission.
    Fill(local, {{"ACE", 20000}, {"BOB", 12500}});
    COnlineHighScoresMenu::MergeLocalScores(slots, local, today.c_str());
    EXPECT_STREQ(slots[14].name, "BOB");
    EXPECT_EQ(slots[14].score, 12500);
    EXPECT_EQ(slots[14].slotID, 14) << "the server's slot is kept";
    EXPECT_STREQ(slots[13].name, "ACE");
    EXPECT_EQ(slots[13].score, 20000);
    EXPECT_EQ(slots[13].slotID, 13);
    for (int i = 0; i < 15; ++i)
    {
        // The 13 slots above must come through with neither mark nor date touched.
        EXPECT_EQ(slots[i].changed, i >= 13 ? 1 : 0) << i;
        char served[24];
        std::snprintf(served, sizeof served, "2004-01-%02d", i + 1);
        EXPECT_STREQ(slots[i].date, i >= 13 ? today.c_str() : served) << i;
    }
}

TEST(OnlineMerge, WhatIsNotSubmitted)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> local;
        int changed; // slots taken, from slot 14 up
    };
    // The bottom slot holds 1000, so 1000 does not beat it and 1001 does. Of ZED and YAN only one
    // gets in, because the next slot up holds 2000. An entry counts as already online only if both
    // name and score match, so srv03 with 12001 is taken, and the second DUP adds nothing to the
    // first.
    const Case cases[] = {
        {"placeholders only", {}, 0},
        {"a score equal to the bottom", {{"EVE", 1000}}, 0},
        {"a name and score already online", {{"srv03", 12000}}, 0},
        {"the same name with another score", {{"srv03", 12001}}, 1},
        {"the same entry twice", {{"DUP", 5000}, {"DUP", 5000}}, 1},
        {"a score beating only the bottom", {{"ZED", 1001}, {"YAN", 1001}}, 1},
    };
    for (const Case& c : cases)
    {
        Slots slots;
        ASSERT_TRUE(COnlineHighScoresMenu::ParseReply(Reply(ServerRows()).c_str(), slots));
        Table local;
        Fill(local, c.local);
        COnlineHighScoresMenu::MergeLocalScores(slots, local, "2024-05-01");
        int changed = 0;
        for (int i = 0; i < 15; ++i)
            changed += slots[i].changed;
        EXPECT_EQ(changed, c.changed) << c.what;
        // Taken slots lie at the bottom, so with one change slots 0 to 13 must still have the
        // served scores.
        for (int i = 0; i < 15 - c.changed; ++i)
            EXPECT_EQ(slots[i].score, 15000 - 1000 * i) << c.what << ": slot " << i;
    }
}

// The score server on loopback, each request kept whole in a folder.
class ScoreServer
{
public:
    explicit ScoreServer(const std::string& script, const std::string& table = "")
        : m_server(Arguments(script, table), "score_server.py")
    {
    }

    bool IsRunning() const { return m_server.IsRunning(); }
    std::string Url() const { return m_server.Url(COnlineHighScoresMenu::ServerPath); }
    int Count() const
    {
        // Tries 001.bin, 002.bin and so on, and stops at the first name that is not there.
        int n = 0;
        for (; std::filesystem::exists(_Path(n + 1)); ++n)
        {
        }
        return n;
    }
    // The body of request n (from 1).
    std::string Body(int n) const
    {
        std::ifstream file(_Path(n), std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The headers end at the first blank line and the body starts four bytes after its
        // beginning. A file without that blank line gives an empty body.
        const size_t end = raw.find("\r\n\r\n");
        return end == std::string::npos ? "" : raw.substr(end + 4);
    }

private:
    std::vector<std::string> Arguments(const std::string& script, const std::string& table)
    {
        std::vector<std::string> words = {"--requests", m_folder.Path(), "--script", script};
        if (!table.empty())
        {
            const std::string path = m_folder.File("table.json");
            // The unnamed stream closes at the end of this statement, so the table is complete on
            // disk before the server is constructed with its path.
            std::ofstream(path) << table;
            words.insert(words.end(), {"--table", path});
        }
        return words;
    }
    std::string _Path(int n) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.bin", n);
        return m_folder.File(name);
    }

    // Must stay declared before m_server, whose initialiser calls Arguments and so uses this
    // folder already.
    TempFolder m_folder;
    LoopbackHttpServer m_server;
};

// Bodies are compared byte for byte, so the order of the fields and every line end count. Fields
// end with CR LF, but the closing boundary is followed by CR alone.
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += "----MULTI-PARTS-FORM-DATA-BOUNDARY\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    return body + "----MULTI-PARTS-FORM-DATA-BOUNDARY--\r";
}

// OperationID 1 is the fetch; a submission carries 2, and with it the slot, name, score and date.
const std::string FetchForm = Form({{"gameID", "1"}, {"OperationID", "1"}});

std::string SubmitForm(int slotID, const char* name, int score)
{
    return Form({{"gameID", "1"},
                 {"OperationID", "2"},
                 {"slotID", std::to_string(slotID)},
                 {"playerName", name},
                 {"score", std::to_string(score)},
                 {"date", Today()}});
}

// The online dialog of the main menu's local table, current, talking to a
// loopback score server with short bounds.
class OnlineScores : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy from the environment must not take loopback requests.
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // Made current directly, without passing through the main menu and the local table.
        CMenuDialog::SwitchTo(&Online(), false);
        harness.Step(1, 0.0);
    }

    CHighScoresMenu& Local() { return harness.App().m_menuScreen.m_mainMenu.m_highScores; }
    COnlineHighScoresMenu& Online() { return Local().m_online; }
    CGameSettings& Settings() { return harness.App().m_settings; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    void Use(const ScoreServer& server, platform::HttpTimeouts timeouts = {2000, 2, 5000})
    {
        ASSERT_TRUE(server.IsRunning());
        Online().SetServer(server.Url(), timeouts);
    }
    void Press(int button)
    {
        // Selecting the button and tapping Enter takes the same keyboard path as a player,
        // including the check whether the dialog accepts input.
        Online().m_selection = button;
        harness.Tap(Enter);
    }
    // Frames until the exchange has ended; its length in seconds.
    double AwaitExchange(double limit = 20.0)
    {
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        // The limit is real time, whatever frame time the game is given: each pass steps one frame
        // of 10 ms and then sleeps 5 ms, leaving the exchange time to go on. Past the limit the
        // loop gives up and the check below fails, so a stuck exchange does not hang the run.
        while (Online().m_busy && elapsed() < limit)
        {
            harness.Step(1, 10.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(Online().m_busy, 0) << "the exchange did not end";
        return elapsed();
    }
    // Compares only as many entries as are given, so a test of the whole table must pass all 15.
    void ExpectOnlineTable(const std::vector<std::pair<std::string, int32_t>>& rows)
    {
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(std::string(Settings().m_onlineScores[i].name), rows[i].first) << i;
            EXPECT_EQ(Settings().m_onlineScores[i].score, rows[i].second) << i;
        }
    }
    // The online table as it stands before any exchange has stored one: placeholder names with
    // scores from 15000 down to 1000.
    void ExpectTableUntouched()
    {
        for (int i = 0; i < 15; ++i)
        {
            EXPECT_STREQ(Settings().m_onlineScores[i].name, "...................") << i;
            EXPECT_EQ(Settings().m_onlineScores[i].score, 15000 - 1000 * i) << i;
        }
    }

    MenuHarness harness;
};

TEST_F(OnlineScores, FetchFailsTwiceThenTheMergedTableIsSubmittedAndStored)
{
    char ace[] = "ACE";
    char bob[] = "BOB";
    // ACE goes in at index 0 and pushes the default scores down. BOB's 12500 then falls behind
    // 20000, 15000, 14000 and 13000, which gives index 4.
    ASSERT_EQ(Settings().InsertHighScore(ace, 20000), 0);
    ASSERT_EQ(Settings().InsertHighScore(bob, 12500), 4);
    // The first two fetches fail as scripted and the third is answered with the table.
    ScoreServer server("drop,500");
    Use(server);
    Press(COnlineHighScoresMenu::ButtonUpdate);
    EXPECT_EQ(Online().m_busy, 1);
    AwaitExchange();

    // Three fetches and one submission for each of the two changed slots. Slot 13 is sent before
    // slot 14, so ACE goes first.
    ASSERT_EQ(server.Count(), 5);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(server.Body(i), FetchForm) << "fetch " << i;
    EXPECT_EQ(server.Body(4), SubmitForm(13, "ACE", 20000));
    EXPECT_EQ(server.Body(5), SubmitForm(14, "BOB", 12500));

    // What is stored is sorted by score, unlike the merged slots. ACE and BOB have taken the
    // places of srv13 and srv14, so srv00 to srv12 remain around them and the count is still 15.
    std::vector<std::pair<std::string, int32_t>> table = {
        {"ACE", 20000}, {"srv00", 15000}, {"srv01", 14000}, {"srv02", 13000}, {"BOB", 12500}};
    for (int i = 3; i <= 12; ++i)
        table.push_back({"srv" + std::string(i < 10 ? "0" : "") + std::to_string(i), 15000 - 1000 * i});
    ExpectOnlineTable(table);
    // The marks follow the sorted table: ACE at 0 and BOB at 4, not their slots 13 and 14.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Online().m_marks[i], i == 0 || i == 4 ? 1 : 0) << i;
    EXPECT_EQ(Current(), &Online());
    for (int i = 0; i < Online().m_buttonCount; ++i)
        EXPECT_EQ(Online().m_buttons[i].m_enabled, 1);
}

// The server's first name is 40 characters long: it is stored cut.
TEST_F(OnlineScores, APlaceholderTableSubmitsNothingAndStoresTheFetchedTable)
{
    ScoreServer server("longname");
    Use(server);
    Press(COnlineHighScoresMenu::ButtonUpdate);
    AwaitExchange();
    // The local table has only placeholders, so the fetch is the one request made.
    EXPECT_EQ(server.Count(), 1);
    std::vector<std::pair<std::string, int32_t>> table = {{std::string(19, 'N'), 15000}};
    for (int i = 1; i < 15; ++i)
        table.push_back({"srv" + std::string(i < 10 ? "0" : "") + std::to_string(i), 15000 - 1000 * i});
    ExpectOnlineTable(table);
    for (uint8_t mark : Online().m_marks)
        EXPECT_EQ(mark, 0);
}

TEST_F(OnlineScores, ThreeFailedFetchesAskWhetherToTryAgain)
{
    // Six bad replies, one for each try: the first three use up the first exchange, the rest the
    // one started by OK.
    ScoreServer server("empty,crlf,14lines,emptyname,score0,longscore");
    Use(server);
    Press(COnlineHighScoresMenu::ButtonUpdate);
    AwaitExchange();
    EXPECT_EQ(server.Count(), 3);
    ASSERT_EQ(Current(), &Online().m_prompt);
    EXPECT_STREQ(Online().m_prompt.m_title.CStr(), "Unable to connect, please make sure you are online. Try again?");
    EXPECT_STREQ(Online().m_prompt.m_message.CStr(), "");
    EXPECT_EQ(Online().m_prompt.m_context, 0);
    ExpectTableUntouched();

    // OK: another exchange, whose three tries fail again.
    Online().m_prompt.m_selection = CPromptDialog::Ok;
    harness.Tap(Enter);
    EXPECT_EQ(Online().m_busy, 1);
    AwaitExchange();
    EXPECT_EQ(server.Count(), 6);
    harness.Settle();
    ASSERT_EQ(Current(), &Online().m_prompt);

    // CANCEL: back to the table as it was, with nothing more sent.
    Online().m_prompt.m_selection = CPromptDialog::Cancel;
    harness.Tap(Enter);
    harness.Settle();
    EXPECT_EQ(Current(), &Online());
    EXPECT_EQ(server.Count(), 6);
    ExpectTableUntouched();
}

TEST_F(OnlineScores, AFailedSubmissionEndsTheExchangeWithTheTableUnchanged)
{
    char ace[] = "ACE";
    char bob[] = "BOB";
    Settings().InsertHighScore(ace, 20000);
    Settings().InsertHighScore(bob, 12500);
    // The fetch works, then ACE's submission for slot 13 is dropped and BOB's is never sent. A
    // failed submission is neither tried again nor asked about, unlike a failed fetch, and nothing
    // of the merged table is stored.
    ScoreServer server("ok,drop");
    Use(server);
    Press(COnlineHighScoresMenu::ButtonUpdate);
    AwaitExchange();
    EXPECT_EQ(server.Count(), 2) << "no submission after the failed one";
    EXPECT_EQ(Current(), &Online()) << "no question";
    ExpectTableUntouched();
}

// While an exchange runs the dialog shows only its waiting lines, and
// nothing the player presses does anything; a silent server ends it at the
// client's bounds.
TEST_F(OnlineScores, WhileBusyNothingActsAndASilentServerEndsAtTheTimeOuts)
{
    ScoreServer server("late:4,late:4,late:4");
    Use(server, {1000, 1, 1000});
    Press(COnlineHighScoresMenu::ButtonUpdate);
    ASSERT_EQ(Online().m_busy, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Online().m_buttons[i].m_enabled, 0);

    harness.Tap(Escape);
    for (int button : {COnlineHighScoresMenu::ButtonLocal, COnlineHighScoresMenu::ButtonUpdate,
                       COnlineHighScoresMenu::ButtonOk})
    {
        Press(button);
        // Called directly too, so that the handler itself must refuse while busy, and not only the
        // disabled button in front of it.
        Online().OnButton(button);
        CMenuButton& b = Online().m_buttons[button];
        // Ten pixels in from the button's position, so that the click lands on it.
        harness.Click(b.m_x + 10, b.m_y + 10);
    }
    harness.Settle();
    EXPECT_EQ(Current(), &Online());
    // Closing the dialog would have written m_result, so the old value shows that no key or click
    // got through.
    EXPECT_EQ(Online().m_result, COnlineHighScoresMenu::ClosedWithLocal) << "untouched";

    // The three lines and no table row between the title and the
    // buttons, their alpha |sin| of a phase going on 0.005 a millisecond.
    CMainFont& font = harness.App().m_menuScreen.m_font;
    std::vector<uint32_t> alphas;
    for (int frame = 0; frame < 3; ++frame)
    {
        harness.ClearDraws();
        const float before = Online().m_blinkPhase;
        harness.Step(1, 100.0);
        // A frame of 100 ms moves the phase by 100 * 0.005 = 0.5.
        EXPECT_FLOAT_EQ(Online().m_blinkPhase - before, 0.5f);
        const uint32_t alpha = COnlineHighScoresMenu::BlinkAlpha(Online().m_blinkPhase);
        // The glyphs of one line share their height, so the set shrinks to one value for each line
        // of text; a table row drawn by mistake would add another.
        std::set<float> lines;
        for (const auto& glyph : harness.DrawsOf(font.m_sprite))
            if (glyph.translation.y > 90.0f && glyph.translation.y < 470.0f)
            {
                lines.insert(glyph.translation.y);
                // The alpha fills the top byte over plain white.
                EXPECT_EQ(glyph.colour, (alpha << 24) | 0xFFFFFFu);
            }
        EXPECT_EQ(lines, (std::set<float>{280.0f, 310.0f, 340.0f}));
        alphas.push_back(alpha);
    }
    // Equal values would mean that the lines stand still instead of blinking.
    EXPECT_NE(alphas[0], alphas[1]);

    // Timed from this call, so what the checks above have used of the first try is not counted.
    // The lower bound shows that the tries really waited, the upper that the client ended them.
    const double seconds = AwaitExchange();
    EXPECT_EQ(server.Count(), 3);
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 8.0);
    EXPECT_EQ(Current(), &Online().m_prompt);
}

TEST_F(OnlineScores, UnloadDuringASlowAnswerReturnsWithinASecond)
{
    ScoreServer server("late:10");
    Use(server, {5000, 20, 30000});
    Press(COnlineHighScoresMenu::ButtonUpdate);
    // Waits up to 500 * 10 ms = 5 seconds for the request to reach the server. No frame is stepped
    // here, so the exchange has to go on without the frame loop. Unload is then sure to meet a
    // request that has been sent, not one still to start.
    for (int i = 0; i < 500 && server.Count() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Count(), 1);
    const auto start = std::chrono::steady_clock::now();
    Online().Unload();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Unload has to break off the exchange; waiting for the slow answer would exceed this bound.
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(Online().m_busy, 0);
    ExpectTableUntouched();
    // Leaves the dialog loaded, as the test found it.
    Online().Load();
}

// The online dialog's buttons: Ok (Escape too) closes the local table with
// it, Local returns to the local table.
TEST_F(OnlineScores, OkClosesBothDialogsAndLocalReturnsToTheLocalTable)
{
    CMainMenu& menu = harness.App().m_menuScreen.m_mainMenu;
    struct Case
    {
        int key;
        int button;
        int result;
        CMenuDialog* back;
    } cases[] = {
        {Enter, COnlineHighScoresMenu::ButtonOk, COnlineHighScoresMenu::ClosedWithOk, &menu},
        {Escape, -1, COnlineHighScoresMenu::ClosedWithOk, &menu},
        {Enter, COnlineHighScoresMenu::ButtonLocal, COnlineHighScoresMenu::ClosedWithLocal, &Local()},
    };
    for (const Case& c : cases)
    {
        CMenuDialog::SwitchTo(&Online(), false);
        // No real result, so a value left by the case before cannot pass: the first two cases both
        // expect ClosedWithOk.
        Online().m_result = -1;
        if (c.button >= 0)
            Online().m_selection = c.button;
        harness.Tap(c.key);
        EXPECT_EQ(Online().m_result, c.result);
        // The result is there as soon as the key is tapped, but the switch to the other dialog may
        // wait for a fade, so Current is read only after settling.
        harness.Settle();
        EXPECT_EQ(Current(), c.back) << c.result;
    }
}
} // namespace
