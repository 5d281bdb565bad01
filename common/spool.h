// Standard input kept in a temporary file, so that it can be read twice,
// as a file can.
#pragma once

#include <cstdio>
#include <memory>

namespace vanemark {

// A copy of `in`, read to its end, in a temporary file that the system
// removes when it is closed (on Windows in the user's temporary folder).
// The copy is open for reading and writing, at its start; `in` stays open
// and the caller's. Memory stays the same however long the input is.
//
// Throws EInOutError (common/fileio.h) when the temporary file cannot be
// made or written, e.g.
//   Cannot keep standard input in a temporary file to read it twice: No space left on device
// and std::runtime_error when `in` cannot be read, e.g.
//   cannot read standard input: Input/output error
// The temporary file is gone before either leaves.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> Spool(std::FILE* in);

}  // namespace vanemark
