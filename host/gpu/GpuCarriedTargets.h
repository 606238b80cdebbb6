// Targets a frame draws on over what they held, with nothing clearing or covering them first (a
// notice's surface that the game never clears), carry their picture from frame to frame: what
// each call leaves there depends on what was there, so a changed frame cannot be drawn again in
// part over them. Once a frame run whole leaves such a target texel for texel as it found it,
// that frame is a fixed point there, and so is any frame that draws the same on it (each call as
// before, or differing nowhere it lands): a changed frame may then be drawn in part over it
// (GpuFrameDamage.h). A run whole reads its carried targets back to tell; a frame drawn in part
// that changes one unsettles it.
#pragma once
#include <cstdint>
#include <vector>

namespace host::gpu {

struct DeviceContext;
struct FrameRecord;
struct Object;
struct Texture2D;

struct CarriedTarget {
  uint64_t serial = 0;         // the texture's
  uint64_t writesBefore = 0;   // its writes as the run whole began
  uint64_t writesAfter = 0;    // and after the last run whole that read it back (0: none)
  std::vector<uint8_t> texels;  // as that run left them
  bool settled = false;
  int wait = 0;  // runs whole to let pass before reading it back again, after it changed
};

// Before a record runs whole: notes the writes of each texture it carries.
void NoteCarriedBeforeRun(DeviceContext* c, const FrameRecord& f);
// After it ran: reads each back and settles those the run left as it found them.
void SettleCarriedAfterRun(DeviceContext* c, const FrameRecord& f);
// True when the texture is settled and nothing wrote it since.
bool CarriedSettled(const DeviceContext* c, const Object* texture);
// A frame drawn in part wrote the texture and left it as it was before (it ends with the clear
// the last frame ended with): it stays settled.
void KeepCarriedSettled(DeviceContext* c, const Object* texture);
// A frame drawn in part changed the texture: it is no longer settled.
void UnsettleCarried(DeviceContext* c, const Object* texture);
// The texture's texels as its drawing so far leaves them (four bytes each, rows as a Rect counts
// them).
void ReadBackTexels(DeviceContext* c, Texture2D* t, std::vector<uint8_t>* texels);
// The texels of `t` within each rectangle alone, into `texels` (all of `t`'s size, rows top first);
// the rest of `texels` is left as it was.
void ReadBackTexelsWithin(DeviceContext* c, Texture2D* t, const Rect* rects, uint32_t count,
                          std::vector<uint8_t>* texels);
// Reads the rectangles of `t` (each cut to it) into `texels`, `pitch` bytes a row, each at its own
// place, as `format` of unsigned bytes; once what is pending on `t` has been drawn.
void ReadTexelsInto(Texture2D* t, const Rect* rects, uint32_t count, uint8_t* texels, size_t pitch,
                    uint32_t format);

}  // namespace host::gpu
