#include "DXFWriter.h"

#include <QorCore/PlotOptions.h>
#include <QorCore/PubClass.h>
#include <QorGeo/GeoPoint2D.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace QorSystem {

namespace {
const int kCodeMarker = 0;
const int kCodeString = 1;
const int kCodeCharType = 7;
const int kCodeLayer = 8;
const int kCodePosX = 10;
const int kCodePosX1 = 11;
const int kCodePosY = 20;
const int kCodePosY1 = 21;
const int kCodePosZ = 30;
const int kCodePointWidth = 39;
const int kCodeSize = 40;
const int kCodeStartAngle = 50;

const double kTextHeight = 0.1;
const int kTurnPointLayer = 2;
const int kCurvePointLayer = 3;
} // namespace

DXFWriter::DXFWriter(DXFStream& stream, DXFOptions const& options, GradationData const* gradation)
    : m_stream(&stream), m_options(&options), m_gradation(gradation),
      m_notchLength(PlotOptions::loadFromPreferences().notchLength())
{
}

bool DXFWriter::writesSpecialName() const
{
    return m_options->has(DXFOptions::Grading | DXFOptions::Specials);
}

QString DXFWriter::sizeText(int sizeNumber, QString const& specialName) const
{
    QStringList parts;
    if (!m_options->has(DXFOptions::Grading) || m_options->has(DXFOptions::SizeNumbers))
        parts << QString::number(sizeNumber);
    if (writesSpecialName())
        parts << specialName;
    return parts.join(QLatin1Char('_'));
}

void DXFWriter::writeLine(int layer, GeoPoint2D const* p1, GeoPoint2D const* p2)
{
    double const f = factor();
    *m_stream << kCodeMarker << "LINE" << kCodeLayer << layer;
    *m_stream << kCodePosX << p1->x() / f << kCodePosY << p1->y() / f;
    *m_stream << kCodePosX1 << p2->x() / f << kCodePosY1 << p2->y() / f;
}

void DXFWriter::writeText(QString const& text, int layer, double x, double y)
{
    *m_stream << kCodeMarker << "TEXT" << kCodeLayer << layer << kCodePosX << x << kCodePosY << y;
    *m_stream << kCodeSize << kTextHeight << kCodeString << text << kCodeCharType << "STANDARD";
}

void DXFWriter::writePointEntity(int layer, GeoPoint2D const& position, double const* z, double const* width,
                                 double const* angle)
{
    double const f = factor();
    *m_stream << kCodeMarker << "POINT" << kCodeLayer << layer;
    *m_stream << kCodePosX << position.x() / f << kCodePosY << position.y() / f;
    if (z)
        *m_stream << kCodePosZ << *z / f;
    if (width)
        *m_stream << kCodePointWidth << *width / f;
    if (angle)
        *m_stream << kCodeStartAngle << *angle;
}

bool DXFWriter::writesRuleText(int layer) const
{
    return (layer == kTurnPointLayer || layer == kCurvePointLayer) && m_options->writesRuleTable();
}

void DXFWriter::writeRuleText(int layer, GeoPoint2D const& position, RuleItem const& rule)
{
    double const f = factor();
    int const number = ruleNumber(rule);
    writeText(QStringLiteral("# %1").arg(number), layer, position.x() / f, position.y() / f);
}

int DXFWriter::ruleNumber(RuleItem const& rule)
{
    for (RuleItem const& known : m_ruleItems)
        if (sameDeltaValues(known, rule))
            return known.number;
    RuleItem numbered = rule;
    numbered.number = m_ruleItems.size() + 1;
    m_ruleItems.append(numbered);
    return numbered.number;
}

bool DXFWriter::sameDeltaValues(RuleItem const& a, RuleItem const& b) const
{
    int const count = qMin(a.deltas.size(), b.deltas.size());
    int const precision = m_stream->realNumberPrecision();
    auto text = [precision](double value) { return QString::number(value, 'g', precision); };
    for (int i = 0; i < count; ++i) {
        if (text(a.deltas[i].x()) != text(b.deltas[i].x()) || text(a.deltas[i].y()) != text(b.deltas[i].y()))
            return false;
    }
    return true;
}

QString DXFWriter::uniquePieceName(QString const& name, int blockNumber, UsedPieceNames& used, bool& namesCreated,
                                   bool& namesNumbered)
{
    QString unique = name;
    if (unique.isEmpty()) {
        unique = QCoreApplication::translate("DXFAAMAExporter", "Piece #%1").arg(blockNumber);
        namesCreated = true;
    }
    if (used.count(unique)) {
        for (int n = 2;; ++n) {
            QString const candidate = QStringLiteral("%1 %2").arg(unique, QString::number(n));
            if (!used.count(candidate)) {
                unique = candidate;
                break;
            }
        }
        namesNumbered = true;
    }
    used.insert(unique);
    return unique;
}

QString polishPieceName(QString const& name)
{
    static QRegularExpression const blanks(QStringLiteral("\\s+"));
    return name.split(blanks, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QString specialSizeText(QString const& sizeName)
{
    static QRegularExpression const blank(QStringLiteral("\\s"));
    QString text = sizeName;
    text.remove(blank);
    text.remove(QLatin1Char(','));
    return text;
}

} // namespace QorSystem
