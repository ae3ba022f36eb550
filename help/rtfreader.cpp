// A small RTF reader: groups, the font and colour tables, paragraphs, character formatting,
// bytes of code page 932 or 1252, \u escapes. Everything else is skipped, never trusted.
#include "help/rtfreader.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace rtf {
namespace {

// Turns RTF bytes into a Document in one forward pass. Reader::run sends braces to the group
// stack, backslashes to escape and controlWord, and other bytes to textByte, which treats them by
// the current group's destination. Body text from these paths meets in character, which builds
// runs, and endParagraph moves the finished runs into the document. The font table has to come
// before the text that uses it, because a font's charset selects the code page for its bytes;
// until a font is known, the document's own code page decides.
constexpr char32_t kReplacement = 0xFFFD;
// Deeper groups than this are counted but share their parent's state, so a document of
// nothing but "{" costs no memory per brace.
constexpr size_t kMaxDepth = 512;
// Upper limit for \fs: 3276 half points are 1638 points.
constexpr int kMaxHalfPoints = 3276;

// 0x7F is a hole in the trail range. The table keeps an unused slot for it so that the column
// stays a plain trail - 0x40.
bool isCp932Trail(int b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
// Closes the gap between the two lead ranges: 0x81-0x9F give rows 0-30 and 0xE0-0xFC give rows
// 31-59. Valid only for bytes that isCp932Lead accepts.
int leadIndex(int lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}

// Code page 932 through the C library's converter, looked up once into a table.
class Cp932Table {
 public:
  static const Cp932Table& get() {
    static const Cp932Table table;
    return table;
  }
  char32_t single(int b) const { return single_[b & 0xFF]; }
  char32_t pair(int lead, int trail) const {
    if (!isCp932Lead(static_cast<unsigned char>(lead)) || !isCp932Trail(trail)) {
      return kReplacement;
    }
    // Row-major lookup: the pair 82 A0 is row 1, column 96, so slot 1 * 189 + 96 = 285, which
    // holds U+3042. The range check above keeps the index inside the table.
    return pairs_[leadIndex(lead) * kTrails + (trail - 0x40)];
  }

 private:
  static constexpr int kLeads = 60;    // 0x81-0x9F, 0xE0-0xFC
  static constexpr int kTrails = 189;  // 0x40-0xFC

  Cp932Table() : pairs_(kLeads * kTrails, kReplacement) {
    single_.fill(kReplacement);
    for (int b = 0; b < 0x80; ++b) single_[b] = static_cast<char32_t>(b);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // Without the converter, ASCII still decodes from the entries set above, and everything else
    // stays U+FFFD.
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int b = 0x80; b < 0x100; ++b) {
      // Lead bytes keep U+FFFD in the single table, so a lead decoded on its own comes out as the
      // replacement character.
      if (!isCp932Lead(static_cast<unsigned char>(b))) {
        const char in[1] = {static_cast<char>(b)};
        single_[b] = convert(cd, in, 1);
      }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isCp932Lead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!isCp932Trail(trail)) continue;
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        pairs_[leadIndex(lead) * kTrails + (trail - 0x40)] = convert(cd, in, 2);
      }
    }
    iconv_close(cd);
  }

  static char32_t convert(iconv_t cd, const char* bytes, size_t n) {
    // Puts the converter back in its initial state, since one descriptor serves the whole table
    // and an earlier conversion may have failed.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2];
    std::memcpy(in, bytes, n);
    char* src = in;
    size_t left = n;
    unsigned char out[8];
    char* dst = reinterpret_cast<char*>(out);
    size_t room = sizeof out;
    // Accepts only a conversion that used up the input and wrote exactly one UTF-32 unit, four of
    // the eight bytes. A result of two code points would not fit a table slot and becomes U+FFFD.
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0 ||
        room != sizeof out - 4) {
      return kReplacement;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                 static_cast<uint32_t>(out[3]) << 24);
  }

  std::array<char32_t, 256> single_{};
  std::vector<char32_t> pairs_;
};

