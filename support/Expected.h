#pragma once
// How a function at the edge of a layer says it could not do its work, when its caller must
// decide what follows: it returns Expected<T>, the value or an Error saying why in the words a
// learner reads. Exceptions stay inside a layer and for what no caller can handle (memory that
// runs out, a file system failing under a write already begun); a layer's edge catches its own.
//
//     Expected<Canvas> canvas = Canvas::create(size);
//     if (!canvas) return failure("cannot draw the screen: " + canvas.error().message);
//
// The type is tl::expected (libexpected-dev), the same shape as C++23's std::expected, which
// the compilers this program is built with do not have yet.

#include <tl/expected.hpp>

#include <string>
#include <utility>

namespace lexivo {

struct Error {
    std::string message;
    // The failure may pass by itself (another program holds a lock): worth trying again later.
    bool transient = false;
};

template <class T = void>
using Expected = tl::expected<T, Error>;

// The failed side of an Expected, for `return failure("...")`.
inline tl::unexpected<Error> failure(std::string message, bool transient = false) {
    return tl::unexpected<Error>(Error{std::move(message), transient});
}

}  // namespace lexivo
