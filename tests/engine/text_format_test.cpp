// The file formats on their own: what the bytes of a file say about its format, the
// engine's form of a file, and the way back.
#include "jotter/engine/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct DetectCase {
  const char* name;
  std::string text;
  LineEnds line_ends;
  Encoding encoding;
  bool mixed;
  bool dos;  // the DOS rules for the end; a ^Z follows the text even with none in the file
};

TEST(TextFormat, DetectsLineEndsEncodingAndTheCtrlZRule) {
  const DetectCase cases[] = {
      {"Dos", "one\r\ntwo\r\n", LineEnds::CrLf, Encoding::Utf8, false, true},
      {"Empty", "", LineEnds::CrLf, Encoding::Utf8, false, true},
      {"OneLineOfAscii", "one", LineEnds::CrLf, Encoding::Utf8, false, true},
      {"LfOnly", "one\ntwo\n", LineEnds::Lf, Encoding::Utf8, false, false},
      {"LfOnlyCp437", "caf\x82\n", LineEnds::Lf, Encoding::Cp437, false, false},
      {"CrOnly", "one\rtwo\r", LineEnds::Cr, Encoding::Utf8, false, false},
      {"CrLfAndLf", "one\r\ntwo\nthree", LineEnds::CrLf, Encoding::Utf8, true, false},
      {"LoneCrInCrLf", "one\rtwo\r\n", LineEnds::CrLf, Encoding::Utf8, true, false},
      {"MixedCp437", "caf\x82\rtwo\r\n", LineEnds::CrLf, Encoding::Cp437, true, false},
      {"Utf8", "Caf\xC3\xA9\n", LineEnds::Lf, Encoding::Utf8, false, false},
      {"Utf8OneLine", "\xE2\x82\xAC", LineEnds::Lf, Encoding::Utf8, false, false},
      {"Utf8CrLf", "\xE2\x80\x9Cq\xE2\x80\x9D\r\n", LineEnds::CrLf, Encoding::Utf8, false, false},
      {"BomAloneMakesUtf8", kBom + "abc\r\n", LineEnds::CrLf, Encoding::Utf8, false, false},
      {"Cp437NotUtf8", "caf\x82\r\n", LineEnds::CrLf, Encoding::Cp437, false, true},
      {"OverlongIsNotUtf8", "\xC0\xAF\n", LineEnds::Lf, Encoding::Cp437, false, false},
      {"SurrogateIsNotUtf8", "\xED\xA0\x80\n", LineEnds::Lf, Encoding::Cp437, false, false},
      {"CutSequenceIsNotUtf8", "ab\xE2\x82", LineEnds::CrLf, Encoding::Cp437, false, true},
  };
  for (const DetectCase& c : cases) {
    const TextFormat f = DetectFormat(c.text, false);
    EXPECT_EQ(f.line_ends, c.line_ends) << c.name;
    EXPECT_EQ(f.encoding, c.encoding) << c.name;
    EXPECT_EQ(f.mixed_line_ends, c.mixed) << c.name;
    EXPECT_EQ(f.IsDos(), c.dos) << c.name;
    EXPECT_EQ(f.ctrl_z, c.dos) << c.name;
    EXPECT_EQ(f.byte_order_mark, c.text.starts_with(kBom)) << c.name;
    EXPECT_TRUE(DetectFormat(c.text, true).ctrl_z) << c.name << ": a file with a ^Z keeps it";
  }
}

TEST(TextFormat, TextEndsAtTheFirstCtrlZOfTheLast512Bytes) {
  EXPECT_EQ(TextBytesBeforeCtrlZ("abc"), 3u);
  EXPECT_EQ(TextBytesBeforeCtrlZ("abc\x1A\x1Axyz"), 3u);
  EXPECT_EQ(TextBytesBeforeCtrlZ("\x1A" + std::string(99, 'a')), 0u);
  const std::string early = std::string(10, 'a') + "\x1A" + std::string(989, 'b');
  EXPECT_EQ(TextBytesBeforeCtrlZ(early), early.size());
}

TEST(TextFormat, OnlyADosFileEndsAtAnEarlierCtrlZ) {
  struct Case {
    std::string file;
    size_t length;
    bool dos;
  };
  const Case cases[] = {
      {"one\r\ntwo\x1Ajunk", 8, true},
      {"one\r\n\x1A", 5, true},
      {"caf\x82\r\n\x1A\x1A", 6, true},
      {"one\ntwo\x1Athree\n", 14, false},
      {"one\ntwo\n\x1A", 8, false},
      {"one\n\x1A\x1A", 5, false},
      {"one\rtwo\x1A\r", 9, false},
      {"caf\xC3\xA9\x1A\r\n", 8, false},
      // Bytes behind a DOS text's ^Z that are no DOS text: the ^Z still ends it.
      {"one\r\n\x1A\nmore\n", 5, true},
  };
  for (const Case& c : cases) {
    const FileText text = SplitFile(c.file);
    EXPECT_EQ(text.length, c.length) << c.file;
    EXPECT_EQ(text.format.IsDos(), c.dos) << c.file;
  }
}

struct FormCase {
  const char* name;
  std::string file;
  std::string engine;
  std::vector<Placeholder> placeholders;
};

