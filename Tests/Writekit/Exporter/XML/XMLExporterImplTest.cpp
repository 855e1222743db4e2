// The manager XML document: its tree, its pieces drawn per size and its frame sets.
#include "ExportFixture.h"
#include "XmlTree.h"

#include <Exporter/XML/XMLExporterImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/QorShirring.h>
#include <QorCore/FabricList.h>
#include <Shapebase/DocumentReport.h>

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

QByteArray bytesOf(DocumentPat const& document)
{
    return exportedBytes<XMLExporterImpl>(document);
}

XmlNode written(DocumentPat const& document)
{
    return parseWritten(bytesOf(document));
}

// Shortens the many checks that look at the text of one direct child.
QString text(XmlNode const& node, char const* child)
{
    return node.child(QLatin1String(child)).text;
}

// A document with an empty size list, for the cases where nothing may be written per size.
DocumentPatPtr ungraded()
{
    return document({}, 0);
}

// A piece of straight internal lines only, from (x, y) pairs: each pair of points a line.
PiecePatPtr addLines(DocumentPat& document, std::vector<std::pair<GeoPoint2D, GeoPoint2D>> const& lines)
{
    PiecePatPtr piece = PiecePat::create(document, QStringLiteral("Lines"), true);
    CDbGroupObject* group = piece->group();
    CDbPointQOR* last = nullptr;
    for (auto const& line : lines) {
        // A line that starts exactly where the previous one ended reuses that point object instead
        // of adding another at the same place. The pairs (0,0)-(1,0) and (1,0)-(1,1) thus make
        // three points, and the two lines really share the middle one.
        CDbPointQOR* start = last && last->position() == line.first ? last : group->groupAddVector(new CDbPointPAT(
                                                                               line.first.x(), line.first.y()));
        // The end is a new point every time, even if the line returns to an earlier position, so
        // only consecutive lines are joined here.
        CDbPointQOR* end = group->groupAddVector(new CDbPointPAT(line.second.x(), line.second.y()));
        group->addLine(new LineObject(start, end));
        last = end;
    }
    return piece;
}

TEST(ManagerXmlDocument, BeginsWithTheDeclarationAndHoldsSummaryAndSizes)
{
    DocumentPatPtr coat = threeSizes();
    SummaryInfo summary;
    // The angle brackets have to be escaped in the file; reading the same text back from the
    // parsed tree below shows that they were.
    summary.comments = QStringLiteral("Winter <line>");
    // Month, day, hour, minute and second all have one digit, so the expected
    // "2024-03-05T14:07:09" also proves the padding with zeros.
    summary.date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    coat->setSummaryInfo(summary);
    // The bytes are kept beside the tree because the declaration and its line break can only be
    // checked before parsing.
    QByteArray const bytes = bytesOf(*coat);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<pattern>"))
        << bytes.left(80).toStdString();
    XmlNode const root = parseXml(bytes);
    EXPECT_EQ(root.name, QStringLiteral("pattern"));
    EXPECT_EQ(root.count(QStringLiteral("file")), 0) << "never saved";
    XmlNode const stamp = root.child(QStringLiteral("summary"));
    EXPECT_EQ(stamp.childNames(), QStringList({"comments", "keywords", "date_stamped"}));
    EXPECT_EQ(text(stamp, "comments"), summary.comments);
    EXPECT_EQ(text(stamp, "date_stamped"), QStringLiteral("2024-03-05T14:07:09"));
    std::vector<XmlNode> const sizes = root.all(QStringLiteral("grading_nest"));
    // Fatal, since the last size is read by index 2 below. Index 2 is size 40, the largest of the
    // three.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[2].childNames(), QStringList({"size", "breaks", "specials", "color"}));
    EXPECT_EQ(text(sizes[2], "size"), QStringLiteral("40"));
    EXPECT_EQ(text(sizes[2], "specials"), QStringLiteral("L"));

    // Neither sizes nor summary were set here. The summary element is still written, while no
    // grading_nest appears.
    XmlNode const bare = written(*ungraded());
    EXPECT_EQ(bare.childNames(), QStringList({"summary"}));
    EXPECT_EQ(text(bare.child(QStringLiteral("summary")), "date_stamped"), QString()) << "an invalid date is empty";
}

TEST(ManagerXmlDocument, SavedDocumentDescribesItsOwnFile)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("coat.qor"));
    QFile file(path);
    // The file has to exist on disk, even if empty, because its modification time is read from the
    // file system. It is closed before the export so that the time no longer changes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DocumentPatPtr coat = threeSizes();
    // The path alone turns the document into a saved one for the writer; nothing is loaded from
    // the file.
    coat->setFilePath(path);
    XmlNode const saved = written(*coat).child(QStringLiteral("file"));
    EXPECT_EQ(saved.attribute(QStringLiteral("file_name")), QStringLiteral("coat.qor"));
    EXPECT_EQ(text(saved, "location"), QFileInfo(path).absolutePath());
    EXPECT_EQ(text(saved, "date_modified"), QFileInfo(path).lastModified().toString(Qt::ISODate));
}

