/*
 * Turns one streamed statement into one line of text for a derived class's write(). The composer's
 * operator<< writes the first item and returns a TextLine, whose own operator<< passes further
 * items back to the same composer. When that TextLine dies at the end of the statement,
 * finishLine() hands over the text and empties the stream. The stream is shared, so one statement
 * must end before another starts on the same composer.
 */
#pragma once

#include <QString>

#include <sstream>
#include <string>

namespace QorSystem {

namespace Private {
// Writes a QString to a wide stream, with one blank first when asked.
void printQString(std::wostream& stream, QString const& text, bool blankFirst);
}

// Collects the items of one statement into one line and hands it to the sink.
// Items are separated by exactly one blank; the line ends with the statement.
template <typename CharT>
class TextLineComposer
{
public:
    typedef std::basic_string<CharT> String;

    class TextLine
    {
    public:
        explicit TextLine(TextLineComposer* composer) : m_composer(composer) {}
        // Takes over the duty to finish the line: the source is left null, so its destructor does
        // nothing and the line is written once.
        TextLine(TextLine&& other) noexcept : m_composer(other.m_composer) { other.m_composer = nullptr; }
        TextLine(TextLine const&) = delete;
        TextLine& operator=(TextLine const&) = delete;
        ~TextLine()
        {
            if (m_composer)
                m_composer->finishLine();
        }

        template <typename T>
        TextLine& operator<<(T const& item)
        {
            if (m_composer)
                m_composer->writeItem(item);
            return *this;
        }

    private:
        TextLineComposer* m_composer;
    };

    TextLineComposer() : m_enabled(true), m_startOfLine(true), m_extra(0) {}
    virtual ~TextLineComposer() {}

    template <typename T>
    TextLine operator<<(T const& item)
    {
        TextLine line(this);
        line << item;
        return line;
    }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Set by the grading rotation tool; kept for it.
    int extra() const { return m_extra; }
    void setExtra(int value) { m_extra = value; }

    void writeItem(CharT const* text)
    {
        if (!m_enabled)
            return;
        if (!m_startOfLine)
            m_stream << CharT(' ');
        m_stream << text;
        m_startOfLine = false;
    }
    void writeItem(String const& text) { writeItem(text.c_str()); }
    void writeItem(QString const& text) { writeQString(text); }
    template <typename T>
    void writeItem(T const& value)
    {
        if (!m_enabled)
            return;
        // The blank goes before an item, not after it: "a" then 3 gives "a 3", with nothing
        // trailing.
        if (!m_startOfLine)
            m_stream << CharT(' ');
        m_stream << value;
        m_startOfLine = false;
    }

    void finishLine()
    {
        write(m_stream.str());
        m_stream.str(String());
        // str() replaced only the text; clear() resets the error flags, since a stream left in a
        // failed state would ignore later items.
        m_stream.clear();
        m_startOfLine = true;
    }

protected:
    // Receives one finished line.
    virtual void write(String const& line) = 0;

private:
    void writeQString(QString const& text);

    bool m_enabled;
    bool m_startOfLine;
    std::basic_ostringstream<CharT> m_stream;
    int m_extra;
};

template <>
inline void TextLineComposer<wchar_t>::writeQString(QString const& text)
{
    if (!m_enabled)
        return;
    Private::printQString(m_stream, text, !m_startOfLine);
    m_startOfLine = false;
}

template <>
inline void TextLineComposer<char>::writeQString(QString const& text)
{
    if (!m_enabled)
        return;
    if (!m_startOfLine)
        m_stream << ' ';
    // The temporary byte array lives until this statement ends, so the pointer stays valid while
    // it is written.
    m_stream << text.toUtf8().constData();
    m_startOfLine = false;
}

} // namespace QorSystem
