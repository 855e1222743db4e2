/*
 * Looks up, describes, edits and shows the frame elements of a document by set and element name.
 * Lookups run from manager to findSet to findElement, and a missing document, set or element comes
 * out as null, an empty list or an unknown type. The editing methods change nothing themselves:
 * they check the request and return a FrameCommand that holds the old and new values, or null when
 * the request is refused or would change nothing. The refusal flag and the viewer registry are
 * shared by all instances.
 */
#include <Shapebase/FrameCommand.h>
#include <Shapebase/Frames.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/FrameSpec.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/Logger.h>

#include <QCoreApplication>

#include <boost/pointer_cast.hpp>

#include <cmath>
#include <map>

namespace QorSystem {

namespace {
const QChar kFrameSeparator = QLatin1Char(':');
// Numbers closer than this count as equal, and inputs may pass their limits by this much before
// they are clamped.
const double kValueTolerance = 1e-12;
// Frame files cut their fields at 255 bytes; a longer name would not be found again.
const int kMaximumNameBytes = 255;

QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::Frames", text);
}

// Applies to every document in the process. setFrameInfo and renameElement read it when asked for
// a command; commands that already exist still undo and redo.
bool commandsRefused = false;

// The map is created on first use, so a viewer registered during the static initialisation of
// another file finds it ready.
std::map<Frames::ElementType, Frames::Viewer>& viewers()
{
    static std::map<Frames::ElementType, Frames::Viewer> registry;
    return registry;
}

// The cast is unchecked, so callers test elementType first. The element must already be owned by a
// shared pointer, or shared_from_this fails.
template <typename T> boost::shared_ptr<T> shared(T* element)
{
    return boost::static_pointer_cast<T>(element->shared_from_this());
}

// The colon separates centre and frame in a qualified name, so a name containing one would be
// ambiguous. Codes below 32 cover tabs and line breaks; a space is 32 and passes.
bool hasForbiddenCharacter(QString const& name)
{
    for (QChar c : name)
        if (c == kFrameSeparator || c.unicode() < 32)
            return true;
    return false;
}

// A NaN on either side yields false, that is "no difference", so setFrameInfo rejects non-finite
// numbers before it compares.
bool differ(double a, double b)
{
    return std::fabs(a - b) > kValueTolerance;
}

// Gives "centre:frame", the form renameElement also accepts. A frame without a centre gives
// ":frame".
QString frameElementName(FrameFrame const* frame)
{
    QString center = frame->center() ? frame->center()->name() : QString();
    return center + kFrameSeparator + frame->name();
}

// The default serves measurement charts. Sets do not get here, because renameElement refuses them
// first.
QString renameText(int elementType)
{
    switch (elementType) {
    case BaseFrame::CenterType:
        return tr("Rename Center Segment");
    case BaseFrame::SegmentType:
        return tr("Rename Frame Segment");
    case BaseFrame::FrameType:
        return tr("Rename Frame");
    case BaseFrame::LinkType:
        return tr("Rename Link");
    case BaseFrame::SpecType:
        return tr("Rename Spec");
    default:
        return tr("Rename Measurement Chart");
    }
}

// The values of a frame that setFrameInfo stores.
struct FrameValues
{
    QString name;
    bool withoutSides;
    double proportion;
    bool onPerimeter;
    bool lockCharacteristic;

    static FrameValues of(FrameFrame const& frame)
    {
        return FrameValues {frame.name(), frame.withoutSides(), frame.proportion(), frame.onPerimeter(),
                            frame.lockCharacteristic()};
    }
    // Decides whether a command is worth creating. The proportion is compared with the tolerance,
    // so rounding noise alone makes no undo step.
    bool operator==(FrameValues const& o) const
    {
        return name == o.name && withoutSides == o.withoutSides && !differ(proportion, o.proportion)
            && onPerimeter == o.onPerimeter && lockCharacteristic == o.lockCharacteristic;
    }
    void applyTo(FrameFrame& frame) const
    {
        frame.setName(name);
        frame.setWithoutSides(withoutSides);
        frame.setProportion(proportion);
        frame.setOnPerimeter(onPerimeter);
        frame.setLockCharacteristic(lockCharacteristic);
    }
};

// One locked frame is enough to lock its centre's characteristic.
bool isLocked(FrameCenter const& center)
{
    for (FrameFrame const* frame : center.frames())
        if (frame->lockCharacteristic())
            return true;
    return false;
}

// Why a name may not be used in a set, ignoring `self` when it asks for uniqueness.
QString nameProblem(FrameSet const* set, QString const& name, bool allowEmpty, bool unique, BaseFrame const* self)
{
    // All checks use the trimmed name, so callers must store the trimmed form too. An empty result
    // means the name is usable.
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return allowEmpty ? QString() : tr("Please enter a name.");
    if (hasForbiddenCharacter(trimmed))
        return tr("A name may not contain ':', tabs or line breaks.");
    // The limit is in UTF-8 bytes, not characters: 127 two-byte letters make 254 bytes and pass,
    // 128 make 256 and are refused.
    if (trimmed.toUtf8().size() > kMaximumNameBytes)
        return tr("The name is too long.");
    if (!unique || !set)
        return QString();
    QString selfName = self ? self->name() : QString();
    // Only one entry equal to the element's own name is skipped. If the set holds "Front" twice,
    // the second still counts as taken. Without a self the flag starts true and every name is
    // compared.
    bool selfSkipped = !self;
    for (QString const& taken : set->elementNames()) {
        if (!selfSkipped && taken == selfName) {
            selfSkipped = true;
            continue;
        }
        if (FrameSet::sameName(taken, trimmed))
            return tr("The name \"%1\" is already used in the set \"%2\".").arg(trimmed, set->name());
    }
    return QString();
}
} // namespace