TEST(ManagerXmlDocument, PieceRecordNamesItsFlagsAndCountsItsNotchesAndHoles)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr front = addPiece(*coat, QStringLiteral("Front"), 0);
    CDbPieceInfo* info = front->group()->pieceInfo();
    info->paired = true;
    info->quantity = 4;
    info->fabric = QStringLiteral("Denim");
    // A plain assignment replaces every flag the piece had before, so the front's expected values
    // rest on this line alone.
    info->flags = PieceInfo::FineRotation | PieceInfo::SymmetryY | 2;
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back"), 20, 8);
    back->setProduction(false);
    // Only the paired symmetry is set here. The table below therefore expects "no" for the back's
    // own symmetry_x and "yes" for paired_piece_symmetry_x, which shows that the two are kept
    // apart.
    back->group()->pieceInfo()->flags = PieceInfo::PairedSymmetryX;
    std::vector<XmlNode> const pieces = written(*coat).all(QStringLiteral("piece"));
    ASSERT_EQ(pieces.size(), 2u);
    XmlNode const first = pieces[0];
    QStringList const expected = {"name", "description", "plan_production", "pattern_number", "code",
                                  "reference_code", "qty_to_cut", "sigle_paired", "fabric", "marker_id", "rotation",
                                  "rotation_fine", "symmetry_x", "symmetry_y", "paired_piece_follow_up",
                                  "paired_piece_symmetry_x", "paired_piece_symmetry_y", "qty_system_notch_1",
                                  "qty_system_notch_2", "qty_system_notch_v", "qty_user_notch",
                                  "qty_system_punch_hole", "qty_user_punch_hole"};
    // Only the first 23 children are compared, in order. What follows them, such as the drawing of
    // each size, is left to the other tests.
    EXPECT_EQ(first.childNames().mid(0, expected.size()), expected);
    EXPECT_EQ(first.attribute(QStringLiteral("id")), QString::number(front->group()->identifier()));
    // One row for each element with the text expected in the front and in the back. The back's
    // quantity is never set in this test, so its "1" is the value a new piece starts with.
    struct Case
    {
        char const* element;
        char const* front;
        char const* back;
    } const cases[] = {{"plan_production", "production", "plan"},
                       {"qty_to_cut", "4", "1"},
                       {"sigle_paired", "paired", "sigle"},
                       {"fabric", "Denim", ""},
                       {"rotation", "90", "none"},
                       {"rotation_fine", "yes", "no"},
                       {"symmetry_x", "no", "no"},
                       {"symmetry_y", "yes", "no"},
                       {"paired_piece_symmetry_x", "no", "yes"},
                       {"paired_piece_symmetry_y", "yes", "no"},
                       {"qty_system_notch_1", "1", "0"},
                       {"qty_system_notch_v", "1", "0"},
                       {"qty_system_punch_hole", "1", "0"},
                       {"qty_user_notch", "0", "0"}};
    for (Case const& c : cases) {
        // The element name is added to the message because all rows fail on the same line and
        // could not be told apart otherwise.
        EXPECT_EQ(text(first, c.element), QLatin1String(c.front)) << c.element;
        EXPECT_EQ(text(pieces[1], c.element), QLatin1String(c.back)) << c.element;
    }
    EXPECT_EQ(first.count(QStringLiteral("clone")), 0);
    EXPECT_EQ(first.count(QStringLiteral("image_frame")), 0) << "no frame skeleton";
}

TEST(ManagerXmlDocument, CharactersXmlCannotHoldAreLeftOutAndTheFileStaysWellFormed)
{
    DocumentPatPtr flat = ungraded();
    PiecePatPtr piece = addRectangle(*flat, QStringLiteral("Back"), 0, 10, 4);
    // U+0001 is not allowed in XML 1.0, not even as a character reference, so a parser would
    // reject the whole file. The writer has to drop it, and the text on both sides closes up to
    // "leftright".
    piece->group()->pieceInfo()->description = QStringLiteral("left") + QChar(0x01) + QStringLiteral("right");
    XmlNode const written = parseWritten(bytesOf(*flat));
    EXPECT_EQ(text(written.child(QStringLiteral("piece")), "description"), QStringLiteral("leftright"));
}

