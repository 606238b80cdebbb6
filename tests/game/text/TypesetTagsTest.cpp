// The command tags on the default data's run: scale, alignment and vertical alignment, colour
// cycles, hex and decimal colours, effects, typewriter events and sounds, the non-breaking space,
// styles, font changes, and malformed tags (fatal in markup built by code, a trace line in a text
// read from a file).
#include "tests/game/text/TypesetModelTestSupport.h"

namespace game_test {
namespace {

// The default data has no sounds yet: while it lives, "snd_test" is sound 7 to the asset queries.
class FakeSound {
 public:
  FakeSound() {
    Wrap("asset_get_type", Type, &type_);
    Wrap("asset_get_index", Index, &index_);
  }
  ~FakeSound() {
    Function_Rebind("asset_get_type", type_);
    Function_Rebind("asset_get_index", index_);
  }
  FakeSound(const FakeSound&) = delete;
  FakeSound& operator=(const FakeSound&) = delete;

 private:
  static void Wrap(const char* name, BuiltinFunctionHandler handler, BuiltinFunctionHandler* original) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(name, &id));
    *original = Function_Entry(id).handler;
    Function_Rebind(name, handler);
  }
  // The count is checked first, so a call without arguments goes on to the real handler.
  static bool IsFake(int32_t argc, RValue* args) {
    return argc > 0 && std::string(ksl::Value(&args[0]).Text()) == "snd_test";
  }
  static void Type(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
    if (!IsFake(argc, args)) return type_(result, self, other, argc, args);
    // 2 is the answer that marks the name as a sound.
    RValue_AssignReal(result, 2);
  }
  static void Index(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
    if (!IsFake(argc, args)) return index_(result, self, other, argc, args);
    // The same 7 must come back as the data of the playback event.
    RValue_AssignReal(result, 7);
  }
  static inline BuiltinFunctionHandler type_ = nullptr, index_ = nullptr;
};

class TypesetTags : public TypesetModelTest {
 protected:
  void SetUp() override {
    TypesetModelTest::SetUp();
    // A skip or fatal failure in the base set-up returns only from that function. Without this
    // check the font would be made on a run that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeFont("fnt_t", Printable(4, 10), true);  // every glyph 4 x 10, advance 5
  }
  // Every build gets a name of its own ("tags0", "tags1" and so on), so no two texts of a test
  // share one. The from-file flag has to be on the element before the model is made from it.
  ksl::Value Build(const char* text, bool fromFile = false) {
    const ksl::Value element = Element(text, "fnt_t");
    if (fromFile) Set(element, "__text_from_file", true);
    return Model(element, ("tags" + std::to_string(count_++)).c_str());
  }
  // Every quad's first vertex, in the order of the text (one record: one texture page).
  std::vector<Vertex> Quads(const ksl::Value& model) {
    std::vector<Vertex> out;
    for (const std::vector<Vertex>& record : Records(model)) {
      // A quad is six vertices, so a record of 18 gives the vertices 0, 6 and 12.
      for (size_t q = 0; q + 6 <= record.size(); q += 6) out.push_back(record[q]);
    }
    return out;
  }
  // Reads the first record only, and the quad must lie within it: quad 1 is the vertices 6 to 11.
  std::vector<Vertex> Corners(const ksl::Value& model, size_t quad) {
    const std::vector<Vertex> record = Records(model)[0];
    return std::vector<Vertex>(record.begin() + long(quad * 6), record.begin() + long(quad * 6 + 6));
  }
  // Red goes into the lowest byte and alpha into the highest, so opaque pure red is 0xFF0000FF.
  static uint32_t Colour(const Vertex& v) {
    return uint32_t(v.colour[0]) | uint32_t(v.colour[1]) << 8 | uint32_t(v.colour[2]) << 16 | uint32_t(v.colour[3]) << 24;
  }
  ksl::Value Record(const char* font) const {
    return CallBuiltin("ds_map_find_value", {run->Global("__typeset_font_data"), font});
  }
  // Compares the whole line with its "Typeset: " prefix, so part of a message is not enough.
  bool Traced(const std::string& line) const {
    const std::vector<std::string> traces = Traces();
    return std::find(traces.begin(), traces.end(), "Typeset: " + line) != traces.end();
  }
  int32_t count_ = 0;
};