Frames::Frames()
{
}

Frames::Frames(DocumentPatPtr const& document) : m_document(document)
{
}

GestFrames* Frames::manager() const
{
    DocumentPatPtr doc = document();
    return doc ? doc->database()->gestFrames() : nullptr;
}

// The manager's own lookup has priority. Failing that, a set matching under identicalNames is
// accepted only if it is the sole one; with two matches the request is ambiguous and gives null
// rather than an arbitrary set.
FrameSet* Frames::findSet(QString const& set) const
{
    GestFrames* frames = manager();
    if (!frames)
        return nullptr;
    if (FrameSet* exact = frames->findSet(set))
        return exact;
    FrameSet* found = nullptr;
    for (FrameSet* candidate : frames->sets()) {
        if (identicalNames(candidate->name(), set)) {
            if (found)
                return nullptr;
            found = candidate;
        }
    }
    return found;
}

BaseFrame* Frames::findElement(QString const& set, QString const& element) const
{
    FrameSet* frameSet = findSet(set);
    return frameSet ? frameSet->foundElementAccordingName(element, true) : nullptr;
}

QStringList Frames::sets() const
{
    GestFrames* frames = manager();
    return frames ? frames->setNames() : QStringList();
}

// An unknown set and a set without specs both give an empty list.
QStringList Frames::specs(QString const& set) const
{
    QStringList names;
    if (FrameSet* frameSet = findSet(set))
        for (FrameSpec const* spec : frameSet->specs())
            names << spec->name();
    return names;
}

QStringList Frames::measurementcharts(QString const& set) const
{
    QStringList names;
    if (FrameSet* frameSet = findSet(set))
        for (FrameMeasurementChart const* chart : frameSet->measurementCharts())
            names << chart->name();
    return names;
}

QStringList Frames::frames(QString const& set, QString const& center) const
{
    QStringList names;
    BaseFrame* element = findElement(set, center);
    // The type test must come before the static_cast, which would otherwise treat another element
    // as a centre. A name that is not a centre gives an empty list.
    if (element && element->elementType() == BaseFrame::CenterType)
        for (FrameFrame const* frame : static_cast<FrameCenter*>(element)->frames())
            names << frame->name();
    return names;
}

bool Frames::isInternalFrame(QString const& set, QString const& element) const
{
    BaseFrame* found = findElement(set, element);
    return found && found->elementType() == BaseFrame::FrameType && static_cast<FrameFrame*>(found)->isInternal();
}

Frames::ElementType Frames::elementType(QString const& set, QString const& element) const
{
    BaseFrame* found = findElement(set, element);
    // The value is carried over by number, so ElementType and the BaseFrame types must keep
    // matching values.
    return found ? static_cast<ElementType>(found->elementType()) : UnknownElement;
}

// No element is exempted here, so with unique set even the current name of an existing element is
// reported as taken.
QString Frames::validateNewName(QString const& set, QString const& name, bool allowEmpty, bool unique) const
{
    return nameProblem(findSet(set), name, allowEmpty, unique, nullptr);
}

bool Frames::identicalNames(QString const& a, QString const& b)
{
    return FrameSet::sameName(a, b);
}