TEST(ManagerXmlDrawing, EverySizeCarriesItsMeasuresAndItsGradedOutline)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    // The sizes come in the order of the grading: 36, 38 and 40. Index 1 is therefore the base
    // size, where the rectangle keeps the coordinates it was made with.
    std::vector<XmlNode> const sizes = written(*coat).child(QStringLiteral("piece")).all(QStringLiteral("size"));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].attribute(QStringLiteral("value")), QStringLiteral("36"));
    EXPECT_EQ(sizes[2].attribute(QStringLiteral("value")), QStringLiteral("40"));
    EXPECT_EQ(sizes[1].childNames(),
              QStringList({"area", "perimeter_straight", "perimeter_curved", "image_shape", "image_details"}));
    // At the base size, the 10 × 4 rectangle.
    EXPECT_EQ(text(sizes[1], "area"), QStringLiteral("40"));
    // Twice 10 plus 4 gives 28. All sides are straight, so the whole outline counts in this value.
    EXPECT_EQ(text(sizes[1], "perimeter_straight"), QStringLiteral("28"));
    std::vector<XmlNode> const outline = sizes[1].child(QStringLiteral("image_shape")).all(QStringLiteral("figure"));
    ASSERT_EQ(outline.size(), 1u);
    std::vector<XmlNode> const steps = outline[0].all(QStringLiteral("shape"));
    // The start of a figure is an attribute and each step names only its end. A closed outline of
    // four corners thus needs four steps, the last one leading back to "0,0".
    ASSERT_EQ(steps.size(), 4u) << "four corners, four steps";
    EXPECT_EQ(outline[0].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
    EXPECT_EQ(steps[0].attribute(QStringLiteral("coordination")), QStringLiteral("10,0"));
    EXPECT_EQ(steps[3].attribute(QStringLiteral("coordination")), QStringLiteral("0,0"));
    // In S every corner is graded by deltaOf: (10, 4) moves by -(0.4, 0.3).
    std::vector<XmlNode> const small = sizes[0].child(QStringLiteral("image_shape")).child(QStringLiteral("figure")).all(
        QStringLiteral("shape"));
    // Step 1 ends at the third corner, because step 0 has already led to the second: 10 - 0.4 =
    // 9.6 and 4 - 0.3 = 3.7.
    EXPECT_EQ(small[1].attribute(QStringLiteral("coordination")), QStringLiteral("9.6,3.7"));
}

TEST(ManagerXmlDrawing, ChainedInternalLinesFormOneFigureAndABreakStartsAnother)
{
    DocumentPatPtr coat = threeSizes();
    // Three lines end to end, the second one stored back to front, then one apart.
    PiecePatPtr piece = addLines(*coat, {{GeoPoint2D(0, 0), GeoPoint2D(1, 0)}});
    CDbGroupObject* group = piece->group();
    // The end (1, 0) of the line just made. The next line must use this same point object to be
    // joined to it.
    CDbPointQOR* b = group->firstLine()->getV2();
    CDbPointQOR* c = group->groupAddVector(new CDbPointPAT(1, 1));
    CDbPointQOR* d = group->groupAddVector(new CDbPointPAT(0, 1));
    // Stored from c to b, while the figure has to pass from b to c: step 0 reaches "1,0" and step
    // 1 then "1,1".
    group->addLine(new LineObject(c, b));
    group->addLine(new LineObject(c, d));
    CDbPointQOR* e = group->groupAddVector(new CDbPointPAT(5, 5));
    CDbPointQOR* f = group->groupAddVector(new CDbPointPAT(6, 5));
    // The two ends are new points, so this line opens a figure of its own. The dashed style is set
    // on the stored line that addLine returns.
    group->addLine(new LineObject(e, f))->setLineStyle(e_Dashed);
    // The points got no grading in this test, so the expected coordinates are simply the ones they
    // were made with.
    XmlNode const size = written(*coat).child(QStringLiteral("piece")).child(QStringLiteral("size"));
    EXPECT_EQ(text(size, "area"), QStringLiteral("0")) << "no main contour";
    EXPECT_EQ(text(size, "perimeter_curved"), QStringLiteral("0"));
    std::vector<XmlNode> const figures = size.child(QStringLiteral("image_shape")).all(QStringLiteral("figure"));
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
    std::vector<XmlNode> const steps = figures[0].all(QStringLiteral("shape"));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].attribute(QStringLiteral("coordination")), QStringLiteral("1,0"));
    EXPECT_EQ(steps[1].attribute(QStringLiteral("coordination")), QStringLiteral("1,1"));
    EXPECT_EQ(steps[2].attribute(QStringLiteral("coordination")), QStringLiteral("0,1"));
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("5,5"));
    EXPECT_EQ(figures[1].child(QStringLiteral("shape")).attribute(QStringLiteral("line_type")),
              QStringLiteral("dashed"));
    EXPECT_TRUE(size.child(QStringLiteral("image_details")).children.empty()) << "no grain line without a contour";
}

