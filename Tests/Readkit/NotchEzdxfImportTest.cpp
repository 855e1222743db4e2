// Drawings written by ezdxf, an independent DXF library, with their notches where real exports
// put them: at vertices shared with later markers, on edges, under coarse validation curves,
// at junctions of open polylines, on internal and sew lines, and on pieces drawn in every
// size. Every notch drawn is a notch of the imported piece, through the loaded plug-in and
// through the host program.
#include "EzdxfImportCheck.h"

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

TEST(NotchEzdxfImport, EveryNotchDrawnIsANotchOfThePiece)
{
    checkEzdxfNotches(QStringLiteral("write_notch_drawings.py"), 4);
}