Frames::ElementInfo Frames::frameInfo(QString const& set, QString const& element) const
{
    GestFrames* frames = manager();
    BaseFrame* found = findElement(set, element);
    // A found element implies that manager() gave a non-null result, since findElement goes
    // through it. That is why frames is used below without a test.
    if (!found)
        return UnsupportedElement();
    switch (found->elementType()) {
    case BaseFrame::CenterType: {
        FrameCenter const* center = static_cast<FrameCenter*>(found);
        CenterInfo info;
        info.characteristic = center->type();
        info.firstPoint = frames->position(center->firstPoint());
        info.secondPoint = frames->position(center->secondPoint());
        return info;
    }
    case BaseFrame::FrameType: {
        FrameFrame const* frame = static_cast<FrameFrame*>(found);
        FrameInfo info;
        info.frameName = frame->name();
        info.centerName = frame->center() ? frame->center()->name() : QString();
        // A frame without a centre reports an empty centre name and Folded as its characteristic.
        info.characteristic = frame->center() ? frame->center()->type() : FrameCenter::Folded;
        info.withoutSides = frame->withoutSides();
        info.proportion = frame->proportion();
        info.onPerimeter = frame->onPerimeter();
        info.lockCharacteristic = frame->lockCharacteristic();
        info.firstPoint = frames->position(frame->firstPoint());
        info.secondPoint = frames->position(frame->secondPoint());
        return info;
    }
    case BaseFrame::SegmentType: {
        FrameSegment const* segment = static_cast<FrameSegment*>(found);
        SegmentInfo info;
        info.constraint = segment->constraint();
        info.influence = segment->influence();
        info.firstPoint = frames->position(segment->firstPoint());
        info.secondPoint = frames->position(segment->secondPoint());
        return info;
    }
    case BaseFrame::LinkType: {
        LinkInfo info;
        for (FrameFrame const* frame : static_cast<FrameLink*>(found)->frames())
            info.frames << frameElementName(frame);
        return info;
    }
    // Specs end here as well: they can be found and renamed but have no info record.
    default:
        return UnsupportedElement();
    }
}

// The kind of info must match the element's type, otherwise null is returned. A returned command
// has not run yet; its redo makes the change. Centres, frames and segments can be edited this way,
// while link info falls through to the final null.
QUndoCommand* Frames::setFrameInfo(QString const& set, QString const& element, ElementInfo const& info,
                                   QUndoCommand* parent)
{
    DocumentPatPtr doc = document();
    FrameSet* frameSet = findSet(set);
    BaseFrame* found = findElement(set, element);
    // frameSet needs no test of its own, because found can only be non-null when the set exists.
    if (!doc || !found || commandsRefused)
        return nullptr;

    if (CenterInfo const* center = boost::get<CenterInfo>(&info)) {
        if (found->elementType() != BaseFrame::CenterType)
            return nullptr;
        boost::shared_ptr<FrameCenter> target = shared(static_cast<FrameCenter*>(found));
        int before = target->type();
        int after = center->characteristic;
        // Accepts the values from Folded to Half inclusive, so this range depends on the order of
        // the enumeration. The current value and a centre with a locked frame are refused too.
        if (after < FrameCenter::Folded || after > FrameCenter::Half || after == before || isLocked(*target))
            return nullptr;
        // The lambdas hold a shared pointer, so the element stays alive for as long as the command
        // can still undo or redo.
        return new FrameCommand(
            doc, tr("Change Characteristic"), [target, after]() { target->setType(after); },
            [target, before]() { target->setType(before); }, parent);
    }

    if (FrameInfo const* frame = boost::get<FrameInfo>(&info)) {
        if (found->elementType() != BaseFrame::FrameType)
            return nullptr;
        boost::shared_ptr<FrameFrame> target = shared(static_cast<FrameFrame*>(found));
        FrameValues before = FrameValues::of(*target);
        FrameValues after {frame->frameName.trimmed(), frame->withoutSides, frame->proportion, frame->onPerimeter,
                           frame->lockCharacteristic};
        // Must precede the clamping and comparison below. There is no lower limit, because
        // negative values have a meaning of their own in the next step.
        if (!std::isfinite(after.proportion) || after.proportion > 1.0 + kValueTolerance)
            return nullptr;
        // Every negative proportion is stored as -1.0, so -0.25 and -3 end up equal. A value just
        // above one, such as 1.0000000000005, becomes 1.0, while 1.2 was refused above.
        after.proportion = after.proportion < 0.0 ? -1.0 : std::min(after.proportion, 1.0);
        // An unchanged name is not checked again, so a frame can have its other values edited even
        // if its present name would not pass.
        if (after.name != before.name && !nameProblem(frameSet, after.name, false, true, target.get()).isEmpty())
            return nullptr;
        if (after == before)
            return nullptr;
        // Both directions write all five values, so undo restores the complete earlier state
        // whichever of them changed.
        return new FrameCommand(
            doc, tr("Change Frame"), [target, after]() { after.applyTo(*target); },
            [target, before]() { before.applyTo(*target); }, parent);
    }

    if (SegmentInfo const* segment = boost::get<SegmentInfo>(&info)) {
        if (found->elementType() != BaseFrame::SegmentType)
            return nullptr;
        boost::shared_ptr<FrameSegment> target = shared(static_cast<FrameSegment*>(found));
        int constraint = segment->constraint;
        double influence = segment->influence;
        bool validConstraint = constraint >= FrameSegment::XAxis && constraint <= FrameSegment::ContourLine;
        // The tolerance lets rounding errors through at both ends, and the clamp below brings them
        // back into range: -5e-13 becomes 0.0. A value such as 1.01 is refused.
        bool validInfluence =
            std::isfinite(influence) && influence >= -kValueTolerance && influence <= 1.0 + kValueTolerance;
        if (!validConstraint || !validInfluence)
            return nullptr;
        influence = std::max(0.0, std::min(influence, 1.0));
        int oldConstraint = target->constraint();
        double oldInfluence = target->influence();
        if (constraint == oldConstraint && !differ(influence, oldInfluence))
            return nullptr;
        return new FrameCommand(
            doc, tr("Change Frame Segment"),
            [target, constraint, influence]() {
                target->setConstraint(constraint);
                target->setInfluence(influence);
            },
            [target, oldConstraint, oldInfluence]() {
                target->setConstraint(oldConstraint);
                target->setInfluence(oldInfluence);
            },
            parent);
    }
    return nullptr;
}