TEST(ManagerXmlDrawing, GrainLineWithBothArrowsIsOneFigureOfSixPoints)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    // An explicit grain line, 6 long and level at y = 2, takes the place of the derived one that
    // the next test looks at.
    back->group()->setGrainLine(GeoPoint2D(2, 2), GeoPoint2D(8, 2));
    XmlNode const details =
        written(*coat).child(QStringLiteral("piece")).all(QStringLiteral("size"))[1].child(QStringLiteral("image_details"));
    std::vector<XmlNode> const figures = details.all(QStringLiteral("figure"));
    ASSERT_EQ(figures.size(), 1u);
    XmlNode const grain = figures[0];
    // The figure begins on the shaft, 1 inside the first end, and not at the end itself: 2 + 1 =
    // 3.
    EXPECT_EQ(grain.attribute(QStringLiteral("start")), QStringLiteral("3,2"));
    std::vector<XmlNode> const steps = grain.all(QStringLiteral("shape"));
    ASSERT_EQ(steps.size(), 5u);
    // The pen goes 0.5 aside to (3, 2.5), out to the tip (2, 2), along the shaft to the other tip
    // (8, 2), then back to (7, 2.5) and onto the shaft at (7, 2). Both arrows are drawn in one
    // stroke this way, with six points and five steps.
    QStringList const expected = {"3,2.5", "2,2", "8,2", "7,2.5", "7,2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(steps[i].attribute(QStringLiteral("coordination")), expected[i]) << i;
}

TEST(ManagerXmlDrawing, DerivedGrainLineOfAnotherSizeFollowsThatSizesShape)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    // In S (position 1, number 36) the corners move by deltaOf: x from -0.2 to 9.6, y from -0.1
    // to 3.7; the grain line spans the middle half at mid height.
    XmlNode const details =
        written(*coat).child(QStringLiteral("piece")).all(QStringLiteral("size"))[0].child(QStringLiteral("image_details"));
    XmlNode const grain = details.child(QStringLiteral("figure"));
    // The width is 9.6 + 0.2 = 9.8 and a quarter of it is 2.45, so the grain line runs from -0.2 +
    // 2.45 = 2.25 to 9.6 - 2.45 = 7.15. Its height is (-0.1 + 3.7) / 2 = 1.8. The figure starts 1
    // inside the first end, at 3.25.
    EXPECT_EQ(grain.attribute(QStringLiteral("start")), QStringLiteral("3.25,1.8"));
    std::vector<XmlNode> const steps = grain.all(QStringLiteral("shape"));
    ASSERT_EQ(steps.size(), 5u);
    // Step 1 is the first tip and step 2 the second, in the same order as for a grain line that
    // was set by hand.
    EXPECT_EQ(steps[1].attribute(QStringLiteral("coordination")), QStringLiteral("2.25,1.8"));
    EXPECT_EQ(steps[2].attribute(QStringLiteral("coordination")), QStringLiteral("7.15,1.8"));
}

TEST(ManagerXmlDrawing, BaseSizeTakesTheFabricColourAndTheOthersTheirOwn)
{
    DocumentPatPtr coat = threeSizes();
    GradingNest nest = coat->gradingNest();
    QListEx<GradingSize> sizes = nest.sizeList();
    // The colours go onto a local list of sizes and from there into a new nest. The document sees
    // them only once that nest is set on it, which has to come before the first export.
    GradingNest coloured(38);
    QColor const own[] = {QColor("#112233"), QColor("#445566"), QColor("#778899")};
    for (int i = 0; i < sizes.size(); ++i) {
        sizes[i].color = own[i];
        coloured.insertSize(sizes[i], false);
    }
    coloured.setMediumSize(38);
    coat->setGradingNest(coloured);
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    // The piece's own colour, expected at the base size as long as the fabric has no colour in the
    // list.
    back->group()->setColor(QColor("#00ff00"));
    // Every call exports the document again, so it picks up the changes made between the calls.
    // The first shape found in a size stands for the whole size.
    auto colours = [&coat]() {
        QStringList found;
        for (XmlNode const& size : written(*coat).child(QStringLiteral("piece")).all(QStringLiteral("size")))
            found << size.descendants(QStringLiteral("shape")).front().attribute(QStringLiteral("color"));
        return found;
    };
    back->group()->pieceInfo()->fabric = QStringLiteral("Denim");
    EXPECT_EQ(colours(), QStringList({"#112233", "#00ff00", "#778899"})) << "a fabric the list does not know";
    // The fabric list is read from the application settings, so this one key is enough to make
    // "Denim" known. Only the middle value may change, since the other sizes keep the colours of
    // the nest.
    QSettings().setValue(QStringLiteral("fabric_colors/Denim"), QStringLiteral("#1f3a93"));
    EXPECT_EQ(colours(), QStringList({"#112233", "#1f3a93", "#778899"}));
    // Settings outlive the test, and a leftover colour would change the result of other tests and
    // of the next run. The checks above are non-fatal, so a mismatch there still gets to this
    // line.
    QSettings().remove(QStringLiteral("fabric_colors"));
}

