// Lines and pages as the generator lays them out on the default data's run: word wrap in place,
// forced and automatic breaks, fixed line heights moving a line to the next page, the no-pages
// overflow and the page tag; then the finishing pass: alignment and pin boxes moving each line's
// quads, and the Bezier layout.
#include "game/text/TypesetGenerator.h"
#include "tests/game/text/TypesetModelTestSupport.h"

KV_DECLARE_SCRIPT(__typeset_generate_model);

namespace game_test {
namespace {

struct LineSpan {
  double start, last;
  bool operator==(const LineSpan&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineSpan& l) { return out << "(" << l.start << "," << l.last << ")"; }

class TypesetLayout : public TypesetModelTest {
 protected:
  void SetUp() override {
    TypesetModelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeFont("fnt_w", Printable(4, 10), true);  // every glyph 4 x 10, advance 5; the space 4 wide
  }
  // The line records of a page (undefined entries left by a page break skipped).
  static std::vector<ksl::Value> LineRecords(const ksl::Value& model, int32_t page) {
    std::vector<ksl::Value> out;
    const ksl::Value lines = Get(At(Get(model, "pages_array"), page), "lines_array");
    for (int32_t i = 0; i < typeset::Length(lines); ++i) {
      if (At(lines, i).Kind() == KIND_STRUCT) out.push_back(At(lines, i));
    }
    return out;
  }
  static std::vector<LineSpan> Spans(const ksl::Value& model, int32_t page) {
    std::vector<LineSpan> out;
    for (const ksl::Value& l : LineRecords(model, page)) out.push_back({Get(l, "start_char").Real(), Get(l, "last_char").Real()});
    return out;
  }
  // The first vertex of the quad drawing `c` (from its u0) on a page.
  std::vector<Vertex> QuadOf(const ksl::Value& model, char c, int32_t page = 0) {
    for (const std::vector<Vertex>& record : Records(model, page)) {
      for (size_t q = 0; q + 6 <= record.size(); q += 6) {
        if (std::lround(record[q].u * 1000) == c) return std::vector<Vertex>(record.begin() + long(q), record.begin() + long(q) + 6);
      }
    }
    return {};
  }
};

TEST_F(TypesetLayout, WordsWrapIntoLinesAndLinesIntoPages) {
  struct Case {
    const char* text;
    double maxWidth, maxHeight, lineMin, lineMax;
    std::vector<std::vector<LineSpan>> pages;
    bool wrapped;
    double firstLineWidth;
  } cases[] = {
      // 12 letters, 5 to a line.
      {"ABCDEFGHIJKL", 25, -1, 0, -1, {{{0, 4}, {5, 9}, {10, 11}}}, true, 25},
      // The second word crosses the width and moves as a whole.
      {"AB CD", 22, -1, 0, -1, {{{0, 2}, {3, 4}}}, true, 10},
      // The space past the width neither wraps nor counts in the width.
      {"AB C", 12, -1, 0, -1, {{{0, 2}, {3, 3}}}, true, 10},
      // A newline is no character.
      {"A\nB", -1, -1, 0, -1, {{{0, 0}, {1, 1}}}, false, 5},
      {"A\r\nB\rC\tD", -1, -1, 0, -1, {{{0, 0}, {1, 1}, {2, 3}}}, false, 5},
      // Fixed lines of 20 in 60: the fourth line goes to the second page.
      {"A\nB\nC\nD", -1, 60, 20, 20, {{{0, 0}, {1, 1}, {2, 2}}, {{3, 3}}}, false, 5},
      {"A[/page]B", -1, -1, 0, -1, {{{0, 0}}, {{1, 1}}}, false, 5},
  };
  for (const Case& c : cases) {
    const ksl::Value element = Element(c.text, "fnt_w");
    Set(element, "wrap_max_width", c.maxWidth);
    Set(element, "wrap_max_height", c.maxHeight);
    Set(element, "line_height_min", c.lineMin);
    Set(element, "line_height_max", c.lineMax);
    const ksl::Value model = Model(element, "wrap");
    const int32_t pages = Get(model, "pages").Int();
    ASSERT_EQ(pages, int32_t(c.pages.size())) << c.text;
    for (int32_t p = 0; p < pages; ++p) EXPECT_EQ(Spans(model, p), c.pages[size_t(p)]) << c.text << " page " << p;
    EXPECT_EQ(Get(model, "wrapped").Truth(), c.wrapped) << c.text;
    EXPECT_EQ(Get(LineRecords(model, 0)[0], "width").Real(), c.firstLineWidth) << c.text;
  }
}

TEST_F(TypesetLayout, AMovedWordStartsItsLineAtTheLeftEdge) {
  const ksl::Value element = Element("AB CD", "fnt_w");
  Set(element, "wrap_max_width", 22);
  const ksl::Value model = Model(element, "moved");
  const std::vector<Vertex> c = QuadOf(model, 'C'), d = QuadOf(model, 'D'), a = QuadOf(model, 'A');
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c[0].x, 0);
  EXPECT_EQ(d[0].x, 5);
  EXPECT_EQ(c[0].packed, 3 * 1000 + 2) << "on the second line";
  EXPECT_EQ(c[0].y, a[0].y + 10) << "a line further down";
}

TEST_F(TypesetLayout, AFixedHeightLineOnTheNextPageIsItsFirstLineAtTheFirstLinesHeight) {
  const ksl::Value element = Element("A\nB\nC\nD", "fnt_w");
  Set(element, "wrap_max_height", 60);
  Set(element, "line_height_min", 20);
  Set(element, "line_height_max", 20);
  const ksl::Value model = Model(element, "fixed");
  const std::vector<Vertex> a = QuadOf(model, 'A'), d = QuadOf(model, 'D', 1);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].packed, 3 * 1000 + 1);
  EXPECT_EQ(d[0].y, a[0].y);
  EXPECT_EQ(Get(At(Get(model, "pages_array"), 0), "lines").Real(), 3);
}

