// A graded pattern written by ezdxf, an independent DXF library, with TIIP code texts (with
// a rule file, and with every size drawn as its own block): what ezdxf reads back from it is
// what the import must build, through the loaded plug-in and through the host program.
#include "EzdxfImportCheck.h"
#include "TIIPTesting.h"

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(TIIPEzdxfImport, PiecesSizesAndPointsAsEzdxfReadsThem)
{
    checkEzdxfImport(QStringLiteral("DXF-TIIP"), QStringLiteral("write_tiip_drawing.py"),
                     Import::TIIPProcessor::kOptionsKey, 2);
}