TEST(ManagerXmlDrawing, InternalDartIsTwoArrowedFigures)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 10);
    CDbGroupObject* group = piece->group();
    auto point = [group](double x, double y) { return group->groupAddVector(new CDbPointPAT(x, y)); };
    // The axis stands upright from (5, 2) to (5, 8) and the second line crosses it at (5, 5), the
    // middle of both.
    LineObject* axis = group->addLine(new LineObject(point(5, 2), point(5, 8)));
    LineObject* across = group->addLine(new LineObject(point(4, 5), point(6, 5)));
    group->addInternalDart(new CDbInternalDart(group->newFeatureIdentifier(), axis, across, 0.5));
    XmlNode const details =
        written(*coat).child(QStringLiteral("piece")).all(QStringLiteral("size"))[1].child(QStringLiteral("image_details"));
    std::vector<XmlNode> const figures = details.all(QStringLiteral("figure"));
    // Only a lower bound: the figures of the dart come first, and others such as the grain line
    // may follow them.
    ASSERT_GE(figures.size(), 2u);
    EXPECT_EQ(figures[0].attribute(QStringLiteral("start")), QStringLiteral("5,2"));
    std::vector<XmlNode> const steps = figures[0].all(QStringLiteral("shape"));
    ASSERT_EQ(steps.size(), 2u);
    // Each figure is split at its middle, (2 + 8) / 2 = 5, so that it has two steps although the
    // line is straight.
    EXPECT_EQ(steps[0].attribute(QStringLiteral("coordination")), QStringLiteral("5,5"));
    EXPECT_EQ(steps[1].attribute(QStringLiteral("coordination")), QStringLiteral("5,8"));
    EXPECT_EQ(steps[1].attribute(QStringLiteral("line_type")), QStringLiteral("line_arrow_line"));
    // The second figure is the line across, again beginning at the first point it was built with.
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("4,5"));
}

TEST(ManagerXmlDrawing, ShirringDrawsBothSidesAsArrowedFiguresAndCopiesWithItsGroup)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    GabaritObject* contour = piece->group()->getFirstGabarit();
    // The contour's points in order: (0, 0), (10, 0), (10, 4) and (0, 4).
    std::vector<CDbPointQOR*> const ring = contour->points();
    // Side 1 is the bottom edge from left to right, side 2 the top edge from right to left, as the
    // contour runs. That is why the last figure starts at "10,4" and not at "0,4".
    contour->addShirring(new QorShirring(7, ring[0], ring[1], ring[2], ring[3]));
    std::vector<XmlNode> const figures = written(*coat)
                                             .child(QStringLiteral("piece"))
                                             .all(QStringLiteral("size"))[1]
                                             .child(QStringLiteral("image_details"))
                                             .all(QStringLiteral("figure"));
    ASSERT_EQ(figures.size(), 3u) << "the grain line, then both sides";
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
    std::vector<XmlNode> const steps = figures[1].all(QStringLiteral("shape"));
    ASSERT_EQ(steps.size(), 2u);
    // The middle of the bottom edge, where the figure is split so that its second step can carry
    // the arrow type.
    EXPECT_EQ(steps[0].attribute(QStringLiteral("coordination")), QStringLiteral("5,0"));
    EXPECT_EQ(steps[1].attribute(QStringLiteral("coordination")), QStringLiteral("10,0"));
    EXPECT_EQ(steps[1].attribute(QStringLiteral("line_type")), QStringLiteral("line_arrow_line"));
    EXPECT_EQ(figures[2].attribute(QStringLiteral("start")), QStringLiteral("10,4"));

    // The dump names points by number, so the expected line is put together from the numbers of
    // this very contour. The four spaces in front and the line break belong to it.
    QString const expected = QStringLiteral("    shirring 7 side 1 #%1 #%2 side 2 #%3 #%4\n")
                                 .arg(ring[0]->number())
                                 .arg(ring[1]->number())
                                 .arg(ring[2]->number())
                                 .arg(ring[3]->number());
    EXPECT_TRUE(DocumentReport::dump(*coat).contains(expected)) << DocumentReport::dump(*coat).toStdString();

    // The copy is made from the group alone, and its shirring has to come along with the contour.
    CDbGroupObject copy(piece->group(), false, DbCopyAll);
    std::vector<QorShirring*> const copied = copy.getFirstGabarit()->shirrings();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]->identifier(), 7);
    // The arguments are the side and the end, both counted from one: side 2, end 2 is the last
    // point handed to the constructor. The copied point keeps its number, so equal numbers do not
    // yet show whose point it is.
    EXPECT_EQ(copied[0]->getVector(2, 2)->number(), ring[3]->number());
    // Had the copy kept the old pointers, its shirring would refer to points of another group and
    // depend on how long that group lives.
    EXPECT_TRUE(copy.isGroupVector(copied[0]->getVector(2, 2))) << "the copy's own point";
    // There are two sides only, and asking for a third gives null.
    EXPECT_EQ(copied[0]->getVector(3, 1), nullptr);
}

