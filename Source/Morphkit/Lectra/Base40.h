#pragma once

// Base-40 names of Lectra files: three characters of the alphabet packed into one word.
namespace QorSystem {

// The 40 characters of base-40 names, indexed by value, and a terminating NUL.
extern char const base40_alphabet[41];

int base40_char_to_base40(char c);
char base40_base40_to_char(int v);
int base40_triplet_to_base40(char const* p);
void base40_base40_to_triplet(unsigned int w, char* out);

} // namespace QorSystem
