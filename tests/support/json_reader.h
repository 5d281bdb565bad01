// A small JSON reader (RFC 8259) for the fuzz targets and tests, where no
// real reader can run on every input.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vanemark {

struct tJson {
  enum tKind { Null, Bool, Number, String, Array, Object } Kind = Null;
  bool Boolean = false;
  double Value = 0;               // a number
  std::string Text;               // a string, UTF-8
  std::vector<tJson> Items;       // an array's items, or an object's values in order
  std::vector<std::string> Keys;  // an object's member names, one for each of Items

  // The member named `name` of an object, or null.
  const tJson* Member(const std::string& name) const;
};

// Reads `text`, one JSON value with blanks around it. Throws
// std::runtime_error saying what is wrong and at which byte: a text that is
// no UTF-8, a control character or a lone surrogate in a string, a wrong
// escape, number or literal, a member name given twice in an object, more
// than 64 levels of arrays and objects, anything after the value.
tJson ParseJson(const std::string& text);

}  // namespace vanemark
