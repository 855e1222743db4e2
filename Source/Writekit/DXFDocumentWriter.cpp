/*
 * Writes the sections of a DXF drawing and, separately, a grade rule file. writeBlocks() has to
 * come first and writeEntities() second, as both append to one stream and the latter closes the
 * drawing; writeRuleFile() then takes the rule items held by the piece writer. The entities refer
 * to the blocks by number, so both passes go over the same pieces in the same order. Grading,
 * options and creation time are fixed at construction and shared by both files.
 */
#include "DXFDocumentWriter.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/QorApplication.h>
#include <QorCore/ReplacingFile.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapemerge/RecalculeGroupWithSeam.h>

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>

namespace QorSystem {

namespace {
const int kCodeMarker = 0;
const int kCodeName = 2;
const int kCodeLayer = 8;
const int kCodePosX = 10;
const int kCodePosY = 20;
const int kLayerBoundary = 1;

// Decimals of a rule offset: 4 of a millimetre, 5 of an inch (a micron or less).
const int kMetricDecimals = 4;
const int kInchDecimals = 5;
// Header texts start at y 0 and climb by this step, so the third one stands at 0.6.
const double kTextStep = 0.3;
const double kFirstInsertX = 5.0;
const double kInsertGap = 1.0;
const int kOffsetWidth = 9;

// Pattern pieces are exported.
const int kExportedPieces = 2;

void openSection(DXFStream& stream, char const* name)
{
    stream << kCodeMarker << "SECTION" << kCodeName << name;
}

void closeSection(DXFStream& stream)
{
    stream << kCodeMarker << "ENDSEC";
}

// The device in text mode, before the stream is opened on it.
QIODevice* inTextMode(QIODevice* device)
{
    // Text mode lets the device turn each line feed into the platform's line end.
    device->setTextModeEnabled(true);
    return device;
}

// A rule offset in fixed notation, right-aligned in 9 characters (a longer one is not cut).
QLatin1String offsetText(double value, int decimals, std::array<char, DXFStream::kNumberRoom + kOffsetWidth>& digits)
{
    // The number is written 9 characters into the buffer, which leaves room to pad in front
    // without moving it: a text of 7 characters gets two spaces. The result points into the
    // caller's buffer and holds only until that buffer is used again.
    char* const text = digits.data() + kOffsetWidth;
    int const length = DXFStream::numberText(text, value, decimals, false);
    if (length >= kOffsetWidth)
        return QLatin1String(text, length);
    std::fill(text - (kOffsetWidth - length), text, ' ');
    return QLatin1String(text - (kOffsetWidth - length), kOffsetWidth);
}
} // namespace

// Members are initialised in the order they are declared in the class, whatever the order here.
// The piece writer is given the stream and the grading, so both must be declared before it.
DXFDocumentWriter::DXFDocumentWriter(DocumentPat const& document, QIODevice* device, DXFOptions const& options)
    : m_document(document), m_options(options), m_grading(document.wrappedGradingNest()), m_device(device),
      m_stream(inTextMode(device)), m_writer(m_stream, options, m_grading),
      m_created(QDateTime::currentDateTime())
{
    device->setTextModeEnabled(true);
    // writeRuleFile() reads this precision back, which keeps the rule offsets at the same number
    // of decimals as the drawing.
    m_stream.setRealNumberPrecision(options.isMetric() ? kMetricDecimals : kInchDecimals);
}

bool DXFDocumentWriter::specialTextsAreValid(DocumentPat const& document, DXFOptions const& options)
{
    // Without Grading, the size names need no check.
    if (!options.has(DXFOptions::Grading))
        return true;
    // The names matter only when sizes are written as specials; with size numbers chosen, they are
    // not checked.
    if (!options.has(DXFOptions::Specials) || options.has(DXFOptions::SizeNumbers))
        return true;
    GradationData const* grading = document.wrappedGradingNest();
    // Without a grading nest the count is 0, the set stays empty and the result is true.
    short const sizeCount = grading ? grading->gradationNum() : 0;
    QSet<QString> names;
    for (short i = 0; i < sizeCount; ++i) {
        QString const name = specialSizeText(grading->getName(t_0_Based(i)));
        if (name.isEmpty())
            return false;
        names.insert(name);
    }
    // The set drops duplicates, so a shortfall reveals them: "S", "M", "M" leave two names for
    // three sizes and the check fails.
    return names.size() == sizeCount;
}

QString DXFDocumentWriter::baseSizeText() const
{
    // Without a grading nest, size number 0 is turned into the text.
    int const baseSize = m_grading ? m_grading->getGradationNum(m_grading->sampleSize().zeroBased()) : 0;
    return m_writer.getSizeText(baseSize);
}

QString DXFDocumentWriter::creationDate() const
{
    // Taken from the stored moment, not from the clock, so the drawing and the rule file agree
    // even when midnight passes between them.
    return m_created.date().toString(Qt::ISODate);
}

QString DXFDocumentWriter::creationTime() const
{
    return m_created.time().toString(QStringLiteral("HH:mm"));
}

QString DXFDocumentWriter::unitsText() const
{
    return m_options.isMetric() ? QStringLiteral("METRIC") : QStringLiteral("ENGLISH");
}

// The unit itself, where "UNITS: METRIC" alone reads as millimetres: $INSUNITS 1 inch, 4 mm,
// 5 cm (none for thirty-seconds of an inch), and $MEASUREMENT 0 English, 1 metric.
void DXFDocumentWriter::writeUnits()
{
    int const kCodeVariable = 9;
    int const kCodeValue = 70;
    int const insUnits = m_options.unit == DXFOptions::Centimeter ? 5
                       : m_options.unit == DXFOptions::Millimeter ? 4
                       : m_options.unit == DXFOptions::Inch       ? 1
                                                                  : 0;
    if (insUnits > 0)
        m_stream << kCodeVariable << "$INSUNITS" << kCodeValue << insUnits;
    m_stream << kCodeVariable << "$MEASUREMENT" << kCodeValue << (m_options.isMetric() ? 1 : 0);
}

bool DXFDocumentWriter::drawsEverySize() const
{
    // Decides between one insert per piece and one per size: 3 pieces in 5 sizes give 15 inserts,
    // but only 3 with a grade rule table. The pointer test must stay first, as the grading may be
    // null.
    return m_grading && m_grading->gradationNum() != 0 && m_options.has(DXFOptions::Grading) &&
           !m_options.has(DXFOptions::GradeRuleTable);
}

void DXFDocumentWriter::writeBlocks(GeoRectangle const& all, bool& namesCreated, bool& namesNumbered)
{
    openSection(m_stream, "HEADER");
    writeUnits();
    closeSection(m_stream);
    openSection(m_stream, "BLOCKS");

    // Moves the lower left corner of the graded bounds to the origin: minima of -20 and 35 give
    // the offset (20, -35). Null bounds leave the pieces where they are.
    GeoPoint2D const offset = all.isNull() ? GeoPoint2D(0.0, 0.0) : GeoPoint2D(-all.minX(), -all.minY());

    // The number and the used names are declared outside the loop because they carry over from one
    // piece to the next.
    int blockNumber = 0;
    UsedPieceNames usedNames;
    for (PiecePatPtr const& piece : m_document.stylePieces(kExportedPieces))
        m_writer.exportPiece(m_document, piece, blockNumber, offset, namesCreated, namesNumbered, usedNames);
    closeSection(m_stream);
}

void DXFDocumentWriter::writeEntities(QStringList const& headerTexts)
{
    openSection(m_stream, "ENTITIES");
    double y = 0.0;
    for (QString const& text : headerTexts) {
        m_writer.writeText(text, kLayerBoundary, 0.0, y);
        y += kTextStep;
    }

    // Counting starts afresh and must arrive at the same numbers as the blocks, so a change to the
    // piece order or to the number of sizes here needs the same change there.
    int blockNumber = 0;
    double insertX = kFirstInsertX;
    for (PiecePatPtr const& piece : m_document.stylePieces(kExportedPieces)) {
        // Only the passes over the sizes change the piece: else the piece itself is measured.
        PiecePatPtr copy = drawsEverySize() ? piece->workingCopy() : piece;
        CDbGroupObject* group = copy->group();
        if (drawsEverySize()) {
            // Each pass generates one size on the copy, recalculates it, writes its insert and
            // cleans up before the next. The index starts at 0 but the size number handed over
            // starts at 1.
            for (short s = 0; s < m_grading->gradationNum(); ++s) {
                group->generatesDesizing(short(s + 1), m_grading, false);
                RecalculeGroupWithSeam recalculation(group, true, m_grading, GroupWitness(piece->group()));
                recalculation.initObject(true);
                // The x position does not change inside this loop, so all sizes of a piece are
                // inserted at the same place.
                writeInsert(++blockNumber, insertX);
                group->cleanDesizing(m_grading, false);
            }
        } else {
            writeInsert(++blockNumber, insertX);
        }
        // Null bounds count as width 0, and the gap is still added. With a first piece 30 wide,
        // the second is inserted at 5 + 30 + 1 = 36.
        GeoRectangle const bounds = copy->boundingRect();
        double const width = bounds.isNull() ? 0.0 : bounds.maxX() - bounds.minX();
        insertX += (width > 0.0 ? width : 0.0) + kInsertGap;
    }
    closeSection(m_stream);
    // The end marker closes the drawing, so nothing may be written to this stream afterwards. The
    // flush hands buffered output to the device before the caller goes on.
    m_stream << kCodeMarker << "EOF";
    m_stream.flush();
}

void DXFDocumentWriter::writeInsert(int blockNumber, double x)
{
    // Positions are divided by the factor on output: 36 with a factor of 2.54 is written as about
    // 14.17.
    double const f = m_writer.factor();
    m_stream << kCodeMarker << "INSERT" << kCodeLayer << kLayerBoundary << kCodeName << blockNumber;
    m_stream << kCodePosX << x / f << kCodePosY << 0.0 / f;
}

void DXFDocumentWriter::writeRuleFile(QString const& path, QString const& firstLine)
{
    // Written beside the name and renamed over it: a link at the name is replaced, not followed.
    std::unique_ptr<ReplacingFile> pending(new ReplacingFile(path));
    ReplacingFile& file = *pending;
    // A file that cannot be opened is reported and skipped; the drawing, written earlier, is not
    // touched by this.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QorApplication::instance()->displayError(file.failure());
        return;
    }
    // Without a grading nest the file is still written, with 0 sizes and an empty size list.
    short const sizeCount = m_grading ? m_grading->gradationNum() : 0;
    QStringList sizeTexts;
    for (short i = 0; i < sizeCount; ++i)
        sizeTexts << m_writer.getSizeText(m_grading->getGradationNum(t_0_Based(i)));
    int const precision = m_stream.realNumberPrecision();

