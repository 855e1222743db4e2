#pragma once

#include <QString>

namespace QorSystem {
namespace Import {

// The importers' warning: lifts the host's wait cursor, then shows the message in a warning
// box over the main window, with an empty title, the message followed by "\n" and Ok alone.
void showImportWarning(QString const& message);

} // namespace Import
} // namespace QorSystem
