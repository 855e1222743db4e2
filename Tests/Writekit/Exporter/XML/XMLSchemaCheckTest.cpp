// Documents built with every feature the writers draw, exported and checked by xmllint
// against the project's schemas.
#include "ExportFixture.h"

#include <Exporter/XML/VemXExporter.h>
#include <Exporter/XML/XMLExporterImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/QorShirring.h>
#include <TestSupport/HostRunner.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// xmllint's verdict on the file, empty when it validates.
QString lint(QString const& path, char const* schema)
{
    // QOR_XML_SCHEMAS has to be a string literal, because it is joined to "/" at compile time.
    // With --noout xmllint doesn't echo the document, which leaves its messages as the output of
    // interest.
    Testing::ToolRun const xmllint = Testing::runTool(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(QOR_XML_SCHEMAS "/") + QLatin1String(schema), path});
    // A negative exit code is taken to mean that the tool didn't start. Saying so in words makes
    // the result non-empty, so a machine without xmllint fails the test instead of appearing to
    // validate the file.
    if (xmllint.exitCode < 0)
        return QStringLiteral("xmllint did not run");
    return xmllint.ran ? QString() : QString::fromUtf8(xmllint.err);
}

// Writes the document with a default-constructed Writer and validates the result. Failures come
// back as text, so a caller that compares with an empty string sees the reason in the test output.
template <typename Writer>
QString exported(DocumentPat const& document, QString const& path, char const* schema)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    Writer().exportDocument(document, &file, path);
    // Closing flushes Qt's buffer to disk. xmllint is another process and could otherwise read a
    // truncated file.
    file.close();
    return lint(path, schema);
}

// A graded document with a frame set, internal and contour darts, styled lines and one punch
// hole of each of the ten symbols.
DocumentPatPtr built()
{
    DocumentPatPtr coat = threeSizes();
    // The name holds markup characters, which a writer has to escape for the document to stay well
    // formed.
    PiecePatPtr front = addPiece(*coat, QStringLiteral("Front <&>"), 0, 20, 12);
    CDbGroupObject* group = front->group();
    group->pieceInfo()->flags = 0xFF;
    auto point = [group](double x, double y) { return group->groupAddVector(new CDbPointPAT(x, y)); };
    // The two lines cross at (10, 6), one upright and one level, and serve as the axis and the
    // cross line of the internal dart.
    LineObject* axis = group->addLine(new LineObject(point(10, 3), point(10, 9)));
    LineObject* across = group->addLine(new LineObject(point(9, 6), point(11, 6)));
    group->addInternalDart(new CDbInternalDart(group->newFeatureIdentifier(), axis, across, 0.5));
    int style = 0;
    // The styles run from 0 to 12 and then start again. Value 12 is one past the last line type
    // that has a name, so a thirteenth line would test a style whose name is empty.
    for (LineObject* line : group->lines())
        line->setLineStyle(static_cast<e_Type_Trait>(style++ % 13));
    GabaritObject* contour = group->getFirstGabarit();
    // A copy, taken before the dart and the shirring are added, so the indices used below keep
    // meaning the same points whatever those additions do to the contour. The code reads up to
    // ring[8], so the contour needs at least nine points.
    std::vector<CDbPointQOR*> const ring = contour->points();
    contour->addDart(new DartContour(group->newFeatureIdentifier(), ring[0], ring[1], ring[2]));
    contour->addShirring(new QorShirring(group->newFeatureIdentifier(), ring[4], ring[5], ring[6], ring[7]));
    // Hole i stands at (2 + i, 10) with value i alone set to 0.5 and a turn of 30 * i degrees, so
    // hole 3 is at (5, 10) turned by 90. Even holes get the PunchHole code and odd ones
    // UserPunchHole.
    for (int i = 0; i < PunchFeature::kValueCount; ++i) {
        CDbPointQOR* hole = point(2 + i, 10);
        hole->setFeatureCode(i % 2 ? PointFeature::UserPunchHole : PointFeature::PunchHole);
        boost::shared_ptr<PunchFeature> feature(new PunchFeature);
        feature->setValue(i, 0.5f);
        feature->setRotation(30.0 * i);
        hole->setPunchFeature(feature);
    }
    addRectangle(*coat, QStringLiteral("Back"), 30, 10, 1e-6);

    boost::shared_ptr<FrameSet> set(new FrameSet(QStringLiteral("Body")));
    coat->database()->gestFrames()->insertSet(set);
    // A frame point refers to its contour point by group identifier and point number, and carries
    // the base position alongside them.
    auto corner = [group, &ring](int index) {
        FramePoint framePoint;
        framePoint.group = group->identifier();
        framePoint.number = ring[index]->number();
        framePoint.position = ring[index]->basePosition();
        return framePoint;
    };
    boost::shared_ptr<FrameCenter> centre(new FrameCenter(QStringLiteral("CF"), FrameCenter::Folded, corner(0), corner(8)));
    set->insertElement(centre);
    FrameFramePtr frame(new FrameFrame(QStringLiteral("Waist"), corner(2), corner(4)));
    // The tiny third value would read 1e-07 in exponent form, which XML Schema's double type
    // accepts and its decimal type rejects.
    frame->setValues({10, 12.5, 1e-7}, {0, 1, 2});
    frame->setLevelFormula(QStringLiteral("Hip / 2"));
    centre->insertFrame(frame);
    boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("Link")));
    // The link refers to the same frame object that was inserted under the centre, so the frame
    // appears in the set by two routes.
    link->addFrame(frame);
    link->setValues({1, 2, 3}, {1, 2, 3});
    set->insertElement(link);
    boost::shared_ptr<FrameSpec> spec(new FrameSpec(QStringLiteral("Spec")));
    // The second list is left empty here, unlike for the frame and the link, so the case without
    // those entries is covered too.
    spec->setValues({1, 2, 3}, {});
    set->insertElement(spec);
    return coat;
}

TEST(XmlSchemaCheck, BuiltDocumentsPassTheSchemas)
{
    QTemporaryDir folder;
    DocumentPatPtr const full = built();
    EXPECT_EQ(exported<XMLExporterImpl>(*full, folder.filePath(QStringLiteral("built.xml")), "manager_xml.xsd"),
              QString());
    EXPECT_EQ(exported<VemXExporter>(*full, folder.filePath(QStringLiteral("built.vemx")), "vemx.xsd"), QString());
    // The second document has an empty size list, so both writers must also produce valid output
    // when there are no sizes to go through.
    DocumentPatPtr const flat = document({}, 0);
    addPiece(*flat, QStringLiteral("Flat"), 0);
    EXPECT_EQ(exported<XMLExporterImpl>(*flat, folder.filePath(QStringLiteral("flat.xml")), "manager_xml.xsd"),
              QString());
    EXPECT_EQ(exported<VemXExporter>(*flat, folder.filePath(QStringLiteral("flat.vemx")), "vemx.xsd"), QString());
}

} // namespace