// Code page 1252: Latin-1 but for the 32 places Windows fills with punctuation.
char32_t decodeCp1252(unsigned char b) {
  static constexpr char32_t k80[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  // Only 0x80-0x9F go through the table: 0x95 reads k80[21], the bullet U+2022, while 0xE9 is
  // already U+00E9.
  return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : static_cast<char32_t>(b);
}

// The value's size picks one to four bytes: U+3042 takes the three-byte branch and becomes E3 81
// 82. Surrogates are not checked here; unicode() pairs or replaces them first.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Destinations whose text is not part of the document's body.
bool isSkippedDestination(std::string_view w) {
  static constexpr std::string_view kSkipped[] = {
      "stylesheet", "info",     "pict",    "object",  "header",  "headerl",   "headerr",
      "headerf",    "footer",   "footerl", "footerr", "footerf", "footnote",  "xe",
      "tc",         "txe",      "rxe",     "filetbl", "revtbl",  "listtable", "listoverridetable",
      "themedata",  "datastore"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), w) != std::end(kSkipped);
}

// Control words that stand for one character.
char32_t characterWord(std::string_view w) {
  struct Entry {
    std::string_view word;
    char32_t c;
  };
  static constexpr Entry kWords[] = {
      {"tab", U'\t'},        {"line", 0x2028},      {"lquote", 0x2018},  {"rquote", 0x2019},
      {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022},  {"endash", 0x2013},
      {"emdash", 0x2014},    {"enspace", 0x2002},   {"emspace", 0x2003}, {"qmspace", 0x2005}};
  for (const Entry& e : kWords) {
    if (e.word == w) return e.c;
  }
  // 0 means "no such word", which lets controlWord use the result directly as a condition.
  return 0;
}

enum class Dest { Text, Skip, FontTable, ColourTable };

// What a brace saves and restores. A new group starts as a copy of its parent, so formatting and
// destination carry inwards, and changes made inside vanish when the group is popped.
struct GroupState {
  Dest dest = Dest::Text;
  Format format;
  int unicodeSkip = 1;  // \uc: fallback bytes that follow each \u
};

class Reader {
 public:
  // The base entry belongs to no group. It keeps state() valid for text outside braces, and a
  // stack size of 1 means that no group is open.
  explicit Reader(std::string_view in) : in_(in) { stack_.emplace_back(); }

  Document run() {
    while (pos_ < in_.size() && !done_) {
      const char c = in_[pos_++];
      switch (c) {
        case '{':
          groupOpen();
          break;
        case '}':
          groupClose();
          break;
        case '\\':
          escape();
          break;
        case '\r':
        case '\n':
          break;  // line ends in the file are not text
        default:
          if (!consumeFallback()) textByte(static_cast<unsigned char>(c));
          break;
      }
    }
    flushPending();
    // Keeps a last paragraph that has text but no closing \par; an empty one is not added.
    if (!paragraph_.runs.empty()) endParagraph();
    return std::move(doc_);
  }

 private:
  GroupState& state() { return stack_.back(); }

  // A byte of a \u's fallback text is dropped; the fallback never outlives its group.
  bool consumeFallback() {
    if (fallback_ <= 0) return false;
    --fallback_;
    return true;
  }

  void groupOpen() {
    // Done before the push so that the U+FFFD for a broken pair takes the outer group's
    // formatting.
    flushPending();
    fallback_ = 0;
    ignorable_ = false;
    if (stack_.size() >= kMaxDepth) {
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.back());
  }

