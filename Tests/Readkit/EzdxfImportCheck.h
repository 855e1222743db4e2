#pragma once

#include <QString>

namespace QorSystem {
namespace Testing {

// Runs `script` (in Tests/Readkit/data) with ezdxf to write `drawingCount` drawings and what
// ezdxf reads back from them, then imports each drawing in the format `format` (inches,
// through the options under `optionsKey`) through the loaded plug-in and through the host
// program: both must build what ezdxf read (the single points and the mirror line too where
// the script gives them), and the host's dump is the plug-in's. Skips the test when ezdxf is
// unavailable.
void checkEzdxfImport(QString const& format, QString const& script, char const* optionsKey, int drawingCount);

} // namespace Testing
} // namespace QorSystem
