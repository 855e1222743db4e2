#pragma once

#include <QString>

namespace QorSystem {

// The description of one file format, for the host's file dialogs.
struct FileFormat
{
    QString name;   // display name
    QString filter; // file-dialog filter, translated
    QString key;
    int id = -1;
};

} // namespace QorSystem