TEST(ManagerXmlDrawing, AOneSidedShirringDrawsOneFigureAndDumpsNoSecondSide)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    GabaritObject* contour = piece->group()->getFirstGabarit();
    std::vector<CDbPointQOR*> const ring = contour->points();
    // Side 1 is the right edge, from (10, 0) to (10, 4). Two null points mean that there is no
    // second side; the drawing has to leave it out and the report has to print "none" for it.
    contour->addShirring(new QorShirring(3, ring[1], ring[2], nullptr, nullptr));
    std::vector<XmlNode> const figures = written(*coat)
                                             .child(QStringLiteral("piece"))
                                             .all(QStringLiteral("size"))[1]
                                             .child(QStringLiteral("image_details"))
                                             .all(QStringLiteral("figure"));
    ASSERT_EQ(figures.size(), 2u) << "the grain line, then side 1 alone";
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("10,0"));
    EXPECT_TRUE(DocumentReport::dump(*coat).contains(QStringLiteral("    shirring 3 side 1 #%1 #%2 side 2 none\n")
                                                         .arg(ring[1]->number())
                                                         .arg(ring[2]->number())))
        << DocumentReport::dump(*coat).toStdString();
}

TEST(ManagerXmlDrawing, FoldDrawsItsEndsJoinedAndThreeArrowedFigures)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    GabaritObject* contour = piece->group()->getFirstGabarit();
    std::vector<CDbPointQOR*> const ring = contour->points();
    // Outer A (0, 0), fold A (10, 0), fold B (10, 4), outer B (0, 4).
    contour->addFold(new Fold(3, ring[0], ring[1], ring[2], ring[3], 1.0));
    std::vector<XmlNode> const figures = written(*coat)
                                             .child(QStringLiteral("piece"))
                                             .all(QStringLiteral("size"))[1]
                                             .child(QStringLiteral("image_details"))
                                             .all(QStringLiteral("figure"));
    // Two figures join the ends and three carry an arrow, which with the grain line makes six.
    ASSERT_EQ(figures.size(), 6u) << "the grain line, then the fold's five figures";
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
    // The first joining figure runs from outer A straight to outer B, the first and the last point
    // given to the fold.
    EXPECT_EQ(figures[1].all(QStringLiteral("shape"))[0].attribute(QStringLiteral("coordination")), QStringLiteral("0,4"));
    std::vector<XmlNode> const fold = figures[3].all(QStringLiteral("shape"));
    // The first arrowed figure is the fold line from fold A to fold B. It is split at (0 + 4) / 2
    // = 2, and the arrow type is on its second step.
    EXPECT_EQ(figures[3].attribute(QStringLiteral("start")), QStringLiteral("10,0"));
    ASSERT_EQ(fold.size(), 2u);
    EXPECT_EQ(fold[0].attribute(QStringLiteral("coordination")), QStringLiteral("10,2"));
    EXPECT_EQ(fold[1].attribute(QStringLiteral("coordination")), QStringLiteral("10,4"));
    EXPECT_EQ(fold[1].attribute(QStringLiteral("line_type")), QStringLiteral("line_arrow_line"));
    EXPECT_EQ(figures[4].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
}

TEST(ManagerXmlDrawing, UngradedDocumentGetsNoSizes)
{
    DocumentPatPtr flat = ungraded();
    addRectangle(*flat, QStringLiteral("Back"), 0, 10, 4);
    // The piece record itself does not depend on the grading: its name is still written, only the
    // drawings per size are missing.
    XmlNode const piece = written(*flat).child(QStringLiteral("piece"));
    EXPECT_EQ(piece.count(QStringLiteral("size")), 0);
    EXPECT_EQ(text(piece, "name"), QStringLiteral("Back"));
}