    QTextStream out(&file);
    out << firstLine << '\n';
    out << "AUTHOR: Brannoch" << '\n';
    out << "CREATION DATE: " << creationDate() << '\n';
    out << "CREATION TIME: " << creationTime() << '\n';
    out << "UNITS: " << unitsText() << '\n';
    out << "GRADE RULE TABLE: " << QFileInfo(path).completeBaseName() << '\n';
    out << "SAMPLE SIZE: " << baseSizeText() << '\n';
    out << "NUMBER OF SIZES: " << sizeCount << '\n';
    out << "SIZE LIST: " << sizeTexts.join(QLatin1Char(' ')) << '\n';
    out << '\n';
    // The rules below go straight to the file, past this text stream. Without the flush, buffered
    // header lines could land after them.
    out.flush();
    // The rules are ASCII: gathered as bytes and written at once.
    std::string rules;
    // Room for every rule at once: its head, and two offsets of the full width per size.
    rules.reserve(std::size_t(m_writer.ruleItems().size()) * (24 + std::size_t(sizeCount) * (2 * kOffsetWidth + 2)) + 8);
    std::array<char, DXFStream::kNumberRoom + kOffsetWidth> digits;
    // Copies the text at once, which matters because x and y are formatted in the same buffer: x
    // must be appended before y overwrites it.
    auto append = [&rules](QLatin1String text) { rules.append(text.data(), std::size_t(text.size())); };
    for (RuleItem const& rule : m_writer.ruleItems()) {
        char number[24];
        rules += "RULE: DELTA ";
        // std::to_chars writes no terminating zero, so the length comes from the end pointer it
        // returns.
        rules.append(number, std::size_t(std::to_chars(number, number + sizeof number, rule.number).ptr - number));
        rules += '\n';
        // Each size adds a space, x, a comma and y, normally 20 characters, so a rule for 5 sizes
        // fills a line of 100. All sizes of one rule share that line.
        for (GeoPoint2D const& delta : rule.deltas) {
            rules += ' ';
            append(offsetText(delta.x(), precision, digits));
            rules += ',';
            append(offsetText(delta.y(), precision, digits));
        }
        rules += '\n';
    }
    // Written even when there are no rules, so the file is closed by its end line in either case.
    rules += "END\n";
    file.write(rules.data(), qint64(rules.size()));
    // Put in place with the drawing when that is a file put in place too: both or neither.
    if (ReplacingFile* drawing = dynamic_cast<ReplacingFile*>(m_device))
        drawing->addCompanion(std::move(pending));
    else if (!file.commit())
        QorApplication::instance()->displayError(file.failure());
}

} // namespace QorSystem