// The glyphs are 4 wide. [scale,2] gives 8, two [scaleStack,2] multiply to 4 * 2 * 2 = 16, and
// either closing tag brings the width back to 4.
TEST_F(TypesetTags, ScaleTagsScaleTheGlyphsAfterThem) {
  struct Case {
    const char* text;
    float width;  // of the last glyph
  } cases[] = {{"A[scale,2]A", 8}, {"[scaleStack,2][scaleStack,2]A", 16}, {"[scale,3]A[/scale]A", 4},
               {"[scale,3]A[/s]A", 4}};
  for (const Case& c : cases) {
    const ksl::Value model = Build(c.text);
    // Every text here ends in a drawn glyph; with no quads at all the subtraction would wrap
    // around.
    const std::vector<Vertex> last = Corners(model, Quads(model).size() - 1);
    EXPECT_EQ(last[1].x - last[2].x, c.width) << c.text;  // bottom-right minus bottom-left
  }
  EXPECT_TRUE(TypesetErrors().empty());
}

// A tag at the start of a line aligns that line, and after a glyph it opens a second one. Naming
// the alignment already in force opens none, nor does [fa_middle], which is vertical. pin_right is
// stored as 5.
TEST_F(TypesetTags, HorizontalAlignmentOpensALineOnlyWhenTheLineHoldsSomething) {
  struct Case {
    const char* text;
    std::vector<int32_t> halign;  // per line
  } cases[] = {{"[fa_center]AB", {1}}, {"A[fa_center]B", {0, 1}}, {"[fa_center]A[fa_center]B", {1}},
               {"A[fa_middle]B", {0}}, {"A[pin_right]B[fa_left]C", {0, 5, 0}}};
  for (const Case& c : cases) {
    const ksl::Value model = Build(c.text);
    const ksl::Value lines = Get(At(Get(model, "pages_array"), 0), "lines_array");
    // Fatal on a mismatch, because the loop below indexes one line for each expected value.
    ASSERT_EQ(typeset::Length(lines), int32_t(c.halign.size())) << c.text;
    for (size_t i = 0; i < c.halign.size(); ++i) EXPECT_EQ(Get(At(lines, int32_t(i)), "halign").Int(), c.halign[i]) << c.text;
  }
}

TEST_F(TypesetTags, TheVerticalAlignmentIsSetOnceForTheModel) {
  // Giving the same vertical alignment twice is accepted; only a different one, as in the last
  // text here, is an error.
  EXPECT_EQ(Get(Build("A[fa_middle]B[fa_middle]"), "valign").Real(), 1);
  EXPECT_TRUE(TypesetErrors().empty());
  EXPECT_EQ(Get(Build("A[fa_bottom]"), "valign").Real(), 2);
  Build("[fa_middle]A[fa_bottom]");
  ASSERT_EQ(TypesetErrors().size(), 1u);
  EXPECT_EQ(TypesetErrors()[0], "In-line vertical alignment cannot be set more than once");
}

