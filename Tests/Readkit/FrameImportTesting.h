#pragma once
// What the frame and chart import tests share: the framed document, no message boxes left
// from earlier cases, and centimetres again afterwards.
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/LengthUnit.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorLocale.h>
#include <TestSupport/DocumentBuilders.h>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

class FrameImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = framedDocument();
        MessageBoxCloser::instance()->clear();
    }
    void TearDown() override { QorLocale::setUserUnit(LengthUnit::centimeter()); }

    // The document's first set, "Body".
    FrameSet& body() { return *document->database()->gestFrames()->sets().at(0); }

    DocumentPatPtr document;
};

} // namespace Testing
} // namespace QorSystem
