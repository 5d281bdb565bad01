/*
 * Decides whether a text is well-formed XML by recursive descent, and can collect the character
 * data of its elements on the way. XmlProblem builds one TReader for each document, and Run first
 * decodes the whole text, then walks it with a single byte position that the parsing methods
 * share. Each of them starts at the construct it reads and, on success, leaves the position just
 * behind it. On failure it records one message and returns false, which its callers pass straight
 * up, so the first problem met is the one reported.
 */
#include "support/xml_reader.h"

#include <cstddef>
#include <set>
#include <string_view>

#include "common/encoding.h"

namespace vanemark {

namespace {

// The productions of XML 1.0 (fifth edition), section 2.
bool IsChar(char32_t c) {
  // The gaps are the surrogates D800 to DFFF and the noncharacters FFFE and FFFF.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}
bool IsBlank(char32_t c) { return c == 0x20 || c == 0x9 || c == 0xD || c == 0xA; }
bool IsNameStart(char32_t c) {
  // The small gaps are deliberate: D7 and F7 are the multiplication and division signs, 37E the
  // Greek question mark. A colon counts as a plain name character, so prefixes are not looked at
  // separately.
  return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

class TReader {
 public:
  // Keeps a reference to `document`, which must outlive the reader. The position is never reset,
  // so a reader serves for one Run.
  TReader(const std::string& document, std::vector<tXmlText>* texts) : doc_(document), texts_(texts) {}

  std::string Run() {
    // Every byte first: UTF-8, and characters that XML allows.
    for (size_t at = 0, size = 0; at < doc_.size(); at += size) {
      const char32_t c = DecodeUtf8(doc_, at, size);
      // A size of 0 has to end the loop, as `at` would not advance any more. Once this pass is
      // through, Peek gives size 0 only at the end of the text.
      if (size == 0) return Fail(at, "a byte that is no UTF-8");
      if (!IsChar(c) && !(at == 0 && c == 0xFEFF)) return Fail(at, "a character that XML does not allow");
    }
    if (Starts("\xEF\xBB\xBF")) at_ = 3;
    // The blank tells the declaration from an instruction whose target merely begins with these
    // letters, such as "<?xml-stylesheet", which Instruction accepts.
    if (Starts("<?xml") && at_ + 5 < doc_.size() && IsBlank(static_cast<unsigned char>(doc_[at_ + 5]))) {
      if (!Declaration()) return problem_;
    }
    bool root = false;
    while (at_ < doc_.size()) {
      if (IsBlank(static_cast<unsigned char>(doc_[at_]))) {
        ++at_;
      } else if (Starts("<!--")) {
        if (!Comment()) return problem_;
      } else if (Starts("<?")) {
        if (!Instruction()) return problem_;
      } else if (Starts("<!")) {
        // Must come after the test for "<!--", which also begins with "<!", and before the one for
        // "<", which would take it for an element.
        return Fail(at_, "a DOCTYPE or other declaration");
      } else if (Starts("<") && !root) {
        if (!Element()) return problem_;
        root = true;
      } else {
        return Fail(at_, root ? "something after the root element" : "text before the root element");
      }
    }
    if (!root) return Fail(at_, "no root element");
    return "";
  }

 private:
  // Near the end compare sees only the bytes left, so a longer `s` doesn't match. `at_` may equal
  // the size but not exceed it, or compare throws.
  bool Starts(std::string_view s) const { return doc_.compare(at_, s.size(), s) == 0; }
  char32_t Peek(size_t& size) const {
    if (at_ >= doc_.size()) {
      size = 0;
      return 0;
    }
    return DecodeUtf8(doc_, at_, size);
  }
  std::string Fail(size_t at, const std::string& what) {
    problem_ = what + " at byte " + std::to_string(at);
    return problem_;
  }
  bool Failed(size_t at, const std::string& what) {
    Fail(at, what);
    return false;
  }
  void Blanks() {
    while (at_ < doc_.size() && IsBlank(static_cast<unsigned char>(doc_[at_]))) ++at_;
  }
  bool Name(std::string& name) {
    const size_t begin = at_;
    size_t size = 0;
    // At the end of the text Peek gives 0, which starts no name, so a cut-off tag fails here too.
    if (!IsNameStart(Peek(size))) return Failed(at_, "no name");
    at_ += size;
    while (at_ < doc_.size() && IsNameChar(Peek(size))) at_ += size;
    name = doc_.substr(begin, at_ - begin);
    return true;
  }
  // "<?xml version=... ?>": a version is required.
  bool Declaration() {
    const size_t begin = at_;
    const size_t end = doc_.find("?>", at_);
    if (end == std::string::npos) return Failed(at_, "an XML declaration that does not end");
    const std::string body = doc_.substr(at_ + 5, end - at_ - 5);
    if (body.find("version") == std::string::npos)
      return Failed(begin, "an XML declaration without a version");
    at_ = end + 2;
    return true;
  }
  bool Instruction() {
    const size_t begin = at_;
    at_ += 2;
    std::string target;
    if (!Name(target)) return false;
    // Setting bit 0x20 turns "XML" or "Xml" into lower case, so the target is refused in any mix
    // of cases.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
      return Failed(begin, "an XML declaration that is not at the start");
    }
    const size_t end = doc_.find("?>", at_);
    if (end == std::string::npos) return Failed(begin, "a processing instruction that does not end");
    // With "<?a?>" `end` equals `at_` and nothing separates target and end; with anything between
    // them, the first byte must be a blank.
    if (end != at_ && !IsBlank(static_cast<unsigned char>(doc_[at_]))) {
      return Failed(at_, "no blank after a processing instruction's target");
    }
    at_ = end + 2;
    return true;
  }
  bool Comment() {
    const size_t begin = at_;
    // The search starts behind "<!--", so the opening dashes can't also close the comment: "<!-->"
    // is still open. The first "--" found must be the closing one, which refuses "<!--a--->" as
    // well.
    const size_t end = doc_.find("--", at_ + 4);
    if (end == std::string::npos) return Failed(begin, "a comment that does not end");
    if (doc_.compare(end, 3, "-->") != 0) return Failed(end, "\"--\" inside a comment");
    at_ = end + 3;
    return true;
  }
  // "&...;" at at_, resolved onto `out`.
  bool Reference(std::string& out) {
    const size_t begin = at_;
    const size_t end = doc_.find(';', at_);
    // The limit keeps a stray "&" from being paired with a semicolon far away. The largest
    // character, "&#x10FFFF;", has its semicolon at distance 9.
    if (end == std::string::npos || end - at_ > 12) return Failed(begin, "an \"&\" that starts no reference");
    const std::string name = doc_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    static const std::pair<const char*, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [entity, c] : kEntities) {
      if (name == entity) {
        out += c;
        return true;
      }
    }
    if (name.size() < 2 || name[0] != '#') return Failed(begin, "an undeclared entity &" + name + ";");
    // Only a small x marks hexadecimal; in "&#X41;" the X is then refused as a wrong digit.
    const bool hex = name[1] == 'x';
    const std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return Failed(begin, "a character reference without digits");
    unsigned long value = 0;
    for (const char d : digits) {
      int v;
      if (d >= '0' && d <= '9') {
        v = d - '0';
      } else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
        // Setting bit 0x20 folds the case: "F" becomes "f" and gives 15.
        v = (d | 0x20) - 'a' + 10;
      } else {
        return Failed(begin, "a character reference with a wrong digit");
      }
      value = value * (hex ? 16 : 10) + static_cast<unsigned long>(v);
      // Checked after each digit, so `value` can't overflow however many digits follow. "&#x41;"
      // runs through 4 and 4 * 16 + 1 = 65, the letter A.
      if (value > 0x10FFFF) return Failed(begin, "a character reference beyond Unicode");
    }
    // Being within Unicode is not enough: "&#0;" and the surrogate "&#xD800;" are refused here.
    if (!IsChar(static_cast<char32_t>(value)))
      return Failed(begin, "a reference to a character that XML does not allow");
    AppendUtf8(out, static_cast<char32_t>(value));
    return true;
  }
  bool Element() {
    const size_t begin = at_;
    ++at_;
    std::string name;
    if (!Name(name)) return false;
    std::set<std::string> attributes;
    for (;;) {
      // Remembers where the last token ended: if Blanks moves nothing and the tag doesn't close,
      // an attribute touches what precedes it, as in `a="1"b="2"`.
      const size_t before = at_;
      Blanks();
      if (Starts("/>")) {
        at_ += 2;
        if (texts_ != nullptr) texts_->push_back({name, ""});
        return true;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      if (at_ == before) return Failed(at_, "no blank before an attribute");
      std::string attribute;
      if (!Name(attribute)) return false;
      // Names are compared as written, so x:a and y:a are two different attributes.
      if (!attributes.insert(attribute).second) return Failed(at_, "attribute " + attribute + " given twice");
      Blanks();
      if (!Starts("=")) return Failed(at_, "an attribute without \"=\"");
      ++at_;
      Blanks();
      if (at_ >= doc_.size() || (doc_[at_] != '"' && doc_[at_] != '\'')) {
        return Failed(at_, "an attribute value without quotes");
      }
      const char quote = doc_[at_++];
      std::string value;
      while (at_ < doc_.size() && doc_[at_] != quote) {
        if (doc_[at_] == '<') return Failed(at_, "a \"<\" in an attribute value");
        if (doc_[at_] == '&') {
          // The value is dropped in the end; resolving the reference serves to check it. This is
          // also how "&lt;" passes where a bare "<" does not.
          if (!Reference(value)) return false;
        } else {
          value += doc_[at_++];
        }
      }
      if (at_ >= doc_.size()) return Failed(begin, "an attribute value that does not end");
      ++at_;
    }
    // The content, to the end tag.
    const size_t slot = texts_ != nullptr ? texts_->size() : 0;
    // The entry is made before the content is read, so a parent precedes its children. It is found
    // again by index, because children append to the vector and may move its elements.
    if (texts_ != nullptr) texts_->push_back({name, ""});
    // Local to this call, so a child element gathers its own text and adds nothing to its
    // parent's.
    std::string text;
    for (;;) {
      if (at_ >= doc_.size()) return Failed(begin, "element " + name + " does not end");
      if (Starts("</")) {
        at_ += 2;
        std::string end;
        if (!Name(end)) return false;
        if (end != name) return Failed(at_, "end tag " + end + " for element " + name);
        Blanks();
        if (!Starts(">")) return Failed(at_, "an end tag without \">\"");
        ++at_;
        if (texts_ != nullptr) (*texts_)[slot].text = text;
        return true;
      }
      // The longer openings are tried before "<!" and "<", which would match them too.
      if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<![CDATA[")) {
        const size_t end = doc_.find("]]>", at_ + 9);
        if (end == std::string::npos) return Failed(at_, "a CDATA section that does not end");
        text += doc_.substr(at_ + 9, end - at_ - 9);
        at_ = end + 3;
      } else if (Starts("<?")) {
        if (!Instruction()) return false;
      } else if (Starts("<!")) {
        return Failed(at_, "a declaration inside an element");
      } else if (Starts("<")) {
        if (!Element()) return false;
      } else if (Starts("&")) {
        // What a reference yields goes straight to the text and is not read again as markup, so
        // "&lt;b>" gives the text "<b>" and no element.
        if (!Reference(text)) return false;
      } else if (Starts("]]>")) {
        return Failed(at_, "\"]]>\" in character data");
      } else {
        // Line ends as an XML reader gives them: CR LF and CR alone are LF.
        if (doc_[at_] == '\r') {
          text += '\n';
          // CR LF is consumed as a pair, so it yields one LF and not two.
          at_ += Starts("\r\n") ? 2 : 1;
        } else {
          text += doc_[at_++];
        }
      }
    }
  }

  const std::string& doc_;
  std::vector<tXmlText>* texts_;
  size_t at_ = 0;
  std::string problem_;
};

}  // namespace

std::string XmlProblem(const std::string& document, std::vector<tXmlText>* texts) {
  // Drops what an earlier call left. When the document turns out malformed, the vector keeps the
  // elements met before the problem, those not yet closed with an empty text.
  if (texts != nullptr) texts->clear();
  return TReader(document, texts).Run();
}

}  // namespace vanemark
