// A small RTF reader for the help document: bytes in, paragraphs of formatted text out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// The character formatting a run of text carries.
struct Format {
  int font = -1;        // font number as the document gives it; -1 when none was set
  int halfPoints = 24;  // \fs: size in half points
  bool bold = false;
  bool italic = false;
  int colour = -1;  // index into Document::colours; -1 the automatic colour

  bool operator==(const Format& o) const {
    return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
           colour == o.colour;
  }
  bool operator!=(const Format& o) const { return !(*this == o); }
};

struct Run {
  std::string text;  // UTF-8
  Format format;
};

struct Paragraph {
  std::vector<Run> runs;
  Format mark;  // the formatting at its end: what an empty paragraph is drawn in
  std::string text() const;
};

struct Font {
  int number = 0;
  int charset = 1;   // \fcharset: 0 Western, 2 symbol, 128 Japanese; 1 the document's own
  std::string name;  // UTF-8
};

struct Colour {
  bool automatic = true;  // an entry without components: the text's default colour
  uint8_t red = 0, green = 0, blue = 0;
};

struct Document {
  int codePage = 1252;      // \ansicpg
  int defaultFont = 0;      // \deff
  int defaultLanguage = 0;  // \deflang
  std::vector<Font> fonts;
  std::vector<Colour> colours;
  std::vector<Paragraph> paragraphs;

  // The entry of the font table with this number; null when it has none.
  const Font* font(int number) const;
  // The face a format is drawn in: its font, or the document's default font.
  std::string faceName(const Format& format) const;
};

// Reads any bytes without failing: what is not understood is skipped, unbalanced groups are
// closed, and a document that is not RTF at all comes back as whatever text it holds.
Document read(std::string_view bytes);

// Decodes one or two bytes of code page 932 (lead byte, then trail byte, or a single byte with
// trail -1); U+FFFD for a pair that code page does not define.
char32_t decodeCp932(int lead, int trail);
bool isCp932Lead(unsigned char byte);

}  // namespace rtf