TEST_F(TypesetLayout, APageTagKeepsItsEmptyLineOnTheOldPageAndStartsTheNextAtTheTopLeft) {
  const ksl::Value element = Element("A[/page]B", "fnt_w");
  Set(element, "line_height_min", 4);
  const ksl::Value model = Model(element, "paged");
  EXPECT_EQ(Get(At(Get(model, "pages_array"), 0), "height").Real(), 10 + 4);
  EXPECT_EQ(Get(model, "height").Real(), 10);
  const std::vector<Vertex> b = QuadOf(model, 'B', 1);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].x, 0);
  EXPECT_EQ(b[0].y, 0);
}

TEST_F(TypesetLayout, WithoutPagesTheLayoutStopsAtTheFirstLineThatDoesNotFit) {
  const ksl::Value element = Element("A\nB\nC\nD", "fnt_w");
  Set(element, "wrap_max_height", 25);
  const ksl::Value model = Model(element, "nopages");
  Set(element, "wrap_no_pages", true);
  typeset::On(model, ksl_Script___typeset_model_reset);
  const ksl::Value fitted = typeset::On(model, ksl_Script___typeset_generate_model, element);
  EXPECT_FALSE(fitted.Truth());
  EXPECT_EQ(Get(model, "pages").Real(), 1);
  EXPECT_EQ(Get(model, "height").Real(), 30) << "the bottom of the line that did not fit";
  EXPECT_EQ(Get(model, "characters").Real(), 3) << "D is not laid out";
}

// The alignment font: glyphs of the widths the cases need, each advancing by its width.
std::vector<TestGlyph> WideGlyphs(const ksl::Value& page) {
  std::vector<TestGlyph> out = {{32, 4, 10, 0, 0, 4, page, 0.032}};
  const std::pair<char, double> widths[] = {{'W', 100}, {'N', 51}, {'E', 80}, {'F', 150},
                                            {'T', 20},  {'S', 60}, {'Q', 40}, {'H', 100}};
  for (const auto& [c, w] : widths) out.push_back({c, w, 10, 0, 0, w, page, c / 1000.0});
  return out;
}

