#pragma once

#include <mutex>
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
template <class T>
class CLiveList
{
public:
    constexpr CLiveList() = default;

    void Add(T* item)
    {
        std::lock_guard<std::mutex> guard(m_lock);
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
        std::lock_guard<std::mutex> guard(m_lock);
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
        std::lock_guard<std::mutex> guard(m_lock);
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
    std::mutex m_lock;
    T* m_pFirst = nullptr;
};

// Statics destroyed after main still leave the lists: their storage must
// stay usable to the end.
static_assert(std::is_trivially_destructible_v<std::mutex>);