TEST_F(TypesetTags, ColourTagsSetTheQuadColour) {
  struct Case {
    const char* text;
    // [#FF8000] has red FF, green 80 and blue 00, which reads as 0xFF0080FF with full alpha. In
    // the short form a digit fills only the high half of its byte, so F becomes F0, and digits
    // that are not hexadecimal count as zero. A decimal colour has red in its low byte: 255 is
    // pure red.
    uint32_t colour;  // of the last quad, as its bytes read red first
    // A cycle sets bit 7 and puts its fields into the colour bytes, the first one lowest: 100
    // alone gives 100, while four zeros are each stored as 1. [wave] sets bit 1.
    uint32_t effects;
  } cases[] = {
      {"[cycle,0,0,0,0]A", 0x01010101u, 1u << 7},
      {"[cycle,100]A", 100u, 1u << 7},
      {"[cycle,9][/cycle]A", 0xFFFFFFFFu, 0},
      {"[#FF8000]A", 0xFF0080FFu, 0},
      {"[$FF8000]A", 0xFF0080FFu, 0},
      {"[#F00]A", 0xFF0000F0u, 0},
      {"[#GG0000]A", 0xFF000000u, 0},
      {"[#FF80001]A", 0xFFFFFFFFu, 0},  // eight characters: no colour, ignored
      {"[d#255]A", 0xFF0000FFu, 0},
      {"[d#25x]A", 0xFFFFFFFFu, 0},
      {"[c_red]A", 0xFF3260EAu, 0},
      {"[c_lumeth]A[/c]B", 0xFFFFFFFFu, 0},
      {"[c_yellow]A[/]B", 0xFFFFFFFFu, 0},
      {"[wave]A", 0xFFFFFFFFu, 1u << 1},
      {"[wave]A[/wave]B", 0xFFFFFFFFu, 0},
      {"[/wave]A", 0xFFFFFFFFu, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Vertex> quads = Quads(Build(c.text));
    ASSERT_FALSE(quads.empty()) << c.text;
    // Looks at the last quad, so in the texts with a closing tag it is the B that shows whether
    // the tag took effect.
    EXPECT_EQ(Colour(quads.back()), c.colour) << c.text;
    EXPECT_EQ(uint32_t(quads.back().effects), c.effects) << c.text;
  }
  EXPECT_TRUE(Traced("WARNING! Could not decode [d#25x], ensure it is a positive integer"));
  // Colours that cannot be read are no errors, even in markup built by code.
  EXPECT_TRUE(TypesetErrors().empty());
}

TEST_F(TypesetTags, EventTagsAndSoundsAreRecordedAtTheNextCharacter) {
  // Has to be there before the model is built, since the tag is recognised as a sound while the
  // text is parsed.
  FakeSound sound;
  const ksl::Value model = Build("A[pause]B[delay,500][snd_test]C");
  const ksl::Value chars = Get(model, "events_char_array"), names = Get(model, "events_name_array"),
                   data = Get(model, "events_data_array");
  ASSERT_EQ(typeset::Length(names), 3);
  EXPECT_STREQ(At(names, 0).Text(), "pause");
  // Positions count the characters before the tag: one before [pause], two before [delay], as tags
  // do not count.
  EXPECT_EQ(At(chars, 0).Real(), 1);
  EXPECT_EQ(typeset::Length(At(data, 0)), 0);
  EXPECT_STREQ(At(names, 1).Text(), "delay");
  EXPECT_EQ(At(chars, 1).Real(), 2);
  ASSERT_EQ(typeset::Length(At(data, 1)), 1);
  // The tag's parameter is kept as the text "500" and is not turned into a number here.
  EXPECT_EQ(At(At(data, 1), 0).Kind(), uint32_t(KIND_STRING));
  EXPECT_STREQ(At(At(data, 1), 0).Text(), "500");
  EXPECT_STREQ(At(names, 2).Text(), "__typeset_audio_playback__");
  // A sound becomes an event under an internal name, with the sound's index as its only checked
  // datum.
  EXPECT_EQ(At(At(data, 2), 0).Real(), 7);
  EXPECT_EQ(Quads(model).size(), 3u) << "the tags draw nothing";
}

TEST_F(TypesetTags, ANonBreakingSpaceIsASpaceWideCharacterThatWrapsWithItsWords) {
  const ksl::Value model = Build("A[nbsp]B");
  EXPECT_EQ(Get(model, "characters").Real(), 3);
  // Quad 1 is already the B: the non-breaking space counts as a character but makes no quad. It
  // moves B on by its width 4 and not by an advance of 5, which puts B at 9.
  EXPECT_EQ(Quads(model)[1].x, 5 + 4) << "A's advance and the space's width";
  const ksl::Value element = Element("AB A[nbsp]B", "fnt_t");
  // The whole text is wider than 26, but everything before the last B fits. An ordinary space
  // would therefore send only that B to the second line.
  Set(element, "wrap_max_width", 26);
  const ksl::Value wrapped = Model(element, "nbsp");
  const ksl::Value lines = Get(At(Get(wrapped, "pages_array"), 0), "lines_array");
  ASSERT_EQ(typeset::Length(lines), 2);
  // Counting from 0, the second A is character 3, after "AB" and the space.
  EXPECT_EQ(Get(At(lines, 1), "start_char").Real(), 3) << "A, the nbsp and B moved together";
}

TEST_F(TypesetTags, StylesAndFontsChangeOnlyToFontsThatCanBeUsed) {
  MakeFont("fnt_bold", Printable(6, 10), true);
  // Its one glyph is 9 wide, so a switch to this font by mistake would show in the width.
  MakeFont("fnt_nospace", {{65, 9, 10, 0, 0, 9, pageA, 0.065}}, false);
  // fnt_t gets a usable bold style and an italic one that names a font nobody made, and no
  // bold-italic. fnt_bold names fnt_t as its regular style for the way back.
  Set(Record("fnt_t"), "style_bold", "fnt_bold");
  Set(Record("fnt_t"), "style_italic", "fnt_gone");
  Set(Record("fnt_bold"), "style_regular", "fnt_t");
  struct Case {
    const char* text;
    float lastWidth;
  } cases[] = {{"[b]A", 6}, {"[b]A[/b]A", 4}, {"[bi]A", 4}, {"[i]A", 4}, {"[fnt_bold]A[/font]A", 4},
               {"[fnt_nospace]A", 4}};
  for (const Case& c : cases) {
    const ksl::Value model = Build(c.text);
    const std::vector<Vertex> last = Corners(model, Quads(model).size() - 1);
    // 6 means fnt_bold was in use for the last glyph, and 4 means fnt_t was kept or returned to.
    EXPECT_EQ(last[1].x - last[2].x, c.lastWidth) << c.text;
  }
  EXPECT_TRUE(Traced("Bold-Italic style not set for font \"fnt_t\""));
  EXPECT_TRUE(Traced("Font \"fnt_gone\" not found (italic style for \"fnt_t\")"));
  EXPECT_TRUE(Traced("The space character is missing from font definition for \"fnt_nospace\"; the font is not changed"));
  EXPECT_TRUE(TypesetErrors().empty());
}

// Kept apart from the test above, where fnt_t has been given a bold style.
TEST_F(TypesetTags, WithoutABoldStyleTheBoldTagTraces) {
  Build("[b]A");
  EXPECT_TRUE(Traced("Bold style not set for font \"fnt_t\""));
}

TEST_F(TypesetTags, AMalformedTagIsFatalInCodeMarkupAndTracedInAFileText) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[scale]AB", "Not enough parameters for [scale] tag!"},
      {"[scaleStack]AB", "Not enough parameters for [scaleStack] tag!"},
      {"[scale,big]AB", "[scale] tag value \"big\" is not a number"},
      {"[js_left]AB", "[js_*] tags have been deprecated. Please use [pin_*]"},
      {"[fa_middle]A[fa_top]B", "In-line vertical alignment cannot be set more than once"},
      {"[surface]AB", "Not enough parameters for [surface] tag!"},
      {"[surface,9999]AB", "[surface] tag names no surface (\"9999\")"},
      {"[sprite_8,one]AB", "In-line sprite tag [sprite_8] has a field that is not a number"},
      {"[cycle,red]AB", "[cycle] tag field \"red\" is not a number"},
  };
  for (const Case& c : cases) {
    // The list is shared by the whole program, so it is emptied before each build to count that
    // build's messages alone.
    TypesetErrors().clear();
    // The fixture keeps the message and lets the script go on, so the model of this first build is
    // of no interest.
    Build(c.text);
    ASSERT_EQ(TypesetErrors().size(), 1u) << c.text;
    EXPECT_EQ(TypesetErrors()[0], c.message) << c.text;
    TypesetErrors().clear();
    // The same markup again, now marked as read from a file: no error may be kept, and the message
    // must turn up as a trace with an added ending.
    const ksl::Value model = Build(c.text, true);
    EXPECT_TRUE(TypesetErrors().empty()) << c.text;
    EXPECT_TRUE(Traced(std::string(c.message) + "; the tag is ignored")) << c.text;
    // Every text holds exactly two letters besides its tags, so two quads show that only the tag
    // was dropped.
    EXPECT_EQ(Quads(model).size(), 2u) << c.text << ": the rest is drawn";
    EXPECT_EQ(Corners(model, 1)[1].x - Corners(model, 1)[2].x, 4) << c.text << ": unscaled";
  }
}

}  // namespace
}  // namespace game_test
