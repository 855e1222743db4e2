#pragma once

#include <boost/exception/exception.hpp>

#include <stdexcept>
#include <string>

namespace QorSystem {

// A broken internal assumption that data can cause; recovered from where caught.
class NonFatalError : public boost::exception, public std::logic_error
{
public:
    explicit NonFatalError(std::string const& message) : std::logic_error(message) {}
    NonFatalError(NonFatalError const& other) = default;
    ~NonFatalError() noexcept override {}
};

} // namespace QorSystem
