/*
 * Parses JSON by recursive descent into a tree of tJson values. ParseJson runs Document, which
 * reads one Value between blanks and then insists on the end of the text; Value calls itself for
 * the items of arrays and objects. The methods share at_, the offset of the next unread byte, and
 * each moves it past what it has read. An error leaves through Fail as an exception, so a caller
 * never gets half a tree.
 */
#include "support/json_reader.h"

#include <charconv>
#include <cstddef>
#include <set>

#include "common/encoding.h"

namespace vanemark {

// Searches Keys in order and uses the same index in Items. Other kinds have no Keys and give null.
// The pointer leads into this value's Items, so it must not outlive them.
const tJson* tJson::Member(const std::string& name) const {
  for (size_t i = 0; i < Keys.size(); ++i) {
    if (Keys[i] == name) return &Items[i];
  }
  return nullptr;
}

namespace {

// Holds only a reference to the text, which must outlive the reader; ParseJson's reader ends
// within the call.
class TReader {
 public:
  explicit TReader(const std::string& text) : text_(text) {}

  tJson Document() {
    Blanks();
    tJson value = Value(0);
    Blanks();
    if (at_ != text_.size()) Fail("something after the value");
    return value;
  }

 private:
  // Reports where at_ stands now, which can be just behind the culprit: a name given twice is
  // reported after its closing quote.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(at_));
  }
  // Near the end of the text compare sees fewer bytes and reports a difference, so no length check
  // is needed.
  bool Starts(const char* s) const { return text_.compare(at_, std::char_traits<char>::length(s), s) == 0; }
  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  void Expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) Fail(std::string("no \"") + c + "\"");
    ++at_;
  }

  tJson Value(int depth) {
    // The top value has depth 0 and each nesting adds 1. The limit bounds the recursion, so deeply
    // nested input can't use up the stack.
    if (depth >= 64) Fail("more than 64 levels");
    if (at_ >= text_.size()) Fail("no value");
    tJson value;
    const char c = text_[at_];
    if (c == '{') {
      value.Kind = tJson::Object;
      ++at_;
      Blanks();
      std::set<std::string> names;
      // An empty object is handled before the loop, where each round demands a name; so a comma
      // before the closing brace fails with "no member name".
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return value;
      }
      for (;;) {
        Blanks();
        if (at_ >= text_.size() || text_[at_] != '"') Fail("no member name");
        std::string name = String();
        if (!names.insert(name).second) Fail("member \"" + name + "\" given twice");
        Blanks();
        Expect(':');
        Blanks();
        value.Keys.push_back(std::move(name));
        value.Items.push_back(Value(depth + 1));
        Blanks();
        if (at_ < text_.size() && text_[at_] == ',') {
          ++at_;
          continue;
        }
        Expect('}');
        return value;
      }
    }
    if (c == '[') {
      value.Kind = tJson::Array;
      ++at_;
      Blanks();
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return value;
      }
      // As with objects, a comma must be followed by an item: [1,] fails with "no value".
      for (;;) {
        Blanks();
        value.Items.push_back(Value(depth + 1));
        Blanks();
        if (at_ < text_.size() && text_[at_] == ',') {
          ++at_;
          continue;
        }
        Expect(']');
        return value;
      }
    }
    if (c == '"') {
      value.Kind = tJson::String;
      value.Text = String();
      return value;
    }
    struct Literal {
      const char* text;
      tJson::tKind kind;
      bool boolean;
    };
    static const Literal kLiterals[] = {
        {"true", tJson::Bool, true}, {"false", tJson::Bool, false}, {"null", tJson::Null, false}};
    // Only the beginning is compared. In "truex" the x stays unread, and the caller then fails on
    // it.
    for (const Literal& literal : kLiterals) {
      if (Starts(literal.text)) {
        at_ += std::char_traits<char>::length(literal.text);
        value.Kind = literal.kind;
        value.Boolean = literal.boolean;
        return value;
      }
    }
    // Whatever fits nothing above is tried as a number, so a stray letter ends as "no value" in
    // Number.
    value.Kind = tJson::Number;
    value.Value = Number();
    return value;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  double Number() {
    const size_t begin = at_;
    const auto digits = [&] {
      const size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ - from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const size_t whole = at_;
    const size_t n = digits();
    if (n == 0) Fail("no value");
    // whole lies behind the minus sign, so -012 is refused like 012, while a single 0 passes.
    if (n > 1 && text_[whole] == '0') Fail("a number with a leading zero");
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (digits() == 0) Fail("a number without digits after its full stop");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (digits() == 0) Fail("a number without digits in its exponent");
    }
    double value = 0;
    // from_chars ignores the locale, so the full stop is the decimal separator even where the
    // locale uses a comma.
    std::from_chars(text_.data() + begin, text_.data() + at_, value);
    return value;
  }

  // The length is checked once for all four digits. Setting bit 0x20 turns A to F into small
  // letters: E becomes e, which gives 14.
  unsigned Hex4() {
    if (at_ + 4 > text_.size()) Fail("a \\u escape cut short");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char d = text_[at_++];
      value <<= 4;
      if (d >= '0' && d <= '9') {
        value |= static_cast<unsigned>(d - '0');
      } else if ((d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
        value |= static_cast<unsigned>((d | 0x20) - 'a' + 10);
      } else {
        Fail("a \\u escape with a wrong digit");
      }
    }
    return value;
  }

  // Callers make sure that at_ is on the opening quote; on return it is behind the closing one.
  std::string String() {
    ++at_;  // the opening quote
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail("a string that does not end");
      // Unsigned, because where char is signed the bytes of non-ASCII characters would be negative
      // and count as control characters.
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) Fail("a control character in a string");
      if (c == '\\') {
        ++at_;
        if (at_ >= text_.size()) Fail("an escape cut short");
        const char e = text_[at_++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            char32_t code = Hex4();
            if (code >= 0xDC00 && code <= 0xDFFF) Fail("a lone low surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
              if (!Starts("\\u")) Fail("a lone high surrogate");
              at_ += 2;
              const unsigned low = Hex4();
              if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low one");
              // Each surrogate gives 10 bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
              // 0x1F600.
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, code);
            break;
          }
          default:
            Fail(std::string("a wrong escape \\") + e);
        }
        continue;
      }
      size_t size = 0;
      DecodeUtf8(text_, at_, size);
      // A size of 0 must end the reading here, as at_ would otherwise stand still and the loop
      // never finish.
      if (size == 0) Fail("a byte that is no UTF-8");
      out.append(text_, at_, size);
      at_ += size;
    }
  }

  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace

tJson ParseJson(const std::string& text) { return TReader(text).Document(); }

}  // namespace vanemark
