// The help document as the program carries it, and the RTF reader on good and broken input.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "help/help.h"
#include "help/helpdoc.h"
#include "help/rtfreader.h"
#include "support/fake_platform.h"

namespace {

// The tests hold the program's help document against its source text and feed the RTF reader small
// literal documents, both well formed and broken. texts() flattens a parsed Document to one string
// per paragraph, so many checks come down to comparing lists of strings, and the outline test
// picks its lines by 1-based number. The UTF-8 helpers decode bytes by hand, so widths and
// validity are judged apart from the reader's own decoding. Only the screen test needs a platform
// and a GameState.
const std::string kTokuGothic = "ＤＦ特太ゴシック体";

// The editable source beside the tests: tests/help/ -> assets/help.txt.
std::vector<std::string> sourceLines() {
  std::string here = __FILE__;
  // The last "/tests/" in the path is taken, so a checkout that itself lies under a directory
  // named tests still gives the right root.
  const std::string root = here.substr(0, here.rfind("/tests/"));
  std::ifstream in(root + "/assets/help.txt", std::ios::binary);
  std::vector<std::string> lines;
  // Blank lines stay in the list as empty strings, so index n - 1 is line n of the file. Binary
  // mode leaves any carriage return in the line, where the comparison would show it.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Expects well-formed UTF-8 and checks nothing but the end of the string; validUtf8() calls it
// only after testing the bytes itself.
std::u32string utf32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // "あ" is E3 81 82: the lead gives 3, the next byte makes it 0xC1, and the last makes it
    // 0x3042.
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) c = c << 6 | (s[i + k] & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

// Width in full-width characters: ASCII and half-width kana count a half.
double fullWidths(const std::string& line) {
  double w = 0;
  // The full-width dash U+FF0D lies below the half-width kana range and counts a whole, so the
  // document's first line, 4 + 8 + 4 characters, measures 16.
  for (char32_t c : utf32(line)) w += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 0.5 : 1.0;
  return w;
}

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The shifts compare the lead byte's top bits: 110 is 6, 1110 is 14 and 11110 is 30. A trail
    // byte standing where a lead should be matches none of them, gets 0 and fails.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    // Decoding has to wait until the length and the trail bytes have passed, because utf32() would
    // turn broken bytes into some character without complaint.
    const char32_t c = utf32(s.substr(i, n))[0];
    // These values can have a correct bit pattern and still be no characters: ED A0 80 passes the
    // byte tests and decodes to 0xD800, half of a surrogate pair.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += n;
  }
  return true;
}

std::vector<std::string> texts(const rtf::Document& d) {
  std::vector<std::string> out;
  for (const rtf::Paragraph& p : d.paragraphs) out.push_back(p.text());
  return out;
}

// The paragraphs of a section: runs of non-blank lines between first and last (1-based).
std::vector<std::string> sectionParagraphs(const std::vector<std::string>& lines, int first,
                                           int last) {
  std::vector<std::string> out;
  bool open = false;
  for (int n = first; n <= last; ++n) {
    const std::string& l = lines[n - 1];
    if (l.empty()) {
      // A blank line only closes the paragraph, and the next line with text starts a new one.
      // Several blanks in a row, or blanks at either end of the range, therefore add no empty
      // entries.
      open = false;
    } else {
      if (!open) out.emplace_back();
      // Lines are joined with nothing between them, so a word broken across two lines is still
      // found by find().
      out.back() += l;
      open = true;
    }
  }
  return out;
}

TEST(HelpDocument, ReadsBackAsItsSourceLineForLine) {
  const std::vector<std::string> source = sourceLines();
  // If the source file can't be opened the list is empty, and the test stops here instead of
  // printing a long mismatch.
  ASSERT_EQ(source.size(), 82u);
  EXPECT_EQ(texts(HelpRules::document()), source);
}

