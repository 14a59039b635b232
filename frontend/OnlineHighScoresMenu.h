#pragma once

#include "engine/app/GameSettings.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/OnlineScoreSlot.h"
#include "frontend/PromptDialog.h"
#include "platform/HttpSession.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

// The online table of fifteen scores and, on "Update", its exchange with
// the score server: the server's table is fetched, the local scores that
// beat its bottom are put into it and submitted one by one, and the result
// becomes the settings' online table.
//
// The exchange runs on a worker thread with its own copy of the local
// table, its own slots and its own HTTP client; it publishes nothing but its
// outcome.  The main thread marks the dialog busy before starting it, and
// the first Render after the outcome is in joins the worker and applies the
// result.  Unload and the destructor cancel a running exchange and wait for
// its worker.
class COnlineHighScoresMenu : public CMenuDialogGeneric
{
public:
    static constexpr int32_t SlotCount = CGameSettings::ScoreCount;
    static constexpr int32_t FetchTries = 3;
    // The maker's score server; no request leaves for a real host unless
    // this names one.
    static constexpr const char* ServerHost = "hiscores.kestrova-studios.example";
    static constexpr const char* ServerPath = "/hiscoreupdater.php";
    static constexpr const char* UserAgent = "DEDIZO(0.9/;p)";
    // A local entry with this name is an empty row of the table.
    static constexpr const char* PlaceholderName = "...................";
    static constexpr const char* RetryTitle = "Unable to connect, please make sure you are online. Try again?";
    static constexpr int32_t RetryQuestion = 0; // the prompt's context

    enum Button
    {
        ButtonLocal,
        ButtonUpdate,
        ButtonOk,
        ButtonTotal,
    };
    // What the parent reads when this dialog has closed.
    enum Result
    {
        ClosedWithLocal = 0,
        ClosedWithOk = 2,
    };
    enum Outcome
    {
        Running,
        Stored,       // the table was fetched and every submission went through
        FetchFailed,  // every try of the fetch failed
        SubmitFailed, // a submission failed: the table is not stored
        Cancelled,
    };

    // Everything one exchange reads and writes.  Only the worker touches it
    // until the outcome is published; the cancel flag is the main thread's.
    struct ExchangeWork
    {
        std::string url;
        platform::HttpTimeouts timeouts;
        HighScoreEntry localScores[SlotCount] = {};
        OnlineScoreSlot slots[SlotCount] = {};
        std::atomic<bool> cancel{false};
        std::atomic<int32_t> outcome{Running};
    };

    COnlineHighScoresMenu();
    ~COnlineHighScoresMenu() override;

    void Close() override;
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return ButtonTotal; }
    void Render() override;
    void OnButton(int index) override;
    void OnChildClosed(CMenuDialog* child) override;

    // The worker's entry point.
    static void ExchangeThread(ExchangeWork* work);
    // Fetch, merge, submit; returns the outcome.
    static Outcome Exchange(ExchangeWork& work);
    // A fetch's reply into the slots; false when it is not a whole table.
    static bool ParseReply(const char* text, OnlineScoreSlot (&slots)[SlotCount]);
    // The local scores that beat the fetched table's bottom replace its
    // lowest slots, dated, and are marked for submission.
    static void MergeLocalScores(OnlineScoreSlot (&slots)[SlotCount], const HighScoreEntry (&localScores)[SlotCount],
                                 const char* date);
    void MarkLocalEntries();

    // The table rows as both score dialogs draw them: "-", the name and the
    // score right-aligned, in the current font; the flagged rows in the
    // blink's alpha.
    static void DrawScoreTable(const HighScoreEntry (&table)[SlotCount], int32_t left, int32_t firstY,
                               const uint8_t (&blinking)[SlotCount], uint8_t blinkAlpha);
    static uint8_t BlinkAlpha(float phase);

    // Where the exchange goes, and its bounds (the game keeps the defaults).
    void SetServer(const std::string& url, const platform::HttpTimeouts& timeouts);
    static std::string DefaultServerUrl();

    uint8_t m_busy = 0;
    CPromptDialog m_prompt;
    int32_t m_result = ClosedWithLocal;
    float m_blinkPhase = 0.0f; // radians
    OnlineScoreSlot m_slots[SlotCount] = {}; // the last exchange's table
    uint8_t m_marks[SlotCount] = {};         // online rows that are local rows too

private:
    void _StartExchange();
    // Joins the finished worker and applies its outcome.
    void _FinishExchange();
    // Ends a running exchange: cancelled and joined; its table is kept when
    // asked and the exchange had already come to its end.
    void _StopExchange(bool keepStored);
    void _StoreTable(const OnlineScoreSlot (&slots)[SlotCount]);
    void _EnableButtons(bool on);

    std::string m_serverUrl;
    platform::HttpTimeouts m_timeouts;
    std::unique_ptr<ExchangeWork> m_work;
    std::thread m_worker;
};
