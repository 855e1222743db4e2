#include "CreateRuffledCollarCommand.h"

#include <QorCore/QorApplication.h>
#include <Shapebase/ViewFilter.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QorSystem;

namespace {

class CreateRuffledCollarCommandTest : public testing::Test
{
protected:
    void SetUp() override { QorApplication::instance()->clearMessages(); }

    CreateRuffledCollarCommand* create(double gap, double length = 10.0, double height = 2.0)
    {
        band.length = length;
        band.height = height;
        band.gap = gap;
        CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(5, 5), height / 2, gap,
                                                length, 0.0, 0);
        return CreateRuffledCollarCommand::create(document, ViewFilter(), band.firstEdge, band.secondEdge, 0.07, false,
                                                  false, &band);
    }

    DocumentPatPtr document = boost::make_shared<DocumentPat>();
    CollarObjectPat band;
};

TEST_F(CreateRuffledCollarCommandTest, GapTooSmallWarnsAndAddsNothing)
{
    EXPECT_EQ(nullptr, create(0.01));
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    QorApplication::Message const& message = QorApplication::instance()->messages().front();
    EXPECT_EQ(QorApplication::Message::Warning, message.kind);
    EXPECT_EQ(QStringLiteral("Gap must be 0 or more than 0.015."), message.text);
    EXPECT_TRUE(message.detail.isEmpty());
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(CreateRuffledCollarCommandTest, GapZeroOrAtLeastTheSmallestIsAccepted)
{
    for (double gap : {0.0, 1e-13, 0.015, 0.5}) {
        CollarObjectPat fresh;
        band = fresh;
        CreateRuffledCollarCommand* command = create(gap);
        ASSERT_NE(nullptr, command) << gap;
        EXPECT_EQ(QStringLiteral("Add Ruffle"), command->text());
        delete command;
    }
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
}

TEST_F(CreateRuffledCollarCommandTest, UndoAndRedoExchangeTheNewPiece)
{
    QUndoStack* stack = document->undoStack();
    CreateRuffledCollarCommand* command = create(0.0);
    ASSERT_NE(nullptr, command);
    stack->push(command);
    ASSERT_EQ(1, document->pieces().size());
    PiecePatPtr piece = document->pieces().front();
    EXPECT_EQ(piece, command->modifiedPiece());
    stack->undo();
    EXPECT_TRUE(document->pieces().isEmpty());
    stack->redo();
    ASSERT_EQ(1, document->pieces().size());
    EXPECT_EQ(piece, document->pieces().front());
}

TEST_F(CreateRuffledCollarCommandTest, RefusesMissingDocumentAndMalformedEdges)
{
    std::vector<GeoPoint2D> three(3), four(4);
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(DocumentPatPtr(), ViewFilter(), three, three, 0.07, false,
                                                          false, &band));
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(document, ViewFilter(), four, four, 0.07, false, false, &band));
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(document, ViewFilter(), three, four, 0.07, false, false, &band));
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(CreateRuffledCollarCommandTest, GapRulesAndTestLength)
{
    // 3 * 2 * 3.1415926 / 2 = 9.4247778
    EXPECT_NEAR(9.4247778, CreateRuffledCollarCommand::testLength(2.0), 1e-9);
    EXPECT_FALSE(9.42 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(9.43 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapCountsAsZero(-1e-12));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapCountsAsZero(2e-12));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapRefused(0.0149));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(0.015));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(0.0));
}

} // namespace
