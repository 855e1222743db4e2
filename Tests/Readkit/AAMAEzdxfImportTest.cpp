// A graded pattern written by ezdxf, an independent DXF library, in the public AAMA layer
// convention: what ezdxf reads back from it is what the import must build, through the
// loaded plug-in and through the host program.
#include "AAMATesting.h"
#include "EzdxfImportCheck.h"

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(AAMAEzdxfImport, PiecesSizesAndPointsAsEzdxfReadsThem)
{
    checkEzdxfImport(QStringLiteral("DXF-AAMA"), QStringLiteral("write_aama_drawing.py"),
                     Import::AAMAProcessor::kOptionsKey, 2);
}
