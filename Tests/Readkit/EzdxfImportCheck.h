#pragma once

#include <Shapebase/DocumentPat.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace QorSystem {
namespace Testing {

QJsonObject readJson(QString const& path);
// Imports the file in the format through the loaded plug-in, recording its path as the host does.
bool importThroughPlugin(QString const& format, QString const& path, DocumentPat& document);
// Runs `script` (in Tests/Readkit/data) with Debian's python3 on `folder`; false, with its
// error output, when it fails (ezdxf missing, for one).
bool runDrawingScript(QString const& script, QString const& folder, QString* error);
// What the host program prints for the arguments, with the loaded plug-ins and settings
// under `configFolder`; expects it to succeed. Its log lines go to `errors`.
QByteArray hostOutput(QStringList const& arguments, QString const& configFolder, QByteArray* errors = nullptr);

// Runs `script` (in Tests/Readkit/data) with ezdxf to write `drawingCount` drawings and what
// ezdxf reads back from them, then imports each drawing in the format `format` (inches,
// through the options under `optionsKey`) through the loaded plug-in and through the host
// program: both must build what ezdxf read (the single points and the mirror line too where
// the script gives them), and the host's dump is the plug-in's. Skips the test when ezdxf is
// unavailable.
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