TEST(HelpDocument, FollowsTheOutline) {
  const std::vector<std::string> lines = texts(HelpRules::document());
  // This has to be an ASSERT: the code below indexes up to lines[81] without checking.
  ASSERT_EQ(lines.size(), 82u);
  EXPECT_EQ(lines[0], "－－－－ペルキナのヘルプ－－－－");
  EXPECT_EQ(lines[14], "－－－－操作説明－－－－");
  EXPECT_EQ(lines[49], "－－－－ヒント－－－－");
  const std::string frame = "－－－－";
  for (int n = 1; n <= 82; ++n) {
    const std::string& l = lines[n - 1];
    const bool heading = n == 1 || n == 15 || n == 50 || n == 69;
    // The text must be longer than two frames. A dash takes three bytes and a frame twelve, so a
    // line of exactly eight dashes, 24 bytes, is not a heading. The comparison with `heading`
    // works both ways and also catches a framed line in the wrong place.
    const bool framed = l.size() > 2 * frame.size() && l.compare(0, frame.size(), frame) == 0 &&
                        l.compare(l.size() - frame.size(), frame.size(), frame) == 0;
    EXPECT_EQ(framed, heading) << "line " << n << ": " << l;
    EXPECT_LE(fullWidths(l), 28.0) << "line " << n << ": " << l;
  }
  // These blanks and the texts next to them fix the edges of each section: 16 and 49 are empty
  // while 17 and 48 are not, which is why the range 17 to 48 is passed on below.
  for (int n : {3, 14, 16, 49, 51, 68, 70, 82}) EXPECT_EQ(lines[n - 1], "") << "line " << n;
  for (int n : {2, 4, 13, 17, 48, 52, 67, 71, 81}) EXPECT_NE(lines[n - 1], "") << "line " << n;

  // How to play: eight points, the desk's commands where their points stand.
  const auto play = sectionParagraphs(lines, 17, 48);
  ASSERT_EQ(play.size(), 8u);
  EXPECT_NE(play[1].find("単勝"), std::string::npos);
  EXPECT_NE(play[1].find("連勝"), std::string::npos);
  EXPECT_NE(play[1].find("倍率"), std::string::npos);
  EXPECT_NE(play[2].find("観戦"), std::string::npos);
  EXPECT_NE(play[5].find("やり直し"), std::string::npos);
  EXPECT_NE(play[6].find("やめる"), std::string::npos);
  EXPECT_NE(play[7].find("見送り"), std::string::npos);
  // Hints: four points, the options screen in the second.
  const auto hints = sectionParagraphs(lines, 52, 67);
  ASSERT_EQ(hints.size(), 4u);
  EXPECT_NE(hints[1].find("おぷしょん"), std::string::npos);
}

TEST(HelpDocument, IsJapaneseRtfInOneParagraphStyle) {
  const std::string_view raw = helpDocumentRtf();
  // The document's Japanese must therefore be written entirely as RTF escapes, with no raw code
  // page bytes.
  for (char c : raw) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << "bytes above ASCII";
  for (const char* word : {"\\ansicpg932", "\\deflang1041", "{\\*\\fchars ", "{\\*\\lchars "}) {
    EXPECT_NE(raw.find(word), std::string::npos) << word;
  }

  const rtf::Document& doc = HelpRules::document();
  EXPECT_EQ(doc.codePage, 932);
  EXPECT_EQ(doc.defaultLanguage, 1041);
  EXPECT_EQ(doc.defaultFont, 0);
  ASSERT_EQ(doc.fonts.size(), 3u);
  EXPECT_EQ(doc.fonts[0].name, "MS Sans Serif");
  EXPECT_EQ(doc.fonts[1].name, "Symbol");
  EXPECT_EQ(doc.fonts[2].name, kTokuGothic);
  EXPECT_EQ(doc.fonts[2].charset, 128);
  ASSERT_EQ(doc.colours.size(), 1u);
  EXPECT_FALSE(doc.colours[0].automatic);
  EXPECT_EQ(doc.colours[0].red + doc.colours[0].green + doc.colours[0].blue, 0);
  // Font 2 is the gothic face checked above, 24 half-points are 12 pt, bold and italic are off,
  // and 0 is the only entry in the colour table.
  const rtf::Format style{2, 24, false, false, 0};
  for (const rtf::Paragraph& p : doc.paragraphs) {
    // The paragraph mark has a format of its own, so a paragraph without runs is still checked.
    EXPECT_EQ(p.mark, style);
    for (const rtf::Run& r : p.runs) EXPECT_EQ(r.format, style) << r.text;
  }
}

TEST(HelpScreen, BothWaysOutCloseItAndLeaveTheGameAlone) {
  FakePlatform platform;
  GameState state;
  state.purse = 1234;
  HelpRules help(state, platform);
  platform.screens().add(Screen::Help, &help);
  for (auto close : {&HelpRules::closeHelp, &HelpRules::closeByButton}) {
    platform.showScreen(Screen::Help);
    // Showing the screen a second time must not call for a second close: one click below has to
    // unload it.
    platform.showScreen(Screen::Help);
    ASSERT_TRUE(platform.screens().visible(Screen::Help));
    platform.click([&] { (help.*close)(); });
    EXPECT_FALSE(platform.screens().loaded(Screen::Help));
  }
  EXPECT_EQ(state.purse, 1234);
  EXPECT_TRUE(platform.boxes.empty());
}

