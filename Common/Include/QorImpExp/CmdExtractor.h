#pragma once

#include <QString>

#include <vector>

class QDataStream;

namespace QorSystem {
namespace Import {

// Splits the bytes of a plot or cut file into commands. GetNextCommand gives the next one
// as zero-terminated text; at the end of the data it gives an empty command and atEnd()
// turns true (so a reading loop runs at least once). A command longer than kMaxCommand
// bytes, or a label longer than kMaxLabel, stops the reading: failed() turns true, with a
// message, and the command given is empty.
class CmdExtractor
{
public:
    static const int kMaxCommand = 1 << 20;
    static const int kMaxLabel = 4096;

    explicit CmdExtractor(QDataStream& stream);
    virtual ~CmdExtractor() {}

    virtual char* GetNextCommand() = 0;
    bool atEnd() const { return m_end; }
    // Where the last command given starts: "byte n" (from 1), or "line n" for files of lines.
    virtual QString where() const;
    // Whether the data ended inside the last command given (no terminator, no line end).
    bool endsEarly() const { return m_endsEarly; }
    bool failed() const { return !m_error.isEmpty(); }
    QString const& error() const { return m_error; }

protected:
    // The next byte, or -1 at the end of the data.
    int nextByte();
    // Gives the command collected so far, zero-terminated.
    char* command();
    // Appends a byte to the command; false (after failing) past the bound.
    bool append(char byte, int bound = kMaxCommand);
    // Ends the reading with an empty command.
    char* finish();
    char* fail(QString const& message);
    // The bytes read of the file so far.
    qint64 position() const { return m_position; }
    // Marks where the command being collected starts: the byte just read.
    void markStart() { m_commandByte = m_position; }

    std::vector<char> m_command;
    qint64 m_commandByte = 0;
    bool m_endsEarly = false;

private:
    QDataStream& m_stream;
    std::vector<char> m_buffer;
    std::size_t m_next;
    std::size_t m_filled;
    qint64 m_position;
    bool m_end;
    QString m_error;
};

// HPGL: a command is a two-letter mnemonic with its parameters, up to ";" or the next
// mnemonic; a label (LB) runs to the label terminator (ETX, 0x03, until DT sets another),
// which stays out of the text, or to the end of its line when no terminator comes first.
// DT's parameter is the terminator itself (any byte), then an optional ",mode": the command
// given is "DT" followed by that byte (none for "DT;", which sets ETX back) and the mode (0:
// the terminator is printed, the label keeps it; 1, the default: it is not).
// Polyline-encoded data (PE) runs to the ";" after it, bytes as they are. A comment (CO)
// runs to the ";" after it, quoted text skipped whole; the command given is
// "CO" alone. Blanks and line ends between commands are skipped, as are escape sequences
// (ESC ".", "%" or "E" and what follows up to its end letter).
class CmdExtractorGGT : public CmdExtractor
{
public:
    explicit CmdExtractorGGT(QDataStream& stream) : CmdExtractor(stream), m_pending(-1), m_terminator(0x03) {}
    char* GetNextCommand() override;
    // The label terminator from now on (DT), and whether a label keeps it at its end (mode 0).
    void setTerminator(char terminator, bool kept = false)
    {
        m_terminator = terminator;
        m_terminatorKept = kept;
    }

private:
    int peekOrNext();
    char* label();
    char* terminatorDefinition();
    char* comment();
    char* encodedPolyline();
    int m_pending;
    char m_terminator;
    bool m_terminatorKept = false;
};

// STD and cut files: one command a line (LF, CR or CRLF), blank lines skipped.
class CmdExtractorSTD : public CmdExtractor
{
public:
    explicit CmdExtractorSTD(QDataStream& stream) : CmdExtractor(stream) {}
    char* GetNextCommand() override;
    QString where() const override;

private:
    int m_line = 0;       // lines begun so far
    int m_commandLine = 0;
    bool m_afterCr = false;
};

// Cut files have the lines of STD files.
class CmdExtractorCutFile : public CmdExtractorSTD
{
public:
    using CmdExtractorSTD::CmdExtractorSTD;
};

} // namespace Import
} // namespace QorSystem
