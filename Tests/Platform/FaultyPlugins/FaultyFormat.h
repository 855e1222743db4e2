#pragma once

#include <QorImpExp/FileFormat.h>

#include <QString>

namespace QorSystem {

// The description of a test plug-in's one format; false for any other name.
inline bool describeFaultyFormat(QString const& format, int id, QString const& name, FileFormat& description)
{
    description.name = name;
    if (name != format)
        return false;
    description.filter = QStringLiteral("Fault (*.fault)");
    description.key = QStringLiteral("fault");
    description.id = id;
    return true;
}

} // namespace QorSystem
