/*
 * Compiles an index key expression once into a tree of immutable nodes, then evaluates it against
 * a record's stored bytes. A recursive-descent Parser reads terms joined by '+', each a field or a
 * function call. It checks argument types, fixes every node's width, offset and decimals, and adds
 * each field number it meets to fieldsUsed_. Evaluation then only walks the tree appending bytes,
 * with no name lookup.
 */
#include "platform/dbf/key_expr.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "platform/dbf/number_text.h"

namespace bjadi::dbf {

// A node yields text of a fixed width ('C', also for dates turned to text),
// a date ('D', 8 characters "YYYYMMDD" or blanks) or a number ('N').
struct KeyExpr::Node {
  enum class Kind { Field, Concat, Upper, Dtos, Str, Substr } kind;
  // 'C' for every Concat and function result; a field keeps 'N' or 'D', and any other field type
  // counts as 'C'.
  char type = 'C';
  int width = 0;
  int decimals = 0;
  uint32_t offset = 0;  // Field: position in the record
  int start = 0;        // Substr: 0-based start
  std::vector<std::shared_ptr<const Node>> args;

  // Text of C and D nodes, appended to `out`.
  void text(std::string_view rec, std::string& out) const {
    switch (kind) {
      case Kind::Field:
        // These are the raw stored bytes, so a numeric or date field gives its text as the table
        // holds it.
        out.append(rec.substr(offset, width));
        return;
      case Kind::Concat:
        for (const auto& a : args) a->text(rec, out);
        return;
      case Kind::Upper: {
        // Only the bytes this argument appends are changed, not text that earlier parts already
        // put in out.
        size_t from = out.size();
        args[0]->text(rec, out);
        for (size_t i = from; i < out.size(); ++i)
          out[i] = char(std::toupper(static_cast<unsigned char>(out[i])));
        return;
      }
      case Kind::Dtos:
        args[0]->text(rec, out);
        return;
      case Kind::Str:
        // number() reads the argument's own offset and width, which is why the parser accepts only
        // a field as STR's argument.
        out += formatNumber(args[0]->number(rec), width, decimals);
        return;
      case Kind::Substr: {
        std::string inner;
        args[0]->text(rec, inner);
        // Example: SUBSTR(KODE,3,4) on "ABCDEFGH" keeps "CDEF"; on "ABCD" it keeps "CD" and pads
        // two blanks; a start past the text gives four blanks.
        std::string part = size_t(start) < inner.size() ? inner.substr(start, width) : std::string();
        part.resize(width, ' ');
        out += part;
        return;
      }
    }
  }
  double number(std::string_view rec) const { return parseNumber(rec.substr(offset, width)); }
};

namespace {

using NodePtr = std::shared_ptr<const KeyExpr::Node>;
using Kind = KeyExpr::Node::Kind;

class Parser {
 public:
  Parser(std::string_view text, const std::vector<Field>& fields, const std::vector<uint32_t>& offsets,
         const std::filesystem::path& file, std::vector<int>& used)
      : s_(text), fields_(fields), offsets_(offsets), file_(file), used_(used) {}

  // The whole text must be one concatenation: anything left after it, such as a stray ')' or two
  // names without '+', fails.
  NodePtr parseAll() {
    NodePtr n = concat();
    skipSpace();
    if (pos_ != s_.size()) fail("\"" + std::string(s_.substr(pos_)) + "\" tidak diharapkan");
    return n;
  }

