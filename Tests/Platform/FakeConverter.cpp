// A stand-in conversion library for the host's convert verb: what it does depends on how
// the path ends.
#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorContour.h>

#include <stdexcept>

// Picks the outcome of a conversion from the path's suffix alone, without opening the file: an
// error box, hints, an escaping exception or a document with one piece. The match is
// case-sensitive. Only ".piece" adds to doc and returns true; an unknown suffix returns false
// silently.
extern "C" bool G_ConvertDoc(QString const& path, QorSystem::DocumentPat& doc)
{
    using namespace QorSystem;
    if (path.endsWith(QLatin1String(".error"))) {
        HintLine(InfoLevel1) << QStringLiteral("a hint before the box");
        QorApplication::instance()->displayError(QStringLiteral("the archive is damaged"));
        return false;
    }
    if (path.endsWith(QLatin1String(".hint"))) {
        HintLine(InfoLevel1) << QStringLiteral("reading") << path;
        HintLine(InfoLevel1) << QStringLiteral("failed to open") << path;
        return false;
    }
    if (path.endsWith(QLatin1String(".throw")))
        throw std::runtime_error("escaped the library");
    if (path.endsWith(QLatin1String(".piece"))) {
        PiecePatPtr piece = PiecePat::create(doc, QStringLiteral("converted"), true);
        QorContourPtr outline(new QorContour);
        // A right triangle with legs 4 and 3; the first corner is not repeated at the end.
        for (GeoPoint2D const& corner : {GeoPoint2D(0, 0), GeoPoint2D(4, 0), GeoPoint2D(4, 3)})
            outline->addPoint(QorPointPtr(new QorPoint(corner.x(), corner.y(), QorPoint::PlainPoint)));
        // The editor is a temporary that ends with this statement, before updatePiece runs.
        PiecePat::startEdition(piece)->addContour(outline);
        doc.updatePiece(piece, true);
        return true;
    }
    return false;
}
