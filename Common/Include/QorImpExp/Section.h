#pragma once

#include <QorImpExp/Block.h>

#include <list>
#include <string>

namespace QorSystem {

// A header variable of a DXF file: a HEADER "$NAME" variable, or a "KEY: VALUE" text
// drawn outside any block.
struct HeaderEntry
{
    std::string name;  // "$ACADVER", or the key of a text, trimmed
    std::string value; // the first value of the variable, or the text after the colon, trimmed
};

// One SECTION of a DXF file.
struct Section
{
    std::string name;
    std::list<Text> texts; // the texts outside any block
    std::list<Block> blocks;
    std::list<HeaderEntry> headers;
};

} // namespace QorSystem
