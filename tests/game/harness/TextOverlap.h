// The text-overlap check of a played road. It watches the draws as they are made (the draw
// recorder's laid-out boxes: draw_text and its kin, the text engine's elements, and the panels
// that buttons, tooltips and bubbles are drawn in) and, after a frame whose texts and panels
// differ from the last frame checked, finds two texts whose boxes overlap, a text that crosses
// the edge of a panel it is drawn on (or that a panel drawn after it covers in part), and a text
// drawn past the screen's edge. A frame is read once the screen stands still (drawn as the frame
// before it). Texts drawn in the room are read where the view shows them; texts drawn into a
// surface are kept with it (until it is cleared) and read where the surface is drawn, cut to the
// part of it drawn. A panel is filled: what lies wholly under it, drawn before it, is hidden. A
// caption on its own button drawn over a panel's corner is read on its button, and a wrapped text
// is read by its lines (the text engine tells each line's box). A text drawn again a pixel or two
// aside (its shadow, its outline) is one text; a word drawn a letter at a time is left out. Each
// finding names the screen, the frame and the texts, once. A frame like the last one checked costs
// a hash; the buffers are kept from frame to frame, so a steady screen allocates nothing.
//
//   TextOverlap texts(run, player);        // watches every frame from now on (a run that
//                                          // outlives it is told RemoveDrawWatcher)
//   ... the road is played ...
//   EXPECT_TRUE(texts.Unexpected().empty()) << texts.Report();
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Files/Graphics/DrawRecorder.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScriptedPlayer.h"

namespace playthrough {

// A text as the check reads it: its words (the text engine's tags taken out), its box on the
// screen, its place in the frame's drawing (a later draw lies over an earlier one), and whether it
// floats over the scene as an effect; a panel has no words.
struct DrawnText {
  std::string words;
  float left = 0, top = 0, right = 0, bottom = 0;
  int32_t order = 0;
  bool floating = false;
};

// One finding: what kind, the screen, the first frame it showed, the two texts (the second is the
// panel or the screen for an edge).
struct TextFinding {
  std::string kind;  // "overlap", "panel edge", "screen edge"
  std::string screen;
  int32_t frame = 0;
  std::string first, second;
  std::string Line() const;
};

// A finding known and left for now, with the reason: it matches when the kind is the same and
// both texts start with the words given (an empty second matches any; an overlap's two texts in
// either order).
struct KnownTextFinding {
  const char* kind;
  const char* first;
  const char* second;
  const char* reason;
};

// The words of a text as a player reads them, written over `out`: the text engine's [tags] taken
// out, line breaks as blanks.
void TextWords(std::string_view text, std::string* out);
std::string TextWords(std::string_view text);

// The findings among one frame's texts and panels (on a screen of the size given), the panels in the
// order they were drawn. `texts` is merged in place (a shadow or outline joins its text). A text
// wholly inside a panel drawn over another is not cut by the edge of the one under it; a
// floating text is read against the other texts and the screen, not against the panels it passes
// over nor the other floating texts.
void FindTextFindings(std::vector<DrawnText>* texts, size_t count, const std::vector<DrawnText>& panels,
                      size_t panelCount, std::vector<TextFinding>* out, float screenWidth = 480,
                      float screenHeight = 270);

class TextOverlap : public DrawRecordSink {
 public:
  TextOverlap(game_test::GameRun& run, const ScriptedPlayer& player, std::vector<KnownTextFinding> known = {});

  void Drew(const DrawRecord& record) override;

  game_test::GameRun& Run() const { return run_; }
  const std::vector<TextFinding>& Findings() const { return findings_; }
  // The findings that no known entry matches.
  std::vector<TextFinding> Unexpected() const;
  // The unexpected findings, one a line.
  std::string Report() const;
  // The frames whose texts were compared.
  int32_t FramesChecked() const { return checked_; }

 private:
  // A surface's texts and panels, in its own pixels, as drawn since it was last cleared.
  struct SurfaceContent {
    int32_t id = -1;
    std::vector<DrawnText> texts, panels;
    size_t textCount = 0, panelCount = 0;
  };
  void Frame();
  SurfaceContent* Content(int32_t surface, bool make);
  // Adds a text or panel (no words) at its place on `target` (-1: the screen).
  void Put(int32_t target, const DrawnText& t);
  void PutWords(int32_t target, std::string_view text, bool floating, float left, float top, float right, float bottom);
  void DrewSurface(const DrawRecord& r);

  game_test::GameRun& run_;
  const ScriptedPlayer& player_;
  std::vector<KnownTextFinding> known_;
  std::vector<TextFinding> findings_, found_;
  std::vector<std::string> seen_;  // the findings' keys (kind, screen, texts)
  std::vector<DrawnText> texts_, panels_;  // this frame's, the first `textCount_` / `panelCount_` in use
  size_t textCount_ = 0, panelCount_ = 0;
  int32_t drawn_ = 0;  // this frame's texts and panels so far
  float screenWidth_ = 480, screenHeight_ = 270;  // as the last draw gave it
  std::vector<SurfaceContent> surfaces_;  // kept from frame to frame
  DrawnText scratch_;
  uint64_t hash_ = 0, previousHash_ = 0, checkedHash_ = 0;
  int32_t checked_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the frame observer's owner
};

}  // namespace playthrough
