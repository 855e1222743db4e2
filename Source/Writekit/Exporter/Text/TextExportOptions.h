#pragma once

#include <QMetaType>
#include <QString>

class QDataStream;

namespace QorSystem {

// The options of the column text formats, kept in the settings as one value of the meta type
// "QorSystem::TextExportOptions". The panel sets the separators and the one-line-per-size
// switch; the writer sets the three column kinds in its own copy.
struct TextExportOptions
{
    // A TAB, the character 0x1D and four times false.
    TextExportOptions();

    // Whether a line of these options belongs to one size: columns with a value per size then
    // write that size's value only.
    bool isPerSizeLine() const { return oneLinePerSize && (hasMeasureColumns || (hasSizeColumns && !hasPieceColumns)); }

    // Makes the type known to QVariant and QSettings by name, with its stream operators.
    static int registerMetaType();

    static QString tab();
    static QString groupSeparator();

    QString fieldSeparator;  // after every field
    QString repeatSeparator; // between the values of one field that has a value per size
    bool oneLinePerSize;
    bool hasPieceColumns;    // a column of 11 to 32 is written
    bool hasMeasureColumns;  // a column of 33 and above is written
    bool hasSizeColumns;     // a column of 7 to 10 is written
};

QDataStream& operator<<(QDataStream& stream, TextExportOptions const& options);
QDataStream& operator>>(QDataStream& stream, TextExportOptions& options);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::TextExportOptions)
