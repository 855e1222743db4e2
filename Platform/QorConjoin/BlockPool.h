#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace QorSystem {

// Fixed-size blocks carved from slabs of many; a block given back is handed out again, and
// the slabs go once every block is back (a document closed lets its room go).
// Blocks are aligned as the block size allows: a multiple of 8 for the model's objects.
class BlockPool
{
public:
    // With `keepOneSlab`, the first slab stays when every block is back, for a pool whose
    // blocks come and go one at a time (so that it does not take and free a slab for each).
    explicit BlockPool(std::size_t blockSize, std::size_t blocksPerSlab = kBlocksPerSlab, bool keepOneSlab = false)
        : m_blockSize(blockSize), m_blocksPerSlab(std::max<std::size_t>(1, blocksPerSlab)), m_keepOneSlab(keepOneSlab)
    {
    }
    BlockPool(BlockPool const&) = delete;
    BlockPool& operator=(BlockPool const&) = delete;

    void* take()
    {
        Lock lock(m_busy);
        ++m_taken;
        if (!m_free) {
            if (m_left == 0) {
                m_slabs.emplace_back(new unsigned char[m_blockSize * m_blocksPerSlab]);
                m_next = m_slabs.back().get();
                m_left = m_blocksPerSlab;
            }
            --m_left;
            void* block = m_next;
            m_next += m_blockSize;
            return block;
        }
        FreeBlock* block = m_free;
        m_free = block->next;
        return block;
    }

    // `count` blocks side by side, the first answered; null for none or more than a slab holds.
    // What is left of a slab too short for them goes to the free blocks.
    void* takeRun(std::size_t count)
    {
        Lock lock(m_busy);
        if (count == 0 || count > m_blocksPerSlab)
            return nullptr;
        if (m_left < count) {
            for (; m_left > 0; --m_left, m_next += m_blockSize) {
                FreeBlock* block = reinterpret_cast<FreeBlock*>(m_next);
                block->next = m_free;
                m_free = block;
            }
            m_slabs.emplace_back(new unsigned char[m_blockSize * m_blocksPerSlab]);
            m_next = m_slabs.back().get();
            m_left = m_blocksPerSlab;
        }
        m_taken += count;
        m_left -= count;
        void* run = m_next;
        m_next += m_blockSize * count;
        return run;
    }

    void give(void* memory)
    {
        Lock lock(m_busy);
        if (--m_taken == 0) {
            m_slabs.resize(m_keepOneSlab ? std::min<std::size_t>(m_slabs.size(), 1) : 0);
            m_next = m_slabs.empty() ? nullptr : m_slabs.front().get();
            m_left = m_slabs.empty() ? 0 : m_blocksPerSlab;
            m_free = nullptr;
            return;
        }
        FreeBlock* block = static_cast<FreeBlock*>(memory);
        block->next = m_free;
        m_free = block;
    }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };
    // A spin lock: the pool is held for a few instructions at a time, and an uncontended
    // exchange costs far less than a mutex.
    class Lock
    {
    public:
        explicit Lock(std::atomic<bool>& busy) : m_busy(busy)
        {
            while (m_busy.exchange(true, std::memory_order_acquire))
                while (m_busy.load(std::memory_order_relaxed)) {
                }
        }
        ~Lock() { m_busy.store(false, std::memory_order_release); }
        Lock(Lock const&) = delete;
        Lock& operator=(Lock const&) = delete;

    private:
        std::atomic<bool>& m_busy;
    };
    // Slabs well below the allocator's mapping threshold, so that they take the room the
    // allocator has free (what a reader let go) instead of fresh pages.
    static constexpr std::size_t kBlocksPerSlab = 512;

    std::size_t const m_blockSize;
    std::size_t const m_blocksPerSlab;
    bool const m_keepOneSlab;
    std::atomic<bool> m_busy{false};
    std::vector<std::unique_ptr<unsigned char[]>> m_slabs;
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
    FreeBlock* m_free = nullptr;
    std::size_t m_taken = 0;
};

// The blocks of a pooled class T: objects of exactly T from its pool, anything larger (a
// derived class) from the heap. The pool lives as long as the program, since objects may go
// as late as static documents do.
template <class T>
struct PooledBlocks
{
    static BlockPool& pool()
    {
        static BlockPool* blocks = new BlockPool(sizeof(T));
        return *blocks;
    }
    static void* take(std::size_t size) { return size == sizeof(T) ? pool().take() : ::operator new(size); }
    static void give(void* memory, std::size_t size)
    {
        if (!memory)
            return;
        if (size == sizeof(T))
            pool().give(memory);
        else
            ::operator delete(memory);
    }
};

// Blocks of a fixed part followed by `count` items: from a pool per count up to kPooledCounts,
// from the heap beyond. Each block is headed by its pool (null for the heap); give() finds
// its way back by the head. What follows the head is aligned to kAlignment.
class CountedBlocks
{
public:
    static constexpr std::size_t kPooledCounts = 128;
    static constexpr std::size_t kAlignment = alignof(void*);

    // Sizes that are multiples of kAlignment keep every block aligned to it.
    CountedBlocks(std::size_t fixedSize, std::size_t itemSize) : m_fixedSize(fixedSize), m_itemSize(itemSize)
    {
        for (std::size_t count = 0; count <= kPooledCounts; ++count)
            m_pools[count].reset(new BlockPool(blockSize(count), kSlabBytes / blockSize(count), true));
    }
    CountedBlocks(CountedBlocks const&) = delete;
    CountedBlocks& operator=(CountedBlocks const&) = delete;

    void* take(std::size_t count)
    {
        BlockPool* pool = count <= kPooledCounts ? m_pools[count].get() : nullptr;
        unsigned char* block = static_cast<unsigned char*>(pool ? pool->take() : ::operator new(blockSize(count)));
        *reinterpret_cast<BlockPool**>(block) = pool;
        return block + kHead;
    }

    static void give(void* memory)
    {
        if (!memory)
            return;
        unsigned char* block = static_cast<unsigned char*>(memory) - kHead;
        if (BlockPool* pool = *reinterpret_cast<BlockPool**>(block))
            pool->give(block);
        else
            ::operator delete(block);
    }

private:
    static constexpr std::size_t kHead = sizeof(BlockPool*);
    // Small slabs: the blocks are large, and a pool's last slab is seldom full. A block of
    // one count often gives way to one of another at once, so each pool keeps a slab.
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    static_assert(kHead % kAlignment == 0, "what follows the head stays aligned");

    std::size_t blockSize(std::size_t count) const { return kHead + m_fixedSize + count * m_itemSize; }

    std::size_t const m_fixedSize;
    std::size_t const m_itemSize;
    std::unique_ptr<BlockPool> m_pools[kPooledCounts + 1];
};

} // namespace QorSystem
