#pragma once

namespace zv {

// Initialises libcurl for the whole process once (thread-safe; later calls return the first
// result). Every request calls it before it creates a handle; start-up may call it early to
// report a failure.
bool InitCurlGlobal();

} // namespace zv
