#pragma once
// The coroutine library types under one name, engine::coro. The browser build's libc++ 13 still
// keeps them in <experimental/coroutine>; everywhere else they are the standard <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}
#endif