TEST_F(TypesetLayout, LinesMoveToTheirAlignmentAndPinBox) {
  MakeFont("fnt_wide", WideGlyphs(pageA), false);
  struct Case {
    const char* text;
    double maxWidth;
    std::vector<std::pair<char, float>> x;  // each glyph's left edge after alignment
    double minX, maxX;
  } cases[] = {
      {"[fa_center]W\nN", -1, {{'W', -50}, {'N', -25}}, -50, 50},
      {"[fa_right]E", -1, {{'E', -80}}, -80, 0},
      {"[pin_right]E", 200, {{'E', 120}}, 0, 80},
      {"F\n[pin_right]E", -1, {{'F', 0}, {'E', 70}}, 0, 150},
      {"T\n[pin_center]S", -1, {{'T', 0}, {'S', 0}}, 0, 60},
      {"T\n[pin_center]S", 200, {{'S', 70}}, 0, 60},
      {"[fa_center]Q\n[pin_left]H", -1, {{'Q', -20}, {'H', -50}}, -50, 50},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    const ksl::Value element = Element(c.text, "fnt_wide");
    Set(element, "wrap_max_width", c.maxWidth);
    const ksl::Value model = Model(element, ("align" + std::to_string(n++)).c_str());
    for (const auto& [glyph, x] : c.x) {
      const std::vector<Vertex> q = QuadOf(model, glyph);
      ASSERT_FALSE(q.empty()) << c.text << " " << glyph;
      EXPECT_EQ(q[2].x, x) << c.text << " " << glyph;  // the bottom-left corner
    }
    EXPECT_EQ(Get(model, "min_x").Real(), c.minX) << c.text;
    EXPECT_EQ(Get(model, "max_x").Real(), c.maxX) << c.text;
    EXPECT_EQ(Get(model, "width").Real(), c.maxX - c.minX) << c.text;
  }
}

TEST_F(TypesetLayout, AlongABezierCurveEveryQuadCarriesItsCentresParameterAndHeight) {
  std::vector<TestGlyph> glyphs = Printable(4, 10);
  glyphs.push_back({'~' + 1, 300, 10, 0, 0, 5, pageA, 0.127});  // wider than the curve is long
  MakeFont("fnt_curve", glyphs, true);
  const ksl::Value element = Element("AB\x7f", "fnt_curve");
  const ksl::Value curve = CallBuiltin("array_create", {6, 0});
  const double points[6] = {30, 0, 70, 0, 100, 0};
  for (int32_t i = 0; i < 6; ++i) typeset::SetElement(curve, i, points[i]);
  Set(element, "bezier_array", curve);
  const ksl::Value model = Model(element, "curve");
  const std::vector<Vertex> a = QuadOf(model, 'A'), b = QuadOf(model, 'B'), wide = QuadOf(model, 127);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(wide.empty());
  for (const std::vector<Vertex>* q : {&a, &b, &wide}) {
    for (const Vertex& v : *q) {
      EXPECT_EQ(v.x, (*q)[0].x);
      EXPECT_EQ(v.y, (*q)[0].y);
    }
  }
  EXPECT_GT(a[0].x, 0);
  EXPECT_LT(a[0].x, b[0].x);
  EXPECT_LT(b[0].x, 1);
  EXPECT_EQ(wide[0].x, 1) << "past the curve's end";
  EXPECT_EQ(a[0].y, 5) << "the centre of the quad on its line";
}

TEST(TypesetCurveParameter, AZeroLengthSegmentIsPassedOverWithAFiniteParameter) {
  double lengths[20] = {0, 10, 10, 20};
  for (int32_t i = 4; i < 20; ++i) lengths[i] = 20 + (i - 3) * 10;
  struct Case {
    double cx, t;
  } cases[] = {{5, 0.5 / 19}, {10, 1.0 / 19}, {15, 2.5 / 19}, {1000, 1}};
  for (const Case& c : cases) {
    typeset::CurveCursor cursor{0, 0, lengths[1]};
    const double t = typeset::CurveParameter(lengths, c.cx, &cursor);
    EXPECT_TRUE(std::isfinite(t)) << c.cx;
    EXPECT_DOUBLE_EQ(t, c.t) << c.cx;
  }
  double flat[20] = {};  // every sample equal: the end of the curve
  typeset::CurveCursor cursor{0, 0, 0};
  EXPECT_EQ(typeset::CurveParameter(flat, 0, &cursor), 1);
}

}  // namespace
}  // namespace game_test
