/*
 * Shows the online score table and runs its refresh in steps: idle, busy with a worker, then a
 * result applied from Render. _StartExchange hands the worker a private work block, the worker
 * fetches, parses, merges and submits, and its outcome is the signal that the block may be read.
 * Settings, buttons and the prompt are touched by the main thread alone. Whoever ends an exchange
 * must join the worker before freeing the block, which _FinishExchange and _StopExchange both do.
 */
#include "frontend/OnlineHighScoresMenu.h"

#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/net/HttpClient.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace
{
constexpr int32_t FrameX = 200;
constexpr int32_t FrameY = 60;
constexpr int32_t FrameWidth = 460;
constexpr int32_t FrameHeight = 510;
constexpr int32_t RowHeight = 25;
constexpr uint32_t White = 0xFFFFFFFFu;
// A numeric field longer than this fails the reply.
constexpr size_t LongestNumber = 31;

const char* const WaitingLines[] = {
    "Updating Hiscores from Server,",
    "this may take several minutes,",
    "Please be patient...",
};

bool IsCancelled(const COnlineHighScoresMenu::ExchangeWork& work)
{
    return work.cancel.load(std::memory_order_acquire);
}

// Up to 19 characters of the text, terminated.
template <size_t N> void CopyName(char (&field)[N], std::string_view text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    // Zeroing the rest terminates the text and leaves no old bytes behind: with N = 20 a
    // 25-character name keeps 19 characters and one zero.
    std::memset(field + n, 0, N - n);
}

std::string_view NameOf(const HighScoreEntry& entry)
{
    // The length is bounded by the field, so a name without its zero is not read past the end; the
    // view borrows the entry's storage and must not outlive it.
    return {entry.name, strnlen(entry.name, sizeof entry.name - 1)};
}

std::string_view NameOf(const OnlineScoreSlot& slot)
{
    return {slot.name, strnlen(slot.name, sizeof slot.name - 1)};
}

// A reply field up to its separator; false when its line or the text ends
// first.
bool TakeField(const char*& p, std::string_view& field)
{
    // With "7,ACE,1200,x" the first call yields "7" and leaves p on the A; the third yields "1200"
    // and leaves p on the last field, which has no comma after it and so goes to TakeRestOfLine.
    const char* start = p;
    while (*p && *p != ',' && *p != '\n')
        ++p;
    if (*p != ',')
        return false;
    field = {start, static_cast<size_t>(p - start)};
    ++p;
    return true;
}

// The last field of a line runs to its LF or to the end of the text.
std::string_view TakeRestOfLine(const char*& p)
{
    const char* start = p;
    while (*p && *p != '\n')
        ++p;
    std::string_view field(start, static_cast<size_t>(p - start));
    if (*p == '\n')
        ++p;
    return field;
}

// atoi's reading (leading white space, a sign, the digits; whatever follows
// them is ignored), refusing what atoi cannot hold.
bool ReadNumber(std::string_view field, int32_t& value)
{
    if (field.size() > LongestNumber)
        return false;
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    int64_t magnitude = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
    {
        magnitude = magnitude * 10 + (field[i] - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow. The extra 1 lets 2147483648
        // through for a minus sign; without one the range check below refuses it.
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
    }
    const int64_t number = negative ? -magnitude : magnitude;
    if (number > INT32_MAX || number < INT32_MIN)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

void Today(char (&date)[20])
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(date, sizeof date, "%Y-%m-%d", &local) == 0)
        date[0] = '\0';
}

float FrameTime()
{
    return g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
}
} // namespace

COnlineHighScoresMenu::COnlineHighScoresMenu() : m_serverUrl(DefaultServerUrl())
{
    m_prompt.m_pParent = this;
}

COnlineHighScoresMenu::~COnlineHighScoresMenu()
{
    // The settings may be gone by now: the result is dropped.
    _StopExchange(false);
}

std::string COnlineHighScoresMenu::DefaultServerUrl()
{
    return std::string("http://") + ServerHost + ServerPath;
}

// Takes effect at the next exchange: a running one keeps the copies made when it started.
void COnlineHighScoresMenu::SetServer(const std::string& url, const platform::HttpTimeouts& timeouts)
{
    m_serverUrl = url;
    m_timeouts = timeouts;
}

