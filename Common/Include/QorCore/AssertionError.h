#pragma once

#include <QorCore/NonFatalError.h>

#include <QCoreApplication>
#include <QString>

#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>

namespace QorSystem {

// Thrown where data breaks an internal assumption; the message is kept as UTF-8.
class AssertionError : public NonFatalError
{
public:
    explicit AssertionError(QString const& message) : NonFatalError(message.toUtf8().toStdString()) {}
    AssertionError(AssertionError const& other) = default;
    ~AssertionError() noexcept override {}
};

// The translated message of every AssertionError thrown on data.
inline QString invalidOperationText()
{
    return QCoreApplication::translate("QorSystem::QorApplication", "Invalid Operation");
}

} // namespace QorSystem

// Throws an AssertionError with the given message, recording function, file and line.
#define QOR_THROW_ASSERTION(message)                                                     \
    throw(::QorSystem::AssertionError(message) << ::boost::throw_function(BOOST_CURRENT_FUNCTION) \
                                               << ::boost::throw_file(__FILE__)             \
                                               << ::boost::throw_line(static_cast<int>(__LINE__)))

// Tests a condition that data can break; throws "Invalid Operation" when it fails.
#define QOR_CHECK(condition)                                                              \
    do {                                                                                  \
        if (!(condition))                                                                 \
            QOR_THROW_ASSERTION(::QorSystem::invalidOperationText());                    \
    } while (false)

// Tests a condition and throws an AssertionError whose text is the condition itself.
#define QOR_CHECK_CONDITION(condition)                                                    \
    do {                                                                                  \
        if (!(condition))                                                                 \
            QOR_THROW_ASSERTION(QString::fromLatin1(#condition));                        \
    } while (false)

// Tests a condition and throws an AssertionError with the given text.
#define QOR_CHECK_TEXT(condition, text)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QOR_THROW_ASSERTION(QString::fromLatin1(text));                                                            \
    } while (false)