 private:
  // A rebuild cannot mend a key that names what the table lacks.
  [[noreturn]] void fail(const std::string& what, bool rebuildMends = true) {
    throw Error(file_, "ekspresi kunci \"" + std::string(s_) + "\" tidak dapat dipakai: " + what +
                           (rebuildMends ? std::string("; ") + kReindexHint : std::string()));
  }
  void skipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool accept(char c) {
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!accept(c)) fail(std::string("expected '") + c + "'");
  }
  std::string identifier() {
    skipSpace();
    size_t b = pos_;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
    // An empty name means the text ended or holds a character that no term can start with.
    if (b == pos_) fail(pos_ < s_.size() ? "unexpected \"" + std::string(s_.substr(pos_)) + "\"" : "missing operand");
    std::string id(s_.substr(b, pos_ - b));
    for (auto& c : id) c = char(std::toupper(static_cast<unsigned char>(c)));
    return id;
  }
  int integer() {
    skipSpace();
    size_t b = pos_;
    // Reading stops once the value reaches 100000, so the int cannot overflow; further digits stay
    // unread and fail later, e.g. "1234567" reads 123456 and leaves "7".
    long v = 0;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) && v < 100000)
      v = v * 10 + (s_[pos_++] - '0');
    if (b == pos_) fail("seharusnya angka");
    return int(v);
  }

  NodePtr concat() {
    std::vector<NodePtr> parts{term()};
    while (accept('+')) parts.push_back(term());
    // A lone part is returned as it is, so a single numeric or date field keeps its type.
    if (parts.size() == 1) return parts[0];
    auto n = std::make_shared<KeyExpr::Node>();
    n->kind = Kind::Concat;
    for (const auto& p : parts) {
      // Dates count as text here: a date field (8) and a 20-wide name join their bytes into a
      // width of 28.
      if (p->type == 'N') fail("angka tidak dapat digabung dengan teks");
      n->width += p->width;
    }
    n->args = std::move(parts);
    return n;
  }

  NodePtr term() {
    std::string id = identifier();
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '(') {
      ++pos_;
      return call(id);
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (strcasecmp(fields_[i].name.c_str(), id.c_str()) != 0) continue;
      const Field& f = fields_[i];
      if (f.type == 'M') fail("ruas memo " + id + " tidak dapat menjadi bagian kunci", false);
      auto n = std::make_shared<KeyExpr::Node>();
      n->kind = Kind::Field;
      n->type = f.type == 'N' || f.type == 'D' ? f.type : 'C';
      n->width = f.width;
      n->decimals = f.type == 'N' ? f.decimals : 0;
      n->offset = offsets_[i];
      // A field named twice is recorded twice; uses() only asks whether it is there.
      used_.push_back(int(i));
      return n;
    }
    fail("tabel tidak mempunyai ruas " + id, false);
  }

  NodePtr call(const std::string& name) {
    auto n = std::make_shared<KeyExpr::Node>();
    // The first argument is a whole concatenation, so UPPER(A+B) is accepted; any further
    // arguments follow as ',' integer.
    NodePtr arg = concat();
    n->args.push_back(arg);
    if (name == "UPPER") {
      if (arg->type == 'N') fail("UPPER memerlukan teks");
      n->kind = Kind::Upper;
      n->width = arg->width;
    } else if (name == "DTOS") {
      // Only a lone date field is 'D', since concatenations and function results are 'C'.
      if (arg->type != 'D') fail("DTOS memerlukan tanggal");
      n->kind = Kind::Dtos;
      n->width = 8;
    } else if (name == "STR") {
      if (arg->type != 'N' || arg->kind != Kind::Field) fail("STR memerlukan ruas angka");
      n->kind = Kind::Str;
      n->width = 10;
      n->decimals = 0;
      if (accept(',')) {
        n->width = integer();
        if (accept(',')) n->decimals = integer();
      }
      // Decimals must leave room in the width, so STR(N,5,5) fails.
      if (n->width < 1 || n->width > 255 || n->decimals >= n->width) fail("lebar STR di luar batas");
    } else if (name == "SUBSTR") {
      if (arg->type == 'N') fail("SUBSTR memerlukan teks");
      n->kind = Kind::Substr;
      expect(',');
      int start = integer();
      if (start < 1) fail("awal SUBSTR paling kecil 1");
      n->start = start - 1;
      // By default the length is the rest of the argument: a 10-wide field with start 3 gives 8,
      // and a start of 11 or more gives 0, which fails below unless a length follows.
      n->width = std::max(0, arg->width - n->start);
      // An explicit length may run past the argument's end; text() pads it with blanks.
      if (accept(',')) n->width = integer();
      if (n->width < 1) fail("SUBSTR tidak menghasilkan teks");
    } else {
      fail("fungsi " + name + " tidak dikenal");
    }
    expect(')');
    n->type = 'C';
    return n;
  }

  std::string_view s_;
  size_t pos_ = 0;
  const std::vector<Field>& fields_;
  const std::vector<uint32_t>& offsets_;
  const std::filesystem::path& file_;
  std::vector<int>& used_;
};

}  // namespace

KeyExpr KeyExpr::compile(std::string_view text, const std::vector<Field>& fields,
                         const std::vector<uint32_t>& offsets, const std::filesystem::path& errorFile) {
  KeyExpr e;
  e.text_ = std::string(text);
  e.root_ = Parser(text, fields, offsets, errorFile, e.fieldsUsed_).parseAll();
  e.width_ = uint16_t(e.root_->width);
  // Only a lone numeric field has decimals; any other root is text.
  e.decimals_ = e.root_->type == 'N' ? uint16_t(e.root_->decimals) : 0;
  // The int width is tested as well, because the uint16_t copy wraps: 65537 would become 1.
  if (e.width_ == 0 || e.root_->width > 0xFFFF)
    throw Error(errorFile, "ekspresi kunci \"" + e.text_ + "\" tidak mempunyai lebar yang dapat dipakai");
  return e;
}

bool KeyExpr::uses(int field) const {
  return std::find(fieldsUsed_.begin(), fieldsUsed_.end(), field) != fieldsUsed_.end();
}

std::string KeyExpr::evaluate(std::string_view record) const {
  std::string out;
  out.reserve(width_);
  root_->text(record, out);  // a numeric field alone yields its stored text
  return out;
}

void KeyExpr::evaluateInto(std::string_view record, std::string& out) const {
  // Cleared first, because text() appends.
  out.clear();
  root_->text(record, out);
}

}  // namespace bjadi::dbf