// Two rectangles; the set "Body" has its centre and frames on the first and a frame on the
// second, "Other" names only the second, "Nobody" names no piece.
class ManagerXmlFrameSets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        coat = threeSizes();
        // The corners of A are 0 (0, 0), 1 (10, 0), 2 (10, 4) and 3 (0, 4). B has the same shape,
        // moved by 20 in x.
        first = addRectangle(*coat, QStringLiteral("A"), 0, 10, 4);
        second = addRectangle(*coat, QStringLiteral("B"), 20, 10, 4);
        GestFrames* manager = coat->database()->gestFrames();
        body.reset(new FrameSet(QStringLiteral("Body")));
        manager->insertSet(body);
        boost::shared_ptr<FrameCenter> centre(
            new FrameCenter(QStringLiteral("CF"), FrameCenter::Folded, corner(first, 0), corner(first, 3)));
        body->insertElement(centre);
        // The second point is left empty, so the frame has no end of its own.
        waist.reset(new FrameFrame(QStringLiteral("Waist"), corner(first, 1), FramePoint()));
        // Fewer levels than measures on purpose: the shorter list must decide how many sizes are
        // written.
        waist->setValues({10, 12, 14}, {1, 2});
        waist->setMeasureFormula(QStringLiteral("Hip - 8"));
        centre->insertFrame(waist);
        FrameFramePtr side(new FrameFrame(QStringLiteral("Side"), corner(first, 1), corner(first, 2)));
        // More measures than the document has sizes, and no levels at all.
        side->setValues({1, 2, 3, 4, 5}, {});
        centre->insertFrame(side);
        // Hangs on the centre of A but starts on a corner of B, which is how the contour of B
        // comes to reach this set.
        FrameFramePtr far(new FrameFrame(QStringLiteral("Far"), corner(second, 1), FramePoint()));
        centre->insertFrame(far);
        boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("Pair")));
        // The same frame object as in the centre, not a second one. It must therefore turn up
        // under both elements in the file, and the link decides its colour in the drawing.
        link->addFrame(waist);
        link->setValues({30, 33, 36}, {2, 3, 4});
        body->insertElement(link);
        boost::shared_ptr<FrameSpec> spec(new FrameSpec(QStringLiteral("Across")));
        // The levels are filled in only to show that the writer leaves them out for a spec.
        spec->setValues({30.25, 31, 31.75}, {7, 7, 7});
        body->insertElement(spec);
        body->insertElement(
            boost::shared_ptr<FrameSegment>(new FrameSegment(QStringLiteral("Seam"), corner(first, 0), corner(first, 1))));
        boost::shared_ptr<FrameSet> other(new FrameSet(QStringLiteral("Other")));
        manager->insertSet(other);
        // This centre lies wholly on B, yet its set is not expected in the file, because B already
        // belongs to "Body".
        other->insertElement(boost::shared_ptr<FrameCenter>(
            new FrameCenter(QStringLiteral("OC"), FrameCenter::Opened, corner(second, 0), corner(second, 1))));
        boost::shared_ptr<FrameSet> nobody(new FrameSet(QStringLiteral("Nobody")));
        manager->insertSet(nobody);
    }

    // Describes a contour point the way frames refer to it: by the group's identifier, the point's
    // number and its base position, not by pointer. The piece needs a contour and the index must
    // lie within it, 0 to 3 for a rectangle, as nothing here checks it.
    static FramePoint corner(PiecePatPtr const& piece, int index)
    {
        CDbPointQOR const* point = piece->group()->getFirstGabarit()->points()[index];
        FramePoint framePoint;
        framePoint.group = piece->group()->identifier();
        framePoint.number = point->number();
        framePoint.position = point->basePosition();
        return framePoint;
    }

    // Members are destroyed in reverse order, so the handles below are released before this one
    // lets go of the document.
    DocumentPatPtr coat;
    PiecePatPtr first;
    PiecePatPtr second;
    boost::shared_ptr<FrameSet> body;
    // Kept so that a test can change its lists after the set has been built.
    FrameFramePtr waist;
};

TEST_F(ManagerXmlFrameSets, EverySetAContourReachesIsWrittenOnceAfterThePieces)
{
    XmlNode const root = written(*coat);
    QStringList names;
    for (XmlNode const& set : root.all(QStringLiteral("set")))
        names << set.attribute(QStringLiteral("name"));
    EXPECT_EQ(names, QStringList({"Body"})) << "B's skeleton is Body's too; Other and Nobody are not reached";
    EXPECT_EQ(root.childNames().last(), QStringLiteral("set"));
    XmlNode const set = root.child(QStringLiteral("set"));
    // The elements are grouped by kind and do not follow the order of insertion, which was centre,
    // link, spec and segment.
    EXPECT_EQ(set.childNames(), QStringList({"specs", "segment", "center", "link"}));
}

