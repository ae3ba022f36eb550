// Writes the help document: its UTF-8 source, one paragraph a line, into RTF in code page 932,
// both as a file and as a C++ source that builds it into the program.
//   make_helpdoc <help.txt> <help.rtf> <helpdoc_data.cpp>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// UTF-8 to code page 932; false when a character has no place in it.
bool toCp932(const std::string& utf8, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  out.assign(in.size() * 2 + 4, '\0');
  char* src = in.data();
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0;
  iconv_close(cd);
  out.resize(out.size() - room);
  return ok;
}

bool isLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// RTF text: plain ASCII as it is with the three special characters escaped; both bytes of a
// double-byte character and every other byte above ASCII as \'hh, so a trail byte that looks
// like "\\" or "{" never reaches a reader as one.
std::string rtfText(const std::string& cp932) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  bool trail = false;
  for (unsigned char b : cp932) {
    const bool escaped = trail || b >= 0x80;
    trail = !trail && isLead(b);
    if (escaped) {
      out += "\\'";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else if (b == '\\' || b == '{' || b == '}') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '\t') {
      out += "\\tab ";
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    }
  }
  return out;
}

bool encode(const std::string& utf8, std::string& rtf, const std::string& where) {
  std::string bytes;
  if (!toCp932(utf8, bytes)) {
    std::cerr << where << ": a character that code page 932 cannot hold\n";
    return false;
  }
  rtf = rtfText(bytes);
  return true;
}

// A C++ string literal of any bytes, cut into lines.
std::string cppLiteral(const std::string& bytes) {
  std::string out = "    \"";
  int column = 0;
  for (unsigned char b : bytes) {
    char buf[8];
    if (b == '"' || b == '\\') {
      std::snprintf(buf, sizeof buf, "\\%c", b);
    } else if (b >= 0x20 && b < 0x7F && b != '?') {
      std::snprintf(buf, sizeof buf, "%c", b);
    } else {
      std::snprintf(buf, sizeof buf, "\\%03o", b);
    }
    out += buf;
    column += static_cast<int>(std::string(buf).size());
    if (b == '\n' || column > 80) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  out += "\"";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_helpdoc <help.txt> <help.rtf> <helpdoc_data.cpp>\n";
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  if (!source) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(source, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }

  // The characters that may not begin a line, and those that may not end one.
  const std::string notFirst =
      "!%),.:;?]}"
      "°’”‰′″℃、。々〉》」』】〕ぁぃぅぇぉっゃゅょゎ゛゜ゝゞァィゥェォッャュョヮヵヶ・ーヽヾ"
      "！％），．：；？］｝｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ￠";
  const std::string notLast = "$([\\{‘“〈《「『【〔＄（［｛｢￡￥";
  std::string fchars, lchars, faceName;
  if (!encode(notFirst, fchars, "line-breaking set") ||
      !encode(notLast, lchars, "line-breaking set") ||
      !encode("ＤＦ特太ゴシック体", faceName, "font table")) {
    return 1;
  }

  std::ostringstream rtf;
  rtf << "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041\\deflangfe1041"
      << "{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}"
      << "{\\f1\\froman\\fcharset2 Symbol;}"
      << "{\\f2\\fmodern\\fprq1\\fcharset128 " << faceName << ";}}\r\n"
      << "{\\colortbl\\red0\\green0\\blue0;}\r\n"
      << "{\\*\\fchars " << fchars << "}\r\n"
      << "{\\*\\lchars " << lchars << "}\r\n"
      << "{\\stylesheet{\\s0\\f2\\fs24\\cf0 Normal;}}\r\n"
      << "\\viewkind4\\uc1\\pard\\plain\\s0\\f2\\fs24\\cf0 ";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    if (!encode(lines[i], text, std::string(argv[1]) + ":" + std::to_string(i + 1))) return 1;
    rtf << text << "\\par\r\n";
  }
  rtf << "}\r\n";
  const std::string document = rtf.str();

  std::ofstream rtfFile(argv[2], std::ios::binary);
  rtfFile << document;
  std::ofstream cpp(argv[3], std::ios::binary);
  cpp << "// The help document, written by make_helpdoc from assets/help.txt: edit that file.\n"
      << "#include \"help/helpdoc.h\"\n\n"
      << "namespace {\n"
      << "constexpr char kHelpRtf[] =\n"
      << cppLiteral(document) << ";\n"
      << "}  // namespace\n\n"
      << "std::string_view helpDocumentRtf() {\n"
      << "  return {kHelpRtf, sizeof kHelpRtf - 1};\n"
      << "}\n";
  if (!rtfFile || !cpp) {
    std::cerr << "cannot write the help document\n";
    return 1;
  }
  return 0;
}
