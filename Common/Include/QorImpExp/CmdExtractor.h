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

    std::vector<char> m_command;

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
// mnemonic; a label (LB) runs to its terminator (ETX, 0x03), which stays out of the text.
// Blanks and line ends between commands are skipped, as are escape sequences (ESC ".", "%"
// or "E" and what follows up to its end letter).
class CmdExtractorGGT : public CmdExtractor
{
public:
    explicit CmdExtractorGGT(QDataStream& stream) : CmdExtractor(stream), m_pending(-1) {}
    char* GetNextCommand() override;

private:
    int peekOrNext();
    int m_pending;
};

// STD and cut files: one command a line (LF, CR or CRLF), blank lines skipped.
class CmdExtractorSTD : public CmdExtractor
{
public:
    explicit CmdExtractorSTD(QDataStream& stream) : CmdExtractor(stream) {}
    char* GetNextCommand() override;
};

// Cut files have the lines of STD files.
class CmdExtractorCutFile : public CmdExtractorSTD
{
public:
    using CmdExtractorSTD::CmdExtractorSTD;
};

} // namespace Import
} // namespace QorSystem