void COnlineHighScoresMenu::Load()
{
    // A finished but unapplied table is stored before anything is reset, so MarkLocalEntries at
    // the end already sees it.
    _StopExchange(true);
    m_prompt.Load();
    m_busy = 0;
    CMenuDialogGeneric::Load();
    SetRect(FrameX, FrameY, FrameWidth, FrameHeight);
    m_title.Assign("Online High Scores");
    if (m_buttonCount == ButtonTotal)
    {
        const int32_t places[ButtonTotal][2] = {{20, 445}, {265, 415}, {265, 445}};
        const char* const captions[ButtonTotal] = {"Local", "Update", "Ok"};
        for (int i = 0; i < ButtonTotal; ++i)
        {
            m_buttons[i].SetCaption(captions[i]);
            m_buttons[i].m_x = m_left + places[i][0];
            m_buttons[i].m_y = m_top + places[i][1];
        }
    }
    MarkLocalEntries();
}

void COnlineHighScoresMenu::Unload()
{
    // Waits for the worker, so this can block until a request in progress gives up.
    _StopExchange(true);
    CMenuDialogGeneric::Unload();
    m_prompt.Unload();
}

void COnlineHighScoresMenu::Close()
{
    if (!m_busy)
        OnButton(ButtonOk);
}

void COnlineHighScoresMenu::OnButton(int index)
{
    if (m_busy)
        return;
    switch (index)
    {
    case ButtonOk:
        // Set before the parent is told, so that it can read the result inside OnChildClosed.
        m_result = ClosedWithOk;
        if (m_pParent)
            m_pParent->OnChildClosed(this);
        break;
    case ButtonLocal:
        m_result = ClosedWithLocal;
        CMenuDialog::Close();
        break;
    case ButtonUpdate: _StartExchange(); break;
    default: break;
    }
}

void COnlineHighScoresMenu::OnChildClosed(CMenuDialog* child)
{
    // CANCEL: the prompt's own Close returns here.
    if (child == &m_prompt && m_prompt.m_result == CPromptDialog::Ok && m_prompt.m_context == RetryQuestion && !m_busy)
        _StartExchange();
}

void COnlineHighScoresMenu::_EnableButtons(bool on)
{
    for (int i = 0; i < m_buttonCount; ++i)
        m_buttons[i].m_enabled = on ? 1 : 0;
}

void COnlineHighScoresMenu::_StartExchange()
{
    // A worker that has ended but is not yet joined also blocks a new start, since assigning over
    // a joinable std::thread terminates the program.
    if (m_busy || m_worker.joinable())
        return;
    // Busy first, so no second press can start a second worker.
    m_busy = 1;
    _EnableButtons(false);
    m_work = std::make_unique<ExchangeWork>();
    m_work->url = m_serverUrl;
    m_work->timeouts = m_timeouts;
    // The worker reads this copy and never the settings. Without an application the rows stay
    // zero, and a score of 0 cannot beat a fetched slot, which is at least 1.
    if (CVexorApplicationManager* app = GetGameApp())
        std::memcpy(m_work->localScores, app->m_settings.m_localScores, sizeof m_work->localScores);
    m_worker = std::thread(ExchangeThread, m_work.get());
}

void COnlineHighScoresMenu::_StoreTable(const OnlineScoreSlot (&slots)[SlotCount])
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    for (int i = 0; i < SlotCount; ++i)
    {
        CopyName(app->m_settings.m_onlineScores[i].name, NameOf(slots[i]));
        app->m_settings.m_onlineScores[i].score = slots[i].score;
    }
    // Merging can leave the slots out of order, for instance a 500 in the last slot below a 200,
    // so they are sorted once stored.
    app->m_settings.SortHighScores();
}

void COnlineHighScoresMenu::_FinishExchange()
{
    if (m_worker.joinable())
        m_worker.join();
    if (!m_work)
        return;
    const int32_t outcome = m_work->outcome.load(std::memory_order_acquire);
    std::memcpy(m_slots, m_work->slots, sizeof m_slots);
    m_work.reset();
    // Cleared before the prompt appears, because OnChildClosed ignores a retry while busy.
    m_busy = 0;
    _EnableButtons(true);
    // A failed submission or a cancelled exchange leaves the settings' table as it was, with no
    // message.
    if (outcome == Stored)
        _StoreTable(m_slots);
    else if (outcome == FetchFailed)
    {
        m_prompt.SetText(RetryTitle, "");
        m_prompt.m_context = RetryQuestion;
        SwitchTo(&m_prompt, false);
    }
    MarkLocalEntries();
}

