#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSystem {

// A set of pointers in one open-addressed array (linear probing, at most half full): no
// block per member, and a look-up reads one or two neighbouring slots.
class PointerSet
{
public:
    std::size_t size() const { return m_size; }
    bool contains(void const* pointer) const
    {
        if (!pointer || m_slots.empty())
            return false;
        for (std::size_t slot = home(pointer);; slot = next(slot)) {
            if (m_slots[slot] == pointer)
                return true;
            if (!m_slots[slot])
                return false;
        }
    }
    // False when the pointer is null or already in the set.
    bool insert(void const* pointer)
    {
        if (!pointer)
            return false;
        if (2 * (m_size + 1) > m_slots.size())
            rebuild(m_size + 1);
        std::size_t slot = home(pointer);
        for (; m_slots[slot]; slot = next(slot)) {
            if (m_slots[slot] == pointer)
                return false;
        }
        m_slots[slot] = pointer;
        ++m_size;
        return true;
    }
    // False when the pointer was not in the set.
    bool erase(void const* pointer)
    {
        if (!pointer || m_slots.empty())
            return false;
        std::size_t hole = home(pointer);
        for (; m_slots[hole] != pointer; hole = next(hole)) {
            if (!m_slots[hole])
                return false;
        }
        // Members after the hole that may not stay behind it move into it.
        for (std::size_t slot = next(hole); m_slots[slot]; slot = next(slot)) {
            std::size_t const wanted = home(m_slots[slot]);
            if (((slot - wanted) & mask()) >= ((slot - hole) & mask())) {
                m_slots[hole] = m_slots[slot];
                hole = slot;
            }
        }
        m_slots[hole] = nullptr;
        --m_size;
        return true;
    }
    // Room for `count` members in all.
    void reserve(std::size_t count)
    {
        if (2 * count > m_slots.size())
            rebuild(count);
    }

private:
    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t next(std::size_t slot) const { return (slot + 1) & mask(); }
    std::size_t home(void const* pointer) const
    {
        std::uint64_t const bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer));
        return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    void rebuild(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        std::vector<void const*> old(capacity, nullptr);
        old.swap(m_slots);
        for (void const* pointer : old) {
            if (!pointer)
                continue;
            std::size_t slot = home(pointer);
            while (m_slots[slot])
                slot = next(slot);
            m_slots[slot] = pointer;
        }
    }

    std::vector<void const*> m_slots;
    std::size_t m_size = 0;
};

} // namespace QorSystem