TEST(RtfReader, FormattingGroupsAndTables) {
  // The first paragraph changes format inside groups; the second starts from \plain and spells its
  // text as code page 932 bytes. The font table also holds a nested \* group that must not leak
  // into the name.
  const rtf::Document d = rtf::read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
      "{\\f1\\fcharset128{\\*\\panose 0}\\'82\\'6c\\'82\\'72 Gothic;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}\n"
      "\\f0\\fs20 plain {\\b bold}{\\i\\cf1 red} back\\par\r\n"
      "\\pard\\plain\\f1 \\'82\\'a0\\'83\\'5c\\'83\\\\\\fs36\\par}");
  ASSERT_EQ(d.fonts.size(), 2u);
  EXPECT_EQ(d.fonts[0].name, "Arial");
  // The font's own charset 128 decides how its name is decoded: 82 6C and 82 72 become the
  // full-width "ＭＳ".
  EXPECT_EQ(d.fonts[1].name, "ＭＳ Gothic");
  ASSERT_EQ(d.colours.size(), 2u);
  // The empty entry before the first semicolon takes index 0 and means the automatic colour, so
  // red is 1, the number \cf1 uses.
  EXPECT_TRUE(d.colours[0].automatic);
  EXPECT_FALSE(d.colours[1].automatic);
  EXPECT_EQ(d.colours[1].red, 255);

  ASSERT_EQ(d.paragraphs.size(), 2u);
  const auto& runs = d.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  // One space after a control word ends that word and is not text, while the space before "{\b"
  // is. The space in " back" follows a brace, so it stays too.
  EXPECT_EQ(runs[0].text, "plain ");
  // A colour of -1 means no \cf has been given, which differs from colour 0.
  EXPECT_EQ(runs[0].format, (rtf::Format{0, 20, false, false, -1}));
  EXPECT_EQ(runs[1].text, "bold");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[2].text, "red");
  EXPECT_EQ(runs[2].format, (rtf::Format{0, 20, false, true, 1}));
  EXPECT_EQ(runs[3].text, " back");  // the group's end put the formatting back
  EXPECT_EQ(runs[3].format, runs[0].format);

  // A trail byte that is a backslash, written either way; the mark takes the last size.
  EXPECT_EQ(d.paragraphs[1].text(), "あソソ");
  EXPECT_EQ(d.faceName(d.paragraphs[1].runs[0].format), "ＭＳ Gothic");
  EXPECT_EQ(d.paragraphs[1].mark.halfPoints, 36);
}

TEST(RtfReader, TextOfEachKindOfDocument) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<std::string> paragraphs;
  };
  const std::vector<Case> cases = {
      {"unicode with fallbacks",
       "{\\rtf1 a\\u12354?b\\uc2\\u-255\\'81\\'49c\\uc0\\u65 d}",
       {"aあb！cAd"}},
      {"surrogate pair", "{\\rtf1\\u-10179?\\u-8704?}", {"😀"}},
      {"lone surrogates", "{\\rtf1\\u-10179?x\\u-8704?}", {"\uFFFDx\uFFFD"}},
      {"fallback ends with its group", "{\\rtf1\\uc5{\\u65 a}bc}", {"Abc"}},
      {"skipped destinations",
       "{\\rtf1{\\*\\unknown hidden}{\\stylesheet{\\s0 Normal;}}"
       "{\\info{\\title T}}vis\\unknownword ible}",
       {"visible"}},
      {"control symbols", "{\\rtf1 \\{\\}\\\\\\~\\-\\_x}", {"{}\\\u00A0\u2011x"}},
      {"binary data", "{\\rtf1 a\\bin3 {}}b}", {"ab"}},
      {"Western bytes", "{\\rtf1\\ansi caf\\'e9 \\'80}", {"café €"}},
      {"last paragraph without \\par", "{\\rtf1 one\\par two}", {"one", "two"}},
      {"backslash-newline ends a paragraph", "{\\rtf1 one\\\ntwo\\par}", {"one", "two"}},
      {"nothing after the document's group", "{\\rtf1 in}out", {"in"}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(rtf::read(c.in)), c.paragraphs) << c.name;
}

