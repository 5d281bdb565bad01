/*
 * Splits a byte stream into CSV records, holding one buffer of input at a time. Next draws bytes
 * through Get, with Peek to look one byte ahead, and on its first call picks the separator for the
 * whole input. The line number and the long cell describe the latest record, so they must be read
 * before the next call.
 */
#include "cli/csv.h"

#include <algorithm>
#include <utility>

#include "cli/position.h"

namespace vanemark {

TCsvReader::TCsvReader(std::FILE* in) : in_(in), buffer_(1 << 16) {}

int TCsvReader::Peek() {
  if (at_ == size_) {
    size_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
    at_ = 0;
    if (size_ == 0) return EOF;
  }
  // Unsigned, so that a byte 0xFF is not taken for EOF.
  return static_cast<unsigned char>(buffer_[at_]);
}

int TCsvReader::Get() {
  const int c = Peek();
  if (c != EOF) {
    ++at_;
    ++consumed_;
  }
  return c;
}

bool TCsvReader::Next(std::vector<std::string>& fields) {
  if (!started_) {
    started_ = true;
    // A byte order mark, then the separator from the first line. (fread
    // fills the buffer unless the input ends first.)
    if (Peek() != EOF && size_ >= 3 && std::equal(buffer_.begin(), buffer_.begin() + 3, "\xEF\xBB\xBF")) {
      at_ = 3;
      consumed_ = 3;
    }
    size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (size_t i = at_; i < size_ && (quoted || (buffer_[i] != '\n' && buffer_[i] != '\r')); ++i) {
      const char c = buffer_[i];
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      commas += c == ',';
      semicolons += c == ';';
      tabs += c == '\t';
    }
    // Commas win a tie with either rival, and semicolons a tie with tabs; a first line a;b;c,d
    // gives the semicolon.
    separator_ = semicolons > commas && semicolons >= tabs ? ';'
                 : tabs > commas && tabs > semicolons      ? '\t'
                                                           : ',';
  }

  for (;;) {
    fields.clear();
    line_ = nextLine_;
    longCell_ = -1;
    if (Peek() == EOF) return false;
    std::string field;
    long long bytes = 0;     // in the field, kept or not
    bool quoted = false;     // inside quotes now
    bool wasQuoted = false;  // the field began with a quote
    bool any = false;        // the record holds a character other than a line end
    const auto add = [&](int c) {
      // Bytes past the limit are counted but not kept, so a cell of 70000 bytes holds 65536 in
      // memory and its full size can still be reported.
      if (++bytes <= static_cast<long long>(kLongestCell)) field += static_cast<char>(c);
    };
    const auto end = [&] {
      if (bytes > static_cast<long long>(kLongestCell) && longCell_ < 0) {
        longCell_ = static_cast<int>(fields.size());
        longCellBytes_ = bytes;
      }
      fields.push_back(std::move(field));
      field.clear();
      bytes = 0;
    };
    for (;;) {
      const int c = Get();
      if (c == EOF) {
        if (quoted) throw EInputError("a quoted field is not closed");
        break;
      }
      if (quoted) {
        if (c == '"') {
          if (Peek() == '"') {
            Get();
            add('"');
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++nextLine_;
          add(c);
        }
        continue;
      }
      // Drops the CR of a CRLF, which would otherwise end the record and leave the LF to count as
      // another line.
      if (c == '\r' && Peek() == '\n') continue;
      if (c == '\n' || c == '\r') {
        ++nextLine_;
        break;
      }
      any = true;
      if (c == separator_) {
        end();
        // A quote opens quoting just at the start of a field; in 5" it is kept as text.
        wasQuoted = false;
      } else if (c == '"' && bytes == 0 && !wasQuoted) {
        quoted = wasQuoted = true;
      } else {
        add(c);
      }
    }
    // A line holding just "" is not empty: it gives one empty field.
    if (!any && !wasQuoted) continue;  // an empty line
    end();
    return true;
  }
}

}  // namespace vanemark
