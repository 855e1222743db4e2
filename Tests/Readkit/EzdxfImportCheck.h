#pragma once

#include <QString>

namespace QorSystem {
namespace Testing {

// Runs `script` (in Tests/Readkit/data) with ezdxf to write `drawingCount` drawings and what
// ezdxf reads back from them, then imports each drawing in the format `format` (inches,
// through the options under `optionsKey`) through the loaded plug-in and through the host
// program: both must build what ezdxf read. Skips the test when ezdxf is unavailable.
void checkEzdxfImport(QString const& format, QString const& script, char const* optionsKey, int drawingCount);

// Runs `script` (in Tests/Readkit/data) with ezdxf to write drawings named NAME.aama.dxf or
// NAME.astm.dxf and, per drawing and piece, the notch positions (from the outline's lower
// left corner) and angles, the internal lines and the notch gradings ezdxf reads back. Each
// drawing is imported in centimetres with sew lines through the loaded plug-in and through
// the host program: every notch drawn on a line is one notch of the piece, graded as drawn,
// and each notch on no line is logged once. Skips the test when ezdxf is unavailable.
void checkEzdxfNotches(QString const& script, int drawingCount);

} // namespace Testing
} // namespace QorSystem