TEST(RtfReader, MalformedInputEndsCleanly) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<std::string> paragraphs;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"unclosed group", "{\\rtf1 abc", {"abc"}},
      {"stray closing braces", "}}}{\\rtf1 x}}}", {"x"}},
      {"truncated escape", "{\\rtf1 a\\'", {"a"}},
      {"half an escape", "{\\rtf1 a\\'8", {"a8"}},
      {"escape without hex", "{\\rtf1 a\\'zz b}", {"azz b"}},
      {"backslash at the end", "{\\rtf1 a\\", {"a"}},
      {"lead byte without trail", "{\\rtf1\\ansicpg932 \\'82}", {"\uFFFD"}},
      {"lead byte before a word", "{\\rtf1\\ansicpg932 \\'82\\b x}", {"\uFFFDx"}},
      {"huge size", "{\\rtf1\\fs99999999999999999999 x}", {"x"}},
      {"huge fallback count", "{\\rtf1\\uc99999999999\\u65 abc}", {"A"}},
      {"huge binary count", "{\\rtf1 a\\bin99999999999 abc}", {"a"}},
      {"huge negative unicode", "{\\rtf1\\u-99999999999 xy}", {"\uFFFDy"}},
      {"font table never closed", "{\\rtf1{\\fonttbl{\\f0 A", {}},
      {"ignorable mark before text", "{\\rtf1\\*text}", {"text"}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(rtf::read(c.in)), c.paragraphs) << c.name;
  // A size too large for an integer is held at 3276 half-points, or 1638 pt, and does not wrap
  // round.
  EXPECT_EQ(rtf::read("{\\rtf1\\fs99999999999999999999 x}").paragraphs[0].runs[0].format.halfPoints,
            3276);

  // Deep nesting: the text inside is kept, the depth costs nothing per brace.
  const size_t depth = 200000;
  // A reader that called itself for every brace could run out of stack at this depth.
  const std::string deep = std::string(depth, '{') + "\\rtf1 deep" + std::string(depth, '}');
  EXPECT_EQ(texts(rtf::read(deep)), std::vector<std::string>{"deep"});
  EXPECT_TRUE(rtf::read(std::string(1 << 20, '{')).paragraphs.empty());
}

TEST(RtfReader, RandomBytesGiveWellFormedText) {
  // The seed is fixed and the generator's output is used without a distribution, so a failing
  // round has the same bytes on every standard library.
  std::mt19937 gen(20240601);
  // The last three bytes make Japanese text likely: 82 A0 is "あ", and 81 is a lead byte that often
  // meets a wrong trail.
  const std::string alphabet = "{}\\'*0123456789abcdefu-; \x82\xa0\x81";
  for (int round = 0; round < 40; ++round) {
    std::string in(4096, '\0');
    for (char& c : in) {
      // Half the rounds raw bytes, half RTF-ish: both must read to valid UTF-8.
      c = round % 2 ? static_cast<char>(gen() & 0xFF) : alphabet[gen() % alphabet.size()];
    }
    const rtf::Document d = rtf::read("{\\rtf1\\ansicpg932 " + in);
    for (const rtf::Paragraph& p : d.paragraphs) {
      for (const rtf::Run& r : p.runs) ASSERT_TRUE(validUtf8(r.text)) << "round " << round;
    }
    for (const rtf::Font& f : d.fonts) ASSERT_TRUE(validUtf8(f.name)) << "round " << round;
  }
}

TEST(Cp932, DecodesTheGamesCharacters) {
  struct Case {
    int lead, trail;
    char32_t expected;
  };
  // A trail of -1 stands for a single byte. 81 7C must give the full-width dash of the headings,
  // where other Shift_JIS tables give the minus sign U+2212. The last two rows are a trail below
  // 0x40 and a byte that can't lead, both U+FFFD.
  const Case cases[] = {{0x81, 0x7C, U'－'}, {0x81, 0x8F, U'￥'}, {0x81, 0x40, U'\u3000'},
                        {0x83, 0x79, U'ペ'}, {0x82, 0xA0, U'あ'}, {0x88, 0x9F, U'亜'},
                        {0xB1, -1, U'ｱ'},    {0x41, -1, U'A'},    {0x82, 0x20, 0xFFFD},
                        {0xA0, 0x40, 0xFFFD}};
  for (const Case& c : cases) {
    EXPECT_EQ(rtf::decodeCp932(c.lead, c.trail), c.expected)
        << std::hex << c.lead << " " << c.trail;
  }
}

}  // namespace