// Files whose format has one line end and a valid encoding: the engine's form, and the
// same bytes again on the way back.
TEST(TextFormat, EngineFormOfAFileAndBackAgain) {
  const FormCase cases[] = {
      {"Dos", "one\r\ntwo", "one\r\ntwo", {}},
      {"Lf", "one\ntwo\n", "one\r\ntwo\r\n", {}},
      {"Cr", "one\rtwo\r", "one\r\ntwo\r\n", {}},
      {"Cp437", "na\x8Bve\n", "na\x8Bve\r\n", {}},
      {"Utf8InTheCodePage", "Caf\xC3\xA9 \xC2\xBD \xCF\x80\n", "Caf\x82 \xAB \xE3\r\n", {}},
      {"Bom", kBom + "\xC3\xA9\r\n", "\x82\r\n", {}},
      {"OutsideTheCodePage",
       "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC\xF0\x9F\x98\x80 e\xCC\x81\n",
       "\xFEq\xFE \xFE\xFE e\xFE\r\n",
       {{0, "\xE2\x80\x9C"},
        {2, "\xE2\x80\x9D"},
        {4, "\xE2\x82\xAC"},
        {5, "\xF0\x9F\x98\x80"},
        {8, "\xCC\x81"}}},
      // The code page's glyphs for control bytes are not those bytes in the text: an
      // arrow read as ^Z would cut the file.
      {"GlyphsOfControlBytes",
       "\xE2\x86\x92\xE2\x80\xA2\n",
       "\xFE\xFE\r\n",
       {{0, "\xE2\x86\x92"}, {1, "\xE2\x80\xA2"}}},
      {"ControlBytesStayControls", "a\tb\x1B\x7F\xC3\xA9\n", "a\tb\x1B\x7F\x82\r\n", {}},
      {"NotUtf8AfterABom", kBom + "a\xFF" + "b\n", "a\xFE" + std::string("b\r\n"), {{1, "\xFF"}}},
  };
  for (const FormCase& c : cases) {
    const TextFormat format = DetectFormat(c.file, false);
    const EngineForm form = ToEngineForm(c.file, format);
    EXPECT_EQ(form.text, c.engine) << c.name;
    EXPECT_EQ(form.placeholders, c.placeholders) << c.name;
    EXPECT_EQ(ToFileForm(form.text, form.placeholders, format), c.file) << c.name;
  }
}

// The conversions copy plain stretches eight bytes at a time: what ends such a stretch is
// found wherever it stands in a word, and a line end or character split across two words
// is converted whole.
TEST(TextFormat, ConversionsFindWhatTheyChangeAtEveryPlace) {
  struct Piece {
    const char* name;
    std::string file, engine, back_lf, back_crlf;
    bool placeholder = false;
  };
  const Piece pieces[] = {
      {"CrLf", "\r\n", "\r\n", "\n", "\r\n"},
      {"LoneCr", "\r", "\r\n", "\n", "\r\n"},
      {"LoneLf", "\n", "\r\n", "\n", "\r\n"},
      {"InTheCodePage", "\xC3\xA9", "\x82", "\xC3\xA9", "\xC3\xA9"},
      {"NotUtf8", "\xFF", "\xFE", "\xFF", "\xFF", true},
  };
  TextFormat lf{.line_ends = LineEnds::Lf, .dos = false, .ctrl_z = false};
  TextFormat crlf = lf;
  crlf.line_ends = LineEnds::CrLf;
  const std::string gap(19, 'b');
  for (const Piece& p : pieces) {
    for (size_t lead = 0; lead < 18; ++lead) {
      const std::string a(lead, 'a');
      auto text = [&](const std::string& piece) { return a + piece + gap + piece + "c"; };
      std::vector<Placeholder> placeholders;
      if (p.placeholder) {
        placeholders = {{static_cast<uint32_t>(lead), p.file},
                        {static_cast<uint32_t>(lead + 1 + gap.size()), p.file}};
      }
      const EngineForm form = ToEngineForm(text(p.file), lf);
      EXPECT_EQ(form.text, text(p.engine)) << p.name << " " << lead;
      EXPECT_EQ(form.placeholders, placeholders) << p.name << " " << lead;
      EXPECT_EQ(ToFileForm(form.text, form.placeholders, lf), text(p.back_lf)) << p.name;
      EXPECT_EQ(ToFileForm(form.text, form.placeholders, crlf), text(p.back_crlf)) << p.name;
    }
  }
}

TEST(TextFormat, MixedLineEndsAllBecomeCrLf) {
  const std::string file = "one\rtwo\nthree\r\nfour";
  const TextFormat format = DetectFormat(file, false);
  const EngineForm form = ToEngineForm(file, format);
  EXPECT_EQ(form.text, "one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(ToFileForm(form.text, {}, format), form.text);
}

TEST(TextFormat, APlaceholderWithoutItsCharacterIsWrittenAsTheGlyph) {
  TextFormat utf8 = DetectFormat("\xC3\xA9\n", false);
  // Offset 0 is listed; offset 2 is a copy with no entry; offset 3 is no placeholder.
  const std::string text =
      "\xFE"
      "a\xFE"
      "b\r\n";
  EXPECT_EQ(ToFileForm(text, {{0, "\xE2\x82\xAC"}, {3, "\xE2\x80\x9C"}}, utf8),
            "\xE2\x82\xAC"
            "a\xE2\x96\xA0"
            "b\n");
  // A code page file cannot hold the character: the glyph's byte stays.
  const TextFormat cp437 = DetectFormat("caf\x82\r\n", false);
  EXPECT_EQ(ToFileForm(text, {{0, "\xE2\x82\xAC"}}, cp437), text);
}

}  // namespace
}  // namespace engine