TEST_F(ManagerXmlFrameSets, SizesFollowTheListsButNeverPassTheGrading)
{
    XmlNode const set = written(*coat).child(QStringLiteral("set"));
    std::vector<XmlNode> const frames = set.child(QStringLiteral("center")).all(QStringLiteral("frame"));
    // Waist, Side and Far, in the order they were inserted into the centre.
    ASSERT_EQ(frames.size(), 3u);
    XmlNode const waistNode = frames[0];
    EXPECT_EQ(waistNode.childNames(), QStringList({"formula_measurement", "formula_level", "size", "size"}))
        << "three measures and two levels";
    EXPECT_EQ(text(waistNode, "formula_measurement"), QStringLiteral("Hip - 8"));
    EXPECT_EQ(text(waistNode, "formula_level"), QString());
    // The second entries of both lists belong to the second size: 38 gets measure 12 and level 2.
    XmlNode const size = waistNode.all(QStringLiteral("size"))[1];
    EXPECT_EQ(size.attribute(QStringLiteral("value")), QStringLiteral("38"));
    EXPECT_EQ(size.child(QStringLiteral("measurement")).attribute(QStringLiteral("value")), QStringLiteral("12"));
    EXPECT_EQ(size.child(QStringLiteral("level")).attribute(QStringLiteral("value")), QStringLiteral("2"));
    // The count is the smallest of the measures, the levels if there are some, and the sizes.
    // Waist gives min(3, 2, 3) = 2 and Side, without levels, min(5, 3) = 3.
    EXPECT_EQ(frames[1].count(QStringLiteral("size")), 3) << "five measures on three sizes";
    EXPECT_TRUE(frames[1].descendants(QStringLiteral("level")).empty()) << "no levels: measures alone";
    XmlNode const spec = set.child(QStringLiteral("specs"));
    EXPECT_EQ(spec.count(QStringLiteral("size")), 3);
    EXPECT_TRUE(spec.descendants(QStringLiteral("level")).empty()) << "specs have no level";
    EXPECT_EQ(text(spec, "formula"), QString());
    XmlNode const segment = set.child(QStringLiteral("segment"));
    EXPECT_EQ(segment.childNames().first(), QStringLiteral("formula_measurement"));
    XmlNode const link = set.child(QStringLiteral("link"));
    // Three measures, three levels and three sizes, so nothing is cut off here.
    EXPECT_EQ(link.count(QStringLiteral("size")), 3);
    XmlNode const linked = link.child(QStringLiteral("frame"));
    EXPECT_EQ(linked.attribute(QStringLiteral("name")), QStringLiteral("Waist"));
    // Inside a link a frame is named together with its centre, which says where in the set it
    // belongs.
    EXPECT_EQ(linked.attribute(QStringLiteral("center")), QStringLiteral("CF"));

    // The opposite case: levels alone do not produce a size, however many there are.
    waist->setValues({}, {1, 2, 3});
    // The nodes read before show the earlier export, so the document has to be written again.
    XmlNode const again = written(*coat).child(QStringLiteral("set"));
    EXPECT_EQ(again.child(QStringLiteral("center")).child(QStringLiteral("frame")).count(QStringLiteral("size")), 0)
        << "no measures: no size";
}

TEST_F(ManagerXmlFrameSets, SkeletonIsDrawnInTheBreakColours)
{
    std::vector<XmlNode> const pieces = written(*coat).all(QStringLiteral("piece"));
    XmlNode const frame = pieces[0].child(QStringLiteral("image_frame"));
    std::vector<XmlNode> const figures = frame.all(QStringLiteral("figure"));
    // Far is part of the same centre but starts on B, so it is not drawn here. The four elements
    // of the skeleton split into three on A and one on B.
    ASSERT_EQ(figures.size(), 3u) << "the centre, Waist and Side";
    // The first step stands for the whole figure, as the colour is an attribute of the steps and
    // not of the figure.
    auto colour = [](XmlNode const& figure) {
        return figure.child(QStringLiteral("shape")).attribute(QStringLiteral("color"));
    };
    EXPECT_EQ(colour(figures[0]), SizeBreak::xsmall.color().name());
    EXPECT_EQ(figures[0].attribute(QStringLiteral("start")), QStringLiteral("0,0"));
    EXPECT_EQ(figures[0].child(QStringLiteral("shape")).attribute(QStringLiteral("coordination")),
              QStringLiteral("0,4"));
    EXPECT_EQ(colour(figures[1]), SizeBreak::large.color().name()) << "Waist is linked";
    // Without a second point the frame ends on the centre line.
    EXPECT_EQ(figures[1].child(QStringLiteral("shape")).attribute(QStringLiteral("coordination")),
              QStringLiteral("0,0"));
    // Side belongs to no link, so it takes another break's colour than Waist, although both hang
    // on the same centre.
    EXPECT_EQ(colour(figures[2]), SizeBreak::xlarge.color().name());
    EXPECT_EQ(pieces[1].child(QStringLiteral("image_frame")).count(QStringLiteral("figure")), 1)
        << "B: only its frame, the centre lies on A";
}

} // namespace
