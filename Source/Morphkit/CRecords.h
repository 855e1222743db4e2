#pragma once

#include <cstring>
#include <new>
#include <vector>

// Helpers of the C-style readers and models: singly linked records with a `next` member, and
// owned copies of texts made with new[].
namespace QorSystem {

template <typename Record> std::vector<Record*> recordsOf(Record* head)
{
    std::vector<Record*> out;
    for (; head; head = head->next)
        out.push_back(head);
    return out;
}

template <typename Record> void appendRecord(Record** head, Record* record)
{
    while (*head)
        head = &(*head)->next;
    *head = record;
}

// The record at a 0-based position, or null past the end or for a negative position.
template <typename Record> Record* recordAt(Record* head, int position)
{
    if (position < 0)
        return nullptr;
    for (; head && position > 0; --position)
        head = head->next;
    return head;
}

// A copy to free with delete[]; null for null or when memory runs out.
inline char* copyText(char const* text)
{
    if (!text)
        return nullptr;
    std::size_t const length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace QorSystem
