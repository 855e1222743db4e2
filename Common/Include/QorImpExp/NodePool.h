#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace QorSystem {

// Blocks of one size handed out from shared chunks, front to back, for the nodes of long
// lists: no heap call a node, and a list's nodes lie side by side in the order they were made.
// A slot is never reused on its own; a chunk goes back to the heap when the last of its nodes
// is let go. Each thread fills a chunk of its own; nodes may be let go on any thread.
template <std::size_t Size, std::size_t Align>
class NodePool
{
public:
    static void* take()
    {
        Current& current = current_();
        if (current.next == current.end)
            current.renew();
        Slot* slot = current.next++;
        slot->chunk = current.chunk;
        return slot->bytes;
    }

    static void give(void* p)
    {
        Slot* slot = reinterpret_cast<Slot*>(static_cast<char*>(p) - offsetof(Slot, bytes));
        release(slot->chunk, 1);
    }

private:
    struct Chunk;
    struct Slot
    {
        Chunk* chunk;
        alignas(Align) unsigned char bytes[Size];
    };
    static constexpr std::size_t kSlots = (std::size_t(32) * 1024 - 64) / sizeof(Slot);
    struct Chunk
    {
        // The chunk's slots not yet let go, those not handed out yet included, and one more
        // while a thread still fills it.
        std::atomic<std::size_t> held;
        Slot places[kSlots];
    };

    static void release(Chunk* chunk, std::size_t count)
    {
        if (chunk->held.fetch_sub(count, std::memory_order_acq_rel) == count) {
            chunk->~Chunk();
            std::free(chunk);
        }
    }

    struct Current
    {
        Chunk* chunk = nullptr;
        Slot* next = nullptr;
        Slot* end = nullptr;

        // Gives up the full chunk (kept when all its nodes are gone already) for a new one.
        void renew()
        {
            if (chunk && chunk->held.load(std::memory_order_acquire) == 1) {
                chunk->held.store(kSlots + 1, std::memory_order_relaxed);
                next = chunk->places;
                return;
            }
            leave();
            void* memory = std::malloc(sizeof(Chunk));
            if (!memory)
                throw std::bad_alloc();
            chunk = new (memory) Chunk;
            chunk->held.store(kSlots + 1, std::memory_order_relaxed);
            next = chunk->places;
            end = chunk->places + kSlots;
        }

        void leave()
        {
            if (chunk)
                release(chunk, std::size_t(end - next) + 1);
            chunk = nullptr;
            next = end = nullptr;
        }

        ~Current() { leave(); }
    };

    static Current& current_()
    {
        static thread_local Current current;
        return current;
    }
};

// A standard allocator whose single objects come from the NodePool of their size; arrays
// and over-aligned types from the heap. Stateless: all its copies are equal, so containers
// using it splice and swap freely.
template <class T>
class NodePoolAllocator
{
public:
    using value_type = T;

    NodePoolAllocator() noexcept = default;
    template <class U>
    NodePoolAllocator(NodePoolAllocator<U> const&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1 && alignof(T) <= alignof(std::max_align_t))
            return static_cast<T*>(NodePool<sizeof(T), alignof(T)>::take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1 && alignof(T) <= alignof(std::max_align_t))
            NodePool<sizeof(T), alignof(T)>::give(p);
        else
            ::operator delete(p);
    }

    template <class U>
    bool operator==(NodePoolAllocator<U> const&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(NodePoolAllocator<U> const&) const noexcept
    {
        return false;
    }
};

} // namespace QorSystem