// Builds the command for a new name, or returns null if the element is missing or is a set, or if
// the name is unchanged or not allowed. Nothing is renamed until redo runs.
QUndoCommand* Frames::renameElement(QString const& set, QString const& oldName, QString const& newName,
                                    QUndoCommand* parent)
{
    DocumentPatPtr doc = document();
    FrameSet* frameSet = findSet(set);
    BaseFrame* found = findElement(set, oldName);
    if (!doc || !found || found->elementType() == BaseFrame::SetType || commandsRefused)
        return nullptr;

    QString name = newName.trimmed();
    if (found->elementType() == BaseFrame::FrameType) {
        // "centre:frame" must keep the frame's centre.
        int separator = name.indexOf(kFrameSeparator);
        FrameCenter const* center = static_cast<FrameFrame*>(found)->center();
        // For a frame whose centre is "Front", "Front:Hem" is cut to "Hem" and "Back:Hem" is
        // refused. Only the first colon is removed, so "Front:A:B" leaves "A:B", which nameProblem
        // then rejects. For other element types the colon stays and is rejected there.
        if (separator >= 0) {
            if (!center || !identicalNames(name.left(separator), center->name()))
                return nullptr;
            name = name.mid(separator + 1).trimmed();
        }
    }
    QString before = found->name();
    if (name == before || !nameProblem(frameSet, name, false, true, found).isEmpty())
        return nullptr;
    // Shared ownership keeps the element alive for the command, which refers to it directly and
    // not by a name that changes.
    BaseFramePtr target = found->shared_from_this();
    return new FrameCommand(
        doc, renameText(found->elementType()), [target, name]() { target->setName(name); },
        [target, before]() { target->setName(before); }, parent);
}

void Frames::setCommandsRefused(bool refused)
{
    commandsRefused = refused;
}

// Replaces an earlier viewer for the type. Registering an empty one has the effect of removing it,
// since hasViewer and showElement treat it as absent.
void Frames::registerViewer(ElementType type, Viewer const& viewer)
{
    viewers()[type] = viewer;
}

bool Frames::hasViewer(ElementType type)
{
    auto found = viewers().find(type);
    return found != viewers().end() && !found->second.empty();
}

// Returns false when the element is unknown or its type has no viewer, and otherwise whatever the
// viewer returns. Only the missing viewer is logged.
bool Frames::showElement(DocumentView* view, QString const& set, QString& element)
{
    ElementType type = elementType(set, element);
    if (type == UnknownElement)
        return false;
    auto found = viewers().find(type);
    if (found == viewers().end() || found->second.empty()) {
        LogLine(LogLevel3) << "No viewer registered for frame element type" << int(type);
        return false;
    }
    // The copy keeps the callable alive during the call, even if the viewer registers a
    // replacement for its own type.
    Viewer viewer = found->second;
    return viewer(view, *this, set, element);
}

} // namespace QorSystem
