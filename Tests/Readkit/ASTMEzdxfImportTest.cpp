// A graded pattern written by ezdxf, an independent DXF library, in the ASTM layer
// convention (as blocks with a rule file, as runs of the ENTITIES section, and with every
// size drawn as its own block): what ezdxf reads back from it is what the import must
// build, through the loaded plug-in and through the host program.
#include "ASTMTesting.h"
#include "EzdxfImportCheck.h"

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(ASTMEzdxfImport, PiecesSizesAndPointsAsEzdxfReadsThem)
{
    checkEzdxfImport(QStringLiteral("DXF-ASTM"), QStringLiteral("write_astm_drawing.py"),
                     Import::ASTMProcessor::kOptionsKey, 3);
}