void COnlineHighScoresMenu::_StopExchange(bool keepStored)
{
    if (m_work)
        m_work->cancel.store(true, std::memory_order_release);
    if (m_worker.joinable())
        m_worker.join();
    // The exchange can have ended between two renders; its submissions are already with the
    // server, so the merged table is kept.
    if (keepStored && m_work && m_work->outcome.load(std::memory_order_acquire) == Stored)
        _StoreTable(m_work->slots);
    m_work.reset();
    m_busy = 0;
}

void COnlineHighScoresMenu::ExchangeThread(ExchangeWork* work)
{
    // The release pairs with the acquire loads, which makes the slots written by the worker
    // visible to a thread that sees the outcome.
    work->outcome.store(Exchange(*work), std::memory_order_release);
}

COnlineHighScoresMenu::Outcome COnlineHighScoresMenu::Exchange(ExchangeWork& work)
{
    // Its two answer buffers are too large for a thread's stack.
    auto client = std::make_unique<CHttpClient>();
    client->SetTimeouts(work.timeouts);
    client->SetCancelFlag(&work.cancel);
    bool fetched = false;
    for (int attempt = 0; attempt < FetchTries && !fetched && !IsCancelled(work); ++attempt)
    {
        client->ClearFields();
        client->AddField("gameID", "1", false);
        client->AddField("OperationID", "1", false);
        fetched = client->Request(work.url.c_str(), CHttpClient::MethodMultipartPost, UserAgent) &&
                  ParseReply(client->GetBody(), work.slots);
    }
    // Tested before the fetch result, so a cancelled fetch is not reported as a failure and brings
    // up no retry prompt.
    if (IsCancelled(work))
        return Cancelled;
    if (!fetched)
        return FetchFailed;

    char date[20];
    Today(date);
    MergeLocalScores(work.slots, work.localScores, date);

    for (const OnlineScoreSlot& slot : work.slots)
    {
        if (!slot.changed)
            continue;
        client->Close();
        client->ClearFields();
        const std::string slotID = std::to_string(slot.slotID);
        const std::string score = std::to_string(slot.score);
        client->AddField("gameID", "1", false);
        client->AddField("OperationID", "2", false);
        client->AddField("slotID", slotID.c_str(), false);
        client->AddField("playerName", slot.name, false);
        client->AddField("score", score.c_str(), false);
        client->AddField("date", slot.date, false);
        // The first failure ends the exchange; entries sent before it are not taken back. A cancel
        // arriving after the last success still yields Stored.
        if (!client->Request(work.url.c_str(), CHttpClient::MethodMultipartPost, UserAgent))
            return IsCancelled(work) ? Cancelled : SubmitFailed;
    }
    return Stored;
}

bool COnlineHighScoresMenu::ParseReply(const char* text, OnlineScoreSlot (&slots)[SlotCount])
{
    // Clears the rows of an earlier failed try and sets every changed flag to 0 for the merge. On
    // false the slots may be partly filled.
    std::memset(slots, 0, sizeof slots);
    if (!text)
        return false;
    const char* p = std::strstr(text, "<BODY>");
    if (!p)
        return false;
    p += std::strlen("<BODY>");
    while (*p == '\r' || *p == '\n')
        ++p;
    const char marker[] = "updateronline\n";
    if (std::strncmp(p, marker, sizeof marker - 1) != 0)
        return false;
    p += sizeof marker - 1;
    for (OnlineScoreSlot& slot : slots)
    {
        std::string_view slotID;
        std::string_view name;
        std::string_view score;
        if (!TakeField(p, slotID) || !TakeField(p, name) || !TakeField(p, score))
            return false;
        const std::string_view date = TakeRestOfLine(p);
        if (slotID.empty() || name.empty() || score.empty() || date.empty())
            return false;
        // A field without digits reads as 0, which a slot number may be but a score may not.
        if (!ReadNumber(slotID, slot.slotID) || !ReadNumber(score, slot.score) || slot.score < 1)
            return false;
        // Longer names and dates are cut to their fields.
        CopyName(slot.name, name);
        CopyName(slot.date, date);
    }
    return true;
}

