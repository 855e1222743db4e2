/*
 * Packs three characters into one base-40 number and unpacks them again, each triplet function
 * running its positions through the matching single-character function.
 */
#include "Base40.h"

namespace QorSystem {

char const base40_alphabet[41] = {'\0', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                  'N',  'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '$',
                                  '.',  '_', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '\0'};

int base40_char_to_base40(char c)
{
    if (c == '_')
        c = '.';
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    for (int v = 0; v < 40; ++v) {
        if (base40_alphabet[v] == c)
            return v;
    }
    // 28 is the index of '.', so an unknown character and '_' both read back as a dot.
    return 28;
}

char base40_base40_to_char(int v)
{
    return (v >= 0 && v < 40) ? base40_alphabet[v] : '.';
}

int base40_triplet_to_base40(char const* p)
{
    // The first character weighs most: "ABC" gives (1 * 40 + 2) * 40 + 3 = 1683, and the largest
    // result is 63999.
    return (base40_char_to_base40(p[0]) * 40 + base40_char_to_base40(p[1])) * 40 + base40_char_to_base40(p[2]);
}

void base40_base40_to_triplet(unsigned int w, char* out)
{
    out[0] = base40_base40_to_char(static_cast<int>((w / 1600) % 40));
    out[1] = base40_base40_to_char(static_cast<int>((w / 40) % 40));
    out[2] = base40_base40_to_char(static_cast<int>(w % 40));
}

} // namespace QorSystem