  void groupClose() {
    flushPending();
    fallback_ = 0;
    ignorable_ = false;
    // Groups past the depth limit have no stack entry, so their closing braces are counted off
    // first; popping here would close an outer group too early.
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.size() <= 1) return;  // a stray brace
    // Saves a font entry that lacks its ';'. Entries in their own braces inherit the FontTable
    // destination, so this runs for each of them as well as for the table itself.
    if (state().dest == Dest::FontTable) commitFont();
    if (state().dest == Dest::ColourTable && colourPending_) commitColour();
    stack_.pop_back();
    if (stack_.size() == 1) done_ = true;  // the document's own group has closed
  }

  void escape() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (isLetter(c)) {
      const size_t start = pos_;
      while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
      const std::string_view word = in_.substr(start, pos_ - start);
      bool negative = false;
      // The minus sign belongs to the word only when a digit follows; otherwise it is left in the
      // input as text.
      if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
      }
      bool hasParam = false;
      long long value = 0;
      while (pos_ < in_.size() && isDigit(in_[pos_])) {
        hasParam = true;
        // The cap at 2^40 keeps value * 10 from overflowing on endless digits, yet lies above
        // INT_MAX, so the clamp below still sees that the number was too large.
        value = std::min<long long>(value * 10 + (in_[pos_] - '0'), 1LL << 40);
        ++pos_;
      }
      // One space ends a control word and is part of it; a second space is text.
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
      const long long signedValue = negative ? -value : value;
      const int param = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
      // A whole control word counts as one fallback unit. \bin must still jump over its data, or
      // those raw bytes would be parsed as RTF.
      if (consumeFallback()) {
        if (word == "bin") skipBinary(param);
        return;
      }
      controlWord(word, hasParam, param);
      return;
    }
    ++pos_;
    if (c == '\'') {
      // \'hh gives one byte, not one character: \'82\'a0 makes two textByte calls, which join into
      // U+3042.
      const int hi = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
      const int lo = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
      if (hi < 0 || lo < 0) return;  // a broken escape: what follows is read as it is
      pos_ += 2;
      if (!consumeFallback()) textByte(static_cast<unsigned char>(hi * 16 + lo));
      return;
    }
    if (consumeFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        textByte(static_cast<unsigned char>(c));
        break;
      case '*':
        flushPending();
        ignorable_ = true;
        break;
      case '~':
        character(0xA0);
        break;
      case '_':
        character(0x2011);
        break;
      case '\r':
      case '\n':
        flushPending();
        if (state().dest == Dest::Text) endParagraph();
        break;
      default:
        break;  // \- (optional hyphen), \| and the like draw nothing here
    }
  }

  void controlWord(std::string_view w, bool hasParam, int param) {
    // A trail byte must follow its lead with no control word between them. Flushing first also
    // puts the U+FFFD in the old formatting, before this word changes it.
    flushPending();
    GroupState& s = state();
    if (ignorable_) {
      // {\* ...}: a destination this reader does not need, whatever it is.
      ignorable_ = false;
      s.dest = Dest::Skip;
      return;
    }
    // Comes before the destination checks so that the fallback is counted off in skipped groups
    // and tables too.
    if (w == "u") {
      unicode(param);
      fallback_ = s.unicodeSkip;
      return;
    }
    // Handled even in skipped groups, because a picture's raw bytes may contain braces that would
    // upset the group count.
    if (w == "bin") {
      skipBinary(param);
      return;
    }
    if (s.dest == Dest::Skip) return;
    if (s.dest == Dest::FontTable) {
      fontTableWord(w, param);
      return;
    }
    if (s.dest == Dest::ColourTable) {
      colourTableWord(w, param);
      return;
    }

    Format& f = s.format;
    if (w == "par") {
      endParagraph();
    } else if (w == "plain") {
      f = Format{};
    } else if (w == "f") {
      if (hasParam && param >= 0) f.font = param;
    } else if (w == "fs") {
      // A missing, zero or negative size falls back to 24 half points, which is 12 points.
      f.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24;
    } else if (w == "b") {
      // \b and \b1 switch bold on, \b0 switches it off; \i below works the same way.
      f.bold = !hasParam || param != 0;
    } else if (w == "i") {
      f.italic = !hasParam || param != 0;
    } else if (w == "cf") {
      f.colour = hasParam && param >= 0 ? param : -1;
    } else if (w == "uc") {
      s.unicodeSkip = std::max(param, 0);
    } else if (w == "ansicpg") {
      if (hasParam) doc_.codePage = param;
    } else if (w == "deff") {
      if (hasParam && param >= 0) doc_.defaultFont = param;
    } else if (w == "deflang") {
      if (hasParam) doc_.defaultLanguage = param;
    } else if (w == "fonttbl") {
      s.dest = Dest::FontTable;
    } else if (w == "colortbl") {
      s.dest = Dest::ColourTable;
      colourPending_ = false;
      pendingColour_ = Colour{};
    } else if (isSkippedDestination(w)) {
      s.dest = Dest::Skip;
    } else if (char32_t c = characterWord(w)) {
      character(c);
    }
    // Every other word (\pard, \viewkind, \lang, ...) changes nothing this reader keeps.
  }

  void fontTableWord(std::string_view w, int param) {
    if (w == "f") {
      // A new \f also ends the entry before it, in case that one had no ';'.
      commitFont();
      fontPending_ = true;
      pendingFont_ = Font{};
      pendingFont_.number = param;
      fontBytes_.clear();
    } else if (w == "fcharset") {
      pendingFont_.charset = param;
    }
  }

  // Any one component makes the entry a real colour, with the others left at 0. In "{\colortbl
  // ;\red255;}" the first ';' stores the automatic colour as index 0 and the second stores red as
  // index 1, so \cf1 is red.
  void colourTableWord(std::string_view w, int param) {
    const auto component = static_cast<uint8_t>(std::clamp(param, 0, 255));
    if (w == "red") {
      pendingColour_.red = component;
    } else if (w == "green") {
      pendingColour_.green = component;
    } else if (w == "blue") {
      pendingColour_.blue = component;
    } else {
      return;
    }
    pendingColour_.automatic = false;
    colourPending_ = true;
  }

  void commitFont() {
    if (!fontPending_) return;
    fontPending_ = false;
    std::string name;
    // The name is kept as raw bytes until now because \fcharset, which decides how to decode them,
    // may come at any point in the entry.
    const int cp = codePageOfCharset(pendingFont_.charset);
    for (size_t i = 0; i < fontBytes_.size(); ++i) {
      const auto b = static_cast<unsigned char>(fontBytes_[i]);
      if (cp == 932 && isCp932Lead(b) && i + 1 < fontBytes_.size()) {
        appendUtf8(name, decodeCp932(b, static_cast<unsigned char>(fontBytes_[++i])));
      } else {
        appendUtf8(name, cp == 932 ? decodeCp932(b, -1) : decodeCp1252(b));
      }
    }
    pendingFont_.name = std::move(name);
    auto found = fontIndex_.find(pendingFont_.number);
    if (found != fontIndex_.end()) {
      // Overwriting in place keeps the positions held in fontIndex_ correct and leaves one entry
      // per font number.
      doc_.fonts[found->second] = pendingFont_;  // a later entry of the same number wins
    } else {
      fontIndex_.emplace(pendingFont_.number, doc_.fonts.size());
      doc_.fonts.push_back(pendingFont_);
    }
    fontBytes_.clear();
  }

  void commitColour() {
    doc_.colours.push_back(pendingColour_);
    pendingColour_ = Colour{};
    colourPending_ = false;
  }

  void skipBinary(int count) {
    if (count <= 0) return;
    // Stops at the end of the input when the count is larger than what is left, so pos_ never
    // passes in_.size().
    pos_ += std::min(static_cast<size_t>(count), in_.size() - pos_);
  }

  int codePageOfCharset(int charset) const {
    if (charset == 128) return 932;
    if (charset == 0 || charset == 2) return 1252;
    // Other charsets follow \ansicpg: 932 when the document says so, 1252 for every other value.
    return doc_.codePage == 932 ? 932 : 1252;
  }

  int codePageOf(const Format& f) {
    const int number = f.font >= 0 ? f.font : doc_.defaultFont;
    auto found = fontIndex_.find(number);
    // A font number missing from the table is treated as charset 1, the document's own code page.
    return codePageOfCharset(found != fontIndex_.end() ? doc_.fonts[found->second].charset : 1);
  }

  // One byte of text, from the file or from \'hh.
  void textByte(unsigned char b) {
    ignorable_ = false;  // \* stands only before a control word
    GroupState& s = state();
    if (s.dest == Dest::FontTable) {
      if (b == ';') {
        // After the ';' no font is pending, so stray bytes up to the next \f are dropped.
        commitFont();
      } else if (fontPending_ && fontBytes_.size() < 256) {
        // Drops the spaces before the name but keeps those inside it.
        if (b != ' ' || !fontBytes_.empty()) fontBytes_ += static_cast<char>(b);
      }
      return;
    }
    if (s.dest == Dest::ColourTable) {
      if (b == ';') commitColour();
      return;
    }
    if (s.dest != Dest::Text) return;
    if (codePageOf(s.format) != 932) {
      flushPending();
      character(decodeCp1252(b));
      return;
    }
    if (lead_ >= 0) {
      const int lead = lead_;
      // Cleared before any output, so the same lead cannot be used twice. If b is no trail, the
      // code below reads it afresh, and it may itself be a lead.
      lead_ = -1;
      if (isCp932Trail(b)) {
        character(decodeCp932(lead, b));
        return;
      }
      character(kReplacement);  // a lead byte without its trail; the byte stands alone
    }
    if (isCp932Lead(b)) {
      lead_ = b;
    } else {
      character(decodeCp932(b, -1));
    }
  }

  void unicode(int value) {
    long long v = value < 0 ? static_cast<long long>(value) + 65536 : value;
    if (v < 0 || v > 0x10FFFF) v = kReplacement;
    if (v >= 0xD800 && v <= 0xDBFF) {
      character(0);  // an earlier high half without its low half
      high_ = static_cast<char32_t>(v);
      return;
    }
    if (v >= 0xDC00 && v <= 0xDFFF) {
      const char32_t high = high_;
      high_ = 0;
      // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
      // low half on its own becomes U+FFFD.
      character(high ? 0x10000 + ((high - 0xD800) << 10) + (static_cast<char32_t>(v) - 0xDC00)
                     : kReplacement);
      return;
    }
    character(static_cast<char32_t>(v));
  }

  // A half-read character (a lead byte, a high surrogate) that will get no second half.
  void flushPending() {
    if (lead_ >= 0) {
      lead_ = -1;
      character(kReplacement);
    }
  }

  // One decoded character into the current run; 0 only settles a dangling high surrogate.
  void character(char32_t c) {
    if (high_) {
      high_ = 0;
      character(kReplacement);
    }
    if (state().dest != Dest::Text) return;
    if (c == 0 || (c < 0x20 && c != U'\t')) return;
    const Format& f = state().format;
    // A new run starts only when the formatting really differs, so words that change nothing, such
    // as a repeated \b, do not split the text.
    if (paragraph_.runs.empty() || paragraph_.runs.back().format != f) {
      paragraph_.runs.push_back(Run{std::string(), f});
    }
    appendUtf8(paragraph_.runs.back().text, c);
  }

  void endParagraph() {
    // Settles a waiting high surrogate while this paragraph's runs are still here; later it would
    // land in the next paragraph. A waiting lead byte has been flushed by the callers.
    character(0);
    paragraph_.mark = state().format;
    doc_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = Paragraph{};
  }

  // A view of the caller's bytes, which must stay alive until run() returns. The Document holds
  // its own strings and does not point into them.
  std::string_view in_;
  size_t pos_ = 0;
  bool done_ = false;
  std::vector<GroupState> stack_;
  // Number of open groups beyond kMaxDepth; above 0 only while the stack is full.
  size_t overflow_ = 0;
  bool ignorable_ = false;
  int fallback_ = 0;
  // First byte of a code page 932 pair waiting for its trail, or -1. It is kept between calls
  // because the two bytes may arrive by different ways, one plain and one as \'hh.
  int lead_ = -1;
  char32_t high_ = 0;

  Document doc_;
  Paragraph paragraph_;
  std::unordered_map<int, size_t> fontIndex_;
  bool fontPending_ = false;
  Font pendingFont_;
  std::string fontBytes_;
  bool colourPending_ = false;
  Colour pendingColour_;
};

}  // namespace

// The bytes between the two ranges, 0xA0-0xDF, stand alone; half-width katakana are there.
bool isCp932Lead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The first call builds the whole table; later calls only look up.
char32_t decodeCp932(int lead, int trail) {
  const Cp932Table& table = Cp932Table::get();
  if (trail < 0) return table.single(lead);
  return table.pair(lead, trail);
}

std::string Paragraph::text() const {
  std::string all;
  for (const Run& r : runs) all += r.text;
  return all;
}

// The pointer leads into fonts and is valid only while that vector is left unchanged.
const Font* Document::font(int number) const {
  for (const Font& f : fonts) {
    if (f.number == number) return &f;
  }
  return nullptr;
}

// Returns an empty string when the font table has no entry for the number, so callers need no null
// check.
std::string Document::faceName(const Format& format) const {
  const Font* f = font(format.font >= 0 ? format.font : defaultFont);
  return f ? f->name : std::string();
}

Document read(std::string_view bytes) {
  return Reader(bytes).run();
}

}  // namespace rtf