void COnlineHighScoresMenu::MergeLocalScores(OnlineScoreSlot (&slots)[SlotCount],
                                             const HighScoreEntry (&localScores)[SlotCount], const char* date)
{
    // Each replacement lands one slot above the last; with fifteen local
    // rows the target never passes the top.
    int32_t target = SlotCount - 1;
    // Walks up from the last local row. With slots ending 200, 100 and local rows ending 300, 150,
    // 50: the 50 is skipped, 150 replaces 100, the target moves up, and 300 replaces 200. An equal
    // score does not replace.
    for (int32_t j = SlotCount - 1; j >= 0 && target >= 0; --j)
    {
        const HighScoreEntry& local = localScores[j];
        const std::string_view name = NameOf(local);
        if (name == PlaceholderName)
            continue;
        bool online = false;
        // Slots already replaced are searched too, so a local row that appears twice is submitted
        // once.
        for (const OnlineScoreSlot& slot : slots)
            online = online || (NameOf(slot) == name && slot.score == local.score);
        if (online || local.score <= slots[target].score)
            continue;
        OnlineScoreSlot& slot = slots[target];
        CopyName(slot.name, name);
        // slotID is left alone: the submission names the server's entry that this row replaces.
        slot.score = local.score;
        CopyName(slot.date, date ? std::string_view(date) : std::string_view());
        slot.changed = 1;
        --target;
    }
}

void COnlineHighScoresMenu::MarkLocalEntries()
{
    // Marks follow the settings' table that Render draws, so they must be rebuilt whenever that
    // table changes.
    std::memset(m_marks, 0, sizeof m_marks);
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    const CGameSettings& settings = app->m_settings;
    for (const HighScoreEntry& local : settings.m_localScores)
    {
        if (NameOf(local) == PlaceholderName)
            continue;
        for (int i = 0; i < SlotCount; ++i)
            if (settings.m_onlineScores[i].score == local.score && NameOf(settings.m_onlineScores[i]) == NameOf(local))
                m_marks[i] = 1;
    }
}

uint8_t COnlineHighScoresMenu::BlinkAlpha(float phase)
{
    // The absolute value gives two pulses per turn: phase 0 gives 0, pi/2 gives 255, and 3pi/2
    // gives 255 again.
    return static_cast<uint8_t>(std::fabs(std::sin(phase)) * 255.0f);
}

void COnlineHighScoresMenu::DrawScoreTable(const HighScoreEntry (&table)[SlotCount], int32_t left, int32_t firstY,
                                           const uint8_t (&blinking)[SlotCount], uint8_t blinkAlpha)
{
    CBitmapFont* font = g_pGraphicsLayer ? g_pGraphicsLayer->m_pCurrentFont : nullptr;
    if (!font)
        return;
    for (int32_t i = 0; i < SlotCount; ++i)
    {
        const int32_t y = firstY + RowHeight * i;
        // Alpha sits in the top byte: 128 gives 0x80FFFFFF, half-transparent white.
        const uint32_t colour = blinking[i] ? (static_cast<uint32_t>(blinkAlpha) << 24) | 0xFFFFFFu : White;
        char name[sizeof table[i].name];
        CopyName(name, NameOf(table[i]));
        char score[16];
        std::snprintf(score, sizeof score, "%d", static_cast<int>(table[i].score));
        font->DrawTextColored(left + 30, y, "-", colour, 1.0f);
        font->DrawTextColored(left + 40, y, name, colour, 1.0f);
        font->DrawTextAligned(left + 405, y, score, colour, 1, 1.0f);
    }
}

void COnlineHighScoresMenu::Render()
{
    // Polled once a frame, so drawing does not wait for the network; the join happens only when
    // the outcome is in.
    if (m_busy && m_work && m_work->outcome.load(std::memory_order_acquire) != Running)
        _FinishExchange();
    CMenuDialogGeneric::Render();
    if (m_busy)
    {
        // Milliseconds to seconds, then 5 radians a second: a pulse about every 0.63 s, against
        // 0.31 s for the marked rows below.
        m_blinkPhase += static_cast<float>(FrameTime() * 0.001f) * 5.0f;
        const uint32_t colour = (static_cast<uint32_t>(BlinkAlpha(m_blinkPhase)) << 24) | 0xFFFFFFu;
        CBitmapFont* font = g_pGraphicsLayer ? g_pGraphicsLayer->m_pCurrentFont : nullptr;
        for (int i = 0; font && i < 3; ++i)
            font->DrawTextAligned(m_left + 220, m_top + 220 + 30 * i, WaitingLines[i], colour, 2, 1.0f);
        return;
    }
    m_blinkPhase += static_cast<float>(FrameTime() * 0.001f) * 10.0f;
    if (CVexorApplicationManager* app = GetGameApp())
        DrawScoreTable(app->m_settings.m_onlineScores, m_left, m_top + 40, m_marks, BlinkAlpha(m_blinkPhase));
}
