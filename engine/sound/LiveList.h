#pragma once

#include "engine/app/GameTrace.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <type_traits>

// The links of an object in a live list.
template <class T>
struct CLiveListLink
{
    T* m_pNextLive = nullptr;
    T* m_pPrevLive = nullptr;
    bool m_inLiveList = false;
};

// The live objects of one sound class, so the sound layer can re-apply
// volumes and free finished sources.  Class-wide sounds are statics built
// before main, so the list is intrusive and constant-initialised: it works
// whatever order the statics are built in.  The loading thread builds
// sounds while the main thread may walk the list, hence the lock; a walk
// holds it, so the visited objects must not join or leave the list.
//
// A visit can end in a fatal error, whose shutdown waits for the loading
// thread while the walk still holds the lock: a thread other than the main
// one stops waiting for the lock once the shutdown has begun.  It then
// joins no object, walks nothing, and an object it cannot take out leaves
// the list as it is for the rest of the run (nothing walks it again; the
// program is ending).
template <class T>
class CLiveList
{
public:
    constexpr CLiveList() = default;

    void Add(T* item)
    {
        Guard guard(*this);
        if (!guard.held)
            return;
        CLiveListLink<T>& link = *item;
        if (link.m_inLiveList)
            return;
        link.m_inLiveList = true;
        link.m_pPrevLive = nullptr;
        link.m_pNextLive = m_pFirst;
        if (m_pFirst)
            static_cast<CLiveListLink<T>&>(*m_pFirst).m_pPrevLive = item;
        m_pFirst = item;
    }

    void Remove(T* item)
    {
        Guard guard(*this);
        if (!guard.held)
        {
            if (guard.gaveUp)
                m_abandoned.store(true);
            return;
        }
        CLiveListLink<T>& link = *item;
        if (!link.m_inLiveList)
            return;
        if (link.m_pPrevLive)
            static_cast<CLiveListLink<T>&>(*link.m_pPrevLive).m_pNextLive = link.m_pNextLive;
        else
            m_pFirst = link.m_pNextLive;
        if (link.m_pNextLive)
            static_cast<CLiveListLink<T>&>(*link.m_pNextLive).m_pPrevLive = link.m_pPrevLive;
        link = CLiveListLink<T>();
    }

    template <class Visit>
    void ForEach(Visit&& visit)
    {
        Guard guard(*this);
        if (!guard.held)
            return;
        for (T* item = m_pFirst; item; item = static_cast<CLiveListLink<T>&>(*item).m_pNextLive)
            visit(*item);
    }

    int Count()
    {
        int count = 0;
        ForEach([&count](T&) { ++count; });
        return count;
    }

private:
    // The list's lock, unless the list was left after a wait gave up or
    // this wait gives up now.
    struct Guard
    {
        explicit Guard(CLiveList& list) : lock(list.m_lock)
        {
            if (list.m_abandoned.load())
                return;
            if (IsMainThread())
            {
                lock.lock();
                held = true;
                return;
            }
            while (!lock.try_lock())
            {
                if (WaitsGiveUp())
                {
                    gaveUp = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            held = true;
        }
        ~Guard()
        {
            if (held)
                lock.unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        std::mutex& lock;
        bool held = false;
        bool gaveUp = false;
    };

    std::mutex m_lock;
    std::atomic<bool> m_abandoned{false};
    T* m_pFirst = nullptr;
};

// Statics destroyed after main still leave the lists: their storage must
// stay usable to the end.
static_assert(std::is_trivially_destructible_v<std::mutex>);
static_assert(std::is_trivially_destructible_v<std::atomic<bool>>);
