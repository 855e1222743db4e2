#pragma once

#include <QorCore/QListEx.h>
// QorText, the text handed to a piece, is the document model's.
#include <Shapebase/QorText.h>

#include <QString>

#include <string>

namespace QorSystem {

// A TEXT entity as read: 8-bit strings in the file's encoding.
struct Text
{
    int layer = 0;
    int tag = 0;
    bool flag = false;
    double x = 0.0; // insertion point, codes 10 and 20
    double y = 0.0;
    double height = 0.0;   // code 40
    double rotation = 0.0; // code 50, degrees
    std::string value;     // code 1
    std::string style;     // code 7
};

} // namespace QorSystem
