#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>

#include <QString>
#include <QStringList>

#include <boost/function.hpp>
#include <boost/variant.hpp>
#include <boost/weak_ptr.hpp>

class QUndoCommand;

namespace QorSystem {

class BaseFrame;
class DocumentView;
class FrameSet;
class GestFrames;

// The frame model of one pattern document, as the tools, dialogs and viewers see it. An
// element is addressed by its set's name and its element name: a frame as its centre
// segment's name, ":" and its own name, anything else by its name. A default-built model
// has no document and answers nothing.
class Frames
{
public:
    enum ElementType {
        UnknownElement = 0,
        CenterSegmentElement = 1,
        FrameSegmentElement = 2,
        LinkElement = 3,
        FrameElement = 4,
        SpecElement = 5,
        MeasurementChartElement = 7
    };

    // Records of frameInfo and setFrameInfo.
    struct UnsupportedElement
    {
    };
    struct CenterInfo
    {
        int characteristic = 1; // 1 folded, 2 opened, 3 half
        GeoPoint2D firstPoint;
        GeoPoint2D secondPoint;
    };
    struct FrameInfo
    {
        QString frameName;
        QString centerName;
        int characteristic = 1; // that of its centre segment
        bool withoutSides = false;
        double proportion = -1.0; // share of side 1; negative: proportionately
        bool onPerimeter = false;
        bool lockCharacteristic = false;
        GeoPoint2D firstPoint;
        GeoPoint2D secondPoint;
    };
    struct SegmentInfo
    {
        int constraint = 4; // 1 X axis, 2 Y axis, 3 segment orientation, 4 contour line
        double influence = 1.0;
        GeoPoint2D firstPoint;
        GeoPoint2D secondPoint;
    };
    struct LinkInfo
    {
        QStringList frames; // element names of the linked frames
    };
    typedef boost::variant<UnsupportedElement, CenterInfo, FrameInfo, SegmentInfo, LinkInfo> ElementInfo;

    // Shows an element and applies an accepted change: (view, model, set, element name in
    // and out) -> whether it changed the element.
    typedef boost::function<bool(DocumentView*, Frames&, QString const&, QString&)> Viewer;

    Frames();
    explicit Frames(DocumentPatPtr const& document);

    DocumentPatPtr document() const { return m_document.lock(); }

    QStringList sets() const;
    QStringList specs(QString const& set) const;
    QStringList measurementcharts(QString const& set) const;
    // The names of the frames built on a centre segment.
    QStringList frames(QString const& set, QString const& center) const;
    bool isInternalFrame(QString const& set, QString const& element) const;
    ElementType elementType(QString const& set, QString const& element) const;

    // Why a name may not be given to a new element of the set, empty when it may: an empty
    // name (unless allowed), a ':', tab or line break in it, more than 255 bytes, or (when
    // `unique`) a name that identicalNames finds among the set's elements.
    QString validateNewName(QString const& set, QString const& name, bool allowEmpty, bool unique) const;
    // Whether two texts name the same element: equal once trimmed, letter case aside.
    static bool identicalNames(QString const& a, QString const& b);

    ElementInfo frameInfo(QString const& set, QString const& element) const;
    // A command, a child of `parent` when one is given, that stores the record's editable
    // values (a centre's characteristic; a frame's name, sides, proportion, perimeter flag
    // and lock; a segment's constraint and influence); null when there is no such element,
    // the record is of another kind or invalid, or nothing would change.
    QUndoCommand* setFrameInfo(QString const& set, QString const& element, ElementInfo const& info,
                               QUndoCommand* parent = nullptr);
    // A command, a child of `parent`, that renames the element; null when there is no such
    // element, the name is the same or may not be used. A frame's new name may be given
    // with or without its centre's name.
    QUndoCommand* renameElement(QString const& set, QString const& oldName, QString const& newName,
                                QUndoCommand* parent = nullptr);

    // While set, setFrameInfo and renameElement answer null (for tests).
    static void setCommandsRefused(bool refused);

    // Keeps one viewer per element type; a second registration replaces the first.
    static void registerViewer(ElementType type, Viewer const& viewer);
    static bool hasViewer(ElementType type);
    // Runs the viewer of the element's type (ours): false when there is none (logged at
    // level 3) or the element is unknown.
    bool showElement(DocumentView* view, QString const& set, QString& element);

    // The document's frame manager and a set of it by name (exact, else the one identical
    // name), or null.
    GestFrames* manager() const;
    FrameSet* findSet(QString const& set) const;
    BaseFrame* findElement(QString const& set, QString const& element) const;

private:
    boost::weak_ptr<DocumentPat> m_document;
};

} // namespace QorSystem
