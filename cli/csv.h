// Reading a table of arrows, one record at a time, so that a file of any
// length goes through in the same small memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace vanemark {

// The most bytes of one cell that a reader keeps: no position, heading,
// length or name is anywhere near, and a table of any size is read in the
// same small memory.
inline constexpr size_t kLongestCell = 65536;

// Comma-separated values as spreadsheets write them (RFC 4180): fields in
// double quotes may hold the separator, line breaks and doubled quotes;
// lines end in LF or CR LF; a UTF-8 byte order mark at the start is
// skipped. The separator is the one of comma, semicolon and tab that the
// first line holds most of (a comma when it holds none): spreadsheets set
// for a decimal comma write semicolons.
class TCsvReader {
 public:
  // Reads from `in`, which stays open and the caller's.
  explicit TCsvReader(std::FILE* in);

  // The next record's fields, false at the end of the input. Lines that
  // hold nothing are skipped. Throws EInputError ("a quoted field is not
  // closed") when the input ends inside quotes.
  bool Next(std::vector<std::string>& fields);

  // The line on which the record last read begins, counting from 1.
  long Line() const { return line_; }
  // The first cell of the record last read that held more than
  // kLongestCell bytes (its index, from 0), or -1 for none; such a cell is
  // cut to kLongestCell bytes. LongCellBytes: how many it held.
  int LongCell() const { return longCell_; }
  long long LongCellBytes() const { return longCellBytes_; }
  // Bytes taken from the input so far.
  long long Consumed() const { return consumed_; }

 private:
  int Get();  // the next byte, or EOF
  int Peek();

  std::FILE* in_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t size_ = 0;
  char separator_ = 0;  // chosen on the first line
  long line_ = 0;
  long nextLine_ = 1;
  long long consumed_ = 0;
  bool started_ = false;
  int longCell_ = -1;
  long long longCellBytes_ = 0;
};

}  // namespace vanemark
